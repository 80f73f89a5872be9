/*
 * Decides whether a game feature is open to the player. Server replies reach the singleton through
 * the routes that InstallReplyRoutes adds: a full record overwrites the flags, while a push of
 * module ids zeroes single ones. The gate answers from a flag where ModuleFlag knows the type and
 * otherwise, for two types, from the player's level. The feature table behind those levels and the
 * tip's text is read by a step of the config load.
 */
#include "client/player/qv_function_open.h"

#include <algorithm>
#include <string>

#include "client/config/qv_config_load.h"
#include "client/config/qv_text_tables.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_screens.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {

constexpr int32_t E_GET_MODULE_MSG_6701 = 6701;
constexpr int32_t E_OPEN_MODULE_MSG_6702 = 6702;
constexpr int kFunctionOpenLoadStep = 7;

// Its address is the owner passed for both routes.
const char kOwner = 0;

// A feature table row as the text-table reader fills it.
struct FeatureRow : QVFunctionSystemActive {
  static constexpr std::string_view kFile = "/Xml/RC2/systemActive.rc2";
  static constexpr std::string_view kRow = "systemActive";
  void Read(const TBXML& x, const TBXMLElement* r) {
    QVTextTable::Field(x, r, "systemId", m_systemId);
    QVTextTable::Field(x, r, "systemType", m_systemType);
    // A row without the element leaves m_systemName untouched instead of storing an empty text.
    if (x.childElement("systemName", r)) {
      std::string name;
      QVTextTable::Field(x, r, "systemName", name);
      m_systemName = std::move(name);
    }
    QVTextTable::Field(x, r, "activeAccountLv", m_activeAccountLv);
    QVTextTable::Field(x, r, "activeQuestId", m_activeQuestId);
    QVTextTable::Field(x, r, "activeBattleLvId", m_activeBattleLvId);
    QVTextTable::Field(x, r, "guideId", m_guideId);
    QVTextTable::Field(x, r, "enterBattleLvId", m_enterBattleLvId);
    QVTextTable::Field(x, r, "beginSubTitle", m_beginSubTitle);
    QVTextTable::Field(x, r, "endSubTitle", m_endSubTitle);
    QVTextTable::Field(x, r, "openOrder", m_openOrder);
  }
};

// Returns the pointer by reference so that GetInstance can fill it and ResetForTests can clear it.
QVFunctionOpen*& Self() {
  static QVFunctionOpen* self = nullptr;
  return self;
}

}  // namespace

QVFunctionOpen* QVFunctionOpen::GetInstance() {
  if (!Self()) Self() = new QVFunctionOpen();
  return Self();
}

// Pointers taken from GetInstance before this call dangle afterwards. The panel flag is static, so
// deleting the object does not reset it and it needs its own line.
void QVFunctionOpen::ResetForTests() {
  delete Self();
  Self() = nullptr;
  m_isShowFunctionOpenPanel = false;
}

// Replaces every flag, including those a push has cleared since the last record. A field the
// server leaves out arrives as 0 and so opens its module.
void QVFunctionOpen::GetIsOpenParam(const protocol::GetModuleInfoSC& m) {
  m_isOpenBastion = m.bastion;
  m_isOpenSmithy = m.smithy;
  m_isOpenSchool = m.school;
  m_isOpenArena = m.arena;
  m_isOpenTemple = m.temple;
  m_isOpenMshop = m.mshop;
  m_isOpenMine = m.mine;
  m_isOpenTrade = m.trade;
  m_isOpenTower = m.tower;
  m_isOpenPlayer = m.player;
  m_isOpenPacksack = m.packsack;
  m_isOpenTask = m.dayTask;  // the reply's `task` is not read
  m_isOpenFriend = m.friend_;
  m_isOpenGuild = m.guild;  // replaced at once: the guild module follows `alliance`
  m_isOpenGuild = m.alliance;
  m_isOpenShop = m.shop;
  m_isOpenSpeedup = m.auto_;
  m_isOpenDargonCloister = m.lhl;
  m_isOpenDoubleSpeed = m.speedup;
  m_isOpenStart = m.xg12;
  m_isOpenThreeSpeed = m.speedup2;
  m_isOpenPlunderWar = m.ldz;
  m_isOpenTraining = m.training;
  m_isOpenAchTask = m.achievement;
  m_isOpenDayTask = m.dayTask;
  m_isOpenVxFriend = m.social;
  m_isOpenHunting = m.hunting;
  m_isOpenKing = m.boss;
  // Shares `arena` with m_isOpenArena, but a push of module 7 clears this flag only.
  m_isOpenBattleCenter = m.arena;
  m_isOpenPvp = m.allianceCompetitive;
  m_isOpenVxShop = m.friendlyShop;
  m_isOpenFixedExchange = m.staticExchange;
  m_isOpenFlickerExchange = m.shiningExchange;
  m_isOpenWonderExchange = m.miracleExchagne;
  m_isOpenCapsuleEgg = m.summon;
  m_isOpenBountyMission = m.optionalTask;
  m_isOpenChampionRoad = m.champion;
  // Stored only: ModuleFlag does not map module 20, so the gate decides that type by level.
  m_isOpenShinningExchange = m.blinkExchagne;
}

