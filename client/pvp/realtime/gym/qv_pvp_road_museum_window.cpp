/*
 * Drives the gym contest window from its opening to its close. Awake binds the widgets and copies
 * the gym table, Show builds the drop-down list from that copy, and Start asks for the gym info.
 * That reply reaches InitInfo, which picks the gym to show, sets up the timing and requests the
 * rankings; their reply comes back through UpdateRankingInfo and fills the showcase slots.
 * m_CurrentShowId ties these steps together, as ranking replies for another gym are ignored. The
 * player's own gym in m_Gyminfo is separate from the gym on view and decides refreshing, the team
 * screen and joining.
 */
#include "client/pvp/realtime/gym/qv_pvp_road_museum_window.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "client/app/qv_app_manager.h"
#include "client/app/qv_ext_res_download.h"
#include "client/config/qv_scene_rows.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_object_pool_mgr.h"
#include "client/core/qv_player_screens.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/gym/qv_character_show_item.h"
#include "client/pvp/realtime/gym/qv_pvp_reward_window.h"
#include "client/pvp/realtime/gym/qv_pvp_road_museum_data_mgr.h"
#include "client/pvp/realtime/gym/qv_road_museum_chart_window.h"
#include "client/pvp/realtime/qv_real_pvp_boards.h"
#include "client/pvp/realtime/qv_road_museum_pvp_window.h"
#include "client/ui/formationinfo.h"
#include "client/ui/qv_drama_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/tween/tween.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;
using L = uikit::Localization;
using Pool = QVObjectPoolMgr::ObjectPoolType;

constexpr const char* kOwner = "QVPVPRoadMuseumWindow";
// The key under which the count-down coroutine is started and stopped; both must use the same
// name.
constexpr const char* kCountDown = "StartCountDown";
// Names the method bound in Awake and is the key for starting, cancelling and querying the repeat.
// IsRefreshing in the class spells the same text out, so the two must change together.
constexpr const char* kRefresh = "SendRefreshRanking";

using qvrtpvp::SetActive;
using qvrtpvp::SetText;

void Popup(const char* key) { QVPopupWindow::ShowPopupWindow(L::Get(key)); }

QVPVPRoadMuseumDataMgr* Data() { return QVPVPRoadMuseumDataMgr::GetInstance(); }

}  // namespace

QVPVPRoadMuseumWindow* QVPVPRoadMuseumWindow::Create() {
  if (QVExternalResDownloadDataMgr::SharedInstance()->CheckIfNeedDownloadByLv()) return nullptr;
  auto* wnd = qvui::OpenStackWindow<QVPVPRoadMuseumWindow>(kAsset, QVWindowID::E_WINDOW_ID_PVP_ROAD_MUSEUM_WINDOW, kOwner);
  if (!wnd) return nullptr;
  // Show reads the gym list and the grid that Awake fills, so it has to come after Awake has run.
  wnd->Show();
  return wnd;
}

// ---- lifecycle ----

void QVPVPRoadMuseumWindow::Awake() {
  // InvokeRepeating finds the method by this name, so the binding must exist before InitInfo can
  // start the refresh.
  BindMethod(kRefresh, &QVPVPRoadMuseumWindow::SendRefreshRanking);
  Bind();
  Data()->LoadLocalData();
  // This is a copy, so the window's list stays valid even if the data store is released while the
  // window is open.
  m_LocalRoadMuseumList = Data()->GetAllRoadMuseum();
  if (m_LocalRoadMuseumList.empty()) engine::Debug::LogError(fmt::format("{}: the gym table holds no gym", kOwner));
  for (const char* name : {"characterCamera", "uiCamera"}) {
    engine::GameObject* go = gameObject()->FindDeep(name);
    if (engine::Camera* camera = go ? go->GetComponent<engine::Camera>() : nullptr)
      QVAppManager::SetCameraViewportRect(camera, 0);
  }
  SetText(timeLabel, "");
  // The entry in the asset is only a template for Show to clone; each clone is switched on there.
  SetActive(roadMuseumItemGo, false);
}

