/*
 * Runs the league window as a small state machine: m_jdlsState holds the stage, and SetWebUIData
 * shows the panel that belongs to it. Start asks for the league info (2701), and its reply sets
 * the stage. Buttons send requests, and the replies or the real-time channel's messages then move
 * the stage through ToStage. A good match result opens the channel, the teams message brings the
 * opponent panel, and a coroutine there launches the battle. The launch sets m_bGameOver, which
 * makes the next OnEnable ask for the league info again.
 */
#include "client/pvp/realtime/qv_jdls_window.h"

#include <fmt/format.h>

#include <charconv>

#include "client/battle/qv_instance_item.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/qv_real_pvp_boards.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/ui/formationinfo.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"
#include "client/ui/qv_ui_mgr_record.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::MsgNode;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::TcpLcMgr;
using QVNetworkProtocol::ToInt;
using L = uikit::Localization;
using qvrtpvp::SetActive;
using qvrtpvp::SetText;
using qvrtpvp::TipQuery;

// The position of a path is its m_obj index, and the code below uses the bare numbers: 3 to 7 are
// the stage panels, 12 to 14 the failure marks, 17 to 19 the reward marks that TierOf returns. A
// new path belongs at the end, together with a larger m_obj, or these numbers shift.
constexpr const char* kObj[23] = {
    "CloseBtn",         "RewardListBtn",    "RuleBtn",          "Buy",           "WinTimes",
    "Reward",           "Record",           "Vs",               "Buy/JoinBtn",   "WinTimes/MatchBtn",
    "Reward/ClaimBtn",  "Record/CancelBtn", "WinTimes/Fail1",   "WinTimes/Fail2", "WinTimes/Fail3",
    "RulePanel",        "RulePanel/CloseBtn", "Reward/Tier1",   "Reward/Tier2",  "Reward/Tier3",
    "ChangeTeamBtn",    "RewardListPanel",  "RewardListPanel/CloseBtn"};
// Indexed the same way for m_label. Entries 7 to 9 are the time texts of three panels, which
// SetLocalUIData fills with one loop.
constexpr const char* kLabel[10] = {"Buy/Price",    "Buy/BuyTimes", "WinTimes/Wins", "Reward/Wins",     "PlayerName",
                                    "Vs/OtherName", "Record/Clock", "WinTimes/TimeText", "Buy/TimeText", "Reward/TimeText"};
constexpr const char* kTransform[3] = {"SelfAvatar", "OtherAvatar", "Team"};
constexpr const char* kItemIconAsset = "Windows/QVItemIcon";
constexpr const char* kOwner = "QVJdlsWindowRun";

int32_t Id(ProtocolId id) { return ToInt(id); }

// Returns null when there is no parent or no model could be made, so callers must accept a null
// model. The window passes yaw -20 for the player and 20 for the opponent, which turns the two in
// opposite directions.
engine::GameObject* GetPlayerAvatar(const std::string& modelName, engine::GameObject* parent, float yaw) {
  if (!parent) return nullptr;
  engine::GameObject* model = QVUISystem::GetPlayerAvacter(modelName, parent);
  if (!model) return nullptr;
  model->transform().localPosition = engine::Vector3{};
  model->transform().localScale = engine::Vector3::one();
  model->transform().SetLocalEulerAngles(engine::Vector3{0, yaw, 0});
  QVAvatarMgr::AddUiAnimation(model);
  return model;
}

}  // namespace

// Adds the controller only if the window has none yet, so a second Init does not leave two
// controllers handling the same clicks and messages.
void QVJdlsWindowMgr::Init() {
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  engine::GameObject* window = parent ? parent->FindChild(QVJdlsWindowRun::kUIName) : nullptr;
  if (!window) return engine::Debug::LogError("QVJdlsWindowMgr: the window is not loaded");
  if (!window->GetComponent<QVJdlsWindowRun>()) window->AddComponent<QVJdlsWindowRun>();
}

void QVJdlsWindowMgr::Install(QVInstallRecord& record) { QVMakeUIMgr<QVJdlsWindowMgr>(record); }

