// Go-to routing of the "go" buttons, the feature gates and the other openers
// of the UI data store (formation screen, creature showcase).

#include <algorithm>

#include "client/core/qv_activity_screens.h"
#include "client/core/qv_creature_screens.h"
#include "client/core/qv_creature_view.h"
#include "client/core/qv_guild_screens.h"
#include "client/core/qv_player_view.h"
#include "client/core/qv_pve_screens.h"
#include "client/core/qv_screens.h"
#include "client/core/qv_shop_screens.h"
#include "client/core/qv_task_screens.h"
#include "client/core/qv_world_screens.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_goto.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {

using uikit::Localization;

QVUISystem* UI() { return QVUISystem::Instance(); }
int PlayerLv() { return QVPlayerView::Get().Level(); }

const SystemActiveXml* FeatureRow(int id) {
  const auto& rows = QVUIDataMgr::Tables()->m_SystemActiveXml;
  for (const auto& [key, row] : rows)
    if (row.XnlDate_3 == id) return &row;
  return nullptr;
}

// Refuses with the level toast below `level`.
bool LevelGate(int level) {
  if (PlayerLv() >= level) return true;
  QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_181", level));
  return false;
}

bool GuildGate() {
  if (QVUIDataMgr::Instance()->m_AllianceInfo.allianceId != 0) return true;
  QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_392"));
  return false;
}

void ActivityPage(const char* titleKey, int openStyle) {
  QVUIDataMgr::Instance()->m_GoActivityStyle = 1;
  UI()->ShowUI("QVActivity");
  QVActivityScreens::Get().OpenActivityPage(Localization::Get(titleKey), openStyle);
}

void Exchange(int style) {
  QVUIDataMgr::Instance()->m_elfExchangeStyle = style;
  QVCreatureScreens::Get().OpenCreatureExchange(true);
}

void NpcTask(int32_t npc) {
  UI()->DelUI("QVLearningMachine");
  QVWorldScreens::Get().SeekNpc(npc);
}

void CreaturePage(QVScreens::CityCreaturePage page) { QVScreens::Get().OpenCityCreaturePage(page); }
void Shop(QVShopScreens::RefreshingShopPage page) { QVShopScreens::Get().OpenRefreshingShop(page); }
void Collection(QVCreatureScreens::CollectionTab tab) { QVCreatureScreens::Get().OpenCollection(tab); }

struct Route {
  int id;
  void (*go)();
};

// The routes by OpenUIStyle id.
const Route kRoutes[] = {
    {1, [] { UI()->ShowUI("QVActivityIng"); }},
    {10001, [] { CreaturePage(QVScreens::CityCreaturePage::Experience); }},
    {10002,
     [] {
       if (!LevelGate(QVUIDataMgr::Tables()->m_TraniningOpenLv)) return;
       QVUIDataMgr::Instance()->m_ElfState = ElfState::ELF_GO_Training;
       UI()->ShowUI("ElfCenter");
     }},
    {10003, [] { UI()->ShowUI("QVPropertyHe"); }},
    {10004, [] { UI()->ShowUI("QVProperty"); }},
    {10005,
     [] {
       if (LevelGate(QVUIDataMgr::Instance()->GetActivityOpenLvNum(800300003))) QVTaskScreens::Get().OpenTaskWindow();
     }},
    {10006,
     [] {
       if (!LevelGate(QVUIDataMgr::Instance()->GetActivityOpenLvNum(800300015))) return;
       QVUIDataMgr::Instance()->m_bGoTaskReWard = true;
       QVTaskScreens::Get().OpenTaskWindow();
     }},
    {10007, [] { if (GuildGate()) NpcTask(110303805); }},
    {10008, [] { QVCreatureScreens::Get().ShowEffortValueTips(0); }},
    {10009, [] { CreaturePage(QVScreens::CityCreaturePage::Own); }},
    {10010, [] { CreaturePage(QVScreens::CityCreaturePage::Showcase); }},
    {10011, [] { Exchange(3); }},
    {10024, [] { Exchange(3); }},
    {10023, [] { Exchange(2); }},
    {10025, [] { Exchange(4); }},
    {10012, [] { CreaturePage(QVScreens::CityCreaturePage::Bonds); }},
    {10013, [] { QVWorldScreens::Get().OpenWorldMap(); }},
    {10014, [] { QVShopScreens::Get().OpenBuyGold(); }},
    {10015, [] { Shop(QVShopScreens::RefreshingShopPage::Arena); }},
    {10016, [] { Shop(QVShopScreens::RefreshingShopPage::RealPvp); }},
    {10017, [] { Shop(QVShopScreens::RefreshingShopPage::TwelveStars); }},
    {10018,
     [] {
       if (!GuildGate()) return;
       QVUIDataMgr::Instance()->m_bGoGulidStudyUI = true;
       QVGuildScreens::Get().OpenGuild();
     }},
    {10019, [] { if (GuildGate()) QVWorldScreens::Get().SeekNpc(110303801); }},
    {10020, [] { Collection(QVCreatureScreens::CollectionTab::Creatures); }},
    {10021, [] { Collection(QVCreatureScreens::CollectionTab::Mounts); }},
    {10022, [] { Collection(QVCreatureScreens::CollectionTab::Badges); }},
    {10026, [] { QVPveScreens::Get().OpenPveChapters(); }},
    {800300005, [] { ActivityPage("ACTIVITY_TITLE_125", 1); }},
    {800300006,
     [] {
       if (LevelGate(QVUIDataMgr::Instance()->GetActivityOpenLvNum(800300006))) ActivityPage("ACTIVITY_TITLE_126", 2);
     }},
    {800300007, [] { ActivityPage("ACTIVITY_TITLE_130", 5); }},
    {800300008, [] { ActivityPage("ACTIVITY_TITLE_131", 6); }},
    {800300010, [] { QVCreatureScreens::Get().OpenCreatureExchange(false); }},
    {800300013, [] { UI()->ShowUI("QVLightTemple"); }},
    {800300015, [] { QVTaskScreens::Get().OpenRewardTasks(); }},
    {800300016,
     [] {
       UI()->DelUI("QVLearningMachine");
       ActivityPage("ACTIVITY_TITLE_128", 4);
     }},
    {800300018, [] { ActivityPage("ACTIVITY_TITLE_127", 3); }},
    {800300019, [] { ActivityPage("ACTIVITY_TITLE_572", 7); }},
    {800300100, [] { QVShopScreens::Get().OpenMysticalShop(); }},
    {800300101, [] { if (GuildGate()) UI()->ShowUI("QVGuildFruittree"); }},
    {800300103, [] { if (GuildGate()) UI()->ShowUI("QVGuildGxRank"); }},
    {800300104, [] { if (GuildGate()) UI()->ShowUI("QVGuildPutPet"); }},
    {800300105, [] { if (GuildGate()) UI()->ShowUI("QVGuildTask"); }},
    {800300999, [] { UI()->ShowUI("QVArenaReward"); }},
    {999999999,
     [] {
       UI()->m_isTopGlod = true;
       UI()->m_isTopDiamond = false;
       UI()->ShowUI("QVShop");
     }},
};

}  // namespace

