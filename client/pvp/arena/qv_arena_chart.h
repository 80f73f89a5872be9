#pragma once
// The leaderboards ("QVArenaChart", window 68): one 1607 brings every list;
// a tab shows its list as a podium of places 1 to 3 with the own entry
// beneath, or as a list of at most 51 rows (the own entry and places 1 to
// 50). Likes (1626) from the podium, profiles (8100) from the podium and the
// rows. The manager lives for the process; the real-time lists (styles 8 and
// 9) and the cross-server own rank are kept across openings. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "client/config/qv_data_holders.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"

class QVInstallRecord;

// ArenaChartData's slots as the leaderboards use them:
//   XnlDate_1 ranking, _2 player id, _3 name, _4 level, _5 score, _6 fighting
//   capacity, _8 icon sprite, _9 creatures got, _10 creatures in all, _14
//   trainer model, _15 followed species, _16 likes; ServerId.

// Bindings to the children of the open window object "QVArenaChart".
struct QVArenaChart {
  static constexpr const char* UIName = "QVArenaChart";
  static constexpr int kPlaces = 3;
  explicit QVArenaChart(engine::GameObject* root);
  void SetUIData();

  engine::Handle<engine::GameObject> m_root, m_CloseButton, m_MoreBtn, m_Tip, m_Texture, m_Own, m_Camera;
  // Tabs by style.
  std::map<int, engine::Handle<engine::GameObject>> m_Tabs;
  // Per place (index place − 1): "Texture/Pos/PosN/Pos", its like and
  // profile buttons, the trainer and creature parents.
  std::array<engine::Handle<engine::GameObject>, kPlaces> m_Place, m_Like, m_Look, m_ActorPos, m_PetPos;
};

class QVArenaChartMgr : public QVBaseUIMgr {
 public:
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  using ObjectMap = std::map<int, engine::Handle<engine::GameObject>>;
  using ChartList = std::map<int32_t, ArenaChartData>;
  static constexpr const char* kUIName = "QVArenaChart";
  static constexpr int kMaxRowKey = 50;

  QVArenaChartMgr();
  ~QVArenaChartMgr() override;
  static QVArenaChartMgr* Instance();
  static void Install(QVInstallRecord& record);

  void Init() override;
  void Close() override;

  void SetResp(int id, int date_1, int date_2);
  void SetChartSub(int Style);
  void OnClickChartButton(engine::GameObject* tab);
  void OnClickMoreBtn();
  void OnClickLoveBtn(engine::GameObject* button);
  void OnClickLookDataBtn(engine::GameObject* button);
  void OnClickAwardsButton(engine::GameObject* row);
  void OnClickCloseButton();
  void CloseArenaUI();
  void ClearDictionaryDate();
  // The list of a style; null for styles without one.
  ChartList* ListOf(int style);

  std::unique_ptr<QVArenaChart> m_QVArenaChart;
  ChartList m_ArenaChartData_1, m_ArenaChartData_2, m_ArenaChartData_3, m_ArenaChartData_4, m_ArenaChartData_5,
      m_ArenaChartData_6, m_ArenaChartData_8, m_ArenaChartData_9;
  ObjectMap m_DicAwardIcon, m_DicAwardDrag, m_ArenaOwnData, m_ArenaOwnData1;
  int m_Style = 0;
  // The players on the podium's places (like and look act on them); 0 when empty.
  struct PodiumPlayer {
    int32_t playerId = 0;
    int32_t serverId = 0;  // cross-server boards only
  };
  std::array<PodiumPlayer, QVArenaChart::kPlaces> m_podium{};
  // The likes given, (player id, board) to the server's day of the like
  // (days since 1970): a second like of one player on one board on one day
  // is refused here as the server refuses it. The like awaiting its reply
  // (player 0: none) and the one answered last.
  struct Like {
    int32_t playerId = 0, rankType = 0;
  };
  std::map<std::pair<int32_t, int32_t>, int64_t> m_likedOn;
  Like m_likePending, m_likeAnswered;
  int m_bChartData_1 = 0;
  protocol::RankingsItem m_RankingsItem;
  int m_myRanks = 0;
  bool m_allRank = true;
  bool m_ArenaOpen = false;

 private:
  void DeclareReplies();
  // The rankings (1607): the ranking page is drawn again once it was asked.
  void OnArenaChartResp(const protocol::RankingsSC& rankings);
  static void ShowProfile(const protocol::HPSeeOtherPlayerInfoSC& see);
  void InitData();
  void StoreRankings(const protocol::RankingsSC& rankings);
  void SetChartData(engine::GameObject* row, const ArenaChartData& entry, int key);
  void SetRowValue(engine::GameObject* row, const ArenaChartData& entry);
  void FillPlace(int place, const ArenaChartData& entry);
  // A like the server took: the player's counts on every list go up one and
  // the podium shows it.
  void Liked(const Like& like);
  void SendLook(int32_t playerId, int32_t serverId);
  void DestroyTab();
  QVReplyTable m_replies{"QVArenaChartMgr"};
};

namespace arena {
// The part of a server's list name before its first "-"; empty for a server
// not in the list.
std::string ServerShortName(int32_t serverId);
}  // namespace arena