int32_t* QVFunctionOpen::ModuleFlag(int module) {
  switch (module) {
    case E_TRAINING: return &m_isOpenTraining;
    case E_ACHTASK: return &m_isOpenAchTask;
    case E_DAYTASK: return &m_isOpenDayTask;
    case E_VXFRIEND: return &m_isOpenVxFriend;
    case E_HUNTING: return &m_isOpenHunting;
    case E_KING: return &m_isOpenKing;
    case E_BATTLE_CENTER: return &m_isOpenBattleCenter;
    case E_PVP: return &m_isOpenPvp;
    case E_VXSHOP: return &m_isOpenVxShop;
    case E_FIXED_EXCHANGE: return &m_isOpenFixedExchange;
    case E_FLICKER_EXCHANGE: return &m_isOpenFlickerExchange;
    case E_WONDER_EXCHANGE: return &m_isOpenWonderExchange;
    case E_VX_CAPSULE_EGG: return &m_isOpenCapsuleEgg;
    case E_BOUNTY_MISSION: return &m_isOpenBountyMission;
    case E_CHAMPION_ROAD: return &m_isOpenChampionRoad;
    case E_GUILD: return &m_isOpenGuild;
    default: return nullptr;
  }
}

void QVFunctionOpen::StartFunctionOpen(const protocol::OpenModuleSC& msg) {
  // Collected before the flags are cleared, because afterwards a newly opened module looks like
  // one that was open all along. With module 3 closed, a push of {3, 3, 14} gives {3}: the repeat
  // is dropped and 14 has no flag.
  std::vector<int32_t> opened;
  for (int32_t id : msg.moduleId)
    if (const int32_t* flag = ModuleFlag(id);
        flag && *flag != 0 && std::find(opened.begin(), opened.end(), id) == opened.end())
      opened.push_back(id);
  OpenFunctionListen(msg.moduleId);
  if (opened.empty()) return;
  QVScreens::Get().AnnounceOpenedFunctions(opened);
}

void QVFunctionOpen::OpenFunctionListen(const std::vector<int32_t>& moduleIdList) {
  for (int32_t id : moduleIdList)
    if (int32_t* flag = ModuleFlag(id)) *flag = 0;
}

bool QVFunctionOpen::IsCheckFunctionOpen(int type, bool isPopupTips) {
  const QVFunctionOpenDataMgr& table = *QVFunctionOpenDataMgr::GetInstance();
  bool open = false;
  // A type with a flag is settled here and never falls through to the level test. There a row for
  // level 10 opens at level 10, not 11, and a type without a row reports -1, which any ordinary
  // level passes.
  if (const int32_t* flag = ModuleFlag(type))
    open = *flag == 0;
  else if (type == E_SHINNING_EXCHANGE || type == E_FETTER)
    open = table.GetOpenFunctionLv(type) <= QVPlayer::sharedInstance()->GetLv();
  if (open) return true;
  if (isPopupTips)
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Format(
        "FUNCTION_OPEN", table.GetOpenBuildingName(type).value_or(""), table.GetOpenFunctionLv(type)));
  return false;
}

bool QVFunctionOpen::IsSystemActive(int systemId) {
  const int type = QVFunctionOpenDataMgr::GetInstance()->GetSystemType(systemId);
  // A type below 1 names no module and is inactive at once; the others go through the gate without
  // a tip.
  return type >= 1 && IsCheckFunctionOpen(type, false);
}

// Appends without looking for repeats; the list grows until CleanRecordList empties it.
void QVFunctionOpen::RecordOpenFunction(const std::vector<int32_t>& recordIdList) {
  m_recordFunctionIdList.insert(m_recordFunctionIdList.end(), recordIdList.begin(), recordIdList.end());
}

void QVFunctionOpen::LoadFunctionOpenData() {
  std::vector<FeatureRow> rows = QVTextTable::ReadList<FeatureRow>();
  // Copies only the base part of each row, which loses nothing since FeatureRow adds no data
  // members. The store is touched last, so a throw while reading leaves it as it was.
  std::vector<QVFunctionSystemActive> list(rows.begin(), rows.end());
  QVFunctionOpenDataMgr::GetInstance()->SetFunctionSystemList(std::move(list));
}

void QVFunctionOpen::InstallLoader(QVInstallRecord& record) {
  QVConfigLoad::SetLoader(record, kFunctionOpenLoadStep, &LoadFunctionOpenData);
}

void QVFunctionOpen::InstallReplyRoutes() {
  // The application manager runs these on success only; a failure shows the server's text.
  QVReplyRoutes::Add(E_GET_MODULE_MSG_6701, &kOwner, [](const QVReplyFrame& frame) {
    // Decoded into a local first, so a malformed body leaves the flags alone. The instance is
    // looked up when the reply arrives, which keeps the route valid after ResetForTests.
    protocol::GetModuleInfoSC info;
    if (QVReplyRoutes::Decode(frame, info, "QVFunctionOpen", "module flags record")) GetInstance()->GetIsOpenParam(info);
  });
  QVReplyRoutes::Add(E_OPEN_MODULE_MSG_6702, &kOwner, [](const QVReplyFrame& frame) {
    protocol::OpenModuleSC msg;
    if (QVReplyRoutes::Decode(frame, msg, "QVFunctionOpen", "opened modules list")) GetInstance()->StartFunctionOpen(msg);
  });
}
