/*
 * Routes requests for the activity windows to whichever implementation is installed, through a
 * provider slot that falls back to a neutral one. The neutral one opens nothing, and its return
 * values say that no window exists. Callers can therefore use Get without asking Installed first.
 */
#include "client/core/qv_activity_screens.h"

#include "client/core/qv_provider.h"

namespace {

class NeutralActivityScreens final : public QVActivityScreens, public QVNeutralLog {
 public:
  NeutralActivityScreens() : QVNeutralLog("activity screens: none installed; the ", " does not open") {}

  // The number passed to Note tells the kinds of request apart for the log, so a new kind needs
  // its own.
  void OpenNextActivityPanel() override { Note(0, "activity pop-up queue"); }
  void RefreshActivityWindows() override { Note(1, "activity windows' refresh"); }
  std::map<int, engine::Handle<engine::GameObject>>* ActivityRedMarks() override {
    Note(2, "ongoing activities' red marks");
    return nullptr;
  }
  void CloseNoticesWindow() override {}  // nothing is open
  std::optional<int32_t> DispatchTaskId() override { return std::nullopt; }  // no dispatch window is open
  void OpenActivityPage(const std::string&, int32_t) override { Note(3, "activity entry page"); }
  void CloseActivitySubPages() override {}  // no entry window, nothing to close
  void RefreshWheelNotices() override {}  // no wheel stands to show them
};

using Slot = QVProviderSlot<QVActivityScreens, NeutralActivityScreens>;

}  // namespace

QVActivityScreens& QVActivityScreens::Get() { return Slot::Get(); }
void QVActivityScreens::Install(QVActivityScreens* screens) { Slot::Install(screens); }
bool QVActivityScreens::Installed() { return Slot::Installed(); }
