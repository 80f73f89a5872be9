/*
 * Shows what a piece of equipment is forged from, lets the player walk down into its materials and
 * sends the forging request. Show sets the target as the first crumb of m_compoundEquipmentList; a
 * tapped material adds a crumb, and a tapped crumb cuts the trail back to itself. Each step shows
 * either a recipe with its costs or the places where the item drops. A forging passes through
 * SentForging, whether it comes from the plain button or the one-key chain. Its reply and the
 * backpack change may come in either order, and the material labels are refreshed once both are
 * in.
 */
#include "client/items_ui/qv_equipment_compound_panel.h"

#include <algorithm>

#include "client/core/qv_macro.h"
#include "client/core/qv_pve_view.h"
#include "client/core/qv_sound_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/items_ui/qv_one_key_compound.h"
#include "client/items_ui/qv_show_item_info_window.h"
#include "client/net/http_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

namespace {

using events::Messenger;
using qvui::Part;
using items_ui::ItemDataOf;
using qvui::OnClick;
using qvui::SetText;

const uikit::Color kCostColour{0.9f, 0.8f, 0.7f, 1};

QVItemDataMgr& Store() { return *QVItemDataMgr::SharedInstance(); }

// The verdict of an item with the one-key list made afresh.
QVItemDataMgr::CompoundEquiType Verdict(int32_t itemId) {
  // IsCompoundEquipment leaves its findings in the store's list and flag, which callers read
  // afterwards. Clearing them first keeps results of an earlier item out.
  Store().m_oneKeyCompoundIdList.clear();
  Store().isOneKeyCompound = false;
  return Store().IsCompoundEquipment(itemId);
}

std::string Decimal(int64_t n) { return std::to_string(n); }

// Cells go at the end of the frame: the one tapped may be what replaces them.
void Discard(engine::GameObject* go) {
  if (!go) return;
  // Destruction waits for the end of the frame, so the object is hidden at once.
  go->SetActive(false);
  engine::Destroy(go);
}

// A cost: white with the shortage text when the player holds less.
void ShowCost(const engine::Handle<uikit::UILabel>& label, int32_t held, int32_t cost) {
  if (!label) return;
  // Holding exactly the cost is enough: 100 held against a cost of 100 shows the plain number.
  if (held < cost) {
    label->color = uikit::Color::white();
    label->set_text(uikit::Localization::Format("NOT_ENOUGH_GOLD_FORGING", cost));
  } else {
    label->color = kCostColour;
    label->set_text(Decimal(cost));
  }
}

}  // namespace

// ---- cells ----

void QVEquipmentCompoundSlot::Awake() {
  QVUIItemBaseSlot::Awake();
  // OnBreadcrumbClick sends this handle along when it announces the newly selected cell.
  slot = this;
}

void QVEquipmentCompoundSlot::ClickHandler() {
  // The cell holds no pointer to its panel, and the click is dropped when there is none.
  if (auto* panel = QVEquipmentCompoundPanel::GetInstance()) panel->OnBreadcrumbClick(this);
}

void QVMateralCompoundSlot::FindWidgets() {
  QVUIItemBaseSlot::FindWidgets();
  if (engine::GameObject* name = gameObject()->Find("NameLabel")) m_MateralNameLabel = name->GetComponent<uikit::UILabel>();
}

void QVMateralCompoundSlot::Listen() {
  Messenger::AddListener(QVMacro::CST_MATERAL_NUM_SUBTRACT, this, &QVMateralCompoundSlot::OnMaterialNumSubtract);
}

void QVMateralCompoundSlot::OnEnableProc() {
  Listen();
  // A cell enabled before it has an item stops here; InitCompoundEquipment writes its label later.
  if (!m_itemData) return;
  // The backpack may have changed while the cell was disabled, so the count is read again. Holding
  // 1 of 3 needed gives "[ff0000]1[-]/3", with the held number in red.
  const int32_t held = Store().GetPbItemCount(m_itemData->m_id);
  if (held < m_needmateralNum)
    SetAmountLabelEx("[ff0000]" + Decimal(held) + "[-]/" + Decimal(m_needmateralNum));
  else
    SetAmountLabelEx(Decimal(held) + "/" + Decimal(m_needmateralNum));
}

void QVMateralCompoundSlot::OnDisableProc() {
  Messenger::RemoveListener(QVMacro::CST_MATERAL_NUM_SUBTRACT, this, &QVMateralCompoundSlot::OnMaterialNumSubtract);
}

void QVMateralCompoundSlot::ClickHandler() {
  // An enabled panel listens for this and opens the tapped material as the next step of the trail.
  Messenger::Broadcast<QVUIItemBaseSlot*>(QVMacro::CST_NEED_COMPOUND_EQUIPMENTCLICK, this);
}

void QVMateralCompoundSlot::ShowHeld(int32_t held) {
  m_currTempAmount = held;
  QVUIItemIconSet* icons = GetIconSetCS();
  uikit::UILabel* label = icons && icons->m_amountLabel ? icons->m_amountLabel.Get() : nullptr;
  if (held < m_needmateralNum) {
    if (label) label->color = uikit::Color::white();
    SetAmountLabelEx(uikit::Localization::Format("NOT_ENOUGH_MATERIAL", held, m_needmateralNum));
  } else {
    SetAmountLabelEx(Decimal(held) + "/" + Decimal(m_needmateralNum));
  }
}

