/*
 * Runs real download jobs against a local resource host, then checks the end state, the requests
 * the host saw and the files left on disk. A typical test serves zip files, may script a fault for
 * a path, and calls Run, which starts the job and waits for its worker to end. Run reuses an
 * existing job, so a second call in the same test is a retry on the same object; a test that needs
 * a fresh job resets or replaces it first.
 */
#include "client/app/qv_res_download.h"

#include <unistd.h>

#include "client/app/qv_res_download_test_support.h"
#include "testkit/loopback_resource_host.h"
#include "testkit/poll.h"

namespace {

using namespace qvrestest;
using testkit::ResourceFault;
using testkit::ResourceScript;

protocol::VersionItem Item(const std::string& url, const std::string& version = "1") {
  protocol::VersionItem item;
  item.url = url;
  item.version = version;
  return item;
}

class DownloadTest : public ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    ASSERT_TRUE(host.Start());
    options.unzipPauseMs = 0;
    options.connectTimeoutMs = 5000;
  }
  void TearDown() override {
    host.Stop();
    ResTest::TearDown();
  }
  // Both conditions are needed: a final state counts only once the worker has ended, and an ended
  // worker only with a final state. E_IDLE never satisfies this, so the empty-list case calls Main
  // directly and does not use Run.
  bool Ended() {
    return testkit::PollUntil([&] {
      const auto s = DownloadMgr::mStaStatus.load();
      return !job->IsRunning() && s != DownloadMgr::E_IDLE && s != DownloadMgr::E_DOWNLOADING &&
             s != DownloadMgr::E_UNZIP_NOW;
    });
  }
  // A failed ASSERT_TRUE leaves only this helper, not the test that called it, so the checks after
  // Run still execute.
  void Run(const std::vector<protocol::VersionItem>& res) {
    if (!job) job = std::make_unique<DownloadMgr>(options);
    job->Main(res);
    ASSERT_TRUE(Ended());
  }

  // Where the job keeps a package file.
  fs::path Pkg(const std::string& name) const { return data / DownloadMgr::kDownloadFolder / name; }

  testkit::LoopbackResourceHost host;
  DownloadMgr::Options options;
  // Declared last and so destroyed first: its destructor joins the worker while the other members
  // still exist.
  std::unique_ptr<DownloadMgr> job;
};

TEST_F(DownloadTest, FetchesEveryPackageThenUnpacksAndDeletesThem) {
  const std::string a = Noise(70000, 1), b = Noise(3000, 2);
  // No folder entries: parents are created.
  host.Serve("/res/p1.zip", Zip({{"AssetBundles/ui/a.ab", a}}));
  host.Serve("/res/p2.zip", Zip({{"Xml/RC2/b.rc2", b}, {"top.txt", "t"}}));
  // The first URL carries a query, which must not become part of the file name checked below.
  Run({Item(host.Url("/res/p1.zip?sig=1"), "3"), Item(host.Url("/res/p2.zip"), "4")});

  EXPECT_EQ(DownloadMgr::mStaStatus, DownloadMgr::E_DOWNLOAD_FINISHED) << DownloadMgr::LastError();
  EXPECT_EQ(ReadAll(data / "AssetBundles/ui/a.ab"), a);
  EXPECT_EQ(ReadAll(data / "Xml/RC2/b.rc2"), b);
  EXPECT_EQ(ReadAll(data / "top.txt"), "t");
  for (const char* name : {"p1.zip", "p2.zip", "p1.zip.tmp", "p2.zip.tmp"}) EXPECT_FALSE(fs::exists(data / name)) << name;
  auto list = job->UrlList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].mFileName, "p1.zip");
  // mIndex counts from one, so the second of two packages has index 2 and total 2.
  EXPECT_EQ(list[1].mIndex, 2);
  EXPECT_EQ(list[1].mTotal, 2);
  for (const auto& r : host.Requests()) EXPECT_TRUE(r.range.empty());

  // Every package already on disk: no request, all unpacked and deleted.
  const size_t requests = host.Requests().size();
  // These archives differ from the ones the host serves, so finding again2.txt later proves that
  // the copies on disk were unpacked.
  WriteAll(Pkg("p1.zip"), Zip({{"again.txt", "x"}}));
  WriteAll(Pkg("p2.zip"), Zip({{"again2.txt", "y"}}));
  Run({Item(host.Url("/res/p1.zip")), Item(host.Url("/res/p2.zip"))});
  EXPECT_EQ(DownloadMgr::mStaStatus, DownloadMgr::E_DOWNLOAD_FINISHED);
  EXPECT_EQ(host.Requests().size(), requests);
  EXPECT_TRUE(fs::exists(data / "again2.txt"));
  EXPECT_FALSE(fs::exists(Pkg("p2.zip")));
}

