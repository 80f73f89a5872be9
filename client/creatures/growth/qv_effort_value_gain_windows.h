#pragma once
// Where effort points come from: the gain tips window (a stack window with
// two choices), the enemy gain window (per stat, the elements of the enemies
// that drop its points) and the item gain window, where each tap on an
// owned pack adds it to a batch that one request opens. The stat gain window
// lists what one effort value of each stat is worth now. The last three are
// popups of their own, destroyed when closed. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterPropertyItem;

class QVEffortValueGainTipsWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVEffortValueGainTipsWindow)
  static constexpr const char* kAsset = "SuperTraining/EffortValueGainTipsWindow";

  engine::Handle<engine::GameObject> checkEnemyGain, checkItemGain, bgCloseBtn, closeBtn;
  int64_t m_CardId = 0;

  static QVEffortValueGainTipsWindow* Create(int64_t cardId);
  void Show(int64_t cardId) { m_CardId = cardId; }

 protected:
  void Awake() override;
};

class QVGainItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGainItem)

  engine::Handle<uikit::UISprite> property_icon;
  std::vector<engine::Handle<QVCharacterPropertyItem>> propertyItemList;

  void Show(const std::string& iconName, const std::vector<std::string>& elements);

 protected:
  void Awake() override;
};

class QVGainRoadEnemyWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGainRoadEnemyWindow)
  static constexpr const char* kAsset = "SuperTraining/GainRoadEnemyWindow_UI Root";

  engine::Handle<uikit::UIGrid> peopertyGrid;
  engine::Handle<engine::GameObject> gainItem, closeBtn;

  static QVGainRoadEnemyWindow* Create();
  void Show();

 protected:
  void Awake() override;
};

class QVForcePropGainWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVForcePropGainWindow)
  static constexpr const char* kAsset = "SuperTraining/ForcePropGainWindow_UI Root";

  engine::Handle<uikit::UIGrid> selectGrid, gainGrid;
  engine::Handle<engine::GameObject> confirmBtn, closeBtn;
  std::vector<std::shared_ptr<protocol::ItemMsg>> m_ItemMsgList;
  std::vector<engine::Handle<QVUIEffortValueSlot>> itemSlotList;
  // Item id -> pack and count to open, in the order of first taps.
  std::vector<std::pair<int32_t, protocol::OpenItem>> OpenItemDict;
  std::map<int32_t, engine::Handle<QVUIBackpackSlot>> m_ItemSlotDict;
  std::map<int32_t, int32_t> m_GetEffortValuePointDict;
  int64_t m_CardId = 0;
  int32_t m_SumCount = 0;

  static QVForcePropGainWindow* GetInstance();
  static QVForcePropGainWindow* Create(int64_t cardId);
  void Show(int64_t cardId);
  void OnClickSlot(const QVUIItemBaseItem& item);
  void OnConfirm();
  void OnCloseWindow();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Used();
  bool m_waiting = false;  // a batch is out; confirm waits for its answer
  QVReplyTable m_replies{"QVForcePropGainWindow"};
};

// The stat gain window: one row per effort entry.
class QVPropertyGainWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPropertyGainWindow)
  static constexpr const char* kAsset = "SuperTraining/PropertyGainWindow_UI Root";

  engine::Handle<uikit::UILabel> hpValue, specialAttackValue, specialDefValue, defValue, attackValue, speedValue;
  engine::Handle<uikit::UIGrid> abilityGrid;
  engine::Handle<engine::GameObject> changeValueItem, closeBtn;

  static QVPropertyGainWindow* GetInstance();
  static QVPropertyGainWindow* Create(const std::vector<protocol::Ability>& abilities);
  // The stat points each effort value gives (green above 0) and one change
  // row per entry.
  void Show(const std::vector<protocol::Ability>& abilities);
  void OnCloseWindow();
  // The value label of a stat type; none for other types.
  uikit::UILabel* ValueLabel(int32_t type) const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
