/*
 * Gives callers a QVCreatureScreens to call whether or not the creature area has installed one.
 * Get, Install and Installed all go through one provider slot, whose fallback is the neutral class
 * here. That class passes each refused opening to Note and shows nothing.
 */
#include "client/core/qv_creature_screens.h"

#include "client/core/qv_provider.h"

namespace {

class NeutralCreatureScreens final : public QVCreatureScreens, public QVNeutralLog {
 public:
  NeutralCreatureScreens() : QVNeutralLog("creature screens: none installed; the ", " does not open") {}

  bool CharacterWindowOpen() override { return false; }
  void ShowEffortValueTips(int64_t) override { Note(0, "effort-value tips"); }
  void OpenCreatureExchange(bool) override { Note(1, "creature exchange window"); }
  void OpenCollection(CollectionTab) override { Note(2, "collection hub"); }
  void AnnounceBadge(int32_t) override { Note(3, "badge window"); }
  bool ShowGetCharacterWindow(const protocol::Card&, const std::string&, std::function<void()>,
                              std::function<void()>, bool) override {
    // Neither callback is run: false tells the caller that no window will ever answer.
    Note(4, "new-creature window");
    return false;
  }
};

using Slot = QVProviderSlot<QVCreatureScreens, NeutralCreatureScreens>;

}  // namespace

QVCreatureScreens& QVCreatureScreens::Get() { return Slot::Get(); }
void QVCreatureScreens::Install(QVCreatureScreens* screens) { Slot::Install(screens); }
bool QVCreatureScreens::Installed() { return Slot::Installed(); }
