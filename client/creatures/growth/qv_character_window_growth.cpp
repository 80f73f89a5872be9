// The detail window's growth replies: quality steps, evolutions and the
// individual values' reroll, backup and restore, each run a little after
// its reply so that the answer's other frames (creature list, backpack) are
// applied first.

#include "client/core/qv_macro.h"
#include "client/core/qv_sound_mgr.h"
#include "client/creatures/growth/qv_character_evolution_window.h"
#include "client/creatures/growth/qv_character_show_panel.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_ui_character_ability_change_item.h"
#include "client/creatures/growth/qv_ui_character_growth_panels.h"
#include "client/creatures/growth/qv_ui_character_reset_panel.h"
#include "client/creatures/growth/qv_ui_character_break_panel.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_layout.h"

namespace {

// Turns the answers to growth requests into changes on screen. DeclareGrowthReplies ties reply ids
// to handlers, and those work on the shown creature and its tab's panel, broadcasting the change
// so that other screens redraw. Evolution and reroll have a second stage: a window or an effect
// runs first and calls back into FinishEvolution or FinishRestSucc. Panels may be absent or of
// another type, so PanelOf gives null and callers test it. The last two methods build the stat
// comparison rows and then fill them by index.
template <class T>
T* PanelOf(const engine::Handle<QVCharacterTabPanel>& h) {
  return h ? dynamic_cast<T*>(h.Get()) : nullptr;
}

}  // namespace

void QVCharacterWindow::DeclareGrowthReplies() {
  // Of the five replies only 1409 is handled at once, because its handler just opens the evolution
  // window and leaves the creature's change to that window's callback.
  m_replies.OnDone(1404, [this] { StartCoroutine(qvui::After(0.1f, [this] { UpgradeBreakSucc(); })); })
      .OnDone(1409, [this] { UpgradeQualitySucc(); })
      .OnDone(1410, [this] { StartCoroutine(qvui::After(0.1f, [this] { ResetSucc(); })); })
      .OnDone(1426, [this] { StartCoroutine(qvui::After(0.01f, [this] { DelayCopyAbility(); })); })
      .OnDone(1427, [this] { StartCoroutine(qvui::After(0.1f, [this] { DelayRestoreAbility(); })); });
}

void QVCharacterWindow::UpgradeBreakSucc() {
  if (!m_currCharacterData) return;
  if (QVCharacterShowPanel* show = m_characterShowPanel.Get()) show->AddBreakEff();
  const int64_t serId = m_currCharacterData->GetSerId();
  events::Messenger::Broadcast(QVMacro::CST_CHARACTER_UPDATE_RED_POINT);
  events::Messenger::Broadcast<int64_t>(QVMacro::CST_CHARACTER_CHANGE_SUCC, serId);
  events::Messenger::Broadcast(QVMacro::CST_UPDATE_TEAM_FORMATION);
  auto* upgrade = PanelOf<QVUICharacterUpgradePanel>(m_upgradePanel);
  if (upgrade) upgrade->Show(m_currCharacterData);
  // The power from before the step is kept by the panel; without a panel 0 is passed.
  AddPowerWindow(upgrade ? upgrade->m_oldPowerValue : 0);
}

void QVCharacterWindow::UpgradeQualitySucc() {
  if (!m_currCharacterData || !m_currCharacterData->m_pbCharacter) return;
  // The creature's data is not evolved yet: DoEvolve runs in FinishEvolution, when the evolution
  // window calls back.
  QVCharacterEvolutionWindow::Create(*m_currCharacterData->m_pbCharacter, [this] { FinishEvolution(); });
}

