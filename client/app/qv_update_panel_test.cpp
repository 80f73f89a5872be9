/*
 * Runs the progress texts, the login panel and the extra-resource window against loopback servers,
 * with fake window services that record each dialog instead of showing it. The fixture resets the
 * process-wide state around every test and supplies widgets and version items. The widget tests
 * call FormatLength and Show directly, while the window tests serve zip packages, run engine
 * frames until a dialog or callback appears, and press the retry by calling the recorded onOk.
 * Stored versions and unpacked files then show whether the job went through.
 */
#include "client/app/qv_update_panel.h"

#include <unistd.h>

#include <algorithm>

#include "client/app/qv_ext_res_download.h"
#include "client/core/qv_macro.h"
#include "client/app/qv_res_download_test_support.h"
#include "client/core/qv_stored_settings.h"
#include "platform/events/messenger.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/protocol/codec.h"
#include "testkit/fake_providers.h"
#include "testkit/loopback_http_server.h"
#include "testkit/poll.h"
#include "testkit/loopback_resource_host.h"

namespace {

using namespace qvrestest;

// Keeps the state that the panel, the extra-resource manager and the fakes share. Tests change the
// player's level through the level reference and read the recorded questions through dialogs.
class PanelTest : public ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    events::Messenger::Reset();
    // Just the texts that the tests read in translated form are defined. The expectations rely on
    // a missing key coming back as itself, which is why a dialog title can be compared with
    // "UPDATE_RES_FAILED".
    uikit::Localization::Set("en", {{"DOWNLOAD_PREPARE", "Preparing"},
                                    {"DOWNLOAD_DOWNLOADING", "Fetching {0} ({1}/{2})"},
                                    {"UNZIP_NOW_EX", "Unpacking {0} ({1}/{2})"},
                                    {"DOWNLOAD_FAILED", "Fetch failed"},
                                    {"UNZIP_FAILED", "Unpack failed"}});
    uikit::Localization::set_language("en");
    // The extra-resource checks answer no when smallPackage is false, so the tests start with it
    // on and with a level above the limit of 10.
    Platform().ParseConfig("smallPackage = true\n");
    level = 20;
    ASSERT_TRUE(host.Start());
  }
  void TearDown() override {
    engine::Engine::Reset();  // windows go (and stop their jobs) before the host
    host.Stop();
    events::Messenger::Reset();
    // The manager is a singleton that remembers its check and reply, which would otherwise carry
    // over into the next test.
    QVExternalResDownloadDataMgr::Release();
    ResTest::TearDown();
  }
  static QVPlatformDataMgr& Platform() { return *QVPlatformDataMgr::SharedInstance(); }
  // Builds a full set of widgets on objects of their own, so a test can pass them to Show or wire
  // just some of them to a panel.
  QVProgressWidgets Widgets() {
    engine::GameObject* go = engine::GameObject::Create("Widgets");
    QVProgressWidgets w;
    w.slider = engine::GameObject::Create("S", go)->AddComponent<uikit::UIProgressBar>();
    w.tipLabel = engine::GameObject::Create("T", go)->AddComponent<uikit::UILabel>();
    w.lengthLabel = engine::GameObject::Create("L", go)->AddComponent<uikit::UILabel>();
    w.percentLabel = engine::GameObject::Create("P", go)->AddComponent<uikit::UILabel>();
    return w;
  }
  protocol::VersionItem Item(const std::string& path, const std::string& version) {
    protocol::VersionItem item;
    item.url = host.Url(path);
    item.version = version;
    return item;
  }

  testkit::LoopbackResourceHost host;
  testkit::FakeWindowServices windows;
  testkit::FakePlayerView player;
  // Both references point into the fakes above, so those have to be declared first.
  std::vector<QVQueryRequest>& dialogs = windows.queries;
  int32_t& level = player.level;
};

