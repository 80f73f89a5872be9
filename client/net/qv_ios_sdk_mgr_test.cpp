#include "client/net/qv_ios_sdk_mgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/engine/log.h"
#include "platform/zip/zip_archive.h"

namespace {

namespace fs = std::filesystem;

class IosUnzipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("qv_ios_unzip_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Write(const std::string& name, const qvzip::ZipWriter& writer) {
    std::string error;
    fs::path file = root_ / name;
    EXPECT_TRUE(writer.WriteTo(file, &error)) << error;
    return file.string();
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  fs::path root_;
  QVIosSdkMgr mgr_;
};

TEST_F(IosUnzipTest, UnpacksFilesAndFoldersWithThePassword) {
  std::string zip = Write("res.zip", qvzip::ZipWriter()
                                         .AddDirectory("tables/")
                                         .Add("tables/a.bytes", std::string(5000, 'a'), qvzip::Encryption::Aes256,
                                              "zip-s3cret")
                                         .Add("b.txt", "bee", qvzip::Encryption::Aes256, "zip-s3cret"));
  engine::LogCapture log;
  fs::path out = root_ / "out";
  mgr_.unzip(zip + "," + out.string() + "/,zip-s3cret");
  mgr_.WaitForJob();
  EXPECT_EQ(mgr_.UnzipState(), 1);
  EXPECT_DOUBLE_EQ(QVIosSdkMgr::Percent(), 1.0);
  EXPECT_EQ(Read(out / "tables/a.bytes"), std::string(5000, 'a'));
  EXPECT_EQ(Read(out / "b.txt"), "bee");
  EXPECT_TRUE(log.Contains("decompressedSize=5003"));
  EXPECT_TRUE(log.Contains("UnzipFile Succ"));
  EXPECT_FALSE(log.Contains("s3cret"));
}

TEST_F(IosUnzipTest, RefusesEntriesThatWouldLandOutsideTheFolder) {
  std::string zip = Write("evil.zip", qvzip::ZipWriter().Add("ok.txt", "fine").Add("../escaped.txt", "bad"));
  engine::LogCapture log;
  mgr_.unzip(zip + "," + (root_ / "out").string() + "/");
  mgr_.WaitForJob();
  EXPECT_EQ(mgr_.UnzipState(), -1);
  EXPECT_FALSE(fs::exists(root_ / "escaped.txt"));
  EXPECT_FALSE(fs::exists(root_ / "out" / "ok.txt"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unzip error: e="));
}

TEST_F(IosUnzipTest, UnusableArchivesAndBadRequests) {
  std::string folders = Write("folders.zip", qvzip::ZipWriter().AddDirectory("a/").AddDirectory("a/b/"));
  engine::LogCapture log;
  mgr_.unzip(folders + "," + (root_ / "out").string() + "/");
  mgr_.WaitForJob();
  EXPECT_EQ(mgr_.UnzipState(), -2);
  EXPECT_FALSE(fs::exists(root_ / "out"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "state = -2"));

  mgr_.unzip((root_ / "missing.zip").string() + "," + (root_ / "out").string() + "/");
  mgr_.WaitForJob();
  EXPECT_EQ(mgr_.UnzipState(), -2);

  log.Clear();
  mgr_.unzip("no-comma-here");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unzip failed: no comma in param"));
  EXPECT_FALSE(log.Contains("Unzip: start"));  // nothing started

  // An empty path ends the job at once and leaves the last outcome.
  mgr_.unzip("," + (root_ / "out").string() + "/");
  mgr_.WaitForJob();
  EXPECT_EQ(mgr_.UnzipState(), -2);
}

TEST_F(IosUnzipTest, FourPartsKeepTheEarlierPassword) {
  std::string zip = Write("p.zip", qvzip::ZipWriter().Add("x.txt", "x", qvzip::Encryption::Aes256, "pw1"));
  mgr_.unzip(zip + "," + (root_ / "one").string() + "/,pw1");
  mgr_.WaitForJob();
  ASSERT_EQ(mgr_.UnzipState(), 1);
  mgr_.unzip(zip + "," + (root_ / "two").string() + "/,other,extra");
  mgr_.WaitForJob();
  EXPECT_EQ(mgr_.UnzipState(), 1);
  EXPECT_EQ(Read(root_ / "two" / "x.txt"), "x");
}

}  // namespace
