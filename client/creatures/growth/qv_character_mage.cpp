/*
 * Runs the screens that evolve one creature card: a page comparing it with its mega form, a
 * node-tree page, a mega-level page and an item picker. QVCharacterMageRun::Create stores the card
 * and opens the UI; SetLocalUIData then fills the comparison page or, from evolution rank 4 up,
 * hands the card to QVLastEvolutionPanel::SetUIData. Taps only send requests, and the replies
 * registered in OnEnable change the panel's node list or card before the page is redrawn from
 * them. The picker takes its item and level cap from the panel, sends its own request, and is
 * refreshed by the panel through SetLvExpData. Both evolution replies end in
 * QVCharacterMageRun::SetMage, which closes the whole screen.
 */
#include "client/creatures/growth/qv_character_mage.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_macro.h"
#include "client/creatures/growth/qv_character_evolution_window.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/screens/qv_ui_character_collected_panel.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_task_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/text_format.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using NodeBonus = LocalDataProto::QVLocalCharacterEvoNodeAbility;

namespace {

// Item id under which an evolution cost row asks for gold; SetLocalUIData prints such a row
// differently from other items.
constexpr int32_t kGold = 100000001;
// Item type that may be spent on nodes; SetNodeData builds one tappable slot per local item of
// this type.
constexpr int32_t kNodeItemType = 701;
constexpr const char* kItemIcon = "Windows/QVItemIcon";

// Passes on just the horizontal part of the drag, and assigns the handler, so a second call on the
// same object replaces the first. A null object is ignored.
void OnDrag(engine::GameObject* go, std::function<void(float)> fn) {
  if (go)
    uikit::UIEventListener::Get(go)->onDrag = [fn = std::move(fn)](engine::GameObject*, uikit::Vector2 d) { fn(d.x); };
}

void Popup(const char* key) { QVPopupWindow::ShowPopupWindow(uikit::Localization::Get(key)); }

// A label missing from the layout is skipped, so callers can write to any handle without testing
// it first.
void SetText(const engine::Handle<uikit::UILabel>& l, const std::string& text) {
  if (l) l->set_text(text);
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Destroys at once rather than at the end of the frame, so rebuilding code that follows doesn't
// find old children next to the new ones. Handles that are already empty are passed over, and the
// list ends up empty.
void DestroyAll(std::vector<engine::Handle<engine::GameObject>>& list) {
  for (auto& h : list)
    if (h) engine::DestroyImmediate(h.Get());
  list.clear();
}

// An item with no entry counts as zero owned.
int32_t Owned(int32_t itemId) {
  QVItemDataMgr::Entry e = QVItemDataMgr::SharedInstance()->GetPbItemInfo(itemId);
  return e ? e->itemCount : 0;
}

int32_t PvePower() { return QVTeamsData::SharedInstance()->GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE); }

std::string E(int32_t element) { return uikit::Localization::Get("FETTER_TYPE_EX_" + std::to_string(element)); }
std::string S(int32_t kind) { return uikit::Localization::Get("EQUIPMENT_STYLE_" + std::to_string(kind)); }
// Turns a multiplier into its percentage gain: 1.15 gives "15.00" and 0.9 gives "-10.00". Callers
// add the percent sign themselves.
std::string Percent(float v) { return fmt::format("{:.2f}", v * 100 - 100); }
std::string Plain(float v) { return fmt::format("{}", v); }

// The 27 passes over bonus rows, shared by the node text and the overview:
// element-99 before per-element, flat before factor, stat 1 before 6, then
// the three special kinds.
struct BonusRow {
  // Element 99 is grouped apart from all other elements. Kinds 1 to 6 are the stats and 13 to 15
  // the special bonuses; BonusPasses ignores any other kind.
  int32_t element, kind, valueType;
  // An amount to add when valueType is 0, a multiplier when it is 1. The values without effect are
  // therefore 0 and 1 respectively.
  float value;
};

// Sorts by scanning: each pass looks for one combination of group and kind and emits the matches
// in their input order. Element, kind and value type together fit one pass at most, so no row is
// emitted twice. The callback gets the pass number because passes 25 to 27 need other wording than
// the stat passes.
template <class Emit>
void BonusPasses(const std::vector<BonusRow>& rows, Emit emit) {
  for (int pass = 1; pass <= 27; ++pass) {
    for (const BonusRow& r : rows) {
      if (pass <= 24) {
        // Pass 15, for example, gives group 14 / 6 = 2 and k = 14 % 6 + 1 = 3, so it picks flat
        // bonuses to stat 3 for elements other than 99.
        const int group = (pass - 1) / 6;  // 0 flat 99, 1 factor 99, 2 flat other, 3 factor other
        const int k = (pass - 1) % 6 + 1;
        const bool all = r.element == 99;
        const bool factor = group % 2 == 1;
        if (all != (group < 2) || r.kind != k || r.valueType != (factor ? 1 : 0)) continue;
        // Rows without effect are dropped here, so they take no number in the texts and don't
        // count as a line in SetAllShow.
        if (factor ? r.value == 1.0f : r.value == 0.0f) continue;
        emit(pass, r, k, factor);
      } else {
        // Pass 26 looks for kind 14. The element isn't filtered in these passes, and flat rows of
        // these kinds are not shown at all.
        if (r.kind != 13 + (pass - 25) || r.valueType != 1 || r.value == 1.0f) continue;
        // There is no stat to name for a special kind, so k is passed as 0 and must not be used
        // for a stat name.
        emit(pass, r, 0, true);
      }
    }
  }
}

}  // namespace

// Reads the rotation as angles, changes y alone and writes it back, so tilt on the other axes is
// kept. Each unit of drag takes one unit off the angle. A null model is ignored, which lets the
// drag handlers pass an empty handle.
void QVTurnModel(engine::GameObject* model, float dx) {
  if (!model) return;
  engine::Vector3 e = model->transform().localRotation.eulerAngles();
  e.y -= dx;
  model->transform().localRotation = engine::Quaternion::Euler(e);
}

// ---- the mega screen ----

void QVCharacterMageRun::Create(const protocol::Card& card) {
  // Stored before ShowUI because the screen it opens reads the card while filling itself.
  m_card = card;
  if (QVUISystem* ui = QVUISystem::Instance()) ui->ShowUI(kUIName);
}

void QVCharacterMageRun::Awake() {
  m_self = this;
  engine::GameObject* go = gameObject();
  const char* objs[] = {"CloseBtn", "MageBtn", "DragArea"};
  // The order of the names fixes the indexes used below: 0 closes, 1 evolves, 2 is the drag area.
  for (size_t i = 0; i < 3; ++i) m_obj[i] = go->Find(std::string("M1Panel/") + objs[i]);
  m_transform[0] = go->Find("M1Panel/PetRoot");
  m_transform[1] = go->Find("M1Panel/CostRoot");
  // Labels are found by number, so the layout's child names must match the indexes SetLocalUIData
  // writes, the highest of which is 23.
  for (int i = 0; i < kLabels; ++i) m_label[static_cast<size_t>(i)] = qvui::Part<uikit::UILabel>(go, "M1Panel/Labels/" + std::to_string(i));
  m_m1EvolutionPanel = go->Find("M1Panel");
  m_LastEvolutionPanel = qvui::Part<QVLastEvolutionPanel>(go, "LastEvolutionPanel");
  qvui::OnClick(m_obj[0].Get(), [this] { OnClickCloseButton(); });
  qvui::OnClick(m_obj[1].Get(), [this] { OnClickMageButton(); });
  OnDrag(m_obj[2].Get(), [this](float dx) { OnClickDrag(dx, 0); });
}