// MaterialsAfterForging broadcasts once per material of the recipe, so a cell has to pass over ids
// that are not its own.
void QVMateralCompoundSlot::OnMaterialNumSubtract(int64_t itemId) {
  // Sent once the backpack holds the counts after the forging: the label
  // shows what is held now.
  if (!m_itemData || itemId != m_itemData->m_id) return;
  ShowHeld(Store().GetPbItemCount(m_itemData->m_id));
}

// Unlike its base, this cell leaves the label alone when enabled and just starts listening.
void QVMateralForgingSlot::OnEnableProc() { Listen(); }

void QVCompoundStageShortcutItem::Awake() {
  engine::GameObject* r = gameObject();
  m_iconSprite = Part<uikit::UISprite>(r, "IconSprite");
  m_itemBg = Part<uikit::UISprite>(r, "ItemBg");
  m_nameLabel = Part<uikit::UILabel>(r, "NameLabel");
}

void QVCompoundStageShortcutItem::Start() {
  // Start runs later than Awake, which leaves the creator time to set m_indexNum. Odd rows get the
  // red background and even rows the other.
  if (m_itemBg) m_itemBg->set_spriteName(m_indexNum % 2 != 0 ? "setting_red_bg" : "setting_bule_bg");
}

void QVCompoundStageShortcutItem::Show(int32_t levelId) {
  const auto* level = QVPveView::Get().LevelInfo(levelId);
  if (!level) {
    engine::Debug::LogError("QVCompoundStageShortcutItem: no level record " + std::to_string(levelId));
    return;
  }
  m_levelInfo = *level;
  const auto* chapter = QVPveView::Get().ChapterInfo(level->m_chapterId);
  if (m_iconSprite && chapter) m_iconSprite->set_spriteName(chapter->m_battleMap);
  // Escaping makes brackets in a level name appear as text instead of being read as label markup.
  SetText(m_nameLabel, uikit::EscapeMarkup(level->m_name));
}

void QVCompoundStageShortcutItem::OnClick() {
  if (!m_levelInfo || !QVPveView::Get().LevelUnlocked(m_levelInfo->m_id))
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("LEVEL_IS_LOCK"));
}

// ---- panel ----

QVEquipmentCompoundPanel* QVEquipmentCompoundPanel::s_live = nullptr;

QVEquipmentCompoundPanel* QVEquipmentCompoundPanel::CreateEquipmentCompound(engine::GameObject* parent,
                                                                            QVUIItemBaseSlot* cell) {
  // Checked before anything is instantiated, so a bad cell leaves no empty panel behind.
  if (!cell || !cell->m_itemData) {
    engine::Debug::LogError("QVEquipmentCompoundPanel: no item to compound");
    return nullptr;
  }
  items_ui::RegisterKinds();
  engine::GameObject* go = items_ui::InstantiateUnder(kAsset, parent);
  if (!go) return nullptr;
  go->transform().localPosition = {240, -20, -800};
  auto* panel = go->GetComponent<QVEquipmentCompoundPanel>();
  // The asset may already carry the component; adding one without looking would give two panels on
  // one object.
  if (!panel) panel = go->AddComponent<QVEquipmentCompoundPanel>();
  panel->Show(cell);
  return panel;
}

void QVEquipmentCompoundPanel::Awake() {
  engine::GameObject* r = gameObject();
  m_currEquipmentSlot = Part<QVEquipmentCompoundSlot>(r, "CompoundNode/CurrEquipmentSlot");
  m_compoundNodeGrid = Part<uikit::UIGrid>(r, "CompoundNode");
  m_twoArrow = r->Find("TwoArrow");
  m_threeArrow = r->Find("ThreeArrow");
  m_compoundState = r->Find("CompoundState");
  m_needCompoundEquipmentSlot = Part<QVUIItemBaseSlot>(r, "CompoundState/NeedSlot");
  m_needCompoundEquipmentName = Part<uikit::UILabel>(r, "CompoundState/NeedNameLabel");
  m_compoundMateralNodeGrid = Part<uikit::UIGrid>(r, "CompoundState/MaterialGrid");
  m_expendGoldLabel = Part<uikit::UILabel>(r, "CompoundState/GoldLabel");
  m_expendOreLabel = Part<uikit::UILabel>(r, "CompoundState/OreLabel");
  m_oneLine = r->Find("CompoundState/OneLine");
  m_twoLine = r->Find("CompoundState/TwoLine");
  m_threeLine = r->Find("CompoundState/ThreeLine");
  m_fourLine = r->Find("CompoundState/FourLine");
  m_GetEquipmentState = r->Find("GetState");
  m_needGetEquipmentName = Part<uikit::UILabel>(r, "GetState/NameLabel");
  m_gotWayGrid = Part<uikit::UIGrid>(r, "GetState/WayGrid");
  m_nullCompoundStage = r->Find("GetState/NullStage");
  m_compoundBtn = r->Find("CompoundBtn");
  m_oneKeyCompoundBtn = r->Find("OneKeyBtn");
  m_backCompoundBtn = r->Find("BackBtn");
  m_oneKeyCoverBg = r->Find("OneKeyCover");
  m_lineEffect = r->Find("CompoundState/LineEffect");
  // Invoke and CancelInvoke find these methods by name, so the strings must match those used in
  // the calls further down.
  BindMethod("_Delay", &QVEquipmentCompoundPanel::_Delay);
  BindMethod("Delay", &QVEquipmentCompoundPanel::Delay);
  BindMethod("DelayOneKeyCoverBg", &QVEquipmentCompoundPanel::DelayOneKeyCoverBg);
  BindMethod("DelayOneKey", &QVEquipmentCompoundPanel::DelayOneKey);
  BindMethod("DelayUpdateSlotData", &QVEquipmentCompoundPanel::DelayUpdateSlotData);
  BindMethod("ForgingTimedOut", &QVEquipmentCompoundPanel::ForgingTimedOut);
}

