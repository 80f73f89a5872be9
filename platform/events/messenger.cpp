#include "platform/events/messenger.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

namespace events {
namespace {

using detail::Slot;

// Slots by id: the small ids every caller uses sit in a list by value, the
// rest in a map. Slots live apart, so their addresses hold while either moves.
struct Table {
  static constexpr int kListed = 1024;
  std::vector<std::unique_ptr<Slot>> listed;
  std::unordered_map<int, std::unique_ptr<Slot>> others;

  Slot* Find(int id) const {
    if (id >= 0 && id < kListed) return static_cast<size_t>(id) < listed.size() ? listed[id].get() : nullptr;
    auto it = others.find(id);
    return it == others.end() ? nullptr : it->second.get();
  }
  Slot& Create(int id, Slot slot) {
    std::unique_ptr<Slot>* place = nullptr;
    if (id >= 0 && id < kListed) {
      if (static_cast<size_t>(id) >= listed.size()) listed.resize(static_cast<size_t>(id) + 1);
      Publish();
      place = &listed[id];
    } else {
      place = &others[id];
    }
    *place = std::make_unique<Slot>(std::move(slot));
    return **place;
  }
  // The broadcasts read the small ids' slots in place.
  void Publish() {
    detail::g_listed = listed.data();
    detail::g_listedCount = listed.size();
  }
  template <typename F>
  void ForEach(F&& f) {
    for (auto& slot : listed)
      if (slot) f(*slot);
    for (auto& [id, slot] : others) f(*slot);
  }
};

Table& Slots() {
  static Table slots;
  return slots;
}

// Slots dropped by a Reset during a broadcast: freed when no broadcast is
// left walking.
std::vector<Table>& Retired() {
  static std::vector<Table> retired;
  return retired;
}

using detail::g_retiredAny;
using detail::g_walks;

// "void (*)(int, std::string)" -> "(int, std::string)".
std::string Readable(const char* mangled) {
  int status = 0;
  char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && text ? text : mangled;
  std::free(text);
  const std::string prefix = "void (*)";
  if (out.compare(0, prefix.size(), prefix) == 0) out.erase(0, prefix.size());
  return out;
}

// The slot of the id, created with this signature when new; nullptr (logged)
// when the id already has another signature.
Slot* SlotFor(int id, const detail::Signature& sig, const char* action) {
  Slot* slot = Slots().Find(id);
  if (!slot) return &Slots().Create(id, Slot{sig.type, sig.mangled, {}});
  if (slot->type != sig.type) {
    engine::Debug::LogError("Messenger: " + std::string(action) + " of event " + std::to_string(id) +
                            " with arguments " + Readable(sig.mangled) + ", but the event carries " +
                            Readable(slot->mangled) + "; ignored");
    return nullptr;
  }
  return slot;
}

}  // namespace

void Messenger::RejectEmpty(int id) {
  engine::Debug::LogError("Messenger: AddListener of event " + std::to_string(id) + " without a handler; ignored");
}

[[gnu::hot]] detail::Slot* Messenger::Accepting(int id, const detail::Signature& sig, const HandlerId& handler) {
  Slot* slot = SlotFor(id, sig, "AddListener");
  if (!slot) return nullptr;
  for (const auto& existing : slot->listeners)
    if (existing->alive && existing->id == handler) return nullptr;
  return slot;
}

[[gnu::hot]] void Messenger::Append(detail::Slot& slot, std::unique_ptr<detail::ListenerBase> listener) {
  slot.listeners.push_back(std::move(listener));
}

[[gnu::hot]] void Messenger::Remove(int id, const detail::Signature& sig, const HandlerId& handler) {
  Slot* slot = Slots().Find(id);
  if (!slot) return;
  if (slot->type != sig.type) {
    SlotFor(id, sig, "RemoveListener");
    return;
  }
  auto& listeners = slot->listeners;
  auto found = std::find_if(listeners.begin(), listeners.end(),
                            [&](const auto& l) { return l->alive && l->id == handler; });
  if (found == listeners.end()) return;
  if (slot->walks > 0) {
    (*found)->alive = false;  // the broadcasts in progress skip it
    slot->hasRemoved = true;
  } else {
    listeners.erase(found);
  }
}

detail::Slot* detail::Delivery::Find(int id, const Signature& sig) { return SlotFor(id, sig, "Broadcast"); }

void detail::Delivery::Sweep(Slot& slot) {
  std::erase_if(slot.listeners, [](const auto& l) { return !l->alive; });
  slot.hasRemoved = false;
}

void detail::Delivery::ClearRetired() {
  Retired().clear();
  g_retiredAny = false;
}

std::uint64_t Messenger::BroadcastCount() { return detail::g_broadcasts; }

[[gnu::hot]] size_t Messenger::ListenerCount(EventId id) {
  const Slot* slot = Slots().Find(id.value());
  if (!slot) return 0;
  const auto& listeners = slot->listeners;
  return static_cast<size_t>(std::count_if(listeners.begin(), listeners.end(), [](const auto& l) { return l->alive; }));
}

namespace {
std::uint64_t g_resets = 0;
}  // namespace

std::uint64_t Messenger::ResetCount() { return g_resets; }

void Messenger::Reset() {
  ++g_resets;
  Slots().ForEach([](Slot& slot) {
    for (auto& listener : slot.listeners) listener->alive = false;
  });
  if (g_walks > 0) {
    Retired().push_back(std::move(Slots()));  // the walks in progress still read them
    g_retiredAny = true;
  }
  Slots() = Table{};
  Slots().Publish();
}

}  // namespace events
