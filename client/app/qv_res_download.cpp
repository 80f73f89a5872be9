/*
 * Fetches a list of package files over HTTP on a worker thread, resuming partial ones, and unpacks
 * them into the data folder. Main builds the list and CheckAndDownload resets the state and starts
 * the worker, which runs ProceedDownloadList and then UnzipNow, or UnzipNow alone when the
 * packages are already on disk. mutex_ guards the list, the current indices and the active client,
 * while state and byte counts are atomics, so GetProgress can be called during a job. Stop cancels
 * the transfer and waits for the worker, and the destructor relies on it.
 */
#include "client/app/qv_res_download.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "client/app/qv_res_unpack.h"
#include "client/core/qv_app_state.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/log.h"
#include "platform/engine/work_signal.h"

namespace fs = std::filesystem;

// Shared by all managers, so two jobs at once would mix their counts and states. CheckAndDownload
// resets these values except the total, which Main clears.
std::atomic<int64_t> DownloadMgr::mStaTotalBytes{0};
std::atomic<int64_t> DownloadMgr::mStaAlreadyRecvedLen{0};
std::atomic<bool> DownloadMgr::mStaForceToQuit{false};
std::atomic<DownloadMgr::State> DownloadMgr::mStaStatus{DownloadMgr::E_IDLE};
std::atomic<float> DownloadMgr::mStaUnzipPercent{0.0f};

namespace {

std::mutex& ErrorMutex() {
  // Never deleted, so a worker that reports an error during process exit still finds a live mutex;
  // ErrorText keeps its string the same way.
  static auto* m = new std::mutex();
  return *m;
}
std::string& ErrorText() {
  static auto* s = new std::string();
  return *s;
}

void SetLastError(const std::string& text) {
  std::lock_guard lock(ErrorMutex());
  ErrorText() = text;
}

// "bytes <from>-<to>/<total or *>"; false when it is not that shape.
bool ParseContentRange(const std::string& header, uint64_t* from, uint64_t* to, int64_t* total) {
  // "bytes 400-999/1000" gives 400, 999 and 1000; with "*" as the total it gives -1. %n records
  // how far the scan came, so trailing text makes the header fail.
  unsigned long long a = 0, b = 0, t = 0;
  char star = 0;
  int used = 0;
  if (std::sscanf(header.c_str(), "bytes %llu-%llu/%llu%n", &a, &b, &t, &used) == 3 &&
      used == static_cast<int>(header.size())) {
    *total = static_cast<int64_t>(t);
  } else if (std::sscanf(header.c_str(), "bytes %llu-%llu/%c%n", &a, &b, &star, &used) == 3 && star == '*' &&
             used == static_cast<int>(header.size())) {
    *total = -1;
  } else {
    return false;
  }
  *from = a;
  *to = b;
  return b >= a;
}

}  // namespace

DownloadMgr::DownloadMgr() : DownloadMgr(Options{}) {}
DownloadMgr::DownloadMgr(Options options) : options_(options) {}
DownloadMgr::~DownloadMgr() { Stop(); }

std::string DownloadMgr::LastError() {
  std::lock_guard lock(ErrorMutex());
  return ErrorText();
}

std::string DownloadMgr::FileNameOf(const std::string& url) {
  // "a/b/pack.zip?v=3" gives "pack.zip" and "a/b/" gives nothing. Names that could point outside
  // the download folder come back empty, and CheckAndDownload then refuses the list.
  std::string name = url.substr(0, url.find_first_of("?#"));
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos ||
      name.find('\0') != std::string::npos || name.find(':') != std::string::npos)
    return {};
  return name;
}

void DownloadMgr::Main(const protocol::VersionWSC& instance) { Main(instance.res); }
void DownloadMgr::Main(const protocol::VersionSmallWSC& instance) { Main(instance.res); }

