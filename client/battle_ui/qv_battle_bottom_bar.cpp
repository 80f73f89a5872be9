/*
 * Slides the bottom bar of the battle screen in and out on messages from the battle, and switches
 * what the player sees between the moves, the bag and the Z-skill panel. A show message locks
 * touches, moves the bar to its open position and restores them when the slide ends; a hide
 * message runs the slide back and then hides the root. The bag lists backpack items by use type
 * and notes in the shared battle data whether the last item picked was a ball. The bar reads that
 * note on its next show to decide which tab is open. Listeners are registered in Awake under the
 * component's own pointer, so OnDestroy has to remove the same set.
 */
#include "client/battle_ui/qv_battle_bottom_bar.h"
#include "client/battle_ui/qv_ui_character_use_item_window.h"

#include <algorithm>
#include <cstdio>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/presentation/qv_battle_item_mgr.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle_ui/qv_battle_z_skill_panel.h"
#include "client/battle_ui/qv_battle_camera.h"
#include "client/battle_ui/qv_battle_party_list.h"
#include "client/battle_ui/qv_battle_skill_btn.h"
#include "client/battle_ui/qv_battle_switch_window.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {

using events::Messenger;
using qvui::At;
using qvui::Get;

// Compared with an item record's m_type, not its m_useType, when ShowItemList filters the
// backpack.
constexpr std::int32_t kMythicalBattleItem = 32;  // QVItem::E_MYTHICAL_BATTLE_ITEM

QVBattleDataMgr& Store() { return *QVBattleDataMgr::SharedInstance(); }
void Popup(const char* key) { QVPopupWindow::ShowPopupWindow(uikit::Localization::Get(key)); }

// Every collider under `parent` takes touches or ignores them; a move button
// with no move (a creature of fewer than four) takes none.
void SetBoxCollidersUsableInChildren(engine::GameObject* parent, bool usable) {
  if (!parent) return;
  // The true argument takes in inactive children too, which matters because ShowPanel calls this
  // on the root before making it visible.
  for (uikit::BoxCollider* c : parent->GetComponentsInChildren<uikit::BoxCollider>(true)) {
    const auto* button = c->gameObject()->GetComponent<QVBattleSkillBtn>();
    c->set_enabled(usable && !(button && !button->skill()));
  }
}

// The zero padding makes alphabetical order match numeric order: slot_002 sorts before slot_010,
// where slot_2 would sort after slot_10. This holds up to 999 cells.
std::string SlotName(std::size_t index) {
  char name[32];  // room for any size_t
  std::snprintf(name, sizeof name, "slot_%03zu", index);
  return name;
}

}  // namespace

// ---- bar ----

QVBattleBottomRightBarPanel* QVBattleBottomRightBarPanel::Attach(engine::GameObject* screenRoot) {
  engine::GameObject* camera = At(screenRoot, "Camera");
  if (!camera) return nullptr;
  // Looking for a bar first makes a second call return the same one instead of stacking another.
  // The lookup is by name, so it depends on the set_name below.
  if (auto* bar = Get<QVBattleBottomRightBarPanel>(camera, "BattleBottomRightBar")) return bar;
  // The component kinds must be registered before the layout is instantiated, since the new object
  // is then asked for its QVBattleBottomRightBarPanel.
  RegisterBottomBarKinds();
  const engine::GameObject* tpl = engine::Resources::Load(kAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string("Battle bar: asset ") + kAsset + " is missing");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tpl, camera);
  go->set_name("BattleBottomRightBar");
  return go->GetComponent<QVBattleBottomRightBarPanel>();
}

