/*
 * Runs the page of creature groups: a tabbed list on the left, and on the right the chosen group's
 * bonuses, conditions and member positions. Choosing a cell stores the group and the viewed level
 * in m_nowGrounpId and m_nowGrounpLv, which most right-side methods read back, so SetRightUI has
 * to set them first. A group's members travel as comma-separated text of creature ids with "0" for
 * an empty position. Changes to it go out through Send; the reply updates the local groups and
 * starts a short coroutine that redraws the members, the bonuses and the list cell.
 */
#include "client/creatures/bonds/qv_fetters_run.h"

#include <array>
#include <functional>
#include <sstream>

#include "client/core/qv_macro.h"
#include "client/creatures/bonds/qv_bond_kinds.h"
#include "client/creatures/exchange/qv_exchange_page_util.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_down_formation_window.h"
#include "client/creatures/screens/qv_ui_character_icon_set.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/player/qv_task_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using namespace LocalDataProto;

namespace {

// Dereferences the loaded config directly, so the tables must be in place before this page awakes.
const QVPropertyInfo& Table() { return *QVUIConfigTables::Current()->m_QVPropertyInfo; }

// This and the four lookups below scan their list and return the first row with the id, or null.
// Ids come straight from other rows, where 0 can stand for no entry, so callers check for null.
const QVVxGroupData* GroupRow(int32_t id) {
  for (const auto& r : Table().m_VxGroupList)
    if (r.m_groupId == id) return &r;
  return nullptr;
}
const QVVxGroupSetData* SetRow(int32_t id) {
  for (const auto& r : Table().m_VxGroupSetList)
    if (r.m_setId == id) return &r;
  return nullptr;
}
const QVVxGroupAbilityCondData* CondRow(int32_t id) {
  for (const auto& r : Table().m_VxGroupAbilityCondList)
    if (r.m_abilityCondtionId == id) return &r;
  return nullptr;
}
const QVVxGroupAbilityData* BonusRow(int32_t id) {
  for (const auto& r : Table().m_VxGroupAbilityList)
    if (r.m_groupIncreaseId == id) return &r;
  return nullptr;
}
const QVVxGroupUnlockCondData* UnlockRow(int32_t id) {
  for (const auto& r : Table().m_VxGroupUnlockCondList)
    if (r.m_unlockConditionId == id) return &r;
  return nullptr;
}
// The condition ids of levels 1 to 4 sit at indexes 0 to 3, so callers index with level - 1.
// Without a group row the ids are all 0.
std::array<int32_t, 4> CondKeys(const QVVxGroupData* g) {
  if (!g) return {0, 0, 0, 0};
  return {g->m_abilityCondition_1, g->m_abilityCondition_2, g->m_abilityCondition_3, g->m_abilityCondition_4};
}
int32_t BonusKey(const QVVxGroupData* g, int32_t level) {
  if (!g) return 0;
  switch (level) {
    case 1: return g->m_abilityIncrease_1;
    case 2: return g->m_abilityIncrease_2;
    case 3: return g->m_abilityIncrease_3;
    case 4: return g->m_abilityIncrease_4;
    default: return 0;
  }
}
// Positions count from 1, as in the "Pos1" names of the layouts. Anything outside 1 to 5 gives 0
// instead of reading past the array.
int32_t SpeciesAt(const QVVxGroupSetData& s, int32_t k) {
  const int32_t ids[] = {s.m_vxId_1, s.m_vxId_2, s.m_vxId_3, s.m_vxId_4, s.m_vxId_5};
  return k >= 1 && k <= 5 ? ids[k - 1] : 0;
}
// Empty text gives no entries at all, not one empty entry; callers rely on that to tell a group
// without a list. "5,0,7" gives three entries, and Join turns them back into the same text.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) out.push_back(part);
  return out;
}
std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
  return out;
}
// The owned creature an entry names; none for "0", a malformed entry or one not owned.
QVCharacterDataMgr::CardPtr Member(const std::string& entry) {
  // std::stoll throws on text without digits and on values out of range, so both are turned away
  // first. Any number of 18 digits fits 64 bits, while some of 19 do not.
  if (entry.empty() || entry == "0" || entry.find_first_not_of("0123456789") != std::string::npos || entry.size() > 18)
    return nullptr;
  return QVCharacterDataMgr::SharedInstance()->GetPbCard(std::stoll(entry));
}
// A path ("Pos1/data") from the root, or a name anywhere below it.
engine::GameObject* At(engine::GameObject* root, const std::string& path) {
  if (!root) return nullptr;
  // A path is followed exactly because names such as "Pos1" or "Label" can occur more than once in
  // a cell. A bare name is searched at any depth.
  return path.find('/') != std::string::npos ? root->Find(path) : qvui::Deep(root, path);
}
void SetText(engine::GameObject* root, const std::string& path, const std::string& text) {
  engine::GameObject* go = At(root, path);
  auto* l = go ? go->GetComponent<uikit::UILabel>() : nullptr;
  if (l) l->set_text(text);
}
std::string TextOf(engine::GameObject* root, const std::string& path) {
  engine::GameObject* go = At(root, path);
  auto* l = go ? go->GetComponent<uikit::UILabel>() : nullptr;
  return l ? l->text() : std::string();
}
void Show(engine::GameObject* root, const std::string& path, bool on) {
  if (engine::GameObject* go = At(root, path)) go->SetActive(on);
}
// Reads the object's own flag, so the answer does not depend on whether its parents are active. A
// missing object counts as hidden.
bool Shown(engine::GameObject* root, const std::string& path) {
  engine::GameObject* go = At(root, path);
  return go && go->activeSelf();
}
// Returns 0 when the label is missing, empty, not all digits or too long for std::stoll, so
// callers can treat 0 as no number.
int64_t IdOf(engine::GameObject* root, const std::string& path) {
  const std::string text = TextOf(root, path);
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoll(text);
}
int32_t PlayerLv() { return QVPlayer::sharedInstance() ? QVPlayer::sharedInstance()->GetLv() : 0; }

