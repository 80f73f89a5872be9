#pragma once
// The reward window of a handed-in task: its items are revealed one by one
// every 0.2 s; when a creature was among them, the creature-obtained window
// follows 0.1 s after the last one with the creature the server sent (1401)
// while the window was open. The finish action runs exactly once, however
// the window goes (its cover, a scene change, a logout). Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_layout.h"

class QVTaskRewardWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTaskRewardWindow)
  static constexpr const char* kAsset = "CityLayout/Task/TaskRewardWindow_UI Root";
  static constexpr const char* kPetCardAsset = "Buildings/Blacksmith/UIMateralForgingSlot";
  using DropInfo = LocalDataProto::QVLocalItemDrop::DropInfo;

  static QVTaskRewardWindow* Create(const std::vector<DropInfo>& dropInfoList, std::function<void()> finished);
  // The open window, or null.
  static QVTaskRewardWindow* Current() { return s_current.Get(); }

  void ShowRewardItem(const std::vector<DropInfo>& dropInfoList);
  // The card's cell counts the cards the drop gives, as the other cells do.
  void InstantiatePetCard(engine::GameObject* itemNode, int32_t cardId, int32_t amount);
  void DelayShowItem();
  void ClearCardInfo() { m_updateCard.reset(); }
  void ClosePanelListen();

  engine::Handle<engine::GameObject> m_coverBackg, m_rewardItem;
  engine::Handle<uikit::UIGrid> m_itemNode;
  std::vector<engine::Handle<engine::GameObject>> m_rewardItemList;
  std::function<void()> FinishedCallBack;
  int32_t m_dropPetId = 0;
  std::optional<protocol::Card> m_updateCard;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine _DelayShowItem();
  void RunFinished();
  QVReplyTable m_replies{"QVTaskRewardWindow"};
  static inline engine::Handle<QVTaskRewardWindow> s_current;
};
