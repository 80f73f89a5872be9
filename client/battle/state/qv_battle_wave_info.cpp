/*
 * Builds the record a creature enters battle with, either from a profile file of its own or from
 * its species record and the common template. The template paths set names and body size first and
 * then add skills, all through AddProfileSkill. SetAbilityInfo follows as a separate step that
 * bounds the card, works out the statistics and writes the elements into the profile. Missing data
 * is logged and the record stays usable with defaults; only a profile file that cannot be read
 * yields no record.
 */
#include "client/battle/state/qv_battle_wave_info.h"

#include <algorithm>
#include <utility>

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/config/qv_pb_file.h"
#include "client/core/qv_utils.h"
#include "platform/engine/log.h"

using Property = QVBattleWaveInfo::Property;

namespace {

// The name is put between this prefix and ".pb", so callers pass it without folder or extension.
constexpr const char* kProfileDir = "/Xml/Characters/ProfilesPb/";

// Width and height from a profile's text, read once per text: every creature
// made from the common template asks with the same one.
std::array<float, 2> BodySize(const std::string& text) {
  static auto* last = new std::pair<std::string, std::array<float, 2>>(std::string(), QVUtils::ParseVector2(""));
  // Only the latest text is remembered. Two texts asked for in turn would be parsed again each
  // time.
  if (last->first != text) *last = {text, QVUtils::ParseVector2(text)};
  return last->second;
}

// The record as kept, bounded where it is kept (it may be the kept one).
const protocol::Card& KeepBounded(std::optional<protocol::Card>& kept, const protocol::Card& record,
                                  const QVBattleRecordLimits& limits) {
  // Comparing addresses avoids copying the kept card onto itself. Any other record is copied
  // first, so the clamping below does not change the caller's card.
  if (!kept || &*kept != &record) kept = record;
  limits.Clamp(*kept, "QVBattleWaveInfo");
  return *kept;
}

}  // namespace

std::optional<Property> Property::CreateFromFile(const std::string& name) {
  LocalDataProto::QVCharacterProfile profile;
  if (!LocalDataProto::ReadPbFile(kProfileDir + name + ".pb", profile)) {
    engine::Debug::LogError("QVBattleWaveInfo: no profile for " + name);
    return std::nullopt;
  }
  Property property;
  property.SetInfo(profile);
  return property;
}

void Property::AddProfileSkill(const LocalDataProto::QVCharacterProfSkillInfo& skill) {
  const QVSkillDataMgr* skills = QVSkillDataMgr::SharedInstance();
  // A skill the manager has already prepared is taken as it is; otherwise one is built here from
  // the profile entry.
  if (auto prepared = skills->PreparedProfileSkill(skill)) {
    m_skillInfoList.push_back(std::move(prepared));
    return;
  }
  std::shared_ptr<QVSkillInfo> runtime = QVSkillInfo::Create(skill);
  // Without a table row the skill is still added, with what the profile says about it.
  if (const auto* row = skills->GetActiveSkillInfo(skill.m_id)) QVSkillInfo::SetDataInfo(*runtime, *row, 0);
  m_skillInfoList.push_back(std::move(runtime));
}

void Property::SetInfo(const LocalDataProto::QVCharacterProfile& profile) {
  m_profile = profile;
  // The runtime list takes the place of the raw one. The loop below reads the argument, so profile
  // must not be this record's own m_profile, whose list is empty by then.
  m_profile.m_skillInfoList.clear();
  m_bodyHeight = QVUtils::ParseVector2(profile.m_height);
  for (const auto& skill : profile.m_skillInfoList) AddProfileSkill(skill);
}

void Property::SetTemplateBase(const LocalDataProto::QVCharacterProfile& templ,
                               const LocalDataProto::QVLocalCharacterInfo& localCharacter) {
  // The record is new (made where it is kept): its profile is empty already.
  m_profile.m_scriptName = templ.m_scriptName;
  m_profile.m_name = localCharacter.m_name;
  m_localCharacter = localCharacter;
  m_bodyHeight = BodySize(templ.m_height);
  // The width comes from the template and the height from the species: a template of 1.0 by 2.0
  // and a species height of 1.5 give 1.0 by 1.5. This has to follow the line above, which writes
  // both values.
  m_bodyHeight[1] = localCharacter.m_height;
}

void Property::SetInfo(const LocalDataProto::QVCharacterProfile& templ,
                       const LocalDataProto::QVLocalCharacterInfo& localCharacter, bool /*isEnemy*/) {
  SetTemplateBase(templ, localCharacter);
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  // Adds the first template skill with the id; an id the template lacks is passed over without a
  // message.
  auto addFirst = [&](std::int32_t id) {
    const auto it = std::find_if(templ.m_skillInfoList.begin(), templ.m_skillInfoList.end(),
                                 [id](const auto& s) { return s.m_id == id; });
    if (it != templ.m_skillInfoList.end()) AddProfileSkill(*it);
  };
  // Kept between records: asked for every creature of a battle.
  thread_local std::vector<std::int32_t> grow;
  thread_local std::vector<std::int32_t> study;
  source.GetGrowSkillList(localCharacter.m_growSkillReference, grow);
  source.GetStudySkillList(localCharacter.m_studySkillReference, study);
  // An upper bound: 4 grow and 3 study skills reserve 7 places, and ids missing from the template
  // leave some unused.
  m_skillInfoList.reserve(m_skillInfoList.size() + grow.size() + study.size());
  // Grow skills come before study skills. An id in both lists is added twice.
  for (std::int32_t id : grow) addFirst(id);
  for (std::int32_t id : study) addFirst(id);
  m_profile.emojiList = templ.emojiList;
}

