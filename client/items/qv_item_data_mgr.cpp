/*
 * Holds the item table, the player's backpack and the server's dynamic chests behind one shared
 * store, and answers what an item is and how many are held. Loading fills a fresh table and then
 * publishes it both here and in the config tables, from which the static lookups read. Server
 * replies arrive through routes, are decoded and merged into the backpack or the chest list; a
 * backpack change ends in broadcasts that tell the screens. Backpack entries are shared objects,
 * so a screen may keep one while the list changes. Routes must be installed before replies can
 * reach the store, and lookups find no catalogue rows until a table is set.
 */
#include "client/items/qv_item_data_mgr.h"

#include <algorithm>

#include "client/config/creature_lookup.h"
#include "client/config/player_counter_lookup.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_config_load_error.h"
#include "client/config/qv_localization.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_shop_screens.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

namespace {

using ItemInfo = QVItemDataMgr::ItemInfo;

const LocalDataProto::QVLocalItemList* Table() { return QVConfigTables::Instance().items.get(); }

std::string Frame() { return "[" + std::to_string(engine::Time::frameCount()) + "]"; }

void LogMissingRecord() { engine::Debug::LogError("The Local item is not exist, id="); }
void LogMissingId(std::int32_t id) { engine::Debug::LogError("The Local item is not exist, id=" + std::to_string(id)); }

// The shared test behind most of the kind checks below. A null record is false for any type;
// logMissing decides whether that is also reported as an error.
bool TypeIn(const ItemInfo* info, std::initializer_list<std::int32_t> types, bool logMissing) {
  if (!info) {
    if (logMissing) LogMissingRecord();
    return false;
  }
  return std::find(types.begin(), types.end(), info->m_type) != types.end();
}

// Only the address matters: it marks the reply routes as belonging to this store, so that they can
// be removed together.
const char kOwner = 0;
constexpr std::int32_t E_RECEIVE_CHAPTER_REWARD_1211 = 1211;
constexpr std::int32_t E_DYNAMIC_CHEST_LIST_7005 = 7005;

}  // namespace

// Created on first use and never deleted, so the store can still be reached while other static
// objects are being destroyed.
QVItemDataMgr* QVItemDataMgr::SharedInstance() {
  static QVItemDataMgr* self = new QVItemDataMgr();
  return self;
}

// The lambda fetches the store when the load step runs, so installing the loader doesn't create
// it.
void QVItemDataMgr::InstallLoader(QVInstallRecord& record) {
  constexpr int kItemLoadStep = 2;
  QVConfigLoad::SetLoader(record, kItemLoadStep, [] { SharedInstance()->LoadLocalItemsData(); });
}

void QVItemDataMgr::LoadLocalItemsData() { LoadLocalItemInfo(); }

// Decodes into a fresh table and publishes it as the last step, so readers don't meet a
// half-filled or half-translated one. Names and descriptions are translated once here, which is
// why the lookups can return them as they are.
void QVItemDataMgr::LoadLocalItemInfo() {
  const std::string bytes = qv_config_load_detail::ReadTableBytes(kItemFile);
  auto fresh = std::make_shared<LocalDataProto::QVLocalItemList>();
  std::string error;
  if (!LocalDataProto::Decode(bytes, *fresh, &error, kItemFile)) qv_config_load_detail::FailDecode(kItemFile, error);
  QVPlatformDataMgr* platform = QVPlatformDataMgr::SharedInstance();
  // In a build with several languages the name and description columns are passed through the
  // language lookup and replaced by its result.
  if (platform && platform->IsMultiLang()) {
    for (auto& row : fresh->m_itemList) {
      row.m_name = QVLocalization::GetLangText(row.m_name);
      row.m_desc = QVLocalization::GetLangText(row.m_desc);
    }
  }
  // A file without the pet stone tables leaves the ones held before.
  if (!fresh->m_petStoneItemList && Table() && Table()->m_petStoneItemList)
    fresh->m_petStoneItemList = Table()->m_petStoneItemList;
  // Must stay last: the pet stone carry-over above still reads the old table through Table().
  SetLocalItemData(std::move(fresh));
}

// Keeps two owners of the same table in step. The lookups read the one in the config tables and
// ChangeNameToFake the one held here, so setting only one would split what they see. Pointers into
// the previous table end with its last owner.
void QVItemDataMgr::SetLocalItemData(std::shared_ptr<LocalDataProto::QVLocalItemList> table) {
  m_localRoot = std::move(table);
  // Readers of the config load's tables see the same rows.
  QVConfigTables::Instance().items = m_localRoot;
}

