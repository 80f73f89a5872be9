/*
 * Lists the creatures a player owns and, below them, the species that can still be summoned from
 * pieces. Start calls Show, which makes one entry per creature or species and notes the owned
 * m_cid keys; ResetAllItemsPosition then sorts both groups and places them in two columns. A
 * summon entry sends its request and leaves the chosen species in a static field. The panel
 * listens for the reply while it is enabled, then swaps that entry for an owned one and lays the
 * page out again. Entries keep pointers into the species table, which must stay in place
 * meanwhile.
 */
#include "client/creatures/screens/qv_ui_character_list_panel.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/core/qv_macro.h"
#include "client/creatures/exchange/qv_exchange_page_util.h"
#include "client/creatures/growth/qv_character_drop_window.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_character_red_point_data_mgr.h"
#include "client/creatures/screens/qv_character_small_widgets.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_ui_character_handbook_panel.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::HttpMgr;
using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
using qvui::FindDeepComponent;
using qvui::Deep;

namespace {
constexpr int32_t E_CHARACTER_SUMMON_1408 = 1408;
QVCharacterDataMgr& Mgr() { return *QVCharacterDataMgr::SharedInstance(); }

// Whether the slot's portrait sprite names a monster model.
bool MonsterIcon(const QVUICharacterBaseSlot* slot) {
  // Judged by the sprite the portrait shows, not by the species table; a missing slot or icon
  // counts as no monster.
  const uikit::UISprite* icon = slot ? slot->GetIconSprite() : nullptr;
  return icon && icon->spriteName().find("Monster") != std::string::npos;
}

// The exchange sort: for each place, every later entry that ranks before it
// is swapped in.
template <class T, class Before>
void ExchangeSort(std::vector<T>& list, Before before) {
  // Written as p + 1 < size() because size() - 1 would wrap round on an empty list. Sorting 3, 1,
  // 2 upwards goes 1, 3, 2 and then 1, 2, 3. The two sorts below end on a test that looks at one
  // entry only, so two monsters each rank before the other; std::sort does not allow such an
  // order, while these loops always end.
  for (size_t p = 0; p + 1 < list.size(); ++p)
    for (size_t q = p + 1; q < list.size(); ++q)
      if (before(list[q], list[p])) std::swap(list[p], list[q]);
}
}  // namespace

// ---- owned entry ----

QVUICharacterSummonedItem* QVUICharacterSummonedItem::Create(engine::GameObject* parent, const std::string& name) {
  QVCreatureWidgetKinds::Register();
  engine::GameObject* go = qvexchange::Spawn(kAsset, parent, {0, 0, 0}, {1, 1, 1}, "QVUICharacterSummonedItem");
  if (!go) return nullptr;
  go->set_name(name);
  return go->GetComponent<QVUICharacterSummonedItem>();
}

void QVUICharacterSummonedItem::Awake() {
  engine::GameObject* go = gameObject();
  m_nameLabel = FindDeepComponent<uikit::UILabel>(go, "NameLabel");
  m_rareSprite = FindDeepComponent<uikit::UISprite>(go, "RareSprite");
  m_equipmentsRootTrans = Deep(go, "EquipmentsRoot");
  qvui::OnClick(go, [this](engine::GameObject*) { OnClick(); });
  // Show fills these cells, so they have to exist before it is called.
  CreateEquipmentItems();
}

void QVUICharacterSummonedItem::CreateEquipmentItems() {
  // Six cells stand 44 apart, at x = 0 to 220, and carry slot indexes 1 to 6. One that cannot be
  // made is skipped, which leaves the list shorter.
  for (int k = 0; k < 6; ++k) {
    engine::GameObject* go = qvexchange::Spawn("Backpack/UIEquipmentSmallItem", m_equipmentsRootTrans.Get(),
                                               {44.0f * static_cast<float>(k), 0, 0}, {1, 1, 1}, "QVUICharacterSummonedItem");
    auto* item = go ? go->GetComponent<QVCharacterSmallEquipmentItem>() : nullptr;
    if (!item) continue;
    if (item->m_equpmentSlot) item->m_equpmentSlot->m_slotIndex = k + 1;
    m_equipmentItemList.push_back(item);
  }
}

