#pragma once
// The battle screen's Z-skill panel: class, power, hit rate and description
// of the active creature's Z-skill, with the status effects the creature's
// Z-skill adds, and the skill on its button. It only shows what the battle
// holds; it keeps no state of its own.

#include <memory>

#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle_ui/qv_battle_skill_btn.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVBattleZSkillPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleZSkillPanel)
  static constexpr const char* kAsset = "Battle/ZSkillPanel";
  static constexpr int kDescLineSpacing = 5;

  // The panel's layout instantiated under the parent; none (logged) when the
  // layout is missing.
  static QVBattleZSkillPanel* Create(engine::GameObject* parent);

  void Init(std::shared_ptr<QVSkillInfo> zSkillInfo, QVCharacterEntity* ownEntity);

  engine::Handle<QVBattleSkillBtn> ZSkillBtn;
  engine::Handle<uikit::UILabel> LbType;
  engine::Handle<uikit::UILabel> LbPower;
  engine::Handle<uikit::UILabel> LbHitRate;
  engine::Handle<uikit::UILabel> LbDesc;

 protected:
  void Awake() override;
};

// Registers the panel's component kind for layout files.
void RegisterZSkillPanelKinds();
