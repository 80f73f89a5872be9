/*
 * Shows the inviter's waiting dialog and ends it in one of two ways: a tap on cancel or the end of
 * the count-down. Show stores the invitation and starts the opening animation and the count-down
 * as named routines. Both endings send a reply to the other party, clear the shared isRequest flag
 * and go through HideWaittingWindow, whose closing animation destroys the object. The timing reads
 * real time, so it does not depend on game time scale.
 */
#include "client/social/interaction/qv_friend_fight_waitting_window.h"

#include "client/core/qv_macro.h"
#include "client/player/qv_player.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_controls.h"

using uikit::Localization;

QVFriendFightWaittingWindow* QVFriendFightWaittingWindow::_Create(const protocol::FriendFightMsg& fight) {
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVFriendFightWaittingWindow");
  if (!go) return nullptr;
  go->transform().localPosition = {0, 99, -1003};
  auto* dialog = go->GetComponent<QVFriendFightWaittingWindow>();
  if (!dialog) dialog = go->AddComponent<QVFriendFightWaittingWindow>();
  events::Messenger::Broadcast<>(QVMacro::CST_UIWINDOW_CREATE);
  dialog->Show(fight);
  return dialog;
}

void QVFriendFightWaittingWindow::Awake() {
  m_self = this;
  engine::GameObject* r = gameObject();
  m_camera = r->Find("Camera");
  auto label = [r](const char* path) {
    engine::GameObject* go = r->Find(path);
    if (!go) engine::Debug::LogError(std::string("QVFriendFightWaittingWindow: the layout has no \"") + path + "\"");
    return engine::Handle<uikit::UILabel>(go ? go->GetComponent<uikit::UILabel>() : nullptr);
  };
  m_title = label("Camera/Title");
  m_content = label("Camera/Content");
  m_twoBtnLeftLabel = label("Camera/TwoBtnLeft/Label");
  m_twoBtnLeftGo = r->Find("Camera/TwoBtnLeft");
  qvui::OnClick(m_twoBtnLeftGo.Get(), [this] { BtnOnClickHandler(); });
  m_PlayerId = QVPlayer::sharedInstance()->GetId();
}

void QVFriendFightWaittingWindow::OnDestroy() {
  // The pointer is cleared only if it still names this dialog; a newer one that has taken over
  // m_self in its Awake keeps it.
  if (m_self == this) m_self = nullptr;
  m_FightInfo.reset();
}

int32_t QVFriendFightWaittingWindow::OtherParty() const {
  if (!m_FightInfo) return 0;
  // With attackeId 7 and defendId 9, player 7 gets 9 and player 9 gets 7. Without a stored
  // invitation the result is 0.
  return m_FightInfo->attackeId == m_PlayerId ? m_FightInfo->defendId : m_FightInfo->attackeId;
}

void QVFriendFightWaittingWindow::SetScale(float s) {
  if (m_camera) m_camera->transform().localScale = {s, s, 1};
}

void QVFriendFightWaittingWindow::Show(const protocol::FriendFightMsg& fight) {
  m_FightInfo = fight;
  // The closing animation ends by destroying the object, so a dialog shown again while closing has
  // to stop it first.
  StopCoroutine("CloseAnimation");
  if (m_title) m_title->set_text(Localization::Get("TIP"));
  if (m_twoBtnLeftGo) m_twoBtnLeftGo->SetActive(true);
  if (m_twoBtnLeftLabel) m_twoBtnLeftLabel->set_text(Localization::Get("CANCEL"));
  StartCoroutine("OpenAnimation", OpenAnimation());
  // CountDown measures from this base, so it is set before the routine starts.
  m_lastRealTime = engine::Time::realtimeSinceStartup();
  StartCoroutine("CountDown", CountDown());
}

engine::Routine QVFriendFightWaittingWindow::CountDown() {
  co_await engine::NextFrame();  // the first step a frame after the base
  for (;;) {
    m_elapsedTime = engine::Time::realtimeSinceStartup() - m_lastRealTime;
    const int left = static_cast<int>(CST_COUNT_DOWN_VAL - m_elapsedTime);  // toward zero
    // The cast shows 0 for what is left between 1 and -1, so the dialog closes at 61 s elapsed,
    // not 60. At 0.02 s, 59.98 becomes 59; at 60.5 s, -0.5 still shows 0.
    if (CST_COUNT_DOWN_VAL - m_elapsedTime <= -1.0f) {
      QVPopupWindow::ShowPopupWindow(Localization::Get("INVITE_TIME_OUT_TIPS"));
      if (m_FightInfo)
        QVInteractionDataMgr::SendFriendFightReplyMessage(m_FightInfo->indexId, OtherParty(),
                                                          QVInteractionDataMgr::Busy);
      QVInteractionDataMgr::isRequest = false;
      HideWaittingWindow();
      co_return;
    }
    if (m_content) m_content->set_text(Localization::Format("INVITE_WAITTING_REPLY", left % 60));
    co_await engine::NextFrame();
  }
}

void QVFriendFightWaittingWindow::HideWaittingWindow() {
  StopCoroutine("CountDown");
  StopCoroutine("OpenAnimation");
  StartCoroutine("CloseAnimation", CloseAnimation());
}

void QVFriendFightWaittingWindow::BtnOnClickHandler() {
  if (!m_FightInfo) return;
  // The ids are worked out from this copy because OtherParty returns 0 once m_FightInfo is reset.
  const protocol::FriendFightMsg fight = *m_FightInfo;
  m_FightInfo.reset();  // one cancel, however often it is tapped
  QVInteractionDataMgr::SendFriendFightReplyMessage(fight.indexId,
                                                    fight.attackeId == m_PlayerId ? fight.defendId : fight.attackeId,
                                                    QVInteractionDataMgr::Cancel);
  HideWaittingWindow();
  QVInteractionDataMgr::isRequest = false;
}

engine::Routine QVFriendFightWaittingWindow::OpenAnimation() {
  float s = 0.2f;
  SetScale(s);
  float last = engine::Time::realtimeSinceStartup();
  auto step = [&last] {
    const float now = engine::Time::realtimeSinceStartup();
    const float d = now - last;
    last = now;
    return d;
  };
  for (;;) {
    co_await engine::NextFrame();
    // The scale grows by 8 per second from 0.2 to 1.05, about 0.11 s, then shrinks by 1 per second
    // to 1.0, about 0.05 s, which gives a small bounce. Steps follow elapsed time, so the frame
    // rate does not change the length.
    s += 8.0f * step();
    if (s >= 1.05f) break;
    SetScale(s);
  }
  s = 1.05f;
  SetScale(s);
  for (;;) {
    co_await engine::NextFrame();
    s -= 1.0f * step();
    if (s < 1.0f) break;
    SetScale(s);
  }
  SetScale(1.0f);
}

engine::Routine QVFriendFightWaittingWindow::CloseAnimation() {
  float last = engine::Time::realtimeSinceStartup();
  // Closing starts from the current scale, so an opening cut short does not jump. From 1.0 at 10
  // per second it takes about 0.1 s; without a camera the loop still runs, so the object is still
  // destroyed.
  float s = m_camera ? m_camera->transform().localScale.x : 1.0f;
  for (;;) {
    co_await engine::NextFrame();
    const float now = engine::Time::realtimeSinceStartup();
    s -= 10.0f * (now - last);
    last = now;
    if (s <= 0) break;
    SetScale(s);
  }
  engine::Destroy(gameObject());
}
