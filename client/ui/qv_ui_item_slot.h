#pragma once
// Item slots: the square icon cells of backpack, shops, rewards and costs.
// QVUIItemBaseSlot holds one item, builds its icon set (QVUIItemIconSet) and
// turns touches into click, long press, double click and drop. Main thread
// only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_atlas.h"
#include "platform/uikit/ui_widget.h"

class QVUIItemBaseSlot;

// Any slot (item, creature or team): lets other code recognise one.
class QVUIBaseSlot : public engine::Component {
 protected:
  QVUIBaseSlot() = default;
  QVUIBaseSlot(const QVUIBaseSlot&) = default;
};

// The data behind one slot.
struct QVUIItemBaseItem {
  std::string m_iconName;
  int32_t m_id = 0;
  int32_t m_star = 0;
  std::shared_ptr<protocol::ItemMsg> m_pbItem;
  std::shared_ptr<const LocalDataProto::QVLocalItemInfo> m_localItem;
};

// The quality frame sprite of an item quality.
std::string QVGetQualityFrameSprite(int32_t quality);
// The lit (selected) frame sprite of an item quality.
std::string QVGetQualityFrameLightSprite(int32_t quality);
// The item's name coloured by its quality (markup), through the item view.
std::string QVGetItemNameByQuality(const LocalDataProto::QVLocalItemInfo& info);

// The picture part of a filled slot (asset "Backpack/UIItemIconSet").
class QVUIItemIconSet : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUIItemIconSet)

  static constexpr int32_t E_CARD = 10;
  static constexpr int32_t E_CONTRACT = 12;
  static constexpr int32_t E_REIN = 15;
  static constexpr int32_t E_CHARACTER_PIECE = 1100;

  engine::Handle<uikit::UISprite> m_bgSprite;
  engine::Handle<uikit::UISprite> m_iconSprite;
  engine::Handle<uikit::UISprite> m_maskSprite;
  engine::Handle<uikit::UISprite> m_isNewSprite;
  engine::Handle<uikit::UILabel> m_amountLabel;
  engine::Handle<uikit::UISprite> m_itemFlagSprite;

  void SetInfo(const QVUIItemBaseItem& item);
  // Finds the parts not yet known: a set made under a hidden cell is filled
  // before it wakes.
  void FindParts();
  void SetIcon(uikit::UIAtlas* atlas, const std::string& spriteName, bool isCharacter);
  void GrayIcon(bool isGray);
  void SetIconGray();
  void FindSpriteSetGray(const std::string& name);

 protected:
  void Awake() override;

 private:
  bool ShowPortrait(int32_t speciesId, int width, int height);
};

class QVUIItemBaseSlot : public QVUIBaseSlot, public uikit::TouchTarget {
 public:
  enum SlotType : int32_t {
    E_TYPE_NONE = 0,
    E_TYPE_BACKPACK = 1,
    E_TYPE_EQUIPMENT = 2,
    E_TYPE_SHOW_ATTR = 3,
    E_TYPE_TRADE = 4,
    E_TYPE_IMPROVE_MAT = 5,
    E_TYPE_DROPPING = 6,
    E_TYPE_IMPROVE = 7,
    E_TYPE_EXP_POTION = 8,
    E_TYPE_BATTLE_USING = 9,
    E_TYPE_EFFORT_VALUE = 10,
    E_T_TYPE_MAX = 11,
  };

  bool isInvisible = false;
  engine::Handle<uikit::UISprite> bg;
  engine::Handle<uikit::UISprite> m_selectedSprite;
  engine::Handle<engine::GameObject> m_emptyBgSprite;
  engine::Handle<engine::GameObject> m_IconSet;
  engine::Handle<QVUIItemIconSet> m_itemIconSetCS;
  std::shared_ptr<QVUIItemBaseItem> m_itemData;
  int32_t m_slotIndex = 0;
  bool m_lock = false;
  bool m_canDoubleClick = true;
  bool mCannotReplace = false;
  bool m_longPressable = true;
  bool m_hideAmountLabel = false;
  SlotType m_eSlotType = E_TYPE_NONE;
  bool m_isCanBeClick = true;
  engine::Handle<engine::GameObject> mHotEffect;

  // Press state shared by every item slot.
  static QVUIItemBaseSlot* mDraggedItem;
  static constexpr float longPressTime = 0.25f;
  static bool startTimer;
  static float currTime;
  static bool longPressMode;
  // Forgets the press state (tests, a fresh engine).
  static void ResetPressState();

