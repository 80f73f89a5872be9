/*
 * Unpacks zip archives into a folder, and does the same for the resources carried inside the app
 * package. Begin starts a worker thread that copies the inner archive out of the package,
 * descrambles it when a key is set and unpacks it into the data folder. The worker reports only
 * through shared members such as mStaPercent and mUnzipState. UpdateProgress polls these from a
 * repeating invoke, joins the worker once it has ended, and then either calls the finish callback
 * or offers a retry. Files are written under a ".part" name and renamed when complete.
 */
#include "client/app/qv_res_unpack.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

#include "client/core/qv_app_state.h"
#include "client/core/qv_utils.h"
#include "client/core/qv_window_services.h"
#include "client/net/qv_sdk_mgr.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/work_signal.h"

namespace fs = std::filesystem;

namespace {

// The entry's target below `root` (both made absolute and normal, links
// resolved) and whether it stays inside.
bool StaysInside(const fs::path& root, const fs::path& target) {
  std::error_code ec;
  // weakly_canonical also accepts a path whose last parts do not exist yet, which is the normal
  // case for a file about to be unpacked.
  const fs::path base = fs::weakly_canonical(root, ec);
  if (ec) return false;
  const fs::path resolved = fs::weakly_canonical(target, ec);
  if (ec) return false;
  const fs::path rel = resolved.lexically_relative(base);
  if (rel.empty()) return false;
  // The resolved path is normal, so a step out of the root can only stand at the front: with root
  // /d, the target /d/x/../../e becomes /e, whose relative form "../e" starts with "..". Comparing
  // the whole first part lets a file named "..a" pass.
  const std::string first = rel.begin()->string();
  return first != ".." && !rel.is_absolute();
}

// Errors are dropped because callers are already reporting a failure or a stop, which a cleanup
// problem must not replace.
void RemoveQuietly(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
}

}  // namespace

// Returns an empty string for an acceptable entry. The name is checked before it is joined to the
// folder, since joining an absolute path would discard the folder. StaysInside comes last because
// it consults the disk, where an existing link can lead elsewhere although the name itself looks
// harmless.
std::string QVResUnzip::RefusalReason(const qvzip::ZipEntry& entry, const fs::path& folder) {
  if (!qvzip::ZipArchive::IsSafeName(entry.name))
    return "an absolute name, a '..' step, a backslash or a drive letter";
  if (entry.symlink) return "a symbolic link";
  std::string relative = entry.name;
  while (!relative.empty() && relative.back() == '/') relative.pop_back();
  if (relative.empty()) return "an empty name";
  if (!StaysInside(folder, folder / fs::path(relative))) return "it resolves outside the target folder";
  return {};
}

// Adds up the sizes the archive lists for its files. An archive that cannot be opened and one
// without content both give 0; only the error text tells them apart.
uint64_t QVResUnzip::GetDecompressedFileSize(const fs::path& zipPath, std::string* error) {
  std::unique_ptr<qvzip::ZipArchive> archive = qvzip::ZipArchive::Open(zipPath, error);
  if (!archive) return 0;
  uint64_t total = 0;
  for (const qvzip::ZipEntry& e : archive->entries())
    if (!e.directory) total += e.size;
  return total;
}

