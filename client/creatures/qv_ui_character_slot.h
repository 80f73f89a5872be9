#pragma once
// Creature cells: the slot base every creature list uses, and the three cells
// of the exchange, cultivation and reset screens that only route a click to
// the panel owning them. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/ui/qv_ui_item_slot.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_atlas.h"
#include "platform/uikit/ui_widget.h"

class QVUICharacterIconSet;
class QVUITeamBaseSlot;

// The creature behind one cell: the record, its species row, or an enemy row.
struct QVUICharacterBaseItem {
  std::shared_ptr<protocol::Card> m_pbCharacter;
  const LocalDataProto::QVLocalCharacterInfo* m_localCharacter = nullptr;
  const LocalDataProto::QVLocalEnemyInfo* m_localEnemyInfo = nullptr;
  int32_t m_eSlotType = 0;

  int64_t GetSerId() const { return m_pbCharacter ? m_pbCharacter->id : -1; }
  int64_t GetItemSerId() const { return GetSerId(); }
  int32_t GetCardId() const { return m_pbCharacter ? m_pbCharacter->cardId : -1; }
  int32_t GetLv() const { return m_pbCharacter ? m_pbCharacter->level : 0; }
  int32_t GetImproveLv() const { return m_pbCharacter ? m_pbCharacter->strengthenLevel : 0; }
  int32_t GetImproveCurrExp() const { return m_pbCharacter ? m_pbCharacter->strengthenExp : 0; }
  int32_t GetStarLv() const { return m_pbCharacter ? m_pbCharacter->star : 0; }
  int32_t GetStarUpgradeId() const { return m_localCharacter ? m_localCharacter->m_starUpgradeId : 0; }
  int32_t GetStarCond() const { return m_localCharacter ? m_localCharacter->m_starCond : 0; }
  int32_t GetRare() const { return m_localCharacter ? m_localCharacter->m_rare : 0; }
  int32_t GetAttrType() const { return m_localCharacter ? m_localCharacter->m_type : 0; }
  // The species row's quality (not the record's), or the enemy row's.
  int32_t GetQuality() const;
  const std::shared_ptr<protocol::Card>& GetCardInfo() const { return m_pbCharacter; }
  const LocalDataProto::QVLocalCharacterInfo* GetLocalCharacter() const { return m_localCharacter; }
  void UpdatePbCharacter(std::shared_ptr<protocol::Card> card) { m_pbCharacter = std::move(card); }
  // The record becomes the species' mega form, else its next form.
  void DoEvolve();
};

class QVUICharacterBaseSlot : public QVUIBaseSlot, public uikit::TouchTarget {
 public:
  enum SlotType : int32_t {
    E_TYPE_NONE = 0,
    E_TYPE_STORAGE = 1,
    E_TYPE_TEAM = 2,
    E_TYPE_COLLECTED = 3,
    E_TYPE_MERCENARY = 4,
    E_TYPE_HANDBOOK = 5,
    E_TYPE_REVIEW = 6,
    E_TYPE_BATTLE = 7,
    E_TYPE_SHINNING_EXC = 8,
    E_T_TYPE_MAX = 9,
  };
  static constexpr const char* kIconSetAsset = "Characters/UICharacterIconSet";
  static constexpr const char* kSlotAsset = "Characters/UICharacterBaseSlot";

  // Press state shared by every creature cell: one cell is pressed or
  // carried at a time.
  static constexpr float longPressTime = 0.15f;
  static constexpr float kLongPressTime = longPressTime;
  static QVUICharacterBaseSlot* mDraggedItem;
  static bool startTimer;
  static float currTime;
  static bool longPressMode;
  static void ResetPressState();

  bool isInvisible = false;
  engine::Handle<uikit::UISprite> bg;
  engine::Handle<uikit::UISprite> depthBg;
  engine::Handle<engine::GameObject> m_IconSet;
  engine::Handle<QVUICharacterIconSet> m_itemIconSetCS;
  std::shared_ptr<QVUICharacterBaseItem> m_itemData;
  int32_t m_slotIndex = 0;
  bool m_lock = false;
  bool mCannotReplace = false;
  bool m_isEmptyCanClick = false;
  bool m_longPressable = true;
  SlotType m_eSlotType = E_TYPE_NONE;
  bool mIsActvie = false;
  engine::Handle<engine::GameObject> mHotEffect;

