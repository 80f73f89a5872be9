#pragma once
// What shows a combatant: its model and the stand-in models (substitute doll,
// transform), the clip player, the effect roots and effects, the markers of
// common buffs and debuffs, the face on the skins. The battle screen fills
// the objects; in a headless run they stay empty and every operation here is
// a no-op on them. No battle rule reads this part.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/battle/flow/qv_effect_property.h"
#include "client/core/qv_model_parts.h"
#include "generated/config/records.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"

class QVCombatantLook {
 public:
  // False while no battle screen is attached (tools, replays): projectiles
  // then carry no effect object and expressions stay off the model's
  // textures. Their flight and hit times never depend on it.
  static inline bool s_showsEffects = true;

  void PlayAnimation(std::string_view name, float crossFadeTime, bool loop);
  bool AnimationIsPlaying(std::string_view name) const;
  // The seconds the clip has left while it plays (no more than zero: it ends
  // in a frame), else none. A routine that waits on nothing else since it
  // began waits on this in its own body instead of through
  // WaitWhileClipPlays: the same frames, without a second routine.
  std::optional<double> ClipSecondsLeft(std::string_view clip) const;
  static int32_t GetRunningSpeed(engine::Vector3 src, engine::Vector3 dest);
  // Model, effects, boot and shadow shown or hidden together.
  void Hide(bool hide);
  static std::string GetEffectNameBySkillElement(int32_t element);
  void SetEffectRootRotation(float angle);
  void ResetEffectRootRotation() { SetEffectRootRotation(m_defaultAvatarRotationY); }
  void SetTeamPvpEffRootRotation(float angle);
  void ResetTeamPvpEffRootRotation() { SetTeamPvpEffRootRotation(m_effRotationY); }
  void SetDefaultAvatarRotationY(float angle) { m_defaultAvatarRotationY = angle; }
  float GetDefaultAvatarRotationY() const { return m_defaultAvatarRotationY; }
  // Without a screen the face is only recorded: nobody reads the textures.
  void SetEmoji(int32_t emojiType) {
    m_emojiType = emojiType;
    if (s_showsEffects) ShowEmoji(emojiType);
  }

  engine::Handle<engine::GameObject> m_avatar, m_RealAvatar, m_SubstituteAvatar, m_TransformAvater;
  engine::Handle<QVAnimation> m_animation;
  // Its object's tree growths when the idle look-up last found no clips.
  std::uint64_t m_animationMissAt = ~std::uint64_t{0};
  std::vector<engine::Handle<QVRenderer>> m_SMRendererArr;
  engine::Handle<engine::GameObject> m_boot, m_shadow, m_effectRoot, m_buffEffectRoot;
  float m_effRotationY = 0;
  float m_defaultAvatarRotationY = 0;
  engine::Vector3 m_prepareCombatPos;
  QVEffectProperty::List m_activeSkillEffectList;
  std::vector<LocalDataProto::QVCharacterProfEffectInfo> m_effectInfoList;
  std::vector<engine::Handle<engine::GameObject>> m_defaultEffectList;
  std::string m_beHittedSoundEff, m_deadSoundEff;
  engine::Handle<engine::GameObject> m_appearEff, m_stunEffect;
  int32_t m_emojiType = 0;  // the facial expression shown
  // The markers of the common buffs and debuffs on the model.
  engine::Handle<engine::GameObject> m_commonBuffEff, m_commonDebuffEff;

 private:
  // The face on the model's skins.
  void ShowEmoji(int32_t emojiType);
};
