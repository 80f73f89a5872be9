/*
 * Draws one guide step over the screen and catches the player's tap for it. PrepareOverlay has to
 * run first, since it finds the parts and creates the mask texture and effects that the other
 * methods use. For each step, ResetOverlay clears what the last one left, and m_currTarget must
 * then be set, normally from FindTarget, before PlaceStep reads it. ShowMask turns on the root
 * under which the lit copy and the effects hang. Taps travel from the hit area's QVTutorialHitArea
 * to the virtual handlers of the owning machine, and weak_ selects the differences between the two
 * overlays.
 */
#include "client/city/qv_tutorial_overlay.h"

#include <cmath>

#include "client/city/qv_tutorial_data_mgr.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_utils.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/application.h"
#include "platform/uikit/ui_controls.h"

namespace {
using GO = engine::GameObject;

// Indexed by the Arrow enum, so the order here must match it, as must kSide in PlaceArrow.
constexpr const char* kArrowPaths[QVTutorialOverlay::kArrowCount] = {
    "Camera/Arrows/TopArrow",     "Camera/Arrows/RightArrow",      "Camera/Arrows/BottomArrow",
    "Camera/Arrows/LeftArrow",    "Camera/Arrows/TopLeftArrow",    "Camera/Arrows/TopRightArrow",
    "Camera/Arrows/BottomLeftArrow", "Camera/Arrows/BottomRightArrow"};

// Step data may hold the word "null" for an absent name, which counts the same as an empty one.
bool Named(const std::string& text) { return !text.empty() && text != "null"; }

// Overlay units per pixel, from the width alone: 0.5 on a screen 2560 pixels wide. A width of 0
// gives 1 instead of a division by zero.
float PixelScale() {
  const int w = engine::Screen::width();
  return w > 0 ? 1280.0f / static_cast<float>(w) : 1.0f;
}

void Show(const engine::Handle<GO>& h, bool on) {
  if (GO* go = h.Get()) go->SetActive(on);
}
}  // namespace

// Scales first, then moves the origin from the corner to the centre. On a 2560 pixel wide screen,
// sx 1920 becomes 960 - 640 = 320, and sy 1080 becomes 540 - 360 = 180, times the aspect factor.
engine::Vector3 QVTutorialOverlay::ToOverlay(float sx, float sy) {
  const float pixelScale = PixelScale();
  return {sx * pixelScale - 640.0f, (sy * pixelScale - 360.0f) * QVUtils::GetScreenAspect(), 0.0f};
}

// From 1 to 8 the types run counter-clockwise in eighths of a turn, starting at the right. 0 means
// the same as 1. The enum has another order, so a type must not be used as an index.
std::optional<QVTutorialOverlay::Arrow> QVTutorialOverlay::ArrowOfType(int type) {
  switch (type) {
    case 0:
    case 1: return kRight;
    case 2: return kTopRight;
    case 3: return kTop;
    case 4: return kTopLeft;
    case 5: return kLeft;
    case 6: return kBottomLeft;
    case 7: return kBottom;
    case 8: return kBottomRight;
    default: return std::nullopt;
  }
}

