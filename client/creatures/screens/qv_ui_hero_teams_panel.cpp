/*
 * Builds the position cells of the team rows, fills them from the hero maps in QVTeamsData and
 * edits the selected team. Awake makes the PvE and PvP rows and selects PvE, and Start then draws
 * both through ShowTeams. The toggles change the selection, a static of QVTeamsData, and placing
 * and removing read it through Selected() when their event arrives. An edit goes two ways, to the
 * cell on screen and to the team's cache through UpdateCacheData. The two must stay in step,
 * because the contain queries read the cells while the grey marks read the cache.
 */
#include "client/creatures/screens/qv_ui_hero_teams_panel.h"

#include "client/core/qv_macro.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_teams_window.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_popup_window.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using events::Messenger;

namespace {

QVTeamsData& Teams() { return *QVTeamsData::SharedInstance(); }
int32_t Selected() { return static_cast<int32_t>(QVTeamsData::m_currSelectedTeamType); }

// Slot k of a team row sits here, from slot 1.
constexpr float kPos[5][2] = {{71, 132}, {71, 0}, {71, -132}, {-90, 76}, {-90, -64}};

// A type other than PvP and defence falls to the PvE team, the same default that SelectedRowConst
// uses, so marks and rows agree on the team.
QVTeamsData::TeamInfo& TeamOf(int32_t type) {
  if (type == QVTeamsData::E_TYPE_PVP) return Teams().GetPvpTeamInfo();
  if (type == QVTeamsData::E_TYPE_DEFENCE) return Teams().GetDefenceTeamInfo();
  return Teams().GetPveTeamInfo();
}

}  // namespace

QVUIHeroTeamsPanel* QVUIHeroTeamsPanel::m_self = nullptr;

// The pointer is cleared only if it still names this panel, so a panel that dies after another has
// taken over does not unset the live one. OnDestroy makes the same test, and whichever runs first
// leaves nothing for the other.
QVUIHeroTeamsPanel::~QVUIHeroTeamsPanel() {
  if (m_self == this) m_self = nullptr;
}

bool QVUIHeroTeamsPanel::HeroIsOnCurrSelectedTeam(int64_t serialId) {
  return m_self && m_self->IsOnSelectedTeam(serialId);
}
bool QVUIHeroTeamsPanel::CurrTeamIsContainHero(int64_t serialId) {
  return m_self && m_self->SelectedTeamContains(serialId);
}
bool QVUIHeroTeamsPanel::CurrTeamIsContainSameClass(int32_t classId) {
  return m_self && m_self->SelectedTeamHasClass(classId);
}
// Searches the cells of all three rows whatever team is selected, so a hero placed only in the PvP
// row still counts while PvE is selected.
bool QVUIHeroTeamsPanel::HeroIsOnTeam(int64_t serialId) {
  return m_self && (TeamIsContainHero(m_self->m_pveHeroTeam, serialId) ||
                    TeamIsContainHero(m_self->m_pvpHeroTeam, serialId) ||
                    TeamIsContainHero(m_self->m_defenceHeroTeam, serialId));
}

// An unknown team type gives false here, while SelectedTeamContains lets it fall through to the
// PvE row.
bool QVUIHeroTeamsPanel::IsOnSelectedTeam(int64_t serialId) const {
  const int32_t t = Selected();
  if (t != QVTeamsData::E_TYPE_PVE && t != QVTeamsData::E_TYPE_PVP && t != QVTeamsData::E_TYPE_DEFENCE) return false;
  const Positions* row = SelectedRowConst();
  return row && TeamIsContainHero(*row, serialId);
}
bool QVUIHeroTeamsPanel::SelectedTeamContains(int64_t serialId) const {
  const Positions* row = SelectedRowConst();
  return row && TeamIsContainHero(*row, serialId);
}
bool QVUIHeroTeamsPanel::SelectedTeamHasClass(int32_t classId) const {
  const Positions* row = SelectedRowConst();
  return row && TeamIsContainSameClass(*row, classId);
}

const QVUIHeroTeamsPanel::Positions* QVUIHeroTeamsPanel::SelectedRowConst() const {
  switch (Selected()) {
    case QVTeamsData::E_TYPE_PVP: return &m_pvpHeroTeam;
    case QVTeamsData::E_TYPE_DEFENCE: return &m_defenceHeroTeam;
    default: return &m_pveHeroTeam;
  }
}

