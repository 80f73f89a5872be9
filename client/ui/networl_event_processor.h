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
#include <map>
#include <memory>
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

  // One table entry: runs its handler on a frame of its id.
  class IProcesser {
   public:
    virtual ~IProcesser() = default;
    virtual bool Action(int32_t msgId, const Frame& rsp) = 0;
  };
  template <class T>
  class Processer final : public IProcesser {
   public:
    Processer(const NetworlEventProcessor& owner, Func<T> fn) : owner_(owner), action(std::move(fn)) {}
    // Throws Undecodable when an accepted body does not decode (logged).
    bool Action(int32_t, const Frame& rsp) override {
      if (rsp.code != 0) return action(rsp, nullptr);
      T reply{};
      if (!QVReplyTable::Decode(rsp, reply, owner_.m_owner)) throw Undecodable{};
      return action(rsp, &reply);
    }

   private:
    const NetworlEventProcessor& owner_;
    Func<T> action;
  };

  // False (logged) when the id already has a handler; the first one stays.
  template <class T>
  bool AddEvent(int32_t msgId, Func<T> handler) {
    if (actionMap.count(msgId)) {
      LogError("NetworlEventProcessor.AddEvent: message id " + std::to_string(msgId) + " already has a handler");
      return false;
    }
    auto entry = std::make_shared<Processer<T>>(*this, std::move(handler));
    actionMap.emplace(msgId, entry);
    QVReplyTable::FrameFn run = [this, msgId, entry](const Frame& frame) {
      Handle(frame, [&]() -> bool { return entry->Action(msgId, frame); });
    };
    m_table.OnFrame(msgId, run, run);
    return true;
  }
  template <class T>
  bool AddEvent(QVReplyTable::Id msgId, Func<T> handler) {
    return AddEvent<T>(QVNetworkProtocol::ToInt(msgId), std::move(handler));
  }

  void RemoveEvent(int32_t msgId);
  bool HasEvent(int32_t msgId) const { return actionMap.count(msgId) != 0; }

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
  // The handler of each message id; the table's entries run them.
  std::map<int32_t, std::shared_ptr<IProcesser>> actionMap;
  bool m_claimed = false;  // the answer of the handler that ran last
};
