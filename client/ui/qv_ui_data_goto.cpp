// Go-to routing of the "go" buttons, the feature gates and the other openers
// of the UI data store (formation screen, creature showcase).

#include <algorithm>

#include "client/core/qv_activity_screens.h"
#include "client/core/qv_creature_screens.h"
#include "client/core/qv_creature_view.h"
#include "client/core/qv_guild_screens.h"
#include "client/core/qv_player_screens.h"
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

// Searches by the id in XnlDate_3, not by the map key, so it walks the rows and the first match
// wins. The result points into the tables or is null; callers read it at once and do not keep it.
const SystemActiveXml* FeatureRow(int id) {
  const auto& rows = QVUIDataMgr::Tables()->m_SystemActiveXml;
  for (const auto& [key, row] : rows)
    if (row.XnlDate_3 == id) return &row;
  return nullptr;
}

// Refuses with the level toast below `level`.
bool LevelGate(int level) {
  // The required level itself passes: level 20 opens a gate of 20, level 19 gets the toast.
  // Callers must stop on false, since the player has already been told why.
  if (PlayerLv() >= level) return true;
  QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_181", level));
  return false;
}

// An allianceId of 0 means no guild. Like LevelGate, it shows its own toast when it refuses.
bool GuildGate() {
  if (QVUIDataMgr::Instance()->allianceInfo().allianceId != 0) return true;
  QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_392"));
  return false;
}

// Takes a localization key but hands the translated title to the screen along with openStyle. The
// style value is stored and the window shown before the page is requested.
void ActivityPage(const char* titleKey, int openStyle) {
  QVUIDataMgr::Instance()->goActivityStyle() = 1;
  UI()->ShowUI("QVActivity");
  QVActivityScreens::Get().OpenActivityPage(Localization::Get(titleKey), openStyle);
}

// The style is stored before the exchange opens, so it is already in place for the screen. The
// OPENUI_QJJH route opens the same exchange with false and leaves the stored style alone.
void Exchange(int style) {
  QVUIDataMgr::Instance()->elfExchangeStyle() = style;
  QVCreatureScreens::Get().OpenCreatureExchange(true);
}

// Closes the learning machine window before the walk to the NPC starts. The OPENUI_GULID_TREES
// route calls SeekNpc directly and so leaves that window as it is.
void NpcTask(int32_t npc) {
  UI()->DelUI("QVLearningMachine");
  QVWorldScreens::Get().SeekNpc(npc);
}

void CreaturePage(QVScreens::CityCreaturePage page) { QVScreens::Get().OpenCityCreaturePage(page); }
void Shop(QVShopScreens::RefreshingShopPage page) { QVShopScreens::Get().OpenRefreshingShop(page); }
void Collection(QVCreatureScreens::CollectionTab tab) { QVCreatureScreens::Get().OpenCollection(tab); }

// A plain function pointer accepts only lambdas without captures, so a route fetches whatever it
// needs from the singletons when it runs, not when the table is built.
struct Route {
  OpenUIStyle id;
  void (*go)();
};

