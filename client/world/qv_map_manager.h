#pragma once
// The map window's flat sprite map: when its object is first shown it reads
// the map's sprite table ("/AssetBundles/Maps/<map>/<map>.pb") and makes one
// sprite under itself per row, drawn from the main atlas of the map's bundle
// ("/AssetBundles/Maps/<map>/<map>.assetbundle"). Without either file it
// builds nothing. Every instance reads the same map name. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace engine {
class Asset;
}
namespace LocalDataProto {
class QVLocalMapSpriteInfo;
}
namespace uikit {
class UIAtlas;
}

class QVMapManager : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVMapManager)
  static constexpr const char* kDefaultMapName = "VX_Map_SceneMap_Town_01";
  // The layer the sprites are made on, the one named "MAP".
  static constexpr int kMapLayer = 9;

  // Layout kind "QVMapManager" (no fields).
  static void RegisterKind();
  // The map the next build reads.
  static void SetMapName(std::string name) { m_staMapName = std::move(name); }
  static const std::string& MapName() { return m_staMapName; }

 protected:
  void Awake() override;

 private:
  void Build();
  void MakeSprite(const LocalDataProto::QVLocalMapSpriteInfo& row, uikit::UIAtlas* atlas);

  static inline std::string m_staMapName = kDefaultMapName;
  // The atlas the sprites draw from, kept while they live.
  std::shared_ptr<engine::Asset> m_atlasAsset;
};
