#pragma once
// A creature's current ability id, counted for every creature in the process
// (the only way to change it is Set): the field walks that look for an
// ability ask MayBeHeld first and skip the walk when no creature has it.

#include <cstdint>

#include "client/battle/rules/qv_held_counts.h"

class QVHeldAbility {
 public:
  QVHeldAbility() = default;
  QVHeldAbility(const QVHeldAbility& other) : id_(other.id_) { Count(id_, 1); }
  QVHeldAbility& operator=(const QVHeldAbility& other) {
    Set(other.id_);
    return *this;
  }
  ~QVHeldAbility() { Count(id_, -1); }

  std::int32_t Get() const { return id_; }
  void Set(std::int32_t id) {
    Count(id_, -1);
    id_ = id;
    Count(id_, 1);
  }

  // False only when no creature's current ability is `id`; true for 0, which
  // every creature shows while its ability is voided.
  static bool MayBeHeld(std::int32_t id) { return id == 0 || Counts::MayBeHeld(id); }

 private:
  using Counts = QVHeldCounts<QVHeldAbility>;
  static void Count(std::int32_t id, int change) {
    if (id != 0) Counts::Count(id, change);
  }

  std::int32_t id_ = 0;
};
