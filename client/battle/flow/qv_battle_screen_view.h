#pragma once
// The battle screen as the battle sees it: opening and closing it over the
// battle's root, the camera's framing, the floating texts, the NPC portrait's
// lines, the dialog line the attack queue waits on, the switch window and
// the bag's item-use window.
// The battle UI area installs its view; until then a neutral view runs the
// battle headless (no screen, no camera, no texts, no dialog) and logs the
// first question of each kind. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/vector_math.h"

namespace engine {
class GameObject;
}
namespace LocalDataProto {
class QVLocalNpc;
}
class QVCharacterEntity;
struct QVUIItemBaseItem;

class QVBattleScreenView {
 public:
  virtual ~QVBattleScreenView() = default;

  // The screen over the battle's root, with the controller of the root's camera.
  virtual void OpenBattleScreen(engine::GameObject* battleRoot) = 0;
  virtual void CloseBattleScreen() = 0;
  // The battle camera's position mode; -1 while no camera frames the battle.
  virtual int32_t CameraPositionMode() const = 0;
  // Whether the screen's feedback panels (floating texts, the NPC portrait) are up.
  virtual bool FeedbackShown() const = 0;
  virtual void CreateFloatingText(engine::GameObject* parent, const std::string& text, engine::Vector3 position,
                                  float flyingTime) = 0;
  // The NPC's line before the battle, its lines after a won battle, and
  // whether either still runs (the battle waits on it).
  virtual void NpcOpeningDialog(const LocalDataProto::QVLocalNpc* npc, const std::string& openingLine) = 0;
  virtual void NpcClosingDialog(const LocalDataProto::QVLocalNpc* npc) = 0;
  virtual bool NpcDialogRunning() const = 0;
  // Whether the battle's dialog line is still being shown.
  virtual bool BattleDialogProcessing() const = 0;
  // The creature switch window: the creature to replace (or none), the
  // candidates, the confirm (source, chosen, Baton Pass user), the cancel
  // (source; none when the choice cannot be declined), the shown opponent
  // and the Baton Pass user. False when no window asks: the caller takes the
  // first usable creature.
  using SwitchConfirm = std::function<void(QVCharacterEntity*, QVCharacterEntity*, QVCharacterEntity*)>;
  using SwitchCancel = std::function<void(QVCharacterEntity*)>;
  virtual bool OpenCharacterChangeWindow(QVCharacterEntity* source, const std::vector<QVCharacterEntity*>& creatures,
                                         SwitchConfirm onConfirm, SwitchCancel onCancel, QVCharacterEntity* opponent,
                                         QVCharacterEntity* batonPassSource) = 0;
  // The bag's item-use window over the team; false when none opens.
  virtual bool OpenUseItemWindow(const std::vector<QVCharacterEntity*>& creatures,
                                 std::shared_ptr<QVUIItemBaseItem> item) = 0;

  // The installed view, or the neutral one.
  static QVBattleScreenView& Get();
  // `view` answers from now on (kept, not owned); nullptr brings back the neutral view.
  static void Install(QVBattleScreenView* view);
  static bool Installed();
  // Whether a dialog line holds the attack queue, asked before every action.
  // The neutral view always says no once it has logged the question, so
  // that answer is kept here without asking it again.
  static bool DialogHoldsQueue() { return !s_neutralDialogNoted && Get().BattleDialogProcessing(); }

 protected:
  // Set by the neutral view when it logs the dialog question; cleared by Install.
  static inline bool s_neutralDialogNoted = false;
};
