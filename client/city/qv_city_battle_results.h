#pragma once
// The city's answer to the battle result panels: the standing of the PvP
// modes, the task controller, the tutorials, the chapter stars and the guild
// boss page, each read from the area that owns it.

#include "client/battle_ui/qv_battle_result_modes.h"

class QVCityBattleResults final : public QVBattleResultModes {
 public:
  static QVCityBattleResults& Instance();

  std::optional<ArenaData> ArenaRecord() const override;
  const ArenaXml* ArenaLevelRow(std::int32_t key) const override;
  std::optional<protocol::PVPBattleSC> RealPvpSeason() const override;
  std::int32_t RealPvpMedal() const override;
  std::string RealPvpLevelName(std::int32_t level) const override;
  std::int32_t RealPvpNextLevelNeededScore(std::int32_t score, std::int32_t level) const override;
  std::int32_t RoadMuseumScore() const override;
  bool IsShowBackCityBtn() override;
  void BattleEndTutorial() override;
  void SetFinishedLevelStar(std::int32_t levelId, std::int32_t star) override;
  bool ShowUnionPveResult(const std::string& reply, std::int32_t hurt) override;
};
