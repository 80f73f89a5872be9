#pragma once
// The player's own guild as the areas below the guild read it: the kept
// guild record (membership, position, guardian) and the research the guild
// has unlocked, with the one change they make to it (the guardian taken
// back). The guild area installs its view over its store; until then a
// neutral view reads the player as in no guild and logs the first question
// of each kind. Main thread only.

#include <cstdint>

#include "generated/protocol/messages.h"

class QVGuildView {
 public:
  virtual ~QVGuildView() = default;

  // allianceId 0: the player is in no guild.
  virtual const protocol::AllianceInfo& OwnGuild() const = 0;
  virtual const protocol::AllianceResearchInfoSC& Research() const = 0;
  // The guild guardian from now on (0: none).
  virtual void SetGuardian(int64_t petId) = 0;

  // The installed view, or the neutral one.
  static QVGuildView& Get();
  // `view` answers from now on (kept, not owned); nullptr brings back the neutral view.
  static void Install(QVGuildView* view);
  static bool Installed();
};
