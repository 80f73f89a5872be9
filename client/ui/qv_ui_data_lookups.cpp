// The small lookups the screens ask of the UI data store: arena level names,
// avatar names, countdowns, dispatch tasks, guild limits and research, free
// draws, dates, coloured item names, endless lists and item counts.

#include <algorithm>
#include <limits>

#include "client/config/creature_lookup.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_creature_view.h"
#include "client/core/qv_player_view.h"
#include "client/core/qv_server_time.h"
#include "client/core/qv_utils.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_ui_data_internal.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_wrap_content.h"

namespace {

// GetUniversalId picks the first item-table row of this type.
constexpr int kUniversalItemType = 24;
// GetPbItemNum answers for this id and the next one from the player's currencies, not from the
// backpack.
constexpr int kGoldItem = 100000001;
constexpr int kCrystalItem = 100000002;

// The loop runs to the end, so a later row for the same level replaces an earlier one. Null means
// the level has no row, and the callers then use their own defaults.
const LocalDataProto::QVGuildData* GuildRow(int guildLevel) {
  const LocalDataProto::QVGuildData* found = nullptr;
  for (const auto& row : QVUIDataMgr::Tables()->m_ElfCenterInfo->m_Guildist)
    if (row.m_guildGrade == guildLevel) found = &row;  // the last one counts
  return found;
}

const std::vector<LocalDataProto::QVLocalVipTimeToPriceData>& PriceRows() {
  return QVVipLocalDataMgr::GetInstance()->m_vipTimeToPriceList;
}

// Whether `id` is one of the ";"-separated ids; a piece that is no number
// stands for 0.
bool ListsId(std::string_view ids, int id) {
  // Each pass compares the piece before the first separator, then cuts it off. "12;x;7" reads as
  // 12, 0 and 7, so 7 matches but 1007 does not. For the last piece cut is npos and substr takes
  // the rest.
  while (true) {
    const size_t cut = ids.find(';');
    if (QVUtils::ParseInt(ids.substr(0, cut)) == id) return true;
    if (cut == std::string_view::npos) return false;
    ids.remove_prefix(cut + 1);
  }
}

// The row's kind decides which one of its m_type_N fields is compared: 1 rarity, 2 either element
// of the species, 3 the card's gender, 4 a species id list, 5 a skill id list. A row of another
// kind never matches.
bool BringsSkill(const LocalDataProto::QVSendSkillData& row, const LocalDataProto::QVLocalCharacterInfo& species,
                 const protocol::Card& card) {
  switch (row.m_additionTypee) {
    case 1:
      return species.m_rare == row.m_type_1;
    case 2:
      return species.m_elementType1 == row.m_type_2 || species.m_elementType2 == row.m_type_2;
    case 3:
      return card.gender == row.m_type_3;
    case 4:
      return ListsId(row.m_type_4, species.m_id);
    case 5:
      return std::any_of(card.skills.begin(), card.skills.end(),
                         [&](const protocol::Skill& s) { return ListsId(row.m_type_5, s.skillId); });
    default:
      return false;
  }
}

std::string TwoDigits(int64_t value, bool pad) { return (pad ? "0" : "") + std::to_string(value); }

// Clamps instead of cutting off high bits: 5,000,000,000 becomes 2,147,483,647.
int ToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int BackpackCount(int itemId) { return QVPlayerView::Get().ItemCount(itemId); }

}  // namespace

// Compares each row's m_SkinId, not the container's key; "0" is the answer for an unknown skin.
std::string QVUIDataMgr::GetPlayerAvatarName(int skinId) const {
  for (const auto& [key, skin] : Tables()->m_CharacterSkinXml)
    if (skin.m_SkinId == skinId) return skin.m_SkinResource;
  return "0";
}

// Minutes are not carried into hours: 6000 gives "100:00". The padding limit 599 is the last
// second with a one-digit minute, so 599 gives "09:59" and 600 gives "10:00".
std::string QVUIDataMgr::GetTimeForCome_(int seconds) {
  const int t = std::max(seconds, 0);  // a countdown that has run out shows zero
  return TwoDigits(t / 60, t <= 599) + ":" + TwoDigits(t % 60, t % 60 <= 9);
}

