/*
 * Changes an object's visibility, position, scale, alpha or texture over time in three ways: named
 * delayed calls, coroutines that advance once a frame, and Update. A delayed call finds its method
 * by the name bound in Awake, so the strings passed to Invoke must match the bound ones. Effects
 * that replay on OnEnable stop their routine by name before starting it, so two copies don't drive
 * the same object. Handles are tested again at each delayed step, because their targets can
 * disappear during the wait.
 */
#include "client/ui/qv_ui_anim_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "client/ui/qv_widget_paths.h"

QVGODelayDeactive* QVGODelayDeactive::Create(engine::GameObject* go, float delay) {
  if (!go) return nullptr;
  // AddComponent comes before the delay is stored, so the delay must be read in Start and not in
  // Awake.
  auto* c = go->AddComponent<QVGODelayDeactive>();
  c->m_delay = delay;
  return c;
}

void QVGODelayDeactive::Start() { Invoke("Deactive", m_delay); }

QVGOKillSelf* QVGOKillSelf::Create(engine::GameObject* go, float delay) {
  if (!go) return nullptr;
  auto* c = go->AddComponent<QVGOKillSelf>();
  c->m_delay = delay;
  return c;
}

void QVGOKillSelf::Start() { Invoke("Kill", m_delay); }

void ActiveAfterTime::OnEnable() {
  // Hidden at once on each enabling, so a target left visible is out of sight for the whole delay.
  if (m_whichOne) m_whichOne->SetActive(false);
  Invoke("Show", delay);
}

void ActiveAfterTime::OnDisable() {
  // Timed calls outlive deactivation, so a pending Show would otherwise bring the target up after
  // this component was disabled.
  CancelInvoke("Show");
  if (m_whichOne) m_whichOne->SetActive(false);
}

void ActiveAfterTime::Show() {
  if (m_whichOne) m_whichOne->SetActive(true);
}

// Nothing here turns the target on: after one pass it stays hidden until other code shows it.
void UnactiveAfterTime::OnEnable() { Invoke("Hide", lifetime); }

void UnactiveAfterTime::Hide() {
  if (m_whichOne) m_whichOne->SetActive(false);
}

// ---- Move towards -----------------------------------------------------------

QVMoveTowards* QVMoveTowards::Create(engine::GameObject* go, float speed, float aSpeed, engine::Vector3 targetPos,
                                     std::function<void(engine::GameObject*)> onFinished, bool isUI) {
  if (!go) return nullptr;
  // Activated first because MoveToPosition starts its routine only on an object active in the
  // hierarchy. Under an inactive parent the values are stored but no move begins.
  go->SetActive(true);
  // An existing mover is reused, so a second call redirects the move in progress instead of adding
  // a rival that writes the same position.
  auto* mover = go->GetComponent<QVMoveTowards>();
  if (!mover) mover = go->AddComponent<QVMoveTowards>();
  mover->m_isUI = isUI;
  mover->m_alpha = aSpeed;
  mover->MoveToPosition(speed, targetPos, std::move(onFinished));
  return mover;
}

void QVMoveTowards::MoveToPosition(float speed, engine::Vector3 targetPos,
                                   std::function<void(engine::GameObject*)> onFinished) {
  // The move in progress ends here, and its callback is replaced without being called.
  StopCoroutine("MoveRoutine");
  m_targetPos = targetPos;
  m_speed = speed;
  m_onFinished = std::move(onFinished);
  if (gameObject()->activeInHierarchy()) StartCoroutine("MoveRoutine", MoveRoutine());
}

