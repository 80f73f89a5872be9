/*
 * Shows what a fusion to a chosen star needs and passes the player's choices to the panel's owner.
 * SetData must supply the two callbacks first; they are the only way out, as no request is sent
 * from here. OnClickAddTarget opens the popup, whose confirm button returns a star to
 * TargetSelectBack, and RefreshPanel then redraws everything from m_TargetStar and the fuse table.
 * OnClickFuse gives that star to the owner.
 */
#include "client/items_ui/runes/endeavor_fuse.h"

#include "client/creatures/growth/qv_ui_character_break_panel.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items/runes/endeavor_rules.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/uikit/localization.h"

using namespace endeavor_ui;
using uikit::Localization;

namespace {
constexpr int32_t kGold = 100000001;
constexpr int32_t kCrystal = 100000002;

// A placeholder of a star count: no icon, no item record, level hidden, mark shown.
UIEndeavorItem* Placeholder(engine::GameObject* parent, int32_t star, EndeavorCallback onClick) {
  auto mode = std::make_shared<EndeavorItemMode>();
  mode->v_StarNum = star;
  UIEndeavorItem* item = UIEndeavorItem::F_Create(parent, mode, std::move(onClick));
  if (!item) return nullptr;
  item->F_HideLevel(false);
  item->F_SetMarkVisible(true);
  return item;
}
}  // namespace

int32_t EndeavorHeldAmount(int32_t itemId) {
  if (itemId == kGold) return QVPlayer::sharedInstance()->GetGold();
  if (itemId == kCrystal) return QVPlayer::sharedInstance()->GetCrystal();
  return QVItemDataMgr::SharedInstance()->GetPbItemCount(itemId);
}

// ---- UIFusePanel ----

void UIFusePanel::Awake() {
  engine::GameObject* r = gameObject();
  m_AddTargerBtn = qvui::At(r, "AddTargetBtn");
  m_AddSprite = qvui::At(r, "AddTargetBtn/add");
  m_FuseBtn = qvui::At(r, "FuseBtn");
  m_TargetItemPos = qvui::At(r, "TargetPos");
  m_Grid = qvui::At(r, "BottomPart/CostGrid");
  m_BottomPart = qvui::At(r, "BottomPart");
  m_NullTips = qvui::At(r, "NullTips");
  m_FuseCostItemPref = qvui::At(r, "CostItem");
  m_Effect = qvui::At(r, "Effect");
  m_TargetLab = qvui::Part<uikit::UILabel>(r, "BottomPart/TargetLab");
  m_NeedLab = qvui::Part<uikit::UILabel>(r, "BottomPart/NeedLab");
  // The cost cell in the asset serves only as a template for RefreshPanel, so it is hidden.
  qvui::Show(m_FuseCostItemPref, false);
  qvui::OnClick(m_AddTargerBtn.Get(), [this] { OnClickAddTarget(); });
  qvui::OnClick(m_FuseBtn.Get(), [this] { OnClickFuse(); });
}

void UIFusePanel::OnDisable() {
  ClearData();
  // The target is dropped with its widgets, so a refresh after the panel is shown again starts
  // from the empty state.
  m_TargetStar = 0;
}

void UIFusePanel::SetData(std::function<void(int32_t)> callBack, std::function<void(int32_t)> clickFuseBtnBack) {
  m_SelectTargetBack = std::move(callBack);
  m_FuseBtnBack = std::move(clickFuseBtnBack);
  // Every new owner starts without a target, whatever was chosen before.
  m_TargetStar = 0;
  RefreshPanel();
}

// Empties the two holders but keeps them. RefreshPanel calls this first, as otherwise each refresh
// would add a second set of items.
void UIFusePanel::ClearData() {
  DestroyChildren(m_TargetItemPos.Get());
  DestroyChildren(m_Grid.Get());
}

// Redraws in stages. With star 0 only the add mark and the hint show. With a star the target item
// appears, and the labels and costs follow only if the fuse table has a row for it.
void UIFusePanel::RefreshPanel() {
  ClearData();
  const bool none = m_TargetStar == 0;
  qvui::Show(m_AddSprite, none);
  qvui::Show(m_NullTips, none);
  qvui::Show(m_BottomPart, !none);
  if (m_TargetStar < 1) return;
  // Display only: it gets no callback and its click is switched off, as the target is changed
  // through the add button.
  if (UIEndeavorItem* target = Placeholder(m_TargetItemPos.Get(), m_TargetStar, nullptr)) target->F_SetClickVislble(false);
  const auto* row = endeavor::FindFuseRow(m_TargetStar);
  if (!row) return;
  // The star is turned into a text key first: 2 gives "NUM_2", whose text is then put into
  // "Rune_Star_Num".
  qvui::SetText(m_TargetLab, Localization::Format("Rune_Star_Num", Localization::Get("NUM_" + std::to_string(row->m_runeStar))));
  qvui::SetText(m_NeedLab, Localization::Format("Rune_Star_Num", Localization::Get("NUM_" + std::to_string(row->m_fuseRuneStar))) +
                         " \u00d7" + std::to_string(row->m_fuseRuneNum));  // read as a count: "One-star rune ×3"
  for (const auto& cost : row->m_CostItem) {
    // Ids of 0 or less mark unused cost entries.
    if (cost.m_ItemId <= 0) continue;
    engine::GameObject* slot = CloneUnder(m_FuseCostItemPref.Get(), m_Grid.Get());
    if (!slot) continue;
    slot->transform().localScale = {0.9f, 0.9f, 1};
    slot->transform().localPosition = {};
    auto* cell = slot->GetComponent<QVUIBreakMatSlot>();
    if (!cell) {
      engine::Debug::LogError("UIFusePanel: the cost cell template carries no material cell");
      continue;
    }
    QVItemDataMgr::Entry owned = QVItemDataMgr::SharedInstance()->GetPbItemInfo(cost.m_ItemId);
    // The cell gets a copy, so it doesn't hold the backpack's own record. An item the player lacks
    // gets a new record with its id and a count of 0, so that its cell still appears: needing 5
    // and owning none is passed as count 0 and need 5.
    auto record = owned ? std::make_shared<protocol::ItemMsg>(*owned) : std::make_shared<protocol::ItemMsg>();
    if (!owned) {
      record->itemId = cost.m_ItemId;
      record->itemCount = 0;
    }
    cell->Create(record, cost.m_ItemNum);
    slot->set_name("Cost" + std::to_string(cost.m_ItemId));
  }
  if (m_Grid)
    if (auto* g = m_Grid->GetComponent<uikit::UIGrid>()) g->repositionNow = true;
}

