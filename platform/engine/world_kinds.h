#pragma once
// Layout kinds of the world layer, for tile and model templates:
//   {"kind": "BoxCollider3D", "center": [0, 1, 0], "size": [1, 2, 1],
//    "isTrigger": false, "isKinematic": false, "enabled": true}
//   {"kind": "CapsuleCollider", "center": [...], "radius": 0.5, "height": 2, ...}
//   {"kind": "CharacterController", "center": [...], "radius": 0.4, "height": 1.6,
//    "stepOffset": 0.3}
//   {"kind": "NavMeshAgent", "speed": 6, "radius": 0.4, "height": 1.6,
//    "stoppingDistance": 0, "enabled": false}
//   {"kind": "MeshRenderer", "subMeshes": [{"vertices": 1200, "material": "Rock"}]}
// ("BoxCollider" is the UI kit's flat collider.) Safe to call again.

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/mesh.h"

namespace engine {

void RegisterWorldComponentKinds();
// A layout's "subMeshes" list; bad entries throw (as layout values do).
std::vector<SubMesh> ReadSubMeshes(const nlohmann::json& list);

}  // namespace engine
