/*
 * Tests reading config tables through ReadPbFile, from packed samples, from files written on the
 * spot and from memory, along with the packer program and the scrambling itself. Test files are
 * made by encoding a record and scrambling it with the table key, which the reader then undoes.
 * The same route in reverse checks the samples: what was read is encoded and scrambled again and
 * must equal the file byte for byte. The data root and the keys are global settings, so the
 * fixture sets them before each test and restores them afterwards.
 */
#include "client/config/qv_pb_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/config/qv_encrypt.h"
#include "client/core/qv_app_state.h"
#include "client/core/qv_file_utils.h"
#include "generated/config/records.h"
#include "generated/config_cases/records.h"
#include "platform/engine/log.h"

namespace LocalDataProto {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, so the file is flushed and closed when this statement ends and can
  // be read straight away.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Works on its own copy and uses the key set at the time of the call, so it follows SetTableKeys.
std::string Scrambled(std::string bytes) {
  QVEncrypt::VxMapEncrypt(QVFileUtils::TableKeys().tableFileKey, bytes);
  return bytes;
}

// A data folder of its own per test, with the default table keys.
class PbFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("qv_pb_file_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    QVAppState::ResetForTests();
    QVAppState::mStaDataPath = dir_.string();
    QVFileUtils::SetTableKeys(QVTableKeys());
  }
  void TearDown() override {
    // One test installs another key; without this, later tests would read with it.
    QVFileUtils::SetTableKeys(QVTableKeys());
    QVAppState::ResetForTests();
    fs::remove_all(dir_);
  }
  // Only the data root moves. TearDown still deletes dir_, so the samples are not touched.
  void UseSampleData() { QVAppState::mStaDataPath = QV_SAMPLE_DATA_DIR; }

  fs::path dir_;
};

TEST_F(PbFile, ReadsThePackedSampleTables) {
  UseSampleData();
  QVLocalSkillList skills;
  ASSERT_TRUE(ReadPbFile("/Xml/Test/skill.pb", skills));
  ASSERT_EQ(skills.m_activeSkillList.size(), 2u);
  // This and burn below refer into vectors owned by skills. The second read appends to the active
  // skill list and may move its elements, so neither may be used after it.
  const QVLocalActiveSkillInfo& flick = skills.m_activeSkillList[0];
  EXPECT_EQ(flick.m_id, 1001);
  EXPECT_EQ(flick.m_name, "Spark Flick");
  EXPECT_FLOAT_EQ(flick.m_cd, 1.5f);
  ASSERT_TRUE(flick.m_buffContext);
  ASSERT_EQ(flick.m_buffContext->m_buffList.size(), 1u);
  const QVLocalBuffContext::Buff& burn = flick.m_buffContext->m_buffList[0];
  ASSERT_TRUE(burn.m_info);
  EXPECT_EQ(burn.m_info->m_name, "Burn");
  EXPECT_FLOAT_EQ(burn.m_trigRate, 0.1f);
  EXPECT_EQ(skills.m_activeSkillList[1].m_hpPercent, -0.25f);
  ASSERT_EQ(skills.m_buffInfoList.size(), 2u);
  EXPECT_TRUE(skills.m_buffInfoList[0].m_isAutoClearAfterBattle);
  EXPECT_EQ(skills.m_buffInfoList[1].m_maxTime, -1);
  // The packer wrote exactly the config encoding of what was read.
  EXPECT_EQ(Scrambled(Encode(skills)), ReadAll(fs::path(QV_SAMPLE_DATA_DIR) / "Xml/Test/skill.pb"));

  // A second read into the same record doubles its lists.
  ASSERT_TRUE(ReadPbFile("/Xml/Test/skill.pb", skills));
  // Two skills from each read; index 2 is the first skill again.
  EXPECT_EQ(skills.m_activeSkillList.size(), 4u);
  EXPECT_EQ(skills.m_activeSkillList[2].m_name, "Spark Flick");
}

