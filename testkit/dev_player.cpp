// The dev server's player data: the backpack, VIP record and module flags of
// the login, and the pushes that ride on a session's next reply.
#include <algorithm>

#include "client/protocol/codec.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

constexpr int32_t E_GET_BACKPACK_7001 = 7001;
constexpr int32_t E_UPDATE_BACKPACK_7002 = 7002;
constexpr int32_t E_GET_MODULE_MSG_6701 = 6701;
constexpr int32_t E_RECHARGE_Vip_MSG_7401 = 7401;

// The account's holdings after a change, as the server keeps them: stacks
// add up, an emptied stack goes.
void Apply(std::vector<protocol::ItemMsg>& backpack, const protocol::ItemMsg& change) {
  auto it = std::find_if(backpack.begin(), backpack.end(), [&](const protocol::ItemMsg& held) {
    return change.id > 0 ? held.id == change.id : held.itemId == change.itemId && held.id == 0;
  });
  if (it == backpack.end()) {
    if (change.itemCount > 0) backpack.push_back(change);
    return;
  }
  it->itemCount = change.id > 0 ? change.itemCount : it->itemCount + change.itemCount;
  if (it->itemCount < 1) backpack.erase(it);
}

protocol::ItemMsg Item(int32_t itemId, int32_t count) {
  protocol::ItemMsg item;
  item.itemId = itemId;
  item.itemCount = count;
  return item;
}

}  // namespace

std::vector<protocol::ItemMsg> DevStarterBackpack() {
  // Gold, crystal, experience inside the level, city ore, and Zumi Balls and
  // Potions of the sample item table.
  return {Item(100000001, 1000), Item(100000002, 100), Item(100000004, 40),
          Item(110000005, 300),  Item(20001, 5),        Item(40001, 3)};
}

ScriptReply DevServer::PlayerData(const DevAccount& acc, int32_t id) {
  ScriptReply reply = ScriptReply::Frames({ScriptFrame::Ok(id)});
  protocol::GetBackpackSC backpack;
  backpack.itemList = acc.backpack;
  backpack.itemCount = static_cast<int32_t>(acc.backpack.size());
  reply.frames.push_back(ScriptFrame::Ok(E_GET_BACKPACK_7001, protocol::Encode(backpack)));
  protocol::GetVipInfoSC vip;
  vip.vipLv = acc.vipLv;
  reply.frames.push_back(ScriptFrame::Ok(E_RECHARGE_Vip_MSG_7401, protocol::Encode(vip)));
  reply.frames.push_back(ScriptFrame::Ok(E_GET_MODULE_MSG_6701, protocol::Encode(modules_[acc.account])));
  return reply;
}

void DevServer::SetModules(const std::string& account, protocol::GetModuleInfoSC modules) {
  std::lock_guard lock(mutex_);
  modules_[account] = std::move(modules);
}

void DevServer::Push(const std::string& account, ScriptFrame frame) {
  std::lock_guard lock(mutex_);
  pushes_[account].push_back(std::move(frame));
}

void DevServer::PushBackpackChange(const std::string& account, const std::vector<protocol::ItemMsg>& change,
                                   int32_t showType) {
  {
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(account);
    if (it == accounts_.end()) return;
    for (const protocol::ItemMsg& item : change) Apply(it->second.backpack, item);
  }
  protocol::UpdataItemMsgSC msg;
  msg.itemList = change;
  msg.showType = showType;
  Push(account, ScriptFrame::Ok(E_UPDATE_BACKPACK_7002, protocol::Encode(msg)));
}

void DevServer::SetVipLv(const std::string& account, int32_t vipLv) {
  {
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(account);
    if (it == accounts_.end()) return;
    it->second.vipLv = vipLv;
  }
  protocol::GetVipInfoSC vip;
  vip.vipLv = vipLv;
  Push(account, ScriptFrame::Ok(E_RECHARGE_Vip_MSG_7401, protocol::Encode(vip)));
}

void DevServer::DeliverPushes(const DevAccount& acc, ScriptReply& reply) {
  auto it = pushes_.find(acc.account);
  if (it == pushes_.end()) return;
  for (ScriptFrame& f : it->second) reply.frames.push_back(std::move(f));
  pushes_.erase(it);
}

}  // namespace testkit
