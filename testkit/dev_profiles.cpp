// The dev server's mounts (1440 riding, 251008 the owned list, 266000 a
// level paid through a 7002 with the creatures it changed in a 1401), skins (2300, 2301 buying with crystals or
// wearing) and other players' profiles (8100, before the map's own answer).
#include "testkit/dev_profiles.h"

#include <algorithm>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// The asked mount id is logged before it is looked up, so `rides` also holds requests that end in
// a refusal. Id 0 skips the lookup and leaves `pet` at 0, which is how a trainer gets off. An
// unknown mount returns before `ridingPetId` is written, so the creature ridden until then stays.
ScriptReply Ride(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::MountCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  DevProfileState& p = acc.profiles;
  p.rides.push_back(ask.mountId);
  int32_t pet = 0;
  if (ask.mountId != 0) {
    auto it = p.mountPets.find(ask.mountId);
    if (it == p.mountPets.end()) return Refuse(req, "No such mount.");
    pet = it->second;
  }
  p.ridingPetId = pet;
  protocol::MountSC rsp;
  rsp.playerId = acc.playerId;
  rsp.mountingPetId = pet;
  return s.Reply(acc, Frame(req.id, rsp), {});
}

ScriptReply OwnedMounts(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::MountListSC rsp;
  rsp.m = acc.profiles.mounts;
  return s.Reply(acc, Frame(req.id, rsp), {});
}

// Raises an owned mount by one level per request. Each check returns before the level changes, so
// a refused request leaves the mount at its level, though its id is already in `upgrades`.
ScriptReply LevelUp(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::MountLevelUpCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  DevProfileState& p = acc.profiles;
  p.upgrades.push_back(ask.id);
  auto owned = std::find_if(p.mounts.begin(), p.mounts.end(), [&](const auto& m) { return m.mountIds == ask.id; });
  if (owned == p.mounts.end()) return Refuse(req, "That mount is not yours.");
  // A mount's own cost table wins over the shared `levelCost`. The `count` test comes first
  // because `operator[]` alone would add an empty table for this mount, and that table would then
  // hide `levelCost` on the next request.
  const auto& costs = p.mountLevelCost.count(ask.id) ? p.mountLevelCost[ask.id] : p.levelCost;
  // Costs are keyed by the level reached: a mount at level 3 looks up entry 4, and with no entry 4
  // it counts as fully grown.
  auto cost = costs.find(owned->level + 1);
  if (cost == costs.end()) return Refuse(req, "That mount is at its top level.");
  auto paid = DevPay(acc.game, cost->second);
  if (!paid) return Refuse(req, "Materials are missing.");
  owned->level += 1;
  protocol::MountLevelUpSC rsp;
  rsp.id = ask.id;
  rsp.lv = owned->level;
  std::vector<ScriptFrame> data = {*paid};
  if (!p.upgradedCreatures.empty()) {
    for (const protocol::Card& changed : p.upgradedCreatures) {
      // A creature the trainer holds is overwritten in place, matched by id. One he doesn't hold
      // isn't added to his state, yet it still goes out in the list below.
      auto& held = acc.game.creatures;
      auto it = std::find_if(held.begin(), held.end(), [&](const protocol::Card& c) { return c.id == changed.id; });
      if (it != held.end()) *it = changed;
    }
    protocol::GetCardsSC cards;
    cards.cards = p.upgradedCreatures;
    data.push_back(Frame(ProtocolId::E_GET_CHARACTER_LIST_1401, cards));
  }
  return s.Reply(acc, Frame(req.id, rsp), data);
}

// Both skin requests answer with this full state, so a purchase or a change of skin is reported
// the same way as a plain query.
protocol::SkinInfoSyncS SkinState(const DevAccount& acc) {
  protocol::SkinInfoSyncS msg;
  msg.skinInfo.emplace() = acc.profiles.skins;
  msg.playerId = acc.playerId;
  return msg;
}

ScriptReply Skins(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  return s.Reply(acc, Frame(req.id, SkinState(acc)), {});
}

ScriptReply ChangeSkin(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ChangeSkinIdCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  DevProfileState& p = acc.profiles;
  p.skinRequests.push_back(ask.skinId);
  auto& ids = p.skins.skinIds;
  // Ownership is tested before the price, so asking for an owned skin wears it and costs nothing.
  if (std::find(ids.begin(), ids.end(), ask.skinId) != ids.end()) {
    p.skins.titleId = ask.skinId;  // wearing an owned skin
    return s.Reply(acc, Frame(req.id, SkinState(acc)), {});
  }
  auto price = p.skinPrices.find(ask.skinId);
  if (price == p.skinPrices.end()) return Refuse(req, "That skin is not for sale.");
  auto paid = DevPay(acc.game, {{kDevCrystal, price->second}});
  if (!paid) return Refuse(req, "Not enough crystals.");
  // Buying adds the skin but leaves `titleId` alone. With a skin priced at 300, the first request
  // pays 300 crystals and a second one for the same id puts it on.
  ids.push_back(ask.skinId);
  return s.Reply(acc, Frame(req.id, SkinState(acc)), {*paid});
}

}  // namespace

