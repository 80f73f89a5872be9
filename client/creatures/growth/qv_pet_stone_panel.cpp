/*
 * Runs the stone window of one creature: setting stones into its grooves, smelting stones, and
 * strengthening super stones. QVPetStonePanel switches the three tabs and receives the server's
 * answers, which it passes on to the tab concerned after a short delay. The picker and two of the
 * tabs each keep a vector of backpack stones and show it through the same recycling list; cells
 * refer to entries by position, so a vector that is rebuilt or sorted must be followed by a
 * refresh. Grooves carry their index as object name, and index 0 is the super stone's.
 */
#include "client/creatures/growth/qv_pet_stone_panel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "client/core/qv_macro.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_ui_character_growth_panels.h"
#include "client/creatures/qv_teams_data.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_endless_scroll_view.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using qvui::OnClick;
using Ability = LocalDataProto::QVLocalSuperPetStoneAbility;
using Condition = LocalDataProto::QVLocalSuperPetStoneCondition;

constexpr const char* kOwner = "QVPetStonePanel";
constexpr int32_t kNormalStoneType = 501;
constexpr int32_t kSuperStoneType = 502;

// Prints up to seven significant digits without trailing zeros, so 30.0 reads "30" and 12.5 reads
// "12.5". The small error a float picks up when multiplied by 100 mostly falls outside those
// digits.
std::string General(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

// Reads the number an object's name starts with: "12" gives 12, and a name without a leading
// number gives 0. Grooves, list cells and sort buttons are all identified this way, so renaming
// one changes what it does. For a groove, 0 means the super stone's place.
int32_t NameNumber(const engine::GameObject* go) {
  int32_t n = 0;
  const std::string& s = go->name();
  std::from_chars(s.data(), s.data() + s.size(), n);
  return n;
}

int32_t Level(const protocol::ItemMsg& m) { return m.stone ? m.stone->level : 0; }

// An item without a table row counts as quality 0, so it sorts last in the picker and first in the
// smelting list.
int32_t Quality(int32_t itemId) {
  const auto* row = QVItemDataMgr::GetLocalItemInfo(itemId);
  return row ? row->m_qulity : 0;
}

// The result points into the card's own vector and holds only while that vector is unchanged;
// nullptr means the groove is empty.
const protocol::pStone* StoneIn(const protocol::Card& card, int32_t index) {
  for (const auto& s : card.pStones)
    if (s.index == index) return &s;
  return nullptr;
}

int32_t PvePower() { return QVTeamsData::SharedInstance()->GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE); }

// Where a stone list lies and how much of it shows.
struct ListLayout {
  engine::Vector3 position;
  int32_t cols, rows, itemHeight, itemWidth;
  uikit::ClipRegion clip;
  bool shrunk;  // drawn at 0.9 on both screen axes
};
constexpr ListLayout kTabList{{197, -93, 0}, 4, 3, 110, 115, {-4, -1, 468, 300}, true};
constexpr ListLayout kPickerList{{26, -30, 0}, 5, 2, 110, 110, {0, -10, 606, 240}, false};

// Setting the handle to null makes the next ShowList build a new list, which starts at the top,
// instead of refilling the old one at its old line.
void DropList(engine::Handle<engine::GameObject>& view) {
  if (view) engine::DestroyImmediate(view.Get());
  view = nullptr;
}

// The recycling list of a panel's entries: made on first use, afterwards
// refilled for the count at the line it was scrolled to. Each cell comes
// from the template, named by its position and given its entry.
template <class Slot, class Panel>
void ShowList(engine::Handle<engine::GameObject>& view, const ListLayout& layout, Panel* panel,
              engine::GameObject* tpl, size_t count) {
  // An existing list is refreshed for a count of 0 too, so that its last cells go away. A list
  // that does not exist yet is not built for nothing.
  if (auto* list = view ? view->GetComponent<QVEndlessScrollView>() : nullptr) {
    list->Refresh(static_cast<int32_t>(count), -1, false);
    return;
  }
  if (count == 0) return;
  if (!tpl) {
    engine::Debug::LogError(std::string(kOwner) + ": the stone list has no cell template");
    return;
  }
  QVEndlessScrollView::Info info;
  info.m_maxSubItem = static_cast<int32_t>(count);
  info.m_maxColShow = layout.cols;
  info.m_maxRowShow = layout.rows;
  info.m_itemHeight = layout.itemHeight;
  info.m_subItemWidth = layout.itemWidth;
  info.m_clipRegion = layout.clip;
  info.m_uiPanelDepth = 999;
  // The callback runs whenever a row is filled, long after ShowList has returned. It holds the
  // panel by plain pointer, so the list must not outlive the panel; the template is held by handle
  // and tested on each call.
  info.m_onSubItemUpate = [panel, cellTpl = engine::Handle<engine::GameObject>(tpl)](
                              engine::GameObject* row, int32_t, int32_t, int32_t index,
                              engine::Vector3 pos) -> engine::GameObject* {
    if (!cellTpl) return nullptr;
    engine::GameObject* go = engine::Instantiate(cellTpl.Get(), row);
    go->transform().localPosition = pos;
    go->transform().localScale = engine::Vector3::one();
    // The name is the entry's position in the panel's vector, and ListCells sorts by it.
    go->set_name(std::to_string(index));
    go->SetActive(true);
    // CreateSlot reads the panel's vector at this index with a checked access that throws when out
    // of range. The count given to the list must therefore match the vector's present size.
    if (auto* cell = go->GetComponent<Slot>()) cell->CreateSlot(panel, static_cast<size_t>(index));
    return go;
  };
  view = QVEndlessScrollView::Create(info, panel->gameObject(), layout.position, engine::Vector3::one());
  if (!view) return;
  if (layout.shrunk) view->transform().localScale = {0.9f, 0.9f, 1};
  if (auto* list = view->GetComponent<QVEndlessScrollView>()) list->Refresh(static_cast<int32_t>(count), 0, true);
}

// The cells the list holds now, by position.
template <class Slot>
std::vector<Slot*> ListCells(const engine::Handle<engine::GameObject>& view) {
  // Inactive cells are left out. The order is by number and not by text, so cell "10" follows "9"
  // and not "1".
  std::vector<Slot*> out;
  if (!view) return out;
  for (Slot* cell : view->GetComponentsInChildren<Slot>())
    if (cell->gameObject()->activeSelf()) out.push_back(cell);
  std::stable_sort(out.begin(), out.end(),
                   [](Slot* a, Slot* b) { return NameNumber(a->gameObject()) < NameNumber(b->gameObject()); });
  return out;
}

std::vector<std::string> LineTexts(const std::vector<engine::Handle<engine::GameObject>>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l)
      if (auto* label = l->GetComponent<uikit::UILabel>()) out.push_back(label->text());
  return out;
}

// Highest strengthening level first.
void SortByLevel(std::vector<PStoneItemInfo>& list) {
  // The sort is stable, so stones of equal level keep their backpack order.
  std::stable_sort(list.begin(), list.end(),
                   [](const PStoneItemInfo& a, const PStoneItemInfo& b) { return Level(*a.m_itemMsg) > Level(*b.m_itemMsg); });
}

// The backpack's stones that `wanted` takes, unmarked, in backpack order.
template <class Pred>
std::vector<PStoneItemInfo> BackpackStones(Pred wanted) {
  std::vector<PStoneItemInfo> out;
  for (const QVItemDataMgr::Entry& e : QVItemDataMgr::SharedInstance()->GetPbItemList())
    if (wanted(e->itemId)) out.push_back({e, false});
  return out;
}

bool IsAnyStone(int32_t itemId) { return QVItemDataMgr::IsPStoneItem(itemId) || QVItemDataMgr::IsSuperPStoneItem(itemId); }

}  // namespace

// ---- groove stone ----

void QVPetStoneGrooveItemSlot::FindWidgets() {
  // Only handles that are still empty are looked up, so running this again costs little and keeps
  // what was found.
  QVUIItemBaseSlot::FindWidgets();
  if (!m_qualityBg) m_qualityBg = qvui::Part<uikit::UISprite>(gameObject(), "QualityBg");
  if (!m_strengthenLabel) m_strengthenLabel = qvui::Part<uikit::UILabel>(gameObject(), "StrengthenLabel");
}

