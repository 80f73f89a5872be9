#pragma once
// The bounty window (stack window 146): one row per offered slot with its
// task, stars, state and reward; the row button accepts, hands in or
// finishes at once; the refresh button renews the pool (8008), free first.
// Every button checks the limit of tasks handed in first. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVRewardTaskItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVRewardTaskItem)
  void ShowOrUpdate(const std::optional<protocol::TaskData>& task);
  void OnHandleBtnClick();
  void HandleRenounceTask(bool isRenounce);
  void HandleFinishTask();
  void ConfirmAcceptTask();
  void OnConfirmFinishTask();
  void OnConfirmRenounceTask() { HandleRenounceTask(true); }
  void ClearItemSlot();
  // Shows the child of `parent` with the name, hides the others.
  static void SetBtnState(const std::string& name, engine::GameObject* parent);

  engine::Handle<uikit::UILabel> taskName, taskDes;
  engine::Handle<engine::GameObject> btnSprite, starCount, taskState;
  engine::Handle<uikit::UIGrid> rewardGrid;
  std::optional<protocol::TaskData> m_TaskData;
  std::optional<LocalDataProto::QVLocalTaskInfo> m_LocalTaskInfo;
  std::optional<LocalDataProto::QVLocalItemDrop> m_TaskDropInfo;
  std::vector<engine::Handle<engine::GameObject>> m_ItemSlotList;

 protected:
  void Awake() override;
};

class QVRewardTaskWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVRewardTaskWindow)
  static constexpr const char* kAsset = "Windows/RewardTaskWindow";

  static QVRewardTaskWindow* Create();
  void Show();
  void ShowOrUpdateTaskItem(const std::vector<protocol::TaskData>& list);
  void OnHandleClose();
  void OnHandleRefresh();
  static void SendRefreshTaskMessage();
  // Refresh prices of the purchase-price table: the next refresh's, and the
  // number of free ones.
  static int32_t RefreshPrice(int32_t refreshCount);
  // The crystals finishing a bounty of the quality at once costs.
  static int32_t QuickFinishPrice(int32_t quality);
  static int32_t FreeRefreshes();

  engine::Handle<uikit::UILabel> doneCountLabel, diamondLabel;
  engine::Handle<engine::GameObject> refreshBtn, closeBtn;
  std::vector<engine::Handle<QVRewardTaskItem>> rewardTaskItemList;
  int32_t m_NeedDiamondCount = 0;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  QVReplyTable m_replies{"QVRewardTaskWindow"};
};