// The limits are tested from the top down and the first match wins: 9 gives "9" and mark 19, 7
// gives "7" and mark 18, 3 gives "3" and mark 17. Ten or more is written as "A", so the text stays
// one character wide for any count from 0 up.
QVJdlsWindowRun::Tier QVJdlsWindowRun::TierOf(int32_t wins) {
  if (wins >= 10) return {"A", "Jdls_reward_03", 19};
  if (wins >= 8) return {std::to_string(wins), "Jdls_reward_03", 19};
  if (wins >= 4) return {std::to_string(wins), "Jdls_reward_02", 18};
  return {std::to_string(wins), "Jdls_reward_01", 17};
}

// 125 seconds gives 125 / 60 = 2 and 125 % 60 = 5, so "02:05". The 02 is a least width and cuts
// nothing off: 6000 gives "100:00".
std::string QVJdlsWindowRun::ClockText(int32_t seconds) {
  return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

// ---- life ----

void QVJdlsWindowRun::Awake() {
  engine::GameObject* go = gameObject();
  // A path that is not found is logged and leaves a null entry, so the window still opens; code
  // that uses the three arrays directly has to check for null.
  auto find = [&](const char* path) {
    engine::GameObject* found = go->Find(path);
    if (!found) engine::Debug::LogWarning(fmt::format("QVJdlsWindowRun: the window has no \"{}\"", path));
    return found;
  };
  for (size_t i = 0; i < m_obj.size(); ++i) m_obj[i] = find(kObj[i]);
  for (size_t i = 0; i < m_label.size(); ++i)
    if (engine::GameObject* at = find(kLabel[i])) m_label[i] = at->GetComponent<uikit::UILabel>();
  for (size_t i = 0; i < m_transform.size(); ++i) m_transform[i] = find(kTransform[i]);
  if (engine::GameObject* badge = find("WinTimes/Badge")) m_sprite = badge->GetComponent<uikit::UISprite>();
  auto bind = [this](int index, void (QVJdlsWindowRun::*fn)()) {
    if (engine::GameObject* b = m_obj[index])
      qvui::OnClick(b, [this, fn](engine::GameObject*) { (this->*fn)(); });
  };
  bind(0, &QVJdlsWindowRun::OnClickCloseButton);
  bind(1, &QVJdlsWindowRun::OnClickRewardButton);
  bind(2, &QVJdlsWindowRun::OnClickRuleButton);
  bind(8, &QVJdlsWindowRun::OnClickBuyButton);
  bind(9, &QVJdlsWindowRun::OnClickMatchButton);
  bind(10, &QVJdlsWindowRun::OnClickGetRewardButton);
  bind(11, &QVJdlsWindowRun::OnClickNoRecordButton);
  bind(16, &QVJdlsWindowRun::OnClickCloseRuleBtn);
  bind(20, &QVJdlsWindowRun::OnClickChangeTeamBtn);
  bind(22, &QVJdlsWindowRun::OnClickClsoeRewardBtn);
  // The rule panel and the reward list lie outside the stages. SetWebUIData switches 3 to 7 only,
  // so a stage change neither opens nor closes these two.
  SetActive(m_obj[15], false);
  SetActive(m_obj[21], false);
  for (int i = 3; i <= 7; ++i) SetActive(m_obj[i], false);
  using events::Messenger;
  // These two listeners last from Awake to OnDestroy and so stay registered while the window is
  // disabled, for instance during a battle. The reply table differs: it listens from OnEnable to
  // OnDisable.
  Messenger::AddListener<MsgNode>(QVMacro::TCPLC_NETWORK_CMD, this, [this](const MsgNode& n) { TcpLcNetworkProc(n); });
  Messenger::AddListener<std::string>(QVMacro::CAST_GOGAME_FIGHRLEGUEFORMATION, this,
                                      [this](const std::string&) { SetTeamUIData(); });
}

void QVJdlsWindowRun::OnEnable() {
  DeclareReplies();
  m_replies.Listen(this);
  // On the first opening the flag is false and Start sends the request. After a battle Start does
  // not run again, so this branch fetches the new win and failure counts; clearing the flag keeps
  // later openings from asking once more.
  if (m_bGameOver) {
    m_bGameOver = false;
    HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_MEGA_JDLS_2701), protocol::GetPvpleagueInfoCS{});
  }
}

