#pragma once
// Handing creatures over for a task: the player's creatures of the asked
// species that stand in neither the PvE nor the real-time PvP team, one row
// each, up to the asked number ticked; confirm hands the task in with them.
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVTaskSubmitWindow;
class QVUICharacterBaseSlot;

class QVTaskSubmitCardItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTaskSubmitCardItem)
  void Create(std::shared_ptr<protocol::Card> card);
  void OnClick();

  engine::Handle<uikit::UILabel> m_nameLabel, m_progressLabel;
  engine::Handle<uikit::UISlider> m_progress;
  engine::Handle<QVUICharacterBaseSlot> m_characterSlot;
  engine::Handle<engine::GameObject> m_checkSprite;
  engine::Handle<uikit::UISprite> m_cardItemBg;
  engine::Handle<QVTaskSubmitWindow> m_submitWindow;
  std::shared_ptr<protocol::Card> m_characterBaseItem;
  int64_t m_cardSerdId = 0;
  bool m_isOnclick = false;
};

class QVTaskSubmitWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTaskSubmitWindow)
  static constexpr const char* kAsset = "CityLayout/Task/TaskSubmitWindow_UI Root";
  static constexpr int32_t kTipsQuest = 200100004;

  static QVTaskSubmitWindow* Create(int32_t cardId, int32_t count, int32_t taskId);
  void Show(int32_t cardId, int32_t count, int32_t taskId);
  void CancelListen();
  void ConfirmListen();
  void UpdateCountLabel();
  std::vector<QVTaskSubmitCardItem*> Rows() const;

  engine::Handle<engine::GameObject> m_cardItem, m_cancelBtn, m_confirmBtn, m_tipsEff;
  engine::Handle<uikit::UIGrid> m_cardItemNode;
  engine::Handle<uikit::UILabel> m_submitNumLabel;
  std::vector<int64_t> m_cardSerdIdList;
  int32_t m_taskId = 0;
  int32_t m_needCount = 0;

 protected:
  void Awake() override;

 private:
  bool m_sent = false;
};
