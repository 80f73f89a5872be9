/*
 * Runs the page that trades two owned creatures for a new one. Start asks for the offer list, and
 * its reply reaches Show, which puts up the first offer through ShowOffer. Taps on places and
 * picker cells come back to the page as messenger broadcasts, handled by OpenPicker and Pick, so
 * neither slot type holds a pointer to the page. The current offer, the two picked cards and the
 * index of the place being filled are the shared state: OpenPicker must record that index before
 * Pick can use it. OnExchange checks and asks, SendExchange sends, and the replies bound in
 * OnEnable finish the trade.
 */
#include "client/creatures/exchange/qv_shinning_exchange_panel.h"

#include <string>

#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_macro.h"
#include "client/creatures/exchange/qv_character_cultivate_panel.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/exchange/qv_exchange_page_util.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_ui_avatar_animation.h"
#include "client/net/http_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::HttpMgr;
using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
using qvui::FindDeepComponent;
using qvui::Deep;
using qvui::OnClick;

namespace {
constexpr int32_t E_GET_CHARACTER_LIST_1401 = 1401;
constexpr int32_t E_SHINNING_EXC_DATA_2110 = 2110;
constexpr int32_t E_SHINNING_EXC_DO_EXC_2111 = 2111;
QVCharacterDataMgr& Mgr() { return *QVCharacterDataMgr::SharedInstance(); }

// Does nothing for a null slot, so callers need no check of their own.
void SetAlpha(QVUICharacterBaseSlot* slot, float alpha) {
  if (slot) slot->SetTranslucent(alpha);
}
}  // namespace

// ---- cells ----

QVUICharacterShinningExcSlot* QVUICharacterShinningExcSlot::CreateSlot(engine::GameObject* parent, engine::Vector3 pos) {
  QVCreatureWidgetKinds::Register();
  engine::GameObject* go = qvexchange::Spawn(kAsset, parent, pos, {1, 1, 1}, "QVUICharacterShinningExcSlot");
  auto* slot = go ? go->GetComponent<QVUICharacterShinningExcSlot>() : nullptr;
  if (!slot) return nullptr;
  slot->m_addSprite = Deep(go, "AddSprite");
  slot->ShowEmpty();
  slot->m_isEmptyCanClick = true;
  return slot;
}

// Sends the slot index that Awake gave this place: 1 for the left, 2 for the right.
void QVUICharacterShinningExcSlot::ClickHandler() {
  events::Messenger::Broadcast<int32_t>(QVMacro::OPEN_SHINNING_MAT_SELECT_PANEL, m_slotIndex);
}

QVUICharacterShinningMatSlot* QVUICharacterShinningMatSlot::CreateSlot(engine::GameObject* parent,
                                                                       std::shared_ptr<protocol::Card> card) {
  QVCreatureWidgetKinds::Register();
  engine::GameObject* go = qvexchange::Spawn(kAsset, parent, {0, 0, 0}, {1, 1, 1}, "QVUICharacterShinningMatSlot");
  auto* slot = go ? go->GetComponent<QVUICharacterShinningMatSlot>() : nullptr;
  if (!slot) return nullptr;
  slot->Create(std::move(card));
  slot->SetLongPressable(false);
  return slot;
}

void QVUICharacterShinningMatSlot::ClickHandler() {
  // The local shared_ptr keeps the card alive through the broadcast, during which Pick clears the
  // grid this cell sits in. A cell without a card sends nothing.
  if (auto card = GetCardInfo()) events::Messenger::Broadcast<std::shared_ptr<protocol::Card>>(QVMacro::DO_SHINNING_MAT_SELECTING, card);
}

// ---- the page ----

