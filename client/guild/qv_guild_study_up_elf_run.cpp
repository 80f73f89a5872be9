// The creature study-up window.
#include "client/guild/qv_guild_study_up_elf_run.h"

#include <algorithm>

#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/guild/qv_guild_feature_rules.h"
#include "client/guild/qv_guild_mgr.h"
#include "client/guild/qv_guild_study_run.h"
#include "client/guild/union_data_logic.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

using qvguild::ProtocolId;
using uikit::Localization;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ToInt;

namespace {

// Lets the player pick creatures for the guild's research of one element, adds up their worth and
// sends them off after a confirmation. Start fills the level and the candidate list, and taps on
// cells change m_SelectPet and the totals. The up button opens the confirmation, whose yes button
// copies the selection to m_Sent and sends request 9029. While m_Sent is not empty an answer is
// awaited, and both yes and no are ignored. Success removes the sent creatures and rebuilds the
// list; a refusal empties m_Sent and leaves the rest for another try.
constexpr const char* kObj[5] = {"Body/CloseBtn", "Body/Progress", "Body/Content", "Body/Content/NoPetTip",
                                 "Body/UpBtn"};
constexpr const char* kLabel[5] = {"Body/Title", "Body/Lv", "Body/AllExp", "Body/AllGx", "Body/Progress/Label"};

QVCharacterDataMgr* Creatures() { return QVCharacterDataMgr::SharedInstance(); }

// Scroll views sit under key 0 of their map. Without a view or a UIPanel on it the call does
// nothing.
void SetPanelDepth(qvguild::ObjectMap& map, int depth) {
  auto it = map.find(0);
  if (it == map.end() || !it->second) return;
  if (auto* panel = it->second->GetComponent<uikit::UIPanel>()) panel->depth = depth;
}

// The worth of one creature of `rarity`: the first research row of it.
const LocalDataProto::QVResearchSysData* WorthOf(int32_t rarity) {
  // The loop has to bind by reference, because the address of the row is handed out; a copy would
  // be gone after the loop step.
  if (const auto* elf = qvguild::ElfCenter())
    for (const auto& row : elf->m_QVResearchSysDatalist)
      if (row.m_zumiRarity == rarity) return &row;
  // Reached without a table or without a row for the rarity. A tap then still selects the creature
  // but leaves the totals as they are.
  return nullptr;
}

// The element badge of a cell ("NewIcon/Style01" or "Style02").
void Badge(engine::GameObject* cell, const std::string& style, int32_t element) {
  const std::string path = "NewIcon/" + style;
  qvui::Show(cell, path, true);
  qvui::SetSprite(cell, path + "/SkillIcon", "element_type_" + std::to_string(element));
  qvui::SetText(cell, path + "/SkillILabel", Localization::Get("ELEMENT_TYPE_" + std::to_string(element)));
}

}  // namespace

// Read from the shared store on each call; a tap on a grade row of the study panel puts it there,
// so it has to be set before this window is created.
int32_t QVGuildStudyUpElfRun::Element() const { return UnionDataLogic::Instance()->studyUpElf(); }

bool QVGuildStudyUpElfRun::OfElement(const LocalDataProto::QVLocalCharacterInfo& species) const {
  // Either element is enough: a species with elements 1 and 5 counts as one of element 5 and earns
  // the factor.
  return species.m_elementType1 == Element() || species.m_elementType2 == Element();
}

void QVGuildStudyUpElfRun::SetLabel(int index, const std::string& text) { qvui::SetLabel(m_Label[index].Get(), text); }

