#pragma once
// The skill tables of the process: active, passive and combination skills,
// status-effect rows and buff contexts, upgrade tables, Z-moves and fury
// gains, plus the shared skill profile that every runtime skill is made
// from. Every lookup walks its list in file order and the first match wins;
// rows are shared with every caller. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVRenderer;
class QVSkillInfo;

class QVSkillDataMgr {
 public:
  static constexpr std::int32_t CST_MAX_USABLE_SKILL_AMOUNT = 4;
  static constexpr float CST_MAX_SUPER_SKILL_FURY = 1000.0f;
  static constexpr const char* kSkillFile = "/Xml/RC2/skill.pb";
  static constexpr const char* kProfileFile = "/Xml/Characters/ProfilesPb/VX_Monster_Common.pb";

  static QVSkillDataMgr* SharedInstance();

  // Reads the skill table and the shared profile; on failure logs it and
  // keeps the tables it had. Returns whether both were read.
  bool LoadLocalData();
  // The same, throwing the read error (the config load step's contract).
  void LoadLocalDataOrThrow();
  // Makes this manager the loader of the skill step of the config load, and
  // the player table's hand-on of the skills some modes bar; UninstallLoader
  // puts the step's own loader back and drops the hand-on.
  static void InstallLoader();
  static void UninstallLoader();
  // Takes over tables built elsewhere (tests, tools). Skills made from the
  // profile read its rows in place, and skills made from both are kept: the
  // tables are not changed once given here.
  void UseTables(std::shared_ptr<LocalDataProto::QVLocalSkillList> table,
                 std::shared_ptr<const LocalDataProto::QVCharacterProfile> profile);
  bool IsLoaded() const { return m_table != nullptr; }
  // In fake-model mode, swaps active skills' names and descriptions for
  // their substitutes (in the shared rows) and reloads the profile.
  void ChangeNameToFake();

  // Lookups; a missing row is nullptr.
  const LocalDataProto::QVLocalActiveSkillInfo* GetActiveSkillInfo(std::int32_t id) const;
  const LocalDataProto::QVLocalActiveSkillInfo* GetActiveSkillInfoByMachine(std::int32_t machineId) const;
  const std::vector<LocalDataProto::QVLocalActiveSkillInfo>& GetAllActiveSkillInfo() const;
  const LocalDataProto::QVLocalPassiveSkillInfo* GetPassiveSkillInfo(std::int32_t id) const;
  const LocalDataProto::QVLocalSkillUpgradeValue* GetSkillUpgradeValue(std::int32_t id) const;
  const LocalDataProto::QVLocalSkillUpgradeCondInfo* GetSkillUpgradeCondInfo(std::int32_t skillLevel) const;
  const LocalDataProto::QVLocalCombineSkillUpgradeInfo* GetCombineSkillUpgradeInfo(std::int32_t level) const;
  float GetCombineSkillBuffUpgradeValue(std::int32_t level) const;
  std::int32_t GetCombineSkillDmgUpgradeValue(std::int32_t level) const;
  std::int32_t GetCombineSkillDmgUpgradeValueById(std::int32_t groupId) const;
  std::int32_t GetMaxCombineSkillLevel() const;
  const std::vector<LocalDataProto::QVLocalCombineSkillInfo>& GetCombineSkillInfoList() const;
  // Always 0: no creature has a group of its own.
  std::int32_t GetCombineSkillGroupId(std::int32_t /*characterId*/) const { return 0; }
  const LocalDataProto::QVLocalCombineSkillInfo* GetCombineSkillInfo(std::int32_t characterId) const;
  const LocalDataProto::QVLocalCombineSkillInfo* GetCombineSkillInfoByGroupId(std::int32_t groupId) const;
  const LocalDataProto::QVLocalActiveSkillInfo* GetCsActiveSkillInfo(std::int32_t characterId) const;
  const LocalDataProto::QVLocalActiveSkillInfo* GetCsActiveSkillInfo(
      const LocalDataProto::QVLocalCharacterInfo* character) const;
  const LocalDataProto::QVLocalBuffInfo* GetBuffInfo(std::int32_t id) const;
  // The status-effect rows of a buff context in entry order; empty for none.
  std::vector<const LocalDataProto::QVLocalBuffInfo*> GetBuffInfoList(std::int32_t contextId) const;
  bool CheckIsSkillUpgraded(const LocalDataProto::QVLocalActiveSkillInfo&, std::int32_t) const { return false; }
  bool CheckIsSkillUpgraded(const LocalDataProto::QVLocalPassiveSkillInfo&, std::int32_t) const { return false; }
  const LocalDataProto::QVCharacterProfSkillInfo* GetProfSkillInfo(std::int32_t id) const;
  // The first active-skill row of the id in the loaded profile, or none.
  const LocalDataProto::QVCharacterProfSkillInfo* GetActiveProfSkillInfo(std::int32_t id) const;
  const std::shared_ptr<const LocalDataProto::QVCharacterProfile>& GetSkillProperty() const { return m_skillProperty; }
  // The loaded profile when `row` is one of its skill rows (to read in
  // place); otherwise none.
  std::shared_ptr<const void> HolderOfProfileRow(const LocalDataProto::QVCharacterProfSkillInfo& row) const;
  const std::vector<LocalDataProto::QVCharacterEmojiInfo>& GetEmojiInfoList() const;
  // Moves the first "Eye" and the first "Mouth" renderer's main texture to
  // the expression's atlas cell.
  static void SetEmoji(const std::vector<QVRenderer*>& renderers, std::int32_t emojiType);
  const LocalDataProto::QVLocalZMoveInfo* GetZSkillInfo(std::int32_t skillId, std::int32_t grade,
                                                        const protocol::Card* card) const;
  std::vector<const LocalDataProto::QVLocalZMoveInfo*> GetZSkillListById(std::int32_t skillId) const;
  const std::vector<LocalDataProto::QVLocalZMoveInfo>& GetZMoveList() const;
  // The card's level of the skill; 0 when the card does not have it.
  std::int32_t GetSkillLv(std::int32_t skillId, const protocol::Card& card) const;