void QVJdlsWindowRun::Start() {
  HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_MEGA_JDLS_2701), protocol::GetPvpleagueInfoCS{});
  SetLocalUIData();
  SetTeamUIData();
}

void QVJdlsWindowRun::OnDisable() { m_replies.Stop(); }

void QVJdlsWindowRun::OnDestroy() {
  m_replies.Stop();
  events::Messenger::RemoveListener<MsgNode>(QVMacro::TCPLC_NETWORK_CMD, this);
  events::Messenger::RemoveListener<std::string>(QVMacro::CAST_GOGAME_FIGHRLEGUEFORMATION, this);
}

// ---- what the window shows ----

void QVJdlsWindowRun::SetLocalUIData() {
  const auto& property = *QVUIConfigTables::Current()->m_QVPropertyInfo;
  // Each row overwrites the values of the one before, so the last row decides the price and the
  // daily limit. With an empty list both stay as they were.
  for (const auto& row : property.m_BattleLeagueDataList) {
    SetText(m_label[0], std::to_string(row.m_emptionPropNumber));
    m_maxBuyTimes = row.m_dayBuyTime;
    for (int i = 7; i <= 9; ++i) SetText(m_label[i], row.m_leagueTimeInDay);
    m_buyNum = row.m_emptionPropNumber;
  }
  QVPlayer* me = QVPlayer::sharedInstance();
  if (m_selfModel) engine::Destroy(m_selfModel);
  m_selfModel = GetPlayerAvatar(me->m_avatarName, m_transform[0], -20);
  // Names come from players and may hold markup characters; escaping makes a name such as "Orrin
  // [b]" appear as typed instead of changing the label's style.
  SetText(m_label[4], uikit::EscapeMarkup(me->GetName()));
  SetRewardList();
}

void QVJdlsWindowRun::SetRewardList() {
  // The list is rebuilt from nothing. The pointer is cleared before the early returns, so a
  // rebuild that stops halfway does not leave m_rewardTable pointing at the destroyed table.
  if (m_rewardTable) engine::DestroyImmediate(m_rewardTable);
  m_rewardTable = nullptr;
  if (!m_obj[21]) return;
  m_rewardTable = QVUISystem::Instance()->AddUITable(1, m_obj[21], {-20, 0, 0}, uikit::ClipRegion{0, 0, 560, 268}, {});
  if (!m_rewardTable) return;
  if (auto* panel = m_rewardTable->GetComponent<uikit::UIPanel>()) panel->depth = 151;
  engine::GameObject* table = m_rewardTable->FindChild("Table");
  if (!table) return engine::Debug::LogError("QVJdlsWindowRun: the reward table has no \"Table\"");
  const auto& property = *QVUIConfigTables::Current()->m_QVPropertyInfo;
  for (const auto& tier : property.m_BattleLeagueRewardDataList) {
    engine::GameObject* row = qvui::InstantiateAsset(kRewardRowAsset, kOwner, table);
    if (!row) return;
    if (engine::GameObject* tip = row->Find("Tip"))
      SetText(tip->GetComponent<uikit::UILabel>(), L::Format("ACTIVITY_TITLE_671", tier.m_winsNumber));
    const LocalDataProto::QVLocalItemDrop* drop = QVItemDataMgr::GetDropInfo(tier.m_winsReward);
    engine::GameObject* pets = row->Find("PetPos");
    // The row's text is already set here, so a tier whose drop is unknown still shows its win
    // count, just without icons.
    if (!drop || !pets) {
      if (!drop) engine::Debug::LogWarning(fmt::format("QVJdlsWindowRun: no drop {} for {} wins", tier.m_winsReward, tier.m_winsNumber));
      continue;
    }
    for (size_t k = 0; k < drop->m_dropInfoList.size(); ++k) {
      const auto& entry = drop->m_dropInfoList[k];
      engine::GameObject* icon = qvui::InstantiateAsset(kItemIconAsset, kOwner, pets);
      if (!icon) break;
      const auto line = static_cast<float>(k / kIconsPerLine), column = static_cast<float>(k % kIconsPerLine);
      icon->transform().localPosition = {kIconStep * column, -kIconStep * line, 0};
      icon->transform().localScale = {0.8f, 0.8f, 1};
      // The icon holds what the row pays, so a backpack change does not write the held count over it.
      if (auto* slot = icon->GetComponent<QVRegnRun>()) {
        auto pays = std::make_shared<protocol::ItemMsg>();
        pays->itemId = entry.m_itemId;
        pays->itemCount = entry.m_amount;
        slot->m_eSlotType = QVUIItemBaseSlot::E_TYPE_DROPPING;
        slot->Create(std::move(pays));
      }
      if (engine::GameObject* amount = icon->Find("UIItemIconSet(Clone)/AmountLabel"))
        SetText(amount->GetComponent<uikit::UILabel>(), std::to_string(entry.m_amount));
    }
  }
  if (auto* layout = table->GetComponent<uikit::UITable>()) layout->Reposition();
}

