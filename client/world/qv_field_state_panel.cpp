/*
 * Builds and runs the row of team cards, the recover button and the side buttons of the field HUD.
 * Show destroys the old row and makes a new one from the current team; the cards then redraw
 * themselves when a recovery or battle-close message arrives. A finished drag goes from the card
 * to SaveTeamFromGrid, and the server's reply leads back to Show. A tap on recover goes through
 * the counters and perhaps a dialog to Recover, and Recovered applies the result when the reply
 * comes. The panel and its cards share m_cardItemList, which holds the row from left to right with
 * the recover button last.
 */
#include "client/world/qv_field_state_panel.h"

#include <algorithm>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_item_screens.h"
#include "client/core/qv_shop_screens.h"
#include "client/core/qv_sound_mgr.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/creatures/screens/qv_character_small_widgets.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_map_hud_tap.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/text_format.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

constexpr int32_t kRecover = ToInt(ProtocolId::E_PET_RECOVER_1422);
constexpr int32_t kSaveTeam = ToInt(ProtocolId::E_UPDATE_FORMATION_1502);
// The reply to this request makes the panel broadcast the recovery message again, so the cards
// redraw from the newer data.
constexpr int32_t kCreatureList = 1401;

std::string T(const char* key) { return uikit::Localization::Get(key); }


// The area types in which Show adds the recover button. In any other type, or with no area at all,
// Show takes away the egg, backpack and city buttons instead.
bool IsFieldArea(int32_t type) { return type == 2 || type == 4 || type == 6 || type == 8; }

}  // namespace

// ---- card ----

void QVFieldCardItem::Awake() {
  engine::GameObject* go = gameObject();
  m_noneCardState = go->Find("NoneCardState");
  m_haveCardState = go->Find("HaveCardState");
  m_petSlot = go->Find("PetSlot");
  m_hpProgress = qvui::Get<uikit::UIProgressBar>(go, "HpProgress");
  m_expProgress = qvui::Get<uikit::UIProgressBar>(go, "ExpProgress");
  // m_redPoint is filled in only for a component added here; one that the asset already carries
  // keeps its own setting.
  if (!go->GetComponent<QVCheckFieldCardBtnMgr>()) go->AddComponent<QVCheckFieldCardBtnMgr>()->m_redPoint = go->Find("RedPoint");
  auto refresh = [this] {
    if (m_cardInfo) RefreshFromCard();
  };
  // The message's card list is ignored: each card redraws from its own m_cardInfo. Both listeners
  // capture this, so OnDestroy has to remove them.
  events::Messenger::AddListener<QVCharacterDataMgr::CardList>(QVMacro::CST_RECOVER_FIELD, this,
                                                               [refresh](const QVCharacterDataMgr::CardList&) { refresh(); });
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, refresh);
}

void QVFieldCardItem::OnDestroy() {
  events::Messenger::RemoveListener<QVCharacterDataMgr::CardList>(QVMacro::CST_RECOVER_FIELD, this);
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
}

void QVFieldCardItem::Show(std::shared_ptr<protocol::Card> card, bool draggable) {
  m_cardInfo = std::move(card);
  // An empty slot can't be dragged even if the caller asks for it, and OnDragDropEnd relies on
  // this flag to skip the save.
  interactable = draggable && m_cardInfo;
  const bool have = m_cardInfo != nullptr;
  m_cardType = have ? E_HAVE : E_NONE;
  if (m_haveCardState) m_haveCardState->SetActive(have);
  if (m_noneCardState) m_noneCardState->SetActive(!have);
  if (m_petSlot) m_petSlot->SetActive(have);
  if (have) RefreshFromCard();
  // Runs for an empty slot too, with a null card, so the red point follows the slot's new content.
  if (auto* red = gameObject()->GetComponent<QVCheckFieldCardBtnMgr>()) red->UpdateRedPoint(m_cardInfo);
}

