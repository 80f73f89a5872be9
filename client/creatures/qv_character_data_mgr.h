#pragma once
// The client's one mirror of the player's creatures, and the creature
// configuration with the formulas computed from both.
//
// Cards are kept exactly as the server sent them: the stored objects are the
// decoded records, shared with widgets and other managers, and an update
// copies new values into the stored object instead of replacing it. Every
// search walks its list from the front and the first match wins; nothing is
// indexed. Main thread only; events reach listeners during the call that
// broadcasts them.

#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "client/creatures/qv_character_ability.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"

namespace uikit {
class UILabel;
class UISprite;
class UIProgressBar;
}  // namespace uikit
class QVRenderer;

// One nature modifier: the stat's localised name and its factor.
struct QVCharacterItemData {
  std::string m_personAbility;
  float m_num = 0;
};

// One queued announcement of a newly formed bond.
struct QVNewFetterComingInfo {
  const LocalDataProto::QVLocalCombineSkillInfo* m_skillInfo = nullptr;
  const LocalDataProto::QVLocalCharacterInfo* m_firstCharacter = nullptr;
  const LocalDataProto::QVLocalCharacterInfo* m_secondCharacter = nullptr;
};

class QVCharacterDataMgr {
 public:
  using Card = protocol::Card;
  using CardPtr = std::shared_ptr<protocol::Card>;
  using CardList = std::vector<CardPtr>;
  using CreatureTable = LocalDataProto::QVLocalCharacterList;
  using SpeciesInfo = LocalDataProto::QVLocalCharacterInfo;
  using AbilityInfo = LocalDataProto::QVLocalAbilityInfo;

  static constexpr int CST_MAX_LV = 100;
  static constexpr int CST_MAX_IMPROVE_LV = 5;
  static constexpr int CST_MAX_EQUIPMENT_AMOUNT = 6;
  static constexpr int CST_MAX_STAR_LV = 7;
  static constexpr int CST_MAX_STAR_MEGA_LV = 13;
  static constexpr int CST_MAX_QUALITY_LV = 15;
  static constexpr int CST_MAX_QUALITY_MEGA_LV = 21;
  static constexpr int CST_MAX_ATTR_AMOUNT = 12;
  static constexpr int CST_MAX_BASE_ATTR = 6;
  static constexpr int CST_MAX_FORMATION_VX_AMOUNT = 6;
  static constexpr int CST_MAX_AWAKE_LV = 7;

  enum Quality : int32_t {
    E_WHITE = 1,
    E_GREEN = 2,
    E_GREEN_1 = 3,
    E_BLUE = 4,
    E_BLUE_1 = 5,
    E_BLUE_2 = 6,
    E_PURPLE = 7,
    E_PURPLE_1 = 8,
    E_PURPLE_2 = 9,
    E_PURPLE_3 = 10,
    E_ORANGE = 11,
    E_ORANGE_1 = 12,
    E_ORANGE_2 = 13,
    E_ORANGE_3 = 14,
    E_ORANGE_4 = 15,
    E_RED = 16,
    E_RED_1 = 17,
    E_RED_2 = 18,
    E_RED_3 = 19,
    E_RED_4 = 20,
    E_RED_5 = 21,
    E_MAX = 22,
  };
  enum class AttrType : int32_t {
    E_TYPE_PHYSICAL_ATK = 1,
    E_TYPE_MAGICAL_ATK = 2,
    E_TYPE_DEFENCE = 3,
    E_TYPE_SPECIAL = 4,
    E_TYPE_IMPR_MAT = 5,
    E_MAX = 6,
  };
  enum class MainAttrType : int32_t {
    E_TYPE_NONE = 0,
    E_TYPE_LIFE = 1,
    E_TYPE_PHYSICAL_ATK = 2,
    E_TYPE_MAGICAL_ATK = 3,
    E_TYPE_PHYSICAL_DEF = 4,
    E_TYPE_MAGICAL_DEF = 5,
    E_TYPE_SPEED = 6,
    E_MAX = 7,
  };
  enum class RareType : int32_t { E_TYPE_SS = 1, E_TYPE_S = 2, E_TYPE_A = 3, E_TYPE_B = 4, E_TYPE_C = 5, E_TYPE_MAX = 6 };
  enum class EmojiType : int32_t {
    E_NORMAL = 0,
    E_PAIN = 1,
    E_EXCITING = 2,
    E_SAD = 3,
    E_ANGER = 4,
    E_EYE_OPEN = 5,
    E_EYE_CLOSE = 6,
    E_SPEAK_OPEN_MOUTH = 7,
    E_MAX = 8,
  };
  enum PBCardAblityType : int32_t {
    E_HP = 1,
    E_PHYDMG = 2,
    E_PHYDEF = 3,
    E_SPECIAL_DMG = 4,
    E_SPECIAL_DEF = 5,
    E_SPEED = 6,
  };
  enum class SexType : int32_t { E_MALE = 1, E_FEMALE = 2, E_NULL = 3, E_MAX = 4 };