void DownloadMgr::Main(const std::vector<protocol::VersionItem>& res) {
  // Tested before Join, which would otherwise block the caller until the whole job had ended.
  if (running_) {
    engine::Debug::LogError("DownloadMgr: a job is still running; the new list is refused");
    return;
  }
  Join();
  const std::string dataPath = QVAppState::GetDataPath();
  dataPath_ = dataPath;
  std::vector<UrlInfo> list;
  for (size_t i = 0; i < res.size(); ++i) {
    UrlInfo info;
    info.mURL = res[i].url.value_or("");
    info.mFileName = FileNameOf(info.mURL);
    info.mFilePath =
        info.mFileName.empty() ? std::string() : (fs::path(dataPath) / kDownloadFolder / info.mFileName).string();
    info.mVersion = res[i].version.value_or("");
    // Counts from 1, so the last of three packages is 3 of 3, while mDownloadList and the current
    // indices count from 0.
    info.mIndex = static_cast<int>(i) + 1;
    info.mTotal = static_cast<int>(res.size());
    list.push_back(std::move(info));
  }
  {
    std::lock_guard lock(mutex_);
    mUrlList = std::move(list);
    mCurrDownloadInfo = mCurrUnzipInfo = -1;
  }
  mStaTotalBytes = 0;
  CheckAndDownload();
}

void DownloadMgr::Join() {
  // A finished thread stays joinable, and assigning a new one over it would end the process
  // through std::terminate. Hence the call before each start.
  if (worker_.joinable()) worker_.join();
}

void DownloadMgr::Stop() {
  // The order matters: the flag goes up first, then the lock is taken, so a worker entering its
  // pause either sees the flag or gets the notification. The lock must be free again before Join,
  // because the worker needs it to finish.
  stop_ = true;
  {
    std::lock_guard lock(mutex_);
    if (activeClient_) activeClient_->Cancel();
  }
  cv_.notify_all();
  Join();
}

bool DownloadMgr::RemovePackageFile(const std::string& file) const {
  // Only the job's own files, in its own folder, are ever deleted.
  const fs::path path(file);
  if (file.empty() || path.parent_path() != fs::path(dataPath_) / kDownloadFolder) {
    if (!file.empty()) engine::Debug::LogError("DownloadMgr: refused to delete '" + file + "'");
    return false;
  }
  std::error_code ec;
  // A file that is not there is no error: the result is false and no change is noted.
  const bool removed = fs::remove(path, ec);
  if (removed) engine::FileAnswers::NoteFilesWritten();
  return removed;
}

// stop_ ends this manager's job, mStaForceToQuit the job of any manager.
bool DownloadMgr::ShouldStop() const { return stop_ || mStaForceToQuit; }

void DownloadMgr::Fail(State state, const std::string& message) {
  // The text is stored before the state changes, so a poller that sees the error state finds its
  // message. Fail must not take mutex_, since CheckAndDownload calls it with that lock held.
  SetLastError(message);
  engine::Debug::LogError("DownloadMgr: " + message);
  mStaStatus = state;
}

// Returns -1 for no packages, 2 when all are on disk and 1 when some must be fetched. With the
// first of three on disk the list becomes {1, 2}. A file under its final name counts as complete,
// because FileDownload renames it only after the full length has come.
int DownloadMgr::GenDownloadList() {
  std::lock_guard lock(mutex_);
  mDownloadList.clear();
  if (mUrlList.empty()) return -1;
  for (size_t i = 0; i < mUrlList.size(); ++i) {
    const UrlInfo& info = mUrlList[i];
    std::error_code ec;
    if (!info.mFilePath.empty() && fs::is_regular_file(info.mFilePath, ec))
      mStaAlreadyRecvedLen += info.mFileSize;
    else
      mDownloadList.push_back(i);
  }
  return mDownloadList.empty() ? 2 : 1;
}

void DownloadMgr::CheckAndDownload() {
  if (running_) {
    engine::Debug::LogError("DownloadMgr: a job is still running");
    return;
  }
  Join();
  // Reset before GenDownloadList, which adds to this count.
  mStaAlreadyRecvedLen = 0;
  mStaStatus = E_IDLE;
  mStaForceToQuit = false;
  mStaUnzipPercent = 0;
  stop_ = false;
  SetLastError("");
  const int list = GenDownloadList();
  // An empty list starts no worker and leaves the state at E_IDLE.
  if (list == -1) return;
  {
    std::lock_guard lock(mutex_);
    // One unusable name refuses the whole list, before anything is fetched.
    for (const UrlInfo& info : mUrlList)
      if (info.mFileName.empty()) {
        Fail(E_DOWNLOAD_ERROR, "package URL '" + info.mURL + "' names no safe file");
        return;
      }
  }
  if (list == 2) UnzipImmediate();
  else StartWorker([this] { ProceedDownloadList(); });
}

