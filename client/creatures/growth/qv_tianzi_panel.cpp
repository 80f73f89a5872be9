/*
 * Shows a creature's aptitudes on two tabs, one for opening closed positions and one for refining
 * open ones, and sends the player's choices to the server. CreatWindow stores the creature and
 * activates the panel, whose OnEnable registers the reply handlers and fetches the list. Send
 * notes the kind of the latest request, and the aptitude list that arrives later goes through
 * OnNETWORKResp, which redraws according to that note. The refine rows do not call the panel: they
 * read two static flags and broadcast lock events, from which the panel keeps the locked
 * positions, the flag and the cost up to date.
 */
#include "client/creatures/growth/qv_tianzi_panel.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "client/core/qv_macro.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_layout.h"

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using qvui::OnClick;

constexpr const char* kOwner = "QVTianziPanel";
// 266020 fetches the aptitude list and is also the id under which the list arrives. The other
// three open a position, refine and replace.
constexpr int32_t E_TIANZI_266020 = 266020;
constexpr int32_t E_TIANZI_266021 = 266021;
constexpr int32_t E_TIANZI_266022 = 266022;
constexpr int32_t E_TIANZI_266023 = 266023;

std::string Text(const std::string& key) { return uikit::Localization::Get(key); }
void Popup(const char* key) { QVPopupWindow::ShowPopupWindow(Text(key)); }

void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void SetText(const engine::Handle<uikit::UILabel>& label, std::string text) {
  if (label) label->set_text(std::move(text));
}

// Turns a multiplier into the percentage above one: 1.25 becomes "25.00". The caller adds the plus
// and percent signs.
std::string Rate(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v * 100.0f - 100.0f));
  return buf;
}

// Up to seven significant digits without trailing zeros, so 30 reads "30" and 12.5 reads "12.5".
std::string Amount(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

int32_t PveCombatPower() { return QVTeamsData::SharedInstance()->GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE); }

// A cost list: a horizontal scroll view with one display icon per item.
void FillCost(QVUISystem::ObjectMap& views, engine::GameObject* parent, engine::Vector3 at,
              const std::vector<std::pair<int32_t, int32_t>>& items) {
  // The old views are destroyed at once and the map emptied before AddScrollView receives it
  // again, so icons of the previous cost cannot linger beside the new ones.
  for (auto& [k, v] : views)
    if (v) engine::DestroyImmediate(v.Get());
  views.clear();
  if (!parent) return;
  engine::GameObject* view =
      QVUISystem::Instance()->AddScrollView(2, parent, at, {-211, 0, 338, 100}, {-330, 0, 0}, 1, 75, 85, views, 0);
  if (!view) return;
  // One above the 101 that MakeList gives its lists, so the cost is drawn over them.
  if (auto* panel = view->GetComponent<uikit::UIPanel>()) panel->depth = 102;
  engine::GameObject* grid = view->FindDeep("Grid");
  const engine::GameObject* tpl = engine::Resources::Load("Windows/QVItemIcon");
  if (!grid || !tpl) return;
  int index = 0;
  for (const auto& [id, count] : items) {
    engine::GameObject* icon = QVUISystem::InstantiateObject(tpl, grid);
    if (!icon) continue;
    icon->set_name(std::to_string(index++));
    icon->transform().localScale = {0.65f, 0.65f, 0.65f};
    if (auto* slot = icon->GetComponent<QVRegnRun>()) {
      // Each icon gets a message of its own holding its id and count. CostItems later reads the
      // cost back from the item data of these icons.
      auto msg = std::make_shared<protocol::ItemMsg>();
      msg->itemId = id;
      msg->itemCount = count;
      slot->Create(msg);
      slot->SetAmountLabelText(count);
    }
  }
  if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->repositionNow = true;
}

