/*
 * Fills small creature widgets from card, equipment and species data, each one writing into child
 * objects it finds by name or holds by handle. The card dot and the equipment cell also listen to
 * messenger events and redraw from what they stored at their last update, while the nature row,
 * element tag and card widget change only when called. Listeners are keyed by address, with this +
 * 1 as the key of a second one, so removal has to repeat the exact key used to add. Handles are
 * tested before use, so a layout may leave out parts.
 */
#include "client/creatures/screens/qv_character_small_widgets.h"

#include <algorithm>

#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_red_point_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using events::Messenger;

// ---- card button dot ----

void QVCheckFieldCardBtnMgr::OnEnable() {
  // Listening is tied to being enabled, so a hidden button misses broadcasts and needs an
  // UpdateRedPoint call to catch up.
  Messenger::AddListener<protocol::Card>(QVMacro::CST_UPDATE_FIELD_CARD_RED, this, [this](const protocol::Card& c) {
    // An id below 1 means no card has been given yet. A matching card is copied, because the
    // broadcast hands over a reference and the dot keeps its card for later rechecks.
    if (m_serdId < 1 || c.id != m_serdId) return;
    UpdateRedPoint(std::make_shared<protocol::Card>(c));
  });
  Messenger::AddListener<>(QVMacro::CST_CHARACTER_UPDATE_RED_POINT, this + 1, [this] {
    // The shared pointer is passed by value, so the card stays alive while UpdateRedPoint assigns
    // over the member it came from.
    if (m_cardInfo) UpdateRedPoint(m_cardInfo);
  });
}

void QVCheckFieldCardBtnMgr::OnDisable() {
  Messenger::RemoveListener<protocol::Card>(QVMacro::CST_UPDATE_FIELD_CARD_RED, this);
  Messenger::RemoveListener<>(QVMacro::CST_CHARACTER_UPDATE_RED_POINT, this + 1);
}

void QVCheckFieldCardBtnMgr::UpdateRedPoint(std::shared_ptr<protocol::Card> card) {
  // Null just hides the dot; the stored card and id stay as they were.
  if (!card) {
    if (m_redPoint) m_redPoint->SetActive(false);
    return;
  }
  m_cardInfo = std::move(card);
  // The id has to come from the member, since the parameter is empty after the move.
  m_serdId = m_cardInfo->id;
  if (m_redPoint)
    m_redPoint->SetActive(QVCharacterRedPointDataMgr::GetInstance()->CheckChooseCardItemRedPoint(*m_cardInfo));
}

// ---- compact equipment cell ----

void QVCharacterSmallEquipmentItem::Awake() {
  engine::GameObject* go = gameObject();
  // Handles that are already set win here; the lookup by name fills only the empty ones. The
  // nature row and tag further down do the reverse and prefer their own child.
  auto find = [go](engine::Handle<engine::GameObject>& h, const char* name) {
    if (!h) h = go->FindDeep(name);
  };
  find(m_noEquipmentFlag, "NoEquipmentFlag");
  find(m_canEquipFlag, "CanEquipFlag");
  find(m_cantEquipFlag, "CantEquipFlag");
  find(m_canSynthesisFlag, "CanSynthesisFlag");
  if (!m_equpmentSlot) m_equpmentSlot = go->GetComponentInChildren<QVUIItemBaseSlot>(true);
  ShowFlag(E_FLAG_NONE);
  // Added in Awake and removed in OnDestroy, so unlike the card dot this cell keeps hearing events
  // while it is disabled.
  Messenger::AddListener<>(QVMacro::CST_EQUIP_SUCC, this, [this] { Refresh(); });
  Messenger::AddListener<>(QVMacro::CST_BACKPACK_ITEMS_UPDATE, this + 1, [this] { Refresh(); });
}

void QVCharacterSmallEquipmentItem::OnDestroy() {
  Messenger::RemoveListener<>(QVMacro::CST_EQUIP_SUCC, this);
  Messenger::RemoveListener<>(QVMacro::CST_BACKPACK_ITEMS_UPDATE, this + 1);
}

void QVCharacterSmallEquipmentItem::Refresh() {
  if (m_state != E_NONE && m_state != E_EQUIPED) Show(m_upgradeCondEquip, m_characterSlotData, index_, false);
}

