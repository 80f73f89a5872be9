/*
 * Runs the arena window: server replies are stored in the manager's maps and then drawn, and
 * clicks read those maps to open popups, pick a team and start a battle. Requests leave through
 * SetResp or GoOverTime, and the handlers set up in DeclareReplies store the answers. The two
 * countdowns live in the manager's info array, where QVArenaRun lowers them once a second and the
 * challenge checks read them. Init must run before the window is used. Close ends the replies and
 * drops the window handles.
 */
#include "client/pvp/arena/qv_arena_mgr.h"

#include "client/core/qv_player_screens.h"
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/pvp/arena/qv_arena_chart.h"
#include "client/ui/qv_widget_paths.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "client/battle/qv_battle_manager.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_item_screens.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_utils.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/formationinfo.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system_run.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"
#include "client/ui/qv_ui_mgr_record.h"

// Field slots of the config layer's rival and record holders:
//   ArenaPeopleXmlData: XmlData_1 playerId, _2 name, _3 level, _4 iconUrl,
//     _5 iconFrame, _6 fightingCapacity, _7 ranking, _8 arenaScore,
//     _9 winAddScore, _10 target id, _11 light, _12 vipLevel.
//   ArenaRecord ints: score, addScore, attacker id, level, icon frame,
//     defender id, level, icon frame, VIP level; texts: attacker name and
//     icon, defender name and icon; flag: the attacker won.
//   ArenaXml: XnlDate_1 level id, _2 name, _3 grade, _4 min score,
//     _5 max score, _6 rank needed, _7 daily drop, _8 monthly drop, _9 next.

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;

constexpr const char* kRoleAsset = "Windows/QVArenaRole";
constexpr const char* kRoleDetailAsset = "Windows/QVArenaRoleDetailed2";
constexpr const char* kListItemAsset = "Windows/ElfCenterIcon";
constexpr const char* kItemIconAsset = "Windows/QVItemIcon";
// Rivals past this count stay in the stored list but get no row on screen.
constexpr int kShownRivals = 3;
// Ties several layouts together: the fields of the team text, the Pos1 to Pos6 objects and the
// button indices 18 to 23. Changing it means changing the window and the click wiring too.
constexpr int kTeamSize = 6;
// Applied twice when the creature list is built: once to count creatures for the layout choice and
// once to skip the ones that are too low.
constexpr int kMinTeamLevel = 10;

using namespace qvui;

int Id(ProtocolId id) { return static_cast<int>(id); }
QVUISystem* UI() { return QVUISystem::Instance(); }
void SetLabel(const engine::Handle<uikit::UILabel>& label, std::string text) {
  if (label) label->set_text(std::move(text));
}
// Turning the box off on an object that has none adds nothing, while turning it on creates one
// when needed. The object itself must not be null, since it is used without a check.
void SetTouchBox(engine::GameObject* go, float w, float h, bool on) {
  auto* box = go->GetComponent<uikit::BoxCollider>();
  if (!box && on) box = go->AddComponent<uikit::BoxCollider>();
  if (!box) return;
  box->size = {w, h, 0};
  box->set_enabled(on);
}

// A creature preview slot inside `holder`, without its own click or status
// mark and with the lowest quality look raised.
void PutPreviewSlot(const protocol::Card& card, engine::GameObject* holder) {
  // The slot gets its own shared copy of the card, so it does not depend on the caller's storage.
  // That matters for rival cards, which live in a map that is cleared on each refresh.
  engine::GameObject* slot = QVUICharacterReviewSlot::CreateByCardInfo(std::make_shared<protocol::Card>(card), true, holder);
  if (!slot) return;
  slot->transform().localPosition = {0, 0, 0};
  slot->transform().localScale = {0.9f, 0.9f, 0.9f};
  // With the slot's own box off, it does not take the tap meant for the holder, which carries the
  // click handler.
  SetTouchBox(slot, 0, 0, false);
  if (auto* cs = slot->GetComponent<QVUICharacterBaseSlot>()) cs->SetStatusSprite("");
  QVUICharacterReviewSlot::RaiseQualityLook(slot);
}

// Linear search by serial through the player's own creatures, skipping null entries. The pointer
// belongs to the character manager's list, so callers use it at once or copy the card; null means
// the creature is not owned.
const protocol::Card* OwnCard(int64_t serial) {
  for (const auto& c : QVCharacterDataMgr::SharedInstance()->GetPbCharacterList())
    if (c && c->id == serial) return c.get();
  return nullptr;
}

int64_t SerialOf(const std::string& text) { return QVUtils::ParseLong(text); }

}  // namespace