// Finds the parts of the layout by path, adds the Z-skill panel and party list if they are not
// there yet, subscribes to the battle's messages, and ends with the whole bar hidden until
// ShowPanel runs.
void QVBattleBottomRightBarPanel::Awake() {
  m_staIsShown = true;
  engine::GameObject* go = gameObject();
  m_root = At(go, "Root");
  m_skillPanelToggle = Get<uikit::UIToggle>(go, "Root/SkillTab");
  m_bagPanelToggle = Get<uikit::UIToggle>(go, "Root/BagTab");
  m_zSkillBtn = At(go, "Root/ZSkillBtn");
  m_zSkillSpt = Get<uikit::UISprite>(go, "Root/ZSkillBtn/Sprite");
  m_bagPanel = At(go, "Root/BagPanel");
  // Parks the root 300 units below its open position; ShowPanel slides it to zero and HidePanel
  // brings it back here.
  if (m_root) m_root->transform().localPosition = m_starPos;
  if (!m_zSkillPanel && m_root) {
    if (QVBattleZSkillPanel* panel = QVBattleZSkillPanel::Create(m_root.Get())) {
      m_zSkillPanel = panel->gameObject();
      panel->gameObject()->SetActive(false);
    }
  }
  // The party list rides on the bar: its cells refresh each time the bar comes up.
  if (m_root) {
    // A list already in the layout is used as it is; otherwise one is instantiated under the root,
    // so that it slides and hides with the bar.
    m_vxListPanel = Get<QVBattleVxListPanel>(m_root.Get(), "VxListPanel");
    if (!m_vxListPanel) {
      if (const engine::GameObject* tpl = engine::Resources::Load(QVBattleVxListPanel::kAsset)) {
        engine::GameObject* list = engine::Instantiate(tpl, m_root.Get());
        list->set_name("VxListPanel");
        m_vxListPanel = list->GetComponent<QVBattleVxListPanel>();
      }
      if (!m_vxListPanel)
        engine::Debug::LogError(std::string("Battle bar: no party list (") + QVBattleVxListPanel::kAsset + ")");
    }
  }
  qvui::OnClick(m_zSkillBtn.Get(), [this] { HandleZSkillBtn(); });
  qvui::OnClick(m_skillPanelToggle ? m_skillPanelToggle->gameObject() : nullptr, [this] { HandleSkillBtn(); });
  qvui::OnClick(m_bagPanelToggle ? m_bagPanelToggle->gameObject() : nullptr, [this] { HandleBagBtn(); });

  Messenger::AddListener<>(QVMacro::CST_BATTLE_HIDE_SKILL_PANEL, this, [this] { HidePanel(); });
  Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this, [this] { ShowPanel(); });
  Messenger::AddListener<QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_CURR_ENTITY, this,
                                             [this](QVCharacterEntity* e) { UpdateOwner(e); });
  Messenger::AddListener(QVMacro::CST_BATTLE_INIT_VX_LIST, this, &QVBattleBottomRightBarPanel::InitVxList);
  Messenger::AddListener(QVMacro::CST_BATTLE_UPDATE_VX_SLOT_STATE, this, &QVBattleBottomRightBarPanel::UpdateState);
  // Tells OnDestroy that there are subscriptions to remove; it stays false on an object whose
  // Awake never ran.
  m_listening = true;
  m_staLive = this;

  if (QVAppManager::IsApCheck()) qvui::Show(m_zSkillBtn.Get(), false);
  // Outside the PvE kinds there is no bag: the Z-skill button takes its place.
  if (Store().m_currInstanceInfo && !Store().IsPveCurrInstance() && m_bagPanelToggle) {
    engine::GameObject* bagTab = m_bagPanelToggle->gameObject();
    bagTab->SetActive(false);
    // Both buttons are children of Root, so the local position can be copied across directly.
    if (m_zSkillBtn) m_zSkillBtn->transform().localPosition = bagTab->transform().localPosition;
  }
  // The skill buttons stand beside the bar, not in it: they go and come with it.
  ShowSkillPanel(false);
  // Has to follow the ShowSkillPanel(false) call, which makes the bag visible as the counterpart
  // of the hidden moves.
  qvui::Show(m_bagPanel.Get(), false);
  qvui::Show(m_root.Get(), false);
  qvui::Show(m_zSkillBtn.Get(), false);
}

void QVBattleBottomRightBarPanel::Start() {
  if (m_skillPanelToggle) m_skillPanelToggle->Set(true, false);
}

void QVBattleBottomRightBarPanel::OnDestroy() {
  // The flag is static and outlives the bar; one destroyed in mid-slide would otherwise leave it
  // false.
  m_staIsShown = true;
  if (!m_listening) return;
  // Clears the pointer only if it still names this bar, so a newer bar that has registered itself
  // keeps its place.
  if (m_staLive == this) m_staLive = nullptr;
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_HIDE_SKILL_PANEL, this);
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this);
  Messenger::RemoveListener<QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_CURR_ENTITY, this);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_INIT_VX_LIST, this, &QVBattleBottomRightBarPanel::InitVxList);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_UPDATE_VX_SLOT_STATE, this, &QVBattleBottomRightBarPanel::UpdateState);
  m_listening = false;
}