  // Progress of an improvement gain: experience within the level reached and
  // the levels gained (2.5 is two and a half levels).
  struct ExpContext {
    int32_t m_currExp = 0;
    float m_percent = 0;
  };
  struct ImprMatInfo {
    const SpeciesInfo* m_info = nullptr;
    int32_t amount = 0;
  };

  static QVCharacterDataMgr* SharedInstance();
  // Forgets the instance; the next SharedInstance makes an empty one (tests).
  static void ResetForTests();

  // Installs the species table's load step and the creature replies' routes
  // (1401 creature list, 1431 bond list, 1501 formations, 1502 saved
  // formations) into the application core, the battle's creature source and
  // the creature view (`QVCreatureView`) of the areas below.
  static void Install();
  // Empties the battle, city and team seams Install filled.
  static void Uninstall();

  // ---- the creature centre's and the bonds' kept replies ----
  // The owned creatures in training (1681) and the centre's training slots.
  std::vector<Card>& GetTrainingCards() { return m_TrainingCards; }
  bool CardIsTraining(int64_t serialId) const;
  std::map<int, protocol::TrainingItem>& elfCenterTraining() { return m_ElfCenterTraining; }
  // The bond groups (1741) by id, their ids in the order first stored, and
  // the creatures placed in them (an empty entry where one is not owned).
  std::map<int, protocol::Group>& fettersData() { return m_FettersData; }
  std::vector<int>& fettersOrder() { return m_FettersOrder; }
  std::vector<std::optional<Card>>& GetFettersPet() { return m_FettersCard; }
  bool GetPetIsFetters(int64_t serialId) const;
  // Stores a bond group and lists the creatures of every group again.
  void StoreBondGroup(const protocol::Group& group);
  // The rough-training columns of the characteristic study.
  protocol::RoughTrainingColumnListSC& roughData() { return m_RoughData; }

  // ---- owned creatures ----
  CardList& GetPbCharacterList() { return m_pbCharacterList; }
  void SetPbCharacterList(std::vector<Card> cards) { AddPbCard(std::move(cards)); }
  // Appends unknown cards (the received objects themselves) and updates
  // known ones; CST_CHARACTER_NEW_COMING once after the walk when something
  // was added to a store that was not empty.
  void AddPbCard(std::vector<Card> cards);
  void AddPbCard(std::vector<CardPtr> cards);
  bool CheckIfContainPbCard(const Card& card) const;
  void UpdatePbCharacterList(const Card& card) { UpdatePbCard(card); }
  // Copies a received card's server-owned fields into the stored card of the
  // same id and broadcasts CST_CHARACTER_INFO_IS_UPDATED with it.
  void UpdatePbCard(const Card& card);
  void RemovePbCard(int64_t serialId);
  // Removes that very stored object (identity, not id).
  void RemovePbCard(const Card& card);
  CardPtr GetPbCard(int64_t serialId) const;
  CardPtr GetPbCharacter(int64_t serialId) const { return GetPbCard(serialId); }
  // By species id: the first owned card of the species.
  CardPtr GetPbCharacter(int32_t speciesId) const { return GetPbCardByPetId(speciesId); }
  CardPtr GetPbCardByPetId(int32_t speciesId) const;
  int32_t GetPbCharacterAmount(int32_t speciesId) const;
  CardList GetPbCardList(int32_t speciesId) const;
  void ClearPbCharacterList() { m_pbCharacterList = CardList(); }
  // Empties the server's creature list and bond list (a new login).
  void ClearServerData();