engine::Routine QVMoveTowards::MoveRoutine() {
  float elapsed = 0;
  // Exact comparison works because the last step assigns the target itself. An object already at
  // the target skips the loop and goes straight to the callback.
  auto at = [this] {
    const engine::Vector3& p = transform().localPosition;
    return p.x == m_targetPos.x && p.y == m_targetPos.y && p.z == m_targetPos.z;
  };
  while (!at()) {
    // Steps run in frames, with that frame's time.
    co_await engine::NextFrame();
    engine::Vector3& p = transform().localPosition;
    // Measured afresh from the current position each frame, so a position changed by other code in
    // between still leads to the target.
    const engine::Vector3 d{m_targetPos.x - p.x, m_targetPos.y - p.y, m_targetPos.z - p.z};
    const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float dt = engine::Time::deltaTime();
    // With speed 100 and m_alpha 50, after 2 s the object moves at 200 units per second, so a 0.02
    // s frame covers 4 units.
    const float step = dt * (m_speed + m_alpha * elapsed);
    // Landing on the target prevents overshoot. The division below is reached only with 0 < step <
    // dist, so dist can't be zero there.
    if (step >= dist) {
      p = m_targetPos;
    } else if (step > 0) {
      const float k = step / dist;
      p = {p.x + d.x * k, p.y + d.y * k, p.z + d.z * k};
    }
    elapsed += dt;
  }
  if (m_onFinished) m_onFinished(gameObject());
}

// ---- Panel alpha ------------------------------------------------------------

ToolkitPanelTweenAlpha* ToolkitPanelTweenAlpha::AlphaTo(engine::GameObject* panelObject, float to, float time,
                                                        std::function<void()> finishedCallback) {
  // Without an object or a panel there is no tween, and the callback is dropped uncalled. A tween
  // already on the object isn't removed here; DestroyTweenAlpha does that.
  if (!panelObject) return nullptr;
  auto* panel = panelObject->GetComponent<uikit::UIPanel>();
  if (!panel) return nullptr;
  auto* tween = panelObject->AddComponent<ToolkitPanelTweenAlpha>();
  tween->m_uiPanelCS = panel;
  tween->m_toAlpha = to;
  tween->m_time = time;
  tween->m_finishedCallback = std::move(finishedCallback);
  return tween;
}

void ToolkitPanelTweenAlpha::DestroyTweenAlpha(engine::GameObject* panelObject) {
  if (!panelObject) return;
  if (auto* tween = panelObject->GetComponent<ToolkitPanelTweenAlpha>()) {
    // The callback is cleared before destruction, so a cancelled fade doesn't report that it
    // finished.
    tween->m_finishedCallback = nullptr;
    tween->done_ = true;
    engine::DestroyImmediate(tween);
  }
}

void ToolkitPanelTweenAlpha::Start() {
  if (!m_uiPanelCS) m_uiPanelCS = gameObject()->GetComponent<uikit::UIPanel>();
  // m_toAlpha only picks the direction. From 0.3, a target of 0.8 means fading in, and Update
  // carries that on to 1.
  if (m_uiPanelCS) m_isAdd = m_uiPanelCS->alpha < m_toAlpha;
  // m_time is the length of a full 0 to 1 fade: 0.5 gives a speed of 2 per second, so a panel
  // starting at 0.5 needs 0.25 s. Zero or less keeps the speed already set.
  if (m_time > 0) m_speed = 1 / m_time;
  SetWantsEveryFrame(true);
}

void ToolkitPanelTweenAlpha::Update() {
  uikit::UIPanel* panel = m_uiPanelCS.Get();
  if (done_ || !panel) return;
  const float step = std::min(1.0f, engine::Time::deltaTime() * m_speed);
  if (m_isAdd && panel->alpha != 1)
    panel->alpha = std::clamp(panel->alpha + step, 0.0f, 1.0f);
  else if (!m_isAdd && panel->alpha != 0)
    panel->alpha = std::clamp(panel->alpha - step, 0.0f, 1.0f);
  // Equality is reliable here because the clamp stops at exactly 0 or 1.
  if ((m_isAdd && panel->alpha == 1) || (!m_isAdd && panel->alpha == 0)) {
    done_ = true;
    SetWantsEveryFrame(false);
    // Taken out of the member and called last, after this tween is marked done and handed over for
    // destruction, so the callback can start another fade or remove the object without relying on
    // this component.
    auto callback = std::move(m_finishedCallback);
    m_finishedCallback = nullptr;
    engine::Destroy(this);
    if (callback) callback();
  }
}

