/*
 * Finds out whether a small-package build lacks extra resource packages and runs the window that
 * fetches them. CheckVerReq reports the stored version, the reply comes back into ProcessData,
 * which keeps the package list, and a confirmed question leads through DoDownloadRes to the
 * window's Create. The window copies the list, hands it to its own DownloadMgr and polls the job
 * in one coroutine while another changes the background picture. At the end it stores the new
 * version, which the next CheckVerReq sends, and marks the data manager as up to date.
 */
#include "client/app/qv_ext_res_download.h"

#include "client/core/qv_player_view.h"
#include "client/core/qv_stored_settings.h"
#include "client/core/qv_utils.h"
#include "client/core/qv_window_services.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/resources.h"
#include "platform/settings/settings_store.h"

using uikit::Localization;

namespace {
const QVPlatformDataMgr& Platform() { return *QVPlatformDataMgr::SharedInstance(); }
}  // namespace

std::unique_ptr<QVExternalResDownloadDataMgr> QVExternalResDownloadDataMgr::m_self;

QVExternalResDownloadDataMgr* QVExternalResDownloadDataMgr::SharedInstance() {
  // Made on first use. After Release() the next call builds a fresh manager with its flags
  // cleared, so a pointer must not be kept across Release().
  if (!m_self) m_self = std::make_unique<QVExternalResDownloadDataMgr>();
  return m_self.get();
}

void QVExternalResDownloadDataMgr::Release() { m_self.reset(); }

void QVExternalResDownloadDataMgr::CheckVerReq() {
  // m_wasChecked is raised by ProcessData, not here, so a later login asks again as long as no
  // reply has been processed.
  if (m_wasChecked || !Platform().IsSmallPackage()) return;
  protocol::VersionSmallWCS req;
  req.platform = Platform().GetName();
  req.version = Platform().GetGameVersion();
  req.resversion = std::to_string(engine::SettingsStore::Shared().GetInt(QVSettingKeys::kExtResVersion));
  req.resplatform = QVPlatformDataMgr::GetOsName();
  // The account server answers it, with the waiting window.
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(Platform().GetLoginUrl(), 16002, req, true);
}

void QVExternalResDownloadDataMgr::AskToDownload() {
  QVQueryRequest request;
  request.title = Localization::Get("TIP");
  request.text = Localization::Get("EXT_DOWNLOAD_FILE_TIP");
  // The manager is looked up when the button is pressed, not captured, so a Release() while the
  // question is open leaves no dangling pointer. A fresh manager has no packages listed, and
  // Create then opens no window.
  request.onOk = [] { QVExternalResDownloadDataMgr::SharedInstance()->DoDownloadRes(); };
  QVWindowServices::Get().ShowQuery(request);
}

void QVExternalResDownloadDataMgr::ProcessData(const protocol::VersionSmallWSC& instance) {
  m_wasChecked = true;
  if (instance.res.empty()) {
    m_isNewestVer = true;
    return;
  }
  // Kept even when no question follows, so the list can be offered later: at level 10 the reply is
  // only stored, at level 11 the question opens at once.
  m_currData = instance;
  if (QVPlayerView::Get().Level() <= 10) return;
  AskToDownload();
}

void QVExternalResDownloadDataMgr::DoDownloadRes() { QVExternalResDownloadWindow::Create(&m_currData); }

// True means the question was just opened and the caller should hold its feature back. Until the
// version reply has been processed the answer is false, and each later call opens the question
// again.
bool QVExternalResDownloadDataMgr::CheckIfNeedDownload() {
  if (m_isNewestVer || !m_wasChecked || !Platform().IsSmallPackage()) return false;
  AskToDownload();
  return true;
}

bool QVExternalResDownloadDataMgr::CheckIfNeedDownloadByLv() {
  // The same limit as in ProcessData, written the other way round; the two must change together.
  if (QVPlayerView::Get().Level() < 11) return false;
  return CheckIfNeedDownload();
}

// ---- QVExternalResDownloadWindow ----

QVExternalResDownloadWindow::QVExternalResDownloadWindow() = default;

// A copy (from the template) gets its own job and resolves its own widgets.
QVExternalResDownloadWindow::QVExternalResDownloadWindow(const QVExternalResDownloadWindow& other)
    : engine::Component(other),
      rootPath(other.rootPath),
      sliderPath(other.sliderPath),
      tipLabelPath(other.tipLabelPath),
      lengthLabelPath(other.lengthLabelPath),
      percentLabelPath(other.percentLabelPath),
      bgTexturePath(other.bgTexturePath),
      m_bgTextureList(other.m_bgTextureList),
      jobOptions(other.jobOptions) {}

void QVExternalResDownloadWindow::RegisterKind() {
  engine::ComponentRegistry::Register<QVExternalResDownloadWindow>(
      "QVExternalResDownloadWindow", [](QVExternalResDownloadWindow& w, const nlohmann::json& props) {
        // A key missing from the layout keeps the member's default, while "textures" replaces the
        // whole list.
        w.rootPath = props.value("root", w.rootPath);
        w.sliderPath = props.value("slider", w.sliderPath);
        w.tipLabelPath = props.value("tipLabel", w.tipLabelPath);
        w.lengthLabelPath = props.value("lengthLabel", w.lengthLabelPath);
        w.percentLabelPath = props.value("percentLabel", w.percentLabelPath);
        w.bgTexturePath = props.value("bgTexture", w.bgTexturePath);
        if (props.contains("textures")) w.m_bgTextureList = props.at("textures").get<std::vector<std::string>>();
      });
}

