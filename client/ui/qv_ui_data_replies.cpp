// The UI system's shared reply table: keeps teams and dispatch tasks current
// in the UI store whether or not their windows are open, marks what the
// activity, sign-in, VIP, mall, wheel, guild and mail replies change (the
// areas' routes keep their records), sets the main city's red dots and shows
// the server's text of a refusal.

#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_data_internal.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_system_run.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using Rsp = QVProtocol::RspMsgCntx;

QVUIDataMgr* Data() { return QVUIDataMgr::Instance(); }

// ---- teams, training, bonds, dispatch, red dots ----

void OnFormations(const protocol::GetFormationsSC& msg) {
  QVUIDataMgr* d = Data();
  for (const protocol::Formation& f : msg.formations) {
    const std::string info = f.info.value_or("");
    switch (f.type) {
      // The creature area's teams have parsed the same list already (the
      // application manager's handler runs first).
      case 1:
        d->SetFormationPVE(info);
        events::Messenger::Broadcast(QVMacro::CST_UPDATE_TEAM_FORMATION);
        break;
      case 2: d->SetFormationPVP(info); break;
      case 3: d->SetFormationPVP2(info); break;
      case 5: d->SetDaoGuanFormationPVP(info, FORMATION_PVP_ROAD_MUSEUM); break;
      case 7: d->SetFormationFightLeague(info); break;
      case 8: d->SetFormationAnimat(info); break;
      case 9: d->F_SetRoyalTeam(info); break;
      case 10: d->F_SetTeamPVP(info); break;
      case 12: d->F_SetRoyalSDTeam(info); break;
      case 25: d->SetUnionPveFormation(info); break;
      case 26: d->F_SetMineTeam(info); break;
      default: break;
    }
  }
}

void OnSendTasks(const protocol::requestSendTaskInfoSC& msg) {
  std::vector<int64_t>& ids = Data()->sendCards();
  ids.clear();
  for (const protocol::SendTaskInfo& task : msg.sendTaskInfos)
    for (const protocol::Card& card : task.cards) ids.push_back(card.id);
}

void OnMenuRedPoints(const protocol::CommonRedPointSC& msg) {
  QVUISystem* ui = QVUISystem::Instance();
  for (int type : msg.typeList) {
    if (type != 1 && type != 3) continue;
    engine::GameObject* anchor = ui->m_PointTran[5].Get();
    if (anchor && anchor->activeSelf()) qvui::CityBadge(RenPointStyle::E_REDPOINT_CITYPLAYER, 5, 37, -26);
    (type == 1 ? ui->m_PotentialRed : ui->m_EquipMentRed) = true;
  }
}

}  // namespace

namespace qvui {

void Skipped(const char* what) { engine::Debug::Log(std::string("QVUISystem: ") + what + " not available; skipped"); }

bool CityPresent() { return engine::GameObject::FindInScene("CityUIRoot") != nullptr; }

bool UIWindowOpen(std::string_view uiName) {
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  return parent && parent->FindChild(uiName);
}

void CityBadge(RenPointStyle style, size_t anchor, float x, float y) {
  QVSetRedPoint::GetInstance()->SetCityRedPoint(style, QVUISystem::Instance()->m_PointTran[anchor].Get(),
                                                engine::Vector3{x, y, 0});
}

}  // namespace qvui

namespace qvui {

QVReplyTable& SharedReplies() {
  static QVReplyTable* table = [] {
    auto* t = new QVReplyTable("QVUISystem");
    // The areas' routes of these ids have run already (the application
    // manager runs them on success); the entries show a refusal.
    t->OnDone(ProtocolId::E_RECHARGE_ACTIVITY_MSG_1241, [] {})
        .OnDone(ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6503, [] {})
        .OnDone(ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6506, [] {})
        .On<protocol::GetFormationsSC>(ProtocolId::E_GET_FORMATIONS_1501, OnFormations)
        // The creature area keeps the training list and the bond groups.
        .OnDone(ProtocolId::E_ELF_CENTER_1681, [] {})
        .OnDone(ProtocolId::E_FETTERS_MSG_1741, [] {})
        .On<protocol::requestSendTaskInfoSC>(ProtocolId::E_SEND_TASK_251144, OnSendTasks)
        .On<protocol::CommonRedPointSC>(ProtocolId::E_DEVICE_POTENTIA_22004, OnMenuRedPoints)
        .On<protocol::BattlePassRedPointSC>(ProtocolId::E_PASS_MSG_252074,
                                            [](const protocol::BattlePassRedPointSC& msg) {
                                              events::Messenger::Broadcast<bool>(QVMacro::CAST_SHOW_QUARTERLY_RED, msg.show);
                                            })
        .OnDone(ProtocolId::E_PLUNDER_FIGHT_BACK_START_1632, [] { QVUISystemRun::Instance()->AddMegListerBackAttack(); });
    DeclareFeatureReplies(*t);
    return t;
  }();
  return *table;
}

}  // namespace qvui

void QVUISystem::OnSystemShopResp(const Rsp& rsp) { qvui::SharedReplies().Run(rsp); }