// Filling waits for Start because it writes to widgets that Awake looks up.
void QVCharacterMageRun::Start() { SetLocalUIData(); }

void QVCharacterMageRun::OnEnable() {
  // Listening starts on enable and stops on disable, so a reply that arrives while the screen is
  // disabled is not handled by it.
  m_replies.OnDone(ProtocolId::E_MEGA_MSG_1430, [this] { OnGuildCharacterMageResp(); }).Listen(this);
}

void QVCharacterMageRun::OnDisable() { m_replies.Stop(); }

void QVCharacterMageRun::OnDestroy() {
  m_card = protocol::Card{};
  // Cleared only if this instance is still the registered one; a newer screen that has already run
  // Awake keeps its place.
  if (m_self == this) m_self = nullptr;
}

// Chooses the page by evolution rank. Below 4 it fills the comparison page: stats, requirements,
// the mega model and the item costs. On the way it also records the limits, m_noMegaForm and
// m_meGaMaterial, which OnClickMageButton later tests without looking anything up again.
void QVCharacterMageRun::SetLocalUIData() {
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  // A card id of 0 means no card was given, so the species lookup is skipped and the function
  // leaves through the warning below.
  const auto* species = m_card.id ? mgr->GetLocalCharacter(m_card.cardId) : nullptr;
  if (!species) {
    engine::Debug::LogWarning("QVCharacterMageRun: no creature or no species row; the screen stays empty");
    return;
  }
  // Rank 4 opens the node tree and rank 5 the mega-level page, chosen by the bool passed on. This
  // screen's own page is hidden in both cases.
  if (species->m_petEvoRank >= 4) {
    SetActive(m_m1EvolutionPanel, false);
    if (m_LastEvolutionPanel) m_LastEvolutionPanel->SetUIData(m_card, species->m_petEvoRank == 5);
    return;
  }
  if (m_LastEvolutionPanel) m_LastEvolutionPanel->gameObject()->SetActive(false);
  const auto* mega = mgr->GetLocalCharacter(species->m_megaPetId);
  if (!mega) {
    // Without the mega form's row the page shows the creature as it is and refuses.
    engine::Debug::LogError("QVCharacterMageRun: mega form " + std::to_string(species->m_megaPetId) + " has no species row");
    // Filling continues with this flag set: the "after" stats equal the current ones, each
    // difference reads "+0", and OnClickMageButton refuses to send.
    m_noMegaForm = true;
  }
  const QVCharacterAbility now = mgr->GetCharacterAbility(m_card, *species);
  const QVCharacterAbility after = mega ? mgr->GetCharacterAbility(m_card, *mega) : now;
  // The requirements are filed under the mega form's id, not under the current species. Without a
  // row the limits keep the values they already had.
  if (const auto* row = mega ? mgr->GetEvolutionConditionInfo(mega->m_id) : nullptr) {
    m_meGaLv = row->m_needLv;
    m_meGaQuality = row->m_needUpgradeCondition;
    m_meGaStar = row->m_needStarLv;
    m_meGaNeedLv = std::to_string(m_meGaLv);
    // Writes one character per required star, so 3 gives "111". The clamp matters because a
    // negative count cast to size_t would ask for an enormous string.
    m_meGaNeedStar = std::string(static_cast<size_t>(std::max(0, m_meGaStar)), '1');
  }
  // The order of the rows is the order of the label triples on the page, so swapping two rows puts
  // values beside the wrong stat names.
  const int32_t pairs[6][2] = {{now.m_hp, after.m_hp},
                               {now.m_physicalDmg, after.m_physicalDmg},
                               {now.m_physicalDef, after.m_physicalDef},
                               {now.m_magicalDmg, after.m_magicalDmg},
                               {now.m_magicalDef, after.m_magicalDef},
                               {now.m_speed, after.m_speed}};
  for (size_t i = 0; i < 6; ++i) {
    // Each stat owns three labels in a row: current, after, difference. For i = 2, physical
    // defence, these are labels 6, 7 and 8.
    SetText(m_label[3 * i], std::to_string(pairs[i][0]));
    SetText(m_label[3 * i + 1], std::to_string(pairs[i][1]));
    SetText(m_label[3 * i + 2], "+" + std::to_string(pairs[i][1] - pairs[i][0]));
  }
  const std::string megaName = mega ? mega->m_name : species->m_name;
  SetText(m_label[18], species->m_name);
  SetText(m_label[19], megaName);
  SetText(m_label[20], m_meGaNeedLv);
  // The current species' name is passed with the required quality, not the card's own, because
  // this label belongs to the requirements.
  if (m_label[21]) QVCharacterDataMgr::SetNameByQuality(species->m_name, m_meGaQuality, m_label[21].Get());
  SetText(m_label[22], m_meGaNeedStar);
  SetText(m_label[23], megaName);

  // The previous model goes first, and its entry is erased even when the handle is already empty,
  // so slot 0 never points at a dead object while the new one is made.
  if (auto it = m_DicPetObj.find(0); it != m_DicPetObj.end() && it->second) engine::DestroyImmediate(it->second.Get());
  m_DicPetObj.erase(0);
  if (mega && m_transform[0])
    if (engine::GameObject* model = QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(mega->m_id)) {
      // Parent first, then position and scale: both are local values and have to be set relative
      // to the new parent.
      model->SetParent(m_transform[0].Get());
      model->transform().localPosition = engine::Vector3{};
      model->transform().localScale = engine::Vector3{m_petScale[0], m_petScale[1], m_petScale[2]};
      m_DicPetObj[0] = model;
    }
  const auto* costs = mega ? mgr->GetEvolutionExpendItemList(mega->m_id) : nullptr;
  engine::GameObject* icon = engine::Resources::Load(kItemIcon);
  // With no cost list nothing is drawn and m_meGaMaterial is left as it was, so an evolution
  // without costs isn't reported as short of items.
  if (!costs || !m_transform[1] || !icon) return;
  for (size_t i = 0; i < costs->size(); ++i) {
    const auto& e = (*costs)[i];
    engine::GameObject* slot = engine::Instantiate(icon, m_transform[1].Get());
    // Slots stand 90 units apart starting at 10, so the third one is at x = 190.
    slot->transform().localPosition = engine::Vector3{static_cast<float>(i) * 90 + 10, 0, 0};
    slot->transform().localScale = engine::Vector3{0.75f, 0.75f, 1};
    slot->SetActive(true);
    if (auto* run = slot->GetComponent<QVRegnRun>()) run->Create(e.m_itemId);
    std::string text;
    // Gold shows the price alone, with no owned count, and has no part in the shortage flag.
    if (e.m_itemId == kGold) {
      text = std::to_string(e.m_itemAmount);
    } else {
      const int owned = QVUIDataMgr::Instance()->GetPbItemNum(e.m_itemId);
      // One short item is enough to block the evolve button. Owning 3 of 5 prints the 3 in the
      // first colour, followed by "/5"; owning 5 or more uses the second.
      if (owned < e.m_itemAmount) m_meGaMaterial = false;
      text = (owned < e.m_itemAmount ? "[FF3535]" : "[38AD73]") + std::to_string(owned) + "[-]/" +
             std::to_string(e.m_itemAmount);
    }
    // If the slot holds a nested icon set, the amount goes into that set's label; otherwise the
    // slot's own AmountLabel takes it.
    if (engine::GameObject* set = slot->FindChild("UIItemIconSet(Clone)")) {
      // Drawn above the screen's own widgets.
      if (auto* bg = qvui::Part<uikit::UIWidget>(slot, "BgSprite").Get()) bg->depth = 10;
      // The depths rise from background 10 through icon 12 to number 13, so the amount stays
      // readable on top. This icon is a widget and hides the outer prefab pointer of the same name
      // inside the if.
      if (auto* icon = qvui::Part<uikit::UIWidget>(set, "IconSprite").Get()) icon->depth = 12;
      if (auto* l = qvui::Part<uikit::UILabel>(set, "AmountLabel").Get()) {
        l->depth = 13;
        l->set_text(text);
      }
    } else if (auto* l = qvui::Part<uikit::UILabel>(slot, "AmountLabel").Get()) {
      l->set_text(text);
    }
  }
}

