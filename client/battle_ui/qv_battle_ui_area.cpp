#include "client/battle_ui/qv_battle_ui_area.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "client/battle_ui/qv_battle_camera.h"
#include "client/battle_ui/qv_battle_dropping_item.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/battle_ui/qv_battle_result_sources.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_ui_character_use_item_window.h"
#include "client/creatures/growth/qv_character_unlock_skill.h"
#include "client/player/qv_player.h"
#include "client/player/qv_user_data_mgr.h"

void QVBattleUiArea::Install() {
  QVBattleScreen::RegisterLayoutKinds();
  RegisterBattleCameraKinds();
  RegisterDroppingItemKinds();
  battle_ui::RegisterUseItemWindowKinds();
  QVBattleScreen::InstallInBattleScene();

  QVBattleResultSources& results = QVBattleResultSources::Current();
  results.pvpBook = [] { return QVPlayer::sharedInstance()->GetPvpBook(); };
  results.lvNeedExp = [](std::int32_t lv) { return std::max(0, QVUserDataMgr::SharedInstance()->GetLvNeedExp(lv)); };

  // The battle's level-ups open the creature level-up window and, after the battle, the skill offers.
  QVBattleHpBar::s_openLevelUpWindow = [](const protocol::Card& card) { return QVCharacterLevelUpWindow::Create(card); };
  results.checkAndDoReplaceSkill = [](const std::vector<std::pair<protocol::Card, std::int32_t>>& cards) {
    std::vector<QVCharacterLevelUpUnlockSkill::CharacterInfo> list;
    for (const auto& [card, oldLv] : cards) list.push_back({oldLv, card});
    QVCharacterLevelUpUnlockSkill::CheckAndDoReplaceSkill(std::move(list));
  };
}

void QVBattleUiArea::Uninstall() {
  QVBattleHpBar::s_openLevelUpWindow = nullptr;
  QVBattleScreen::UninstallFromBattleScene();
  QVBattleResultSources::Current() = QVBattleResultSources();
}