// A list view: a vertical scroll view of depth 101.
engine::GameObject* MakeList(QVUISystem::ObjectMap& views, engine::GameObject* parent, engine::Vector3 at,
                             uikit::ClipRegion clip, engine::Vector3 gridAt, float cellHeight) {
  // Replaces the previous list with an empty one and returns its grid for the caller to fill, or
  // null if there is no parent or view. Rows under the old view go with it, so callers clear their
  // row maps first.
  for (auto& [k, v] : views)
    if (v) engine::DestroyImmediate(v.Get());
  views.clear();
  if (!parent) return nullptr;
  engine::GameObject* view = QVUISystem::Instance()->AddScrollView(1, parent, at, clip, gridAt, 1, 170, cellHeight, views, 0);
  if (!view) return nullptr;
  if (auto* panel = view->GetComponent<uikit::UIPanel>()) panel->depth = 101;
  return view->FindDeep("Grid");
}

}  // namespace

// True while one more position may be locked. It is a single value shared by all panels, returned
// by reference so that the panel can write it and the rows can read it without knowing the panel.
bool& QVTianziPanel::isCanTianZiLock() {
  static bool canLock = false;
  return canLock;
}

// Holds the server's "replaced" mark. True means that no roll is waiting, so the rows hide the
// rolled value and OnReplace refuses; false means a roll may be there to take over.
bool& QVTianziPanel::isCanTianZiChange() {
  static bool canChange = false;
  return canChange;
}

// Builds the line for one aptitude from its kind, its amount and its grade. Combinations without
// an effect, or not known here, give an empty string.
std::string QvTianziRowParts::GetValueShow(int32_t addType, float value, int32_t valueType, float value2, const std::string& lvShow) {
  // The fields have two layouts. With value2 set, value2 is the amount and value is a type id: 3
  // and 1.25 mean type 3 at 25.00 percent. With value2 zero, value itself is the amount and the
  // type id is 0.
  const float v = value2 != 0.0f ? value2 : value;
  const int32_t e = value2 != 0.0f ? static_cast<int32_t>(value) : 0;
  const bool stat = addType >= 1 && addType <= 6;
  std::string label, amount, closing;
  // These kinds name a type inside their label, so the label is a format filled with the text for
  // e. The others use a plain label.
  static const std::map<int32_t, const char*> kTyped = {{13, "ACTIVITY_TITLE_1178"},
                                                        {14, "ACTIVITY_TITLE_1179"},
                                                        {15, "ACTIVITY_TITLE_1180"},
                                                        {17, "ACTIVITY_TITLE_1259"},
                                                        {18, "ACTIVITY_TITLE_1260"}};
  // valueType 0 is a flat amount, where 0 changes nothing, and valueType 1 a multiplier, where 1
  // changes nothing. That is why the two branches test against different neutral values.
  if (stat && valueType == 0 && v != 0.0f) {
    label = Text("EQUIPMENT_STYLE_" + std::to_string(addType));
    amount = Amount(v);
    // Ends the colour of the amount and opens the one for the grade, which the final "[-]" of the
    // return ends. A new branch has to keep this pairing or the colours run on.
    closing = "[-][FF0000FF]";
  } else if (stat && valueType == 1 && v != 1.0f) {
    label = Text("EQUIPMENT_STYLE_" + std::to_string(addType));
    amount = Rate(v);
    closing = "%[-][FF0000FF]";
  } else if (kTyped.contains(addType) && valueType == 1 && v != 1.0f) {
    label = uikit::Localization::Format(kTyped.at(addType), Text("FETTER_TYPE_EX_TZ_" + std::to_string(e)));
    amount = Rate(v);
    closing = "%[-][FF0000FF]";
  } else if (addType == 16 && valueType == 0) {
    // Unlike the other kinds, this one has no test for a neutral amount, so a zero is shown as
    // "+0".
    label = Text("ACTIVITY_TITLE_1261");
    amount = Amount(v);
    closing = "[-][FF0000FF]";
  } else if (addType == 19 && valueType == 1 && v != 1.0f) {
    label = Text("ACTIVITY_TITLE_1262");
    amount = Rate(v);
    closing = "%[-][FF0000FF]";
  } else {
    return {};
  }
  // The grade is the server's text.
  return label + "[4AFF02FF]+" + amount + closing + uikit::EscapeMarkup(lvShow) + "[-]";
}

// ---- rows ----

