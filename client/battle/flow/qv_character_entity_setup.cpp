// Setting a combatant up from its wave record, and the small services
// around its life on the stage: entering the appear, field-appear, caught
// and idle states, showing and hiding its model, its projectile templates
// and effect orientation, and its place in its side's list on the field.

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_character_entity_states.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_battle_team_source.h"
#include "client/core/qv_macro.h"
#include "client/core/resource_mgr.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

using Ch = QVCharacteristicIds;
using BT = QVCharacterBuffer;

namespace {

constexpr int32_t kElementNormal = 0;
constexpr int32_t kNotElement = 999999;
constexpr int32_t kStoredBuffTurns = 99999999;
constexpr float kMaxBodyHeight = 3.0f;

// The rate as stored on the combatant: hundredths, truncated toward zero.
int32_t Hundredths(float fraction) { return static_cast<int32_t>(fraction * 100); }

// Empty segments are skipped, so "fx/ball//" gives "ball", a path without a slash comes back
// whole, and an empty path gives an empty string.
std::string LastNonEmptySegment(std::string_view path) {
  std::string_view last;
  for (std::size_t begin = 0; begin < path.size();) {
    const std::size_t end = std::min(path.find('/', begin), path.size());
    if (end > begin) last = path.substr(begin, end - begin);
    begin = end + 1;
  }
  return std::string(last);
}

// The card's skills in use, by their order (stable among equal orders), in
// place of what `skills` held.
void SkillsInUse(const protocol::Card& card, std::vector<const protocol::Skill*>& skills) {
  // The pointers lead into card.skills, so they hold only while that card stays alive and its list
  // unchanged. Orders 2, 1, 2 come out as 1, then the first 2, then the second 2.
  skills.clear();
  for (const protocol::Skill& s : card.skills) {
    if (!s.using_) continue;
    // Placed after every one of no greater order: equal orders keep the card's.
    const auto at = std::upper_bound(skills.begin(), skills.end(), s.order,
                                     [](int32_t order, const protocol::Skill* k) { return order < k->order; });
    skills.insert(at, &s);
  }
}

// SetUp fills m_specialSkillSources by these indexes, and both ways of making the special skills
// follow this order.
const std::array<int32_t, 2> kSpecialSkillIds = {static_cast<int32_t>(QVSkillInfo::Struggle),
                                                  static_cast<int32_t>(QVSkillInfo::NoPropertySkill)};

// A special skill as a combatant holds it: no PP and no element.
QVCharacterEntity::Skill AsSpecialSkill(QVCharacterEntity::Skill special, QVCharacterEntity* owner) {
  // The object passed in is changed in place, so callers hand over one made for this combatant and
  // not one kept by the skill tables.
  special->m_isPhysicalAtk = true;
  special->m_currPPVal = 0;
  special->m_elementType = kNotElement;
  special->Owner(owner);
  return special;
}

}  // namespace

void QVCharacterEntity::MakeDueSpecialSkills() {
  m_specialSkillInfoList.reserve(m_specialSkillInfoList.size() + m_specialSkillSources.size());
  // Each source is dropped once its copy is in the list, so a second call adds nothing. Empty
  // sources are the case where SetUp has already made the skills itself.
  for (std::shared_ptr<const QVSkillInfo>& source : m_specialSkillSources) {
    if (!source) continue;
    m_specialSkillInfoList.push_back(AsSpecialSkill(QVSkillInfo::NewCopy(*source), this));
    source.reset();
  }
}

void QVCharacterEntity::SetEquipmentItemInfo(const LocalDataProto::QVLocalItemInfo* item) {
  if (!item) {
    m_equipmentItemInfo.reset();
    return;
  }
  m_equipmentItemInfo = *item;
  if (item->m_equipEffectInfo) {
    const auto& args = item->m_equipEffectInfo->m_speParaList;
    m_equipmentSpeArgs.insert(m_equipmentSpeArgs.end(), args.begin(), args.end());
  }
}

void QVCharacterEntity::SetProperty(const QVBattleWaveInfo::Property& property, CampType camp) {
  // This overload copies the card and the species and leaves the wave record as it was; the one
  // below lets SetUp move both out of the record.
  SetUp(property, std::optional(property.m_cardInfo), std::optional(property.m_localCharacter), camp);
}

void QVCharacterEntity::SetProperty(QVBattleWaveInfo::Property&& property, CampType camp) {
  SetUp(property, std::move(property.m_cardInfo), std::move(property.m_localCharacter), camp);
}