void QVJdlsWindowRun::SetTeamUIData() {
  // The slots are destroyed at once because new ones are created under the same parent a few lines
  // below; with a delayed destroy, old and new slots would hang there together for a while.
  for (auto& [place, slot] : m_teamObj)
    if (slot) engine::DestroyImmediate(slot);
  m_teamObj.clear();
  int n = 0;
  int place = 0;
  // place counts every entry of the team, n counts only creatures that were found. For
  // "0,B,0,0,A,0" the map keys are 1 and 4, while the slots stand at x = 0 and x = 75, with no
  // gaps for the empty places.
  for (std::string_view entry : QVUIDataMgr::Instance()->GetFormationFightLeague().Entries()) {
    const int at = place++;
    if (entry == "0") continue;
    int64_t serial = 0;
    if (std::from_chars(entry.data(), entry.data() + entry.size(), serial).ec != std::errc()) continue;
    QVCharacterDataMgr::CardPtr card = QVCharacterDataMgr::SharedInstance()->GetPbCard(serial);
    if (!card) continue;
    if (m_transform[2]) {
      engine::GameObject* slot = QVUICharacterReviewSlot::CreateByCardInfo(card, true, m_transform[2]);
      if (slot) {
        slot->set_name(fmt::format("team_{}", at));
        slot->transform().localPosition = engine::Vector3{kTeamStep * static_cast<float>(n), 0, 0};
        slot->transform().localScale = engine::Vector3{0.65f, 0.65f, 1};
        if (auto* box = slot->GetComponent<uikit::BoxCollider>()) box->set_enabled(false);
        m_teamObj[at] = slot;
      }
    }
    // Counted even when the "Team" node is missing and no slot can be drawn, so whether the player
    // may match depends on the team and not on the window's layout.
    ++n;
  }
  // A flag in spite of its name: true if at least one entry led to a creature. OnClickMatchButton
  // refuses to search while it is false.
  m_teamNum = n > 0;
}

void QVJdlsWindowRun::ClearOtherModel() {
  for (auto& [key, model] : m_otherModel)
    if (model) engine::Destroy(model);
  m_otherModel.clear();
}

void QVJdlsWindowRun::ToStage(JdlsState state) {
  m_jdlsState = state;
  SetWebUIData();
}

// Redraws from m_jdlsState and the last league info. All five panels are hidden first and the
// chosen setter shows its own, so it can run again in the same stage. Before any info has arrived,
// the setters get a default message.
void QVJdlsWindowRun::SetWebUIData() {
  for (int i = 3; i <= 7; ++i) SetActive(m_obj[i], false);
  const protocol::PvpleagueInfo info = m_pvpleagueData.info ? *m_pvpleagueData.info : protocol::PvpleagueInfo{};
  switch (m_jdlsState) {
    case JdlsState::JDLS_BUY: SetBuyUIData(info); break;
    case JdlsState::JDLS_WINTIMES: SetWinTimesUIData(info); break;
    case JdlsState::JDLS_RECORD: SetRecordUIData(); break;
    case JdlsState::JDLS_VS: SetVsUIData(); break;
    case JdlsState::JDLS_REWARD: SetRewardUIData(info); break;
  }
  // Each stage change ends in this method, so stopping the clock here covers a cancel, a match
  // result and fresh league info alike.
  if (m_jdlsState != JdlsState::JDLS_RECORD) StopCoroutine("RecordTimeGo");
}

