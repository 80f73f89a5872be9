#include "client/creatures/growth/qv_character_evolution_window.h"

#include "client/ui/qv_overlay.h"
#include "platform/engine/log.h"
#include "platform/uikit/touch.h"

QVCharacterEvolutionWindow* QVCharacterEvolutionWindow::m_self = nullptr;

QVCharacterEvolutionWindow* QVCharacterEvolutionWindow::Create(const protocol::Card& card, std::function<void()> finish) {
  if (m_self) engine::DestroyImmediate(m_self->gameObject());
  engine::GameObject* root = qvui::CreateOverlay(kAsset, {0, 6000, 0});
  if (!root) {
    // Without the show the evolution still ends.
    engine::Debug::LogError("QVCharacterEvolutionWindow: no show; finishing at once");
    if (finish) finish();
    return nullptr;
  }
  auto* wnd = root->GetComponent<QVCharacterEvolutionWindow>();
  if (!wnd) wnd = root->AddComponent<QVCharacterEvolutionWindow>();
  wnd->m_card = card;
  wnd->m_finish = std::move(finish);
  wnd->StartCoroutine(wnd->PlayShow());
  return wnd;
}

void QVCharacterEvolutionWindow::Awake() {
  m_self = this;
  m_bg = gameObject()->Find("Camera/Bg");
  m_tipLabel = gameObject()->Find("Camera/TipLabel");
  if (m_bg) uikit::UIEventListener::Get(m_bg.Get())->onClick = [this](engine::GameObject*) { OnTap(); };
}

void QVCharacterEvolutionWindow::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

engine::Routine QVCharacterEvolutionWindow::PlayShow() {
  co_await engine::WaitForSeconds(kShowTime);
  m_showOver = true;
  if (m_tipLabel) m_tipLabel->SetActive(true);
}

void QVCharacterEvolutionWindow::OnTap() {
  if (!m_showOver) return;
  m_showOver = false;
  std::function<void()> finish = std::move(m_finish);
  engine::Destroy(gameObject());
  if (finish) finish();
}
