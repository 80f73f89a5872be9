#include "client/pve/qv_pve_area.h"

#include "client/pve/qv_pve_area_screens.h"

#include "client/battle_ui/qv_battle_dropping_item.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_pve_view.h"
#include "client/core/qv_reply_routes.h"
#include "client/items_ui/qv_dropping_item_pick_up_window.h"
#include "client/player/qv_player.h"
#include "client/pve/qv_champion_load_mgr.h"
#include "client/pve/qv_defend_crystal_mgr.h"
#include "client/pve/qv_hunt_windows.h"
#include "client/pve/qv_instance_data_mgr.h"
#include "platform/engine/log.h"
#include "client/core/qv_install_record.h"

namespace {

constexpr std::int32_t E_GET_AP_DATA_9101 = 9101;

// The crystal mine's manager is set up when the application manager wakes.
struct MineAtLaunch : QVClientEvents {
  void Launched(const QVLaunchSettings&) override { QVDefendCrystalMgr::Instance()->Init(); }
};
MineAtLaunch& Launch() {
  static MineAtLaunch listener;
  return listener;
}

// The PvE records as the areas below read them: the instance store's.
class InstanceRecords final : public QVPveView {
 public:
  bool ChapterUnlocked(std::int32_t areaId) const override { return Store().IsChapterUnLock(areaId); }
  bool NpcUnlocked(std::int32_t npcId) const override { return Store().IsNpcUnLock(npcId); }
  bool LevelUnlocked(std::int32_t levelId) const override { return Store().IsLevelUnlock(levelId); }
  bool LevelPassed(std::int32_t levelId) const override { return Store().IsPassLevel(levelId); }
  const LocalDataProto::QVLocalLevelInfo* LevelInfo(std::int32_t levelId) const override {
    return Store().GetLocalLevelInfo(levelId);
  }
  const LocalDataProto::QVLocalChapterInfo* ChapterInfo(std::int32_t chapterId) const override {
    return Store().GetChapterInfo(chapterId);
  }
  // Without the road's screen no creature is placed, and none stands.
  bool ChampionRoadHasPet() const override {
    const QVChampionLoadMgr* road = QVChampionLoadMgr::Instance();
    return road && road->IsHavePetIn();
  }
  bool ChampionRoadAllDead() const override {
    const QVChampionLoadMgr* road = QVChampionLoadMgr::Instance();
    return !road || road->IsAllPetIsDeath();
  }

 private:
  static const QVInstanceDataMgr& Store() { return *QVInstanceDataMgr::SharedInstance(); }
};
const InstanceRecords kRecords;

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

}  // namespace

void QVPveArea::Install() {
  QVInstallRecord& record = Record();
  // A dropped item on the battlefield opens the item windows' pick-up window.
  QVInstanceDataMgr::InstallReplyRoutes();
  record.Did(&QVInstanceDataMgr::UninstallReplyRoutes);
  // The stamina figure until the currency bar takes the reply over.
  record.Route(E_GET_AP_DATA_9101, [](const QVReplyFrame& frame) {
    protocol::GetActionPowerSC msg;
    if (QVReplyRoutes::Decode(frame, msg, "PvE", "stamina")) QVPlayer::sharedInstance()->SetAp(msg.power);
  });
  record.Provider<QVPveView>(&kRecords);
  // The mine's manager, made at launch, is this area's to take down.
  record.Made("QVDefendCrystalMgr", &QVDefendCrystalMgr::Release);
  record.Listener(&Launch());
  CanDetectWin::Install(record);
  BeastFind::Install(record);
  BeastCompound::Install(record);
  // The PvE windows, as the areas below open them.
  record.Provider<QVPveScreens>(&QVPveAreaScreens::Instance());
}

void QVPveArea::Uninstall() { Record().Undo(); }
