// Battle rules the store answers for several components: boss immunities,
// enlarged boss models and elite trainers, the stage mirroring of
// LegendHeart, the switches after switching attacks and Baton Pass, the
// skill history check and the fire skills that thaw their user.

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_window_services.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

using T = QVInstanceType;

constexpr std::array<std::string_view, 4> kFourKingModels = {
    "JW_NPC_FourKing_Ice",
    "JW_NPC_FourKing_Poison",
    "JW_NPC_FourKing_Fighting",
    "JW_NPC_FourKing_Ghost",
};

// Skills that thaw their user when used.
constexpr std::array<std::int32_t, 6> kThawingSkills = {
    400100180,  // FlameWheel
    400100219,  // SacredFire
    400100387,  // FlareBlitz
    400110503,  // Scald
    400110558,  // FusionFlare
    400110592,  // SteamEruption
};

// The set is made on the first call and never deleted, so it stays readable while other statics
// are being destroyed at exit.
const std::set<std::string, std::less<>>& BossModels() {
  static const auto* models = new std::set<std::string, std::less<>>{
      "JW_Monster_Chapter1_Cyclops_Boss",
      "JW_Monster_Chapter2_OrcChief_BOSS",
      "JW_Monster_Chapter3_Anubis_BOSS",
      "JW_Monster_Chapter4_Ifrit_BOSS",
      "JW_Monster_Chapter5_Kraken_BOSS",
      "JW_Monster_Chapter6_Death_BOSS",
      "JW_Monster_Chapter7_AbyssKing_BOSS",
      "JW_Monster_EarthCloister_AncientDragon",
      "JW_Monster_FireCloister_AncientDragon",
      "JW_Monster_WaterCloister_AncientDragon",
      "JW_Monster_WindCloister_AncientDragon",
  };
  return *models;
}

void ShowPopup(const std::string& key) {
  QVWindowServices::Get().ShowPopup(uikit::Localization::Get(key));
}

// The third flag goes out as false from every caller here. The fourth tells listeners whether
// Baton Pass caused the switch.
void AnnouncePreChange(QVCharacterEntity* from, QVCharacterEntity* to, bool batonPass) {
  events::Messenger::Broadcast<QVCharacterEntity*, QVCharacterEntity*, bool, bool>(
      QVMacro::BATTLE_PRE_CHANGE_CHARACTER, from, to, false, batonPass);
}

// Gives null for a missing pool and for an empty one, so callers can pass on the result of a pool
// search without testing it first.
QVCharacterEntity* FirstOf(const QVBattleWavesPool* pool) {
  return pool && !pool->m_characterList.empty() ? pool->m_characterList.front() : nullptr;
}

}  // namespace

// ---- boss immunities ----

namespace {

// Asked for every action and effect: a switch on the kind, not a list walk.
// With no battle described the kind reads as a normal one, immune to nothing.
bool MythicalBosses(const QVBattleDataMgr& store, CampType camp) {
  // The camp is compared first, so a question about the player's side is answered without reading
  // the kind of battle.
  return camp == CampType::E_ENEMY && store.GetCurrInstanceType() == T::E_TYPE_MYTHICAL;
}

bool GuildBosses(const QVBattleDataMgr& store, CampType camp) {
  if (camp != CampType::E_ENEMY) return false;
  switch (store.GetCurrInstanceType()) {
    case T::E_TYPE_GUILD:
    case T::E_UNION_PVE:
    case T::E_GUILD_BOSS: return true;
    default: return false;
  }
}

}  // namespace

// The kind of battle is tested before the skill table is asked, so an ordinary battle never
// reaches the lookup. Mythical bosses share the table that the guild checks below use.
bool QVBattleDataMgr::IsMythicalPveImmuneSkill(std::int32_t skillId, CampType camp) const {
  return MythicalBosses(*this, camp) && QVSkillDataMgr::SharedInstance()->IsSkillNotSupportInGuildWar(skillId);
}

bool QVBattleDataMgr::IsMythicalPveImmuneBuff(std::int32_t buffType, CampType camp) const {
  return MythicalBosses(*this, camp) && QVSkillDataMgr::SharedInstance()->IsBuffNotSupportInGuildWar(buffType);
}