  // ---- species table ----
  // Reads "/Xml/RC2/pets.pb"; on failure throws QVConfigLoadError and keeps
  // the table it had.
  void LoadLocalCharacterData();
  void LoadCharacterInfo();
  // Takes a decoded table as the species configuration (the loader's last step).
  void SetLocalCharacterData(std::shared_ptr<CreatureTable> table);
  const CreatureTable& Table() const;
  // Fake-model mode: every non-empty fake model and name of a species, and
  // fake name of an enemy, replaces its real one. Loads the table first when
  // it has no species or no enemies.
  void ChangeCharacterResNameToFake();
  std::shared_ptr<CreatureTable> TableRoot() const { return m_localRoot; }

  const SpeciesInfo* GetLocalCharacter(int32_t speciesId) const;
  const SpeciesInfo* GetLocalCharacter(const Card& card) const { return GetLocalCharacter(card.cardId); }
  const SpeciesInfo* GetLocalCharacter(int64_t serialId) const;
  const SpeciesInfo* GetLocalCharacter(const std::string& modelName) const;
  const std::vector<SpeciesInfo>& GetLocalCharacterList() const { return Table().m_characterList; }
  std::string GetLocalCharacterModelName(int32_t speciesId) const;
  std::string GetLocalCharacterModelName(int64_t serialId) const;
  CardList GetPetRankList() const;
  const SpeciesInfo* GetLocalHighestCharacter(const SpeciesInfo& row) const;
  int32_t GetCharacterElement1(int32_t speciesId) const;
  int32_t GetCharacterElement2(int32_t speciesId) const;
  int32_t GetEvolutionConditionId(int32_t speciesId) const;
  int32_t GetEvolutionNeedLv(int32_t speciesId) const;
  const std::vector<LocalDataProto::QVLocalCharacterEvolutionCond_ExpendItem>* GetEvolutionExpendItemList(
      int32_t speciesId) const;
  int32_t GetCharacterUpgradeId(int32_t speciesId) const;
  const std::vector<LocalDataProto::QVLocalCharacterUpgradeCond_ExpendItem>* GetCharacterUpgradeExpendList(
      int32_t speciesId, int32_t qualityLv) const;
  int32_t GetCharacterUpgradeLv(int32_t speciesId, int32_t qualityLv) const;
  const LocalDataProto::QVLocalCharacterUpgradeCond* GetCharacterUpgradeCond(int32_t upgradeId) const;
  const std::vector<LocalDataProto::QVLocalCharacterUpgradeCond_Equipment>* GetLocalCharacterEquipList(
      int32_t upgradeId) const;
  int32_t GetCharacterUpgradeStarId(int32_t speciesId) const;
  const LocalDataProto::QVLocalCharacterStarCond* GetStarCondition(int32_t starCondId) const;
  const LocalDataProto::QVLocalCharacterImproveCond* GetImproveCondition(int32_t improveCondId) const;
  const LocalDataProto::QVLocalCharacterUpgradeAblityList* GetUpgardeAblity(int32_t qualityLv) const;
  const LocalDataProto::QVLocalPersonality* GetPersonalityInfo(int32_t personalityId) const;
  std::vector<QVCharacterItemData> GetCharacterItemList(const Card& card) const {
    return GetCharacterItemListById(card.personalityId);
  }
  std::vector<QVCharacterItemData> GetCharacterItemListById(int32_t personalityId) const;
  const std::vector<LocalDataProto::QVLocalCharacterResetInfo_ResetItem>* GetResetItemList(int32_t resetTimes) const;
  const LocalDataProto::QVLocalCharacterResetInfo* GetResetItemListInfo(int32_t resetTimes) const;
  std::vector<const LocalDataProto::QVLocalCharacterGrowSkillInfo*> GetGrowSkillList(int32_t growId) const;
  std::vector<const LocalDataProto::QVLocalCharacterGrowSkillInfo*> GetLockGrowSkillList(int32_t growId,
                                                                                        int32_t cardLv) const;
  std::vector<const LocalDataProto::QVLocalCharacterGrowSkillInfo*> GetUnLockGrowSkillList(int32_t growId,
                                                                                          int32_t cardLv) const;
  std::vector<const LocalDataProto::QVLocalCharacterGrowSkillInfo*> GetUnLockCardLevelUpSkillList(
      int32_t oldLv, const Card& card) const;
  std::vector<const LocalDataProto::QVLocalCharacterStudySkillInfo*> GetStudySkillList(int32_t studyId) const;
  std::vector<const LocalDataProto::QVLocalCharacterStudySkillInfo*> GetStudySkillList(int32_t studyId,
                                                                                      int32_t cardLv) const;
  std::vector<int32_t> GetCardIdList(int32_t skillId) const;
  std::vector<int32_t> GetPetModeNameList(int32_t speciesId) const;
  int32_t GetCurrLvNeedExp(int32_t lv) const;
  const LocalDataProto::QVLocalCharacterStarUpgradeCntx* GetStarUpgradeCntx(int32_t upgradeId) const;
  const LocalDataProto::QVLocalCharacterStarUpgradeAbility* GetStarUpgardeAbility(int32_t id) const;
  const LocalDataProto::QVLocalCharacterStarUpgradeAbility* GetStarUpgradeAbility(int32_t, int32_t) const {
    return nullptr;
  }
  const LocalDataProto::QVLocalCharacterStarUpgradeAbility* GetStarNextLvUpAbility(int32_t, int32_t) const {
    return nullptr;
  }
  const std::vector<LocalDataProto::QVLocalCharacterLotteryInfo>& GetLotteryList() const {
    return Table().m_lotteryList;
  }
  const LocalDataProto::QVLocalEnemyInfo* GetLocalEnemyInfo(int32_t enemyId) const;
  std::vector<int32_t> GetEnemyIdByPetId(int32_t petId) const;
  const LocalDataProto::QVLocalCharacterEvoNodeCond* GetCharacterEvoNode(int32_t conditionId, int32_t nodeNum) const;
  std::vector<const LocalDataProto::QVLocalCharacterEvoNodeAbility*> GetCharacterEvoNodeAbility(
      int32_t unlockId) const;
  int32_t GetCharacterEvoNodeStrengthen(int32_t strengthenId) const;
  const LocalDataProto::QVLocalItemInfo* GetCardTakeExpendItemInfo(const Card& card) const;
  const LocalDataProto::QVLocalItemInfo* GetCharacterEquipmentItemInfo(const Card& card) const;
  std::string GetPetNowLvSxShow(int32_t lvId, int32_t nowLv) const;
  std::string GetPetNowLvSxAllShow(int32_t lvId, int32_t nowLv) const;

