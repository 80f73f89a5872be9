#include "client/creatures/qv_creatures_area.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/battle/qv_character_entity.h"
#include "client/config/qv_config_load.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/creatures/bonds/qv_bond_kinds.h"
#include "client/creatures/centre/elf_center_mgr.h"
#include "client/creatures/centre/qv_learning_machine.h"
#include "client/creatures/centre/qv_property_common.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/creatures/growth/qv_character_level_kinds.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/creatures/screens/qv_team_screens.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/ui/qv_ui_item_slot.h"

namespace {

// The body effects of the creature-centre table in the avatar manager's form,
// rebuilt when the tables are reloaded.
const std::vector<QVAvatarMgr::BodyEffectInfo>* BodyEffects() {
  static std::shared_ptr<const LocalDataProto::QVElfCenterInfo> source;
  static std::vector<QVAvatarMgr::BodyEffectInfo> effects;
  const auto& table = QVConfigTables::Instance().elfCenter;
  if (table != source) {
    source = table;
    effects.clear();
    if (table) {
      for (const auto& row : table->m_avatarEffectInfoList) {
        QVAvatarMgr::BodyEffectInfo info;
        info.m_avatarName = row.m_avatarName;
        for (const auto& e : row.m_infoList) info.m_infoList.push_back({e.m_effectType, e.m_boneName, e.m_effectName});
        effects.push_back(std::move(info));
      }
    }
  }
  return &effects;
}

std::optional<QVAvatarMgr::Species> SpeciesOf(const LocalDataProto::QVLocalCharacterInfo* row) {
  if (!row) return std::nullopt;
  return QVAvatarMgr::Species{row->m_modelName, row->m_isFlash};
}

QVCharacterDataMgr& Store() { return *QVCharacterDataMgr::SharedInstance(); }

// The avatar models: the species behind an id or an owned creature, the body
// effects, and the substitute models of the review build.
void InstallAvatars() {
  QVAvatarMgr::Environment avatars = QVAvatarMgr::GetEnvironment();
  avatars.isFakeModel = [] { return QVPlatformDataMgr::SharedInstance()->IsFakeModel(); };
  avatars.getLocalCharacter = [](int speciesId) {
    return SpeciesOf(Store().GetLocalCharacter(static_cast<int32_t>(speciesId)));
  };
  avatars.getOwnedCharacter = [](int64_t serialId) { return SpeciesOf(Store().GetLocalCharacter(serialId)); };
  avatars.getAvatarEffectInfoList = &BodyEffects;
  QVAvatarMgr::SetEnvironment(std::move(avatars));
}

// The creature centre, the learning machine and the exchange window, and the
// heroes window's way to the full growth view.
void InstallCreatureCentre() {
  ElfCenterMgr::Install();
  QVLearningMachine::Install();
}

}  // namespace

void QVCreaturesArea::Install() {
  QVCreatureWidgetKinds::Register();
  QVCharacterGrowthKinds::Register();
  QVCharacterLevelKinds::Register();
  QVBondKinds::Register();
  qv_property::RegisterKinds();

  QVCharacterDataMgr::Install();
  InstallAvatars();
  QVTeamScreens::Install();
  InstallCreatureCentre();
}

// Hook structs the areas above fill too go whole with their owner here.
void QVCreaturesArea::Uninstall() {
  QVAvatarMgr::SetEnvironment({});
  QVCharacterDataMgr::Uninstall();
}
