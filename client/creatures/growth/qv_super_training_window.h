#pragma once
// Super training: one creature's six effort values, each row with its tier,
// its price and a plus button that trains one step (held: one more every
// 0.1 s). Steps stay pending here and go to the server in one request before
// anything that needs the server's view (closing, resetting, the gain
// windows, unlocking) and when a stat reaches its unlocked cap. Values that
// went out leave the pending map at once: the success drops them, an error
// puts them back, and they are never sent twice. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "client/creatures/qv_effort_value_data_mgr.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVSuperTrainingWindow;

// One stat's row.
class QVEffortValueItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVEffortValueItem)

  engine::Handle<uikit::UISprite> effortValue_icon;
  engine::Handle<uikit::UILabel> effortPointLabel, effortValueLabel, valueLabel, valueCaption;
  engine::Handle<uikit::UIProgressBar> valueProgressBar;
  engine::Handle<engine::GameObject> plusBtn, lockBtn, changeDes, UnlockDes;

  int64_t m_CardId = 0;
  protocol::Ability m_Ability;
  int32_t m_EffortValue = 0;
  const QVEffortValueDataMgr::EffortValue* m_EffortValueItem = nullptr;
  const QVEffortValueDataMgr::EffortValue* m_CurrentValueItem = nullptr;
  const LocalDataProto::QVEffortValueUnlockCondition* m_NextUnlockCondition = nullptr;
  int32_t m_NextCap = 0;  // the cap an unlock raises the stat to
  int32_t m_OwnedPoint = 0;
  bool m_IsPress = false;
  QVSuperTrainingWindow* m_SuperTraningWindow = nullptr;

  void Show(int64_t cardId, const protocol::Ability& ability, QVSuperTrainingWindow* window);
  int32_t GetValueType() const { return m_Ability.type; }
  void OnLongPressPlusBtn(bool pressed);
  void CountPlusValue();
  void OnClickLockBtn();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void ShowChangeText();
  float Progress(int32_t value) const;
  engine::Routine PlusValue();
  void UnLockEffortValue();
  bool m_shown = false;
};

// A stat gain row: what one effort value of the stat is worth now.
class QVEffortValueChangeItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVEffortValueChangeItem)

  engine::Handle<uikit::UISprite> effortValueIcon;
  engine::Handle<uikit::UILabel> propertyNameLabel, changeValueLabel;
  protocol::Ability m_Ability;

  void Show(const protocol::Ability& ability);

 protected:
  void Awake() override;
};

class QVSuperTrainingWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVSuperTrainingWindow)
  static constexpr const char* kAsset = "SuperTraining/SuperTrainingWindow";
  static constexpr int32_t kEffortValueSumMax = 510;
  enum class OpenWindowType : int32_t { None = 0, ResetWindow = 1, GainWindow = 2, GainRoadWindow = 3, CloseWindow = 4 };

  engine::Handle<engine::GameObject> petItemPos, resetBtn, propertyGainBtn, quickGainBtn, closeBtn, questBtn;
  engine::Handle<uikit::UILabel> sumValueLabel;
  engine::Handle<engine::GameObject> effortValueItem;
  std::vector<engine::Handle<engine::GameObject>> slotPointList;
  engine::Handle<uikit::UIGrid> effortValueItemGrid;

  protocol::Card m_CardInfo;
  std::shared_ptr<QVUICharacterBaseItem> m_BaseItem;
  int32_t effortValueSum = 0;
  int32_t m_FullAttribute = 0;
  std::vector<engine::Handle<QVEffortValueItem>> m_EffortValueItemList;
  // Stat type -> steps not yet sent, in the order of first steps.
  std::vector<std::pair<int32_t, int32_t>> m_CurrentPlusValue;
  // Steps sent and not yet answered.
  std::vector<std::pair<int32_t, int32_t>> m_InFlight;
  std::map<int32_t, engine::Handle<QVUIBackpackSlot>> m_SlotItemDict;
  int32_t m_OldValue = 0;
  OpenWindowType m_OpenType = OpenWindowType::None;

  static QVSuperTrainingWindow* GetInstance();
  static QVSuperTrainingWindow* Create(std::shared_ptr<QVUICharacterBaseItem> item);
  void Show(std::shared_ptr<QVUICharacterBaseItem> item);
  void UpdateEffortValueInfo(const protocol::Card& card);
  int32_t EffortValueSum() const { return effortValueSum; }
  void PlusEffortValue(int32_t type, int32_t ownedPoint, bool plus);
  void UploadPlusValue();
  int32_t CountResetReturnValue(int32_t type, int32_t value) const;
  int32_t Pending(int32_t type) const;

  void OnCloseWindow();
  void OnResetEffortValue();
  void OnOpenPropertyGainWindow();
  void OnOpenQuickGainWindow();
  void OnOpenQuestWindow();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CardsIn(const protocol::GetCardsSC& msg);
  QVReplyTable m_replies{"QVSuperTrainingWindow"};
  void ShowWastage();
  void WriteSum();
  bool HasPending() const { return !m_CurrentPlusValue.empty(); }
  engine::Routine DelayUpdateInfo();
  static QVSuperTrainingWindow* m_self;
};
