/*
 * Routes battle screen calls to the view last installed, or to a built-in fallback while there is
 * none. The fallback shows nothing, answers queries with fixed values and logs a given question
 * once until the next Install. Installed views are not owned, so one must be replaced or cleared
 * before it is destroyed.
 */
#include "client/battle/qv_battle_screen_view.h"

#include <bitset>

#include "platform/engine/log.h"

namespace {

class HeadlessBattleScreen final : public QVBattleScreenView {
 public:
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
  bool NpcDialogRunning() const override { return false; }
  bool BattleDialogProcessing() const override {
    Note(6, "no dialog line holds the attack queue");
    return false;
  }

  // One bit per question number passed to Note; both NPC dialog lines share 5. A number above 6
  // would make test throw std::out_of_range.
  mutable std::bitset<7> asked;

 private:
  void Note(int question, const char* what) const {
    if (asked.test(question)) return;
    asked.set(question);
    engine::Debug::Log(std::string("battle screen view: no battle screen installed; ") + what);
  }
};

HeadlessBattleScreen& Neutral() {
  static HeadlessBattleScreen view;
  return view;
}

QVBattleScreenView*& Current() {
  static QVBattleScreenView* view = nullptr;
  return view;
}

}  // namespace

QVBattleScreenView& QVBattleScreenView::Get() { return Current() ? *Current() : Neutral(); }

void QVBattleScreenView::Install(QVBattleScreenView* view) {
  Current() = view;
  // Also runs when the view is null, so the fallback reports its questions afresh after an
  // uninstall.
  Neutral().asked.reset();
}

bool QVBattleScreenView::Installed() { return Current() != nullptr; }
