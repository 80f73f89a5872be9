/*
 * Defines the shared stores, each built on its first use, and the writers that pair a server
 * countdown with the time it arrived.
 */
#include "client/player/qv_city_stores.h"

#include "platform/engine/scheduler.h"

QVMysticalShopData* QVMysticalShopData::GetInstance() {
  static QVMysticalShopData instance;
  return &instance;
}

void QVMysticalShopData::GetMysticalRemainTime(int32_t seconds) {
  m_mysticalRemainTime = seconds;
  // The stamp belongs to this value: a later reader subtracts the time passed since.
  m_lastMysticalTime = engine::Time::realtimeSinceStartup();
}

QVGetHeroData* QVGetHeroData::GetInstance() {
  static QVGetHeroData instance;
  return &instance;
}

void QVGetHeroData::SetState(const protocol::HeroGetStateSC& state) {
  m_getHeroRemainTime = state.playerGetTime;
  m_id = state.id;
  m_getHerolastTime = engine::Time::realtimeSinceStartup();
}

QVMineralData* QVMineralData::GetInstance() {
  static QVMineralData instance;
  return &instance;
}

