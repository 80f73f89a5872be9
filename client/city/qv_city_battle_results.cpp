/*
 * Answers the battle result panels by asking the arena, realtime PvP, task, tutorial, chapter and
 * guild boss code at the moment of each call. The object holds no state of its own, so one shared
 * instance serves every caller. Where an owner or its data may be absent, the answer is an empty
 * optional, a null pointer or a default.
 */
#include "client/city/qv_city_battle_results.h"

#include "client/city/qv_task_controller.h"
#include "client/city/qv_tutorial_mgr.h"
#include "client/guild/union_pve.h"
#include "client/protocol/codec.h"
#include "client/pve/qv_instance_data_mgr.h"
#include "client/pvp/arena/qv_arena_mgr.h"
#include "client/pvp/realtime/gym/qv_pvp_road_museum_data_mgr.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "platform/engine/log.h"

namespace {
QVRealPvpDataMgr& RealPvp() { return *QVRealPvpDataMgr::SharedInstance(); }
}  // namespace

QVCityBattleResults& QVCityBattleResults::Instance() {
  static QVCityBattleResults results;
  return results;
}

// Empty means there is no arena manager; otherwise the caller gets its own copy of the record.
std::optional<ArenaData> QVCityBattleResults::ArenaRecord() const {
  const QVArenaMgr* arena = QVArenaMgr::Instance();
  if (!arena) return std::nullopt;
  return arena->m_ArenaData;
}

// Hands back a pointer, not a copy, and null when there is no arena manager.
const ArenaXml* QVCityBattleResults::ArenaLevelRow(std::int32_t key) const {
  const QVArenaMgr* arena = QVArenaMgr::Instance();
  return arena ? arena->LevelRow(key) : nullptr;
}

// GetInfos may give null, which becomes an empty optional; a present season is copied out.
std::optional<protocol::PVPBattleSC> QVCityBattleResults::RealPvpSeason() const {
  if (const protocol::PVPBattleSC* season = RealPvp().GetInfos()) return *season;
  return std::nullopt;
}

std::int32_t QVCityBattleResults::RealPvpMedal() const { return RealPvp().m_medal; }

std::string QVCityBattleResults::RealPvpLevelName(std::int32_t level) const { return RealPvp().GetName(level); }

std::int32_t QVCityBattleResults::RealPvpNextLevelNeededScore(std::int32_t score, std::int32_t level) const {
  return RealPvp().GetNextLevelNeededScore(score, level);
}

std::int32_t QVCityBattleResults::RoadMuseumScore() const {
  return QVPVPRoadMuseumDataMgr::GetInstance()->GetRoadMuseumScore();
}

// Without a task controller the answer is true, so the button is withheld only when a controller
// exists and says no.
bool QVCityBattleResults::IsShowBackCityBtn() {
  const QVTaskController* tasks = QVTaskController::Get();
  return tasks == nullptr || tasks->IsShowBackCityBtn();
}

void QVCityBattleResults::BattleEndTutorial() { QVTutorialMgr::CheckAndDoBattleEndTutorial(); }

void QVCityBattleResults::SetFinishedLevelStar(std::int32_t levelId, std::int32_t star) {
  QVInstanceDataMgr::SharedInstance()->SetFinishedLevelStar(levelId, star);
}

// Returns true on every path, so the result does not tell whether anything was shown. A reply that
// fails to decode is logged and the panel still opens with the hurt value passed in; a missing
// panel is only logged.
bool QVCityBattleResults::ShowUnionPveResult(const std::string& reply, std::int32_t hurt) {
  protocol::endAllianceFightSC msg;
  if (!protocol::Decode(reply, msg)) engine::Debug::LogError("guild boss result: the reply does not decode; shown empty");
  if (UnionPveResultPanel* panel = UnionPveResultPanel::Find()) panel->Show(msg, hurt);
  else engine::Debug::LogError("guild boss result: no battle result panel to show it on");
  return true;
}
