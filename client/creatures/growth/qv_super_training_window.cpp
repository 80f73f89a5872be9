/*
 * Trains one creature's stats step by step, counting locally first and letting the server confirm
 * afterwards. Create builds the window and Show clones one row per ability entry; a held plus
 * button runs the row's coroutine, which pays for a step and broadcasts it, and the window adds it
 * to the pending list. An upload moves the pending steps to the in-flight list and sends them. The
 * card list that comes back replaces the window's card and carries out the action that m_OpenType
 * kept waiting, or else refreshes the rows. Rows and window share effortValueSum and
 * m_FullAttribute, so a step on one row changes what the others may still spend.
 */
#include "client/creatures/growth/qv_super_training_window.h"

#include <algorithm>
#include <cstdio>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/creatures/growth/qv_effort_value_gain_windows.h"
#include "client/creatures/growth/qv_wastage_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_drama_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using Tier = QVEffortValueDataMgr::EffortValue;

constexpr const char* kOwner = "QVSuperTrainingWindow";

QVEffortValueDataMgr& Effort() { return *QVEffortValueDataMgr::GetInstance(); }

void Popup(const char* key) { QVPopupWindow::ShowPopupWindow(uikit::Localization::Get(key)); }

engine::GameObject* FindGo(engine::GameObject* root, const char* path) { return qvui::Child(root, path, kOwner); }

// An empty handle is skipped, so a part missing from the asset costs only that part and not the
// whole row.
void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// A float as plain decimal text without trailing zeros.
std::string Plain(float v) {
  char buf[32];
  // Fixed notation guarantees a decimal point, so the stripping below can't eat the zeros of a
  // whole number: 10 prints as 10.0000, shrinks to "10." and ends as "10", while 1.5 goes from
  // 1.5000 to "1.5".
  std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.00001 rounds to -0.0000 and would otherwise show as "-0".
  return s == "-0" ? "0" : s;
}

// Adds to the entry of the same type or appends a new one, so each type appears once and the order
// of first steps is kept. Merging (1,3) into {(1,2)} gives {(1,5)}; merging (4,1) then gives
// {(1,5),(4,1)}.
void Merge(std::vector<std::pair<int32_t, int32_t>>& into, int32_t type, int32_t count) {
  auto it = std::find_if(into.begin(), into.end(), [&](const auto& p) { return p.first == type; });
  if (it == into.end()) into.emplace_back(type, count);
  else it->second += count;
}

}  // namespace

// ---- row ----

void QVEffortValueItem::Awake() {
  engine::GameObject* r = gameObject();
  effortValue_icon = qvui::Part<uikit::UISprite>(r, "Icon", kOwner);
  effortPointLabel = qvui::Part<uikit::UILabel>(r, "ChangeDes/EffortPointLabel", kOwner);
  effortValueLabel = qvui::Part<uikit::UILabel>(r, "ChangeDes/EffortValueLabel", kOwner);
  valueLabel = qvui::Part<uikit::UILabel>(r, "ValueLabel", kOwner);
  valueCaption = qvui::Part<uikit::UILabel>(r, "ValueLabelCaption", kOwner);
  valueProgressBar = qvui::Part<uikit::UIProgressBar>(r, "ValueProgressBar", kOwner);
  plusBtn = FindGo(r, "PlusBtn");
  lockBtn = FindGo(r, "LockBtn");
  changeDes = FindGo(r, "ChangeDes");
  UnlockDes = FindGo(r, "UnlockDes");
  // Press and release both arrive here, told apart by the flag.
  if (plusBtn) uikit::UIEventListener::Get(plusBtn.Get())->onPress = [this](engine::GameObject*, bool p) { OnLongPressPlusBtn(p); };
  qvui::OnClick(lockBtn.Get(), [this] { OnClickLockBtn(); });
}

void QVEffortValueItem::OnEnable() {
  // The item count may have changed while the row was disabled. Before the first Show there is no
  // tier, so no cost item to look up.
  if (m_shown && m_EffortValueItem)
    m_OwnedPoint = QVItemDataMgr::GetBackEffortValueById(m_EffortValueItem->m_BaseStatCostItem);
}

