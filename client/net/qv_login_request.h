#pragma once
// The account-login request: the channel text `ext` in URL-query form whose
// keys the account server expects for each distribution channel, and the
// check that a password only travels over a safe connection.

#include <string>
#include <string_view>

#include "generated/protocol/messages.h"

struct QVLoginCredentials {
  std::string uid, name, key, token, ch, sdkUid, thirdUid;  // Android SDK bridge
  std::string iosUid, iosName, iosToken, iosCh;             // iOS bridge
  std::string typedAccount, typedPassword;                  // login panel
};

class QVLoginRequest {
 public:
  // Query-component encoding: unreserved characters stay, all else is %XX.
  static std::string UrlEncode(std::string_view text);
  // The `ext` text for the channel (every value URL-encoded), before the
  // "&subPt" and "&adult" tails; `known` tells whether the channel is listed.
  static std::string ChannelExt(const std::string& channel, const QVLoginCredentials& c, bool* known);
  // The account fields of the request: ext (with its tails) and, for an
  // unlisted channel, account, password and platform.
  static void FillAccount(protocol::LoginWCS& req, const std::string& channel, const QVLoginCredentials& c,
                          bool use3rdUserSystem, const std::string& adultState);
  // A password may be sent only over https or to a loopback address.
  static bool IsSafeForPassword(std::string_view url);
  // The credentials of the SDK bridges.
  static QVLoginCredentials FromSdk();
};
