#pragma once
// Using a backpack item on a creature: the window lists the PvE team with
// HP and condition, a tap sends the use (7002 with the creature); an item
// that restores one move's PP asks for the move first. The experience potion
// panel lists every creature, feeds potions locally on copies and sends the
// totals in one request (1402) when closed: the backpack and the creatures
// change only by the server's replies. Main thread only.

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
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

class QVUIBackUseItemWindow;

class QVBackCardUseItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBackCardUseItem)
  engine::Handle<engine::GameObject> m_cardSlot;
  engine::Handle<uikit::UILabel> m_nameLabel, m_hpLabel, m_statusLabel;
  engine::Handle<uikit::UIProgressBar> m_hpProgress;
  engine::Handle<uikit::UISprite> m_statusSprite;
  QVUIBackUseItemWindow* m_useItemWindow = nullptr;
  std::shared_ptr<protocol::Card> m_cardInfo;
  int32_t m_itemId = 0;

  void Show(std::shared_ptr<protocol::Card> card, int32_t itemId);
  void SetStatus(const protocol::Card& card);
  void OnClick();

 protected:
  void Awake() override;
};

class QVUseItemShowPetSkillPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUseItemShowPetSkillPanel)
  engine::Handle<engine::GameObject> m_skillItem, m_skillNode, m_cancelRecoverBtn, m_confirmRecoverBtn;
  std::shared_ptr<protocol::Card> m_cardInfo;
  std::vector<engine::Handle<engine::GameObject>> m_rows;

  void Show(std::shared_ptr<protocol::Card> card);
  void CancelRecoverListen();
  void ConfirmRecoverListen();

 protected:
  void Awake() override;
};

class QVUIBackUseItemWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUIBackUseItemWindow)
  static constexpr const char* kAsset = "Backpack/BackPackUseItemWindow_UIRoot";

  static QVUIBackUseItemWindow* Create(int32_t itemId);
  static QVUIBackUseItemWindow* GetInstance() { return m_self; }
  // The open window's move chooser: the creature it shows (nullptr when none
  // is open), and the move a tapped row picks.
  static std::shared_ptr<protocol::Card> ChooserCard();
  static void ChooseSkill(int32_t skillId);

  void Show(int32_t itemId);
  void CloseListen();
  void RecoverSkillItem();
  // Sends the use on the creature (with the chosen move when given).
  void SendUse(int64_t cardSerId, int32_t skillId);

  engine::Handle<engine::GameObject> m_closeBtn, m_cardNode, m_cardItem;
  engine::Handle<QVUseItemShowPetSkillPanel> m_showPetSkillPanel;
  int32_t m_skillItemId = 0;
  int64_t m_cardSerdId = 0;
  int32_t m_itemId = 0;
  std::vector<engine::Handle<QVBackCardUseItem>> m_rows;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static QVUIBackUseItemWindow* m_self;
  // The server's refusal of this window's own use shows in the toast.
  QVReplyTable m_replies{"QVUIBackUseItemWindow"};
  bool m_useSent = false;
};

class QVUIBackpackUseExpPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUIBackpackUseExpPanel)
  using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "Backpack/BackpackUseExpPanel";

  static QVUIBackpackUseExpPanel* Create(engine::GameObject* parent);

  engine::Handle<engine::GameObject> m_grid, m_closeBtn;
  std::shared_ptr<QVUIItemBaseItem> m_itemData;  // the panel's own copy of the potion
  int32_t m_expAmount = 0;
  std::vector<engine::Handle<engine::GameObject>> m_itemList;

  void Show(const std::shared_ptr<QVUIItemBaseItem>& potion);
  void ClosePanel();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Hide();
  void Fed();
  QVReplyTable m_replies{"QVUIBackpackUseExpPanel"};
  std::vector<int64_t> m_rowCards;  // the creature of each row
  bool m_sent = false;  // the totals went out; one request per closing
};
