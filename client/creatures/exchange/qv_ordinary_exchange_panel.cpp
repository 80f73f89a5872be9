/*
 * Runs the page where a player gives up a full set of creatures for one new creature. Show empties
 * the choice and builds a list of candidates; picking one puts a copy of it in a free node and
 * ticks its list cell, and removing it undoes both. SendExchange posts the chosen ids, and
 * ExchangeSucc starts a routine that plays the effects, drops the spent creatures from the store,
 * rebuilds the list and presents the new one. m_exchangeSlotList is the record of the choice: the
 * ticks, the ids sent and the creatures removed are all worked out from it.
 */
#include "client/creatures/exchange/qv_ordinary_exchange_panel.h"

#include <algorithm>

#include "client/battle/flow/qv_effect_property.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/exchange/qv_character_cultivate_panel.h"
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
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using QVNetworkProtocol::HttpMgr;
using qvui::Deep;

namespace {

constexpr int32_t E_ORDINARY_EXCHANGE_2101 = 2101;

QVCharacterDataMgr& Mgr() { return *QVCharacterDataMgr::SharedInstance(); }

// Gives null both for a handle whose object is gone and for an object without a slot component, so
// callers need a single check.
QVUICharacterBaseSlot* SlotOf(const engine::Handle<engine::GameObject>& go) {
  return go ? go->GetComponent<QVUICharacterBaseSlot>() : nullptr;
}

// The plain exchange sort: for each i, every later j whose key is smaller is swapped in.
template <class T, class Less>
void ExchangeSort(std::vector<T>& list, Less less) {
  // Takes quadratic time and isn't stable. With keys 2a, 2b, 1 the first pass swaps 2a with 1 and
  // leaves 1, 2b, 2a, so equal creatures can change places.
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (less(list[j], list[i])) std::swap(list[i], list[j]);
}

}  // namespace

void QVOrdinaryExchangePanel::Awake() {
  engine::GameObject* go = gameObject();
  m_exchangeSlot = Deep(go, "ExchangeSlot");
  m_leftExchangedSlot = Deep(go, "LeftExchangeSlot");
  m_petsNode = Deep(go, "PetsNode");
  m_petsGrid = qvui::FindDeepComponent<uikit::UIGrid>(go, "PetsNode");
  m_petEmptyNode = qvui::FindDeepComponent<uikit::UIGrid>(go, "PetEmptyNode");
  m_emptySlot = Deep(go, "EmptySlot");
  m_clipPanel = Deep(go, "ClipPanel");
  m_selfChooseBtn = Deep(go, "SelfChooseBtn");
  m_confirmExchangeBtn = Deep(go, "ConfirmExchangeBtn");
  m_questBtn = Deep(go, "QuestBtn");
  m_avatarRoot = Deep(go, "AvatarRoot");
  m_camera = Deep(go, "AvatarCamera");
  m_nameLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "NameLabel");
  m_avatarTexture = qvui::FindDeepComponent<uikit::UITexture>(go, "AvatarTexture");
  m_exchangeNodeList.clear();
  for (const char* name : {"ExchangeNode01", "ExchangeNode02", "ExchangeNode03", "ExchangeNode04"})
    m_exchangeNodeList.emplace_back(Deep(go, name));
  if (!m_exchangeSlot || !m_leftExchangedSlot || !m_petsNode || !m_exchangeNodeList.back())
    engine::Debug::LogError("QVOrdinaryExchangePanel: its layout lacks a template or a node");
  // The templates stay hidden in the layout; Spawn activates each instance it makes from them.
  for (auto* tpl : {m_exchangeSlot.Get(), m_leftExchangedSlot.Get(), m_emptySlot.Get()})
    if (tpl) tpl->SetActive(false);
  qvui::OnClick(m_selfChooseBtn.Get(), [this] { SelfChoose(); });
  qvui::OnClick(m_confirmExchangeBtn.Get(), [this] { SendExchange(); });
  qvui::OnClick(m_questBtn.Get(), [this] {
    if (m_exchangeWindow)
      m_exchangeWindow->OpenQuestPanel(uikit::Localization::Get("EXCHANGE_SPRITE_RULE"),
                                       uikit::Localization::Get("PET_EXCHANGE_RULE"));
  });
}

