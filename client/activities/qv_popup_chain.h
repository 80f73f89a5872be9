#pragma once
// The chain of pop-ups after entering the city: the two flags that keep the
// pop-ups off each other and off the tutorials, the queue of event kinds the
// server announced (each closing pop-up asks it for the next), and the
// pop-in animation the pages share. Main thread only.

#include <cstdint>
#include <vector>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVActiveRechargeData {
 public:
  static QVActiveRechargeData* GetInstance();
  bool IsShowActivePanel() const { return m_isShowPanel; }
  void RevertActivePanel() { m_isShowActive = false; }

  bool m_isShowActive = false;  // the first pop-up after login was shown
  bool m_isShowPanel = false;   // a pop-up of the chain is on screen
};

class QVCheckActivityPanelMgr {
 public:
  static QVCheckActivityPanelMgr* GetInstance();
  static void ResetForTests();

  // The paid event: the queue is emptied, then holds `kind` when the first
  // tier is claimable or below its threshold (0 or 1).
  void SetActivityIdList(int kind, const protocol::AccPaGetEventSC& info);
  // The themed event: `kind` is appended unless the event is over.
  void SetActivityIdList(int kind, const protocol::ThemespriteInfoSC& info);
  // Every switched-on kind of `kinds`, while the first tier is 1.
  void SetActivityIdList(const std::vector<int>& kinds, const protocol::AccPaGetEventSC& info);

  static bool IsActivityOpen(int kind);
  // Opens the pop-up of `kind`; false when the kind has none or it did not open.
  bool OpenActivityPanel(int kind);
  // Opens the next queued pop-up; a kind that opens nothing is dropped
  // (logged) and the next one tried. The empty queue ends the chain.
  void OpenNextActivityPanel();
  // True once, after the queue asked for the limited mythical event: its
  // window then goes on with the chain when it closes.
  bool TakeMythicalFromQueue();

  std::vector<int> m_activityIdList;

 private:
  bool m_mythicalFromQueue = false;
};

// The event windows' count-down on the real clock: once a second or more
// has passed since `lastTime`, its whole seconds come off `left` (the
// fraction is dropped) and `lastTime` moves to now; true then.
bool QVTickRealSeconds(float& lastTime, int& left);

// The pop-in of a page or banner: from 0.2 it grows by 8 x dt to 1.05, then
// settles by 1 x dt to 1 (x and y; z stays 1), dt on the real clock, so a
// paused game still animates it. Start it on a component of the page.
engine::Routine QVPopInRoutine(engine::Handle<engine::GameObject> node);

// The recharge pop-up: three banners shown one after another, each popping
// in; closing one shows the next, and closing the last ends the pop-up.
class QVActiveRechargeWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVActiveRechargeWindow)
  static constexpr const char* kAsset = "FirstRecharge/ActiveWindow_UI Root";
  static constexpr int kBanners = 3;

  static QVActiveRechargeWindow* Create();
  static QVActiveRechargeWindow* GetInstance() { return s_self.Get(); }
  void ShowActivePanel();

  std::vector<engine::Handle<engine::GameObject>> m_activePanelList;
  engine::Handle<engine::GameObject> m_activePanel, m_activeNode;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Handle<QVActiveRechargeWindow> s_self;
};

class QVActiveRechargeItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVActiveRechargeItem)
  void ShowWindow();
  void HideWindow();

  engine::Handle<engine::GameObject> m_closeBtn, m_camera;
  engine::Handle<uikit::UITexture> m_activeTex;
  std::string m_textrueLoad;

 protected:
  void Start() override;

 private:
  engine::Routine Shrink();
  bool m_closed = false;
};
