#pragma once
// Daily sign-in ("QVRegn", window 109): one row per day of the sign-in
// table, the days before today marked signed, today's row claimable with one
// tap, and on a day with a VIP level the VIP double reward once the player's
// VIP level is high enough. The server keeps the day and how much of it is
// taken (6301, 6302); the status of today lives in QVOtherDataMgr. Main
// thread only.

#include <array>
#include <map>
#include <memory>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

// Bindings to the children of the open window object.
struct QVRegn {
  static constexpr const char* UIName = "QVRegn";
  explicit QVRegn(engine::GameObject* root);

  engine::Handle<engine::GameObject> m_root;
  engine::Handle<engine::GameObject> m_CloseButton;
  engine::Handle<engine::GameObject> m_RuleButton;
  engine::Handle<uikit::UILabel> m_UILabel_1;
  engine::Handle<uikit::UILabel> m_FullDayNum, m_NowDay, m_FullDay, m_NowDayNum;
  // 0-2 rule panel, body, close; 3-4 tip layer and body; 5, 6, 10 claim tip,
  // confirm, icon anchor; 7-9 VIP tip, yes, no.
  std::array<engine::Handle<engine::GameObject>, 11> m_Obj;
  // 0-1 rule title and text; 2-7 claim tip: confirm, title, lines, count,
  // name; 8-11 VIP tip: yes, no, title, VIP line.
  std::array<engine::Handle<uikit::UILabel>, 12> m_Label;
};

class QVRegnMgr : public QVBaseUIMgr {
 public:
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kUIName = "QVRegn";
  static constexpr const char* kRowTemplate = "Windows/QVRegnSubkey";
  static constexpr const char* kItemIcon = "Windows/QVItemIcon";

  QVRegnMgr() : QVBaseUIMgr(kUIName) {}
  ~QVRegnMgr() override;
  static QVRegnMgr* Instance();

  // The sign-in table into QVUISystem.m_RengnXmlData (rows by position).
  static void LoadRernXmlData();

  void Init() override;
  void Close() override;

  // 1: 6301, 2: 6302, 3: 7401, each with the waiting window; others nothing.
  static void SetResp(int id);
  void InitDate();
  void SetRegn();
  void ClearDictionaryDate();
  void OnClickVip(engine::GameObject* row);
  void OnClickRuleButton();
  void OnClickCloseRuleBtn();
  void OnClickGetSureButton();
  void OnClickNoButton();
  void OnClickYesButton();
  void OnClickCloseButton();
  void CloseUI();

  std::unique_ptr<QVRegn> m_QVReg;
  std::map<int, engine::Handle<engine::GameObject>> m_DicCardIcon;   // rows by day
  std::map<int, engine::Handle<engine::GameObject>> m_DicCardIcon1;  // claim tip icons
  std::map<int, engine::Handle<engine::GameObject>> m_DicAwardIcon;  // 0: the scroll view
  engine::Handle<engine::GameObject> m_RegnObj;

 private:
  // The sign-in day (its count and whether today is claimed) and a day's claim.
  void OnRegnResp(const protocol::GetLoginCountSC& msg);
  void OnRegnResp(const protocol::GetLoginAwardSC& msg);
  void CompleteDayTexts();
  void Subscribe(bool on);
  QVReplyTable m_replies{"QVRegnMgr"};
};
