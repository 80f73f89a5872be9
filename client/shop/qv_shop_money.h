#pragma once
// The money text of an amount, as the shop and activity windows show it.

#include <fmt/format.h>

#include <string>

#include "client/core/qv_string_utils.h"

namespace shopui {

// An amount in its shortest decimal form ("20", "4.99").
inline std::string Decimal(double value) { return fmt::format("{}", value); }
inline std::string Money(int cents) { return Decimal(QVStringUtils::GetRealCurrencyVal(cents)); }
inline std::string Money(double amount) { return Decimal(QVStringUtils::GetRealCurrencyVal(amount)); }

}  // namespace shopui
