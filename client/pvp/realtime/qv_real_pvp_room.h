#pragma once
// What the two one-to-one rooms (the ring room and the friend room) share:
// the two boards, the ready and cancel-ready buttons, the team change, the
// match reply (1902) connecting the real-time channel, the channel's
// messages, and the opponent shown for 4 s under an input lock before the
// battle starts with the room flag set. Hidden while the battle runs; the
// two players stay in the room afterwards. Main thread only.

#include <cstdint>
#include <string>

#include "client/app/qv_ext_res_download.h"
#include "client/pvp/realtime/qv_real_pvp_face_off.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/component.h"

class QVRealPvpRoom : public QVRealPvpFaceOff<engine::Component> {
 public:
  void SetDataInfos(int32_t score, const std::string& serverName, int32_t rank, int32_t winTime, int32_t level,
                    const std::string& name, bool isSelf);
  void UpdatePlayerSelfDataInfos();
  void OpenChangeFormationWindow();
  void UpdateSelfFormation(const std::string& info) override;
  void ActivePrepareBtn(bool active);

  // Widgets, bound from the asset by path.
  engine::GameObject* m_prepareBtn = nullptr;
  engine::GameObject* m_cancelPrepareBtn = nullptr;
  engine::GameObject* m_lockBtnsCollider = nullptr;
  uikit::UILabel* m_countDownLabel = nullptr;

  // State.
  bool m_isPreparing = true;

 protected:
  QVRealPvpRoom() : QVRealPvpFaceOff({.bothTrainersMove = true, .roomBattle = true}) {}

  // The room on the window stack; nullptr when resources must be downloaded
  // first or the window could not be made.
  template <class Room>
  static Room* OpenRoom(const char* asset, QVWindowID windowId, const char* owner) {
    if (QVExternalResDownloadDataMgr::SharedInstance()->CheckIfNeedDownloadByLv()) return nullptr;
    return qvui::OpenStackWindow<Room>(asset, windowId, owner);
  }
  // False, after its popup, while the real-time team is empty.
  static bool HasFormation();
  // True the first time only: one leave message per room.
  bool FirstLeave();

  void Awake() override;
  void OnDestroy() override;

  // The room's own widgets and buttons.
  virtual void BindRoom() = 0;
  // The room's part of the teams' arrival, before the presentation.
  virtual void OnTeams() = 0;

 private:
  void OnTeamsRead(bool ok) override;
  void BeginPresentation() override;
  void ShowOpponent(const protocol::PVPPlayer& p) override;

  bool m_closing = false;
};
