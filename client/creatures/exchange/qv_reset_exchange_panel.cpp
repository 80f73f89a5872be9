/*
 * Runs one reset exchange, from the offer handed in through choosing three creatures to sending
 * the request and showing the result. Each place has a flag that is true while it waits for a
 * creature. `OpenChooser` lists the fitting creatures, and the pick comes back through
 * `AddSelectCard`, which fills the place and lowers its flag. Requests leave from `OnExchange` and
 * `OnRefresh`, while `ExchangeSucc` and a later `Show` apply the outcome, so no place is freed at
 * the time of asking. `Awake` must have bound the widgets before any of this.
 */
#include "client/creatures/exchange/qv_reset_exchange_panel.h"

#include <algorithm>

#include "client/core/qv_macro.h"
#include "client/creatures/exchange/qv_character_exchange_data.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/exchange/qv_character_reset_sprite_panel.h"
#include "client/creatures/exchange/qv_exchange_page_util.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_character_small_widgets.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using QVNetworkProtocol::HttpMgr;
using qvui::FindDeepComponent;
using qvui::Deep;
using qvui::OnClick;

namespace {
constexpr int32_t E_RESET_EXCHANGE_2102 = 2102;
constexpr int32_t E_REFRESH_EXCHANGE_2103 = 2103;
constexpr int32_t kCrystal = 100000002;
QVCharacterDataMgr& Mgr() { return *QVCharacterDataMgr::SharedInstance(); }
// Numbers the places from 1, while place indexes start at 0. `Awake` finds the cells by this name
// and `ClickHandler` recognises them by it, so the layout's object names must match it exactly.
std::string PlaceName(int k) { return "UIChooseCardSlot (" + std::to_string(k) + ")"; }
}  // namespace

void QVResetExchangePanel::Awake() {
  engine::GameObject* go = gameObject();
  m_backBtn = Deep(go, "BackBtn");
  m_exchangeBtn = Deep(go, "ResetExchangeBtn");
  m_modelRoot = Deep(go, "ResetModelRoot");
  m_nameLabel = FindDeepComponent<uikit::UILabel>(go, "ResetNameLabel");
  for (int k = 0; k < 3; ++k) {
    m_addBtns[k] = Deep(go, "AddBtn" + std::to_string(k + 1));
    m_addSlots[k] = FindDeepComponent<QVUICharacterBaseSlot>(go, "AddSlot" + std::to_string(k + 1));
    m_characterSlots[k] = FindDeepComponent<QVUICharacterBaseSlot>(go, PlaceName(k + 1));
    // The cell needs this pointer to pass its tap on; a cell of another class gets none and does
    // not open the chooser through `QVResetChooseSlot`.
    if (auto* place = m_characterSlots[k] ? dynamic_cast<QVResetChooseSlot*>(m_characterSlots[k].Get()) : nullptr)
      place->m_resetExchangePanel = this;
    // `k` is captured by value because the tap comes long after the loop has ended.
    OnClick(m_addBtns[k].Get(), [this, k] { OpenChooser(k); });
  }
  m_choosePanel = Deep(go, "ChoosePanel");
  m_chooseCloseBtn = Deep(go, "ChooseCloseBtn");
  m_chooseCardSlot = Deep(go, "ChooseCardSlot");
  m_chooseGrid = FindDeepComponent<uikit::UIGrid>(go, "ChooseGrid");
  // Only places 2 and 3 can be refreshed, so button 1 passes 1 (`E_ADD02`) and button 2 passes 2
  // (`E_ADD03`).
  for (int i = 0; i < 2; ++i) {
    m_refreshBtns[i] = Deep(go, "RefreshBtn" + std::to_string(i + 1));
    m_priceIcons[i] = FindDeepComponent<uikit::UISprite>(go, "PriceIcon" + std::to_string(i + 1));
    OnClick(m_refreshBtns[i].Get(), [this, i] { OnRefresh(i + 1); });
  }
  m_personalityLabel = FindDeepComponent<uikit::UILabel>(go, "PersonalityLabel");
  m_personalityGrid = Deep(go, "PersonalityGrid");
  if (!m_modelRoot || !m_choosePanel || !m_chooseGrid || !m_chooseCardSlot || !m_characterSlots[0] ||
      !m_characterSlots[1] || !m_characterSlots[2])
    engine::Debug::LogError("QVResetExchangePanel: its layout lacks the places or the chooser");
  // This cell is the pattern that `OpenChooser` copies, so it stays hidden itself.
  if (m_chooseCardSlot) m_chooseCardSlot->SetActive(false);
  if (m_choosePanel) m_choosePanel->SetActive(false);
  OnClick(m_backBtn.Get(), [this] { OnBack(); });
  OnClick(m_exchangeBtn.Get(), [this] { OnExchange(); });
  OnClick(m_chooseCloseBtn.Get(), [this] { CloseChooser(); });
  // Two rows are made once and reused for every personality. A row that can't be built is skipped,
  // so the list may hold fewer than two.
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* row =
        qvexchange::Spawn("Characters/characterItem", m_personalityGrid.Get(), {0, 0, 0}, {1, 1, 1}, "QVResetExchangePanel");
    if (!row) continue;
    row->SetActive(false);
    auto* item = row->GetComponent<QVCharacterItem>();
    if (!item) continue;
    item->m_propertyLabel = FindDeepComponent<uikit::UILabel>(row, "PropertyLabel");
    item->m_arrow = FindDeepComponent<uikit::UISprite>(row, "Arrow");
    m_personallyItemList.push_back(item);
  }
  // No creature is chosen yet, so this sets the label and leaves the rows hidden.
  ShowPersonality(0);
}

