// Choosing the skill a combatant uses this round: by the player's button,
// by a recorded command's skill id, by a status effect that forces a skill,
// and by the two automatic rules; plus the skill lookups and the priority
// and target type of the chosen skill that the turn order reads.

#include <algorithm>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_behaviour_buffers.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/rules/qv_choice_status.h"
#include "client/ui/qv_popup_window.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

using Ch = QVCharacteristicIds;
using BT = QVCharacterBuffer;
using SI = QVSkillInfo;

namespace {

constexpr int32_t kClassStatus = static_cast<int32_t>(SI::ClassType::E_STATUS);
constexpr int32_t kElementFlying = 2;
constexpr int32_t kEquipAssaultVest = 49;
constexpr int32_t kCrashPriority = 20;
constexpr int32_t kUseSkill = static_cast<int32_t>(QVBattleActionType::USE_SKILL);
constexpr int32_t kDoNothing = static_cast<int32_t>(QVBattleActionType::DO_NOTHING);

bool HasMode(const SI& skill, SI::MoveMode mode) { return skill.HasMode(mode); }

// Skills the automatic rules never pick in real-time PvP; the battle's kind
// is asked once a choice.
bool AllowedInThisBattle(const SI& skill, bool realPvp) {
  // Outside real-time PvP the skill table is not asked at all, so the same skill can be picked
  // there and passed over here.
  return !(realPvp && QVSkillDataMgr::SharedInstance()->IsSkillNotSupportInRealPvp(skill.m_id));
}

bool IsRealPvpBattle() { return QVBattleDataMgr::SharedInstance()->IsRealPvp(); }

// Both elements are read straight from the target, so callers must hold a non-null one; the two
// automatic rules build their factor keeper inside `if (target)` for this reason.
float FactorAgainst(const SI& skill, const QVCharacterEntity* target) {
  return QVVXElementCntx::GetElementFactor(skill.m_elementType, target->m_element1, target->m_element2, target,
                                           nullptr, nullptr);
}

// The factor against one target, kept per skill element for one choice: the
// factor reads only the target, the field and the weather, and between the
// asks of a choice only checks that read run, so an element's answer cannot
// change. With info lines on each ask is made again, so each writes its line.
class FactorsAgainst {
 public:
  explicit FactorsAgainst(const QVCharacterEntity* target)
      : m_target(target), m_keep(!engine::Debug::TraceEnabled()) {}
  float operator()(const SI& skill) {
    // The chart test must come before the shift and the array access, because the element is used
    // both as a bit number and as an index. Element 3, for instance, uses bit value 8 and
    // m_factor[3]; an element outside the chart is worked out afresh on each ask.
    const int32_t e = skill.m_elementType;
    if (!m_keep || !QVVXElementCntx::IsChartElement(e)) return FactorAgainst(skill, m_target);
    const uint32_t bit = 1u << e;
    if (!(m_known & bit)) {
      m_factor[e] = FactorAgainst(skill, m_target);
      m_known |= bit;
    }
    return m_factor[e];
  }

 private:
  const QVCharacterEntity* m_target;
  bool m_keep;
  uint32_t m_known = 0;
  // Left without initial values on purpose of the mask: an entry may be read only once its bit in
  // m_known is set.
  float m_factor[QVVXElementCntx::kElementCount];
};

// SetCurrUseSkillInfo for a skill the creature's lists keep: taken straight
// from its place, with no copy handed over.
void TakeKeptSkill(QVCharacterEntity& creature, const QVCharacterEntity::Skill& skill) {
  // An empty skill clears the current choice but leaves the class noted earlier as it was.
  if (skill) creature.m_currUseSkillType = skill->m_classType;
  creature.m_currUseSkillInfo = skill;
}

}  // namespace

// ---- lookups ----

bool QVCombatantSkillChoice::SkillIdMatch::operator()(const Skill& skill) const { return skill && skill->m_id == id; }

