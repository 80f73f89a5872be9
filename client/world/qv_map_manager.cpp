/*
 * Turns a map's sprite table into child objects that all draw from one atlas. Awake starts the
 * only build: it reads the table, loads the bundle, finds the atlas in its main asset and then
 * makes one sprite per row. A failure at an earlier step ends the build before any sprite exists.
 * The map name is shared by all instances and must be set before an instance awakes, as a later
 * change does not rebuild it.
 */
#include "client/world/qv_map_manager.h"

#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "client/config/qv_pb_file.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_utils.h"
#include "generated/config/records.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/uikit/component_kinds.h"
#include "platform/uikit/ui_widget.h"

namespace {

constexpr float kLongestSide = 100000;

std::string MapFile(const std::string& map, const char* extension) {
  return "/AssetBundles/Maps/" + map + "/" + map + extension;
}

engine::Vector3 Vector3Of(const std::string& text) {
  const std::array<float, 3> v = QVUtils::ParseVector3(text);
  return {v[0], v[1], v[2]};
}

// Whole pixels toward zero; a size no widget can have is logged and taken as 0.
int Side(float value, const std::string& sprite) {
  // The range is checked before the cast because converting a float that does not fit an int is
  // undefined in C++. A value of 12.9 gives 12, while -1, infinity and NaN all end in the logged
  // 0.
  if (std::isfinite(value) && value >= 0 && value <= kLongestSide) return static_cast<int>(value);
  engine::Debug::LogError("QVMapManager: the sprite \"" + sprite + "\" has a size of " + std::to_string(value) +
                          "; it is drawn at 0");
  return 0;
}

// The pivot an anchor name stands for; none for another text.
std::optional<uikit::Pivot> PivotOf(std::string_view anchor) {
  // Matching is exact, case included: "TopLeft" is found, "topleft" is not.
  constexpr std::pair<std::string_view, uikit::Pivot> kAnchors[] = {
      {"TopLeft", uikit::Pivot::TopLeft},       {"Top", uikit::Pivot::Top},       {"TopRight", uikit::Pivot::TopRight},
      {"Left", uikit::Pivot::Left},             {"Center", uikit::Pivot::Center}, {"Right", uikit::Pivot::Right},
      {"BottomLeft", uikit::Pivot::BottomLeft}, {"Bottom", uikit::Pivot::Bottom}, {"BottomRight", uikit::Pivot::BottomRight},
  };
  for (const auto& [name, pivot] : kAnchors)
    if (name == anchor) return pivot;
  return std::nullopt;
}

// The root object's own atlas wins; its children are searched only when it has none. A missing
// asset or object gives null.
uikit::UIAtlas* AtlasOf(const engine::Asset* asset) {
  engine::GameObject* go = asset ? asset->gameObject() : nullptr;
  if (!go) return nullptr;
  if (auto* atlas = go->GetComponent<uikit::UIAtlas>()) return atlas;
  return go->GetComponentInChildren<uikit::UIAtlas>(true);
}

}  // namespace

void QVMapManager::RegisterKind() {
  if (!engine::ComponentRegistry::IsRegistered("QVMapManager"))
    engine::ComponentRegistry::Register<QVMapManager>("QVMapManager");
}

void QVMapManager::Awake() { Build(); }

void QVMapManager::Build() {
  LocalDataProto::QVLocalMapSceneInfo map;
  if (!LocalDataProto::ReadPbFile(MapFile(m_staMapName, ".pb"), map)) return;  // the reader said why
  // The UIAtlas kind stands for the whole set of widget kinds here. They are registered before the
  // bundle is loaded, so that the atlas component inside it is a known kind.
  if (!engine::ComponentRegistry::IsRegistered("UIAtlas")) uikit::RegisterComponentKinds();
  std::shared_ptr<engine::AssetBundle> bundle = QVFileUtils::CreateAssetBundle(MapFile(m_staMapName, ".assetbundle"));
  if (!bundle) return;  // logged by the bundle
  m_atlasAsset = bundle->LoadMainAsset();
  // The atlas outlives the bundle file.
  bundle->Unload(false);
  uikit::UIAtlas* atlas = AtlasOf(m_atlasAsset.get());
  if (!atlas) {
    engine::Debug::LogError("QVMapManager: the bundle of the map \"" + m_staMapName + "\" holds no atlas");
    // With no atlas nothing will draw from the asset, so it is released here and not held for the
    // component's life.
    m_atlasAsset.reset();
    return;
  }
  for (const LocalDataProto::QVLocalMapSpriteInfo& row : map.m_spriteList) MakeSprite(row, atlas);
}

void QVMapManager::MakeSprite(const LocalDataProto::QVLocalMapSpriteInfo& row, uikit::UIAtlas* atlas) {
  engine::GameObject* go = engine::GameObject::Create(row.m_goName, gameObject());
  go->transform().SetRotation(engine::Quaternion::Euler(Vector3Of(row.m_rotation)));
  go->transform().localScale = Vector3Of(row.m_scale);
  auto* sprite = go->AddComponent<uikit::UISprite>();
  sprite->set_atlas(atlas);
  sprite->set_spriteName(row.m_spriteName);
  sprite->depth = row.m_depth;
  // Any other type text leaves the sprite at its default drawing type.
  if (row.m_type == "Sliced") sprite->type = uikit::UISprite::Type::Sliced;
  else if (row.m_type == "Tiled") sprite->type = uikit::UISprite::Type::Tiled;
  // An unknown anchor is not an error; the sprite keeps its default pivot.
  if (const std::optional<uikit::Pivot> pivot = PivotOf(row.m_anchor)) sprite->pivot = *pivot;
  const std::array<float, 2> size = QVUtils::ParseVector2(row.m_size);
  sprite->width = Side(size[0], row.m_spriteName);
  sprite->height = Side(size[1], row.m_spriteName);
  // Written after pivot and size, so the row's position is the last word on where the sprite sits.
  go->transform().localPosition = Vector3Of(row.m_position);
  go->set_layer(kMapLayer);
}
