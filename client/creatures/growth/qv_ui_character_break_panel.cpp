/*
 * Draws the cost cells, star rows and stat rows for a creature's next star and carries out the
 * star-up. Show is the one redraw: it stores the creature, rebuilds the generated objects and
 * records the creature's power. DoBreakEvent notes the team power and sends the request; the
 * accepted reply starts StarLvUp, whose coroutine waits, picks up the window's replaced record,
 * calls Show again and then broadcasts the change. Material cells listen for forged items
 * themselves and refresh their own amounts between redraws.
 */
#include "client/creatures/growth/qv_ui_character_break_panel.h"

#include "client/battle/flow/qv_effect_property.h"
#include "client/config/creature_rules.h"
#include "client/core/qv_macro.h"
#include "client/creatures/growth/qv_character_show_panel.h"
#include "client/creatures/qv_character_red_point_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/screens/qv_ui_choose_card_item.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/text_format.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

namespace {

constexpr const char* kOwner = "QVUICharacterBreakPanel";

}  // namespace

// ---- material cell ----

void QVUIBreakMatSlot::Init() {
  QVUIItemBaseSlot::Init();
  m_eSlotType = E_TYPE_IMPROVE_MAT;
  if (engine::GameObject* l = gameObject()->Find("NameLabel")) m_nameLabel = l->GetComponent<uikit::UILabel>();
  // The callback holds a plain this pointer, so Deinit must remove the listener before the cell
  // goes away.
  events::Messenger::AddListener<int32_t>(QVMacro::CST_COMPOUND_SUCC, this,
                                          [this](int32_t itemId) { CompoundEqupmentSuccProc(itemId); });
}

void QVUIBreakMatSlot::Deinit() {
  events::Messenger::RemoveListener<int32_t>(QVMacro::CST_COMPOUND_SUCC, this);
  QVUIItemBaseSlot::Deinit();
}

void QVUIBreakMatSlot::SetlChooseCardItemRed() {
  QVCharacterWindow* window = QVCharacterWindow::GetInstance();
  if (!window) return;
  // The message carries the row's record, so a row without one sends nothing.
  for (QVUIChooseCardItem* row : window->Entries())
    if (row && row->m_characterBaseItem)
      events::Messenger::Broadcast<std::shared_ptr<protocol::Card>>(QVMacro::CST_UPDATE_CHOOSECARDITEM_REDPOINT,
                                                                    row->m_characterBaseItem);
}

// Each cell hears of every forged item; the id test lets only cells showing that item redraw. The
// needed amount comes from the last Create, as the message carries just the id.
void QVUIBreakMatSlot::CompoundEqupmentSuccProc(int32_t itemId) {
  if (!m_itemData || !m_itemData->m_pbItem || m_itemData->m_pbItem->itemId != itemId) return;
  // A cell made for an item not owned then holds a record of its own: the backpack's now, when there is one.
  std::shared_ptr<protocol::ItemMsg> record = m_itemData->m_pbItem;
  if (QVItemDataMgr::Entry owned = QVItemDataMgr::SharedInstance()->GetPbItemInfo(itemId)) record = owned;
  Create(record, m_needAmount);
}

// Currency shows only the price, because the balance comes from the player and not from an item
// count: a price of 500 with 300 gold is a red "500". The owned argument is ignored for these two
// ids.
std::string QVUIBreakMatSlot::AmountText(int32_t itemId, int32_t owned, int32_t need) {
  if (itemId == kGold || itemId == kCrystal) {
    QVPlayer* player = QVPlayer::sharedInstance();
    const int32_t purse = itemId == kGold ? player->GetGold() : player->GetCrystal();
    return uikit::Format(purse < need ? "[ff0000]{0}[-]" : "[fffed0]{0}[-]", need);
  }
  // When short, only the owned part turns red: 3 owned of 5 needed gives a red "3" followed by
  // "/5" in the normal colour. Exactly enough counts as enough.
  return uikit::Format(owned < need ? "[ff0000]{0}[-][fffed0]/{1}[-]" : "[fffed0]{0}/{1}[-]", owned, need);
}

// The id and count are read first because the pointer is moved into the base Create and is empty
// afterwards. The need is stored for a later redraw by CompoundEqupmentSuccProc.
void QVUIBreakMatSlot::Create(std::shared_ptr<protocol::ItemMsg> item, int32_t need) {
  if (!item) return;
  const int32_t itemId = item->itemId;
  const int32_t owned = item->itemCount;
  QVUIItemBaseSlot::Create(std::move(item));
  m_needAmount = need;
  if (!m_itemData) return;
  if (m_nameLabel) m_nameLabel->set_text(AmountText(itemId, owned, need));
  // The name label already carries the amounts, so the base slot's own amount label is not wanted
  // here.
  HideAmountLabel(true);
}