// An empty answer can mean an index out of range or a slot that holds no skill; callers have to
// test it either way.
QVCharacterEntity::Skill QVCombatantSkillChoice::GetSkillInfoByIndex(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(m_activeSkillInfoList.size())) return nullptr;
  return m_activeSkillInfoList[index];
}

// The first match wins and empty slots never match. What comes back shares the list's own record,
// so a change made through it shows in the list as well.
QVCharacterEntity::Skill QVCombatantSkillChoice::GetSkillInfoById(int32_t skillId) const {
  auto it = std::find_if(m_activeSkillInfoList.begin(), m_activeSkillInfoList.end(), SkillIdMatch{skillId});
  return it == m_activeSkillInfoList.end() ? nullptr : *it;
}

// Answers 0 both for the first slot and for an id that is not in the list. Where that difference
// matters, ask GetSkillInfoById, which answers null for an unknown id.
int32_t QVCombatantSkillChoice::GetSkillIndexById(int32_t skillId) const {
  auto it = std::find_if(m_activeSkillInfoList.begin(), m_activeSkillInfoList.end(), SkillIdMatch{skillId});
  return it == m_activeSkillInfoList.end() ? 0 : static_cast<int32_t>(it - m_activeSkillInfoList.begin());
}

// Not const, because a lookup may first have special skills made: when the first source slot is
// set, MakeDueSpecialSkills runs before the list is searched. Searching first could miss a skill
// that exists only as a source so far.
QVCharacterEntity::Skill QVCombatantSkillChoice::FindSpecialSkillInfo(int32_t skillId) {
  if (m_specialSkillSources[0]) Self()->MakeDueSpecialSkills();
  auto it = std::find_if(m_specialSkillInfoList.begin(), m_specialSkillInfoList.end(), SkillIdMatch{skillId});
  return it == m_specialSkillInfoList.end() ? nullptr : *it;
}

// Looks at the finished special skills and at the sources as well, so it can answer without making
// anything and stay const.
bool QVCombatantSkillChoice::HasSpecialSkill(int32_t skillId) const {
  return std::any_of(m_specialSkillInfoList.begin(), m_specialSkillInfoList.end(), SkillIdMatch{skillId}) ||
         std::any_of(m_specialSkillSources.begin(), m_specialSkillSources.end(),
                     [skillId](const auto& source) { return source && source->m_id == skillId; });
}

// Looks at remaining PP alone. A skill refused by ChooseSkillIsOk still counts here;
// CheckHaveSkillCanRelease is the one that asks both.
bool QVCombatantSkillChoice::IsExistUsableSkill() const {
  return std::any_of(m_activeSkillInfoList.begin(), m_activeSkillInfoList.end(),
                     [](const Skill& s) { return s && s->m_currPPVal > 0; });
}

bool QVCombatantSkillChoice::HaveEnegryChargeBuffer() const { return IsExistBuffer(BT::EnergyCharge); }

bool QVCombatantSkillChoice::IsExistStiffBuffType() const {
  return IsExistBuffer(BT::ContinuousSkill) || IsExistBuffer(BT::EnergyCharge) || IsExistBuffer(BT::Stiff) ||
         IsExistBuffer(BT::Bide);
}

// The effect is removed in the same step that sets the skip, so that it is used up by the round it
// costs.
void QVCombatantSkillChoice::StautsNeedSkipRound() {
  if (!IsExistBuffer(BT::Stiff)) return;
  Self()->RemoveBuffer(BT::Stiff);
  m_isSkipThisTurn = true;
  QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_TIP_016", MarkupName()), Self());
}

void SettleChoiceStatus(QVCharacterEntity& creature) {
  creature.CheckAndResetSubstitute();
  // The skip flag is cleared before StautsNeedSkipRound, which may set it again. In the opposite
  // order a skip just caused by Stiff would be wiped out.
  creature.SetSkipThisTurn(false);
  creature.StautsNeedSkipRound();
}

// Copies the list of handles, not the skills behind them, so both lists then share the same
// records and their current PP. Pointers into the old active list must not be kept across this
// call.
void QVCombatantSkillChoice::DoActiveSkillToDefault() { m_activeSkillInfoList = m_defaultSkillInfoList; }

