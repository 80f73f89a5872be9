#pragma once
// The stand-alone bug-report window on the window stack: the player types a
// text and submits it to the game server; the window stays open after a
// reply. Main thread only.

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"

class QVBugSubmitPanel : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVBugSubmitPanel)
  using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "Windows/BugFeedBackPanel";

  // Makes and shows the window; nullptr when the asset is missing or the
  // stack refuses it.
  static QVBugSubmitPanel* Create();

  void Submit();

  engine::Handle<engine::GameObject> m_coverBg, m_cancelBtn, m_submitBtn;
  engine::Handle<uikit::UIInput> m_bugFeedbackInput;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FindControls();
  QVReplyTable m_replies{"QVBugSubmitPanel"};
};