void DownloadMgr::UnzipImmediate() {
  StartWorker([this] { UnzipNow(); });
}

void DownloadMgr::StartWorker(std::function<void()> job) {
  // Set before the thread exists, so a call to Main right after this one is already refused.
  running_ = true;
  worker_ = std::thread([this, job = std::move(job)] {
    // An exception that left the thread function would end the process, so it becomes a failed
    // state instead.
    try {
      job();
    } catch (const std::exception& e) {
      Fail(E_DOWNLOAD_ERROR, std::string("download failed: ") + e.what());
    } catch (...) {
      Fail(E_DOWNLOAD_ERROR, "download failed");
    }
    engine::FileAnswers::NoteFilesWritten();
    // Lowered before the signal, so code that reacts to it can start the next job.
    running_ = false;
    engine::WorkSignal::Done();
  });
}

void DownloadMgr::ProceedDownloadList() {
  for (;;) {
    size_t index = 0;
    {
      std::lock_guard lock(mutex_);
      if (mDownloadList.empty()) break;
      index = mDownloadList.front();
    }
    // The lock is not held during the transfer, so GetProgress and Stop can take it. An entry
    // leaves the list only after its file is in place.
    if (!DownloadStart(index)) return;
    std::lock_guard lock(mutex_);
    mDownloadList.erase(mDownloadList.begin());
  }
  if (options_.unzipPauseMs > 0) {
    std::unique_lock lock(mutex_);
    // Stop wakes this wait, so the pause does not delay a shutdown.
    cv_.wait_for(lock, std::chrono::milliseconds(options_.unzipPauseMs), [this] { return ShouldStop(); });
  }
  if (ShouldStop()) return;
  UnzipNow();
}

bool DownloadMgr::DownloadStart(size_t index) {
  {
    std::lock_guard lock(mutex_);
    const UrlInfo& urlInfo = mUrlList[index];
    mCurrDownloadInfo = static_cast<int>(index);
    mCurrURL = urlInfo.mURL;
    // Data goes to a ".tmp" file; the final name appears only through the rename in FileDownload.
    mCurrFilePath = urlInfo.mFilePath + ".tmp";
  }
  return FileDownload(index);
}

// A stop during unpacking also ends as E_UNZIP_FAILED, because DownloadCompletedProc does not tell
// it from an error.
void DownloadMgr::UnzipNow() { mStaStatus = DownloadCompletedProc() ? E_DOWNLOAD_FINISHED : E_UNZIP_FAILED; }