bool QVCombatantSkillChoice::IsSkillReleaseOk(const QVSkillInfo& skill) const {
  return !(HasMode(skill, SI::MoveMode::E_ABSORB) && IsExistBuffer(BT::HealBlock));
}

bool QVCombatantSkillChoice::SkillNeedAddBufferToSelf(const QVSkillInfo& skill) const {
  // These skills, when used again while ContinuousSkill is held, must not add their effect to the
  // user a second time. Without that effect they go on to the mode test below like the rest.
  static constexpr int32_t kLocked[] = {SI::PetalDance, SI::Thrash,    SI::Outrage,    SI::HyperBeam,
                                        SI::Rollout,    SI::BlastBurn, SI::HydroCannon};
  if (IsExistBuffer(BT::ContinuousSkill) && std::find(std::begin(kLocked), std::end(kLocked), skill.m_id) != std::end(kLocked))
    return false;
  return !HasMode(skill, SI::MoveMode::E_STAY_STRAIT);
}

// Dream Eater is passed over unless the enemy is asleep, and a missing enemy counts as awake. This
// guards the automatic rules only; ChooseSkillIsOk does not contain it.
bool QVCombatantSkillChoice::AiChooseSkillOk(const QVSkillInfo& skill, const QVCharacterEntity* enemy) const {
  if (skill.m_id != SI::DreamEater) return true;
  return enemy && enemy->IsExistBuffer(BT::Sleep);
}

bool QVCombatantSkillChoice::CheckHaveSkillCanRelease(const QVSkillInfo* leaveOut) const {
  std::string tips;
  for (const Skill& s : m_activeSkillInfoList) {
    // Compared by id, not by address, so a separate record of the same skill leaves out the listed
    // one too.
    if (!s || (leaveOut && s->m_id == leaveOut->m_id)) continue;
    if (ChooseSkillIsOk(*s, tips) && s->m_currPPVal > 0) return true;
  }
  return false;
}

// ---- the choice check ----

