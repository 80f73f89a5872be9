// The two shared markers shown while a combatant has common raised or lowered
// stats: made with the first such effect, dropped once none is left.

#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/core/resource_mgr.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"

using BT = QVCharacterBuffer;

namespace {

constexpr const char* kBuffMarker = "Effects/Common/JW_Eff_General_Buff_IncreaseBuff";
constexpr const char* kDebuffMarker = "Effects/Common/JW_Eff_General_Buff_DecreaseBuff";

engine::GameObject* MakeMarker(const char* path, engine::GameObject* parent) {
  engine::GameObject* marker = ResourceMgr::LoadCommonAsset(path, parent, {}, engine::Vector3::one(), {});
  if (marker) return marker;
  // Headless or missing asset: an empty stand-in keeps the marker's state.
  marker = engine::GameObject::Create(std::string(path).substr(std::string(path).rfind('/') + 1));
  if (parent) marker->SetParent(parent, false);
  return marker;
}

// The marker goes once no listed effect is of its group.
void DropMarkerIfUnused(engine::Handle<engine::GameObject>& marker, const QVCharacterEntity::BuffList& list,
                        bool (*inGroup)(int32_t)) {
  engine::GameObject* go = marker.Get();
  if (!go) return;
  for (const auto& b : list)
    if (b && inGroup(b->GetBuffType())) return;
  engine::Destroy(go);
  marker = nullptr;
}

}  // namespace

void QVCharacterEntity::CheckAndCreateCommonBuffEff(int32_t type) {
  if (m_commonBuffEff || !BT::IsCommonBuff(type)) return;
  m_commonBuffEff = MakeMarker(kBuffMarker, m_effectRoot.Get());
}

void QVCharacterEntity::CheckAndCreateCommonDebuffEff(int32_t type) {
  if (m_commonDebuffEff || !BT::IsCommonDebuff(type)) return;
  m_commonDebuffEff = MakeMarker(kDebuffMarker, m_effectRoot.Get());
}

void QVCharacterEntity::CheckAndDestroyBuffEff() { DropMarkerIfUnused(m_commonBuffEff, m_buffList, BT::IsCommonBuff); }

void QVCharacterEntity::CheckAndDestroyDebuffEff() {
  DropMarkerIfUnused(m_commonDebuffEff, m_buffList, BT::IsCommonDebuff);
}
