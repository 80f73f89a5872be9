/*
 * Routes QVWorldScreens through a provider slot whose fallback only writes to the log, so Get()
 * can be called before the world area has installed its screens.
 */
#include "client/core/qv_world_screens.h"

#include "client/core/qv_provider.h"

namespace {

class NeutralWorldScreens final : public QVWorldScreens, public QVNeutralLog {
 public:
  NeutralWorldScreens() : QVNeutralLog("world screens: none installed; the ", " does not open") {}

  // The number identifies the kind of request for the once-per-kind log, so each method needs its
  // own.
  void OpenSettingPanel() override { Note(0, "settings window"); }
  void OpenWorldMap() override { Note(1, "world map"); }
  void SeekNpc(int32_t) override { Note(2, "way to the NPC"); }
  void OpenQuickRecovery() override { Note(3, "quick recovery window"); }
};

using Slot = QVProviderSlot<QVWorldScreens, NeutralWorldScreens>;

}  // namespace

QVWorldScreens& QVWorldScreens::Get() { return Slot::Get(); }
void QVWorldScreens::Install(QVWorldScreens* screens) { Slot::Install(screens); }
bool QVWorldScreens::Installed() { return Slot::Installed(); }