// Overwrites names, descriptions and icons in the shared table itself, so every reader of it sees
// the change. A row keeps its normal value where the substitute is empty or 0. A later load brings
// the normal values back, since it builds the table anew.
void QVItemDataMgr::ChangeNameToFake() {
  if (!m_localRoot || m_localRoot->m_itemList.empty()) {
    // A failed load ends the call here, before the loop below would read a table that may not
    // exist.
    try {
      LoadLocalItemsData();
    } catch (const QVConfigLoadError& e) {
      engine::Debug::LogError(std::string("fake names: the item table did not load: ") + e.what());
      return;
    }
  }
  for (auto& row : m_localRoot->m_itemList) {
    if (!row.m_nameFake.empty()) row.m_name = row.m_nameFake;
    if (!row.m_descFake.empty()) row.m_desc = row.m_descFake;
    if (row.m_iconNameFake != 0) row.m_iconName = row.m_iconNameFake;
  }
}

// More than a test: when gold is short it also opens the purchase screen, so call it when the
// player acts, not to decide how to draw a button. Gold equal to the cost is enough.
bool QVItemDataMgr::IsCostGoldEnough(std::int32_t cost) {
  if (PlayerAmount(QVCurrency::Gold) >= cost) return true;
  QVShopScreens::Get().OpenBuyGold();
  return false;
}

// Leaves the decision to the UI system and passes its answer on. Without a UI system it is false.
bool QVItemDataMgr::IsCrystalEnough(std::int32_t need) {
  QVUISystem* ui = QVUISystem::Instance();
  if (!ui) {
    engine::Debug::LogWarning("QVItemDataMgr: no UI system to ask for crystal");
    return false;
  }
  return ui->OpenRechargeDiamond(need);
}

// The first row of the type in table order; 0 if there is none.
std::int32_t QVItemDataMgr::GetFirstItemIdOfType(std::int32_t itemType) {
  const ItemInfo* row = ConfigLookup::FindFirst(GetLocalItemList(), [&](const ItemInfo& r) { return r.m_type == itemType; });
  return row ? row->m_id : 0;
}

// Without a player record each amount reads as 0 with a warning, so checks against a price fail
// instead of stopping the program.
std::int32_t QVItemDataMgr::PlayerAmount(QVCurrency kind) {
  if (QVPlayerView::Installed()) return static_cast<std::int32_t>(QVPlayerView::Get().Amount(kind));
  engine::Debug::LogWarning(std::string("QVItemDataMgr: no player record to read ") +
                            (kind == QVCurrency::CityOre ? "city ore" : "gold") + " from; 0");
  return 0;
}

// ---- catalogue ----

const std::vector<ItemInfo>& QVItemDataMgr::GetLocalItemList() {
  // Static, because a reference is returned and must stay valid without a table.
  static const std::vector<ItemInfo> kEmpty;
  return Table() ? Table()->m_itemList : kEmpty;
}

// Looks in the table first and then among the dynamic chests, so a table row wins if both use an
// id. A chest has no row of its own and gets one built from its fields, kept in m_chestItemInfo. A
// miss is logged as an error; callers for whom a miss is normal search the table directly.
const ItemInfo* QVItemDataMgr::GetLocalItemInfo(std::int32_t itemId) {
  if (const ItemInfo* row =
          ConfigLookup::FindFirst(GetLocalItemList(), [&](const ItemInfo& r) { return r.m_id == itemId; }))
    return row;
  QVItemDataMgr* self = SharedInstance();
  if (const protocol::Chest2* chest = self->GetDynamicChestInfo(itemId)) {
    // Rebuilt from the chest as it is now, in the same object: a record
    // handed out before stays valid and shows the chest's latest definition.
    auto& slot = self->m_chestItemInfo[itemId];
    // The record is allocated once per chest id and refilled on later calls, which keeps its
    // address the same.
    if (!slot) slot = std::make_unique<ItemInfo>();
    *slot = ItemInfo{};
    slot->m_id = itemId;
    slot->m_name = chest->name.value_or("");
    slot->m_qulity = chest->chestQuality;
    slot->m_type = QVItem::ItemType::E_DYNAMIC_CHEST;
    slot->m_iconName = chest->icon;
    slot->m_desc = chest->description.value_or("");
    slot->m_sellPrice = chest->chestPrice;
    return slot.get();
  }
  engine::Debug::LogError(Frame() + "读取本地的数据信息,不存在这个id信息:" + std::to_string(itemId));
  return nullptr;
}

