/*
 * Fills skill rows and runs a two-button question window around them. Create builds the overlay
 * and passes everything to Show, which copies a hidden row template once per skill and has the
 * copy fill itself. The effectiveness mark on a row comes from the battle data shared by the whole
 * battle, so rows reflect the field at the time they are filled and do not follow later changes.
 * Both buttons end in Answer, and the time-out uses the same answered flag, so at most one
 * callback runs in the window's life.
 */
#include "client/battle_ui/qv_show_skill_window.h"

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

using qvui::Get;
using events::Messenger;
using L = uikit::Localization;

namespace battle_ui {

QVCharacterEntity* FirstOpponentOnField() {
  // The order of the camp's list decides which creature counts as first; an empty list gives
  // nullptr, which the factor treats as neutral.
  const auto enemies = QVBattleDataMgr::SharedInstance()->GetCharacterListByCamp(CampType::E_ENEMY);
  return enemies.empty() ? nullptr : enemies.front();
}

// Starts neutral and asks the element table only for a damaging skill with an opponent. The
// opponent's two elements go into one lookup, so the result covers both.
float SkillFactorAgainst(const QVSkillInfo& skill, const QVCharacterEntity* opponent) {
  float factor = 1;
  if (opponent && skill.m_classType != static_cast<std::int32_t>(QVSkillInfo::ClassType::E_STATUS))
    factor = QVVXElementCntx::GetElementFactor(skill.m_elementType, opponent->GetElement1(), opponent->GetElement2(),
                                               opponent, nullptr, nullptr);
  // Checked last and without regard to opponent or class, so an immune skill gives 0 even where
  // the element factor was 1 or 2.
  if (QVBattleDataMgr::SharedInstance()->IsMythicalPveImmuneSkill(skill.m_id, CampType::E_ENEMY)) factor = 0;
  return factor;
}

std::string ShortNumber(float value) { return fmt::format("{}", value); }

}  // namespace battle_ui

// ---- row ----

void QVShowSkillItem::Awake() {
  // Looks up the widgets by name, so renaming a node in the layout leaves its handle empty.
  engine::GameObject* go = gameObject();
  m_skillTypeSp = qvui::Get<uikit::UISprite>(go, "SkillTypeSprite");
  m_skillNameLab = qvui::Get<uikit::UILabel>(go, "NameLabel");
  m_selfdomBg = qvui::Get<uikit::UISprite>(go, "EleTypeSprite");
  m_selfdomLabel = qvui::Get<uikit::UILabel>(go, "EleTypeLabel");
  m_powerLabel = qvui::Get<uikit::UILabel>(go, "PowerLabel");
  m_hitLabel = qvui::Get<uikit::UILabel>(go, "HitLabel");
  m_ppProgress = qvui::Get<uikit::UIProgressBar>(go, "PPSlider");
  m_ppNumLabel = qvui::Get<uikit::UILabel>(go, "PPLabel");
  m_upDownSprite = qvui::Get<uikit::UISprite>(go, "UpDownSprite");
  m_attackInvalidSprite = qvui::At(go, "InvalidFlag");
}

void QVShowSkillItem::Create(const QVSkillInfo& skill) { Fill(skill, battle_ui::FirstOpponentOnField()); }

// Safe to call again on the same row, as texts, bar and marks are set anew from the skill.
void QVShowSkillItem::Fill(const QVSkillInfo& skill, const QVCharacterEntity* opponent) {
  qvui::SetSprite(m_skillTypeSp.Get(), fmt::format("skill_class_{}", skill.m_classType));
  // The name is escaped so that characters the label would read as markup appear as written.
  qvui::SetText(m_skillNameLab.Get(), uikit::EscapeMarkup(skill.m_name));
  qvui::SetSprite(m_selfdomBg.Get(), fmt::format("element_type_{}", skill.m_elementType));
  qvui::SetText(m_selfdomLabel.Get(), L::Get(fmt::format("ELEMENT_TYPE_EX_{}", skill.m_elementType)));
  qvui::SetText(m_powerLabel.Get(), battle_ui::ShortNumber(skill.m_skillPower));
  qvui::SetText(m_hitLabel.Get(), battle_ui::ShortNumber(skill.m_hitRate * 100) + "%");
  qvui::SetText(m_ppNumLabel.Get(), qvui::Fraction(skill.m_currPPVal, skill.m_maxPPVal));
  // With 5 of 20 left the bar stands at 0.25; a maximum of 0 gives an empty bar instead of a
  // division by zero.
  if (m_ppProgress)
    m_ppProgress->set_value(skill.m_maxPPVal > 0 ? static_cast<float>(skill.m_currPPVal) / skill.m_maxPPVal : 0.0f);
  // In this mode no effectiveness is worked out, and both marks keep the state they had.
  if (QVBattleDataMgr::SharedInstance()->IsRoyalPvp()) return;
  const float factor = battle_ui::SkillFactorAgainst(skill, opponent);
  // Switched on first because an earlier fill may have hidden it; the branches below hide it again
  // for 0 and 1.
  if (m_upDownSprite) m_upDownSprite->gameObject()->SetActive(true);
  qvui::Show(m_attackInvalidSprite.Get(), false);
  if (!m_upDownSprite) return;
  // Three outcomes: 0 swaps the arrow for the invalid mark, exactly 1 shows neither, and anything
  // else shows an arrow, so 0.5 points down and 2 points up.
  if (factor == 0) {
    m_upDownSprite->gameObject()->SetActive(false);
    qvui::Show(m_attackInvalidSprite.Get(), true);
  } else if (factor == 1) {
    m_upDownSprite->gameObject()->SetActive(false);
  } else {
    m_upDownSprite->set_spriteName(factor < 1 ? "arrow_down" : "arrow_up");
  }
}

