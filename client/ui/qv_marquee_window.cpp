/*
 * Shows queued notices one after another in a banner. Create makes or reactivates the window and
 * queues the text; StartMarquee takes one text, puts it on a new line object and ends.
 * QVMarqueeItem moves its object left, destroys it and calls SecondStartMarquee, which starts the
 * coroutine again for the next text. With the queue empty and no line left, the background is
 * hidden. Static calls reach the window through m_self, which Awake sets and OnDestroy clears.
 */
#include "client/ui/qv_marquee_window.h"

#include "client/core/qv_app_state.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_widget.h"

QVMarqueeWindow* QVMarqueeWindow::m_self = nullptr;

void QVMarqueeWindow::Awake() {
  m_self = this;
  engine::GameObject* go = gameObject();
  if (!m_marqueeItem) m_marqueeItem = go->FindDeep("MarqueeItem");
  if (!m_marqueeNode) m_marqueeNode = go->FindDeep("MarqueeNode");
  if (!m_marqueeBackGround) m_marqueeBackGround = go->FindDeep("BackGround");
  if (!m_camera) m_camera = go->GetComponentInChildren<engine::Camera>(true);
  // Invoke and CancelInvoke find Hide by this name.
  BindMethod("Hide", &QVMarqueeWindow::Hide);
}

void QVMarqueeWindow::OnEnable() {
  StartCoroutine("StartMarquee", StartMarquee());
  events::Messenger::AddListener(QVMacro::CST_BATTLE_OPEN_SCENE, this, &QVMarqueeWindow::DoOpenBattleSceneEvent);
  events::Messenger::AddListener(QVMacro::CST_BATTLE_CLOSE_SCENE, this, &QVMarqueeWindow::DoCloseBattleSceneEvent);
}

void QVMarqueeWindow::OnDisable() {
  StopCoroutine("StartMarquee");
}

void QVMarqueeWindow::OnDestroy() {
  if (m_self == this) m_self = nullptr;
  events::Messenger::RemoveListener(QVMacro::CST_BATTLE_OPEN_SCENE, this, &QVMarqueeWindow::DoOpenBattleSceneEvent);
  events::Messenger::RemoveListener(QVMacro::CST_BATTLE_CLOSE_SCENE, this,
                                    &QVMarqueeWindow::DoCloseBattleSceneEvent);
}

void QVMarqueeWindow::Create(const std::string& content, int repeat) {
  if (!m_self) {
    qvui::RegisterWidgetKinds();
    engine::GameObject* tpl = engine::Resources::Load("CommonWindows/MarqueeWindow_UI Root");
    if (!tpl) {
      engine::Debug::LogError("QVMarqueeWindow: asset CommonWindows/MarqueeWindow_UI Root is missing");
      return;
    }
    engine::GameObject* go = engine::Instantiate(tpl);
    if (!go) return;
    go->transform().localPosition = {0, -500, 0};
    go->transform().localScale = engine::Vector3::one();
  } else {
    // Activating an inactive window runs OnEnable, which starts the coroutine again.
    m_self->gameObject()->SetActive(true);
  }
  // Needs m_self, since the text is dropped without a window; hence the creation above.
  AddTipContent(content, repeat);
  // A window made during a battle has missed the open event, so its camera is turned off here.
  if (m_self && m_self->m_camera && QVAppState::m_staBattleRunning) m_self->m_camera->set_enabled(false);
}

namespace {
// Only the address matters: it identifies the owner, so Add and Remove must pass the same one.
const char kRouteOwner = 0;

// A win notice (wheel 100, turntable 101) carries the winner's name and the
// win apart, at a comma; the ribbon reads them as one line, as the wheels'
// tickers do.
std::string ShownText(const protocol::NoticeMsg& notice) {
  std::string text = notice.msg.value_or("");
  if (notice.msgType != 100 && notice.msgType != 101) return text;
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return text;
  // Keeps the first two fields and drops the comma between them: "Ann, won 500,x" becomes "Ann won
  // 500". Without a second comma the count is huge and substr stops at the end of the text.
  return text.substr(0, comma) + text.substr(comma + 1, text.find(',', comma + 1) - comma - 1);
}
}  // namespace

