/*
 * Plays a timed two-colour flash and then runs a callback. Show stores the callback and activates
 * the object; OnEnable starts the coroutine, which turns the backgrounds on and schedules
 * FinishedProc by name. Awake must bind that name before the coroutine uses it.
 */
#include "client/battle/presentation/qv_trigger_vx_screen_flash.h"

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace {

void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

QVTriggerVxScreenFlash* QVTriggerVxScreenFlash::Create(Callback callback) {
  engine::GameObject* root = nullptr;
  if (const engine::GameObject* original = engine::Resources::Load(kTemplatePath)) {
    root = engine::Instantiate(original);
  } else {
    engine::Debug::LogWarning(std::string("Screen flash template missing: ") + kTemplatePath + "; a bare flash is used");
    root = engine::GameObject::Create("TriggerVxScreenFlash_UI Root");
    engine::GameObject::Create("WhiteBg", root)->SetActive(false);
    engine::GameObject::Create("BlackBg", root)->SetActive(false);
  }
  root->transform().SetPosition({333, 444, 555});  // away from every scene object
  engine::DontDestroyOnLoad(root);
  // A template may already carry the component; adding a second one would run two flashes on the
  // same backgrounds.
  QVTriggerVxScreenFlash* flash = root->GetComponent<QVTriggerVxScreenFlash>();
  if (!flash) flash = root->AddComponent<QVTriggerVxScreenFlash>();
  flash->Show(std::move(callback));
  return flash;
}

void QVTriggerVxScreenFlash::Awake() {
  BindMethod("FinishedProc", &QVTriggerVxScreenFlash::FinishedProc);
  // References already set are kept; the lookup by name serves the bare root.
  if (!m_whiteBg) m_whiteBg = gameObject()->FindChild("WhiteBg");
  if (!m_blackBg) m_blackBg = gameObject()->FindChild("BlackBg");
}

void QVTriggerVxScreenFlash::OnEnable() {
  // Stops an earlier run first, so a quick hide and show leaves one coroutine.
  StopCoroutine("DoFlashAnim");
  StartCoroutine("DoFlashAnim", DoFlashAnim());
}

void QVTriggerVxScreenFlash::Show(Callback callback) {
  // Shown while already active, the running flash goes on with the new callback.
  m_callBack = std::move(callback);
  gameObject()->SetActive(true);
}

void QVTriggerVxScreenFlash::Hide() {
  CancelInvoke("FinishedProc");
  gameObject()->SetActive(false);
}

void QVTriggerVxScreenFlash::FinishedProc() {
  SetActive(m_whiteBg, false);
  SetActive(m_blackBg, false);
  // The callback may show the flash again with a new one.
  Callback callback = m_callBack;
  if (callback) callback();
}

engine::Routine QVTriggerVxScreenFlash::DoFlashAnim() {
  co_await engine::NextFrame();
  SetActive(m_whiteBg, true);
  CancelInvoke("FinishedProc");
  // Both waits start in the same frame: black joins white at 0.25 s and both go off at 0.75 s, so
  // black shows for about 0.5 s.
  Invoke("FinishedProc", kFinishSeconds);
  co_await engine::WaitForSeconds(kBlackAfterSeconds);
  SetActive(m_blackBg, true);
}
