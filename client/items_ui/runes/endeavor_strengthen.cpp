/*
 * Shows a rune's level, experience and property gains, sends the chosen material to the server,
 * and fills the rune info and strengthen success popups. In the strengthen panel F_SetMode comes
 * first, since it stores the rune and adds up the experience of its finished levels.
 * F_SetSelectItemList then measures material against what is left, and OnClickStrengthen sends
 * what was kept once the player confirms. The popups receive their data as records through SetData
 * and build their rows by cloning hidden templates.
 */
#include "client/items_ui/runes/endeavor_strengthen.h"

#include <algorithm>
#include <functional>
#include <string>

#include "client/core/qv_atlas_res_mgr.h"
#include "client/items/runes/endeavor_rules.h"
#include "client/protocol/codec.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

using namespace endeavor_ui;
using uikit::Localization;

// ---- UIStrengthenPanel ----

UIStrengthenPanel::UIStrengthenPanel(engine::GameObject* root) : m_SelfObj(root) {
  m_StrengthenItemParent = qvui::At(root, "toppart/Item");
  m_CurrentLevel = qvui::Part<uikit::UILabel>(root, "toppart/Strengthen/curlevel");
  m_NextLevel = qvui::Part<uikit::UILabel>(root, "toppart/Strengthen/nextlevel");
  m_Exp = qvui::Part<uikit::UILabel>(root, "toppart/barbg/progress");
  if (engine::GameObject* bar = qvui::At(root, "toppart/barbg")) m_ExpProgress = bar->GetComponent<uikit::UIProgressBar>();
  if (engine::GameObject* g = qvui::At(root, "bottom_part/UIGrid")) m_Grid = g->GetComponent<uikit::UIGrid>();
  m_PropertyObj = qvui::At(root, "bottom_part/EndeavorAddsUp");
  m_CostLabel = qvui::Part<uikit::UILabel>(root, "bottom_part/Btn/goldcost");
  m_EffectObj = qvui::At(root, "toppart/1100009");
  // These two swap places: the bottom part is visible while a further level exists, and FullLevel
  // replaces it at the last one.
  m_IntensifyMaxClose = qvui::At(root, "bottom_part");
  m_IntensifyMaxOpen = qvui::At(root, "FullLevel");
  // Captures this, so the panel object has to live as long as the button's click.
  qvui::OnClick(qvui::At(root, "bottom_part/Btn/btn_strength"), [this] { OnClickStrengthen(); });
}

void UIStrengthenPanel::F_SetMode(const EndeavorItemModePtr& mode) {
  m_Mode = mode;
  // Cleared before the null check, so material picked for the previous rune can never be sent for
  // another one.
  m_SelectList.clear();
  if (!mode) return;
  engine::GameObject* parent = m_StrengthenItemParent.Get();
  // Reuses the cell from an earlier call if there is one; otherwise each change of rune would
  // stack another on the same parent.
  UIEndeavorItem* item = parent ? parent->GetComponentInChildren<UIEndeavorItem>(true) : nullptr;
  if (!item) item = UIEndeavorItem::F_Create(parent, mode, nullptr);
  if (item) item->F_SetMode(mode, nullptr);
  qvui::SetText(m_CurrentLevel, std::to_string(mode->v_Level));
  // The gold the chosen material costs: none is chosen yet. (The rune's own
  // cost as material is what feeding it to another would take, never charged here.)
  qvui::SetText(m_CostLabel, "0");
  SetExp(mode->v_Rune ? mode->v_Rune->runeExp : 0, mode->v_MaxExp);
  CreateProperty();
  m_CurrentLevelExp = 0;
  const int32_t line = mode->v_LocalRune ? mode->v_LocalRune->m_runeStrengtheningId : 0;
  const int32_t level = mode->v_Rune ? mode->v_Rune->runeLevel : 0;
  // Adds up what the finished levels cost, excluding the current one: at level 4 the rows for 1, 2
  // and 3 are summed, at level 1 the total stays 0. A missing row is logged and counts as nothing.
  for (int32_t lv = 1; lv < level; ++lv) {
    if (const auto* row = endeavor::FindStrengthening(line, lv))
      m_CurrentLevelExp += row->m_runeExp;
    else
      engine::Debug::LogError("为什么会没有这个强化数据m_runeStrengtheningId:" + std::to_string(line));
  }
}

