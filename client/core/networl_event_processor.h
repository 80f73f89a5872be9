#pragma once
// A table of typed reply handlers by message id. For every reply frame handed
// to it, the handler of the frame's id gets the body decoded into its reply
// class (or no reply when the frame failed); a failed reply that its handler
// does not claim shows the server's error text. Main thread only.
//
// The frame type is the game connection's reply frame (the core does not know
// it): anything with `msgType` (a message id), `code` (0 is success) and
// `cmd` (the body, std::optional<std::string>, absent when empty).
//
//   NetworlEventProcessor<RspMsgCntx> table;
//   table.AddEvent<protocol::GetTaskListSC>(8001, [](const RspMsgCntx& rsp, protocol::GetTaskListSC* reply) {
//     if (!reply) return false;  // failed: let the table show the error
//     ...;
//     return true;
//   });

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "generated/protocol/messages.h"
#include "platform/wire/errors.h"
#include "platform/wire/reader.h"

// What the table needs around it: the short popup for an unclaimed failed
// reply (the window services'; without them the text goes to the warning
// log), decoding and the error log.
class NetworlEventSupport {
 public:
  static void ShowPopup(const std::string& text);
  // Decodes a body into a record; empty or absent leaves it at its defaults.
  // Throws std::runtime_error naming the record when the bytes do not decode.
  template <class T>
  static void Decode(const std::optional<std::string>& bytes, T& into, const char* what) {
    if (!bytes || bytes->empty()) return;
    try {
      wire::Reader reader{std::string_view(*bytes)};
      Read(into, reader);
    } catch (const wire::DecodeError& e) {
      throw std::runtime_error(std::string("cannot decode ") + what + ": " + e.what());
    }
  }
  // The `msg` of the error reply a failed frame carries ("" when none).
  static std::string ErrorText(const std::optional<std::string>& bytes);
  static void LogError(const std::string& text);
};

template <class Rsp>
class NetworlEventProcessor {
 public:
  // Gets the frame and the decoded reply (nullptr when the frame failed);
  // true when it has dealt with the reply, its failure included.
  template <class T>
  using Func = std::function<bool(const Rsp& rsp, T* reply)>;

  class IProcesser {
   public:
    virtual ~IProcesser() = default;
    virtual bool Action(int32_t msgId, const Rsp& rsp) = 0;
  };

  template <class T>
  class Processer final : public IProcesser {
   public:
    explicit Processer(Func<T> f) : action(std::move(f)) {}
    bool Action(int32_t /*msgId*/, const Rsp& rsp) override {
      if (rsp.code != 0) return action(rsp, nullptr);
      T reply;
      NetworlEventSupport::Decode(rsp.cmd, reply, protocol::MessageInfo<T>::kName);
      return action(rsp, &reply);
    }
    Func<T> action;
  };

  // False (logged) when the id already has a handler; the first one stays.
  template <class T>
  bool AddEvent(int32_t msgId, Func<T> handler) {
    if (actionMap.count(msgId)) {
      NetworlEventSupport::LogError("NetworlEventProcessor.AddEvent: message id " + std::to_string(msgId) +
                                           " already has a handler");
      return false;
    }
    actionMap.emplace(msgId, std::make_unique<Processer<T>>(std::move(handler)));
    return true;
  }

  void RemoveEvent(int32_t msgId) { actionMap.erase(msgId); }
  bool HasEvent(int32_t msgId) const { return actionMap.count(msgId) != 0; }

  // True when the handler of the frame's id dealt with it.
  bool Process(const Rsp& rsp) {
    const auto msgId = static_cast<int32_t>(rsp.msgType);
    auto it = actionMap.find(msgId);
    if (it == actionMap.end()) return false;
    try {
      if (it->second->Action(msgId, rsp)) return true;
    } catch (const std::exception& e) {
      NetworlEventSupport::LogError("NetworlEventProcessor.Process " + std::to_string(msgId) + ": " + e.what());
    } catch (...) {
      NetworlEventSupport::LogError("NetworlEventProcessor.Process " + std::to_string(msgId) + ": unknown error");
    }
    if (rsp.code != 0) NetworlEventSupport::ShowPopup(NetworlEventSupport::ErrorText(rsp.cmd));
    return false;
  }

  std::map<int32_t, std::unique_ptr<IProcesser>> actionMap;
};