// Reads the table alone, so dynamic chests are not in the result.
std::vector<const ItemInfo*> QVItemDataMgr::GetLocalItemByType(std::int32_t type) {
  std::vector<const ItemInfo*> out;
  for (const ItemInfo& r : GetLocalItemList())
    if (r.m_type == type) out.push_back(&r);
  return out;
}

// Points at the name inside the record, not at a copy, so it lives no longer than the record. Null
// for an unknown id.
const std::string* QVItemDataMgr::GetItemName(std::int32_t itemId) {
  const ItemInfo* info = GetLocalItemInfo(itemId);
  if (!info) {
    LogMissingId(itemId);
    return nullptr;
  }
  return &info->m_name;
}

// The first row tied to this card; -1 if none, since 0 is not used as the miss here.
std::int32_t QVItemDataMgr::GetLocalItemIdByCardId(std::int32_t cardId) {
  const ItemInfo* r =
      ConfigLookup::FindFirst(GetLocalItemList(), [&](const ItemInfo& i) { return i.m_characterId == cardId; });
  return r ? r->m_id : -1;
}

// Searches the table directly, so an unknown id gives -1 without an error line, and so does a
// dynamic chest.
std::int32_t QVItemDataMgr::GetCharacterPetId(std::int32_t itemId) {
  const ItemInfo* r = ConfigLookup::FindFirst(GetLocalItemList(), [&](const ItemInfo& i) { return i.m_id == itemId; });
  return r ? r->m_characterId : -1;
}

const LocalDataProto::QVLocalItemDrop* QVItemDataMgr::GetDropInfo(std::int32_t dropId) {
  if (!Table()) return nullptr;
  return ConfigLookup::FindFirst(Table()->m_dropList, [&](const auto& d) { return d.m_dropId == dropId; });
}

// One element per drop entry, in the same order. An entry whose item is unknown is kept as null,
// so callers must test each pointer.
std::vector<const ItemInfo*> QVItemDataMgr::GetDropItemList(std::int32_t dropId) {
  std::vector<const ItemInfo*> out;
  if (const auto* drop = GetDropInfo(dropId))
    for (const auto& entry : drop->m_dropInfoList) out.push_back(GetLocalItemInfo(entry.m_itemId));
  return out;
}

// ---- backpack ----

void QVItemDataMgr::SetPbItemList(std::vector<protocol::ItemMsg> items) {
  // Puts the given stacks in place of the old ones and sends no broadcast. Whoever still holds an
  // entry from before keeps the old object, which no longer takes part in updates.
  m_pbItemList.clear();
  for (protocol::ItemMsg& item : items) m_pbItemList.push_back(std::make_shared<protocol::ItemMsg>(std::move(item)));
}

void QVItemDataMgr::AddPbItem(const protocol::ItemMsg& item) {
  m_pbItemList.push_back(std::make_shared<protocol::ItemMsg>(item));
}

// Compares addresses, not ids, so it removes exactly this stack and leaves others of the same
// item. A copy of a message therefore matches nothing.
void QVItemDataMgr::RemovePbItem(const protocol::ItemMsg& stack) {
  std::erase_if(m_pbItemList, [&](const Entry& e) { return e.get() == &stack; });
}

// Removes the first stack of the item only; further stacks of it stay.
void QVItemDataMgr::RemovePbItem(std::int32_t itemId) {
  auto it = std::find_if(m_pbItemList.begin(), m_pbItemList.end(), [&](const Entry& e) { return e->itemId == itemId; });
  if (it != m_pbItemList.end()) m_pbItemList.erase(it);
}

// Adds up all stacks of the item, where GetBackpackItemAmount reads the first one. With stacks of
// 3 and 4 this gives 7 and the other 3.
std::int32_t QVItemDataMgr::GetPbItemCount(std::int32_t itemId) const {
  std::int32_t count = 0;
  for (const Entry& e : m_pbItemList)
    if (e && e->itemId == itemId) count += e->itemCount;
  return count;
}

QVItemDataMgr::Entry QVItemDataMgr::GetPbItemInfo(std::int32_t itemId) const {
  for (const Entry& e : m_pbItemList)
    if (e->itemId == itemId) return e;
  return nullptr;
}