// The routes by OpenUIStyle id.
const Route kRoutes[] = {
    {OPENUI_ACTIVITY_HAPPLY, [] { UI()->ShowUI("QVActivityIng"); }},
    {OPENUI_ELF_EXP, [] { CreaturePage(QVScreens::CityCreaturePage::Experience); }},
    {OPENUI_ELF_STUDY,
     [] {
       // This level comes from its own table field, not from a feature row. A refusal returns
       // before elfState is touched, so no stale training request is left for a later opening of
       // ElfCenter.
       if (!LevelGate(QVUIDataMgr::Tables()->m_TraniningOpenLv)) return;
       QVUIDataMgr::Instance()->elfState() = ElfState::ELF_GO_Training;
       UI()->ShowUI("ElfCenter");
     }},
    {OPENUI_TX_HE, [] { UI()->ShowUI("QVPropertyHe"); }},
    {OPENUI_TX_JH, [] { UI()->ShowUI("QVProperty"); }},
    {OPENUI_TASK_EVERYDAY,
     [] {
       // The gate asks for the row of OPENUI_DAY_TASK, not of this route's own id. A missing row
       // gives level 0, which lets players through.
       if (LevelGate(QVUIDataMgr::Instance()->GetActivityOpenLvNum(OPENUI_DAY_TASK))) QVTaskScreens::Get().OpenTaskWindow();
     }},
    {OPENUI_TASK_REWARD,
     [] {
       if (!LevelGate(QVUIDataMgr::Instance()->GetActivityOpenLvNum(OPENUI_REWARD_TASK))) return;
       // Set after the gate and before the window opens: a refused click leaves no request behind,
       // and the window can find the flag when it opens.
       QVUIDataMgr::Instance()->bGoTaskReWard() = true;
       QVTaskScreens::Get().OpenTaskWindow();
     }},
    {OPENUI_TASK_GULID, [] { if (GuildGate()) NpcTask(110303805); }},
    {OPENUI_ELF_NL, [] { QVCreatureScreens::Get().ShowEffortValueTips(0); }},
    {OPENUI_ELF_GT, [] { CreaturePage(QVScreens::CityCreaturePage::Own); }},
    {OPENUI_ELF_XGJS, [] { CreaturePage(QVScreens::CityCreaturePage::Showcase); }},
    {OPENUI_ELF_XGCZ, [] { Exchange(3); }},
    {OPENUI_ELF_JLCZ, [] { Exchange(3); }},
    {OPENUI_ELF_JLJH, [] { Exchange(2); }},
    {OPENUI_ELF_SGJH, [] { Exchange(4); }},
    {OPENUI_ELF_ZY, [] { CreaturePage(QVScreens::CityCreaturePage::Bonds); }},
    {OPENUI_ELF_WORDMAP, [] { QVWorldScreens::Get().OpenWorldMap(); }},
    {OPENUI_GETGOLD, [] { QVShopScreens::Get().OpenBuyGold(); }},
    {OPENUI_SHOP_DZ, [] { Shop(QVShopScreens::RefreshingShopPage::Arena); }},
    {OPENUI_SHOP_LM, [] { Shop(QVShopScreens::RefreshingShopPage::RealPvp); }},
    {OPENUI_SHOP_FS, [] { Shop(QVShopScreens::RefreshingShopPage::TwelveStars); }},
    {OPENUI_GULID_YJ,
     [] {
       // The guild check comes first for the same reason: without a guild, bGoGulidStudyUI stays
       // unchanged.
       if (!GuildGate()) return;
       QVUIDataMgr::Instance()->bGoGulidStudyUI() = true;
       QVGuildScreens::Get().OpenGuild();
     }},
    {OPENUI_GULID_TREES, [] { if (GuildGate()) QVWorldScreens::Get().SeekNpc(110303801); }},
    {OPENUI_BUY_HERO, [] { Collection(QVCreatureScreens::CollectionTab::Creatures); }},
    {OPENUI_BUY_ZQ, [] { Collection(QVCreatureScreens::CollectionTab::Mounts); }},
    {OPENUI_BUY_XZ, [] { Collection(QVCreatureScreens::CollectionTab::Badges); }},
    {OPENUI_ELF_XLJ, [] { QVPveScreens::Get().OpenPveChapters(); }},
    {OPENUI_SLC, [] { ActivityPage("ACTIVITY_TITLE_125", 1); }},
    {OPENUI_FOURKINGS,
     [] {
       if (LevelGate(QVUIDataMgr::Instance()->GetActivityOpenLvNum(OPENUI_FOURKINGS))) ActivityPage("ACTIVITY_TITLE_126", 2);
     }},
    {OPENUI_DZZX, [] { ActivityPage("ACTIVITY_TITLE_130", 5); }},
    {OPENUI_LMDS, [] { ActivityPage("ACTIVITY_TITLE_131", 6); }},
    {OPENUI_QJJH, [] { QVCreatureScreens::Get().OpenCreatureExchange(false); }},
    {OPENUI_EGG, [] { UI()->ShowUI("QVLightTemple"); }},
    {OPENUI_REWARD_TASK, [] { QVTaskScreens::Get().OpenRewardTasks(); }},
    {OPENUI_GJZL,
     [] {
       UI()->DelUI("QVLearningMachine");
       ActivityPage("ACTIVITY_TITLE_128", 4);
     }},
    {OPENUI_SXDG, [] { ActivityPage("ACTIVITY_TITLE_127", 3); }},
    {OPENUI_TZLT, [] { ActivityPage("ACTIVITY_TITLE_572", 7); }},
    {OPENUI_BLOCK_SHOP, [] { QVShopScreens::Get().OpenMysticalShop(); }},
    {OPENUI_FRUITTREE, [] { if (GuildGate()) UI()->ShowUI("QVGuildFruittree"); }},
    {OPENUI_GXRANK, [] { if (GuildGate()) UI()->ShowUI("QVGuildGxRank"); }},
    {OPENUI_DEFEND_GUARDIAN, [] { if (GuildGate()) UI()->ShowUI("QVGuildPutPet"); }},
    {OPENUI_SPCOATY_TASK, [] { if (GuildGate()) UI()->ShowUI("QVGuildTask"); }},
    {OPENUI_REALPVPREWARD, [] { UI()->ShowUI("QVArenaReward"); }},
    {OPENUI_SHOP_VIPGift,
     [] {
       // Both flags are written, because m_isTopDiamond may still be set from an earlier opening,
       // and both before ShowUI so that the shop opens with them in place.
       UI()->m_isTopGlod = true;
       UI()->m_isTopDiamond = false;
       UI()->ShowUI("QVShop");
     }},
};

}  // namespace

