#pragma once
// The rows of the friends window: a friend (three button modes, online
// state, stamina gifts), a received request (accept, refuse), a sent request
// (withdraw) and a recommended or found player (add). A row that sends a
// request first becomes its kind's selected row; the window's reply handler
// acts on that row, and destroying any row of a kind clears the selection.
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

// The friends windows' buttons: a tap on the button at `path` under the root
// runs the action; a missing button is logged under the owner's name.
struct QVFriendButtons {
  const char* owner;
  void operator()(engine::GameObject* root, std::string_view path, std::function<void()> fn) const;
};

enum class FriendsShowStates { E_Default = 0, E_PhyPowerStates = 1, E_DeleteStates = 2 };

// What each row shows of a player; filled by the window.
struct QVFriendRowPlayer {
  int32_t m_friendId = 0;
  std::string m_friendName, m_friendIcon;
  int32_t m_iconFrame = 0, m_friendLevel = 0, m_friendVIPNum = 0, m_friendFightNum = 0;
};

class QVFriendItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVFriendItem)
  static constexpr const char* kAsset = "CityLayout/Friends/FriendItem";

  void DataInit(const protocol::FriendData& data);
  void Show(const protocol::FriendData& data, FriendsShowStates mode);
  void Show(const protocol::FriendData& data) { Show(data, m_itemFriendStats); }
  // "ONLINE" for 0; else "OUTLINE" + n + unit: days from 86400, hours from
  // 3601, minutes (1..59, toward zero) below.
  void ShowOffTime(int32_t t);
  static std::string OffTimeText(int32_t t);
  void ShowSendBtn();
  void ShowGetBtn();
  void SetGerySprite() {}

  void DeleteFriends();
  void ConfimDeleteListen();
  void SendFriendPhyPower();
  void GetFriendPhyPower();
  void HandlePrivateTalk();
  void HandlePrivateFight();
  void HandleHeadClick();
  void DetailsBtnListen();
  void SendFriendNumListen();

  const protocol::FriendData& FriendInfo() const { return m_friendData; }
  protocol::FriendData& FriendInfo() { return m_friendData; }
  int32_t m_friendId = 0;
  std::string m_friendName, m_friendIcon;
  int32_t m_iconFrame = 0, m_friendVIPNum = 0, m_friendLevel = 0, m_friendFightNum = 0, m_isGiveFriend = 0;
  FriendsShowStates m_itemFriendStats = FriendsShowStates::E_Default;
  uikit::Color m_normalColor = uikit::Color::FromBytes(134, 88, 28);
  uikit::Color m_onLineColor = uikit::Color::FromBytes(81, 134, 28);

  static engine::Handle<engine::GameObject> m_friendSeleteItem;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  protocol::FriendData m_friendData;
  engine::Handle<uikit::UISprite> m_portrait;
  engine::Handle<uikit::UILabel> m_friendNameLabel, m_vipNumLabel, m_friendLevelLabel, m_friendFightLabel,
      m_offTimeLabel, m_sendPhyLabel, m_getPhyLabel;
  engine::Handle<engine::GameObject> m_defaultBtnGroup, m_phyPowerBtnGroup, m_deleteBtnGroup, m_sendPhyBtn, m_getPhyBtn;
  engine::Handle<uikit::UISprite> m_sendPhyBtnSpriteBg, m_sendPhyBtnSpriteSmall, m_getPhyBtnSpriteBg,
      m_getPhyBtnSpriteSmall;
};

// Common to the request and recommendation rows: the player, the portrait
// (8100) and the check button.
class QVFriendRequestRow : public engine::Component {
 public:
  void Fill(const QVFriendRowPlayer& player);
  void SendIdGetInfo();
  void CheckListen();
  QVFriendRowPlayer m_player;

 protected:
  void BindCommon();
  virtual void Select() {}
  engine::Handle<uikit::UISprite> m_portrait;
};

class QVWaitReceiveItem : public QVFriendRequestRow {
 public:
  ENGINE_CLONEABLE(QVWaitReceiveItem)
  static constexpr const char* kAsset = "CityLayout/Friends/WaitReceiveItem";
  void ReceiveListen();
  void RefuseListen();
  int32_t m_friendMsgId = 0;
  uint64_t m_friendMsgTime = 0;
  static engine::Handle<engine::GameObject> m_staCurrSelectedItem;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Select() override { m_staCurrSelectedItem = engine::Handle(gameObject()); }
};

class QVWaitRequestItem : public QVFriendRequestRow {
 public:
  ENGINE_CLONEABLE(QVWaitRequestItem)
  static constexpr const char* kAsset = "CityLayout/Friends/WaitRequestItem";
  void CancelFriends();
  void CancelRequestListen();
  int32_t m_friendMsgId = 0;
  uint64_t m_friendMsgTime = 0;
  static engine::Handle<engine::GameObject> m_CannelSeleteItem;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Select() override { m_CannelSeleteItem = engine::Handle(gameObject()); }
};

class QVRecommendItem : public QVFriendRequestRow {
 public:
  ENGINE_CLONEABLE(QVRecommendItem)
  static constexpr const char* kAsset = "CityLayout/Friends/RecommendItem";
  void AddFriends();

 protected:
  void Awake() override;
};
