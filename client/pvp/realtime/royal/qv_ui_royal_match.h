#pragma once
// One player board of the royal lobby: portrait, name, server, ranking,
// score and level badge, the seat's colour set, three creature places and
// the searching text with its running dots. Board 0 is the player's own
// before a match and carries the team adjustment button. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"

namespace uikit {
class UILabel;
class UISprite;
class UITexture;
}  // namespace uikit

class QVUIRoyalMatch {
 public:
  static constexpr int kPlaces = 3;
  static constexpr float kSlotScale = 0.7f;

  explicit QVUIRoyalMatch(engine::GameObject* board);

  // Clears the labels, the badge, the portrait and the creature places.
  void F_Init();
  void DeleteVXPos();
  void F_SetPlayerInfo(const std::string& portrait, const std::string& name, const std::string& server, int32_t rank,
                       int32_t score, int32_t level, int32_t battleIndex);
  // From the team's first player: its line, colours and creatures.
  void F_SetPlayerInfo(const protocol::PVPTeam& team);
  void SetDan(int32_t level);
  void SetVX(const std::vector<protocol::Card>& cards);
  engine::GameObject* SetCard(const protocol::Card& card, int place);
  // The player's own creatures named by a team string's places.
  void F_SetVX(const std::vector<std::string>& team);
  void F_SetMatching(bool matching, bool isLocalPlayer);
  void F_MacthingState(bool matching);
  int F_GetUpTeamTotal() const;
  // One matching clock tick: the next number of dots.
  void F_Update();
  void OnClickAdjustment();

  engine::GameObject* m_selfObj = nullptr;
  uikit::UISprite* m_playerIcon = nullptr;
  uikit::UITexture* m_dan = nullptr;
  uikit::UILabel* m_playerName = nullptr;
  uikit::UILabel* m_matchTipsLabel = nullptr;
  uikit::UILabel* m_serverLabel = nullptr;
  uikit::UILabel* m_rankingLabel = nullptr;
  uikit::UILabel* m_intergralLabel = nullptr;
  uikit::UISprite* m_bg_0 = nullptr;
  uikit::UISprite* m_bg_1 = nullptr;
  uikit::UISprite* m_bg_2 = nullptr;
  std::array<engine::GameObject*, kPlaces> m_vxPos{};
  std::array<engine::GameObject*, kPlaces> m_matchIconTips{};
  engine::GameObject* m_adjuBtn = nullptr;
  int32_t m_TimeTick = 0;
};
