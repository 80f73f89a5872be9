#pragma once
// The currency bar at the top of the city and feature screens: gold,
// crystal, action points with their limit and the count-down to the next
// point, city ore and one feature currency at a time, with the purchases
// behind its plus buttons. The action-point state is shared by every bar
// and outlives them; it is cleared when the client returns to the login
// window. Main thread only.

#include <cstdint>

#include "client/city/qv_city_listeners.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVCurrencyController : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCurrencyController)

  struct ActionPowerCntx {
    int32_t m_currAp = 0;
    float m_countDownTime = 0;  // seconds from m_lastRealTime to the next point
    int32_t m_maxAp = 0;
    int32_t m_sellingApAmount = 0;
    int32_t m_needCrystal = 0;
    int32_t m_leftBuyTime = 0;
    float m_lastRealTime = 0;  // real time the current wait began; 0: not started
  };

  // The bar that is alive; without one, a bar object outside any screen
  // (its dialogs and requests work).
  static QVCurrencyController* GetInstance();
  static ActionPowerCntx& ApContext();
  // A fresh, all-zero action-point state (the return to the login window).
  static void ResetApContext();

  void ShowBuyApWindow();
  void ShowBuyOrePanel();
  void UpdateAllCurrency();
  void UpdateCurrencyById(int32_t id, int32_t lastValue);
  void HidePanel(bool isHide);
  void GotoRechargeWindow();

  void ShowHonorCurrency(bool isShow);
  void ShowStarClasticCurrency(bool isShow);
  void ShowPvpCurrency(bool isShow);
  void ShowRealPvpCurrency(bool isShow);
  void ShowShinningRollCurrency(bool isShow);
  void ShowSupplicationCurrency(bool isShow);
  void ShowFriendNumCurrency(bool isShow);

  bool isApCountDown() const { return m_isApCountDown; }
  // A purchase sent and not answered yet: another confirmation sends nothing.
  bool apPurchasePending() const { return m_apBuyPending; }
  bool orePurchasePending() const { return m_oreBuyPending; }

  static QVCurrencyController* m_self;

  engine::Handle<uikit::UILabel> m_goldLabel, m_crystalLabel, m_apLabel, m_oreLabel, m_honorLabel,
      m_starClasticLabel, m_apCountDownLabel, m_friendNumLabel, m_pvpBookNumLabel, m_realPvpNumLabel,
      m_shinningRollLabel, m_supplicationLabel;
  engine::Handle<engine::GameObject> m_addGoldBtn, m_addCrystalBtn, m_addApBtn, m_addOreBtn;
  engine::Handle<engine::GameObject> m_oreBarSet, m_honorBarSet, m_starClasticBarSet, m_friendNumBarset, m_pvpBookSet,
      m_apSet, m_realPvpSet, m_shinningRollSet, m_supplicationSet;
  engine::Handle<engine::GameObject> m_camera;
  int32_t m_startOreNum = 0;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void DeclareReplies();
  void StartApCountDown();
  void StopApCountDown();
  engine::Routine ApCountDown();
  engine::Routine LerpNum(int32_t firstNum, int32_t lastNum, float time);
  engine::Routine DelayedOre(float delay);
  static constexpr float kPurchaseTimeout = 15;
  static bool MaySend(bool& pending, float& sentAt);
  void BuyAp();
  void BuyOre();
  void ShowApLabel();
  void FindWidgets();

  bool m_isApCountDown = false;
  bool m_apBuyPending = false;
  bool m_oreBuyPending = false;
  float m_apBuySentAt = 0, m_oreBuySentAt = 0;
  bool m_started = false;
  bool m_inApStep = false;
  QVCityListeners m_listeners;
  QVReplyTable m_replies{"QVCurrencyController"};
};
