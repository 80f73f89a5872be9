#pragma once
// The guild task window "QVGuildTask": the guild's shared task with its
// progress, log and rewards; for a hand-in task a go button to its scene and
// a popup where the player picks spare creatures of the asked species and
// hands them in. The server keeps the task and counts the progress.
// Main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "client/guild/qv_guild_common.h"
#include "client/player/qv_task_data_mgr.h"
#include "client/ui/qv_reply_table.h"
#include "client/world/qv_scene_data_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"

class QVGuildTaskRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGuildTaskRun)

  static constexpr const char* kHandIn = QVSceneDataMgr::ConditionType_05;
  static constexpr const char* kNoHandIn = QVSceneDataMgr::ConditionType_03;

  // The log as shown: the entries' texts run together, the last entry first.
  static std::string LogText(const std::vector<protocol::AllianceTaskLog>& log);

  void SetUIData();
  void OnClickCloseBtn();
  void OnClickGoBtn();
  void OnClickUpBtn();
  void OnClickUpCloseBtn();
  void OnClickUpNoBtn();
  void OnClickUpYesBtn();
  void OnClickUpObjSanBtn(engine::GameObject* row);
  void OnGuildTaskResp(const protocol::GetAllianceTaskInfoSC& info);
  void OnHandedIn();
  QVReplyTable m_replies{"QVGuildTaskRun"};

  std::array<engine::Handle<engine::GameObject>, 7> m_Obj;
  std::array<engine::Handle<engine::GameObject>, 3> m_Label;
  std::array<engine::Handle<engine::GameObject>, 1> m_Texture;
  std::array<engine::Handle<engine::GameObject>, 1> m_Sprite;
  std::array<engine::Handle<engine::GameObject>, 1> m_Transform;
  qvguild::ObjectMap m_DicObjIcon;   // 0: the reward list
  qvguild::ObjectMap m_DicObjIcon1;  // 0: the open submit popup
  qvguild::ObjectMap m_DicObjIcon2;  // 0: the popup's scroll view
  qvguild::ObjectMap m_DicObjIcon3;  // the popup's rows by place
  std::vector<int64_t> m_AllUpPet;   // chosen, in the order chosen
  QVTaskModel model;                 // empty until the first task reply

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::GameObject* Popup();
  void ClosePopup();
  void FillCandidates();
  void FillRewards();
  bool m_handingIn = false;  // a hand-in awaits its reply
};
