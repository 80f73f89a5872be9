/*
 * Runs the friend window: a friend tab with its list, modes and check panel, and an add-friend tab
 * with search, recommendations and requests received or sent. Buttons bound in Start mostly send a
 * request, and the reply handlers registered in OnEnable then change the data, the rows, the
 * counters and the dots. Several replies carry no player id, so their handlers rely on the
 * selected row, the player of the check panel or the grid now visible. Received requests live in
 * QVFriendDataManager, and the window must update that store along with its rows. QVAddFriends
 * switches between the received and sent panels and asks the window to reload the sent ones.
 */
#include "client/social/friends/qv_friend_list_window.h"

#include <algorithm>

#include "client/core/qv_macro.h"
#include "client/core/qv_player_screens.h"
#include "client/core/qv_screens.h"
#include "client/core/qv_stored_settings.h"
#include "client/net/http_mgr.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/social/chat/qv_chat_panel.h"
#include "client/social/friends/qv_friend_data_manager.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;
using uikit::Localization;
using GO = engine::GameObject;

QVFriendListWindow* QVFriendListWindow::m_self = nullptr;
QVAddFriends* QVAddFriends::m_self = nullptr;
// These two counts are static, so they outlive the window; each friend list reply overwrites them.
int32_t QVFriendListWindow::m_leftGetPhyPowerCount = 0;
int32_t QVFriendListWindow::m_leftSendPhyPowerCount = 0;

namespace {

enum : int32_t {
  E_SEND_BLACKLIST_MSG_5003 = 5003,
  E_GET_FRIENDCITY_MSG_1111 = 1111,
  E_GET_FRIENDS_MSG_5201 = 5201,
  E_SEARCH_FRIENDS_MSG_5202 = 5202,
  E_APPLY_FRIENDS_MSG_5203 = 5203,
  E_SEND_FRIEND_MSG_5205 = 5205,
  E_REFUSE_FRIEND_MSG_5206 = 5206,
  E_CONFIRM_FRIEND_MSG_5207 = 5207,
  E_DELETE_FRIEND_MSG_5208 = 5208,
  E_SEND_FRIENDNUM_MSG_5209 = 5209,
  E_SEND_PHYPOWER_MSG_5211 = 5211,
  E_GET_PHYPOWER_MSG_5212 = 5212,
  E_PLAYER_INFO_8100 = 8100,
};
constexpr int kFriendFoldDot = 0;  // the city's E_TYPE_FRIEND

constexpr const char* kOwner = "QVFriendListWindow";
template <class T>
engine::Handle<T> Part(GO* root, std::string_view path) {
  return qvui::Part<T>(root, path, kOwner);
}
engine::Handle<GO> Node(GO* root, std::string_view path) { return qvui::Child(root, path, kOwner); }
constexpr QVFriendButtons Bind{kOwner};
using qvui::Show;
using qvui::SetText;
using qvui::Shown;
// Rows without a Name child or without a label on it are left as they are. The text is escaped
// because player names may contain markup.
void SetChildName(GO* row, const std::string& name) {
  if (GO* n = row->Find("Name"))
    if (auto* label = n->GetComponent<uikit::UILabel>()) label->set_text(uikit::EscapeMarkup(name));
}

// Without player info only the id is filled and the other fields keep their defaults. A missing
// name or icon becomes an empty string.
QVFriendRowPlayer PlayerOf(int32_t id, const protocol::PlayerInfo* info) {
  QVFriendRowPlayer p;
  p.m_friendId = id;
  if (!info) return p;
  p.m_friendName = info->name.value_or("");
  p.m_friendIcon = info->iconUrl.value_or("");
  p.m_iconFrame = info->iconFrame;
  p.m_friendLevel = info->lv;
  return p;
}

}  // namespace

QVFriendListWindow* QVFriendListWindow::Create() {
  return qvui::OpenStackWindow<QVFriendListWindow>(kAsset, kWindowId, "QVFriendListWindow");
}

void QVFriendListWindow::Awake() {
  m_self = this;
  // Gives DelayNode the name under which GetWaitRequestListen later schedules it with Invoke.
  BindMethod("DelayNode", &QVFriendListWindow::DelayNode);
  GO* r = gameObject();
  m_FriendWindow = engine::Handle<GO>(r);
  m_friendPanel = Node(r, "FriendPanel");
  m_addFriendPanel = Node(r, "AddFriendPanel");
  m_addFriendBtn = Node(r, "AddFriendBtn");
  m_friendListClick = Node(r, "FriendListBtn/Click");
  m_friendListUnClick = Node(r, "FriendListBtn/UnClick");
  m_addFriendClick = Node(r, "AddFriendBtn/Click");
  m_addFriendUnClick = Node(r, "AddFriendBtn/UnClick");
  m_wrapContent = Node(r, "FriendPanel/ScrollView/Grid");
  m_nullFriendState = Node(r, "FriendPanel/NullFriend");
  m_redPoint = Node(r, "FriendPanel/PhyRedPoint");
  m_friendNum = Part<uikit::UILabel>(r, "FriendPanel/FriendNum");
  m_friendPhyBtnLabel = Part<uikit::UILabel>(r, "FriendPanel/PhyBtn/Label");
  m_friendDelBtnLabel = Part<uikit::UILabel>(r, "FriendPanel/DelBtn/Label");
  m_leftPhyPowerLabel = Part<uikit::UILabel>(r, "FriendPanel/LeftPhyPower");
  m_friendRulePanel = Node(r, "FriendPanel/RulePanel");
  m_checkFriendPanel = Node(r, "CheckPanel");
  m_searchInput = Part<uikit::UIInput>(r, "AddFriendPanel/SearchInput");
  m_searchFriendGrid = Node(r, "AddFriendPanel/SearchGrid");
  m_recommendFriendGrid = Node(r, "AddFriendPanel/RecommendGrid");
  m_waiReceiveFriendGrid = Node(r, "AddFriendPanel/ReceivePanel/Grid");
  m_waitRequestFriendGrid = Node(r, "AddFriendPanel/RequestPanel/Grid");
  m_nullWaitReceiveState = Node(r, "AddFriendPanel/ReceivePanel/Null");
  m_nullWaitRequestState = Node(r, "AddFriendPanel/RequestPanel/Null");
  m_waitReceiveUILable = Part<uikit::UILabel>(r, "AddFriendPanel/ReceivePanel/Counter");
  m_waitRequestUILable = Part<uikit::UILabel>(r, "AddFriendPanel/RequestPanel/Counter");
  // The add-friend tab's logic sits in its own component, added here only if the asset does not
  // already carry it.
  if (GO* panel = m_addFriendPanel.Get())
    if (!panel->GetComponent<QVAddFriends>()) panel->AddComponent<QVAddFriends>();
}

