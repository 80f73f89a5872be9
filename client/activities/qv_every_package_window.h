#pragma once
// The recharge-day gift packs (window 140): the days with a recharge as a
// row of markers up to the second day term, today's total, the event time
// and conditions, and three packs with their items and claim buttons (7113).
// The city's 7112 reply opens it with that reply; every later showing asks
// for fresh data. Short replies (fewer packs, items or day terms, a term past
// the markers) draw what there is. Main thread only.

#include <array>
#include <optional>
#include <string>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVEveryPackageWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVEveryPackageWindow)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "EveryPackage/EveryPackageWindow";
  static constexpr int kMarkers = 7;
  static constexpr int kHolders = 4;
  static constexpr int kPacks = 3;

  static QVEveryPackageWindow* CreateWindow();
  static QVEveryPackageWindow* Instance() { return m_self.Get(); }
  // The city's opening on its 7112 reply: the open window takes the reply
  // itself; otherwise a new one shows the last reply without asking again.
  static void OpenFromCity();
  // The last successful 7112 reply seen (kept for the city's opening).
  static std::optional<protocol::DdGiftPackSC>& LastReply();

  void DataInit(const protocol::DdGiftPackSC& data) { m_data = data; }
  void ShowWindow();
  static std::string GetChineseNumberWord(int n);
  void RefreshData() {}

  void GetOndDayGift() { Claim(0); }
  void GetThreeDayGift() { Claim(1); }
  void GetFiveDayGift() { Claim(2); }
  void CloseWin();
  void GoRecharge();
  void OnClaimed(const protocol::DdGiftPackCollectSC& done);

  std::array<engine::Handle<uikit::UISprite>, kMarkers> m_highLightDaySprite;
  engine::Handle<uikit::UILabel> m_daysDes, m_allCharageDes, m_activityTimeDes, m_detailDes, m_detailDes2;
  std::array<engine::Handle<engine::GameObject>, kPacks> m_getGiftBtn;
  std::array<engine::Handle<uikit::UISprite>, kPacks> m_getGiftBg;
  std::array<std::array<engine::Handle<engine::GameObject>, kHolders>, kPacks> m_slotsParent;
  std::array<engine::Handle<uikit::UILabel>, kPacks> m_title;
  engine::Handle<engine::GameObject> m_closeBtn, m_recharageBtn;
  std::optional<protocol::DdGiftPackSC> m_data;
  bool StartFromOther = false;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Claim(int index);
  void ShowPack(int k);
  void ShowDayGiftBtn(int k, int state);
  static engine::Handle<QVEveryPackageWindow> m_self;
  QVReplyTable m_replies{"QVEveryPackageWindow"};
  bool started_ = false;
};
