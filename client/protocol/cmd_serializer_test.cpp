/*
 * Checks that keys, class names, type_info objects and codecs all agree on one order, and that
 * dispatch by key behaves like the codec of the class itself. The first tests pin the key table;
 * the next ones cover bad keys, wrong classes, null values and broken input. The rest walk over
 * many or all classes with generated records, using the shared helpers to fill a record and to
 * turn it into bytes. Changing the set of record classes means updating the literal count 1016,
 * the name table and the pinned keys together.
 */
#include "client/protocol/cmd_serializer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>

#include "client/protocol/codec.h"
#include "generated/protocol/testdata.h"
#include "platform/wire/errors.h"

namespace protocol {
namespace {

// A record class outside the protocol.
class Foreign final : public Message {};

// Calls f once for each type in the list, left to right, through a fold over the comma operator.
// The list argument is unnamed because it serves only to deduce Ts. The caller passes a lambda
// with a template parameter and no ordinary arguments, so the type has to be given explicitly
// through operator()<Ts>.
template <class... Ts, class F>
void ForEachType(testdata::TypeList<Ts...>, F&& f) {
  (f.template operator()<Ts>(), ...);
}

// Strict "less" with letter case ignored, the order in which the keys are assigned. Case matters
// for the result: plain byte order would put "AccPaGetEventSC" before "AccountInfo", since 'P' is
// below 'o', while folded 'o' comes before 'p' and gives keys 3 and 4. When one name is a prefix
// of the other, the shorter is less, as with "Chest" and "Chest2".
bool FoldedLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The cast to unsigned char is required: std::tolower has undefined behaviour for a negative
    // value other than EOF, and plain char may be signed.
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// GoogleTest builds a new fixture object for each test, so each test gets its own model and its
// constructor runs again. No test can depend on what another one did to it.
class CmdSerializerTest : public ::testing::Test {
 protected:
  CmdSerializer model;
};

// Pins keys in three ways: some exact values spread from the first key to the last, types that
// must have no key, and the order of neighbouring names over the whole table. The exact values
// catch a shift that keeps the order intact, such as a new class near the front, which moves every
// later key up by one.
TEST_F(CmdSerializerTest, KeysFollowTheTableOrder) {
  EXPECT_EQ(model.GetKeyImpl(&typeid(Abilities)), 0);
  EXPECT_EQ(model.GetKeyImpl(&typeid(AccountInfo)), 3);
  EXPECT_EQ(model.GetKeyImpl(&typeid(AccPaGetEventSC)), 4);
  // A name ending in a digit follows the same name without it, so AllianceTecItem has 58 and this
  // one 59.
  EXPECT_EQ(model.GetKeyImpl(&typeid(AllianceTecItem0)), 59);
  // A lower-case first letter does not move a class to the end: folded, "battlea" sorts before
  // "battlep", so this stands between BannedPlayerWSC at 86 and BattlePassInfo at 88.
  EXPECT_EQ(model.GetKeyImpl(&typeid(battleAttributeAdd)), 87);
  EXPECT_EQ(model.GetKeyImpl(&typeid(Card)), 145);
  EXPECT_EQ(model.GetKeyImpl(&typeid(Chest2)), 209);
  EXPECT_EQ(model.GetKeyImpl(&typeid(ErrSC)), 329);
  EXPECT_EQ(model.GetKeyImpl(&typeid(OpenChest2CS)), 590);
  EXPECT_EQ(model.GetKeyImpl(&typeid(TeamInviteInfo)), 916);
  EXPECT_EQ(model.GetKeyImpl(&typeid(ZSkillUpgradeCS)), 1015);
  // The key known at compile time must equal the one found by searching the type table, because
  // callers may use either for the same class.
  EXPECT_EQ(CmdSerializer::KeyOf<ErrSC>(), 329);

  // The null test has to come before both searches in GetKeyImpl, since the second one
  // dereferences the pointer. The three types after this are valid type_info objects without a
  // key.
  EXPECT_EQ(model.GetKeyImpl(nullptr), -1);
  // Deriving from Message is not enough to get a key; the class itself must be in the table.
  EXPECT_EQ(model.GetKeyImpl(&typeid(Foreign)), -1);
  EXPECT_EQ(model.GetKeyImpl(&typeid(int)), -1);
  // The base class has no key either, because the search compares exact types and knows nothing of
  // inheritance.
  EXPECT_EQ(model.GetKeyImpl(&typeid(Message)), -1);

  // Pins the number itself rather than comparing with kTypeCount, which is also the array's size
  // and would agree with it after any change. Valid keys are therefore 0 to 1015.
  ASSERT_EQ(model.knownTypes.size(), 1016u);
  // Starts at 1 because each step compares a name with the one before it, which makes 1015
  // comparisons. As the comparison is strict, the chain also proves that no two names are equal,
  // even when letter case is ignored.
  for (std::int32_t k = 1; k < CmdSerializer::kTypeCount; ++k) {
    EXPECT_TRUE(FoldedLess(CmdSerializer::TypeName(k - 1), CmdSerializer::TypeName(k))) << k;
  }
}

// Every key of the message model, in key order: the classes by name, sorted
// with letters folded to one case. A class added, dropped or renamed moves
// the keys after it, and the row that moved names itself.
TEST_F(CmdSerializerTest, EveryKeyNamesItsClass) {
  // The position in this array is the expected key. The number above each group of ten is the key
  // of its first entry, so "AccountInfo", the fourth in the first group, is key 3. The last group
  // starts at 1010 and holds six names, which ends the table at 1015. When a class is inserted,
  // the names after it move along and the group numbers must still match their first entries.
  static const char* const kClasses[] = {
    // 0
    "Abilities", "Ability", "AbilityFix", "AccountInfo", "AccPaGetEventSC",
    "AccPayGetAwardCS", "AccPayGetAwardSC", "AchRewardList", "AcquireOptionalTaskCS", "ActivateFeatureCS",
    // 10
    "Activity", "ActivityExtActionCS", "ActivityItem", "ActivityState", "ActSwitchInfo",
    "ActSwitchSC", "AddBaseStat", "AddBaseStatCS", "AddPointCS", "AddPointSC",
    // 20
    "AdventurerShopCS", "AdventurerShopSC", "Advertisement", "AgreeApplyCS", "AllianceBlessAward",
    "AllianceBlessGetAwardCS", "AllianceBlessGetAwardSC", "AllianceBlessOnceCS", "AllianceBlessOnceSC", "AllianceDungeonAddNumCS",
    // 30
    "AllianceDungeonAddNumSC", "AllianceDungeonBossCS", "AllianceDungeonBossSC", "AllianceDungeonInfo", "AllianceDungeonOpenSC",
    "AllianceDungeonProRefreshCS", "AllianceDungeonRank", "AllianceInfo", "AllianceInfoCS", "AllianceInfoSC",
    // 40
    "AllianceJoinListCS", "AllianceJoinListSC", "Alliancelog", "AllianceLogListSC", "AllianceMember",
    "AllianceMemberSC", "AllianceNoticeSC", "AllianceOperationCS", "AllianceRanking", "AllianceRankingInfo",
    // 50
    "AllianceRankingSC", "AllianceResearchAttr", "AllianceResearchInfoSC", "AllianceSearchCS", "AllianceShopBuyItemCS",
    "AllianceShopSC", "AllianceTaskLog", "AllianceTecInfoSC", "AllianceTecItem", "AllianceTecItem0",
    // 60
    "AllianceWateringCS", "AlwaySeeFriendCS", "AlwaySeeFriendSC", "AncientCardState", "AncientInfoSC",
    "AncientTarget", "ApplyForAllianceCS", "ApplyForAllianceItem", "ApplyForAllianceListSC", "ApplyForAllianceRetCS",
    // 70
    "ApplyForAllianceSC", "ApplyFriendCS", "ApplyFriendSC", "ApplyRequireSetCS", "AppStorePurchaseCS",
    "ArenaInfoSC", "ArenaShopBuyItemCS", "ArenaShopSC", "AutoRegisterWCS", "AutoRegisterWSC",
    // 80
    "BackupIndividualAbilitiesCS", "BadgeInfo", "BadgeInfoSyncS", "BannedListWCS", "BannedListWSC",
    "BannedPlayerWCS", "BannedPlayerWSC", "battleAttributeAdd", "BattlePassInfo", "BattlePassInfoSC",
    // 90
    "BattlePassMallInfoCS", "BattlePassMallInfoSC", "BattlePassRedPointSC", "BattlePassReward", "BattlePassStateSC",
    "BattlePassTaskInfo", "BattleRecord", "BattleRecordsSC", "BattleUseItemForMegaCS", "BattleUseItemForMegaSC",
    // 100
    "BeginMinerCS", "BeginMinerSC", "BlackShopBuyItemCS", "BlackShopBuyItemSC", "BlackShopSC",
    "BlessAwardWiper", "BlinkExchangeCS", "BlinkExchangeItem", "BlinkExchangeListCS", "BlinkExchangeListSC",
    // 110
    "BlinkExchangeSC", "BlinkExchangeWListCS", "BlinkExchangeWListSC", "BobMineCS", "BobMineSC",
    "BreakOffTraniningCS", "BreakOffTraniningSC", "BubblingCS", "BubblingSC", "Buff",
    // 120
    "BugFatigueSC", "BugItem", "BugleItem", "BugMonthCardCS", "BugMonthCardSC",
    "BugPowerSC", "Building", "BuildingUpgradeCS", "BuildingUpgradeSC", "BuyGoldCS",
    // 130
    "BuyGoldSC", "BuyItemCS", "BuyItemSC", "BuyLevelAttackTimesCS", "buyMineralCS",
    "BuyMoneyCS", "BuyMoneySC", "BuyNewTurntableCS", "BuyNewTurntableSC", "BuyPvpleagueTicketCS",
    // 140
    "BuyPvpleagueTicketSC", "BuyVipGiftCS", "cancelSendTaskCS", "CancelTradingCS", "CancelTradingSC",
    "Card", "CardChangeNameCS", "CardChangeNameSC", "CardDataSC", "CardDecomposeCS",
    // 150
    "CardEvolutionCS", "CardEvolutionSC", "CardFightingCapacity", "CardLockCS", "CardLockSC",
    "CardResetCS", "CardResetIndividualAbilityCS", "CardResetIndividualAbilitySC", "CardResetSC", "CardResumeCS",
    // 160
    "CardResumeSC", "CardStrengthenCS", "CardStrengthenSC", "CardStudySkillCS", "CardStudySkillSC",
    "CardUpgradeCS", "CardUpgradeData", "CardUpgradeSC", "CardUpgradeUsingItem", "CardUpQualityCS",
    // 170
    "CardUpQualitySC", "CardUpSkillsCS", "CardUpStarCS", "CardUpStarSC", "CatchPetCS",
    "CatchPetSC", "CDKey", "CGCardPackageTime", "CGCardPackageTimeLimit", "CGCardPackageTimeLImitWCS",
    // 180
    "CGCardPackageTimeLImitWSC", "CGChatNoticeWCS", "CGChatNoticeWSC", "ChallengeRingCS", "ChallengeRingSC",
    "ChallengeTarget", "ChallengeTargetsSC", "ChampionBroadCastSC", "ChampionPetState", "ChampionShopBuyItemCS",
    // 190
    "ChampionShopBuyItemSC", "ChampionShopSC", "ChampionSweepCS", "ChampionSweepSC", "ChampionTarget",
    "ChampionTargetList", "ChangeAllianceIconCS", "ChangeFollowingPetCS", "ChangeFollowingPetSC", "ChangeMegaCS",
    // 200
    "ChangePasswordCS", "ChangeSkinIdCS", "Chapter", "ChargeCS", "ChargeSC",
    "ChatMsg", "CheckShieldSysWCS", "CheckShieldSysWSC", "Chest", "Chest2",
    // 210
    "ChestListSC", "ChooseBadgeIdCS", "ChooseTitleIdCS", "CloseMsgCS", "CombFormation",
    "CombineSkillInfo", "CombineSkillInfosSC", "CommonRedPointSC", "ComplainCS", "CompleteGuideCS",
    // 220
    "CompleteGuideSC", "CompleteModuleCS", "CompleteOptionalTaskSC", "CompleteTaskCS", "CompleteTaskSC",
    "ConfirmFriendMsgCS", "ConfirmFriendMsgSC", "ConsumeRankingInfoSC", "CreateAllianceCS", "CreateOrderCS",
    // 230
    "CreateOrderSC", "CreateOrderWCS", "CreateOrderWSC", "CreatePlayerCS", "CrInfoSC",
    "CrPointsGainSC", "CrPointsInfo", "CrRankSC", "CurrCard", "DdGiftPackCollectCS",
    // 240
    "DdGiftPackCollectSC", "DdGiftPackSC", "DDNRegisterBackWCS", "DDNRegisterBackWSC", "DDNRegisterWCS",
    "DDNRegisterWSC", "DdPackInfo", "DecomposeFeatureCS", "DeleteCardCommInfoWCS", "DeleteCardCommInfoWSC",
    // 250
    "DisBugCS", "DisBugSC", "DiscountMallCS", "DiscountMallSC", "DogzTrialAwardCS",
    "DogzTrialEndBattleCS", "DogzTrialInfoCS", "DogzTrialInfoSC", "DogzTrialStartBattleCS", "DogzTrialStartBattleSC",
    // 260
    "DoubleZoneBoxRewardCS", "DoubleZoneBoxRewardSC", "DoubleZoneBroadcastCS", "DoubleZoneBroadcastSC", "DoubleZoneChallengeCS",
    "DoubleZoneChallengeFinishCS", "DoubleZoneChallengeFinishSC", "DoubleZoneChallengeReadyCS", "DoubleZoneChallengeReadySC", "DoubleZoneChallengeSC",
    // 270
    "DoubleZoneEnterConfirmCS", "DoubleZoneEnterConfirmSC", "DoubleZoneEnterCS", "DoubleZoneEnterInfoCS", "DoubleZoneEnterInfoSC",
    "DoubleZoneEnterReadyCS", "DoubleZoneEnterReadySC", "DoubleZoneEnterSC", "DoubleZoneEnterSelectCS", "DoubleZoneEnterSelectSC",
    // 280
    "DoubleZoneFinishBoxRewardCS", "DoubleZoneFinishBoxRewardSC", "DoubleZoneFinishConfirmCS", "DoubleZoneFinishConfirmSC", "DoubleZoneFinishReadyCS",
    "DoubleZoneFinishReadySC", "DoubleZoneFinishRewardCS", "DoubleZoneFinishRewardSC", "DoubleZoneForceFinishCS", "DoubleZoneForceFinishSC",
    // 290
    "DoubleZoneInfo", "DoubleZoneInfoCS", "DoubleZoneInfoSC", "DoubleZoneStatusBroadcastCS", "DoubleZoneStatusBroadcastSC",
    "DragonRaid", "DropExtraItem", "DropExtraWCS", "DropExtraWSC", "DropItems",
    // 300
    "EasyShuttleOfExitFormationCS", "EasyShuttleOfExitFormationSC", "endAllianceFightCS", "endAllianceFightSC", "EndAncientCS",
    "EndAncientSC", "EndChallengeCS", "EndChallengeSC", "EndChampionBattleCS", "EndChampionBattleSC",
    // 310
    "endMineChallengeCS", "EndPlunderCS", "EndPlunderSC", "Enemy", "EnemyAppearedCS",
    "EnemyAppearedSC", "EnterChampionBattleCS", "EnterChampionBattleSC", "EnterSceneCS", "EnterSceneSC",
    // 320
    "Equipment", "EquipmentCS", "EquipmentExchangeCS", "EquipmentExchangeSC", "EquipmentOneKeyStrengthenCS",
    "EquipmentOneKeyStrengthenSC", "EquipmentSC", "EquipmentStrengthenCS", "EquipmentStrengthenSC", "ErrSC",
    // 330
    "EvolutionAttr", "EvolutionAttrCS", "EvolutionAttrSC", "EvolutionNodeCS", "EvolutionNodeInfoCS",
    "EvolutionNodeInfoSC", "EvolutionNodeUpgradeCS", "EvolutionNodeUpgradeSC", "ExchangeCrystalCS", "ExchangeCrystalSC",
    // 340
    "exchangeInfo", "ExtendBakcsackCS", "FallInLoveWithCS", "FastFinishOptionalTaskCS", "FettersbattleAttributeAdd",
    "FightAlterSC", "FindFriendCS", "FindFriendSC", "FinishTradingCS", "FinishTradingSC",
    // 350
    "FishingCS", "FishingSC", "Formation", "FragmentSynthesisCS", "FriendData",
    "FriendFightCS", "FriendFightMsg", "FriendFightReplyCS", "FriendFightShieldCS", "FriendFightShieldSC",
    // 360
    "FriendFightStatusSC", "FriendGiveCS", "FriendMsg", "FriendPush", "FriendVitGainCS",
    "FriendVitGainSC", "FriendVitGiveCS", "FriendVitGiveSC", "FristPayEventSC", "FristPayGetAwardCS",
    // 370
    "FristPayGetAwardSC", "FuseRuneCS", "GetAchRewardCS", "GetAchRewardSC", "GetAchTotalAwardCS",
    "GetAchTotalAwardSC", "GetActionPowerSC", "GetActivityAwardCS", "GetActivityListSC", "GetActivityListWCS",
    // 380
    "GetActivityListWSC", "GetActivityStateSC", "GetAdvertisementListSC", "GetAllianceContributionRankSC", "GetAllianceStatueCS",
    "GetAllianceStatueSC", "GetAllianceTaskInfoSC", "GetAllMainExtCS", "GetAncientChestCS", "GetAncientChestSC",
    // 390
    "GetAncientInfoCS", "GetBackpackSC", "GetBattleRecordsCS", "GetBlacklistListSC", "GetBlacklistListWCS",
    "GetBlacklistListWSC", "GetBlackMarketStateSC", "GetBlackShopCS", "GetBugCS", "GetBugleListWCS",
    // 400
    "GetBugleListWSC", "GetBugPowerInfoSC", "GetBugSC", "GetBuildingsCS", "GetBuildingsSC",
    "GetBuyFatigueInfoSC", "GetCardCommInfosWCS", "GetCardCommInfosWSC", "GetCardsSC", "GetCDKeyWCS",
    // 410
    "GetCDKeyWSC", "GetChampionChestsCS", "GetChampionChestsSC", "GetChampionInfoSC", "GetChampionShopCS",
    "GetChaptersCS", "GetChaptersSC", "GetChatCS", "GetChatSC", "GetCzLoopSC",
    // 420
    "GetDiscountRewardCS", "GetDiscountRewardSC", "GetDragonRaidInfoCS", "GetDragonRaidInfoSC", "GetFeatureStoneCS",
    "GetFeatureStoneSC", "GetFormationsSC", "GetFriendListSC", "GetFriendMsgCS", "GetFriendMsgSC",
    // 430
    "GetGMCmdTextWCS", "GetGMCmdTextWSC", "GetGymInfo", "GetGymInfoCS", "GetHuntCS",
    "GetHuntSC", "GetLoginAwardSC", "GetLoginCountSC", "GetLogsCS", "GetLogsSC",
    // 440
    "GetMailCS", "GetMailExtCS", "GetMailExtSC", "GetMailListWCS", "GetMailListWSC",
    "GetMailSC", "GetMainCityCS", "GetMineInfoCS", "GetMineInfoSC", "GetMinesSC",
    // 450
    "GetModuleInfoSC", "GetNoticeCS", "GetNoticeSC", "GetOnlineGiftCS", "GetOnlineGiftSC",
    "GetPetIllustrationsCS", "GetPetIllustrationsSC", "GetPlayerInfoAllWCS", "GetPlayerInfoAllWSC", "GetPvpleagueInfoCS",
    // 460
    "GetPvpleagueInfoSC", "GetRankingsWCS", "GetRankingsWSC", "GetRecordDataCS", "GetScenePlayerInfoCS",
    "GetScenePosInfoCS", "GetSceneVisiblePlayersCS", "GetSceneVisiblePlayersSC", "GetSendFriendMsgSC", "getSendTaskRewardCS",
    // 470
    "getSendTaskRewardSC", "GetServerInfoWCS", "GetServerInfoWSC", "GetSettingInfoSC", "GetStatuesSC",
    "GetSystemLogCS", "GetSystemLogSC", "GetTaskListCS", "GetTaskListSC", "GetTaskTotalAwardCS",
    // 480
    "GetTaskTotalAwardSC", "GetTempleInfoCS", "GetTempleInfoSC", "GetThemespriteCS", "GetThemespriteSC",
    "GetTowerInfoCS", "GetTowerInfoSC", "GetTrainingsSC", "GetVipInfoSC", "GetWeeklyChampionChestsCS",
    // 490
    "GetWeeklyChampionChestsSC", "GetWeeklyRewardCS", "GetWeeklyRewardInfoSC", "GetWeeklyRewardSC", "GetZodiacInfoCS",
    "GetZodiacShopCS", "Group", "GroupsInfoSC", "GuardianCardInfo", "GuideCompleteCS",
    // 500
    "GuideInfoCS", "GuideInfoSC", "GuideStepCompleteCS", "GuideStepLogCS", "GymRankingsCS",
    "GymRankingsSC", "GymRequestMatchCS", "GymRequestMatchSC", "HeartBeatCS", "HeroGetStateSC",
    // 510
    "HPSeeOtherPlayerInfoSC", "HuntTarget", "HuntType", "HuntUsingItemCS", "HuntUsingItemSC",
    "IncenseInfoCS", "IncenseInfoSC", "IncenseStartCS", "IncenseUsingItemCostSpCS", "IncenseUsingItemCostSpSC",
    // 520
    "IncenseUsingItemCS", "InlayRuneCS", "IntegrationExchangeCS", "IntegrationExchangeSC", "IntMap",
    "ItemExchangeCS", "ItemExchangeSC", "ItemExhibitionCS", "ItemExhibitionInfoCS", "ItemExhibitionInfoSC",
    // 530
    "ItemLotteryCS", "ItemLotterySC", "ItemLotteryTenCS", "ItemLotteryTenSC", "ItemMsg",
    "ItemRequestExchangeCS", "JoinInPvpleagueCS", "JoinInPvpleagueSC", "LastWorldChatSC", "Level",
    // 540
    "LimitShopItem", "LimitShopWCS", "LimitShopWSC", "ListGuardianCardCS", "ListGuardianCardSC",
    "LoadGameDataCS", "LoginCheckWCS", "LoginCheckWSC", "LoginCS", "LoginSC",
    // 550
    "LoginWCS", "LoginWSC", "LogItem", "LotteryMsg", "LotteryShowModel",
    "MailMsg", "MainCitySC", "MallExpendModel", "MallInfoCS", "MallInfoSC",
    // 560
    "MallPageModel", "MallReadPointSC", "MallVipGiftModel", "MegaEvolveCS", "MegaEvolveInfo",
    "MegaEvolveSC", "MeltingPSC", "Mine", "MineCards", "MineLuckPlayer",
    // 570
    "MineLuckPlayerSC", "MineLuckPlayerWiper", "MineOperate", "MinePvpPetsWiper", "Mount",
    "MountCS", "MountLevelUpCS", "MountLevelUpSC", "MountListCS", "MountListSC",
    // 580
    "MountSC", "MoveCS", "NewMailSC", "NewTurntableInfoCS", "NewTurntableInfoSC",
    "NodeInfos", "NoticeMsg", "OneKeyInlayRuneCS", "OnlineGiftInfoSC", "OpenAdvertisementSC",
    // 590
    "OpenChest2CS", "OpenChest2SC", "OpenChestCS", "OpenChestSC", "OpenItem",
    "OpenItemBatchCS", "OpenItemMsgCS", "OpenModuleSC", "OrderFinishSC", "ordinaryExchangeCS",
    // 600
    "ordinaryExchangeSC", "PackReward", "PassBattleOfDragonRaidCS", "PassBattleOfDragonRaidSC", "PassLevelCS",
    "PassLevelSC", "PeakElement", "PeakLevelChangeData", "PeakLevelSC", "PeakRestSC",
    // 610
    "PeakRewardCS", "PeakRewardSC", "PeakUpCS", "PeakUpSC", "PersonalInfoSC",
    "PetTalent", "PetTalentInfoCS", "PetTalentInfoSC", "PetTalentRefineCS", "PetTalentReplaceCS",
    // 620
    "PetTalentUnlockCS", "PickupItem", "PickupItemCS", "PickupItemSC", "PlatformInfo",
    "PlayerAllianceRankInfo", "PlayerAllianceTreeInfoSC", "PlayerEquipment", "PlayerInfo", "PlayerInfoVerify",
    // 630
    "PlayerPosInfo", "PlayerSC", "PlayerSceneInfo", "PraystaticExRefreshCS", "PrepaidCS",
    "PrepaidSC", "pStone", "PstoneAttribute", "PutOnEquipmentCS", "PutOnEquipmentSC",
    // 640
    "PutOnEquipmentsCS", "PutOnEquipmentsSC", "PVPAction", "PVPActionCS", "PVPBattleEndCS",
    "PVPBattleResult", "PVPBattleResult2", "PVPBattleResultItem", "PVPBattleSC", "PVPBattleScoreRank",
    // 650
    "PVPBattleScoreRankingsSC", "PVPCancelRequestMatchSC", "PVPGetBattleSC", "PvpleagueInfo", "PvpleagueRequestMatchCS",
    "PvpleagueRequestMatchSC", "PVPLoginCS", "PVPLoginSC", "PVPMatchResultSC", "PVPOfflineSC",
    // 660
    "PVPPlayer", "PVPReadySC", "PVPRequestMatchCS", "PVPRequestMatchSC", "PVPRequestMultiMatchCS",
    "PVPRoundActionsSC", "PVPRoundKilled", "PVPRoundState", "PvpShopBuyItemCS", "PvpShopSC",
    // 670
    "PVPTeam", "QuickJoinRingCS", "QuickJoinRingSC", "QuitRingSC", "RankInfo",
    "RankInfoCS", "RankInfoSC", "RankingListInfo", "RankingsItem", "RankingsOneTypeListInfo",
    // 680
    "RankingsSC", "RankingTitle", "RankingTitleListSC", "RankReward", "RatioInfo",
    "ReadPlayerInfoWCS", "ReadPlayerInfoWSC", "ReadyToRingCS", "ReadyToRingSC", "RebatingRotaryTableSC",
    // 690
    "ReceiveAreaRewardCS", "ReceiveAreaRewardSC", "ReceiveChapterRewardCS", "ReceiveChapterRewardSC", "ReceiveDiffLvRewardCS",
    "ReceiveDiffLvRewardSC", "ReceiveMineralCS", "ReceiveMineralSC", "ReceivePvpleagueRewardCS", "ReceivePvpleagueRewardSC",
    // 700
    "RechargeRankingAwardItem", "RechargeRankingInfo", "RechargeRankingInfoCS", "RechargeRankingInfoSC", "RechargeRankingItem",
    "RecordDataSC", "RecoverBuildingCS", "RecoverFatigueSC", "RecvFriendMsgSC", "RefreshAdventurerShopCS",
    // 710
    "RefreshAdventurerShopSC", "RefreshAllianceDungeonProCS", "refreshMineItemCS", "refreshMineItemSC", "RefreshMineralCS",
    "RefreshMineralSC", "refreshSendTaskCS", "RefreshZodiacShopCS", "RefreshZodiacShopSC", "RefuseApplyCS",
    // 720
    "RefuseApplySC", "RefuseInviteCS", "RefuseInviteSC", "RegisterCS", "RegisterDeviceWCS",
    "RegisterDeviceWSC", "RejectFriendMsgCS", "ReloginCS", "ReloginSC", "RemindMsg",
    // 730
    "RemindUpataSC", "RemoveBugCS", "RemoveBugleWCS", "RemoveBugleWSC", "RemoveBugSC",
    "RemoveFriendCS", "RemoveMailWCS", "RemoveMailWSC", "requestSendTaskInfoSC", "ResetBaseStatCS",
    // 740
    "ResetIconCS", "ResetIconFrameCS", "ResetNameCS", "ResetNameSC", "ResetPersonalityCS",
    "ResetSignCS", "ResetSignSC", "RestoreIndividualAbilitiesCS", "Rid", "Ring",
    // 750
    "RingFightMsg", "RingFightReadyStatus", "RingFightShieldCS", "RingFightShieldSC", "RingListInfoCS",
    "RingListInfoSC", "RoughTrainingColumn", "RoughTrainingColumnListCS", "RoughTrainingColumnListSC", "RoyalBattleSC",
    // 760
    "RoyalLimitTimeSC", "RoyalSDBattleSC", "Rune", "RuneListSC", "RuneSuit",
    "SceneEnemyUpdateSC", "ScenePlayerInfoSC", "ScenePosInfoSC", "SceneSC", "SearchRingCS",
    // 770
    "SearchRingSC", "SeeOtherPlayerInfoCS", "SelectLightCS", "SelectRoleCS", "SellItemCS",
    "SendBugleWCS", "SendBugleWSC", "SendBugMsgCS", "SendCDKeyCS", "SendCDKeyRewardFromUrlCS",
    // 780
    "SendCDKeyRewardFromUrlSC", "SendCDKeySC", "SendChatCS", "SendChatSC", "SendChatWCS",
    "SendChatWSC", "SendGMBSHWCS", "SendGMBSHWSC", "SendGMCmdWCS", "SendGMCmdWSC",
    // 790
    "SendMailWCS", "SendMailWSC", "SendMsgCS", "SendMsgSC", "SendTaskInfo",
    "ServerItem", "ServerListWCS", "ServerListWSC", "ServerSection", "ServerStopSC",
    // 800
    "ServerStopWCS", "ServerStopWSC", "SetActivityWCS", "SetActivityWSC", "SetAllianceJoinLimitCS",
    "SetAllianceNoticeCS", "SetBlacklistCS", "SetBlacklistWCS", "SetBlacklistWSC", "SetBlinkExchangeCS",
    // 810
    "SetBlinkExchangeSC", "SetPStoneCS", "SetPStoneSC", "SetSceneVisiblePlayersCS", "SettingCS",
    "SetupRingCS", "SetupRingSC", "ShopItem", "ShowItemListModel", "Sign",
    // 820
    "Skill", "SkillRedPointCS", "SkinInfo", "SkinInfoSyncS", "SpeedupTradingCS",
    "SpeedupTradingSC", "StartAncientCS", "StartAncientSC", "StartChallengeCS", "StartForgingCS",
    // 830
    "StartForgingSC", "StartGuideSC", "StartHuntingCS", "StartHuntingSC", "StartLevelCS",
    "StartLevelSC", "StartPlunderCS", "StartPlunderSC", "StartRoughTrainingCS", "StartRoughTrainingSC",
    // 840
    "startSendTaskCS", "startSendTaskSC", "StartTradingCS", "StartTradingSC", "StartTrainingPetCS",
    "StartWipeCS", "StartWipeSC", "staticExchangeConfirmCS", "staticExchangeConfirmSC", "staticExchangeCS",
    // 850
    "staticExchangeItem", "staticExchangeRefreshCS", "staticExchangeRefreshSC", "staticExchangeSC", "StatisticsWCS",
    "StatisticsWSC", "StatueInfo", "StatueWorshipCS", "StatueWorshipSC", "StopMinerCS",
    // 860
    "StopMinerSC", "StrengthenPSC", "StrengthenRuneCS", "StrengthenRuneSC", "SubmitAllianceTaskCS",
    "SubmitAllianceTaskSC", "SubmitGuardianCardCS", "SummonActivityInfoSC", "SummonCardCS", "SummonHeroCS",
    // 870
    "SummonHeroSC", "SummonHeroTenCS", "SummonHeroTenSC", "SwapSkillOrderCS", "SyntheticFeaturnCS",
    "TakeRuneCS", "Talent", "TalentsCS", "TalentsSC", "TargetActivityGetRewardCS",
    // 880
    "TargetActivityGetRewardSC", "TargetActivityGetTaskRewardCS", "TargetActivityGetTaskRewardSC", "TargetActivityInfoSC", "TargetActivityRedPointSC",
    "TargetActivityReward", "TargetActivityTask", "TargetActivityTaskUpdateSC", "TargetActivityTopRewardInfo", "TaskData",
    // 890
    "Team2PExitSC", "Team2PInfo", "Team2PInfoSC", "Team2PInviteCS", "Team2PInviteInfo",
    "Team2PInviteListSC", "Team2PJoinSC", "Team2PKickOffCS", "Team2PKickOffSC", "Team2PReadyCS",
    // 900
    "Team2PReadySC", "Team2PSyncFormation", "TeamAcceptInvitedCS", "TeamAcceptInvitedSC", "TeamApplyCS",
    "TeamApplyListSC", "TeamApplySC", "TeamChangeFollowSC", "TeamConfirmCS", "TeamConfirmSC",
    // 910
    "TeamCreateCS", "TeamHasInvitedSC", "TeamInfo", "TeamInfoSC", "TeamInviteCS",
    "TeamInvitedListSC", "TeamInviteInfo", "TeamInvitePlayerListSC", "TeamInviteSC", "TeamKickOffCS",
    // 920
    "TeamMasterChangeCS", "TeamMasterChangeSC", "TeamMasterChangeStatusCS", "TeamMasterChangeStatusSC", "TeamMateReadyCS",
    "TeamMateReadySC", "TeamOfflineSC", "TeamOverCS", "TeamPlayer", "TeamWaitingInfo",
    // 930
    "TeamWaitingListCS", "TeamWaitingListSC", "Themesprite", "ThemespriteInfoSC", "TitleInfo",
    "TitleInfoSyncS", "TradingItem", "TradingPostInfoCS", "TradingPostInfoSC", "TrainingByTakeAShortcutCS",
    // 940
    "TrainingByTakeAShortcutSC", "TrainingItem", "TurnRebatingRotaryTableCS", "TurnRebatingRotaryTableSC", "TurntableInfoSC",
    "TurntableMsgSC", "TurntableRankAward", "TurntableRankInfo", "TurntableRankSC", "TurntableSC",
    // 950
    "UCGiftWCS", "UCGiftWSC", "UnlockAllianceTecCS", "UnlockBaseStatCS", "UnLockMegaCS",
    "UnlockRoughTrainingColumnCS", "UnlockRoughTrainingColumnSC", "UnlockSecondCharacteristicCS", "UpChannelIdCS", "UPChannelIdSC",
    // 960
    "UpCombineSkillCS", "UpdataItemMsgSC", "UpdateActivityStateSC", "UpdateAllianceFormationCS", "UpdateFormationCS",
    "UpdateGroupCS", "UpdateMineralSC", "UpdateMyChampionFormationCS", "UpdateMyChampionFormationSC", "UpdateMyFormationCS",
    // 970
    "UpdateMyFormationSC", "UpdatePlayerWCS", "UpdatePlayerWSC", "UpgradeAllianceResearchAttrCS", "UpgradeAllianceTecCS",
    "UpgradeTrainingCS", "UploadCDKeyWCS", "UploadCDKeyWSC", "UsedItem", "UsedSkill",
    // 980
    "UseItemAddMegaExpCS", "VerifyOrderCS", "VersionInfoCS", "VersionInfoSC", "VersionItem",
    "VersionSmallWCS", "VersionSmallWSC", "VersionWCS", "VersionWSC", "VipAwardSC",
    // 990
    "VipGetAwardCS", "VipGetAwardSC", "VipReward", "VipShopBuyCS", "VipShopBuySC",
    "VipShopCS", "VipShopRefreshCS", "VipShopRefreshSC", "VipShopSC", "VisitNPCCS",
    // 1000
    "WComInfo", "WebRequestWCS", "WebRequestWSC", "WeeklyRewardItem", "WinPushCS",
    "WinPushSC", "WipeInfoSC", "WipeResult", "WorldRing", "ZodiacInfoSC",
    // 1010
    "ZodiacShopBuyItemCS", "ZodiacShopBuyItemSC", "ZodiacShopSC", "ZqflDisposerInfoSC", "ZSkillChooseBuffCS",
    "ZSkillUpgradeCS",
  };
  // This must stop the test on a mismatch: the loop below runs to kTypeCount, so a shorter array
  // would be read past its end. A longer one would leave its last names unchecked.
  ASSERT_EQ(std::size(kClasses), static_cast<size_t>(CmdSerializer::kTypeCount));
  // EXPECT_STREQ compares the characters, not the two pointers. A failure does not end the loop,
  // so after a shift each row that no longer fits is reported with its key.
  for (std::int32_t k = 0; k < CmdSerializer::kTypeCount; ++k)
    EXPECT_STREQ(CmdSerializer::TypeName(k), kClasses[k]) << "key " << k;
}

// A key outside the table must be a silent no-op for both directions: no exception, no output, no
// input consumed and a null result. This differs from a wrong class or a null value under a valid
// key, which do throw.
TEST_F(CmdSerializerTest, KeysOutOfRangeDoNothing) {
  ErrSC err;
  err.code = 5;
  // Covers one below the range, one above it and the far negative end. The range check converts
  // the key to unsigned, so -1 becomes 4294967295 and the minimum becomes 2147483648; both are
  // beyond 1015 and fail the same single comparison as 1016.
  for (std::int32_t key : {-1, 1016, std::numeric_limits<std::int32_t>::min()}) {
    wire::Writer writer;
    EXPECT_NO_THROW(model.Serialize(writer, key, &err));
    // With a valid key this null would raise EncodeError. It does not here because the key is
    // checked first, and swapping those two checks in Serialize would make this line fail.
    EXPECT_NO_THROW(model.Serialize(writer, key, nullptr));
    EXPECT_EQ(writer.size(), 0u);
    // The input is a complete field, 10 for field 2 as a varint and 05 for its value, so there is
    // something to consume. That gives the later position check its meaning: staying at 0 shows
    // that no reader ran.
    wire::Reader reader("\x10\x05");
    EXPECT_EQ(model.Deserialize(reader, key), nullptr);
    // Null here tells the caller that nothing was read; with a valid key the same overload would
    // give the address of err.
    EXPECT_EQ(model.Deserialize(reader, key, err), nullptr);
    EXPECT_EQ(reader.Position(), 0u);
  }
  // TypeName has its own range check, since it indexes the codec table directly. It gives a string
  // and not a null pointer, and EXPECT_STREQ treats the two as different.
  EXPECT_STREQ(CmdSerializer::TypeName(1016), "");
}

// A record handed over with the key of another class must be refused before either stream changes.
// The generated functions take a Message reference, so the compiler accepts any record here and
// the check at run time is what tells the classes apart.
TEST_F(CmdSerializerTest, ValueOfAnotherClassIsAnInvalidCast) {
  AbilityFix fix;
  fix.totalHpFix = 1.0f;
  wire::Writer writer;
  // One byte is written first so that the check after the throw proves two things: nothing was
  // appended, and what was already in the writer is still there.
  writer.WriteRaw("x");
  // Passes the record by reference, which goes through the overload that forwards its address, so
  // this covers both forms of Serialize.
  EXPECT_THROW(model.Serialize(writer, CmdSerializer::KeyOf<Ability>(), fix), InvalidCastError);
  EXPECT_EQ(writer.view(), "x");

  // 08 01 is field 1 as a varint with the value 1. The position must still be 0 afterwards, which
  // holds because the class is compared before the reader function is called.
  wire::Reader reader("\x08\x01");
  EXPECT_THROW(model.Deserialize(reader, CmdSerializer::KeyOf<Ability>(), fix), InvalidCastError);
  EXPECT_EQ(reader.Position(), 0u);
  Foreign foreign;
  // Key 0 belongs to Abilities. Foreign has no key at all, yet the outcome is the same
  // InvalidCastError, because the check only asks whether the object is of the key's class.
  EXPECT_THROW(model.Serialize(writer, 0, foreign), InvalidCastError);
}

// Treats an absent value differently in each direction. There is nothing to write from a null
// pointer, so encoding throws, while decoding without a target creates the record itself.
TEST_F(CmdSerializerTest, AbsentValueFailsToEncodeAndDecodesIntoANewInstance) {
  wire::Writer writer;
  // The key is valid, so the call passes the range check and reaches the null check. The size test
  // that follows shows that the exception came before any output.
  EXPECT_THROW(model.Serialize(writer, CmdSerializer::KeyOf<ErrSC>(), nullptr), wire::EncodeError);
  EXPECT_EQ(writer.size(), 0u);

  // A body without fields is valid input, not an error: the new record keeps its default values
  // and must equal a default-constructed ErrSC.
  wire::Reader empty("");
  std::unique_ptr<Message> made = model.Deserialize(empty, CmdSerializer::KeyOf<ErrSC>());
  ASSERT_NE(made, nullptr);
  // The result comes back as a Message pointer, so the cast both verifies the class and gives
  // access to the fields. err only borrows the object; made still owns it and must outlive its
  // use.
  auto* err = dynamic_cast<ErrSC*>(made.get());
  // Must stop the test on failure, because the next line dereferences the pointer.
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(*err, ErrSC());

  ErrSC given;
  // 0A is field 1 with a length, 01 the length and 'q' the text. 'q' is not a hex digit, so it
  // ends the \x01 escape; a letter from a to f in its place would be taken into the escape.
  wire::Reader body("\x0A\x01q");
  // The returned pointer must be the address of the caller's own record, which shows that this
  // overload fills it in place and hands over no ownership.
  EXPECT_EQ(model.Deserialize(body, CmdSerializer::KeyOf<ErrSC>(), given), &given);
  EXPECT_EQ(given.msg, "q");
}

// A decoding error from the generated reader reaches the caller with its type unchanged, since
// Deserialize has no handler of its own. The class matches the key here, so the failure can only
// come from the reading step.
TEST_F(CmdSerializerTest, ReaderFailuresPassThrough) {
  ErrSC err;
  // The length says 5 bytes but only 'q' follows, so the text field runs past the end of the
  // input.
  wire::Reader reader("\x0A\x05q");
  EXPECT_THROW(model.Deserialize(reader, CmdSerializer::KeyOf<ErrSC>(), err), wire::DecodeError);
}

template <class... Ts>
constexpr std::size_t Count(testdata::TypeList<Ts...>) {
  // Counts the types of the pack during compilation. The argument is there only to deduce Ts,
  // which is why the parameter has no name and an empty list object is enough.
  return sizeof...(Ts);
}
// Stops the build when the test data covers a different number of classes than the protocol is
// expected to have. The loops over all keys index the test tables by key, so a mismatch in size
// should show before they run.
static_assert(Count(testdata::AllMessageTypes{}) == 1016);

// Makes a record of the key's class and fills it from rng. The key must be in range, because
// neither table access is checked. Both tables must also use the same key order: create gives the
// object as a Message, and fill has to belong to that same class. The generator is taken by
// reference, so each call moves it on and the next record differs.
std::unique_ptr<Message> RandomRecord(std::int32_t key, testdata::Rng& rng) {
  std::unique_ptr<Message> value = generated::kCodecs[key].create();
  testdata::kTestOps[key].fill(*value, rng);
  return value;
}

// Uses a new writer for each call, so the result holds this one record and nothing from an earlier
// call. The bytes are copied into a string because the writer ends with the function and a view
// into it would dangle.
std::string SerializeToBytes(const CmdSerializer& model, std::int32_t key, const Message& value) {
  wire::Writer writer;
  model.Serialize(writer, key, value);
  return std::string(writer.view());
}

// Every class: random records survive writing and reading by key, byte for
// byte and field for field.
TEST_F(CmdSerializerTest, EveryClassRoundTripsByKey) {
  // One generator runs through all classes, so the records of a class depend on the draws made for
  // the classes before it. Adding a class in the middle changes the records of those after it.
  testdata::Rng rng(20240611);
  for (std::int32_t key = 0; key < CmdSerializer::kTypeCount; ++key) {
    const char* name = CmdSerializer::TypeName(key);
    // Looking up the type stored under a key must lead back to that key. The search returns the
    // first match, so a type entered twice, say at 10 and 20, would give 10 for both and fail at
    // 20.
    ASSERT_EQ(model.GetKeyImpl(model.knownTypes[static_cast<std::size_t>(key)]), key) << name;
    // Six records for each of the 1016 classes make 6096 round trips. More rounds give more
    // variety in the filled fields at the cost of run time.
    for (int i = 0; i < 6; ++i) {
      const std::unique_ptr<Message> original = RandomRecord(key, rng);
      const std::string bytes = SerializeToBytes(model, key, *original);
      wire::Reader reader(bytes);
      // Declared before the assertion because ASSERT_NO_THROW places its statement in an inner
      // block, where a variable declared inside would end too early for the checks below.
      std::unique_ptr<Message> back;
      ASSERT_NO_THROW(back = model.Deserialize(reader, key)) << name;
      // typeid on the dereferenced pointer gives the class that was really created. This has to
      // stop the test on a mismatch, since the comparison after it takes two Message references
      // and belongs to this one class.
      ASSERT_TRUE(typeid(*back) == *model.knownTypes[static_cast<std::size_t>(key)]) << name;
      EXPECT_TRUE(testdata::kTestOps[key].equal(*back, *original)) << name;
      // Compares bytes as well as fields: the record read back must also encode in the same field
      // order and with the same fields present or left out.
      EXPECT_EQ(SerializeToBytes(model, key, *back), bytes) << name;
    }
  }
}

// By key and by type give the same bytes and the same records.
TEST_F(CmdSerializerTest, KeyDispatchIsTheClassesOwnCodec) {
  testdata::Rng rng(5);
  // Six classes stand in for the rest, because this test needs the types at compile time to call
  // Encode and Decode directly. One generator is shared by all of them, so reordering the list
  // changes the values each class is tested with.
  ForEachType(testdata::TypeList<Abilities, Card, ErrSC, PlayerSC, AccPaGetEventSC, LoadGameDataCS>{},
              [&]<class T>() {
                // Twenty values for each of the six classes, 120 in all. A failed ASSERT inside
                // returns from the lambda only, so the remaining classes are still tested.
                for (int i = 0; i < 20; ++i) {
                  T value;
                  testdata::FillRandom(value, rng);
                  // The bytes from the direct route are the reference for this round. The key
                  // route must produce them exactly, and both decoders below are then given the
                  // same input.
                  const std::string bytes = Encode(value);
                  EXPECT_EQ(SerializeToBytes(model, CmdSerializer::KeyOf<T>(), value), bytes);
                  T direct;
                  // Must hold before the comparisons further down, because a failed decode would
                  // leave direct without a full record to compare with.
                  ASSERT_TRUE(Decode(bytes, direct));
                  T by_key;
                  wire::Reader reader(bytes);
                  EXPECT_EQ(model.Deserialize(reader, CmdSerializer::KeyOf<T>(), by_key), &by_key);
                  // These two comparisons link all three records: the one read by key equals the
                  // one read directly, and that one equals the value first encoded.
                  EXPECT_EQ(by_key, direct);
                  EXPECT_EQ(direct, value);
                }
              });
}

// Arbitrary and mutated bytes for every class: a clean DecodeError or a
// record that re-encodes stably; never a crash or a sanitizer report.
TEST_F(CmdSerializerTest, FuzzedBodiesFailCleanly) {
  testdata::Rng rng(7);
  // The two counters guard the test itself. If the generated inputs all decoded, or all failed,
  // one half of the test would never run and yet nothing else would report it.
  int decoded = 0;
  int failed = 0;
  for (std::int32_t key = 0; key < CmdSerializer::kTypeCount; ++key) {
    // A well-formed body of this class is the starting point for the truncated and mutated inputs,
    // so they get further into the reader than random bytes tend to.
    const std::string valid = SerializeToBytes(model, key, *RandomRecord(key, rng));
    // An empty body offers little to vary: cutting it gives the same empty input, and the
    // mutations can only insert bytes. Such a class gets 8 rounds and others 60.
    const int rounds = valid.empty() ? 8 : 60;
    for (int i = 0; i < rounds; ++i) {
      std::string input;
      // The draw gives 0 to 3, and both 2 and 3 fall to the default branch, so two of the four
      // outcomes mutate the valid body.
      switch (rng.Below(4)) {
        case 0:  // random bytes
          input.resize(rng.Below(48));
          for (char& c : input) c = static_cast<char>(rng.Below(256));
          break;
        case 1:  // truncated
          // The new length is always below the full one, so at least one byte is lost; a 5-byte
          // body keeps 0 to 4. An empty body is handled apart, so that the generator is never
          // asked for a number below 0.
          input = valid.substr(0, valid.empty() ? 0 : rng.Below(static_cast<std::uint32_t>(valid.size())));
          break;
        default: {  // a few bytes changed, inserted or removed
          input = valid;
          // Makes 1 to 4 changes. n is drawn once in the loop's first part; drawing it in the
          // condition would pick a new limit at each step.
          for (int m = 0, n = 1 + static_cast<int>(rng.Below(4)); m < n; ++m) {
            // Drawn anew for each change because the size may have moved. The + 1 allows the
            // position just past the end: with 3 bytes it is 0 to 3, and 3 is where an insertion
            // appends.
            const auto at = rng.Below(static_cast<std::uint32_t>(input.size() + 1));
            switch (rng.Below(3)) {
              case 0:
                // At the position past the end there is no byte to replace, so the step does
                // nothing. Without the check it would write over the string's terminator.
                if (at < input.size()) input[at] = static_cast<char>(rng.Below(256));
                break;
              case 1: input.insert(input.begin() + at, static_cast<char>(rng.Below(256))); break;
              default:
                // Erasing can shrink the input down to nothing. The next position is then 0, where
                // only an insertion still has an effect.
                if (at < input.size()) input.erase(at, 1);
            }
          }
        }
      }
      // DecodeError is the one exception accepted here. An InvalidCastError, an EncodeError or
      // anything else unrelated leaves the loop and fails the test.
      try {
        wire::Reader reader(input);
        const std::unique_ptr<Message> once = model.Deserialize(reader, key);
        // Counted only after Deserialize has returned, so an input that throws there is not taken
        // as decoded.
        ++decoded;
        // The first encoding is not compared with the input, because accepted bytes need not be in
        // the form the writer uses; fields may come in another order, for example. From here on
        // the form must be fixed: reading these bytes and writing them again has to give the same
        // bytes.
        const std::string first = SerializeToBytes(model, key, *once);
        wire::Reader again(first);
        const std::unique_ptr<Message> twice = model.Deserialize(again, key);
        EXPECT_EQ(SerializeToBytes(model, key, *twice), first) << CmdSerializer::TypeName(key);
      } catch (const wire::DecodeError&) {
        ++failed;
      }
    }
  }
  // Over all classes together, at least one input must have decoded and at least one must have
  // been refused; single classes are free to show just one of the two.
  EXPECT_GT(decoded, 0);
  EXPECT_GT(failed, 0);
}

}  // namespace
}  // namespace protocol
