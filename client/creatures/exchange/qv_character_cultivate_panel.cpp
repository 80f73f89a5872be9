/*
 * Builds the breeding list from the card store and takes a pair from the first tap to the child's
 * window. SetCharacterPb spawns a cell for every card that passes its filter. AddExchangePet puts
 * an avatar in the male or female place and narrows the list to partners, and RemovePlaced undoes
 * that. ExchangeListen sends the placed ids, and CultivateSucc then plays the effect, removes the
 * parents and rebuilds the list. m_leftExchangeSlotList records who is placed, in placing order,
 * while m_manSlot and m_womanSlot tell which place is taken; both must agree with the avatars on
 * screen.
 */
#include "client/creatures/exchange/qv_character_cultivate_panel.h"

#include <algorithm>

#include "client/battle/flow/qv_effect_property.h"
#include "client/core/qv_macro.h"
#include "client/creatures/exchange/qv_character_exchange_data.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/exchange/qv_exchange_page_util.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::HttpMgr;
using qvui::FindDeepComponent;
using qvui::Deep;
using qvui::OnClick;

namespace {
constexpr int32_t E_ORDINARY_EXCHANGE_2101 = 2101;
QVCharacterDataMgr& Mgr() { return *QVCharacterDataMgr::SharedInstance(); }
// Null for an empty or destroyed object as well as for one without a slot, so callers test only
// the result. Asking for the base type lets the same lookup serve list cells and placed avatars.
QVUICharacterBaseSlot* SlotOf(const engine::Handle<engine::GameObject>& go) {
  return go ? go->GetComponent<QVUICharacterBaseSlot>() : nullptr;
}
}  // namespace

// ---- the breeding page ----

void QVCharacterCultivatePanel::Awake() {
  engine::GameObject* go = gameObject();
  m_exchangeSlot = Deep(go, "ExchangeSlot");
  m_leftExchangeSlot = Deep(go, "LeftExchangeSlot");
  m_petsNode = Deep(go, "PetsNode");
  m_petsGrid = FindDeepComponent<uikit::UIGrid>(go, "PetsNode");
  m_petEmptyNode = FindDeepComponent<uikit::UIGrid>(go, "PetEmptyNode");
  m_emptySlot = Deep(go, "EmptySlot");
  m_clipPanel = Deep(go, "ClipPanel");
  m_selfChooseBtn = Deep(go, "SelfChooseBtn");
  m_confirmExchangeBtn = Deep(go, "ConfirmExchangeBtn");
  m_questBtn = Deep(go, "QuestBtn");
  m_manAvatarRoot = Deep(go, "ManAvatarRoot");
  m_womanAvatarRoot = Deep(go, "WomanAvatarRoot");
  m_heartEffNode = Deep(go, "HeartEffNode");
  m_remainCultivateTimesLabel = FindDeepComponent<uikit::UILabel>(go, "RemainCultivateTimesLabel");
  // Only logged: the rest of Awake still runs, so the buttons are wired even when the layout is
  // incomplete.
  if (!m_exchangeSlot || !m_leftExchangeSlot || !m_petsNode || !m_manAvatarRoot || !m_womanAvatarRoot)
    engine::Debug::LogError("QVCharacterCultivatePanel: its layout lacks a template or a place");
  // The templates sit in the layout themselves and are hidden so that only their spawned copies
  // show.
  for (auto* tpl : {m_exchangeSlot.Get(), m_leftExchangeSlot.Get(), m_emptySlot.Get()})
    if (tpl) tpl->SetActive(false);
  OnClick(m_selfChooseBtn.Get(), [this] { SelfChooseListen(); });
  OnClick(m_confirmExchangeBtn.Get(), [this] { ExchangeListen(); });
  OnClick(m_questBtn.Get(), [this] { OpenQuestPanel(); });
}

void QVCharacterCultivatePanel::OnEnable() {
  // The listener is registered under this page's address and captures it, so OnDisable has to
  // remove it under the same key. A creature taken out of its team while the page is disabled is
  // not noticed here.
  events::Messenger::AddListener<protocol::Card>(QVMacro::DOWN_FORMATION_TEAM, this,
                                                 [this](const protocol::Card& c) { DownFormationSucc(c); });
}

