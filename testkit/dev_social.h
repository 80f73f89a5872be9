#pragma once
// What the dev server keeps of one trainer's chat and mail, and the test
// API that speaks and mails as other players. Chat lines are relayed as
// chat frames (5001) on the recipients' next replies: world to every other
// trainer, guild to the sender's guild, private to the target.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevSocialState {
  uint64_t clockMs = 1'700'000'000'000;  // the server's chat clock for this trainer's lines
  uint64_t prevChatTime = 0;             // sent with the next chat frame, then moved on
  std::optional<std::string> nextAcceptedText;  // the server's version of the next line (once)
  std::vector<protocol::MailMsg> mails;
  std::map<int32_t, int32_t> refuseClaim;  // mail id -> refusal reason (error 1 or 2)
  int32_t nextMailId = 1;
};

enum class DevChatChannel { World = 1, Guild = 2, Private = 3 };

struct DevChatLine {
  std::string fromAccount;
  DevChatChannel channel = DevChatChannel::World;
  std::string text;
  int32_t toPlayerId = 0;  // private only
  std::string onlyTo;      // world or guild: only this account hears it (said before the others came)
  int32_t msgType = 0;
  int64_t petId = 0;
  int32_t itemId = 0;
  std::optional<uint64_t> chatTime;      // else the sender's clock
  std::optional<uint64_t> prevChatTime;  // else each recipient's own
};

void InstallDevSocial(DevServer& server);
// Another trainer speaks: the line is relayed as if they had sent it.
void DevSocialSay(DevServer& server, const DevChatLine& line);
// A mail for the account, announced by a new-mail push (5106); its id.
int32_t DevSocialMail(DevServer& server, const std::string& account, protocol::MailMsg mail);

}  // namespace testkit
