#pragma once
// One-key compounding: forges the short materials of a target one by one and
// then the target, each step started by the replies of the one before (the
// forging reply and its backpack change, in either order). A refusal or a
// reply that does not come within kReplyTimeout ends the chain; the cover
// over the panel shows while a chain runs, and a press meanwhile does nothing.
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/component.h"

class QVOneKeyCompound : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVOneKeyCompound)
  using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr int32_t E_FORGING_EQUIPMENT_1141 = 1141;
  static constexpr int32_t E_UPDATE_BACKPACK_7002 = 7002;
  static constexpr float kReplyTimeout = 15.0f;

  // Shows or lifts the cover; called with true at the start, false at the end.
  std::function<void(bool)> onCover;
  // Each forging request as it goes out.
  std::function<void(int32_t)> onSend;
  // Each forging the server confirmed, material or target.
  std::function<void(int32_t)> onForged;
  // The chain ended: true when the target was forged; the reason otherwise.
  std::function<void(bool, const std::string&)> onEnd;

  // Starts the chain for the target; false (nothing sent) while one runs.
  bool Start(int32_t targetId);
  bool IsRunning() const { return m_running; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // The next step once the forging and its backpack change are both in.
  void Advance();
  QVReplyTable m_replies{"QVOneKeyCompound"};
  // Decides afresh what to forge next and sends it, or ends the chain.
  void Next();
  void Send(int32_t itemId);
  void End(bool forged, const std::string& why);

  int32_t m_target = 0;
  int32_t m_forging = 0;  // the item of the request in flight, 0 when none
  bool m_running = false;
  bool m_forgeConfirmed = false;
  bool m_backpackChanged = false;
  float m_deadline = 0;
};