// Returns the species' m_cid, which the panel stores to keep that species out of the summon group,
// or 0 when the card or its species is unknown.
int32_t QVUICharacterSummonedItem::Show(std::shared_ptr<protocol::Card> card) {
  engine::GameObject* go =
      qvexchange::Spawn("Characters/UICharacterCollectedSlot", gameObject(), {-134, 6, 0}, {1, 1, 1}, "QVUICharacterSummonedItem");
  m_slotCS = go ? go->GetComponent<QVUICharacterBaseSlot>() : nullptr;
  const auto* species = card ? Mgr().GetLocalCharacter(card->cardId) : nullptr;
  if (m_slotCS) {
    m_slotCS->Create(card);
    m_slotCS->m_slotIndex = 0;
    m_slotCS->HideNameLabel(true);
    // The entry itself handles the tap, so the portrait on top must not catch it.
    if (auto* collider = go->GetComponent<uikit::BoxCollider>()) collider->set_enabled(false);
    // Taken after the slot has been given the card. The equipment cells and OnClick work with this
    // same item.
    m_characterSlotData = m_slotCS->m_itemData;
  }
  if (species) {
    if (m_nameLabel) m_nameLabel->set_text(QVCharacterDataMgr::GetNameByQuality(*species));
    if (m_rareSprite) m_rareSprite->set_spriteName(fmt::format("rare_{0}", species->m_rare));
    const auto* equipments = Mgr().GetLocalCharacterEquipList(species->m_upgradeCond);
    // Stops at the shorter of the two lists, and a species without an equipment list skips the
    // loop through the first test.
    for (size_t k = 0; equipments && k < equipments->size() && k < m_equipmentItemList.size(); ++k)
      if (auto* item = m_equipmentItemList[k].Get())
        item->Show(&(*equipments)[k], m_characterSlotData, static_cast<int32_t>(k) + 1);
  }
  return species ? species->m_cid : 0;
}

void QVUICharacterSummonedItem::OnClick() {
  // Nothing can be opened until Show has supplied the item.
  if (!m_characterSlotData) return;
  std::vector<QVUICharacterBaseSlot*> list;
  // Collects the portraits of all owned entries under the same parent; titles and summon entries
  // lack this component and drop out. The order is that of the children, not the sorted one on
  // screen, because sorting only changes positions.
  if (engine::GameObject* grand = gameObject()->parent())
    for (engine::GameObject* entry : grand->children())
      if (auto* e = entry->GetComponent<QVUICharacterSummonedItem>(); e && e->m_slotCS) list.push_back(e->m_slotCS.Get());
  QVCharacterWindow::Create(m_characterSlotData, list, true, true);
}

bool QVUICharacterSummonedItem::HasRedPoint() const {
  // An entry without a portrait or a card has no red point.
  const protocol::Card* card = m_slotCS ? m_slotCS->GetCard() : nullptr;
  return card && QVCharacterRedPointDataMgr::GetInstance()->CheckChooseCardItemRedPoint(*card);
}

int32_t QVUICharacterSummonedItem::GetLv() const { return m_slotCS ? m_slotCS->GetLv() : 0; }
int32_t QVUICharacterSummonedItem::GetStar() const { return m_slotCS ? m_slotCS->GetStarLv() : 0; }
int32_t QVUICharacterSummonedItem::GetRare() const { return m_characterSlotData ? m_characterSlotData->GetRare() : 0; }
int32_t QVUICharacterSummonedItem::GetQuality() const { return m_slotCS ? m_slotCS->GetQuality() : 0; }

// ---- species to summon ----

int32_t QVUICharacterUnsummonItem::m_staCurrSummonId = 0;

QVUICharacterUnsummonItem* QVUICharacterUnsummonItem::Create(engine::GameObject* parent, const std::string& name) {
  QVCreatureWidgetKinds::Register();
  engine::GameObject* go = qvexchange::Spawn(kAsset, parent, {0, 0, 0}, {1, 1, 1}, "QVUICharacterUnsummonItem");
  if (!go) return nullptr;
  go->set_name(name);
  return go->GetComponent<QVUICharacterUnsummonItem>();
}

void QVUICharacterUnsummonItem::Awake() {
  engine::GameObject* go = gameObject();
  m_nameLabel = FindDeepComponent<uikit::UILabel>(go, "NameLabel");
  m_pieceLabel = FindDeepComponent<uikit::UILabel>(go, "PieceLabel");
  m_slider = FindDeepComponent<uikit::UIProgressBar>(go, "PieceBar");
  m_summonBtn = Deep(go, "SummonBtn");
  m_bgCollider = Deep(go, "BgCollider");
  m_rareSprite = FindDeepComponent<uikit::UISprite>(go, "RareSprite");
  // The button asks for the summon, while a tap elsewhere on the entry opens a preview.
  qvui::OnClick(m_summonBtn.Get(), [this] { DoSummonEvent(); });
  qvui::OnClick(m_bgCollider.Get(), [this] { BgOnClick(); });
}