[[gnu::hot]] bool QVCombatantSkillChoice::ChooseSkillIsOk(const QVSkillInfo& skill, std::string& tips) const {
  // Cleared first so that text from an earlier skill cannot linger when one string serves a whole
  // loop. A refusal with empty tips is possible: several checks answer false without a message.
  // The order of the checks decides which message is given when more than one applies.
  tips.clear();
  if (skill.m_classType == kClassStatus && GetEquipmentType() == kEquipAssaultVest) return false;
  if (skill.m_id == SI::Teleport) return false;
  if (QVCharacteristicMgr::SelectSkillByAutoProc(skill.m_id, Self())) return false;
  // The effects the check reads, found in one walk of the list (the first of
  // each type, as FindBuffer would).
  const QVCharacterBuffer* disable = nullptr;
  const QVCharacterBuffer* encore = nullptr;
  bool healBlock = false;
  bool torment = false;
  bool taunt = false;
  for (const auto& b : m_buffList) {
    if (!b) continue;
    switch (b->GetBuffType()) {
      case BT::Disable:
        if (!disable) disable = b.get();
        break;
      case BT::Encore:
        if (!encore) encore = b.get();
        break;
      case BT::HealBlock:
        healBlock = true;
        break;
      case BT::Torment:
        torment = true;
        break;
      case BT::Taunt:
        taunt = true;
        break;
      default:
        break;
    }
  }
  // Blocks just the one skill recorded in the Disable effect; the others go on to the remaining
  // checks.
  if (disable && QVDisableBuffer::LastSkillIdOf(disable) == skill.m_id) {
    tips = uikit::Localization::Format("BATTLE_TIP_0013", MarkupName());
    return false;
  }
  if (healBlock && SI::IsAddHpTypeSkill(skill.m_id)) {
    tips = uikit::Localization::Format("BATTLE_TIP_0021", MarkupName());
    return false;
  }
  if (torment && !m_historySkillList.empty()) {
    const int32_t last = m_historySkillList.back().UseSkillId;
    if (encore && QVEncoreBuffer::SkillIdOf(encore) == last) return true;
    if (skill.m_id != SI::Struggle && skill.m_id == last) {
      // Torment forbids a repeat only while another listed skill has PP. With A used last and B at
      // 0 PP, A stays allowed; with B at 1 PP, A is refused. Struggle is exempt, since it is what
      // remains when nothing else can be used.
      const bool another = std::any_of(m_activeSkillInfoList.begin(), m_activeSkillInfoList.end(), [&](const Skill& s) {
        return s && s->m_id != skill.m_id && s->m_currPPVal >= 1;
      });
      if (another) {
        tips = uikit::Localization::Format("BATTLE_TIP_0022", MarkupName());
        return false;
      }
    }
  }
  if (taunt && skill.m_classType == kClassStatus) {
    tips = uikit::Localization::Format("BATTLE_TIP_0023", MarkupName());
    return false;
  }
  // The message names the skill the effect holds the creature to, not the one just refused.
  if (encore && QVEncoreBuffer::SkillIdOf(encore) != skill.m_id) {
    tips = uikit::Localization::Format("BATTLE_TIP_0025", QVEncoreBuffer::SkillNameOf(encore));
    return false;
  }
  if (skill.m_id == SI::DoomDesire && m_playerEntity && m_playerEntity->IsExistBuffer(BT::DoomDesire)) return false;
  // Whether Imprison may be held at all is asked first, which saves the walk over the enemies in
  // the usual case. An enemy blocks the skill only if it both holds the effect and has this skill
  // in its own active list.
  const bool imprisoned =
      QVBuffList::MayBeHeld(BT::Imprison) &&
      QVBattleDataMgr::SharedInstance()->AnyFightingEnemy(
          GetBattleIndex(), true, [&skill](const QVCharacterEntity* enemy) {
            return enemy->IsExistBuffer(BT::Imprison) && enemy->GetSkillInfoById(skill.m_id);
          });
  if (imprisoned) {
    tips = uikit::Localization::Get("BATTLE_TIP_0024");
    return false;
  }
  return true;
}

// ---- choosing ----

bool QVCombatantSkillChoice::SelectSkillByIndex(int32_t index) {
  // A choice already made is kept and the button press is ignored without a popup. The popup is
  // for an empty slot, an index out of range or a skill with no PP.
  if (m_currUseSkillInfo) return false;
  Skill skill = GetSkillInfoByIndex(index);
  if (skill && skill->m_currPPVal > 0) {
    SetCurrUseSkillInfo(skill);
    return true;
  }
  QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("BATTLE_TIP_013"));
  return false;
}

namespace {

// The skill a forcing effect names: the active one with that id, else a new
// record from the tables (none when they do not know it either).
QVCharacterEntity::Skill ForcedSkill(const QVCharacterEntity& entity, int32_t skillId, bool& fromActiveList) {
  // The active record is preferred so that PP and other state stay with the skill the creature
  // really owns. The caller learns through fromActiveList which kind it received, and must still
  // expect null.
  QVCharacterEntity::Skill skill = entity.GetSkillInfoById(skillId);
  fromActiveList = skill != nullptr;
  if (!skill) skill = QVSkillDataMgr::SharedInstance()->CreateSkillInfo(skillId);
  return skill;
}

}  // namespace

