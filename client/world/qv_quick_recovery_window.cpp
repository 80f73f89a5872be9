/*
 * Offers the player two ways out after the team is knocked out, and carries out the one tapped.
 * Create opens the window and Init fills the counters and the tip; a tap on the heal button reads
 * the counters afresh, runs the recovery rule and reaches Recover either at once for a free heal
 * or through a question for a paid one. Replies are handled from OnEnable until OnDisable, with
 * m_sent blocking a second request while one is pending.
 */
#include "client/world/qv_quick_recovery_window.h"

#include "client/core/qv_macro.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/text_format.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace {


constexpr int32_t kRecover = QVNetworkProtocol::ToInt(QVNetworkProtocol::ProtocolId::E_PET_RECOVER_1422);

std::string T(const char* key) { return uikit::Localization::Get(key); }

}  // namespace

engine::GameObject* QVQuickRecoveryWindow::Create() {
  auto* wnd = qvui::OpenStackWindow<QVQuickRecoveryWindow>(kAsset, QVWindowID::E_WINDOW_ID_QUICKRECOVERY,
                                                           "QVQuickRecoveryWindow");
  if (!wnd) return nullptr;
  wnd->Init();
  return wnd->gameObject();
}

void QVQuickRecoveryWindow::Awake() {
  // The name bound here is the one Recovered passes to Invoke, so the two strings must stay equal.
  BindMethod("Init", &QVQuickRecoveryWindow::Init);
  engine::GameObject* go = gameObject();
  m_ReturnToTown = go->FindDeep("ReturnToTown");
  m_QuickRecovery = go->FindDeep("QuickRecovery");
  if (engine::GameObject* tip = go->FindDeep("TipLabel")) m_TipLabel = tip->GetComponent<uikit::UILabel>();
  if (m_ReturnToTown)
    qvui::OnClick(m_ReturnToTown, [this](engine::GameObject*) { OnReturnToTown(); });
  if (m_QuickRecovery)
    qvui::OnClick(m_QuickRecovery, [this](engine::GameObject*) { OnQuickRecovery(); });
}

void QVQuickRecoveryWindow::OnEnable() {
  // m_sent is cleared in the Always handler and not with the success step, so that a refused heal
  // can be tried again.
  m_replies.Always(kRecover, [this] { m_sent = false; }).OnDone(kRecover, [this] { Recovered(); }).Listen(this);
  Init();
}

void QVQuickRecoveryWindow::OnDisable() { m_replies.Stop(); }

void QVQuickRecoveryWindow::Init() {
  const QVRecoverCounters c = QVRecoverCounters::Read();
  privilegeId = c.privilegeId;
  m_vxRecoverTimes = c.freeTimes;
  m_vxExtraReciverTimes = c.extraTimes;
  m_remainRecoverTimes = c.remain;
  if (m_TipLabel) m_TipLabel->set_text(uikit::Format(T("DEAD_RECOVER_VX"), {std::to_string(m_remainRecoverTimes)}));
}

void QVQuickRecoveryWindow::OnReturnToTown() {
  QVSceneDataMgr::SharedInstance()->TransmitNearbyVxCenter();
  // Clears the wanted NPC also when the teleport was refused during fishing, where
  // TransmitNearbyVxCenter returns before clearing it.
  QVSceneDataMgr::npcId = 0;
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_QUICKRECOVERY);
  QVUIWindowMgr* stack = QVUIWindowMgr::SharedInstance();
  for (QVWindowID id : {QVWindowID::E_WINDOW_ID_INSTANCE_PVE_PREPARE, QVWindowID::E_WINDOW_ID_PVE_PREPARE})
    if (stack && stack->_IsExist(static_cast<int>(id))) QVUIWindowMgr::CloseWindow(id);
}

void QVQuickRecoveryWindow::OnQuickRecovery() {
  Init();
  const QVRecoverTap tap = QVTapRecover(QVRecoverCounters::Read(), "QVQuickRecoveryWindow");
  if (tap.choice == QVRecoverChoice::Free) Recover(false);
  // Free has already been handled above; apart from Ask, which needs the player's consent to the
  // price, no choice leads further.
  if (tap.choice != QVRecoverChoice::Ask) return;
  QVQueryWindow::ShowQueryWindow(T("SPRITE_RECOVER"), uikit::Format(T("EXPEND_RECOVER"), {std::to_string(tap.price)}),
                                 T("YES"), T("NO"), [this] { Recover(true); }, [] {});
}

void QVQuickRecoveryWindow::Recover(bool paid) {
  if (m_sent) return;
  m_pveCardList = QVAdventureTeamCards(false);
  // The price is read again because the counters may have changed while the question was open. A
  // negative one ends the paid heal before anything is sent.
  const int32_t price = paid ? QVRecoverCounters::Read().NextPrice() : 0;
  if (paid && price < 0) return;
  // Being short of crystals leaves the window open. AllFit closes it without setting m_sent,
  // because no reply is awaited then.
  switch (QVSendRecover(m_pveCardList, paid, price)) {
    case QVRecoverSend::ShortOfCrystals:
      return;
    case QVRecoverSend::Sent:
      m_sent = true;
      [[fallthrough]];
    case QVRecoverSend::AllFit:
      QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_QUICKRECOVERY);
  }
}

void QVQuickRecoveryWindow::Recovered() {
  Invoke("Init", 0.1f);
  QVPopupWindow::ShowPopupWindow(T("RECOVERY_SUCC"));
  if (QVCharacterWindow::GetInstance()) return;
  // Marks the cards Recover collected for the request, not the team as it stands now.
  for (const auto& card : m_pveCardList) QVCharacterDataMgr::SharedInstance()->SetPbCardRecover(*card);
}