// The skill panel is a sibling of the bar under the camera, so it is reached through the parent
// and does not move or hide with m_root.
engine::GameObject* QVBattleBottomRightBarPanel::SkillPanelObject() const {
  engine::GameObject* camera = gameObject()->parent();
  return camera ? camera->FindChild("SkillPanel") : nullptr;
}

QVBattleBackpackPanel* QVBattleBottomRightBarPanel::Bag() const {
  return m_bagPanel ? m_bagPanel->GetComponent<QVBattleBackpackPanel>() : nullptr;
}

QVBattleVxListPanel* QVBattleBottomRightBarPanel::PartyList() const { return m_vxListPanel.Get(); }

void QVBattleBottomRightBarPanel::InitVxList(std::vector<std::unique_ptr<QVBattleWavesPool>>* wavePools,
                                             std::int32_t battleIndex) {
  if (QVBattleVxListPanel* list = m_vxListPanel.Get(); list && wavePools) list->InitVxList(*wavePools, battleIndex);
}

void QVBattleBottomRightBarPanel::UpdateState(std::int64_t creatureId, std::int32_t state) {
  if (QVBattleVxListPanel* list = m_vxListPanel.Get()) list->UpdateState(creatureId, state);
}

QVUICharacterUseItemWindow* QVBattleBottomRightBarPanel::UseItemWindow() const {
  return QVUICharacterUseItemWindow::Current();
}

// Moves and bag are opposites: showing one hides the other, so ShowSkillPanel(false) is also how
// the bag is opened.
void QVBattleBottomRightBarPanel::ShowSkillPanel(bool show) {
  engine::GameObject* panel = SkillPanelObject();
  if (!panel) return;
  // Only the transparency changes and the object stays active, so its colliders have to be
  // switched separately or unseen buttons would still take taps.
  if (auto* p = panel->GetComponent<uikit::UIPanel>()) p->alpha = show ? 1.0f : 0.0f;
  // While the bar slides m_staIsShown is false, so the buttons become visible but stay dead until
  // ShowFin enables them.
  SetBoxCollidersUsableInChildren(panel, show && m_staIsShown);
  qvui::Show(m_bagPanel.Get(), !show);
}

void QVBattleBottomRightBarPanel::ShowPanel() {
  // Touches go off on both the moves and the bar before anything appears; ShowFin is what turns
  // them on again.
  SetBoxCollidersUsableInChildren(SkillPanelObject(), false);
  SetBoxCollidersUsableInChildren(m_root.Get(), false);
  qvui::Show(m_root.Get(), true);
  // Must be cleared before the ShowSkillPanel(true) call below, which reads it to decide whether
  // the move buttons take taps.
  m_staIsShown = false;
  // The callback holds a handle rather than this, so a slide that finishes after the bar is
  // destroyed does nothing.
  engine::Handle<QVBattleBottomRightBarPanel> self = this;
  if (m_root)
    QVMoveTowards::Create(m_root.Get(), kMoveSpeed, kMoveAcceleration, {0, 0, 0},
                          [self](engine::GameObject*) {
                            if (auto* bar = self.Get()) bar->ShowFin();
                          },
                          true);
  // After a ball the bag stays the open tab.
  if (!Store().m_isLastTimeUsePetball) {
    if (m_skillPanelToggle) m_skillPanelToggle->Set(true, false);
    m_currentBtnType = kSkillBtnType;
    ShowSkillPanel(true);
  }
  QVLockScreenWindow::Create(kLockSeconds);
  // With no root there is no slide to call ShowFin, and the move buttons would stay disabled.
  if (!m_root) ShowFin();
}

void QVBattleBottomRightBarPanel::ShowFin() {
  m_staIsShown = true;
  m_isFirstShow = false;
  SetBoxCollidersUsableInChildren(m_root.Get(), true);
  // The transparent move buttons must not take taps meant for the bag, so they are enabled only
  // when the bag is closed.
  const bool bagOpen = m_bagPanel && m_bagPanel->activeSelf();
  SetBoxCollidersUsableInChildren(SkillPanelObject(), !bagOpen);
}

