#pragma once
// One message from one entity to another.

#include <any>
#include <cstdint>

class Telegram {
 public:
  int64_t mSender = 0;
  int64_t mReceiver = 0;
  int32_t mMsgId = 0;
  // Delayed: when it is due, in seconds of real time since start-up.
  // Immediate: the delay that was passed in.
  float mDispatchTime = 0;
  std::any mUserData;  // passed on untouched
};
