#pragma once
// The battle item-use window: the team's combatants as rows carrying the
// chosen item; for a medicine that restores one skill, the skill chooser of
// that combatant, whose rows use the item on their skill. Using the item
// takes the turn and closes the window. An overlay of its own; main thread
// only.

#include <memory>
#include <vector>

#include "client/battle/flow/qv_character_entity.h"
#include "client/battle_ui/qv_show_skill_window.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"

class QVUICharacterUseItemSkillPanel;

// One skill of the chooser: the skill row, its hit rate truncated, and a tap
// that uses the item on it (off in the switch window).
class QVUICharacterUseItemSkillItem : public QVShowSkillItem, public uikit::TouchTarget {
 public:
  ENGINE_CLONEABLE(QVUICharacterUseItemSkillItem)

  void Show(QVCharacterEntity* entity, const std::shared_ptr<QVSkillInfo>& skill, std::shared_ptr<QVUIItemBaseItem> item,
            const QVCharacterEntity* opponent);
  void OnClick() override;

  engine::Handle<QVCharacterEntity> m_currEntity;
  std::weak_ptr<QVSkillInfo> m_skillInfo;
  std::shared_ptr<QVUIItemBaseItem> m_itemInfo;
};

class QVUICharacterUseItemWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterUseItemWindow)
  static constexpr const char* kAsset = "CommonWindows/CharacterUseItemWindow_UIRoot";

  static QVUICharacterUseItemWindow* Create(const std::vector<QVCharacterEntity*>& entities,
                                            std::shared_ptr<QVUIItemBaseItem> item);
  // The window now open, or nullptr.
  static QVUICharacterUseItemWindow* Current();

  void Show(const std::vector<QVCharacterEntity*>& entities, std::shared_ptr<QVUIItemBaseItem> item);
  void ShowSkillPanel(QVCharacterEntity* entity, std::shared_ptr<QVUIItemBaseItem> item);
  void CloseSkillPanel();
  void CloseWindow();
  bool IsSkillPanelShown() const;
  // The combatant rows and the chooser's skill rows, in order.
  std::vector<engine::GameObject*> Rows() const;
  std::vector<QVUICharacterUseItemSkillItem*> SkillRows() const;

  engine::Handle<uikit::UIGrid> m_gridCS;
  engine::Handle<engine::GameObject> m_closeBtn;
  engine::Handle<QVUICharacterUseItemSkillPanel> m_skillPanelCS;
  engine::Handle<engine::GameObject> m_vxListPanel;
  engine::Handle<engine::GameObject> m_skillPanelCloseBtn;

 protected:
  void Awake() override;
};

namespace battle_ui {
void RegisterUseItemWindowKinds();
}
