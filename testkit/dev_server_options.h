#pragma once
// The standalone dev server's command line: the folder of the packed tables
// and the game version its version check calls current. Without --version
// that is the client's own version, read where the client reads it, so a
// client of this build logs in without being sent to the update.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "testkit/dev_ledger.h"
#include "testkit/dev_server.h"

namespace testkit {

struct DevServerOptions {
  std::string dataDir;
  std::string gameVersion;
  // Minutes into the server's day (GMT+8) its clock is moved on to at
  // start, so modes with battle hours can be played at any hour.
  std::optional<int32_t> clockAtMinute;
  // The key the channel signs its notices of paid orders with.
  std::string channelKey{sdk::kDevChannelKey};
};

// "HH:MM" as minutes into the day; none when it is not a time of day.
// `endOfDay`: "24:00" is taken too, as the end of a span.
std::optional<int32_t> ReadTimeOfDay(const std::string& text, bool endOfDay = false);

// The server's time of day in minutes, by which its daily hours are judged.
// Needs the server's lock.
int32_t DevMinuteOfDayLocked(const DevServer& server);

// Whether `minuteOfDay` falls in the span "HH:MM-HH:MM" (its end left
// out); none, logged by the caller, when the text is no span.
std::optional<bool> InTimeSpan(int32_t minuteOfDay, const std::string& span);

// Whether the server's time of day is in one of a mode's daily `spans`;
// `hours` gets them as the lobby shows them. No spans: the mode stays open.
// A text that is no span is logged under `mode` and skipped. Needs the lock.
bool InDevHoursLocked(const DevServer& server, const std::vector<std::string>& spans, std::string* hours,
                      const std::string& mode);

// Seconds from the server's time of day to the start of the daily `span`;
// 0 while it runs or when the text is no span. Needs the lock.
int32_t DevSecondsUntilLocked(const DevServer& server, const std::string& span);

// The options of `args` (the program's arguments after its name); nothing
// for an argument it does not know or one without its value.
std::optional<DevServerOptions> ReadDevServerOptions(const std::vector<std::string>& args);
inline constexpr const char* kDevServerUsage = "usage: qv_dev_server [--data <folder of the packed tables>] [--version <game version>] [--clock <HH:MM, server time GMT+8>] [--channel-key <key of the channel's notices>]";

// Moves the server's clock on to the next `minuteOfDay` of its day (GMT+8),
// less than a day.
void MoveDevClockTo(DevServer& server, int32_t minuteOfDay);

// The server's answers as the options ask.
void ApplyDevServerOptions(DevServer& server, const DevServerOptions& options);

}  // namespace testkit