// ---- Delay, effect end, page turn -------------------------------------------

void Delay::Start() {
  // Timed calls keep running on an inactive object.
  Invoke("ShowAll", delayTime);
  for (engine::GameObject* child : gameObject()->children()) child->SetActive(false);
  gameObject()->SetActive(false);
}

void Delay::ShowAll() {
  gameObject()->SetActive(true);
  // Every direct child is switched on, including one that was inactive before Start hid them all.
  for (engine::GameObject* child : gameObject()->children()) child->SetActive(true);
}

void QVTeXiaoOver::OnEnable() {
  // Each enabling begins a new full second, so an earlier countdown can't hide the effect too
  // soon.
  StopCoroutine("Over");
  StartCoroutine("Over", Over());
}

engine::Routine QVTeXiaoOver::Over() {
  co_await engine::WaitForSeconds(1.0f);
  gameObject()->SetActive(false);
}

void PageTurn::Start() {
  if (LeftBtn) qvui::OnClick(LeftBtn.Get(), [this](engine::GameObject*) { LeftBtnClick(); });
  if (RightBtn) qvui::OnClick(RightBtn.Get(), [this](engine::GameObject*) { RightBtnClick(); });
}

void PageTurn::CenterOnCurrent() {
  auto it = m_pagesDic.find(m_curPage);
  // No page object for this number: the buttons change, the view stays.
  if (it == m_pagesDic.end() || !it->second || !CurUICenterOnChild) return;
  CurUICenterOnChild->CenterOn(it->second.Get());
}

void PageTurn::LeftBtnClick() {
  m_curPage = std::max(1, m_curPage - 1);
  if (RightBtn) RightBtn->SetActive(true);
  if (m_curPage == 1 && LeftBtn) LeftBtn->SetActive(false);
  CenterOnCurrent();
}

void PageTurn::RightBtnClick() {
  const int pages = static_cast<int>(m_pagesDic.size());
  // With three pages, a click on page 2 leads to 3 and hides the right button. The inner max keeps
  // the page at 1 when the map is empty.
  m_curPage = std::min(std::max(pages, 1), m_curPage + 1);
  if (LeftBtn) LeftBtn->SetActive(true);
  if (m_curPage >= pages && RightBtn) RightBtn->SetActive(false);
  CenterOnCurrent();
}

void PageTurn::SetLeftRightBtns() {
  // Both buttons are shown first, then those at an end are hidden; with one page or none, on page
  // 1, both go.
  if (LeftBtn) LeftBtn->SetActive(true);
  if (RightBtn) RightBtn->SetActive(true);
  if (m_curPage == 1 && LeftBtn) LeftBtn->SetActive(false);
  if (m_curPage >= static_cast<int>(m_pagesDic.size()) && RightBtn) RightBtn->SetActive(false);
}

void PageTurn::Reset() {
  // Buttons and view keep their state. SetLeftRightBtns judges the last page by the map's size, so
  // it has to run after the new pages are in.
  m_pagesDic.clear();
  m_curPage = 1;
}

// ---- Clip, flip-book, pop-in, flying, mirroring, atlas cells ----------------

void DelayToPlayAnim::Start() {
  // Switched off for the length of the delay, so the animation doesn't advance before Play.
  if (engine::Animator* animator = m_animator.Get()) animator->set_enabled(false);
  Invoke("Play", m_delay);
}

void DelayToPlayAnim::Play() {
  if (engine::Animator* animator = m_animator.Get()) animator->set_enabled(true);
}

void DelayToPlayAnimEx::Start() {
  m_anim = gameObject()->GetComponent<QVAnimation>();
  Invoke("Play", m_delay);
}

void DelayToPlayAnimEx::Play() {
  QVAnimation* anim = m_anim.Get();
  if (!anim) return;
  anim->Stop();
  anim->CrossFade(m_animName, 0.2f);
  anim->loop = m_isLoop;
}

