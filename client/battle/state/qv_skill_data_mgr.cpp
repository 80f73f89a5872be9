/*
 * Holds the loaded skill table and the shared character profile, and answers id lookups, builds
 * description texts and makes skill objects from them. A load ends in UseTables, which swaps both
 * tables, empties what was derived from them and publishes the same objects through
 * QVConfigTables. Making a skill goes from id to profile row through a lazily built index, then to
 * a slot of prepared skills at that row's position, from which callers get copies. Code that
 * replaces or edits a table must therefore empty the prepared skills, and a new profile must empty
 * the index too.
 */
#include "client/battle/state/qv_skill_data_mgr.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_utils.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_config_load_error.h"
#include "client/config/qv_localization.h"
#include "client/config/creature_lookup.h"
#include "client/config/skill_lookup.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/text_format.h"

namespace {

// Returns the pointer by reference, so that SharedInstance and ResetForTests write the same
// variable.
QVSkillDataMgr*& Slot() {
  static QVSkillDataMgr* instance = nullptr;
  return instance;
}

template <class T>
const std::vector<T>& EmptyList() {
  // One static list per row type lets the list getters return a reference even when no table is
  // loaded.
  static const std::vector<T> empty;
  return empty;
}

constexpr int kSkillStep = 5;  // the skill step of the config load order

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// replaced again. An empty pattern would match at every position and the loop would not end, hence
// the early return.
void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
  if (from.empty()) return;
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

bool Contains(const std::vector<std::int32_t>& list, std::int32_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Bonus per level at a position of the growth row; 0 past its end.
float GrowthAt(const LocalDataProto::QVLocalSkillUpgradeValue* growth, std::size_t k) {
  // A null row, as for a skill without growth, reads as no bonus too.
  if (!growth || k >= growth->m_buffValueList.size()) return 0.0f;
  return growth->m_buffValueList[k].m_value;
}

// Null when the row has no context, when k is past its end or when the slot is empty. The
// description builders then leave that placeholder in the text as it stands.
const LocalDataProto::QVLocalBuffInfo* ContextRecord(const LocalDataProto::QVLocalActiveSkillInfo& row, std::size_t k) {
  if (!row.m_buffContext || k >= row.m_buffContext->m_buffList.size()) return nullptr;
  const auto& entry = row.m_buffContext->m_buffList[k];
  if (ConfigLookup::IsEmptySlot(entry)) return nullptr;
  return entry.m_info.get();
}

// Position k of the effect list fills kPlaceholders[k], so the first effect goes to "{1}"; "{0}"
// belongs to the skill's own value.
const std::string kPlaceholders[] = {"{1}", "{2}", "{3}", "{4}"};

// Whether `row` is one of the loaded profile's rows (asked by address).
bool IsRowOf(const LocalDataProto::QVCharacterProfile* profile, const LocalDataProto::QVCharacterProfSkillInfo& row) {
  if (!profile) return false;
  const auto& rows = profile->m_skillInfoList;
  // std::less orders pointers from unrelated arrays consistently, which the built-in comparison
  // does not promise. The row asked about may well lie outside this profile.
  const std::less<const LocalDataProto::QVCharacterProfSkillInfo*> before;
  return !rows.empty() && !before(&row, rows.data()) && before(&row, rows.data() + rows.size());
}

}  // namespace

// Made on first use and kept until ResetForTests.
QVSkillDataMgr* QVSkillDataMgr::SharedInstance() {
  QVSkillDataMgr*& instance = Slot();
  if (!instance) instance = new QVSkillDataMgr();
  return instance;
}

// The next SharedInstance call starts with a new manager that has no tables. Pointers to the old
// manager must not be used after this.
void QVSkillDataMgr::ResetForTests() {
  delete Slot();
  Slot() = nullptr;
}

// Both roots are read before anything is stored, so a throw from either leaves the tables in use
// as they were.
void QVSkillDataMgr::LoadLocalDataOrThrow() {
  // Fresh tables, the manager's alone: translated in place, never copied.
  auto table = QVConfigLoad::ReadRoot<LocalDataProto::QVLocalSkillList>(kSkillFile);
  auto profile = QVConfigLoad::ReadRoot<LocalDataProto::QVCharacterProfile>(kProfileFile);
  QVPlatformDataMgr* platform = QVPlatformDataMgr::SharedInstance();
  if (platform && platform->IsMultiLang()) {
    // The text in the row is itself what gets looked up, so this belongs to a freshly read table
    // and runs before the table is shared.
    for (auto& row : table->m_activeSkillList) {
      row.m_name = QVLocalization::GetLangText(row.m_name);
      row.m_desc = QVLocalization::GetLangText(row.m_desc);
    }
  }
  UseTables(std::move(table), std::move(profile));
}

// For callers that want a result instead of an exception. After a failure the earlier tables, if
// there were some, stay in use.
bool QVSkillDataMgr::LoadLocalData() {
  try {
    LoadLocalDataOrThrow();
    return true;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("QVSkillDataMgr.LoadLocalData: ") + e.what());
    return false;
  }
}

