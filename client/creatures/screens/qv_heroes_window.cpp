/*
 * Opens the hub on the window stack, fills its three pages with separately loaded assets and keeps
 * the title in step with the chosen tab. Awake finds the widgets and makes the pages, and Start
 * hooks up the toggles. The CreateAndShow variants adjust the hub right after Create: one sets the
 * toggles, the other a flag on the creature list. Closing goes through the window manager and then
 * broadcasts, so the city button can update itself.
 */
#include "client/creatures/screens/qv_heroes_window.h"

#include "client/core/qv_macro.h"
#include "client/creatures/bonds/qv_bond_kinds.h"
#include "client/creatures/bonds/qv_character_fetter_panel.h"
#include "client/creatures/exchange/qv_exchange_page_util.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_new_fetter_coming_window.h"
#include "client/creatures/screens/qv_ui_character_list_panel.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

namespace {
constexpr const char* kOwner = "QVHeroesWindow";
constexpr const char* kHandbookAsset = "Characters/CharacterHandbookPanel";

// The page asset made inside the page object of the window's own layout.
engine::GameObject* FillPage(engine::GameObject* root, const char* page, const char* asset) {
  // Both failures, a missing page object and an asset that can't be made, come back as null, so
  // callers check one result.
  engine::GameObject* at = root->Find(page);
  if (!at) {
    engine::Debug::LogError(std::string(kOwner) + ": the layout has no page \"" + page + "\"");
    return nullptr;
  }
  return qvui::InstantiateAsset(asset, kOwner, at);
}
}  // namespace

QVHeroesWindow* QVHeroesWindow::Create() {
  QVCreatureWidgetKinds::Register();
  QVBondKinds::Register();
  return qvui::OpenStackWindow<QVHeroesWindow>(kAsset, QVWindowID::E_WINDOW_ID_HEROES, kOwner);
}

QVHeroesWindow* QVHeroesWindow::CreateAndShowFetterWindow() {
  QVHeroesWindow* hub = Create();
  // Create gives null when the window can't be opened, and that null is passed on to the caller.
  if (hub) hub->ShowFetterWindow();
  return hub;
}

QVHeroesWindow* QVHeroesWindow::CreateAndShowSummonWindow() {
  QVHeroesWindow* hub = Create();
  if (hub) hub->ShowSummonWindow();
  return hub;
}

void QVHeroesWindow::Awake() {
  engine::GameObject* r = gameObject();
  m_closeBtn = qvui::Deep(r, "CloseBtn");
  m_titleSprite = qvui::FindDeepComponent<uikit::UISprite>(r, "TitleSprite");
  m_allCollectedToggle = qvui::FindDeepComponent<uikit::UIToggle>(r, "AllCollectedToggle");
  m_handbookToggle = qvui::FindDeepComponent<uikit::UIToggle>(r, "HandbookToggle");
  m_fetterToggle = qvui::FindDeepComponent<uikit::UIToggle>(r, "FetterToggle");
  // Logged without stopping; Start and ShowFetterWindow skip a missing toggle.
  if (!m_allCollectedToggle || !m_handbookToggle || !m_fetterToggle)
    engine::Debug::LogError(std::string(kOwner) + ": the layout lacks a tab toggle");
  // If the page can't be made the handle stays empty, which ShowSummonWindow tests before using
  // it.
  if (engine::GameObject* list = FillPage(r, "Pages/AllCollected", QVUICharacterListPanel::kAsset))
    m_characterListPanelCS = list->GetComponent<QVUICharacterListPanel>();
  // No handle is kept, because the hub makes no calls into the handbook page.
  FillPage(r, "Pages/Handbook", kHandbookAsset);
  if (engine::GameObject* bonds = FillPage(r, "Pages/Fetter", QVCharacterFetterPanel::kAsset))
    m_fetterPanelCS = bonds->GetComponent<QVCharacterFetterPanel>();
}

void QVHeroesWindow::Start() {
  qvui::OnClick(m_closeBtn.Get(), [this] { CloseWindow(); });
  for (uikit::UIToggle* t : {m_allCollectedToggle.Get(), m_handbookToggle.Get(), m_fetterToggle.Get()}) {
    if (!t) continue;
    // The callback holds a handle rather than the raw pointer, so a destroyed toggle arrives as
    // null and OnTabChanged returns early.
    engine::Handle<uikit::UIToggle> toggle(t);
    t->onChange.Add([this, toggle] { OnTabChanged(toggle.Get()); });
    // The page chosen before the first frame gets its title too.
    if (t->value()) OnTabChanged(t);
  }
  // Called here and not from the tab callback, so the red point is refreshed even if the bond page
  // is not the one opened.
  if (m_fetterPanelCS) m_fetterPanelCS->CheckAndUpdateRedPoint();
}

void QVHeroesWindow::OnTabChanged(uikit::UIToggle* toggle) {
  // A change of tab can notify both the toggle going off and the one going on; the value test lets
  // just the latter set the title.
  if (!toggle || !toggle->value() || !enabled() || !m_titleSprite) return;
  // Whatever is neither of the first two toggles is taken as the bond tab, so a fourth tab would
  // need its own branch.
  const char* title = toggle == m_allCollectedToggle.Get() ? "all_collected_text"
                      : toggle == m_handbookToggle.Get()   ? "handbook_text"
                                                           : "fetter_text";
  m_titleSprite->set_spriteName(title);
  // Comes after the name change, because the size is taken from the sprite now selected.
  m_titleSprite->MakePixelPerfect();
}

void QVHeroesWindow::ShowFetterWindow() {
  // The other two are switched off explicitly before the bond tab goes on, so this leaves one tab
  // chosen whatever was chosen before.
  if (m_allCollectedToggle) m_allCollectedToggle->set_value(false);
  if (m_handbookToggle) m_handbookToggle->set_value(false);
  if (m_fetterToggle) m_fetterToggle->set_value(true);
}

void QVHeroesWindow::ShowSummonWindow() {
  // Sets a flag on the list and leaves the toggles alone, so it selects what the list shows, not
  // which tab is open.
  if (m_characterListPanelCS)
    m_characterListPanelCS->directToUnsummon = true;
  else
    engine::Debug::LogWarning(std::string(kOwner) + ": no creature list to open at the unsummoned creatures");
}

void QVHeroesWindow::CloseWindow() {
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_HEROES);
  // Sent after the close and built from constants alone, so it needs nothing from this window's
  // members.
  events::Messenger::Broadcast<>(QVMacro::CST_CITY_UPDATE_HEROES_BTN_RED_POINT);
}