  // ---- levels and improvement ----
  float LevelUp(int64_t serialId, int32_t exp);
  float LevelUp(Card& card, int32_t exp);
  // At the cap: the player's level once it is known, else m_maxLv.
  bool IsCharacterLvIsMax(const Card& card) const;
  ExpContext ImproveLvUp(Card& card, int32_t exp, bool real);
  ExpContext SimuImproveLvUp(Card& card, int32_t exp) { return ImproveLvUp(card, exp, false); }
  // Improve experience within the improve level, 0..1; 1 at the full level.
  float GetImproveExpPercent(const Card& card) const;
  // Experience within the card's level, 0..1; 0 (logged) for a level the
  // level table does not price.
  float GetCurrCardExpPercent(const Card& card) const;
  // The improve experience the card's improve level (or `lv`) needs; 0 at the full level.
  int32_t GetImproveCurrNeedExp(const Card& card) const { return GetImproveCurrNeedExp(card, card.strengthenLevel); }
  int32_t GetImproveCurrNeedExp(const Card& card, int32_t lv) const;

  // ---- bonds ----
  void UpdateFetterIntimacyList(const protocol::CombineSkillInfosSC& msg);
  std::vector<std::shared_ptr<protocol::CombineSkillInfo>>& GetFetterIntimacyList() { return m_fetterIntimacyList; }
  bool IsFetterIntimacyFull(int32_t groupId) const;
  int32_t GetFetterSkillLv(int32_t groupId) const;
  void ClearFetterIntimacyList();