// Works in three passes: every entry is checked, then the space, and only then is anything
// written. A failure or stop during the last pass removes the current ".part" file but leaves the
// files already finished.
QVResUnzip::Result QVResUnzip::Unzip(const fs::path& zipPath, const fs::path& folder, const Options& options,
                                     std::string* error) {
  auto fail = [error](std::string text) {
    if (error) *error = std::move(text);
    return Result::Failed;
  };
  std::string openError;
  std::unique_ptr<qvzip::ZipArchive> archive = qvzip::ZipArchive::Open(zipPath, &openError);
  if (!archive) return fail(openError);
  if (!options.password.empty()) archive->SetPassword(options.password);

  // The loop goes on after a refusal so that the log names each bad entry. Five bad names give
  // five log lines and one error that starts with "5 unsafe entries".
  size_t refused = 0;
  for (const qvzip::ZipEntry& e : archive->entries()) {
    const std::string reason = RefusalReason(e, folder);
    if (reason.empty()) continue;
    ++refused;
    engine::Debug::LogError("unzip refused entry '" + e.name + "' of " + zipPath.filename().string() + ": " +
                            reason);
  }
  if (refused > 0)
    return fail(std::to_string(refused) + " unsafe entries in " + zipPath.filename().string() +
                "; nothing was unpacked");
  if (const std::string misfit = archive->CheckFits(folder); !misfit.empty()) {
    engine::Debug::LogError("unzip refused " + zipPath.filename().string() + ": " + misfit);
    return fail(misfit + "; nothing was unpacked");
  }

  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return fail("cannot create '" + folder.string() + "': " + ec.message());

  bool stopped = false;
  for (const qvzip::ZipEntry& e : archive->entries()) {
    const fs::path target = folder / fs::path(e.name);
    if (e.directory) {
      fs::create_directories(target, ec);
      if (ec) return fail("cannot create '" + target.string() + "': " + ec.message());
      continue;
    }
    // Archives may list "a/b/c.txt" without entries for its folders, so the parents are created
    // for each file.
    fs::create_directories(target.parent_path(), ec);
    if (ec) return fail("cannot create '" + target.parent_path().string() + "': " + ec.message());
    // The temporary name sits beside the target, so the rename stays in one folder and an
    // interrupted write never leaves a half-written file under the final name.
    fs::path temp = target;
    temp += ".part";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return fail("cannot write '" + target.string() + "'");
    // Returning false makes ReadTo give up. The stopped flag tells a requested stop from a write
    // error, which also returns false.
    auto sink = [&](const char* data, size_t size) {
      out.write(data, static_cast<std::streamsize>(size));
      if (!out) return false;
      if (options.onBytes) options.onBytes(size);
      if (options.shouldStop && options.shouldStop()) {
        stopped = true;
        return false;
      }
      return true;
    };
    std::string readError;
    const bool read = archive->ReadTo(e.name, sink, &readError, std::max<size_t>(options.blockSize, 1));
    // Closing flushes the buffered bytes, so a full disk may only show here. It has to happen
    // before out is tested and before the rename.
    out.close();
    if (stopped) {
      RemoveQuietly(temp);
      if (error) *error = "stopped";
      return Result::Stopped;
    }
    if (!read || !out) {
      RemoveQuietly(temp);
      return fail(read ? "cannot write '" + target.string() + "'" : readError);
    }
    fs::rename(temp, target, ec);
    if (ec) {
      RemoveQuietly(temp);
      return fail("cannot write '" + target.string() + "': " + ec.message());
    }
  }
  return Result::Done;
}

// XORs the file with the MD5 text of the key, repeated as often as needed. XOR undoes itself, so
// the same call scrambles and descrambles.
bool QVResUnzip::Descramble(const fs::path& in, const fs::path& out, std::string_view key, std::string* error) {
  const std::string pad = QVUtils::GetMD5(key);
  std::ifstream src(in, std::ios::binary);
  if (!src) {
    if (error) *error = "cannot read '" + in.string() + "'";
    return false;
  }
  std::ofstream dst(out, std::ios::binary | std::ios::trunc);
  if (!dst) {
    if (error) *error = "cannot write '" + out.string() + "'";
    return false;
  }
  std::vector<char> buffer(2048);
  // Counts through the whole file and not per block, so the pad continues across reads. With a pad
  // of 32 characters, byte 2050 uses pad position 2.
  uint64_t at = 0;
  while (src) {
    src.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The last read usually fills only part of the buffer and fails, so the byte count decides how
    // much is processed, not the success of the read.
    const std::streamsize n = src.gcount();
    for (std::streamsize i = 0; i < n; ++i, ++at) buffer[static_cast<size_t>(i)] ^= pad[at % pad.size()];
    dst.write(buffer.data(), n);
  }
  dst.close();
  // Reaching the end also sets the source's fail flag, so only bad() marks a real read error. The
  // target is tested after its close so that a failed flush counts.
  if (src.bad() || !dst) {
    if (error) *error = "cannot descramble '" + in.string() + "'";
    return false;
  }
  return true;
}