void QVPVPRoadMuseumWindow::Bind() {
  using qvui::Deep;
  engine::GameObject* go = gameObject();
  auto find = [&](const char* name) { return qvui::Deep(go, name, kOwner); };
  auto label = [&](const char* name) { return qvui::FindDeepComponent<uikit::UILabel>(go, name, kOwner); };
  auto sprite = [&](const char* name) { return qvui::FindDeepComponent<uikit::UISprite>(go, name, kOwner); };
  // Wires the click only when the object is found and returns null otherwise, so a button missing
  // from the asset leaves its field null.
  auto button = [&](const char* name, void (QVPVPRoadMuseumWindow::*action)()) {
    engine::GameObject* found = find(name);
    if (found) qvui::OnClick(found, [this, action](engine::GameObject*) { (this->*action)(); });
    return found;
  };
  moreRankBtn = button("moreRankBtn", &QVPVPRoadMuseumWindow::OnClickMoreRank);
  desBtn = button("desBtn", &QVPVPRoadMuseumWindow::OnClickDes);
  rewardBtn = button("rewardBtn", &QVPVPRoadMuseumWindow::OnClickReward);
  joinBattleBtn = button("joinBattleBtn", &QVPVPRoadMuseumWindow::OnClickJoinBattle);
  sortBtn = button("sortBtn", &QVPVPRoadMuseumWindow::OnClickSort);
  closeBtn = button("closeBtn", &QVPVPRoadMuseumWindow::OnCloseWindow);
  hideOpenListGo = button("hideOpenListGo", &QVPVPRoadMuseumWindow::OnHideOpenList);
  formationBtn = button("formationBtn", &QVPVPRoadMuseumWindow::OnFormation);
  roadMuseumItemGo = find("roadMuseumItemGo");
  iconSprite = sprite("iconSprite");
  itemBgSprite = sprite("itemBgSprite");
  scoreLabel = label("scoreLabel");
  timeLabel = label("timeLabel");
  roadMuseumLabel = label("roadMuseumLabel");
  iconLabel = label("iconLabel");
  roadMuseumNameLabel = label("roadMuseumNameLabel");
  roadMuseumGrid = qvui::FindDeepComponent<uikit::UIGrid>(go, "roadMuseumGrid", kOwner);
  if (engine::GameObject* found = find("tweenScale")) {
    tweenScale = found->GetComponent<tween::TweenScale>();
    if (!tweenScale) {
      // An asset without its own tween gets one that starts at zero height and runs for 0.2 s,
      // unaffected by the time scale.
      tweenScale = found->AddComponent<tween::TweenScale>();
      tweenScale->from = {1, 0, 1};
      tweenScale->duration = 0.2f;
      tweenScale->ignoreTimeScale = true;
    }
  }
  // The slots in their order under "ShowList".
  m_ShowList.clear();
  if (engine::GameObject* list = find("ShowList"))
    for (engine::GameObject* child : list->children())
      if (auto* slot = child->GetComponent<QVCharacterShowItem>()) m_ShowList.push_back(slot);
}

void QVPVPRoadMuseumWindow::OnEnable() {
  using events::Messenger;
  // Rankings and player details are heard only while the window is enabled; OnDisable ends this,
  // and enabling it again registers them anew.
  m_replies
      .On<protocol::GymRankingsSC>(ProtocolId::E_GET_ROAD_MUSEUM_RANKING_INFO_1723,
                                   [this](const protocol::GymRankingsSC& reply) { LocalNetworkProc(reply); })
      .On<protocol::HPSeeOtherPlayerInfoSC>(ProtocolId::E_PLAYER_INFO_8100,
                                            [this](const protocol::HPSeeOtherPlayerInfoSC& see) { LocalNetworkProc(see); })
      .Listen(this);
  Messenger::AddListener(QVMacro::CAST_GOGAME_MUSEUM_FORMATION, this, &QVPVPRoadMuseumWindow::UpdateSelfFormation);
  // OnDisable stopped the count-down, but its time base is untouched, so hidden time still counts:
  // with 100 s left and 30 s hidden it resumes at 70.
  if (m_Gyminfo && m_Gyminfo->remainingTime >= 1) RestartCountDown();
}

void QVPVPRoadMuseumWindow::LocalNetworkProc(const protocol::GymRankingsSC& reply) { UpdateRankingInfo(reply); }

void QVPVPRoadMuseumWindow::LocalNetworkProc(const protocol::HPSeeOtherPlayerInfoSC& see) {
  if (see.playerInfo)
    ShowPlayerInfo(*see.playerInfo);
  else
    engine::Debug::LogError(fmt::format("{}: player information without a player; ignored", kOwner));
}

