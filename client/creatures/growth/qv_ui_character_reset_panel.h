#pragma once
// The individual-value tab of the creature detail window: the six values as
// numbers and as the radar chart (scaled and tinted by the values' reset
// stage), the reroll's costs with up to five locked stats, the reroll
// request, and the backup panel that saves one copy of the values and puts
// it back. The window handles the replies and calls back here. Main thread
// only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/creatures/growth/qv_ability_charts.h"
#include "client/creatures/growth/qv_character_window.h"
#include "generated/config/records.h"
#include "platform/uikit/ui_widget.h"

class QVUIBreakMatSlot;
class QVUICharacterResetPanel;

// The backup panel: current values and the saved copy side by side.
class QVCharacterCopyValue : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterCopyValue)
  engine::Handle<engine::GameObject> m_closeBtn, m_copyValueBtn, m_restoreValueBtn;
  engine::Handle<QVUICharacterResetPanel> m_resetPanel;
  engine::Handle<engine::GameObject> m_currMeshMode, m_copyMeshMode, m_currMode, m_copyMode;
  std::shared_ptr<QVUICharacterBaseItem> m_characterSlotData;
  engine::Handle<engine::GameObject> m_nullCopyState, m_copyAbilityLabel;
  std::vector<int32_t> m_copyAblityList;

  void Show();
  void SetCopyActive(bool on);
  void SetCopyAbilityList();
  void NullCopyState();
  bool IsCopyAbility() const;
  void CloseListen();
  void CopyListen();
  void RestoreListen();
  QVCharacterResetValueMgr* CurrChart() const;
  QVCharacterRestoreValueMgr* CopyChart() const;

 protected:
  void Awake() override;

 private:
  void Send(int32_t msgId, const char* sameKey);
};

class QVUICharacterResetPanel : public QVCharacterTabPanel {
 public:
  ENGINE_CLONEABLE(QVUICharacterResetPanel)
  static constexpr int CST_MAX_LOCK_COUNT = 5;
  static constexpr int32_t kGold = 100000001;
  static constexpr int32_t kCrystal = 100000002;

  // Stat types, in label order: HP, special attack, special defence, speed,
  // defence, attack (the chart's corner order).
  static constexpr int32_t kChartTypes[6] = {1, 4, 5, 6, 3, 2};

  engine::Handle<uikit::UIGrid> m_resetItemNode;
  engine::Handle<engine::GameObject> m_matItemPrefab, m_resetBtn, m_copyBtn, m_questBtn, m_ruleCloseBtn, m_rule;
  engine::Handle<uikit::UILabel> m_hpLabel, m_magAttLabel, m_magdefLabel, m_speedLabel, m_phydefLabel, m_phyAttLabel;
  engine::Handle<engine::GameObject> m_meshNode;
  engine::Handle<QVUICharacterDrawAblityLine> m_drawAblityPanel;
  engine::Handle<uikit::UITexture> m_resetAbilityBg;
  engine::Handle<engine::GameObject> m_abilityMode;
  engine::Handle<QVCharacterCopyValue> m_copyValue;
  engine::Handle<engine::GameObject> m_resetBtnRedPoint, m_resetToggleRedPoint;
  engine::Handle<engine::GameObject> m_effFinish;  // where EffFly's effects land
  engine::Handle<QVCharacterWindow> m_characterWindow;

  std::shared_ptr<QVUICharacterBaseItem> m_characterSlotData;
  std::vector<int32_t> m_abilityList;
  std::vector<int32_t> m_lockIdList;
  const LocalDataProto::QVLocalCharacterResetInfo* m_resetInfo = nullptr;
  int32_t m_oldResetStage = 0;
  std::vector<engine::Handle<QVUIBreakMatSlot>> m_resetItemList;
  int32_t m_costGoldNum = 0;
  int32_t m_costCrystal = 0;
  int32_t m_oldPowerValue = 0;
  std::function<void()> m_finishCallBack;
  // Set by the window between a reroll's reply and the end of its effect:
  // the window animates the chart itself then.
  int32_t m_resetType = 0;

  void Show(const std::shared_ptr<QVUICharacterBaseItem>& item) override { Show(item, true); }
  void Show(const std::shared_ptr<QVUICharacterBaseItem>& item, bool firstShow);
  void Show() { Show(m_characterSlotData, false); }
  void SetAbilityList();
  void SetAbilityLabel(const std::vector<int32_t>& values);
  void AddResetEff(std::function<void()> finish);
  void AddResetEff(engine::GameObject*) {}
  // The left-hand reroll effect; half a second later AddRight runs the kept
  // finish step. EffFly sends an effect on a curve to the finish anchor.
  void AddLeftEff();
  void AddRight();
  void EffFly(engine::GameObject* eff);
  void CheckResetRedPoint(const protocol::Card& card);
  static float SetDrawLineScale(int32_t stage);
  // The radar colour and the number of the background picture of a stage.
  static std::array<float, 4> StageTint(int32_t stage);
  static int StagePicture(int32_t stage);
  void AddLockAttr(int32_t type);
  void UpdateResetNeedMatsItems();
  void ResetListen();
  bool IsMaxStageMax() const;
  // The lock sprite name of a stat's label.
  std::string LockSpriteOf(int32_t type) const;
  uikit::UILabel* LabelOf(int32_t type) const;

  // Merges entries of one item, in the order of each item's first entry.
  static std::vector<LocalDataProto::QVLocalCharacterResetInfo_ResetItem> GetNoneSameItemId(
      const std::vector<LocalDataProto::QVLocalCharacterResetInfo_ResetItem>& list);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ReleaseLocks();
  void SetLockSprite(int32_t type, const char* sprite);
  void ApplyStageLook(int32_t stage);
};