bool DownloadMgr::FileDownload(size_t index) {
  UrlInfo info;
  std::string tmp, url;
  {
    std::lock_guard lock(mutex_);
    info = mUrlList[index];
    tmp = mCurrFilePath;
    url = mCurrURL;
  }
  std::error_code ec;
  fs::create_directories(fs::path(info.mFilePath).parent_path(), ec);
  // Bytes kept from an earlier attempt: a ".tmp" of 400 bytes makes the request start at byte 400,
  // and "ab" appends to it. If the size cannot be read, the offset is 0.
  uint64_t offset = 0;
  if (fs::is_regular_file(tmp, ec)) offset = fs::file_size(tmp, ec);
  if (ec) offset = 0;
  std::FILE* file = std::fopen(tmp.c_str(), "ab");
  if (!file) {
    Fail(E_DOWNLOAD_ERROR, "cannot open '" + tmp + "'");
    return false;
  }
  mStaAlreadyRecvedLen += static_cast<int64_t>(offset);
  currRecvLen_ = static_cast<int64_t>(offset);
  currFileSize_ = info.mFileSize;

  std::string headError;
  bool removeTmp = false;
  bool writeFailed = false;
  int64_t expected = -1;
  http::StreamHandler handler;
  handler.onHead = [&](const http::StreamHead& head) {
    // A resumed part must start at the kept length and run to the end of the file. With 400 bytes
    // kept of 1000, "bytes 400-999/1000" with a length of 600 passes; a part from 300 would
    // corrupt the file and is refused.
    if (offset > 0 && head.status == 206) {
      uint64_t from = 0, to = 0;
      int64_t total = -1;
      if (!ParseContentRange(head.contentRange, &from, &to, &total) || from != offset ||
          (total >= 0 && to + 1 != static_cast<uint64_t>(total)) ||
          (head.contentLength >= 0 && static_cast<uint64_t>(head.contentLength) != to - from + 1)) {
        headError = "the resume of " + info.mFileName + " from byte " + std::to_string(offset) +
                    " got Content-Range '" + head.contentRange + "'";
        return false;
      }
    } else if (offset > 0 && head.status == 200) {
      // The host ignored the range: the whole file comes again.
      engine::Debug::LogWarning("DownloadMgr: " + info.mFileName + " is fetched again from the start");
      // freopen closes the old stream even when it fails, so file must take the result; keeping
      // the old pointer would close it twice below.
      std::FILE* fresh = std::freopen(tmp.c_str(), "wb", file);
      file = fresh;
      if (!fresh) {
        headError = "cannot truncate '" + tmp + "'";
        return false;
      }
      mStaAlreadyRecvedLen -= static_cast<int64_t>(offset);
      offset = 0;
      currRecvLen_ = 0;
    } else if (head.status != 200) {
      headError = "unexpected HTTP status " + std::to_string(head.status) + " for " + info.mFileName;
      return false;
    }
    if (head.contentLength < 0) {
      headError = "the reply for " + info.mFileName + " announces no length";
      return false;
    }
    // 400 kept bytes plus a length of 600 give 1000; after a restart from 0 the length alone
    // counts. Without an announced length a short transfer could not be noticed.
    expected = static_cast<int64_t>(offset) + head.contentLength;
    currFileSize_ = expected;
    std::lock_guard lock(mutex_);
    mUrlList[index].mFileSize = expected;
    return true;
  };
  handler.onData = [&](const char* data, size_t size) {
    // Returning false ends the transfer, here on a short write and below on a stop request.
    if (std::fwrite(data, 1, size, file) != size) {
      writeFailed = true;
      return false;
    }
    currRecvLen_ += static_cast<int64_t>(size);
    mStaAlreadyRecvedLen += static_cast<int64_t>(size);
    mStaStatus = E_DOWNLOADING;
    return !ShouldStop();
  };
  http::StreamOptions streamOptions;
  streamOptions.connectTimeoutMs = options_.connectTimeoutMs;
  streamOptions.totalTimeoutMs = options_.totalTimeoutMs;
  streamOptions.stallTimeoutMs = options_.stallTimeoutMs;
  streamOptions.rangeFrom = offset;

  http::StreamResult result;
  {
    http::HttpClient client;
    {
      std::lock_guard lock(mutex_);
      // Published under the lock so that Stop can cancel it from another thread, and withdrawn the
      // same way before the client is destroyed. The stop test comes after publishing, so an
      // earlier Stop is not missed.
      activeClient_ = &client;
    }
    if (!ShouldStop()) result = client.Stream(url, handler, streamOptions);
    std::lock_guard lock(mutex_);
    activeClient_ = nullptr;
  }
  // Buffered data may fail to reach the disk only at this point, so the result of fclose counts as
  // a write result.
  const bool closed = file ? std::fclose(file) == 0 : false;
  // The ".tmp" stays too, so a later job resumes from it.
  if (ShouldStop()) return false;  // the state stays as it is
  // Deleted below, so the next attempt starts at 0 instead of asking for the same impossible range
  // again. Other failures keep the part for a resume.
  if (result.status == 416) removeTmp = true;  // the kept bytes do not fit the host's file

  std::string failure;
  // The causes found here are tested before the transfer's own result, so the message names the
  // specific reason.
  if (writeFailed || !closed)
    failure = "cannot write '" + tmp + "'";
  else if (!headError.empty())
    failure = headError;
  else if (!result.ok)
    failure = "fetching " + info.mFileName + " failed: " + result.error;
  else if (currRecvLen_ != expected)
    failure = "the transfer of " + info.mFileName + " ended short at " + std::to_string(currRecvLen_.load()) +
              " of " + std::to_string(expected) + " bytes";
  if (!failure.empty()) {
    if (removeTmp) RemovePackageFile(tmp);
    Fail(E_DOWNLOAD_ERROR, failure);
    return false;
  }
  fs::rename(tmp, info.mFilePath, ec);
  engine::FileAnswers::NoteFilesWritten();
  if (ec) {
    Fail(E_DOWNLOAD_ERROR, "cannot move '" + tmp + "' into place: " + ec.message());
    return false;
  }
  return true;
}

