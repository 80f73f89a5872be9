/*
 * Runs the skill buttons of the battle screen, the panel that lays them out and a pop-up
 * describing one skill. The panel clones a template into numbered slots; each button then waits
 * for messenger events to learn whose skill it shows. UpdateOwner is the hub: it picks the skill
 * for the slot and redraws name, PP, element and effectiveness arrow, while narrower events
 * refresh just their own part. A tap goes from OnClickEvent to the owner's ChooseSkillByManual
 * and, if accepted, out as a broadcast that carries the owner.
 */
#include "client/battle_ui/qv_battle_skill_btn.h"

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle_ui/qv_battle_camera.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using qvui::Get;
using events::Messenger;
using L = uikit::Localization;

namespace {

constexpr std::int32_t kElementNormal = 0;
constexpr std::int32_t kElementElectric = 12;

// True for the three modes in which a tap leaves the skill panel open and the up/down arrow object
// is switched off.
bool IsTeamLockstep(const QVBattleDataMgr& store) {
  const QVInstanceType kind = store.GetCurrInstanceType();
  return kind == QVInstanceType::E_PVP_ROYAL || kind == QVInstanceType::E_PVP_MULTY ||
         kind == QVInstanceType::E_PVE_DOUBLE;
}

bool IsRoyal(const QVBattleDataMgr& store) { return store.GetCurrInstanceType() == QVInstanceType::E_PVP_ROYAL; }

// Takes the front of the enemy list as the one target that effectiveness is measured against; null
// when that list is empty, so callers must check.
QVCharacterEntity* FirstOpponentOnField() {
  const auto enemies = QVBattleDataMgr::SharedInstance()->GetCharacterListByCamp(CampType::E_ENEMY);
  return enemies.empty() ? nullptr : enemies.front();
}

}  // namespace

// ---- button ----

void QVBattleSkillBtn::Awake() {
  engine::GameObject* go = gameObject();
  m_nameLabel = Get<uikit::UILabel>(go, "NameLabel");
  m_ppValLabel = Get<uikit::UILabel>(go, "PPLabel");
  m_ppValSlider = Get<uikit::UIProgressBar>(go, "PPSlider");
  m_skillTypeSprite = Get<uikit::UISprite>(go, "SkillTypeSprite");
  m_eleTypeSprite = Get<uikit::UISprite>(go, "EleTypeSprite");
  m_eleTypeLabel = Get<uikit::UILabel>(go, "EleTypeLabel");
  m_upDownSprite = Get<uikit::UISprite>(go, "UpDownSprite");
  m_attackInvalidFlag = qvui::At(go, "InvalidFlag");
}

void QVBattleSkillBtn::OnDestroy() { UnRegMsg(); }

// Binds the button to a slot but draws no skill yet; that happens when UpdateOwner runs. The index
// has to be stored before RegMsg, because UpdateOwner reads it to pick the skill.
void QVBattleSkillBtn::Show(std::int32_t index) {
  m_index = index;
  const QVBattleDataMgr& store = *QVBattleDataMgr::SharedInstance();
  if (IsTeamLockstep(store) && m_upDownSprite) m_upDownSprite->gameObject()->SetActive(false);
  // The selection effect is looked up in royal mode alone, the same condition SetSelectVisible
  // tests before using it.
  if (IsRoyal(store)) m_SelectEffect = qvui::At(gameObject(), "VX2_UI_RoyalBattleSkill");
  RegMsg();
}

