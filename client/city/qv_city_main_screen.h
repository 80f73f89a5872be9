#pragma once
// The main city screen over the city and field maps: the player's level,
// name, VIP level, team power, experience and fatigue, the clock, the
// feature buttons with their fold lists, the activity entries, the red dots
// and the queue of new-function windows. It completes the map's least form
// (QVCityMainUICtrl), so GetInstance returns it while a map scene is loaded.
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "client/city/qv_city_listeners.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/ui/qv_reply_table.h"
#include "client/world/qv_city_main_ui_ctrl.h"
#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterWindow;

class QVCityMainScreen : public QVCityMainUICtrl {
 public:
  ENGINE_CLONEABLE(QVCityMainScreen)
  // The layout of the screen's widgets, built under its object when the
  // scene does not carry them.
  static constexpr const char* kLayout = "CityLayout/CityMainUI";

  enum RedPointType { E_TYPE_FRIEND = 0, E_TYPE_TASK = 1, E_TYPE_HEROS = 2, E_TYPE_FETTER = 3, E_MAX = 4 };

  // The live screen, or null.
  static QVCityMainScreen* Get();

  // Labels.
  void UpdatePlayerData();
  void UpdateVipLv();
  void UpdatePowerNumPve();
  void ChangePlayerExpSprite();
  void UpdateTired();

  // Creatures, guild and bonds.
  void ElfUI();
  // ElfUI, then the open window's experience potions, its individual value
  // tab, or the display-set popup (which opens even without a team).
  void GoElfExpUI();
  void GoElfMySelftUI();
  void GoElfXGJSUI();
  static void InscenseClick();
  // The task tracker with the current main task (made once per scene).
  void ShowCityTaskPanel();
  void ShowGetBadgeWindow();
  void GuildUI();
  void GoFetterUI();
  void PetRecover();
  // Asks for the player's own team-battle record, which opens the team battles' entry.
  static void OpenTeamPvpPanel();

  // Fold lists.
  bool FoldBtnIsOn() const { return m_foldBtnIsOn; }
  void FoldBtnOnClick();
  void HideFoldBtn() override;
  void ShowFoldBtn() override {}
  void FoldLeftBtn();
  // Before a forced city guide: the city's and the field's fold lists close
  // and the fold button hides.
  void FoldForGuide();

  // Clock and countdowns.
  void CountTiredTime();
  void CountDownMysticalShopTime();
  float ShopLeftTime() const;
  static std::string TimeLabel(double seconds);
  // "GMT+8  yyyy.MM.dd  HH:mm:ss" of the device clock.
  static std::string BeiJingTimeText();

  // Activity entries.
  // Review mode closes the switches in place, in the store.
  void CheckAcitityBtns(protocol::ActSwitchSC* info);
  void IsShowReCharge();
  void DelayShowCard();
  void NextShowCard();
  void ShowUpdateRechargePanel();

  // New-function windows.
  void StartCreateOpenWindow();

  // Red dots.
  void SetMailboxRed();
  void ChatIsHaveRed(bool show);
  void UpdatePassRed(bool show);
  // The chat ticker's on and off buttons, and their state when enabled.
  void ShowChatListen();
  void HideChatListen();
  void SetChat();
  // The friend button's dot while friend requests wait (40, -22, 0).
  void RedPointRemind();
  void DestroyFriendBtnRedPoint();
  // The fold button's own dot; nothing calls these yet.
  void AddFoldBtnRedPoint();
  void RemoveFoldBtnRedPoint();

