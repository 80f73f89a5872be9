/*
 * Builds one cell for the front creature of each non-empty wave pool and keeps the cells in step
 * with the battle. InitVxList makes them through Create, which fills each one by Show; after that
 * OnEnable refreshes a cell, and the list's UpdateState passes on a state by serial id. A cell
 * reads live values from its battle entity; name and level fall back on its card copy. A tap first
 * asks the battle for a refusal, then opens the switch window, whose answer ChangeVX broadcasts.
 */
#include "client/battle_ui/qv_battle_party_list.h"

#include <fmt/format.h>

#include <algorithm>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/battle_ui/qv_battle_switch_window.h"
#include "client/battle_ui/qv_battle_ui_widgets.h"
#include "client/battle_ui/qv_show_skill_window.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

using qvui::Get;
using events::Messenger;
using L = uikit::Localization;
using State = QVUICharacterBattleSlot::State;

namespace battle_ui {

// The dead and on-field states win over a status condition. Otherwise a positive type forms the
// name, so 12 would give "spe_status_12"; with none, the name is the literal text "null".
std::string SlotStatusSprite(State state, const QVCharacterEntity* entity) {
  switch (state) {
    case State::E_DEAD: return "spe_status_3006";
    case State::E_BATTLE: return "spe_status_battle";
    default: break;
  }
  const std::int32_t major = entity ? entity->FindExpceptionDebufferType() : 0;
  return major > 0 ? fmt::format("spe_status_{}", major) : "null";
}

// A missing creature counts as dead. One without a side counts as normal, since there is no
// on-field list to look it up in.
State SlotStateOf(const QVCharacterEntity* entity) {
  if (!entity || entity->IsDead()) return State::E_DEAD;
  const QVBattlePlayerEntity* side = entity->GetPlayerEntity();
  if (!side) return State::E_NORMAL;
  const auto& onField = side->GetCurrEntityList();
  return std::find(onField.begin(), onField.end(), entity) != onField.end() ? State::E_BATTLE : State::E_NORMAL;
}

std::string ElementHintSprite(const QVCharacterEntity* entity, const QVCharacterEntity* opponent) {
  if (!entity || !opponent) return {};
  bool down = false;
  for (const auto& skill : entity->m_activeSkillInfoList) {
    if (!skill || skill->m_classType == static_cast<std::int32_t>(QVSkillInfo::ClassType::E_STATUS)) continue;
    const float factor = QVVXElementCntx::GetElementFactor(skill->m_elementType, opponent->GetElement1(),
                                                           opponent->GetElement2(), opponent, nullptr, nullptr);
    // One strong skill settles the result, while a weak one is only noted: factors 0.5 and 2 give
    // the up arrow, 0.5 and 1 the down arrow, 1 and 1 no hint.
    if (factor > 1) return "arrow_up";
    if (factor < 1) down = true;
  }
  return down ? "arrow_down" : std::string();
}

}  // namespace battle_ui

// ---- cell ----

void QVUICharacterBattleSlot::Awake() {
  FindParts();
  Init();
}

// Fills only the handles still unset, so Awake, Init and Show can each run it. Show needs it
// because a cell made under a hidden list hasn't woken yet.
void QVUICharacterBattleSlot::FindParts() {
  engine::GameObject* go = gameObject();
  if (!bg) bg = qvui::Get<uikit::UISprite>(go, "BgSprite");
  if (!depthBg) depthBg = qvui::Get<uikit::UISprite>(go, "BgSprite1");
  if (!m_hpSlider) m_hpSlider = qvui::Get<uikit::UIProgressBar>(go, "HpSlider");
  if (!m_expSlider) m_expSlider = qvui::Get<uikit::UIProgressBar>(go, "ExpSlider");
  if (!m_upDownSprite) m_upDownSprite = qvui::Get<uikit::UISprite>(go, "UpDownSprite");
  if (!m_nameLabel) m_nameLabel = qvui::Get<uikit::UILabel>(go, "NameLabel");
  if (!m_lvLabel) m_lvLabel = qvui::Get<uikit::UILabel>(go, "LvLabel");
  if (!m_statusSprite) m_statusSprite = qvui::Get<uikit::UISprite>(go, "StatusSprite");
}

