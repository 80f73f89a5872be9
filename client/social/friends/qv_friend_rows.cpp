/*
 * Fills the rows of the friends window with player data and turns taps on their buttons into
 * server commands. Each row looks up its child widgets and binds its buttons in Awake, then
 * receives its data through Show or Fill. The handlers send a command and leave the displayed data
 * alone, so a row changes only when it is filled again or removed. Rows that expect a follow-up
 * put themselves in a static handle shared by their kind. Deleting a friend and withdrawing a
 * request ask for confirmation first, and the confirming callback finds the row again through a
 * handle.
 */
#include "client/social/friends/qv_friend_rows.h"

#include <algorithm>

#include "client/net/http_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/social/chat/qv_chat_panel.h"
#include "client/social/friends/qv_friend_list_window.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_controls.h"

using QVNetworkProtocol::HttpMgr;
using uikit::Localization;

// One slot per kind of row, not per row: a later tap on another row of the same kind replaces the
// earlier selection.
engine::Handle<engine::GameObject> QVFriendItem::m_friendSeleteItem;
engine::Handle<engine::GameObject> QVWaitReceiveItem::m_staCurrSelectedItem;
engine::Handle<engine::GameObject> QVWaitRequestItem::m_CannelSeleteItem;

void QVFriendButtons::operator()(engine::GameObject* root, std::string_view path, std::function<void()> fn) const {
  qvui::OnClick(root, path, owner, std::move(fn));
}

namespace {

// kRefuse serves two actions: refusing a received request and withdrawing a sent one.
constexpr int32_t kRefuse = 5206, kConfirm = 5207, kDelete = 5208, kGive = 5209,
                  kVitGive = 5211, kVitGain = 5212, kApply = 5203;
// Lowest player level that may start a friendly fight: 12 passes, 11 gets the tip.
constexpr int32_t kFriendFightLevel = 12;

constexpr const char* kOwner = "friend row";
constexpr QVFriendButtons Bind{kOwner};
using qvui::SetText;

// The sprite name is set before MakePixelPerfect because the size is taken from the sprite
// currently assigned.
void SetPortrait(const engine::Handle<uikit::UISprite>& sprite, const std::string& name, bool pixelPerfect) {
  if (!sprite) return;
  sprite->set_spriteName(name);
  if (pixelPerfect) sprite->MakePixelPerfect();
}

// Works in both directions, so a row shown again with new data can go from grey back to normal.
// The two sprites and the button are checked separately; a missing one doesn't stop the others
// from being updated.
void SetButtonLook(const engine::Handle<engine::GameObject>& btn, const engine::Handle<uikit::UISprite>& bg,
                   const engine::Handle<uikit::UISprite>& small, bool usable) {
  for (const auto* s : {&bg, &small})
    if (*s) usable ? (*s)->ResetOriginAtlas() : (*s)->SetGray();
  if (btn)
    if (auto* b = btn->GetComponent<uikit::UIButton>()) b->set_isEnabled(usable);
}

void SeeOtherPlayer(int32_t playerId) { QVInteractionDataMgr::SendSeeTargetInfoMessage(playerId, 0, 0); }

}  // namespace

// ---- friend row ----

std::string QVFriendItem::OffTimeText(int32_t t) {
  // Only exactly 0 counts as online. A negative time falls through to the minutes branch and reads
  // as 1 minute.
  if (t == 0) return Localization::Get("ONLINE");
  int32_t n = 0;
  const char* unit = "MINUTE";
  // Division drops the remainder: 172799 seconds is still 1 day, 172800 is 2.
  if (t >= 86400) {
    n = t / 86400;
    unit = "DAY";
  } else if (t >= 3601) {
    n = t / 3600;
    unit = "HOUR";
  } else {
    // The clamp covers both ends of the range: 30 / 60 gives 0 and becomes 1, while 3600 / 60
    // gives 60 and becomes 59, since hours start one second later.
    n = std::clamp(t / 60, 1, 59);
  }
  // The three pieces are joined without a separator, so any spacing has to come from the localized
  // strings.
  return Localization::Get("OUTLINE") + std::to_string(n) + Localization::Get(unit);
}