// The player level that opens the tab of the group type: the unlock level of the first group of that type.
int32_t TabEnterLv(int32_t type) {
  for (const auto& r : Table().m_VxGroupList)
    if (r.m_vxGroupType == type) {
      const QVVxGroupUnlockCondData* u = UnlockRow(r.m_groupUnlockCondition);
      // Without an unlock row the level is 0. The tab tests are "player level < this", so 0 leaves
      // the tab open to everyone.
      return u ? u->m_conditionArgs_1 : 0;
    }
  return 0;
}

void Hide(engine::Component* c) {
  if (c) c->gameObject()->SetActive(false);
}
// A creature icon made for display: placed, collider off, only the parts the bond window shows.
engine::GameObject* Icon(std::shared_ptr<protocol::Card> card, engine::GameObject* parent, engine::Vector3 pos, float scale,
                         bool showName, bool showStars) {
  engine::GameObject* go = QVUICharacterReviewSlot::CreateByCardInfo(std::move(card), !showName, parent);
  if (!go) return nullptr;
  go->transform().localPosition = pos;
  go->transform().localScale = {scale, scale, scale};
  // Taps are bound to the cell or position under the icon, so the icon must not catch them itself.
  if (auto* c = go->GetComponent<uikit::BoxCollider>()) c->set_enabled(false);
  if (auto* slot = go->GetComponent<QVUICharacterBaseSlot>(); slot && slot->m_itemIconSetCS) {
    QVUICharacterIconSet* set = slot->m_itemIconSetCS.Get();
    Hide(set->m_isNewSprite.Get());
    Hide(set->m_maskSprite.Get());
    Hide(set->m_lvLabel.Get());
    Hide(set->m_statusSprite.Get());
    Hide(set->m_rankIcon.Get());
    if (!showStars) Hide(set->m_starGridCS.Get());
    if (!showName) Hide(set->m_nameLabel.Get());
  }
  return go;
}
// The objects go at once, not at the end of the frame, so code that runs next no longer finds them
// under their parents. The handle test skips objects that were already destroyed together with a
// parent.
void DestroyAll(std::map<int32_t, engine::Handle<engine::GameObject>>& objs) {
  for (auto& [key, h] : objs)
    if (h) engine::DestroyImmediate(h.Get());
  objs.clear();
}

// Stat type -> its bonus line and text key.
struct StatLine {
  int line;
  const char* key;
};
// Indexed by stat type 1 to 6; type 2, for example, writes m_Label[5] with the text PERSON_6.
// Entry 0 is a filler whose line of -1 must never be used as an index.
constexpr StatLine kLines[7] = {{-1, ""},         {0, "PERSON_1"}, {5, "PERSON_6"}, {1, "PERSON_2"},
                                {2, "PERSON_4"},  {3, "PERSON_3"}, {4, "PERSON_5"}};

}  // namespace

QVFettersRun* QVFettersRun::m_self = nullptr;

// One flag shared by all instances and handed out by reference, so other code can set it. Update
// reads it and clears it again.
bool& QVFettersRun::downPet() {
  static bool takenOut = false;
  return takenOut;
}

const protocol::Group* QVFettersRun::GetGroup(int32_t groupId) {
  const auto& groups = QVCharacterDataMgr::SharedInstance()->fettersData();
  auto it = groups.find(groupId);
  return it == groups.end() ? nullptr : &it->second;
}

// The level of a group is the highest one whose quality and star needs are met by every member, so
// the weakest member decides. If level 1 needs quality 3 and star 2, and level 2 needs quality 4
// and star 3, one member with quality 4 and star 2 holds the group at level 1. An empty list or a
// "0" entry gives 0.
int32_t QVFettersRun::GetGroupLv(const protocol::Group& group) {
  const std::vector<std::string> entries = Split(group.info.value_or(""));
  if (entries.empty()) return 0;
  std::vector<QVCharacterDataMgr::CardPtr> members;
  for (const std::string& e : entries) {
    if (e == "0") return 0;
    members.push_back(Member(e));
  }
  const std::array<int32_t, 4> keys = CondKeys(GroupRow(group.groupId));
  for (int32_t level = 4; level >= 1; --level) {
    const QVVxGroupAbilityCondData* cond = CondRow(keys[static_cast<size_t>(level - 1)]);
    // A level without a condition row is passed over, not counted as met.
    if (!cond) continue;
    bool met = true;
    // A member the player does not own meets nothing: it counts as an empty position.
    for (const auto& m : members)
      if (!m || m->quality < cond->m_qualityNeed || m->star < cond->m_starNeed) met = false;
    if (met) return level;
    if (level == 1) return 0;
  }
  return 0;
}

// The first missing bonus ends the ladder, even if a later one is filled: bonus ids 7, 8, 0, 9
// give a top level of 2.
int32_t QVFettersRun::MaxLevel(const QVVxGroupData& row) {
  if (row.m_abilityIncrease_2 == 0) return 1;
  if (row.m_abilityIncrease_3 == 0) return 2;
  if (row.m_abilityIncrease_4 == 0) return 3;
  return 4;
}

// The needs of level 1 are the entry bar. OpenPicker uses this and GetMinStar to decide which
// creatures may be offered; without a condition row the bar is 0.
int32_t QVFettersRun::GetMinQuality(int32_t groupId) {
  const QVVxGroupAbilityCondData* c = CondRow(CondKeys(GroupRow(groupId))[0]);
  return c ? c->m_qualityNeed : 0;
}

