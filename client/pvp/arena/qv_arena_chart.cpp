/*
 * Runs the ranking window: one request fetches the boards, StoreRankings sorts them into a list
 * per board, and SetChartSub draws the chosen style from those lists without asking the server
 * again. In each list key 0 is the player's own entry and the following keys are the ranking, of
 * which the first kPlaces also stand on the podium. Taps on rows and podium buttons send a like or
 * a profile request, whose replies come back through the handlers set up in DeclareReplies. Init
 * builds the window state and Close takes it down, so methods reached by taps or replies check
 * m_QVArenaChart first.
 */
#include "client/pvp/arena/qv_arena_chart.h"

#include <fmt/format.h>

#include <string_view>
#include <utility>

#include "client/core/qv_server_list_view.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_player_screens.h"
#include "client/core/qv_server_time.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_utils.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_login_window.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_widget.h"
#include "client/ui/qv_ui_mgr_record.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using namespace qvui;

constexpr const char* kRowAsset = "Windows/QVArenaChartSub";
constexpr const char* kListAsset = "Windows/QVScrollViewVertical";
// In this style entries come from several servers, so names carry the server, a tap passes the
// server id on, and likes are not offered.
constexpr int kCrossServerStyle = 9;

// Days since 1970 on the server's clock.
int64_t ServerDay() { return QVServerTime::getInstance().GetServerTime() / 86'400'000; }

QVUISystem* UI() { return QVUISystem::Instance(); }
int Id(ProtocolId id) { return static_cast<int>(id); }

// The tabs in order with their styles.
constexpr std::pair<int, const char*> kTabs[] = {
    {0, "ArenaButton"}, {1, "PreWarButton"}, {2, "FightingButton"}, {3, "GetCardsButton"},
    {4, "LvButton"},    {5, "ShopingButton"}, {8, "RealPvpButton"}, {9, "AllRealPvpButton"},
};

// The value a style ranks by, and its title; no title: the style shows none.
struct StyleValue {
  // Null exactly when title is null, so testing either one is enough before using both.
  int (*value)(const ArenaChartData&);
  const char* title;
};
// Styles 1 and 5 fall to the default and show no ranked value.
StyleValue ValueOf(int style) {
  switch (style) {
    case 0:
    case 8:
    case 9: return {[](const ArenaChartData& e) { return e.XnlDate_5; }, "ARENA_TITLE_46"};
    case 2: return {[](const ArenaChartData& e) { return e.XnlDate_6; }, "ARENA_TITLE_34"};
    case 3: return {[](const ArenaChartData& e) { return e.XnlDate_9; }, "ARENA_TITLE_59"};
    case 4: return {[](const ArenaChartData& e) { return e.XnlDate_4; }, "ARENA_TITLE_60"};
    default: return {nullptr, nullptr};
  }
}

// Gives 0 while no server is selected.
int32_t LoggedInServer() {
  const auto& server = QVLoginWindow::m_currSelectedServerInfo;
  return server ? server->srvId : 0;
}

}  // namespace

// Cuts the name at the first '-', so "S12-North" gives "S12". A name without '-' comes back whole,
// since find then returns npos; an unknown id or a missing name gives an empty string.
std::string arena::ServerShortName(int32_t serverId) {
  for (const protocol::ServerItem& item : QVServerListView::Get().Servers())
    if (item.srvId == serverId) {
      const std::string name = item.srvName.value_or(std::string());
      return name.substr(0, name.find('-'));
    }
  return std::string();
}

// ---- layout ----

