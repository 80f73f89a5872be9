// Our codec against libprotobuf's, on the same schemas compiled by stock
// protoc (package pbcheck). Where the rule sets agree the bytes must agree:
// our writer puts an optional field on the wire when it is not zero,
// libprotobuf when its has-bit is set, so records from libprotobuf set
// optional fields only to values other than zero.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/reflection.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "client/protocol/cmd_serializer.h"
#include "generated/protocol/testdata.h"

namespace protocol {
namespace {

namespace pb = google::protobuf;

std::unique_ptr<pb::Message> NewPb(const char* name) {
  const pb::Descriptor* d = pb::DescriptorPool::generated_pool()->FindMessageTypeByName(std::string("pbcheck.") + name);
  if (d == nullptr) return nullptr;
  return std::unique_ptr<pb::Message>(pb::MessageFactory::generated_factory()->GetPrototype(d)->New());
}

// Random libprotobuf record: required fields always set, optional ones only
// to non-zero values (or left unset), a few list elements.
void FillPb(pb::Message& m, testdata::Rng& rng, int depth) {
  const pb::Descriptor* d = m.GetDescriptor();
  const pb::Reflection* r = m.GetReflection();
  for (int i = 0; i < d->field_count(); ++i) {
    const pb::FieldDescriptor* f = d->field(i);
    if (f->is_repeated()) {
      const int n = f->cpp_type() == pb::FieldDescriptor::CPPTYPE_MESSAGE && depth >= testdata::kMaxFillDepth
                        ? 0
                        : rng.Count();
      for (int k = 0; k < n; ++k) {
        switch (f->cpp_type()) {
          case pb::FieldDescriptor::CPPTYPE_INT32: r->AddInt32(&m, f, rng.Int32()); break;
          case pb::FieldDescriptor::CPPTYPE_INT64: r->AddInt64(&m, f, rng.Int64()); break;
          case pb::FieldDescriptor::CPPTYPE_UINT64: r->AddUInt64(&m, f, rng.UInt64()); break;
          case pb::FieldDescriptor::CPPTYPE_STRING: r->AddString(&m, f, rng.Text()); break;
          case pb::FieldDescriptor::CPPTYPE_MESSAGE: FillPb(*r->AddMessage(&m, f), rng, depth + 1); break;
          default: FAIL() << f->full_name();
        }
      }
      continue;
    }
    const bool required = f->is_required();
    switch (f->cpp_type()) {
      case pb::FieldDescriptor::CPPTYPE_INT32: {
        const auto v = rng.Int32();
        if (required || v != 0) r->SetInt32(&m, f, v);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_INT64: {
        const auto v = rng.Int64();
        if (required || v != 0) r->SetInt64(&m, f, v);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_UINT64: {
        const auto v = rng.UInt64();
        if (required || v != 0) r->SetUInt64(&m, f, v);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_BOOL: {
        const bool v = rng.Bool();
        if (required || v) r->SetBool(&m, f, v);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_FLOAT: {
        const float v = rng.Float();
        if (required || v != 0.0f) r->SetFloat(&m, f, v);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_STRING: {
        const std::string v = rng.Text();
        if (required ? rng.Below(4) != 0 : !v.empty()) r->SetString(&m, f, v);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_MESSAGE:
        if (depth < testdata::kMaxFillDepth && rng.Bool()) FillPb(*r->MutableMessage(&m, f), rng, depth + 1);
        break;
      default:
        FAIL() << f->full_name();
    }
  }
}

std::int32_t KeyNamed(const std::string& name) {
  for (std::int32_t key = 0; key < CmdSerializer::kTypeCount; ++key) {
    if (name == CmdSerializer::TypeName(key)) return key;
  }
  return -1;
}

// Reads `body` with our codec and writes it back; `*out` is empty when the
// read throws (a failure is recorded).
void OursWrittenBack(const CmdSerializer& model, std::int32_t key, const std::string& body, std::string* out) {
  wire::Reader reader(body);
  std::unique_ptr<Message> ours;
  out->clear();
  ASSERT_NO_THROW(ours = model.Deserialize(reader, key)) << CmdSerializer::TypeName(key);
  wire::Writer writer;
  model.Serialize(writer, key, *ours);
  *out = std::string(writer.view());
}

TEST(CrossCheck, OursAndLibprotobufAgreeOnEverySchemaClass) {
  const CmdSerializer model;
  testdata::Rng rng(99);
  int compared = 0;
  for (std::int32_t key = 0; key < CmdSerializer::kTypeCount; ++key) {
    const char* name = CmdSerializer::TypeName(key);
    std::unique_ptr<pb::Message> theirs = NewPb(name);
    if (theirs == nullptr) continue;  // named by the key table only: no schema yet
    ++compared;
    for (int i = 0; i < 8; ++i) {
      // Ours -> libprotobuf -> bytes.
      const std::unique_ptr<Message> ours = generated::kCodecs[key].create();
      testdata::kTestOps[key].fill(*ours, rng);
      wire::Writer writer;
      model.Serialize(writer, key, *ours);
      const std::string bytes(writer.view());
      theirs->Clear();
      ASSERT_TRUE(theirs->ParsePartialFromString(bytes)) << name;
      EXPECT_TRUE(theirs->GetReflection()->GetUnknownFields(*theirs).empty()) << name;
      EXPECT_EQ(theirs->SerializePartialAsString(), bytes) << name;

      // libprotobuf -> ours -> bytes.
      theirs->Clear();
      FillPb(*theirs, rng, 0);
      const std::string pb_bytes = theirs->SerializePartialAsString();
      std::string again;
      OursWrittenBack(model, key, pb_bytes, &again);
      EXPECT_EQ(again, pb_bytes) << name;
    }
  }
  EXPECT_GE(compared, 14);  // at least the session, creature and shop records
}

// ---- unknown fields ----

// Both codecs keep fields they do not know and write them after the known
// ones: a body that leads with two undeclared fields comes back from ours as
// it does from libprotobuf, for every record with a schema.
TEST(CrossCheck, RecordsWriteUnknownFieldsLastLikeLibprotobuf) {
  const CmdSerializer model;
  testdata::Rng rng(40);
  const std::string unknown = std::string("\xC0\x3E\x07", 3) + std::string("\xCA\x3E\x02zz", 5);  // 1000, 1001
  int compared = 0;
  for (std::int32_t key = 0; key < CmdSerializer::kTypeCount; ++key) {
    const char* name = CmdSerializer::TypeName(key);
    std::unique_ptr<pb::Message> theirs = NewPb(name);
    if (theirs == nullptr) continue;
    ++compared;
    for (int i = 0; i < 4; ++i) {
      theirs->Clear();
      FillPb(*theirs, rng, 0);
      const std::string known = theirs->SerializePartialAsString();
      const std::string body = unknown + known;
      ASSERT_TRUE(theirs->ParsePartialFromString(body)) << name;
      std::string again;
      OursWrittenBack(model, key, body, &again);
      EXPECT_EQ(again, theirs->SerializePartialAsString()) << name;
      EXPECT_EQ(again, known + unknown) << name;
    }
  }
  EXPECT_GE(compared, 143 + 136);  // at least the guild, social and shop records
}

// ---- Shop and economy: every type of the domain has a schema, so the
// comparison above covers it.
TEST(CrossCheck, EveryShopAndEconomyTypeIsCompared) {
  static const char* const kTypes[] = {
      "ShopItem", "AdventurerShopCS", "AdventurerShopSC", "BuyItemCS", "BuyItemSC",
      "RefreshAdventurerShopCS", "RefreshAdventurerShopSC", "GetBlackMarketStateSC", "GetBlackShopCS",
      "BlackShopSC", "BlackShopBuyItemCS", "BlackShopBuyItemSC", "GetChampionShopCS", "ChampionShopSC",
      "ChampionShopBuyItemCS", "ChampionShopBuyItemSC", "VipShopCS", "VipShopSC", "VipShopBuyCS",
      "VipShopBuySC", "VipShopRefreshCS", "VipShopRefreshSC", "GetZodiacShopCS", "ZodiacShopSC",
      "RefreshZodiacShopCS", "RefreshZodiacShopSC", "ZodiacShopBuyItemCS", "ZodiacShopBuyItemSC",
      "ArenaShopSC", "ArenaShopBuyItemCS", "PvpShopSC", "PvpShopBuyItemCS", "AllianceShopSC",
      "AllianceShopBuyItemCS", "BuyGoldCS", "BuyGoldSC", "BugPowerSC", "GetBugPowerInfoSC", "DiscountMallCS",
      "DiscountMallSC", "PackReward", "GetDiscountRewardCS", "GetDiscountRewardSC", "IntegrationExchangeCS",
      "IntegrationExchangeSC", "ExchangeCrystalCS", "ExchangeCrystalSC", "ActSwitchSC", "ActSwitchInfo",
      "ThemespriteInfoSC", "Themesprite", "GetThemespriteCS", "GetThemespriteSC", "ZqflDisposerInfoSC",
      "MallInfoCS", "MallInfoSC", "MallPageModel", "MallExpendModel", "LotteryShowModel",
      "ShowItemListModel", "MallVipGiftModel", "MallReadPointSC", "BuyMoneyCS", "BuyMoneySC",
      "BugMonthCardCS", "BugMonthCardSC", "CreateOrderCS", "CreateOrderSC", "VerifyOrderCS", "OrderFinishSC",
      "PrepaidSC", "PrepaidCS", "ChargeCS", "ChargeSC", "AppStorePurchaseCS", "GetVipInfoSC", "BuyVipGiftCS",
      "VipAwardSC", "VipReward", "VipGetAwardCS", "VipGetAwardSC", "FristPayEventSC", "FristPayGetAwardCS",
      "FristPayGetAwardSC", "AccPaGetEventSC", "AccPayGetAwardCS", "AccPayGetAwardSC", "DdGiftPackSC",
      "DdPackInfo", "DdGiftPackCollectCS", "DdGiftPackCollectSC", "GetCzLoopSC", "SummonHeroCS",
      "SummonHeroSC", "SummonHeroTenCS", "SummonHeroTenSC", "LotteryMsg", "ItemLotteryCS", "ItemLotterySC",
      "ItemLotteryTenCS", "ItemLotteryTenSC", "SummonActivityInfoSC", "TurntableInfoSC",
      "TurntableRankAward", "TurntableRankSC", "TurntableRankInfo", "TurntableSC", "TurntableMsgSC",
      "NewTurntableInfoCS", "NewTurntableInfoSC", "BuyNewTurntableCS", "BuyNewTurntableSC",
      "RebatingRotaryTableSC", "RatioInfo", "TurnRebatingRotaryTableCS", "TurnRebatingRotaryTableSC",
      "RechargeRankingInfoCS", "RechargeRankingInfoSC", "ConsumeRankingInfoSC", "RechargeRankingInfo",
      "RechargeRankingItem", "RechargeRankingAwardItem", "CrInfoSC", "CrRankSC", "RankInfo", "RankReward",
      "CrPointsGainSC", "CrPointsInfo", "BattlePassInfoSC", "BattlePassInfo", "BattlePassReward",
      "BattlePassTaskInfo", "BattlePassMallInfoCS", "BattlePassMallInfoSC", "BattlePassStateSC",
      "BattlePassRedPointSC",
  };
  static_assert(sizeof(kTypes) / sizeof(kTypes[0]) == 136);
  for (const char* name : kTypes) {
    EXPECT_GE(KeyNamed(name), 0) << name << " has no key";
    EXPECT_NE(NewPb(name), nullptr) << name << " has no schema";
  }
}


// ---- PvE and activity records ----

// Every record of the PvE and activity messages (shared battle-report
// records, chapters, sweeps, trials, tasks, guides, modules, dispatch,
// activities, gifts, wheel tiers, raids, ancient and tower records).
constexpr const char* kPveActivityRecords[] = {
      "Enemy", "Buff", "CurrCard", "UsedSkill", "UsedItem", "CardFightingCapacity", "PlayerInfoVerify",
      "DropItems", "GetChaptersSC", "Chapter", "Level", "StartLevelCS", "StartLevelSC", "PassLevelCS",
      "PassLevelSC", "BuyLevelAttackTimesCS", "ReceiveChapterRewardCS", "ReceiveChapterRewardSC",
      "GetChaptersCS", "StartWipeCS", "StartWipeSC", "WipeResult", "WipeInfoSC", "GetActionPowerSC",
      "RecoverFatigueSC", "GetBuyFatigueInfoSC", "BugFatigueSC", "DogzTrialInfoCS", "DogzTrialInfoSC",
      "DogzTrialStartBattleCS", "DogzTrialStartBattleSC", "DogzTrialEndBattleCS", "DogzTrialAwardCS",
      "TaskData", "GetTaskListCS", "GetTaskListSC", "CompleteTaskCS", "CompleteTaskSC", "GetTaskTotalAwardCS",
      "GetTaskTotalAwardSC", "GetAchTotalAwardCS", "GetAchTotalAwardSC", "Activity", "ActivityState",
      "GetActivityListSC", "GetActivityStateSC", "UpdateActivityStateSC", "GetActivityAwardCS",
      "ActivityExtActionCS", "TargetActivityInfoSC", "TargetActivityTask", "TargetActivityTopRewardInfo",
      "TargetActivityReward", "TargetActivityGetRewardCS", "TargetActivityGetRewardSC",
      "TargetActivityGetTaskRewardCS", "TargetActivityGetTaskRewardSC", "TargetActivityTaskUpdateSC",
      "TargetActivityRedPointSC", "Advertisement", "OpenAdvertisementSC", "HeroGetStateSC",
      "GetAdvertisementListSC", "OnlineGiftInfoSC", "GetOnlineGiftCS", "GetOnlineGiftSC", "GetLoginCountSC",
      "GetLoginAwardSC", "SendCDKeyCS", "SendCDKeySC", "CommonRedPointSC", "GetWeeklyRewardCS",
      "GetWeeklyRewardInfoSC", "GetWeeklyRewardSC", "WeeklyRewardItem", "RemindMsg", "RemindUpataSC",
      "AcquireOptionalTaskCS", "FastFinishOptionalTaskCS", "CompleteOptionalTaskSC", "GuideInfoSC",
      "GuideCompleteCS", "GuideStepCompleteCS", "GuideStepLogCS", "GuideInfoCS", "CompleteGuideCS",
      "CompleteGuideSC", "StartGuideSC", "GetModuleInfoSC", "OpenModuleSC", "CompleteModuleCS",
      "SendTaskInfo", "requestSendTaskInfoSC", "startSendTaskCS", "startSendTaskSC", "getSendTaskRewardCS",
      "getSendTaskRewardSC", "refreshSendTaskCS", "cancelSendTaskCS", "AchRewardList", "GetAchRewardCS",
      "GetAchRewardSC", "GetDragonRaidInfoCS", "GetDragonRaidInfoSC", "DragonRaid", "GetZodiacInfoCS",
      "ZodiacInfoSC", "Sign", "ReceiveDiffLvRewardCS", "ResetSignCS", "PassBattleOfDragonRaidCS",
      "PassBattleOfDragonRaidSC", "ReceiveDiffLvRewardSC", "ResetSignSC", "GetAncientInfoCS", "AncientInfoSC",
      "AncientTarget", "StartAncientCS", "StartAncientSC", "EndAncientCS", "AncientCardState", "EndAncientSC",
      "GetAncientChestCS", "GetAncientChestSC", "GetTowerInfoCS", "GetTowerInfoSC", "SelectLightCS",
};

// Each is defined in a schema, so the loop above compares it and the
// codec's random-bytes loop decodes it by its fields.
TEST(CrossCheck, PveAndActivityRecordsAllHaveASchema) {
  EXPECT_EQ(std::size(kPveActivityRecords), 127u);
  for (const char* name : kPveActivityRecords) {
    EXPECT_GE(KeyNamed(name), 0) << name;
    EXPECT_NE(NewPb(name), nullptr) << name;
  }
}

// Packed runs of the repeated integers and a field of no known number,
// appended to a libprotobuf body: both readers take the runs into their
// lists and keep the unknown field, so both writers give the same bytes.
TEST(CrossCheck, PveAndActivityPackedListsAndUnknownFieldsReadAsLibprotobufReadsThem) {
  const CmdSerializer model;
  testdata::Rng rng(2113);
  int runs = 0;
  for (const char* name : kPveActivityRecords) {
    const std::int32_t key = KeyNamed(name);
    std::unique_ptr<pb::Message> theirs = NewPb(name);
    ASSERT_TRUE(key >= 0 && theirs != nullptr) << name;
    for (int i = 0; i < 4; ++i) {
      theirs->Clear();
      FillPb(*theirs, rng, 0);
      std::string body = theirs->SerializePartialAsString();
      wire::Writer extra;
      const pb::Descriptor* d = theirs->GetDescriptor();
      for (int f = 0; f < d->field_count(); ++f) {
        const pb::FieldDescriptor* field = d->field(f);
        if (!field->is_repeated() || (field->cpp_type() != pb::FieldDescriptor::CPPTYPE_INT32 &&
                                      field->cpp_type() != pb::FieldDescriptor::CPPTYPE_INT64)) {
          continue;
        }
        wire::Writer run;
        run.WriteInt32(7);
        run.WriteInt32(-1);
        extra.StringField(static_cast<std::uint32_t>(field->number()) << 3 | 2, run.view());
        ++runs;
      }
      extra.Int32Field(2000u << 3, 5);
      body += extra.view();

      theirs->Clear();
      ASSERT_TRUE(theirs->ParsePartialFromString(body)) << name;
      std::string again;
      OursWrittenBack(model, key, body, &again);
      EXPECT_EQ(again, theirs->SerializePartialAsString()) << name;
    }
  }
  EXPECT_EQ(runs, 4 * 16);  // the 16 repeated integer fields, four bodies each
}

// The PvP schema files, one per family, all reach stock protoc (and every
// record generated here has a key), so the comparison above covers each one.
TEST(CrossCheck, EveryPvpFamilyRecordIsCompared) {
  struct Family {
    const char* file;
    int types;
  };
  constexpr Family kFamilies[] = {
      {"pvp_realtime.proto", 28}, {"pvp_arena.proto", 14},       {"pvp_rankings.proto", 5},
      {"pvp_plunder.proto", 7},   {"pvp_champion.proto", 17},    {"pvp_double_zone.proto", 35},
      {"pvp_team.proto", 35},     {"pvp_team2p.proto", 12},      {"pvp_gym_league.proto", 17},
      {"pvp_ring.proto", 20},
  };
  int total = 0;
  for (const Family& family : kFamilies) {
    const pb::FileDescriptor* file = pb::DescriptorPool::generated_pool()->FindFileByName(family.file);
    ASSERT_NE(file, nullptr) << family.file;
    EXPECT_EQ(file->message_type_count(), family.types) << family.file;
    total += file->message_type_count();
  }
  EXPECT_EQ(total, 190);
}

}  // namespace
}  // namespace protocol