// Shows each property beside its value at the next level. It reads m_Mode unchecked, so it may
// only run once F_SetMode has stored a rune.
void UIStrengthenPanel::CreateProperty() {
  const auto* current = m_Mode->v_TrengtheningSys;
  const auto* next = current ? endeavor::FindStrengthening(current->m_runeStrengtheningId, current->m_runeLv + 1) : nullptr;
  engine::GameObject* bar = m_ExpProgress ? m_ExpProgress->gameObject() : nullptr;
  if (bar) bar->SetActive(true);
  // No next row means the last level. A rune without a current row lands here too, which keeps
  // current from being dereferenced below.
  if (!next) {
    qvui::Show(m_IntensifyMaxOpen, true);
    qvui::Show(m_IntensifyMaxClose, false);
    qvui::SetText(m_NextLevel, std::to_string(m_Mode->v_Level));
    if (bar) bar->SetActive(false);
    return;
  }
  qvui::SetText(m_NextLevel, std::to_string(m_Mode->v_Level + 1));
  qvui::Show(m_IntensifyMaxOpen, false);
  qvui::Show(m_IntensifyMaxClose, true);
  // Rows are kept between runes, so the loop covers whichever is longer, the existing rows or the
  // properties. With 3 rows and 2 properties the third row is hidden; with 2 rows and 4 properties
  // two more are cloned.
  const size_t count = std::max(m_AllPropertyItem.size(), current->m_property.size());
  for (size_t i = 0; i < count; ++i) {
    const bool has = i < current->m_property.size();
    // Stays null if the next level lists fewer properties than the current one.
    const auto* nextProp = i < next->m_property.size() ? &next->m_property[i] : nullptr;
    if (i < m_AllPropertyItem.size()) {
      if (has)
        m_AllPropertyItem[i].F_SetMode(current->m_property[i], nextProp);
      else
        m_AllPropertyItem[i].F_SetVisible(false);
      continue;
    }
    engine::GameObject* row = CloneUnder(m_PropertyObj.Get(), m_Grid ? m_Grid->gameObject() : nullptr);
    if (!row) break;
    m_AllPropertyItem.emplace_back(row);
    // The index is valid without a check: this point is reached only past the existing rows, and
    // count is the larger of the two sizes, so i is below the number of properties.
    m_AllPropertyItem.back().F_SetMode(current->m_property[i], nextProp);
  }
  if (m_Grid) m_Grid->Reposition();
}

// Keeps the material that SelectStrengthMaterials admits and previews its effect on the bar and
// the gold cost. The room left is v_TopExp minus finished levels minus progress in this one: 1000
// - 600 - 50 leaves 350. The result is the selection's accepted flag, or true when no rune is set.
bool UIStrengthenPanel::F_SetSelectItemList(const EndeavorList& selectList) {
  m_SelectList.clear();
  if (!m_Mode) return true;
  const int32_t runeExp = m_Mode->v_Rune ? m_Mode->v_Rune->runeExp : 0;
  endeavor::StrengthenSelection s =
      endeavor::SelectStrengthMaterials(selectList, m_Mode->v_TopExp - m_CurrentLevelExp - runeExp);
  // Only the kept runes are stored, and this is the list the request is built from.
  m_SelectList = s.kept;
  SetExp(runeExp + s.exp, m_Mode->v_MaxExp);
  qvui::SetText(m_CostLabel, std::to_string(s.cost));
  return s.accepted;
}

// The label prints the sum as given, so material worth more than one level can show a first number
// above the second. A maximum of 0 sets the bar to 0 and avoids the division.
void UIStrengthenPanel::SetExp(int32_t currentExp, int32_t maxExp) {
  if (m_ExpProgress)
    m_ExpProgress->set_value(maxExp > 0 ? static_cast<float>(currentExp) / static_cast<float>(maxExp) : 0.0f);
  qvui::SetText(m_Exp, std::to_string(currentExp) + "/" + std::to_string(maxExp));
}

// Drops the selection together with its price; the experience bar is not changed.
void UIStrengthenPanel::ResetCost() {
  m_SelectList.clear();
  qvui::SetText(m_CostLabel, "0");
}