// A super stone gets its own background set and its level; a normal one gets a blank level text.
// Quality 4 at level 3 gives "super_pStone_bg4" and "+3" for a super stone, "pStone_bg4" and no
// text for a normal one. The size is fitted last because it depends on the sprite chosen.
void QVPetStoneGrooveItemSlot::Create(int32_t itemId, bool isSuper, int32_t lv) {
  m_isSuperPStone = isSuper;
  QVUIItemBaseSlot::Create(itemId);
  HideAmountLabel(true);
  const int32_t q = Quality(itemId);
  if (isSuper) {
    if (m_qualityBg) m_qualityBg->set_spriteName("super_pStone_bg" + std::to_string(q));
    if (m_strengthenLabel) m_strengthenLabel->set_text("+" + std::to_string(lv));
  } else {
    if (m_qualityBg) m_qualityBg->set_spriteName("pStone_bg" + std::to_string(q));
    if (m_strengthenLabel) m_strengthenLabel->set_text("");
  }
  if (m_qualityBg) m_qualityBg->MakePixelPerfect();
}

void QVPetStoneGrooveItemSlot::ClickHandler() {
  // PlaceStone puts the stone directly under its groove, so the parent is the groove, and a click
  // on the stone acts like a click on the groove. The preview slots of the strengthening tab are
  // given no m_propertyPanel and ignore clicks.
  if (m_propertyPanel && gameObject()->parent()) m_propertyPanel->PStoneGrooveClick(gameObject()->parent());
}

// ---- stat row ----

void QVPetStonePropertyItem::Awake() {
  m_icon = qvui::Part<uikit::UISprite>(gameObject(), "Icon");
  m_nameLabel = qvui::Part<uikit::UILabel>(gameObject(), "NameLabel");
  m_numLabel = qvui::Part<uikit::UILabel>(gameObject(), "NumLabel");
}

// `type` counts from 0 while the assets count from their own starts: type 0 uses "icon_003" and
// "PERSON_1", type 5 uses "icon_008" and "PERSON_6".
void QVPetStonePropertyItem::Show(int32_t type, int32_t num) {
  if (m_icon) m_icon->set_spriteName("icon_00" + std::to_string(type + 3));
  if (m_nameLabel) m_nameLabel->set_text(uikit::Localization::Get("PERSON_" + std::to_string(type + 1)));
  if (m_numLabel) m_numLabel->set_text(std::to_string(num));
}

void QVPetStonePropertyItem::SetPropertyLabel(float num) {
  if (m_numLabel) m_numLabel->set_text(General(num));
}

// ---- picker ----

void QVPetStoneListSlot::FindWidgets() {
  QVUIItemBaseSlot::FindWidgets();
  if (!m_checkBg) m_checkBg = gameObject()->Find("CheckBg");
  if (!m_strengthenLvLabel) m_strengthenLvLabel = qvui::Part<uikit::UILabel>(gameObject(), "StrengthenLvLabel");
}

// Remembers the position and not the stone, so a cell is right only until its panel's vector is
// sorted or rebuilt; the refresh that follows calls this again. The check mark is read from the
// entry, which is how a choice survives scrolling.
void QVPetStoneListSlot::ShowEntry(const std::vector<PStoneItemInfo>& list, size_t entry) {
  m_currItemInfo = entry;
  const PStoneItemInfo& info = list.at(entry);
  Create(info.m_itemMsg);
  if (m_checkBg) m_checkBg->SetActive(info.m_isCheck);
  const int32_t lv = Level(*info.m_itemMsg);
  if (m_strengthenLvLabel) m_strengthenLvLabel->set_text(lv > 0 ? "+" + std::to_string(lv) : "");
}

void QVPetStoneAddItemSlot::CreateSlot(QVPetStoneAddItemPanel* panel, size_t entry) {
  m_addItemPanel = panel;
  ShowEntry(panel->m_pStoneItemInfoList, entry);
}

void QVPetStoneAddItemSlot::ClickHandler() {
  if (m_addItemPanel) m_addItemPanel->ClickSlotCheck(m_currItemInfo);
}

void QVPetStoneAddItemPanel::Awake() {
  engine::GameObject* r = gameObject();
  m_closeBtn = r->Find("CloseBtn");
  m_confirmBtn = r->Find("ConfirmBtn");
  m_expendItemSlot = r->Find("Cell");
  m_sortPanel = r->Find("SortPanel");
  m_sortbtn = r->Find("SortPanel/SortBtn");
  m_sortNode = r->Find("SortPanel/SortNode");
  m_closeSortBtn = r->Find("SortPanel/SortNode/CloseBtn");
  // Each sort button is named by the main type it brings to the front; SortBtnListListen reads
  // that number back from the name.
  if (engine::GameObject* list = r->Find("SortPanel/SortNode/Buttons"))
    for (engine::GameObject* b : list->children()) {
      m_sortBtnList.emplace_back(b);
      OnClick(b, [this, b] { SortBtnListListen(b); });
    }
  OnClick(m_closeBtn.Get(), [this] { CloseBtnListen(); });
  OnClick(m_confirmBtn.Get(), [this] { ConfirmBtnListen(); });
  OnClick(m_sortbtn.Get(), [this] { SortBtnListen(); });
  OnClick(m_closeSortBtn.Get(), [this] { CloseSortBtnListen(); });
}

void QVPetStoneAddItemPanel::SortBtnListen() {
  if (m_sortNode) m_sortNode->SetActive(true);
}

void QVPetStoneAddItemPanel::CloseSortBtnListen() {
  if (m_sortNode) m_sortNode->SetActive(false);
}

void QVPetStoneAddItemPanel::SortBtnListListen(engine::GameObject* button) {
  SortPStoneItemInfoList(NameNumber(button));
  if (m_sortNode) m_sortNode->SetActive(false);
}

// Starts each showing afresh: no choice, a new list, and the card and groove that a later confirm
// will name. With no fitting stone in the backpack it only shows a message and does not activate
// the panel. Super stones come sorted by level with the sort controls hidden; normal ones start in
// backpack order.
void QVPetStoneAddItemPanel::Show(int64_t cardSerId, int32_t index, bool isSuper) {
  m_currCheckInfo = -1;
  m_currCardSerdId = cardSerId;
  m_stoneIndex = index;
  DropList(m_endlessView);
  const int32_t wanted = isSuper ? kSuperStoneType : kNormalStoneType;
  m_pStoneItemInfoList = BackpackStones([wanted](int32_t itemId) {
    const auto* row = QVItemDataMgr::GetLocalItemInfo(itemId);
    // Items without a table row are left out, since their type is unknown.
    return row && row->m_type == wanted;
  });
  if (m_pStoneItemInfoList.empty()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("PET_STONE_TIPS10"));
    return;
  }
  // Awake runs on the first showing: the widgets are there from here on.
  gameObject()->SetActive(true);
  if (m_sortPanel) m_sortPanel->SetActive(!isSuper);
  if (isSuper) SortByStrengthenLvList();
  Refresh();
}

void QVPetStoneAddItemPanel::Refresh() {
  ShowList<QVPetStoneAddItemSlot>(m_endlessView, kPickerList, this, m_expendItemSlot.Get(), m_pStoneItemInfoList.size());
}

std::vector<QVPetStoneAddItemSlot*> QVPetStoneAddItemPanel::Cells() const {
  return ListCells<QVPetStoneAddItemSlot>(m_endlessView);
}

void QVPetStoneAddItemPanel::CloseBtnListen() { gameObject()->SetActive(false); }

// One stone at most is marked. A click on the marked one changes nothing, so a choice can be moved
// to another stone but not taken back.
void QVPetStoneAddItemPanel::ClickSlotCheck(size_t entry) {
  if (entry >= m_pStoneItemInfoList.size() || m_pStoneItemInfoList[entry].m_isCheck) return;
  for (auto& e : m_pStoneItemInfoList) e.m_isCheck = false;
  m_pStoneItemInfoList[entry].m_isCheck = true;
  m_currCheckInfo = static_cast<int>(entry);
  Refresh();
}

