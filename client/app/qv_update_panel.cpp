/*
 * Turns snapshots of a download job into widget texts and into a step that tells the polling
 * routine what to do next. Starting an update activates the panel, hands the version reply to the
 * manager and starts a routine that calls Show until the step is no longer KeepPolling. A finished
 * job goes on to FinishedStep, which announces the end and then stores the version. A failed one
 * goes to ShowRetryDialog, whose button leads back into UpdateResProc, directly or through
 * Reupdate.
 */
#include "client/app/qv_update_panel.h"

#include "client/core/qv_app_state.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_stored_settings.h"
#include "client/core/qv_utils.h"
#include "client/core/qv_window_services.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"

using uikit::Localization;

// The total picks the unit for both numbers, so a small part of a large file is still given in M:
// 12636 of 3145728 bytes gives "M/3M", because #.# writes no digit for a value that rounds to
// zero.
std::string QVUpdateProgress::FormatLength(int64_t received, int64_t size) {
  constexpr double kMega = 1048576.0;
  constexpr double kKilo = 1024.0;
  if (size >= 1048576)
    return uikit::Format("{0:#.#}M/{1:#.#}M", static_cast<double>(received) / kMega, static_cast<double>(size) / kMega);
  return uikit::Format("{0:#.#}K/{1:#.#}K", static_cast<double>(received) / kKilo, static_cast<double>(size) / kKilo);
}

QVProgressStep QVUpdateProgress::Show(const DownloadMgr::Progress& p, QVProgressWidgets& w) {
  auto setTip = [&w](std::string text) {
    if (w.tipLabel) w.tipLabel->set_text(std::move(text));
  };
  auto setPercent = [&w](float value) {
    if (w.slider) w.slider->set_value(value);
    // The cast cuts the fraction off instead of rounding, so 0.999 shows as 99%.
    if (w.percentLabel) w.percentLabel->set_text(uikit::Format("{0}%", static_cast<int>(value * 100)));
  };
  switch (p.state) {
    case DownloadMgr::E_IDLE:
      setTip(Localization::Get("DOWNLOAD_PREPARE"));
      return QVProgressStep::KeepPolling;
    case DownloadMgr::E_DOWNLOADING:
      // The file name comes from the server's URL: shown exactly, never as markup.
      setTip(Localization::Format("DOWNLOAD_DOWNLOADING", uikit::EscapeMarkup(p.download.mFileName), p.download.mIndex,
                                  p.download.mTotal));
      if (p.hasDownload) {
        setPercent(p.download.GetRecvPercent());
        // With a size of 0 the total is not known yet, and the label keeps its old text.
        if (p.download.mFileSize >= 1 && w.lengthLabel)
          w.lengthLabel->set_text(FormatLength(p.download.mCurrRecvLen, p.download.mFileSize));
      }
      return QVProgressStep::KeepPolling;
    case DownloadMgr::E_DOWNLOAD_FINISHED:
      return QVProgressStep::Finished;
    case DownloadMgr::E_DOWNLOAD_ERROR:
      setTip(Localization::Get("DOWNLOAD_FAILED"));
      return QVProgressStep::FetchFailed;
    case DownloadMgr::E_UNZIP_NOW:
      setTip(Localization::Format("UNZIP_NOW_EX", uikit::EscapeMarkup(p.unzip.mFileName), p.unzip.mIndex,
                                  p.unzip.mTotal));
      // The length label still holds the byte counts of the last download, which say nothing about
      // unpacking.
      if (w.lengthLabel) w.lengthLabel->set_text("");
      setPercent(p.unzipPercent);
      return QVProgressStep::KeepPolling;
    case DownloadMgr::E_UNZIP_FAILED:
      setTip(Localization::Get("UNZIP_FAILED"));
      return QVProgressStep::UnzipFailed;
    // States not listed leave the widgets as they are and keep the routine going.
    default:
      return QVProgressStep::KeepPolling;
  }
}

// Any step other than FetchFailed gets the unzip texts, so pass a failed step. Without window
// services the callback is dropped and the failure is just logged.
void QVUpdateProgress::ShowRetryDialog(QVProgressStep step, std::function<void()> retry) {
  const bool fetch = step == QVProgressStep::FetchFailed;
  if (!DownloadMgr::LastError().empty()) engine::Debug::LogError("Resource update failed: " + DownloadMgr::LastError());
  QVQueryRequest request;
  request.title = Localization::Get(fetch ? "UPDATE_RES_FAILED" : "UNZIP_FAILED");
  request.text = Localization::Get(fetch ? "UPDATE_RES_FAILED_1" : "UNZIP_FAILED_1");
  request.okText = Localization::Get(fetch ? "RETRY" : "RETRY_UPDATE");
  request.onOk = std::move(retry);
  request.oneButton = true;
  if (QVWindowServices::Installed())
    QVWindowServices::Get().ShowQuery(request);
  else
    engine::Debug::LogError("Resource update failed and no dialog can offer the retry");
}

// ---- QVUpdateResPanel ----

QVUpdateResPanel::QVUpdateResPanel() = default;

void QVUpdateResPanel::Awake() {
  m_downloadMgr = std::make_unique<DownloadMgr>(jobOptions);
  if (m_slider) m_slider->set_value(0);
}

void QVUpdateResPanel::OnDestroy() {
  // The flag belongs to the class, not to one manager, and is set before the reset that waits for
  // the worker.
  DownloadMgr::mStaForceToQuit = true;
  m_downloadMgr.reset();  // stops and joins the worker
}

void QVUpdateResPanel::StartUpdateRes(const protocol::VersionWSC& instance) {
  m_currResInfo = instance;
  UpdateResProc();
}

void QVUpdateResPanel::UpdateResProc() {
  gameObject()->SetActive(true);
  // The polling routine reads m_downloadMgr without a null check, so a manager must exist before
  // it starts.
  if (!m_downloadMgr) m_downloadMgr = std::make_unique<DownloadMgr>(jobOptions);
  m_downloadMgr->Main(m_currResInfo);
  StartCoroutine("UpdateProgress", UpdateProgress());
}

void QVUpdateResPanel::Reupdate() {
  // The old manager deletes its files before it is replaced, so the new job does not start from a
  // package that failed to unpack.
  if (m_downloadMgr) m_downloadMgr->DeleteAllFiles();
  m_downloadMgr = std::make_unique<DownloadMgr>(jobOptions);
  UpdateResProc();
}

void QVUpdateResPanel::FinishedStep() {
  // The last package in the list gives the version: 6 followed by 7 stores 7, and an empty list
  // stores 0.
  const int version = m_currResInfo.res.empty() ? 0 : QVUtils::ParseInt(m_currResInfo.res.back().version.value_or(""));
  // Listeners still read the old stored version.
  events::Messenger::Broadcast<>(QVMacro::CST_DOWNLOAD_FINISHED);
  engine::SettingsStore::Shared().SetInt(QVSettingKeys::kResVersion, version);
  QVAppState::m_staResVersion = version;  // the next version check of this run sends it
}

engine::Routine QVUpdateResPanel::UpdateProgress() {
  return QVUpdateProgress::Poll(this, [this] { FinishedStep(); });
}
