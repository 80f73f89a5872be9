/*
 * Draws a talent tree from two config tables and keeps it in step with the talent records the
 * server sends. OnEnable builds the tree once and asks for the records. OnPotentialResp merges
 * each reply into m_talent, then SetWebData fills the tree, or ChangeRightUI does so a frame later
 * once a button has been pressed. Both end up in SetSkillRightUI, which redraws the right-hand
 * panel for one talent. SkillCanActive and SkillCanLv decide the locks, buttons and red tips, and
 * m_skillRed holds the ids whose tip is lit.
 */
#include "client/creatures/growth/qv_potential_run.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <sstream>

#include "client/core/qv_macro.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

namespace {

constexpr const char* kOwner = "QVPotentialRun";
using SysRow = LocalDataProto::QVPlayerSkillSysData;
using LvRow = LocalDataProto::QVPlayerSkillData;

// Both pointers are dereferenced unchecked, so the config tables must be loaded before the page is
// enabled. The row pointers returned by the lookups below point into these lists and last only as
// long as the table does.
const LocalDataProto::QVPropertyInfo& Table() { return *QVUIDataMgr::Tables()->m_QVPropertyInfo; }

// Linear scan in which the first row with the id wins; callers must handle null for an id the
// table does not list.
const SysRow* Definition(int32_t id) {
  for (const SysRow& r : Table().m_PlayerSkillSysList)
    if (r.m_playerSkillId == id) return &r;
  return nullptr;
}

// A level row carries the effect at that level and the price of leaving it: the costs on level 1
// are what the step from 1 to 2 takes.
const LvRow* LevelRow(int32_t id, int32_t lv) {
  for (const LvRow& r : Table().m_PlayerSkillList)
    if (r.m_playerSkillId == id && r.m_playerSkillLv == lv) return &r;
  return nullptr;
}

// Cuts at semicolons: "2;1" gives two parts, and an empty text gives none. An empty part in the
// middle is kept, so later entries hold their index, while a trailing semicolon adds nothing.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ';')) out.push_back(part);
  return out;
}

// Succeeds only if the whole string is one number that fits in 32 bits; empty text, leading spaces
// and overflow fail. The output can be written even on failure: "12x" returns false but leaves 12
// behind, so check the result first.
bool ToNumber(const std::string& s, int32_t& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// The row's paired costs: item id and the count as the table writes it. A
// pair that is not two numbers is left out (logged).
struct Cost {
  int32_t itemId = 0;
  int32_t count = 0;
  // Kept beside the parsed count because the panel prints the table's own text, while SkillCanLv
  // compares the number.
  std::string countText;
};
std::vector<Cost> Costs(const LvRow& row) {
  const auto ids = Split(row.m_consumePropId), nums = Split(row.m_consumePropNum);
  std::vector<Cost> out;
  // Entries pair up by index and the walk stops at the shorter list, so ids "7;8" with counts "2"
  // give one cost, for item 7.
  for (size_t i = 0; i < ids.size() && i < nums.size(); ++i) {
    Cost c;
    c.countText = nums[i];
    if (!ToNumber(ids[i], c.itemId) || !ToNumber(nums[i], c.count)) {
      engine::Debug::LogError(std::string(kOwner) + ": talent " + std::to_string(row.m_playerSkillId) + " level " +
                              std::to_string(row.m_playerSkillLv) + " has a cost that is not a number; left out");
      // Only the bad pair is dropped. SkillCanLv therefore does not require that item, and the
      // costs after it move up one cell in the panel.
      continue;
    }
    out.push_back(std::move(c));
  }
  return out;
}

int32_t PvePower() { return QVTeamsData::SharedInstance()->GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE); }

}  // namespace