void QVPetStoneAddItemPanel::ConfirmBtnListen() {
  // The index can be used without a range check below, because Show resets it and sorting works it
  // out again whenever the vector changes. m_waiting blocks a second request until QVPetStonePanel
  // clears it on the answer, whether that was a success or not.
  if (m_currCheckInfo < 0 || m_waiting) return;
  // In this exchange the type ending in SC is the one sent, and SetPStoneCS is the answer.
  protocol::SetPStoneSC msg;
  msg.petId = m_currCardSerdId;
  // A copy: the backpack's entry takes the server's removal record.
  m_sentItem = *m_pStoneItemInfoList[static_cast<size_t>(m_currCheckInfo)].m_itemMsg;
  msg.itemId = m_sentItem.id;
  msg.index = m_stoneIndex;
  m_waiting = true;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_INSET_PSTONE_270001), msg);
  // Kept as the "before" value: once the stone is set, QVPetStonePanel shows it against the power
  // at that time.
  m_oldPowerValue = PvePower();
}

void QVPetStoneAddItemPanel::SortByStrengthenLvList() { SortByLevel(m_pStoneItemInfoList); }

// Stones of the chosen main type come first, and within both groups higher quality comes first.
// Choosing type 2 turns (type 1, quality 5), (type 2, quality 3), (type 2, quality 4) into (2, 4),
// (2, 3), (1, 5). A stone without a table row counts as not matching.
void QVPetStoneAddItemPanel::SortPStoneItemInfoList(int32_t mainType) {
  auto matches = [&](const PStoneItemInfo& e) {
    const auto* row = QVItemDataMgr::GetLocalPetStoneInfo(e.m_itemMsg->itemId);
    return row && row->m_petStoneMainType == mainType;
  };
  std::stable_sort(m_pStoneItemInfoList.begin(), m_pStoneItemInfoList.end(), [&](const auto& a, const auto& b) {
    const bool ma = matches(a), mb = matches(b);
    if (ma != mb) return ma;
    return Quality(a.m_itemMsg->itemId) > Quality(b.m_itemMsg->itemId);
  });
  // The sort moved the entries, so the chosen position is found again from the mark, which
  // travelled with its stone. It stays -1 when nothing was marked.
  m_currCheckInfo = -1;
  for (size_t i = 0; i < m_pStoneItemInfoList.size(); ++i)
    if (m_pStoneItemInfoList[i].m_isCheck) m_currCheckInfo = static_cast<int>(i);
  Refresh();
}

// ---- properties tab ----

void QVPetStonePropertyPanel::Awake() {
  engine::GameObject* r = gameObject();
  if (engine::GameObject* grooves = qvui::Child(r, "Grooves", kOwner))
    for (engine::GameObject* g : grooves->children()) m_pStoneGrooveList.emplace_back(g);
  m_pStoneGrooveItem = qvui::Child(r, "GrooveStone", kOwner);
  m_petStoneAddItemPanel = qvui::Part<QVPetStoneAddItemPanel>(r, "Picker", kOwner);
  m_pStonePropertyItem = qvui::Child(r, "PropertyItem", kOwner);
  m_pStonePropertyNode = qvui::Part<uikit::UIGrid>(r, "PropertyGrid", kOwner);
  m_superPStoneConditionLabel = qvui::Part<uikit::UILabel>(r, "ConditionLabel", kOwner);
  m_superPStoneConditionEffect = qvui::Child(r, "EffectLine", kOwner);
  m_conditionEffectItemNode = qvui::Part<uikit::UIGrid>(r, "EffectGrid", kOwner);
  m_questBtn = r->Find("QuestBtn");
  m_ruleShow = r->Find("RuleShow");
  m_ruleShowCloseBtn = r->Find("RuleShow/CloseBtn");
  OnClick(m_questBtn.Get(), [this] { QuestBtnListen(); });
  OnClick(m_ruleShowCloseBtn.Get(), [this] { OnClickQuestCloseBtn(); });
}

void QVPetStonePropertyPanel::QuestBtnListen() {
  if (m_ruleShow) m_ruleShow->SetActive(true);
}

void QVPetStonePropertyPanel::OnClickQuestCloseBtn() {
  if (m_ruleShow) m_ruleShow->SetActive(false);
}

// The order matters: the old showing is cleared first, and LoadPropertyItem has to create the stat
// rows before SetCardPStoneProperty can write into them. With no item or no card the tab is left
// cleared.
void QVPetStonePropertyPanel::Show(std::shared_ptr<QVUICharacterBaseItem> item) {
  ClearShown();
  m_characterBaseItem = std::move(item);
  if (!m_characterBaseItem || !m_characterBaseItem->m_pbCharacter) return;
  const protocol::Card& card = *m_characterBaseItem->m_pbCharacter;
  SetCardPStoneGroove(card);
  LoadPropertyItem();
  SetCardPStoneProperty(card);
}

// Takes away what the last creature's showing left: the stones in the
// grooves (not the grooves' own words), the stat rows and the ability lines.
void QVPetStonePropertyPanel::ClearShown() {
  for (auto& g : m_pStoneGrooveList)
    if (g) ClearGroove(g.Get());
  for (auto& row : m_propertyItemList)
    if (row) engine::DestroyImmediate(row->gameObject());
  m_propertyItemList.clear();
  for (auto& l : m_effectLines)
    if (l) engine::DestroyImmediate(l.Get());
  m_effectLines.clear();
  // On the first showing m_characterBaseItem is not set yet, so the label keeps the text it has in
  // the asset; later showings blank it.
  if (m_characterBaseItem && m_superPStoneConditionLabel) m_superPStoneConditionLabel->set_text("");
}

void QVPetStonePropertyPanel::ClearGroove(engine::GameObject* groove) {
  // Goes over a copy of the child list, because destroying a child at once changes the list being
  // walked.
  for (engine::GameObject* c : std::vector<engine::GameObject*>(groove->children()))
    if (c->GetComponent<QVPetStoneGrooveItemSlot>()) engine::DestroyImmediate(c);
}

void QVPetStonePropertyPanel::PlaceStone(engine::GameObject* groove, int32_t itemId, int32_t index, int32_t lv) {
  if (!m_pStoneGrooveItem) return;
  engine::GameObject* go = engine::Instantiate(m_pStoneGrooveItem.Get(), groove);
  go->transform().localPosition = {};
  go->transform().localScale = engine::Vector3::one();
  go->SetActive(true);
  if (auto* slot = go->GetComponent<QVPetStoneGrooveItemSlot>()) {
    // Gives the stone its way back to this panel; without it a click on the stone would be ignored
    // and the picker could not be opened from a filled groove.
    slot->m_propertyPanel = this;
    slot->Create(itemId, index == 0, lv);
  }
  if (engine::GameObject* icon = go->Find("UIItemIconSet(Clone)/IconSprite")) icon->transform().localPosition = {-2, 3, 0};
}

void QVPetStonePropertyPanel::SetCardPStoneGroove(const protocol::Card& card) {
  // Wired before the early return, so that the grooves of a creature without stones open the
  // picker too.
  for (auto& g : m_pStoneGrooveList)
    if (g) OnClick(g.Get(), [this, go = g.Get()] { PStoneGrooveClick(go); });
  if (card.pStones.empty()) return;
  for (auto& g : m_pStoneGrooveList) {
    if (!g) continue;
    const int32_t index = NameNumber(g.Get());
    if (const protocol::pStone* s = StoneIn(card, index)) PlaceStone(g.Get(), s->itemid, index, s->lv);
  }
}

void QVPetStonePropertyPanel::LoadPropertyItem() {
  if (!m_pStonePropertyNode || !m_pStonePropertyItem) return;
  for (int32_t type = 0; type < CST_PROPERTY_COUNT; ++type) {
    engine::GameObject* go = engine::Instantiate(m_pStonePropertyItem.Get(), m_pStonePropertyNode->gameObject());
    go->SetActive(true);
    auto* row = go->GetComponent<QVPetStonePropertyItem>();
    if (row) row->Show(type, 0);
    // Added even when the component is not there, as an empty handle, so that position i in this
    // list stays stat type i.
    m_propertyItemList.emplace_back(row);
  }
  m_pStonePropertyNode->Reposition();
}