namespace arena {

// Minutes and seconds, so 125 gives 02:05. Negative input counts as zero and gives 00:00.
std::string CoolDownText(int seconds) {
  const int s = std::max(0, seconds);
  return fmt::format("{:02}:{:02}", s / 60 % 60, s % 60);
}

// Hours are not wrapped, so a span above a day stays readable: 3725 gives 01:02:05 and 90000 gives
// 25:00:00.
std::string RefreshText(int seconds) {
  const int s = std::max(0, seconds);
  return fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

// Gives the width that keeps an icon's proportions once its height is set to 85. The ratio is
// first cut to whole hundredths: 120 by 80 gives 150, then 127.5, returned as 127. A height of
// zero or less returns 0 and avoids the division.
int IconWidth(int w, int h) {
  if (h <= 0) return 0;
  const float ratio = std::trunc(static_cast<float>(w) / static_cast<float>(h) * 100.0f);
  return static_cast<int>(std::trunc(ratio * 0.85f));
}

// Turns the comma-separated team text into exactly six fields, with "0" marking a free position.
// Short text is padded, empty fields become "0" and anything after the sixth field is dropped:
// "12,,34" becomes 12, 0, 34, 0, 0, 0. Callers can therefore index positions 0 to 5 without
// checking the size.
std::vector<std::string> TeamFields(const std::string& team) {
  std::vector<std::string> fields;
  size_t from = 0;
  while (fields.size() < kTeamSize) {
    const size_t comma = team.find(',', from);
    fields.push_back(team.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    // Without this stop, a text with no further comma would have the same tail pushed again until
    // six fields were filled.
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  while (fields.size() < kTeamSize) fields.push_back("0");
  for (auto& f : fields)
    if (f.empty()) f = "0";
  return fields;
}

// The reverse of TeamFields: it puts a comma before each field but the first, so six fields give a
// text that splits back into the same six.
std::string JoinTeam(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i];
  return out;
}

}  // namespace arena

// ---- layout ----

QVArena::QVArena(engine::GameObject* root) : m_root(root) {
  auto obj = [root](std::string_view path) { return engine::Handle<engine::GameObject>(At(root, path)); };
  auto label = [root](std::string_view path) { return engine::Handle<uikit::UILabel>(LabelAt(root, path)); };
  auto sprite = [root](std::string_view path) {
    engine::GameObject* go = At(root, path);
    return engine::Handle<uikit::UISprite>(go ? go->GetComponent<uikit::UISprite>() : nullptr);
  };
  static constexpr std::pair<int, const char*> kObjs[] = {
      {0, "CloseButton"},
      {1, "ActivityList/UpdateRole"},
      {2, "ActivityShow/Records/RankTime/GetAwards"},
      {3, "ActivityShow/Records/RankTime/GetRuleBtn"},
      {4, "ActivityShow/Records/RankTime/Charts"},
      {5, "ActivityShow/Records/RankTime/PvpRecord"},
      {6, "ActivityShow/Records/RankTime/Shop"},
      {7, "QVArenaGoGame"},
      {8, "QVArenaGoGame/Bg2"},
      {9, "QVArenaGoGame/Bg2/CloseButton"},
      {10, "QVArenaGoGame/Bg2/Challenge"},
      {11, "ActivityShow/Records/RankTime/PvpTeam"},
      {15, "QVArenaGoGame/Bg2/Tip"},
      {16, "ActivityList/OverTimeBtn"},
      {24, "RuleBtn"},
  };
  for (auto [n, path] : kObjs) m_ArenaObj[n] = obj(path);
  // Positions 1 to 6 land on indices 18 to 23, the same 17 + position rule that ShowCarriedItem
  // uses to find a button.
  for (int p = 1; p <= kTeamSize; ++p) m_ArenaObj[17 + p] = obj(fmt::format("QVArenaGoGame/Bg2/PetIcon/Pos{}/GetBtn", p));
  m_CloseButton = m_ArenaObj[0];
  m_ArenaTrans[0] = obj("ActivityList/RolePos");
  m_ArenaTrans[1] = obj("QVArenaGoGame/Bg2/PetIcon");
  static constexpr std::pair<int, const char*> kLabels[] = {
      {0, "ActivityList/Time/Label"},
      {1, "ActivityShow/ChallengeTime"},
      {3, "ActivityShow/Records/Rank/NowRank"},
      {4, "ActivityShow/Records/Rank/NowRank/Num"},
      {5, "ActivityShow/Records/Rank/MyWinning"},
      {6, "ActivityShow/Records/Rank/MyWinning/Num"},
      {7, "ActivityShow/Records/RankTime/GetAwards/Name"},
      {8, "ActivityShow/Records/RankTime/PvpRecord/Name"},
      {10, "ActivityShow/Records/Dan/Num"},
      {11, "ActivityShow/Records/RankTime/Name"},
      {12, "ActivityShow/Records/RankTime/GetRuleBtn/Name"},
      {13, "ActivityShow/Records/RankTime/Shop/Name"},
      {14, "ActivityShow/Records/RankTime/Charts/Name"},
      {16, "ActivityList/Time"},
      {17, "ActivityShow/ChallengeTime/ChallengeTime"},
      {18, "ActivityShow/Records/RankTime/Name/Label"},
      {19, "ActivityList/Time/Label01"},
  };
  for (auto [n, path] : kLabels) m_ArenaLabel[n] = label(path);
  m_ArenaSprite[0] = sprite("ActivityShow/Records/Dan/Icon");
  m_ArenaSprite[1] = sprite("ActivityShow/Records/Dan/Name");
}

// Empties the handles rather than setting them. The root pointer is kept, but code that goes
// through the handles finds nothing from here on.
void QVArena::SetUIData() {
  m_CloseButton.Reset();
  for (auto& h : m_ArenaObj) h.Reset();
  for (auto& h : m_ArenaTrans) h.Reset();
  for (auto& h : m_ArenaLabel) h.Reset();
  for (auto& h : m_ArenaSprite) h.Reset();
}

// ---- count-down ----

void QVArenaRun::InitUIData() {
  auto label = [this](std::string_view path) { return engine::Handle<uikit::UILabel>(LabelAt(gameObject(), path)); };
  // Slot 0 shows the cool-down and slot 1 the ranking refresh. They are the same objects as the
  // manager's labels 19 and 18, so both sides write to the same text.
  m_Labels[0] = label("ActivityList/Time/Label01");
  m_Labels[1] = label("ActivityShow/Records/RankTime/Name/Label");
}

void QVArenaRun::OpenRun() { StartCoroutine(kRoutine, Runing()); }
void QVArenaRun::CloseRun() { StopCoroutine(kRoutine); }

// Stopping before starting keeps a single countdown routine alive. Two running together would take
// two seconds off the counters for each real second.
void QVArenaRun::OnEnable() {
  InitUIData();
  CloseRun();
  OpenRun();
}

void QVArenaRun::OnDisable() { CloseRun(); }

engine::Routine QVArenaRun::Runing() {
  for (;;) {
    // The manager is looked up again on each pass, since it can be gone after the wait. The
    // references below end with this block and are not held across the suspension.
    if (QVArenaMgr* mgr = QVArenaMgr::Instance()) {
      auto& info = mgr->m_ArenaXmlData.XmlData;
      // These refer to the manager's stored values, not copies. When the cool-down reaches 0 here,
      // OnClickChallenge opens the team panel without a new server reply.
      int& coolDown = info[ArenaInfo::RemainingChallengeTime];
      int& refresh = info[ArenaInfo::RemainingRefreshRankingsTime];
      // The decrement comes before the text and before the first wait, so a stored value of 10
      // first appears as 00:09. Zero stays zero.
      if (coolDown > 0) --coolDown;
      if (refresh > 0) --refresh;
      SetLabel(m_Labels[1], arena::RefreshText(refresh));
      SetLabel(m_Labels[0], arena::CoolDownText(coolDown));
    }
    co_await engine::WaitForSeconds(1);
  }
}

// ---- manager ----

QVArenaMgr::QVArenaMgr() : QVBaseUIMgr(kUIName) {}

QVArenaMgr::~QVArenaMgr() = default;

// Null when the UI system does not exist yet or when the manager registered under this name is of
// another type, so callers such as the countdown test the result.
QVArenaMgr* QVArenaMgr::Instance() {
  QVUISystem* ui = UI();
  return ui ? dynamic_cast<QVArenaMgr*>(ui->GetUIMgr(kUIName)) : nullptr;
}

void QVArenaMgr::Install(QVInstallRecord& record) {
  QVMakeUIMgr<QVArenaMgr>(record);
  QVArenaChartMgr::Install(record);
  QVMakeUIMgr<QVArenaRewardMgr>(record);
}

// The table is keyed from zero while arena levels start at one, so callers pass the level minus
// one. Level 1 is key 0. The pointer refers into the manager's own table.
const ArenaXml* QVArenaMgr::LevelRow(int key) const {
  auto it = m_ArenaXml.find(key);
  return it == m_ArenaXml.end() ? nullptr : &it->second;
}

// Gives null for a closed window, an index out of range or an empty handle, so callers need just
// one check before using the object.
engine::GameObject* QVArenaMgr::Obj(int n) const {
  return m_QVArena && n >= 0 && n < static_cast<int>(m_QVArena->m_ArenaObj.size()) ? m_QVArena->m_ArenaObj[n].Get()
                                                                                      : nullptr;
}

void QVArenaMgr::Init() {
  // Handlers are declared and listening before the requests at the end of Init go out. The guard
  // stops a second Init from declaring them again while they are active.
  if (!m_replies.Listening()) {
    DeclareReplies();
    m_replies.Listen();
  }
  engine::GameObject* parent = UI()->parentTran.Get();
  engine::GameObject* root = parent ? parent->FindChild(kUIName) : nullptr;
  if (!root) engine::Debug::LogError("QVArenaMgr: the window object is missing");
  m_QVArena = std::make_unique<QVArena>(root);
  if (root) {
    // The countdown component is reused if the window already has one. A second one would lower
    // the shared counters twice.
    QVArenaRun* run = root->GetComponent<QVArenaRun>();
    m_QVArenaRun = run ? run : root->AddComponent<QVArenaRun>();
  }
  ClearDictionaryDate();
  // The level table is read on the first Init only. The flag stays false afterwards, and neither
  // Close nor ClearDictionaryDate drops the rows.
  if (m_GetArenaXmlData) {
    ReadLevelTable();
    m_GetArenaXmlData = false;
  }
  WireWindow();
  // Asks for the player's arena info, the rivals and the battle records of type 1. The window
  // fills in as each answer arrives.
  SetResp(1, 0, 0);
  SetResp(2, 0, 0);
  SetResp(4, 1, 0);
}

// Every way the window goes (its close button, the UI system's return to the
// start) ends its replies and the shared arena state.
void QVArenaMgr::Close() {
  // Replies stop first, so a late answer does not refill the data cleared on the next lines.
  m_replies.Stop();
  ClearDictionaryDate();
  m_QVArena.reset();
  QVUISystemRun::Instance()->SetArenaRun(false, nullptr, nullptr, 0, 0);
}

void QVArenaMgr::ReadLevelTable() {
  m_ArenaXml = QVTextTable::ReadMap<ArenaXml>();
  if (m_ArenaXml.empty()) engine::Debug::LogError("QVArenaMgr: the arena level table has no rows; no level badges");
}

// Destroys the rival and award objects and forgets the rivals, the records and any pending honour
// request. The level table and the last arena info survive, so the numbers in m_ArenaXmlData stay
// until a new reply replaces them.
void QVArenaMgr::ClearDictionaryDate() {
  DestroyAll(m_DicCardIcon);
  DestroyAll(m_DicAwardIcon);
  m_DicPeopleXmlData.clear();
  m_ArenaRecord.clear();
  m_bGetHonorData = false;
}

void QVArenaMgr::WireWindow() {
  QVArena* w = m_QVArena.get();
  if (!w || !w->m_root) return;
  OnClick(w->m_CloseButton.Get(), [this](engine::GameObject*) { OnClickCloseButton(); });
  OnClickSound(Obj(1), [this](engine::GameObject*) { OnClickUpdataRival(); });
  OnClick(Obj(2), [this](engine::GameObject*) { OnClickGetAwards(); });
  OnClick(Obj(3), [this](engine::GameObject*) { OnClickGetRule(); });
  OnClick(Obj(4), [this](engine::GameObject*) { OnClickGetChart(); });
  OnClick(Obj(5), [this](engine::GameObject*) { OnClickPvpRecord(); });
  OnClick(Obj(6), [this](engine::GameObject*) { OnClickHonerShop(); });
  OnClickSound(Obj(9), [this](engine::GameObject*) { OnClickCloseGoGame(); });
  OnClickSound(Obj(10), [this](engine::GameObject*) { OnClickGoGame(); });
  OnClickSound(Obj(11), [this](engine::GameObject*) { OnClickPvpChanges(); });
  OnClickSound(Obj(16), [this](engine::GameObject*) { OnClickOverTimeBtn(); });
  // The six item buttons share one handler, which needs the clicked object to read its position
  // from the "data" label.
  for (int n = 18; n <= 23; ++n) OnClickSound(Obj(n), [this](engine::GameObject* g) { OnClickGetFruitBtn(g); });
  OnClickSound(Obj(24), [this](engine::GameObject*) { OnClickRuleBtn(); });
  // Texts that do not depend on server data, set once per window. The number labels are written
  // when the info reply arrives.
  static constexpr std::pair<int, const char*> kFixed[] = {
      {3, "ARENA_TITLE_16"}, {5, "ARENA_TITLE_17"}, {7, "ARENA_TITLE_4"}, {8, "ARENA_TITLE_3"}, {12, "ARENA_TITLE_6"},
      {13, "ARENA_TITLE_7"}, {14, "ARENA_TITLE_8"}, {0, "ARENA_TITLE_42"}, {11, "ARENA_TITLE_5"}};
  for (auto [n, key] : kFixed) SetLabel(w->m_ArenaLabel[n], T(key));
  // Kept beside the arena level data, so the badge atlas can be taken from m_ArenaData without
  // going through this window's sprite.
  if (uikit::UISprite* badge = w->m_ArenaSprite[0].Get()) m_ArenaData.m_ArenaDanAtlas = badge->atlas();
}

// Picks the request by a small local number: 1 for the arena info, 2 for the rivals, 4 for the
// battle records. Only 4 uses date_1, as the record type. Any other number sends nothing.
void QVArenaMgr::SetResp(int id, int date_1, int /*date_2*/) {
  switch (id) {
    case 1: return HttpMgr::HttpCmdRequest(Id(ProtocolId::E_RECHARGE_ARENAS_MSG_1601), int32_t{0}, true);
    case 2: return HttpMgr::HttpCmdRequest(Id(ProtocolId::E_RECHARGE_ARENAS_MSG_1602), int32_t{0}, true);
    case 4: {
      protocol::GetBattleRecordsCS req;
      req.type = date_1;
      return HttpMgr::HttpCmdRequest(Id(ProtocolId::E_RECHARGE_ARENAS_MSG_1605), req, true);
    }
    default: return;
  }
}

// Takes the raw reply, so the honour flag can be tested before anything is decoded or stored. The
// stored info is updated before the labels, because InitDateHttp1 reads it back from the array. If
// decoding fails, the earlier info stays on screen.
void QVArenaMgr::OnArenaIngResp(const Rsp& rsp) {
  // The honour page's own ask for the info: its answer is not the arena's.
  if (m_bGetHonorData) {
    // Cleared after one reply, so the flag skips a single answer and the next one is used as
    // normal.
    m_bGetHonorData = false;
    return;
  }
  protocol::ArenaInfoSC info;
  if (!QVReplyTable::Decode(rsp, info, "QVArenaMgr")) return;
  StoreInfo(info);
  InitDateHttp1();
  if (m_QVArenaRun) m_QVArenaRun->InitUIData();
}

void QVArenaMgr::DeclareReplies() {
  m_replies
      .OnFrame(
          ProtocolId::E_RECHARGE_ARENAS_MSG_1601, [this](const Rsp& rsp) { OnArenaIngResp(rsp); },
          &QVReplyTable::ShowRefusal)
      .On<protocol::ChallengeTargetsSC>(ProtocolId::E_RECHARGE_ARENAS_MSG_1602,
                                        [this](const protocol::ChallengeTargetsSC& targets) {
                                          // Data first, rows second: SetRefreshRival builds its
                                          // rows from the map that StoreRivals has just filled.
                                          StoreRivals(targets);
                                          SetRefreshRival();
                                        })
      .OnDone(ProtocolId::E_RECHARGE_ARENAS_MSG_1604,
              [this] {
                // The old rivals go before the new list is requested, so no outdated row can be
                // clicked while the answer is on its way. Info and records are asked for again as
                // well.
                ClearUpDataRiva();
                SetResp(1, 0, 0);
                SetResp(4, 1, 0);
                SetResp(2, 0, 0);
              })
      .On<protocol::BattleRecordsSC>(ProtocolId::E_RECHARGE_ARENAS_MSG_1605,
                                     [this](const protocol::BattleRecordsSC& records) { StoreRecords(records); })
      .OnDone(ProtocolId::E_RECHARGE_ARENAS_MSG_1611,
              [this] {
                auto& info = m_ArenaXmlData.XmlData;
                // The handler is given no new values, so the local copy is adjusted by hand. The
                // raised count makes the next OfferReset look up the following price row, and the
                // zero lets a challenge through at once.
                ++info[ArenaInfo::ResetTimes];
                info[ArenaInfo::RemainingChallengeTime] = 0;
                if (m_QVArenaRun) m_QVArenaRun->InitUIData();
                // Shows the reset immediately instead of leaving the old time up until the
                // countdown's next pass.
                if (m_QVArena) SetLabel(m_QVArena->m_ArenaLabel[19], "00:00");
              })
      .OnDone(ProtocolId::E_EQUIP_1411, [this] {
        QVUIDataMgr* data = QVUIDataMgr::Instance();
        engine::GameObject* parent = UI()->parentTran.Get();
        // Does nothing when no item was chosen or while the QVEnterGameUI window is present. In
        // the second case the chosen item id is left in place, not used up here.
        if (data->getItemId() == 0 || (parent && parent->FindChild("QVEnterGameUI"))) return;
        // m_GetItemIds is the team position, 1 to 6, noted by OnClickGetFruitBtn. At 0 no position
        // is waiting, so no icon is drawn.
        if (m_GetItemIds >= 1 && m_GetItemIds <= kTeamSize)
          ShowCarriedItem(m_GetItemIds, static_cast<int32_t>(data->getItemId()));
        // Both values are cleared together, so a later reply of this kind cannot draw the same
        // item a second time.
        data->getItemId() = 0;
        m_GetItemIds = 0;
      });
}

// Copies the reply into the indexed info array and works out the badge names of the current level
// and its neighbours. For level 5 the current badge comes from key 4, the one before from key 3
// and the next from key 5.
void QVArenaMgr::StoreInfo(const protocol::ArenaInfoSC& info) {
  auto& d = m_ArenaXmlData.XmlData;
  d[ArenaInfo::Ranking] = info.ranking;
  d[ArenaInfo::RemainingChallengeTimes] = info.remainingChallengeTimes;
  d[ArenaInfo::ArenaLevel] = info.arenaLevel;
  d[ArenaInfo::WinRate] = info.winRate;
  d[ArenaInfo::RemainingRefreshRankingsTime] = info.remainingRefreshRankingsTime;
  d[ArenaInfo::ArenaScore] = info.arenaScore;
  d[ArenaInfo::RemainingChallengeTime] = info.remainingChallengeTime;
  d[ArenaInfo::TotalChallengeTimes] = info.totalChallengeTimes;
  d[ArenaInfo::ResetTimes] = info.resetTimes;
  const int level = info.arenaLevel;
  m_ArenaData.m_ArenaIntegral = info.arenaScore;
  m_ArenaData.m_Dan = level;
  // A level the table lacks gives no badge name rather than a failure.
  auto nameOf = [this](int key) {
    const ArenaXml* row = LevelRow(key);
    return row ? std::to_string(row->XnlDate_1) : std::string();
  };
  if (!LevelRow(level - 1))
    engine::Debug::LogWarning(fmt::format("QVArenaMgr: arena level {} has no row in the level table", level));
  m_ArenaData.m_NowDanName = nameOf(level - 1);
  // The lowest level has nothing before it, so the front name is emptied and the next name comes
  // from key 1.
  if (level == 1) {
    m_ArenaData.m_FrontDanName.clear();
    m_ArenaData.m_NextDanName = nameOf(1);
  } else {
    m_ArenaData.m_FrontDanName = nameOf(level - 2);
    // Level 8 is treated as the top: its own badge is key 7, the one before is key 6 and the next
    // name is empty.
    m_ArenaData.m_NextDanName = level == 8 ? std::string() : nameOf(level);
  }
}

// Writes the stored info into the window and does nothing once the window is closed. Labels 1 and
// 17 form the tries line, for example 3/5 for three tries left out of five.
void QVArenaMgr::InitDateHttp1() {
  QVArena* w = m_QVArena.get();
  if (!w) return;
  const auto& d = m_ArenaXmlData.XmlData;
  SetLabel(w->m_ArenaLabel[1], T("ARENA_TITLE_13"));
  SetLabel(w->m_ArenaLabel[17], fmt::format("{}/{}", d[ArenaInfo::RemainingChallengeTimes], d[ArenaInfo::TotalChallengeTimes]));
  SetLabel(w->m_ArenaLabel[4], std::to_string(d[ArenaInfo::Ranking]));
  SetLabel(w->m_ArenaLabel[6], fmt::format("{}%", d[ArenaInfo::WinRate]));
  SetLabel(w->m_ArenaLabel[10], std::to_string(d[ArenaInfo::ArenaScore]));
  const ArenaXml* row = LevelRow(d[ArenaInfo::ArenaLevel] - 1);
  const std::string badge = row ? std::to_string(row->XnlDate_1) : std::string();
  if (uikit::UISprite* s = w->m_ArenaSprite[0].Get()) {
    s->set_spriteName(badge);
    s->MakePixelPerfect();
  }
  if (uikit::UISprite* s = w->m_ArenaSprite[1].Get()) {
    // The level's name picture uses the badge name plus "N", so badge "3" pairs with "3N". A
    // missing badge stays empty instead of turning into a bare "N".
    s->set_spriteName(badge.empty() ? badge : badge + "N");
    s->MakePixelPerfect();
  }
}

// Replaces the whole rival list, numbering entries from 0 in the order they arrive. That number is
// the rival's key everywhere else: in the rows' hidden "Make" labels, in the popup and at the
// start of a battle.
void QVArenaMgr::StoreRivals(const protocol::ChallengeTargetsSC& targets) {
  m_DicPeopleXmlData.clear();
  int key = 0;
  for (const protocol::ChallengeTarget& t : targets.targets) {
    ArenaPeopleXmlData p;
    p.XmlData_1 = t.playerId;
    p.XmlData_2 = t.name.value_or(std::string());
    p.XmlData_3 = t.level;
    p.XmlData_4 = t.iconUrl.value_or(std::string());
    p.XmlData_5 = t.iconFrame;
    p.XmlData_6 = t.fightingCapacity;
    p.XmlData_7 = t.ranking;
    p.XmlData_8 = t.arenaScore;
    p.XmlData_9 = t.winAddScore;
    p.XmlData_10 = t.id;
    // The formation is optional in the message. Without one, the fresh entry keeps its default
    // formation values.
    if (t.formation) {
      p.m_ArenaFormationXmlData.XmlData_1 = t.formation->type;
      p.m_ArenaFormationXmlData.XmlData_2 = t.formation->info.value_or(std::string());
    }
    p.XmlData_11 = t.light;
    p.XmlData_12 = t.vipLevel;
    int c = 0;
    // Defence cards are numbered from 0, and the popup shows card c at Pos c + 1.
    for (const protocol::Card& card : t.defCards) p.m_ArenaCard[c++] = card;
    m_DicPeopleXmlData[key++] = std::move(p);
  }
}

void QVArenaMgr::StoreRecords(const protocol::BattleRecordsSC& records) {
  m_ArenaRecord.clear();
  int key = 0;
  for (const protocol::BattleRecord& r : records.records) {
    ArenaRecord a;
    // The order inside these braces fixes the slot numbers: score is integer 0, defender VIP level
    // is integer 8, attacker name is text 0 and defender icon is text 3. Moving a value changes
    // what readers of the record get.
    a.m_XmlData_1 = {r.score,          r.addScore,       r.attackerId,         r.attackerLevel, r.attackerIconFrame,
                     r.defenderId,     r.defenderLevel,  r.defenderIconFrame,  r.defenderVipLevel};
    a.m_XmlData_2 = {r.attackerName.value_or(std::string()), r.attackerIconUrl.value_or(std::string()),
                     r.defenderName.value_or(std::string()), r.defenderIconUrl.value_or(std::string())};
    a.m_XmlData_3 = {r.isAttackerWin};
    m_ArenaRecord[key++] = std::move(a);
  }
}

// ---- rivals ----

void QVArenaMgr::ClearEnemeyData() { DestroyAll(m_DicCardIcon); }

// Drops the rows together with the data behind them, for use when a new list is about to be
// requested.
void QVArenaMgr::ClearUpDataRiva() {
  ClearEnemeyData();
  m_DicPeopleXmlData.clear();
}

// Rebuilds the rival rows from the stored list. Old rows are destroyed first, even if the asset or
// the parent then turns out to be missing.
void QVArenaMgr::SetRefreshRival() {
  ClearEnemeyData();
  engine::GameObject* parent = m_QVArena ? m_QVArena->m_ArenaTrans[0].Get() : nullptr;
  engine::GameObject* asset = engine::Resources::Load(kRoleAsset);
  if (!asset || !parent) {
    if (!asset) engine::Debug::LogError(std::string("QVArenaMgr: no ") + kRoleAsset + "; no rival entries");
    return;
  }
  for (const auto& [k, rival] : m_DicPeopleXmlData) {
    if (k >= kShownRivals) continue;
    engine::GameObject* entry = QVUISystem::InstantiateObject(asset, parent);
    if (!entry) continue;
    // Rows are 136 units apart going down: keys 0, 1 and 2 sit at y 50, -86 and -222.
    entry->transform().localPosition = {-13.0f, 50.0f - 136.0f * static_cast<float>(k), 0};
    entry->set_name(std::to_string(k + 1));
    SetText(entry, "Icon/LV", std::to_string(rival.XmlData_3));
    // A player name is free text, so markup codes in it are escaped and do not change how the
    // label is drawn.
    SetText(entry, "Name", uikit::EscapeMarkup(rival.XmlData_2));
    SetText(entry, "Vip/Label", std::to_string(rival.XmlData_12));
    SetText(entry, "Fighting", std::to_string(rival.XmlData_6));
    SetText(entry, "UpIntegration/Name", "+" + std::to_string(rival.XmlData_9));
    // The hidden "Make" labels carry the rival's key. Both the icon and the challenge button have
    // one, because each handler reads the label under the object that was clicked.
    SetText(entry, "Icon/Make", std::to_string(k));
    SetText(entry, "Challenge/Make", std::to_string(k));
    engine::GameObject* icon = entry->Find("Icon");
    if (auto* sprite = icon ? icon->GetComponent<uikit::UISprite>() : nullptr) {
      SetPlayerIcon(sprite, rival.XmlData_4);
      // The old height is needed for the ratio, so the width is worked out before the height
      // becomes 85. A 100 by 100 icon ends up 85 by 85.
      const int h = sprite->height;
      sprite->width = arena::IconWidth(sprite->width, h);
      sprite->height = 85;
    }
    OnClick(icon, [this](engine::GameObject* g) { OnClickRivaIcon(g); });
    OnClickSound(entry->Find("Challenge"), [this](engine::GameObject* g) { OnClickChallenge(g); });
    m_DicCardIcon[k] = entry;
  }
}

// Empties the list at once, so the rows are gone until the new rivals arrive.
void QVArenaMgr::OnClickUpdataRival() {
  ClearUpDataRiva();
  SetResp(2, 0, 0);
}

void QVArenaMgr::OnClickRivaIcon(engine::GameObject* icon) { ShowRivalData(QVUtils::ParseInt(TextAt(icon, "Make"))); }

// Opens the detail popup for the rival with this key. Any earlier popup is destroyed first,
// including one that OnClickPetBtn merely hid, so one popup at most is kept, under key 0.
void QVArenaMgr::ShowRivalData(int Num) {
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_WINDOW_POPUP);
  DestroyAll(m_DicAreaObjs);
  auto it = m_DicPeopleXmlData.find(Num);
  engine::GameObject* asset = engine::Resources::Load(kRoleDetailAsset);
  engine::GameObject* parent = UI()->parentTran.Get();
  if (!asset || !parent) {
    engine::Debug::LogError(std::string("QVArenaMgr: no ") + kRoleDetailAsset + "; no rival popup");
    return;
  }
  if (it == m_DicPeopleXmlData.end()) {
    engine::Debug::LogWarning(fmt::format("QVArenaMgr: rival {} is no longer listed; no popup", Num));
    return;
  }
  const ArenaPeopleXmlData& rival = it->second;
  engine::GameObject* popup = QVUISystem::InstantiateObject(asset, parent);
  if (!popup) return;
  popup->transform().localPosition = {-13, 8, 0};
  SetText(popup, "Bg2/Lv/Label", std::to_string(rival.XmlData_3));
  SetText(popup, "Bg2/Name/Name", uikit::EscapeMarkup(rival.XmlData_2));
  SetText(popup, "Bg2/Vip/Label", std::to_string(rival.XmlData_12));
  SetText(popup, "Bg2/Ranking", T("ARENA_TITLE_14"));
  SetText(popup, "Bg2/Ranking/Num", std::to_string(rival.XmlData_7));
  SetText(popup, "Bg2/Integration", T("ARENA_TITLE_15"));
  SetText(popup, "Bg2/Integration/Num", std::to_string(rival.XmlData_8));
  SetText(popup, "Bg2/Fighting", T("ARENA_TITLE_11"));
  SetText(popup, "Bg2/Fighting/Num", std::to_string(rival.XmlData_6));
  SetText(popup, "Bg2/Fighting/Label", T("ARENA_TITLE_48"));
  if (engine::GameObject* icon = popup->Find("Bg2/Icon")) SetPlayerIcon(icon->GetComponent<uikit::UISprite>(), rival.XmlData_4);
  for (const auto& [c, card] : rival.m_ArenaCard) {
    engine::GameObject* holder = popup->Find(fmt::format("Bg2/PetIcon/Pos{}", c + 1));
    // A card with no matching position in the popup is left out.
    if (!holder) continue;
    // The rival's key is captured by value, while the creature's serial is read from the holder's
    // cell id at click time. Setting that id after the handler is therefore fine.
    OnClick(holder, [this, rivalKey = Num](engine::GameObject* g) { OnClickPetBtn(rivalKey, qvui::CellId(g)); });
    qvui::SetCellId(holder, card.id);
    PutPreviewSlot(card, holder);
  }
  OnClick(popup, [this](engine::GameObject*) { OnClickCloseRivalUI(); });
  if (engine::GameObject* body = popup->Find("Bg2")) QVUISystem::AddTweenSprint("TweenScale", body, 0.2f);
  m_DicAreaObjs[0] = popup;
}

void QVArenaMgr::OnClickCloseRivalUI() {
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_WINDOW_CLOSE);
  DestroyAll(m_DicAreaObjs);
}