// Runs before the other methods and resolves the widgets they use. The team's power is read here
// as the baseline that ChangeRightUI compares with after a step.
void QVPotentialRun::Awake() {
  m_oldFight = PvePower();
  engine::GameObject* r = gameObject();
  auto child = [r](const char* path) { return qvui::Child(r, path, kOwner); };
  auto label = [r](const char* path) { return qvui::Part<uikit::UILabel>(r, path, kOwner); };
  m_lvBtn = child("LvBtn");
  m_activeBtn = child("ActiveBtn");
  m_NoLvBtn = child("NoLvBtn");
  m_noActiveBtn = child("NoActiveBtn");
  m_ruleBtn = child("RuleBtn");
  m_ruleWin = child("RuleWin");
  m_ruleClsoeBtn = child("RuleWin/CloseBtn");
  m_skillTran = child("SkillTran");
  // Child order matters: cell i shows cost i of a level, and the description groups below are
  // addressed by index too, 0 and 1 for a held talent and 2 for one not yet activated.
  if (engine::GameObject* costs = child("Costs"))
    for (engine::GameObject* c : costs->children()) m_itemObjList.emplace_back(c);
  if (engine::GameObject* groups = child("Descriptions"))
    for (engine::GameObject* g : groups->children()) m_desObjList.emplace_back(g);
  m_skillIcon = qvui::Get<uikit::UISprite>(r, "SkillIcon", kOwner);
  m_skillName = label("SkillName");
  m_skillDes = label("SkillDes");
  m_skillNowShow = label("NowShow");
  m_skillNextShow = label("NextShow");
  m_skillActiveShow = label("ActiveShow");
  m_tianFuNum = label("TianFuNum");
}

// Runs on every enable. The reply and gold listeners are registered again each time because
// OnDisable drops them; what follows the m_built check happens once.
void QVPotentialRun::OnEnable() {
  // ChangeRightUI leaves the effect of the last raised talent switched on, so it is hidden when
  // the page comes back.
  for (auto& [id, node] : m_DicObj)
    if (node) qvui::Show(node->Find("Effect"), false);
  // Listening starts before the request further down is sent, so its reply finds a handler.
  m_replies.When([] { return QVUISystem::Instance()->m_bResp; })
      .On<protocol::TalentsSC>(ProtocolId::E_DEVICE_POTENTIA_22003, [this](const protocol::TalentsSC& msg) { OnPotentialResp(msg); })
      .Listen(this);
  events::Messenger::AddListener<bool>(QVMacro::BUY_GOLD_OVER, this, [this](bool) { BackSkillUIData(); });
  if (m_built) return;
  m_built = true;
  BuildTree();
  protocol::TalentsCS all;
  // Skill id 0 names no talent and asks for the whole list; PressLevelUp sends a real id with the
  // same protocol.
  all.skillId = 0;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_DEVICE_POTENTIA_22003), all);
  if (m_NoLvBtn)
    if (engine::GameObject* s = m_NoLvBtn->Find("Sprite"))
      if (auto* sprite = s->GetComponent<uikit::UISprite>()) sprite->SetGray();
  qvui::OnClick(m_lvBtn.Get(), [this] { PressLevelUp(); });
  qvui::OnClick(m_activeBtn.Get(), [this] { PressLevelUp(); });
  qvui::OnClick(m_ruleBtn.Get(), [this] { qvui::Show(m_ruleWin, true); });
  qvui::OnClick(m_ruleClsoeBtn.Get(), [this] { qvui::Show(m_ruleWin, false); });
}

// Mirrors the two registrations in OnEnable. Both handlers capture this, and without the removal
// they would go on running for a disabled page and be registered twice on the next enable.
void QVPotentialRun::OnDisable() {
  m_replies.Stop();
  events::Messenger::RemoveListener<bool>(QVMacro::BUY_GOLD_OVER, this);
}

