/*
 * Implements the creature cells that screens place, each kind reacting to taps and drops in its
 * own way on top of the shared base slot. Cells mostly talk through Messenger broadcasts rather
 * than direct calls: a storage or team cell announces a creature joining or leaving, and greying
 * reaches the roster cells the same way. A drop on a team cell is the exception, since it changes
 * both cells itself and then writes the result to the QVTeamsData cache under the selected team
 * type. Handlers added in Init capture the cell, so the kinds that add them take them off again in
 * Deinit.
 */
#include "client/creatures/screens/qv_ui_character_slot_family.h"

#include <tuple>

#include "client/core/qv_macro.h"
#include "client/creatures/exchange/qv_character_cultivate_panel.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/screens/qv_down_formation_window.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_ui_team_base_slot.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using events::Messenger;

namespace {

QVTeamsData& Teams() { return *QVTeamsData::SharedInstance(); }
// The selected team type is static state shared by the whole editor, so it is read afresh at each
// use and keys the cached team data.
int32_t CurrTeamType() { return static_cast<int32_t>(QVTeamsData::m_currSelectedTeamType); }

// An effect asset at the cell's place under its parent; none (logged) when missing.
engine::GameObject* EffectAt(const engine::GameObject& cell, const char* asset) {
  engine::GameObject* tpl = engine::Resources::Load(asset);
  if (!tpl) {
    engine::Debug::LogWarning(std::string("QVUICharacterTeamSlot: effect ") + asset + " is missing");
    return nullptr;
  }
  engine::GameObject* fx = engine::Instantiate(tpl, cell.parent());
  if (!fx) return nullptr;
  // The effect is a sibling of the cell, not its child, so the cell's local position is valid for
  // it as it stands. For the same reason, hiding the cell does not hide the effect.
  fx->transform().localPosition = cell.transform().localPosition;
  fx->transform().localScale = engine::Vector3::one();
  return fx;
}

}  // namespace

// ---- review ----

engine::GameObject* QVUICharacterReviewSlot::CreateByCardInfo(std::shared_ptr<protocol::Card> card, bool hideName,
                                                              engine::GameObject* parent) {
  QVCreatureWidgetKinds::Register();
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVUICharacterReviewSlot", parent);
  if (!go) return nullptr;
  if (parent) go->transform().localPosition = {0, 0, 0};
  go->transform().localScale = {1, 1, 0};
  // An asset without the slot component is still returned, just unfilled. A null card goes through
  // the same path, which is how CreateEmpty works.
  if (auto* slot = go->GetComponent<QVUICharacterReviewSlot>()) {
    slot->Create(std::move(card));
    slot->HideNameLabel(hideName);
  }
  return go;
}

engine::GameObject* QVUICharacterReviewSlot::CreateEmpty() { return CreateByCardInfo(nullptr, false); }

void QVUICharacterReviewSlot::RaiseQualityLook(engine::GameObject* slot) {
  if (!slot) return;
  // Background and frame are matched separately by exact sprite name. A cell showing quality_bg_0
  // and quality_frame_2 ends with quality_bg_1 and its old frame. A second call changes nothing,
  // because the raised names no longer match.
  for (auto [path, from, to] : {std::tuple{"BgSprite1", "quality_bg_0", "quality_bg_1"},
                                std::tuple{"BgSprite", "quality_frame_0", "quality_frame_1"}}) {
    engine::GameObject* go = slot->Find(path);
    auto* sprite = go ? go->GetComponent<uikit::UISprite>() : nullptr;
    if (sprite && sprite->spriteName() == from) sprite->set_spriteName(to);
  }
}

// ---- exchange ----

void QVUICharacterExchangeSlot::ClickHandler() {
  if (IsEmpty()) return;
  const std::shared_ptr<protocol::Card> card = GetCardInfo();
  const bool placed = QVCharacterDataMgr::SharedInstance()->IsFormationing(*card);
  const bool breeding = m_exchangeWindow && m_exchangeWindow->m_exchangeType != 0;
  if (breeding && m_cultivatePanel) {
    if (m_cultivatePanel->IsExchangeSameSlot(this)) return m_cultivatePanel->RemoveExchangePet(this);
    if (!placed) return m_cultivatePanel->AddExchangePet(this);
  } else if (!breeding && m_exchangePanel) {
    if (m_exchangePanel->IsAddSameSerdId(card->id)) return m_exchangePanel->RemoveExchangePet(card->id);
    if (!placed) return m_exchangePanel->AddExchangePet(this);
  }
  if (placed) QVDownFormationWindow::Create(card);
}

