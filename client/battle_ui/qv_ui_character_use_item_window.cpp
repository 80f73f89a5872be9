/*
 * Lets the player choose who gets an item and, where needed, which skill it applies to. Create
 * replaces an open window, remembers the new one in a shared handle and fills its list with a row
 * per combatant. The list and the skill chooser take turns on screen, and a tap on a skill row
 * closes the window before using the item. Closing hides the window at once but destroys it later,
 * so Current also checks that the window is active.
 */
#include "client/battle_ui/qv_ui_character_use_item_window.h"

#include <cmath>

#include <fmt/format.h>

#include "client/battle_ui/qv_battle_switch_window.h"
#include "client/items/qv_item.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"

using qvui::Get;

namespace {

engine::Handle<QVUICharacterUseItemWindow>& OpenWindow() {
  // The one record of the open window; Create sets it, and nothing clears it on closing, so it
  // should be read through Current.
  static engine::Handle<QVUICharacterUseItemWindow> window;
  return window;
}

void Bind(engine::GameObject* button, std::function<void()> action) {
  // A button missing from the layout is skipped, so the rest of the window still works. The tapped
  // object is dropped, as the actions do not need it.
  if (!button) return;
  qvui::OnClick(button, [action = std::move(action)](engine::GameObject*) { action(); });
}

}  // namespace

// ---- skill row ----

void QVUICharacterUseItemSkillItem::Show(QVCharacterEntity* entity, const std::shared_ptr<QVSkillInfo>& skill,
                                         std::shared_ptr<QVUIItemBaseItem> item, const QVCharacterEntity* opponent) {
  // Stored before the null check, so a row given no skill also loses its old one and ignores taps.
  m_currEntity = entity;
  m_skillInfo = skill;
  m_itemInfo = std::move(item);
  if (!skill) return;
  // Without an opponent the effectiveness marks keep their laid-out state.
  engine::GameObject* arrow = m_upDownSprite ? m_upDownSprite->gameObject() : nullptr;
  engine::GameObject* invalid = m_attackInvalidSprite.Get();
  const bool arrowShown = arrow && arrow->activeSelf();
  const bool invalidShown = invalid && invalid->activeSelf();
  // Even without an opponent Fill works out a neutral factor and hides both marks, which is why
  // their state is read before this call and put back after it.
  Fill(*skill, opponent);
  if (!opponent) {
    if (arrow) arrow->SetActive(arrowShown);
    if (invalid) invalid->SetActive(invalidShown);
  }
  // Whole per cent, cut not rounded.
  const double percent = std::trunc(static_cast<double>(skill->m_hitRate) * 100.0);
  // Overwrites the hit text written by Fill, so it must come after it: a rate of 0.855 shows as
  // "85%" here, where Fill would write "85.5%".
  qvui::SetText(m_hitLabel.Get(), fmt::format("{}%", static_cast<long long>(percent)));
}

// Copies what it needs into locals before closing, which also keeps skill and item alive through
// UseItem. The row holds the skill weakly, so if the skill, the entity or the item is gone, the
// tap is ignored and the window stays open.
void QVUICharacterUseItemSkillItem::OnClick() {
  QVCharacterEntity* entity = m_currEntity.Get();
  std::shared_ptr<QVSkillInfo> skill = m_skillInfo.lock();
  std::shared_ptr<QVUIItemBaseItem> item = m_itemInfo;
  if (!entity || !skill || !item) return;
  QVUICharacterUseItemWindow* window = gameObject()->GetComponentInParent<QVUICharacterUseItemWindow>();
  // Closed first: the window (and this row) must not take a second tap.
  if (window) window->CloseWindow();
  entity->UseItem(*item, QVItem::E_HP_PP, skill.get(), true);
}

// ---- window ----

QVUICharacterUseItemWindow* QVUICharacterUseItemWindow::Create(const std::vector<QVCharacterEntity*>& entities,
                                                               std::shared_ptr<QVUIItemBaseItem> item) {
  // The component names must be known before the overlay is created under one of them.
  battle_ui::RegisterUseItemWindowKinds();
  // Keeps a single window open; the old one is hidden at once, so the two are not shown together.
  if (QVUICharacterUseItemWindow* open = Current()) open->CloseWindow();
  auto* window = qvui::CreateOverlayWindow<QVUICharacterUseItemWindow>(kAsset, "QVUICharacterUseItemWindow");
  if (!window) return nullptr;
  OpenWindow() = window;
  window->Show(entities, std::move(item));
  return window;
}

