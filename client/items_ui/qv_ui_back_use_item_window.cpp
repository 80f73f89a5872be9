/*
 * Carries a backpack item to a creature in two separate ways. In the window, Show makes a row for
 * each team creature it finds; a tapped row either calls SendUse directly or opens the move
 * chooser, whose confirm button reaches SendUse through RecoverSkillItem. The window publishes
 * itself in m_self, so the chooser and its rows can reach it without a pointer of their own. In
 * the potion panel the rows count what was fed, ClosePanel gathers the counts into one request,
 * and the panel hides when Fed handles the reply.
 */
#include "client/items_ui/qv_ui_back_use_item_window.h"

#include <utility>

#include "client/core/qv_macro.h"
#include "client/creatures/growth/qv_character_show_panel.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/creatures/screens/qv_ui_character_skill_panel.h"
#include "client/creatures/growth/qv_ui_character_use_exp_panel.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_layout.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/text_format.h"

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;

namespace {

// The clone's place and scale are reset, as the grid sets the final place on Reposition. It is
// switched on explicitly, so the template itself may stay inactive.
engine::GameObject* CloneUnder(engine::GameObject* tpl, engine::GameObject* parent) {
  engine::GameObject* go = engine::Instantiate(tpl, parent);
  go->transform().localPosition = engine::Vector3{};
  go->transform().localScale = engine::Vector3::one();
  go->SetActive(true);
  return go;
}

void Reposition(engine::GameObject* go) {
  if (auto* grid = go ? go->GetComponent<uikit::UIGrid>() : nullptr) grid->Reposition();
}

}  // namespace

// ---- creature row ----

void QVBackCardUseItem::Awake() {
  engine::GameObject* r = gameObject();
  m_cardSlot = r->Find("CardSlot");
  m_nameLabel = qvui::Part<uikit::UILabel>(r, "NameLabel");
  m_hpLabel = qvui::Part<uikit::UILabel>(r, "HpLabel");
  m_hpProgress = qvui::Part<uikit::UIProgressBar>(r, "HpProgress");
  m_statusSprite = qvui::Part<uikit::UISprite>(r, "StatusSprite");
  m_statusLabel = qvui::Part<uikit::UILabel>(r, "StatusSprite/StatusLabel");
  qvui::OnClick(r, [this] { OnClick(); });
}

// The card and the item id are stored before the null check, so a row without a card keeps its old
// look but ignores taps in OnClick.
void QVBackCardUseItem::Show(std::shared_ptr<protocol::Card> card, int32_t itemId) {
  m_cardInfo = std::move(card);
  m_itemId = itemId;
  if (!m_cardInfo) return;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const auto* species = mgr->GetLocalCharacter(*m_cardInfo);
  if (auto* slot = m_cardSlot ? m_cardSlot->GetComponent<QVUICharacterBaseSlot>() : nullptr) {
    slot->Create(m_cardInfo);
    slot->HideNameLabel(true);
  }
  mgr->SetNameByQuality(*m_cardInfo, species, m_nameLabel.Get());
  // Without a species record the maximum is 0. The label then reads like "HP:35/0" and the bar is
  // empty; with a maximum of 140 the same 35 HP gives a fraction of 0.25.
  const int32_t maxHp = species ? mgr->GetCharacterAbility(*m_cardInfo, *species).m_hp : 0;
  if (m_hpLabel)
    m_hpLabel->set_text("HP:" + std::to_string(m_cardInfo->hp) + "/" + std::to_string(maxHp));
  // A maximum of 0 never divides.
  const float fraction = maxHp > 0 ? static_cast<float>(m_cardInfo->hp) / static_cast<float>(maxHp) : 0.0f;
  if (m_hpProgress) {
    m_hpProgress->set_value(fraction);
    QVCharacterDataMgr::SetHpSlider(m_hpProgress.Get(), fraction);
  }
  SetStatus(*m_cardInfo);
}

void QVBackCardUseItem::SetStatus(const protocol::Card& card) {
  QVCharacterShowPanel::ShowCondition(m_statusSprite.Get(), m_statusLabel.Get(), card);
}

void QVBackCardUseItem::OnClick() {
  // A row does nothing until it has an item, a creature and its window; the window sets
  // m_useItemWindow before it calls Show.
  if (m_itemId == 0 || !m_cardInfo || !m_useItemWindow) return;
  // An item for a single move needs a second choice, so nothing is sent yet and the chooser opens
  // for this creature.
  if (QVItemDataMgr::IsRecoverAssignSkillItem(m_itemId)) {
    if (QVUseItemShowPetSkillPanel* chooser = m_useItemWindow->m_showPetSkillPanel.Get()) {
      chooser->gameObject()->SetActive(true);
      chooser->Show(m_cardInfo);
    }
    // RecoverSkillItem takes the creature from here later, since the chooser's confirm button
    // passes no id.
    m_useItemWindow->m_cardSerdId = m_cardInfo->id;
    return;
  }
  // The server decides whether the creature can take it.
  m_useItemWindow->SendUse(m_cardInfo->id, 0);
}

