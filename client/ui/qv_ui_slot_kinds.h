#pragma once
// The item slot kinds several screens share: a read-only review slot, a
// reward slot (name, amount, optional check box), two hold-to-repeat slots
// for spending consumables one by one, and the evolution material slot.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/ui/qv_ui_item_slot.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_layout.h"

class QVUIItemReviewSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUIItemReviewSlot)

  engine::Handle<uikit::UILabel> m_nameLabel;

  void Init() override;
  using QVUIItemBaseSlot::Create;
  void Create(int32_t id) override;

  static QVUIItemReviewSlot* Create(engine::GameObject* root, engine::Vector3 pos, bool hideCollider);
  static QVUIItemReviewSlot* Create(engine::GameObject* root, engine::Vector3 pos, bool hideCollider,
                                    std::shared_ptr<protocol::ItemMsg> itemMsg, bool hideAmountLabel);

 protected:
  void FindWidgets() override;
};

// One backpack record as an icon with its amount; a tap selects it and
// tells the backpack window (CST_BACKPACK_SHOW_ITEM, then
// CST_BACKPACK_HIDE_SELECTED_FRAME). Never takes a dragged item.
class QVUIBackpackSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUIBackpackSlot)

  // Loads "Backpack/UIBackpackSlot" under `parent`, named "slot{index:d3}",
  // showing the shared record.
  static QVUIBackpackSlot* Create(std::shared_ptr<protocol::ItemMsg> item, int32_t index, engine::GameObject* parent);
  using QVUIItemBaseSlot::Create;

  void OnEnableProc() override;
  void Init() override { QVUIItemBaseSlot::Init(); }
  void Deinit() override { QVUIItemBaseSlot::Deinit(); }
  void ClickHandler() override;
  bool Replace(QVUIItemBaseSlot*) override { return false; }

 protected:
  void Awake() override;
};

class QVUIItemRewardSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUIItemRewardSlot)

  static constexpr int32_t E_GOLD = 100000001;

  engine::Handle<uikit::UILabel> m_nameLabel;
  engine::Handle<engine::GameObject> m_checkBoxGo;
  bool m_isCheckBox = false;
  bool m_isOnCheck = false;

  void Init() override;
  void ClickHandler() override;
  using QVUIItemBaseSlot::Create;
  static engine::GameObject* Create(int32_t id, int32_t amount, engine::GameObject* parent,
                                    bool isCheckBox = false, int32_t index = 0, bool hideAmountTxt = false);
  void Show(int32_t id, int32_t amount, bool isCheckBox, int32_t index, bool hideAmountTxt);
  void ResetCheckBox();

 protected:
  void FindWidgets() override;
};

// Shared by the two hold-to-repeat kinds: holding spends one at 0.3 s and one
// more every 0.1 s.
class QVUIHoldToRepeatSlot : public QVUIItemBaseSlot {
 public:
  engine::Handle<uikit::UIDragScrollView> m_dragScrollView;

  void LongPressed(QVUIItemBaseSlot*, bool) override {}
  void OnPressDown() override;
  void OnPressUp() override;

 protected:
  QVUIHoldToRepeatSlot() = default;
  QVUIHoldToRepeatSlot(const QVUIHoldToRepeatSlot& other) : QVUIItemBaseSlot(other) {}
  void FindWidgets() override;

 private:
  engine::Routine RepeatRoutine();
};

class QVUIEffortValueSlot : public QVUIHoldToRepeatSlot {
 public:
  ENGINE_CLONEABLE(QVUIEffortValueSlot)
  using ClickCallBack = std::function<void(const QVUIItemBaseItem&)>;

  int32_t sumCount = 0;
  ClickCallBack m_ClickCallBack;

  static QVUIEffortValueSlot* CreateByInfo(std::shared_ptr<protocol::ItemMsg> itemInfo, int32_t index,
                                           engine::GameObject* parent, ClickCallBack clickCallBack);
  void Show(ClickCallBack clickCallBack);
  void Init() override;
  void ClickHandler() override;

 protected:
  void OnDestroy() override;
};

class QVUIExpPotionSlot : public QVUIHoldToRepeatSlot {
 public:
  ENGINE_CLONEABLE(QVUIExpPotionSlot)

  int32_t m_eatingCount = 0;
  std::function<bool(QVUIExpPotionSlot*)> m_eatingCallBack;

  static QVUIExpPotionSlot* CreateByInfo(std::shared_ptr<protocol::ItemMsg> itemInfo);
  void Init() override;
  void ClickHandler() override;
};

class QVUIEvolveMatSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUIEvolveMatSlot)
};

// The reward or cost icon of "Windows/QVItemIcon": shows an item and ignores
// taps (press, long press and double click stay the base slot's).
class QVRegnRun : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVRegnRun)
  QVRegnRun() = default;

  void ClickHandler() override {}
  // Width and height of the slot's sprite "BgSprite".
  void SetItemIconSize(int x, int y);
};