// Awake makes no defence cells, so a null first handle is taken as the sign that the whole defence
// row is unbuilt. Callers must test for null before they edit. The const_cast only takes off the
// const that the shared lookup added, as the rows are members of this non-const object.
QVUIHeroTeamsPanel::Positions* QVUIHeroTeamsPanel::SelectedRow() {
  Positions* row = const_cast<Positions*>(SelectedRowConst());
  if (row == &m_defenceHeroTeam && !m_defenceHeroTeam[0]) {
    engine::Debug::LogWarning("QVUIHeroTeamsPanel: the defence row has no positions; nothing placed or removed");
    return nullptr;
  }
  return row;
}

void QVUIHeroTeamsPanel::Awake() {
  engine::GameObject* go = gameObject();
  auto toggle = [go](const char* path) -> uikit::UIToggle* {
    engine::GameObject* t = go->Find(path);
    return t ? t->GetComponent<uikit::UIToggle>() : nullptr;
  };
  // Handles that are already set are kept; only the missing ones are looked up by name.
  if (!m_pveToggle) m_pveToggle = toggle("PveToggle");
  if (!m_pvpToggle) m_pvpToggle = toggle("PvpToggle");
  if (!m_defenceToggle) m_defenceToggle = toggle("DefenceToggle");
  if (!m_pveSlotsRoot) m_pveSlotsRoot = go->Find("PveSlots");
  if (!m_pvpSlotsRoot) m_pvpSlotsRoot = go->Find("PvpSlots");
  if (!m_defencesRoot) m_defencesRoot = go->Find("DefenceSlots");
  if (!m_combatPowerLabel) {
    if (engine::GameObject* l = go->Find("CombatPowerLabel")) m_combatPowerLabel = l->GetComponent<uikit::UILabel>();
  }
  if (m_pveToggle) m_pveToggle->onChange.Add([this] { PveOnToggle(); });
  if (m_pvpToggle) m_pvpToggle->onChange.Add([this] { PvpOnToggle(); });
  if (m_defenceToggle) m_defenceToggle->onChange.Add([this] { DefenceOnToggle(); });
  // The last panel to wake becomes the live one, and the selection goes back to PvE even if an
  // earlier panel left another team selected.
  m_self = this;
  QVTeamsData::m_currSelectedTeamType = QVTeamsData::E_TYPE_PVE;
  CreateSlots(m_pveSlotsRoot.Get(), QVTeamsData::E_TYPE_PVE);
  CreateSlots(m_pvpSlotsRoot.Get(), QVTeamsData::E_TYPE_PVP);
}

// The panel listens only while it is enabled. OnDisable removes by the same event, argument type
// and owner, so a change to one method has to be made in the other.
void QVUIHeroTeamsPanel::OnEnable() {
  Messenger::AddListener<QVUICharacterBaseSlot*>(QVMacro::CST_CHARACTER_ON_TEAM, this,
                                                 [this](QVUICharacterBaseSlot* s) { CharacterOnTeam(s); });
  Messenger::AddListener<int64_t>(QVMacro::CST_CHARACTER_OFF_TEAM, this,
                                  [this](int64_t id) { CharacterOffTeam(id); });
}

void QVUIHeroTeamsPanel::OnDisable() {
  Messenger::RemoveListener<QVUICharacterBaseSlot*>(QVMacro::CST_CHARACTER_ON_TEAM, this);
  Messenger::RemoveListener<int64_t>(QVMacro::CST_CHARACTER_OFF_TEAM, this);
}

void QVUIHeroTeamsPanel::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

// Call this once per row: a second call would add five more cells and point the handles at those.
// A type other than PvP and PvE fills the defence row.
void QVUIHeroTeamsPanel::CreateSlots(engine::GameObject* rowParent, int32_t teamType) {
  if (!rowParent) {
    engine::Debug::LogError("QVUIHeroTeamsPanel: a team row has no parent in the layout");
    return;
  }
  QVCreatureWidgetKinds::Register();
  engine::GameObject* tpl = engine::Resources::Load(kTeamSlotAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string("QVUIHeroTeamsPanel: asset ") + kTeamSlotAsset + " is missing");
    return;
  }
  Positions& row = teamType == QVTeamsData::E_TYPE_PVP   ? m_pvpHeroTeam
                   : teamType == QVTeamsData::E_TYPE_PVE ? m_pveHeroTeam
                                                         : m_defenceHeroTeam;
  for (int i = 0; i < 5; ++i) {
    engine::GameObject* go = engine::Instantiate(tpl, rowParent);
    go->transform().localScale = engine::Vector3::one();
    go->transform().localPosition = {kPos[i][0], kPos[i][1], 0};
    auto* slot = go->GetComponent<QVUICharacterTeamSlot>();
    // A template without the team slot component leaves this handle null, which is why the loops
    // over a row test each handle first.
    if (!slot) continue;
    // Slot numbers start at 1 and array indexes at 0: i = 3 gives slot 4, placed at (-90, 76).
    // This number is later passed to UpdateCacheData, so it has to match the keys of the hero
    // maps.
    slot->m_slotIndex = i + 1;
    slot->m_eSlotType = QVUICharacterBaseSlot::E_TYPE_TEAM;
    slot->ShowEmptySlot(true);
    row[static_cast<size_t>(i)] = slot;
  }
}

