/*
 * Draws the crystal mine screen and its windows from the manager's data and sends the player's
 * choices back through the manager. QVDefendCrystalPanel receives the CrystalEvent broadcasts and
 * passes the work on: it rebuilds the mine rows and opens the exploitation window, the loot list
 * and the two reward windows. A press mostly just sends a request; the reply raises the event that
 * redraws. The manager's current mine links these steps, so it has to be set before a window that
 * reads it opens. Rows and their countdowns are matched by index.
 */
#include "client/pve/qv_defend_crystal_panel.h"

#include <algorithm>

#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/protocol/codec.h"
#include "client/battle/qv_instance_item.h"
#include "client/config/qv_config_load.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/pve/qv_pve_widgets.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using uikit::Localization;

constexpr const char* kOwner = "QVDefendCrystalPanel";

QVDefendCrystalMgr& Mgr() { return *QVDefendCrystalMgr::Instance(); }

// Missing widgets are tolerated: with an empty handle this and SetText do nothing.
void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void SetText(const engine::Handle<uikit::UILabel>& label, std::string text) {
  if (label) label->set_text(std::move(text));
}

void ClearChildren(engine::GameObject* parent) {
  if (!parent) return;
  // The children are listed first because taking one out of the parent shifts the indexes of the
  // rest. Each is detached before it is destroyed, so the parent counts as empty at once and can
  // be refilled in the same call.
  std::vector<engine::GameObject*> kids;
  for (size_t i = 0; i < parent->childCount(); ++i) kids.push_back(parent->GetChild(i));
  for (auto* k : kids) {
    k->SetParent(nullptr);
    engine::Destroy(k);
  }
}

void Place(engine::GameObject* go, float scale) {
  if (!go) return;
  go->transform().localPosition = {0, 0, 0};
  go->transform().localScale = {scale, scale, 1};
}

// Item slots of the grid for each item, then a lay-out.
void FillItemGrid(const engine::Handle<uikit::UIGrid>& grid, const std::vector<protocol::ItemMsg>& items) {
  if (!grid) return;
  // The old slots go first, so an empty item list leaves an empty grid. Each new slot gets its own
  // copy of its item and does not depend on the caller's list.
  ClearChildren(grid->gameObject());
  int32_t index = 0;
  for (const auto& item : items)
    if (QVUIBackpackSlot* slot = QVUIBackpackSlot::Create(std::make_shared<protocol::ItemMsg>(item), index++,
                                                          grid->gameObject()))
      Place(slot->gameObject(), 1);
  grid->Reposition();
}

// Display-only cells leave the taps to the entry that holds them.
void MuteColliders(engine::GameObject* go) {
  if (!go) return;
  for (auto* c : go->GetComponentsInChildren<uikit::BoxCollider>(true)) c->set_enabled(false);
}

// Null when the asset cannot be made; Place accepts that, and the callers test the result.
engine::GameObject* LoadUnder(const char* asset, engine::GameObject* parent) {
  engine::GameObject* go = qvui::InstantiateAsset(asset, kOwner, parent);
  Place(go, 1);
  return go;
}

}  // namespace

QVDefendCrystalPanel* QVDefendCrystalPanel::m_self = nullptr;

// ---- one mine row ----

QVDCExploitItem::QVDCExploitItem(engine::GameObject* row, QVDefendCrystalPanel* screen)
    : m_row(row),
      m_topTips(qvui::Part<uikit::UILabel>(row, "UnLock/TopTitle", kOwner)),
      m_remindRefreshLb(qvui::Part<uikit::UILabel>(row, "UnLock/RemindCount", kOwner)),
      m_consumeGroup(qvui::Child(row, "UnLock/RefreshGroup", kOwner)),
      m_consumeLb(qvui::Part<uikit::UILabel>(row, "UnLock/RefreshGroup/Count", kOwner)),
      m_lockDescLb(qvui::Part<uikit::UILabel>(row, "Lock/Desc", kOwner)),
      m_refreshBtn(qvui::Child(row, "UnLock/RefreshBtn", kOwner)),
      m_startBtn(qvui::Child(row, "UnLock/StartBtn", kOwner)),
      m_stopBtn(qvui::Child(row, "UnLock/StopBtn", kOwner)),
      m_getRewardBtn(qvui::Child(row, "UnLock/GetRewardBtn", kOwner)),
      m_unLock(qvui::Child(row, "UnLock", kOwner)),
      m_lock(qvui::Child(row, "Lock", kOwner)),
      m_gainItemPos(qvui::Child(row, "UnLock/ItemShow/Pos", kOwner)),
      m_rewardGrid(qvui::Part<uikit::UIGrid>(row, "ScrollView/Grid", kOwner)),
      m_mineName(qvui::Part<uikit::UILabel>(row, "Bg/Title", kOwner)),
      m_mineralIcon(qvui::Part<uikit::UISprite>(row, "UnLock/MineralIcon", kOwner)),
      m_mineBg(qvui::Part<uikit::UITexture>(row, "Bg/Texture", kOwner)),
      m_petItem(qvui::Child(row, "UnLock/PetItem", kOwner)),
      m_petGrid(qvui::Part<uikit::UIGrid>(row, "UnLock/PetGrid", kOwner)),
      m_screen(screen) {}