void QVMarqueeWindow::InstallReplyRoutes() {
  QVReplyRoutes::Add(5006, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::GetNoticeSC notices;
    if (!QVReplyRoutes::Decode(frame, notices, "QVMarqueeWindow", "notice list")) return;
    for (const protocol::NoticeMsg& notice : notices.noticeMsgs) Create(ShownText(notice), notice.loopCount);
  });
}

void QVMarqueeWindow::UninstallReplyRoutes() { QVReplyRoutes::Remove(5006, &kRouteOwner); }

void QVMarqueeWindow::AddTipContent(const std::string& content, int repeat) {
  // A negative count queues nothing, while 0 means one showing.
  if (!m_self || repeat < 0) return;
  // The loop count is the server's: the queue stays bounded whatever it says.
  const size_t times = repeat == 0 ? 1 : static_cast<size_t>(repeat);
  // The text on screen has already left the queue and does not count. With 60 queued and a count
  // of 10, four are added and a warning is logged.
  const size_t queued = m_self->m_marqueeContentList.size();
  const size_t room = queued < kMaxQueued ? kMaxQueued - queued : 0;
  if (times > room)
    engine::Debug::LogWarning("QVMarqueeWindow: a notice to show " + std::to_string(times) + " times; " +
                              std::to_string(room) + " fit the queue of " + std::to_string(kMaxQueued));
  for (size_t i = 0; i < times && i < room; ++i) m_self->_AddTipContent(content);
}

engine::Routine QVMarqueeWindow::StartMarquee() {
  for (;;) {
    if (!m_marqueeContentList.empty()) {
      // A Hide still pending from an idle frame would switch off the background under the new
      // line.
      CancelInvoke("Hide");
      if (engine::GameObject* bg = m_marqueeBackGround.Get()) {
        bg->SetActive(true);
        bg->transform().localPosition = {0, 150, 0};
      }
      const std::string text = m_marqueeContentList.front();
      m_marqueeContentList.pop_front();
      if (m_marqueeItem && m_marqueeNode) {
        engine::GameObject* line = engine::Instantiate(m_marqueeItem.Get(), m_marqueeNode.Get());
        if (line) {
          line->transform().localPosition = {250, -7, 0};
          line->transform().localScale = engine::Vector3::one();
          line->SetActive(true);
          // Server text: shown as written, never read as markup.
          if (auto* label = line->GetComponentInChildren<uikit::UILabel>(true))
            label->set_text(uikit::EscapeMarkup(text));
          maquee = line;
        }
      }
      // One run shows one text; the line restarts the coroutine when it has left.
      co_return;
    }
    // maquee turns false once the last line is destroyed, so the background stays while text is
    // still moving. Cancelling first keeps at most one Hide pending.
    if (!maquee) {
      CancelInvoke("Hide");
      Invoke("Hide", 0);
    }
    co_await engine::NextFrame();
  }
}

void QVMarqueeWindow::SecondStartMarquee() {
  // A coroutine needs an active object; an inactive window gets its start from OnEnable instead.
  if (gameObject()->activeInHierarchy()) StartCoroutine("StartMarquee", StartMarquee());
}

void QVMarqueeWindow::Hide() {
  if (m_marqueeBackGround) m_marqueeBackGround->SetActive(false);
}

void QVMarqueeWindow::DoOpenBattleSceneEvent() {
  if (m_camera) m_camera->set_enabled(false);
}

void QVMarqueeWindow::DoCloseBattleSceneEvent() {
  if (m_camera) m_camera->set_enabled(true);
}

void QVMarqueeItem::Start() { StartCoroutine("MarqueeMove", MarqueeMove()); }

engine::Routine QVMarqueeItem::MarqueeMove() {
  auto* label = gameObject()->GetComponentInChildren<uikit::UILabel>(true);
  // The line travels its own width plus 250 past zero, so long texts leave fully. A width of 300
  // ends at -550, which takes 400 steps of 2 from the start at 250.
  const double range = (label ? label->width : 0) + 250.0;
  for (;;) {
    transform().localPosition.x -= 2;
    if (transform().localPosition.x <= -range) break;
    co_await engine::NextFrame();
  }
  engine::Destroy(gameObject());
  // The window may be gone before its line finishes.
  if (QVMarqueeWindow::m_self) QVMarqueeWindow::m_self->SecondStartMarquee();
}