void QVEquipmentCompoundPanel::Start() {
  s_live = this;
  qvui::OnClick(m_compoundBtn.Get(), [this] { CompoundBtnListen(); });
  qvui::OnClick(m_backCompoundBtn.Get(), [this] { BackCompoundBtnListen(); });
  qvui::OnClick(m_oneKeyCompoundBtn.Get(), [this] { OneKeyCompoundListen(); });
}

void QVEquipmentCompoundPanel::OnEnable() {
  // Set here as well as in Start, so a panel that is enabled again becomes the live one.
  s_live = this;
  Messenger::AddListener(QVMacro::CST_NEED_COMPOUND_EQUIPMENTCLICK, this,
                         &QVEquipmentCompoundPanel::CompoundNeedEquipmentListen);
  m_replies
      .On<protocol::UpdataItemMsgSC>(
          E_UPDATE_BACKPACK_7002, [this](const protocol::UpdataItemMsgSC& change) { OnBackpackChanged(change); },
          [](const RspMsgCntx&) {})
      .Always(E_FORGING_EQUIPMENT_1141,
              [this] {
                // Any answer, good or bad, frees the buttons. The timer is cancelled so that it
                // cannot end a later request.
                m_forgeInFlight = false;
                CancelInvoke("ForgingTimedOut");
              })
      .OnDone(
          E_FORGING_EQUIPMENT_1141,
          [this] {
            FinishCompoundEquipment();
            QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_EQUIPMENT_FORGING);
          },
          [this](const RspMsgCntx& rsp) {
            // With the flag down, a later backpack change is not mistaken for the result of the
            // refused forging.
            m_forgeConfirmed = false;
            QVReplyTable::ShowRefusal(rsp);
          })
      .Listen(this);
  // Made after the panel listens, so the panel sees each reply before the chain moves on.
  if (!m_oneKey) {
    // Made on the first enable and kept, so disabling and enabling the panel does not add a second
    // chain.
    m_oneKey = gameObject()->AddComponent<QVOneKeyCompound>();
    m_oneKey->onCover = [this](bool shown) { qvui::Show(m_oneKeyCoverBg.Get(), shown); };
    // The chain's own requests go through the same bookkeeping as the plain button, so the
    // in-flight flag, the forged id and the timeout hold for both.
    m_oneKey->onSend = [this](int32_t id) { SentForging(id); };
    m_oneKey->onForged = [this](int32_t id) {
      // The material is made: back to the target, rebuilt from the backpack.
      if (id != TargetId()) ClickCurrrEquipment();
    };
    m_oneKey->onEnd = [this](bool forged, const std::string&) {
      if (forged) ChooseActionButton();
    };
  }
}

void QVEquipmentCompoundPanel::OnDisable() {
  Messenger::RemoveListener(QVMacro::CST_NEED_COMPOUND_EQUIPMENTCLICK, this,
                            &QVEquipmentCompoundPanel::CompoundNeedEquipmentListen);
  m_replies.Stop();
}

void QVEquipmentCompoundPanel::OnDestroy() {
  // Another panel may have become the live one by now, and its pointer must stay.
  if (s_live == this) s_live = nullptr;
  // The one-key findings live in the shared store and would outlast the panel.
  Store().isOneKeyCompound = false;
  Store().m_oneKeyCompoundIdList.clear();
}

void QVEquipmentCompoundPanel::UnsetBtnsCallback() {
  for (engine::GameObject* b : {m_compoundBtn.Get(), m_backCompoundBtn.Get(), m_oneKeyCompoundBtn.Get()})
    if (b)
      qvui::ClearClick(b);
}

int32_t QVEquipmentCompoundPanel::TargetId() const {
  // The target is the first crumb and stays the same while the player looks into materials;
  // m_compoundEquipmentId follows the step being shown. Returns 0 when there is no item.
  return m_currEquipmentSlot && m_currEquipmentSlot->m_itemData ? m_currEquipmentSlot->m_itemData->m_id : 0;
}

bool QVEquipmentCompoundPanel::IsOneKeyRunning() const { return m_oneKey && m_oneKey->IsRunning(); }

