/*
 * Turns a label's text and the game clock into a count of characters to show: ResetToBeginning
 * captures both, Update recounts each frame, and Finish ends the run.
 */
#include "client/ui/qv_typewriter_effect.h"

#include <algorithm>

#include "client/config/qv_xml_reader.h"
#include "platform/engine/scheduler.h"

namespace {

std::u16string ToUtf16(const std::string& text) { return QVXmlUtf8ToUtf16(text); }

}  // namespace

void QVTypewriterEffect::Awake() { m_label = gameObject()->GetComponent<uikit::UILabel>(); }

void QVTypewriterEffect::ResetToBeginning() {
  m_full = m_label ? ToUtf16(m_label->text()) : std::u16string();
  m_startedAt = engine::Time::timeAsDouble();
  m_shown = 0;
  m_active = true;
  SetWantsEveryFrame(true);
}

float QVTypewriterEffect::Duration() const {
  return charsPerSecond > 0 ? static_cast<float>(m_full.size()) / charsPerSecond : 0.0f;
}

void QVTypewriterEffect::Finish() {
  if (!m_active) return;
  m_active = false;
  m_shown = static_cast<int>(m_full.size());
  SetWantsEveryFrame(false);
  // Runs last, so a callback that calls ResetToBeginning isn't switched off again.
  if (onFinished) onFinished();
}

void QVTypewriterEffect::Update() {
  if (!m_active) return;
  const double elapsed = engine::Time::timeAsDouble() - m_startedAt;
  // Counted from the start time: after 2 s, 20 per second gives 40, and a speed raised to 100
  // gives 200 at once, capped at the text's length.
  m_shown = static_cast<int>(std::min<double>(static_cast<double>(m_full.size()), elapsed * charsPerSecond));
  if (m_shown >= static_cast<int>(m_full.size())) Finish();
}

