#pragma once
// The world map as the areas below it see it: the current area, the recorded
// areas, the received area reward, travel to an area or the nearest creature
// centre, the area's music and the emoticon and chat bubbles over other
// players' figures; loading a scene behind the loading window, and the
// trainer and creature models as the map dresses and animates them.
// The world area installs its view over the map state; until then a neutral
// view answers 0 (no area is current) or false, does nothing (a scene loads
// at once, a trainer is the avatar manager's plain model), and logs the
// first question of each kind. Main thread only.

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

class QVMapView {
 public:
  virtual ~QVMapView() = default;

  virtual int32_t CurrentSceneId() const = 0;
  // Whether the player has been to the area (only those can be travelled to).
  virtual bool CheckRecordScene(int32_t areaId) const = 0;
  // Whether the current area's handbook reward was taken.
  virtual bool CheckReceiveAreaReward() const = 0;
  // The enter-scene request for the area, at the born point of the building
  // category (0: the area itself, 1: its creature centre).
  virtual void TransmitToTargetForSceneId(int32_t areaId, int32_t buildingCategory) = 0;
  // Travel to the creature centre nearest to the player.
  virtual void TransmitNearbyVxCenter() = 0;
  // The current area's music again, after a window played its own.
  virtual void PlayCurrentSceneBgm(bool loop) = 0;
  // An emoticon over another player's figure; nothing when that player is not on the map.
  virtual void ShowTargetEmoticon(int32_t playerId, const std::string& resName) = 0;
  // A world chat line as a bubble over its sender's figure; nothing when the sender is not shown.
  virtual void ShowPlayerDialog(int32_t playerId, const std::string& text, uint64_t chatTime) = 0;
  // A battle closed back on the map: the trainer is free again unless it
  // walks back after a blocking battle.
  virtual void BattleClosedOnMap() = 0;
  // Loads a scene behind the loading window (with its tile map when asked).
  virtual void LoadScene(const std::string& scene, bool isLoadTileMap) = 0;
  // A trainer's model by its model name, as the map dresses it (review: not
  // flashed, not the player); nullptr when it cannot be made.
  virtual engine::GameObject* CreateTrainerModel(const std::string& modelName, bool review) = 0;
  // A face on every skinned mesh of a model (0 normal, 7 mouth open).
  virtual void SetModelFace(engine::GameObject* model, int face) = 0;
  // A window model's eye blinking stopped or resumed.
  virtual void BlinkModel(engine::GameObject* model, bool on) = 0;

  // The installed view, or the neutral one.
  static QVMapView& Get();
  // `view` answers from now on (kept, not owned); nullptr brings back the neutral view.
  static void Install(QVMapView* view);
  static bool Installed();
};
