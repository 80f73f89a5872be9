// The HUD's part in the battle's end: the server's result replies open the
// result panel of the battle kind, and the exit buttons of every result
// panel end here in the close-scene broadcast.

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle_ui/qv_battle_dropping_item.h"
#include "client/battle_ui/qv_battle_result_panel.h"
#include "client/battle_ui/qv_battle_result_pvp_panels.h"
#include "client/battle_ui/qv_battle_result_modes.h"
#include "client/battle_ui/qv_battle_ui_ctrl.h"
#include "client/core/qv_macro.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_statistics_sdk.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using events::Messenger;
using QVNetworkProtocol::ProtocolId;
using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
using L = uikit::Localization;

namespace {

constexpr const char* kResultAsset = "Battle/BattleResultPanel";
constexpr const char* kRoyalAsset = "Battle/BattleResultRoyalPanel";

// Dereferences the singleton without a check, so the data manager must exist before a result reply
// or the loss broadcast is handled.
QVBattleDataMgr& Store() { return *QVBattleDataMgr::SharedInstance(); }

// Gives null, with the asset path logged, both for a missing parent and for a template that does
// not load. The parent is tested first, so nothing is loaded without a place to put it.
engine::GameObject* BuildUnder(const char* asset, engine::GameObject* parent) {
  const engine::GameObject* tpl = parent ? engine::Resources::Load(asset) : nullptr;
  if (!tpl) {
    engine::Debug::LogError(std::string("Battle result template missing: ") + asset);
    return nullptr;
  }
  return engine::Instantiate(tpl, parent);
}

// A reply body that does not decode still ends the battle on a panel with
// an exit: the figures read as zero.
template <class T>
T DecodeOrEmpty(const RspMsgCntx& rsp, const char* what) {
  T reply;
  if (!protocol::Decode(rsp.cmd.value_or(std::string()), reply)) {
    engine::Debug::LogError(fmt::format("{} reply could not be read; its result shows as empty", what));
    // Whatever a failed decode left behind is thrown away, so callers get either a decoded message
    // or a default one, never a mix of both.
    reply = T{};
  }
  return reply;
}

}  // namespace

// Builds the result panels that the screen lacks, then subscribes to the replies and broadcasts
// that open them. DetachResultPanels undoes the subscriptions only; the built objects stay in the
// hierarchy.
void QVBattleUICtrl::AttachResultPanels() {
  RegisterResultPanelKinds();
  // The search includes inactive children, so a result set that is still hidden counts as present
  // and is not built a second time.
  if (m_battleResultPanel && !m_battleResultPanel->GetComponentInChildren<QVBattleResultPanel>(true)) {
    if (engine::GameObject* set = BuildUnder(kResultAsset, m_battleResultPanel.Get())) set->set_name("ResultSet");
  }
  // The royal panel is recognised by its object name alone. The name set after building must stay
  // equal to the one looked up here, or another attach would add a duplicate.
  if (engine::GameObject* camera = qvui::At(gameObject(), "Camera");
      camera && !qvui::At(camera, "RoyalResultPanel")) {
    if (engine::GameObject* royal = BuildUnder(kRoyalAsset, camera)) royal->set_name("RoyalResultPanel");
  }
  // These message ids share one pair of handlers, and ShowResultReply tells them apart by msgType.
  // An id added here needs a case there as well, otherwise the result container opens with no page
  // filled in.
  for (ProtocolId id : {ProtocolId::E_BATTLE_RESULT_1203, ProtocolId::E_RECHARGE_ARENAS_MSG_1604,
                        ProtocolId::E_END_PLUNDER_1624, ProtocolId::E_REAL_PVP_BATTLE_RESULT_1904,
                        ProtocolId::E_CHAMPION_BATTLE_END_2503, ProtocolId::E_UNION_PVE_RESULT_9046,
                        ProtocolId::E_MYTHICAL_ANIMAL_BATTLE_RESULT_22011, ProtocolId::E_CRYSTAL_MSG_9610})
    m_resultReplies.OnFrame(
        id, [this](const RspMsgCntx& rsp) { OnResultReply(rsp); },
        [this](const RspMsgCntx& rsp) { OnResultRefused(rsp); });
  m_resultReplies.Listen(this);
  Messenger::AddListener(QVMacro::CST_BATTLE_SHOW_LOST_PANEL, this, &QVBattleUICtrl::ShowLostPanel);
  Messenger::AddListener(QVMacro::CST_BATTLE_REWARD_ITEM, this, &QVBattleUICtrl::RewardItem);
  m_resultListening = true;
}

