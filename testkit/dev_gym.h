#pragma once
// What the dev server keeps of one trainer's gym contest: the gym info that
// 1721 answers (the player's gym, score and the contest's timing, set by the
// tests), and how often it was asked for.

#include <cstdint>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevGymState {
  protocol::GetGymInfo info{};
  int32_t infoRequests = 0;
};

void InstallDevGym(DevServer& server);

}  // namespace testkit
