#pragma once
// The player's settings and account window: account page, settings page
// (music and sound switches and volumes, frame rate, pushes, combined-skill
// animation, shown players, controller) and other page (version, gift code,
// bug report, customer service, website, logout). Not on the window stack.
// A changed preference is applied and stored at once; closing reports the
// push switches (and a changed shown-player count) to the game server and
// the window goes only when the server acknowledges. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/uikit/ui_layout.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

class QVSystemSettingWindow : public engine::Component {
 public:
  using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "Windows/SystemSetting_Root";

  // From the main city (the template's first page) and from the battle
  // screen (straight to the settings page).
  static QVSystemSettingWindow* Create();
  static QVSystemSettingWindow* CreateSettingPanel();
  static QVSystemSettingWindow* GetInstance() { return m_self; }
  static void SetCombineSkillAnimClose();
  // A gift code's creature in the new-creature window without the release
  // button; `done` runs when it closes, or at once without the record.
  static void ShowGiftCreature(int cardId, const std::optional<protocol::Card>& card, std::function<void()> done);

  // Pages.
  void ShowAccountPage();
  void ShowSettingPage();
  void ShowOtherPage();
  // Change actions bound on the template's sliders and toggle.
  void MusicSide();
  void SoundSide();
  void PlayerAmountSlider();
  void JoystickOnToggle();
  // The portrait panel (30 portraits) and the frame panel (4 frames): their
  // buttons fill and show them, the covers empty and hide them, the confirm
  // controls send the choice (6003, 6004).
  static constexpr int kPortraitCount = 30;
  static constexpr int kFrameCount = 4;
  static constexpr const char* kPortraitEntryAsset = "Windows/HeroPortrait";
  void ShowPortraitPanel();
  void CancelPortraitPanel();
  void ConfirmModifyPortraitListen();
  void ShowFramePanel();
  void CancelFramePanel();
  void ConfirmModifyFrameListen();
  // The blacklist panel: its button asks the server for the list (5005),
  // each row's unblock sends 5003 and a success takes that row out; the cover
  // empties and hides it.
  static constexpr const char* kBlackListItemAsset = "Windows/BlcakListItem";
  void ShowBlackListPanel();
  void CancelBlackListPanel();
  // Reports and waits for the server (also on CST_BATTLE_OPEN_SCENE).
  void CloseWindow();

  static QVSystemSettingWindow* m_self;

  std::string m_portraitName;
  int m_frameUrl = 0;
  int m_oldPlayerCount = 0;
  std::optional<protocol::SendCDKeySC> m_instance;
  std::optional<protocol::Card> m_cardInfo;

