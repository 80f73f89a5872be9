/*
 * Builds the JSON texts by copying game state into records of optional strings and dumping them
 * with their keys in a fixed order. The player, role and payment records read the selected server
 * through CurrentServer, the account from QVLoginWindow and the rest mostly from the views; event
 * and goods records use their arguments alone. A Create fills its record, turns it into an ordered
 * object with ToJson and passes that to Dump. MsdkOrderInfo goes the other way, from JSON text to
 * optional strings. No text is cached, so two calls differ when the state has moved between them.
 */
#include "client/net/qv_sdk_call_params.h"

#include <charconv>
#include <utility>

#include "client/core/qv_creature_view.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_player_view.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_platform_data_mgr.h"
#include "platform/engine/log.h"

namespace {

using nlohmann::ordered_json;

// An unset text becomes null, while one that is set but empty stays an empty JSON string. Both
// branches are spelled as ordered_json so that the conditional has one type.
ordered_json Text(const SdkText& text) { return text ? ordered_json(*text) : ordered_json(nullptr); }

// Takes 64 bits so that account ids and creation times beyond the 32-bit range keep their digits,
// such as 9000000001.
std::string Num(int64_t value) { return std::to_string(value); }

const QVPlayerView& Player() { return QVPlayerView::Get(); }

// A name or guild name the record does not hold (yet) is null in the text.
SdkText Named(std::string text) { return text.empty() ? SdkText() : SdkText(std::move(text)); }

std::string Amount(QVCurrency kind) { return Num(Player().Amount(kind)); }

// Filled by position in CurrentServer. The four fields share a type, so reordering them would
// still compile but swap ids and names.
struct ServerBlock {
  SdkText zoneId, zoneName, serverId, serverName;
};

// The zone id is the server's section, and the server name serves as zone name too: section 2,
// srvId 7 and name Duskmere give 2, Duskmere, 7, Duskmere. With no server chosen the fixed
// first-server values are used, so these four are set in either case.
ServerBlock CurrentServer() {
  const auto& server = QVLoginWindow::m_currSelectedServerInfo;
  if (!server) return {"1", "z1", "1", "s1"};
  return {Num(server->section), server->srvName, Num(server->srvId), server->srvName};
}

}  // namespace

std::string SdkCallParams::Dump(const ordered_json& json) {
  // An indent of -1 keeps the text on one line, and false leaves non-ASCII characters as UTF-8.
  // The replace handler matters because names come from outside: the default handler throws on an
  // invalid byte, while this one writes U+FFFD in its place.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string SdkCallParams::FormatFloat(float value) {
  char buf[64];
  // Works like %g with precision 7 but ignores the locale, so the decimal mark is a point:
  // 0.123456789f gives 0.1234568 and 12345678 gives 1.234568e+07. Such results need far less than
  // 64 bytes, and no terminator is written, so the string is built from the end pointer.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
  return std::string(buf, res.ptr);
}

ordered_json SdkFuncCreateRoleInfo::ToJson() const {
  // A list of pairs that start with a string becomes an object, and ordered_json keeps them in the
  // order written; plain json would sort the keys.
  return ordered_json{{"userId", Text(userId)},       {"userName", Text(userName)},
                      {"roleId", Text(roleId)},       {"roleName", Text(roleName)},
                      {"zoneId", Text(zoneId)},       {"zoneName", Text(zoneName)},
                      {"serverId", Text(serverId)},   {"serverName", Text(serverName)},
                      {"roleCreateTime", Text(roleCreateTime)}, {"gender", Text(gender)}};
}

std::string SdkFuncCreateRoleInfo::Create(int32_t gender) {
  const ServerBlock s = CurrentServer();
  SdkFuncCreateRoleInfo r;
  r.userId = Num(QVLoginWindow::accountId);
  r.userName = QVLoginWindow::accountName;
  r.roleId = Num(Player().Id());
  // An empty name turns into null here, while the numeric fields around it are written as digits
  // even when they are zero or negative.
  r.roleName = Named(Player().Name());
  r.zoneId = s.zoneId;
  r.zoneName = s.zoneName;
  r.serverId = s.serverId;
  r.serverName = s.serverName;
  r.roleCreateTime = Num(Player().CreateTime());
  r.gender = Num(gender);
  return SdkCallParams::Dump(r.ToJson());
}

ordered_json SdkFuncRoleLvUpInfo::ToJson() const {
  return ordered_json{{"userId", Text(userId)},       {"userName", Text(userName)},
                      {"roleId", Text(roleId)},       {"roleName", Text(roleName)},
                      {"zoneId", Text(zoneId)},       {"zoneName", Text(zoneName)},
                      {"serverId", Text(serverId)},   {"serverName", Text(serverName)},
                      {"roleLv", Text(roleLv)},       {"guildName", Text(guildName)},
                      {"goldLeft", Text(goldLeft)},   {"crystalLeft", Text(crystalLeft)},
                      {"roleCreateTime", Text(roleCreateTime)}, {"vipLv", Text(vipLv)}};
}

