/*
 * Builds three buttons once at awake and reuses them for whatever target is shown next. A show
 * call stores the anchor and the three callbacks, then sets each button's picture, words and
 * visibility from its type. A press goes through the click handler, which looks the callback up by
 * button index. Buttons, types and actions are parallel arrays, so one index must mean the same
 * button in all three.
 */
#include "client/world/qv_interaction_controller.h"

#include "platform/engine/game_object.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"
#include "client/ui/qv_widget_paths.h"

namespace {

// A button's object: its sprite, a collider of the sprite's size.
engine::GameObject* MakeButton(engine::GameObject* parent, int index) {
  // Names count from 1 while indexes count from 0, so index 0 finds or makes "Interaction1". An
  // object already in the layout keeps its place and gets only the parts it lacks.
  const std::string name = "Interaction" + std::to_string(index + 1);
  engine::GameObject* go = parent->FindChild(name);
  if (!go) {
    go = engine::GameObject::Create(name, parent);
    // Index 0 lands at x -90, index 1 at 0 and index 2 at 90, which puts the main button in the
    // middle.
    go->transform().localPosition = {static_cast<float>((index - 1) * 90), 0, 0};
  }
  if (!go->GetComponent<uikit::UISprite>()) {
    auto* sprite = go->AddComponent<uikit::UISprite>();
    sprite->width = sprite->height = 80;
    sprite->depth = 20;
  }
  if (!go->GetComponent<uikit::BoxCollider>()) go->AddComponent<uikit::BoxCollider>();
  if (!go->FindChild("Label")) {
    auto* label = engine::GameObject::Create("Label", go)->AddComponent<uikit::UILabel>();
    label->width = 80;
    label->height = 24;
    label->depth = 21;
  }
  go->SetActive(false);
  return go;
}

}  // namespace

std::string QVInteractionBase::GetInteractionSpriteName(InteractionType type) {
  switch (type) {
    case InteractionType::Dialog: return "dialog_bg";
    case InteractionType::PickUpItem: return "pickup_bg";
    case InteractionType::TriggerEvent: return "exclamation_bg";
    case InteractionType::Fishing: return "fishing_bg";
    case InteractionType::AddFriend: return "addfriend_bg";
    case InteractionType::CheckPlayerInfo: return "checkplayer_bg";
    case InteractionType::InteractionVs: return "vs_bg";
    case InteractionType::CheckPoint: return "make_point";
    default: return "";
  }
}

void QVInteractionBase::OnAwake() {
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* go = MakeButton(gameObject(), i);
    m_buttons[static_cast<size_t>(i)] = go;
    // The index is captured by value because the loop variable is gone by the time a press
    // arrives.
    qvui::OnClick(go, [this, i](engine::GameObject*) { ClickIntercationBtn(i); });
  }
}

void QVInteractionBase::ShowInteractionBtn(engine::GameObject* showPoint, InteractionType interactionType2,
                                           Action interaction2, InteractionType interactionType1, Action interaction1,
                                           InteractionType interactionType3, Action interaction3, bool isHide) {
  // Without an anchor the call changes nothing: buttons already on show keep their types and
  // actions.
  if (!showPoint) return;
  // Pick-ups keep their own point; other anchors sit 2 above their owner.
  if (interactionType2 != InteractionType::PickUpItem) showPoint->transform().localPosition = {0, 2, 0};
  m_isHide = isHide;
  m_FollowTarget = showPoint;
  m_hadTarget = true;
  ResetPos();
  // Arguments arrive with the main button first, but are stored in slot order. All three slots are
  // replaced, so an omitted callback clears the one left by the previous target.
  m_actions = {std::move(interaction1), std::move(interaction2), std::move(interaction3)};
  SetInteractionBtn(0, interactionType1);
  SetInteractionBtn(1, interactionType2);
  SetInteractionBtn(2, interactionType3);
}

void QVInteractionBase::HideInteractionBtn(bool close) {
  if (!close) return;
  for (engine::GameObject* go : m_buttons)
    if (go) go->SetActive(false);
}

void QVInteractionBase::SetInteractionBtn(int index, InteractionType type) {
  engine::GameObject* go = m_buttons[static_cast<size_t>(index)];
  if (!go) return;
  if (type == InteractionType::None) {
    go->SetActive(false);
    m_types[static_cast<size_t>(index)] = type;
    return;
  }
  const std::string sprite = GetInteractionSpriteName(type);
  if (sprite.empty()) return;  // a kind without a sprite leaves the button as it was
  m_types[static_cast<size_t>(index)] = type;
  if (auto* s = go->GetComponent<uikit::UISprite>()) s->set_spriteName(sprite);
  // Its picture's words: "Talk", "Pick up", "Fish", ...
  if (engine::GameObject* labelGo = go->FindChild("Label"))
    if (auto* label = labelGo->GetComponent<uikit::UILabel>())
      label->set_text(uikit::Localization::Get("INTERACTION_TYPE_" + std::to_string(static_cast<int>(type))));
  go->SetActive(true);
}

void QVInteractionBase::ClickIntercationBtn(int index) {
  // Hiding comes before the action. In the reverse order, buttons the action had just shown for a
  // next step would be hidden again.
  if (m_isHide) HideInteractionBtn(true);
  // The action may show other buttons on this controller: run a copy.
  Action action = m_actions[static_cast<size_t>(index)];
  if (action) action();
}

// The base builds the buttons before the instance is published, so callers of Instance() find them
// ready.
void QVInteractionController::OnAwake() {
  QVInteractionBase::OnAwake();
  s_instance = this;
}

void QVSelfInteractionContrtller::OnAwake() {
  QVInteractionBase::OnAwake();
  s_instance = this;
}
