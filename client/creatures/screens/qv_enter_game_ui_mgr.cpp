/*
 * Runs the window in which the player picks up to six creatures for a fight, a defence or a
 * dispatch task. OpenGoGameUI fills one shared request and shows the window; Init then finds the
 * scene objects, and SetUIData reads the request, chooses the starting team and builds the
 * creature list. The team lives in m_GoTeam as six comma-separated ids with "0" for a gap, and
 * clicks on the list or on placed icons rewrite that text and the icon maps together. The result
 * leaves as a broadcast from OnClickGoGame or, for a defence team, as a broadcast or a save
 * request from CloseUI.
 */
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "client/core/qv_macro.h"
#include "client/core/qv_activity_screens.h"
#include "client/core/qv_item_screens.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;
using events::Messenger;

namespace {

// These three dereference the shared instances without a test, so the managers must exist before
// any code here runs.
QVCharacterDataMgr& Mgr() { return *QVCharacterDataMgr::SharedInstance(); }
QVUIDataMgr& Data() { return *QVUIDataMgr::Instance(); }
QVUISystem& UI() { return *QVUISystem::Instance(); }

// One request serves all openings and outlives the window. A field that an opening does not set
// keeps its earlier value, and LastGoGame can still read it after the window has closed.
QVEnterGameUIMgr::GoGame& Request() {
  static QVEnterGameUIMgr::GoGame request;
  return request;
}

std::vector<std::string> SplitKeepingEmpty(const std::string& text) {
  std::vector<std::string> out;
  std::string part;
  std::stringstream in(text);
  while (std::getline(in, part, ',')) out.push_back(part);
  // getline yields no part after a final comma, so it is added here: "1,2," gives "1", "2" and "".
  // Empty text gives one empty entry, so the result has at least one element.
  if (!text.empty() && text.back() == ',') out.emplace_back();
  if (out.empty()) out.emplace_back();
  return out;
}

// The first six entries joined; missing or empty entries count as "0".
std::string JoinSix(const std::vector<std::string>& entries) {
  // For example "7", "", "9" becomes "7,0,9,0,0,0", and a seventh entry is dropped.
  std::string out;
  for (size_t i = 0; i < 6; ++i) {
    const std::string e = i < entries.size() && !entries[i].empty() ? entries[i] : "0";
    out += (i ? "," : "") + e;
  }
  return out;
}

// The whole text must be one number that fits: "", "12a" and an overflowing id all fail. After a
// failure id may still have been written, as with "12a", so callers use it only on true.
bool ParseId(const std::string& text, int64_t& id) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, id);
  return ec == std::errc() && p == end;
}

// The fire mode is tested by itself and the others as a range, so the result depends on the order
// of the enum values from water to rock.
bool IsGymMode(int32_t mode) { return mode == FORMATION_PVP_FIRE || (mode >= FORMATION_PVP_WATER && mode <= FORMATION_PVP_ROCK); }

// The element key and id of a gym mode.
std::pair<const char*, int32_t> GymElement(int32_t mode) {
  switch (mode) {
    case FORMATION_PVP_FIRE: return {"ELEMENT_TYPE_EX_9", 9};
    case FORMATION_PVP_WATER: return {"ELEMENT_TYPE_EX_10", 10};
    case FORMATION_PVP_GRASS: return {"ELEMENT_TYPE_EX_11", 11};
    case FORMATION_PVP_POISON: return {"ELEMENT_TYPE_EX_3", 3};
    case FORMATION_PVP_INSECT: return {"ELEMENT_TYPE_EX_6", 6};
    // Also catches a mode that is no gym at all, so callers test IsGymMode first.
    default: return {"ELEMENT_TYPE_EX_5", 5};
  }
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void SetTouchBox(engine::GameObject* go, float w, float h, bool on) {
  auto* box = go->GetComponent<uikit::BoxCollider>();
  // A collider is added only to switch touch on; switching it off on an object that has none needs
  // no work.
  if (!box && on) box = go->AddComponent<uikit::BoxCollider>();
  if (!box) return;
  box->size = {w, h, 0};
  box->set_enabled(on);
}

// The share of its maximum HP a creature has; without a maximum to weigh
// against, a creature with HP counts as whole and one without as fainted.
float HpRatio(const protocol::Card& card) {
  const auto* species = Mgr().GetLocalCharacter(card);
  const int32_t maxHp = species ? Mgr().GetCharacterAbility(card, *species).m_hp : 0;
  if (maxHp <= 0) return card.hp > 0 ? 1.0f : 0.0f;
  // 30 HP of 200 gives 0.15. A negative HP passes through as a negative share, which SetBlood
  // handles by itself.
  return static_cast<float>(card.hp) / static_cast<float>(maxHp);
}

}  // namespace

void QVSendUpPet::SetData(const protocol::Card& card) {
  gameObject()->SetActive(true);
  // The label is looked up on the first call and kept for later ones.
  if (!m_fight) m_fight = engine::Handle<uikit::UILabel>(gameObject()->GetComponent<uikit::UILabel>());
  if (m_fight) m_fight->set_text(std::to_string(Mgr().GetPetPowerNum(card)));
}

// ---- the view ----

QVEnterGameUI::QVEnterGameUI() {
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  engine::GameObject* root = parent ? parent->FindChild(QVEnterGameUIMgr::kUIName) : nullptr;
  // Without the root every handle stays empty, and the manager recognises a missing window by the
  // empty m_root.
  if (!root) return;
  m_root = root;
  m_closeBtn = root->Find("Body/CloseButton");
  m_attack = root->Find("Body/Attack");
  m_defend = root->Find("Body/Defend");
  m_body = root->Find("Body");
  m_tip = root->Find("Body/Tip");
  m_challenge = root->Find("Body/Attack/Challenge");
  m_tip1 = root->Find("Body/Tip1");
  m_tip2 = root->Find("Body/Tip2");
  m_petIcon = root->Find("Body/PetIcon");
  for (int i = 0; i < 6; ++i) {
    // The layout counts from 1 and the arrays from 0: Pos1 and its button go to index 0, Pos6 to
    // index 5.
    const std::string pos = "Body/PetIcon/Pos" + std::to_string(i + 1);
    m_positions[static_cast<size_t>(i)] = root->Find(pos);
    m_getBtns[static_cast<size_t>(i)] = root->Find(pos + "/GetBtn");
  }
  if (engine::GameObject* l = root->Find("Body/Title/Label")) m_titleLabel = l->GetComponent<uikit::UILabel>();
  if (m_tip2) m_tip2Label = m_tip2->GetComponent<uikit::UILabel>();
}