// Runs shortly after the sent rows were made and lays out their grid, since MakeRequestRow does
// not do so for sent rows.
void QVFriendListWindow::DelayNode() { Relayout(m_waitRequestFriendGrid); }

void QVFriendListWindow::Start() {
  GO* r = gameObject();
  Bind(r, "FriendListBtn", [this] { FriendBtnListen(); });
  Bind(r, "AddFriendBtn", [this] { AddFriendBtnListen(); });
  Bind(r, "CloseBtn", [this] { CloseFriendListen(); });
  Bind(r, "AddFriendPanel/SearchBtn", [this] { SearchFriendListen(); });
  Bind(r, "AddFriendPanel/RefreshBtn", [this] { RefreshFriendListen(); });
  Bind(r, "CheckPanel/PrivateChatBtn", [this] { FriendPrivateListen(); });
  Bind(r, "CheckPanel/Cover", [this] { CloseCheckFriendPanelListen(); });
  Bind(r, "CheckPanel/CityBtn", [this] { CheckCityBuildingListen(); });
  Bind(r, "CheckPanel/BlackBtn", [this] { ConfirmBlackListListen(); });
  Bind(r, "FriendPanel/SendAllBtn", [this] { SendFriendsNumListen(); });
  Bind(r, "FriendPanel/RuleBtn", [this] { OpenRulePanelListen(); });
  Bind(r, "FriendPanel/RulePanel/CloseBtn", [this] { CloseRulePanelListen(); });
  Bind(r, "FriendPanel/PhyBtn", [this] { HandleFriendPhyBtn(); });
  Bind(r, "FriendPanel/DelBtn", [this] { HandleFriendDelBtn(); });
  SetText(m_friendPhyBtnLabel, Localization::Get("PHY_SENDRECEIVE"));
  SetText(m_friendDelBtnLabel, Localization::Get("DELETE_FRIEND"));
  // The window opens without friend data; the list, the counts and the friend number appear when
  // the 5201 reply reaches GetFriendSList.
  GetFriendsMsg();
  // A dot is added only while requests are pending and none is held yet. DestroyRedPoint takes it
  // away once the last received row is gone.
  if (QVFriendDataManager::GetInstance()->IsFriendBtnRedPoint() && m_addFriendBtn && !m_addFriendRedPoint)
    m_addFriendRedPoint = QVSetRedPoint::GetInstance()->InitOperationRedPoint(m_addFriendBtn.Get(), {-55, 49, 0});
  // Opening the window counts as having seen the social news: the stored flag becomes 0 and the
  // broadcast hides the dots that follow it.
  QVFriendDataManager::SetSocialRedPoint(0);
}

// Connects each reply to its handler while the window is enabled; OnDisable stops them. Replies
// registered with OnDone reach their handler without a message, so DeleteFriendListen,
// FriendNumSent, SetBlackListListen and RejectFriendListen must work out for themselves whom they
// concern.
void QVFriendListWindow::OnEnable() {
  m_replies
      .On<protocol::GetFriendListSC>(E_GET_FRIENDS_MSG_5201,
                                     [this](const protocol::GetFriendListSC& reply) { GetFriendSList(reply); })
      .On<protocol::FriendVitGiveSC>(E_SEND_PHYPOWER_MSG_5211, [this](const protocol::FriendVitGiveSC& reply) { VitGiven(reply); })
      .On<protocol::FriendVitGainSC>(E_GET_PHYPOWER_MSG_5212, [this](const protocol::FriendVitGainSC& reply) { VitGained(reply); })
      .OnDone(E_DELETE_FRIEND_MSG_5208, [this] { DeleteFriendListen(); })
      .OnDone(E_SEND_FRIENDNUM_MSG_5209, [this] { FriendNumSent(); })
      .OnDone(E_SEND_BLACKLIST_MSG_5003, [this] { SetBlackListListen(); })
      .On<protocol::HPSeeOtherPlayerInfoSC>(E_PLAYER_INFO_8100,
                                            [this](const protocol::HPSeeOtherPlayerInfoSC& reply) { ShowOtherPlayer(reply); })
      .On<protocol::FindFriendSC>(E_SEARCH_FRIENDS_MSG_5202, [this](const protocol::FindFriendSC& reply) { FoundPlayers(reply); })
      .On<protocol::ApplyFriendSC>(E_APPLY_FRIENDS_MSG_5203,
                                   [this](const protocol::ApplyFriendSC& reply) { ApplyFriendListen(reply); })
      .On<protocol::GetSendFriendMsgSC>(E_SEND_FRIEND_MSG_5205,
                                        [this](const protocol::GetSendFriendMsgSC& reply) { GetWaitRequestListen(reply); })
      .OnDone(E_REFUSE_FRIEND_MSG_5206, [this] { RejectFriendListen(); })
      .On<protocol::ConfirmFriendMsgSC>(E_CONFIRM_FRIEND_MSG_5207,
                                        [this](const protocol::ConfirmFriendMsgSC& reply) { ConfirmFriendListen(reply); })
      .Listen(this);
}

