#pragma once
// Extra resources of small-package builds: after login the client asks the
// account server (16002) whether extra packages exist, offers to download
// them, and until they are installed stops a set of features at their entry
// with the same question. The window shows the download. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/app/qv_res_download.h"
#include "client/app/qv_update_panel.h"
#include "platform/engine/engine.h"
#include "platform/uikit/uikit.h"

class QVExternalResDownloadDataMgr {
 public:
  static QVExternalResDownloadDataMgr* SharedInstance();
  static void Release();

  void SetWasChecked(bool yes) { m_wasChecked = yes; }
  void SetIsNewestVer(bool yes) { m_isNewestVer = yes; }
  bool IsNewestVer() const { return m_isNewestVer; }
  bool WasChecked() const { return m_wasChecked; }
  const protocol::VersionSmallWSC& CurrData() const { return m_currData; }

  void CheckVerReq();
  void ProcessData(const protocol::VersionSmallWSC& instance);
  void DoDownloadRes();
  bool CheckIfNeedDownload();
  bool CheckIfNeedDownloadByLv();

 private:
  void AskToDownload();

  static std::unique_ptr<QVExternalResDownloadDataMgr> m_self;
  bool m_wasChecked = false;
  bool m_isNewestVer = false;
  protocol::VersionSmallWSC m_currData;
};

class QVExternalResDownloadWindow : public engine::Component {
 public:
  static constexpr const char* kTemplatePath = "CommonWindows/ExternalResDownloadWindowRoot";

  QVExternalResDownloadWindow();
  QVExternalResDownloadWindow(const QVExternalResDownloadWindow& other);
  ENGINE_CLONEABLE(QVExternalResDownloadWindow)

  // Registers the layout kind "QVExternalResDownloadWindow" (keys: the widget
  // paths below and "textures", a list of texture names).
  static void RegisterKind();

  static QVExternalResDownloadWindow* Create(const protocol::VersionSmallWSC* instance,
                                             std::function<void()> finCallback);
  static QVExternalResDownloadWindow* Create(const protocol::VersionSmallWSC* instance) {
    return Create(instance, nullptr);
  }

  // Widget paths below the window's object, resolved when it wakes.
  std::string rootPath = "Root";
  std::string sliderPath = "Root/Slider";
  std::string tipLabelPath = "Root/TipLabel";
  std::string lengthLabelPath = "Root/LengthLabel";
  std::string percentLabelPath = "Root/PercentLabel";
  std::string bgTexturePath = "Root/BgTexture";

  engine::Handle<engine::GameObject> m_root;
  std::function<void()> m_finishedCallback;
  engine::Handle<uikit::UIProgressBar> m_slider;
  engine::Handle<uikit::UILabel> m_tipLabel;
  engine::Handle<uikit::UILabel> m_lengthLabel;
  engine::Handle<uikit::UILabel> m_percentLabel;
  engine::Handle<uikit::UITexture> m_uiBgTexture;
  std::vector<std::string> m_bgTextureList;
  std::unique_ptr<DownloadMgr> m_downloadMgr;
  protocol::VersionSmallWSC m_currResInfo;
  int m_currTexIndex = 0;

  void StartDownload(const protocol::VersionSmallWSC& data, std::function<void()> finCallback);
  void UpdateResProc();
  void Reupdate();
  void DoFinishedProc();

  DownloadMgr::Options jobOptions;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine LoopBgView();
  engine::Routine UpdateProgress();
  void AdvanceTexture();
};
