/*
 * Sends the crystal mine's requests and turns the replies into stored data and CrystalEvent
 * broadcasts. A request method builds a message and sends it; the data changes later, in the
 * handlers that DeclareReplies registers, which write the members first and then tell the screens
 * what to redraw. Init has to run before a reply can be handled, and Destroy ends that again.
 * Refresh counts and prices come from the VIP tables, names and rewards from the personality and
 * drop tables. A separate table of ore limits per mine level is parsed from XML at the end.
 */
#include "client/pve/qv_defend_crystal_mgr.h"

#include <algorithm>

#include "client/protocol/codec.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/config/qv_xml_reader.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "client/core/resource_mgr.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;

constexpr const char* kOwner = "QVDefendCrystalMgr";

// Never destroyed at exit: its replies must not outlive the broadcaster.
std::unique_ptr<QVDefendCrystalMgr>& Slot() {
  static auto* self = new std::unique_ptr<QVDefendCrystalMgr>();
  return *self;
}

const LocalDataProto::QVPersonalityInfo* Table() { return QVConfigTables::Instance().personality.get(); }

// The first match wins when a key is listed twice. The result points into the table's own vector,
// so it is good only as long as that table is neither reloaded nor changed.
template <class Row, class Id>
const Row* FirstRow(const std::vector<Row>& rows, Id Row::*key, int32_t id) {
  for (const Row& r : rows)
    if (r.*key == id) return &r;
  return nullptr;
}

const LocalDataProto::QVLocalMineralData* Mineral(int32_t mineralId) {
  const auto* t = Table();
  const auto* row = t ? FirstRow(t->m_mineralList, &LocalDataProto::QVLocalMineralData::mineralId, mineralId) : nullptr;
  if (!row) engine::Debug::LogWarning(std::string(kOwner) + ": no mineral row " + std::to_string(mineralId));
  return row;
}

std::vector<protocol::ItemMsg> DropItems(int32_t dropId) {
  std::vector<protocol::ItemMsg> out;
  const auto* drop = QVItemDataMgr::GetDropInfo(dropId);
  if (!drop) {
    engine::Debug::LogWarning(std::string(kOwner) + ": no drop record " + std::to_string(dropId));
    return out;
  }
  for (const auto& e : drop->m_dropInfoList) {
    protocol::ItemMsg item;
    item.itemId = e.m_itemId;
    item.itemCount = e.m_amount;
    out.push_back(item);
  }
  return out;
}

QVVipLocalDataMgr& Vip() { return *QVVipLocalDataMgr::GetInstance(); }

// Goes from the player's VIP level to the privilege id and from there to the number of refreshes
// of this kind, looked up anew at each call.
int32_t Allowance(int32_t kind) {
  return Vip().RefreshNum(Vip().VipPrivilegeId(QVPlayer::sharedInstance()->GetVipLv()), kind);
}

}  // namespace

QVDefendCrystalMgr* QVDefendCrystalMgr::Instance() {
  if (!Slot()) Slot() = std::make_unique<QVDefendCrystalMgr>();
  return Slot().get();
}

void QVDefendCrystalMgr::Release() {
  // Destroy stops the reply table before the object is freed, because the handlers hold a plain
  // pointer to it.
  if (Slot()) Slot()->Destroy();
  Slot().reset();
}

void QVDefendCrystalMgr::Init() {
  m_curFormation = &QVUIDataMgr::Instance()->F_GetMineTeam();
  m_allMineData.clear();
  m_canUseCardList.clear();
  m_hasUseCardList.clear();
  m_teamCardList.clear();
  // Listening again subscribes anew after a reset broadcaster (tests).
  DeclareReplies();
  // The handlers are declared before listening starts, and listening starts before GetMineCs, so
  // the first reply finds its handler.
  m_replies.Listen();
  // Start-up runs before any login: the main screen asks again when it opens.
  if (!QVProtocol::HasSession())
    engine::Debug::Trace(std::string(kOwner) + ": no game session yet, the mine list waits for the mine screen");
  else
    GetMineCs();
}