  engine::Handle<uikit::UILabel> m_lvLabel, m_nameLabel, m_vipLabel, m_powerLabel, m_playerExpLabel, m_tiredLabel,
      m_remainTiredLabel, m_beiJingTimeLab;
  engine::Handle<uikit::UISprite> m_palyerExpSprite, m_tiredSprite, m_portrait, m_foldBtnBgSprite;
  engine::Handle<engine::GameObject> m_cityCamera, m_cityRightBtns, m_fieldRightBtns, m_rightFunsPanel,
      m_leftFunsPanel, m_topFunsPanel, m_friendFight, MoveJoystick;
  // The emoticon button and the picker it toggles.
  engine::Handle<engine::GameObject> m_OpenEmoticonGo, m_emoticonPanel;
  static constexpr const char* kEmoticonIconAtlas = "Emoticon/EmoticonIcons";
  void OnClickOpenEmoticon();
  // The left list's bug-report button (bound where the layout has it).
  static void GoSunmitBugWindow();
  void AttachButtonEffects();
  // New-function windows: one per newly opened module, shown one at a time
  // once no other window is up.
  void AnnounceOpenedFunctions(const std::vector<int32_t>& types);
  void ShowQueuedOpenWindows();
  void ReplayRecordedFunctions();
  // Created buttons.
  engine::Handle<engine::GameObject> m_friendBtn, m_characterBtn, m_guildBtn, m_sevenActivitybtn, m_fetterBtn,
      m_topUpgradeBtn, m_pvpBtn, m_mainHeroBtn, m_characterCenterBtn, m_bagbutton, m_egeBtn, m_shopButton;
  engine::Handle<engine::GameObject> m_foldBtnNode, m_rightBtnNode;
  // Layout buttons.
  engine::Handle<engine::GameObject> m_inscenseBtn, m_adventureBtn, m_portraitBtn, m_chattingBtn, m_taskbutton,
      m_foldBtn, m_attendanceBtn, m_activityBtn, m_rechargeBtn, m_wealBtn, m_mysticalShopBtn, m_shopMallBtn,
      m_MailboxBtn, m_leftFoldbtn, m_godBtn, m_luckyBtn, m_rechargeRankBtn, m_diamondRankBtn, m_vipGiftBtn,
      m_themeBtn, m_flashMythBtn, m_everyGiftBtn, m_MapBtn, m_showChatBtn, m_hideChatBtn, m_showChatState,
      m_rankbutton, m_userCenterBtn, m_sevenTargetBtn, m_quarterlyPassBtn, m_noviceBonusBtn, m_giftBagBtn,
      m_wheelMgBtn, m_marketBtn, m_submitBugBtn;
  // The online-time gift button, made from its template in its place of the layout.
  static constexpr const char* kOnLineRewardBtn = "CityLayout/OnLineRewardBtn";
  engine::Handle<engine::GameObject> m_onLineRewardRoot, m_onLineRewardBtn;
  engine::Handle<engine::GameObject> m_topBtnsGrid;
  engine::Handle<engine::GameObject> m_chatWindow;  // the chat ticker, once made
  engine::Handle<engine::GameObject> ChatRedPoint1, ChatRedPoint2, m_passRed, m_friendBtnRedPoint, m_foldBtnRedPoint;
  std::vector<engine::Handle<engine::GameObject>> PointTran;

  std::vector<engine::Handle<engine::GameObject>> m_foldBtnsList, m_rightBtnsList, m_dynamicBtnList;
  std::vector<engine::Handle<engine::GameObject>> m_openPanelList;
  std::vector<protocol::Card> m_pveCardList;
  std::optional<protocol::GetCardsSC> m_rechargeInstance;

  bool m_foldBtnIsOn = false;
  bool m_isShowDefaultBottomRightBtn = true;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  void BuildLayout();
  void FindWidgets();
  void InitButton();
  void CreateOnLineRewardBtn();
  // The exchange button: the fixed-exchange gate with its tip, then any due download.
  static void SevenActivityListen();
  // Button handlers.
  static void GoAdventure();
  static void GoSystemSetting();
  static void GoPvp();
  static void GoChatting();
  static void GoTaskWindow();
  static void GoBackpackWindow();
  static void GoFriendWindow();
  static void GoAttendanceWindow();
  static void GoActivityWindow();
  static void GoFirstRechargeWindow();
  static void GoPayingWindow();
  static void GoMysticalShopWindow();
  static void GoShopingWindow();
  void GoHeroWindow();
  void GoGuildWindow();
  static void OnClickMailboxNoBtn();
  static void GoGodWindow();
  static void GoLuckyWindow();
  static void GoRechargeRankWindow();
  static void GoDiamondRankWindow();
  static void GoVipGiftWindow();
  static void GoFlickerThemeWindow();
  void GoFetterWindow();
  static void GoTopUpgradeWindow();
  static void HandleEveryGiftBtn();
  static void GoMapWindow();
  static void OnClickChartBtn();
  static void OnclickSevenTargetBtn();
  static void GoQuarterlyPass();
  static void OnClickNoviceBonusBtn();
  static void OnClickUserCenterBtn();
  static void GoSpriteCenterWindow();
  static void OnClickElfCenterBtn();
  static void OnClickEgeBtn();
  static void GoRiskerShopWindow();
  static void GoMainHeroWindow();
  static void DoGiftBagBtnEvent();
  void BindButtons();
  void SetRankBtn();
  void SetUiBySceneType();
  void DeclareReplies();
  void UIWindowEmpty();
  void ShowFoldBtnList();
  void HideFoldBtnList();
  void ShowLeftFoldBtnList();
  void HideLeftFoldBtnList();
  void PlaceRedPointAnchors();
  void RepositionTopGrid();
  // The discount market's button, shown while the given offers last.
  void ShowMarketBtn(const protocol::DiscountMallSC* market);
  std::vector<protocol::Card> PveCards(bool unique) const;
  QVCharacterDataMgr::CardList PveCardPtrs(bool unique) const;
  static bool IsRepeatSerdId(const QVCharacterDataMgr::CardList& cards, int64_t serialId);
  // The creature window on the PvE team; none (after the team prompt) without a team.
  QVCharacterWindow* OpenTeamWindow();
  engine::Routine BeiJingTimeRun();
  engine::Routine CountDownTiredTime();
  engine::Routine CountDownShopTime();
  void TiredCountDownEnds();
  // Asks the server for the fatigue state and the wait to the next point.
  static void SendTiredTime();

  QVCityListeners m_lifeListeners;     // creation to destruction
  QVCityListeners m_enabledListeners;  // while enabled
  QVReplyTable m_replies{"QVCityMainScreen"};
  bool m_tiredCounting = false;
  bool m_shopCounting = false;
};