void QvTianziRowParts::FindParts(engine::GameObject* r, const char* owner) {
  // Both kinds of row use the same two subtrees. "Lock" holds the look of an open position and
  // "UnLock" that of a closed one, the reverse of what the words suggest.
  m_lock = qvui::Child(r, "Lock", owner);
  m_unLock = qvui::Child(r, "UnLock", owner);
  m_lockLeftShow = qvui::Part<uikit::UILabel>(r, "Lock/LeftLabel");
  m_lockRightShow = qvui::Part<uikit::UILabel>(r, "Lock/RightLabel");
  m_unLockLeftShow = qvui::Part<uikit::UILabel>(r, "UnLock/LeftLabel");
  m_unLockRightShow = qvui::Part<uikit::UILabel>(r, "UnLock/RightLabel");
}

// Exactly one of the two looks is switched on, so a row can be refilled when its position changes
// from closed to open.
void QvTianziRowParts::ShowState(bool open) {
  SetActive(m_lock, open);
  SetActive(m_unLock, !open);
}

void QvTianziBaseSan::Awake() { FindParts(gameObject(), "QvTianziBaseSan"); }

// The server's "locked" is true for a position that has been opened and has a value. A position
// missing from the list gives a null slot, and the row stays as it was.
void QvTianziBaseSan::Show(const protocol::PetTalent* slot) {
  if (!slot) return;
  const std::string right = uikit::Localization::Format("ACTIVITY_TITLE_1254", slot->unlockLv);
  ShowState(slot->locked);
  if (slot->locked) {
    SetText(m_lockLeftShow, uikit::Localization::Format("ACTIVITY_TITLE_1253",
                                                        GetValueShow(slot->addType, slot->value, slot->valueType,
                                                                          slot->value2, slot->lvShow.value_or(""))));
    SetText(m_lockRightShow, right);
  } else {
    // A closed position shows a fixed text in place of a value, with the level from unlockLv
    // beside it.
    SetText(m_unLockLeftShow, Text("QVDRAGONCORRIDOR_TITLE_45"));
    SetText(m_unLockRightShow, right);
  }
}

void QvTianziSlimSan::Awake() {
  engine::GameObject* r = gameObject();
  FindParts(r, "QvTianziSlimSan");
  m_unLockBtn = qvui::Child(r, "Lock/UnLockBtn", "QvTianziSlimSan");
  m_lockBtn = qvui::Child(r, "Lock/LockBtn", "QvTianziSlimSan");
  // The buttons are named after the present state and not after what they do: UnLockBtn is visible
  // while the aptitude is free, and pressing it locks.
  OnClick(m_unLockBtn.Get(), [this] { OnLock(); });
  OnClick(m_lockBtn.Get(), [this] { OnFree(); });
}

// Changes the look alone and broadcasts nothing. The panel calls it where it also empties its own
// list of locks, so that both agree.
void QvTianziSlimSan::ResetButtons() {
  SetActive(m_unLockBtn, true);
  SetActive(m_lockBtn, false);
}

// Leaves the buttons as they are, so locks set by the player survive the refill after a refine.
// The position is kept for the lock broadcasts.
void QvTianziSlimSan::Show(const protocol::PetTalent* slot) {
  if (!slot) return;
  m_pos = slot->pos;
  ShowState(slot->locked);
  if (slot->locked) {
    // Side by side the two values say which is the one held and which the
    // roll waiting to replace it; the lock buttons name the aptitude they keep.
    const std::string now = GetValueShow(slot->addType, slot->value, slot->valueType, slot->value2, slot->lvShow.value_or(""));
    SetText(m_lockLeftShow, uikit::Localization::Format("TIANZI_NOW", now));
    const float refined = slot->refineValue2 != 0.0f ? slot->refineValue2 : slot->refineValue;
    // The roll is shown only while one is waiting and it has an amount. The flag has to be up to
    // date before rows are filled, which OnNETWORKResp sees to by setting it first.
    if (!QVTianziPanel::isCanTianZiChange() && refined != 0.0f)
      SetText(m_lockRightShow,
              uikit::Localization::Format("TIANZI_ROLLED",
                                          GetValueShow(slot->refineAddType, slot->refineValue,
                                                            slot->refineValueType, slot->refineValue2,
                                                            slot->refineLvShow.value_or(""))));
    else
      SetText(m_lockRightShow, "");
    if (m_unLockBtn) qvui::SetText(m_unLockBtn.Get(), "Label", uikit::Localization::Format("TIANZI_LOCK", now));
    if (m_lockBtn) qvui::SetText(m_lockBtn.Get(), "Label", uikit::Localization::Format("TIANZI_UNLOCK", now));
  } else {
    SetText(m_unLockLeftShow, Text("QVDRAGONCORRIDOR_TITLE_45"));
    SetText(m_unLockRightShow, Text("QVDRAGONCORRIDOR_TITLE_45"));
  }
}

