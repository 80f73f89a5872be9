// The dev server's peak level (266001 to 266005), badge wear (2401 answered
// by a 2400 with the worn badge) and titles (2200, 2201).
#include "testkit/dev_peak.h"

#include <algorithm>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_game_state.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// Builds a reply of any message type that has a changeData field, holding a copy of the peak state
// as it stands now. Handlers therefore call it after their last change to p.data.
template <class T>
T WithChange(const DevPeakState& p) {
  T msg;
  msg.changeData.emplace(p.data);
  return msg;
}

bool IsSpecial(const DevPeakState& p, int32_t type) {
  return std::find(p.specialTypes.begin(), p.specialTypes.end(), type) != p.specialTypes.end();
}

// Finds the element of a type, adding it when the list has none. The pointer goes into a vector
// that a later call may grow and move, so use it at once and do not keep it.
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

// A fixed resetPrice wins over the bands. Otherwise the first band holding the level sets the
// price, both ends included: with bands 1 to 10 at 50 and 11 to 20 at 80, level 11 pays 80. A
// level in no band resets for nothing.
ScriptReply Reset(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  DevPeakState& p = acc.peak;
  int32_t price = p.resetPrice;
  if (price == 0)
    for (const auto& band : p.resetBands)
      if (band.from <= p.data.level && p.data.level <= band.to) {
        price = band.price;
        break;
      }
  // Payment comes before any point moves, so a refused reset leaves the elements as they were.
  auto paid = DevPay(acc.game, {{100000002, price}});
  if (!paid) return Refuse(req, "Not enough crystals for a reset.");
  // Each type's points return to the pool Save took them from, special or normal, and the power
  // they gave is taken off: 4 points at 10 each give back 4 and lower addPower by 40. The elements
  // stay in the list with 0 points.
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
  // Logged ahead of the checks, so refused claims are in the log too.
  p.claims.push_back(ask.index);
  // The index comes from the client and must be tested before it is used. A row's state is 1 when
  // claimable, 2 when its level is not reached yet and 0 once claimed.
  if (ask.index < 0 || ask.index >= static_cast<int32_t>(p.data.rewardGetState.size()) ||
      p.data.rewardGetState[ask.index] != 1)
    return Refuse(req, "That reward cannot be claimed.");
  // LevelUp leaves a row at 0 alone, so a claimed row does not open again as the level rises.
  p.data.rewardGetState[ask.index] = 0;
  protocol::UpdataItemMsgSC gain;
  for (const auto& item : p.rewardItems[ask.index]) {
    acc.game.Apply(item);
    gain.itemList.push_back(item);
  }
  return s.Reply(acc, Frame(ProtocolId::E_TOP_GRADE_GET_REWARD_266003, WithChange<protocol::PeakRewardSC>(p)),
                 {Frame(ProtocolId::E_UPDATE_BACKPACK_7002, gain)});
}

// Works in two passes: the first sums and checks the whole list, the second applies it. A refusal
// in the first pass leaves points, elements and power untouched, though the request is already
// logged.
ScriptReply Save(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::AddPointCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  DevPeakState& p = acc.peak;
  p.saves.push_back(ask);
  // Sums in 64 bits: no list of counts wraps round to fit the points held.
  int64_t normal = 0, special = 0;
  for (const auto& e : ask.peakElement) {
    // Without this, counts of +5 and -5 would sum to 0 and move points between types for free.
    if (e.pointNum < 0) return Refuse(req, "A point count cannot be negative.");
    (IsSpecial(p, e.typeNum) ? special : normal) += e.pointNum;
  }
  if (normal > p.data.point || special > p.data.spoint) return Refuse(req, "Not enough points.");
  // The counts are added to what is saved, not put in its place: a type at 3 with a count of 2
  // ends at 5, and at 10 power a point addPower rises by 20. A type listed twice gets both counts.
  for (const auto& e : ask.peakElement) {
    ElementOf(p, e.typeNum)->pointNum += e.pointNum;
    p.data.addPower += static_cast<int32_t>(int64_t{e.pointNum} * p.powerPerPoint);
  }
  // Both sums lie between 0 and the points held, so the casts lose nothing and neither pool goes
  // below 0.
  p.data.point -= static_cast<int32_t>(normal);
  p.data.spoint -= static_cast<int32_t>(special);
  return s.Reply(acc, Frame(ProtocolId::E_TOP_GRADE_ADD_SAVE_266004, WithChange<protocol::AddPointSC>(p)), {});
}

