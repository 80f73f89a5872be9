#pragma once
// The trainer equipment panel (the collection hub's equipment tab): the
// trainer's model, name and PvE team power, the six positions with their
// grades, the trainer equipment in the backpack, wearing and replacing a
// piece, raising a position's grade, the attribute summary and the smelting
// view (three pieces for one). The grade belongs to the position. Main
// thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/items_ui/qv_equipment_tray.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class qvEquipmentRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(qvEquipmentRun)
  using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "Windows/QVEquipment";
  static constexpr const char* kCellAsset = "Windows/QVEquipmentIcon";
  static constexpr int kPositions = 6;
  static constexpr int32_t kGold = 100000001;
  static constexpr int32_t kTrainerEquipmentType = 30;

  enum EqState : int32_t { EQ_BACKPACK = 0, EQ_LOOK = 1, EQ_LV = 2, EQ_UP = 3, EQ_SMELT = 4, MAX = 5 };

  // The panel from its asset under the parent (the hub's equipment tab or a test).
  static qvEquipmentRun* Create(engine::GameObject* parent);

  engine::Handle<engine::GameObject> m_playerTran;
  engine::Handle<uikit::UILabel> m_fright, m_playerName, m_eqDataShow;
  engine::Handle<engine::GameObject> m_noEquipmenTip, m_noEquipmenSmentTip, m_playerObj, m_eqDataWinShow, m_eqShow,
      m_eqLvShow, m_eqUpShow, m_eqSmeltShow, m_eqLookBtn, m_eqSmeltCloseBtn, m_eqSmeltBtn, m_eqSmeltUpBtn, m_effextLv,
      m_effectSmelt;
  std::string m_playerAvaterName;
  std::map<int, engine::Handle<engine::GameObject>> m_DicObj;     // backpack cells by number
  std::map<int, engine::Handle<engine::GameObject>> m_DicScroll;  // the backpack list view, key 0
  std::map<int, engine::Handle<engine::GameObject>> m_leftDicObj;  // filled position cells by position
  std::map<int, engine::Handle<engine::GameObject>> m_DicSmeltScroll;
  engine::Handle<engine::GameObject> m_equipmentTran;
  std::vector<protocol::PlayerEquipment> m_playerEquipmentData;
  std::vector<engine::Handle<engine::GameObject>> m_nullEquipmentBtn, m_EquipmentBtn;
  std::vector<engine::Handle<engine::GameObject>> m_eqUpObj, m_eqLvObj;
  std::vector<engine::Handle<uikit::UILabel>> m_eqUpLable, m_eqLvLable;
  std::vector<int> m_leftRed, m_rightRed;
  int m_maxLv = 100;
  int32_t m_upEqId = 0;
  int32_t m_oldFight = 0;
  EqState m_eqState = EQ_BACKPACK;
  bool m_eqUpIdZero = true;
  bool m_bEqLv = false;
  // The smelting tray: three places, the result cell after them.
  QVEquipmentTray m_smelt{3, {"ACTIVITY_TITLE_699", "ACTIVITY_TITLE_700", "ACTIVITY_TITLE_701"}};

  void SetPlayerAvacter();
  void SetLocalData();
  void UpdataPlayerFright();
  void SetEqBackPack();
  void SetWebData();
  void SetLeftEq(const protocol::PlayerEquipment& eqData);
  void SetBackpackRed();
  bool GetEquipmentCanLv(int nowLv) const;
  void UpdataPlayerStat();
  void OnClicknullEqButton();
  void OnClickLeftEqButton(engine::GameObject* cell);
  void OnClickRightEqButton(engine::GameObject* cell);
  void OnClickCloseEqOtherButton();
  void OnClickCloseEqLookButton();
  void OnClickEqUpButton();
  void SetChangeOldEq();
  void OnClickEqLvButton();
  // The window's replies (the levels of the positions, and the smelting's piece), told apart by id.
  void OnEquipmentResp(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp);
  void OnPositions(const protocol::EquipmentSC& msg);
  void BackSkillUIData(bool isBack);
  void ChangeUI();
  // Smelting.
  void OnClickEqSmeltButton();
  void SetEqSmeltData();
  void OnClickSmeltButton();
  void OnClickCloseSmeltButton();
  // A list cell chosen or given back, a tray place given back, the free places filled.
  void OnClickSmeltRightBtn(engine::GameObject* cell) { m_smelt.Toggle(cell); }
  void OnClickSmeltDownButton(engine::GameObject* tray) { m_smelt.Unchoose(tray); }
  void OnClickSmeltUpButton() { m_smelt.Fill(); }
  // A filled position's cell before SetLeftEq binds it: nothing.
  void OnClickEqButton() {}

  // Lookups.
  std::string GetEqDes(int32_t id, int grade, bool coloured) const;
  int GetEqLv(int32_t id) const;
  int GetEquipmentBody(int32_t id) const;
  static void SetEqQualit(engine::GameObject* frame, int grade);
  static std::string FrameSpriteOfGrade(int grade);  // empty above 100: left as it is

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The position and smelting replies, while the UI takes replies.
  QVReplyTable m_replies{"qvEquipmentRun"};
  void SetEqUpData();
  void SetEqLvData();
  void FillPositionCell(engine::GameObject* cell, const protocol::PlayerEquipment& eqData, int iconDepth);
  void MarkLeftRed(engine::GameObject* cell, int pos, bool shown);
  const protocol::PlayerEquipment* PositionRecord(int pos) const;
  void SendEquipment(int32_t type, int32_t id);
  void MarkFittingPieces();
  // One cell per unit of each trainer piece in the view's grid, numbered
  // from 1; returns how many.
  int PieceCells(engine::GameObject* view, const std::function<void(engine::GameObject* cell, int number)>& made);
  engine::Routine UpDataUI();
  engine::Routine UpSmeltDataUI();
  void GoldBought(bool isBack) { BackSkillUIData(isBack); }
  bool m_shownOnce = false;
};
