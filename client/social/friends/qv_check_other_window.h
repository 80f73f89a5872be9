#pragma once
// Another player's card, opened from a chat line: portrait, name and level,
// with private chat, friend request, block (from chat) or a visit to the
// player's city (elsewhere). Not a stack window: several may exist; the
// private chat and the cover close it, the requests leave it open. Main
// thread only.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVCheckOtherWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCheckOtherWindow)
  static constexpr const char* kAsset = "CityLayout/Friends/CheckOtherWindow_UI Root";
  enum class Type { E_CHAT = 0, E_FRIEND = 1, E_RANKING = 2 };

  static QVCheckOtherWindow* Create(const std::string& portrait, const std::string& name, int32_t level,
                                    int32_t playerId, Type type);
  void InitPlayData(const std::string& portrait, const std::string& name, int32_t level, int32_t playerId, Type type);

  void PriveteListen();
  void BlackListen();
  void AddFriendListen();
  void CloseListen();
  void CheckListen();

  int32_t m_playId = 0;
  std::string m_playName;

 protected:
  void Awake() override;

 private:
  engine::Handle<uikit::UISprite> m_portrait;
  engine::Handle<uikit::UILabel> m_playNameLabel, m_playLevelLabel;
  engine::Handle<engine::GameObject> m_privateBtn, m_blackListBtn, m_addFriendBtn, m_checkOtherBtn, m_coverBackGround;
};
