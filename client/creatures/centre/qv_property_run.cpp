/*
 * Shows the characteristics a creature's species can take and sends the player's choice to the
 * server. Open stores the card, Awake finds the widgets and fetches the creature by the stored id,
 * and Start binds the buttons and builds the entries. An entry's button carries its characteristic
 * id as cell id, and the click handler, OnEnable and Redraw all find their data through that id. A
 * confirmed choice goes out as a request. The reply does not change the entries directly: it
 * schedules Redraw, which compares their ids with m_cardInfo. The flag
 * m_isInSecondCharacteristicPanel decides which of the two slots a choice is meant for.
 */
#include "client/creatures/centre/qv_property_run.h"

#include "client/core/qv_macro.h"
#include "client/creatures/centre/elf_center_mgr.h"
#include "client/creatures/centre/elf_center_parts.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/player/qv_consume_query_window.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_controls.h"

using namespace qv_property;

namespace {
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
std::string Loc(std::string_view key) { return uikit::Localization::Get(key); }
constexpr int32_t kCharacterWindow = 53;
}  // namespace

// The function-local static is created on first use and outlives the window, so the last creature
// is still there when the window opens again without a call to Open.
protocol::Card& QVPropertyRun::teXingCard() {
  static protocol::Card card;
  return card;
}

// The card must be stored before ShowUI, because Awake reads it to decide which creature to fetch.
void QVPropertyRun::Open(const protocol::Card& card) {
  teXingCard() = card;
  QVUISystem::Instance()->ShowUI(kUIName);
}

void QVPropertyRun::Awake() {
  engine::GameObject* w = gameObject();
  const char* objs[] = {"Body/CloseBtn", "Body/BtnRow/HeBtn", "Body/BtnRow/FenBtn", "Body/BtnRow/YanBtn"};
  // The order of the paths matters: Start binds by index, with 0 for close, 1 for the combine
  // window, 2 for the break window and 3 for the study page.
  for (int i = 0; i < 4; ++i) m_Obj[i] = w->Find(objs[i]);
  m_GridTrans = w->Find("Body/ScrollView/Grid");
  m_secondCharacteristicGrid = w->Find("Body/ScrollView/Grid2");
  m_scrollView = w->Find("Body/ScrollView");
  if (engine::GameObject* t = w->Find("Body/Title")) m_titleLb = t->GetComponent<uikit::UILabel>();
  m_secondCharacteristicBtn = w->Find("Body/SecondBtn");
  m_backBtn = w->Find("Body/BackBtn");
  // Same widget as m_Obj[2]. This handle is used just to reach its parent, the button row, which
  // Relayout lays out and the second panel hides.
  m_decomposeBtn = w->Find("Body/BtnRow/FenBtn");
  if (!m_GridTrans || !m_secondCharacteristicGrid || !m_titleLb || !m_secondCharacteristicBtn || !m_backBtn)
    engine::Debug::LogError("QVPropertyRun: the window asset lacks a part of its widget table");
  // A go-to from a function NPC stores no creature: the window opens on the team's leader.
  protocol::Card& stored = teXingCard();
  // Id 0 stands for "nothing stored". The reference writes the leader into the static card, so
  // later openings start from the leader as well. With an empty team the id stays 0.
  if (stored.id == 0)
    if (const auto team = QVTeamsData::SharedInstance()->GetPveTeamCardList(); !team.empty() && team.front())
      stored = *team.front();
  // Only the id of the stored copy counts from here on. The slots and the unlock flag are read
  // through this pointer, which may be null; Start deals with that case.
  m_cardInfo = QVCharacterDataMgr::SharedInstance()->GetPbCard(stored.id);
  qvui::Show(m_backBtn.Get(), "", false);
  if (m_titleLb) m_titleLb->set_text(Loc("ACTIVITY_TITLE_528"));
}