void QVCharacterMageRun::OnClickCloseButton() {
  if (QVUISystem* ui = QVUISystem::Instance()) ui->DelUI(kUIName);
}

// Tests level, quality, stars and items in that order and shows a message for the first one that
// fails, so a player short of several things learns of them one at a time. The request carries
// nothing but the card's id.
void QVCharacterMageRun::OnClickMageButton() {
  // Comes first because the limits tested below are loaded from the mega form's row and mean
  // nothing without it.
  if (m_noMegaForm) {
    engine::Debug::LogWarning("QVCharacterMageRun: no mega form to evolve into; nothing sent");
    return;
  }
  if (m_card.level < m_meGaLv) return Popup("ACTIVITY_TITLE_654");
  if (m_card.quality < m_meGaQuality) return Popup("ACTIVITY_TITLE_655");
  if (m_card.star < m_meGaStar) return Popup("ACTIVITY_TITLE_656");
  if (!m_meGaMaterial) return Popup("ACTIVITY_TITLE_657");
  protocol::MegaEvolveCS req;
  req.cardPId = m_card.id;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_MEGA_MSG_1430), req, true);
}

void QVCharacterMageRun::OnClickDrag(float dx, float) {
  // The comparison page keeps its single model under key 0; without one the drag does nothing.
  if (auto it = m_DicPetObj.find(0); it != m_DicPetObj.end()) QVTurnModel(it->second.Get(), dx);
}

void QVCharacterMageRun::OnGuildCharacterMageResp() {
  // The screen may be gone by the tap: the finish step is class-wide.
  QVCharacterEvolutionWindow::Create(m_card, &QVCharacterMageRun::SetMage);
}

// Uses no instance data, so it can run after the screen that started the evolution is gone. The
// final evolution panel ends here too. Either the UI system or the character window may be absent,
// and the other step still runs.
void QVCharacterMageRun::SetMage() {
  if (QVUISystem* ui = QVUISystem::Instance()) ui->DelUI(kUIName);
  if (QVCharacterWindow* w = QVCharacterWindow::GetInstance()) w->FinishEvolution();
}

// ---- the final evolution panel ----

void QVLastEvolutionPanel::Awake() {
  engine::GameObject* go = gameObject();
  m_m1UIShow = go->Find("M1UIShow");
  m_m2UIShow = go->Find("M2UIShow");
  m_taskTran = go->Find("M1UIShow/TaskTran");
  m_taskShow = go->Find("M1UIShow/TaskShow");
  m_abilityShow = go->Find("AbilityShow");
  m_nodeShowTip = qvui::Part<uikit::UILabel>(go, "M1UIShow/NodeShowTip");
  m_petTran = go->Find("PetTran");
  m_petObjBtn = go->Find("PetObjBtn");
  for (int n = 1; n <= 4; ++n) {
    // The row objects are named 1 to 4, and OnClickNodeButton reads the node number back from that
    // name.
    const std::string row = "M1UIShow/Nodes/" + std::to_string(n);
    // The four lists grow together, one entry per row even when a part isn't found, so the same
    // index means the same row in all of them. SetAllProgress relies on this.
    m_nodeBtnList.emplace_back(go->Find(row));
    m_nodeBtnFullList.emplace_back(go->Find(row + "/Full"));
    m_nodeBtnNoFullList.emplace_back(go->Find(row + "/NoFull"));
    m_nodeBtnNoExpList.push_back(qvui::Part<uikit::UILabel>(go, row + "/ExpLabel"));
    if (engine::GameObject* b = go->Find(row))
      qvui::OnClick(b, [this](engine::GameObject* g) { OnClickNodeButton(g); });
  }
  m_proShow = qvui::Part<uikit::UIProgressBar>(go, "M1UIShow/ProShow");
  m_nodeLvBtn = go->Find("M1UIShow/NodeLvBtn");
  m_nodeNoLvBtn = go->Find("M1UIShow/NodeNoLvBtn");
  m_evolutionBtn = go->Find("M1UIShow/EvolutionBtn");
  m_openAllShowBtn = go->Find("M1UIShow/OpenAllShowBtn");
  m_allShowUI = go->Find("AllShowUI");
  m_closeAllShowBtn = go->Find("AllShowUI/CloseBtn");
  m_allShowTip = go->Find("AllShowUI/Tip");
  m_allShowIcon = go->Find("AllShowUI/AllShowIcon");
  m_fight_Num = qvui::Part<uikit::UILabel>(go, "AllShowUI/FightNum");
  m_closeBtn = go->Find("CloseBtn");
  m_petNowLvShow = qvui::Part<uikit::UILabel>(go, "M2UIShow/PetNowLv");
  m_petExpShow = qvui::Part<uikit::UILabel>(go, "M2UIShow/PetExp");
  m_petNowSxShow = qvui::Part<uikit::UILabel>(go, "M2UIShow/PetNowSx");
  m_petexpBar = qvui::Part<uikit::UIProgressBar>(go, "M2UIShow/ExpBar");
  m_maxExpTip = go->Find("M2UIShow/MaxExpTip");
  m_m2LvBtn = go->Find("M2UIShow/M2LvBtn");
  m_m2LvPanle = qvui::Part<QVLastEvoM2LvPanel>(go, "M2UIShow/M2LvPanel");
  qvui::OnClick(m_nodeLvBtn.Get(), [this] { OnClickNodeLvButton(); });
  qvui::OnClick(m_evolutionBtn.Get(), [this] { OnClickEcolutionButton(); });
  qvui::OnClick(m_openAllShowBtn.Get(), [this] { OnClickOpenAllShowButton(); });
  qvui::OnClick(m_closeAllShowBtn.Get(), [this] { OnClickCloseAllShowButton(); });
  qvui::OnClick(m_closeBtn.Get(), [this] { OnClickCloseButton(); });
  qvui::OnClick(m_m2LvBtn.Get(), [this] { OnClickm2LvButton(); });
  OnDrag(m_petObjBtn.Get(), [this](float dx) {
    if (!m_DicPetObj.empty()) QVTurnModel(m_DicPetObj.front().Get(), dx);
  });
  // Starting point for ReportPower, which announces a change against this value.
  m_oldPowerValue = PvePower();
}