void QVDefendCrystalMgr::Destroy() {
  m_allMineData.clear();
  m_canUseCardList.clear();
  m_mineOperate.reset();
  m_hasUseCardList.clear();
  m_curFormation = nullptr;
  m_teamCardList.clear();
  m_curMine.reset();
  m_lootPlayer.reset();
  m_replies.Stop();
}

void QVDefendCrystalMgr::GetMineCs() { HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_CRYSTAL_MSG_9601), 0, true); }

void QVDefendCrystalMgr::SetMineData(const protocol::GetMinesSC& msg) {
  // The list is rebuilt from new records, so a pointer a screen got earlier still shows the old
  // values until the mine is looked up again by id.
  m_allMineData.clear();
  for (const auto& m : msg.mine) m_allMineData.push_back(std::make_shared<protocol::Mine>(m));
  m_canUseCardList = msg.pets;
  // A list reply without the operation record clears the stored one, whereas the other replies
  // keep the old record when they bring none.
  if (msg.mo) m_mineOperate = *msg.mo;
  else m_mineOperate.reset();
  m_hasUseCardList = msg.usedCardPIds;
}

// Compares the mine's own 64-bit id, not the mineId that picks its config row. Null when the list
// has no such mine.
QVDefendCrystalMgr::MinePtr QVDefendCrystalMgr::GetMineByID(int64_t id) const {
  for (const auto& m : m_allMineData)
    if (m && m->id == id) return m;
  return nullptr;
}

// ---- config lookups ----

std::string QVDefendCrystalMgr::GetMineName(int32_t mineId) const {
  const auto* t = Table();
  const auto* row = t ? FirstRow(t->m_mineList, &LocalDataProto::QVLocalMineData::mineId, mineId) : nullptr;
  if (!row) {
    engine::Debug::LogWarning(std::string(kOwner) + ": no mine row " + std::to_string(mineId));
    return {};
  }
  return row->mineName;
}

std::string QVDefendCrystalMgr::GetMineBgName(int32_t mineralId) const {
  const auto* row = Mineral(mineralId);
  return row ? row->mineRes : std::string();
}

int32_t QVDefendCrystalMgr::GetExploitTime(int32_t mineralId) const {
  const auto* row = Mineral(mineralId);
  return row ? row->minealTime : 0;
}

std::string QVDefendCrystalMgr::GetMineralIcon(int32_t mineralId) const {
  const auto* row = Mineral(mineralId);
  return row ? row->mineralRes : std::string();
}

engine::GameObject* QVDefendCrystalMgr::GetMineralEffect(int32_t mineralId) const {
  const auto* row = Mineral(mineralId);
  if (!row || row->mineEffect.empty()) return nullptr;
  return ResourceMgr::LoadCommonEffect(row->mineEffect);
}

std::vector<protocol::ItemMsg> QVDefendCrystalMgr::GetMineReward(int32_t mineralId) const {
  const auto* row = Mineral(mineralId);
  return row ? DropItems(row->exploitReward) : std::vector<protocol::ItemMsg>{};
}

std::vector<protocol::ItemMsg> QVDefendCrystalMgr::GetGrabReward(int32_t mineralId) const {
  const auto* row = Mineral(mineralId);
  return row ? DropItems(row->grabReward) : std::vector<protocol::ItemMsg>{};
}

// ---- refresh counts and prices ----

int32_t QVDefendCrystalMgr::GetMineRemindFreeFreshTime() const {
  // Counts the free rows at the head of the price list and stops at the first paid one: prices 0,
  // 0, 20, 0 give 2. If no row costs anything, the result is the full row count.
  int32_t n = 0;
  for (const auto& row : Vip().m_vipTimeToPriceList) {
    if (row.m_mineResetPrice > 0) break;
    ++n;
  }
  return n;
}

int32_t QVDefendCrystalMgr::GetMineTiemRemindFreeFreshTime() const {
  int32_t n = 0;
  for (const auto& row : Vip().m_vipTimeToPriceList) {
    if (row.m_mineItemResetPrice > 0) break;
    ++n;
  }
  return n;
}