void QvTianziSlimSan::OnLock() {
  // Asked before the buttons change: a refused lock must leave the row looking free, because the
  // panel will not hear of it.
  if (!QVTianziPanel::isCanTianZiLock()) {
    Popup("ACTIVITY_TITLE_1258");
    return;
  }
  SetActive(m_unLockBtn, false);
  SetActive(m_lockBtn, true);
  // The first argument is the action, 1 to lock and 2 to release, and the second the position. The
  // broadcast makes the panel update its count, the flag and the cost.
  events::Messenger::Broadcast<int32_t, int32_t>(QVMacro::E_TIANZI_LOCK, 1, m_pos);
}

// Releasing has no limit to check, since it can only lower the number of locks.
void QvTianziSlimSan::OnFree() {
  SetActive(m_unLockBtn, true);
  SetActive(m_lockBtn, false);
  events::Messenger::Broadcast<int32_t, int32_t>(QVMacro::E_TIANZI_LOCK, 2, m_pos);
}

// ---- panel ----

QVTianziPanel* QVTianziPanel::Instantiate(engine::GameObject* parent) {
  // The component kinds are registered before the layout is instantiated, as GetComponent below
  // relies on the panel's kind being known.
  QVCharacterGrowthKinds::Register();
  engine::GameObject* tpl = engine::Resources::Load(kAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string(kOwner) + ": missing asset \"" + kAsset + "\"");
    return nullptr;
  }
  // The layout's root is inactive: the panel wakes when CreatWindow shows it.
  engine::GameObject* go = engine::Instantiate(tpl, parent);
  if (!go) return nullptr;
  go->transform().localPosition = {360, 20, 0};
  auto* panel = go->GetComponent<QVTianziPanel>();
  if (!panel) {
    engine::Debug::LogError(std::string(kOwner) + ": the asset has no panel component");
    // An instance without its panel is removed, and the null pointer is what the caller then gets.
    engine::Destroy(go);
  }
  return panel;
}

void QVTianziPanel::Awake() {
  engine::GameObject* r = gameObject();
  auto child = [&](const char* path) { return engine::Handle<engine::GameObject>(qvui::Child(r, path, kOwner)); };
  m_closeBtn = child("CloseBtn");
  m_ruleBtn = child("RuleBtn");
  m_ruleCloseBtn = child("RuleUI/CloseBtn");
  m_ruleUIShow = child("RuleUI");
  m_baseTianZiSan = child("BaseSan");
  m_smlieTianZiSan = child("SlimSan");
  m_baseTianZiPanle = child("BasePanel");
  m_slimTianZiPanle = child("SlimPanel");
  m_baseTianZiBtn = child("BaseTab");
  m_slimTianZiBtn = child("SlimTab");
  // Here too the "Lock" member is the view for an opened position and the "UnLock" member the one
  // for a closed position, as the paths tell.
  m_baseTianZiLock = child("BasePanel/Opened");
  m_baseTianZiUnLock = child("BasePanel/Closed");
  m_baseTianZiLockBtn = child("BasePanel/Closed/OpenBtn");
  m_lockItemTran = child("BasePanel/Closed/Cost");
  m_tianZiTran = child("BasePanel/List");
  m_baseLocked_1 = child("BasePanel/SomeClosed");
  m_baseLocked_2 = child("BasePanel/AllOpen");
  m_smlieTianZiTran = child("SlimPanel/List");
  m_smlieLockItemTran = child("SlimPanel/Cost");
  m_slimTianZiYesBtn = child("SlimPanel/RefineBtn");
  m_slimTianZiChangeBtn = child("SlimPanel/ReplaceBtn");
  OnClick(m_ruleBtn.Get(), [this] { SetActive(m_ruleUIShow, true); });
  OnClick(m_ruleCloseBtn.Get(), [this] { SetActive(m_ruleUIShow, false); });
  // Destroys the whole panel, so OnDisable and OnDestroy run and take care of the handlers and
  // broadcasts.
  OnClick(m_closeBtn.Get(), [this] { engine::Destroy(gameObject()); });
  OnClick(m_baseTianZiLockBtn.Get(), [this] { OnOpenSlot(); });
  OnClick(m_slimTianZiBtn.Get(), [this] { ShowRefineView(); });
  OnClick(m_baseTianZiBtn.Get(), [this] { ShowBaseView(); });
  OnClick(m_slimTianZiYesBtn.Get(), [this] { OnRefine(); });
  OnClick(m_slimTianZiChangeBtn.Get(), [this] { OnReplace(); });
}

