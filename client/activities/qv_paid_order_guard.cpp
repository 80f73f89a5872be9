/*
 * Two flags gate an offer's orders: Begin sets started_, a success report turns that into
 * awaiting_, and a failure report clears started_ but leaves awaiting_ alone.
 */
#include "client/activities/qv_paid_order_guard.h"

#include "client/core/qv_macro.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

void QVPaidOrderGuard::Listen() {
  events::Messenger::AddListener<>(QVMacro::CST_3RD_PARTY_CHARGING_SUCC, this, [this] {
    // The report carries no offer, so a guard that has begun no order must ignore it.
    if (!started_) return;
    started_ = false;
    awaiting_ = true;
  });
  events::Messenger::AddListener<>(QVMacro::CST_3RD_PARTY_CHARGING_FAIL, this, [this] { started_ = false; });
}

void QVPaidOrderGuard::Stop() {
  events::Messenger::RemoveListener<>(QVMacro::CST_3RD_PARTY_CHARGING_SUCC, this);
  events::Messenger::RemoveListener<>(QVMacro::CST_3RD_PARTY_CHARGING_FAIL, this);
}

bool QVPaidOrderGuard::Begin(const std::string& who) {
  if (awaiting_) {
    engine::Debug::LogWarning(who + ": a paid order waits for the server's credit; no second order starts");
    return false;
  }
  started_ = true;
  return true;
}
