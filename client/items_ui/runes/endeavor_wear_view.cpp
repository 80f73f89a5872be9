/*
 * Draws a list of worn runes on six position cells and lists their merged properties and set
 * bonuses beside them. UIWearPanel passes one list to both halves, the value rows first and the
 * cells second. Each cell keeps the rune it was last given, which is what a lookup by position
 * returns. UIEndeavorEquiped also keeps clones of the last list, so a refill can tell newly worn
 * runes from those already shown and flag them for the wear effect. Awake has to run before a
 * fill, because it builds the cells and binds the rows.
 */
#include "client/items_ui/runes/endeavor_wear_view.h"

#include "client/items/runes/endeavor_rules.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/uikit/localization.h"

using namespace endeavor_ui;

UIEquipmentBtn::UIEquipmentBtn(engine::GameObject* bg, enEndeavorPosType pos) : m_Pos(pos), m_BG(bg) {
  engine::GameObject* item = qvui::At(bg, "EndeavorItem");
  // The test of `bg` keeps a missing position from spawning an item that has no parent.
  if (!item && bg) {
    // Positions without their own item take the common rune item.
    item = Spawn(UIEndeavorItem::kAsset, bg);
    // This is the name looked up above, so a second cell built over the same `bg` finds this item
    // instead of spawning another.
    if (item) item->set_name("EndeavorItem");
  }
  if (item) {
    m_ItemControl = item->GetComponent<UIEndeavorItem>();
    if (!m_ItemControl) m_ItemControl = item->AddComponent<UIEndeavorItem>();
    // Stays hidden until F_SetMode brings a rune.
    item->SetActive(false);
  }
  m_EffObj = qvui::At(bg, "Eff");
  m_SuitEff = qvui::At(bg, "SuitEff");
  qvui::Show(m_EffObj, false);
}

// Fills the cell, or empties it when the mode is null. The first call after construction plays no
// wear effect, whatever the flag says; isOneOpen is cleared at the end, and from the second call
// on v_IsNeedEffect decides.
void UIEquipmentBtn::F_SetMode(const EndeavorItemModePtr& mode, EndeavorCallback onClick) {
  m_Mode = mode;
  engine::GameObject* item = m_ItemControl ? m_ItemControl->gameObject() : nullptr;
  if (mode) {
    if (item) item->SetActive(true);
    if (m_ItemControl) {
      m_ItemControl->F_SetMode(mode, std::move(onClick));
      // Has to follow the item's F_SetMode: setting the icon there scales it to 0.6, and this
      // raises it to 0.9.
      m_ItemControl->F_SetWearState();
    }
    if (!isOneOpen && mode->v_IsNeedEffect) {
      // Used up here, so drawing the same rune object again does not replay the effect until the
      // flag is set anew.
      mode->v_IsNeedEffect = false;
      // Off and then on, so an effect object that is already showing gets a fresh activation.
      qvui::Show(m_EffObj, false);
      qvui::Show(m_EffObj, true);
    } else {
      qvui::Show(m_EffObj, false);
    }
    qvui::Show(m_SuitEff, false);
    qvui::Show(m_SuitEff, mode->v_IsSuitEff);
  } else {
    if (item) item->SetActive(false);
    qvui::Show(m_EffObj, false);
    qvui::Show(m_SuitEff, false);
  }
  isOneOpen = false;
}

// Adds an entry for a position even when the root has no such child, so the result has six cells
// in this order.
std::vector<UIEquipmentBtn> MakeEquipmentBtns(engine::GameObject* root) {
  using P = enEndeavorPosType;
  const std::pair<const char*, P> order[] = {{"top", P::Top},       {"lefttop", P::TopLeft},       {"righttop", P::TopRight},
                                             {"bottom", P::Bottom}, {"leftbottom", P::BottomLeft}, {"rightbottom", P::BottomRight}};
  std::vector<UIEquipmentBtn> out;
  for (const auto& [name, pos] : order) out.emplace_back(qvui::At(root, name), pos);
  return out;
}

void UIEndeavorEquiped::Awake() { m_AllEquipmentBtn = MakeEquipmentBtns(gameObject()); }

// Sets the effect flags, fills the cells, then takes the snapshot. A rune is new when its uid is
// not in m_LastData: after {A, B}, the list {A, C} flags C alone. When two runes claim one
// position, the first in the list wins.
void UIEndeavorEquiped::F_SetMode(const EndeavorList& data, EndeavorCallback onOpenItemInfoPanel) {
  m_OnOpenItemInfoPanel = std::move(onOpenItemInfoPanel);
  for (const EndeavorItemModePtr& rune : data) {
    if (!rune) continue;
    bool seen = false;
    for (const auto& last : m_LastData)
      if (last->RuneUid() == rune->RuneUid()) seen = true;
    rune->v_IsNeedEffect = !seen;
  }
  for (UIEquipmentBtn& btn : m_AllEquipmentBtn) {
    EndeavorItemModePtr at;
    for (const EndeavorItemModePtr& rune : data)
      if (rune && rune->v_Pos == btn.m_Pos) {
        at = rune;
        break;
      }
    btn.F_SetMode(at, m_OnOpenItemInfoPanel);
  }
  // Replaced after the comparison above, which needs the previous list. Clones keep the snapshot
  // from sharing rune objects with the caller.
  m_LastData.clear();
  for (const EndeavorItemModePtr& rune : data)
    if (rune) m_LastData.push_back(rune->F_Clone());
}