// For 3725 the hours are 1 and rest is 125, which splits into 2 minutes and 5 seconds: "01:02:05".
// 35999 is the last second with a one-digit hour.
std::string QVUIDataMgr::GetTimeForCome(int64_t seconds) {
  const int64_t t = std::max<int64_t>(seconds, 0);
  const int64_t rest = t % 3600;
  return TwoDigits(t / 3600, t <= 35999) + ":" + TwoDigits(rest / 60, rest / 60 <= 9) + ":" +
         TwoDigits(rest % 60, rest % 60 <= 9);
}

float QVUIDataMgr::GetSendData() const {
  if (!QVPlayerView::Installed()) {
    qvui::Skipped("the player level is");
    return 0;
  }
  const int lv = QVPlayerView::Get().Level();
  // The level must match exactly; a level without a row gives 0, not the nearest row's value.
  for (const auto& row : Tables()->m_QVSendInfo->m_SendForceList)
    if (row.m_playerLv == lv) return row.m_recommendForce;
  return 0;
}

// Returns the member buffer by reference, so the next call overwrites what an earlier caller still
// holds; copy it to keep it. Clearing comes before the null check so that a null argument yields
// an empty list, not the previous answer. Skills follow table order, and repeats stay in.
const std::vector<int>& QVUIDataMgr::GetSendSkillList(const LocalDataProto::QVLocalCharacterInfo* species,
                                                      const protocol::Card* card) {
  m_sendSkillList.clear();
  if (!species || !card) return m_sendSkillList;
  for (const auto& row : Tables()->m_QVSendInfo->m_SendSkill)
    if (BringsSkill(row, *species, *card)) m_sendSkillList.push_back(row.m_sendSkill);
  return m_sendSkillList;
}

// The number of free resets is the number of price rows that cost 0.
int QVUIDataMgr::GetSendTimesMax() const {
  const auto& rows = PriceRows();
  return static_cast<int>(
      std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.m_sendResetPrice == 0; }));
}

int QVUIDataMgr::GetSendTimesPrice(int purchaseCount) const {
  for (const auto& row : PriceRows())
    if (row.m_actionTimes == purchaseCount) return row.m_sendResetPrice;
  return 0;
}

int QVUIDataMgr::GetGuildMaxNum(int guildLevel) const {
  const auto* row = GuildRow(guildLevel);
  // A level without a row allows 20 members.
  return row ? row->m_guildNumber : 20;
}

int QVUIDataMgr::GetGuildMaxExp(int guildLevel) const {
  const auto* row = GuildRow(guildLevel);
  return row ? row->m_nextGradeLv : 100000;
}

// Slot n - 1 holds the factor of effect type n, and 1.0 means no bonus. Unlocked ids are applied
// in order and overwrite the slot, so two researches of one type do not multiply: the later id
// counts.
std::vector<float> QVUIDataMgr::GetGuildStudyData() const {
  std::vector<float> factors(7, 1.0f);
  if (allianceInfo().allianceId == 0) return factors;
  const auto tables = Tables();
  const auto& research = tables->m_ElfCenterInfo->m_QVPResarchScienceData;
  for (int32_t id : QVGuildView::Get().Research().unlockIds) {
    auto row = std::find_if(research.begin(), research.end(), [&](const auto& r) { return r.m_researchId == id; });
    if (row == research.end()) continue;
    // Guards the index below, since factors has exactly seven elements.
    if (row->m_effectType < 1 || row->m_effectType > 7) {
      engine::Debug::LogWarning("QVUIDataMgr: research " + std::to_string(id) + " has effect type " +
                                std::to_string(row->m_effectType) + ", not 1 to 7; skipped");
      continue;
    }
    factors[row->m_effectType - 1] = row->m_researchEffect;
  }
  return factors;
}

bool QVUIDataMgr::GetIsCanEggs(int drawIndex) const {
  const auto& costs = QVUISystem::Instance()->m_ShopClickDate;
  // Draws use the even keys of the cost map: draw 1 reads entry 2.
  auto it = costs.find(2 * drawIndex);
  if (it == costs.end()) {
    // Ordinary until the shop's data first arrives (the city asks at once).
    engine::Debug::Trace("QVUIDataMgr: no mall cost entry " + std::to_string(2 * drawIndex) +
                              " for free draw " + std::to_string(drawIndex) + "; not ready");
    return false;
  }
  const MallExpendModel& cost = it->second;
  // Whole seconds, with the fraction dropped: with a cooldown of 600, 599.999 s count as 599,
  // leave 1 and are not ready. A prevTime in the future makes elapsed negative and so lengthens
  // the wait.
  const int64_t elapsed = std::chrono::duration_cast<std::chrono::seconds>(GetBetweenTime(cost.prevTime)).count();
  return cost.cooldownTime - elapsed <= 0 && cost.freeCount >= 1;
}

