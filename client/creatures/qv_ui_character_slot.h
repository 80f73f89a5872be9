#pragma once
// Creature cells: the slot base every creature list uses, and the three cells
// of the exchange, cultivation and reset screens that only route a click to
// the panel owning them. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/ui/qv_ui_item_slot.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

// The creature behind one cell.
struct QVUICharacterBaseItem {
  std::shared_ptr<protocol::Card> m_pbCharacter;
};

class QVUICharacterBaseSlot : public QVUIBaseSlot, public uikit::TouchTarget {
 public:
  static constexpr float kLongPressTime = 0.25f;

  std::shared_ptr<QVUICharacterBaseItem> m_itemData;

  virtual void Init() {}
  virtual void Deinit() {}
  virtual void ClickHandler() {}

  bool IsEmpty() const { return !m_itemData || !m_itemData->m_pbCharacter; }
  const protocol::Card* GetCard() const { return IsEmpty() ? nullptr : m_itemData->m_pbCharacter.get(); }
  // The species id of the creature, -1 for an empty cell.
  int32_t GetCardId() const { return IsEmpty() ? -1 : m_itemData->m_pbCharacter->cardId; }
  void SetCard(std::shared_ptr<protocol::Card> card);

  // A long press shows a copy of the cell on the drag cursor; releasing after
  // it, or dragging before it, clears the cursor. A click after a long press
  // does nothing.
  void OnPress(bool pressed) override;
  void OnClick() override;
  void OnDragStart() override;
  void OnDrag(uikit::Vector2 delta) override;

 protected:
  QVUICharacterBaseSlot() = default;
  // A copy (the drag cursor's) takes the creature, not the press in progress.
  QVUICharacterBaseSlot(const QVUICharacterBaseSlot& other)
      : QVUIBaseSlot(other), uikit::TouchTarget(other), m_itemData(other.m_itemData) {}
  void Update() override;
  void OnDestroy() override;

 private:
  void StopTimer();

  bool timing_ = false;
  bool longPressed_ = false;
  float pressedAt_ = 0;
};

// The owners the cells report to; the creature screens implement them.
class QVResetExchangePanel {
 public:
  virtual ~QVResetExchangePanel() = default;
  virtual void AddSelectCard(const std::shared_ptr<protocol::Card>& card) = 0;
};
class QVCharacterCultivatePanel {
 public:
  virtual ~QVCharacterCultivatePanel() = default;
  virtual void LeftRemoveExchangePet(QVUICharacterBaseSlot* slot) = 0;
};
class QVCharacterExchangePanel {
 public:
  virtual ~QVCharacterExchangePanel() = default;
  virtual void RemoveLeftExchangePet(QVUICharacterBaseSlot* slot) = 0;
};
struct QVCharacterExchangeWindow {
  int32_t m_exchangeType = 0;  // 0: the ordinary exchange; otherwise cultivation
};
struct QVCharacterResetSpritePanel {
  int32_t m_enterType = 0;     // 1 while a support creature is being chosen
  int32_t m_suppTargetId = 0;  // species id of the chosen support creature
};

// A creature to pick for a reset exchange. A creature tied up in a team asks
// to be taken out first.
class QVUIChooseCardSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUIChooseCardSlot)

  // The owning panel; it outlives its cells.
  QVResetExchangePanel* m_resetExchangePanel = nullptr;
  engine::Handle<engine::GameObject> m_formationItem;
  // Opens the window offering to take the creature out of its teams.
  static std::function<void(const std::shared_ptr<protocol::Card>&)>& DownFormationWindow();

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