// Looks the creature up again by rival key and serial, since the list may have changed while the
// popup was open. An empty position (serial 0) or a vanished rival closes the popup instead.
void QVArenaMgr::OnClickPetBtn(int k, int64_t serial) {
  const protocol::Card* found = nullptr;
  auto it = m_DicPeopleXmlData.find(k);
  if (serial != 0 && it != m_DicPeopleXmlData.end())
    for (const auto& [c, card] : it->second.m_ArenaCard)
      if (card.id == serial) found = &card;
  if (!found) return DestroyAll(m_DicAreaObjs);
  QVPlayerScreens::Get().ShowCreature(*found, it->second.XmlData_2);
  // The popup is hidden, not destroyed, and stays in the map for the next ShowRivalData or
  // OnClickCloseRivalUI to remove.
  for (auto& [key, h] : m_DicAreaObjs)
    if (h) h->SetActive(false);
}

// ---- challenge ----

void QVArenaMgr::OnClickChallenge(engine::GameObject* button) {
  const auto& d = m_ArenaXmlData.XmlData;
  // Two fields with nearly the same name: RemainingChallengeTimes is the number of tries left,
  // RemainingChallengeTime the cool-down in seconds.
  if (d[ArenaInfo::RemainingChallengeTimes] < 1) return QVPopupWindow::ShowPopupWindow(T("ARENA_TITLE_35"));
  if (d[ArenaInfo::RemainingChallengeTime] > 0) return SetOverTime1();
  // Passes the rival's key on to the panel's own challenge button, where OnClickGoGame reads it
  // back.
  SetText(Obj(10), "Make", TextAt(button, "Make"));
  SetGoGameUI();
  if (engine::GameObject* panel = Obj(7)) panel->SetActive(true);
  if (engine::GameObject* body = Obj(8)) QVUISystem::AddTweenSprint("TweenScale", body, 0.2f);
}

