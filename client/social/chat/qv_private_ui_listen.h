#pragma once
// The chat window's private-chat popup (its child "PrivateUI"): start a
// private chat with a player, block them (after a yes), ask them to be a
// friend, or close. Whoever opens the popup names the player with ShowFor;
// without a player the buttons send nothing. Main thread only.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class QVPrivateUIListen : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPrivateUIListen)
  static constexpr const char* kObjectName = "PrivateUI";

  // The popup of the open chat window, or none.
  static QVPrivateUIListen* Find();

  void ShowFor(int32_t heroId, const std::string& heroName);
  // One handler for the four buttons, acting by the tapped object's name.
  void PrivateUIMessage(engine::GameObject* tapped);

  engine::Handle<engine::GameObject> m_closeBtn, m_privateBtn, m_blackListBtn, m_addFriendBtn, m_privateUI;
  int32_t m_heroId = 0;
  std::string m_heroName;

 protected:
  void Awake() override;
};