// A kept ".tmp" file is resumed; the host's answer decides what happens.
TEST_F(DownloadTest, ResumeAcceptsOnlyAMatching206) {
  // Noise does not compress, which keeps the archive well above the 50000 bytes used as the part
  // already fetched.
  const std::string zip = Zip({{"big.bin", Noise(120000, 3)}});
  const size_t kept = 50000;
  struct Case {
    ResourceFault fault;
    DownloadMgr::State end;
    bool tmpKept;
  } cases[] = {
      {ResourceFault::None, DownloadMgr::E_DOWNLOAD_FINISHED, false},
      {ResourceFault::IgnoreRange, DownloadMgr::E_DOWNLOAD_FINISHED, false},  // 200: from zero
      {ResourceFault::WrongRange, DownloadMgr::E_DOWNLOAD_ERROR, true},
      {ResourceFault::RangeNotSatisfiable, DownloadMgr::E_DOWNLOAD_ERROR, false},
      {ResourceFault::NotFound, DownloadMgr::E_DOWNLOAD_ERROR, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    // Without this, the file unpacked by an earlier case would make the check on big.bin wrong for
    // a case that ends in an error.
    fs::remove(data / "big.bin");
    host.Serve("/big.zip", zip);
    host.Script("/big.zip", ResourceScript{c.fault});
    WriteAll(Pkg("big.zip.tmp"), zip.substr(0, kept));
    job.reset();
    Run({Item(host.Url("/big.zip"))});
    EXPECT_EQ(DownloadMgr::mStaStatus, c.end) << DownloadMgr::LastError();
    // The kept bytes have offsets 0 to 49999, so the request must start at 50000.
    EXPECT_EQ(host.Requests().back().range, "bytes=50000-");
    EXPECT_EQ(fs::exists(Pkg("big.zip.tmp")), c.tmpKept);
    if (c.tmpKept) {
      // An unchanged length shows that nothing from the rejected reply was appended to the kept
      // part.
      EXPECT_EQ(fs::file_size(Pkg("big.zip.tmp")), kept);
    }
    EXPECT_EQ(fs::exists(data / "big.bin"), c.end == DownloadMgr::E_DOWNLOAD_FINISHED);
    if (c.end == DownloadMgr::E_DOWNLOAD_ERROR) {
      EXPECT_FALSE(DownloadMgr::LastError().empty());
    }
    fs::remove(Pkg("big.zip.tmp"));
  }
}

TEST_F(DownloadTest, AShortOrLengthlessTransferEndsInErrorAndResumesOnRetry) {
  const std::string content = Noise(90000, 4);
  const std::string zip = Zip({{"pack/c.bin", content}});
  host.Serve("/c.zip", zip);
  // The fault must hit only the first request, because the retry below has to receive the rest of
  // the file.
  host.Script("/c.zip", ResourceScript{ResourceFault::CutShort, 30000, {}, 1});
  engine::LogCapture log;
  Run({Item(host.Url("/c.zip"))});
  EXPECT_EQ(DownloadMgr::mStaStatus, DownloadMgr::E_DOWNLOAD_ERROR);
  EXPECT_FALSE(fs::exists(Pkg("c.zip")));
  ASSERT_TRUE(fs::exists(Pkg("c.zip.tmp")));
  // How much reaches the disk before the cut can vary, so the length is only bounded here and the
  // real value goes into the expected range: 30000 kept bytes would give "bytes=30000-".
  const auto kept = fs::file_size(Pkg("c.zip.tmp"));
  EXPECT_GT(kept, 0u);
  EXPECT_LE(kept, 30000u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "c.zip")) << log.Dump();

  // The same job again: asks for the rest and completes.
  Run({Item(host.Url("/c.zip"))});
  EXPECT_EQ(DownloadMgr::mStaStatus, DownloadMgr::E_DOWNLOAD_FINISHED) << DownloadMgr::LastError();
  EXPECT_EQ(host.Requests().back().range, "bytes=" + std::to_string(kept) + "-");
  EXPECT_EQ(ReadAll(data / "pack/c.bin"), content);

  // No length: nothing is moved into place.
  host.Serve("/d.zip", zip);
  host.Script("/d.zip", ResourceScript{ResourceFault::NoLength});
  Run({Item(host.Url("/d.zip"))});
  EXPECT_EQ(DownloadMgr::mStaStatus, DownloadMgr::E_DOWNLOAD_ERROR);
  EXPECT_FALSE(fs::exists(Pkg("d.zip")));
  EXPECT_NE(DownloadMgr::LastError().find("no length"), std::string::npos);
}

