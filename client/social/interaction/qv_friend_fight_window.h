/*
 * Declares a window with two tabs and the row component that fills both. Invitation rows live in a
 * map keyed by invitation id, while ring rows live in a plain list that is reused from page to
 * page. A row keeps its own copy of the message it holds, and the ring look-ups on the row answer
 * from that copy, so a row that is not given a newer message goes on answering with the old one.
 */
#pragma once
// The friend-fight window (window 141, "CityLayout/FriendFight/
// FriendFightWindow"): the invitations received, newest on top, each with its
// state buttons and a count-down on real time; the invite shield; and one
// page of open rings with paging, a refresh cool-down, set-up, search and
// quick join. Its rows (QVFriendFightItem) serve both lists. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

// Declared only, because this header needs no more than a handle to the dialog; a source that
// calls into the dialog must include its header.
class QVArenaHandleWindow;

// One row, showing either an invitation or a ring. An invitation's count-down goes by real time,
// so the seconds it spends behind the other tab are made up when the row is shown again.
class QVFriendFightItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVFriendFightItem)
  static constexpr const char* kAsset = "CityLayout/FriendFight/FriendFightItem";

  static QVFriendFightItem* Create(engine::GameObject* parent);
  static QVFriendFightItem* CreateFriendFight(engine::GameObject* parent, const protocol::FriendFightMsg& fight);
  static QVFriendFightItem* CreateArenaFight(engine::GameObject* parent, const protocol::Ring& ring);

  void ShowOrUpdateFriendFight(const protocol::FriendFightMsg& fight);
  void ShowOrUpdateRingFight(const protocol::Ring& ring);
  void SetState(int32_t state);
  void OverTime();
  void HandleMessage(uint32_t replyType);
  void OnClickAccept();
  void OnClickRefuse();
  void OnClickInteractionVs();
  void OnClickEnterArena();

  const std::optional<protocol::FriendFightMsg>& friendFightInfo() const { return m_FriendFightInfo; }
  const std::optional<protocol::Ring>& RingFight() const { return m_RingFight; }
  // Gives 0 for a row without a ring, so 0 has to stay free as a ring number for callers of this.
  // IsContains has no such mix-up, since it needs a ring to be present before it compares.
  int32_t GetRingId() const { return m_RingFight ? m_RingFight->ringId : 0; }
  bool IsContains(int32_t ringId) const { return m_RingFight && m_RingFight->ringId == ringId; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void InitPlayerInfo(const std::string& name, int32_t level, int32_t vip, int32_t fighting, const std::string& icon);
  engine::Routine CountDown();
  void StartCountDown();

  std::optional<protocol::FriendFightMsg> m_FriendFightInfo;
  std::optional<protocol::Ring> m_RingFight;
  int32_t m_Timer = 0;
  bool m_IsCreate = false;
  // The count-down runs (or waits for the row to be shown); a state that
  // stops it clears this.
  bool m_counting = false;
  float m_lastRealTime = 0;
  float m_elapsedTime = 0;
  engine::Handle<uikit::UILabel> nameLabel, levelLabel, vipLvLabel, fightingNum, desLabel, arenaNmaeLabel,
      limitLevelLabel, arenaNumber;
  engine::Handle<uikit::UISprite> headSprite;
  engine::Handle<engine::GameObject> btnGroupGo, arenaInfoGo, lockGo;
  engine::Handle<uikit::UIButton> acceptBtn, refuseBtn, interactionVsBtn, enterBtn;
};

class QVFriendFightWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVFriendFightWindow)
  static constexpr const char* kAsset = "CityLayout/FriendFight/FriendFightWindow";
  // QVInteractionDataMgr closes this window through its own constant for the same number,
  // kFriendFightWindow, so the two must change together.
  static constexpr int kWindowId = 141;

  static QVFriendFightWindow* Create();
  static QVFriendFightWindow* _Create();
  static QVFriendFightWindow* CtrateRingWindow();

  void Show();
  // Runs the tap handler itself, so a tab opened from code does all that a tap on it would do.
  void ShowRingWindow() { OnClickArenaFight(); }
  void ShowFriendFightWindow() { OnClickFriendFight(); }
  void UpdateFriendFightItem(const protocol::FriendFightMsg& fight);
  QVFriendFightItem* CreateFightItem(const protocol::FriendFightMsg& fight);
  void InitRingFight(const std::vector<protocol::Ring>& ringList);
  void UpdateRingFightItemData(const std::vector<protocol::Ring>& ringList);
  void CreateRingFightItem(const protocol::Ring& ring);
  QVFriendFightItem* ContainsRing(int32_t ringId) const;
  void RemoveRingFight(QVFriendFightItem* item);
  void SetRefreshState(bool isEnable);

  void OnclickClose();
  void OnClickFriendFight();
  void OnClickArenaFight();
  void OnClickPrevPageBtn();
  void OnClickNextPageBtn();
  void OnClickRefreshBtn();
  void OnClickCreateFight();
  void OnClickSearchFight();
  void OnClickQuickEnter();
  void OnToggleValueChange();

  // Keyed by invitation id, so walking the map goes by ascending id and not by the order on
  // screen.
  std::map<int32_t, engine::Handle<engine::GameObject>> m_FriendFightItem;
  // May hold more rows than the page has rings: a shorter page hides the spare ones, and a ring
  // opened later can take a hidden row. Check activeSelf before counting a row as shown.
  std::vector<engine::Handle<engine::GameObject>> m_ArenaFightItemList;
  // Pages count from 1, as the label shows them: the first of two reads 1/2.
  int32_t m_CurrentPage = 1;
  int32_t m_TotalPage = 1;
  int32_t m_MaxPage = 15;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void DeclareReplies();
  QVReplyTable m_replies{"QVFriendFightWindow"};
  void ShowPageLabel(int32_t total);
  engine::Routine RefreshCooling();
  void Relayout(const engine::Handle<engine::GameObject>& grid);

  engine::Handle<engine::GameObject> friendFightGrid, ringFightGrid, showNoFight, friendFightCheck, friendFightBg,
      friendFightPanel, arenaFightCheck, arenaFightBg, arenaFightPanel, pageGo, refreshBtn;
  engine::Handle<uikit::UIToggle> shieldInviteToggle;
  engine::Handle<uikit::UILabel> titleLabel, pageLabel, refreshLabel;
  engine::Handle<uikit::UISprite> refreshSprite;
  engine::Handle<uikit::UIButton> friendFightCheckBtn, arenaFightCheckBtn, createArenaFightBtn, seachArenaFightBtn,
      quickEnterBtn, prevPageBtn, nextPageBtn;
  engine::Handle<uikit::BoxCollider> refreshCollider;
  engine::Handle<QVArenaHandleWindow> m_ArenaHandleWindow;
  bool m_settingToggle = false;  // a restored value sends nothing
};
