/*
 * Declares the components of one window around a single server state. QVTopGradeWin keeps the last
 * reply in m_data, hands its parts to the panels, and leaves one tab's panel showing while the
 * level block has its own component. Attribute points and experience items are first tried out on
 * the client: rows and slots count what the player adds, and one request goes out when the player
 * saves or closes the item panel. The reply then becomes the state, and a refused level-up is
 * rolled back to the values noted when the item panel opened.
 */
#pragma once
// The peak level window (window 178): the level block with its experience
// items, and the tabs of attribute points, level rewards, peak titles and the
// board. The server owns every number; the window shows its replies. Tab
// numbers are the tab objects' names. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVUIExpPotionSlot;

// A number kept as a text of the localisation table; 0 when empty or not a number.
int32_t QVTopGradeSetting(const char* key);

class QVTopGradeAttItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTopGradeAttItem)
  engine::Handle<engine::GameObject> AddBtn;
  engine::Handle<uikit::UILabel> CurPoint, CurName;
  engine::Handle<uikit::UISprite> CurrIcon;
  bool IsSpecialAdd = false;
  // m_curPoint holds the points the server already knows and m_curAddPoint those added since; a
  // save sends the second number alone.
  int32_t m_attriNum = 0, m_maxPoint = 0, m_curPoint = 0, m_curAddPoint = 0;
  bool m_canAdd = true;

  void Init(int32_t current, int32_t maximum);
  void AddBtnClick();
  void PlusPress(bool pressed);
  void AddBackPoint();
  void SetIsCanAdd(bool on) { m_canAdd = on; }
  int32_t GetCurAddPoint() const { return m_curAddPoint; }
  int32_t GetCurPoint() const { return m_curPoint; }
  void SetAttrName(const std::string& name);

 protected:
  void Awake() override;

 private:
  // Runs while the add button is held: the first point comes after 1 s, then one every 0.05 s,
  // until the release or until no free points are left.
  engine::Routine AutoPlus();
  void ShowPoints();
};

class QVTopAttriPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTopAttriPanel)
  static inline engine::Handle<QVTopAttriPanel> instance;
  engine::Handle<uikit::UILabel> LeftPoint, SpecialPoint, PowerAdd, ResetNum;
  engine::Handle<engine::GameObject> ResetBtn, SaveBtn, m_rewardTran, m_attriItem_, m_attriItem, m_rewardOther;
  engine::Handle<uikit::UIGrid> m_rewardOtherTran;
  std::vector<engine::Handle<uikit::UISprite>> m_whiteList;
  // Attribute rows sit on pages 700 units apart, with one dot in m_whiteList for each page. Nine
  // attributes make three pages, at 0, 700 and 1400.
  std::vector<engine::Handle<engine::GameObject>> m_pages;
  std::vector<protocol::PeakElement> m_addPoint;
  int32_t m_leftPoint = 0, m_specialPoint = 0, m_resetCrystal = 0, m_levelLimit = 0;
  protocol::PeakLevelChangeData m_data;
  std::vector<engine::Handle<QVTopGradeAttItem>> AttriItems;

  void Init(const protocol::PeakLevelChangeData& data, const std::vector<protocol::PeakElement>& saved);
  bool IsHaveSaveState();
  void AddPoint(QVTopGradeAttItem* item);
  void Maker(engine::GameObject* page);
  // The crystal price is checked before the allocation, so a player with too few crystals hears of
  // that even when nothing is allocated. With unsaved points the dialog's confirm saves them, and
  // the reset needs a second press.
  void ResetBtnClick();
  void SaveBtnClick();
  // Answers of the query dialogs.
  void ComfirmClick();
  void CancelClick();
  void ComfirmReset();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class QVTopUpgradeExpAdd;

class QVTopUpgrade : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTopUpgrade)
  engine::Handle<uikit::UILabel> LvLb, ExpLb;
  engine::Handle<uikit::UIProgressBar> ExpSlider;
  engine::Handle<engine::GameObject> UpgradeBtn;
  engine::Handle<uikit::UISprite> LvSpri;
  engine::Handle<QVTopUpgradeExpAdd> TopGradeExpAddWin;
  int32_t m_curLv = 0, m_curExp = 0, m_levelLimit = 0, m_exLevelLimit = 0;

  void Init(protocol::PeakLevelChangeData data);
  // Experience comes first and level last here, while Show takes the level first. All are int32_t,
  // so swapped arguments still compile.
  void SetExpInfo(int32_t exp, int32_t need, int32_t level);
  void UpgradeBtnClick();

 protected:
  void Awake() override;
};

