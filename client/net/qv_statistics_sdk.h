#pragma once
// The game's own usage statistics as events: device boot and shutdown, login
// and logout, level changes, PvE levels, payments, items, free log records and
// a heartbeat. Every event leaves through Post; without a transport attached
// (the shipped client attaches none) events are built and dropped, no answer arrives, and the
// identifiers the service would hand back stay 0, so every event guarded by
// one returns at its guard. Main thread only: a transport that answers on
// another thread hands the answer to the callback on the main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class QVStatisticsSdk {
 public:
  using Value = std::variant<std::string, int32_t, int64_t>;
  // Keys in the order they were put in.
  using Values = std::vector<std::pair<std::string, Value>>;
  using Answer = std::map<std::string, std::string>;
  using CallBack = std::function<void(const Answer&)>;
  // Receives every event that is built; the callback is empty where the
  // event takes no answer.
  using Transport = std::function<void(const std::string& action, const Values& values, const CallBack& callback)>;

  static constexpr int32_t level_succeed = 1;
  static constexpr int32_t level_failure = -1;

  static int64_t deviceId;
  static int64_t bootId;
  static int64_t id;
  static int64_t loginId;
  static int64_t levelId;
  static int64_t payId;

  static bool isBoot() { return deviceId > 0; }
  static bool isLogin() { return id > 0; }

  // A test's own receiver of the events; the shipped client sets none.
  static void SetTransportForTests(Transport transport);
  static void Post(const std::string& action, const Values& values, const CallBack& callback);

  static std::optional<std::string> getValue(const Answer& answer, const std::string& key);
  // 0 when the key is absent or its text is not a number.
  static int64_t getValueLong(const Answer& answer, const std::string& key);

  static int DeviceBoot(const std::string& code, const std::string& info, const std::string& platform,
                        const std::string& version);
  static void DeviceShutdown();
  static int Login(int64_t playerId, const std::string& name, int32_t srvId, const std::string& platform, int32_t lv);
  static void Logout();
  static int SetPlayerLv(int32_t lv);
  static int LevelStart(int32_t level);
  static void LevelFinish(int32_t result);
  static void LevelSucceed() { LevelFinish(level_succeed); }
  static void LevelFailure() { LevelFinish(level_failure); }
  static int PayStart(int32_t money, int32_t productCode);
  static void PayFinish(int32_t result, const std::string& ext);
  static void ItemBuy(int32_t itemId, int32_t itemCount, int32_t type, int32_t currency, int32_t money);
  static void ItmeExpend(int32_t itemId, int32_t itemCount, int32_t type);
  static void LogRecord(int32_t type, int32_t count);
  // True when the event was built.
  static bool Heartbeat();

  // Every identifier back to 0 and no transport.
  static void Reset();
};
