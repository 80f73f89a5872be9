#pragma once
// The item exchange panel: the exchangeable items of the backpack (one cell
// per kind, by quality), a tray of four places and the item the server gives
// for them. Main thread only.

#include <cstdint>
#include <map>

#include "client/items_ui/qv_equipment_tray.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"

class QVStudyHeShow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVStudyHeShow)
  using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "Windows/QVStudyHe";
  static constexpr int kLowestQuality = 1;
  static constexpr int kHighestQuality = 12;

  static QVStudyHeShow* Create(engine::GameObject* parent);

  engine::Handle<engine::GameObject> m_eqSmeltBtn, m_eqSmeltUpBtn, m_noEquipmenSmentTip, m_effectStudyHe;
  std::map<int, engine::Handle<engine::GameObject>> m_DicSmeltScroll;
  // Four places, the result cell after them.
  QVEquipmentTray m_tray{4, {"ACTIVITY_TITLE_705", "ACTIVITY_TITLE_706", "ACTIVITY_TITLE_707"}};

  void SetLocalData() { SetEqSmeltData(); }
  void SetEqSmeltData();
  void OnClickSmeltButton();
  void OnStudyResp(const protocol::ItemExchangeSC& msg);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine UpSmeltDataUI();
  QVReplyTable m_replies{"QVStudyHeShow"};
};