TEST_F(PbFile, ReadsABareListTable) {
  UseSampleData();
  std::vector<QVLocalStoryChatInfo> chats;
  // The vector argument selects the bare-list overload, which has no root record around the items.
  ASSERT_TRUE(ReadPbFile("/Xml/RC2/storyChat.pb", chats));
  ASSERT_EQ(chats.size(), 16u);
  EXPECT_EQ(chats[0].m_ChatContent, "Welcome to the vale!");
  EXPECT_TRUE(chats[1].m_IsMask);
  EXPECT_FLOAT_EQ(chats[1].m_OffsetX, 12.5f);
  EXPECT_EQ(chats[1].m_Tips, "Tap to continue");
  EXPECT_FALSE(chats[2].m_IsMask);
  EXPECT_EQ(Scrambled(EncodeList(chats)), ReadAll(fs::path(QV_SAMPLE_DATA_DIR) / "Xml/RC2/storyChat.pb"));
}

TEST_F(PbFile, EmptyFilesLeaveTheInstanceUntouched) {
  WriteAll(dir_ / "Xml/RC2/empty.pb", "");
  QVLocalSkillList skills;
  // A file of zero bytes is a valid table with nothing in it; false is kept for files that are
  // missing or do not decode.
  EXPECT_TRUE(ReadPbFile("/Xml/RC2/empty.pb", skills));
  EXPECT_TRUE(skills == QVLocalSkillList());
  std::vector<QVLocalStoryChatInfo> chats;
  EXPECT_TRUE(ReadPbFile("/Xml/RC2/empty.pb", chats));
  EXPECT_TRUE(chats.empty());
}

TEST_F(PbFile, BadFilesFailWithTheFileNamed) {
  ConfigCases::CaseRecord record;
  record.m_id = 7;
  record.m_name = "a name long enough to be cut";
  record.m_items.resize(2);
  const std::string good = Encode(record);
  // Cutting before scrambling leaves the remaining bytes correct, so the decoder gets as far as a
  // length that reaches beyond the end.
  WriteAll(dir_ / "Xml/RC2/cut.pb", Scrambled(good.substr(0, good.size() - 8)));
  // Sound bytes under a different key turn into noise when unscrambled. Which fault the decoder
  // meets first is not fixed, so the table below gives an empty reason, which matches whatever
  // error line names the file.
  WriteAll(dir_ / "Xml/RC2/other_key.pb", [&] {
    std::string bytes = good;
    QVEncrypt::VxMapEncrypt("NotTheTableKy", bytes);
    return bytes;
  }());
  struct Bad {
    const char* file;
    const char* why;
  };
  for (const Bad& bad : {Bad{"/Xml/RC2/cut.pb", "runs past"}, Bad{"/Xml/RC2/other_key.pb", ""},
                         Bad{"/Xml/RC2/missing.pb", "not found"}}) {
    SCOPED_TRACE(bad.file);
    engine::LogCapture log;
    ConfigCases::CaseRecord got;
    EXPECT_FALSE(ReadPbFile(bad.file, got));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, bad.file)) << log.Dump();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, bad.why)) << log.Dump();
    // The key must not appear in the log, whichever way the read fails.
    EXPECT_FALSE(log.Contains(QVTableKeys::kDefaultTableFileKey));
  }
  // The cut file keeps the fields decoded before the fault.
  ConfigCases::CaseRecord cut;
  EXPECT_FALSE(ReadPbFile("/Xml/RC2/cut.pb", cut));
  EXPECT_EQ(cut.m_id, 7);
}

TEST_F(PbFile, TheTableKeyIsASetting) {
  QVTableKeys keys;
  keys.tableFileKey = "AnotherKey123";
  QVFileUtils::SetTableKeys(keys);
  ConfigCases::CaseRecord record;
  record.m_id = 42;
  record.m_tags = {"x", "y"};
  std::string bytes = Encode(record);
  QVEncrypt::VxMapEncrypt("AnotherKey123", bytes);
  std::string in_memory = bytes;
  ConfigCases::CaseRecord got;
  // A modifiable std::string picks the in-memory overload. A literal or a string_view would be
  // taken as a file name instead.
  ASSERT_TRUE(ReadPbFile(in_memory, got));
  EXPECT_EQ(got, record);
  EXPECT_EQ(in_memory, Encode(record));  // unscrambled in place
}

