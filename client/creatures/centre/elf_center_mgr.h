#pragma once
// The creature centre ("ElfCenter", window 122): one window with the storage,
// characteristic study, homes, training, reset and fixed pages. The storage
// page edits the adventure team against the storage boxes (lock, release,
// capacity extension); the reset page resets one creature for a price. The
// manager lives for the process; widgets it keeps are weak handles into the
// open window. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

class QVInstallRecord;

class QVEndlessScrollView;
class ElfHomeIndex;

enum class PageState : int { COMPUTER = 0, TRAINING = 1, RESET = 2 };

// The widget table of the open window, by path.
class ElfCenter {
 public:
  static constexpr const char* UIName() { return "ElfCenter"; }
  static constexpr int kObjs = 84, kLabels = 59;
  ElfCenter();
  void SetUIData();  // forgets objects, transforms, textures and sprites

  engine::Handle<engine::GameObject> m_window;
  engine::Handle<engine::GameObject> m_CloseButton;
  std::array<engine::Handle<engine::GameObject>, kObjs> m_Obj;
  std::array<engine::Handle<engine::GameObject>, 3> m_Tran;
  std::array<engine::Handle<uikit::UILabel>, kLabels> m_Label;
  std::array<engine::Handle<uikit::UITexture>, 2> m_Texture;
  std::array<engine::Handle<uikit::UISprite>, 1> m_Sprite;
  std::array<engine::Handle<uikit::UIToggle>, 8> m_Toggle;
  std::array<engine::Handle<engine::Camera>, 2> m_Camera;
};

// Runs the centre's delayed redraws on the window object.
class ElfCenterRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(ElfCenterRun)
  void OpenElfCenterRun();  // the training ticker: a tick at once, then one a second
  void CloseElfCenterRune();
  void OpenElfCenterRun1(uikit::UIProgressBar* bar);  // drains a settled slot's bar
  void CloseElfCenterRune1();
  void CloseElfCenterRune2();
  void OpenElfCenterRun2();  // the training page refresh after 0.1 s
  void CloseElfCenterRune3();
  void OpenElfCenterRun3();  // the reset list redraw after 0.1 s
  void CloseElfCenterRune4();
  void OpenElfCenterRun4();  // the storage page redraw after 0.1 s
  // Shown again (not at creation) on the storage page: redraw it.
  void OnEnable() override;
  void Start() override { m_started = true; }

  engine::Handle<uikit::UIProgressBar> m_UIProgressBar;

 private:
  bool m_started = false;
  engine::Routine Later(std::function<void()> step);
  engine::Routine Ticker();
  engine::Routine Drain();
};

class ElfCenterMgr : public QVBaseUIMgr {
 public:
  using Widget = engine::Handle<engine::GameObject>;

  ElfCenterMgr();
  ~ElfCenterMgr() override;
  // Registers the manager with the UI system in place of its placeholder.
  static void Install(QVInstallRecord& record);
  static ElfCenterMgr* Get();

  void Init() override;
  void Close() override;
  void SetUIData();
  void SetResp(int id);
  void CloseUI();
  void OnClickCloseButton();
  void OnClickStudyBtn();
  void UpdateFormation();
  void ShowPage(int pageObj);

  // ---- lists ----
  // The sort chosen on the storage, training and reset lists, and the reset
  // tier chosen; kept while the manager stands.
  ElfHomeStyle& elfHomeStyle() { return m_ElfHomeStyle; }
  ElfTraningStyle& elfTraningStyle() { return m_ElfTraningStyle; }
  ElfTraningStyle& elfReseStyle() { return m_ElfReseStyle; }
  ResetStyle& resetStyle() { return m_ResetStyle; }
  void SortCharacterList(PageState page);
  bool GetIsLeft(int64_t serialId) const;
  void OnClickPYBtn();

  // ---- storage page ----
  void OnClickMyComputerBtn();
  void SetMyComputerUI();
  void SetMyComputerLeftUI();
  void UpdatePvEFormation();
  void SetMyComputerRightUI();
  engine::GameObject* OnComputerCardItemUpdate(engine::GameObject* row, int32_t index, engine::Vector3 pos);
  void OnClickRightIconButton(engine::GameObject* cell);
  void OnClickLeftIconButton(engine::GameObject* slot);
  void SetMyComputerBetweenUI(int64_t serialId);
  void ClearMyComputerBetweenUI();
  void OnClickPutInBackButton();
  void SetComputerLeft(int place, int64_t serialId);
  void OnClickUpComputerButton();
  void OnClickListBtn(int panelObj);
  void OnClickCloseListBtn(int panelObj);
  void OnClickSortBtn(PageState page, int style);
  // The storage page's sort keys: rarity, quality, level, stars.
  void OnClickPrBtn() { OnClickSortBtn(PageState::COMPUTER, 0); }
  void OnClickPzBtn() { OnClickSortBtn(PageState::COMPUTER, 1); }
  void OnClickLvBtn() { OnClickSortBtn(PageState::COMPUTER, 2); }
  void OnClickStarBtn() { OnClickSortBtn(PageState::COMPUTER, 3); }
  void OnClickDrag(float dx);
  void OnClickShowComputerBtn();
  void SetComputerUIData();