// ---- move chooser ----

void QVUseItemShowPetSkillPanel::Awake() {
  engine::GameObject* r = gameObject();
  m_skillItem = r->Find("SkillItem");
  m_skillNode = r->Find("SkillNode");
  m_cancelRecoverBtn = r->Find("CancelBtn");
  m_confirmRecoverBtn = r->Find("ConfirmBtn");
  qvui::OnClick(m_cancelRecoverBtn.Get(), [this] { CancelRecoverListen(); });
  qvui::OnClick(m_confirmRecoverBtn.Get(), [this] { ConfirmRecoverListen(); });
}

void QVUseItemShowPetSkillPanel::Show(std::shared_ptr<protocol::Card> card) {
  // Stored before the rows are made, because ChooserCard() hands out this card to whoever asks for
  // the creature being shown.
  m_cardInfo = std::move(card);
  if (!m_cardInfo || !m_skillItem || !m_skillNode) return;
  for (const protocol::Skill& s : QVCharacterDataMgr::SortSkill(m_cardInfo->skills)) {
    engine::GameObject* row = CloneUnder(m_skillItem.Get(), m_skillNode.Get());
    // A compact skill row: its tap hands the skill to this window.
    if (auto* item = row->GetComponent<QVUICharacterReplaceSkillItem>())
      item->Create(s.skillId);
    else
      engine::Debug::LogError("QVUseItemShowPetSkillPanel: its skill row is not a compact skill row");
    // The row is kept even when it lacks the expected component, so that CancelRecoverListen can
    // destroy it with the others.
    m_rows.emplace_back(row);
  }
  Reposition(m_skillNode.Get());
}

void QVUseItemShowPetSkillPanel::CancelRecoverListen() {
  // The picked move is forgotten with the rows; otherwise a later confirm for another creature
  // could send a move chosen for this one.
  if (QVUIBackUseItemWindow* window = QVUIBackUseItemWindow::GetInstance()) window->m_skillItemId = 0;
  for (auto& row : m_rows)
    if (row) engine::DestroyImmediate(row.Get());
  m_rows.clear();
  // The chooser is only hidden, not destroyed: the next tap on a row activates it again and Show
  // refills it.
  gameObject()->SetActive(false);
}

// Leaves the chooser open. When no move was picked, RecoverSkillItem only shows a popup, and the
// player can pick one and confirm again.
void QVUseItemShowPetSkillPanel::ConfirmRecoverListen() {
  if (QVUIBackUseItemWindow* window = QVUIBackUseItemWindow::GetInstance()) window->RecoverSkillItem();
}

// ---- window ----

QVUIBackUseItemWindow* QVUIBackUseItemWindow::m_self = nullptr;

std::shared_ptr<protocol::Card> QVUIBackUseItemWindow::ChooserCard() {
  QVUseItemShowPetSkillPanel* chooser = m_self ? m_self->m_showPetSkillPanel.Get() : nullptr;
  return chooser ? chooser->m_cardInfo : nullptr;
}

// Static, so a skill row can report its pick without knowing the window. With no window open the
// pick is dropped.
void QVUIBackUseItemWindow::ChooseSkill(int32_t skillId) {
  if (m_self) m_self->m_skillItemId = skillId;
}

// Returns nullptr, with an error in the log, both for a missing asset and for one without the
// window component; in the latter case the copy is destroyed. On success the rows are already
// filled when the caller gets the pointer.
QVUIBackUseItemWindow* QVUIBackUseItemWindow::Create(int32_t itemId) {
  engine::GameObject* go = items_ui::InstantiateUnder(kAsset, nullptr);
  auto* window = go ? go->GetComponent<QVUIBackUseItemWindow>() : nullptr;
  if (!window) {
    if (go) engine::Destroy(go);
    engine::Debug::LogError("QVUIBackUseItemWindow: no window in its asset");
    return nullptr;
  }
  go->transform().localPosition = engine::Vector3{0, 5000, 0};
  window->Show(itemId);
  return window;
}