void QVShinningExchangePanel::Awake() {
  engine::GameObject* go = gameObject();
  m_leftRoot = Deep(go, "LeftRoot");
  m_rightRoot = Deep(go, "RightRoot");
  m_modelRoot = Deep(go, "ShinningModelRoot");
  m_exchangeBtn = Deep(go, "ShinningExchangeBtn");
  m_leftArrow = Deep(go, "LeftArrow");
  m_rightArrow = Deep(go, "RightArrow");
  m_dragArea = Deep(go, "DragArea");
  m_pickerPanel = Deep(go, "PickerPanel");
  m_pickerCloseBtn = Deep(go, "PickerCloseBtn");
  m_pickerGrid = FindDeepComponent<uikit::UIGrid>(go, "PickerGrid");
  m_slotListPanelCS = FindDeepComponent<uikit::UIPanel>(go, "PickerSlotList");
  if (m_slotListPanelCS) {
    // Taken before any scrolling can move the panel; OpenPicker puts all three values back on each
    // opening.
    m_slotListPanelPos = m_slotListPanelCS->transform().localPosition;
    m_slotListPanelClipOffset = m_slotListPanelCS->clipOffset;
    m_slotListPanelClipRange = m_slotListPanelCS->baseClipRegion;
  }
  m_condLabel = FindDeepComponent<uikit::UILabel>(go, "CondLabel");
  m_qualityLabel = FindDeepComponent<uikit::UILabel>(go, "QualityLabel");
  m_starLabel = FindDeepComponent<uikit::UILabel>(go, "StarLabel");
  m_shiningPriceLabel = FindDeepComponent<uikit::UILabel>(go, "ShiningPriceLabel");
  m_crystalPriceLabel = FindDeepComponent<uikit::UILabel>(go, "CrystalPriceLabel");
  m_nameLabel = FindDeepComponent<uikit::UILabel>(go, "ShinningNameLabel");
  if (!m_leftRoot || !m_rightRoot || !m_modelRoot || !m_pickerPanel || !m_pickerGrid)
    engine::Debug::LogError("QVShinningExchangePanel: its layout lacks a place, the model root or the picker");
  if (m_pickerPanel) m_pickerPanel->SetActive(false);
  OnClick(m_exchangeBtn.Get(), [this] { OnExchange(); });
  OnClick(m_leftArrow.Get(), [this] { OnLeftArrow(); });
  OnClick(m_rightArrow.Get(), [this] { OnRightArrow(); });
  OnClick(m_pickerCloseBtn.Get(), [this] { ClosePicker(); });
  if (m_dragArea)
    uikit::UIEventListener::Get(m_dragArea.Get())->onDrag = [this](engine::GameObject*, uikit::Vector2 delta) {
      // The listener stays bound for good while models come and go with the offers, so it looks up
      // the current one on every drag.
      if (!m_currAvatarGo) return;
      engine::Transform& t = m_currAvatarGo->transform();
      engine::Vector3 e = t.localEulerAngles();
      // Subtracting turns the model against the sign of the drag: a delta.x of 30 lowers the yaw
      // by 30.
      e.y -= delta.x;
      t.SetLocalEulerAngles(e);
    };
  m_leftExcSlotCS = QVUICharacterShinningExcSlot::CreateSlot(m_leftRoot.Get(), {0, 0, 0});
  m_rightExcSlotCS = QVUICharacterShinningExcSlot::CreateSlot(m_rightRoot.Get(), {0, 0, 0});
  // OpenPicker and Pick compare against 1 for the left place and treat any other value as the
  // right one, so these numbers must stay in step with them.
  if (m_leftExcSlotCS) m_leftExcSlotCS->m_slotIndex = 1;
  if (m_rightExcSlotCS) m_rightExcSlotCS->m_slotIndex = 2;
  // Climbs the parents and stops at the first that has the window component. With none found the
  // handle stays empty and OnEnable skips setting the exchange type.
  for (engine::GameObject* p = go->parent(); p && !m_rootWindow; p = p->parent())
    m_rootWindow = p->GetComponent<QVCharacterExchangeWindow>();
}

