/*
 * Keeps one process-wide map from kind name to factory, which layouts use to make components by
 * name. Changes to the map also move a revision counter, so whoever keeps results built by the
 * factories can compare revisions to see whether they may be stale.
 */
#include "platform/engine/component_registry.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace engine {

namespace {
// Made on first use and never freed, so static constructors and destructors in other files can use
// it in any order.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Table() {
  static auto* kinds = new std::map<std::string, ComponentRegistry::Factory, std::less<>>();
  return *kinds;
}
std::uint64_t g_revision = 0;
}  // namespace

void ComponentRegistry::Register(std::string kind, Factory factory) {
  Table()[std::move(kind)] = std::move(factory);
  ++g_revision;
}

// The revision moves on even when the kind was not there.
void ComponentRegistry::Unregister(std::string_view kind) {
  if (auto it = Table().find(kind); it != Table().end()) Table().erase(it);
  ++g_revision;
}

bool ComponentRegistry::IsRegistered(std::string_view kind) {
  return Table().find(kind) != Table().end();
}

std::vector<std::string> ComponentRegistry::Kinds() {
  std::vector<std::string> out;
  for (const auto& [kind, factory] : Table()) out.push_back(kind);
  return out;
}

std::vector<std::string> ComponentRegistry::KindsAddedBy(const std::function<void()>& registers) {
  const std::vector<std::string> before = Kinds();
  registers();
  // Relies on the map's sorted order for the binary search: {A, C} before and {A, B, C} after
  // gives {B}.
  std::vector<std::string> added;
  for (std::string& kind : Kinds())
    if (!std::binary_search(before.begin(), before.end(), kind)) added.push_back(std::move(kind));
  return added;
}

void ComponentRegistry::Clear() {
  Table().clear();
  ++g_revision;
}

std::uint64_t ComponentRegistry::Revision() { return g_revision; }

Component* ComponentRegistry::Create(GameObject& target, std::string_view kind,
                                     const nlohmann::json& props) {
  auto it = Table().find(kind);
  // A kind registered with an empty factory counts as unknown here, though IsRegistered finds it.
  if (it == Table().end() || !it->second)
    throw std::invalid_argument("unknown component kind '" + std::string(kind) + "'");
  Factory factory = it->second;  // a factory may register kinds itself
  Component* made = factory(target, props);
  if (!made) throw std::invalid_argument("component kind '" + std::string(kind) + "' made nothing");
  return made;
}

}  // namespace engine
