// The rune model over an in-memory rune table, and the rules the rune
// screens share.
#include "client/items/runes/endeavor_item_mode.h"

#include <gtest/gtest.h>

#include "client/items/items_test_support.h"
#include "client/items/runes/endeavor_rules.h"
#include "client/items/runes/rune_test_tables.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {

using namespace rune_test;

// Gives each test an item store, rune tables and a small text table, since a model reads the first
// two when it is built and the property texts need the third.
class RuneModelTest : public testing::Test {
 protected:
  void SetUp() override {
    auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
    AddItems(*items);
    store_ = std::make_unique<items_test::StoreFixture>(items);
    QVLocalDataMgr::Instance()->SetRuneSysForTests(Tables());
    uikit::Localization::Set("test", {{"ZCRYSTAL_PET_ABILITY1", "HP"},
                                      {"ZCRYSTAL_PET_ABILITY2", "Attack"},
                                      {"NG_Endeavor_0", "2 pieces: "}});
    uikit::Localization::set_language("test");
  }
  void TearDown() override {
    // Removes the tables so that later tests do not see them. A model still alive holds its own
    // share.
    QVLocalDataMgr::Instance()->SetRuneSysForTests(nullptr);
    store_.reset();
  }
  // Builds a model as a server rune would, at level 1 with no experience unless the test says
  // otherwise.
  static EndeavorItemModePtr Model(int64_t id, int32_t kind, int32_t level = 1, int32_t exp = 0) {
    return std::make_shared<EndeavorItemMode>(std::make_shared<protocol::Rune>(Rune(id, kind, level, exp)));
  }
  // Held by pointer so that the store can be made in SetUp and ended in TearDown.
  std::unique_ptr<items_test::StoreFixture> store_;
};

TEST_F(RuneModelTest, ValueTextsRoundInSinglePrecisionAndRefuseUnknownTypes) {
  struct Case {
    int32_t type;
    float num;
    const char* text;
  };
  // 1.125 is exact in binary, so the percentage is exactly 12.5 and the tie goes to the even 12;
  // rounding half up would give 13.
  const Case cases[] = {
      {2, 1.05f, "+5%"}, {2, 1.125f, "+12%"}, {2, 1.0f, "+0%"},
      {1, 12.0f, "+12"}, {1, 1.5f, "+1.5"},   {1, 0.25f, "+0.25"}, {1, 1234567.0f, "+1234567"},
  };
  for (const Case& c : cases) EXPECT_EQ(EndeavorItemMode::F_GetPropertyNum(Prop(2, c.type, c.num)), c.text) << c.num;

  engine::LogCapture log;
  // Percentage type 0 is neither flat nor factor: the text is empty and a single error names both
  // the type and the attribute.
  EXPECT_EQ(EndeavorItemMode::F_GetPropertyNum(Prop(2, 0, 3)), "");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << log.Dump();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "m_percentageType:0,m_attributeType:2"));

  EXPECT_EQ(EndeavorItemMode::F_GetPorperty(Prop(2, 2, 1.05f)), "Attack+5%");
  EXPECT_EQ(EndeavorItemMode::F_GetSuitName(Prop(1, 1, 200), 0), "2 pieces: HP+200");
}

TEST_F(RuneModelTest, JoinsTheRuneWithItsRows) {
  EndeavorItemModePtr top = Model(7, kEmberTop, 3, 40);
  EXPECT_EQ(top->v_Pos, enEndeavorPosType::Top);
  // The highest table position, 6, has to land on the last real enum value before Max.
  EXPECT_EQ(Model(8, 391006)->v_Pos, enEndeavorPosType::TopLeft);
  EXPECT_EQ(top->v_Level, 3);
  EXPECT_EQ(top->v_StarNum, 1);
  EXPECT_EQ(top->v_Property, "Ember");
  EXPECT_EQ(top->v_Type, kEmberSet);
  EXPECT_EQ(top->v_Icon, std::to_string(kEmberTop));
  EXPECT_EQ(top->Quality(), 2);
  // Taken from the row of the rune's own level, 3, whereas v_TopExp below spans the whole line.
  EXPECT_EQ(top->v_MaxExp, 100);
  EXPECT_EQ(top->v_TopExp, 900);  // ten levels of 100, the last row left out
  ASSERT_NE(top->v_TrengtheningSys, nullptr);
  EXPECT_EQ(top->v_TrengtheningSys->m_runeLv, 3);

  // A kind model shows level 10 and has no instance or experience line.
  EndeavorItemMode kind(kEmberTop);
  // Only the instance constructor sets v_Level, so it stays 0 even though the row chosen is that
  // of level 10.
  EXPECT_EQ(kind.v_Level, 0);
  EXPECT_EQ(kind.v_Rune, nullptr);
  EXPECT_EQ(kind.v_TopExp, 0);
  ASSERT_NE(kind.v_TrengtheningSys, nullptr);
  EXPECT_EQ(kind.v_TrengtheningSys->m_runeLv, 10);

  // A clone carries the rune, never the flags.
  top->v_SelectStrength = top->v_IsNeedEffect = top->v_IsSuitEff = true;
  EndeavorItemModePtr copy = top->F_Clone();
  EXPECT_EQ(copy->RuneUid(), 7);
  EXPECT_EQ(copy->v_Level, 3);
  EXPECT_FALSE(copy->v_SelectStrength || copy->v_IsNeedEffect || copy->v_IsSuitEff);

  // The ids run 2, 1 so that a list sorted by id would fail; the input order has to survive.
  const std::vector<protocol::Rune> runes = {Rune(2, kFrostTop), Rune(1, kEmberTop)};
  EndeavorList list = EndeavorData::F_TransformData(runes);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->RuneUid(), 2);
  EXPECT_EQ(list[1]->RuneUid(), 1);
  EXPECT_TRUE(EndeavorData::F_TransformData({}).empty());
}

