#pragma once
// The rune window of one creature: the rune list on the left, the wear view,
// strengthen panel or fuse panel on the right. It sends the rune requests
// (1701 to 1706) and refreshes only from the rune list (1701) that comes
// with every rune reply; the creature's worn runes come from its record,
// which the creature list (1401) rewrites before. Main thread only.

#include <memory>
#include <string>

#include "client/items_ui/runes/endeavor_panels.h"
#include "client/protocol/codec.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"

class QVWindowEndeavorPopUp : public WindowPopupBase {
 public:
  ENGINE_CLONEABLE(QVWindowEndeavorPopUp)
  using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "Endeavor/QVWindowEndeavorPopup";
  enum class PanelState { Normal = 0, Strength = 1, Fuse = 2 };

  engine::Handle<UIEndeavorPopUpLeftPanel> m_LeftPanel;
  engine::Handle<UIEndeavorPopUpRightPanel> m_RightPanel;
  std::shared_ptr<WP_EndeavorData> m_Data;
  PanelState m_PanelState = PanelState::Normal;
  EndeavorItemModePtr m_StrengthItemMode;
  bool m_IsClickOneKey = false;
  // The bag of the last rune list, to put the lists back after a refusal.
  std::vector<protocol::Rune> m_LastBag;
  bool m_FuseSent = false;  // the next rune list names the rune the fuse made
  // The team's power last shown as the starting point of a change: taken
  // when the window opens, so an opening that changes nothing shows none.
  int m_oldPower = 0;

  // Opens the window for the creature; nullptr when the stack refuses it.
  static QVWindowEndeavorPopUp* CreateWindow(const protocol::Card& card);
  static QVWindowEndeavorPopUp* GetInstance();

  void SetData(const std::shared_ptr<WindowPopupModeBase>& data) override;
  void F_Close() override;
  void SetMode();
  void SetFuseMode();
  void OnOpenItemInfoPanel(const EndeavorItemModePtr& rune);
  void OnClickWear(const EndeavorItemModePtr& rune);
  void OnClickDown(const EndeavorItemModePtr& rune);
  void OnClickOneKey();
  void OnClickStrengthen(const EndeavorItemModePtr& rune);
  void OnClickSelectStrengthItem(const EndeavorItemModePtr& rune);
  void OnClickFuseEvent();
  void OnSelectFuseTargetBack(int32_t star);
  void OnFuseBtnBack(int32_t targetStar);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void DeclareReplies();
  // The title names the layout shown: the rune window, or its strengthen or fuse panel.
  void ShowTitle();
  std::string m_normalTitle;
  void OnRuneList(const protocol::RuneListSC& msg);
  void OnStrengthened(const protocol::StrengthenRuneSC& msg);
  QVReplyTable m_replies{"QVWindowEndeavorPopUp"};
  void StrengthenLists(const EndeavorItemModePtr& rune);
  void RestoreServerLists();
  void StartFuse(int32_t targetStar);
  void ShowPowerChange();
  void ShowFused(const std::vector<protocol::Rune>& bag);
  static QVWindowEndeavorPopUp* m_self;
};
