#include "testkit/dev_world.h"

#include <algorithm>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

std::string Join(const std::vector<int32_t>& ids) {
  std::string out;
  for (int32_t id : ids) out += (out.empty() ? "" : "_") + std::to_string(id);
  return out;
}

ScriptFrame Refuse(int32_t id, const std::string& msg) {
  protocol::ErrSC err;
  err.msg = msg;
  err.code = 1;
  return ScriptFrame::Error(id, 1, protocol::Encode(err));
}

}  // namespace

ScriptFrame DevSceneFrame(DevAccount& acc) {
  DevWorldState& w = acc.world;
  protocol::SceneSC scene;
  scene.sceneId = w.sceneId;
  protocol::PlayerSceneInfo& me = scene.playerSceneInfo.emplace_back();
  me.id = acc.playerId;
  me.name = acc.playerName;
  me.lv = acc.level;
  me.vipLv = 0;
  me.gender = acc.gender;
  me.isCreate = !w.entered;
  me.x = w.x;
  me.y = w.y;
  me.z = w.z;
  me.dir = w.dir;
  me.buildingCategory = w.buildingCategory;
  if (auto it = w.pickups.find(w.sceneId); it != w.pickups.end()) scene.pickupItem = it->second;
  scene.areaReceivedRewards = Join(w.areaRewards);
  scene.recordSceneIds = Join(w.recordedScenes);
  w.entered = true;
  return ScriptFrame::Ok(ToInt(ProtocolId::E_GetSceneCS_2001), protocol::Encode(scene));
}

std::optional<ScriptReply> DevWorldHandle(DevAccount& acc, const ReceivedRequest& req) {
  DevWorldState& w = acc.world;
  switch (req.id) {
    case ToInt(ProtocolId::E_EnterSceneCS_2005): {
      protocol::EnterSceneCS enter;
      if (!protocol::Decode(req.body, enter)) return ScriptReply::Frames({Refuse(req.id, "bad request")});
      if (!DevWorldScenes().contains(enter.sceneId))
        return ScriptReply::Frames({Refuse(req.id, "That place cannot be reached.")});
      w.sceneId = enter.sceneId;
      w.x = enter.x;
      w.y = enter.y;
      w.z = enter.z;
      w.dir = enter.dir;
      w.buildingCategory = enter.buildingCategory;
      if (std::ranges::find(w.recordedScenes, w.sceneId) == w.recordedScenes.end()) w.recordedScenes.push_back(w.sceneId);
      return ScriptReply::Frames({ScriptFrame::Ok(req.id), DevSceneFrame(acc)});
    }
    case ToInt(ProtocolId::E_ReceiveAreaRewardCS_2011): {
      protocol::ReceiveAreaRewardCS claim;
      if (!protocol::Decode(req.body, claim)) return ScriptReply::Frames({Refuse(req.id, "bad request")});
      if (std::ranges::find(w.recordedScenes, claim.sceneId) == w.recordedScenes.end())
        return ScriptReply::Frames({Refuse(req.id, "Explore that area first.")});
      if (std::ranges::find(w.areaRewards, claim.sceneId) == w.areaRewards.end()) w.areaRewards.push_back(claim.sceneId);
      protocol::ReceiveAreaRewardSC rsp;
      rsp.areaReceivedRewards = Join(w.areaRewards);
      return ScriptReply::Frames({ScriptFrame::Ok(req.id, protocol::Encode(rsp))});
    }
    case ToInt(ProtocolId::E_SET_VISABLE_PLAYER_AMOUNT_2013): {
      protocol::SetSceneVisiblePlayersCS set;
      if (!protocol::Decode(req.body, set)) return ScriptReply::Frames({Refuse(req.id, "bad request")});
      w.visiblePlayers = std::clamp(set.n, 0, 30);
      return ScriptReply::Frames({ScriptFrame::Ok(req.id)});
    }
    default:
      return std::nullopt;
  }
}

}  // namespace testkit
