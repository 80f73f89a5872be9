/*
 * Shows and drives the grade view of one creature's skill, from table rows and a copied card to
 * labels, nodes, toggles and cost cells. CreatWindow spawns the asset and fills the data through
 * InitData, and the first drawing follows from Start through ShowWin. Two row pointers steer
 * everything after that: the row of the target grade, and the row being looked at, which NodeClick
 * moves. UpBtnClick turns the looked-at row into a raise or a buff change request. A successful
 * reply starts a delayed redraw that reads the card again, so nothing on screen changes ahead of
 * the server's answer.
 */
#include "client/creatures/bonds/z_skill_win.h"

#include <algorithm>
#include <charconv>

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/creatures/bonds/qv_bond_kinds.h"
#include "client/creatures/exchange/qv_exchange_page_util.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/growth/qv_ui_character_break_panel.h"
#include "client/creatures/screens/qv_ui_character_handbook_panel.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using LocalDataProto::QVLocalZMoveInfo;

namespace {

// A fraction as a percent in the shortest decimal form ("85%", "72.5%").
std::string Percent(float fraction) {
  char buf[32];
  // to_chars ignores the locale, so the decimal sign is a point everywhere, and it writes no
  // terminator, which is why the string is built from the range up to end.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, fraction * 100.0f);
  return ec == std::errc() ? std::string(buf, end) + "%" : "0%";
}

}  // namespace

// ---- node ----

void ZSkillNode::Awake() {
  engine::GameObject* go = gameObject();
  if (engine::GameObject* l = go->Find("LvLbl")) mLvLbl = l->GetComponent<uikit::UILabel>();
  if (engine::GameObject* s = go->Find("BgSpt")) mBgSpt = s->GetComponent<uikit::UISprite>();
  mClickObj = go->Find("BgSpt");
  qvui::OnClick(mClickObj.Get(), [this] { HandleClick(); });
}

void ZSkillNode::Init(int index, const QVLocalZMoveInfo* row, ZSkillWin* win) {
  // The index counts from 1, so it can stand in for the grade in SkillLv when the node has no row.
  mIndex = index;
  m_zSkillInfo = row;
  m_skillWin = win;
}

// Here lv is the target grade, not the grade held. Nodes below it are green, those above it empty,
// and the target itself is red until the creature is at its maximum. With 2 of 4 grades held the
// target is 3: nodes 1 and 2 are green, 3 is red, 4 is empty. With 4 of 4 the target stays 4 and
// turns green.
void ZSkillNode::Show(int32_t lv) {
  const int32_t grade = SkillLv();
  std::string sprite = "slider_node_empty";
  if (grade < lv) sprite = "slider_node_green";
  else if (grade == lv && m_skillWin)
    sprite = m_skillWin->CurrentSkillLv() == m_skillWin->MaxSkillLv() ? "slider_node_green" : "slider_node_red";
  const bool node = m_zSkillInfo && m_zSkillInfo->m_isNode;
  if (mBgSpt) {
    mBgSpt->set_spriteName(sprite);
    // Grades that offer a buff choice stand out by size, and only they carry a level label.
    mBgSpt->width = mBgSpt->height = node ? 40 : 30;
  }
  if (mLvLbl) {
    mLvLbl->gameObject()->SetActive(node);
    if (node) mLvLbl->set_text(uikit::Localization::Format("LEVEL", grade));
  }
}

void ZSkillNode::HandleClick() {
  // The window works with list positions from 0, hence the step down from the 1-based index.
  if (m_skillWin) m_skillWin->NodeClick(mIndex - 1);
}

// ---- buff toggle ----

void ZSkillToggle::Awake() {
  m_uiToggle = gameObject()->GetComponent<uikit::UIToggle>();
  if (engine::GameObject* l = gameObject()->Find("Label")) m_ablityDes = l->GetComponent<uikit::UILabel>();
}

void ZSkillToggle::Show(int buffId) {
  // The id is kept even if the table has no such buff, because the window reads it back through
  // GetBuffId when it compares or sends the choice.
  m_buffId = buffId;
  const auto* buff = QVSkillDataMgr::SharedInstance()->GetBuffInfo(buffId);
  if (buff && m_ablityDes) m_ablityDes->set_text(buff->m_shortDes);
}

