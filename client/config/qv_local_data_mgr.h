#pragma once
// The rune tables: read during the login's table loading into a new root
// that replaces the old one. A failed read is logged and leaves an empty
// record, so the rune screens show nothing instead of failing. Main thread
// only.

#include <memory>

#include "generated/config/records.h"

class QVLocalDataMgr {
 public:
  static QVLocalDataMgr* Instance();

  // None before the first F_Init.
  std::shared_ptr<const LocalDataProto::QVLocalRuneSys> v_LocalRuneSys;

  // Reads "/Xml/RC2/RuneSys.pb"; never throws.
  void F_Init();

  // Tests: the tables as given (none forgets them).
  void SetRuneSysForTests(std::shared_ptr<const LocalDataProto::QVLocalRuneSys> sys);
};