void QVFriendListWindow::OnDisable() {
  m_replies.Stop();
}

void QVFriendListWindow::OnDestroy() {
  // The pointer is cleared only if it still names this window, so a newer window that has taken it
  // over stays reachable.
  if (m_self == this) m_self = nullptr;
  QVUIWindow::OnDestroy();
}

// ---- replies ----

// ---- friend tab ----

void QVFriendListWindow::OpenRulePanelListen() { Show(m_friendRulePanel, true); }

void QVFriendListWindow::CloseRulePanelListen() { Show(m_friendRulePanel, false); }

void QVFriendListWindow::ShowFriendPhyLeftNum(int32_t count) {
  SetText(m_leftPhyPowerLabel, Localization::Format("LEFTPHYPOWERCOUNT", count));
}

void QVFriendListWindow::GetFriendsMsg() { HttpMgr::HttpCmdRequest(E_GET_FRIENDS_MSG_5201, protocol::GetFriendListSC{}, true); }

void QVFriendListWindow::FriendBtnListen() {
  // Tapping the tab that is already open neither asks for the list again nor touches the panels.
  if (Shown(m_friendPanel)) return;
  GetFriendsMsg();
  Show(m_friendPanel, true);
  Show(m_addFriendPanel, false);
  Show(m_friendListClick, true);
  Show(m_addFriendUnClick, true);
  Show(m_friendListUnClick, false);
  Show(m_addFriendClick, false);
}

// Takes the reply by value so that its list can be moved into the window. The counts are stored
// before SetRedPoint, which reads them, and the list is drawn in the current mode, so a reload
// does not leave the delete or E_PhyPowerStates mode.
void QVFriendListWindow::GetFriendSList(protocol::GetFriendListSC reply) {
  m_myFriendsData = std::move(reply.friendList);
  m_leftGetPhyPowerCount = reply.vitGainCount;
  m_leftSendPhyPowerCount = reply.vitGiveCount;
  ShowFriendPhyLeftNum(reply.vitGainCount);
  SetRedPoint();
  ShowFriendNumber(m_myFriendsData.size());
  ShowFriendList(m_currentFriendsStats);
}

void QVFriendListWindow::SetRedPoint() {
  // The dot needs both a friend with something left to gain and a remaining count of the player's
  // own. With a friend's vitGainSurplus at 2 but m_leftGetPhyPowerCount at 0, it stays hidden.
  const bool any = std::any_of(m_myFriendsData.begin(), m_myFriendsData.end(),
                               [](const protocol::FriendData& f) { return f.vitGainSurplus > 0; });
  Show(m_redPoint, any && m_leftGetPhyPowerCount > 0);
}

// Shows the count against the player's own limit: 12 friends with an m_maxFriend of 50 read
// "12/50".
void QVFriendListWindow::ShowFriendNumber(size_t n) {
  const int32_t max = QVUserDataMgr::SharedInstance()->GetLocalFriendInfo().m_maxFriend;
  SetText(m_friendNum, std::to_string(n) + "/" + std::to_string(max));
}

void QVFriendListWindow::ShowRequestCounter(const engine::Handle<uikit::UILabel>& label, size_t n) {
  SetText(label, std::to_string(n) + "/" + std::to_string(kRequestBound));
}

// Sorts in place. In E_PhyPowerStates the largest vitGainSurplus comes first, so 0, 3, 1 becomes
// 3, 1, 0; in the other modes the smallest offtime leads, so 30, 0, 10 becomes 0, 10, 30. Friends
// with equal keys may change places, as std::sort is not stable.
void QVFriendListWindow::SortFriendData(std::vector<protocol::FriendData>& list, FriendsShowStates mode) {
  if (mode == FriendsShowStates::E_PhyPowerStates)
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.vitGainSurplus > b.vitGainSurplus; });
  else
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.offtime < b.offtime; });
}

// Redraws the whole list. It sorts the data first and then fills row i from entry i, so a row is
// not tied to one friend: after a new sort the same object may show someone else.
void QVFriendListWindow::ShowFriendList(FriendsShowStates mode) {
  SortFriendData(m_myFriendsData, mode);
  if (m_myFriendsData.empty()) {
    Show(m_nullFriendState, true);
    DestroyAll(m_friendList);
    return;
  }
  Show(m_nullFriendState, false);
  // Rows are rebuilt only when their number differs from the data; otherwise the present objects
  // are reused and just refilled. Going from 10 friends to 10 creates nothing, while going from 10
  // to 11 destroys ten rows and makes eleven.
  if (m_friendList.size() != m_myFriendsData.size()) {
    DestroyAll(m_friendList);
    for (size_t i = 0; i < m_myFriendsData.size(); ++i) {
      GO* row = qvui::InstantiateAsset(QVFriendItem::kAsset, "QVFriendListWindow", m_wrapContent.Get());
      // Stopping here leaves fewer rows than friends, so the next call with the same data sees the
      // difference and builds them anew.
      if (!row) return;
      if (!row->GetComponent<QVFriendItem>()) row->AddComponent<QVFriendItem>();
      m_friendList.emplace_back(row);
    }
    Relayout(m_wrapContent);
  }
  // Both lists have the same length at this point, which keeps the index into the data in range.
  for (size_t i = 0; i < m_friendList.size(); ++i)
    if (GO* row = m_friendList[i].Get())
      if (auto* item = row->GetComponent<QVFriendItem>()) item->Show(m_myFriendsData[i], mode);
}