void QVFieldCardItem::RefreshFromCard() {
  if (!m_cardInfo) return;
  if (m_petSlot) {
    // The old icon has to go first, since this runs again on every recovery and would otherwise
    // stack icons. It also clears a recovery effect that is still playing under the slot.
    qvui::ClearChildren(m_petSlot);
    if (QVUICharacterBaseSlot* slot = QVUICharacterBaseSlot::Create(m_cardInfo, m_petSlot)) {
      slot->HideNameLabel(true);
      // The card takes the touches, not the icon over it.
      for (auto* c : slot->gameObject()->GetComponentsInChildren<uikit::BoxCollider>(true)) c->set_enabled(false);
    }
  }
  QVCharacterDataMgr* store = QVCharacterDataMgr::SharedInstance();
  // The bar takes a fraction, hence the cast: 30 of 120 health gives 0.25, where integer division
  // would give 0. A maximum of zero or less shows an empty bar instead of dividing by it, and the
  // experience bar below does the same.
  const int32_t maxHp = store->GetCharacterAbility(m_cardInfo->id).m_hp;
  if (m_hpProgress)
    QVCharacterDataMgr::SetHpSlider(m_hpProgress, maxHp > 0 ? static_cast<float>(m_cardInfo->hp) / maxHp : 0.0f);
  const int32_t need = store->GetCurrLvNeedExp(m_cardInfo->level);
  if (m_expProgress) m_expProgress->set_value(need > 0 ? static_cast<float>(m_cardInfo->exp) / need : 0.0f);
}

void QVFieldCardItem::OnClick() {
  if (m_panel) m_panel->OnCardClick(this);
}

void QVFieldCardItem::OnDragDropStart() {
  // Kept for SnapBackPastEmptySlots, which puts the card back here. The grid sorts by horizontal
  // position and animates only while a drag is going on; ResetGrid turns both off again.
  m_oldTransform = transform().localPosition;
  if (m_panel && m_panel->m_cardItemNode) {
    m_panel->m_cardItemNode->sorting = uikit::Sorting::Horizontal;
    m_panel->m_cardItemNode->animateSmoothly = true;
  }
}

// Only x changes, so the card stays in its row whatever the finger does vertically.
void QVFieldCardItem::OnDragDropMove(uikit::Vector2 delta) { transform().localPosition.x += delta.x * 3; }

void QVFieldCardItem::OnDragDropRelease(engine::GameObject* surface) {
  UIDragDropItem::OnDragDropRelease(surface);
  SnapBackPastEmptySlots();
}

void QVFieldCardItem::OnDragDropEnd() {
  if (!interactable) return;
  // The snap comes before the save, so a card dropped too far right is back in its place when the
  // grid's order is read.
  SnapBackPastEmptySlots();
  if (m_panel) m_panel->SaveTeamFromGrid();
}

void QVFieldCardItem::SnapBackPastEmptySlots() {
  if (!m_panel) return;
  // A creature never stands to the right of an empty slot.
  for (const auto& h : m_panel->m_cardItemList) {
    // The list also holds the recover button, and a handle may be empty by now; entries without a
    // card component are skipped.
    engine::GameObject* go = h.Get();
    auto* other = go ? go->GetComponent<QVFieldCardItem>() : nullptr;
    if (!other || other->m_cardType != E_NONE) continue;
    // With three creatures the first empty slot stands at x 330: a card dropped at 340 goes back
    // to where the drag began, one dropped at 300 stays. The two positions are local to different
    // parents, the grid and the slot root, so those two must share an origin and scale.
    if (transform().localPosition.x > go->transform().localPosition.x) {
      transform().localPosition = m_oldTransform;
      return;
    }
  }
}

// ---- panel ----

QVFieldStatePanel* QVFieldStatePanel::Create(engine::GameObject* parent) {
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVFieldStatePanel", parent);
  if (!go) return nullptr;
  auto* panel = go->GetComponent<QVFieldStatePanel>();
  return panel ? panel : go->AddComponent<QVFieldStatePanel>();
}

