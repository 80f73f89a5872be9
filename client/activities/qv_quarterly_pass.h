#pragma once
// The quarterly pass window (window 177): the season's level track in pages
// of seven levels with a free and a paid track, level and experience, the
// season count-down, claiming every claimable reward at once, the pass tasks
// by stage, the pass shop and the experience shop (paid through the channel
// SDK; only the server's notice marks the pass bought) and the preview of
// the selected reward. The state of record is the server's (252070), kept in
// QVLocalActivityDataMgr.battlePassInfo(). Main thread only.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

enum class QuarterlyPassStyle : int { PASS_MAIN = 1, PASS_SHOP = 2, EXP_SHOP = 3, MAX = 4 };

// A reward cell's key: item id, level, track (0 free, 1 pass), state, index.
std::string QVPassCellKey(int itemId, int level, int track, int state, int index);
// The five numbers of a key (a part that does not parse is 0); none for fewer parts.
std::optional<std::array<int, 5>> QVPassParseKey(const std::string& key);
// A task's goal: `target` when at least 1, else `targetId` when at least 1, else 0.
int QVPassTaskGoal(const protocol::TaskData& task);

// The plain goods record a pass shop keeps of a server entry.
struct QVPassGoods {
  int mallGoodsId = 0;
  int orderId = 0;
  std::string titleContent;
  int costCount = 0;
  int dropId = 0;
  static QVPassGoods From(const protocol::MallPageModel& m);
};

// One reward cell: its item slot ("Item") and claimed tick ("HasRewardTip").
class QVQuarterlyPassItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVQuarterlyPassItem)
  void InitData(int itemId, int count, bool claimed);
};

// One level column: its level, below-level mark and a track of reward cells
// per kind ("NoPassTran" free, "PassTran" pass), made from its "Cell".
class QVQuarterlyPageItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVQuarterlyPageItem)
  // The cell made for the reward on the track (0 free, 1 pass); nullptr for
  // a reward without item or a column without its parts.
  engine::GameObject* AddCell(const protocol::BattlePassReward& r, int track);
  const std::vector<engine::Handle<engine::GameObject>>& GetItemList() const { return m_itemObj; }

  std::vector<engine::Handle<engine::GameObject>> m_itemObj;
};

// The item preview: "Item" slot, "Name", "Name1", "Num", "Des".
class QVTreasureItemShow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTreasureItemShow)
  void InitData(int itemId);
  void UpItemData();
  int m_itemId = 0;
};

// The creature preview: "Model", "Element1", "Element2" (each with "Bg" and
// "Label"), "Lv", "Name", "RaceBtn", "SkillBtn".
class QVComePetShow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVComePetShow)
  void InitPetData(int speciesId);
  protocol::Card m_showCard;
  std::vector<engine::Handle<engine::GameObject>> m_petObj;

 protected:
  void Awake() override;
};

// The pass shop panel: "CloseBtn", "BuyBtn", "Price", "Bg".
class QVQuarterlyPassShop : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVQuarterlyPassShop)
  void InitData(const std::vector<QVPassGoods>& goods);
  void OnBuy();
  void OnClose();
  int m_isGoSdk = 1;
  QVPassGoods shopData;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
};

// One goods card of the experience shop: its item, price and buy button
// (named by the goods id).
class QVQuarterlyExpShopSan : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVQuarterlyExpShopSan)
  void InitData(const QVPassGoods& goods);
  engine::GameObject* GetBuyBtn() const { return m_buyBrn.Get(); }

  engine::Handle<engine::GameObject> m_buyBrn;
};

// The experience shop panel: "CloseBtn" and the inactive card template
// "Card" ("Item", "BuyBtn", "Price").
class QVQuarterlyExpShop : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVQuarterlyExpShop)
  void InitData(const std::vector<QVPassGoods>& goods);
  void OnBuy(engine::GameObject* button);
  void OnClose();
  int m_isGoSdk = 1;
  std::vector<QVPassGoods> m_expShopData;
  std::map<int, engine::Handle<engine::GameObject>> m_shopDic;

 protected:
  void Awake() override;
  void OnEnable() override;
};