// Forcing effects come before the requested id, in the order EnergyCharge, ContinuousSkill, Bide.
// After them come the ThunderBomb replacement, the active list, the Z skill and last the special
// skills. The result is not simply "a skill was chosen": both Z skill exits answer false with
// m_currUseSkillInfo set.
bool QVCombatantSkillChoice::SelectSkillById(int32_t skillId) {
  bool fromList = false;
  auto take = [&](const QVCharacterBuffer* buffer, bool recordClassWhenListed) {
    m_currUseSkillInfo.reset();
    Skill skill = ForcedSkill(*Self(), buffer->GetInfo().m_skillId, fromList);
    m_currUseSkillInfo = skill;
    // For a continued skill found in the active list the noted class is left alone; for charge and
    // Bide, and for a newly made record, it is updated.
    if (skill && (recordClassWhenListed || !fromList)) m_currUseSkillType = skill->m_classType;
  };
  bool fallback = false;
  if (const QVCharacterBuffer* charge = FindBuffer(BT::EnergyCharge)) {
    take(charge, true);
    return true;
  } else if (const QVCharacterBuffer* continuing = FindBuffer(BT::ContinuousSkill)) {
    take(continuing, false);
    // A continued skill without PP, or one that cannot be found, ends the effect. The flag then
    // bypasses the ThunderBomb count and the active list, so the requested id is looked for only
    // as the Z skill or a special skill.
    if (m_currUseSkillInfo && m_currUseSkillInfo->m_currPPVal > 0) return true;
    m_currUseSkillInfo.reset();
    Self()->RemoveBuffer(BT::ContinuousSkill);
    fallback = true;
  } else if (const QVCharacterBuffer* bide = FindBuffer(BT::Bide)) {
    take(bide, true);
    return true;
  }
  if (!fallback) {
    // From a count of 6 on, ThunderBomb replaces whatever id was requested. SelectSkillByAuto
    // tests the same limit and must stay in step with it.
    if (m_thunderStorageCount > 5) {
      SetCurrUseSkillInfo(QVSkillDataMgr::SharedInstance()->CreateSkillInfo(SI::ThunderBomb));
      return true;
    }
    if (Skill skill = GetSkillInfoById(skillId)) {
      SetCurrUseSkillInfo(skill);
      return true;
    }
  }
  if (m_zSkillInfo && m_zSkillInfo->m_id == skillId) {
    SetCurrUseSkillInfo(m_zSkillInfo);
    return false;
  }
  // A Z skill chosen earlier survives a request for an id that was not found above; other earlier
  // choices are dropped before the special skills are searched.
  if (m_currUseSkillInfo && m_currUseSkillInfo->m_skillType == static_cast<int32_t>(SI::SkillType1::E_Z_SKILL))
    return false;
  m_currUseSkillInfo.reset();
  SetCurrUseSkillInfo(FindSpecialSkillInfo(skillId));
  return m_currUseSkillInfo != nullptr;
}

// True means that an effect decides this round, even when its skill could not be found and the
// choice is empty. The automatic rules are then not run.
bool QVCombatantSkillChoice::SelectSkillByBuff() {
  // Without effects none forces a skill: the rest stays out of line.
  if (m_buffList.empty()) {
    m_battleActionType = kDoNothing;
    return false;
  }
  return [this] [[gnu::noinline]] () {
    m_battleActionType = kUseSkill;
    bool fromList = false;
    auto take = [&](const QVCharacterBuffer* buffer) {
      m_currUseSkillInfo.reset();
      Skill skill = ForcedSkill(*Self(), buffer->GetInfo().m_skillId, fromList);
      m_currUseSkillInfo = skill;
      if (skill) m_currUseSkillType = skill->m_classType;
    };
    if (const QVCharacterBuffer* charge = FindBuffer(BT::EnergyCharge)) {
      // ContinuousSkill goes before Bide, the same order as in SelectSkillById.
      take(charge);
    } else if (const QVCharacterBuffer* lock = FindBuffer(BT::ContinuousSkill) ? FindBuffer(BT::ContinuousSkill)
                                                                                  : FindBuffer(BT::Bide)) {
      take(lock);
      // Made for the lock effects only, not for EnergyCharge. If the skill came from the active
      // list, this acts on the list's own record, not on a copy.
      if (m_currUseSkillInfo) m_currUseSkillInfo->NoComsumePPValue(true);
    } else {
      m_battleActionType = kDoNothing;
      return false;
    }
    if (!m_currUseSkillInfo)
      engine::Debug::LogError("SelectSkillByBuff: the forced skill of " + m_characterName + " is unknown");
    // An unknown skill is passed on as id 0, so the player's command is still filled in.
    if (m_playerEntity)
      m_playerEntity->SetBattleCmdInfo(QVBattleActionType::USE_SKILL, m_currUseSkillInfo ? m_currUseSkillInfo->m_id : 0,
                                       Self(), nullptr);
    return true;
  }();
}