void UseDevProfileTables(DevServer& server, std::shared_ptr<const LocalDataProto::QVPersonalityInfo> personality,
                         std::shared_ptr<const LocalDataProto::QVElfCenterInfo> elfCenter) {
  // Runs before every wrapped request, so it must be harmless to repeat: it adds what is absent
  // and keeps what the account already has. The lambda holds the shared pointers by value, which
  // keeps the tables alive as long as the handlers.
  auto fill = [personality, elfCenter](DevProfileState& p) {
    if (personality)
      for (const auto& mount : personality->m_MountList) {
        p.mountPets.emplace(mount.m_mountId, mount.m_petId);
        // A filled `mountLevelCost` entry would take precedence in LevelUp, so an account with its
        // own `levelCost` gets none from the table. The same test skips mounts filled by an
        // earlier request.
        if (p.mountLevelCost.count(mount.m_mountId) || !p.levelCost.empty()) continue;
        auto& costs = p.mountLevelCost[mount.m_mountId];
        for (const auto& step : personality->m_QVMountUpgradeConditionsInfo) {
          // Rows are matched through the mount's `m_upgradeConditions` value, not its mount id, so
          // mounts sharing that value share their costs. `m_upgradeOrder` becomes the level
          // reached: order 2 prices the step from level 1 to 2.
          if (step.m_mountId != mount.m_upgradeConditions || step.m_upgradeOrder < 1) continue;
          auto& cost = costs[step.m_upgradeOrder];
          if (step.m_itemID1 > 0) cost.emplace_back(step.m_itemID1, step.m_num1);
          if (step.m_itemId2 > 0) cost.emplace_back(step.m_itemId2, step.m_num2);
        }
      }
    // A single price set on the account keeps the whole table out. Otherwise each skin takes the
    // first condition row that matches; a skin without a match gets no price, and ChangeSkin
    // refuses to sell it.
    if (elfCenter && p.skinPrices.empty())
      for (const auto& skin : elfCenter->m_CharacterSkinList)
        for (const auto& condition : elfCenter->m_SkinConditionList)
          if (skin.m_SkinUnlockCodition != 0 && condition.m_actionTimes == skin.m_SkinUnlockCodition) {
            p.skinPrices.emplace(skin.m_SkinId, condition.m_vxExtendRecoveryPrice);  // the crystal price
            break;
          }
  };
  // InstallDevProfiles has to run first, since the handlers in place now are the ones wrapped. The
  // two list queries need no wrapping: they send `mounts` and `skins`, which the tables don't
  // fill.
  for (ProtocolId id : {ProtocolId::E_MOUNT_1440, ProtocolId::E_MOUNT_UPGRADE_MSG_266000, ProtocolId::E_PLAYERSELECT_2301}) {
    DevServer::Handler inner = server.HandlerOf(ToInt(id));
    server.SetHandler(ToInt(id), [inner, fill](DevServer& srv, DevAccount& acc, const ReceivedRequest& req) {
      fill(acc.profiles);
      return inner(srv, acc, req);
    });
  }
}

namespace {

// A trainer of this server (a friend, a requester); needs the server's lock.
const DevAccount* TrainerById(DevServer& server, int32_t playerId) {
  // Id 0 and accounts with an empty player name never match, so the caller treats them as unknown
  // players.
  for (const auto& [name, other] : server.AccountsLocked())
    if (other.playerId == playerId && playerId != 0 && !other.playerName.empty()) return &other;
  return nullptr;
}

// His profile as others see it: his figures, his arena standing and his
// first three creatures.
protocol::ChallengeTarget ProfileOf(const DevAccount& other) {
  protocol::ChallengeTarget t;
  t.id = t.playerId = other.playerId;
  t.name = other.playerName;
  t.level = other.level;
  t.iconUrl = "1";
  t.fightingCapacity = DevTrainerPower(other);
  t.vipLevel = other.vipLv;
  t.ranking = other.arena.Ranking();
  t.arenaScore = other.arena.score;
  for (size_t i = 0; i < other.game.creatures.size() && i < 3; ++i) t.defCards.push_back(other.game.creatures[i]);
  return t;
}

}  // namespace

void InstallDevProfiles(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_MOUNT_1440), Ride);
  server.SetHandler(ToInt(ProtocolId::E_GET_MOUNT_INFO_251008), OwnedMounts);
  server.SetHandler(ToInt(ProtocolId::E_MOUNT_UPGRADE_MSG_266000), LevelUp);
  server.SetHandler(ToInt(ProtocolId::E_PLAYERSELECT_2300), Skins);
  server.SetHandler(ToInt(ProtocolId::E_PLAYERSELECT_2301), ChangeSkin);
  // The earlier 8100 handler is fetched before it is replaced, so whatever answers for the map
  // must be installed before this function runs.
  DevServer::Handler map = server.HandlerOf(ToInt(ProtocolId::E_PLAYER_INFO_8100));
  server.SetHandler(ToInt(ProtocolId::E_PLAYER_INFO_8100),
                    [map](DevServer& s, DevAccount& acc, const ReceivedRequest& req) -> ScriptReply {
                      protocol::SeeOtherPlayerInfoCS see;
                      if (!protocol::Decode(req.body, see)) return Refuse(req, "bad request");
                      protocol::HPSeeOtherPlayerInfoSC rsp;
                      // A profile stored on the asking account comes first, even when a trainer of
                      // this server has the same id; `isFriend` is then left at its default.
                      if (auto it = acc.profiles.others.find(see.playerId); it != acc.profiles.others.end()) {
                        rsp.playerInfo.emplace() = it->second;
                      } else if (const DevAccount* other = see.playerId != acc.playerId ? TrainerById(s, see.playerId) : nullptr) {
                        rsp.playerInfo.emplace() = ProfileOf(*other);
                        rsp.isFriend = acc.friends.friends.count(other->playerId) > 0;
                      } else {
                        // The trainer's own id is not searched among the accounts, so unless
                        // `others` lists it, it ends here with the ids nobody has.
                        if (map) return map(s, acc, req);
                        return Refuse(req, "No such player.");
                      }
                      return s.Reply(acc, Frame(req.id, rsp), {});
                    });
}

}  // namespace testkit