int32_t QVFettersRun::GetMinStar(int32_t groupId) {
  const QVVxGroupAbilityCondData* c = CondRow(CondKeys(GroupRow(groupId))[0]);
  return c ? c->m_starNeed : 0;
}

// Collects the widgets by numbered name. A name that is not found still takes its place in the
// list as an empty handle, so m_Obj[12] is always "Obj12" and users must check the handle before
// use.
void QVFettersRun::Awake() {
  m_self = this;
  engine::GameObject* r = gameObject();
  for (int i = 0; i <= 22; ++i) m_Obj.emplace_back(qvui::Deep(r, "Obj" + std::to_string(i)));
  for (int i = 0; i <= 10; ++i) m_Label.emplace_back(qvui::FindDeepComponent<uikit::UILabel>(r, "Label" + std::to_string(i)));
  m_UISprite = qvui::FindDeepComponent<uikit::UISprite>(r, "Sprite0");
  m_listGrid = qvui::FindDeepComponent<uikit::UIGrid>(r, "ListGrid");
  if (!m_listGrid || !m_Obj[12]) engine::Debug::LogError("QVFettersRun: its layout lacks the list or the member layouts");
  // The attack and defence tabs open at a player level, set once.
  m_TwoEnterLv = TabEnterLv(2);
  m_ThreeEnterLv = TabEnterLv(3);
  const int32_t lv = PlayerLv();
  // Exactly one object of the pair is visible: the tab button when open, its locked twin when
  // closed.
  auto lock = [this](size_t tab, size_t locked, bool closed) {
    SetShown(tab, !closed);
    SetShown(locked, closed);
  };
  lock(3, 21, lv < m_TwoEnterLv);
  lock(4, 22, lv < m_ThreeEnterLv);
}

// Binds the numbered buttons and the member positions, then builds the list. m_Obj[12] to
// m_Obj[15] are the layouts for 2 to 5 members, found as member count + 10: a group of three uses
// m_Obj[13] with Pos1 to Pos3.
void QVFettersRun::Start() {
  const std::pair<size_t, std::function<void()>> buttons[] = {
      {0, [] { QVUISystem::Instance()->DelUI("QVFetters"); }},
      {1, [this] { OnClickAllBtn(); }},
      {2, [this] { OnClickSpecialBtn(); }},
      {3, [this] { OnClickAttackBtn(); }},
      {4, [this] { OnClickDefenseBtn(); }},
      {5, [this] { OnClickLookBtn(); }},
      {6, [this] { OnClickDownBtn(); }},
      {7, [this] { OnClickCultureBtn(); }},
      {8, [this] { OnClickLeftBtn(); }},
      {9, [this] { OnClickRightBtn(); }},
      {10, [this] { SetShown(11, false); }},
      {18, [this] { SetShown(19, true); }},
      {20, [this] { SetShown(19, false); }},
      {21, [this] { OnClickAttack1Btn(); }},
      {22, [this] { OnClickDefense1Btn(); }},
  };
  for (const auto& [index, fn] : buttons) qvui::OnClick(m_Obj[index].Get(), fn);
  for (int n = 2; n <= 5; ++n)
    for (int k = 1; k <= n; ++k)
      if (engine::GameObject* pos = m_Obj[static_cast<size_t>(n + 10)] ? m_Obj[static_cast<size_t>(n + 10)]->Find("Pos" + std::to_string(k)) : nullptr) {
        // The layout may number a position in its "data2"; else positions count by order.
        const int64_t numbered = IdOf(pos, "data2");
        const auto number = static_cast<int32_t>(numbered > 0 ? numbered : k);
        // The position object and its number are captured by value, because both loop variables
        // are gone when the tap comes.
        qvui::OnClick(pos, [this, pos, number] {
          m_nowSelectObj = pos;
          OnClickRightIconBtn(number);
        });
      }
  // Building comes last because it also fills the right side, which needs the widgets found in
  // Awake.
  SetLocalUIData();
}

void QVFettersRun::OnEnable() {
  m_replies.OnDone(ProtocolId::E_FETTERS_MSG_1742, [this] { OnFettersResp(); }).Listen(this);
  // On the first enable the list is not built yet and Start will do it. From then on a page that
  // is shown again refreshes its members and level through the coroutine.
  if (m_FirstEnter) {
    StopCoroutine("ElfCenterRuning");
    StartCoroutine("ElfCenterRuning", ElfCenterRuning());
  }
}

void QVFettersRun::OnDisable() { m_replies.Stop(); }

void QVFettersRun::OnDestroy() {
  // A newer page may already have put itself here, and closing the older one must not clear it.
  if (m_self == this) m_self = nullptr;
}

// Finishes a pick that had to wait: the tapped creature stood in a formation, and OnClickUpElfBtn
// kept its cell in m_downElfObj while the take-out window was open. Once the flag is raised, the
// cell loses its formation mark and becomes the selection, as if it had been tapped free.
void QVFettersRun::Update() {
  if (!downPet()) return;
  // Cleared before the cell is checked, so a flag raised while no cell waits cannot act on a later
  // tap.
  downPet() = false;
  // A take-out made elsewhere picks nothing here.
  engine::GameObject* cell = m_downElfObj.Get();
  if (!cell) return;
  m_downElfObj = nullptr;
  Show(cell, "Formation", false);
  if (m_upElfSelectObj) Show(m_upElfSelectObj.Get(), "Select", false);
  m_upElfSelectObj = cell;
  Show(cell, "Select", true);
  m_selectPetId = qvui::CellId(cell);
}