void QVJdlsWindowRun::SetBuyUIData(const protocol::PvpleagueInfo& info) {
  SetActive(m_obj[3], true);
  SetText(m_label[1], L::Format("ACTIVITY_TITLE_661", m_maxBuyTimes - info.buyTimes, m_maxBuyTimes));
}

void QVJdlsWindowRun::SetWinTimesUIData(const protocol::PvpleagueInfo& info) {
  SetActive(m_obj[4], true);
  ClearOtherModel();
  const Tier tier = TierOf(info.wins);
  SetText(m_label[2], tier.winsText);
  if (m_sprite) m_sprite->set_spriteName(tier.badge);
  // The panel holds three marks; a larger count from the server fills them.
  const int shown = std::clamp(info.curfailtures, 0, kMarks);
  if (info.curfailtures > kMarks)
    engine::Debug::LogWarning(fmt::format("QVJdlsWindowRun: {} failures, {} marks shown", info.curfailtures, kMarks));
  // Marks are switched off as well as on: with 2 failures, 12 and 13 show and 14 is hidden, even
  // if an earlier run had lit it.
  for (int i = 0; i < kMarks; ++i) SetActive(m_obj[12 + i], i < shown);
}

void QVJdlsWindowRun::SetRecordUIData() {
  SetActive(m_obj[6], true);
  ClearOtherModel();
  m_recordTime = 0;
  SetText(m_label[6], "00:00");
  SetText(m_label[5], "");
  // Without this stop, a redraw during the search would leave the old clock running beside the new
  // one, and both would raise m_recordTime.
  StopCoroutine("RecordTimeGo");
  StartCoroutine("RecordTimeGo", RecordTimeGo());
}

void QVJdlsWindowRun::SetVsUIData() {
  SetActive(m_obj[7], true);
  const int32_t ownId = QVPlayer::sharedInstance()->GetId();
  bool found = false;
  for (const protocol::PVPTeam& team : m_currBattleInfo.teams) {
    for (const protocol::PVPPlayer& p : team.players) {
      // The opponent is the first player in the teams whose id is not the player's own; found
      // carries the exit from the inner loop to the outer one.
      if (p.playerId == ownId) continue;
      ClearOtherModel();
      m_otherModel[0] = GetPlayerAvatar(p.modelName.value_or(std::string()), m_transform[1], 20);
      SetText(m_label[5], uikit::EscapeMarkup(p.name.value_or(std::string())));
      found = true;
      break;
    }
    if (found) break;
  }
  StartCoroutine(ShowOpponentInfoAndStartBattle());
}

void QVJdlsWindowRun::SetRewardUIData(const protocol::PvpleagueInfo& info) {
  SetActive(m_obj[5], true);
  ClearOtherModel();
  // The mark of an earlier tier may still be on, so all three are cleared before the one for this
  // win count is shown.
  for (int i = 17; i <= 19; ++i) SetActive(m_obj[i], false);
  const Tier tier = TierOf(info.wins);
  SetText(m_label[3], tier.winsText);
  SetActive(m_obj[tier.mark], true);
}

engine::Routine QVJdlsWindowRun::RecordTimeGo() {
  for (;;) {
    SetText(m_label[6], L::Get("ACTIVITY_TITLE_667") + ClockText(m_recordTime));
    co_await engine::WaitForSeconds(1.0f);
    ++m_recordTime;
  }
}

engine::Routine QVJdlsWindowRun::ShowOpponentInfoAndStartBattle() {
  // SetVsUIData starts this routine on every redraw of the opponent stage; while one is waiting,
  // the others end here.
  if (m_presenting) co_return;  // one battle per match
  m_presenting = true;
  // The lock is asked for 4.3 seconds and the wait takes 4, so touches stay blocked for the whole
  // presentation and Hide below ends the lock.
  QVLockScreenWindow::Create(kLockSeconds);
  co_await engine::WaitForSeconds(kPresentSeconds);
  // Must be set before GoBattle, because the battle hides the window and OnEnable reads the flag
  // when the window comes back.
  m_bGameOver = true;
  QVRealPvpDataMgr::SharedInstance()->m_medal = QVPlayer::sharedInstance()->GetRealPvpMedal();
  QVLockScreenWindow::Hide();
  m_presenting = false;
  QVInstanceItem::GoBattle(m_currBattleInfo, true);
}