// ---- window ----

void QVShowSkillWindow::Awake() {
  engine::GameObject* go = gameObject();
  m_tipsLabel = qvui::Get<uikit::UILabel>(go, "Camera/TitleLabel");
  m_windowLabel = qvui::Get<uikit::UILabel>(go, "Camera/ContentLabel");
  m_leftBtn = qvui::At(go, "Camera/LeftBtn");
  m_rightBtn = qvui::At(go, "Camera/RightBtn");
  m_skillItemNode = qvui::Get<uikit::UIGrid>(go, "Camera/Grid");
  m_skillItem = qvui::At(go, "Camera/SkillItem");
  // The node serves only as the template that Show copies, so it must not appear as a row itself.
  if (m_skillItem) m_skillItem->SetActive(false);
  if (m_leftBtn) qvui::OnClick(m_leftBtn.Get(), [this](engine::GameObject*) { OnLeftBtn(); });
  if (m_rightBtn)
    qvui::OnClick(m_rightBtn.Get(), [this](engine::GameObject*) { OnRightBtn(); });
  // The callback captures this window, so OnDestroy has to remove it; otherwise a later time-out
  // would reach a destroyed object.
  Messenger::AddListener<>(QVMacro::RTP_OP_TIME_OUT, this, [this] { RealPvpOpTimeOutProc(); });
}

void QVShowSkillWindow::OnDestroy() { Messenger::RemoveListener<>(QVMacro::RTP_OP_TIME_OUT, this); }

QVShowSkillWindow* QVShowSkillWindow::Create(const std::vector<std::shared_ptr<QVSkillInfo>>& skillList,
                                             const std::string& title, const std::string& content,
                                             const std::string& leftBtnContext, const std::string& rightBtnContext,
                                             Callback leftCallBack, Callback rightCallBack) {
  engine::GameObject* go = qvui::CreateOverlay(kAsset, {0, -500, 0});
  if (!go) return nullptr;
  go->transform().localScale = {1, 1, 1};
  QVShowSkillWindow* window = go->GetComponent<QVShowSkillWindow>();
  if (!window) {
    engine::Debug::LogError("QVShowSkillWindow: its layout has no window component");
    // Removes the unusable overlay at once, so that nothing stays on screen without working
    // buttons.
    engine::DestroyImmediate(go);
    return nullptr;
  }
  window->Show(skillList, title, content, leftBtnContext, rightBtnContext, std::move(leftCallBack),
               std::move(rightCallBack));
  return window;
}

// Adds rows without clearing old ones, so it is meant to be called once per window, as Create
// does.
void QVShowSkillWindow::Show(const std::vector<std::shared_ptr<QVSkillInfo>>& skillList, const std::string& title,
                             const std::string& content, const std::string& leftBtnContext,
                             const std::string& rightBtnContext, Callback leftCallBack, Callback rightCallBack) {
  m_leftCallBack = std::move(leftCallBack);
  m_rightCallBack = std::move(rightCallBack);
  qvui::SetText(m_tipsLabel.Get(), title);
  qvui::SetText(m_windowLabel.Get(), content);
  qvui::SetText(qvui::Get<uikit::UILabel>(m_leftBtn.Get(), "Label"), leftBtnContext);
  qvui::SetText(qvui::Get<uikit::UILabel>(m_rightBtn.Get(), "Label"), rightBtnContext);
  // Checked after texts and callbacks are set, so a layout without the row parts still gives a
  // question that can be answered.
  if (!m_skillItem || !m_skillItemNode) {
    engine::Debug::LogError("QVShowSkillWindow: no row template or grid in its layout");
    return;
  }
  int index = 0;
  for (const std::shared_ptr<QVSkillInfo>& skill : skillList) {
    if (!skill) continue;
    // The index advances only for rows made, so a null entry leaves no gap: a list of skill, null,
    // skill gives skill00 and skill01.
    engine::GameObject* row =
        qvui::CopyUnder(m_skillItem.Get(), m_skillItemNode->gameObject(), fmt::format("skill{:02d}", index++));
    if (QVShowSkillItem* item = row->GetComponent<QVShowSkillItem>()) item->Create(*skill);
  }
  // Laid out once after the loop, when all rows are in the grid.
  m_skillItemNode->Reposition();
}

std::vector<QVShowSkillItem*> QVShowSkillWindow::Rows() const {
  return qvui::ChildrenWith<QVShowSkillItem>(m_skillItemNode ? m_skillItemNode->gameObject() : nullptr);
}

// The window goes first, so a callback may open another.
void QVShowSkillWindow::Answer(Callback& callback) {
  // Destroy is deferred, so a second tap may still arrive in the same frame; the flag makes the
  // first answer final.
  if (m_answered) return;
  m_answered = true;
  // Moved to a local so the call does not depend on a member of the window being destroyed.
  Callback call = std::move(callback);
  engine::Destroy(gameObject());
  if (call) call();
}

void QVShowSkillWindow::OnLeftBtn() { Answer(m_leftCallBack); }
void QVShowSkillWindow::OnRightBtn() { Answer(m_rightCallBack); }

void QVShowSkillWindow::RealPvpOpTimeOutProc() {
  // Marks the question as answered without running a callback, so a tap before the window is gone
  // does nothing.
  m_answered = true;
  engine::Destroy(gameObject());
}