namespace {

// The skill step's own loader (its decoded roots), put back by UninstallLoader.
const std::function<void()>& SkillStepOwnLoader() {
  // Steps count from 1 and the list from 0, so step 5 is at index 4. The static is filled on the
  // first call only, so that call has to come before SetLoader, or it would keep the replacement
  // as the original.
  static const std::function<void()> own = QVConfigLoad::Steps()[kSkillStep - 1].run;
  return own;
}

// Only the address matters: it is the key under which the hand-on is added and later removed.
const char kHandOnOwner = 0;

}  // namespace

void QVSkillDataMgr::InstallLoader() {
  SkillStepOwnLoader();  // taken before the step is replaced
  // The manager is looked up when the step runs, not captured now, so the loader still works after
  // ResetForTests. The throwing form lets a failed read reach whoever runs the step.
  QVConfigLoad::SetLoader(kSkillStep, [] { SharedInstance()->LoadLocalDataOrThrow(); });
  // The player table names the skills barred from real-time PvP and guild battles.
  QVUserDataMgr::AddHandOn(&kHandOnOwner, [](const LocalDataProto::QVLocalUserData& data) {
    SharedInstance()->SetRealPvpNotSupportSkillList(data.m_realPvpNotSupportSkills);
    SharedInstance()->SetGuildWarNotSupportSkillList(data.m_guildWarNotSupportSkills);
    SharedInstance()->SetGuildWarNotSupportBuffList(data.m_guildWarNotSupportBuffs);
  });
}

// Without an earlier InstallLoader, the loader fetched here is the one already in place, so
// setting it changes nothing.
void QVSkillDataMgr::UninstallLoader() {
  QVConfigLoad::SetLoader(kSkillStep, SkillStepOwnLoader());
  QVUserDataMgr::RemoveHandOn(&kHandOnOwner);
}

// Prepared skills hold values from both tables and are found by row position, so none may outlive
// a swap. Row pointers handed out earlier stay valid only while someone still owns the old table;
// see HolderOfProfileRow.
void QVSkillDataMgr::UseTables(std::shared_ptr<LocalDataProto::QVLocalSkillList> table,
                               std::shared_ptr<const LocalDataProto::QVCharacterProfile> profile) {
  m_table = std::move(table);
  m_skillProperty = std::move(profile);
  m_prepared.clear();
  m_profileIndex = {};
  // Other readers of the loaded tables see the same rows.
  QVConfigTables::Instance().skills = m_table;
  QVConfigTables::Instance().commonProfile = m_skillProperty;
}

// Replaces the profile alone and leaves the skill table as it is. A failed read throws before the
// first assignment, so the old profile and the caches made from it stay together.
void QVSkillDataMgr::LoadProfile() {
  try {
    m_skillProperty = QVConfigLoad::ReadRoot<LocalDataProto::QVCharacterProfile>(kProfileFile);
    m_prepared.clear();
    m_profileIndex = {};
    QVConfigTables::Instance().commonProfile = m_skillProperty;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("QVSkillDataMgr: the shared profile did not load again: ") + e.what());
  }
}

// Overwrites names and descriptions in the loaded table itself, so other readers of that table see
// the change as well.
void QVSkillDataMgr::ChangeNameToFake() {
  QVPlatformDataMgr* platform = QVPlatformDataMgr::SharedInstance();
  if (!platform || !platform->IsFakeModel()) return;
  // Loads the tables if that has not happened yet, and gives up if they cannot be read.
  if (!m_table && !LoadLocalData()) return;
  for (auto& row : m_table->m_activeSkillList) {
    // The substitute name decides for both texts: a row without one keeps its name and its
    // description.
    if (row.m_nameFake.empty()) continue;
    row.m_name = row.m_nameFake;
    row.m_desc = row.m_descFake;
  }
  // LoadProfile empties this too, but not when its read fails, and skills prepared before the
  // renaming must go in either case.
  m_prepared.clear();
  LoadProfile();
}