void QVLastEvolutionPanel::OnEnable() {
  // All six messages share one handler, which tells them apart by type; a new message has to be
  // added both here and in the switch in OnNETWORKResp.
  for (ProtocolId id : {ProtocolId::E_EVO_NODE_1470, ProtocolId::E_EVO_NODE_1471, ProtocolId::E_EVO_NODE_1472,
                        ProtocolId::E_EVO_NODE_1473, ProtocolId::E_LASTEVO_LV_3002,
                        ProtocolId::E_GET_CHARACTER_LIST_1401})
    m_replies.OnFrame(
        id, [this](const QVReplyTable::Frame& frame) { OnNETWORKResp(frame); }, &QVReplyTable::ShowRefusal);
  m_replies.Listen(this);
}

void QVLastEvolutionPanel::OnNETWORKResp(const QVReplyTable::Frame& frame) {
  switch (frame.msgType) {
    case ProtocolId::E_EVO_NODE_1470: {
      protocol::EvolutionNodeInfoSC msg;
      if (!QVReplyTable::Decode(frame, msg, "QVLastEvolutionPanel")) return;
      m_allNodeData = msg.nodeInfos;
      // NodeRaised sets this flag before it asks for the list again. That one answer then
      // refreshes only the progress bars and leaves the task and ability texts as they stand; the
      // flag is used up, so the next answer redraws everything.
      if (m_isNodeLvSuccess) m_isNodeLvSuccess = false;
      else SetNodeData();
      // Has to follow SetNodeData, which sets the raise buttons for the current node alone. This
      // call sees the whole tree and can replace them with the evolve button.
      SetAllProgress();
      break;
    }
    case ProtocolId::E_EVO_NODE_1471: {
      protocol::EvolutionNodeUpgradeSC msg;
      if (QVReplyTable::Decode(frame, msg, "QVLastEvolutionPanel")) NodeRaised(msg);
      break;
    }
    case ProtocolId::E_EVO_NODE_1472:
      QVCharacterEvolutionWindow::Create(m_CurrentCard, &QVLastEvolutionPanel::SetMage);
      break;
    case ProtocolId::E_EVO_NODE_1473: {
      protocol::EvolutionAttrSC msg;
      if (QVReplyTable::Decode(frame, msg, "QVLastEvolutionPanel")) SetAllShow(msg);
      break;
    }
    case ProtocolId::E_LASTEVO_LV_3002:
      // Shows a message and nothing else. The new level reaches the page through the card list
      // handled in the next case.
      Popup("LAST_EVOLUTION_37");
      break;
    case ProtocolId::E_GET_CHARACTER_LIST_1401: {
      protocol::GetCardsSC msg;
      if (!QVReplyTable::Decode(frame, msg, "QVLastEvolutionPanel")) return;
      // Only the first card in the list is compared. If it is another card the stored mega info
      // stays, but the page is still redrawn.
      if (!msg.cards.empty() && msg.cards.front().id == m_CurrentCard.id)
        m_CurrentCard.megaInfo = msg.cards.front().megaInfo;
      // The pending routine is stopped first, so two lists arriving in the same frame lead to one
      // redraw.
      StopCoroutine("PageRoutine");
      StartCoroutine("PageRoutine", PageRoutine());
      break;
    }
    default:
      break;
  }
}

void QVLastEvolutionPanel::OnDisable() { m_replies.Stop(); }

void QVLastEvolutionPanel::ShowModel(int32_t speciesId) {
  // The old model goes even if the new one can't be created, so the panel never shows a species
  // that doesn't match the card.
  DestroyAll(m_DicPetObj);
  engine::GameObject* model = QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(speciesId);
  if (!model || !m_petTran) return;
  model->SetParent(m_petTran.Get());
  model->transform().localPosition = engine::Vector3{};
  model->transform().localScale = engine::Vector3{m_petScale[0], m_petScale[1], m_petScale[2]};
  m_DicPetObj.emplace_back(model);
}

// Stores the card, looks up its evolution row, then sets up one of two pages. The node tree is
// only switched on here and gets its content when the 1470 answer arrives; the mega-level page is
// filled at once from the card. The panel itself is activated last, and not at all if the card or
// its rows are missing.
void QVLastEvolutionPanel::SetUIData(const protocol::Card& card, bool isMega2) {
  m_CurrentCard = card;
  if (!card.id) return;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const auto* row = mgr->GetEvolutionConditionInfo(card.cardId);
  m_currentLocalInfo = mgr->GetLocalCharacter(card.cardId);
  if (!row || !m_currentLocalInfo) {
    engine::Debug::LogWarning("QVLastEvolutionPanel: species " + std::to_string(card.cardId) + " has no evolution row");
    return;
  }
  // First half of the key for every node lookup; the node number is the second half.
  m_lastEvolutionNodeId = row->m_conditionId;
  m_isMega2Pet = isMega2;
  if (!isMega2) {
    SetActive(m_m1UIShow, true);
    SetActive(m_m2UIShow, false);
    protocol::EvolutionNodeInfoCS req;
    req.cardId = card.id;
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_EVO_NODE_1470), req, true);
    // The node-tree page previews the form the creature will become, while the mega-level page
    // shows the species it already is.
    ShowModel(m_currentLocalInfo->m_megaPetId);
  } else {
    SetActive(m_m1UIShow, false);
    SetActive(m_m2UIShow, true);
    m_m2megaCostIdInfo = mgr->GetM2LvItemID(m_currentLocalInfo->m_megaCostId);
    m_maxLv = mgr->GetPetNowMaxLv(m_currentLocalInfo->m_megaStrengthenId);
    // The cap must reach the picker before SetPetLvShow, which pushes the level there to be
    // compared with it.
    if (m_m2LvPanle) m_m2LvPanle->SetMaxLv(m_maxLv);
    // Without a cost row the level page isn't filled, and OnClickm2LvButton ignores taps for the
    // same reason.
    if (m_m2megaCostIdInfo) SetPetLvShow();
    ShowModel(card.cardId);
  }
  gameObject()->SetActive(true);
}

// Returns null for a node the last answer didn't list. The pointer leads into m_allNodeData, so it
// must not be kept past the next 1470 answer, which replaces that list.
const protocol::NodeInfos* QVLastEvolutionPanel::NodeState(int32_t nodeId) const {
  auto it = std::find_if(m_allNodeData.begin(), m_allNodeData.end(),
                         [&](const protocol::NodeInfos& n) { return n.nodeId == nodeId; });
  return it == m_allNodeData.end() ? nullptr : &*it;
}

// Goes from node to its strengthen condition to the experience needed. A node without a row yields
// 0, and because callers compare progress against this value, such a node counts as full.
int32_t QVLastEvolutionPanel::GetNodeLvMaxExp(int32_t node) const {
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const auto* row = mgr->GetCharacterEvoNode(m_lastEvolutionNodeId, node);
  return row ? mgr->GetCharacterEvoNodeStrengthen(row->m_nodeStrengthenConditionId) : 0;
}