void QVPropertyRun::Start() {
  if (!m_cardInfo) {
    // Nothing stored, or the creature is gone: there is nothing to show.
    engine::Debug::LogError("QVPropertyRun: no owned creature " + std::to_string(teXingCard().id) +
                            " to show; the characteristic window closes");
    // The return keeps the lines below from reading m_cardInfo, which is null here.
    QVUISystem::Instance()->DelUI(kUIName);
    return;
  }
  qvui::OnClick(m_Obj[0].Get(), [this] { OnClickCloseBtn(); });
  qvui::OnClick(m_Obj[1].Get(), [this] { OnClickHeBtn(); });
  qvui::OnClick(m_Obj[2].Get(), [this] { OnClickFenBtn(); });
  qvui::OnClick(m_Obj[3].Get(), [this] { OnClickYanBtn(); });
  qvui::OnClick(m_backBtn.Get(), [this] { OnClickBackBtn(); });
  qvui::OnClick(m_secondCharacteristicBtn.Get(), [this] { OnClickSecondCharacteristicBtn(); });
  qvui::SetText(m_secondCharacteristicBtn.Get(), "Label",
          Loc(m_cardInfo->isSecondCharacteristicOpen ? "SECOND_CHARACTERISTIC" : "SECOND_CHARACTERISTIC_UNLOCK"));
  SetLocalUIData();
}

// Handlers are registered before Listen starts delivery, and OnDisable ends it with Stop. Entries
// that already exist get their stone text again; before Start has built the list, the loop has
// nothing to walk.
void QVPropertyRun::OnEnable() {
  for (ProtocolId id : {ProtocolId::E_RECHARGE_PROPERTY_MSG_9501, ProtocolId::E_UNLOCK_SECOND_CHARACTERISTIC_95011})
    m_replies.OnFrame(
        id, [this](const QVReplyTable::Frame& frame) { OnPropertyResp(frame); }, &QVReplyTable::ShowRefusal);
  m_replies.Listen(this);
  for (auto& entry : m_entries)
    if (entry)
      if (const auto* a = ById(static_cast<int32_t>(qvui::CellId(entry->Find("JhBtn")))))
        qvui::SetText(entry.Get(), "show3", StoneLabel(a->m_vxAbilityStoneId));
  Relayout();
}

void QVPropertyRun::OnPropertyResp(const QVReplyTable::Frame& frame) {
  if (frame.msgType == ProtocolId::E_RECHARGE_PROPERTY_MSG_9501) {
    // Stopping the pending routine first means two replies in quick succession end in one redraw.
    // The redraw runs 0.2 seconds later and takes its ids from m_cardInfo, not from the frame, so
    // the creature must be up to date by then.
    StopCoroutine("ElfCenterRuning");
    StartCoroutine("ElfCenterRuning", qvui::After(0.2f, [h = engine::Handle<QVPropertyRun>(this)] {
                     if (h) h->Redraw();
                   }));
  } else if (frame.msgType == ProtocolId::E_UNLOCK_SECOND_CHARACTERISTIC_95011) {
    // The reply relabels the button and reports success but does not open the panel. That takes
    // another press, which OnClickSecondCharacteristicBtn lets through once m_cardInfo has
    // isSecondCharacteristicOpen set.
    qvui::SetText(m_secondCharacteristicBtn.Get(), "Label", Loc("SECOND_CHARACTERISTIC"));
    QVPopupWindow::ShowPopupWindow(Loc("UNLOCK_SUCC"));
  }
}

void QVPropertyRun::OnDisable() { m_replies.Stop(); }