  virtual void DoOnEnableProc() {}
  virtual void DoOnDisableProc() {}
  virtual void Init() {}
  virtual void Deinit() {}
  virtual void LongPressed(QVUICharacterBaseSlot* /*slot*/, bool /*isHilited*/) {}
  virtual void initAtStart() {}
  virtual void DoubleClickHandler() {}
  virtual void ClickHandler() {}
  // A tap reaches ClickHandler unless the cell is hidden, the press picked the
  // creature up, or the cell is empty and not meant to be tapped so.
  void OnClickHandler();
  virtual bool Replace(QVUITeamBaseSlot* /*slot*/) { return true; }
  virtual bool Replace(QVUICharacterBaseSlot* /*slot*/) { return true; }
  virtual void Clear();
  virtual engine::GameObject* CreateIconSet();

  // Fill the cell and build its picture; no record leaves it as it was.
  void Create(std::shared_ptr<protocol::Card> card);
  void Create(const LocalDataProto::QVLocalEnemyInfo& enemy);
  // A species shown without an owned creature (serial id = species + 10000).
  void Create(int32_t speciesId);
  // The template cell under `parent`, filled from the record.
  static QVUICharacterBaseSlot* Create(std::shared_ptr<protocol::Card> card, engine::GameObject* parent);
  // Takes the record and its species row without building the picture.
  void SetCard(std::shared_ptr<protocol::Card> card);

  bool IsEmpty() const { return !m_itemData; }
  const protocol::Card* GetCard() const { return m_itemData ? m_itemData->m_pbCharacter.get() : nullptr; }
  int64_t GetItemSerId() const { return m_itemData ? m_itemData->GetSerId() : -1; }
  int32_t GetCardId() const { return m_itemData ? m_itemData->GetCardId() : -1; }
  int32_t GetClassId() const;
  int32_t GetImproveLv() const { return m_itemData ? m_itemData->GetImproveLv() : 0; }
  int32_t GetImproveCurrExp() const { return m_itemData ? m_itemData->GetImproveCurrExp() : 0; }
  int32_t GetStarLv() const { return m_itemData ? m_itemData->GetStarLv() : 0; }
  int32_t GetStarCond() const { return m_itemData ? m_itemData->GetStarCond() : 0; }
  int32_t GetQuality() const { return m_itemData ? m_itemData->GetQuality() : 0; }
  int32_t GetLv() const { return m_itemData ? m_itemData->GetLv() : 0; }
  int32_t GetAttrType() const { return m_itemData ? m_itemData->GetAttrType() : 0; }
  std::shared_ptr<protocol::Card> GetCardInfo() const { return m_itemData ? m_itemData->m_pbCharacter : nullptr; }
  const LocalDataProto::QVLocalCharacterInfo* GetLocalCharacter() const {
    return m_itemData ? m_itemData->m_localCharacter : nullptr;
  }
  const LocalDataProto::QVLocalEnemyInfo* GetLocalEnemy() const {
    return m_itemData ? m_itemData->m_localEnemyInfo : nullptr;
  }
  QVUICharacterIconSet* GetIconSetCS() const { return m_itemIconSetCS.Get(); }

  void Lock() { m_lock = true; }
  void Unlock() { m_lock = false; }
  bool isLock() const { return m_lock; }
  void SetLongPressable(bool enable) { m_longPressable = enable; }
  bool GetLongPressable() const { return m_longPressable; }
  void SetDragPanelEnable(bool enable);