// The rounded frame time differs a little from the exact rate: 30 per second gives 0.03 s, and 8
// gives 12.5 hundredths, rounded to 0.12 s.
void QVUIFlash::Start() {
  m_UISprite = gameObject()->GetComponent<uikit::UISprite>();
  // Hundredths, halves to even (the default rounding mode).
  m_MaxTime = m_Times > 0 ? std::nearbyint(100.0f / static_cast<float>(m_Times)) / 100.0f : 0;
  const uikit::UISprite* sprite = m_UISprite.Get();
  m_MaxSprint = sprite && sprite->atlas() ? static_cast<int>(sprite->atlas()->GetListOfSprites().size()) : 0;
  SetWantsEveryFrame(true);
}

void QVUIFlash::Update() {
  // Without frames or a rate there is nothing to play.
  if (m_MaxSprint <= 0 || m_MaxTime <= 0 || !m_UISprite) return;
  // m_bLooping stays true during a single pass, and Step clears it at the end.
  if (!m_Loop && !m_bLooping) return;
  m_GoTime += engine::Time::deltaTime();
  if (m_GoTime >= m_MaxTime) {
    // Set to zero without carrying the excess over, so a long frame delays the flip-book but
    // doesn't skip sprites.
    m_GoTime = 0;
    Step();
  }
}

void QVUIFlash::Step() {
  uikit::UISprite* sprite = m_UISprite.Get();
  const std::vector<std::string> names = sprite->atlas() ? sprite->atlas()->GetListOfSprites() : std::vector<std::string>{};
  // The list is fetched anew at each step while m_MaxSprint dates from Start, so the index is
  // checked against the present size.
  if (m_NowSprint < static_cast<int>(names.size())) sprite->set_spriteName(names[m_NowSprint]);
  ++m_NowSprint;
  if (m_NowSprint >= m_MaxSprint) {
    m_NowSprint = 0;
    if (!m_Loop) {
      sprite->set_spriteName("");
      m_bLooping = false;
      SetWantsEveryFrame(false);
    }
  }
}

void QVTweenScaleInOut::OnEnable() {
  StopCoroutine("Pop");
  StartCoroutine("Pop", Pop());
}

engine::Routine QVTweenScaleInOut::Pop() {
  // A reference into the transform, so each assignment below resizes the object directly.
  engine::Vector3& s = transform().localScale;
  s = {0.2f, 0.2f, 1};
  while (true) {
    co_await engine::NextFrame();
    // At the default speeds, growing from 0.2 to 1.2 takes about 0.125 s and shrinking back to 1
    // about 0.2 s. Both speeds must be positive, or the loops don't reach their limits.
    const float grow = m_zoomInSpeed * engine::Time::unscaledDeltaTime();
    s = {s.x + grow, s.y + grow, s.z};
    if (s.x >= 1.2f) {
      s = {1.2f, 1.2f, 1};
      break;
    }
  }
  while (true) {
    co_await engine::NextFrame();
    const float shrink = m_zoomOutSpeed * engine::Time::unscaledDeltaTime();
    s = {s.x - shrink, s.y - shrink, s.z};
    if (s.x <= 1) {
      s = {1, 1, 1};
      break;
    }
  }
}

void QVLoopFlying::OnEnable() {
  StopCoroutine("Fly");
  StartCoroutine("Fly", Fly());
}

engine::Routine QVLoopFlying::Fly() {
  while (true) {
    co_await engine::NextFrame();
    engine::Vector3& p = transform().localPosition;
    const engine::Vector3 d{m_endPos.x - p.x, m_endPos.y - p.y, m_endPos.z - p.z};
    const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float step = engine::Time::deltaTime() * m_speed;
    if (step >= dist) {
      p = m_endPos;
    } else if (step > 0) {
      const float k = step / dist;
      p = {p.x + d.x * k, p.y + d.y * k, p.z + d.z * k};
    }
    // Arrival and the jump back happen in the same frame. The first flight starts from wherever
    // the object is; m_starPos counts from the second on.
    if (p == m_endPos) p = m_starPos;
  }
}