// Differs from the mythical check only in the kinds accepted. A battle has one kind, so for a
// given skill at most one of the two checks can answer true.
bool QVBattleDataMgr::IsGuildPveImmuneSkill(std::int32_t skillId, CampType camp) const {
  return GuildBosses(*this, camp) && QVSkillDataMgr::SharedInstance()->IsSkillNotSupportInGuildWar(skillId);
}

bool QVBattleDataMgr::IsGuildPveImmuneBuff(std::int32_t buffType, CampType camp) const {
  return GuildBosses(*this, camp) && QVSkillDataMgr::SharedInstance()->IsBuffNotSupportInGuildWar(buffType);
}

// ---- bosses and elite trainers ----

bool QVBattleDataMgr::IsBossNeedScale(const std::string* name) {
  return name && BossModels().count(*name) != 0;
}

// A wider question than IsBossNeedScale: the pirate of chapter 0 counts as a boss here but is not
// enlarged. A null name is no boss for either function.
bool QVBattleDataMgr::IsBoss(const std::string* name) {
  return IsBossNeedScale(name) || (name && *name == "JW_Monster_Chapter0_Pirate_Boss");
}

// The whole name must match, case included; a longer name that merely starts with one of the four
// does not count.
bool QVBattleDataMgr::IsFourKing(const std::string& npcModelName) {
  return std::find(kFourKingModels.begin(), kFourKingModels.end(), npcModelName) != kFourKingModels.end();
}

// ---- stage mirroring ----

void QVBattleDataMgr::HandleAbilityChange(AbilityLevelType kind, std::int32_t value, QVCharacterEntity* creature) {
  // The value is a change to add, not the new stage. Each living opponent with LegendHeart
  // receives the same change on the same statistic as the creature.
  if (!creature) return;
  // Mostly nobody mirrors: asked in place before a list is made.
  const auto mirrors = [](QVCharacterEntity* c) {
    return !c->IsDead() && c->GetCharacteristicId() == QVCharacteristicIds::LegendHeart;
  };
  if (!AnyFightingEnemy(creature->GetBattleIndex(), false, mirrors)) return;
  for (QVCharacterEntity* opponent : GetFightingEnemyList(creature->GetBattleIndex(), false)) {
    // The list holds the other fighting opponents too, so the test that found at least one mirror
    // is repeated for each of them.
    if (!mirrors(opponent)) continue;
    // Written straight to the field: going through the setter would announce
    // again and mirror back.
    std::int32_t* stage = nullptr;
    // The kind picks the field, and the change is then clamped to the range -6 to 6. A stage of 5
    // raised by 2 would be 7 and ends at 6; a stage of -5 lowered by 2 ends at -6.
    switch (kind) {
      case AbilityLevelType::E_Ability_Atk: stage = &opponent->m_attackLevelValue; break;
      case AbilityLevelType::E_Ability_SpeAtk: stage = &opponent->m_speAttackLevelValue; break;
      case AbilityLevelType::E_Ability_Def: stage = &opponent->m_defenseLevelValue; break;
      case AbilityLevelType::E_Ability_SpeDef: stage = &opponent->m_speDefenseLevelValue; break;
      case AbilityLevelType::E_Ability_Speed: stage = &opponent->m_speedLevelValue; break;
      // Leaves the whole function, not just this opponent: the kind is the same for all of them,
      // so a kind without a field here changes nobody.
      default: return;
    }
    *stage = std::clamp(*stage + value, -6, 6);
  }
}

// ---- switching by skill ----

bool QVBattleDataMgr::AutoChangeCharacterBySkill(CampType changeCamp, QVCharacterEntity* orgEntity) const {
  const std::size_t left = GetLeftEntityListByCamp(changeCamp).size();
  // With fewer than two creatures left there is no one to switch to. The false result tells the
  // caller that nothing was requested.
  if (left < 2) return false;
  // The window opens only for the player's side, with three or more creatures left and auto play
  // off. With two left, or for the enemy or auto play, the first creature of the first usable pool
  // is announced at once.
  if (changeCamp == CampType::E_ENEMY || left == 2 || GetIsAutoPlay()) {
    // Without a creature or a usable pool the replacement is null, and the announcement still goes
    // out with it.
    const QVBattleWavesPool* pool = orgEntity ? FindUsableWavePool(orgEntity->GetBattleIndex()) : nullptr;
    AnnouncePreChange(orgEntity, FirstOf(pool), false);
  } else {
    events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::BATTLE_FORCE_OPEN_CHARACTER_CHANGE_WINDOW, orgEntity);
  }
  // True means that a switch was asked for by message, not that it has taken place.
  return true;
}