// Shows the effect at once, runs the callback after half a second and hides the effect after a
// full one, so the callback runs while the effect is still visible.
void UIStrengthenPanel::F_OpenEffect(std::function<void()> callback) {
  qvui::Show(m_EffectObj, true);
  RunLater("StrengthenEffect", 0.5f, std::move(callback));
  // Captures a copy of the handle instead of this, so hiding the effect does not depend on the
  // panel object.
  RunLater("StrengthenEffect", 1.0f, [effect = m_EffectObj] { qvui::Show(effect, false); });
}

void UIStrengthenPanel::OnClickStrengthen() {
  if (m_SelectList.empty() || !m_Mode) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("PLEASE_SELECT_CARD_3"));
    return;
  }
  protocol::StrengthenRuneCS req;
  // The request is filled before the question is asked and captured by value. The confirmation
  // comes later, and it sends what was selected at the click even if the panel has moved on to
  // another rune.
  req.runeId = m_Mode->RuneUid();
  for (const auto& m : m_SelectList) req.useRuneIds.push_back(m->RuneUid());
  QVQueryWindow::ShowQueryWindow(Localization::Get("TIP"), Localization::Get("Endeavor_Tips_0"),
                                 Localization::Get("CONFIRM"), "", [req] {
                                   QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(
                                       QVNetworkProtocol::ToInt(QVNetworkProtocol::ProtocolId::E_EADEAVOR_STRONG_1704), req);
                                 },
                                 nullptr, false);
}

// ---- UIEndeavorItemInfoPupop ----

void UIEndeavorItemInfoPupop::Awake() {
  m_ItemInfoPanel = qvui::At(gameObject(), "ItemInfo");
  if (engine::GameObject* g = qvui::At(gameObject(), "Grid")) m_Grid = g->GetComponent<uikit::UIGrid>();
  // The panel is a template; SetData clones it once for each rune shown.
  qvui::Show(m_ItemInfoPanel, false);
  qvui::OnClick(qvui::At(gameObject(), "BG/Mask"), [this] { F_Close(); });
}

// Accepts only its own record type: the cast gives null for any other, and the popup then stays
// unfilled. Otherwise old panels are cleared and one or two new ones are placed side by side in
// the grid.
void UIEndeavorItemInfoPupop::SetData(const std::shared_ptr<WindowPopupModeBase>& data) {
  m_Data = std::dynamic_pointer_cast<WP_EndeavorItemInfoData>(data);
  if (!m_Data) {
    engine::Debug::LogError("UIEndeavorItemInfoPupop: not a rune info record");
    return;
  }
  engine::GameObject* grid = m_Grid ? m_Grid->gameObject() : nullptr;
  DestroyChildren(grid);
  m_Panels.clear();
  auto add = [&](const EndeavorItemModePtr& mode, enBtnType btn) {
    engine::GameObject* panel = CloneUnder(m_ItemInfoPanel.Get(), grid);
    if (!panel) return;
    FillPanel(panel, mode, btn);
    m_Panels.emplace_back(panel);
  };
  // A rune being worn can only be taken off, a bag rune can be put on. The optional second rune is
  // the worn one, so it gets the take-off button.
  add(m_Data->v_ItemInfo, m_Data->v_IsWear ? enBtnType::GetDown : enBtnType::Wear);
  if (m_Data->v_WearPartItemInfo) add(m_Data->v_WearPartItemInfo, enBtnType::GetDown);
  if (m_Grid) m_Grid->Reposition();
}

namespace {

// The info panel's top part (its child "top"): name and level, icon, stars.
class UIInfoTop {
 public:
  explicit UIInfoTop(engine::GameObject* top) : m_top(top) {}
  void F_SetMode(const EndeavorItemMode& mode) const {
    qvui::SetText(qvui::Part<uikit::UILabel>(m_top, "name"),
                  (mode.v_LocalItem ? mode.v_LocalItem->m_name : std::string()) + "(" + std::to_string(mode.v_Level) + ")");
    if (engine::GameObject* icon = qvui::At(m_top, "addimg"))
      if (auto* sprite = icon->GetComponent<uikit::UISprite>()) {
        // Atlas and sprite name are set first because MakePixelPerfect sizes the widget from the
        // sprite; the 0.6 scale then shrinks that natural size.
        if (mode.v_LocalItem) sprite->set_atlas(QVAtlasResMgr::SharedInstance()->GetItemAtlas(*mode.v_LocalItem));
        sprite->set_spriteName(mode.v_Icon);
        sprite->MakePixelPerfect();
        sprite->transform().localScale = {0.6f, 0.6f, 1};
      }
    if (engine::GameObject* grid = qvui::At(m_top, "starGrid")) {
      // Clears the grid and clones one star per v_StarNum, so filling the panel again does not add
      // to the old stars.
      DestroyChildren(grid);
      for (int32_t i = 0; i < mode.v_StarNum; ++i) CloneUnder(qvui::At(m_top, "star"), grid);
      if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
    }
  }