void QVCharacterCultivatePanel::OnDisable() {
  events::Messenger::RemoveListener<protocol::Card>(QVMacro::DOWN_FORMATION_TEAM, this);
}

void QVCharacterCultivatePanel::Show() {
  // The start position of the scroll view, set before SetCharacterPb because that call already
  // moves the view back to it.
  m_clipOffset = {0, 0};
  m_clipPos = {347, -17, 0};
  if (m_exchangeWindow) m_exchangeWindow->m_exchangeType = QVCharacterExchangeWindow::E_CULTIVATE;
  SetCharacterPb();
  RefreshRemain();
}

// The count comes from the exchange store and reads 0 until a record is held. With 2 left and the
// text "Breedings left: {0}", the label shows "Breedings left: 2".
void QVCharacterCultivatePanel::RefreshRemain() {
  if (m_remainCultivateTimesLabel)
    m_remainCultivateTimesLabel->set_text(uikit::Localization::Format(
        "REMAIN_CULTIVATE_TIMES", QVCharacterExchangeData::GetInstance()->ShiningLeftTimes()));
}

// Destroys the placed avatars along with the list cells, so every rebuild of the list also empties
// both places. The objects go at once rather than later, so old cells are no longer under the grid
// when new ones are spawned.
void QVCharacterCultivatePanel::ClearPetItemList() {
  for (auto& go : m_petItemList)
    if (go) engine::DestroyImmediate(go.Get());
  for (auto& go : m_leftExchangeSlotList)
    if (go) engine::DestroyImmediate(go.Get());
  m_petItemList.clear();
  m_leftExchangeSlotList.clear();
}

void QVCharacterCultivatePanel::SetSexBg(engine::GameObject* go, int32_t gender) {
  auto* tex = FindDeepComponent<uikit::UITexture>(go, "SexBg");
  if (!tex) return;
  // The gender number completes the texture name: gender 2 gives
  // "Texture/Character/character_sex02".
  tex->mainTexture = kSexTexture + std::to_string(gender);
  tex->MakePixelPerfect();
  // The scale is set after the texture has been sized to its own pixels, so the background shows
  // at a quarter of that size.
  tex->gameObject()->transform().localScale = {0.25f, 0.25f, 0.25f};
  tex->gameObject()->SetActive(true);
}

void QVCharacterCultivatePanel::SetCharacterPb() {
  ClearPetItemList();
  for (const auto& card : Mgr().GetPbCharacterList()) {
    const auto* species = Mgr().GetLocalCharacter(card->cardId);
    // A card whose species record is missing is skipped as well, and that test must stay ahead of
    // the m_isNullSex read. Membership in a team other than the PvE one does not exclude a
    // creature; it is listed with its formation mark.
    if (card->locked || !species || species->m_isNullSex || qvexchange::Bonded(card->id) ||
        qvexchange::InPveTeam(card->id))
      continue;
    engine::GameObject* go = qvexchange::Spawn(m_exchangeSlot.Get(), m_petsNode.Get(), {0, 0, 0}, {0.85f, 0.85f, 0.85f});
    auto* cell = go ? go->GetComponent<QVUICharacterExchangeSlot>() : nullptr;
    if (!cell) continue;
    cell->m_cultivatePanel = this;
    cell->m_exchangeWindow = m_exchangeWindow.Get();
    cell->m_checkBg = Deep(go, "CheckBg");
    cell->m_formationItem = Deep(go, "FormationItem");
    // The check mark starts hidden; AddExchangePet shows it and RemovePlaced hides it again.
    if (cell->m_checkBg) cell->m_checkBg->SetActive(false);
    cell->Create(card);
    SetSexBg(go, card->gender);
    cell->ShowFormation();
    cell->HideNameLabel(true);
    m_petItemList.push_back(go);
  }
  // With no cell in the list there is nothing to lay out, and the scroll view stays where it is.
  if (!m_petItemList.empty()) DelayClipPanel();
  if (m_petEmptyNode) {
    // The old backing cells are removed first, so repeated rebuilds keep the count at 20 instead
    // of adding 20 each time.
    qvui::ClearChildren(m_petEmptyNode->gameObject());
    for (int i = 0; i < 20; ++i) qvexchange::Spawn(m_emptySlot.Get(), m_petEmptyNode->gameObject(), {0, 0, 0}, {0.85f, 0.85f, 0});
    m_petEmptyNode->Reposition();
  }
}

