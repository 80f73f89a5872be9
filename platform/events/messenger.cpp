#include "platform/events/messenger.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

namespace events {
namespace {

struct Slot {
  std::type_index type;
  std::string types;  // readable argument list, for errors
  detail::Snapshot listeners;
};

std::unordered_map<int, Slot>& Slots() {
  static std::unordered_map<int, Slot> slots;
  return slots;
}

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
  auto& slots = Slots();
  auto it = slots.find(id);
  if (it == slots.end()) {
    it = slots.emplace(id, Slot{sig.type, Readable(sig.mangled), {}}).first;
  } else if (it->second.type != sig.type) {
    engine::Debug::LogError("Messenger: " + std::string(action) + " of event " + std::to_string(id) +
                            " with arguments " + Readable(sig.mangled) + ", but the event carries " +
                            it->second.types + "; ignored");
    return nullptr;
  }
  return &it->second;
}

}  // namespace

void Messenger::RejectEmpty(int id) {
  engine::Debug::LogError("Messenger: AddListener of event " + std::to_string(id) + " without a handler; ignored");
}

void Messenger::Add(int id, const detail::Signature& sig, std::shared_ptr<detail::ListenerBase> listener) {
  Slot* slot = SlotFor(id, sig, "AddListener");
  if (!slot) return;
  for (const auto& existing : slot->listeners)
    if (existing->id == listener->id) return;
  slot->listeners.push_back(std::move(listener));
}

void Messenger::Remove(int id, const detail::Signature& sig, const HandlerId& handler) {
  auto& slots = Slots();
  auto it = slots.find(id);
  if (it == slots.end()) return;
  if (it->second.type != sig.type) {
    SlotFor(id, sig, "RemoveListener");
    return;
  }
  auto& listeners = it->second.listeners;
  auto found = std::find_if(listeners.begin(), listeners.end(),
                            [&](const auto& l) { return l->id == handler; });
  if (found == listeners.end()) return;
  (*found)->alive = false;  // a broadcast in progress skips it
  listeners.erase(found);
}

namespace {
std::uint64_t broadcasts = 0;
}  // namespace

std::uint64_t Messenger::BroadcastCount() { return broadcasts; }

bool Messenger::Collect(int id, const detail::Signature& sig, detail::Snapshot& out) {
  ++broadcasts;
  engine::Engine::NoteActivity();  // listeners change state that polls read
  Slot* slot = SlotFor(id, sig, "Broadcast");
  if (!slot) return false;
  out = slot->listeners;
  return true;
}

size_t Messenger::ListenerCount(EventId id) {
  auto& slots = Slots();
  auto it = slots.find(id.value());
  return it == slots.end() ? 0 : it->second.listeners.size();
}

void Messenger::Reset() {
  for (auto& [id, slot] : Slots())
    for (auto& listener : slot.listeners) listener->alive = false;
  Slots().clear();
}

}  // namespace events