// ---- QVUnzipInnerResource ----

std::atomic<double> QVUnzipInnerResource::mStaPercent{0.0};

namespace {
// The object is never deleted, so references from Config() stay valid until the process ends.
QVInnerResConfig& SharedConfig() {
  static auto* config = new QVInnerResConfig();
  return *config;
}

// The folder part ("a/b" of "a/b/c.zip") and the last part of a '/'-path.
std::pair<std::string, std::string> SplitEntry(const std::string& name) {
  // "a/b/" splits into "a/b" and an empty file name, which is how callers recognise a folder
  // entry.
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {"", name};
  return {name.substr(0, slash), name.substr(slash + 1)};
}

// The package's files in stored order: the entries of a zip package, or the
// files of a package folder (sorted by path) for builds whose package is one.
struct PackageFile {
  std::string name;  // '/'-separated, relative
  uint64_t size = 0;
  bool directory = false;
};

// Sets *zip only when the package is opened as an archive. For a folder it stays null, and
// GetZipFile uses that to choose how to read the file.
std::vector<PackageFile> ListPackage(const fs::path& package, std::unique_ptr<qvzip::ZipArchive>* zip,
                                     std::string* error) {
  std::vector<PackageFile> files;
  std::error_code ec;
  if (fs::is_directory(package, ec)) {
    for (auto it = fs::recursive_directory_iterator(package, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      files.push_back({it->path().lexically_relative(package).generic_string(), it->file_size(ec), false});
    }
    // Directory iteration has no defined order. Sorting makes the first match, the one GetZipFile
    // copies, the same on every run.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    if (ec && error) *error = ec.message();
    return files;
  }
  *zip = qvzip::ZipArchive::Open(package, error);
  if (!*zip) return files;
  for (const qvzip::ZipEntry& e : (*zip)->entries()) files.push_back({e.name, e.size, e.directory});
  return files;
}
}  // namespace

// InvokeRepeating and CancelInvoke refer to the method by this text, so the names must stay equal.
QVUnzipInnerResource::QVUnzipInnerResource() { BindMethod("UpdateProgress", &QVUnzipInnerResource::UpdateProgress); }

QVUnzipInnerResource::~QVUnzipInnerResource() { StopWorker(); }

// A count below 1 is raised to 1 so that the main archive is always included. Begin takes a copy,
// so a change made during a run takes effect at the next Begin.
void QVUnzipInnerResource::SetConfig(QVInnerResConfig config) {
  if (config.zipCount < 1) config.zipCount = 1;
  SharedConfig() = std::move(config);
}

const QVInnerResConfig& QVUnzipInnerResource::Config() { return SharedConfig(); }

// True on the two mobile platforms when no version is stored or it differs from the running one:
// stored "1.2" with game version "1.3" unpacks again.
bool QVUnzipInnerResource::NeedsUnzip(const engine::SettingsStore& store, const std::string& gameVersion) {
  const auto platform = engine::Application::platform();
  if (platform != engine::RuntimePlatform::Android && platform != engine::RuntimePlatform::IPhonePlayer)
    return false;
  return !store.HasKey(kUnzipInnerResVerKey) || store.GetString(kUnzipInnerResVerKey) != gameVersion;
}

// Enabling the component again must not restart the work; a new attempt goes through Retry, which
// calls Begin directly.
void QVUnzipInnerResource::OnEnable() {
  if (begun_) return;
  begun_ = true;
  Begin();
}

void QVUnzipInnerResource::OnDisable() {
  if (QVAppState::IsApCheck()) QVWindowServices::Get().HideWaitingWindow();
}

void QVUnzipInnerResource::OnDestroy() {
  CancelInvoke();
  StopWorker();
}

// Can be called repeatedly: without a running thread it only sets the flag and drops the hold. It
// blocks until the worker notices the flag, so the worker itself must never call it. The join must
// precede the destruction of the object, whose members the worker uses.
void QVUnzipInnerResource::StopWorker() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
  hold_.reset();
}