 private:
  engine::GameObject* m_top;
};

// The middle part (its child "Info"): properties, set bonuses, buttons.
class UIInfoMiddle {
 public:
  explicit UIInfoMiddle(engine::GameObject* info) : m_info(info) {}
  // `onClickStrengthen` may be empty (no strengthen button then).
  void F_SetMode(const EndeavorItemMode& mode, UIEndeavorItemInfoPupop::enBtnType btnType,
                 const std::function<void()>& onClickStrengthen, const std::function<void()>& onClickWear,
                 const std::function<void()>& onClickDown) const {
    // Fills the table from top to bottom: line, rune properties, line, set bonuses, line, buttons.
    // The cloning order is the display order, so a new block has to go in at its proper place.
    engine::GameObject* table = qvui::At(m_info, "Table");
    DestroyChildren(table);
    engine::GameObject* lineTpl = qvui::At(m_info, "Line");
    CloneUnder(lineTpl, table);
    if (mode.v_TrengtheningSys)
      for (const auto& p : mode.v_TrengtheningSys->m_property) {
        // Entries with m_petType 0 produce no row, here and among the set bonuses.
        if (p.m_petType == 0) continue;
        engine::GameObject* row = CloneUnder(qvui::At(m_info, "Property"), table);
        qvui::SetText(qvui::Part<uikit::UILabel>(row, "name"), EndeavorItemMode::F_GetPorperty(p));
      }
    CloneUnder(lineTpl, table);
    if (mode.v_SuitType)
      for (size_t i = 0; i < mode.v_SuitType->m_property.size(); ++i) {
        const auto& p = mode.v_SuitType->m_property[i];
        if (p.m_petType == 0) continue;
        engine::GameObject* row = CloneUnder(qvui::At(m_info, "Effect"), table);
        // The index passed on is the entry's place in the table, not the row's: if entry 1 is
        // skipped, entry 2 still passes 2.
        qvui::SetText(qvui::Part<uikit::UILabel>(row, "label_weareffect"),
                      EndeavorItemMode::F_GetSuitName(p, static_cast<int32_t>(i)));
      }
    CloneUnder(lineTpl, table);
    engine::GameObject* buttons = CloneUnder(qvui::At(m_info, "Btn"), table);
    if (onClickStrengthen) qvui::OnClick(qvui::At(buttons, "btn_strengthen"), onClickStrengthen);
    const bool wear = btnType == UIEndeavorItemInfoPupop::enBtnType::Wear;
    // One button serves both actions; btnType selects the handler here and the matching label
    // below.
    qvui::OnClick(qvui::At(buttons, "btn_wear"), wear ? onClickWear : onClickDown);
    qvui::SetText(qvui::Part<uikit::UILabel>(buttons, "btn_wear/Label"),
                  Localization::Get(wear ? "NLZ_TEXT_Wear" : "ACTIVITY_TITLE_570"));
    if (auto* t = table ? table->GetComponent<uikit::UITable>() : nullptr) t->Reposition();
    // Measured after Reposition, when the rows are in place. Halving and doubling rounds the
    // height down to an even number before the margin is added: 333 gives 2 * 166 + 100 = 432.
    if (engine::GameObject* bg = qvui::At(m_info, "BG/bg"))
      if (auto* s = bg->GetComponent<uikit::UISprite>()) s->height = 2 * static_cast<int>(ContentHeight(table) / 2) + 100;
  }