// Switches E_PhyPowerStates on or off. The two modes exclude each other, so entering this one also
// puts the delete button's text back, in case the delete mode was on. With no friends the tap does
// nothing.
void QVFriendListWindow::HandleFriendPhyBtn() {
  if (m_myFriendsData.empty()) return;
  if (m_currentFriendsStats == FriendsShowStates::E_PhyPowerStates) {
    m_currentFriendsStats = FriendsShowStates::E_Default;
    SetText(m_friendPhyBtnLabel, Localization::Get("PHY_SENDRECEIVE"));
  } else {
    SetText(m_friendPhyBtnLabel, Localization::Get("QUIT_RECEIVE"));
    m_currentFriendsStats = FriendsShowStates::E_PhyPowerStates;
    SetText(m_friendDelBtnLabel, Localization::Get("DELETE_FRIEND"));
  }
  ShowFriendList(m_currentFriendsStats);
}

// The counterpart for the delete mode: entering it resets the other button's text, and leaving it
// returns to E_Default.
void QVFriendListWindow::HandleFriendDelBtn() {
  if (m_myFriendsData.empty()) return;
  if (m_currentFriendsStats == FriendsShowStates::E_DeleteStates) {
    SetText(m_friendDelBtnLabel, Localization::Get("DELETE_FRIEND"));
    m_currentFriendsStats = FriendsShowStates::E_Default;
  } else {
    SetText(m_friendDelBtnLabel, Localization::Get("QUIT_DELETE"));
    SetText(m_friendPhyBtnLabel, Localization::Get("PHY_SENDRECEIVE"));
    m_currentFriendsStats = FriendsShowStates::E_DeleteStates;
  }
  ShowFriendList(m_currentFriendsStats);
}

void QVFriendListWindow::VitGiven(const protocol::FriendVitGiveSC& reply) {
  for (auto& h : m_friendList) {
    auto* item = h ? h->GetComponent<QVFriendItem>() : nullptr;
    if (!item || item->m_friendId != reply.friendId) continue;
    // The new count goes into the window's data as well as the row's own info; otherwise the next
    // ShowFriendList would fill the row with the old number.
    for (auto& f : m_myFriendsData)
      if (f.friendId == reply.friendId) f.vitGiveSurplus = reply.friendSurplusCount;
    item->FriendInfo().vitGiveSurplus = reply.friendSurplusCount;
    m_leftSendPhyPowerCount = reply.surplusCount;
    // Redrawing this one row is enough, because vitGiveSurplus is not a key in SortFriendData and
    // the order stays valid.
    item->Show(item->FriendInfo());
    break;
  }
  // The message appears even when no row matched the friend.
  QVPopupWindow::ShowPopupWindow(Localization::Get("PHY_POWER_SEND_OK"));
}

void QVFriendListWindow::VitGained(const protocol::FriendVitGainSC& reply) {
  // Looks for a living row of that friend first; if there is none, the counts stay as they were
  // and only the redraw below happens.
  const bool hasRow = std::any_of(m_friendList.begin(), m_friendList.end(), [&](const engine::Handle<GO>& h) {
    auto* item = h ? h->GetComponent<QVFriendItem>() : nullptr;
    return item && item->m_friendId == reply.friendId;
  });
  if (hasRow) {
    m_leftGetPhyPowerCount = reply.surplusCount;
    ShowFriendPhyLeftNum(reply.surplusCount);
    auto f = std::find_if(m_myFriendsData.begin(), m_myFriendsData.end(),
                          [&](const auto& d) { return d.friendId == reply.friendId; });
    if (f != m_myFriendsData.end()) f->vitGainSurplus = reply.friendSurplusCount;
  }
  // Unlike VitGiven this redraws the full list, since vitGainSurplus is the sort key in
  // E_PhyPowerStates and the friend may have to move down. The dot follows last because both
  // values it depends on may have changed.
  ShowFriendList(m_currentFriendsStats);
  SetRedPoint();
}

void QVFriendListWindow::DeleteFriendListen() {
  // The reply does not say who was deleted, so the row selected in QVFriendItem stands for the
  // friend. Without one nothing is removed.
  GO* row = QVFriendItem::m_friendSeleteItem.Get();
  auto* item = row ? row->GetComponent<QVFriendItem>() : nullptr;
  if (!item) return;
  // Copied before RemoveRow, which destroys the row that holds it; the id is still needed for the
  // data below.
  const int32_t id = item->m_friendId;
  RemoveRow(m_friendList, row);
  // Gone from the list too, so no redraw brings the row back.
  std::erase_if(m_myFriendsData, [id](const auto& f) { return f.friendId == id; });
  ShowFriendNumber(m_friendList.size());
  if (m_friendList.empty()) return Show(m_nullFriendState, true);
  Relayout(m_wrapContent);
  std::erase(m_friendIdList, id);
}

void QVFriendListWindow::SendFriendsNumListen() {
  // One request goes out per collected id, and an empty list sends nothing. The ids stay in the
  // list until FriendNumSent handles the answer.
  for (int32_t id : m_friendIdList) {
    protocol::FriendGiveCS give;
    give.friendId = id;
    HttpMgr::HttpCmdRequest(E_SEND_FRIENDNUM_MSG_5209, give, true);
  }
}

