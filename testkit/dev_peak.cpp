// The dev server's peak level (266001 to 266005), badge wear (2401 answered
// by a 2400 with the worn badge) and titles (2200, 2201).
#include "testkit/dev_peak.h"

#include <algorithm>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

ScriptReply Refuse(const ReceivedRequest& req, const char* why) {
  return ScriptReply::Frames({DevServer::Refusal(req.id, why)});
}

template <class T>
ScriptFrame Frame(ProtocolId id, const T& msg) {
  return ScriptFrame::Ok(ToInt(id), protocol::Encode(msg));
}

template <class T>
T WithChange(const DevPeakState& p) {
  T msg;
  msg.changeData.emplace(p.data);
  return msg;
}

bool IsSpecial(const DevPeakState& p, int32_t type) {
  return std::find(p.specialTypes.begin(), p.specialTypes.end(), type) != p.specialTypes.end();
}

protocol::PeakElement* ElementOf(DevPeakState& p, int32_t type) {
  for (auto& e : p.elements)
    if (e.typeNum == type) return &e;
  protocol::PeakElement& e = p.elements.emplace_back();
  e.typeNum = type;
  return &e;
}

ScriptReply Info(DevServer& s, DevAccount& acc, const ReceivedRequest&) {
  protocol::PeakLevelSC msg;
  msg.changeData.emplace(acc.peak.data);
  msg.peakElement = acc.peak.elements;
  msg.rankInfos.emplace(acc.peak.ranks);
  return s.Reply(acc, Frame(ProtocolId::E_TOP_GRADE_GET_INFO_266001, msg), {});
}

ScriptReply Reset(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  DevPeakState& p = acc.peak;
  auto paid = DevPay(acc.game, {{100000002, p.resetPrice}});
  if (!paid) return Refuse(req, "Not enough crystals for a reset.");
  for (auto& e : p.elements) {
    (IsSpecial(p, e.typeNum) ? p.data.spoint : p.data.point) += e.pointNum;
    p.data.addPower -= e.pointNum * p.powerPerPoint;
    e.pointNum = 0;
  }
  return s.Reply(acc, Frame(ProtocolId::E_TOP_GRADE_RESET_ATTRI_266002, WithChange<protocol::PeakRestSC>(p)), {*paid});
}

ScriptReply Claim(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::PeakRewardCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  DevPeakState& p = acc.peak;
  p.claims.push_back(ask.index);
  if (ask.index < 0 || ask.index >= static_cast<int32_t>(p.data.rewardGetState.size()) ||
      p.data.rewardGetState[ask.index] != 1)
    return Refuse(req, "That reward cannot be claimed.");
  p.data.rewardGetState[ask.index] = 0;
  protocol::UpdataItemMsgSC gain;
  for (const auto& item : p.rewardItems[ask.index]) {
    acc.game.Apply(item);
    gain.itemList.push_back(item);
  }
  return s.Reply(acc, Frame(ProtocolId::E_TOP_GRADE_GET_REWARD_266003, WithChange<protocol::PeakRewardSC>(p)),
                 {Frame(ProtocolId::E_UPDATE_BACKPACK_7002, gain)});
}

ScriptReply Save(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::AddPointCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  DevPeakState& p = acc.peak;
  p.saves.push_back(ask);
  int32_t normal = 0, special = 0;
  for (const auto& e : ask.peakElement) (IsSpecial(p, e.typeNum) ? special : normal) += e.pointNum;
  if (normal > p.data.point || special > p.data.spoint) return Refuse(req, "Not enough points.");
  for (const auto& e : ask.peakElement) {
    ElementOf(p, e.typeNum)->pointNum += e.pointNum;
    p.data.addPower += e.pointNum * p.powerPerPoint;
  }
  p.data.point -= normal;
  p.data.spoint -= special;
  return s.Reply(acc, Frame(ProtocolId::E_TOP_GRADE_ADD_SAVE_266004, WithChange<protocol::AddPointSC>(p)), {});
}

ScriptReply LevelUp(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::PeakUpCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  DevPeakState& p = acc.peak;
  p.ups.push_back(ask);
  std::vector<std::pair<int32_t, int32_t>> costs;
  int64_t gain = 0;
  for (const auto& u : ask.usingItems) {
    costs.emplace_back(u.itemId, u.num);
    gain += static_cast<int64_t>(p.itemExp[u.itemId]) * u.num;
  }
  auto paid = DevPay(acc.game, costs);
  if (!paid) return Refuse(req, "Those items are not in the backpack.");
  while (gain > 0 && (p.cap == 0 || p.data.level < p.cap)) {
    const int32_t need = p.levelNeed.count(p.data.level) ? p.levelNeed[p.data.level] : 0;
    if (need <= 0 || gain < need - p.data.exp) {
      p.data.exp += static_cast<int32_t>(gain);
      break;
    }
    gain -= need - p.data.exp;
    p.data.exp = 0;
    ++p.data.level;
    ++p.data.point;
  }
  return s.Reply(acc, Frame(ProtocolId::E_TOP_GRADE_UPGRADE_266005, WithChange<protocol::PeakUpSC>(p)), {*paid});
}