// Ids of 0 or below don't name a single stack, so they match nothing, even if a held stack carries
// the same value.
QVItemDataMgr::Entry QVItemDataMgr::GetPbItemInfoById(std::int64_t id) const {
  if (id <= 0) return nullptr;
  for (const Entry& e : m_pbItemList)
    if (e->id == id) return e;
  return nullptr;
}

// Chooses the key by the message: a positive id looks for that very stack, otherwise any stack of
// the item will do.
bool QVItemDataMgr::CheckIfContainPbItem(const protocol::ItemMsg& item) const {
  return item.id > 0 ? GetPbItemInfoById(item.id) != nullptr : GetPbItemInfo(item.itemId) != nullptr;
}

bool QVItemDataMgr::CheckIfContainPbItem(std::int32_t itemId) const { return GetPbItemInfo(itemId) != nullptr; }

// Works in two ways. A message with an id carries the new total and replaces the stack's contents;
// one without an id carries a change that is added to the first stack of the item. Holding 5, a
// message with count -2 and no id leaves 3, while count 2 with an id leaves 2. A stack that isn't
// held is ignored; adding it is UpdatePbItemList's job.
void QVItemDataMgr::UpdatePbItem(const protocol::ItemMsg& item) {
  Entry held = item.id != 0 ? GetPbItemInfoById(item.id) : GetPbItemInfo(item.itemId);
  if (!held) return;
  if (item.id != 0) {
    // Tracked one by one: the count is absolute; screens keep the object.
    held->itemId = item.itemId;
    held->itemCount = item.itemCount;
    held->stone = item.stone;
    held->ps = item.ps;
  } else {
    held->itemCount += item.itemCount;
  }
  // held is an owning pointer of its own, so the object outlives its removal from the list even
  // though it is passed by reference.
  if (held->itemCount < 1) RemovePbItem(*held);
}

// Merges a batch from the server: player counters are left to the player record, runes are
// skipped, held stacks are updated and new ones added. The broadcasts go out once, after the whole
// batch, so listeners see the final state.
void QVItemDataMgr::UpdatePbItemList(const std::vector<protocol::ItemMsg>& items) {
  bool changed = false;
  for (const protocol::ItemMsg& item : items) {
    if (!IsBackpackItem(item.itemId)) {
      // Still counts as a change, so the screens refresh although the backpack itself stays as it
      // was.
      changed = true;  // a player counter: the player record takes it
      continue;
    }
    // An item with no record is logged by the lookup but stored all the same; the null test only
    // guards the read of its type.
    const ItemInfo* info = GetLocalItemInfo(item.itemId);
    if (info && info->m_type == QVItem::ItemType::E_RUNE) continue;  // runes live with the rune model
    if (CheckIfContainPbItem(item)) {
      UpdatePbItem(item);
    } else if (item.itemCount >= 1) {
      // A stack not held whose count is below 1 would be an entry of nothing.
      AddPbItem(item);
    }
    changed = true;
  }
  // A batch that is empty or holds nothing but runes ends here without a broadcast.
  if (!changed) return;
  events::Messenger::Broadcast<>(QVMacro::CST_BACKPACK_ITEMS_UPDATE);
  events::Messenger::Broadcast<>(QVMacro::CST_CHARACTER_UPDATE_RED_POINT);
}

// Clears first, so counts that would be changes to a held stack become the starting amounts. Two
// messages without an id for one item still add up: 3 and 4 end as one stack of 7.
void QVItemDataMgr::ReplacePbItemList(const std::vector<protocol::ItemMsg>& items) {
  ClearPbItemList();
  UpdatePbItemList(items);
}

bool QVItemDataMgr::IsBackpackItem(std::int32_t itemId) { return !ConfigLookup::IsPlayerCounterItem(itemId); }

// Currency doesn't count, and neither does an item without a record, so a backpack holding nothing
// else is taken as having no items.
bool QVItemDataMgr::IsBackPackHaveItem() const {
  return std::any_of(m_pbItemList.begin(), m_pbItemList.end(), [](const Entry& e) {
    const ItemInfo* info = GetLocalItemInfo(e->itemId);
    return info && info->m_type != QVItem::ItemType::E_CURRENCY;
  });
}

// The count of the first stack found, or 0 if none is held. The forging checks measure their
// materials with it.
std::int32_t QVItemDataMgr::GetBackpackItemAmount(std::int32_t itemId) const {
  Entry e = GetPbItemInfo(itemId);
  return e ? e->itemCount : 0;
}

