#pragma once
// The answer of the activity windows to the lower areas' requests for them.

#include "client/core/qv_activity_screens.h"

class QVActivitiesAreaScreens final : public QVActivityScreens {
 public:
  static QVActivitiesAreaScreens& Instance();

  void OpenNextActivityPanel() override;
  void RefreshActivityWindows() override;
  std::map<int, engine::Handle<engine::GameObject>>* ActivityRedMarks() override;
  void CloseNoticesWindow() override;
  std::optional<int32_t> DispatchTaskId() override;
  void OpenActivityPage(const std::string& title, int32_t openStyle) override;
  void CloseActivitySubPages() override;
  void RefreshWheelNotices() override;
};
