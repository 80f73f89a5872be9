/*
 * Runs the window in which an officer answers guild applications and sets the join level. Init
 * looks the window up, wires its buttons and draws one row per applicant from the guild store.
 * Answers go out as request 9006, and nothing here removes a row: the list changes when
 * SetWebUIData draws it again from the store. The arrows change only the local m_ApplyLv, which
 * CloseUI compares with the stored limit and sends as 9011 if they differ.
 */
#include "client/guild/qv_guild_application_mgr.h"

#include "client/guild/qv_guild_common.h"
#include "client/guild/union_data_logic.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_layout.h"

using qvguild::ProtocolId;
using uikit::Localization;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ToInt;

namespace {
QVUIDataMgr* Data() { return QVUIDataMgr::Instance(); }
UnionDataLogic* Guild() { return UnionDataLogic::Instance(); }
}  // namespace

// The window must already hang below parentTran. If it does not, the error is logged and the
// handle stays null, and the drawing methods then return without doing anything.
QVGuildApplication::QVGuildApplication() {
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  m_window = parent ? parent->FindChild(UIName) : nullptr;
  if (!m_window) engine::Debug::LogError("QVGuildApplication: the window is not loaded");
}

QVGuildApplicationMgr* QVGuildApplicationMgr::Current() {
  // Null when no manager is registered under the name or when it has another type, so callers must
  // check.
  return dynamic_cast<QVGuildApplicationMgr*>(QVUISystem::Instance()->GetUIMgr("QVGuildApplication"));
}

// The holder comes first because both calls below take the window from it.
void QVGuildApplicationMgr::Init() {
  m_QVGuildApplication = std::make_unique<QVGuildApplication>();
  SetUIData();
  SetWebUIData();
}

// m_ApplyLv is left as it is: CloseUI still reads it after DelUI.
void QVGuildApplicationMgr::Close() {
  m_QVGuildApplication.reset();
  m_DicObjIcon1.clear();
  m_DicObjIcon2.clear();
}

void QVGuildApplicationMgr::SetUIData() {
  engine::GameObject* w = m_QVGuildApplication ? m_QVGuildApplication->window() : nullptr;
  if (!w) return;
  auto click = [w](const char* path, std::function<void()> fn) {
    qvui::OnClick(w, path, [fn = std::move(fn)](engine::GameObject*) { fn(); });
  };
  click("Body/CloseButton", [this] { OnClickCloseButton(); });
  click("Body/NoGuild/Button/GuildBackBtn", [this] { OnClickCloseButton(); });
  click("Body/NoGuild/Button/GuildYesBtn", [] { OnClickAllYesButton(); });
  click("Body/NoGuild/Button/GuildNoBtn", [] { OnClickAllNoButton(); });
  click("Body/NoGuild/Button/LeftBtn1", [this] { OnClickLeftButton(); });
  click("Body/NoGuild/Button/RightBtn1", [this] { OnClickRightButton(); });
  // Starts from the stored limit, so calling this again while the window is open discards a level
  // that was edited but not yet sent.
  m_ApplyLv = Guild()->allianceInfoSC().applyLimit;
  m_MaxApplyLv = 80;
  m_MinApplyLv = Data()->GetActivityOpenLvs(OPENUI_GH);
  ShowLevel();
}

void QVGuildApplicationMgr::ShowLevel() {
  if (m_QVGuildApplication)
    qvui::SetText(m_QVGuildApplication->window(), "Body/NoGuild/Tip/Lable1", std::to_string(m_ApplyLv));
}

