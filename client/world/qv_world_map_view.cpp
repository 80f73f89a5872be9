/*
 * Forwards map calls to whichever object does the work: the scene data answers area queries and
 * runs teleports, the loaded map's scene manager and heads-up handle music and bubbles, and the
 * loading window changes scenes. The view adds no state of its own, so a single static object can
 * serve all callers. Objects that come with a map are looked up again on each call, so no pointer
 * to them is kept from one map to the next.
 */
#include "client/world/qv_world_map_view.h"

#include "client/core/qv_model_parts.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_avatar_animation.h"
#include "client/world/async_loading_scene.h"
#include "client/world/qv_entity_appearence.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_show_player_info.h"
#include "platform/engine/log.h"

namespace {
// Dereferences without a check, so the calls below rely on SharedInstance giving an object.
QVSceneDataMgr& World() { return *QVSceneDataMgr::SharedInstance(); }
}  // namespace

int32_t QVWorldMapView::CurrentSceneId() const { return World().currentSceneId(); }
bool QVWorldMapView::CheckRecordScene(int32_t areaId) const { return World().CheckRecordScene(areaId); }
bool QVWorldMapView::CheckReceiveAreaReward() const { return World().CheckReceiveAreaReward(); }

void QVWorldMapView::TransmitToTargetForSceneId(int32_t areaId, int32_t buildingCategory) {
  World().TransmitToTargetForSceneId(areaId, buildingCategory);
}

void QVWorldMapView::TransmitNearbyVxCenter() { World().TransmitNearbyVxCenter(); }

// Without a loaded map there is no area music to go back to.
void QVWorldMapView::PlayCurrentSceneBgm(bool loop) {
  if (QVSceneMgr::Instance) QVSceneMgr::Instance->PlayCurrentSceneBgmRes(loop);
}

// The bubbles play over the plates of the loaded map's player heads-up.
void QVWorldMapView::ShowTargetEmoticon(int32_t playerId, const std::string& resName) {
  // With no heads-up the bubble is dropped, not kept for the next map.
  if (QVShowPlayerInfo* hud = QVShowPlayerInfo::Instance) hud->ShowTargetEmoticon(playerId, resName);
}

void QVWorldMapView::ShowPlayerDialog(int32_t playerId, const std::string& text, uint64_t chatTime) {
  if (QVShowPlayerInfo* hud = QVShowPlayerInfo::Instance) hud->ShowPlayerDialog(playerId, text, chatTime);
}

QVWorldMapView& QVWorldMapView::Instance() {
  static QVWorldMapView view;
  return view;
}

// A blocking NPC still walks back to its post after its battle. In a fishing
// area the trainer is back at its spot, ready to fish.
void QVWorldMapView::BattleClosedOnMap() {
  using State = QVSceneDataMgr::PlayerState;
  // Backing is the one state kept; another, such as Transmit, is overwritten with FishingReady or
  // Normal.
  if (QVSceneDataMgr::playerState != State::Backing)
    QVSceneDataMgr::playerState = QVSceneDataMgr::CheckAreaTypeIfFishing(0) ? State::FishingReady : State::Normal;
}

void QVWorldMapView::LoadScene(const std::string& scene, bool isLoadTileMap) {
  AsyncLoadingScene::LoadingScene(scene, isLoadTileMap);
}

engine::GameObject* QVWorldMapView::CreateTrainerModel(const std::string& modelName, bool review) {
  QVEntityAppearence* model = review ? QVEntityAppearence::CreateAppearence(modelName, 0, false)
                                     : QVEntityAppearence::CreateAppearence(modelName);
  // A failed creation reaches the caller as a null model.
  return model ? model->gameObject() : nullptr;
}

void QVWorldMapView::SetModelFace(engine::GameObject* model, int face) {
  QVCharacterDataMgr::SetEmoji(QVModelUtils::SkinnedRenderers(model, true), face);
}

void QVWorldMapView::BlinkModel(engine::GameObject* model, bool on) {
  // A null model and one without the component end alike: a warning is logged and nothing blinks.
  auto* animation = model ? model->GetComponent<QVUIAvatarAnimation>() : nullptr;
  if (animation)
    animation->StartOrStopBlink(on);
  else
    engine::Debug::LogWarning("map view: the model has no window animation to blink");
}
