#pragma once
// The rename window: a name input with confirm and cancel. A changed name
// goes to the server as typed (1424); the window closes on the server's
// success, on an unchanged name (compared case by case) or on cancel, and
// takes the caller's object with it. A refusal keeps it open with the typed
// text. It never writes the name into the creature record itself.
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/ui/qv_reply_table.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"

class QVRenameWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVRenameWindow)
  static constexpr const char* kAsset = "CommonWindows/RenameWindowRoot";
  using Callback = std::function<void()>;

  static engine::GameObject* Create(int64_t cardId, std::optional<std::string> oldName, Callback confirmCallback,
                                    Callback cancelCallback, engine::GameObject* parentGo);
  void Show(int64_t cardId, std::optional<std::string> oldName, Callback confirmCallback, Callback cancelCallback,
            engine::GameObject* parentGo);

  engine::Handle<engine::GameObject> m_confirmBtn, m_cancelBtn;
  engine::Handle<uikit::UIInput> m_nameInputCS;
  int64_t m_currCardId = 0;
  std::optional<std::string> m_oldName;
  Callback m_confirmCallback, m_cancelCallback;
  engine::Handle<engine::GameObject> m_parentGo;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnConfirm();
  void OnCancel();
  void Finish(const Callback& callback);
  QVReplyTable m_replies{"QVRenameWindow"};

  bool m_waiting = false;  // a rename is out; a second press waits for its answer
};