// Joins an earlier worker before resetting anything, because that worker could still write the
// state, and assigning to a std::thread that is still joinable ends the process.
void QVUnzipInnerResource::Begin() {
  StopWorker();
  stop_ = false;
  // Values of the state: 0 not yet begun, 2 copying out of the package, 1 finished, -1 failed or
  // stopped, -2 nothing to unpack.
  mUnzipState = 0;
  mIsPreUnzip = true;
  mPreUnzipPercent = 0;
  mStaPercent = 0;
  QVSdkMgr::SubmitEvent("czUnzipStart");
  // Paths and configuration are copied into members before the thread starts, so the worker does
  // not have to ask the application state or the shared configuration.
  mInnerDataPath = QVAppState::GetInnerDataPath();
  dataPath_ = QVAppState::GetDataPath();
  config_ = Config();
  if (mSlider) mSlider->set_value(0);
  if (mPercentLabel) mPercentLabel->set_text(uikit::Localization::Format("PRE_OPTIMIZE_RESOURCE", 0));
  // Set before the thread exists; set afterwards, it could overwrite the false of a worker that
  // ended quickly.
  working_ = true;
  hold_ = std::make_unique<engine::PumpHold>(engine::PumpHold::Kind::External);
  worker_ = std::thread([this] {
    // An exception leaving a thread function would end the process, so each one is turned into the
    // failed state, which UpdateProgress shows.
    try {
      UnzipResource();
    } catch (const std::exception& e) {
      mUnzipState = -1;
      engine::Debug::LogError(std::string("unzip error: e=") + e.what());
    } catch (...) {
      mUnzipState = -1;
      engine::Debug::LogError("unzip error: e=unknown");
    }
    engine::FileAnswers::NoteFilesWritten();
    // Cleared after the final state is stored, because UpdateProgress acts on a final state only
    // once this is false.
    working_ = false;
    engine::WorkSignal::Done();
  });
  if (QVAppState::IsApCheck()) {
    if (mSlider) mSlider->gameObject()->SetActive(false);
    QVWindowServices::Get().ShowWaitingWindow(60.0f);
  }
  CancelInvoke("UpdateProgress");
  InvokeRepeating("UpdateProgress", 0.0f, 0.2f);
}

void QVUnzipInnerResource::Retry() {
  if (working_) return;
  Begin();
}

// GetZipFile keeps the entry's path when copying, so the archive lands under assets/ARes in the
// data folder, where the second step looks for it.
void QVUnzipInnerResource::UnzipResource() {
  mStaPercent = 0;
  GetZipFile(mInnerDataPath, "assets/ARes");
  if (stop_) return;
  UnzipInnerResNow(dataPath_ + "/assets/ARes/" + config_.innerResName, dataPath_ + "/");
}

// Stops at the first matching file that is not empty, so the result is one file's size and not the
// folder's total. GetZipFile divides by it to get the percentage.
int64_t QVUnzipInnerResource::GetUnzipFileSize(const std::string& zipPath, const std::string& directoryPath) {
  engine::Debug::Trace("GetUnzipFileSize, zipPath=" + zipPath);
  if (zipPath.empty()) return 0;
  std::unique_ptr<qvzip::ZipArchive> zip;
  std::string error;
  int64_t size = 0;
  for (const PackageFile& f : ListPackage(zipPath, &zip, &error)) {
    const auto [folder, file] = SplitEntry(f.name);
    if (folder.empty() || folder.find(directoryPath) == std::string::npos || file.empty()) continue;
    engine::Debug::Trace("GetUnzipFileSize, entry=" + f.name);
    size += static_cast<int64_t>(f.size);
    if (size > 0) break;
  }
  engine::Debug::Trace("GetUnzipFileSize, size=" + std::to_string(size));
  return size;
}

