#pragma once
// Map files and the state of the map being built. A map is named by its
// area id in decimal text; its file is "/AssetBundles/VxMaps/Pb/<name>.pb"
// in the downloaded data folder only, scrambled with the table key. No call
// keeps a cache: each one reads the file again.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "generated/config/records.h"

namespace engine {
class GameObject;
class MeshCombiner;
}  // namespace engine

class VxMapDataMgr {
 public:
  static constexpr const char* CST_MAP_DATA_DIR = "/AssetBundles/VxMaps/";
  static constexpr const char* CST_PB_DIR = "Pb/";
  static constexpr const char* CST_BUNDLE_DIR = "Bundles/";
  // Tiles are stored 500 off the map root on both horizontal axes.
  static constexpr float kTileOffset = 500.0f;

  using Vector3 = std::array<float, 3>;

  // True once the map's static tiles are combined; the map build clears it.
  static inline bool MapLoadOk = false;
  // The record of the map being built or shown.
  static inline std::optional<LocalDataProto::VxLocalMap> LocalMapInfo;

  // None for an empty or non-decimal name, a file missing from the
  // downloaded folder, or a file that does not decode (logged).
  static std::optional<LocalDataProto::VxLocalMap> ReadBpMapInfo(std::string_view mapname);
  // The first born point; zero without a map or a born point.
  static Vector3 GetBornPoint(std::string_view mapname);
  // The arrival point of the named portal on the map of that scene; zero
  // when there is none.
  static Vector3 GetPortalSubPoint(int sceneId, std::string_view portalname);
  static std::array<float, 2> GetMapCenter(std::string_view mapname);
  // The stop direction of the NPC's stand on the loaded map, 0 without one.
  static int GetNpcStopDir(int npcid);
  // Writes the map file: encoded, scrambled, the old file replaced. Only a
  // decimal map name is taken (a name joins a path and replaces a file);
  // false for anything else, a missing record, or a failed write (logged).
  static bool SaveVxMapData(std::string_view mapname, const LocalDataProto::VxLocalMap* map);
  // Combined meshes hold at most this many vertices.
  static constexpr int kCombineVertexLimit = 32000;
  // Starts the engine's combiner on the static tiles under `staticParent`
  // (its direct children): one object per material and group, "Batch_0",
  // "Batch_1", ...; a source tile with a box collider keeps only its object
  // and collider, the others go; then MapLoadOk is raised. None (MapLoadOk
  // raised at once, logged) without a parent.
  static engine::MeshCombiner* CombineStaticTiles(engine::GameObject* staticParent);

  // Forgets the loaded map record, lets go of the assets nothing holds and
  // of the cached character models. The main city screen's last act.
  static void UnloadBundles();

  // Where a tile of the file stands under the map root.
  static Vector3 TilePosition(const LocalDataProto::VxLocalMapTileData& tile);
  static Vector3 PbVector3ToVector3(const std::optional<LocalDataProto::PbVector3>& pv);
  static LocalDataProto::PbVector3 Vector3ToPbVector3(const Vector3& v);
  // "x,y,z" by QVUtils::ParseVector3's rule: any other count gives zeros.
  static LocalDataProto::PbVector3 ParsePbVector3(std::string_view text);
  static bool PbVector3IsEmpty(const std::optional<LocalDataProto::PbVector3>& v);

  // True for a non-empty text of decimal digits only.
  static bool IsMapName(std::string_view mapname);
  static std::string MapFilePath(std::string_view mapname);  // relative, "/AssetBundles/VxMaps/Pb/<name>.pb"
};