 private:
  engine::GameObject* m_info;
};

// One rune's panel of the popup: the top, then the middle.
class UIEndeavorItemInfoPanel {
 public:
  explicit UIEndeavorItemInfoPanel(engine::GameObject* panel)
      : m_InfoTop(qvui::At(panel, "top")), m_InfoMiddle(qvui::At(panel, "Info")) {}
  void F_SetMode(const EndeavorItemMode& mode, UIEndeavorItemInfoPupop::enBtnType btnType,
                 const std::function<void()>& onClickStrengthen, const std::function<void()>& onClickWear,
                 const std::function<void()>& onClickDown) const {
    m_InfoTop.F_SetMode(mode);
    m_InfoMiddle.F_SetMode(mode, btnType, onClickStrengthen, onClickWear, onClickDown);
  }

 private:
  UIInfoTop m_InfoTop;
  UIInfoMiddle m_InfoMiddle;
};

}  // namespace

// Connects one panel's buttons to the record's callbacks. SetData is the only caller and has
// already returned if m_Data is null.
void UIEndeavorItemInfoPupop::FillPanel(engine::GameObject* panel, const EndeavorItemModePtr& mode, enBtnType btn) {
  if (!mode) return;
  // Takes a pointer to member, so one piece of code serves all three callbacks and the record is
  // read when the button is pressed, not when the panel is filled.
  auto handler = [this, mode](EndeavorCallback WP_EndeavorItemInfoData::*which) {
    return [this, mode, which] {
      // The callback is copied out before the popup closes and runs afterwards, so it can open
      // another window without this one still being in use.
      EndeavorCallback cb = m_Data ? (*m_Data).*which : nullptr;
      F_Close();
      if (cb) cb(mode);
    };
  };
  std::function<void()> strengthen;
  // Without a strengthen callback the function stays empty, and the middle part then attaches no
  // click to that button. The wear and take-off handlers are always passed and test their callback
  // when pressed.
  if (m_Data->v_OnClickStrengthen) strengthen = handler(&WP_EndeavorItemInfoData::v_OnClickStrengthen);
  UIEndeavorItemInfoPanel(panel).F_SetMode(*mode, btn, strengthen, handler(&WP_EndeavorItemInfoData::v_OnClickWear),
                                           handler(&WP_EndeavorItemInfoData::v_OnClickDown));
}

void UIEndeavorItemInfoPupop::F_Close() { qvui::DestroyLater(gameObject()); }

// ---- UIEndeavorStrengthenSuccessPanel ----

void UIEndeavorStrengthenSuccessPanel::Awake() {
  if (engine::GameObject* g = qvui::At(gameObject(), "UIGrid")) m_Grid = g->GetComponent<uikit::UIGrid>();
  m_PropertyObj = qvui::At(gameObject(), "EndeavorAddsUp");
  qvui::Show(m_PropertyObj, false);
  qvui::OnClick(qvui::At(gameObject(), "ConfirmButton"), [this] { F_Close(); });
}

// Compares the strengthened rune with the level below it. The record holds the rune in its new
// state, so a rune now at level 5 is set against row 4 of the same strengthening line. Without a
// rune or a table row the popup shows no properties.
void UIEndeavorStrengthenSuccessPanel::SetData(const std::shared_ptr<WindowPopupModeBase>& data) {
  auto record = std::dynamic_pointer_cast<WP_EndeavorStrengthSuccessData>(data);
  if (!record || !record->v_Rune) return;
  EndeavorItemMode mode(record->v_Rune);
  const auto* current = mode.v_TrengtheningSys;
  if (!current) return;
  // Null if there is no row below, as for the first level.
  const auto* previous = endeavor::FindStrengthening(current->m_runeStrengtheningId, current->m_runeLv - 1);
  for (size_t i = 0; i < current->m_property.size(); ++i) {
    engine::GameObject* row = CloneUnder(m_PropertyObj.Get(), m_Grid ? m_Grid->gameObject() : nullptr);
    if (!row) break;
    // The holder is only needed to fill the row; the row itself stays in the grid after it goes
    // out of scope.
    UIPropertyItem item(row);
    // A property the earlier level did not list has nothing to compare with, so its current value
    // is passed for both sides and the row shows no change.
    if (previous && i < previous->m_property.size())
      item.F_SetMode(previous->m_property[i], &current->m_property[i]);
    else
      item.F_SetMode(current->m_property[i], &current->m_property[i]);
  }
  if (m_Grid) m_Grid->Reposition();
}

void UIEndeavorStrengthenSuccessPanel::F_Close() { qvui::DestroyLater(gameObject()); }