void QVPVPRoadMuseumWindow::Start() {
  // The listener is set before the request goes out so that the reply cannot be missed. It has its
  // own table because it must survive the window being disabled.
  m_infoReplies
      .On<protocol::GetGymInfo>(ProtocolId::E_GET_ROAD_MUSEUM_INFO_1721,
                                [this](const protocol::GetGymInfo& info) { InitInfo(info); })
      .Listen(this);
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_GET_ROAD_MUSEUM_INFO_1721), protocol::GetGymInfoCS{});
}

void QVPVPRoadMuseumWindow::OnDisable() {
  // The count-down ends here, but the ranking refresh does not: it is cancelled in OnDestroy, or
  // in InitInfo when the contest has not started or is over.
  StopCountDown();
  using events::Messenger;
  m_replies.Stop();
  Messenger::RemoveListener(QVMacro::CAST_GOGAME_MUSEUM_FORMATION, this, &QVPVPRoadMuseumWindow::UpdateSelfFormation);
}

void QVPVPRoadMuseumWindow::OnDestroy() {
  m_infoReplies.Stop();
  CancelInvoke(kRefresh);
  const auto pools = QVObjectPoolMgr::GetInstance();
  // The showcase draws its figures from these shared pools, so they are emptied along with the
  // window.
  pools->ClearPool(Pool::Character);
  pools->ClearPool(Pool::Pet);
}

// ---- gym list ----

void QVPVPRoadMuseumWindow::Show() {
  if (!roadMuseumItemGo || !roadMuseumGrid) return;
  // Clones one entry per gym in table order. Entries are added without removing earlier ones, so
  // this is meant to run once per window.
  for (const auto& gym : m_LocalRoadMuseumList) {
    engine::GameObject* item = engine::Instantiate(roadMuseumItemGo, roadMuseumGrid->gameObject());
    if (engine::GameObject* text = item->FindChild("Label"))
      if (auto* l = text->GetComponent<uikit::UILabel>()) l->set_text(gym.m_RoadMuseumName);
    // The object's name carries the gym id; OnClickRoadMuseumItem parses it back, so it must
    // remain a plain number.
    item->set_name(std::to_string(gym.m_RoadMuseumId));
    qvui::OnClick(item, [this](engine::GameObject* touched) { OnClickRoadMuseumItem(touched); });
    item->transform().localScale = engine::Vector3::one();
    item->SetActive(true);
    m_ListItems.push_back(item);
  }
  roadMuseumGrid->Reposition();
  // The background is one cell taller than the entries need: three gyms with a cell height of 40
  // give 160.
  if (itemBgSprite)
    itemBgSprite->height =
        static_cast<int>(roadMuseumGrid->cellHeight * static_cast<float>(m_LocalRoadMuseumList.size() + 1));
}

void QVPVPRoadMuseumWindow::HandleOpenList() {
  // The flag flips even when the tween is missing, so it follows the toggles and not what is on
  // screen.
  m_ListShow = !m_ListShow;
  if (!tweenScale) return;
  // The list takes no touches while it is closed.
  tweenScale->gameObject()->SetActive(m_ListShow);
  tweenScale->set_enabled(true);
  if (m_ListShow) tweenScale->PlayForward();
  else tweenScale->PlayReverse();
}

void QVPVPRoadMuseumWindow::OnClickSort() { HandleOpenList(); }
void QVPVPRoadMuseumWindow::OnHideOpenList() { HandleOpenList(); }

void QVPVPRoadMuseumWindow::OnClickRoadMuseumItem(engine::GameObject* item) {
  if (!item) return;
  const std::string& name = item->name();
  int32_t gymId = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), gymId);
  // Done before the checks below, so the list toggles whatever entry was touched, including the
  // gym already shown.
  HandleOpenList();
  // The whole name must be a number: for "12a" parsing stops at the "a", end falls short of the
  // name's end and the entry is refused.
  if (ec != std::errc() || end != name.data() + name.size()) {
    engine::Debug::LogWarning(fmt::format("{}: a gym entry named \"{}\"; ignored", kOwner, name));
    return;
  }
  if (gymId == m_CurrentShowId) return;
  const LocalDataProto::QVLocalRoadMuseum* gym = Data()->GetRoadMuseumInfoById(gymId);
  if (!gym) return;
  // Set before the request, because UpdateRankingInfo accepts only replies for this id. A late
  // reply for the gym shown before is then dropped.
  m_CurrentShowId = gymId;
  SetText(roadMuseumLabel, gym->m_RoadMuseumName);
  SendGetRankingInfoMessage(gymId);
}

