// Skills that call other skills (Metronome, Assist, Sleep Talk, Mirror Move,
// Me First, Mimic) and the per-skill conditions checked once the action's
// targets are known. Draws come from the battle's seeded stream so both
// clients of a real-time battle call the same skill.

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_rules.h"
#include "client/battle/flow/qv_effect_property.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/ui/qv_timer_mgr.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

namespace {

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;
using S = QVSkillIds;
using W = WeatherMgr;
using Entity = QVCharacterEntity;
using Skill = Entity::Skill;

// Metronome draws an id as this value plus a random offset below kSkillIdCount, so the ids in
// kAllSkillIds must run on from here without gaps for each draw to name a skill.
constexpr int32_t kFirstSkillId = 400100001;
constexpr int32_t kSkillIdCount = static_cast<int32_t>(std::size(QVSkillIds::kAllSkillIds));
// Redraws before Metronome gives up on finding a skill that fits.
constexpr int32_t kMaxMetronomeDraws = kSkillIdCount;
constexpr int32_t kItemTypeFruit = 14;
constexpr int32_t kStatus = static_cast<int32_t>(QVSkillInfo::ClassType::E_STATUS);

// Only the active list is searched; the special skills and passives are kept in other lists and do
// not count as known.
bool Knows(const Entity& c, int32_t skillId) {
  return std::any_of(c.m_activeSkillInfoList.begin(), c.m_activeSkillInfoList.end(), Entity::SkillIdMatch{skillId});
}

Skill CreateOrEmber(int32_t id) {
  QVSkillDataMgr* data = QVSkillDataMgr::SharedInstance();
  // An id without a record falls back to Ember. The result can still be empty when Ember has no
  // record either, and TakeCalledSkill deals with that.
  if (Skill s = data->CreateSkillInfo(id)) return s;
  return data->CreateSkillInfo(S::Ember);
}

QVCombatantList TargetsOf(const Entity& c) {
  // The list comes back as a copy, so it stays usable when the combatant's own target list is
  // replaced; no list gives an empty one.
  return c.F_GetTargetList() ? *c.F_GetTargetList() : QVCombatantList{};
}

Entity* FirstTarget(const Entity& c) {
  // Null can mean no list, an empty list or an empty first entry, and callers cannot tell these
  // apart.
  const auto& list = c.F_GetTargetList();
  return list && !list->empty() ? list->front() : nullptr;
}

// A clip's length at the model's playback speed; 0 without the model or
// the clip.
float GetAnimationStateLength(std::string_view clipName, const QVAnimation* animation) {
  if (!animation || !animation->HasClip(clipName)) return 0;
  // A clip of 2 seconds at speed 2 lasts 1 second. The lower bound on the speed prevents a
  // division by zero when the model is paused.
  return animation->ClipLength(clipName) / std::max(animation->speed, 1e-3f);
}

// The first calling steps: the calling skill's effect (and its sound when
// asked); the length of its clip comes back.
float BeginCalling(Entity& user, const QVSkillInfo& caller, bool withSound) {
  // The effect is started under the caller's own id, and the Stop functions at the end of the file
  // switch it off by that same id, so the two must agree.
  if (user.m_eCamp == CampType::E_PLAYER)
    QVEffectProperty::ActiveEffListLeft(user.m_activeSkillEffectList, true, caller.m_id, false);
  else
    QVEffectProperty::ActiveEffListRight(user.m_activeSkillEffectList, true, caller.m_id, false);
  if (withSound && caller.m_inActionSoundInfo) user.DelayToPlaySound(caller.m_inActionSoundInfo.get());
  return GetAnimationStateLength(caller.m_animName, user.m_animation.Get());
}

// Turns the calling skill's effect off once its clip has played.
void StopCallingEffectAfter(Entity& user, float seconds, void (Entity::*stop)()) {
  if (!QVTimerMgr::m_self) {
    (user.*stop)();  // no clock to wait on: off at once
    return;
  }
  // The timer may fire after the combatant is gone. It therefore holds a handle, not a pointer,
  // and does nothing when the handle gives back null.
  engine::Handle<Entity> handle(&user);
  QVTimerMgr::StartTimer(QVTimerID::E_STOP_ACTIVEEFFECT, seconds, [handle, stop] {
    if (Entity* c = handle.Get()) (c->*stop)();
  });
}

// The called skill becomes the current one; none keeps the calling skill and
// blocks the action.
bool TakeCalledSkill(Entity& user, Skill called, int32_t callerId) {
  if (!called) {
    engine::Debug::LogError("Skill " + std::to_string(callerId) + " of " + user.m_characterName +
                            ": no skill record to call; the action is blocked");
    return false;
  }
  // The mark is set before the move, which leaves called empty. Replacing the current skill may
  // release the calling one, so callers spend its PP before they come here. The target list is not
  // touched; callers rebuild it where they need to.
  called->StartByOtherSKill = true;
  user.m_currUseSkillInfo = std::move(called);
  return true;
}

// kPass leaves the verdict as it came in and kFail clears it, and both go on to the forced-escape
// check. kBlockAndStop clears it and skips that check. kAllow sets it to true even if it came in
// false.
enum class Check { kPass, kFail, kBlockAndStop, kAllow };

// PreHandleSpeSkill builds this and turns an empty target away for every skill but Mirror Move,
// which is why other rows can use target without testing it.
struct Ctx {
  Entity& user;
  QVSkillInfo& skill;
  Entity* target;  // may be none only for rows that say so
};
using Row = std::function<Check(Ctx&)>;

Check FailIf(bool failed) { return failed ? Check::kFail : Check::kPass; }

// A missing combatant counts as not having the buffer, so a row that requires a buffer on its
// target fails without one.
bool HasBuffer(const Entity* c, int32_t type) { return c && c->IsExistBuffer(type); }

// The pointer leads into the combatant's history and is valid only until that list changes; null
// means no target or no skill used yet.
const Entity::UsedSkill* LastUse(const Entity* c) {
  return c && !c->UsedSkillList().empty() ? &c->UsedSkillList().back() : nullptr;
}

// The level on the card comes first, and GetLv is used only for a combatant without a card.
int32_t CardLevel(const Entity& c) { return c.m_cardInfo ? c.m_cardInfo->level : c.GetLv(); }

bool HoldsBerry(const Entity& c) {
  if (!c.m_cardInfo) return false;
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  // Each equipment entry of the card is looked up by its position, and a single item of the fruit
  // type is enough. Positions without an item record are passed over.
  return std::any_of(c.m_cardInfo->equipments.begin(), c.m_cardInfo->equipments.end(), [&](const auto& e) {
    const LocalDataProto::QVLocalItemInfo* item = source.GetEquipmentItemAt(*c.m_cardInfo, e.pos);
    return item && item->m_type == kItemTypeFruit;
  });
}

bool WeatherIsOneOf(const Entity& c, std::initializer_list<int32_t> weathers) {
  const int32_t w = W::GetCurrBattleWeather(&c);
  return std::find(weathers.begin(), weathers.end(), w) != weathers.end();
}

// The skill fails when its own weather is already up, and also under any of the three other
// weathers listed, which a weather skill therefore cannot replace.
Row WeatherSkill(int32_t same) {
  return [same](Ctx& c) {
    return FailIf(WeatherIsOneOf(c.user, {same, W::BWExtremelyHarshSunlight, W::BWHeavyRain, W::BWStrongWinds}));
  };
}

Check SleepTalk(Ctx& c) {
  Entity& u = c.user;
  // Being awake stops the whole check at once, while having no skill to call is an ordinary
  // failure.
  if (!u.IsExistBuffer(BT::Sleep)) return Check::kBlockAndStop;
  std::vector<Skill> candidates;
  for (const Skill& s : u.m_activeSkillInfoList)
    if (s && !QVSkillInfo::IsNotCopyBySleepTalk(s->m_id)) candidates.push_back(s);
  if (candidates.empty()) return Check::kFail;
  // The index goes straight into the list, so the list must not be empty here; the test above
  // ensures it. Each candidate has one entry and so an equal share of the draw.
  Skill picked = candidates[QVGameUtils::Random(static_cast<int32_t>(candidates.size()))];
  const float length = BeginCalling(u, c.skill, false);
  StopCallingEffectAfter(u, length, &Entity::StopSleepTalkEffect);
  // Sleep Talk pays the PP while it is still the current skill, and the picked skill is marked so
  // that it takes none of its own.
  c.skill.ConsumePP(&u, TargetsOf(u));
  picked->NoComsumePPValue(true);
  TakeCalledSkill(u, std::move(picked), S::SleepTalk);
  // The targets were found for Sleep Talk, so they are looked up again for the skill that has
  // taken its place.
  u.m_targetList = u.FindTargetList(u.m_currUseSkillInfo.get(), true);
  return Check::kPass;
}

Check MirrorMove(Ctx& c) {
  Entity& u = c.user;
  // Mirror Move is the one row that can run without a target. It then passes without calling
  // anything and without spending PP.
  if (!c.target) return Check::kPass;
  const Entity::UsedSkill* last = LastUse(c.target);
  if (!last) return Check::kFail;
  const float length = BeginCalling(u, c.skill, false);
  const int32_t id = last->UseSkillId;
  if (QVSkillInfo::SkillNotUseByMirrorMove(id)) {
    // The calling effect is already running at this point, so this exit has to switch it off as
    // well.
    StopCallingEffectAfter(u, length, &Entity::StopMirrorMoveEffect);
    return Check::kFail;
  }
  c.skill.ConsumePP(&u, TargetsOf(u));
  Skill copied = c.target->GetSkillInfoBySkillId(id);
  if (!copied) {
    copied = QVSkillDataMgr::SharedInstance()->CreateSkillInfo(id);
    if (copied) u.m_currUseSkillType = copied->m_classType;
  }
  Check result = Check::kPass;
  if (copied) {
    copied->NoComsumePPValue(true);
    TakeCalledSkill(u, std::move(copied), S::MirrorMove);
    u.m_targetList = u.FindTargetList(u.m_currUseSkillInfo.get(), false);
  } else {
    // The empty skill is passed on purpose to have the missing record logged. Mirror Move stays
    // the current skill, and its PP has already been spent.
    TakeCalledSkill(u, nullptr, S::MirrorMove);
    result = Check::kFail;
  }
  StopCallingEffectAfter(u, length, &Entity::StopMirrorMoveEffect);
  return result;
}

Check Mimic(Ctx& c) {
  Entity& u = c.user;
  const Entity::UsedSkill* last = LastUse(c.target);
  // An empty target also ends here, because LastUse gives null for it; the lines below can then
  // use the target directly.
  if (!last) return Check::kFail;
  const int32_t id = last->UseSkillId;
  if (QVSkillInfo::SkillNotUseByMimic(id) || Knows(u, id)) return Check::kFail;
  const Skill theirs = c.target->GetSkillInfoBySkillId(id);
  // When the target used a skill it does not hold itself, nothing is learned and the verdict stays
  // as it was.
  if (!theirs) return Check::kPass;
  auto& slots = u.m_activeSkillInfoList;
  const auto slot = std::find_if(slots.begin(), slots.end(), Entity::SkillIdMatch{S::Mimic});
  if (slot == slots.end()) {
    engine::Debug::LogError("Mimic: " + u.m_characterName + " knows no Mimic slot to replace");
    return Check::kPass;
  }
  // The target's skill is cloned so that refilling its PP and changing its owner leave the
  // target's own untouched. A skill with at most 15 PP is learned with 15, however many the target
  // has left.
  Skill learned = theirs->Clone();
  learned->m_currPPVal = learned->m_maxPPVal;
  learned->Owner(&u);
  *slot = std::move(learned);
  events::Messenger::Broadcast<Entity*>(QVMacro::CST_BATTLE_UPDATE_CURR_ENTITY, &u);
  return Check::kPass;
}

Check MeFirst(Ctx& c) {
  Entity& u = c.user;
  const QVBattlePlayerEntity* side = c.target->GetPlayerEntity();
  const Skill& theirs = c.target->GetCurrUseSkillInfo();
  // The target must still have its action ahead and have picked a skill with power above 0;
  // otherwise there is nothing to get ahead of. A target without a side counts as not having
  // acted.
  if ((side && side->m_hadDoThisAction) || !theirs || theirs->m_skillPower <= 0) return Check::kFail;
  c.skill.ConsumePP(&u, TargetsOf(u));
  Skill copied = CreateOrEmber(theirs->m_id);
  if (!copied) return TakeCalledSkill(u, nullptr, S::MeFirst) ? Check::kPass : Check::kFail;
  u.m_currUseSkillType = copied->m_classType;
  // The power is raised on a skill newly made from its id, so the target's own keeps its value: 80
  // becomes 120 here.
  copied->m_skillPower *= 1.5f;
  TakeCalledSkill(u, std::move(copied), S::MeFirst);
  return Check::kPass;
}

using RowTable = std::unordered_map<int32_t, Row>;

void AddRows(RowTable& t, std::initializer_list<int32_t> ids, const Row& row) {
  // The row is copied for each id, and a later entry for the same id would replace an earlier one.
  for (int32_t id : ids) t[id] = row;
}

[[gnu::cold, gnu::noinline]] RowTable MakeRows() {
  RowTable t;
  AddRows(t,
          {S::Absorb, S::MegaDrain, S::LeechLife, S::GigaDrain, S::DrainPunch, S::HornLeech, S::ParabolicCharge,
           S::DrainingKiss, S::OblivionWing},
          [](Ctx& c) { return FailIf(c.user.IsExistBuffer(BT::HealBlock)); });
  AddRows(t, {S::Protect, S::Detect, S::KingShield, S::SpikyShield}, [](Ctx& c) {
    Entity& u = c.user;
    // The user who acts last fails before any draw is made, so the random stream does not move on
    // in that case.
    if (u.m_isLastAttacker || !QVGameUtils::ProbabilityHappend(u.m_LastProtectBufferRate)) return Check::kFail;
    // The rate starts at 1 in SetUp and halves with each success, so successive chances are 1, 0.5
    // and 0.25. A failure does not change it here.
    u.m_LastProtectBufferRate *= 0.5f;
    return Check::kPass;
  });
  t[S::Endure] = [](Ctx& c) {
    const auto& history = c.user.UsedSkillList();
    // The entry before the last one decides, so a history of fewer than two entries passes.
    if (history.size() < 2) return Check::kPass;
    const Entity::UsedSkill& before = history[history.size() - 2];
    if (!qv_ability::AnyOf(before.UseSkillId, {S::Protect, S::Detect, S::Endure, S::KingShield, S::SpikyShield}))
      return Check::kPass;
    // Only a guarding skill that worked makes Endure uncertain. After a failed one it passes with
    // no draw, and after a successful one it has a chance of one half.
    if (before.IsFaild) return Check::kPass;
    return FailIf(!QVGameUtils::ProbabilityHappend(0.5f));
  };
  AddRows(t, {S::DreamEater, S::Nightmare}, [](Ctx& c) { return FailIf(!HasBuffer(c.target, BT::Sleep)); });
  t[S::Snore] = [](Ctx& c) { return FailIf(!c.user.IsExistBuffer(BT::Sleep)); };
  t[S::SleepTalk] = SleepTalk;
  AddRows(t, {S::Foresight, S::MiracleEye}, [](Ctx& c) {
    return FailIf(HasBuffer(c.target, BT::Foresight) || HasBuffer(c.target, BT::MiracleEye));
  });
  // Counts of 0 to 2 may still be raised. Spit Up and Swallow below need at least 1.
  t[S::Stockpile] = [](Ctx& c) { return FailIf(c.user.m_stockpileCount >= 3); };
  AddRows(t, {S::SpitUp, S::Swallow}, [](Ctx& c) { return FailIf(c.user.m_stockpileCount == 0); });
  AddRows(t, {S::FakeOut, S::MatBlock}, [](Ctx& c) { return FailIf(c.user.m_battleTurnCount != 2); });
  // Equal levels pass: a target of level 50 can be hit by a user of level 50, but one of level 51
  // cannot.
  t[S::Fissure] = [](Ctx& c) { return FailIf(CardLevel(*c.target) > CardLevel(c.user)); };
  t[S::Teleport] = [](Ctx& c) {
    return FailIf(c.user.IsExistBuffer(BT::PartiallyTrapped) || c.user.IsExistBuffer(BT::Ingrain));
  };
  t[S::Mimic] = Mimic;
  t[S::MirrorMove] = MirrorMove;
  t[S::Rest] = [](Ctx& c) {
    Entity& u = c.user;
    const QVBattlePlayerEntity* side = u.GetPlayerEntity();
    return FailIf(u.IsExistBuffer(BT::HealBlock) ||
                  QVFieldBufferMgr::Instance()->IsFindBuffer(u.GetBattleIndex(), BT::Uproar) ||
                  (side && side->IsOursideExistCharacteristic(Ch::SweetVeil)));
  };
  t[S::Substitute] = [](Ctx& c) {
    Entity& u = c.user;
    // With a substitute already out, the row only shows its avatar again and ends the check at
    // once.
    if (u.IsHaveSubstitute()) {
      u.ShowSubstituteAvatar();
      return Check::kBlockAndStop;
    }
    // Exactly a quarter is not enough: with a full HP of 100, the skill fails at 25 and passes at
    // 26.
    return FailIf(u.GetCurrHp() <= u.GetDefaultHp() / 4);
  };
  t[S::Conversion2] = [](Ctx& c) {
    const Entity::UsedSkill* last = LastUse(c.target);
    if (!last) return Check::kFail;
    const Skill record = QVSkillDataMgr::SharedInstance()->CreateSkillInfo(last->UseSkillId);
    // Without a record for the last skill the row passes; it fails only when the skill is known
    // and no type is found for its element.
    return FailIf(record && QVGameUtils::FindTypeOppressive(record->m_elementType) == -1);
  };
  t[S::Spite] = [](Ctx& c) {
    const Entity::UsedSkill* last = LastUse(c.target);
    // These two special skills are held with 0 PP, so there is nothing for Spite to take.
    if (!last || last->UseSkillId == S::Struggle || last->UseSkillId == S::NoPropertySkill) return Check::kFail;
    const Skill record = c.target->GetSkillInfoById(last->UseSkillId);
    return FailIf(record && record->m_currPPVal <= 0);
  };
  t[S::BellyDrum] = [](Ctx& c) {
    // Exactly half is enough: with a full HP of 100, the skill passes at 50 and fails at 49. An
    // attack level of 6 or more fails whatever the HP.
    return FailIf(c.user.GetCurrHp() < c.user.GetDefaultHp() / 2 || c.user.AttackLevel() >= 6);
  };
  t[S::PainSplit] = [](Ctx& c) { return FailIf(c.target->IsHaveSubstitute()); };
  t[S::Encore] = [](Ctx& c) {
    const Entity::UsedSkill* last = LastUse(c.target);
    return FailIf(!last || c.target->IsExistBuffer(BT::Encore) || c.skill.m_skillType == 1 ||
                  QVSkillInfo::SkillLoseBySkillEncore(last->UseSkillId));
  };
  t[S::SunnyDay] = WeatherSkill(W::BWIntenseSunlight);
  t[S::Sandstorm] = WeatherSkill(W::BWSandstorm);
  t[S::Hail] = WeatherSkill(W::BWHail);
  t[S::FocusPunch] = [](Ctx& c) {
    // Injuries from other turns are skipped, and a turn with no injury entry passes.
    for (const Entity::Injury& injury : c.user.InjuryList())
      if (injury.Round == QVBattleDataMgr::m_staTurnCount) return FailIf(injury.InjuryValue > 0);
    return Check::kPass;
  };
  // The target must have strictly more HP than the user, so equal HP fails.
  t[S::Endeavor] = [](Ctx& c) { return FailIf(c.target->GetCurrHp() <= c.user.GetCurrHp()); };
  t[S::MeFirst] = MeFirst;
  t[S::LastResort] = [](Ctx& c) {
    const auto& skills = c.user.m_activeSkillInfoList;
    // There must be another skill besides this one, and each other skill must have been used: with
    // three others and two of them used, it still fails.
    if (skills.size() <= 1) return Check::kFail;
    return FailIf(std::any_of(skills.begin(), skills.end(), [&](const Skill& s) {
      return s && s->m_id != S::LastResort && !c.user.IsInUsedSkillList(s->m_id);
    }));
  };
  t[S::SuckerPunch] = [](Ctx& c) {
    const QVBattlePlayerEntity* side = c.target->GetPlayerEntity();
    const Skill& theirs = c.target->GetCurrUseSkillInfo();
    // The target must still be about to act, and with a skill that is not a status skill; having
    // picked none also fails.
    return FailIf((side && side->m_hadDoThisAction) || !theirs || theirs->m_classType == kStatus);
  };
  t[S::MagnetRise] = [](Ctx& c) {
    const Entity& u = c.user;
    return FailIf(u.GetCharacteristicId() == Ch::Levitate || QVFieldBufferMgr::Instance()->IsExistBuffer(BT::Gravity) ||
                  u.IsExistBuffer(BT::Fly) || u.IsExistBuffer(BT::SmackDown) || u.IsExistBuffer(BT::Ingrain));
  };
  t[S::Captivate] = [](Ctx& c) {
    const int32_t mine = c.user.GetGender();
    const int32_t theirs = c.target->GetGender();
    return FailIf(mine == theirs || mine == 0 || theirs == 0);
  };
  t[S::Telekinesis] = [](Ctx& c) {
    const int32_t species = c.target->m_localCharacter.m_id;
    return FailIf(species == 170100057 || species == 170100058);
  };
  t[S::Synchronoise] = [](Ctx& c) { return FailIf(!c.target); };
  t[S::Entrainment] = [](Ctx& c) {
    const int32_t ability = c.user.GetCharacteristicId();
    if (qv_ability::AnyOf(ability, {Ch::Illusion, Ch::Trace, Ch::FlowerGift, Ch::Imposter, Ch::PowerofAlchemy,
                                       Ch::Receiver, Ch::Disguise, Ch::PowerConstruct}))
      return Check::kFail;
    // This row does the skill's work itself by writing the user's characteristic onto the target,
    // and its kAllow overrides a verdict that came in as false.
    c.target->SetCurrCharacteristicId(ability);
    return Check::kAllow;
  };
  t[S::ReflectType] = [](Ctx& c) {
    if (c.user.GetElement1() >= 0 && c.user.GetElement2() >= 0) return Check::kFail;
    c.user.ChangeElement1(c.target->GetElement1());
    return Check::kAllow;
  };
  t[S::Belch] = [](Ctx& c) { return FailIf(!HoldsBerry(c.user)); };
  t[S::VenomDrench] = [](Ctx& c) { return FailIf(!HasBuffer(c.target, BT::Poison)); };
  t[S::Powder] = [](Ctx& c) {
    return FailIf(c.target->HasElement(QVVXElementTypes::E_GRASS) ||
                  c.target->GetCharacteristicId() == Ch::Overcoat);
  };
  return t;
}
// Built once; the builder out of line lets asking cost only a test.
const RowTable& Rows() {
  static const RowTable table = MakeRows();
  return table;
}

// The table's ids by their low ten bits: a skill whose bit is clear has no
// row, and most uses are answered without the table's look-up.
class RowIds {
 public:
  RowIds() {
    // The bits are taken from the finished table, so a new row in MakeRows is covered without any
    // change here.
    for (const auto& entry : Rows()) m_bits[Slot(entry.first) / 64] |= std::uint64_t{1} << (Slot(entry.first) % 64);
  }
  // A clear bit is a sure no, but a set bit only means perhaps: ids that lie 1024 apart share one,
  // so FindRow still has to search the table.
  bool MayHold(std::int32_t id) const { return (m_bits[Slot(id) / 64] >> (Slot(id) % 64)) & 1; }

