#pragma once
// The pieces every one-to-one real-time window shares: a side's board (the
// trainer model, six team slots, the score line with the level icon), the
// team change, the real-time channel made on first use. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/creatures/qv_character_data_mgr.h"
#include "client/net/tcp_lc_client.h"
#include "generated/protocol/messages.h"

namespace engine {
class GameObject;
}
namespace uikit {
class UILabel;
class UITexture;
}  // namespace uikit

namespace qvrtpvp {

inline constexpr int kSlots = 6;

std::vector<protocol::Card> Plain(const QVCharacterDataMgr::CardList& cards);
// The player's real-time team as plain records.
std::vector<protocol::Card> RealPvpTeam();
// The player's gym team as plain records.
std::vector<protocol::Card> RoadMuseumTeam();
// The real-time channel's object, made on first use; it outlives scene loads.
void EnsureChannel();
// A one-button query "TIP" / key / "CONFIRM".
void TipQuery(const char* key, std::function<void()> onConfirm = nullptr);
void SetActive(engine::GameObject* go, bool on);
void SetText(uikit::UILabel* label, std::string text);

// One side of the window.
struct Board {
  engine::GameObject* avatarRoot = nullptr;
  engine::GameObject* grid = nullptr;
  uikit::UILabel* infoLabel = nullptr;
  uikit::UILabel* nameLabel = nullptr;
  uikit::UITexture* levelIcon = nullptr;
};

// The side's trainer model (the old one destroyed first; none without the
// model hook), facing the other side.
void MakeAvatar(engine::GameObject*& avatar, engine::GameObject* root, const std::string& modelName, bool isSelf);
// Six slots "slot_00"…"slot_05" in the grid, the cards first, replacing what
// the list held; every grid given is laid out again.
void FillSlots(std::vector<engine::GameObject*>& slots, engine::GameObject* grid, const std::vector<protocol::Card>& cards,
               std::initializer_list<engine::GameObject*> relayout);
void DestroySlots(std::vector<engine::GameObject*>& slots);
// A season ranking as a board reads it: its place, or "Unranked" for 0.
std::string RankingText(int32_t ranking);
// The score line, the name (both escaped: they come from the server) and
// the level icon.
void ShowScoreLine(const Board& board, int32_t score, const std::string& serverName, int32_t rank, int32_t winTime,
                   int32_t level, const std::string& name);
// The player's own score line from the season info; false while none came.
bool ShowOwnScoreLine(const Board& board);
// The opponent's score line from its record.
void ShowOpponentLine(const Board& board, const protocol::PVPPlayer& p);
// The battle server's login answer: success asks for the teams; a refusal
// shows its failure and closes the channel. Whether it succeeded.
bool AnswerChannelLogin(int32_t retCode);
// The teams (10011); none when refused (its error shown) or not decoded, and
// the channel is closed then: a match without teams is no battle.
std::optional<protocol::PVPGetBattleSC> ReadTeams(const QVNetworkProtocol::MsgNode& node, const char* owner);
// The first player of each team who is not the player, in team order.
void ForEachOpponent(const protocol::PVPGetBattleSC& teams, const std::function<void(const protocol::PVPPlayer&)>& fn);
// The channel's other notices: a refused round action (10013) shows its
// error; the lost channel (444444) asks to confirm, then calls onLost.
void AnswerChannelNotice(const QVNetworkProtocol::MsgNode& node, std::function<void()> onLost);
// Opens the real-time formation screen.
void OpenRealPvpFormation();
// Stores the changed real-time team (1502) and returns it.
std::vector<protocol::Card> StoreRealPvpTeam(const std::string& info);
// Stores the changed gym team (1502) and returns it.
std::vector<protocol::Card> StoreRoadMuseumTeam(const std::string& info);

}  // namespace qvrtpvp
