#pragma once
// The collection panel: every owned creature as a collection cell on striped
// background bars (six cells a row, at least three rows), sortable by
// quality, level or star, dropping the cell of a creature eaten as food.
// Cells are named "slot" + three digits by their place so that a grid
// ordering its children by name shows the order. Main thread only.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVUICharacterBaseSlot;
class QVUICharacterSortBtnList;

class QVUICharacterCollectedPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterCollectedPanel)
  static constexpr const char* kCellAsset = "Characters/UICharacterCollectedSlot";

  engine::Handle<uikit::UIGrid> m_gridScript;
  engine::Handle<engine::GameObject> m_slotBarSprite;
  engine::Handle<uikit::UIGrid> m_slotBarsGrid;
  engine::Handle<engine::GameObject> m_sortMethodBtn;
  engine::Handle<engine::GameObject> m_sortBtnListParent;
  std::vector<engine::Handle<QVUICharacterBaseSlot>> m_characterSlotList;
  engine::Handle<QVUICharacterSortBtnList> m_sorBtnListCS;

  void Show();
  void SortByQuality();
  void SortByStar();
  void SortByLv();
  // Handler of a choice list: sorts by the current list's value.
  void SortOnChange();
  void SortBtnsOnFold();
  void RemoveSlot(int64_t serialId);
  std::vector<engine::Handle<engine::GameObject>>& Bars() { return m_bars; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Rename();
  std::vector<engine::Handle<engine::GameObject>> m_bars;
};

// The icon of a combination skill: a lock background and two tip labels,
// its children "Bg", "TipLabel" and "NumLabel" when it has them.
class QVUnionSkillIcon : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUnionSkillIcon)
  engine::Handle<engine::GameObject> m_bg;
  engine::Handle<uikit::UILabel> m_tip_Name, m_tip_Num;

  void SetsKillLock(bool show);
  void SetTipName(const std::string& text);
  void SetTipNum(const std::string& text);

 protected:
  void Awake() override;

 private:
  void Resolve();
};
