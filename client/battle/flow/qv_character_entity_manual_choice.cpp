// The checks of a skill the player picks by hand, in the order the skill
// buttons have always applied them. They live here so that every path that
// takes a manual choice sees the same rules.

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using BT = QVCharacterBuffer;
using SI = QVSkillInfo;

namespace {

constexpr int32_t kClassStatus = static_cast<int32_t>(SI::ClassType::E_STATUS);
constexpr int32_t kEquipAssaultVest = 49;
constexpr int32_t kUseSkill = static_cast<int32_t>(QVBattleActionType::USE_SKILL);

}  // namespace

// The checks run in order and the first broken one ends the choice, so the tip belongs to the
// earliest rule that failed. An empty skill returns the untouched choice with no tip.
QVCharacterEntity::ManualSkillChoice QVCombatantSkillChoice::ChooseSkillByManual(const Skill& skill) {
  using L = uikit::Localization;
  ManualSkillChoice choice;
  if (!skill) return choice;
  auto refuse = [&choice](std::string tip) {
    choice.tip = std::move(tip);
    return choice;
  };
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  if (GetEquipmentType() == kEquipAssaultVest && skill->m_classType == kClassStatus)
    return refuse(L::Format("BATTLE_DLG_EQ_00049", MarkupName()));
  // The pending effect of these two skills is looked up on the side, m_playerEntity, not on this
  // combatant. They skip SelectSkillByManualProc, which sits in the else branch.
  if (skill->m_id == SI::DoomDesire || skill->m_id == SI::FutureSight) {
    const int32_t sideEffect = skill->m_id == SI::DoomDesire ? BT::DoomDesire : BT::FutureSight;
    if (m_playerEntity && m_playerEntity->IsExistBuffer(sideEffect))
      return refuse(L::Format("BATTLE_DLG_051", skill->m_name));
  } else if (QVCharacteristicMgr::SelectSkillByManualProc(skill->m_id, Self())) {
    return refuse({});
  }
  if (store->IsRealPvp() && QVSkillDataMgr::SharedInstance()->IsSkillNotSupportInRealPvp(skill->m_id))
    return refuse(L::Get("REAL_PVP_NOT_SUPPORT_SKILL"));
  if (skill->m_id == SI::Belch && !IsExistBuffer(BT::EatFull))
    return refuse(L::Format("BATTLE_DLG_225", MarkupName(), skill->m_name));
  // Struggle is let through at 0 PP because AsSpecialSkill gives the special skills a PP of 0.
  if (skill->m_currPPVal <= 0 && skill->m_id != SI::Struggle) return refuse(L::Get("BATTLE_TIP_013"));
  if (skill->m_id == SI::Teleport) {
    if (store->GetCurrInstanceType() != QVInstanceType::E_TYPE_NORMAL) return refuse(L::Get("BATTLE_TIP_0027"));
    // Teleport is carried out here: its PP is spent, the escape is broadcast, and the return comes
    // before SetBattleActionInfo, so no battle action is recorded.
    skill->ConsumePP(Self(), {});
    events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_ESCAPE_IMMEDIATLY);
    choice.outcome = ManualSkillChoice::Outcome::Escaped;
    choice.skill = skill;
    return choice;
  }
  Skill used = skill;
  std::string tip;
  if (!ChooseSkillIsOk(*skill, tip)) {
    // Struggle replaces a disallowed skill only when CheckHaveSkillCanRelease returns false; while
    // it returns true, the choice is refused with the tip ChooseSkillIsOk wrote.
    if (CheckHaveSkillCanRelease(skill.get())) return refuse(std::move(tip));
    used = FindSpecialSkillInfo(SI::Struggle);
    if (!used) {
      engine::Debug::LogError("ChooseSkillByManual: " + m_characterName + " has no Struggle to fall back on");
      return refuse(std::move(tip));
    }
  }
  SetBattleActionInfo(kUseSkill, used);
  choice.outcome = ManualSkillChoice::Outcome::Used;
  // This can be Struggle instead of the skill passed in, so callers must read the choice and not
  // their own argument.
  choice.skill = used;
  return choice;
}
