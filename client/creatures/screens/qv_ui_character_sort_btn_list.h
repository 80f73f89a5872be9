#pragma once
// The foldable list of sort buttons the creature grids share: by quality, by
// level and by star. Built in code under the caller's parent; folded (hidden)
// at first, a tap on one of its buttons sorts and folds it again.
// Main thread only.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class QVUICharacterSortBtnList : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterSortBtnList)
  using Callback = std::function<void()>;

  static QVUICharacterSortBtnList* Create(engine::GameObject* parent, engine::Vector3 localPos, Callback byQuality,
                                          Callback byLv, Callback byStar);
  void OnFoldEvent();
  bool IsUnfolded() const { return m_unfolded; }
  engine::GameObject* QualityBtn() const { return m_qualityBtn.Get(); }
  engine::GameObject* LvBtn() const { return m_lvBtn.Get(); }
  engine::GameObject* StarBtn() const { return m_starBtn.Get(); }

 private:
  engine::GameObject* MakeButton(const char* name, float y, Callback cb);

  engine::Handle<engine::GameObject> m_qualityBtn, m_lvBtn, m_starBtn;
  bool m_unfolded = false;
};