// Scales the fill within the tier by the tier's stage. For value 50 in a tier with cap 100, stage
// 1 of 2, this gives 0.5 * 0.5 = 0.25; the bar is full only at the cap of the last stage. The zero
// checks guard both divisions, and the casts keep them from truncating to whole numbers.
float QVEffortValueItem::Progress(int32_t value) const {
  if (!m_EffortValueItem || m_EffortValueItem->m_BaseStatMaxCount == 0) return 0.0f;
  const int32_t phases = Effort().GetEffortValueMaxPhase(m_EffortValueItem->m_BaseStatType);
  if (phases == 0) return 0.0f;
  return (static_cast<float>(value) / static_cast<float>(m_EffortValueItem->m_BaseStatMaxCount)) *
         (static_cast<float>(m_EffortValueItem->m_BaseStatStage) / static_cast<float>(phases));
}

// Also used for each refresh, so everything the row derived earlier is replaced here. Two tiers
// are kept apart: m_EffortValueItem follows the value and sets price and text, while
// m_CurrentValueItem follows the card's baseStatId and sets the cap the row may reach.
void QVEffortValueItem::Show(int64_t cardId, const protocol::Ability& ability, QVSuperTrainingWindow* window) {
  m_CardId = cardId;
  m_Ability = ability;
  m_SuperTraningWindow = window;
  m_EffortValue = ability.value;
  const Tier* shown = Effort().GetEffortValueIdByPhase(ability.type, ability.value);
  // At a tier's cap with the next tier unlocked: the next step's tier.
  if (shown && shown->m_BaseStatId != ability.baseStatId)
    shown = Effort().GetEffortValueIdByPhase(ability.type, ability.value + 1);
  // With caps of 100 and 200 for example, value 100 under the second tier's id belongs to the
  // first tier by value, so 101 was looked up and the row shows 100/200 at the second tier's
  // price.
  m_EffortValueItem = shown;
  m_CurrentValueItem = Effort().GetEffortValueInfoById(ability.baseStatId);
  const Tier* next = m_CurrentValueItem && m_CurrentValueItem->m_NextStatId
                         ? Effort().GetEffortValueInfoById(m_CurrentValueItem->m_NextStatId)
                         : nullptr;
  // Points into the tier's own data, so it holds only as long as the manager keeps its table. Null
  // means there is no next tier or it has no condition, and OnClickLockBtn relies on that.
  m_NextUnlockCondition = next && next->m_UnlockCondition ? &*next->m_UnlockCondition : nullptr;
  m_NextCap = next ? next->m_BaseStatMaxCount : 0;
  // With no tier the widgets stay as they were, but the type and value are already stored, so
  // GetValueType still answers.
  if (!m_EffortValueItem) return;
  // The row's icon shows its stat; the caption names it beside the figure.
  if (valueCaption) valueCaption->set_text(QVEffortValueDataMgr::GetEffortValueTypeString(ability.type));
  if (valueProgressBar) valueProgressBar->set_value(Progress(m_EffortValue));
  if (valueLabel)
    valueLabel->set_text(std::to_string(m_EffortValue) + "/" + std::to_string(m_EffortValueItem->m_BaseStatMaxCount));
  // An unknown unlocked tier gives cap 0, which sends the row to the capped branch with neither
  // plus nor lock button.
  const int32_t cap = m_CurrentValueItem ? m_CurrentValueItem->m_BaseStatMaxCount : 0;
  if (m_EffortValue < cap) {
    SetActive(plusBtn, true);
    SetActive(changeDes, true);
    if (valueLabel) valueLabel->gameObject()->SetActive(true);
    SetActive(UnlockDes, false);
    SetActive(lockBtn, false);
  } else {
    // The last tier has m_NextStatId 0 and so offers nothing to unlock.
    SetActive(lockBtn, m_CurrentValueItem && m_CurrentValueItem->m_NextStatId != 0);
    SetActive(plusBtn, false);
    if (valueLabel) valueLabel->gameObject()->SetActive(false);
    SetActive(changeDes, false);
    SetActive(UnlockDes, true);
    // With the figure and the price hidden, this line says which stat stands at its cap.
    if (auto* capped = UnlockDes ? UnlockDes->GetComponent<uikit::UILabel>() : nullptr)
      capped->set_text(uikit::Localization::Format(
          "EFFORT_VALUE_AT_CAP", QVEffortValueDataMgr::GetEffortValueTypeString(ability.type), cap));
  }
  gameObject()->SetActive(true);
  ShowChangeText();
  if (effortValue_icon) {
    effortValue_icon->set_spriteName(std::to_string(m_EffortValueItem->m_BaseStatType));
    effortValue_icon->MakePixelPerfect();
  }
  // Replaces the locally reduced count with the one from the item data.
  m_OwnedPoint = QVItemDataMgr::GetBackEffortValueById(m_EffortValueItem->m_BaseStatCostItem);
  m_shown = true;
}