// Rebuilds the left list for the current tab and selects its first row on the right, even when
// that row is locked. Cells are kept by group id in m_DicObjIcon1, where the coroutine finds the
// one to refresh.
void QVFettersRun::SetLocalUIData() {
  DestroyAll(m_DicObjIcon1);
  if (!m_listGrid) return;
  bool first = true;
  for (const QVVxGroupData& row : Table().m_VxGroupList) {
    const int32_t t = row.m_vxGroupType;
    // The three tabs shut out each other's types instead of asking for their own. A row of type 4
    // would therefore show on all of them, while type 2 shows only under JG and under the full
    // list.
    const bool admitted = m_FettersType == FETTERS_TYPE_ALL || (m_FettersType == FETTERS_TYPE_TX && t != 2 && t != 3) ||
                          (m_FettersType == FETTERS_TYPE_JG && t != 1 && t != 3) ||
                          (m_FettersType == FETTERS_TYPE_FY && t != 1 && t != 2);
    if (!admitted) continue;
    engine::GameObject* cell = qvexchange::Spawn(kCellAsset, m_listGrid->gameObject(), {0, 0, 0}, {1, 1, 1}, "QVFettersRun");
    if (!cell) return;
    SetText(cell, "TitleName", row.m_groupName);
    Show(cell, "bg1", t == 2);
    Show(cell, "bg2", t == 3);
    Show(cell, "bg3", t == 1);
    if (const QVVxGroupSetData* set = SetRow(row.m_setId)) {
      const std::string layout = "Pvp/" + std::to_string(set->m_setNum);
      Show(cell, layout, true);
      // Larger groups get smaller icons to fit the cell: 0.6 for two members, 0.4 up to five.
      const float scale = set->m_setNum == 2 ? 0.6f : set->m_setNum <= 5 ? 0.4f : 1.0f;
      for (int k = 1; k <= set->m_setNum; ++k) {
        // A card that carries only a species id is enough for the picture; no owned creature
        // stands behind it.
        auto bare = std::make_shared<protocol::Card>();
        bare->cardId = SpeciesAt(*set, k);
        if (engine::GameObject* pos = cell->Find(layout + "/Pos" + std::to_string(k)))
          if (engine::GameObject* icon = Icon(bare, pos, {0, 0, 0}, scale, false, false))
            if (auto* slot = icon->GetComponent<QVUICharacterBaseSlot>()) {
              if (slot->bg) slot->bg->gameObject()->SetActive(false);
              if (slot->depthBg) slot->depthBg->gameObject()->SetActive(false);
            }
      }
    }
    // Three states: a level of at least 1 shows its number, a group at level 0 shows "CanBtn", and
    // a group without a record shows the lock. OnClickLeftZhBtn later reads that lock's visibility
    // to decide what a tap does.
    if (const protocol::Group* g = GetGroup(row.m_groupId)) {
      const int32_t lv = GetGroupLv(*g);
      Show(cell, "LvBtn", lv > 0);
      Show(cell, "CanBtn", lv == 0);
      if (lv > 0) SetText(cell, "LvBtn/Label", uikit::Localization::Format("LEVEL", lv));
    } else {
      Show(cell, "LockBtn", true);
      Show(cell, "Select", false);
    }
    const int32_t groupId = row.m_groupId;
    qvui::OnClick(cell, [this, cell, groupId] { OnClickLeftZhBtn(cell, groupId); });
    m_DicObjIcon1[row.m_groupId] = cell;
    if (first) SetRightUI(row.m_groupId, ShownLevel(row.m_groupId));
    first = false;
  }
  m_listGrid->Reposition();
  // Tells OnEnable that there is now something to refresh.
  m_FirstEnter = 1;
}

void QVFettersRun::OnClickLeftZhBtn(int32_t groupId, int32_t level) { SetRightUI(groupId, level > 0 ? level : 1); }

// A locked cell explains how to unlock the group and leaves the right side as it was. An open one
// is shown at its current level.
void QVFettersRun::OnClickLeftZhBtn(engine::GameObject* cell, int32_t groupId) {
  if (Shown(cell, "LockBtn")) return OpenRuleBtn(groupId);
  OnClickLeftZhBtn(groupId, ShownLevel(groupId));
}

// A group that is not active yet has level 0, but bonuses and conditions start at 1, so it is
// viewed as level 1.
int32_t QVFettersRun::ShownLevel(int32_t groupId) {
  const protocol::Group* g = GetGroup(groupId);
  const int32_t lv = g ? GetGroupLv(*g) : 0;
  return lv > 0 ? lv : 1;
}

int32_t QVFettersRun::SpeciesAtPos(int32_t pos) const {
  const QVVxGroupData* row = GroupRow(m_nowGrounpId);
  const QVVxGroupSetData* set = row ? SetRow(row->m_setId) : nullptr;
  return set ? SpeciesAt(*set, pos) : 0;
}

// Fills the rule box from the unlock condition and opens it. Type 3 names a quest: the first '&'
// in its text is replaced by the quest name, or by nothing when the task is not in the table.
// Other unknown types open the box with empty text.
void QVFettersRun::OpenRuleBtn(int32_t groupId) {
  const QVVxGroupData* row = GroupRow(groupId);
  const QVVxGroupUnlockCondData* u = row ? UnlockRow(row->m_groupUnlockCondition) : nullptr;
  std::string text;
  switch (u ? u->m_conditionType_1 : 0) {
    case 1: text = uikit::Localization::Format("ACTIVITY_TITLE_579", u->m_conditionArgs_1); break;
    case 2: text = uikit::Localization::Format("ACTIVITY_TITLE_580", u->m_conditionArgs_1); break;
    case 3: {
      text = uikit::Localization::Get("ACTIVITY_TITLE_581");
      const LocalDataProto::QVLocalTaskInfo* task = QVTaskDataMgr::SharedInstance()->GetTaskItemInfo(u->m_conditionArgs_1);
      if (!task)
        engine::Debug::LogWarning("QVFettersRun: the unlock task " + std::to_string(u->m_conditionArgs_1) + " is not in the table");
      if (auto at = text.find('&'); at != std::string::npos) text.replace(at, 1, task ? task->questName : std::string());
      break;
    }
    default: break;
  }
  if (m_Label[9]) m_Label[9]->set_text(text);
  SetShown(11, true);
}