 private:
  // The cast to unsigned keeps the slot between 0 and 1023 even for a negative id. For example,
  // 400100001 gives slot 673, which is bit 33 of word 10.
  static std::uint32_t Slot(std::int32_t id) { return static_cast<std::uint32_t>(id) % 1024; }
  std::uint64_t m_bits[16] = {};
};

const Row* FindRow(std::int32_t id) {
  static const RowIds ids;
  if (!ids.MayHold(id)) return nullptr;
  const auto row = Rows().find(id);
  return row == Rows().end() ? nullptr : &row->second;
}

}  // namespace

bool QVCharacterEntity::HandleMetronome(QVSkillInfo* skill) {
  // True tells the caller to carry on, which is the answer for any skill that is not Metronome.
  if (!skill || skill->m_id != S::Metronome) return true;
  // Out of line: nearly every skill is another.
  return [this, skill] [[gnu::noinline]] () {
    const float length = BeginCalling(*this, *skill, true);
    int32_t id = 0;
    // The loop ends at the first id that fits, and the bound stops it when none does. How many
    // draws it takes depends on the skills the user knows, so those must match on both clients for
    // the stream to stay in step.
    for (int32_t draw = 0; draw < kMaxMetronomeDraws && id == 0; ++draw) {
      const int32_t drawn = kFirstSkillId + QVGameUtils::Random(kSkillIdCount);
      if (!QVSkillInfo::IsNotCopyByMetronome(drawn) && !Knows(*this, drawn)) id = drawn;
    }
    if (id == 0) {
      engine::Debug::LogError("Metronome of " + m_characterName + ": no skill fitted in " +
                              std::to_string(kMaxMetronomeDraws) + " draws; Ember is called");
      id = S::Ember;
    }
    StopCallingEffectAfter(*this, length, &QVCharacterEntity::StopMetronomeEffect);
    skill->ConsumePP(this, TargetsOf(*this));
    Skill called = CreateOrEmber(id);
    if (called) called->CopyByMetronome(true);
    // This is false only when neither the drawn skill nor Ember has a record; the PP has been
    // spent by then. Unlike Assist, the target list is left as it is.
    return TakeCalledSkill(*this, std::move(called), S::Metronome);
  }();
}