  // Display operations; each does nothing without an icon set.
  void HideIsNewSprite(bool hide);
  void HideMaskSprite(bool hide);
  void HideIconSetBgSprite(bool hide);
  void HideLvLabel(bool hide);
  void HideImproveLv(bool hide);
  void HideStars(bool hide);
  void HideNameLabel(bool hide);
  void HideRankIcon(bool hide);
  void SetIconSprite(uikit::UIAtlas* atlas, const std::string& spriteName);
  uikit::UISprite* GetIconSprite() const;
  uikit::UISprite* GetMaskSprite() const;
  void SetMaskSprite(uikit::UIAtlas* atlas, const std::string& spriteName);
  void SetLvLabelText(int32_t level);
  void UpdateLvLabelText() { SetLvLabelText(GetLv()); }
  void UpdateIconSet() {
    if (!IsEmpty()) CreateIconSet();
  }
  void GreyIconSet(bool grey) { GreyIconSet(GetItemSerId(), grey); }
  void GreyIconSet(int64_t serialId, bool grey);
  void GrayIcon(bool gray);
  void SetStatusSprite(const std::string& spriteName);
  void HideTypeSprite();
  void ShowEmpty();
  void SetTranslucent(float alpha);
  void ActiveIconSet(bool active);
  void SwapSlotIconSet(QVUICharacterBaseSlot* src);
  void DestroyIconSet();
  void DestroyHotItemEffect();
  void reMoveBg();

  // Shared with the other cell families; fixed answers for a creature cell.
  bool IsGrey() const { return false; }
  bool CanNotGrey() const { return false; }
  bool CanNotClick() const { return false; }
  bool CanNotDrag() const { return false; }
  bool CanShowAmountLabel() const { return true; }
  int32_t GetItemAmount() const { return 0; }
  int32_t GetItemPart() const { return -1; }

  // Touches, as the toolkit delivers them.
  void OnPress(bool pressed) override;
  void OnClick() override { OnClickHandler(); }
  void OnDragStart() override;
  void OnDrag(uikit::Vector2 delta) override;
  void OnDrop(engine::GameObject* dragged) override;

 protected:
  QVUICharacterBaseSlot() = default;
  // A copy (the drag cursor's) takes the creature, not the press in progress.
  QVUICharacterBaseSlot(const QVUICharacterBaseSlot& other);
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool PressAllowed() const { return m_longPressable && !isInvisible && !m_lock; }
  void StopTimer();
  void UpdateCursor(engine::GameObject* go);
};

// The plain cell of the slot template: no behaviour of its own.
class QVUICharacterPlainSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUICharacterPlainSlot)
};

// The owners the cells report to: the exchange window and its pages
// (client/creatures/exchange) and the ordinary exchange page.
class QVResetExchangePanel;
class QVCharacterCultivatePanel;
class QVCharacterExchangeWindow;
class QVCharacterResetSpritePanel;
class QVCharacterExchangePanel {
 public:
  virtual ~QVCharacterExchangePanel() = default;
  virtual void RemoveLeftExchangePet(QVUICharacterBaseSlot* slot) = 0;
  virtual bool IsAddSameSerdId(int64_t) const { return false; }
  virtual void RemoveExchangePet(int64_t) {}
  virtual void AddExchangePet(QVUICharacterBaseSlot*) {}
};

// A creature to pick for a reset exchange. A creature tied up in a team asks
// to be taken out first.
class QVUIChooseCardSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUIChooseCardSlot)

  // The owning panel; it outlives its cells.
  QVResetExchangePanel* m_resetExchangePanel = nullptr;
  engine::Handle<engine::GameObject> m_formationItem;
  void ClickHandler() override;
  void ShowFormationItem();
  void HideFormationItem();
};

// A creature already placed on the left of the exchange or cultivation panel.
class QVUIExchangedSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUIExchangedSlot)

  QVCharacterExchangePanel* m_exchangePanel = nullptr;
  QVCharacterExchangeWindow* m_exchangeWindow = nullptr;
  QVCharacterCultivatePanel* m_cultivatePanel = nullptr;
  engine::Handle<uikit::UILabel> m_nameLabel;
  engine::Handle<uikit::UITexture> m_sexBg;
  engine::Handle<uikit::UISprite> m_petRankIcon;

  void ClickHandler() override;
  void SetPetRankIcon();
};

// A support creature of the reset panel.
class QVUISuppCardSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUISuppCardSlot)

  QVCharacterResetSpritePanel* m_resetPanel = nullptr;

  void ClickHandler() override;
};
