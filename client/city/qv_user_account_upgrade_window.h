#pragma once
// The account level-up window the reward screens open when the player's
// level rose: the old and new level, AP limit and AP, the features unlocked
// at the new level and the next ones to come. One step (level − 1 to level)
// however many levels were gained. Main thread only.

#include <cstdint>
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVAccountUpgradeData {
 public:
  static QVAccountUpgradeData* GetInstance();
  bool IsAccountUpgradeActive() const { return IsUpgradePanelActive; }
  bool IsUpgradePanelActive = false;
};

class QVUserAccountUpgradeWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUserAccountUpgradeWindow)
  static constexpr const char* kAsset = "CommonWindows/TeamUpgrade_UI Root";

  static engine::GameObject* Create();
  void Show();

  engine::Handle<uikit::UILabel> m_titleLabel, m_currPlayerLvLabel, m_oldCharacterLvLabel, m_newCharacterLvLabel,
      m_oldMaxApLabel, m_newMaxApLabel, m_oldCurrApLabel, m_newCurrApLabel, m_nextUnLockLabel;
  engine::Handle<engine::GameObject> m_bgCollider, m_panelRoot, m_haveFunctionState, m_NoneFunctionState,
      m_haveUnLockState, m_NoneUnlockState, m_currUnlockIcon, m_nextUnlockIcon, m_currGird, m_nextGrid;
  int32_t m_playerLv = 0;

 protected:
  void Awake() override;

 private:
  void SetState(int32_t level);
  // The icons of the features that open at this level, and of those at the next.
  void SetCurrUnLock(int32_t level);
  void SetNextUnLock(int32_t level);
  void FillIcons(int32_t level, bool current);
  void Close();
};
