#include "client/battle/flow/qv_buffer_kinds.h"

#include "client/battle/flow/qv_behaviour_buffers.h"
#include "client/battle/flow/qv_lingering_buffers.h"
#include "client/battle/flow/qv_major_condition_buffers.h"

namespace {
template <class Kind>
QVCharacterBuffer::Factory Make() {
  return [] { return std::make_unique<Kind>(); };
}
}  // namespace

std::vector<std::pair<std::int32_t, QVCharacterBuffer::Factory>> QVBufferKindTable() {
  using BT = QVCharacterBuffer;
  return {
      {BT::Burn, Make<QVBurnBuffer>()},
      {BT::Freeze, Make<QVFreezeBuffer>()},
      {BT::Paralysis, Make<QVParalysisBuffer>()},
      {BT::Poison, Make<QVPoisonBuffer>()},
      {BT::Sleep, Make<QVSleepBuffer>()},
      {BT::Confused, Make<QVConfusedBuffer>()},
      {BT::PartiallyTrapped, Make<QVPartiallyTrappedBuffer>()},
      {BT::Curse, Make<QVCurseBuffer>()},
      {BT::Flinch, Make<QVFlinchBuffer>()},
      {BT::Infatuated, Make<QVInfatuatedBuffer>()},
      {BT::Yawn, Make<QVYawnBuffer>()},
      {BT::BadDreams, Make<QVNightmareBuffer>()},
      {BT::LeechSeed, Make<QVLeechSeedBuffer>()},
      {BT::PerishSong, Make<QVPerishSongBuffer>()},
      {BT::Torment, Make<QVTormentBuffer>()},
      {BT::Encore, Make<QVEncoreBuffer>()},
      {BT::Disable, Make<QVDisableBuffer>()},
      {BT::Attract, Make<QVAttractBuffer>()},
      {BT::Rage, Make<QVRageBuffer>()},
      {BT::Ingrain, Make<QVIngrainBuffer>()},
      {BT::EnergyCharge, Make<QVEnergyChargeBuffer>()},
      {BT::Wish, Make<QVWishBuffer>()},
      {BT::ContinuousSkill, Make<QVThrashBuffer>()},
      {BT::DoomDesire, Make<QVDoomDesireBuffer>()},
      {BT::FutureSight, Make<QVFutureSightBuffer>()},
      {BT::Roost, Make<QVRoostBuffer>()},
      {BT::FATE_FIGHT_ADD_HP_ROUND, Make<QVFateAddHpBuffer>()},
  };
}
