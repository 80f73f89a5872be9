// The guild's science panel: the tree of a tab, node levels, details and
// the president's unlock or upgrade request.
#include "client/guild/qv_guild_science_run.h"

#include <cmath>

#include "client/core/qv_macro.h"
#include "client/guild/qv_guild_feature_rules.h"
#include "client/guild/union_data_logic.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_widget.h"

using qvguild::ProtocolId;
using uikit::Localization;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ToInt;

namespace {

using Unlock = LocalDataProto::QVGuildSUnlockData;
using Condition = LocalDataProto::QVGuildSConditionData;

// Returns a pointer into the loaded table, valid only as long as that table is. Null means either
// that no tables are loaded or that the id has no row, so callers test it before reading.
const Unlock* UnlockOf(int32_t id) {
  const auto* elf = qvguild::ElfCenter();
  if (!elf) return nullptr;
  for (const Unlock& u : elf->m_QVGuildSUnlockDataList)
    if (u.m_scienceId == id) return &u;
  return nullptr;
}

// The lookup goes by the cost record's own id, not by a science id. Id 0 stands for "no record"
// among the callers, who pass the null result on to ShowCosts.
const Condition* ConditionOf(int32_t updataId) {
  const auto* elf = qvguild::ElfCenter();
  if (!elf) return nullptr;
  for (const Condition& c : elf->m_QVGuildSConditionDataList)
    if (c.m_updataId == updataId) return &c;
  return nullptr;
}

// The four cost labels `<prefix>1` to `<prefix>4` from a cost record: a slot
// counts only when it holds that slot's material.
void ShowCosts(engine::GameObject* root, const std::string& prefix, const Condition* cost) {
  // A null cost is allowed and turns every slot into zeros, so all four labels read 0 instead of
  // keeping the costs of the science shown before.
  const int32_t ids[4] = {cost ? cost->m_unlockMaterial_1 : 0, cost ? cost->m_unlockMaterial_2 : 0,
                          cost ? cost->m_unlockMaterial_3 : 0, cost ? cost->m_unlockMaterial_4 : 0};
  const int32_t amounts[4] = {cost ? cost->m_item_1 : 0, cost ? cost->m_item_2 : 0, cost ? cost->m_item_3 : 0,
                              cost ? cost->m_item_4 : 0};
  for (int i = 0; i < 4; ++i)
    qvui::SetText(root, prefix + std::to_string(i + 1),
                     std::to_string(ids[i] == QVGuildScienceRun::kMaterials[i] ? amounts[i] : 0));
}

// One level row's value of a science (the research factor as a float) and
// the cost record of its next level; false for a science without values.
bool ValueOf(const LocalDataProto::QVGuildScienceData& row, int32_t id, float& value, int32_t& condition) {
  // A condition of 0 coming out of here means that no further level is on offer; SetRightUI hides
  // the upgrade on it. On false both outputs are left untouched.
  switch (id) {
    case 500200001: value = static_cast<float>(row.m_guildHall); condition = row.m_guildHallExperience; return true;
    case 500200002: value = static_cast<float>(row.m_fruitTreeNumber); condition = row.m_fruitTreeExperience; return true;
    case 500200003: value = static_cast<float>(row.m_fatigue); condition = row.m_fatigueCondition; return true;
    case 500200004: value = row.m_zumiResearch; condition = row.m_zumiResearchCondition; return true;
    case 500200005: value = static_cast<float>(row.m_spirit); condition = row.m_spiritCondition; return true;
    default: return false;
  }
}

bool IsPresident() { return UnionDataLogic::Instance()->allianceInfo().postion == 2; }

}  // namespace

// Picks the science selected at first, the first table row of class 1 in tree row 1, then wires
// the buttons and asks for the levels. The details stay undrawn until GuildScienceResp or ShowTab
// runs.
void QVGuildScienceRun::Awake() {
  const auto* elf = qvguild::ElfCenter();
  for (size_t i = 0; elf && i < elf->m_QVGuildSUnlockDataList.size(); ++i) {
    const Unlock& u = elf->m_QVGuildSUnlockDataList[i];
    if (u.m_classify == 1 && u.iconPosX == 1) {
      m_OneSelectId = u.m_scienceId;
      break;
    }
  }
  m_NowSelectId = m_OneSelectId;
  qvui::OnClick(gameObject(), "TyBtn", [this](engine::GameObject*) { OnClickTyBtn(); });
  // The lambda captures the panel, not the ask, so a tap sends whatever SetRightUI stored last.
  qvui::OnClick(gameObject(), "Details/Locked/LockBtn", [this](engine::GameObject*) { OnClickLockBtn(m_LockAsk); });
  qvui::OnClick(gameObject(), "Details/Unlocked/UpBtn", [this](engine::GameObject*) { OnClickLockBtn(m_UpAsk); });
  SetTyUI();
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9030), 0, true);
}