// A creature taken out of its team loses the mark on its chooser cell without the list being
// rebuilt. `OnDisable` removes the listener again, so a hidden page doesn't react.
void QVResetExchangePanel::OnEnable() {
  events::Messenger::AddListener<protocol::Card>(QVMacro::DOWN_FORMATION_TEAM, this, [this](const protocol::Card& c) {
    for (auto& cell : m_cardSlotList)
      if (cell && cell->GetItemSerId() == c.id) cell->HideFormationItem();
  });
}

void QVResetExchangePanel::OnDisable() {
  events::Messenger::RemoveListener<protocol::Card>(QVMacro::DOWN_FORMATION_TEAM, this);
}

// Returns a reference so that callers can set the flag as well as read it. Every value other than
// 0 and 1 reaches place 3's flag, so the range has to be checked before the call.
bool& QVResetExchangePanel::IsAddActive(int32_t addType) {
  return addType == E_ADD01 ? IsAddActive01 : addType == E_ADD02 ? IsAddActive02 : IsAddActive03;
}

// The flag decides, not the cell: freeing a place only hides its cell, which may still hold the
// former creature. Without the flag test, a creature already used up could be sent again.
std::shared_ptr<protocol::Card> QVResetExchangePanel::PlacedCard(int32_t addType) const {
  if (addType < 0 || addType > 2) return nullptr;
  const bool waiting = addType == E_ADD01 ? IsAddActive01 : addType == E_ADD02 ? IsAddActive02 : IsAddActive03;
  return waiting || !m_characterSlots[addType] ? nullptr : m_characterSlots[addType]->GetCardInfo();
}

// With `firstTime` all three places start empty. Otherwise only the place of the pending refresh
// is freed: after `OnRefresh(2)`, place 3 waits again while places 1 and 2 keep their creatures.
void QVResetExchangePanel::Show(const protocol::staticExchangeItem& item, bool firstTime) {
  if (firstTime) IsAddActive01 = IsAddActive02 = IsAddActive03 = true;
  // A single refresh frees its place only once the new offer is here.
  if (!firstTime && m_refreshingPlace >= 0) IsAddActive(m_refreshingPlace) = true;
  // Forgotten once applied, so another `Show` without a new refresh frees nothing.
  m_refreshingPlace = -1;
  m_exchangeItem = item;
  gameObject()->SetActive(true);
  RebuildAvatar();
  SetUpPlaces();
  for (int i = 0; i < 2; ++i) {
    if (engine::GameObject* b = m_refreshBtns[i].Get())
      if (auto* label = FindDeepComponent<uikit::UILabel>(b, "Label"))
        label->set_text(uikit::Localization::Format("EXPEND_REFRESH", item.refreshSingleCostNum));
    // For any other cost item the icon keeps the sprite it already has.
    if (item.refreshSingleCostItemId == kCrystal && m_priceIcons[i]) m_priceIcons[i]->set_spriteName("common_icon_crystal");
  }
}

void QVResetExchangePanel::RebuildAvatar() {
  m_avatar = QVCharacterResetSpritePanel::SetAvatar(m_exchangeItem.targetId, m_modelRoot.Get(), m_nameLabel.Get(),
                                                    m_exchangeItem.type);
}

