// The guild window's logs and icon dialogs (components on their assets).
#include <algorithm>
#include <string>

#include "client/core/qv_server_zone.h"
#include "client/guild/qv_guild_mgr.h"
#include "client/guild/union_data_logic.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_layout.h"

using uikit::Localization;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ToInt;

namespace {

// A log's moment as the server's clock read it (the city's clock's zone).
QVDateTime ServerTime(int64_t logTime) {
  // Log times are in seconds and the conversion takes milliseconds. Clamping before the
  // multiplication keeps an absurd value from overflowing it.
  constexpr int64_t kSecondsLimit = QVDateTime::kMaxTicks / QVDateTime::kTicksPerSecond;
  return QVServerZoneDateTime(std::clamp(logTime, -kSecondsLimit, kSecondsLimit) * 1000);
}

// Pads 7 to "07" and leaves 12 as it is; meant for the non-negative parts of a date.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// The result is also the key that groups log lines by day. It holds no year, so the same date in
// two years falls under one heading.
std::string QVGuildLogsRun::getYueTime(int64_t logTime) {
  const QVDateTime t = ServerTime(logTime);
  return Localization::Format("ACTIVITY_TITLE_297", TwoDigits(t.Month()), TwoDigits(t.Day()));
}

std::string QVGuildLogsRun::getShiTime(int64_t logTime) {
  const QVDateTime t = ServerTime(logTime);
  return TwoDigits(t.Hour()) + ":" + TwoDigits(t.Minute());
}

// Rebuilds the whole log from the last list held by UnionDataLogic: old views are dropped, entries
// are grouped by day, then headings and lines are laid out as rows of one page object.
void QVGuildLogsRun::SetInitUI() {
  qvui::DestroyAllLater(m_DicObjIcon1);
  m_DicObjIcon4.clear();
  engine::GameObject* body = qvui::Child(gameObject(), "Body/NoGuild", "guild");
  if (!body) return;
  QVUISystem::Instance()->AddScrollView(1, body, {0, -6, 0}, {0, -15, 600, 380}, {0, 30, 0}, 1, 115, 115,
                                         m_DicObjIcon1);
  engine::GameObject* view = m_DicObjIcon1.count(0) ? m_DicObjIcon1[0].Get() : nullptr;
  if (view)
    if (auto* panel = view->GetComponent<uikit::UIPanel>()) panel->depth = 151;
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  engine::GameObject* page = grid ? qvui::PlaceAsset("Windows/QVGuildIcon5", "guild", grid, "1") : nullptr;

  for (const protocol::Alliancelog& log : UnionDataLogic::Instance()->allianceLogListSC().logMsgs) {
    const std::string day = getYueTime(log.logTime);
    // The content is escaped so that text from the server cannot act as label markup; an entry
    // without content shows its time alone.
    const std::string line = getShiTime(log.logTime) + "   " + uikit::EscapeMarkup(log.content.value_or(""));
    // A linear search keeps the days in the order the list first names them, and gathers entries
    // of one day even when they are not adjacent.
    auto it = std::find_if(m_DicObjIcon4.begin(), m_DicObjIcon4.end(), [&](const auto& d) { return d.first == day; });
    if (it == m_DicObjIcon4.end()) it = m_DicObjIcon4.insert(m_DicObjIcon4.end(), {day, GongHuiLog{}});
    it->second.Log.push_back(line);
  }
  int n = 0;
  auto row = [&](const char* asset, const std::string& text) {
    // The count moves on only when a row was made, so names and positions have no gaps: a heading
    // and two lines become "1", "2", "3" at y 100, 50 and 0.
    engine::GameObject* r = page ? qvui::PlaceAsset(std::string("Windows/") + asset, "guild", page, std::to_string(n + 1)) : nullptr;
    if (!r) return;
    r->transform().localPosition = {0, 100.0f - 50.0f * static_cast<float>(n), 0};
    qvui::SetText(r, "Label", text);
    ++n;
  };
  for (const auto& [day, lines] : m_DicObjIcon4) {
    // Only the heading is escaped here, as the lines were escaped when they were built.
    row("QVGuildIcon6", uikit::EscapeMarkup(day));
    for (const std::string& line : lines.Log) row("QVGuildIcon7", line);
  }
  // No rows can mean an empty log, but also that the page or the row assets could not be made.
  if (n == 0) qvui::Show(body, "Label", true);
}

// ---- icon choice ----

void QVGuildHeadPortraitRun::Start() {
  // These fields must be set before SetInitUI, which reads them to build the cells. The selection
  // starts at the current icon, so confirming without a choice sends nothing.
  const protocol::AllianceInfoSC& g = UnionDataLogic::Instance()->allianceInfoSC();
  m_StartIcon = g.iconId;
  m_MaxIcon = g.iconNum;
  m_SelectNum = m_StartIcon;
  SetInitUI();
}

void QVGuildHeadPortraitRun::SetInitUI() {
  qvui::DestroyAllLater(m_DicObjIcon1);
  qvui::DestroyAllLater(m_DicObjIcon2);
  engine::GameObject* body = qvui::Child(gameObject(), "Body/NoGuild", "guild");
  if (!body) return;
  QVUISystem::Instance()->AddScrollView(1, body, {0, -15, 0}, {0, -15, 500, 220}, {0, 30, 0}, 4, 115, 115,
                                         m_DicObjIcon1);
  engine::GameObject* view = m_DicObjIcon1.count(0) ? m_DicObjIcon1[0].Get() : nullptr;
  if (view)
    if (auto* panel = view->GetComponent<uikit::UIPanel>()) panel->depth = 151;
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  auto cell = [&](int n) {
    engine::GameObject* c = grid ? qvui::PlaceAsset("Windows/QVGuildIcon3", "guild", grid, std::to_string(n)) : nullptr;
    if (!c) return;
    qvui::SetSprite(c, "Icon", std::to_string(n), true);
    qvui::OnClick(c, [this, n](engine::GameObject*) { OnClickIconButton(n); });
  };
  // The guild's current icon comes first, the rest follow in order: with icon 3 of 5 the cells are
  // 3, 1, 2, 4, 5. A current icon outside the range gets no cell.
  if (m_StartIcon >= 1 && m_StartIcon <= m_MaxIcon) cell(m_StartIcon);
  for (int n = 1; n <= m_MaxIcon; ++n)
    if (n != m_StartIcon) cell(n);
  if (grid)
    if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
  qvui::OnClick(body, "Button/YesBtn", [this](engine::GameObject*) { OnClickYesButton(); });
}

// A tap only records the choice; the request waits for the yes button.
void QVGuildHeadPortraitRun::OnClickIconButton(int icon) { m_SelectNum = icon; }

void QVGuildHeadPortraitRun::OnClickYesButton() {
  if (m_SelectNum != m_StartIcon) {
    protocol::ChangeAllianceIconCS change;
    change.iconIndex = m_SelectNum;
    HttpMgr::HttpCmdRequest(ToInt(qvguild::ProtocolId::E_RECHARGE_GUILD_MSG_9009), change, true);
  }
  // The dialog closes whether or not a change was sent, and the outcome of the request is not
  // looked at here.
  if (QVGuildMgr* mgr = QVGuildMgr::Current()) mgr->CloseGuildTransferUI();
}
