#pragma once
// The dev server's gym info (1721): the account's gym standing as the
// matchmaker keeps it (DevPvpState::gym; the tests set the contest timing).

namespace testkit {

class DevServer;

void InstallDevGym(DevServer& server);

}  // namespace testkit
