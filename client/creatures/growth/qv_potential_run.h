#pragma once
// The trainer's talent tree (the collection hub's potential tab): the tree
// laid out from the talent table, each talent activated and raised with
// items once the player's level and its prerequisite allow, and the PvE
// team's combat power after each step. The talents are the player's; the
// server decides. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVPotentialRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPotentialRun)
  static constexpr const char* kNodeAsset = "Windows/QVPotentialSan";
  static constexpr const char* kContentAsset = "Windows/QVPotentialScrollSan";
  static constexpr int32_t kTalentPoint = 100400024;

  std::vector<protocol::Talent> m_talent;
  std::map<int32_t, engine::Handle<engine::GameObject>> m_DicObj;
  std::map<int, engine::Handle<engine::GameObject>> m_DicScroll;
  std::vector<int32_t> m_skillRed;
  int32_t m_fristSkillId = 0;
  int32_t m_nowSkillId = 0;
  bool m_bSkillLv = false;
  int32_t m_oldFight = 0;
  float m_skillPosX = 220, m_skillPosY = 150, m_DistanceY = 110, m_DistanceYMore = 150;

  engine::Handle<engine::GameObject> m_lvBtn, m_activeBtn, m_NoLvBtn, m_noActiveBtn, m_ruleBtn, m_ruleWin,
      m_ruleClsoeBtn, m_skillTran;
  std::vector<engine::Handle<engine::GameObject>> m_itemObjList, m_desObjList;
  engine::Handle<uikit::UISprite> m_skillIcon;
  engine::Handle<uikit::UILabel> m_skillName, m_skillDes, m_skillNowShow, m_skillNextShow, m_skillActiveShow,
      m_tianFuNum;

  bool SkillCanActive(int32_t skillId) const;
  bool SkillCanLv(int32_t skillId, int32_t lv) const;
  void SetWebData();
  void SetSkillRightUI(int32_t skillId);
  void ChangeRightUI();
  void BackSkillUIData();
  void OnPotentialResp(const protocol::TalentsSC& msg);
  void PressLevelUp();
  // The record of the talent, or null.
  const protocol::Talent* Record(int32_t skillId) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BuildTree();
  void RefreshPoints();
  void MarkRed(int32_t skillId, bool on);
  engine::Routine ChangeRightUIs();
  bool m_built = false;
  QVReplyTable m_replies{"QVPotentialRun"};
};