// Fills one row from a mine record and binds its buttons. UpdateAllMineData makes a new item for
// each refresh, but the row's game object is kept and reused, so whatever an earlier item put
// under it has to be cleared here first.
void QVDCExploitItem::Init(QVDefendCrystalMgr::MinePtr mine) {
  if (!mine) return;
  m_curMine = mine;
  // Filling the rows moves the manager's current mine along, so after a full refresh it is the
  // last mine filled. The button handlers therefore set it again before they ask for anything that
  // opens a window.
  Mgr().SetCurMine(mine);
  const protocol::Mine& m = *mine;
  SetText(m_mineName, Mgr().GetMineName(m.mineId));
  // The state picks the button: 0 is idle and can start, 1 is working and can stop, 2 is finished
  // and can be collected. Another value shows none of the three.
  Show(m_startBtn, m.state == 0);
  Show(m_stopBtn, m.state == 1);
  Show(m_getRewardBtn, m.state == 2);
  if (m_mineBg) {
    const std::string bg = Mgr().GetMineBgName(m.mineralId);
    auto tex = bg.empty() ? std::nullopt : QVFileUtils::CreateTextureFromFile(bg + ".png");
    // An empty name or an unreadable picture clears the texture, so a reused row does not keep the
    // picture of another mine.
    m_mineBg->mainTexture = tex ? tex->name : std::string();
  }
  // An equal level is enough: a mine with openLv 20 is open to a player of level 20.
  const bool locked = m.openLv > QVPlayer::sharedInstance()->GetLv();
  Show(m_lock, locked);
  Show(m_unLock, !locked);
  if (locked) {
    SetText(m_lockDescLb, Localization::Format("CryStal_Desc22", m.openLv));
  } else {
    // State 1 gets no text here; the countdown in UpdateMineTime writes this label.
    if (m.state == 0) SetText(m_topTips, Localization::Format("CryStal_Desc6", Mgr().GetExploitTime(m.mineralId)));
    if (m.state == 2) SetText(m_topTips, Localization::Get("CryStal_Desc37"));
    const auto& op = Mgr().GetPlayerMineOperate();
    // Free refreshes left: the free rows of the price list minus the refreshes used. With 2 free
    // and 2 used it is 0, so the counter hides and the price of refresh 3 is shown. With 3 used it
    // is -1, which is why the price group tests for less than 1.
    const int32_t left = Mgr().GetMineRemindFreeFreshTime() - (op ? op->mineralRefreshTimes : 0);
    if (m_remindRefreshLb) {
      m_remindRefreshLb->gameObject()->SetActive(m.state == 0 && left > 0);
      m_remindRefreshLb->set_text(Localization::Format("CryStal_Desc8", left));
    }
    Show(m_consumeGroup, m.state == 0 && left < 1);
    SetText(m_consumeLb, std::to_string(Mgr().NextMineralRefreshPrice()));
    if (m_mineralIcon) m_mineralIcon->set_spriteName(Mgr().GetMineralIcon(m.mineralId));
    // Cleared even when the mine has no gain item, or the row would keep the slot of an earlier
    // refresh.
    ClearChildren(m_gainItemPos.Get());
    if (m.itemId > 0 && m_gainItemPos)
      if (engine::GameObject* slot = LoadUnder(QVUIMineItemSlot::kAsset, m_gainItemPos.Get())) {
        Place(slot, 0.8f);
        if (auto* s = slot->GetComponent<QVUIMineItemSlot>() ? slot->GetComponent<QVUIMineItemSlot>()
                                                             : slot->AddComponent<QVUIMineItemSlot>())
          s->Init(m.itemId);
        MuteColliders(slot);
      }
    Show(m_refreshBtn, m.state == 0);
  }
  // Locked mines come here too: the reward grid lies outside both the locked and the unlocked
  // group and is filled either way.
  if (m_rewardGrid) {
    m_rewardGrid->cellWidth = 110;
    FillItemGrid(m_rewardGrid, Mgr().GetMineReward(m.mineralId));
  }
  if (m_mineralIcon) {
    // The effect hangs under the icon, so the old one is removed first, or each refresh would add
    // another.
    ClearChildren(m_mineralIcon->gameObject());
    if (engine::GameObject* fx = Mgr().GetMineralEffect(m.mineralId)) {
      fx->SetParent(m_mineralIcon->gameObject());
      Place(fx, 1);
    }
  }
  if (m_petGrid) {
    ClearChildren(m_petGrid->gameObject());
    if (!m.pets.empty()) {
      qvui::DestroyAllLater(m_petObj);
      int32_t i = 0;
      for (const auto& pet : m.pets) {
        // PetItem serves as the pattern: each creature gets a copy named by its position, with a
        // review slot inside.
        engine::GameObject* cell = qvui::CopyUnder(m_petItem.Get(), m_petGrid->gameObject(), std::to_string(i++));
        if (!cell) continue;
        if (engine::GameObject* slot =
                QVUICharacterReviewSlot::CreateByCardInfo(std::make_shared<protocol::Card>(pet), true, cell)) {
          slot->transform().localPosition = {0, 0, 0};
          slot->transform().localScale = {0.96f, 0.96f, 1};
          MuteColliders(slot);
          m_petObj.emplace_back(slot);
        }
      }
      m_petGrid->repositionNow = true;
    }
  }
  // The callbacks hold this item by plain pointer, so it must live as long as its row can be
  // pressed. The screen sees to that by keeping the items in m_mineExploitList; a refresh binds
  // the buttons to the new item.
  qvui::OnClick(m_startBtn.Get(), [this] { StartExploit(); });
  qvui::OnClick(m_stopBtn.Get(), [this] { StopExploitBtn(); });
  qvui::OnClick(m_getRewardBtn.Get(), [this] { GetReward(); });
  qvui::OnClick(m_refreshBtn.Get(), [this] { RefreshMine(); });
}

// Sends nothing yet. It opens the exploitation window, whose confirm button makes the request.
void QVDCExploitItem::StartExploit() { Mgr().OpenExploitWindow(m_curMine); }

void QVDCExploitItem::StopExploitBtn() {
  if (!m_curMine) return;
  Mgr().SetCurMine(m_curMine);
  // startTime counts the seconds still to go, as the countdown uses it, so the full time minus
  // startTime is the time worked. For 8 hours, 28800 - 25200 = 3600 passes the test and the stop
  // is sent without a question; 28800 - 25201 = 3599 asks the player first. The 64-bit factor
  // keeps the product from overflowing.
  const int64_t elapsed = int64_t{Mgr().GetExploitTime(m_curMine->mineralId)} * 3600 - m_curMine->startTime;
  if (elapsed > 3599) {
    StopExploit();
    return;
  }
  // Only the id is captured, because the row item may be replaced while the question is open.
  // Confirming sends true, so no reward window follows.
  const int64_t id = m_curMine->id;
  QVQueryWindow::ShowQueryWindow(Localization::Get("TIP"), Localization::Get("CryStal_Desc25"), Localization::Get("CONFIRM"),
                                 Localization::Get("CANCEL"), [id] { Mgr().StopExploit(id, true); }, [] {});
}

// With false the reply leads to a reward window, and the request that collects comes from there.
void QVDCExploitItem::StopExploit() {
  if (m_curMine) Mgr().StopExploit(m_curMine->id, false);
}