void QVBattleBottomRightBarPanel::HidePanel() {
  // From here until the next ShowFin, a call to ShowSkillPanel leaves the move buttons without
  // touches.
  m_staIsShown = false;
  engine::Handle<QVBattleBottomRightBarPanel> self = this;
  if (m_root)
    QVMoveTowards::Create(m_root.Get(), kMoveSpeed, kMoveAcceleration, m_starPos,
                          [self](engine::GameObject*) {
                            if (auto* bar = self.Get()) bar->HideFin();
                          },
                          true);
  // The item-use window is not part of the sliding root, so it is closed explicitly.
  if (auto* window = UseItemWindow()) window->CloseWindow();
  QVLockScreenWindow::Create(kLockSeconds);
}

void QVBattleBottomRightBarPanel::HideFin() {
  // Disables the moves and leaves the bag active inside the hidden root. The next ShowPanel
  // therefore comes up on the bag unless it switches to the moves, which it does when the last
  // choice was not a ball.
  ShowSkillPanel(false);
  qvui::Show(m_root.Get(), false);
}

void QVBattleBottomRightBarPanel::UpdateOwner(QVCharacterEntity* entity) {
  QVCharacterEntity* current = m_owner.Get();
  // While an owner is set, an entity with another battle index is ignored: with the owner at index
  // 0, one at index 1 changes nothing, while a new one at index 0 replaces it. A null entity
  // passes and clears the owner.
  if (current && entity && current->GetBattleIndex() != entity->GetBattleIndex()) return;
  m_owner = entity;
  const bool hasZ = entity && entity->m_zSkillInfo;
  if (hasZ && m_zSkillPanel)
    if (auto* panel = m_zSkillPanel->GetComponent<QVBattleZSkillPanel>()) panel->Init(entity->m_zSkillInfo, entity);
  if (m_zSkillSpt) {
    if (hasZ) m_zSkillSpt->ResetOriginAtlas();
    else m_zSkillSpt->SetGray();
  }
  if (auto* toggle = m_zSkillBtn ? m_zSkillBtn->GetComponent<uikit::UIToggle>() : nullptr) {
    // The toggle is switched off before it is disabled, so it cannot stay selected for a creature
    // without a Z-skill.
    if (!hasZ) toggle->Set(false, false);
    toggle->set_enabled(hasZ);
  }
  qvui::Show(m_zSkillBtn.Get(), hasZ && !QVAppManager::IsApCheck());
}

void QVBattleBottomRightBarPanel::HandleZSkillBtn() {
  QVCharacterEntity* entity = m_owner.Get();
  // Each refusal also hides the Z-skill panel, so one left open from before does not stay up.
  if (!entity || !entity->m_zSkillInfo) {
    Popup("ZSKILL_NOT_HAVE");
    qvui::Show(m_zSkillPanel.Get(), false);
    return;
  }
  if (QVBattleDataMgr::GetIsAutoPlay()) {
    Popup("BATTLE_TIP_006");
    qvui::Show(m_zSkillPanel.Get(), false);
    return;
  }
  // Recording this type lets a later tap on the skill tab get past the early return in
  // HandleSkillBtn, which then closes the Z-skill panel.
  m_currentBtnType = kZSkillBtnType;
  qvui::Show(m_zSkillPanel.Get(), true);
}

void QVBattleBottomRightBarPanel::HandleSkillBtn() {
  // The type alone does not show that the moves are open, because HandleBagBtn leaves it
  // unchanged. With type 0 and the bag open, the tap must still go through.
  if (m_currentBtnType == kSkillBtnType && !(m_bagPanel && m_bagPanel->activeSelf())) return;
  if (m_changePetLockOtherBtn) return;
  if (QVBattleDataMgr::GetIsAutoPlay()) {
    Popup("AUTO_BATTLE_CANT_USE");
    return;
  }
  m_currentBtnType = kSkillBtnType;
  qvui::Show(m_zSkillPanel.Get(), false);
  ShowSkillPanel(true);
}

void QVBattleBottomRightBarPanel::HandleBagBtn() {
  qvui::Show(m_zSkillPanel.Get(), false);
  ShowSkillPanel(false);
}

// ---- bag ----

