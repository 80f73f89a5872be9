#pragma once
// The dev server's gym info (1721): the account's gym standing as the
// matchmaker keeps it (DevPvpState::gym; the tests set the contest timing).
// With the gym table the client reads, a trainer without a gym is taken in
// when he asks by a gym one of his creatures can fight for, and a gym match (1722) takes only creatures of the
// gym's element at the level its team screen lists.

#include <memory>
#include <string>

#include "generated/config/records.h"

namespace testkit {

class DevServer;
struct DevCreatureTables;

void InstallDevGym(DevServer& server);
// The gym table of a data folder; none without the file.
std::shared_ptr<const LocalDataProto::QVLocalRoadMuseumInfo> DevGymTableOf(const std::string& dataDir);
// After InstallDevPvp: the gym table's rules over the gym info and matching.
void UseDevGymTables(DevServer& server, std::shared_ptr<const LocalDataProto::QVLocalRoadMuseumInfo> gyms,
                     const DevCreatureTables& creatures);

}  // namespace testkit