// With true the work ends without a reward window in between.
void QVDCExploitItem::StopExploit2() {
  if (m_curMine) Mgr().StopExploit(m_curMine->id, true);
}

void QVDCExploitItem::GetReward() {
  if (!m_curMine) return;
  // The event that opens the reward window names no mine; the screen takes it from the manager.
  Mgr().SetCurMine(m_curMine);
  Mgr().StopExploit(m_curMine->id, false);
}

void QVDCExploitItem::RefreshMine() {
  if (m_curMine) Mgr().SendRefreshMine(m_curMine->id);
}

// ---- creature entry and gain item slot ----

void QVUIDCPetItem::Awake() {
  m_defendingObj = gameObject()->FindChild("Defending");
  m_selectObj = gameObject()->FindChild("Select");
}

// Only builds the entry. The caller still has to call Init, which sets the card and the type that
// decides what a press does. Null if the asset cannot be made.
engine::GameObject* QVUIDCPetItem::Create(const protocol::Card& card, int32_t index, engine::GameObject* parent) {
  engine::GameObject* go = LoadUnder(kAsset, parent);
  if (!go) return nullptr;
  go->set_name(std::to_string(index));
  if (!go->GetComponent<QVUIDCPetItem>()) go->AddComponent<QVUIDCPetItem>();
  if (engine::GameObject* slot = QVUICharacterReviewSlot::CreateByCardInfo(std::make_shared<protocol::Card>(card), true, go)) {
    Place(slot, 1);
    if (auto* s = slot->GetComponent<QVUICharacterBaseSlot>()) s->m_slotIndex = index;
    MuteColliders(slot);
  }
  return go;
}

// A creature already on duty becomes Defending, a type that OnClickPetItem ignores, so it cannot
// be picked for a second mine.
void QVUIDCPetItem::Init(const protocol::Card& card) {
  m_Type = Normal;
  m_Card = card;
  const bool defending = Mgr().IsPetInDefend(card);
  Show(m_defendingObj, defending);
  if (defending) m_Type = Defending;
}

void QVUIDCPetItem::IsShowSelect(bool show) { Show(m_selectObj, show); }

void QVUIMineItemSlot::Awake() {
  selectObj = gameObject()->FindChild("Select");
  if (engine::GameObject* bg = gameObject()->FindChild("BgSprite")) m_bg = bg->GetComponent<uikit::UISprite>();
  if (engine::GameObject* icon = gameObject()->FindChild("Icon")) m_itemIcon = icon->GetComponent<uikit::UISprite>();
}

namespace {

const LocalDataProto::QVLocalMineItem* GainItemRow(int32_t id) {
  const auto* t = QVConfigTables::Instance().personality.get();
  if (t)
    for (const auto& r : t->m_mineItemList)
      if (r.mintItemId == id) return &r;
  engine::Debug::LogWarning(std::string(kOwner) + ": no gain item row " + std::to_string(id));
  return nullptr;
}

}  // namespace

void QVUIMineItemSlot::Init(int32_t gainItemId) {
  // Kept even if the config has no such row, because OnSelectGainItem takes the chosen id from
  // here.
  m_itemId = gainItemId;
  const auto* row = GainItemRow(gainItemId);
  if (!row) return;
  if (m_itemIcon) m_itemIcon->set_spriteName(row->itemRes);
  static const char* kFrames[] = {"eq_quality_frame_green", "eq_quality_frame_blue", "eq_quality_frame_purple"};
  // Qualities 1 to 3 map to the frames by quality - 1, so 2 gives the blue one. Any other value
  // keeps the frame already on the sprite.
  if (m_bg && row->mineItemQuality >= 1 && row->mineItemQuality <= 3) m_bg->set_spriteName(kFrames[row->mineItemQuality - 1]);
}

// ---- the exploitation panel ----

QVDCExploitPanel::QVDCExploitPanel(engine::GameObject* w)
    : m_gainItemGrid(qvui::Part<uikit::UIGrid>(w, "Left/ItemGrid", kOwner)),
      m_gainItemName(qvui::Part<uikit::UILabel>(w, "Left/Name", kOwner)),
      m_gainItemQuality(qvui::Part<uikit::UILabel>(w, "Left/Quality", kOwner)),
      m_gainItemDesc(qvui::Part<uikit::UILabel>(w, "Left/Desc", kOwner)),
      m_remainRefreshLb(qvui::Part<uikit::UILabel>(w, "Left/RemindRefresh", kOwner)),
      m_consumeLb(qvui::Part<uikit::UILabel>(w, "Left/RefreshLb/Count", kOwner)),
      m_refreshBtn(qvui::Child(w, "Left/RefreshBtn", kOwner)),
      m_myPetGrid(qvui::Part<uikit::UIGrid>(w, "RightTop/ScrollView/Grid", kOwner)),
      m_teamGrid(qvui::Part<uikit::UIGrid>(w, "RightBottom/TeamGroup", kOwner)),
      m_defendPower(qvui::Part<uikit::UILabel>(w, "RightBottom/DefendPower/Num", kOwner)),
      m_confirmBtn(qvui::Child(w, "RightBottom/ComfirmBtn", kOwner)),
      m_mask(qvui::Child(w, "Mask", kOwner)),
      m_trans(w),
      m_rightTopDesc(qvui::Part<uikit::UILabel>(w, "RightTop/Desc", kOwner)) {}

QVDCExploitPanel::~QVDCExploitPanel() {
  // Covers the case that the screen goes while this window is still open. After Destroy the flag
  // is false and there is nothing left to remove.
  if (m_listening) events::Messenger::RemoveListener(QVMacro::CrystalEvent, this, &QVDCExploitPanel::CrystalEventProc);
}

void QVDCExploitPanel::Init() {
  m_curMine = Mgr().CurMine();
  // Init runs at each opening of the same window object; the flag prevents a second subscription
  // if it is opened again without being closed.
  if (!m_listening) events::Messenger::AddListener(QVMacro::CrystalEvent, this, &QVDCExploitPanel::CrystalEventProc);
  m_listening = true;
  UpdateGainItemInfo();
  ShowAllDefendPet();
  CalcDefendPower();
  if (m_teamGrid) ClearChildren(m_teamGrid->gameObject());
  SetText(m_rightTopDesc, Localization::Format("CryStal_Desc13", 10));
  // The confirm button works from this copy, not from m_curMine. 0 stands for no mine.
  m_confirmMineId = m_curMine ? m_curMine->id : 0;
  qvui::OnClick(m_refreshBtn.Get(), [this] { RefreshItem(); });
  qvui::OnClick(m_confirmBtn.Get(), [this] { OnConfirmExploit(); });
  qvui::OnClick(m_mask.Get(), [this] { CloseWindow(); });
}

