#pragma once
// Reveals a label's text a number of characters per second, on scaled game
// time; the battle's message line and the story dialogs type with it. A
// higher speed set while typing takes effect at the next frame (a story
// dialog's first tap shows the rest of the line at once). Main thread only.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/uikit/ui_widget.h"

class QVTypewriterEffect : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTypewriterEffect)

  float charsPerSecond = 20;
  std::function<void()> onFinished;

  // Starts revealing the label's current text from its beginning.
  void ResetToBeginning();
  void Finish();
  bool isActive() const { return m_active; }
  // Characters shown so far (UTF-16 code units).
  int shownLength() const { return m_shown; }
  // Seconds the whole text takes at the current speed.
  float Duration() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Handle<uikit::UILabel> m_label;
  std::u16string m_full;
  double m_startedAt = 0;
  int m_shown = 0;
  bool m_active = false;
};