QVUICharacterUseItemWindow* QVUICharacterUseItemWindow::Current() {
  QVUICharacterUseItemWindow* window = OpenWindow().Get();
  // A closed window may still exist until the frame ends; the active check makes it count as gone
  // from the moment it is closed.
  return window && window->gameObject()->activeSelf() ? window : nullptr;
}

void QVUICharacterUseItemWindow::Awake() {
  engine::GameObject* go = gameObject();
  m_gridCS = qvui::Get<uikit::UIGrid>(go, "Camera/VxListPanel/Grid");
  m_vxListPanel = qvui::At(go, "Camera/VxListPanel");
  m_closeBtn = qvui::At(go, "Camera/CloseBtn");
  m_skillPanelCS = qvui::Get<QVUICharacterUseItemSkillPanel>(go, "Camera/SkillPanel");
  m_skillPanelCloseBtn = qvui::At(go, "Camera/SkillPanel/CloseBtn");
  // Two separate close buttons: this one ends the whole window, the one below only returns from
  // the skill chooser to the list.
  Bind(m_closeBtn.Get(), [this] { CloseWindow(); });
  Bind(m_skillPanelCloseBtn.Get(), [this] { CloseSkillPanel(); });
}

void QVUICharacterUseItemWindow::Show(const std::vector<QVCharacterEntity*>& entities,
                                      std::shared_ptr<QVUIItemBaseItem> item) {
  if (!m_gridCS) {
    engine::Debug::LogError("QVUICharacterUseItemWindow: no combatant grid in its layout");
    return;
  }
  int n = 0;
  for (QVCharacterEntity* entity : entities) {
    auto* row = QVUICharacterItemUsingListItem::Create(entity, item, m_gridCS->gameObject(), nullptr);
    // Only rows actually made are counted, so the names run row_1, row_2 and so on without gaps.
    if (row) row->gameObject()->set_name("row_" + std::to_string(++n));
  }
  m_gridCS->Reposition();
}

// Tests for the chooser before hiding the list, so a layout without one leaves the list usable.
void QVUICharacterUseItemWindow::ShowSkillPanel(QVCharacterEntity* entity, std::shared_ptr<QVUIItemBaseItem> item) {
  if (!m_skillPanelCS) {
    engine::Debug::LogError("QVUICharacterUseItemWindow: no skill chooser in its layout");
    return;
  }
  qvui::Show(m_vxListPanel.Get(), false);
  m_skillPanelCS->gameObject()->SetActive(true);
  m_skillPanelCS->Show(entity, std::move(item), false, nullptr);
}

// Reverses ShowSkillPanel, and brings the list back even if there is no chooser.
void QVUICharacterUseItemWindow::CloseSkillPanel() {
  if (m_skillPanelCS) m_skillPanelCS->gameObject()->SetActive(false);
  qvui::Show(m_vxListPanel.Get(), true);
}

void QVUICharacterUseItemWindow::CloseWindow() {
  // Gone for taps at once; the objects go at the end of the frame.
  gameObject()->SetActive(false);
  engine::Destroy(gameObject());
}

bool QVUICharacterUseItemWindow::IsSkillPanelShown() const {
  return m_skillPanelCS && m_skillPanelCS->gameObject()->activeSelf();
}

// Returns the grid's children in order whatever components they carry, unlike SkillRows, which
// picks by component.
std::vector<engine::GameObject*> QVUICharacterUseItemWindow::Rows() const {
  std::vector<engine::GameObject*> out;
  if (m_gridCS)
    for (engine::GameObject* row : m_gridCS->gameObject()->children()) out.push_back(row);
  return out;
}

std::vector<QVUICharacterUseItemSkillItem*> QVUICharacterUseItemWindow::SkillRows() const {
  // Both the chooser and its grid may be missing; either case gives an empty list.
  if (!m_skillPanelCS || !m_skillPanelCS->m_gridCS) return {};
  return qvui::ChildrenWith<QVUICharacterUseItemSkillItem>(m_skillPanelCS->m_gridCS->gameObject());
}

namespace battle_ui {

void RegisterUseItemWindowKinds() {
  using engine::ComponentRegistry;
  RegisterSwitchWindowKinds();
  // May be called for every window: the first name stands for both, as they are registered
  // together, so later calls stop here.
  if (ComponentRegistry::IsRegistered("QVUICharacterUseItemWindow")) return;
  ComponentRegistry::Register<QVUICharacterUseItemWindow>("QVUICharacterUseItemWindow");
  ComponentRegistry::Register<QVUICharacterUseItemSkillItem>("QVUICharacterUseItemSkillItem");
}

}  // namespace battle_ui