void QVTianziPanel::CreatWindow(const protocol::Card* card) {
  if (!card) return;
  // Already shown for another creature: no new showing fetches for this one.
  const bool other = m_hasPet && gameObject()->activeInHierarchy() && m_showPet.id != card->id;
  m_showPet = *card;
  m_hasPet = true;
  // Activating a hidden panel runs OnEnable, which fetches for m_showPet. The creature and
  // m_hasPet must therefore be set by now.
  gameObject()->SetActive(true);
  if (other) Fetch();
}

void QVTianziPanel::OnEnable() {
  // The lock listener is added once and stays through hiding and showing until OnDestroy removes
  // it. The reply handlers differ: they are set on each showing and stopped on hiding.
  if (!m_subscribedLock) {
    m_subscribedLock = true;
    events::Messenger::AddListener<int32_t, int32_t>(QVMacro::E_TIANZI_LOCK, this,
                                                     [this](int32_t a, int32_t p) { UpdateLockTianZi(a, p); });
  }
  // The open, refine and replace answers bring nothing: the aptitude list that follows does.
  m_replies
      .On<protocol::PetTalentInfoSC>(E_TIANZI_266020, [this](const protocol::PetTalentInfoSC& msg) { OnNETWORKResp(msg); })
      .OnDone(E_TIANZI_266021, [] {})
      .OnDone(E_TIANZI_266022, [] {})
      .OnDone(E_TIANZI_266023, [] {})
      .Listen(this);
  // The starting point for UpDataFight, which shows a change of combat power against this number.
  m_oldPower = PveCombatPower();
  events::Messenger::Broadcast<bool>(QVMacro::E_PET_EMBLEM_CLOSE, false);
  if (m_hasPet) Fetch();
}

void QVTianziPanel::OnDisable() {
  m_replies.Stop();
  events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_TEAM_FORMATION);
}

void QVTianziPanel::OnDestroy() {
  events::Messenger::Broadcast<int32_t>(QVMacro::E_LAST_EVO_DATA_OTHER, 1);
  events::Messenger::Broadcast<bool>(QVMacro::E_PET_EMBLEM_CLOSE, true);
  if (m_subscribedLock) events::Messenger::RemoveListener<int32_t, int32_t>(QVMacro::E_TIANZI_LOCK, this);
}

template <class T>
void QVTianziPanel::Send(int32_t style, int32_t id, const T& msg) {
  // The answers to open, refine and replace carry nothing, and the list that follows does not say
  // what caused it. This note is how OnNETWORKResp tells the cases apart, so requests should go
  // out through here.
  m_getDataStyle = style;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(id, msg);
}

void QVTianziPanel::Fetch() {
  protocol::PetTalentInfoCS msg;
  msg.cardId = m_showPet.id;
  Send(E_FETCH, E_TIANZI_266020, msg);
}

// Points into m_tianziData, so the result is good until the next list replaces it. Null if the
// server did not list the position.
const protocol::PetTalent* QVTianziPanel::Slot(int32_t pos) const {
  auto it = std::find_if(m_tianziData.begin(), m_tianziData.end(), [&](const protocol::PetTalent& t) { return t.pos == pos; });
  return it == m_tianziData.end() ? nullptr : &*it;
}

