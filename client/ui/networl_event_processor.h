#pragma once
// A controller's reply handlers in their typed form: by message id, a handler
// that gets the frame and the body decoded into its reply class (nullptr when
// the frame was refused) and answers whether it dealt with the reply. A
// refused reply that its handler does not claim shows the server's text in the
// shared toast. It is a form over a window's reply table (QVReplyTable), the
// one it owns: the same decode path, the same toast, the same life (Listen /
// Stop), and the table's own entries (Always, When) for what the typed form
// does not say. Main thread only.
//
//   processor.AddEvent<protocol::GetTaskListSC>(8001, [](const auto& rsp, protocol::GetTaskListSC* reply) {
//     if (!reply) return false;  // refused: let the toast show the server's text
//     ...;
//     return true;
//   });
//   processor.Listen();

#include <cstdint>
#include <exception>
#include <functional>
#include <set>
#include <source_location>
#include <string>
#include <utility>

#include "client/ui/qv_reply_table.h"

class NetworlEventProcessor {
 public:
  using Frame = QVReplyTable::Frame;
  // True when it has dealt with the reply, its refusal included.
  template <class T>
  using Func = std::function<bool(const Frame& rsp, T* reply)>;

  // `owner` names the controller in the log.
  explicit NetworlEventProcessor(std::string owner = "NetworlEventProcessor")
      : m_owner(owner), m_table(std::move(owner)) {}
  // The entries hold this processor: it neither copies nor moves.
  NetworlEventProcessor(const NetworlEventProcessor&) = delete;
  NetworlEventProcessor& operator=(const NetworlEventProcessor&) = delete;

  // False (logged) when the id already has a handler; the first one stays.
  template <class T>
  bool AddEvent(int32_t msgId, Func<T> handler) {
    if (!m_ids.insert(msgId).second) {
      LogError("NetworlEventProcessor.AddEvent: message id " + std::to_string(msgId) + " already has a handler");
      return false;
    }
    QVReplyTable::FrameFn run = [this, handler = std::move(handler)](const Frame& frame) {
      Handle(frame, [&]() -> bool {
        if (frame.code != 0) return handler(frame, nullptr);
        T reply{};
        if (!QVReplyTable::Decode(frame, reply, m_owner)) throw Undecodable{};
        return handler(frame, &reply);
      });
    };
    m_table.OnFrame(msgId, run, run);
    return true;
  }
  template <class T>
  bool AddEvent(QVReplyTable::Id msgId, Func<T> handler) {
    return AddEvent<T>(QVNetworkProtocol::ToInt(msgId), std::move(handler));
  }

  void RemoveEvent(int32_t msgId);
  bool HasEvent(int32_t msgId) const { return m_ids.count(msgId) != 0; }

  // Hands one frame to the handler of its id, as the broadcast does while
  // listening; true when that handler dealt with it.
  bool Process(const Frame& rsp);

  // Takes every reply broadcast from now on (for as long as `life` lives).
  void Listen(engine::Object* life = nullptr, std::source_location where = std::source_location::current()) {
    m_table.Listen(life, where);
  }
  void Stop() { m_table.Stop(); }
  // The table under it, for its entries the typed form has no word for.
  QVReplyTable& table() { return m_table; }

 private:
  struct Undecodable {};  // logged by the table's decode path
  // Runs `call`, keeps its answer, logs what it throws and shows the toast
  // for a refusal nobody claimed.
  void Handle(const Frame& frame, const std::function<bool()>& call);
  void LogError(const std::string& text) const;

  std::string m_owner;
  QVReplyTable m_table;
  std::set<int32_t> m_ids;
  bool m_claimed = false;  // the answer of the handler that ran last
};