void QVEquipmentCompoundPanel::ShowSelected(QVUIItemBaseSlot* cell) {
  if (!cell || !cell->m_selectedSprite) return;
  const int32_t quality = cell->GetItemQuality();
  cell->m_selectedSprite->set_spriteName(QVItemDataMgr::GetQualityFrameLightSprite(quality));
  cell->m_selectedSprite->gameObject()->SetActive(true);
}

void QVEquipmentCompoundPanel::Show(QVUIItemBaseSlot* cell) {
  if (!cell || !cell->m_itemData || !m_currEquipmentSlot) {
    engine::Debug::LogError("QVEquipmentCompoundPanel: nothing to show");
    return;
  }
  // The target slot must hold the new item before the calls below, since GetEquipmentWay and
  // ChooseActionButton find the target through it.
  m_currEquipmentSlot->ReCreate(cell->m_itemData);
  // The trail starts again with the target alone.
  m_compoundEquipmentList = {engine::Handle<QVUIItemBaseSlot>(m_currEquipmentSlot.Get())};
  ShowSelected(m_currEquipmentSlot.Get());
  Messenger::Broadcast<QVUIItemBaseSlot*>(QVMacro::CST_BACKPACK_HIDE_SELECTED_FRAME, m_currEquipmentSlot.Get());
  UpdateArrows();
  // This verdict leads to the drop places instead of a recipe, and the choice of button is
  // skipped.
  if (Verdict(cell->m_itemData->m_id) == QVItemDataMgr::E_WHITE_EQUIPMENT) {
    GetEquipmentWay(cell->m_itemData);
    return;
  }
  InitCompoundEquipment(cell->m_itemData);
  ChooseActionButton();
}

void QVEquipmentCompoundPanel::ShowCompoundButton(bool oneKey) {
  qvui::Show(m_compoundBtn.Get(), !oneKey);
  qvui::Show(m_oneKeyCompoundBtn.Get(), oneKey);
}

// One-key only when the target can be made now by first making a short
// material; the plain button otherwise; a target without a recipe keeps both.
void QVEquipmentCompoundPanel::ChooseActionButton() {
  const auto verdict = Verdict(TargetId());
  if (verdict == QVItemDataMgr::E_WHITE_EQUIPMENT) return;
  // The flag alone is not enough: the verdict must also say that the forging can succeed.
  const bool oneKey = verdict == QVItemDataMgr::E_COMPOUND_SUCCEED && Store().isOneKeyCompound;
  Store().isOneKeyCompound = false;
  ShowCompoundButton(oneKey);
}

void QVEquipmentCompoundPanel::SetCostLabels() {
  ShowCost(m_expendGoldLabel, QVPlayer::sharedInstance()->GetGold(), m_needCompoundGoldNum);
  ShowCost(m_expendOreLabel, QVPlayer::sharedInstance()->GetCityOre(), m_needCompoundOreNum);
}

// The item may be a reference into a cell that the first loop discards. It stays valid because
// such a cell is destroyed only at the end of the frame.
void QVEquipmentCompoundPanel::InitCompoundEquipment(const std::shared_ptr<QVUIItemBaseItem>& item) {
  for (auto& cell : m_materialsList)
    if (cell) Discard(cell->gameObject());
  m_materialsList.clear();
  m_haveMateraialNumList.clear();
  m_needMaterialNumList.clear();
  if (!item || !item->m_localItem) return;
  if (m_needCompoundEquipmentSlot) m_needCompoundEquipmentSlot->ReCreate(item);
  // CompoundEquipment forges this id, so the button acts on the step shown and not on the target.
  m_compoundEquipmentId = item->m_id;
  SetText(m_needCompoundEquipmentName, QVGetItemNameByQuality(*item->m_localItem));
  const auto* recipe = QVItemDataMgr::GetEquipmentForgingInfo(item->m_id);
  // The costs fall to zero without a recipe, so the labels do not keep those of the previous item.
  m_needCompoundGoldNum = recipe ? recipe->m_forgingNeedGold : 0;
  m_needCompoundOreNum = recipe ? recipe->m_forgingNeedOrc : 0;
  SetCostLabels();
  if (!recipe) {
    engine::Debug::LogError("QVEquipmentCompoundPanel: no forging recipe for " + std::to_string(item->m_id));
    return;
  }
  engine::GameObject* grid = m_compoundMateralNodeGrid ? m_compoundMateralNodeGrid->gameObject() : nullptr;
  for (const auto& mat : recipe->m_matItemList) {
    engine::GameObject* go = grid ? items_ui::InstantiateUnder(kMaterialAsset, grid) : nullptr;
    auto* cell = go ? go->GetComponent<QVMateralCompoundSlot>() : nullptr;
    auto held = Store().GetPbItemInfo(mat.m_id);
    // An item missing from the backpack gets a record with count 0. This keeps the list in step
    // with the recipe and gives OnBackpackChanged something to update when the item arrives.
    if (!held) {
      held = std::make_shared<protocol::ItemMsg>();
      held->itemId = mat.m_id;
      held->itemCount = 0;
    }
    // Both number lists are filled before the cell is tested, because CompoundEquipment reads them
    // by recipe position. A cell that could not be made is missing from m_materialsList alone.
    m_haveMateraialNumList.push_back(held);
    m_needMaterialNumList.push_back(mat.m_amount);
    if (!cell) continue;
    go->transform().localScale = {0.8f, 0.8f, 0};
    m_materialsList.emplace_back(cell);
    // Must be set before ShowHeld, which compares the held count with it.
    cell->m_needmateralNum = mat.m_amount;
    cell->ReCreate(ItemDataOf(mat.m_id, held));
    if (cell->m_itemData && cell->m_itemData->m_localItem)
      SetText(cell->m_MateralNameLabel, QVGetItemNameByQuality(*cell->m_itemData->m_localItem));
    cell->m_currTempAmount = held->itemCount;
    if (held->itemCount < mat.m_amount)
      cell->ShowHeld(held->itemCount);
    else
      cell->SetAmountLabelEx(Decimal(held->itemCount) + "/" + Decimal(mat.m_amount));
  }
  if (m_compoundMateralNodeGrid) m_compoundMateralNodeGrid->Reposition();
  const size_t n = recipe->m_matItemList.size();
  // There are line drawings for one to four materials. With 3, m_threeLine alone is shown, and
  // CreateLineEffect later reads the layout from that; other sizes leave the lines as they were.
  if (n >= 1 && n <= 4) {
    qvui::Show(m_oneLine.Get(), n == 1);
    qvui::Show(m_twoLine.Get(), n == 2);
    qvui::Show(m_threeLine.Get(), n == 3);
    qvui::Show(m_fourLine.Get(), n == 4);
  }
}