void QVCharacterCultivatePanel::DelayClipPanel() {
  qvexchange::ResetClip(m_clipPanel.Get(), m_petsGrid.Get(), m_clipOffset, m_clipPos);
}

std::vector<QVUICharacterBaseSlot*> QVCharacterCultivatePanel::Entries() const {
  std::vector<QVUICharacterBaseSlot*> out;
  for (const auto& go : m_petItemList)
    if (QVUICharacterBaseSlot* s = SlotOf(go)) out.push_back(s);
  return out;
}

// Compares serial ids, not objects, because a list cell and the avatar made from it are two slots
// holding the same creature.
bool QVCharacterCultivatePanel::IsExchangeSameSlot(QVUICharacterBaseSlot* slot) const {
  if (!slot) return false;
  for (const auto& go : m_leftExchangeSlotList)
    if (QVUICharacterBaseSlot* s = SlotOf(go); s && s->GetItemSerId() == slot->GetItemSerId()) return true;
  return false;
}

void QVCharacterCultivatePanel::AddExchangePet(QVUICharacterBaseSlot* slot) {
  const std::shared_ptr<protocol::Card> card = slot ? slot->GetCardInfo() : nullptr;
  if (!card) return;
  // Gender 1 goes to the male place and any other value to the female one.
  const bool male = card->gender == 1;
  // References to the two members, so the assignment to place below writes m_manSlot or
  // m_womanSlot itself.
  engine::Handle<engine::GameObject>& place = male ? m_manSlot : m_womanSlot;
  engine::Handle<engine::GameObject>& other = male ? m_womanSlot : m_manSlot;
  // Refused before anything is changed: the check mark, the avatars and the list stay as they
  // were.
  if (place) return qvexchange::Popup(male ? "MAN_SPRITE" : "WOMAN_SPRITE");
  if (auto* cell = dynamic_cast<QVUICharacterExchangeSlot*>(slot); cell && cell->m_checkBg) cell->m_checkBg->SetActive(true);
  place = SetAvatar(card, male ? m_manAvatarRoot.Get() : m_womanAvatarRoot.Get());
  // Only the first creature placed narrows the list. When the second arrives the list already
  // shows just the partners, and it stays that way so another partner remains visible.
  if (!other) ChooseRelevantSlot(*card);
}

engine::GameObject* QVCharacterCultivatePanel::SetAvatar(const std::shared_ptr<protocol::Card>& card,
                                                         engine::GameObject* parent) {
  engine::GameObject* go = qvexchange::Spawn(m_leftExchangeSlot.Get(), parent, {0, 0, 0}, {1, 1, 1});
  auto* avatar = go ? go->GetComponent<QVUIExchangedSlot>() : nullptr;
  if (!avatar) return go;
  avatar->m_cultivatePanel = this;
  avatar->m_exchangeWindow = m_exchangeWindow.Get();
  avatar->m_nameLabel = FindDeepComponent<uikit::UILabel>(go, "AvatarNameLabel");
  avatar->Create(card);
  SetSexBg(go, card->gender);
  Mgr().SetNameByQuality(*card, Mgr().GetLocalCharacter(card->cardId), avatar->m_nameLabel.Get());
  avatar->HideNameLabel(true);
  // Appended in placing order. SelfChooseListen takes the front entry as the one already placed,
  // and ExchangeListen sends the ids in this order.
  m_leftExchangeSlotList.push_back(go);
  qvexchange::Effect(go, card->gender == 1 ? "Effects/UI/VX_Eff_UIEff_VxShiningBreed_PutInMale"
                                           : "Effects/UI/VX_Eff_UIEff_VxShiningBreed_PutInFemale");
  return go;
}

void QVCharacterCultivatePanel::ChooseRelevantSlot(const protocol::Card& c) {
  for (const auto& go : m_petItemList) {
    QVUICharacterBaseSlot* s = SlotOf(go);
    const protocol::Card* card = s ? s->GetCard() : nullptr;
    if (!card) continue;
    // Cells are hidden, not destroyed, so RemovePlaced can bring them back without a rebuild. If a
    // female of species 500 is placed, she and the males of species 500 stay, while other females
    // and other species disappear.
    go->SetActive(card->id == c.id || (card->cardId == c.cardId && card->gender != c.gender));
  }
  DelayClipPanel();
}

