#include "platform/events/messenger.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

namespace events {
namespace detail {

struct Slot {
  std::type_index type;
  std::string types;  // readable argument list, for errors
  std::vector<std::unique_ptr<ListenerBase>> listeners;
  int walks = 0;            // broadcasts walking the list now
  bool hasRemoved = false;  // dead listeners wait for the walks to end
};

}  // namespace detail

namespace {

using detail::Slot;

std::unordered_map<int, Slot>& Slots() {
  static std::unordered_map<int, Slot> slots;
  return slots;
}

// Slots dropped by a Reset during a broadcast: freed when no broadcast is
// left walking (map nodes keep their addresses when the map moves).
std::vector<std::unordered_map<int, Slot>>& Retired() {
  static std::vector<std::unordered_map<int, Slot>> retired;
  return retired;
}

int g_walks = 0;  // broadcasts in progress, over every id
std::uint64_t broadcasts = 0;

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

void Messenger::Add(int id, const detail::Signature& sig, std::unique_ptr<detail::ListenerBase> listener) {
  Slot* slot = SlotFor(id, sig, "AddListener");
  if (!slot) return;
  for (const auto& existing : slot->listeners)
    if (existing->alive && existing->id == listener->id) return;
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
                            [&](const auto& l) { return l->alive && l->id == handler; });
  if (found == listeners.end()) return;
  if (it->second.walks > 0) {
    (*found)->alive = false;  // the broadcasts in progress skip it
    it->second.hasRemoved = true;
  } else {
    listeners.erase(found);
  }
}

detail::Delivery::Delivery(int id, const Signature& sig) {
  ++broadcasts;
  engine::Engine::NoteActivity();  // listeners change state that polls read
  slot_ = SlotFor(id, sig, "Broadcast");
  if (!slot_) return;
  count_ = slot_->listeners.size();
  ++slot_->walks;
  ++g_walks;
}

detail::Delivery::~Delivery() {
  if (!slot_) return;
  if (--slot_->walks == 0 && slot_->hasRemoved) {
    std::erase_if(slot_->listeners, [](const auto& l) { return !l->alive; });
    slot_->hasRemoved = false;
  }
  if (--g_walks == 0) Retired().clear();
}

detail::ListenerBase* detail::Delivery::At(size_t i) const {
  ListenerBase* listener = slot_->listeners[i].get();
  return listener->alive ? listener : nullptr;
}

std::uint64_t Messenger::BroadcastCount() { return broadcasts; }

size_t Messenger::ListenerCount(EventId id) {
  auto& slots = Slots();
  auto it = slots.find(id.value());
  if (it == slots.end()) return 0;
  const auto& listeners = it->second.listeners;
  return static_cast<size_t>(std::count_if(listeners.begin(), listeners.end(), [](const auto& l) { return l->alive; }));
}

void Messenger::Reset() {
  for (auto& [id, slot] : Slots())
    for (auto& listener : slot.listeners) listener->alive = false;
  if (g_walks > 0)
    Retired().push_back(std::move(Slots()));  // the walks in progress still read them
  Slots().clear();
}

}  // namespace events