// Only forgets the scene objects and destroys none of them. Once m_root is empty, the manager's
// SetUIData stops right after its cleanup.
void QVEnterGameUI::SetUIData() {
  for (auto* h : {&m_root, &m_closeBtn, &m_attack, &m_defend, &m_body, &m_tip, &m_challenge, &m_tip1, &m_tip2, &m_petIcon})
    *h = nullptr;
  m_getBtns = {};
  m_positions = {};
  m_titleLabel = nullptr;
  m_tip2Label = nullptr;
}

// ---- the dispatch panel ----

void QVEnterGameUIRun::Awake() {
  engine::GameObject* r = gameObject();
  for (size_t i = 0; i < 4; ++i) {
    m_equirementObjNoSelect[i] = r->Find("NoSelect" + std::to_string(i + 1));
    m_equirementObjSelect[i] = r->Find("Select" + std::to_string(i + 1));
  }
  if (engine::GameObject* l = r->Find("NeedFight")) m_needFight = l->GetComponent<uikit::UILabel>();
  if (engine::GameObject* l = r->Find("NowFight")) m_nowFight = l->GetComponent<uikit::UILabel>();
}

int32_t QVEnterGameUIRun::GetAllPower(const std::vector<protocol::Card>& cards) {
  int32_t sum = 0;
  for (const auto& c : cards) sum += Mgr().GetPetPowerNum(c);
  return sum;
}

// Compares the team with one dispatch task: its power against the power asked for, and its skills
// against up to four required ones. It runs again after changes to the team, so it rebuilds the
// whole panel state each time. An unknown task id leaves the panel as it was.
void QVEnterGameUIRun::SetUIData(int32_t sendTaskId, const std::vector<protocol::Card>& cards) {
  // The local shared pointer keeps the tables alive for the whole call, since the references below
  // point into them.
  const std::shared_ptr<const QVUIConfigTables> tablesPtr = QVUIConfigTables::Current();
  if (!tablesPtr || !tablesPtr->m_QVSendInfo) {
    engine::Debug::LogError("QVEnterGameUIRun: no dispatch tables");
    return;
  }
  const QVUIConfigTables& tables = *tablesPtr;
  const auto& rows = tables.m_QVSendInfo->m_SendList;
  auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.m_sendId == sendTaskId; });
  if (row == rows.end()) return;
  // The product is cut to a whole number: a recommended power of 1001 with a factor of 0.5 asks
  // for 500.
  const int32_t need = static_cast<int32_t>(static_cast<float>(row->m_recommendPower) * Data().GetSendData());
  if (m_needFight) m_needFight->set_text(std::to_string(need));
  const int32_t now = GetAllPower(cards);
  // Reaching the needed power exactly already shows green; only a lower value is red.
  if (m_nowFight) m_nowFight->set_text((now < need ? "[FF0000FF]" : "[00FF00FF]") + std::to_string(now) + "[-]");
  // All icons go dark first, otherwise a skill that left with a removed creature would stay lit.
  for (size_t i = 0; i < 4; ++i) {
    SetActive(m_equirementObjNoSelect[i], false);
    SetActive(m_equirementObjSelect[i], false);
  }
  m_allSkillList.clear();
  for (const auto& c : cards) {
    const auto* species = Mgr().GetLocalCharacter(c);
    if (!species) continue;
    const std::vector<int>& skills = Data().GetSendSkillList(species, &c);
    // Skills shared by several creatures appear more than once, which does not matter because the
    // list is only searched.
    m_allSkillList.insert(m_allSkillList.end(), skills.begin(), skills.end());
  }
  const int32_t needs[4] = {row->m_requirementId1, row->m_requirementId2, row->m_requirementId3, row->m_requirementId4};
  for (size_t i = 0; i < 4; ++i) {
    // A requirement of 0 means none, and both of its icons stay hidden.
    if (needs[i] == 0) continue;
    const auto& skillRows = tables.m_QVSendInfo->m_SendSkill;
    auto skill = std::find_if(skillRows.begin(), skillRows.end(), [&](const auto& r) { return r.m_sendSkill == needs[i]; });
    if (skill != skillRows.end() && m_equirementObjNoSelect[i]) {
      if (auto* sprite = m_equirementObjNoSelect[i]->GetComponent<uikit::UISprite>()) sprite->set_spriteName(skill->m_sendSkillIcon);
    }
    // The plain icon stays on even when the requirement is met; the selected one is switched on in
    // addition to it.
    SetActive(m_equirementObjNoSelect[i], true);
    if (std::find(m_allSkillList.begin(), m_allSkillList.end(), needs[i]) != m_allSkillList.end())
      SetActive(m_equirementObjSelect[i], true);
  }
}

// ---- the manager ----

QVEnterGameUIMgr::QVEnterGameUIMgr() : QVBaseUIMgr(kUIName) {}

QVEnterGameUIMgr::~QVEnterGameUIMgr() = default;

QVEnterGameUIMgr* QVEnterGameUIMgr::Current() {
  // Gives null when no manager is registered under this name or when it is of another type.
  return dynamic_cast<QVEnterGameUIMgr*>(QVUISystem::Instance()->GetUIMgr(kUIName));
}

// The request is filled before ShowUI because the window reads its mode, style and title from
// there while it is set up. A title passed by the caller wins over the one chosen by style.
void QVEnterGameUIMgr::OpenGoGameUI(int style1, int style2, int type, const std::optional<std::string>& titleName) {
  GoGame& r = Request();
  r.goGameStyle = static_cast<GoGameStyle>(style1);
  r.goGameOpenStyle = static_cast<GoGameOpenStyle>(style2);
  r.goGametype = static_cast<Formationtype>(type);
  if (titleName) r.goGameTitleName = *titleName;
  else if (style1 == GOGAME_DEFEND) r.goGameTitleName = uikit::Localization::Get("ACTIVITY_TITLE_152");
  else if (style1 == GOGAME_ATTACK) r.goGameTitleName = uikit::Localization::Get("ACTIVITY_TITLE_151");
  UI().ShowUI(kUIName);
}

