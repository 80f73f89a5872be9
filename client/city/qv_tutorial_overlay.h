#pragma once
// The overlay both guide machines draw their steps with: a screen-wide mask,
// a copy of the target drawn above it, an arrow with the step's text, a
// pointing effect and a hit area over the target that catches the player's
// tap for the machine to pass on. Positions are overlay units: 1280 wide,
// origin at the screen's centre. Main thread only.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/texture.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

class QVTutorialStep;

class QVTutorialOverlay : public engine::Component {
 public:
  static constexpr int kMaskWidth = 320, kMaskHeight = 180;
  static constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
  // The eight arrows, in the order of their fields.
  enum Arrow { kTop, kRight, kBottom, kLeft, kTopLeft, kTopRight, kBottomLeft, kBottomRight, kArrowCount };

  // A screen point in pixels (origin bottom left) in overlay units.
  static engine::Vector3 ToOverlay(float sx, float sy);
  struct ArrowPlace {
    Arrow arrow;
    float x, y;
  };
  // Which arrow the type shows and where, around a w × h area centred on the
  // screen point moved by the offsets; none for a type outside 0 to 8.
  static std::optional<ArrowPlace> PlaceArrow(int type, float sx, float sy, float w, float h, float ox, float oy);
  static std::optional<Arrow> ArrowOfType(int type);

  void ResetTexture();
  // Each form only resets the mask: it never gets a hole.
  void SetPixelByRect(const engine::Rect& rect);
  void SetPixelByRect(const engine::Rect& rect, std::uint32_t inside, std::uint32_t outside);
  void SetPixelByRect(std::uint32_t pixel);
  void UnactiveAllArrow();
  void UnactiveEffs();
  void ActiveArrow(int type, const std::string& text, std::array<float, 2> screenPos, float width, float height);
  void ActiveArrow(int type, const std::string& text, std::array<float, 2> screenPos, float width, float height,
                   float offsetX, float offsetY);
  void ActiveArrow(int type, const std::string& text, engine::Vector3 position);

  engine::Handle<uikit::UITexture> m_uiTexture;
  engine::Handle<uikit::BoxCollider> m_hilitedCollider;
  engine::Handle<engine::GameObject> m_maskRoot;
  std::array<engine::Handle<engine::GameObject>, kArrowCount> m_arrows;
  std::shared_ptr<engine::Texture2D> m_tex2D;
  engine::Handle<engine::GameObject> m_btnsEff;
  engine::Handle<engine::GameObject> m_buildingsEff;  // weak overlay only
  engine::Handle<engine::GameObject> m_currTarget;
  engine::Handle<engine::GameObject> m_currColliderTarget;
  engine::Handle<engine::GameObject> m_tempCloneTarget;
  engine::Handle<engine::Camera> m_camera;  // weak overlay only

 protected:
  explicit QVTutorialOverlay(bool weak) : weak_(weak) {}
  // Finds the overlay's parts, makes the mask texture and the effects.
  void PrepareOverlay();
  // The first action of every step.
  void ResetOverlay();
  // The step's target by its path; none while not there (or not usable).
  engine::GameObject* FindTarget(const QVTutorialStep& step) const;
  // Shows the mask root and the mask widget as the step asks.
  void ShowMask(const QVTutorialStep& step);
  void PlayVoice(const QVTutorialStep& step);
  // Size and place the hit area, the arrow, the copy and the effect.
  void PlaceStep(QVTutorialStep& step);
  void DestroyClone();
  // The hit area's taps reach these.
  virtual void OnClickEvent() {}
  virtual void OnDoubleClickEvent() {}
  virtual void OnPressEvent(bool /*pressed*/) {}

  bool weak_;

 private:
  friend class QVTutorialHitArea;
};

// On the hit area: hands its touches to the overlay's machine.
class QVTutorialHitArea : public engine::Component, public uikit::TouchTarget {
 public:
  ENGINE_CLONEABLE(QVTutorialHitArea)
  engine::Handle<QVTutorialOverlay> owner;
  void OnClick() override;
  void OnDoubleClick() override;
  void OnPress(bool pressed) override;
};
