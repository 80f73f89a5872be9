/*
 * Exercises a settings store backed by an SQLite file, through its public calls and through the
 * raw file. Persistence is checked by letting one store go out of scope, or closing it, and then
 * opening the same folder again, so the inner blocks in the tests matter: they end a store's life
 * before the next one starts. The fixture gives each test its own folder and helpers to plant
 * damaged files and read back what was kept. Where logging is part of the contract, a capture is
 * alive before the calls it watches.
 */
#include "platform/settings/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <limits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name and the process id make the path unique. With pid 123 a folder might
    // be "settings_123_ValuesSurviveARestart", so test processes running side by side do not share
    // a database.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(::testing::TempDir()) /
              ("settings_" + std::to_string(::getpid()) + "_" + info->name());
    // Clears what an aborted run with the same pid may have left; a missing folder is no error
    // here. The folder is not created again, so opening a store also has to create it.
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path File() const { return folder_ / SettingsStore::kFileName; }

  static std::string ReadAll(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, so comparing with known content fails
    // instead of throwing.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  static void WriteAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a store opens it. Existing content is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  fs::path folder_;
};

TEST_F(SettingsStoreTest, TypedValuesDefaultsAndDeletion) {
  SettingsStore store;  // not opened: memory only
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetInt("missing", 7), 7);
  EXPECT_EQ(store.GetFloat("missing", 0.5f), 0.5f);
  EXPECT_EQ(store.GetString("missing", "dflt"), "dflt");
  EXPECT_FALSE(store.HasKey("missing"));

  store.SetInt("n", -42);
  store.SetFloat("f", 0.01f);
  store.SetString("s", "text");
  EXPECT_EQ(store.GetInt("n"), -42);
  // Compared exactly: 0.01f has no finite binary form, so this holds only if the very same float
  // comes back.
  EXPECT_EQ(store.GetFloat("f"), 0.01f);
  EXPECT_EQ(store.GetString("s"), "text");

  // A key read with the getter of another type gives the default.
  EXPECT_EQ(store.GetFloat("n", 3.0f), 3.0f);
  EXPECT_EQ(store.GetInt("s", 9), 9);
  EXPECT_EQ(store.GetString("f"), "");

  // Setting another type replaces the value.
  store.SetString("n", "now text");
  EXPECT_EQ(store.GetInt("n"), 0);
  EXPECT_EQ(store.GetString("n"), "now text");

  store.DeleteKey("n");
  EXPECT_FALSE(store.HasKey("n"));
  EXPECT_TRUE(store.HasKey("f"));
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("f"));
  EXPECT_FALSE(store.HasKey("s"));
}

TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
  // Pasted into SQL text, this key would end its string literal and start a second statement. It
  // must be treated as plain data when written and when read.
  const std::string quote_key = "it's'; DROP TABLE settings; --";
  // The length is given because the constructor from a C string would stop at the NUL and yield
  // just "a". The later check that "a" is absent shows that the key was not cut there.
  const std::string nul_key("a\0b", 3);
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(folder_));
    EXPECT_TRUE(store.IsOpen());
    store.SetInt("ResVersion", 12);
    store.SetInt("big", 2147483647);
    store.SetFloat("m_musicSize", 0.37f);
    store.SetString(quote_key, "value with 'quotes' and \"more\"");
    store.SetString(nul_key, std::string("x\0y", 3));
    store.SetString("utf8", "\xE5\xAE\xA0\xE7\x89\xA9");
    store.SetInt("gone", 5);
    store.DeleteKey("gone");
    // The earlier 12 must not win after reopening, nor may a second row for the same key remain in
    // its way.
    store.SetInt("ResVersion", 13);  // replaced in place
  }
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(folder_));
    EXPECT_EQ(store.GetInt("ResVersion"), 13);
    EXPECT_EQ(store.GetInt("big"), 2147483647);
    EXPECT_EQ(store.GetFloat("m_musicSize"), 0.37f);
    EXPECT_EQ(store.GetString(quote_key), "value with 'quotes' and \"more\"");
    EXPECT_EQ(store.GetString(nul_key), std::string("x\0y", 3));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetString("utf8"), "\xE5\xAE\xA0\xE7\x89\xA9");
    EXPECT_FALSE(store.HasKey("gone"));

    // Close forgets; opening again reads the file back.
    store.Close();
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.HasKey("ResVersion"));
    ASSERT_TRUE(store.Open(folder_));
    EXPECT_EQ(store.GetInt("ResVersion"), 13);

    // Deletion has to reach the file as well as memory; the third store below starts from the file
    // and shows it.
    store.DeleteAll();
  }
  SettingsStore store;
  ASSERT_TRUE(store.Open(folder_));
  EXPECT_FALSE(store.HasKey("ResVersion"));
  EXPECT_FALSE(store.HasKey(quote_key));
}

