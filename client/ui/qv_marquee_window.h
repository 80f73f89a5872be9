#pragma once
// The announcement banner: queued server notices scroll through it one at a
// time, right to left, 2 units per frame. One per scene. Main thread only.

#include <deque>
#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class QVMarqueeWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVMarqueeWindow)
  // Showings waiting at most; a notice's loop count past the room is cut.
  static constexpr size_t kMaxQueued = 64;

  engine::Handle<engine::GameObject> m_marqueeItem;
  engine::Handle<engine::GameObject> m_marqueeNode;
  static QVMarqueeWindow* m_self;
  std::deque<std::string> m_marqueeContentList;
  engine::Handle<engine::GameObject> m_marqueeBackGround;
  engine::Handle<engine::GameObject> maquee;
  engine::Handle<engine::Camera> m_camera;

  static void Create(const std::string& content, int repeat);
  // The server's notices (5006) each start the banner with their loop count.
  static void InstallReplyRoutes();
  static void UninstallReplyRoutes();
  static void AddTipContent(const std::string& content, int repeat);
  static QVMarqueeWindow* GetInstance() { return m_self; }
  void _AddTipContent(const std::string& content) { m_marqueeContentList.push_back(content); }
  void SecondStartMarquee();
  void Hide();
  void DoOpenBattleSceneEvent();
  void DoCloseBattleSceneEvent();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine StartMarquee();
};

class QVMarqueeItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVMarqueeItem)
  float times = 0;

 protected:
  void Start() override;

 private:
  engine::Routine MarqueeMove();
};