void QVFettersRun::SwitchTab(FettersType type) {
  // Tapping the open tab again keeps the chosen group; a rebuild would jump back to the first row.
  if (type == m_FettersType) return;
  m_FettersType = type;
  SetLocalUIData();
}

void QVFettersRun::OnClickAllBtn() { SwitchTab(FETTERS_TYPE_ALL); }
void QVFettersRun::OnClickSpecialBtn() { SwitchTab(FETTERS_TYPE_TX); }

void QVFettersRun::OnClickAttackBtn() {
  // The level is tested again here, so the tab stays shut below its level even if the button
  // itself is reached.
  if (PlayerLv() < m_TwoEnterLv) return OnClickAttack1Btn();
  SwitchTab(FETTERS_TYPE_JG);
}

void QVFettersRun::OnClickDefenseBtn() {
  if (PlayerLv() < m_ThreeEnterLv) return OnClickDefense1Btn();
  SwitchTab(FETTERS_TYPE_FY);
}

void QVFettersRun::OnClickAttack1Btn() {
  if (PlayerLv() < m_TwoEnterLv)
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Format("ACTIVITY_TITLE_598", m_TwoEnterLv));
}

void QVFettersRun::OnClickDefense1Btn() {
  if (PlayerLv() < m_ThreeEnterLv)
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Format("ACTIVITY_TITLE_599", m_ThreeEnterLv));
}

// Shows one group at one level. The two fields come first because Layout, SpeciesAtPos and
// GetGroupTip read them instead of taking parameters. SetRightDownIconUI must run before
// SetRightDownUI, which switches the species icons made there on or off.
void QVFettersRun::SetRightUI(int32_t groupId, int32_t level) {
  m_nowGrounpLv = level;
  m_nowGrounpId = groupId;
  const QVVxGroupData* row = GroupRow(groupId);
  if (row) {
    m_maxGrounpLv = MaxLevel(*row);
    // Value 18 has its own sprite and text. Other values build their names from the number: 5
    // gives "element_type_5" and "ELEMENT_TYPE_EX_5".
    const bool neutral = row->m_elementEffect == 18;
    if (m_UISprite) m_UISprite->set_spriteName(neutral ? "element_type_0" : "element_type_" + std::to_string(row->m_elementEffect));
    if (m_Label[6])
      m_Label[6]->set_text(neutral ? uikit::Localization::Get("ACTIVITY_TITLE_576")
                                   : uikit::Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(row->m_elementEffect)));
    m_nowName = row->m_groupName;
    if (m_Label[8]) m_Label[8]->set_text(m_nowName + "   " + uikit::Localization::Format("LEVEL", level));
  }
  SetRightUpUI(groupId, level);
  SetRightDownIconUI(groupId);
  SetRightDownUI(groupId);
}

void QVFettersRun::SetRightUpUI(int32_t groupId, int32_t level) {
  const QVVxGroupAbilityData* bonus = BonusRow(BonusKey(GroupRow(groupId), level));
  if (!bonus) return;
  // A bonus row names only some of the stats. Setting all six lines to +0% first removes what the
  // previous group or level had left there.
  for (int t = 1; t <= 6; ++t)
    if (m_Label[static_cast<size_t>(kLines[t].line)])
      m_Label[static_cast<size_t>(kLines[t].line)]->set_text(uikit::Localization::Get(kLines[t].key) + " +0%");
  GetGroupTip(GetGroup(groupId), m_nowGrounpLv);
  const std::array<std::pair<int32_t, float>, 6> pairs = {
      std::pair{bonus->m_groupIType_1, bonus->m_increasePercent_1}, {bonus->m_groupIType_2, bonus->m_increasePercent_2},
      {bonus->m_groupIType_3, bonus->m_increasePercent_3},          {bonus->m_groupIType_4, bonus->m_increasePercent_4},
      {bonus->m_groupIType_5, bonus->m_increasePercent_5},          {bonus->m_groupIType_6, bonus->m_increasePercent_6}};
  // Pair 1 always; then up to the first of types 2 to 5 that is 0; pair 6 only after five.
  size_t count = 1;
  while (count < 5 && pairs[count].first != 0) ++count;
  if (count == 5 && pairs[5].first != 0) count = 6;
  for (size_t k = 0; k < count; ++k) SetRightUpUISan(pairs[k].first, pairs[k].second);
}

void QVFettersRun::SetRightUpUISan(int32_t statType, float fraction) {
  // Type 0 can arrive here, since the first pair is passed on unchecked; it would otherwise reach
  // the -1 line of kLines.
  if (statType < 1 || statType > 6) return;
  if (auto& label = m_Label[static_cast<size_t>(kLines[statType].line)])
    label->set_text(uikit::Localization::Get(kLines[statType].key) + " +" + std::to_string(Percent(fraction)) + "%");
}