// Brings each place in line with its flag. A waiting place shows the add button with the required
// species; a filled one shows the chosen creature, its add button having been hidden by
// `AddSelectCard`.
void QVResetExchangePanel::SetUpPlaces() {
  for (int k = 0; k < 3; ++k) {
    QVUICharacterBaseSlot* chosen = m_characterSlots[k].Get();
    if (!IsAddActive(k)) {
      if (chosen) chosen->gameObject()->SetActive(true);
      continue;
    }
    if (m_addBtns[k]) m_addBtns[k]->SetActive(true);
    if (QVUICharacterBaseSlot* add = m_addSlots[k].Get()) {
      // An offer may name fewer than three species; the places beyond its list are not given one.
      if (static_cast<size_t>(k) < m_exchangeItem.cardIds.size()) add->Create(m_exchangeItem.cardIds[k]);
      add->HideLvLabel(true);
      // The lowered alpha marks the icon as a requirement, not a creature already placed.
      if (auto* icon = add->GetIconSprite()) icon->color = {1, 1, 1, 0.58f};
    }
    if (chosen) chosen->gameObject()->SetActive(false);
  }
}

// Lists the creatures that may fill one place. Each early return comes before the avatar and the
// old list are cleared, so a refused opening leaves the page as it was.
void QVResetExchangePanel::OpenChooser(int32_t addType) {
  if (addType < 0 || addType > 2) return;
  if (static_cast<size_t>(addType) >= m_exchangeItem.cardIds.size())
    return engine::Debug::LogWarning("QVResetExchangePanel: the offer names no species for the place");
  const int32_t species = m_exchangeItem.cardIds[addType];
  m_addType = addType;
  std::vector<std::shared_ptr<protocol::Card>> candidates;
  for (const auto& card : Mgr().GetPbCharacterList()) {
    if (card->cardId != species || card->locked || qvexchange::Bonded(card->id) || qvexchange::InPveTeam(card->id))
      continue;
    // A creature chosen for another place stays there: one creature, one place.
    bool elsewhere = false;
    // The place being filled is not compared, so its present creature is offered again. Waiting
    // places yield null and block nothing.
    for (int32_t other = 0; other < 3; ++other)
      if (other != addType && PlacedCard(other) && PlacedCard(other)->id == card->id) elsewhere = true;
    if (!elsewhere) candidates.push_back(card);
  }
  if (candidates.empty()) return qvexchange::Popup("NO_CHOOSE_CARD");
  // The avatar makes way for the chooser; `CloseChooser` builds it anew from the current offer.
  qvui::ClearChildren(m_modelRoot.Get());
  m_avatar = nullptr;
  m_choosePanel->SetActive(true);
  qvui::ClearChildren(m_chooseGrid->gameObject());
  // The handles go together with the cells they point to, since the team listener walks this list.
  m_cardSlotList.clear();
  for (const auto& card : candidates) {
    engine::GameObject* go = qvexchange::Spawn(m_chooseCardSlot.Get(), m_chooseGrid->gameObject(), {0, 0, 0},
                                               {0.85f, 0.85f, 0.85f});
    auto* cell = go ? go->GetComponent<QVUIChooseCardSlot>() : nullptr;
    if (!cell) continue;
    cell->m_resetExchangePanel = this;
    cell->m_formationItem = Deep(go, "FormationItem");
    if (cell->m_formationItem) cell->m_formationItem->SetActive(false);
    cell->Create(card);
    cell->HideNameLabel(true);
    cell->ShowFormationItem();
    m_cardSlotList.push_back(cell);
  }
  // One layout pass after all the cells are in, instead of one per cell.
  m_chooseGrid->Reposition();
}

void QVResetExchangePanel::CloseChooser() {
  RebuildAvatar();
  if (m_choosePanel) m_choosePanel->SetActive(false);
}

// Fills the place remembered in `m_addType` by the last `OpenChooser`. The flag is lowered at the
// end, and only from then on does `PlacedCard` report the creature.
void QVResetExchangePanel::AddSelectCard(const std::shared_ptr<protocol::Card>& card) {
  if (!card || m_addType < 0 || m_addType > 2) return;
  const int k = m_addType;
  if (m_addBtns[k]) m_addBtns[k]->SetActive(false);
  if (QVUICharacterBaseSlot* chosen = m_characterSlots[k].Get()) {
    chosen->gameObject()->SetActive(true);
    chosen->Create(card);
    chosen->HideNameLabel(true);
  }
  CloseChooser();
  IsAddActive(k) = false;
  // Only place 1's creature can change its personality, so picks for the other places leave the
  // personality display alone.
  if (k == E_ADD01) {
    m_currExchangeCardInfo = card;
    ShowPersonality(card->personalityId);
  }
}

