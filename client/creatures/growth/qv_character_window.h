#pragma once
// The creature detail window (window 53): one creature with its show panel
// and growth tabs, opened on one creature (with an optional list to step
// through) or on a team, whose column the player reorders, heals and picks
// a follower in; closing a team window saves the new order and the
// follower. It receives most growth replies and runs their success steps a
// little later, after the other frames of the same answer were applied.
// At most one exists; main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterShowPanel;
class QVUICharacterAbilityChangeItem;
class QVUIChooseCardItem;
class QVUICharacterUseExpPanel;
class QVUICharacterImproveSuccPanel;
struct QVCharacterAbility;

// A tab panel of the window. Panels of later screens derive from it and sit
// in the layout's named panel slots; the window drives whichever are there.
class QVCharacterTabPanel : public engine::Component {
 public:
  virtual void Show(const std::shared_ptr<QVUICharacterBaseItem>& /*item*/) {}
  // The replies to the panel's own requests, declared into the window's table
  // while the window shows.
  virtual void DeclareReplies(QVReplyTable& /*replies*/) {}
  // The skill tab's reordered skills waiting to be saved; none elsewhere.
  virtual const std::vector<int32_t>* PendingSkillOrder() const { return nullptr; }
  virtual void ClearPendingSkillOrder() {}
};

class QVCharacterWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVCharacterWindow)
  using CardPtr = std::shared_ptr<protocol::Card>;
  using ItemPtr = std::shared_ptr<QVUICharacterBaseItem>;

  static constexpr const char* kAsset = "UIWindows/CharacterWindow";
  // The column places its entries this far apart, from height 0 downwards.
  static constexpr float kEntryHeight = 85.0f;

  enum EnterType : int32_t { E_SPRITE_CENTER = 0, E_SPRITE = 1 };
  enum SortSkillType : int32_t { E_CHANGE = 0, E_CLOSE = 1, E_NULL = 2 };

  ItemPtr m_currCharacterData;
  engine::Handle<QVCharacterShowPanel> m_characterShowPanel;
  // Tab panels by their layout slots; empty until their screens land.
  engine::Handle<QVCharacterTabPanel> m_trasferPanel, m_improvePanel, m_breakPanel, m_skillPanel, m_upgradePanel,
      m_resetPanel, m_abilityPanel;
  std::vector<ItemPtr> m_allCharacterList;
  bool m_isShowEquipAllBtn = false;
  engine::Handle<uikit::UIGrid> m_pveCardNode;
  engine::Handle<engine::GameObject> m_pveCardItem;
  std::vector<engine::Handle<engine::GameObject>> m_pveCardItemList;
  engine::Handle<engine::GameObject> m_recoverSpriteBtn;
  engine::Handle<uikit::UILabel> m_recoverLabel;
  int32_t m_vxRecoverTimes = 0;
  int32_t m_vxExtraReciverTimes = 0;
  int32_t m_remainRecoverTimes = 0;
  int32_t expendCrystalCount = 0;
  bool m_followPet = false;
  engine::Handle<QVUIChooseCardItem> m_cardItem;
  std::vector<CardPtr> m_oldPveCardList;
  std::vector<CardPtr> m_newPveCardList;
  EnterType m_enterType = E_SPRITE_CENTER;
  SortSkillType m_sortSkillType = E_NULL;
  engine::Handle<engine::GameObject> m_closeBtn;
  engine::Handle<engine::GameObject> m_transferToggle, m_improveToggle, m_abilityToggle, m_skillToggle, m_breakToggle,
      m_resetToggle, m_tupoBtn, m_abilityResetBtn;
  // Previous and next creature of the list.
  engine::Handle<engine::GameObject> m_preBtn, m_nextBtn;

  static QVCharacterWindow* m_self;
  static QVCharacterWindow* GetInstance() { return m_self; }

  static QVCharacterWindow* Create(ItemPtr slotData);
  static QVCharacterWindow* Create(ItemPtr slotData, const std::vector<QVUICharacterBaseSlot*>& allCharacters);
  static QVCharacterWindow* Create(ItemPtr slotData, const std::vector<QVUICharacterBaseSlot*>& allCharacters,
                                   bool showEquipAllBtn, bool showImprAll);
  static QVCharacterWindow* Create(const std::vector<CardPtr>& pveCardList, EnterType type);
  static QVCharacterWindow* Create(const std::vector<CardPtr>& pveCardList, const protocol::Card& currCard,
                                   EnterType type);
  // An item for a record: the record and its species row.
  static ItemPtr MakeItem(CardPtr card);

  void Show(ItemPtr slotData, bool follow);
  void Show(ItemPtr slotData) { Show(std::move(slotData), nullptr, false); }
  void Show(ItemPtr slotData, const std::vector<QVUICharacterBaseSlot*>& allCharacters) {
    Show(std::move(slotData), &allCharacters, false);
  }
  void ShowWithUpgradeQuality(ItemPtr slotData) { Show(std::move(slotData), nullptr, true); }
  void ShowPreCharacter();
  void ShowNextCharacter();
  int FindIndexOfAllCharacterList(const QVUICharacterBaseItem& slot) const;
  void GoExp() { EnterEatExpPotionPanel(); }
  // The individual value tab, and the show panel's experience hint hidden
  // once it stands (the routine "ElfMySelftRuning").
  void GoMySelft();
  // Hides the show panel's experience hint where the layout has it directly under the panel.
  void GoMySelft1();
  // After a gold purchase: the material cells and red dots that count gold look again.
  void DelayGoldSlot();
  // Each team entry redraws its red dot.
  void RefreshEntryRedPoints();
  void EnterEatExpPotionPanel();
  static void AddPowerWindow(int32_t oldPowerValue);
  void UpdateChooseCardItem(QVUIChooseCardItem* cardItem);
  void RemoveSlot(int64_t serId);
  void SetRecoverLabel();
  void OnRecoverClick();
  void SendRecoverPet(bool bought);
  void SetPetFollow();
  void CloseWindow();
  // The entries' rows in the column, in creation order (live ones only).
  std::vector<QVUIChooseCardItem*> Entries() const;
  // The skill tab's pending order when the tab is shown; none otherwise.
  const std::vector<int32_t>* PendingSkillOrder() const;

  void MsgProc(int msgID, void* userData) override;

  // The experience potion panel and the stat-gain summary, made by the window.
  engine::Handle<QVUICharacterUseExpPanel> m_useExpPanel;
  engine::Handle<QVUICharacterImproveSuccPanel> m_abilityUpgradeSuccPanel;
  void ShowAbilityUpgradeSuccPanel(const QVCharacterAbility& oldOne, const QVCharacterAbility& newOne);
  // Six stat-change rows under `parent` (HP, attack, special attack,
  // defence, special defence, speed), and their before and after values.
  void CreateChangeAblityItem(engine::GameObject* parent, std::vector<engine::Handle<QVUICharacterAbilityChangeItem>>& rows);
  static void ChangeAbilityData(const QVCharacterAbility& before, const QVCharacterAbility& after,
                                std::vector<engine::Handle<QVUICharacterAbilityChangeItem>>& rows);
  engine::Handle<engine::GameObject> m_attrItemPrefab;

  // Growth steps' success sequences (quality, evolution, individual values).
  void UpgradeBreakSucc();
  void UpgradeQualitySucc();
  void EvolutionSucc() { UpgradeQualitySucc(); }
  void FinishEvolution();
  void ResetSucc();
  void FinishRestSucc();
  void DelayCopyAbility();
  void DelayRestoreAbility();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static QVCharacterWindow* Open();
  void CreateCharacterShowPanel(bool showEquipAllBtn, bool showImprAll);
  void BuildTeamList(const std::vector<CardPtr>& pveCardList, EnterType type, const protocol::Card* currCard);
  void Show(ItemPtr slotData, const std::vector<QVUICharacterBaseSlot*>* allCharacters, bool isUpgradeQuality);
  void ShowTab(engine::Handle<QVCharacterTabPanel>& panel);
  void HideExpNode(bool hide);
  void MakeLevelPanels();
  void OnShown();
  void OnHidden();
  void DeclareReplies();
  void CardsIn(const protocol::GetCardsSC& msg);
  void RecoverSequence();
  // After the skill order is saved: on a switch to another creature, and on closing.
  void DelaySortSkill();
  void DelayCloseSortSkill();
  void SendSkillOrder();
  engine::Routine OrderGridByHeight();
  engine::Routine ElfMySelftRuning();
  std::vector<engine::Handle<QVCharacterTabPanel>*> Panels();
  void DeclareGrowthReplies();

  bool m_subscribed = false;
  bool m_listensEvoData = false;
  QVReplyTable m_replies{"QVCharacterWindow"};
};
