/*
 * Runs the incense window, where using an incense item brings creatures that can be fought one by
 * one or defeated or caught all at once. Taps send requests, and the server's info message returns
 * the creatures, which coroutines build or update cell by cell behind a screen lock. Requests sent
 * through SendOnce are held back until the previous one of the same kind is answered. Info that
 * arrives while the window is hidden is stored and applied when it is next enabled. The creature
 * states 0, 1 and 2 (free, defeated, caught) decide which actions and messages apply.
 */
#include "client/ui/qv_widget_paths.h"
#include "client/world/qv_inscense_win.h"

#include <algorithm>

#include "client/battle/qv_instance_item.h"
#include "client/app/qv_ext_res_download.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_shop_screens.h"
#include "client/core/qv_sound_mgr.h"
#include "client/creatures/growth/qv_wastage_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "client/world/qv_map_hud_tap.h"
#include "client/world/qv_player_controller_entity.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/text_format.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

constexpr int32_t kInfo = ToInt(ProtocolId::E_INSCENSE_INFO_1461);
constexpr int32_t kUseItem = ToInt(ProtocolId::E_INSCENSE_USEITEM_1462);
constexpr int32_t kOneKill = ToInt(ProtocolId::E_INSCENSE_ONEKILL_1463);
constexpr int32_t kOneCatch = ToInt(ProtocolId::E_INSCENSE_ONECATCH_1464);
constexpr int32_t kInBattle = ToInt(ProtocolId::E_INSCENSE_INBATTLE_1465);
constexpr int32_t kClose = ToInt(ProtocolId::E_INSCENSE_CLOSE_1466);
constexpr int32_t kTiredInfo = ToInt(ProtocolId::E_GET_TIRED_INFO_9103);
constexpr int32_t kBuyTired = ToInt(ProtocolId::E_BUY_TIRED_INFO_9104);
constexpr int32_t kIncenseItemType = 21;
// Stands for fatigue in the cost list of the confirmation window.
constexpr int32_t kTiredItem = 100000007;
// Far longer than a list routine needs, as the lock is meant to end through Unlock and not by
// running out. Ten new creatures take about 2 seconds.
constexpr float kLockSeconds = 3600;

std::string T(const char* key) { return uikit::Localization::Get(key); }
void Popup(const char* key) { QVPopupWindow::ShowPopupWindow(T(key)); }
// Asks a yes/no question; cancelling does nothing.
void Ask(const std::string& text, std::function<void()> yes) {
  QVQueryWindow::ShowQueryWindow(T("TIP"), text, T("CONFIRM"), T("CANCEL"), std::move(yes), [] {});
}
uikit::UILabel* LabelAt(engine::GameObject* root, const char* path) {
  engine::GameObject* go = root ? root->FindDeep(path) : nullptr;
  return go ? go->GetComponent<uikit::UILabel>() : nullptr;
}
int32_t Tired() { return QVPlayer::sharedInstance()->GetTired(); }

// Fatigue is short: the trainer asks for the purchase offer and shows it.
void OfferFatigue() {
  if (QVPlayerControllerEntity* trainer = QVPlayerControllerEntity::SharedInstance()) {
    trainer->RequestFatigueOffer();
    return;
  }
  // With no trainer to show the offer, the fatigue info is still requested from here.
  engine::Debug::LogWarning("QVInscenseWin: no trainer on the map shows the fatigue offer");
  HttpMgr::HttpCmdWaitingRequest(kTiredInfo, 0);
}

}  // namespace

QVInsData* QVInsData::GetInstance() {
  // Created on the first call and alive until the program ends; callers must not delete it.
  static QVInsData data;
  return &data;
}

// ---- incense cell ----

void QVInsItem::Awake() {
  LbName = LabelAt(gameObject(), "LbName");
  LbNum = LabelAt(gameObject(), "LbNum");
  QVMapHudOnTap(gameObject(), [this] { ClickHandler(); });
}

