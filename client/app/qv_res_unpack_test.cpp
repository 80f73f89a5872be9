/*
 * Drives the unpack component from activation to its outcome with the engine loop, and calls the
 * static unzip functions directly on small archives built in memory. A component test places an
 * archive in the package or data folder, sets the shared configuration, then activates the object,
 * and the wait ends on the finish callback or a failure dialog. Configuration, progress fraction
 * and recorded SDK calls are static or shared, so the fixture resets the configuration and the
 * calls around each test. Results are read from the data folder, the label, the dialogs and the
 * captured log.
 */
#include "client/app/qv_res_unpack.h"

#include <unistd.h>

#include "client/app/qv_res_download_test_support.h"
#include "client/core/qv_utils.h"
#include "client/net/qv_sdk_settings.h"
#include "platform/sdk/channel_sdk.h"
#include "platform/zip/zip_fixture.h"
#include "testkit/fake_providers.h"

namespace {

using namespace qvrestest;

// The statistics events handed to the channel SDK, by name, in order.
std::vector<std::string> SubmittedEvents() {
  // Matches the raw JSON text, so it relies on there being no space after the colon; the name then
  // runs to the next quote.
  const std::string key = "\"eventName\":\"";
  std::vector<std::string> names;
  for (const sdk::RecordedCall& call : sdk::ChannelSdk::Shared().CallsTo("SdkSubmitEvent")) {
    const std::string& text = std::get<std::string>(call.args.at(0));
    const size_t at = text.find(key);
    if (at == std::string::npos) continue;
    const size_t from = at + key.size();
    names.push_back(text.substr(from, text.find('"', from) - from));
  }
  return names;
}

// Applies the same XOR that QVResUnzip::Descramble undoes, since XOR with one pad is its own
// inverse. The pad has 32 characters, so byte 32 meets pad[0] again.
std::string Scramble(std::string bytes, const std::string& key) {
  const std::string pad = QVUtils::GetMD5(key);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= pad[i % 32];
  return bytes;
}

class InnerResTest : public ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    engine::Application::set_platform(engine::RuntimePlatform::Android);
    uikit::Localization::Set("en", {{"PRE_OPTIMIZE_RESOURCE", "Preparing {0}%"},
                                    {"NOW_OPTIMIZE_RESOURCE", "Unpacking {0}%"},
                                    {"UNZIP_FAILED", "Unpacking failed"}});
    uikit::Localization::set_language("en");
    // On the phone, where the events reach the SDK.
    SdkSettings() = QVSdkSettings{};
    sdk::ChannelSdk::Shared().Reset();
  }
  void TearDown() override {
    sdk::ChannelSdk::Shared().Reset();
    // The configuration is static and outlives the component; without this reset the next test
    // would inherit the key, password and part count.
    QVUnzipInnerResource::SetConfig({});
    ResTest::TearDown();
  }

  // The component on an inactive object, as the login screen holds it.
  QVUnzipInnerResource* Make() {
    engine::GameObject* go = engine::GameObject::Create("Unzip");
    // Inactive before the component is added, so that enabling, and with it the worker, waits
    // until the test activates the object with its label, slider and callback in place.
    go->SetActive(false);
    label = engine::GameObject::Create("Label", go)->AddComponent<uikit::UILabel>();
    slider = engine::GameObject::Create("Slider", go)->AddComponent<uikit::UIProgressBar>();
    auto* c = go->AddComponent<QVUnzipInnerResource>();
    c->mPercentLabel = label;
    c->mSlider = slider;
    c->mOnUnzipFinished = [this] { ++finished; };
    return c;
  }
  // Ends on success, or on a dialog once the worker has stopped. Neither the counter nor the
  // dialogs are cleared here, so a second wait in one test would end at once on the old outcome.
  bool RunToEnd(QVUnzipInnerResource* c) {
    return engine::Engine::RunUntil([&] { return finished > 0 || (!dialogs.empty() && !c->IsWorking()); }, 120);
  }

  testkit::FakeWindowServices windows;
  // An alias of the fake's own list, so it must be declared after it, and clearing it clears the
  // fake.
  std::vector<QVQueryRequest>& dialogs = windows.queries;
  uikit::UILabel* label = nullptr;
  uikit::UIProgressBar* slider = nullptr;
  int finished = 0;
};

