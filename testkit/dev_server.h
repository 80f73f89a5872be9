#pragma once
// The local dev server: the account server ("/home/Code"), one game server
// ("/game") and their sample players on one loopback HTTP server. It answers
// the login sequence (device registration, account login and registration,
// quick registration, channel SDK logins, server list, version check with
// resource packages, game login, player creation, starter choice, player
// data, heartbeat). Usable in-process (tests, demo) and from the
// qv_dev_server executable. Requests arrive on the server's threads; every
// public call is safe from any thread.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"
#include "testkit/dev_world.h"
#include "testkit/loopback_http_server.h"

namespace testkit {

struct DevAccount {
  std::string account;
  std::string password;
  int64_t accountId = 0;
  // 1: needs a trainer, 2: needs a starter, 0: ready to play.
  int32_t userState = 1;
  int32_t playerId = 0;
  std::string playerName;
  int32_t level = 1;
  int32_t gender = 1;
  std::vector<int32_t> starters;
  DevWorldState world;
};

class DevServer {
 public:
  static constexpr int32_t kServerId = 1;
  static constexpr const char* kGameVersion = "1.0.0";
  // The password every quick-registered account gets.
  static constexpr const char* kQuickRegPassword = "123456";

  // With the sample data: "tavik"/"not-a-real-pw-1" (a new trainer) and
  // "quenra"/"not-a-real-pw-2" (a trainer who plays already, level 12).
  DevServer();
  ~DevServer();

  bool Start();
  void Stop();
  std::string LoginUrl() const { return http_.Url("/home/Code"); }
  std::string GameUrl() const { return http_.Url("/game"); }
  LoopbackHttpServer& http() { return http_; }

  void AddAccount(DevAccount account);
  std::optional<DevAccount> Account(const std::string& account) const;

  // The `ext` of the last account login, decoded.
  std::map<std::string, std::string> LastLoginExt() const;
  // The resource version the last version check sent.
  std::string LastResVersion() const;
  // The resource packages the version check lists from now on.
  void SetResourcePackages(std::vector<protocol::VersionItem> packages);
  // The next account login fails with this ErrSC code and text (once).
  void FailNextAccountLogin(int32_t errCode, std::string msg);
  // The version check answers that this game version is current.
  void SetCurrentGameVersion(std::string version, std::string url, std::string notice);
  // Game requests with any session handed out so far answer 101 from now on.
  void ExpireSessions();
  // Every later game request is answered with the shut-down notice 9201.
  void StopGameServer(int32_t countDownSeconds);

 private:
  ScriptReply Handle(const ReceivedRequest& req);
  ScriptReply AccountLogin(const std::string& body);
  ScriptReply GameLogin(const std::string& body);
  DevAccount* BySession(const std::string& session);  // needs mutex_
  // The account of a channel SDK login ("<pt>:<user>"); none for typed ones.
  static std::optional<std::string> SdkUserOf(const std::map<std::string, std::string>& ext);

  LoopbackHttpServer http_;
  mutable std::mutex mutex_;
  std::map<std::string, DevAccount> accounts_;
  std::map<std::string, std::string> codes_;     // login code -> account
  std::map<std::string, std::string> sessions_;  // session -> account
  std::optional<std::pair<int32_t, std::string>> nextLoginError_;
  std::string currentVersion_ = kGameVersion;
  std::string updateUrl_ = "https://example.com/update";
  std::string updateNotice_ = "A new version is out.";
  bool sessionsExpired_ = false;
  std::map<std::string, std::string> lastLoginExt_;
  std::string lastResVersion_;
  std::vector<protocol::VersionItem> resPackages_;
  std::optional<int32_t> stopCountDown_;
  int64_t nextAccountId_ = 100;
  int32_t nextPlayerId_ = 5000;
  int32_t nextCode_ = 1;
};

// Undoes the URL query encoding ("%41" and "+"); malformed escapes stay as
// they are.
std::string DevUrlDecode(const std::string& text);
// The values of a "k=v&k2=v2" text, decoded.
std::map<std::string, std::string> DevParseQuery(const std::string& text);

}  // namespace testkit