// Each row shows base * (1 + percent) + flat. Base is the sum over the normal stones; the other
// two come from the super stone's active abilities. A base of 200 with 0.1 percent and 15 flat
// gives 235. For a card without stones nothing is written, and the rows keep the zeros
// LoadPropertyItem gave them.
void QVPetStonePropertyPanel::SetCardPStoneProperty(const protocol::Card& card) {
  if (card.pStones.empty()) return;
  std::array<float, 6> base{}, percent{}, flat{};
  for (const protocol::pStone& s : card.pStones) {
    if (s.index == 0) continue;
    const auto* a = QVItemDataMgr::GetLocalPetStoneInfo(s.itemid) ? QVItemDataMgr::GetLocalPetStoneAbility(s.itemid) : nullptr;
    if (!a) continue;
    // This order is the one the stat rows and the attribute types 1 to 6 follow; changing it here
    // alone would put values into the wrong rows.
    const float v[6] = {a->m_hp, a->m_phyAtt, a->m_phyDef, a->m_magAtt, a->m_magDef, a->m_speed};
    for (int i = 0; i < 6; ++i) base[static_cast<size_t>(i)] += v[i];
  }
  if (StoneIn(card, 0)) {
    // The call does more than collect: it also writes the condition label and rebuilds the ability
    // lines.
    for (const Ability* a : ActiveSuperPStoneAbilityList(card)) AddSuperPStoneProperty(percent, flat, *a);
  } else {
    for (auto& l : m_effectLines)
      if (l) engine::Destroy(l.Get());
    m_effectLines.clear();
    if (m_superPStoneConditionLabel) m_superPStoneConditionLabel->set_text(uikit::Localization::Get(""));
  }
  for (size_t i = 0; i < 6 && i < m_propertyItemList.size(); ++i)
    if (m_propertyItemList[i]) m_propertyItemList[i]->SetPropertyLabel(base[i] * (1.0f + percent[i]) + flat[i]);
}

// Attribute types count from 1 and the arrays from 0; types outside 1 to 6 are skipped. Percentage
// type 1 adds to the flat part and type 2 adds a fraction, so attribute type 3 with percentage
// type 2 and 0.05 raises percent[2] by 0.05, meaning five percent.
void QVPetStonePropertyPanel::AddSuperPStoneProperty(std::array<float, 6>& percent, std::array<float, 6>& flat,
                                                     const Ability& ability) {
  for (const auto& at : ability.m_attributeInfoList) {
    if (at.m_attributeType < 1 || at.m_attributeType > 6) continue;
    const auto i = static_cast<size_t>(at.m_attributeType - 1);
    if (at.m_percentageType == 1) flat[i] += at.m_attributeNum;
    else if (at.m_percentageType == 2) percent[i] += at.m_attributeNum;
  }
}

// Counts the normal stones of the needed colour type with at least the needed quality; the super
// stone in groove 0 never counts towards its own condition. If three of quality 4 are needed and
// the stones of that colour have qualities 5, 4 and 3, the count is 2 and the condition is not
// met.
bool QVPetStonePropertyPanel::IsActiveSuperPStoneCondition(const protocol::Card& card, const Condition& c) const {
  if (card.pStones.empty()) return false;
  int32_t count = 0;
  for (const protocol::pStone& s : card.pStones) {
    if (s.index == 0) continue;
    const auto* row = QVItemDataMgr::GetLocalPetStoneInfo(s.itemid);
    const auto* item = QVItemDataMgr::GetLocalItemInfo(s.itemid);
    if (row && item && row->m_petStoneType == c.m_needColorType && item->m_qulity >= c.m_needQuality) ++count;
  }
  return count >= c.m_needPetStoneNum;
}

std::string QVPetStonePropertyPanel::SetSuperPStoneConditionLabel(const Condition& c, bool active) {
  // The texts for met conditions sit three keys further on: colour type 2 reads
  // "PET_STONE_CONDITION2" while unmet and "PET_STONE_CONDITION5" once met. This keeps the two
  // sets apart only while the colour types span three values.
  const int32_t n = active ? c.m_needColorType + 3 : c.m_needColorType;
  return uikit::Localization::Format("PET_STONE_CONDITION" + std::to_string(n), c.m_needPetStoneNum);
}

// Returns the abilities whose condition the card meets and, on the way, refreshes the condition
// label and the ability lines. The label joins all condition texts with commas and ends with one
// quality text, taken from the first condition. Without a super stone it returns an empty list and
// touches neither widget.
std::vector<const Ability*> QVPetStonePropertyPanel::ActiveSuperPStoneAbilityList(const protocol::Card& card) {
  std::vector<const Ability*> active;
  const protocol::pStone* super = StoneIn(card, 0);
  if (!super) return active;
  const auto abilities = QVItemDataMgr::GetSuperPetStoneAbilityList(super->itemid, super->lv);
  const auto conditions = QVItemDataMgr::GetSuperPetStoneConditionList(super->itemid, super->lv);
  std::string text;
  for (size_t i = 0; i < conditions.size(); ++i) {
    text += SetSuperPStoneConditionLabel(*conditions[i], IsActiveSuperPStoneCondition(card, *conditions[i]));
    if (i + 1 < conditions.size()) text += ",";
  }
  // Without any condition row there is no first condition to read a quality from.
  if (!conditions.empty())
    text += uikit::Localization::Get("CONDITION_QUALITY" + std::to_string(conditions.front()->m_needQuality));
  if (m_superPStoneConditionLabel) m_superPStoneConditionLabel->set_text(text);
  for (const Ability* a : abilities) {
    // Each ability names its condition by key. One whose condition row cannot be found never
    // counts as active, although its line is still listed.
    const Condition* c = QVItemDataMgr::GetSuperPetStoneCondition(a->m_petCondittionSys);
    if (c && IsActiveSuperPStoneCondition(card, *c)) active.push_back(a);
  }
  SetSuperPStoneConditionEffect(card, abilities);
  return active;
}

// Lists all abilities of the stone, met or not; a met one has its whole line wrapped in the
// "PET_STONE_TIPS11" text. Values of percentage type 2 are stored as fractions, so 0.05 reads
// "+5%", while a flat 12 reads "+12". Old lines are destroyed at once, so the Reposition at the
// end does not lay them out beside the new ones.
void QVPetStonePropertyPanel::SetSuperPStoneConditionEffect(const protocol::Card& card,
                                                            const std::vector<const Ability*>& abilities) {
  for (auto& l : m_effectLines)
    if (l) engine::DestroyImmediate(l.Get());
  m_effectLines.clear();
  if (!m_conditionEffectItemNode || !m_superPStoneConditionEffect) return;
  int i = 1;
  for (const Ability* a : abilities) {
    engine::GameObject* go = engine::Instantiate(m_superPStoneConditionEffect.Get(), m_conditionEffectItemNode->gameObject());
    go->SetActive(true);
    m_effectLines.emplace_back(go);
    const Condition* c = QVItemDataMgr::GetSuperPetStoneCondition(a->m_petCondittionSys);
    std::string text = std::to_string(i++) + ". ";
    // An ability whose condition row is missing reads without its condition part.
    if (c)
      text += uikit::Localization::Format("PET_STONE_EFFECT" + std::to_string(c->m_needColorType), c->m_needPetStoneNum) + " ";
    for (const auto& at : a->m_attributeInfoList) {
      text += uikit::Localization::Get("ZCRYSTAL_PET_ABILITY" + std::to_string(at.m_attributeType)) + "+";
      text += at.m_percentageType == 2 ? General(at.m_attributeNum * 100.0f) + "%" : General(at.m_attributeNum);
      text += " ";
    }
    if (c && IsActiveSuperPStoneCondition(card, *c)) text = uikit::Localization::Format("PET_STONE_TIPS11", text);
    if (auto* label = go->GetComponent<uikit::UILabel>()) label->set_text(text);
  }
  m_conditionEffectItemNode->Reposition();
}