// The difference is not clamped, so an n above the VIP allowance gives a negative number.
int32_t QVDefendCrystalMgr::GetMineRemindFreshTime(int32_t n) const {
  return Allowance(QVVipLocalDataMgr::E_MINE_REFRESH) - n;
}

// Turns refreshes left into refreshes used: with an allowance of 5 and 3 left, 2 are used. The
// mine record carries the number left, while the price lookup wants the number of the refresh.
int32_t QVDefendCrystalMgr::GetMineItemHasRefreshCount(int32_t remaining) const {
  return Allowance(QVVipLocalDataMgr::E_MINEITEM_REFRESH) - remaining;
}

int32_t QVDefendCrystalMgr::NextMineralRefreshPrice() const {
  // Prices go by the number of the coming refresh, hence used + 1: after 2 refreshes the price of
  // the third is asked for. Without an operation record the first price applies.
  const int32_t used = m_mineOperate ? m_mineOperate->mineralRefreshTimes : 0;
  return Vip().VipExpendPrice(used + 1, QVVipLocalDataMgr::E_MINE_REFRESH);
}

int32_t QVDefendCrystalMgr::NextGainItemRefreshPrice(int32_t remaining) const {
  return Vip().VipExpendPrice(GetMineItemHasRefreshCount(remaining) + 1, QVVipLocalDataMgr::E_MINEITEM_REFRESH);
}

// A refusal also tells the player why, so callers can just stop on false. The count is tested
// before the price, and crystals equal to the price are enough. Nothing is spent here.
bool QVDefendCrystalMgr::IsCanRefreshItem(int32_t remaining) const {
  if (remaining <= 0) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("RISKER_UPGRADE_NOT_ENOUGH"));
    return false;
  }
  if (QVPlayer::sharedInstance()->GetCrystal() >= NextGainItemRefreshPrice(remaining)) return true;
  QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("ACTIVITY_TITLE_23"));
  return false;
}

// ---- requests ----

void QVDefendCrystalMgr::SendRefreshMine(int64_t mineId) {
  protocol::RefreshMineralCS msg;
  msg.id = mineId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_CRYSTAL_MSG_9602), msg, true);
}

// The chosen creatures count as defending only when reply 9604 brings the new used list; nothing
// is marked here.
void QVDefendCrystalMgr::StartExploit(int64_t mineId, int32_t itemId, const std::vector<int64_t>& cards) {
  protocol::BeginMinerCS msg;
  msg.id = mineId;
  msg.itemId = itemId;
  msg.mineCardsList = cards;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_CRYSTAL_MSG_9604), msg, true);
}

// Used in two steps: with false the reply leads to a reward window, with true it frees the mine's
// creatures and redraws the rows. The handler goes by the flag in the reply, not by the one that
// was sent.
void QVDefendCrystalMgr::StopExploit(int64_t mineId, bool isGetAward) {
  protocol::StopMinerCS msg;
  msg.id = mineId;
  msg.isGetAward = isGetAward;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_CRYSTAL_MSG_9605), msg, true);
}

void QVDefendCrystalMgr::GetLootListMsg() { HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_CRYSTAL_MSG_9606), 0, true); }

void QVDefendCrystalMgr::SendLootMineMsg(int64_t targetMineId) {
  protocol::BobMineCS msg;
  msg.id = targetMineId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_CRYSTAL_MSG_9608), msg, true);
}

void QVDefendCrystalMgr::SendRefreshGainItemMsg(int64_t mineId) {
  protocol::refreshMineItemCS msg;
  msg.id = mineId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_CRYSTAL_MSG_9611), msg, true);
}

void QVDefendCrystalMgr::OpenExploitWindow(MinePtr mine) {
  // Stored before the broadcast, since the exploitation panel reads CurMine when it handles the
  // event.
  m_curMine = std::move(mine);
  Broadcast(MineEventType::ShowExploitWindow);
}

// ---- team ----

std::vector<protocol::Card> QVDefendCrystalMgr::GetTeamCardList() const {
  std::vector<protocol::Card> out;
  for (const auto& slot : QVUIDataMgr::Instance()->GetMineTeamCardList())
    if (slot) out.push_back(*slot);
  return out;
}