// Ids come out in table order, and an id listed twice would appear twice.
std::vector<int> QVGoToIds() {
  std::vector<int> ids;
  for (const Route& r : kRoutes) ids.push_back(r.id);
  return ids;
}

// Runs the first route with this id; an unknown id does nothing and shows no toast. A second entry
// with the same id would never be reached.
void QVUIDataMgr::OpenUI(int style) {
  for (const Route& r : kRoutes)
    if (r.id == style) return r.go();
}

// Differs from GetActivityOpenLvs only for an id without a row: 0 here, which any level gate
// passes, against 200 there.
int QVUIDataMgr::GetActivityOpenLvNum(int id) const {
  const SystemActiveXml* row = FeatureRow(id);
  return row ? row->XnlDate_2 : 0;
}

int QVUIDataMgr::GetActivityOpenLvs(int id) const {
  const SystemActiveXml* row = FeatureRow(id);
  return row ? row->XnlDate_2 : 200;
}

// A feature is open if it has no row, if its level is the special value 200, or if the player has
// reached the level. With a row at 15, level 14 is closed and level 15 is open.
bool QVUIDataMgr::GetActivityOpenLv(int id) const {
  const SystemActiveXml* row = FeatureRow(id);
  return !row || row->XnlDate_2 == 200 || PlayerLv() >= row->XnlDate_2;
}

// Despite the name, true means the ring is open. False has two meanings: another style, refused
// silently, or a ring still closed, refused with a toast.
bool QVUIDataMgr::GetIsLockActive(int style) const {
  if (style != OPENUI_TZLT) return false;
  if (GetActivityOpenLv(OPENUI_TZLT)) return true;
  QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_573", GetActivityOpenLvNum(OPENUI_TZLT)));
  return false;
}

// The checks run in order and the first failure shows its toast and ends the call, so nothing is
// sent for a creature that may not be shown.
void QVUIDataMgr::ShowElf(int64_t petId) {
  if (petId == 0) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_333"));
  // A false answer here implies that the row exists, so the toast shows the row's real level and
  // not the fallback of 200.
  if (!GetActivityOpenLv(OPENUI_TAKE))
    return QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_336", GetActivityOpenLvs(OPENUI_TAKE)));
  // Rarity 4 is the lowest that passes. An unknown rarity gets the same toast as a low one, plus a
  // log line that tells the two apart.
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
  // Set once the request has been issued, without looking at a reply; the refusals above leave it
  // unchanged.
  m_bShowPetItem = true;
}

// A missing name and an empty one both fall back to the player's own name. This overload applies
// no level or rarity check.
void QVUIDataMgr::ShowElf(const protocol::Card& card, const std::optional<std::string>& strName) {
  QVPlayerScreens::Get().ShowCreature(card, strName && !strName->empty() ? *strName : QVPlayerView::Get().Name());
}
