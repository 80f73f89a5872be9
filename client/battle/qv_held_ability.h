#pragma once
// A creature's current ability id, counted for every creature in the process:
// the field walks that look for an ability ask MayBeHeld first and skip the
// walk when no creature has that id. The count is kept where the id is
// written (the only way to change it is Set), so it is never stale; the ids
// share 512 counters, so a shared counter can only say "maybe". Main thread
// only, as the creatures are.

#include <array>
#include <cstddef>
#include <cstdint>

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
  static bool MayBeHeld(std::int32_t id) { return id == 0 || counts_[Slot(id)] != 0; }

 private:
  static constexpr std::size_t kSlots = 512;
  static std::size_t Slot(std::int32_t id) { return static_cast<std::uint32_t>(id) % kSlots; }
  static void Count(std::int32_t id, int change) {
    if (id != 0) counts_[Slot(id)] += static_cast<std::uint32_t>(change);
  }

  static inline std::array<std::uint32_t, kSlots> counts_{};
  std::int32_t id_ = 0;
};