// Creates one node per table row and leaves its locks and red tips to the first reply. Any asset
// that cannot be created ends the build early, keeping the nodes made so far.
void QVPotentialRun::BuildTree() {
  if (!m_skillTran) return;
  engine::GameObject* view = QVUISystem::Instance()->AddScrollView(1, m_skillTran.Get(), {177, -190, 0}, {0, 22, 700, 388},
                                                                   {-170, 170, 0}, 1, 70, 130, m_DicScroll, 0);
  if (!view) return;
  if (auto* panel = view->GetComponent<uikit::UIPanel>()) {
    panel->renderQueue = uikit::UIPanel::RenderQueue::StartAt;
    panel->startingRenderQueue = 2800;
  }
  engine::GameObject* content = qvui::InstantiateAsset(kContentAsset, kOwner, view->FindChild("Grid"));
  if (!content) return;
  const auto& rows = Table().m_PlayerSkillSysList;
  int32_t maxRow = 0;
  for (const SysRow& row : rows) {
    engine::GameObject* node = qvui::InstantiateAsset(kNodeAsset, kOwner, content);
    if (!node) return;
    if (engine::GameObject* icon = node->Find("Icon"))
      if (auto* s = icon->GetComponent<uikit::UISprite>()) s->set_spriteName(std::to_string(row.m_playerSkillId));
    // Table positions count from 1, with x growing to the right and y downwards. Column 2, row 3
    // lands at x = 220 * 1 - 50 = 170 and y = -150 * 2 = -300.
    node->transform().localPosition = {m_skillPosX * static_cast<float>(row.m_skillPosition_X - 1) - 50,
                                       -m_skillPosY * static_cast<float>(row.m_skillPosition_Y - 1), 0};
    // The link runs up to the prerequisite, so first-row talents and those without one get none.
    if (row.m_skillPosition_Y != 1 && row.m_frontSkillId != 0) {
      int32_t gap = 0;
      // Counts the rows skipped between the two talents. From row 1 to row 3 the gap is 1 and the
      // link is 110 + 150 = 260 long; neighbouring rows give 0 and 110. A prerequisite that is
      // missing or not higher up also counts as 0.
      if (const SysRow* front = Definition(row.m_frontSkillId); front && front->m_skillPosition_Y < row.m_skillPosition_Y)
        gap = row.m_skillPosition_Y - front->m_skillPosition_Y - 1;
      if (engine::GameObject* line = node->Find("Line")) {
        if (auto* w = line->GetComponent<uikit::UIWidget>())
          w->width = static_cast<int>(m_DistanceY + m_DistanceYMore * static_cast<float>(gap));
        line->SetActive(true);
      }
    }
    // This label and maxLv below are data as well as display: the click handler reads the id back
    // from here, and SkillCanLv parses the maximum. Changing their text or format breaks both.
    if (auto* l = qvui::LabelAt(node, "skillId")) l->set_text(std::to_string(row.m_playerSkillId));
    if (auto* l = qvui::LabelAt(node, "maxLv")) l->set_text(std::to_string(row.m_playerSkillMax));
    // Until a reply opens the talent, this label shows the player level it needs; afterwards it
    // holds grade and maximum.
    if (auto* l = qvui::LabelAt(node, "Lv")) l->set_text(uikit::Localization::Format("ACTIVITY_TITLE_678", row.m_SkillUnlockLv));
    // The map is still empty only for the first row, so this has to come before the insertion
    // below. That talent is the one SetWebData selects.
    if (m_DicObj.empty()) m_fristSkillId = row.m_playerSkillId;
    qvui::OnClick(node, [this, node] {
      int32_t id = 0;
      if (auto* l = qvui::LabelAt(node, "skillId")) ToNumber(l->text(), id);
      // The id stays 0 when the label is missing or unreadable, and the tap is then ignored.
      if (id != 0) SetSkillRightUI(id);
    });
    m_DicObj[row.m_playerSkillId] = node;
    maxRow = std::max(maxRow, row.m_skillPosition_Y);
  }
  // A single row keeps the asset's own size. With three rows the span is 300, so the box is 400
  // high and centred at y = -170, letting drags register over the whole tree.
  if (maxRow > 1) {
    const float span = m_skillPosY * static_cast<float>(maxRow - 1);
    if (auto* box = content->GetComponent<uikit::BoxCollider>()) {
      box->center = {170, -0.5f * span - 20, 0};
      box->size = {600, span + 100, 1};
    }
    if (auto* l = qvui::LabelAt(content, "Label")) l->height = static_cast<int>(span + 100);
  }
  RefreshPoints();
}

