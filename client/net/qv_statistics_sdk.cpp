#include "client/net/qv_statistics_sdk.h"

#include "client/core/qv_utils.h"
#include "platform/engine/seam_probe.h"

int64_t QVStatisticsSdk::deviceId = 0;
int64_t QVStatisticsSdk::bootId = 0;
int64_t QVStatisticsSdk::id = 0;
int64_t QVStatisticsSdk::loginId = 0;
int64_t QVStatisticsSdk::levelId = 0;
int64_t QVStatisticsSdk::payId = 0;

namespace {

QVStatisticsSdk::Transport& TransportSlot() {
  static QVStatisticsSdk::Transport transport;
  return transport;
}

// The answer handlers, made once and reused for every event of their kind.
const QVStatisticsSdk::CallBack& BootAnswer() {
  static const QVStatisticsSdk::CallBack handler = [](const QVStatisticsSdk::Answer& a) {
    QVStatisticsSdk::deviceId = QVStatisticsSdk::getValueLong(a, "deviceId");
    QVStatisticsSdk::bootId = QVStatisticsSdk::getValueLong(a, "bootId");
  };
  return handler;
}

const QVStatisticsSdk::CallBack& LoginAnswer() {
  static const QVStatisticsSdk::CallBack handler = [](const QVStatisticsSdk::Answer& a) {
    QVStatisticsSdk::id = QVStatisticsSdk::getValueLong(a, "id");
    QVStatisticsSdk::loginId = QVStatisticsSdk::getValueLong(a, "loginId");
  };
  return handler;
}

const QVStatisticsSdk::CallBack& LevelAnswer() {
  static const QVStatisticsSdk::CallBack handler = [](const QVStatisticsSdk::Answer& a) {
    QVStatisticsSdk::levelId = QVStatisticsSdk::getValueLong(a, "levelId");
  };
  return handler;
}

const QVStatisticsSdk::CallBack& PayAnswer() {
  static const QVStatisticsSdk::CallBack handler = [](const QVStatisticsSdk::Answer& a) {
    QVStatisticsSdk::payId = QVStatisticsSdk::getValueLong(a, "payId");
  };
  return handler;
}

const QVStatisticsSdk::CallBack& NoAnswer() {
  static const QVStatisticsSdk::CallBack none;
  return none;
}

}  // namespace

// Whether the slot is filled, for the assembly check.
[[maybe_unused]] const bool kSetTransportProbe = engine::SeamProbes::Register(
    "QVStatisticsSdk::SetTransportForTests", [] { return static_cast<bool>(TransportSlot()); });

void QVStatisticsSdk::SetTransportForTests(Transport transport) { TransportSlot() = std::move(transport); }

void QVStatisticsSdk::Post(const std::string& action, const Values& values, const CallBack& callback) {
  if (const auto& transport = TransportSlot()) transport(action, values, callback);
}

std::optional<std::string> QVStatisticsSdk::getValue(const Answer& answer, const std::string& key) {
  auto it = answer.find(key);
  if (it == answer.end()) return std::nullopt;
  return it->second;
}

int64_t QVStatisticsSdk::getValueLong(const Answer& answer, const std::string& key) {
  auto value = getValue(answer, key);
  return value ? QVUtils::ParseLong(*value) : 0;
}

int QVStatisticsSdk::DeviceBoot(const std::string& code, const std::string& info, const std::string& platform,
                                const std::string& version) {
  Post("deviceboot", {{"code", code}, {"info", info}, {"platform", platform}, {"version", version}}, BootAnswer());
  return 0;
}

void QVStatisticsSdk::DeviceShutdown() {
  if (deviceId < 1) return;
  Post("deviceshutdown", {{"deviceId", deviceId}, {"bootId", bootId}}, NoAnswer());
  deviceId = 0;
}

int QVStatisticsSdk::Login(int64_t playerId, const std::string& name, int32_t srvId, const std::string& platform,
                           int32_t lv) {
  Post("login", {{"playerId", playerId}, {"name", name}, {"srvId", srvId}, {"platform", platform}, {"lv", lv}},
       LoginAnswer());
  return 0;
}

void QVStatisticsSdk::Logout() {
  if (id < 1) return;
  Post("logout", {{"id", id}, {"loginId", loginId}}, NoAnswer());
  id = 0;
}

int QVStatisticsSdk::SetPlayerLv(int32_t lv) {
  if (id <= 0) return 0;
  Post("playerlevel", {{"id", id}, {"lv", lv}}, NoAnswer());
  return 0;
}

int QVStatisticsSdk::LevelStart(int32_t level) {
  if (id <= 0) return 0;
  Post("levelstart", {{"id", id}, {"level", level}}, LevelAnswer());
  return 0;
}

void QVStatisticsSdk::LevelFinish(int32_t result) {
  if (levelId < 1) return;
  Post("levelfinish", {{"levelId", levelId}, {"result", result}}, NoAnswer());
  levelId = 0;
}

int QVStatisticsSdk::PayStart(int32_t money, int32_t productCode) {
  if (id <= 0) return 0;
  Post("paystart", {{"id", id}, {"money", money}, {"productCode", productCode}}, PayAnswer());
  return 0;
}

void QVStatisticsSdk::PayFinish(int32_t result, const std::string& ext) {
  if (payId < 1) return;
  Post("payfinish", {{"payId", payId}, {"result", result}, {"ext", ext}}, NoAnswer());
  payId = 0;
}

void QVStatisticsSdk::ItemBuy(int32_t itemId, int32_t itemCount, int32_t type, int32_t currency, int32_t money) {
  if (id < 1) return;
  Post("itembuy",
       {{"id", id}, {"itemId", itemId}, {"itemCount", itemCount}, {"type", type}, {"currency", currency},
        {"money", money}},
       NoAnswer());
}

void QVStatisticsSdk::ItmeExpend(int32_t itemId, int32_t itemCount, int32_t type) {
  if (id < 1) return;
  Post("itemexpend", {{"id", id}, {"itemId", itemId}, {"itemCount", itemCount}, {"type", type}}, NoAnswer());
}

void QVStatisticsSdk::LogRecord(int32_t type, int32_t count) {
  if (id < 1) return;
  Post("eventlog", {{"id", id}, {"type", type}, {"count", count}}, NoAnswer());
}

bool QVStatisticsSdk::Heartbeat() {
  if (deviceId < 1 && id < 1) return false;
  Post("heartbeat", {{"bootId", bootId}, {"deviceId", deviceId}, {"id", id}, {"loginId", loginId}}, NoAnswer());
  return true;
}

void QVStatisticsSdk::Reset() {
  deviceId = bootId = id = loginId = levelId = payId = 0;
  TransportSlot() = nullptr;
}