// Turns items into experience and experience into levels. The items are paid as one price before
// the level moves, so a request that names more than the backpack holds changes nothing but the
// log.
ScriptReply LevelUp(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::PeakUpCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  DevPeakState& p = acc.peak;
  p.ups.push_back(ask);
  std::vector<std::pair<int32_t, int32_t>> costs;
  int64_t gain = 0;
  for (const auto& u : ask.usingItems) {
    if (u.num < 1) return Refuse(req, "Choose at least one item.");
    costs.emplace_back(u.itemId, u.num);
    // Widened before the multiplication, so a large count does not overflow 32 bits.
    gain += static_cast<int64_t>(p.itemExp[u.itemId]) * u.num;
  }
  auto paid = DevPay(acc.game, costs);
  if (!paid) return Refuse(req, "Those items are not in the backpack.");
  // Fills one level per turn. With needs of 100 and 150 for levels 1 and 2, a trainer at level 1
  // with 20 experience who gains 200 uses 80 to reach level 2 and keeps the other 120 there. Gain
  // left over on reaching the cap is dropped.
  while (gain > 0 && (p.cap == 0 || p.data.level < p.cap)) {
    const int32_t need = p.levelNeed.count(p.data.level) ? p.levelNeed[p.data.level] : 0;
    // A level with no need listed stores the gain and stops here; otherwise it would be passed at
    // no cost.
    if (need <= 0 || gain < need - p.data.exp) {
      p.data.exp += static_cast<int32_t>(gain);
      break;
    }
    gain -= need - p.data.exp;
    p.data.exp = 0;
    ++p.data.level;
    // Each level gained brings one normal point, which Save can then spend.
    ++p.data.point;
  }
  // Rows the new level reaches become claimable.
  for (const auto& [row, level] : p.rewardLevels)
    if (row >= 0 && row < static_cast<int32_t>(p.data.rewardGetState.size()) && p.data.level >= level &&
        p.data.rewardGetState[row] != 0)
      p.data.rewardGetState[row] = 1;
  return s.Reply(acc, Frame(ProtocolId::E_TOP_GRADE_UPGRADE_266005, WithChange<protocol::PeakUpSC>(p)), {*paid});
}

ScriptReply Wear(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ChooseBadgeIdCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  acc.peak.wears.push_back(ask.badgeId);
  acc.peak.badges.useBadgeId = ask.badgeId;
  // 0 marks a whole list; PushDevBadgeChange sends 1 for a partial one.
  acc.peak.badges.badgeInfoSync = 0;
  ScriptReply reply = s.Reply(acc, ScriptFrame::Ok(req.id), {});
  // Added after Reply has built its frames, so the badge list comes last.
  reply.frames.push_back(Frame(ProtocolId::E_GET_BADGE_INFO_2400, acc.peak.badges));
  return reply;
}

ScriptReply ChooseTitle(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ChooseTitleIdCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  acc.peak.titleChoices.push_back(ask.titleId);
  acc.peak.titles.titleId = ask.titleId;
  // The request itself is the answer's body, echoing the chosen title.
  return s.Reply(acc, Frame(ProtocolId::E_CHARACTER_TITLE_CHOOSETITLE, ask), {});
}

}  // namespace