void QVEquipmentCompoundPanel::DestroyWayRows() {
  for (auto& row : m_getStageItemList)
    if (row) Discard(row.Get());
  m_getStageItemList.clear();
}

void QVEquipmentCompoundPanel::GetEquipmentWay(const std::shared_ptr<QVUIItemBaseItem>& item) {
  qvui::Show(m_compoundState.Get(), false);
  qvui::Show(m_GetEquipmentState.Get(), true);
  // The trail has no earlier step when the target itself is the item without a recipe.
  if (Verdict(TargetId()) == QVItemDataMgr::E_WHITE_EQUIPMENT) qvui::Show(m_backCompoundBtn.Get(), false);
  if (!item || !item->m_localItem) return;
  const auto& info = *item->m_localItem;
  SetText(m_needGetEquipmentName, QVGetItemNameByQuality(info));
  // Without drop places a notice takes the place of the rows.
  if (info.m_droppingLevelList.empty()) {
    qvui::Show(m_nullCompoundStage.Get(), true);
    return;
  }
  qvui::Show(m_nullCompoundStage.Get(), false);
  engine::GameObject* grid = m_gotWayGrid ? m_gotWayGrid->gameObject() : nullptr;
  for (int32_t place : info.m_droppingLevelList) {
    engine::GameObject* go = grid ? items_ui::InstantiateUnder(kWayAsset, grid) : nullptr;
    if (!go) continue;
    // Recorded before the component is looked for, so DestroyWayRows also removes a row that has
    // none.
    m_getStageItemList.emplace_back(go);
    if (auto* row = go->GetComponent<QVShowInfoItem>()) row->Create(place);
  }
  if (m_gotWayGrid) m_gotWayGrid->Reposition();
}

// Two crumbs show one arrow and three show both. A longer trail keeps what is shown, so both
// arrows stay at four.
void QVEquipmentCompoundPanel::UpdateArrows() {
  const size_t n = m_compoundEquipmentList.size();
  if (n == 1) {
    qvui::Show(m_twoArrow.Get(), false);
    qvui::Show(m_threeArrow.Get(), false);
  } else if (n == 2) {
    qvui::Show(m_twoArrow.Get(), true);
    qvui::Show(m_threeArrow.Get(), false);
  } else if (n == 3) {
    qvui::Show(m_twoArrow.Get(), true);
    qvui::Show(m_threeArrow.Get(), true);
  }
}

void QVEquipmentCompoundPanel::CompoundNeedEquipmentListen(QVUIItemBaseSlot* cell) {
  if (!cell || !cell->m_itemData || !m_currEquipmentSlot || !m_compoundNodeGrid) return;
  // One-key forging applies to the target, so a step into a material goes back to the plain
  // button.
  ShowCompoundButton(false);
  // The new crumb is a clone of the target slot and still carries the target's item until ReCreate
  // replaces it.
  engine::GameObject* copy = engine::Instantiate(m_currEquipmentSlot->gameObject(), m_compoundNodeGrid->gameObject());
  auto* crumb = copy ? copy->GetComponent<QVEquipmentCompoundSlot>() : nullptr;
  if (!crumb) return;
  copy->transform().localPosition = {};
  copy->transform().localScale = {0.9f, 0.9f, 0};
  crumb->ReCreate(cell->m_itemData);
  m_compoundEquipmentList.emplace_back(crumb);
  UpdateArrows();
  Messenger::Broadcast<QVUIItemBaseSlot*>(QVMacro::CST_BACKPACK_HIDE_SELECTED_FRAME, cell);
  ShowSelected(crumb);
  m_compoundNodeGrid->Reposition();
  // A material with a recipe can be forged in its turn; any other leads to the places where it
  // drops.
  if (QVItemDataMgr::GetEquipmentForgingInfo(cell->m_itemData->m_id))
    InitCompoundEquipment(cell->m_itemData);
  else
    GetEquipmentWay(cell->m_itemData);
}

