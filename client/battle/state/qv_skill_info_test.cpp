// Runtime skills: copies, owner and Z-moves, PP, power per target, and the
// filling of status-effect records from the tables.

#include <gtest/gtest.h>

#include "client/battle/battle_test_support.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/config/qv_config_load.h"
#include "client/config/skill_lookup.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"
#include "testkit/fake_providers.h"

namespace {

using S = QVSkillInfo;
using Buff = LocalDataProto::QVLocalBuffContext::Buff;

// Value 0.5 and three turns are the same for each entry, so tests tell entries apart by type and
// rate. Effect types 2 and 4 make a projectile effect, and id 0 serves as an empty slot.
Buff Entry(std::int32_t id, std::int32_t type, std::int32_t effectType, float rate, std::int32_t trig = 1) {
  Buff entry;
  entry.m_info.emplace();
  entry.m_info->m_id = id;
  entry.m_info->m_buffType = type;
  entry.m_info->m_buffEffectType = effectType;
  entry.m_info->m_propertyValue = 0.5f;
  entry.m_info->m_time = 3;
  entry.m_trigRate = rate;
  entry.m_trigType = trig;
  return entry;
}

// Gives each test the sample skill tables, so that skills can be made by id, along with the
// helpers of BattleTest for combatants and status effects.
class SkillInfoTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    LoadSampleSkills();
  }
  // Uses EXPECT because gtest's fatal assertions cannot stand in a function that returns a value.
  // After a failure the null pointer is still handed to the test.
  std::shared_ptr<QVSkillInfo> Make(std::int32_t id) {
    auto skill = QVSkillDataMgr::SharedInstance()->CreateSkillInfo(id);
    EXPECT_NE(skill, nullptr) << id;
    return skill;
  }
};

// The two ways of copying differ: Clone keeps the priority and drops the owner, SkillRealClone
// keeps the owner and resets the priority. Both refill PP.
TEST_F(SkillInfoTest, CopiesStartAtFullPpAndStandAlone) {
  auto skill = Make(S::BodySlam);
  TestCombatant* owner = MakeCombatant("Dozell", 0);
  skill->Owner(owner);
  skill->m_maxPPVal = 10;
  // Below the maximum of 10, so that a refilled copy can be told from one that merely took over
  // the count.
  skill->m_currPPVal = 3;
  skill->m_skillPriority = 2;

  auto clone = skill->Clone();
  EXPECT_EQ(clone->m_currPPVal, 10);
  EXPECT_EQ(clone->Owner(), nullptr);
  EXPECT_EQ(clone->m_skillPriority, 2);

  auto full = skill->SkillRealClone();
  EXPECT_EQ(full->m_currPPVal, 10);
  EXPECT_EQ(full->m_skillPriority, 0);
  EXPECT_EQ(full->Owner(), owner);
  // Changes a record nested two lists deep as well as a plain field. The source must still read
  // 0.3 afterwards, which shows that the projectile list was separated before the write.
  full->m_bulletList.Edit()[0].m_buffInfoList[0].m_hitRate = 0.9f;
  full->m_skillPower = 1.0f;
  EXPECT_FLOAT_EQ(skill->m_bulletList[0].m_buffInfoList[0].m_hitRate, 0.3f);
  EXPECT_NE(skill->m_skillPower, 1.0f);
}

// A use's copy reads its source's projectile records until it changes them;
// each way of changing them leaves the source as it was, both ways round.
TEST_F(SkillInfoTest, ACopysProjectileRecordsAreItsOwnOnceChanged) {
  using Edit = void (*)(QVSkillInfo&);
  // One row for each way of changing the list. Each has to separate the shared storage by itself,
  // so a new mutating method needs a row here.
  const struct {
    const char* name;
    Edit edit;
  } cases[] = {
      {"element", [](QVSkillInfo& s) { s.m_bulletList.Edit()[0].m_skillPower = 99; }},
      {"push_back", [](QVSkillInfo& s) { s.m_bulletList.push_back(s.m_bulletList[0]); }},
      {"clear", [](QVSkillInfo& s) { s.m_bulletList.clear(); }},
      {"resize", [](QVSkillInfo& s) { s.m_bulletList.resize(3); }},
  };
  for (const auto& c : cases) {
    // Either holder may be the one that writes, and the other must not notice.
    for (bool editCopy : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (editCopy ? " on the copy" : " on the source"));
      auto skill = Make(S::BodySlam);
      ASSERT_EQ(skill->m_bulletList.size(), 1u);
      // Taken by value, because a reference would follow a change to the source and the last
      // comparison would then prove nothing.
      const LocalDataProto::QVCharacterProfBulletInfo before = skill->m_bulletList[0];
      auto copy = skill->SkillRealClone();
      // Confirms that the list really is shared before the edit; otherwise the checks below would
      // pass without testing the separation.
      EXPECT_TRUE(copy->m_bulletList.SharesWith(skill->m_bulletList));
      QVSkillInfo& edited = editCopy ? *copy : *skill;
      QVSkillInfo& kept = editCopy ? *skill : *copy;
      c.edit(edited);
      EXPECT_FALSE(copy->m_bulletList.SharesWith(skill->m_bulletList));
      ASSERT_EQ(kept.m_bulletList.size(), 1u);
      EXPECT_TRUE(kept.m_bulletList[0] == before);
    }
  }
}

