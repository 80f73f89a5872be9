#pragma once
// The characteristic window ("QVProperty", window 159) of the creature kept
// in teXingCard(): the characteristics its species may take in
// the first and second slot, activation for one stone (9501), the second
// slot's unlock (95011), and the ways to the combine and break windows and
// the study page. Reads the creature from the mirror on every redraw.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client/creatures/centre/qv_property_common.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVPropertyRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPropertyRun)
  static constexpr const char* kUIName = "QVProperty";

  // The window on a creature, which it keeps for its next opening (a go-to
  // that names none opens on the kept one, or on the team's leader).
  static void Open(const protocol::Card& card);
  static protocol::Card& teXingCard();

  void SetLocalUIData();
  void SetItem(engine::GameObject* entry, const LocalDataProto::QVVxAbilityData& data, bool second);
  void OnClickJihuoBtn(engine::GameObject* button);
  void ChangeTeXing();
  void OnClickSecondCharacteristicBtn();
  void UnlockSecondCharacteristicReq();
  void OnClickBackBtn();
  void OnClickHeBtn();
  void OnClickFenBtn();
  void OnClickYanBtn();
  void OnClickCloseBtn();
  void Redraw();  // after an activation, from the mirror

  using Widget = engine::Handle<engine::GameObject>;
  std::array<Widget, 4> m_Obj;
  Widget m_GridTrans;
  engine::Handle<uikit::UILabel> m_titleLb;
  Widget m_secondCharacteristicGrid;
  Widget m_secondCharacteristicBtn;
  Widget m_backBtn;
  Widget m_decomposeBtn;
  Widget m_scrollView;
  bool m_isInSecondCharacteristicPanel = false;
  std::map<int32_t, Widget> m_DicObjIcon1;
  // Every entry of both slots (the map keeps one per id; both redraw).
  std::vector<Widget> m_entries;
  int32_t m_featureId = 0;
  int32_t m_StoneId = 0;
  std::shared_ptr<protocol::Card> m_cardInfo;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Relayout();
  // The window's replies, told apart by id.
  void OnPropertyResp(const QVReplyTable::Frame& frame);
  QVReplyTable m_replies{"QVPropertyRun"};
};