void QVEnterGameUIMgr::OpenVictorylaneAttackUI(const std::vector<protocol::Card>& cards, const std::string& formation) {
  // The creatures and the team text go in first: in the FORMATION_PVP3 mode Source and
  // StartingTeam take them from the request and not from the player's stored data. The defence
  // style hides the challenge button, so the chosen team goes out when CloseUI runs.
  Request().goGameCard = cards;
  Request().pvp3Formation = formation;
  OpenGoGameUI(GOGAME_DEFEND, GOGAMEOPEN_YES, FORMATION_PVP3, std::nullopt);
}

const QVEnterGameUIMgr::GoGame& QVEnterGameUIMgr::LastGoGame() { return Request(); }

void QVEnterGameUIMgr::Init() {
  m_view = std::make_unique<QVEnterGameUI>();
  // The 1411 reply puts the chosen item's icon on the team, but only while the UI system's m_bResp
  // is set.
  m_replies.When([] { return UI().m_bResp; })
      .OnDone(ProtocolId::E_EQUIP_1411, [this] { OnEnterGameUIResp(); })
      .Listen();
  if (m_view->m_root) {
    m_sendInfo = nullptr;
    if (engine::GameObject* send = m_view->m_root->Find("Body/SendUI")) {
      m_sendInfo = send->GetComponent<QVEnterGameUIRun>();
      // The dispatch panel's component is added when the layout lacks it, so the rest of the code
      // only has to test m_sendInfo.
      if (!m_sendInfo) m_sendInfo = send->AddComponent<QVEnterGameUIRun>();
    }
    m_VXArray = m_view->m_getBtns;
    m_VxPanel = m_view->m_petIcon;
  } else {
    engine::Debug::LogError("QVEnterGameUIMgr: the window \"QVEnterGameUI\" is not under the UI root");
  }
  SetUIData();
}

void QVEnterGameUIMgr::Close() {
  // The reply handler works on this manager and its view, so listening ends before the view goes.
  m_replies.Stop();
  m_view.reset();
}

// Reads m_typeNum, which SetUIData copies from the request, while IsDefend asks the request
// directly. This one therefore gives the current mode only after that copy.
bool QVEnterGameUIMgr::IsChampionRoad() const { return m_typeNum == FORMATION_PVP3; }
bool QVEnterGameUIMgr::IsDefend() const { return Request().goGameStyle == GOGAME_DEFEND; }

// Positions count from 1 to 6 here. Any other number, or a closed view, gives null, and callers
// test for it.
engine::GameObject* QVEnterGameUIMgr::Position(int32_t n) const {
  if (!m_view || n < 1 || n > 6) return nullptr;
  return m_view->m_positions[static_cast<size_t>(n - 1)].Get();
}

// Picks the stored team of the current mode, so m_typeNum must be set first. The FORMATION_PVP3
// team comes from the request, each gym mode has its own stored team, and a mode not listed starts
// with an empty one.
std::string QVEnterGameUIMgr::StartingTeam() {
  QVUIDataMgr& d = Data();
  switch (m_typeNum) {
    case FORMATION_PVE: return d.GetFormationPVE().m_FormationInfo;
    case FORMATION_PVP: return d.GetFormationPVP().m_FormationInfo;
    case FORMATION_PVP2: return d.GetFormationPVP2().m_FormationInfo;
    case FORMATION_PVP3: return Request().pvp3Formation;
    case FORMATION_PVP_FIGHELEAGUE: return d.GetFormationFightLeague().m_FormationInfo;
    case FORMATION_PVP_ANIMAT: return d.GetFormationAnimat().m_FormationInfo;
    case FORMATION_PVP_ROYAL: return d.F_GetRotayFormation().m_FormationInfo;
    case FORMATION_PVP_ROYAL_SD: return d.F_GetRotaySDFormation().m_FormationInfo;
    case FORMATION_PVP_TEAM_PVP: return d.F_GetTeamPVP().m_FormationInfo;
    case FORMATION_PVP_TEAM_PVE: return d.F_GetTeamPVE().m_FormationInfo;
    case FORMATION_SEND_TASK: return d.GetFormationSend().m_FormationInfo;
    case UNION_PVE_FORMATION: return d.GetUnionPveFormation().m_FormationInfo;
    case FORMATION_MINE: return d.F_GetMineTeam().m_FormationInfo;
    default:
      if (IsGymMode(m_typeNum)) return d.GetDaoGuanFormationPVP(m_typeNum).m_FormationInfo;
      return kEmptyTeam;
  }
}