// ---- replies ----

void QVJdlsWindowRun::DeclareReplies() {
  using Frame = QVReplyTable::Frame;
  m_replies
      .On<protocol::GetPvpleagueInfoSC>(ProtocolId::E_MEGA_JDLS_2701,
                                        [this](const protocol::GetPvpleagueInfoSC& reply) { OnJdlsMageResp(reply); })
      // The claim ends the run: the fresh info moves the panel on.
      .OnDone(ProtocolId::E_MEGA_JDLS_2703,
              [] { HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_MEGA_JDLS_2701), protocol::GetPvpleagueInfoCS{}); })
      .OnDone(ProtocolId::E_MEGA_JDLS_2704, [this] { ToStage(JdlsState::JDLS_WINTIMES); })
      .OnDone(ProtocolId::E_MEGA_JDLS_2705, [this] { ToStage(JdlsState::JDLS_RECORD); })
      .OnFrame(
          ProtocolId::E_REAL_PVP_MATCH_RESULT_1902, [this](const Frame& rsp) { OnMatchResult(rsp); },
          &QVReplyTable::ShowRefusal)
      .OnFrame(
          ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903,
          [this](const Frame& rsp) {
            // A body that does not decode reads as "not cancelled yet".
            protocol::PVPCancelRequestMatchSC reply;
            QVReplyTable::Decode(rsp, reply, "QVJdlsWindowRun");
            // Only state 1 leaves the matching stage. Otherwise the stage is untouched, so the
            // search clock goes on and the cancel button stays usable.
            if (reply.state == 1) {
              ToStage(JdlsState::JDLS_WINTIMES);
              QVWaitingWindow::HideWaitingWindow();
            } else {
              QVWaitingWindow::ShowWaitingWindow(10);
            }
          },
          &QVReplyTable::ShowRefusal);
}

void QVJdlsWindowRun::OnJdlsMageResp(const protocol::GetPvpleagueInfoSC& reply) {
  m_pvpleagueData = reply;
  // The server's numbers are not those of JdlsState: 2 means the reward stage, whose enum value is
  // 4, so the value is mapped and not cast. Missing info (-1) or an unknown state such as 7
  // matches nothing and keeps the stage, but the panel is still redrawn.
  const int32_t state = reply.info ? reply.info->state : -1;
  if (state == 0) m_jdlsState = JdlsState::JDLS_BUY;
  if (state == 1) m_jdlsState = JdlsState::JDLS_WINTIMES;
  if (state == 2) m_jdlsState = JdlsState::JDLS_REWARD;
  SetWebUIData();
}

void QVJdlsWindowRun::OnMatchResult(const QVReplyTable::Frame& rsp) {
  QVWaitingWindow::HideWaitingWindow();
  protocol::PVPMatchResultSC match;
  if (!QVReplyTable::Decode(rsp, match, "QVJdlsWindowRun")) match.code = -1;  // the search ends
  if (match.code != 0) {
    TipQuery("MATCH_FAILED");
  } else {
    qvrtpvp::EnsureChannel();
    TcpLcMgr::LuanchTcpLC(match.host.value_or(std::string()), match.port, match.token.value_or(std::string()));
  }
  // Both outcomes end the search clock. After a good result the wins panel shows until the teams
  // message switches to the opponent.
  ToStage(JdlsState::JDLS_WINTIMES);
}