const LocalDataProto::QVLocalActiveSkillInfo* QVSkillDataMgr::GetActiveSkillInfo(std::int32_t id) const {
  return m_table ? ConfigLookup::FindActiveSkill(*m_table, id) : nullptr;
}

const LocalDataProto::QVLocalActiveSkillInfo* QVSkillDataMgr::GetActiveSkillInfoByMachine(std::int32_t machineId) const {
  return m_table ? ConfigLookup::FindActiveSkillByStudyMachine(*m_table, machineId) : nullptr;
}

// The reference is to the table's own list, so it should not be kept across a load.
const std::vector<LocalDataProto::QVLocalActiveSkillInfo>& QVSkillDataMgr::GetAllActiveSkillInfo() const {
  return m_table ? m_table->m_activeSkillList : EmptyList<LocalDataProto::QVLocalActiveSkillInfo>();
}

const LocalDataProto::QVLocalPassiveSkillInfo* QVSkillDataMgr::GetPassiveSkillInfo(std::int32_t id) const {
  if (!m_table) return nullptr;
  return ConfigLookup::FindFirst(m_table->m_passiveSkillList, [id](const auto& row) { return row.m_id == id; });
}

const LocalDataProto::QVLocalSkillUpgradeValue* QVSkillDataMgr::GetSkillUpgradeValue(std::int32_t id) const {
  return m_table ? ConfigLookup::FindSkillUpgradeValue(*m_table, id) : nullptr;
}

const LocalDataProto::QVLocalSkillUpgradeCondInfo* QVSkillDataMgr::GetSkillUpgradeCondInfo(std::int32_t level) const {
  if (!m_table) return nullptr;
  return ConfigLookup::SkillUpgradeCond(*m_table, level);
}

const LocalDataProto::QVLocalCombineSkillUpgradeInfo* QVSkillDataMgr::GetCombineSkillUpgradeInfo(
    std::int32_t level) const {
  return m_table ? ConfigLookup::CombineSkillUpgrade(*m_table, level) : nullptr;
}

// Levels start at 1. A level below that and a level without a row are logged with different
// messages, and both give 0, which the description builder treats as no bonus.
float QVSkillDataMgr::GetCombineSkillBuffUpgradeValue(std::int32_t level) const {
  if (level <= 0) {
    engine::Debug::LogError("GetCombineSkillBuffUpgradeValue, level <= 0");
    return 0.0f;
  }
  const auto* row = GetCombineSkillUpgradeInfo(level);
  if (!row) {
    engine::Debug::LogError("GetCombineSkillBuffUpgradeValue, no level " + std::to_string(level));
    return 0.0f;
  }
  return row->m_buffValueBonus;
}

std::int32_t QVSkillDataMgr::GetCombineSkillDmgUpgradeValue(std::int32_t level) const {
  if (level <= 0) {
    engine::Debug::LogError("GetCombineSkillDmgUpgradeValue, level <= 0");
    return 0;
  }
  const auto* row = GetCombineSkillUpgradeInfo(level);
  if (!row) {
    engine::Debug::LogError("GetCombineSkillDmgUpgradeValue, no level " + std::to_string(level));
    return 0;
  }
  return row->m_damageBonus;
}

// The level comes from the current creature source's bond with this group. A group without a bond
// counts as level 1, not as no bonus.
std::int32_t QVSkillDataMgr::GetCombineSkillDmgUpgradeValueById(std::int32_t groupId) const {
  for (const auto& bond : QVBattleCreatureSource::Current().GetFetterIntimacyList()) {
    if (bond.groupId == groupId) return GetCombineSkillDmgUpgradeValue(bond.level);
  }
  return GetCombineSkillDmgUpgradeValue(1);
}

// This is the number of rows, which equals the highest level as long as the rows run from 1
// without gaps.
std::int32_t QVSkillDataMgr::GetMaxCombineSkillLevel() const {
  return m_table ? static_cast<std::int32_t>(m_table->m_combineSkillUpgradeList.size()) : 0;
}