// Runs in three stages: a forcing effect, then Encore, then one of the two automatic rules. A
// forced choice returns at once because SelectSkillByBuff has already passed the command to the
// player entity.
[[gnu::hot]] void QVCombatantSkillChoice::SelectSkillByAuto(QVCharacterEntity* target) {
  if (SelectSkillByBuff()) return;
  bool encored = false;
  if (const QVCharacterBuffer* encore = FindBuffer(BT::Encore)) {
    const int32_t id = QVEncoreBuffer::SkillIdOf(encore);
    Skill skill = GetSkillInfoById(id);
    if (!skill) skill = QVSkillDataMgr::SharedInstance()->CreateSkillInfo(id);
    SetCurrUseSkillInfo(skill);
    // Encore decides only while its skill has PP. Otherwise the choice must be emptied again,
    // because both rules keep an existing choice when they reach their second stage.
    if (skill && skill->m_currPPVal > 0)
      encored = true;
    else
      m_currUseSkillInfo.reset();
  }
  if (!encored) {
    if (m_eCamp == CampType::E_PLAYER || QVBattleDataMgr::SharedInstance()->IsEnemyUseNewAi())
      SelectSkillByNewAI(target);
    else
      SelectSkillByDefaultAI(target);
  }
  if (!m_playerEntity) return;
  const int32_t id = m_currUseSkillInfo ? m_currUseSkillInfo->m_id : 0;
  // No skill is forced (the buffers were asked above and the choice adds
  // none): choosing by id again would find this very skill in the list and
  // only note its class.
  const auto listed = std::find_if(m_activeSkillInfoList.begin(), m_activeSkillInfoList.end(), SkillIdMatch{id});
  // The addresses are compared, not just the ids: Struggle from the special list, for example, is
  // not the list's record and so does not count as the same. A ThunderBomb count above 5 also
  // rules it out, since choosing by id would then give a different skill.
  const bool same = id > 0 && m_thunderStorageCount <= 5 && listed != m_activeSkillInfoList.end() &&
                    listed->get() == m_currUseSkillInfo.get();
  if (same) m_currUseSkillType = m_currUseSkillInfo->m_classType;
  m_playerEntity->SetBattleCmdInfo(QVBattleActionType::USE_SKILL, id, Self(), nullptr, !same);
}

