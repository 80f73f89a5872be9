#pragma once
// The battle screen's head-up part: builds the screen from its layout, makes
// its four skill buttons and lets the battle's attack queue wait on the
// dialog line. One screen at a time. Main thread only.

#include "platform/engine/game_object.h"

class QVBattleUICtrl;
class QVBattleHpBar;
class QVBattleSkillPanel;
class QVBattleDialogPanel;
class QVBattleVxListPanel;
class QVUICharacterChangeWindow;
class QVBattleBottomRightBarPanel;
class QVBattleBackpackPanel;
class QVBattleResultPanel;

class QVBattleScreen {
 public:
  static constexpr const char* kAsset = "Battle/BattleUI_UI Root";

  // Registers the screen's component kinds for layouts; safe to call again.
  static void RegisterLayoutKinds();
  // Builds the screen (nullptr, logged, when the layout is missing).
  static engine::GameObject* Open();
  static void Close();
  // Opens the screen on every battle scene the battle manager assembles (and
  // puts the camera rig on its camera); Uninstall stops that.
  static void InstallInBattleScene();
  static void UninstallFromBattleScene();
  static engine::GameObject* Root();

  static QVBattleUICtrl* Hud();
  static QVBattleHpBar* PlayerBar();
  static QVBattleHpBar* EnemyBar();
  static QVBattleSkillPanel* SkillPanel();
  static QVBattleDialogPanel* Dialog();

  // ---- party list and switch window ----
  // The party cells, on the bottom bar
  // (kBottomBarPath + "/Root/VxListPanel/Grid/slot000"...).
  static QVBattleVxListPanel* PartyList();
  // The switch window now open, or nullptr.
  static QVUICharacterChangeWindow* SwitchWindow();
  // The bottom-right bar and its bag. Paths below Root() for touches: the
  // bag tab kBottomBarPath + "/Root/BagTab", a category kBagPath + "/Menu/HpPpBtn"
  // (StatusBtn, BattleBtn, BallBtn), an item cell kBagPath + "/List/Grid/slot_001",
  // a creature of the item-use window (an overlay of its own) "Camera/VxListPanel/Grid/row_1".
  static constexpr const char* kBottomBarPath = "Camera/BattleBottomRightBar";
  static constexpr const char* kBagPath = "Camera/BattleBottomRightBar/Root/BagPanel";
  static QVBattleBottomRightBarPanel* BottomBar();
  static QVBattleBackpackPanel* Bag();
  // ---- result panels (qv_battle_result_panel.cpp) ----
  static QVBattleResultPanel* ResultPanel();
  // Whether a result page is on screen.
  static bool IsResultShown();
  // The button that leaves the battle from the PvE page shown (back to the
  // map), once the page offers it; nullptr before.
  static engine::GameObject* ResultContinueButton();
};