void QVUIBackUseItemWindow::Awake() {
  // The newest window takes over the static pointer; OnDestroy is written to match.
  m_self = this;
  engine::GameObject* r = gameObject();
  m_closeBtn = r->Find("CloseBtn");
  m_cardNode = r->Find("CardNode");
  m_cardItem = r->Find("CardItem");
  m_showPetSkillPanel = qvui::Part<QVUseItemShowPetSkillPanel>(r, "SkillPanel");
  qvui::OnClick(m_closeBtn.Get(), [this] { CloseListen(); });
  // Success goes through the detail panel (the creature list it follows);
  // a refused use would otherwise show nothing.
  m_replies
      .OnFrame(
          ToInt(ProtocolId::E_UPDATE_BACKPACK_7002), [this](const QVReplyTable::Frame&) { m_useSent = false; },
          [this](const QVReplyTable::Frame& rsp) {
            // Reads and clears the flag in one step. A refusal of a use sent from elsewhere with
            // the same protocol id finds it false and shows no toast here, and one use of this
            // window shows at most one.
            if (std::exchange(m_useSent, false)) QVReplyTable::ShowRefusal(rsp);
          })
      .Listen(this);
}

void QVUIBackUseItemWindow::OnDestroy() {
  // The check matters when a second window was opened before this one went away: clearing without
  // it would wipe the newer window's pointer.
  if (m_self == this) m_self = nullptr;
}

void QVUIBackUseItemWindow::Show(int32_t itemId) {
  m_itemId = itemId;
  if (!m_cardItem || !m_cardNode) return;
  const auto& team = QVTeamsData::SharedInstance()->GetPveTeamInfo().m_heroList;
  const int32_t count = static_cast<int32_t>(team.size());
  // Team positions are keys that start at 1, and the map's size is the upper limit: with three
  // entries, 1, 2 and 3 are looked up, so the keys need to run on without gaps. A position holding
  // 0 or less, or a creature the manager doesn't know, gets no row.
  for (int32_t pos = 1; pos <= count; ++pos) {
    auto at = team.find(pos);
    if (at == team.end() || at->second <= 0) continue;
    auto card = QVCharacterDataMgr::SharedInstance()->GetPbCharacter(at->second);
    if (!card) continue;
    engine::GameObject* go = CloneUnder(m_cardItem.Get(), m_cardNode.Get());
    auto* row = go->GetComponent<QVBackCardUseItem>();
    if (!row) continue;
    // Set before Show, as a row without its window ignores taps.
    row->m_useItemWindow = this;
    row->Show(card, itemId);
    m_rows.emplace_back(row);
  }
  Reposition(m_cardNode.Get());
}

void QVUIBackUseItemWindow::CloseListen() { engine::Destroy(gameObject()); }

// Reached from the chooser's confirm button. A move id of 0 means none was picked, so a popup asks
// for one and nothing is sent. Otherwise the move goes out with the creature that OnClick of the
// row stored in m_cardSerdId.
void QVUIBackUseItemWindow::RecoverSkillItem() {
  if (m_skillItemId == 0) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("CHOOSE_RECOVER_SKILL"));
    return;
  }
  SendUse(m_cardSerdId, m_skillItemId);
}

void QVUIBackUseItemWindow::SendUse(int64_t cardSerId, int32_t skillId) {
  protocol::OpenItemMsgCS use;
  use.itemId = m_itemId;
  use.cardPId = cardSerId;
  // 0 stands for "no move" and leaves the field of the message unset, as for items used on the
  // whole creature.
  if (skillId != 0) use.skillId = skillId;
  // Raised before the request goes out, so its reply finds the flag set.
  m_useSent = true;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_UPDATE_BACKPACK_7002), use, true);
}

// ---- experience potions ----

QVUIBackpackUseExpPanel* QVUIBackpackUseExpPanel::Create(engine::GameObject* parent) {
  engine::GameObject* go = items_ui::InstantiateUnder(kAsset, parent);
  auto* panel = go ? go->GetComponent<QVUIBackpackUseExpPanel>() : nullptr;
  // Both failures give nullptr; a copy without the panel component is destroyed first.
  if (go && !panel) {
    engine::Debug::LogError("QVUIBackpackUseExpPanel: no panel in its asset");
    engine::Destroy(go);
  }
  return panel;
}

void QVUIBackpackUseExpPanel::Awake() {
  m_grid = gameObject()->Find("Grid");
  m_closeBtn = gameObject()->Find("CloseBtn");
  qvui::OnClick(m_closeBtn.Get(), [this] { ClosePanel(); });
}

void QVUIBackpackUseExpPanel::OnEnable() {
  // m_sent blocks ClosePanel while a request is under way, so the reply has to clear it, or the
  // close button would stay dead. Fed then hides the panel.
  m_replies.Always(ProtocolId::E_CHARACTER_USING_EXP_POTION_1402, [this] { m_sent = false; })
      .OnDone(ProtocolId::E_CHARACTER_USING_EXP_POTION_1402, [this] { Fed(); })
      .Listen(this);
}