void QVInsItem::OnDestroy() {
  // CurInsItem is a plain pointer, so a cell that goes away must not stay behind in it.
  if (CurInsItem == this) CurInsItem = nullptr;
}

void QVInsItem::Fill(const LocalDataProto::QVLocalItemInfo& item) {
  // Keeps the address of the row, not a copy, so the row must outlive the cell.
  m_data = &item;
  // Escaped so that markup characters in a name are shown as text.
  if (LbName) LbName->set_text(uikit::EscapeMarkup(item.m_name));
  ChangeNum();
}

int32_t QVInsItem::Count() const {
  if (!m_data) return 0;
  auto entry = QVItemDataMgr::SharedInstance()->GetPbItemInfo(m_data->m_id);
  // A missing entry and a negative count both read as 0.
  return entry && entry->itemCount > 0 ? entry->itemCount : 0;
}

void QVInsItem::ChangeNum() {
  if (LbNum) LbNum->set_text(std::to_string(Count()));
}

void QVInsItem::ClickHandler() {
  if (!m_data) return;
  // With none owned, the tap offers the shop instead of the use.
  if (Count() < 1) {
    Ask(uikit::Format(T("INSCENSE_NO_NUMBER"), {m_data->m_name}),
        [] { QVShopScreens::Get().OpenRefreshingShop(QVShopScreens::RefreshingShopPage::First); });
    return;
  }
  protocol::ItemMsg incense, tired;
  incense.itemId = m_data->m_id;
  incense.itemCount = 1;
  tired.itemId = kTiredItem;
  // The cost shown to the player must match the fatigue limit tested in ClickTrue, which is also
  // 10.
  tired.itemCount = 10;
  // The incense cells are rebuilt whenever the window is enabled, so this one may be gone when the
  // player confirms. The handle is tested before the cell is touched.
  engine::Handle<engine::GameObject> self = gameObject();
  QVWastageWindow::Create(T("INSCENSE_USE_TITLE"), T("INSCENSE_USE_TIP"), {incense, tired}, [this, self] {
    if (self) ClickTrue();
  });
}

void QVInsItem::ClickTrue() {
  if (!m_data) return;
  // Tested after the confirmation, with the fatigue of that moment: 10 is enough, 9 leads to the
  // purchase offer.
  if (Tired() < 10) return OfferFatigue();
  QVInscenseWin* win = QVInscenseWin::Instance();
  if (!win) return;
  protocol::IncenseUsingItemCS use;
  use.itemId = m_data->m_id;
  // Remembers the cell whose count must be refreshed once the answer arrives. If an earlier use is
  // still unanswered nothing is sent, and the earlier cell stays remembered.
  if (win->SendOnce(kUseItem, &use)) CurInsItem = this;
}

// ---- creature cell ----

void QVInsPetItem::Awake() {
  LbName = LabelAt(gameObject(), "LbName");
  BeKill = gameObject()->FindDeep("BeKill");
  BeCatch = gameObject()->FindDeep("BeCatch");
  QVMapHudOnTap(gameObject(), [this] {
    // The window is looked up at the time of the tap, so the cell holds no pointer to it.
    if (QVInscenseWin* w = QVInscenseWin::Instance()) w->ItemClick(this);
  });
}

// ---- window ----

QVInscenseWin* QVInscenseWin::Create() {
  return qvui::OpenStackWindow<QVInscenseWin>(kAsset, QVWindowID::E_WINDOW_ID_INSCENSE_WIN, "QVInscenseWin");
}