TEST_F(RuneModelTest, MissingRowsLeaveDefaultsAndOneErrorLineEach) {
  engine::LogCapture log;
  // The config lookup fails before the level is copied, so level 4 is lost while the instance id 9
  // is kept.
  EndeavorItemModePtr unknown = Model(9, 399999, 4);
  EXPECT_EQ(unknown->RuneUid(), 9);
  EXPECT_EQ(unknown->v_Level, 0);
  EXPECT_EQ(unknown->v_StarNum, 0);
  EXPECT_EQ(unknown->v_Pos, enEndeavorPosType::Top);
  // Counted before the next model is built, because that one logs an error too.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << log.Dump();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "为什么会为这个符文数据runeId:399999"));

  // The config row exists here and only the level is unknown, so the error is about strengthening
  // data instead of the rune.
  EndeavorItemModePtr noLevel = Model(10, kEmberTop, 12);
  EXPECT_EQ(noLevel->v_MaxExp, 0);
  EXPECT_EQ(noLevel->v_TrengtheningSys, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "强化数据m_runeStrengtheningId:1"));

  // The typed null selects the rune constructor, which returns before any lookup.
  EndeavorItemMode empty(std::shared_ptr<const protocol::Rune>{});
  EXPECT_EQ(empty.v_LocalRune, nullptr);
  EXPECT_EQ(empty.RuneUid(), 0);
}

TEST_F(RuneModelTest, StrengthenMaterialsStopAtTheFirstThatCrossesTheCap) {
  // Flags the models as picked, because the selection is expected to clear the flag on those it
  // drops.
  auto marked = [](std::initializer_list<EndeavorItemModePtr> list) {
    for (const auto& m : list) m->v_SelectStrength = true;
    return EndeavorList(list);
  };
  EndeavorItemModePtr m20 = Model(1, kFeed20), m50 = Model(2, kFeed50), m30 = Model(3, kFeed30);
  // The expected result follows from counting from the end of the list: 30, then 80, which crosses
  // 60. The rune that crosses is kept, and the 20 in front is dropped.
  endeavor::StrengthenSelection s = endeavor::SelectStrengthMaterials(marked({m20, m50, m30}), 60);
  EXPECT_FALSE(s.accepted);
  ASSERT_EQ(s.kept.size(), 2u);
  EXPECT_EQ(s.kept[0], m50);
  EXPECT_EQ(s.kept[1], m30);
  EXPECT_EQ(s.exp, 80);
  EXPECT_EQ(s.cost, 800);
  EXPECT_TRUE(m50->v_SelectStrength && m30->v_SelectStrength);
  EXPECT_FALSE(m20->v_SelectStrength);

  // Marks all three again, since the call before cleared m20. Now 20 + 50 + 30 meets the cap of
  // 100 without crossing it.
  s = endeavor::SelectStrengthMaterials(marked({m20, m50, m30}), 100);  // exactly at the cap
  EXPECT_TRUE(s.accepted);
  EXPECT_EQ(s.kept.size(), 3u);
  EXPECT_TRUE(m20->v_SelectStrength && m50->v_SelectStrength && m30->v_SelectStrength);
}