// Reads the cost back from the icons on display, so it returns what the player was shown. Empty
// slots are skipped, and a missing view or grid gives an empty list.
std::vector<std::pair<int32_t, int32_t>> QVTianziPanel::CostItems(engine::GameObject* view) {
  std::vector<std::pair<int32_t, int32_t>> out;
  engine::GameObject* grid = view ? view->FindDeep("Grid") : nullptr;
  if (!grid) return out;
  for (engine::GameObject* icon : grid->children())
    if (auto* slot = icon->GetComponent<QVRegnRun>(); slot && !slot->IsEmpty() && slot->m_itemData->m_pbItem)
      out.emplace_back(slot->m_itemData->m_pbItem->itemId, slot->m_itemData->m_pbItem->itemCount);
  return out;
}

void QVTianziPanel::ShowAllTianZiData() {
  m_tzSanObj.clear();
  engine::GameObject* grid = MakeList(m_DicObjIcon, m_tianZiTran.Get(), {0, 0, 0}, {0, 0, 800, 430}, {0, 180, 0}, 72);
  if (!grid || !m_baseTianZiSan) return;
  // Rows are made for positions 1 to kLastPosition whatever the server sent. One without data
  // keeps the template's look.
  for (int32_t p = 1; p <= kLastPosition; ++p) {
    engine::GameObject* go = engine::Instantiate(m_baseTianZiSan.Get(), grid);
    go->set_name(std::to_string(p));
    go->SetActive(true);
    auto* row = go->GetComponent<QvTianziBaseSan>();
    if (row) row->Show(Slot(p));
    m_tzSanObj[p] = row;
    // The row's position travels in its object name, "3" for position 3. If the name does not
    // parse, pos stays 0, which is no position made here.
    OnClick(go, [this, go] {
      int32_t pos = 0;
      const std::string& n = go->name();
      std::from_chars(n.data(), n.data() + n.size(), pos);
      SelectPosition(pos);
    });
    // Selects the first position while the list is being built, so the detail beside it is filled
    // from the start.
    if (p == 1) SelectPosition(1);
  }
  if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
}

// An unlisted position leaves the selection and the detail untouched. Otherwise the detail
// switches to the opened or the closed view, and a closed one also gets its price.
void QVTianziPanel::SelectPosition(int32_t pos) {
  const protocol::PetTalent* slot = Slot(pos);
  if (!slot) return;
  m_nowSelectTianZi = pos;
  SetActive(m_baseTianZiLock, slot->locked);
  SetActive(m_baseTianZiUnLock, !slot->locked);
  if (slot->locked) return;
  std::vector<std::pair<int32_t, int32_t>> items;
  const auto tables = QVUIConfigTables::Current();
  const auto& rows = tables->m_QVSendInfo->m_TianZiUnlockList;
  auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.m_talentPosition == pos; });
  if (row != rows.end()) {
    const std::pair<int32_t, int32_t> all[] = {{row->m_unlockItem_1, row->m_unlockItemNum_1}, {row->m_unlockItem_2, row->m_unlockItemNum_2},
                                               {row->m_unlockItem_3, row->m_unlockItemNum_3}, {row->m_unlockItem_4, row->m_unlockItemNum_4},
                                               {row->m_unlockItem_5, row->m_unlockItemNum_5}, {row->m_unlockItem_6, row->m_unlockItemNum_6}};
    // An item id of 0 marks an unused column. If the table has no row for the position, the list
    // stays empty and FillCost still clears the previous icons.
    for (const auto& it : all)
      if (it.first != 0) items.push_back(it);
  }
  FillCost(m_DicObjIcon_, m_lockItemTran.Get(), {213, -205, 0}, items);
}

void QVTianziPanel::OnOpenSlot() {
  const protocol::PetTalent* slot = Slot(m_nowSelectTianZi);
  // Nothing is sent for a position that is already open or that the server did not list.
  if (!slot || slot->locked) return;
  protocol::PetTalentUnlockCS msg;
  msg.cardId = m_showPet.id;
  msg.pos = m_nowSelectTianZi;
  Send(E_OPEN, E_TIANZI_266021, msg);
}

