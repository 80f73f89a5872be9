#pragma once
// The skill list question window: a title, a text, a list of skills (class,
// name, element, power, hit rate, PP and how each does against the first
// opponent on the field) and two buttons with the caller's captions and
// callbacks. In real-time PvP it goes away on the operation time-out without
// calling either. The row also serves the switch window's skill panel.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_skill_info.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace battle_ui {

// The first opposing creature on the field, or none.
QVCharacterEntity* FirstOpponentOnField();
// How a skill of that element and class does against `opponent` (1 without
// one, and for status skills); 0 for a skill the mythical battle does not
// allow.
float SkillFactorAgainst(const QVSkillInfo& skill, const QVCharacterEntity* opponent);
// A number in its shortest decimal form ("95", "40.5", "0").
std::string ShortNumber(float value);

}  // namespace battle_ui

class QVShowSkillItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVShowSkillItem)

  // Fills the row against the first opponent on the field.
  void Create(const QVSkillInfo& skill);
  // Fills the row against the given opponent (none: no effectiveness shown).
  void Fill(const QVSkillInfo& skill, const QVCharacterEntity* opponent);

  engine::Handle<uikit::UISprite> m_skillTypeSp;
  engine::Handle<uikit::UILabel> m_skillNameLab;
  engine::Handle<uikit::UISprite> m_selfdomBg;
  engine::Handle<uikit::UILabel> m_selfdomLabel;
  engine::Handle<uikit::UILabel> m_powerLabel;
  engine::Handle<uikit::UILabel> m_hitLabel;
  engine::Handle<uikit::UIProgressBar> m_ppProgress;
  engine::Handle<uikit::UILabel> m_ppNumLabel;
  engine::Handle<uikit::UISprite> m_upDownSprite;
  engine::Handle<engine::GameObject> m_attackInvalidSprite;

 protected:
  void Awake() override;
};

class QVShowSkillWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVShowSkillWindow)
  static constexpr const char* kAsset = "Characters/ShowSkillWindow_UI Root";
  using Callback = std::function<void()>;

  // The window at (0, -500, 0) under the scene's root; nullptr (logged) when
  // its layout is missing.
  static QVShowSkillWindow* Create(const std::vector<std::shared_ptr<QVSkillInfo>>& skillList, const std::string& title,
                                   const std::string& content, const std::string& leftBtnContext,
                                   const std::string& rightBtnContext, Callback leftCallBack, Callback rightCallBack);
  void Show(const std::vector<std::shared_ptr<QVSkillInfo>>& skillList, const std::string& title,
            const std::string& content, const std::string& leftBtnContext, const std::string& rightBtnContext,
            Callback leftCallBack, Callback rightCallBack);

  void OnLeftBtn();
  void OnRightBtn();
  void RealPvpOpTimeOutProc();
  // The rows shown, in list order.
  std::vector<QVShowSkillItem*> Rows() const;

  engine::Handle<uikit::UILabel> m_tipsLabel;
  engine::Handle<uikit::UILabel> m_windowLabel;
  engine::Handle<engine::GameObject> m_leftBtn;
  engine::Handle<engine::GameObject> m_rightBtn;
  engine::Handle<uikit::UIGrid> m_skillItemNode;
  engine::Handle<engine::GameObject> m_skillItem;
  Callback m_leftCallBack;
  Callback m_rightCallBack;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Answer(Callback& callback);
  bool m_answered = false;
};
