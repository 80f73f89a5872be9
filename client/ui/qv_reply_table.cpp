#include "client/ui/qv_reply_table.h"

#include "client/core/qv_macro.h"
#include "client/net/qv_request_failures.h"
#include "client/ui/qv_popup_window.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/markup.h"

QVReplyTable& QVReplyTable::OnFrame(int32_t id, FrameFn fn) {
  FrameFn both = fn;
  return Put(id, std::move(fn), std::move(both));
}

QVReplyTable& QVReplyTable::Always(int32_t id, std::function<void()> fn) {
  m_entries[id].always = std::move(fn);
  return *this;
}

QVReplyTable& QVReplyTable::Put(int32_t id, FrameFn accepted, FrameFn refused) {
  Entry& entry = m_entries[id];
  entry.accepted = std::move(accepted);
  entry.refused = std::move(refused);
  return *this;
}

std::map<const QVReplyTable*, QVReplySite>& QVReplyTable::Standing() {
  static auto* standing = new std::map<const QVReplyTable*, QVReplySite>();
  return *standing;
}

std::vector<QVReplySite> QVReplyTable::StandingSites() {
  std::vector<QVReplySite> out;
  for (const auto& [table, site] : Standing()) out.push_back(site);
  return out;
}

void QVReplyTable::Listen(engine::Object* life, std::source_location where) {
  m_life = engine::Handle<engine::Object>(life);
  m_bound = life != nullptr;
  if (m_bound)
    Standing().erase(this);
  else
    Standing()[this] = QVReplySite::Of(where);
  // Adding again is harmless (the broadcaster keeps one handler per owner)
  // and subscribes anew after the broadcaster was reset.
  m_listening = true;
  events::Messenger::AddListener<Frame>(QVMacro::CST_NETWORK_CMD, this, [this](const Frame& frame) {
    if (m_bound && !m_life) return Stop();
    Run(frame);
  });
  // A request given up with no reply runs its `Always` hook as an answer
  // would (frees a one-shot button); it shows nothing.
  QVRequestFailures::Add(this, [this](int32_t id) {
    if (m_bound && !m_life) return Stop();
    auto it = m_entries.find(id);
    if (it == m_entries.end() || !it->second.always || (m_open && !m_open())) return;
    const std::function<void()> always = it->second.always;
    always();
  });
}

void QVReplyTable::Stop() {
  Standing().erase(this);
  if (!m_listening) return;
  m_listening = false;
  events::Messenger::RemoveListener<Frame>(QVMacro::CST_NETWORK_CMD, this);
  QVRequestFailures::Remove(this);
}

void QVReplyTable::Clear() {
  Stop();
  m_entries.clear();
}

bool QVReplyTable::Run(const Frame& frame) const {
  auto it = m_entries.find(QVNetworkProtocol::ToInt(frame.msgType));
  if (it == m_entries.end()) return false;
  if (m_open && !m_open()) return true;
  // Copies: a handler may close the window and this table with it.
  const std::function<void()> always = it->second.always;
  const FrameFn fn = frame.code != 0 ? it->second.refused : it->second.accepted;
  if (always) always();
  if (fn) fn(frame);
  return true;
}

void QVReplyTable::ShowRefusal(const Frame& frame) {
  // The toast reads markup: the server's text shows as given.
  QVPopupWindow::ShowPopupWindow(uikit::EscapeMarkup(QVNetworkProtocol::QVProtocol::GetErrorMsg(frame)));
}

void QVReplyTable::LogUndecodable(const std::string& owner, int32_t id) {
  engine::Debug::LogError(owner + ": the reply " + std::to_string(id) + " does not decode; kept as it was");
}