QVArenaChart::QVArenaChart(engine::GameObject* root) : m_root(root) {
  auto obj = [root](std::string_view path) { return engine::Handle<engine::GameObject>(At(root, path)); };
  m_CloseButton = obj("CloseButton");
  m_MoreBtn = obj("MoreBtn");
  m_Tip = obj("Tip");
  m_Texture = obj("Texture");
  m_Own = obj("Texture/Own");
  m_Camera = obj("Texture/Pos/Camera");
  // Keyed by style number, not by position, because the styles jump from 5 to 8.
  for (auto [style, name] : kTabs) m_Tabs[style] = obj(std::string("Frame/List/QVScrollViewVertical/Grid/") + name);
  // The object names count from 1 and the arrays from 0: p = 0 finds Pos1, ActorPos1 and PetPos1.
  for (int p = 0; p < kPlaces; ++p) {
    m_Place[p] = obj(fmt::format("Texture/Pos/Pos{}/Pos", p + 1));
    m_Like[p] = obj(fmt::format("Texture/Pos/Pos{}/Pos/GetZanBtn", p + 1));
    m_Look[p] = obj(fmt::format("Texture/Pos/Pos{}/Pos/LookData", p + 1));
    m_ActorPos[p] = obj(fmt::format("Texture/Pos/ActorPos{}", p + 1));
    m_PetPos[p] = obj(fmt::format("Texture/Pos/PetPos{}", p + 1));
  }
}

// Lets go of the handles and empties the tab map without destroying an object. Once m_root is
// reset, InitData and SetChartSub return early.
void QVArenaChart::SetUIData() {
  for (auto* h : {&m_root, &m_CloseButton, &m_MoreBtn, &m_Tip, &m_Texture, &m_Own, &m_Camera}) h->Reset();
  m_Tabs.clear();
  for (auto* a : {&m_Place, &m_Like, &m_Look, &m_ActorPos, &m_PetPos})
    for (auto& h : *a) h.Reset();
}

// ---- manager ----

QVArenaChartMgr::QVArenaChartMgr() : QVBaseUIMgr(kUIName) {}

QVArenaChartMgr::~QVArenaChartMgr() = default;

// Null when there is no UI system or when the manager found under kUIName is of another type.
QVArenaChartMgr* QVArenaChartMgr::Instance() {
  QVUISystem* ui = UI();
  return ui ? dynamic_cast<QVArenaChartMgr*>(ui->GetUIMgr(kUIName)) : nullptr;
}

void QVArenaChartMgr::Install(QVInstallRecord& record) { QVMakeUIMgr<QVArenaChartMgr>(record); }

// Maps a tab's style to its list. Styles are not the server's board types: board 1 is shown as
// style 0 and board 30 as style 9, both by way of the list that StoreRankings chooses. The two
// mappings must be changed together.
QVArenaChartMgr::ChartList* QVArenaChartMgr::ListOf(int style) {
  switch (style) {
    case 0: return &m_ArenaChartData_1;
    case 1: return &m_ArenaChartData_2;
    case 2: return &m_ArenaChartData_3;
    case 3: return &m_ArenaChartData_4;
    case 4: return &m_ArenaChartData_5;
    case 5: return &m_ArenaChartData_6;
    case 8: return &m_ArenaChartData_8;
    case 9: return &m_ArenaChartData_9;
    default: return nullptr;
  }
}

void QVArenaChartMgr::Init() {
  // Declared just when not yet listening, so a repeated Init does not register the handlers twice.
  if (!m_replies.Listening()) {
    DeclareReplies();
    m_replies.Listen();
  }
  engine::GameObject* parent = UI()->parentTran.Get();
  engine::GameObject* root = parent ? parent->FindChild(kUIName) : nullptr;
  if (!root) engine::Debug::LogError("QVArenaChartMgr: the window object is missing");
  // Built even when the root is missing; the later steps test m_root and do nothing then.
  m_QVArenaChart = std::make_unique<QVArenaChart>(root);
  ClearDictionaryDate();
  // Tab 5 stays hidden until a reply's openings list contains "6"; see StoreRankings.
  if (auto it = m_QVArenaChart->m_Tabs.find(5); it != m_QVArenaChart->m_Tabs.end() && it->second)
    it->second->SetActive(false);
  // Sent after m_QVArenaChart is built, because the condition on the replies asks for it.
  SetResp(1, 0, 0);
  InitData();
}

// Stops the replies first, so none arrives while the lists and objects are being taken down.
void QVArenaChartMgr::Close() {
  m_replies.Stop();
  ClearDictionaryDate();
  DestroyTab();
  m_QVArenaChart.reset();
}