// The paths are relative to the row's root and must match the child names in the row's asset.
void QVFriendItem::Awake() {
  engine::GameObject* r = gameObject();
  m_portrait = qvui::Part<uikit::UISprite>(r, "Default/HeadIcon", kOwner);
  m_friendNameLabel = qvui::Part<uikit::UILabel>(r, "Name", kOwner);
  m_vipNumLabel = qvui::Part<uikit::UILabel>(r, "Vip", kOwner);
  m_friendLevelLabel = qvui::Part<uikit::UILabel>(r, "Level", kOwner);
  m_friendFightLabel = qvui::Part<uikit::UILabel>(r, "Fight", kOwner);
  m_offTimeLabel = qvui::Part<uikit::UILabel>(r, "OffTime", kOwner);
  m_defaultBtnGroup = r->Find("Default");
  m_phyPowerBtnGroup = r->Find("PhyPower");
  m_deleteBtnGroup = r->Find("Delete");
  m_sendPhyBtn = r->Find("PhyPower/SendBtn");
  m_getPhyBtn = r->Find("PhyPower/GetBtn");
  m_sendPhyLabel = qvui::Part<uikit::UILabel>(r, "PhyPower/SendBtn/Label", kOwner);
  m_getPhyLabel = qvui::Part<uikit::UILabel>(r, "PhyPower/GetBtn/Label", kOwner);
  m_sendPhyBtnSpriteBg = qvui::Part<uikit::UISprite>(r, "PhyPower/SendBtn/Bg", kOwner);
  m_sendPhyBtnSpriteSmall = qvui::Part<uikit::UISprite>(r, "PhyPower/SendBtn/Small", kOwner);
  m_getPhyBtnSpriteBg = qvui::Part<uikit::UISprite>(r, "PhyPower/GetBtn/Bg", kOwner);
  m_getPhyBtnSpriteSmall = qvui::Part<uikit::UISprite>(r, "PhyPower/GetBtn/Small", kOwner);
  // These callbacks capture a plain `this`, which suits buttons that are children of the row. A
  // callback handed to another window needs a handle instead, as in DeleteFriends.
  Bind(r, "Delete/DeleteBtn", [this] { DeleteFriends(); });
  Bind(r, "PhyPower/SendBtn", [this] { SendFriendPhyPower(); });
  Bind(r, "PhyPower/GetBtn", [this] { GetFriendPhyPower(); });
  Bind(r, "Default/ChatBtn", [this] { HandlePrivateTalk(); });
  Bind(r, "Default/FightBtn", [this] { HandlePrivateFight(); });
  Bind(r, "Default/HeadIcon", [this] { HandleHeadClick(); });
  Bind(r, "Default/DetailsBtn", [this] { DetailsBtnListen(); });
  Bind(r, "Default/GiftBtn", [this] { SendFriendNumListen(); });
}

void QVFriendItem::OnDestroy() { m_friendSeleteItem = {}; }

// Copies the data into the row's fields without touching a widget; Show does the drawing.
void QVFriendItem::DataInit(const protocol::FriendData& data) {
  m_friendData = data;
  m_friendId = data.friendId;
  // friendInfo is optional. Without it a default PlayerInfo stands in, so the name and icon become
  // empty strings and the row can still be shown.
  const protocol::PlayerInfo info = data.friendInfo ? *data.friendInfo : protocol::PlayerInfo{};
  m_friendName = info.name.value_or("");
  m_friendIcon = info.iconUrl.value_or("");
  m_iconFrame = info.iconFrame;
  m_friendVIPNum = info.vipLv;
  m_friendLevel = info.lv;
  m_friendFightNum = info.fightingCapacity;
  m_isGiveFriend = data.giveState;
}

