#pragma once
// The battle's message line: every battle message is queued and typed out
// one after the other on one label. The battle's attack queue waits while
// lines are queued, so the wait is bounded: a line counts as typed once its
// typing time has passed even when the typer never reports, and a panel that
// is hidden or destroyed holds nothing up.

#include <deque>
#include <functional>
#include <string>

#include "client/battle/flow/qv_character_entity.h"
#include "client/ui/qv_typewriter_effect.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVBattleDialogPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleDialogPanel)

  void UpdateDialog(const std::string& content, QVCharacterEntity* entity);
  void DialogFinished() { m_isIdle = true; }
  static bool IsProcessing() { return m_staIsProcessing; }
  std::size_t QueuedCount() const { return m_dialogList.size(); }

  engine::Handle<uikit::UILabel> m_contentLabel;
  engine::Handle<uikit::UIPanel> m_uiPanel;
  engine::Handle<QVTypewriterEffect> m_twEffect;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static constexpr const char* kRoutine = "TypeDialogs";
  static constexpr double kTypingSlack = 0.5;  // seconds past a line's typing time
  engine::Routine TypeDialogs();

  static inline bool m_staIsProcessing = false;
  std::deque<std::string> m_dialogList;
  bool m_isIdle = true;
  double m_typingUntil = 0;
  bool m_listening = false;
};
