/*
 * Builds the kinds of item slot on top of QVUIItemBaseSlot, each from its own asset. A factory
 * instantiates the asset, fetches the slot component and fills it from an item id or message; it
 * returns null when the asset cannot be made. Taps arrive in ClickHandler, and hold-to-repeat
 * slots call the same handler from a coroutine while the finger stays down, so one set of checks
 * covers both. Results leave as messenger broadcasts or through a callback set by the owner.
 */
#include "client/ui/qv_ui_slot_kinds.h"

#include <algorithm>
#include <string>

#include "client/core/qv_macro.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace {
engine::GameObject* InstantiateAsset(const char* asset, engine::GameObject* parent) {
  // Done on each call, so a factory can be used without any set-up beforehand. Repeated
  // registration must therefore stay harmless.
  qvui::RegisterWidgetKinds();
  engine::GameObject* go = qvui::InstantiateAsset(asset, "slot", parent);
  if (go) {
    go->transform().localScale = engine::Vector3::one();
    go->transform().localPosition = {0, 0, 0};
  }
  return go;
}

}  // namespace

// ---- Review slot ------------------------------------------------------------

void QVUIItemReviewSlot::FindWidgets() {
  QVUIItemBaseSlot::FindWidgets();
  // A label that is already assigned is kept, and only a missing one is searched for by name.
  if (!m_nameLabel) m_nameLabel = qvui::FindDeepComponent<uikit::UILabel>(gameObject(), "NameLabel");
}

void QVUIItemReviewSlot::Init() {
  QVUIItemBaseSlot::Init();
  // Set after the base Init, so this type stands whatever the base assigned.
  m_eSlotType = E_TYPE_SHOW_ATTR;
  if (m_nameLabel) m_nameLabel->set_text("");
}

void QVUIItemReviewSlot::Create(int32_t id) {
  QVUIItemBaseSlot::Create(id);
  // The name is read from the item the slot holds and not from the id. When the id has no record
  // and the slot keeps its old item, the label still matches that item.
  if (m_nameLabel && m_itemData && m_itemData->m_localItem)
    m_nameLabel->set_text(QVGetItemNameByQuality(*m_itemData->m_localItem));
}

QVUIItemReviewSlot* QVUIItemReviewSlot::Create(engine::GameObject* root, engine::Vector3 pos, bool hideCollider) {
  return Create(root, pos, hideCollider, nullptr, true);
}

QVUIItemReviewSlot* QVUIItemReviewSlot::Create(engine::GameObject* root, engine::Vector3 pos, bool hideCollider,
                                               std::shared_ptr<protocol::ItemMsg> itemMsg, bool hideAmountLabel) {
  engine::GameObject* go = InstantiateAsset("Backpack/UIReviewSlot", root);
  if (!go) return nullptr;
  go->transform().localPosition = pos;
  if (auto* box = go->GetComponent<uikit::BoxCollider>()) box->set_enabled(!hideCollider);
  auto* slot = go->GetComponent<QVUIItemReviewSlot>();
  if (!slot) return nullptr;
  if (itemMsg) slot->Create(std::move(itemMsg));
  if (!hideAmountLabel && slot->m_itemIconSetCS && slot->m_itemIconSetCS->m_amountLabel) {
    // The label can be off in two ways, by its own enabled flag or by its object being inactive,
    // so both are dealt with.
    slot->m_itemIconSetCS->m_amountLabel->set_enabled(true);
    slot->HideAmountLabel(false);
  }
  return slot;
}

// ---- Backpack slot ----------------------------------------------------------

void QVUIBackpackSlot::Awake() {
  QVUIItemBaseSlot::Awake();
  m_eSlotType = E_TYPE_BACKPACK;
}

QVUIBackpackSlot* QVUIBackpackSlot::Create(std::shared_ptr<protocol::ItemMsg> item, int32_t index,
                                           engine::GameObject* parent) {
  engine::GameObject* go = InstantiateAsset("Backpack/UIBackpackSlot", parent);
  if (!go) return nullptr;
  char name[16];
  // The padding makes order by name follow the index up to 999: "slot009" comes before "slot010",
  // where "slot9" would come after "slot10".
  std::snprintf(name, sizeof name, "slot%03d", index);
  go->set_name(name);
  auto* slot = go->GetComponent<QVUIBackpackSlot>();
  if (!slot) return nullptr;
  slot->Create(std::move(item));
  slot->m_slotIndex = index;
  slot->OnEnableProc();
  return slot;
}

void QVUIBackpackSlot::OnEnableProc() {
  // The count comes from the item message, so a slot without one keeps its label as it is.
  if (m_itemData && m_itemData->m_pbItem) SetAmountLabelText(m_itemData->m_pbItem->itemCount);
}