void QVDCExploitPanel::UpdateGainItemInfo() {
  if (!m_gainItemGrid) return;
  ClearChildren(m_gainItemGrid->gameObject());
  // The selection belongs to the slots just cleared, so it starts over. With an empty item list
  // the id stays 0.
  m_lastSelectItem = {};
  m_selectItemID = 0;
  if (!m_curMine) return;
  // The list entry: a refresh changes the store's record in place.
  if (auto fresh = Mgr().GetMineByID(m_curMine->id)) m_curMine = fresh;
  engine::GameObject* first = nullptr;
  int32_t i = 0;
  for (int32_t id : m_curMine->itemIdList) {
    engine::GameObject* go = LoadUnder(QVUIMineItemSlot::kAsset, m_gainItemGrid->gameObject());
    if (!go) continue;
    go->set_name(std::to_string(i++));
    auto* slot = go->GetComponent<QVUIMineItemSlot>() ? go->GetComponent<QVUIMineItemSlot>()
                                                      : go->AddComponent<QVUIMineItemSlot>();
    slot->Init(id);
    Show(slot->selectObj, false);
    // The click holds a handle, not a plain pointer, so a press that comes after the slot is gone
    // is dropped.
    qvui::OnClick(go, [this, h = engine::Handle<engine::GameObject>(go)] {
      if (h) OnSelectGainItem(h.Get());
    });
    if (!first) first = go;
  }
  // There is a choice from the start: the first slot is selected for the player, and after a
  // refresh the choice falls back to it.
  if (first) OnSelectGainItem(first);
  m_gainItemGrid->Reposition();
  // itemRefreshTimes is the number of refreshes left, not used, both in this label and in the
  // price call. With an allowance of 4 and a value of 1, 3 are used and the price shown is that of
  // the fourth.
  SetText(m_remainRefreshLb, Localization::Format("REFRESH_NUM", m_curMine->itemRefreshTimes));
  SetText(m_consumeLb, std::to_string(Mgr().NextGainItemRefreshPrice(m_curMine->itemRefreshTimes)));
}

void QVDCExploitPanel::OnSelectGainItem(engine::GameObject* item) {
  auto* slot = item ? item->GetComponent<QVUIMineItemSlot>() : nullptr;
  if (!slot) return;
  // The old mark goes before the new one is set, so pressing the chosen slot again leaves it
  // marked.
  if (m_lastSelectItem)
    if (auto* last = m_lastSelectItem->GetComponent<QVUIMineItemSlot>()) Show(last->selectObj, false);
  Show(slot->selectObj, true);
  m_lastSelectItem = item;
  m_selectItemID = slot->m_itemId;
  // Without a config row the texts are emptied, but the id stays chosen.
  const auto* row = GainItemRow(slot->m_itemId);
  SetText(m_gainItemName, row ? row->mineItemName : std::string());
  SetText(m_gainItemDesc, row ? row->mineItemDescribe : std::string());
  static const char* kWords[] = {"NORMAL", "EXCELLENT", "RARITY"};
  const int32_t q = row ? row->mineItemQuality : 0;
  SetText(m_gainItemQuality, q >= 1 && q <= 3 ? Localization::Get(kWords[q - 1]) : std::string());
}

void QVDCExploitPanel::ShowAllDefendPet() {
  if (!m_myPetGrid) return;
  ClearChildren(m_myPetGrid->gameObject());
  int32_t i = 0;
  for (const auto& card : Mgr().GetAllCanUseCard()) {
    engine::GameObject* go = QVUIDCPetItem::Create(card, i++, m_myPetGrid->gameObject());
    if (!go) continue;
    // Create has made sure of the component, so it is used without a test. Init then marks the
    // creatures that are already defending.
    go->GetComponent<QVUIDCPetItem>()->Init(card);
    qvui::OnClick(go, [this, h = engine::Handle<engine::GameObject>(go)] {
      if (h) OnClickPetItem(h.Get());
    });
  }
  m_myPetGrid->Reposition();
}

void QVDCExploitPanel::UpdateReadyDefendTeam() {
  if (!m_teamGrid) return;
  ClearChildren(m_teamGrid->gameObject());
  // Counted before the early return, so that taking out the last creature brings the power down to
  // 0.
  CalcDefendPower();
  if (m_curTeamCardList.empty()) return;
  int32_t i = 0;
  for (const auto& card : m_curTeamCardList) {
    engine::GameObject* go = QVUIDCPetItem::Create(card, i++, m_teamGrid->gameObject());
    if (!go) continue;
    auto* entry = go->GetComponent<QVUIDCPetItem>();
    entry->Init(card);
    // Set after Init, which would put the type back to Normal or Defending. As InTeam, a press on
    // this cell takes the creature out again.
    entry->SetItemType(QVUIDCPetItem::InTeam);
    qvui::OnClick(go, [this, h = engine::Handle<engine::GameObject>(go)] {
      if (h) OnClickPetItem(h.Get());
    });
  }
  m_teamGrid->Reposition();
}

void QVDCExploitPanel::CalcDefendPower() {
  int32_t sum = 0;
  for (const auto& c : m_curTeamCardList) sum += QVCharacterDataMgr::SharedInstance()->GetPetPowerNum(c);
  SetText(m_defendPower, std::to_string(sum));
}