// Both Show and SetZSkillBtn come here, so the flag keeps one button from subscribing twice. The
// listeners must mirror those in UnRegMsg: one missing there would still point at this button
// after OnDestroy.
void QVBattleSkillBtn::RegMsg() {
  if (m_haveRegMsg) return;
  m_haveRegMsg = true;
  Messenger::AddListener(QVMacro::CST_BATTLE_UPDATE_CURR_ENTITY, this, &QVBattleSkillBtn::UpdateOwner);
  Messenger::AddListener(QVMacro::CST_BATTLE_UPDATE_PP, this, &QVBattleSkillBtn::UpdatePPValue);
  Messenger::AddListener(QVMacro::CST_BATTLE_SHOW_HP_BAR, this, &QVBattleSkillBtn::ShowHpBarProc);
  Messenger::AddListener(QVMacro::BATTLE_CHANGE_CHARACTER_FIN, this, &QVBattleSkillBtn::UpdateElementInfo);
  Messenger::AddListener(QVMacro::E_Skill_IonDeluge_Change, this, &QVBattleSkillBtn::IonDelugeChange);
}

void QVBattleSkillBtn::UnRegMsg() {
  if (!m_haveRegMsg) return;
  m_haveRegMsg = false;
  Messenger::RemoveListener(QVMacro::CST_BATTLE_UPDATE_CURR_ENTITY, this, &QVBattleSkillBtn::UpdateOwner);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_UPDATE_PP, this, &QVBattleSkillBtn::UpdatePPValue);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_SHOW_HP_BAR, this, &QVBattleSkillBtn::ShowHpBarProc);
  Messenger::RemoveListener(QVMacro::BATTLE_CHANGE_CHARACTER_FIN, this, &QVBattleSkillBtn::UpdateElementInfo);
  Messenger::RemoveListener(QVMacro::E_Skill_IonDeluge_Change, this, &QVBattleSkillBtn::IonDelugeChange);
}

void QVBattleSkillBtn::SetZSkillBtn(std::shared_ptr<QVSkillInfo> zSkillInfo) {
  // Set before UpdateOwner runs, which would otherwise replace the given skill with the one found
  // by slot index.
  m_isZSkillBtn = true;
  m_skillInfo = std::move(zSkillInfo);
  RegMsg();
  UpdateOwner(m_skillInfo ? m_skillInfo->Owner() : nullptr);
}

// Rebinds the button to an entity and redraws it. Null, enemy-camp entities and a button whose
// index is kIgnoresOwnerChanges leave everything as it was.
void QVBattleSkillBtn::UpdateOwner(QVCharacterEntity* entity) {
  // While an owner is held, only an entity with the same battle index may replace it, so a
  // partner's update does not take over this button. With no owner held, this test is skipped.
  if (m_owner && entity && m_owner->GetBattleIndex() != entity->GetBattleIndex()) return;
  if (!entity || entity->GetCampType() == CampType::E_ENEMY || m_index == kIgnoresOwnerChanges) return;
  m_owner = entity;
  m_isStruggleFallback = false;
  if (!m_isZSkillBtn) {
    if (entity->IsExistUsableSkill()) {
      m_skillInfo = entity->GetSkillInfoByIndex(m_index);
    } else if (m_index == 0) {
      m_skillInfo = entity->FindSpecialSkillInfo(QVSkillInfo::Struggle);
      m_isStruggleFallback = m_skillInfo != nullptr;
    } else {
      m_skillInfo.reset();
    }
  }
  if (!m_skillInfo) {
    // An empty place shows "None" and takes no tap (a tap would do nothing).
    if (auto* box = gameObject()->GetComponent<uikit::BoxCollider>()) box->set_enabled(false);
    if (m_ppValLabel) {
      qvui::SetText(m_nameLabel.Get(), L::Get("NONE"));
      if (m_ppValSlider) m_ppValSlider->gameObject()->SetActive(false);
      qvui::SetText(m_eleTypeLabel.Get(), "");
      if (m_eleTypeSprite) m_eleTypeSprite->set_enabled(false);
      if (m_upDownSprite) m_upDownSprite->set_enabled(false);
      qvui::Show(m_attackInvalidFlag.Get(), false);
      qvui::SetSprite(m_skillTypeSprite.Get(), "null");
    }
    return;
  }
  if (m_ppValSlider) {
    m_ppValSlider->gameObject()->SetActive(true);
    qvui::SetText(m_nameLabel.Get(), m_skillInfo->m_name);
    UpdatePPValue(entity->GetId());
    if (m_eleTypeSprite) m_eleTypeSprite->set_enabled(true);
    if (m_isStruggleFallback) {
      qvui::SetText(m_eleTypeLabel.Get(), L::Get("NONE"));
      // Must follow UpdatePPValue, which has just written the PP fraction; Struggle shows none, so
      // the text is blanked again.
      qvui::SetText(m_ppValLabel.Get(), "");
    } else {
      DrawElement();
    }
    qvui::SetSprite(m_skillTypeSprite.Get(), fmt::format("skill_class_{}", m_skillInfo->m_classType));
  }
  if (!IsRoyal(*QVBattleDataMgr::SharedInstance())) {
    if (QVCharacterEntity* opponent = FirstOpponentOnField()) UpdateElementInfo(opponent);
  }
}