void QVJdlsWindowRun::TcpLcNetworkProc(const MsgNode& node) {
  if (node.msgType == Id(ProtocolId::E_REAL_PVP_LOGIN_SERVER_10001)) {
    if (!qvrtpvp::AnswerChannelLogin(node.retCode)) ToStage(JdlsState::JDLS_WINTIMES);
  } else if (node.msgType == Id(ProtocolId::E_REAL_PVP_TEAMS_INFO_10011)) {
    // The waiting coroutine will launch with m_currBattleInfo, so a second teams message must not
    // replace it during the presentation.
    if (m_presenting) return;
    protocol::PVPGetBattleSC teams;
    // A refused message is not read as teams; its body is read as an error instead, and its text
    // goes into the popup. An unreadable body with code 0 is logged without a popup.
    if (node.retCode != 0 || !protocol::Decode(node.msg, teams)) {
      // Refused or unreadable teams are no battle: back to the wins panel.
      protocol::ErrSC err;
      protocol::Decode(node.msg, err);
      engine::Debug::LogError(fmt::format("QVJdlsWindowRun: teams not usable (code {}); the match is closed", node.retCode));
      if (node.retCode != 0) QVPopupWindow::ShowPopupWindow(err.msg.value_or(std::string()));
      TcpLcMgr::CloseNetwork();
      ToStage(JdlsState::JDLS_WINTIMES);
      return;
    }
    m_currBattleInfo = std::move(teams);
    ToStage(JdlsState::JDLS_VS);
  } else if (node.msgType == Id(ProtocolId::E_REAL_PVP_BATTLE_END_10021)) {
    m_bGameOver = true;
  } else if (node.msgType == Id(ProtocolId::E_TCL_LC_ERROR_444444)) {
    // The callback runs when the tip is answered, and the window may be gone by then. The handle
    // gives null in that case, where a captured this would dangle.
    engine::Handle<QVJdlsWindowRun> self(this);
    TipQuery("SERVER_DISCONNECTED", [self] {
      if (QVJdlsWindowRun* wnd = self.Get()) wnd->ServerDisconnectedProc();
    });
  }
}

void QVJdlsWindowRun::ServerDisconnectedProc() {
  ToStage(JdlsState::JDLS_WINTIMES);
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
}

// ---- buttons ----

void QVJdlsWindowRun::OnClickBuyButton() {
  // A balance equal to the price passes. This check spares a request that would fail; the server
  // can still refuse the join.
  if (QVPlayer::sharedInstance()->GetCrystal() < m_buyNum) {
    QVUISystem::Instance()->OpenRechargeDiamond(m_buyNum);
    return;
  }
  HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_MEGA_JDLS_2704), protocol::JoinInPvpleagueCS{});
}

void QVJdlsWindowRun::OnClickMatchButton() {
  if (!m_teamNum) {
    QVPopupWindow::ShowPopupWindow(L::Get("ACTIVITY_TITLE_672"));
    return;
  }
  // The stage does not change on the press. The clock starts once the 2705 reply arrives, so a
  // refused search leaves the wins panel up.
  HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_MEGA_JDLS_2705), protocol::PvpleagueRequestMatchCS{});
}

void QVJdlsWindowRun::OnClickGetRewardButton() {
  HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_MEGA_JDLS_2703), protocol::ReceivePvpleagueRewardCS{});
}

void QVJdlsWindowRun::OnClickNoRecordButton() {
  HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903), 0);
}

void QVJdlsWindowRun::OnClickChangeTeamBtn() {
  // The team stays fixed while an opponent is sought or shown.
  if (m_jdlsState == JdlsState::JDLS_RECORD || m_jdlsState == JdlsState::JDLS_VS) return;
  QVEnterGameUIMgr::OpenGoGameUI(GOGAME_DEFEND, GOGAMEOPEN_YES, FORMATION_PVP_FIGHELEAGUE, std::nullopt);
}

void QVJdlsWindowRun::OnClickRuleButton() { SetActive(m_obj[15], true); }
void QVJdlsWindowRun::OnClickCloseRuleBtn() { SetActive(m_obj[15], false); }
void QVJdlsWindowRun::OnClickRewardButton() { SetActive(m_obj[21], true); }
void QVJdlsWindowRun::OnClickClsoeRewardBtn() { SetActive(m_obj[21], false); }
void QVJdlsWindowRun::OnClickCloseButton() { QVUISystem::Instance()->DelUI(kUIName); }
