#pragma once
// The answer of the map windows to the lower areas' requests for them.

#include "client/core/qv_world_screens.h"

class QVWorldAreaScreens final : public QVWorldScreens {
 public:
  static QVWorldAreaScreens& Instance();

  void OpenSettingPanel() override;
  void OpenWorldMap() override;
  void SeekNpc(int32_t npc) override;
  void OpenQuickRecovery() override;
};