void QVUICharacterUnsummonItem::Show(const LocalDataProto::QVLocalCharacterInfo& species) {
  engine::GameObject* go = qvexchange::Spawn(QVUICharacterHandbookSlot::kAsset, gameObject(), {-134, 6, 0}, {1, 1, 1},
                                             "QVUICharacterUnsummonItem");
  m_slotCS = go ? go->GetComponent<QVUICharacterBaseSlot>() : nullptr;
  // A made-up card lets the portrait draw a creature the player does not have yet: level 1 with
  // the stars it would be summoned with.
  auto card = std::make_shared<protocol::Card>();
  card->cardId = species.m_id;
  card->level = 1;
  card->star = species.m_summonStar;
  m_characterSlotData = std::make_shared<QVUICharacterBaseItem>();
  m_characterSlotData->m_pbCharacter = card;
  // Keeps the address of the caller's species, so Show must be given a row of the lasting table
  // and never a temporary.
  m_characterSlotData->m_localCharacter = &species;
  if (m_slotCS) {
    m_slotCS->m_itemData = m_characterSlotData;
    m_slotCS->m_slotIndex = 0;
    m_slotCS->CreateIconSet();
    m_slotCS->HideNameLabel(true);
    if (auto* collider = go->GetComponent<uikit::BoxCollider>()) collider->set_enabled(false);
  }
  if (m_nameLabel) m_nameLabel->set_text(QVCharacterDataMgr::GetNameByQuality(species));
  if (m_rareSprite) m_rareSprite->set_spriteName(fmt::format("rare_{0}", species.m_rare));
  UpdatePieces();
}

// Can be called again at any time after Show; it reads the bag anew and sets the text, the bar and
// the button together.
void QVUICharacterUnsummonItem::UpdatePieces() {
  const auto* species = m_characterSlotData ? m_characterSlotData->m_localCharacter : nullptr;
  if (!species) return;
  const auto held = QVItemDataMgr::SharedInstance()->GetPbItemInfo(species->m_summonItemId);
  // No item record means none held, not an error.
  const int32_t owned = held ? held->itemCount : 0;
  if (m_pieceLabel) m_pieceLabel->set_text(uikit::Localization::Format("PIECE_EX", owned, species->m_summonItemCount));
  float value = 0;
  // 30 pieces of 40 give 0.75, and 50 of 40 give 1.25, which the next line caps at 1. A required
  // count of 0 or less would divide by zero, so it counts as full, but only if the player has a
  // record of the item; without one the bar stays at 0.
  if (held) value = species->m_summonItemCount > 0 ? static_cast<float>(owned) / static_cast<float>(species->m_summonItemCount) : 1.0f;
  value = std::min(value, 1.0f);
  if (m_slider) m_slider->set_value(value);
  // The button works only with a full bar, and holding exactly the required number gives exactly
  // 1.
  if (m_summonBtn) uikit::UIButton::SetUIButtonUsable(m_summonBtn.Get(), value >= 1.0f);
}

// The bar doubles as the record of progress: sorting, refreshing and the red point all read it.
// Without a bar an entry counts as empty.
float QVUICharacterUnsummonItem::BarValue() const { return m_slider ? m_slider->value() : 0.0f; }

void QVUICharacterUnsummonItem::DoSummonEvent() {
  if (!m_characterSlotData || !m_characterSlotData->m_localCharacter) return;
  protocol::SummonCardCS msg;
  msg.cardModelId = m_characterSlotData->m_localCharacter->m_id;
  // One field serves all entries and holds the latest request; DoSummonSuccProc reads it to learn
  // which species the reply concerns.
  m_staCurrSummonId = msg.cardModelId;
  // Only sends the request. The page does not change until the panel handles the reply.
  HttpMgr::HttpCmdWaitingRequest(E_CHARACTER_SUMMON_1408, msg);
}