// Element used for both the icon and the effectiveness sum. Under Ion Deluge a skill of element 0
// counts as 12, while one of element 5 stays 5.
std::int32_t QVBattleSkillBtn::ShownElement() const {
  if (!m_skillInfo) return kElementNormal;
  if (m_isIonDeluge && m_skillInfo->m_elementType == kElementNormal) return kElementElectric;
  return m_skillInfo->m_elementType;
}

void QVBattleSkillBtn::DrawElement() {
  const std::int32_t element = ShownElement();
  qvui::SetSprite(m_eleTypeSprite.Get(), fmt::format("element_type_{}", element));
  qvui::SetText(m_eleTypeLabel.Get(), L::Get(fmt::format("ELEMENT_TYPE_EX_{}", element)));
}

// Shows how the skill would fare against the target: factor 0 raises the invalid flag, 1 shows
// nothing, 0.5 gives arrow_down and 2 gives arrow_up.
void QVBattleSkillBtn::UpdateElementInfo(QVCharacterEntity* target) {
  if (!m_skillInfo || !target) return;
  float factor = 1;
  // Skills that skip this calculation keep factor 1 and so show no arrow, unless the immunity
  // check below turns it to 0.
  if (QVSkillInfo::IsNeedToCalcStab(*m_skillInfo))
    factor = QVVXElementCntx::GetElementFactor(ShownElement(), target->GetElement1(), target->GetElement2(), target,
                                               m_owner.Get(), m_skillInfo.get());
  if (QVBattleDataMgr::SharedInstance()->IsMythicalPveImmuneSkill(m_skillInfo->m_id, CampType::E_ENEMY)) factor = 0;
  if (!m_upDownSprite) return;
  // Start from arrow on and flag off, so that a state left by an earlier target cannot linger; the
  // branches below then switch off what does not apply.
  m_upDownSprite->set_enabled(true);
  qvui::Show(m_attackInvalidFlag.Get(), false);
  if (factor == 0) {
    m_upDownSprite->set_enabled(false);
    qvui::Show(m_attackInvalidFlag.Get(), true);
  } else if (factor == 1) {
    m_upDownSprite->set_enabled(false);
  } else {
    m_upDownSprite->set_spriteName(factor < 1 ? "arrow_down" : "arrow_up");
  }
}

void QVBattleSkillBtn::ShowHpBarProc(QVCharacterEntity* entity, bool isShow) {
  const QVInstanceType kind = QVBattleDataMgr::SharedInstance()->GetCurrInstanceType();
  // The owner's own bar says nothing about the target, so it is ignored. The entity passed in
  // serves only for this test; the arrow is computed against the first opponent.
  if (!isShow || entity == m_owner.Get() || kind == QVInstanceType::E_PVP_ROYAL || kind == QVInstanceType::E_PVP_MULTY)
    return;
  if (QVCharacterEntity* opponent = FirstOpponentOnField()) UpdateElementInfo(opponent);
}

