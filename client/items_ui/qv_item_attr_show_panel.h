#pragma once
// The detail panel beside the backpack: the selected item's coloured name,
// amount, description and price, and by its kind the buttons to sell, use or
// open, use on a creature, see its details, or show it in chat. It follows
// the amount events of the item it shows and fades out when none is left.
// The sell panel inside it sells a chosen count. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_spring.h"
#include "platform/uikit/ui_widget.h"

class QVItemSellPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVItemSellPanel)
  using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;

  // Shows the panel for the slot's item with a count of 1.
  void Show(const std::shared_ptr<QVUIItemBaseItem>& item);
  // The same for the panel there is, if any.
  static void Show(QVUIItemBaseSlot* slot);
  int32_t Count() const { return m_currSellAmount; }
  static QVItemSellPanel* m_self;

  engine::Handle<QVUIItemReviewSlot> m_currSlot;
  engine::Handle<uikit::UILabel> m_unitPriceLabel, m_totalPriceLabel, m_sellAmountLabel, m_itemNameLabel,
      m_itemAmountLabel;
  engine::Handle<engine::GameObject> m_subAmountBtn, m_addAmountBtn, m_maxAmountBtn, m_confirmBtn, m_cancelBtn,
      m_bgCollider;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetSellAmount(int32_t amount);
  void UpdatePriceLabels();
  void Sell();
  void Sold();
  QVReplyTable m_replies{"QVItemSellPanel"};

  std::shared_ptr<QVUIItemBaseItem> m_item;
  int32_t m_currSellAmount = 1;
  int32_t m_totalAmount = 2;
  int32_t m_unitPrice = 0;
  bool m_pending = false;  // one request at a time: the confirm cannot send twice
};

class QVItemAttrShowPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVItemAttrShowPanel)
  using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr float kFadeSeconds = 0.5f;

  void ShowItemAttr(QVUIItemBaseSlot* slot);
  static void ShowEquipmentProperty(const LocalDataProto::QVLocalEquipmentInfo& info, uikit::UILabel* descLabel,
                                    int32_t improveLv);
  void UseChestListen();
  void HidePanel();
  int32_t ShownItemId() const { return m_item ? m_item->m_id : 0; }

  engine::Handle<QVUIItemBaseSlot> m_currShowSlot;  // the panel's own icon of the item
  engine::Handle<uikit::UILabel> m_itemNameLabel, m_itemAmountLabel, m_itemDescLabel, m_eqDescLabel, m_itemPriceLabel;
  engine::Handle<engine::GameObject> m_sellBtn, m_detailBtn, m_useBtn, m_useTakeBtn, m_showButton, m_sellPanel;
  engine::Handle<uikit::UIPanel> m_uiPanelCS;
  engine::Handle<uikit::SpringPosition> m_springPosition;
  engine::Vector3 m_orgPos;
  static QVItemAttrShowPanel* m_self;
  static bool m_isOpenChest;
  static int32_t m_openChestNum;
  int32_t m_itemAmount = 0;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void UpdateSlotItemAmount(int64_t serId, int32_t amount);
  void UpdateInstanceAmount(int64_t id, int32_t amount);
  void SetAmountText(int32_t amount);
  // The chest's backpack change: the amount left, and a creature card's showing.
  void OnChestOpened(const RspMsgCntx& rsp);
  QVReplyTable m_replies{"QVItemAttrShowPanel"};
  void SetBtnsCallback();
  void GoSellPanel();
  void UseTakeItemListen();
  void UsingItem();
  void GoDetailPanel();
  void DelayUpdateForing();
  void DelayUpdateUseItem();
  void ShowItemListen();

  std::shared_ptr<QVUIItemBaseItem> m_item;
};
