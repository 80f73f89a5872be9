/*
 * Maps a buff type to the class that implements it. The built-in table is loaded into one sorted
 * list on first use, RegisterKind adds to or replaces entries in that same list, and CreateKind
 * searches it and calls the factory found. The list must stay sorted by type, because both the
 * binary search and the range check in CreateKind depend on it.
 */
#include "client/battle/flow/qv_buffer_kinds.h"

#include <algorithm>
#include <utility>

#include "client/battle/flow/qv_behaviour_buffers.h"
#include "client/battle/flow/qv_lingering_buffers.h"
#include "client/battle/flow/qv_major_condition_buffers.h"

namespace {
// Sorted by type, one factory a type (the last registered wins).
using KindList = std::vector<std::pair<int32_t, QVCharacterBuffer::Factory>>;

// Gives the first entry whose type is not below the one asked for, which may be the end or a
// different type, so callers must compare before using it. Among types 10, 20 and 30, a search for
// 25 lands on 30.
KindList::iterator FindKind(KindList& kinds, int32_t type) {
  return std::lower_bound(kinds.begin(), kinds.end(), type,
                          [](const auto& entry, int32_t t) { return entry.first < t; });
}

void PutKind(KindList& kinds, int32_t type, QVCharacterBuffer::Factory factory) {
  auto it = FindKind(kinds, type);
  if (it != kinds.end() && it->first == type)
    it->second = std::move(factory);
  else
    kinds.emplace(it, type, std::move(factory));
}

// Building the list inside the function means that the built-in kinds are in place before the
// first RegisterKind call takes effect, so a registration replaces a built-in entry and not the
// other way round.
KindList& Kinds() {
  static KindList kinds = [] {
    KindList table;
    for (auto& [type, factory] : QVBufferKindTable()) PutKind(table, type, std::move(factory));
    return table;
  }();
  return kinds;
}

template <class Kind>
QVCharacterBuffer::Factory Make() {
  return [] { return std::make_unique<Kind>(); };
}
}  // namespace

// The rows may stand in any order, as PutKind sorts them in. If a type were listed twice, the
// later row would win.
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

// The status-effect kinds by buff type: the table above, and those registered
// since; every other type gets the plain base.
void QVCharacterBuffer::RegisterKind(int32_t buffType, Factory factory) {
  // Affects only effects created afterwards; those already made keep their class.
  PutKind(Kinds(), buffType, std::move(factory));
}

std::unique_ptr<QVCharacterBuffer> QVCharacterBuffer::CreateKind(int32_t buffType) {
  KindList& kinds = Kinds();
  // The stat stages, the commonest, lie below every kind's type.
  if (kinds.empty() || buffType < kinds.front().first || buffType > kinds.back().first)
    return std::make_unique<QVCharacterBuffer>();
  auto it = FindKind(kinds, buffType);
  // An empty factory, or one that returns null, falls through to the plain base, so the caller
  // does not get null from here.
  if (it != kinds.end() && it->first == buffType && it->second) {
    if (auto kind = it->second()) return kind;
  }
  return std::make_unique<QVCharacterBuffer>();
}