void QVUIBackpackSlot::ClickHandler() {
  // The type can be changed from outside after Awake, and a slot that is no longer a backpack slot
  // then ignores clicks.
  if (m_eSlotType != E_TYPE_BACKPACK || IsEmpty()) return;
  if (m_selectedSprite) {
    m_selectedSprite->set_spriteName(QVGetQualityFrameLightSprite(GetItemQuality()));
    m_selectedSprite->gameObject()->SetActive(true);
  }
  events::Messenger::Broadcast<QVUIItemBaseSlot*>(QVMacro::CST_BACKPACK_SHOW_ITEM, this);
  // Sent with this slot as the argument, so the others drop their frames while the one just
  // switched on stays.
  events::Messenger::Broadcast<QVUIItemBaseSlot*>(QVMacro::CST_BACKPACK_HIDE_SELECTED_FRAME, this);
}

// ---- Reward slot ------------------------------------------------------------

void QVUIItemRewardSlot::FindWidgets() {
  QVUIItemBaseSlot::FindWidgets();
  if (!m_nameLabel) m_nameLabel = qvui::FindDeepComponent<uikit::UILabel>(gameObject(), "NameLabel");
  if (!m_checkBoxGo) m_checkBoxGo = gameObject()->FindDeep("CheckBox");
}

void QVUIItemRewardSlot::Init() {
  QVUIItemBaseSlot::Init();
  m_eSlotType = E_TYPE_SHOW_ATTR;
}

engine::GameObject* QVUIItemRewardSlot::Create(int32_t id, int32_t amount, engine::GameObject* parent,
                                               bool isCheckBox, int32_t index, bool hideAmountTxt) {
  engine::GameObject* go = InstantiateAsset("Backpack/UIItemRewardSlot", parent);
  if (!go) return nullptr;
  if (auto* slot = go->GetComponent<QVUIItemRewardSlot>()) slot->Show(id, amount, isCheckBox, index, hideAmountTxt);
  return go;
}

void QVUIItemRewardSlot::Show(int32_t id, int32_t amount, bool isCheckBox, int32_t index, bool hideAmountTxt) {
  // The qualified name picks the base function that fills this slot, since this class has a static
  // Create of its own that makes a new one.
  QVUIItemBaseSlot::Create(id);
  // Hidden in every case, because the amount goes into the name text. hideAmountTxt only decides
  // whether that text includes it.
  HideAmountLabel(true);
  std::string name;
  if (m_itemData && m_itemData->m_localItem) name = QVGetItemNameByQuality(*m_itemData->m_localItem);
  m_slotIndex = index;
  m_isCheckBox = isCheckBox;
  if (!m_nameLabel) return;
  if (hideAmountTxt)
    m_nameLabel->set_text(name);
  else if (id == E_GOLD)
    m_nameLabel->set_text(name + "\n" + std::to_string(amount) + "G");
  else
    m_nameLabel->set_text(name + "\nx" + std::to_string(amount));
}

void QVUIItemRewardSlot::ClickHandler() {
  if (!m_isCheckBox) return;
  // The state and the tick change before the broadcast, so a listener that reads the slot sees the
  // same value as the one it is passed.
  m_isOnCheck = !m_isOnCheck;
  if (m_checkBoxGo) m_checkBoxGo->SetActive(m_isOnCheck);
  events::Messenger::Broadcast<QVUIItemRewardSlot*, bool>(QVMacro::CST_BACKPACK_REWARD_ITEM_ON_CHECK, this,
                                                           m_isOnCheck);
}

// Clears the tick without a broadcast, so listeners are not told of a reset.
void QVUIItemRewardSlot::ResetCheckBox() {
  if (m_checkBoxGo) m_checkBoxGo->SetActive(false);
  m_isOnCheck = false;
}

// ---- Hold to repeat ---------------------------------------------------------

void QVUIHoldToRepeatSlot::FindWidgets() {
  QVUIItemBaseSlot::FindWidgets();
  if (!m_dragScrollView) m_dragScrollView = gameObject()->GetComponent<uikit::UIDragScrollView>();
}

void QVUIHoldToRepeatSlot::OnPressDown() {
  // Ends a routine left from an earlier press, so two never spend side by side.
  StopCoroutine("RepeatRoutine");
  StartCoroutine("RepeatRoutine", RepeatRoutine());
}

void QVUIHoldToRepeatSlot::OnPressUp() {
  // A release before 0.3 s cancels the routine before its first click, and a short tap gets its
  // click from the base instead. Scrolling is switched back on here because the routine turns it
  // off.
  StopCoroutine("RepeatRoutine");
  if (m_dragScrollView) m_dragScrollView->set_enabled(true);
}

