// The dev server's pushes that ride on a session's next reply, and the VIP
// record and module flags of the login data.
#include "client/protocol/codec.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

constexpr int32_t E_UPDATE_BACKPACK_7002 = 7002;
constexpr int32_t E_RECHARGE_Vip_MSG_7401 = 7401;

}  // namespace

// An unknown account is ignored.
void DevServer::SetModules(const std::string& account, protocol::GetModuleInfoSC modules) {
  std::lock_guard lock(mutex_);
  auto it = accounts_.find(account);
  if (it != accounts_.end()) it->second.modules = std::move(modules);
}

// Frames wait under the account's name, in the order pushed, until DeliverPushes hands them over.
// The account need not exist yet.
void DevServer::Push(const std::string& account, ScriptFrame frame) {
  std::lock_guard lock(mutex_);
  pushes_[account].push_back(std::move(frame));
}

// Push without the lock, for code that already holds mutex_; calling Push there would lock it
// twice.
void DevServer::QueuePush(const std::string& account, ScriptFrame frame) {
  pushes_[account].push_back(std::move(frame));
}

void DevServer::PushBackpackChange(const std::string& account, const std::vector<protocol::ItemMsg>& change,
                                   int32_t showType) {
  {
    // The lock ends with this block, because Push below takes the same mutex. An unknown account
    // returns before anything is queued.
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(account);
    if (it == accounts_.end()) return;
    for (const protocol::ItemMsg& item : change) it->second.game.Apply(item);
  }
  protocol::UpdataItemMsgSC msg;
  msg.itemList = change;
  msg.showType = showType;
  Push(account, Frame(E_UPDATE_BACKPACK_7002, msg));
}

void DevServer::SetVipLv(const std::string& account, int32_t vipLv) {
  {
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(account);
    if (it == accounts_.end()) return;
    it->second.vipLv = vipLv;
  }
  // The record carries just the level; its other fields keep their defaults.
  protocol::GetVipInfoSC vip;
  vip.vipLv = vipLv;
  Push(account, Frame(E_RECHARGE_Vip_MSG_7401, vip));
}

// Takes no lock itself, so the caller must hold mutex_. The waiting frames go behind those already
// in the reply, and the queue is then erased so that each is delivered once.
void DevServer::DeliverPushes(const DevAccount& acc, ScriptReply& reply) {
  auto it = pushes_.find(acc.account);
  if (it == pushes_.end()) return;
  for (ScriptFrame& f : it->second) reply.frames.push_back(std::move(f));
  pushes_.erase(it);
}

}  // namespace testkit