  virtual void OnEnableProc() {}
  virtual void OnDisableProc() {}
  virtual void Init();
  virtual void Deinit();
  virtual void LongPressed(QVUIItemBaseSlot* slot, bool isHilited);
  virtual void initAtStart() {}
  virtual void OnPressDown() {}
  virtual void OnPressUp() {}
  virtual void DoubleClickHandler() {}
  virtual void ClickHandler();
  virtual bool Replace(QVUIItemBaseSlot* slot);
  virtual void Clear();
  virtual void Create(std::shared_ptr<protocol::ItemMsg> item);
  virtual void Create(int32_t id);
  virtual engine::GameObject* CreateIconSet();

  engine::GameObject* ReCreate(std::shared_ptr<QVUIItemBaseItem> item);
  void UpdateIconSet() { CreateIconSet(); }
  void CreateEmptySlot();
  void DestroyIconSet();
  void SwapSlotIconSet(QVUIItemBaseSlot* srcSlot);

  bool IsEmpty() const { return m_itemData == nullptr; }
  int32_t GetItemSerId() const;
  int64_t GetItemOnlyId() const;
  int32_t GetItemAmount() const;
  int32_t GetItemDropId() const;
  int32_t GetItemQuality() const;
  int32_t GetRqrLv() const;
  QVUIItemIconSet* GetIconSetCS() const { return m_itemIconSetCS.Get(); }
  uikit::UISprite* GetIconSprite() const;
  uikit::UISprite* GetMaskSprite() const;
  bool isLock() const { return m_lock; }
  bool GetLongPressable() const { return m_longPressable; }

  virtual bool CanNotClick() const { return false; }
  virtual bool CanNotDrag() const { return false; }
  virtual bool IsGrey() const { return false; }
  virtual bool CanNotGrey() const { return false; }
  virtual bool IsSameItem(QVUIItemBaseSlot*) const { return false; }
  virtual bool IsSamePart(QVUIItemBaseSlot*) const { return false; }
  virtual bool CanShowAmountLabel() const { return true; }
  virtual int32_t GetItemPart() const { return -1; }
  virtual void CharacterOnTeam(bool) {}
  virtual void CharacterOnTeam(int64_t, bool) {}
  virtual void HideGreyIcon(bool) {}
  virtual void ResetStatus() {}
  virtual void SetIconSetBgSprite() {}

  void HideAmountLabel(bool hide);
  void SetAmountLabelText(int32_t amount);
  void SetAmountLabelText(const std::string& text);
  void UpdateAmountText();
  void SetSlotItemAmountText(const std::string& text) { SetAmountLabelText(text); }
  void UpdateSlotItemAmount(int32_t amount) { SetAmountLabelText(amount); }
  void UpdateSlotItemAmount();
  void HideIsNewSprite(bool hide);
  void HideMaskSprite(bool hide);
  void HideIconSetBgSprite(bool hide);
  void SetIconSprite(uikit::UIAtlas* atlas, const std::string& spriteName);
  void SetMaskSprite(const std::string& spriteName);
  void SetIcon(uikit::UIAtlas* atlas, const std::string& spriteName, bool isCharacter);
  void SetBgSprite(const std::string& spriteName);
  void ActiveIconSet(bool active);
  void GreyIconSet(bool grey);
  void GreyIconSet(int32_t id, bool grey);
  void GrayIcon(bool isGray);
  void SetIconToBW(bool yes);
  void DestroyHotItemEffect();
  void HideSelectedFrame(QVUIItemBaseSlot* slot);

  void Lock() { m_lock = true; }
  void Unlock() { m_lock = false; }
  void SetLongPressable(bool enable) { m_longPressable = enable; }
  void SetDragPanelEnable(bool enable);

  // Touches, as the toolkit delivers them.
  void OnPress(bool pressed) override;
  void OnClick() override;
  void OnDoubleClick() override;
  void OnDragStart() override;
  void OnDrag(uikit::Vector2 delta) override;
  void OnDrop(engine::GameObject* dragged) override;

 protected:
  QVUIItemBaseSlot() = default;
  QVUIItemBaseSlot(const QVUIItemBaseSlot& other);

  // Takes the asset's widgets by their names: "Bg", "SelectedSprite",
  // "EmptyBg"; a subclass overriding it calls this first.
  virtual void FindWidgets();

  void Awake() override;
  void OnEnable() override { OnEnableProc(); }
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnUpdateSlot(int64_t id);
  void OnUpdateSlotItemAmount(int64_t id, int32_t amount);
  void OnSellBattleEquipment(int64_t id, int32_t amount);
  void OnHideSelectedFrame(QVUIItemBaseSlot* slot);
  void OnDragging();
  bool PressAllowed() const { return m_longPressable && !isInvisible && !m_lock; }

  engine::Handle<uikit::UIAtlas> bgOriginAtlas_;
};