// Only id 1 sends something, the request for the rankings; the two dates are not used.
void QVArenaChartMgr::SetResp(int id, int /*date_1*/, int /*date_2*/) {
  if (id == 1) HttpMgr::HttpCmdRequest(Id(ProtocolId::E_RECHARGE_ARENAS_MSG_1607), int32_t{0}, true);
}

void QVArenaChartMgr::InitData() {
  QVArenaChart* w = m_QVArenaChart.get();
  if (!w || !w->m_root) return;
  OnClick(w->m_CloseButton.Get(), [this](engine::GameObject*) { OnClickCloseButton(); });
  // The tabs share one handler, which reads the style from the tab itself.
  for (auto& [style, tab] : w->m_Tabs) OnClickSound(tab.Get(), [this](engine::GameObject* g) { OnClickChartButton(g); });
  OnClickSound(w->m_MoreBtn.Get(), [this](engine::GameObject*) { OnClickMoreBtn(); });
  for (auto& like : w->m_Like) OnClickSound(like.Get(), [this](engine::GameObject* g) { OnClickLoveBtn(g); });
  for (auto& look : w->m_Look) OnClickSound(look.Get(), [this](engine::GameObject* g) { OnClickLookDataBtn(g); });
  SetText(w->m_root.Get(), "Title/Tip", T("ARENA_TITLE_57"));
  auto* texture = w->m_Texture ? w->m_Texture->GetComponent<uikit::UITexture>() : nullptr;
  auto* camera = w->m_Camera ? w->m_Camera->GetComponent<engine::Camera>() : nullptr;
  if (texture && camera) QVUISystem::DelayShowTex(texture, camera, 920, 360);
  if (w->m_Camera) w->m_Camera->transform().localPosition = {0, 4991, -4000};
}

void QVArenaChartMgr::OnArenaChartResp(const protocol::RankingsSC& rankings) {
  StoreRankings(rankings);
  // Opens on style 2, and only if the reply held at least one board known here; otherwise the
  // window stays as it is.
  if (m_bChartData_1 >= 1) SetChartSub(2);
}

void QVArenaChartMgr::DeclareReplies() {
  // Replies count only while the window exists and m_bResp is set. For a like, the Always step
  // must come before OnDone: it moves m_likePending into m_likeAnswered, which OnDone hands to
  // Liked. Emptying m_likePending is also what lets OnClickLoveBtn send the next like.
  m_replies.When([this] { return m_QVArenaChart && UI()->m_bResp; })
      .On<protocol::RankingsSC>(ProtocolId::E_RECHARGE_ARENAS_MSG_1607,
                                [this](const protocol::RankingsSC& rankings) { OnArenaChartResp(rankings); })
      .Always(ProtocolId::E_RECHARGE_ARENAS_MSG_1626, [this] { m_likeAnswered = std::exchange(m_likePending, {}); })
      .OnDone(ProtocolId::E_RECHARGE_ARENAS_MSG_1626, [this] { Liked(m_likeAnswered); })
      .On<protocol::HPSeeOtherPlayerInfoSC>(ProtocolId::E_PLAYER_INFO_8100,
                                            [](const protocol::HPSeeOtherPlayerInfoSC& see) { ShowProfile(see); });
}

// Uses nothing of the window's own state; the reply alone decides what opens.
void QVArenaChartMgr::ShowProfile(const protocol::HPSeeOtherPlayerInfoSC& see) {
  if (!see.playerInfo) {
    engine::Debug::LogError("QVArenaChartMgr: the profile reply names no player; no profile");
    return;
  }
  QVPlayerScreens::Get().OpenPlayerInfo(*see.playerInfo);
}

