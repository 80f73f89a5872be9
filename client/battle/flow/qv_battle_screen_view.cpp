/*
 * Lets the battle run with or without a screen by routing Get() through a provider slot that holds
 * either the installed view or a headless one. The headless answers are chosen so that nothing
 * waits: no dialog runs and no window opens. Install swaps the view and clears the flag that
 * DialogHoldsQueue reads before it asks.
 */
#include "client/battle/flow/qv_battle_screen_view.h"

#include "client/core/qv_provider.h"

namespace {

class HeadlessBattleScreen final : public QVBattleScreenView, public QVNeutralLog {
 public:
  HeadlessBattleScreen() : QVNeutralLog("battle screen view: no battle screen installed; ") {}

  void OpenBattleScreen(engine::GameObject*) override { Note(0, "the battle runs without a screen"); }
  void CloseBattleScreen() override { Note(1, "there is no screen to close"); }
  int32_t CameraPositionMode() const override {
    Note(2, "no camera frames the battle");
    return -1;
  }
  bool FeedbackShown() const override {
    Note(3, "no feedback panels are up");
    return false;
  }
  void CreateFloatingText(engine::GameObject*, const std::string&, engine::Vector3, float) override {
    Note(4, "floating texts are not shown");
  }
  void NpcOpeningDialog(const LocalDataProto::QVLocalNpc*, const std::string&) override {
    Note(5, "the NPC's line is not shown");
  }
  void NpcClosingDialog(const LocalDataProto::QVLocalNpc*) override { Note(5, "the NPC's line is not shown"); }
  // The battle waits while this is true, so false lets it go straight on.
  bool NpcDialogRunning() const override { return false; }
  bool BattleDialogProcessing() const override {
    Note(6, "no dialog line holds the attack queue");
    // From here on DialogHoldsQueue answers no without calling the view.
    s_neutralDialogNoted = true;
    return false;
  }
  bool OpenCharacterChangeWindow(QVCharacterEntity*, const std::vector<QVCharacterEntity*>&, SwitchConfirm,
                                 SwitchCancel, QVCharacterEntity*, QVCharacterEntity*) override {
    Note(7, "no switch window asks; the first usable creature comes in");
    // Neither callback is kept or called; false leaves the choice to the caller.
    return false;
  }
  bool OpenUseItemWindow(const std::vector<QVCharacterEntity*>&, std::shared_ptr<QVUIItemBaseItem>) override {
    Note(8, "no item-use window opens");
    return false;
  }
};

using Slot = QVProviderSlot<QVBattleScreenView, HeadlessBattleScreen>;

}  // namespace

QVBattleScreenView& QVBattleScreenView::Get() { return Slot::Get(); }
void QVBattleScreenView::Install(QVBattleScreenView* view) {
  Slot::Install(view);
  // Without this reset a newly installed screen would not be asked about its dialog once the
  // headless view had answered.
  s_neutralDialogNoted = false;
}
bool QVBattleScreenView::Installed() { return Slot::Installed(); }