// Serves two cases. With a selected row the reply belongs to that friend alone; without one it is
// taken for the batch sent by SendFriendsNumListen.
void QVFriendListWindow::FriendNumSent() {
  if (GO* row = QVFriendItem::m_friendSeleteItem.Get()) {
    if (auto* item = row->GetComponent<QVFriendItem>()) {
      std::erase(m_friendIdList, item->m_friendId);
      item->SetGerySprite();
    }
    // The selection is dropped so that the next 5209 reply is not credited to this row again.
    QVFriendItem::m_friendSeleteItem = {};
    return;
  }
  // With ids 3, 5 and 8 collected, the first batch reply marks those three rows and empties the
  // list. The replies that follow it find no ids and change nothing.
  for (auto& h : m_friendList)
    if (auto* item = h ? h->GetComponent<QVFriendItem>() : nullptr)
      if (std::find(m_friendIdList.begin(), m_friendIdList.end(), item->m_friendId) != m_friendIdList.end())
        item->SetGerySprite();
  m_friendIdList.clear();
}

// Fills the panel for one player and remembers him as the target of its chat, city and block
// buttons. Child objects that the panel lacks are skipped. If the panel itself is missing, the
// earlier target is kept.
void QVFriendListWindow::ShowCheckPanel(const std::string& name, int32_t level, const std::string& icon,
                                        int32_t playerId) {
  GO* panel = m_checkFriendPanel.Get();
  if (!panel) return;
  panel->SetActive(true);
  if (GO* n = panel->Find("FriendName"))
    if (auto* l = n->GetComponent<uikit::UILabel>()) l->set_text(uikit::EscapeMarkup(name));
  if (GO* n = panel->Find("FriendLel"))
    if (auto* l = n->GetComponent<uikit::UILabel>()) l->set_text(std::to_string(level));
  if (GO* n = panel->Find("FriendIcon"))
    if (auto* s = n->GetComponent<uikit::UISprite>()) {
      s->set_spriteName(icon);
      s->MakePixelPerfect();
    }
  // The raw name is stored for the chat, while the label above received the escaped one.
  m_friendPrivateChatName = name;
  m_friendPrivateChatId = playerId;
}

void QVFriendListWindow::FriendPrivateListen() {
  // An id of 0 means that no player has been picked yet; the city and block buttons use the same
  // test.
  if (m_friendPrivateChatId == 0) return;
  QVChatPanel::CreatePrivateChat(m_friendPrivateChatId, m_friendPrivateChatName);
}

void QVFriendListWindow::CheckCityBuildingListen() {
  if (m_friendPrivateChatId == 0) return;
  protocol::GetMainCityCS visit;
  visit.playerId = m_friendPrivateChatId;
  HttpMgr::HttpCmdRequest(E_GET_FRIENDCITY_MSG_1111, visit, true);
}

void QVFriendListWindow::CloseCheckFriendPanelListen() { Show(m_checkFriendPanel, false); }

void QVFriendListWindow::ConfirmBlackListListen() {
  if (m_friendPrivateChatId == 0) return;
  protocol::SetBlacklistCS block;
  block.playerId = m_friendPrivateChatId;
  block.enable = 1;
  HttpMgr::HttpCmdRequest(E_SEND_BLACKLIST_MSG_5003, block, true);
}

// The reply names nobody, so the check panel's player is taken as the one blocked. His rows leave
// the friend, sent and received lists, and a counter and grid are refreshed only where a row
// really went.
void QVFriendListWindow::SetBlackListListen() {
  const int32_t id = m_friendPrivateChatId;
  // Destroys and erases the rows whose id matches and tells whether the list shrank. idOf reads
  // the id from a row, as the component differs between lists; empty handles are left in place.
  auto drop = [id](std::vector<engine::Handle<GO>>& list, auto idOf) {
    const size_t before = list.size();
    std::erase_if(list, [&](const engine::Handle<GO>& h) {
      GO* row = h.Get();
      if (!row || idOf(row) != id) return false;
      engine::Destroy(row);
      return true;
    });
    return list.size() != before;
  };
  // One reader serves both request lists: it tries the received component first, then the sent
  // one, and gives 0 for a row with neither.
  auto requestId = [](GO* row) {
    auto* r = row->GetComponent<QVWaitReceiveItem>();
    if (r) return r->m_player.m_friendId;
    auto* s = row->GetComponent<QVWaitRequestItem>();
    return s ? s->m_player.m_friendId : 0;
  };
  if (drop(m_friendList, [](GO* row) {
        auto* item = row->GetComponent<QVFriendItem>();
        return item ? item->m_friendId : 0;
      })) {
    // The friend leaves the data together with his row. This keeps both lists the same length, and
    // a later redraw does not bring him back.
    std::erase_if(m_myFriendsData, [id](const auto& f) { return f.friendId == id; });
    ShowFriendNumber(m_friendList.size());
    Relayout(m_wrapContent);
  }
  if (drop(m_waitRequestItemList, requestId)) {
    ShowRequestCounter(m_waitRequestUILable, m_waitRequestItemList.size());
    Relayout(m_waitRequestFriendGrid);
  }
  if (drop(m_waitReceiveItemList, requestId)) {
    ShowRequestCounter(m_waitReceiveUILable, m_waitReceiveItemList.size());
    Relayout(m_waiReceiveFriendGrid);
  }
  Show(m_checkFriendPanel, false);
  QVPopupWindow::ShowPopupWindow(Localization::Get("LIST_SUCCEED"));
}

void QVFriendListWindow::ShowOtherPlayer(const protocol::HPSeeOtherPlayerInfoSC& reply) {
  // The player is optional in the reply and is dereferenced below, so a reply without one is
  // logged and dropped.
  if (!reply.playerInfo) {
    engine::Debug::LogWarning("QVFriendListWindow: a player reply without the player; ignored");
    return;
  }
  QVPlayerScreens::Get().OpenPlayerInfo(*reply.playerInfo);
}

