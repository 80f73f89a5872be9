#pragma once
// The royal battle's lockstep controller: one side per player of the
// server's teams (own team first, placed on the four corners), ready to the
// real-time server at creation, and on the server's ready reply every client
// seeds the engine random source from the shared generator, speeds the
// battle up and lets the sides enter one after another. Lives on the royal
// battle scene's root. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/qv_battle_data_mgr.h"
#include "client/battle/qv_battle_player_entity.h"
#include "client/battle/qv_battle_wave_info.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/scheduler.h"

class QVRoyalPvpEntityMgr : public engine::Component {
 public:
  static constexpr float kTimeScale = 1.5f;
  static constexpr float kEntranceSeconds = 2.5f;
  static constexpr std::int64_t kEngineSeedModulus = 65535;

  static constexpr const char* kCharacterLayerName = "CharacterLayer";

  // Lets the royal battle scene's layout name this component.
  static void RegisterKind();

  // Parent of every side and creature; the scene's "CharacterLayer" child
  // unless set before creation.
  engine::Handle<engine::GameObject> v_characterLayer;

  // Builds every side once; later calls do nothing.
  void F_BattleInit();
  static std::vector<QVBattleWaveInfo> CreateWave(const std::vector<protocol::Card>& cards,
                                                  const std::string& playerName);
  QVBattlePlayerEntity* CreateWavePool(std::vector<QVBattleWaveInfo>& waveInfoList, CampType campType,
                                       std::int32_t battleIndex, std::int32_t posIndex, const std::string& playerName);

  void E_REAL_PVP_READY_TO_PLAY_10012(const protocol::PVPReadySC& ready);
  void DoPrepareProc();
  void ControlInit();
  // The seed the engine random source takes from a generator state.
  static int EngineSeedOf(std::int64_t generatorState) {
    return static_cast<int>(generatorState % kEngineSeedModulus);
  }

  std::optional<protocol::PVPPlayer> GetPlayer(std::int32_t battleIndex) const;
  std::vector<QVBattlePlayerEntity*> GetEnterScenePlayerList(QVBattleActionType type) const;
  void ShowWaveEntity(QVBattleWavesPool* pool);
  void OpenPanel();

  QVBattlePlayerEntity* SelfPlayer() const { return m_selfPlayerEntity; }
  bool IsEntering() const { return m_entrance.IsRunning(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CreateAllWave();
  engine::Routine StartRound();

  QVBattleDataMgr* m_model = nullptr;
  QVBattlePlayerEntity* m_selfPlayerEntity = nullptr;
  bool m_isInited = false;
  engine::RoutineHandle m_entrance;
};