// Searches the table directly for each stack: one without a row is left out with no error line,
// and dynamic chests are not matched. The entries are the backpack's own objects, so a change to
// one shows there.
std::vector<QVItemDataMgr::Entry> QVItemDataMgr::GetItemMsgByType(std::int32_t type) {
  std::vector<Entry> out;
  const auto& items = GetLocalItemList();
  for (const Entry& e : SharedInstance()->m_pbItemList) {
    const ItemInfo* info = ConfigLookup::FindFirst(items, [&](const ItemInfo& r) { return r.m_id == e->itemId; });
    if (info && info->m_type == type) out.push_back(e);
  }
  return out;
}

// ---- chests ----

bool QVItemDataMgr::CheckIfContainDynamicChest(const protocol::Chest2& chest) const {
  return GetDynamicChestInfo(chest.id) != nullptr;
}

// Adds new chests and refreshes held ones by id. Chests that the list doesn't mention stay held,
// so a partial list is fine.
void QVItemDataMgr::UpdateDynamicChestList(const protocol::ChestListSC& list) {
  for (const protocol::Chest2& chest : list.chest) {
    auto held = std::find_if(m_dynamicChestList.begin(), m_dynamicChestList.end(),
                             [&](const protocol::Chest2& c) { return c.id == chest.id; });
    if (held == m_dynamicChestList.end()) {
      // Growing the vector can move its elements, so a pointer from GetDynamicChestInfo must not
      // be kept across an update.
      m_dynamicChestList.push_back(chest);
      continue;
    }
    held->chestQuality = chest.chestQuality;
    held->description = chest.description;
    held->dropItem = chest.dropItem;
    held->icon = chest.icon;
    held->name = chest.name;
  }
}

// Points into the chest vector. GetLocalItemInfo copies the fields into a record of its own, which
// is why its result may be kept longer.
const protocol::Chest2* QVItemDataMgr::GetDynamicChestInfo(std::int32_t chestId) const {
  for (const protocol::Chest2& c : m_dynamicChestList)
    if (c.id == chestId) return &c;
  return nullptr;
}

// Connects two server replies to the store: the chest list goes to UpdateDynamicChestList, a
// chapter reward to UpdatePbItemList like any other gain. A reply that fails to decode changes
// nothing.
void QVItemDataMgr::InstallReplyRoutes() {
  QVReplyRoutes::Add(E_DYNAMIC_CHEST_LIST_7005, &kOwner, [](const QVReplyFrame& frame) {
    protocol::ChestListSC list;
    if (QVReplyRoutes::Decode(frame, list, "QVItemDataMgr", "chest list"))
      SharedInstance()->UpdateDynamicChestList(list);
  });
  QVReplyRoutes::Add(E_RECEIVE_CHAPTER_REWARD_1211, &kOwner, [](const QVReplyFrame& frame) {
    protocol::ReceiveChapterRewardSC reward;
    if (QVReplyRoutes::Decode(frame, reward, "QVItemDataMgr", "chapter reward"))
      SharedInstance()->UpdatePbItemList(reward.reward);
  });
}

// Removes both routes at once through the shared owner mark.
void QVItemDataMgr::UninstallReplyRoutes() { QVReplyRoutes::RemoveOwner(&kOwner); }

// Empties the player's side of the store and the one-key forging state, but keeps the item table
// and the reply routes.
void QVItemDataMgr::ResetForTest() {
  m_pbItemList.clear();
  m_dynamicChestList.clear();
  // Frees the records built for dynamic chests, so pointers to them from GetLocalItemInfo end
  // here.
  m_chestItemInfo.clear();
  isOneKeyCompound = false;
  m_oneKeyCompoundIdList.clear();
}

// ---- kinds ----