void QVFriendListWindow::CloseFriendListen() {
  if (m_FriendWindow) QVUIWindowMgr::CloseWindow(kWindowId);
}

// ---- add-friend tab ----

void QVFriendListWindow::AddFriendBtnListen() {
  if (Shown(m_addFriendPanel)) return;
  Show(m_addFriendPanel, true);
  Show(m_friendPanel, false);
  Show(m_addFriendClick, true);
  Show(m_friendListUnClick, true);
  Show(m_addFriendUnClick, false);
  Show(m_friendListClick, false);
  // The received panel is made the visible one on each opening of the tab, and its toggle is set
  // to match, so the highlighted button and the panel agree.
  if (QVAddFriends* panel = m_addFriendPanel ? m_addFriendPanel->GetComponent<QVAddFriends>() : nullptr) {
    Show(panel->m_waitReceivePanel, true);
    Show(panel->m_waitRequestPanel, false);
    if (GO* btn = panel->m_waitReceiveBtn.Get())
      if (auto* toggle = btn->GetComponent<uikit::UIToggle>()) toggle->set_value(true);
  }
  // Received requests come from the local store and appear at once; sent ones must be asked from
  // the server, which GetRequestFriend does below.
  WaitReceiveFriend();
  // Recommendations are requested by the first opening only. Later openings keep the rows already
  // there until the player taps refresh.
  if (Refreshcount == 0) RefreshFriendListen();
  ++Refreshcount;
  GetRequestFriend();
}

// Rebuilds the received rows from the store. The old rows are destroyed first, so calling this
// again does not double them. The counter shows the number of stored requests.
void QVFriendListWindow::WaitReceiveFriend() {
  DestroyAll(m_waitReceiveItemList);
  const auto& pending = QVFriendDataManager::GetInstance()->m_waitReceiveFriendList;
  for (const protocol::FriendMsg& msg : pending)
    if (GO* row = MakeRequestRow(msg, false)) m_waitReceiveItemList.emplace_back(row);
  Show(m_nullWaitReceiveState, pending.empty());
  ShowRequestCounter(m_waitReceiveUILable, pending.size());
}

void QVFriendListWindow::GetRequestFriend() {
  // Cleared before asking, because GetWaitRequestListen appends its rows to whatever the list
  // holds.
  DestroyAll(m_waitRequestItemList);
  HttpMgr::HttpCmdRequest(E_SEND_FRIEND_MSG_5205, int32_t{0}, true);
}

void QVFriendListWindow::SearchFriendListen() {
  const std::string text = m_searchInput ? m_searchInput->value() : std::string();
  // Nothing is sent for an empty text; the player is told to type something instead.
  if (text.empty()) return QVPopupWindow::ShowPopupWindow(Localization::Get("INPUT_NAME_ID"));
  // The grids are switched before the request goes out, since FoundPlayers decides by the visible
  // grid where the results belong.
  Show(m_searchFriendGrid, true);
  Show(m_recommendFriendGrid, false);
  protocol::FindFriendCS find;
  find.findStr = text;
  HttpMgr::HttpCmdRequest(E_SEARCH_FRIENDS_MSG_5202, find, true);
}

// Uses the same 5202 message as the search but leaves the search text unset. The reply is told
// apart by the recommendation grid being the one shown.
void QVFriendListWindow::RefreshFriendListen() {
  Show(m_recommendFriendGrid, true);
  Show(m_searchFriendGrid, false);
  HttpMgr::HttpCmdRequest(E_SEARCH_FRIENDS_MSG_5202, protocol::FindFriendCS{}, true);
}

// Makes one row for either the search or the recommendation grid and lays the grid out again. The
// caller must add the row to its own list, or DestroyAll will not reach it. Returns null when the
// asset cannot be made.
engine::GameObject* QVFriendListWindow::MakeRecommendRow(const protocol::FriendData& data, GO* grid) {
  GO* row = qvui::InstantiateAsset(QVRecommendItem::kAsset, "QVFriendListWindow", grid);
  if (!row) return nullptr;
  auto* item = row->GetComponent<QVRecommendItem>();
  if (!item) item = row->AddComponent<QVRecommendItem>();
  item->Fill(PlayerOf(data.friendId, data.friendInfo ? &*data.friendInfo : nullptr));
  SetChildName(row, item->m_player.m_friendName);
  if (grid)
    if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
  return row;
}

void QVFriendListWindow::FoundPlayers(const protocol::FindFriendSC& reply) {
  // Search results need both a typed text and a visible search grid; failing that, the reply fills
  // the recommendations if their grid is shown. When neither holds, the reply is dropped.
  const bool typed = m_searchInput && !m_searchInput->value().empty();
  if (typed && Shown(m_searchFriendGrid)) {
    DestroyAll(m_searchItemList);
    for (const auto& f : reply.friendList)
      if (GO* row = MakeRecommendRow(f, m_searchFriendGrid.Get())) m_searchItemList.emplace_back(row);
    // A search with hits clears the recommendations and the input. With no hits both stay, so the
    // player can correct the text.
    if (!m_searchItemList.empty()) {
      DestroyAll(m_RecommendItemList);
      m_searchInput->set_value("");
    }
  } else if (Shown(m_recommendFriendGrid)) {
    DestroyAll(m_RecommendItemList);
    for (const auto& f : reply.friendList)
      if (GO* row = MakeRecommendRow(f, m_recommendFriendGrid.Get())) m_RecommendItemList.emplace_back(row);
  }
}

