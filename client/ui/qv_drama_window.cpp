/*
 * Holds two story windows: a quest tip that closes at once on either of its buttons, and a drama
 * window that fades in, moves a long text up and fades out on a tap. Both are built from their
 * assets by Spawn and reached through a static m_self. The drama window is kept across scene
 * switches and carries one callback for its end. Each way of ending it goes through
 * DelayDestroyDramaWindow, which fades the panel, to DestroyPanel, which destroys the window and
 * then runs the callback.
 */
#include "client/ui/qv_drama_window.h"

#include "client/core/qv_macro.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/touch.h"

namespace {
engine::GameObject* Spawn(const char* asset) {
  // The widget kinds have to be known before an asset that uses them is instantiated.
  qvui::RegisterWidgetKinds();
  return qvui::InstantiateAsset(asset, "drama window");
}
}  // namespace

// ---- Quest tips -------------------------------------------------------------

QVQuestTipsWindow* QVQuestTipsWindow::m_self = nullptr;

void QVQuestTipsWindow::Awake() {
  m_self = this;
  engine::GameObject* go = gameObject();
  if (!m_title) m_title = qvui::FindDeepComponent<uikit::UILabel>(go, "Title");
  if (!m_content) m_content = qvui::FindDeepComponent<uikit::UILabel>(go, "Content");
  if (!m_oneBtnGo) m_oneBtnGo = go->FindDeep("OneBtn");
  if (!m_closeBtn) m_closeBtn = go->FindDeep("CloseBtn");
  if (!m_camera) m_camera = go->FindDeep("Camera");
  for (engine::GameObject* btn : {m_oneBtnGo.Get(), m_closeBtn.Get()})
    if (btn) qvui::OnClick(btn, [this](engine::GameObject* b) { BtnOnClickHandler(b); });
}

void QVQuestTipsWindow::OnDestroy() {
  // Cleared even when a newer window is open, as the windows always did.
  m_self = nullptr;
}

void QVQuestTipsWindow::ShowQuestTipsWindow(const std::string& title, const std::string& content) {
  if (engine::GameObject* go = Spawn("CommonWindows/QuestTipsWindow_UI Root")) {
    go->transform().localPosition = {0, 99, -1003};
    go->transform().localScale = engine::Vector3::one();
  }
  // Awake has set m_self during the spawn, so the text goes to the new window. If the spawn
  // failed, a window still open takes the text instead.
  if (m_self) m_self->SetInfo(title, content);
  events::Messenger::Broadcast<>(QVMacro::CST_UIWINDOW_CREATE);
}

void QVQuestTipsWindow::SetInfo(const std::string& title, const std::string& content) {
  if (m_title) m_title->set_text(title);
  if (m_content) m_content->set_text(content);
}

void QVQuestTipsWindow::BtnOnClickHandler(engine::GameObject*) { engine::Destroy(gameObject()); }

// ---- Drama ------------------------------------------------------------------

QVDramaWindow* QVDramaWindow::m_self = nullptr;

void QVDramaWindow::Awake() {
  engine::GameObject* go = gameObject();
  if (!m_tipsPanel) m_tipsPanel = qvui::FindDeepComponent<uikit::UIPanel>(go, "TipsPanel");
  if (!m_context) m_context = qvui::FindDeepComponent<uikit::UILabel>(go, "Context");
  if (!m_coverBackGround) m_coverBackGround = go->FindDeep("CoverBg");
  // The two delayed calls, in ShowTipsPanel and DestroyDramaWindow, find their methods by these
  // names.
  BindMethod("ShowContext", &QVDramaWindow::ShowContext);
  BindMethod("DelayDestroyDramaWindow", &QVDramaWindow::DelayDestroyDramaWindow);
}

void QVDramaWindow::Start() {
  m_self = this;
  engine::DontDestroyOnLoad(gameObject());
  ShowTipsPanel();
  if (m_coverBackGround)
    qvui::OnClick(m_coverBackGround.Get(), [this](engine::GameObject* g) { CoverBgListen(g); });
}

