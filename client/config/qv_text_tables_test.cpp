#include "client/config/qv_text_tables.h"

#include <gtest/gtest.h>

#include "client/config/qv_config_load_test_support.h"
#include "platform/engine/log.h"

namespace {

using TextTables = ConfigDataFolder;

TEST_F(TextTables, RowsFieldsAndConversions) {
  WriteText("/Xml/RC2/riskerShop.rc2",
            "<root><riskerShop><riskerShopLv>2</riskerShopLv><shopDiscount>0.5</shopDiscount>"
            "<refreshCost>x9</refreshCost></riskerShop>"
            "<riskerShop><riskerShopLv> 3 </riskerShopLv><discountPro>1.25</discountPro></riskerShop></root>");
  std::vector<QVLocalRiskerShopInfo> shop = QVTextTable::ReadList<QVLocalRiskerShopInfo>();
  ASSERT_EQ(shop.size(), 2u);
  EXPECT_EQ(shop[0].m_shopLv, 2);
  EXPECT_FLOAT_EQ(shop[0].m_discountItem, 0.5f);
  EXPECT_EQ(shop[0].m_expendCrystalCount, 0);  // does not parse
  EXPECT_EQ(shop[1].m_shopLv, 3);
  EXPECT_FLOAT_EQ(shop[1].m_discountItem, 0.0f);  // no element
  EXPECT_FLOAT_EQ(shop[1].m_discountPro, 1.25f);

  WriteText("/Xml/RC2/trainingUnitUnlockCondition.rc2",
            "<t><trainingUnitUnlockCondition><isOpenDefault>True</isOpenDefault></trainingUnitUnlockCondition>"
            "<trainingUnitUnlockCondition><isOpenDefault>1</isOpenDefault><unlockCost>40</unlockCost>"
            "</trainingUnitUnlockCondition><trainingUnitUnlockCondition><isOpenDefault>true</isOpenDefault>"
            "</trainingUnitUnlockCondition></t>");
  std::map<int, TrainingLockXml> locks = QVTextTable::ReadMap<TrainingLockXml>();
  ASSERT_EQ(locks.size(), 3u);
  EXPECT_FALSE(locks[0].m_IsOpenDefaults);
  EXPECT_TRUE(locks[1].m_IsOpenDefaults);
  EXPECT_EQ(locks[1].m_UnlockCost, 40);
  EXPECT_TRUE(locks[2].m_IsOpenDefaults);
}

TEST_F(TextTables, EveryElementAfterTheFirstRowIsARow) {
  WriteText("/Xml/RC2/signInSys.rc2",
            "<x><header><day>99</day></header><signInSys><day>1</day><rewardItemId>5</rewardItemId>"
            "<rewardItemNum>2</rewardItemNum><vipLvRequire>1</vipLvRequire><vipExtendReward>no</vipExtendReward></signInSys>"
            "<signInSys><day>2</day></signInSys><footer/></x>");
  std::map<int, RengnXmlData> days = QVTextTable::ReadMap<RengnXmlData>();
  ASSERT_EQ(days.size(), 3u);  // the header comes before the first row
  EXPECT_EQ(days[0].signInDays, 1);
  EXPECT_EQ(days[0].signInItems, 5);
  EXPECT_EQ(days[1].signInDays, 2);
  // Only the element's presence counts, whatever its text.
  EXPECT_EQ(days[0].vipExtendReward, 2);
  EXPECT_EQ(days[1].vipExtendReward, 0);
  EXPECT_EQ(days[2].signInDays, 0);  // "footer": all defaults
  EXPECT_EQ(QVTextTable::CountRows("/Xml/RC2/signInSys.rc2", "signInSys"), 3);
}

TEST_F(TextTables, TextFieldsAndDefaults) {
  WriteText("/Xml/RC2/eliteFourRaid.rc2",
            "<r><eliteFourRaid><orderId>1</orderId><raidName> \xE5\x9B\x9B </raidName>"
            "<textDescription>a\\nb</textDescription><level_4>4</level_4></eliteFourRaid></r>");
  std::map<int, ActivityXml> raid = QVTextTable::ReadMap<ActivityXml>();
  ASSERT_EQ(raid.size(), 1u);
  EXPECT_EQ(raid[0].XnlDate_2, "\xE5\x9B\x9B");
  EXPECT_EQ(raid[0].XnlDate_3, "");
  EXPECT_EQ(raid[0].XnlDate_8, "a\nb");  // the reader turns backslash-n into a line break
  EXPECT_EQ(raid[0].XnlDate_7, 4);
  EXPECT_EQ(CharacterSkinXml{}.m_passiveSkillIconId, 7);
}

TEST_F(TextTables, BadTablesNameTheFileAndAreLogged) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
    const char* error;
  };
  const Case cases[] = {
      {"missing", nullptr, "cannot be read"},
      {"unclosed comment", "<r><!-- <arenaLevel/></r>", "--> not found"},
      {"no row element", "<r><other/></r>", "no row element \"arenaLevel\""},
      {"empty", "", "no row element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Remove("/Xml/RC2/arenaLevel.rc2");
    if (c.text) WriteText("/Xml/RC2/arenaLevel.rc2", c.text);
    engine::LogCapture log;
    try {
      QVTextTable::ReadMap<ArenaXml>();
      ADD_FAILURE() << "no error";
    } catch (const QVConfigLoadError& e) {
      EXPECT_EQ(e.fileName(), "/Xml/RC2/arenaLevel.rc2");
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/Xml/RC2/arenaLevel.rc2"));
  }
}

}  // namespace