// Builds the row of one request; the flag picks the grid, the asset and the component together,
// and they must match. The caller stores the returned row. Received rows are laid out here one by
// one, while for sent rows the caller sees to the layout.
engine::GameObject* QVFriendListWindow::MakeRequestRow(const protocol::FriendMsg& msg, bool sent) {
  GO* grid = (sent ? m_waitRequestFriendGrid : m_waiReceiveFriendGrid).Get();
  GO* row = qvui::InstantiateAsset(sent ? QVWaitRequestItem::kAsset : QVWaitReceiveItem::kAsset,
                                   "QVFriendListWindow", grid);
  if (!row) return nullptr;
  const QVFriendRowPlayer player = PlayerOf(msg.friendId, msg.friendInfo ? &*msg.friendInfo : nullptr);
  if (sent) {
    auto* item = row->GetComponent<QVWaitRequestItem>();
    if (!item) item = row->AddComponent<QVWaitRequestItem>();
    item->m_friendMsgId = msg.msgId;
    item->m_friendMsgTime = msg.msgTime;
    item->Fill(player);
  } else {
    auto* item = row->GetComponent<QVWaitReceiveItem>();
    if (!item) item = row->AddComponent<QVWaitReceiveItem>();
    item->m_friendMsgId = msg.msgId;
    item->m_friendMsgTime = msg.msgTime;
    item->Fill(player);
    if (grid)
      if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
  }
  SetChildName(row, player.m_friendName);
  return row;
}

// Answers from the rows now in the list, so it is false while the sent requests have not been
// loaded, whatever the server holds.
bool QVFriendListWindow::HasSentRowOf(int32_t playerId) const {
  return std::any_of(m_waitRequestItemList.begin(), m_waitRequestItemList.end(), [&](const engine::Handle<GO>& h) {
    auto* item = h ? h->GetComponent<QVWaitRequestItem>() : nullptr;
    return item && item->m_player.m_friendId == playerId;
  });
}

void QVFriendListWindow::ApplyFriendListen(const protocol::ApplyFriendSC& reply) {
  if (!reply.sendMsg) {
    engine::Debug::LogWarning("QVFriendListWindow: a request reply without the request; ignored");
    return;
  }
  // The new row goes at the end of the sent list, without a reload. If it cannot be made, the
  // counter and the recommendations stay unchanged.
  GO* row = MakeRequestRow(*reply.sendMsg, true);
  if (!row) return;
  m_waitRequestItemList.emplace_back(row);
  Relayout(m_waitRequestFriendGrid);
  ShowRequestCounter(m_waitRequestUILable, m_waitRequestItemList.size());
  // Someone already asked is no longer offered as a recommendation.
  DropRecommendationsOf(reply.sendMsg->friendId);
  Show(m_nullWaitRequestState, false);
}

// Removes each recommendation row of the player, however many there are, and closes the gaps. Each
// object is destroyed inside the test, just before its handle is erased.
void QVFriendListWindow::DropRecommendationsOf(int32_t playerId) {
  std::erase_if(m_RecommendItemList, [playerId](const engine::Handle<GO>& h) {
    auto* item = h ? h->GetComponent<QVRecommendItem>() : nullptr;
    if (!item || item->m_player.m_friendId != playerId) return false;
    engine::Destroy(h.Get());
    return true;
  });
  Relayout(m_recommendFriendGrid);
}

void QVFriendListWindow::GetWaitRequestListen(const protocol::GetSendFriendMsgSC& reply) {
  // Rows are made only while the sent grid is really visible. If the reply arrives with the
  // received panel open, the counter alone is updated: three requests show as 3 with no rows, and
  // WaitRequestListen loads them when that panel is opened.
  const bool shown = m_waitRequestFriendGrid && m_waitRequestFriendGrid->activeInHierarchy();
  if (!reply.msgList.empty() && shown) {
    for (const auto& msg : reply.msgList)
      if (GO* row = MakeRequestRow(msg, true)) m_waitRequestItemList.emplace_back(row);
    // The layout is left to DelayNode, 0.03 seconds later, instead of running right after the rows
    // are made.
    Invoke("DelayNode", 0.03f);
    Show(m_nullWaitRequestState, false);
  } else {
    Show(m_nullWaitRequestState, true);
  }
  ShowRequestCounter(m_waitRequestUILable, shown ? m_waitRequestItemList.size() : reply.msgList.size());
}

// The same reply ends two actions, the cancelling of a sent request and the refusal of a received
// one, and does not say which. The grid that is visible decides, and the row selected in the
// matching component is the one removed.
void QVFriendListWindow::RejectFriendListen() {
  if (m_waitRequestFriendGrid && m_waitRequestFriendGrid->activeInHierarchy()) {
    if (!RemoveRow(m_waitRequestItemList, QVWaitRequestItem::m_CannelSeleteItem.Get())) return;
    ShowRequestCounter(m_waitRequestUILable, m_waitRequestItemList.size());
    if (m_waitRequestItemList.empty()) return Show(m_nullWaitRequestState, true);
    return Relayout(m_waitRequestFriendGrid);
  }
  if (m_waiReceiveFriendGrid && m_waiReceiveFriendGrid->activeInHierarchy()) {
    GO* row = QVWaitReceiveItem::m_staCurrSelectedItem.Get();
    auto* item = row ? row->GetComponent<QVWaitReceiveItem>() : nullptr;
    if (!item) return;
    // The store must forget the request too, or WaitReceiveFriend would build the row again at the
    // next opening of the tab. This reads the id from the row, so it comes before RemoveRow.
    QVFriendDataManager::GetInstance()->RemoveWaitReceiveFriendList(item->m_player.m_friendId);
    RemoveRow(m_waitReceiveItemList, row);
    ShowRequestCounter(m_waitReceiveUILable, m_waitReceiveItemList.size());
    if (m_waitReceiveItemList.empty())
      Show(m_nullWaitReceiveState, true);
    else
      Relayout(m_waiReceiveFriendGrid);
    // Has an effect only if that was the last received row.
    DestroyRedPoint();
  }
}

