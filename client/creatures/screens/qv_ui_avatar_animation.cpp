/*
 * Runs two coroutines on one avatar: a blink that swaps its face between two emoji, and an endless
 * loop that plays the speaking clip after a random pause. Awake collects the renderers and the
 * animation these work on, OnEnable starts both coroutines, and OnDisable stops them by the same
 * names.
 */
#include "client/creatures/screens/qv_ui_avatar_animation.h"

#include "client/core/qv_blink_routine.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "platform/engine/random.h"

namespace {
constexpr int32_t kEyeClose = static_cast<int32_t>(QVCharacterDataMgr::EmojiType::E_EYE_CLOSE);
constexpr int32_t kNormal = static_cast<int32_t>(QVCharacterDataMgr::EmojiType::E_NORMAL);
}  // namespace

void QVUIAvatarAnimation::Awake() {
  // Renderers assigned beforehand are kept; only an empty list is filled from the model.
  if (m_SMRendererArr.empty())
    for (QVRenderer* r : QVModelUtils::SkinnedRenderers(gameObject(), true)) m_SMRendererArr.emplace_back(r);
  if (!m_animation) m_animation = gameObject()->GetComponent<QVAnimation>();
}

void QVUIAvatarAnimation::SetEmoji(int32_t emoji) {
  std::vector<QVRenderer*> renderers;
  for (const auto& r : m_SMRendererArr)
    if (r) renderers.push_back(r.Get());
  QVCharacterDataMgr::SetEmoji(renderers, emoji);
}

void QVUIAvatarAnimation::StartOrStopBlink(bool start) {
  // Stopping first keeps repeated calls from running two blinks side by side.
  StopCoroutine("CheckAndDoBlink");
  if (start && gameObject()->activeInHierarchy())
    StartCoroutine("CheckAndDoBlink", QVBlinkRoutine([this] { SetEmoji(kEyeClose); }, [this] { SetEmoji(kNormal); }));
}

void QVUIAvatarAnimation::OnEnable() {
  StopCoroutine("CheckAndDoSpeact");
  StartOrStopBlink(true);
  StartCoroutine("CheckAndDoSpeact", CheckAndDoSpeact());
  QVModelUtils::PlayAnimation(m_animation.Get(), kIdle, 0, true, 1);
}

void QVUIAvatarAnimation::OnDisable() {
  StopCoroutine("CheckAndDoBlink");
  StopCoroutine("CheckAndDoSpeact");
}

engine::Routine QVUIAvatarAnimation::CheckAndDoSpeact() {
  for (;;) {
    co_await engine::WaitForSeconds(engine::Random::Range(6.0f, 10.0f));
    // This clip does not loop, so idle must be started again once it ends.
    QVModelUtils::PlayAnimation(m_animation.Get(), kSpeact, 0.2f, false, 1);
    while (m_animation && m_animation->IsPlaying(kSpeact)) co_await engine::NextFrame();
    QVModelUtils::PlayAnimation(m_animation.Get(), kIdle, 0, true, 1);
  }
}