  // ---- lock and release ----
  void OnClickElfLockButton();
  void OnClickElfReleaseButton();
  // The characteristic study tab.
  void OnClickElfReleaseBtn();
  void GoToElfRelease();
  void OnClickReleaseYesButton() { GoToElfRelease(); }
  void OnClickReleaseNoButton();

  // ---- capacity extension ----
  void OnClickLvPetPackBtn();
  void OnClickElfPetPackBtn(bool gold);
  void OnClickElfPetPackGoldBtn() { OnClickElfPetPackBtn(true); }
  void OnClickElfPetPackDiamondBtn() { OnClickElfPetPackBtn(false); }
  void OnClickElfPetPackNoBtn();

  // ---- reset page ----
  void OnClickResetBtn();
  void SetReseUI();
  void SetReseRightUI();
  engine::GameObject* OnResetCardItemUpdate(engine::GameObject* row, int32_t index, engine::Vector3 pos);
  void OnClickReseRightBtn(engine::GameObject* cell);
  void SetReseLeftUI();
  void ResetNo();
  void OnClickResetNoBtn() { ResetNo(); }
  // The reset levels: the price shown, and the preview asked of the server.
  void OnClickResetLv1Btn() { ChooseResetLevel(1); }
  void OnClickResetLv2Btn() { ChooseResetLevel(2); }
  void OnClickResetLv3Btn() { ChooseResetLevel(3); }
  void ChooseResetLevel(int level);
  void OnClickResetRuleBtn();
  void OnClickCloseResetRuleBtn();
  // The reset page's sort menu.
  void OnClickResetListBtn() { OnClickListBtn(65); }
  void OnClickResetCloseListBtn() { OnClickCloseListBtn(65); }
  void OnClickResetPrBtn() { OnClickSortBtn(PageState::RESET, 0); }
  void OnClickResetPzBtn() { OnClickSortBtn(PageState::RESET, 1); }
  void OnClickResetLvBtn() { OnClickSortBtn(PageState::RESET, 2); }
  void OnClickResetStarBtn() { OnClickSortBtn(PageState::RESET, 3); }
  void SetResetAwardUI(int style);
  void OnClickResetYesBtn();
  void GoReset();

  // ---- homes page ----
  void OnClickElfHomeBtn();
  void SetElfHomeUI();
  void OnElfHomeItem(engine::GameObject* row, int32_t wrapIndex, int32_t realIndex);
  void OnClickHomeListButton(engine::GameObject* row);
  void OnonPressHomeListButton(engine::GameObject*, bool) {}
  void SetElfHomeLeftUI(int32_t id, int32_t id2);
  void ClearElfHomeLeftUUI();
  void OnClickWhereBtn(engine::GameObject* button);
  void OnClickDetailBtn(engine::GameObject*) {}

  // ---- other pages ----
  void GoElfReleaser();
  void SetElfReleaserUI();
  void SetElfTrainingUI();
  // A slot's raise (or open) button: the slot and what it costs, none without a cost row.
  void OnClickElfTraniningLvBtn(engine::GameObject* button, int32_t slotId, std::optional<int64_t> cost);

  // ---- state ----
  std::unique_ptr<ElfCenter> m_ElfCenter;
  engine::Handle<ElfCenterRun> m_ElfCenterRun;
  std::unordered_map<int32_t, Widget> m_DicLeftObjIcon;
  std::map<int64_t, Widget> m_DicCardIcon;  // ordered by choice below
  std::vector<int64_t> m_cardOrder;          // the selection's order
  std::map<int64_t, Widget> m_DicLeftCardIcon;
  std::vector<int64_t> m_leftOrder;
  std::unordered_map<int32_t, Widget> m_DicPetObj;
  std::unordered_map<int32_t, Widget> m_DicObjOther;
  std::unordered_map<int32_t, Widget> m_DicObjOther2;
  std::unordered_map<int32_t, Widget> m_DicObjOther4;
  std::unordered_map<int32_t, Widget> m_DicObjOther5;
  std::map<int, engine::Handle<engine::GameObject>> m_ElfCenterTipsObj;
  std::unordered_map<int32_t, int32_t> m_PetFind;
  std::vector<protocol::ItemMsg> m_ItemMsg;
  std::string m_PveChangeStr;
  int32_t TrainingId = 0;
  int32_t m_NewPetPackNum = 0;
  int32_t m_NowPetNum = 0;
  int32_t m_OldPetPackNum = 0;
  int32_t m_PetPackNumType = 0;
  int32_t m_OldVales = 0;
  int32_t m_SelectNum = 1;
  bool m_bResetStyles = false;
  Widget m_endlessView;
  std::vector<protocol::Card> m_cardItemInfoList;
  bool _bIsClickUpComputer = false;
  bool _bIsMaxPetPackNum = true;
  std::vector<int64_t> m_lstNoSelPet;
  std::vector<Widget> m_lstResetPet;
  // The creature shown in the middle of the storage page, 0 for none.
  int64_t m_shownSerialId = 0;
  // The next storage size's gold and crystal prices; none at the largest.
  std::optional<std::pair<int64_t, int64_t>> m_packPrice;
  // The reset preview on show: the creature and level it was asked for; a
  // new choice waits for its own preview before a reset can be confirmed.
  int64_t m_resetPreviewId = 0;
  int32_t m_resetPreviewLevel = 0;
  bool m_resetPreviewReady = false;
  bool m_resetSent = false;
  std::unordered_map<int32_t, Widget> m_DicObjIcon1;  // key 0: the homes index list

