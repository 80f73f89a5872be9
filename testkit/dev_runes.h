#pragma once
// What the dev server keeps of one trainer's runes: the rune bag (runes no
// creature wears; worn runes sit in the creatures' `runes`) and the rune
// tables it strengthens and fuses by. Rune requests (1701 to 1706) answer
// with the changed creature (1401) where one changed and a fresh rune list
// (1701); a fuse also with its costs (7002).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevRuneState {
  std::vector<protocol::Rune> bag;
  std::shared_ptr<const LocalDataProto::QVLocalRuneSys> tables;
  int64_t nextRuneId = 700000;
};

void InstallDevRunes(DevServer& server);

// The packed rune table of `dataDir` (dev_rules.cpp), or none.
std::shared_ptr<const LocalDataProto::QVLocalRuneSys> DevRuneTableOf(const std::string& dataDir);

// An account whose rune state has no tables of its own (every stock account)
// wears, strengthens and fuses by `tables`.
void UseDevRuneTables(DevServer& server, std::shared_ptr<const LocalDataProto::QVLocalRuneSys> tables);

}  // namespace testkit
