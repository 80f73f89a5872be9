#pragma once
// The UI runner: keeps the shop's VIP page arrows and titles in step with the
// page scrolled to, holds the named UI system's reply gate open while it is
// switched on, and handles the activity and counter-attack notices. Main
// thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "client/core/qv_date_time.h"
#include "client/core/qv_singleton.h"
#include "platform/uikit/ui_widget.h"

class QVUISystemRun : public QVMonoSingleton<QVUISystemRun> {
 public:
  void SetArenaRun(bool on, uikit::UILabel* label1, uikit::UILabel* label2, int time1, int time2);
  void SetShopRun(bool on, engine::GameObject* vipPageView);
  void AddMegLister();
  void RemoveMegLister();
  void AddMegListerBackAttack();
  void RemoveMegListerBackAttack();
  void MesgData(int code);
  bool GetIsGame() const;
  // "hh:mm:ss" of a number of seconds (hours may have more digits); nothing
  // for a negative number.
  std::optional<std::string> GetDJS(int seconds);
  static QVDateTime ToDateTimes(int64_t milliseconds);

  bool m_bQVArena = false;
  bool m_bqvShop = false;
  std::array<engine::Handle<uikit::UILabel>, 2> m_RunLabel;
  std::array<int, 2> m_RunLabelTime{0, 0};
  engine::Handle<engine::GameObject> m_ShopVipObj;
  int m_VipPages = 0;
  bool m_bActivityIngData_1 = false, m_bActivityIngData_2 = false, m_bActivityIngData_3 = false;
  bool m_bStar = false;
  bool m_bScreenGo = true;
  bool m_LightOneCradGet = false, m_LightOneCradGet_1 = false, m_LightOneCradGet_2 = false;
  int m_starRoto = 0, m_starRoto_1 = 0;
  static bool m_BackAttack;
  engine::Handle<uikit::UILabel> m_BackAttackLable, m_BackAttackLable_1;
  int m_BackAllTime = 0;
  int m_BackAttack_1 = 0;
  int64_t m_BackOldTime = 0;
  std::string m_AllHours = "00", m_AllMinutes = "00", m_Seconds = "00";

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;
};