void QVCharacterWindow::FinishEvolution() {
  // Tested again because the shown creature can have changed while the evolution window was up.
  if (!m_currCharacterData || !m_currCharacterData->m_pbCharacter) return;
  // Taken as a copy before DoEvolve, so that the old model name is still there to compare
  // afterwards.
  const std::string model = m_currCharacterData->m_localCharacter ? m_currCharacterData->m_localCharacter->m_modelName : "";
  m_currCharacterData->DoEvolve();
  const std::string now = m_currCharacterData->m_localCharacter ? m_currCharacterData->m_localCharacter->m_modelName : "";
  // A changed model gives the team screens an extra broadcast before this window redraws; with the
  // same model they get only the one further down.
  if (model != now) events::Messenger::Broadcast(QVMacro::CST_UPDATE_TEAM_FORMATION);
  ShowWithUpgradeQuality(m_currCharacterData);
  const int64_t serId = m_currCharacterData->GetSerId();
  events::Messenger::Broadcast<int64_t>(QVMacro::CST_CHARACTER_UPGRADE_SUCC, serId);
  events::Messenger::Broadcast(QVMacro::CST_CHARACTER_UPDATE_RED_POINT);
  events::Messenger::Broadcast<int64_t>(QVMacro::CST_CHARACTER_CHANGE_SUCC, serId);
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_CHARACTER_UPGRADE);
  events::Messenger::Broadcast(QVMacro::CST_UPDATE_TEAM_FORMATION);
  auto* evolution = PanelOf<QVUICharacterTransferPanel>(m_trasferPanel);
  if (evolution) evolution->Show(m_currCharacterData, false);
  AddPowerWindow(evolution ? evolution->m_oldPowerValue : 0);
}

void QVCharacterWindow::ResetSucc() {
  auto* reset = PanelOf<QVUICharacterResetPanel>(m_resetPanel);
  if (!reset) return;
  // The lock stays up while the effect plays and is lifted by FinishRestSucc, the effect's
  // callback.
  QVLockScreenWindow::Create(3);
  reset->m_resetType = 1;
  reset->AddResetEff([this] { FinishRestSucc(); });
}

void QVCharacterWindow::FinishRestSucc() {
  // Comes before the early return, so the lock is lifted even if the panel or the creature is gone
  // by now.
  QVLockScreenWindow::Hide();
  auto* reset = PanelOf<QVUICharacterResetPanel>(m_resetPanel);
  if (!reset || !m_currCharacterData) return;
  const int64_t serId = m_currCharacterData->GetSerId();
  events::Messenger::Broadcast(QVMacro::CST_CHARACTER_UPDATE_RED_POINT);
  events::Messenger::Broadcast<int64_t>(QVMacro::CST_CHARACTER_CHANGE_SUCC, serId);
  events::Messenger::Broadcast(QVMacro::CST_UPDATE_TEAM_FORMATION);
  reset->Show();
  reset->m_resetType = 0;
  // Must precede MoveNextPoint, which is handed the list this call sets.
  reset->SetAbilityList();
  QVUICharacterDrawAblityLine::GetInstance()->MoveNextPoint(reset->m_abilityList);
  AddPowerWindow(reset->m_oldPowerValue);
}

void QVCharacterWindow::DelayCopyAbility() {
  auto* reset = PanelOf<QVUICharacterResetPanel>(m_resetPanel);
  if (!reset || !m_currCharacterData) return;
  QVCharacterCopyValue* copy = reset->m_copyValue.Get();
  if (copy) reset->AddResetEff(copy->m_copyMode.Get());
  // The backup's chart moves to m_abilityList as it stands; unlike a restore, nothing calls
  // SetAbilityList first.
  if (copy)
    if (QVCharacterRestoreValueMgr* chart = copy->CopyChart()) chart->StartCoroutine(chart->MovePoints(reset->m_abilityList));
  events::Messenger::Broadcast<int64_t>(QVMacro::CST_CHARACTER_CHANGE_SUCC, m_currCharacterData->GetSerId());
  if (copy) copy->SetCopyActive(true);
}

