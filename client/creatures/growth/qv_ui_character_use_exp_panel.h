#pragma once
// Experience potions: the detail window's potion panel (one slot per potion
// kind, each accepted potion levelling the creature at once as a preview,
// Finish sending everything in one request) and the backpack list's creature
// row (a tap or a hold feeds the list's potion kind). Both change the shared
// creature record before the server answers; the panel puts the level and
// experience back when it goes without a successful answer. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/creatures/qv_character_ability.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterShowPanel;

class QVUICharacterUseExpPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterUseExpPanel)
  static constexpr const char* kAsset = "Characters/EatExpPotionPanel";

  engine::Handle<engine::GameObject> m_characterSlotRoot;
  engine::Handle<uikit::UIGrid> m_expPotionGrid;
  engine::Handle<engine::GameObject> m_finishedBtn, m_closeBtn;
  engine::Handle<uikit::UILabel> m_characterNameLabel, m_currLvLabel, m_nextLvLabel, m_currExpLabel;
  engine::Handle<uikit::UIProgressBar> m_expSlider;

  std::vector<engine::Handle<engine::GameObject>> m_expPotionSlotList;
  std::vector<QVUIExpPotionSlot*> m_usingPotionList;
  engine::Handle<QVUICharacterBaseSlot> m_currCharacterSlot;
  std::shared_ptr<QVUICharacterBaseItem> m_currCharacterSlotData;
  QVCharacterAbility m_oldAbility;
  int32_t m_oldAbilityLv = 0;
  engine::Handle<QVCharacterShowPanel> m_characterShowPanel;
  int32_t m_oldPowerValue = 0;
  int32_t m_oldExp = 0;
  int32_t m_cardOldLv = 0;
  int32_t m_cardOldExp = 0;

  // The experience one potion of this kind gives: the first entry of its drop
  // package; 0 (logged) when the tables have none.
  static int32_t PotionExp(int32_t itemId);

  void Show(std::shared_ptr<QVUICharacterBaseItem> item);
  void FinishedProc();
  void HidePanel();
  bool EatExpPotionProc(QVUIExpPotionSlot* slot);
  void UpdateCharacterData();
  void DelayCharacterEatExp();
  void SetlChooseCardItemRed();
  // After a success: tells the screens the creature ate, then rechecks the
  // detail window's red dots (runs on the window; the panel is hidden).
  static void AfterEat(const std::shared_ptr<QVUICharacterBaseItem>& item);
  // The detail window's red dots: its creature rows, quality-up, evolution, star-up.
  static void RecheckRedPoints(const protocol::Card& card);
  void DelayUnLockSkill();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Puts back the level and experience of the showing when no answer took them.
  void RestorePreview();
  void Listen(bool on);
  // The server took the potions.
  void Eaten();
  engine::Routine SlideShowPanelBar();

  QVReplyTable m_replies{"QVUICharacterUseExpPanel"};
  bool m_previewPending = false;
};

// One creature of the backpack's potion list.
class QVUICharacterUseExpItem : public engine::Component, public uikit::TouchTarget {
 public:
  ENGINE_CLONEABLE(QVUICharacterUseExpItem)
  static constexpr const char* kAsset = "Characters/UICharacterUseExpItem";

  engine::Handle<uikit::UISprite> m_iconSprite;
  engine::Handle<uikit::UILabel> m_nameLabel, m_lvLabel, m_amountLabel;
  engine::Handle<uikit::UIProgressBar> m_slider;
  engine::Handle<engine::GameObject> m_bgGo;
  engine::Handle<uikit::UIDragScrollView> m_dragScrollView;

  std::shared_ptr<protocol::Card> m_cardInfo;
  const LocalDataProto::QVLocalCharacterInfo* m_localCharacter = nullptr;
  int32_t m_eatAmount = 0;
  int32_t m_expAmountPerPotion = 0;
  std::shared_ptr<QVUIItemBaseItem> m_expPotionData;

  void Show(std::shared_ptr<protocol::Card> cardInfo, std::shared_ptr<QVUIItemBaseItem> expPotion, int32_t exp);
  void UseExpPotion();
  void UpdateLvExp();
  void HideAmountLabel();

  // A press on the row starts the long press that keeps feeding; a drag ends it.
  void OnPressProc(bool pressed);
  void OnDragProc() { StopCoroutine("LongPress"); }
  void OnPress(bool pressed) override { OnPressProc(pressed); }
  void OnClick() override { UseExpPotion(); }
  void OnDrag(uikit::Vector2) override { OnDragProc(); }

 protected:
  void Awake() override;

 private:
  engine::Routine LongPress();
  engine::Routine HideAmountLater();
};