// Stores the mode, which lets the one-argument overload redraw the row in the mode it already has.
// At most one of the three button groups is active afterwards.
void QVFriendItem::Show(const protocol::FriendData& data, FriendsShowStates mode) {
  DataInit(data);
  m_itemFriendStats = mode;
  // Only the label gets the escaped name, so markup typed into a name is shown literally.
  // m_friendName stays raw, and that is what the chat and the check panel receive.
  SetText(m_friendNameLabel, uikit::EscapeMarkup(m_friendName));
  SetText(m_vipNumLabel, std::to_string(m_friendVIPNum));
  SetText(m_friendLevelLabel, Localization::Format("LEVEL", m_friendLevel));
  SetText(m_friendFightLabel, std::to_string(m_friendFightNum));
  SetPortrait(m_portrait, m_friendIcon, true);
  ShowOffTime(m_friendData.offtime);
  if (m_defaultBtnGroup) m_defaultBtnGroup->SetActive(mode == FriendsShowStates::E_Default);
  if (m_phyPowerBtnGroup) m_phyPowerBtnGroup->SetActive(mode == FriendsShowStates::E_PhyPowerStates);
  if (m_deleteBtnGroup) m_deleteBtnGroup->SetActive(mode == FriendsShowStates::E_DeleteStates);
  // The stamina buttons are refreshed only when their group is visible. Changing the mode has to
  // go through Show, or they would keep an old state.
  if (mode == FriendsShowStates::E_PhyPowerStates) {
    ShowSendBtn();
    ShowGetBtn();
  }
}

// The colour uses the same zero test as the text, so the online colour and the "ONLINE" text go
// together.
void QVFriendItem::ShowOffTime(int32_t t) {
  if (!m_offTimeLabel) return;
  m_offTimeLabel->effectColor = t == 0 ? m_onLineColor : m_normalColor;
  m_offTimeLabel->set_text(OffTimeText(t));
}

// A vitGiveSurplus of 0 means already sent; any other value leaves the button usable.
void QVFriendItem::ShowSendBtn() {
  const bool usable = m_friendData.vitGiveSurplus != 0;
  SetText(m_sendPhyLabel, Localization::Get(usable ? "SEND" : "HAD_SEND"));
  SetButtonLook(m_sendPhyBtn, m_sendPhyBtnSpriteBg, m_sendPhyBtnSpriteSmall, usable);
}

// vitGainSurplus has three cases: -1 hides the button, 0 shows it grey as already received, and
// anything else makes it usable.
void QVFriendItem::ShowGetBtn() {
  const int32_t gain = m_friendData.vitGainSurplus;
  // Runs before the early return so that a button hidden by an earlier -1 reappears when newer
  // data has another value.
  if (m_getPhyBtn) m_getPhyBtn->SetActive(gain != -1);
  if (gain == -1) return;
  SetText(m_getPhyLabel, Localization::Get(gain != 0 ? "PHY_RECEIVE" : "HAD_RECVEIVE"));
  SetButtonLook(m_getPhyBtn, m_getPhyBtnSpriteBg, m_getPhyBtnSpriteSmall, gain != 0);
}

// The daily limit comes from the window's static counter, which is readable even with no window
// open. At 0 the tap ends in a popup, with nothing selected or sent. The counter is not lowered
// here.
void QVFriendItem::SendFriendPhyPower() {
  if (QVFriendListWindow::m_leftSendPhyPowerCount < 1)
    return QVPopupWindow::ShowPopupWindow(Localization::Get("PHY_POWER_SEND_COMPLETE"));
  m_friendSeleteItem = engine::Handle(gameObject());
  protocol::FriendVitGiveCS give;
  give.friendId = m_friendId;
  HttpMgr::HttpCmdRequest(kVitGive, give, true);
}