void QVInscenseWin::Awake() {
  s_instance = this;
  // Invoke calls these two by name, so the strings must match those used further down.
  BindMethod("ShowTotalTired", &QVInscenseWin::ShowTotalTired);
  BindMethod("ChangeCurNum", &QVInscenseWin::ChangeCurNum);
  engine::GameObject* go = gameObject();
  InsPetModel = go->FindDeep("InsPetModel");
  InsModel = go->FindDeep("InsModel");
  if (engine::GameObject* g = go->FindDeep("InsPetList")) InsPetList = g->GetComponent<uikit::UIGrid>();
  if (engine::GameObject* g = go->FindDeep("InsList")) InsList = g->GetComponent<uikit::UIGrid>();
  // The templates stay hidden; each copy made from them is switched on separately.
  for (engine::GameObject* model : {InsPetModel, InsModel})
    if (model) model->SetActive(false);
  CloseBtn = go->FindDeep("CloseBtn");
  OneKillBtn = go->FindDeep("OneKillBtn");
  OneCatchBtn = go->FindDeep("OneCatchBtn");
  NullTipObj = go->FindDeep("NullTipObj");
  HaveTipObj = go->FindDeep("HaveTipObj");
  TotalTired = LabelAt(go, "TotalTired");
  LbOneCatchSp = LabelAt(go, "LbOneCatchSp");
  LbOneCatch = LabelAt(go, "LbOneCatch");
  LbOneKill = LabelAt(go, "LbOneKill");
  if (!InsPetModel || !InsPetList || !InsModel || !InsList)
    engine::Debug::LogWarning("QVInscenseWin: the layout lacks a grid or a cell template");

  // The handlers are declared and listening before the info request at the end goes out, so that
  // its answer finds them.
  DeclareReplies();
  m_replies.Listen(this);
  QVMapHudOnTap(CloseBtn, [this] { CloseWin(); });
  QVMapHudOnTap(OneKillBtn, [this] { OneKillBtnClick(); });
  QVMapHudOnTap(OneCatchBtn, [this] { OneCatchBtnClick(); });
  ResetPetList();
  HttpMgr::HttpCmdWaitingRequest(kInfo, 0);
}

void QVInscenseWin::OnEnable() {
  if (mIncenseInfoSC) {
    // Taken out and cleared before use, so that stored info is applied once and not again on the
    // next enable.
    protocol::IncenseInfoSC info = std::move(*mIncenseInfoSC);
    mIncenseInfoSC.reset();
    InsPetInit(info);
  }
  RebuildIncenseCells();
}

void QVInscenseWin::OnDisable() {
  // A list routine stopped with the window must not leave the screen locked.
  StopCoroutine("InsPetRoutine");
  Unlock();
}

void QVInscenseWin::OnDestroy() {
  m_replies.Stop();
  Unlock();
  QVInsItem::CurInsItem = nullptr;
  if (s_instance == this) s_instance = nullptr;
}

void QVInscenseWin::Unlock() {
  // Hides the lock screen only if this window put it up. That lets the routines, OnDisable and
  // OnDestroy all call it without checking.
  if (!m_locked) return;
  m_locked = false;
  QVLockScreenWindow::Hide();
}

void QVInscenseWin::ResetPetList() {
  for (QVInsPetItem* cell : curPetList)
    if (cell) engine::DestroyImmediate(cell->gameObject());
  curPetList.clear();
  QVInsItem::CurInsItem = nullptr;
}

void QVInscenseWin::RebuildIncenseCells() {
  if (!InsList || !InsModel) return;
  // Old cells go first, so enabling the window again does not double the list, and each new cell
  // reads its current count.
  qvui::ClearChildren(InsList->gameObject());
  int index = 0;
  for (const auto* item : QVItemDataMgr::GetLocalItemByType(kIncenseItemType)) {
    if (!item) continue;
    engine::GameObject* go = engine::Instantiate(InsModel, InsList->gameObject());
    go->set_name("insItem" + std::to_string(index++));
    go->SetActive(true);
    auto* cell = go->GetComponent<QVInsItem>();
    if (!cell) cell = go->AddComponent<QVInsItem>();
    cell->Fill(*item);
  }
  // Laid out once, after the last cell is in; the creature list does this after each cell instead.
  InsList->Reposition();
}

