#pragma once
// The bottom-right bar of the battle screen: the tabs of the skill panel and
// the battle bag and the Z-skill button, sliding up when the battle asks for
// the player's command and down once it is given. The bag lists the battle
// items of the backpack by category and hands a tapped item to the battle,
// which decides; the item-use window lets the player pick the creature (and
// the skill, for a one-skill PP medicine). Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/presentation/qv_ui_battle_using_item_slot.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVBattleBackpackPanel;
class QVUICharacterUseItemWindow;
class QVBattleVxListPanel;
class QVBattleWavesPool;

class QVBattleBottomRightBarPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleBottomRightBarPanel)
  static constexpr const char* kAsset = "Battle/BattleBottomRightBar";
  static constexpr float kMoveSpeed = 1000;
  static constexpr float kMoveAcceleration = 300;
  static constexpr float kLockSeconds = 1;
  static constexpr std::int32_t kSkillBtnType = 0;
  static constexpr std::int32_t kZSkillBtnType = 5;

  // Puts the bar under the battle screen's camera; the existing one when
  // there is one already. nullptr (logged) without the asset.
  static QVBattleBottomRightBarPanel* Attach(engine::GameObject* screenRoot);

  void ShowPanel();
  void HidePanel();
  void TurnStartProc(std::int32_t /*turnCount*/) { ShowPanel(); }
  void UpdateOwner(QVCharacterEntity* entity);
  void HandleZSkillBtn();
  void HandleSkillBtn();
  void HandleBagBtn();
  // The battle's party events reach the party list only through the bar.
  void InitVxList(std::vector<std::unique_ptr<QVBattleWavesPool>>* wavePools, std::int32_t battleIndex);
  void UpdateState(std::int64_t creatureId, std::int32_t state);

  QVCharacterEntity* owner() const { return m_owner.Get(); }
  std::int32_t currentBtnType() const { return m_currentBtnType; }
  QVBattleBackpackPanel* Bag() const;
  // The item-use window now open, or nullptr.
  QVUICharacterUseItemWindow* UseItemWindow() const;
  QVBattleVxListPanel* PartyList() const;

  static inline bool m_staIsShown = true;
  // The bar of the screen now up; the bag's item-use window opens over it.
  static inline QVBattleBottomRightBarPanel* m_staLive = nullptr;

  engine::Handle<engine::GameObject> m_root;
  engine::Handle<uikit::UIToggle> m_skillPanelToggle, m_bagPanelToggle;
  engine::Handle<engine::GameObject> m_zSkillBtn;
  engine::Handle<uikit::UISprite> m_zSkillSpt;
  engine::Handle<engine::GameObject> m_zSkillPanel;  // filled by the Z-skill panel's layout
  engine::Handle<engine::GameObject> m_bagPanel;
  engine::Handle<QVBattleVxListPanel> m_vxListPanel;
  bool m_changePetLockOtherBtn = false;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::GameObject* SkillPanelObject() const;
  void ShowSkillPanel(bool show);
  void ShowFin();
  void HideFin();

  bool m_isFirstShow = true;
  engine::Vector3 m_starPos{0, -300, 0};
  std::int32_t m_currentBtnType = kSkillBtnType;
  engine::Handle<QVCharacterEntity> m_owner;
  bool m_listening = false;
};

class QVBattleBackpackPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleBackpackPanel)

  // Lists the backpack's items of the battle use type; whether any was listed.
  bool ShowItemList(std::int32_t useType);
  void BackToMenu();
  void PreUsingItem(QVUIBattleUsingItemSlot* slot);
  void DoManualSkill(QVCharacterEntity* creature);
  void ShowPanel();
  void SortSlots();

  // The cells now shown, in grid order (the destroyed ones left out).
  std::vector<QVUIBattleUsingItemSlot*> Slots() const;
  bool MenuShown() const;

  engine::Handle<engine::GameObject> m_itemBackBtn;
  engine::Handle<uikit::UIGrid> m_itemGrisCS;
  engine::Handle<engine::GameObject> m_ppHpTypeBtn, m_statusTypeBtn, m_battleTypeBtn, m_zumiballTypeBtn;
  engine::Handle<engine::GameObject> m_typesMenuRoot, m_itemListRoot;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  std::vector<engine::Handle<QVUIBattleUsingItemSlot>> m_slotsList;
};

// Registers the bar's component kinds for layouts; safe to call again.
void RegisterBottomBarKinds();
