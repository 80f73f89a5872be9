#pragma once
// The skill buttons of the battle screen: each shows one skill of the
// player's current creature (name, PP, element, class and how well it does
// against the first opponent) and hands a tap to the creature's own check of
// a manual choice, showing the refusal it returns. The panel makes the four
// buttons from its template; the description panel serves the skill preview.

#include <cstdint>
#include <memory>
#include <string>

#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_skill_info.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace LocalDataProto {
class QVLocalActiveSkillInfo;
}

class QVBattleSkillBtn : public engine::Component, public uikit::TouchTarget {
 public:
  ENGINE_CLONEABLE(QVBattleSkillBtn)
  static constexpr std::int32_t kIgnoresOwnerChanges = 10000;

  void Show(std::int32_t index);
  void RegMsg();
  void SetZSkillBtn(std::shared_ptr<QVSkillInfo> zSkillInfo);
  void UpdateOwner(QVCharacterEntity* entity);
  void UpdatePPValue(std::int64_t creatureId);
  void UpdateElementInfo(QVCharacterEntity* target);
  void ShowHpBarProc(QVCharacterEntity* entity, bool isShow);
  void IonDelugeChange(bool isChange);
  void OnClickEvent();
  void SetSelectVisible(bool visible);
  void OnClick() override { OnClickEvent(); }

  QVCharacterEntity* owner() const { return m_owner.Get(); }
  const std::shared_ptr<QVSkillInfo>& skill() const { return m_skillInfo; }

  // Set on the template (layouts: "index").
  std::int32_t m_index = 0;
  engine::Handle<uikit::UILabel> m_nameLabel;
  engine::Handle<uikit::UILabel> m_ppValLabel;
  engine::Handle<uikit::UIProgressBar> m_ppValSlider;
  engine::Handle<uikit::UISprite> m_skillTypeSprite;
  engine::Handle<uikit::UISprite> m_eleTypeSprite;
  engine::Handle<uikit::UILabel> m_eleTypeLabel;
  engine::Handle<uikit::UISprite> m_upDownSprite;
  engine::Handle<engine::GameObject> m_attackInvalidFlag;
  engine::Handle<engine::GameObject> m_SelectEffect;
  bool m_isZSkillBtn = false;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The element the button shows: Electric for a Normal skill while Ion
  // Deluge holds (the battle changes the element itself when the skill is used).
  std::int32_t ShownElement() const;
  void DrawElement();
  void UnRegMsg();

  engine::Handle<QVCharacterEntity> m_owner;  // cleared after a choice outside real-time PvP
  std::shared_ptr<QVSkillInfo> m_skillInfo;
  bool m_isStruggleFallback = false;
  bool m_isIonDeluge = false;
  bool m_haveRegMsg = false;
};

class QVBattleSkillPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleSkillPanel)
  static constexpr int kButtonCount = 4;

  void Show();
  QVBattleSkillBtn* Button(int index) const;

  engine::Handle<uikit::UIGrid> m_gridCS;
  engine::Handle<engine::GameObject> m_skillBtnPreb;
  engine::Handle<engine::GameObject> m_reloadDataBtn;

 protected:
  void Awake() override;
};

class QVBattleSkillDescPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleSkillDescPanel)

  void Show(const LocalDataProto::QVLocalActiveSkillInfo& skillInfo, std::int32_t skillLv, engine::GameObject* parent,
            const std::string& iconName, bool isCombineSkill);
  void Hide();

  engine::Handle<uikit::UIPanel> m_uiPanel;
  engine::Handle<uikit::UILabel> m_descLabel;
  engine::Handle<uikit::UILabel> m_skillNameLabel;
  engine::Handle<uikit::UISprite> m_skillIconSprite;

 protected:
  void Awake() override;
};
