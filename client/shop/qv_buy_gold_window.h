#pragma once
// Gold for crystals (a VIP-limited number a day, dearer by the gold price
// table), stamina for crystals (the server's offer), and the stamina
// recovery countdown the server sends. Main thread only.

#include <cstdint>
#include <string>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVBuyGoldWindow : public engine::Component {
 public:
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "CommonWindows/BuyGoldWindow_UI Root";

  static QVBuyGoldWindow* _Create();
  static QVBuyGoldWindow* GetInstance() { return m_self; }

  void Show();
  // True when a gold purchase is left today.
  static bool CanNotBuyGold();
  // The offer text; empty (logged) when the next purchase has no price row.
  static std::string GetBuyGoldPromptContent();
  void OnConfirm();
  void BtnOnClickHandler(engine::GameObject* go);
  void ShowBuyVip();
  static void GotoRechargeWindow();

  engine::Handle<uikit::UILabel> m_title, m_content, m_twoBtnLeftLabel, m_twoBtnRightLabel;
  engine::Handle<engine::GameObject> m_twoBtnLeftGo, m_twoBtnRightGo, m_camera;
  bool m_buyPending = false;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine ShowWindow();
  engine::Routine HideWindow();
  void SetScale(float s);
  float Scale() const;
  QVReplyTable m_replies{"QVBuyGoldWindow"};
  static QVBuyGoldWindow* m_self;
};

class QVAddTiredBtn : public engine::Component {
 public:
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  void AddTiredClick();
  void ShowBuyApWindow();
  void BuyTiredReq();

  int32_t m_leaveTime = 0;
  int32_t m_needCrystal = 0;
  int32_t m_sellingTiredNum = 0;
  bool m_buyPending = false;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  QVReplyTable m_replies{"QVAddTiredBtn"};
};

class QVGetTiredData {
 public:
  static QVGetTiredData* GetInstance();
  void SetTiredRemainTime(int32_t remainTime);
  void ResetTiredTime();

  int32_t m_tiredRemainTime = 0;
  float m_lastTime = 0;
};
