#pragma once
// The item information window: one item with its name, owned amount and
// description, the compounding panel beside it (for a piece: for the
// equipment the piece makes), and its ways to obtain. A way-to-obtain row
// (QVShowInfoItem) names a level (an NPC of a world area) or one of four
// fixed features, and takes the player there when it is open. Main thread
// only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVEquipmentCompoundPanel;

class QVShowInfoItem : public engine::Component, public uikit::TouchTarget {
 public:
  ENGINE_CLONEABLE(QVShowInfoItem)
  enum LOCKTYPE : int32_t { E_LOCK = 0, E_UNLOCK = 1 };
  static constexpr int32_t kFourKings = 400000001;
  static constexpr int32_t kCapsuleEgg = 400000002;
  static constexpr int32_t kActivity = 400000003;
  static constexpr int32_t kRoadMuseum = 400000004;

  std::function<void()> clickBack;
  engine::Handle<uikit::UISprite> m_areaIcon, m_iconBg, m_itemBg;
  engine::Handle<uikit::UILabel> m_areaNameLabel, m_npcNameLabel;
  std::optional<LocalDataProto::QVLocalVXAreaInfo> m_areaInfo;
  std::optional<LocalDataProto::QVLocalNpc> m_npcInfo;
  int32_t m_npcId = 0;
  LOCKTYPE m_lockType = E_LOCK;

  // Fills the row for a drop place; the item record is not used.
  void Create(int32_t npcId, const LocalDataProto::QVLocalItemInfo* item = nullptr);
  void SetCallBack(std::function<void()> fn) { clickBack = std::move(fn); }
  void OnClick() override;

 protected:
  void Awake() override;
};

class QVShowItemInfoWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVShowItemInfoWindow)
  using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "CommonWindows/ShowItemInfoWindow_UI Root";
  static constexpr int32_t E_FORGING_EQUIPMENT_1141 = 1141;

  // Opens the window for the slot's item; "NULL_ITEM" and nothing for none.
  static QVShowItemInfoWindow* Create(QVUIItemBaseSlot* slot);
  static QVShowItemInfoWindow* Create(const std::shared_ptr<QVUIItemBaseItem>& item);
  static QVShowItemInfoWindow* GetInstance() { return m_self; }

  void Show(const std::shared_ptr<QVUIItemBaseItem>& item);
  void SetGetBtnState(QVUIItemBaseSlot* slot);
  void CreateCompoundPanel(QVUIItemBaseSlot* slot);
  void DelayForging();
  void CloseListen();
  // The creature window's rows and growth panels recompute their red dots.
  void SetlChooseCardItemRed();
  void ShowGetPanel();
  void ShowGetLevelPanel();
  QVEquipmentCompoundPanel* CompoundPanel() const { return m_compoundPanel.Get(); }

  engine::Handle<QVUIItemBaseSlot> m_leftItemSlot, m_rightItemSlot, m_newBaseSlot;
  engine::Handle<uikit::UILabel> m_leftNameLabel, m_leftHaveNumLabel, m_leftItemDecLabel;
  engine::Handle<uikit::UILabel> m_rightNameLabel, m_rightHaveNumLabel;
  engine::Handle<engine::GameObject> m_getBtn, m_coverBg, m_showItem;
  engine::Handle<uikit::UIGrid> m_showItemNode;
  engine::Handle<QVEquipmentCompoundPanel> m_compoundPanel;
  static QVShowItemInfoWindow* m_self;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // A forging done here or in the compound panel refreshes the held amounts.
  QVReplyTable m_replies{"QVShowItemInfoWindow"};
  void Close();
  bool m_closing = false;
};
