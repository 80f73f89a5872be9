/*
 * Passes a frame to the table, whose typed entries call back into Handle; they return nothing, so
 * the handler's answer reaches Process through m_claimed.
 */
#include "client/ui/networl_event_processor.h"

#include "platform/engine/log.h"

void NetworlEventProcessor::RemoveEvent(int32_t msgId) {
  // Clears the table's entry only when a typed handler was registered, so entries set directly
  // through table() under other ids stay.
  if (actionMap.erase(msgId)) m_table.OnFrame(msgId, nullptr, nullptr);
}

bool NetworlEventProcessor::Process(const Frame& rsp) {
  if (!HasEvent(QVNetworkProtocol::ToInt(rsp.msgType))) return false;
  m_claimed = false;
  m_table.Run(rsp);
  return m_claimed;
}

void NetworlEventProcessor::Handle(const Frame& frame, const std::function<bool()>& call) {
  m_claimed = false;
  const std::string id = std::to_string(QVNetworkProtocol::ToInt(frame.msgType));
  try {
    m_claimed = call();
  } catch (const Undecodable&) {
    // Already logged with the id; the reply had succeeded: nothing to show.
  } catch (const std::exception& e) {
    LogError("NetworlEventProcessor.Process " + id + ": " + e.what());
  } catch (...) {
    LogError("NetworlEventProcessor.Process " + id + ": unknown error");
  }
  // A handler that threw leaves m_claimed false, so its refused reply still gets the toast.
  if (!m_claimed && frame.code != 0) QVReplyTable::ShowRefusal(frame);
}

void NetworlEventProcessor::LogError(const std::string& text) const { engine::Debug::LogError(m_owner + ": " + text); }