void QVOrdinaryExchangePanel::OnEnable() {
  // The panel itself is the listener's key, and OnDisable removes it with the same message and
  // key. Without that pairing the lambda could run with a dangling this.
  events::Messenger::AddListener<protocol::Card>(QVMacro::DOWN_FORMATION_TEAM, this, [this](const protocol::Card& c) {
    for (const auto& go : m_petItemList) {
      auto* cell = go ? go->GetComponent<QVUICharacterExchangeSlot>() : nullptr;
      if (cell && cell->GetItemSerId() == c.id) {
        // The mark is cleared on the existing cell, so the list is neither rebuilt nor scrolled.
        // SetCharacterPb makes one cell per card, which is why the search can stop at the first
        // match.
        cell->HideFormation();
        break;
      }
    }
  });
}

void QVOrdinaryExchangePanel::OnDisable() {
  events::Messenger::RemoveListener<protocol::Card>(QVMacro::DOWN_FORMATION_TEAM, this);
}

void QVOrdinaryExchangePanel::Show() {
  // These two are the resting place that ResetScroll returns the clip to, so they are set before
  // SetCharacterPb, which may call it.
  m_clipOffset = {0, 0};
  m_clipPos = {347, -17, 0};
  if (m_exchangeWindow) m_exchangeWindow->m_exchangeType = QVCharacterExchangeWindow::E_EXCHANGE;
  // The choice is emptied before the list is built, because SetCharacterPb ticks the cells of
  // creatures still in m_exchangeSlotList.
  ClearChosen();
  SetCharacterPb();
  if (m_exchangeWindow) m_exchangeWindow->DelayShowTex(m_avatarTexture.Get(), m_camera.Get(), 536, 480);
}

void QVOrdinaryExchangePanel::ClearChosen() {
  for (auto& go : m_exchangeSlotList)
    if (go) engine::DestroyImmediate(go.Get());
  m_exchangeSlotList.clear();
}

// Orders the candidates so that the least valuable come first, which is also the order SelfChoose
// picks them in. Cards with star and quality both at most 1 form a group that goes ahead of the
// rest whatever their rarity: a card of star 1, quality 1 and rarity 5 precedes one of star 2,
// quality 1 and rarity 1. Inside a group rarity decides, then the ability total, then star, then
// quality.
std::vector<std::shared_ptr<protocol::Card>> QVOrdinaryExchangePanel::SortCandidates(
    std::vector<std::shared_ptr<protocol::Card>> cards) {
  std::vector<std::shared_ptr<protocol::Card>> plain, others;
  for (auto& c : cards) (c->star <= 1 && c->quality <= 1 ? plain : others).push_back(c);
  auto less = [](const std::shared_ptr<protocol::Card>& a, const std::shared_ptr<protocol::Card>& b) {
    const auto* sa = Mgr().GetLocalCharacter(a->cardId);
    const auto* sb = Mgr().GetLocalCharacter(b->cardId);
    // A card whose species isn't found counts as rarity 0 instead of failing the sort.
    const int32_t ra = sa ? sa->m_rare : 0, rb = sb ? sb->m_rare : 0;
    if (ra != rb) return ra < rb;
    const int32_t ta = Mgr().GetLocalAbilityTotal(*a), tb = Mgr().GetLocalAbilityTotal(*b);
    if (ta != tb) return ta < tb;
    if (a->star != b->star) return a->star < b->star;
    return a->quality < b->quality;
  };
  ExchangeSort(plain, less);
  ExchangeSort(others, less);
  plain.insert(plain.end(), others.begin(), others.end());
  return plain;
}