// Appends to whatever the label holds, so it must come after Show and run once per toggle. The
// window meets this by building new toggles each time it draws a node grade.
void ZSkillToggle::AddActiveText() {
  if (m_ablityDes) m_ablityDes->set_text(m_ablityDes->text() + uikit::Localization::Get("ACTIVITY_TITLE_594"));
}

// ---- window ----

ZSkillWin* ZSkillWin::m_self = nullptr;

ZSkillWin* ZSkillWin::CreatWindow(const protocol::Card* card) {
  if (!card) return nullptr;
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(card->cardId);
  // A creature missing from the local table is answered like one whose species has no skill id,
  // before anything is spawned.
  if (!species || species->m_zSkillId == 0) {
    qvexchange::Popup("ZSKILL_NOT_OPEN");
    return nullptr;
  }
  QVBondKinds::Register();
  engine::GameObject* go = qvexchange::Spawn(kAsset, nullptr, {0, 0, 0}, {1, 1, 1}, "ZSkillWin");
  if (!go) return nullptr;
  auto* win = go->GetComponent<ZSkillWin>();
  if (!win) {
    engine::Debug::LogError("ZSkillWin: the asset has no window component");
    engine::DestroyImmediate(go);
    return nullptr;
  }
  // The data has to be in place before Start runs, since ShowWin draws nothing while no card is
  // set.
  win->InitData(*card);
  return win;
}

void ZSkillWin::Awake() {
  m_self = this;
  engine::GameObject* r = gameObject();
  CloseBtn = qvui::Deep(r, "CloseBtn");
  UpBtn = qvui::Deep(r, "UpBtn");
  NodeArrow = qvui::Deep(r, "NodeArrow");
  UpBtnLbl = qvui::DeepPart<uikit::UILabel>(r, "UpBtnLbl", "ZSkillWin");
  SkillName = qvui::DeepPart<uikit::UILabel>(r, "SkillName", "ZSkillWin");
  SkillLv = qvui::DeepPart<uikit::UILabel>(r, "SkillLv", "ZSkillWin");
  PowerValue = qvui::DeepPart<uikit::UILabel>(r, "PowerValue", "ZSkillWin");
  HitRateValue = qvui::DeepPart<uikit::UILabel>(r, "HitRateValue", "ZSkillWin");
  LbDesc = qvui::DeepPart<uikit::UILabel>(r, "LbDesc", "ZSkillWin");
  NormalNodeDes = qvui::DeepPart<uikit::UILabel>(r, "NormalNodeDes", "ZSkillWin");
  NodeGrid = qvui::DeepPart<uikit::UIGrid>(r, "NodeGrid", "ZSkillWin");
  MetItemGrid = qvui::DeepPart<uikit::UIGrid>(r, "MetItemGrid", "ZSkillWin");
  ToggleGrid = qvui::DeepPart<uikit::UIGrid>(r, "ToggleGrid", "ZSkillWin");
  NodeSlider = qvui::DeepPart<uikit::UISlider>(r, "NodeSlider", "ZSkillWin");
  NodeSource = qvui::DeepPart<ZSkillNode>(r, "NodeSource", "ZSkillWin");
  SkillProperty = qvui::DeepPart<PropertyItem>(r, "SkillProperty", "ZSkillWin");
  SkillToggleSource = qvui::DeepPart<ZSkillToggle>(r, "SkillToggleSource", "ZSkillWin");
  qvui::OnClick(CloseBtn.Get(), [this] { CloseBtnClick(); });
  qvui::OnClick(UpBtn.Get(), [this] { UpBtnClick(); });
  m_replies
      .OnDone(ProtocolId::E_Z_SKILL_UPGRADE_22014,
              [this] {
                // Raised before the redraw is scheduled, so that DelayShowWin knows to move the
                // view to the new target grade. A buff change leaves the flag alone and the view
                // stays where it was.
                m_upgrade = true;
                RedrawLater();
              })
      .OnDone(ProtocolId::E_Z_SKILL_CHOOSEBUFF_22015, [this] { RedrawLater(); })
      .Listen(this);
  events::Messenger::AddListener(QVMacro::CloseBack_Compound, this, [this] { CloseWin(); });
}

void ZSkillWin::Start() {
  // ShowWin is public and may already have run by now; the flag avoids a second first drawing.
  if (!m_shown) ShowWin();
}

