#pragma once
// The characteristic study page of the creature centre ("Windows/
// QVPropertyStudy"): study materials on the left, study columns on the
// right; a column is bought for crystals, takes one material and studies it
// for its hours, can be finished early for crystals per begun minute, and
// is collected for a characteristic stone. Remaining times come from the
// clock since the column's time was last known.

#include <array>
#include <cstdint>
#include <map>

#include "client/creatures/centre/qv_property_common.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVPropertyStudyRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPropertyStudyRun)

  void SetLocalUIData();
  void SetUIData();
  void OnClickOpenRuleBtn();
  void OnClickCloseRuleBtn();
  void OnClickAdddBtn(engine::GameObject* button);
  void OnClickDownStoneBtn(engine::GameObject* button);
  void OnClickStartBtn(engine::GameObject* button);
  void OnClickLockBtn(engine::GameObject* button);
  void TraniningOpenLv();
  void OnClickOverBtn(engine::GameObject* button);
  void OverProperty();
  void OnClickOpenBtn(engine::GameObject* button);
  // The page's replies, told apart by id.
  void OnPropertyStudyResp(const QVReplyTable::Frame& frame);
  void ColumnsIn(const protocol::RoughTrainingColumnListSC& msg);
  void Unlocked();
  void Started();
  void Finished();
  void StoneGot(const protocol::GetFeatureStoneSC& msg);
  // The remaining seconds of a column in study by the clock; nullopt when none.
  std::optional<int64_t> Remaining(int32_t column) const;
  // "hh:mm:ss", as every other count-down reads ("00:08:15").
  static std::string TimeText(int64_t seconds);
  // Whole minutes of a remaining time, a begun minute in full.
  static int64_t ChargedMinutes(int64_t seconds);
  // Places the stone-got window for `item` under the page.
  void OpenGetWindow(const protocol::ItemMsg& item);

  using Widget = engine::Handle<engine::GameObject>;
  std::array<Widget, 3> m_Obj;
  std::array<engine::Handle<uikit::UILabel>, 1> m_Label;
  std::map<int32_t, Widget> m_DicObjIcon, m_DicObjIcon1, m_DicObjIcon2, m_DicObjIcon3;
  std::map<int32_t, engine::Handle<uikit::UILabel>> m_DicLabel, m_DicLabe2;
  // Column -> remaining seconds as of m_StudyFrom (game time).
  std::map<int32_t, int64_t> m_StudyTime;
  std::map<int32_t, double> m_StudyFrom;
  int32_t m_TrainingLockId = 0;
  int32_t m_StarLan = 0;
  int32_t m_StarItemId = 0;
  std::map<int32_t, int32_t> m_placedMaterial;  // by column: the stone put in, not yet started
  bool m_IsFirstEnterGame = true;
  int32_t m_VipAllTime = 0;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Timer();
  void Tick();
  void ShowStudiesLeft();
  void PutMaterial(engine::GameObject* cell, int32_t column, int32_t material);
  void ShowCollect(engine::GameObject* cell, int32_t column);
  void Keep(engine::GameObject* cell, int32_t column, int64_t seconds);
  engine::GameObject* Cell(int32_t column) const;
  QVReplyTable m_replies{"QVPropertyStudyRun"};
  bool m_listBuilt = false;
};
