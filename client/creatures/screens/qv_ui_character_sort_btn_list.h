#pragma once
// The foldable list of sort buttons the creature grids share: by quality, by
// level and by star. Made from its asset under the caller's parent; folded
// (hidden) at first. Unfolding slides the buttons into place; a sort button
// sorts and folds it, and so does a press on the list's background.
// Main thread only.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class QVUICharacterSortBtnList : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterSortBtnList)
  using Callback = std::function<void()>;
  static constexpr const char* kAsset = "Characters/SortBtnList";

  static QVUICharacterSortBtnList* Create(engine::GameObject* parent, engine::Vector3 localPos, Callback byQuality,
                                          Callback byLv, Callback byStar);
  void Init(Callback byQuality, Callback byLv, Callback byStar);
  void OnFoldEvent();
  bool IsUnfolded() const { return !m_isFold; }
  engine::GameObject* QualityBtn() const { return m_sortQualityBtn.Get(); }
  engine::GameObject* LvBtn() const { return m_sortLvBtn.Get(); }
  engine::GameObject* StarBtn() const { return m_sortStarBtn.Get(); }

  engine::Handle<engine::GameObject> m_sortQualityBtn, m_sortLvBtn, m_sortStarBtn, m_sortBtnsBgCldr;
  bool m_isFold = true;
  Callback m_sortByQualityCB, m_sortByLvCB, m_sortByStarCB;

 protected:
  void Awake() override;

 private:
  void Fold();
};