void QVDramaWindow::OnDestroy() {
  // DestroyPanel clears m_self before the object is gone, so a newer window may be registered by
  // now and has to stay so.
  if (m_self == this) m_self = nullptr;
}

void QVDramaWindow::CreateDramaWindow(Callback finishedCallback) {
  // A window already there is reused: its text does not start over, and the earlier callback is
  // replaced without being run.
  if (m_self) {
    m_self->gameObject()->SetActive(true);
    m_self->m_finishedCallback = std::move(finishedCallback);
    return;
  }
  engine::GameObject* go = Spawn("Story/DramaWindow_UI Root");
  if (!go) return;
  go->transform().localScale = engine::Vector3::one();
  go->SetActive(true);
  if (auto* window = go->GetComponent<QVDramaWindow>()) {
    window->m_finishedCallback = std::move(finishedCallback);
    // Known before its first frame, so a second call finds it.
    m_self = window;
  }
}

// The panel fades in over 2 s, but the text does not wait for it: the delay of 0 only puts
// ShowContext after the current call.
void QVDramaWindow::ShowTipsPanel() {
  if (auto* panel = m_tipsPanel.Get()) {
    auto* tween = panel->gameObject()->AddComponent<ToolkitPanelTweenAlpha>();
    tween->m_uiPanelCS = panel;
    tween->m_toAlpha = 1;
    tween->m_time = 2;
  }
  Invoke("ShowContext", 0);
}

void QVDramaWindow::ShowContext() {
  if (!m_context) return;
  m_context->gameObject()->SetActive(true);
  StartCoroutine("MoveTextLabel", MoveTextLabel());
}

engine::Routine QVDramaWindow::MoveTextLabel() {
  co_await engine::WaitForSeconds(1.0f);
  // The label is fetched after the wait, as it may be gone by then. Only a text taller than 500
  // moves: one of height 620 at y = -100 goes up to y = -50.
  if (uikit::UILabel* label = m_context.Get(); label && label->height > 500) {
    engine::Vector3 p = label->transform().localPosition;
    QVMoveTowards::Create(label->gameObject(), 200, 0, {p.x, p.y + 50, p.z}, nullptr, true);
  }
}

// Lets the caller return before the ending starts, whereas a tap on the cover starts it directly.
void QVDramaWindow::DestroyDramaWindow() { Invoke("DelayDestroyDramaWindow", 0); }

void QVDramaWindow::DelayDestroyDramaWindow() {
  // One ending only: further taps during the fade-out change nothing, so the
  // window is destroyed and the callback runs once.
  if (ending_) return;
  ending_ = true;
  uikit::UIPanel* panel = m_tipsPanel.Get();
  // With no panel to fade, the window ends at once and the callback still runs.
  if (!panel) {
    DestroyPanel();
    return;
  }
  // A fade-in still running would hold the panel up against the fade-out.
  for (auto* tween : panel->gameObject()->GetComponents<ToolkitPanelTweenAlpha>()) {
    // The callback is dropped first so that a removed tween cannot report an end, and the removal
    // is immediate so that it does not change the alpha again.
    tween->m_finishedCallback = nullptr;
    engine::DestroyImmediate(tween);
  }
  ToolkitPanelTweenAlpha::AlphaTo(panel->gameObject(), 0, 1, [this] { DestroyPanel(); });
}

void QVDramaWindow::CoverBgListen(engine::GameObject*) { DelayDestroyDramaWindow(); }

void QVDramaWindow::DestroyPanel() {
  // Taken into a local because the callback runs last, when the window is already given up. By
  // then m_self is clear, so a callback that calls CreateDramaWindow gets a new window instead of
  // waking the one being destroyed.
  Callback callback = std::move(m_finishedCallback);
  m_finishedCallback = nullptr;
  engine::Destroy(gameObject());
  if (m_self == this) m_self = nullptr;
  if (callback) callback();
}
