/*
 * Merges sub-meshes by material in two stages: Combine only plans, filling groups_, and Update
 * then makes one object per frame from groups_[made_] until every group has one. Both ways out go
 * through Finish, which calls onDone.
 */
#include "platform/engine/mesh.h"

#include <algorithm>
#include <map>

namespace engine {

int MeshRenderer::vertexCount() const {
  int sum = 0;
  for (const SubMesh& s : subMeshes) sum += s.vertexCount;
  return sum;
}

void MeshCombiner::Combine() {
  groups_.clear();
  made_ = 0;
  done_ = false;
  combining_ = true;
  std::map<std::string, size_t> open;  // material -> its group being filled
  for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>()) {
    if (!r->enabled()) continue;
    for (const SubMesh& sub : r->subMeshes) {
      auto it = open.find(sub.material);
      // The limit is tested before adding: at 32000, three sub-meshes of 20000 give groups of
      // 40000 and 20000.
      if (it == open.end() || groups_[it->second].vertexCount > vertexLimit) {
        groups_.push_back({sub.material, 0, {}, {}});
        it = open.insert_or_assign(sub.material, groups_.size() - 1).first;
      }
      Group& g = groups_[it->second];
      g.vertexCount += sub.vertexCount;
      if (std::find(g.sources.begin(), g.sources.end(), Handle<MeshRenderer>(r)) == g.sources.end())
        g.sources.emplace_back(r);
    }
  }
  if (groups_.empty()) {
    Finish();
    return;
  }
  SetWantsEveryFrame(true);
}

void MeshCombiner::Update() {
  if (!combining_) return;
  Group& g = groups_[made_];
  GameObject* go = GameObject::Create("Combined Mesh (" + g.material + ")", gameObject());
  go->set_layer(gameObject()->layer());
  auto* renderer = go->AddComponent<MeshRenderer>();
  renderer->subMeshes.push_back({g.vertexCount, g.material});
  g.combined = go;
  if (++made_ == groups_.size()) Finish();
}

void MeshCombiner::Finish() {
  combining_ = false;
  done_ = true;
  SetWantsEveryFrame(false);
  // Runs a copy, so the callback may replace onDone; the state is already final, so it may also
  // start another Combine.
  if (auto fn = onDone) fn(*this);
}

}  // namespace engine