void QVShinningExchangePanel::Start() {
  // The flag limits the page to one list request; the reply is then kept in m_currExchangeListSC
  // for paging without further requests.
  if (m_requested) return;
  m_requested = true;
  HttpMgr::HttpCmdWaitingRequest(E_SHINNING_EXC_DATA_2110, 0);
  // Blanks the labels and places for the time until Show gets the list.
  ResetPage();
}

// Binds everything that OnDisable unbinds, so an inactive page neither opens its picker nor takes
// a pick. A listener added here needs its removal there.
void QVShinningExchangePanel::OnEnable() {
  m_replies
      .On<protocol::BlinkExchangeListSC>(E_SHINNING_EXC_DATA_2110,
                                         [this](const protocol::BlinkExchangeListSC& list) { Show(list); })
      .Always(E_SHINNING_EXC_DO_EXC_2111, [this] { m_exchanging = false; })
      .OnDone(E_SHINNING_EXC_DO_EXC_2111,
              [this] {
                // The local store drops the traded creatures here, by the ids of the picks. It has
                // to come before the picks are cleared, as those are the only record of which ids
                // were traded.
                for (const auto& card : {m_leftSelectedCard, m_rightSelectedCard})
                  if (card) Mgr().RemovePbCard(card->id);
                // FillPlaceholders redraws the places but leaves the picks alone, so they are
                // cleared here; otherwise a new tap on the button would pass OnExchange's check
                // with creatures that are gone.
                m_leftSelectedCard = m_rightSelectedCard = nullptr;
                FillPlaceholders();
              })
      .On<protocol::GetCardsSC>(E_GET_CHARACTER_LIST_1401, [this](const protocol::GetCardsSC& cards) { Gained(cards); })
      .Listen(this);
  events::Messenger::AddListener<int32_t>(QVMacro::OPEN_SHINNING_MAT_SELECT_PANEL, this,
                                          [this](int32_t place) { OpenPicker(place); });
  events::Messenger::AddListener<std::shared_ptr<protocol::Card>>(
      QVMacro::DO_SHINNING_MAT_SELECTING, this, [this](const std::shared_ptr<protocol::Card>& c) { Pick(c); });
  events::Messenger::Broadcast<bool>(QVMacro::SHOW_SHINNING_EXCHANGE, true);
  if (m_rootWindow) m_rootWindow->m_exchangeType = QVCharacterExchangeWindow::E_SHINNING;
}

// Mirrors OnEnable, with the same message types and names and the opposite flag in the broadcast.
void QVShinningExchangePanel::OnDisable() {
  m_replies.Stop();
  events::Messenger::RemoveListener<int32_t>(QVMacro::OPEN_SHINNING_MAT_SELECT_PANEL, this);
  events::Messenger::RemoveListener<std::shared_ptr<protocol::Card>>(QVMacro::DO_SHINNING_MAT_SELECTING, this);
  events::Messenger::Broadcast<bool>(QVMacro::SHOW_SHINNING_EXCHANGE, false);
}

// Keeps the list even when it is empty. An empty one shows the no-data dialog and leaves the page
// as ResetPage drew it, and the arrows then do nothing.
void QVShinningExchangePanel::Show(const protocol::BlinkExchangeListSC& list) {
  m_currExchangeListSC = list;
  if (!list.blinks.empty()) return ShowOffer(0);
  QVQueryWindow::ShowQueryWindow("", uikit::Localization::Get("NO_DATA"), uikit::Localization::Get("CONFIRM"), "",
                                 nullptr, nullptr, true);
}