  // Controls, found by path below the root.
  engine::Handle<engine::GameObject> m_closeBtn, m_accountBtn, m_settingBtn, m_otherBtn;
  engine::Handle<engine::GameObject> m_accClick, m_accUnClick, m_setClick, m_setUnClick, m_othClick, m_othUnClick;
  engine::Handle<engine::GameObject> m_accountPannel, m_settingPannel, m_otherPannel;
  engine::Handle<uikit::UILabel> m_accountName, m_accountLevel, m_playerPromoteLvLabel, m_accountId, m_playerLevel,
      m_playerExp;
  engine::Handle<uikit::UIProgressBar> m_expProgress;
  engine::Handle<uikit::UISprite> m_accountPortrait;
  engine::Handle<engine::GameObject> m_renameBtn, m_renamePannel, m_randomBtn, m_confirmRenameBtn, m_cancelRenameBtn,
      m_coverBackgroundRename, m_modifyPortraitBtn;
  engine::Handle<uikit::UIInput> m_renameInput;
  engine::Handle<engine::GameObject> m_modifyPortraitPannel, m_modifyCoverBackground, m_confirmPortraitBtn;
  engine::Handle<uikit::UIGrid> m_portraitNode;
  engine::Handle<engine::GameObject> m_modifyFrameBtn, m_modifyFramePannel, m_frameCoverBackground, m_confirmFrameBtn;
  engine::Handle<uikit::UIGrid> m_frameNode;
  std::vector<engine::Handle<engine::GameObject>> m_portraitList, m_frameList, m_blackList;
  engine::Handle<engine::GameObject> m_blackListBtn, m_blackListPannel, m_blackCoverBackground, m_closeBlackListBtn;
  engine::Handle<uikit::UIGrid> m_blackListNode;
  engine::Handle<uikit::UIToggle> m_musicBtn, m_soundBtn, m_lowFrames, m_middleFrames, m_highFrames, m_haemalSwtichBtn,
      m_activityPushBtn, m_routinePushBtn, m_showOrHideControllerToggle;
  engine::Handle<uikit::UISlider> m_musicRegulation, m_soundRegulation, m_playerAmountSlider;
  engine::Handle<uikit::UILabel> m_playerAmountLabel, m_showOrHideControllerLabel, m_versionNumLabel;
  engine::Handle<engine::GameObject> m_exchangeCDkeyBtn, m_exchangeCDkeyPannel, m_confirmExchangeBtn,
      m_cancelExchangeBtn, m_coverBackgroundCDKey;
  engine::Handle<uikit::UIInput> m_CDkeyInput;
  engine::Handle<engine::GameObject> m_bugFeedbackBtn, m_bugFeedPannel, m_submitBtn, m_cancelBtn, m_bugCoverBackground;
  engine::Handle<uikit::UIInput> m_bugFeedbackInput;
  engine::Handle<engine::GameObject> m_serviceBtn, m_servicePannel, m_closeServiceBtn, m_jumpGameUrlBtn, m_logOutBtn;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FindControls();
  void BindClicks();
  void FillAccount();
  void ShowPage(int page);
  // Entries of the packaged portrait entry under a grid, named by their index.
  void FillEntries(uikit::UIGrid* grid, int count, std::vector<engine::Handle<engine::GameObject>>& list,
                   const std::function<void(engine::GameObject* entry, int index)>& setUp);
  static void EmptyEntries(std::vector<engine::Handle<engine::GameObject>>& list);
  void FlipSwitch(int& field, const char* key, uikit::UIToggle* toggle, const std::function<void(bool)>& apply);
  void SetFrameRate(int fps, uikit::UIToggle* toggle);
  void DeclareReplies();
  void DelayShowCard();
  void FillBlackList(const protocol::GetBlacklistListSC& reply);
  void RemoveUnblockedRow();
  void OnBattleOpenScene() { CloseWindow(); }
  bool listening_ = false;
  QVReplyTable m_replies{"QVSystemSettingWindow"};
};

// One entry of the settings window's portrait list; its object is named
// after its portrait. A click asks whether to take it, and a yes sends it.
class QVModifyPortrait : public engine::Component, public uikit::TouchTarget {
 public:
  ENGINE_CLONEABLE(QVModifyPortrait)
  int32_t m_portraitNum = 0;
  engine::Handle<uikit::UISprite> m_portrait;

  void ModifyPortraitListen();

 protected:
  void Start() override;
  void OnClick() override;
};

// One row of the blacklist: a blocked player and the button that unblocks
// them. The row whose unblock went out last is remembered for the window,
// which takes it out when the server agrees; any row going clears it.
class QVBlackListItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBlackListItem)
  int32_t m_playerId = 0;
  std::string m_playerName;
  std::string m_playerPortrait;
  int32_t m_playerLv = 0;
  int32_t m_indexNum = 0;
  engine::Handle<uikit::UILabel> m_blackListLevel, m_blackListName;
  engine::Handle<uikit::UISprite> m_portrait;
  engine::Handle<engine::GameObject> m_removeBtn;
  static engine::Handle<engine::GameObject> m_blackSeleteItem;

  void RemoveBlackListListen();

 protected:
  void Start() override;
  void OnDestroy() override;
};
