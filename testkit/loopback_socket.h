#pragma once
// Socket chores the loopback servers share.

#include <string>

namespace testkit {

// A listening TCP socket on 127.0.0.1 at a port the OS chooses; -1 (logged
// with `who`) when it cannot be had.
int ListenOnLoopback(int& port, const char* who);
// Writes all of `bytes`; false when the peer is gone.
bool SendAll(int fd, const std::string& bytes);

}  // namespace testkit
