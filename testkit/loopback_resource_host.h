#pragma once
// A loopback resource host for download tests: serves files from memory by
// path with byte ranges ("Range: bytes=N-" and "N-M"), and scripted faults
// per path. Binds 127.0.0.1 on a port the OS chooses.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace testkit {

enum class ResourceFault {
  None,
  IgnoreRange,    // answers a range request with 200 and the whole file
  NotFound,       // 404
  RangeNotSatisfiable,  // 416 to every request
  CutShort,       // announces the full length, sends `cutAfter` bytes, closes
  NoLength,       // chunked: no Content-Length
  WrongRange,     // 206 with a Content-Range that starts elsewhere
};

struct ResourceScript {
  ResourceFault fault = ResourceFault::None;
  uint64_t cutAfter = 0;  // CutShort: body bytes sent before closing
  std::chrono::milliseconds delay{0};  // before the reply (ends early on Stop)
  int times = -1;  // how many requests the fault applies to; -1 every one
};

struct ResourceRequest {
  std::string path;
  std::string range;  // the Range header, empty when none
};

class LoopbackResourceHost {
 public:
  LoopbackResourceHost();
  ~LoopbackResourceHost();
  LoopbackResourceHost(const LoopbackResourceHost&) = delete;
  LoopbackResourceHost& operator=(const LoopbackResourceHost&) = delete;

  bool Start();
  void Stop();
  int port() const { return port_; }
  std::string Url(const std::string& path) const;

  void Serve(const std::string& path, std::string bytes);
  void Script(const std::string& path, ResourceScript script);

  std::vector<ResourceRequest> Requests() const;

 private:
  bool WaitDelay(std::chrono::milliseconds delay);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool stopping_ = false;
  std::map<std::string, std::string> files_;
  std::map<std::string, ResourceScript> scripts_;
  std::vector<ResourceRequest> requests_;
};

}  // namespace testkit