void QVUICharacterUnsummonItem::BgOnClick() {
  const auto* species = m_characterSlotData ? m_characterSlotData->m_localCharacter : nullptr;
  if (!species) return;
  // The preview shows the species' highest form, not the one that would be summoned, and opens
  // nothing if there is none.
  const auto* final = Mgr().GetLocalHighestCharacter(*species);
  if (!final) return;
  auto card = std::make_shared<protocol::Card>();
  card->cardId = final->m_id;
  // This card exists only for the preview, so its id, stars and level are filled in here and do
  // not come from the player's list.
  card->id = final->m_id + 100;
  card->star = 6;
  card->level = 90;
  auto item = std::make_shared<QVUICharacterBaseItem>();
  item->m_pbCharacter = card;
  item->m_localCharacter = final;
  item->m_eSlotType = QVUICharacterBaseSlot::E_TYPE_HANDBOOK;
  // The empty list means there are no neighbouring creatures to leaf through.
  QVCharacterWindow::Create(item, {}, false, false);
}

int32_t QVUICharacterUnsummonItem::GetRare() const {
  return m_characterSlotData && m_characterSlotData->m_localCharacter ? m_characterSlotData->m_localCharacter->m_rare : 0;
}
int32_t QVUICharacterUnsummonItem::GetSummonStar() const {
  return m_characterSlotData && m_characterSlotData->m_localCharacter ? m_characterSlotData->m_localCharacter->m_summonStar
                                                                      : 0;
}

// ---- the page ----

void QVUICharacterListPanel::Awake() {
  engine::GameObject* go = gameObject();
  m_colletedTitleTrans = Deep(go, "ColletedTitle");
  m_uncolletedTitleTrans = Deep(go, "UncolletedTitle");
  m_redPoint = Deep(go, "RedPoint");
  m_amountLabel = FindDeepComponent<uikit::UILabel>(go, "AmountLabel");
  // Show places new entries under the parent of the first title, so a title without a parent
  // counts as a broken layout too.
  if (!m_colletedTitleTrans || !m_uncolletedTitleTrans || !m_colletedTitleTrans->parent())
    engine::Debug::LogError("QVUICharacterListPanel: its layout lacks a title");
}

void QVUICharacterListPanel::Start() {
  // The title sits in the content object, and the object above that is the one that scrolls.
  if (m_uncolletedTitleTrans && m_uncolletedTitleTrans->parent()) m_uiPanel = m_uncolletedTitleTrans->parent()->parent();
  Show();
  // Set only after Show, so that OnEnable leaves the lists alone until they have been filled.
  m_started = true;
  // Needs the title's final place, hence after Show. With three owned entries the title is at y =
  // -348: the panel moves up by 348 and its clip offset becomes -348, so the visible window stays
  // put while the content slides under it.
  if (directToUnsummon && m_uiPanel && m_uncolletedTitleTrans) {
    const float titleY = m_uncolletedTitleTrans->transform().localPosition.y;
    engine::Transform& t = m_uiPanel->transform();
    t.localPosition = {0, t.localPosition.y - titleY, 0};
    if (auto* panel = m_uiPanel->GetComponent<uikit::UIPanel>()) panel->clipOffset = {0, titleY};
  }
}

void QVUICharacterListPanel::OnEnable() {
  // Listening starts on every enable, the first included, so it stands before the m_started test;
  // OnDisable ends it.
  m_replies.OnDone(E_CHARACTER_SUMMON_1408, [this] { StartCoroutine(DelaySummonSucc()); }).Listen(this);
  if (!m_started) return;
  // Pieces may have been gained or spent while the page was hidden, and the bars decide the order,
  // so they are refreshed before the layout.
  UpdateUnsummonItemPieces();
  ResetAllItemsPosition();
}

void QVUICharacterListPanel::OnDisable() { m_replies.Stop(); }

bool QVUICharacterListPanel::IsCollected(int32_t key) const {
  return std::find(m_existCharacterKeyList.begin(), m_existCharacterKeyList.end(), key) != m_existCharacterKeyList.end();
}