const std::vector<LocalDataProto::QVLocalCombineSkillInfo>& QVSkillDataMgr::GetCombineSkillInfoList() const {
  return m_table ? m_table->m_combineSkillList : EmptyList<LocalDataProto::QVLocalCombineSkillInfo>();
}

// The character's own reference must be positive before the table is searched, so a combine row
// alone is not enough.
const LocalDataProto::QVLocalCombineSkillInfo* QVSkillDataMgr::GetCombineSkillInfo(std::int32_t characterId) const {
  const auto* character = QVBattleCreatureSource::Current().GetLocalCharacter(characterId);
  if (!m_table || !character || character->m_combinationSkillReference <= 0) return nullptr;
  return ConfigLookup::FindCombineSkillByCharacter(*m_table, characterId);
}

const LocalDataProto::QVLocalCombineSkillInfo* QVSkillDataMgr::GetCombineSkillInfoByGroupId(std::int32_t groupId) const {
  return m_table ? ConfigLookup::FindCombineSkillByGroup(*m_table, groupId) : nullptr;
}

const LocalDataProto::QVLocalActiveSkillInfo* QVSkillDataMgr::GetCsActiveSkillInfo(std::int32_t characterId) const {
  return GetCsActiveSkillInfo(QVBattleCreatureSource::Current().GetLocalCharacter(characterId));
}

// Goes from the character to its combine row and from there to the active row named by m_skillId.
// GetCombineSkillInfo looks the character up again by id, so the current creature source must know
// it as well.
const LocalDataProto::QVLocalActiveSkillInfo* QVSkillDataMgr::GetCsActiveSkillInfo(
    const LocalDataProto::QVLocalCharacterInfo* character) const {
  if (!character || character->m_combinationSkillReference <= 0) return nullptr;
  const auto* combination = GetCombineSkillInfo(character->m_id);
  return combination ? GetActiveSkillInfo(combination->m_skillId) : nullptr;
}

const LocalDataProto::QVLocalBuffInfo* QVSkillDataMgr::GetBuffInfo(std::int32_t id) const {
  return m_table ? ConfigLookup::FindBuff(*m_table, id) : nullptr;
}

// Keeps the order of the context but drops entries without a record, so an index in the result
// need not be the entry's position in the context. ContextRecord is the one that keeps positions.
std::vector<const LocalDataProto::QVLocalBuffInfo*> QVSkillDataMgr::GetBuffInfoList(std::int32_t contextId) const {
  std::vector<const LocalDataProto::QVLocalBuffInfo*> rows;
  if (!m_table) return rows;
  const auto* context = ConfigLookup::FindFirst(m_table->m_buffListIdContextList,
                                                [contextId](const auto& c) { return c.m_contextId == contextId; });
  if (!context) return rows;
  for (const auto& entry : context->m_buffList) {
    if (entry.m_info) rows.push_back(entry.m_info.get());
  }
  return rows;
}

const QVSkillDataMgr::ProfileIndex& QVSkillDataMgr::Index() const {
  // The profile is read only once loaded; a new one empties the index (and,
  // as for m_prepared, a row count that moved makes it again).
  if (m_skillProperty && (!m_profileIndex.made || m_profileIndex.rows != m_skillProperty->m_skillInfoList.size())) {
    const auto& rows = m_skillProperty->m_skillInfoList;
    m_profileIndex = {};
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // try_emplace leaves an existing entry alone, so the first row with an id wins. If id 7 is a
      // passive row at 0 and an active row at 3, first gives 0 and firstActive gives 3.
      m_profileIndex.first.try_emplace(rows[i].m_id, i);
      if (rows[i].m_eSkillType == static_cast<std::int32_t>(QVSkillInfo::SkillType::E_ACTIVE_SKILL))
        m_profileIndex.firstActive.try_emplace(rows[i].m_id, i);
    }
    m_profileIndex.made = true;
    m_profileIndex.rows = rows.size();
  }
  // Without a profile this returns the index as it stands, so the callers check m_skillProperty
  // first.
  return m_profileIndex;
}

// The index stores positions, which are turned into an address only here. The pointer leads into
// the current profile and lasts as long as that profile does.
const LocalDataProto::QVCharacterProfSkillInfo* QVSkillDataMgr::GetProfSkillInfo(std::int32_t id) const {
  if (!m_skillProperty) return nullptr;
  const auto& first = Index().first;
  const auto it = first.find(id);
  return it == first.end() ? nullptr : &m_skillProperty->m_skillInfoList[it->second];
}

