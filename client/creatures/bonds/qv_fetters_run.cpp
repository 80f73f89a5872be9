#include "client/creatures/bonds/qv_fetters_run.h"

#include <array>
#include <sstream>

#include "client/core/qv_macro.h"
#include "client/creatures/bonds/qv_bond_kinds.h"
#include "client/creatures/exchange/qv_exchange_page_util.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
using namespace LocalDataProto;

namespace {

const QVPropertyInfo& Table() { return *QVUIConfigTables::Current()->m_QVPropertyInfo; }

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
int32_t SpeciesAt(const QVVxGroupSetData& s, int32_t k) {
  const int32_t ids[] = {s.m_vxId_1, s.m_vxId_2, s.m_vxId_3, s.m_vxId_4, s.m_vxId_5};
  return k >= 1 && k <= 5 ? ids[k - 1] : 0;
}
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
  if (entry.empty() || entry == "0" || entry.find_first_not_of("0123456789") != std::string::npos || entry.size() > 18)
    return nullptr;
  return QVCharacterDataMgr::SharedInstance()->GetPbCard(std::stoll(entry));
}
// A path ("Pos1/data") from the root, or a name anywhere below it.
engine::GameObject* At(engine::GameObject* root, const std::string& path) {
  if (!root) return nullptr;
  return path.find('/') != std::string::npos ? root->Find(path) : qvexchange::Obj(root, path);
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

// Stat type -> its bonus line and text key.
struct StatLine {
  int line;
  const char* key;
};
constexpr StatLine kLines[7] = {{-1, ""},         {0, "PERSON_1"}, {5, "PERSON_6"}, {1, "PERSON_2"},
                                {2, "PERSON_4"},  {3, "PERSON_3"}, {4, "PERSON_5"}};

}  // namespace

QVFettersRun* QVFettersRun::m_self = nullptr;

const protocol::Group* QVFettersRun::GetGroup(int32_t groupId) {
  const auto& groups = QVUIDataMgr::Instance()->m_FettersData;
  auto it = groups.find(groupId);
  return it == groups.end() ? nullptr : &it->second;
}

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

int32_t QVFettersRun::MaxLevel(const QVVxGroupData& row) {
  if (row.m_abilityIncrease_2 == 0) return 1;
  if (row.m_abilityIncrease_3 == 0) return 2;
  if (row.m_abilityIncrease_4 == 0) return 3;
  return 4;
}

void QVFettersRun::Awake() {
  m_self = this;
  engine::GameObject* r = gameObject();
  for (int i = 0; i <= 22; ++i) m_Obj.emplace_back(qvexchange::Obj(r, "Obj" + std::to_string(i)));
  for (int i = 0; i <= 10; ++i) m_Label.emplace_back(qvexchange::Find<uikit::UILabel>(r, "Label" + std::to_string(i)));
  m_UISprite = qvexchange::Find<uikit::UISprite>(r, "Sprite0");
  m_listGrid = qvexchange::Find<uikit::UIGrid>(r, "ListGrid");
  if (!m_listGrid || !m_Obj[12]) engine::Debug::LogError("QVFettersRun: its layout lacks the list or the member layouts");
}

void QVFettersRun::Start() {
  qvexchange::OnClick(m_Obj[6].Get(), [this] { OnClickDownBtn(); });
  qvexchange::OnClick(m_Obj[8].Get(), [this] { OnClickLeftBtn(); });
  qvexchange::OnClick(m_Obj[9].Get(), [this] { OnClickRightBtn(); });
  for (int n = 2; n <= 5; ++n)
    for (int k = 1; k <= n; ++k)
      if (engine::GameObject* pos = m_Obj[static_cast<size_t>(n + 10)] ? m_Obj[static_cast<size_t>(n + 10)]->Find("Pos" + std::to_string(k)) : nullptr)
        qvexchange::OnClick(pos, [this, k] { OnClickRightIconBtn(k); });
  SetLocalUIData();
}

void QVFettersRun::OnEnable() {
  events::Messenger::AddListener<RspMsgCntx>(QVMacro::CST_NETWORK_CMD, this, [this](const RspMsgCntx& rsp) { OnFettersResp(rsp); });
  if (m_FirstEnter) {
    StopCoroutine("ElfCenterRuning");
    StartCoroutine("ElfCenterRuning", ElfCenterRuning());
  }
}

void QVFettersRun::OnDisable() { events::Messenger::RemoveListener<RspMsgCntx>(QVMacro::CST_NETWORK_CMD, this); }

void QVFettersRun::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

void QVFettersRun::SetLocalUIData() {
  for (auto& [id, cell] : m_DicObjIcon1)
    if (cell) engine::DestroyImmediate(cell.Get());
  m_DicObjIcon1.clear();
  if (!m_listGrid) return;
  bool first = true;
  for (const QVVxGroupData& row : Table().m_VxGroupList) {
    const int32_t t = row.m_vxGroupType;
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
    SetText(cell, "data", std::to_string(row.m_groupId));
    int32_t level = 1;
    if (const protocol::Group* g = GetGroup(row.m_groupId)) {
      const int32_t lv = GetGroupLv(*g);
      Show(cell, "LvBtn", lv > 0);
      Show(cell, "CanBtn", lv == 0);
      if (lv > 0) SetText(cell, "LvBtn/Label", uikit::Localization::Format("LEVEL", lv));
      SetText(cell, "data1", std::to_string(lv > 0 ? lv : 1));
      level = lv > 0 ? lv : 1;
      const int32_t id = row.m_groupId;
      qvexchange::OnClick(cell, [this, id, cell] { OnClickLeftZhBtn(id, std::stoi("0" + TextOf(cell, "data1"))); });
    } else {
      Show(cell, "LockBtn", true);
      Show(cell, "Select", false);
    }
    m_DicObjIcon1[row.m_groupId] = cell;
    if (first) SetRightUI(row.m_groupId, level);
    first = false;
  }
  m_listGrid->Reposition();
  m_FirstEnter = 1;
}