// The id is unused: the button redraws from its own skill record, whichever creature the event was
// about.
void QVBattleSkillBtn::UpdatePPValue(std::int64_t /*creatureId*/) {
  if (!m_ppValLabel || !m_skillInfo) return;
  m_ppValLabel->set_text(qvui::Fraction(m_skillInfo->m_currPPVal, m_skillInfo->m_maxPPVal));
  // The check on the maximum prevents a division by zero. With 5 of 20 PP left the bar is set to
  // 0.25.
  if (m_ppValSlider && m_skillInfo->m_maxPPVal > 0)
    m_ppValSlider->set_value(static_cast<float>(m_skillInfo->m_currPPVal) / static_cast<float>(m_skillInfo->m_maxPPVal));
}

void QVBattleSkillBtn::IonDelugeChange(bool isChange) {
  if (!m_skillInfo) return;
  m_isIonDeluge = isChange;
  // Struggle shows "NONE" in place of an element, and DrawElement would overwrite that text.
  if (!m_isStruggleFallback) DrawElement();
}

void QVBattleSkillBtn::OnClickEvent() {
  QVBattleDataMgr& store = *QVBattleDataMgr::SharedInstance();
  const bool lockstep = IsTeamLockstep(store);
  if (lockstep) {
    // The previous highlight is hidden before this button's own is shown and recorded. Both happen
    // ahead of the checks below, so the highlight moves even when the tap leads to no command.
    SkillSelectEffectMgr::F_SetLastSelectVisible(false);
    SetSelectVisible(true);
  }
  if (!m_owner || !m_skillInfo || !QVBattleDataMgr::GetBattleStarted()) return;
  // A creature carrying out its action takes no new command: the command
  // would free its side to act a second time in the turn, while its first
  // blow is still on its way.
  if (const QVBattlePlayerEntity* side = m_owner->GetPlayerEntity();
      !store.IsRealPvp() && side && side->m_isProcessingAction)
    return;
  using Outcome = QVCharacterEntity::ManualSkillChoice::Outcome;
  // The owner decides and may return a different skill from the one tapped. Refused can carry a
  // tip for the player; Escaped ends the tap with no skill command broadcast.
  const QVCharacterEntity::ManualSkillChoice choice = m_owner.Get()->ChooseSkillByManual(m_skillInfo);
  if (choice.outcome == Outcome::Refused) {
    if (!choice.tip.empty()) QVPopupWindow::ShowPopupWindow(choice.tip);
    return;
  }
  if (choice.outcome == Outcome::Escaped) return;
  if (choice.skill != m_skillInfo) {
    m_skillInfo = choice.skill;  // nothing else could be used: Struggle
    m_isStruggleFallback = true;
  }
  // Has to come before the owner is reset below, since the owner is the message's payload.
  Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_BATTLE_DO_MANUAL_SKILL, m_owner.Get());
  if (!lockstep) Messenger::Broadcast<>(QVMacro::CST_BATTLE_HIDE_SKILL_PANEL);
  const bool realPvp = store.IsRealPvp();
  if (realPvp && !lockstep) Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, false);
  // Dropping the owner makes a further tap stop at the first check, and lets UpdateOwner accept
  // the next creature whatever its battle index.
  if (!realPvp) m_owner.Reset();
}

void QVBattleSkillBtn::SetSelectVisible(bool visible) {
  if (!IsRoyal(*QVBattleDataMgr::SharedInstance())) return;
  qvui::Show(m_SelectEffect.Get(), visible);
  if (visible) SkillSelectEffectMgr::F_SetSelectObj(m_SelectEffect.Get());
}

// ---- panel ----

