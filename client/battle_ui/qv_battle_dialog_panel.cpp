/*
 * Queues battle messages as they are broadcast and types them out one at a time from a coroutine.
 * UpdateDialog adds a line and starts the routine if none is at work; the routine hands the line
 * to the label and its typewriter, then waits until the finish callback or a deadline frees it for
 * the next. A static flag, shared by all instances, tells callers that the queue is being worked
 * off, and disabling or destroying the panel clears it.
 */
#include "client/battle_ui/qv_battle_dialog_panel.h"

#include <algorithm>

#include "client/config/qv_xml_reader.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

// ---- dialog line ----

void QVBattleDialogPanel::Awake() {
  m_contentLabel = qvui::Get<uikit::UILabel>(gameObject(), "ContentLabel");
  m_uiPanel = gameObject()->GetComponent<uikit::UIPanel>();
  if (m_contentLabel) {
    m_twEffect = m_contentLabel->gameObject()->GetComponent<QVTypewriterEffect>();
    if (!m_twEffect) m_twEffect = m_contentLabel->gameObject()->AddComponent<QVTypewriterEffect>();
    m_twEffect->onFinished = [this] { DialogFinished(); };
  } else {
    engine::Debug::LogError("dialog line: no ContentLabel in its layout");
  }
  m_staIsProcessing = false;
}

void QVBattleDialogPanel::OnEnable() {
  if (!m_listening) {
    events::Messenger::AddListener(QVMacro::CST_BATTLE_UPDATE_DIALOG, this, &QVBattleDialogPanel::UpdateDialog);
    m_listening = true;
  }
  // Lines queued while hidden are typed now.
  m_isIdle = true;
  if (!m_dialogList.empty()) StartCoroutine(kRoutine, TypeDialogs());
}

void QVBattleDialogPanel::OnDisable() {
  if (m_listening) {
    events::Messenger::RemoveListener(QVMacro::CST_BATTLE_UPDATE_DIALOG, this, &QVBattleDialogPanel::UpdateDialog);
    m_listening = false;
  }
  // The typing routine stops with the panel; the battle must not wait for it.
  m_staIsProcessing = false;
}

void QVBattleDialogPanel::OnDestroy() { m_staIsProcessing = false; }

void QVBattleDialogPanel::UpdateDialog(const std::string& content, QVCharacterEntity* /*entity*/) {
  m_dialogList.push_back(content);
  if (!m_staIsProcessing) {
    StopCoroutine(kRoutine);
    StartCoroutine(kRoutine, TypeDialogs());
  }
}

engine::Routine QVBattleDialogPanel::TypeDialogs() {
  m_staIsProcessing = true;
  for (;;) {
    // Tested before the idle check, so the flag drops on the frame after the last line starts
    // typing, not when that line is finished.
    if (m_dialogList.empty()) {
      m_staIsProcessing = false;
      co_return;
    }
    // A typer that never reports (its label hidden) stops holding the queue
    // once its line would have been typed.
    if (m_isIdle || engine::Time::timeAsDouble() >= m_typingUntil) {
      std::string text = std::move(m_dialogList.front());
      m_dialogList.pop_front();
      co_await engine::WaitForSeconds(0.5f);
      qvui::SetText(m_contentLabel.Get(), text);
      const auto length = static_cast<float>(QVXmlUtf8ToUtf16(text).size());
      if (m_twEffect) {
        // Lines of up to 20 UTF-16 units type at 20 a second; longer ones speed up to take about a
        // second, so 40 units run at 40.
        m_twEffect->charsPerSecond = length > 20 ? length : 20;
        m_twEffect->ResetToBeginning();
      }
      m_isIdle = false;
      // Without a typer this deadline alone frees the queue, kTypingSlack after the text is set.
      m_typingUntil = engine::Time::timeAsDouble() + (m_twEffect ? m_twEffect->Duration() : 0.0) + kTypingSlack;
    }
    co_await engine::NextFrame();
  }
}
