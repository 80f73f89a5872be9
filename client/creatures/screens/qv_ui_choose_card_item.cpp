/*
 * Runs one row of the creature window's card list, which has a chosen and an unchosen look that
 * are both kept filled. A tap broadcasts the row's serial id; every enabled row hears it, the
 * matching one becomes chosen and opens its creature in QVCharacterWindow, and the others drop
 * back. Further broadcasts refresh the row's record, HP, red point and follow flag. Dragging a row
 * vertically reorders the grid and rewrites the PVE team slots from it.
 */
#include "client/creatures/screens/qv_ui_choose_card_item.h"

#include <algorithm>

#include "client/battle/flow/qv_effect_property.h"
#include "client/core/qv_macro.h"
#include "client/protocol/codec.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_character_red_point_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/ui_layout.h"

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

namespace {

}  // namespace

// The two looks have the same child names under Choose and UnChoose. A missing look is only
// logged, and later code tests each handle before using it.
void QVUIChooseCardItem::Awake() {
  engine::GameObject* go = gameObject();
  m_chooseState = go->Find("Choose");
  m_unChooseState = go->Find("UnChoose");
  m_nameLabel = qvui::Part<uikit::UILabel>(go, "Choose/NameLabel");
  m_progress = qvui::Part<uikit::UIProgressBar>(go, "Choose/HpBar");
  m_progressLabel = qvui::Part<uikit::UILabel>(go, "Choose/HpLabel");
  m_characterSlot = qvui::Part<QVUICharacterBaseSlot>(go, "Choose/Slot");
  m_unNameLabel = qvui::Part<uikit::UILabel>(go, "UnChoose/NameLabel");
  m_unProgress = qvui::Part<uikit::UIProgressBar>(go, "UnChoose/HpBar");
  m_unProgressLabel = qvui::Part<uikit::UILabel>(go, "UnChoose/HpLabel");
  m_unCharacterSlot = qvui::Part<QVUICharacterBaseSlot>(go, "UnChoose/Slot");
  m_redPoint = go->Find("RedPoint");
  if (!m_chooseState || !m_unChooseState) engine::Debug::LogError("QVUIChooseCardItem: its layout lacks a look");
}

// Listeners live only while the row is enabled, so a disabled row misses updates. Each signal
// added here needs its counterpart in OnDisable with the same argument types.
void QVUIChooseCardItem::OnEnable() {
  using events::Messenger;
  Messenger::AddListener<int64_t>(QVMacro::CST_CHANGE_CHOOSE_STATE, this,
                                  [this](int64_t id) { CharacterPveCardItemChange(id); });
  Messenger::AddListener<int64_t>(QVMacro::CST_CHARACTER_CHANGE_SUCC, this,
                                  [this](int64_t id) { CharacterchangeSucc(id); });
  Messenger::AddListener<int64_t, bool>(QVMacro::CST_CHARACTER_FOLLOW_PET, this,
                                        [this](int64_t id, bool follow) { CharacterFollowPet(id, follow); });
  Messenger::AddListener<CardList>(QVMacro::CST_CHARACTER_RECOVER, this,
                                   [this](const CardList& cards) { CharacterRecover(cards); });
  Messenger::AddListener<CardPtr>(QVMacro::CST_CHARACTER_EAT_EXP, this, [this](const CardPtr& c) { EatExpCallBack(c); });
  Messenger::AddListener<CardPtr>(QVMacro::CST_SORT_SKILL, this, [this](const CardPtr& c) { SortSkillListen(c); });
  Messenger::AddListener<CardPtr>(QVMacro::CST_UPDATE_CHOOSECARDITEM_REDPOINT, this,
                                  [this](const CardPtr& c) { CheckRedPoint(c); });
}

void QVUIChooseCardItem::OnDisable() {
  using events::Messenger;
  Messenger::RemoveListener<int64_t>(QVMacro::CST_CHANGE_CHOOSE_STATE, this);
  Messenger::RemoveListener<int64_t>(QVMacro::CST_CHARACTER_CHANGE_SUCC, this);
  Messenger::RemoveListener<int64_t, bool>(QVMacro::CST_CHARACTER_FOLLOW_PET, this);
  Messenger::RemoveListener<CardList>(QVMacro::CST_CHARACTER_RECOVER, this);
  Messenger::RemoveListener<CardPtr>(QVMacro::CST_CHARACTER_EAT_EXP, this);
  Messenger::RemoveListener<CardPtr>(QVMacro::CST_SORT_SKILL, this);
  Messenger::RemoveListener<CardPtr>(QVMacro::CST_UPDATE_CHOOSECARDITEM_REDPOINT, this);
}

