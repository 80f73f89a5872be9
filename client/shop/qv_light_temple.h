#pragma once
// The summon temple ("QVLightTemple", window 105): three pools (gold,
// diamond, VIP) with one- and ten-draw buttons, banners, free-draw
// countdowns and a paged showcase of what each pool gives. The server
// decides every draw; the temple stores the results and opens the result
// screen. The manager lives with the UI system; the controller on the
// window runs the countdown, the showcase's paging and its arrow lock.
// Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "client/net/qv_protocol.h"
#include "client/shop/qv_named_shop_window.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

// The window's widgets by path.
class QVLightTemple : public QVNamedShopWidgets<18, 3, 5, 6> {
 public:
  static constexpr const char* UIName = "QVLightTemple";
  explicit QVLightTemple(engine::GameObject* window);

  std::array<engine::Handle<uikit::UICenterOnChild>, 3> m_UICenterOnChild;
};

class QVLightTempleRun;

class QVLightTempleMgr : public QVBaseUIMgr {
 public:
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kUIName = "QVLightTemple";
  static constexpr float kPageWidth = 260;

  QVLightTempleMgr() : QVBaseUIMgr(kUIName) {}
  ~QVLightTempleMgr() override;
  static QVLightTempleMgr* Instance();

  void Init() override;
  void Close() override;
  void CloseUI();
  void SetUIData();
  void SetRedShow(int key);
  void OnClickGetPetBtn(engine::GameObject* button);
  void OnClickCloseButton();
  void DeclareReplies();
  // A one-draw (7201) and a ten-draw (7202) result.
  void OnLightTempleResp(const protocol::SummonHeroSC& msg);
  void OnLightTempleResp(const protocol::SummonHeroTenSC& msg);

  // The showcase: pool p is 0 gold, 1 diamond, 2 VIP (kind p + 1).
  void SetItemShowUI();
  void SetShowItem(int style, engine::GameObject* page, int num);
  void OnClickLeftRightBtn(engine::GameObject* arrow);
  void OnClickBtnPass(bool pressed);
  // The centre callbacks of the gold, diamond and VIP pools.
  void UICenterOneFinished(engine::GameObject* centred);
  void UICenterTwoFinished(engine::GameObject* centred);
  void UICenterThreeFinished(engine::GameObject* centred);
  void UICenterFinished(int pool, engine::GameObject* centred);
  // Moves pool p to page t (1 to N) from the side d (-1 previous, +1 next).
  void MovePage(int pool, int target, int d);
  // The number of the page centred in the pool's grid; 1 without one.
  int CentredPage(int pool) const;
  // Pages of the showcase of kind k: 1 below 7 entries, else ceil(n / 6).
  static int PageCount(int kind);

  std::unique_ptr<QVLightTemple> m_QVLightTemple;
  engine::Handle<QVLightTempleRun> m_QVLightTempleRun;
  std::map<int64_t, protocol::Card> m_DicCardOne, m_DicCardTen;
  std::array<int, 3> m_ItemNum{1, 1, 1};  // page counts
  std::array<int, 3> m_Item{1, 1, 1};     // the page centred at the last arrow click
  std::array<engine::Handle<engine::GameObject>, 3> m_ShowPetCurrent, m_ShowPetIncoming;
  bool m_bGoMove = false;
  bool m_bGoMoveing = true;  // arrow clicks accepted

 private:
  QVReplyTable m_replies{"QVLightTempleMgr"};
};

class QVLightTempleRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVLightTempleRun)
  static constexpr float kPagingSeconds = 5.0f;
  static constexpr float kArrowLockSeconds = 0.4f;

  void InitUI();
  void SetTimeGo(int objStyle);
  void OpenRun();
  void CloseRun();
  void OpenRun1();
  void CloseRun1();
  void OpenRun2();
  void CloseRun2();

  std::array<engine::Handle<uikit::UILabel>, 6> m_Label;
  bool m_bGoToLeftRight = false;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine Runing();
  engine::Routine Runing1();
  engine::Routine Runing2();
};