// Builds a numbered text, one line per bonus, with the granted abilities last. The counter runs on
// through all passes and the abilities, so the numbering has no gaps. For a factor of 1.1 on stat
// 2 the first line is "1.", the element name, the stat name and "+10.00%". A null list gives an
// empty text.
std::string QVLastEvolutionPanel::GetNodeAbilityDes(const std::vector<const NodeBonus*>* list, bool isOverTask) const {
  if (!list) return {};
  std::vector<BonusRow> rows;
  for (const NodeBonus* b : *list)
    if (b) rows.push_back({b->m_vxElement, b->m_elementType, b->m_valueType, b->m_elementValue});
  std::string out;
  int n = 0;
  const char* open = isOverTask ? "[00FF00FF]" : "";
  const char* close = isOverTask ? "[-]" : "";
  BonusPasses(rows, [&](int pass, const BonusRow& r, int k, bool factor) {
    std::string line = std::to_string(++n) + ".";
    // The special kinds use their own phrases: passes 25, 26 and 27 read keys LAST_EVOLUTION_28,
    // 29 and 30.
    if (pass <= 24)
      line += E(r.element) + S(k) + "+" + (factor ? Percent(r.value) + "%" : Plain(r.value));
    else
      line += uikit::Localization::Format("LAST_EVOLUTION_" + std::to_string(28 + pass - 25), E(r.element)) + "+" +
              Percent(r.value) + "%";
    out += open + line + close + "\n";
  });
  // Pass 28: abilities granted.
  const auto& abilities = QVUIConfigTables::Current()->m_QVPropertyInfo->m_VxAbilityList;
  // The original list is walked again because BonusRow carries no ability id, and kind 16 matches
  // none of the earlier passes. An ability missing from the config table is left out and takes no
  // number.
  for (const NodeBonus* b : *list) {
    if (!b || b->m_elementType != 16 || b->m_vxAbilityId == 0) continue;
    auto a = std::find_if(abilities.begin(), abilities.end(), [&](const auto& x) { return x.m_vxAbilityId == b->m_vxAbilityId; });
    if (a == abilities.end()) continue;
    out += std::string(open) + std::to_string(++n) + "." +
           uikit::Localization::Format("LAST_EVOLUTION_31", a->m_vxAbilityName) + "\n(" + a->m_vxAbilityDescribe + ")" +
           close;
  }
  return out;
}

// Rebuilds everything that depends on the selected node: tip, task list, ability text, item slots
// and raise buttons. The old views are destroyed and created anew on each call. Task progress
// comes from the last server list if the node is in it with tasks, and otherwise from the local
// row, without progress figures.
void QVLastEvolutionPanel::SetNodeData() {
  if (m_isMega2Pet) return;
  // Read before the buttons are reset; the last line uses it to keep the disabled raise button
  // from appearing beside the evolve button.
  const bool evolveShown = m_evolutionBtn && m_evolutionBtn->activeSelf();
  m_nowNodeTaskAllOver = false;
  // The digit is appended to a key ending in 1, so node 1 reads LAST_EVOLUTION_10 and node 4 reads
  // LAST_EVOLUTION_13.
  SetText(m_nodeShowTip, uikit::Localization::Get("LAST_EVOLUTION_1" + std::to_string(m_nowNodeNum - 1)));
  QVUISystem* ui = QVUISystem::Instance();
  DestroyAll(m_DicObjIcon);
  DestroyAll(m_DicObjIcon1);
  DestroyAll(m_DicObjIcon2);
  // These handles belong to components on the slots just destroyed, so they are dropped together
  // with them.
  m_itemRun.clear();
  m_taskLabel = {};
  m_abilityShow_other = {};
  if (ui && m_taskTran) {
    // One view each for tasks, abilities and items, in that order. Each lands in the list given as
    // the last argument, where gridOf looks for it below.
    ui->AddScrollView_new(1, m_taskTran.Get(), {350, -115, 0}, {0, 0, 350, 90}, {0, 37, 0}, 5, 195, 195, m_DicObjIcon);
    ui->AddScrollView_new(1, m_taskTran.Get(), {350, 60, 0}, {0, 0, 350, 156}, {0, 60, 0}, 5, 195, 195, m_DicObjIcon1);
    ui->AddScrollView_new(2, m_taskTran.Get(), {345, -197, 0}, {0, 0, 310, 100}, {-105, 0, 0}, 1, 90, 195, m_DicObjIcon2);
  }
  auto gridOf = [](std::vector<engine::Handle<engine::GameObject>>& views) -> engine::GameObject* {
    return views.empty() || !views.front() ? nullptr : views.front()->FindChild("Grid");
  };
  auto labelCopy = [](const engine::Handle<engine::GameObject>& tpl, engine::GameObject* grid) {
    if (!tpl || !grid) return engine::Handle<uikit::UILabel>();
    engine::GameObject* go = engine::Instantiate(tpl.Get(), grid);
    // A copy takes over the template's inactive state, so it has to be switched on.
    go->SetActive(true);
    return engine::Handle<uikit::UILabel>(go->GetComponent<uikit::UILabel>());
  };
  m_taskLabel = labelCopy(m_taskShow, gridOf(m_DicObjIcon));
  m_abilityShow_other = labelCopy(m_abilityShow, gridOf(m_DicObjIcon1));
  engine::GameObject* itemGrid = gridOf(m_DicObjIcon2);
  if (engine::GameObject* icon = engine::Resources::Load(kItemIcon); icon && itemGrid) {
    for (const auto& item : QVItemDataMgr::GetLocalItemList()) {
      if (item.m_type != kNodeItemType) continue;
      engine::GameObject* slot = engine::Instantiate(icon, itemGrid);
      slot->transform().localScale = engine::Vector3{0.8f, 0.8f, 1};
      slot->SetActive(true);
      // The name carries the item id to OnClickItemLvButton, which parses it back out; renaming
      // the slot breaks the tap.
      slot->set_name(std::to_string(item.m_id));
      auto* run = slot->GetComponent<QVRegnRun>();
      if (run) {
        run->Create(item.m_id);
        run->SetAmountLabelText(Owned(item.m_id));
        m_itemRun.emplace_back(run);
      }
      // The icon template has no collider of its own: the slot is tapped here.
      if (!slot->GetComponent<uikit::BoxCollider>()) slot->AddComponent<uikit::BoxCollider>();
      qvui::OnClick(slot, [this](engine::GameObject* g) { OnClickItemLvButton(g); });
      if (engine::GameObject* other = slot->Find("OtherNumShow")) {
        if (auto* l = qvui::Part<uikit::UILabel>(other, "AmountLabel").Get()) l->set_text("+" + std::to_string(item.m_crystalPower));
        other->SetActive(true);
      }
    }
    // Done once after the loop, when all slots are in the grid.
    if (auto* g = itemGrid->GetComponent<uikit::UIGrid>()) g->Reposition();
  }
  // Start from "cannot be raised". The early return below and an unfinished node both depend on
  // this default.
  SetActive(m_nodeLvBtn, false);
  SetActive(m_nodeNoLvBtn, true);
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const auto* row = mgr->GetCharacterEvoNode(m_lastEvolutionNodeId, m_nowNodeNum);
  if (!row) return;
  const auto bonuses = mgr->GetCharacterEvoNodeAbility(row->m_nodeUnlockConditionId);
  auto append = [](engine::Handle<uikit::UILabel>& l, const std::string& text) {
    if (l) l->set_text(l->text() + text);
  };
  const protocol::NodeInfos* state = NodeState(m_nowNodeNum);
  QVTaskDataMgr* tasks = QVTaskDataMgr::SharedInstance();
  if (state && !state->taskList.empty()) {
    bool allDone = true;
    std::string text;
    int n = 0;
    for (const protocol::TaskData& t : state->taskList) {
      // Counted before the lookup, so a task without a local row leaves a gap and the others keep
      // their own numbers.
      ++n;
      const auto* info = tasks->GetTaskItemInfo(t.taskId);
      if (!info) continue;
      const std::string line =
          uikit::Format("{0}.", n) + info->questDescription + uikit::Format(" ({0}/{1})", t.progress, t.target);
      // A finished task is wrapped in a colour tag; a single unfinished one keeps the node from
      // being raised.
      if (t.progress < t.target) {
        allDone = false;
        text += line + "\n";
      } else {
        text += "[00FF00FF]" + line + "[-]\n";
      }
    }
    append(m_taskLabel, text);
    const int32_t full = GetNodeLvMaxExp(m_nowNodeNum);
    // Raising needs both: all listed tasks finished and room left on the node's experience.
    if (allDone && state->progress < full) {
      SetActive(m_nodeLvBtn, true);
      SetActive(m_nodeNoLvBtn, false);
    }
    // The bonuses are coloured as earned only once the tasks are done and the experience is full.
    append(m_abilityShow_other, GetNodeAbilityDes(&bonuses, allDone && state->progress >= full));
    // OnClickItemLvButton tests this flag. It was reset at the top, so a node without server tasks
    // stays locked.
    m_nowNodeTaskAllOver = allDone;
  } else {
    std::string text;
    // A quest id of 0 means the place is unused. The printed number is the place, so with the
    // second one empty the list reads 1 and 3.
    const int32_t ids[] = {row->m_questNode_1, row->m_questNode_2, row->m_questNode_3};
    for (int i = 0; i < 3; ++i)
      if (ids[i] != 0)
        if (const auto* info = tasks->GetTaskItemInfo(ids[i])) text += std::to_string(i + 1) + "." + info->questDescription + "\n";
    append(m_taskLabel, text);
    append(m_abilityShow_other, GetNodeAbilityDes(&bonuses, false));
  }
  if (evolveShown) SetActive(m_nodeNoLvBtn, false);
}