// Only ever turns the mark on; HideFormation only ever turns it off, and only once the creature is
// no longer placed. Neither call can therefore leave a mark that contradicts the data manager at
// that moment.
void QVUICharacterExchangeSlot::ShowFormation() {
  if (IsEmpty() || !m_formationItem) return;
  if (QVCharacterDataMgr::SharedInstance()->IsFormationing(*GetCard())) m_formationItem->SetActive(true);
}

void QVUICharacterExchangeSlot::HideFormation() {
  if (IsEmpty() || !m_formationItem) return;
  if (!QVCharacterDataMgr::SharedInstance()->IsFormationing(*GetCard())) m_formationItem->SetActive(false);
}

// ---- collection ----

void QVUICharacterCollectedSlot::Create(std::shared_ptr<protocol::Card> card, int32_t index) {
  QVUICharacterBaseSlot::Create(std::move(card));
  m_slotIndex = index;
}

void QVUICharacterCollectedSlot::SetPortrait(int32_t index) {
  if (m_indexSprite) m_indexSprite->set_spriteName("portrait_" + std::to_string(index));
}

void QVUICharacterCollectedSlot::Init() {
  SetLongPressable(false);
  // The broadcast reaches each listening cell, so the serial id is compared and only the cell
  // holding the improved creature rebuilds its icons.
  Messenger::AddListener<int64_t>(QVMacro::CST_CHARACTER_IMPROVE_LV_UP, this, [this](int64_t serialId) {
    if (serialId == GetItemSerId()) CreateIconSet();
  });
}

void QVUICharacterCollectedSlot::Deinit() {
  Messenger::RemoveListener<int64_t>(QVMacro::CST_CHARACTER_IMPROVE_LV_UP, this);
}

// The meaning of a tap depends on the window currently open, not on the cell. In windows other
// than these two the tap is ignored.
void QVUICharacterCollectedSlot::ClickHandler() {
  if (IsEmpty()) return;
  switch (QVUIWindowMgr::m_staCurrWindowId) {
    case QVWindowID::E_WINDOW_ID_SMITH:
      Messenger::Broadcast<std::shared_ptr<QVUICharacterBaseItem>>(QVMacro::CST_ENTER_EQ_IMPROVE_BY_CHARACTER, m_itemData);
      break;
    case QVWindowID::E_WINDOW_ID_HEROES: {
      // Collects the sibling cells in child order, this one included, and leaves out hidden ones,
      // so paging follows what the grid currently shows.
      std::vector<QVUICharacterBaseSlot*> list;
      if (engine::GameObject* parent = gameObject()->parent()) {
        for (engine::GameObject* child : parent->children()) {
          if (!child->activeInHierarchy()) continue;
          if (auto* s = child->GetComponent<QVUICharacterBaseSlot>()) list.push_back(s);
        }
      }
      // The full growth view with its equip-all and improve-all buttons, paging through the list.
      QVCharacterWindow::Create(m_itemData, list, true, true);
      break;
    }
    default: break;
  }
}

// ---- feeding ----

void QVUICharacterEatingSlot::ClickHandler() {
  if (IsEmpty() || m_isReviewOnly) return;
  if (m_state == E_STATE_PREPARE_EATING) {
    UndoPrepareEating();
    return;
  }
  // A refusal comes only from the level cap, hence the fixed "full" message.
  if (!DoPrepareEating()) QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("IMPROVE_EXP_FULL"));
}

bool QVUICharacterEatingSlot::DoPrepareEating() {
  m_state = E_STATE_PREPARE_EATING;
  // The cap is checked against the simulated level: at 4 one more creature is still accepted, at 5
  // it is refused and the state is rolled back before any look changes or broadcast goes out.
  // Without a panel there is no cap.
  if (m_improvePanel && m_improvePanel->m_simuImproveLv > 4) {
    m_state = E_STATE_NONE;
    return false;
  }
  if (m_checkSprite) m_checkSprite->gameObject()->SetActive(true);
  GreyIconSet(true);
  Messenger::Broadcast<QVUICharacterBaseSlot*, bool>(QVMacro::CST_CHARACTER_ADD_EATING_ITEM, this, true);
  return true;
}

