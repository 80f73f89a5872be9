#pragma once
// The window after a battle that knocked out the whole adventure team: back
// to the creature centre, or heal on the spot by the recovery rule.

#include <cstdint>

#include "client/creatures/qv_character_data_mgr.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/world/qv_field_recovery.h"

namespace uikit {
class UILabel;
}

class QVQuickRecoveryWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVQuickRecoveryWindow)
  static constexpr const char* kAsset = "UIWindows/QuickRecoveryWindow";

  static engine::GameObject* Create();

  void Init();
  void OnReturnToTown();
  void OnQuickRecovery();

  engine::GameObject* m_ReturnToTown = nullptr;
  engine::GameObject* m_QuickRecovery = nullptr;
  uikit::UILabel* m_TipLabel = nullptr;
  int32_t privilegeId = -1;
  int32_t m_vxRecoverTimes = 0;
  int32_t m_vxExtraReciverTimes = 0;
  int32_t m_remainRecoverTimes = 0;
  QVCharacterDataMgr::CardList m_pveCardList;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Recover(bool paid);
  void Recovered();
  QVReplyTable m_replies{"QVQuickRecoveryWindow"};
  bool m_sent = false;
};