// ---- tab ----

void QVUICharacterBreakPanel::Awake() {
  engine::GameObject* go = gameObject();
  m_matItemPrefab = go->Find("MatItem");
  m_upgradeStarItemNode = qvui::Part<uikit::UIGrid>(go, "MatGrid");
  m_starItem = go->Find("StarItem");
  m_currStarNode = qvui::Part<uikit::UIGrid>(go, "CurrStarGrid");
  m_nextStarNode = qvui::Part<uikit::UIGrid>(go, "NextStarGrid");
  m_currNameLabel = qvui::Part<uikit::UILabel>(go, "CurrNameLabel");
  m_nextNameLabel = qvui::Part<uikit::UILabel>(go, "NextNameLabel");
  m_abilityNull = go->Find("AbilityNull");
  m_expendNull = go->Find("ExpendNull");
  m_upgradeStarBtn = go->Find("UpgradeStarBtn");
  m_upgradeStarBtnRed = go->Find("UpgradeStarBtn/RedPoint");
  m_upgradeStarToggleRed = go->Find("ToggleRedPoint");
  m_characterWindow = go->GetComponentInParent<QVCharacterWindow>();
  m_abilityNode = qvui::Part<uikit::UIGrid>(go, "AbilityGrid");
  m_attrItem = go->Find("AttrItem");
  m_grid = qvui::Part<uikit::UIGrid>(go, "AttrGrid");
  if (m_upgradeStarBtn)
    qvui::OnClick(m_upgradeStarBtn.Get(), [this](engine::GameObject*) { DoBreakEvent(); });
  // This only logs. Show and AddStars test the same handles and skip the part they can't draw, so
  // the tab still opens without its costs or stars.
  if (!m_upgradeStarItemNode || !m_matItemPrefab || !m_currStarNode || !m_nextStarNode)
    engine::Debug::LogError(std::string(kOwner) + ": its layout lacks a grid or a template");
}

// The list holds the stars of both grids, so one call empties both rows. The stars are destroyed
// at once because new ones are added and laid out in the same call, and old ones must not take up
// grid places.
void QVUICharacterBreakPanel::ClearStarList() {
  for (auto& s : m_starItemList)
    if (s) engine::DestroyImmediate(s.Get());
  m_starItemList.clear();
}

void QVUICharacterBreakPanel::ClearItemList() {
  for (auto& row : m_attrItemList)
    if (row) engine::DestroyImmediate(row->gameObject());
  m_attrItemList.clear();
}

// Compares the creature with a copy of itself one star higher, so the stat formulas run on the
// same species and only the star differs. The record is dereferenced without a test here; Show has
// checked it before calling.
void QVUICharacterBreakPanel::ChangeAbilityData() {
  ClearItemList();
  QVCharacterWindow* window = m_characterWindow ? m_characterWindow : QVCharacterWindow::GetInstance();
  if (!window || !m_abilityNode || !m_currCharacterSlotData || !m_currCharacterSlotData->m_localCharacter) return;
  window->CreateChangeAblityItem(m_abilityNode->gameObject(), m_attrItemList);
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const protocol::Card& card = *m_currCharacterSlotData->m_pbCharacter;
  const auto& species = *m_currCharacterSlotData->m_localCharacter;
  protocol::Card next = mgr->CloneCardInfo(card, true);
  // Only the copy is raised; the shown record keeps its star until the server's answer replaces
  // it.
  next.star = card.star + 1;
  QVCharacterWindow::ChangeAbilityData(mgr->GetCharacterAbility(card, species), mgr->GetCharacterAbility(next, species),
                                       m_attrItemList);
}

// A filled list marks the rows as built, so calling again adds no duplicates. The order differs
// from RowValues, which starts with HP: here HP is fifth, so indexes of the two lists must not be
// mixed.
void QVUICharacterBreakPanel::CreateAttrItems() {
  if (!m_abilityItemList.empty() || !m_attrItem || !m_grid) return;
  static const char* kNames[] = {"PHYSICAL_DMG_INC", "MAGICAL_DMG_INC", "PHYSICAL_DEF_INC", "MAGICAL_DEF_INC", "HP_INC",
                                 "SPEED_INC"};
  for (const char* key : kNames) {
    engine::GameObject* go = engine::Instantiate(m_attrItem.Get(), m_grid->gameObject());
    go->transform().localPosition = engine::Vector3{};
    go->transform().localScale = engine::Vector3::one();
    go->SetActive(true);
    auto* row = go->GetComponent<QVUICharacterAbilityItem>();
    if (!row) continue;
    if (row->m_attrNameLabel) row->m_attrNameLabel->set_text(uikit::Localization::Get(key));
    m_abilityItemList.emplace_back(row);
  }
  m_grid->Reposition();
}