void QVPropertyRun::Relayout() {
  engine::GameObject* row = m_decomposeBtn ? m_decomposeBtn->parent() : nullptr;
  if (auto* g = row ? row->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
}

// Builds the entries of both grids from scratch. Old entries are destroyed before their handles
// are dropped, so a repeated call does not leave a second set in the grids. For an unknown species
// the lists stay empty.
void QVPropertyRun::SetLocalUIData() {
  for (auto& entry : m_entries)
    if (entry) engine::DestroyImmediate(entry.Get());
  m_entries.clear();
  m_DicObjIcon1.clear();
  const auto* species = m_cardInfo ? QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(m_cardInfo->cardId) : nullptr;
  if (!species) return;
  const auto& table = *QVUIConfigTables::Current()->m_QVPropertyInfo;
  const engine::GameObject* tpl = engine::Resources::Load("Windows/QVPropertySan");
  if (!tpl) engine::Debug::LogError("QVPropertyRun: missing window asset Windows/QVPropertySan");
  // pool is a group key, not a characteristic id: a species with m_characteristic 7 gets one entry
  // for each table row whose m_zumiId is 7, and the row's m_characteristicId says what the entry
  // offers.
  auto fill = [&](int32_t pool, engine::GameObject* grid, bool second) {
    for (const auto& row : table.m_QVVxCharacteristicList) {
      if (row.m_zumiId != pool || !tpl || !grid) continue;
      engine::GameObject* entry = QVUISystem::InstantiateObject(tpl, grid);
      if (!entry) continue;
      entry->transform().localScale = engine::Vector3::one();
      if (const auto* a = ById(row.m_characteristicId)) SetItem(entry, *a, second);
    }
    if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
  };
  fill(species->m_characteristic, m_GridTrans.Get(), false);
  // A value below 1 means the species has no second slot, so its button is hidden and the second
  // grid stays unfilled.
  if (species->m_secondCharacteristic < 1) {
    qvui::Show(m_secondCharacteristicBtn.Get(), "", false);
    Relayout();
    return;
  }
  // The second grid is filled right away, even while the slot is locked. Switching panels then
  // just shows and hides the grids.
  fill(species->m_secondCharacteristic, m_secondCharacteristicGrid.Get(), true);
}

void QVPropertyRun::SetItem(engine::GameObject* entry, const LocalDataProto::QVVxAbilityData& a, bool second) {
  qvui::SetText(entry, "show1", a.m_vxAbilityName);
  qvui::SetText(entry, "show2", a.m_vxAbilityDescribe);
  qvui::SetText(entry, "show3", StoneLabel(a.m_vxAbilityStoneId));
  // With 12 in the first slot and 15 in the second, an entry built for the second grid is marked
  // in use for 12 as well as for 15, while one built for the first grid is marked for 12 alone.
  const bool inUse = m_cardInfo->characteristicId == a.m_vxAbilityId ||
                     (second && m_cardInfo->secondCharacteristicId == a.m_vxAbilityId);
  qvui::Show(entry, "JhBtn", !inUse);
  qvui::Show(entry, "Tip", inUse);
  engine::GameObject* button = entry->Find("JhBtn");
  // This id is the link back from widget to data. Without it OnClickJihuoBtn could not look up the
  // characteristic, nor could OnEnable and Redraw tell the entries apart.
  qvui::SetCellId(button, a.m_vxAbilityId);
  qvui::OnClick(button, [this, h = Widget(button)] {
    if (h) OnClickJihuoBtn(h.Get());
  });
  m_DicObjIcon1[a.m_vxAbilityId] = entry;
  m_entries.push_back(entry);
}

void QVPropertyRun::OnClickJihuoBtn(engine::GameObject* button) {
  const auto* a = ById(static_cast<int32_t>(qvui::CellId(button)));
  if (!a || !m_cardInfo) return;
  // The choice is kept in members because the request is built later, in ChangeTeXing, after the
  // player has confirmed.
  m_featureId = a->m_vxAbilityId;
  m_StoneId = a->m_vxAbilityStoneId;
  // No stone sets it: "not held" would send the player looking for none.
  if (m_StoneId == 0) return QVPopupWindow::ShowPopupWindow(Loc("CHARACTERISTIC_NO_STONE"));
  const std::optional<int32_t> owned = Owned(m_StoneId);
  if (!owned) return QVPopupWindow::ShowPopupWindow(Loc("ACTIVITY_TITLE_556"));
  if (*owned < 1) return;
  const std::string* name = QVItemDataMgr::GetItemName(m_StoneId);
  const auto* info = QVItemDataMgr::GetLocalItemInfo(m_StoneId);
  // A missing name or item record falls back to an empty name and quality 0, so the question can
  // still be put together.
  const std::string stone = QVItemDataMgr::GetItemNameByQuality(name ? *name : "", info ? info->m_qulity : 0);
  // current is what the slot of the open panel holds now; 0 means the slot is empty and selects
  // the shorter question, which names nothing to be replaced.
  int32_t current = 0;
  if (m_isInSecondCharacteristicPanel) current = m_cardInfo->secondCharacteristicId > 0 ? m_cardInfo->secondCharacteristicId : 0;
  else current = m_cardInfo->characteristicId;
  // One space between the words: the question reads as a sentence.
  std::string text = Loc("ACTIVITY_TITLE_557") + " " + stone + " " + Loc("ACTIVITY_TITLE_532") + " [00ff00]" + a->m_vxAbilityName;
  if (current != 0)
    text += "[-]" + Loc("ACTIVITY_TITLE_526") + Loc("ACTIVITY_TITLE_566") + " [00ff00]" + GetCharacteristicName(current) + "[-]";
  else
    text += Loc("ACTIVITY_TITLE_526") + "[-]";
  // The question can outlast this window, so the callback holds a handle and does nothing once the
  // window is gone. Cancel has no callback, and nothing has been sent by then.
  QVQueryWindow::ShowQueryWindow(Loc("QVDRAGONCORRIDOR_TITLE_6"), text, Loc("CONFIRM"), Loc("CANCEL"),
                                 [h = engine::Handle<QVPropertyRun>(this)] {
                                   if (h) h->ChangeTeXing();
                                 },
                                 nullptr, false);
}

void QVPropertyRun::ChangeTeXing() {
  if (!m_cardInfo) return;
  // One slot field is filled and the other keeps its default, which tells the server the slot. The
  // panel open at the moment of confirming decides it. The stone is not part of the request.
  protocol::ActivateFeatureCS req;
  req.petId = m_cardInfo->id;
  (m_isInSecondCharacteristicPanel ? req.secondCharacteristicId : req.featureId) = m_featureId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9501), req, true);
}