// Updates each row's figures, the shared bar and, when the whole tree is full, swaps the raise
// buttons for the evolve button. The evolve button is hidden at the start, so it returns only if
// this pass earns it.
void QVLastEvolutionPanel::SetAllProgress() {
  SetActive(m_evolutionBtn, false);
  // Share of the bar that belongs to one node. For any count but 3 or 4 it is 0, and the bar is
  // then left alone until all nodes are full.
  const float s = m_nodeNum == 4 ? 0.25f : m_nodeNum == 3 ? 0.33f : 0.0f;
  bool barSet = false;
  bool allFull = true;
  for (size_t i = 0; i < m_allNodeData.size(); ++i) {
    const protocol::NodeInfos& node = m_allNodeData[i];
    const int32_t full = GetNodeLvMaxExp(node.nodeId);
    if (i >= m_nodeBtnNoExpList.size()) {
      // The rows go by list position: a fifth node has none.
      engine::Debug::LogWarning("QVLastEvolutionPanel: node " + std::to_string(node.nodeId) + " past the tree's rows; ignored");
      if (node.progress < full) allFull = false;
      continue;
    }
    SetText(m_nodeBtnNoExpList[i], qvui::Fraction(node.progress, full));
    if (node.progress < full) {
      allFull = false;
      // Only the first unfinished node in the list places the bar; later ones just update their
      // own labels. The test on full also guards the division.
      if (!barSet && s > 0 && m_proShow && full > 0) {
        // Node 2 of four with 30 of 60 experience gives 1 * 0.25 + 30 * 0.25 / 60 = 0.375.
        m_proShow->set_value(static_cast<float>(node.nodeId - 1) * s + static_cast<float>(node.progress) * s / static_cast<float>(full));
      }
      barSet = true;
    } else {
      SetActive(m_nodeBtnFullList[i], true);
      SetActive(m_nodeBtnNoFullList[i], false);
    }
  }
  // An empty list would leave allFull true, so the count must match as well before evolution is
  // offered.
  if (allFull && static_cast<int32_t>(m_allNodeData.size()) == m_nodeNum) {
    // Set outright because no unfinished node placed the bar in this case, and three shares of
    // 0.33 would stop at 0.99 anyway.
    if (m_proShow) m_proShow->set_value(1);
    if (!m_isMega2Pet) {
      SetActive(m_evolutionBtn, true);
      SetActive(m_nodeLvBtn, false);
      SetActive(m_nodeNoLvBtn, false);
    }
  }
}

void QVLastEvolutionPanel::OnClickNodeButton(engine::GameObject* button) {
  if (!button) return;
  const int n = std::atoi(button->name().c_str());
  // atoi gives 0 for a name that isn't a number, and such a button is ignored.
  if (n == 0) return;
  m_nowNodeNum = n;
  SetNodeData();
}

// Spends the tapped item on the selected node. Refusals go in order: tasks unfinished, node
// already full, none of the item owned.
void QVLastEvolutionPanel::OnClickItemLvButton(engine::GameObject* slot) {
  const protocol::NodeInfos* state = NodeState(m_nowNodeNum);
  if (!m_nowNodeTaskAllOver) return Popup("LAST_EVOLUTION_32");
  if (state && state->progress >= GetNodeLvMaxExp(m_nowNodeNum)) return Popup("LAST_EVOLUTION_33");
  const int32_t itemId = slot ? std::atoi(slot->name().c_str()) : 0;
  if (!state || itemId == 0) return;
  if (Owned(itemId) == 0) return Popup("LAST_EVOLUTION_27");
  protocol::EvolutionNodeUpgradeCS req;
  req.cardId = m_CurrentCard.id;
  req.nodeId = state->nodeId;
  req.itemId = itemId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_EVO_NODE_1471), req, true);
}

void QVLastEvolutionPanel::OnClickNodeLvButton() {
  // Reads the stock at the moment of the tap instead of trusting the amounts printed on the slots,
  // and ignores slots without item data.
  const bool any = std::any_of(m_itemRun.begin(), m_itemRun.end(), [](const engine::Handle<QVRegnRun>& r) {
    return r && r->m_itemData && Owned(r->GetItemSerId()) > 0;
  });
  if (!any) return Popup("LAST_EVOLUTION_17");
  protocol::EvolutionNodeUpgradeCS req;
  req.cardId = m_CurrentCard.id;
  req.nodeId = m_nowNodeNum;
  // Id 0 marks a request that isn't tied to one tapped item, unlike the one from
  // OnClickItemLvButton.
  req.itemId = 0;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_EVO_NODE_1471), req, true);
}

// Makes no check of its own: SetAllProgress shows the button only when the whole tree is full.
void QVLastEvolutionPanel::OnClickEcolutionButton() {
  protocol::EvolutionNodeCS req;
  req.cardId = m_CurrentCard.id;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_EVO_NODE_1472), req, true);
}

void QVLastEvolutionPanel::OnClickCloseAllShowButton() { SetActive(m_allShowUI, false); }

// Only asks for the data. The overview appears when the answer reaches SetAllShow, so a refused
// request opens nothing.
void QVLastEvolutionPanel::OnClickOpenAllShowButton() {
  protocol::EvolutionAttrCS req;
  req.cardId = m_CurrentCard.id;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_EVO_NODE_1473), req, true);
}

void QVLastEvolutionPanel::OnClickCloseButton() {
  events::Messenger::Broadcast<int>(QVMacro::UPDATAM2_UI_SHOW, 0);
  // The panel lives inside the mega screen, so closing it removes that whole UI.
  if (QVUISystem* ui = QVUISystem::Instance()) ui->DelUI(QVCharacterMageRun::kUIName);
}

void QVLastEvolutionPanel::ReportPower() {
  const int32_t now = PvePower();
  if (now == m_oldPowerValue) return;
  QVCombatPowerUpdateWindow::Create(m_oldPowerValue, now);
  // Moving the baseline makes sure each change is announced once, with the next one measured from
  // here.
  m_oldPowerValue = now;
}

