#pragma once
// The room two friends meet in once an invitation was accepted: both press
// ready (5232, reply type 7; 8 takes it back) and the server's match reply
// starts the battle as in the other one-to-one rooms. A 60 s room
// count-down on real time ends the room when no battle came; leaving tells
// the other player (reply type 9). Main thread only.

#include <cstdint>

#include "client/pvp/realtime/qv_real_pvp_room.h"

class QVPrivatePvpWindow : public QVRealPvpRoom {
 public:
  ENGINE_CLONEABLE(QVPrivatePvpWindow)
  static constexpr const char* kAsset = "UIWindows/PrivatePvpWindow";
  static constexpr float CST_COUNT_DOWN_VAL = 60.0f;
  static constexpr int32_t kReady = 7, kNotReady = 8, kLeave = 9;

  // nullptr when resources must be downloaded first or the window could
  // not be made.
  static QVPrivatePvpWindow* Create(const protocol::FriendFightMsg& fightMsg);

  void Show(const CardList& ourCardList, const protocol::FriendFightMsg& fightMsg);
  void DoEventReq(int32_t state);
  void DoPrepareFinEvent();
  void DoCancelPrepareEvent();
  void CloseWindow();

  bool IsCountingDown() const { return m_countingDown; }

  // State.
  protocol::FriendFightMsg m_privatePvpMsgInfo;
  bool m_isFirstEnter = true;
  float m_lastRealTime = 0;
  float m_elapsedTime = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  const char* Owner() const override { return "QVPrivatePvpWindow"; }
  void BindRoom() override;
  std::vector<int32_t> Replies() const override;
  void OnReply(int32_t id, const Rsp& rsp) override;
  void CloseScene() override;
  void OnTeams() override;

 private:
  void StartCountDown();
  void EndWithQuery(const char* key);

  bool m_countingDown = false;
};
