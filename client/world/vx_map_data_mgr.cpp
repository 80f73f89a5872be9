/*
 * Reads and writes map files under the data folder, answers position lookups from them, and merges
 * a loaded map's static tiles into batches. The lookups by map name or scene id go through
 * ReadBpMapInfo, which reads and decodes the file again on each call, while GetNpcStopDir uses the
 * shared LocalMapInfo. A failed lookup gives zeros rather than an error. Combining ends in a
 * callback, and MapLoadOk tells when it is done.
 */
#include "client/world/vx_map_data_mgr.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "client/config/config_codec.h"
#include "client/config/qv_encrypt.h"
#include "client/config/qv_pb_file.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_utils.h"
#include "platform/engine/animator.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/mesh.h"
#include "platform/engine/physics.h"
#include "platform/engine/resources.h"

namespace fs = std::filesystem;
using LocalDataProto::VxLocalMap;

// Digits only, so a name cannot bring a slash or a dot into the file path. Empty names and names
// over 18 characters are refused.
bool VxMapDataMgr::IsMapName(std::string_view mapname) {
  if (mapname.empty() || mapname.size() > 18) return false;
  for (char c : mapname)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string VxMapDataMgr::MapFilePath(std::string_view mapname) {
  return std::string(CST_MAP_DATA_DIR) + CST_PB_DIR + std::string(mapname) + ".pb";
}

// An empty name and a missing file give no map without a log line; a malformed name, a failed read
// and a failed decode are logged as errors.
std::optional<VxLocalMap> VxMapDataMgr::ReadBpMapInfo(std::string_view mapname) {
  if (mapname.empty()) return std::nullopt;
  if (!IsMapName(mapname)) {
    engine::Debug::LogError("VxMapDataMgr: not a map name: " + std::string(mapname));
    return std::nullopt;
  }
  const std::string relative = MapFilePath(mapname);
  // Maps count only in the downloaded folder, never in the package.
  const fs::path file = fs::path(QVAppManager::GetDataPath() + relative);
  if (!engine::Resources::IsFile(file)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    engine::Debug::LogError("VxMapDataMgr: cannot read map file " + relative);
    return std::nullopt;
  }
  VxLocalMap map;
  if (!LocalDataProto::ReadPbFile(bytes, map, relative)) {
    engine::Debug::LogError("VxMapDataMgr: map " + std::string(mapname) + " does not decode; no map");
    return std::nullopt;
  }
  return map;
}

// Takes the first born point of the list. Zeros stand for no map or no point as well as for a
// point at the origin, so a caller cannot tell them apart.
VxMapDataMgr::Vector3 VxMapDataMgr::GetBornPoint(std::string_view mapname) {
  const auto map = ReadBpMapInfo(mapname);
  if (!map || map->m_bornList.empty()) return {0, 0, 0};
  return QVUtils::ParseVector3(map->m_bornList.front().m_localPosition);
}

// The first portal with the given name wins. A negative scene id turns into text with a minus
// sign, fails the name check and gives zeros.
VxMapDataMgr::Vector3 VxMapDataMgr::GetPortalSubPoint(int sceneId, std::string_view portalname) {
  const auto map = ReadBpMapInfo(std::to_string(sceneId));
  if (!map) return {0, 0, 0};
  for (const auto& portal : map->m_portalList)
    if (portal.m_portalName == portalname) return QVUtils::ParseVector3(portal.m_subLocalPostion);
  return {0, 0, 0};
}

std::array<float, 2> VxMapDataMgr::GetMapCenter(std::string_view mapname) {
  const auto map = ReadBpMapInfo(mapname);
  if (!map) return {0, 0};
  return {map->m_centerX, map->m_centerY};
}

// Looks only in the map already loaded. 0 is the answer for no map and for an unknown NPC, and may
// also be a stored direction.
int VxMapDataMgr::GetNpcStopDir(int npcid) {
  if (!LocalMapInfo) return 0;
  for (const auto& npc : LocalMapInfo->m_mapNpcList)
    if (npc.m_npcId == npcid) return npc.m_stopDir;
  return 0;
}

bool VxMapDataMgr::SaveVxMapData(std::string_view mapname, const VxLocalMap* map) {
  if (!map || mapname.empty()) return false;
  if (!IsMapName(mapname)) {
    engine::Debug::LogError("VxMapDataMgr: refusing to write a map named " + std::string(mapname));
    return false;
  }
  const fs::path file = fs::path(QVAppManager::GetDataPath() + "/" + MapFilePath(mapname));
  std::string bytes = LocalDataProto::Encode(*map);
  QVEncrypt::VxMapEncrypt(QVFileUtils::TableKeys().tableFileKey, bytes);
  // Written beside the old file and moved over it: a failed write never
  // leaves half a map.
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // The copy is needed because concat changes the path it is called on. "12.pb" becomes
  // "12.pb.part" in the same folder, so the move below stays within one file system.
  const fs::path temp = fs::path(file).concat(".part");
  {
    // The inner block closes the stream before the file is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.good()) {
      engine::Debug::LogError("VxMapDataMgr: cannot write map file " + file.string());
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, file, ec);
  engine::FileAnswers::NoteFilesWritten();
  if (ec) {
    engine::Debug::LogError("VxMapDataMgr: cannot replace map file " + file.string() + ": " + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

namespace {

// The direct child of `parent` that holds `object`, or none.
engine::GameObject* TileOf(engine::GameObject* object, const engine::GameObject* parent) {
  while (object && object->parent() != parent) object = object->parent();
  return object;
}

// Takes the drawing and animating components off the whole tile and leaves its colliders, so the
// tile still blocks movement while the batch draws it.
void StripToCollider(engine::GameObject* tile) {
  for (engine::MeshRenderer* r : tile->GetComponentsInChildren<engine::MeshRenderer>()) engine::DestroyImmediate(r);
  for (engine::Animator* a : tile->GetComponentsInChildren<engine::Animator>()) engine::DestroyImmediate(a);
  for (QVAnimation* a : tile->GetComponentsInChildren<QVAnimation>()) engine::DestroyImmediate(a);
}

}  // namespace

// Only starts the work: the tiles are dealt with in onDone. Without a parent there is nothing to
// wait for, so MapLoadOk is set at once and null is returned. The returned combiner destroys
// itself when done and must not be kept beyond that.
engine::MeshCombiner* VxMapDataMgr::CombineStaticTiles(engine::GameObject* staticParent) {
  if (!staticParent) {
    engine::Debug::LogError("VxMapDataMgr: no static tile parent to combine; the map counts as loaded");
    MapLoadOk = true;
    return nullptr;
  }
  auto* combiner = staticParent->AddComponent<engine::MeshCombiner>();
  combiner->vertexLimit = kCombineVertexLimit;
  // Set before Combine is called, so the end cannot be missed however soon it comes.
  combiner->onDone = [](engine::MeshCombiner& done) {
    engine::GameObject* parent = done.gameObject();
    // Tiles are collected before any is changed, and each only once: a tile with three merged
    // renderers appears three times among the sources but must be stripped or destroyed once.
    std::vector<engine::GameObject*> tiles;
    for (const auto& group : done.groups())
      for (const auto& source : group.sources)
        if (engine::MeshRenderer* r = source.Get())
          if (engine::GameObject* tile = TileOf(r->gameObject(), parent);
              tile && std::find(tiles.begin(), tiles.end(), tile) == tiles.end())
            tiles.push_back(tile);
    for (engine::GameObject* tile : tiles) {
      // Looks at the tile object itself, not its children: a box collider there keeps the tile,
      // otherwise the whole tile goes, as the batch now draws it.
      if (tile->GetComponent<engine::BoxCollider>())
        StripToCollider(tile);
      else
        engine::Destroy(tile);
    }
    int n = 0;
    // The number rises only for batches that still exist, so the names run on without gaps from
    // Batch_0.
    for (const auto& group : done.groups())
      if (engine::GameObject* combined = group.combined.Get()) combined->set_name("Batch_" + std::to_string(n++));
    MapLoadOk = true;
    // Comes last and uses the deferred Destroy, because this callback is still running on behalf
    // of the combiner.
    engine::Destroy(&done);
  };
  combiner->Combine();
  return combiner;
}

// Once the map is dropped, GetNpcStopDir answers 0 until LocalMapInfo is set again.
void VxMapDataMgr::UnloadBundles() {
  LocalMapInfo.reset();
  engine::Resources::UnloadUnusedAssets();
  QVAvatarMgr::SharedInstance()->ClearAvatarABList();
}

// Shifts x and z by the same offset and leaves the height as stored.
VxMapDataMgr::Vector3 VxMapDataMgr::TilePosition(const LocalDataProto::VxLocalMapTileData& tile) {
  Vector3 p = QVUtils::ParseVector3(tile.m_localPostion);
  return {p[0] - kTileOffset, p[1], p[2] - kTileOffset};
}

VxMapDataMgr::Vector3 VxMapDataMgr::PbVector3ToVector3(const std::optional<LocalDataProto::PbVector3>& pv) {
  if (!pv) return {0, 0, 0};
  return {pv->x, pv->y, pv->z};
}

LocalDataProto::PbVector3 VxMapDataMgr::Vector3ToPbVector3(const Vector3& v) {
  LocalDataProto::PbVector3 pv;
  pv.x = v[0];
  pv.y = v[1];
  pv.z = v[2];
  return pv;
}

LocalDataProto::PbVector3 VxMapDataMgr::ParsePbVector3(std::string_view text) {
  return Vector3ToPbVector3(QVUtils::ParseVector3(text));
}

// Compares exactly, so 0.001 on one axis already counts as a value, while a vector stored as the
// origin counts as empty just like a missing one.
bool VxMapDataMgr::PbVector3IsEmpty(const std::optional<LocalDataProto::PbVector3>& v) {
  return !v || (v->x == 0.0f && v->y == 0.0f && v->z == 0.0f);
}