void ZSkillWin::OnDestroy() {
  // The reply and close callbacks capture this window by raw pointer, so both registrations must
  // end before it is gone.
  m_replies.Stop();
  events::Messenger::RemoveListener(QVMacro::CloseBack_Compound, this);
  // A newer window may have taken the pointer over in its own Awake, and the older one must not
  // clear it then.
  if (m_self == this) m_self = nullptr;
}

void ZSkillWin::CloseWin() { engine::Destroy(gameObject()); }

// Takes its own copy of the card, so the caller's may go away afterwards. The order matters: the
// card, its flag and the row list must be set before TargetLv is asked, because the current grade
// reads 0 without the flag and the maximum is the length of the list. It leaves the looked-at row
// untouched, which is for the callers to set.
void ZSkillWin::InitData(const protocol::Card& card) {
  m_card = card;
  m_hasCard = true;
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(card.cardId);
  m_curZMoveList = species ? QVSkillDataMgr::SharedInstance()->GetZSkillListById(species->m_zSkillId)
                           : std::vector<const QVLocalZMoveInfo*>{};
  const int32_t target = TargetLv();
  m_curMaxLvZMoveInfo = nullptr;
  for (const QVLocalZMoveInfo* row : m_curZMoveList)
    if (row->m_skillGrade == target) {
      m_curMaxLvZMoveInfo = row;
      break;
    }
  // The name and element come from the skill of the target row.
  if (m_curMaxLvZMoveInfo) m_curSkillInfo = QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(m_curMaxLvZMoveInfo->m_skillId);
  else
    engine::Debug::LogWarning("ZSkillWin: no row for grade " + std::to_string(target) + " of creature " +
                              std::to_string(card.id) + "; nothing to look at");
}

void ZSkillWin::ShowWin() {
  if (!m_hasCard) return;
  m_shown = true;
  m_curChooseZMoveInfo = m_curMaxLvZMoveInfo;
  if (m_curSkillInfo) {
    if (SkillName) SkillName->set_text(m_curSkillInfo->m_name);
    if (SkillProperty) SkillProperty->Init(m_curSkillInfo->m_elementType);
  }
  // The nodes must exist before the arrow is placed, since ShowLittleArrow looks for its node in
  // the list that ShowSkillNode fills.
  ShowWinInfoByNode(m_curMaxLvZMoveInfo);
  ShowSkillNode(TargetLv());
  ShowLittleArrow(m_curMaxLvZMoveInfo);
}

void ZSkillWin::ShowSkillNode(int32_t lv) {
  // Nodes are spawned once, while the grid is empty. Later redraws only restyle the existing ones,
  // which keep the rows they were given here.
  if (NodeGrid && NodeSource && NodeGrid->gameObject()->children().empty()) {
    m_nodeList.clear();
    for (size_t k = 0; k < m_curZMoveList.size(); ++k) {
      engine::GameObject* go = qvexchange::Spawn(NodeSource->gameObject(), NodeGrid->gameObject(), {0, 0, 0}, {1, 1, 1});
      if (!go) continue;
      go->set_name(std::to_string(k));
      auto* node = go->GetComponent<ZSkillNode>();
      if (!node) continue;
      node->Init(static_cast<int>(k) + 1, m_curZMoveList[k], this);
      node->Show(lv);
      m_nodeList.emplace_back(node);
    }
    NodeGrid->Reposition();
  } else {
    for (auto& node : m_nodeList)
      if (node) node->Show(lv);
  }
  // The slider is filled up to the target node: target 1 of 4 nodes gives 0.25, target 4 gives 1.
  // The check for an empty list also prevents a division by zero.
  if (NodeSlider && !m_nodeList.empty()) NodeSlider->set_value(static_cast<float>(lv) / static_cast<float>(m_nodeList.size()));
}

void ZSkillWin::ShowSkillLv(int32_t grade) {
  if (SkillLv) SkillLv->set_text(uikit::Localization::Format("LEVEL", grade));
}

void ZSkillWin::ShowWinInfoByNode(const QVLocalZMoveInfo* row) {
  if (!row) return;
  ShowSkillLv(row->m_skillGrade);
  if (PowerValue) PowerValue->set_text(std::to_string(row->m_power));
  if (HitRateValue) HitRateValue->set_text(Percent(row->m_hitRate));
  if (LbDesc) LbDesc->set_text(row->m_skillDesc);
  ShowSkillAbility(*row);
}

