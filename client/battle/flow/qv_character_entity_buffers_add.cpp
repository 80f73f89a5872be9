// Adding status effects to a combatant: the one gate every effect passes
// (protections, immunities, the one-condition rule, berries, abilities),
// then a restart of the same effect, a field effect for a side, or a new
// effect of the type's kind. Also the list application of a skill's effects.

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/flow/qv_game_entity_utils.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;
using uikit::Localization;

namespace {

// Every effect bound for m_buffList goes through AddBufferInner, whether it comes from a skill's
// list or from a single dynamic call; the entry points differ only in what they roll and ask
// beforehand. The checks there run in a fixed order, and some have side effects, such as eating
// the berry or throwing the effect back, so their order decides what a refused effect costs.
// Passive effects bypass all this and go into a list of their own. A null result does not always
// mean refusal, since field effects are created and still return null.
constexpr int32_t kElementPoison = 3;
constexpr int32_t kElementSteel = 8;
constexpr int32_t kElementFire = 9;
constexpr int32_t kElementElectric = 12;
constexpr int32_t kElementIce = 14;

constexpr int32_t kEquipColorfulDefence = 46;
constexpr int32_t kEquipAbilityDownSwap = 33;

// Medicine effects of berries.
constexpr int32_t kBerryHp = 4012;
// The values from here to kBerryAll must stay consecutive and in this order: ConsumeBerries tests
// them as a range and uses the distance from this one as an index.
constexpr int32_t kBerryParalysis = 4013;
constexpr int32_t kBerryBurn = 4014;
constexpr int32_t kBerryFreeze = 4015;
constexpr int32_t kBerryPoison = 4016;
constexpr int32_t kBerrySleep = 4017;
constexpr int32_t kBerryAll = 4018;

void Tip(const std::string& text, QVCharacterEntity* creature) { QVGameUtils::ShowBattleTips(text, creature); }

}  // namespace

QVCharacterBuffer* QVCharacterEntity::AddBuffer(const LocalDataProto::QVCharacterProfBuffInfo& info,
                                                QVCharacterEntity* creator, int32_t skillpower) {
  return AddBufferInner(QVCharacterBuffer::CreateInfo(info), creator, skillpower);
}

QVCharacterBuffer* QVCharacterEntity::AddBufferDynamic(int32_t bufftype, int32_t durationturn,
                                                       QVCharacterEntity* creater, float rate, float value,
                                                       bool ignoreFullMetalBody, bool needCheckCharacteristic,
                                                       int32_t triggedType) {
  if (engine::Debug::TraceEnabled())
    engine::Debug::Trace("AddBufferDynamic name=" + m_characterName + " type=" + std::to_string(bufftype));
  LocalDataProto::QVCharacterProfBuffInfo record;
  record.m_hitRate = rate;
  record.m_durationTurn = durationturn;
  record.m_buffType = bufftype;
  record.m_buffValue = value;
  record.m_actionType = triggedType;
  // A rate of exactly 1 skips the roll. The roll comes before the ability check, so an effect that
  // misses does not set off an ability's reaction.
  if (rate != 1.0f && !QVGameUtils::ProbabilityHappend(rate)) return nullptr;
  if (needCheckCharacteristic &&
      QVCharacteristicMgr::PreAddBuffCharacteristicProc(record, creater, this, 0, ignoreFullMetalBody))
    return nullptr;
  // Skill power is passed as 0, so an immunity by element is announced for effects added this way.
  return AddBufferInner(QVCharacterBuffer::CreateInfo(record), creater, 0);
}

