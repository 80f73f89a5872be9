/*
 * Declares the team cell and its portrait component, with the small accessors inline. The cell
 * counts as empty exactly when m_itemData is null, and the icon handles are only a view built from
 * that item. Behaviour comes from subclasses, which override hooks whose base versions do nothing;
 * the protected constructors keep the base from being created directly by outside code.
 */
#pragma once
// The lighter creature cell of team lists: a portrait with an amount label
// (asset "Characters/UITeamItemIconSet"), the creature cell's touch model
// with a press state of its own, and drops from creature cells and from
// other team cells through two hooks. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "client/creatures/qv_ui_character_slot.h"
#include "platform/engine/component.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

class QVUITeamIconSet : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUITeamIconSet)

  engine::Handle<uikit::UISprite> m_bgSprite;
  engine::Handle<uikit::UISprite> m_iconSprite;
  engine::Handle<uikit::UISprite> m_maskSprite;
  engine::Handle<uikit::UISprite> m_isNewSprite;
  engine::Handle<uikit::UILabel> m_amountLabel;

  void SetData(const QVUICharacterBaseItem& item);

 protected:
  void Awake() override;
};

class QVUITeamBaseSlot : public QVUIBaseSlot, public uikit::TouchTarget {
 public:
  enum SlotType : int32_t {
    E_TYPE_NONE = 0,
    E_TYPE_STORAGE = 1,
    E_TYPE_TEAM = 2,
    E_TYPE_EATING = 3,
    E_TYPE_ENEMY = 4,
    E_T_TYPE_MAX = 5,
  };
  static constexpr const char* kIconSetAsset = "Characters/UITeamItemIconSet";
  static constexpr float longPressTime = 0.15f;
  // Set by OnPress to the pressed cell, or to null if that cell is empty. It owns nothing.
  static QVUITeamBaseSlot* mDraggedItem;
  static bool startTimer;
  static float currTime;
  static bool longPressMode;
  static void ResetPressState();

  // Blocks presses, long presses and clicks.
  bool isInvisible = false;
  engine::Handle<uikit::UISprite> bg;
  // Made by CreateIconSet; DestroyIconSet clears it together with the component handle below.
  engine::Handle<engine::GameObject> m_IconSet;
  engine::Handle<QVUITeamIconSet> m_itemIconSetCS;
  std::shared_ptr<QVUICharacterBaseItem> m_itemData;
  int32_t m_slotIndex = 0;
  bool m_lock = false;
  // Turns away drops only, while m_lock also stops presses and drag handling.
  bool mCannotReplace = false;
  bool m_canLongPress = true;
  SlotType m_eSlotType = E_TYPE_NONE;
  bool mIsActvie = false;

  // Runs at the end of Awake; Deinit runs first in OnDestroy, while the item is still held.
  virtual void Init() {}
  virtual void Deinit() {}
  virtual void LongPressed(QVUITeamBaseSlot* /*slot*/, bool /*isHilited*/) {}
  virtual void initAtStart() {}
  virtual void DoubleClickHandler() {}
  virtual void ClickHandler() {}
  // The base reports success and changes nothing. OnDrop ignores the result, so an override that
  // refuses a drop must itself leave the cell unchanged.
  virtual bool Replace(QVUICharacterBaseSlot* /*slot*/) { return true; }
  virtual bool Replace(QVUITeamBaseSlot* /*slot*/) { return true; }

  void Create(std::shared_ptr<protocol::Card> card);
  void Create(const LocalDataProto::QVLocalEnemyInfo& enemy);
  void Create(int32_t speciesId);
  // None for an empty cell.
  engine::GameObject* CreateIconSet();
  void UpdateIconSet() { CreateIconSet(); }
  void Clear();
  void DestroyIconSet();

  bool IsEmpty() const { return !m_itemData; }
  // An empty cell gives -1 here but 0 from the two improve getters, so test IsEmpty rather than
  // those.
  int64_t GetItemSerId() const { return m_itemData ? m_itemData->GetSerId() : -1; }
  int32_t GetImproveLv() const { return m_itemData ? m_itemData->GetImproveLv() : 0; }
  int32_t GetImproveCurrExp() const { return m_itemData ? m_itemData->GetImproveCurrExp() : 0; }
  QVUITeamIconSet* GetIconSetCS() const { return m_itemIconSetCS.Get(); }
  void HideAmountLabel(bool hide);
  void SetAmountLabelText(const std::string& text);
  void SetAmountLabelText(int32_t amount) { SetAmountLabelText(std::to_string(amount)); }
  void Lock() { m_lock = true; }
  void Unlock() { m_lock = false; }
  bool isLock() const { return m_lock; }

  void OnPress(bool pressed) override;
  void OnClick() override;
  void OnDragStart() override;
  void OnDrag(uikit::Vector2 delta) override;
  void OnDrop(engine::GameObject* dragged) override;

 protected:
  QVUITeamBaseSlot() = default;
  QVUITeamBaseSlot(const QVUITeamBaseSlot& other);
  void Awake() override;
  void OnEnable() override { mIsActvie = true; }
  void OnDisable() override { mIsActvie = false; }
  void Update() override;
  void OnDestroy() override;
};