void QVGuildScienceRun::OnEnable() {
  // Message 9030 carries the levels and redraws the panel. 9031 only confirms a request, and its
  // popup text depends on the m_LvStyle that OnClickLockBtn set when sending.
  m_replies
      .On<protocol::AllianceTecInfoSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9030,
                                       [this](const protocol::AllianceTecInfoSC& msg) { GuildScienceResp(msg); })
      .OnDone(ProtocolId::E_RECHARGE_GUILD_MSG_9031,
              [this] { QVPopupWindow::ShowPopupWindow(Localization::Get(m_LvStyle == 1 ? "ACTIVITY_TITLE_507" : "ACTIVITY_TITLE_508")); })
      .Listen(this);
}

void QVGuildScienceRun::GuildScienceResp(const protocol::AllianceTecInfoSC& msg) {
  // The stored copy has to be replaced before the three draws below, because they read the member
  // and not the message.
  m_AllianceTecInfoSC.tecs = msg.tecs;
  m_AllianceTecInfoSC.resNums = msg.resNums;
  SetMuUI();
  SetLeftUI();
  SetRightUI(m_NowSelectId);
}

void QVGuildScienceRun::OnDisable() {
  m_replies.Stop();
}

// Switching drops the science tapped earlier and returns to the tab's default one. The order
// matters: AllUIData creates the nodes that SetLeftUI then marks, and m_NowCliockStyle must be set
// before SetRightUI tests it.
void QVGuildScienceRun::ShowTab(int32_t tab) {
  for (int32_t t = 1; t <= 3; ++t) qvui::Show(gameObject(), "Tab" + std::to_string(t), t == tab);
  AllUIData(tab);
  m_NowSelectId = tab == 1 ? m_OneSelectId : tab == 2 ? m_TwoSelectId : m_ThreeSelectId;
  m_NowCliockStyle = tab;
  SetLeftUI();
  SetRightUI(m_NowSelectId);
}