void QVFieldStatePanel::Awake() {
  // Invoke finds these methods by name, so the strings must match the ones passed to Invoke
  // further down.
  BindMethod("RefreshRecoverLabel", &QVFieldStatePanel::RefreshRecoverLabel);
  BindMethod("ResetGrid", &QVFieldStatePanel::ResetGrid);
  BindMethod("BroadcastRecoverField", &QVFieldStatePanel::BroadcastRecoverField);
  engine::GameObject* go = gameObject();
  m_dragRoot = go->Find("ButtomRoot/DragRoot");
  m_cardItemNode = qvui::Get<uikit::UIGrid>(go, "ButtomRoot/DragRoot/CardGrid");
  m_undragableItemsRoot = go->Find("ButtomRoot/DragRoot/UndragableRoot");
  ButtomRoot = go->Find("ButtomRoot");
  m_backCityBtn = go->Find("BackCityBtn");
  m_eggBtn = go->Find("EggBtn");
  m_shopBtn = go->Find("ShopBtn");
  m_spriteCenterBtn = go->Find("SpriteCenterBtn");
  m_backPackBtn = go->Find("BackPackBtn");
  m_showHideBtn = go->Find("ShowHideBtn");
  m_showSprite = qvui::Get<uikit::UISprite>(go, "ShowHideBtn/Sprite");
  if (!m_cardItemNode || !m_undragableItemsRoot)
    engine::Debug::LogWarning("QVFieldStatePanel: the layout lacks its card grid or slot root");

  if (m_backCityBtn) m_backCityBtn->SetActive(false);
  if (QVAppManager::IsApCheck()) {
    for (engine::GameObject* b : {m_spriteCenterBtn, m_shopBtn, m_eggBtn})
      if (b) b->SetActive(false);
    m_rightBtnsList = {m_backPackBtn};
  } else {
    m_rightBtnsList = {m_spriteCenterBtn, m_eggBtn, m_backPackBtn, m_shopBtn};
  }
  // Later loops use the entries without a null check, so buttons the layout lacks are dropped
  // here.
  std::erase(m_rightBtnsList, nullptr);
  for (size_t i = 0; i < m_rightBtnsList.size(); ++i) {
    m_rightBtnsList[i]->SetActive(true);
    // Stacks the buttons upwards at y 170, 290, 410 and 530. FoldBtnOnClick computes the same
    // places when it slides them back, so change both together.
    m_rightBtnsList[i]->transform().localPosition = {1224, 170 + 120 * static_cast<float>(i), 0};
  }
}

void QVFieldStatePanel::OnEnable() {
  // The panel can be enabled many times, but the buttons live as long as it does, so their taps
  // are bound once. The listener and the reply table below are set up on each enable because
  // OnDisable takes them down.
  if (!m_bound) {
    m_bound = true;
    s_instance = this;
    QVMapHudOnTap(m_backCityBtn, [] { QVSceneDataMgr::SharedInstance()->TransmitNearByTown(); });
    QVMapHudOnTap(m_eggBtn, [] { QVUISystem::Instance()->ShowUI("QVLightTemple"); });
    QVMapHudOnTap(m_spriteCenterBtn, [] { QVUISystem::Instance()->ShowUI("ElfCenter"); });
    QVMapHudOnTap(m_shopBtn, [] { QVShopScreens::Get().OpenRefreshingShop(QVShopScreens::RefreshingShopPage::First); });
    QVMapHudOnTap(m_backPackBtn, [this] { OnBackpack(); });
    QVMapHudOnTap(m_showHideBtn, [this] { FoldBtnOnClick(); });
  }
  events::Messenger::AddListener<>(QVMacro::CST_UPDATE_FIELD_STATE, this, [this] { Show(); });
  // This is the only place that clears the flag set by Recover; without it the recover button
  // would send nothing after the first heal.
  m_replies.Always(kRecover, [this] { m_recoverPending = false; })
      .OnDone(kRecover, [this] { Recovered(); })
      .OnDone(kSaveTeam,
              [this] {
                // The team data has to be updated before Show, which reads the team again from it.
                // The delayed ResetGrid lays out the new cards also where Show makes no recover
                // button and so doesn't reset the grid itself.
                QVTeamsData::SharedInstance()->UpdateAllRealData();
                Show();
                Invoke("ResetGrid", 0.01f);
              })
      .OnDone(kCreatureList, [this] { Invoke("BroadcastRecoverField", 0.1f); })
      .Listen(this);
}

void QVFieldStatePanel::OnDisable() {
  events::Messenger::RemoveListener<>(QVMacro::CST_UPDATE_FIELD_STATE, this);
  m_replies.Stop();
  // Leaves the grid sorted and placed as at rest, in case the panel is hidden in the middle of a
  // drag.
  ResetGrid();
}

void QVFieldStatePanel::OnDestroy() {
  // A newer panel may already have taken the pointer, and destroying the older one must not clear
  // it.
  if (s_instance == this) s_instance = nullptr;
}

