#pragma once
// Checks of user input, price conversion, log-line formatting and JSON.

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/log.h"

class QVStringUtils {
 public:
  static bool IsNumeric(char c);
  // Non-empty and only "0" to "9".
  static bool IsNumeric(std::string_view text);
  // At least 5 digits, not starting with "0".
  static bool IsQQ(std::string_view text);
  // Digits, not starting with "0".
  static bool IsPositiveInt(std::string_view text);
  // Whether the text contains an e-mail address anywhere in it. Runs in time
  // linear in the length of the text.
  static bool IsEmail(std::string_view text);
  // Non-empty and only ASCII letters and digits.
  static bool IsNumericAndEn(std::string_view text);

  // Cents times the currency factor (in single precision), to 2 decimals. The
  // factor is the current language's text "MONEY_TYPE_FACTOR"; 0 while the
  // language has none.
  static double GetRealCurrencyVal(int cents);
  static double GetRealCurrencyVal(double amount);
  static std::string CentReplaceToUsd(std::string_view text);

  // "<text>, time: HH:MM:SS, mill=N" and a line feed, in local time.
  static std::string GetLogStr(std::string_view text);
  // Kept for callers; they write nothing.
  static void Log(std::string_view) {}
  static void LogWarning(std::string_view) {}
  static void LogError(std::string_view) {}

  // Records convert through nlohmann::json's to_json/from_json.
  template <typename T>
  static std::string JsonSerialize(const T& record) {
    return nlohmann::json(record).dump();
  }
  // Empty text gives nothing; so does text that is not JSON of the record
  // (logged, without the text, which may hold secrets).
  template <typename T>
  static std::optional<T> JsonDeserialize(std::string_view text) {
    if (text.empty()) return std::nullopt;
    try {
      return nlohmann::json::parse(text).get<T>();
    } catch (const nlohmann::json::exception& e) {
      // e.what() quotes the input: log the error number only.
      engine::Debug::LogError("QVStringUtils.JsonDeserialize: not JSON of the record (json error " +
                              std::to_string(e.id) + ")");
      return std::nullopt;
    }
  }
};
