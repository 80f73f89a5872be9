#pragma once
// The answer of the guild window to the lower areas' requests for them, and
// the guild store as they read it.

#include "client/core/qv_guild_screens.h"
#include "client/core/qv_guild_view.h"

class QVGuildAreaScreens final : public QVGuildScreens {
 public:
  static QVGuildAreaScreens& Instance();

  void OpenGuild() override;
};

class QVGuildAreaView final : public QVGuildView {
 public:
  static QVGuildAreaView& Instance();

  const protocol::AllianceInfo& OwnGuild() const override;
  const protocol::AllianceResearchInfoSC& Research() const override;
  void SetGuardian(int64_t petId) override;
};
