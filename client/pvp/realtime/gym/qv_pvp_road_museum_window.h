#pragma once
// The gym contest's entry window (162): the player's own gym and score, the
// contest timing (a count-down on real time to the start, running, over), a
// showcase of one gym's best-ranked players with NPC trainers in the places
// left, a drop-down list of the gyms to choose the showcase, and the buttons
// for the gym team, joining, rewards, rules and rankings. One gym info
// request (1721) per window; while the contest runs the player's gym's
// rankings are asked for again every interval the server gives. Main
// thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/routine.h"

namespace uikit {
class UILabel;
class UISprite;
class UIGrid;
}  // namespace uikit
namespace tween {
class TweenScale;
}
class QVCharacterShowItem;

class QVPVPRoadMuseumWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVPVPRoadMuseumWindow)
  static constexpr const char* kAsset = "PVPRoadMuseum/PVPRoadMuseumWindow";

  // nullptr when resources must be downloaded first or the window could not
  // be made.
  static QVPVPRoadMuseumWindow* Create();

  void Show();
  void InitInfo(const protocol::GetGymInfo& info);
  void SendGetRankingInfoMessage(int32_t gymId);
  void SendRefreshRanking();
  void HandleOpenList();
  void UpdateRankingInfo(const protocol::GymRankingsSC& rankings);
  void ShowRankingInfo(const std::vector<protocol::RankingsItem>& rows, int32_t gymId);
  void ShowRankingInfo(int32_t gymId);
  void UpdateSelfFormation(const std::string& info);

  void OnClickRoadMuseumItem(engine::GameObject* item);
  void OnClickSort();
  void OnHideOpenList();
  void OnFormation();
  void OnClickJoinBattle();
  void OnClickReward();
  void OnClickDes();
  void OnClickMoreRank();
  void OnCloseWindow();

  bool IsCountingDown() const { return m_countingDown; }
  bool IsRefreshing() const { return IsInvoking("SendRefreshRanking"); }

  // Widgets, bound from the asset by name.
  engine::GameObject* moreRankBtn = nullptr;
  engine::GameObject* desBtn = nullptr;
  engine::GameObject* rewardBtn = nullptr;
  engine::GameObject* joinBattleBtn = nullptr;
  engine::GameObject* sortBtn = nullptr;
  engine::GameObject* closeBtn = nullptr;
  engine::GameObject* hideOpenListGo = nullptr;
  engine::GameObject* formationBtn = nullptr;
  engine::GameObject* roadMuseumItemGo = nullptr;
  uikit::UISprite* iconSprite = nullptr;
  uikit::UISprite* itemBgSprite = nullptr;
  uikit::UILabel* scoreLabel = nullptr;
  uikit::UILabel* timeLabel = nullptr;
  uikit::UILabel* roadMuseumLabel = nullptr;
  uikit::UILabel* iconLabel = nullptr;
  uikit::UILabel* roadMuseumNameLabel = nullptr;
  tween::TweenScale* tweenScale = nullptr;
  uikit::UIGrid* roadMuseumGrid = nullptr;
  std::vector<QVCharacterShowItem*> m_ShowList;

  // State.
  std::optional<protocol::GetGymInfo> m_Gyminfo;
  int32_t m_CurrentShowId = 0;
  int32_t m_RemainingTime = 0;
  float m_lastRealTime = 0;
  float m_elapsedTime = 0;
  bool m_IsOpen = false;
  bool m_ListShow = false;
  std::vector<LocalDataProto::QVLocalRoadMuseum> m_LocalRoadMuseumList;
  engine::Handle<engine::GameObject> m_InfoShow;
  // The gym list's entries, in table order.
  std::vector<engine::GameObject*> m_ListItems;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Bind();
  void ShowPlayerInfo(const protocol::ChallengeTarget& playerInfo);
  void FillNpc(QVCharacterShowItem* slot, const LocalDataProto::QVLocalRoadMuseumSpecial* row, int32_t gymId);
  void RestartCountDown();
  void StopCountDown();
  engine::Routine StartCountDown();
  int32_t FirstGymId() const;

  bool m_countingDown = false;
  // The gym info from the first frame to the window's end; the rankings and
  // player looks while shown.
  QVReplyTable m_infoReplies{"QVPVPRoadMuseumWindow"};
  // The showcase's rankings (1723) and a touched slot's player (8100).
  void LocalNetworkProc(const protocol::GymRankingsSC& reply);
  void LocalNetworkProc(const protocol::HPSeeOtherPlayerInfoSC& see);
  QVReplyTable m_replies{"QVPVPRoadMuseumWindow"};
};