TEST(UpdateProgressLength, KilobytesBelowOneMegabyte) {
  // Each row is received, size and text. The unit follows the size alone: 1048575 stays in K and
  // rounds up to 1024K, while 1048576 gives 1M. #.# drops a zero on either side of the point, so 0
  // becomes an empty number and 512 of 2048 becomes ".5K".
  const std::tuple<int64_t, int64_t, std::string> cases[] = {
      {1048575, 1048575, "1024K/1024K"}, {1048576, 1048576, "1M/1M"},
      {0, 2048, "K/2K"},                 {512, 2048, ".5K/2K"},
      {12636, 1048576 * 3, "M/3M"},      {1258291, 1048576 * 3, "1.2M/3M"},
  };
  for (const auto& [recv, size, text] : cases) EXPECT_EQ(QVUpdateProgress::FormatLength(recv, size), text);
}

// One snapshot and one set of widgets serve the whole test, so text left over from an earlier step
// shows which labels a state does not touch.
TEST_F(PanelTest, EachStateWritesItsTextsAndSaysWhatNext) {
  QVProgressWidgets w = Widgets();
  w.lengthLabel->set_text("old");
  DownloadMgr::Progress p;
  // A default snapshot is idle: it writes the tip and leaves the length label alone.
  EXPECT_EQ(QVUpdateProgress::Show(p, w), QVProgressStep::KeepPolling);
  EXPECT_EQ(w.tipLabel->text(), "Preparing");
  EXPECT_EQ(w.lengthLabel->text(), "old");

  p.state = DownloadMgr::E_DOWNLOADING;
  p.hasDownload = true;
  p.download.mFileName = "b.zip";
  p.download.mIndex = 2;
  p.download.mTotal = 3;
  p.download.mFileSize = 0;  // no length yet: the length label stays
  QVUpdateProgress::Show(p, w);
  EXPECT_EQ(w.tipLabel->text(), "Fetching b.zip (2/3)");
  EXPECT_EQ(w.lengthLabel->text(), "old");
  p.download.mFileSize = 4096;
  // 1024 of 4096 bytes is 0.25, hence 25% on the label, and a size below 1048576 is given in K.
  p.download.mCurrRecvLen = 1024;
  QVUpdateProgress::Show(p, w);
  EXPECT_EQ(w.percentLabel->text(), "25%");
  EXPECT_FLOAT_EQ(w.slider->value(), 0.25f);
  EXPECT_EQ(w.lengthLabel->text(), "1K/4K");

  p.state = DownloadMgr::E_UNZIP_NOW;
  // Unpacking reads its name and position from p.unzip, so the download's values are copied there.
  p.unzip = p.download;
  p.unzipPercent = 0.5f;
  QVUpdateProgress::Show(p, w);
  EXPECT_EQ(w.tipLabel->text(), "Unpacking b.zip (2/3)");
  EXPECT_EQ(w.lengthLabel->text(), "");
  EXPECT_EQ(w.percentLabel->text(), "50%");

  // The order of the rows matters. Finished writes no tip, so the unpacking text stays, and E_MAX
  // falls to the default case and keeps the tip of the failed unzip before it.
  const std::tuple<DownloadMgr::State, QVProgressStep, std::string> ends[] = {
      {DownloadMgr::E_DOWNLOAD_FINISHED, QVProgressStep::Finished, "Unpacking b.zip (2/3)"},
      {DownloadMgr::E_DOWNLOAD_ERROR, QVProgressStep::FetchFailed, "Fetch failed"},
      {DownloadMgr::E_UNZIP_FAILED, QVProgressStep::UnzipFailed, "Unpack failed"},
      {DownloadMgr::E_MAX, QVProgressStep::KeepPolling, "Unpack failed"},
  };
  for (const auto& [state, step, tip] : ends) {
    p.state = state;
    EXPECT_EQ(QVUpdateProgress::Show(p, w), step);
    EXPECT_EQ(w.tipLabel->text(), tip);
  }

  // A file name from the server's URL shows exactly as written.
  p.state = DownloadMgr::E_DOWNLOADING;
  // The brackets look like colour markup. Show escapes them, so stripping the markup has to give
  // back the name unchanged.
  p.download.mFileName = "[ff0000]b[-].zip";
  QVUpdateProgress::Show(p, w);
  EXPECT_EQ(uikit::StripMarkup(w.tipLabel->text()), "Fetching [ff0000]b[-].zip (2/3)");
}

