/*
 * Forges a target and its missing materials as a chain of server requests, one at a time. Start
 * calls Next, Next asks the item store for a verdict and calls Send, and the two replies set flags
 * that Advance checks before it calls Next again. End is the common way out for success, refusal,
 * timeout and a target that cannot be forged.
 */
#include "client/items_ui/qv_one_key_compound.h"

#include "client/core/qv_macro.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

bool QVOneKeyCompound::Start(int32_t targetId) {
  if (m_running) {
    engine::Debug::LogWarning("QVOneKeyCompound: a chain runs already; the press is ignored");
    return false;
  }
  m_running = true;
  m_target = targetId;
  if (onCover) onCover(true);
  Next();
  // Next may have ended the chain already, so the result is m_running and not a plain true.
  return m_running;
}

void QVOneKeyCompound::Next() {
  QVItemDataMgr* store = QVItemDataMgr::SharedInstance();
  // Each verdict collects its short materials afresh.
  store->m_oneKeyCompoundIdList.clear();
  store->isOneKeyCompound = false;
  const auto state = store->IsCompoundEquipment(m_target);
  if (state != QVItemDataMgr::E_COMPOUND_SUCCEED) {
    End(false, "cannot forge " + std::to_string(m_target) + " (state " + std::to_string(state) + ")");
    return;
  }
  const auto& shortOnes = store->m_oneKeyCompoundIdList;
  // An empty list means the target itself is next. For a silver claw that lacks its bronze claw
  // the front is the bronze claw; once that is forged, the next verdict leads to the silver claw.
  Send(shortOnes.empty() ? m_target : shortOnes.front());
}

void QVOneKeyCompound::Send(int32_t itemId) {
  m_forging = itemId;
  // Flags left from the last step would otherwise let Advance complete this one without its own
  // replies.
  m_forgeConfirmed = false;
  m_backpackChanged = false;
  m_deadline = engine::Time::time() + kReplyTimeout;
  protocol::StartForgingCS request;
  request.itemId = itemId;
  if (onSend) onSend(itemId);
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(E_FORGING_EQUIPMENT_1141, request, true);
}

void QVOneKeyCompound::Advance() {
  if (!m_forgeConfirmed || !m_backpackChanged) return;
  const int32_t forged = m_forging;
  // Zero marks that no request is in flight, which turns off the reply condition and the timeout
  // until Send sets the next item.
  m_forging = 0;
  if (onForged) onForged(forged);
  if (forged == m_target) {
    End(true, "");
    return;
  }
  Next();
}

void QVOneKeyCompound::Update() {
  if (m_running && m_forging != 0 && engine::Time::time() > m_deadline)
    End(false, "no reply to the forging of " + std::to_string(m_forging));
}

void QVOneKeyCompound::End(bool forged, const std::string& why) {
  if (!forged) engine::Debug::LogWarning("QVOneKeyCompound: the chain ends: " + why);
  // The state is reset before the callbacks, so onEnd can call Start at once; the cover is lifted
  // before onEnd so that a new chain's cover is not taken away.
  m_running = false;
  m_forging = 0;
  QVItemDataMgr::SharedInstance()->m_oneKeyCompoundIdList.clear();
  if (onCover) onCover(false);
  if (onEnd) onEnd(forged, why);
}

void QVOneKeyCompound::OnEnable() {
  // The panel shows the refusal; the chain only ends.
  m_replies.When([this] { return m_running && m_forging != 0; })
      .OnDone(
          E_FORGING_EQUIPMENT_1141,
          [this] {
            m_forgeConfirmed = true;
            Advance();
          },
          [this](const RspMsgCntx& rsp) {
            End(false, "the server refused: " + QVNetworkProtocol::QVProtocol::GetErrorMsg(rsp));
          })
      .OnDone(
          E_UPDATE_BACKPACK_7002,
          [this] {
            m_backpackChanged = true;
            Advance();
          },
          [](const RspMsgCntx&) {})
      .Listen(this);
}

void QVOneKeyCompound::OnDisable() { m_replies.Stop(); }
