#pragma once
// Turns a tapped battle-bag item into an action: a medicine opens the
// item-use window, a ball is thrown at the wild creature. The thrown ball
// goes to the game server as a catch request (2006); the server decides the
// catch and its verdict is handed to the battle. Lives on an object of the
// battle scene. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/state/qv_item_types.h"
#include "client/protocol/codec.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"

class QVCharacterEntity;
class QVUIBattleUsingItemSlot;
struct QVUIItemBaseItem;

class QVBattleItemMgr : public engine::Component {
 public:
  using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;

  void PreUsingItem(QVUIBattleUsingItemSlot* slot);
  void DoUsingPetball();

  // How long a thrown ball waits for the server's verdict before the turn
  // goes back to the player; it ends with the throw's input lock.
  static constexpr float kCatchReplyTimeOut = 18.5f;

  engine::Handle<QVUIBattleUsingItemSlot> m_currItemSlot;
  std::int32_t m_currUsePetBallId = 0;
  // A catch request is out and its verdict not yet played.
  bool m_isWaitingCatchReply = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine UsingPetball();
  engine::Routine CatchReplyTimeOut();
  // A throw that got no verdict: the choice is the player's again.
  void CatchFailed(const std::string& why);
  // An accepted verdict; one that does not decode gives the turn back.
  void OnCatchVerdict(const RspMsgCntx& reply);
  QVReplyTable m_replies{"QVBattleItemMgr"};
};
