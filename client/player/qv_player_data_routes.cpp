/*
 * Applies the unrequested backpack, guild and relogin replies to the player record and the item
 * store. Each item list goes to both stores, and each takes the ids it is responsible for. A
 * change is applied first, and only then may ShowGains raise tips and request a mount. A reply
 * that fails to decode is dropped before either store is touched, so the two stay in step.
 */
#include "client/player/qv_player_data_routes.h"

#include "client/config/qv_config_load.h"
#include "client/core/qv_app_state.h"
#include "client/core/qv_reply_routes.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_come_up_tips_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {

constexpr int32_t E_RELOGIN_1004 = 1004;
constexpr int32_t E_MOUNT_1440 = 1440;
constexpr int32_t E_GET_BACKPACK_7001 = 7001;
constexpr int32_t E_UPDATE_BACKPACK_7002 = 7002;
constexpr int32_t E_OWN_GUILD_9000 = 9000;

const char kOwner = 0;

template <class T>
bool DecodeReply(const QVReplyFrame& frame, T& msg, const char* what) {
  return QVReplyRoutes::Decode(frame, msg, "QVPlayerDataRoutes", what);
}

// The mount of a creature the player owns, asked for when its token arrives.
void RequestMountOf(const LocalDataProto::QVLocalItemInfo& info) {
  // For a mount token, m_iconName holds the id of the creature it belongs to.
  const int32_t petId = info.m_iconName;
  if (!QVUIDataMgr::Instance()->GetPetIsGet(petId)) return;
  const auto& personality = QVConfigTables::Instance().personality;
  if (!personality) return;
  for (const auto& mount : personality->m_MountList) {
    if (mount.m_petId != petId) continue;
    protocol::MountCS request;
    request.mountId = mount.m_mountId;
    QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(E_MOUNT_1440, request);
    // Only the first mount listed for the creature is requested; an unowned creature, a missing
    // table or no matching row sends nothing.
    return;
  }
}

}  // namespace

std::string QVPlayerDataRoutes::GainTipText(const protocol::ItemMsg& item) {
  // The name already carries its colour markup, so 500 gold may read "[ffffff]Gold[-] 500G" and
  // three balls "[50ff48]Zumi Ball[-] x3".
  const std::string name = QVItemDataMgr::GetItemNameByQuality(item.itemId);
  const std::string count = std::to_string(item.itemCount);
  return item.itemId == QVItemDataMgr::kGoldItemId ? name + " " + count + "G" : name + " x" + count;
}

void QVPlayerDataRoutes::ShowGains(const std::vector<protocol::ItemMsg>& itemList) {
  for (const protocol::ItemMsg& item : itemList) {
    // Losses and zero counts travel in the same list as gains; they have changed the holdings
    // already but raise no tip.
    if (item.itemCount <= 0) continue;
    QVComeResourceWindow::AddTipContent(GainTipText(item), item.itemId);
    const LocalDataProto::QVLocalItemInfo* info = QVItemDataMgr::GetLocalItemInfo(item.itemId);
    if (info && info->m_type == QVItemDataMgr::kMountTokenItemType) RequestMountOf(*info);
  }
}

void QVPlayerDataRoutes::Install() {
  QVReplyRoutes::Add(E_GET_BACKPACK_7001, &kOwner, [](const QVReplyFrame& frame) {
    protocol::GetBackpackSC backpack;
    if (!DecodeReply(frame, backpack, "backpack")) return;
    // Both calls replace, so a repeated 7001 leaves the same totals; using the adding calls here
    // would double them.
    QVPlayer::sharedInstance()->ReplacePlayerData(backpack.itemList);
    QVItemDataMgr::SharedInstance()->ReplacePbItemList(backpack.itemList);
  });
  QVReplyRoutes::Add(E_UPDATE_BACKPACK_7002, &kOwner, [](const QVReplyFrame& frame) {
    protocol::UpdataItemMsgSC change;
    if (!DecodeReply(frame, change, "backpack change")) return;
    // The holdings change whatever the show type or battle state; the condition below governs only
    // the tips and mount requests.
    QVPlayer::sharedInstance()->UpdatePlayerData(change.itemList);
    QVItemDataMgr::SharedInstance()->UpdatePbItemList(change.itemList);
    // A battle runs over the map scene: the battle's own flag says whether one is up.
    if (change.showType == 0 && !QVAppState::m_staBattleRunning) ShowGains(change.itemList);
  });
  QVReplyRoutes::Add(E_OWN_GUILD_9000, &kOwner, [](const QVReplyFrame& frame) {
    protocol::AllianceInfo guild;
    if (DecodeReply(frame, guild, "own guild record")) QVPlayer::sharedInstance()->SetGuildInfo(guild);
  });
  QVReplyRoutes::Add(E_RELOGIN_1004, &kOwner,
                     [](const QVReplyFrame&) { QVItemDataMgr::SharedInstance()->ClearPbItemList(); });
}