void QVPotentialRun::RefreshPoints() {
  qvui::SetText(m_tianFuNum, std::to_string(QVUIDataMgr::Instance()->GetPbItemNum(kTalentPoint)));
}

// Returns a pointer into m_talent, which is valid only until OnPotentialResp adds a record; use it
// at once and do not store it.
const protocol::Talent* QVPotentialRun::Record(int32_t skillId) const {
  auto it = std::find_if(m_talent.begin(), m_talent.end(), [&](const protocol::Talent& t) { return t.skillId == skillId; });
  return it == m_talent.end() ? nullptr : &*it;
}

// Checks the player's level first, then the prerequisite's grade; items play no part. With a
// prerequisite needed at 2, a record at grade 1 or no record at all gives false.
bool QVPotentialRun::SkillCanActive(int32_t skillId) const {
  const SysRow* row = Definition(skillId);
  const int32_t unlockLv = row ? row->m_SkillUnlockLv : 0;
  const int32_t frontId = row ? row->m_frontSkillId : 0;
  const int32_t frontLv = row ? row->m_frontSkillLv : 0;
  if (QVPlayer::sharedInstance()->GetLv() < unlockLv) return false;
  // Id 0 in the table means the talent has no prerequisite.
  if (frontId == 0) return true;
  const protocol::Talent* front = Record(frontId);
  return front && front->grade >= frontLv;
}

// True when lv is below the maximum, the table has a row for lv and the backpack covers each of
// its costs. Costs of 2 and 1 against 5 and 1 held pass; a row without costs passes too.
bool QVPotentialRun::SkillCanLv(int32_t skillId, int32_t lv) const {
  if (auto it = m_DicObj.find(skillId); it != m_DicObj.end() && it->second) {
    int32_t max = 0;
    if (auto* l = qvui::LabelAt(it->second.Get(), "maxLv")) ToNumber(l->text(), max);
    if (lv >= max) return false;
  }
  const LvRow* row = LevelRow(skillId, lv);
  if (!row) return false;
  for (const Cost& c : Costs(*row))
    if (QVUIDataMgr::Instance()->GetPbItemNum(c.itemId) < c.count) return false;
  return true;
}

// The one place that changes m_skillRed, so the tip and the list stay in step. Repeated calls are
// harmless: an id is added once, and removing an absent one does nothing.
void QVPotentialRun::MarkRed(int32_t skillId, bool on) {
  auto it = m_DicObj.find(skillId);
  if (it != m_DicObj.end() && it->second) qvui::Show(it->second->Find("RedTip"), on);
  auto held = std::find(m_skillRed.begin(), m_skillRed.end(), skillId);
  if (on && held == m_skillRed.end()) m_skillRed.push_back(skillId);
  if (!on && held != m_skillRed.end()) m_skillRed.erase(held);
}

