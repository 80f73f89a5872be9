#pragma once
// The friends window (window 56, "CityLayout/Friends/FriendPanel"): the
// friend list with its three modes (default, stamina, delete), the stamina
// counters, the check panel (private chat, visit, block), and the add-friend
// tab with search, recommendations, received and sent requests. It listens
// to replies while enabled and applies only the server's answers. Main
// thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/social/friends/qv_friend_rows.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVFriendListWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVFriendListWindow)
  static constexpr const char* kAsset = "CityLayout/Friends/FriendPanel";
  static constexpr int kWindowId = 56;
  static constexpr int kRequestBound = 30;  // shown as "n/30"

  static QVFriendListWindow* Create();
  // The open window, or null.
  static QVFriendListWindow* Find() { return m_self; }

  // Friend tab.
  void FriendBtnListen();
  void GetFriendsMsg();
  void OpenRulePanelListen();
  void CloseRulePanelListen();
  // The stamina collections left today.
  void ShowFriendPhyLeftNum(int32_t count);
  void GetFriendSList(protocol::GetFriendListSC reply);
  void ShowFriendList(FriendsShowStates mode);
  static void SortFriendData(std::vector<protocol::FriendData>& list, FriendsShowStates mode);
  void HandleFriendPhyBtn();
  void HandleFriendDelBtn();
  void CloseFriendListen();
  void SendFriendsNumListen();
  void ShowCheckPanel(const std::string& name, int32_t level, const std::string& icon, int32_t playerId);
  void FriendPrivateListen();
  void CheckCityBuildingListen();
  void CloseCheckFriendPanelListen();
  void ConfirmBlackListListen();

  // Add-friend tab.
  void AddFriendBtnListen();
  void SearchFriendListen();
  void RefreshFriendListen();
  void WaitReceiveFriend();
  void GetRequestFriend();
  bool HasSentRowOf(int32_t playerId) const;
  void DelayNode();
  void DestroyRedPoint();

  // Read by the rows; shared by every window and kept after it closes.
  static int32_t m_leftGetPhyPowerCount;
  static int32_t m_leftSendPhyPowerCount;

  FriendsShowStates m_currentFriendsStats = FriendsShowStates::E_Default;
  std::vector<protocol::FriendData> m_myFriendsData;
  std::vector<engine::Handle<engine::GameObject>> m_friendList, m_searchItemList, m_RecommendItemList,
      m_waitRequestItemList, m_waitReceiveItemList;
  std::vector<int32_t> m_friendIdList;
  std::string m_friendPrivateChatName;
  int32_t m_friendPrivateChatId = 0;
  int32_t Refreshcount = 0;
  engine::Handle<engine::GameObject> m_addFriendRedPoint;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  QVReplyTable m_replies{"QVFriendListWindow"};
  void SetRedPoint();
  void ShowFriendNumber(size_t n);
  void ShowRequestCounter(const engine::Handle<uikit::UILabel>& label, size_t n);
  void VitGiven(const protocol::FriendVitGiveSC& reply);
  void VitGained(const protocol::FriendVitGainSC& reply);
  void DeleteFriendListen();
  void FriendNumSent();
  void SetBlackListListen();
  void ShowOtherPlayer(const protocol::HPSeeOtherPlayerInfoSC& reply);
  void FoundPlayers(const protocol::FindFriendSC& reply);
  void ApplyFriendListen(const protocol::ApplyFriendSC& reply);
  void GetWaitRequestListen(const protocol::GetSendFriendMsgSC& reply);
  void RejectFriendListen();
  void ConfirmFriendListen(const protocol::ConfirmFriendMsgSC& reply);
  // Takes the recommendation rows of the player away and lays the rest out again.
  void DropRecommendationsOf(int32_t playerId);
  engine::GameObject* MakeRequestRow(const protocol::FriendMsg& msg, bool sent);
  engine::GameObject* MakeRecommendRow(const protocol::FriendData& data, engine::GameObject* grid);
  // Takes the row out of the list and destroys it; false when it is not there.
  static bool RemoveRow(std::vector<engine::Handle<engine::GameObject>>& list, engine::GameObject* row);
  static void Relayout(const engine::Handle<engine::GameObject>& grid);
  static void DestroyAll(std::vector<engine::Handle<engine::GameObject>>& list);

  engine::Handle<engine::GameObject> m_friendPanel, m_addFriendPanel, m_friendListClick, m_friendListUnClick,
      m_addFriendClick, m_addFriendUnClick, m_addFriendBtn, m_FriendWindow, m_wrapContent, m_nullFriendState,
      m_redPoint, m_checkFriendPanel, m_friendRulePanel;
  engine::Handle<uikit::UILabel> m_friendNum, m_friendPhyBtnLabel, m_friendDelBtnLabel, m_leftPhyPowerLabel;
  engine::Handle<uikit::UIInput> m_searchInput;
  engine::Handle<engine::GameObject> m_searchFriendGrid, m_recommendFriendGrid, m_waitRequestFriendGrid,
      m_waiReceiveFriendGrid, m_nullWaitRequestState, m_nullWaitReceiveState;
  engine::Handle<uikit::UILabel> m_waitRequestUILable, m_waitReceiveUILable;

  static QVFriendListWindow* m_self;
};

// The add-friend panel ("AddFriendPanel" in the window): its received and
// sent sub-tabs and the received button's red dot.
class QVAddFriends : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVAddFriends)
  // The registered panel, or null.
  static QVAddFriends* GetInstance();
  void WaitReceiveListen();
  void WaitRequestListen();
  void DestroyReceiveRedPoint();

  engine::Handle<engine::GameObject> m_waitReceiveBtn, m_waitRequestBtn, m_waitReceivePanel, m_waitRequestPanel,
      m_waitReceiveBtnRedPoint;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  static QVAddFriends* m_self;
};
