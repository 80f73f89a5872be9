#pragma once
// One wave of a side before its creatures exist: a stat record per creature,
// built from a creature profile (a profile file or the common template) and
// the creature's card, species or enemy record. The combatant's set-up reads
// the computed statistics, body size, card, species and skills from here.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/state/qv_battle_creature_source.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/block_pool.h"

class QVSkillInfo;

class QVBattleWaveInfo {
 public:
  class Property {
   public:
    // The profile's own values; its skill list stays empty, the skills are
    // kept as runtime skills in m_skillInfoList, read only (a combatant
    // takes copies; the loaded profile's are shared between records).
    LocalDataProto::QVCharacterProfile m_profile;
    std::vector<std::shared_ptr<const QVSkillInfo>> m_skillInfoList;

    std::int32_t m_standPos = 0;
    std::string m_prefabName;
    std::string m_characterName;
    std::string m_iconName;
    std::int64_t m_hp = 0;
    std::int32_t m_physicalDamage = 0;
    std::int32_t m_magicalDamage = 0;
    float m_criticalRate = 0;
    float m_criticalDamage = 0;
    std::int32_t m_classType = 0;   // QVCharacterEntity::ClassType
    std::int32_t m_combatType = 0;  // QVCharacterEntity::HeroCombatType
    std::array<float, 2> m_bodyHeight{};  // width, height
    QVBattleAbilityStats m_ability;
    std::optional<protocol::Card> m_cardInfo;
    std::optional<LocalDataProto::QVLocalCharacterInfo> m_localCharacter;

    // From "/Xml/Characters/ProfilesPb/{name}.pb"; none (logged) when the
    // file is missing or broken.
    static std::optional<Property> CreateFromFile(const std::string& name);
    // From the common template profile of the skill tables, with the
    // species' grow and study skills in the species' order.
    static Property CreateFromMem(const LocalDataProto::QVLocalCharacterInfo& localCharacter, bool isEnemy);
    // The same into this record, new and empty (made where it is kept).
    void FillFromMem(const LocalDataProto::QVLocalCharacterInfo& localCharacter, bool isEnemy);
    // From the template, with every template skill of each listed id.
    static Property CreateFromMem(const LocalDataProto::QVLocalCharacterInfo& localCharacter,
                                  const std::vector<std::int32_t>& skillList);

    void SetInfo(const LocalDataProto::QVCharacterProfile& profile);
    void SetInfo(const LocalDataProto::QVCharacterProfile& templ, const LocalDataProto::QVLocalCharacterInfo& localCharacter,
                 bool isEnemy);

    void SetAbilityInfo(const protocol::Card& card, const LocalDataProto::QVLocalCharacterInfo& localCharacter);
    void SetAbilityInfo(const protocol::Card& card, const LocalDataProto::QVLocalEnemyInfo& enemyInfo);

    // Fresh runtime skills of the profile's skills of that type, in order.
    std::vector<std::shared_ptr<QVSkillInfo>> GetSkillInfoList(std::int32_t skillType) const;
    void RemoveSkillByType(std::int32_t type);

   private:
    void AddProfileSkill(const LocalDataProto::QVCharacterProfSkillInfo& skill);
    void SetTemplateBase(const LocalDataProto::QVCharacterProfile& templ,
                         const LocalDataProto::QVLocalCharacterInfo& localCharacter);
  };

  std::int32_t m_id = 0;
  std::int32_t m_index = 0;
  std::string v_PlayerName;
  // In the engine's kept blocks: a record is larger than the heap serves
  // quickly, and every battle's set-up makes and lets go of half a dozen.
  std::vector<Property, engine::PoolAllocator<Property>> m_characterList;
};