std::vector<std::string> QVPetStonePropertyPanel::EffectLines() const {
  return LineTexts(m_effectLines);
}

void QVPetStonePropertyPanel::PStoneGrooveClick(engine::GameObject* groove) {
  if (!groove || !m_petStoneAddItemPanel || !m_characterBaseItem) return;
  const int32_t index = NameNumber(groove);
  // The card's id and the groove index are passed on, and the picker stores them for its request.
  // Groove 0 asks for super stones, the others for normal ones.
  m_petStoneAddItemPanel->Show(m_characterBaseItem->GetSerId(), index, index == 0);
}

// Acts only on state 0. The groove is found by the index the picker was opened for, and the new
// stone is drawn from the picker's m_sentItem, since the backpack may no longer hold it. The stat
// rows are then worked out again from the card itself.
void QVPetStonePropertyPanel::InSetPStone(const protocol::SetPStoneCS& reply) {
  if (reply.state != 0 || !m_petStoneAddItemPanel) return;
  QVPetStoneAddItemPanel& picker = *m_petStoneAddItemPanel;
  picker.CloseBtnListen();
  const protocol::ItemMsg& picked = picker.m_sentItem;
  for (auto& g : m_pStoneGrooveList) {
    if (!g || g->name() != std::to_string(picker.m_stoneIndex)) continue;
    ClearGroove(g.Get());
    PlaceStone(g.Get(), picked.itemId, picker.m_stoneIndex, Level(picked));
  }
  if (m_characterBaseItem && m_characterBaseItem->m_pbCharacter) SetCardPStoneProperty(*m_characterBaseItem->m_pbCharacter);
  QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("PET_STONE_TIPS12"));
}

// ---- smelting ----

void QVPetStoneSmeltExpendSlot::CreateSlot(QVPetStoneSmeltPanel* panel, size_t entry) {
  m_smeltPanel = panel;
  ShowEntry(panel->m_pStoneItemInfoList, entry);
}

void QVPetStoneSmeltExpendSlot::ClickHandler() {
  if (m_smeltPanel) m_smeltPanel->ClickEntry(m_currItemInfo);
}

void QVPetStoneSmeltItemSlot::FindWidgets() {
  QVUIItemBaseSlot::FindWidgets();
  if (!m_qualityBg) m_qualityBg = qvui::Part<uikit::UISprite>(gameObject(), "QualityBg");
}

void QVPetStoneSmeltItemSlot::CreateItem(QVPetStoneSmeltPanel* panel, const protocol::ItemMsg& item) {
  m_smeltPanel = panel;
  // The slot keeps its own copy of the item, because its id is what links a placed stone to its
  // list entry.
  m_currItemMsg = item;
  Create(item.itemId);
  HideAmountLabel(true);
  if (m_qualityBg) {
    m_qualityBg->set_spriteName("pStone_bg" + std::to_string(Quality(item.itemId)));
    m_qualityBg->MakePixelPerfect();
  }
}

void QVPetStoneSmeltItemSlot::ClickHandler() {
  if (m_smeltPanel) m_smeltPanel->RemoveLeftSlot(*this);
}

void QVPetStoneSmeltPanel::Awake() {
  engine::GameObject* r = gameObject();
  m_expendItemSlot = qvui::Child(r, "Cell", kOwner);
  m_smeltItemSlot = qvui::Child(r, "PlacedStone", kOwner);
  m_smeltBtn = qvui::Child(r, "SmeltBtn", kOwner);
  if (engine::GameObject* places = qvui::Child(r, "Places", kOwner))
    for (engine::GameObject* p : places->children()) m_smeltItemNodeList.emplace_back(p);
  m_costItemSlot = qvui::Child(r, "CostSlot", kOwner);
  m_costItemNode = qvui::Part<uikit::UIGrid>(r, "CostGrid", kOwner);
  m_sortbtn = r->Find("SortBtn");
  m_sortNode = r->Find("SortNode");
  m_closeSortBtn = r->Find("SortNode/CloseBtn");
  if (engine::GameObject* list = r->Find("SortNode/Buttons"))
    for (engine::GameObject* b : list->children()) {
      m_sortBtnList.emplace_back(b);
      OnClick(b, [this, b] { SortPStoneItemInfoList(NameNumber(b)); });
    }
  m_questBtn = r->Find("QuestBtn");
  m_ruleShow = r->Find("RuleShow");
  m_ruleShowCloseBtn = r->Find("RuleShow/CloseBtn");
  OnClick(m_smeltBtn.Get(), [this] { OnSmelt(); });
  // The handle is captured by reference and read at the click. It therefore has to be a member of
  // this panel; a local handle would be gone by then.
  auto shows = [](engine::GameObject* btn, engine::Handle<engine::GameObject>& target, bool on) {
    OnClick(btn, [&target, on] {
      if (target) target->SetActive(on);
    });
  };
  shows(m_sortbtn.Get(), m_sortNode, true);
  shows(m_closeSortBtn.Get(), m_sortNode, false);
  shows(m_questBtn.Get(), m_ruleShow, true);
  shows(m_ruleShowCloseBtn.Get(), m_ruleShow, false);
  LoadCostItem();
}

// The costs come from one table for smelting as a whole and not from the stones placed, so Awake
// loads them once and nothing refreshes them later.
void QVPetStoneSmeltPanel::LoadCostItem() {
  const auto costs = QVItemDataMgr::GetPetStoneSmeltCostList();
  if (costs.empty() || !m_costItemNode) return;
  for (const auto& c : costs) FillCostCell(m_costItemSlot.Get(), m_costItemNode->gameObject(), c.m_smeltCostItem, c.m_smeltCostNum);
  m_costItemNode->Reposition();
}

// Lowest quality first, the opposite of the picker's order.
void QVPetStoneSmeltPanel::SortBgQuality(std::vector<PStoneItemInfo>& list) {
  std::stable_sort(list.begin(), list.end(), [](const PStoneItemInfo& a, const PStoneItemInfo& b) {
    return Quality(a.m_itemMsg->itemId) < Quality(b.m_itemMsg->itemId);
  });
}

// Splits the list by main type, sorts each half by rising quality and joins them with the matches
// in front: matches of quality 3 and 1 with others of 2 and 1 become 1, 3, 1, 2. Check marks move
// with their entries, and placed stones are found by item id, so sorting does not disturb a
// selection.
void QVPetStoneSmeltPanel::SortPStoneItemInfoList(int32_t mainType) {
  if (m_pStoneItemInfoList.empty()) return;
  std::vector<PStoneItemInfo> matching, others;
  for (PStoneItemInfo& e : m_pStoneItemInfoList) {
    const auto* row = QVItemDataMgr::GetLocalPetStoneInfo(e.m_itemMsg->itemId);
    (row && row->m_petStoneMainType == mainType ? matching : others).push_back(std::move(e));
  }
  SortBgQuality(matching);
  SortBgQuality(others);
  m_pStoneItemInfoList = std::move(matching);
  for (PStoneItemInfo& e : others) m_pStoneItemInfoList.push_back(std::move(e));
  Refresh();
  if (m_sortNode) m_sortNode->SetActive(false);
}

void QVPetStoneSmeltPanel::ClearSmeltItemList() {
  for (auto& place : m_smeltItemNodeList)
    if (place)
      for (engine::GameObject* c : std::vector<engine::GameObject*>(place->children())) engine::DestroyImmediate(c);
}

// The new entries are all unmarked. Callers clear the smelting places first, so that no stone
// stays placed while its entry looks unchosen.
void QVPetStoneSmeltPanel::SetPStoneItemInfoList() {
  m_pStoneItemInfoList = BackpackStones([](int32_t id) { return QVItemDataMgr::IsPStoneItem(id); });
}

void QVPetStoneSmeltPanel::Refresh() {
  ShowList<QVPetStoneSmeltExpendSlot>(m_endlessView, kTabList, this, m_expendItemSlot.Get(), m_pStoneItemInfoList.size());
}

std::vector<QVPetStoneSmeltExpendSlot*> QVPetStoneSmeltPanel::Cells() const {
  return ListCells<QVPetStoneSmeltExpendSlot>(m_endlessView);
}

