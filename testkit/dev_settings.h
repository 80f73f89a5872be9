#pragma once
// What the dev server keeps of one trainer's settings window: the two push
// switches, the portrait and its frame, the gift codes it may redeem and
// those it has, the bug reports it sent and the push key its device gave.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

// What one gift code gives: items (a backpack change) and at most one creature.
struct DevGiftCode {
  std::vector<protocol::ItemMsg> items;
  int32_t creatureSpecies = 0;  // 0: none
};

struct DevSettingsState {
  int32_t actPush = 0, nolPush = 0;  // activity and routine notices, as the client last sent them
  std::string portrait = "1";
  int32_t portraitFrame = 0;
  std::map<std::string, DevGiftCode> giftCodes;  // codes this trainer may redeem
  std::set<std::string> redeemed;
  std::vector<std::string> bugReports;  // texts as sent, in order
  std::string pushKey;                  // the last one its device sent (1003)
};

// The settings requests: push switches (6001), portrait (6003) and frame
// (6004), gift codes (6101), bug reports (6201) and the device's push key
// (1003).
void InstallDevSettings(DevServer& server);

}  // namespace testkit