void QVFriendListWindow::ConfirmFriendListen(const protocol::ConfirmFriendMsgSC& reply) {
  // The accepted row is the selected one, and RemoveRow does nothing if there is none. The rest
  // still runs, so the store is updated from the reply even without a row.
  RemoveRow(m_waitReceiveItemList, QVWaitReceiveItem::m_staCurrSelectedItem.Get());
  ShowRequestCounter(m_waitReceiveUILable, m_waitReceiveItemList.size());
  Relayout(m_waiReceiveFriendGrid);
  if (reply.friendData) {
    QVFriendDataManager::GetInstance()->RemoveWaitReceiveFriendList(reply.friendData->friendId);
    // A friend now, he is no longer one to add.
    DropRecommendationsOf(reply.friendData->friendId);
  }
  DestroyRedPoint();
}

// Takes down the dots for received requests in the window, the add-friend panel, the city and the
// fold button. It does nothing while a received row remains, so callers may use it after each
// removal, but must remove the row first.
void QVFriendListWindow::DestroyRedPoint() {
  if (!m_waitReceiveItemList.empty()) return;
  if (m_addFriendRedPoint) engine::Destroy(m_addFriendRedPoint.Get());
  // The handle is emptied so that a later call does not destroy the dot twice.
  m_addFriendRedPoint = {};
  if (QVAddFriends* panel = QVAddFriends::GetInstance()) panel->DestroyReceiveRedPoint();
  QVScreens::Get().ChangeCityDot(QVScreens::CityDotChange::FriendRemove);
  events::Messenger::Broadcast<int, bool>(QVMacro::CST_UPDATE_FOLDBTN_RED_POINT, kFriendFoldDot, false);
}

// Erases the row from the list and destroys its object. For a null row, or one that is not in this
// list, it returns false and destroys nothing, so a stale selection cannot remove a foreign
// object.
bool QVFriendListWindow::RemoveRow(std::vector<engine::Handle<GO>>& list, GO* row) {
  if (!row) return false;
  auto it = std::find_if(list.begin(), list.end(), [row](const auto& h) { return h.Get() == row; });
  if (it == list.end()) return false;
  list.erase(it);
  engine::Destroy(row);
  return true;
}

// Does nothing when the grid is missing or has no UIGrid, so callers need not check.
void QVFriendListWindow::Relayout(const engine::Handle<GO>& grid) {
  if (GO* g = grid.Get())
    if (auto* layout = g->GetComponent<uikit::UIGrid>()) layout->Reposition();
}

// Destroys the objects still alive and empties the list, leaving no handles to dead rows behind.
void QVFriendListWindow::DestroyAll(std::vector<engine::Handle<GO>>& list) {
  for (auto& h : list)
    if (GO* go = h.Get()) engine::Destroy(go);
  list.clear();
}

// ---- add-friend panel ----

QVAddFriends* QVAddFriends::GetInstance() { return m_self; }

// Finds the panel's own buttons and panels by paths relative to the add-friend panel, not to the
// window. If requests are already pending, the received button gets a dot, which
// DestroyReceiveRedPoint removes.
void QVAddFriends::Awake() {
  GO* r = gameObject();
  m_waitReceiveBtn = Node(r, "ReceiveBtn");
  m_waitRequestBtn = Node(r, "RequestBtn");
  m_waitReceivePanel = Node(r, "ReceivePanel");
  m_waitRequestPanel = Node(r, "RequestPanel");
  Bind(r, "ReceiveBtn", [this] { WaitReceiveListen(); });
  Bind(r, "RequestBtn", [this] { WaitRequestListen(); });
  if (QVFriendDataManager::GetInstance()->IsFriendBtnRedPoint() && m_waitReceiveBtn)
    m_waitReceiveBtnRedPoint = QVSetRedPoint::GetInstance()->InitOperationRedPoint(m_waitReceiveBtn.Get(), {78, 14, 0});
  m_self = this;
}

// Enabling the panel makes it the current instance again, if another one had taken that place.
void QVAddFriends::OnEnable() { m_self = this; }

void QVAddFriends::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

void QVAddFriends::DestroyReceiveRedPoint() {
  if (m_waitReceiveBtnRedPoint) engine::Destroy(m_waitReceiveBtnRedPoint.Get());
  // With the handle emptied, a repeated call finds no dot and does nothing.
  m_waitReceiveBtnRedPoint = {};
}

void QVAddFriends::WaitReceiveListen() {
  Show(m_waitReceivePanel, true);
  Show(m_waitRequestPanel, false);
}

void QVAddFriends::WaitRequestListen() {
  // The sent panel is reloaded only when it is being opened, not on repeated taps.
  if (Shown(m_waitRequestPanel)) return;
  QVFriendListWindow* wnd = QVFriendListWindow::Find();
  // Shown before the request is sent, because GetWaitRequestListen makes rows only if the grid is
  // visible when the reply arrives.
  Show(m_waitRequestPanel, true);
  Show(m_waitReceivePanel, false);
  // Going through the window also clears the old sent rows first. Without a window there are none
  // to clear, and the bare request is sent.
  if (wnd)
    wnd->GetRequestFriend();
  else
    HttpMgr::HttpCmdRequest(5205, int32_t{0}, true);
}
