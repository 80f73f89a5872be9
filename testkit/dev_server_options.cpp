#include "testkit/dev_server_options.h"

#include <cstdio>

#include "client/net/qv_platform_data_mgr.h"
#include "platform/engine/log.h"

namespace testkit {

std::optional<DevServerOptions> ReadDevServerOptions(const std::vector<std::string>& args) {
  DevServerOptions options{DevServer::DefaultDataDir(), QVPlatformDataMgr::SharedInstance()->GetGameVersion(), std::nullopt};
  for (size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size() && !args[i + 1].empty();
    if (args[i] == "--data" && hasValue)
      options.dataDir = args[++i];
    else if (args[i] == "--version" && hasValue)
      options.gameVersion = args[++i];
    else if (args[i] == "--clock" && hasValue && (options.clockAtMinute = ReadTimeOfDay(args[i + 1])))
      ++i;
    else if (args[i] == "--channel-key" && hasValue)
      options.channelKey = args[++i];
    else
      return std::nullopt;
  }
  return options;
}

std::optional<int32_t> ReadTimeOfDay(const std::string& text, bool endOfDay) {
  int h = 0, m = 0;
  char colon = 0, rest = 0;
  // Spaces around it are let be; anything else after it is not.
  if (std::sscanf(text.c_str(), "%d%c%d %c", &h, &colon, &m, &rest) != 3 || colon != ':' || h < 0 || m < 0 || m > 59)
    return std::nullopt;
  if (h > 23 && !(endOfDay && h == 24 && m == 0)) return std::nullopt;
  return h * 60 + m;
}

int32_t DevMinuteOfDayLocked(const DevServer& server) {
  const int64_t ms = server.DateMsLocked();
  return static_cast<int32_t>((ms - DevLedger::DayStartMs(DevLedger::DayOf(ms))) / 60000);
}

std::optional<bool> InTimeSpan(int32_t minuteOfDay, const std::string& span) {
  const size_t dash = span.find('-');
  if (dash == std::string::npos) return std::nullopt;
  const auto from = ReadTimeOfDay(span.substr(0, dash));
  const auto to = ReadTimeOfDay(span.substr(dash + 1), true);
  if (!from || !to) return std::nullopt;
  return minuteOfDay >= *from && minuteOfDay < *to;
}

bool InDevHoursLocked(const DevServer& server, const std::vector<std::string>& spans, std::string* hours,
                      const std::string& mode) {
  if (spans.empty()) return true;
  const int32_t minute = DevMinuteOfDayLocked(server);
  bool open = false;
  for (const std::string& text : spans) {
    if (hours) *hours += (hours->empty() ? "" : "  ") + text;
    const std::optional<bool> in = InTimeSpan(minute, text);
    if (!in) engine::Debug::LogWarning(mode + ": a session \"" + text + "\" is no time span; skipped");
    if (in.value_or(false)) open = true;
  }
  return open;
}

int32_t DevSecondsUntilLocked(const DevServer& server, const std::string& span) {
  const std::optional<bool> in = InTimeSpan(DevMinuteOfDayLocked(server), span);
  if (!in || *in) return 0;
  const int32_t from = *ReadTimeOfDay(span.substr(0, span.find('-')));
  const int64_t ms = server.DateMsLocked();
  const int64_t into = ms - DevLedger::DayStartMs(DevLedger::DayOf(ms));
  return static_cast<int32_t>(((int64_t{from} * 60000 - into + kDevDayMs) % kDevDayMs + 999) / 1000);
}

namespace {

// How far on the clock must move to reach the time of day; forward only: the
// server's clock never runs back.
int64_t ToTimeOfDay(const DevServer& server, int32_t minuteOfDay) {
  const int64_t now = server.DateMs(), want = int64_t{minuteOfDay} * 60000;
  const int64_t into = now - DevLedger::DayStartMs(DevLedger::DayOf(now));
  return (want - into + kDevDayMs) % kDevDayMs;
}

}  // namespace

void MoveDevClockTo(DevServer& server, int32_t minuteOfDay) { server.AdvanceClock(ToTimeOfDay(server, minuteOfDay)); }

void ApplyDevServerOptions(DevServer& server, const DevServerOptions& options) {
  server.SetCurrentGameVersion(options.gameVersion, "", "");
  // The server starts at that time of day: its trainers have not lived
  // through the hours skipped (their events' time left stands).
  if (options.clockAtMinute) server.SkipClock(ToTimeOfDay(server, *options.clockAtMinute));
  // Standalone: payments are heard of only as the channel's server tells them.
  server.HearChannelOverHttp(options.channelKey);
}

}  // namespace testkit
