#pragma once
// What the result panels read of areas the battle screen does not link (the
// account level table, the arena, the real-time PvP season, the gym, the
// royal ranks, tutorials, statistics and the level-up windows). Each area
// fills its members at start-up; a member left empty gives the neutral value
// named beside it, so a headless battle still shows its result. Main thread
// only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/config/qv_data_holders.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"

struct QVBattleResultSources {
  // QVUserDataMgr.GetLvNeedExp: experience needed to leave an account level
  // (0: unknown level; the bar then shows no progress).
  std::function<std::int32_t(std::int32_t level)> lvNeedExp;
  // QVPlayer.GetPvpBook: honour held (0).
  std::function<std::int32_t()> pvpBook;
  // QVArenaMgr.GetArenaData (none: the arena figures read as zero).
  std::function<std::optional<ArenaData>()> arenaData;
  // QVRealPvpDataMgr: the season record still held from before the battle
  // (none: zero), the medals held before it (0), a rank level's name ("not
  // found") and the score still needed inside a level (0).
  std::function<std::optional<protocol::PVPBattleSC>()> realPvpSeason;
  std::function<std::int32_t()> realPvpMedal;
  std::function<std::string(std::int32_t level)> realPvpLevelName;
  std::function<std::int32_t(std::int32_t score, std::int32_t level)> realPvpNextLevelNeededScore;
  // QVPVPRoadMuseumDataMgr.GetRoadMuseumScore (0).
  std::function<std::int32_t()> roadMuseumScore;
  // QVUserDataMgr.GetAllRoyalSDInfo (empty).
  std::function<std::vector<LocalDataProto::QVLocalRoyalDataInfo>()> royalLevels;
  // QVTaskController.IsShowBackCityBtn (true).
  std::function<bool()> isShowBackCityBtn;
  // QVCharacterLevelUpUnlockSkill.CheckAndDoReplaceSkill with each team card
  // and its level before the battle (nothing).
  std::function<void(const std::vector<std::pair<protocol::Card, std::int32_t>>&)> checkAndDoReplaceSkill;
  // QVTutorialMgr.CheckAndDoBattleEndTutorial (nothing).
  std::function<void()> battleEndTutorial;
  // QVInstanceDataMgr.SetFinishedLevelStar (logged).
  std::function<void(std::int32_t levelId, std::int32_t star)> setFinishedLevelStar;
  // UnionPveResultPanel.Show with the reply body and the damage (logged).
  std::function<void(const std::string& reply, std::int32_t hurt)> showUnionPveResult;

  static QVBattleResultSources& Current();
};
