#pragma once
// A creature's status effects, oldest first, counted per effect type for every
// creature in the process: a field walk that looks for an effect asks
// MayBeHeld first and skips the walk when no creature has one. Effects join
// and leave only through the members below, which keep the counts; an
// effect's type is set before it joins and not changed while listed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/rules/qv_held_counts.h"

class QVBuffList {
 public:
  using List = std::vector<std::unique_ptr<QVCharacterBuffer>>;
  using const_iterator = List::const_iterator;

  QVBuffList() = default;
  QVBuffList(const QVBuffList&) = delete;
  QVBuffList& operator=(const QVBuffList&) = delete;
  ~QVBuffList() { clear(); }

  // Reading: the elements are the effects themselves, the list's order fixed.
  operator const List&() const { return list_; }  // NOLINT: read in place wherever a list is read
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }
  std::size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }
  const std::unique_ptr<QVCharacterBuffer>& operator[](std::size_t i) const { return list_[i]; }
  const std::unique_ptr<QVCharacterBuffer>& front() const { return list_.front(); }
  const std::unique_ptr<QVCharacterBuffer>& back() const { return list_.back(); }

  void push_back(std::unique_ptr<QVCharacterBuffer> buffer) {
    Count(buffer.get(), 1);
    list_.push_back(std::move(buffer));
  }
  // Takes the effect at `at` off the list.
  std::unique_ptr<QVCharacterBuffer> Take(const_iterator at) {
    const auto i = list_.begin() + (at - list_.begin());
    std::unique_ptr<QVCharacterBuffer> out = std::move(*i);
    list_.erase(i);
    Count(out.get(), -1);
    return out;
  }
  // Takes every effect off, in order.
  List TakeAll() {
    for (const auto& b : list_) Count(b.get(), -1);
    List out;
    out.swap(list_);
    return out;
  }
  void clear() { TakeAll(); }

  // False only when no creature holds an effect of `type`.
  static bool MayBeHeld(std::int32_t type) { return Counts::MayBeHeld(type); }
  // Whether one of the conditions that exclude each other (Burn .. Sleep) is listed.
  bool HoldsExclusiveCondition() const { return exclusive_ != 0; }

 private:
  using Counts = QVHeldCounts<QVBuffList>;
  void Count(const QVCharacterBuffer* buffer, int change) {
    if (!buffer) return;
    const std::int32_t type = buffer->GetBuffType();
    Counts::Count(type, change);
    if (QVCharacterBuffer::IsExceptionBuffer(type)) exclusive_ += change;
  }

  List list_;
  int exclusive_ = 0;
};