bool QVInscenseWin::pending(int32_t msgId) const {
  return std::find(m_pending.begin(), m_pending.end(), msgId) != m_pending.end();
}

// Sends a request unless the same one is still waiting for its answer, and tells whether it was
// sent. A second quick tap on a button thus returns false and costs nothing. Without a body, a
// plain 0 is sent.
bool QVInscenseWin::SendOnce(int32_t msgId, const protocol::IncenseUsingItemCS* body) {
  if (pending(msgId)) return false;
  m_pending.push_back(msgId);
  if (body) HttpMgr::HttpCmdWaitingRequest(msgId, *body);
  else HttpMgr::HttpCmdWaitingRequest(msgId, 0);
  return true;
}

// Clearing the pending mark on any answer, refusals included, matters because a mark left behind
// would block that button for the rest of the window's life.
void QVInscenseWin::DeclareReplies() {
  // Any answer lets its request go again.
  for (const int32_t id : {kInfo, kUseItem, kOneKill, kOneCatch, kBuyTired})
    m_replies.Always(id, [this, id] { std::erase(m_pending, id); });
  m_replies
      .On<protocol::IncenseInfoSC>(kInfo,
                                   [this](const protocol::IncenseInfoSC& info) {
                                     // The list is built by coroutines, which stop with the
                                     // window, so info for a hidden window waits for OnEnable.
                                     if (gameObject()->activeInHierarchy()) InsPetInit(info);
                                     else mIncenseInfoSC = info;
                                   })
      .OnDone(kUseItem, [this] { Invoke("ChangeCurNum", 0.2f); })
      .OnDone(kOneKill, [] {})
      .OnDone(kOneCatch, [] {})
      .OnDone(kBuyTired, [this] { Invoke("ShowTotalTired", 0.2f); });
}

void QVInscenseWin::ChangeCurNum() {
  // Null when no use has been sent or the cell has been cleared since.
  if (QVInsItem* cell = QVInsItem::CurInsItem) cell->ChangeNum();
}

void QVInscenseWin::ShowTotalTired() {
  if (TotalTired) TotalTired->set_text("x " + std::to_string(Tired()));
}

void QVInscenseWin::InsPetInit(const protocol::IncenseInfoSC& info) {
  if (!info.enemies.empty()) {
    // Options 0 and 1 build the list anew; any other value changes the existing cells in place.
    // Info without enemies leaves the cells as they are and only updates tips and costs.
    if (info.optition == 0 || info.optition == 1) StartCoroutine("InsPetRoutine", CreateItem(info));
    else StartCoroutine("InsPetRoutine", UpdateItem(info));
  }
  // Kept for the buttons, which compare the costs in it with the player's crystals and fatigue.
  m_curInfo = info;
  if (NullTipObj) NullTipObj->SetActive(curPetList.empty());
  if (HaveTipObj) HaveTipObj->SetActive(!curPetList.empty());
  if (LbOneCatchSp) LbOneCatchSp->set_text("x " + std::to_string(info.catchAllCostSp));
  if (LbOneCatch) LbOneCatch->set_text(std::to_string(info.catchAllCostCrystal));
  if (LbOneKill) LbOneKill->set_text(std::to_string(info.killAllCostCrystal));
  Invoke("ShowTotalTired", 0.2f);
}

// Takes the info by value on purpose: the routine goes on after its caller has returned, when a
// reference could point to a dead object.
engine::Routine QVInscenseWin::CreateItem(protocol::IncenseInfoSC info) {
  ResetPetList();
  m_locked = true;
  QVLockScreenWindow::Create(kLockSeconds);
  for (size_t k = 0; k < info.enemies.size(); ++k) {
    if (!InsPetModel || !InsPetList) break;
    engine::GameObject* go = engine::Instantiate(InsPetModel, InsPetList->gameObject());
    go->set_name("insPet" + std::to_string(k));
    go->SetActive(true);
    auto* cell = go->GetComponent<QVInsPetItem>();
    if (!cell) cell = go->AddComponent<QVInsPetItem>();
    InitPetItem(cell, info.enemies[k]);
    curPetList.push_back(cell);
    // Cells appear one after another: five creatures keep the screen locked for about a second.
    co_await engine::WaitForSeconds(0.2f);
    InsPetList->Reposition();
  }
  Unlock();
}