void QVUIBackpackUseExpPanel::OnDisable() { m_replies.Stop(); }

void QVUIBackpackUseExpPanel::Show(const std::shared_ptr<QVUIItemBaseItem>& potion) {
  // Without a potion record the panel isn't opened, and ClosePanel can rely on
  // m_itemData->m_pbItem once rows exist.
  if (!potion || !potion->m_pbItem) return;
  gameObject()->SetActive(true);
  // Feeding works on copies: the backpack and the creatures change only by the server's replies.
  m_itemData = std::make_shared<QVUIItemBaseItem>(*potion);
  // Copying the item above copies only the pointer to its record, which would still be the
  // backpack's own. This second copy separates them.
  m_itemData->m_pbItem = std::make_shared<protocol::ItemMsg>(*potion->m_pbItem);
  // Stays 0 when the potion has no local record, no drop record or an empty drop list. Otherwise
  // the first drop entry gives the experience per potion.
  m_expAmount = 0;
  if (potion->m_localItem)
    if (const auto* drop = QVItemDataMgr::GetDropInfo(potion->m_localItem->m_packageReference);
        drop && !drop->m_dropInfoList.empty())
      m_expAmount = drop->m_dropInfoList.front().m_amount;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const auto& cards = mgr->GetPbCharacterList();
  for (size_t i = 0; i < cards.size(); ++i) {
    if (!cards[i] || mgr->IsImprMat(cards[i].get())) continue;
    engine::GameObject* row =
        qvui::InstantiateAsset(QVUICharacterUseExpItem::kAsset, "QVUIBackpackUseExpPanel", m_grid.Get());
    if (!row) break;
    auto* item = row->GetComponent<QVUICharacterUseExpItem>();
    if (!item) item = row->AddComponent<QVUICharacterUseExpItem>();
    // Each row gets its own copy of the creature, but all are handed the same potion copy.
    item->Show(std::make_shared<protocol::Card>(*cards[i]), m_itemData, m_expAmount);
    // The number is the index in the full creature list, not the row count: if index 1 is skipped,
    // the rows are "slot000" and "slot002". Padding to three digits keeps the names in list order
    // when sorted as text.
    row->set_name(uikit::Format("slot{0:D3}", static_cast<int>(i)));
    m_itemList.emplace_back(row);
    // Pushed together with m_itemList; ClosePanel finds the creature of a row by the same index,
    // so the two lists must stay equally long.
    m_rowCards.push_back(cards[i]->id);
  }
  Reposition(m_grid.Get());
}

// Closing is what sends the meal. Rows with a count of 0 are left out: counts of 0, 3 and 2 give
// two entries, with 3 and 2 potions. If nothing was fed, the panel hides at once without a
// request; otherwise it stays open until the reply.
void QVUIBackpackUseExpPanel::ClosePanel() {
  if (m_sent) return;  // the totals are on their way
  protocol::CardUpgradeCS req;
  for (size_t i = 0; i < m_itemList.size(); ++i) {
    const auto* item = m_itemList[i] ? m_itemList[i]->GetComponent<QVUICharacterUseExpItem>() : nullptr;
    const int32_t n = item ? item->m_eatAmount : 0;
    if (n <= 0) continue;
    protocol::CardUpgradeData& d = req.datalist.emplace_back();
    d.cardId = m_rowCards[i];
    protocol::CardUpgradeUsingItem& use = d.usingItems.emplace_back();
    use.itemId = m_itemData->m_pbItem->itemId;
    use.num = n;
  }
  if (req.datalist.empty()) {
    Hide();
    return;
  }
  m_sent = true;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_CHARACTER_USING_EXP_POTION_1402), req);
}

// Hides the panel after the server has answered, then tells listeners the potion's new amount. An
// id of 0 means there is no potion record, so nothing is broadcast.
void QVUIBackpackUseExpPanel::Fed() {
  const int32_t id = m_itemData && m_itemData->m_pbItem ? m_itemData->m_pbItem->itemId : 0;
  Hide();
  // The server's count, merged before this frame.
  if (id != 0)
    events::Messenger::Broadcast<int64_t, int32_t>(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, id,
                                                   QVItemDataMgr::SharedInstance()->GetPbItemCount(id));
}

// Clears the rows and their creature ids together to keep the indices matched. The panel object
// stays and can be filled again by Show.
void QVUIBackpackUseExpPanel::Hide() {
  for (auto& row : m_itemList)
    if (row) engine::DestroyImmediate(row.Get());
  m_itemList.clear();
  m_rowCards.clear();
  gameObject()->SetActive(false);
}