// Rebuilds the panel from nothing: old list items, team copies and item icons are destroyed and
// the team text is reset with them, so the text and the visible positions agree. It then lists the
// creatures that can be chosen.
void QVArenaMgr::SetGoGameUI() {
  for (ObjectMap* m : {&m_DicAwardGoGame, &m_DicAwardGoGameView, &m_DicAwardGoGame1, &m_DicGetItem}) DestroyAll(*m);
  PvpGoTeam = kEmptyTeam;
  engine::GameObject* body = Obj(8);
  engine::GameObject* view =
      body ? UI()->AddScrollView(1, body, {-44, -15, 0}, uikit::ClipRegion{0, -18, 760, 258}, {0, 54, 0}, 6, 120, 110,
                                 m_DicAwardGoGameView, 0)
           : nullptr;
  engine::GameObject* asset = engine::Resources::Load(kListItemAsset);
  if (!asset) engine::Debug::LogError(std::string("QVArenaMgr: no ") + kListItemAsset + "; no creature list");
  const auto& all = QVCharacterDataMgr::SharedInstance()->GetPbCharacterList();
  const auto c = std::count_if(all.begin(), all.end(), [](const auto& p) { return p && p->level >= kMinTeamLevel; });
  // With five or fewer creatures of sufficient level, the grid component is switched off and the
  // items are placed by hand below. Left on, the grid could move them again.
  const bool byHand = c <= 5;
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  if (view) {
    if (auto* panel = view->GetComponent<uikit::UIPanel>()) panel->depth = 111;
    if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr; g && byHand) g->set_enabled(false);
  }
  // Borrowed pointers into the character manager's list, used only within this call.
  std::vector<const protocol::Card*> eligible;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  QVUIDataMgr* data = QVUIDataMgr::Instance();
  // Goes through the qualities from 21 down to 1, so the best creatures come first and equal ones
  // keep their list order. Improvement materials, creatures that GetPetIsFetters reports and
  // qualities outside this range are left out.
  for (int q = 21; q >= 1; --q)
    for (const auto& p : all)
      if (p && p->quality == q && !mgr->IsImprMat(p.get()) && !data->GetPetIsFetters(p->id)) eligible.push_back(p.get());
  int s = 0;
  for (size_t i = 0; asset && grid && i < eligible.size(); ++i) {
    const protocol::Card& card = *eligible[i];
    if (card.level < kMinTeamLevel) continue;
    engine::GameObject* item = QVUISystem::InstantiateObject(asset, grid);
    if (!item) continue;
    // Uses the count of items placed so far, not the loop index, so skipped creatures leave no
    // holes: the first sits at x -300 and the fifth at 180.
    if (byHand) item->transform().localPosition = {120.0f * static_cast<float>(s) - 300.0f, 0, 0};
    // The object's name holds the creature's serial. Choosing, removing and un-marking creatures
    // all match by this name.
    item->set_name(std::to_string(card.id));
    SetTouchBox(item, 120, 110, true);
    if (engine::GameObject* bg = item->Find("Bg")) bg->SetActive(true);
    PutPreviewSlot(card, item);
    m_DicAwardGoGame[static_cast<int>(i)] = item;
    OnClick(item, [this](engine::GameObject* g) { OnClickPvpList(g); });
    ++s;
  }
  // The hint appears when nothing could be listed, whether no creature qualified or the list view
  // is missing.
  if (engine::GameObject* tip = Obj(15)) tip->SetActive(s == 0 || !view);
}

