/*
 * Shows a change of the team's combat power as a running count in one shared window. Create makes
 * the window on first use and hands both values to Show, which stops what was still running and
 * starts the count up or down. The count ends by starting the fade, and the fade stores the new
 * value as the old one and hides the object. Because the window is hidden and not destroyed, the
 * stored value lets the Create without arguments find the next change by itself.
 */
#include "client/ui/qv_combat_power_window.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "client/core/qv_creature_view.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"

QVCombatPowerUpdateWindow* QVCombatPowerUpdateWindow::m_self = nullptr;

namespace {
// Amount per frame that ends a count within 30 steps: a difference of 100 moves by 100 / 30 + 1 =
// 4 and takes 25. Without the + 1, a difference of 59 would move by 1 and take 59.
int Step(int sub) { return sub > 30 ? sub / 30 + 1 : 1; }
}  // namespace

void QVCombatPowerUpdateWindow::Awake() {
  m_self = this;
  engine::GameObject* go = gameObject();
  if (!m_currPowerLabel) m_currPowerLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "CurrPower");
  if (!m_addPowerLabel) m_addPowerLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "AddPower");
  if (!m_subPowerLabel) m_subPowerLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "SubPower");
  if (!m_uiPanel) m_uiPanel = go->GetComponentInChildren<uikit::UIPanel>(true);
}

void QVCombatPowerUpdateWindow::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

void QVCombatPowerUpdateWindow::Create(int oldVal, int newVal) {
  if (!m_self) {
    qvui::RegisterWidgetKinds();
    engine::GameObject* tpl = engine::Resources::Load("CommonWindows/CombatPowerUpdateWindow_UI Root");
    if (!tpl) {
      engine::Debug::LogError("QVCombatPowerUpdateWindow: asset is missing");
      return;
    }
    engine::GameObject* go = engine::Instantiate(tpl);
    if (!go) return;
    go->transform().SetPosition({444, 444, 444});
    if (!m_self) return;  // an asset without the component
  }
  if (oldVal == newVal) {
    // The value is stored even with nothing to show, as the next Create() counts from it. A count
    // in progress is hidden too.
    m_self->m_oldValue = oldVal;
    m_self->gameObject()->SetActive(false);
    return;
  }
  m_self->gameObject()->SetActive(true);
  m_self->Show(oldVal, newVal);
}

void QVCombatPowerUpdateWindow::Create() {
  const int now = QVCreatureView::Get().PveTeamCombatPower();
  // m_oldValue moves on only when a fade ends. If 100 to 150 is still showing and the power is now
  // 170, the count starts again from 100 to 170.
  Create(m_self ? m_self->m_oldValue : now, now);
}

void QVCombatPowerUpdateWindow::FirstCreate() {
  // Without a window yet, old and new are both the current power, so this only stores the starting
  // value.
  Create();
  if (m_self) m_self->gameObject()->SetActive(false);
}

void QVCombatPowerUpdateWindow::StopAll() {
  StopCoroutine("DoHideAnim");
  StopCoroutine("DoAddCounterAnim");
  StopCoroutine("DoSubCounterAnim");
}

void QVCombatPowerUpdateWindow::Show(int oldVal, int newVal) {
  m_oldValue = oldVal;
  m_newValue = newVal;
  // The last fade left the alpha at 0 or below.
  if (m_uiPanel) m_uiPanel->alpha = 1;
  gameObject()->SetActive(true);
  StopAll();
  if (m_addPowerLabel) m_addPowerLabel->gameObject()->SetActive(false);
  if (m_subPowerLabel) m_subPowerLabel->gameObject()->SetActive(false);
  if (oldVal < newVal)
    StartCoroutine("DoAddCounterAnim", DoAddCounterAnim());
  else
    StartCoroutine("DoSubCounterAnim", DoSubCounterAnim());
}

engine::Routine QVCombatPowerUpdateWindow::DoAddCounterAnim() {
  m_currValue = m_oldValue;
  const int sub = m_newValue - m_oldValue;
  const int speed = Step(sub);
  if (m_addPowerLabel) {
    m_addPowerLabel->gameObject()->SetActive(true);
    m_addPowerLabel->set_text("+" + std::to_string(sub));
  }
  if (m_currPowerLabel) m_currPowerLabel->set_text(std::to_string(m_currValue));
  co_await engine::NextFrame();
  for (;;) {
    // The clamp makes the last step land exactly: a difference of 65 moves by 3 and ends 63, 65.
    m_currValue = std::min(m_currValue + speed, m_newValue);
    if (m_currPowerLabel) m_currPowerLabel->set_text(std::to_string(m_currValue));
    if (m_currValue >= m_newValue) {
      StartCoroutine("DoHideAnim", DoHideAnim());
      co_return;
    }
    co_await engine::NextFrame();
  }
}

engine::Routine QVCombatPowerUpdateWindow::DoSubCounterAnim() {
  m_currValue = m_oldValue;
  const int sub = std::abs(m_newValue - m_oldValue);
  const int speed = Step(sub);
  if (m_subPowerLabel) {
    m_subPowerLabel->gameObject()->SetActive(true);
    m_subPowerLabel->set_text("-" + std::to_string(sub));
  }
  if (m_currPowerLabel) m_currPowerLabel->set_text(std::to_string(m_currValue));
  co_await engine::NextFrame();
  for (;;) {
    m_currValue = std::max(m_currValue - speed, m_newValue);
    if (m_currPowerLabel) m_currPowerLabel->set_text(std::to_string(m_currValue));
    if (m_newValue >= m_currValue) {
      StartCoroutine("DoHideAnim", DoHideAnim());
      co_return;
    }
    co_await engine::NextFrame();
  }
}

engine::Routine QVCombatPowerUpdateWindow::DoHideAnim() {
  co_await engine::WaitForSeconds(0.5f);
  for (;;) {
    co_await engine::NextFrame();
    // The panel can vanish during the wait; the value is still stored and the object hidden.
    if (!m_uiPanel) break;
    m_uiPanel->alpha -= engine::Time::deltaTime();
    if (m_uiPanel->alpha <= 0) break;
  }
  m_oldValue = m_newValue;
  gameObject()->SetActive(false);
}
