#include "client/net/qv_ios_sdk_mgr.h"

#include <vector>

#include "platform/engine/log.h"
#include "platform/zip/zip_archive.h"

bool QVIosSdkMgr::m_haveLogined = false;
bool QVIosSdkMgr::m_isResNeedSwitch = false;
bool QVIosSdkMgr::m_isInitFinished = false;
std::atomic<double> QVIosSdkMgr::mStaPercent{0.0};

QVIosSdkMgr::~QVIosSdkMgr() { WaitForJob(); }

void QVIosSdkMgr::WaitForJob() {
  if (m_thread.joinable()) m_thread.join();
}

void QVIosSdkMgr::unzip(const std::string& param) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t comma = param.find(',', start);
    parts.push_back(param.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (parts.size() < 2) {
    // Without a comma there is no password part to leak.
    engine::Debug::LogError("Unzip failed: no comma in param " + param);
    return;
  }
  if (m_running.load()) {
    engine::Debug::LogError("Unzip refused: the previous unzip job is still running");
    return;
  }
  WaitForJob();  // the finished thread
  m_unzipFilePath = parts[0];
  m_unzipDir = parts[1];
  if (parts.size() == 3) m_unzipPassword = parts[2];
  m_running = true;
  m_thread = std::thread([this, job = Job{m_unzipFilePath, m_unzipDir, m_unzipPassword}] {
    DoUnzipNow(job);
    m_running = false;
  });
}

void QVIosSdkMgr::DoUnzipNow(const Job& job) {
  engine::Debug::Trace("Unzip: start, zipPath=" + job.zipPath + ", directoryPath=" + job.folder);
  mStaPercent = 0.0;
  if (job.zipPath.empty()) return;

  std::string error;
  std::unique_ptr<qvzip::ZipArchive> archive = qvzip::ZipArchive::Open(job.zipPath, &error);
  uint64_t total = 0;
  std::vector<uint64_t> sizes;
  if (archive) {
    for (const auto& entry : archive->entries()) {
      sizes.push_back(entry.directory ? 0 : entry.size);
      total += sizes.back();
    }
  }
  engine::Debug::Trace("Unzip,  zipPath=" + job.zipPath + ", decompressedSize=" + std::to_string(total));
  if (!archive || total == 0) {
    mUnzipState = -2;
    engine::Debug::LogError("解压失败, state = -2");
    return;
  }
  if (!job.password.empty()) archive->SetPassword(job.password);

  try {
    uint64_t written = 0;
    auto progress = [&](size_t done, size_t) {
      if (done >= 1 && done <= sizes.size()) written += sizes[done - 1];
      mStaPercent = static_cast<double>(written) / static_cast<double>(total);
    };
    if (!archive->ExtractAll(job.folder, &error, progress)) throw std::runtime_error(error);
    mUnzipState = 1;
    engine::Debug::Trace("UnzipFile Succ");
  } catch (const std::exception& e) {
    mUnzipState = -1;
    engine::Debug::LogError(std::string("unzip error: e=") + e.what());
  }
}
