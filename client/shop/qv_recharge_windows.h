#pragma once
// The recharge ranking ("QVRechargeRank", window 168) and the rebate wheel
// ("QVRechargeShop", window 169): each a named UI whose manager puts the
// window's controller component on the window object when it opens. Main
// thread only.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/ui_widget.h"

class QVRechargeRankRun : public engine::Component {
 public:
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kUIName = "QVRechargeRank";

  // The ranking window on its recharge (1) or diamond (2) board.
  static void Open(int mode);
  static int& rechargeRank();

  void SetLocalUIData();
  void SetWlanUI();
  void SetWlanUI1();
  void SetTimeUI();
  void OnClickCloseBtn();
  void OnClickShopBtn();
  void ShowRanking(const protocol::RechargeRankingInfo* ranking, float mine, int64_t surplus);
  // The recharge (7150) and the spending (7153) ranking.
  void OnRechargeRankResp(const protocol::RechargeRankingInfoSC& msg);
  void OnRechargeRankResp(const protocol::ConsumeRankingInfoSC& msg);
  QVReplyTable m_replies{"QVRechargeRankRun"};
  static int Mode();

  std::array<engine::Handle<engine::GameObject>, 5> m_Obj;
  std::array<engine::Handle<uikit::UILabel>, 12> m_Label;
  std::array<engine::Handle<uikit::UITexture>, 2> m_texture;
  std::map<int, engine::Handle<engine::GameObject>> m_DicObjIcon, m_DicObjIcon1;
  std::vector<protocol::RechargeRankingItem> m_RankingItems;
  std::string m_rechargeBgName = "recharge_rank_bg.png";
  std::string m_depleteBgName = "deplete_rank_bg.png";
  engine::Vector3 m_Pos{-268, -55, 0};
  uikit::ClipRegion m_Clip{0, 0, 550, 300};
  engine::Vector3 m_UiGridPos{0, 130, 0};
  uikit::Vector2 m_UiGridOffest{0, 0};
  bool m_firstGoGame = true;
  int64_t m_surplusTime = 0;
  std::string m_serverIds = "0";
  std::string m_activityDesc = "0";
  float m_usRecharge = 0;
  int m_ownRank = 0;
  std::vector<protocol::RechargeRankingAwardItem> m_awards;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Routine ElfCenterRuning();
  engine::Routine ElfCenterRuning1();
};

class QVRechargeShopRun : public engine::Component {
 public:
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kUIName = "QVRechargeShop";

  void SetLocalUIData();
  void SetWlanUI();
  void OnClickYesBtn();
  void GoWheel();
  void OnClickCloseBtn();
  // Any answer to the grant (7157), refused or not: the close button shows.
  void OnRechargeShopResp();
  QVReplyTable m_replies{"QVRechargeShopRun"};

  std::array<engine::Handle<engine::GameObject>, 12> m_Obj;
  std::array<engine::Handle<uikit::UILabel>, 9> m_Label;
  std::array<engine::Handle<engine::GameObject>, 20> m_Tran;
  engine::Handle<uikit::UITexture> m_texture0;
  bool m_wheelGame = false;
  int m_wheelNum = 0;
  int m_findNum = 0;
  int m_wheeltimes = 0;
  int m_maxwheelNum = 40;
  int m_nowNum = 1;
  int m_maxTimes = 1;
  float m_wheelSpeed = 0;
  std::string m_rechargeBgName = "recharge_shop_bg01.png";
  // The grant is due (the light stopped) and not yet sent; sent when the
  // window is shown again if hiding stopped its wait.
  bool m_grantDue = false;
  bool m_grantPending = false;
  // Game times the next step and the grant are due; steps are timed from
  // the spin, so frame lengths do not add up over the run.
  double m_stepDue = 0;
  double m_grantAt = 0;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine ElfCenterRuning();
  engine::Routine ElfCenterRuning1();
  engine::Routine ElfCenterRuning2();
  engine::Routine ElfCenterRuning3();
};

// The managers: each opening puts a new controller on the window object.
template <class Run>
class QVRunUIMgr : public QVBaseUIMgr {
 public:
  QVRunUIMgr() : QVBaseUIMgr(Run::kUIName) {}
  void Init() override {
    engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
    engine::GameObject* window = parent ? parent->FindChild(Run::kUIName) : nullptr;
    if (window && !window->template GetComponent<Run>()) window->template AddComponent<Run>();
  }
};
