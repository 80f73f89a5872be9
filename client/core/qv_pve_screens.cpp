/*
 * Supplies the PvE screens that answer while none are installed: each notes the request and opens
 * nothing.
 */
#include "client/core/qv_pve_screens.h"

#include "client/core/qv_provider.h"

namespace {

class NeutralPveScreens final : public QVPveScreens, public QVNeutralLog {
 public:
  NeutralPveScreens() : QVNeutralLog("PvE screens: none installed; the ", " does not open") {}

  void SetUpChampionRoad(engine::GameObject*) override { Note(0, "champion road screen"); }
  void OpenLevelPrepare(const LocalDataProto::QVLocalNpc&) override { Note(1, "level prepare window"); }
  void OpenPveChapters() override { Note(2, "chapter window"); }
  void OpenChampionChest(engine::GameObject*) override { Note(3, "champion chest's opening"); }
};

using Slot = QVProviderSlot<QVPveScreens, NeutralPveScreens>;

}  // namespace

QVPveScreens& QVPveScreens::Get() { return Slot::Get(); }
// Installing also clears the neutral screens' notes, even with nullptr, so each kind of request
// can be logged once more after the change.
void QVPveScreens::Install(QVPveScreens* screens) { Slot::Install(screens); }
bool QVPveScreens::Installed() { return Slot::Installed(); }
