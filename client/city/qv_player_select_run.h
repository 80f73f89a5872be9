#pragma once
// The trainer skin screen: every skin of the table as a model in a row that
// follows the scrolled buttons, the selected skin's passive skill, buying a
// skin with crystals behind its VIP level, and wearing an owned one (2301)
// with a 5 s cooldown that starts again when the screen is shown again.
// The server's skin state (2300, 2301) fills it. Main thread only.

#include <cstdint>
#include <map>

#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVPlayerSelectRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPlayerSelectRun)
  static constexpr float m_outTime = 5.0f;

  engine::Handle<engine::GameObject> m_PlayerAllTran, m_BtnTran;
  bool m_FistGetData = true;
  bool m_outTimeOver = true;
  std::map<int32_t, engine::Handle<engine::GameObject>> m_DicObjIcon1, m_DicObjIcon2;
  int32_t OpenStyle = 0;
  int32_t OpenId = 0;
  int32_t m_needVip = 0;
  int32_t m_needDiamond = 0;
  engine::Handle<engine::Camera> m_camera;
  engine::Handle<engine::GameObject> m_outBtn, m_hasOutBtn, m_buyBtn;
  engine::Handle<uikit::UILabel> m_vipShow, m_diamondShow, m_skillName, m_skillDes;
  engine::Handle<uikit::UISprite> m_skillIcon;
  int32_t m_oldFight = 0;
  float m_cdTime = 0;

  void SetPlayers();
  void OnClickGetBtn(engine::GameObject* button);
  void SetLeftUIData(int32_t skinId);
  void OnClickBuyButton();
  void OnClickOutButton();
  void BuyPlayer();
  // The player's skins as the server last said (2300 whole, 2301 added),
  // kept from one opening to the next.
  static protocol::SkinInfo& Skins();
  // Whether the selected skin can be bought (it has a price row).
  bool ForSale() const { return m_forSale; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // A skin state reply: the whole list (`full`, 2300) or the ones added (2301).
  void OnPlayerSelectResp(const protocol::SkinInfoSyncS& sync, bool full);
  // The list again after the first state reply, whatever it said.
  void FirstPlayers();
  QVReplyTable m_replies{"QVPlayerSelectRun"};
  engine::Routine OutTimeGo();
  engine::Routine Runing();
  engine::Routine ChangeRightUIs();
  void RestartOutTime();
  bool m_started = false;
  bool m_forSale = false;
  bool m_buying = false;  // a purchase sent, its answer not in yet
};
