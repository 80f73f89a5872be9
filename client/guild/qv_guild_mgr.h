#pragma once
// The guild window "QVGuild": without a guild the paged list of guilds with
// search, creation and applying; in a guild the header, the members with the
// position operations, the logs, icon and notice dialogs and the second
// panel's tabs. One reply dispatch serves the guild ids 9001 to 9034 while
// the window exists. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/guild/qv_guild_common.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/uikit/ui_controls.h"

// The widgets of the loaded window, found by path under its "Body".
class QVGuild {
 public:
  static constexpr const char* UIName = "QVGuild";
  QVGuild();
  engine::GameObject* window() const { return m_window.Get(); }
  engine::GameObject* Get(std::string_view path) const;  // under "Body/"
  void SetUIData() { m_window = nullptr; }

 private:
  engine::Handle<engine::GameObject> m_window;
};

class QVGuildMgr : public QVBaseUIMgr {
 public:
  QVGuildMgr() : QVBaseUIMgr("QVGuild") {}
  // The manager the UI system holds under "QVGuild"; nullptr when another
  // stands there.
  static QVGuildMgr* Current();

  void Init() override;
  void Close() override;
  void AddWebListener();
  void RemoveWebListener();
  void DeclareReplies();
  QVReplyTable m_replies{"QVGuildMgr"};
  void CloseGuildTransferUI();
  void SetActivityFreeUI(bool on) { m_bBackGulidUI = on; }
  void CloseUI();
  void SetWebUI1Data();
  void SetWebUI2Data();

  // The main city's guild button: the level gate of function 17, then the window.
  static void GuildUI();

  // ---- state ----
  std::unique_ptr<QVGuild> m_QVGuild;
  QVUISystem::ObjectMap m_DicObjIcon1, m_DicObjIcon3, m_DicObjIcon4;
  int NowPage = 1, AllPage = 1;
  int m_ClickGHid = 0;
  int m_joinLevel = 0;  // the level the guild on show asks of joiners
  engine::Handle<engine::GameObject> m_SelectObj;
  int m_MakeLv = 0, m_MakeNum = 0, m_MaxApply = 0;
  engine::Handle<uikit::UIInput> m_GuildMakeNameInput, m_GuildFindNameInput;
  int GhPlayerStyle = 1;
  int m_GhPlayerId = 0;
  std::string m_GhPlayerName = "XXX";
  int m_FuHzNums = 0;
  bool m_isGuildLast = false;
  bool m_bBackGulidUI = false;

 private:
  engine::GameObject* W(std::string_view path) const;
  void SetUIData();
  void BindButtons();
  void ReadMakeConfig();
  int OwnPosition() const;

  // no-guild screen
  void OnClickLeftButton();
  void OnClickRightButton();
  void SendPage();
  void OnClickFindButton();
  void OnClickFindYesButton();
  void OnClickCloseFindButton();
  void OnClickMakeButton();
  void OnClickMakeYesButton();
  void OnClickAddButton();
  void OnClickAddNoButton();
  void AddNoSQ();
  void OnClickAllianceJoinButton(engine::GameObject* row, const protocol::AllianceRanking& guild);
  void SetGoGuild(int joinLevel, const std::optional<std::string>& notice);
  void SetPageUI();
  void SetApplyButtons(bool applied);
  void OnJoinList(const protocol::AllianceJoinListSC& msg, bool search);
  void OnApplied(const protocol::ApplyForAllianceSC& msg, bool applied);

  // in-guild screen
  void DrawHeaderProgress();
  void DrawMembers();
  void ShowTab(const char* panel);
  void DrawActivityList();
  void OnClickIconChangeButton();
  void OnClickNoticeButton();
  void OnClickNoticeYesButton();
  void OnClickFindCloseButton();
  void OnClickMakeCloseButton();
  void OnClickGongHuiCYButton(int32_t memberId, int32_t memberPosition);
  // The member dialog's buttons, and the operations they confirm.
  void OnClickTransferButton();
  void OnClickDownButton();
  void OnClickOutButton();
  void OnClickGHCYCloseButton();
  void GetTransfer();
  void GetUp();
  void ExitGuild();
  void GetDown();
  void GetOut();
  void OnClickUpButton();
  void OnClickExitButton();
  void SendOperation(int operType, int targetId);
  void AskAboutMember(const char* key, void (QVGuildMgr::*then)());
  void OnGuildResp(const protocol::AllianceInfoSC& msg);
  void OnOperationDone();
  void OnLogs(const protocol::AllianceLogListSC& msg);
  void OnApplications(const protocol::ApplyForAllianceListSC& msg);
  void OnClickRankButton();
};

// On the window asset: its creation subscribes the manager's reply dispatch.
class QVGuildRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGuildRun)
 protected:
  void Awake() override;
};

// On the logs dialog asset: the logs grouped by day, built at creation.
class QVGuildLogsRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGuildLogsRun)
  struct GongHuiLog {
    std::vector<std::string> Log;
  };
  void SetInitUI();
  // Day text ("ACTIVITY_TITLE_297" with month and day) and hh:mm of a log
  // time, both in the local time of that moment.
  static std::string getYueTime(int64_t logTime);
  static std::string getShiTime(int64_t logTime);

  QVUISystem::ObjectMap m_DicObjIcon1;
  std::vector<std::pair<std::string, GongHuiLog>> m_DicObjIcon4;  // in order of first appearance

 protected:
  void Start() override { SetInitUI(); }
};

// On the icon dialog asset: the icons the guild may choose, the current first.
class QVGuildHeadPortraitRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGuildHeadPortraitRun)
  void SetInitUI();
  void OnClickIconButton(int icon);
  void OnClickYesButton();

  int m_StartIcon = 0, m_MaxIcon = 0, m_SelectNum = 0;
  QVUISystem::ObjectMap m_DicObjIcon1, m_DicObjIcon2;

 protected:
  void Start() override;
};