// Moves a creature into or out of the picked team. The pressed entry can come from either grid,
// the list of usable creatures or the team row. In the list the same entry switches between Normal
// and InTeam, so a second press undoes the first.
void QVDCExploitPanel::OnClickPetItem(engine::GameObject* go) {
  auto* entry = go ? go->GetComponent<QVUIDCPetItem>() : nullptr;
  if (!entry) return;
  switch (entry->ItemType()) {
    case QVUIDCPetItem::Normal:
      // Three at most: with 3 picked, a press on a fourth does nothing.
      if (m_curTeamCardList.size() > 2) return;
      entry->SetItemType(QVUIDCPetItem::InTeam);
      m_curTeamCardList.push_back(entry->m_Card);
      // Rebuilds only the team row, so the pressed entry, which sits in the other grid, is still
      // there to be marked.
      UpdateReadyDefendTeam();
      entry->IsShowSelect(true);
      return;
    case QVUIDCPetItem::InTeam: {
      // Copied out of the entry, since RemoveSelectItem needs it after the rebuild.
      const int64_t id = entry->m_Card.id;
      entry->SetItemType(QVUIDCPetItem::Normal);
      auto it = std::find_if(m_curTeamCardList.begin(), m_curTeamCardList.end(),
                             [&](const protocol::Card& c) { return c.id == id; });
      if (it != m_curTeamCardList.end()) m_curTeamCardList.erase(it);
      UpdateReadyDefendTeam();  // may destroy the pressed entry
      RemoveSelectItem(id);
      return;
    }
    default: return;
  }
}

// Takes the mark off the creature in the list of usable ones, also when the press came from the
// team row. It searches by card id because the two grids hold separate entries for the same
// creature.
void QVDCExploitPanel::RemoveSelectItem(int64_t serialId) {
  if (!m_myPetGrid) return;
  engine::GameObject* grid = m_myPetGrid->gameObject();
  for (size_t i = 0; i < grid->childCount(); ++i)
    if (auto* entry = grid->GetChild(i)->GetComponent<QVUIDCPetItem>(); entry && entry->m_Card.id == serialId) {
      entry->IsShowSelect(false);
      entry->SetItemType(QVUIDCPetItem::Normal);
      return;
    }
}

void QVDCExploitPanel::RefreshItem() {
  if (!m_curMine) return;
  // The check shows its own message on refusal. The new items arrive with UpdateMineItemInfo,
  // which redraws the left side.
  if (Mgr().IsCanRefreshItem(m_curMine->itemRefreshTimes)) Mgr().SendRefreshGainItemMsg(m_curMine->id);
}

// Sends the ids in the order they were picked. The window stays open until the reply raises
// StartExploit; the main screen then closes it and redraws the rows.
void QVDCExploitPanel::OnConfirmExploit() {
  std::vector<int64_t> ids;
  for (const auto& c : m_curTeamCardList) ids.push_back(c.id);
  Mgr().StartExploit(m_confirmMineId, m_selectItemID, ids);
}

void QVDCExploitPanel::CrystalEventProc(MineEventType type) {
  if (type == MineEventType::UpdateMineItemInfo) UpdateGainItemInfo();
}

void QVDCExploitPanel::CloseWindow() {
  // Emptied here so that the next opening starts with nobody picked and a power of 0.
  m_curTeamCardList.clear();
  Show(m_trans, false);
  Destroy();
}

// Ends one use of the window, not the object: the game object stays and Init can open it again.
// The listener has to go, or the hidden window would still react to item refreshes.
void QVDCExploitPanel::Destroy() {
  m_lastSelectItem = {};
  m_curMine.reset();
  SetText(m_defendPower, "");
  m_selectItemID = 0;
  if (m_listening) events::Messenger::RemoveListener(QVMacro::CrystalEvent, this, &QVDCExploitPanel::CrystalEventProc);
  m_listening = false;
}

// ---- the loot list ----

void QVDCLootSelectPanel::Awake() {
  engine::GameObject* r = gameObject();
  m_grid = qvui::Part<uikit::UIGrid>(r, "Grid", kOwner);
  m_mask = qvui::Child(r, "Mask", kOwner);
  m_refreshBtn = qvui::Child(r, "RefreshBtn", kOwner);
  m_remindTimeLb = qvui::Part<uikit::UILabel>(r, "RemindCount", kOwner);
  qvui::OnClick(m_mask.Get(), [this] { ClosePanel(); });
  qvui::OnClick(m_refreshBtn.Get(), [this] { RefreshLootPanel(); });
}

void QVDCLootSelectPanel::Init() {
  const auto& op = Mgr().GetPlayerMineOperate();
  SetText(m_remindTimeLb, Localization::Format("CryStal_Desc28", op ? op->mineSnatchTimes : 0));
  if (!m_grid) return;
  // The old targets are removed before the early return, so a reply without targets leaves an
  // empty list.
  ClearChildren(m_grid->gameObject());
  if (!op || op->mineLuckPlayer.empty()) return;
  int32_t i = 0;
  for (const auto& player : op->mineLuckPlayer) {
    engine::GameObject* go = LoadUnder(kEntryAsset, m_grid->gameObject());
    if (!go) continue;
    go->set_name(std::to_string(i++));
    go->AddComponent<QVDCLootTargetItem>()->Init(go, player);
  }
  m_grid->Reposition();
}

void QVDCLootSelectPanel::RefreshLootPanel() {
  Mgr().GetLootListMsg();
  // The button rests for a second after each press, which limits how often the list can be asked
  // for.
  StartCoroutine("HideBtnBoxCollider", HideBtnBoxCollider());
}

engine::Routine QVDCLootSelectPanel::HideBtnBoxCollider() {
  auto* box = m_refreshBtn ? m_refreshBtn->GetComponent<uikit::BoxCollider>() : nullptr;
  if (box) box->set_enabled(false);
  co_await engine::WaitForSeconds(1.0f);
  // Looked up again because the button may be gone after the wait.
  box = m_refreshBtn ? m_refreshBtn->GetComponent<uikit::BoxCollider>() : nullptr;
  if (box) box->set_enabled(true);
}

// Only hides the window; OpenLootPanel shows the same one again.
void QVDCLootSelectPanel::ClosePanel() { gameObject()->SetActive(false); }

