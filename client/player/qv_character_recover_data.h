#pragma once
// The day's creature counters the server sends with its creature data (1400):
// the recoveries and the gold purchases used today. Main thread only.

#include <cstdint>

class QVCharacterRecoverData {
 public:
  static QVCharacterRecoverData* GetInstance() {
    static QVCharacterRecoverData data;
    return &data;
  }
  void SetUseReciverTimes(int32_t resumeTimes, int32_t boughtGoldTimes) {
    m_useReciverTimes = resumeTimes;
    m_useBuyGoldTimes = boughtGoldTimes;
  }
  void Reset() { *this = QVCharacterRecoverData{}; }

  int32_t m_useReciverTimes = 0;
  int32_t m_useBuyGoldTimes = 0;
};