void QVGuildStudyUpElfRun::Awake() {
  engine::GameObject* go = gameObject();
  // The handles take the order of the path arrays and are used by number from here on, such as 2
  // for the content, 3 for the empty-list tip and 4 for the up button. Reordering the paths means
  // changing those numbers too.
  qvui::FindAll(go, kObj, m_Obj);
  qvui::FindAll(go, kLabel, m_Label);
  qvui::OnClick(m_Obj[0].Get(), [this](engine::GameObject*) { OnClickCloseBtn(); });
  qvui::OnClick(m_Obj[4].Get(), [this](engine::GameObject*) { OnClickUpElfBtn(); });

  const int32_t element = Element();
  const auto& items = QVGuildStudyRun::GulidItemID;
  if (engine::GameObject* icon = qvui::PlaceAsset("Windows/QVItemIcon", "guild", m_Obj[2].Get(), "QVItemIcon")) {
    icon->transform().localPosition = {-438, 152, 0};
    icon->transform().localScale = {1, 1, 1};
    if (auto* slot = icon->GetComponent<QVRegnRun>()) {
      // The element is used as an index into the item table, so it is checked against both ends.
      // Outside the range the slot stays without an item and the window opens all the same.
      if (element >= 0 && element < static_cast<int32_t>(items.size())) slot->Create(items[element]);
      else engine::Debug::LogWarning("study-up: element " + std::to_string(element) + " has no icon");
      slot->HideAmountLabel(true);
    }
    qvui::Show(icon, "BgSprite", false);
    if (auto* box = icon->GetComponent<engine::BoxCollider>()) box->set_enabled(false);
  }
  SetLabel(0, Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(element)) + Localization::Get("ACTIVITY_TITLE_484"));
  // Taken once, so a creature is worth the same when it is deselected as when it was selected.
  m_DoblueExp = qvguild::StudyUpFactor();
}

void QVGuildStudyUpElfRun::OnEnable() {
  // Listening lasts from OnEnable to OnDisable. The handlers capture `this`, so Stop has to end it
  // when the window goes.
  m_replies
      .OnDone(
          ProtocolId::E_RECHARGE_GUILD_MSG_9029, [this] { OnSent(); },
          [this](const qvguild::Rsp& rsp) {
            // Emptying m_Sent makes the yes and no buttons work again. The selection, the totals
            // and the open confirmation stay as they were.
            m_Sent.clear();
            QVReplyTable::ShowRefusal(rsp);
          })
      .On<protocol::AllianceResearchInfoSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9028,
                                            [this](const protocol::AllianceResearchInfoSC& msg) { GuildStudyUpElfResp(msg); })
      .Listen(this);
}

void QVGuildStudyUpElfRun::GuildStudyUpElfResp(const protocol::AllianceResearchInfoSC& msg) {
  protocol::AllianceResearchInfoSC& store = UnionDataLogic::Instance()->allianceResearchInfoSC();
  // Just these two lists are replaced in the store, which the study panel shares. The redraw
  // covers level and progress, so a reply does not disturb the player's selection.
  store.attrs = msg.attrs;
  store.unlockIds = msg.unlockIds;
  SetUIData1();
}

void QVGuildStudyUpElfRun::OnDisable() {
  m_replies.Stop();
}

void QVGuildStudyUpElfRun::Start() {
  SetUIData1();
  SetUIData();
}

void QVGuildStudyUpElfRun::OnClickCloseBtn() { QVUISystem::Instance()->DelUI("QVGuildStudyUpElf"); }

void QVGuildStudyUpElfRun::SetUIData1() {
  const auto& attrs = UnionDataLogic::Instance()->allianceResearchInfoSC().attrs;
  auto it = std::find_if(attrs.begin(), attrs.end(),
                         [this](const protocol::AllianceResearchAttr& a) { return a.attrId == Element(); });
  // Without an attribute for the element the level, the progress text and the bar keep what they
  // showed before.
  if (it == attrs.end()) return;
  SetLabel(1, Localization::Format("LEVEL", it->level));
  const int32_t need = QVGuildStudyRun::GradeNeed(it->level);
  // A need of 0 marks the top grade and shows its own text. Otherwise level 3 with 150 experience
  // and a need of 400 gives "150/400".
  SetLabel(4, need != 0 ? std::to_string(it->exp) + "/" + std::to_string(need) : Localization::Get("LEVEL_TOP"));
  qvui::SetBar(gameObject(), kObj[1], qvguild::StudyBar(it->exp, need));
}

void QVGuildStudyUpElfRun::ClearSelectElfUI() {
  // The Select marks on the cells are not touched here; SetUIData calls this after it has dropped
  // the cells.
  m_SelectPet.clear();
  m_AllExp = 0;
  m_AllGx = 0;
  ShowTotals();
}

void QVGuildStudyUpElfRun::ShowTotals() {
  SetLabel(2, std::to_string(m_AllExp));
  SetLabel(3, std::to_string(m_AllGx));
}