// Builds the window from the request and can run again on a window that is already built. The
// order matters: the mode is copied before StartingTeam and IsChampionRoad use it, and the gym
// element is set before SetPetListYes filters by it.
void QVEnterGameUIMgr::SetUIData() {
  // Objects of an earlier build are destroyed first, or a second run would stack new lists and
  // icons on the old ones. Handles may be empty here because RemovePvpList clears the ones it
  // destroys.
  for (auto* map : {&m_DicAwardGoGameView, &m_DicAwardGoGame, &m_DicAwardGoGame1, &m_DicGetItem}) {
    for (auto& [key, go] : *map)
      if (go) engine::Destroy(go.Get());
    map->clear();
  }
  if (!m_view || !m_view->m_root) return;
  QVEnterGameUI& v = *m_view;
  auto bind = [](const engine::Handle<engine::GameObject>& go, std::function<void(engine::GameObject*)> fn) {
    if (go) qvui::OnClick(go.Get(), std::move(fn));
  };
  bind(v.m_closeBtn, [this](engine::GameObject* b) { OnClickCloseButton(b); });
  for (const auto& btn : m_VXArray) bind(btn, [this](engine::GameObject* b) { OnClickGetFruitBtn(b); });
  bind(v.m_challenge, [this](engine::GameObject* b) { OnClickGoGame(b); });
  if (v.m_titleLabel) v.m_titleLabel->set_text(Request().goGameTitleName);

  // The challenge button is a child of Attack, so a defence window has none and is left by its
  // close button.
  if (IsDefend()) {
    if (v.m_body) v.m_body->transform().localPosition = {0, -120, 0};
    SetActive(v.m_attack, false);
    SetActive(v.m_defend, true);
  } else {
    SetActive(v.m_attack, true);
    SetActive(v.m_defend, false);
  }
  // 0 means that no position is waiting for a held item.
  m_GetItemIds = 0;
  m_GoTeam = kEmptyTeam;
  m_OpenTotal = 6;
  m_typeNum = static_cast<int32_t>(Request().goGametype);

  m_GoTeam = StartingTeam();
  if (m_typeNum == FORMATION_PVP3) {
    if (m_VxPanel) m_VxPanel->transform().localPosition = {0, 196, 0};
    for (const auto& b : m_VXArray) SetActive(b, false);
  } else if (IsGymMode(m_typeNum)) {
    auto [key, element] = GymElement(m_typeNum);
    // SetPetListYes later keeps only creatures with this element as their first or second type.
    m_GetPetType = element;
    SetActive(v.m_tip2, true);
    SetActive(v.m_tip1, false);
    std::string tip = uikit::Localization::Get("ACTIVITY_TITLE_567");
    const std::string name = uikit::Localization::Get(key);
    // Only the first '&' is replaced by the element's name; a text without one is shown unchanged.
    if (auto at = tip.find('&'); at != std::string::npos) tip.replace(at, 1, name);
    if (v.m_tip2Label) v.m_tip2Label->set_text(tip);
  } else if (m_typeNum == FORMATION_SEND_TASK) {
    for (const auto& b : m_VXArray) SetActive(b, false);
    const std::optional<int32_t> task = SendTaskId();
    // Without a task id the panel stays as it is, while the creature list below is still built.
    if (m_sendInfo && task) {
      m_sendInfo->gameObject()->SetActive(true);
      m_sendInfo->SetUIData(*task, GetSendCardList(Data().GetFormationSend().m_FormationInfo));
    }
  } else if (m_typeNum == FORMATION_MINE) {
    // This mode opens three of the six positions; the limit also stops OnClickPvpList from adding
    // a fourth creature.
    m_OpenTotal = 3;
  }

  if (Request().goGameOpenStyle == GOGAMEOPEN_YES) {
    SetPetListYes();
  } else {
    // This open style drops the stored team, so SetPetListNo has no members to place or mark.
    m_GoTeam = kEmptyTeam;
    SetPetListNo();
  }
  SetVXPanel();
}

void QVEnterGameUIMgr::SetVXPanel(int32_t) {
  if (!m_view) return;
  // Positions with an index below m_OpenTotal are shown: with 3, Pos1 to Pos3 are on and Pos4 to
  // Pos6 off.
  for (size_t i = 0; i < 6; ++i) SetActive(m_view->m_positions[i], static_cast<int32_t>(i) < m_OpenTotal);
}

// Brings the text to exactly six entries, which is what lets callers index the split result by
// position.
std::string QVEnterGameUIMgr::GetTeam() const { return JoinSix(SplitKeepingEmpty(m_GoTeam)); }

int32_t QVEnterGameUIMgr::GetUpTeamTotal() const {
  int32_t n = 0;
  // Counts every entry other than "0", so "5,0,9,0,0,0" gives 2. An empty entry would count as a
  // member, hence the need for the filled-up form that JoinSix writes.
  for (const std::string& e : SplitKeepingEmpty(m_GoTeam)) n += e != "0";
  return n;
}

std::vector<protocol::Card> QVEnterGameUIMgr::GetSendCardList(const std::string& formation) const {
  std::vector<protocol::Card> out;
  for (const std::string& e : SplitKeepingEmpty(formation)) {
    int64_t id = 0;
    if (e == "0" || e.empty() || !ParseId(e, id)) continue;
    // An id the player no longer has is left out, so the result can be shorter than the team.
    if (auto card = Mgr().GetPbCard(id)) out.push_back(*card);
  }
  return out;
}

// Returns a reference either to the request's list or to the caller's own vector, which is filled
// on the way. The caller must keep that vector alive and unchanged while it uses the result.
const std::vector<protocol::Card>& QVEnterGameUIMgr::Source(std::vector<protocol::Card>& all) const {
  if (IsChampionRoad()) return Request().goGameCard;
  all.clear();
  for (const auto& c : Mgr().GetPbCharacterList())
    if (c) all.push_back(*c);
  return all;
}

void QVEnterGameUIMgr::RaiseQuality(engine::GameObject* slot) const { QVUICharacterReviewSlot::RaiseQualityLook(slot); }

void QVEnterGameUIMgr::SetBlood(engine::GameObject* bar, const protocol::Card& card) const {
  if (!bar) return;
  bar->SetActive(true);
  auto* progress = bar->GetComponent<uikit::UIProgressBar>();
  engine::GameObject* spriteGo = bar->Find("Blood2");
  auto* sprite = spriteGo ? spriteGo->GetComponent<uikit::UISprite>() : nullptr;
  const float r = HpRatio(card);
  // The bar stops at 0 for a negative share, and the sprite then keeps its look. Otherwise a share
  // below 0.15 takes "008" and one below 0.45 takes "007": 30 of 200 HP is exactly 0.15 and gets
  // "007". From 0.45 up the layout's own sprite stays.
  if (progress) progress->set_value(r < 0 ? 0 : r);
  if (sprite && r >= 0 && r < 0.15f) sprite->set_spriteName("008");
  else if (sprite && r >= 0.15f && r < 0.45f) sprite->set_spriteName("007");
}

// Puts an item icon on the button of a position counted from 1 and records it under the same
// number. An existing entry is simply overwritten, so a caller that replaces an icon destroys the
// old one first.
engine::GameObject* QVEnterGameUIMgr::MakeItemIcon(int32_t position, int32_t itemId) {
  if (position < 1 || position > 6 || !m_VXArray[static_cast<size_t>(position - 1)]) return nullptr;
  engine::GameObject* icon = QVUISystem::GetResourcesObj(kItemIconAsset, m_VXArray[static_cast<size_t>(position - 1)].Get());
  if (!icon) return nullptr;
  icon->set_name(std::to_string(itemId));
  icon->transform().localPosition = {0, 0, 0};
  icon->transform().localScale = {0.55f, 0.55f, 0.55f};
  if (engine::GameObject* amount = icon->Find("UIItemIconSet(Clone)/AmountLabel")) amount->SetActive(false);
  // With its touch box off, the icon does not take presses meant for the button under it.
  SetTouchBox(icon, 0, 0, false);
  m_DicGetItem[position] = icon;
  return icon;
}