void QVEffortValueItem::ShowChangeText() {
  if (!m_EffortValueItem) return;
  const std::string name = QVEffortValueDataMgr::GetEffortValueTypeString(m_EffortValueItem->m_BaseStatType);
  if (effortPointLabel)
    effortPointLabel->set_text(uikit::Localization::Format("EFFORT_POINT", m_EffortValueItem->m_BaseStatCost, name));
  if (effortValueLabel) effortValueLabel->set_text(uikit::Localization::Format("EFFORT_VALUE", 1, name));
}

void QVEffortValueItem::OnLongPressPlusBtn(bool pressed) {
  // A release followed quickly by a new press would otherwise find the old loop still waiting, see
  // m_IsPress true again and leave two loops running at double speed. On release the new coroutine
  // ends at once, because the flag is false.
  StopCoroutine("PlusValue");
  m_IsPress = pressed;
  StartCoroutine("PlusValue", PlusValue());
}

engine::Routine QVEffortValueItem::PlusValue() {
  while (m_IsPress) {
    // Counted before the wait, so a short tap still trains one step.
    CountPlusValue();
    co_await engine::WaitForSeconds(0.1f);
  }
}

// Tries to train one step: it picks the tier of the new value, checks the total, the price and the
// cap in that order, and changes state only after all three pass.
void QVEffortValueItem::CountPlusValue() {
  if (!m_SuperTraningWindow || !m_EffortValueItem) return;
  QVSuperTrainingWindow& w = *m_SuperTraningWindow;
  // The step is priced by the tier it lands in, not the one it leaves: going from 100 to 101
  // across a cap of 100 already costs the second tier's price. Null means no tier holds the next
  // value.
  const Tier* next = Effort().GetEffortValueIdByPhase(m_Ability.type, m_EffortValue + 1);
  if (next && next->m_BaseStatId != m_EffortValueItem->m_BaseStatId) {
    m_EffortValueItem = next;
    ShowChangeText();
  }
  // The sum covers all rows and includes unsent steps, since PlusEffortValue raises it at once. At
  // 509 one more step passes; at 510 none does.
  if (w.EffortValueSum() >= QVSuperTrainingWindow::kEffortValueSumMax) {
    Popup("EFFORT_VALUE_OUT");
    return;
  }
  const int32_t price = m_EffortValueItem->m_BaseStatCost;
  // The stat's own points are used first and m_FullAttribute fills the gap. With 3 owned, 4 in
  // m_FullAttribute and a price of 5, the step is allowed because 7 covers it.
  if (m_OwnedPoint < price && m_OwnedPoint + w.m_FullAttribute < price) {
    Popup("NO_EFFORT_VALUE_POINT");
    return;
  }
  const int32_t cap = m_CurrentValueItem ? m_CurrentValueItem->m_BaseStatMaxCount : 0;
  if (!next || m_EffortValue >= cap) return;
  // Has to come before m_OwnedPoint is lowered, as the gap is measured from the old count. In the
  // example it takes 5 - 3 = 2, leaving 2 there and 0 owned. The broadcast below also needs the
  // lowered value, which its handler writes to a slot.
  if (m_OwnedPoint < price) w.m_FullAttribute -= price - m_OwnedPoint;
  ++m_EffortValue;
  m_OwnedPoint = std::max(0, m_OwnedPoint - price);
  if (valueLabel)
    valueLabel->set_text(std::to_string(m_EffortValue) + "/" + std::to_string(m_EffortValueItem->m_BaseStatMaxCount));
  if (valueProgressBar) valueProgressBar->set_value(Progress(m_EffortValue));
  events::Messenger::Broadcast<int32_t, int32_t, bool>(QVMacro::PLUS_EFFORT_VALUE, m_Ability.type, m_OwnedPoint, true);
  // The step that fills the tier was broadcast first, so it is already pending when the upload is
  // triggered and goes out with the rest.
  if (m_EffortValue >= cap) {
    Popup("EFFORT_VALUE_MAX");
    m_IsPress = false;
    StopCoroutine("PlusValue");
    events::Messenger::Broadcast<>(QVMacro::UP_LOAD_PLUS_CALUE);
  }
}

