/*
 * Builds and drives the server chooser from the section and server lists held in the component.
 * InitDateHttp builds the window on first use and later just shows it again; the build ends on
 * either the account's roles or the servers of one section. Section, server and role entries carry
 * an id as their object name, and the click handlers read it back to find the data. Picking a
 * server hides the window for reuse, while closing destroys it, so the next opening builds from
 * the current lists.
 */
#include "client/login/qv_server_select.h"

#include "client/app/qv_app_manager.h"
#include "client/core/qv_sound_mgr.h"
#include "client/login/qv_login_labels.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_login_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

using uikit::Localization;

qvServerSelect* qvServerSelect::m_self = nullptr;

namespace {

// The number an entry carries in its object name; 0 when it carries none.
int32_t EntryNumber(const engine::GameObject* entry) {
  if (!entry) return 0;
  try {
    size_t used = 0;
    const int32_t n = std::stoi(entry->name(), &used);
    // The whole name must be used up, as stoi stops quietly at the first character that is no
    // digit: "12" gives 12, but "12a" gives 0. A name with no leading number, or one out of range,
    // throws and also ends as 0.
    return used == entry->name().size() ? n : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

engine::GameObject* Instantiate(const char* asset, engine::GameObject* parent) {
  engine::GameObject* tpl = engine::Resources::Load(asset);
  return tpl ? QVUISystem::InstantiateObject(tpl, parent) : nullptr;
}

void OnClick(engine::GameObject* go, std::function<void(engine::GameObject*)> fn) {
  if (go) qvui::OnClick(go, std::move(fn));
}

}  // namespace

bool qvServerSelect::IsVisible(const protocol::ServerItem& server) {
  const bool review = server.srvId == QVLoginWindow::CST_REVIEW_SERVER_ID;
  return QVAppManager::IsApCheck() ? review : !review;
}

std::string qvServerSelect::StateIcon(int32_t state) {
  switch (state) {
    case 1: return "13";
    case 2: return "16";
    case 3: return "15";
    case 4: return "12";
    default: return {};
  }
}

void qvServerSelect::Awake() {
  m_self = this;
  // The login itself goes on elsewhere; a refused server login shows why here.
  m_replies.OnFrame(
      QVNetworkProtocol::ProtocolId::E_LOGIN_LOGIN_SERVER_10003, [](const QVReplyTable::Frame&) {},
      &qvServerSelect::OnServerSelectResp);
  m_replies.Listen(this);
}

void qvServerSelect::OnServerSelectResp(const QVReplyTable::Frame& refused) { QVReplyTable::ShowRefusal(refused); }

void qvServerSelect::OnDestroy() {
  m_replies.Stop();
  DestroyWindow();
  // Cleared only when it still points here, so a newer instance that has taken over in Awake keeps
  // its place.
  if (m_self == this) m_self = nullptr;
}

engine::GameObject* qvServerSelect::window() const {
  auto it = m_DicServerSelect_1.find(0);
  return it == m_DicServerSelect_1.end() ? nullptr : it->second.Get();
}

void qvServerSelect::InitDateHttp() {
  // An existing window is shown as it was built; changes to the lists since then appear only after
  // DestroyWindow has emptied the map.
  if (m_DicServerSelect_1.empty()) return SetServerSelect();
  for (auto& [key, go] : m_DicServerSelect_1) {
    if (!go) continue;
    go->SetActive(true);
  }
}

void qvServerSelect::SetServerSelect() {
  engine::GameObject* tpl = engine::Resources::Load(kWindowAsset);
  // All three assets are checked before anything is created, so a missing one leaves no half-built
  // window and an empty map, and the next InitDateHttp tries again.
  if (!tpl || !engine::Resources::Load(kSectionAsset) || !engine::Resources::Load(kServerAsset)) {
    engine::Debug::LogError("qvServerSelect: a window asset is missing; nothing is built");
    return;
  }
  engine::GameObject* win = QVUISystem::InstantiateObject(tpl, gameObject());
  win->set_name("QVServerSelect");
  win->transform().localPosition = {0, 57, 0};
  OnClick(win->Find("CloseButton"), [this](engine::GameObject*) { OnClickCloseServer(); });
  SetLabel(win->Find("Tip1"), Localization::Get("SERVERSCLECT_TITLE_12"));
  SetLabel(win->Find("Tip2"), m_DengRuServer);

  engine::GameObject* grid = win->Find("ActivityList/QVScrollViewVertical/Grid");
  const int count = static_cast<int>(m_QVServerData.size());
  std::vector<uikit::UIToggle*> tabs;
  for (int i = 0; i < count && grid; ++i) {
    const protocol::ServerSection& sec = m_QVServerData[static_cast<size_t>(i)];
    engine::GameObject* entry = Instantiate(kSectionAsset, grid);
    if (!entry) break;
    entry->set_name(std::to_string(sec.sectionId));
    OnClick(entry, [this](engine::GameObject* go) { OnClickServerSelectList(go); });
    // Escaping covers only the server's text; the color tags are appended afterwards so that they
    // still work as markup. State 2 wins over the recommended flag.
    std::string name = uikit::EscapeMarkup(sec.name.value_or(""));  // the server's text, shown as written
    if (sec.state == 2)
      name += "[00ff00]" + Localization::Get("SERVERSCLECT_TITLE_14") + "[-]";
    else if (sec.recommend)
      name += "[FF0000]" + Localization::Get("SERVERSCLECT_TITLE_13") + "[-]";
    SetMarkupLabel(entry->Find("Name"), name);
    // The last section on top, each earlier one 70 lower.
    entry->transform().localPosition = {2, 155.0f - 70.0f * static_cast<float>(count - 1 - i), 0};
    tabs.push_back(entry->GetComponent<uikit::UIToggle>());
  }
  // Only the last section's tab stays on; the tabs are one choice, so they
  // are switched once all of them stand.
  if (tabs.size() > 1)
    for (size_t i = 0; i + 1 < tabs.size(); ++i)
      if (tabs[i]) tabs[i]->set_value(false);

  bool anyRole = false;
  int recommended = 0;
  engine::GameObject* pos = win->Find("ActivityShow/qvServerSelect/Pos");
  // The loop runs on after two recommended servers are placed, because a later visible server with
  // a role still decides which page opens. The two entries stand at x -64 and 196.
  for (const protocol::ServerItem& s : m_QVServerSelectData) {
    if (!IsVisible(s)) continue;
    anyRole = anyRole || s.playerInfo.has_value();
    if (!s.recommend || recommended >= 2 || !pos) continue;
    engine::GameObject* entry = Instantiate(kServerAsset, pos);
    if (!entry) break;
    entry->transform().localPosition = {260.0f * static_cast<float>(recommended) - 64.0f, -26, 0};
    FillServerEntry(entry, s);
    ++recommended;
  }
  // The window must be registered before either page is filled, since NewScrollList finds it
  // through window(), which reads this slot.
  m_DicServerSelect_1[0] = engine::Handle<engine::GameObject>(win);
  if (anyRole) {
    if (auto* two = win->Find("ActivityShow/qvServerSelect/2")) two->SetActive(true);
    if (auto* one = win->Find("ActivityShow/qvServerSelect/1")) one->SetActive(false);
    SetPlayShow();
  } else {
    // The count stands in for the last section's number: with three sections this lists the
    // servers whose section is 3, which matches the top tab as long as section ids run from 1.
    SetServerSclectShow(count);
  }
}

void qvServerSelect::FillServerEntry(engine::GameObject* entry, const protocol::ServerItem& server) {
  // OnClickServerSubBtn reads this name back through EntryNumber, so it must stay the bare id.
  entry->set_name(std::to_string(server.srvId));
  OnClick(entry, [this](engine::GameObject* go) { OnClickServerSubBtn(go); });
  SetLabel(entry->Find("Name"), server.srvName.value_or(""));
  if (auto* big = entry->Find("BigServer")) {
    big->SetActive(true);
    SetLabel(big->Find("Name"), std::to_string(server.section) + Localization::Get("SERVERSCLECT_TITLE_8"));
  }
  const std::string icon = StateIcon(server.state);
  if (auto* go = entry->Find("Icon"); go && !icon.empty())
    if (auto* sprite = go->GetComponent<uikit::UISprite>()) sprite->set_spriteName(icon);
}

// Puts a fresh list under the window and retires the one before it, so the server and role pages
// replace each other in slot 0. On null the old list is left as it was and the callers add no
// entries.
engine::GameObject* qvServerSelect::NewScrollList(engine::Vector3 position) {
  engine::GameObject* win = window();
  engine::GameObject* holder = win ? win->Find("ActivityShow/qvServerList") : nullptr;
  engine::GameObject* tpl = engine::Resources::Load(kScrollAsset);
  if (!holder || !tpl) {
    engine::Debug::LogError("qvServerSelect: no scroll list for the servers");
    return nullptr;
  }
  engine::GameObject* list = QVUISystem::InstantiateObject(tpl, holder);
  if (auto it = m_DicServerSelect_2.find(0); it != m_DicServerSelect_2.end() && it->second) {
    // Gone from view and from lookups at once; destroyed at the end of the frame.
    engine::GameObject* old = it->second.Get();
    old->SetActive(false);
    old->set_name("QVScrollViewVertical(old)");
    engine::Destroy(old);
  }
  list->set_name("QVScrollViewVertical");
  list->transform().localPosition = position;
  m_DicServerSelect_2[0] = engine::Handle<engine::GameObject>(list);
  return list;
}

void qvServerSelect::SetServerSclectShow(int32_t section) {
  // Switches away from the role page, which a build with roles leaves showing, when a section tab
  // is clicked.
  for (auto& [key, win] : m_DicServerSelect_1) {
    if (!win) continue;
    if (auto* one = win->Find("ActivityShow/qvServerSelect/1")) one->SetActive(true);
    if (auto* two = win->Find("ActivityShow/qvServerSelect/2")) two->SetActive(false);
  }
  engine::GameObject* list = NewScrollList({14, 419, 0});
  if (auto* panel = list ? list->GetComponent<uikit::UIPanel>() : nullptr)
    panel->baseClipRegion = {78, -434, 554, 172};
  engine::GameObject* grid = list ? list->Find("Grid") : nullptr;
  if (!grid) return;
  // Counts only the entries placed, so skipped servers leave no gaps. Two share a row: n = 3 gives
  // x 120 and, as 3 / 2 is 1, y -455.
  int n = 0;
  for (const protocol::ServerItem& s : m_QVServerSelectData) {
    if (!IsVisible(s) || s.section != section) continue;
    engine::GameObject* entry = Instantiate(kServerAsset, grid);
    if (!entry) return;
    entry->transform().localPosition = {n % 2 == 0 ? -140.0f : 120.0f, -395.0f - 60.0f * static_cast<float>(n / 2), 0};
    FillServerEntry(entry, s);
    ++n;
  }
}

void qvServerSelect::SetPlayShow() {
  const bool haveEntry = engine::Resources::Load(kRoleAsset) != nullptr;
  engine::GameObject* list = NewScrollList({123, 6, 0});
  if (auto* panel = list ? list->GetComponent<uikit::UIPanel>() : nullptr)
    panel->baseClipRegion = {-31, -20, 538, 170};
  engine::GameObject* grid = list ? list->Find("Grid") : nullptr;
  if (!haveEntry || !grid) return;
  // The same two-column walk with rows 100 apart: the third role, n = 2, stands at x -158, y -105.
  int n = 0;
  for (const protocol::ServerItem& s : m_QVServerSelectData) {
    if (!s.playerInfo) continue;
    const protocol::PlayerInfo& role = *s.playerInfo;
    engine::GameObject* entry = Instantiate(kRoleAsset, grid);
    if (!entry) return;
    entry->transform().localScale = {0.85f, 0.85f, 1};
    entry->transform().localPosition = {n % 2 == 0 ? -158.0f : 102.0f, -5.0f - 100.0f * static_cast<float>(n / 2), 0};
    SetLabel(entry->Find("Icon/Label"), role.name.value_or(""));
    SetLabel(entry->Find("Icon/LV"), Localization::Format("LEVEL", role.lv));
    std::string icon = role.iconUrl.value_or("");
    if (QVAppManager::IsApCheck()) icon = QVAppManager::GetReviewPortrait();
    // Runs after the review portrait is substituted, so "0" becomes "1" whichever source it came
    // from.
    if (icon == "0") icon = "1";
    if (auto* go = entry->Find("Icon/Icon1"))
      if (auto* sprite = go->GetComponent<uikit::UISprite>()) sprite->set_spriteName(icon);
    SetLabel(entry->Find("Tip"), std::to_string(s.section) + Localization::Get("SERVERSCLECT_TITLE_8") +
                                     s.srvName.value_or(""));
    // Named after the server, not the role, so a click here takes the same path as a click on a
    // server entry.
    entry->set_name(std::to_string(s.srvId));
    OnClick(entry, [this](engine::GameObject* go) { OnClickServerSubBtn(go); });
    ++n;
  }
}

void qvServerSelect::OnClickServerSelectList(engine::GameObject* entry) {
  SetServerSclectShow(EntryNumber(entry));
}

void qvServerSelect::OnClickServerSubBtn(engine::GameObject* entry) {
  const int32_t srvId = EntryNumber(entry);
  for (const protocol::ServerItem& s : m_QVServerSelectData) {
    if (s.srvId != srvId) continue;
    // A server under maintenance is not selected: its notice is shown, and the chooser stays open
    // with the earlier choice untouched.
    if (s.state == static_cast<int32_t>(ServerState::E_MAINTAINING)) {
      QVQueryWindow::ShowQueryWindow(Localization::Get("QVDRAGONCORRIDOR_TITLE_6"),
                                     uikit::EscapeMarkup(s.maintainText.value_or("")),
                                     Localization::Get("CONFIRM"), "", nullptr, nullptr, true);
      return;
    }
    ShowChosenServer(gameObject()->Find("Anchor-Bottom/ServerListBtn/Label"), s, true);
    QVLoginWindow::serverName = s.srvName.value_or("");
    QVUISystem::Instance()->m_bIsPreserve = false;
    // Hidden, not destroyed: the window stays in the map and InitDateHttp only has to switch it on
    // again.
    for (auto& [key, win] : m_DicServerSelect_1)
      if (win) win->SetActive(false);
    return;
  }
}

void qvServerSelect::OnClickCloseServer() {
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_WINDOW_CLOSE);
  DestroyWindow();
}

void qvServerSelect::DestroyWindow() {
  for (auto& [key, win] : m_DicServerSelect_1)
    if (win) engine::Destroy(win.Get());
  // Emptying the first map is what makes InitDateHttp build anew. The scroll list sits under the
  // window, so its handle is dropped without a destroy of its own.
  m_DicServerSelect_1.clear();
  m_DicServerSelect_2.clear();
}