// Works in three steps: tidy the team text, place its members on the positions, then build the
// scroll list of creatures to choose from. The tidying comes first because both later steps read
// the same entries.
void QVEnterGameUIMgr::SetPetListYes() {
  if (!m_view || !m_view->m_body) return;
  const bool champion = IsChampionRoad();
  engine::GameObject* view = UI().AddScrollView(1, m_view->m_body.Get(), {-44, -15, 0}, {0, -18, 760, 258}, {0, 54, 0},
                                                6, 120, champion ? 120.0f : 110.0f, m_DicAwardGoGameView, 0);
  std::vector<std::string> entries = SplitKeepingEmpty(m_GoTeam);
  std::vector<protocol::Card> all;
  // A copy, because the dispatch filter removes entries from it. The candidate pointers further
  // down point into this copy, so it must not change once they are collected.
  std::vector<protocol::Card> source = Source(all);
  if (m_typeNum == FORMATION_SEND_TASK) {
    // Creatures that GetIsSendTask reports are taken out, except those already in this team, which
    // must stay visible so that they can be removed.
    std::erase_if(source, [&](const protocol::Card& c) {
      return Data().GetIsSendTask(c.id) && std::find(entries.begin(), entries.end(), std::to_string(c.id)) == entries.end();
    });
  }
  if (champion) {
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
      int64_t id = 0;
      if (entries[i] == "0" || !ParseId(entries[i], id)) continue;
      auto card = Mgr().GetPbCard(id);
      if (card && card->level <= 9) entries[i] = "0";
    }
  }
  // Move the team up: every gap takes the next member after it.
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    if (entries[i] != "0") continue;
    for (size_t j = i + 1; j < entries.size(); ++j) {
      if (entries[j] != "0" && !entries[j].empty()) {
        std::swap(entries[i], entries[j]);
        break;
      }
    }
  }
  // Written back so that later clicks work on the moved-up team and not on the stored one.
  m_GoTeam = JoinSix(entries);
  entries = SplitKeepingEmpty(m_GoTeam);

  int32_t n = 0;
  for (const std::string& e : entries) {
    if (e == "0") continue;
    auto it = std::find_if(source.begin(), source.end(), [&](const protocol::Card& c) { return std::to_string(c.id) == e; });
    if (it == source.end()) continue;
    ++n;
    // Positions and held items count from 1 but placed icons from 0: the first member stands at
    // Position(1), has key 0 in m_DicAwardGoGame1 and key 1 in m_DicGetItem.
    engine::GameObject* pos = Position(n);
    if (!pos) continue;
    auto card = std::make_shared<protocol::Card>(*it);
    engine::GameObject* slot = QVUICharacterReviewSlot::CreateByCardInfo(card, true, pos);
    if (!slot) continue;
    slot->transform().localPosition = {0, 0, 0};
    slot->transform().localScale = {0.9f, 0.9f, 0.9f};
    SetTouchBox(slot, 120, 110, true);
    RaiseQuality(slot);
    if (champion)
      SetBlood(pos->Find("Blood"), *it);
    else if (auto* cs = slot->GetComponent<QVUICharacterBaseSlot>())
      cs->SetStatusSprite("");
    // The id serves as the object's name; OnClickPvpList and RemovePvpList find a placed icon and
    // its list entry by comparing names.
    slot->set_name(e);
    m_DicAwardGoGame1[n - 1] = slot;
    if (const auto* item = Mgr().GetCardTakeExpendItemInfo(*it)) MakeItemIcon(n, item->m_id);
    qvui::OnClick(slot, [this](engine::GameObject* go) { OnClickRemovePvpList(go); });
  }

  // Tested only here, so the team is still placed when the scroll list could not be made.
  if (!view) return;
  if (auto* panel = view->GetComponent<uikit::UIPanel>()) panel->depth = 111;
  engine::GameObject* grid = view->Find("Grid");
  // Up to five creatures are set in a row by hand, and the grid is switched off so that it does
  // not move them. The entries stand 120 apart from -300: the first at -300, the third at -60.
  const bool manual = source.size() <= 5;
  if (grid && manual) {
    if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->set_enabled(false);
  }

  std::vector<const protocol::Card*> candidates;
  // Keeps creatures that IsImprMat or GetPetIsFetters reports out of the list in every mode.
  auto free = [](const protocol::Card& c) {
    return !Mgr().IsImprMat(&c) && !Data().GetPetIsFetters(c.id);
  };
  if (champion) {
    std::vector<const protocol::Card*> alive, fainted;
    for (const auto& c : source)
      if (free(c)) (c.hp != 0 ? alive : fainted).push_back(&c);
    // Orders by share of HP and then by level, both falling. Creatures with 50% at level 20, 100%
    // at level 12 and 100% at level 30 end up as 100%/30, 100%/12, 50%/20. The fainted ones follow
    // in their source order.
    for (size_t i = 0; i < alive.size(); ++i) {
      for (size_t j = i + 1; j < alive.size(); ++j) {
        const float ri = HpRatio(*alive[i]), rj = HpRatio(*alive[j]);
        if (rj > ri || (rj == ri && alive[j]->level > alive[i]->level)) std::swap(alive[i], alive[j]);
      }
    }
    candidates = alive;
    candidates.insert(candidates.end(), fainted.begin(), fainted.end());
  } else {
    const bool byElement = m_typeNum == FORMATION_PVP_ROAD_MUSEUM || IsGymMode(m_typeNum);
    // One pass for each quality from 21 down lists the highest first and keeps the source order
    // within a quality. A quality outside 1 to 21 is not listed.
    for (int32_t q = 21; q >= 1; --q) {
      for (const auto& c : source) {
        if (c.quality != q || !free(c)) continue;
        if (byElement) {
          const auto* s = Mgr().GetLocalCharacter(c);
          // One matching type of the two is enough; a creature without species data cannot be
          // matched and is left out.
          if (!s || (s->m_elementType1 != m_GetPetType && s->m_elementType2 != m_GetPetType)) continue;
        }
        candidates.push_back(&c);
      }
    }
  }

  // The fight league takes creatures from level 1, the other modes from level 10.
  const int32_t minLv = m_typeNum == FORMATION_PVP_FIGHELEAGUE ? 1 : 10;
  engine::GameObject* tpl = engine::Resources::Load(champion ? kBloodEntryAsset : kEntryAsset);
  if (!tpl) engine::Debug::LogError(std::string("QVEnterGameUIMgr: asset ") + (champion ? kBloodEntryAsset : kEntryAsset) + " is missing");
  int32_t p = 0;
  for (size_t idx = 0; tpl && grid && idx < candidates.size(); ++idx) {
    const protocol::Card& c = *candidates[idx];
    // The skipped creature does not advance p, so the row has no hole, although the map keys,
    // which follow idx, do.
    if (c.level < minLv) continue;
    engine::GameObject* entry = QVUISystem::InstantiateObject(tpl, grid);
    entry->set_name(std::to_string(c.id));
    entry->transform().localPosition = manual ? engine::Vector3{p * 120.0f - 300.0f, 0, 0} : engine::Vector3{0, 0, 0};
    entry->transform().localScale = engine::Vector3::one();
    SetTouchBox(entry, 120, 110, true);
    if (engine::GameObject* bg = entry->Find("Bg")) bg->SetActive(true);
    if (engine::GameObject* slot = QVUICharacterReviewSlot::CreateByCardInfo(std::make_shared<protocol::Card>(c), true, entry)) {
      slot->transform().localPosition = {0, 0, 0};
      slot->transform().localScale = {0.9f, 0.9f, 0.9f};
      // The inner cell gives up its touch box so that the press lands on the entry, which holds
      // the click handler and the id.
      SetTouchBox(slot, 0, 0, false);
      RaiseQuality(slot);
      if (!champion) {
        if (auto* cs = slot->GetComponent<QVUICharacterBaseSlot>()) cs->SetStatusSprite("");
      }
    }
    if (champion) SetBlood(entry->Find("Blood"), c);
    // More than decoration: OnClickPvpList reads this mark to decide whether a click adds or
    // removes the creature.
    if (engine::GameObject* select = entry->Find("Select"))
      select->SetActive(std::find(entries.begin(), entries.end(), std::to_string(c.id)) != entries.end());
    m_DicAwardGoGame[static_cast<int>(idx)] = entry;
    auto* listener = uikit::UIEventListener::Get(entry);
    qvui::OnClick(listener->gameObject(), [this](engine::GameObject* go) { OnClickPvpList(go); });
    // In dispatch mode a press also refreshes the requirement panel, and each entry shows the
    // creature's power.
    if (m_typeNum == FORMATION_SEND_TASK) {
      listener->onPress = [this](engine::GameObject* go, bool pressed) { OnClicPetButton(go, pressed); };
      if (engine::GameObject* fight = entry->Find("Fight")) {
        auto* badge = fight->GetComponent<QVSendUpPet>();
        (badge ? badge : fight->AddComponent<QVSendUpPet>())->SetData(c);
      }
    }
    ++p;
  }
  if (grid && !manual) {
    // The grid lays out its children once, after the last one has been added.
    if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
  }
  // p counts the entries really shown, so the tip also appears when the level limit removed every
  // candidate.
  if (p == 0) SetActive(m_view->m_tip, true);
}

