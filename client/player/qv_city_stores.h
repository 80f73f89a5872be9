#pragma once
// Small shared stores the main city reads and other areas fill: the mystical
// shop's open time, the timed creature reward and the city mine. Countdowns
// keep the seconds the server sent and the real time since start-up they were
// stored at, so a new map scene resumes them. Main thread only.

#include <cstdint>
#include <optional>

#include "generated/protocol/messages.h"

class QVMysticalShopData {
 public:
  static QVMysticalShopData* GetInstance();
  // Stores the seconds the shop stays open from now (it stores, whatever its name says).
  void GetMysticalRemainTime(int32_t seconds);
  void ResetShopTime() { *this = {}; }

  int32_t m_mysticalRemainTime = 0;
  float m_lastMysticalTime = 0;
};

class QVGetHeroData {
 public:
  static QVGetHeroData* GetInstance();
  // Stores a reward state reply (6508): -1 seconds when no reward runs.
  void SetState(const protocol::HeroGetStateSC& state);
  // The logout's clean-up.
  void CleanGetHeroData() { *this = {}; }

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
