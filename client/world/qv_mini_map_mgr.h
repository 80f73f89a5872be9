#pragma once
// The minimap of the map HUD: the area's picture in a clipped view with
// markers for the trainer, NPCs and other players, kept centred on the
// trainer; the back-to-town, NPC-list and learning-machine buttons. It also
// measures the loaded map from its corner objects and publishes the scale
// and the home marker both maps measure positions from.

#include <map>
#include <string>

#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace uikit {
class BoxCollider;
class UIWidget;
}

class QVMiniMapMgr : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVMiniMapMgr)

  static constexpr const char* kMachineButtonAsset = "CityLayout/MachineButton";
  static inline QVMiniMapMgr* Instance = nullptr;

  engine::GameObject* HomePos() const { return m_HomePos.Get(); }
  float ScaleX() const { return m_ScaleX; }
  float ScaleY() const { return m_ScaleY; }

  void EnableOrDisableItem(engine::Transform* target, bool show);
  void ClearAll();
  // The marker of a tracked target; nullptr for none.
  engine::GameObject* MarkerOf(const engine::Transform* target) const;

  // Event handlers, public for the HUD's own callers.
  void OnMapLoadFinished(const std::string& mapName);
  void OnRoleCreate(engine::Transform* target, QVSceneDataMgr::TargetType kind);
  void OnRoleDestroy(engine::Transform* target, std::int32_t id);
  void OnEnterRoom(QVSceneDataMgr::BuildingCategory category, bool entering);

  void OnBackCity();
  void OnNpcList();
  void OnMachine();

  uikit::UIWidget* m_MiniMap = nullptr;
  std::map<const engine::Transform*, engine::Handle<engine::GameObject>> m_MapItemDict;
  float m_ScaleX = 0, m_ScaleY = 0;
  float m_SceneWidth = 120, m_SceneHeight = 120;
  engine::Handle<engine::GameObject> m_HomePos;
  engine::GameObject* backCityBtn = nullptr;
  engine::GameObject* npcListBtn = nullptr;
  engine::Handle<engine::GameObject> m_machineBtn;
  uikit::BoxCollider* mapCollider = nullptr;
  uikit::BoxCollider* bgCollider = nullptr;
  engine::GameObject* nullAreaBg = nullptr;
  engine::GameObject* mapItemGo = nullptr;
  bool m_hasPicture = false;
  bool m_hidden = false;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool LoadAreaPicture(bool apply);
  void SetInsideLook(bool inside);
  void Listen(bool on);
};
