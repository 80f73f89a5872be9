/*
 * Builds the shared guild store on the first Instance call and, from then until Release, copies
 * each pushed guild record into it and on to QVPlayer, so both hold the same record.
 */
#include "client/guild/union_data_logic.h"

#include "client/core/qv_macro.h"
#include "client/guild/qv_guild_common.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "platform/events/messenger.h"

namespace {
// The pointer itself is never freed, so no static destructor tears the store down at program exit;
// only Release does.
std::unique_ptr<UnionDataLogic>& Slot() {
  static auto* slot = new std::unique_ptr<UnionDataLogic>();
  return *slot;
}
}  // namespace

UnionDataLogic* UnionDataLogic::Instance() {
  if (!Slot()) Slot().reset(new UnionDataLogic());
  return Slot().get();
}

void UnionDataLogic::Release() { Slot().reset(); }

UnionDataLogic::UnionDataLogic() {
  m_replies
      .On<protocol::AllianceInfo>(QVNetworkProtocol::ProtocolId::E_RECHARGE_GUILD_MSG_9000,
                                  [this](const protocol::AllianceInfo& info) {
                                    m_AllianceInfo = info;
                                    QVPlayer::sharedInstance()->SetGuildInfo(info);
                                  })
      .Listen();
}

UnionDataLogic::~UnionDataLogic() = default;

void UnionDataLogic::SetUnionPveBattleMaxTurnCount(int bossId) {
  for (const auto& row : QVUIDataMgr::Tables()->m_ElfCenterInfo->m_guildPveDataList)
    if (row.m_guildBossId == bossId) {
      m_unionPveBattleMaxTurnCount = row.m_bossBattleTime;
      return;
    }
}