// A skill of the loaded profile reads the profile's projectile rows in place:
// through a reload it keeps the rows it was made from, a later skill reads
// the new ones, and no skill's change reaches a row. Rows of another profile
// are copied.
TEST_F(SkillInfoTest, ProfileSkillsKeepTheirRowsThroughAReload) {
  // The rows must be read from a profile the manager holds, so the order of UseTables, Create and
  // release of the pointers is what this test is about.
  QVSkillDataMgr* mgr = QVSkillDataMgr::SharedInstance();
  // The power also names the sound, so either value tells which profile a skill reads: 10 goes
  // with sound/slam_10.
  auto profileWith = [](float power) {
    auto profile = std::make_shared<LocalDataProto::QVCharacterProfile>();
    auto& row = profile->m_skillInfoList.emplace_back();
    row.m_id = S::BodySlam;
    row.m_bulletList.emplace_back().m_skillPower = power;
    row.m_inActionSoundInfo.emplace().m_path = "sound/slam_" + std::to_string(static_cast<int>(power));
    return profile;
  };
  auto first = profileWith(10);
  // Comes before Create, because reading in place depends on the manager already holding the
  // profile that owns the row.
  mgr->UseTables(std::make_shared<LocalDataProto::QVLocalSkillList>(), first);
  // Watches the profile's lifetime without prolonging it.
  std::weak_ptr<const LocalDataProto::QVCharacterProfile> firstAlive = first;
  auto before = S::Create(first->m_skillInfoList[0]);
  auto edited = S::Create(first->m_skillInfoList[0]);
  // Gives this skill its own projectile list, while its sound still comes from the old row. That
  // is why the table below expects power 99 together with sound/slam_10.
  edited->m_bulletList.Edit()[0].m_skillPower = 99;
  // With the test's own pointer gone, just the manager and the two skills can keep the first
  // profile alive.
  first.reset();

  // The manager lets go of the first profile here, so from now on the skills alone hold it.
  mgr->UseTables(std::make_shared<LocalDataProto::QVLocalSkillList>(), profileWith(20));
  auto after = S::Create(mgr->GetSkillProperty()->m_skillInfoList[0]);
  const struct {
    const char* name;
    const QVSkillInfo* skill;
    float power;
    const char* sound;
  } cases[] = {
      {"made before the reload", before.get(), 10, "sound/slam_10"},
      {"changed by its skill", edited.get(), 99, "sound/slam_10"},
      {"made after the reload", after.get(), 20, "sound/slam_20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.skill->m_bulletList.size(), 1u);
    EXPECT_FLOAT_EQ(c.skill->m_bulletList[0].m_skillPower, c.power);
    ASSERT_TRUE(c.skill->m_inActionSoundInfo);
    EXPECT_EQ(c.skill->m_inActionSoundInfo->m_path, c.sound);
  }
  // The replaced profile lives while a skill reads it.
  EXPECT_FALSE(firstAlive.expired());
  // Both skills have to go before the check, since each of them was made from a row of the first
  // profile.
  before.reset();
  edited.reset();
  EXPECT_TRUE(firstAlive.expired());

  // A row the manager does not hold: the skill has its own records.
  auto other = profileWith(30);
  // This profile was never given to UseTables, so Create has to copy. The edits that follow, and
  // then the release of the profile, would show up in the skill if it still read the row.
  auto copied = S::Create(other->m_skillInfoList[0]);
  other->m_skillInfoList[0].m_bulletList[0].m_skillPower = 31;
  other->m_skillInfoList[0].m_inActionSoundInfo->m_path = "changed";
  other.reset();
  ASSERT_EQ(copied->m_bulletList.size(), 1u);
  EXPECT_FLOAT_EQ(copied->m_bulletList[0].m_skillPower, 30);
  EXPECT_EQ(copied->m_inActionSoundInfo->m_path, "sound/slam_30");
}

// The sounds a use plays come from the copy made for it.
TEST_F(SkillInfoTest, CopiesCarryTheirSourcesSounds) {
  // Covers three routes to a copy: Clone, SkillRealClone and Create from another skill. A sound
  // lost on one of them would leave a use silent.
  auto skill = Make(S::BodySlam);
  // Without a sound in the sample skill the loop would have nothing to compare.
  ASSERT_TRUE(skill->m_inActionSoundInfo);
  for (const auto& copy : {skill->Clone(), skill->SkillRealClone(), QVSkillInfo::Create(*skill)}) {
    ASSERT_TRUE(copy->m_inActionSoundInfo);
    EXPECT_EQ(copy->m_inActionSoundInfo->m_path, skill->m_inActionSoundInfo->m_path);
    EXPECT_FLOAT_EQ(copy->m_inActionSoundInfo->m_delay, skill->m_inActionSoundInfo->m_delay);
    // Compares just whether the sound is present, so a sample without a pre-action sound fits as
    // well.
    EXPECT_EQ(static_cast<bool>(copy->m_preActionSoundInfo), static_cast<bool>(skill->m_preActionSoundInfo));
  }
}

// Null passed to Owner does not detach the skill; the earlier owner stays. Destruction of the
// owner is what makes the getter return null.
TEST_F(SkillInfoTest, OwnerIgnoresAMissingCombatantAndForgetsADestroyedOne) {
  auto skill = Make(S::Tackle);
  TestCombatant* owner = MakeCombatant("A", 0);
  skill->Owner(owner);
  skill->Owner(nullptr);
  EXPECT_EQ(skill->Owner(), owner);
  // The skill is not told about the destruction, yet the getter has to notice it and not hand out
  // a dead pointer.
  engine::DestroyImmediate(owner->gameObject());
  EXPECT_EQ(skill->Owner(), nullptr);
}

// Setting the owner is what looks up the Z-move row, so the steps below change the card and then
// set the owner again.
TEST_F(SkillInfoTest, ZMoveTakesTheRowOfItsOwnersGrade) {
  auto z = Make(S::InfernoOverdriveSpe);
  ASSERT_EQ(z->m_skillType, static_cast<std::int32_t>(S::SkillType1::E_Z_SKILL));
  // Kept to show that the profile's power stays in force wherever no row is found.
  const float profilePower = z->m_skillPower;

  // Without a card there is no grade to look up, so the skill stays as the profile made it.
  TestCombatant* cardless = MakeCombatant("NoCard", 9);
  z->Owner(cardless);
  EXPECT_FALSE(z->m_curLocalZMoveInfo.has_value());
  EXPECT_FLOAT_EQ(z->m_skillPower, profilePower);

  TestCombatant* owner = MakeCombatant("Fire", 9);
  // Grade 3 has a row in the sample: it replaces the power with 200 and sets both PP values to 2.
  owner->m_cardInfo.emplace().zSkillGrade = 3;
  z->Owner(owner);
  ASSERT_TRUE(z->m_curLocalZMoveInfo.has_value());
  EXPECT_FLOAT_EQ(z->m_skillPower, 200.0f);
  EXPECT_EQ(z->m_currPPVal, 2);
  EXPECT_EQ(z->m_maxPPVal, 2);

  engine::LogCapture log;
  // A grade without a row is a fault of the tables. The row found before must go, not linger, and
  // the error names the skill id.
  owner->m_cardInfo->zSkillGrade = 9;
  z->Owner(owner);
  EXPECT_FALSE(z->m_curLocalZMoveInfo.has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "skillId:400110641"));

  // A Z-move not unlocked yet (grade 0) has no row: it keeps the profile's
  // values and is no table fault.
  log.Clear();
  // Grade 0 also finds no row but must stay quiet. The log was cleared just before, so the count
  // of zero covers this owner alone.
  TestCombatant* locked = MakeCombatant("Locked", 9);
  locked->m_cardInfo.emplace().zSkillGrade = 0;
  // A new skill, because z has already taken over the power of a grade row.
  auto fresh = Make(S::InfernoOverdriveSpe);
  fresh->Owner(locked);
  EXPECT_FALSE(fresh->m_curLocalZMoveInfo.has_value());
  EXPECT_FLOAT_EQ(fresh->m_skillPower, profilePower);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

// A use's full copy keeps the owner's Z-move row but not the row's values
// or effects, nor its source's run-time state; a destroyed owner gives none.
// Made new, or written over the last copy of another skill, used and with a
// Z-move row of its own, or over a used copy of itself whose text and modes
// were changed, when nothing else holds that copy; a copy held elsewhere
// stays as it is.
TEST_F(SkillInfoTest, AFullCopyTakesTheSourceButNotItsUse) {
  // Says what the copy is written into: a new object, a used copy nothing else holds, a copy
  // someone else still holds, or a used copy of the same skill.
  enum class Way { New, OverALoneCopy, BesideAHeldCopy, OverItsOwnCopy };
  enum class Owner { Alive, Destroyed };
  // The zRow field is the expected result for the copy, not an input.
  struct Case {
    const char* name;
    std::int32_t skill;
    Owner owner;
    bool zRow;
  };
  const Case cases[] = {
      {"plain skill", S::BodySlam, Owner::Alive, false},
      {"plain skill, owner gone", S::BodySlam, Owner::Destroyed, false},
      {"Z-move of a graded owner", S::InfernoOverdriveSpe, Owner::Alive, true},
  };
  // Owner of the copies that get written over. It differs from the source's owner, so a left-over
  // owner would be noticed.
  TestCombatant* zHolder = MakeCombatant("Other", 9);
  zHolder->m_cardInfo.emplace().zSkillGrade = 3;
  const Way ways[] = {Way::New, Way::OverALoneCopy, Way::BesideAHeldCopy, Way::OverItsOwnCopy};
  for (const Case& test : cases) for (Way way : ways) {
    SCOPED_TRACE(std::string(test.name) + " way " + std::to_string(static_cast<int>(way)));
    auto skill = Make(test.skill);
    TestCombatant* owner = MakeCombatant("Holder", 9);
    // The plain skills' owners are graded too, so a missing Z-move row there comes from the kind
    // of skill and not from a missing grade.
    owner->m_cardInfo.emplace().zSkillGrade = 3;
    // Has to come before the values below: for a Z-move, setting the owner writes the row's power
    // and PP, which would replace the 55 and the 12.
    skill->Owner(owner);
    // The source's own effects, which the Z row's (none here) must not replace.
    skill->m_buffInfoList.assign(1, {});
    skill->m_buffInfoList[0].m_buffType = QVCharacterBuffer::Sleep;
    skill->m_skillPower = 55.0f;
    skill->m_hitRate = 0.75f;
    skill->m_maxPPVal = 12;
    // 4 of 12, so that the copy's 12 can only come from a refill.
    skill->m_currPPVal = 4;
    skill->m_skillPriority = 2;
    // From here to StartByOtherSKill the source gets run-time state that differs from what the
    // copy must show: zero times and flags that are off.
    skill->m_cd = 1.5f;
    skill->m_blackTime = 0.5f;
    skill->m_blackDelay = 0.25f;
    skill->CopyByMetronome(true);
    skill->NoComsumePPValue(true);
    skill->m_mustConsumePPForFocusCharge = true;
    skill->StartByOtherSKill = true;
    // Done after the set-up, so the copy is taken from a skill that had an owner and lost it.
    if (test.owner == Owner::Destroyed) engine::DestroyImmediate(owner->gameObject());

    std::shared_ptr<QVSkillInfo> copy;
    std::shared_ptr<QVSkillInfo> held;
    const QVSkillInfo* spare = nullptr;
    if (way == Way::New) {
      // The simplest way, with no earlier contents to get rid of; the shared checks at the end
      // hold it to the same result as the others.
      copy = skill->SkillRealClone();
    } else if (way == Way::OverItsOwnCopy) {
      // Both lists are filled before the copy is made, so the SharesWith checks below are about
      // lists with contents.
      skill->m_modeArgsList = std::vector<float>{1.5f};
      skill->m_effectInfoList = std::vector<LocalDataProto::QVCharacterProfEffectInfo>(1);
      copy = skill->SkillRealClone();
      // Changes the copy's texts in different ways, longer, emptied and set from new, and alters
      // its modes, effects and power. An overwrite that skipped fields it believed unchanged would
      // leave one of these behind.
      copy->m_name += " (used)";
      copy->m_animName.assign(20, 'a');
      copy->m_preAnimName.clear();
      copy->m_qteAnim = "qte";
      copy->m_prefabName = "doll";
      copy->m_modeList.push_back(static_cast<std::int32_t>(S::MoveMode::E_MUST_HIT));
      copy->m_buffInfoList.clear();
      copy->m_skillPower = 1.0f;
      skill->m_animName = "swing";  // the source's own text changed since the last copy
      // A raw pointer, so remembering the object does not count as holding it and the copy may
      // still be reused.
      spare = copy.get();
      // Takes the pointer itself, as it may have to put a new object there. With no other holder
      // it must write into the same one.
      skill->SkillRealCloneInto(copy);
      EXPECT_EQ(copy.get(), spare);
      EXPECT_EQ(copy->m_preAnimName, skill->m_preAnimName);
      EXPECT_EQ(copy->m_qteAnim, skill->m_qteAnim);
      EXPECT_EQ(copy->m_prefabName, skill->m_prefabName);
      EXPECT_EQ(copy->m_modeList, skill->m_modeList);
      // The overwritten copy reads the source's lists again instead of getting duplicates of them.
      EXPECT_TRUE(copy->m_modeArgsList.SharesWith(skill->m_modeArgsList));
      EXPECT_TRUE(copy->m_effectInfoList.SharesWith(skill->m_effectInfoList));
    } else {
      // A used copy of a different skill, with a Z-move row of its own. The skill it was copied
      // from is a temporary and gone after this line, so copy is the sole pointer to the object.
      copy = Make(S::InfernoOverdriveSpe)->SkillRealClone();
      copy->Owner(zHolder);
      ASSERT_TRUE(copy->m_curLocalZMoveInfo.has_value());
      copy->m_cd = 4.0f;
      copy->m_blackTime = 2.0f;
      copy->m_blackDelay = 1.0f;
      copy->m_skillPriority = 3;
      copy->CopyByMetronome(true);
      copy->NoComsumePPValue(true);
      copy->m_mustConsumePPForFocusCharge = true;
      copy->StartByOtherSKill = true;
      // Three records where the source has one, so stale records at the end would show in the size
      // check below.
      copy->m_buffInfoList.assign(3, {});
      copy->m_name.assign(40, 'x');
      spare = copy.get();
      // The second pointer makes the object shared. Overwriting it in place would then change it
      // for the other holder.
      if (way == Way::BesideAHeldCopy) held = copy;
      skill->SkillRealCloneInto(copy);
      // Reuse is expected exactly when nothing else held the copy. In the held case the old object
      // is still alive, so its address cannot have been given to the new one.
      EXPECT_EQ(copy.get() == spare, way == Way::OverALoneCopy);
      if (held) {
        // The other holder still sees the old skill, with its name and its owner.
        EXPECT_EQ(held->m_id, S::InfernoOverdriveSpe);
        EXPECT_EQ(held->m_name, std::string(40, 'x'));
        EXPECT_EQ(held->Owner(), zHolder);
      }
    }
    // These checks are the same for all four ways, so an overwritten copy has to be
    // indistinguishable from a new one.
    EXPECT_EQ(copy->m_id, skill->m_id);
    EXPECT_EQ(copy->Owner(), test.owner == Owner::Alive ? owner : nullptr);
    EXPECT_EQ(copy->m_curLocalZMoveInfo.has_value(), test.zRow);
    // The value set on the source, not the 200 of the grade 3 row: keeping the row must not apply
    // it again.
    EXPECT_FLOAT_EQ(copy->m_skillPower, 55.0f);
    EXPECT_FLOAT_EQ(copy->m_hitRate, 0.75f);
    EXPECT_EQ(copy->m_maxPPVal, 12);
    EXPECT_EQ(copy->m_currPPVal, 12);
    EXPECT_EQ(copy->m_skillPriority, 0);
    ASSERT_EQ(copy->m_buffInfoList.size(), 1u);
    EXPECT_EQ(copy->m_buffInfoList[0].m_buffType, QVCharacterBuffer::Sleep);
    EXPECT_EQ(copy->m_cd, 0.0f);
    EXPECT_EQ(copy->m_blackTime, 0.0f);
    EXPECT_EQ(copy->m_blackDelay, 0.0f);
    EXPECT_FALSE(copy->CopyByMetronome());
    EXPECT_FALSE(copy->NoComsumePPValue());
    EXPECT_FALSE(copy->m_mustConsumePPForFocusCharge);
    EXPECT_FALSE(copy->StartByOtherSKill);
    EXPECT_EQ(copy->m_name, skill->m_name);
    EXPECT_EQ(copy->m_animName, skill->m_animName);
  }
}

// Splits a list of effect ids between the skill and its projectiles. Id 999 has no row and must be
// skipped without disturbing the other three.
TEST_F(SkillInfoTest, ZMoveEffectsGoToTheSkillOrItsProjectiles) {
  auto z = Make(S::InfernoOverdriveSpe);
  // In the sample 700203 rides on the projectiles; 700201 and 700202 are the user's.
  z->SetZSkillBuff({700201, 700202, 700203, 999});
  const auto* own = QVSkillDataMgr::SharedInstance()->GetBuffInfo(700202);
  ASSERT_NE(own, nullptr);
  // Counted from the loaded rows by effect type, so the expected split follows the sample tables.
  std::size_t projectile = 0;
  for (std::int32_t id : {700201, 700202, 700203}) {
    const auto* row = QVSkillDataMgr::SharedInstance()->GetBuffInfo(id);
    if (row->m_buffEffectType == 2 || row->m_buffEffectType == 4) ++projectile;
  }
  ASSERT_FALSE(z->m_bulletList.empty());
  EXPECT_EQ(z->m_bulletList[0].m_buffInfoList.size(), projectile);
  // Out of three known ids, one projectile effect leaves two for the user; 999 adds to neither
  // side.
  EXPECT_EQ(z->m_buffInfoList.size(), 3 - projectile);
  for (const auto& r : z->m_bulletList[0].m_buffInfoList) EXPECT_EQ(r.m_addType, QVCharacterBuffer::E_IN_BULLET);

  // Without projectiles a projectile effect is not applied at all.
  z->m_bulletList.clear();
  // The first call left two effects on the user. They must be gone as well, since each call starts
  // by clearing the lists.
  z->SetZSkillBuff({700203});
  EXPECT_TRUE(z->m_buffInfoList.empty());
}

// Follows one PP count through several uses, so each expected value builds on the one before: 10,
// 8, 7, 5, then 1 down to 0.
TEST_F(SkillInfoTest, ConsumePpCosts) {
  auto skill = Make(S::Tackle);
  TestCombatant* user = MakeCombatant("User", 0);
  TestCombatant* foe = MakeCombatant("Foe", 0, -1, QVCharacteristicMgr::Pressure);
  TestCombatant* drainer = MakeCombatant("Drain", 0);
  TestCombatant* drainer2 = MakeCombatant("Drain2", 0);
  drainer->HoldItemOfKind(QVItem::E_CONSUME_OPPONENT_PP);
  drainer2->HoldItemOfKind(QVItem::E_CONSUME_OPPONENT_PP);
  std::vector<std::int64_t> updates;
  events::Messenger::AddListener<std::int64_t>(QVMacro::CST_BATTLE_UPDATE_PP, this,
                                               [&](std::int64_t id) { updates.push_back(id); });
  int tips = 0;
  events::Messenger::AddListener<std::string, QVCharacterEntity*>(
      QVMacro::CST_BATTLE_UPDATE_DIALOG, this, [&](const std::string&, QVCharacterEntity*) { ++tips; });

  skill->m_currPPVal = 10;
  // One PP for the use and one for the foe's Pressure. The user is among the targets too but adds
  // nothing, so 10 becomes 8.
  skill->ConsumePP(user, {user, foe});
  EXPECT_EQ(skill->m_currPPVal, 8);
  // While the user is using Sunsteel Strike, Pressure is not charged, so the next use costs one PP
  // and 8 becomes 7.
  user->m_currUseSkillInfo = std::make_shared<QVSkillInfo>();
  user->m_currUseSkillInfo->m_id = S::SunsteelStrike;
  skill->ConsumePP(user, {foe});
  EXPECT_EQ(skill->m_currPPVal, 7);

  // Two holders of the item together cost one PP more, not two, and give one message: 7 becomes 5.
  skill->ConsumePP(user, {drainer, drainer2});
  EXPECT_EQ(skill->m_currPPVal, 5);
  EXPECT_EQ(tips, 1);

  // One PP is left for a use that costs two, as Pressure counts again once the current skill is
  // reset. The count has to stop at 0 and not go negative.
  skill->m_currPPVal = 1;
  user->m_currUseSkillInfo.reset();
  skill->ConsumePP(user, {foe});
  EXPECT_EQ(skill->m_currPPVal, 0);
  const std::size_t before = updates.size();
  // With no PP left nothing changes, so no update is sent either.
  skill->ConsumePP(user, {foe});
  EXPECT_EQ(skill->m_currPPVal, 0);
  EXPECT_EQ(updates.size(), before);
  EXPECT_EQ(updates.front(), user->GetId());
}

// TargetAffectSkill writes the result into m_skillPower, so each check reads that field right
// after the call.
TEST_F(SkillInfoTest, PowerForOneTarget) {
  auto kick = std::make_shared<QVSkillInfo>();
  kick->m_id = S::LowKick;
  TestCombatant* target = MakeCombatant("T", 0);
  struct Case {
    float weight, power;
  };
  // Low Kick goes by weight alone and ignores the 50 passed in. The cases sit near band edges:
  // 9.95 still gives 20, while exactly 10 already gives 40.
  for (const Case& c : {Case{200, 120}, Case{0.05f, 20}, Case{9.95f, 20}, Case{10, 40}, Case{49.9f, 60},
                        Case{75, 80}, Case{150, 100}, Case{5, 20}}) {
    target->m_weight = c.weight;
    kick->TargetAffectSkill(target, 50, nullptr);
    EXPECT_FLOAT_EQ(kick->m_skillPower, c.power) << c.weight;
  }

  auto slam = Make(S::BodySlam);
  GiveBuffer(target, QVCharacterBuffer::Minimize);
  // The target is minimised, so Body Slam hits with twice the power passed in: 85 becomes 170.
  slam->TargetAffectSkill(target, 85, nullptr);
  EXPECT_FLOAT_EQ(slam->m_skillPower, 170.0f);

  // Sheer Force needs a projectile that carries an effect; the power is D x 1.3.
  TestCombatant* owner = MakeCombatant("Owner", 0, -1, QVCharacteristicMgr::SheerForce);
  slam->Owner(owner);
  // Starts again from the 85 passed in, not from the 170 of the last call, so the result is 110.5.
  slam->TargetAffectSkill(target, 85, owner);
  EXPECT_FLOAT_EQ(slam->m_skillPower, 85.0f * 1.3f);
  auto tackle = Make(S::Tackle);
  tackle->Owner(owner);
  // Tackle carries no effect, so Sheer Force does not apply and the power set here must survive
  // the call.
  tackle->m_skillPower = 40;
  tackle->TargetAffectSkill(target, 40, owner);
  EXPECT_FLOAT_EQ(tackle->m_skillPower, 40.0f);

  owner->SetCurrCharacteristicId(QVCharacteristicMgr::Rivalry);
  // Different genders under Rivalry weaken the move by a quarter: 40 x 0.75 = 30.
  owner->m_cardInfo.emplace().gender = 1;
  target->m_cardInfo.emplace().gender = 2;
  tackle->TargetAffectSkill(target, 40, owner);
  EXPECT_FLOAT_EQ(tackle->m_skillPower, 30.0f);
}

// The rest of the per-target power rows: each crushing skill on a minimised
// target, Earthquake on a digger, Iron Fist on a punch, Rivalry by gender.
TEST_F(SkillInfoTest, PowerForOneTargetByRow) {
  TestCombatant* target = MakeCombatant("T", 0);
  // A bare skill with power 50, a number that differs from the doubled results, so an untouched
  // power is easy to recognise.
  const auto skill = [](std::int32_t id) {
    auto s = std::make_shared<QVSkillInfo>();
    s->m_id = id;
    s->m_skillPower = 50;
    return s;
  };
  GiveBuffer(target, QVCharacterBuffer::Minimize);
  // A new skill for each id, so no result can carry over from the one before; each must double 40
  // to 80.
  for (std::int32_t id : {S::BodySlam, S::Stomp, S::DragonRush, S::FlyingPress}) {
    auto crush = skill(id);
    crush->TargetAffectSkill(target, 40, nullptr);
    EXPECT_FLOAT_EQ(crush->m_skillPower, 80) << id;
  }
  auto quake = skill(S::Earthquake);
  quake->TargetAffectSkill(target, 40, nullptr);
  EXPECT_FLOAT_EQ(quake->m_skillPower, 50);  // no digger yet
  // The same skill and target as before, now with the digging effect: 40 is doubled to 80.
  GiveBuffer(target, QVCharacterBuffer::Dig);
  quake->TargetAffectSkill(target, 40, nullptr);
  EXPECT_FLOAT_EQ(quake->m_skillPower, 80);

  TestCombatant* owner = MakeCombatant("Owner", 0, -1, QVCharacteristicMgr::IronFist);
  auto punch = skill(S::MegaPunch);
  punch->Owner(owner);
  // Iron Fist raises a punch by a fifth: 80 x 1.2 = 96.
  punch->TargetAffectSkill(target, 80, owner);
  EXPECT_FLOAT_EQ(punch->m_skillPower, 96);
  auto kick = skill(S::Tackle);
  kick->Owner(owner);
  // Tackle is no punch, so m_skillPower stays at 50 and is not even replaced by the 80 passed in.
  kick->TargetAffectSkill(target, 80, owner);
  EXPECT_FLOAT_EQ(kick->m_skillPower, 50);

  owner->SetCurrCharacteristicId(QVCharacteristicMgr::Rivalry);
  owner->m_cardInfo.emplace().gender = 1;
  target->m_cardInfo.emplace().gender = 1;
  kick->TargetAffectSkill(target, 40, owner);
  EXPECT_FLOAT_EQ(kick->m_skillPower, 50);  // equal genders: x 1.25
  target->m_cardInfo->gender = 0;           // unknown: no change
  // Neither 40, nor 50, nor a product of them with a Rivalry factor, so any write to the power
  // would be seen.
  kick->m_skillPower = 33;
  kick->TargetAffectSkill(target, 40, owner);
  EXPECT_FLOAT_EQ(kick->m_skillPower, 33);
  // The genders are equal again, which alone would give 50. The target's own Rivalry must be what
  // prevents the change.
  target->m_cardInfo->gender = 1;
  target->SetCurrCharacteristicId(QVCharacteristicMgr::Rivalry);  // a rival target: no change
  kick->TargetAffectSkill(target, 40, owner);
  EXPECT_FLOAT_EQ(kick->m_skillPower, 33);
}

// The two halves differ just in the skill id given to the continuing effect. The failing skill is
// the same object, so the exemption depends on that effect.
TEST_F(SkillInfoTest, FailedRampageEndsUnlessRollout) {
  auto thrash = std::make_shared<QVSkillInfo>();
  // Marks the skill as one that goes on over several turns.
  thrash->m_modeList = {static_cast<std::int32_t>(S::MoveMode::E_TURN_BY_TURN_ATK)};
  TestCombatant* owner = MakeCombatant("O", 0);
  thrash->Owner(owner);
  GiveBuffer(owner, QVCharacterBuffer::ContinuousSkill, S::Rollout, 1, 3);
  thrash->HandleContinusSkillFaild();
  EXPECT_TRUE(owner->IsExistBuffer(QVCharacterBuffer::ContinuousSkill));
  // Removes the Rollout effect, which would otherwise still be found by the last check.
  owner->BufferList().clear();
  GiveBuffer(owner, QVCharacterBuffer::ContinuousSkill, S::Thrash, 1, 3);
  thrash->HandleContinusSkillFaild();
  EXPECT_FALSE(owner->IsExistBuffer(QVCharacterBuffer::ContinuousSkill));
}

// Mixes own, empty and projectile entries in one context, so each kind has to find its own record
// although the positions do not match.
TEST_F(SkillInfoTest, BuffContextOverwritesRecordsInOrder) {
  QVSkillInfo skill;
  skill.m_name = "Probe";
  // One own record against two own effects forces the shortage, while the two projectile records
  // below match their two effects.
  skill.m_buffInfoList.resize(1);
  skill.m_bulletList.resize(1);
  skill.m_bulletList.Edit()[0].m_buffInfoList.resize(2);
  // Set before the filling, as the target a projectile record already has decides whether it stays
  // on the user.
  skill.m_bulletList.Edit()[0].m_buffInfoList[0].m_targetType = QVCharacterBuffer::E_TO_MYSELF;
  LocalDataProto::QVLocalBuffContext context;
  // In order: an own effect, an empty slot, a second own effect, and two projectile effects of
  // types 2 and 4.
  context.m_buffList = {Entry(1, 2001, 0, 0.4f, 2), Entry(0, 2002, 0, 1.0f), Entry(2, 2003, 1, 1.0f),
                        Entry(3, 1001, 2, 0.3f), Entry(4, 1002, 4, 0.2f)};
  // Catches the message window, while the log capture catches the same error on its other way out.
  testkit::FakeWindowServices windows;
  engine::LogCapture log;
  QVSkillInfo::SetBuffValue(skill, &context, false);
  std::vector<std::string> reported;
  for (const QVQueryRequest& q : windows.queries) {
    EXPECT_TRUE(q.oneButton);
    EXPECT_EQ(q.title, "");
    reported.push_back(q.text);
  }

  // Two own effects for one record: the first is written, then the error.
  EXPECT_EQ(skill.m_buffInfoList[0].m_buffType, 2001);
  EXPECT_FLOAT_EQ(skill.m_buffInfoList[0].m_hitRate, 0.4f);
  EXPECT_EQ(skill.m_buffInfoList[0].m_addType, 2);
  // One report exactly: the empty slot must not count as an effect, and the projectile records
  // were enough.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], "技能BUFF数量出错, profSkill.name=Probe, id=0, count=1");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "count=1"));
  // Projectile records: a user-aimed record stays so, the other aims at the enemy.
  const auto& carried = skill.m_bulletList[0].m_buffInfoList;
  EXPECT_EQ(carried[0].m_buffType, 1001);
  EXPECT_EQ(carried[0].m_targetType, QVCharacterBuffer::E_TO_MYSELF);
  EXPECT_EQ(carried[1].m_buffType, 1002);
  EXPECT_EQ(carried[1].m_targetType, QVCharacterBuffer::E_TO_ENEMY);
  EXPECT_EQ(carried[1].m_addType, QVCharacterBuffer::E_IN_BULLET);

  // With the Z-move flag the records past those written go.
  QVSkillInfo z;
  // Three records and one effect: without the flag the last two would stay with their old
  // contents.
  z.m_buffInfoList.resize(3);
  LocalDataProto::QVLocalBuffContext one;
  one.m_buffList = {Entry(1, 2001, 0, 1.0f)};
  QVSkillInfo::SetBuffValue(z, &one, true);
  EXPECT_EQ(z.m_buffInfoList.size(), 1u);
}

// Skills of the loaded tables are made once and handed out as copies: a
// copy its user changes leaves the next one as made, a wave record's skills
// are shared, and tables given anew are read afresh.
TEST_F(SkillInfoTest, SkillsOfTheTablesAreMadeOnceAndCopied) {
  // Shows two sides of the manager: CreateSkillInfo and CreateProfileSkill give a copy of one's
  // own, PreparedProfileSkill gives the shared skill itself.
  QVSkillDataMgr* mgr = QVSkillDataMgr::SharedInstance();
  auto first = Make(S::BodySlam);
  ASSERT_FALSE(first->m_bulletList.empty());
  ASSERT_FALSE(first->m_bulletList[0].m_buffInfoList.empty());
  const float power = first->m_skillPower;
  const float chance = first->m_bulletList[0].m_buffInfoList[0].m_hitRate;
  // Changes a plain field and a nested projectile record, since the latter would reach the
  // prepared skill if the copy still shared its list.
  first->m_skillPower = power + 50;
  first->m_bulletList.Edit()[0].m_buffInfoList[0].m_hitRate = chance + 0.5f;
  auto second = Make(S::BodySlam);
  EXPECT_NE(first.get(), second.get());
  EXPECT_FLOAT_EQ(second->m_skillPower, power);
  EXPECT_FLOAT_EQ(second->m_bulletList[0].m_buffInfoList[0].m_hitRate, chance);

  const auto* row = mgr->GetProfSkillInfo(S::BodySlam);
  // The same pointer comes back for the same row, so holders must not change this skill.
  auto shared = mgr->PreparedProfileSkill(*row);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared, mgr->PreparedProfileSkill(*row));
  EXPECT_FLOAT_EQ(shared->m_skillPower, power);
  // A row is recognised by where it lies, not by its contents: an equal copy of the row finds
  // nothing.
  EXPECT_EQ(mgr->PreparedProfileSkill(LocalDataProto::QVCharacterProfSkillInfo(*row)), nullptr)
      << "a row of no loaded profile";

  // A creature's skill of a profile row alone: the row's values, a fresh copy each time.
  auto plain = mgr->CreateProfileSkill(*row);
  // Made straight from the row as the yardstick, without going through the manager's prepared
  // skills.
  const auto made = QVSkillInfo::Create(*row);
  EXPECT_EQ(plain->m_name, made->m_name);
  EXPECT_FLOAT_EQ(plain->m_skillPower, made->m_skillPower);
  EXPECT_EQ(plain->m_maxPPVal, made->m_maxPPVal);
  EXPECT_EQ(plain->m_bulletList.size(), made->m_bulletList.size());
  plain->m_skillPower += 50;
  EXPECT_NE(mgr->CreateProfileSkill(*row).get(), plain.get());
  EXPECT_FLOAT_EQ(mgr->CreateProfileSkill(*row)->m_skillPower, made->m_skillPower);

  // Works on a copy, so the configured table stays as it is for other users.
  auto table = std::make_shared<LocalDataProto::QVLocalSkillList>(*QVConfigTables::Instance().skills);
  for (auto& active : table->m_activeSkillList)
    if (active.m_id == S::BodySlam) active.m_power = power + 7;
  // The profile is unchanged and the active skills are new. That alone must discard the prepared
  // skills, or the old power would be handed out.
  mgr->UseTables(table, mgr->GetSkillProperty());
  EXPECT_FLOAT_EQ(Make(S::BodySlam)->m_skillPower, power + 7);
  EXPECT_FLOAT_EQ(mgr->PreparedProfileSkill(*mgr->GetProfSkillInfo(S::BodySlam))->m_skillPower, power + 7);
  EXPECT_FLOAT_EQ(shared->m_skillPower, power) << "a holder keeps the skill as it was made";

  // Now the other half changes. CreateProfileSkill reads the profile row alone, so the expected
  // power builds on made and not on the active row's power + 7.
  auto profile = std::make_shared<LocalDataProto::QVCharacterProfile>(*mgr->GetSkillProperty());
  for (auto& skill : profile->m_skillInfoList)
    if (skill.m_id == S::BodySlam) skill.m_skillPower = made->m_skillPower + 3;
  mgr->UseTables(table, profile);
  EXPECT_FLOAT_EQ(mgr->CreateProfileSkill(*mgr->GetProfSkillInfo(S::BodySlam))->m_skillPower, made->m_skillPower + 3)
      << "a profile given anew is read afresh";
}