// Rebuilds the whole row, so pointers to the old cards are dead afterwards. They are destroyed at
// once rather than later, so that the grid doesn't hold old and new cards together.
void QVFieldStatePanel::Show() {
  for (auto& h : m_cardItemList)
    if (engine::GameObject* go = h.Get()) engine::DestroyImmediate(go);
  m_cardItemList.clear();
  m_haveCardItemList.clear();
  m_recoverBtn = nullptr;
  // This is a raw pointer into the button just destroyed. RefreshRecoverLabel may run before a new
  // button exists, or where none is made, and tests it for null.
  m_recoverLabel = nullptr;

  // This list also decides which creatures Recover heals and Recovered updates. Four creatures
  // fill places 0 to 3 and leave 4 and 5 empty, so the empty slots are always on the right, as the
  // snap-back check expects.
  m_pveCardList = QVAdventureTeamCards(true);
  for (int i = 0; i < m_pveMaxCards; ++i)
    MakeCard(i, i < static_cast<int>(m_pveCardList.size()) ? m_pveCardList[static_cast<size_t>(i)] : nullptr);

  m_curAreaInfo = QVSceneDataMgr::SharedInstance()->GetCurrentAreaInfo();
  if (m_curAreaInfo && IsFieldArea(m_curAreaInfo->m_areaType)) {
    MakeRecoverButton();
    return;
  }
  for (engine::GameObject* b : {m_eggBtn, m_backPackBtn, m_backCityBtn})
    if (b) b->SetActive(false);
  // Hiding them is not enough: FoldBtnOnClick activates every button in this list, so they would
  // come back at the next unfold.
  std::erase_if(m_rightBtnsList, [this](engine::GameObject* b) { return b == m_backPackBtn || b == m_eggBtn; });
  if (ButtomRoot) ButtomRoot->transform().localPosition = {104, 0, 0};
}

void QVFieldStatePanel::MakeCard(int index, std::shared_ptr<protocol::Card> card) {
  // Only cards with a creature go into the grid, which keeps empty slots out of the sorting and
  // out of the saved order. Without a grid they all go under the slot root.
  engine::GameObject* parent = card && m_cardItemNode ? m_cardItemNode->gameObject() : m_undragableItemsRoot;
  engine::GameObject* go = qvui::InstantiateAsset(QVFieldCardItem::kAsset, "QVFieldStatePanel", parent);
  if (!go) return;
  go->transform().localPosition = {static_cast<float>(index) * CST_ITEM_WIDTH, 0, 0};
  go->transform().localScale = {1, 1, 1};
  auto* item = go->GetComponent<QVFieldCardItem>();
  if (!item) item = go->AddComponent<QVFieldCardItem>();
  item->m_panel = this;
  // Taken before the move in the next line, which leaves card null.
  const bool have = card != nullptr;
  item->Show(std::move(card), have);
  m_cardItemList.emplace_back(go);
  if (have) {
    go->set_name(std::to_string(m_haveCardItemList.size()));
    m_haveCardItemList.emplace_back(go);
  }
}

void QVFieldStatePanel::MakeRecoverButton() {
  engine::GameObject* btn = qvui::InstantiateAsset(kRecoverButtonAsset, "QVFieldStatePanel", m_undragableItemsRoot);
  if (!btn) return;
  // One step right of the last slot: six places of 110 end at 550, so the button stands at 660.
  btn->transform().localPosition = {660, 0, 0};
  btn->transform().localScale = {1, 1, 1};
  btn->SetActive(true);
  QVMapHudOnTap(btn, [this] { OnRecoverClick(); });
  m_recoverBtn = btn;
  // Being in this list lets Show destroy the button and the fold move it. After six cards it has
  // index 6, which unfolds to 6 * 110 = 660, the place set above.
  m_cardItemList.emplace_back(btn);
  if (m_dragRoot) {
    m_dragRoot->SetActive(false);
    m_dragRoot->SetActive(true);
  }
  ResetGrid();
  // The label has to be found before the refresh, which otherwise reads the counters but writes no
  // text.
  m_recoverLabel = qvui::Get<uikit::UILabel>(btn, "Label");
  RefreshRecoverLabel();
  if (m_eggBtn) {
    QVUIDataMgr* data = QVUIDataMgr::Instance();
    if (data->GetIsCanEggs(0) || data->GetIsCanEggs(1))
      QVSetRedPoint::GetInstance()->SetCityRedPoint(RenPointStyle::E_REDPOINT_LIGHTTEAMPOPENBTN, m_eggBtn, {37, -26, 0});
  }
}