void QVPetStoneSmeltPanel::LoadPStone() {
  ClearSmeltItemList();
  DropList(m_endlessView);
  SetPStoneItemInfoList();
  if (m_pStoneItemInfoList.empty()) return QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("PET_STONE_TIPS10"));
  Refresh();
}

// A place whose object is gone counts as not filled. OnSmelt relies on this: after a true result
// each place exists and has a child.
bool QVPetStoneSmeltPanel::IsFullSmeltSlot() const {
  return std::all_of(m_smeltItemNodeList.begin(), m_smeltItemNodeList.end(),
                     [](const auto& p) { return p && !p->children().empty(); });
}

void QVPetStoneSmeltPanel::ClickEntry(size_t entry) {
  if (entry >= m_pStoneItemInfoList.size()) return;
  PStoneItemInfo& info = m_pStoneItemInfoList[entry];
  // Full places stop only an addition; a marked stone can still be clicked to take it back out.
  if (!info.m_isCheck && IsFullSmeltSlot()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("PET_STONE_TIPS13"));
    return;
  }
  info.m_isCheck = !info.m_isCheck;
  AddSmeltItemSlot(entry, info.m_isCheck);
  // Only the cell on view for this entry needs its mark changed here. A cell scrolled in later
  // reads the mark from the entry in ShowEntry.
  for (QVPetStoneSmeltExpendSlot* cell : Cells())
    if (cell->m_currItemInfo == entry && cell->m_checkBg) cell->m_checkBg->SetActive(info.m_isCheck);
}

// Adding uses the first empty place, so a gap left by a removed stone is filled before later
// places. Removing searches by the stone's id, because a place does not know the entry's position
// and sorting may have changed it.
void QVPetStoneSmeltPanel::AddSmeltItemSlot(size_t entry, bool add) {
  const protocol::ItemMsg& item = *m_pStoneItemInfoList.at(entry).m_itemMsg;
  if (add) {
    auto free = std::find_if(m_smeltItemNodeList.begin(), m_smeltItemNodeList.end(),
                             [](const auto& p) { return p && p->children().empty(); });
    if (free == m_smeltItemNodeList.end() || !m_smeltItemSlot) return;
    engine::GameObject* go = engine::Instantiate(m_smeltItemSlot.Get(), free->Get());
    go->transform().localPosition = {};
    go->transform().localScale = engine::Vector3::one();
    go->SetActive(true);
    if (auto* placed = go->GetComponent<QVPetStoneSmeltItemSlot>()) placed->CreateItem(this, item);
    return;
  }
  for (auto& place : m_smeltItemNodeList) {
    if (!place || place->children().empty()) continue;
    auto* placed = place->children().front()->GetComponent<QVPetStoneSmeltItemSlot>();
    if (!placed || placed->m_currItemMsg.id != item.id) continue;
    for (engine::GameObject* c : std::vector<engine::GameObject*>(place->children())) engine::DestroyImmediate(c);
    return;
  }
}

void QVPetStoneSmeltPanel::RemoveLeftSlot(const QVPetStoneSmeltItemSlot& placed) {
  // Taken before anything else: AddSmeltItemSlot destroys the object that `placed` belongs to, so
  // `placed` must not be read after that call.
  const int64_t id = placed.m_currItemMsg.id;
  for (size_t i = 0; i < m_pStoneItemInfoList.size(); ++i) {
    if (m_pStoneItemInfoList[i].m_itemMsg->id != id) continue;
    m_pStoneItemInfoList[i].m_isCheck = false;
    AddSmeltItemSlot(i, false);
    break;
  }
  Refresh();
}

void QVPetStoneSmeltPanel::OnSmelt() {
  if (!IsFullSmeltSlot()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("PET_STONE_TIPS14"));
    return;
  }
  protocol::MeltingPSC msg;
  for (auto& place : m_smeltItemNodeList)
    if (auto* placed = place->children().front()->GetComponent<QVPetStoneSmeltItemSlot>())
      msg.itemid.push_back(placed->m_currItemMsg.id);
  // Records the ids of all stones held, normal and super, before the request. SmeltSucc has no
  // list of results to read and finds the new stones by comparing against these ids.
  m_stonesBeforeSmelt.clear();
  for (const PStoneItemInfo& e : BackpackStones(IsAnyStone)) m_stonesBeforeSmelt.push_back(e.m_itemMsg->id);
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_SMELT_PSTONE_270002), msg);
}

// Stones whose id was not held before the smelting are taken as made, and those of the same kind
// are added up. If ids 11 and 12 were held and now 12, 20 and 21 are, with 20 and 21 of one kind
// and count 1 each, the popup names that stone "x2". With no new id it shows the general success
// text.
void QVPetStoneSmeltPanel::SmeltSucc() {
  ClearSmeltItemList();
  SetPStoneItemInfoList();
  Refresh();
  // A super stone made lists in no smelting place: the popup names each stone made.
  std::vector<std::pair<int32_t, int32_t>> made;  // item id, count
  for (const PStoneItemInfo& e : BackpackStones(IsAnyStone)) {
    const protocol::ItemMsg& item = *e.m_itemMsg;
    if (std::find(m_stonesBeforeSmelt.begin(), m_stonesBeforeSmelt.end(), item.id) != m_stonesBeforeSmelt.end()) continue;
    auto held = std::find_if(made.begin(), made.end(), [&](const auto& m) { return m.first == item.itemId; });
    // A count of 0 on the item is taken as one stone.
    if (held == made.end()) made.emplace_back(item.itemId, std::max(1, item.itemCount));
    else held->second += std::max(1, item.itemCount);
  }
  m_stonesBeforeSmelt.clear();
  std::string names;
  for (const auto& [itemId, count] : made)
    names += (names.empty() ? "" : ", ") + QVItemDataMgr::GetItemNameByQuality(itemId) + " x" + std::to_string(count);
  QVPopupWindow::ShowPopupWindow(names.empty() ? uikit::Localization::Get("PET_STONE_TIPS15")
                                               : uikit::Localization::Format("PET_STONE_SMELT_MADE", names));
}

// ---- strengthening ----

void QVPetStoneStrengthenSlot::CreateSlot(QVPetStoneStrengthenPanel* panel, size_t entry) {
  m_strengthenPanel = panel;
  ShowEntry(panel->m_pStoneItemInfoList, entry);
}

void QVPetStoneStrengthenSlot::ClickHandler() {
  if (!m_strengthenPanel || m_currItemInfo >= m_strengthenPanel->m_pStoneItemInfoList.size()) return;
  // The stone already chosen is skipped, so repeated clicks do not rebuild the cost cells and
  // ability lines.
  if (!m_strengthenPanel->m_pStoneItemInfoList[m_currItemInfo].m_isCheck) m_strengthenPanel->CheckClickHandle(m_currItemInfo);
}

void QVPetStoneStrengthenPanel::Awake() {
  engine::GameObject* r = gameObject();
  m_superStoneItemSlot = qvui::Child(r, "Cell", kOwner);
  m_canStrengthenState = qvui::Child(r, "CanState", kOwner);
  m_maxStrengthenState = qvui::Child(r, "MaxState", kOwner);
  m_beforeStrengthenSlot = qvui::Part<QVPetStoneGrooveItemSlot>(r, "CanState/BeforeSlot", kOwner);
  m_afterStrengthenSlot = qvui::Part<QVPetStoneGrooveItemSlot>(r, "CanState/AfterSlot", kOwner);
  m_maxStrengthenSlot = qvui::Part<QVPetStoneGrooveItemSlot>(r, "MaxState/MaxSlot", kOwner);
  m_costItemSlot = qvui::Child(r, "CostSlot", kOwner);
  m_costItemNode = qvui::Part<uikit::UIGrid>(r, "CanState/CostGrid", kOwner);
  m_superPStoneConditionEffect = qvui::Child(r, "EffectLine", kOwner);
  m_conditionEffectItemNode = qvui::Part<uikit::UIGrid>(r, "EffectGrid", kOwner);
  m_strengthenBtn = qvui::Child(r, "StrengthenBtn", kOwner);
  m_questBtn = r->Find("QuestBtn");
  m_ruleShow = r->Find("RuleShow");
  m_ruleShowCloseBtn = r->Find("RuleShow/CloseBtn");
  OnClick(m_strengthenBtn.Get(), [this] { OnStrengthen(); });
  OnClick(m_questBtn.Get(), [this] {
    if (m_ruleShow) m_ruleShow->SetActive(true);
  });
  OnClick(m_ruleShowCloseBtn.Get(), [this] {
    if (m_ruleShow) m_ruleShow->SetActive(false);
  });
}