void QVDCLootTargetItem::Init(engine::GameObject* e, const protocol::MineLuckPlayer& player) {
  m_headIcon = qvui::Part<uikit::UISprite>(e, "HeadIcon", kOwner);
  m_name = qvui::Part<uikit::UILabel>(e, "TargetName", kOwner);
  m_lv = qvui::Part<uikit::UILabel>(e, "Lv/Num", kOwner);
  m_power = qvui::Part<uikit::UILabel>(e, "Power/Num", kOwner);
  m_rewardGrid = qvui::Part<uikit::UIGrid>(e, "RewardGrid", kOwner);
  m_lootBtn = qvui::Child(e, "LootBtn", kOwner);
  m_hasLootBtn = qvui::Child(e, "HasLootBtn", kOwner);
  m_playerInfo = player;
  // Player names are free text, so markup in them is escaped and shown as typed.
  SetText(m_name, uikit::EscapeMarkup(player.name.value_or("")));
  SetText(m_lv, std::to_string(player.level));
  SetText(m_power, std::to_string(CalcPlayerPetPower(player.pets)));
  if (m_headIcon) m_headIcon->set_spriteName(player.iconId.value_or(""));
  FillItemGrid(m_rewardGrid, Mgr().GetGrabReward(player.mineralId));
  // A value of 1 shows the mark for a target already looted and 0 the loot button; another value
  // shows neither.
  Show(m_hasLootBtn, player.isSantch == 1);
  Show(m_lootBtn, player.isSantch == 0);
  qvui::OnClick(m_lootBtn.Get(), [this] { StartLoot(); });
}

int32_t QVDCLootTargetItem::CalcPlayerPetPower(const std::vector<protocol::Card>& pets) {
  int32_t sum = 0;
  for (const auto& c : pets) sum += QVCharacterDataMgr::SharedInstance()->GetPetPowerNum(c);
  return sum;
}

void QVDCLootTargetItem::StartLoot() {
  // The team text may name creatures given away since: only owned ones fight.
  if (!Mgr().IsHavePetInTeam() || Mgr().GetTeamCardList().empty()) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("CHAMPION_NOPET_ON"));
    return;
  }
  // Stored before the request, because the StartLootBattle event carries no target and the screen
  // takes the opponent from here.
  Mgr().m_lootPlayer = m_playerInfo;
  Mgr().SendLootMineMsg(m_playerInfo.mineId);
  events::Messenger::Broadcast<MineEventType>(QVMacro::CrystalEvent, MineEventType::CloseLootPanel);
}

// ---- reward windows ----

namespace {

// The current mine, replaced by the list's record of the same id (the reply's).
QVDefendCrystalMgr::MinePtr ShownMine() {
  QVDefendCrystalMgr::MinePtr cur = Mgr().CurMine();
  if (!cur) return nullptr;
  if (auto fresh = Mgr().GetMineByID(cur->id)) cur = fresh;
  // Written back so that the reward window's GetReward acts on the mine on display. If the mine
  // has left the list, the record held so far is used.
  Mgr().SetCurMine(cur);
  return cur;
}

}  // namespace

void QVStopExploitPopupWindow::Awake() {
  engine::GameObject* r = gameObject();
  m_desc = qvui::Part<uikit::UILabel>(r, "Desc", kOwner);
  m_rewardGrid = qvui::Part<uikit::UIGrid>(r, "RewardGrid", kOwner);
  m_confirmBtn = qvui::Child(r, "ConfirmBtn", kOwner);
  m_cancelBtn = qvui::Child(r, "CancelBtn", kOwner);
}

void QVStopExploitPopupWindow::Init() {
  QVDefendCrystalMgr::MinePtr mine = ShownMine();
  if (!mine) return;
  SetText(m_desc, Localization::Format("CryStal_Desc24", uikit::EscapeMarkup(Mgr().GetMineName(mine->mineId))));
  // Kept in the window, so confirming acts on the mine shown even if the current mine changes
  // meanwhile.
  m_mineOnlyID = mine->id;
  FillItemGrid(m_rewardGrid, mine->itemMsg);
  qvui::OnClick(m_confirmBtn.Get(), [this] { OnConfirm(); });
  qvui::OnClick(m_cancelBtn.Get(), [this] { OnCancel(); });
}

void QVStopExploitPopupWindow::OnConfirm() {
  // Guards against a second press before the window is gone, which would send the request twice.
  if (m_sent) return;
  m_sent = true;
  Mgr().StopExploit(m_mineOnlyID, true);
  engine::Destroy(gameObject());
}

// Sends nothing; the reward is not collected by this button.
void QVStopExploitPopupWindow::OnCancel() { engine::Destroy(gameObject()); }

void QVDCMineRewardWindow::Awake() {
  engine::GameObject* r = gameObject();
  m_successDfEarningLB = qvui::Part<uikit::UILabel>(r, "Num1", kOwner);
  m_gainItemEarningLB = qvui::Part<uikit::UILabel>(r, "Num2", kOwner);
  m_lootEarningLB = qvui::Part<uikit::UILabel>(r, "Num3", kOwner);
  m_closeBtn = qvui::Child(r, "CancelBtn", kOwner);
  m_confirmBtn = qvui::Child(r, "ConfirmBtn", kOwner);
  m_desc = qvui::Part<uikit::UILabel>(r, "Desc", kOwner);
  m_rewardGrid = qvui::Part<uikit::UIGrid>(r, "RewardGrid", kOwner);
}

void QVDCMineRewardWindow::Init() {
  QVDefendCrystalMgr::MinePtr mine = ShownMine();
  if (!mine) return;
  SetText(m_successDfEarningLB, "+" + std::to_string(mine->defendSuccessAdd) + "%");
  SetText(m_gainItemEarningLB, "+" + std::to_string(mine->itemAdd) + "%");
  // Printed with its own sign, unlike the two gains above, which get a plus: -10 reads "-10%".
  SetText(m_lootEarningLB, std::to_string(mine->defendFailAdd) + "%");
  SetText(m_desc, Localization::Format("CryStal_Desc21", uikit::EscapeMarkup(Mgr().GetMineName(mine->mineId))));
  qvui::OnClick(m_closeBtn.Get(), [this] { CloseWindow(); });
  qvui::OnClick(m_confirmBtn.Get(), [this] { GetReward(); });
  if (!mine->itemMsg.empty()) FillItemGrid(m_rewardGrid, mine->itemMsg);
}

void QVDCMineRewardWindow::GetReward() {
  if (m_sent) return;
  m_sent = true;
  // Relies on Init having set the current mine. Sending true collects, and the reply then frees
  // the mine's creatures.
  if (auto cur = Mgr().CurMine()) Mgr().StopExploit(cur->id, true);
  engine::Destroy(gameObject());
}

void QVDCMineRewardWindow::CloseWindow() { engine::Destroy(gameObject()); }

// ---- the main screen ----

