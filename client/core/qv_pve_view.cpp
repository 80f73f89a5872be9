/*
 * Supplies the PvE view that answers while none is installed and passes the static calls on to one
 * shared slot. The ids are ignored, so asking about many levels still logs one line for each kind
 * of question.
 */
#include "client/core/qv_pve_view.h"

#include "client/core/qv_provider.h"

namespace {

class NeutralPveView final : public QVPveView, public QVNeutralLog {
 public:
  NeutralPveView() : QVNeutralLog("PvE view: no PvE records installed; ") {}

  bool ChapterUnlocked(int32_t) const override { return Note(0, "chapters read as locked"), false; }
  bool NpcUnlocked(int32_t) const override { return Note(1, "NPCs read as locked"), false; }
  bool LevelUnlocked(int32_t) const override { return Note(2, "levels read as locked"), false; }
  bool LevelPassed(int32_t) const override { return Note(3, "levels read as not passed"), false; }
  const LocalDataProto::QVLocalLevelInfo* LevelInfo(int32_t) const override {
    // Note's int does not convert to a pointer, so the comma drops it. Callers must be ready for
    // null here.
    return Note(4, "no level record"), nullptr;
  }
  const LocalDataProto::QVLocalChapterInfo* ChapterInfo(int32_t) const override {
    return Note(5, "no chapter record"), nullptr;
  }
  bool ChampionRoadHasPet() const override { return Note(6, "the champion road has no team"), false; }
  // False although there is no team: only ChampionRoadHasPet tells a missing team from a standing
  // one.
  bool ChampionRoadAllDead() const override { return Note(7, "the champion road's team reads as standing"), false; }
};

using Slot = QVProviderSlot<const QVPveView, NeutralPveView>;

}  // namespace

const QVPveView& QVPveView::Get() { return Slot::Get(); }
void QVPveView::Install(const QVPveView* view) { Slot::Install(view); }
bool QVPveView::Installed() { return Slot::Installed(); }