// Rebuilds the candidate list from the store. Locked creatures, bonded ones and those in the PvE
// team are left out, so they can't be picked here. The cells are destroyed and made again on each
// call, so no pointer to a cell should be kept across it.
void QVOrdinaryExchangePanel::SetCharacterPb() {
  for (auto& go : m_petItemList)
    if (go) engine::DestroyImmediate(go.Get());
  m_petItemList.clear();
  std::vector<std::shared_ptr<protocol::Card>> candidates;
  for (const auto& card : Mgr().GetPbCharacterList())
    if (card && !card->locked && !qvexchange::Bonded(card->id) && !qvexchange::InPveTeam(card->id))
      candidates.push_back(card);
  for (const auto& card : SortCandidates(std::move(candidates))) {
    engine::GameObject* go = qvexchange::Spawn(m_exchangeSlot.Get(), m_petsNode.Get(), {0, 0, 0}, {0.85f, 0.85f, 0.85f});
    auto* cell = go ? go->GetComponent<QVUICharacterExchangeSlot>() : nullptr;
    if (!cell) continue;
    cell->m_exchangePanel = this;
    cell->m_exchangeWindow = m_exchangeWindow;
    cell->m_checkBg = Deep(go, "CheckBg");
    cell->m_formationItem = Deep(go, "FormationItem");
    // The tick is worked out again from the chosen slots, so a rebuild keeps the marks of
    // creatures already picked.
    if (cell->m_checkBg) cell->m_checkBg->SetActive(IsAddSameSerdId(card->id));
    cell->Create(card);
    cell->HideNameLabel(true);
    cell->ShowFormation();
    m_petItemList.push_back(go);
  }
  if (!m_petItemList.empty()) ResetScroll();
  if (m_petEmptyNode) {
    qvui::ClearChildren(m_petEmptyNode->gameObject());
    // Twenty blank cells form a backdrop in a grid of their own; they never enter m_petItemList,
    // so searches over the candidates don't meet them.
    for (int i = 0; i < 20; ++i) qvexchange::Spawn(m_emptySlot.Get(), m_petEmptyNode->gameObject(), {0, 0, 0}, {0.85f, 0.85f, 1});
    m_petEmptyNode->Reposition();
  }
}

void QVOrdinaryExchangePanel::ResetScroll() {
  qvexchange::ResetClip(m_clipPanel.Get(), m_petsGrid.Get(), m_clipOffset, m_clipPos);
}

bool QVOrdinaryExchangePanel::IsAddSameSerdId(int64_t serialId) const {
  for (const auto& go : m_exchangeSlotList)
    if (QVUICharacterBaseSlot* s = SlotOf(go); s && s->GetItemSerId() == serialId) return true;
  return false;
}

// Setting m_avatar to null also ends the wait in SuccessRoutine, which tests it on each frame.
void QVOrdinaryExchangePanel::ClearAvatar() {
  if (m_avatarRoot) qvui::ClearChildren(m_avatarRoot.Get());
  m_avatar = nullptr;
  if (m_nameLabel) m_nameLabel->set_text("");
}

// Puts a copy of the creature into the first node without children. The shown model is cleared
// even when the set turns out to be full, but a null slot or one without a card changes nothing.
void QVOrdinaryExchangePanel::AddExchangePet(QVUICharacterBaseSlot* slot) {
  const std::shared_ptr<protocol::Card> card = slot ? slot->GetCardInfo() : nullptr;
  if (!card) return;
  ClearAvatar();
  if (m_exchangeSlotList.size() >= kNodes) return qvexchange::Popup("CHOOSE_MAX");
  for (auto& node : m_exchangeNodeList) {
    if (!node || !node->children().empty()) continue;
    engine::GameObject* go = qvexchange::Spawn(m_leftExchangedSlot.Get(), node.Get(), {0, 0, 0}, {0.75f, 0.75f, 0.75f});
    auto* chosen = go ? go->GetComponent<QVUIExchangedSlot>() : nullptr;
    if (!chosen) return;
    chosen->m_exchangePanel = this;
    chosen->m_exchangeWindow = m_exchangeWindow;
    chosen->m_petRankIcon = qvui::FindDeepComponent<uikit::UISprite>(go, "PetRankIcon");
    chosen->Create(card);
    chosen->SetPetRankIcon();
    chosen->HideNameLabel(true);
    m_exchangeSlotList.emplace_back(go);
    // The slot passed in may be of another kind than a list cell; the cast then gives null and no
    // tick is set.
    if (auto* cell = dynamic_cast<QVUICharacterExchangeSlot*>(slot); cell && cell->m_checkBg) cell->m_checkBg->SetActive(true);
    qvexchange::Effect(go, kStoreEffect);
    return;
  }
}