void ZSkillWin::ShowSkillAbility(const QVLocalZMoveInfo& row) {
  // Held grade, maximum, target and looked-at grade decide all that follows. NodeClick keeps g at
  // or below t, and t equals c only at the maximum.
  const int32_t c = CurrentSkillLv(), n = MaxSkillLv(), t = TargetLv(), g = row.m_skillGrade;
  auto show = [](auto& handle, bool on) {
    if (handle) handle->gameObject()->SetActive(on);
  };
  auto buttonText = [this](const char* key) {
    if (UpBtnLbl) UpBtnLbl->set_text(uikit::Localization::Get(key));
  };
  if (row.m_isNode) {
    show(ToggleGrid, true);
    show(MetItemGrid, true);
    if (UpBtn) UpBtn->SetActive(true);
    show(NormalNodeDes, false);
    std::vector<ZSkillToggle*> toggles;
    if (ToggleGrid) {
      // Toggles are rebuilt on every draw of a node grade, which also drops the marks and the
      // selection left from the grade shown before.
      qvui::ClearChildren(ToggleGrid->gameObject());
      if (SkillToggleSource)
        for (int32_t buff : row.m_buff) {
          engine::GameObject* go =
              qvexchange::Spawn(SkillToggleSource->gameObject(), ToggleGrid->gameObject(), {0, 0, 0}, {1, 1, 1});
          auto* toggle = go ? go->GetComponent<ZSkillToggle>() : nullptr;
          if (!toggle) continue;
          toggle->Show(buff);
          toggles.push_back(toggle);
        }
    }
    // At a node grade the button raises only when the target is looked at and the maximum is not
    // reached. Passed nodes, and a node that is itself the last grade, offer a change of buff
    // instead. With grade 2 of 4 held, node 2 is below target 3 and so offers a change.
    if (g == t) {
      if (t == n && c == n) buttonText("DUP_EXCHANGE");
      else {
        if (!toggles.empty() && toggles.front()->UiToggle()) toggles.front()->UiToggle()->Set(true, false);
        buttonText("UPGRADE");
      }
    } else if (g < t) {
      buttonText("DUP_EXCHANGE");
    }
    // Runs after the preselection above, so a buff the creature already holds is switched on and
    // marked as active whichever case applied.
    for (ZSkillToggle* toggle : toggles) {
      const auto& held = m_card.zSkillBuffIds;
      if (std::find(held.begin(), held.end(), toggle->GetBuffId()) == held.end()) continue;
      if (toggle->UiToggle()) toggle->UiToggle()->Set(true, false);
      toggle->AddActiveText();
    }
    CreateUpgradeItems(row);
    if (ToggleGrid) ToggleGrid->Reposition();
    return;
  }
  show(ToggleGrid, false);
  show(NormalNodeDes, true);
  if (NormalNodeDes) NormalNodeDes->set_text(row.m_interfaceDesc);
  // A plain grade has no buff to change, so it shows costs and a button only as the next raise.
  // Passed plain grades and a plain last grade hide both.
  if (g == t && c < n) {
    CreateUpgradeItems(row);
    show(MetItemGrid, true);
    buttonText("UPGRADE");
    if (UpBtn) UpBtn->SetActive(true);
  } else {
    show(MetItemGrid, false);
    if (UpBtn) UpBtn->SetActive(false);
  }
}

void ZSkillWin::CreateUpgradeItems(const QVLocalZMoveInfo& row) {
  if (!MetItemGrid) return;
  // Has to agree with the choice of request in UpBtnClick, or the costs shown would belong to the
  // other action.
  const bool change = row.m_skillGrade != TargetLv() || CurrentSkillLv() == MaxSkillLv();
  const auto& costs = change ? row.m_buffMetList : row.m_costMetList;
  qvui::ClearChildren(MetItemGrid->gameObject());
  for (const auto& cost : costs) {
    // Cost lists can hold empty entries with id 0, which get no cell.
    if (cost.m_costId == 0) continue;
    engine::GameObject* go = qvexchange::Spawn(kMatSlotAsset, MetItemGrid->gameObject(), {0, 0, 0}, {0.8f, 0.8f, 0.8f},
                                               "ZSkillWin");
    auto* cell = go ? go->GetComponent<QVUIBreakMatSlot>() : nullptr;
    if (!cell) continue;
    auto held = QVItemDataMgr::SharedInstance()->GetPbItemInfo(cost.m_costId);
    auto item = std::make_shared<protocol::ItemMsg>();
    item->itemId = cost.m_costId;
    // An item the player does not own still needs a message for the cell, so it starts with the id
    // and a count of 0 and is overwritten when the backpack has it.
    item->itemCount = 0;
    if (held) *item = *held;
    cell->Create(item, cost.m_costNum);
  }
  MetItemGrid->Reposition();
}

