#pragma once
// The window that puts a fruit (place 1) or a held item (place 2) of the
// backpack on a creature: it lists the items of that kind, the player picks
// one and confirms (a worn held item is replaced after a question), and a
// successful put-on (1411) broadcasts CAST_WEAR_ITEM and closes it. Main
// thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_item_slot.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

// A pick cell: a tap makes it the choose window's picked cell.
class QVTakeItemSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVTakeItemSlot)
  QVTakeItemSlot() = default;
  void ClickHandler() override;
};

class QVChooseEquipmentWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVChooseEquipmentWindow)
  using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  using Callback = std::function<void()>;
  static constexpr const char* kAsset = "Characters/EquipmentWindow_UI Root";
  enum EquipmentType : int32_t { E_FRUIT = 0, E_CARRY_ITEM = 1 };

  static QVChooseEquipmentWindow* Create(EquipmentType type, Callback confirmBack, Callback cancelBack,
                                         std::shared_ptr<protocol::Card> card, int32_t pos);
  static QVChooseEquipmentWindow* GetInstance() { return m_self; }

  void Show(EquipmentType type, Callback confirmBack, Callback cancelBack, std::shared_ptr<protocol::Card> card,
            int32_t pos);
  void CreateItem(EquipmentType type);
  void ConfirmListen();
  void ConfirmWearItem();
  void CancelListen();
  static bool IsTakeItem(const protocol::Card& card);
  int32_t PickedId() const;

  engine::Handle<engine::GameObject> m_cancelBtn, m_confirmBtn, m_nullState;
  engine::Handle<engine::GameObject> m_itemNode;
  engine::Handle<QVUIItemBaseSlot> m_itemSlot;  // the template, then the cell picked last
  Callback m_cancelBack, m_confirmBack;
  EquipmentType m_equipmentType = E_FRUIT;
  std::shared_ptr<protocol::Card> m_cardInfo;
  int32_t m_itemIndex = 1;
  std::vector<engine::Handle<engine::GameObject>> m_cells;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Worn(int32_t sent);
  QVReplyTable m_replies{"QVChooseEquipmentWindow"};
  static QVChooseEquipmentWindow* m_self;
  engine::Handle<QVUIItemBaseSlot> m_template;
  int32_t m_sentId = 0;  // the put-on waiting for its reply
};