// Unpacking waits until the whole list is fetched. The first package therefore stays on disk after
// the failure, and the retry needs just one request, for the second.
TEST_F(DownloadTest, SecondPackageFailingKeepsTheFirstForTheRetry) {
  host.Serve("/a.zip", Zip({{"a.txt", "A"}}));
  host.Serve("/b.zip", Zip({{"b.txt", "B"}}));
  host.Script("/b.zip", ResourceScript{ResourceFault::NotFound, 0, {}, 1});
  const std::vector<protocol::VersionItem> res{Item(host.Url("/a.zip")), Item(host.Url("/b.zip"))};
  Run(res);
  EXPECT_EQ(DownloadMgr::mStaStatus, DownloadMgr::E_DOWNLOAD_ERROR);
  EXPECT_TRUE(fs::exists(Pkg("a.zip")));
  EXPECT_FALSE(fs::exists(data / "a.txt"));  // nothing unpacked yet
  const size_t before = host.Requests().size();
  Run(res);
  EXPECT_EQ(DownloadMgr::mStaStatus, DownloadMgr::E_DOWNLOAD_FINISHED);
  ASSERT_EQ(host.Requests().size(), before + 1);
  EXPECT_EQ(host.Requests().back().path, "/b.zip");
  EXPECT_TRUE(fs::exists(data / "a.txt"));
  EXPECT_TRUE(fs::exists(data / "b.txt"));
}

TEST_F(DownloadTest, HostileZipIsRefusedWithEachEntryNamed) {
  const std::vector<std::string> bad = {"../escape.txt", "/abs.txt", "dir\\back.txt", "C:/drive.txt",
                                        "a/../../up.txt"};
  // The acceptable entry comes first, so its absence afterwards shows that the names are checked
  // before anything is written.
  std::vector<std::pair<std::string, std::string>> files{{"ok.txt", "fine"}};
  for (const auto& name : bad) files.push_back({name, "evil"});
  host.Serve("/evil.zip", Zip(files));
  host.Serve("/good.zip", Zip({{"never.txt", "n"}}));
  engine::LogCapture log;
  Run({Item(host.Url("/evil.zip")), Item(host.Url("/good.zip"))});
  EXPECT_EQ(DownloadMgr::mStaStatus, DownloadMgr::E_UNZIP_FAILED);
  for (const auto& name : bad) EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'" + name + "'")) << name;
  EXPECT_TRUE(log.Contains("unzip error: e="));
  EXPECT_FALSE(fs::exists(data / "ok.txt"));  // the whole archive is refused
  // The data folder is root/data. "../escape.txt" would land directly in root, and so would
  // "a/../../up.txt", whose first step up only cancels "a".
  EXPECT_FALSE(fs::exists(root / "escape.txt"));
  EXPECT_FALSE(fs::exists(root / "up.txt"));
  EXPECT_FALSE(fs::exists("/abs.txt"));
  EXPECT_FALSE(fs::exists(Pkg("evil.zip")));   // the failed package is deleted
  EXPECT_FALSE(fs::exists(data / "never.txt"));  // later packages are not unpacked
  EXPECT_TRUE(fs::exists(Pkg("good.zip")));
}

