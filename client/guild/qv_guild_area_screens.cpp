/*
 * Serves the lower areas' guild interfaces from the guild window and store; the two singletons
 * keep no guild data, so each call asks UnionDataLogic::Instance() afresh and survives a replaced
 * store.
 */
#include "client/guild/qv_guild_area_screens.h"

#include <memory>
#include <utility>

#include "client/guild/qv_guild_mgr.h"
#include "client/guild/union_data_logic.h"

QVGuildAreaScreens& QVGuildAreaScreens::Instance() {
  static QVGuildAreaScreens screens;
  return screens;
}

void QVGuildAreaScreens::OpenGuild() { QVGuildMgr::GuildUI(); }

QVGuildAreaView& QVGuildAreaView::Instance() {
  static QVGuildAreaView view;
  return view;
}

// The reference points into the store, so don't keep it across a release.
const protocol::AllianceInfo& QVGuildAreaView::OwnGuild() const { return UnionDataLogic::Instance()->allianceInfo(); }

const protocol::AllianceResearchInfoSC& QVGuildAreaView::Research() const {
  return UnionDataLogic::Instance()->allianceResearchInfoSC();
}

void QVGuildAreaView::SetGuardian(int64_t petId) { UnionDataLogic::Instance()->allianceInfo().guardianId = petId; }
