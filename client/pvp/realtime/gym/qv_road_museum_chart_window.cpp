/*
 * Shows the rankings of one gym at a time: a scrolling list, the player's own entry in a fixed
 * row, and tabs to change gym. Opening the window or tapping a tab leads to UpdateRankingInfo,
 * which draws what the data manager holds or sends request 1723, whose reply OnRankings draws.
 * Rows are kept and filled again from one list to the next, so Show must overwrite what an earlier
 * entry left behind. A tapped row asks for its player, and the window, not the row, opens the
 * panel when the 8100 reply arrives.
 */
#include "client/pvp/realtime/gym/qv_road_museum_chart_window.h"

#include <fmt/format.h>

#include <string>

#include "client/core/qv_macro.h"
#include "client/core/qv_player_screens.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/gym/qv_pvp_road_museum_data_mgr.h"
#include "client/pvp/realtime/gym/qv_road_museum_tabs.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace {

using qvui::Part;

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;
using L = uikit::Localization;

constexpr const char* kOwner = "QVRoadMuseumChartWindow";

// Parts looked up in the asset may be null, so callers pass them on unchecked and a missing one is
// skipped.
void SetShown(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// An entry can come without player data; 0 then stands for no player, and callers must not treat
// it as an id that matches.
int32_t PlayerIdOf(const protocol::RankingsItem& item) { return item.pinfo ? item.pinfo->id : 0; }

}  // namespace

// ---- row ----

QVChartItem* QVChartItem::Create(engine::GameObject* parent, const protocol::RankingsItem& item, int32_t gymId) {
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVChartItem", parent);
  if (!go) return nullptr;
  go->transform().localScale = engine::Vector3::one();
  // The component may already sit on the asset; adding a second one would leave two handlers on
  // the same row.
  auto* row = go->GetComponent<QVChartItem>();
  if (!row) row = go->AddComponent<QVChartItem>();
  row->Show(item, gymId, false);
  return row;
}

void QVChartItem::Awake() {
  engine::GameObject* r = gameObject();
  rankingLabel = Part<uikit::UILabel>(r, "rankingLabel");
  rankingSprite = Part<uikit::UISprite>(r, "rankingSprite");
  levelLabel = Part<uikit::UILabel>(r, "levelLabel");
  nameLabel = Part<uikit::UILabel>(r, "nameLabel");
  scoreLabel = Part<uikit::UILabel>(r, "scoreLabel");
  iconSprite = Part<uikit::UISprite>(r, "iconSprite");
  myChartGo = qvui::At(r, "myChartGo");
  // The asset's own size is kept because Show changes the font of this label and later has to put
  // it back.
  if (rankingLabel) assetRankFont_ = rankingLabel->fontSize;
  if (auto* listener = uikit::UIEventListener::Get(r))
    qvui::OnClick(listener->gameObject(), [this](engine::GameObject* g) { OnClickItem(g); });
}

// Fills the row as the fixed own row or as a list row. An entry ranked 2 appears in the list as
// the badge sprite "41" (39 + 2) with the number hidden, but in the fixed row as the plain text
// "2" with the badge hidden. Rank 4 in the list is the text "4" without a badge.
void QVChartItem::Show(const protocol::RankingsItem& item, int32_t gymId, bool isFixed) {
  // The row keeps the entry and its gym, since a later tap has only the row to read them from.
  m_RankingItem = item;
  m_RoadMuseumId = gymId;
  uikit::UILabel* rank = rankingLabel.Get();
  uikit::UISprite* badge = rankingSprite.Get();
  if (isFixed) {
    if (rank) {
      const bool unranked = item.ranking == 0;
      rank->set_text(unranked ? L::Get("ACTIVITY_TITLE_512") : std::to_string(item.ranking));
      // Both sizes are set each time: the fixed row is reused, so a ranked entry after an unranked
      // one must get the asset's size back.
      rank->fontSize = unranked ? kUnrankedFont : assetRankFont_;
    }
    SetShown(myChartGo.Get(), true);
    SetShown(badge ? badge->gameObject() : nullptr, false);
    SetShown(rank ? rank->gameObject() : nullptr, true);
  } else {
    SetShown(myChartGo.Get(), false);
    const bool podium = item.ranking >= 1 && item.ranking <= 3;
    if (podium) {
      if (badge) badge->set_spriteName(std::to_string(39 + item.ranking));
    } else if (rank) {
      rank->set_text(std::to_string(item.ranking));
      rank->fontSize = kListRankFont;
    }
    SetShown(badge ? badge->gameObject() : nullptr, podium);
    SetShown(rank ? rank->gameObject() : nullptr, !podium);
  }
  // Without player data a default record is used, so a reused row doesn't go on showing the
  // previous player's level, name or icon.
  const protocol::PlayerInfo info = item.pinfo ? *item.pinfo : protocol::PlayerInfo{};
  qvui::SetText(levelLabel.Get(), L::Format("LEVEL", info.lv));
  // Server and player names are the players' own text: never read as markup.
  qvui::SetText(nameLabel.Get(), uikit::EscapeMarkup(QVPVPRoadMuseumDataMgr::GetPlayerShowName(
                               item.serverId, info.name.value_or(std::string()))));
  qvui::SetText(scoreLabel.Get(), std::to_string(item.gymScore));
  if (uikit::UISprite* icon = iconSprite.Get()) icon->set_spriteName(info.iconUrl.value_or(std::string()));
  // A kept row may have been hidden by a shorter list before, so showing an entry also turns it on
  // again.
  gameObject()->SetActive(true);
}