void QVUICharacterBreakPanel::ClearMatList() {
  for (auto& s : m_matSlotList)
    if (s) engine::DestroyImmediate(s->gameObject());
  m_matSlotList.clear();
}

// Adds to whatever the grid holds and never clears, so callers run ClearStarList first. A count of
// zero adds nothing.
void QVUICharacterBreakPanel::AddStars(int n, uikit::UIGrid* grid, bool mega) {
  if (!grid || !m_starItem) return;
  for (int i = 0; i < n; ++i) {
    engine::GameObject* star = engine::Instantiate(m_starItem.Get(), grid->gameObject());
    star->transform().localPosition = engine::Vector3{};
    star->transform().localScale = engine::Vector3::one();
    star->SetActive(true);
    if (mega)
      if (auto* sprite = star->GetComponent<uikit::UISprite>()) sprite->set_spriteName("star_mega");
    m_starItemList.emplace_back(star);
  }
  grid->Reposition();
}

// A count above the cap draws no star at all; it is not cut down to the cap.
void QVUICharacterBreakPanel::SetStarNum(int n, uikit::UIGrid* grid) {
  if (n <= kStarCap) AddStars(n, grid, false);
}

// Mega rows draw only the stars above six, with the mega sprite: star 8 draws two, star 13 draws
// seven, and star 6 or lower draws none.
void QVUICharacterBreakPanel::SetMegaStarNum(int n, uikit::UIGrid* grid) {
  if (n <= kMegaStarCap) AddStars(std::max(0, n - 6), grid, true);
}

void QVUICharacterBreakPanel::Show(const std::shared_ptr<QVUICharacterBaseItem>& item) {
  if (!item || !item->m_pbCharacter) return;
  m_currCharacterSlotData = item;
  // The cells are cleared before the star is looked at, so a creature at its cap is not left with
  // the previous creature's costs.
  ClearMatList();
  const protocol::Card& card = *item->m_pbCharacter;
  const auto* species = item->m_localCharacter;
  const bool mega = species && species->m_isMega == 1;
  const int cap = mega ? kMegaStarCap : kStarCap;
  const int s = card.star;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  if (s <= cap) {
    if (m_abilityNull) m_abilityNull->SetActive(false);
    if (m_expendNull) m_expendNull->SetActive(false);
    // Both rows go through the same choice, so the current and the next row count stars by the
    // same rule.
    auto stars = [&](int n, uikit::UIGrid* grid) { mega ? SetMegaStarNum(n, grid) : SetStarNum(n, grid); };
    const auto* cond = mgr->GetStarCondition(item->GetStarCond());
    if (cond && s < cap) {
      // Entry s - 1 costs the step from star s to s + 1, the price the server
      // takes; a short row lists nothing.
      const auto* step = species ? ConfigLookup::StarStepItems(mgr->Table(), *species, s) : nullptr;
      if (step && m_matItemPrefab && m_upgradeStarItemNode) {
        for (const auto& mat : *step) {
          engine::GameObject* go = engine::Instantiate(m_matItemPrefab.Get(), m_upgradeStarItemNode->gameObject());
          go->transform().localPosition = engine::Vector3{};
          go->transform().localScale = engine::Vector3::one();
          go->SetActive(true);
          auto* cell = go->GetComponent<QVUIBreakMatSlot>();
          if (!cell) continue;
          QVItemDataMgr::Entry owned = QVItemDataMgr::SharedInstance()->GetPbItemInfo(mat.m_itemId);
          // The cell gets a copy of the backpack's record, so its count does not follow later
          // changes by itself; a forged item brings it up to date through
          // CompoundEqupmentSuccProc.
          auto record = owned ? std::make_shared<protocol::ItemMsg>(*owned) : std::make_shared<protocol::ItemMsg>();
          // An item not owned still needs a record to be drawn: with a count of 0 and a need of 5
          // it shows "0/5".
          if (!owned) {
            record->itemId = mat.m_itemId;
            record->itemCount = 0;
          }
          cell->Create(record, mat.m_amount);
          m_matSlotList.emplace_back(cell);
        }
        m_upgradeStarItemNode->Reposition();
      }
      // Clear once, before both rows: clearing between them would remove the current row again,
      // since they share a list.
      ClearStarList();
      stars(s, m_currStarNode.Get());
      stars(s + 1, m_nextStarNode.Get());
      ChangeAbilityData();
    } else if (cond) {
      // At the cap there is no next step, so both rows show the same stars, the stat rows go and
      // the two "nothing left" objects take the place of stats and costs.
      ClearItemList();
      ClearStarList();
      stars(s, m_currStarNode.Get());
      stars(s, m_nextStarNode.Get());
      if (m_abilityNull) m_abilityNull->SetActive(true);
      if (m_expendNull) m_expendNull->SetActive(true);
    }
    // A star-up leaves the name as it is, so both labels are filled from the same card.
    for (uikit::UILabel* l : {m_currNameLabel.Get(), m_nextNameLabel.Get()})
      if (l) mgr->SetNameByQuality(card, species, l);
  }
  // Kept for DelayToLvUp, which reads the old value before its redraw overwrites it here.
  m_currCombatPower = mgr->GetPetPowerNum(card);
  SetUpgradeStarRedPoint(card);
}

