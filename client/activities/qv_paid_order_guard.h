#pragma once
// One paid offer's order, from the tap to the server's credit: after the
// channel reports the payment, no new order starts for that offer until the
// server's notice (1804, or a fresh offer record) has arrived, so a second
// tap cannot pay twice. A failure or a cancel frees the offer at once. The
// channel's word never credits anything. Main thread only.

#include <string>

class QVPaidOrderGuard {
 public:
  // Listens to the channel's payment reports until Stop.
  void Listen();
  void Stop();

  // True (and marks an order started) when the offer may order now; false,
  // logged under `who`, while a reported payment waits for the server.
  bool Begin(const std::string& who);
  // The server's notice arrived: the offer may order again.
  void Credited() { started_ = awaiting_ = false; }
  bool AwaitingCredit() const { return awaiting_; }

 private:
  bool started_ = false;
  bool awaiting_ = false;
};