// First looks for the non-status skill with the highest factor against the target. If none
// qualifies, it takes usable skills in rotation, status skills included, and leaves those of
// lowest priority until nothing else remains.
[[gnu::hot]] void QVCombatantSkillChoice::SelectSkillByNewAI(QVCharacterEntity* target) {
  m_battleActionType = kUseSkill;
  std::string tips;
  const bool realPvp = IsRealPvpBattle();
  if (target) {
    // Points into m_activeSkillInfoList, so that list must not be changed until the choice has
    // been taken after the loop.
    const Skill* best = nullptr;  // into the list: no count taken while the skills are compared
    float bestFactor = 0;
    FactorsAgainst factorOf(target);
    // A factor ask writes a line when info lines are kept, or when the
    // element is outside the chart: then a lowest-priority skill is passed
    // over before its factor is asked. Else the factor comes first and the
    // table is asked only of a skill that could win.
    const bool logged = engine::Debug::TraceEnabled();
    for (const Skill& s : m_activeSkillInfoList) {
      if (!s || s->m_currPPVal < 1 || s->m_classType == kClassStatus || !AllowedInThisBattle(*s, realPvp))
        continue;
      const bool quiet = !logged && QVVXElementCntx::IsChartElement(s->m_elementType);
      if (!quiet && SI::IsLowestPrioritySkill(s->m_id)) continue;
      const float factor = factorOf(*s);
      // The checks read and change nothing: a skill that cannot win is not asked.
      if (factor > 0 && (!best || factor > bestFactor) && (!quiet || !SI::IsLowestPrioritySkill(s->m_id)) &&
          ChooseSkillIsOk(*s, tips) && AiChooseSkillOk(*s, target)) {
        best = &s;
        bestFactor = factor;
      }
    }
    if (best) {
      TakeKeptSkill(*Self(), *best);
      return;
    }
  }
  // A choice made before the call is replaced by a best skill found above, but it is not replaced
  // by the rotation below.
  if (m_currUseSkillInfo) return;
  std::vector<Skill> usable;
  std::vector<Skill> lowest;
  for (const Skill& s : m_activeSkillInfoList) {
    if (!s || s->m_currPPVal < 1 || !AllowedInThisBattle(*s, realPvp) || !ChooseSkillIsOk(*s, tips)) continue;
    usable.push_back(s);
    if (SI::IsLowestPrioritySkill(s->m_id)) lowest.push_back(s);
  }
  if (usable.empty()) {
    SetCurrUseSkillInfo(FindSpecialSkillInfo(SI::Struggle));
    return;
  }
  const int32_t n = static_cast<int32_t>(usable.size());
  // The index counts positions among the skills usable now, not slots of the active list. As that
  // number changes from round to round, the index is brought back into range before use.
  if (m_currAutoUseSkillIndex >= n || m_currAutoUseSkillIndex < 0) m_currAutoUseSkillIndex = 0;
  for (int32_t step = 0; step < n; ++step) {
    const Skill& s = usable[m_currAutoUseSkillIndex];
    // With three usable skills, index 1 and a lowest-priority skill there, the index moves to 2,
    // that skill is taken and the index becomes 3. The next call finds 3 out of range and starts
    // at 0. The loop runs at most n steps, so it ends even if all are of lowest priority.
    if (SI::IsLowestPrioritySkill(s->m_id)) {
      m_currAutoUseSkillIndex = (m_currAutoUseSkillIndex + 1) % n;
      continue;
    }
    TakeKeptSkill(*Self(), s);
    ++m_currAutoUseSkillIndex;
    return;
  }
  // Reached only when each usable skill was skipped as lowest priority, so the list cannot be
  // empty here.
  SetCurrUseSkillInfo(lowest.front());
}

// Simpler than the other rule: it takes the first skill that is strong against the target instead
// of comparing them, and has no special treatment for lowest-priority skills.
[[gnu::hot]] void QVCombatantSkillChoice::SelectSkillByDefaultAI(QVCharacterEntity* target) {
  m_battleActionType = kUseSkill;
  std::string tips;
  const bool realPvp = IsRealPvpBattle();
  if (target) {
    FactorsAgainst factorOf(target);
    for (const Skill& s : m_activeSkillInfoList) {
      if (!s || s->m_currPPVal < 1 || s->m_classType == kClassStatus || !AllowedInThisBattle(*s, realPvp)) continue;
      // With factors 1, 2 and 4 in list order the second skill is taken: exactly 1 is not enough,
      // and the later 4 is never asked.
      if (factorOf(*s) > 1.0f && ChooseSkillIsOk(*s, tips) && AiChooseSkillOk(*s, target)) {
        TakeKeptSkill(*Self(), s);
        break;
      }
    }
  }
  if (m_currUseSkillInfo) return;
  // The usable skills in turn: the one at the rotating index, else the first.
  // The checks change nothing: none is asked past the one at the index.
  const Skill* first = nullptr;
  const Skill* atIndex = nullptr;
  int32_t usable = 0;
  for (const Skill& s : m_activeSkillInfoList) {
    if (!s || !(s->m_currPPVal > 0) || !AllowedInThisBattle(*s, realPvp) || !ChooseSkillIsOk(*s, tips)) continue;
    if (!first) first = &s;
    if (usable == m_currAutoUseSkillIndex) {
      atIndex = &s;
      // Counted before leaving the loop so that usable exceeds the index; otherwise the range test
      // below would take a found skill for a missing one and go back to the first.
      ++usable;
      break;
    }
    ++usable;
  }
  if (!first) {
    SetCurrUseSkillInfo(FindSpecialSkillInfo(SI::Struggle));
    return;
  }
  // With three usable skills and index 3 the loop ends with usable at 3 and no match, so the turn
  // starts again at the first. A negative index never matches either and is reset the same way.
  if (m_currAutoUseSkillIndex >= usable || m_currAutoUseSkillIndex < 0) {
    m_currAutoUseSkillIndex = 0;
    atIndex = first;
  }
  TakeKeptSkill(*Self(), *atIndex);
  ++m_currAutoUseSkillIndex;
}