QVCharacterBuffer* QVCharacterEntity::AddBufferInner(BT::Info info, QVCharacterEntity* creator, int32_t skillpower) {
  const int32_t type = info.m_buffType;
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();

  // Asked only for effects from the other side; true means the field has dealt with the effect and
  // nothing more is added.
  if (creator && creator->GetBattleIndex() != GetBattleIndex() &&
      QVFieldBufferMgr::HandleFieldBufferForSelf(info, creator, this))
    return nullptr;
  if (TypeImmuneBuffer(type)) {
    // The message appears only at skill power 0. A skill with power that brings an effect along
    // stays silent about the immunity.
    if (skillpower == 0) Tip(Localization::Get("BATTLE_DLG_030"), nullptr);
    return nullptr;
  }
  if (ExceptionBuffHandle(type)) return nullptr;
  // Keeps sleep off grounded creatures only; one that is not on the ground goes on to the later
  // checks.
  if (type == BT::Sleep && QVFieldBufferMgr::GetFieldBuffer(BT::ElectricTerrain, this) && IsInGround(this)) {
    Tip(Localization::Format("BATTLE_TIP_0037", MarkupName()), nullptr);
    return nullptr;
  }
  if (store->IsMythicalPveImmuneBuff(type, m_eCamp) || store->IsGuildPveImmuneBuff(type, m_eCamp)) {
    Tip(Localization::Format("BATTLE_TIP_0035", MarkupName(), BT::GetBuffName(type)), this);
    return nullptr;
  }
  if (GetEquipmentType() == kEquipColorfulDefence) {
    const int32_t before = m_colorfulDenfenceTimes--;
    if (before > 0 && BT::IsExceptionBuffer(type))
      Tip(Localization::Format("BATTLE_DLG_EQ_00046", MarkupName()), nullptr);
  }
  if (std::string immune; QVGameEntityUtils::IsBufferImmuneBuffer(this, info, immune)) {
    Tip(immune, nullptr);
    return nullptr;
  }
  // The order matters: BerriesCanStopBuffer only asks, and notes the condition in m_cureType,
  // while ConsumeBerries really eats the berry. It stands last so that no berry is lost on an
  // effect it cannot stop.
  if (BerriesCanStopBuffer(type) && !IsExistBuffer(BT::KnockOff) && ConsumeBerries()) return nullptr;
  if (GetCharacteristicId() == Ch::StrawDragon && BT::IsExceptionBuffer(type) && creator && creator != this &&
      QVGameUtils::ProbabilityHappend(QVCharacteristicMgr::GetCharacteristicSpeArg(Ch::StrawDragon, 0))) {
    Tip(Localization::Format("BATTLE_DLG_1032_1", MarkupName()), nullptr);
    // The effect goes back with this creature as its creator, a rate of 1 and no ability check
    // beforehand, but it still passes the other creature's own gate in AddBufferInner.
    creator->AddBufferDynamic(type, -1, this, 1, 0, false, false, 0);
    return nullptr;
  }
  if (creator && creator != this && GetEquipmentType() == kEquipAbilityDownSwap && BT::IsReduceAbilityBuffer(type)) {
    // A raising type lies 1000 above its lowering one, so the swap shifts the type and flips the
    // sign: a value of -1 becomes 1. It must happen before the search below, so that a raise
    // already present is the one restarted.
    info.m_buffType = type + 1000;
    info.m_buffValue = -info.m_buffValue;
    Tip(Localization::Format("BATTLE_DLG_EQ_0019", MarkupName()), nullptr);
  }

  // The same type and id is never listed twice through here: the existing effect restarts with the
  // new info, and the caller gets that one back.
  if (QVCharacterBuffer* existing = FindBuffer(info.m_buffType, info.m_id)) {
    existing->RestartBuff(&info, creator);
    return existing;
  }

  CheckAndCreateCommonBuffEff(info.m_buffType);
  CheckAndCreateCommonDebuffEff(info.m_buffType);

  const int32_t kind = info.m_buffType;
  if (BT::IsFieldBufferType(kind)) {
    QVFieldBufferMgr* field = QVFieldBufferMgr::Instance();
    // The effect belongs to the creator's side, not to that of the creature it was added to;
    // without a creator it falls to this creature's side.
    QVBattlePlayerEntity* side = creator ? creator->GetPlayerEntity() : m_playerEntity;
    const int32_t battleIndex = side ? side->GetBattleIndex() : GetBattleIndex();
    const int32_t turn = QVBattleDataMgr::m_staTurnCount;
    if (kind == BT::Uproar && field->IsFindBuffer(GetBattleIndex(), BT::Uproar)) return nullptr;
    field->CreateFieldBuffer(battleIndex, kind, info.m_durationTurn, turn, creator);
    // QuickGuard also covers the team mate, whose side has its own index and so needs an entry of
    // its own.
    if (kind == BT::QuickGuard && side && side->m_teamMatePlayerEntity)
      field->CreateFieldBuffer(side->m_teamMatePlayerEntity->GetBattleIndex(), kind, info.m_durationTurn, turn,
                               creator);
    // Null although the effect now exists: it lives in the field manager and there is no entry in
    // m_buffList to return.
    return nullptr;
  }

  // The delayed attacks have kinds of their own only on a side.
  std::unique_ptr<QVCharacterBuffer> plain;
  // These two get a plain base object made in advance; for the other kinds the pointer passed to
  // Attach stays null.
  if (kind == BT::DoomDesire || kind == BT::FutureSight) plain = std::make_unique<QVCharacterBuffer>();
  std::unique_ptr<QVCharacterBuffer> buffer = QVCharacterBuffer::Attach(gameObject(), this, std::move(info), creator, std::move(plain));
  // Taken before the list receives ownership. The list owns the effect from then on, so the
  // returned pointer is good only while the entry stays there. As info has been moved away too,
  // the code below works with kind.
  QVCharacterBuffer* added = buffer.get();
  m_buffList.push_back(std::move(buffer));
  if (GetCharacteristicId() == Ch::QuickFeet && BT::IsExceptionBuffer(kind))
    Tip(Localization::Format("BATTLE_DLG_130", MarkupName()), nullptr);
  return added;
}

