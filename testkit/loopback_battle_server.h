#pragma once
// A loopback real-time battle server for tests: reads the channel's outgoing
// frames, answers them by script per message id and pushes frames on demand.
// One connection at a time; binds 127.0.0.1 on a port the OS chooses.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testkit/script_frame.h"

#include "testkit/loopback_socket.h"

namespace testkit {

struct ChannelMessage {
  int32_t id = 0;
  std::string body;  // unscrambled
};

class LoopbackBattleServer {
 public:
  LoopbackBattleServer();  // the protocol key of the client's settings
  explicit LoopbackBattleServer(std::string channelKey);
  ~LoopbackBattleServer();

  bool Start();
  void Stop();
  int port() const { return listener_.port(); }

  // Frames sent back for every message with this id.
  void On(int32_t id, std::vector<ScriptFrame> replies);
  // To the current connection; false without one.
  bool Push(const ScriptFrame& frame);
  bool PushRaw(const std::string& bytes);
  // Closes the current connection from the server side.
  void DropConnection();

  size_t ConnectionCount() const;
  bool Connected() const;
  std::vector<ChannelMessage> Messages() const;
  bool WaitForConnections(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  bool WaitForMessages(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // Until the current connection has ended (either side closed it).
  bool WaitForDisconnect(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  void Run();
  void Serve(int fd);
  bool SendLocked(const std::string& bytes);  // needs writeMutex_

  std::string key_;
  LoopbackListener listener_;
  std::thread thread_;

  std::mutex writeMutex_;  // the current connection's socket
  int clientFd_ = -1;

  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  std::map<int32_t, std::vector<ScriptFrame>> scripts_;
  std::vector<ChannelMessage> messages_;
  size_t connections_ = 0;
  bool connected_ = false;
};

}  // namespace testkit