// Answers from the last fill; null means an empty position or one without a cell.
EndeavorItemModePtr UIEndeavorEquiped::F_GetItemModeByPos(enEndeavorPosType pos) const {
  for (const UIEquipmentBtn& btn : m_AllEquipmentBtn)
    if (btn.m_Pos == pos) return btn.m_Mode;
  return nullptr;
}

void EndeavorValueRows::Bind(engine::GameObject* root, bool ownGrid) {
  if (engine::GameObject* sv = qvui::At(root, "ScrollView")) m_ScrollView = sv->GetComponent<uikit::UIScrollView>();
  if (engine::GameObject* t = qvui::At(root, "ScrollView/UIGrid")) m_Table = t->GetComponent<uikit::UITable>();
  m_ClonePropertyObj = qvui::At(root, "ScrollView/Property");
  m_CloneEffectObj = qvui::At(root, "ScrollView/PropertyEffect");
  // Without its own grid m_PropertyGrid stays unset, and Fill puts the property rows into the
  // table.
  if (ownGrid)
    if (engine::GameObject* g = qvui::At(root, "PropertyGrid")) m_PropertyGrid = g->GetComponent<uikit::UIGrid>();
  m_PropertyLabel = qvui::At(root, "PropertyLabel");
  m_SuitLabel = qvui::At(root, "SuitLabel");
}

void EndeavorValueRows::CreateSuitItem(const LocalDataProto::QVLocalSuitType& suit, int32_t index) {
  // With two bonuses in the set, indices 0 and 1 pass and 2 adds no row.
  if (index < 0 || index >= static_cast<int32_t>(suit.m_property.size())) return;
  engine::GameObject* row = CloneUnder(m_CloneEffectObj.Get(), m_Table ? m_Table->gameObject() : nullptr);
  if (!row) return;
  const auto& bonus = suit.m_property[static_cast<size_t>(index)];
  qvui::SetText(qvui::Part<uikit::UILabel>(row, "label_weareffect"), suit.m_suitTitle + uikit::Localization::Get("NG_Endeavor_" + std::to_string(index)));
  qvui::SetText(qvui::Part<uikit::UILabel>(row, "name"), EndeavorItemMode::F_GetPorperty(bonus));
}

// Rebuilds the rows from nothing. Property rows are created before set rows, so they come first
// when both share the table.
void EndeavorValueRows::Fill(const EndeavorList& runes, bool equippedView) {
  engine::GameObject* table = m_Table ? m_Table->gameObject() : nullptr;
  engine::GameObject* grid = m_PropertyGrid ? m_PropertyGrid->gameObject() : table;
  DestroyChildren(table);
  // Without a separate grid both pointers name the table, which is already emptied.
  if (grid != table) DestroyChildren(grid);
  const std::vector<endeavor::Property> merged = endeavor::GetSameProperty(runes);
  for (const auto& p : merged) {
    engine::GameObject* row = CloneUnder(m_ClonePropertyObj.Get(), grid);
    qvui::SetText(qvui::Part<uikit::UILabel>(row, "name"), EndeavorItemMode::F_GetAttributeTypeName(p.m_attributeType));
    qvui::SetText(qvui::Part<uikit::UILabel>(row, "count"), EndeavorItemMode::F_GetPropertyNum(p));
  }
  qvui::Show(m_PropertyLabel, merged.empty());
  bool anySet = false;
  // The set view stops at the property hint; the equipped view counts the sets regardless.
  if (!merged.empty() || equippedView) {
    for (const auto& [suit, count] : endeavor::StatisticsSuit(runes))
      for (int32_t i : endeavor::ActiveSuitBonuses(count)) {
        // Uses the upper bound of CreateSuitItem, so a bonus index that gets no row does not count
        // as an active set.
        if (i < static_cast<int32_t>(suit->m_property.size())) anySet = true;
        CreateSuitItem(*suit, i);
      }
  }
  if (equippedView) qvui::Show(m_SuitLabel, !anySet);
  if (m_PropertyGrid) m_PropertyGrid->Reposition();
  if (m_Table) m_Table->Reposition();
  // Comes after both layouts, so the scroll view resets over rows that are already placed.
  if (m_ScrollView) m_ScrollView->ResetPosition();
}

// Reuses a component already on the child and adds one otherwise. A half whose child is missing
// keeps an empty handle, and F_SetMode skips it.
UIWearPanel::UIWearPanel(engine::GameObject* root) : m_SelfObj(root) {
  if (engine::GameObject* e = qvui::At(root, "EndeavorEquiped")) {
    m_EndeavorEquiped = e->GetComponent<UIEndeavorEquiped>();
    if (!m_EndeavorEquiped) m_EndeavorEquiped = e->AddComponent<UIEndeavorEquiped>();
  }
  if (engine::GameObject* v = qvui::At(root, "EndeavorEquipedValue")) {
    m_EndeavorEquipedValue = v->GetComponent<UIEndeavorEquipedValue>();
    if (!m_EndeavorEquipedValue) m_EndeavorEquipedValue = v->AddComponent<UIEndeavorEquipedValue>();
  }
}

void UIWearPanel::F_SetMode(const EndeavorList& wearList, EndeavorCallback onOpenItemInfoPanel) {
  // The value view first: it marks the runes of complete sets that the positions then light.
  if (m_EndeavorEquipedValue) m_EndeavorEquipedValue->F_SetMode(wearList);
  if (m_EndeavorEquiped) m_EndeavorEquiped->F_SetMode(wearList, std::move(onOpenItemInfoPanel));
}

EndeavorItemModePtr UIWearPanel::F_GetItemModeByPos(enEndeavorPosType pos) const {
  return m_EndeavorEquiped ? m_EndeavorEquiped->F_GetItemModeByPos(pos) : nullptr;
}