// The list for a window that opens without a team. It applies its filters before counting, sorts
// by quality from 15 down and sets no marks, since nobody is placed yet.
void QVEnterGameUIMgr::SetPetListNo() {
  if (!m_view || !m_view->m_body) return;
  engine::GameObject* view = UI().AddScrollView(1, m_view->m_body.Get(), {-44, -15, 0}, {0, -18, 760, 258}, {0, 54, 0},
                                                6, 120, 110, m_DicAwardGoGameView, 0);
  engine::GameObject* grid = view ? view->Find("Grid") : nullptr;
  std::vector<protocol::Card> all;
  const std::vector<protocol::Card>& source = Source(all);
  std::vector<const protocol::Card*> placed;
  for (int32_t q = 15; q >= 1; --q)
    for (const auto& c : source)
      if (c.quality == q && !Mgr().IsImprMat(&c) && !Data().GetPetIsFetters(c.id) && c.level >= 10) placed.push_back(&c);
  // Counts only the creatures that passed the filter, so the row is set by hand whenever at most
  // five will be shown.
  const bool manual = placed.size() <= 5;
  if (grid && manual) {
    if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->set_enabled(false);
  }
  engine::GameObject* tpl = engine::Resources::Load(IsChampionRoad() ? kBloodEntryAsset : kEntryAsset);
  int32_t p = 0;
  for (const protocol::Card* c : placed) {
    if (!tpl || !grid) break;
    engine::GameObject* entry = QVUISystem::InstantiateObject(tpl, grid);
    entry->set_name(std::to_string(c->id));
    entry->transform().localPosition = manual ? engine::Vector3{p * 120.0f - 300.0f, 0, 0} : engine::Vector3{0, 0, 0};
    SetTouchBox(entry, 120, 110, true);
    if (engine::GameObject* slot = QVUICharacterReviewSlot::CreateByCardInfo(std::make_shared<protocol::Card>(*c), true, entry)) {
      slot->transform().localScale = {0.9f, 0.9f, 0.9f};
      SetTouchBox(slot, 0, 0, false);
      RaiseQuality(slot);
    }
    if (IsChampionRoad()) {
      if (engine::GameObject* bar = entry->Find("Blood")) {
        auto* progress = bar->GetComponent<uikit::UIProgressBar>();
        engine::GameObject* s = bar->Find("Blood2");
        auto* sprite = s ? s->GetComponent<uikit::UISprite>() : nullptr;
        // This list reads the card's own percentage instead of working out the share, with limits
        // of its own: 40 fills the bar to 0.4 and takes "007", 29 takes "008", and 50 keeps the
        // layout's sprite.
        const int32_t pct = c->hpPercent;
        if (progress) progress->set_value(pct < 0 ? 0.0f : static_cast<float>(pct) / 100.0f);
        if (sprite && pct >= 0 && pct < 30) sprite->set_spriteName("008");
        else if (sprite && pct >= 30 && pct < 50) sprite->set_spriteName("007");
      }
    }
    m_DicAwardGoGame[p] = entry;
    qvui::OnClick(entry, [this](engine::GameObject* go) { OnClickPvpList(go); });
    ++p;
  }
  if (p == 0) SetActive(m_view->m_tip, true);
}

void QVEnterGameUIMgr::SetTeamEntries(std::vector<std::string> entries) { m_GoTeam = JoinSix(entries); }