bool QVItemDataMgr::IsCurrency(const ItemInfo* info) { return TypeIn(info, {1}, true); }
// The overloads that take an id look the record up and pass it on, here and below. An unknown id
// has then already been logged by the lookup.
bool QVItemDataMgr::IsCurrency(std::int32_t id) { return IsCurrency(GetLocalItemInfo(id)); }
bool QVItemDataMgr::IsSpriteBall(const ItemInfo* info) { return TypeIn(info, {2}, true); }
bool QVItemDataMgr::IsSpriteBall(std::int32_t id) { return IsSpriteBall(GetLocalItemInfo(id)); }
// A null record is an ordinary no here, without the extra error line.
bool QVItemDataMgr::IsStudyBoxItem(const ItemInfo* info) { return TypeIn(info, {3}, false); }
bool QVItemDataMgr::IsStudyBoxItem(std::int32_t id) { return IsStudyBoxItem(GetLocalItemInfo(id)); }
bool QVItemDataMgr::IsBattleExpendItem(const ItemInfo* info) { return TypeIn(info, {4}, false); }
bool QVItemDataMgr::IsBattleExpendItem(std::int32_t id) { return IsBattleExpendItem(GetLocalItemInfo(id)); }
// Covers types 5 and 9. It is a different group from IsMaterial, which tests for type 500.
bool QVItemDataMgr::IsMaterialType(const ItemInfo* info) { return TypeIn(info, {5, 9}, true); }
bool QVItemDataMgr::IsMaterialType(std::int32_t id) { return IsMaterialType(GetLocalItemInfo(id)); }
bool QVItemDataMgr::IsTakeType(const ItemInfo* info) { return TypeIn(info, {6}, true); }
bool QVItemDataMgr::IsTakeType(std::int32_t id) { return IsTakeType(GetLocalItemInfo(id)); }
// The wider group: it includes type 4, which IsBattleExpendItem tests alone, and type 14, which
// IsFruitItem tests alone.
bool QVItemDataMgr::IsExpendItem(const ItemInfo* info) { return TypeIn(info, {4, 7, 8, 14}, true); }
bool QVItemDataMgr::IsExpendItem(std::int32_t id) { return IsExpendItem(GetLocalItemInfo(id)); }
bool QVItemDataMgr::IsFruitItem(const ItemInfo* info) { return TypeIn(info, {14}, false); }
bool QVItemDataMgr::IsFruitItem(std::int32_t id) { return IsFruitItem(GetLocalItemInfo(id)); }
bool QVItemDataMgr::IsEquipment(const ItemInfo* info) { return TypeIn(info, {100}, true); }
bool QVItemDataMgr::IsEquipment(std::int32_t id) { return IsEquipment(GetLocalItemInfo(id)); }
bool QVItemDataMgr::IsMaterial(const ItemInfo* info) { return TypeIn(info, {500}, true); }
bool QVItemDataMgr::IsMaterial(std::int32_t id) { return IsMaterial(GetLocalItemInfo(id)); }
bool QVItemDataMgr::IsPStoneItem(const ItemInfo* info) { return TypeIn(info, {501}, false); }
bool QVItemDataMgr::IsPStoneItem(std::int32_t id) { return IsPStoneItem(GetLocalItemInfo(id)); }
bool QVItemDataMgr::IsSuperPStoneItem(const ItemInfo* info) { return TypeIn(info, {502}, false); }
bool QVItemDataMgr::IsSuperPStoneItem(std::int32_t id) { return IsSuperPStoneItem(GetLocalItemInfo(id)); }
bool QVItemDataMgr::IsPlan(const ItemInfo* info) { return TypeIn(info, {900}, true); }
bool QVItemDataMgr::IsPlan(std::int32_t id) { return IsPlan(GetLocalItemInfo(id)); }

bool QVItemDataMgr::IsCard(std::int32_t id) {
  const ItemInfo* info = GetLocalItemInfo(id);
  if (!info) LogMissingId(id);
  return info && info->m_type == QVItem::ItemType::E_CARD;
}

bool QVItemDataMgr::IsEffortValueItem(std::int32_t id) {
  const ItemInfo* info = GetLocalItemInfo(id);
  if (!info) LogMissingId(id);
  return info && info->m_type == QVItem::ItemType::E_EFFORT_VALUE;
}

// Searches the table directly, so asking about an unknown id is silent.
bool QVItemDataMgr::IsTradeItem(std::int32_t id) {
  const ItemInfo* r = ConfigLookup::FindFirst(GetLocalItemList(), [&](const ItemInfo& i) { return i.m_id == id; });
  return r && r->m_type == QVItem::ItemType::E_TRADE;
}

bool QVItemDataMgr::IsLightCrystal(std::int32_t id) {
  const ItemInfo* info = GetLocalItemInfo(id);
  return info && info->m_type == QVItem::ItemType::E_LIGHT_CRYSTAL;
}

