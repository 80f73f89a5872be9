#pragma once
// The window of a chest whose contents the server decides: its contents, the
// count to open against the count owned, and for choice chests the contents
// to choose (a new tick pushes out the oldest). Opening sends one request;
// a successful reply closes the window. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVUIItemRewardSlot;
class QVUIItemBaseSlot;

class QVDynamicChestViewWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVDynamicChestViewWindow)
  using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "CommonWindows/DynamicChestView_UI Root";
  enum ShowType : int32_t { E_TYPE_OPEN = 0, E_TYPE_BUY = 1 };

  // Opens the window for a held chest; nothing when the chest mirror lacks it.
  static QVDynamicChestViewWindow* Create(int32_t chestId, ShowType type, QVUIItemBaseSlot* shopSlot = nullptr);
  static QVDynamicChestViewWindow* Create(const protocol::Chest2& chest, ShowType type);

  void Show(const protocol::Chest2& chest, ShowType type);
  void SetNumLabel(int32_t n);
  // The count buttons (a shop's box keeps its count).
  void SubListen();
  void AddListen();
  void MaxListen();
  void CloseWindow();
  int32_t OpenCount() const { return m_openChestNum; }

  engine::Handle<uikit::UIGrid> m_gridCS;
  engine::Handle<uikit::UILabel> m_titleLabel, m_tipLabel, m_confirmBtnLabel, m_numLabel;
  int32_t m_openChestNum = 1;
  int32_t m_chestNum = 0;
  protocol::Chest2 m_currChest;
  std::vector<engine::Handle<QVUIItemRewardSlot>> m_selectedItemList;
  engine::Handle<QVUIItemBaseSlot> m_buyChestSlot;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ItemOnCheck(QVUIItemRewardSlot* slot, bool ticked);
  void OpenChestEvent();
  void BuyChestEvent();
  bool ChoiceChest() const { return m_currChest.chestType == 2 || m_currChest.chestType == 5; }

  ShowType m_type = E_TYPE_OPEN;
  bool m_pending = false;
  QVReplyTable m_replies{"QVDynamicChestViewWindow"};
};
