#pragma once
// What every provider interface shares: the slot holding the installed
// implementation (kept, not owned) and, while none is installed, a neutral
// one that answers empty and logs the first question of each kind.
// Main thread only.

#include <bitset>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/log.h"

// A neutral provider's log: each kind of question is logged once per
// install, so a lower area asking every frame before the owner is in says
// so once, not every frame.
class QVNeutralLog {
 public:
  QVNeutralLog(std::string_view prefix, std::string_view suffix = {}) : prefix_(prefix), suffix_(suffix) {}

  // Logs "<prefix><what><suffix>" the first time `question` is asked; 0, so
  // a neutral answer can read `return Note(...)`. The line is only put
  // together when it is logged: neutral answers are asked every frame.
  int Note(int question, std::string_view what) const {
    if (question >= 0 && static_cast<std::size_t>(question) < asked_.size()) {
      if (asked_.test(question)) return 0;
      asked_.set(question);
    }
    engine::Debug::Log(prefix_ + std::string(what) + suffix_);
    return 0;
  }
  void ResetNotes() const { asked_.reset(); }

 private:
  std::string prefix_;
  std::string suffix_;
  mutable std::bitset<256> asked_;
};

// The slot of one provider interface. `Interface` may be const-qualified
// for read-only views; `Neutral` is the fallback, default-constructible.
template <class Interface, class Neutral>
class QVProviderSlot {
 public:
  static Interface& Get() { return Current() ? *Current() : NeutralOne(); }
  // `provider` answers from now on; nullptr brings back the neutral one.
  static void Install(Interface* provider) {
    Current() = provider;
    if constexpr (std::is_base_of_v<QVNeutralLog, Neutral>) NeutralOne().ResetNotes();
  }
  static bool Installed() { return Current() != nullptr; }

 private:
  static Interface*& Current() {
    static Interface* provider = nullptr;
    return provider;
  }
  static Neutral& NeutralOne() {
    static Neutral neutral;
    return neutral;
  }
};
