/*
 * Supplies the screens that answer while none are installed and passes the static calls on to one
 * shared slot. Each neutral method ignores its arguments and only notes the request, so a caller
 * may ask without checking Installed first.
 */
#include "client/core/qv_player_screens.h"

#include "client/core/qv_provider.h"

namespace {

class NeutralPlayerScreens final : public QVPlayerScreens, public QVNeutralLog {
 public:
  NeutralPlayerScreens() : QVNeutralLog("player screens: none installed; the ", " does not open") {}

  void OpenPlayerInfo(const protocol::ChallengeTarget&) override { Note(0, "player detail window"); }
  void ShowPlayerCard(const protocol::ChallengeTarget&, bool) override { Note(1, "player card"); }
  engine::GameObject* ShowPlayerInfoPanel(const protocol::ChallengeTarget&, engine::GameObject*,
                                          engine::GameObject*) override {
    Note(2, "player information panel");
    // Null even when the caller handed in a panel to reuse, so the result needs a check before it
    // is used as an object.
    return nullptr;
  }
  void PlacePlayerInfoPanel(engine::GameObject*, float, float) override { Note(3, "player information panel's place"); }
  void ShowCreature(const protocol::Card&, const std::string&) override { Note(4, "creature detail window"); }
};

using Slot = QVProviderSlot<QVPlayerScreens, NeutralPlayerScreens>;

}  // namespace

QVPlayerScreens& QVPlayerScreens::Get() { return Slot::Get(); }
void QVPlayerScreens::Install(QVPlayerScreens* screens) { Slot::Install(screens); }
bool QVPlayerScreens::Installed() { return Slot::Installed(); }
