#pragma once
// A process-wide record of small client-side states that belong to no store
// of their own. Main thread only.

// Today's sign-in status, as the sign-in window last decided it.
enum class RegnStatus : int {
  REGN_NO_NOVIP = 0,    // not taken; the day has no VIP reward
  REGN_NO_YESVIP = 1,   // not taken; the day has a VIP reward
  REGN_YES_YESVIP = 2,  // base reward taken; the VIP reward still open
  REGN_OVER_NOVIP = 3,  // day complete without a VIP reward
  REGN_OVER_YESVIP = 4, // day complete with its VIP reward
  MAX = 5,
};

class QVOtherDataMgr {
 public:
  static QVOtherDataMgr* SharedInstance() {
    static QVOtherDataMgr instance;
    return &instance;
  }
  // For tests: the state of a fresh process.
  static void ResetForTests() { *SharedInstance() = QVOtherDataMgr(); }

  RegnStatus m_RegnStatus = RegnStatus::REGN_NO_NOVIP;
};
