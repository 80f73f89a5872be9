#pragma once
// The gym match window: the ranked window's match flow with the gym team,
// the player's gym standing (1721) on the board, matching by 1722 and the
// gym's own team screen, help and rewards. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/pvp/realtime/qv_real_pvp_match_window.h"
#include "generated/config/records.h"

class QVRoadMuseumPvpWindow : public QVRealPvpMatchWindow {
 public:
  ENGINE_CLONEABLE(QVRoadMuseumPvpWindow)
  static constexpr const char* kAsset = "PVPRoadMuseum/RoadMuseumPvpWindow";

  // With the player's gym team and standing in that gym; nullptr when the
  // window could not be made.
  static QVRoadMuseumPvpWindow* Create(const protocol::GetGymInfo& gyminfo);
  static QVRoadMuseumPvpWindow* Create(const CardList& ourCardList, const protocol::GetGymInfo& gyminfo);

  void Show(const CardList& ourCardList, const protocol::GetGymInfo& gyminfo);
  void SetDataInfos(int32_t score, const std::string& serverName, int32_t rank, int32_t winTime, const std::string& name,
                    bool isSelf);
  void UpdatePlayerSelfDataInfos() override;
  void OpenChangeFormationWindow() override;
  void UpdateSelfFormation(const std::string& info) override;
  void DoStartMatchEvent() override;
  void DoCancelMatchEvent() override;
  void RuleListen() override;
  void RewardListen() override;

  protocol::GetGymInfo m_GymInfo{};
  // The gym's row of the gym table; none when the table lacks the gym.
  std::optional<LocalDataProto::QVLocalRoadMuseum> m_LocalRoadMuseumInfo;

 protected:
  const char* Owner() const override { return "QVRoadMuseumPvpWindow"; }
  QVWindowID WindowId() const override { return QVWindowID::E_WINDOW_ID_ROAD_MUSEUM_PVP; }
  QVMacro FormationEvent() const override { return QVMacro::CAST_GOGAME_MUSEUM_FORMATION; }
  std::vector<int32_t> Replies() const override;
  void OnRefused(int32_t id) override;
  void OnReply(int32_t id, const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp) override;

 private:
  bool m_gymFound = false;  // the gym row has been looked up
};
