/*
 * Runs the friend-fight invite button: both taps lead to the fight window, and two messenger
 * events drive its wiggle. Awake finds the parts and adds the tweens the layout lacks, Start binds
 * the taps and puts the button in its rest pose, and OnEnable and OnDisable pair the listeners. A
 * new-invite event switches the two rotation tweens on. The close event, which the fight window
 * also broadcasts while opening, switches them off and restores the rest angles.
 */
#include "client/social/interaction/qv_friend_fight_tips.h"

#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/social/interaction/qv_friend_fight_window.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {
constexpr const char* kOwner = "QVFriendFightTips";

// The half's wiggle: a ping-pong between its rest angle and the other side.
tween::TweenRotation* Wiggle(engine::GameObject* half, float rest) {
  if (!half) return nullptr;
  auto* t = half->GetComponent<tween::TweenRotation>();
  if (!t) {
    t = half->AddComponent<tween::TweenRotation>();
    // For the left half rest is -16, so it swings from -16 to 16 degrees and back, 0.15 s each
    // way; the right half mirrors it.
    t->from = {0, 0, rest};
    t->to = {0, 0, -rest};
    t->duration = 0.15f;
    t->style = tween::UITweener::Style::PingPong;
  }
  return t;
}
}  // namespace

void QVFriendFightTips::Awake() {
  engine::GameObject* r = gameObject();
  showTipsBtn = qvui::Child(r, "ShowTipsBtn", kOwner);
  checkBtn = qvui::Child(r, "CheckBtn", kOwner);
  tipsTextLabel = qvui::Part<uikit::UILabel>(r, "Tips/Label", kOwner);
  if (engine::GameObject* bubble = qvui::Child(r, "Tips", kOwner)) {
    tween = bubble->GetComponent<tween::TweenPosition>();
    if (!tween) {
      tween = bubble->AddComponent<tween::TweenPosition>();
      // The layout position is where the bubble ends up, so it is read before anything moves it;
      // the slide starts 400 units lower. A tween already on the layout keeps its own values.
      tween->from = bubble->transform().localPosition + engine::Vector3{0, -400, 0};
      tween->to = bubble->transform().localPosition;
      tween->duration = 0.2f;
    }
  }
  m_leftRotation = Wiggle(qvui::Child(r, "ShowTipsBtn/Left", kOwner), -kRestAngle);
  m_rightRotation = Wiggle(qvui::Child(r, "ShowTipsBtn/Right", kOwner), kRestAngle);
}

void QVFriendFightTips::Start() {
  for (const char* path : {"ShowTipsBtn", "CheckBtn"})
    qvui::OnClick(gameObject(), path, kOwner, [self = engine::Handle<QVFriendFightTips>(this)] {
      if (self) self->OnClickCheckInfo();
    });
  // Sampling the tween at 0 puts the bubble at its start position, so it is out of its shown place
  // until OnClickShowTips plays the tween forward.
  if (tween) {
    tween->Play(false);
    tween->Sample(0);
  }
  ResetRotation();
  if (QVAppManager::IsApCheck()) gameObject()->SetActive(false);
}

void QVFriendFightTips::OnEnable() {
  events::Messenger::AddListener<int>(QVMacro::CST_HAVE_NEW_INVITE, this, [this](int n) { ReceiveNewInvite(n); });
  events::Messenger::AddListener<>(QVMacro::CST_CLOSE_FIGHT_WINDOW, this, [this] { ResetRotation(); });
  listening_ = true;
}

void QVFriendFightTips::OnDisable() {
  // The flag pairs one removal with one registration, so a disable without a matching enable does
  // nothing.
  if (!listening_) return;
  events::Messenger::RemoveListener<int>(QVMacro::CST_HAVE_NEW_INVITE, this);
  events::Messenger::RemoveListener<>(QVMacro::CST_CLOSE_FIGHT_WINDOW, this);
  listening_ = false;
}

void QVFriendFightTips::OnClickCheckInfo() { QVFriendFightWindow::Create(); }

void QVFriendFightTips::ReceiveNewInvite(int) { PlayRotaionAnim(); }

void QVFriendFightTips::PlayRotaionAnim() {
  for (auto* half : {m_leftRotation.Get(), m_rightRotation.Get()})
    if (half) half->set_enabled(true);
}

void QVFriendFightTips::ResetRotation() {
  if (m_leftRotation) {
    // The tween goes off before the angle is written; while enabled it would overwrite the angle,
    // and stopping it alone would leave the half at a chance angle.
    m_leftRotation->set_enabled(false);
    m_leftRotation->transform().SetLocalEulerAngles({0, 0, -kRestAngle});
  }
  if (m_rightRotation) {
    m_rightRotation->set_enabled(false);
    m_rightRotation->transform().SetLocalEulerAngles({0, 0, kRestAngle});
  }
}

bool QVFriendFightTips::IsWiggling() const {
  return (m_leftRotation && m_leftRotation->enabled()) || (m_rightRotation && m_rightRotation->enabled());
}

void QVFriendFightTips::OnClickShowTips() {
  if (m_IsShow) {
    if (showTipsBtn) showTipsBtn->transform().SetLocalEulerAngles({0, 0, 0});
    m_IsShow = false;
    ResetRotation();
    return;
  }
  if (tween) tween->Play(true);
  const int n = QVInteractionDataMgr::SharedInstance()->HaveNewInvite();
  qvui::SetText(tipsTextLabel, n < 1 ? uikit::Localization::Get("INVITE_TIPS_NONE")
                                          : uikit::Localization::Format("INVITE_TIPS", n));
  m_IsShow = true;
  if (n == 0) ResetRotation();
}

engine::Routine QVFriendFightTips::HideTips() {
  co_await engine::WaitForSeconds(kTipsSeconds);
  // OnClickShowTips is a toggle, so without this test the timer would open a bubble the player has
  // already closed.
  if (m_IsShow) OnClickShowTips();
}