void FlipEffect::Start() {
  const engine::Vector3 e = transform().rotation().eulerAngles();
  // Angles of (30, 50, 0) become (330, 130, 0).
  transform().SetRotation(engine::Quaternion::Euler(360 - e.x, 180 - e.y, e.z));
}

uikit::UISpriteData* OrderByAtlas::Entry() {
  uikit::UIAtlas* atlas = atlas_.Get();
  if (!atlas) return nullptr;
  // Returns a pointer into the atlas's own list, which a change to that list can invalidate; hence
  // the search by name before each use.
  for (uikit::UISpriteData& d : atlas->spriteList)
    if (d.name == entryName_) return &d;
  return nullptr;
}

void OrderByAtlas::OnEnable() {
  auto* sprite = gameObject()->GetComponent<uikit::UISprite>();
  sprite_ = sprite;
  atlas_ = sprite ? sprite->atlas() : nullptr;
  entryName_ = sprite ? sprite->spriteName() : std::string();
  m_spriteData = Entry();
  if (!m_spriteData) return;
  // Step edits the atlas's entry itself, not a copy, so the original cell is saved here for
  // OnDisable to restore.
  m_spriteX = m_spriteData->x;
  m_spriteY = m_spriteData->y;
  m_spriteWidth = m_spriteData->width;
  m_spriteHeight = m_spriteData->height;
  // A rate of zero would repeat without end within one frame.
  if (rate > 0) InvokeRepeating("Step", 0.1f, rate);
}

void OrderByAtlas::OnDisable() {
  CancelInvoke("Step");
  // Looked up again: the atlas may have gone or changed its list.
  m_spriteData = Entry();
  if (!m_spriteData) return;
  // Position is enough, since Step leaves width and height alone.
  m_spriteData->x = m_spriteX;
  m_spriteData->y = m_spriteY;
}

void OrderByAtlas::Step() {
  m_spriteData = Entry();
  if (!m_spriteData) return;
  // m_curRow moves along x and m_curLine along y. By default four cells are stepped through before
  // the next of two lines, then it wraps to the first. The counters aren't reset on disable, so a
  // later enabling continues from them.
  if (m_curRow < SpriteRow) {
    ++m_curRow;
  } else {
    m_curRow = 1;
    m_curLine = m_curLine < SpriteLine ? m_curLine + 1 : 1;
  }
  // Offsets count from the saved cell: with a width of 64, m_curRow 3 lies 128 to its right.
  m_spriteData->x = m_spriteX + m_spriteWidth * (m_curRow - 1);
  m_spriteData->y = m_spriteY + m_spriteHeight * (m_curLine - 1);
  if (uikit::UISprite* sprite = sprite_.Get()) sprite->MarkAsChanged();
}

// ---- material tiles ----

QVMaterial* TextureTileAnimationEx::Material() {
  QVRenderer* renderer = renderer_.Get();
  material = renderer ? renderer->material() : nullptr;  // looked up again: the list may have changed
  return material;
}

void TextureTileAnimationEx::Start() {
  // A sheet of no tiles counts as one tile.
  XTile = std::max(1, XTile);
  YTile = std::max(1, YTile);
  tileCount = XTile * YTile;
  _xRev = 1.0f / static_cast<float>(XTile);
  _yRev = 1.0f / static_cast<float>(YTile);
  renderer_ = gameObject()->GetComponent<QVRenderer>();
  // Scaled to show a single tile: a 4 x 2 sheet gives (0.25, 0.5).
  if (QVMaterial* m = Material()) m->SetTextureScale("_MainTex", {_xRev, _yRev});
}

void TextureTileAnimationEx::OnEnable() {
  m_timer = interval;
  index = 0;
  SetWantsEveryFrame(true);
}