void QVFieldStatePanel::ResetGrid() {
  if (!m_cardItemNode) return;
  m_cardItemNode->sorting = uikit::Sorting::None;
  // Turned off before Reposition, so the cards go straight to their places instead of gliding
  // there.
  m_cardItemNode->animateSmoothly = false;
  m_cardItemNode->Reposition();
}

void QVFieldStatePanel::RefreshRecoverLabel() {
  // The counters are read even when there is no label, because OnRecoverClick decides from
  // m_counters right after this call. With 3 free and 1 used the label gets 2/3; with 5 used it
  // gets 0/3.
  m_counters = QVRecoverCounters::Read();
  if (m_recoverLabel)
    m_recoverLabel->set_text(uikit::Format(
        T("FREE"), {std::to_string(m_counters.remain) + "/" + std::to_string(m_counters.freeTimes)}));
}

void QVFieldStatePanel::OnRecoverClick() {
  RefreshRecoverLabel();
  const QVRecoverTap tap = QVTapRecover(m_counters, "QVFieldStatePanel");
  if (tap.choice == QVRecoverChoice::Free) Recover(false, 0);
  if (tap.choice != QVRecoverChoice::Ask) return;
  // The dialog's answer carries this copy, so the player pays against the price that was shown
  // even if the counters are read again meanwhile.
  const int32_t price = tap.price;
  expendCrystalCount = price;
  QVQueryWindow::ShowQueryWindow(
      T("SPRITE_RECOVER"), uikit::Format(T("EXPEND_RECOVER_PET"), {std::to_string(price)}), T("SPRITE_RECOVER"),
      T("BACK_TO_CITY"), [this, price] { Recover(true, price); },
      [] { QVSceneDataMgr::SharedInstance()->TransmitNearbyVxCenter(); });
}

void QVFieldStatePanel::Recover(bool paid, int32_t price) {
  // One heal at a time: a second tap while one is on its way sends nothing.
  if (m_recoverPending) return;
  // Set only when a request really went out. After a detour to the shop or the popup no reply
  // would come to clear the flag, and the button would stay blocked.
  if (QVSendRecover(m_pveCardList, paid, price) == QVRecoverSend::Sent) m_recoverPending = true;
}

void QVFieldStatePanel::OnCardClick(QVFieldCardItem* card) {
  if (card->m_cardInfo) {
    std::vector<QVCharacterDataMgr::CardPtr> list;
    // The window gets the creatures in the order the grid has them now, along with the one that
    // was tapped.
    if (m_cardItemNode)
      for (engine::GameObject* child : m_cardItemNode->GetChildList())
        if (auto* item = child->GetComponent<QVFieldCardItem>(); item && item->m_cardInfo && item->m_cardInfo->cardId != 0)
          list.push_back(item->m_cardInfo);
    QVCharacterWindow::Create(list, *card->m_cardInfo, QVCharacterWindow::E_SPRITE);
  } else {
    QVUISystem::Instance()->ShowUI("ElfCenter");
  }
  ResetGrid();
}

void QVFieldStatePanel::SaveTeamFromGrid() {
  if (!m_cardItemNode) return;
  std::vector<std::string> entries;
  QVTeamsData* teams = QVTeamsData::SharedInstance();
  for (engine::GameObject* child : m_cardItemNode->GetChildList()) {
    auto* item = child->GetComponent<QVFieldCardItem>();
    if (!item || !item->m_cardInfo) continue;
    // Slots count from 1, so the number is taken before the entry is added: the first card goes to
    // slot 1. This changes only the cached team; UpdateAllRealData follows when the save is
    // answered.
    teams->UpdateCacheData(QVTeamsData::E_TYPE_PVE, static_cast<int32_t>(entries.size()) + 1, item->m_cardInfo->id);
    entries.push_back(std::to_string(item->m_cardInfo->id));
  }
  while (entries.size() < static_cast<size_t>(m_pveMaxCards)) entries.emplace_back("0");
  std::string info;
  // The padding above guarantees six entries to index here. Creatures 12, 7 and 30 give
  // "12,7,30,0,0,0", with 0 for an empty slot.
  for (size_t i = 0; i < static_cast<size_t>(m_pveMaxCards); ++i) info += (i ? "," : "") + entries[i];
  protocol::UpdateFormationCS save;
  auto& f = save.formations.emplace_back();
  f.type = 1;
  f.info = info;
  HttpMgr::HttpCmdWaitingRequest(kSaveTeam, save);
}