const LocalDataProto::QVCharacterProfSkillInfo* QVSkillDataMgr::GetActiveProfSkillInfo(std::int32_t id) const {
  if (!m_skillProperty) return nullptr;
  const auto& active = Index().firstActive;
  const auto it = active.find(id);
  return it == active.end() ? nullptr : &m_skillProperty->m_skillInfoList[it->second];
}

// Returns shared ownership of the whole profile, so a caller that keeps a row pointer can hold
// this beside it and survive a reload. A row of an earlier profile, or one made elsewhere, gives
// null.
std::shared_ptr<const void> QVSkillDataMgr::HolderOfProfileRow(
    const LocalDataProto::QVCharacterProfSkillInfo& row) const {
  if (!IsRowOf(m_skillProperty.get(), row)) return nullptr;
  return m_skillProperty;
}

const std::vector<LocalDataProto::QVCharacterEmojiInfo>& QVSkillDataMgr::GetEmojiInfoList() const {
  return m_skillProperty ? m_skillProperty->emojiList : EmptyList<LocalDataProto::QVCharacterEmojiInfo>();
}

// The card plays no part in the choice; skill id and grade decide.
const LocalDataProto::QVLocalZMoveInfo* QVSkillDataMgr::GetZSkillInfo(std::int32_t skillId, std::int32_t grade,
                                                                      const protocol::Card* /*card*/) const {
  return m_table ? ConfigLookup::FindZMove(*m_table, skillId, grade) : nullptr;
}

std::vector<const LocalDataProto::QVLocalZMoveInfo*> QVSkillDataMgr::GetZSkillListById(std::int32_t skillId) const {
  if (!m_table) return {};
  return ConfigLookup::ZMoveGrades(*m_table, skillId);
}

const std::vector<LocalDataProto::QVLocalZMoveInfo>& QVSkillDataMgr::GetZMoveList() const {
  return m_table ? m_table->m_zMoveInfoList : EmptyList<LocalDataProto::QVLocalZMoveInfo>();
}

// 0 means that the card does not have the skill.
std::int32_t QVSkillDataMgr::GetSkillLv(std::int32_t skillId, const protocol::Card& card) const {
  for (const auto& skill : card.skills) {
    if (skill.skillId == skillId) return skill.level;
  }
  return 0;
}

// This list and the two for guild battles are filled by the hand-on set up in InstallLoader. While
// a list is empty, nothing is barred.
bool QVSkillDataMgr::IsSkillNotSupportInRealPvp(std::int32_t skillId) const {
  return Contains(m_realPvpNotSupportSkillList, skillId);
}
bool QVSkillDataMgr::IsSkillNotSupportInGuildWar(std::int32_t skillId) const {
  return Contains(m_guildWarNotSupportSkillList, skillId);
}
bool QVSkillDataMgr::IsBuffNotSupportInGuildWar(std::int32_t buffId) const {
  return Contains(m_guildWarNotSupportBuffList, buffId);
}

// The table stores thousandths, so 250 becomes 0.25. Dividing by a float keeps the fraction, and a
// missing table or record gives 0, as in the other fury getters.
float QVSkillDataMgr::GetNormalAttackFury() const {
  return m_table && m_table->m_superKillFuryGenInfo ? m_table->m_superKillFuryGenInfo->m_normalAtkAdd / 1000.0f : 0.0f;
}
float QVSkillDataMgr::GetNormalSkillFury() const {
  return m_table && m_table->m_superKillFuryGenInfo ? m_table->m_superKillFuryGenInfo->m_normalSkillAdd / 1000.0f
                                                    : 0.0f;
}
float QVSkillDataMgr::GetCombineSkillFury() const {
  return m_table && m_table->m_superKillFuryGenInfo ? m_table->m_superKillFuryGenInfo->m_combineSkillAdd / 1000.0f
                                                    : 0.0f;
}
float QVSkillDataMgr::GetKillFury() const {
  // The kill column, the one the table names for it.
  return m_table && m_table->m_superKillFuryGenInfo ? m_table->m_superKillFuryGenInfo->m_killAdd / 1000.0f : 0.0f;
}

