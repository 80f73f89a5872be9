#pragma once
// Small shared stores the main city reads and other areas fill: the mystical
// shop's open time, the timed creature reward, the city mine and the
// server's activity switches. Countdowns keep the seconds the server sent and
// the real time since start-up they were stored at, so a new map scene
// resumes them. Main thread only.

#include <cstdint>
#include <optional>

#include "generated/protocol/messages.h"

class QVMysticalShopData {
 public:
  static QVMysticalShopData* GetInstance();
  // Stores the seconds the shop stays open from now.
  void SetRemainTime(int32_t seconds);
  void Reset() { *this = {}; }

  int32_t m_mysticalRemainTime = 0;
  float m_lastMysticalTime = 0;
};

class QVGetHeroData {
 public:
  static QVGetHeroData* GetInstance();
  // Stores a reward state reply (6508): -1 seconds when no reward runs.
  void SetState(const protocol::HeroGetStateSC& state);
  void Reset() { *this = {}; }

  int32_t m_getHeroRemainTime = -1;
  float m_getHerolastTime = 0;
  int32_t m_id = 0;
};

class QVMineralData {
 public:
  static QVMineralData* GetInstance();
  int32_t GetMineralNum() const { return m_mineralNum; }
  void Reset() { *this = {}; }

  int32_t m_mineralNum = 0;
  int32_t m_buyedOreTimes = 0;
};

class QVLocalActivityDataMgr {
 public:
  enum ActivityType {
    E_VIP_GIFT = 28,
    E_FLASH_COMING = 29,
    E_TURN_TABLE = 30,
    E_LIMIT_MYTHICAL = 32,
    E_LOOP_CHARGING = 33,
    E_FLASH_THEME = 34,
    E_RANK_RECHARGE = 36,
    E_RANK_DIANMOND = 37,
    E_SEVEN_TARGET = 49,
    E_QUARTERLYPASS = 55,
  };

  static QVLocalActivityDataMgr* GetInstance();
  void SetActivitySwitchInfo(const protocol::ActSwitchSC& info) { m_actSwitch = info; }
  // The stored switches (none before the first 7140); writable, as review
  // mode closes them in place.
  std::optional<protocol::ActSwitchSC>& GetActivitySwitchInfo() { return m_actSwitch; }
  bool IsZqflClaimed() const { return m_zqflClaimed; }
  void Reset() { *this = {}; }

  bool m_zqflClaimed = false;

 private:
  std::optional<protocol::ActSwitchSC> m_actSwitch;
};
