#pragma once
// The room of a ring: a player-made arena one other player can enter. The
// two declare themselves ready (5260); the server's match reply then starts
// the battle as in the other one-to-one rooms. A cancelled ready press
// cools down for "COUNT_DOWN_TIME" seconds; once the opponent is ready a
// 30 s start count-down runs (it does nothing when it ends). Both times run
// on real time. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "client/pvp/realtime/qv_real_pvp_room.h"

namespace uikit {
class UISprite;
class BoxCollider;
}

class QVRingPvpWindow : public QVRealPvpRoom {
 public:
  ENGINE_CLONEABLE(QVRingPvpWindow)
  static constexpr const char* kAsset = "UIWindows/RingPvpWindow";
  static constexpr float CST_COUNT_DOWN_VAL = 30.0f;

  // pvpInfo: the player already in the ring (none in a ring of one's own);
  // isReady: that player's ready state. nullptr when resources must be
  // downloaded first or the window could not be made.
  static QVRingPvpWindow* Create(const protocol::PVPPlayer* pvpInfo, const std::string& roomName, int32_t ringNumber,
                                 bool isReady);

  void Show(const CardList& ourCardList, int32_t ringNumber, const protocol::PVPPlayer* pvpInfo,
            const std::string& ringName, bool isReady);
  void InitPvpInfo(const protocol::PVPPlayer& pvpInfo);
  void ClearDataInfos();
  void DoPrepareFinEvent();
  void DoCancelPrepareEvent();
  void DoEventReq(bool ready);
  void OpenChatWindow();
  void CloseWindow();
  void HandleOverTime();

  bool IsPrepareCountingDown() const { return m_prepareRunning; }
  bool IsStartCountingDown() const { return m_startRunning; }

  // Widgets.
  engine::GameObject* m_chatBtn = nullptr;
  uikit::UISprite* prepareButtonBg = nullptr;
  uikit::BoxCollider* prepareButtonCollider = nullptr;
  uikit::UILabel* countDownLabel = nullptr;  // the ready cool-down
  uikit::UILabel* m_RingNumberLabel = nullptr;
  uikit::UILabel* m_RingNameLabel = nullptr;
  uikit::UILabel* m_SelfStatusLabel = nullptr;
  uikit::UILabel* m_OpponentStatusLabel = nullptr;

  // State.
  int32_t m_RingId = 0;
  bool m_SelfIsPreparing = false;
  std::optional<std::string> m_StartTeam;
  float m_PrepareCountDown = 0;
  float m_prepareLastRealTime = 0;
  float m_prepareElapsedTime = 0;
  float m_lastRealTime = 0;
  float m_elapsedTime = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  const char* Owner() const override { return "QVRingPvpWindow"; }
  void BindRoom() override;
  std::vector<int32_t> Replies() const override;
  void OnReply(int32_t id, const Rsp& rsp) override;
  void OpenScene() override;
  void CloseScene() override;
  void OnTeams() override;

 private:
  void PrepareCountDown();
  void StartCountDown();
  void StartStartCountDown();
  void SetPhase(const char* key);
  bool HasOpponent() const { return m_hasOpponent; }

  bool m_prepareRunning = false;
  bool m_startRunning = false;
  bool m_hasOpponent = false;
};
