#pragma once
// The guild fruit tree window "QVGuildFruittree": the tree's stage, the
// count-down to the next one, watering, fertilising, picking and the
// president's CZ action, with the tree's state polled every 5 s while shown.
// Main thread only.

#include <array>
#include <cstdint>

#include "client/guild/qv_guild_common.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"


// The window's manager: puts the controller on the loaded window.
class QVGuildFruittreeMgr : public QVBaseUIMgr {
 public:
  QVGuildFruittreeMgr() : QVBaseUIMgr("QVGuildFruittree") {}
  void Init() override;
};

class QVGuildFruittreeRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGuildFruittreeRun)

  // The count-down text of milliseconds left, after the tick's 1000 is taken.
  static std::string CountDownText(int64_t msLeft);

  void OnClickShuiBtn();
  void OnClickFeiBtn();
  void OnClickGetBtn();
  void OnClickCZBtn();
  void OnClickRuleBtn();
  void OnClickCloseRuleBtn();
  void OnClickCloseBtn();
  void SetShui();
  void SetFei();
  void SetCz();
  void SetUIData();
  void OnGuildFruittreeResp(const protocol::PlayerAllianceTreeInfoSC& tree);
  void OnTended();
  QVReplyTable m_replies{"QVGuildFruittreeRun"};
  engine::Routine ElfCenterRuning();
  engine::Routine ElfCenterRuning1();

  std::array<engine::Handle<engine::GameObject>, 17> m_Obj;
  std::array<engine::Handle<engine::GameObject>, 9> m_Label;
  bool m_FirstData = true;
  int64_t m_AllTime = 0;
  int32_t m_GoldNum = 0, m_Diamond = 0, m_GetNums = 0, m_AllWatherTimes = 0, m_AllFeiTimes = 0, m_CzTimes = 0;
  int32_t m_JgStyle = 0;
  qvguild::ObjectMap m_DicObjIcon;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetLabel(int index, const std::string& text);
  void RestartCountDown();
};