// Clears the keys but only adds to the two entry lists; Start calls it once.
void QVUICharacterListPanel::Show() {
  engine::GameObject* content = m_colletedTitleTrans ? m_colletedTitleTrans->parent() : nullptr;
  if (!content) return;
  m_existCharacterKeyList.clear();
  const auto& owned = Mgr().GetPbCharacterList();
  for (size_t i = 0; i < owned.size(); ++i) {
    // Creatures for which IsImprMat holds get neither an entry nor a key, so their species can
    // still appear in the summon group.
    if (Mgr().IsImprMat(owned[i].get())) continue;
    auto* item = QVUICharacterSummonedItem::Create(content, fmt::format("SummonedItem{0:03d}", i));
    if (!item) continue;
    m_summonedItemList.push_back(item);
    // All keys must be gathered before the second loop, which asks IsCollected for each species.
    m_existCharacterKeyList.push_back(item->Show(owned[i]));
  }
  if (owned.empty()) m_colletedTitleTrans->SetActive(false);
  const auto& table = Mgr().GetLocalCharacterList();
  for (size_t j = 0; j < table.size(); ++j) {
    // Skips species that have no summon item. The comparison uses m_cid, not m_id, so owning one
    // species also leaves out every other row with the same m_cid.
    if (table[j].m_summonItemId <= 0 || IsCollected(table[j].m_cid)) continue;
    auto* item = QVUICharacterUnsummonItem::Create(content, fmt::format("UnsummonItem{0:03d}", j));
    if (!item) continue;
    item->Show(table[j]);
    m_unsummonItemList.push_back(item);
  }
  ResetAllItemsPosition();
}

// Full entries are passed over and keep their text and button as they are.
void QVUICharacterListPanel::UpdateUnsummonItemPieces() {
  for (auto& item : m_unsummonItemList)
    if (item && item->BarValue() < 1.0f) item->UpdatePieces();
}

// Puts the higher level first, then more stars, then the lower rare value, then the higher
// quality. A level 50 creature thus stands before a level 40 one whatever their stars. The handles
// are used without a test, so dead ones must be removed first, as ResetAllItemsPosition does.
void QVUICharacterListPanel::SortSummonedItems() {
  ExchangeSort(m_summonedItemList, [](const engine::Handle<QVUICharacterSummonedItem>& q,
                                      const engine::Handle<QVUICharacterSummonedItem>& p) {
    if (q->GetLv() != p->GetLv()) return q->GetLv() > p->GetLv();
    if (q->GetStar() != p->GetStar()) return q->GetStar() > p->GetStar();
    if (q->GetRare() != p->GetRare()) return q->GetRare() < p->GetRare();
    if (q->GetQuality() != p->GetQuality()) return q->GetQuality() > p->GetQuality();
    // With all else equal, the later entry moves forward if the one ahead of it is a monster,
    // which brings the others in front of monsters.
    return MonsterIcon(p->m_slotCS.Get());
  });
}

// Those nearest to a summon come first, then the lower rare value, then more summon stars, with
// the same closing test on monsters. As above, no handle may be dead.
void QVUICharacterListPanel::SortUnsummonItems() {
  ExchangeSort(m_unsummonItemList, [](const engine::Handle<QVUICharacterUnsummonItem>& q,
                                      const engine::Handle<QVUICharacterUnsummonItem>& p) {
    if (q->BarValue() != p->BarValue()) return q->BarValue() > p->BarValue();
    if (q->GetRare() != p->GetRare()) return q->GetRare() < p->GetRare();
    if (q->GetSummonStar() != p->GetSummonStar()) return q->GetSummonStar() > p->GetSummonStar();
    return MonsterIcon(p->m_slotCS.Get());
  });
}

