#pragma once
// Waiting in tests without sleeping for a fixed time: poll a condition until
// it holds or a deadline passes.

#include <chrono>
#include <functional>

namespace testkit {

// Calls `step` (may be empty) and then `done` until `done` is true or `timeout` passes; answers whether it became
// true. A look that ran no frame is taken again once other threads' work reports (work_signal.h), or at the end.
bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10),
               const std::function<void()>& step = {});

}  // namespace testkit