// All three places must be filled before anything is sent, which also makes the later dereferences
// valid. The ids go in place order, so the creature that is kept comes first.
void QVResetExchangePanel::OnExchange() {
  for (int k = 0; k < 3; ++k)
    if (!PlacedCard(k)) return qvexchange::Popup("PLEASE_CHOOSE_PET");
  m_currExchangeCardInfo = PlacedCard(0);
  protocol::staticExchangeCS msg;
  for (int k = 0; k < 3; ++k) msg.petIds.push_back(PlacedCard(k)->id);
  msg.itemId = QVCharacterExchangeData::GetInstance()->m_resetType;
  HttpMgr::HttpCmdRequest(E_RESET_EXCHANGE_2102, msg, true);
}

// Drops the used creatures of places 2 and 3 from the local list. This must happen before the
// flags are raised, because `PlacedCard` returns null for a waiting place. It also runs when the
// old personality is held (`kept` false); then only the message, effect and new personality are
// left out.
void QVResetExchangePanel::ExchangeSucc(bool kept) {
  for (int k = 1; k < 3; ++k)
    if (auto card = PlacedCard(k)) Mgr().RemovePbCard(card->id);
  IsAddActive01 = IsAddActive02 = IsAddActive03 = true;
  SetUpPlaces();
  if (!kept) return;
  qvexchange::Popup("EXCHANGE_SUCC");
  switch (m_exchangeItem.type) {
    case 1: qvexchange::Effect(m_modelRoot.Get(), "Effects/UI/VX_Eff_UIEff_VxStaticExchange_GreenAppear"); break;
    case 2: qvexchange::Effect(m_modelRoot.Get(), "Effects/UI/VX_Eff_UIEff_VxStaticExchange_BlueAppear"); break;
    case 3: qvexchange::Effect(m_modelRoot.Get(), "Effects/UI/VX_Eff_UIEff_VxStaticExchange_PurpleAppear"); break;
    default: break;
  }
  StartCoroutine(DelayShowPersonality());
}

// Reads the personality after the short wait, so a change made to the same record in the meantime
// is the one displayed.
engine::Routine QVResetExchangePanel::DelayShowPersonality() {
  co_await engine::WaitForSeconds(0.01f);
  if (m_currExchangeCardInfo) ShowPersonality(m_currExchangeCardInfo->personalityId);
}

void QVResetExchangePanel::OnRefresh(int32_t place) {
  if (m_exchangeWindow) m_exchangeWindow->m_refreshType = QVCharacterExchangeWindow::E_REFRESH_SINGLE;
  protocol::staticExchangeRefreshCS msg;
  msg.type = 2;
  msg.typeId = m_exchangeItem.type;
  msg.singleTypeId = place;
  // Only noted here: the flag stays down until `Show` brings the new offer, so a refused refresh
  // costs the player no choice.
  m_refreshingPlace = place;  // place 2 is E_ADD02 (1), place 3 E_ADD03 (2)
  HttpMgr::HttpCmdRequest(E_REFRESH_EXCHANGE_2103, msg, true);
}

void QVResetExchangePanel::OnBack() {
  if (m_resetPanel) m_resetPanel->Show();
  gameObject()->SetActive(false);
}

// The name comes from the id, but the rows come from `m_currExchangeCardInfo`, so both should
// belong to the same creature. Id 0 gives no rows and hides them all.
void QVResetExchangePanel::ShowPersonality(int32_t personalityId) {
  if (!m_personalityLabel) return;
  if (engine::GameObject* p = m_personalityLabel->gameObject()->parent()) p->SetActive(true);
  m_personalityLabel->set_text(uikit::Localization::Get("CURR_PERSONALLY") + " " +
                               uikit::Localization::Get("ELFZUMIINDEX_TYPE_" + std::to_string(personalityId)));
  if (!m_currExchangeCardInfo) return;
  const std::vector<QVCharacterItemData> rows =
      personalityId == 0 ? std::vector<QVCharacterItemData>{} : Mgr().GetCharacterItemList(*m_currExchangeCardInfo);
  // Rows beyond the data are hidden; with one entry the first row shows it and the second
  // disappears.
  for (size_t i = 0; i < m_personallyItemList.size(); ++i) {
    QVCharacterItem* row = m_personallyItemList[i].Get();
    if (!row) continue;
    row->gameObject()->SetActive(i < rows.size());
    if (i < rows.size()) row->Show(rows[i]);
  }
}

// Turns the name's number into an index: "UIChooseCardSlot (2)" opens the chooser for place index
// 1. An object with another name ignores the tap.
void QVResetChooseSlot::ClickHandler() {
  if (!m_resetExchangePanel) return;
  const std::string& n = gameObject()->name();
  for (int k = 1; k <= 3; ++k)
    if (n == PlaceName(k)) return m_resetExchangePanel->OpenChooser(k - 1);
}