// Gives 0 for an empty table, the value this window uses for "no gym".
int32_t QVPVPRoadMuseumWindow::FirstGymId() const {
  return m_LocalRoadMuseumList.empty() ? 0 : m_LocalRoadMuseumList.front().m_RoadMuseumId;
}

// ---- gym info and timing ----

void QVPVPRoadMuseumWindow::InitInfo(const protocol::GetGymInfo& info) {
  // Kept for the buttons, the periodic refresh and OnEnable, which all read it after this call.
  m_Gyminfo = info;
  QVPVPRoadMuseumDataMgr* data = Data();
  // A gym id of 0 means the player belongs to no gym: the icon gives way to the text label and the
  // score reads 0.
  if (info.gymId != 0) {
    if (iconSprite) iconSprite->set_spriteName(std::to_string(info.gymId));
    SetText(scoreLabel, std::to_string(info.score));
    SetActive(iconLabel ? iconLabel->gameObject() : nullptr, false);
    SetActive(iconSprite ? iconSprite->gameObject() : nullptr, true);
    SetText(roadMuseumNameLabel, data->GetRoadMuseumName(info.gymId));
  } else {
    SetActive(iconLabel ? iconLabel->gameObject() : nullptr, true);
    SetActive(iconSprite ? iconSprite->gameObject() : nullptr, false);
    SetText(scoreLabel, "0");
  }
  const int32_t remaining = info.remainingTime;
  // Only while no gym is on view does an info choose one and set the count-down's base; once a gym
  // is shown, a later info leaves both alone.
  if (m_CurrentShowId == 0) {
    const LocalDataProto::QVLocalRoadMuseum* gym = data->GetRoadMuseumInfoById(info.gymId);
    // A player without a gym, or with one the table lacks, sees the name of the table's first gym.
    if (!gym && !m_LocalRoadMuseumList.empty()) gym = &m_LocalRoadMuseumList.front();
    if (gym) SetText(roadMuseumLabel, gym->m_RoadMuseumName);
    m_RemainingTime = remaining;
    m_lastRealTime = engine::Time::realtimeSinceStartup();
    m_CurrentShowId = info.gymId != 0 ? info.gymId : FirstGymId();
    if (m_CurrentShowId != 0) SendGetRankingInfoMessage(m_CurrentShowId);
  }
  // The remaining time doubles as a state: 1 or more is seconds to the start, 0 is running and -1
  // is over. Any other value only stops the count-down and leaves the label as it was.
  if (remaining >= 1) {
    CancelInvoke(kRefresh);
    // A disabled window does not start counting here; OnEnable does it later from the stored info.
    if (isActiveAndEnabled()) RestartCountDown();
  } else if (remaining == 0) {
    StopCountDown();
    SetText(timeLabel, L::Get("BEING_RACE"));
    m_IsOpen = true;
    const int32_t interval = info.refreshRankingsInterval;
    if (IsInvoking(kRefresh)) {
      // Already refreshing: one refresh only.
    } else if (interval <= 0) {
      engine::Debug::LogWarning(fmt::format("{}: a ranking refresh interval of {} s; no periodic refresh", kOwner, interval));
    } else {
      // The first refresh waits a full interval too: with 30 s, requests go out after 30, 60 and
      // 90 s.
      InvokeRepeating(kRefresh, static_cast<float>(interval), static_cast<float>(interval));
    }
  } else if (remaining == -1) {
    StopCountDown();
    SetText(timeLabel, L::Get("CONTEST_OVER"));
    CancelInvoke(kRefresh);
  } else {
    StopCountDown();
  }
}

void QVPVPRoadMuseumWindow::RestartCountDown() {
  // Stopping first keeps a second info or an enable from leaving two count-downs writing the same
  // label.
  StopCountDown();
  if (!gameObject()->activeInHierarchy()) return;
  StartCoroutine(kCountDown, StartCountDown());
}

void QVPVPRoadMuseumWindow::StopCountDown() {
  StopCoroutine(kCountDown);
  // A stopped coroutine does not run on to the line that clears the flag itself, so it is cleared
  // here.
  m_countingDown = false;
}