void QVCharacterWindow::DelayRestoreAbility() {
  auto* reset = PanelOf<QVUICharacterResetPanel>(m_resetPanel);
  if (!reset || !m_currCharacterData) return;
  QVCharacterCopyValue* copy = reset->m_copyValue.Get();
  if (copy) reset->AddResetEff(copy->m_currMode.Get());
  events::Messenger::Broadcast<int64_t>(QVMacro::CST_CHARACTER_CHANGE_SUCC, m_currCharacterData->GetSerId());
  // Refreshed before the chart starts, so that its points move to the restored values and not to
  // the earlier ones.
  reset->SetAbilityList();
  if (copy)
    if (QVCharacterResetValueMgr* chart = copy->CurrChart()) chart->StartCoroutine(chart->MovePoints(reset->m_abilityList));
}

void QVCharacterWindow::DelayGoldSlot() {
  // Bought gold is announced like a forged item, under the gold's item id, so listeners for that
  // event can treat it as a cost that has changed.
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_COMPOUND_SUCC, QVItemDataMgr::kGoldItemId);
  if (auto* star = PanelOf<QVUICharacterBreakPanel>(m_breakPanel); star && star->m_currCharacterSlotData &&
                                                                    star->m_currCharacterSlotData->m_pbCharacter)
    star->SetUpgradeStarRedPoint(*star->m_currCharacterSlotData->m_pbCharacter);
  RefreshEntryRedPoints();
}

void QVCharacterWindow::CreateChangeAblityItem(engine::GameObject* parent,
                                               std::vector<engine::Handle<QVUICharacterAbilityChangeItem>>& attrItemList) {
  if (!parent) return;
  // Loaded once and kept for later calls; after a failed load the handle stays empty and the next
  // call tries again.
  if (!m_attrItemPrefab) m_attrItemPrefab = engine::Resources::Load(QVUICharacterAbilityChangeItem::kAsset);
  if (!m_attrItemPrefab) {
    engine::Debug::LogError("QVCharacterWindow: no stat-change row template");
    return;
  }
  // The order matters: ChangeAbilityData pairs row i with value i of RowValues.
  static const char* kNames[] = {"HP_EX", "PHYSICAL_DMG_EX", "MAGICAL_DMG_EX", "PHYSICAL_DEF_EX", "MAGICAL_DEF_EX", "SPEED_EX"};
  for (const char* name : kNames) {
    engine::GameObject* go = engine::Instantiate(m_attrItemPrefab.Get(), parent);
    go->transform().localPosition = engine::Vector3{};
    go->transform().localScale = engine::Vector3::one();
    go->SetActive(true);
    auto* row = go->GetComponent<QVUICharacterAbilityChangeItem>();
    if (!row) continue;
    if (row->m_abilityNameLabel) row->m_abilityNameLabel->set_text(uikit::Localization::Get(name));
    // Rows are appended and the list is not cleared here, so a caller that refills a list has to
    // empty it first.
    attrItemList.emplace_back(row);
  }
  // Each row was placed at the origin, so the grid spaces them once they have been added.
  if (auto* grid = parent->GetComponent<uikit::UIGrid>()) grid->Reposition();
}

void QVCharacterWindow::ChangeAbilityData(const QVCharacterAbility& before, const QVCharacterAbility& after,
                                          std::vector<engine::Handle<QVUICharacterAbilityChangeItem>>& attrItemList) {
  const std::vector<int32_t> a = QVUICharacterAbilityChangeItem::RowValues(before);
  const std::vector<int32_t> b = QVUICharacterAbilityChangeItem::RowValues(after);
  // Bounded by both lengths: surplus rows keep what they show and surplus values are dropped.
  for (size_t i = 0; i < attrItemList.size() && i < a.size(); ++i) {
    if (!attrItemList[i]) continue;
    attrItemList[i]->gameObject()->SetActive(true);
    // The third argument is the gain: 50 before and 60 after gives 10, and a loss is negative.
    attrItemList[i]->Create(a[i], b[i], b[i] - a[i]);
  }
}