void QVBattleUICtrl::DetachResultPanels() {
  // The flag is set at the end of AttachResultPanels, so a detach without an attach, or a second
  // detach, does nothing.
  if (!m_resultListening) return;
  m_resultReplies.Stop();
  Messenger::RemoveListener(QVMacro::CST_BATTLE_SHOW_LOST_PANEL, this, &QVBattleUICtrl::ShowLostPanel);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_REWARD_ITEM, this, &QVBattleUICtrl::RewardItem);
  m_resultListening = false;
}

// Searched afresh on each call instead of cached, inactive children included. The result is null
// when the container is gone or holds no panel, and callers have to handle that.
QVBattleResultPanel* QVBattleUICtrl::ResultPanel() const {
  return m_battleResultPanel ? m_battleResultPanel->GetComponentInChildren<QVBattleResultPanel>(true) : nullptr;
}

// ---- close-scene operations ----

void QVBattleUICtrl::BackToCity() { Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE); }
// BackToCity, BackToMap and Rechallenge send the same broadcast, and GotoNextStage goes through
// BackToMap, so the choice of button is not passed on from here.
void QVBattleUICtrl::BackToMap() { Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE); }
void QVBattleUICtrl::Rechallenge() { Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE); }
void QVBattleUICtrl::GotoNextStage() { BackToMap(); }

// ---- result replies ----

namespace {

// After a flee the result reply, whatever its outcome, only closes the battle.
bool FledResult(const RspMsgCntx& rsp) {
  // Only the level result is cut short by a flee; the other result messages still open their page
  // while the escape flag is set.
  return rsp.msgType == ProtocolId::E_BATTLE_RESULT_1203 && Store().m_isEscapeBattle;
}

}  // namespace

void QVBattleUICtrl::OnResultReply(const RspMsgCntx& rsp) {
  if (FledResult(rsp)) {
    Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
    return;
  }
  qvui::Show(m_battleResultPanel.Get(), true);
  QVBattleResultPanel* panel = ResultPanel();
  // Called even when the panel is null, because the level result also stores rewards and stars and
  // sends broadcasts that must not depend on a page being there.
  ShowResultReply(rsp, panel);
  if (!panel) {
    // Without a page there is no exit button: the battle closes once the
    // reply has been recorded.
    engine::Debug::LogError("Battle result arrived; the screen has no result panel to show it, closing the battle");
    Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  }
}

void QVBattleUICtrl::OnResultRefused(const RspMsgCntx& rsp) {
  // Comes before the flee check, so the refusal is reported even when the battle then closes
  // without a page.
  QVReplyTable::ShowRefusal(rsp);
  if (FledResult(rsp)) {
    Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
    return;
  }
  // The server refused the result, but the battle is over: the loss page
  // is the way out, its buttons close the battle.
  engine::Debug::LogError(fmt::format("Battle result {} refused with code {}; leaving through the loss page",
                                      static_cast<std::int32_t>(rsp.msgType), static_cast<int>(rsp.code)));
  // ShowResultReply normally turns off both countdowns for this battle kind, but a refusal never
  // gets there, so they are turned off here before the loss page opens.
  if (rsp.msgType == ProtocolId::E_REAL_PVP_BATTLE_RESULT_1904) {
    Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, false);
    Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_OPPONENT_COUNT_DOWN, false);
  }
  ShowExitPage();
}

