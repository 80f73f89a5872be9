#pragma once
// The arena ("QVArena", window 63): the player's arena info and level
// snapshot, the level table (read once per process), three rivals with their
// defence creatures, the attack team panel and the challenge that hands the
// battle to the battle manager, the paid cool-down reset and the once-a-second
// count-down of the cool-down and the ranking refresh. The state lives with
// the manager for the whole process; the window's objects live while it is
// open. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/config/qv_data_holders.h"
#include "client/config/qv_text_tables.h"
#include "generated/config/records.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVInstallRecord;

// Slots of the nine values of ArenaXmlData, in the record's order.
struct ArenaInfo {
  enum : int {
    Ranking = 0,
    RemainingChallengeTimes = 1,
    ArenaLevel = 2,
    WinRate = 3,
    RemainingRefreshRankingsTime = 4,
    ArenaScore = 5,
    RemainingChallengeTime = 6,
    TotalChallengeTimes = 7,
    ResetTimes = 8,
  };
};

// Bindings to the children of the open window object "QVArena".
struct QVArena {
  static constexpr const char* UIName = "QVArena";
  explicit QVArena(engine::GameObject* root);
  // Forgets the bindings: the window is about to go.
  void SetUIData();

  engine::Handle<engine::GameObject> m_root;
  engine::Handle<engine::GameObject> m_CloseButton;
  std::array<engine::Handle<engine::GameObject>, 25> m_ArenaObj;
  std::array<engine::Handle<engine::GameObject>, 3> m_ArenaTrans;
  std::array<engine::Handle<uikit::UILabel>, 20> m_ArenaLabel;
  std::array<engine::Handle<uikit::UISprite>, 2> m_ArenaSprite;
};

// The window-stack component of the arena window.
class QVArenaWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVArenaWindow)
};

// On the window object: counts the cool-down and the ranking refresh down
// once a second while the window is active, on the manager's state itself.
class QVArenaRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVArenaRun)
  static constexpr const char* kRoutine = "Runing";

  void InitUIData();
  void OpenRun();
  void CloseRun();
  engine::Routine Runing();

  // [0] the cool-down label, [1] the ranking-refresh label.
  std::array<engine::Handle<uikit::UILabel>, 2> m_Labels;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class QVArenaMgr : public QVBaseUIMgr {
 public:
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  using ObjectMap = std::map<int, engine::Handle<engine::GameObject>>;
  static constexpr const char* kUIName = "QVArena";
  static constexpr const char* kEmptyTeam = "0,0,0,0,0,0";

  QVArenaMgr();
  ~QVArenaMgr() override;
  static QVArenaMgr* Instance();
  // Registers the arena's managers (chart, rewards) with the UI system. Once
  // at start-up.
  static void Install(QVInstallRecord& record);

  void Init() override;
  void Close() override;

  ArenaData& GetArenaData() { return m_ArenaData; }
  // A level row by key (level − 1); null outside the table.
  const ArenaXml* LevelRow(int key) const;
  void SetResp(int id, int date_1, int date_2);
  void InitDateHttp1();

  // Rivals and challenge.
  void SetRefreshRival();
  void ClearEnemeyData();
  void ClearUpDataRiva();
  void OnClickUpdataRival();
  void OnClickRivaIcon(engine::GameObject* icon);
  void ShowRivalData(int Num);
  // The creature `serial` of the rival held under `k`.
  void OnClickPetBtn(int k, int64_t serial);
  void OnClickCloseRivalUI();
  void OnClickChallenge(engine::GameObject* button);
  void SetGoGameUI();
  void OnClickPvpList(engine::GameObject* item);
  void OnClickRemovePvpList(engine::GameObject* copy);
  void OnClickGoGame();
  void OnClickCloseGoGame();
  void OnClickPvpChanges();

  // Tries and the cool-down reset.
  void OnClickOverTimeBtn();
  void SetOverTime();
  void SetOverTime1();
  void GoOverTime();
  void OnClickGetFruitBtn(engine::GameObject* button);

  // Reward tables, rules and records; the leaderboards.
  // Level display name n (1 to 8) of "ARENA_TITLE_18"; the first for any other n.
  static std::string GetActorLv(int n);
  void OnClickGetAwards();
  void SetShowAwards(int style);
  void SwtAwardList(int style);
  void OnClickCloseAwardsButton();
  void OnClickRuleBtn();
  void SetShowRule();
  void OnClickRuleLvButton();
  void OnClickRuleSmButton();
  void OnClickCloseRuleButton();
  void OnClickPvpRecord();
  void SetShowRecord();
  void SetRecordSub();
  void OnClickCloseRecordButton();
  void OnClickAwardsBtn();
  void OnClickGetRule();
  void OnClickGetChart();
  void OnClickHonerShop();
  void ClearUpDataAward();

  // Closing and the honour shop's return.
  void OnClickCloseButton();
  void CloseArenaUI();
  void CloseHonorShop();

  std::unique_ptr<QVArena> m_QVArena;
  engine::Handle<QVArenaRun> m_QVArenaRun;
  ArenaXmlData m_ArenaXmlData;
  ArenaData m_ArenaData;
  std::map<int, ArenaXml> m_ArenaXml;
  std::map<int, ArenaPeopleXmlData> m_DicPeopleXmlData;
  std::map<int, ArenaRecord> m_ArenaRecord;
  ObjectMap m_DicCardIcon, m_DicAreaObjs;
  ObjectMap m_DicAwardGoGame, m_DicAwardGoGameView, m_DicAwardGoGame1, m_DicGetItem;
  ObjectMap m_DicAward, m_DicAwardIcon, m_DicAwardDrag, m_DicRule;
  std::string PvpGoTeam = kEmptyTeam;
  int m_GetItemIds = 0;
  bool m_GetArenaXmlData = true;
  bool m_bGetHonorData = false;

 private:
  engine::GameObject* Obj(int n) const;
  void ReadLevelTable();
  void WireWindow();
  void ClearDictionaryDate();
  void StoreInfo(const protocol::ArenaInfoSC& info);
  void StoreRivals(const protocol::ChallengeTargetsSC& targets);
  void StoreRecords(const protocol::BattleRecordsSC& records);
  void ShowCarriedItem(int position, int32_t itemId);
  // The reset offer's text and confirm action; `prefix` goes before it.
  void OfferReset(const std::string& prefix);
  void DeclareReplies();
  // The arena's info (1601), unless the honour page asked for it.
  void OnArenaIngResp(const Rsp& rsp);
  QVReplyTable m_replies{"QVArenaMgr"};
};

