#pragma once
// What the dev server keeps for one trainer's pop-ups after entering the
// city: the adverts, the paid event and the themed event that ride on the
// login data's reply (each only when set), and the limited mythical event's
// info, ranking and score sources. Tests change it through
// DevServer::EditAccount.

#include <cstdint>
#include <optional>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevPopupsState {
  std::vector<protocol::Advertisement> adverts;  // 6507 after the login data when not empty
  std::optional<protocol::AccPaGetEventSC> paidEvent;      // 7110 after the login data
  std::optional<protocol::ThemespriteInfoSC> themeEvent;   // 7420 after the login data, and its answer
  // The limited mythical event (7130); its ranking answers 7131, the score
  // sources 7132.
  protocol::CrInfoSC mythical;
  protocol::CrPointsGainSC points;
};

void InstallDevPopups(DevServer& server);

}  // namespace testkit