QVDefendCrystalPanel* QVDefendCrystalPanel::Create() {
  QVUISystem* ui = QVUISystem::Instance();
  ui->ShowUI(kUIName);
  engine::GameObject* parent = ui->parentTran.Get();
  engine::GameObject* go = parent ? parent->FindChild(kUIName) : nullptr;
  if (!go) {
    engine::Debug::LogError(std::string(kOwner) + ": the mine screen did not open");
    return nullptr;
  }
  auto* screen = go->GetComponent<QVDefendCrystalPanel>();
  return screen ? screen : go->AddComponent<QVDefendCrystalPanel>();
}

void QVDefendCrystalPanel::Awake() {
  m_self = this;
  engine::GameObject* r = gameObject();
  m_closeBtn = qvui::Child(r, "Button_close", kOwner);
  m_lootBtn = qvui::Child(r, "Bottom/LootBtn", kOwner);
  m_adjustBtn = qvui::Child(r, "Bottom/AdjustBtn", kOwner);
  m_myTeamGroup = qvui::Part<uikit::UIGrid>(r, "Window1/TeamGroup", kOwner);
  m_crystalGroup = qvui::Child(r, "Window1/Top", kOwner);
  m_mainGroup = qvui::Child(r, "Window1", kOwner);
  m_lootSelectPanel = qvui::Child(r, "Window3", kOwner);
  // The exploitation panel is a plain object owned by this screen, while the loot list is a
  // component on its own game object, which is why the two are set up differently.
  if (engine::GameObject* w2 = qvui::Child(r, "Window2", kOwner)) m_exploitPanel = std::make_shared<QVDCExploitPanel>(w2);
  if (m_lootSelectPanel) {
    m_lootPanel = m_lootSelectPanel->GetComponent<QVDCLootSelectPanel>();
    if (!m_lootPanel) m_lootPanel = m_lootSelectPanel->AddComponent<QVDCLootSelectPanel>();
  }
  m_grabRemainCount = qvui::Part<uikit::UILabel>(r, "Bottom/RemindCount", kOwner);
  m_teamFightCount = qvui::Part<uikit::UILabel>(r, "Bottom/TeamFightCount", kOwner);
  qvui::OnClick(m_closeBtn.Get(), [this] { CloseWindow(); });
  qvui::OnClick(m_adjustBtn.Get(), [this] { AdjustTeamGroup(); });
  qvui::OnClick(m_lootBtn.Get(), [this] { GetLootListMsg(); });
  // Subscribed here, while the mine list is asked for in Start, so that its reply finds a
  // listener.
  events::Messenger::AddListener(QVMacro::CrystalEvent, this, &QVDefendCrystalPanel::CrystalEventProc);
  events::Messenger::AddListener(QVMacro::CAST_GOGAME_MINE_FORMATION, this, &QVDefendCrystalPanel::SendChangeFormation);
}

void QVDefendCrystalPanel::Start() { Mgr().GetMineCs(); }

void QVDefendCrystalPanel::OnDestroy() {
  events::Messenger::RemoveListener(QVMacro::CrystalEvent, this, &QVDefendCrystalPanel::CrystalEventProc);
  events::Messenger::RemoveListener(QVMacro::CAST_GOGAME_MINE_FORMATION, this, &QVDefendCrystalPanel::SendChangeFormation);
  // Releasing the panel runs its destructor, which ends its own subscription.
  m_exploitPanel.reset();
  // Left alone if another screen has already put itself there.
  if (m_self == this) m_self = nullptr;
}

void QVDefendCrystalPanel::CloseWindow() {
  StopAllCoroutines();
  QVUISystem::Instance()->DelUI(kUIName);
}

void QVDefendCrystalPanel::CrystalEventProc(MineEventType type) {
  switch (type) {
    case MineEventType::UpdateMinePanel:
      UpdateAllMineData();
      UpdatePlayerData();
      UpdateTeamFightNum();
      break;
    case MineEventType::ShowExploitWindow:
      if (m_exploitPanel) {
        // Init picks up the current mine set by OpenExploitWindow. Showing comes last, so the
        // window appears already filled.
        m_exploitPanel->Init();
        Show(m_exploitPanel->m_trans, true);
      }
      break;
    case MineEventType::UpdateMineData: UpdateAllMineData(); break;
    case MineEventType::ShowLootMineList: OpenLootPanel(); break;
    case MineEventType::ShowMineRewardWindow: {
      // The reply swapped the list entry, but the current mine is still the record the player
      // pressed on. Its state therefore tells how the work stood at that moment: 1 was still
      // running, 2 was finished. The opened window then fetches the new record through ShownMine.
      auto cur = Mgr().CurMine();
      if (cur && cur->state == 1) ShowStopExploitRewardPopup();
      else if (cur && cur->state == 2) OpenTotalExploitRewardWindow();
      break;
    }
    case MineEventType::TeamChange: UpdateTeamFightNum(); break;
    case MineEventType::StartExploit:
      if (m_exploitPanel) m_exploitPanel->CloseWindow();
      UpdateAllMineData();
      break;
    case MineEventType::CloseLootPanel: Show(m_lootSelectPanel, false); break;
    case MineEventType::UpdateLootCount: UpdatePlayerData(); break;
    case MineEventType::StartLootBattle:
      if (const auto& target = Mgr().m_lootPlayer) {
        // Fetched again, since the team may have changed between the press and the reply.
        std::vector<protocol::Card> team = Mgr().GetTeamCardList();
        if (team.empty()) {
          engine::Debug::LogWarning(std::string(kOwner) + ": no owned creature left in the mine team, no loot fight");
          QVPopupWindow::ShowPopupWindow(Localization::Get("CHAMPION_NOPET_ON"));
          break;
        }
        QVInstanceItem::GoMineFightBattle(team, target->pets, target->id);
      }
      break;
    default: break;
  }
}

void QVDefendCrystalPanel::UpdateAllMineData() {
  const auto& mines = Mgr().GetAllMineData();
  if (mines.empty()) return;
  m_mineExploitList.clear();
  engine::GameObject* top = m_crystalGroup.Get();
  for (size_t i = 0; i < mines.size(); ++i) {
    // Mine i goes into child i of the group. Only mines past the last child are skipped, so the
    // item list keeps the same indexes: 4 mines and 3 children give items 0 to 2.
    engine::GameObject* row = top && i < top->childCount() ? top->GetChild(i) : nullptr;
    if (!row) {
      engine::Debug::LogWarning(std::string(kOwner) + ": no row for mine " + std::to_string(i));
      continue;
    }
    auto item = std::make_shared<QVDCExploitItem>(row, this);
    item->Init(mines[i]);
    m_mineExploitList.push_back(std::move(item));
  }
  UpdateExploitRemindTime();
}