  // ---- stats and power ----
  QVCharacterAbility GetCharacterAbility(const Card& card, const SpeciesInfo& species) const;
  // The owned card's stats; all 0 for a serial id that is not owned.
  QVCharacterAbility GetCharacterAbility(int64_t serialId) const;
  QVCharacterAbility GetCharacterAbility(const Card& card, const LocalDataProto::QVLocalEnemyInfo& enemy) const;
  // The formula: stats at `lv` from base row `base` and mega bonus `mega`
  // (either may be none).
  QVCharacterAbility GetCharacterAbility(const Card& card, int32_t lv, const AbilityInfo* base,
                                         const AbilityInfo* mega) const;
  // The sum of the six stats; 0 for a card without a species row.
  int32_t GetPetPowerNum(const Card& card) const;
  int32_t GetCombatPowerValue(int64_t serialId) const;
  // The power number of a stat set (the record plays no further part).
  int32_t GetCombatPowerValue(const QVCharacterAbility& a, const Card&) const { return a.Total(); }
  AbilityInfo GetCardAbilityInfo(const Card& card, const SpeciesInfo& species) const;
  int32_t GetLocalAbilityTotal(const Card& card) const;

  static int32_t GetPersonalAbilityVal(const std::vector<protocol::Ability>& list, int32_t type);
  int32_t GetPbCardAblity(const Card& card, int32_t type) const {
    return GetPersonalAbilityVal(card.individualAbility, type);
  }
  // The backed-up value; 0 when the card has no backup.
  int32_t GetPbCardCopyAblity(const Card& card, int32_t type) const;
  float GetPbCardRealPersonalVal(const Card& card, int32_t type) const;
  // `values`: six individual values, HP first, then special attack, special
  // defence, speed, physical defence, physical attack.
  int32_t GetResetAblityValueStage(const std::vector<int32_t>& values, const Card& card) const;
  static AbilityInfo GetPersonalAbility(const std::vector<protocol::Ability>& list);
  static std::vector<protocol::Ability> GetPersonalAbilityList(const AbilityInfo& info);

  const LocalDataProto::QVLocalCharacterResetInfo* GetCharacterResetInfo(int32_t stage) const;
  static bool IsListAllBigNum(const std::vector<int32_t>& list, int32_t num);
  int32_t GetBeforeAwakenAgainMaxReset() const;
  int32_t GetMaxResetStage(const Card&) const;
  const LocalDataProto::QVLocalCharacterResetInfo* GetBeforeAwakenAgainMaxResetInfo() const;
  int32_t GetCurrCharacterMaxReset(const Card&) const { return GetBeforeAwakenAgainMaxReset(); }
  const LocalDataProto::QVLocalCharacterResetInfo* GetCurrCharacterMaxResetInfo(const Card&) const {
    return GetBeforeAwakenAgainMaxResetInfo();
  }

  int32_t GetAbilityByHardValue(int32_t points, int32_t type) const;
  int32_t GetPbCardHardAbility(const Card& card, int32_t type) const;

  AbilityInfo GetM2Ability(const Card& card, const SpeciesInfo* species) const;
  int32_t GetPetNowMaxLv(int32_t megaStrengthenId) const;
  int32_t GetPetNowLvExp(int32_t megaStrengthenId, int32_t lv) const;
  const LocalDataProto::QVLocalCharacterM2megaLvSys* GetM2LvSysData(int32_t megaStrengthenId, int32_t lv) const;
  const LocalDataProto::QVLocalCharacterM2megaCostId* GetM2LvItemID(int32_t megaCostId) const;
  const LocalDataProto::QVLocalCharacterEvolutionCond* GetEvolutionConditionInfo(int32_t speciesId) const;

  static int32_t GetEquipmentAbilityValue(int32_t base, float rate, int32_t improveLv);
  static float GetEquipmentAbilityValue(float base, float rate, int32_t improveLv);
  static int32_t GetEquipmentImproveValue(int32_t base, float rate, int32_t improveLv);
  static float GetEquipmentImproveValue(float base, float rate, int32_t improveLv);
  static int32_t GetCardAbilityValue(int32_t base, float rate, int32_t lv);
  static float GetCardAbilityValue(float base, float rate, int32_t lv);

  // ---- busy checks ----
  bool IsPetPveFormationing(const Card& card) const;
  bool IsPetChampionFormationing(const Card& card) const;
  bool IsPetPvpFormationing(const Card& card) const;
  bool IsPetRoadMuseumFormationing(const Card& card) const;
  bool IsPetTraining(const Card& card) const;
  bool IsPvpDefendFormationing(const Card& card) const;
  bool IsUnionPet(const Card& card) const;
  bool IsPetLock(const Card& card) const;
  bool IsAllFormationing(const Card& card) const;
  bool IsFormationing(const Card& card) const;