void QVEffortValueItem::OnClickLockBtn() {
  if (!m_NextUnlockCondition) {
    Popup("EFFORT_VALUE_MAX");
    return;
  }
  // Pending steps go out before the unlock is offered, so the server gets them ahead of any unlock
  // request.
  events::Messenger::Broadcast<>(QVMacro::UP_LOAD_PLUS_CALUE);
  std::vector<protocol::ItemMsg> cost;
  for (const auto& c : m_NextUnlockCondition->m_CostItemList) {
    protocol::ItemMsg& m = cost.emplace_back();
    m.itemId = c.m_CostItemId;
    m.itemCount = c.m_CostItemCount;
  }
  const std::string name = QVEffortValueDataMgr::GetEffortValueTypeString(m_Ability.type);
  // The offer names the cap the unlock reaches, not the one already full.
  QVWastageWindow::Create(uikit::Localization::Get("EFFORT_VALUE_DEBLOCKING_MAX"),
                          uikit::Localization::Format("EFFORT_VALUE_DEBLOCKING_CONTENT", name, m_NextCap), cost,
                          [id = m_CardId, type = m_Ability.type] {
                            // Id and type are captured by value, so confirming doesn't depend on
                            // the row still existing.
                            QVEffortValueDataMgr::SendUnlockEffortValueMessage(id, type);
                          });
}

// ---- stat gain row ----

void QVEffortValueChangeItem::Awake() {
  engine::GameObject* r = gameObject();
  effortValueIcon = qvui::Part<uikit::UISprite>(r, "Icon", kOwner);
  propertyNameLabel = qvui::Part<uikit::UILabel>(r, "NameLabel", kOwner);
  changeValueLabel = qvui::Part<uikit::UILabel>(r, "ChangeLabel", kOwner);
}

void QVEffortValueChangeItem::Show(const protocol::Ability& ability) {
  m_Ability = ability;
  if (effortValueIcon) effortValueIcon->set_spriteName(std::to_string(ability.type));
  if (propertyNameLabel) propertyNameLabel->set_text(QVEffortValueDataMgr::GetEffortValueTypeString(ability.type));
  // The worth comes from the tier that the present value falls in; without one the row shows 0.
  const Tier* tier = Effort().GetEffortValueIdByPhase(ability.type, ability.value);
  if (changeValueLabel) changeValueLabel->set_text(Plain(tier ? tier->m_abilityTransform : 0.0f));
  gameObject()->SetActive(true);
}

// ---- window ----

QVSuperTrainingWindow* QVSuperTrainingWindow::m_self = nullptr;

// Null until a window has run Awake, and again once that window is destroyed.
QVSuperTrainingWindow* QVSuperTrainingWindow::GetInstance() { return m_self; }

// Returns null if the creature, the asset, the instance, the component or the window slot is
// missing. The checks here are what lets Show use the item and its card without testing them.
QVSuperTrainingWindow* QVSuperTrainingWindow::Create(std::shared_ptr<QVUICharacterBaseItem> item) {
  QVCharacterGrowthKinds::Register();
  if (!item || !item->m_pbCharacter) {
    engine::Debug::LogError(std::string(kOwner) + ": no creature to train");
    return nullptr;
  }
  engine::GameObject* tpl = engine::Resources::Load(kAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string(kOwner) + ": missing window asset \"" + kAsset + "\"");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tpl);
  if (!go) return nullptr;
  auto* w = go->GetComponent<QVSuperTrainingWindow>();
  // The instance exists by now, so a failure from here on must destroy it or it would stay in the
  // scene.
  if (!w || !QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_SUPER_TRAINING, go)) {
    engine::Destroy(go);
    return nullptr;
  }
  // Show fills the parts and slot anchors that Awake looked up, so it can't run before the
  // instance is awake.
  w->Show(std::move(item));
  return w;
}