TEST_F(SettingsStoreTest, WhatIsAcceptedReadsBackTheSameAndTheRestIsRefusedAtOnce) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Edge values of float that must survive storage bit for bit, among them the smallest denormal
  // and a negative zero.
  const std::pair<const char*, float> floats[] = {
      {"inf", std::numeric_limits<float>::infinity()}, {"negInf", -std::numeric_limits<float>::infinity()},
      {"negZero", -0.0f}, {"tiny", std::numeric_limits<float>::denorm_min()},
      {"max", std::numeric_limits<float>::max()},
  };
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(folder_));
    // Created after Open, so the error count below covers just the refused calls.
    LogCapture log;
    store.SetInt("", 7);
    store.SetString("", "x");
    store.SetFloat("m_musicSize", nan);
    store.SetFloat("m_soundSize", 0.5f);
    store.SetFloat("m_soundSize", nan);  // the value before stays
    // Checked before the restart as well: SQLite stores NaN as NULL, so a NaN accepted in memory
    // would seem to work until the next start.
    EXPECT_FALSE(store.HasKey(""));
    EXPECT_FALSE(store.HasKey("m_musicSize"));
    EXPECT_EQ(store.GetFloat("m_soundSize"), 0.5f);
    // Two empty keys and two NaN values make four errors.
    EXPECT_EQ(log.Count(LogLevel::Error), 4u) << log.Dump();
    for (const auto& [key, value] : floats) store.SetFloat(key, value);
    store.SetString("emptyText", "");
    store.SetInt("min", std::numeric_limits<int>::min());
  }
  SettingsStore store;
  ASSERT_TRUE(store.Open(folder_));
  EXPECT_FALSE(store.HasKey(""));
  EXPECT_FALSE(store.HasKey("m_musicSize"));
  EXPECT_EQ(store.GetFloat("m_soundSize"), 0.5f);
  for (const auto& [key, value] : floats) {
    ASSERT_TRUE(store.HasKey(key)) << key;
    const float read = store.GetFloat(key);
    // Compares bits because -0.0f == 0.0f is true and would hide a lost sign.
    EXPECT_EQ(std::memcmp(&read, &value, sizeof read), 0) << key << " read back as " << read;
  }
  EXPECT_TRUE(store.HasKey("emptyText"));
  // The default "unset" tells a stored empty string from a missing key, which would return the
  // default.
  EXPECT_EQ(store.GetString("emptyText", "unset"), "");
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
}

TEST_F(SettingsStoreTest, CorruptDatabaseIsMovedAsideAndAFreshOneStarted) {
  // Does not begin with the header that SQLite expects of a database file.
  const std::string garbage(4096, '\x5a');
  WriteAll(File(), garbage);
  {
    LogCapture log;
    SettingsStore store;
    EXPECT_TRUE(store.Open(folder_));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "settings.db.bad"));
    EXPECT_FALSE(store.HasKey("anything"));
    store.SetInt("after", 1);
  }
  // The damaged file is kept byte for byte, so its content can still be examined.
  EXPECT_EQ(ReadAll(folder_ / "settings.db.bad"), garbage);
  {
    // The replacement is a real database on disk, not a fallback in memory: the value set above is
    // still there.
    SettingsStore store;
    ASSERT_TRUE(store.Open(folder_));
    EXPECT_EQ(store.GetInt("after"), 1);
  }

  // A second bad file does not overwrite the first one kept aside.
  WriteAll(File(), "SQLite format 3");  // truncated header
  LogCapture log;
  SettingsStore store;
  EXPECT_TRUE(store.Open(folder_));
  EXPECT_EQ(ReadAll(folder_ / "settings.db.bad"), garbage);
  EXPECT_EQ(ReadAll(folder_ / "settings.db.bad1"), "SQLite format 3");
  // This value lived in the database that was just overwritten by the truncated file, so the new
  // one must start empty.
  EXPECT_FALSE(store.HasKey("after"));
}

TEST_F(SettingsStoreTest, UnusableLocationsFallBackToMemory) {
  // A directory where the database should be: unreadable, moved aside.
  fs::create_directories(File());
  {
    LogCapture log;
    SettingsStore store;
    // Moving the directory aside frees the name, so opening still succeeds, though with an error
    // logged.
    EXPECT_TRUE(store.Open(folder_));
    EXPECT_GE(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(fs::is_directory(folder_ / "settings.db.bad"));
  }

  // A folder that cannot exist (below a regular file): memory only.
  WriteAll(folder_ / "plain", "x");
  LogCapture log;
  SettingsStore store;
  // The path given as the folder is itself a regular file, so no database can be created under it.
  // Open reports this, yet the setters and getters below keep working.
  EXPECT_FALSE(store.Open(folder_ / "plain"));
  EXPECT_FALSE(store.IsOpen());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "memory only"));
  store.SetString("k", "v");
  EXPECT_EQ(store.GetString("k"), "v");
}

TEST_F(SettingsStoreTest, RowsOfUnknownKindAreSkipped) {
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(folder_));
    store.SetInt("good", 3);
  }
  // Plants rows through SQLite itself, since the typed setters cannot produce them. The first
  // store has created the table and is gone by now. The inserts name no columns, so they rely on
  // the table having exactly two: key, then value.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO settings VALUES('blob', x'0102');"
                         "INSERT INTO settings VALUES('null', NULL);"
                         "INSERT INTO settings VALUES('huge', 9000000000);"
                         "INSERT INTO settings VALUES('wide', 1e300);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  LogCapture log;
  SettingsStore store;
  ASSERT_TRUE(store.Open(folder_));
  EXPECT_EQ(store.GetInt("good"), 3);
  // A blob and a NULL match none of the three types; 9000000000 exceeds the int maximum of
  // 2147483647, and 1e300 exceeds the float maximum of about 3.4e38.
  for (const char* key : {"blob", "null", "huge", "wide"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, key)) << key;
  }
  // One bad row costs a warning and no more: the file is not treated as corrupt, and "good" stays
  // readable.
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace engine