void QVUIHeroTeamsPanel::ShowTeams() {
  ShowTeam(QVTeamsData::E_TYPE_PVE);
  ShowTeam(QVTeamsData::E_TYPE_PVP);
  MarkOnTeamsHero();
  ShowPower(Selected());
}

void QVUIHeroTeamsPanel::ShowTeam(int32_t teamType) {
  if (teamType == QVTeamsData::E_TYPE_DEFENCE)
    ShowTeam(teamType, Teams().GetDefenceTeamInfo().m_heroList, m_defenceHeroTeam);
  else if (teamType == QVTeamsData::E_TYPE_PVP)
    ShowTeam(teamType, Teams().GetPvpTeamInfo().m_heroList, m_pvpHeroTeam);
  else
    ShowTeam(teamType, Teams().GetPveTeamInfo().m_heroList, m_pveHeroTeam);
}

// Key k of the map goes to positions[k - 1], so {1: 50, 2: 0} puts hero 50 in the first cell and
// clears the second. The data comes from the hero's own cell in the teams window, so an id with no
// cell there is shown as empty.
void QVUIHeroTeamsPanel::ShowTeam(int32_t, const std::map<int32_t, int64_t>& slots, Positions& positions) {
  const int32_t count = static_cast<int32_t>(slots.size());
  for (int32_t k = 1; k <= count && k <= 5; ++k) {
    QVUICharacterTeamSlot* pos = positions[static_cast<size_t>(k - 1)].Get();
    if (!pos) continue;
    auto it = slots.find(k);
    const int64_t id = it == slots.end() ? 0 : it->second;
    QVUICharacterBaseSlot* from = id != 0 ? QVTeamsWindow::FindHeroById(id) : nullptr;
    if (from) {
      pos->m_itemData = from->m_itemData;
      pos->CreateIconSet();
    } else {
      pos->Clear();
    }
  }
}

// All marks are dropped first, or those of the team selected before would stay. Id 0 is an empty
// slot, as CharacterOffTeam writes it, and gets no mark.
void QVUIHeroTeamsPanel::MarkOnTeamsHero() {
  QVTeamsWindow::UnMarkAllHero();
  const QVTeamsData::TeamInfo& team = TeamOf(Selected());
  for (const auto& [slot, id] : team.m_cacheList)
    if (id != 0) Messenger::Broadcast<int64_t, bool>(QVMacro::CST_GREY_CHARACTER_ICON_SET, id, true);
}

bool QVUIHeroTeamsPanel::TeamIsContainHero(const Positions& positions, int64_t serialId) {
  for (const auto& p : positions)
    if (p && !p->IsEmpty() && p->GetItemSerId() == serialId) return true;
  return false;
}

bool QVUIHeroTeamsPanel::TeamIsContainSameClass(const Positions& positions, int32_t classId) {
  for (const auto& p : positions)
    if (p && !p->IsEmpty() && p->GetClassId() == classId) return true;
  return false;
}

void QVUIHeroTeamsPanel::ShowPower(int32_t teamType) {
  if (m_combatPowerLabel) m_combatPowerLabel->set_text(std::to_string(Teams().GetTeamsCombatPower(teamType)));
}