int32_t QVDefendCrystalMgr::GetTeamFightCount() const {
  int32_t sum = 0;
  for (const auto& card : GetTeamCardList()) sum += QVCharacterDataMgr::SharedInstance()->GetPetPowerNum(card);
  return sum;
}

bool QVDefendCrystalMgr::IsHavePetInTeam() const {
  // Before Init and after Destroy there is no borrowed team, so the UI data manager is asked
  // directly.
  const Formationinfo& team = m_curFormation ? *m_curFormation : QVUIDataMgr::Instance()->F_GetMineTeam();
  // "0" marks an empty place. Any other text counts, even an id for which GetTeamCardList has no
  // card.
  for (std::string_view e : team.Entries())
    if (e != "0") return true;
  return false;
}

bool QVDefendCrystalMgr::IsPetInDefend(const protocol::Card& card) const {
  return std::find(m_hasUseCardList.begin(), m_hasUseCardList.end(), card.id) != m_hasUseCardList.end();
}

void QVDefendCrystalMgr::RemovePets(const std::vector<int64_t>& ids) {
  for (int64_t id : ids)
    if (auto it = std::find(m_hasUseCardList.begin(), m_hasUseCardList.end(), id); it != m_hasUseCardList.end())
      m_hasUseCardList.erase(it);
}

// ---- replies ----

void QVDefendCrystalMgr::Broadcast(MineEventType type) {
  events::Messenger::Broadcast<MineEventType>(QVMacro::CrystalEvent, type);
}

// Swaps the list's pointer for a new record instead of writing into the old one. Holders of the
// old pointer, such as m_curMine, keep the earlier state and have to look the mine up again.
void QVDefendCrystalMgr::ReplaceMine(const protocol::Mine& mine) {
  for (auto& m : m_allMineData)
    if (m && m->id == mine.id) {
      m = std::make_shared<protocol::Mine>(mine);
      return;
    }
  engine::Debug::LogWarning(std::string(kOwner) + ": a reply for mine " + std::to_string(mine.id) + ", not in the list");
}

