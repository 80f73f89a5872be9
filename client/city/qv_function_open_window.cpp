/*
 * Builds, queues and closes the window that announces a newly opened feature. Create fills a
 * hidden window and appends it to the city screen's m_openPanelList, so building one puts nothing
 * on screen yet. Once a window is enabled, OnEnable binds its closing tap and raises the shared
 * m_isShowFunctionOpenPanel flag. Close lowers that flag and asks the city for the next window
 * while the list still has entries. OnDestroy then sends the tutorial broadcasts, but only for a
 * window that was enabled.
 */
#include "client/city/qv_function_open_window.h"

#include "client/city/qv_city_main_screen.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/player/qv_function_open.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "generated/protocol/messages.h"

// Declared only so that OnDestroy can name the pointer type of its broadcast.
class QVTutorialInfo;
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/tween/tween.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {
constexpr int32_t kFunctionOpen = 6703;
}

QVFunctionOpenWindow* QVFunctionOpenWindow::Create(int32_t openType) {
  QVCityMainScreen* city = QVCityMainScreen::Get();
  if (!city) {
    engine::Debug::LogWarning("QVFunctionOpenWindow: no city screen to queue the window of " + std::to_string(openType));
    return nullptr;
  }
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVFunctionOpenWindow");
  if (!go) return nullptr;
  go->SetActive(false);
  go->transform().localPosition = {0, 0, -2000};
  go->transform().localScale = {1, 1, 1};
  auto* window = go->GetComponent<QVFunctionOpenWindow>();
  if (!window) window = go->AddComponent<QVFunctionOpenWindow>();
  // Has to come before the texts and the picture are set, because an empty handle is skipped
  // silently.
  window->FindWidgets();
  if (uikit::UILabel* name = window->m_openNameLabel.Get())
    name->set_text(QVFunctionOpenDataMgr::GetInstance()->GetOpenBuildingName(openType).value_or(""));
  if (uikit::UILabel* content = window->m_openContentLabel.Get())
    content->set_text(uikit::Localization::Get(openType == 2008 ? "NEW_FUNCITON" : "NEW_BUILDING"));
  // These types have a picture of their own: 4001 loads "Texture/FunctionOpen/4001". Any other
  // type keeps the picture of the layout.
  if (openType == 2008 || openType == 4001 || openType == 4002 || openType == 4003) {
    if (uikit::UITexture* picture = window->m_openBuildName.Get()) {
      picture->mainTexture = "Texture/FunctionOpen/" + std::to_string(openType);
      picture->MakePixelPerfect();
    }
  }
  city->m_openPanelList.emplace_back(go);
  window->m_functionOpenType = openType;
  if (engine::GameObject* panel = window->m_openPanel.Get()) {
    auto* grow = panel->AddComponent<tween::TweenScale>();
    grow->from = {0.2f, 0.2f, 0.2f};
    // The layout's own scale is the target, so it is read before ResetToBeginning puts the panel
    // at 0.2.
    grow->to = panel->transform().localScale;
    grow->duration = 1;
    grow->ResetToBeginning();
    grow->PlayForward();
  }
  return window;
}

void QVFunctionOpenWindow::SendCreateSucces(int32_t openType) {
  protocol::CompleteModuleCS req;
  req.moduleId = openType;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(kFunctionOpen, req, true);
}

void QVFunctionOpenJump::SendFunctionOpen(int32_t openType) { QVFunctionOpenWindow::SendCreateSucces(openType); }

void QVFunctionOpenWindow::Awake() { FindWidgets(); }

void QVFunctionOpenWindow::FindWidgets() {
  engine::GameObject* go = gameObject();
  auto label = [go](const char* path) {
    engine::GameObject* c = go->Find(path);
    return engine::Handle<uikit::UILabel>(c ? c->GetComponent<uikit::UILabel>() : nullptr);
  };
  m_openNameLabel = label("Panel/NameLabel");
  m_openContentLabel = label("Panel/ContentLabel");
  m_coverBg = engine::Handle<engine::GameObject>(go->Find("CoverBg"));
  m_openPanel = engine::Handle<engine::GameObject>(go->Find("Panel"));
  engine::GameObject* picture = go->Find("Panel/BuildName");
  m_openBuildName = engine::Handle<uikit::UITexture>(picture ? picture->GetComponent<uikit::UITexture>() : nullptr);
}

void QVFunctionOpenWindow::OnEnable() {
  // Enabling the window again must not bind the cover a second time. OnDestroy also reads m_bound
  // to tell whether the window was ever enabled.
  if (m_bound) return;
  m_bound = true;
  if (engine::GameObject* cover = m_coverBg.Get())
    qvui::OnClick(cover, [this](engine::GameObject*) { Close(); });
  QVFunctionOpen::m_isShowFunctionOpenPanel = true;
}

void QVFunctionOpenWindow::Close() {
  engine::Destroy(gameObject());
  // Lowered before the next window is started, since that window's OnEnable raises the flag again;
  // in the other order it could end up false with a window on screen.
  QVFunctionOpen::m_isShowFunctionOpenPanel = false;
  if (QVCityMainScreen* city = QVCityMainScreen::Get(); city && !city->m_openPanelList.empty())
    city->StartCreateOpenWindow();
}

void QVFunctionOpenWindow::OnDestroy() {
  // A window dropped while it still waits in the queue was never enabled and announces nothing.
  if (!m_bound) return;
  events::Messenger::Broadcast<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, nullptr);
  events::Messenger::Broadcast<bool>(QVMacro::CST_FINISHED_WEAK_TUTORIAL, true);
}
