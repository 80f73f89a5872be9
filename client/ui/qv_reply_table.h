#pragma once
// A window's replies as a table from message id to handler. The table listens
// to the reply broadcast once, runs the entry of a frame's id only, decodes the
// body through one path and shows the server's text in the shared toast when
// the reply was refused, unless the entry takes refusals itself. It stops with
// its window: Stop, its destructor, or the death of the object it listens for
// (a weak handle), so no handler runs on a destroyed window. Main thread only.
//
//   m_replies.On<protocol::TitleInfoSyncS>(ProtocolId::E_..., [this](const auto& s) { Apply(s); });
//   m_replies.Listen(this);   // OnEnable
//   m_replies.Stop();         // OnDisable

#include <cstdint>
#include <functional>
#include <map>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#include "client/core/qv_reply_routes.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_protocol.h"
#include "client/protocol/codec.h"
#include "platform/engine/object.h"

class QVReplyTable {
 public:
  using Frame = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  using Id = QVNetworkProtocol::ProtocolId;
  using FrameFn = std::function<void(const Frame&)>;

  // `owner` names the window in the log lines of bodies that do not decode.
  explicit QVReplyTable(std::string owner) : m_owner(std::move(owner)) {}
  // A copied window declares and listens on its own.
  QVReplyTable(const QVReplyTable& other) : m_owner(other.m_owner) {}
  QVReplyTable& operator=(const QVReplyTable&) { return *this; }
  ~QVReplyTable() { Stop(); }

  // `fn(const T&)` with the decoded body of an accepted reply (defaults for an
  // empty body); a refused reply shows the shared toast. Declaring an id again
  // replaces its entry.
  template <class T, class F>
  QVReplyTable& On(int32_t id, F&& fn) {
    return Put(id, Decoding<T>(std::forward<F>(fn)), &ShowRefusal);
  }
  // The same, but a refused reply goes to `refused(const Frame&)` instead of
  // the toast (which it may still show with ShowRefusal).
  template <class T, class F, class R>
  QVReplyTable& On(int32_t id, F&& fn, R&& refused) {
    return Put(id, Decoding<T>(std::forward<F>(fn)), FrameFn(std::forward<R>(refused)));
  }
  // An accepted reply whose body does not matter: `fn()`.
  template <class F>
  QVReplyTable& OnDone(int32_t id, F&& fn) {
    return Put(id, [fn = std::forward<F>(fn)](const Frame&) { fn(); }, &ShowRefusal);
  }
  template <class F, class R>
  QVReplyTable& OnDone(int32_t id, F&& fn, R&& refused) {
    return Put(id, [fn = std::forward<F>(fn)](const Frame&) { fn(); }, FrameFn(std::forward<R>(refused)));
  }
  // The whole frame, refused or not, for an entry that reads the code itself.
  QVReplyTable& OnFrame(int32_t id, FrameFn fn);
  // The accepted frame undecoded to `fn` (an entry that reads a body that may
  // not decode its own way), a refused one to `refused`.
  QVReplyTable& OnFrame(int32_t id, FrameFn fn, FrameFn refused) { return Put(id, std::move(fn), std::move(refused)); }
  // `fn()` first for every frame of the id, refused, undecodable or not (frees
  // a one-shot button). Alone it adds no outcome: a refusal shows nothing.
  QVReplyTable& Always(int32_t id, std::function<void()> fn);

  template <class T, class F>
  QVReplyTable& On(Id id, F&& fn) {
    return On<T>(QVNetworkProtocol::ToInt(id), std::forward<F>(fn));
  }
  template <class T, class F, class R>
  QVReplyTable& On(Id id, F&& fn, R&& refused) {
    return On<T>(QVNetworkProtocol::ToInt(id), std::forward<F>(fn), std::forward<R>(refused));
  }
  template <class F>
  QVReplyTable& OnDone(Id id, F&& fn) {
    return OnDone(QVNetworkProtocol::ToInt(id), std::forward<F>(fn));
  }
  template <class F, class R>
  QVReplyTable& OnDone(Id id, F&& fn, R&& refused) {
    return OnDone(QVNetworkProtocol::ToInt(id), std::forward<F>(fn), std::forward<R>(refused));
  }
  QVReplyTable& OnFrame(Id id, FrameFn fn) { return OnFrame(QVNetworkProtocol::ToInt(id), std::move(fn)); }
  QVReplyTable& OnFrame(Id id, FrameFn fn, FrameFn refused) {
    return OnFrame(QVNetworkProtocol::ToInt(id), std::move(fn), std::move(refused));
  }
  QVReplyTable& Always(Id id, std::function<void()> fn) { return Always(QVNetworkProtocol::ToInt(id), std::move(fn)); }

  // Frames pass only while `open()` answers true (a window that ignores its
  // replies while a state lasts); empty lets every frame pass.
  QVReplyTable& When(std::function<bool()> open) {
    m_open = std::move(open);
    return *this;
  }

  // Subscribes once (again changes nothing but the life) for as long as
  // `life` lives; null listens until Stop.
  void Listen(engine::Object* life = nullptr, std::source_location where = std::source_location::current());
  void Stop();
  // Forgets every entry and stops.
  void Clear();
  bool Listening() const { return m_listening; }
  bool Has(int32_t id) const { return m_entries.count(id) != 0; }

  // Runs the entry of the frame's id as a broadcast would; false without one.
  bool Run(const Frame& frame) const;

  // Where each table listening without a life now was set listening.
  static std::vector<QVReplySite> StandingSites();

  // The shared refusal toast: the text of the frame's `ErrSC`, escaped.
  static void ShowRefusal(const Frame& frame);

  // The one decode path of a reply body: an absent or empty body leaves `msg`
  // at its defaults; a body that does not decode is logged under `owner` and
  // gives false, and the caller keeps what it had.
  template <class T>
  static bool Decode(const Frame& frame, T& msg, const std::string& owner) {
    if (!frame.cmd || frame.cmd->empty() || protocol::Decode(std::string_view(*frame.cmd), msg)) return true;
    LogUndecodable(owner, QVNetworkProtocol::ToInt(frame.msgType));
    return false;
  }

 private:
  struct Entry {
    std::function<void()> always;
    FrameFn accepted;
    FrameFn refused;
  };

  template <class T, class F>
  FrameFn Decoding(F&& fn) const {
    return [owner = m_owner, fn = std::forward<F>(fn)](const Frame& frame) {
      T msg{};
      if (Decode(frame, msg, owner)) fn(msg);
    };
  }
  QVReplyTable& Put(int32_t id, FrameFn accepted, FrameFn refused);
  static void LogUndecodable(const std::string& owner, int32_t id);
  static std::map<const QVReplyTable*, QVReplySite>& Standing();

  std::string m_owner;
  std::map<int32_t, Entry> m_entries;
  std::function<bool()> m_open;
  engine::Handle<engine::Object> m_life;
  bool m_bound = false;  // listening for a life (not for ever)
  bool m_listening = false;
};