// Tears down the previous tab's tree and builds this one from the unlock table. It draws no
// levels, so SetLeftUI has to follow. A missing container, grid or background asset ends the build
// early with the lists already emptied.
void QVGuildScienceRun::AllUIData(int32_t tab) {
  qvui::DestroyAllLater(m_DicObjIcon1);
  for (auto& part : m_TreeParts)
    if (part) {
      // Hiding comes first so that the old piece is off the screen even if the object outlives
      // this call.
      part->SetActive(false);
      engine::Destroy(part.Get());
    }
  m_TreeParts.clear();
  qvui::DestroyAllLater(m_DicObjIcon);
  engine::GameObject* container = qvui::Child(gameObject(), "Tab" + std::to_string(tab), "guild");
  if (!container) return;
  QVUISystem::Instance()->AddScrollView(2, container, {-194, -140, 0}, {0, 0, 700, 400}, {0, 0, 0}, 1, 95, 95,
                                        m_DicObjIcon);
  engine::GameObject* grid = qvguild::GridOf(m_DicObjIcon);
  const auto* elf = qvguild::ElfCenter();
  if (!grid || !elf) return;
  const auto& unlocks = elf->m_QVGuildSUnlockDataList;
  int32_t n = 0;
  // Adds 1 for each row of this tab; the label spacing and the connectors both depend on the
  // total.
  for (const Unlock& u : unlocks) n += u.m_classify == tab;

  engine::GameObject* back = qvui::PlaceAsset("Windows/QVGuildScienceSan3", "guild", grid, "Tree");
  if (!back) return;
  back->transform().localPosition = {0, 0, 0};
  back->transform().localScale = {1, 1, 1};
  m_TreeParts.push_back(back);
  // Up to five sciences keep the asset's own spacing. Beyond that each further pair adds 130, by
  // integer division: 6 or 7 sciences give 520, 8 give 650.
  if (n > 5)
    if (engine::GameObject* label = back->FindChild("Label"))
      if (auto* l = label->GetComponent<uikit::UILabel>()) l->spacingY = 390 + 130 * ((n - 4) / 2);

  int32_t firstRow = 0;
  for (int32_t r = 1; r <= 7; ++r) {
    const Unlock* first = nullptr;
    for (const Unlock& u : unlocks) {
      // Despite its name iconPosX is the row, counted downwards, and iconPosY the column. Row 3,
      // column 2 lands at x 120, y -125.
      if (u.m_classify != tab || u.iconPosX != r) continue;
      if (!first) first = &u;
      const std::string id = std::to_string(u.m_scienceIconId);
      engine::GameObject* node = qvui::PlaceAsset("Windows/QVGuildStudySan2", "guild", back, id);
      if (!node) return;
      if (u.iconPosY >= 1 && u.iconPosY <= 3)
        node->transform().localPosition = {20.0f + 100.0f * static_cast<float>(u.iconPosY - 1),
                                           145.0f - 135.0f * static_cast<float>(r - 1), 0};
      qvui::SetSprite(node, "Icon", id);
      qvui::OnClick(node, [this, tec = u.m_scienceIconId](engine::GameObject*) { OnClickObjIconBtn(tec); });
      // Keyed by icon id, while SetLeftUI looks nodes up by the server's tecId and SetRightUI
      // searches the tables by science id. The tree works only where these ids are the same
      // number.
      m_DicObjIcon1[u.m_scienceIconId] = node;
      firstRow += r == 1;
    }
    // A row without sciences gets no label, but later rows are still drawn at their own height.
    if (!first) continue;
    engine::GameObject* label = qvui::PlaceAsset("Windows/QVGuildScienceSan2", "guild", back, "Row" + std::to_string(r));
    if (!label) continue;
    label->transform().localPosition = {-220, 145.0f - 135.0f * static_cast<float>(r - 1), 0};
    m_TreeParts.push_back(label);
    // One label speaks for the whole row: its condition is that of the row's first science in
    // table order.
    for (const Condition& c : elf->m_QVGuildSConditionDataList)
      if (c.m_exclusiveScienceId == first->m_scienceId) {
        qvui::SetLabel(label, Localization::Format("ACTIVITY_TITLE_483", c.m_unlockCondition));
        break;
      }
  }

  int k = 0;
  // Must run after the rows, since firstRow is counted while they are placed.
  for (const qvguild::ScienceConnector& c : qvguild::ScienceConnectors(n, firstRow)) {
    engine::GameObject* line = qvui::PlaceAsset("Windows/QVGuildScienceSan", "guild", back, "Link" + std::to_string(k++));
    if (!line) break;
    line->transform().localPosition = {120, c.y, 0};
    qvui::Show(line, "Style01", c.first);
    qvui::Show(line, "Style02", !c.first);
    m_TreeParts.push_back(line);
  }
}

void QVGuildScienceRun::SetLeftUI() {
  for (const protocol::AllianceTecItem& t : m_AllianceTecInfoSC.tecs) {
    // The server's list may name sciences of other tabs; those have no node in the current tree
    // and are skipped.
    auto it = m_DicObjIcon1.find(t.tecId);
    if (it == m_DicObjIcon1.end() || !it->second) continue;
    engine::GameObject* node = it->second.Get();
    if (t.level > 0) {
      qvui::Show(node, "Lock", false);
      qvui::Show(node, "Label", true);
      qvui::SetText(node, "Label", Localization::Format("LEVEL", t.level));
    } else {
      qvui::Show(node, "Lock", true);
    }
  }
}

void QVGuildScienceRun::SetMuUI() {
  const auto& counts = m_AllianceTecInfoSC.resNums;
  // Only four labels exist, so extra counts are ignored. With fewer counts the remaining labels
  // keep their text.
  for (size_t i = 0; i < counts.size() && i < 4; ++i)
    qvui::SetText(gameObject(), "Res" + std::to_string(i + 1), std::to_string(counts[i]));
}

void QVGuildScienceRun::OnClickObjIconBtn(int32_t id) {
  if (id == 0) return;
  m_NowSelectId = id;
  SetRightUI(id);
}

