/*
 * Shows a bar for each combination group and keeps its fury gauge in step with battle events. The
 * manager clones a bar from a template when a group is announced and calls Show, which ties the
 * bar to its creatures and their combination record. From then on the bar listens for itself and
 * ignores events that name a creature outside its list. Fury events end in one drawing step that
 * fills the gauge and, once full, marks the members ready. The dead and hidden flags hold back the
 * full effect.
 */
#include "client/battle_ui/qv_battle_combine_group.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/markup.h"

using events::Messenger;
using Item = QVBattleCombineGroupItem;

// ---- one bar ----

float Item::Info::GetFuryPercent() const {
  const float need = m_groupSkillInfo ? m_groupSkillInfo->m_combineValueNeed : 0.0f;
  // A missing record or a need of zero gives 0 instead of a division by zero. The ratio is not
  // capped here: 120 fury of 100 gives 1.2, which the drawing step cuts to 1.
  return need > 0 ? m_currFury / need : 0.0f;
}

void Item::Awake() {
  engine::GameObject* go = gameObject();
  m_itemRoot = qvui::At(go, "ItemRoot");
  m_portraitTex1 = qvui::Get<uikit::UITexture>(go, "ItemRoot/Portrait1");
  m_portraitTex2 = qvui::Get<uikit::UITexture>(go, "ItemRoot/Portrait2");
  m_spBarSprite = qvui::Get<uikit::UISprite>(go, "ItemRoot/SpBar");
  m_fetterNameLabel = qvui::Get<uikit::UILabel>(go, "ItemRoot/FetterNameLabel");
  m_spFullEff = qvui::At(go, "ItemRoot/FullEff");
  // Listening starts after the widgets are looked up. Until Show fills the member list, events
  // that name a creature match nobody.
  Listen(true);
}

void Item::OnDestroy() { Listen(false); }

void Item::Listen(bool on) {
  // Repeated calls with the same value do nothing, so a listener is neither added twice nor
  // removed without having been added.
  if (on == m_listening) return;
  m_listening = on;
  if (on) {
    Messenger::AddListener(QVMacro::CST_UPDATE_COMBINE_SKILL_FURY, this, &Item::UpdateFury);
    Messenger::AddListener(QVMacro::CST_COMBINATION_SKILL_ADD_ENTITY, this, &Item::ClearFury);
    Messenger::AddListener(QVMacro::CST_I_AM_DEAD, this, &Item::CharacterDead);
    Messenger::AddListener(QVMacro::CST_SET_CURR_COMBINE_SKILL_FURY, this, &Item::SetCurrFury);
    Messenger::AddListener(QVMacro::CST_HIDE_BATTLE_UI, this, &Item::HideEffects);
    Messenger::AddListener(QVMacro::CST_HIDE_BATTLE_UI_AND_MAP, this, &Item::HideEffects);
  } else {
    // Mirrors the branch above: an event added there needs its removal here, or it would still
    // call a destroyed bar.
    Messenger::RemoveListener(QVMacro::CST_UPDATE_COMBINE_SKILL_FURY, this, &Item::UpdateFury);
    Messenger::RemoveListener(QVMacro::CST_COMBINATION_SKILL_ADD_ENTITY, this, &Item::ClearFury);
    Messenger::RemoveListener(QVMacro::CST_I_AM_DEAD, this, &Item::CharacterDead);
    Messenger::RemoveListener(QVMacro::CST_SET_CURR_COMBINE_SKILL_FURY, this, &Item::SetCurrFury);
    Messenger::RemoveListener(QVMacro::CST_HIDE_BATTLE_UI, this, &Item::HideEffects);
    Messenger::RemoveListener(QVMacro::CST_HIDE_BATTLE_UI_AND_MAP, this, &Item::HideEffects);
  }
}

