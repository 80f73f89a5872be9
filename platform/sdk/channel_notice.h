#pragma once
// The channel's server-to-server notice of a paid order, as a real channel's
// own server sends it to the game server: the order's purchase text and its
// signature (HMAC-SHA256, hex) with the key both servers hold. The game
// server credits only a notice whose signature holds; the key never goes
// to a log.

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// The key the stand-in channel and the dev server share unless told another.
inline constexpr std::string_view kDevChannelKey = "qv-dev-channel-key";

std::string SignPurchase(std::string_view key, std::string_view purchase);
// Whether `sign` is the purchase's signature with `key` (compared in
// constant time).
bool PurchaseSigned(std::string_view key, std::string_view purchase, std::string_view sign);

struct PaidNotice {
  std::string purchase;
  std::string sign;
};
// The notice's body: JSON {"purchase": ..., "sign": ...}.
std::string NoticeBody(std::string_view key, std::string_view purchase);
// None when the body is not such a notice.
std::optional<PaidNotice> ReadNotice(std::string_view body);

// From now on every order the stand-in channel takes (while its script's
// `confirmToServer` holds) is posted as a signed notice to `url`, on the
// paying thread, before the payment's call returns. A failed post is logged.
// Returns the paid-order listener's id (ChannelSdk::RemovePaidOrderListener).
int SendPaidOrdersTo(std::string url, std::string key);

}  // namespace sdk