// Records what the reply brings and fills the page that fits its message id. The panel may be
// null: each use of it is guarded, while the recording steps run regardless. The outcome comes
// from the local store, except for the real-time battle, which takes it from the server's record.
void QVBattleUICtrl::ShowResultReply(const RspMsgCntx& rsp, QVBattleResultPanel* panel) {
  QVBattleDataMgr& store = Store();
  const bool isWin = store.m_battleIsWin;
  const QVInstanceType kind = store.GetCurrInstanceType();
  switch (rsp.msgType) {
    case ProtocolId::E_BATTLE_RESULT_1203: {
      const auto reply = DecodeOrEmpty<protocol::PassLevelSC>(rsp, "Level result");
      // Only these two instance kinds hand their rewards to the store; for others the reply's
      // rewards reach the page alone.
      if (kind == QVInstanceType::E_TYPE_NORMAL || kind == QVInstanceType::E_MINE_FIGHT) store.SetRewardList(reply.reward);
      if (panel && panel->m_pvePanel) panel->m_pvePanel->ShowResult(reply, isWin, nullptr, false);
      QVBattleResultModes& modes = QVBattleResultModes::Get();
      modes.BattleEndTutorial();
      if (isWin && kind == QVInstanceType::E_TYPE_NPC) {
        const auto& info = store.m_currInstanceInfo;
        // The level id falls back to 0 when the instance or its local level data is absent, which
        // avoids following a null pointer.
        const std::int32_t levelId = info && info->m_localLevelInfo ? info->m_localLevelInfo->m_id : 0;
        modes.SetFinishedLevelStar(levelId, reply.score);
      }
      Messenger::Broadcast<>(QVMacro::CST_BATTLE_FINISHED_IS_RECORD);
      // Follows the reply's score, not isWin: a score of 3 reports 1, while a score of 0, as in a
      // reply that could not be read, reports -1.
      QVStatisticsSdk::LevelFinish(reply.score >= 1 ? 1 : -1);
      return;
    }
    case ProtocolId::E_RECHARGE_ARENAS_MSG_1604:
      if (panel) panel->ShowArenaResultPanel(DecodeOrEmpty<protocol::EndChallengeSC>(rsp, "Arena result"), isWin);
      return;
    case ProtocolId::E_END_PLUNDER_1624:
      if (panel) panel->ShowPlunderResultPanel(DecodeOrEmpty<protocol::EndPlunderSC>(rsp, "Plunder result"), isWin);
      return;
    case ProtocolId::E_REAL_PVP_BATTLE_RESULT_1904: {
      const auto record = DecodeOrEmpty<protocol::PVPBattleResult>(rsp, "Real-time battle result");
      Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, false);
      Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_OPPONENT_COUNT_DOWN, false);
      Messenger::Broadcast<bool, bool>(QVMacro::CST_HIDE_BATTLE_UI, true, true);
      // The server's verdict replaces isWin here: a result of 2 is a loss and any other value
      // counts as a win. It selects the page's outcome and also gates the warning below.
      const bool won = record.result != 2;
      if (panel) {
        if (record.battleType == 4) panel->ShowRoadMuseumPvpResultPanel(record, won);
        else panel->ShowRealPvpResultPanel(record, won);
      }
      if (!won && record.loseCause == 1)
        QVQueryWindow::ShowQueryWindow(L::Get("WARNING"), L::Get("BATTLE_RS_ARENA_TIP_4"), L::Get("CONFIRM"), "",
                                       nullptr, nullptr, true);
      return;
    }
    case ProtocolId::E_CHAMPION_BATTLE_END_2503:
    case ProtocolId::E_MYTHICAL_ANIMAL_BATTLE_RESULT_22011:
      // The decoded message is discarded; the call only serves to log a body that cannot be read.
      // The page needs nothing but the local outcome.
      DecodeOrEmpty<protocol::GetChampionInfoSC>(rsp, "Champion result");
      if (panel) panel->ShowCommonResultPanel(isWin);
      return;
    case ProtocolId::E_CRYSTAL_MSG_9610:
      // The mine manager takes the reply's operation record; the battle
      // screen only needs a page whose button leaves the fight.
      if (panel) panel->ShowCommonResultPanel(isWin);
      return;
    case ProtocolId::E_UNION_PVE_RESULT_9046: {
      const QVBattlePlayerEntity* enemy = store.GetEnemyPlayerEntity();
      const std::int64_t lost = enemy ? enemy->GetAllHpLost() : 0;
      // The loss is summed in 64 bits but the panel takes 32, so it is clamped before the cast. A
      // loss of 3,000,000,000 shows as 2,147,483,647 instead of wrapping to a negative number.
      // Without an enemy entity it is 0.
      const auto hurt = static_cast<std::int32_t>(std::clamp<std::int64_t>(lost, INT32_MIN, INT32_MAX));
      // The body is passed on undecoded, so reading it is left to the panel.
      if (panel) panel->ShowUnionPveResultPanel(rsp.cmd.value_or(std::string()), hurt);
      return;
    }
    default:
      return;
  }
}

// Fills the level result page with an empty reply and a fixed loss, whatever the battle kind. If
// that page is missing, the battle is closed directly, so the player is not left on a finished
// battle without an exit.
void QVBattleUICtrl::ShowExitPage() {
  qvui::Show(m_battleResultPanel.Get(), true);
  QVBattleResultPanel* panel = ResultPanel();
  if (panel && panel->m_pvePanel) {
    panel->m_pvePanel->ShowResult(protocol::PassLevelSC{}, false, nullptr, false);
    return;
  }
  engine::Debug::LogError("No loss page to leave the battle through; closing it");
  Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
}

// Answers the loss broadcast without any server reply, hence the empty message given to the page.
// Battle kinds other than these three return before the result container is activated.
void QVBattleUICtrl::ShowLostPanel() {
  const QVInstanceType kind = Store().GetCurrInstanceType();
  if (kind != QVInstanceType::E_TYPE_NORMAL && kind != QVInstanceType::E_TYPE_DRAGON_CORRIDOR &&
      kind != QVInstanceType::E_STAR_PALACE)
    return;
  qvui::Show(m_battleResultPanel.Get(), true);
  QVBattleResultPanel* panel = ResultPanel();
  if (panel && panel->m_pvePanel) panel->m_pvePanel->ShowResult(protocol::PassLevelSC{}, false, nullptr, false);
}