// Takes a creature out of the choice and unticks its list cell. The two searches are independent,
// so the tick is cleared even if no chosen slot had that id.
void QVOrdinaryExchangePanel::RemoveExchangePet(int64_t serialId) {
  for (auto it = m_exchangeSlotList.begin(); it != m_exchangeSlotList.end(); ++it) {
    QVUICharacterBaseSlot* s = SlotOf(*it);
    if (!s || s->GetItemSerId() != serialId) continue;
    // The slot is destroyed at once because AddExchangePet treats a node as free when it has no
    // children; a delayed destroy would leave it looking occupied.
    engine::DestroyImmediate(it->Get());
    m_exchangeSlotList.erase(it);
    // The erase invalidates the iterator, so the loop has to end here.
    break;
  }
  for (const auto& go : m_petItemList) {
    auto* cell = go ? go->GetComponent<QVUICharacterExchangeSlot>() : nullptr;
    if (cell && cell->GetItemSerId() == serialId) {
      if (cell->m_checkBg) cell->m_checkBg->SetActive(false);
      break;
    }
  }
}

void QVOrdinaryExchangePanel::RemoveLeftExchangePet(QVUICharacterBaseSlot* slot) {
  // The id is read before the call, since RemoveExchangePet destroys the chosen slot that carries
  // it, and that may be this very slot.
  if (slot) RemoveExchangePet(slot->GetItemSerId());
}

std::vector<int64_t> QVOrdinaryExchangePanel::Chosen() const {
  std::vector<int64_t> out;
  for (const auto& go : m_exchangeSlotList)
    if (QVUICharacterBaseSlot* s = SlotOf(go)) out.push_back(s->GetItemSerId());
  return out;
}

// Fills the free places by clicking list cells from the top, passing over those already ticked or
// in a formation. With fewer suitable cells than free places it stops short and shows no message.
void QVOrdinaryExchangePanel::SelfChoose() {
  if (m_exchangeSlotList.size() >= kNodes) return qvexchange::Popup("CHOOSE_MAX");
  // The count is taken before the loop because clicks can lengthen m_exchangeSlotList. Read live,
  // it would be counted together with clicked: from an empty choice, two picks would use up four
  // places.
  m_exchangeSlotListCount = static_cast<int32_t>(m_exchangeSlotList.size());
  int32_t clicked = 0;
  // The loop runs over a copy of the handles, so a click that changes m_petItemList can't
  // invalidate the iteration.
  for (const auto& go : std::vector<engine::Handle<engine::GameObject>>(m_petItemList)) {
    if (clicked >= kNodes - m_exchangeSlotListCount) break;
    auto* cell = go ? go->GetComponent<QVUICharacterExchangeSlot>() : nullptr;
    if (!cell || !cell->GetCard()) continue;
    if (cell->m_checkBg && cell->m_checkBg->activeSelf()) continue;
    if (Mgr().IsFormationing(*cell->GetCard())) continue;
    cell->OnClick();
    ++clicked;
  }
}

// Sends nothing unless the set is exactly full. The choice stays as it is after sending; it is
// cleared later, in SuccessRoutine.
void QVOrdinaryExchangePanel::SendExchange() {
  if (m_exchangeSlotList.size() != kNodes) return qvexchange::Popup("PLEASE_CHOOSE_MAX");
  protocol::ordinaryExchangeCS msg;
  msg.petIds = Chosen();
  msg.type = 1;
  HttpMgr::HttpCmdRequest(E_ORDINARY_EXCHANGE_2101, msg, true);
}

void QVOrdinaryExchangePanel::ExchangeSucc(const protocol::ordinaryExchangeSC& reply) {
  // A routine still running from an earlier reply is stopped first, so two of them never work on
  // the same slots and avatar.
  StopCoroutine("SuccessRoutine");
  StartCoroutine("SuccessRoutine", SuccessRoutine(reply));
}