  // ---- display ----
  // The rank sprite of the species' rarity 1 to 5; empty for a fainted
  // creature, one with any status, or another rarity.
  std::string GetPetRankName(const Card& card) const;
  // The card's own name when it has one (players type it: escaped for
  // markup), else the species name.
  std::string GetNameByCard(const SpeciesInfo* species, const Card& card) const;
  std::string GetNameByCard(const Card& card) const { return GetNameByCard(GetLocalCharacter(card.cardId), card); }
  std::string GetNameByCard(const Card& card, const SpeciesInfo* species) const { return GetNameByCard(species, card); }
  // The name in its quality's colour tag; unchanged outside qualities 1 to 13.
  static std::string GetNameByQuality(const std::string& name, int32_t quality);
  static std::string GetNameByQuality(const SpeciesInfo& species) {
    return GetNameByQuality(species.m_name, species.m_quality);
  }
  // Outlined in the quality group's colour, "+n" above the group's base; an
  // empty name shows the group's localised key.
  static void SetNameByQuality(const std::string& name, int32_t quality, uikit::UILabel* label);
  void SetNameByQuality(const Card& card, const SpeciesInfo* species, uikit::UILabel* label) const;
  static void SetPetRareLabel(int32_t rare, uikit::UILabel* label);
  void SetPetRareLabel(const Card& card, uikit::UILabel* label) const;
  // The rank sprite of an enemy row's species; empty outside rarities 1 to 5.
  std::string GetPetRankName(const LocalDataProto::QVLocalEnemyInfo& enemy) const;
  static std::string RankSpriteOfRare(int32_t rare);
  static SexType GetSex(int32_t sex, bool isNullSex) { return isNullSex ? SexType::E_NULL : static_cast<SexType>(sex); }
  SexType GetSex(const Card& card, const SpeciesInfo* species) const {
    return GetSex(card.gender, species != nullptr && species->m_isNullSex);
  }
  SexType GetSex(const Card& card) const { return GetSex(card, GetLocalCharacter(card.cardId)); }
  static void SetSexSprite(uikit::UISprite* sprite, int32_t sex, bool isNullSex);
  // hp over the computed maximum; 0 when the maximum is not above 0.
  float GetCurrCardHpPercent(const Card& card, const SpeciesInfo& species) const;
  static void SetHpBarSprite(uikit::UISprite* sprite, float fraction);
  static void SetHpSlider(uikit::UIProgressBar* slider, float fraction);
  // The status mark's background; an unlisted status gets "element_type_9" (logged).
  static void SetDebuffBgSpriteName(uikit::UISprite* sprite, int32_t buffType);
  static std::string GetDebuffBgSpriteName(int32_t buffType);
  static std::string GetAttrTypeSpriteName(int32_t attrType);
  static std::string GetAttrTypeText(int32_t attrType);
  // Moves the first "Eye" and the first "Mouth" renderer's main texture to
  // the expression's atlas cell.
  static void SetEmoji(const std::vector<QVRenderer*>& renderers, int32_t emojiType);
  // Forced renaming: every species takes its rarity's localised name.
  void ResetLocalCharacterNames();

  // ---- recovery, readiness checks and red dots ----
  static std::vector<protocol::Skill> SortSkill(const std::vector<protocol::Skill>& skills);
  bool IsSkillPPMax(const Card& card) const;
  bool IsPveStateMax(const CardList& cards) const;
  bool IsPveStateMax() const;
  int32_t GetRemainPetRecoverTimes() const;
  bool CheckIfHaveEquipmentToUse(const Card& card) const;
  bool CheckIfHaveEquipmentToUse(const SpeciesInfo& species, const Card& card) const;
  bool CheckIfHaveEquipmentToSynthesis(const Card& card) const;
  bool CheckIfHaveEquipmentToSynthesis(const SpeciesInfo& species, const Card& card) const;
  bool CheckIfCanTransfer(const Card& card) const;
  bool CheckIfCanTransfer(const SpeciesInfo& species, const Card& card) const;
  bool CheckIfCanStarUp(const Card&) const { return false; }
  bool CheckIfFetterNeedShowRedPoint() const;
  bool CheckIfCharacterSkillCanUpgrade(const Card& card) const;
  bool CheckIfCharacterNeedShowRedPonit(const Card& card) const;
  bool CheckIfCharacterCanSummon() const;
  bool IsCharacterExist(int32_t familyKey) const;
  bool IsSummonCharacterExist(int32_t speciesId) const;
  // Records newly summonable species; after the first scan since start or
  // logout a new one sets m_staHaveNewSummonCharacter.
  void ProcessCharacterSummonList();
  bool CheckIfHeroesBtnNeedShowRedPoint() const;
  // Full HP, every skill in use at its configured PP, no status.
  void SetPbCardRecover(const Card& card);