// The refusals run before the skill text is shown, so a refused Baton Pass shows only the reason.
// The search for a replacement comes after the text, so a user with nobody to send in sees both
// the skill text and the failure tip.
bool QVBattleDataMgr::OpenCharacterChangeWindowByBatonPass(QVCharacterEntity* user) const {
  if (!user) return false;
  if (IsRealPvp()) {
    ShowPopup("REAL_PVP_CANT_USE_SKILL");
    return false;
  }
  if (user->IsExistBuffer(QVCharacterBuffer::PartiallyTrapped)) {
    ShowPopup("BATTLE_DLG_BUFFER_32");
    return false;
  }
  // A user without current skill information gets an empty skill name in the text instead of a
  // null access.
  const std::string skillName = user->GetCurrUseSkillInfo() ? user->GetCurrUseSkillInfo()->m_name : std::string();
  QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_003", user->MarkupName(), skillName), user);

  QVBattleWavesPool* pool = FindUsableWavePool(user->GetBattleIndex());
  if (!pool) {
    QVGameUtils::ShowBattleTips(uikit::Localization::Get("BATTLE_DLG_048"), nullptr);
    return false;
  }
  // Only a manual player chooses. If the window does not open, control falls through to the
  // automatic switch below, so the skill still brings in the first usable creature.
  if (user->GetCampType() == CampType::E_PLAYER && !GetIsAutoPlay()) {
    const EntityList enemies = GetCharacterListByCamp(CampType::E_ENEMY);
    // ChangeVXByBatonPass is handed to the window, so the switch of a manual player is announced
    // from there and not from this function. The first enemy is passed on, or null when there is
    // none.
    if (QVBattleScreenView::Get().OpenCharacterChangeWindow(user, Combatants(GetHeroesList()), &QVBattleDataMgr::ChangeVXByBatonPass,
                                                            nullptr, enemies.empty() ? nullptr : enemies.front(), user))
      return true;
  }
  AnnouncePreChange(user, FirstOf(pool), true);
  return true;
}

void QVBattleDataMgr::ChangeVXByBatonPass(QVCharacterEntity* /*source*/, QVCharacterEntity* replacement,
                                          QVCharacterEntity* batonPassUser) {
  // The choice is checked again when it arrives. A refused creature is replaced by the first of
  // the user's usable pool, and that may be null when no pool is left.
  if (QVBattleEntityManager::SwitchInRefusal(replacement, false, true)) {
    engine::Debug::LogError("ChangeVXByBatonPass: the chosen creature cannot come in; first usable comes in");
    const QVBattleWavesPool* pool =
        batonPassUser ? SharedInstance()->FindUsableWavePool(batonPassUser->GetBattleIndex()) : nullptr;
    replacement = FirstOf(pool);
  }
  AnnouncePreChange(batonPassUser, replacement, true);
}

// ---- skill history and thawing ----

bool QVBattleDataMgr::IsLastTurnUsedSkillIdSucc(std::int32_t skillId, const QVCombatantState* creature) {
  if (!creature) return false;
  const auto& used = creature->UsedSkillList();
  // Two entries are needed because the one before the newest is read. The size is unsigned, so
  // without this test a shorter list would wrap to a huge index.
  if (used.size() < 2) return false;
  // With three entries this is index 1, the middle one: the newest entry is passed over, so the
  // skill being used now must already be in the list.
  const auto& previous = used[used.size() - 2];
  return previous.UseSkillId == skillId && !previous.IsFaild;
}

// The result says whether the skill is one that thaws, not whether a freeze was removed: a null
// creature or one that was not frozen also gives true for a listed skill.
bool QVBattleDataMgr::RemoveFreezeDebuffByUseSkill(std::int32_t skillId, QVCharacterEntity* creature) {
  if (std::find(kThawingSkills.begin(), kThawingSkills.end(), skillId) == kThawingSkills.end()) return false;
  if (creature) creature->RemoveBuffer(static_cast<std::int32_t>(QVCharacterBuffer::Freeze));
  return true;
}
