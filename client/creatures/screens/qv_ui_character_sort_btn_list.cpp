/*
 * Builds and drives a fold-out list of three sort buttons. Create instantiates the asset, hides it
 * and stores the callbacks; Awake wires the buttons, and OnFoldEvent toggles the list. The
 * m_isFold flag and the object's active state change together, so code that hides the object
 * directly would leave IsUnfolded wrong.
 */
#include "client/creatures/screens/qv_ui_character_sort_btn_list.h"

#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/uikit/touch.h"

// Returns null when there is no parent or the asset cannot be made, so callers must check the
// result. The component is added when the asset does not carry it.
QVUICharacterSortBtnList* QVUICharacterSortBtnList::Create(engine::GameObject* parent, engine::Vector3 localPos,
                                                           Callback byQuality, Callback byLv, Callback byStar) {
  if (!parent) {
    engine::Debug::LogError("QVUICharacterSortBtnList: no parent to sit under");
    return nullptr;
  }
  QVCreatureWidgetKinds::Register();
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVUICharacterSortBtnList", parent);
  if (!go) return nullptr;
  go->transform().localPosition = localPos;
  go->transform().localScale = {1, 1, 1};
  auto* list = go->GetComponent<QVUICharacterSortBtnList>();
  if (!list) list = go->AddComponent<QVUICharacterSortBtnList>();
  go->SetActive(false);
  list->Init(std::move(byQuality), std::move(byLv), std::move(byStar));
  return list;
}

void QVUICharacterSortBtnList::Init(Callback byQuality, Callback byLv, Callback byStar) {
  m_sortByQualityCB = std::move(byQuality);
  m_sortByLvCB = std::move(byLv);
  m_sortByStarCB = std::move(byStar);
}

void QVUICharacterSortBtnList::Awake() {
  engine::GameObject* r = gameObject();
  m_sortQualityBtn = r->Find("SortQualityBtn");
  m_sortLvBtn = r->Find("SortLvBtn");
  m_sortStarBtn = r->Find("SortStarBtn");
  m_sortBtnsBgCldr = r->Find("BgCollider");
  // Each button keeps a pointer to the callback member, not a copy of the callback. The member is
  // read at click time, so Init may run after the binding or replace the callbacks later.
  auto bind = [this](const engine::Handle<engine::GameObject>& btn, Callback QVUICharacterSortBtnList::*cb) {
    if (!btn) {
      engine::Debug::LogWarning("QVUICharacterSortBtnList: a sort button is missing from its asset");
      return;
    }
    qvui::OnClick(btn.Get(), [this, cb](engine::GameObject*) {
      // An empty callback is skipped, yet the list still folds.
      if (this->*cb) (this->*cb)();
      Fold();
    });
  };
  bind(m_sortQualityBtn, &QVUICharacterSortBtnList::m_sortByQualityCB);
  bind(m_sortLvBtn, &QVUICharacterSortBtnList::m_sortByLvCB);
  bind(m_sortStarBtn, &QVUICharacterSortBtnList::m_sortByStarCB);
  if (m_sortBtnsBgCldr)
    uikit::UIEventListener::Get(m_sortBtnsBgCldr.Get())->onPress = [this](engine::GameObject*, bool pressed) {
      // Reacts to the press and ignores the release, which arrives with pressed false.
      if (pressed) Fold();
    };
}

void QVUICharacterSortBtnList::Fold() {
  m_isFold = true;
  gameObject()->SetActive(false);
}

void QVUICharacterSortBtnList::OnFoldEvent() {
  if (!m_isFold) {
    Fold();
    return;
  }
  m_isFold = false;
  gameObject()->SetActive(true);
  // The buttons slide down from above their places; all three land after 0.1 s.
  struct Slide {
    engine::GameObject* btn;
    engine::Vector3 from, to;
    float speed;
  };
  // Speed is distance divided by 0.1: 50 units at 500, 72 at 720, and from -50 to -144 is 94 at
  // 940. Changing a position means changing its speed too, or the buttons stop landing together.
  for (const Slide& s : {Slide{m_sortQualityBtn.Get(), {0, 50, 0}, {0, 0, 0}, 500},
                         Slide{m_sortLvBtn.Get(), {0, 0, 0}, {0, -72, 0}, 720},
                         Slide{m_sortStarBtn.Get(), {0, -50, 0}, {0, -144, 0}, 940}}) {
    if (!s.btn) continue;
    s.btn->transform().localPosition = s.from;
    QVMoveTowards::Create(s.btn, s.speed, 0, s.to, nullptr, true);
  }
}