engine::Routine QVInscenseWin::UpdateItem(protocol::IncenseInfoSC info) {
  m_locked = true;
  QVLockScreenWindow::Create(kLockSeconds);
  for (const protocol::Enemy& enemy : info.enemies) {
    auto it = std::find_if(curPetList.begin(), curPetList.end(),
                           [&](QVInsPetItem* c) { return c && c->mEnemy && c->mEnemy->id == enemy.id; });
    // Creatures without a cell are skipped, and cells the info does not mention keep their state.
    if (it == curPetList.end()) continue;
    // Compared before InitPetItem stores the new record in the cell; afterwards the two would
    // always be equal.
    const bool changed = (*it)->State() != enemy.state;
    InitPetItem(*it, enemy);
    // Only real changes pause, so six reported creatures with two changed take 0.4 s.
    if (changed) co_await engine::WaitForSeconds(0.2f);
  }
  Unlock();
  const auto cells = static_cast<int>(curPetList.size());
  const bool anyFree = std::any_of(curPetList.begin(), curPetList.end(), [](QVInsPetItem* c) { return c->State() == 0; });
  if (anyFree || cells == 0) co_return;
  // Reached only when no creature is free. With three cells, states 2, 2, 2 give the "all caught"
  // message and 1, 2, 2 the mixed one, while 1, 1, 1 shows nothing.
  const auto defeated = static_cast<int>(std::count_if(curPetList.begin(), curPetList.end(),
                                                       [](QVInsPetItem* c) { return c->State() == 1; }));
  if (defeated == 0) Popup("INSCENSE_ALL_BECATCH");
  else if (defeated < cells) Popup("INSCENSE_ALL_OPTION");
}

void QVInscenseWin::InitPetItem(QVInsPetItem* cell, const protocol::Enemy& enemy) {
  QVCharacterDataMgr* store = QVCharacterDataMgr::SharedInstance();
  auto card = std::make_shared<protocol::Card>(store->CreateCardInfo(enemy));
  // The icon and the rarity flag are set up once; later calls for the same cell change only the
  // name, record and marks.
  if (!cell->hasIcon) {
    if (QVUICharacterBaseSlot* icon = QVUICharacterBaseSlot::Create(card, cell->gameObject())) {
      cell->hasIcon = true;
      // The cell takes the taps, not the icon over it.
      for (auto* c : icon->gameObject()->GetComponentsInChildren<uikit::BoxCollider>(true)) c->set_enabled(false);
    }
    const auto* species = store->GetLocalCharacter(card->cardId);
    // Rarity 3 and above counts as rare, 2 does not, and neither does an unknown species.
    cell->isXiyouUp = species && species->m_rare > 2;
  }
  if (cell->LbName) cell->LbName->set_text(uikit::EscapeMarkup(card->name.value_or("")));
  cell->mEnemy = enemy;
  const int32_t state = enemy.state;
  if (cell->BeKill) cell->BeKill->SetActive(state == 1);
  if (cell->BeCatch) cell->BeCatch->SetActive(state == 2);
}

