#pragma once
// The paid event: cumulative-recharge tiers, each with a reward that can be
// claimed once its threshold is reached. The server pushes the event (7110);
// the window shows one tab per tier (the last selected at opening), the
// selected tier's rewards and one button that claims it (7111) or leads to
// the shop, with the time left. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

struct FlickerItemData {
  int Index = 0;
  int NeedMoney = 0;
  int CurMoney = 0;
  int BtnState = 0;  // 0 claimable, 1 below the threshold, 2 claimed
  protocol::DropItems Rewards;
};

// The number of tiers the event's lists agree on: the shortest of the three
// (logged when they differ).
size_t QVFlickerTierCount(const protocol::AccPaGetEventSC& info);

class QVFlickerTypeBtn : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVFlickerTypeBtn)
  void Init(const FlickerItemData* record);
  void ClickObj();
  FlickerItemData* Data() { return m_data ? &*m_data : nullptr; }

  engine::Handle<uikit::UILabel> LbValue;
  engine::Handle<engine::GameObject> SpSelect;
  std::optional<FlickerItemData> m_data;
  static engine::Handle<QVFlickerTypeBtn> m_curTypeBtn;

 protected:
  void Awake() override;
};

class QVFlickerWin : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVFlickerWin)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "Flicker/QVFlicker";

  // The event the server pushed last, shared with the window (a claim marks
  // it); none before the first push.
  static inline std::shared_ptr<protocol::AccPaGetEventSC> s_eventInfo;

  static QVFlickerWin* Create();
  static std::string TimeLabel(int64_t seconds);
  void InitTypeBtns(std::shared_ptr<protocol::AccPaGetEventSC> info);
  void InitWin(QVFlickerTypeBtn* tab);
  void InitOptionBtn(const FlickerItemData& record);
  void OptionBtnClick();
  void TimeGoFun();

  engine::Handle<engine::GameObject> TypeBtn, TypeBtnGrid, RewardItem, RewardGrid, CloseBtn, OptionBtn;
  engine::Handle<uikit::UISprite> SpBtn;
  engine::Handle<uikit::UILabel> LbBtn, LbTimeOver;
  engine::Handle<uikit::UITexture> TexBlock;
  int64_t m_time = 0;
  std::shared_ptr<protocol::AccPaGetEventSC> m_data;
  engine::Handle<QVFlickerTypeBtn> m_curSelect;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static void ShowNewCards(const protocol::GetCardsSC& cards);
  void OnClaimed();
  bool m_claiming = false;
  QVReplyTable m_replies{"QVFlickerWin"};
};

// The paid event's entry icon: shown while an event with time left is
// stored, counting the shared event's seconds down; a tap opens the window.
class QVFlickerBtn : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVFlickerBtn)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;

  void Init(std::shared_ptr<protocol::AccPaGetEventSC> info);
  void CloseTheIcon();
  void IsShowBtn(bool show);
  void TimeGoFunBtn();
  void FlickerBtnClick();

  engine::Handle<engine::GameObject> m_parentRootGrid;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The server's push of the paid event.
  QVReplyTable m_replies{"QVFlickerBtn"};
};