ScriptReply Wear(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ChooseBadgeIdCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  acc.peak.wears.push_back(ask.badgeId);
  acc.peak.badges.useBadgeId = ask.badgeId;
  acc.peak.badges.badgeInfoSync = 0;
  ScriptReply reply = s.Reply(acc, ScriptFrame::Ok(req.id), {});
  reply.frames.push_back(Frame(ProtocolId::E_GET_BADGE_INFO_2400, acc.peak.badges));
  return reply;
}

ScriptReply ChooseTitle(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ChooseTitleIdCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  acc.peak.titleChoices.push_back(ask.titleId);
  acc.peak.titles.titleId = ask.titleId;
  return s.Reply(acc, Frame(ProtocolId::E_CHARACTER_TITLE_CHOOSETITLE, ask), {});
}

}  // namespace

void InstallDevPeak(DevServer& server) {
  // The whole badge list rides on the login data's reply, after what it already brings.
  constexpr int32_t kLoginData = 1005;
  DevServer::Handler login = server.HandlerOf(kLoginData);
  server.SetHandler(kLoginData, [login](DevServer& srv, DevAccount& acc, const ReceivedRequest& req) {
    ScriptReply reply = login ? login(srv, acc, req) : ScriptReply::Frames({ScriptFrame::Ok(req.id)});
    if (!acc.peak.badges.badgeInfo.empty()) {
      acc.peak.badges.badgeInfoSync = 0;
      reply.frames.push_back(Frame(ProtocolId::E_GET_BADGE_INFO_2400, acc.peak.badges));
    }
    return reply;
  });
  server.SetHandler(ToInt(ProtocolId::E_TOP_GRADE_GET_INFO_266001), Info);
  server.SetHandler(ToInt(ProtocolId::E_TOP_GRADE_RESET_ATTRI_266002), Reset);
  server.SetHandler(ToInt(ProtocolId::E_TOP_GRADE_GET_REWARD_266003), Claim);
  server.SetHandler(ToInt(ProtocolId::E_TOP_GRADE_ADD_SAVE_266004), Save);
  server.SetHandler(ToInt(ProtocolId::E_TOP_GRADE_UPGRADE_266005), LevelUp);
  server.SetHandler(ToInt(ProtocolId::E_Badge_Wear_2401), Wear);
  server.SetHandler(ToInt(ProtocolId::E_CHARACTER_TITLE_INFO), [](DevServer& s, DevAccount& acc, const ReceivedRequest&) {
    return s.Reply(acc, Frame(ProtocolId::E_CHARACTER_TITLE_INFO, acc.peak.titles), {});
  });
  server.SetHandler(ToInt(ProtocolId::E_CHARACTER_TITLE_CHOOSETITLE), ChooseTitle);
}

void PushDevBadges(DevServer& server, const std::string& account) {
  protocol::BadgeInfoSyncS msg;
  server.EditAccount(account, [&](DevAccount& acc) {
    acc.peak.badges.badgeInfoSync = 0;
    msg = acc.peak.badges;
  });
  server.Push(account, Frame(ProtocolId::E_GET_BADGE_INFO_2400, msg));
}

void PushDevBadgeChange(DevServer& server, const std::string& account, const std::vector<protocol::BadgeInfo>& change) {
  protocol::BadgeInfoSyncS msg;
  server.EditAccount(account, [&](DevAccount& acc) {
    for (const auto& c : change)
      for (auto& b : acc.peak.badges.badgeInfo)
        if (b.badgeId == c.badgeId) b.progress = c.progress;
    msg.useBadgeId = acc.peak.badges.useBadgeId;
  });
  msg.badgeInfoSync = 1;
  msg.badgeInfo = change;
  server.Push(account, Frame(ProtocolId::E_GET_BADGE_INFO_2400, msg));
}

void PushDevTitles(DevServer& server, const std::string& account) {
  protocol::TitleInfoSyncS msg;
  server.EditAccount(account, [&](DevAccount& acc) { msg = acc.peak.titles; });
  server.Push(account, Frame(ProtocolId::E_CHARACTER_TITLE_INFO, msg));
}

}  // namespace testkit
