#pragma once
// The backpack window: one slot per backpack record over five tabs (all,
// equipment, plan, material, other) that partition the items, the detail
// panel beside them, and slots that leave at amount 0 and arrive with new
// records. A window of the stack (id 54). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVItemAttrShowPanel;
class QVUIBackpackSlot;
class QVUIItemBaseSlot;

class QVBackpackWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVBackpackWindow)
  static constexpr const char* kAsset = "Windows/BackpackWindow";
  static constexpr int kEmptySlots = 16;

  static QVBackpackWindow* Create();
  static QVBackpackWindow* GetInstance() { return m_self; }
  void CloseWindow();

  void ShowAllItem();
  void ShowAllEquipments();
  void ShowAllPlans();
  void ShowAllMaterials();
  void ShowAllOthers();
  // The tabs: each shows its list when its toggle has just been turned on.
  void OnAllItemToggle() { OnTabToggle(m_allItemToggle, &QVBackpackWindow::ShowAllItem); }
  void OnEquipmentToggle() { OnTabToggle(m_equipmentToggle, &QVBackpackWindow::ShowAllEquipments); }
  void OnPlanToggle() { OnTabToggle(m_planToggle, &QVBackpackWindow::ShowAllPlans); }
  void OnMaterialToggle() { OnTabToggle(m_materialToggle, &QVBackpackWindow::ShowAllMaterials); }
  void OnOtherToggle() { OnTabToggle(m_otherToggle, &QVBackpackWindow::ShowAllOthers); }
  void ReshowSlots();
  bool IsExistInSlots(int32_t itemId) const;

  const std::vector<engine::Handle<QVUIBackpackSlot>>& Slots() const { return m_slotsList; }
  QVItemAttrShowPanel* AttrPanel() const { return m_showAttrPanel.Get(); }

  engine::Handle<engine::GameObject> m_closeBtn;
  engine::Handle<QVItemAttrShowPanel> m_showAttrPanel;
  engine::Handle<uikit::UIGrid> m_allItemsGrid;
  engine::Handle<uikit::UIGrid> m_emptySlotGrid;
  engine::Handle<uikit::UIToggle> m_allItemToggle, m_equipmentToggle, m_planToggle, m_materialToggle, m_otherToggle;
  engine::Handle<uikit::UIPanel> m_clipPanel;
  uikit::Vector2 m_clipOffset;
  engine::Vector3 m_clipPos;
  int m_slotCount = 0;
  int m_count = 0;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class Order { Creation, PiecesFirst, ChestsFirst };
  void ShowTab(const std::function<bool(int32_t)>& test, Order order, bool selectFirstBall);
  void FollowTab(QVUIBackpackSlot* firstShown);
  void AddSlot(const std::shared_ptr<protocol::ItemMsg>& record);
  void DelayClipPanel();
  void DelayNode();
  void OnShowItem(QVUIItemBaseSlot* slot);
  void OnAmount(int64_t itemId, int32_t amount);
  void OnSellEquipment(int64_t id, int32_t amount);
  void UpdateAllItems();
  void OnTabToggle(const engine::Handle<uikit::UIToggle>& toggle, void (QVBackpackWindow::*show)());

  std::vector<engine::Handle<QVUIBackpackSlot>> m_slotsList;
  static QVBackpackWindow* m_self;
};