void QVDefendCrystalPanel::UpdatePlayerData() {
  const auto& op = Mgr().GetPlayerMineOperate();
  SetText(m_grabRemainCount, Localization::Format("CryStal_Desc28", op ? op->mineSnatchTimes : 0));
}

void QVDefendCrystalPanel::UpdateTeamFightNum() {
  SetText(m_teamFightCount, Localization::Format("CryStal_Desc36", Mgr().GetTeamFightCount()));
}

void QVDefendCrystalPanel::UpdateCurPanelData() {
  UpdateAllMineData();
  UpdatePlayerData();
  UpdateTeamFightNum();
}

void QVDefendCrystalPanel::UpdateExploitRemindTime() {
  // The old countdowns find their rows by index, so if they went on they would write into the new
  // items alongside the new countdowns.
  StopAllCoroutines();
  for (size_t i = 0; i < m_mineExploitList.size(); ++i)
    if (auto mine = m_mineExploitList[i]->GetMineData()) UpdateMineRemindTime(static_cast<int32_t>(i), *mine);
}

// There are names for three countdowns, so a fourth row gets none. Only a working mine with at
// least one second to go is counted.
void QVDefendCrystalPanel::UpdateMineRemindTime(int32_t index, const protocol::Mine& mine) {
  static const char* kNames[] = {"UpdateMine1Time", "UpdateMine2Time", "UpdateMine3Time"};
  if (index < 0 || index > 2) return;
  if (mine.state == 1 && mine.startTime >= 1) StartCoroutine(kNames[index], UpdateMineTime(index, mine.startTime));
}

// Counts r seconds down in steps that get finer towards the end: 60 from 3601 up, 10 from 71 up,
// then 1. A step of 10 ends at 61 or later, so the last minute runs second by second. The first
// second is taken off and waited for separately, so the waits add up to the r passed in. For r =
// 3662 the label is set from 3661 at once, then from 3601, 3541, 3531 and so on.
engine::Routine QVDefendCrystalPanel::UpdateMineTime(int32_t index, int64_t r) {
  r -= 1;
  CalcTime(index, r);
  co_await engine::WaitForSeconds(1.0f);
  for (;;) {
    int64_t wait = 0;
    if (r >= 3601) wait = 60;
    else if (r >= 71) wait = 10;
    else if (r >= 1) wait = 1;
    else {
      // Reached when a single second was all there was: r is already 0 after the first wait.
      CalcTime(index, r);
      break;
    }
    co_await engine::WaitForSeconds(static_cast<float>(wait));
    r -= wait;
    CalcTime(index, r);
    if (r < 1) break;
  }
  // The row is looked up only after the last wait and its index checked, instead of holding a
  // reference while the coroutine sleeps.
  if (static_cast<size_t>(index) < m_mineExploitList.size()) {
    QVDCExploitItem& row = *m_mineExploitList[index];
    SetText(row.m_topTips, "");
    Show(row.m_getRewardBtn, true);
  }
}

// Shows the larger units only: 3725 gives 1 hour and 2 minutes, 125 gives 2 minutes, 45 gives 45
// seconds. Seconds are left out as soon as there is a full minute.
void QVDefendCrystalPanel::CalcTime(int32_t index, int64_t t) {
  if (index < 0 || static_cast<size_t>(index) >= m_mineExploitList.size()) return;
  const int64_t h = t / 3600;
  const int64_t m = (t - h * 3600) / 60;
  std::string text;
  if (h >= 1) text = Localization::Format("CryStal_Desc7", h, m);
  else if (m >= 1) text = Localization::Format("CryStal_Desc33", m);
  else text = Localization::Format("CryStal_Desc34", t);
  SetText(m_mineExploitList[index]->m_topTips, std::move(text));
}

void QVDefendCrystalPanel::ShowStopExploitRewardPopup() {
  if (engine::GameObject* go = LoadUnder(QVStopExploitPopupWindow::kAsset, gameObject())) {
    auto* w = go->GetComponent<QVStopExploitPopupWindow>() ? go->GetComponent<QVStopExploitPopupWindow>()
                                                           : go->AddComponent<QVStopExploitPopupWindow>();
    w->Init();
  }
}

void QVDefendCrystalPanel::OpenTotalExploitRewardWindow() {
  if (engine::GameObject* go = LoadUnder(QVDCMineRewardWindow::kAsset, gameObject())) {
    auto* w = go->GetComponent<QVDCMineRewardWindow>() ? go->GetComponent<QVDCMineRewardWindow>()
                                                       : go->AddComponent<QVDCMineRewardWindow>();
    w->Init();
  }
}

void QVDefendCrystalPanel::AdjustTeamGroup() {
  QVEnterGameUIMgr::OpenGoGameUI(GOGAME_DEFEND, GOGAMEOPEN_YES, FORMATION_MINE,
                                        Localization::Get("ACTIVITY_TITLE_152"));
}

void QVDefendCrystalPanel::SendChangeFormation(const std::string& team) {
  Formationinfo* current = Mgr().GetFormationInfo();
  // An unchanged team is not sent. A changed one is not stored here either: the manager takes it
  // over when a formations message arrives and then raises TeamChange.
  if (current && current->m_FormationInfo == team) return;
  protocol::UpdateFormationCS msg;
  protocol::Formation f;
  f.type = FORMATION_MINE;
  f.info = team;
  msg.formations.push_back(f);
  msg.usePVEFormation = false;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_UPDATE_FORMATION_1502), msg, true);
}

void QVDefendCrystalPanel::GetLootListMsg() {
  const auto& op = Mgr().GetPlayerMineOperate();
  // A missing operation record counts as no loots left.
  if (!op || op->mineSnatchTimes < 1) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("CryStal_Desc35"));
    return;
  }
  Mgr().GetLootListMsg();
}

// Also runs while the list is open, since a press on its refresh button ends in the same event and
// refills it.
void QVDefendCrystalPanel::OpenLootPanel() {
  Show(m_lootSelectPanel, true);
  if (m_lootPanel) m_lootPanel->Init();
}