void QVCharacterEntity::SetUp(const QVBattleWaveInfo::Property& property, std::optional<protocol::Card>&& cardRecord,
                              std::optional<LocalDataProto::QVLocalCharacterInfo>&& speciesRecord, CampType camp) {
  // When called from the moving overload, the card and species inside property are moved out
  // during step 1. After that, read them through m_cardInfo and m_localCharacter, and use property
  // only for its other fields.
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  QVSkillDataMgr* skills = QVSkillDataMgr::SharedInstance();
  const QVBattleAbilityStats& ability = property.m_ability;

  // 1. Identity and items.
  m_eCamp = camp;
  if (cardRecord) {
    m_cardInfo = std::move(*cardRecord);
  } else {
    engine::Debug::LogError("SetProperty: wave record without a card");
    // The empty card keeps the reference taken below valid, so set-up goes on with default values
    // instead of reading an empty optional.
    m_cardInfo.emplace();
  }
  if (speciesRecord) {
    m_localCharacter = std::move(*speciesRecord);
  } else {
    engine::Debug::LogError("SetProperty: wave record without a species");
    m_localCharacter = LocalDataProto::QVLocalCharacterInfo{};
  }
  const protocol::Card& card = *m_cardInfo;
  // Both rows are cleared first, so a combatant set up again cannot keep the row of an earlier
  // card when the new one has none.
  m_starAblity.reset();
  m_qualityAblity.reset();
  if (const auto* star = source.GetStarUpgardeAbility(card.star)) m_starAblity = *star;
  if (const auto* quality = source.GetUpgardeAblity(card.quality)) m_qualityAblity = *quality;
  // Both rows make up the damage growth: without them every hit does 0.
  if (!m_starAblity || !m_qualityAblity)
    engine::Debug::LogWarning(fmt::format("SetProperty: card {} has no {} record; its hits do no damage", card.id,
                                          !m_qualityAblity ? fmt::format("quality {}", card.quality)
                                                           : fmt::format("star {}", card.star)));
  m_autoUseBerries.reset();
  // Equipment position 1 holds the berry used automatically, and position 2 the item whose effect
  // arguments SetEquipmentItemInfo takes over.
  if (const auto* berry = source.GetEquipmentItemAt(card, 1)) m_autoUseBerries = *berry;
  SetEquipmentItemInfo(source.GetEquipmentItemAt(card, 2));

  // 2. Name, abilities and fixed counters.
  m_characterName = m_localCharacter.m_name;
  SetDefaultCharacteristicId(card.characteristicId);
  SetSecondCharacteristicId(card.secondCharacteristicId);
  m_fightBraveTimes = 3;
  m_clamAbilityUse = false;
  m_crashTimes = 2;
  m_crashTurnCount = -1;
  m_strategicBlock = false;
  if (card.characteristicId == Ch::MercuryArmor)
    m_MercuryCount = static_cast<int32_t>(QVCharacteristicMgr::GetCharacteristicSpeArg(Ch::MercuryArmor, 0));

  const bool isChampion = store->GetCurrInstanceType() == QVInstanceType::E_CHAMPION;
  // Without instance info the battle counts as one that does not restore HP and status.
  const bool fullRestore = store->m_currInstanceInfo && store->m_currInstanceInfo->m_isFullHpAndState;

  // 3. Z skill.
  m_zSkillInfo.reset();
  // An id of 0 or less means the species has no Z skill, which is normal and not logged; a
  // positive id without a record is logged and leaves m_zSkillInfo empty.
  if (m_localCharacter.m_zSkillId > 0) {
    Skill z = skills->CreateSkillInfo(m_localCharacter.m_zSkillId);
    if (z) {
      m_zSkillInfo = z->SkillRealClone();
      m_zSkillInfo->m_skillType = static_cast<int32_t>(QVSkillInfo::SkillType1::E_Z_SKILL);
      m_zSkillInfo->Owner(this);
      // Only a champion battle takes the Z skill's PP from the card; elsewhere the value of the
      // clone stands.
      if (isChampion) m_zSkillInfo->m_currPPVal = card.zSkillPP;
    } else {
      engine::Debug::LogError("SetProperty: unknown Z skill " + std::to_string(m_localCharacter.m_zSkillId) +
                              " of " + m_characterName);
    }
  }

  // 4. Lists, stages, elements and the card as it entered.
  m_injuryList.clear();
  m_historySkillList.clear();
  m_LastProtectBufferRate = 1;
  ResetAblityLv();
  if (m_localCharacter.m_elementType1 >= 0) m_element1 = m_defaultElement1 = m_localCharacter.m_elementType1;
  if (m_localCharacter.m_elementType2 >= 0) m_element2 = m_defaultElement2 = m_localCharacter.m_elementType2;
  m_oldCardInfo = QVBattleTeamSource::Current().CloneCardInfo(card);

  // 5. Hit rate, direction and the HP fields.
  m_hitRate = 100;
  m_eDirection = camp == CampType::E_PLAYER ? Direction::E_RIGHT : Direction::E_LEFT;
  m_defaultHp = m_defaultHpLimit = m_currHp = static_cast<double>(ability.m_hp) + kHpEpsilon;

  // 6. Current HP and where PP come from, by battle kind.
  bool ppFromCard = false;
  // The HP of the statistics is the default, and the card replaces it in two cases. With 120 in
  // the statistics and 40 on the card, a player's creature in an ordinary PvE battle enters with
  // 40 and an enemy with 120. Under full restore both enter with 120, unless it is a champion
  // battle, where both take the card's HP and PP.
  int64_t hp = ability.m_hp;
  if (!store->IsPveCurrInstance() || fullRestore) {
    if (isChampion) {
      hp = card.hp;
      ppFromCard = true;
    }
  } else if (camp == CampType::E_PLAYER) {
    hp = card.hp;
    ppFromCard = true;
  }
  SetCurrHp(hp, false, true);

  // 7. Rates and statistics.
  m_dodge = Hundredths(ability.m_dodge);
  m_block = Hundredths(ability.m_block);
  m_weaknessAtkRate = Hundredths(ability.m_weaknessAtkRate);
  m_penetration = Hundredths(ability.m_penetration);
  m_criticalChance = Hundredths(ability.m_criticalRate);
  SetDefaultPhysicalDefend(ability.m_physicalDef);
  SetDefaultMagicalDefend(ability.m_magicalDef);
  m_lv = ability.m_lv;
  SetDefaultPhysicalDamage(ability.m_physicalDmg);
  SetDefaultMagicalDamage(ability.m_magicalDmg);
  SetDafaultSpeed(ability.m_speed);
  // The bonus is added to a base of 1.5 before scaling, so 0 gives 150 and 0.25 gives 175.
  m_criticalDamage = static_cast<int32_t>((ability.m_criticalDamage + 1.5f) * 100);
  m_hitRate = 100;

  // 8. HP share and body size.
  const int64_t fullHp = GetDefaultHp();
  // The division is done in double, since dividing two whole numbers would give 0 for any share
  // below one. A full HP of 0 gives a share of 0 instead of a division by zero.
  m_hpLeftPercent =
      fullHp > 0 ? static_cast<float>(static_cast<double>(GetCurrHp()) / static_cast<double>(fullHp)) : 0.0f;
  // A size of 0 by 0 means none was recorded and keeps the present one; if either value is set,
  // both are taken.
  if (!(property.m_bodyHeight[0] == 0 && property.m_bodyHeight[1] == 0)) {
    m_width = property.m_bodyHeight[0];
    m_height = property.m_bodyHeight[1];
  }
  // The cap applies whether or not the size was just replaced: a height of 4.2 becomes 3.0. The
  // width has no cap.
  m_height = std::min(m_height, kMaxBodyHeight);

  // 9. Active skills in the card's order; unknown ones are dropped.
  m_activeSkillInfoList.clear();
  m_effectInfoList.clear();
  thread_local std::vector<const protocol::Skill*> inUseList;  // kept between creatures
  // The scratch list still holds pointers to the previous creature's card until SkillsInUse clears
  // it, so nothing may read it before this call.
  SkillsInUse(card, inUseList);
  m_activeSkillInfoList.reserve(inUseList.size());
  for (const protocol::Skill* inUse : inUseList) {
    const protocol::Skill& cardSkill = *inUse;
    // The first active row of that id; only the rows in use are copied.
    const LocalDataProto::QVCharacterProfSkillInfo* row = skills->GetActiveProfSkillInfo(cardSkill.skillId);
    if (!row) {
      engine::Debug::LogWarning("SetProperty: card skill " + std::to_string(cardSkill.skillId) +
                                " has no skill record; left out");
      continue;
    }
    Skill skill = skills->CreateProfileSkill(*row);
    skill->m_isPhysicalAtk = true;
    // This relies on step 2 having set the characteristic ids already. With Normalize the element
    // is overwritten on this combatant's skill as it is built.
    if (GetCharacteristicId() == Ch::Normalize) skill->m_elementType = kElementNormal;
    // When the card is not the source of PP, the skill keeps the PP that CreateProfileSkill gave
    // it.
    if (ppFromCard) skill->m_currPPVal = cardSkill.pp;
    skill->Owner(this);
    // The effects are gathered before the next line moves the skill away, after which it can no
    // longer be read here. Skills that were left out add no effects.
    m_effectInfoList.insert(m_effectInfoList.end(), skill->m_effectInfoList.begin(), skill->m_effectInfoList.end());
    m_activeSkillInfoList.push_back(std::move(skill));
  }
  // 10.
  m_defaultSkillInfoList = m_activeSkillInfoList;

  // 11. The two special skills: copied on the first ask when both are kept
  // by the skill tables (a copy of a kept one logs nothing), else made now.
  m_specialSkillInfoList.clear();
  m_specialSkillSources = {skills->QuietSkillSource(kSpecialSkillIds[0]), skills->QuietSkillSource(kSpecialSkillIds[1])};
  if (!m_specialSkillSources[0] || !m_specialSkillSources[1]) {
    // If just one source was found it is dropped too, because both skills are made below. Were it
    // kept, MakeDueSpecialSkills would add a second copy of that skill.
    m_specialSkillSources = {};
    m_specialSkillInfoList.reserve(kSpecialSkillIds.size());
    for (int32_t id : kSpecialSkillIds) {
      Skill special = skills->CreateSkillInfo(id);
      if (!special) {
        engine::Debug::LogError("SetProperty: no skill record for special skill " + std::to_string(id));
        continue;
      }
      m_specialSkillInfoList.push_back(AsSpecialSkill(std::move(special), this));
    }
  }

  // 12. Passive skills of the wave record.
  m_passiveSkillInfoList.clear();
  for (const Skill& passive :
       property.GetSkillInfoList(static_cast<int32_t>(QVSkillInfo::SkillType::E_PASSIVE_SKILL))) {
    // The wave record's passives are cloned because the owner, the attack kind and the buff marks
    // are then written for this combatant alone.
    Skill skill = passive->Clone();
    // A tie counts as physical: 120 against 120 gives true, 119 against 120 gives false.
    skill->m_isPhysicalAtk = ability.m_physicalDmg >= ability.m_magicalDmg;
    for (auto& buff : skill->m_buffInfoList) buff.m_isPassive = true;
    skill->Owner(this);
    m_passiveSkillInfoList.push_back(std::move(skill));
  }

  // 13. Body effects of the model.
  CreateDefaultEffects(m_localCharacter.m_modelName);

  // 14. Status effects the card brought along.
  if (!fullRestore && !isChampion) {
    for (const protocol::Buff& stored : card.buff) {
      if (stored.buffId > 0)
        AddBufferDynamic(stored.buffId, kStoredBuffTurns, nullptr, 1, 0, false, true,
                         static_cast<int32_t>(BT::TriggedType::E_NONE));
    }
  }

  // 15, 16.
  Init();
  // Taken after the stored effects and Init, so it records the HP the combatant has once those
  // have run.
  m_hpBeforeBattle = GetCurrHp();
}

