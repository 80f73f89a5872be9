#pragma once
// Layout kinds of the level, feeding and skill screens.

struct QVCharacterLevelKinds {
  static void Register();
};