// Checks only the day's total. Whether this particular friend has anything to collect is decided
// by ShowGetBtn, which hides or disables the button.
void QVFriendItem::GetFriendPhyPower() {
  if (QVFriendListWindow::m_leftGetPhyPowerCount < 1)
    return QVPopupWindow::ShowPopupWindow(Localization::Get("PHY_POWER_GET_COMPLETE"));
  m_friendSeleteItem = engine::Handle(gameObject());
  protocol::FriendVitGainCS gain;
  gain.friendId = m_friendId;
  HttpMgr::HttpCmdRequest(kVitGain, gain, true);
}

void QVFriendItem::DeleteFriends() {
  // The row may be destroyed while the question is open. The callback therefore holds a handle,
  // and a YES for a vanished row does nothing.
  engine::Handle<engine::GameObject> self(gameObject());
  QVQueryWindow::ShowQueryWindow(Localization::Get("DELETE_FRIEND"),
                                 Localization::Format("ASK_DELETE_FRIEND", uikit::EscapeMarkup(m_friendName)),
                                 Localization::Get("YES"), Localization::Get("NO"),
                                 [self] {
                                   if (engine::GameObject* go = self.Get())
                                     if (auto* row = go->GetComponent<QVFriendItem>()) row->ConfimDeleteListen();
                                 },
                                 nullptr);
}

void QVFriendItem::ConfimDeleteListen() {
  m_friendSeleteItem = engine::Handle(gameObject());
  protocol::RemoveFriendCS remove;
  remove.friendId = m_friendId;
  HttpMgr::HttpCmdRequest(kDelete, remove, true);
}

void QVFriendItem::HandlePrivateTalk() { QVChatPanel::CreatePrivateChat(m_friendData.friendId, m_friendName); }

// The level is tested before the friend's online state, so a level 11 player tapping an offline
// friend sees the level tip. The online state is the one from the row's last data, not a fresh
// query.
void QVFriendItem::HandlePrivateFight() {
  if (QVPlayer::sharedInstance()->GetLv() < kFriendFightLevel)
    return QVPopupWindow::ShowPopupWindow(Localization::Get("CANT_PRIVATE_FIGHT_TIP"));
  if (m_friendData.offtime != 0) return QVPopupWindow::ShowPopupWindow(Localization::Get("CANT_PRIVATE_FIGHT"));
  QVLockScreenWindow::Create(0.5f);
  QVInteractionDataMgr::SendFriendFightMessage(m_friendData.friendId);
}

void QVFriendItem::HandleHeadClick() { SeeOtherPlayer(m_friendId); }

// Opens the panel only if the window exists, but selects the row either way. No request is sent
// from here.
void QVFriendItem::DetailsBtnListen() {
  if (QVFriendListWindow* wnd = QVFriendListWindow::Find())
    wnd->ShowCheckPanel(m_friendName, m_friendLevel, m_friendIcon, m_friendId);
  m_friendSeleteItem = engine::Handle(gameObject());
}

void QVFriendItem::SendFriendNumListen() {
  protocol::FriendGiveCS give;
  give.friendId = m_friendId;
  HttpMgr::HttpCmdRequest(kGive, give, true);
  m_friendSeleteItem = engine::Handle(gameObject());
}

// ---- request and recommendation rows ----

void QVFriendRequestRow::BindCommon() {
  // Each derived Awake calls this, so the assets of all three row kinds need "Portrait" and
  // "CheckBtn" at these paths.
  engine::GameObject* r = gameObject();
  m_portrait = qvui::Part<uikit::UISprite>(r, "Portrait", kOwner);
  Bind(r, "Portrait", [this] { SendIdGetInfo(); });
  Bind(r, "CheckBtn", [this] { CheckListen(); });
}