TEST_F(RuneModelTest, WornPropertiesSumByKindAndSetsCountPieces) {
  // Two level-1 Ember runes: attack +5 twice, HP x1.01 twice; Frost alone.
  EndeavorList worn = {Model(1, kEmberTop), Model(2, 391002), Model(3, kFrostThree)};
  // The Frost rune adds the third 5 of attack and the last of the 3 percent, so values merge
  // across sets.
  std::vector<endeavor::Property> merged = endeavor::GetSameProperty(worn);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(EndeavorItemMode::F_GetPropertyNum(merged[0]), "+15");  // 5 + 5 + 5
  EXPECT_EQ(EndeavorItemMode::F_GetPropertyNum(merged[1]), "+3%");  // the bonuses add, not the factors

  // Multipliers 1.05 and 1.05 show +10 %, a flat and a multiplier of one attribute stay apart.
  EndeavorItemMode a, b, c;
  // These rows live on the stack and the models only point at them, so they must outlast the call
  // below.
  LocalDataProto::QVLocalRunesTrengtheningSys ra, rb;
  ra.m_property = {Prop(2, 2, 1.05f), Prop(2, 1, 12)};
  rb.m_property = {Prop(2, 2, 1.05f)};
  a.v_TrengtheningSys = &ra;
  b.v_TrengtheningSys = &rb;
  // Copying a model copies its row pointer. The third has no strengthening row and must add
  // nothing rather than fail.
  merged = endeavor::GetSameProperty({std::make_shared<EndeavorItemMode>(a), std::make_shared<EndeavorItemMode>(b),
                                      std::make_shared<EndeavorItemMode>(c)});
  // Three properties become two, because attribute and percentage type together decide what is
  // merged: the factors join, and the flat 12 of the same attribute stays apart.
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(EndeavorItemMode::F_GetPropertyNum(merged[0]), "+10%");
  EXPECT_EQ(EndeavorItemMode::F_GetPropertyNum(merged[1]), "+12");

  // Besides counting, this call writes v_IsSuitEff into the models passed in, which the flag
  // checks below rely on.
  endeavor::SuitCount sets = endeavor::StatisticsSuit(worn);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].first->m_suitType, kEmberSet);
  EXPECT_EQ(sets[0].second, 2);
  EXPECT_EQ(sets[1].second, 1);
  // Two Ember pieces are enough to light the set effect; the single Frost piece stays dark.
  EXPECT_TRUE(worn[0]->v_IsSuitEff && worn[1]->v_IsSuitEff);
  EXPECT_FALSE(worn[2]->v_IsSuitEff);
  EXPECT_EQ(endeavor::ActiveSuitBonuses(1), std::vector<int32_t>{});
  // The result holds bonus indexes, not piece counts: three pieces still earn only bonus 0, and
  // the fourth adds bonus 1.
  EXPECT_EQ(endeavor::ActiveSuitBonuses(3), std::vector<int32_t>{0});
  EXPECT_EQ(endeavor::ActiveSuitBonuses(4), (std::vector<int32_t>{0, 1}));
}

TEST_F(RuneModelTest, KindFilterIntersectsGroupsAndUnitesChoices) {
  // Kind models are used, so what the filter can read of strengthening comes from the level 10
  // row.
  EndeavorList all;
  for (const auto& row : QVLocalDataMgr::Instance()->v_LocalRuneSys->m_RuneConfig)
    all.push_back(std::make_shared<EndeavorItemMode>(row.m_runeId));
  // Reads v_LocalRune unchecked, which holds because each model was made from an existing config
  // row.
  auto ids = [](const EndeavorList& list) {
    std::vector<int32_t> out;
    for (const auto& m : list) out.push_back(m->v_LocalRune->m_runeId);
    return out;
  };
  // Green and blue with one star: the six Ember kinds, not the two-star Frost kind.
  EXPECT_EQ(ids(endeavor::FilterKinds(all, {2, 3}, {1}, {})),
            (std::vector<int32_t>{391001, 391002, 391003, 391004, 391005, 391006}));
  // Choices within a group widen the result and the groups narrow each other: quality 2 or 3, and
  // also 2 or 3 stars.
  EXPECT_EQ(ids(endeavor::FilterKinds(all, {2, 3}, {2, 3}, {})), (std::vector<int32_t>{kFrostTop, kFrostThree}));
  // An empty group sets no limit, so here the stars alone decide.
  EXPECT_EQ(ids(endeavor::FilterKinds(all, {}, {3}, {})), (std::vector<int32_t>{kFrostThree, kFrostSpire}));
  EXPECT_EQ(ids(endeavor::FilterKinds(all, {1}, {}, {3})), (std::vector<int32_t>{}));  // no level-10 row
  EXPECT_EQ(ids(endeavor::FilterKinds(all, {4}, {}, {1})), std::vector<int32_t>{kFrostSpire});
  // With all groups empty the result is empty, not the full list.
  EXPECT_TRUE(endeavor::FilterKinds(all, {}, {}, {}).empty());
}

}  // namespace