std::string SdkFuncRoleLvUpInfo::Create() {
  const ServerBlock s = CurrentServer();
  // Fields are assigned by name, so their order here is free; the order of the keys is decided in
  // ToJson.
  SdkFuncRoleLvUpInfo r;
  r.userId = Num(QVLoginWindow::accountId);
  r.userName = QVLoginWindow::accountName;
  r.roleId = Num(Player().Id());
  r.roleName = Named(Player().Name());
  r.zoneId = s.zoneId;
  r.zoneName = s.zoneName;
  r.serverId = s.serverId;
  r.serverName = s.serverName;
  r.roleLv = Num(Player().Level());
  r.guildName = Named(Player().GuildName());
  r.goldLeft = Amount(QVCurrency::Gold);
  r.crystalLeft = Amount(QVCurrency::Crystal);
  r.roleCreateTime = Num(Player().CreateTime());
  r.vipLv = Num(Player().VipLevel());
  return SdkCallParams::Dump(r.ToJson());
}

ordered_json SdkFuncSubmitDataInfo::ToJson() const {
  return ordered_json{{"userId", Text(userId)},
                      {"userName", Text(userName)},
                      {"roleId", Text(roleId)},
                      {"roleName", Text(roleName)},
                      {"roleLv", Text(roleLv)},
                      {"vipLv", Text(vipLv)},
                      {"vipExpPercent", Text(vipExpPercent)},
                      {"vipExpVal", Text(vipExpVal)},
                      {"zoneId", Text(zoneId)},
                      {"zoneName", Text(zoneName)},
                      {"serverId", Text(serverId)},
                      {"serverName", Text(serverName)},
                      {"guildName", Text(guildName)},
                      {"goldLeft", Text(goldLeft)},
                      {"crystalLeft", Text(crystalLeft)},
                      {"roleCreateTime", Text(roleCreateTime)},
                      {"powerVal", Text(powerVal)},
                      {"chargingCrystal", Text(chargingCrystal)},
                      {"playTime", Text(playTime)}};
}

// playTime is not assigned, so its key is still written, with null as the value.
std::string SdkFuncSubmitDataInfo::Create(int32_t recvCrystal) {
  const ServerBlock s = CurrentServer();
  SdkFuncSubmitDataInfo r;
  r.userId = Num(QVLoginWindow::accountId);
  r.userName = QVLoginWindow::accountName;
  r.roleId = Num(Player().Id());
  r.roleName = Named(Player().Name());
  r.roleLv = Num(Player().Level());
  r.vipLv = Num(Player().VipLevel());
  // Num takes an integer and would cut off the fraction, so the percentage goes through
  // FormatFloat.
  r.vipExpPercent = SdkCallParams::FormatFloat(Player().VipExpPercent());
  r.vipExpVal = Num(Player().Exp());
  r.zoneId = s.zoneId;
  r.zoneName = s.zoneName;
  r.serverId = s.serverId;
  r.serverName = s.serverName;
  r.guildName = Named(Player().GuildName());
  r.goldLeft = Amount(QVCurrency::Gold);
  r.crystalLeft = Amount(QVCurrency::Crystal);
  r.roleCreateTime = Num(Player().CreateTime());
  r.powerVal = Num(QVCreatureView::Get().PveTeamCombatPower());
  // The amount handed in by the caller, separate from the balance in crystalLeft: with 60 held and
  // 300 passed, the text carries both numbers.
  r.chargingCrystal = Num(recvCrystal);
  return SdkCallParams::Dump(r.ToJson());
}

ordered_json SdkFuncPurchaseParamInfo::ToJson() const {
  // isFirstPay is written as a bare JSON boolean, whereas isAppstore is a string holding true or
  // false; a reader has to treat them differently.
  return ordered_json{{"orderId", Text(orderId)},
                      {"goodId", Text(goodId)},
                      {"price", Text(price)},
                      {"balance", Text(balance)},
                      {"userId", Text(userId)},
                      {"userName", Text(userName)},
                      {"roleId", Text(roleId)},
                      {"roleName", Text(roleName)},
                      {"roleLv", Text(roleLv)},
                      {"vipLv", Text(vipLv)},
                      {"vipExpPercent", Text(vipExpPercent)},
                      {"vipExpVal", Text(vipExpVal)},
                      {"zoneId", Text(zoneId)},
                      {"zoneName", Text(zoneName)},
                      {"serverId", Text(serverId)},
                      {"serverName", Text(serverName)},
                      {"guildName", Text(guildName)},
                      {"gameVer", Text(gameVer)},
                      {"extraData", Text(extraData)},
                      {"roleCreateTime", Text(roleCreateTime)},
                      {"goodName", Text(goodName)},
                      {"isAppstore", Text(isAppstore)},
                      {"crystalLeft", Text(crystalLeft)},
                      {"goldLeft", Text(goldLeft)},
                      {"isFirstPay", isFirstPay}};
}

