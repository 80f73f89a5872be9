#include "client/guild/qv_guild_area.h"

#include "client/guild/qv_guild_area_screens.h"

#include <cstdint>

#include "client/core/qv_client_events.h"
#include "client/core/qv_reply_routes.h"
#include "client/guild/qv_guild_application_mgr.h"
#include "client/guild/qv_guild_fruittree_run.h"
#include "client/guild/qv_guild_gx_rank_run.h"
#include "client/guild/qv_guild_mgr.h"
#include "client/guild/qv_guild_put_pet_run.h"
#include "client/guild/qv_guild_rank_mgr.h"
#include "client/guild/qv_guild_science_run.h"
#include "client/guild/qv_guild_study_run.h"
#include "client/guild/qv_guild_study_up_elf_run.h"
#include "client/guild/qv_guild_task_run.h"
#include "client/guild/union_data_logic.h"
#include "client/guild/union_pray.h"
#include "client/guild/union_pve.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "platform/engine/component_registry.h"
#include "client/core/qv_install_record.h"
#include "client/ui/qv_ui_mgr_record.h"

namespace {

using QVNetworkProtocol::ProtocolId;
constexpr int32_t kOwnGuild = static_cast<int32_t>(ProtocolId::E_RECHARGE_GUILD_MSG_9000);
constexpr int32_t kGuildNotice = static_cast<int32_t>(ProtocolId::E_RECHARGE_GUILD_MSG_9016);
constexpr int32_t kResearch = static_cast<int32_t>(ProtocolId::E_RECHARGE_GUILD_MSG_9028);

template <class T>
void Kind(const char* name) {
  if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

void InstallWindows(QVInstallRecord& record) {
  Kind<QVGuildRun>("QVGuildRun");
  Kind<QVGuildLogsRun>("QVGuildLogsRun");
  Kind<QVGuildHeadPortraitRun>("QVGuildHeadPortraitRun");
  Kind<UnionPvePanel>("UnionPvePanel");
  Kind<UnionPveItem>("UnionPveItem");
  Kind<UnionPveInstanceWindow>("UnionPveInstanceWindow");
  Kind<UnionPveRankItem>("UnionPveRankItem");
  Kind<UnionPveRewardPanel>("UnionPveRewardPanel");
  Kind<UnionPveRewardItem>("UnionPveRewardItem");
  Kind<UnionPveResultPanel>("UnionPveResultPanel");
  Kind<QVGuildFruittreeRun>("QVGuildFruittreeRun");
  Kind<QVGuildStudyRun>("QVGuildStudyRun");
  Kind<QVGuildScienceRun>("QVGuildScienceRun");
  Kind<QVGuildTaskRun>("QVGuildTaskRun");
  Kind<QVGuildStudyUpElfRun>("QVGuildStudyUpElfRun");
  Kind<QVGuildPutPetRun>("QVGuildPutPetRun");
  Kind<QVGuildPutPetShowRun>("QVGuildPutPetShowRun");
  Kind<UnionPrayPanel>("UnionPrayPanel");
  Kind<UnionPrayItem>("UnionPrayItem");
  Kind<UnionPrayRewardItem>("UnionPrayRewardItem");
  QVMakeUIMgr<QVGuildMgr>(record);
  QVMakeUIMgr<QVGuildRankMgr>(record);
  QVMakeUIMgr<QVGuildApplicationMgr>(record);
  QVMakeUIMgr<QVGuildGxRankMgr>(record);
  QVMakeUIMgr<QVGuildFruittreeMgr>(record);
  // The own guild record, after the player record took its name.
  record.Route(kOwnGuild, [](const QVReplyFrame& frame) {
    protocol::AllianceInfo info;
    if (!QVReplyRoutes::Decode(frame, info, "UnionDataLogic", "own guild record")) return;
    UnionDataLogic::Instance()->SetPlayerAllianceInfo(info);
  });
  // A guild that took the player in names itself.
  record.Route(kGuildNotice, [](const QVReplyFrame& frame) {
    protocol::AllianceNoticeSC notice;
    if (QVReplyRoutes::Decode(frame, notice, "UnionDataLogic", "guild notice") && notice.noticeType == 2)
      UnionDataLogic::Instance()->allianceInfo().allianceId = notice.targetId;
  });
  record.Route(kResearch, [](const QVReplyFrame& frame) {
    protocol::AllianceResearchInfoSC research;
    if (!QVReplyRoutes::Decode(frame, research, "UnionDataLogic", "guild research")) return;
    protocol::AllianceResearchInfoSC& kept = UnionDataLogic::Instance()->allianceResearchInfoSC();
    kept.attrs = research.attrs;
    kept.unlockIds = research.unlockIds;
  });
}

// An empty guild store, listening for the guild's replies.
void FreshGuildStore() {
  UnionDataLogic::Release();
  UnionDataLogic::Instance();
}

// Back at the login screen the next player's replies fill the guild store
// afresh: a player without a guild gets no guild record to overwrite it.
struct GuildLoginEvents : QVClientEvents {
  void ClearServerData() override { FreshGuildStore(); }
};
GuildLoginEvents& LoginEvents() {
  static GuildLoginEvents listener;
  return listener;
}

}  // namespace

void QVGuildArea::Install() {
  QVInstallRecord& record = Record();
  InstallWindows(record);
  // A fresh guild store that listens from the start-up: the login's 9000 must find it.
  FreshGuildStore();
  record.Made("UnionDataLogic", &UnionDataLogic::Release);
  record.Listener(&LoginEvents());
  // The guild window, as the areas below open it.
  record.Provider<QVGuildScreens>(&QVGuildAreaScreens::Instance());
  record.Provider<QVGuildView>(&QVGuildAreaView::Instance());
}

void QVGuildArea::Uninstall() { Record().Undo(); }