void QVInscenseWin::ItemClick(QVInsPetItem* cell) {
  if (!cell || !cell->mEnemy) return;
  if (cell->State() == 1) return Popup("INSCENSE_IS_KILL");
  if (cell->State() == 2) return Popup("INSCENSE_IS_CATCH");
  // Copied because the question below is answered later, when the cell may have been rebuilt.
  const protocol::Enemy enemy = *cell->mEnemy;
  // A fatigue of 3 goes on without asking. At 2 or less the player is asked first but may still
  // fight.
  if (Tired() > 2) {
    if (QVExternalResDownloadDataMgr::SharedInstance()->CheckIfNeedDownloadByLv()) return;
    BeInBattle(enemy);
    return;
  }
  Ask(T("INSCENSE_NO_TIRED_BATTLE"), [this, enemy] { BeInBattle(enemy); });
}

void QVInscenseWin::BeInBattle(const protocol::Enemy& enemy) {
  protocol::IncenseStartCS start;
  start.enemyPid = enemy.id;
  // The battle starts right after the request is sent, without waiting for an answer.
  HttpMgr::HttpCmdWaitingRequest(kInBattle, start);
  QVSoundMgr::PlayBgMsc("battle_bg", true);
  QVInstanceItem::GoBattle(enemy, true, true, false);
}

void QVInscenseWin::OneKillBtnClick() {
  const bool anyFree = std::any_of(curPetList.begin(), curPetList.end(), [](QVInsPetItem* c) { return c->State() == 0; });
  if (!anyFree) return Popup("INSCENSE_NOPET_KILL");
  // A cost of 50 with 49 crystals stops here, while exactly 50 passes. Before the first info there
  // is no cost to compare, and the request goes out.
  if (m_curInfo && QVPlayer::sharedInstance()->GetCrystal() < m_curInfo->killAllCostCrystal)
    return Popup("INSCENSE_NO_Crystal");
  const bool rareFree = std::any_of(curPetList.begin(), curPetList.end(),
                                    [](QVInsPetItem* c) { return c->State() == 0 && c->isXiyouUp; });
  // Defeating everything would also take the rare creatures that are still free, so the player
  // must agree first.
  if (rareFree) {
    Ask(T("INSCENSE_HAVE_XIYOU_ALL_KILL"), [this] { SendOnce(kOneKill, nullptr); });
    return;
  }
  SendOnce(kOneKill, nullptr);
}

void QVInscenseWin::OneCatchBtnClick() {
  const bool rareFree = std::any_of(curPetList.begin(), curPetList.end(),
                                    [](QVInsPetItem* c) { return c->State() == 0 && c->isXiyouUp; });
  // Only rare creatures that are still free make this worthwhile. Without one, the message depends
  // on whether anything in the list has been caught.
  if (!rareFree) {
    const bool anyCaught = std::any_of(curPetList.begin(), curPetList.end(), [](QVInsPetItem* c) { return c->State() == 2; });
    return Popup(anyCaught ? "INSCENSE_ALL_XIYOU_CATCH" : "INSCENSE_NOPET_CATCH");
  }
  if (m_curInfo && QVPlayer::sharedInstance()->GetCrystal() < m_curInfo->catchAllCostCrystal)
    return Popup("INSCENSE_NO_Crystal");
  // Crystals are tested before fatigue, so a player short of both sees the crystal message.
  if (m_curInfo && Tired() < m_curInfo->catchAllCostSp) return OfferFatigue();
  SendOnce(kOneCatch, nullptr);
}

void QVInscenseWin::CloseWin() {
  const bool anyFree = std::any_of(curPetList.begin(), curPetList.end(), [](QVInsPetItem* c) { return c->State() == 0; });
  if (anyFree) {
    // The window can disappear while the question is open; the handle keeps the answer from
    // reaching a destroyed one.
    engine::Handle<engine::GameObject> self = gameObject();
    Ask(T("INSCENSE_CLOSE_TIP"), [this, self] {
      if (self) DoClose();
    });
    return;
  }
  DoClose();
}

void QVInscenseWin::DoClose() {
  // The request after this uses no member of the window, so it works even if closing has already
  // destroyed it.
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_INSCENSE_WIN);
  HttpMgr::HttpCmdWaitingRequest(kClose, 0);
}