TEST_F(PanelTest, LoginPanelStoresTheVersionAfterTheEventAndRetriesAFailedFetch) {
  host.Serve("/a.zip", Zip({{"a.txt", "A"}}));
  host.Serve("/b.zip", Zip({{"b.txt", "B"}}));
  // The first pass fails on the second package with a missing file, and the retry is then served
  // the real archive.
  host.Script("/b.zip", testkit::ResourceScript{testkit::ResourceFault::NotFound, 0, {}, 1});
  engine::SettingsStore::Shared().SetInt(QVSettingKeys::kResVersion, 5);
  // -1 stands for no broadcast yet, since a stored version read by the listener would be 5 or 7
  // here.
  int seenVersion = -1;
  events::Messenger::AddListener<>(QVMacro::CST_DOWNLOAD_FINISHED, this, [&] {
    seenVersion = engine::SettingsStore::Shared().GetInt(QVSettingKeys::kResVersion);
  });
  QVAppState::m_staResVersion = 0;

  engine::GameObject* go = engine::GameObject::Create("UpdateResPanel");
  // The panel starts hidden, so the activeSelf check below proves that StartUpdateRes activates
  // it.
  go->SetActive(false);
  auto* panel = go->AddComponent<QVUpdateResPanel>();
  QVProgressWidgets w = Widgets();
  // The slider, length and percent widgets stay unset, which also covers the null checks in Show.
  panel->m_tipLabel = w.tipLabel.Get();
  protocol::VersionWSC reply;
  reply.res = {Item("/a.zip", "6"), Item("/b.zip", "7")};
  panel->StartUpdateRes(reply);
  EXPECT_TRUE(go->activeSelf());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return !dialogs.empty(); }, 30));
  EXPECT_EQ(w.tipLabel->text(), "Fetch failed");
  EXPECT_EQ(dialogs[0].title, "UPDATE_RES_FAILED");
  EXPECT_EQ(dialogs[0].okText, "RETRY");
  EXPECT_EQ(seenVersion, -1);

  // After a failed fetch the button calls UpdateResProc, which runs the same manager again and
  // deletes nothing first.
  dialogs[0].onOk();
  // The wait ends on the broadcast, yet both versions can be read right after it, because
  // FinishedStep stores them in the same call without giving up the frame.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return seenVersion != -1; }, 30));
  EXPECT_EQ(seenVersion, 5);  // listeners still read the old value
  EXPECT_EQ(engine::SettingsStore::Shared().GetInt(QVSettingKeys::kResVersion), 7);
  EXPECT_EQ(QVAppState::m_staResVersion, 7);  // what the next version check sends
  EXPECT_TRUE(fs::exists(data / "b.txt"));
  EXPECT_EQ(dialogs.size(), 1u);
  // The listener writes to a local of this test, so it is removed before that local goes out of
  // scope.
  events::Messenger::RemoveListener<>(QVMacro::CST_DOWNLOAD_FINISHED, this);
}