void InstallDevPeak(DevServer& server) {
  // The whole badge list rides on the login data's reply, after what it already brings.
  constexpr int32_t kLoginData = 1005;
  // Read once, here: a login data handler must be set before this call to stay in the chain. With
  // none set, the wrapper answers a plain Ok.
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

// Wraps the five peak handlers, so InstallDevPeak must have run on this server first. Without a
// property table the handlers stay as they are.
void UseDevPeakTables(DevServer& server, std::shared_ptr<const LocalDataProto::QVPropertyInfo> property,
                      std::shared_ptr<const LocalDataProto::QVLocalItemList> items) {
  if (!property) return;
  // Only an account whose peak state names no level needs takes the
  // tables' rules, all at its first peak request.
  auto fill = [property, items](DevPeakState& p) {
    // levelNeed doubles as the mark that the tables were applied: once filled, later requests skip
    // this. An account that sets its own needs gets none of the other table values either.
    if (!p.levelNeed.empty()) return;
    for (const auto& row : property->m_QVTopUpgradeAttribute) {
      p.levelNeed.emplace(row.m_level, row.m_requiredExperience);
      // The cap ends as the table's highest level, or the preset one if that is higher.
      p.cap = std::max(p.cap, row.m_level);
    }
    if (p.resetBands.empty() && p.resetPrice == 0)
      for (const auto& row : property->m_QVTopResetCrystalList)
        p.resetBands.push_back({row.m_levelOffline, row.m_levelOnline, row.m_consumeCrystal});
    if (p.specialTypes.empty())
      for (const auto& row : property->m_QVTopAttributeOnline)
        if (row.m_valueType == 1) p.specialTypes.push_back(row.m_typeNum);
    const auto& rewards = property->m_QVTopLevelReward;
    for (int32_t row = 0; row < static_cast<int32_t>(rewards.size()); ++row) {
      // emplace keeps a level the account already sets for the row. A state is added just for rows
      // past the end of the list: at peak level 10, new rows for levels 5 and 20 start as 1 and 2.
      if (p.rewardLevels.emplace(row, rewards[row].m_correspondingLevel).second &&
          row >= static_cast<int32_t>(p.data.rewardGetState.size()))
        p.data.rewardGetState.push_back(p.data.level >= rewards[row].m_correspondingLevel ? 1 : 2);
      if (!items || p.rewardItems.count(row)) continue;
      for (const auto& drop : items->m_dropList)
        if (drop.m_dropId == rewards[row].m_dropId) {
          for (const auto& d : drop.m_dropInfoList) p.rewardItems[row].push_back(DevItem(d.m_itemId, d.m_amount));
          break;
        }
    }
    if (!items) return;
    // A peak item's experience is the first amount of the drop it names.
    constexpr int32_t kPeakItem = 51;
    for (const auto& item : items->m_itemList) {
      if (item.m_type != kPeakItem || p.itemExp.count(item.m_id)) continue;
      for (const auto& drop : items->m_dropList)
        if (drop.m_dropId == item.m_packageReference && !drop.m_dropInfoList.empty()) {
          p.itemExp[item.m_id] = drop.m_dropInfoList.front().m_amount;
          break;
        }
    }
  };
  for (ProtocolId id : {ProtocolId::E_TOP_GRADE_GET_INFO_266001, ProtocolId::E_TOP_GRADE_RESET_ATTRI_266002,
                        ProtocolId::E_TOP_GRADE_GET_REWARD_266003, ProtocolId::E_TOP_GRADE_ADD_SAVE_266004,
                        ProtocolId::E_TOP_GRADE_UPGRADE_266005}) {
    DevServer::Handler inner = server.HandlerOf(ToInt(id));
    server.SetHandler(ToInt(id), [inner, fill](DevServer& srv, DevAccount& acc, const ReceivedRequest& req) {
      // Runs before the inner handler, so even the first request is priced and levelled by the
      // tables.
      fill(acc.peak);
      return inner(srv, acc, req);
    });
  }
}

void PushDevBadges(DevServer& server, const std::string& account) {
  protocol::BadgeInfoSyncS msg;
  server.EditAccount(account, [&](DevAccount& acc) {
    acc.peak.badges.badgeInfoSync = 0;
    msg = acc.peak.badges;
  });
  // The list was copied inside EditAccount and is pushed after it returns, as Push takes the
  // server's mutex itself.
  server.Push(account, Frame(ProtocolId::E_GET_BADGE_INFO_2400, msg));
}

void PushDevBadgeChange(DevServer& server, const std::string& account, const std::vector<protocol::BadgeInfo>& change) {
  protocol::BadgeInfoSyncS msg;
  server.EditAccount(account, [&](DevAccount& acc) {
    // Just the progress of badges already in the list is updated; the frame below carries the
    // change as given, with the worn badge beside it.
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