// Writes the needs of the viewed level, and the title with an extra text when the members meet
// them. This follows the member test of GetGroupLv but asks about one level only, so a group at
// level 3 also counts as meeting level 2 if that asks no more.
void QVFettersRun::GetGroupTip(const protocol::Group* group, int32_t level) {
  if (!group) return;
  const std::vector<std::string> entries = Split(group->info.value_or(""));
  bool filled = !entries.empty();
  for (const auto& e : entries)
    if (e == "0") filled = false;
  const QVVxGroupData* row = GroupRow(group->groupId);
  const int32_t key = level >= 1 && level <= 4 ? CondKeys(row)[static_cast<size_t>(level - 1)] : 0;
  const QVVxGroupAbilityCondData* cond = CondRow(key);
  if (cond && m_Label[10]) {
    std::string pattern = uikit::Localization::Get("ACTIVITY_TITLE_582");
    const std::string quality = uikit::Localization::Get("PET_QUALITY_" + std::to_string(cond->m_qualityNeed));
    // The quality name replaces '&' before the star count is formatted in, so the pattern has to
    // be completed in this order.
    if (auto at = pattern.find('&'); at != std::string::npos) pattern.replace(at, 1, quality);
    m_Label[10]->set_text(uikit::Format(pattern, cond->m_starNeed));
  }
  const std::string title = m_nowName + "  " + uikit::Localization::Format("LEVEL", m_nowGrounpLv);
  if (filled) {
    if (!cond) return;
    bool met = true;
    for (const auto& e : entries) {
      const auto m = Member(e);
      if (!m || m->quality < cond->m_qualityNeed || m->star < cond->m_starNeed) met = false;
    }
    if (met) {
      if (m_Label[8]) m_Label[8]->set_text(title + " " + uikit::Localization::Get("ACTIVITY_TITLE_594"));
      return;
    }
  }
  if (m_Label[8]) m_Label[8]->set_text(title);
}

// Returns the layout object for the current group's size. Sizes outside 2 to 5 have none; without
// this check a size of 6 would pick m_Obj[16], which is not among the layouts.
engine::GameObject* QVFettersRun::Layout() const {
  const QVVxGroupData* row = GroupRow(m_nowGrounpId);
  const QVVxGroupSetData* set = row ? SetRow(row->m_setId) : nullptr;
  if (!set || set->m_setNum < 2 || set->m_setNum > 5) return nullptr;
  return m_Obj[static_cast<size_t>(set->m_setNum + 10)].Get();
}

// Draws the wanted species, half transparent, with the quality and stars the viewed level asks
// for. It also moves the selection back to position 1, so after paging through the levels the
// member buttons act on Pos1 until another position is tapped.
void QVFettersRun::SetRightDownIconUI(int32_t groupId) {
  DestroyAll(m_DicObjIcon2);
  const QVVxGroupData* row = GroupRow(groupId);
  const int32_t key = m_nowGrounpLv >= 1 && m_nowGrounpLv <= 4 ? CondKeys(row)[static_cast<size_t>(m_nowGrounpLv - 1)] : 0;
  const QVVxGroupAbilityCondData* cond = CondRow(key);
  const QVVxGroupSetData* set = row ? SetRow(row->m_setId) : nullptr;
  if (!set) return;
  // All four layouts are hidden first, because the group shown before may have had another size.
  for (int i = 12; i <= 15; ++i)
    if (m_Obj[static_cast<size_t>(i)]) m_Obj[static_cast<size_t>(i)]->SetActive(false);
  engine::GameObject* layout = Layout();
  if (!layout) return engine::Debug::LogWarning("QVFettersRun: group " + std::to_string(groupId) + " has no layout");
  layout->SetActive(true);
  for (int k = 1; k <= set->m_setNum; ++k) {
    engine::GameObject* pos = layout->Find("Pos" + std::to_string(k));
    if (!pos) continue;
    auto bare = std::make_shared<protocol::Card>();
    bare->cardId = SpeciesAt(*set, k);
    bare->quality = cond ? cond->m_qualityNeed : 0;
    bare->star = cond ? cond->m_starNeed : 0;
    engine::GameObject* icon = Icon(bare, pos, {2, -2, 0}, 0.9f, true, true);
    if (!icon) continue;
    if (auto* slot = icon->GetComponent<QVUICharacterBaseSlot>()) {
      if (slot->bg) slot->bg->set_alpha(0.65f);
      if (slot->m_itemIconSetCS && slot->m_itemIconSetCS->m_iconSprite) slot->m_itemIconSetCS->m_iconSprite->set_alpha(0.5f);
      if (slot->m_itemIconSetCS && slot->m_itemIconSetCS->m_nameLabel)
        slot->m_itemIconSetCS->m_nameLabel->transform().localScale = {0.7f, 0.7f, 0.7f};
    }
    // Hidden while a member stands there.
    icon->SetActive(pos->FindChild("0") == nullptr);
    // Keys count from 0 here and in m_DicObjIcon3, while positions count from 1. SetRightDownUI
    // relies on the match to find the species icon behind a member.
    m_DicObjIcon2[k - 1] = icon;
  }
  m_pos = 1;
  m_nowSelectObj = layout->Find("Pos1");
}

std::vector<std::string> QVFettersRun::Members() const {
  const protocol::Group* g = GetGroup(m_nowGrounpId);
  return g ? Split(g->info.value_or("")) : std::vector<std::string>{};
}

