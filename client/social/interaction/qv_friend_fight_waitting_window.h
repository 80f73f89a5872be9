#pragma once
// The inviting player's dialog while a friend-fight invitation waits for an
// answer: a 60-second count-down on real time and a cancel button. At most
// one exists; it is a free-standing overlay, not a stack window. At its
// time-out it sends Busy once and closes, so a silent server cannot keep the
// map's invitations blocked. Main thread only.

#include <cstdint>
#include <optional>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVFriendFightWaittingWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVFriendFightWaittingWindow)
  static constexpr const char* kAsset = "CommonWindows/FriendFightWaittingWindow_UI Root";
  static constexpr float CST_COUNT_DOWN_VAL = 60.0f;

  static QVFriendFightWaittingWindow* _Create(const protocol::FriendFightMsg& fight);
  void Show(const protocol::FriendFightMsg& fight);
  void HideWaittingWindow();
  void BtnOnClickHandler();

  static inline QVFriendFightWaittingWindow* m_self = nullptr;
  std::optional<protocol::FriendFightMsg> m_FightInfo;
  int32_t m_PlayerId = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine CountDown();
  engine::Routine OpenAnimation();
  engine::Routine CloseAnimation();
  int32_t OtherParty() const;
  void SetScale(float s);

  engine::Handle<uikit::UILabel> m_title, m_content, m_twoBtnLeftLabel;
  engine::Handle<engine::GameObject> m_twoBtnLeftGo, m_camera;
  float m_lastRealTime = 0;
  float m_elapsedTime = 0;
};