void QVUICharacterListPanel::ResetAllItemsPosition() {
  if (!m_colletedTitleTrans || !m_uncolletedTitleTrans) return;
  // Two columns with rows 150 apart: place 0 is left in row 0, and place 3 is right in row 1.
  auto column = [](size_t p) { return p % 2 == 0 ? -196.0f : 196.0f; };
  auto row = [](size_t p) { return 150.0f * static_cast<float>(p / 2); };
  // Entries destroyed meanwhile leave empty handles, which would break the sorts and falsify the
  // counts below.
  m_summonedItemList.erase(std::remove_if(m_summonedItemList.begin(), m_summonedItemList.end(),
                                          [](const auto& h) { return !h; }),
                           m_summonedItemList.end());
  m_unsummonItemList.erase(std::remove_if(m_unsummonItemList.begin(), m_unsummonItemList.end(),
                                          [](const auto& h) { return !h; }),
                           m_unsummonItemList.end());
  if (m_summonedItemList.empty()) {
    // Covers the case Show does not: creatures are owned, but none of them got an entry.
    m_colletedTitleTrans->SetActive(false);
    m_uncolletedTitleTrans->transform().localPosition = {0, 0, 0};
  } else {
    SortSummonedItems();
    for (size_t p = 0; p < m_summonedItemList.size(); ++p)
      m_summonedItemList[p]->transform().localPosition = {column(p), -98.0f - row(p), 0};
    const size_t n = m_summonedItemList.size();
    // The second title goes 100 below the last owned row. Five entries fill three rows, the last
    // at -98 - 300 = -398, so the title lands at -498. The list is not empty here, so n - 1 cannot
    // wrap.
    m_uncolletedTitleTrans->transform().localPosition = {0, -198.0f - 150.0f * static_cast<float>((n - 1) / 2), 0};
    m_colletedTitleTrans->SetActive(true);
  }
  // Read back after either branch has placed the title, since the summon group hangs from it: with
  // the title at -498 its first row is at -600.
  const float t = m_uncolletedTitleTrans->transform().localPosition.y;
  if (!m_unsummonItemList.empty()) {
    SortUnsummonItems();
    for (size_t p = 0; p < m_unsummonItemList.size(); ++p)
      m_unsummonItemList[p]->transform().localPosition = {column(p), t - 102.0f - row(p), 0};
    m_uncolletedTitleTrans->SetActive(true);
  } else {
    m_uncolletedTitleTrans->SetActive(false);
  }
  // Owned entries over all entries on the page: 12 owned and 30 to summon read "12/42".
  if (m_amountLabel)
    m_amountLabel->set_text(fmt::format("{0}/{1}", m_summonedItemList.size(),
                                        m_summonedItemList.size() + m_unsummonItemList.size()));
  // Part of every layout, so the mark follows each change to the lists or bars that ends here.
  UpdateRedPoint();
}

void QVUICharacterListPanel::UpdateRedPoint() {
  if (!m_redPoint) return;
  bool lit = std::any_of(m_summonedItemList.begin(), m_summonedItemList.end(),
                         [](const auto& e) { return e && e->HasRedPoint(); });
  // The summon group is searched only if no owned entry lights the mark; there a full bar is
  // enough.
  if (!lit)
    lit = std::any_of(m_unsummonItemList.begin(), m_unsummonItemList.end(),
                      [](const auto& e) { return e && e->BarValue() >= 1.0f; });
  m_redPoint->SetActive(lit);
}

engine::Routine QVUICharacterListPanel::DelaySummonSucc() {
  // The list is changed 0.01 seconds later from the coroutine and not inside the reply's own
  // callback.
  co_await engine::WaitForSeconds(0.01f);
  DoSummonSuccProc();
}

void QVUICharacterListPanel::DoSummonSuccProc() {
  const int32_t species = QVUICharacterUnsummonItem::m_staCurrSummonId;
  for (auto it = m_unsummonItemList.begin(); it != m_unsummonItemList.end(); ++it) {
    // Compares the species id of the made-up card with the one last requested.
    if (*it && (*it)->m_characterSlotData && (*it)->m_characterSlotData->GetCardId() == species) {
      engine::DestroyImmediate((*it)->gameObject());
      m_unsummonItemList.erase(it);
      // Erasing invalidates the iterator, so the loop must end here.
      break;
    }
  }
  const auto& owned = Mgr().GetPbCharacterList();
  std::shared_ptr<protocol::Card> summoned;
  size_t index = 0;
  // Searches from the back, so the last of several equal species is taken: with species 7, 9, 7 a
  // summon of 7 finds index 2. The test lowers i before the body runs, which lets an unsigned
  // index stop cleanly at 0.
  for (size_t i = owned.size(); i-- > 0;)
    if (owned[i]->cardId == species) {
      summoned = owned[i];
      index = i;
      break;
    }
  // The summon entry may already be gone even though no card was found, so the page is laid out
  // again either way.
  if (!summoned) return ResetAllItemsPosition();
  // Named by the index in the owned list, just as Show names its entries.
  if (auto* item = QVUICharacterSummonedItem::Create(m_colletedTitleTrans->parent(), fmt::format("SummonedItem{0:03d}", index))) {
    m_summonedItemList.push_back(item);
    // The new key keeps m_existCharacterKeyList in step with the entries.
    m_existCharacterKeyList.push_back(item->Show(summoned));
  }
  ResetAllItemsPosition();
  // Opened last, when the page behind it already shows the new creature.
  QVCharacterDropWindow::Create(summoned->cardId);
}