// Takes one creature out of its place, clears its check mark and works out again which cells may
// show. The place members are not reset here: their handles read as empty once the avatar is
// destroyed, which frees the place for the next creature.
void QVCharacterCultivatePanel::RemovePlaced(int64_t serialId, const protocol::Card& removed) {
  for (auto it = m_leftExchangeSlotList.begin(); it != m_leftExchangeSlotList.end(); ++it) {
    QVUICharacterBaseSlot* s = SlotOf(*it);
    if (!s || s->GetItemSerId() != serialId) continue;
    engine::DestroyImmediate(it->Get());
    m_leftExchangeSlotList.erase(it);
    // The erase invalidates the iterator, so the loop has to end here; a serial id is placed at
    // most once.
    break;
  }
  for (const auto& go : m_petItemList) {
    auto* cell = go ? go->GetComponent<QVUICharacterExchangeSlot>() : nullptr;
    if (cell && cell->GetItemSerId() == serialId && cell->m_checkBg) cell->m_checkBg->SetActive(false);
  }
  std::shared_ptr<protocol::Card> remaining;
  // At most one avatar is left after a removal, so the loop finds either that one or nothing. With
  // nothing left, remaining stays null and every cell is shown again.
  for (const auto& go : m_leftExchangeSlotList)
    if (QVUICharacterBaseSlot* s = SlotOf(go)) remaining = s->GetCardInfo();
  for (const auto& go : m_petItemList) {
    QVUICharacterBaseSlot* s = SlotOf(go);
    const protocol::Card* card = s ? s->GetCard() : nullptr;
    if (!card) continue;
    // A placed pair shares its species, so the removed card's cardId also selects the partners of
    // the one that stays. Taking male 201 away from female 202 leaves 202 itself and every male of
    // that species visible.
    go->SetActive(!remaining || card->id == remaining->id ||
                  (card->cardId == removed.cardId && card->gender != remaining->gender));
  }
  DelayClipPanel();
}

void QVCharacterCultivatePanel::RemoveExchangePet(QVUICharacterBaseSlot* slot) {
  const std::shared_ptr<protocol::Card> card = slot ? slot->GetCardInfo() : nullptr;
  if (card) RemovePlaced(card->id, *card);
}

void QVCharacterCultivatePanel::LeftRemoveExchangePet(QVUICharacterBaseSlot* slot) {
  // Holding the card by shared pointer keeps it alive through RemovePlaced, which destroys the
  // avatar this slot belongs to and still reads the card afterwards.
  const std::shared_ptr<protocol::Card> card = slot ? slot->GetCardInfo() : nullptr;
  if (card) RemovePlaced(card->id, *card);
}

void QVCharacterCultivatePanel::DownFormationSucc(const protocol::Card& card) {
  for (const auto& go : m_petItemList) {
    auto* cell = go ? go->GetComponent<QVUICharacterExchangeSlot>() : nullptr;
    if (cell && cell->GetItemSerId() == card.id) cell->HideFormation();
  }
}

// Finds the first pair in list order: same species, different gender, neither of them in a
// formation. Returns an empty list when no pair exists or when a creature is already placed. An
// entry cannot pair with itself, since the genders must differ.
std::vector<QVUICharacterBaseSlot*> QVCharacterCultivatePanel::GetSelfChooseList() const {
  if (!m_leftExchangeSlotList.empty()) return {};
  const std::vector<QVUICharacterBaseSlot*> entries = Entries();
  for (QVUICharacterBaseSlot* i : entries) {
    if (Mgr().IsFormationing(*i->GetCard())) continue;
    for (QVUICharacterBaseSlot* j : entries) {
      if (Mgr().IsFormationing(*j->GetCard())) continue;
      if (j->GetCardId() == i->GetCardId() && j->GetCard()->gender != i->GetCard()->gender) return {i, j};
    }
  }
  return {};
}

