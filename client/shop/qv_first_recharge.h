#pragma once
// The first-recharge event: the last first-pay state the server sent, the
// window with three tier tabs and panels, and one tier panel. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVFirstRechargeData {
 public:
  static QVFirstRechargeData* GetInstance();
  void SetFirstPay(const protocol::FristPayEventSC& msg) { m_firstPaySC = msg; }
  bool IsShowFirstBtn() const;
  void Reset() { m_firstPaySC.reset(); }

  std::optional<protocol::FristPayEventSC> m_firstPaySC;
};

struct QVFirstData {
  int32_t m_rechargeState = 0;
  int32_t m_rechargePrice = 0;
  int32_t m_index = 0;
  protocol::DropItems m_dropItems;
};

class QVFirstRechargePanel;

class QVFirstRechargeWindow : public engine::Component {
 public:
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "FirstRecharge/FirstRechargeWindow_UI Root";

  static QVFirstRechargeWindow* Create();
  static QVFirstRechargeWindow* GetInstance() { return m_self; }
  // The window made last, which the recharge shop hides while it stands.
  static engine::Handle<engine::GameObject>& firstCZObj();

  void UpdateSortRechargePanel();
  void ClearFirstRechargeList();
  static void FirstRechargeSort(std::vector<QVFirstData>& tiers);
  void SortNeedMoneyList(std::vector<int32_t>& list) const;
  int32_t RechargeIndex(int32_t needMoney) const;
  void CloseListen();
  void FirstBtnListen();
  void SecondBtnListen();
  void ThirdBtnListen();
  void SelectTab(int tab);

  engine::Handle<engine::GameObject> m_firstPanel, m_secondPanel, m_thirdPanel;
  engine::Handle<engine::GameObject> m_firstBtn, m_secondBtn, m_thirdBtn;
  engine::Handle<engine::GameObject> m_firstBtnbg, m_m_secondBtnbg, m_thirdBtnbg;
  engine::Handle<engine::GameObject> m_closeBtn;
  std::vector<engine::Handle<engine::GameObject>> m_firstRechargeList, m_rechargeBtnList;
  std::vector<int32_t> m_sortNeedMoneyList;
  int32_t m_rechargeMoney = 0;
  // The panel each tab shows (its toggled object).
  std::vector<engine::Handle<engine::GameObject>> m_tabPanels{3};

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  QVReplyTable m_replies{"QVFirstRechargeWindow"};
  static QVFirstRechargeWindow* m_self;
};

class QVFirstRechargePanel : public engine::Component {
 public:
  void initRechargeBtn();
  void initRechargeTextrue();
  void RechargeListen();
  // The reward glow of the item's quality inside its cell (quality 0 as 1).
  void AddSlotEff(engine::GameObject* slot, int32_t quality);

  engine::Handle<engine::GameObject> m_rechargeBtn;
  engine::Handle<uikit::UILabel> m_rechargeLabel;
  int32_t m_getRecharge = -1;  // no tier
  int32_t m_fristpayNeedMoney = 0;
  protocol::DropItems m_dropItemList;
  engine::Handle<uikit::UITexture> m_rechargeTextrue;
  engine::Handle<engine::GameObject> m_rechargeWindow;
  int32_t m_rechargeIndex = 0;
  engine::Handle<engine::GameObject> m_dropItem;
  engine::Handle<engine::GameObject> m_dropItemNode;
  // The picture file the panel asked for.
  std::string m_textureName;
  bool m_claimPending = false;

  // Fills the panel from its tier (run when the window has given it one).
  void Fill();
};