void QVFieldStatePanel::BroadcastRecoverField() {
  events::Messenger::Broadcast<QVCharacterDataMgr::CardList>(QVMacro::CST_RECOVER_FIELD,
                                                             QVTeamsData::SharedInstance()->GetPveTeamCardList());
}

void QVFieldStatePanel::Recovered() {
  // These are the same shared objects the cards show, so they must be updated before the
  // broadcast, which makes the cards redraw from them.
  for (const auto& card : m_pveCardList) QVCharacterDataMgr::SharedInstance()->SetPbCardRecover(*card);
  BroadcastRecoverField();
  Invoke("RefreshRecoverLabel", 0.01f);
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_VX_RECOVER);
  // The effects come after the broadcast because redrawing a card clears its pet slot, and the
  // effect sits in that slot. Each one is removed after two seconds.
  for (auto& h : m_haveCardItemList) {
    auto* item = h.Get() ? h.Get()->GetComponent<QVFieldCardItem>() : nullptr;
    if (!item || !item->m_petSlot) continue;
    if (engine::GameObject* fx = qvui::InstantiateAsset(kRecoverEffect, "QVFieldStatePanel", item->m_petSlot))
      engine::Destroy(fx, 2.0f);
  }
}

void QVFieldStatePanel::OnBackpack() {
  if (QVItemDataMgr::SharedInstance()->IsBackPackHaveItem()) {
    QVItemScreens::Get().OpenBackpack();
    return;
  }
  QVPopupWindow::ShowPopupWindow(T("BACKPACK_NO_ITEM"));
}

void QVFieldStatePanel::FoldBtnOnClick() {
  m_foldBtnIsOn = !m_foldBtnIsOn;
  std::vector<engine::GameObject*> cards;
  // Cards destroyed since the last Show are left out, so the places computed below have no gaps.
  for (auto& h : m_cardItemList)
    if (engine::GameObject* go = h.Get()) cards.push_back(go);
  // Runs at the end of the slide out, so the objects stay visible while they move; unfolding has
  // to activate them again before it moves them.
  auto hide = [](engine::GameObject* go) { go->SetActive(false); };
  if (!m_foldBtnIsOn) {
    for (engine::GameObject* go : cards)
      QVMoveTowards::Create(go, 2000, 0, {go->transform().localPosition.x, -200, 0}, hide, true);
    for (engine::GameObject* b : m_rightBtnsList)
      QVMoveTowards::Create(b, 2000, 0, {1450, b->transform().localPosition.y, 0}, hide, true);
    if (m_showSprite) m_showSprite->set_spriteName("show_01");
    QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_MENU_CLOSE);
    return;
  }
  const float n = static_cast<float>(cards.size());
  for (size_t i = 0; i < cards.size(); ++i) {
    const float fi = static_cast<float>(i);
    cards[i]->SetActive(true);
    // Ends at the x that MakeCard gave: index 2 goes to 220. The list is in team order even after
    // a drag, since the save's reply rebuilds it through Show.
    QVMoveTowards::Create(cards[i], CST_ITEM_WIDTH * n, 1000 * fi, {CST_ITEM_WIDTH * fi, 0, 0}, nullptr, true);
  }
  for (size_t j = 0; j < m_rightBtnsList.size(); ++j) {
    // Uses the button's index in the current list, so when Show has removed some, the rest close
    // up from y 170.
    const float y = 170 + 120 * static_cast<float>(j);
    m_rightBtnsList[j]->SetActive(true);
    QVMoveTowards::Create(m_rightBtnsList[j], 6 * y, 0, {1224, y, 0}, nullptr, true);
  }
  if (m_showSprite) m_showSprite->set_spriteName("hide_01");
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_MENU_OPEN);
}