void QVEquipmentCompoundPanel::OnBreadcrumbClick(QVUIItemBaseSlot* cell) {
  // Crumbs that no longer exist go first, so that the positions used below count live ones.
  std::erase_if(m_compoundEquipmentList, [](const auto& c) { return !c; });
  auto it = std::find_if(m_compoundEquipmentList.begin(), m_compoundEquipmentList.end(),
                         [&](const auto& c) { return c.Get() == cell; });
  if (it == m_compoundEquipmentList.end()) return;
  // Comes before the test for the last crumb, so a tap on the target refreshes the button even
  // when the trail has no other step.
  if (it == m_compoundEquipmentList.begin()) ChooseActionButton();
  // The last crumb is the step already on show, so there is nothing to rebuild or cut.
  if (it + 1 == m_compoundEquipmentList.end()) return;
  // The step being left may have shown drop places, so its rows go and the recipe view returns
  // before it is filled.
  DestroyWayRows();
  qvui::Show(m_compoundState.Get(), true);
  qvui::Show(m_GetEquipmentState.Get(), false);
  InitCompoundEquipment(cell->m_itemData);
  auto* crumb = dynamic_cast<QVEquipmentCompoundSlot*>(cell);
  Messenger::Broadcast<QVUIItemBaseSlot*>(QVMacro::CST_BACKPACK_HIDE_SELECTED_FRAME,
                                          crumb && crumb->slot ? crumb->slot.Get() : cell);
  ShowSelected(cell);
  // In a trail A, B, C a tap on A gives keep = 1, and C and then B are removed; a tap on B gives 2
  // and removes C.
  const size_t keep = static_cast<size_t>(it - m_compoundEquipmentList.begin()) + 1;
  while (m_compoundEquipmentList.size() > keep) {
    if (auto& last = m_compoundEquipmentList.back()) Discard(last->gameObject());
    m_compoundEquipmentList.pop_back();
    UpdateArrows();
  }
  if (m_compoundNodeGrid) m_compoundNodeGrid->Reposition();
}

void QVEquipmentCompoundPanel::BackCompoundBtnListen() {
  if (m_compoundEquipmentList.size() < 2) return;
  // The last entry is the current step, so the one before it is the way back: in A, B, C that is
  // index 1, B.
  OnBreadcrumbClick(m_compoundEquipmentList[m_compoundEquipmentList.size() - 2].Get());
}

void QVEquipmentCompoundPanel::ClickCurrrEquipment() { OnBreadcrumbClick(m_currEquipmentSlot.Get()); }

void QVEquipmentCompoundPanel::CompoundEquipment() {
  if (IsOneKeyRunning() || m_forgeInFlight) return;  // one forging at a time: it costs gold
  const auto* recipe = QVItemDataMgr::GetEquipmentForgingInfo(m_compoundEquipmentId);
  if (!recipe || recipe->m_matItemList.empty()) return;
  // The checks run in the order gold, materials, ore, and the first shortage decides which message
  // appears.
  if (QVPlayer::sharedInstance()->GetGold() < recipe->m_forgingNeedGold) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("GOLD_INSUFFICIENT"));
    return;
  }
  for (size_t i = 0; i < recipe->m_matItemList.size(); ++i) {
    // A missing record counts as nothing held, so a gap in the list blocks the forging instead of
    // letting it through.
    const int32_t held = i < m_haveMateraialNumList.size() && m_haveMateraialNumList[i] ? m_haveMateraialNumList[i]->itemCount : 0;
    const int32_t need = i < m_needMaterialNumList.size() ? m_needMaterialNumList[i] : recipe->m_matItemList[i].m_amount;
    if (held < need) {
      QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("MATERIAL_NUM_INSUFFICIENT"));
      return;
    }
  }
  if (QVPlayer::sharedInstance()->GetCityOre() < recipe->m_forgingNeedOrc) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("ORE_NUM_INSUFFICIENT"));
    return;
  }
  protocol::StartForgingCS request;
  request.itemId = m_compoundEquipmentId;
  // The bookkeeping is reset before the request goes out, so a reply cannot meet the flags of the
  // previous forging.
  SentForging(m_compoundEquipmentId);
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(E_FORGING_EQUIPMENT_1141, request, true);
}

void QVEquipmentCompoundPanel::OneKeyCompoundListen() {
  if (IsOneKeyRunning() || m_forgeInFlight) return;
  // Called for its side effect: it refills m_oneKeyCompoundIdList for the target.
  Verdict(TargetId());
  // A copy, because opening a material below can lead to another Verdict call, which clears the
  // store's list.
  const std::vector<int32_t> shortOnes = Store().m_oneKeyCompoundIdList;
  // Step into the first short material the panel shows, then let the chain forge.
  for (size_t p = 0; p < m_materialsList.size(); ++p) {
    QVMateralCompoundSlot* cell = m_materialsList[p].Get();
    if (!cell || !cell->m_itemData) continue;
    if (std::find(shortOnes.begin(), shortOnes.end(), cell->m_itemData->m_id) == shortOnes.end()) continue;
    // The panel's own listener rebuilds m_materialsList during this call, so the loop has to end
    // right after it.
    Messenger::Broadcast<QVUIItemBaseSlot*>(QVMacro::CST_NEED_COMPOUND_EQUIPMENTCLICK, cell);
    break;
  }
  // The chain is given the target and not the material just opened, and it starts even if no cell
  // matched.
  if (m_oneKey) m_oneKey->Start(TargetId());
}