  bool m_isFirstCheckSummonCharacter = true;
  std::vector<int32_t> m_canSummonList;
  static bool m_staHaveNewSummonCharacter;

  bool IsConsumable(const Card& card) const { return !IsAllFormationing(card) && !card.locked; }
  bool IsImprMat(const Card* card) const;
  static bool IsImprMat(const SpeciesInfo* species) { return species != nullptr && species->m_type == 5; }

  // ---- cards for creatures the player does not own ----
  Card CreateCardInfo(const LocalDataProto::QVLocalWaveInfo_EnemyInfo& waveEnemy) const;
  Card CreateCardInfo(const protocol::Enemy& enemy) const;
  Card CreateAniamlTrialCardInfo(const protocol::Enemy& enemy, const LocalDataProto::QVLocalEnemyInfo& row) const;
  Card CloneCardInfo(const Card& card, bool = false) const;

  // Reorders creature slots in place, larger keys first, by the exchange
  // walk whose order (ties included) the lists rely on. A slot answers
  // GetQuality, GetLv and GetStarLv.
  template <class Slot>
  static void SortSlotByQuality(std::vector<Slot*>& slots) {
    SortSlots(slots, [](const Slot& s) { return std::vector<int32_t>{s.GetQuality(), s.GetLv()}; });
  }
  template <class Slot>
  static void SortSlotByLv(std::vector<Slot*>& slots) {
    SortSlots(slots, [](const Slot& s) { return std::vector<int32_t>{s.GetLv(), s.GetQuality(), s.GetStarLv()}; });
  }
  template <class Slot>
  static void SortSlotByStarLv(std::vector<Slot*>& slots) {
    SortSlots(slots, [](const Slot& s) { return std::vector<int32_t>{s.GetStarLv(), s.GetLv(), s.GetQuality()}; });
  }

  const LocalDataProto::LocalStarLevelCostInfo* GetUnlockSecondCharacteristicCostInfo(int32_t unlockId) const;
  std::vector<const SpeciesInfo*> GetAreaPetInfoList() const;

  // Level cap of IsCharacterLvIsMax.
  int32_t m_maxLv = CST_MAX_LV;
  bool m_hadLoadLocalData = false;
  bool m_isFirstFetterDataComing = true;
  std::vector<QVNewFetterComingInfo> m_newFetterComingList;

 private:
  template <class Slot, class Keys>
  static void SortSlots(std::vector<Slot*>& slots, Keys keys) {
    for (size_t i = 0; i + 1 < slots.size(); ++i) {
      for (size_t j = i; j < slots.size(); ++j) {
        if (keys(*slots[j]) > keys(*slots[i])) std::swap(slots[i], slots[j]);
      }
    }
  }
  Card EnemyCardBase(const protocol::Enemy& enemy) const;
  void AddSkillsOf(Card& card, const std::vector<int32_t>& skillIds) const;

  CardList m_pbCharacterList;
  std::vector<Card> m_TrainingCards;
  std::map<int, protocol::TrainingItem> m_ElfCenterTraining;
  std::map<int, protocol::Group> m_FettersData;
  std::vector<int> m_FettersOrder;
  std::vector<std::optional<Card>> m_FettersCard;
  protocol::RoughTrainingColumnListSC m_RoughData;
  std::shared_ptr<CreatureTable> m_localRoot;
  std::vector<std::shared_ptr<protocol::CombineSkillInfo>> m_fetterIntimacyList;
};
