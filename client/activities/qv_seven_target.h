#pragma once
// The seven-day targets (window 176): days that open one after another,
// each with its tasks grouped into tags, every task claimable for its own
// reward, and a final gift whose tiers fill with the claimed tasks and can
// be taken once its wait is over. The server keeps the state of record; the
// window mirrors it, counts the activity's and the gift's time down, lights
// red points and sends the claims. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/player/qv_task_data_mgr.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_types.h"

// A finished task not yet claimed.
bool QVSevenTaskClaimable(const protocol::TaskData& t);
// Red point of a day or tag: one claimable task among them.
bool QVSevenAnyClaimable(const std::vector<protocol::TaskData>& tasks);
// "{0}".."{3}" of a count of seconds: days, hours, minutes, seconds.
std::string QVSevenFormatDhms(const char* key, int64_t seconds);

class QVSevenTargetWin;

class QVSevenDayItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVSevenDayItem)
  static inline engine::Handle<QVSevenDayItem> CurSelectItem;
  void Init(const protocol::TargetActivityTask& day, bool open);
  void Reset(const protocol::TargetActivityTask& day) { Init(day, m_isOpen); }
  void SetRedPoint();
  void SetSelectObj(bool on);
  void CurItemClick();
  protocol::TargetActivityTask m_data;
  bool m_isOpen = false;

 protected:
  void Awake() override;
};

class QVSevenTagItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVSevenTagItem)
  static inline engine::Handle<QVSevenTagItem> CurSelectItem;
  void Init(const std::vector<protocol::TaskData>& tasks, int32_t label);
  void SetRedPoint();
  void CurItemClick();
  const std::vector<protocol::TaskData>& GetCurData() const { return m_data; }
  std::vector<protocol::TaskData> m_data;
  int32_t m_label = 0;

 protected:
  void Awake() override;
};

class QVSevenTaskItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVSevenTaskItem)
  void Init(const protocol::TaskData& task, bool isReNew);
  static bool CheckTaskComplete(const protocol::TaskData* task) { return task && task->progress >= task->target; }
  static bool CheckIsUnGetType(const std::string& conditionType);
  const protocol::TaskData& CurData() const { return m_data; }
  // A refused claim may be sent again.
  void AllowClaim() { m_claimSent = false; }
  protocol::TaskData m_data;
  std::shared_ptr<QVTaskModel> m_model;

 protected:
  void Awake() override;

 private:
  bool m_claimSent = false;
};

// The day panel: the day's tags, and the rows of the selected tag.
class QVDayPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVDayPanel)
  void Init(const protocol::TargetActivityTask& day);
  void UpdateData(const protocol::TargetActivityTaskUpdateSC& update);
  void ShowCurTagItems(QVSevenTagItem* tag);
  std::vector<engine::Handle<QVSevenTagItem>> m_tags;
  std::vector<engine::Handle<QVSevenTaskItem>> m_rows;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

// One gift tier.
class QVGiftSolt : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGiftSolt)
  void InitSolt(const protocol::TargetActivityReward& tier, int32_t currentCount);
};

class QVGiftRewardPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGiftRewardPanel)
  void Init(const protocol::TargetActivityTopRewardInfo* record, int32_t totalTasks);
  void SetRewardState();
  void SetLinquBtnState();
  void SetCharacterReward(int32_t petId);
  // One star of the template per star of the card.
  void SetStar(const protocol::Card& card);
  void OnDrag(uikit::Vector2 delta);
  const protocol::TargetActivityTopRewardInfo* CurData() const { return m_data; }
  // Points at the window's new gift record (none when the activity has no gift).
  void Rebind(const protocol::TargetActivityTopRewardInfo* record) { m_data = record; }
  int m_btnState = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnClaim();
  const protocol::TargetActivityTopRewardInfo* m_data = nullptr;
  engine::Handle<engine::GameObject> m_avatar;
};

class QVSevenTargetWin : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVSevenTargetWin)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "UIWindows/SevenTargetWindow";

  static QVSevenTargetWin* CreateWindow();
  static QVSevenTargetWin* instance() { return s_instance.Get(); }
  static void CloseBtnClick();

  void Init(const protocol::TargetActivityInfoSC& info);
  void SelectDayAction(const protocol::TargetActivityTask& day);
  void UpdateTaskData(const protocol::TargetActivityTaskUpdateSC& update);
  void SetGiftRedPoint();
  void EndGiftBtnClick();
  void DeclareReplies();
  void OnCreatures(const protocol::GetCardsSC& msg);
  QVReplyTable m_replies{"QVSevenTargetWin"};

  protocol::TargetActivityInfoSC m_data;
  bool m_hasData = false;
  int64_t m_leaveTime = 0;
  int64_t LeaveGetGiftTime = 0;
  int32_t m_totalTask = 0;
  std::vector<engine::Handle<QVSevenDayItem>> m_curDayItems;
  std::map<int64_t, protocol::Card> m_DicCard;
  int64_t m_PetId = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine ActivityClock();
  engine::Routine GiftClock();
  // Replaces the stored tiers by position with the reply's.
  void ReplaceTiers(const std::vector<protocol::TargetActivityReward>& tiers);
  protocol::TargetActivityTopRewardInfo* Gift();
  engine::GameObject* At(std::string_view path) const;
  static engine::Handle<QVSevenTargetWin> s_instance;
};