void QVEquipmentCompoundPanel::SentForging(int32_t itemId) {
  // Kept apart from m_compoundEquipmentId, which changes when the player opens another step before
  // the reply.
  m_forgingId = itemId;
  m_forgeInFlight = true;
  m_forgeConfirmed = false;
  m_backpackChanged = false;
  // A timer left from an earlier request would otherwise end the wait for this one too soon.
  CancelInvoke("ForgingTimedOut");
  Invoke("ForgingTimedOut", kReplyTimeout);
}

void QVEquipmentCompoundPanel::ForgingTimedOut() {
  if (!m_forgeInFlight) return;
  engine::Debug::LogWarning("QVEquipmentCompoundPanel: no reply to the forging request");
  // Gives the buttons back after a lost reply; without this, both would go on ignoring taps.
  m_forgeInFlight = false;
}

void QVEquipmentCompoundPanel::OnBackpackChanged(const protocol::UpdataItemMsgSC& change) {
  for (const protocol::ItemMsg& item : change.itemList) {
    auto owned = std::find_if(m_haveMateraialNumList.begin(), m_haveMateraialNumList.end(),
                              [&](const auto& r) { return r && r->itemId == item.itemId; });
    // The count comes from the store and not from the message, so the records that
    // CompoundEquipment checks match the backpack.
    if (owned != m_haveMateraialNumList.end()) (*owned)->itemCount = Store().GetPbItemCount(item.itemId);
  }
  // A change that comes before the reply is remembered for FinishCompoundEquipment. One that comes
  // after it completes the pair and refreshes the labels at once.
  if (m_forgeInFlight || m_forgeConfirmed) {
    m_backpackChanged = true;
    if (m_forgeConfirmed) MaterialsAfterForging();
  }
}

void QVEquipmentCompoundPanel::FinishCompoundEquipment() {
  Invoke("DelayOneKeyCoverBg", 1.0f);
  ProgressEffectMove();
  m_forgeConfirmed = true;
  // The material labels wait for the backpack change, whichever comes first.
  if (m_backpackChanged) MaterialsAfterForging();
  SetCostLabels();
  // The ids wait in a queue, so a forging that finishes before the delayed broadcast does not
  // overwrite the one before it.
  m_succeededIds.push_back(m_forgingId);
  Invoke("DelayOneKey", 0.1f);
  Invoke("DelayUpdateSlotData", 0.1f);
}

void QVEquipmentCompoundPanel::MaterialsAfterForging() {
  // Both flags go down first, so one forging refreshes the labels once and the next backpack
  // change is not counted again.
  m_forgeConfirmed = false;
  m_backpackChanged = false;
  SetCostLabels();  // the gold and ore spent come with the backpack change
  if (const auto* recipe = QVItemDataMgr::GetEquipmentForgingInfo(m_forgingId))
    for (const auto& mat : recipe->m_matItemList)
      Messenger::Broadcast<int64_t>(QVMacro::CST_MATERAL_NUM_SUBTRACT, static_cast<int64_t>(mat.m_id));
}

void QVEquipmentCompoundPanel::DelayOneKeyCoverBg() {
  // While the chain runs, its onCover callback decides about the cover, and this timer must not
  // lift it early.
  if (!IsOneKeyRunning()) qvui::Show(m_oneKeyCoverBg.Get(), false);
}

void QVEquipmentCompoundPanel::DelayOneKey() {
  // The choice concerns the target, so it is skipped if the player has moved to a material by now.
  if (m_compoundEquipmentId == TargetId() && !IsOneKeyRunning()) ChooseActionButton();
}

void QVEquipmentCompoundPanel::DelayUpdateSlotData() {
  if (m_succeededIds.empty()) return;
  const int32_t id = m_succeededIds.front();
  // Taken off the queue before the broadcast, so listeners run with this id already handled.
  m_succeededIds.erase(m_succeededIds.begin());
  Messenger::Broadcast<int32_t>(QVMacro::CST_COMPOUND_SUCC, id);
}

// ---- line lights ----

void QVEquipmentCompoundPanel::ProgressEffectMove() { CreateLineEffect(); }

void QVEquipmentCompoundPanel::MovePanel() {
  const engine::Vector3 at = gameObject()->transform().localPosition;
  QVMoveTowards::Create(gameObject(), 5000, 0, {at.x + 280, at.y, -1000}, nullptr, true);
}

engine::GameObject* QVEquipmentCompoundPanel::Dot(size_t i) const {
  // An index past the end gives null, so a turn that fires after ClearEffect finds no dot and
  // stops.
  return i < m_lineEffectList.size() ? m_lineEffectList[i].Get() : nullptr;
}