void QVGuildStudyUpElfRun::SetUIData() {
  // A full rebuild. The old cells must leave their map first, since the check for the empty-list
  // tip at the end looks at what that map holds.
  qvui::DestroyAllLater(m_DicObjIcon);
  qvui::DestroyAllLater(m_DicObjIcon1);
  ClearSelectElfUI();
  QVUISystem::Instance()->AddScrollView(1, m_Obj[2].Get(), {0, -56, 0}, {0, 0, 1050, 270}, {0, 75, 0}, 7, 130, 130,
                                        m_DicObjIcon);
  SetPanelDepth(m_DicObjIcon, 151);

  QVCharacterDataMgr* mgr = Creatures();
  const int32_t mount = QVPlayer::sharedInstance()->GetMountPetId();
  using Entry = std::pair<QVCharacterDataMgr::CardPtr, const LocalDataProto::QVLocalCharacterInfo*>;
  std::vector<Entry> chosen, others;
  for (const auto& card : mgr->GetPbCharacterList()) {
    const auto* species = card ? mgr->GetLocalCharacter(card->cardId) : nullptr;
    if (!species) continue;
    // The mount is compared by species and not by creature id, so every creature of the mount's
    // species is left out.
    if (mgr->IsAllFormationing(*card) || species->m_rare < 3 || species->m_rare > 4 || card->locked ||
        species->m_isFlash == 1 || card->cardId == mount)
      continue;
    (OfElement(*species) ? chosen : others).emplace_back(card, species);
  }
  auto byRarity = [](const Entry& a, const Entry& b) { return a.second->m_rare < b.second->m_rare; };
  // The two groups are sorted apart and then joined, so a rarity 4 creature of the chosen element
  // still comes before a rarity 3 creature of another.
  qvguild::ExchangeSort(chosen, byRarity);
  qvguild::ExchangeSort(others, byRarity);
  chosen.insert(chosen.end(), others.begin(), others.end());

  engine::GameObject* grid = qvguild::GridOf(m_DicObjIcon);
  int place = 0;
  for (const auto& [card, species] : chosen) {
    // Counted before the skip, so improvement material uses up a place without getting a cell:
    // with it in fourth place the cells are named 1, 2, 3 and 5.
    ++place;
    if (!grid || QVCharacterDataMgr::IsImprMat(species)) continue;
    engine::GameObject* cell = qvguild::CreatureCell(grid, std::to_string(place), card, 1.0f);
    // A cell that cannot be made ends the list; the ones already built stay usable.
    if (!cell) break;
    qvui::Show(cell, "Name", true);
    if (auto* box = cell->GetComponent<engine::BoxCollider>()) box->size = {130, 130, 1};
    // A negative element means none. The second badge is considered just for species that have a
    // first element.
    if (species->m_elementType1 >= 0) {
      Badge(cell, "Style01", species->m_elementType1);
      if (species->m_elementType2 >= 0) Badge(cell, "Style02", species->m_elementType2);
    }
    qvui::OnClick(cell, [this](engine::GameObject* go) { OnClickRightIconButton(go); });
    // Keyed by the creature's own id, because several creatures can share one species id.
    m_DicObjIcon1[card->id] = cell;
  }
  qvui::Reposition(grid);
  // This counts cells and not candidates, so a list of nothing but improvement material shows the
  // tip as well.
  if (m_Obj[3]) m_Obj[3]->SetActive(m_DicObjIcon1.empty());
}

void QVGuildStudyUpElfRun::OnClickRightIconButton(engine::GameObject* cell) {
  const int64_t id = qvui::CellId(cell);
  if (id == 0) return;
  const auto* species = Creatures()->GetLocalCharacter(id);
  auto at = std::find(m_SelectPet.begin(), m_SelectPet.end(), id);
  // A tap toggles. New ids go to the end, so m_SelectPet keeps the order of the taps, and the
  // confirmation and the request use that order.
  const bool adding = at == m_SelectPet.end();
  qvui::Show(cell, "Select", adding);
  if (adding) m_SelectPet.push_back(id);
  else m_SelectPet.erase(at);
  if (const auto* worth = species ? WorthOf(species->m_rare) : nullptr) {
    // The factor applies to experience alone. With 25 experience, 4 contribution and a factor of
    // 1.5, a creature of the element adds 37 and 4, another one 25 and 4, and deselecting takes
    // the same amounts off again.
    const int32_t exp = qvguild::StudyUpExp(worth->m_getZumiExp, OfElement(*species), m_DoblueExp);
    const int32_t sign = adding ? 1 : -1;
    m_AllExp = std::max(0, m_AllExp + sign * exp);
    m_AllGx = std::max(0, m_AllGx + sign * worth->m_getContributionDegree);
  }
  ShowTotals();
}