// Replaces the model under the avatar root and starts its SPEACT animation. Returns null when the
// root, the species or the model is missing; by then the old model is already gone, unless it was
// the root that was missing.
engine::GameObject* QVOrdinaryExchangePanel::SetAvatar(int32_t speciesId) {
  if (!m_avatarRoot) return nullptr;
  qvui::ClearChildren(m_avatarRoot.Get());
  m_avatarRoot->transform().localScale = {130, 130, 130};
  const auto* species = Mgr().GetLocalCharacter(speciesId);
  engine::GameObject* model =
      species ? QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(species->m_modelName, species->m_isFlash) : nullptr;
  if (!model) return nullptr;
  model->SetParent(m_avatarRoot.Get(), false);
  model->transform().localPosition = {0, 0, 0};
  model->transform().localScale = {1, 1, 1};
  if (engine::GameObject* eff = QVEffectProperty::CreateUiEffect(m_avatarRoot.Get(), kAppearEffect)) eff->transform().localPosition = {0, 0.5f, 0};
  QVModelUtils::PlayAnimation(model, QVCharacterAnimName::SPEACT, false);
  return model;
}

// Takes the reply by value, so the coroutine holds its own copy after ExchangeSucc has returned
// and the caller's reference may have ended.
engine::Routine QVOrdinaryExchangePanel::SuccessRoutine(protocol::ordinaryExchangeSC reply) {
  QVLockScreenWindow::Create(10);
  for (auto& node : m_exchangeNodeList) qvexchange::Effect(node.Get(), kUnitEffect);
  co_await engine::WaitForSeconds(0.5f);
  qvexchange::Effect(m_avatarRoot.Get(), kPlatformEffect);
  co_await engine::WaitForSeconds(2.0f);
  // The order matters from here: the ids come from the chosen slots, so they are read before the
  // nodes are emptied, and the cards leave the store before SetCharacterPb, or the spent creatures
  // would be listed again. This happens 2.5 seconds after the start, once both waits are over.
  for (int64_t id : Chosen()) Mgr().RemovePbCard(id);
  for (auto& node : m_exchangeNodeList)
    if (node) qvui::ClearChildren(node.Get());
  m_exchangeSlotList.clear();
  SetCharacterPb();
  ResetScroll();
  // Kept in a member because CancelGet needs the card after this routine has ended.
  m_cardInfo = Mgr().GetPbCard(reply.getPetId);
  if (!m_cardInfo) {
    // Nothing to show: the block ends now rather than running its ten seconds.
    engine::Debug::LogError("QVOrdinaryExchangePanel: the creature obtained " + std::to_string(reply.getPetId) +
                            " is not in the store");
    QVLockScreenWindow::Hide();
    co_return;
  }
  const auto* species = Mgr().GetLocalCharacter(m_cardInfo->cardId);
  m_avatar = SetAvatar(m_cardInfo->cardId);
  if (m_nameLabel) Mgr().SetNameByQuality(*m_cardInfo, species, m_nameLabel.Get());
  if (m_avatar) {
    // The window waits until SPEACT has finished. If ClearAvatar runs meanwhile, m_avatar becomes
    // null and the loop ends before anim is used again.
    auto* anim = m_avatar->GetComponent<QVAnimation>();
    while (m_avatar && anim && anim->IsPlaying(QVCharacterAnimName::SPEACT)) co_await engine::NextFrame();
  } else {
    engine::Debug::LogWarning("QVOrdinaryExchangePanel: no model for species " + std::to_string(m_cardInfo->cardId));
  }
  // The callbacks hold a handle instead of a bare pointer, because the window can outlive this
  // panel; they do nothing once it is gone.
  QVGetCharacterWindow::Create(*m_cardInfo, species ? species->m_name : std::string(),
                               [self = engine::Handle<QVOrdinaryExchangePanel>(this)] {
                                 if (self) self->ClearAvatar();
                               },
                               [self = engine::Handle<QVOrdinaryExchangePanel>(this)] {
                                 if (self) self->CancelGet();
                               });
  co_await engine::WaitForSeconds(0.2f);
  QVLockScreenWindow::Hide();
}

// Takes the obtained creature out of the local store and rebuilds the list without it. Nothing is
// sent to the server from here.
void QVOrdinaryExchangePanel::CancelGet() {
  if (m_cardInfo) Mgr().RemovePbCard(m_cardInfo->id);
  SetCharacterPb();
  ClearAvatar();
}