std::vector<int> QVGoToIds() {
  std::vector<int> ids;
  for (const Route& r : kRoutes) ids.push_back(r.id);
  return ids;
}

void QVUIDataMgr::OpenUI(int style) {
  for (const Route& r : kRoutes)
    if (r.id == style) return r.go();
}

int QVUIDataMgr::GetActivityOpenLvNum(int id) const {
  const SystemActiveXml* row = FeatureRow(id);
  return row ? row->XnlDate_2 : 0;
}

int QVUIDataMgr::GetActivityOpenLvs(int id) const {
  const SystemActiveXml* row = FeatureRow(id);
  return row ? row->XnlDate_2 : 200;
}

bool QVUIDataMgr::GetActivityOpenLv(int id) const {
  const SystemActiveXml* row = FeatureRow(id);
  return !row || row->XnlDate_2 == 200 || PlayerLv() >= row->XnlDate_2;
}

bool QVUIDataMgr::GetIsLockActive(int style) const {
  if (style != 800300019) return false;
  if (GetActivityOpenLv(800300019)) return true;
  QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_573", GetActivityOpenLvNum(800300019)));
  return false;
}

void QVUIDataMgr::OpenGoGameUI(int style1, int style2, int type, const std::optional<std::string>& titleName) {
  m_GoGameStyle = static_cast<GoGameStyle>(style1);
  m_GoGameOpenStyle = static_cast<GoGameOpenStyle>(style2);
  m_GoGametype = static_cast<Formationtype>(type);
  if (titleName) m_GoGameTitleName = *titleName;
  else if (style1 == GOGAME_DEFEND) m_GoGameTitleName = Localization::Get("ACTIVITY_TITLE_152");
  else if (style1 == GOGAME_ATTACK) m_GoGameTitleName = Localization::Get("ACTIVITY_TITLE_151");
  UI()->ShowUI("QVEnterGameUI");
}

void QVUIDataMgr::OpenVictorylaneAttackUI(const std::vector<protocol::Card>& cards, const std::string& formation) {
  m_GoGameCard = cards;
  m_Pvp3Formation = formation;
  OpenGoGameUI(GOGAME_DEFEND, GOGAMEOPEN_YES, FORMATION_PVP3, std::nullopt);
}

void QVUIDataMgr::ShowElf(int64_t petId) {
  if (petId == 0) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_333"));
  if (!GetActivityOpenLv(800300014))
    return QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_336", GetActivityOpenLvs(800300014)));
  const std::optional<int32_t> rarity = QVCreatureView::Get().Rarity(petId);
  if (!rarity || *rarity < 4) {
    if (!rarity) engine::Debug::LogWarning("QVUIDataMgr.ShowElf: no species for creature " + std::to_string(petId));
    return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_334"));
  }
  protocol::ItemExhibitionCS show;
  show.itemType = 2;
  show.petId = petId;
  show.itemId = 0;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(5007, show, true);
  m_bShowPetItem = true;
}

void QVUIDataMgr::ShowElf(const protocol::Card& card, const std::optional<std::string>& strName) {
  m_ShowCard = card;
  if (strName && !strName->empty()) m_ShowName = *strName;
  else m_ShowName = QVPlayerView::Get().Name();
  UI()->ShowUI("QVShowElf");
}
