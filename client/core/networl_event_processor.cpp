#include "client/core/networl_event_processor.h"

#include "platform/engine/log.h"
#include "platform/engine/seam_probe.h"

namespace {
std::function<void(const std::string&)>& Popup() {
  static auto* popup = new std::function<void(const std::string&)>();
  return *popup;
}
}  // namespace

// Whether the slot is filled, for the assembly check.
[[maybe_unused]] const bool kSetShowPopupProbe =
    engine::SeamProbes::Register("NetworlEventProcessorHooks::SetShowPopup", [] { return static_cast<bool>(Popup()); });

void NetworlEventProcessorHooks::SetShowPopup(std::function<void(const std::string& text)> showPopup) {
  Popup() = std::move(showPopup);
}

void NetworlEventProcessorHooks::ShowPopup(const std::string& text) {
  if (Popup())
    Popup()(text);
  else
    engine::Debug::LogWarning("server error: " + text);
}

std::string NetworlEventProcessorHooks::ErrorText(const std::optional<std::string>& bytes) {
  protocol::ErrSC err;
  try {
    Decode(bytes, err, "ErrSC");
  } catch (const std::exception& e) {
    LogError(e.what());
    return {};
  }
  return err.msg.value_or(std::string());
}

void NetworlEventProcessorHooks::LogError(const std::string& text) { engine::Debug::LogError(text); }
