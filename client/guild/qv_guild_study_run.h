#pragma once
// The guild's study panel "QVGuildStudy" (a component on its asset, loaded
// into the guild window's study tab): one row per element with its grade
// and bar, and the research entries with their locks. Each show asks the
// server for the research again. Main thread only.

#include <array>
#include <cstdint>

#include "client/guild/qv_guild_common.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/component.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/ui_types.h"

class QVGuildStudyRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGuildStudyRun)

  // The item whose icon stands for each element number 0 to 17.
  static constexpr std::array<int32_t, 18> GulidItemID = {
      100500046, 100500048, 100500043, 100500049, 100500053, 100500041, 100500047, 100500044, 100500051,
      100500037, 100500038, 100500039, 100500040, 100500045, 100500050, 100500042, 100500052, 100500054};
  // The experience a grade needs before the next (0 for the top grade or
  // a grade without a row).
  static int32_t GradeNeed(int32_t grade);

  void GuildStudyResp(const protocol::AllianceResearchInfoSC& msg);
  QVReplyTable m_replies{"QVGuildStudyRun"};
  void SetUIData();
  void OnClickLVObjIconBtn(int32_t element);
  void OnClickJNObjIconBtn(engine::GameObject* row, int32_t id);
  void OnClickOpenRuleBtn();
  void OnClickCloseRuleBtn();

  QVUISystem::ObjectMap m_DicObjIcon, m_DicObjIcon1;
  engine::Vector3 m_LvPos1{-21, 10, 0};
  uikit::Vector2 m_LvPos2{0, 0};
  bool m_firstEnterGameer = true;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RememberGrades();
};
