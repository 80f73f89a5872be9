/*
 * Runs the archive code against zip files that ZipWriter builds on the spot, so writer and reader
 * are tested through each other. The cases cover listing and reading, corrupt input, passwords,
 * name checks, extraction, and entries that hold more than they declare, the last with archives
 * patched by fixture::WithDeclaredSize. The extraction cases check the disk as well as the result,
 * since a refusal must leave nothing behind.
 */
#include "platform/zip/zip_archive.h"
#include "platform/zip/zip_fixture.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace qvzip {
namespace {

namespace fs = std::filesystem;

class ZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qvzip-test-" + std::to_string(std::random_device{}()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Make(const ZipWriter& writer) {
    std::string error;
    auto bytes = writer.Finish(&error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or("");
  }
  // Uses EXPECT, not ASSERT, because gtest's fatal assertions work only in functions returning
  // void. A null archive can therefore reach the caller.
  std::unique_ptr<ZipArchive> OpenBytes(std::string bytes) {
    std::string error;
    auto archive = ZipArchive::OpenMemory(std::move(bytes), &error);
    EXPECT_NE(archive, nullptr) << error;
    return archive;
  }
  fs::path dir_;
};

TEST_F(ZipTest, ListsAndReadsEntries) {
  ZipWriter writer;
  // The explicit length is needed: the literal starts with a zero byte, and a plain conversion
  // from it would give an empty string.
  writer.AddDirectory("Xml/").Add("Xml/a.txt", "hello").Add("b.bin", std::string("\0\1\2", 3));
  ASSERT_TRUE(writer.WriteTo(dir_ / "plain.zip", nullptr));
  std::string error;
  auto archive = ZipArchive::Open(dir_ / "plain.zip", &error);
  ASSERT_NE(archive, nullptr) << error;
  ASSERT_EQ(archive->entries().size(), 3u);
  EXPECT_TRUE(archive->Find("Xml/")->directory);
  EXPECT_EQ(archive->Find("Xml/a.txt")->size, 5u);
  EXPECT_EQ(archive->Read("Xml/a.txt", &error), "hello");
  EXPECT_EQ(archive->Read("b.bin", &error), std::string("\0\1\2", 3));
  EXPECT_FALSE(archive->Read("missing", &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST_F(ZipTest, MissingOrCorruptArchiveFailsWithText) {
  std::string error;
  EXPECT_EQ(ZipArchive::Open(dir_ / "none.zip", &error), nullptr);
  EXPECT_NE(error.find("none.zip"), std::string::npos);
  error.clear();
  EXPECT_EQ(ZipArchive::OpenMemory("PK\3\4 this is not a zip", &error), nullptr);
  EXPECT_FALSE(error.empty());
  // A valid archive cut short.
  std::string bytes = Make(ZipWriter().Add("a.txt", std::string(1000, 'x')));
  // Half the bytes lack the end of central directory record, which closes a zip file and is where
  // a reader starts.
  EXPECT_EQ(ZipArchive::OpenMemory(bytes.substr(0, bytes.size() / 2), &error), nullptr);
}

TEST_F(ZipTest, PasswordProtectedEntries) {
  std::vector<Encryption> methods = {Encryption::TraditionalPkware};
  if (zip_encryption_method_supported(ZIP_EM_AES_256, 1)) methods.push_back(Encryption::Aes256);
  for (Encryption method : methods) {
    SCOPED_TRACE(static_cast<int>(method));
    auto archive = OpenBytes(Make(ZipWriter().Add("secret.txt", "the data", method, "pw123")));
    ASSERT_NE(archive, nullptr);
    EXPECT_TRUE(archive->Find("secret.txt")->encrypted);
    std::string error;
    EXPECT_FALSE(archive->Read("secret.txt", &error));  // no password set
    // Traditional encryption has only a small check value at the start, so a wrong password may
    // fail at opening or later at the checksum; both count as a failed read.
    EXPECT_FALSE(archive->Read("secret.txt", "wrong", &error));
    EXPECT_EQ(archive->Read("secret.txt", "pw123", &error), "the data") << error;
    archive->SetPassword("pw123");
    EXPECT_EQ(archive->Read("secret.txt", &error), "the data");
    // The failure text never carries the password.
    archive->SetPassword("sesame-9");
    EXPECT_FALSE(archive->Read("secret.txt", &error));
    EXPECT_EQ(error.find("sesame-9"), std::string::npos);
  }
}

TEST_F(ZipTest, UnsafeNames) {
  // The name with backslashes is refused for those, not for its "..", as steps are split at "/"
  // alone.
  for (const char* name : {"../x", "a/../../x", "..", "/etc/passwd", "a\\..\\x", "C:/x", ""})
    EXPECT_FALSE(ZipArchive::IsSafeName(name)) << name;
  for (const char* name : {"x", "a/b/c.txt", "a..b/c", "dir/", "./x"})
    EXPECT_TRUE(ZipArchive::IsSafeName(name)) << name;
}

TEST_F(ZipTest, ExtractRefusesEntriesOutsideTheFolderAndWritesNothing) {
  struct Case {
    const char* label;
    ZipWriter writer;
  };
  std::vector<Case> cases;
  // ok.txt comes first in each archive and is harmless, so its absence afterwards shows that all
  // entries are checked before any is written.
  cases.push_back({"parent step", ZipWriter().Add("ok.txt", "1").Add("../x", "evil")});
  cases.push_back({"absolute", ZipWriter().Add("ok.txt", "1").Add("/tmp/qvzip-abs-x", "evil")});
  cases.push_back({"symlink", ZipWriter().Add("ok.txt", "1").AddSymlink("link", "/etc")});
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto archive = OpenBytes(Make(c.writer));
    ASSERT_NE(archive, nullptr);
    const fs::path out = dir_ / "out" / c.label;
    std::string error;
    EXPECT_FALSE(archive->ExtractAll(out, &error));
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(out / "ok.txt"));
    EXPECT_FALSE(fs::exists(dir_ / "out" / "x"));
  }
  EXPECT_FALSE(fs::exists("/tmp/qvzip-abs-x"));
}

TEST_F(ZipTest, ExtractRefusesToFollowALinkInTheFolder) {
  fs::create_directories(dir_ / "out");
  fs::create_directories(dir_ / "elsewhere");
  fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "out" / "sub");
  // The name passes IsSafeName and the entry is no link; only the link already on disk, found by
  // PassesThroughLink, gives a reason to refuse.
  auto archive = OpenBytes(Make(ZipWriter().Add("sub/x.txt", "evil")));
  std::string error;
  EXPECT_FALSE(archive->ExtractAll(dir_ / "out", &error));
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere" / "x.txt"));
}

