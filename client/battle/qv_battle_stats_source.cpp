/*
 * Keeps one shared source pointer, not owned, and answers with a default-constructed source while
 * it is null.
 */
#include "client/battle/qv_battle_stats_source.h"

namespace {
const QVBattleStatsSource kEmptySource;
const QVBattleStatsSource* g_source = nullptr;
}  // namespace

const QVBattleStatsSource& QVBattleStatsSource::Get() { return g_source ? *g_source : kEmptySource; }

void QVBattleStatsSource::Set(const QVBattleStatsSource* source) { g_source = source; }