void QVChartItem::OnClickItem(engine::GameObject* /*touched*/) {
  const int32_t playerId = PlayerIdOf(m_RankingItem);
  if (playerId == 0) {
    engine::Debug::LogWarning("QVChartItem: the row shows no player; nothing asked");
    return;
  }
  QVInteractionDataMgr::SendSeeTargetInfoMessage(playerId, m_RoadMuseumId, m_RankingItem.serverId);
}

// ---- window ----

QVRoadMuseumChartWindow* QVRoadMuseumChartWindow::Create(int32_t gymId) {
  auto* wnd = qvui::OpenStackWindow<QVRoadMuseumChartWindow>(kAsset, QVWindowID::E_WINDOW_ID_ROAD_MUSEUM_CHART, kOwner);
  if (wnd) wnd->Show(gymId);
  return wnd;
}

void QVRoadMuseumChartWindow::Awake() {
  engine::GameObject* r = gameObject();
  chartTypeItem = qvui::At(r, "chartTypeItem");
  chartTypeGrid = Part<uikit::UIGrid>(r, "chartTypeGrid");
  chartPanel = Part<uikit::UIPanel>(r, "chartRoot/chartPanel");
  chartTrans = qvui::At(r, "chartRoot/chartPanel");
  chartItemGrid = Part<uikit::UIGrid>(r, "chartRoot/chartPanel/chartItemGrid");
  closeBtn = qvui::At(r, "closeBtn");
  nullTips = qvui::At(r, "nullTips");
  // The fixed row is part of the window's asset, unlike the list rows made at run time. If it is
  // missing the window still works, as UpdateRanking checks for it.
  if (engine::GameObject* own = r->Find("myChartItem")) {
    auto* row = own->GetComponent<QVChartItem>();
    myChartItem = row ? row : own->AddComponent<QVChartItem>();
  } else {
    engine::Debug::LogError("QVRoadMuseumChartWindow: the fixed row is missing from the asset");
  }
  if (chartTypeItem) chartTypeItem->SetActive(false);
  if (auto* listener = closeBtn ? uikit::UIEventListener::Get(closeBtn.Get()) : nullptr)
    qvui::OnClick(listener->gameObject(), [this](engine::GameObject* g) { OnCloseWindow(g); });
  // Listening starts here so that the handlers are in place before Show sends its first request.
  // Rankings are taken as a raw frame because OnRankings must also react when decoding fails.
  m_replies
      .OnFrame(
          ProtocolId::E_GET_ROAD_MUSEUM_RANKING_INFO_1723, [this](const Rsp& rsp) { OnRankings(rsp); },
          [this](const Rsp& rsp) {
            // A refusal names no gym: every gym may be asked again.
            asking_.clear();
            QVReplyTable::ShowRefusal(rsp);
          })
      .On<protocol::HPSeeOtherPlayerInfoSC>(ProtocolId::E_PLAYER_INFO_8100,
                                            [this](const protocol::HPSeeOtherPlayerInfoSC& see) { ShowPlayer(see); })
      .Listen(this);
}

// The reply handlers hold this window's pointer, so they must be stopped before it is gone.
void QVRoadMuseumChartWindow::OnDestroy() { m_replies.Stop(); }

void QVRoadMuseumChartWindow::Show(int32_t gymId) {
  // Loaded by the gym window already; a window opened elsewhere first reads it here.
  QVPVPRoadMuseumDataMgr::GetInstance()->LoadLocalData();
  qvgym::BuildGymTabs(chartTypeItem.Get(), chartTypeGrid.Get(), gymId,
                      [this](engine::GameObject* tab) { OnClickChartTypeItem(tab); }, kOwner);
  UpdateRankingInfo(gymId);
}

engine::GameObject* QVRoadMuseumChartWindow::TabOf(int32_t gymId) const {
  return qvgym::FindGymTab(chartTypeGrid.Get(), gymId);
}