void QVTianziPanel::ShowRefineView() {
  SetActive(m_baseTianZiPanle, false);
  SetActive(m_slimTianZiPanle, true);
  // Rebuilds the refine rows on each switch to this tab, which also drops the locks set earlier.
  // Going back with ShowBaseView only toggles the two panels.
  ShowSmileAllTianZiData();
}

void QVTianziPanel::ShowBaseView() {
  SetActive(m_baseTianZiPanle, true);
  SetActive(m_slimTianZiPanle, false);
}

void QVTianziPanel::ShowSmileAllTianZiData() {
  m_smlieTzSanObj.clear();
  engine::GameObject* grid =
      MakeList(m_smlieObjIcon, m_smlieTianZiTran.Get(), {-64, -15, 0}, {0, 0, 820, 420}, {0, 175, 0}, 68);
  if (grid && m_smlieTianZiSan) {
    for (int32_t p = 1; p <= kLastPosition; ++p) {
      engine::GameObject* go = engine::Instantiate(m_smlieTianZiSan.Get(), grid);
      go->set_name(std::to_string(p));
      go->SetActive(true);
      auto* row = go->GetComponent<QvTianziSlimSan>();
      if (row) {
        row->Show(Slot(p));
        row->ResetButtons();
      }
      m_smlieTzSanObj[p] = row;
    }
    if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
  }
  // The new rows come up with their buttons reset, so the count and the positions start from
  // nothing too. This has to precede the cost lookup, which uses the count.
  m_nowUnLockTianZiNum = 0;
  m_lockPos.clear();
  SetSmlieLitemData();
  // With no locks yet, locking needs at least two open positions: 3 open gives 0 < 2 and is
  // allowed, 1 open gives 0 < 0 and is not.
  isCanTianZiLock() = 0 < m_nowAllLockTianZiNum - 1;
}

void QVTianziPanel::SetSmlieLitemData() {
  std::vector<std::pair<int32_t, int32_t>> items;
  const auto tables = QVUIConfigTables::Current();
  const auto& rows = tables->m_QVSendInfo->m_TianZiCostList;
  auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
    // The price depends on two numbers, the open positions and the locked ones among them. With 5
    // open and 2 locked it is the row for the pair 5 and 2; without such a row the cost is empty.
    return r.m_talentNum == m_nowAllLockTianZiNum && r.m_lockTalentNum == m_nowUnLockTianZiNum;
  });
  if (row != rows.end()) {
    const std::pair<int32_t, int32_t> all[] = {{row->m_costItem_1, row->m_costItemNum_1}, {row->m_costItem_2, row->m_costItemNum_2},
                                               {row->m_costItem_3, row->m_costItemNum_3}, {row->m_costItem_4, row->m_costItemNum_4}};
    for (const auto& it : all)
      if (it.first != 0) items.push_back(it);
  }
  FillCost(m_smlieObjIcon_, m_smlieLockItemTran.Get(), {213, 0, 0}, items);
}

void QVTianziPanel::UpdateLockTianZi(int32_t action, int32_t pos) {
  if (action == 1) {
    // One open position has to stay free for the roll. With 3 open, two can be locked; at a third
    // the test reads 3 == 2 + 1 and the event is dropped.
    if (m_nowAllLockTianZiNum == m_nowUnLockTianZiNum + 1) return;
    ++m_nowUnLockTianZiNum;
    if (std::find(m_lockPos.begin(), m_lockPos.end(), pos) == m_lockPos.end()) m_lockPos.push_back(pos);
  } else {
    --m_nowUnLockTianZiNum;
    std::erase(m_lockPos, pos);
  }
  // The rows ask this flag before they lock, so it follows each change: with 3 open and 2 locked,
  // 2 < 2 is false and OnLock answers with a message.
  isCanTianZiLock() = m_nowUnLockTianZiNum < m_nowAllLockTianZiNum - 1;
  SetSmlieLitemData();
}