void QVBattleBackpackPanel::Awake() {
  // Forgets a ball remembered from an earlier battle, so the first OnEnable shows the category
  // menu.
  Store().m_isLastTimeUsePetball = false;
  engine::GameObject* go = gameObject();
  m_typesMenuRoot = At(go, "Menu");
  m_itemListRoot = At(go, "List");
  m_ppHpTypeBtn = At(go, "Menu/HpPpBtn");
  m_statusTypeBtn = At(go, "Menu/StatusBtn");
  m_battleTypeBtn = At(go, "Menu/BattleBtn");
  m_zumiballTypeBtn = At(go, "Menu/BallBtn");
  m_itemBackBtn = At(go, "List/BackBtn");
  m_itemGrisCS = Get<uikit::UIGrid>(go, "List/Grid");
  qvui::OnClick(m_ppHpTypeBtn.Get(), [this] { ShowItemList(QVItem::E_HP_PP); });
  qvui::OnClick(m_statusTypeBtn.Get(), [this] { ShowItemList(QVItem::E_STATUS); });
  qvui::OnClick(m_battleTypeBtn.Get(), [this] { ShowItemList(QVItem::E_BATTLE); });
  qvui::OnClick(m_zumiballTypeBtn.Get(), [this] { ShowItemList(QVItem::E_PETBALL); });
  qvui::OnClick(m_itemBackBtn.Get(), [this] { BackToMenu(); });
  // The first two messages keep the last-ball note up to date: picking an item sets or clears it,
  // and a manual move clears it. The third is the same show message the bar listens to.
  Messenger::AddListener<QVUIBattleUsingItemSlot*>(QVMacro::CST_BATTLE_PRE_USING_ITEM, this,
                                                   [this](QVUIBattleUsingItemSlot* s) { PreUsingItem(s); });
  Messenger::AddListener<QVCharacterEntity*>(QVMacro::CST_BATTLE_DO_MANUAL_SKILL, this,
                                             [this](QVCharacterEntity* c) { DoManualSkill(c); });
  Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this, [this] { ShowPanel(); });

}

void QVBattleBackpackPanel::OnDestroy() {
  Messenger::RemoveListener<QVUIBattleUsingItemSlot*>(QVMacro::CST_BATTLE_PRE_USING_ITEM, this);
  Messenger::RemoveListener<QVCharacterEntity*>(QVMacro::CST_BATTLE_DO_MANUAL_SKILL, this);
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this);
}

void QVBattleBackpackPanel::OnEnable() {
  // When the last ball has been used up the list comes back empty, and the bag falls through to
  // the category menu.
  if (Store().m_isLastTimeUsePetball && ShowItemList(QVItem::E_PETBALL)) return;
  BackToMenu();
}

// Rebuilds the list from scratch on every call. The result is true only if at least one cell was
// made, which OnEnable relies on.
bool QVBattleBackpackPanel::ShowItemList(std::int32_t useType) {
  qvui::Show(m_typesMenuRoot.Get(), false);
  qvui::Show(m_itemListRoot.Get(), true);
  // The old cells are destroyed at once rather than at the end of the frame, so the grid does not
  // lay them out beside the new ones.
  for (auto& slot : m_slotsList)
    if (QVUIBattleUsingItemSlot* s = slot.Get()) engine::DestroyImmediate(s->gameObject());
  m_slotsList.clear();
  engine::GameObject* grid = m_itemGrisCS ? m_itemGrisCS->gameObject() : nullptr;
  if (!grid) {
    engine::Debug::LogError("Battle bag: the layout has no item grid");
    return false;
  }
  const bool mythical =
      Store().m_currInstanceInfo && Store().GetCurrInstanceType() == QVInstanceType::E_TYPE_MYTHICAL;
  for (const QVItemDataMgr::Entry& entry : QVItemDataMgr::SharedInstance()->GetPbItemList()) {
    if (!entry) continue;
    const LocalDataProto::QVLocalItemInfo* info = QVItemDataMgr::GetLocalItemInfo(entry->itemId);
    if (!info) {
      engine::Debug::LogError("Battle bag: no item record for id " + std::to_string(entry->itemId) +
                              "; the listing stops");
      return false;
    }
    if (info->m_useType != useType) continue;
    // Filters both ways: a mythical battle lists only items of type 32, and any other battle
    // leaves those out.
    if (mythical != (info->m_type == kMythicalBattleItem)) continue;
    if (entry->itemCount < 1) continue;  // a used-up stack the backpack still holds
    QVUIBattleUsingItemSlot* slot = QVUIBattleUsingItemSlot::Create(entry, grid);
    if (!slot) continue;
    // Names follow backpack order, starting at slot_001; SortSlots later renames the balls.
    slot->gameObject()->set_name(SlotName(m_slotsList.size() + 1));
    // Lets a drag that starts on a cell scroll the list.
    slot->gameObject()->AddComponent<uikit::UIDragScrollView>();
    m_slotsList.emplace_back(slot);
  }
  // Sorting comes before Reposition because it changes the names and the sorting mode that the
  // grid lays out by.
  if (useType == QVItem::E_PETBALL && !m_slotsList.empty()) SortSlots();
  m_itemGrisCS->Reposition();
  return !m_slotsList.empty();
}

