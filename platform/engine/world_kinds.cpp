/*
 * Fills world components from the JSON properties of a layout. RegisterWorldComponentKinds gives
 * ComponentRegistry a kind name for each component type and, where there are properties to read, a
 * lambda that copies them in through the helpers above it.
 */
#include "platform/engine/world_kinds.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/character_controller.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/layout.h"
#include "platform/engine/mesh.h"
#include "platform/engine/nav_mesh.h"

namespace engine {

namespace {

using nlohmann::json;

template <class T>
void Read(const json& props, const char* key, T& field) {
  ReadField(props, key, field);
}

// Without the key the component keeps its current state; a value that is not a boolean throws.
void ReadEnabled(Component& c, const json& props) {
  if (auto it = props.find("enabled"); it != props.end()) c.set_enabled(it->get<bool>());
}

void ReadCollider(Collider& c, const json& props) {
  if (auto it = props.find("center"); it != props.end()) c.center = ReadVector3(*it);
  Read(props, "isTrigger", c.isTrigger);
  Read(props, "isKinematic", c.isKinematic);
  // The kind's own fields are read after this helper returns, so set_enabled runs before size,
  // radius or height is set.
  ReadEnabled(c, props);
}

}  // namespace

std::vector<SubMesh> ReadSubMeshes(const json& list) {
  std::vector<SubMesh> out;
  // A list that is not an array throws, as does an entry without "vertices". The material is
  // optional: {"vertices": 1200} gives 1200 and an empty name.
  for (const json& m : list.get<std::vector<json>>())
    out.push_back({ReadNumber<int>(m.at("vertices")), m.value("material", std::string())});
  return out;
}

void RegisterWorldComponentKinds() {
  ComponentRegistry::Register<BoxCollider>("BoxCollider3D", [](BoxCollider& b, const json& p) {
    ReadCollider(b, p);
    if (auto it = p.find("size"); it != p.end()) b.size = ReadVector3(*it);
  });
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider", [](CapsuleCollider& c, const json& p) {
    ReadCollider(c, p);
    Read(p, "radius", c.radius);
    Read(p, "height", c.height);
  });
  ComponentRegistry::Register<CharacterController>(
      "CharacterController", [](CharacterController& c, const json& p) {
        ReadCollider(c, p);
        Read(p, "radius", c.radius);
        Read(p, "height", c.height);
        Read(p, "stepOffset", c.stepOffset);
      });
  ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent", [](NavMeshAgent& a, const json& p) {
    Read(p, "speed", a.speed);
    Read(p, "radius", a.radius);
    Read(p, "height", a.height);
    Read(p, "stoppingDistance", a.stoppingDistance);
    // Not read through ReadCollider, so "enabled" needs its own call, here after the other fields.
    ReadEnabled(a, p);
  });
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer", [](MeshRenderer& r, const json& p) {
    // A given list replaces the old one whole; if an entry throws, the assignment is not reached
    // and the old list stays.
    if (auto it = p.find("subMeshes"); it != p.end()) r.subMeshes = ReadSubMeshes(*it);
    ReadEnabled(r, p);
  });
  // Takes no properties, so it has no reader.
  ComponentRegistry::Register<MeshFilter>("MeshFilter");
}

}  // namespace engine