void ZSkillWin::ShowLittleArrow(const QVLocalZMoveInfo* row) {
  if (!row || !NodeArrow) return;
  for (auto& node : m_nodeList)
    if (node && node->SkillLv() == row->m_skillGrade) {
      engine::Vector3 pos = node->gameObject()->transform().position();
      // A small lift above the node in world units, as position() and SetPosition are used rather
      // than grid coordinates.
      pos.y += 0.09f;
      NodeArrow->transform().SetPosition(pos);
    }
}

void ZSkillWin::NodeClick(int position) {
  // Compares a position from 0 with a grade from 1, so the target itself can be opened and nothing
  // beyond it: with target 3, positions 0 to 2 pass. This relies on the rows being listed in grade
  // order from 1.
  if (position >= TargetLv() || position < 0 || position >= static_cast<int>(m_curZMoveList.size())) return;
  m_curChooseZMoveInfo = m_curZMoveList[static_cast<size_t>(position)];
  ShowWinInfoByNode(m_curChooseZMoveInfo);
  ShowLittleArrow(m_curChooseZMoveInfo);
}

void ZSkillWin::UpBtnClick() {
  const QVLocalZMoveInfo* row = m_curChooseZMoveInfo;
  if (!row || !m_hasCard) return;
  // A raise at a plain grade names only the creature; the buff id is left at its default.
  if (!row->m_isNode) {
    protocol::ZSkillUpgradeCS msg;
    msg.petId = m_card.id;
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_Z_SKILL_UPGRADE_22014), msg, true);
    return;
  }
  int32_t choice = 0;
  if (ToggleGrid)
    for (engine::GameObject* child : ToggleGrid->gameObject()->children()) {
      auto* toggle = child->GetComponent<ZSkillToggle>();
      if (toggle && toggle->IsToggleActive()) {
        choice = toggle->GetBuffId();
        break;
      }
    }
  const auto& held = m_card.zSkillBuffIds;
  // The held list covers the buffs of the whole creature, and a repeat is refused here without a
  // request, for raises and changes alike.
  if (std::find(held.begin(), held.end(), choice) != held.end()) return qvexchange::Popup("ZSKILL_BUFF_REPEAT");
  const int32_t g = row->m_skillGrade;
  if (g < TargetLv() || (g == TargetLv() && CurrentSkillLv() == MaxSkillLv())) {
    protocol::ZSkillChooseBuffCS msg;
    msg.petId = m_card.id;
    // A change must name its grade, since any passed node can be looked at; a raise has no need
    // to, as it goes to the next grade.
    msg.skillGrade = g;
    msg.buffId = choice;
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_Z_SKILL_CHOOSEBUFF_22015), msg, true);
  } else {
    protocol::ZSkillUpgradeCS msg;
    msg.petId = m_card.id;
    msg.buffId = choice;
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_Z_SKILL_UPGRADE_22014), msg, true);
  }
}

void ZSkillWin::RedrawLater() {
  // Stopping the pending routine first means two replies close together end in one redraw, 0.2 s
  // after the later one.
  StopCoroutine("DelayShowWin");
  StartCoroutine("DelayShowWin", DelayShowWin());
}

engine::Routine ZSkillWin::DelayShowWin() {
  co_await engine::WaitForSeconds(0.2f);
  // If the creature has left the store, the old copy of the card stays in use and the window is
  // still redrawn.
  if (auto fresh = QVCharacterDataMgr::SharedInstance()->GetPbCard(m_card.id)) InitData(*fresh);
  else engine::Debug::LogWarning("ZSkillWin: creature " + std::to_string(m_card.id) + " is gone; redrawn as it was");
  // InitData has just found the row of the new target, so after a raise from 0 to 1 the view moves
  // on to grade 2.
  if (m_upgrade) m_curChooseZMoveInfo = m_curMaxLvZMoveInfo;
  ShowWinInfoByNode(m_curChooseZMoveInfo);
  ShowSkillNode(TargetLv());
  ShowLittleArrow(m_curChooseZMoveInfo);
  m_upgrade = false;
}