engine::Routine QVPVPRoadMuseumWindow::StartCountDown() {
  m_countingDown = true;
  for (;;) {
    // Measured afresh from the fixed base on every pass instead of summing frame times, so slow or
    // skipped frames add no drift.
    m_elapsedTime = engine::Time::realtimeSinceStartup() - m_lastRealTime;
    // Truncated towards zero: 0 from one second before the start to one after.
    const auto left = static_cast<int64_t>(static_cast<double>(m_RemainingTime) - static_cast<double>(m_elapsedTime));
    if (left < 0) {
      SetText(timeLabel, L::Get("BEING_RACE"));
      // Opens joining without another info reply; OnClickJoinBattle reads this flag.
      m_IsOpen = true;
      m_countingDown = false;
      co_return;
    }
    // Splits the seconds into hours, minutes and seconds: 3725 gives 1, 2 and 5.
    SetText(timeLabel, L::Format("START_TIME", left / 3600, (left % 3600) / 60, left % 60));
    co_await engine::NextFrame();
  }
}

// ---- rankings and the showcase ----

void QVPVPRoadMuseumWindow::SendGetRankingInfoMessage(int32_t gymId) {
  protocol::GymRankingsCS req;
  req.gymId = gymId;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_GET_ROAD_MUSEUM_RANKING_INFO_1723), req);
}

void QVPVPRoadMuseumWindow::SendRefreshRanking() {
  // The player's own gym, whichever is viewed; a player without one has
  // no rankings to follow.
  if (m_Gyminfo && m_Gyminfo->gymId != 0) SendGetRankingInfoMessage(m_Gyminfo->gymId);
}

void QVPVPRoadMuseumWindow::ShowPlayerInfo(const protocol::ChallengeTarget& playerInfo) {
  // Read before m_InfoShow is overwritten below. Only a newly made panel is placed; one that was
  // already open keeps its position.
  const bool made = !m_InfoShow;
  engine::GameObject* panel = QVPlayerScreens::Get().ShowPlayerInfoPanel(playerInfo, gameObject(), m_InfoShow.Get());
  if (!panel) return;
  m_InfoShow = panel;
  if (made) QVPlayerScreens::Get().PlacePlayerInfoPanel(panel, -1100, 1100);
}

void QVPVPRoadMuseumWindow::UpdateRankingInfo(const protocol::GymRankingsSC& rankings) {
  // The refresh asks for the player's own gym, so its reply may concern a gym not on view. With
  // gym 2 shown, a reply for gym 1 stops here and the showcase stays as it is.
  if (rankings.gymId != m_CurrentShowId) return;
  if (rankings.itmes.empty()) ShowRankingInfo(rankings.gymId);
  else ShowRankingInfo(rankings.itmes, rankings.gymId);
}

void QVPVPRoadMuseumWindow::FillNpc(QVCharacterShowItem* slot, const LocalDataProto::QVLocalRoadMuseumSpecial* row,
                                    int32_t gymId) {
  // A null row means the gym has no NPC for this place; like an unknown NPC below, it leaves the
  // slot unfilled.
  if (!row) return;
  const LocalDataProto::QVLocalNpc* npc = QVSceneRows::Npc(row->m_NpcId);
  if (!npc) {
    engine::Debug::LogWarning(fmt::format("{}: NPC {} of gym {} is not in the NPC table", kOwner, row->m_NpcId, gymId));
    return;
  }
  // An NPC has no player, server or followed id, so these are 0, and the flag that is true for
  // ranked players is false.
  slot->Show(0, 0, gymId, npc->m_name, npc->m_NpcResName, row->m_TitleName, row->m_NpcRank, false, 0);
  slot->gameObject()->SetActive(true);
}

