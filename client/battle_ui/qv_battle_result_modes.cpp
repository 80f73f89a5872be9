/*
 * Supplies the fallback answers for the result pages and the arena arithmetic that runs on
 * whichever view is installed. Get, Install and Installed share one provider slot typed with the
 * neutral class. The two arena helpers call the virtual lookups, so over the neutral view they
 * come to 0 and an empty name.
 */
#include "client/battle_ui/qv_battle_result_modes.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "client/core/qv_provider.h"

namespace {

class NeutralResultModes final : public QVBattleResultModes, public QVNeutralLog {
 public:
  NeutralResultModes() : QVNeutralLog("battle result: no mode view installed; ") {}

  std::optional<ArenaData> ArenaRecord() const override {
    Note(0, "the arena figures read as zero");
    return std::nullopt;
  }
  const ArenaXml* ArenaLevelRow(std::int32_t) const override {
    Note(8, "the arena level table has no rows");
    return nullptr;
  }
  std::optional<protocol::PVPBattleSC> RealPvpSeason() const override {
    Note(1, "the season figures read as zero");
    return std::nullopt;
  }
  std::int32_t RealPvpMedal() const override {
    Note(2, "the medals held read 0");
    return 0;
  }
  std::string RealPvpLevelName(std::int32_t) const override {
    Note(3, "a rank level's name reads \"not found\"");
    return "not found";
  }
  std::int32_t RealPvpNextLevelNeededScore(std::int32_t, std::int32_t) const override {
    Note(4, "the score still needed reads 0");
    return 0;
  }
  std::int32_t RoadMuseumScore() const override {
    Note(5, "the gym score held reads 0");
    return 0;
  }
  bool IsShowBackCityBtn() override {
    Note(6, "no task controller is told of the way back");
    return true;
  }
  void BattleEndTutorial() override { Note(7, "no battle-end tutorial runs"); }
  void SetFinishedLevelStar(std::int32_t levelId, std::int32_t star) override {
    // This does not go through Note, so the message can carry the level and stars of this very
    // call.
    engine::Debug::LogWarning(fmt::format("Level {} won with {} stars; no chapter list to record it", levelId, star));
  }
  bool ShowUnionPveResult(const std::string&, std::int32_t) override {
    engine::Debug::LogError("Guild boss result arrived; no guild result panel to show it");
    return false;
  }
};

using Slot = QVProviderSlot<QVBattleResultModes, NeutralResultModes>;

}  // namespace

QVBattleResultModes& QVBattleResultModes::Get() { return Slot::Get(); }
void QVBattleResultModes::Install(QVBattleResultModes* view) { Slot::Install(view); }
bool QVBattleResultModes::Installed() { return Slot::Installed(); }

namespace {
constexpr std::int32_t kTopArenaRow = 7;
}  // namespace

std::int32_t QVBattleResultModes::GetArenaNextLvNum(std::int32_t currentScore, std::int32_t levelRow) const {
  if (levelRow > kTopArenaRow) return 0;
  const ArenaXml* row = ArenaLevelRow(levelRow);
  if (!row) return 0;
  // Subtracted in 64 bits, because a negative score could push the difference past int32. A row
  // figure of 500 gives 80 for a score of 420, and 0 for 500 or more.
  const std::int64_t needed = std::int64_t{row->XnlDate_4} - currentScore;
  return needed < 1 ? 0 : static_cast<std::int32_t>(std::min<std::int64_t>(needed, INT32_MAX));
}

std::string QVBattleResultModes::GetArenaName(bool isNext) const {
  const std::optional<ArenaData> arena = ArenaRecord();
  if (!arena) return "";
  const std::int32_t d = arena->m_Dan;
  // An m_Dan of 5 reads row 5 for the next name and row 3 otherwise; 9 reads row 7 both ways; 1
  // reads rows 1 and 0.
  const std::int32_t key = isNext ? std::min(d, kTopArenaRow) : (d < 2 ? 0 : d - 2);
  const ArenaXml* row = ArenaLevelRow(key);
  return row ? row->XnlDate_2 : "";
}