// Fills the tree from the records, for replies that arrive before any button press. Records
// without a node are skipped.
void QVPotentialRun::SetWebData() {
  for (const protocol::Talent& t : m_talent) {
    auto it = m_DicObj.find(t.skillId);
    if (it == m_DicObj.end() || !it->second) continue;
    const SysRow* row = Definition(t.skillId);
    qvui::Show(it->second->Find("Lock"), false);
    if (auto* l = qvui::LabelAt(it->second.Get(), "Lv")) l->set_text(qvui::Fraction(t.grade, row ? row->m_playerSkillMax : 0));
  }
  // Selects the first talent of the table, whatever was selected before.
  SetSkillRightUI(m_fristSkillId);
  for (auto& [id, node] : m_DicObj) {
    if (!node) continue;
    // A held talent is marked when its next level is affordable, and one not yet held when it can
    // be activated; the latter also loses its lock and shows grade 0.
    if (const protocol::Talent* t = Record(id)) {
      if (SkillCanLv(id, t->grade)) MarkRed(id, true);
    } else if (SkillCanActive(id)) {
      const SysRow* row = Definition(id);
      qvui::Show(node->Find("Lock"), false);
      if (auto* l = qvui::LabelAt(node.Get(), "Lv")) l->set_text(qvui::Fraction(0, row ? row->m_playerSkillMax : 0));
      MarkRed(id, true);
    }
  }
}

// Remembers the selection that PressLevelUp will send, clears the panel, then fills it for a held
// or an unheld talent. An id without a table row leaves the previous contents in place.
void QVPotentialRun::SetSkillRightUI(int32_t skillId) {
  m_nowSkillId = skillId;
  const protocol::Talent* record = Record(skillId);
  const SysRow* row = Definition(skillId);
  int32_t unlockLv = 0, frontId = 0, frontLv = 0;
  if (row) {
    unlockLv = row->m_SkillUnlockLv;
    frontId = row->m_frontSkillId;
    frontLv = row->m_frontSkillLv;
    const int32_t max = row->m_playerSkillMax;
    if (m_skillIcon) m_skillIcon->set_spriteName(std::to_string(skillId));
    qvui::SetText(m_skillDes, row->m_playerSkillDescribe);
    for (auto& g : m_desObjList) qvui::Show(g, false);
    for (auto& c : m_itemObjList) qvui::Show(c, true);
    qvui::SetText(m_skillNowShow, "");
    qvui::SetText(m_skillNextShow, "");
    qvui::SetText(m_skillActiveShow, "");
    // Hiding all four first means just the button chosen below remains from an earlier selection.
    for (auto* b : {&m_lvBtn, &m_NoLvBtn, &m_activeBtn, &m_noActiveBtn}) qvui::Show(*b, false);
    auto group = [this](size_t i) {
      if (i < m_desObjList.size()) qvui::Show(m_desObjList[i], true);
    };
    if (record) {
      const int32_t g = record->grade;
      qvui::Show(SkillCanLv(skillId, g) ? m_lvBtn : m_NoLvBtn, true);
      qvui::SetText(m_skillName, row->m_playerSkillName + uikit::Format("({0}/{1})", g, max));
      group(0);
      group(1);
      for (const LvRow& lv : Table().m_PlayerSkillList) {
        // The list mixes the levels of all talents. Of this talent's rows, the current grade gives
        // the present effect and the costs, and grade + 1 gives only the effect to come.
        if (lv.m_playerSkillId != skillId) continue;
        if (lv.m_playerSkillLv == g) {
          qvui::SetText(m_skillNowShow, lv.m_updataDescribe);
          const auto costs = Costs(lv);
          if (costs.size() > m_itemObjList.size())
            engine::Debug::LogWarning(std::string(kOwner) + ": talent " + std::to_string(skillId) + " lists " +
                                      std::to_string(costs.size()) + " costs for " + std::to_string(m_itemObjList.size()) +
                                      " cells; the extra ones are not shown");
          for (size_t i = 0; i < costs.size() && i < m_itemObjList.size(); ++i) {
            engine::GameObject* cell = m_itemObjList[i].Get();
            if (!cell) continue;
            if (engine::GameObject* icon = cell->Find("QVItemIcon"))
              if (auto* slot = icon->GetComponent<QVRegnRun>()) {
                // Create must come before the two lookups below, which search for the icon set's
                // clone beneath this slot. Its own amount is hidden because the cell's Num label
                // shows the price.
                slot->Create(costs[i].itemId);
                if (engine::GameObject* amount = icon->Find("UIItemIconSet(Clone)/AmountLabel")) amount->SetActive(false);
                if (engine::GameObject* s = icon->Find("UIItemIconSet(Clone)/IconSprite"))
                  if (auto* w = s->GetComponent<uikit::UIWidget>()) w->depth = 3;
              }
            if (auto* num = qvui::LabelAt(cell, "Num")) num->set_text(costs[i].countText);
          }
          // Cells past this level's costs would show an earlier level's item.
          for (size_t i = costs.size(); i < m_itemObjList.size(); ++i) {
            engine::GameObject* cell = m_itemObjList[i].Get();
            if (!cell) continue;
            if (engine::GameObject* icon = cell->Find("QVItemIcon"))
              if (auto* slot = icon->GetComponent<QVRegnRun>()) slot->DestroyIconSet();
            if (auto* num = qvui::LabelAt(cell, "Num")) num->set_text("");
          }
        } else if (lv.m_playerSkillLv == g + 1) {
          qvui::SetText(m_skillNextShow, lv.m_updataDescribe);
        }
      }
      // Has to follow the loop, since it overwrites what the highest level's row may have written:
      // the next effect becomes a fixed text and the costs read "0".
      if (g == max) {
        qvui::Show(m_NoLvBtn, true);
        qvui::SetText(m_skillNextShow, uikit::Localization::Get("ACTIVITY_TITLE_683"));
        for (auto& c : m_itemObjList)
          if (auto* num = qvui::LabelAt(c.Get(), "Num")) num->set_text("0");
      }
    } else {
      qvui::Show(SkillCanActive(skillId) ? m_activeBtn : m_noActiveBtn, true);
      // The cells were switched on above for both cases; a talent that is not held shows no costs,
      // only what its level 1 will do.
      for (auto& c : m_itemObjList) qvui::Show(c, false);
      group(2);
      qvui::SetText(m_skillName, row->m_playerSkillName + uikit::Format("({0}/{1})", 0, max));
      if (const LvRow* first = LevelRow(skillId, 1)) qvui::SetText(m_skillActiveShow, first->m_updataDescribe);
    }
  }
  if (m_noActiveBtn && m_noActiveBtn->activeSelf())
    if (auto* tip = qvui::LabelAt(m_noActiveBtn.Get(), "Tip")) {
      std::string text = uikit::Localization::Format("ACTIVITY_TITLE_688", unlockLv);
      // The prerequisite goes on a second line, and only when there is one.
      if (frontId != 0) {
        const SysRow* front = Definition(frontId);
        text += "\n" + uikit::Localization::Format("ACTIVITY_TITLE_689", front ? front->m_playerSkillName : std::string(),
                                                   frontLv);
      }
      tip->set_text(text);
    }
}