void QVSuperTrainingWindow::Awake() {
  m_self = this;
  engine::GameObject* r = gameObject();
  petItemPos = FindGo(r, "PetItemPos");
  resetBtn = FindGo(r, "ResetBtn");
  propertyGainBtn = FindGo(r, "PropertyGainBtn");
  quickGainBtn = FindGo(r, "QuickGainBtn");
  closeBtn = FindGo(r, "CloseBtn");
  questBtn = FindGo(r, "QuestBtn");
  sumValueLabel = qvui::Part<uikit::UILabel>(r, "SumValueLabel", kOwner);
  effortValueItem = FindGo(r, "EffortValueItem");
  effortValueItemGrid = qvui::Part<uikit::UIGrid>(r, "EffortValueItemGrid", kOwner);
  if (engine::GameObject* points = FindGo(r, "SlotPoints"))
    for (engine::GameObject* p : points->children()) slotPointList.emplace_back(p);
  qvui::OnClick(closeBtn.Get(), [this] { OnCloseWindow(); });
  qvui::OnClick(resetBtn.Get(), [this] { OnResetEffortValue(); });
  qvui::OnClick(propertyGainBtn.Get(), [this] { OnOpenPropertyGainWindow(); });
  qvui::OnClick(quickGainBtn.Get(), [this] { OnOpenQuickGainWindow(); });
  qvui::OnClick(questBtn.Get(), [this] { OnOpenQuestWindow(); });
  if (QVAppManager::IsApCheck()) SetActive(quickGainBtn, false);
}

void QVSuperTrainingWindow::OnEnable() {
  // The handlers live only while the window is enabled; OnDisable takes them down. Success of an
  // unlock or a reset changes nothing here, because new values reach the rows through CardsIn.
  m_replies
      .OnDone(
          ProtocolId::E_EFFORT_VALUE_ADD_1451, [this] { m_InFlight.clear(); },
          [this](const QVReplyTable::Frame& rsp) {
            // Refused: the sent steps wait again, ahead of newer ones.
            std::vector<std::pair<int32_t, int32_t>> back = std::move(m_InFlight);
            // A moved-from vector has no guaranteed content, so it is emptied explicitly.
            m_InFlight.clear();
            // With (1,3) refused and (1,2),(4,1) taken since, the pending list becomes
            // (1,5),(4,1).
            for (const auto& [type, count] : m_CurrentPlusValue) Merge(back, type, count);
            m_CurrentPlusValue = std::move(back);
            QVReplyTable::ShowRefusal(rsp);
          })
      .OnDone(ProtocolId::E_EFFORT_VALUE_UNLOCK_1452, [] {})
      .OnDone(ProtocolId::E_EFFORT_VALUE_RESET_1453, [] {})
      .On<protocol::GetCardsSC>(
          ProtocolId::E_GET_CHARACTER_LIST_1401, [this](const protocol::GetCardsSC& msg) { CardsIn(msg); },
          [this](const QVReplyTable::Frame& rsp) {
            QVReplyTable::ShowRefusal(rsp);
            // CardsIn normally does the waiting close, and a refused list never gets there, so the
            // window would stay open without this.
            if (m_OpenType == OpenWindowType::CloseWindow) QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_SUPER_TRAINING);
          })
      .Listen(this);
  events::Messenger::AddListener<int32_t, int32_t, bool>(
      QVMacro::PLUS_EFFORT_VALUE, this, [this](int32_t t, int32_t own, bool plus) { PlusEffortValue(t, own, plus); });
  events::Messenger::AddListener<>(QVMacro::UP_LOAD_PLUS_CALUE, this, [this] { UploadPlusValue(); });
  // Item counts may have changed while the window was disabled. On the first enable the map is
  // still empty, since Show fills it later.
  for (auto& [type, slot] : m_SlotItemDict) {
    if (!slot || slot->IsEmpty() || !slot->m_itemData->m_pbItem) continue;
    if (QVItemDataMgr::Entry e = QVItemDataMgr::GetBackEffortValueItemMsgById(slot->m_itemData->m_pbItem->itemId)) {
      slot->Create(e);
      slot->SetAmountLabelText(e->itemCount);
    }
  }
}

void QVSuperTrainingWindow::OnDisable() {
  m_replies.Stop();
  events::Messenger::RemoveListener<int32_t, int32_t, bool>(QVMacro::PLUS_EFFORT_VALUE, this);
  events::Messenger::RemoveListener<>(QVMacro::UP_LOAD_PLUS_CALUE, this);
  // Called directly because the upload listener was removed just above and a broadcast would no
  // longer reach this window.
  if (HasPending()) UploadPlusValue();
}

