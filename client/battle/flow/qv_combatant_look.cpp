/*
 * Turns requests from the battle flow into changes on the engine objects a combatant holds by
 * handle: clips, visibility, effect root angles and the face. Each handle is resolved again on
 * every call, so an object that appears or goes away between calls needs no bookkeeping here. The
 * attack flow starts a clip, then asks for its remaining seconds to time the finish. Running speed
 * and effect names are static look-ups that touch no combatant.
 */
#include "client/battle/flow/qv_combatant_look.h"

#include <array>
#include <cmath>

#include "client/battle/state/qv_skill_data_mgr.h"

namespace {

// Indexed directly by element number, so the order is part of the contract: 7, the Ghost element,
// must stay on the ghost entry.
const std::array<const char*, 18> kCommonSkillEffects = {
    "VX_Eff_SkillEff_CommonSkill_General",     "VX_Eff_SkillEff_CommonSkill_Grapple",
    "VX_Eff_SkillEff_CommonSkill_Fly",         "VX_Eff_SkillEff_CommonSkill_Poison",
    "VX_Eff_SkillEff_CommonSkill_earth",       "VX_Eff_SkillEff_CommonSkill_Rock",
    "VX_Eff_SkillEff_CommonSkill_insect",      "VX_Eff_SkillEff_CommonSkill_ghost",
    "VX_Eff_SkillEff_CommonSkill_steel",       "VX_Eff_SkillEff_CommonSkill_inflammation",
    "VX_Eff_SkillEff_CommonSkill_water",       "VX_Eff_SkillEff_CommonSkill_Grass",
    "VX_Eff_SkillEff_CommonSkill_Electric",    "VX_Eff_SkillEff_CommonSkill_PsychicType",
    "VX_Eff_SkillEff_CommonSkill_IceType",     "VX_Eff_SkillEff_CommonSkill_DragonType",
    "VX_Eff_SkillEff_CommonSkill_Dark",        "VX_Eff_SkillEff_CommonSkill_Fairy",
};

}  // namespace

void QVCombatantLook::PlayAnimation(std::string_view name, float crossFadeTime, bool loop) {
  QVModelUtils::PlayAnimation(m_animation.Get(), name, crossFadeTime, loop, 1);
}

bool QVCombatantLook::AnimationIsPlaying(std::string_view name) const {
  const QVAnimation* animation = m_animation.Get();
  return animation && animation->IsPlaying(name);
}

std::optional<double> QVCombatantLook::ClipSecondsLeft(std::string_view clip) const {
  // The clip's own length from the model's data decides; a missing
  // component or length never holds the combatant back.
  const QVAnimation* animation = m_animation.Get();
  // An empty result ends the caller's wait loop, while zero or less still counts as playing and
  // costs one more frame.
  return animation ? animation->PlayingSecondsLeft(clip) : std::nullopt;
}

int32_t QVCombatantLook::GetRunningSpeed(engine::Vector3 src, engine::Vector3 dest) {
  engine::Vector3 d = dest - src;
  float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Offsets of 3, 4 and 0 give a distance of 5, hence speed 14.
  if (distance > 4 && distance < 6) return 14;
  if (distance > 6 && distance < 10) return 16;
  if (distance > 10 && distance < 15) return 20;
  if (distance > 15) return 24;
  return 12;
}

void QVCombatantLook::Hide(bool hide) {
  const bool show = !hide;
  if (engine::GameObject* root = m_effectRoot.Get()) root->SetActive(show);
  if (engine::GameObject* root = m_buffEffectRoot.Get()) root->SetActive(show);
  // Skins are switched at the renderer, so the model's object stays active.
  for (const auto& r : m_SMRendererArr)
    if (QVRenderer* renderer = r.Get()) renderer->set_enabled(show);
  if (engine::GameObject* boot = m_boot.Get()) boot->SetActive(show);
  if (engine::GameObject* shadow = m_shadow.Get()) shadow->SetActive(show);
  for (const auto& e : m_defaultEffectList)
    if (engine::GameObject* effect = e.Get()) effect->SetActive(show);
}

std::string QVCombatantLook::GetEffectNameBySkillElement(int32_t element) {
  // Checked before indexing; an element outside 0 to 17 yields an empty name.
  if (element < 0 || element >= static_cast<int32_t>(kCommonSkillEffects.size())) return {};
  return kCommonSkillEffects[element];
}

void QVCombatantLook::SetEffectRootRotation(float angle) {
  // Adds a quarter turn: angle 90 becomes 180. The team variant writes the same root without it,
  // so the later call wins.
  if (engine::GameObject* root = m_effectRoot.Get()) root->transform().SetLocalEulerAngles({0, angle + 90, 0});
}

void QVCombatantLook::SetTeamPvpEffRootRotation(float angle) {
  if (engine::GameObject* root = m_effectRoot.Get()) root->transform().SetLocalEulerAngles({0, angle, 0});
}

void QVCombatantLook::ShowEmoji(int32_t emojiType) {
  // Reached through SetEmoji, which has already recorded the face.
  if (engine::GameObject* model = m_avatar.Get())
    QVSkillDataMgr::SetEmoji(QVModelUtils::SkinnedRenderers(model, true), emojiType);
}