bool QVCharacterEntity::TypeImmuneBuffer(int32_t buffertype) const {
  switch (buffertype) {
    case BT::Burn: return HasElement(kElementFire);
    case BT::Freeze: return HasElement(kElementIce);
    case BT::Paralysis: return HasElement(kElementElectric);
    case BT::Poison:
      // The added third element does not count here.
      return m_element1 == kElementPoison || m_element1 == kElementSteel || m_element2 == kElementPoison ||
             m_element2 == kElementSteel;
    default: return false;
  }
}

// Returns true when the effect is to be refused. Freeze is refused without a message in either of
// the two strong sunlight weathers; otherwise a creature holds one condition at a time, and the
// message tells whether the new one is the same or another.
bool QVCharacterEntity::ExceptionBuffHandle(int32_t buffertype) {
  if (buffertype == BT::Freeze) {
    const auto weather = WeatherMgr::GetCurrBattleWeather(this);
    if (weather == WeatherMgr::BWIntenseSunlight || weather == WeatherMgr::BWExtremelyHarshSunlight) return true;
  }
  // Yawn is no condition itself but is refused like one, so it cannot be put on a creature that
  // already has a condition.
  if (!BT::IsExceptionBuffer(buffertype) && buffertype != BT::Yawn) return false;
  QVCharacterBuffer* existing = FindExpceptionDebuffer();
  if (!existing) return false;
  const int32_t old = existing->GetBuffType();
  QVGameUtils::ShowBattleTipsMade(
      [&] {
        if (old == buffertype)
          return Localization::Format("BATTLE_DLG_BUFFER_03", MarkupName(), BT::GetBuffName(buffertype));
        return Localization::Format("BATTLE_DLG_BUFFER_11", MarkupName(), BT::GetBuffName(old),
                                    BT::GetBuffName(buffertype));
      },
      nullptr);
  return true;
}

bool QVCharacterEntity::BerriesCanStopBuffer(int32_t buffertype) {
  // Mostly no berry is held: that is asked first.
  if (!m_autoUseBerries || !m_autoUseBerries->m_medicineEffectInfo || BerriesHaveUsed || IsExistBuffer(BT::Embargo) ||
      QVFieldBufferMgr::Instance()->IsExistBuffer(BT::MagicRoom))
    return false;
  switch (m_autoUseBerries->m_medicineEffectInfo->m_effectId) {
    case kBerryParalysis: return buffertype == BT::Paralysis;
    case kBerryBurn: return buffertype == BT::Burn;
    case kBerryFreeze: return buffertype == BT::Freeze;
    case kBerryPoison: return buffertype == BT::Poison;
    case kBerrySleep: return buffertype == BT::Sleep && GetCharacteristicId() != Ch::Comatose;
    case kBerryAll:
      if (!BT::IsExceptionBuffer(buffertype)) return false;
      // ConsumeBerries needs this later: the berry against all conditions does not reveal by its
      // own effect number which one it stopped.
      m_cureType = buffertype;
      return true;
    default: return false;
  }
}

