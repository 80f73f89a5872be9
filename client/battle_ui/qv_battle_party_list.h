#pragma once
// The party list of the battle screen: one cell per creature of the player's
// side with HP, experience, status and whether its skills do well against
// the opponent on the field. A tap on a benched creature opens the switch
// window on it, unless the battle refuses the switch; the chosen creature
// goes to the battle as CST_BATTLE_CHANGE_VX. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVUICharacterBattleSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUICharacterBattleSlot)
  static constexpr const char* kAsset = "Characters/UICharacterBattleItem";
  static constexpr std::int32_t kSlotType = 7;

  enum class State : std::int32_t { E_NORMAL = 0, E_BATTLE = 1, E_DEAD = 2, E_MAX = 3 };

  // A cell named "slot" and the index in three digits under `parent`;
  // nullptr (logged) when the layout is missing.
  static QVUICharacterBattleSlot* Create(const protocol::Card& card, std::int32_t index, QVCharacterEntity* entity,
                                         engine::GameObject* parent);
  void Show(const protocol::Card& card, std::int32_t index, QVCharacterEntity* entity);
  void Init() override;
  void UpdateInfo();
  void UpdateState(State state);
  void ClickHandler() override;
  void ChangeVX(QVCharacterEntity* src, QVCharacterEntity* dest, QVCharacterEntity* batonPassEntity);
  // The serial id of the creature, -1 for an empty cell.
  std::int64_t GetItemSerId() const;
  // No long press on a battle cell.
  void OnPress(bool /*pressed*/) override {}

  State m_state = State::E_NORMAL;
  bool isInit = false;
  engine::Handle<uikit::UIProgressBar> m_hpSlider;
  engine::Handle<uikit::UIProgressBar> m_expSlider;
  engine::Handle<uikit::UISprite> m_upDownSprite;
  engine::Handle<QVCharacterEntity> m_owerEntity;
  // The icon cell's parts.
  std::int32_t m_slotIndex = 0;
  std::int32_t m_eSlotType = 0;
  bool m_longPressable = true;
  engine::Handle<uikit::UISprite> bg;
  engine::Handle<uikit::UISprite> depthBg;
  engine::Handle<uikit::UILabel> m_nameLabel;
  engine::Handle<uikit::UILabel> m_lvLabel;
  engine::Handle<uikit::UISprite> m_statusSprite;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void FindParts();
};

class QVBattleVxListPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleVxListPanel)
  static constexpr const char* kAsset = "Battle/BattleVxListPanel";
  using PoolList = std::vector<std::unique_ptr<QVBattleWavesPool>>;

  void InitVxList(const PoolList& wavePools, std::int32_t battleIndex);
  void UpdateState(std::int64_t serId, std::int32_t state);
  // The cells still alive, in creation order.
  std::vector<QVUICharacterBattleSlot*> Slots() const;

  engine::Handle<uikit::UIGrid> m_gridCS;
  std::vector<engine::Handle<QVUICharacterBattleSlot>> m_slotsList;

 protected:
  void Awake() override;

 private:
  void FindGrid();
};

namespace battle_ui {

// The status sprite of a party cell or a switch candidate in that state.
std::string SlotStatusSprite(QVUICharacterBattleSlot::State state, const QVCharacterEntity* entity);
// The state a creature of the player's side is in now.
QVUICharacterBattleSlot::State SlotStateOf(const QVCharacterEntity* entity);
// How the creature's attacks fare against the opponent: "arrow_up" when one
// of its non-status skills is super effective, else "arrow_down" when one is
// weak, else empty (no hint).
std::string ElementHintSprite(const QVCharacterEntity* entity, const QVCharacterEntity* opponent);

}  // namespace battle_ui