bool QVCharacterEntity::HandleAssistSkill(QVSkillInfo* skill) {
  if (!skill || skill->m_id != S::Assist) return true;
  // Out of line: nearly every skill is another.
  return [this, skill] [[gnu::noinline]] () {
    std::vector<int32_t> candidates;
    for (QVCharacterEntity* mate : QVBattleDataMgr::SharedInstance()->GetInBattleEntityList(m_eCamp)) {
      if (!mate || mate == this) continue;
      for (const Skill& s : mate->m_activeSkillInfoList)
        if (s && std::find(candidates.begin(), candidates.end(), s->m_id) == candidates.end())
          candidates.push_back(s->m_id);
    }
    // This exit comes before the calling effect starts, so there is nothing to switch off.
    if (candidates.empty()) return false;
    const float length = BeginCalling(*this, *skill, true);
    int32_t id = 0;
    while (!candidates.empty()) {
      const auto picked = candidates.begin() + QVGameUtils::Random(static_cast<int32_t>(candidates.size()));
      if (!QVSkillInfo::IsNotUseByAssist(*picked)) {
        id = *picked;
        break;
      }
      // A rejected id is removed, so it cannot be drawn twice and the loop ends after at most as
      // many draws as there were candidates.
      candidates.erase(picked);
    }
    // The calling skill's effect goes off whether or not a skill was found.
    StopCallingEffectAfter(*this, length, &QVCharacterEntity::StopAssistEffect);
    // Nothing has been paid yet, so Assist keeps its PP when no candidate was allowed.
    if (id == 0) return false;
    skill->ConsumePP(this, TargetsOf(*this));
    Skill called = CreateOrEmber(id);
    if (called) called->CopyByMetronome(true);
    if (!TakeCalledSkill(*this, std::move(called), S::Assist)) return false;
    m_targetList = FindTargetList(m_currUseSkillInfo.get(), true);
    return true;
  }();
}