void UIFusePanel::TargetSelectBack(int32_t targetStar) {
  m_TargetStar = targetStar;
  // The owner is told after m_TargetStar is set and before the redraw, so it already sees the new
  // star in the panel.
  if (m_SelectTargetBack) m_SelectTargetBack(targetStar);
  RefreshPanel();
}

void UIFusePanel::OnClickAddTarget() {
  auto record = std::make_shared<WP_RuneFuseTargetSelectPanel>();
  // The popup may outlive this panel. The handle tests false once the panel's object is gone, so a
  // late confirm does nothing instead of calling into a dead object.
  engine::Handle<engine::GameObject> self(gameObject());
  record->onClickBack = [this, self](int32_t star) {
    if (self) TargetSelectBack(star);
  };
  WindowPopupBase::F_Create<qvRuneFuseTargetSelectPanel>(record);
}

void UIFusePanel::OnClickFuse() {
  // Passes 0 when no target is chosen, so the owner's callback has to expect it.
  if (m_FuseBtnBack) m_FuseBtnBack(m_TargetStar);
}

// ---- qvRuneFuseTargetSelectPanel ----

void qvRuneFuseTargetSelectPanel::Awake() {
  engine::GameObject* r = gameObject();
  m_Grid = qvui::At(r, "Grid");
  m_ConfirmBtn = qvui::At(r, "ConfirmBtn");
  m_CancelBtn = qvui::At(r, "CancelBtn");
  m_CoverBg = qvui::At(r, "CoverBg");
  qvui::OnClick(m_ConfirmBtn.Get(), [this] { OnClickConfirm(); });
  qvui::OnClick(m_CancelBtn.Get(), [this] { OnClickCancel(); });
  qvui::OnClick(m_CoverBg.Get(), [this] { OnClickCancel(); });
}

void qvRuneFuseTargetSelectPanel::SetData(const std::shared_ptr<WindowPopupModeBase>& data) {
  auto record = std::dynamic_pointer_cast<WP_RuneFuseTargetSelectPanel>(data);
  // With a record of another type the callback stays as it was, but the list is still built.
  if (record) onConfirmBack = record->onClickBack;
  Init();
}

void qvRuneFuseTargetSelectPanel::Init() {
  m_TargetItems.clear();
  const int32_t rows = endeavor::FuseRowCount();
  // The lowest target is two stars. The row count serves as the highest star, so a table of 6 rows
  // offers 2 to 6, five items in all.
  for (int32_t star = 2; star <= rows; ++star) {
    UIEndeavorItem* item = Placeholder(m_Grid.Get(), star, [this](const EndeavorItemModePtr& m) { OnClickItemBack(m); });
    if (!item) continue;
    item->gameObject()->set_name("Target" + std::to_string(star));
    m_TargetItems.emplace_back(item);
  }
  if (m_Grid)
    if (auto* g = m_Grid->GetComponent<uikit::UIGrid>()) g->Reposition();
}

// Finds the tapped item by the identity of its mode object, not by its star; Placeholder makes a
// separate one for each item. Tapping the selected item again changes nothing. The old mark is
// removed before the new one is set, so at most one item is marked.
void qvRuneFuseTargetSelectPanel::OnClickItemBack(const EndeavorItemModePtr& model) {
  for (const auto& item : m_TargetItems) {
    if (!item || item->F_GetMode() != model || item.Get() == m_CurrentSelect.Get()) continue;
    if (m_CurrentSelect) m_CurrentSelect->F_SetSelectState(false);
    m_CurrentSelect = item;
    item->F_SetSelectState(true);
  }
}

void qvRuneFuseTargetSelectPanel::OnClickConfirm() {
  // Without a selection the popup just closes and the panel keeps its former target.
  if (onConfirmBack && m_CurrentSelect && m_CurrentSelect->F_GetMode()) onConfirmBack(m_CurrentSelect->F_GetMode()->v_StarNum);
  F_Close();
}