// Works as a switch: a marked entry leaves the team and an unmarked one takes the first gap. An
// object whose name is not an id is ignored.
void QVEnterGameUIMgr::OnClickPvpList(engine::GameObject* entry) {
  if (!entry) return;
  int64_t id = 0;
  if (!ParseId(entry->name(), id)) return;
  std::vector<protocol::Card> all;
  const std::vector<protocol::Card>& source = Source(all);
  auto card = std::find_if(source.begin(), source.end(), [&](const protocol::Card& c) { return c.id == id; });
  engine::GameObject* select = entry->Find("Select");
  if (select && select->activeSelf()) {
    for (auto& [k, icon] : m_DicAwardGoGame1) {
      if (icon && icon->name() == entry->name()) {
        RemovePvpList(icon.Get());
        return;
      }
    }
    return;
  }
  // A full team ignores the click. Below the limit, the first gap is sure to lie among the open
  // positions: with two members and three positions open, its index is at most 2.
  if (GetUpTeamTotal() >= m_OpenTotal) return;
  // In this mode a creature without HP, or one missing from the request's list, is turned away
  // with a message.
  if (IsChampionRoad() && (card == source.end() || HpRatio(*card) <= 0)) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("ACTIVITY_TITLE_307"));
    return;
  }
  std::vector<std::string> entries = SplitKeepingEmpty(GetTeam());
  auto gap = std::find(entries.begin(), entries.end(), "0");
  if (gap == entries.end()) return;
  // With "5,0,9,0,0,0" the gap is index 1, so the icon goes to Position(2) and is stored under key
  // 1, while its held item is stored under 2.
  const int32_t k = static_cast<int32_t>(gap - entries.begin());
  engine::GameObject* pos = Position(k + 1);
  if (!pos) return;
  engine::GameObject* copy = QVUISystem::InstantiateObject(entry, pos);
  copy->set_name(entry->name());
  copy->transform().localPosition = {0, 0, 0};
  *gap = entry->name();
  // Marked only after the copy was made, so the icon on the position does not carry the mark.
  if (select) select->SetActive(true);
  qvui::OnClick(copy, [this](engine::GameObject* go) { OnClickRemovePvpList(go); });
  if (card != source.end()) {
    if (const auto* item = Mgr().GetCardTakeExpendItemInfo(*card)) MakeItemIcon(k + 1, item->m_id);
  }
  m_DicAwardGoGame1[k] = copy;
  SetTeamEntries(entries);
}

// Undoes everything placing a creature did: team entry, HP bar, held-item icon, list mark and
// stored icon handle. Both a click on the placed icon and one on the marked entry end up here.
void QVEnterGameUIMgr::RemovePvpList(engine::GameObject* icon) {
  if (!icon) return;
  // A defence team must keep at least one member, so the last one is refused with a message.
  if (IsDefend() && GetUpTeamTotal() < 2) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("ACTIVITY_TITLE_320"));
    return;
  }
  const std::string name = icon->name();
  std::vector<std::string> entries = SplitKeepingEmpty(GetTeam());
  auto at = std::find(entries.begin(), entries.end(), name);
  // The place becomes a gap and nobody moves up: "5,7,9,0,0,0" without 7 is "5,0,9,0,0,0". The
  // other icons therefore still match their entries.
  if (at != entries.end()) {
    *at = "0";
    const int32_t position = static_cast<int32_t>(at - entries.begin()) + 1;
    if (engine::GameObject* pos = Position(position)) {
      if (engine::GameObject* blood = pos->Find("Blood")) blood->SetActive(false);
    }
    if (auto it = m_DicGetItem.find(position); it != m_DicGetItem.end() && it->second) {
      engine::Destroy(it->second.Get());
      // The handle is emptied at once, so that neither a later reply nor the next cleanup destroys
      // the same icon again.
      it->second = nullptr;
    }
  }
  for (auto& [k, entry] : m_DicAwardGoGame) {
    if (!entry || entry->name() != name) continue;
    if (engine::GameObject* select = entry->Find("Select")) select->SetActive(false);
  }
  // Compared by object and not by key, because the caller passes only the icon.
  for (auto& [k, go] : m_DicAwardGoGame1)
    if (go.Get() == icon) go = nullptr;
  engine::Destroy(icon);
  SetTeamEntries(entries);
  RefreshSendLater();
}

// The task belongs to the dispatch main window. Without that window there is no value, and callers
// leave the panel alone.
std::optional<int32_t> QVEnterGameUIMgr::SendTaskId() const {
  std::optional<int32_t> task = QVActivityScreens::Get().DispatchTaskId();
  if (!task) engine::Debug::LogWarning("QVEnterGameUIMgr: no dispatch main window to ask for its task");
  return task;
}

void QVEnterGameUIMgr::RefreshSendLater() {
  if (m_typeNum != FORMATION_SEND_TASK) return;
  // The short delay lets the click that belongs to a press change the team first; SetSendData then
  // reads the team as it is when the timer fires.
  QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_2, 0.05f, [this] { SetSendData(); });
}

// Press and release are treated alike, so both ask for a refresh of the panel.
void QVEnterGameUIMgr::OnClicPetButton(engine::GameObject* entry, bool) {
  if (m_typeNum != FORMATION_SEND_TASK || !entry) return;
  int64_t id = 0;
  if (ParseId(entry->name(), id)) m_sendPetid = id;
  RefreshSendLater();
}

void QVEnterGameUIMgr::SetSendData() {
  if (m_typeNum != FORMATION_SEND_TASK || !m_sendInfo) return;
  const std::optional<int32_t> task = SendTaskId();
  if (task) m_sendInfo->SetUIData(*task, GetSendCardList(GetTeam()));
}

// The button carries its position, from 1 to 6, as text in its "data" label. Anything else there
// is logged and ends the click, because the number is used as an index below.
void QVEnterGameUIMgr::OnClickGetFruitBtn(engine::GameObject* button) {
  engine::GameObject* dataGo = button ? button->Find("data") : nullptr;
  auto* label = dataGo ? dataGo->GetComponent<uikit::UILabel>() : nullptr;
  int64_t s = 0;
  if (!label || !ParseId(label->text(), s) || s < 1 || s > 6) {
    engine::Debug::LogError("QVEnterGameUIMgr: a held-item button without its position number");
    return;
  }
  const std::vector<std::string> entries = SplitKeepingEmpty(GetTeam());
  int64_t id = 0;
  const std::string& e = entries[static_cast<size_t>(s - 1)];
  // A gap and an id the player no longer owns both lead to the message, since there is no creature
  // to give an item to.
  auto card = e != "0" && ParseId(e, id) ? Mgr().GetPbCard(id) : nullptr;
  if (!card) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("ACTIVITY_TITLE_171"));
    return;
  }
  // Remembered until the 1411 reply, when OnEnterGameUIResp puts the new icon on this position.
  m_GetItemIds = static_cast<int32_t>(s);
  // The formation screen follows the put-on reply itself.
  auto held = Mgr().GetPbCharacter(card->id);
  QVItemScreens::Get().ChooseCarriedItem(QVItemScreens::kFruit, nullptr, nullptr,
                                     held ? held : std::make_shared<protocol::Card>(*card), 1);
  RefreshSendLater();
}