// Rebuilds the whole list rather than updating rows, so it can be called again whenever the stored
// list changes.
void QVGuildApplicationMgr::SetWebUIData() {
  engine::GameObject* w = m_QVGuildApplication ? m_QVGuildApplication->window() : nullptr;
  if (!w) return;
  qvui::DestroyAllLater(m_DicObjIcon1);
  qvui::DestroyAllLater(m_DicObjIcon2);
  qvui::Show(w, "Body/NoGuild/Tip/Tip7", false);
  QVUISystem::Instance()->AddScrollView(1, qvui::Child(w, "Body/NoGuild", "guild"), {-184, -58, 0}, {16, -15, 732, 480},
                                         {0, 160, 0}, 1, 105, 105, m_DicObjIcon1);
  // The count check keeps operator[] from inserting an empty entry when no scroll view was made.
  engine::GameObject* view = m_DicObjIcon1.count(0) ? m_DicObjIcon1[0].Get() : nullptr;
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  const auto& items = Guild()->applyForAllianceListSC().items;
  // Without a grid no row is made. The list is cut at kMaxRows: 130 applicants give rows "1" to
  // "100".
  for (size_t i = 0; grid && i < items.size() && i < kMaxRows; ++i) {
    const protocol::ApplyForAllianceItem& a = items[i];
    engine::GameObject* row = qvui::PlaceAsset("Windows/QVGuildIcon2", "guild", grid, std::to_string(i + 1));
    if (!row) break;
    const int dan = a.dan;
    // A dan of 0 has a fixed sprite; otherwise the number itself is the sprite name, so 7 shows
    // sprite "7".
    qvui::SetSprite(row, "Icon", dan == 0 ? "400100002" : std::to_string(dan));
    qvui::SetPlainText(row, "Name", a.playerName);
    qvui::SetText(row, "Lv", Localization::Format("LEVEL", a.level));
    qvui::SetText(row, "Flighting", std::to_string(a.fightingCapacity));
    // Copied because `a` refers into the store's list, which a later reply may replace while the
    // row's buttons still exist.
    const int32_t playerId = a.playerId;
    qvui::OnClick(row, "YesBtn", [this, playerId](engine::GameObject*) { OnClickAnswer(playerId, true); });
    qvui::OnClick(row, "NoBtn", [this, playerId](engine::GameObject*) { OnClickAnswer(playerId, false); });
  }
  if (grid)
    if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
  // Tests the stored list, not the rows drawn, so a row that could not be placed does not bring up
  // the tip for an empty list.
  if (items.empty()) qvui::Show(w, "Body/NoGuild/Tip/Tip7", true);
}

// Target 0 answers every application at once.
void QVGuildApplicationMgr::AnswerAll(bool accept) {
  protocol::ApplyForAllianceRetCS all;
  all.targetId = 0;
  all.accept = accept;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9006), all, true);
}

void QVGuildApplicationMgr::OnClickAllYesButton() { AnswerAll(true); }
void QVGuildApplicationMgr::OnClickAllNoButton() { AnswerAll(false); }

void QVGuildApplicationMgr::OnClickAnswer(int32_t playerId, bool accept) {
  // Id 0 would be read as "answer everybody", so a row without a player id must send nothing.
  if (playerId == 0) return;
  protocol::ApplyForAllianceRetCS answer;
  answer.targetId = playerId;
  answer.accept = accept;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9006), answer, true);
}

void QVGuildApplicationMgr::OnClickLeftButton() {
  // The lower bound is inclusive: with a minimum of 10, a level of 11 drops to 10 and the next tap
  // shows the popup.
  if (m_MinApplyLv < m_ApplyLv) {
    --m_ApplyLv;
    ShowLevel();
  } else {
    QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_288", m_MinApplyLv));
  }
}

void QVGuildApplicationMgr::OnClickRightButton() {
  // Inclusive as well: 79 rises to 80, and a further tap only shows the popup.
  if (m_ApplyLv < m_MaxApplyLv) {
    ++m_ApplyLv;
    ShowLevel();
  } else {
    QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_289", m_MaxApplyLv));
  }
}

void QVGuildApplicationMgr::OnClickCloseButton() {
  // Clears the window handle, so IsShown is false from here on.
  if (m_QVGuildApplication) m_QVGuildApplication->SetUIData();
  CloseUI();
}

void QVGuildApplicationMgr::CloseUI() {
  QVUISystem::Instance()->DelUI("QVGuildApplication");
  // Compares the end values, not the taps: going from 20 to 25 and back to 20 sends nothing.
  if (m_ApplyLv != Guild()->allianceInfoSC().applyLimit) {
    protocol::SetAllianceJoinLimitCS limit;
    limit.joinLevel = m_ApplyLv;
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9011), limit, true);
  }
}