// Serves both the activate and the raise button, as the message is the same. Nothing changes
// locally until the reply; the flag sends that reply to ChangeRightUI, which keeps the selection,
// instead of SetWebData, which resets it.
void QVPotentialRun::PressLevelUp() {
  m_bSkillLv = true;
  protocol::TalentsCS msg;
  msg.skillId = m_nowSkillId;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_DEVICE_POTENTIA_22003), msg);
}

// Merges by id, so a reply may carry only the talents that changed: known ones take the new grade,
// new ones are appended, and those not mentioned stay.
void QVPotentialRun::OnPotentialResp(const protocol::TalentsSC& msg) {
  for (const protocol::Talent& t : msg.talents) {
    auto held = std::find_if(m_talent.begin(), m_talent.end(), [&](const protocol::Talent& h) { return h.skillId == t.skillId; });
    if (held == m_talent.end()) m_talent.push_back(t);
    else held->grade = t.grade;
  }
  if (!m_bSkillLv) {
    SetWebData();
    return;
  }
  // A refresh still waiting for its frame is replaced, so two replies in quick succession do not
  // run it twice.
  StopCoroutine("ChangeRightUIs");
  StartCoroutine("ChangeRightUIs", ChangeRightUIs());
}

engine::Routine QVPotentialRun::ChangeRightUIs() {
  co_await engine::NextFrame{};
  ChangeRightUI();
}