// Defined by exclusion: any type not listed is true, so a new item type lands here until it is
// added to the cases. Null is false.
bool QVItemDataMgr::IsOtherItem(const ItemInfo* info) {
  if (!info) return false;
  switch (info->m_type) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 14:
      return false;
    default:
      return true;
  }
}
bool QVItemDataMgr::IsOtherItem(std::int32_t id) { return IsOtherItem(GetLocalItemInfo(id)); }

// Also defined by exclusion, but against another set of types than IsOtherItem; type 2, for
// example, is true here and false there.
bool QVItemDataMgr::IsOthers(const ItemInfo* info) {
  // Leaves early on null, which would otherwise pass the negated tests and log an error in each.
  if (!info) return false;
  return !IsEquipment(info) && !IsPlan(info) && !IsMaterial(info) && !IsCurrency(info) &&
         info->m_type != QVItem::ItemType::E_CHARACTER_PIECE && info->m_type != QVItem::ItemType::E_PLAN_PIECE;
}
bool QVItemDataMgr::IsOthers(std::int32_t id) { return IsOthers(GetLocalItemInfo(id)); }

// Each test looks the id up again. For an id without a record all three are false, so the result
// is true.
bool QVItemDataMgr::IsExtractOther(std::int32_t id) { return !IsPlan(id) && !IsMaterial(id) && !IsCurrency(id); }

bool QVItemDataMgr::IsRecoverAssignSkillItem(std::int32_t id) {
  const ItemInfo* info = GetLocalItemInfo(id);
  // Only some items have a medicine effect, so it is tested before its cover type is read.
  return info && info->m_medicineEffectInfo && info->m_medicineEffectInfo->m_ppCoverType == QVItem::PPRecoverType::E_ONE_SKILL;
}

// The result shares the backpack's objects; it isn't a copy of the stacks.
std::vector<QVItemDataMgr::Entry> QVItemDataMgr::GetBackpackLightCrystalList() {
  std::vector<Entry> out;
  for (const Entry& e : SharedInstance()->m_pbItemList)
    if (IsLightCrystal(e->itemId)) out.push_back(e);
  return out;
}

std::vector<QVItemDataMgr::Entry> QVItemDataMgr::GetTradeItemList() {
  std::vector<Entry> out;
  for (const Entry& e : SharedInstance()->m_pbItemList)
    if (IsTradeItem(e->itemId)) out.push_back(e);
  return out;
}

// Pairs each stack with its record, to spare the caller a second lookup. The record pointer lasts
// no longer than the table behind it.
std::vector<std::pair<QVItemDataMgr::Entry, const ItemInfo*>> QVItemDataMgr::GetBackpackLightCrystalDict() {
  std::vector<std::pair<Entry, const ItemInfo*>> out;
  for (const Entry& e : SharedInstance()->m_pbItemList)
    if (const ItemInfo* row = GetLocalItemInfo(e->itemId); row && row->m_type == QVItem::ItemType::E_LIGHT_CRYSTAL)
      out.emplace_back(e, row);
  return out;
}

std::vector<std::pair<QVItemDataMgr::Entry, const ItemInfo*>> QVItemDataMgr::GetTradeItemDict() {
  std::vector<std::pair<Entry, const ItemInfo*>> out;
  for (const Entry& e : SharedInstance()->m_pbItemList) {
    const ItemInfo* row = GetLocalItemInfo(e->itemId);
    // The lookup may return null, and the type is read below, so a stack without a record is
    // reported and passed over.
    if (!row) {
      engine::Debug::LogError("The Local item is not exist, id=" + std::to_string(e->itemId));
      continue;
    }
    if (row->m_type == QVItem::ItemType::E_TRADE) out.emplace_back(e, row);
  }
  return out;
}

std::vector<QVItemDataMgr::Entry> QVItemDataMgr::GetItemByEffortValueType() {
  std::vector<Entry> out;
  for (const Entry& e : SharedInstance()->m_pbItemList)
    if (IsEffortValueItem(e->itemId)) out.push_back(e);
  return out;
}

// ---- effort items ----

std::vector<std::int32_t>& QVItemDataMgr::EffortCostItemIds() {
  // Handed out as a writable reference, so the list is set through this function and read through
  // it too. It starts empty, and while it is empty the effort lists below are empty as well.
  static std::vector<std::int32_t> ids;
  return ids;
}

