#include "client/creatures/screens/qv_ui_character_sort_btn_list.h"

#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

QVUICharacterSortBtnList* QVUICharacterSortBtnList::Create(engine::GameObject* parent, engine::Vector3 localPos,
                                                           Callback byQuality, Callback byLv, Callback byStar) {
  if (!parent) {
    engine::Debug::LogError("QVUICharacterSortBtnList: no parent to sit under");
    return nullptr;
  }
  engine::GameObject* go = engine::GameObject::Create("SortBtnList", parent);
  go->transform().localPosition = localPos;
  auto* list = go->AddComponent<QVUICharacterSortBtnList>();
  list->m_qualityBtn = list->MakeButton("SortQuality", 0, std::move(byQuality));
  list->m_lvBtn = list->MakeButton("SortLv", -50, std::move(byLv));
  list->m_starBtn = list->MakeButton("SortStar", -100, std::move(byStar));
  go->SetActive(false);
  return list;
}

engine::GameObject* QVUICharacterSortBtnList::MakeButton(const char* name, float y, Callback cb) {
  engine::GameObject* btn = engine::GameObject::Create(name, gameObject());
  btn->transform().localPosition = {0, y, 0};
  auto* w = btn->AddComponent<uikit::UIWidget>();
  w->width = 120;
  w->height = 44;
  w->depth = 60;
  btn->AddComponent<uikit::BoxCollider>();
  auto* label = engine::GameObject::Create("Label", btn)->AddComponent<uikit::UILabel>();
  label->set_text(uikit::Localization::Get(std::string(name) == "SortQuality" ? "SORT_QUALITY"
                                           : std::string(name) == "SortLv"    ? "SORT_LV"
                                                                              : "SORT_STAR"));
  uikit::UIEventListener::Get(btn)->onClick = [this, cb = std::move(cb)](engine::GameObject*) {
    if (cb) cb();
    OnFoldEvent();
  };
  return btn;
}

void QVUICharacterSortBtnList::OnFoldEvent() {
  m_unfolded = !m_unfolded;
  gameObject()->SetActive(m_unfolded);
}
