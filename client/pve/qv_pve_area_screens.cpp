/*
 * Passes requests for PvE windows straight to the classes that open them, through one shared
 * object that holds no data of its own.
 */
#include "client/pve/qv_pve_area_screens.h"

#include <memory>
#include <utility>

#include "client/pve/qv_champion_load_mgr.h"
#include "client/pve/qv_instance_prepare_window.h"
#include "client/pve/qv_pve_prepare_window.h"

QVPveAreaScreens& QVPveAreaScreens::Instance() {
  static QVPveAreaScreens screens;
  return screens;
}

void QVPveAreaScreens::SetUpChampionRoad(engine::GameObject* uiRoot) { QVChampionLoadMgr::Create(uiRoot); }

void QVPveAreaScreens::OpenLevelPrepare(const LocalDataProto::QVLocalNpc& npc) { QVInstancePrepareWindow::Create(npc); }

void QVPveAreaScreens::OpenPveChapters() { QVPvePrePareWindow::Create(nullptr); }

// A null chest, or an object without a QVChampionChest, is ignored without a log.
void QVPveAreaScreens::OpenChampionChest(engine::GameObject* chest) {
  if (QVChampionChest* c = chest ? chest->GetComponent<QVChampionChest>() : nullptr) c->PlayChestAnimation();
}