TEST_F(ZipTest, ExtractsEncryptedTreeWithProgress) {
  auto archive = OpenBytes(Make(ZipWriter()
                                    .AddDirectory("Xml/")
                                    .Add("Xml/RC2/items.pb", "items", Encryption::TraditionalPkware,
                                         "k")
                                    .Add("readme.txt", "r")));
  // ExtractAll takes no password, so the stored one has to serve.
  archive->SetPassword("k");
  std::vector<size_t> steps;
  std::string error;
  ASSERT_TRUE(archive->ExtractAll(dir_ / "out", &error,
                                  [&](size_t done, size_t total) {
                                    EXPECT_EQ(total, 3u);
                                    steps.push_back(done);
                                  }))
      << error;
  // Directories count too: one step for Xml/ and two for the files. Xml/RC2 has no entry of its
  // own, so it adds no step although extraction creates it.
  EXPECT_EQ(steps, (std::vector<size_t>{1, 2, 3}));
  std::ifstream in(dir_ / "out" / "Xml/RC2/items.pb");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "items");
  EXPECT_FALSE(fs::exists(dir_ / "out" / "Xml/RC2/items.pb.part"));
}

TEST_F(ZipTest, EntriesAreReadOnlyUpToTheirDeclaredSize) {
  // A small archive whose entry announces 1 byte and inflates to 100,000.
  const std::string bytes = fixture::WithDeclaredSize(
      Make(ZipWriter().Add("bomb.txt", std::string(100000, 'a')).Add("ok.txt", "fine")), "bomb.txt", 1);
  ASSERT_LT(bytes.size(), 1000u);
  auto archive = OpenBytes(bytes);
  ASSERT_NE(archive, nullptr);
  ASSERT_EQ(archive->Find("bomb.txt")->size, 1u);
  std::string error;
  // ReadEntry asks for 1 - 0 + 1 = 2 bytes, gets both, and fails before the sink is called.
  EXPECT_FALSE(archive->Read("bomb.txt", &error));
  EXPECT_NE(error.find("declared size"), std::string::npos) << error;
  size_t passed = 0;
  EXPECT_FALSE(archive->ReadTo("bomb.txt", [&](const char*, size_t n) { return (passed += n) > 0; }, &error));
  EXPECT_LE(passed, 1u);
  // The declared sizes, 1 and 4 bytes, pass the checks made up front, so this fails while
  // streaming and has to clean up its .part file.
  EXPECT_FALSE(archive->ExtractAll(dir_ / "out", &error));
  EXPECT_FALSE(fs::exists(dir_ / "out" / "bomb.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "out" / "bomb.txt.part"));
  EXPECT_EQ(archive->Read("ok.txt", &error), "fine");

  // A declared size past the bound is refused before a byte is inflated.
  auto huge = OpenBytes(fixture::WithDeclaredSize(Make(ZipWriter().Add("huge.bin", "x")), "huge.bin", 0xF0000000u));
  ASSERT_NE(huge, nullptr);
  passed = 0;
  // 0xF0000000 is 4,026,531,840 bytes, above the default limit of 536,870,912, so ReadEntry
  // refuses before opening the entry.
  EXPECT_FALSE(huge->ReadTo("huge.bin", [&](const char*, size_t n) { return (passed += n) > 0; }, &error));
  EXPECT_EQ(passed, 0u);
  EXPECT_NE(error.find("limit"), std::string::npos) << error;
  EXPECT_FALSE(huge->ExtractAll(dir_ / "huge", &error));
  EXPECT_NE(error.find("refused"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir_ / "huge" / "huge.bin"));
  // The limit is read at each call, so lowering it affects an archive already open: 4 bytes
  // declared against 3 allowed.
  archive->SetMaxEntrySize(3);
  EXPECT_FALSE(archive->Read("ok.txt", &error));
}

}  // namespace
}  // namespace qvzip