void QVUICharacterBattleSlot::Init() {
  if (isInit) return;
  isInit = true;
  FindParts();
  m_eSlotType = kSlotType;
  m_longPressable = false;
}

void QVUICharacterBattleSlot::OnEnable() { UpdateInfo(); }

QVUICharacterBattleSlot* QVUICharacterBattleSlot::Create(const protocol::Card& card, std::int32_t index,
                                                         QVCharacterEntity* entity, engine::GameObject* parent) {
  engine::GameObject* tpl = engine::Resources::Load(kAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string("QVUICharacterBattleSlot: no layout ") + kAsset);
    return nullptr;
  }
  engine::GameObject* go = qvui::CopyUnder(tpl, parent, fmt::format("slot{:03d}", index));
  if (!go) return nullptr;
  // The list may be hidden with the bar: its cells wake when it shows.
  QVUICharacterBattleSlot* slot = go->GetComponentInChildren<QVUICharacterBattleSlot>(true);
  if (!slot) {
    engine::Debug::LogError("QVUICharacterBattleSlot: its layout has no cell component");
    // The copy already hangs under the parent, so it is removed at once; otherwise it would take
    // up a place in the grid.
    engine::DestroyImmediate(go);
    return nullptr;
  }
  slot->Show(card, index, entity);
  return slot;
}

void QVUICharacterBattleSlot::Show(const protocol::Card& card, std::int32_t index, QVCharacterEntity* entity) {
  FindParts();
  SetCard(std::make_shared<protocol::Card>(card));
  m_slotIndex = index;
  m_owerEntity = entity;
  // The base cell's icon: its name label stays hidden here.
  if (m_nameLabel) {
    m_nameLabel->set_text(uikit::EscapeMarkup(entity ? entity->m_characterName : card.name.value_or("")));
    m_nameLabel->gameObject()->SetActive(false);
  }
  qvui::SetText(m_lvLabel.Get(), L::Format("LEVEL", entity ? entity->GetLv() : card.level));
  // Set before UpdateInfo, which draws the state and turns it back to normal if the entity still
  // has HP.
  if (card.hp == 0) m_state = State::E_DEAD;
  UpdateInfo();
}

std::int64_t QVUICharacterBattleSlot::GetItemSerId() const { return IsEmpty() ? -1 : m_itemData->m_pbCharacter->id; }

void QVUICharacterBattleSlot::UpdateInfo() {
  const protocol::Card* card = GetCard();
  // OnEnable can run before Show has given the cell a card; nothing is drawn until then.
  if (!card) return;
  QVCharacterEntity* entity = m_owerEntity.Get();
  battle_ui::SetHpSlider(m_hpSlider.Get(), entity ? entity->GetHpLeftPercent() : 0.0f);
  if (m_expSlider)
    m_expSlider->set_value(QVCharacterDataMgr::SharedInstance()->GetCurrCardExpPercent(*card));
  if (entity) qvui::SetText(m_lvLabel.Get(), L::Format("LEVEL", entity->GetLv()));
  // A dead cell whose bar is above zero goes back to normal. The other direction isn't handled
  // here: E_DEAD comes in through Show or UpdateState.
  if (m_state == State::E_DEAD && m_hpSlider && m_hpSlider->value() > 0) m_state = State::E_NORMAL;
  UpdateState(m_state);

  if (QVBattleDataMgr::SharedInstance()->IsRoyalPvp()) return;
  const std::string hint = battle_ui::ElementHintSprite(entity, battle_ui::FirstOpponentOnField());
  if (!m_upDownSprite) return;
  m_upDownSprite->gameObject()->SetActive(!hint.empty());
  if (!hint.empty()) m_upDownSprite->set_spriteName(hint);
}

void QVUICharacterBattleSlot::UpdateState(State state) {
  m_state = state;
  // Other values, such as E_MAX or an unlisted number cast by the list, are stored but leave the
  // sprite alone.
  if (state != State::E_NORMAL && state != State::E_BATTLE && state != State::E_DEAD) return;
  qvui::SetSprite(m_statusSprite.Get(), battle_ui::SlotStatusSprite(state, m_owerEntity.Get()));
}