void QVCharacterEntity::LevelUpRecover(int32_t newLevel) {
  if (!m_cardInfo) return;
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  const QVBattleRecordLimits limits = source.RecordLimits();
  // The inner max keeps the upper bound at 1 or more, as std::clamp requires bounds in order. With
  // a maximum of 100, a level of 130 becomes 100 and 0 becomes 1.
  newLevel = std::clamp(newLevel, 1, std::max(1, limits.maxLevel));
  // The statistics are fetched before anything is written, so a failed look-up leaves HP and PP as
  // they were.
  std::optional<QVBattleAbilityStats> ability = source.GetCharacterAbilityAtLevel(*m_cardInfo, newLevel, &m_localCharacter);
  if (!ability) {
    engine::Debug::LogError("LevelUpRecover: no statistics for " + m_characterName + " at level " +
                            std::to_string(newLevel));
    return;
  }
  // The limits must be applied before the HP is read from the statistics on the next line.
  limits.Clamp(*ability, "LevelUpRecover");
  m_defaultHpLimit = m_currHp = m_defaultHp = static_cast<double>(ability->m_hp) + kHpEpsilon;
  events::Messenger::Broadcast<int64_t>(QVMacro::CST_UPDATE_HP, GetId());
  for (const Skill& skill : m_activeSkillInfoList)
    if (skill) skill->m_currPPVal = skill->m_maxPPVal;
  events::Messenger::Broadcast<int64_t>(QVMacro::CST_BATTLE_UPDATE_PP, GetId());
}