void TextureTileAnimationEx::Update() {
  const float dt = engine::Time::deltaTime();
  m_timer -= dt;
  if (m_timer >= 0) return;
  if (index < tileCount - 1) {
    ++index;
  } else if (loop) {
    index = 0;
  } else {
    // Disabling also ends the per-frame updates through OnDisable; the next enabling begins at
    // index 0.
    set_enabled(false);  // the last tile stays
  }
  // At most one tile passes per update; after a frame longer than the interval, the next wait is
  // as long as that frame.
  m_timer = std::max(interval, dt);
  const int column = index % XTile;
  const int row = static_cast<int>(std::floor(static_cast<float>(index) * _xRev));
  // Rows count from the top but the offset grows upwards, hence the reversal. On a 4 x 2 sheet,
  // index 1 gives (0.25, 0.5) and index 5, column 1 of row 1, gives (0.25, 0).
  tileOffset = {_xRev * static_cast<float>(column), _yRev * static_cast<float>(YTile - 1 - row)};
  if (QVMaterial* m = Material()) m->SetTextureOffset("_MainTex", tileOffset);
}

// ---- arced move ----

QVParabolaMove* QVParabolaMove::Create(engine::GameObject* go, engine::Vector3 srcPos, engine::Vector3 destPos,
                                       float speed, float hight, tween::EaseType easeType) {
  if (!go) return nullptr;
  auto* move = go->AddComponent<QVParabolaMove>();
  move->Move(srcPos, destPos, speed, hight, easeType);
  return move;
}

QVParabolaMove* QVParabolaMove::Create(engine::GameObject* go, engine::Vector3 srcPos, engine::Vector3 destPos,
                                       float speed) {
  return Create(go, srcPos, destPos, speed, 2, tween::EaseType::linear);
}

void QVParabolaMove::Move(engine::Vector3 srcPos, engine::Vector3 destPos, float speed, float hight,
                          tween::EaseType easeType) {
  tween::PathMove::Options options;
  // Speed sets the duration whatever the distance: 2 means half a second for a short or a long
  // path.
  options.time = speed > 0 ? 1 / speed : 1;
  options.easeType = easeType;
  options.moveToPath = true;
  options.orientToPath = true;
  // The middle point takes half of the destination's x and z.
  tween::PathMove::MoveTo(gameObject(), {srcPos, {destPos.x * 0.5f, hight, destPos.z * 0.5f}, destPos}, options);
}

// ---- panel fitted to the screen ----

void SubPanelPosition::Start() {
  engine::GameObject* self = gameObject();
  parent = self->parent();
  child = self->childCount() > 0 ? self->GetChild(0) : nullptr;
  // Object and first child are detached so that the scale is read and made uniform without the
  // parent's share and without reaching that child. Further children stay attached.
  self->SetParent(nullptr, true);
  if (child) child->SetParent(nullptr, true);
  if (size <= 0) {
    engine::Debug::LogError("SubPanelPosition on " + self->name() + ": no design size; the panel keeps its clip");
  }
  const float screenW = static_cast<float>(engine::Screen::width());
  const float screenH = static_cast<float>(engine::Screen::height());
  if (screenDirection == ScreenDirection::horizontal) {
    rateX = 1;
    // With a size of 640 on a screen 960 high, rateY is 1.5, and a clip 400 high becomes 600; its
    // width stays.
    rateY = size > 0 ? screenH / size : 1;
    ScaleSize = self->transform().localScale.x;
  } else {
    rateX = size > 0 ? screenW / size : 1;
    rateY = 1;
    ScaleSize = self->transform().localScale.y;
  }
  self->transform().localScale = {ScaleSize, ScaleSize, ScaleSize};
  // Reattached in this order, the object under its parent and then the child, once the new scale
  // is in place.
  self->SetParent(parent.Get(), true);
  if (child) child->SetParent(self, true);
  PanelScript = self->GetComponent<uikit::UIPanel>();
  if (uikit::UIPanel* panel = PanelScript.Get()) {
    uikit::ClipRegion& clip = panel->baseClipRegion;
    clip = {clip.x, clip.y, clip.width * rateX, clip.height * rateY};
  }
}

namespace qvui {

// Both parameters are taken by value because the routine's frame must own them across the wait;
// references could outlive the caller's objects.
engine::Routine After(float seconds, std::function<void()> step) {
  co_await engine::WaitForSeconds(seconds);
  if (step) step();
}

}  // namespace qvui