void QVUnzipInnerResource::GetZipFile(const std::string& zipFilePath, const std::string& dir) {
  engine::Debug::Trace("GetZipFile, zipFilePath=" + zipFilePath + ", dir=" + dir);
  mUnzipState = 2;
  const int64_t size = GetUnzipFileSize(zipFilePath, dir);
  engine::Debug::Trace("GetZipFile, the file size is " + std::to_string(size));

  std::unique_ptr<qvzip::ZipArchive> zip;
  std::string error;
  const std::vector<PackageFile> files = ListPackage(zipFilePath, &zip, &error);
  // A zip that could not be opened also leaves the pointer null, but its list is empty, so the
  // next check catches it and reports the error from opening.
  const bool isFolder = !zip;
  if (isFolder && files.empty()) {
    mUnzipState = -1;
    engine::Debug::LogError("GetZipFile failed: " + (error.empty() ? "nothing in the package" : error));
    return;
  }
  for (const PackageFile& f : files) {
    const auto [folder, file] = SplitEntry(f.name);
    if (folder.empty() || folder.find(dir) == std::string::npos) continue;
    if (!qvzip::ZipArchive::IsSafeName(f.name)) {
      engine::Debug::LogError("GetZipFile refused entry '" + f.name + "'");
      continue;
    }
    std::error_code ec;
    fs::create_directories(fs::path(dataPath_) / folder, ec);
    if (file.empty()) continue;
    const fs::path target = fs::path(dataPath_) / f.name;
    fs::path temp = target;
    temp += ".part";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    uint64_t copied = 0;
    // Both kinds of package write through this function, so progress and stopping work alike. With
    // a size of 4000, 1000 copied bytes give 0.25. It returns false on a write error or a stop.
    auto sink = [&](const char* data, size_t n) {
      out.write(data, static_cast<std::streamsize>(n));
      copied += n;
      if (size > 0) mStaPercent = static_cast<double>(copied) / static_cast<double>(size);
      return static_cast<bool>(out) && !stop_;
    };
    bool ok = static_cast<bool>(out);
    if (ok && isFolder) {
      std::ifstream in(fs::path(zipFilePath) / f.name, std::ios::binary);
      std::vector<char> buffer(2048);
      ok = static_cast<bool>(in);
      while (ok && in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        if (in.gcount() > 0) ok = sink(buffer.data(), static_cast<size_t>(in.gcount()));
      }
      if (in.bad()) ok = false;
      error = ok ? "" : "cannot copy '" + f.name + "'";
    } else if (ok) {
      ok = zip->ReadTo(f.name, sink, &error, 2048);
    }
    // Closed before the rename so that buffered bytes are on their way to the file and a late
    // write error prevents the move.
    out.close();
    if (ok && out) fs::rename(temp, target, ec);
    if (!ok || !out || ec) {
      fs::remove(temp, ec);
      mUnzipState = -1;
      engine::Debug::LogError("GetZipFile failed: " + (error.empty() ? "cannot write " + target.string() : error));
    }
    return;  // exactly one file is copied
  }
  engine::Debug::LogError("GetZipFile: no file under " + dir + " in the package");
}