// The query "x=1/2" holds a slash, so the query has to be cut off before the last slash is looked
// for; otherwise the name would be "2".
TEST_F(DownloadTest, FileNamesComeFromTheUrlAsOneSafeName) {
  const std::pair<std::string, std::string> cases[] = {
      {"http://h/a/b/pack.zip", "pack.zip"}, {"pack.zip", "pack.zip"},
      {"http://h/p.zip?x=1/2", "p.zip"},     {"http://h/p.zip#frag", "p.zip"},
      {"http://h/dir/", ""},                 {"http://h/..", ""},
      {"http://h/.", ""},                    {"http://h/a\\..\\b.zip", ""},
  };
  for (const auto& [url, name] : cases) EXPECT_EQ(DownloadMgr::FileNameOf(url), name) << url;

  // The second URL yields no file name. That fails the whole list before any request is sent, even
  // for the valid first entry.
  Run({Item(host.Url("/a.zip")), Item(host.Url("/"))});
  EXPECT_EQ(DownloadMgr::mStaStatus, DownloadMgr::E_DOWNLOAD_ERROR);
  EXPECT_TRUE(host.Requests().empty());

  job = std::make_unique<DownloadMgr>(options);
  job->Main(std::vector<protocol::VersionItem>{});
  EXPECT_EQ(DownloadMgr::mStaStatus, DownloadMgr::E_IDLE);
  EXPECT_FALSE(job->IsRunning());
}

TEST_F(DownloadTest, APackageNamedLikeADataFileNeverTouchesIt) {
  {
    // The inner block ends this store's life before the file's bytes are read for the later
    // comparison.
    engine::SettingsStore store;
    ASSERT_TRUE(store.Open(data));
    store.SetInt("DeviceActiveFlag", 1);
  }
  const std::string before = ReadAll(data / engine::SettingsStore::kFileName);
  ASSERT_FALSE(before.empty());
  WriteAll(data / "UserAccountPw", "remembered");
  host.Serve("/v7/settings.db", "not a package");
  // Only this package is a real zip. Both are fetched, then the job ends in E_UNZIP_FAILED because
  // the other one cannot be opened as an archive.
  host.Serve("/v7/UserAccountPw", Zip({{"fine.txt", "f"}}));
  Run({Item(host.Url("/v7/UserAccountPw")), Item(host.Url("/v7/settings.db"))});

  EXPECT_EQ(DownloadMgr::mStaStatus, DownloadMgr::E_UNZIP_FAILED);
  EXPECT_EQ(host.Requests().size(), 2u);  // both fetched: a data file is never taken for a package
  EXPECT_EQ(ReadAll(data / engine::SettingsStore::kFileName), before);
  EXPECT_EQ(ReadAll(data / "UserAccountPw"), "remembered");
  engine::SettingsStore store;
  ASSERT_TRUE(store.Open(data));
  EXPECT_EQ(store.GetInt("DeviceActiveFlag"), 1);
  for (const DownloadMgr::UrlInfo& info : job->UrlList())
    EXPECT_EQ(fs::path(info.mFilePath).parent_path(), data / DownloadMgr::kDownloadFolder) << info.mFilePath;
}

TEST_F(DownloadTest, DestroyingTheJobStopsAStalledFetch) {
  host.Serve("/slow.zip", Zip({{"s.txt", "s"}}));
  // The 20 second delay is far above the 5 second limit checked below, so the test passes only if
  // destroying the job interrupts the fetch instead of waiting it out.
  host.Script("/slow.zip", ResourceScript{ResourceFault::None, 0, std::chrono::seconds(20)});
  job = std::make_unique<DownloadMgr>(options);
  job->Main(std::vector<protocol::VersionItem>{Item(host.Url("/slow.zip"))});
  // Waits for the request to arrive, so that the destructor meets a running fetch and not a worker
  // that has yet to start one.
  ASSERT_TRUE(testkit::PollUntil([&] { return !host.Requests().empty(); }));
  const auto started = std::chrono::steady_clock::now();
  job.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_FALSE(fs::exists(Pkg("slow.zip")));
  EXPECT_FALSE(fs::exists(data / "s.txt"));
}

TEST_F(DownloadTest, ConnectFailureEndsInError) {
  // The host is not needed here: the job gets a local port where no server is expected, so
  // connecting itself fails.
  host.Stop();
  Run({Item("http://127.0.0.1:1/none.zip")});
  EXPECT_EQ(DownloadMgr::mStaStatus, DownloadMgr::E_DOWNLOAD_ERROR);
  EXPECT_FALSE(DownloadMgr::LastError().empty());
}

}  // namespace
