/*
 * Draws the guild ranking boards from lists already held in the shared guild data; it sends no
 * request itself. Two filters pick the board: m_RankStyle is matched with a list's scope and
 * m_RankStyle_1 with its getType. Init resets them and binds the buttons, and a tab button changes
 * one filter and redraws everything through SetWebUIData. For a player in a guild a fixed row sits
 * apart from the scrolling ones. Its data is taken from the first entry of a scope 0 board and
 * remembered for scope 1, so a scope 0 board has to be drawn first.
 */
#include "client/guild/qv_guild_rank_mgr.h"

#include <optional>

#include "client/core/qv_server_list_view.h"
#include "client/guild/qv_guild_common.h"
#include "client/guild/union_data_logic.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_layout.h"

using uikit::Localization;

namespace {

QVUIDataMgr* Data() { return QVUIDataMgr::Instance(); }
UnionDataLogic* Guild() { return UnionDataLogic::Instance(); }

// "<section><SERVERSCLECT_TITLE_8><name>" of the server with the id.
std::optional<std::string> ServerText(int32_t areaId) {
  // Returns nothing when no server has the id, and callers then leave their text alone. The server
  // name is escaped because the result is written as markup text.
  for (const protocol::ServerItem& s : QVServerListView::Get().Servers())
    if (s.srvId == areaId)
      return std::to_string(s.section) + Localization::Get("SERVERSCLECT_TITLE_8") + uikit::EscapeMarkup(s.srvName.value_or(""));
  return std::nullopt;
}

}  // namespace

// A missing parent or window leaves the handle empty and logs an error; the manager's methods test
// window() before they draw or bind.
QVGuildRank::QVGuildRank() {
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  m_window = parent ? parent->FindChild(UIName) : nullptr;
  if (!m_window) engine::Debug::LogError("QVGuildRank: the window is not loaded");
}

QVGuildRankMgr* QVGuildRankMgr::Current() {
  return dynamic_cast<QVGuildRankMgr*>(QVUISystem::Instance()->GetUIMgr("QVGuildRank"));
}

// The window object must exist before SetUIData, which binds the buttons on it. No rows are drawn
// here.
void QVGuildRankMgr::Init() {
  m_RankStyle = 0;
  m_RankStyle_1 = 1;
  m_QVGuildRank = std::make_unique<QVGuildRank>();
  SetUIData();
}

void QVGuildRankMgr::SetUIData() {
  engine::GameObject* w = m_QVGuildRank ? m_QVGuildRank->window() : nullptr;
  if (!w) return;
  auto tab = [this, w](const char* path, void (QVGuildRankMgr::*handler)()) {
    qvui::OnClick(w, path, [this, handler](engine::GameObject*) { (this->*handler)(); });
  };
  qvui::OnClick(w, "Body/CloseButton", [this](engine::GameObject*) { OnClickCloseButton(); });
  tab("Body/NoGuild/Button/ReanlPvpBtn", &QVGuildRankMgr::OnClickReanlPvpButton);
  tab("Body/NoGuild/Button/PvpBtn", &QVGuildRankMgr::OnClickPvpButton);
  tab("Body/NoGuild/Button/LocalRankBtn", &QVGuildRankMgr::OnClickLocalRankButton);
  tab("Body/NoGuild/Button/AllRankBtn", &QVGuildRankMgr::OnClickAllRankButton);
}

// The style is a reference to one of the two filters, and the other keeps its value: with type 2
// and scope 0 on show, the all-servers tab leads to type 2 and scope 1.
void QVGuildRankMgr::ShowBoard(int& style, int value) {
  style = value;
  SetWebUIData();
}

void QVGuildRankMgr::OnClickReanlPvpButton() { ShowBoard(m_RankStyle_1, 1); }
void QVGuildRankMgr::OnClickPvpButton() { ShowBoard(m_RankStyle_1, 2); }
void QVGuildRankMgr::OnClickLocalRankButton() { ShowBoard(m_RankStyle, 0); }
void QVGuildRankMgr::OnClickAllRankButton() { ShowBoard(m_RankStyle, 1); }

void QVGuildRankMgr::OnClickCloseButton() {
  if (m_QVGuildRank) m_QVGuildRank->SetUIData();
  QVUISystem::Instance()->DelUI("QVGuildRank");
}

void QVGuildRankMgr::FillCommon(engine::GameObject* row, const protocol::AllianceRanking& r) const {
  qvui::SetSprite(row, "Icon", std::to_string(r.iconId), true);
  qvui::SetPlainText(row, "Name2", r.handName);
  qvui::SetText(row, "LV", std::to_string(r.level));
  // The capacity is looked up from the guild's level: 23 members at a level that allows 30 gives
  // "23/30".
  qvui::SetText(row, "Num", std::to_string(r.currnetPop) + "/" + std::to_string(Data()->GetGuildMaxNum(r.level)));
  qvui::SetText(row, "JiFen", std::to_string(r.rankScore));
}

// Places the player's own guild outside the scroll view. Dragging is switched off since this row
// does not belong to the list, and the ordinary number label is hidden because the caller fills
// "NoOwn" or "NoOwn1". The entry in m_DicObjIcon4 lets the next redraw remove the row.
engine::GameObject* QVGuildRankMgr::FixedRow(engine::GameObject* parent) {
  engine::GameObject* row = qvui::PlaceAsset("Windows/QVGuildIcon4", "guild", parent, "1");
  if (!row) return nullptr;
  row->transform().localPosition = {-29, 63, 0};
  if (auto* drag = row->GetComponent<uikit::UIDragScrollView>()) drag->set_enabled(false);
  qvui::Show(row, "No", false);
  m_DicObjIcon4[0] = row;
  return row;
}