void QVFettersRun::OnClickLeftZhBtn(int32_t groupId, int32_t level) { SetRightUI(groupId, level > 0 ? level : 1); }

void QVFettersRun::SetRightUI(int32_t groupId, int32_t level) {
  m_nowGrounpLv = level;
  m_nowGrounpId = groupId;
  const QVVxGroupData* row = GroupRow(groupId);
  if (row) {
    m_maxGrounpLv = MaxLevel(*row);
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
  if (statType < 1 || statType > 6) return;
  if (auto& label = m_Label[static_cast<size_t>(kLines[statType].line)])
    label->set_text(uikit::Localization::Get(kLines[statType].key) + " +" + std::to_string(Percent(fraction)) + "%");
}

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

engine::GameObject* QVFettersRun::Layout() const {
  const QVVxGroupData* row = GroupRow(m_nowGrounpId);
  const QVVxGroupSetData* set = row ? SetRow(row->m_setId) : nullptr;
  if (!set || set->m_setNum < 2 || set->m_setNum > 5) return nullptr;
  return m_Obj[static_cast<size_t>(set->m_setNum + 10)].Get();
}

void QVFettersRun::SetRightDownIconUI(int32_t groupId) {
  const QVVxGroupData* row = GroupRow(groupId);
  const QVVxGroupSetData* set = row ? SetRow(row->m_setId) : nullptr;
  if (!set) return;
  for (int i = 12; i <= 15; ++i)
    if (m_Obj[static_cast<size_t>(i)]) m_Obj[static_cast<size_t>(i)]->SetActive(false);
  engine::GameObject* layout = Layout();
  if (!layout) return engine::Debug::LogWarning("QVFettersRun: group " + std::to_string(groupId) + " has no layout");
  layout->SetActive(true);
  for (int k = 1; k <= set->m_setNum; ++k) SetText(layout, "Pos" + std::to_string(k) + "/data", std::to_string(SpeciesAt(*set, k)));
  m_pos = 1;
}

std::vector<std::string> QVFettersRun::Members() const {
  const protocol::Group* g = GetGroup(m_nowGrounpId);
  return g ? Split(g->info.value_or("")) : std::vector<std::string>{};
}

void QVFettersRun::SetRightDownUI(int32_t groupId) {
  const protocol::Group* g = GetGroup(groupId);
  engine::GameObject* layout = Layout();
  if (!g || !layout) return;
  std::vector<std::string> entries = Split(g->info.value_or(""));
  // A member that has evolved into another species leaves, one per refresh.
  for (size_t k = 0; k < entries.size(); ++k) {
    if (entries[k] == "0") continue;
    const auto m = Member(entries[k]);
    const std::string species = TextOf(layout, "Pos" + std::to_string(k + 1) + "/data");
    if (m && std::to_string(m->cardId) != species) {
      entries[k] = "0";
      return Send(Join(entries));
    }
  }
  for (size_t k = 0; k < entries.size(); ++k) {
    const auto m = Member(entries[k]);
    SetText(layout, "Pos" + std::to_string(k + 1) + "/data1", m ? std::to_string(m->id) : "0");
  }
}

void QVFettersRun::OnClickRightIconBtn(int32_t pos) {
  m_pos = pos;
  // Putting a creature in goes through the picker, which lands later.
}

void QVFettersRun::OnClickDownBtn() {
  engine::GameObject* layout = Layout();
  const std::string member = layout ? TextOf(layout, "Pos" + std::to_string(m_pos) + "/data1") : "0";
  if (member.empty() || member == "0") return qvexchange::Popup("ACTIVITY_TITLE_583");
  std::vector<std::string> entries = Members();
  if (m_pos < 1 || m_pos > static_cast<int32_t>(entries.size())) return;
  entries[static_cast<size_t>(m_pos - 1)] = "0";
  Send(Join(entries));
}

void QVFettersRun::Send(std::string text) {
  info = std::move(text);
  protocol::UpdateGroupCS msg;
  msg.groupId = m_nowGrounpId;
  msg.info = info;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_FETTERS_MSG_1742), msg, true);
}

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

void QVFettersRun::OnFettersResp(const RspMsgCntx& rsp) {
  if (static_cast<int32_t>(rsp.msgType) != ToInt(ProtocolId::E_FETTERS_MSG_1742)) return;
  if (rsp.code != 0) return qvexchange::ShowError(rsp);
  QVUIDataMgr* d = QVUIDataMgr::Instance();
  protocol::Group g;
  g.groupId = m_nowGrounpId;
  g.info = info;
  if (!d->m_FettersData.contains(g.groupId)) d->m_FettersOrder.push_back(g.groupId);
  d->m_FettersData[g.groupId] = g;
  d->m_FettersCard.clear();
  for (int id : d->m_FettersOrder)
    for (const std::string& e : Split(d->m_FettersData[id].info.value_or("")))
      if (auto m = Member(e)) d->m_FettersCard.emplace_back(*m);
  StopCoroutine("ElfCenterRuning");
  StartCoroutine("ElfCenterRuning", ElfCenterRuning());
}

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
      SetText(cell, "data1", std::to_string(lv > 0 ? lv : 1));
    }
    events::Messenger::Broadcast(QVMacro::CST_UPDATE_TEAM_FORMATION);
  }
}