TEST_F(InnerResTest, CopiesThePackagedArchiveOutAndUnpacksIt) {
  const std::string bundle = Noise(50000, 7);
  const std::string inner = Zip({{"AssetBundles/a.ab", bundle}, {"Xml/t.rc2", "table"}}, "s3cret");
  const fs::path apk = root / "base.apk";
  // The package is itself a zip without a password, holding the protected archive as an entry. The
  // neighbouring entries must not reach the data folder.
  WriteAll(apk, Zip({{"assets/other/skip.bin", "no"}, {"assets/ARes/InnerRes.zip", inner},
                     {"assets/ARes/Second.zip", "only the first is copied"}}));
  engine::Application::set_streamingAssetsPath(apk.string());
  QVUnzipInnerResource::SetConfig({"InnerRes.zip", "", 1, "s3cret"});
  engine::LogCapture log;
  auto* c = Make();
  c->gameObject()->SetActive(true);
  // Read before the loop runs, so activation itself has to set the first text.
  EXPECT_EQ(label->text(), "Preparing 0%");
  ASSERT_TRUE(RunToEnd(c)) << log.Dump();

  EXPECT_EQ(finished, 1);
  EXPECT_EQ(c->mUnzipState, 1);
  EXPECT_EQ(ReadAll(data / "AssetBundles/a.ab"), bundle);
  EXPECT_EQ(ReadAll(data / "Xml/t.rc2"), "table");
  EXPECT_EQ(ReadAll(data / "assets/ARes/InnerRes.zip"), inner);  // the copy stays
  EXPECT_FALSE(fs::exists(data / "assets/ARes/Second.zip"));
  EXPECT_EQ(SubmittedEvents(), (std::vector<std::string>{"czUnzipStart", "czUnzipEnd"}));
  EXPECT_EQ(label->text(), "Unpacking 100%");
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_FALSE(log.Contains("s3cret"));
}