void QVTianziPanel::OnRefine() {
  if (m_nowAllLockTianZiNum == 0) {
    Popup("ACTIVITY_TITLE_1255");
    return;
  }
  protocol::PetTalentRefineCS msg;
  msg.cardId = m_showPet.id;
  // Sends the positions to be kept; the open ones not listed are those left free for the roll.
  msg.posions = m_lockPos;
  Send(E_REFINE, E_TIANZI_266022, msg);
}

void QVTianziPanel::OnReplace() {
  if (m_nowAllLockTianZiNum == 0) {
    Popup("ACTIVITY_TITLE_1255");
    return;
  }
  // True here means that no roll is waiting, so there is nothing to put in place of the present
  // values.
  if (isCanTianZiChange()) {
    Popup("ACTIVITY_TITLE_1256");
    return;
  }
  // The question may still be open when the panel is destroyed. The handle turns null then, and
  // the confirm step checks it before touching the panel.
  engine::Handle<QVTianziPanel> self(this);
  QVQueryWindow::ShowQueryWindow(Text("QVDRAGONCORRIDOR_TITLE_6"), Text("ACTIVITY_TITLE_1264"), Text("CONFIRM"),
                                 Text("CANCEL"),
                                 [self] {
                                   if (!self) return;
                                   protocol::PetTalentReplaceCS msg;
                                   msg.cardId = self->m_showPet.id;
                                   self->Send(E_REPLACE, E_TIANZI_266023, msg);
                                 },
                                 nullptr, false);
}

// Refills the existing rows and does not rebuild them, so the selected position is kept.
void QVTianziPanel::RefillBaseRows() {
  for (auto& [pos, row] : m_tzSanObj)
    if (row) row->Show(Slot(pos));
}

void QVTianziPanel::RefillRefineRows() {
  for (auto& [pos, row] : m_smlieTzSanObj)
    if (row) row->Show(Slot(pos));
}

void QVTianziPanel::OnNETWORKResp(const protocol::PetTalentInfoSC& msg) {
  // The flag and the data are stored before anything is redrawn, because the rows read both while
  // they fill.
  isCanTianZiChange() = msg.replaced;
  m_tianziData = msg.petTalent;
  // Counts the open positions, "locked" being the mark of an opened one. The limit on locks and
  // the refine price are worked out from this number.
  m_nowAllLockTianZiNum = static_cast<int32_t>(
      std::count_if(m_tianziData.begin(), m_tianziData.end(), [](const protocol::PetTalent& t) { return t.locked; }));
  const bool allOpen = m_nowAllLockTianZiNum == static_cast<int32_t>(m_tianziData.size());
  SetActive(m_baseLocked_1, !allOpen);
  SetActive(m_baseLocked_2, allOpen);
  switch (m_getDataStyle) {
    case E_FETCH:
      ShowBaseView();
      ShowAllTianZiData();
      break;
    case E_OPEN:
      RefillBaseRows();
      // The request was for the selected position, so its detail changes to the opened view
      // without a new selection.
      SetActive(m_baseTianZiLock, true);
      SetActive(m_baseTianZiUnLock, false);
      // Stopping a comparison still waiting for its frame keeps two quick answers from running two
      // of them.
      StopCoroutine("UpDataFight");
      StartCoroutine("UpDataFight", UpDataFight());
      break;
    case E_REFINE:
      // A refine yields a roll that is waiting and does not alter the values held, so the base
      // rows and the combat power are left alone.
      RefillRefineRows();
      break;
    case E_REPLACE:
      // A replace changes the values held, which both tabs show, so both sets of rows are refilled
      // and the combat power is compared.
      RefillRefineRows();
      RefillBaseRows();
      StopCoroutine("UpDataFight");
      StartCoroutine("UpDataFight", UpDataFight());
      break;
    default:
      break;
  }
}

engine::Routine QVTianziPanel::UpDataFight() {
  // The power is read a frame after the list came in, not within the handler itself.
  co_await engine::NextFrame();
  m_newPower = PveCombatPower();
  if (m_newPower != m_oldPower) {
    QVCombatPowerUpdateWindow::Create(m_oldPower, m_newPower);
    // The next change is measured from here: after 1000 to 1100 has been shown, a later rise to
    // 1150 is shown as 1100 to 1150. An unchanged power opens no window.
    m_oldPower = m_newPower;
  }
}
