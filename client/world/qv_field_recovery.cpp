/*
 * Works out whether a whole-team recovery is free, must be paid for or isn't offered, and sends
 * the request for it. QVRecoverCounters::Read takes a snapshot of the counters, QVTapRecover turns
 * that into a choice and a price, and QVSendRecover does the last checks before the request goes
 * out. Nothing here changes the counters or the creatures, so a caller has to read again before
 * each decision and apply the result when the reply comes.
 */
#include "client/world/qv_field_recovery.h"

#include <algorithm>
#include <string>

#include "client/config/qv_vip_local_data_mgr.h"
#include "client/creatures/qv_character_red_point_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

QVRecoverCounters QVRecoverCounters::Read() {
  QVRecoverCounters c;
  const QVVipLocalDataMgr* vip = QVVipLocalDataMgr::GetInstance();
  const int32_t level = QVPlayer::sharedInstance()->GetVipLv();
  c.privilegeId = vip->VipPrivilegeId(level);
  c.freeTimes = vip->GetVxRecoveryTimes(level);
  c.extraTimes = vip->RefreshNum(c.privilegeId, QVVipLocalDataMgr::E_VX_RECOVER);
  c.used = QVCharacterRecoverData::GetInstance()->m_useRecoverTimes;
  // Floored at zero because paid recoveries count in used as well: 3 free and 5 used leaves 0, not
  // -2.
  c.remain = std::max(c.freeTimes - c.used, 0);
  return c;
}

int32_t QVRecoverCounters::NextPrice() const {
  // Paid recoveries are numbered from 1: with 3 free, the 4th recovery (used is 3) asks for row 1,
  // and with used at 5 it asks for row 3. Call this only once used has reached freeTimes, or the
  // number falls below 1.
  return QVVipLocalDataMgr::GetInstance()->VipExpendPrice(used - freeTimes + 1, QVVipLocalDataMgr::E_VX_RECOVER);
}

QVRecoverChoice QVDecideRecover(const QVRecoverCounters& c) {
  if (c.used < c.freeTimes && c.remain >= 1) return QVRecoverChoice::Free;
  if (c.used >= c.freeTimes && c.remain > 0) return QVRecoverChoice::Nothing;
  // Past this line the free recoveries are used up and the privilege has a paid allowance, so only
  // the paid question is left.
  if (c.used < c.freeTimes || c.extraTimes < 1) return QVRecoverChoice::Nothing;
  return QVRecoverChoice::Ask;
}

QVRecoverTap QVTapRecover(const QVRecoverCounters& c, const char* owner) {
  QVRecoverTap tap{QVDecideRecover(c), 0};
  if (tap.choice != QVRecoverChoice::Ask) return tap;
  tap.price = c.NextPrice();
  if (tap.price < 0) {
    engine::Debug::LogError(std::string(owner) + ": no price row for paid recovery " +
                            std::to_string(c.used - c.freeTimes + 1) + "; not offered");
    tap.choice = QVRecoverChoice::Nothing;
  }
  return tap;
}

QVCharacterDataMgr::CardList QVAdventureTeamCards(bool unique) {
  QVCharacterDataMgr::CardList out;
  const auto& team = QVTeamsData::SharedInstance()->GetPveTeamInfo();
  const QVCharacterDataMgr* store = QVCharacterDataMgr::SharedInstance();
  // Slots count from 1 and are walked in order, so the list keeps the team's order but closes the
  // gaps: creatures in slots 1 and 4 become entries 0 and 1.
  for (int32_t slot = 1; slot <= team.SlotCount(); ++slot) {
    auto it = team.m_heroList.find(slot);
    if (it == team.m_heroList.end() || it->second < 1) continue;
    auto card = store->GetPbCharacter(it->second);
    if (!card) continue;
    if (unique && std::any_of(out.begin(), out.end(), [&](const auto& c) { return c->id == it->second; })) continue;
    out.push_back(card);
  }
  return out;
}

QVRecoverSend QVSendRecover(const QVCharacterDataMgr::CardList& cards, bool paid, int32_t price) {
  // Having exactly the price is enough. A free recovery skips this check, so its price is not
  // looked at.
  if (paid && QVPlayer::sharedInstance()->GetCrystal() < price) {
    QVUISystem::Instance()->m_isTopDiamond = true;
    QVUISystem::Instance()->ShowUI("QVShop");
    return QVRecoverSend::ShortOfCrystals;
  }
  if (QVCharacterDataMgr::SharedInstance()->IsPveStateMax(cards)) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("PET_STATE_MAX"));
    return QVRecoverSend::AllFit;
  }
  protocol::CardResumeCS heal;
  for (const auto& c : cards) heal.cardId.push_back(c->id);
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(
      QVNetworkProtocol::ToInt(QVNetworkProtocol::ProtocolId::E_PET_RECOVER_1422), heal);
  return QVRecoverSend::Sent;
}
