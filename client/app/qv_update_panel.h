#pragma once
// Progress panels of download jobs: each owns a DownloadMgr, starts it, polls
// its state once a second, shows the current package, its progress and size,
// stores the new resource version when done, and offers a retry dialog when
// the job fails. QVUpdateResPanel serves the login version check; the
// extra-resource window runs the same pass on its own widgets.

#include <functional>
#include <memory>
#include <string>

#include "client/app/qv_res_download.h"
#include "platform/engine/engine.h"
#include "platform/uikit/uikit.h"

struct QVProgressWidgets {
  engine::Handle<uikit::UIProgressBar> slider;
  engine::Handle<uikit::UILabel> tipLabel;
  engine::Handle<uikit::UILabel> lengthLabel;
  engine::Handle<uikit::UILabel> percentLabel;
};

enum class QVProgressStep { KeepPolling, Finished, FetchFailed, UnzipFailed };

class QVUpdateProgress {
 public:
  // One pass: writes the widgets for the snapshot and says what comes next.
  static QVProgressStep Show(const DownloadMgr::Progress& progress, QVProgressWidgets& widgets);
  // "{0:#.#}K/{1:#.#}K", or in M from 1,048,576 bytes on.
  static std::string FormatLength(int64_t received, int64_t size);
  // The one-button retry dialog of a failed step.
  static void ShowRetryDialog(QVProgressStep step, std::function<void()> retry);
  // The retry dialog of a failed step of a download window: a failed fetch
  // starts the fetch again, a failed unzip the whole update.
  template <typename Window>
  static void OfferRetry(QVProgressStep step, engine::Handle<Window> window) {
    const bool fetch = step == QVProgressStep::FetchFailed;
    ShowRetryDialog(step, [window, fetch] {
      if (!window) return;
      if (fetch) window->UpdateResProc();
      else window->Reupdate();
    });
  }
  // Shows the window's job once a second until it ends: `finished` runs when
  // it is done, a failure offers the retry dialog. Run as the window's routine,
  // so it stops with the window.
  template <typename Window>
  static engine::Routine Poll(Window* window, std::function<void()> finished) {
    // The job runs on a worker: keep the clock in step with the wall clock.
    engine::PumpHold hold(engine::PumpHold::Kind::External);
    QVProgressWidgets widgets{window->m_slider, window->m_tipLabel, window->m_lengthLabel, window->m_percentLabel};
    for (bool needBreak = false; !needBreak;) {
      const QVProgressStep step = Show(window->m_downloadMgr->GetProgress(), widgets);
      needBreak = step != QVProgressStep::KeepPolling;
      if (step == QVProgressStep::Finished) finished();
      else if (needBreak) OfferRetry(step, engine::Handle<Window>(window));
      else co_await engine::WaitForSeconds(1.0f);
    }
  }
};

class QVUpdateResPanel : public engine::Component {
 public:
  QVUpdateResPanel();

  engine::Handle<uikit::UIProgressBar> m_slider;
  engine::Handle<uikit::UILabel> m_tipLabel;
  engine::Handle<uikit::UILabel> m_speedLabel;
  engine::Handle<uikit::UILabel> m_lengthLabel;
  engine::Handle<uikit::UILabel> m_percentLabel;
  std::unique_ptr<DownloadMgr> m_downloadMgr;
  protocol::VersionWSC m_currResInfo;

  void StartUpdateRes(const protocol::VersionWSC& instance);
  void UpdateResProc();
  void Reupdate();

  // Options of the jobs the panel starts (tests shorten the pause).
  DownloadMgr::Options jobOptions;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine UpdateProgress();
  void FinishedStep();
};