// The button's dot and the tab's dot share one result. The broadcasts go out even when it is
// unchanged, so listeners check again after each redraw.
void QVUICharacterBreakPanel::SetUpgradeStarRedPoint(const protocol::Card& card) {
  const bool on = QVCharacterRedPointDataMgr::GetInstance()->CheckUpgradeStarRedPoint(card);
  if (m_upgradeStarBtnRed) m_upgradeStarBtnRed->SetActive(on);
  if (m_upgradeStarToggleRed) m_upgradeStarToggleRed->SetActive(on);
  events::Messenger::Broadcast(QVMacro::CST_UPDATE_SPRITE_BTN_RED);
  events::Messenger::Broadcast<protocol::Card>(QVMacro::CST_UPDATE_FIELD_CARD_RED, card);
}

void QVUICharacterBreakPanel::DoBreakEvent() {
  if (!m_currCharacterSlotData || !m_currCharacterSlotData->m_pbCharacter) return;
  const auto* species = m_currCharacterSlotData->m_localCharacter;
  const bool mega = species && species->m_isMega == 1;
  // The last star from which a request is sent is 6, or 12 for a mega species; at 7 or 13 a
  // message appears instead.
  if (m_currCharacterSlotData->GetStarLv() > (mega ? kMegaStarCap - 1 : kStarCap - 1)) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("STAR_LV_UP"));
    return;
  }
  protocol::CardUpStarCS req;
  req.cardId = m_currCharacterSlotData->GetSerId();
  // Must be read before the star-up changes the team's power, as the power window later compares
  // against it.
  m_oldPowerValue = QVTeamsData::SharedInstance()->GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE);
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_CHARACTER_UPGRADE_STAR_1405), req);
}

void QVUICharacterBreakPanel::DeclareReplies(QVReplyTable& replies) {
  // The reply can come after the panel is destroyed. The handle then tests false, where a plain
  // this pointer would dangle.
  replies.OnDone(ProtocolId::E_CHARACTER_UPGRADE_STAR_1405, [h = engine::Handle<QVUICharacterBreakPanel>(this)] {
    if (h) h->StarLvUp();
  });
}

void QVUICharacterBreakPanel::StarLvUp() {
  QVCharacterWindow* window = QVCharacterWindow::GetInstance();
  QVCharacterShowPanel* show = window ? window->m_characterShowPanel.Get() : nullptr;
  if (show && show->m_avatarRoot)
    if (engine::GameObject* fx = QVEffectProperty::CreateUiEffect(show->m_avatarRoot.Get(), kStarEffect))
      QVGOKillSelf::Create(fx, 3.0f);
  // A second reply during the wait restarts it, so two redraws don't run one after the other.
  StopCoroutine("DelayToLvUp");
  StartCoroutine("DelayToLvUp", DelayToLvUp());
}

engine::Routine QVUICharacterBreakPanel::DelayToLvUp() {
  co_await engine::WaitForSeconds(0.3f);
  // Fetched again after the wait, because the window may have closed in the meantime; each use
  // below tests it.
  QVCharacterWindow* window = QVCharacterWindow::GetInstance();
  if (!m_currCharacterSlotData) co_return;
  // The window replaced the record from the answer's creature list.
  if (window && window->m_currCharacterData && window->m_currCharacterData->GetSerId() == m_currCharacterSlotData->GetSerId())
    m_currCharacterSlotData = window->m_currCharacterData;
  // Show overwrites m_currCombatPower, so the old value has to be saved first.
  const int32_t before = m_currCombatPower;
  Show(m_currCharacterSlotData);
  if (window) window->m_currCharacterData = m_currCharacterSlotData;
  // The broadcasts come after the redraw, so listeners that read this tab or the window find the
  // new record in place.
  events::Messenger::Broadcast<int64_t>(QVMacro::CST_CHARACTER_CHANGE_SUCC, m_currCharacterSlotData->GetSerId());
  if (m_currCombatPower > before) engine::Debug::Log(std::string(kOwner) + ": the creature's power rose");
  events::Messenger::Broadcast(QVMacro::CST_UPDATE_TEAM_FORMATION);
  events::Messenger::Broadcast(QVMacro::CST_CHARACTER_STAR_LV_UP);
  events::Messenger::Broadcast(QVMacro::CST_CHARACTER_UPDATE_RED_POINT);
  QVCharacterWindow::AddPowerWindow(m_oldPowerValue);
}