void QVCharacterCultivatePanel::SelfChooseListen() {
  if (m_leftExchangeSlotList.size() >= 2) return qvexchange::Popup("CULTIVATE_MAX");
  if (m_leftExchangeSlotList.empty()) {
    const std::vector<QVUICharacterBaseSlot*> pair = GetSelfChooseList();
    if (pair.empty()) return qvexchange::Popup("NO_CULTIVATA");
    // Goes through the same click as a player's tap, so the places, check marks and list filter
    // are updated in the usual way.
    for (QVUICharacterBaseSlot* s : pair) s->OnClick();
    return;
  }
  QVUICharacterBaseSlot* placed = SlotOf(m_leftExchangeSlotList.front());
  if (!placed || !placed->GetCard()) return;
  for (const auto& go : m_petItemList) {
    QVUICharacterBaseSlot* s = SlotOf(go);
    // With one creature placed, the visible cells are that creature and its partners, so the first
    // visible cell of the other gender is a valid match. If there is none, the tap changes
    // nothing.
    if (s && go->activeSelf() && s->GetCard() && s->GetCard()->gender != placed->GetCard()->gender) return s->OnClick();
  }
}

void QVCharacterCultivatePanel::ExchangeListen() {
  // Each place takes a single avatar, so two entries mean one male and one female.
  if (m_leftExchangeSlotList.size() != 2) return qvexchange::Popup("PLEASE_ADD_TWO");
  protocol::ordinaryExchangeCS msg;
  for (const auto& go : m_leftExchangeSlotList)
    if (QVUICharacterBaseSlot* s = SlotOf(go)) msg.petIds.push_back(s->GetItemSerId());
  msg.type = 2;
  HttpMgr::HttpCmdRequest(E_ORDINARY_EXCHANGE_2101, msg, true);
}

void QVCharacterCultivatePanel::OpenQuestPanel() {
  if (m_exchangeWindow)
    m_exchangeWindow->OpenQuestPanel(uikit::Localization::Get("CULTIVATE_RULE"), uikit::Localization::Get("PET_CULTIVATE_RULE"));
}

void QVCharacterCultivatePanel::CultivateSucc(const protocol::ordinaryExchangeSC& reply) {
  StartCoroutine(CultivateRoutine(reply));
}

// The reply is taken by value because the routine goes on after CultivateSucc has returned, when
// the caller's object may be gone.
engine::Routine QVCharacterCultivatePanel::CultivateRoutine(protocol::ordinaryExchangeSC reply) {
  QVLockScreenWindow::Create(5);
  engine::GameObject* effect = QVEffectProperty::CreateUiEffect(m_heartEffNode.Get(), kBreedEffect);
  co_await engine::WaitForSeconds(3.0f);
  if (effect) engine::Destroy(effect);
  std::vector<int64_t> parents;
  for (const auto& go : m_leftExchangeSlotList)
    if (QVUICharacterBaseSlot* s = SlotOf(go)) parents.push_back(s->GetItemSerId());
  // The ids were gathered first, while the avatars still existed, and the cards must leave the
  // store before SetCharacterPb reads it, or the parents would be listed again.
  for (int64_t id : parents) Mgr().RemovePbCard(id);
  SetCharacterPb();
  m_manSlot = nullptr;
  m_womanSlot = nullptr;
  m_cardInfo = Mgr().GetPbCard(reply.getPetId);
  // Ends the lock taken at the top, after the list and both places are reset and before the
  // child's window opens.
  QVLockScreenWindow::Hide();
  if (m_cardInfo) {
    const auto* species = Mgr().GetLocalCharacter(m_cardInfo->cardId);
    QVGetCharacterWindow::Create(*m_cardInfo, species ? species->m_name : std::string(), nullptr,
                                 [self = engine::Handle<QVCharacterCultivatePanel>(this)] {
                                   if (self) self->CancelGet();
                                 });
  } else {
    engine::Debug::LogError("QVCharacterCultivatePanel: the bred creature " + std::to_string(reply.getPetId) +
                            " is not in the store");
  }
  // The store is updated before the label reads it, and this happens even when the new creature
  // was not found.
  QVCharacterExchangeData::GetInstance()->ChangeShiningLeftTimes(reply.shiningLeftTimes);
  RefreshRemain();
}

// Runs from the new creature's window: the child just bred is taken out of the store, and the list
// is rebuilt without it.
void QVCharacterCultivatePanel::CancelGet() {
  if (m_cardInfo) Mgr().RemovePbCard(m_cardInfo->id);
  SetCharacterPb();
}