TEST_F(InnerResTest, AFailedPartLeavesTheOthersUnpackedAndOffersARetry) {
  const std::string key = "scramble-key";
  const fs::path pkg = package / "assets/ARes/InnerRes.zip";
  // Three parts: the packaged one is scrambled, while those numbered 1 and 2 lie plain in the data
  // folder. Part 2 must unpack although a key is configured and part 1 is broken.
  WriteAll(pkg, Scramble(Zip({{"p0/a.txt", "zero"}}), key));
  WriteAll(data / "assets/ARes/InnerRes.zip1", "this is not a zip");
  WriteAll(data / "assets/ARes/InnerRes.zip2", Zip({{"p2/c.txt", "two"}}));
  QVUnzipInnerResource::SetConfig({"InnerRes.zip", key, 3, ""});
  engine::LogCapture log;
  auto* c = Make();
  c->gameObject()->SetActive(true);
  ASSERT_TRUE(RunToEnd(c));

  EXPECT_EQ(c->mUnzipState, -1);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(ReadAll(data / "p0/a.txt"), "zero");
  EXPECT_EQ(ReadAll(data / "p2/c.txt"), "two");
  EXPECT_FALSE(fs::exists(data / "decZip.zip"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unzip error: e="));
  EXPECT_FALSE(log.Contains(key));
  // The digest is the pad itself, so logging it would give away as much as the key.
  EXPECT_FALSE(log.Contains(QVUtils::GetMD5(key)));
  EXPECT_EQ(label->text(), "Unpacking failed");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "Unpacking failed");
  EXPECT_TRUE(dialogs[0].oneButton);

  // The retry unpacks again from the start.
  WriteAll(data / "assets/ARes/InnerRes.zip1", Zip({{"p1/b.txt", "one"}}));
  // Forget the first dialog, so the wait below ends only on this run's outcome.
  auto retry = dialogs[0].onOk;
  // The callback is copied out first, because clearing destroys the request that holds it.
  dialogs.clear();
  retry();
  ASSERT_TRUE(RunToEnd(c));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(ReadAll(data / "p1/b.txt"), "one");
}

TEST_F(InnerResTest, NothingToUnpackIsAFailureToo) {
  qvzip::ZipWriter w;
  w.AddDirectory("only/");
  std::string error;
  // No configuration is set here, so the path follows the default archive name. A lone directory
  // entry adds nothing to the size sum, which gives state -2 instead of -1.
  WriteAll(package / "assets/ARes/InnerRes.zip", w.Finish(&error).value_or(""));
  auto* c = Make();
  c->gameObject()->SetActive(true);
  ASSERT_TRUE(RunToEnd(c));
  EXPECT_EQ(c->mUnzipState, -2);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(InnerResTest, TheEstimateLeadsUntil95Percent) {
  auto* c = Make();  // never activated: no worker
  QVUnzipInnerResource::mStaPercent = 0.1;
  // Showing 20% after 100 steps means 0.2 points a step at an even rate, ahead of the real 10%.
  // The 400 further steps would bring it to 100%, past the limit of 95%, so the label falls back
  // to 10%.
  for (int i = 0; i < 100; ++i) c->UpdateProgress();  // 20 s
  EXPECT_EQ(label->text(), "Preparing 20%");
  for (int i = 0; i < 400; ++i) c->UpdateProgress();
  EXPECT_EQ(label->text(), "Preparing 10%");  // the estimate ran out: the real fraction
  c->mIsPreUnzip = false;
  QVUnzipInnerResource::mStaPercent = 0.457;
  c->UpdateProgress();
  // The label cuts 45.7 down to 45, while the slider keeps the exact fraction.
  EXPECT_EQ(label->text(), "Unpacking 45%");
  EXPECT_NEAR(slider->value(), 0.457, 1e-6);
}

TEST_F(InnerResTest, RunsOnceAGameVersionOnPhonesOnly) {
  engine::SettingsStore store;
  EXPECT_TRUE(QVUnzipInnerResource::NeedsUnzip(store, "1.0.3"));
  store.SetString(QVUnzipInnerResource::kUnzipInnerResVerKey, "1.0.3");
  EXPECT_FALSE(QVUnzipInnerResource::NeedsUnzip(store, "1.0.3"));
  EXPECT_TRUE(QVUnzipInnerResource::NeedsUnzip(store, "1.0.4"));
  engine::Application::set_platform(engine::RuntimePlatform::IPhonePlayer);
  EXPECT_TRUE(QVUnzipInnerResource::NeedsUnzip(store, "1.0.4"));
  // The stored version still differs from 1.0.4, so only the platform can turn the answer to
  // false.
  engine::Application::set_platform(engine::RuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(QVUnzipInnerResource::NeedsUnzip(store, "1.0.4"));
}

TEST_F(ResTest, UnzipChecksPasswordsAndLinks) {
  const fs::path zip = root / "p.zip";
  WriteAll(zip, Zip({{"x/y.txt", "secret data"}}, "pw"));
  QVResUnzip::Options options;
  std::string error;
  options.password = "wrong";
  EXPECT_EQ(QVResUnzip::Unzip(zip, data, options, &error), QVResUnzip::Result::Failed);
  EXPECT_FALSE(fs::exists(data / "x/y.txt"));
  // Entries are written under the .part name until complete, so a failed one must leave neither
  // name behind.
  EXPECT_FALSE(fs::exists(data / "x/y.txt.part"));
  options.password = "pw";
  EXPECT_EQ(QVResUnzip::Unzip(zip, data, options, &error), QVResUnzip::Result::Done) << error;
  EXPECT_EQ(ReadAll(data / "x/y.txt"), "secret data");

  // A link already in the folder must not carry entries out of it.
  fs::create_directories(root / "outside");
  fs::create_directory_symlink(root / "outside", data / "link");
  WriteAll(zip, Zip({{"link/planted.txt", "evil"}}));
  engine::LogCapture log;
  EXPECT_EQ(QVResUnzip::Unzip(zip, data, {}, &error), QVResUnzip::Result::Failed);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'link/planted.txt'"));
  EXPECT_FALSE(fs::exists(root / "outside/planted.txt"));

  qvzip::ZipWriter w;
  w.AddSymlink("ln", "/etc");
  ASSERT_TRUE(w.WriteTo(zip, &error));
  EXPECT_EQ(QVResUnzip::Unzip(zip, data, {}, &error), QVResUnzip::Result::Failed);
  EXPECT_FALSE(fs::exists(data / "ln"));

  std::atomic<bool> stop{true};
  WriteAll(zip, Zip({{"big.bin", Noise(10000, 9)}}));
  // Fresh options drop the password and keep the block size of 2048. The 10,000 bytes need five
  // blocks, so a stop asked for after the first block falls inside the entry.
  options = {};
  options.shouldStop = [&] { return stop.load(); };
  EXPECT_EQ(QVResUnzip::Unzip(zip, data, options, &error), QVResUnzip::Result::Stopped);
  EXPECT_FALSE(fs::exists(data / "big.bin"));
  EXPECT_FALSE(fs::exists(data / "big.bin.part"));
}

TEST_F(ResTest, UnzipTrustsOnlyTheDeclaredSizes) {
  const fs::path zip = root / "p.zip";
  // One entry announces 1 byte and inflates to 100,000.
  WriteAll(zip, qvzip::fixture::WithDeclaredSize(Zip({{"a.txt", "a"}, {"bomb.bin", std::string(100000, 'b')}}),
                                                 "bomb.bin", 1));
  uint64_t written = 0;
  QVResUnzip::Options options;
  options.onBytes = [&](uint64_t n) { written += n; };
  std::string error;
  EXPECT_EQ(QVResUnzip::Unzip(zip, data, options, &error), QVResUnzip::Result::Failed);
  EXPECT_NE(error.find("declared size"), std::string::npos) << error;
  // One byte from a.txt and at most the one declared byte of bomb.bin: the excess must be caught
  // before it is reported as written.
  EXPECT_LE(written, 2u);
  EXPECT_FALSE(fs::exists(data / "bomb.bin"));
  EXPECT_FALSE(fs::exists(data / "bomb.bin.part"));

  // An entry declaring more than can be kept is refused before anything is written.
  WriteAll(zip, qvzip::fixture::WithDeclaredSize(Zip({{"first.txt", "1"}, {"huge.bin", "h"}}), "huge.bin",
                                                 0xF0000000u));
  engine::LogCapture log;
  EXPECT_EQ(QVResUnzip::Unzip(zip, data, {}, &error), QVResUnzip::Result::Failed);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'huge.bin'")) << log.Dump();
  // The entry ahead of the oversized one is harmless, yet must be missing too: the whole list is
  // checked before the first write, unlike an excess found while inflating.
  EXPECT_FALSE(fs::exists(data / "first.txt"));
}

}  // namespace