void QVEquipmentCompoundPanel::ClearEffect() {
  for (auto& dot : m_lineEffectList)
    if (dot) engine::Destroy(dot.Get());
  m_lineEffectList.clear();
}

void QVEquipmentCompoundPanel::CreateLineEffect() {
  ClearEffect();
  // A turn still waiting from the previous effect would otherwise move the new dots.
  CancelInvoke("_Delay");
  CancelInvoke("Delay");
  const engine::Handle<engine::GameObject>* layouts[] = {&m_oneLine, &m_twoLine, &m_threeLine, &m_fourLine};
  m_lineLayout = 0;
  // The layout is counted from 1, and 0 means that no line is shown. With m_twoLine active the
  // result is 2.
  for (int n = 0; n < 4 && !m_lineLayout; ++n)
    if (*layouts[n] && (*layouts[n])->activeSelf()) m_lineLayout = n + 1;
  if (!m_lineLayout || !m_lineEffect) return;
  // Starting x of the dots, one row per layout. Layouts 2 and 4 list them from left to right,
  // while layout 3 puts the middle dot first, so its outer dots are 1 and 2.
  static const std::vector<float> kStarts[] = {{3}, {-60, 65}, {3, -99, 104}, {-155, -65, 60, 150}};
  engine::GameObject* layout = layouts[m_lineLayout - 1]->Get();
  for (float x : kStarts[m_lineLayout - 1]) {
    engine::GameObject* dot = engine::Instantiate(m_lineEffect.Get(), layout);
    if (!dot) return;
    dot->transform().localScale = engine::Vector3::one();
    dot->transform().localPosition = {x, -30, 0};
    dot->SetActive(true);
    m_lineEffectList.emplace_back(dot);
  }
  auto up = [this](size_t i, float speed, std::function<void(engine::GameObject*)> then) {
    // Raises a dot to height 0 and keeps its x. From -30 at speed 45 this takes about 0.67 s.
    if (engine::GameObject* dot = Dot(i))
      QVMoveTowards::Create(dot, speed, 0, {dot->transform().localPosition.x, 0, 0}, std::move(then), true);
  };
  auto right = [this](engine::GameObject*) { TrunRight(); };
  auto left = [this](engine::GameObject*) { TrunLeft(); };
  switch (m_lineLayout) {
    case 1:
      // The single dot has no corner to turn, so its own arrival after 15 units ends the effect.
      QVMoveTowards::Create(Dot(0), 50, 0, {3, -15, 0}, [this](engine::GameObject*) { ClearEffect(); }, true);
      break;
    case 2:
      up(0, 45, right);
      up(1, 45, left);
      break;
    case 3:
      // The middle dot has no callback; it is removed when the left-hand dot finishes and clears
      // the effect.
      QVMoveTowards::Create(Dot(0), 10, 0, {3, -15, 0}, nullptr, true);
      up(1, 45, right);
      up(2, 45, left);
      break;
    default:
      up(0, 45, right);
      // The inner dots climb more slowly, 30 units at 20 or 1.5 s, and start no turn of their own.
      up(1, 20, nullptr);
      up(2, 20, nullptr);
      up(3, 45, left);
      break;
  }
}

// The turn starts 0.01 s later and not inside the arrival callback, and CreateLineEffect can still
// cancel it by name. This one moves the right-hand dot to the left.
void QVEquipmentCompoundPanel::TrunLeft() { Invoke("_Delay", 0.01f); }

// The counterpart for the left-hand dot, which moves to the right.
void QVEquipmentCompoundPanel::TrunRight() { Invoke("Delay", 0.01f); }

void QVEquipmentCompoundPanel::_Delay() { TurnInwards(true); }

void QVEquipmentCompoundPanel::Delay() { TurnInwards(false); }

// One outer dot of the shown layout turns inwards along the line; the
// left-hand one's arrival ends the effect.
void QVEquipmentCompoundPanel::TurnInwards(bool rightHand) {
  struct Step { size_t dot; float d, speed; };
  static const Step kRight[] = {{1, 20, 45}, {2, 56, 70}, {3, 110, 130}};
  static const Step kLeft[] = {{0, 20, 45}, {1, 56, 70}, {0, 110, 130}};
  // A single line has no outer dots, and the tables below begin with layout 2.
  if (m_lineLayout < 2) return;
  // Layout 4 uses the third row: the right dot goes from 150 by 110 to 40, and the left one from
  // -155 to -45.
  const Step& step = (rightHand ? kRight : kLeft)[m_lineLayout - 2];
  engine::GameObject* dot = Dot(step.dot);
  if (!dot) return;
  engine::Vector3 at = dot->transform().localPosition;
  // With two dots, the right one takes the left one's current height, so both run along the same
  // line.
  if (rightHand && m_lineLayout == 2)
    if (engine::GameObject* first = Dot(0)) at.y = first->transform().localPosition.y;
  std::function<void(engine::GameObject*)> done;
  if (!rightHand) done = [this](engine::GameObject*) { ClearEffect(); };
  QVMoveTowards::Create(dot, step.speed, 0, {at.x + (rightHand ? -step.d : step.d), at.y, at.z}, std::move(done), true);
}