// Orders the cells by ascending item id, then renames them to match. Ids 7, 3, 5 become 3, 7, 5
// after the first pass and 3, 5, 7 after the second. A cell that is gone counts as id 0 and moves
// to the front.
void QVBattleBackpackPanel::SortSlots() {
  auto id = [](const engine::Handle<QVUIBattleUsingItemSlot>& h) { return h ? h->GetItemSerId() : 0; };
  // Written as i + 1 < size because size() - 1 would wrap around to a huge value on an empty list.
  for (std::size_t i = 0; i + 1 < m_slotsList.size(); ++i)
    for (std::size_t j = i; j < m_slotsList.size(); ++j)
      if (id(m_slotsList[j]) < id(m_slotsList[i])) std::swap(m_slotsList[i], m_slotsList[j]);
  for (std::size_t i = 0; i < m_slotsList.size(); ++i)
    if (m_slotsList[i]) m_slotsList[i]->gameObject()->set_name(SlotName(i + 1));
  // The grid lays the cells out in the order of their names.
  if (m_itemGrisCS) m_itemGrisCS->sorting = uikit::Sorting::Alphabetic;
}

void QVBattleBackpackPanel::BackToMenu() {
  qvui::Show(m_typesMenuRoot.Get(), true);
  qvui::Show(m_itemListRoot.Get(), false);
}

void QVBattleBackpackPanel::PreUsingItem(QVUIBattleUsingItemSlot* slot) {
  // A null slot, or one without item data or a local record, counts as not a ball, so the note is
  // cleared.
  const bool ball = slot && slot->m_itemData && slot->m_itemData->m_localItem &&
                    slot->m_itemData->m_localItem->m_useType == QVItem::E_PETBALL;
  Store().m_isLastTimeUsePetball = ball;
}

// After a move the next turn opens on the moves again, whichever creature made it.
void QVBattleBackpackPanel::DoManualSkill(QVCharacterEntity*) { Store().m_isLastTimeUsePetball = false; }

void QVBattleBackpackPanel::ShowPanel() {
  // Asks the grid to lay itself out again on its next update instead of doing it within the
  // message.
  if (m_itemGrisCS) m_itemGrisCS->repositionNow = true;
}

std::vector<QVUIBattleUsingItemSlot*> QVBattleBackpackPanel::Slots() const {
  std::vector<QVUIBattleUsingItemSlot*> out;
  for (const auto& h : m_slotsList)
    if (QVUIBattleUsingItemSlot* s = h.Get(); s && !s->isDestroying()) out.push_back(s);
  return out;
}

// Tells whether the menu itself is switched on, even while the bag or the bar around it is hidden.
bool QVBattleBackpackPanel::MenuShown() const { return m_typesMenuRoot && m_typesMenuRoot->activeSelf(); }

void RegisterBottomBarKinds() {
  using engine::ComponentRegistry;
  RegisterBattleCameraKinds();
  battle_ui::RegisterSwitchWindowKinds();
  battle_ui::RegisterUseItemWindowKinds();
  // The three kinds below are registered together, so finding the first one stands for all of
  // them. The calls above sit before this check and run every time.
  if (ComponentRegistry::IsRegistered("QVBattleBottomRightBarPanel")) return;
  ComponentRegistry::Register<QVBattleBottomRightBarPanel>("QVBattleBottomRightBarPanel");
  ComponentRegistry::Register<QVBattleBackpackPanel>("QVBattleBackpackPanel");
  ComponentRegistry::Register<QVUIBattleUsingItemSlot>("QVUIBattleUsingItemSlot");
}