// Shows one of two views, locked or unlocked, and stores the ask that the visible button will
// send.
void QVGuildScienceRun::SetRightUI(int32_t id) {
  engine::GameObject* d = qvui::Child(gameObject(), "Details", "guild");
  if (!d) return;
  const bool president = IsPresident();
  // Only the president is ever offered the button.
  qvui::Show(d, "Unlocked/UpBtn", president);
  qvui::Show(d, "Unlocked/TopMark", false);
  const protocol::AllianceTecItem* tec = nullptr;
  for (const protocol::AllianceTecItem& t : m_AllianceTecInfoSC.tecs)
    if (t.tecId == id) {
      tec = &t;
      break;
    }
  // Without a level from the server, as before the first reply, the details keep their earlier
  // content apart from the two parts set above.
  if (!tec) return;
  const int32_t level = tec->level;
  const Unlock* u = UnlockOf(id);
  if (level == 0) {
    qvui::Show(d, "Locked", true);
    qvui::Show(d, "Unlocked", false);
    qvui::Show(d, "Other", false);
    if (u) qvui::SetText(d, "Locked/Describe", u->m_unlockDescribe);
    ShowCosts(d, "Locked/Cost", ConditionOf(u ? u->m_scienceUnlockId : 0));
    // Level 0 marks an unlock, which OnClickLockBtn turns into a request for level 1.
    m_LockAsk = {id, 0};
    qvui::Show(d, "Locked/LockBtn", president);
    qvui::Show(d, "Locked/LockNotice", !president);
    return;
  }
  // Unlocked sciences get a details view on tab 1 only; on the others the panel stays as it was.
  if (m_NowCliockStyle > 1) return;
  qvui::Show(d, "Unlocked", true);
  qvui::Show(d, "Locked", false);
  qvui::Show(d, "Other", false);
  const std::string describe = u ? u->m_updataDescribe : std::string();
  const std::string name = u ? u->m_scienceName : std::string();

  float now = 0, next = 0;
  int32_t condition = 0;
  const auto* elf = qvguild::ElfCenter();
  // At level 3 the current value and the cost id come from row 3 and the next value from row 4, in
  // whatever order the rows stand. At the top level only that level's row is read and the
  // condition stays 0.
  for (size_t i = 0; elf && i < elf->m_GuildScienceList.size(); ++i) {
    const auto& row = elf->m_GuildScienceList[i];
    float value = 0;
    int32_t cond = 0;
    if (!ValueOf(row, id, value, cond)) break;
    if (level == kTopLevel) {
      if (row.m_scienceLv == kTopLevel) {
        now = value;
        break;
      }
      continue;
    }
    if (row.m_scienceLv == level) {
      now = value;
      condition = cond;
    }
    if (row.m_scienceLv == level + 1) next = value;
  }
  if (level == kTopLevel) condition = 0;
  // Captures condition by reference, so it may be called only once the condition is final.
  auto shown = [&](float v) {
    if (id == 500200004) return std::to_string(qvguild::ZumiResearchValue(v, condition != 0));
    return std::to_string(static_cast<int32_t>(v));
  };
  // The value takes the place of the first plus sign: "Gain +%" with 10 reads "Gain 10%". Without
  // a plus the whole text is the prefix and the value follows it.
  const size_t plus = describe.find('+');
  const std::string prefix = describe.substr(0, plus);
  const std::string suffix = plus == std::string::npos ? std::string() : describe.substr(plus + 1);
  std::string effect = Localization::Get("ACTIVITY_TITLE_504") + "\n" + prefix + shown(now) + suffix + "\n";
  if (condition != 0)
    effect += Localization::Get("ACTIVITY_TITLE_505") + "\n" + prefix + shown(next) + suffix;
  else
    effect += Localization::Get("ACTIVITY_TITLE_506");
  qvui::SetText(d, "Unlocked/Effect", effect);
  ShowCosts(d, "Unlocked/Cost", condition != 0 ? ConditionOf(condition) : nullptr);
  qvui::SetText(d, "Unlocked/NameLv", name + "  " + Localization::Format("LEVEL", level));
  if (president) {
    m_UpAsk = {id, level};
    // The button and the top mark exclude each other: a nonzero condition offers the upgrade, zero
    // shows the mark.
    qvui::Show(d, "Unlocked/UpBtn", condition != 0);
    qvui::Show(d, "Unlocked/UpNotice", false);
    qvui::Show(d, "Unlocked/TopMark", condition == 0);
  } else {
    qvui::Show(d, "Unlocked/UpBtn", false);
    qvui::Show(d, "Unlocked/UpNotice", true);
  }
}

// Serves both buttons. An offered level of 3 asks for level 4 with style 2, an offered 0 asks for
// level 1 with style 1. The style is set before sending because the reply's popup reads it.
void QVGuildScienceRun::OnClickLockBtn(const TecAsk& offered) {
  protocol::UnlockAllianceTecCS ask;
  ask.allianceId = UnionDataLogic::Instance()->allianceInfo().allianceId;
  ask.tecId = offered.id;
  const int32_t level = offered.level;
  m_LvStyle = level != 0 ? 2 : 1;
  ask.level = level + 1;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9031), ask, true);
}