// Keeps the rows that are of type 1 and whose id is in the list. The result follows the table's
// order, not the order of the ids.
std::vector<const QVItemDataMgr::ItemInfo*> QVItemDataMgr::GetEffortValueLocalInfo() {
  const std::vector<std::int32_t>& ids = EffortCostItemIds();
  std::vector<const ItemInfo*> out;
  for (const ItemInfo& row : GetLocalItemList())
    if (row.m_type == 1 && std::find(ids.begin(), ids.end(), row.m_id) != ids.end()) out.push_back(&row);
  return out;
}

// Every stack of a held effort item is listed, not only its first.
std::vector<QVItemDataMgr::Entry> QVItemDataMgr::GetEffortValueItemMsg() {
  // Gives at least one entry for each effort item: its held stacks, or a made-up one with count 0,
  // so a screen can show items the player lacks.
  const std::vector<std::int32_t>& ids = EffortCostItemIds();
  std::vector<Entry> held;
  // The list returned is a temporary of our own, so its pointers can be moved out; the backpack
  // keeps its own.
  for (Entry& e : GetItemMsgByType(1))
    if (std::find(ids.begin(), ids.end(), e->itemId) != ids.end()) held.push_back(std::move(e));
  std::vector<Entry> out;
  for (const ItemInfo* row : GetEffortValueLocalInfo()) {
    const size_t before = out.size();
    for (const Entry& e : held)
      if (e->itemId == row->m_id) out.push_back(e);
    if (out.size() > before) continue;
    // This entry exists in the result only. It is not in the backpack, so later updates don't
    // reach it.
    auto none = std::make_shared<protocol::ItemMsg>();
    none->itemId = row->m_id;
    none->itemCount = 0;
    out.push_back(std::move(none));
  }
  // Brings the last entry to the front and keeps the others in order: A, B, C becomes C, A, B. The
  // size test is needed because end() - 1 is invalid on an empty list.
  if (out.size() > 1) std::rotate(out.begin(), out.end() - 1, out.end());
  return out;
}

// A configured effort item that isn't held gives an entry with count 0; null means the id is no
// effort item at all.
QVItemDataMgr::Entry QVItemDataMgr::GetBackEffortValueItemMsgById(std::int32_t itemId) {
  for (Entry& e : GetEffortValueItemMsg())
    if (e->itemId == itemId) return e;
  return nullptr;
}

// Reads the first stack of the item; 0 covers both an item not held and one that is no effort
// item.
std::int32_t QVItemDataMgr::GetBackEffortValueById(std::int32_t itemId) {
  Entry e = GetBackEffortValueItemMsgById(itemId);
  return e ? e->itemCount : 0;
}

// ---- quality and names ----

std::string QVItemDataMgr::GetItemNameByQuality(std::string_view name, std::int32_t quality) {
  // Indexed by quality - 1, so the order of the colours is the order of the qualities. Quality 2
  // turns a name into [50ff48]name[-], where the closing mark ends the colour.
  static constexpr const char* kColours[] = {"ffffff", "50ff48", "41d7fe", "fc57fa", "ffc954", "ff4040"};
  // Keeps the index within the six colours; any other quality returns the name without marks.
  if (quality < 1 || quality > 6) return std::string(name);
  return "[" + std::string(kColours[quality - 1]) + "]" + std::string(name) + "[-]";
}

// An unknown id gives an empty string, after the lookup has logged it.
std::string QVItemDataMgr::GetItemNameByQuality(std::int32_t itemId) {
  const ItemInfo* info = GetLocalItemInfo(itemId);
  return info ? GetItemNameByQuality(*info) : std::string();
}

std::string QVItemDataMgr::GetItemNameByQuality(const ItemInfo& info) {
  return GetItemNameByQuality(info.m_name, info.m_qulity);
}

std::string QVItemDataMgr::GetQualityFrameSprite(std::int32_t quality) { return QVGetQualityFrameSprite(quality); }
std::string QVItemDataMgr::GetQualityFrameLightSprite(std::int32_t quality) {
  return QVGetQualityFrameLightSprite(quality);
}
std::string QVItemDataMgr::GetQualitySpriteName(std::int32_t quality) {
  // The names begin at quality 2, hence the offset: quality 2 reads index 0 and quality 6 the last
  // one. Quality 1 and anything out of range fall back to the normal sprite.
  static constexpr const char* kNames[] = {"quality_green", "quality_blue", "quality_purple", "quality_orange",
                                           "quality_red"};
  return quality >= 2 && quality <= 6 ? kNames[quality - 2] : "quality_normal";
}
