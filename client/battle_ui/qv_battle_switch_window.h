#pragma once
// The creature switch window: a modal list of the team, the skills of the
// creature the player picks, and a replace button that hands the choice to
// whoever opened the window. The battle opens it through the battle screen
// view (after a faint, for Baton Pass and self-switching skills, in real-time
// PvP); a party cell opens it on one creature. The window only collects the
// choice: whether a creature may come in is the battle's answer. Main thread
// only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/flow/qv_character_entity.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/creatures/screens/qv_ui_character_list_item.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVUICharacterChangeWindow;
class QVShowSkillItem;

// One combatant of a battle list (the list row of the creature screens, with
// its level, status and, in the switch window, how its attacks fare against
// the opponent). In the switch window (no item) a tap opens the skill panel
// on it unless the battle refuses it; in the item-use window a tap uses the
// row's item on it, or opens the skill chooser for a one-skill medicine.
class QVUICharacterItemUsingListItem : public QVUICharacterListItem {
 public:
  ENGINE_CLONEABLE(QVUICharacterItemUsingListItem)
  static constexpr const char* kAsset = "Characters/UICharacterItemUsingListItem";

  static constexpr std::int32_t kEmbargo = 4016;

  // A row for `entity` under `parent` (no item: a switch candidate).
  static QVUICharacterItemUsingListItem* Create(QVCharacterEntity* entity, std::shared_ptr<QVUIItemBaseItem> itemInfo,
                                                engine::GameObject* parent, QVCharacterEntity* enemyEntity);
  void Show(QVCharacterEntity* entity, std::shared_ptr<QVUIItemBaseItem> itemInfo, QVCharacterEntity* enemyEntity);

  QVCharacterEntity* entity() const { return m_entity.Get(); }

  engine::Handle<uikit::UILabel> m_lvLabel;
  engine::Handle<uikit::UISprite> m_statusSprite;
  // How the row's attacks fare against the opponent, in the switch window.
  engine::Handle<uikit::UISprite> m_upDownSprite;

 protected:
  void Awake() override;
  void OnClickHandler() override;

 private:
  void UseItem();

  engine::Handle<QVCharacterEntity> m_entity;
  engine::Handle<QVCharacterEntity> m_enemyEntity;
  std::shared_ptr<QVUIItemBaseItem> m_currItemInfo;
};

// The skills of one creature, up to four rows; in the switch window they take
// no touches, in the item-use window a tap uses the item on that skill.
class QVUICharacterUseItemSkillPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterUseItemSkillPanel)
  static constexpr int kMaxRows = 4;

  void Show(QVCharacterEntity* entity, std::shared_ptr<QVUIItemBaseItem> itemInfo, bool noTouch,
            QVCharacterEntity* opponentEntity);
  std::vector<QVShowSkillItem*> Rows() const;

  engine::Handle<QVCharacterEntity> m_currEntity;
  engine::Handle<uikit::UIGrid> m_gridCS;
  engine::Handle<engine::GameObject> m_skillItem;
  engine::Handle<uikit::UILabel> m_nameLabel;

 protected:
  void Awake() override;
};

class QVUICharacterChangeWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterChangeWindow)
  static constexpr const char* kAsset = "CommonWindows/CharacterChangeWindow_UIRoot";
  using ConfirmCallBack = std::function<void(QVCharacterEntity*, QVCharacterEntity*, QVCharacterEntity*)>;
  using CancelCallBack = std::function<void(QVCharacterEntity*)>;
  using EntityList = std::vector<QVCharacterEntity*>;

  // Each returns the window, or nullptr (logged) when its layout is missing.
  static QVUICharacterChangeWindow* Create(QVCharacterEntity* src, const EntityList& entityList,
                                           ConfirmCallBack confirm, CancelCallBack cancel,
                                           QVCharacterEntity* enemyEntity = nullptr,
                                           QVCharacterEntity* batonPassEntity = nullptr);
  // The single-creature form: the skill panel of `destEntity` at once.
  static QVUICharacterChangeWindow* Create(QVCharacterEntity* src, QVCharacterEntity* destEntity,
                                           ConfirmCallBack confirm, CancelCallBack cancel,
                                           QVCharacterEntity* enemyEntity);
  // The window now open, or nullptr.
  static QVUICharacterChangeWindow* Current();

  void Show(QVCharacterEntity* src, const EntityList& entityList, ConfirmCallBack confirm, CancelCallBack cancel,
            QVCharacterEntity* enemyEntity, QVCharacterEntity* batonPassEntity);
  void ShowSkillPanelOnly(QVCharacterEntity* src, QVCharacterEntity* destEntity, ConfirmCallBack confirm,
                          CancelCallBack cancel, QVCharacterEntity* enemyEntity);
  void ShowSkillPanel(QVCharacterEntity* entity, std::shared_ptr<QVUIItemBaseItem> itemInfo,
                      QVCharacterEntity* opponentEntity);
  void CloseWindow();
  void CloseSkillPanel();
  void ReplaceEvent();
  void RealPvpOpTimeOutProc();
  // Closes without answering (the screen going away).
  void Dismiss();

  // The candidate rows, in list order.
  std::vector<QVUICharacterItemUsingListItem*> Rows() const;
  bool IsSkillPanelShown() const;

  engine::Handle<uikit::UIGrid> m_gridCS;
  engine::Handle<engine::GameObject> m_closeBtn;
  engine::Handle<QVUICharacterUseItemSkillPanel> m_skillPanelCS;
  engine::Handle<engine::GameObject> m_vxListPanel;
  engine::Handle<engine::GameObject> m_skillPanelCloseBtn;
  engine::Handle<engine::GameObject> m_skillPanelReplaceBtn;
  engine::Handle<engine::GameObject> m_camera;

  ConfirmCallBack m_confirmCallBack;
  CancelCallBack m_cancelCallBack;
  engine::Handle<QVCharacterEntity> m_srcEntity;
  engine::Handle<QVCharacterEntity> m_batonPassEntity;
  bool m_isShowSkillPanelOnly = false;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Marks the window gone; true the first time only, so one answer is given.
  bool Finish();
  bool m_finished = false;
};

namespace battle_ui {

// Registers the component kinds of the switch window, the party list and the
// skill list window; safe to call again.
void RegisterSwitchWindowKinds();
// With the battle screen: the battle's switch window asks from now on;
// closing drops any open switch window.
void OpenSwitchUi();
void CloseSwitchUi();
// The battle's switch request while the screen is up (false otherwise); a
// window that cannot open answers as a declined choice.
bool AskSwitch(QVCharacterEntity* src, const std::vector<QVCharacterEntity*>& creatures,
               QVUICharacterChangeWindow::ConfirmCallBack confirm, QVUICharacterChangeWindow::CancelCallBack cancel,
               QVCharacterEntity* opponent, QVCharacterEntity* batonPassSource);

}  // namespace battle_ui