// ---- entries into the stage states ----

void QVCharacterEntity::DoAppear() {
  // The side is told which combatant is current before the model is shown and the state changes.
  // DoFieldAppear leaves that step out.
  if (m_playerEntity) m_playerEntity->SetCurrWavePool(this);
  if (gameObject()) gameObject()->SetActive(true);
  m_stateMachine.ChangeState(StateInstance<QVCharacterEntity_AppearState>());
}

void QVCharacterEntity::DoFieldAppear() {
  if (gameObject()) gameObject()->SetActive(true);
  m_stateMachine.ChangeState(StateInstance<QVCharacterEntity_FieldAppearState>());
}

void QVCharacterEntity::ChangeToBeCatchedState(const protocol::CatchPetSC& catchInfo, int32_t ballId) {
  // The catch result and the ball are stored before the state changes, so that the state finds
  // them from its first step.
  m_catchVxInfo = catchInfo;
  m_currCatchBallId = ballId;
  m_stateMachine.ChangeState(StateInstance<QVCharacterEntity_BeCatchedState>());
}

void QVCharacterEntity::ChangeToIdleState() { m_stateMachine.ChangeState(StateInstance<QVCharacterEntity_IdleState>()); }

void QVCharacterEntity::DoSkillEvent(int32_t skillIndex) {
  // An index outside the active list, -1 included, is ignored and the current skill stays as it
  // was.
  if (skillIndex < 0 || skillIndex >= static_cast<int32_t>(m_activeSkillInfoList.size())) return;
  SetCurrUseSkillInfo(m_activeSkillInfoList[skillIndex]);
  // The skill has become the current one either way; only a player's combatant that is in order
  // also enters the skill state.
  if (m_isInOrder && m_eCamp == CampType::E_PLAYER)
    m_stateMachine.ChangeState(StateInstance<QVCharacterEntity_ActiveSkillState>());
}