// Clears places, picks and labels but not the current offer or its model, which ShowOffer replaces
// itself. Prices become "0" and not blank, as OnExchange reads the crystal price back from its
// label.
void QVShinningExchangePanel::ResetPage() {
  for (auto* place : {m_leftExcSlotCS.Get(), m_rightExcSlotCS.Get()})
    if (place) place->ShowEmpty();
  m_leftSelectedCard = m_rightSelectedCard = nullptr;
  if (m_condLabel) m_condLabel->set_text(uikit::Localization::Format("EXCHANGE_COND_DESC", std::string()));
  for (uikit::UILabel* l : {m_qualityLabel.Get(), m_starLabel.Get(), m_nameLabel.Get()})
    if (l) l->set_text("");
  for (uikit::UILabel* l : {m_shiningPriceLabel.Get(), m_crystalPriceLabel.Get()})
    if (l) l->set_text("0");
}

// Draws the offer's demands as if they were a creature in each place: an offer for species 601 at
// level 8 shows a level 8 creature of that species. The add sprite and the lower alpha set it
// apart from a real pick.
void QVShinningExchangePanel::FillPlaceholders() {
  if (!m_currExchangeItem) return;
  const protocol::BlinkExchangeItem& offer = *m_currExchangeItem;
  for (auto [place, species] : {std::pair{m_leftExcSlotCS.Get(), offer.sourceCardId1},
                                std::pair{m_rightExcSlotCS.Get(), offer.sourceCardId2}}) {
    if (!place) continue;
    auto card = std::make_shared<protocol::Card>();
    // No owned creature stands behind this card, so it gets -1 where a pick has its own id. It
    // goes to the slot alone, never into the selected cards, so the exchange check still sees an
    // unfilled place.
    card->id = -1;
    card->cardId = species;
    card->star = offer.starLimit;
    card->level = offer.gradeLimit;
    card->quality = offer.qualityLimit;
    place->Create(card);
    if (place->m_addSprite) place->m_addSprite->SetActive(true);
    SetAlpha(place, 0.66f);
  }
}

// Switches the whole page to one offer. An index outside the list changes nothing. Any picks are
// lost, because ResetPage clears them and the next offer may ask for other species.
void QVShinningExchangePanel::ShowOffer(int index) {
  if (!m_currExchangeListSC || index < 0 || index >= static_cast<int>(m_currExchangeListSC->blinks.size())) return;
  ResetPage();
  m_currIndex = index;
  // Stored as a copy, so the current offer doesn't point into the list. It must be set before
  // FillPlaceholders, which reads it, and that in turn must follow ResetPage, which empties the
  // places.
  m_currExchangeItem = m_currExchangeListSC->blinks[index];
  const protocol::BlinkExchangeItem& offer = *m_currExchangeItem;
  FillPlaceholders();
  // The old model goes first, so two never stand in the root together, and none is left over when
  // the new species has no local data.
  if (m_currAvatarGo) engine::DestroyImmediate(m_currAvatarGo.Get());
  const auto* species = Mgr().GetLocalCharacter(offer.blinkCardId);
  // Without local data for the species there is no model and the name is blank, but prices, limits
  // and places are still shown.
  if (species && m_modelRoot) {
    m_currAvatarGo = QVAvatarMgr::SharedInstance()->CreateUiAvatar(species->m_modelName, species->m_isFlash);
    if (m_currAvatarGo) {
      m_currAvatarGo->SetParent(m_modelRoot.Get(), false);
      m_currAvatarGo->transform().localPosition = {0, 0, 0};
      m_currAvatarGo->transform().localScale = {120, 120, 120};
      m_currAvatarGo->AddComponent<QVUIAvatarAnimation>();
    }
  }
  // An offer may name its two currencies in either order. With crystal first and amounts 50 and 7,
  // crystal shows 50 and shining 7; with the other currency first and amounts 9 and 30, shining
  // shows 9 and crystal 30.
  const bool crystalFirst = offer.consumeItemId1 == kCrystal;
  if (m_shiningPriceLabel)
    m_shiningPriceLabel->set_text(std::to_string(crystalFirst ? offer.sonsumeItemNum2 : offer.sonsumeItemNum1));
  if (m_crystalPriceLabel)
    m_crystalPriceLabel->set_text(std::to_string(crystalFirst ? offer.sonsumeItemNum1 : offer.sonsumeItemNum2));
  // One character per star, so a limit of 2 gives "11". The max stops a negative limit from
  // turning into a huge size_t length.
  if (m_starLabel) m_starLabel->set_text(std::string(static_cast<size_t>(std::max(0, offer.starLimit)), '1'));
  if (m_nameLabel) m_nameLabel->set_text(species ? species->m_name : std::string());
  if (m_condLabel) m_condLabel->set_text(uikit::Localization::Format("EXCHANGE_COND_DESC", offer.gradeLimit));
  if (m_qualityLabel) QVCharacterDataMgr::SetNameByQuality("", offer.qualityLimit, m_qualityLabel.Get());
}