TEST_F(PanelTest, ExtraResourceGatesFollowTheCheck) {
  // The account server on loopback, reached through the HTTP manager.
  testkit::LoopbackHttpServer account;
  ASSERT_TRUE(account.Start());
  engine::GameObject::Create("HttpMgr")->AddComponent<QVNetworkProtocol::HttpMgr>();
  // Waits until no request is open, then decodes everything the account server has received so
  // far. The size of the result is therefore a running total, not the number since the last call.
  auto checks = [&] {
    std::vector<protocol::VersionSmallWCS> sent;
    EXPECT_TRUE(testkit::PollUntil([] {
      auto* http = QVNetworkProtocol::HttpMgr::m_self;
      return http->FinishedCount() == http->PendingCount();
    }));
    for (const testkit::ReceivedRequest& r : account.Requests()) {
      EXPECT_EQ(r.path, "/home/Code");
      EXPECT_EQ(r.id, 16002);
      EXPECT_TRUE(protocol::Decode(r.body, sent.emplace_back()));
    }
    return sent;
  };
  auto* mgr = QVExternalResDownloadDataMgr::SharedInstance();
  Platform().ParseConfig("smallPackage = true\nGameVersion = 1.2.0\ndomain = " + account.Url("") + "\n");
  // The check sends the stored extra-resource version as text, so 3 has to arrive as "3".
  engine::SettingsStore::Shared().SetInt(QVSettingKeys::kExtResVersion, 3);
  EXPECT_FALSE(mgr->CheckIfNeedDownload());  // not checked yet
  mgr->CheckVerReq();
  ASSERT_EQ(checks().size(), 1u);
  EXPECT_EQ(checks()[0].resversion.value_or(""), "3");
  EXPECT_EQ(checks()[0].version.value_or(""), "1.2.0");
  EXPECT_EQ(windows.requestWaits.size(), 1u);  // with the waiting window

  protocol::VersionSmallWSC reply;
  reply.res = {Item("/x.zip", "9")};
  // 10 is the last level at which the check by level answers no, and 11 below is the first that
  // passes.
  level = 10;
  mgr->ProcessData(reply);
  EXPECT_TRUE(dialogs.empty());  // level 10: no question after login
  EXPECT_FALSE(mgr->CheckIfNeedDownloadByLv());
  // The check without the level still says yes at level 10, and it is this call that raises the
  // question.
  EXPECT_TRUE(mgr->CheckIfNeedDownload());
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].text, "EXT_DOWNLOAD_FILE_TIP");
  mgr->CheckVerReq();
  EXPECT_EQ(checks().size(), 1u);  // checked once

  level = 11;
  EXPECT_TRUE(mgr->CheckIfNeedDownloadByLv());
  // With smallPackage off the answer is no, although the reply still lists a package.
  Platform().ParseConfig("smallPackage = false\n");
  EXPECT_FALSE(mgr->CheckIfNeedDownload());

  QVExternalResDownloadDataMgr::Release();
  // Release ends the old instance, so the pointer has to be fetched again before use.
  mgr = QVExternalResDownloadDataMgr::SharedInstance();
  Platform().ParseConfig("smallPackage = true\n");
  // A reply without packages counts as up to date.
  mgr->ProcessData(protocol::VersionSmallWSC{});
  EXPECT_TRUE(mgr->IsNewestVer());
  EXPECT_FALSE(mgr->CheckIfNeedDownload());
}

TEST_F(PanelTest, ExtraResourceWindowDownloadsStoresAndCloses) {
  host.Serve("/x1.zip", Zip({{"ext/one.ab", "1"}}));
  host.Serve("/x2.zip", Zip({{"ext/two.ab", "2"}}));
  // The template below names its components by kind, so the kinds have to be registered before the
  // window is created from it.
  uikit::RegisterComponentKinds();
  QVExternalResDownloadWindow::RegisterKind();
  WriteAll(data / "Resources" / (std::string(QVExternalResDownloadWindow::kTemplatePath) + ".json"), R"({
    "name": "ExternalResDownloadWindowRoot",
    "components": [{"kind": "QVExternalResDownloadWindow", "textures": ["bg0", "bg1", "bg2"]}],
    "children": [{"name": "Root", "active": false, "children": [
      {"name": "Slider", "components": [{"kind": "UIProgressBar"}]},
      {"name": "TipLabel", "components": [{"kind": "UILabel"}]},
      {"name": "LengthLabel", "components": [{"kind": "UILabel"}]},
      {"name": "PercentLabel", "components": [{"kind": "UILabel"}]},
      {"name": "BgTexture", "components": [{"kind": "UITexture"}]}]}]})");

  protocol::VersionSmallWSC empty;
  int called = 0;
  // With nothing to download no window is made and the callback runs at once. That call brings the
  // counter to 1, so the real window below is done when it reaches 2.
  EXPECT_EQ(QVExternalResDownloadWindow::Create(&empty, [&] { ++called; }), nullptr);
  EXPECT_EQ(called, 1);

  protocol::VersionSmallWSC reply;
  reply.res = {Item("/x1.zip", "4"), Item("/x2.zip", "12")};
  engine::LogCapture log;
  auto* window = QVExternalResDownloadWindow::Create(&reply, [&] { ++called; });
  ASSERT_NE(window, nullptr) << log.Dump();
  engine::Handle<QVExternalResDownloadWindow> handle(window);
  EXPECT_TRUE(window->m_root->activeSelf());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return called == 2; }, 30)) << log.Dump();
  // The window is destroyed after its callback, so one more frame passes before the handle is
  // tested.
  engine::Engine::RunFrame();
  EXPECT_FALSE(handle);  // destroyed
  // The version of the last package, 12, goes under the extra-resource key, and the login panel's
  // key keeps 0.
  EXPECT_EQ(engine::SettingsStore::Shared().GetInt(QVSettingKeys::kExtResVersion), 12);
  EXPECT_EQ(engine::SettingsStore::Shared().GetInt(QVSettingKeys::kResVersion), 0);
  EXPECT_TRUE(QVExternalResDownloadDataMgr::SharedInstance()->IsNewestVer());
  EXPECT_EQ(ReadAll(data / "ext/two.ab"), "2");
}

