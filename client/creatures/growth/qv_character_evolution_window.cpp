/*
 * Plays an evolution as a small state machine driven by taps and coroutines. Create spawns the
 * scene and Show puts up the present form and the first line while FadeIn reveals the stage. The
 * first tap starts Spin, which ends by calling CreateMode with the next form and moves m_evType to
 * EV_AFTER; the next tap then closes the scene and runs the finish callback. m_cardId keeps the
 * species from before the evolution throughout, because both names and the next form are looked up
 * from it.
 */
#include "client/creatures/growth/qv_character_evolution_window.h"

#include "client/app/qv_app_manager.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_map_view.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_sound_mgr.h"
#include "client/creatures/exchange/qv_exchange_page_util.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"

// The window now alive, or null. Awake sets it and OnDestroy clears it, and Create uses it to keep
// to one show at a time.
QVCharacterEvolutionWindow* QVCharacterEvolutionWindow::m_self = nullptr;

namespace {
QVCharacterDataMgr& Mgr() { return *QVCharacterDataMgr::SharedInstance(); }
}  // namespace

QVCharacterEvolutionWindow* QVCharacterEvolutionWindow::Create(const protocol::Card& card, std::function<void()> finish) {
  QVCharacterGrowthKinds::Register();
  // A show still running is removed immediately, before the new one spawns. Its finish callback is
  // dropped without being called.
  if (m_self) engine::DestroyImmediate(m_self->gameObject());
  engine::GameObject* root = qvexchange::Spawn(kAsset, nullptr, {0, 500, 0}, {1, 1, 1}, "QVCharacterEvolutionWindow");
  auto* wnd = root ? root->GetComponent<QVCharacterEvolutionWindow>() : nullptr;
  if (!wnd) {
    // Without the show the evolution still ends.
    engine::Debug::LogError("QVCharacterEvolutionWindow: no show; finishing at once");
    if (root) engine::DestroyImmediate(root);
    // The callback also runs on this path, so a caller that waits for it is not left hanging when
    // the scene cannot be built. The null return tells that there is no window.
    if (finish) finish();
    return nullptr;
  }
  wnd->Show(card, std::move(finish));
  return wnd;
}

void QVCharacterEvolutionWindow::Awake() {
  m_self = this;
  engine::GameObject* go = gameObject();
  m_avtarRoot = qvui::Deep(go, "AvtarRoot");
  m_storyPanel = qvui::Deep(go, "StoryPanel");
  m_storyLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "StoryLabel");
  m_storyBtn = qvui::Deep(go, "StoryBtn");
  m_evolutionEff = qvui::Deep(go, "EvolutionEff");
  m_evolutionEff1 = qvui::Deep(go, "EvolutionEff1");
  m_evolutionEff2 = qvui::Deep(go, "EvolutionEff2");
  m_evolutionEff3 = qvui::Deep(go, "EvolutionEff3");
  m_evolutionNode = qvui::Deep(go, "EvolutionNode");
  m_camera = qvui::Deep(go, "Camera");
  m_fadeOverlay = qvui::Deep(go, "FadeOverlay");
  // Most widgets are optional and are tested where they are used. These two are reported because
  // the model has nowhere to stand without the stage, and no tap can move the show on without the
  // button.
  if (!m_avtarRoot || !m_storyBtn) engine::Debug::LogError("QVCharacterEvolutionWindow: its layout lacks the stage or the tap target");
  // Bound at once: the caller may hand the show a tap before its first frame.
  qvui::OnClick(m_storyBtn.Get(), [this] { OnStoryTap(); });
}

void QVCharacterEvolutionWindow::Start() {
  if (auto* cam = m_camera ? m_camera->GetComponent<engine::Camera>() : nullptr) QVAppManager::SetCameraViewportRect(cam, 0);
}

void QVCharacterEvolutionWindow::OnDestroy() {
  // Only the registered window clears the pointer, so the late end of an older one does not
  // unregister a newer one.
  if (m_self == this) m_self = nullptr;
}

