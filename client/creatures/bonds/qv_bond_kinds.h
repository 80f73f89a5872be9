#pragma once
// Registers the layout kinds of the bond, special-skill and show windows
// (idempotent).

struct QVBondKinds {
  static void Register();
};
