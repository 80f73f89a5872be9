#pragma once
// The stone-breaking window ("QVPropertyBreak", window 160): the owned
// characteristic stones in a grid, the chosen stone's yield, and a popup
// that chooses how many to break into pieces (9507).

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "client/creatures/centre/qv_property_common.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVPropertyBreakRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPropertyBreakRun)
  static constexpr const char* kUIName = "QVPropertyBreak";

  // The window with `stoneId` chosen first (a stone just got); opened
  // otherwise, it chooses the first stone of its grid.
  static void OpenOn(int32_t stoneId);

  void SetLocalUIData();
  void SetLeftUI(int32_t stoneId);
  void SetClearLeftUI();
  void OnClickRightBtn(engine::GameObject* cell);
  void OnClickBreakBtn();
  void OnClickStoneDownBtn();
  void OnClickStoneUpBtn();
  void OnClickStoneMaxBtn();
  void OnClickStoneCloseBtn();
  void OnClickStoneFenBtn();
  void BreakStone();
  void OnPropertyBreakResp();
  void OnClickCloseBtn();

  using Widget = engine::Handle<engine::GameObject>;
  std::array<Widget, 6> m_Obj;
  std::array<engine::Handle<uikit::UILabel>, 7> m_Label;
  std::array<engine::Handle<uikit::UILabel>, 2> m_FenLabel;
  std::map<int32_t, Widget> m_DicObjIcon, m_DicObjIcon1, m_DicObjIcon2, m_DicObjIcon3;
  int32_t m_NowSelectId = 0;
  int32_t m_OneNum = 0;
  int32_t m_MaxNum = 0;
  int32_t m_NowNum = 1;
  int32_t m_FenStoneId = 0;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowCount();
  void SetLabel(int i, const std::string& text);
  std::string LabelText(int i) const;
  QVReplyTable m_replies{"QVPropertyBreakRun"};
};