  // ---- training page ----
  void OnClickElfTrainingBtn();
  void OnClickTrainingNoBtn();
  void SetElfTrainingLeftUI();
  void SetElfTrainingRightUI();
  engine::GameObject* OnTrainingCardItemUpdate(engine::GameObject* row, int32_t index, engine::Vector3 pos);
  void OnClickTrainingRightBtn(engine::GameObject* cell);
  // The training page's sort menu.
  void OnClickTraningListBtn() { OnClickListBtn(54); }
  void OnClickTraningCloseListBtn() { OnClickCloseListBtn(54); }
  void OnClickTraningPrBtn() { OnClickSortBtn(PageState::TRAINING, 0); }
  void OnClickTraningPzBtn() { OnClickSortBtn(PageState::TRAINING, 1); }
  void OnClickTraningLvBtn() { OnClickSortBtn(PageState::TRAINING, 2); }
  void OnClickTraningStarBtn() { OnClickSortBtn(PageState::TRAINING, 3); }
  void OnClickNoStartTraniningBtn(engine::GameObject* clone);
  void OnClickStartTraniningBtn(int32_t slotId, int64_t cardId);
  void OnClickOverTraniningBtn(int32_t slotId, int64_t cardId);
  void OnClickBillingTraniningBtn(int32_t slotId, int64_t cardId);
  // The creature each training slot last showed as training, by slot.
  std::map<int32_t, int64_t> m_slotCard;
  void OnClickAllBillingBtn();
  void TraniningOpenLv();
  // Applies the last training request to the page (run 0.1 s after 1682).
  void SetOtherUIs();
  // One tick of the ticker: each training slot's bar and figures.
  void TrainingTick();
  void OnTrainingReply(int32_t id);
  // The slot of TrainingId drawn as a free slot of its new level.
  void OnTrainingSlotRaised(int32_t level);

  // Slot id -> slot widget; key 0 -> the slot list (the storage and reset
  // pages keep their own maps).
  std::map<int32_t, Widget> m_TrainingSlotObj;
  std::map<int32_t, Widget> m_TrainingListObj;
  std::map<int32_t, Widget> m_DicObjOther3;
  std::map<int32_t, Widget> m_ElfCenterTraniningObj;
  std::map<int32_t, int64_t> m_ElfCenterTraniningExp;
  std::vector<Widget> m_lstTrainSelPet;
  int32_t StarItemId = 0;
  int32_t StarType = 0;
  int64_t StarCardId = 0;
  // Game time of the last training list (1681 or 1682): the ticks an
  // unbroken ticker would have run since then are counted from it.
  double m_trainingListAt = 0;

 private:
  ElfHomeStyle m_ElfHomeStyle = ElfHomeStyle::ELF_GO_DJ;
  ElfTraningStyle m_ElfTraningStyle = ElfTraningStyle::ELF_GO_DJ;
  ElfTraningStyle m_ElfReseStyle = ElfTraningStyle::ELF_GO_DJ;
  ResetStyle m_ResetStyle = ResetStyle::RESET_STYLE_ONE;
  ElfHomeIndex HomeIndex();
  engine::GameObject* Obj(int i) const;
  uikit::UILabel* Label(int i) const;
  void SetLabel(int i, const std::string& text) const;
  void Bind(engine::GameObject* go, std::function<void()> click) const;
  void BindObj(int i, std::function<void()> click) const;
  // The selection in choice order, entries whose cell still exists.
  std::vector<std::pair<int64_t, engine::GameObject*>> LiveSelection() const;
  void AddComputerRightSelect(int64_t id, engine::GameObject* cell);
  void RemoveComputerRightSelect(int64_t id);
  void ClearSelection();
  void AddComputerLeftSelect(int64_t id, engine::GameObject* slot);
  void RemoveComputerLeftSelect(int64_t id);
  void DrawLineupSlot(int place, const protocol::Card& card);
  void ClearResetPreview();
  bool m_saveRefused = false;  // redrawing after a refused team save
  bool m_listening = false;
  QVReplyTable m_replies{"ElfCenterMgr"};
  void DeclareReplies();
  // The centre's replies, told apart by id.
  void OnElfCenterResp(const QVReplyTable::Frame& frame);
  void SaveRefused();
  void TrainingsIn(int32_t id, const protocol::GetTrainingsSC& msg);
  void SeenIn(const protocol::GetPetIllustrationsSC& msg);
  void Released();
  void LocksSwitched();
  void ResetIn(const protocol::CardResetSC& msg);
};