void QVExternalResDownloadWindow::Awake() {
  engine::GameObject* go = gameObject();
  // An empty path leaves the handle empty, so code that uses m_root or m_uiBgTexture tests it
  // first.
  auto find = [go](const std::string& path) { return path.empty() ? nullptr : go->Find(path); };
  m_root = find(rootPath);
  auto component = [go]<class T>(const std::string& path, engine::Handle<T>& out) {
    if (!path.empty()) out = qvui::Get<T>(go, path);
  };
  component(sliderPath, m_slider);
  component(tipLabelPath, m_tipLabel);
  component(lengthLabelPath, m_lengthLabel);
  component(percentLabelPath, m_percentLabel);
  component(bgTexturePath, m_uiBgTexture);
  m_downloadMgr = std::make_unique<DownloadMgr>(jobOptions);
}

void QVExternalResDownloadWindow::OnDestroy() {
  // Asks a running job to stop at its next check. The flag is shared by all managers and stays up
  // until the next CheckAndDownload lowers it.
  DownloadMgr::mStaForceToQuit = true;
  m_downloadMgr.reset();  // stops and joins the worker
}

QVExternalResDownloadWindow* QVExternalResDownloadWindow::Create(const protocol::VersionSmallWSC* instance,
                                                                 std::function<void()> finCallback) {
  // Nothing to fetch counts as finished: the callback runs before Create returns, and null means
  // that no window was opened.
  if (!instance || instance->res.empty() || !Platform().IsSmallPackage()) {
    if (finCallback) finCallback();
    return nullptr;
  }
  engine::GameObject* templ = engine::Resources::Load(kTemplatePath);
  if (!templ) {
    engine::Debug::LogError(std::string("QVExternalResDownloadWindow: no template ") + kTemplatePath);
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(templ);
  if (!go) return nullptr;
  go->transform().SetPosition(engine::Vector3(8812, -3333, 903));
  auto* window = go->GetComponentInChildren<QVExternalResDownloadWindow>(true);
  if (!window) {
    engine::Debug::LogError("QVExternalResDownloadWindow: the template has no window component");
    engine::Destroy(go);
    return nullptr;
  }
  // Copied because instance may point into the data manager, whose list a later reply can replace.
  // The list and the callback must both be set before UpdateResProc starts the job.
  window->m_currResInfo = *instance;
  window->m_finishedCallback = std::move(finCallback);
  window->UpdateResProc();
  return window;
}

void QVExternalResDownloadWindow::StartDownload(const protocol::VersionSmallWSC& data,
                                                std::function<void()> finCallback) {
  m_currResInfo = data;
  m_finishedCallback = std::move(finCallback);
  UpdateResProc();
}

void QVExternalResDownloadWindow::UpdateResProc() {
  if (m_root) m_root->SetActive(true);
  if (!m_downloadMgr) m_downloadMgr = std::make_unique<DownloadMgr>(jobOptions);
  // An accepted list sets the shared state back to idle before the polling starts, so the result
  // of an earlier job is not taken for this one's.
  m_downloadMgr->Main(m_currResInfo);
  // Stopped first so that a repeated call does not leave two pollers or two picture loops running.
  StopCoroutine("UpdateProgress");
  StopCoroutine("LoopBgView");
  StartCoroutine("UpdateProgress", UpdateProgress());
  StartCoroutine("LoopBgView", LoopBgView());
}

void QVExternalResDownloadWindow::Reupdate() {
  // Deletes the complete archives but not the ".tmp" parts, which the new job can resume.
  // Replacing the manager waits for the old worker to end.
  if (m_downloadMgr) m_downloadMgr->DeleteAllFiles();
  m_downloadMgr = std::make_unique<DownloadMgr>(jobOptions);
  UpdateResProc();
}

void QVExternalResDownloadWindow::DoFinishedProc() {
  engine::Destroy(gameObject());
  if (m_finishedCallback) m_finishedCallback();
}

void QVExternalResDownloadWindow::AdvanceTexture() {
  // Three names give 0, 1, 2, 0. With no names the index stays 0 and the bounds test in LoopBgView
  // keeps the picture unchanged.
  ++m_currTexIndex;
  if (m_currTexIndex >= static_cast<int>(m_bgTextureList.size())) m_currTexIndex = 0;
}

engine::Routine QVExternalResDownloadWindow::LoopBgView() {
  // Advancing and waiting first leaves the layout's own picture up for five seconds; from index 0
  // with three names the loop then shows 1, 2, 0.
  AdvanceTexture();
  co_await engine::WaitForSeconds(5.0f);
  for (;;) {
    if (m_uiBgTexture && m_currTexIndex < static_cast<int>(m_bgTextureList.size()))
      m_uiBgTexture->mainTexture = m_bgTextureList[static_cast<size_t>(m_currTexIndex)];
    AdvanceTexture();
    co_await engine::WaitForSeconds(5.0f);
  }
}

engine::Routine QVExternalResDownloadWindow::UpdateProgress() {
  return QVUpdateProgress::Poll(this, [this] {
    // The last package's version stands for the whole list: 3, 4, 5 stores 5. It is read before
    // DoFinishedProc destroys the window; the step after that touches only the data manager.
    const int version = m_currResInfo.res.empty() ? 0 : QVUtils::ParseInt(m_currResInfo.res.back().version.value_or(""));
    engine::SettingsStore::Shared().SetInt(QVSettingKeys::kExtResVersion, version);
    DoFinishedProc();
    QVExternalResDownloadDataMgr::SharedInstance()->SetIsNewestVer(true);
  });
}
