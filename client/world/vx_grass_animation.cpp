/*
 * Awake caches the child sprite animation and switches it off; a player-tagged collider entering
 * the trigger enables it and then plays it, unless it is already playing.
 */
#include "client/world/vx_grass_animation.h"

#include "platform/engine/game_object.h"
#include "platform/uikit/ui_sprite_animation.h"
#include "client/world/qv_scene_data_mgr.h"

void VxGrassAnimation::Awake() {
  m_spAni = gameObject()->GetComponentInChildren<uikit::UISpriteAnimation>();
  if (m_spAni) m_spAni->set_enabled(false);
}

void VxGrassAnimation::OnTriggerEnter(engine::Collider& other) {
  if (!m_spAni || !other.gameObject()->CompareTag(QVSceneDataMgr::Tag_Player)) return;
  m_spAni->set_enabled(true);
  if (!m_spAni->isPlaying()) m_spAni->Play();
}