// Held rankings are drawn at once and nothing is sent, even if the held list is empty.
void QVRoadMuseumChartWindow::UpdateRankingInfo(int32_t gymId) {
  if (const auto* stored = QVPVPRoadMuseumDataMgr::GetInstance()->GetRankingInfo(gymId)) {
    UpdateRanking(*stored, gymId);
    return;
  }
  // One request per gym is pending at a time: a second tap on gym 2 before its reply finds 2 in
  // the set and sends nothing. OnRankings or a refusal takes the mark away again.
  if (!asking_.insert(gymId).second) return;
  protocol::GymRankingsCS ask;
  ask.gymId = gymId;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_GET_ROAD_MUSEUM_RANKING_INFO_1723), ask);
}

// Fits the existing rows to the list. With five rows and three entries, rows 0 to 2 are filled and
// rows 3 and 4 hidden; with two rows and four ranked entries, two are filled and two made. Rows
// are hidden, not destroyed, so the next longer list can use them.
void QVRoadMuseumChartWindow::UpdateRanking(const std::vector<protocol::RankingsItem>& list, int32_t gymId) {
  QVChartItem* own = myChartItem.Get();
  if (list.empty()) {
    for (auto& row : m_ChartItemList)
      if (row) row->gameObject()->SetActive(false);
    SetShown(own ? own->gameObject() : nullptr, false);
    SetShown(nullTips.Get(), true);
    if (chartItemGrid) chartItemGrid->Reposition();
    return;
  }
  SetShown(nullTips.Get(), false);
  engine::GameObject* grid = chartItemGrid ? chartItemGrid->gameObject() : nullptr;
  const size_t made = m_ChartItemList.size();
  for (size_t i = 0; i < made; ++i) {
    QVChartItem* row = m_ChartItemList[i].Get();
    if (!row) continue;
    if (i < list.size()) row->Show(list[i], gymId, false);
    else row->gameObject()->SetActive(false);
  }
  // Rows are made for ranked entries only; rows made earlier show entries by position.
  for (size_t i = made; i < list.size(); ++i) {
    if (list[i].ranking == 0 || !grid) continue;
    if (QVChartItem* row = QVChartItem::Create(grid, list[i], gymId)) m_ChartItemList.emplace_back(row);
  }
  const protocol::RankingsItem* mine = nullptr;
  // An id of 0 must match nothing, or an entry without player data, which also yields 0, would be
  // taken for the player's own.
  const int32_t me = QVPlayer::sharedInstance()->GetId();
  for (const protocol::RankingsItem& item : list)
    if (me != 0 && PlayerIdOf(item) == me) {
      mine = &item;
      break;
    }
  // Without an own entry the fixed row would keep another gym's: it is hidden.
  if (own) {
    if (mine) own->Show(*mine, gymId, true);
    own->gameObject()->SetActive(mine != nullptr);
  }
  // Laid out last, once it is settled which rows exist and which are shown.
  if (chartItemGrid) chartItemGrid->Reposition();
}

void QVRoadMuseumChartWindow::OnClickChartTypeItem(engine::GameObject* tab) {
  const int32_t gymId = qvgym::GymOfTab(tab);
  if (gymId == 0) return;
  // The scroll position belongs to the previous gym's list, so it is reset before the new one is
  // drawn.
  qvgym::ResetScroll(chartPanel.Get(), chartTrans.Get());
  UpdateRankingInfo(gymId);
}

void QVRoadMuseumChartWindow::OnCloseWindow(engine::GameObject* /*touched*/) {
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_ROAD_MUSEUM_CHART);
}

// Draws from the reply itself, so the result doesn't depend on whether the data manager has stored
// it yet. An undecodable reply gives no usable gym id, so all marks are cleared; otherwise the gym
// it was meant for could never be asked again from this window.
void QVRoadMuseumChartWindow::OnRankings(const Rsp& rsp) {
  protocol::GymRankingsSC reply;
  if (!QVReplyTable::Decode(rsp, reply, "QVRoadMuseumChartWindow")) {
    asking_.clear();
    return;
  }
  asking_.erase(reply.gymId);
  UpdateRanking(reply.itmes, reply.gymId);
}

void QVRoadMuseumChartWindow::ShowPlayer(const protocol::HPSeeOtherPlayerInfoSC& see) {
  if (!see.playerInfo) {
    engine::Debug::LogError("QVRoadMuseumChartWindow: a player information reply that names no player; not shown");
    return;
  }
  // The panel from the last time is handed over for reuse. A null result leaves the remembered one
  // in place.
  engine::GameObject* panel = QVPlayerScreens::Get().ShowPlayerInfoPanel(*see.playerInfo, gameObject(), m_InfoShow.Get());
  if (panel) m_InfoShow = panel;
}
