/*
 * Decides what one equipment place displays by comparing a required item with the equipment a
 * creature wears and with the backpack. Show does the deciding: it stores its inputs, picks a
 * state, and drives the four marks and the improvement text from it. The listeners added in Init
 * later call back into the same members, so a place follows game events without its owner. Those
 * refreshes depend on m_state: a place left in E_NONE or E_EQUIPED is not shown again by equip or
 * backpack events. The held-item cell at the end keeps no such state and only forwards a tap to
 * the item screens.
 */
#include "client/creatures/growth/qv_character_equipment_slot.h"

#include <algorithm>

#include "client/core/qv_macro.h"
#include "client/core/qv_item_screens.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

namespace {
constexpr int32_t kFruitPlace = 1;
// An empty handle is skipped, so a layout that lacks one of the marks still works with the others.
void SetShown(const engine::Handle<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
}  // namespace


// ---- equipment place ----

void QVCharacterEquipmentSlot::FindWidgets() {
  QVUIItemBaseSlot::FindWidgets();
  engine::GameObject* go = gameObject();
  auto child = [go](const char* name) { return engine::Handle<engine::GameObject>(go->FindDeep(name)); };
  m_noEquipmentFlag = child("NoEquipmentFlag");
  m_canEquipFlag = child("CanEquipFlag");
  m_cantEquipFlag = child("CantEquipFlag");
  m_canSynthesisFlag = child("CanSynthesisFlag");
  if (engine::GameObject* label = go->FindDeep("ImproveLvLabel")) m_improveLvLabel = label->GetComponent<uikit::UILabel>();
}

// Starts with no mark lit and, as m_equipmentInfo is still empty, a blank improvement text. The
// listeners capture this and are registered under it, so each one added here needs its counterpart
// in Deinit, or a broadcast could reach a place that is gone.
void QVCharacterEquipmentSlot::Init() {
  QVUIItemBaseSlot::Init();
  ShowFlag(E_FLAG_NONE);
  SetLongPressable(false);
  m_hideAmountLabel = true;
  UpdateImproveLvLabel();
  events::Messenger::AddListener(QVMacro::CST_UPDATE_EQUIPMENT_IMPROVE_LV, this, [this] { UpdateImproveLvLabel(); });
  events::Messenger::AddListener(QVMacro::CST_EQUIP_SUCC, this, [this] { UpdateEquipmentState(); });
  events::Messenger::AddListener(QVMacro::CST_BACKPACK_ITEMS_UPDATE, this, [this] { UpdateEquipmentState(); });
  events::Messenger::AddListener<int32_t>(QVMacro::CST_COMPOUND_SUCC, this,
                                          [this](int32_t id) { CompoundEqupmentSuccProc(id); });
}

void QVCharacterEquipmentSlot::Deinit() {
  QVUIItemBaseSlot::Deinit();
  events::Messenger::RemoveListener(QVMacro::CST_UPDATE_EQUIPMENT_IMPROVE_LV, this);
  events::Messenger::RemoveListener(QVMacro::CST_EQUIP_SUCC, this);
  events::Messenger::RemoveListener(QVMacro::CST_BACKPACK_ITEMS_UPDATE, this);
  // The int32_t argument repeats the one given to AddListener, because this event carries the item
  // id.
  events::Messenger::RemoveListener<int32_t>(QVMacro::CST_COMPOUND_SUCC, this);
}

// Item id 0 means that nothing is required: the entry stays null and the main Show ends in
// E_NO_DATA. A null card ends there too, although the slot data wrapped around it is not null.
void QVCharacterEquipmentSlot::Show(int32_t itemId, std::shared_ptr<protocol::Card> card, int32_t index) {
  std::shared_ptr<Entry> entry;
  if (itemId != 0) {
    entry = std::make_shared<Entry>();
    entry->m_id = itemId;
  }
  auto data = std::make_shared<QVUICharacterBaseItem>();
  data->m_pbCharacter = std::move(card);
  Show(std::move(entry), std::move(data), index);
}

void QVCharacterEquipmentSlot::Show(std::shared_ptr<Entry> equipment,
                                    std::shared_ptr<QVUICharacterBaseItem> characterSlotData, int32_t index,
                                    bool reviewOnly) {
  // Everything from the previous showing is reset first, because a required piece that is neither
  // worn nor held falls through to the end and keeps E_NONE and the blank text set here.
  m_state = E_NONE;
  if (m_improveLvLabel) m_improveLvLabel->set_text("");
  m_upgradeCondEquip = std::move(equipment);
  m_characterSlotData = std::move(characterSlotData);
  m_characterInfo = m_characterSlotData ? m_characterSlotData->m_pbCharacter : nullptr;
  isReviewOnly = reviewOnly;
  m_slotIndex = index;
  m_hideAmountLabel = true;
  m_equipmentInfo.reset();
  if (!m_upgradeCondEquip || !m_characterInfo) {
    ShowFlag(E_FLAG_NO_EQUIPMENT);
    m_state = E_NO_DATA;
    return;
  }
  const int32_t want = m_upgradeCondEquip->m_id;
  const auto& worn = m_characterInfo->equipments;
  // Both the item and the place must match. The same item worn at place 2 does not count for place
  // 1, and neither does another item worn at place 1.
  auto it = std::find_if(worn.begin(), worn.end(),
                         [&](const protocol::Equipment& e) { return e.itemId == want && e.pos == index; });
  if (it != worn.end()) {
    // The place keeps its own copy of the worn record, so it holds no pointer into the card's
    // equipment list.
    m_equipmentInfo = std::make_shared<protocol::Equipment>(*it);
    auto item = std::make_shared<protocol::ItemMsg>();
    item->itemId = it->itemId;
    item->itemCount = 1;
    Create(item);
    SetIconToBW(false);
    // The state must be set before UpdateImproveLvLabel runs, since that method blanks the text in
    // any state but E_EQUIPED.
    m_state = E_EQUIPED;
    ShowFlag(E_FLAG_NONE);
    UpdateImproveLvLabel();
    return;
  }
  Create(want);
  // A piece the backpack holds can go on now (equip-all puts on these).
  if (QVItemDataMgr::SharedInstance()->IsBackpackItemExist(want)) {
    m_state = E_CAN_EQUIP;
    // The state is E_CAN_EQUIP whether or not the level suffices; only the mark tells the two
    // apart. With a required level of 10, a creature at level 5 gets the cannot-equip mark and one
    // at exactly 10 gets the can-equip mark.
    ShowFlag(m_characterSlotData->GetLv() < GetRqrLv() ? E_FLAG_CANT_EQUIP : E_FLAG_CAN_EQUIP_NOW);
  }
}

// Lights the one mark that matches and turns the other three off, so two marks are never lit
// together. E_FLAG_NONE matches none of them and clears all four.
void QVCharacterEquipmentSlot::ShowFlag(int32_t flag) {
  SetShown(m_canEquipFlag, flag == E_FLAG_CAN_EQUIP_NOW);
  SetShown(m_cantEquipFlag, flag == E_FLAG_CANT_EQUIP);
  SetShown(m_canSynthesisFlag, flag == E_FLAG_CAN_SYNTHESIS);
  SetShown(m_noEquipmentFlag, flag == E_FLAG_NO_EQUIPMENT);
}

void QVCharacterEquipmentSlot::UpdateImproveLvLabel() {
  if (!m_improveLvLabel) return;
  if (!m_equipmentInfo || m_state != E_EQUIPED) {
    m_improveLvLabel->set_text("");
    return;
  }
  const int32_t lv = m_equipmentInfo->strengthenLevel;
  // With a top level of 5, level 3 reads "+4" and level 5 stays at "+5". Without the next-level
  // flag the current level is shown, and level 0 gives an empty text instead of "+0".
  if (m_isShowNextLv)
    m_improveLvLabel->set_text("+" + std::to_string(lv < QVItemDataMgr::GetEquipmentMaxImproveLv() ? lv + 1 : lv));
  else
    m_improveLvLabel->set_text(lv < 1 ? "" : "+" + std::to_string(lv));
}

void QVCharacterEquipmentSlot::UpdateEquipmentState() {
  if (m_state == E_NONE || m_state == E_EQUIPED) return;
  // Show takes its pointers by value, so it can be handed the very members it overwrites. The last
  // argument also turns isReviewOnly off.
  Show(m_upgradeCondEquip, m_characterSlotData, m_slotIndex, false);
}

void QVCharacterEquipmentSlot::CompoundEqupmentSuccProc(int32_t itemId) {
  // No method of this class enters E_CAN_SYNTHESIS, so the state has to be set from outside before
  // this event has an effect. The backpack is checked as well as the id, so the event alone does
  // not make the piece wearable.
  if (m_state != E_CAN_SYNTHESIS || GetItemSerId() != itemId ||
      !QVItemDataMgr::SharedInstance()->IsBackpackItemExist(itemId))
    return;
  m_state = E_CAN_EQUIP;
  // Without slot data the level counts as 0, so a piece with a required level above 0 gets the
  // cannot-equip mark.
  const int32_t level = m_characterSlotData ? m_characterSlotData->GetLv() : 0;
  ShowFlag(level < GetRqrLv() ? E_FLAG_CANT_EQUIP : E_FLAG_CAN_EQUIP_NOW);
}

void QVCharacterEquipmentSlot::ClickHandler() {
  // A tap is passed on only when there is both a callback and a required piece. Otherwise an empty
  // place answers with the popup and a filled one does nothing.
  if (m_onTap && m_upgradeCondEquip) {
    m_onTap(this);
    return;
  }
  if (IsEmpty()) QVPopupWindow::ShowPopupWindow("This equpment data is empty!!!!!!");
}

bool QVCharacterEquipmentSlot::Replace(QVUIItemBaseSlot*) { return false; }

void QVCharacterEquipmentSlot::Clear() {
  QVUIItemBaseSlot::Clear();
  // E_NONE also makes the place ignore equip and backpack events until the next Show.
  m_state = E_NONE;
  if (m_improveLvLabel) m_improveLvLabel->set_text("");
}

// ---- held-item place ----

void QVEquipmentTakeSlot::ClickHandler() {
  // Place 1 pairs the fruit choice with the left callback. Any other index, the default 0
  // included, pairs held items with the right one.
  const bool fruit = m_itemIndex == kFruitPlace;
  QVItemScreens::Get().ChooseCarriedItem(fruit ? QVItemScreens::kFruit : QVItemScreens::kHeldItem, fruit ? m_leftTakeFinish : m_rightTakeFinish, nullptr, m_cardInfo,
                               m_itemIndex);
}