void QVUIHeroTeamsPanel::CharacterOnTeam(QVUICharacterBaseSlot* slot) {
  if (!slot || slot->IsEmpty()) return;
  if (Selected() == QVTeamsData::E_TYPE_PVP && !Teams().CheckIfCanModifyPvpFormation()) return;
  Positions* row = SelectedRow();
  if (!row) return;
  // This test has to come before the class test: a hero shares its own class, so asking again for
  // one already placed would otherwise bring up the same-class popup instead of doing nothing.
  if (TeamIsContainHero(*row, slot->GetItemSerId())) return;
  if (TeamIsContainSameClass(*row, slot->GetClassId())) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("FORMATION_TIP_SAME_CLASS"));
    return;
  }
  QVUICharacterTeamSlot* free = nullptr;
  for (auto& p : *row) {
    // A position without a creature is known by serial id -1, and the first one in slot order
    // wins: with slots 1 and 2 taken, the hero goes to slot 3.
    if (p && p->GetItemSerId() == -1) {
      free = p.Get();
      break;
    }
  }
  if (!free) return;
  free->Replace(slot);
  // Replace is judged by its effect: the cache is written only if the cell now holds the hero's
  // id, so the cache never gains a hero from here that the row does not show.
  if (free->GetItemSerId() == slot->GetItemSerId())
    Teams().UpdateCacheData(Selected(), free->m_slotIndex, slot->GetItemSerId());
  ShowPower(Selected());
}

void QVUIHeroTeamsPanel::CharacterOffTeam(int64_t serialId) {
  Positions* row = SelectedRow();
  if (!row) return;
  QVUICharacterTeamSlot* at = nullptr;
  for (auto& p : *row) {
    if (p && !p->IsEmpty() && p->GetItemSerId() == serialId) {
      at = p.Get();
      break;
    }
  }
  if (!at) return;
  const int32_t type = Selected();
  // Both readings go to the power window, so this one must be taken before UpdateCacheData empties
  // the slot; later it could no longer give the power from before the removal.
  const int32_t before = Teams().GetTeamsCombatPower(type);
  // The cache marks an empty slot with 0, while an empty cell reports -1, so the two values cannot
  // be swapped.
  Teams().UpdateCacheData(type, at->m_slotIndex, 0);
  Messenger::Broadcast<int64_t, bool>(QVMacro::CST_GREY_CHARACTER_ICON_SET, serialId, false);
  at->Clear();
  const int32_t after = Teams().GetTeamsCombatPower(type);
  ShowPower(type);
  QVCombatPowerUpdateWindow::Create(before, after);
}

// Shows the PvE team's edit copy in the PvP cells. Only the cells change; the PvP cache is not
// written here.
void QVUIHeroTeamsPanel::UpdatePvpTeamSlots() {
  if (Selected() != QVTeamsData::E_TYPE_PVP) return;
  ShowTeam(QVTeamsData::E_TYPE_PVP, Teams().GetPveTeamInfo().m_cacheList, m_pvpHeroTeam);
  MarkOnTeamsHero();
  ShowPower(QVTeamsData::E_TYPE_PVP);
}

// The value test drops the call for a toggle that is off, so only the one switched on sets the
// selection. A change while the panel is inactive is dropped too. The selection is set before
// MarkOnTeamsHero because that method reads it.
void QVUIHeroTeamsPanel::PveOnToggle() {
  if (!m_pveToggle || !m_pveToggle->value() || !isActiveAndEnabled()) return;
  QVTeamsData::m_currSelectedTeamType = QVTeamsData::E_TYPE_PVE;
  MarkOnTeamsHero();
  ShowPower(QVTeamsData::E_TYPE_PVE);
}

void QVUIHeroTeamsPanel::PvpOnToggle() {
  if (!m_pvpToggle || !m_pvpToggle->value() || !isActiveAndEnabled()) return;
  QVTeamsData::m_currSelectedTeamType = QVTeamsData::E_TYPE_PVP;
  // With the PvE formation in use, the row is redrawn from the PvE edit copy, so PvE changes made
  // since the last visit show up.
  if (Teams().m_isUsePveFormation) {
    ShowTeam(QVTeamsData::E_TYPE_PVP, Teams().GetPveTeamInfo().m_cacheList, m_pvpHeroTeam);
  } else {
    MarkOnTeamsHero();
  }
  ShowPower(QVTeamsData::E_TYPE_PVP);
}

// Marks and power come from QVTeamsData and need no cells, so this works with an unbuilt defence
// row, while placing and removing stop at SelectedRow.
void QVUIHeroTeamsPanel::DefenceOnToggle() {
  if (!m_defenceToggle || !m_defenceToggle->value() || !isActiveAndEnabled()) return;
  QVTeamsData::m_currSelectedTeamType = QVTeamsData::E_TYPE_DEFENCE;
  MarkOnTeamsHero();
  ShowPower(QVTeamsData::E_TYPE_DEFENCE);
}
