#pragma once
// A battle screen for tests: the headless answers, but the switch window and
// the bag's item-use window are the test's own when it sets them. Installed
// for its lifetime; the view installed before comes back after. Test helper.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/flow/qv_battle_screen_view.h"
#include "testkit/fake_providers.h"

class FakeBattleScreen : public QVBattleScreenView {
 public:
  using SwitchWindow = std::function<void(QVCharacterEntity* source, const std::vector<QVCharacterEntity*>& creatures,
                                          SwitchConfirm onConfirm, SwitchCancel onCancel,
                                          QVCharacterEntity* opponent, QVCharacterEntity* batonPassSource)>;
  using UseItemWindow =
      std::function<void(const std::vector<QVCharacterEntity*>& creatures, std::shared_ptr<QVUIItemBaseItem> item)>;
  // Unset: no window asks, as in a headless battle.
  SwitchWindow switchWindow;
  UseItemWindow useItemWindow;
  // Whether the battle's dialog line is being shown.
  bool dialogShown = false;

  void OpenBattleScreen(engine::GameObject*) override {}
  void CloseBattleScreen() override {}
  int32_t CameraPositionMode() const override { return -1; }
  bool FeedbackShown() const override { return false; }
  void CreateFloatingText(engine::GameObject*, const std::string&, engine::Vector3, float) override {}
  void NpcOpeningDialog(const LocalDataProto::QVLocalNpc*, const std::string&) override {}
  void NpcClosingDialog(const LocalDataProto::QVLocalNpc*) override {}
  bool NpcDialogRunning() const override { return false; }
  bool BattleDialogProcessing() const override { return dialogShown; }
  bool OpenCharacterChangeWindow(QVCharacterEntity* source, const std::vector<QVCharacterEntity*>& creatures,
                                 SwitchConfirm onConfirm, SwitchCancel onCancel, QVCharacterEntity* opponent,
                                 QVCharacterEntity* batonPassSource) override {
    if (!switchWindow) return false;
    switchWindow(source, creatures, std::move(onConfirm), std::move(onCancel), opponent, batonPassSource);
    return true;
  }
  bool OpenUseItemWindow(const std::vector<QVCharacterEntity*>& creatures,
                         std::shared_ptr<QVUIItemBaseItem> item) override {
    if (!useItemWindow) return false;
    useItemWindow(creatures, std::move(item));
    return true;
  }

 private:
  testkit::ProviderSwap<QVBattleScreenView> swap_{this};
};