int Item::MemberIndex(const QVCharacterEntity* creature) const {
  // Null is turned away first, because the handle of a creature that is gone also reads null and
  // would match it.
  if (!creature) return -1;
  for (std::size_t i = 0; i < m_info.m_characterList.size(); ++i)
    if (m_info.m_characterList[i].Get() == creature) return static_cast<int>(i);
  return -1;
}

int Item::MemberIndex(std::int64_t creatureId) const {
  for (std::size_t i = 0; i < m_info.m_characterList.size(); ++i) {
    // A creature that no longer exists is skipped, but it keeps its place, so the others' indexes
    // do not shift.
    const QVCharacterEntity* c = m_info.m_characterList[i].Get();
    if (c && c->GetId() == creatureId) return static_cast<int>(i);
  }
  return -1;
}

void Item::Show(std::int32_t groupId, const std::vector<QVCharacterEntity*>& characters, bool isShow) {
  m_info.m_groupId = groupId;
  m_info.m_characterList.clear();
  for (QVCharacterEntity* c : characters) m_info.m_characterList.emplace_back(c);
  // A wrong member count is logged and the bar is still set up: a missing member leaves its
  // portrait alone, and members past the second get none.
  if (characters.size() != 2) engine::Debug::LogError(fmt::format("combination group {}: {} members, not 2", groupId,
                                                                  characters.size()));
  const QVCharacterEntity* first = characters.empty() ? nullptr : characters[0];
  const QVCharacterEntity* second = characters.size() > 1 ? characters[1] : nullptr;
  if (m_portraitTex1 && first) m_portraitTex1->mainTexture = fmt::format("Texture/BattlePortrait/{}", first->m_characterName);
  if (m_portraitTex2 && second) m_portraitTex2->mainTexture = fmt::format("Texture/BattlePortrait/{}", second->m_characterName);
  // The first member's card alone selects the record, so the order of the creatures matters.
  const LocalDataProto::QVLocalCombineSkillInfo* record =
      first && first->m_cardInfo ? QVSkillDataMgr::SharedInstance()->GetCombineSkillInfo(first->m_cardInfo->cardId)
                                 : nullptr;
  if (record) {
    m_info.m_groupSkillInfo = *record;
    qvui::SetText(m_fetterNameLabel.Get(), uikit::EscapeMarkup(record->m_name));
  } else {
    // A new bar without a record has no fury need, so its ratio stays 0 and it does not fill.
    engine::Debug::LogError(fmt::format("combination group {}: no combination record for its first member", groupId));
  }
  // Hides or shows the contents under the root; the bar object itself stays as it is and goes on
  // following events.
  qvui::Show(m_itemRoot.Get(), isShow);
}

// The exact comparison works because the drawing step clamps, so any ratio of 1 or more is stored
// as exactly 1. Without a bar sprite the group does not count as full.
bool Item::IsFull() const { return m_spBarSprite && m_spBarSprite->fillAmount == 1.0f; }

void Item::DrawGaugeAndReadiness() {
  // The fill is written first because IsFull reads it back: 50 of 100 stores 0.5 and the method
  // ends here.
  if (m_spBarSprite) m_spBarSprite->fillAmount = std::clamp(m_info.GetFuryPercent(), 0.0f, 1.0f);
  if (!IsFull()) return;
  // This step can raise readiness but not lower it; a gauge that is not full leaves the members'
  // flags as they were.
  for (const auto& member : m_info.m_characterList)
    if (QVCharacterEntity* c = member.Get()) c->m_isCombineSkillReady = true;
  if (!isHide) qvui::Show(m_spFullEff.Get(), true);
}

