#pragma once
// Two small overlay windows with their own UI root: the quest-tips (help)
// window and the drama window (a story text over a cover that fades in,
// waits for a tap, fades out and calls back). Main thread only.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVQuestTipsWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVQuestTipsWindow)

  static QVQuestTipsWindow* m_self;
  engine::Handle<uikit::UILabel> m_title;
  engine::Handle<uikit::UILabel> m_content;
  engine::Handle<engine::GameObject> m_oneBtnGo;
  engine::Handle<engine::GameObject> m_closeBtn;
  engine::Handle<engine::GameObject> m_camera;

  static void ShowQuestTipsWindow(const std::string& title, const std::string& content);
  void SetInfo(const std::string& title, const std::string& content);
  void BtnOnClickHandler(engine::GameObject* go);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class QVDramaWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVDramaWindow)
  using Callback = std::function<void()>;

  engine::Handle<uikit::UIPanel> m_tipsPanel;
  engine::Handle<uikit::UILabel> m_context;
  static QVDramaWindow* m_self;
  Callback m_finishedCallback;
  engine::Handle<engine::GameObject> m_coverBackGround;

  static void CreateDramaWindow(Callback finishedCallback);
  static QVDramaWindow* GetInstance() { return m_self; }
  void DestroyDramaWindow();
  void DelayDestroyDramaWindow();
  void CoverBgListen(engine::GameObject* go);
  void ShowTipsPanel();
  void ShowContext();
  void DestroyPanel();
  bool isEnding() const { return ending_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine MoveTextLabel();
  bool ending_ = false;
};
