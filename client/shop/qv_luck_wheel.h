#pragma once
// The luck wheel ("QVluckWheel", window 145): the server's prize slots (8, 10
// or 12), spins for crystals decided by the server, a six-second turn that
// stops on the won slot, the record lines of recent wins and the event's
// countdown. The manager lives with the UI system; the window's routines run
// on its controller. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "client/net/qv_protocol.h"
#include "client/shop/qv_named_shop_window.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/uikit/ui_widget.h"

// The window's widgets by path.
class QVluckWheel : public QVNamedShopWidgets<18, 30, 11, 2> {
 public:
  static constexpr const char* UIName = "QVluckWheel";
  explicit QVluckWheel(engine::GameObject* window);
};

class QVluckWheelRun;

class QVluckWheelMgr : public QVBaseUIMgr {
 public:
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kUIName = "QVluckWheel";
  static constexpr float kSpinSeconds = 6.0f;
  static constexpr float kResultSeconds = 5.5f;

  QVluckWheelMgr() : QVBaseUIMgr(kUIName) {}
  ~QVluckWheelMgr() override;
  // The registered manager, or nullptr.
  static QVluckWheelMgr* Instance();

  void Init() override;
  void Close() override;
  // Set when the activity pop-up queue opened the wheel: closing it then asks
  // the queue for the next pop-up.
  bool m_fromActivityQueue = false;

  void SetUIData();
  void AddWebListener();
  void RemoveWebListener();
  void SetWebUIData();
  void SetWebUIData2();
  // The left list: 1 the player ranking, 2 the rank rewards.
  void SetChatUI(int style);
  void OnClickChatButton();
  void OnClickRewardButton();
  void UpDataMesgUI();
  void OnClickGoButton();
  void GotoWheel();
  void DesTween();
  void ShowTeXiao();
  void ShowTeXiao2();
  void OnClickShopButton();
  void OnClickEggButton();
  void OnClickCloseTipButton();
  static void OnClicBeiBaoButton();
  void OnClickCloseButton();
  void CloseUI();
  void OnluckWheelResp(const protocol::TurntableInfoSC& msg);
  void OnluckWheelResp(const protocol::TurntableRankSC& msg);
  void OnluckWheelResp(const protocol::TurntableSC& msg);
  // The angle step of a slot count (8, 10, 12); 0 for any other.
  static int AngleStep(int slots);

  std::unique_ptr<QVluckWheel> m_QVluckWheelMgr;
  engine::Handle<QVluckWheelRun> m_QVluckWheelRun;
  bool m_bPause = false;
  bool m_FirstGetData = true;
  bool m_texiaoGo = false;
  engine::Handle<tween::TweenRotation> mNowTween;
  int m_WhitchOne = 0;
  int m_ItemNum = 0;
  int m_ChatStyle = 1;
  bool m_StartWheel = false;
  bool m_newScroll = false;
  float m_RotoMove = 0;
  bool m_resultMatched = false;  // the last result names a slot
  std::map<int, engine::Handle<engine::GameObject>> m_DicObjIcon2, m_DicObjIcon3, m_DicObjIcon5, m_DicObjIcon6;
  // The left list's scroll state, kept across ranking refreshes.
  engine::Vector3 m_Pos;
  uikit::ClipRegion m_Clip;
  engine::Vector3 m_UiGridPos;
  uikit::Vector2 m_UiGridOffest;
  static constexpr engine::Vector3 kListPos{-415, 153, 0};
  static constexpr uikit::ClipRegion kListClip{0, -173, 280, 242};
  static constexpr engine::Vector3 kListGridPos{0, -90, 0};
  // The running effect's sparks, made once per opening.
  static constexpr int kRunningSparks = 18;

 private:
  void BuildSlots();
  void ShowEventKind();
  void MakeRunningSparks();
  void SaveListScroll();
  int FirstHolder() const;  // m_Tran index of slot 1; -1 for no layout
  QVReplyTable m_replies{"QVluckWheelMgr"};
};

class QVluckWheelRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVluckWheelRun)
  void OpenElfCenterRun1();
  void OpenElfCenterRun2();
  void OpenElfCenterRun3();
  void GetWheelTime(uikit::UILabel* label);
  static int64_t GetTimeStamp(bool seconds);
  void UpdataMyMesgUI();

  int64_t m_StartTime = 0, m_OverTime = 0;
  engine::Handle<uikit::UILabel> m_TimeLabel;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine ElfCenterRuning();
  engine::Routine ElfCenterRuning1();
  engine::Routine ElfCenterRuning2();
  engine::Routine ElfCenterRuning3();
};
