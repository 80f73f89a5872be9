#pragma once

class QVInstallRecord;

// The city area's start-up of the creature detail window ("QVShowElf"); the
// collection hub's mount, mount training and skin pages open through the screens.

class QVProfilePart {
 public:
  static void Install(QVInstallRecord& record);
};