bool DownloadMgr::DownloadCompletedProc() {
  // Works on a copy, so the lock is free while unpacking.
  std::vector<UrlInfo> list = UrlList();
  for (size_t i = 0; i < list.size(); ++i) {
    {
      std::lock_guard lock(mutex_);
      mCurrUnzipInfo = static_cast<int>(i);
    }
    if (Unzip(list[i].mFilePath, dataPath_ + "/") != 1) return false;
  }
  // Archives go only after the whole list is unpacked. If the second of three is broken, Unzip
  // deletes that one alone, and the next run fetches just it before unpacking all three again.
  for (const UrlInfo& info : list) RemovePackageFile(info.mFilePath);
  return true;
}

int DownloadMgr::Unzip(const std::string& zipPath, const std::string& directoryPath) {
  // Returns 1 when unpacked, 0 for an empty path, -1 for an error or a stop and -2 for nothing to
  // unpack; the caller accepts only 1.
  mStaUnzipPercent = 0;
  mStaStatus = E_UNZIP_NOW;
  if (zipPath.empty()) return 0;
  std::string error;
  const uint64_t total = QVResUnzip::GetDecompressedFileSize(zipPath, &error);
  if (!error.empty()) {
    mStaStatus = E_UNZIP_FAILED;
    engine::Debug::LogError("unzip error: e=" + error);
    SetLastError(error);
    // A broken archive must go, or GenDownloadList would take it for complete on the next run.
    RemovePackageFile(zipPath);
    return -1;
  }
  // Also keeps the division in onBytes from dividing by zero.
  if (total == 0) {
    engine::Debug::LogError("DownloadMgr: nothing to unpack in " + fs::path(zipPath).filename().string());
    return -2;
  }
  uint64_t count = 0;
  QVResUnzip::Options options;
  options.shouldStop = [this] { return ShouldStop(); };
  options.onBytes = [&](uint64_t n) {
    count += n;
    // A fraction despite its name: 250 of 1000 bytes give 0.25.
    mStaUnzipPercent = static_cast<float>(static_cast<double>(count) / static_cast<double>(total));
  };
  const QVResUnzip::Result result = QVResUnzip::Unzip(zipPath, directoryPath, options, &error);
  if (result == QVResUnzip::Result::Failed) {
    mStaStatus = E_UNZIP_FAILED;
    engine::Debug::LogError("unzip error: e=" + error);
    SetLastError(error);
    RemovePackageFile(zipPath);
    return -1;
  }
  // A stop keeps the archive, so the next run can unpack it without fetching it again.
  return result == QVResUnzip::Result::Stopped ? -1 : 1;
}

void DownloadMgr::DeleteAllFiles() {
  // Takes the final names only; ".tmp" parts stay on disk.
  for (const UrlInfo& info : UrlList()) RemovePackageFile(info.mFilePath);
}

std::vector<DownloadMgr::UrlInfo> DownloadMgr::UrlList() const {
  std::lock_guard lock(mutex_);
  return mUrlList;
}

DownloadMgr::Progress DownloadMgr::GetProgress() const {
  Progress p;
  p.state = mStaStatus;
  p.unzipPercent = mStaUnzipPercent;
  std::lock_guard lock(mutex_);
  // The index stays set after the last transfer, so hasDownload remains true while unpacking. It
  // is false when the packages were on disk from the start.
  if (mCurrDownloadInfo >= 0 && mCurrDownloadInfo < static_cast<int>(mUrlList.size())) {
    p.hasDownload = true;
    p.download = mUrlList[static_cast<size_t>(mCurrDownloadInfo)];
    // The list entry does not follow the running transfer, so the live counters replace its values
    // in the copy.
    p.download.mCurrRecvLen = currRecvLen_;
    p.download.mFileSize = currFileSize_;
  }
  if (mCurrUnzipInfo >= 0 && mCurrUnzipInfo < static_cast<int>(mUrlList.size())) {
    p.hasUnzip = true;
    p.unzip = mUrlList[static_cast<size_t>(mCurrUnzipInfo)];
  }
  return p;
}