void QVGuildStudyUpElfRun::OnClickUpElfBtn() {
  if (m_SelectPet.empty()) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_107"));
  if (m_DicObjIcon2.count(0) && m_DicObjIcon2[0]) {
    // One hand-over at a time: a second confirmation could send the same
    // creatures twice.
    engine::Debug::Log("study-up: a confirmation is open already");
    return;
  }
  qvui::DestroyAllLater(m_DicObjIcon3);
  engine::GameObject* confirm = qvui::PlaceAsset("Windows/qvGuildPetElfComeUI", "guild", m_Obj[2].Get(), "qvGuildPetElfComeUI");
  if (!confirm) return;
  // Stored at once, since this entry is what the check above looks at on the next press.
  m_DicObjIcon2[0] = confirm;
  qvui::SetText(confirm, "Body/Tip/Tip1", Localization::Get("ACTIVITY_TITLE_494"));
  qvui::SetText(confirm, "Body/Tip/Tip3", std::to_string(m_AllExp));
  qvui::SetText(confirm, "Body/Tip/Tip4", std::to_string(m_AllGx));
  engine::GameObject* body = confirm->Find("Body");
  QVUISystem::Instance()->AddScrollView(1, body, {0, -56, 0}, {0, 39, 1050, 192}, {0, 75, 0}, 5, 110, 110,
                                        m_DicObjIcon3);
  // The confirmation sits under the same content object as the candidate list, hence a depth above
  // that list's 151.
  SetPanelDepth(m_DicObjIcon3, 171);
  if (engine::GameObject* grid = qvguild::GridOf(m_DicObjIcon3)) {
    for (int64_t id : m_SelectPet)
      if (auto card = Creatures()->GetPbCard(id)) qvguild::ReviewSlot(card, grid, 0.9f);
    qvui::Reposition(grid);
  }
  qvui::OnClick(confirm, "Body/Btn/YesBtn", [this](engine::GameObject*) { OnClickUpElfYesBtn(); });
  qvui::OnClick(confirm, "Body/Btn/NoBtn", [this](engine::GameObject*) { OnClickUpElfNoBtn(); });
  if (body) QVUISystem::AddTweenSprint("TweenScale", body, 0.2f);
}

void QVGuildStudyUpElfRun::OnClickUpElfYesBtn() {
  if (!m_Sent.empty()) return;  // the hand-over is on its way
  // Set before the request goes out, so a second press finds it filled and returns. It is a copy,
  // so a refusal leaves the selection intact.
  m_Sent = m_SelectPet;
  protocol::UpgradeAllianceResearchAttrCS ask;
  ask.allianceId = static_cast<int32_t>(UnionDataLogic::Instance()->allianceInfo().allianceId);
  ask.attrId = Element();
  ask.usingIds = m_Sent;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9029), ask, true);
}

void QVGuildStudyUpElfRun::OnClickUpElfNoBtn() {
  if (!m_Sent.empty()) return;  // answered first
  // The selection and totals survive a no, so the player can go on choosing where they left off.
  qvui::DestroyAllLater(m_DicObjIcon3);
  qvui::DestroyAllLater(m_DicObjIcon2);
}

void QVGuildStudyUpElfRun::OnSent() {
  std::vector<int64_t> sent = std::move(m_Sent);
  // A moved-from vector has no guaranteed content, and the yes and no buttons depend on this one
  // being empty.
  m_Sent.clear();
  // Has to come before SetUIData, which sets both totals back to 0.
  QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_495", m_AllExp, m_AllGx));
  qvui::DestroyAllLater(m_DicObjIcon3);
  qvui::DestroyAllLater(m_DicObjIcon2);
  // The creatures go before the rebuild, or they would be listed again. Level and bar are not
  // redrawn here; they change with the next 9028 reply.
  for (int64_t id : sent) Creatures()->RemovePbCard(id);
  SetUIData();
  if (QVGuildMgr* guild = QVGuildMgr::Current()) guild->SetActivityFreeUI(true);
}
