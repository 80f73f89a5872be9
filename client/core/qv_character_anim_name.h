/*
 * Holds only compile-time strings, so a changed value reaches the code that uses it on the next
 * build. Several constants share one string, and some strings differ only in case or in a suffix.
 * Choose a constant by the string it holds, since similar constant names can stand for different
 * clips.
 */
#pragma once

// Clip names of creature, trainer and prop models. Every model call names its
// clip from here so one spelling serves all; case matters ("Drop" opens a
// ball's fall, "drop" is the professor's set-down).
struct QVCharacterAnimName {
  // CITY_IDLE holds this same string, so changing one alone would split the two.
  static constexpr const char* IDLE = "idle";
  static constexpr const char* MOVE = "move";
  static constexpr const char* NORMAL_ATTACK = "attack";
  static constexpr const char* CRITICAL_ATTACK = "critical";
  static constexpr const char* NORMAL_SKILL = "skill_01";
  // The "_pre" clip is a separate name beside its skill's own, as with skill_02.
  static constexpr const char* NORMAL_SKILL_PRE = "skill_01_pre";
  static constexpr const char* SUPER_SKILL = "skill_02";
  static constexpr const char* SUPER_SKILL_PRE = "skill_02_pre";
  // Not the same clip name as `hit` below, which is "hit".
  static constexpr const char* BE_HITTED = "hurt";
  // Holds "speact", as CITY_SPEACT and SPEACT do; the string "victory" belongs to PLAYER_VICTORY.
  static constexpr const char* VICTORY = "speact";
  static constexpr const char* CITY_IDLE = "idle";
  static constexpr const char* STUN = "stun";
  static constexpr const char* CITY_SPEACT = "speact";
  static constexpr const char* SPEACT = "speact";
  static constexpr const char* DEAD = "dead";
  static constexpr const char* WALK = "walk";
  static constexpr const char* RUN = "run";
  // Open, Close, Shake and Drop start with a capital, unlike the other clip names here.
  static constexpr const char* OPEN = "Open";
  static constexpr const char* CLOSE = "Close";
  static constexpr const char* INTERACTION = "interaction";
  static constexpr const char* JUMP = "jump";
  static constexpr const char* VXCENTER_VXRECOVER = "vxcenter_vxrecover";
  // The step number follows "step" without an underscore, unlike "skill_01".
  static constexpr const char* VXCENTER_VXRECOVER_STEP_01 = "vxcenter_vxrecover_step01";
  static constexpr const char* VXCENTER_VXRECOVER_STEP_02 = "vxcenter_vxrecover_step02";
  static constexpr const char* SHAKE = "Shake";
  static constexpr const char* DROP = "Drop";
  static constexpr const char* DROP2 = "drop";
  static constexpr const char* CARRY = "carry";
  static constexpr const char* PICK_UP = "pickup";
  static constexpr const char* FALL = "fall";
  static constexpr const char* PRELUDE = "prelude";
  static constexpr const char* FAIL = "fail";
  static constexpr const char* PLAYER_VICTORY = "victory";
  static constexpr const char* SPEED_UP = "speedup";
  static constexpr const char* crash = "crash";
  static constexpr const char* hit = "hit";
  static constexpr const char* wing = "wing";
  static constexpr const char* tail = "tail";
  static constexpr const char* buffact = "buffact";
  static constexpr const char* gush = "gush";
  static constexpr const char* snarl = "snarl";
  static constexpr const char* debuffact = "debuffact";
  // The two plain mount clips; the dozmoth and tidorca pairs below put their own prefix before the
  // same endings.
  static constexpr const char* MOUNT_IDLE = "mounts_idle";
  static constexpr const char* MOUNT_MOVE = "mounts_move";
  static constexpr const char* DOZMOTH_MOUNTS_IDLE = "dozmoth_mounts_idle";
  static constexpr const char* DOZMOTH_MOUNTS_MOVE = "dozmoth_mounts_move";
  static constexpr const char* TIDORCA_MOUNTS_IDLE = "tidorca_mounts_idle";
  static constexpr const char* TIDORCA_MOUNTS_MOVE = "tidorca_mounts_move";
  static constexpr const char* FISH_FISHING = "fish_fishing";
  // The fish_ clips are names of their own: "fish_idle" doesn't stand in for "idle".
  static constexpr const char* FISH_IDLE = "fish_idle";
  static constexpr const char* FISH_WALK = "fish_walk";
  static constexpr const char* FISH_RUN = "fish_run";
  static constexpr const char* FISH_FISHINGSTART = "fish_fishingstart";
  static constexpr const char* FISH_FISHINGDONE = "fish_fishingdone";
  static constexpr const char* THROW_Petball = "throwball";
};
