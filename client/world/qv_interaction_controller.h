#pragma once
// The floating buttons over a map target: up to three buttons over an NPC,
// a pick-up, another player or the trainer itself, each calling back when
// pressed. QVInteractionController serves the other targets,
// QVSelfInteractionContrtller the trainer (fishing).

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "client/world/qv_show_player_info.h"

namespace uikit {
class UISprite;
}

class QVInteractionBase : public QVShowControllerBase {
 public:
  enum class InteractionType : std::int32_t {
    None = 0,
    Dialog = 1,
    PickUpItem = 2,
    TriggerEvent = 3,
    Fishing = 4,
    AddFriend = 5,
    CheckPlayerInfo = 6,
    InteractionVs = 7,
    CheckPoint = 8,
  };
  using Action = std::function<void()>;

  // The main button (2) comes first, as callers name it.
  void ShowInteractionBtn(engine::GameObject* showPoint, InteractionType interactionType2, Action interaction2,
                          InteractionType interactionType1 = InteractionType::None, Action interaction1 = nullptr,
                          InteractionType interactionType3 = InteractionType::None, Action interaction3 = nullptr,
                          bool isHide = true);
  void HideInteractionBtn(bool close);
  static std::string GetInteractionSpriteName(InteractionType type);

  // The three buttons, 1 to 3 (index 0 to 2).
  engine::GameObject* Button(int index) const { return m_buttons[static_cast<size_t>(index)]; }
  InteractionType ButtonType(int index) const { return m_types[static_cast<size_t>(index)]; }
  bool m_isHide = true;

 protected:
  void OnAwake() override;
  void OnHide() override { HideInteractionBtn(true); }

 private:
  void SetInteractionBtn(int index, InteractionType type);
  void ClickIntercationBtn(int index);

  std::array<engine::GameObject*, 3> m_buttons{};
  std::array<Action, 3> m_actions;
  std::array<InteractionType, 3> m_types{};
};

class QVInteractionController : public QVInteractionBase {
 public:
  ENGINE_CLONEABLE(QVInteractionController)
  // The live instance; none when absent or destroyed.
  static QVInteractionController* Instance() { return s_instance.Get(); }

 protected:
  void OnAwake() override;

 private:
  static inline engine::Handle<QVInteractionController> s_instance;
};

class QVSelfInteractionContrtller : public QVInteractionBase {
 public:
  ENGINE_CLONEABLE(QVSelfInteractionContrtller)
  static QVSelfInteractionContrtller* Instance() { return s_instance.Get(); }

 protected:
  void OnAwake() override;

 private:
  static inline engine::Handle<QVSelfInteractionContrtller> s_instance;
};
