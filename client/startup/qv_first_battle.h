#pragma once
// The fixed first battle of a new account, launched by the client itself
// once the starter is chosen: the battle scene with its screen, the starter
// against the first battle's wild creature, and back to the login window
// when it ends, won or lost. Main thread only.

#include <cstdint>

#include "client/battle/qv_instance_item.h"
#include "client/login/qv_login_scene.h"

class QVFirstBattle {
 public:
  // The level record of the first battle names no creatures: the starter
  // fights at this level against this config enemy.
  struct Settings {
    std::int32_t starterLevel = 5;
    std::int32_t enemyId = QVInstanceItem::kOpeningFoe;
    const char* battleSceneTemplate = "Battle/BattleSceneRoot";
  };
  static Settings& GetSettings();

  // Launches the battle; false (logged) when the battle scene cannot be built.
  static bool Start(const QVFirstBattleStart& battle);
  // The way back to the login window after the battle.
  static void BackToLogin();

  // The login's launch of the battle and the battle's way back.
  static void Install();
  static void Uninstall();
};