std::optional<QVTutorialOverlay::ArrowPlace> QVTutorialOverlay::PlaceArrow(int type, float sx, float sy, float w, float h,
                                                                            float ox, float oy) {
  const std::optional<Arrow> arrow = ArrowOfType(type);
  if (!arrow) return std::nullopt;
  const engine::Vector3 c = ToOverlay(sx, sy);
  const float cx = c.x + ox, cy = c.y + oy;
  // Horizontal and vertical side of each arrow: -1, 0 or +1 half sizes.
  static constexpr int kSide[kArrowCount][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
  // The arrow sits on the area's edge or corner. For a 200 × 100 area centred on 0, 0, type 3
  // gives 0, 50 and type 2 gives 100, 50.
  return ArrowPlace{*arrow, cx + kSide[*arrow][0] * w / 2, cy + kSide[*arrow][1] * h / 2};
}

void QVTutorialOverlay::PrepareOverlay() {
  GO* go = gameObject();
  auto at = [go](const char* path) { return engine::Handle<GO>(go->Find(path)); };
  m_maskRoot = at("Camera/Mask");
  if (GO* mask = go->Find("Camera/Mask/MaskTexture")) m_uiTexture = mask->GetComponent<uikit::UITexture>();
  if (GO* hit = go->Find("Camera/HitArea")) {
    m_hilitedCollider = hit->GetComponent<uikit::BoxCollider>();
    auto* forward = hit->GetComponent<QVTutorialHitArea>();
    // The forwarder is added when the hit area has none, as without it no tap would reach the
    // machine.
    if (!forward) forward = hit->AddComponent<QVTutorialHitArea>();
    forward->owner = this;
  }
  for (int i = 0; i < kArrowCount; ++i) m_arrows[static_cast<size_t>(i)] = at(kArrowPaths[i]);
  if (GO* cam = go->Find("Camera")) m_camera = cam->GetComponent<engine::Camera>();
  // Only logged: the later methods check each handle and skip the part that is absent.
  if (!m_maskRoot || !m_uiTexture || !m_hilitedCollider)
    engine::Debug::LogError(std::string("QVTutorialOverlay: the overlay lacks its mask or hit area (") + go->name() + ")");
  m_tex2D = std::make_shared<engine::Texture2D>(kMaskWidth, kMaskHeight);
  ResetTexture();
  // The pointing effects: the packaged effect when there is one, else a
  // plain marker of the same name.
  auto effect = [this](const char* asset) {
    GO* parent = m_maskRoot.Get();
    GO* eff = nullptr;
    if (GO* tpl = engine::Resources::Load(asset)) eff = engine::Instantiate(tpl, parent);
    if (!eff) eff = GO::Create(asset, parent);
    eff->SetActive(false);
    return engine::Handle<GO>(eff);
  };
  if (weak_) {
    m_btnsEff = effect("Effects/UI/JW_Eff_UI_GuideUI_Tips_01");
    m_buildingsEff = effect("Effects/UI/JW_Eff_UI_GuideUI_Tips_02");
  } else {
    m_btnsEff = effect("Effects/UI/VX_Eff_UI_GuideUI_Tips_01");
  }
}

void QVTutorialOverlay::ResetTexture() {
  if (!m_tex2D) return;
  m_tex2D->Fill(kOpaqueBlack);
  m_tex2D->Apply();
}

void QVTutorialOverlay::SetPixelByRect(const engine::Rect&) { ResetTexture(); }
void QVTutorialOverlay::SetPixelByRect(const engine::Rect&, std::uint32_t, std::uint32_t) { ResetTexture(); }
void QVTutorialOverlay::SetPixelByRect(std::uint32_t) { ResetTexture(); }

void QVTutorialOverlay::UnactiveAllArrow() {
  for (const auto& a : m_arrows) Show(a, false);
}

void QVTutorialOverlay::UnactiveEffs() {
  Show(m_btnsEff, false);
  // Only the weak overlay creates this effect.
  if (weak_) Show(m_buildingsEff, false);
}

void QVTutorialOverlay::ActiveArrow(int type, const std::string& text, std::array<float, 2> screenPos, float width,
                                    float height) {
  ActiveArrow(type, text, screenPos, width, height, 0, 0);
}

// Shows one arrow without hiding the others, so UnactiveAllArrow has to come first when the
// direction changes. An unknown type leaves everything as it was.
void QVTutorialOverlay::ActiveArrow(int type, const std::string& text, std::array<float, 2> screenPos, float width,
                                    float height, float offsetX, float offsetY) {
  const auto place = PlaceArrow(type, screenPos[0], screenPos[1], width, height, offsetX, offsetY);
  if (!place) return;
  GO* arrow = m_arrows[place->arrow].Get();
  if (!arrow) return;
  arrow->transform().localPosition = {place->x, place->y, 0};
  arrow->SetActive(true);
  if (auto* label = arrow->GetComponentInChildren<uikit::UILabel>(true)) label->set_text(text);
}

void QVTutorialOverlay::ActiveArrow(int type, const std::string& text, engine::Vector3 position) {
  const std::optional<Arrow> which = ArrowOfType(type);
  GO* arrow = which ? m_arrows[*which].Get() : nullptr;
  if (!arrow) return;
  arrow->transform().localPosition = position;
  arrow->SetActive(true);
  if (auto* label = arrow->GetComponentInChildren<uikit::UILabel>(true)) label->set_text(text);
}

void QVTutorialOverlay::ResetOverlay() {
  if (auto* hit = m_hilitedCollider.Get()) hit->gameObject()->SetActive(false);
  m_currTarget = nullptr;
  if (weak_) m_currColliderTarget = nullptr;
  ResetTexture();
  UnactiveAllArrow();
  // The effects and the lit copy are children of the mask root and disappear with it.
  Show(m_maskRoot, false);
}

GO* QVTutorialOverlay::FindTarget(const QVTutorialStep& step) const {
  GO* go = GO::FindInScene(step.m_compenontPath);
  if (!go) return nullptr;
  // The forced overlay needs a target that is really on screen. The weak one also accepts an
  // inactive target, except in the first battle, where the object's own active flag must be set.
  if (!weak_) return go->activeInHierarchy() ? go : nullptr;
  if (QVAppManager::m_staIsFirstBattle && !go->activeSelf()) return nullptr;
  return go;
}

void QVTutorialOverlay::ShowMask(const QVTutorialStep& step) {
  // The root is shown even for a step without a mask, because the pointing effect hangs under it.
  Show(m_maskRoot, true);
  if (auto* tex = m_uiTexture.Get()) {
    tex->set_enabled(step.m_needMask);
    // The forced mask also takes the taps beside the hit area.
    if (auto* block = tex->gameObject()->GetComponent<uikit::BoxCollider>()) block->set_enabled(step.m_needMask);
  }
}

void QVTutorialOverlay::PlayVoice(const QVTutorialStep& step) {
  if (!Named(step.m_dialogSoundFile)) return;
  // A forced step cuts off the interface sound still playing; a weak one lets it go on.
  if (!weak_) QVSoundMgr::StopUiSoundEffect();
  QVSoundMgr::PlaySeByAb("Sounds/SoundEffect/Dialog/" + step.m_dialogSoundFile, false);
}

void QVTutorialOverlay::PlaceStep(QVTutorialStep& step) {
  GO* target = m_currTarget.Get();
  uikit::BoxCollider* hit = m_hilitedCollider.Get();
  if (!target || !hit) return;
  // 1. The hit area's size; a width of 0 takes the target's collider and
  // keeps its size in the step.
  if (step.m_maskWidth != 0) {
    hit->size = {static_cast<float>(step.m_maskWidth), static_cast<float>(step.m_maskHeight), 1};
  } else if (auto* box = target->GetComponent<uikit::BoxCollider>()) {
    engine::Vector3 size = box->size;
    // A collider with no size of its own borrows the widget's.
    if (size.x == 0 && size.y == 0)
      if (auto* w = target->GetComponent<uikit::UIWidget>()) size = {static_cast<float>(w->width), static_cast<float>(w->height), 1};
    // Stored in the step, so the next placement takes the branch above. The fraction is lost
    // there: a width of 120.6 is used as it is now, but as 120 next time.
    step.m_maskWidth = static_cast<int32_t>(size.x);
    step.m_maskHeight = static_cast<int32_t>(size.y);
    hit->size = size;
  }
  if (auto* w = hit->gameObject()->GetComponent<uikit::UIWidget>()) {
    w->width = static_cast<int>(hit->size.x);
    w->height = static_cast<int>(hit->size.y);
  }
  // 2. and 3. The arrow.
  const std::array<float, 2> screen = QVUtils::GetScreenPos(target);
  // A non-zero X makes both values a fixed overlay position. With X at 0 the arrow goes around the
  // target and Y only shifts it: type 3, a mask height of 100 and Y 20 put it 50 + 20 = 70 above
  // the target's centre.
  if (step.m_arrowPosX != 0) {
    ActiveArrow(step.m_arrowRotation, step.m_desc,
                engine::Vector3{static_cast<float>(step.m_arrowPosX), static_cast<float>(step.m_arrowPosY), 0});
  } else {
    ActiveArrow(step.m_arrowRotation, step.m_desc, screen, static_cast<float>(step.m_maskWidth),
                static_cast<float>(step.m_maskHeight), 0, static_cast<float>(step.m_arrowPosY));
  }
  // 4. Where the hit area goes.
  engine::Vector3 p = ToOverlay(screen[0], screen[1]);
  // These values replace the target's position rather than add to it, and one non-zero value is
  // enough: 0, -200 means exactly that point. The copy, the effect and the hit area all follow p,
  // while the arrow has already been placed without it.
  if (!weak_ && (step.m_offsetCollideX != 0 || step.m_offsetCollideY != 0))
    p = {static_cast<float>(step.m_offsetCollideX), static_cast<float>(step.m_offsetCollideY), 0};
  // 5. The lit copy of the target, which cannot be tapped itself.
  DestroyClone();
  // Without a mask nothing covers the target, so no copy is needed.
  if (step.m_needMask && m_maskRoot) {
    if (GO* copy = engine::Instantiate(target, m_maskRoot.Get())) {
      copy->transform().localPosition = p;
      copy->transform().localScale = engine::Vector3::one();
      // Live colliders on the copy could take the tap meant for the hit area.
      for (auto* c : copy->GetComponentsInChildren<uikit::BoxCollider>(true)) c->set_enabled(false);
      if (auto* button = copy->GetComponent<uikit::UIButton>()) button->dontAutoChangeColor = true;
      m_tempCloneTarget = copy;
    }
  }
  // 6. The pointing effect.
  if (GO* eff = m_btnsEff.Get()) {
    eff->SetActive(step.m_isEffActive);
    eff->transform().localPosition = p;
  }
  if (weak_) Show(m_buildingsEff, false);
  // 7. Who gets the tap.
  m_currColliderTarget = Named(step.m_colliderName) ? GO::FindInScene(step.m_compenontPath + "/" + step.m_colliderName)
                                                    : target;
  // 8. and 9.
  hit->center = {0, 0, 0};
  hit->gameObject()->transform().localPosition = p;
  // Switched on only after the size, position and receiver are set, so no tap arrives for a
  // half-placed step.
  hit->gameObject()->SetActive(true);
  ResetTexture();
}

// Clears the handle too, so it can be called again or with no copy present.
void QVTutorialOverlay::DestroyClone() {
  if (GO* copy = m_tempCloneTarget.Get()) engine::Destroy(copy);
  m_tempCloneTarget = nullptr;
}

// The touch is dropped when the owner handle is empty. The same holds for the two handlers below.
void QVTutorialHitArea::OnClick() {
  if (auto* o = owner.Get()) o->OnClickEvent();
}
void QVTutorialHitArea::OnDoubleClick() {
  if (auto* o = owner.Get()) o->OnDoubleClickEvent();
}
void QVTutorialHitArea::OnPress(bool pressed) {
  if (auto* o = owner.Get()) o->OnPressEvent(pressed);
}