QVDateTime QVUIDataMgr::ToDateTime(int64_t milliseconds) { return QVServerTime::ToDateTime(milliseconds); }

// Server time now minus the stamp, so a past stamp gives a positive span.
QVUIDataMgr::TimeSpan QVUIDataMgr::GetBetweenTime(int64_t milliseconds) {
  return TimeSpan(QVServerTime::getInstance().GetServerDateTime().Ticks() - ToDateTime(milliseconds).Ticks());
}

std::string QVUIDataMgr::GetItemNameColor(const LocalDataProto::QVLocalItemInfo* item) {
  if (!item) return "";
  // The names are the item table's own texts, markup included.
  static constexpr const char* kTags[] = {"[03FF03FF]", "[00A5FFFF]", "[B733F4FF]", "[FF8401FF]", "[E22803FF]"};
  // Qualities 2 to 6 map to tags 0 to 4; the range check also keeps the index below inside kTags.
  if (item->m_qulity < 2 || item->m_qulity > 6) return item->m_name;
  return kTags[item->m_qulity - 2] + item->m_name + "[-]";
}

engine::GameObject* QVUIDataMgr::GetloopScrollObj(int Style, engine::Vector3 ScrollViewPos,
                                                  uikit::ClipRegion ScrollViewSize, engine::Vector3 GridPos,
                                                  engine::GameObject* Tran, int Moves, int MinIdex, int MaxIdex) {
  qvui::RegisterWidgetKinds();  // the wrap-around container
  // Every Style other than 1 takes the vertical template.
  const char* asset = Style == 1 ? "Windows/QVScrollViewX_Endless" : "Windows/QVScrollViewY_Endless";
  engine::GameObject* view = QVUISystem::PlaceTemplate(asset, Tran, ScrollViewPos, ScrollViewSize);
  if (!view) return nullptr;
  engine::GameObject* grid = view->FindChild("Grid");
  if (!grid) {
    engine::Debug::LogError(std::string("QVUIDataMgr: template \"") + asset + "\" has no Grid");
    return view;
  }
  grid->transform().localPosition = GridPos;
  // A Grid without this component is still placed, but gets no item size or index range.
  if (auto* wrap = grid->GetComponent<uikit::UIWrapContent>()) {
    wrap->itemSize = Moves;
    wrap->minIndex = MinIdex;
    wrap->maxIndex = MaxIdex;
  }
  return view;
}

// Matches the species id (cardId), not a creature's own serial id.
bool QVUIDataMgr::GetPetIsGet(int speciesId) const {
  return QVCreatureView::Get().FindCard([speciesId](const protocol::Card& c) { return c.cardId == speciesId; }) !=
         nullptr;
}

// Guardian id 0 stands for no guardian. The local value is cleared without waiting for a reply, so
// screens reading it next already see none.
void QVUIDataMgr::SetGuardianPet() {
  protocol::SubmitGuardianCardCS withdraw;
  withdraw.guardianId = 0;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(
      static_cast<int32_t>(QVNetworkProtocol::ProtocolId::E_RECHARGE_GUILD_MSG_9024), withdraw, true);
  QVGuildView::Get().SetGuardian(0);
}

// With several items of the type, table order decides. 0 means no table or no such item, and
// GetUniversalNum relies on it to skip the backpack.
int QVUIDataMgr::GetUniversalId() const {
  const auto& items = QVConfigTables::Instance().items;
  if (!items) {
    qvui::Skipped("the item table is");
    return 0;
  }
  const auto* row = ConfigLookup::FindFirst(items->m_itemList, [](const LocalDataProto::QVLocalItemInfo& r) {
    return r.m_type == kUniversalItemType;
  });
  return row ? row->m_id : 0;
}

int QVUIDataMgr::GetUniversalNum() const {
  const int id = GetUniversalId();
  return id == 0 ? 0 : BackpackCount(id);
}

int QVUIDataMgr::GetPbItemNum(int itemId) const {
  if (itemId == kCrystalItem || itemId == kGoldItem) {
    if (!QVPlayerView::Installed()) {
      qvui::Skipped("the player's currencies are");
      return 0;
    }
    // Amounts are wider than int, hence the clamp.
    return ToInt(QVPlayerView::Get().Amount(itemId == kCrystalItem ? QVCurrency::Crystal : QVCurrency::Gold));
  }
  return BackpackCount(itemId);
}
