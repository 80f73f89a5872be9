#pragma once
// One showcase slot of the gym window: a ranked player or an NPC trainer
// with its model, an optional following creature, a title and a rank
// badge. Models come from and go back to the object pools, found again by
// their model name. Touching a player's slot asks for that player's
// information. The slots are part of the gym window's asset. Main thread
// only.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace uikit {
class UILabel;
class UISprite;
}  // namespace uikit

class QVCharacterShowItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterShowItem)
  static constexpr float kModelScale = 110.0f;

  // The layout kind "QVCharacterShowItem".
  static void RegisterKind();

  void Show(int32_t playerId, int32_t serverId, int32_t gymId, const std::string& playerName,
            const std::string& avatrtName, int32_t titleName, int32_t ranking, bool isPlayer, int32_t petId);
  void CreateAvatar(const std::string& avatrtName, bool isPlayer);
  void CreatePet(int32_t petId);
  // Both models back to their pools; the slot forgets them.
  void SaveAvatar();
  void OnClickCharacterItem(engine::GameObject* touched);

  engine::GameObject* PlayerAvatar() const { return m_PlayerAvatar.Get(); }
  engine::GameObject* PetAvatar() const { return m_PetAvatar.Get(); }

  // Widgets, bound by name under the slot.
  engine::GameObject* avatarCreatePoint = nullptr;
  engine::GameObject* petCreatePoint = nullptr;
  uikit::UILabel* nameLabel = nullptr;
  uikit::UISprite* titleSprite = nullptr;
  uikit::UISprite* firstThreeRankSprite = nullptr;
  uikit::UILabel* otherRank = nullptr;
  uikit::UISprite* bottomBgSprite = nullptr;

  int32_t m_PlayerId = 0;
  int32_t m_GymId = 0;
  int32_t m_ServerId = 0;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Bind();

  engine::Handle<engine::GameObject> m_PlayerAvatar;
  engine::Handle<engine::GameObject> m_PetAvatar;
};