void QVCharacterEvolutionWindow::Show(const protocol::Card& card, std::function<void()> finish) {
  if (const auto* species = Mgr().GetLocalCharacter(card.cardId)) {
    // A species without a record skips this block: m_isMega keeps its value and the two effects
    // stay as they were.
    m_isMega = species->m_megaPetId != 0;
    if (m_evolutionEff1) m_evolutionEff1->SetActive(!m_isMega);
    if (m_evolutionEff2) m_evolutionEff2->SetActive(m_isMega);
  }
  QVSoundMgr::StopBgMusic();
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_VX_EVOLUTIONING, true);
  m_cardInfo = card;
  m_finishCallBack = std::move(finish);
  // A fade still running is stopped first, so two of them never write to the same overlay.
  StopCoroutine("FadeIn");
  StartCoroutine("FadeIn", FadeIn());
  m_evType = EV_BEFORE;
  const auto* before = Mgr().GetLocalCharacter(card.cardId);
  if (m_storyPanel) m_storyPanel->SetActive(true);
  if (m_storyLabel)
    m_storyLabel->set_text(uikit::Localization::Format("EVOLUTION_CONTEXT", before ? before->m_name : std::string()));
  m_cardId = card.cardId;
  // The model is created now, but its idle animation waits until FadeIn has turned the stage on.
  CreateMode(m_cardId, false);
}

engine::Routine QVCharacterEvolutionWindow::FadeIn() {
  uikit::UIWidget* overlay = m_fadeOverlay ? m_fadeOverlay->GetComponent<uikit::UIWidget>() : nullptr;
  if (m_fadeOverlay) m_fadeOverlay->SetActive(true);
  if (overlay) {
    overlay->color = {0, 0, 0, 0};
    for (float t = 0; t < kFadeTime; t += engine::Time::deltaTime()) {
      // The overlay darkens only up to about 0.3: a quarter of a second into the half second, the
      // alpha is 0.3 * 0.25 / 0.5 = 0.15.
      overlay->set_alpha(0.3f * t / kFadeTime);
      co_await engine::NextFrame();
    }
  } else {
    // Without an overlay widget the same time still passes, so the stage appears at the same
    // moment either way.
    co_await engine::WaitForSeconds(kFadeTime);
  }
  if (m_fadeOverlay) m_fadeOverlay->SetActive(false);
  if (m_evolutionNode) m_evolutionNode->SetActive(true);
  // A tap may already have started the spin by now. As that lasts far longer than the fade, the
  // model here is still the old form.
  if (m_superiorAvatar) QVModelUtils::PlayAnimation(m_superiorAvatar.Get(), QVCharacterAnimName::IDLE, true);
}

void QVCharacterEvolutionWindow::CreateMode(int32_t speciesId, bool playNew) {
  // The old model goes immediately, not at the end of the frame, so the two forms are never on the
  // stage together.
  if (m_superiorAvatar) engine::DestroyImmediate(m_superiorAvatar.Get());
  m_superiorAvatar = nullptr;
  if (m_avtarRoot) m_avtarRoot->transform().localScale = {130, 130, 130};
  const auto* species = Mgr().GetLocalCharacter(speciesId);
  engine::GameObject* model =
      species ? QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(species->m_modelName, species->m_isFlash) : nullptr;
  if (model && m_avtarRoot) {
    model->SetParent(m_avtarRoot.Get(), false);
    model->transform().localPosition = {0, 0, 0};
    model->transform().localScale = {1, 1, 1};
    m_superiorAvatar = model;
  } else if (species) {
    engine::Debug::LogWarning("QVCharacterEvolutionWindow: no model for species " + std::to_string(speciesId));
  }
  // The first call, made by Show, ends here. What follows belongs to the arrival of the new form.
  if (!playNew) return;
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_VX_EVOLUTION_SUCC);
  if (m_superiorAvatar) QVModelUtils::PlayAnimation(m_superiorAvatar.Get(), QVCharacterAnimName::SPEACT, false);
  StopCoroutine("KeepIdle");
  // KeepIdle takes over once the arrival animation has finished.
  StartCoroutine("KeepIdle", KeepIdle());
  if (m_storyPanel) m_storyPanel->SetActive(true);
  const auto* before = Mgr().GetLocalCharacter(m_cardId);
  const auto* after = Mgr().GetLocalCharacter(FormAfter());
  if (m_storyLabel)
    m_storyLabel->set_text(uikit::Localization::Format("EVOLUTION_FINISH", before ? before->m_name : std::string(),
                                                       after ? after->m_name : std::string()));
  m_evType = EV_AFTER;
}

