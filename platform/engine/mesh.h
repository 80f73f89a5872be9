#pragma once
// Meshes as records (sub-meshes with their vertex counts and material
// names) on renderers, and the mesh combiner that merges the sub-meshes of
// static objects by material within a vertex limit, one combined object per
// frame. Headless: nothing is drawn. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"

namespace engine {

struct SubMesh {
  int vertexCount = 0;
  std::string material;  // the material's name
};

class MeshRenderer : public Component {
 public:
  ENGINE_CLONEABLE(MeshRenderer)

  std::vector<SubMesh> subMeshes;
  int vertexCount() const;
};

// Started on a parent: groups the sub-meshes of the enabled renderers on
// the parent's active descendants by material (in the order they are met);
// once a group's vertices have passed vertexLimit, the material's next
// sub-mesh starts a new group (so a group ends at most one sub-mesh past
// the limit). From the
// next frame it makes one combined object per frame, a child of the parent
// holding a renderer with the group's single sub-mesh, then reports done.
// What becomes of the sources and how the results are named is the
// caller's.
class MeshCombiner : public Component {
 public:
  ENGINE_CLONEABLE(MeshCombiner)

  struct Group {
    std::string material;
    int vertexCount = 0;
    std::vector<Handle<MeshRenderer>> sources;  // each once, in order
    Handle<GameObject> combined;                // once made
  };

  int vertexLimit = 32000;
  // Called once the last combined object exists (at once when there is
  // nothing to combine).
  std::function<void(MeshCombiner&)> onDone;

  void Combine();
  bool isCombining() const { return combining_; }
  bool isDone() const { return done_; }
  const std::vector<Group>& groups() const { return groups_; }

 protected:
  void Update() override;

 private:
  void Finish();

  std::vector<Group> groups_;
  size_t made_ = 0;
  bool combining_ = false;
  bool done_ = false;
};

struct TexCoord {
  float u = 0, v = 0;
  friend bool operator==(TexCoord, TexCoord) = default;
};

// A procedural mesh as a record: vertices, texture coordinates and triangle
// indices exactly as handed over. Clear empties all three and counts.
struct ProceduralMesh {
  std::vector<Vector3> vertices;
  std::vector<TexCoord> uv;
  std::vector<int> triangles;
  int clears = 0;

  void Clear() {
    vertices.clear();
    uv.clear();
    triangles.clear();
    ++clears;
  }
};

// Holds an object's procedural mesh; a copy of the object copies the mesh.
class MeshFilter : public Component {
 public:
  ENGINE_CLONEABLE(MeshFilter)

  ProceduralMesh mesh;
};

}  // namespace engine
