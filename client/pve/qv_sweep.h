#pragma once
// The sweep results window over the level prepare window: one row per
// sweep run, revealed one after another (reward slots, then the gold and
// experience markers, 0.1 s apart), the list scrolling up as rows gather;
// confirm (and, after a single run, sweep again) at the end; with six rows
// or more a tap on the cover shows them all at once. Main thread only.

#include <cstdint>
#include <vector>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVSweepItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVSweepItem)
  static constexpr float kStep = 0.1f;

  void _DelayEffect();
  void Stop_DelayEffect();
  void StartMoveResult();
  void StopStartMoveResult();
  void AddgradeLvPanel(std::int32_t lastLv);
  // Every marker and slot shown at once, without tween.
  void ShowAll();
  bool Revealing() const { return IsInvoking("DelayEffect"); }

  std::int32_t m_goldNum = 0;
  std::int32_t m_expNum = 0;
  std::int32_t m_sweepNum = 0;
  engine::Handle<uikit::UILabel> m_goldLabel, m_expLabel, m_sweepNumLabel;
  engine::Handle<engine::GameObject> m_addGold, m_addExp;
  engine::Handle<uikit::UIGrid> m_sweepRewardNode;
  std::vector<engine::Handle<engine::GameObject>> m_rewardItemList;
  std::vector<engine::Handle<engine::GameObject>> m_revealList;
  engine::Handle<engine::GameObject> m_nullItemSate;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void DelayEffect();
};

class QVSweep : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVSweep)
  static constexpr const char* kAsset = "Sweep/Sweep";
  static constexpr const char* kRowAsset = "Sweep/SweepItem";
  static constexpr const char* kSlotAsset = "Backpack/UIItemRewardSlot";
  static constexpr int kSkipRows = 6;

  static QVSweep* Create(const protocol::StartWipeSC& reply, engine::GameObject* parent);
  static QVSweep* GetInstance() { return m_self; }
  // Without a prepare window the window keeps its lists itself; tests start
  // them afresh with the level last seen.
  static void ResetStandIn(std::int32_t lastAccountLv);
  static const std::vector<engine::Handle<engine::GameObject>>& Rows();

  void StartSweep(const protocol::StartWipeSC& reply);
  void StartResult();
  void NextSweepResult();
  void InstantiatePetCard(QVSweepItem& row, std::int32_t itemId);
  void ClearSweepPrefreb();
  void ConfirmListen();
  void SweepAgainListen();
  void CoverListen();
  void AddgradeLvPanel(std::int32_t lastLv);
  // A row has popped its last object.
  void RowDone(QVSweepItem& row);

  engine::Handle<engine::GameObject> m_confirmBtn;
  engine::Handle<uikit::UIGrid> m_sweepGrid;
  engine::Handle<engine::GameObject> m_coverSprite;
  engine::Handle<uikit::UIPanel> m_sweepScrollView;
  bool stopAnimation = true;
  engine::Handle<engine::GameObject> m_oneSweepState;
  engine::Handle<engine::GameObject> m_moreSweepState;
  engine::Handle<engine::GameObject> m_sweepAgainBtn;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void _DelaySweepGridPos();
  void DelaySweepGridPos();
  void DelayTenSweepPos();
  void ShowConfirm();
  static QVSweep* m_self;
};
