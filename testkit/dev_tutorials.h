#pragma once
// What the dev server keeps of one trainer's guides: the finished guides
// and recorded key steps the login data sends (6603), the skip flag, and
// what the client reported since (6604 finished guides, 6605 key steps,
// 6606 taps), in order.

#include <cstdint>
#include <vector>

namespace testkit {

class DevServer;

struct DevGuideState {
  // A trainer who plays has finished the sample guides.
  std::vector<int32_t> finishedGuides{1, 2};
  std::vector<int32_t> keySteps;
  bool skipGuide = false;
  std::vector<int32_t> completed;  // 6604 as received (-1: stop all)
  std::vector<int32_t> taps;       // 6606 as received
  // The next this many taps get no answer at all.
  int32_t unansweredTaps = 0;
};

void InstallDevTutorials(DevServer& server);

}  // namespace testkit