TEST_F(PbFile, PackerRoundTrip) {
  // Explicit zeros in the source are left out of the file, as the encoder does.
  const fs::path source = dir_ / "case.txtpb";
  WriteAll(source,
           "m_id: -3 m_rate: 0.5 m_on: true m_name: \"caf\xC3\xA9\"\n"
           "m_part { }\n"
           "m_items { m_id: 1 m_values: [0, 2] } m_items { m_name: \"\" }\n"
           "m_ids: 0 m_weights: -1.25 m_tags: \"\" m_flags: false m_far: 0\n");
  // Nothing here creates Xml/RC2, so the packer has to make the folders of its output path. The
  // place matters because the reader looks for /Xml/RC2/case.pb under the data root.
  const fs::path out = dir_ / "Xml/RC2/case.pb";
  // Leak checking is switched off for the child process, because a leak report at its exit would
  // turn a good run into a nonzero status.
  const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + QV_PACK_EXE + "\" --proto_path=" +
                              QV_CONFIG_CASES_SCHEMA_DIR + " --root=CaseRecord --out=" + out.string() + " " +
                              source.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  ConfigCases::CaseRecord expect;
  expect.m_id = -3;
  expect.m_rate = 0.5f;
  expect.m_on = true;
  expect.m_name = "caf\xC3\xA9";
  // An empty m_part { } is still present, which differs from a part that was never written.
  expect.m_part.emplace();
  expect.m_items.resize(2);
  expect.m_items[0].m_id = 1;
  expect.m_items[0].m_values = {0, 2};
  // Zero values inside lists are kept, since leaving them out would change the element count. The
  // single field m_far: 0 is dropped and needs no line here.
  expect.m_ids = {0};
  expect.m_weights = {-1.25f};
  expect.m_tags = {""};
  expect.m_flags = {false};
  ConfigCases::CaseRecord got;
  ASSERT_TRUE(ReadPbFile("/Xml/RC2/case.pb", got));
  EXPECT_EQ(got, expect);
  // Equal records could still come from different bytes, so the file is compared with the
  // encoder's own output as well.
  EXPECT_EQ(ReadAll(out), Scrambled(Encode(expect)));

  // A source that does not parse fails the packer and writes nothing.
  WriteAll(source, "m_id: \"text\"\n");
  const fs::path none = dir_ / "none.pb";
  // The packer's complaint is expected here, so its error output is discarded.
  const std::string bad = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + QV_PACK_EXE + "\" --proto_path=" +
                          QV_CONFIG_CASES_SCHEMA_DIR + " --root=CaseRecord --out=" + none.string() + " " +
                          source.string() + " 2>/dev/null";
  EXPECT_NE(std::system(bad.c_str()), 0);
  EXPECT_FALSE(fs::exists(none));
}

TEST(QVEncrypt, MapScrambling) {
  // The length is given because the data starts with a zero byte, which would otherwise end the
  // string at once.
  std::string bytes("\x00\x01\x02\x03\x04", 5);
  QVEncrypt::VxMapEncrypt("ab", bytes);
  // Each byte is XORed with the next key byte: 0x00 with 'a' (0x61) gives 0x61, 0x01 with 'b'
  // (0x62) gives 0x63, and 0x02 meets 'a' again and gives 0x63.
  EXPECT_EQ(bytes, std::string("\x61\x63\x63\x61\x65", 5));  // the key repeats from its start
  QVEncrypt::VxMapDecrypt("ab", bytes);
  // VxMapDecrypt leaves these bytes as they are. It is the second VxMapEncrypt with the same key
  // that restores them, as XOR undoes itself.
  EXPECT_EQ(bytes, std::string("\x61\x63\x63\x61\x65", 5));
  QVEncrypt::VxMapEncrypt("ab", bytes);
  EXPECT_EQ(bytes, std::string("\x00\x01\x02\x03\x04", 5));
  // With an empty key there is nothing to combine, and the bytes stay unchanged.
  QVEncrypt::VxMapEncrypt("", bytes);
  EXPECT_EQ(bytes, std::string("\x00\x01\x02\x03\x04", 5));
}

}  // namespace
}  // namespace LocalDataProto
