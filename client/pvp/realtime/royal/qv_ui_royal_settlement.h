#pragma once
// The royal battle's settlement: parked off screen until a result arrives,
// then the win or lost title, the local player's result frame and level
// block. Closing it ends the battle scene. Lives on the royal battle root;
// one at a time. Main thread only.

#include <memory>
#include <vector>

#include "client/player/qv_player_info_frame.h"
#include "client/pvp/realtime/royal/qv_level_info_frame.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class QVUIRoyalSettlement;

// The local player's part of the settlement, on node "SD".
class QVUIRoyalSDSettlement {
 public:
  explicit QVUIRoyalSDSettlement(engine::GameObject* node);
  void F_Settlement(const std::vector<protocol::PVPBattleResultItem>& items, QVUIRoyalSettlement* settlement);

  engine::Handle<engine::GameObject> m_SelfObj;
  PlayerInfoFrame m_PlayFrame;
  LevelInfoFrame m_InfoFrame;
};

class QVUIRoyalSettlement : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUIRoyalSettlement)
  static constexpr engine::Vector3 kParked{-1800, 0, 0};
  static constexpr const char* kRootName = "RoyalPvpRoot";

  static void RegisterKind();
  static QVUIRoyalSettlement* Instance();

  void F_SetPlayerInfo(const std::vector<protocol::PVPBattleResultItem>& items);
  // Win title for 1, lost title otherwise.
  void F_SetResult(std::int32_t result);
  // Once: the settlement and the battle root go, and the scene closes.
  void OnClickClose();
  void SetVisible(bool visible);
  bool IsShown() const { return m_shown; }
  // The list last shown (the server's final result or the own loss).
  const std::vector<protocol::PVPBattleResultItem>& ShownItems() const { return m_items; }

  engine::Handle<engine::GameObject> m_WinTitleObj, m_lostTitleObj, m_InfoPanel;
  std::shared_ptr<QVUIRoyalSDSettlement> m_SD;  // rebuilt by each copy's Awake

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool m_shown = false;
  bool m_closed = false;
  std::vector<protocol::PVPBattleResultItem> m_items;
};
