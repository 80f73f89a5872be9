#pragma once
// What the result panels show of the modes run by areas above the battle
// screen: the arena and real-time PvP standing held from before the battle,
// the gym score, the task controller's way back, the tutorials, the level
// stars and the guild boss page. The city area installs its view over those
// areas; until then a neutral view answers zero, "not found" or true, does
// nothing, and logs the first question of each kind, so a headless battle
// still shows its result. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "client/config/qv_data_holders.h"
#include "client/config/qv_text_tables.h"
#include "generated/protocol/messages.h"

class QVBattleResultModes {
 public:
  virtual ~QVBattleResultModes() = default;

  // The arena record (none: the arena figures read as zero).
  virtual std::optional<ArenaData> ArenaRecord() const = 0;
  // The arena level table's row of that key, or null.
  virtual const ArenaXml* ArenaLevelRow(std::int32_t key) const = 0;
  // Points still needed for arena level row `levelRow`: 0 when reached, for
  // rows above 7 and for rows the table lacks.
  std::int32_t GetArenaNextLvNum(std::int32_t currentScore, std::int32_t levelRow) const;
  // The name of the player's arena level row (isNext, at most row 7) or of
  // the row two below it (at least row 0); "" when the row is missing.
  std::string GetArenaName(bool isNext) const;
  // The real-time PvP season record still held from before the battle (none:
  // zero), the medals held before it, a rank level's name and the score still
  // needed inside a level.
  virtual std::optional<protocol::PVPBattleSC> RealPvpSeason() const = 0;
  virtual std::int32_t RealPvpMedal() const = 0;
  virtual std::string RealPvpLevelName(std::int32_t level) const = 0;
  virtual std::int32_t RealPvpNextLevelNeededScore(std::int32_t score, std::int32_t level) const = 0;
  // The gym contest score held before the battle.
  virtual std::int32_t RoadMuseumScore() const = 0;
  // Asked when a level's win shows, as the task controller reacts to it.
  virtual bool IsShowBackCityBtn() = 0;
  virtual void BattleEndTutorial() = 0;
  virtual void SetFinishedLevelStar(std::int32_t levelId, std::int32_t star) = 0;
  // Shows the guild boss page with the reply body and the damage; false when
  // there is none (the panel then shows its loss page).
  virtual bool ShowUnionPveResult(const std::string& reply, std::int32_t hurt) = 0;

  // The installed view, or the neutral one.
  static QVBattleResultModes& Get();
  // `view` answers from now on (kept, not owned); nullptr brings back the neutral view.
  static void Install(QVBattleResultModes* view);
  static bool Installed();
};