void QVBattleSkillPanel::Awake() {
  m_gridCS = Get<uikit::UIGrid>(gameObject(), "Grid");
  m_skillBtnPreb = qvui::At(gameObject(), "SkillBtn");
  m_reloadDataBtn = qvui::At(gameObject(), "ReloadBtn");
  // The template stays hidden and is only a source for copies, which is why Show activates each
  // clone itself.
  if (m_skillBtnPreb) m_skillBtnPreb->SetActive(false);
  if (m_reloadDataBtn) {
    qvui::OnClick(m_reloadDataBtn.Get(), [](engine::GameObject*) {
      // The current player entity is looked up at tap time, so a creature switched in after Awake
      // is the one reloaded.
      if (QVCharacterEntity* hero = QVBattleEntityManager::GetCurrPlayerEntity()) hero->ReloadSkillData();
    });
  }
}

void QVBattleSkillPanel::Show() {
  if (auto* scroll = gameObject()->GetComponentInChildren<uikit::UIScrollView>()) scroll->set_enabled(false);
  if (!m_skillBtnPreb || !m_gridCS) {
    engine::Debug::LogError("skill panel: no button template or grid in its layout");
    return;
  }
  for (int i = 0; i < kButtonCount; ++i) {
    engine::GameObject* go = engine::Instantiate(m_skillBtnPreb.Get(), m_gridCS->gameObject());
    go->transform().localPosition = {0, 0, 0};
    go->transform().localScale = {1, 1, 1};
    // Button() finds the slots by this name, so both format strings must stay the same; slot 3 is
    // "skillBtn03".
    go->set_name(fmt::format("skillBtn{:02d}", i));
    go->SetActive(true);
    QVBattleSkillBtn* button = go->GetComponent<QVBattleSkillBtn>();
    if (!button) button = go->AddComponent<QVBattleSkillBtn>();
    button->Show(i);
  }
  // Runs once after the loop, when all the clones are children of the grid and can be placed
  // together.
  m_gridCS->Reposition();
}

// Returns null when the grid or the named slot does not exist, so callers must test the result.
QVBattleSkillBtn* QVBattleSkillPanel::Button(int index) const {
  if (!m_gridCS) return nullptr;
  engine::GameObject* go = m_gridCS->gameObject()->Find(fmt::format("skillBtn{:02d}", index));
  return go ? go->GetComponent<QVBattleSkillBtn>() : nullptr;
}

// ---- description ----

void QVBattleSkillDescPanel::Awake() {
  m_uiPanel = gameObject()->GetComponent<uikit::UIPanel>();
  m_descLabel = Get<uikit::UILabel>(gameObject(), "Root/DescLabel");
  m_skillNameLabel = Get<uikit::UILabel>(gameObject(), "Root/TitleSet/Label");
  m_skillIconSprite = Get<uikit::UISprite>(gameObject(), "Root/SkillIconSprite");
}

// Fills and opens the description. A null parent leaves the panel where it already hangs; position
// and scale are reset after any reparenting, so they apply relative to the new parent.
void QVBattleSkillDescPanel::Show(const LocalDataProto::QVLocalActiveSkillInfo& skillInfo, std::int32_t skillLv,
                                  engine::GameObject* parent, const std::string& iconName, bool isCombineSkill) {
  gameObject()->SetActive(true);
  if (parent) gameObject()->SetParent(parent);
  gameObject()->transform().localPosition = {0, 0, 0};
  gameObject()->transform().localScale = {1, 1, 1};
  const QVSkillDataMgr& skills = *QVSkillDataMgr::SharedInstance();
  qvui::SetText(m_descLabel.Get(), isCombineSkill ? skills.GetCombineSkillDesc(skillInfo, skillLv)
                                                       : skills.GetSkillDesc(skillInfo, skillLv));
  qvui::SetText(m_skillNameLabel.Get(), skillInfo.m_name);
  if (m_skillIconSprite) {
    m_skillIconSprite->set_spriteName(iconName);
    // Called after the sprite name is set, so the size is taken from the new icon and not the
    // previous one.
    m_skillIconSprite->MakePixelPerfect();
  }
}

void QVBattleSkillDescPanel::Hide() { gameObject()->SetActive(false); }