void QVPetStoneStrengthenPanel::SetPStoneItemInfoList() {
  // The position belongs to the old vector and means nothing in the new one. Callers must choose a
  // stone again afterwards.
  m_currPStoneItemInfo = -1;
  m_pStoneItemInfoList = BackpackStones([](int32_t id) { return QVItemDataMgr::IsSuperPStoneItem(id); });
  SortByLevel(m_pStoneItemInfoList);
}

void QVPetStoneStrengthenPanel::Refresh() {
  ShowList<QVPetStoneStrengthenSlot>(m_endlessView, kTabList, this, m_superStoneItemSlot.Get(),
                                     m_pStoneItemInfoList.size());
}

std::vector<QVPetStoneStrengthenSlot*> QVPetStoneStrengthenPanel::Cells() const {
  return ListCells<QVPetStoneStrengthenSlot>(m_endlessView);
}

void QVPetStoneStrengthenPanel::LoadPStone() {
  DropList(m_endlessView);
  SetPStoneItemInfoList();
  if (m_pStoneItemInfoList.empty()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("PET_STONE_TIPS10"));
    return;
  }
  // There is no Refresh here because CheckClickHandle marks the stone first and then builds the
  // list, so the first cells already show the mark.
  CheckFirstSlot();
}

void QVPetStoneStrengthenPanel::CheckFirstSlot() {
  if (!m_pStoneItemInfoList.empty()) CheckClickHandle(0);
}

// Makes one stone the chosen one and brings the rest of the tab in line with it. Marks are set
// before Refresh because the cells read them. With a highest level of 10, a stone at 9 shows the
// before and after slots with "+9" and "+10"; one at 10 shows only the highest-level state, and
// its cost is not filled because the cost grid lies in the hidden state.
void QVPetStoneStrengthenPanel::CheckClickHandle(size_t entry) {
  if (entry >= m_pStoneItemInfoList.size()) return;
  const int64_t id = m_pStoneItemInfoList[entry].m_itemMsg->id;
  for (PStoneItemInfo& e : m_pStoneItemInfoList) e.m_isCheck = e.m_itemMsg->id == id;
  m_currPStoneItemInfo = static_cast<int>(entry);
  Refresh();
  const PStoneItemInfo& info = m_pStoneItemInfoList[entry];
  const int32_t lv = Level(*info.m_itemMsg);
  const bool isMax = lv >= QVItemDataMgr::GetSuperStoneMaxUpgradeLv(info.m_itemMsg->itemId);
  if (m_maxStrengthenState) m_maxStrengthenState->SetActive(isMax);
  if (m_canStrengthenState) m_canStrengthenState->SetActive(!isMax);
  SetLeftSlot(info, isMax);
  if (!isMax) SetExpendItem(info);
  SetSuperPStoneConditionEffect(info, isMax);
}

void QVPetStoneStrengthenPanel::SetLeftSlot(const PStoneItemInfo& info, bool isMax) {
  const int32_t itemId = info.m_itemMsg->itemId, lv = Level(*info.m_itemMsg);
  if (isMax) {
    if (m_maxStrengthenSlot) m_maxStrengthenSlot->Create(itemId, true, lv);
    return;
  }
  if (m_beforeStrengthenSlot) m_beforeStrengthenSlot->Create(itemId, true, lv);
  if (m_afterStrengthenSlot) m_afterStrengthenSlot->Create(itemId, true, lv + 1);
}

void QVPetStoneStrengthenPanel::SetExpendItem(const PStoneItemInfo& info) {
  // The row is looked up with the stone's present level, not the level it will reach.
  const auto* row = QVItemDataMgr::GetLocalSuperPetStoneUpgrade(info.m_itemMsg->itemId, Level(*info.m_itemMsg));
  if (!row || row->m_costItemList.empty() || !m_costItemNode) return;
  for (engine::GameObject* c : std::vector<engine::GameObject*>(m_costItemNode->gameObject()->children()))
    engine::DestroyImmediate(c);
  for (const auto& c : row->m_costItemList)
    FillCostCell(m_costItemSlot.Get(), m_costItemNode->gameObject(), c.m_costItemId, c.m_costItemNum);
  m_costItemNode->Reposition();
}

// For 0.10 to 0.125 the gain is 2.5 points and the result 3. As a float 0.10 is slightly too
// large, so the plain difference is about 2.49999985 and would round to 2; rounding to six
// decimals first restores 2.5.
int32_t QVPetStoneStrengthenPanel::PercentGain(float present, float next) {
  // Whole percent, halves away from zero; the table's floats are first
  // brought back to the millionths they were written with.
  const double points = (static_cast<double>(next) - static_cast<double>(present)) * 100.0;
  return static_cast<int32_t>(std::lround(std::round(points * 1e6) / 1e6));
}

// Each line shows the present values and, below the highest level, the gain the next level brings:
// a flat 20 that becomes 26 shows a gain of 6. The two levels are matched purely by position,
// first ability with first ability and attribute with attribute, so the tables have to keep the
// same order from level to level.
void QVPetStoneStrengthenPanel::SetSuperPStoneConditionEffect(const PStoneItemInfo& info, bool isMax) {
  const int32_t itemId = info.m_itemMsg->itemId, lv = Level(*info.m_itemMsg);
  const auto abilities = QVItemDataMgr::GetSuperPetStoneAbilityList(itemId, lv);
  const auto next = isMax ? std::vector<const Ability*>{} : QVItemDataMgr::GetSuperPetStoneAbilityList(itemId, lv + 1);
  for (auto& l : m_effectLines)
    if (l) engine::DestroyImmediate(l.Get());
  m_effectLines.clear();
  if (!m_conditionEffectItemNode || !m_superPStoneConditionEffect) return;
  for (size_t i = 0; i < abilities.size(); ++i) {
    const Ability& a = *abilities[i];
    engine::GameObject* go = engine::Instantiate(m_superPStoneConditionEffect.Get(), m_conditionEffectItemNode->gameObject());
    go->transform().localPosition = {};
    go->transform().localScale = engine::Vector3::one();
    go->SetActive(true);
    m_effectLines.emplace_back(go);
    std::string text = std::to_string(i + 1) + ". ";
    // An ability whose condition row is missing reads without its condition part.
    if (const Condition* c = QVItemDataMgr::GetSuperPetStoneCondition(a.m_petCondittionSys))
      text += uikit::Localization::Format("PET_STONE_EFFECT" + std::to_string(c->m_needColorType), c->m_needPetStoneNum);
    for (size_t k = 0; k < a.m_attributeInfoList.size(); ++k) {
      const auto& at = a.m_attributeInfoList[k];
      text += uikit::Localization::Get("ZCRYSTAL_PET_ABILITY" + std::to_string(at.m_attributeType)) + "+";
      const bool percent = at.m_percentageType == 2;
      text += percent ? General(at.m_attributeNum * 100.0f) + "%" : General(at.m_attributeNum);
      // The same place of the next level's same ability; none lines up: no gain.
      if (isMax || i >= next.size() || k >= next[i]->m_attributeInfoList.size()) continue;
      const float up = next[i]->m_attributeInfoList[k].m_attributeNum;
      const std::string gain =
          percent ? std::to_string(PercentGain(at.m_attributeNum, up)) + "%" : General(up - at.m_attributeNum);
      text += uikit::Localization::Format("PET_STONE_TIPS16", gain);
    }
    if (auto* label = go->GetComponent<uikit::UILabel>()) label->set_text(text);
  }
  m_conditionEffectItemNode->Reposition();
}

std::vector<std::string> QVPetStoneStrengthenPanel::EffectLines() const {
  return LineTexts(m_effectLines);
}