// The real-time PvP level rewards ("QVArenaReward", stack window 134), the
// arena's reward list over the real-time level table.
struct QVArenaReward {
  static constexpr const char* UIName = "QVArenaReward";
  explicit QVArenaReward(engine::GameObject* root);
  void SetUIData();
  engine::Handle<engine::GameObject> m_root, m_CloseButton;
  std::array<engine::Handle<engine::GameObject>, 2> m_Obj;
  std::array<engine::Handle<uikit::UILabel>, 1> m_Label;
};

class QVArenaRewardMgr : public QVBaseUIMgr {
 public:
  using ObjectMap = QVArenaMgr::ObjectMap;
  QVArenaRewardMgr();
  static QVArenaRewardMgr* Instance();
  void Init() override;
  void Close() override {}
  void InitData();
  void OnClickDayAwardsButton(engine::GameObject* button);
  void OnClickMonthAwardsButton(engine::GameObject* button);
  void SwtAwardList(int style);
  void ClearUpDataAward();
  void OnClickCloseButton();
  void CloseUI();

  std::unique_ptr<QVArenaReward> m_QVArenaReward;
  ObjectMap m_DicAwardIcon, m_DicAwardDrag;
  std::vector<LocalDataProto::QVLocalRealPvpDataInfo> m_PvpDataInfo;
};

namespace arena {

// One level's row of a reward list.
struct RewardLevel {
  std::string badgeSprite;   // or
  std::string badgeTexture;
  std::string name;
  int minScore = 0, rankNeed = 0, dailyDrop = 0, monthlyDrop = 0;
};
// Fills the reward list of `window` for `style` (1 daily, else monthly):
// the scroll view in `drag` under 0, the rows in `icons` by level index.
void FillRewardList(engine::GameObject* window, const char* rowAsset, const std::vector<RewardLevel>& levels, int style,
                    std::map<int, engine::Handle<engine::GameObject>>& icons,
                    std::map<int, engine::Handle<engine::GameObject>>& drag);

// "MM:SS" of a cool-down (the hours dropped) and "HH:MM:SS" of a refresh
// time (hours unbounded); negative times read as 0.
std::string CoolDownText(int seconds);
std::string RefreshText(int seconds);
// Icon width for a picture of w × h shown 85 high.
int IconWidth(int w, int h);
// The six fields of a team text; a short text is padded with "0".
std::vector<std::string> TeamFields(const std::string& team);
std::string JoinTeam(const std::vector<std::string>& fields);

}  // namespace arena
