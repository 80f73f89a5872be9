#pragma once
// The chat window's grids: rows stacked from y = 0 downwards by the height
// of each row's "back" sprite, no gap between them. A grid works only when
// asked (Reposition, or repositionNow for its next frame) and disables
// itself after each repositioning, so idle lists cost no frame work.
// QVChatGrid holds the world rows, QVChatprivateGrid the private and guild
// rows. Main thread only.

#include <functional>

#include "platform/engine/component.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVChatStackGrid : public engine::Component {
 public:
  bool m_animateSmoothlyBool = false;
  bool m_hideInactiveBool = true;
  // Called after each repositioning.
  using OnReposition = std::function<void()>;
  OnReposition onReposition;

  void Reposition();
  void set_repositionNow(bool now);
  void Init();
  bool started() const { return m_startedBool; }

 protected:
  void Start() override;
  void Update() override;

 private:
  bool m_startedBool = false;
  bool m_repositionBool = false;
  bool m_initDoneBool = false;
  engine::Handle<uikit::UIPanel> m_panel;
  engine::Handle<uikit::UIScrollView> m_drag;
};

class QVChatGrid : public QVChatStackGrid {
 public:
  ENGINE_CLONEABLE(QVChatGrid)
};

class QVChatprivateGrid : public QVChatStackGrid {
 public:
  ENGINE_CLONEABLE(QVChatprivateGrid)
};
