/*
 * Hands requests for the guild window to the installed implementation, or to a fallback that only
 * logs, so a caller can use the reference from Get without testing for one.
 */
#include "client/core/qv_guild_screens.h"

#include "client/core/qv_provider.h"

namespace {

class NeutralGuildScreens final : public QVGuildScreens, public QVNeutralLog {
 public:
  NeutralGuildScreens() : QVNeutralLog("guild screens: none installed; the ", " does not open") {}

  void OpenGuild() override { Note(0, "guild window"); }
};

using Slot = QVProviderSlot<QVGuildScreens, NeutralGuildScreens>;

}  // namespace

QVGuildScreens& QVGuildScreens::Get() { return Slot::Get(); }
void QVGuildScreens::Install(QVGuildScreens* screens) { Slot::Install(screens); }
bool QVGuildScreens::Installed() { return Slot::Installed(); }