// A skill whose tables do not fit logs that every time it is made.
TEST_F(SkillInfoTest, AFaultOfTheTablesIsLoggedAtEveryMake) {
  auto profile = std::make_shared<LocalDataProto::QVCharacterProfile>();
  auto table = std::make_shared<LocalDataProto::QVLocalSkillList>();
  // The logged text is a fragment of the expected error: two own effects for one record stop after
  // one, hence count=1.
  const struct {
    const char* name;
    std::int32_t id;
    bool activeRow;
    const char* logged;
  } cases[] = {
      {"more effects than records", 77, true, "count=1"},
      {"no active row", 78, false, "no active skill row"},
  };
  for (const auto& c : cases) {
    auto& row = profile->m_skillInfoList.emplace_back();
    row.m_id = c.id;
    row.m_name = "Probe";
    row.m_buffInfoList.resize(1);
    // The second case gets a profile row without an active row, which is the fault it stands for.
    if (!c.activeRow) continue;
    auto& active = table->m_activeSkillList.emplace_back();
    active.m_id = c.id;
    active.m_name = "Probe";
    active.m_buffContext.emplace().m_buffList = {Entry(1, 2001, 0, 0.4f), Entry(2, 2002, 0, 1.0f)};
  }
  // Handed over after both tables are complete, so the manager never sees half-filled rows.
  QVSkillDataMgr::SharedInstance()->UseTables(table, profile);
  for (const auto& c : cases) {
    for (int make = 0; make < 2; ++make) {
      SCOPED_TRACE(std::string(c.name) + ", make " + std::to_string(make));
      // A new capture for each making, so the error of the first cannot satisfy the check of the
      // second.
      engine::LogCapture log;
      // Make also expects a skill, so a fault in the tables is logged but does not prevent the
      // creation.
      auto skill = Make(c.id);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << log.Dump();
    }
  }
}

