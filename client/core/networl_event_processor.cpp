/*
 * Gives the handler table its non-template half: the popup with its log fallback, the error text
 * of failed frames and the error log.
 */
#include "client/core/networl_event_processor.h"

#include "client/core/qv_window_services.h"
#include "platform/engine/log.h"

void NetworlEventSupport::ShowPopup(const std::string& text) {
  if (QVWindowServices::Installed())
    QVWindowServices::Get().ShowPopup(text);
  else
    engine::Debug::LogWarning("server error: " + text);
}

std::string NetworlEventSupport::ErrorText(const std::optional<std::string>& bytes) {
  protocol::ErrSC err;
  try {
    Decode(bytes, err, "ErrSC");
  } catch (const std::exception& e) {
    // An undecodable error body is logged and gives an empty text.
    LogError(e.what());
    return {};
  }
  return err.msg.value_or(std::string());
}

void NetworlEventSupport::LogError(const std::string& text) { engine::Debug::LogError(text); }
