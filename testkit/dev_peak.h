#pragma once
// What the dev server keeps of one trainer's peak level, badges and titles:
// the peak state and saved points, the board (the trainer's own entry
// first), which attribute types draw on special points, the reset price, the
// experience of each peak item and each level's need, the reward items of
// each reward row; the badge list with the worn badge; the owned and worn
// titles. The requests are logged for the tests.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevPeakState {
  // The track starts at the first level of the sample's peak level table.
  protocol::PeakLevelChangeData data = [] {
    protocol::PeakLevelChangeData first;
    first.level = 1;
    return first;
  }();
  std::vector<protocol::PeakElement> elements;
  protocol::RankingsOneTypeListInfo ranks;
  std::vector<int32_t> specialTypes;           // types whose points come back as special points
  int32_t resetPrice = 0;                      // crystals a reset costs (0: by the level's band)
  struct Band {
    int32_t from, to, price;
  };
  std::vector<Band> resetBands;                // reset prices by peak level
  int32_t powerPerPoint = 10;                  // combat power a saved point adds
  int32_t cap = 0;                             // the highest peak level (0: none)
  std::map<int32_t, int32_t> itemExp;          // peak item id -> experience
  std::map<int32_t, int32_t> levelNeed;        // level -> experience to leave it
  std::map<int32_t, std::vector<protocol::ItemMsg>> rewardItems;  // row index -> items
  std::map<int32_t, int32_t> rewardLevels;     // row index -> peak level that makes it claimable

  std::vector<protocol::AddPointCS> saves;
  std::vector<protocol::PeakUpCS> ups;
  std::vector<int32_t> claims;
  std::vector<int32_t> wears;                  // badge ids asked to be worn

  protocol::BadgeInfoSyncS badges;             // the whole list, with the worn badge
  protocol::TitleInfoSyncS titles;
  std::vector<int32_t> titleChoices;
};

void InstallDevPeak(DevServer& server);
// The packed property table of `dataDir` (dev_rules.cpp), or none.
std::shared_ptr<const LocalDataProto::QVPropertyInfo> DevPropertyTableOf(const std::string& dataDir);
// Answers the peak requests with the property and item tables filling in
// what an account's peak state leaves out: each level's need and the cap,
// the peak items' experience, the reset bands, the special types and the
// reward rows' levels and items.
void UseDevPeakTables(DevServer& server, std::shared_ptr<const LocalDataProto::QVPropertyInfo> property,
                      std::shared_ptr<const LocalDataProto::QVLocalItemList> items);
// Pushes the account's whole badge list (2400, kind 0).
void PushDevBadges(DevServer& server, const std::string& account);
// Pushes a change of badges (2400, kind 1) after applying it to the list.
void PushDevBadgeChange(DevServer& server, const std::string& account, const std::vector<protocol::BadgeInfo>& change);
// Pushes the account's titles (2200).
void PushDevTitles(DevServer& server, const std::string& account);

}  // namespace testkit