// Uses one skill and one row throughout, changing a few columns between calls, so fields that a
// call does not touch keep their earlier values.
TEST_F(SkillInfoTest, CombinationSkillSetUp) {
  QVSkillInfo skill;
  // A known starting value, needed to see that priority 3 with amount 2 matches neither of its
  // cases and changes nothing.
  skill.m_attackPriority = QVBattlePriority::E_FRONT;
  LocalDataProto::QVLocalActiveSkillInfo row;
  row.m_id = 77;
  row.m_priority = 3;
  row.m_targetAmount = 2;
  row.m_skillEffType = 2;
  row.m_hpFeedback = 3;  // keeps the effect type of the class
  row.m_value = 1.5f;
  QVSkillInfo::SetCsDataInfo(skill, row, 2);
  EXPECT_EQ(skill.m_attackPriority, QVBattlePriority::E_FRONT);  // unchanged
  EXPECT_EQ(skill.m_eEffectType, static_cast<std::int32_t>(S::EffectType::E_MAGICAL_ATTACK));
  EXPECT_FLOAT_EQ(skill.m_damagePercent, 1.5f);
  // The damage bonus of level 2 in the sample; level 1 gives the 5 seen in the healing check
  // below.
  EXPECT_EQ(skill.m_extraDamage, 10);
  row.m_hpFeedback = 0;  // no HP change: a debuff when aimed at the enemy
  row.m_targetType = 1;
  QVSkillInfo::SetCsDataInfo(skill, row, 2);
  EXPECT_EQ(skill.m_eEffectType, static_cast<std::int32_t>(S::EffectType::E_DEBUFF));

  row.m_priority = 12;
  // Four is outside the amounts with a random priority of their own, so the fallback for priority
  // 12 applies.
  row.m_targetAmount = 4;
  QVSkillInfo::SetCsDataInfo(skill, row, 0);  // no level row: no bonus
  EXPECT_EQ(skill.m_eAttackType, static_cast<std::int32_t>(S::AttackType::E_RANGE_RAND_ONE_BY_ONE));
  EXPECT_EQ(skill.m_attackPriority, QVBattlePriority::E_ALLS);

  row.m_hpFeedback = 2;
  // Has to exist before the call, which fills healing details but does not create them.
  skill.m_healing.emplace();
  QVSkillInfo::SetCsDataInfo(skill, row, 1);
  // The class column still says magical attack; the HP feedback is read later and wins.
  EXPECT_EQ(skill.m_eEffectType, static_cast<std::int32_t>(S::EffectType::E_HEALING));
  EXPECT_FLOAT_EQ(skill.m_healing->m_healingPercent, 1.5f);
  EXPECT_EQ(skill.m_healing->m_extraHealingHp, 5);
  // True for each class except 6, and the row has class 2.
  EXPECT_TRUE(skill.m_healing->m_isMagicalAtkPercent);
}

TEST_F(SkillInfoTest, PassiveSkillRecords) {
  QVSkillInfo skill;
  // One record, so just the passive skill's first ability is read.
  skill.m_buffInfoList.resize(1);
  const auto* passive = QVSkillDataMgr::SharedInstance()->GetPassiveSkillInfo(410000001);
  // Level 0 adds no growth and shows the plain table value.
  QVSkillInfo::SetDataInfo(skill, passive, 0);
  EXPECT_EQ(skill.m_buffInfoList[0].m_buffType, 112002);
  EXPECT_FLOAT_EQ(skill.m_buffInfoList[0].m_buffValue, 0.1f);
  QVSkillInfo::SetDataInfo(skill, passive, 2);
  // Two levels of 0.02 on top of 0.1. The sum starts from the table again and not from the record,
  // so repeated calls do not pile up.
  EXPECT_FLOAT_EQ(skill.m_buffInfoList[0].m_buffValue, 0.1f + 2.0f * 0.02f);
  // No passive skill means no effects: the records are removed, not merely left unfilled.
  QVSkillInfo::SetDataInfo(skill, nullptr, 2);
  EXPECT_TRUE(skill.m_buffInfoList.empty());
}

}  // namespace
