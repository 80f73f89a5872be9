#pragma once
// Improving by feeding: the detail window's tab that lists the improve
// materials as eating cells, previews the improve level the chosen ones
// reach, sends them (1403) and, once the window passes on the accepted
// reply, removes the eaten creatures and plays the level-up animation. Also
// the stat-gain summary panel. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_character_ability.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVUICharacterSortBtnList;

class QVUICharacterImprovePanel : public QVCharacterTabPanel, public QVUICharacterEatingHost {
 public:
  ENGINE_CLONEABLE(QVUICharacterImprovePanel)
  static constexpr const char* kAsset = "Characters/CharacterImprovePanel";
  static constexpr const char* kSlotAsset = "Characters/UICharacterEatingSlot";
  static constexpr const char* kReviewSlotAsset = "Characters/UICharacterEatingReviewSlot";
  static constexpr const char* kFlyEffect = "Effects/UI/JW_Eff_UI_PetUI_PetStrengthen_1";
  static constexpr const char* kArriveEffect = "Effects/UI/JW_Eff_UI_PetUI_PetStrengthen_3";
  static constexpr const char* kFullEffect = "Effects/UI/JW_Eff_UI_PetUI_PetStrengthen_2";
  static constexpr int kFullLv = 5;

  engine::Handle<uikit::UIGrid> m_listGrid, m_improveConfirmGrid;
  engine::Handle<engine::GameObject> m_improveBtn, m_improveConfirmPanel, m_improveConfirmBtn, m_improveCancelBtn,
      m_sortMethodBtn, m_sortBtnListParent;
  engine::Handle<uikit::UIProgressBar> m_expSlider;
  engine::Handle<uikit::UILabel> m_expLabel, m_currLvLabel, m_reachLvLabel;
  engine::Handle<uikit::UIToggle> m_whiteToggle, m_greenToggle, m_blueToggle;

  std::vector<QVUICharacterEatingSlot*> m_characterSlotList;
  std::vector<engine::Handle<engine::GameObject>> m_eatingSlotConfirmList;
  std::shared_ptr<QVUICharacterBaseItem> m_currCharacterSlotData;
  float m_currExpPercent = 0;
  int32_t m_currImprLv = 0;
  engine::Handle<uikit::UIPanel> m_dragPanelCS;
  engine::Vector3 m_dragPanelOrgTrans;
  uikit::Vector2 m_dragPanelOrgOffset;
  engine::Handle<QVUICharacterSortBtnList> m_sorBtnListCS;
  QVCharacterAbility m_oldAbility, m_newAbility;
  // The improve level and experience of the record when the request went.
  int32_t m_sentLv = -1, m_sentExp = -1;
  // The effects made by the success animation that are still flying.
  int m_flying = 0;

  void Show(const std::shared_ptr<QVUICharacterBaseItem>& item) override;
  void DeclareReplies(QVReplyTable& replies) override;
  void UsingAllEatingItem();
  void OpenImproveConfirmPanel();
  void DoImproveEvent();
  void CloseImproveConfirmPanel();
  void OnClickSelectedCards();
  // The quality toggles: any change picks the food again while the panel shows.
  void OnToggleProc(bool on);
  void WhiteOnToggle() { OnToggleProc(true); }
  void GreenOnToggle() { OnToggleProc(true); }
  void BlueOnToggle() { OnToggleProc(true); }
  void AddEatingItem(QVUICharacterBaseSlot* slot, bool add);
  void UpdateCharacterList();
  void SortByQuality();
  void SortByLv();
  void SortByStar();
  int32_t GetEatingExp() const;
  void ResetAllSlotsState();
  std::vector<QVUICharacterEatingSlot*> Chosen() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;

 private:
  void SetExpLabel(int32_t exp, int32_t need, bool full);
  void RenameSlots();
  void DestroySlots();
  engine::Routine LevelUpAnimation(int gained);
  void FlyingEffectMoveFinished(engine::GameObject* effect);
  void DelayToUpdateLv();
};

class QVUICharacterImproveSuccPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterImproveSuccPanel)
  static constexpr const char* kAsset = "Characters/ImproveSuccPanel";

  engine::Handle<uikit::UIGrid> m_itemsGrid;
  engine::Handle<uikit::UILabel> m_oldCombatPowerLabel, m_newCombatPowerLabel;
  engine::Handle<engine::GameObject> m_bgCollider, m_closeBtn, m_attrItemPrefab;
  std::vector<engine::Handle<engine::GameObject>> m_attrItemList;

  static QVUICharacterImproveSuccPanel* Create(engine::GameObject* parent, engine::Vector3 position);
  void Show(const QVCharacterAbility& oldOne, const QVCharacterAbility& newOne, const protocol::Card& card);
  void HidePanel();

 protected:
  void Awake() override;
};
