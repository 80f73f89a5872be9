/*
 * Answers guild questions through the installed view or through a fallback whose records are
 * default-constructed, so a caller gets a valid reference either way.
 */
#include "client/core/qv_guild_view.h"

#include "client/core/qv_provider.h"

namespace {

class NeutralGuildView final : public QVGuildView, public QVNeutralLog {
 public:
  NeutralGuildView() : QVNeutralLog("guild view: no guild records installed; ") {}

  const protocol::AllianceInfo& OwnGuild() const override {
    Note(0, "the player reads as in no guild");
    // Static because a reference is returned: the record must outlive the call, and repeated calls
    // share this one const instance.
    static const protocol::AllianceInfo none;
    return none;
  }
  const protocol::AllianceResearchInfoSC& Research() const override {
    Note(1, "no research reads as unlocked");
    static const protocol::AllianceResearchInfoSC none;
    return none;
  }
  void SetGuardian(int64_t) override { Note(2, "the guardian is not kept"); }
};

using Slot = QVProviderSlot<QVGuildView, NeutralGuildView>;

}  // namespace

QVGuildView& QVGuildView::Get() { return Slot::Get(); }
void QVGuildView::Install(QVGuildView* view) { Slot::Install(view); }
bool QVGuildView::Installed() { return Slot::Installed(); }