[[gnu::hot]] void QVCharacterEntity::PreHandleSpeSkill(QVSkillInfo* skill, bool& verdict) {
  // The verdict is both read and written: the caller's value stands unless something here changes
  // it. Having no skill or no targets clears it.
  if (!skill || !m_targetList || m_targetList->empty()) {
    verdict = false;
    return;
  }
  if (const Row* row = FindRow(skill->m_id)) {
    Ctx ctx{*this, *skill, FirstTarget(*this)};
    if (!ctx.target && skill->m_id != S::MirrorMove) {
      engine::Debug::LogError("PreHandleSpeSkill: skill " + std::to_string(skill->m_id) + " of " + m_characterName +
                              " has an empty target entry; the action is blocked");
      verdict = false;
      return;
    }
    switch ((*row)(ctx)) {
      case Check::kPass:
        break;
      case Check::kFail:
        verdict = false;
        break;
      case Check::kBlockAndStop:
        verdict = false;
        return;
      case Check::kAllow:
        verdict = true;
        break;
    }
  }
  // The target is read again because a row may have replaced both the target list and the current
  // skill. The check below therefore judges the called skill and not the one that called it.
  Entity* target = FirstTarget(*this);
  const Skill& current = m_currUseSkillInfo;
  if (current && target && current->HasMode(QVSkillInfo::MoveMode::E_FORCE_ESCAPE) &&
      target->IsHaveNotInFieldBuffer()) {
    verdict = false;
    // The blocked skill still costs its PP, here because the action itself will not go ahead.
    current->ConsumePP(this, TargetsOf(*this));
  }
}

// The four Stop functions have the same signature so that StopCallingEffectAfter can take any of
// them as a member pointer and call it when the clip ends.
void QVCharacterEntity::StopMirrorMoveEffect() {
  QVEffectProperty::UnactiveEffList(m_activeSkillEffectList, S::MirrorMove);
}

void QVCharacterEntity::StopMetronomeEffect() {
  QVEffectProperty::UnactiveEffList(m_activeSkillEffectList, S::Metronome);
}

void QVCharacterEntity::StopSleepTalkEffect() {
  QVEffectProperty::UnactiveEffList(m_activeSkillEffectList, S::SleepTalk);
}

void QVCharacterEntity::StopAssistEffect() { QVEffectProperty::UnactiveEffList(m_activeSkillEffectList, S::Assist); }