void QVSuperTrainingWindow::OnDestroy() {
  // A newer window may already have taken m_self, and its pointer must survive the end of this
  // one.
  if (m_self == this) m_self = nullptr;
  // m_CardInfo changes only through cards handed to the window, so the comparison leaves out steps
  // that were merely counted locally.
  QVCombatPowerUpdateWindow::Create(m_OldValue, QVCharacterDataMgr::SharedInstance()->GetPetPowerNum(m_CardInfo));
}

// Meant to run once per window: it appends rows and creates slots without removing earlier ones.
// Later changes go through UpdateEffortValueInfo.
void QVSuperTrainingWindow::Show(std::shared_ptr<QVUICharacterBaseItem> item) {
  m_BaseItem = std::move(item);
  // A copy, so changes to the shared card show up here only when CardsIn takes them over.
  m_CardInfo = *m_BaseItem->m_pbCharacter;
  m_OldValue = QVCharacterDataMgr::SharedInstance()->GetPetPowerNum(m_CardInfo);
  // The creature's cell is only a picture here; with its collider off it takes no touches.
  if (petItemPos)
    if (QVUICharacterBaseSlot* cell =
            QVUICharacterBaseSlot::Create(std::make_shared<protocol::Card>(m_CardInfo), petItemPos.Get()))
      if (auto* box = cell->gameObject()->GetComponent<uikit::BoxCollider>()) box->set_enabled(false);

  const std::vector<QVItemDataMgr::Entry> items = QVItemDataMgr::GetEffortValueItemMsg();
  if (items.size() > slotPointList.size())
    engine::Debug::LogWarning(std::string(kOwner) + ": more effort items than slot anchors; the rest are not shown");
  for (size_t i = 0; i < items.size() && i < slotPointList.size(); ++i) {
    QVUIBackpackSlot* slot = QVUIBackpackSlot::Create(items[i], static_cast<int32_t>(i), slotPointList[i].Get());
    if (!slot) continue;
    slot->transform().localScale = {0.7f, 0.7f, 0.7f};
    slot->m_eSlotType = QVUIItemBaseSlot::E_TYPE_NONE;
    // Keyed by stat type so that a step can find its slot. Key 0 is the slot that shows
    // m_FullAttribute.
    m_SlotItemDict[Effort().GetEffortValueTypeForCostItemId(items[i]->itemId)] = slot;
  }

  // Sorted in a copy, which fixes the row order by type and leaves the card's own order alone.
  std::vector<protocol::Ability> entries = m_CardInfo.hardAbility;
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.type < b.type; });
  effortValueSum = 0;
  if (effortValueItem && effortValueItemGrid) {
    for (const protocol::Ability& a : entries) {
      engine::GameObject* go = engine::Instantiate(effortValueItem.Get(), effortValueItemGrid->gameObject());
      go->set_name("EffortValueItem" + std::to_string(a.type));
      go->SetActive(true);
      auto* row = go->GetComponent<QVEffortValueItem>();
      if (!row) continue;
      row->Show(m_CardInfo.id, a, this);
      m_EffortValueItemList.emplace_back(row);
      effortValueSum += a.value;
    }
    // Done once after the loop, when all rows are in the grid.
    effortValueItemGrid->Reposition();
  }
  WriteSum();

  m_FullAttribute = 0;
  const std::string universal = uikit::Localization::Get("FULL_ATTRIBUTE");
  for (const auto* row : QVItemDataMgr::GetEffortValueLocalInfo()) {
    // rfind with position 0 is a prefix test. Only the first item whose name starts with the text
    // is used, and the amount stays 0 if the player holds none.
    if (row->m_name.rfind(universal, 0) != 0) continue;
    if (QVItemDataMgr::Entry held = QVItemDataMgr::SharedInstance()->GetPbItemInfo(row->m_id))
      m_FullAttribute = held->itemCount;
    break;
  }
}

void QVSuperTrainingWindow::WriteSum() {
  if (sumValueLabel) sumValueLabel->set_text(uikit::Localization::Format("EFFORT_VALUE_SUM", effortValueSum, kEffortValueSumMax));
}

// Counts unsent steps only; those in m_InFlight are left out.
int32_t QVSuperTrainingWindow::Pending(int32_t type) const {
  for (const auto& [t, n] : m_CurrentPlusValue)
    if (t == type) return n;
  return 0;
}