// Turns at most one flag on and the others off, so callers never have to clear the previous one;
// E_FLAG_NONE turns all four off.
void QVCharacterSmallEquipmentItem::ShowFlag(Flag flag) {
  auto set = [](engine::Handle<engine::GameObject>& h, bool on) {
    if (h) h->SetActive(on);
  };
  set(m_noEquipmentFlag, flag == E_FLAG_NO_EQUIPMENT);
  set(m_canEquipFlag, flag == E_FLAG_CAN_EQUIP_NOW);
  set(m_cantEquipFlag, flag == E_FLAG_CANT_EQUIP);
  set(m_canSynthesisFlag, flag == E_FLAG_CAN_SYNTHESIS);
}

void QVCharacterSmallEquipmentItem::Show(const LocalDataProto::QVLocalCharacterUpgradeCond_Equipment* equipment,
                                         std::shared_ptr<QVUICharacterBaseItem> characterSlotData, int32_t index,
                                         bool reviewOnly) {
  // Reset first, so a run that reaches the end without a match leaves E_NONE; the two early exits
  // set their own state.
  m_state = E_NONE;
  // Kept as a plain pointer and used again by Refresh, so the config row must outlive the cell or
  // be replaced through another Show.
  m_upgradeCondEquip = equipment;
  m_characterSlotData = std::move(characterSlotData);
  m_characterInfo = m_characterSlotData ? m_characterSlotData->m_pbCharacter : nullptr;
  isReviewOnly = reviewOnly;
  index_ = index;
  if (m_equpmentSlot) m_equpmentSlot->m_slotIndex = index;
  if (!equipment || !m_characterInfo) {
    ShowFlag(E_FLAG_NO_EQUIPMENT);
    m_state = E_NO_DATA;
    return;
  }
  const auto& worn = m_characterInfo->equipments;
  // Both the item and the position must match. With item 500 worn at position 2, asking for index
  // 1 finds nothing and index 2 finds it.
  auto it = std::find_if(worn.begin(), worn.end(), [&](const protocol::Equipment& e) {
    return e.itemId == equipment->m_id && e.pos == index;
  });
  if (it != worn.end()) {
    m_equipmentInfo = *it;
    if (m_equpmentSlot) {
      // The slot takes an item object rather than worn equipment, so one is built with a count of
      // 1. Its local info is a copy of the table row and stays unset when the table has none.
      auto item = std::make_shared<QVUIItemBaseItem>();
      item->m_id = it->itemId;
      item->m_pbItem = std::make_shared<protocol::ItemMsg>();
      item->m_pbItem->itemId = it->itemId;
      item->m_pbItem->itemCount = 1;
      if (const auto* info = QVItemDataMgr::GetLocalItemInfo(it->itemId))
        item->m_localItem = std::make_shared<const LocalDataProto::QVLocalItemInfo>(*info);
      m_equpmentSlot->ReCreate(std::move(item));
      m_equpmentSlot->SetIconToBW(false);
    }
    m_state = E_EQUIPED;
    ShowFlag(E_FLAG_NONE);
    return;
  }
  // Not worn: the slot is created from the required item's id alone and the state stays E_NONE.
  if (m_equpmentSlot) m_equpmentSlot->Create(equipment->m_id);
}

// ---- nature row and tag ----

namespace {

}  // namespace

// Copies keep the template's handles: each row binds its own children.
void QVCharacterItem::Awake() {
  if (auto l = qvui::Part<uikit::UILabel>(gameObject(), "PropertyLabel")) m_propertyLabel = l;
  if (auto a = qvui::Part<uikit::UISprite>(gameObject(), "Arrow")) m_arrow = a;
}

void QVCharacterPropertyItem::Awake() {
  if (auto l = qvui::Part<uikit::UILabel>(gameObject(), "Label")) m_propertyLabel = l;
  if (auto b = qvui::Part<uikit::UISprite>(gameObject(), "Bg")) m_propertyBg = b;
}

void QVCharacterItem::Show(const QVCharacterItemData& data) {
  // Only the direction comes from the factor; the 10% is fixed text. Exactly 1.0 counts as down,
  // so it shows "-10%" in red with the down arrow.
  const bool up = data.m_num > 1.0f;
  if (m_propertyLabel) {
    m_propertyLabel->set_text(data.m_personAbility + (up ? "+10%" : "-10%"));
    m_propertyLabel->effectColor = up ? uikit::Color{0.37f, 0.75f, 0, 1} : uikit::Color{1, 0, 0, 1};
  }
  if (m_arrow) m_arrow->set_spriteName(up ? "arrow_up" : "arrow_down");
}

