#pragma once
// A download job: fetches a list of resource packages (zip files) from the
// resource host into the data folder's download folder (never among the data
// files themselves) on one worker thread, one package after
// another, resuming a partly fetched package from its ".tmp" file, then
// unpacks every package into the data folder and deletes the packages. It has
// no user interface: a progress panel polls its state once a second.
//
// Resuming asks for the bytes from the kept length on and accepts only a 206
// whose Content-Range starts there; a 200 restarts the file from zero. A
// transfer without a length, or one that ends short, ends in E_DOWNLOAD_ERROR
// (the bytes received are kept for the next resume); a ".tmp" file is moved
// into place only when complete. A package's file name is one safe name taken
// from its URL (query and fragment dropped), inside the download folder; the
// job deletes only files of that folder.
//
// Threads: the worker shares state with the main thread only through atomics
// and a lock; it is stopped and joined when the job object goes.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "generated/protocol/messages.h"
#include "platform/http/http_client.h"

class QVBgDownloadMgr {};  // an empty component of the login scene; it downloads nothing

class DownloadMgr {
 public:
  // The folder of the data folder that package files are fetched into.
  static constexpr const char* kDownloadFolder = "Downloads";

  enum State : int32_t {
    E_IDLE = 0,
    E_DOWNLOADING = 1,
    E_DOWNLOAD_FINISHED = 2,
    E_DOWNLOAD_ERROR = 3,
    E_UNZIP_NOW = 4,
    E_UNZIP_FAILED = 5,
    E_MAX = 6,
  };

  struct UrlInfo {
    int64_t mFileSize = 0;
    std::string mFileName;
    std::string mFilePath;
    std::string mURL;
    std::string mVersion;
    int64_t mCurrRecvLen = 0;
    int mIndex = 0;
    int mTotal = 0;
    float GetRecvPercent() const {
      return mCurrRecvLen > 0 && mFileSize > 0 ? static_cast<float>(mCurrRecvLen) / static_cast<float>(mFileSize)
                                               : 0.0f;
    }
  };

  // Network limits of each fetch (and the pause before unpacking).
  struct Options {
    long connectTimeoutMs = 15000;
    long totalTimeoutMs = 0;         // 0: none (packages can be large)
    long stallTimeoutMs = 30000;     // no byte for this long ends the fetch
    int unzipPauseMs = 300;
  };

  // The job's state as the panels read it, taken at one moment.
  struct Progress {
    State state = E_IDLE;
    bool hasDownload = false;
    UrlInfo download;  // the package being fetched, with live counters
    bool hasUnzip = false;
    UrlInfo unzip;     // the package being unpacked
    float unzipPercent = 0;
  };

  DownloadMgr();
  explicit DownloadMgr(Options options);
  ~DownloadMgr();  // stops the worker and waits for it
  DownloadMgr(const DownloadMgr&) = delete;
  DownloadMgr& operator=(const DownloadMgr&) = delete;

  // Builds the list from a version reply's packages and starts the job.
  void Main(const protocol::VersionWSC& instance);
  void Main(const protocol::VersionSmallWSC& instance);
  void Main(const std::vector<protocol::VersionItem>& res);
  // Resets the state and starts fetching or unpacking; refused (logged) while
  // this job's worker runs.
  void CheckAndDownload();
  // Deletes every package file of the list (".tmp" files stay).
  void DeleteAllFiles();
  // -1 empty list, 1 some packages missing, 2 all present.
  int GenDownloadList();
  // Ends the worker at its next block and waits for it; the state is left.
  void Stop();
  bool IsRunning() const { return running_.load(); }

  // The package's file name from its URL: the last "/" segment without query
  // or fragment; empty when that is not one safe name.
  static std::string FileNameOf(const std::string& url);

  Progress GetProgress() const;
  std::vector<UrlInfo> UrlList() const;

  // Process-wide state, shared by every job (one runs at a time).
  static std::atomic<int64_t> mStaTotalBytes;
  static std::atomic<int64_t> mStaAlreadyRecvedLen;
  static std::atomic<bool> mStaForceToQuit;
  static std::atomic<State> mStaStatus;
  static std::atomic<float> mStaUnzipPercent;
  // The last failure, for the log and the panels.
  static std::string LastError();

 private:
  // The worker: fetches the packages of mDownloadList in turn, then unpacks
  // them all.
  void ProceedDownloadList();
  // Every package is on disk already: the worker only unpacks.
  void UnzipImmediate();
  void StartWorker(std::function<void()> job);
  void UnzipNow();
  // Makes the package at `index` the current fetch, then fetches it.
  bool DownloadStart(size_t index);
  bool FileDownload(size_t index);  // false: stopped or failed (state set)
  bool DownloadCompletedProc();
  int Unzip(const std::string& zipPath, const std::string& directoryPath);
  // Deletes a file of the download folder; anything elsewhere is refused.
  bool RemovePackageFile(const std::string& file) const;
  bool ShouldStop() const;
  void Fail(State state, const std::string& message);
  void Join();

  Options options_;
  http::HttpClient* activeClient_ = nullptr;  // under mutex_: the running fetch, for Stop()
  std::vector<UrlInfo> mUrlList;  // under mutex_
  std::string dataPath_;          // set before the worker starts, read by it

  mutable std::mutex mutex_;  // guards the two current packages
  std::condition_variable cv_;
  // Indices in mUrlList of the package being fetched and the one being
  // unpacked; -1: none.
  int mCurrDownloadInfo = -1;
  int mCurrUnzipInfo = -1;
  // Indices in mUrlList of the packages still to fetch, in order.
  std::vector<size_t> mDownloadList;
  // URL and temporary file of the running fetch.
  std::string mCurrURL, mCurrFilePath;
  std::atomic<int64_t> currRecvLen_{0};
  std::atomic<int64_t> currFileSize_{0};

  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{false};
  std::thread worker_;
};