void QVEnterGameUIMgr::OnEnterGameUIResp() {
  QVUIDataMgr& d = Data();
  // An item id of 0 means that no item was chosen, so the reply changes nothing here.
  if (d.getItemId() == 0) return;
  if (m_GetItemIds >= 1 && m_GetItemIds <= 6) {
    // MakeItemIcon overwrites the stored handle, so the previous icon has to be destroyed before
    // it.
    if (auto it = m_DicGetItem.find(m_GetItemIds); it != m_DicGetItem.end() && it->second) engine::Destroy(it->second.Get());
    MakeItemIcon(m_GetItemIds, static_cast<int32_t>(d.getItemId()));
  }
  // Both values are used up here; left set, the next 1411 reply would place the same icon again.
  d.getItemId() = 0;
  m_GetItemIds = 0;
}

// Sends the chosen team to whoever opened the window and then closes it; an empty team gets a
// message and the window stays open. The button belongs to the attack style, in which CloseUI adds
// no broadcast, so the team goes out once.
void QVEnterGameUIMgr::OnClickGoGame(engine::GameObject*) {
  const bool empty = m_GoTeam == kEmptyTeam;
  if (m_typeNum == FORMATION_PVP3) {
    if (empty) {
      QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("ACTIVITY_TITLE_153"));
      return;
    }
    Messenger::Broadcast<std::string>(QVMacro::CAST_GOGAME_VlANE_FORMATION, m_GoTeam);
    CloseUI();
    return;
  }
  // These modes have no start action here: the click does nothing and the window stays open.
  if (m_typeNum <= 4) return;
  if (empty) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("ACTIVITY_TITLE_153"));
    return;
  }
  Messenger::Broadcast<std::string>(QVMacro::CAST_GOGAME_MUSEUM_FORMATION, m_GoTeam);
  CloseUI();
}

void QVEnterGameUIMgr::OnClickCloseButton(engine::GameObject*) {
  if (m_view) m_view->SetUIData();
  CloseUI();
}

// Closes the window in either style, but hands the team over only for a defence. Depending on the
// mode that is a broadcast, a save request, a change of the stored team or several of these. An
// attack team left by the close button is dropped.
void QVEnterGameUIMgr::CloseUI() {
  UI().DelUI(kUIName);
  if (!IsDefend()) return;
  QVUIDataMgr& d = Data();
  switch (m_typeNum) {
    case FORMATION_PVP: UpdatePvPFormation(); break;
    case FORMATION_PVP2:
      Messenger::Broadcast<std::string>(QVMacro::CAST_GOGAME_FORMATION, m_GoTeam);
      d.GetFormationPVP2().m_FormationInfo = m_GoTeam;
      break;
    case FORMATION_PVP3: Messenger::Broadcast<std::string>(QVMacro::CAST_GOGAME_VlANE_FORMATION, m_GoTeam); break;
    case FORMATION_PVP_FIGHELEAGUE:
      // The save must come before the stored team is overwritten: it compares the two texts, and
      // after the assignment they would be equal and nothing would be sent. The
      // UNION_PVE_FORMATION case depends on the same order.
      UpdatePvPFightFormation();
      d.GetFormationFightLeague().m_FormationInfo = m_GoTeam;
      Messenger::Broadcast<std::string>(QVMacro::CAST_GOGAME_FIGHRLEGUEFORMATION, m_GoTeam);
      break;
    case FORMATION_PVP_ANIMAT: Messenger::Broadcast<std::string>(QVMacro::CAST_GOGAME_ANIMAT_FORMATION, m_GoTeam); break;
    case FORMATION_SEND_TASK: Messenger::Broadcast<std::string>(QVMacro::CAST_GOGAME_SEND_TASK, GetTeam()); break;
    case UNION_PVE_FORMATION:
      UpdatePvPFormation(UNION_PVE_FORMATION);
      d.GetUnionPveFormation().m_FormationInfo = GetTeam();
      break;
    case FORMATION_MINE: Messenger::Broadcast<std::string>(QVMacro::CAST_GOGAME_MINE_FORMATION, m_GoTeam); break;
    default:
      // Of the modes not listed above, only the gym ones announce their team; the others just
      // close.
      if (IsGymMode(m_typeNum)) Messenger::Broadcast<std::string>(QVMacro::CAST_GOGAME_MUSEUM_FORMATION, m_GoTeam);
      break;
  }
}

void QVEnterGameUIMgr::SaveIfChanged(int32_t wireType, const std::string& team, const std::string& stored) {
  // The texts are compared as they stand, so "5,7,0,0,0,0" differs from a stored "5,7" and is sent
  // although the members are the same. An unchanged team costs no request.
  if (team == stored) return;
  protocol::UpdateFormationCS msg;
  protocol::Formation& f = msg.formations.emplace_back();
  f.type = wireType;
  f.info = team;
  msg.usePVEFormation = false;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_UPDATE_FORMATION_1502), msg, true);
}

void QVEnterGameUIMgr::UpdatePvPFormation() {
  SaveIfChanged(FORMATION_PVP, m_GoTeam, Data().GetFormationPVP().m_FormationInfo);
}

void QVEnterGameUIMgr::UpdatePvPFightFormation() {
  SaveIfChanged(FORMATION_PVP_FIGHELEAGUE, m_GoTeam, Data().GetFormationFightLeague().m_FormationInfo);
}

// The mode is used only as the type in the request; the comparison is with the union PvE team
// whatever mode is passed. The one call here passes UNION_PVE_FORMATION, which fits that.
void QVEnterGameUIMgr::UpdatePvPFormation(int32_t mode) {
  SaveIfChanged(mode, GetTeam(), Data().GetUnionPveFormation().m_FormationInfo);
}
