#pragma once
// The JSON texts that most calls into the channel SDK carry: the player, the
// server and, for payments, the order. Each record's Create fills a fresh
// record from the game's current state and returns it as a JSON object whose
// members are the fields, in declaration order. A text never set is null;
// numbers are written as strings of their decimal form. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

using SdkText = std::optional<std::string>;

// The player's side of the texts comes from the player view, the PvE team's
// combat power from the creature view and the payment switch from the
// switched-off function list; before the player record the views answer
// empty.
class SdkCallParams {
 public:
  // The JSON text of an ordered object, invalid UTF-8 replaced.
  static std::string Dump(const nlohmann::ordered_json& json);
  // General format, at most seven significant digits.
  static std::string FormatFloat(float value);
};

struct SdkFuncCreateRoleInfo {
  SdkText userId, userName, roleId, roleName, zoneId, zoneName, serverId, serverName, roleCreateTime, gender;
  nlohmann::ordered_json ToJson() const;
  static std::string Create(int32_t gender = 1);
};

struct SdkFuncRoleLvUpInfo {
  SdkText userId, userName, roleId, roleName, zoneId, zoneName, serverId, serverName, roleLv, guildName, goldLeft,
      crystalLeft, roleCreateTime, vipLv;
  nlohmann::ordered_json ToJson() const;
  static std::string Create();
};

struct SdkFuncSubmitDataInfo {
  SdkText userId, userName, roleId, roleName, roleLv, vipLv, vipExpPercent, vipExpVal, zoneId, zoneName, serverId,
      serverName, guildName, goldLeft, crystalLeft, roleCreateTime, powerVal, chargingCrystal, playTime;
  nlohmann::ordered_json ToJson() const;
  static std::string Create(int32_t recvCrystal = 0);
};

struct SdkFuncPurchaseParamInfo {
  SdkText orderId, goodId, price, balance, userId, userName, roleId, roleName, roleLv, vipLv, vipExpPercent, vipExpVal,
      zoneId, zoneName, serverId, serverName, guildName, gameVer, extraData, roleCreateTime, goodName, isAppstore,
      crystalLeft, goldLeft;
  bool isFirstPay = false;
  nlohmann::ordered_json ToJson() const;
  // is3rdPay does not enter the text.
  static std::string Create(const std::string& goodId, const std::string& orderId, const std::string& price,
                            const SdkText& extraData, const SdkText& goodName, bool is3rdPay);
};

struct SdkFuncSubmitEvent {
  SdkText eventName, eventType, eventLevel, eventParam;
  nlohmann::ordered_json ToJson() const;
  static std::string Create(const std::string& eventName, const std::string& eventType, const std::string& eventLevel,
                            const std::string& eventParam);
  static std::string Create(const std::string& eventName, const std::string& eventParam);
  static std::string Create(const std::string& eventName);
};

struct SdkGoodIdExtInfo {
  std::string flag;
  std::string index = "-1";
  std::string activityId;
  std::string activityType;
  nlohmann::ordered_json ToJson() const;
  static std::string Create(const std::string& flag, int32_t index, int32_t activityId, int32_t activityType);
};

// The SDK's stored purchase record.
struct MsdkOrderInfo {
  SdkText openId, openKey, payToken, pf, pfKey, order;
  // Members by name; a missing one stays null. None (logged without the
  // text, which holds payment keys) when the text is not a JSON object.
  static std::optional<MsdkOrderInfo> Parse(std::string_view json);
};