void QVPropertyRun::OnClickSecondCharacteristicBtn() {
  if (!m_cardInfo) return;
  // While the slot is locked, a press leads to the price question and leaves the panel closed. A
  // species or price row that is not found gives a default cost record.
  if (!m_cardInfo->isSecondCharacteristicOpen) {
    const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(m_cardInfo->cardId);
    const auto* price = species ? QVCharacterDataMgr::SharedInstance()->GetUnlockSecondCharacteristicCostInfo(
                                      species->m_characteristicUnlockId)
                                : nullptr;
    QVConsumeQueryWindow::Create(Loc("SECOND_CHARACTERISTIC_TIPS_01"),
                                 [h = engine::Handle<QVPropertyRun>(this)] {
                                   if (h) h->UnlockSecondCharacteristicReq();
                                 },
                                 nullptr, price ? *price : LocalDataProto::LocalStarLevelCostInfo());
    return;
  }
  // Swaps the first grid and the button row for the second grid and the back button.
  // OnClickBackBtn undoes each of these steps, so a widget added here needs its counterpart there.
  if (m_titleLb) m_titleLb->set_text(Loc("SECOND_CHARACTERISTIC_ACTIVE"));
  qvui::Show(m_backBtn.Get(), "", true);
  qvui::Show(m_decomposeBtn ? m_decomposeBtn->parent() : nullptr, "", false);
  qvui::Show(m_secondCharacteristicBtn.Get(), "", false);
  qvui::Show(m_GridTrans.Get(), "", false);
  qvui::Show(m_secondCharacteristicGrid.Get(), "", true);
  // Both grids share one scroll view, so the offset left from the other list is reset.
  if (m_scrollView)
    if (auto* s = m_scrollView->GetComponent<uikit::UIScrollView>()) s->ResetPosition();
  // From here on OnClickJihuoBtn compares with the second slot and ChangeTeXing fills the second
  // field.
  m_isInSecondCharacteristicPanel = true;
}