void QVUnzipInnerResource::UnzipInnerResNow(const std::string& zipPath, const std::string& directoryPath) {
  engine::Debug::Trace("UnzipInnerResNow: start");
  // Switches UpdateProgress to the second label and to the plain percentage; the percentage
  // restarts from 0 for this step.
  mIsPreUnzip = false;
  mStaPercent = 0;
  std::string archivePath = zipPath;
  std::string descrambled;
  if (!config_.encryptKey.empty()) {
    descrambled = dataPath_ + "/decZip.zip";
    std::string error;
    if (!QVResUnzip::Descramble(zipPath, descrambled, config_.encryptKey, &error)) {
      mUnzipState = -1;
      engine::Debug::LogError("unzip error: e=" + error);
      std::error_code ignored;
      fs::remove(descrambled, ignored);
      return;
    }
    archivePath = descrambled;
  }
  // Further parts sit beside the (unscrambled) archive copy.
  auto partPath = [&](int j) { return j == 0 ? archivePath : zipPath + std::to_string(j); };
  // Sums all parts first so that progress runs once from 0 to 1 across them. With a zipCount of 3
  // these are the archive itself and the files whose names add "1" and "2" to zipPath.
  uint64_t total = 0;
  for (int j = 0; j < config_.zipCount; ++j) total += QVResUnzip::GetDecompressedFileSize(partPath(j));

  uint64_t count = 0;
  QVResUnzip::Options options;
  options.password = config_.password;
  options.shouldStop = [this] { return stop_.load(); };
  // count is never reset between parts: for parts of 300 and 100 bytes, finishing the first shows
  // 0.75.
  options.onBytes = [&](uint64_t n) {
    count += n;
    if (total > 0) mStaPercent = static_cast<double>(count) / static_cast<double>(total);
  };
  for (int j = 0; j < config_.zipCount && !stop_; ++j) {
    if (total == 0) {
      mUnzipState = -2;
      engine::Debug::LogError("UnzipInnerResNow: nothing to unpack");
      return;
    }
    std::string error;
    const QVResUnzip::Result result = QVResUnzip::Unzip(partPath(j), directoryPath, options, &error);
    // A failed part does not end the loop, so later parts are still unpacked, but the -1 stays and
    // the run as a whole counts as failed.
    if (result != QVResUnzip::Result::Done) {
      mUnzipState = -1;
      engine::Debug::LogError("unzip error: e=" + error);
      continue;
    }
    engine::Debug::Trace("Unzip Fin");
  }
  // A stop may fall between two parts, where no result reports it, so it is recorded here before
  // the state can become 1.
  if (stop_) mUnzipState = -1;
  if (mUnzipState != -1) mUnzipState = 1;
  // The descrambled copy is only an intermediate file; zipPath itself stays.
  if (!descrambled.empty()) {
    std::error_code ignored;
    fs::remove(descrambled, ignored);
  }
}

void QVUnzipInnerResource::UpdateProgress() {
  double shown;
  if (mIsPreUnzip) {
    // Adds an assumed progress of 0.2 percent per poll, about 1 percent a second, so the bar moves
    // even while the copy reports little. The larger value is shown: after 50 polls the assumed
    // value is 0.10, so a real 0.04 shows as 10 and a real 0.30 as 30. From 0.95 on, only the real
    // value counts.
    mPreUnzipPercent += 0.002;
    const double real = mStaPercent;
    shown = (mPreUnzipPercent > real && mPreUnzipPercent < 0.95) ? mPreUnzipPercent : real;
    if (mPercentLabel)
      mPercentLabel->set_text(uikit::Localization::Format("PRE_OPTIMIZE_RESOURCE", static_cast<int>(shown * 100)));
  } else {
    shown = mStaPercent;
    if (mPercentLabel)
      mPercentLabel->set_text(uikit::Localization::Format("NOW_OPTIMIZE_RESOURCE", static_cast<int>(shown * 100)));
  }
  if (mSlider) mSlider->set_value(static_cast<float>(shown));

  const int state = mUnzipState;
  // A final state can appear while the worker is still cleaning up; returning avoids blocking in
  // the join below. States 0 and 2 match neither branch and simply wait for the next poll.
  if (working_ && state != 2 && state != 0) return;  // the worker is finishing up
  if (state == 1) {
    // The polling ends first so that the finish callback runs once, and the worker is joined
    // before the callback can act on the unpacked files.
    CancelInvoke("UpdateProgress");
    StopWorker();
    QVSdkMgr::SubmitEvent("czUnzipEnd");
    if (mOnUnzipFinished) mOnUnzipFinished();
  } else if (state < 0) {
    CancelInvoke("UpdateProgress");
    StopWorker();
    engine::Debug::LogError("Unpacking the packaged resources failed, state=" + std::to_string(state));
    if (mPercentLabel) mPercentLabel->set_text(uikit::Localization::Get("UNZIP_FAILED"));
    QVQueryRequest request;
    request.title = uikit::Localization::Get("UNZIP_FAILED");
    request.text = uikit::Localization::Get("UNZIP_FAILED_1");
    request.okText = uikit::Localization::Get("RETRY");
    // The dialog can outlive this component, so it holds a handle that tests false once the
    // component is gone, not a bare pointer.
    request.onOk = [self = engine::Handle<QVUnzipInnerResource>(this)] {
      if (self) self->Retry();
    };
    request.oneButton = true;
    QVWindowServices::Get().ShowQuery(request);
  }
}