// A tap on a list item toggles the creature. If it is marked, its copy is taken out of the team;
// otherwise a copy goes into the first free position. Picking serial 25 with the team
// "11,0,13,0,0,0" gives "11,25,13,0,0,0". With a full team nothing happens.
void QVArenaMgr::OnClickPvpList(engine::GameObject* item) {
  if (!item) return;
  const std::string id = item->name();
  if (engine::GameObject* select = item->Find("Select"); select && select->activeSelf()) {
    // The return inside this loop is needed, because OnClickRemovePvpList erases from the map
    // being walked.
    for (auto& [p, copy] : m_DicAwardGoGame1)
      if (copy && copy->name() == id) return OnClickRemovePvpList(copy.Get());
    return;
  }
  std::vector<std::string> fields = arena::TeamFields(PvpGoTeam);
  const auto free = std::find(fields.begin(), fields.end(), "0");
  engine::GameObject* positions = m_QVArena ? m_QVArena->m_ArenaTrans[1].Get() : nullptr;
  if (free == fields.end() || !positions) return;
  const int p = static_cast<int>(free - fields.begin());
  engine::GameObject* pos = positions->FindChild(fmt::format("Pos{}", p + 1));
  if (!pos) return;
  engine::GameObject* copy = QVUISystem::InstantiateObject(item, pos);
  if (!copy) return;
  copy->transform().localPosition = {0, 0, 0};
  // A cloned object may get a changed name, so the serial is set again for the removal code to
  // match.
  copy->set_name(id);
  // The copy in the team must not show the selection mark. The mark belongs to the list item,
  // where it tells the next tap to remove the creature.
  if (engine::GameObject* sel = copy->Find("Select")) sel->SetActive(false);
  fields[p] = id;
  if (engine::GameObject* select = item->Find("Select")) select->SetActive(true);
  OnClick(copy, [this](engine::GameObject* g) { OnClickRemovePvpList(g); });
  m_DicAwardGoGame1[p] = copy;
  if (const protocol::Card* card = OwnCard(SerialOf(id)))
    if (const auto* carried = QVCharacterDataMgr::SharedInstance()->GetCardTakeExpendItemInfo(*card))
      ShowCarriedItem(p + 1, carried->m_id);
  // The team text is written last, so the early returns above leave it as it was.
  PvpGoTeam = arena::JoinTeam(fields);
}