// The damage as a share of full HP: 150 of 600 gives 0.25. It is not capped, so damage above full
// HP gives more than 1. The division is done in double because a float cannot hold every large
// 64-bit HP value exactly.
float QVSkillDataMgr::GetBeHitedFury(float damage, std::int64_t maxHp) const {
  if (maxHp <= 0) {
    engine::Debug::LogError("GetBeHitedFury: no full HP");
    return 0.0f;
  }
  return static_cast<float>(static_cast<double>(damage) / static_cast<double>(maxHp));
}

// Fills "{0}" with the skill's value and "{1}" to "{4}" with its effects' values, each with the
// gain from levels in green. With m_value 1.5, m_extraValue 5 and level 4, n is 3, v is 150 and
// extra is 15, so "{0}%" becomes "150%([00ff00]+15[-])".
std::string QVSkillDataMgr::GetSkillDesc(const LocalDataProto::QVLocalActiveSkillInfo& row,
                                         std::int32_t skillLevel) const {
  std::string text = row.m_desc;
  const auto* growth = GetSkillUpgradeValue(row.m_skillUpgradeId);
  // Growth counts from level 1, so level 1 and anything below it add nothing.
  const std::int32_t n = std::max(skillLevel - 1, 0);
  const float v = row.m_value * 100.0f;
  const std::int32_t extra = (growth ? growth->m_extraValue : 0) * n;
  if (extra < 1) {
    ReplaceAll(text, "{0}", uikit::Format("{0}", v));
  } else if (text.find("{0}%") != std::string::npos) {
    // The form with the percent sign is tried first; replacing "{0}" alone would put the bonus
    // between the number and its sign.
    ReplaceAll(text, "{0}%", uikit::Format("{0}%([00ff00]+{1:#0.#}[-])", v, extra));
  } else {
    ReplaceAll(text, "{0}", uikit::Format("{0}([00ff00]+{1:#0.#}[-])", v, extra));
  }
  if (!row.m_buffContext) return text;
  for (std::size_t k = 0; k < 4; ++k) {
    const auto* record = ContextRecord(row, k);
    // Skips only this position; later effects still fill their own placeholders.
    if (!record) continue;
    const float p = record->m_propertyValue * 100.0f;
    const float b = GrowthAt(growth, k);
    std::string shown;
    // At position 0, a property value of 0.5 with a growth of 0.125 and n of 2 shows
    // "50([00ff00]+25[-])".
    if (static_cast<float>(n) * b > 0.0f) {
      // The second effect prints its bonus without the one-decimal format that the other positions
      // use.
      shown = uikit::Format(k == 1 ? "{0}([00ff00]+{1}[-])" : "{0}([00ff00]+{1:#0.#}[-])", p,
                            static_cast<float>(n) * b * 100.0f);
    } else {
      shown = uikit::Format("{0}", p);
    }
    ReplaceAll(text, kPlaceholders[k], shown);
  }
  return text;
}

std::string QVSkillDataMgr::GetSkillDesc(const LocalDataProto::QVLocalPassiveSkillInfo& row,
                                         std::int32_t skillLevel) const {
  std::string text = row.m_desc;
  const auto* growth = GetSkillUpgradeValue(row.m_skillUpgradeId);
  const std::int32_t n = std::max(skillLevel - 1, 0);
  // Only the first ability is shown; a row without abilities shows 0.
  const float v = row.m_abilityList.empty() ? 0.0f : row.m_abilityList[0].m_value * 100.0f;
  const std::int32_t extra = (growth ? growth->m_extraValue : 0) * n;
  float a = 0.0f;
  std::string_view percentPattern;
  if (extra < 1) {
    // When m_extraValue adds nothing, the first growth value is tried instead. If that adds
    // nothing either, the plain value goes in and the text is done.
    a = static_cast<float>(n) * GrowthAt(growth, 0);
    if (a <= 0.0f) {
      ReplaceAll(text, "{0}", uikit::Format("{0}", v));
      return text;
    }
    percentPattern = "{0}([00ff00]+{1:#0.#}[-]%)";
  } else {
    a = static_cast<float>(extra);
    percentPattern = "{0}%([00ff00]+{1:#0.#}[-])";
  }
  if (text.find("{0}%") != std::string::npos) {
    ReplaceAll(text, "{0}%", uikit::Format(percentPattern, {uikit::FormatArg(v), uikit::FormatArg(a * 100.0f)}));
  } else {
    ReplaceAll(text, "{0}", uikit::Format("{0}([00ff00]+{1:#0.#}[-])", v, a * 100.0f));
  }
  return text;
}