// ---- model and effects ----

engine::GameObject* QVCharacterEntity::CreateBulletPrefab(const LocalDataProto::QVCharacterProfBulletInfo& bullet) const {
  // Callers must expect nullptr: it is returned for a bullet without a prefab, while effects are
  // switched off, and when the effect cannot be created.
  if (bullet.m_prefabPath.empty() || !s_showsEffects) return nullptr;
  engine::GameObject* effect = ResourceMgr::CreateEffectByAb(LastNonEmptySegment(bullet.m_prefabPath));
  if (!effect) {
    engine::Debug::LogWarning("CreateBulletPrefab: no effect " + bullet.m_prefabPath);
    return nullptr;
  }
  // Effects are mirrored for the enemy side only. Flip type 1 negates the x scale of the whole
  // effect, so 2 becomes -2; other types negate only that of a "WeaponTrail" child, and an effect
  // without one stays as it is.
  if (m_eCamp == CampType::E_ENEMY) {
    if (bullet.m_prefabFlipType == 1) {
      engine::Vector3 scale = effect->transform().localScale;
      scale.x = -scale.x;
      effect->transform().localScale = scale;
    } else if (engine::GameObject* trail = QVModelUtils::TransformGetChild(effect, "WeaponTrail")) {
      engine::Vector3 scale = trail->transform().localScale;
      scale.x = -scale.x;
      trail->transform().localScale = scale;
    }
  }
  return effect;
}

void QVCharacterEntity::ActiveSkillEffectList(QVEffectProperty::List& list) const {
  const bool player = m_eCamp == CampType::E_PLAYER;
  // Chaos swaps the sides: an enemy normally uses the right-hand effects and a player the left,
  // while a player in chaos uses the right and an enemy in chaos the left.
  const bool right = (!player && !m_isInChaos) || (player && m_isInChaos);
  if (right)
    QVEffectProperty::ActiveEffListRight(list, true);
  else
    QVEffectProperty::ActiveEffListLeft(list, true);
}

// ---- the side's list on the field ----

void QVCharacterEntity::AddToEntityList() {
  // A combatant without a side is left out quietly; GetWavesPoolList answers nullptr in that case.
  if (m_playerEntity) m_playerEntity->AddEntity(this);
}

void QVCharacterEntity::RemoveFromEntityList() {
  if (m_playerEntity) m_playerEntity->RemoveEntity(this);
}

std::vector<std::unique_ptr<QVBattleWavesPool>>* QVCharacterEntity::GetWavesPoolList() const {
  return m_playerEntity ? &m_playerEntity->GetWavesPoolList() : nullptr;
}

// ---- major status conditions ----

void QVCharacterEntity::RemoveAllExcBuffer() {
  for (int32_t type : {BT::Burn, BT::Sleep, BT::Freeze, BT::Paralysis, BT::Poison}) RemoveBuffer(type);
}