QVCharacterWindow* QVUIChooseCardItem::Window() const { return QVCharacterWindow::GetInstance(); }

// Loads a card into both looks, so switching between them later only toggles objects. A null card
// leaves the previous content in place.
void QVUIChooseCardItem::Fill(const CardPtr& card) {
  if (!card) return;
  m_characterBaseItem = card;
  m_cardSerdId = card->id;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const auto* species = mgr->GetLocalCharacter(card->cardId);
  // An unknown species gives a maximum of 0, and the fraction is then set to 0 instead of dividing
  // by it. With 30 HP out of 120 the bar gets 0.25 and the text reads HP:30/120.
  const int32_t maxHp = species ? mgr->GetCharacterAbility(*card, *species).m_hp : 0;
  const float fraction = maxHp > 0 ? static_cast<float>(card->hp) / static_cast<float>(maxHp) : 0.0f;
  const std::string hpText = "HP:" + std::to_string(card->hp) + "/" + std::to_string(maxHp);
  for (auto [label, bar, text] : {std::tuple{m_nameLabel.Get(), m_progress.Get(), m_progressLabel.Get()},
                                  std::tuple{m_unNameLabel.Get(), m_unProgress.Get(), m_unProgressLabel.Get()}}) {
    if (label) mgr->SetNameByQuality(*card, species, label);
    if (bar) QVCharacterDataMgr::SetHpSlider(bar, fraction);
    if (text) text->set_text(hpText);
  }
  for (QVUICharacterBaseSlot* slot : {m_characterSlot.Get(), m_unCharacterSlot.Get()}) {
    if (!slot) continue;
    slot->Create(card);
    slot->HideNameLabel(true);
  }
}

void QVUIChooseCardItem::Create(CardPtr card) {
  Fill(card);
  if (!card) return;
  // Taken from the card only here. Later refreshes go through Fill, which leaves the flag to
  // CharacterFollowPet.
  m_followPet = card->following;
  CheckRedPoint(card);
}

void QVUIChooseCardItem::ChooseState() {
  chooseState = true;
  if (m_chooseState) m_chooseState->SetActive(true);
  if (m_unChooseState) m_unChooseState->SetActive(false);
  if (m_characterSlot) m_characterSlot->HideNameLabel(true);
  SetRedPointPos(true);
}

void QVUIChooseCardItem::UnChooseState() {
  chooseState = false;
  if (m_chooseState) m_chooseState->SetActive(false);
  if (m_unChooseState) m_unChooseState->SetActive(true);
  if (m_unCharacterSlot) m_unCharacterSlot->HideNameLabel(true);
  SetRedPointPos(false);
}

void QVUIChooseCardItem::CheckRedPoint(const CardPtr& card) {
  // The refresh broadcast reaches all enabled rows, so a card with another id is ignored. Fill
  // must have set m_cardSerdId before this can match.
  if (!card || card->id != m_cardSerdId || !m_redPoint) return;
  m_redPoint->SetActive(QVCharacterRedPointDataMgr::GetInstance()->CheckChooseCardItemRedPoint(*card));
}

void QVUIChooseCardItem::SetRedPointPos(bool chosen) {
  // The mark sits 37 units further left on the chosen look.
  if (m_redPoint) m_redPoint->transform().localPosition = chosen ? engine::Vector3{-99, 29, 0} : engine::Vector3{-62, 29, 0};
}

// ---- touches ----

void QVUIChooseCardItem::OnClick() {
  if (chooseState) ChooseState();
  else UnChooseState();
  events::Messenger::Broadcast<int64_t>(QVMacro::CST_CHANGE_CHOOSE_STATE, m_cardSerdId);
}

void QVUIChooseCardItem::CharacterPveCardItemChange(int64_t serialId) {
  if (serialId != m_cardSerdId) {
    if (chooseState) UnChooseState();
    return;
  }
  // Tapping the row that is already chosen stops here, so the window is not shown again.
  if (chooseState) return;
  QVCharacterWindow* window = Window();
  if (!window) return;
  // A null result means no skill reorder is waiting, and the switch happens at once. Otherwise
  // this row stays unchosen for now and passes itself along in the broadcast below.
  const std::vector<int32_t>* order = window->PendingSkillOrder();
  if (!order) {
    ChooseState();
    window->Show(QVCharacterWindow::MakeItem(m_characterBaseItem), m_followPet);
    return;
  }
  // The reordered skills are saved first; the window finishes the switch on the reply.
  protocol::SwapSkillOrderCS req;
  // The request names the creature the window still shows, not this row's, because the pending
  // order belongs to that one.
  req.cardId = window->m_currCharacterData ? window->m_currCharacterData->GetSerId() : 0;
  req.skillId = *order;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_SORT_SKILL_1425), req, true);
  events::Messenger::Broadcast<QVUIChooseCardItem*>(QVMacro::CST_CHOOSEiTEM_SORT_SKILL, this);
  window->m_sortSkillType = QVCharacterWindow::E_CHANGE;
}

