#pragma once
// The take-out window: shows one creature that stands in a team, in
// training or in a guild role, and on confirmation asks the server to take
// it out of everything (1503). Each of the server's frames that answer its
// own request (formations 1501, the creature's record 1401, the take-out
// 1503) completes 0.1 s later: DOWN_FORMATION_TEAM with the creature, the
// window closes and a short message shows. Frames that reach it before its
// request, or after a refusal, are another screen's and change nothing.
// Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "client/creatures/qv_ui_character_slot.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class QVDownFormationWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVDownFormationWindow)
  static constexpr const char* kAsset = "PetExchange/DownFormationWindow_UI Root";

  engine::Handle<QVUICharacterBaseSlot> m_downSlot;
  engine::Handle<engine::GameObject> m_closeBtn;
  engine::Handle<engine::GameObject> m_confirmBtn;
  std::shared_ptr<protocol::Card> m_cardInfo;

  static QVDownFormationWindow* Create(std::shared_ptr<protocol::Card> card);
  void Show(std::shared_ptr<protocol::Card> card);
  void OnConfirm();
  void OnClose();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void LeaveTraining(const protocol::GetCardsSC& msg);
  void Complete(const char* key);
  engine::Routine CompleteLater(const char* key);

  bool m_waiting = false;  // its own take-out request is out
  // The frame its take-out reply arrived in: the answer's other frames may
  // follow that reply in the same frame.
  int m_answerFrame = -1;
  QVReplyTable m_replies{"QVDownFormationWindow"};
};