void QVPVPRoadMuseumWindow::ShowRankingInfo(const std::vector<protocol::RankingsItem>& rows, int32_t gymId) {
  // Runs over every slot before any is refilled, so slots that get neither a player nor an NPC are
  // covered too.
  for (QVCharacterShowItem* slot : m_ShowList) slot->SaveAvatar();
  // Ranked players take the slots from the first, in order; an unranked
  // row takes none, so NPCs fill only the slots left after the players.
  size_t fill = 0;
  for (const protocol::RankingsItem& row : rows) {
    if (fill >= m_ShowList.size()) break;
    if (row.ranking == 0) continue;
    if (!row.pinfo) {
      engine::Debug::LogWarning(fmt::format("{}: ranking row {} of gym {} has no player; skipped", kOwner, row.ranking, gymId));
      continue;
    }
    const protocol::PlayerInfo& p = *row.pinfo;
    const int32_t serverId = row.serverId;
    // The index moves on only after the checks above, so a skipped row leaves no gap: rankings 1,
    // 0, 2 fill slots 0 and 1.
    QVCharacterShowItem* slot = m_ShowList[fill++];
    slot->Show(p.id, serverId, gymId, QVPVPRoadMuseumDataMgr::GetPlayerShowName(serverId, p.name.value_or("")),
               p.modelName.value_or(""), row.gymTitleId, row.ranking, true, p.followedId);
    slot->gameObject()->SetActive(true);
  }
  if (fill < m_ShowList.size()) {
    const auto specials = Data()->GetRoadMuseumSpecialNpc(gymId);
    // NPC rows are matched by slot number, not dealt from the first: with two players, slot 2
    // takes the third NPC row and the first two go unused. Slots beyond the rows get null.
    for (size_t k = fill; k < m_ShowList.size(); ++k) FillNpc(m_ShowList[k], k < specials.size() ? &specials[k] : nullptr, gymId);
  }
  // Comes last, once the slots have been given their new figures.
  QVObjectPoolMgr::GetInstance()->CheckReachMax();
}

// The empty row list leaves every slot to the NPCs.
void QVPVPRoadMuseumWindow::ShowRankingInfo(int32_t gymId) { ShowRankingInfo({}, gymId); }

// ---- buttons ----

void QVPVPRoadMuseumWindow::OnFormation() {
  // Covers both a player without a gym and a press before the gym info has arrived.
  if (!m_Gyminfo || m_Gyminfo->gymId == 0) return Popup("NO_MATCH");
  const LocalDataProto::QVLocalRoadMuseum* gym = Data()->GetRoadMuseumInfoById(m_Gyminfo->gymId);
  if (!gym) {
    engine::Debug::LogWarning(fmt::format("{}: gym {} is not in the gym table; no team screen", kOwner, m_Gyminfo->gymId));
    return;
  }
  // The gym's element decides the formation type the team screen opens with.
  QVEnterGameUIMgr::OpenGoGameUI(GOGAME_DEFEND, GOGAMEOPEN_YES,
                                        QVPVPRoadMuseumDataMgr::GetFormationtype(gym->m_Element), std::nullopt);
}

void QVPVPRoadMuseumWindow::UpdateSelfFormation(const std::string& info) {
  // One gym team for every gym, whatever element opened the team screen.
  protocol::UpdateFormationCS req;
  protocol::Formation& f = req.formations.emplace_back();
  f.type = FORMATION_PVP_ROAD_MUSEUM;
  f.info = info;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_UPDATE_FORMATION_1502), req);
  QVTeamsData* teams = QVTeamsData::SharedInstance();
  // This window handles no reply to the update, so the local copy of the gym team is brought into
  // line here from the same text that was sent.
  teams->ParseFormationInfo(teams->GetRoadMuseumPvpTeamInfo(), info);
}

void QVPVPRoadMuseumWindow::OnClickJoinBattle() {
  if (!m_Gyminfo || m_Gyminfo->gymId == 0) return Popup("NO_MATCH");
  // Must be tested before m_IsOpen, which is set when the contest starts and not cleared here when
  // it ends.
  if (m_Gyminfo->remainingTime == -1) return Popup("CONTEST_OVER");
  if (m_IsOpen) {
    QVRoadMuseumPvpWindow::Create(*m_Gyminfo);
    return;
  }
  Popup("NO_START");
}

// Rewards and the full ranking follow the gym on view, not the player's own; the id is 0 until the
// first gym info has chosen one.
void QVPVPRoadMuseumWindow::OnClickReward() { QVPVPRewardWindow::Create(m_CurrentShowId); }
void QVPVPRoadMuseumWindow::OnClickMoreRank() { QVRoadMuseumChartWindow::Create(m_CurrentShowId); }

void QVPVPRoadMuseumWindow::OnClickDes() {
  QVQuestTipsWindow::ShowQuestTipsWindow(L::Get("QVLIGHTTEMPLE_TITLE_26"), L::Get("ROAD_MUSEUM_QUEST"));
}

// Only asks the window manager to close; listeners, the refresh and the pools are dealt with in
// OnDisable and OnDestroy.
void QVPVPRoadMuseumWindow::OnCloseWindow() { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_PVP_ROAD_MUSEUM_WINDOW); }