// The ordinary next form wins and the mega form is used only when there is none. A superior id of
// 801 gives 801; a superior id of 0 with a mega id of 811 gives 811. The result is 0 when the
// species is unknown or has neither.
int32_t QVCharacterEvolutionWindow::FormAfter() const {
  const auto* before = Mgr().GetLocalCharacter(m_cardId);
  if (!before) return 0;
  return before->m_superiorId != 0 ? before->m_superiorId : before->m_megaPetId;
}

void QVCharacterEvolutionWindow::OnStoryTap() {
  if (m_evType == EV_BEFORE) {
    // Further taps are ignored while the model spins; otherwise each one would restart the nine
    // seconds.
    if (m_spinning) return;
    m_spinning = true;
    QVLockScreenWindow::Create(3);
    if (m_storyPanel) m_storyPanel->SetActive(false);
    if (engine::GameObject* eff = (m_isMega ? m_evolutionEff3 : m_evolutionEff).Get()) eff->SetActive(true);
    StopCoroutine("Spin");
    StartCoroutine("Spin", Spin());
    return;
  }
  QVMapView::Get().PlayCurrentSceneBgm(true);
  // The callback is moved into a local because the window that holds it is about to be destroyed.
  // Clearing the member means that another tap before the destruction takes effect cannot call it
  // twice. It runs last, after the music is back and the scene is marked for removal.
  std::function<void()> finish = std::move(m_finishCallBack);
  m_finishCallBack = nullptr;
  engine::Destroy(gameObject());
  if (finish) finish();
}

engine::Routine QVCharacterEvolutionWindow::Spin() {
  float t = 0, rotateY = 0;
  while (true) {
    t += engine::Time::deltaTime();
    if (t > kShowTime) break;
    // The fixed 10 degrees a frame come on top of the timed part, so the speed depends on the
    // frame rate. After one second at 60 frames the angle is about 600 + 200 = 800 degrees.
    rotateY += 10;
    if (m_avtarRoot) m_avtarRoot->transform().SetLocalEulerAngles({0, rotateY + t * kSpinSpeed, 0});
    co_await engine::NextFrame();
  }
  // The evolving sound started in Show must stop before CreateMode plays the success sound, or
  // this call would cut that one off.
  QVSoundMgr::StopUiSoundEffect();
  // The spin can end at any angle, so the stage is turned back to the front for the new form.
  if (m_avtarRoot) m_avtarRoot->transform().SetLocalEulerAngles({0, 0, 0});
  m_spinning = false;
  if (const int32_t after = FormAfter(); after != 0) {
    CreateMode(after, true);
  } else {
    // No form to show: the story comes back so that a tap still closes the scene.
    engine::Debug::LogWarning("QVCharacterEvolutionWindow: species " + std::to_string(m_cardId) + " has no next form");
    if (m_storyPanel) m_storyPanel->SetActive(true);
    // CreateMode sets this on the normal path. Here it is not called, and without this line the
    // next tap would start the spin again.
    m_evType = EV_AFTER;
  }
}

// Runs until it is stopped or the window goes. Each frame it checks whether the current animation
// has ended and, if so, plays idle, which is how the model settles after its arrival animation.
engine::Routine QVCharacterEvolutionWindow::KeepIdle() {
  while (true) {
    if (m_superiorAvatar)
      if (auto* anim = m_superiorAvatar->GetComponent<QVAnimation>(); anim && !anim->IsPlaying(anim->playing))
        QVModelUtils::PlayAnimation(m_superiorAvatar.Get(), QVCharacterAnimName::IDLE, false);
    co_await engine::NextFrame();
  }
}