// The player's command receives the id that was asked for, even when an effect made
// SelectSkillById choose another skill. For actions other than using a skill the current choice is
// left untouched.
void QVCombatantSkillChoice::SetBattleActionInfo(int32_t actionType, int32_t skillId, QVCharacterEntity* changeEntity) {
  m_battleActionType = actionType;
  if (actionType == kUseSkill)
    SelectSkillById(skillId);
  else
    m_changeVxTargetEntity = changeEntity;
  if (m_playerEntity)
    m_playerEntity->SetBattleCmdInfo(static_cast<QVBattleActionType>(actionType), skillId, Self(), changeEntity);
}

void QVCombatantSkillChoice::SetBattleActionInfo(int32_t actionType, const Skill& skill) {
  // Tested before anything is written, so a missing skill leaves the action type, the choice and
  // the player's command as they were.
  if (!skill) {
    engine::Debug::LogError("SetBattleActionInfo: no skill given for " + m_characterName);
    return;
  }
  m_battleActionType = actionType;
  // The given skill is taken as it is: unlike the overload by id, no forcing effect or ThunderBomb
  // count is asked.
  SetCurrUseSkillInfo(skill);
  if (m_playerEntity)
    m_playerEntity->SetBattleCmdInfo(static_cast<QVBattleActionType>(actionType), skill->m_id, Self(), nullptr);
}

// ---- what the turn order and targeting read ----

int32_t QVCombatantSkillChoice::GetCurrUseSkillPriority() {
  // Not a plain getter: with the Crash ability it changes state and can show a tip, so the number
  // of calls matters.
  if (!m_currUseSkillInfo) return 0;
  const SI& skill = *m_currUseSkillInfo;
  const int32_t ability = GetCharacteristicId();
  if (ability == Ch::Prankster && skill.m_classType == kClassStatus) return skill.m_skillPriority + 1;
  // Needs full HP: 120 of 120 gives 1.0 and qualifies, 119 of 120 does not. The test for a maximum
  // above 0 prevents a division by zero.
  if (ability == Ch::GaleWings && skill.m_skillPriority <= 0 && skill.m_elementType == kElementFlying &&
      GetDefaultHp() > 0 &&
      static_cast<float>(GetCurrHp()) / static_cast<float>(GetDefaultHp()) >= 1.0f)
    return skill.m_skillPriority + 1;
  if (ability == Ch::Crash && m_battleTurnCount == 1) {
    const int32_t turn = QVBattleDataMgr::m_staTurnCount;
    if (m_crashTimes >= 1) {
      // The first ask of a turn spends one use and records the turn; later asks in that turn spend
      // nothing and show the tip. With one use left on turn 3, the first call lowers it to 0 and
      // returns 20, and the second call goes past this block and gets 20 through m_crashTrue.
      if (turn != m_crashTurnCount) {
        m_crashTurnCount = turn;
        m_crashTrue = true;
        --m_crashTimes;
      } else {
        QVGameUtils::ShowBattleTips(uikit::Localization::Get("BATTLE_DLG_1065"), nullptr);
      }
      return kCrashPriority;
    }
    // No uses are left and the last one belonged to another turn, so the mark is dropped and the
    // skill's own priority counts again.
    if (turn != m_crashTurnCount) {
      m_crashTrue = false;
      return skill.m_skillPriority;
    }
    if (m_crashTrue) {
      QVGameUtils::ShowBattleTips(uikit::Localization::Get("BATTLE_DLG_1065"), nullptr);
      return kCrashPriority;
    }
  }
  return skill.m_skillPriority;
}