void QVPropertyRun::UnlockSecondCharacteristicReq() {
  if (!m_cardInfo) return;
  protocol::UnlockSecondCharacteristicCS req;
  req.petId = m_cardInfo->id;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_UNLOCK_SECOND_CHARACTERISTIC_95011), req);
}

void QVPropertyRun::OnClickBackBtn() {
  qvui::Show(m_backBtn.Get(), "", false);
  qvui::Show(m_decomposeBtn ? m_decomposeBtn->parent() : nullptr, "", true);
  qvui::Show(m_GridTrans.Get(), "", true);
  qvui::Show(m_secondCharacteristicBtn.Get(), "", true);
  qvui::Show(m_secondCharacteristicGrid.Get(), "", false);
  // The row is laid out after it is shown again.
  Relayout();
  if (m_scrollView)
    if (auto* s = m_scrollView->GetComponent<uikit::UIScrollView>()) s->ResetPosition();
  m_isInSecondCharacteristicPanel = false;
  if (m_titleLb) m_titleLb->set_text(Loc("ACTIVITY_TITLE_528"));
}

void QVPropertyRun::OnClickHeBtn() { QVUISystem::Instance()->ShowUI("QVPropertyHe"); }
void QVPropertyRun::OnClickFenBtn() { QVUISystem::Instance()->ShowUI("QVPropertyBreak"); }

// If the character window exists and the centre is already under the UI root, both windows above
// it are closed and the existing centre is sent to the study page. Otherwise the centre is opened
// anew.
void QVPropertyRun::OnClickYanBtn() {
  QVUISystem& ui = *QVUISystem::Instance();
  engine::GameObject* root = ui.parentTran.Get();
  ElfCenterMgr* centre = ElfCenterMgr::Get();
  if (QVCharacterWindow::GetInstance() && root && root->FindChild("ElfCenter") && centre) {
    QVUIWindowMgr::CloseWindow(kCharacterWindow);
    ui.DelUI(kUIName);
    // After DelUI this function works with its locals alone and no longer reads members of the
    // window.
    centre->GoElfReleaser();
    return;
  }
  // The target state is set before ShowUI, so it is already in place when the centre opens.
  QVUIDataMgr::Instance()->elfState() = ElfState::ELF_GO_Recovery;
  ui.DelUI(kUIName);
  ui.ShowUI("ElfCenter");
}

void QVPropertyRun::OnClickCloseBtn() { QVUISystem::Instance()->DelUI(kUIName); }

// Updates the existing entries in place, so the list is not rebuilt. The button and the in-use tip
// exclude each other.
void QVPropertyRun::Redraw() {
  if (!m_cardInfo) return;
  // What the redraw reads: a detail for the developer, not a fault.
  engine::Debug::Trace("m_cardInfo.characteristicId=" + std::to_string(m_cardInfo->characteristicId));
  engine::Debug::Trace("m_cardInfo.secondCharacteristicId=" + std::to_string(m_cardInfo->secondCharacteristicId));
  for (auto& entry : m_entries) {
    if (!entry) continue;
    const auto id = static_cast<int32_t>(qvui::CellId(entry->Find("JhBtn")));
    const bool inUse = id == m_cardInfo->characteristicId || id == m_cardInfo->secondCharacteristicId;
    qvui::Show(entry.Get(), "JhBtn", !inUse);
    qvui::Show(entry.Get(), "Tip", inUse);
    if (inUse)
      if (const auto* a = ById(id)) qvui::SetText(entry.Get(), "show3", StoneLabel(a->m_vxAbilityStoneId));
  }
}