// Shows an item icon on a team position's button, with positions counted from 1: position 2 uses
// button index 19. The old icon is removed first, so a repeated call replaces it and does not
// stack a second one on top.
void QVArenaMgr::ShowCarriedItem(int position, int32_t itemId) {
  if (auto it = m_DicGetItem.find(position); it != m_DicGetItem.end()) {
    if (it->second) engine::DestroyImmediate(it->second.Get());
    m_DicGetItem.erase(it);
  }
  engine::GameObject* button = Obj(17 + position);
  engine::GameObject* asset = engine::Resources::Load(kItemIconAsset);
  if (!button || !asset) return;
  engine::GameObject* icon = QVUISystem::InstantiateObject(asset, button);
  if (!icon) return;
  icon->transform().localPosition = {0, 0, 0};
  icon->transform().localScale = {0.55f, 0.55f, 0.55f};
  if (auto* slot = icon->GetComponent<QVRegnRun>()) slot->Create(itemId);
  if (engine::GameObject* amount = icon->Find("UIItemIconSet(Clone)/AmountLabel")) amount->SetActive(false);
  // The icon covers the button, so its own touch box is switched off to let taps reach the button.
  SetTouchBox(icon, 0, 0, false);
  m_DicGetItem[position] = icon;
}

// Takes a creature out of the team and leaves its position free, without moving the others:
// removing 25 from "11,25,13,0,0,0" gives "11,0,13,0,0,0", and the next pick fills Pos2.
void QVArenaMgr::OnClickRemovePvpList(engine::GameObject* copy) {
  if (!copy) return;
  // Taken as a copy, because the name is still needed for the matching below and the object itself
  // is destroyed at the end.
  const std::string id = copy->name();
  std::vector<std::string> fields = arena::TeamFields(PvpGoTeam);
  for (size_t p = 0; p < fields.size(); ++p) {
    if (fields[p] != id) continue;
    fields[p] = "0";
    if (auto it = m_DicGetItem.find(static_cast<int>(p) + 1); it != m_DicGetItem.end()) {
      if (it->second) engine::DestroyImmediate(it->second.Get());
      m_DicGetItem.erase(it);
    }
    break;
  }
  for (auto& [i, item] : m_DicAwardGoGame)
    if (item && item->name() == id)
      if (engine::GameObject* select = item->Find("Select")) select->SetActive(false);
  // The entry is found by comparing its object with the clicked copy, so this has to happen before
  // the copy is destroyed. The loop ends right after the erase, which invalidates the iterator.
  for (auto it = m_DicAwardGoGame1.begin(); it != m_DicAwardGoGame1.end(); ++it)
    if (it->second.Get() == copy) {
      m_DicAwardGoGame1.erase(it);
      break;
    }
  engine::DestroyImmediate(copy);
  PvpGoTeam = arena::JoinTeam(fields);
}

