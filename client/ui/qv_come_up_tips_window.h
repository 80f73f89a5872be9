#pragma once
// Notices that rise from a fixed point one after the other and fade away by
// themselves: text lines (QVComeUpTipsWindow) and text lines with an item
// icon (QVComeResourceWindow). Each new notice pushes the older ones up. Game
// time. Main thread only.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVComeUpTipsWindowBase;

// One notice: lives 1 s, fades for 0.3 s, then deletes itself.
class QVComeUpTipsItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVComeUpTipsItem)
  float times = 0;
  // Moves its object towards a local position at a fixed speed.
  void MoveTo(engine::Vector3 target);
  void DeleteGameObject();

  QVComeUpTipsWindowBase* owner = nullptr;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine ComeUpTips();
  engine::Routine Fade(float seconds);
  engine::Vector3 target_;
  bool moving_ = false;
};

class QVComeReourceItem : public QVComeUpTipsItem {
 public:
  ENGINE_CLONEABLE(QVComeReourceItem)
  // The object that shows the item icon.
  engine::Handle<engine::GameObject> m_equipmentSlot;
};

class QVComeUpTipsWindowBase : public engine::Component {
 public:
  void CleanTips();
  void Hide();
  // Forgets a tip that deleted itself.
  void Forget(engine::GameObject* tip);

  engine::Handle<uikit::UILabel> m_comeUpText;
  engine::Handle<engine::GameObject> m_comeUpTips;
  engine::Handle<engine::GameObject> m_tipsNode;
  float times = 0;
  std::vector<engine::Handle<engine::GameObject>> m_tipsList;
  std::vector<std::string> m_tipContentList;

 protected:
  QVComeUpTipsWindowBase(float interval, float rise, bool hideCleans)
      : interval_(interval), rise_(rise), hideCleans_(hideCleans) {}
  void Awake() override;
  void Restart();
  virtual engine::GameObject* MakeTip();
  virtual void AfterTipMade(engine::GameObject* /*tip*/) {}
  virtual void PopFront();

 private:
  engine::Routine ComeUpTips();
  float interval_;
  float rise_;
  bool hideCleans_;
};

class QVComeUpTipsWindow : public QVComeUpTipsWindowBase {
 public:
  static constexpr const char* kAsset = "Story/ComeUpTipsWindow_UI Root";
  QVComeUpTipsWindow() : QVComeUpTipsWindowBase(0.3f, 54, true) {}

  static void AddTipContent(const std::string& content);
  static void AddTipContent(const std::vector<std::string>& contentList);
  static QVComeUpTipsWindow* GetInstance() { return m_self; }
  void _AddTipContent(const std::string& content);

  static QVComeUpTipsWindow* m_self;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class QVComeResourceWindow : public QVComeUpTipsWindowBase {
 public:
  static constexpr const char* kAsset = "Story/ComeUpResourceWindow_UI Root";
  QVComeResourceWindow() : QVComeUpTipsWindowBase(0.5f, 84, false) {}

  static void AddTipContent(const std::string& content, int propertyId);
  static void AddTipContent(const std::vector<std::string>& contentList, const std::vector<int>& propertyIdList);
  static QVComeResourceWindow* GetInstance() { return m_self; }
  void _AddTipContent(const std::string& content, int iconId);
  // The item in a small review slot on the tip's icon object.
  void ShwoTipsIcon(engine::GameObject* go, int iconId);

  std::vector<int> m_tipIconIdList;
  static QVComeResourceWindow* m_self;

 protected:
  void Awake() override;
  void OnDestroy() override;
  engine::GameObject* MakeTip() override;
  void AfterTipMade(engine::GameObject* tip) override;
  void PopFront() override;
};