engine::Routine QVLastEvolutionPanel::ItemRoutine() {
  // Waiting a frame lets the other replies handled in this one update stock and combat power
  // before both are read.
  co_await engine::NextFrame();
  for (auto& r : m_itemRun)
    if (r && r->m_itemData) r->SetAmountLabelText(Owned(r->GetItemSerId()));
  ReportPower();
}

engine::Routine QVLastEvolutionPanel::PageRoutine() {
  co_await engine::NextFrame();
  SetPetLvShow();
  ReportPower();
}

// Takes in the result of a raise. The stored progress is patched in place, then the path splits:
// below the maximum only the bars are redrawn, while a node that has just filled up locks its
// raise button, colours its bonuses and asks for the whole list again.
void QVLastEvolutionPanel::NodeRaised(const protocol::EvolutionNodeUpgradeSC& msg) {
  if (!msg.nodeInfos) return engine::Debug::LogError("QVLastEvolutionPanel: a node answer without its node");
  for (protocol::NodeInfos& n : m_allNodeData)
    if (n.nodeId == msg.nodeInfos->nodeId) n.progress = msg.nodeInfos->progress;
  StopCoroutine("ItemRoutine");
  StartCoroutine("ItemRoutine", ItemRoutine());
  if (msg.nodeInfos->progress < GetNodeLvMaxExp(m_nowNodeNum)) {
    SetAllProgress();
    return;
  }
  SetActive(m_nodeLvBtn, false);
  SetActive(m_nodeNoLvBtn, true);
  // Set before the request goes out, so that the answer skips SetNodeData and keeps the texts
  // coloured here.
  m_isNodeLvSuccess = true;
  // Wraps the text already shown instead of building it again from the rows.
  if (m_abilityShow_other) m_abilityShow_other->set_text("[00FF00FF]" + m_abilityShow_other->text() + "[-]");
  protocol::EvolutionNodeInfoCS req;
  req.cardId = m_CurrentCard.id;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_EVO_NODE_1470), req, true);
}

void QVLastEvolutionPanel::SetMage() { QVCharacterMageRun::SetMage(); }

// Fills and opens the overview of all bonuses. It runs through the same BonusPasses as the node
// text, so both lists come in the same order and drop the same rows without effect.
void QVLastEvolutionPanel::SetAllShow(const protocol::EvolutionAttrSC& msg) {
  DestroyAll(m_scrollDic_Other);
  QVUISystem* ui = QVUISystem::Instance();
  if (ui && m_allShowUI)
    ui->AddScrollView_new(1, m_allShowUI.Get(), {0, -6, 0}, {-78, 48, 666, 236}, {-78, 130, 0}, 1, 210, 50, m_scrollDic_Other);
  engine::GameObject* grid = m_scrollDic_Other.empty() || !m_scrollDic_Other.front() ? nullptr : m_scrollDic_Other.front()->FindChild("Grid");
  std::vector<BonusRow> rows;
  for (const protocol::EvolutionAttr& a : msg.evolutionAttr)
    rows.push_back({a.zumiElement, a.addType, a.valueType, a.addValue});
  std::vector<std::pair<std::string, std::string>> lines;
  BonusPasses(rows, [&](int pass, const BonusRow& r, int k, bool factor) {
    if (pass <= 24)
      lines.emplace_back(E(r.element), "   " + S(k) + "[4AFF02FF]+" + (factor ? Percent(r.value) + "%[-]" : Plain(r.value) + "[-]"));
    else
      lines.emplace_back(uikit::Localization::Format("LAST_EVOLUTION_" + std::to_string(28 + pass - 25), E(r.element)),
                         "   [4AFF02FF]+" + Percent(r.value) + "%[-]");
  });
  // Without a grid or a template nothing is drawn, though the window still opens; the hint at the
  // end depends on the lines alone.
  for (size_t i = 0; i < lines.size() && grid && m_allShowIcon; ++i) {
    engine::GameObject* go = engine::Instantiate(m_allShowIcon.Get(), grid);
    go->SetActive(true);
    auto* icon = go->GetComponent<QVUnionSkillIcon>();
    if (!icon) icon = go->AddComponent<QVUnionSkillIcon>();
    icon->SetTipName(lines[i].first);
    icon->SetTipName(lines[i].second);
    // Alternates from row to row, beginning with true for the first.
    icon->SetsKillLock(i % 2 == 0);
  }
  if (grid)
    if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
  SetText(m_fight_Num, Plain(msg.FightingCapacity));
  SetActive(m_allShowUI, true);
  SetActive(m_allShowTip, lines.empty());
}

// ---- the mega-level page ----

void QVLastEvolutionPanel::SetPetLvShow() {
  if (m_CurrentCard.megaInfo.empty() || !m_currentLocalInfo) return;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const int32_t L = m_CurrentCard.megaInfo.front().megaLevel;
  const int32_t lvId = m_currentLocalInfo->m_megaStrengthenId;
  SetText(m_petNowLvShow, uikit::Localization::Format("LEVEL", L));
  int32_t now = 0, need = 0;
  // Values for a creature at the cap: a full bar and no experience figures. The branch below
  // replaces them for lower levels.
  float bar = 1;
  if (L < m_maxLv) {
    now = m_CurrentCard.megaInfo.front().megaExp;
    need = mgr->GetPetNowLvExp(lvId, L);
    // 40 of 160 experience gives 0.25. A level without a requirement shows an empty bar instead of
    // dividing by zero.
    bar = need > 0 ? static_cast<float>(now) / static_cast<float>(need) : 0.0f;
    SetText(m_petExpShow, qvui::Fraction(now, need));
    // This label describes the next level, hence L + 1; the scroll view further down describes the
    // level already reached.
    SetText(m_petNowSxShow, mgr->GetPetNowLvSxShow(lvId, L + 1));
    SetActive(m_maxExpTip, false);
  } else {
    SetText(m_petNowSxShow, "");
    SetActive(m_maxExpTip, true);
  }
  if (m_petexpBar) m_petexpBar->set_value(bar);
  DestroyAll(m_petLvSxAllShow);
  if (QVUISystem* ui = QVUISystem::Instance(); ui && m_m2UIShow) {
    ui->AddScrollView_new(1, m_m2UIShow.Get(), {350, 70, 0}, {0, 0, 350, 140}, {0, 60, 0}, 5, 195, 195, m_petLvSxAllShow);
    engine::GameObject* grid = m_petLvSxAllShow.empty() || !m_petLvSxAllShow.front() ? nullptr : m_petLvSxAllShow.front()->FindChild("Grid");
    if (grid && m_abilityShow) {
      engine::GameObject* go = engine::Instantiate(m_abilityShow.Get(), grid);
      go->SetActive(true);
      if (auto* l = go->GetComponent<uikit::UILabel>()) l->set_text(mgr->GetPetNowLvSxAllShow(lvId, L));
    }
  }
  if (m_m2LvPanle) m_m2LvPanle->SetLvExpData(L, now, need, bar);
}

void QVLastEvolutionPanel::OnClickm2LvButton() {
  if (!m_m2megaCostIdInfo || m_CurrentCard.megaInfo.empty() || !m_currentLocalInfo) return;
  // At the cap the picker isn't opened at all. OnUse repeats the test because the level can rise
  // while the picker is open.
  if (m_CurrentCard.megaInfo.front().megaLevel == m_maxLv) return Popup("LAST_EVOLUTION_35");
  if (m_m2LvPanle)
    m_m2LvPanle->SetlocalUIData(*m_m2megaCostIdInfo, m_maxLv, m_CurrentCard.id, m_currentLocalInfo->m_megaStrengthenId);
}