// Refreshes every node, not just the raised one, because a step can open other talents and the
// items it spent can put their next level out of reach.
void QVPotentialRun::ChangeRightUI() {
  RefreshPoints();
  const protocol::Talent* now = Record(m_nowSkillId);
  const int32_t G = now ? now->grade : 0;
  for (auto& [id, node] : m_DicObj) {
    if (!node) continue;
    const SysRow* row = Definition(id);
    const int32_t max = row ? row->m_playerSkillMax : 0;
    int32_t g = 0;
    bool has = false;
    if (const protocol::Talent* t = Record(id)) {
      g = t->grade;
      has = true;
    } else if (SkillCanActive(id)) {
      qvui::Show(node->Find("Lock"), false);
      if (auto* l = qvui::LabelAt(node.Get(), "Lv")) l->set_text(qvui::Fraction(0, max));
      MarkRed(id, true);
      g = 1;
      has = true;
    }
    if (!has) continue;
    if (!SkillCanLv(id, g)) MarkRed(id, false);
    if (id == m_nowSkillId) {
      if (auto* l = qvui::LabelAt(node.Get(), "Lv")) l->set_text(qvui::Fraction(g, max));
      if (engine::GameObject* effect = node->Find("Effect")) {
        // Switching off and on again restarts an effect that is still active from the previous
        // raise.
        effect->SetActive(false);
        effect->SetActive(true);
      }
    }
  }
  // The city's potential dot goes out only when the selected talent cannot be raised and no other
  // tip is lit.
  if (!SkillCanLv(m_nowSkillId, G)) {
    MarkRed(m_nowSkillId, false);
    if (m_skillRed.empty()) {
      QVUISystem* ui = QVUISystem::Instance();
      QVSetRedPoint::GetInstance()->CloseCityRedPoint(RenPointStyle::E_REDPOINT_POTENTIA);
      ui->m_PotentialRed = false;
      // The player dot also stands for equipment, so it stays while m_EquipMentRed is set.
      if (!ui->m_EquipMentRed) QVSetRedPoint::GetInstance()->CloseCityRedPoint(RenPointStyle::E_REDPOINT_CITYPLAYER);
    }
  }
  SetSkillRightUI(m_nowSkillId);
  const int32_t power = PvePower();
  if (power != m_oldFight) {
    QVCombatPowerUpdateWindow::Create(m_oldFight, power);
    // Stored after the window is shown, so the next step is measured from here and an unchanged
    // power opens no window.
    m_oldFight = power;
  }
}

// Runs after a gold purchase: lights held talents that have become affordable, never clears a tip,
// and redraws the panel for the current selection.
void QVPotentialRun::BackSkillUIData() {
  bool found = false;
  for (auto& [id, node] : m_DicObj) {
    const protocol::Talent* t = Record(id);
    if (!node || !t || !SkillCanLv(id, t->grade)) continue;
    // Must precede MarkRed, which adds the id to the list; asked afterwards, no talent would count
    // as new.
    if (std::find(m_skillRed.begin(), m_skillRed.end(), id) == m_skillRed.end()) found = true;
    MarkRed(id, true);
  }
  SetSkillRightUI(m_nowSkillId);
  engine::GameObject* parent = gameObject()->parent();
  engine::GameObject* tab = parent ? parent->Find("FunTypeList/BtnGrid/FUNCOLLECT_TYPE_POTENTIAL") : nullptr;
  // The tab lies under this page's parent, not under the page. Its dot is set only if at least one
  // talent was newly lit.
  if (found && tab) QVSetRedPoint::GetInstance()->SetCityRedPoint(RenPointStyle::E_REDPOINT_POTENTIA, tab, {18, 35, 0});
}