engine::Routine QVUIHoldToRepeatSlot::RepeatRoutine() {
  // Due times count from the press, so late frames do not push the repeats back.
  const double start = engine::Time::timeAsDouble();
  // Longer than the 0.25 s long press, so by the first repeat the release can no longer count as a
  // click and nothing is spent twice.
  co_await engine::WaitForSeconds(0.3f);
  // Keeps a drifting finger from scrolling the list while the repeats run.
  if (m_dragScrollView) m_dragScrollView->set_enabled(false);
  ClickHandler();
  for (int n = 1;; ++n) {
    // Repeats fall due 0.4 s, 0.5 s and so on after the press. If a frame comes late at 0.46 s,
    // the next wait is 0.04 s and not 0.1 s; a due time already past gives a wait of 0.
    const double due = start + 0.3 + 0.1 * n;
    co_await engine::WaitForSeconds(static_cast<float>(std::max(0.0, due - engine::Time::timeAsDouble())));
    ClickHandler();
  }
}

// ---- Effort value slot ------------------------------------------------------

QVUIEffortValueSlot* QVUIEffortValueSlot::CreateByInfo(std::shared_ptr<protocol::ItemMsg> itemInfo, int32_t index,
                                                       engine::GameObject* parent, ClickCallBack clickCallBack) {
  engine::GameObject* go = InstantiateAsset("Backpack/UIEffortValueSlot", parent);
  if (!go) return nullptr;
  auto* slot = go->GetComponent<QVUIEffortValueSlot>();
  if (!slot) return nullptr;
  slot->Create(std::move(itemInfo));
  slot->m_ClickCallBack = std::move(clickCallBack);
  slot->m_slotIndex = index;
  // From here on the slot counts down its own copy, and the item message keeps the amount it came
  // with.
  slot->sumCount = slot->GetItemAmount();
  return slot;
}

// For a slot that already holds its item: an empty one would give a sum of 0, and its clicks would
// do nothing.
void QVUIEffortValueSlot::Show(ClickCallBack clickCallBack) {
  m_ClickCallBack = std::move(clickCallBack);
  sumCount = GetItemAmount();
}

void QVUIEffortValueSlot::Init() {
  QVUIItemBaseSlot::Init();
  m_eSlotType = E_TYPE_EFFORT_VALUE;
}

void QVUIEffortValueSlot::ClickHandler() {
  // Nothing left to spend (the slot is on its way out).
  if (IsEmpty() || sumCount <= 0) return;
  --sumCount;
  SetAmountLabelText(sumCount);
  // Called after the count and label are updated but before the slot is destroyed, so the owner
  // gets an item that still exists.
  if (m_ClickCallBack) m_ClickCallBack(*m_itemData);
  if (sumCount == 0) {
    // This may be running inside the routine itself, which would go on repeating. The check on
    // sumCount above stops clicks that arrive before the object is gone.
    StopCoroutine("RepeatRoutine");
    engine::Destroy(gameObject());
  }
}

void QVUIEffortValueSlot::OnDestroy() {
  QVUIItemBaseSlot::OnDestroy();
  // The object still hangs under the grid at this point, so the grid is only flagged to lay itself
  // out later, when the gap can close.
  if (engine::GameObject* parent = gameObject()->parent())
    if (auto* grid = parent->GetComponent<uikit::UIGrid>()) grid->repositionNow = true;
}

// ---- Exp potion slot --------------------------------------------------------

QVUIExpPotionSlot* QVUIExpPotionSlot::CreateByInfo(std::shared_ptr<protocol::ItemMsg> itemInfo) {
  engine::GameObject* go = InstantiateAsset("Backpack/UIExpPotionSlot", nullptr);
  if (!go) return nullptr;
  auto* slot = go->GetComponent<QVUIExpPotionSlot>();
  if (slot) slot->Create(std::move(itemInfo));
  return slot;
}

void QVUIExpPotionSlot::Init() {
  QVUIItemBaseSlot::Init();
  m_eSlotType = E_TYPE_EXP_POTION;
}

void QVUIExpPotionSlot::ClickHandler() {
  // The item's own amount stays unchanged and m_eatingCount rises towards it, so a stack of 2 with
  // 1 eaten shows 1 left.
  if (IsEmpty() || m_eatingCount >= GetItemAmount()) return;
  // The owner is asked before the count goes up, so the callback sees the number without this
  // potion. A slot with no callback counts nothing.
  if (!m_eatingCallBack || !m_eatingCallBack(this)) return;
  ++m_eatingCount;
  SetAmountLabelText(GetItemAmount() - m_eatingCount);
}

// ---- Reward icon slot -------------------------------------------------------

void QVRegnRun::SetItemIconSize(int x, int y) {
  // A direct child is preferred over one of the same name deeper down.
  engine::GameObject* bgSprite = gameObject()->FindChild("BgSprite");
  if (!bgSprite) bgSprite = gameObject()->FindDeep("BgSprite");
  auto* sprite = bgSprite ? bgSprite->GetComponent<uikit::UISprite>() : nullptr;
  if (!sprite) {
    engine::Debug::LogWarning("QVRegnRun: no sprite \"BgSprite\" to size");
    return;
  }
  sprite->width = x;
  sprite->height = y;
}
