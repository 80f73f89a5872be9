#pragma once
// Unpacking resource archives into the data folder, and the login screen's
// component that unpacks the archive shipped in the application package on
// the first start of each game version.
//
// QVResUnzip streams every entry through a small buffer and refuses an
// archive outright (writing nothing) when one of its entries would land
// outside the target folder: an absolute name, a ".." step, a backslash, a
// drive letter, a symbolic link, or a path resolving elsewhere through a link
// already there, or when its entries declare more than the bound of one entry
// or together more than the free space. Each refused entry is named in the
// log. An entry inflating past its declared size is damaged: the unpack
// fails at that point and nothing of the entry is kept. Files are written
// under a temporary name and renamed when complete; missing parent folders are
// created. Passwords are never logged. Safe on any thread.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/uikit.h"
#include "platform/zip/zip_archive.h"

class QVResUnzip {
 public:
  struct Options {
    std::string password;                     // empty: none; never logged
    std::function<bool()> shouldStop;          // asked after each block
    std::function<void(uint64_t bytes)> onBytes;  // after each block
    size_t blockSize = 2048;
  };
  enum class Result { Done, Failed, Stopped };

  // Unpacks every entry of the archive below `folder`; `error` says why not.
  static Result Unzip(const std::filesystem::path& zipPath, const std::filesystem::path& folder,
                      const Options& options, std::string* error);
  // The sum of the uncompressed sizes of the file entries; 0 when the archive
  // cannot be read (with `error` set).
  static uint64_t GetDecompressedFileSize(const std::filesystem::path& zipPath, std::string* error = nullptr);
  // Why the entry may not be written below `folder`; empty when it may.
  static std::string RefusalReason(const qvzip::ZipEntry& entry, const std::filesystem::path& folder);
  // Copies `in` to `out` with each byte XOR'ed with pad[i mod 32], pad being
  // the 32 hexadecimal digits of the key's MD5; i counts from the file's start.
  static bool Descramble(const std::filesystem::path& in, const std::filesystem::path& out,
                         std::string_view key, std::string* error);
};

// The packaged archive's settings from the platform configuration; the login
// window installs them. The password and the key are never logged.
struct QVInnerResConfig {
  std::string innerResName = "InnerRes.zip";  // InnerResName
  std::string encryptKey;                     // InnerResEncryptKey; empty: not scrambled
  int zipCount = 1;                           // InnerZipCount
  std::string password;                       // InnerResPassword; empty: none
};

using VoidCall = std::function<void()>;

class QVUnzipInnerResource : public engine::Component {
 public:
  static constexpr const char* kUnzipInnerResVerKey = "unzipInnerResVer";

  QVUnzipInnerResource();
  ~QVUnzipInnerResource() override;

  static void SetConfig(QVInnerResConfig config);
  static const QVInnerResConfig& Config();
  // Whether this start must unpack: on Android and iPhone only, when the
  // stored version is missing or differs from `gameVersion`.
  static bool NeedsUnzip(const engine::SettingsStore& store, const std::string& gameVersion);

  engine::Handle<uikit::UILabel> mPercentLabel;
  engine::Handle<uikit::UIProgressBar> mSlider;
  static std::atomic<double> mStaPercent;
  // 0 not begun, 2 working, 1 done, -1 failed, -2 nothing to unpack.
  std::atomic<int> mUnzipState{0};
  VoidCall mOnUnzipFinished;
  std::string mInnerDataPath;
  double mPreUnzipPercent = 0;
  std::atomic<bool> mIsPreUnzip{true};

  // The 0.2 s timer step: shows the progress; at the end calls back, or shows
  // the failure with a retry.
  void UpdateProgress();
  // After a failure: unpacks again from the start.
  void Retry();
  bool IsWorking() const { return working_.load(); }

  // The worker's steps (exposed for tests; run them off the main thread).
  void UnzipResource();
  void GetZipFile(const std::string& zipFilePath, const std::string& dir);
  void UnzipInnerResNow(const std::string& zipPath, const std::string& directoryPath);
  int64_t GetUnzipFileSize(const std::string& zipPath, const std::string& directoryPath);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Begin();
  void StopWorker();

  bool begun_ = false;
  std::string dataPath_;  // set before the worker starts, read by it
  QVInnerResConfig config_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> working_{false};
  std::thread worker_;
  std::unique_ptr<engine::PumpHold> hold_;
};