void QVArenaChartMgr::StoreRankings(const protocol::RankingsSC& rankings) {
  // Counts the boards recognised in this reply alone, not those kept from earlier ones.
  m_bChartData_1 = 0;
  for (const protocol::RankingsOneTypeListInfo& board : rankings.typeItems) {
    ChartList* list = nullptr;
    switch (board.type) {
      case 1: list = &m_ArenaChartData_1; break;
      case 2: list = &m_ArenaChartData_3; break;
      case 3: list = &m_ArenaChartData_4; break;
      case 4: list = &m_ArenaChartData_5; break;
      case 8: list = &m_ArenaChartData_8; break;
      case 30: list = &m_ArenaChartData_9; break;
      // An unknown board type is passed over whole and does not count.
      default: continue;
    }
    // Only lists whose board is in the reply are replaced; the others keep what they had.
    list->clear();
    for (size_t k = 0; k < board.rankingItems.size(); ++k) {
      const protocol::RankingsItem& item = board.rankingItems[k];
      // An entry without player info gets default values. The code that sends likes and profile
      // requests ignores player id 0.
      const protocol::PlayerInfo info = item.pinfo ? *item.pinfo : protocol::PlayerInfo{};
      ArenaChartData e;
      e.XnlDate_1 = item.ranking;
      e.XnlDate_2 = info.id;
      e.XnlDate_3 = info.name.value_or(std::string());
      e.XnlDate_4 = info.lv;
      e.XnlDate_8 = info.iconUrl.value_or(std::string());
      e.XnlDate_14 = info.modelName.value_or(std::string());
      e.XnlDate_15 = info.followedId;
      e.XnlDate_16 = info.loveNum;
      // Fills the fields ValueOf reads for the style. Board 3 takes its collection counts and
      // then, by falling through, the fighting capacity as well; board 30 adds the server id and
      // then shares the score of board 8.
      switch (board.type) {
        case 1: e.XnlDate_5 = item.arenaScore; break;
        case 3:
          e.XnlDate_9 = item.petsGetCount;
          e.XnlDate_10 = item.allCardsTotal;
          [[fallthrough]];
        case 2:
        case 4: e.XnlDate_6 = info.fightingCapacity; break;
        case 30: e.ServerId = item.serverId; [[fallthrough]];
        case 8: e.XnlDate_5 = item.pvpScore; break;
        default: break;
      }
      (*list)[static_cast<int32_t>(k)] = std::move(e);
    }
    ++m_bChartData_1;
    if (board.type == 1) {
      // Split at commas and compared as whole parts, so "1,16,6" yields "1", "16" and "6", and
      // only the last one matches. A plain search for the digit would also hit "16". An empty list
      // gives one empty part and no match.
      const std::string openings = rankings.openings.value_or(std::string());
      size_t from = 0;
      for (;;) {
        const size_t comma = openings.find(',', from);
        if (openings.substr(from, comma == std::string::npos ? std::string::npos : comma - from) == "6")
          if (m_QVArenaChart)
            if (auto it = m_QVArenaChart->m_Tabs.find(5); it != m_QVArenaChart->m_Tabs.end() && it->second)
              it->second->SetActive(true);
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
    }
    if (board.type == 30) {
      // The cross-server board has arrived, which ends the waiting state SetChartSub shows for
      // style 9.
      m_allRank = false;
      // Entry 0 is the player's own and serves as the key for the search below.
      m_RankingsItem = board.rankingItems.empty() ? protocol::RankingsItem{} : board.rankingItems[0];
      // A rank found on an earlier list must not stand for this one.
      m_myRanks = 0;
      const int32_t ownServer = m_RankingsItem.serverId;
      const int32_t ownId = m_RankingsItem.pinfo ? m_RankingsItem.pinfo->id : 0;
      // Starts at 1 to leave out the player's own entry. Server and id must both match, as the
      // board mixes servers. Without a match m_myRanks stays 0, and the own row shows a text
      // instead of a number.
      for (size_t k = 1; k < board.rankingItems.size(); ++k) {
        const protocol::RankingsItem& item = board.rankingItems[k];
        if (item.serverId == ownServer && item.pinfo && item.pinfo->id == ownId) m_myRanks = item.ranking;
      }
    }
  }
}

// Takes down what SetChartSub put up: the list view, its rows, the player's own row, and the
// actors and pets of the podium.
void QVArenaChartMgr::DestroyTab() {
  for (ObjectMap* m : {&m_DicAwardIcon, &m_DicAwardDrag, &m_ArenaOwnData, &m_ArenaOwnData1}) DestroyAll(*m);
}

// Rebuilds the whole board for one style. What the last one created is destroyed first, so calling
// it again for the same style is a plain redraw.
void QVArenaChartMgr::SetChartSub(int Style) {
  DestroyTab();
  // Set before anything is drawn, because SetRowValue, SetChartData and FillPlace read the style
  // from here.
  m_Style = Style;
  QVArenaChart* w = m_QVArenaChart.get();
  if (!w || !w->m_root) return;
  // A place the new list leaves empty must not keep the last board's player:
  // its like and profile would go to someone not on show.
  for (int p = 0; p < QVArenaChart::kPlaces; ++p) {
    engine::GameObject* place = w->m_Place[p].Get();
    for (const char* label : {"Num", "Lv", "Name", "NumName", "Num1", "Fu/Num"}) SetText(place, label, std::string());
  }
  // Cleared along with the labels, so a place left empty holds player id 0 and its buttons send
  // nothing.
  m_podium = {};
  engine::GameObject* rowAsset = engine::Resources::Load(kRowAsset);
  engine::GameObject* listAsset = engine::Resources::Load(kListAsset);
  engine::GameObject* view = nullptr;
  if (rowAsset && listAsset) view = QVUISystem::InstantiateObject(listAsset, w->m_root.Get());
  else engine::Debug::LogError("QVArenaChartMgr: the row or list assets are missing; no list");
  if (view) {
    view->transform().localPosition = {90, -80, 0};
    if (auto* panel = view->GetComponent<uikit::UIPanel>()) {
      panel->clipping = uikit::Clipping::SoftClip;
      panel->baseClipRegion = uikit::ClipRegion{0, 14, 920, 496};
    }
    // Key 0 is where OnClickMoreBtn looks for the list.
    m_DicAwardIcon[0] = view;
  }
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  if (ChartList* list = ListOf(Style); list && rowAsset) {
    for (const auto& [key, entry] : *list) {
      // The player's own entry gets a row under the podium, apart from the one it gets in the
      // list.
      if (key == 0 && w->m_Own) {
        if (engine::GameObject* own = QVUISystem::InstantiateObject(rowAsset, w->m_Own.Get())) {
          SetChartData(own, entry, 0);
          SetRowValue(own, entry);
          m_ArenaOwnData[0] = own;
        }
      }
      // The first places are drawn twice, on the podium and as list rows.
      if (key >= 1 && key <= QVArenaChart::kPlaces) FillPlace(key, entry);
      // Past kMaxRowKey, or without a grid, no row is made; the podium and the own row above do
      // not depend on this.
      if (key > kMaxRowKey || !grid) continue;
      engine::GameObject* row = QVUISystem::InstantiateObject(rowAsset, grid);
      if (!row) continue;
      SetChartData(row, entry, key);
      SetRowValue(row, entry);
      // Keeps the server id with the row, where OnClickAwardsButton reads it back.
      if (Style == kCrossServerStyle) qvui::SetCellId(row, entry.ServerId);
      m_DicAwardDrag[key] = row;
    }
  }
  // The board opens on the podium with the list hidden; OnClickMoreBtn swaps the two.
  if (view) view->SetActive(false);
  // Style 9 shows just the tip until a board of type 30 has been stored.
  const bool waiting = m_allRank && Style == kCrossServerStyle;
  if (w->m_Texture) w->m_Texture->SetActive(!waiting);
  if (w->m_MoreBtn) w->m_MoreBtn->SetActive(!waiting);
  if (w->m_Tip) w->m_Tip->SetActive(waiting);
  const bool cross = Style == kCrossServerStyle;
  for (int p = 0; p < QVArenaChart::kPlaces; ++p) {
    // On the cross-server board the like button and its count give way to the "Fu" part, which
    // FillPlace fills with the server name.
    if (w->m_Like[p]) w->m_Like[p]->SetActive(!cross);
    Show(w->m_Place[p].Get(), "Num", !cross);
    Show(w->m_Place[p].Get(), "Fu", cross);
  }
}

// Style 3 shows a collection as got/total, such as 45/120, in its own label; the others show a
// single number. A style without a title leaves the row's labels untouched.
void QVArenaChartMgr::SetRowValue(engine::GameObject* row, const ArenaChartData& entry) {
  const StyleValue value = ValueOf(m_Style);
  if (!value.title) return;
  if (m_Style == 3) {
    Show(row, "Fighting", false);
    Show(row, "GetCards", true);
    SetText(row, "GetCards", fmt::format("{}/{}", entry.XnlDate_9, entry.XnlDate_10));
    SetText(row, "GetCards/Name", T(value.title));
  } else {
    SetText(row, "Fighting", std::to_string(value.value(entry)));
    SetText(row, "Fighting/Name", T(value.title));
  }
}

void QVArenaChartMgr::SetChartData(engine::GameObject* row, const ArenaChartData& entry, int key) {
  // The row's name carries the player id, and OnClickAwardsButton parses it back, so the row must
  // not be renamed.
  row->set_name(std::to_string(entry.XnlDate_2));
  OnClick(row, [this](engine::GameObject* g) { OnClickAwardsButton(g); });
  // Rows are placed by key, 140 units apart: key 0 at 175, key 1 at 35, key 2 at -105.
  row->transform().localPosition = {-2, 175.0f - 140.0f * static_cast<float>(key), 0};
  uikit::UISprite* medal = SpriteAt(row, "Icon1");
  uikit::UISprite* plate = SpriteAt(row, "Sprite1");
  // Sprite names follow from the rank: first place gets medal "40" and plate "37", third gets "42"
  // and "39". Other ranks are written as a number on plate "53".
  if (entry.XnlDate_1 >= 1 && entry.XnlDate_1 <= 3) {
    Show(row, "Icon1", true);
    if (medal) medal->set_spriteName(std::to_string(39 + entry.XnlDate_1));
    if (plate) plate->set_spriteName(std::to_string(36 + entry.XnlDate_1));
  } else {
    SetText(row, "Ranking", std::to_string(entry.XnlDate_1));
    if (plate) plate->set_spriteName("53");
  }
  // The player's own row shows its rank as a number even for the first three, so the medal set
  // above is hidden again.
  if (key == 0) {
    Show(row, "MyChat", true);
    if (engine::GameObject* ranking = row->Find("Ranking")) ranking->transform().localPosition = {-356, -15, 0};
    Show(row, "Icon1", false);
    if (m_Style == kCrossServerStyle)
      SetText(row, "Ranking", m_myRanks == 0 ? T("ACTIVITY_TITLE_512") : std::to_string(m_myRanks));
    else
      SetText(row, "Ranking", std::to_string(entry.XnlDate_1));
  }
  SetText(row, "Icon/LV", uikit::Localization::Format("LEVEL", entry.XnlDate_4));
  // Player and server names are escaped so that markup characters in them show as plain text.
  const std::string name = uikit::EscapeMarkup(entry.XnlDate_3);
  SetText(row, "Name",
          m_Style == kCrossServerStyle ? uikit::EscapeMarkup(arena::ServerShortName(entry.ServerId)) + "-" + name : name);
  SetPlayerIcon(SpriteAt(row, "Icon/Sprite"), entry.XnlDate_8);
}

// Expects place from 1 to kPlaces and an existing window, both of which SetChartSub checks before
// the call.
void QVArenaChartMgr::FillPlace(int place, const ArenaChartData& entry) {
  QVArenaChart* w = m_QVArenaChart.get();
  engine::GameObject* pos = w->m_Place[place - 1].Get();
  const StyleValue value = ValueOf(m_Style);
  SetText(pos, "Num", uikit::Localization::Format("ACTIVITY_TITLE_166", entry.XnlDate_16));
  SetText(pos, "Lv", uikit::Localization::Format("LEVEL", entry.XnlDate_4));
  SetText(pos, "Name", uikit::EscapeMarkup(entry.XnlDate_3));
  SetText(pos, "NumName", value.title ? T(value.title) : std::string());
  // Styles without a ranked value get an empty text here, so the label is not left with an old
  // number.
  SetText(pos, "Num1", value.value ? std::to_string(value.value(entry)) : std::string());
  // The like and profile buttons take their player from here, not from the labels.
  m_podium[static_cast<size_t>(place - 1)].playerId = entry.XnlDate_2;
  if (m_Style == kCrossServerStyle) {
    m_podium[static_cast<size_t>(place - 1)].serverId = entry.ServerId;
    SetText(pos, "Fu/Num", uikit::EscapeMarkup(arena::ServerShortName(entry.ServerId)));
  }
  const std::string model = entry.XnlDate_14 == "0" ? std::string() : entry.XnlDate_14;
  if (engine::GameObject* actor = QVUISystem::GetPlayerAvacter(model, w->m_ActorPos[place - 1].Get()))
    m_ArenaOwnData1[place] = actor;
  // 0 means no pet follows this player.
  if (entry.XnlDate_15 == 0) return;
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(entry.XnlDate_15);
  if (!species || !w->m_PetPos[place - 1]) return;
  engine::GameObject* pet =
      QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(species->m_modelName, species->m_isFlash);
  if (!pet) return;
  pet->SetParent(w->m_PetPos[place - 1].Get(), false);
  pet->transform().localPosition = {};
  const float s = species->m_cityModelScale;
  pet->transform().localScale = {s, s, s};
  // Actors use keys 1 to kPlaces and pets the kPlaces keys after them, so both fit in one map
  // without clashing.
  m_ArenaOwnData1[place + QVArenaChart::kPlaces] = pet;
}

void QVArenaChartMgr::OnClickChartButton(engine::GameObject* tab) {
  // The style is stored as text in the tab's "Mark" label, so those labels must agree with the
  // numbers in kTabs.
  const int style = QVUtils::ParseInt(TextAt(tab, "Mark"));
  DestroyAll(m_DicAwardIcon);
  DestroyAll(m_DicAwardDrag);
  SetChartSub(style);
}

void QVArenaChartMgr::OnClickMoreBtn() {
  QVArenaChart* w = m_QVArenaChart.get();
  // While the tip for style 9 is up there is nothing to switch between.
  if (!w || (m_allRank && m_Style == kCrossServerStyle) || !w->m_Texture) return;
  // Checked with count first, because operator[] would insert an empty entry.
  engine::GameObject* view = m_DicAwardIcon.count(0) ? m_DicAwardIcon[0].Get() : nullptr;
  // The podium's own state decides: if it is on, the list takes its place, and the other way
  // round.
  const bool podium = w->m_Texture->activeSelf();
  if (view) view->SetActive(podium);
  w->m_Texture->SetActive(!podium);
}

void QVArenaChartMgr::OnClickLoveBtn(engine::GameObject* button) {
  // Found by comparing the pressed button with those of the podium; it stays 0 for an unknown
  // button or an empty place.
  int32_t playerId = 0;
  if (m_QVArenaChart)
    for (int p = 0; p < QVArenaChart::kPlaces; ++p)
      if (m_QVArenaChart->m_Like[static_cast<size_t>(p)].Get() == button) playerId = m_podium[static_cast<size_t>(p)].playerId;
  // One like at a time: until the last one is answered, further taps are dropped.
  if (playerId == 0 || m_likePending.playerId != 0) return;
  protocol::FallInLoveWithCS like;
  like.playerId = playerId;
  // Style 0 goes out as board type 1; the other styles keep their number, so style 2 is sent as 2.
  like.rankType = m_Style == 0 ? 1 : m_Style;
  // One like per player and board each server day. The stored day is compared for equality, so
  // yesterday's entry stops counting by itself when the day number changes.
  if (auto it = m_likedOn.find({like.playerId, like.rankType}); it != m_likedOn.end() && it->second == ServerDay())
    return QVPopupWindow::ShowPopupWindow(T("ARENA_LIKED_TODAY"));
  // Recorded before sending, so that the reply finds the like it belongs to.
  m_likePending = {like.playerId, like.rankType};
  HttpMgr::HttpCmdRequest(Id(ProtocolId::E_RECHARGE_ARENAS_MSG_1626), like, true);
}

void QVArenaChartMgr::Liked(const Like& like) {
  QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_170"));
  const int32_t playerId = like.playerId;
  // With no like on record there is no count to raise.
  if (playerId == 0) return;
  m_likedOn[{playerId, like.rankType}] = ServerDay();
  // The player may stand on several boards, so the count goes up wherever the id is found and
  // stays right after a change of tab.
  for (ChartList* list : {&m_ArenaChartData_1, &m_ArenaChartData_3, &m_ArenaChartData_4, &m_ArenaChartData_5,
                          &m_ArenaChartData_8, &m_ArenaChartData_9})
    for (auto& [key, entry] : *list)
      if (entry.XnlDate_2 == playerId) ++entry.XnlDate_16;
  if (!m_QVArenaChart) return;
  // Rewrites just the count label of the places that show this player; the board is not rebuilt.
  if (ChartList* shown = ListOf(m_Style))
    for (int p = 1; p <= QVArenaChart::kPlaces; ++p)
      if (auto it = shown->find(p); it != shown->end() && it->second.XnlDate_2 == playerId)
        SetText(m_QVArenaChart->m_Place[static_cast<size_t>(p - 1)].Get(), "Num",
                uikit::Localization::Format("ACTIVITY_TITLE_166", it->second.XnlDate_16));
}

void QVArenaChartMgr::OnClickLookDataBtn(engine::GameObject* button) {
  const int place = QVUtils::ParseInt(TextAt(button, "data3"));
  // The button names its place counting from 1; a number outside the podium is ignored.
  if (!m_QVArenaChart || place < 1 || place > QVArenaChart::kPlaces) return;
  const PodiumPlayer& shown = m_podium[static_cast<size_t>(place - 1)];
  SendLook(shown.playerId, shown.serverId);
}

void QVArenaChartMgr::OnClickAwardsButton(engine::GameObject* row) {
  if (!row) return;
  SendLook(QVUtils::ParseInt(row->name()), static_cast<int32_t>(qvui::CellId(row)));
}

void QVArenaChartMgr::SendLook(int32_t playerId, int32_t serverId) {
  if (playerId == 0) return;
  protocol::SeeOtherPlayerInfoCS see;
  see.playerId = playerId;
  // Podium places and requests without a server id, as on the single-server boards, ask the server
  // the player is logged in to.
  see.serverId = serverId != 0 ? serverId : LoggedInServer();
  HttpMgr::HttpCmdRequest(Id(ProtocolId::E_PLAYER_INFO_8100), see, true);
}

void QVArenaChartMgr::OnClickCloseButton() {
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_WINDOW_CLOSE);
  // The handles are dropped before the window object is deleted, so nothing reaches for its parts
  // in between.
  if (m_QVArenaChart) m_QVArenaChart->SetUIData();
  CloseArenaUI();
  // When the flag is set, closing leads to the arena window; it is cleared so that the next close
  // does not open it again.
  if (m_ArenaOpen) {
    UI()->OpenUI("QVArena");
    m_ArenaOpen = false;
  }
}

void QVArenaChartMgr::CloseArenaUI() { UI()->DelUI(kUIName); }  // runs Close

// Run by Init and by Close, so a reopened window starts without the old rows and with no board
// counted.
void QVArenaChartMgr::ClearDictionaryDate() {
  DestroyAll(m_DicAwardIcon);
  DestroyAll(m_DicAwardDrag);
  for (ChartList* list : {&m_ArenaChartData_1, &m_ArenaChartData_2, &m_ArenaChartData_3, &m_ArenaChartData_4,
                          &m_ArenaChartData_5, &m_ArenaChartData_6})
    list->clear();
  m_bChartData_1 = 0;
}