// Works like GetSkillDesc, but the bonuses come from the combine upgrade row of the level, and one
// effect bonus applies to every position. A level without a row is logged by both getters, and the
// text then shows the plain values.
std::string QVSkillDataMgr::GetCombineSkillDesc(const LocalDataProto::QVLocalActiveSkillInfo& row,
                                                std::int32_t level) const {
  std::string text = row.m_desc;
  const float v = row.m_value * 100.0f;
  const float buffBonus = GetCombineSkillBuffUpgradeValue(level);
  const std::int32_t damageBonus = GetCombineSkillDmgUpgradeValue(level);
  if (damageBonus < 1) {
    ReplaceAll(text, "{0}", uikit::Format("{0}", v));
  } else {
    const std::string bonusText = uikit::Localization::Format("COMBINE_SKILL_DMG_BONUS", damageBonus);
    ReplaceAll(text, "{0}%", uikit::Format("{0}%{1}", v, bonusText));
  }
  if (!row.m_buffContext) return text;
  for (std::size_t k = 0; k < 4; ++k) {
    const auto* record = ContextRecord(row, k);
    if (!record) continue;
    const float p = record->m_propertyValue * 100.0f;
    std::string shown;
    if (buffBonus <= 0.0f) {
      shown = uikit::Format("{0}", p);
    } else {
      // A bonus of 0.125 is 12.5 percent and shows as 12, while 0.375 is 37.5 and shows as 38.
      const auto rounded = static_cast<std::int32_t>(std::nearbyint(buffBonus * 100.0f));  // halves to even
      shown = uikit::Format("{0}([00ff00]+{1}[-])", p, rounded);
    }
    ReplaceAll(text, kPlaceholders[k], shown);
  }
  return text;
}

// Two neighbouring groups share an icon: 1 and 2 give "1", 3 and 4 give "2", 29 and 30 give "15".
// Groups outside 1 to 30 have none and get an empty string.
std::string QVSkillDataMgr::GetCombinationSkillIcon(std::int32_t groupId) {
  if (groupId < 1 || groupId > 30) return "";
  return std::to_string((groupId + 1) / 2);
}

// Gives the caller a skill of its own, or null when the profile has no row for the id. A missing
// active row is not a failure: the skill then carries the profile's values.
std::shared_ptr<QVSkillInfo> QVSkillDataMgr::CreateSkillInfo(std::int32_t id) const {
  const auto* profile = GetProfSkillInfo(id);
  if (!profile) return nullptr;
  const auto rowIndex = static_cast<std::size_t>(profile - m_skillProperty->m_skillInfoList.data());
  // The kept make is read where it is; only a new one is held here.
  const Prepared* prepared = &SlotAt(rowIndex);
  // Declared outside the block because prepared may point at it until the copy is made. A make
  // that PreparedAt did not keep exists only here.
  Prepared made;
  if (!prepared->skill) {
    made = PreparedAt(rowIndex);
    prepared = &made;
  }
  // The kept skill is shared by later calls, so the caller gets a copy that it may change.
  auto skill = QVSkillInfo::NewCopy(*prepared->skill);
  // Logged on every call, also when the skill came from its slot. Logged inside PreparedAt, this
  // line would count as output of the make and keep the skill from being stored.
  if (!prepared->activeRow) {
    engine::Debug::LogError("CreateSkillInfo: no active skill row for " + std::to_string(id) +
                            "; the profile values stand");
  }
  return skill;
}

// Hands out the kept skill itself, without a copy, and only if CreateSkillInfo would have nothing
// to log for it. Null can also mean that the skill has not been prepared yet, since this makes
// none.
std::shared_ptr<const QVSkillInfo> QVSkillDataMgr::QuietSkillSource(std::int32_t id) const {
  const auto* profile = GetProfSkillInfo(id);
  if (!profile) return nullptr;
  const Prepared& kept = SlotAt(static_cast<std::size_t>(profile - m_skillProperty->m_skillInfoList.data()));
  return kept.activeRow ? kept.skill : nullptr;
}

// Shares the prepared skill read-only and makes it if needed. Unlike QuietSkillSource, it accepts
// a skill without an active row and does not report that.
std::shared_ptr<const QVSkillInfo> QVSkillDataMgr::PreparedProfileSkill(
    const LocalDataProto::QVCharacterProfSkillInfo& row) const {
  if (!IsRowOf(m_skillProperty.get(), row)) return nullptr;
  const auto rowIndex = static_cast<std::size_t>(&row - m_skillProperty->m_skillInfoList.data());
  if (const auto& kept = SlotAt(rowIndex).skill) return kept;
  return PreparedAt(rowIndex).skill;
}