class QVQuarterlyPass : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVQuarterlyPass)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "Windows/QVQuarterlyPass";

  static QVQuarterlyPass* CreatWindow();
  static QVQuarterlyPass* Instance() { return s_instance.Get(); }

  void SetWebData();
  bool getCanGetReard();
  void SetCityMainPassRedShow();
  void GetQuarterlyData(int data);
  void SetAllUIShow();
  void MakeTask();
  void UpDataTask();
  void SetNowPage();
  void OnClickItemShowBtn(engine::GameObject* cell);

  void OnClickClose();
  void OnClickPageLeft();
  void OnClickPageRight();
  void OnClickTaskLeft();
  void OnClickTaskRight();
  void OnClickGetAll();
  void OnClickPassShop();
  void OnClickExpShop();
  void ShowTab(bool rewards);

  // A purchase the channel reported paid waits for the server's word; no
  // order starts meanwhile.
  bool PaymentAwaitingCredit() const { return m_awaitingCredit; }

  QuarterlyPassStyle m_quarterlyPassStyle = QuarterlyPassStyle::PASS_MAIN;
  std::vector<engine::Handle<engine::GameObject>> m_showItemList;  // level columns
  std::vector<engine::Handle<engine::GameObject>> m_allItemObj;    // reward cells
  std::vector<engine::Handle<engine::GameObject>> m_centerObj;     // reward pages
  std::vector<engine::Handle<engine::GameObject>> m_taskObj;       // task pages
  std::map<int, engine::Handle<engine::GameObject>> m_TaskDic;     // group index -> scroll view
  int m_nowPage = 1, m_maxLvPage = 0, m_lastPageNum = 0;
  int m_nowTaskPage = 1, m_maxTaskPage = 0;
  int m_getRewardItemId = 0;
  engine::Handle<engine::GameObject> m_nowClickItem;
  bool m_makeData = true;
  bool m_isUpDataTaskUI = true;
  bool m_taskGobackPass = false;
  std::vector<QVPassGoods> m_passShopData, m_expShopData;
  engine::Handle<engine::GameObject> m_rewardCentered, m_taskCentered;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class QVQuarterlyPassShop;
  friend class QVQuarterlyExpShop;
  engine::Routine CountDown();
  void SnapToPages(std::string_view scroller, bool tasks);
  void BuildRewardPages();
  void ShowRewardPage();
  void RefreshRewardPages();
  void MarkClaimed();
  bool AnyTaskClaimable() const;
  void OnPaymentReported();
  // Starts a paid order unless one waits for the server's credit.
  bool StartOrder(const QVPassGoods& goods);
  engine::GameObject* At(std::string_view path) const;
  void DeclareReplies();
  void OnNETWORKResp(const protocol::BattlePassInfoSC& msg);
  static void ShowNewCard(const protocol::GetCardsSC& msg);

  static engine::Handle<QVQuarterlyPass> s_instance;
  bool m_awaitingCredit = false;
  bool m_orderStarted = false;
  bool subscribed_ = false;
  QVReplyTable m_replies{"QVQuarterlyPass"};
};

// One task row ("GetBtn", "NoRewardBtn" with "Bg", "GoBtn", "Exp", "Des",
// "Progress"); its object name is the task's id.
class QVQuarterlyTask : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVQuarterlyTask)
  void InitData(const protocol::TaskData& task, const LocalDataProto::QVLocalTaskInfo* config, int state, int goal);
  void OnClaim();
  void OnGo();
  const LocalDataProto::QVLocalTaskInfo* m_localTaskInfo = nullptr;
  // The task kind: the number after the first "_" of the condition type.
  static int KindOf(const LocalDataProto::QVLocalTaskInfo& config);

 protected:
  void Awake() override;
};