// Mirrors DoPrepareEating with the flag false, and has no level check, so a mark can be taken back
// even when the cap is reached.
void QVUICharacterEatingSlot::UndoPrepareEating() {
  m_state = E_STATE_NONE;
  if (m_checkSprite) m_checkSprite->gameObject()->SetActive(false);
  GreyIconSet(false);
  Messenger::Broadcast<QVUICharacterBaseSlot*, bool>(QVMacro::CST_CHARACTER_ADD_EATING_ITEM, this, false);
}

// ---- sweep result ----

void QVUITrainingCharacterSlot::Init() {
  Messenger::AddListener<int64_t, bool>(QVMacro::CST_GREY_CHARACTER_ICON_SET, this,
                                        [this](int64_t serialId, bool grey) { GreyIconSet(serialId, grey); });
  SetLongPressable(false);
}

void QVUITrainingCharacterSlot::Deinit() {
  Messenger::RemoveListener<int64_t, bool>(QVMacro::CST_GREY_CHARACTER_ICON_SET, this);
}

// ---- storage ----

void QVUICharacterStorageSlot::Init() {
  Messenger::AddListener<int64_t, bool>(QVMacro::CST_GREY_CHARACTER_ICON_SET, this,
                                        [this](int64_t serialId, bool grey) { GreyIconSet(serialId, grey); });
}

void QVUICharacterStorageSlot::Deinit() { Messenger::RemoveListener<int64_t, bool>(QVMacro::CST_GREY_CHARACTER_ICON_SET, this); }

// Acts as a toggle decided by the selected team's current members. The cell changes nothing
// itself: leaving is announced by serial id, joining by passing the cell.
void QVUICharacterStorageSlot::ClickHandler() {
  if (!Teams().CheckIfCanModifyPvpFormation() || IsEmpty()) return;
  if (QVUIHeroTeamsPanel::HeroIsOnCurrSelectedTeam(GetItemSerId()))
    Messenger::Broadcast<int64_t>(QVMacro::CST_CHARACTER_OFF_TEAM, GetItemSerId());
  else
    Messenger::Broadcast<QVUICharacterBaseSlot*>(QVMacro::CST_CHARACTER_ON_TEAM, this);
}

bool QVUICharacterStorageSlot::Replace(QVUITeamBaseSlot* slot) {
  if (!slot || slot->m_eSlotType != QVUITeamBaseSlot::E_TYPE_TEAM || !Teams().CheckIfCanModifyPvpFormation())
    return false;
  Messenger::Broadcast<int64_t>(QVMacro::CST_CHARACTER_OFF_TEAM, slot->GetItemSerId());
  return true;
}

// ---- team ----

void QVUICharacterTeamSlot::Init() {
  if (engine::GameObject* fx = EffectAt(*gameObject(), kGroupEffect)) {
    fx->SetActive(false);
    m_isCombineGroupEff = fx;
  }
  if (!m_emptySlotSet) m_emptySlotSet = gameObject()->FindChild("EmptySlotSet");
  if (!m_slotPosSprite && m_emptySlotSet) {
    if (engine::GameObject* pos = m_emptySlotSet->FindDeep("SlotPosSprite")) m_slotPosSprite = pos->GetComponent<uikit::UISprite>();
  }
}

void QVUICharacterTeamSlot::ShowEmptySlot(bool empty) {
  if (empty) {
    // The base Clear is named explicitly because this class's own Clear calls ShowEmptySlot(true);
    // a virtual call here would recurse without end.
    QVUICharacterBaseSlot::Clear();
    if (m_emptySlotSet) m_emptySlotSet->SetActive(true);
    if (bg) bg->set_enabled(false);
    if (depthBg) depthBg->set_enabled(false);
    if (m_slotPosSprite) m_slotPosSprite->set_spriteName(std::to_string(m_slotIndex));
  } else {
    if (m_emptySlotSet) m_emptySlotSet->SetActive(false);
    if (bg) bg->set_enabled(true);
    if (depthBg) depthBg->set_enabled(true);
  }
}

void QVUICharacterTeamSlot::ShowGroupEff(bool show) {
  if (m_isCombineGroupEff) m_isCombineGroupEff->SetActive(show);
}

void QVUICharacterTeamSlot::ShowOnTeamEff() {
  // An earlier effect is destroyed first, so quick successive drops do not stack copies. The
  // handle stays null if the asset is missing.
  if (engine::GameObject* old = m_onTeamEff.Get()) engine::Destroy(old);
  m_onTeamEff = nullptr;
  if (engine::GameObject* fx = EffectAt(*gameObject(), kOnTeamEffect)) {
    fx->SetActive(true);
    QVGOKillSelf::Create(fx, 4.0f);
    m_onTeamEff = fx;
  }
}

