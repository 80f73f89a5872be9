#pragma once
// The mailbox ("QVMailbox", window 66): the mails of the last list reply as
// rows, newest at the top; a claim of one mail (5104), of all (5105), and
// the deletion (5103) of a mail whose claim was refused; every success asks
// for the list again. Creatures of a single claim are presented once per
// opening in the new-creature window; releasing one there removes exactly
// that creature. Mail text and sender names are shown escaped. The manager
// lives as long as the UI system. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

class QVInstallRecord;

// A mail as the mailbox keeps it (the holder of client/config); a mail
// without a sender record has no name and no icon.
MailboxDate MailboxDateFrom(const protocol::MailMsg& mail);

// The open window's parts, found under QVUISystem's parent by child path.
class QVMailbox {
 public:
  static constexpr const char* UIName() { return "QVMailbox"; }
  QVMailbox();
  engine::Handle<engine::GameObject> m_window;
  engine::Handle<engine::GameObject> m_CloseButton, m_GetAllButton;
  engine::Handle<uikit::UILabel> m_MaiLboxLabel[4];
  engine::Handle<engine::GameObject> m_MailboxObj_1;
};

class QVMailboxMgr : public QVBaseUIMgr {
 public:
  static constexpr int32_t kHiddenType = 8;
  static constexpr int32_t kCreatureType = 9;

  QVMailboxMgr();
  ~QVMailboxMgr() override;
  // Registers the manager with the UI system (in place of its placeholder).
  static void Install(QVInstallRecord& record);

  void Init() override;
  void Close() override;
  void CloseUI();
  void SetResp(int kind, int32_t arg);
  void CloseMailbox(int32_t mailId);
  void InitDate();
  void SetMainbox();
  void ClearDictionaryDate();
  void OnClickGetButton(engine::GameObject* button);
  void OnClickGetAllButton();
  void OnClickCloseButton();

  std::unique_ptr<QVMailbox> m_QVMailbox;
  std::map<int32_t, MailboxDate> m_MailboxDate;
  int32_t MailboxNum = 0;
  std::map<int32_t, engine::Handle<engine::GameObject>> m_DicScrollViewIcon;
  std::map<int32_t, engine::Handle<engine::GameObject>> m_DicCardIcon;
  int32_t m_MailBoxId = 0;
  bool m_bGetPet = false;
  int64_t m_PetId = 0;
  std::map<int64_t, protocol::Card> m_DicCard;

 private:
  void OnMailboxResp(const protocol::GetMailSC& reply);
  void OnClaimReply(const protocol::GetMailExtSC& reply);
  void OnCreatures(const protocol::GetCardsSC& push);
  void Reload();
  engine::GameObject* MakeRow(const MailboxDate& mail, int32_t key, int32_t remaining, engine::GameObject* grid,
                              const engine::GameObject* rowTpl, const engine::GameObject* iconTpl);
  QVReplyTable m_replies{"QVMailboxMgr"};
};
