#pragma once
// The stone-combining window ("QVPropertyHe", window 161): the stones of one
// characteristic group by quality, what the chosen one costs in pieces and
// gold, a search by name, and the combine request (9508).

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "client/creatures/centre/qv_property_common.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

class QVPropertyHeRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPropertyHeRun)
  static constexpr const char* kUIName = "QVPropertyHe";

  void SetWanNengUI();
  void SetLocalUIData(int32_t stoneId);
  void SetLeftUI(int32_t stoneId);
  void ClearLeftUI();
  void OnClickRightBtn(engine::GameObject* cell);
  void OnClickJGBtn();
  void OnClickTSBtn();
  void OnClickFYBtn();
  void SouBack();
  // The detail panel's back button and the search result's.
  void OnClickLeftBackBtn() { ClearLeftUI(); }
  void OnClickRightBackBtn() { SouBack(); }
  void OnClickSuiBtn();
  void OnClickOpenSSBtn();
  void OnClickYesBtn();
  void OnClickCloseSSBtn();
  void OnClickHeBtn();
  void Hetone();
  void OnClickGoFenBtn();
  void OnPropertyHeResp();
  void OnClickCloseBtn();

  using Widget = engine::Handle<engine::GameObject>;
  std::array<Widget, 14> m_Obj;
  std::array<engine::Handle<uikit::UILabel>, 8> m_Label;
  std::array<Widget, 3> m_Tran;
  std::map<int32_t, Widget> m_DicObjIcon, m_DicObjIcon1, m_DicObjIcon2, m_DicObjIcon3;
  // The stone group a tab lists (a characteristic row's m_vxAbilityType).
  enum AbilityStoneType : int32_t { ABILITYSTONE_TYPE_JG = 1, ABILITYSTONE_TYPE_TS = 2, ABILITYSTONE_TYPE_FY = 3, MAX = 4 };
  int32_t m_AbilityStoneType = ABILITYSTONE_TYPE_JG;
  int32_t m_NowSelectId = 0;
  int32_t m_NeedWanNum = 0;
  int32_t m_NeedGodNum = 0;
  int32_t m_HeId = 0;
  engine::Handle<uikit::UIInput> m_UIInput;
  std::string m_HeName;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RedrawCounts();
  void SetLabel(int i, const std::string& text);
  engine::GameObject* MakeCell(engine::GameObject* grid, int number, int32_t stoneId);
  QVReplyTable m_replies{"QVPropertyHeRun"};
};
