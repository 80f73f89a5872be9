#pragma once
// The cost confirmation popup: a title, a text, the items to spend and
// confirm / cancel. Confirm runs the caller's step once, then the popup goes;
// cancel and the background only close it. It checks nothing itself.
// Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVWastageWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVWastageWindow)
  static constexpr const char* kAsset = "SuperTraining/WastageWindow_UI Root";
  using Callback = std::function<void()>;

  engine::Handle<uikit::UILabel> titleLabel, contentLabel;
  engine::Handle<uikit::UIGrid> itemGrid;
  engine::Handle<engine::GameObject> confirmBtn, cancelBtn, bgClose;
  Callback m_ConfirmCallBack;

  // The open copy last created (tests and callers that close it).
  static QVWastageWindow* Last();
  static QVWastageWindow* Create(const std::string& title, const std::string& content,
                                 const std::vector<protocol::ItemMsg>& itemList, Callback confirm);
  void Show(const std::string& title, const std::string& content, const std::vector<protocol::ItemMsg>& itemList,
            Callback confirm);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Close();
  bool m_animated = false;
};