void QVUIChooseCardItem::OnDrag(uikit::Vector2 delta) {
  // Up and down only.
  engine::Transform& t = transform();
  t.localPosition.y += delta.y;
}

void QVUIChooseCardItem::OnDragEnd() {
  // The grid snaps the rows back into place before DelayDrag reads its child list.
  if (engine::GameObject* parent = gameObject()->parent())
    if (auto* grid = parent->GetComponent<uikit::UIGrid>()) grid->Reposition();
  DelayDrag();
}

void QVUIChooseCardItem::DelayDrag() {
  engine::GameObject* parent = gameObject()->parent();
  auto* grid = parent ? parent->GetComponent<uikit::UIGrid>() : nullptr;
  if (!grid) return;
  // Team slots count from 1, and a child that is no row or has no slot uses up no number: with the
  // second of three children skipped, the others get 1 and 2.
  int32_t slot = 1;
  for (engine::GameObject* child : grid->GetChildList()) {
    auto* row = child->GetComponent<QVUIChooseCardItem>();
    if (!row || !row->m_characterSlot) continue;
    QVTeamsData::SharedInstance()->UpdateCacheData(QVTeamsData::E_TYPE_PVE, slot++, row->m_characterSlot->GetItemSerId());
  }
}

// ---- refreshes ----

void QVUIChooseCardItem::CharacterchangeSucc(int64_t serialId) {
  QVCharacterWindow* window = Window();
  const bool mine = m_characterSlot && m_characterSlot->GetItemSerId() == serialId;
  if (!mine || !window || !window->m_currCharacterData) {
    CheckRedPoint(m_characterBaseItem);
    return;
  }
  Fill(window->m_currCharacterData->m_pbCharacter);
  if (m_characterSlot) m_characterSlot->HideNameLabel(true);
  CheckRedPoint(window->m_currCharacterData->m_pbCharacter);
}

// Refreshes the row through CharacterchangeSucc, then redraws the ability and skill panels, each
// only if it exists and the window has a creature.
void QVUIChooseCardItem::EatExpCallBack(const CardPtr& card) {
  if (!card) return;
  CharacterchangeSucc(card->id);
  if (QVCharacterWindow* window = Window()) {
    if (window->m_abilityPanel && window->m_currCharacterData) window->m_abilityPanel->Show(window->m_currCharacterData);
    if (window->m_skillPanel && window->m_currCharacterData) window->m_skillPanel->Show(window->m_currCharacterData);
  }
}

// Swaps the record in the row and its chosen slot without calling Fill, so name and HP are not
// redrawn.
void QVUIChooseCardItem::SortSkillListen(const CardPtr& card) {
  if (!card || card->id != m_cardSerdId) return;
  if (m_characterSlot) m_characterSlot->SetCard(card);
  m_characterBaseItem = card;
}

void QVUIChooseCardItem::CharacterFollowPet(int64_t serialId, bool follow) {
  // A message about another creature clears the flag. A row for creature 7 that hears (9, true)
  // ends with false. The flag is passed to the window when the row is chosen.
  m_followPet = serialId == m_cardSerdId ? follow : false;
}

void QVUIChooseCardItem::CharacterRecover(const CardList& cards) {
  // The list may contain null entries, so each pointer is tested before its id is read.
  auto it = std::find_if(cards.begin(), cards.end(), [&](const CardPtr& c) { return c && c->id == m_cardSerdId; });
  if (it != cards.end()) {
    Fill(*it);
    QVCharacterWindow* window = Window();
    // The window is updated only if it shows this same creature; its item takes the new record
    // before the panels redraw from it.
    if (window && window->m_currCharacterData && window->m_currCharacterData->GetSerId() == m_cardSerdId) {
      window->m_currCharacterData->UpdatePbCharacter(*it);
      if (window->m_abilityPanel) window->m_abilityPanel->Show(window->m_currCharacterData);
      if (window->m_skillPanel) window->m_skillPanel->Show(window->m_currCharacterData);
    }
  }
  // The effect goes on the slot of the look now visible, since the other look is inactive.
  QVUICharacterBaseSlot* shown = chooseState ? m_characterSlot.Get() : m_unCharacterSlot.Get();
  if (!shown) return;
  if (engine::GameObject* fx = QVEffectProperty::CreateUiEffect(shown->gameObject(), kRecoverEffect))
    QVGOKillSelf::Create(fx, 2.0f);
}