void QVGuildRankMgr::SetWebUIData() {
  engine::GameObject* w = m_QVGuildRank ? m_QVGuildRank->window() : nullptr;
  if (!w) return;
  const bool inGuild = Guild()->allianceInfo().allianceId != 0;
  const auto& lists = Guild()->allianceRankingInfo();

  // The rank is searched afresh on each redraw; 0 stands for not found and selects the text label
  // further down.
  m_allLv = 0;
  if (inGuild) {
    for (const protocol::AllianceRankingInfo& list : lists) {
      if (list.getType != 1 || list.scope != 1) continue;
      for (const protocol::AllianceRanking& r : list.rankings)
        if (r.name == m_AllianceRanking.name && r.rankScore == m_AllianceRanking.rankScore) {
          m_allLv = r.sort;
          if (auto text = ServerText(r.areaId)) m_strName = *text;
          break;
        }
      break;
    }
  }

  qvui::DestroyAllLater(m_DicObjIcon1);
  qvui::DestroyAllLater(m_DicObjIcon2);
  qvui::DestroyAllLater(m_DicObjIcon4);
  engine::GameObject* parent = qvui::Child(w, "Body/NoGuild", "guild");
  // In a guild the view is 294 high and not 400, which leaves room for the fixed row above it.
  if (inGuild)
    QVUISystem::Instance()->AddScrollView(1, parent, {-24, -82, 0}, {0, -53, 1000, 294}, {-5, 36, 0}, 1, 100, 105,
                                           m_DicObjIcon1);
  else
    QVUISystem::Instance()->AddScrollView(1, parent, {-24, -87, 0}, {0, 0, 1000, 400}, {-5, 145, 0}, 1, 100, 105,
                                           m_DicObjIcon1);
  engine::GameObject* view = m_DicObjIcon1.count(0) ? m_DicObjIcon1[0].Get() : nullptr;
  // Without a grid the scrolling rows are skipped, but the fixed row can still appear, since it
  // hangs on the parent.
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  qvui::Show(parent, "Tip/Tip7", m_RankStyle_1 == 1);
  qvui::Show(parent, "Tip/Tip9", m_RankStyle_1 != 1);

  auto listRow = [&](size_t i, const protocol::AllianceRanking& r) {
    engine::GameObject* row = grid ? qvui::PlaceAsset("Windows/QVGuildIcon4", "guild", grid, std::to_string(i + 1)) : nullptr;
    if (!row) return;
    // The number shown is the rank from the data, while the object's name comes from the position
    // in the list.
    qvui::SetText(row, "No", std::to_string(r.sort));
    // Scope 0 uses the plain name label; scope 1 uses another one and adds the guild's server.
    if (m_RankStyle == 0) {
      qvui::SetPlainText(row, "Name1", r.name);
    } else {
      qvui::Show(row, "Name3", true);
      qvui::SetPlainText(row, "Name3", r.name);
      if (auto text = ServerText(r.areaId)) {
        qvui::Show(row, "Where", true);
        qvui::SetText(row, "Where", *text);
      }
    }
    FillCommon(row, r);
  };
  bool fixedMade = false;
  for (const protocol::AllianceRankingInfo& list : lists) {
    if (list.getType != m_RankStyle_1 || list.scope != m_RankStyle) continue;
    for (size_t i = 0; i < list.rankings.size(); ++i) {
      const protocol::AllianceRanking& r = list.rankings[i];
      if (!inGuild) {
        listRow(i, r);
      } else if (m_RankStyle == 0) {
        if (i == 0) {
          // In a guild, the first entry of a scope 0 list is taken as the player's own. It is kept
          // for the scope 1 boards and left out of the scrolling rows.
          m_AllianceRanking = r;
          if (engine::GameObject* row = FixedRow(parent)) {
            qvui::Show(row, "NoOwn", true);
            qvui::SetText(row, "NoOwn", std::to_string(r.sort));
            qvui::SetPlainText(row, "Name1", r.name);
            FillCommon(row, r);
          }
        } else {
          listRow(i, r);
        }
      } else {
        // The fixed row is made once, with the first entry, so an empty ranking shows none. It
        // uses the remembered guild, and the first entry still gets its scrolling row.
        if (!fixedMade) {
          fixedMade = true;
          if (engine::GameObject* row = FixedRow(parent)) {
            if (m_allLv != 0) {
              qvui::Show(row, "NoOwn", true);
              qvui::SetText(row, "NoOwn", std::to_string(m_allLv));
            } else {
              qvui::Show(row, "NoOwn1", true);
              qvui::SetText(row, "NoOwn1", Localization::Get("ACTIVITY_TITLE_512"));
            }
            qvui::Show(row, "Name3", true);
            qvui::SetPlainText(row, "Name3", m_AllianceRanking.name);
            qvui::Show(row, "Where", true);
            qvui::SetText(row, "Where", m_strName);
            FillCommon(row, m_AllianceRanking);
          }
        }
        listRow(i, r);
      }
    }
  }
  // The grid is laid out once, after the rows have been added.
  if (grid)
    if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
}