void QVSuperTrainingWindow::UpdateEffortValueInfo(const protocol::Card& card) {
  // A refresh still waiting would only repeat this one.
  StopCoroutine("DelayUpdateInfo");
  // DelayUpdateInfo passes m_CardInfo itself, in which case this assignment changes nothing.
  m_CardInfo = card;
  for (auto& [type, slot] : m_SlotItemDict)
    if (slot && !slot->IsEmpty() && slot->m_itemData->m_pbItem)
      slot->SetAmountLabelText(QVItemDataMgr::GetBackEffortValueById(slot->m_itemData->m_pbItem->itemId));
  // Rebuilt from the card's values, replacing the total that was counted up step by step. Rows are
  // matched by type because the card's list need not be in row order.
  effortValueSum = 0;
  for (auto& row : m_EffortValueItemList) {
    if (!row) continue;
    for (const protocol::Ability& a : card.hardAbility) {
      if (a.type != row->GetValueType()) continue;
      row->Show(card.id, a, this);
      effortValueSum += a.value;
      break;
    }
  }
  WriteSum();
}

engine::Routine QVSuperTrainingWindow::DelayUpdateInfo() {
  co_await engine::WaitForSeconds(0.2f);
  // The card is read after the wait, so the refresh shows the newest one received by then.
  UpdateEffortValueInfo(m_CardInfo);
}

// Runs for each paid step. Raising the sum at once is what makes the limit check in CountPlusValue
// hold between two server replies.
void QVSuperTrainingWindow::PlusEffortValue(int32_t type, int32_t ownedPoint, bool) {
  Merge(m_CurrentPlusValue, type, 1);
  ++effortValueSum;
  WriteSum();
  if (auto it = m_SlotItemDict.find(type); it != m_SlotItemDict.end() && it->second)
    it->second->SetAmountLabelText(ownedPoint);
  // Written on every step, whether or not this one drew on m_FullAttribute.
  if (auto it = m_SlotItemDict.find(0); it != m_SlotItemDict.end() && it->second)
    it->second->SetAmountLabelText(m_FullAttribute);
}

void QVSuperTrainingWindow::UploadPlusValue() {
  if (m_CurrentPlusValue.empty()) return;
  std::vector<protocol::AddBaseStat> add;
  for (const auto& [type, count] : m_CurrentPlusValue) {
    protocol::AddBaseStat& a = add.emplace_back();
    a.abilityType = type;
    a.value = count;
    // Merged rather than assigned, because an earlier request may still be unanswered: 3 steps in
    // flight and 2 new ones make 5 to restore on a refusal.
    Merge(m_InFlight, type, count);
  }
  // From here HasPending is false, so a second call, such as the one from OnDisable, sends
  // nothing.
  m_CurrentPlusValue.clear();
  QVEffortValueDataMgr::SendAddEffortValueMessage(m_CardInfo.id, add);
}

void QVSuperTrainingWindow::OnCloseWindow() {
  if (!HasPending()) {
    QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_SUPER_TRAINING);
    return;
  }
  // Closing waits for the card list: CardsIn reads this value and closes the window then. It holds
  // a single action, so a later button press replaces an earlier one.
  m_OpenType = OpenWindowType::CloseWindow;
  UploadPlusValue();
}

void QVSuperTrainingWindow::OnOpenPropertyGainWindow() {
  if (!HasPending()) {
    // The gain window works from the card's values, which lack unsent steps; that is why the other
    // path uploads first and opens it from CardsIn.
    QVPropertyGainWindow::Create(m_CardInfo.hardAbility);
    return;
  }
  m_OpenType = OpenWindowType::GainWindow;
  UploadPlusValue();
}

void QVSuperTrainingWindow::OnOpenQuickGainWindow() {
  if (!HasPending()) {
    QVEffortValueGainTipsWindow::Create(m_CardInfo.id);
    return;
  }
  m_OpenType = OpenWindowType::GainRoadWindow;
  UploadPlusValue();
}

void QVSuperTrainingWindow::OnResetEffortValue() {
  // ShowWastage computes the refund from m_CardInfo, so unsent steps have to reach the card first
  // or they would be left out of the amount.
  if (HasPending()) {
    m_OpenType = OpenWindowType::ResetWindow;
    UploadPlusValue();
    return;
  }
  ShowWastage();
}

