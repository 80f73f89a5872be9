/*
 * Holds the royal lobby's rules as functions without stored state: whether a match may start, the
 * waiting clock, seat colours and the parsing of team text.
 */
#include "client/pvp/realtime/royal/qv_royal_lobby_rules.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/core/qv_utils.h"
#include "platform/engine/log.h"

namespace QVRoyalLobbyRules {

// The order picks the reason: no challenges left wins over an empty team.
std::optional<std::string> StartMatchRefusal(std::int32_t challengeTimes, int filledPlaces) {
  if (challengeTimes < 1) return "NO_CHALLENGE";
  if (filledPlaces == 0) return "PLEASE_CHOOSE_DEQUEUE_CHARACTER";
  if (filledPlaces < kTeamPlaces) return "ROYAL_NEED_THREE";
  return std::nullopt;
}

std::string MatchingClock(std::int32_t seconds) {
  const std::int32_t s = std::max<std::int32_t>(seconds, 0);
  // Hours are dropped: 3725 seconds are 62 minutes and 5 seconds, shown as "02:05".
  return fmt::format("{:02}:{:02}", (s / 60) % 60, s % 60);
}

std::optional<BoardColours> BoardColourSet(std::int32_t battleIndex) {
  static constexpr int kFamily[] = {4, 2, 3, 5};  // by seat 1 to 4
  if (battleIndex < 1 || battleIndex > 4) {
    engine::Debug::LogError(fmt::format("Wrong battleIndex={}", battleIndex));
    return std::nullopt;
  }
  // Seat 1 reads family 4, giving "match4", "match_down_4" and "match_top_4".
  const int f = kFamily[battleIndex - 1];
  return BoardColours{fmt::format("match{}", f), fmt::format("match_down_{}", f), fmt::format("match_top_{}", f)};
}

std::string IllustrationColour(std::int32_t battleIndex) {
  static constexpr const char* kColours[] = {"Red", "Blue", "Green", "Yellow"};
  if (battleIndex < 1 || battleIndex > 4) {
    engine::Debug::LogError(fmt::format("Wrong playerIndex={}", battleIndex));
    // Unlike BoardColourSet, a wrong seat still gets a colour here.
    return kColours[0];
  }
  return kColours[battleIndex - 1];
}

std::vector<std::int64_t> TeamPlaces(const std::string& team) {
  std::vector<std::int64_t> places;
  size_t start = 0;
  while (places.size() < kTeamPlaces) {
    // With no comma left, find returns npos; the minimum turns that into the text's end.
    const size_t end = std::min(team.find(',', start), team.size());
    const std::int64_t id = QVUtils::ParseLong(std::string_view(team).substr(start, end - start));
    places.push_back(id > 0 ? id : 0);
    if (end >= team.size()) break;
    start = end + 1;
  }
  // Short teams are padded with 0, the mark of an empty place, so the result has kTeamPlaces
  // entries.
  places.resize(kTeamPlaces, 0);
  return places;
}

int FilledPlaces(const std::string& team) {
  const std::vector<std::int64_t> places = TeamPlaces(team);
  return static_cast<int>(std::count_if(places.begin(), places.end(), [](std::int64_t id) { return id > 0; }));
}

}  // namespace QVRoyalLobbyRules