void QVShinningExchangePanel::OnRightArrow() {
  if (!m_currExchangeListSC || !m_currExchangeItem || m_currExchangeListSC->blinks.empty()) return;
  const int n = static_cast<int>(m_currExchangeListSC->blinks.size());
  ShowOffer((m_currIndex + 1) % n);
}

void QVShinningExchangePanel::OnLeftArrow() {
  if (!m_currExchangeListSC || !m_currExchangeItem || m_currExchangeListSC->blinks.empty()) return;
  const int n = static_cast<int>(m_currExchangeListSC->blinks.size());
  // Adding n before subtracting keeps the left operand from going negative: from index 0 of 3
  // offers, (0 + 3 - 1) % 3 is 2, the last one. A plain -1 % 3 is -1 in C++, which ShowOffer would
  // refuse.
  ShowOffer((m_currIndex + n - 1) % n);
}

// Fills the grid with owned creatures fit for one place, and shows the panel only if at least one
// cell was made.
void QVShinningExchangePanel::OpenPicker(int32_t place) {
  if (!m_currExchangeItem || !m_pickerGrid) return;
  const protocol::BlinkExchangeItem& offer = *m_currExchangeItem;
  // Pick has only the card to go by, so the place it belongs to is remembered here.
  m_currMatIndex = place;
  qvui::ClearChildren(m_pickerGrid->gameObject());
  const int32_t species = place == 1 ? offer.sourceCardId1 : offer.sourceCardId2;
  int offered = 0;
  for (const auto& card : Mgr().GetPbCharacterList()) {
    if (card->cardId != species) continue;
    // Both places can ask for the same species, so a creature already picked for either one is
    // left out; one creature can't fill both.
    if ((m_leftSelectedCard && m_leftSelectedCard->id == card->id) ||
        (m_rightSelectedCard && m_rightSelectedCard->id == card->id))
      continue;
    // The limits are inclusive: with a level limit of 8, level 8 passes and level 7 does not.
    if (card->level < offer.gradeLimit || card->quality < offer.qualityLimit || card->star < offer.starLimit) continue;
    if (!Mgr().IsConsumable(*card) || qvexchange::Bonded(card->id)) continue;
    QVUICharacterShinningMatSlot* cell = QVUICharacterShinningMatSlot::CreateSlot(m_pickerGrid->gameObject(), card);
    if (!cell) continue;
    // Counts cells made, not cards that qualify, so a picker whose cells all failed to spawn gives
    // the popup too.
    ++offered;
    // A drag on a cell scrolls the picker.
    auto* drag = cell->gameObject()->GetComponent<uikit::UIDragScrollView>();
    if (!drag) drag = cell->gameObject()->AddComponent<uikit::UIDragScrollView>();
    if (m_slotListPanelCS) drag->scrollView = m_slotListPanelCS->gameObject()->GetComponent<uikit::UIScrollView>();
  }
  if (offered == 0) return qvexchange::Popup("EXCHANGE_NO_MAT_TIP");
  if (m_slotListPanelCS) {
    // Scrolling shifts both the panel's position and its clip offset, so they are restored
    // together to keep the view lined up with the list.
    m_slotListPanelCS->transform().localPosition = m_slotListPanelPos;
    m_slotListPanelCS->clipOffset = m_slotListPanelClipOffset;
    m_slotListPanelCS->baseClipRegion = m_slotListPanelClipRange;
  }
  m_pickerPanel->SetActive(true);
  m_pickerGrid->Reposition();
}