void Item::UpdateFury(std::int64_t creatureId, std::int32_t furyType) {
  // Once a member has died, the bar takes no more of these gains, whichever member they name.
  if (isDead || MemberIndex(creatureId) < 0) return;
  const auto* record = m_info.m_groupSkillInfo ? &*m_info.m_groupSkillInfo : nullptr;
  switch (static_cast<AddFuryType>(furyType)) {
    case AddFuryType::E_NORMAL:
      m_info.UpdateFury(record ? record->m_normalAtkAddFury : 0);
      break;
    case AddFuryType::E_SUPER:
      m_info.UpdateFury(record ? record->m_superSkillAddFury : 0);
      break;
    case AddFuryType::E_KILL:
      m_info.UpdateFury(record ? record->m_killAddFury : 0);
      break;
    default:
      // An unknown kind is logged and adds nothing; the redraw below still runs with the old
      // value.
      engine::Debug::LogError("UpdateFury wrong type=" + std::to_string(furyType));
      break;
  }
  DrawGaugeAndReadiness();
}

void Item::SetCurrFury(std::int64_t creatureId, float val) {
  if (MemberIndex(creatureId) < 0) return;
  m_info.UpdateFury(val);
  DrawGaugeAndReadiness();
}

void Item::ClearFury(QVCharacterEntity* creature) {
  if (MemberIndex(creature) < 0) return;
  m_info.ResetCSkillFury();
  // Emptying the sprite also makes IsFull false at once, so showing the battle UI again does not
  // bring the effect back.
  if (m_spBarSprite) m_spBarSprite->fillAmount = 0;
  qvui::Show(m_spFullEff.Get(), false);
}

void Item::CharacterDead(QVCharacterEntity* creature) {
  const int index = MemberIndex(creature);
  if (index < 0) return;
  // The index matches the portrait order set in Show: 0 is the first portrait, anything else the
  // second.
  uikit::UITexture* portrait = index == 0 ? m_portraitTex1.Get() : m_portraitTex2.Get();
  if (portrait) portrait->color = uikit::Color{0.313f, 0.313f, 0.313f, 1};
  qvui::Show(m_spFullEff.Get(), false);
  // From here on HideEffects returns early too, so the effect hidden above stays off when the UI
  // comes back.
  isDead = true;
  if (QVCharacterEntity* partner = creature->m_fetterEntity) {
    // Lowered before the broadcast, so that listeners already see the partner as not ready.
    partner->m_isCombineSkillReady = false;
    Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_ATB_ITEM_UPDATE_EFF_STATE, partner);
  }
}

void Item::HideEffects(bool hide, bool /*other*/) {
  if (isDead) return;
  isHide = hide;
  // When the UI returns, the effect does so only for a full gauge; one that filled up while hidden
  // shows it now for the first time.
  qvui::Show(m_spFullEff.Get(), IsFull() && !hide);
}

// ---- the stack of bars ----

void QVBattleCombineGroupMgr::Awake() {
  // A template assigned beforehand wins; otherwise the child named GroupItem is used.
  if (!m_groupItemPrefab) m_groupItemPrefab = qvui::At(gameObject(), "GroupItem");
  Messenger::AddListener(QVMacro::CST_UI_ADD_COMBINE_GROUP, this, &QVBattleCombineGroupMgr::AddGroup);
}

void QVBattleCombineGroupMgr::OnDestroy() {
  Messenger::RemoveListener(QVMacro::CST_UI_ADD_COMBINE_GROUP, this, &QVBattleCombineGroupMgr::AddGroup);
}

void QVBattleCombineGroupMgr::AddGroup(std::int32_t groupId, std::vector<QVCharacterEntity*> characters, bool isShow) {
  engine::GameObject* tpl = m_groupItemPrefab.Get();
  if (!tpl) {
    engine::Debug::LogError("combination groups: no bar template");
    return;
  }
  engine::GameObject* bar = engine::Instantiate(tpl, tpl->parent());
  // Rows stack upwards from the template's parent: the first bar sits at 0, the second at one row
  // height, the third at two.
  bar->transform().localPosition = {0, kRowHeight * static_cast<float>(m_groupCount), 0};
  bar->transform().localScale = engine::Vector3::one();
  // The clone is turned on whatever the template's own state, and before Show fills its widgets.
  bar->SetActive(true);
  if (auto* item = bar->GetComponent<QVBattleCombineGroupItem>()) item->Show(groupId, characters, isShow);
  ++m_groupCount;
}
