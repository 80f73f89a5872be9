#pragma once
// The ring dialog of the friend-fight window: set up a ring (level range
// capped at 100, password, name), search a ring by number, or enter one with
// its password. One dialog, hidden and shown again; it sends one request per
// confirm and leaves the replies to the window and the interaction store.
// Main thread only.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

class QVArenaHandleWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVArenaHandleWindow)
  static constexpr const char* kAsset = "CityLayout/FriendFight/ArenaHandleWindow_UIRoot";
  enum class HandleType { Create = 0, Enter = 1, Search = 2 };

  static QVArenaHandleWindow* Create(HandleType type, int32_t ringId, bool needPassWord);
  void Show(HandleType type, int32_t ringId, bool needPassWord);
  void CloseWindow();
  void OnClickComfirmBtn();
  // A typed number: 0 when empty or not a whole number.
  static int32_t ParseNumber(const std::string& text);

  static inline QVArenaHandleWindow* m_self = nullptr;
  HandleType m_HandleType = HandleType::Create;
  int32_t m_RingId = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::GameObject> createGroup, searchGroup, enterGroup;
  engine::Handle<uikit::UIButton> comfirmBtn, cancelBtn, bgCloseBtn;
  engine::Handle<uikit::UILabel> titleLabel, inputTIpsLabel;
  engine::Handle<uikit::UIInput> minLevelInput, maxLevelInput, passwordInput, arenaNameInput, searchNumberInput,
      enterNumberInput, enterPasswordInput;
};