// The player is stored before the portrait check, so the buttons have the right id even when the
// portrait is missing.
void QVFriendRequestRow::Fill(const QVFriendRowPlayer& player) {
  m_player = player;
  if (!m_portrait) return;
  SetPortrait(m_portrait, player.m_friendIcon, true);
  // Shrinks the portrait after its pixel-perfect sizing: a sprite 100 wide is drawn 80 wide.
  m_portrait->gameObject()->transform().localScale = {0.8f, 0.8f, 0};
}

void QVFriendRequestRow::SendIdGetInfo() { SeeOtherPlayer(m_player.m_friendId); }

// Select is virtual: received and sent rows record themselves in their own slot, while a
// recommendation row inherits the empty version and leaves no selection.
void QVFriendRequestRow::CheckListen() {
  if (QVFriendListWindow* wnd = QVFriendListWindow::Find())
    wnd->ShowCheckPanel(m_player.m_friendName, m_player.m_friendLevel, m_player.m_friendIcon, m_player.m_friendId);
  Select();
}

void QVWaitReceiveItem::Awake() {
  BindCommon();
  Bind(gameObject(), "ReceiveBtn", [this] { ReceiveListen(); });
  Bind(gameObject(), "RefuseBtn", [this] { RefuseListen(); });
}

void QVWaitReceiveItem::OnDestroy() { m_staCurrSelectedItem = {}; }

// Accepting sends both the message id and the player id; refusing needs only the message id.
void QVWaitReceiveItem::ReceiveListen() {
  Select();
  protocol::ConfirmFriendMsgCS confirm;
  confirm.msgId = m_friendMsgId;
  confirm.friendId = m_player.m_friendId;
  HttpMgr::HttpCmdRequest(kConfirm, confirm, true);
}

void QVWaitReceiveItem::RefuseListen() {
  Select();
  protocol::RejectFriendMsgCS reject;
  reject.msgId = m_friendMsgId;
  HttpMgr::HttpCmdRequest(kRefuse, reject, true);
}

// Selecting this early works because the slot holds a handle to the object, not a copy: fields
// filled in after Awake are visible through it.
void QVWaitRequestItem::Awake() {
  BindCommon();
  Bind(gameObject(), "CancelBtn", [this] { CancelFriends(); });
  // The newest sent row is the selected one.
  Select();
}

void QVWaitRequestItem::OnDestroy() { m_CannelSeleteItem = {}; }

void QVWaitRequestItem::CancelFriends() {
  // A handle for the same reason as in DeleteFriends: the row can disappear before the answer
  // comes.
  engine::Handle<engine::GameObject> self(gameObject());
  QVQueryWindow::ShowQueryWindow(Localization::Get("CANCEL_REQUEST"), Localization::Get("ASK_CANCEL_REQUEST"),
                                 Localization::Get("YES"), Localization::Get("NO"),
                                 [self] {
                                   if (engine::GameObject* go = self.Get())
                                     if (auto* row = go->GetComponent<QVWaitRequestItem>()) row->CancelRequestListen();
                                 },
                                 nullptr);
}

// Sends the same message type as refusing a received request; msgId alone says which request is
// meant.
void QVWaitRequestItem::CancelRequestListen() {
  Select();
  protocol::RejectFriendMsgCS reject;
  reject.msgId = m_friendMsgId;
  HttpMgr::HttpCmdRequest(kRefuse, reject, true);
}

void QVRecommendItem::Awake() {
  BindCommon();
  Bind(gameObject(), "AddBtn", [this] { AddFriends(); });
}

// The check for an already sent request reads the open window's rows. With no window open it is
// skipped and the request goes out. No selection is recorded for this kind of row.
void QVRecommendItem::AddFriends() {
  QVFriendListWindow* wnd = QVFriendListWindow::Find();
  if (wnd && wnd->HasSentRowOf(m_player.m_friendId))
    return QVPopupWindow::ShowPopupWindow(Localization::Get("ADDED_FRIEND"));
  protocol::ApplyFriendCS apply;
  apply.friendId = m_player.m_friendId;
  HttpMgr::HttpCmdRequest(kApply, apply, true);
}
