#pragma once
// The answer of the guild window to the lower areas' requests for them.

#include "client/core/qv_guild_screens.h"

class QVGuildAreaScreens final : public QVGuildScreens {
 public:
  static QVGuildAreaScreens& Instance();

  void OpenGuild() override;
};