// Apart from the list reply 9601, a missing mine or operation record means no change, and the
// event goes out all the same.
void QVDefendCrystalMgr::DeclareReplies() {
  m_replies
      .On<protocol::GetMinesSC>(9601,
                                [this](const protocol::GetMinesSC& msg) {
                                  SetMineData(msg);
                                  Broadcast(MineEventType::UpdateMinePanel);
                                })
      .On<protocol::RefreshMineralSC>(9602,
                                      [this](const protocol::RefreshMineralSC& msg) {
                                        if (msg.mineOperate) m_mineOperate = *msg.mineOperate;
                                        if (msg.mine) ReplaceMine(*msg.mine);
                                        Broadcast(MineEventType::UpdateMineData);
                                      })
      .On<protocol::BeginMinerSC>(9604,
                                  [this](const protocol::BeginMinerSC& msg) {
                                    if (msg.mine) ReplaceMine(*msg.mine);
                                    // The reply carries the whole list of defending creatures, so
                                    // it replaces the old one instead of adding to it.
                                    m_hasUseCardList = msg.usedCardPIds;
                                    Broadcast(MineEventType::StartExploit);
                                  })
      .On<protocol::StopMinerSC>(9605,
                                 [this](const protocol::StopMinerSC& msg) {
                                   if (msg.mine) ReplaceMine(*msg.mine);
                                   // Not collected yet: the reward window comes first and the
                                   // creatures stay in the used list until the collecting reply
                                   // takes them out.
                                   if (!msg.isGetAward) return Broadcast(MineEventType::ShowMineRewardWindow);
                                   RemovePets(msg.mineCardsList);
                                   Broadcast(MineEventType::UpdateMineData);
                                 })
      .On<protocol::MineLuckPlayerSC>(9606,
                                      [this](const protocol::MineLuckPlayerSC& msg) {
                                        if (msg.mineOperate) m_mineOperate = *msg.mineOperate;
                                        Broadcast(MineEventType::ShowLootMineList);
                                      });
  // Both messages have the same body and differ only in the event they raise. 9610 has no request
  // in this class and is handled when it comes. The event is captured by value because the loop
  // variable is gone by the time a reply arrives.
  for (const auto& [id, event] : {std::pair{9608, MineEventType::StartLootBattle}, std::pair{9610, MineEventType::UpdateLootCount}})
    m_replies.On<protocol::BobMineSC>(id, [this, event](const protocol::BobMineSC& msg) {
      if (msg.mineOperate) m_mineOperate = *msg.mineOperate;
      Broadcast(event);
    });
  m_replies
      .On<protocol::refreshMineItemSC>(9611,
                                       [this](const protocol::refreshMineItemSC& msg) {
                                         // Written into the shared record itself, unlike
                                         // ReplaceMine, so whoever holds this pointer sees the new
                                         // items at once.
                                         if (MinePtr m = GetMineByID(msg.id)) {
                                           m->itemRefreshTimes = msg.itemRefreshTimes;
                                           m->itemIdList = msg.itemId;
                                         }
                                         Broadcast(MineEventType::UpdateMineItemInfo);
                                       })
      .On<protocol::GetFormationsSC>(ProtocolId::E_GET_FORMATIONS_1501, [this](const protocol::GetFormationsSC& msg) {
        for (const auto& f : msg.formations) {
          // Only the first mine formation counts; a message without one changes nothing and raises
          // no event.
          if (f.type != FORMATION_MINE) continue;
          // A formation without text stands for an empty team. Both stores get the text before
          // TeamChange goes out, because the screen recounts the team's power on that event.
          const std::string info = f.info.value_or(Formationinfo::kEmptyTeam);
          QVUIDataMgr::Instance()->F_SetMineTeam(info);
          QVTeamsData* teams = QVTeamsData::SharedInstance();
          teams->ParseFormationInfo(teams->GetCrystalMineTeamInfo(), info);
          Broadcast(MineEventType::TeamChange);
          return;
        }
      });
}

// ---- the mine level table ----

QVMineDataMgr* QVMineDataMgr::GetInstance() {
  static QVMineDataMgr self;
  return &self;
}

bool QVMineDataMgr::LoadMineData() {
  m_localMineDataList.clear();
  std::optional<std::string> text = QVFileUtils::ReadXmlFile(QVLocalMineData::kFile);
  if (!text) {
    engine::Debug::LogError("QVMineDataMgr: cannot read the mine level table");
    return false;
  }
  return ParseMineData(*text);
}

bool QVMineDataMgr::ParseMineData(const std::string& text) {
  m_localMineDataList.clear();
  try {
    TBXML xml(text);
    const TBXMLElement* row = xml.childElement("mineSys", xml.GetRootXMLElement());
    if (!row) {
      engine::Debug::LogError("QVMineDataMgr: the mine level table has no mineSys row");
      return false;
    }
    for (; row; row = row->nextSibling) {
      // A missing child element leaves its number at 0, and the row is still added.
      Row r;
      if (const TBXMLElement* e = xml.childElement("mineLv", row)) r.m_mineLv = QVUtils::ParseInt(xml.textForElement(e));
      if (const TBXMLElement* e = xml.childElement("maxCount", row))
        r.m_maxCount = QVUtils::ParseInt(xml.textForElement(e));
      m_localMineDataList.push_back(r);
    }
  } catch (const TBXMLException& e) {
    // Drops the rows read before the error, so a table that does not parse is never left half
    // filled.
    m_localMineDataList.clear();
    engine::Debug::LogError(std::string("QVMineDataMgr: the mine level table does not parse: ") + e.what());
    return false;
  }
  return true;
}

// The -1 keeps an unknown level apart from a row whose maxCount is missing and reads 0.
int32_t QVMineDataMgr::GetMaxOreCount(int32_t level) const {
  for (const Row& r : m_localMineDataList)
    if (r.m_mineLv == level) return r.m_maxCount;
  return -1;
}