Property Property::CreateFromMem(const LocalDataProto::QVLocalCharacterInfo& localCharacter, bool isEnemy) {
  Property property;
  property.FillFromMem(localCharacter, isEnemy);
  return property;
}

void Property::FillFromMem(const LocalDataProto::QVLocalCharacterInfo& localCharacter, bool isEnemy) {
  const auto& templ = QVSkillDataMgr::SharedInstance()->GetSkillProperty();
  if (!templ) {
    engine::Debug::LogError("QVBattleWaveInfo: the common profile is not loaded");
    // Without the template the record still gets its species, name and height, but no skills.
    SetTemplateBase(LocalDataProto::QVCharacterProfile(), localCharacter);
    return;
  }
  SetInfo(*templ, localCharacter, isEnemy);
}

Property Property::CreateFromMem(const LocalDataProto::QVLocalCharacterInfo& localCharacter,
                                 const std::vector<std::int32_t>& skillList) {
  Property property;
  const auto& templ = QVSkillDataMgr::SharedInstance()->GetSkillProperty();
  // Declared outside the choice below because base may refer to it until the end of the function.
  const LocalDataProto::QVCharacterProfile empty;
  if (!templ) engine::Debug::LogError("QVBattleWaveInfo: the common profile is not loaded");
  const LocalDataProto::QVCharacterProfile& base = templ ? *templ : empty;
  property.SetTemplateBase(base, localCharacter);
  for (std::int32_t id : skillList) {
    // Takes every template skill with the id, where SetInfo stops at the first. The result follows
    // the order of skillList.
    for (const auto& skill : base.m_skillInfoList) {
      if (skill.m_id == id) property.AddProfileSkill(skill);
    }
  }
  return property;
}

void Property::SetAbilityInfo(const protocol::Card& record, const LocalDataProto::QVLocalCharacterInfo& localCharacter) {
  // Records come from servers and other players: bounded before the stats.
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  const QVBattleRecordLimits limits = source.RecordLimits();
  // From here on the bounded card is used, not record, so the statistics are never computed from
  // unbounded values.
  const protocol::Card& card = KeepBounded(m_cardInfo, record, limits);
  const auto ability = source.GetCharacterAbility(card, &localCharacter);
  if (!ability) engine::Debug::LogError("QVBattleWaveInfo: no statistics for card " + std::to_string(card.id));
  m_ability = ability.value_or(QVBattleAbilityStats{});
  // The results get bounds of their own, since a bounded card does not by itself bound what is
  // computed from it.
  limits.Clamp(m_ability, "QVBattleWaveInfo");
  m_prefabName = localCharacter.m_modelName;
  // A name on the card wins; a missing or empty one falls back to the species name.
  m_characterName = card.name && !card.name->empty() ? *card.name : localCharacter.m_name;
  m_profile.m_element1 = std::to_string(localCharacter.m_elementType1);
  m_profile.m_element2 = std::to_string(localCharacter.m_elementType2);
}

void Property::SetAbilityInfo(const protocol::Card& record, const LocalDataProto::QVLocalEnemyInfo& enemyInfo) {
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  const QVBattleRecordLimits limits = source.RecordLimits();
  const protocol::Card& card = KeepBounded(m_cardInfo, record, limits);
  const auto ability = source.GetCharacterAbility(card, enemyInfo);
  if (!ability) engine::Debug::LogError("QVBattleWaveInfo: no statistics for enemy " + std::to_string(enemyInfo.m_id));
  m_ability = ability.value_or(QVBattleAbilityStats{});
  limits.Clamp(m_ability, "QVBattleWaveInfo");
  // Must follow the clamping, so that the card's HP matches the bounded statistic. The cast drops
  // any fraction.
  m_cardInfo->hp = static_cast<std::int32_t>(m_ability.m_hp);
  m_characterName = enemyInfo.m_name;
  // If the species is unknown, the elements keep the values they had.
  if (const auto* species = source.GetLocalCharacter(enemyInfo.m_petId)) {
    m_profile.m_element1 = std::to_string(species->m_elementType1);
    m_profile.m_element2 = std::to_string(species->m_elementType2);
  } else {
    engine::Debug::LogError("QVBattleWaveInfo: no species " + std::to_string(enemyInfo.m_petId) + " for enemy " +
                            std::to_string(enemyInfo.m_id));
  }
}

std::vector<std::shared_ptr<QVSkillInfo>> Property::GetSkillInfoList(std::int32_t skillType) const {
  std::vector<std::shared_ptr<QVSkillInfo>> out;
  for (const auto& skill : m_skillInfoList) {
    // Hands out copies, so a change made during battle does not reach the skills kept in this
    // record.
    if (skill && skill->m_eSkillType == skillType) out.push_back(QVSkillInfo::Create(*skill));
  }
  return out;
}

// Removes the first skill of the type only and does nothing when there is none.
void Property::RemoveSkillByType(std::int32_t type) {
  const auto it = std::find_if(m_skillInfoList.begin(), m_skillInfoList.end(),
                               [type](const auto& s) { return s && s->m_eSkillType == type; });
  if (it != m_skillInfoList.end()) m_skillInfoList.erase(it);
}
