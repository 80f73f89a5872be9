/*
 * Lets code that knows only QVMapView reach scene queries, teleports, music, bubbles and trainer
 * models. The object from Instance() is handed to QVMapView::Install, after which calls made
 * through QVMapView::Get() arrive here.
 */
#pragma once
// The map view over the world state and the loaded map scene.

#include "client/core/qv_map_view.h"

class QVWorldMapView final : public QVMapView {
 public:
  int32_t CurrentSceneId() const override;
  bool CheckRecordScene(int32_t areaId) const override;
  bool CheckReceiveAreaReward() const override;
  void TransmitToTargetForSceneId(int32_t areaId, int32_t buildingCategory) override;
  void PlayCurrentSceneBgm(bool loop) override;
  void ShowTargetEmoticon(int32_t playerId, const std::string& resName) override;
  void ShowPlayerDialog(int32_t playerId, const std::string& text, uint64_t chatTime) override;
  void TransmitNearbyVxCenter() override;
  void BattleClosedOnMap() override;
  void LoadScene(const std::string& scene, bool isLoadTileMap) override;
  // Returns null when no appearance could be made, so check before use.
  engine::GameObject* CreateTrainerModel(const std::string& modelName, bool review) override;
  void SetModelFace(engine::GameObject* model, int face) override;
  void BlinkModel(engine::GameObject* model, bool on) override;

  // Made on the first call and then shared.
  static QVWorldMapView& Instance();
};