void QVUICharacterBattleSlot::ClickHandler() {
  QVCharacterEntity* entity = m_owerEntity.Get();
  if (!entity) return;
  // The cell's state can lag behind the battle's; the battle answers.
  if (const std::optional<std::string> refusal = QVBattleEntityManager::SwitchInRefusal(entity, true, false)) {
    if (!refusal->empty()) QVPopupWindow::ShowPopupWindow(*refusal);
    return;
  }
  // The callback may come after the cell is destroyed, so it goes through a handle that then
  // yields null, not through a bare `this`.
  engine::Handle<QVUICharacterBattleSlot> self(this);
  QVUICharacterChangeWindow::Create(
      nullptr, entity,
      [self](QVCharacterEntity* src, QVCharacterEntity* dest, QVCharacterEntity* baton) {
        if (QVUICharacterBattleSlot* slot = self.Get()) slot->ChangeVX(src, dest, baton);
      },
      nullptr, battle_ui::FirstOpponentOnField());
}

// The arguments are ignored: the broadcast carries this cell's own creature, and nothing is sent
// once that creature is gone.
void QVUICharacterBattleSlot::ChangeVX(QVCharacterEntity* /*src*/, QVCharacterEntity* /*dest*/,
                                       QVCharacterEntity* /*batonPassEntity*/) {
  if (QVCharacterEntity* entity = m_owerEntity.Get())
    Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_BATTLE_CHANGE_VX, entity);
}

// ---- list ----

void QVBattleVxListPanel::Awake() { FindGrid(); }

void QVBattleVxListPanel::FindGrid() {
  if (!m_gridCS) m_gridCS = qvui::Get<uikit::UIGrid>(gameObject(), "Grid");
  if (!m_gridCS) m_gridCS = gameObject()->GetComponent<uikit::UIGrid>();
}

void QVBattleVxListPanel::InitVxList(const PoolList& wavePools, std::int32_t battleIndex) {
  const QVBattleDataMgr& store = *QVBattleDataMgr::SharedInstance();
  // Cells are built only on the call for the player's own position, which is 1 except in
  // multiplayer PvP, where the instance info gives it. With own position 2, the call for 1 returns
  // and the call for 2 builds.
  std::int32_t ownIndex = 1;
  if (store.GetCurrInstanceType() == QVInstanceType::E_PVP_MULTY)
    ownIndex = store.m_currInstanceInfo ? store.m_currInstanceInfo->m_teamPvpselfPosIndex : -1;
  if (battleIndex != ownIndex) return;
  FindGrid();  // not awake yet while the bar is down
  if (!m_gridCS) {
    engine::Debug::LogError("QVBattleVxListPanel: no grid in its layout");
    return;
  }
  std::int32_t index = 0;
  for (const auto& pool : wavePools) {
    if (!pool || pool->m_characterList.empty()) continue;
    QVCharacterEntity* first = pool->m_characterList.front();
    if (!first) continue;
    protocol::Card card;
    // Without a record the cell is built from a default card, so the creature still appears in the
    // list.
    if (first->m_cardInfo) card = *first->m_cardInfo;
    else engine::Debug::LogWarning("QVBattleVxListPanel: " + first->m_characterName + " has no creature record");
    if (QVUICharacterBattleSlot* slot = QVUICharacterBattleSlot::Create(card, index, first, m_gridCS->gameObject())) {
      m_slotsList.emplace_back(slot);
      // Counts the cells made, not the pools, so skipped pools leave no gap: with the second of
      // three pools empty, the cells are slot000 and slot001.
      ++index;
    }
  }
  m_gridCS->Reposition();
}

// Only the first cell with that id is changed; an id that no cell has changes nothing.
void QVBattleVxListPanel::UpdateState(std::int64_t serId, std::int32_t state) {
  for (const auto& handle : m_slotsList) {
    QVUICharacterBattleSlot* slot = handle.Get();
    if (slot && slot->GetItemSerId() == serId) {
      slot->UpdateState(static_cast<State>(state));
      return;
    }
  }
}

std::vector<QVUICharacterBattleSlot*> QVBattleVxListPanel::Slots() const {
  std::vector<QVUICharacterBattleSlot*> slots;
  for (const auto& handle : m_slotsList)
    if (QVUICharacterBattleSlot* slot = handle.Get()) slots.push_back(slot);
  return slots;
}
