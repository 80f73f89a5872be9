/*
 * Builds the Z-skill panel from its layout and fills it for one creature. Create instantiates the
 * layout and hands back its panel component, Awake binds the child widgets by name, and Init then
 * writes the skill's figures and passes the skill to the button. Init relies on the handles bound
 * in Awake, so the child names in the layout must match those used there.
 */
#include "client/battle_ui/qv_battle_z_skill_panel.h"

#include <fmt/format.h>

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"

using qvui::Get;
using L = uikit::Localization;

void RegisterZSkillPanelKinds() {
  // Makes repeated calls harmless, since the kind is registered only once.
  if (engine::ComponentRegistry::IsRegistered("QVBattleZSkillPanel")) return;
  engine::ComponentRegistry::Register<QVBattleZSkillPanel>("QVBattleZSkillPanel");
}

QVBattleZSkillPanel* QVBattleZSkillPanel::Create(engine::GameObject* parent) {
  // The layout holds the screen's skill button too.
  QVBattleScreen::RegisterLayoutKinds();
  const engine::GameObject* tpl = engine::Resources::Load(kAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string("Z-skill panel layout missing: ") + kAsset);
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tpl, parent);
  QVBattleZSkillPanel* panel = go ? go->GetComponent<QVBattleZSkillPanel>() : nullptr;
  if (!panel) {
    engine::Debug::LogError(std::string("Z-skill panel layout without its panel: ") + kAsset);
    // A layout without the panel component is of no use to the caller, so the instance is removed
    // instead of being left under the parent.
    if (go) engine::Destroy(go);
  }
  return panel;
}

void QVBattleZSkillPanel::Awake() {
  engine::GameObject* go = gameObject();
  ZSkillBtn = Get<QVBattleSkillBtn>(go, "ZSkillBtn");
  LbType = Get<uikit::UILabel>(go, "LbType");
  LbPower = Get<uikit::UILabel>(go, "LbPower");
  LbHitRate = Get<uikit::UILabel>(go, "LbHitRate");
  LbDesc = Get<uikit::UILabel>(go, "LbDesc");
}

void QVBattleZSkillPanel::Init(std::shared_ptr<QVSkillInfo> zSkillInfo, QVCharacterEntity* ownEntity) {
  if (!zSkillInfo) {
    engine::Debug::LogError("QVBattleZSkillPanel.Init without a Z skill");
    return;
  }
  std::string buffNames;
  if (ownEntity && ownEntity->m_cardInfo) {
    const QVSkillDataMgr* skills = QVSkillDataMgr::SharedInstance();
    for (std::int32_t id : ownEntity->m_cardInfo->zSkillBuffIds) {
      // Zero marks an empty slot; ids without local buff data are skipped too, so neither leaves a
      // stray separator.
      if (id == 0) continue;
      const LocalDataProto::QVLocalBuffInfo* buff = skills->GetBuffInfo(id);
      if (!buff) continue;
      // The first name gets a leading space and later ones a semicolon, so Burn and Slow give "
      // Burn; Slow".
      buffNames += (buffNames.empty() ? " " : "; ") + buff->m_name;
    }
  }
  qvui::SetText(LbPower.Get(), fmt::format("{}", zSkillInfo->m_skillPower));
  // The rate is a fraction and the cast drops decimals: 0.955 shows as 95%.
  qvui::SetText(LbHitRate.Get(), fmt::format("{}%", static_cast<std::int32_t>(zSkillInfo->m_hitRate * 100)));
  qvui::SetText(LbType.Get(), L::Get(fmt::format("VX_MOVE_SKILL_MODE{}", zSkillInfo->m_classType)));
  if (uikit::UILabel* desc = LbDesc.Get()) {
    desc->spacingY = kDescLineSpacing;
    std::string text = zSkillInfo->m_curLocalZMoveInfo ? zSkillInfo->m_curLocalZMoveInfo->m_skillDesc : std::string();
    if (!buffNames.empty()) {
      // The tip opens a line of its own below the description.
      if (!text.empty()) text += "\n";
      // Only the closing bracket is added here, so the opening one has to come from the localized
      // tip.
      text += L::Get("ZSKILL_DES_TIPS") + buffNames + ")";
    }
    qvui::SetText(desc, std::move(text));
  }
  // Has to stay last: the move empties zSkillInfo, which the lines above still read.
  if (QVBattleSkillBtn* btn = ZSkillBtn.Get()) btn->SetZSkillBtn(std::move(zSkillInfo));
}