void QVSuperTrainingWindow::OnOpenQuestWindow() {
  QVQuestTipsWindow::ShowQuestTipsWindow(uikit::Localization::Get("TIP"), uikit::Localization::Get("EFFORT_VALIE_QUEST"));
}

// Adds up the price of each step, tier by tier, and relies on the tiers coming in ascending order
// of cap. With caps 100 and 200 at prices 1 and 2, value 150 gives 100 * 1 + 50 * 2 = 200. A value
// exactly at a cap ends in that tier: 100 gives 100.
int32_t QVSuperTrainingWindow::CountResetReturnValue(int32_t type, int32_t value) const {
  int32_t sum = 0;
  int32_t below = 0;
  int32_t left = value;
  for (const Tier* t : Effort().GetEffortValueInfoByType(type)) {
    if (value <= t->m_BaseStatMaxCount) return sum + left * t->m_BaseStatCost;
    const int32_t span = t->m_BaseStatMaxCount - below;
    sum += span * t->m_BaseStatCost;
    left -= span;
    below = t->m_BaseStatMaxCount;
  }
  // Reached when there are no tiers, giving 0, or when the value lies above the last cap, where
  // the excess adds nothing.
  return sum;
}

void QVSuperTrainingWindow::ShowWastage() {
  // Cleared first, so the next card list refreshes the rows instead of asking again.
  m_OpenType = OpenWindowType::None;
  std::vector<protocol::ItemMsg> refund;
  for (const protocol::Ability& a : m_CardInfo.hardAbility) {
    const int32_t back = CountResetReturnValue(a.type, a.value);
    const auto tiers = Effort().GetEffortValueInfoByType(a.type);
    // Stats with nothing to give back are left out of the list.
    if (back == 0 || tiers.empty()) continue;
    protocol::ItemMsg& m = refund.emplace_back();
    // Each stat's refund is listed in a single item, the cost item of its first tier.
    m.itemId = tiers.front()->m_BaseStatCostItem;
    m.itemCount = back;
  }
  // Nothing trained means nothing to reset, so no question is shown.
  if (refund.empty()) return;
  const auto* reset = Effort().GetResetCondition();
  // This only asks; the reset request is sent from the callback passed here.
  QVWastageWindow::Create(uikit::Localization::Get("EFFORT_VALUE_RESET_TITLE"),
                          uikit::Localization::Format("EFFORT_VALUE_RESET_CONTENT", reset ? reset->m_ResetItemCount : 0),
                          refund, [id = m_CardInfo.id] { QVEffortValueDataMgr::SendResetEffortValueMessage(id); });
}

void QVSuperTrainingWindow::CardsIn(const protocol::GetCardsSC& msg) {
  // Only this creature's refresh counts: another creature's leaves the window alone.
  auto it = std::find_if(msg.cards.begin(), msg.cards.end(), [&](const protocol::Card& c) { return c.id == m_CardInfo.id; });
  if (it == msg.cards.end()) return;
  // Stored before the switch, because each follow-up window reads its data from m_CardInfo.
  m_CardInfo = *it;
  if (m_BaseItem) {
    // The manager's shared card is preferred, so the list item and the manager refer to the same
    // object; a copy of the message's card stands in if the manager has none.
    auto shared = QVCharacterDataMgr::SharedInstance()->GetPbCard(it->id);
    m_BaseItem->UpdatePbCharacter(shared ? shared : std::make_shared<protocol::Card>(*it));
  }
  switch (m_OpenType) {
    case OpenWindowType::ResetWindow:
      // ShowWastage clears m_OpenType itself, unlike the cases below.
      ShowWastage();
      break;
    case OpenWindowType::GainWindow:
      m_OpenType = OpenWindowType::None;
      QVPropertyGainWindow::Create(m_CardInfo.hardAbility);
      break;
    case OpenWindowType::GainRoadWindow:
      m_OpenType = OpenWindowType::None;
      QVEffortValueGainTipsWindow::Create(m_CardInfo.id);
      break;
    case OpenWindowType::CloseWindow:
      m_OpenType = OpenWindowType::None;
      QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_SUPER_TRAINING);
      break;
    case OpenWindowType::None:
      // Restarts the wait, so replies close together cause one refresh: lists at 0 s and 0.1 s
      // redraw the rows once, at about 0.3 s.
      StopCoroutine("DelayUpdateInfo");
      StartCoroutine("DelayUpdateInfo", DelayUpdateInfo());
      break;
  }
}
