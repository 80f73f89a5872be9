#pragma once
// A confirmation that shows what a step consumes: the question, one item cell
// per cost item, confirm and cancel. Confirming runs the caller's action and
// keeps the dialog open until the server confirms the paid unlock (a
// successful 95011); the confirm button is off from the tap until a reply,
// so the paid request goes out once, and an error reply turns it on again.
// Cancelling runs the cancel action and closes. Main thread only.

#include <functional>
#include <string>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVConsumeQueryWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVConsumeQueryWindow)
  using Callback = std::function<void()>;

  static constexpr const char* kAsset = "CommonWindows/ConsumeQueryWindow_UI_Root";
  static constexpr int32_t E_UNLOCK_SECOND_CHARACTERISTIC_95011 = 95011;

  // The dialog, or nullptr when its asset is missing (logged).
  static QVConsumeQueryWindow* Create(const std::string& tips, Callback confirmCb, Callback cancelCb,
                                     const LocalDataProto::LocalStarLevelCostInfo& costInfo);

  engine::Handle<uikit::UILabel> m_tipsLb;
  engine::Handle<uikit::UIGrid> m_grid;
  engine::Handle<engine::GameObject> m_confirmBtn, m_cancelBtn;
  Callback m_confirmCallback, m_cancelCallback;

  bool IsConfirmEnabled() const { return m_confirmEnabled; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Fill(const std::string& tips, Callback confirmCb, Callback cancelCb,
            const LocalDataProto::LocalStarLevelCostInfo& costInfo);
  void OnConfirm();
  void OnCancel();
  void SetConfirmEnabled(bool on);

  bool m_confirmEnabled = true;
  QVReplyTable m_replies{"QVConsumeQueryWindow"};
};
