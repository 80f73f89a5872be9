/*
 * Checks the XML table readers from the file on disk to the filled holders. Each test writes small
 * tables through the ConfigDataFolder fixture, reads them back with ReadList, ReadMap or
 * CountRows, and compares the members. Three tests cover conversions, the rule for where rows
 * start and end, and text handling. A fourth fills every element of every table that has a Read
 * method, and the last one checks the error and the log entry for tables that cannot be loaded.
 */
#include "client/config/qv_text_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/config/qv_config_load_test_support.h"
#include "platform/engine/log.h"

namespace {

using TextTables = ConfigDataFolder;

// Covers a good value, a bad value and a missing element side by side, since the last two both end
// as 0 for these members but get there by different paths.
TEST_F(TextTables, RowsFieldsAndConversions) {
  // "x9" has digits but starts with a letter, so the whole text counts as unparsable. " 3 " shows
  // that spaces around a number do no harm.
  WriteText("/Xml/RC2/riskerShop.rc2",
            "<root><riskerShop><riskerShopLv>2</riskerShopLv><shopDiscount>0.5</shopDiscount>"
            "<refreshCost>x9</refreshCost></riskerShop>"
            "<riskerShop><riskerShopLv> 3 </riskerShopLv><discountPro>1.25</discountPro></riskerShop></root>");
  std::vector<QVLocalRiskerShopInfo> shop = QVTextTable::ReadList<QVLocalRiskerShopInfo>();
  // ASSERT rather than EXPECT, because indexing a shorter vector below would be undefined
  // behaviour.
  ASSERT_EQ(shop.size(), 2u);
  EXPECT_EQ(shop[0].m_shopLv, 2);
  EXPECT_FLOAT_EQ(shop[0].m_discountItem, 0.5f);
  EXPECT_EQ(shop[0].m_expendCrystalCount, 0);  // does not parse
  EXPECT_EQ(shop[1].m_shopLv, 3);
  EXPECT_FLOAT_EQ(shop[1].m_discountItem, 0.0f);  // no element
  EXPECT_FLOAT_EQ(shop[1].m_discountPro, 1.25f);

  // Three spellings of a bool: "True" must come out false, "1" and "true" must come out true.
  WriteText("/Xml/RC2/trainingUnitUnlockCondition.rc2",
            "<t><trainingUnitUnlockCondition><isOpenDefault>True</isOpenDefault></trainingUnitUnlockCondition>"
            "<trainingUnitUnlockCondition><isOpenDefault>1</isOpenDefault><unlockCost>40</unlockCost>"
            "</trainingUnitUnlockCondition><trainingUnitUnlockCondition><isOpenDefault>true</isOpenDefault>"
            "</trainingUnitUnlockCondition></t>");
  std::map<int, TrainingLockXml> locks = QVTextTable::ReadMap<TrainingLockXml>();
  // The size is checked first because operator[] on a map inserts a default holder for an absent
  // key, and locks[0] would then pass its false check without any row.
  ASSERT_EQ(locks.size(), 3u);
  EXPECT_FALSE(locks[0].m_IsOpenDefaults);
  EXPECT_TRUE(locks[1].m_IsOpenDefaults);
  EXPECT_EQ(locks[1].m_UnlockCost, 40);
  EXPECT_TRUE(locks[2].m_IsOpenDefaults);
}

// Pins down the row rule: the name matters only for finding the first row. A change that filtered
// later siblings by name would break this test.
TEST_F(TextTables, EveryElementAfterTheFirstRowIsARow) {
  WriteText("/Xml/RC2/signInSys.rc2",
            "<x><header><day>99</day></header><signInSys><day>1</day><rewardItemId>5</rewardItemId>"
            "<rewardItemNum>2</rewardItemNum><vipLvRequire>1</vipLvRequire><vipExtendReward>no</vipExtendReward></signInSys>"
            "<signInSys><day>2</day></signInSys><footer/></x>");
  std::map<int, RengnXmlData> days = QVTextTable::ReadMap<RengnXmlData>();
  // Two signInSys elements and the footer make 3. With the header included, days[0].signInDays
  // would be 99 instead of 1.
  ASSERT_EQ(days.size(), 3u);  // the header comes before the first row
  EXPECT_EQ(days[0].signInDays, 1);
  EXPECT_EQ(days[0].signInItems, 5);
  EXPECT_EQ(days[1].signInDays, 2);
  // Only the element's presence counts, whatever its text.
  EXPECT_EQ(days[0].vipExtendReward, 2);
  EXPECT_EQ(days[1].vipExtendReward, 0);
  EXPECT_EQ(days[2].signInDays, 0);  // "footer": all defaults
  // CountRows has a loop of its own, so it is checked on the same file to keep it in step with
  // ReadMap.
  EXPECT_EQ(QVTextTable::CountRows("/Xml/RC2/signInSys.rc2", "signInSys"), 3);
}

// Text goes through the reader's own clean-up: the spaces around the raid name are dropped, its
// non-ASCII bytes stay as they are, and escapes are converted.
TEST_F(TextTables, TextFieldsAndDefaults) {
  // The doubled backslash in this literal puts a backslash and the letter n into the file, not a
  // line break.
  WriteText("/Xml/RC2/eliteFourRaid.rc2",
            "<r><eliteFourRaid><orderId>1</orderId><raidName> \xE5\x9B\x9B </raidName>"
            "<textDescription>a\\nb</textDescription><level_4>4</level_4></eliteFourRaid></r>");
  std::map<int, ActivityXml> raid = QVTextTable::ReadMap<ActivityXml>();
  ASSERT_EQ(raid.size(), 1u);
  EXPECT_EQ(raid[0].XnlDate_2, "\xE5\x9B\x9B");
  // The row has no openDays element, so the string stays empty.
  EXPECT_EQ(raid[0].XnlDate_3, "");
  EXPECT_EQ(raid[0].XnlDate_8, "a\nb");  // the reader turns backslash-n into a line break
  EXPECT_EQ(raid[0].XnlDate_7, 4);
  // This holder has no Read method, so its one non-zero default is checked on a fresh object
  // instead of through a table.
  EXPECT_EQ(CharacterSkinXml{}.m_passiveSkillIconId, 7);
}

// One row holding every element of its table, each with its own value.
std::string OneRow(std::string_view row, const std::vector<std::pair<std::string, std::string>>& fields) {
  // For "mineSys" with mineLv 4 this builds <root><mineSys><mineLv>4</mineLv></mineSys></root>.
  // Values are inserted unescaped, so they must not contain markup characters such as < or &.
  std::string xml = "<root><" + std::string(row) + ">";
  for (const auto& [name, value] : fields) xml += "<" + name + ">" + value + "</" + name + ">";
  return xml + "</" + std::string(row) + "></root>";
}

// Guards the element-to-member pairs in the Read methods. Within a table the values differ from
// each other and from the defaults, so a swapped pair or a mistyped element name shows up as a
// mismatch. Row names are written out here while the readers use kRow, so a changed kRow fails as
// well. A new field needs a new entry here.
TEST_F(TextTables, EveryElementOfEveryTableFillsItsField) {
  WriteText(std::string(QVLocalRiskerShopInfo::kFile),
            OneRow("riskerShop", {{"riskerShopLv", "1"}, {"itemRefreshCount", "2"}, {"itemRefreshInterval", "3"},
                                  {"shopDiscount", "0.25"}, {"riskerShopRefreshTimes", "5"}, {"refreshCost", "6"},
                                  {"extendRefreshTimes", "7"}, {"discountPro", "0.75"}}));
  // The row is copied, because the list is a temporary that is gone after this statement and a
  // reference into it would dangle. at(0) throws if no row was read.
  const QVLocalRiskerShopInfo shop = QVTextTable::ReadList<QVLocalRiskerShopInfo>().at(0);
  EXPECT_EQ(shop.m_shopLv, 1);
  EXPECT_EQ(shop.m_refreshCount, 2);
  EXPECT_EQ(shop.m_refreshTime, 3);
  EXPECT_FLOAT_EQ(shop.m_discountItem, 0.25f);
  EXPECT_EQ(shop.m_refreshTimes, 5);
  EXPECT_EQ(shop.m_expendCrystalCount, 6);
  EXPECT_EQ(shop.m_extendRefreshNum, 7);
  EXPECT_FLOAT_EQ(shop.m_discountPro, 0.75f);

  WriteText(std::string(QVLocalMineData::kFile), OneRow("mineSys", {{"mineLv", "4"}, {"maxCount", "9"}}));
  const QVLocalMineData mine = QVTextTable::ReadList<QVLocalMineData>().at(0);
  EXPECT_EQ(mine.m_mineLv, 4);
  EXPECT_EQ(mine.m_maxCount, 9);

  // Mixes all four field types in one row. The mask uses "1" here, while the lock table below uses
  // "true", so both accepted forms appear.
  WriteText(std::string(QVLocalStoryInfo::kFile),
            OneRow("storyChat", {{"storyChatId", "11"}, {"storyChatName", "Orla Venn"}, {"storyCharacterRes", "face_3"},
                                 {"characterDirection", "2"}, {"chatContent", "Off we go."},
                                 {"nextStoryChatId", "12"}, {"isMask", "1"}, {"offsetX", "-40.5"}}));
  const QVLocalStoryInfo story = QVTextTable::ReadList<QVLocalStoryInfo>().at(0);
  EXPECT_EQ(story.m_id, 11);
  EXPECT_EQ(story.m_name, "Orla Venn");
  EXPECT_EQ(story.m_portraitName, "face_3");
  EXPECT_EQ(story.m_poatrautPos, 2);
  EXPECT_EQ(story.m_content, "Off we go.");
  EXPECT_EQ(story.m_nextId, 12);
  EXPECT_TRUE(story.m_isMask);
  EXPECT_FLOAT_EQ(story.m_offsetX, -40.5f);

  WriteText(std::string(TrainingSysXml::kFile),
            OneRow("trainingSys", {{"trainingLv", "3"}, {"levelUpCost", "300"}, {"expPerSecond", "8"}}));
  // ReadMap keys rows by position, so the only row is at key 0 although its trainingLv is 3.
  const TrainingSysXml training = QVTextTable::ReadMap<TrainingSysXml>().at(0);
  EXPECT_EQ(training.m_TrainingLv, 3);
  EXPECT_EQ(training.m_LevelUpCost, 300);
  EXPECT_EQ(training.m_ExpPerSecond, 8);

  WriteText(std::string(TrainingLockXml::kFile),
            OneRow("trainingUnitUnlockCondition", {{"trainingUnitId", "6"}, {"isOpenDefault", "true"}, {"unlockCost", "70"}}));
  const TrainingLockXml lock = QVTextTable::ReadMap<TrainingLockXml>().at(0);
  EXPECT_EQ(lock.m_TrainingUnitId, 6);
  EXPECT_TRUE(lock.m_IsOpenDefaults);
  EXPECT_EQ(lock.m_UnlockCost, 70);

  WriteText(std::string(VxStoreXml::kFile),
            OneRow("vxStore", {{"storeContent", "20"}, {"unlockGoldCost", "500"}, {"unlockCrystalCost", "50"}}));
  const VxStoreXml store = QVTextTable::ReadMap<VxStoreXml>().at(0);
  EXPECT_EQ(store.m_StoreContent, 20);
  EXPECT_EQ(store.m_UnlockGoldCost, 500);
  EXPECT_EQ(store.m_UnlockCrystalCost, 50);

  WriteText(std::string(ActivityunlockXml::kFile),
            OneRow("unlockCondition", {{"unlockConditionId", "31"}, {"userLvCondition", "15"}}));
  const ActivityunlockXml unlock = QVTextTable::ReadMap<ActivityunlockXml>().at(0);
  EXPECT_EQ(unlock.XnlDate_1, 31);
  EXPECT_EQ(unlock.XnlDate_2, 15);

  WriteText(std::string(MakePlayerXmlData::kFile),
            OneRow("VxChoosen", {{"orederId", "2"}, {"vxId", "170100004"}, {"defaultLv", "5"}}));
  const MakePlayerXmlData starter = QVTextTable::ReadMap<MakePlayerXmlData>().at(0);
  EXPECT_EQ(starter.orederId, 2);
  EXPECT_EQ(starter.vxId, 170100004);
  EXPECT_EQ(starter.defaultLv, 5);

  WriteText(std::string(SystemActiveXml::kFile),
            OneRow("systemActive", {{"systemName", "Hatchery"}, {"activeAccountLv", "12"}, {"systemId", "40"}}));
  const SystemActiveXml system = QVTextTable::ReadMap<SystemActiveXml>().at(0);
  EXPECT_EQ(system.XnlDate_1, "Hatchery");
  EXPECT_EQ(system.XnlDate_2, 12);
  EXPECT_EQ(system.XnlDate_3, 40);

  // vipExtendReward is left out, because its value depends on presence alone and the signInSys
  // test above covers both cases.
  WriteText(std::string(RengnXmlData::kFile),
            OneRow("signInSys", {{"day", "3"}, {"rewardItemId", "100000030"}, {"rewardItemNum", "4"},
                                 {"vipLvRequire", "2"}}));
  const RengnXmlData day = QVTextTable::ReadMap<RengnXmlData>().at(0);
  EXPECT_EQ(day.signInDays, 3);
  EXPECT_EQ(day.signInItems, 100000030);
  EXPECT_EQ(day.signInItemCount, 4);
  EXPECT_EQ(day.vipLvNeed, 2);

  // Each number equals the suffix of the member it should land in, for example level_1 is 4 for
  // XnlDate_4, so a failure shows at once which element went astray.
  WriteText(std::string(ActivityXml::kFile),
            OneRow("eliteFourRaid", {{"orderId", "1"}, {"raidName", "Ember Court"}, {"openDays", "1,3,5"},
                                     {"level_1", "4"}, {"level_2", "5"}, {"level_3", "6"}, {"level_4", "7"},
                                     {"textDescription", "Four rooms."}, {"levelUnlockCondition_1", "9"},
                                     {"levelUnlockCondition_2", "10"}, {"levelUnlockCondition_3", "11"},
                                     {"levelUnlockCondition_4", "12"}}));
  const ActivityXml raid = QVTextTable::ReadMap<ActivityXml>().at(0);
  EXPECT_EQ(raid.XnlDate_1, 1);
  EXPECT_EQ(raid.XnlDate_2, "Ember Court");
  EXPECT_EQ(raid.XnlDate_3, "1,3,5");
  EXPECT_EQ(raid.XnlDate_4, 4);
  EXPECT_EQ(raid.XnlDate_5, 5);
  EXPECT_EQ(raid.XnlDate_6, 6);
  EXPECT_EQ(raid.XnlDate_7, 7);
  EXPECT_EQ(raid.XnlDate_8, "Four rooms.");
  EXPECT_EQ(raid.XnlDate_9, 9);
  EXPECT_EQ(raid.XnlDate_10, 10);
  EXPECT_EQ(raid.XnlDate_11, 11);
  EXPECT_EQ(raid.XnlDate_12, 12);

  // Uses the same scheme: apart from the name, the element meant for XnlDate_n holds n.
  WriteText(std::string(ArenaXml::kFile),
            OneRow("arenaLevel", {{"arenaLevelId", "1"}, {"arenaLevelName", "Copper"}, {"arenaLevelIcon", "3"},
                                  {"arenaMinScore", "4"}, {"arenaMaxScore", "5"}, {"arenaRankNeed", "6"},
                                  {"dailyReward", "7"}, {"monthlyReward", "8"}, {"nextArenaLv", "9"}}));
  const ArenaXml arena = QVTextTable::ReadMap<ArenaXml>().at(0);
  EXPECT_EQ(arena.XnlDate_1, 1);
  EXPECT_EQ(arena.XnlDate_2, "Copper");
  EXPECT_EQ(arena.XnlDate_3, 3);
  EXPECT_EQ(arena.XnlDate_4, 4);
  EXPECT_EQ(arena.XnlDate_5, 5);
  EXPECT_EQ(arena.XnlDate_6, 6);
  EXPECT_EQ(arena.XnlDate_7, 7);
  EXPECT_EQ(arena.XnlDate_8, 8);
  EXPECT_EQ(arena.XnlDate_9, 9);
}

// Walks one table through the ways a load can fail, and expects the same exception type, the file
// name and an error log entry each time.
TEST_F(TextTables, BadTablesNameTheFileAndAreLogged) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
    const char* error;
  };
  // The cases fail at different steps. The missing file stops at reading and the unclosed comment
  // at parsing, where the parser's message must survive the rethrow. The last two parse without
  // error, even the empty text, and fail only when FirstRow finds no row.
  const Case cases[] = {
      {"missing", nullptr, "cannot be read"},
      {"unclosed comment", "<r><!-- <arenaLevel/></r>", "--> not found"},
      {"no row element", "<r><other/></r>", "no row element \"arenaLevel\""},
      {"empty", "", "no row element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the text left by the previous case, so that no case can read another's table.
    Remove("/Xml/RC2/arenaLevel.rc2");
    if (c.text) WriteText("/Xml/RC2/arenaLevel.rc2", c.text);
    // Created anew for each case and before the read, so the check at the end cannot be met by a
    // message from an earlier case.
    engine::LogCapture log;
    try {
      QVTextTable::ReadMap<ArenaXml>();
      // Reached only when the read did not throw; without it, a load that wrongly succeeded would
      // skip the checks in the handler.
      ADD_FAILURE() << "no error";
    } catch (const QVConfigLoadError& e) {
      EXPECT_EQ(e.fileName(), "/Xml/RC2/arenaLevel.rc2");
      // Searches for a fragment, because the full message also carries other text, such as the
      // "bad XML, " prefix.
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/Xml/RC2/arenaLevel.rc2"));
  }
}

}  // namespace