// Starts the battle with the chosen team against the rival noted on the challenge button. Team and
// rival are both looked up again here, because creatures or the rival list may have changed while
// the panel was open.
void QVArenaMgr::OnClickGoGame() {
  const std::vector<std::string> fields = arena::TeamFields(PvpGoTeam);
  if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f == "0"; }))
    return QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_153"));
  std::vector<protocol::Card> attack;
  for (const std::string& f : fields)
    if (f != "0")
      if (const protocol::Card* card = OwnCard(SerialOf(f))) attack.push_back(*card);
  const int k = QVUtils::ParseInt(TextAt(Obj(10), "Make"));
  auto it = m_DicPeopleXmlData.find(k);
  if (it == m_DicPeopleXmlData.end()) {
    // The rival list was replaced while the panel was open: ask again.
    engine::Debug::LogWarning(fmt::format("QVArenaMgr: rival {} is no longer listed; no challenge", k));
    if (engine::GameObject* panel = Obj(7)) panel->SetActive(false);
    return;
  }
  if (attack.empty()) {
    engine::Debug::LogWarning("QVArenaMgr: none of the chosen creatures is owned any more; no challenge");
    return QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_153"));
  }
  if (engine::GameObject* panel = Obj(7)) panel->SetActive(false);
  std::vector<protocol::Card> defence;
  for (const auto& [c, card] : it->second.m_ArenaCard) defence.push_back(card);
  // The rival is identified by the target id from the list, not by the player id. Both teams are
  // passed as card copies collected above.
  QVBattleManager::OnNormalPvpBattle(attack, defence, it->second.XmlData_10, it->second.XmlData_2);
}