// goodId comes before orderId here but after it in the text. Both are strings, so swapped
// arguments would compile: Create("601", "88001", "600", ...) means goods 601, order 88001 and
// price 600.
std::string SdkFuncPurchaseParamInfo::Create(const std::string& goodId, const std::string& orderId,
                                             const std::string& price, const SdkText& extraData,
                                             const SdkText& goodName, bool /*is3rdPay*/) {
  const ServerBlock s = CurrentServer();
  SdkFuncPurchaseParamInfo r;
  r.orderId = orderId;
  r.goodId = goodId;
  r.price = price;
  // The same gold amount is written twice, here and as goldLeft.
  r.balance = Amount(QVCurrency::Gold);
  r.userId = Num(QVLoginWindow::accountId);
  r.userName = QVLoginWindow::accountName;
  r.roleId = Num(Player().Id());
  r.roleName = Named(Player().Name());
  r.roleLv = Num(Player().Level());
  r.vipLv = Num(Player().VipLevel());
  r.vipExpPercent = SdkCallParams::FormatFloat(Player().VipExpPercent());
  r.vipExpVal = Num(Player().Exp());
  r.zoneId = s.zoneId;
  // Unlike the other records, this one does not repeat the chosen server's name as the zone name;
  // the fallback name still passes through. The condition has to match the one in CurrentServer,
  // or the two cases would mix.
  r.zoneName = QVLoginWindow::m_currSelectedServerInfo ? SdkText("") : s.zoneName;
  r.serverId = s.serverId;
  r.serverName = s.serverName;
  r.guildName = Named(Player().GuildName());
  r.gameVer = QVPlatformDataMgr::SharedInstance()->GetGameVersion();
  // An unset optional is passed on as it is and ends up as null, as with goodName below.
  r.extraData = extraData;
  r.roleCreateTime = Num(Player().CreateTime());
  r.goodName = goodName;
  // The sense is inverted: the pay function being open gives "false", and its being switched off
  // gives "true".
  r.isAppstore = QVFunctionOpenDataMgr::IsFuncOpen(FuncType::E_AIBEI_PAY) ? "false" : "true";
  r.crystalLeft = Amount(QVCurrency::Crystal);
  r.goldLeft = Amount(QVCurrency::Gold);
  r.isFirstPay = false;
  return SdkCallParams::Dump(r.ToJson());
}

ordered_json SdkFuncSubmitEvent::ToJson() const {
  return ordered_json{{"eventName", Text(eventName)},
                      {"eventType", Text(eventType)},
                      {"eventLevel", Text(eventLevel)},
                      {"eventParam", Text(eventParam)}};
}

std::string SdkFuncSubmitEvent::Create(const std::string& eventName, const std::string& eventType,
                                       const std::string& eventLevel, const std::string& eventParam) {
  // Initialised by position, so the arguments must follow the field order of the struct.
  SdkFuncSubmitEvent r{eventName, eventType, eventLevel, eventParam};
  return SdkCallParams::Dump(r.ToJson());
}

std::string SdkFuncSubmitEvent::Create(const std::string& eventName, const std::string& eventParam) {
  // Supplies the fixed type and level for the shorter forms; the one-argument form comes through
  // here too, so a change reaches both.
  return Create(eventName, "l", "4", eventParam);
}

std::string SdkFuncSubmitEvent::Create(const std::string& eventName) { return Create(eventName, std::string()); }

ordered_json SdkGoodIdExtInfo::ToJson() const {
  // These fields are plain strings, so the values go in without Text and cannot be null.
  return ordered_json{{"flag", flag}, {"index", index}, {"activityId", activityId}, {"activityType", activityType}};
}

std::string SdkGoodIdExtInfo::Create(const std::string& flag, int32_t index, int32_t activityId,
                                     int32_t activityType) {
  // Create overwrites the default index of "-1", which shows only in a record built without it.
  // The three numbers are adjacent int32_t parameters, so their order at the call matters.
  SdkGoodIdExtInfo r;
  r.flag = flag;
  r.index = Num(index);
  r.activityId = Num(activityId);
  r.activityType = Num(activityType);
  return SdkCallParams::Dump(r.ToJson());
}

std::optional<MsdkOrderInfo> MsdkOrderInfo::Parse(std::string_view json) {
  // With exceptions off, malformed or empty text gives a discarded value, which is not an object.
  // The single test below therefore covers syntax errors as well as valid JSON of another kind,
  // such as an array.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) {
    engine::Debug::LogError("MsdkOrderInfo: the purchase record is not a JSON object");
    return std::nullopt;
  }
  // Strings are taken without their quotes, and numbers and booleans as their JSON text, so 77
  // becomes "77". Null, arrays and objects count as missing.
  auto member = [&](const char* name) -> SdkText {
    auto it = doc.find(name);
    if (it == doc.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number() || it->is_boolean()) return it->dump();
    return std::nullopt;
  };
  // An object without any of these members still yields a record, with six unset fields, so a
  // returned value does not mean that a given field is present.
  MsdkOrderInfo info;
  info.openId = member("openId");
  info.openKey = member("openKey");
  info.payToken = member("payToken");
  info.pf = member("pf");
  info.pfKey = member("pfKey");
  info.order = member("order");
  return info;
}