// Draws the members over the species icons: where a member stands its species icon is hidden,
// elsewhere it shows. Without a group record all species icons are shown.
void QVFettersRun::SetRightDownUI(int32_t groupId) {
  DestroyAll(m_DicObjIcon3);
  const protocol::Group* g = GetGroup(groupId);
  engine::GameObject* layout = Layout();
  if (!layout) return;
  if (!g) {
    for (auto& [k, icon] : m_DicObjIcon2)
      if (icon) icon->SetActive(true);
    return;
  }
  std::vector<std::string> entries = Split(g->info.value_or(""));
  // A member that has evolved into another species leaves, one per refresh.
  for (size_t k = 0; k < entries.size(); ++k) {
    if (entries[k] == "0") continue;
    const auto m = Member(entries[k]);
    // Suppose "11,12,13" and creature 12 now has another species: "11,0,13" is sent and nothing is
    // drawn yet. The reply starts the coroutine, which comes back here for the next one. It ends
    // because each pass turns one entry into "0". Creatures the player does not own are left in
    // the text.
    if (m && m->cardId != SpeciesAtPos(static_cast<int32_t>(k + 1))) {
      entries[k] = "0";
      return Send(Join(entries));
    }
  }
  for (size_t k = 0; k < entries.size(); ++k) {
    engine::GameObject* pos = layout->Find("Pos" + std::to_string(k + 1));
    if (!pos) continue;
    // A member the player does not own is drawn as an empty position.
    const auto m = Member(entries[k]);
    engine::GameObject* icon = m ? Icon(m, pos, {2, -2, 0}, 0.95f, true, true) : nullptr;
    if (icon) {
      // The name marks the position as taken: SetRightDownIconUI and OnClickRightIconBtn look for
      // a child called "0". Do not mix it up with the entry "0" in the member text, which means
      // the opposite.
      icon->set_name("0");
      if (auto* slot = icon->GetComponent<QVUICharacterBaseSlot>(); slot && slot->m_itemIconSetCS && slot->m_itemIconSetCS->m_nameLabel)
        slot->m_itemIconSetCS->m_nameLabel->transform().localScale = {0.7f, 0.7f, 0.7f};
      m_DicObjIcon3[static_cast<int32_t>(k)] = icon;
    }
    auto species = m_DicObjIcon2.find(static_cast<int32_t>(k));
    if (species != m_DicObjIcon2.end() && species->second) species->second->SetActive(icon == nullptr);
  }
}

// Selects a position for the look, culture and take-out buttons. Only an empty one goes on to open
// the picker.
void QVFettersRun::OnClickRightIconBtn(int32_t pos) {
  m_pos = pos;
  engine::GameObject* layout = Layout();
  engine::GameObject* cell = layout ? layout->Find("Pos" + std::to_string(pos)) : nullptr;
  if (cell) m_nowSelectObj = cell;
  if (cell && cell->FindChild("0")) return;
  OpenPicker();
}

// The creature at the selected position, or null when the group has no layout, the position lies
// outside the member list, or nobody owned stands there. The three member buttons show the same
// popup on null.
std::shared_ptr<protocol::Card> QVFettersRun::SelectedMember() const {
  // A member the player does not own counts as an empty position.
  const std::vector<std::string> entries = Members();
  if (!Layout() || m_pos < 1 || static_cast<size_t>(m_pos) > entries.size()) return nullptr;
  return Member(entries[static_cast<size_t>(m_pos - 1)]);
}

void QVFettersRun::OpenPicker() {
  // Closes a picker that is still open and drops the selection and the waiting cell, which
  // belonged to it.
  DestroyAll(m_DicObjIcon5);
  m_selectPetId = 0;
  m_upElfSelectObj = nullptr;
  m_downElfObj = nullptr;
  engine::GameObject* picker = qvexchange::Spawn(kPickerAsset, gameObject(), {0, 0, 0}, {1, 1, 1}, "QVFettersRun");
  if (!picker) return;
  m_DicObjIcon5[0] = picker;
  qvui::OnClick(picker->Find("Body/Btn/NoBtn"), [this] { OnClickUpElfNoBtn(); });
  qvui::OnClick(picker->Find("Body/Btn/YesBtn"), [this] { OnClickUpElfYesBtn(); });
  auto* grid = qvui::FindDeepComponent<uikit::UIGrid>(picker, "Grid");
  const int32_t species = Layout() ? SpeciesAtPos(m_pos) : 0;
  const int32_t quality = GetMinQuality(m_nowGrounpId), star = GetMinStar(m_nowGrounpId);
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  int shown = 0;
  for (const auto& card : mgr->GetPbCharacterList()) {
    // Creatures marked as improvement material and those already in a group are not offered.
    if (!grid || !card || mgr->IsImprMat(card.get()) || QVUIDataMgr::Instance()->GetPetIsFetters(card->id)) continue;
    // The species must be the one this position asks for, and quality and stars must reach level 1
    // of the group. A creature offered here thus meets the first level on its own.
    if (card->quality < quality || card->star < star || card->cardId != species) continue;
    engine::GameObject* cell = qvexchange::Spawn(kPickerCellAsset, grid->gameObject(), {0, 0, 0}, {1, 1, 1}, "QVFettersRun");
    if (!cell) break;
    Icon(card, cell, {0, 0, 0}, 0.85f, false, true);
    // The mark is also a state: OnClickUpElfBtn reads it to send the player to the take-out window
    // first.
    Show(cell, "Formation", mgr->IsAllFormationing(*card));
    qvui::SetCellId(cell, card->id);
    qvui::OnClick(cell, [this, cell] { OnClickUpElfBtn(cell); });
    ++shown;
  }
  if (grid) grid->Reposition();
  Show(picker, "Body/Tip/Tip2", shown == 0);
}

// A free creature becomes the selection and the earlier one loses its frame. One in a formation is
// not selected yet; its cell waits in m_downElfObj for Update.
void QVFettersRun::OnClickUpElfBtn(engine::GameObject* cell) {
  if (Shown(cell, "Formation")) {
    m_downElfObj = cell;
    if (auto card = QVCharacterDataMgr::SharedInstance()->GetPbCard(qvui::CellId(cell))) QVDownFormationWindow::Create(card);
    return;
  }
  if (m_upElfSelectObj) Show(m_upElfSelectObj.Get(), "Select", false);
  m_upElfSelectObj = cell;
  Show(cell, "Select", true);
  m_selectPetId = qvui::CellId(cell);
}

