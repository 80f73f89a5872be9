#pragma once
// What a status effect shows on its owner's model, as events: the rules say
// what to show and where; the battle screen listens, creates the objects and
// takes them away. Broadcast with the id below (above QVMacro's range, so no
// table id is taken) and one QVBufferVisual.

#include <string>
#include <vector>

#include "platform/engine/vector_math.h"

class QVCharacterEntity;
class QVCharacterBuffer;

// An effect's asset name: the last non-empty '/'-separated part of its path.
std::string QVEffectAssetName(const std::string& path);

enum class QVBattleVisualEvent : int { E_BUFFER_VISUAL = 100001 };

struct QVBufferVisual {
  enum class Kind {
    E_START_EFFECT,     // one-shot, destroyed after m_lifetime
    E_IN_EFFECT,        // lasting effect object, until E_REMOVE_EFFECTS
    E_IN_MATERIAL,      // overlay material appended to the owner's model renderer
    E_REMOVE_EFFECTS,   // drop this effect's lasting objects and its materials
    E_OUT_EFFECT,       // one-shot at the end, destroyed after m_lifetime
  };
  Kind m_kind = Kind::E_START_EFFECT;
  QVCharacterEntity* m_owner = nullptr;
  const QVCharacterBuffer* m_buffer = nullptr;
  std::string m_asset;       // asset name or, for materials, the resource path
  std::string m_boneName;    // parent bone; empty: the effect root named below
  std::string m_parentName;  // "EffectsRoot", "BuffEffectsRoot" or "" (the attached object)
  bool m_resetRotation = true;
  bool m_setPosition = false;
  engine::Vector3 m_localPosition;
  float m_lifetime = 0;      // seconds; 0 lasts
  // E_REMOVE_EFFECTS: the lasting objects and materials to take away.
  std::vector<std::string> m_effects;
  std::vector<std::string> m_materials;
};