// A package that does not unpack offers the whole update again: the kept
// files go and every package is fetched anew.
TEST_F(PanelTest, ExtraResourceWindowRetriesTheWholeUpdateAfterAnUnpackFailure) {
  host.Serve("/x1.zip", Zip({{"ext/one.ab", "1"}}));
  // The fetch itself succeeds here, so the job gets as far as unpacking and fails there.
  host.Serve("/x2.zip", "not a zip archive");
  uikit::RegisterComponentKinds();
  QVExternalResDownloadWindow::RegisterKind();
  // This template has no slider, length or percent label, so the window must also work with those
  // widgets missing.
  WriteAll(data / "Resources" / (std::string(QVExternalResDownloadWindow::kTemplatePath) + ".json"), R"({
    "name": "ExternalResDownloadWindowRoot",
    "components": [{"kind": "QVExternalResDownloadWindow", "textures": ["bg0"]}],
    "children": [{"name": "Root", "active": false, "children": [
      {"name": "TipLabel", "components": [{"kind": "UILabel"}]},
      {"name": "BgTexture", "components": [{"kind": "UITexture"}]}]}]})");
  protocol::VersionSmallWSC reply;
  reply.res = {Item("/x1.zip", "4"), Item("/x2.zip", "12")};
  int called = 0;
  auto* window = QVExternalResDownloadWindow::Create(&reply, [&] { ++called; });
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return !dialogs.empty(); }, 30));
  EXPECT_EQ(window->m_tipLabel->text(), "Unpack failed");
  // UNZIP_FAILED has a text in the fixture, so the title comes out translated, while the other two
  // strings stay as keys.
  EXPECT_EQ(dialogs[0].title, "Unpack failed");
  EXPECT_EQ(dialogs[0].text, "UNZIP_FAILED_1");
  EXPECT_EQ(dialogs[0].okText, "RETRY_UPDATE");
  // A failed job stores no version and does not run the callback, so the caller still waits for
  // the retry.
  EXPECT_EQ(engine::SettingsStore::Shared().GetInt(QVSettingKeys::kExtResVersion), 0);
  EXPECT_EQ(called, 0);

  // Counts the requests for a path in the host's log, which covers the whole test and not just the
  // latest pass.
  auto fetches = [&](const std::string& path) {
    const auto all = host.Requests();
    return std::count_if(all.begin(), all.end(), [&](const testkit::ResourceRequest& r) { return r.path == path; });
  };
  // The count is taken before the retry, because the first pass has already fetched this package.
  const auto fetched = fetches("/x1.zip");
  // The good archive has to be in place before the button is pressed, or the second pass would
  // fail to unpack as well.
  host.Serve("/x2.zip", Zip({{"ext/two.ab", "2"}}));
  // After a failed unzip the button calls Reupdate instead of UpdateResProc.
  dialogs[0].onOk();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return called == 1; }, 30));
  EXPECT_GT(fetches("/x1.zip"), fetched) << "the sound package is fetched again too";
  EXPECT_EQ(engine::SettingsStore::Shared().GetInt(QVSettingKeys::kExtResVersion), 12);
  EXPECT_EQ(ReadAll(data / "ext/two.ab"), "2");
  EXPECT_EQ(dialogs.size(), 1u);
}

}  // namespace