void QVCharacterPropertyItem::Create(const std::string& propertyName, const std::string& propertybg) {
  if (m_propertyLabel) m_propertyLabel->set_text(propertyName);
  if (m_propertyBg) m_propertyBg->set_spriteName(propertybg);
}

CharacterPropertyItemdata QVCharacterPropertyItem::SetCharacterPropertyItemdata(const std::string& propertyName,
                                                                           const std::string& propertybg) {
  return CharacterPropertyItemdata{propertyName, propertybg};
}

void QVCharacterPropertyItem::Fill(int32_t speciesId, engine::GameObject* tpl, engine::GameObject* grid,
                                   std::vector<CharacterPropertyItemdata>& entries,
                                   std::vector<engine::Handle<engine::GameObject>>& items) {
  // Handles whose object is already gone test false and are skipped. Immediate destruction matters
  // because the caller lays out the grid afterwards, and old items must not still take up places.
  for (auto& h : items)
    if (h) engine::DestroyImmediate(h.Get());
  items.clear();
  entries.clear();
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  std::vector<int32_t> elements = {mgr->GetCharacterElement1(speciesId)};
  // The first element is used unchecked, while -1 marks a missing second one, so a species gives
  // one or two entries.
  if (const int32_t second = mgr->GetCharacterElement2(speciesId); second != -1) elements.push_back(second);
  for (int32_t e : elements)
    entries.push_back(SetCharacterPropertyItemdata(uikit::Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(e)),
                                                   "element_type_" + std::to_string(e)));
  // The entries are complete by now, so a caller without a template or grid still gets the data.
  if (!tpl || !grid) return;
  for (const CharacterPropertyItemdata& d : entries) {
    engine::GameObject* go = engine::Instantiate(tpl, grid);
    // Position and scale are reset after parenting, and the copy is switched on in case the
    // template is kept inactive.
    go->transform().localPosition = engine::Vector3{};
    go->transform().localScale = engine::Vector3::one();
    go->SetActive(true);
    if (auto* item = go->GetComponent<QVCharacterPropertyItem>()) item->Create(d.m_propertyName, d.m_propertyBg);
    items.emplace_back(go);
  }
}

// ---- card widget ----

void QVCardItem::SetCardData(const std::string& objectName, const protocol::Card& card, float scale) {
  // A call naming another object changes nothing, not even the scale.
  if (objectName != gameObject()->name()) return;
  engine::GameObject* go = gameObject();
  go->transform().localScale = engine::Vector3{scale, scale, scale};
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(card.cardId);
  // A missing species row is not fatal: the icon stays as it was, the name becomes empty and the
  // frame and background use quality 0.
  if (!species) engine::Debug::LogWarning("QVCardItem: species " + std::to_string(card.cardId) + " has no row");
  auto sprite = [&](const char* path, const std::string& name) {
    if (auto s = qvui::Part<uikit::UISprite>(go, path)) s->set_spriteName(name);
  };
  auto text = [&](const char* path, const std::string& value) {
    if (auto l = qvui::Part<uikit::UILabel>(go, path)) l->set_text(value);
  };
  if (species)
    if (auto icon = qvui::Part<uikit::UISprite>(go, "Icon")) {
      icon->set_atlas(QVAtlasResMgr::SharedInstance()->GetCharacterPortraitAtlas(species->m_modelName, species->m_isFlash,
                                                                                species->m_zumiIndexId));
      icon->set_spriteName(species->m_modelName);
    }
  text("Lv", uikit::Localization::Format("LEVEL", card.level));
  text("Name", species ? species->m_name : std::string());
  sprite("ImprLv", "improve_lv_" + std::to_string(card.strengthenLevel));
  const std::string quality = std::to_string(species ? species->m_quality : 0);
  sprite("Frame", "quality_frame_" + quality);
  sprite("Bg", "quality_bg_" + quality);
  // The stars are a run of "0" characters, so 3 stars give "000". Clamping at 0 matters because a
  // negative count cast to size_t would ask for an enormous string and throw.
  text("Star", std::string(static_cast<size_t>(std::max(0, card.star)), '0'));
}
