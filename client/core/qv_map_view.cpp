/*
 * Answers map questions through the installed view or a fallback. Most fallback methods only note
 * the request and give 0 or false, but two still do work: LoadScene loads the scene directly, and
 * CreateTrainerModel asks the avatar manager for a model.
 */
#include "client/core/qv_map_view.h"

#include <string>

#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_provider.h"
#include "platform/engine/scene_manager.h"

namespace {

class NeutralMapView final : public QVMapView, public QVNeutralLog {
 public:
  NeutralMapView() : QVNeutralLog("map view: no world map installed; ") {}

  int32_t CurrentSceneId() const override { return Note(0, "the current area reads 0"); }
  bool CheckRecordScene(int32_t) const override { return Note(1, "no area reads as recorded"); }
  bool CheckReceiveAreaReward() const override { return Note(2, "the area reward reads as not taken"); }
  void TransmitToTargetForSceneId(int32_t, int32_t) override { Note(3, "travel does nothing"); }
  void PlayCurrentSceneBgm(bool) override { Note(4, "the area's music does not play"); }
  void ShowTargetEmoticon(int32_t, const std::string&) override { Note(5, "an emoticon shows over no figure"); }
  void ShowPlayerDialog(int32_t, const std::string&, uint64_t) override { Note(6, "a chat bubble shows over no figure"); }
  void TransmitNearbyVxCenter() override { Note(7, "travel to a creature centre does nothing"); }
  // The kind numbers tell requests apart and need not follow the order of the methods: 8 to 11 are
  // used further down, so a new note must take a number not yet used.
  void BattleClosedOnMap() override { Note(12, "no trainer is returned to the map after a battle"); }
  void LoadScene(const std::string& scene, bool) override {
    Note(8, "scenes load without the loading window");
    // The scene is loaded all the same; only the tile map flag has no effect here.
    engine::SceneManager::LoadScene(scene);
  }
  engine::GameObject* CreateTrainerModel(const std::string& modelName, bool) override {
    Note(9, "trainer models are the avatar manager's plain ones");
    // The review flag is ignored, so both kinds of request get the same model.
    return QVAvatarMgr::SharedInstance()->CreateAvatar(modelName, 0);
  }
  void SetModelFace(engine::GameObject*, int) override { Note(10, "a model's face stays"); }
  void BlinkModel(engine::GameObject*, bool) override { Note(11, "a model's blinking stays"); }
};

using Slot = QVProviderSlot<QVMapView, NeutralMapView>;

}  // namespace

QVMapView& QVMapView::Get() { return Slot::Get(); }
void QVMapView::Install(QVMapView* view) { Slot::Install(view); }
bool QVMapView::Installed() { return Slot::Installed(); }