// Needs a loaded profile and an index within its rows. The slots are cleared before the resize, so
// that after a change in row count none keeps a skill from another row. The returned reference
// lasts until the slots are next cleared or resized.
QVSkillDataMgr::Prepared& QVSkillDataMgr::SlotAt(std::size_t rowIndex) const {
  const auto& rows = m_skillProperty->m_skillInfoList;
  if (m_prepared.size() != rows.size()) {
    m_prepared.clear();
    m_prepared.resize(rows.size());
  }
  return m_prepared[rowIndex];
}

QVSkillDataMgr::Prepared QVSkillDataMgr::PreparedAt(std::size_t rowIndex) const {
  const auto& rows = m_skillProperty->m_skillInfoList;
  Prepared& slot = SlotAt(rowIndex);
  if (slot.skill) return slot;
  // A make that logs is not kept: the next one logs again.
  const std::uint64_t lines = engine::LogLinesWritten();
  // The profile row gives the base, and the active row, if there is one, is applied over it.
  // Without one the skill is still kept, with activeRow false.
  auto skill = QVSkillInfo::Create(rows[rowIndex]);
  const auto* active = GetActiveSkillInfo(rows[rowIndex].m_id);
  if (active) QVSkillInfo::SetDataInfo(*skill, *active, 0);
  Prepared made{std::move(skill), active != nullptr};
  // An unchanged line count means that the make was silent, so reusing the result hides no
  // message. The caller gets the new skill either way.
  if (engine::LogLinesWritten() == lines) {
    slot.skill = made.skill;
    slot.activeRow = made.activeRow;
  }
  return made;
}

// Makes a skill from the profile row alone, without the active row's data, so it is kept in plain,
// apart from the prepared skill. A row from outside the loaded profile has no slot and is made
// directly each time.
std::shared_ptr<QVSkillInfo> QVSkillDataMgr::CreateProfileSkill(const LocalDataProto::QVCharacterProfSkillInfo& row) const {
  if (!IsRowOf(m_skillProperty.get(), row)) return QVSkillInfo::Create(row);
  // Read only once made; dropped with the prepared skills when a table
  // changes, so a copy holds what Create would make of the row now.
  std::shared_ptr<const QVSkillInfo>& plain = SlotAt(static_cast<std::size_t>(&row - m_skillProperty->m_skillInfoList.data())).plain;
  if (!plain) plain = QVSkillInfo::Create(row);
  return QVSkillInfo::NewCopy(*plain);
}

// Changes a face by moving the texture offset of its eye and mouth materials to the chosen
// expression. Having no renderers or no expression rows is accepted silently; a type outside the
// rows is logged and changes nothing.
void QVSkillDataMgr::SetEmoji(const std::vector<QVRenderer*>& renderers, int32_t emojiType) {
  if (renderers.empty()) return;
  const auto& rows = SharedInstance()->GetEmojiInfoList();
  if (rows.empty()) return;
  if (emojiType < 0 || static_cast<size_t>(emojiType) >= rows.size()) {
    engine::Debug::LogError("SetEmoji: no expression row " + std::to_string(emojiType));
    return;
  }
  const LocalDataProto::QVCharacterEmojiInfo& row = rows[static_cast<size_t>(emojiType)];
  auto offsetFirst = [&](const char* part, const std::string& uv) {
    for (QVRenderer* r : renderers) {
      // Matches by part of the object's name, with case, so "LeftEye" counts as "Eye". Null
      // renderers are passed over.
      if (!r || r->gameObject()->name().find(part) == std::string::npos) continue;
      const std::array<float, 2> v = QVUtils::ParseVector2(uv);
      if (QVMaterial* m = r->material()) m->SetTextureOffset("_MainTex", {v[0], v[1]});
      // Stops at the first renderer whose name matches, even if it has no material, so at most one
      // renderer per part is moved.
      return;
    }
  };
  offsetFirst("Eye", row.m_eyeUV);
  // An expression without a mouth offset leaves the mouth where the last one put it.
  if (!row.m_mouthUV.empty()) offsetFirst("Mouth", row.m_mouthUV);
}