void QVArenaMgr::OnClickCloseGoGame() {
  if (engine::GameObject* panel = Obj(7)) panel->SetActive(false);
}

void QVArenaMgr::OnClickPvpChanges() {
  QVEnterGameUIMgr::OpenGoGameUI(GOGAME_DEFEND, GOGAMEOPEN_YES, FORMATION_PVP, std::nullopt);
}

// ---- tries and the cool-down reset ----

// With no cool-down running there is nothing to buy: the offer would take
// the price for no change.
void QVArenaMgr::OnClickOverTimeBtn() {
  if (m_ArenaXmlData.XmlData[ArenaInfo::RemainingChallengeTime] <= 0)
    return QVPopupWindow::ShowPopupWindow(T("ARENA_NO_COOL_DOWN"));
  SetOverTime();
}
// Used by the reset button, so the offer carries no extra text. SetOverTime1 puts a notice in
// front of it, for a challenge that the cool-down stopped.
void QVArenaMgr::SetOverTime() { OfferReset(std::string()); }
void QVArenaMgr::SetOverTime1() { OfferReset(T("ARENA_TITLE_36") + "\n\n"); }

// Chooses between a paid reset and a trip to the shop. With 1 reset used of 3 allowed, price row 2
// is quoted with 2 resets left; with 3 of 3 used, the shop is offered. Nothing is sent until the
// player confirms.
void QVArenaMgr::OfferReset(const std::string& prefix) {
  const int used = m_ArenaXmlData.XmlData[ArenaInfo::ResetTimes];
  // The VIP privilege's cool-down reset allowance.
  const auto& vip = QVPlayer::sharedInstance()->GetVipInfo();
  // A player without VIP info is treated as VIP level 0.
  const int allowance = QVVipLocalDataMgr::GetInstance()->GetArenaResetTimes(vip ? vip->vipLv : 0);
  std::string text;
  std::function<void()> confirm;
  if (used < allowance) {
    // Price rows count from 1, so the next reset is the number already used plus one.
    const auto* row = QVVipLocalDataMgr::GetInstance()->PriceRow(used + 1);
    if (!row) {
      // Offering a price of 0 would send a paid request at an unknown price.
      engine::Debug::LogError(fmt::format("QVArenaMgr: no price row for cool-down reset {}; none offered", used + 1));
      return QVPopupWindow::ShowPopupWindow(prefix + T("ARENA_RESET_NO_PRICE"));
    }
    text = uikit::Localization::Format("ACTIVITY_TITLE_159", row->m_arenaResetPrice, allowance - used);
    confirm = [this] { GoOverTime(); };
  } else {
    text = T("ACTIVITY_TITLE_158");
    confirm = [] { UI()->GoToShopDiamond(); };
  }
  QVQueryWindow::ShowQueryWindow(T("QVDRAGONCORRIDOR_TITLE_6"), prefix + text, T("CONFIRM"), T("CANCEL"),
                                 std::move(confirm), nullptr);
}

// Sends the reset request and changes nothing locally. The counters move when the reply to this
// message is handled.
void QVArenaMgr::GoOverTime() {
  HttpMgr::HttpCmdRequest(Id(ProtocolId::E_RECHARGE_ARENAS_MSG_1611), int32_t{0}, true);
}

// Opens the item choice for the creature at the tapped position. An empty position, a bad number
// or a creature no longer owned gives a notice instead.
void QVArenaMgr::OnClickGetFruitBtn(engine::GameObject* button) {
  const int n = QVUtils::ParseInt(TextAt(button, "data"));
  const std::vector<std::string> fields = arena::TeamFields(PvpGoTeam);
  const protocol::Card* card =
      n >= 1 && n <= kTeamSize && fields[n - 1] != "0" ? OwnCard(SerialOf(fields[n - 1])) : nullptr;
  if (!card) return QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_171"));
  // Remembers the position for the reply that confirms the item, which carries no position to its
  // handler.
  m_GetItemIds = n;
  QVItemScreens::Get().ChooseCarriedItem(QVItemScreens::kFruit, [] {}, [] {}, std::make_shared<protocol::Card>(*card), 1);
}

// ---- closing ----

void QVArenaMgr::OnClickCloseButton() {
  // The handles are emptied before the window is removed, and the window object itself is released
  // later, in Close.
  if (m_QVArena) m_QVArena->SetUIData();
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_BUILDING_MENU_CLOSE);
  CloseArenaUI();
}

// Removes the arena window and, if the activity style is 1, the "QVActivity" window with it. The
// style is set back to 0, so this happens once per time it is set.
void QVArenaMgr::CloseArenaUI() {
  UI()->DelUI(kUIName);  // runs Close
  QVUIDataMgr* data = QVUIDataMgr::Instance();
  if (data->goActivityStyle() == 1) {
    data->goActivityStyle() = 0;
    UI()->DelUI("QVActivity");
  }
}

void QVArenaMgr::CloseHonorShop() {
  // Set before the request goes out, so the matching answer is skipped by OnArenaIngResp and does
  // not redraw the arena. Init and Close both clear the flag through ClearDictionaryDate.
  m_bGetHonorData = true;
  SetResp(1, 0, 0);
}
