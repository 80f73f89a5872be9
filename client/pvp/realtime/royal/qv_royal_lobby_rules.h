#pragma once
// The royal lobby's small rules: whether matching may start, the matching
// clock, the seat colours of the player boards and of the enter-battle
// illustration, and the team string of the royal formation.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QVRoyalLobbyRules {

inline constexpr int kTeamPlaces = 3;

struct BoardColours {
  std::string bg, down, top;
};

// The popup key that refuses matching, checked in order (challenges left,
// then the team), or none when matching may start.
std::optional<std::string> StartMatchRefusal(std::int32_t challengeTimes, int filledPlaces);
// "mm:ss" of the seconds since matching started; minutes wrap at the hour.
std::string MatchingClock(std::int32_t seconds);
// Board colour set by seat (1 to 4); none (logged) for another seat.
std::optional<BoardColours> BoardColourSet(std::int32_t battleIndex);
// Illustration team colour by seat; "Red" (logged) for another seat.
std::string IllustrationColour(std::int32_t battleIndex);
// Creature serial ids of the first three places of a team string ("0" and
// text that is not a number are empty places).
std::vector<std::int64_t> TeamPlaces(const std::string& team);
int FilledPlaces(const std::string& team);

}  // namespace QVRoyalLobbyRules
