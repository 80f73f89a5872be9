#include "platform/sdk/channel_notice.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <nlohmann/json.hpp>

#include "platform/digest/digest.h"
#include "platform/engine/log.h"
#include "platform/http/http_client.h"
#include "platform/sdk/channel_sdk.h"

namespace sdk {

std::string SignPurchase(std::string_view key, std::string_view purchase) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(purchase.data()), purchase.size(), mac, &size))
    return {};
  return digest::LowerHex(mac, size);
}

bool PurchaseSigned(std::string_view key, std::string_view purchase, std::string_view sign) {
  const std::string want = SignPurchase(key, purchase);
  return !want.empty() && want.size() == sign.size() && CRYPTO_memcmp(want.data(), sign.data(), want.size()) == 0;
}

std::string NoticeBody(std::string_view key, std::string_view purchase) {
  return nlohmann::json{{"purchase", purchase}, {"sign", SignPurchase(key, purchase)}}.dump();
}

std::optional<PaidNotice> ReadNotice(std::string_view body) {
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_object() || !json.contains("purchase") || !json.contains("sign") || !json["purchase"].is_string() ||
      !json["sign"].is_string())
    return std::nullopt;
  return PaidNotice{json["purchase"].get<std::string>(), json["sign"].get<std::string>()};
}

int SendPaidOrdersTo(std::string url, std::string key) {
  return ChannelSdk::Shared().AddPaidOrderListener([url = std::move(url), key = std::move(key)](const std::string& purchase) {
    http::HttpOptions options;
    options.connectTimeoutMs = 2000;
    options.totalTimeoutMs = 5000;
    options.contentType = "application/json";
    http::HttpClient client;
    const http::HttpResult sent = client.Post(url, NoticeBody(key, purchase), options);
    // The purchase text carries order data: only the outcome is logged.
    if (!sent.ok) engine::Debug::LogError("channel SDK: the game server did not take a paid order's notice: " + sent.error);
  });
}

}  // namespace sdk