void QVFettersRun::OnClickUpElfNoBtn() {
  DestroyAll(m_DicObjIcon5);
  m_downElfObj = nullptr;
}

void QVFettersRun::OnClickUpElfYesBtn() {
  // Decided before the picker is closed, because the selected cell is part of the picker and is
  // destroyed with it.
  const bool picked = m_upElfSelectObj && m_selectPetId != 0;
  OnClickUpElfNoBtn();
  m_upElfSelectObj = nullptr;
  if (!picked) return;
  std::vector<std::string> entries = Members();
  if (m_pos < 1 || m_pos > static_cast<int32_t>(entries.size())) {
    engine::Debug::LogWarning("QVFettersRun: position " + std::to_string(m_pos) + " is not in group " + std::to_string(m_nowGrounpId));
    return;
  }
  // Only one entry changes. With position 2 and creature 57, "0,0,0" becomes "0,57,0".
  entries[static_cast<size_t>(m_pos - 1)] = std::to_string(m_selectPetId);
  Send(Join(entries));
}

void QVFettersRun::OnClickLookBtn() {
  auto card = SelectedMember();
  if (!card) return qvexchange::Popup("ACTIVITY_TITLE_583");
  QVUIDataMgr::Instance()->ShowElf(*card, std::nullopt);
}

void QVFettersRun::OnClickCultureBtn() {
  auto card = SelectedMember();
  if (!card) return qvexchange::Popup("ACTIVITY_TITLE_583");
  // The window takes a list, so the member goes in as its only element.
  QVCharacterWindow::Create(std::vector<QVCharacterDataMgr::CardPtr>{card}, QVCharacterWindow::E_SPRITE_CENTER);
}

void QVFettersRun::OnClickDownBtn() {
  if (!SelectedMember()) return qvexchange::Popup("ACTIVITY_TITLE_583");
  std::vector<std::string> entries = Members();
  if (m_pos < 1 || m_pos > static_cast<int32_t>(entries.size())) return;
  // The entry is set to "0", not removed: removing it would shift the later members to other
  // positions.
  entries[static_cast<size_t>(m_pos - 1)] = "0";
  Send(Join(entries));
}

void QVFettersRun::Send(std::string text) {
  // Kept in the field because the reply handler takes no data and stores this text as the group's
  // new list.
  info = std::move(text);
  protocol::UpdateGroupCS msg;
  msg.groupId = m_nowGrounpId;
  msg.info = info;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_FETTERS_MSG_1742), msg, true);
}

// Steps through the levels for viewing only; the group itself does not change. The member icons
// stay, so just the bonuses and the species icons, whose stars and quality depend on the level,
// are drawn again. OnClickRightBtn does the same up to MaxLevel.
void QVFettersRun::OnClickLeftBtn() {
  if (m_nowGrounpLv <= 1) return;
  --m_nowGrounpLv;
  SetRightUpUI(m_nowGrounpId, m_nowGrounpLv);
  SetRightDownIconUI(m_nowGrounpId);
}

void QVFettersRun::OnClickRightBtn() {
  if (m_nowGrounpLv >= m_maxGrounpLv) return;
  ++m_nowGrounpLv;
  SetRightUpUI(m_nowGrounpId, m_nowGrounpLv);
  SetRightDownIconUI(m_nowGrounpId);
}

void QVFettersRun::OnFettersResp() {
  QVCharacterDataMgr* d = QVCharacterDataMgr::SharedInstance();
  protocol::Group g;
  g.groupId = m_nowGrounpId;
  g.info = info;
  // Tested before the map is written, since the write creates the entry. This keeps an id from
  // being added to the order list again by later replies.
  if (!d->fettersData().contains(g.groupId)) d->fettersOrder().push_back(g.groupId);
  d->fettersData()[g.groupId] = g;
  // The list of creatures in groups is built anew from all groups, so one that was just taken out
  // or replaced disappears from it. Entries that name no owned creature add nothing.
  d->GetFettersPet().clear();
  for (int id : d->fettersOrder())
    for (const std::string& e : Split(d->fettersData()[id].info.value_or("")))
      if (auto m = Member(e)) d->GetFettersPet().emplace_back(*m);
  // Stopping the earlier run first means that two replies within 0.2 seconds lead to one redraw.
  StopCoroutine("ElfCenterRuning");
  StartCoroutine("ElfCenterRuning", ElfCenterRuning());
}

// Refreshes what a change of members can alter: the icons, the title with its condition, and the
// level in the list cell. The cell may be absent when the current tab does not list the group; the
// broadcast to other screens still goes out.
engine::Routine QVFettersRun::ElfCenterRuning() {
  co_await engine::WaitForSeconds(0.2f);
  SetRightDownUI(m_nowGrounpId);
  SetRightUpUI(m_nowGrounpId, m_nowGrounpLv);
  if (const protocol::Group* g = GetGroup(m_nowGrounpId)) {
    auto it = m_DicObjIcon1.find(m_nowGrounpId);
    if (engine::GameObject* cell = it == m_DicObjIcon1.end() ? nullptr : it->second.Get()) {
      const int32_t lv = GetGroupLv(*g);
      Show(cell, "CanBtn", lv == 0);
      Show(cell, "LvBtn", lv > 0);
      if (lv > 0) SetText(cell, "LvBtn/Label", uikit::Localization::Format("LEVEL", lv));
    }
    events::Messenger::Broadcast(QVMacro::CST_UPDATE_TEAM_FORMATION);
  }
}
