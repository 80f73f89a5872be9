#pragma once
// The friend-fight invite button a screen layout carries: both its buttons
// open the friend-fight window; it wiggles while an invitation waits and
// stops when that window opens or closes; its tip bubble says how many
// invitations wait. Hidden in review builds. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/uikit/ui_widget.h"

class QVFriendFightTips : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVFriendFightTips)
  static constexpr const char* kAsset = "CityLayout/FriendFight/FriendFightTips";
  // The wiggle's two halves rest at these angles (degrees about z).
  static constexpr float kRestAngle = 16;
  static constexpr float kTipsSeconds = 5;

  void OnClickCheckInfo();
  void ReceiveNewInvite(int count);
  void PlayRotaionAnim();
  void ResetRotation();
  void OnClickShowTips();
  // Takes the bubble in after a few seconds if it is still out.
  engine::Routine HideTips();

  bool IsWiggling() const;
  bool m_IsShow = false;

  engine::Handle<engine::GameObject> showTipsBtn, checkBtn;
  engine::Handle<uikit::UILabel> tipsTextLabel;
  engine::Handle<tween::TweenPosition> tween;
  engine::Handle<tween::TweenRotation> m_leftRotation, m_rightRotation;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool listening_ = false;
};
