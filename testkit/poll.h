#pragma once
// Waiting in tests without sleeping for a fixed time: poll a condition until
// it holds or a deadline passes.

#include <chrono>
#include <functional>

namespace testkit {

// Calls `step` (may be empty) and then `done` until `done` is true or
// `timeout` passes; answers whether it became true.
bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10),
               const std::function<void()>& step = {});

}  // namespace testkit
