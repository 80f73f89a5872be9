// The UI system's shared reply handler: keeps teams, training, bonds,
// dispatch tasks, activities, sign-in, VIP, mall, wheels, guild and mail
// current in the shared stores whether or not their windows are open, and
// sets the main city's red dots.

#include <algorithm>

#include "client/core/qv_creature_view.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_data_internal.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_system_run.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/markup.h"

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

void OnTrainings(const protocol::GetTrainingsSC& msg) {
  std::vector<protocol::Card>& cards = Data()->GetTrainingCards();
  cards.clear();
  for (const protocol::TrainingItem& item : msg.items) {
    if (item.petId == 0) continue;
    if (const protocol::Card* card = QVCreatureView::Get().Card(item.petId)) cards.push_back(*card);
  }
}

void OnBonds(const protocol::GroupsInfoSC& msg) {
  QVUIDataMgr* d = Data();
  for (const protocol::Group& g : msg.groups) {
    if (!d->fettersData().contains(g.groupId)) d->fettersOrder().push_back(g.groupId);
    d->fettersData()[g.groupId] = g;
  }
  d->GetFettersPet().clear();
  for (int groupId : d->fettersOrder()) {
    Formationinfo places;
    places.m_FormationInfo = d->fettersData()[groupId].info.value_or("");
    QVUIDataMgr::CardSlots cards = QVUIDataMgr::CardsOf(places);
    d->GetFettersPet().insert(d->GetFettersPet().end(), cards.begin(), cards.end());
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

const std::vector<int32_t>& QVUISystem::OwnerRoutedReplyIds() {
  static const std::vector<int32_t> ids = [] {
    std::vector<int32_t> out;
    for (ProtocolId id : {ProtocolId::E_RECHARGE_ACTIVITY_MSG_1241, ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6502,
                          ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6503, ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6506,
                          ProtocolId::E_RECHARGE_SHOPDATE_MSG_7100, ProtocolId::E_RECHARGE_GUILD_MSG_9000})
      out.push_back(static_cast<int32_t>(id));
    return out;
  }();
  return ids;
}

void QVUISystem::OnSystemShopResp(const Rsp& rsp) {
  switch (rsp.msgType) {
    case ProtocolId::E_RECHARGE_ACTIVITY_MSG_1241:
    case ProtocolId::E_GET_FORMATIONS_1501:
    case ProtocolId::E_PLUNDER_FIGHT_BACK_START_1632:
    case ProtocolId::E_ELF_CENTER_1681:
    case ProtocolId::E_FETTERS_MSG_1741:
    case ProtocolId::E_DEVICE_POTENTIA_22004:
    case ProtocolId::E_SEND_TASK_251144:
    case ProtocolId::E_PASS_MSG_252074:
    case ProtocolId::E_RECHARGE_REGN_MSG_6301:
    case ProtocolId::E_SHOP_VIP_PACKAGE_6303:
    case ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6502:
    case ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6503:
    case ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6506:
    case ProtocolId::E_MARQUEE_CONTENT_MSG_5006:
    case ProtocolId::E_RECHARGE_SHOPDATE_MSG_7100:
    case ProtocolId::E_RECHARGE_LIGHTTEMPLE_MSG_7107:
    case ProtocolId::E_RECHARGE_LUCKWHEEL_MSG_7120:
    case ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7156:
    case ProtocolId::E_RECHARGE_Vip_MSG_7401:
    case ProtocolId::E_RECHARGE_GUILD_MSG_9000:
    case ProtocolId::E_RECHARGE_GUILD_MSG_9007:
    case ProtocolId::E_RECHARGE_GUILD_MSG_9016:
    case ProtocolId::E_RECHARGE_GUILD_MSG_9028:
    case ProtocolId::E_RECHARGE_MAILBOX_MSG_5106:
      break;
    case ProtocolId::E_RECHARGE_MAILBOX_MSG_5101:
      if (!m_isRedTip) return;  // only the first mail list after the start screen counts
      break;
    default:
      return;
  }
  if (rsp.code != 0) {
    QVPopupWindow::ShowPopupWindow(uikit::EscapeMarkup(QVProtocol::GetErrorMsg(rsp)));  // the server's text, as written
    return;
  }
  const auto& routed = OwnerRoutedReplyIds();
  if (std::find(routed.begin(), routed.end(), static_cast<int32_t>(rsp.msgType)) != routed.end())
    QVReplyRoutes::Run(static_cast<int32_t>(rsp.msgType), QVReplyFrame{static_cast<int32_t>(rsp.msgType), rsp.code, rsp.cmd});
  switch (rsp.msgType) {
    case ProtocolId::E_GET_FORMATIONS_1501: return qvui::Handle<protocol::GetFormationsSC>(rsp, OnFormations);
    case ProtocolId::E_ELF_CENTER_1681: return qvui::Handle<protocol::GetTrainingsSC>(rsp, OnTrainings);
    case ProtocolId::E_FETTERS_MSG_1741: return qvui::Handle<protocol::GroupsInfoSC>(rsp, OnBonds);
    case ProtocolId::E_SEND_TASK_251144: return qvui::Handle<protocol::requestSendTaskInfoSC>(rsp, OnSendTasks);
    case ProtocolId::E_DEVICE_POTENTIA_22004: return qvui::Handle<protocol::CommonRedPointSC>(rsp, OnMenuRedPoints);
    case ProtocolId::E_PASS_MSG_252074:
      return qvui::Handle<protocol::BattlePassRedPointSC>(rsp, [](const protocol::BattlePassRedPointSC& msg) {
        events::Messenger::Broadcast<bool>(QVMacro::CAST_SHOW_QUARTERLY_RED, msg.show);
      });
    case ProtocolId::E_PLUNDER_FIGHT_BACK_START_1632:
      QVUISystemRun::Instance()->AddMegListerBackAttack();
      return;
    default:
      qvui::OnFeatureReply(rsp);
      return;
  }
}
