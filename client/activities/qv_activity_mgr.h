#pragma once
// The activity entry window ("QVActivity", window 110): a grid of cards, one
// per timed mode, with a lock mark while the player's level is too low; a
// card's tap enters its mode through GoPveGame, which checks the level once
// more. A second tab lists a short PvP page. The manager outlives the window:
// it holds the elite-four table, the mirror of the server's dragon-raid info
// (1241) and the VIP-dependent daily counts that Four Kings and the arena
// read. Main thread only.

#include <array>
#include <map>
#include <memory>
#include <string>

#include "client/config/qv_data_holders.h"
#include "client/config/qv_text_tables.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"

// Bindings to the children of the open window object.
struct QVActivity {
  static constexpr const char* UIName = "QVActivity";
  explicit QVActivity(engine::GameObject* root);
  // Forgets the bindings: the window is about to go.
  void SetUIData();

  engine::Handle<engine::GameObject> m_root;
  engine::Handle<engine::GameObject> m_CloseButton;
  std::array<engine::Handle<engine::GameObject>, 2> m_Obj;   // the PvE and PvP tab buttons
  std::array<engine::Handle<engine::GameObject>, 1> m_Tran;  // the body
};

// The window object's idle runner: a routine that only waits a second at a
// time. Nothing starts it yet; it is kept for the timed notices of the modes.
class QVActivityRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVActivityRun)
  void StartIdle() { StartCoroutine("Idle", Idle()); }

 private:
  engine::Routine Idle();
};

class QVActivityMgr : public QVBaseUIMgr {
 public:
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kUIName = "QVActivity";
  static constexpr const char* kCardTemplate = "Windows/QVActivityEnter";
  // The "data" id of the placeholder card.
  static constexpr int kPlaceholderId = 20;

  QVActivityMgr() : QVBaseUIMgr(kUIName) {}
  ~QVActivityMgr() override;
  // The registered manager, or null while the activities area is not installed.
  static QVActivityMgr* Instance();
  // Copies a dragon-raid reply (1241) into `raid`: the count, the first six
  // opening ids (more are logged under `owner` and dropped; slots past the
  // reply's ids keep their values) and the raids by id.
  static void FillDragonRaid(DragonDate1& raid, const protocol::GetDragonRaidInfoSC& msg, const char* owner);

  void Init() override;
  void Close() override;

  // The elite-four table from "/Xml/RC2/eliteFourRaid.rc2", rows by position.
  void LoadTempleXmlData();
  // The VIP level's raid battles and arena resets.
  void InitVipData();
  void InitData();
  void SetActivityEnterPve();
  void AddActivity(int id, int count);
  void SetActivityEnterPvp();
  // Kind 1: dragon raid (1241); 2: zodiac (1261); 3: a zodiac difficulty
  // reward (1262); 4: a zodiac reset (1263). Sent with the waiting window.
  void SetResp(int kind, int data1 = 0, int data2 = 0);
  void InitDateHttp() { SetResp(1); }

  void OnClickPveButton() { SetActivityEnterPve(); }
  void OnClickPvpButton() { SetActivityEnterPvp(); }
  void OnClickGoToPveBtn(engine::GameObject* card);
  void OnClickGoToPvpBtn(engine::GameObject* card);
  void OnClickCloseButton();
  void CloseUI();
  void CloseBzUi();
  // The price query of the next paid raid battle.
  void GetIsCanSweep();
  // Renders a preview camera into a UI texture (the UI system's one, which
  // the areas below this one call directly).
  static void DelayShowTex(uikit::UITexture* texture, engine::Camera* camera, int width, int height) {
    QVUISystem::DelayShowTex(texture, camera, width, height);
  }
  // The zodiac and ranking pages these stood for are gone: they do nothing.
  void InitStarDate() {}
  void GoZd() {}
  void ZdOver() {}
  void ClearDictionaryDate() {}
  void OnClickDragTipYesBtnOther() {}

  // Enters the mode of an open style (1 to 12) after the level gate of its
  // title, the localised text exactly as on its card.
  void GoPveGame(const std::string& title, int style);
  // Closes the entry window a go-to opened as a stepping stone, if it did.
  void LeaveSteppingStone();

  std::unique_ptr<QVActivity> m_QVActivity;
  std::map<int, engine::Handle<engine::GameObject>> m_ScrollViewobj;
  std::map<int, engine::Handle<engine::GameObject>> m_DicCardIcon;
  std::map<int, ActivityXml> m_ActivityXml;
  DragonDate1 m_DragonDate1;
  int m_VipLv = 0;
  int m_VipId = 0;
  int m_DrogTimes = 0;
  int m_DragonfreeTimes = 0;
  int m_PvpTimes = 0;
  int m_OutNum = 0;

 private:
  engine::GameObject* Root() const { return m_QVActivity ? m_QVActivity->m_root.Get() : nullptr; }
  engine::GameObject* NewScrollView(engine::Vector3 position, float clipHeight, engine::Vector3 gridPosition);
  engine::GameObject* NewCard(engine::GameObject* scrollView);
  void FillModeCard(engine::GameObject* card, int id, int count, const std::string& titleKey,
                    const std::string& picture);
  static void MakePlaceholder(engine::GameObject* card);
  void ClearLists();
  void DeclareReplies();
  void OnActivityResp(const protocol::GetDragonRaidInfoSC& msg);
  QVReplyTable m_replies{"QVActivityMgr"};
};
