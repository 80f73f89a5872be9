#include "client/pvp/qv_pvp_area.h"

#include "client/pvp/arena/qv_arena_mgr.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/pvp/realtime/royal/qv_royal_pvp_entity_mgr.h"

void QVPvpArea::Install() {
  QVRealPvpDataMgr::Install();
  QVRoyalPvpEntityMgr::RegisterKind();
  QVArenaMgr::Install();
}