engine::GameObject* QVUICharacterTeamSlot::CreateIconSet() {
  // Switches to the occupied look even when the cell holds nothing, so callers that may have an
  // empty cell must call ShowEmptySlot(true) afterwards, as both replace methods do.
  ShowEmptySlot(false);
  return QVUICharacterBaseSlot::CreateIconSet();
}

void QVUICharacterTeamSlot::Clear() {
  QVUICharacterBaseSlot::Clear();
  ShowEmptySlot(true);
}

void QVUICharacterTeamSlot::ClickHandler() {
  if (!Teams().CheckIfCanModifyPvpFormation() || IsEmpty() || m_isShowOnly) return;
  // The id is sent before the cell is emptied, because ShowEmptySlot(true) clears the slot the id
  // is read from.
  Messenger::Broadcast<int64_t>(QVMacro::CST_CHARACTER_OFF_TEAM, GetItemSerId());
  ShowEmptySlot(true);
}

// Sorts the drop by its source. A roster cell replaces the occupant, a filled team cell trades
// places with this one, and anything else is refused without a change.
bool QVUICharacterTeamSlot::Replace(QVUICharacterBaseSlot* slot) {
  if (!slot || !Teams().CheckIfCanModifyPvpFormation()) return false;
  if (slot->m_eSlotType == E_TYPE_STORAGE && slot->GetLongPressable()) return ReplaceFromRoster(*slot);
  if (slot->m_eSlotType == E_TYPE_TEAM && slot->GetLongPressable() && !slot->IsEmpty()) {
    if (auto* team = dynamic_cast<QVUICharacterTeamSlot*>(slot)) return ReplaceFromTeam(*team);
  }
  return false;
}

bool QVUICharacterTeamSlot::ReplaceFromRoster(QVUICharacterBaseSlot& src) {
  const int64_t incoming = src.GetItemSerId();
  if (QVUIHeroTeamsPanel::CurrTeamIsContainHero(incoming)) return false;
  if (incoming == GetItemSerId()) return false;
  // A team holds one creature per class, but the one being replaced does not count. With classes 3
  // and 5 on the team, a new class 5 is refused on the cell holding 3 and accepted on the cell
  // holding 5.
  if (src.GetClassId() != GetClassId() && QVUIHeroTeamsPanel::CurrTeamIsContainSameClass(src.GetClassId())) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("FORMATION_TIP_SAME_CLASS"));
    return false;
  }
  // The leaving creature's roster icon is ungreyed before m_itemData is overwritten; afterwards
  // GetItemSerId would name the newcomer.
  if (!IsEmpty()) Messenger::Broadcast<int64_t, bool>(QVMacro::CST_GREY_CHARACTER_ICON_SET, GetItemSerId(), false);
  m_itemData = src.m_itemData;
  src.GreyIconSet(true);
  CreateIconSet();
  const int32_t type = CurrTeamType();
  // The power has to be read before UpdateCacheData, since the update window compares the old
  // value with the one computed from the changed cache.
  const int32_t before = Teams().GetTeamsCombatPower(type);
  Teams().UpdateCacheData(type, m_slotIndex, GetItemSerId());
  QVCombatPowerUpdateWindow::Create(before, Teams().GetTeamsCombatPower(type));
  if (!IsEmpty()) {
    ShowEmptySlot(false);
    ShowOnTeamEff();
  } else {
    ShowEmptySlot(true);
  }
  return true;
}

bool QVUICharacterTeamSlot::ReplaceFromTeam(QVUICharacterTeamSlot& src) {
  // Trading places keeps the same members, so the duplicate and class checks of ReplaceFromRoster
  // are not needed here.
  std::swap(m_itemData, src.m_itemData);
  CreateIconSet();
  src.CreateIconSet();
  ShowEmptySlot(false);
  ShowOnTeamEff();
  if (src.IsEmpty()) {
    src.ShowEmptySlot(true);
  } else {
    src.ShowEmptySlot(false);
    src.ShowOnTeamEff();
  }
  const int32_t type = CurrTeamType();
  Teams().UpdateCacheData(type, m_slotIndex, GetItemSerId());
  // An emptied source is stored as 0. Dragging creature 71 from cell 2 to an empty cell 4 writes
  // 71 at 4 and 0 at 2.
  Teams().UpdateCacheData(type, src.m_slotIndex, src.IsEmpty() ? 0 : src.GetItemSerId());
  return true;
}