void QVPetStoneStrengthenPanel::OnStrengthen() {
  // An inactive can-strengthen state means the chosen stone is at its highest level, so nothing is
  // sent. m_waiting is cleared by QVPetStonePanel on any answer.
  if (m_waiting || m_currPStoneItemInfo < 0 || !m_canStrengthenState || !m_canStrengthenState->activeSelf()) return;
  protocol::StrengthenPSC msg;
  msg.itemId = m_pStoneItemInfoList.at(static_cast<size_t>(m_currPStoneItemInfo)).m_itemMsg->id;
  m_waiting = true;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_STRENGTHEN_PSTONE_270003), msg);
}

void QVPetStoneStrengthenPanel::StrengthenSucc() {
  // The stone is remembered by id before the list is rebuilt, because the rebuild resets the
  // position and sorts by level again. With levels 5, 4, 4 and the last one raised to 5, the stone
  // moves ahead of the other 4 and its old position would name a different stone.
  const int64_t chosen =
      m_currPStoneItemInfo >= 0 ? m_pStoneItemInfoList.at(static_cast<size_t>(m_currPStoneItemInfo)).m_itemMsg->id : 0;
  SetPStoneItemInfoList();
  auto it = std::find_if(m_pStoneItemInfoList.begin(), m_pStoneItemInfoList.end(),
                         [&](const PStoneItemInfo& e) { return e.m_itemMsg->id == chosen; });
  if (it != m_pStoneItemInfoList.end()) {
    CheckClickHandle(static_cast<size_t>(it - m_pStoneItemInfoList.begin()));
  } else {
    // The stone left the backpack meanwhile: the first one is chosen instead.
    engine::Debug::LogWarning(std::string(kOwner) + ": the strengthened stone is gone; the first stone is shown");
    // Needed for an empty list: CheckFirstSlot does nothing then, and the old cells would stay on
    // view.
    Refresh();
    CheckFirstSlot();
  }
  QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("IMPROVE_SUCC"));
}

// ---- window ----

QVPetStonePanel* QVPetStonePanel::Open(engine::GameObject* parent, std::shared_ptr<QVUICharacterBaseItem> item) {
  QVCharacterGrowthKinds::Register();
  engine::GameObject* tpl = engine::Resources::Load(kAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string(kOwner) + ": missing asset \"" + kAsset + "\"");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tpl, parent);
  auto* w = go ? go->GetComponent<QVPetStonePanel>() : nullptr;
  // An instance without the component is of no use as this window, so it is destroyed again and
  // the caller gets nullptr, the same as when the asset cannot be loaded.
  if (!w) {
    if (go) engine::Destroy(go);
    return nullptr;
  }
  w->Show(std::move(item));
  return w;
}

void QVPetStonePanel::Awake() {
  engine::GameObject* r = gameObject();
  m_closeBtn = r->Find("CloseBtn");
  m_propertyBtn = r->Find("Tabs/PropertyBtn");
  m_smeltBtn = r->Find("Tabs/SmeltBtn");
  m_strengthenBtn = r->Find("Tabs/StrengthenBtn");
  m_propertyPanel = qvui::Part<QVPetStonePropertyPanel>(r, "PropertyPanel", kOwner);
  m_smeltPanel = qvui::Part<QVPetStoneSmeltPanel>(r, "SmeltPanel", kOwner);
  m_strengthenPanel = qvui::Part<QVPetStoneStrengthenPanel>(r, "StrengthenPanel", kOwner);
  OnClick(m_closeBtn.Get(), [this] {
    // The character window is shown again with the creature last given to this panel, which may
    // differ from the one it was opened with.
    if (QVCharacterWindow* w = QVCharacterWindow::GetInstance(); w && m_currBaseItem) w->Show(m_currBaseItem);
    engine::Destroy(gameObject());
  });
  OnClick(m_propertyBtn.Get(), [this] { ShowTab(m_propertyBtn.Get()); });
  OnClick(m_smeltBtn.Get(), [this] { ShowTab(m_smeltBtn.Get()); });
  OnClick(m_strengthenBtn.Get(), [this] { ShowTab(m_strengthenBtn.Get()); });
  // An inset or strengthen answer frees its button whatever came of it.
  m_replies
      .Always(ProtocolId::E_INSET_PSTONE_270001,
              [this] {
                if (m_propertyPanel && m_propertyPanel->m_petStoneAddItemPanel)
                  m_propertyPanel->m_petStoneAddItemPanel->m_waiting = false;
              })
      .On<protocol::SetPStoneCS>(ProtocolId::E_INSET_PSTONE_270001,
                                 [this](const protocol::SetPStoneCS& msg) {
                                   // The answer arrives by reference and is stored, since
                                   // InSetPStone reads it only 0.02 seconds later, after this
                                   // handler has returned.
                                   m_currSetPStoneSC = msg;
                                   StartCoroutine(qvui::After(0.02f, [this] { InSetPStone(); }));
                                 })
      .OnDone(ProtocolId::E_SMELT_PSTONE_270002, [this] { StartCoroutine(qvui::After(0.02f, [this] { SmeltSucc(); })); })
      .Always(ProtocolId::E_STRENGTHEN_PSTONE_270003,
              [this] {
                if (m_strengthenPanel) m_strengthenPanel->m_waiting = false;
              })
      .OnDone(ProtocolId::E_STRENGTHEN_PSTONE_270003,
              [this] { StartCoroutine(qvui::After(0.02f, [this] { StrengthenSucc(); })); })
      .Listen(this);
}

// One tab panel shown at a time; the smelting and strengthening tabs load their lists.
void QVPetStonePanel::ShowTab(engine::GameObject* tab) {
  if (m_propertyPanel) m_propertyPanel->gameObject()->SetActive(tab == m_propertyBtn.Get());
  if (m_smeltPanel) m_smeltPanel->gameObject()->SetActive(tab == m_smeltBtn.Get());
  if (m_strengthenPanel) m_strengthenPanel->gameObject()->SetActive(tab == m_strengthenBtn.Get());
  // Loaded only after the panels have been switched, because a panel's Awake runs on its first
  // showing and LoadPStone needs the cell template found there. Loading starts over at each click
  // on the tab, so stones placed for smelting are taken out and the first super stone is chosen
  // again.
  if (tab == m_smeltBtn.Get() && m_smeltPanel) m_smeltPanel->LoadPStone();
  if (tab == m_strengthenBtn.Get() && m_strengthenPanel) m_strengthenPanel->LoadPStone();
}

void QVPetStonePanel::OnDestroy() { m_replies.Stop(); }

void QVPetStonePanel::Show(std::shared_ptr<QVUICharacterBaseItem> item) {
  // Shown again for another creature: a picker still open was for the last one.
  if (m_currBaseItem && m_propertyPanel && m_propertyPanel->m_petStoneAddItemPanel &&
      m_propertyPanel->m_petStoneAddItemPanel->gameObject()->activeSelf())
    m_propertyPanel->m_petStoneAddItemPanel->CloseBtnListen();
  // Stored here for the close button too, and then passed on to the properties tab; the other tabs
  // work on the backpack and need no creature.
  m_currBaseItem = std::move(item);
  if (m_propertyPanel) m_propertyPanel->Show(m_currBaseItem);
}

void QVPetStonePanel::AddPowerWindow(int32_t oldPowerValue) { QVCombatPowerUpdateWindow::Create(oldPowerValue, PvePower()); }

void QVPetStonePanel::StrengthenSucc() {
  if (m_strengthenPanel) m_strengthenPanel->StrengthenSucc();
}

void QVPetStonePanel::SmeltSucc() {
  if (m_smeltPanel) m_smeltPanel->SmeltSucc();
}

void QVPetStonePanel::InSetPStone() {
  if (!m_propertyPanel) return;
  // The stone is set before the power window opens, because AddPowerWindow reads the present power
  // at the moment it is called.
  m_propertyPanel->InSetPStone(m_currSetPStoneSC);
  if (m_propertyPanel->m_petStoneAddItemPanel) AddPowerWindow(m_propertyPanel->m_petStoneAddItemPanel->m_oldPowerValue);
}