// Stores the card for the place that opened the picker, replacing an earlier pick there, then
// draws it at full alpha without the add sprite. The pick is stored even if the slot widget is
// missing.
void QVShinningExchangePanel::Pick(const std::shared_ptr<protocol::Card>& card) {
  if (!card) return;
  QVUICharacterShinningExcSlot* place = m_currMatIndex == 1 ? m_leftExcSlotCS.Get() : m_rightExcSlotCS.Get();
  (m_currMatIndex == 1 ? m_leftSelectedCard : m_rightSelectedCard) = card;
  if (place) {
    place->Create(card);
    if (place->m_addSprite) place->m_addSprite->SetActive(false);
    SetAlpha(place, 1.0f);
  }
  ClosePicker();
}

// Empties the grid as well as hiding the panel; picks already made are kept.
void QVShinningExchangePanel::ClosePicker() {
  if (m_pickerGrid) qvui::ClearChildren(m_pickerGrid->gameObject());
  if (m_pickerPanel) m_pickerPanel->SetActive(false);
}

void QVShinningExchangePanel::OnExchange() {
  if (!m_leftSelectedCard || !m_rightSelectedCard || !m_currExchangeItem)
    return qvexchange::Popup("EXCHANGE_NO_MAT_TIP_2");
  if (m_exchanging) return;
  // Reads the amount ShowOffer wrote to the label. A missing label or text that isn't a number
  // counts as 0.
  const int crystals = m_crystalPriceLabel ? std::atoi(m_crystalPriceLabel->text().c_str()) : 0;
  // Short of crystal: the crystal-shop dialog answers; the shining currency is the server's to check.
  if (!QVItemDataMgr::IsCrystalEnough(crystals)) return;
  const std::string name = m_nameLabel ? m_nameLabel->text() : std::string();
  QVQueryWindow::ShowQueryWindow(uikit::Localization::Get("TIP"), uikit::Localization::Format("EXCHANGE_QUERY_TIP", name),
                                 uikit::Localization::Get("CONFIRM"), uikit::Localization::Get("CANCEL"),
                                 [self = engine::Handle<QVShinningExchangePanel>(this)] {
                                   if (self) self->SendExchange();
                                 },
                                 nullptr);
}

void QVShinningExchangePanel::SendExchange() {
  // Checks again because time passes while the dialog is up: the picks or the offer may have
  // changed, or a request may already be out.
  if (m_exchanging || !m_leftSelectedCard || !m_rightSelectedCard || !m_currExchangeItem) return;
  m_exchanging = true;
  protocol::BlinkExchangeCS msg;
  // The target is named by species, the two materials by the ids of the owned creatures.
  msg.blinkCardId = m_currExchangeItem->blinkCardId;
  msg.petId1 = m_leftSelectedCard->id;
  msg.petId2 = m_rightSelectedCard->id;
  HttpMgr::HttpCmdWaitingRequest(E_SHINNING_EXC_DO_EXC_2111, msg);
}

void QVShinningExchangePanel::Gained(const protocol::GetCardsSC& cards) {
  // Only a list flagged as an addition counts; without this test a plain creature list holding the
  // same species would open the window as well.
  if (!cards.isAdd || !m_currExchangeItem) return;
  for (const protocol::Card& c : cards.cards)
    if (c.cardId == m_currExchangeItem->blinkCardId) {
      // Stops at the first match, so one reply opens at most one window.
      QVGetCharacterWindow::Create(c, "", nullptr, nullptr);
      return;
    }
}