// Eating an item changes only this preview and the block. Closing the panel sends the eaten items
// in one request, and sends nothing if none were eaten.
class QVTopUpgradeExpAdd : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTopUpgradeExpAdd)
  engine::Handle<uikit::UIGrid> m_expPotionGrid;
  engine::Handle<engine::GameObject> CloseBox;
  engine::Handle<QVTopUpgrade> TopUpgradePanel;
  std::vector<engine::Handle<engine::GameObject>> m_expPotionSlotList;
  std::vector<engine::Handle<QVUIExpPotionSlot>> m_usingPotionList;
  int32_t m_maxLv = 0, m_curLv = 0, m_curExp = 0, m_currNeedExp = 0, m_oldExp = 0;
  // The state the block showed when the panel opened: a refused level-up
  // puts it back.
  int32_t m_shownLv = 0, m_shownExp = 0;

  void Show(int32_t level, int32_t exp);
  bool EatExpPotionProc(QVUIExpPotionSlot* slot);
  // Adds gain to the preview and carries the rest over each level's need: 40 of 50 plus 10 gives
  // the next level with 0, as meeting the need exactly is enough. At the cap the rest is dropped
  // and the bar stays full.
  void LevelUpAction(int32_t gain);
  void FinishedProc();
  void HidePanel();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowServerExp();
  engine::Routine MoveExpSlider();
  bool m_waiting = false;
  QVReplyTable m_replies{"QVTopUpgradeExpAdd"};
};

class QVTopRewardItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTopRewardItem)
  engine::Handle<uikit::UISprite> Icon, IconBg;
  engine::Handle<uikit::UILabel> Level;
  engine::Handle<engine::GameObject> Line1, Line2, SeleIcon;
  // Static, so there is one selected reward for all items together, not one for each panel.
  static inline engine::Handle<QVTopRewardItem> CurSelectItem;
  // 0 is collected, 1 can be claimed, 2 is not reached yet. The default of 2 keeps an item without
  // a server state from looking claimable.
  int32_t m_lv = 0, m_dropId = 0, m_state = 2;

  void Init(int32_t level, int32_t dropId, bool single);
  void SetState(int32_t state) { m_state = state; }
  int32_t GetRewardState() const { return m_state; }
  void CurItemClick();
  void SetIconGray(bool grey);
  void LineFalse();

 protected:
  void Awake() override;
};

class QVTopGradeRewardPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTopGradeRewardPanel)
  engine::Handle<uikit::UIGrid> DropGrid;
  engine::Handle<uikit::UILabel> Tip;
  engine::Handle<engine::GameObject> RewardRoot, RewardItem, LinQuBtn;
  std::vector<engine::Handle<QVTopRewardItem>> Items;
  // Empty for the first 0.1 s after the tab opens; then the highest reached reward is selected.
  engine::Handle<QVTopRewardItem> m_curRewardItem;

  void Init(int32_t level, const std::vector<int32_t>& states);
  void ClickItem(engine::GameObject* item);
  void SetLingQuBtnState(int32_t state);
  // Claims by the reward's position from zero, not by its level: the second reward goes out as 1.
  void LinQuBtnClick();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class QVTopSelePanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTopSelePanel)
  engine::Handle<engine::GameObject> AvatarRoot, TitleItemObj, m_selectName, m_hasSelectName, m_noLockName;
  engine::Handle<uikit::UIGrid> TitleGride;
  int32_t m_nowSelectId = 0, m_curLv = 0;
  bool m_isSelectName = false;

  void Init(int32_t level);
  void TitleClick(engine::GameObject* row);
  void OnClickSelectNameBtn();
  void SetSelectNameData();

 protected:
  void Awake() override;
};

class QVTopRankPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTopRankPanel)
  engine::Handle<uikit::UILabel> MyRankLb, MyLv;
  engine::Handle<engine::GameObject> RankItemGo, NullRankTip;
  engine::Handle<uikit::UIGrid> RankItemGrid;

  void Init(const std::optional<protocol::RankingsOneTypeListInfo>& ranks, int32_t level);

 protected:
  void Awake() override;
};

class QVTopGradeWin : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTopGradeWin)
  static constexpr const char* kAsset = "Windows/QVTopGrade";

  std::vector<engine::Handle<engine::GameObject>> FunTags;
  engine::Handle<QVTopRankPanel> TopRankPanel;
  engine::Handle<QVTopAttriPanel> TopAttriPanel;
  engine::Handle<QVTopUpgrade> TopUpgradePanel;
  engine::Handle<QVTopGradeRewardPanel> RewardPanel;
  engine::Handle<QVTopSelePanel> TopSelePanel;
  engine::Handle<engine::GameObject> RewardRed, LvPartObj, m_ruleBtn, m_ruleCloseBtn, m_rule, m_closeBtn;
  int32_t m_curSele = 0;
  // Empty until the first reply arrives, so it has to be tested before it is read.
  std::optional<protocol::PeakLevelSC> m_data;
  int32_t m_notAddPower = 0;

  static QVTopGradeWin* Create();

  void Init(const protocol::PeakLevelSC& data);
  void FunTagClick(engine::GameObject* tag);
  void ResetAddPoint(const protocol::PeakLevelChangeData& data);
  void SaveBack(const protocol::PeakLevelChangeData& data);
  void UpgradeBack(const protocol::PeakLevelChangeData& data);
  void RewardBack(const protocol::PeakLevelChangeData& data);
  static void OnClicCloseButton();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void DeclareReplies();
  QVReplyTable m_replies{"QVTopGradeWin"};
  void PowerPopup(const protocol::PeakLevelChangeData& next);
  // The chosen tab's panel shows, the others hide.
  void ShowTabPanel(int32_t n);
  void ShowRewardRed();
};