  // The lists of skills and effects not allowed in some modes, as the
  // user-data table gives them; empty until then.
  void SetRealPvpNotSupportSkillList(std::vector<std::int32_t> list) { m_realPvpNotSupportSkillList = std::move(list); }
  void SetGuildWarNotSupportSkillList(std::vector<std::int32_t> list) { m_guildWarNotSupportSkillList = std::move(list); }
  void SetGuildWarNotSupportBuffList(std::vector<std::int32_t> list) { m_guildWarNotSupportBuffList = std::move(list); }
  bool IsSkillNotSupportInRealPvp(std::int32_t skillId) const;
  bool IsSkillNotSupportInGuildWar(std::int32_t skillId) const;
  bool IsBuffNotSupportInGuildWar(std::int32_t buffId) const;

  // Fury gains of the super-skill gauge, per mille of the table.
  float GetNormalAttackFury() const;
  float GetCriticalAttackFury() const { return GetNormalAttackFury(); }
  float GetNormalSkillFury() const;
  float GetCombineSkillFury() const;
  float GetKillFury() const;
  float GetBeHitedFury(float damage, std::int64_t maxHp) const;

  // Player-facing descriptions with the green upgrade bonuses.
  std::string GetSkillDesc(const LocalDataProto::QVLocalActiveSkillInfo& row, std::int32_t skillLevel) const;
  std::string GetSkillDesc(const LocalDataProto::QVLocalPassiveSkillInfo& row, std::int32_t skillLevel) const;
  std::string GetCombineSkillDesc(const LocalDataProto::QVLocalActiveSkillInfo& row, std::int32_t level) const;
  static std::string GetCombinationSkillIcon(std::int32_t groupId);

  // A new runtime skill from the shared profile row and the active row of
  // the id; none without a profile row. It has no owner yet.
  std::shared_ptr<QVSkillInfo> CreateSkillInfo(std::int32_t id) const;
  // The kept skill CreateSkillInfo(id) would copy without a log line, or
  // none (no row, a make that logs, or none made yet).
  std::shared_ptr<const QVSkillInfo> QuietSkillSource(std::int32_t id) const;
  // The runtime skill of a skill row of the loaded profile, filled from the
  // active row of its id when there is one, read only: made once per load of
  // the tables and shared. None for a row of another profile.
  std::shared_ptr<const QVSkillInfo> PreparedProfileSkill(const LocalDataProto::QVCharacterProfSkillInfo& row) const;
  // A new runtime skill of a profile row as QVSkillInfo::Create makes it; for
  // a row of the loaded profile, a copy of one made once per load of the
  // tables (each creature of each battle takes its skills so).
  std::shared_ptr<QVSkillInfo> CreateProfileSkill(const LocalDataProto::QVCharacterProfSkillInfo& row) const;

  // A fresh, empty manager (tests).
  static void ResetForTests();

 private:
  void LoadProfile();

  // A profile row's skill as made once, and whether its id has an active row.
  struct Prepared {
    std::shared_ptr<const QVSkillInfo> skill;
    bool activeRow = false;
    std::shared_ptr<const QVSkillInfo> plain{};  // the row's values alone, made when first asked
  };
  // The kept makes of a row of the loaded profile.
  Prepared& SlotAt(std::size_t rowIndex) const;
  // Kept from an earlier make, else made now (and kept unless making it
  // logged). `rowIndex` is a row of the loaded profile.
  Prepared PreparedAt(std::size_t rowIndex) const;
  // The first row of each id, and of each id among the active skills, in the
  // loaded profile; made on first use, emptied with m_prepared.
  struct ProfileIndex {
    bool made = false;
    std::size_t rows = 0;  // made over this many rows
    std::unordered_map<std::int32_t, std::size_t> first, firstActive;
  };
  const ProfileIndex& Index() const;

  std::shared_ptr<LocalDataProto::QVLocalSkillList> m_table;
  std::shared_ptr<const LocalDataProto::QVCharacterProfile> m_skillProperty;
  // By row of m_skillProperty; emptied whenever either table changes.
  mutable std::vector<Prepared> m_prepared;
  mutable ProfileIndex m_profileIndex;
  std::vector<std::int32_t> m_realPvpNotSupportSkillList;
  std::vector<std::int32_t> m_guildWarNotSupportSkillList;
  std::vector<std::int32_t> m_guildWarNotSupportBuffList;
};