// Marks the berry as eaten, announces it and triggers the abilities that react to eating. The
// benefit itself is the caller's job: AddBufferInner drops the effect, BerriesAutoAddHp adds the
// HP. All refusals stand before BerriesHaveUsed is set, so a refused berry can be tried again.
bool QVCharacterEntity::ConsumeBerries() {
  if (BerriesHaveUsed) return false;  // a berry is eaten once
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  if (QVCharacterEntity* o = store->GetCurrOpponentByCharacteristic(Ch::Unnerve, GetBattleIndex())) {
    Tip(Localization::Format("BATTLE_DLG_202", o->MarkupName(), MarkupName()), nullptr);
    return false;
  }
  if (QVCharacterEntity* o = store->GetCurrOpponentByCharacteristic(Ch::Deterrence, GetBattleIndex())) {
    Tip(Localization::Format("BATTLE_DLG_1002", o->MarkupName(), MarkupName()), nullptr);
    return false;
  }
  if (!m_autoUseBerries) return false;
  const int32_t effect = m_autoUseBerries->m_medicineEffectInfo ? m_autoUseBerries->m_medicineEffectInfo->m_effectId : 0;
  // HealBlock holds back only the HP berry; those against conditions can still be eaten.
  if (effect == kBerryHp && IsExistBuffer(BT::HealBlock)) return false;
  BerriesHaveUsed = true;
  const std::string& berry = m_autoUseBerries->m_name;
  std::string text;
  if (effect == kBerryHp) {
    text = Localization::Format("BATTLE_AUTO_USE_BERRIES_TIPS2", MarkupName(), berry,
                                m_autoUseBerries->m_medicineEffectInfo->m_hpCoverVal);
  } else if (effect >= kBerryParalysis && effect <= kBerryAll) {
    // Indexed by the distance from kBerryParalysis: 4015 - 4013 = 2 gives Freeze. The berry
    // against all conditions, 4018, would fall past the end and takes m_cureType instead.
    static constexpr int32_t kCured[] = {BT::Paralysis, BT::Burn, BT::Freeze, BT::Poison, BT::Sleep};
    const int32_t cured = effect == kBerryAll ? m_cureType : kCured[effect - kBerryParalysis];
    text = Localization::Format("BATTLE_AUTO_USE_BERRIES_TIPS1", MarkupName(), berry, BT::GetBuffName(cured));
  }
  Tip(text, nullptr);
  const int32_t ability = GetCharacteristicId();
  if (ability == Ch::Unburden) {
    // Set from the default speed rather than the current one, so any change made to m_speed before
    // is replaced, not doubled.
    m_speed = m_defaultSpeed * 2;
    Tip(Localization::Format("BATTLE_DLG_103", MarkupName()), this);
    return true;
  }
  if (ability == Ch::CheekPouch) {
    // A third of full HP, on top of what the berry itself gives: 100 for a creature with 300.
    AddCurrHp(static_cast<int64_t>(m_defaultHp / 3), true, true, true);
    Tip(Localization::Format("BATTLE_DLG_301", MarkupName()), this);
  }
  return true;
}

void QVCharacterEntity::AddBuffListNow(const std::vector<LocalDataProto::QVCharacterProfBuffInfo>& buffList,
                                       QVCharacterEntity* creator, int32_t skillpower) {
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  for (const auto& record : buffList) {
    // AddBufferInner asks this again, but here it comes before the roll, so the immunity is
    // announced even for an effect that would have missed.
    if (store->IsMythicalPveImmuneBuff(record.m_buffType, m_eCamp) ||
        store->IsGuildPveImmuneBuff(record.m_buffType, m_eCamp)) {
      Tip(Localization::Format("BATTLE_TIP_0035", MarkupName(), BT::GetBuffName(record.m_buffType)), nullptr);
      continue;
    }
    float roll = record.m_rate;
    // A lower roll hits more easily, so halving it doubles the chance: with a hit rate of 0.3, a
    // roll of 0.5 misses but becomes 0.25 and hits. Only skills with power profit.
    if (creator && skillpower > 0 && creator->GetCharacteristicId() == Ch::SereneGrace) roll = roll / 2;
    // A roll equal to the hit rate still hits.
    if (roll > record.m_hitRate) continue;
    if (QVCharacteristicMgr::PreAddBuffCharacteristicProc(record, creator, this, skillpower, false))
      continue;
    AddBuffer(record, creator, skillpower);
  }
}

void QVCharacterEntity::AddBufferList(const std::vector<LocalDataProto::QVCharacterProfBuffInfo>& buffList,
                                      QVCharacterEntity* creator, int32_t skillpower) {
  // Mostly the list is empty: the application stays out of line.
  if (buffList.empty()) return;
  [&] [[gnu::noinline]] () {
    // At once, on or off the field: a routine would run this same step when
    // started and then only wait out a frame with nothing after it. Applied
    // from a copy, as the list may belong to a projectile it ends; the copy
    // is kept from one call to the next, and a call made while one applies
    // makes its own.
    static std::vector<LocalDataProto::QVCharacterProfBuffInfo> kept;
    static bool keptInUse = false;
    // Reached when applying an effect leads to another list. This branch returns before Hold
    // exists, so the inner call cannot clear the flag while the outer one is still walking through
    // kept.
    if (keptInUse) {
      AddBuffListNow(std::vector(buffList), creator, skillpower);
      return;
    }
    // Frees the kept copy on every way out of the block, an exception included; a flag left set
    // would make all later calls build their own copy.
    struct Hold {
      ~Hold() { keptInUse = false; }
    } hold;
    keptInUse = true;
    kept.assign(buffList.begin(), buffList.end());
    AddBuffListNow(kept, creator, skillpower);
  }();
}

// Takes a copy of the info, with the creature as its own creator. None of the checks in
// AddBufferInner run, and the effect goes into m_passiveBuffList, so code walking m_buffList does
// not meet it.
void QVCharacterEntity::AddPassiveBuff(const QVCharacterBuffer::Info* info) {
  if (!info) return;
  m_passiveBuffList.push_back(
      QVCharacterBuffer::Attach(gameObject(), this, QVCharacterBuffer::Info(*info), this,
                                std::make_unique<QVCharacterBuffer>()));
}