// ---- the item picker ----

void QVLastEvoM2LvPanel::Awake() {
  engine::GameObject* go = gameObject();
  m_closeBtn = go->Find("CloseBtn");
  m_lvBtn = go->Find("LvBtn");
  m_minBtn = go->Find("MinBtn");
  m_loseHunderBtn = go->Find("LoseHunderBtn");
  m_loseBtn = go->Find("LoseBtn");
  m_maxBtn = go->Find("MaxBtn");
  m_addHunderBtn = go->Find("AddHunderBtn");
  m_addBtn = go->Find("AddBtn");
  m_itemTran = go->Find("ItemTran");
  m_nowLv = qvui::Part<uikit::UILabel>(go, "NowLv");
  m_nowExp = qvui::Part<uikit::UILabel>(go, "NowExp");
  m_nowLoseItemNumShow = qvui::Part<uikit::UILabel>(go, "Count");
  m_itemName = qvui::Part<uikit::UILabel>(go, "ItemName");
  m_itemnum = qvui::Part<uikit::UILabel>(go, "ItemNum");
  m_itemDes = qvui::Part<uikit::UILabel>(go, "ItemDes");
  m_petexpBar = qvui::Part<uikit::UIProgressBar>(go, "ExpBar");
  // Closing only hides the picker; the chosen item and card stay stored until SetlocalUIData sets
  // them again.
  qvui::OnClick(m_closeBtn.Get(), [this] { gameObject()->SetActive(false); });
  qvui::OnClick(m_lvBtn.Get(), [this] { OnUse(); });
  qvui::OnClick(m_minBtn.Get(), [this] { OnMin(); });
  qvui::OnClick(m_loseHunderBtn.Get(), [this] { OnLoseHundred(); });
  qvui::OnClick(m_loseBtn.Get(), [this] { OnLose(); });
  qvui::OnClick(m_maxBtn.Get(), [this] { OnMax(); });
  qvui::OnClick(m_addHunderBtn.Get(), [this] { OnAddHundred(); });
  qvui::OnClick(m_addBtn.Get(), [this] { OnAdd(); });
}

void QVLastEvoM2LvPanel::ShowCount() { SetText(m_nowLoseItemNumShow, std::to_string(m_nowLoseItemNum)); }

// The stock read here is the upper limit for the add and max buttons, so it is refreshed on
// opening and after each level update.
void QVLastEvoM2LvPanel::ReadOwned() {
  m_itemMaxNum = Owned(m_itemId);
  SetText(m_itemnum, std::to_string(m_itemMaxNum));
}

void QVLastEvoM2LvPanel::SetlocalUIData(const LocalDataProto::QVLocalCharacterM2megaCostId& cost, int32_t maxLv,
                                        int64_t cardId, int32_t lvId) {
  m_lvID = lvId;
  m_itemId = cost.m_growItemId_1;
  m_cardId = cardId;
  const auto* info = QVItemDataMgr::GetLocalItemInfo(m_itemId);
  // An item without a local row leaves the picker in the state it was in, hidden if it wasn't
  // open.
  if (!info) {
    engine::Debug::LogWarning("QVLastEvoM2LvPanel: growth item " + std::to_string(m_itemId) + " has no item row");
    return;
  }
  gameObject()->SetActive(true);
  SetText(m_itemName, info->m_name);
  SetText(m_itemDes, info->m_desc);
  // Each opening starts again at one item, whatever was chosen before.
  m_nowLoseItemNum = 1;
  ShowCount();
  ReadOwned();
  m_nowpetMaxLv = maxLv;
  DestroyAll(m_DicObjIcon);
  if (engine::GameObject* icon = engine::Resources::Load(kItemIcon); icon && m_itemTran) {
    engine::GameObject* slot = QVUISystem::InstantiateObject(icon, m_itemTran.Get());
    slot->transform().localScale = engine::Vector3{0.8f, 0.8f, 1};
    slot->SetActive(true);
    if (auto* run = slot->GetComponent<QVRegnRun>()) {
      run->Create(m_itemId);
      // The stock is already shown in the picker's own label, so the icon's amount is hidden.
      run->HideAmountLabel(true);
    }
    m_DicObjIcon.emplace_back(slot);
  }
}

// Called by the panel on each redraw, whether the picker is open or not. The cap it compares with
// must already be set, by SetMaxLv or SetlocalUIData.
void QVLastEvoM2LvPanel::SetLvExpData(int32_t lv, int32_t now, int32_t need, float bar) {
  m_nowpetLv = lv;
  SetText(m_nowLv, uikit::Localization::Format("LEVEL", lv));
  if (lv == m_nowpetMaxLv) {
    SetText(m_nowExp, "");
    if (m_petexpBar) m_petexpBar->set_value(1);
  } else {
    SetText(m_nowExp, qvui::Fraction(now, need));
    if (m_petexpBar) m_petexpBar->set_value(bar);
  }
  // Levelling uses up items, so the stock is read again with every new level. The chosen count
  // isn't lowered to match; OnUse catches a count that is now too high.
  ReadOwned();
}

void QVLastEvoM2LvPanel::OnMin() {
  m_nowLoseItemNum = 1;
  ShowCount();
}

void QVLastEvoM2LvPanel::OnLose() {
  if (m_nowLoseItemNum > 1) --m_nowLoseItemNum;
  ShowCount();
}

void QVLastEvoM2LvPanel::OnLoseHundred() {
  // Steps down only if at least one item remains: 101 becomes 1, while 100 stays at 100.
  if (m_nowLoseItemNum > 100) m_nowLoseItemNum -= 100;
  ShowCount();
}

void QVLastEvoM2LvPanel::OnAdd() {
  if (m_nowLoseItemNum < m_itemMaxNum) ++m_nowLoseItemNum;
  ShowCount();
}

void QVLastEvoM2LvPanel::OnAddHundred() {
  // Adds a whole hundred or nothing. With 150 owned, a count of 50 becomes 150, but 51 stays at
  // 51.
  if (m_nowLoseItemNum + 100 <= m_itemMaxNum) m_nowLoseItemNum += 100;
  ShowCount();
}

void QVLastEvoM2LvPanel::OnMax() {
  // Takes the whole stock. This is the one button that can bring the count to 0, when nothing is
  // owned.
  m_nowLoseItemNum = m_itemMaxNum;
  ShowCount();
}

// Checks the cap first, then that the stock covers the count, and only then sends. The picker
// stays open, and its figures change when the panel redraws after the new card list.
void QVLastEvoM2LvPanel::OnUse() {
  if (m_nowpetLv == m_nowpetMaxLv) return Popup("LAST_EVOLUTION_35");
  if (m_itemMaxNum < m_nowLoseItemNum) return Popup("LAST_EVOLUTION_36");
  // With none owned the count is 0: asking for no items is refused here.
  if (m_nowLoseItemNum < 1) return Popup("LAST_EVOLUTION_36");
  protocol::UseItemAddMegaExpCS req;
  req.cardId = m_cardId;
  // Despite the field's name, this carries the strengthen id that SetlocalUIData stored, not a
  // card id; the card itself goes in cardId.
  req.megaCardId = m_lvID;
  req.num = m_nowLoseItemNum;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_LASTEVO_LV_3002), req, true);
}
