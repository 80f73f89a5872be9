// The volley of an attacking skill (one record per round, entry and
// target, every decision made before the projectiles fly) and the common
// adjustments of a skill copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/characteristic_test_support.h"
#include "client/battle/flow/qv_bullet.h"
#include "client/battle/flow/qv_common_range_entity.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle/rules/qv_targets_copy.h"
#include "platform/engine/log.h"

namespace {

using El = QVVXElementTypes;
using S = QVSkillIds;
using Mode = QVSkillInfo::MoveMode;

// Draws answered by their bound, from a list per bound while it lasts, else
// by default: the critical roll (bound 100) misses while a certain hit
// passes, the damage spread (bound 16) is its top, status-effect rolls
// (bound 101) are 0.
class DrawsByBound {
 public:
  // The hook is a static that captures this object's address, so one instance must serve at a time
  // and stay in scope through the call under test. Tests that loop over cases build a new one in
  // each pass, which starts its lists and counts afresh.
  explicit DrawsByBound(std::map<std::int32_t, std::vector<std::int32_t>> lists = {}) : lists_(std::move(lists)) {
    QVGameUtils::s_scriptedDrawForTests = [this](std::int32_t bound) {
      // The bound is recorded before any answer is chosen, so Count() covers listed and default
      // answers alike.
      bounds_.push_back(bound);
      if (auto it = lists_.find(bound); it != lists_.end()) {
        // Each bound has its own cursor, so a list for 100 is used up in order whatever draws with
        // other bounds come between. Past its end the draw falls through to the defaults below:
        // with {101, {10, 70}} a third draw of 101 would give 0.
        std::size_t& next = next_[bound];
        if (next < it->second.size()) return it->second[next++];
      }
      // The critical roll and the hit roll share the bound 100. The one answer 50 serves both: too
      // high for a plain critical, low enough for a skill whose hit rate is 1. A test that needs
      // them to differ must list its draws in order.
      if (bound == 100) return 50;
      if (bound == 16) return 15;
      return 0;
    };
  }
  // The hook is emptied, not put back to an earlier one, so nesting two of these would leave the
  // outer one without effect once the inner one ends.
  ~DrawsByBound() { QVGameUtils::s_scriptedDrawForTests = nullptr; }
  int Count(std::int32_t bound) const { return static_cast<int>(std::count(bounds_.begin(), bounds_.end(), bound)); }

 private:
  std::map<std::int32_t, std::vector<std::int32_t>> lists_;
  std::map<std::int32_t, std::size_t> next_;
  std::vector<std::int32_t> bounds_;
};

// Fixture with one attacker on the me_ side and three level foes on the other. Tests either fire a
// whole volley with Use() and DoBulletProc() and read the projectiles, or pass a skill straight to
// HandleSpeSkill() and read what it changed.
class VolleyTest : public AbilityHookTest {
 protected:
  void SetUp() override {
    AbilityHookTest::SetUp();
    // The user is created as the class under test, since DoBulletProc and HandleSpeSkill are
    // called on it; the foes are plain test combatants that only have to be hit.
    user_ = AddCreature<QVCommonRangeEntity>(me_, "user", 10);
    // Growth factors of the damage formula.
    user_->m_qualityAblity.emplace().m_phyDmg = 1;
    user_->m_starAblity.emplace().m_physicalAtkRate = 1;
    foeA_ = AddCreature(foe_, "foeA", 10);
    foeB_ = AddCreature(foe_, "foeB", 10);
    foeC_ = AddCreature(foe_, "foeC", 10);
  }

  // The rate is a fraction, so 0.3 stands for 30 %. A record made by the volley holds its own
  // rolled value in this same field.
  static LocalDataProto::QVCharacterProfBuffInfo Status(std::int32_t type, float rate) {
    LocalDataProto::QVCharacterProfBuffInfo b;
    b.m_buffType = type;
    b.m_rate = rate;
    return b;
  }

  // A physical Normal skill of one projectile entry carrying a burn.
  static std::shared_ptr<QVSkillInfo> Attack(std::int32_t id = S::Tackle, float power = 40) {
    // Every call builds a new object, so a test may edit the result freely. Hit rate and status
    // hit rate are both 1, which leaves the outcome to the scripted draws, and the power is
    // written to the skill and to its entry because both carry one.
    auto skill = std::make_shared<QVSkillInfo>();
    skill->m_id = id;
    skill->m_elementType = El::E_NORMAL;
    skill->m_classType = static_cast<std::int32_t>(QVSkillInfo::ClassType::E_PHYSICAL);
    skill->m_skillPower = power;
    skill->m_hitRate = 1;
    LocalDataProto::QVCharacterProfBulletInfo entry;
    entry.m_id = 1;
    entry.m_buffHitRate = 1;
    entry.m_skillPower = power;
    entry.m_buffInfoList.push_back(Status(QVCharacterBuffer::Burn, 0.3f));
    skill->m_bulletList.push_back(entry);
    return skill;
  }

  // The stored skill is chosen; the volley works on its copy.
  void Use(const std::shared_ptr<QVSkillInfo>& stored, QVCombatantList targets) {
    // A skill must be fully edited before it is passed here, as the copy is made at this point;
    // later edits to the stored skill are not meant to reach the volley. Each call makes a fresh
    // copy, so nothing a former use wrote to its copy carries over.
    stored_ = stored;
    user_->m_currUseSkillInfo = stored;
    user_->m_currSkillClone = QVSkillInfo::Create(*stored);
    user_->m_targetList = std::move(targets);
  }

  // The records the created projectiles carry, in creation order.
  static std::vector<const QVBullet::Info*> Records() {
    // The pointers lead into the live projectiles and end with them. Fetch the records again after
    // ClearProjectiles() or any DestroyImmediate() on a shot instead of keeping an old list.
    std::vector<const QVBullet::Info*> out;
    for (const QVBullet* b : engine::FindObjectsOfType<QVBullet>()) out.push_back(&b->GetInfo());
    return out;
  }

  // Projectiles of an earlier volley go now.
  static void ClearProjectiles() {
    // Records() collects all projectiles in the scene, so without this a looping test would count
    // the shots of its former cases too. Immediate destruction matters because no frame runs
    // between two cases.
    for (QVBullet* b : engine::FindObjectsOfType<QVBullet>()) engine::DestroyImmediate(b->gameObject());
  }

  // Plain pointers to objects of the scene, not owned here. A test that destroys one sets it to
  // null so that nothing later can follow it.
  QVCommonRangeEntity* user_ = nullptr;
  TestCombatant* foeA_ = nullptr;
  TestCombatant* foeB_ = nullptr;
  TestCombatant* foeC_ = nullptr;
  std::shared_ptr<QVSkillInfo> stored_;
};

// ---- the volley ----

TEST_F(VolleyTest, NoTargetsOrNoEntriesMakeNoRecord) {
  // The flag starts as true on purpose: reading false after the call shows that DoBulletProc
  // writes it even when it returns without a record.
  bool dead = true;
  user_->m_currSkillClone = Attack();
  EXPECT_FALSE(user_->DoBulletProc(dead).has_value());
  EXPECT_FALSE(dead);
  user_->m_targetList = QVCombatantList{};
  EXPECT_FALSE(user_->DoBulletProc(dead).has_value());

  auto skill = Attack();
  // The entries are removed before Use() so that the copy has none either. The target is alive
  // here, which leaves the empty entry list as the sole reason for the missing record.
  skill->m_bulletList.clear();
  Use(skill, {foeA_});
  EXPECT_FALSE(user_->DoBulletProc(dead).has_value());
  EXPECT_TRUE(Records().empty());
}

TEST_F(VolleyTest, TwoTargetsOneEntryGiveTwoRecordsHalfASecondApart) {
  DrawsByBound draws;
  Use(Attack(), {foeA_, foeB_});
  bool dead = true;
  auto last = user_->DoBulletProc(dead);
  ASSERT_TRUE(last.has_value());
  EXPECT_FALSE(dead);

  // With one round and one entry the records follow the target list. The delay grows by 0.5 with
  // each record, so the first flies at 0 and the second at 0.5.
  auto records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_FLOAT_EQ(records[0]->m_combotHitDelay, 0.0f);
  EXPECT_FLOAT_EQ(records[1]->m_combotHitDelay, 0.5f);
  EXPECT_EQ(records[0]->m_targetEntity, foeA_);
  EXPECT_EQ(records[1]->m_targetEntity, foeB_);
  for (const auto* r : records) {
    EXPECT_EQ(r->m_owner, user_);
    EXPECT_TRUE(r->m_isFirstOne);
    EXPECT_TRUE(r->m_isHit);
    EXPECT_GT(r->m_finalDamage, 0.0f);
    // All records of one volley carry the same guid, the one the user holds after the call.
    EXPECT_EQ(r->m_guid, user_->m_bulletGuid);
    // The per-use copy, never the stored skill.
    EXPECT_EQ(r->m_bulletSkillInfo, user_->m_currSkillClone);
  }
  // Only the last projectile finishes the attack.
  EXPECT_FALSE(records[0]->m_attackToFinish);
  // The returned value describes the last record made, so it must agree with the last projectile
  // both in its target and in the user it finishes for.
  EXPECT_EQ(records[1]->m_attackToFinish.Get(), user_);
  EXPECT_EQ(last->m_attackToFinish.Get(), user_);
  EXPECT_EQ(last->m_targetEntity, foeB_);
}

// The attack goes on (here: Memento's finish, which leaves the user at zero
// HP) when the volley's last projectile is gone, not its first; a user gone
// before its last projectile is left alone.
TEST_F(VolleyTest, TheLastProjectileGoneFinishesTheAttackOfAUserStillThere) {
  // The volley is fired with Tackle and the chosen skill is swapped for Memento only afterwards.
  // The finish reads the skill chosen at that moment, so the drop to zero HP is a sign of the
  // finish itself and not of the shots.
  const auto memento = Attack(S::Memento);
  DrawsByBound draws;
  Use(Attack(), {foeA_, foeB_});
  bool dead = false;
  user_->DoBulletProc(dead);
  std::vector<QVBullet*> shots = engine::FindObjectsOfType<QVBullet>();
  ASSERT_EQ(shots.size(), 2u);
  user_->m_currUseSkillInfo = memento;
  const auto hp = user_->GetCurrHp();
  ASSERT_GT(hp, 0);
  // Time runs on after the first projectile is gone, so that a finish wrongly tied to it would
  // show as lost HP before the second one is destroyed.
  engine::DestroyImmediate(shots[0]->gameObject());
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(user_->GetCurrHp(), hp);
  engine::DestroyImmediate(shots[1]->gameObject());
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(user_->GetCurrHp(), 0);

  // The finish above left the user at zero HP, so it is brought back before it attacks again. One
  // target now gives one projectile, which is first and last at once and must carry the callback.
  user_->SetCurrHp(hp);
  Use(Attack(), {foeA_});
  user_->DoBulletProc(dead);
  shots = engine::FindObjectsOfType<QVBullet>();
  ASSERT_EQ(shots.size(), 1u);
  ASSERT_TRUE(shots[0]->GetInfo().m_attackToFinish);
  // The user goes first while the projectile still refers to it. The pointer is cleared at once,
  // and the shot's end must then pass without touching the destroyed user.
  engine::DestroyImmediate(user_->gameObject());
  user_ = nullptr;
  engine::DestroyImmediate(shots[0]->gameObject());
  engine::Engine::RunFor(0.1);
  EXPECT_TRUE(engine::FindObjectsOfType<QVBullet>().empty());
}

// A fainted target is ordinary play: skipped, with no warning or error.
TEST_F(VolleyTest, DeadTargetGetsNoRecordAndNoFinishCallback) {
  DrawsByBound draws;
  // Zero HP is what makes a target count as fainted. The second target is chosen because its
  // record would have been the last and would have carried the finish.
  foeB_->SetCurrHp(0);
  Use(Attack(), {foeA_, foeB_});
  bool dead = false;
  engine::LogCapture log;
  auto last = user_->DoBulletProc(dead);
  for (const engine::LogLevel level : {engine::LogLevel::Warning, engine::LogLevel::Error})
    EXPECT_FALSE(log.Contains(level, "DoBulletProc")) << log.Dump();
  // The out flag tells the caller that a target was dead. It matters here because the remaining
  // record carries no finish callback, so no projectile will end the attack.
  EXPECT_TRUE(dead);
  ASSERT_TRUE(last.has_value());
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0]->m_targetEntity, foeA_);
  EXPECT_FALSE(Records()[0]->m_attackToFinish);
}

TEST_F(VolleyTest, SpacePowerDoubleScalesTheSecondRound) {
  // The second argument is the damage factor of the second round. The first, 1.0, lets the round
  // happen with the default draw of 50.
  SetArgs({{Ch::SpacePower, {1.0f, 0.5f}}});
  user_->SetCurrCharacteristicId(Ch::SpacePower);
  DrawsByBound draws;
  Use(Attack(), {foeA_, foeB_});
  bool dead = false;
  ASSERT_TRUE(user_->DoBulletProc(dead).has_value());

  auto records = Records();
  // Two rounds over two targets give four records, round by round: foeA, foeB, foeA, foeB. Record
  // 2 is therefore compared with record 0 and record 3 with record 1, and the delays run on across
  // the rounds as 0, 0.5, 1.0 and 1.5.
  ASSERT_EQ(records.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(records[i]->m_combotHitDelay, 0.5f * static_cast<float>(i));
  EXPECT_FLOAT_EQ(records[2]->m_finalDamage, records[0]->m_finalDamage * 0.5f);
  EXPECT_FLOAT_EQ(records[3]->m_finalDamage, records[1]->m_finalDamage * 0.5f);
  EXPECT_NE(std::find(lines_.begin(), lines_.end(), "BATTLE_DLG_1018"), lines_.end());
}

// Spirit Capture fires a status skill twice; a hand scroll fires any skill
// twice, the second round stronger, unless an ability earlier in the plan
// decides first.
TEST_F(VolleyTest, SpiritCaptureAndTheHandScrollFireASecondRound) {
  struct Case {
    const char* name;
    std::int32_t ability;
    bool statusSkill;
    bool handScroll;
    std::size_t records;
    const char* tip;  // nullptr: none of the two
  };
  // The rows pin down who decides. Spirit Capture counts only on a status skill; on a damaging one
  // the scroll still gets its turn. When both could fire, the ability comes first, and there are
  // two records rather than three, with the ability's line and no stronger second round.
  const Case cases[] = {
      {"spirit capture, status skill", Ch::SpiritCapture, true, false, 2, "BATTLE_DLG_1043"},
      {"spirit capture, damaging skill", Ch::SpiritCapture, false, false, 1, nullptr},
      {"no ability, no item", 0, false, false, 1, nullptr},
      {"hand scroll", 0, false, true, 2, "BATTLE_DLG_EQ_0043"},
      {"hand scroll, an ability the plan does not know", Ch::Technician, false, true, 2, "BATTLE_DLG_EQ_0043"},
      {"hand scroll, spirit capture on a damaging skill", Ch::SpiritCapture, false, true, 2, "BATTLE_DLG_EQ_0043"},
      {"hand scroll, spirit capture on a status skill", Ch::SpiritCapture, true, true, 2, "BATTLE_DLG_1043"},
  };
  SetArgs({{Ch::SpiritCapture, {1.0f}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Projectiles, spoken lines and the item all outlive a case, since every row shares one
    // fixture. Each is reset before the next row sets up its own.
    ClearProjectiles();
    lines_.clear();
    user_->SetCurrCharacteristicId(c.ability);
    user_->m_equipmentItemInfo.reset();
    if (c.handScroll) {
      LocalDataProto::QVLocalItemInfo item;
      item.m_id = 78;
      item.m_equipEffectInfo.emplace().m_equipmentType = QVItem::E_HAND_SCROLL;
      // The second parameter is the power factor of the added round, which is why the second
      // record is expected at 2.0 times the first further down.
      item.m_equipEffectInfo->m_speParaList = {1.0f, 2.0f};
      user_->m_equipmentItemInfo = item;
    }
    auto skill = Attack();
    if (c.statusSkill) skill->m_classType = static_cast<std::int32_t>(QVSkillInfo::ClassType::E_STATUS);
    DrawsByBound draws;
    Use(skill, {foeA_});
    bool dead = false;
    ASSERT_TRUE(user_->DoBulletProc(dead).has_value());

    const auto records = Records();
    ASSERT_EQ(records.size(), c.records);
    const bool scrollTip = std::find(lines_.begin(), lines_.end(), "BATTLE_DLG_EQ_0043") != lines_.end();
    const bool captureTip = std::find(lines_.begin(), lines_.end(), "BATTLE_DLG_1043") != lines_.end();
    // Both tips are checked in every row, so a row fails if the wrong one of the two speaks as
    // well as when the right one is silent. A null tip expects neither.
    EXPECT_EQ(scrollTip, c.tip && std::string(c.tip) == "BATTLE_DLG_EQ_0043");
    EXPECT_EQ(captureTip, c.tip && std::string(c.tip) == "BATTLE_DLG_1043");
    if (scrollTip) {
      EXPECT_FLOAT_EQ(records[1]->m_skillPower, 2.0f * records[0]->m_skillPower);
    }
    if (captureTip) {
      EXPECT_FLOAT_EQ(records[1]->m_skillPower, records[0]->m_skillPower);
    }
  }
  user_->m_equipmentItemInfo.reset();
}

TEST_F(VolleyTest, OnlyTheFirstMaxBuffTargetsCanReceiveStatusEffects) {
  DrawsByBound draws;
  auto skill = Attack();
  // The limit drops no record: three targets still give three. Beyond the first target only the
  // entry's status hit rate of 1 becomes 0, so those hits can do damage but bring no burn.
  skill->m_maxBuffTarget = 1;
  Use(skill, {foeA_, foeB_, foeC_});
  bool dead = false;
  user_->DoBulletProc(dead);
  auto records = Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_FLOAT_EQ(records[0]->m_prof.m_buffHitRate, 1.0f);
  EXPECT_FLOAT_EQ(records[1]->m_prof.m_buffHitRate, 0.0f);
  EXPECT_FLOAT_EQ(records[2]->m_prof.m_buffHitRate, 0.0f);
}

// A projectile in flight reads the entry it was fired from, whatever the
// skill copy does to its entries afterwards; its launch values start from
// that entry and its carried entries are its own.
TEST_F(VolleyTest, AProjectileKeepsItsEntryWhenTheCopyChangesItsEntries) {
  using Change = void (*)(QVSkillInfo&);
  // Each change is applied after the volley, while the projectile exists. Together they cover a
  // value overwritten in place, the entries removed, and the list growing, which may move its
  // storage.
  const struct {
    const char* name;
    Change change;
  } cases[] = {
      {"entry edited", [](QVSkillInfo& s) { s.m_bulletList.Edit()[0].m_prefabDelayDestroy = 9; }},
      {"entries cleared", [](QVSkillInfo& s) { s.m_bulletList.clear(); }},
      {"entries added", [](QVSkillInfo& s) {
         // Eight more entries on a list of one are enough that the list will probably have to move
         // its elements, so a record that merely pointed into it would no longer read the right
         // entry.
         for (int i = 0; i < 8; ++i) s.m_bulletList.push_back(LocalDataProto::QVCharacterProfBulletInfo{});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearProjectiles();
    DrawsByBound draws;
    Use(Attack(), {foeA_});
    // The copy's entries are its own alone before the volley.
    auto& own = user_->m_currSkillClone->m_bulletList.Edit()[0];
    // These values differ from the defaults of the stored entry and from the 9 written later, so
    // the checks can tell which version of the entry the projectile reads.
    own.m_prefabDelayDestroy = 0.25f;
    own.m_speed = 7;
    bool dead = false;
    user_->DoBulletProc(dead);
    c.change(*user_->m_currSkillClone);
    auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    // record() gives the entry the projectile was fired from, while the fields directly on m_prof
    // are launch values that belong to this projectile and may differ from it.
    const LocalDataProto::QVCharacterProfBulletInfo& entry = records[0]->m_prof.record();
    EXPECT_EQ(entry.m_id, 1);
    EXPECT_FLOAT_EQ(entry.m_prefabDelayDestroy, 0.25f);
    EXPECT_FLOAT_EQ(entry.m_speed, 7.0f);
    EXPECT_FLOAT_EQ(records[0]->m_prof.m_buffHitRate, 1.0f);
    ASSERT_EQ(records[0]->m_prof.m_buffInfoList.size(), 1u);
    EXPECT_EQ(records[0]->m_prof.m_buffInfoList[0].m_buffType, QVCharacterBuffer::Burn);
    // The stored skill's entry keeps its chance; the record rolled its own.
    EXPECT_FLOAT_EQ(stored_->m_bulletList[0].m_buffInfoList[0].m_rate, 0.3f);
    // The draw for bound 101 is 0 by default, so the rolled rate is 0 where the stored chance is
    // still 0.3. That difference shows that the carried entries are not shared with the skill.
    EXPECT_FLOAT_EQ(records[0]->m_prof.m_buffInfoList[0].m_rate, 0.0f);
  }
}

TEST_F(VolleyTest, CriticalHitRulesApplyInOrderTheLaterWinning) {
  struct Case {
    const char* name;
    std::int32_t skillId;
    std::int32_t userAbility;
    std::int32_t targetAbility;
    bool luckyChant;
    bool poisoned;
    bool critical;
  };
  // Read together, the rows give an order: the skill that always crits is overruled by Lucky
  // Chant, Lucky Chant by Merciless on a poisoned target, and Merciless by Shell Armor. A rule
  // moved to another place in that order breaks at least one row.
  const Case cases[] = {
      {"plain roll misses", S::Tackle, 0, 0, false, false, false},
      {"Storm Throw always", S::StormThrow, 0, 0, false, false, true},
      {"Frost Breath always", S::FrostBreath, 0, 0, false, false, true},
      {"Shell Armor beats Storm Throw", S::StormThrow, 0, Ch::ShellArmor, false, false, false},
      {"Battle Armor beats Frost Breath", S::FrostBreath, 0, Ch::BattleArmor, false, false, false},
      {"Lucky Chant stops Storm Throw", S::StormThrow, 0, 0, true, false, false},
      {"Merciless under Lucky Chant", S::Tackle, Ch::Merciless, 0, true, true, true},
      {"Merciless needs poison", S::Tackle, Ch::Merciless, 0, false, false, false},
      {"Shell Armor beats Merciless", S::Tackle, Ch::Merciless, Ch::ShellArmor, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearProjectiles();
    // The field effects live in a global manager, so Lucky Chant from one row would otherwise
    // still protect the target in the next.
    QVFieldBufferMgr::ResetForTests();
    if (c.luckyChant) {
      QVFieldBufferMgr::Instance()->Init();
      // The effect is placed on the foe's side, because it is the target's protection that has to
      // stop the critical hit. The check below makes sure it really exists, or a failed setup
      // would look like a wrong rule.
      QVFieldBufferMgr::Instance()->CreateFieldBuffer(foe_->GetBattleIndex(), QVFieldBufferMgr::QVFieldBuffer_LuckyChant,
                                                      5, 1, foeA_);
      ASSERT_NE(QVFieldBufferMgr::GetFieldBuffer(QVFieldBufferMgr::QVFieldBuffer_LuckyChant, foeA_), nullptr);
    }
    // Status effects are cleared before poison is given, since Merciless depends on it and a
    // leftover from an earlier row would turn the row without poison into a critical hit.
    foeA_->BufferList().clear();
    if (c.poisoned) GiveBuffer(foeA_, QVCharacterBuffer::Poison);
    foeA_->SetCurrCharacteristicId(c.targetAbility);
    user_->SetCurrCharacteristicId(c.userAbility);
    DrawsByBound draws;
    Use(Attack(c.skillId), {foeA_});
    bool dead = false;
    auto last = user_->DoBulletProc(dead);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->m_isHitVitalpart, c.critical);
  }
}

TEST_F(VolleyTest, EachTargetKeepsItsOwnStatusRoll) {
  // Draws are handed out in target order and stored as hundredths: 10 becomes 0.10 for foeA and 70
  // becomes 0.70 for foeB. One status on each of two targets makes exactly two draws.
  DrawsByBound draws({{101, {10, 70}}});
  auto stored = Attack();
  Use(stored, {foeA_, foeB_});
  bool dead = false;
  user_->DoBulletProc(dead);
  auto records = Records();
  ASSERT_EQ(records.size(), 2u);
  ASSERT_EQ(records[0]->m_prof.m_buffInfoList.size(), 1u);
  ASSERT_EQ(records[1]->m_prof.m_buffInfoList.size(), 1u);
  EXPECT_FLOAT_EQ(records[0]->m_prof.m_buffInfoList[0].m_rate, 0.10f);
  EXPECT_FLOAT_EQ(records[1]->m_prof.m_buffInfoList[0].m_rate, 0.70f);
  EXPECT_EQ(draws.Count(101), 2);
  // Neither the stored skill nor the use's copy is written.
  EXPECT_FLOAT_EQ(stored->m_bulletList[0].m_buffInfoList[0].m_rate, 0.3f);
  EXPECT_FLOAT_EQ(user_->m_currSkillClone->m_bulletList[0].m_buffInfoList[0].m_rate, 0.3f);
}

TEST_F(VolleyTest, SheerForceMarksEveryEntryWithoutDrawing) {
  user_->SetCurrCharacteristicId(Ch::SheerForce);
  DrawsByBound draws;
  auto skill = Attack();
  // A second status, with another rate, is added so that the check covers more than the first
  // entry of the list. It must be in place before Use() makes the copy.
  skill->m_bulletList.Edit()[0].m_buffInfoList.push_back(Status(QVCharacterBuffer::Flinch, 0.1f));
  Use(skill, {foeA_, foeB_});
  bool dead = false;
  user_->DoBulletProc(dead);
  auto records = Records();
  ASSERT_EQ(records.size(), 2u);
  for (const auto* r : records)
    for (const auto& entry : r->m_prof.m_buffInfoList) EXPECT_FLOAT_EQ(entry.m_rate, 999.0f);
  // No draw of bound 101 means that the status rolls were left out entirely, not rolled and then
  // overwritten. Adding a draw here would also shift the scripted numbers of every later roll.
  EXPECT_EQ(draws.Count(101), 0);
}

TEST_F(VolleyTest, ParentalBondSecondHitFollowsTheFirst) {
  user_->SetCurrCharacteristicId(Ch::ParentalBond);
  // At a 50 % hit rate the first hit roll fails and the second passes:
  // (critical, hit) per record.
  user_->SetHitRate(50);
  // Record 0 draws 50 for the critical and 99 for the hit, which fails at 50 %. Record 1 draws 50
  // and then 0, which would hit by itself, yet it must miss because the first hit did.
  DrawsByBound draws({{100, {50, 99, 50, 0}}});
  auto skill = Attack();
  Use(skill, {foeA_});
  bool dead = false;
  user_->DoBulletProc(dead);
  auto records = Records();
  ASSERT_EQ(records.size(), 2u);  // the ability adds the second hit
  EXPECT_FALSE(records[0]->m_isHit);
  EXPECT_FALSE(records[1]->m_isHit);
  EXPECT_FALSE(user_->m_isParentalBondFirstCanHit);
}

TEST_F(VolleyTest, GravityItemAddsTheSumOnTheReleasingUse) {
  LocalDataProto::QVLocalItemInfo item;
  item.m_id = 77;
  item.m_equipEffectInfo.emplace().m_equipmentType = QVItem::E_GRAVITY_UP;
  // The parameter is the number of uses until the release, so the loop below runs three times and
  // expects the stored damage on the third.
  item.m_equipEffectInfo->m_speParaList = {3};
  user_->m_equipmentItemInfo = item;
  ASSERT_EQ(user_->GetEquipmentType(), QVItem::E_GRAVITY_UP);

  std::vector<float> firstHits;
  for (int use = 0; use < 3; ++use) {
    ClearProjectiles();
    DrawsByBound draws;
    Use(Attack(), {foeA_, foeB_});
    bool dead = false;
    user_->DoBulletProc(dead);
    auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    // The first two uses only store. Their damage is kept here as the plain measure of one hit, to
    // compare the third use against.
    if (use < 2) {
      firstHits.push_back(records[0]->m_finalDamage);
      EXPECT_FALSE(user_->m_haveReleasedGravityUp);
    } else {
      EXPECT_TRUE(user_->m_haveReleasedGravityUp);
      // The sum takes one hit per use, not one per target, and includes the releasing use. With
      // hits of 10 it would be 30, and both records of the third use would end at 10 + 30 = 40.
      const float sum = firstHits[0] + firstHits[1] + firstHits[0];  // every use hits alike
      EXPECT_FLOAT_EQ(user_->m_gravityUpDmg, sum);
      EXPECT_FLOAT_EQ(records[0]->m_finalDamage, firstHits[0] + sum);
      EXPECT_FLOAT_EQ(records[1]->m_finalDamage, firstHits[0] + sum);
    }
  }
  EXPECT_EQ(user_->m_gravityUpTurnCount, 3);
}

// The walk's copy of the targets keeps the list as it was, short or long,
// whatever happens to the list afterwards.
TEST(TargetsCopyTest, KeepsTheListAsItWas) {
  // The elements are made-up addresses, 16, 32 and so on up to 192, and are only compared, never
  // followed. They are distinct and not null, so a lost, swapped or overwritten element shows.
  QVCombatantList creatures(12);
  for (std::size_t i = 0; i < creatures.size(); ++i)
    creatures[i] = reinterpret_cast<QVCharacterEntity*>(static_cast<std::uintptr_t>(16 * (i + 1)));
  for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{8}, std::size_t{9}, std::size_t{12}}) {
    SCOPED_TRACE(n);
    QVCombatantList list(creatures.begin(), creatures.begin() + static_cast<std::ptrdiff_t>(n));
    const QVTargetsCopy copy(&list);
    const QVCombatantList before = list;
    // The list is overwritten with nulls and made longer than any tested length. A copy that still
    // read from the list would give nulls, or elements from storage the list has left.
    list.assign(20, nullptr);
    EXPECT_EQ(QVCombatantList(copy.begin(), copy.end()), before);
    EXPECT_EQ(copy.size(), n);
  }
  // A null list is accepted and gives an empty copy, so the caller needs no check of its own.
  EXPECT_TRUE(QVTargetsCopy<QVCombatantRef>(nullptr).empty());
}

// ---- the common adjustments ----

TEST_F(VolleyTest, TripleKickHitsGrowByItsEntryPower) {
  auto skill = Attack(S::TripleKick, 10);
  // The combo mode is what lets the one entry be multiplied. Hit n then gets n times the entry's
  // power: 10, 20 and 30.
  skill->m_modeList = {static_cast<std::int32_t>(Mode::E_COMBO_ATK)};
  skill->m_bulletList.Edit()[0].m_skillPower = 10;
  user_->HandleSpeSkill(*skill);
  ASSERT_EQ(skill->m_bulletList.size(), 3u);
  EXPECT_FLOAT_EQ(skill->m_bulletList[0].m_skillPower, 10);
  EXPECT_FLOAT_EQ(skill->m_bulletList[1].m_skillPower, 20);
  EXPECT_FLOAT_EQ(skill->m_bulletList[2].m_skillPower, 30);
}

TEST_F(VolleyTest, ComboHitCountComesFromTheModeArgumentsOrTheAttackNumber) {
  struct Case {
    std::vector<float> args;
    std::int32_t draw;
    std::int32_t bound;
    std::size_t hits;
  };
  // With the arguments {2, 5} the draw has 5 - 2 + 1 = 4 outcomes and is added to 2, so 0 gives 2
  // hits and 3 gives 5. Zero or absent arguments fall back to a draw of 12 outcomes, where 0 gives
  // 2 hits, 5 gives 3 and 11 gives 5.
  const Case cases[] = {
      {{2, 5}, 0, 4, 2},  // RandomRange(2, 5): both ends
      {{2, 5}, 3, 4, 5},
      {{0, 0}, 11, 12, 5},  // GetAttackNumber
      {{0, 0}, 0, 12, 2},
      {{}, 5, 12, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    ScriptedDraws draws({c.draw});
    auto skill = Attack(S::FuryAttack, 15);
    skill->m_modeList = {static_cast<std::int32_t>(Mode::E_COMBO_ATK)};
    skill->m_modeArgsList = c.args;
    user_->HandleSpeSkill(*skill);
    EXPECT_EQ(skill->m_bulletList.size(), c.hits);
    // Comparing the whole list of bounds shows which of the two ways was taken and that exactly
    // one number was drawn.
    EXPECT_EQ(draws.Bounds(), (std::vector<std::int32_t>{c.bound}));
  }
}

TEST_F(VolleyTest, BonemerangKeepsItsEntriesAndSkipsLaterAdjustments) {
  // Technician serves as a probe: at 50 it would raise the power to 75. A power still at 50 shows
  // that the adjustments after the combo step were not reached.
  user_->SetCurrCharacteristicId(Ch::Technician);
  auto skill = Attack(S::Bonemerang, 50);
  skill->m_modeList = {static_cast<std::int32_t>(Mode::E_COMBO_ATK)};
  skill->m_bulletList.push_back(skill->m_bulletList[0]);
  user_->HandleSpeSkill(*skill);
  EXPECT_EQ(skill->m_bulletList.size(), 2u);
  EXPECT_FLOAT_EQ(skill->m_skillPower, 50);
}

TEST_F(VolleyTest, TechnicianRaisesPowersUpToSixty) {
  user_->SetCurrCharacteristicId(Ch::Technician);
  // The limit includes 60, which becomes 60 x 1.5 = 90, while 61 stays as it is. A power of 0
  // stays 0.
  const std::pair<float, float> cases[] = {{60, 90}, {61, 61}, {0, 0}, {10, 15}};
  for (const auto& [power, expected] : cases) {
    auto skill = Attack(S::Tackle, power);
    user_->HandleSpeSkill(*skill);
    EXPECT_FLOAT_EQ(skill->m_skillPower, expected) << power;
  }
}

TEST_F(VolleyTest, PixilateTurnsOnlyNormalSkillsIntoFairy) {
  user_->SetCurrCharacteristicId(Ch::Pixilate);
  auto normal = Attack(S::Tackle, 80);
  user_->HandleSpeSkill(*normal);
  EXPECT_EQ(normal->m_elementType, El::E_FAIRY);
  // A Normal skill changes its element and gains a fifth: 80 x 1.2 = 96. The Fire skill below must
  // keep both values, so the bonus hangs on the conversion.
  EXPECT_FLOAT_EQ(normal->m_skillPower, 96);

  auto fire = Attack(S::Ember, 80);
  fire->m_elementType = El::E_FIRE;
  user_->HandleSpeSkill(*fire);
  EXPECT_EQ(fire->m_elementType, El::E_FIRE);
  EXPECT_FLOAT_EQ(fire->m_skillPower, 80);
}

TEST_F(VolleyTest, ForcedSwitchEndsAtSuctionCupsAndGoesOnAfterIngrain) {
  // Technician again shows whether the later adjustments run: a power of 60 instead of 40 means
  // that the handling went on after the forced switch.
  user_->SetCurrCharacteristicId(Ch::Technician);
  auto roar = [] {
    auto skill = Attack(S::Roar, 40);
    skill->m_modeList = {static_cast<std::int32_t>(Mode::E_FORCE_ESCAPE)};
    return skill;
  };
  user_->m_targetList = QVCombatantList{foeA_};

  // Without a battle to switch in, the switch fails.
  auto skill = roar();
  user_->HandleSpeSkill(*skill);
  EXPECT_EQ(lines_, (std::vector<std::string>{"BATTLE_DLG_030", "BATTLE_DLG_117"}));

  // A wild foe with no one behind it is driven off the field.
  AddBattleManager();
  QVBattleEntityManager::SetCurrEntityOfCamp(CampType::E_ENEMY, foeA_);
  // A foe driven off the field is seen by its object being inactive. The last case leaves it so,
  // which is why the cases that must keep the foe in place come before it.
  auto drivenOut = [this] { return !foeA_->gameObject()->activeSelf(); };

  lines_.clear();
  foeA_->SetCurrCharacteristicId(Ch::SuctionCups);
  skill = roar();
  user_->HandleSpeSkill(*skill);
  // Suction Cups ends the whole handling: its line is the only one, the foe stays, and the power
  // is still 40.
  EXPECT_EQ(lines_, (std::vector<std::string>{"BATTLE_DLG_089"}));
  EXPECT_FLOAT_EQ(skill->m_skillPower, 40);  // no Technician
  EXPECT_FALSE(drivenOut());

  lines_.clear();
  foeA_->SetCurrCharacteristicId(0);
  GiveBuffer(foeA_, QVCharacterBuffer::Ingrain);
  skill = roar();
  user_->HandleSpeSkill(*skill);
  // Ingrain also holds the foe, but here the handling continues. BATTLE_DLG_030 marks the failed
  // switch and is missing when the switch works, while BATTLE_DLG_117 appears in each run that
  // goes on to the later adjustments.
  EXPECT_EQ(lines_, (std::vector<std::string>{"BATTLE_DLG_030", "BATTLE_DLG_117"}));
  EXPECT_FLOAT_EQ(skill->m_skillPower, 60);
  EXPECT_FALSE(drivenOut());

  lines_.clear();
  foeA_->BufferList().clear();
  skill = roar();
  user_->HandleSpeSkill(*skill);
  EXPECT_TRUE(drivenOut());
  EXPECT_EQ(lines_, (std::vector<std::string>{"BATTLE_DLG_117"}));
}

// The remaining rows of the volley's ability and item plan, each with its line.
TEST_F(VolleyTest, EachAbilityRowOfTheVolleyPlan) {
  using Made = std::vector<const QVBullet::Info*>;
  struct Row {
    const char* name;
    std::int32_t ability;
    std::int32_t element;
    std::int32_t skillId;
    const char* line;
    std::function<void(QVCommonRangeEntity*, const Made&)> check;
  };
  // Exactly one of the two effects must be present. The comparison of two booleans fails both when
  // neither was given and when both were, without fixing which one the draw picks.
  const auto oneOf = [](QVCommonRangeEntity* u, std::int32_t a, std::int32_t b) {
    return u->IsExistBuffer(a) != u->IsExistBuffer(b);
  };
  const std::vector<Row> rows = {
      {"dragon chip on a Dragon skill", Ch::DragonChip, El::E_DRAGON, S::Tackle, "BATTLE_DLG_1183",
       [&](QVCommonRangeEntity* u, const Made&) {
         EXPECT_TRUE(oneOf(u, BT::IncreasePhysicalDefLv, BT::IncreaseSpecialDefLv));
       }},
      {"dragon chip on another skill", Ch::DragonChip, El::E_NORMAL, S::Tackle, nullptr,
       [](QVCommonRangeEntity* u, const Made&) { EXPECT_TRUE(u->BufferList().empty()); }},
      {"ferocious roar", Ch::FerociousRoas, El::E_NORMAL, S::Tackle, "BATTLE_DLG_1200",
       [&](QVCommonRangeEntity* u, const Made&) {
         EXPECT_TRUE(oneOf(u, BT::IncreasePhysicalAtkLv, BT::IncreaseSpecialAtkLv));
       }},
      {"bug slayer falling", Ch::BugSlayerFalling, El::E_NORMAL, S::Tackle, "BATTLE_DLG_1213",
       [&](QVCommonRangeEntity* u, const Made&) {
         EXPECT_TRUE(oneOf(u, BT::IncreasePhysicalAtkLv, BT::IncreaseSpecialAtkLv));
       }},
      {"thunder storage stores an Electric skill", Ch::ThunderStorage, El::E_ELECTRIC, S::Tackle, "BATTLE_DLG_1170",
       [&](QVCommonRangeEntity* u, const Made&) {
         // Each row starts with a store of 3, so an ordinary Electric skill brings it to 4, while
         // the charged bolt in the next row spends it down to 0.
         EXPECT_EQ(u->m_thunderStorageCount, 4);
         EXPECT_TRUE(oneOf(u, BT::IncreaseSpeedLv, BT::IncreaseSpecialAtkLv));
       }},
      {"thunder storage spends the store on the charged bolt", Ch::ThunderStorage, El::E_ELECTRIC, S::ThunderBomb,
       "BATTLE_DLG_1170_2", [](QVCommonRangeEntity* u, const Made&) { EXPECT_EQ(u->m_thunderStorageCount, 0); }},
      {"upanishad attack fires a Fighting skill twice on its second argument", Ch::UpanishadAtk, El::E_FIGHTING, S::Tackle,
       "BATTLE_DLG_1161_1", [](QVCommonRangeEntity*, const Made& r) { EXPECT_EQ(r.size(), 2u); }},
      {"upanishad attack leaves another skill alone", Ch::UpanishadAtk, El::E_NORMAL, S::Tackle, nullptr,
       [](QVCommonRangeEntity*, const Made& r) { EXPECT_EQ(r.size(), 1u); }},
      {"mischief lowers the hit rate by its share", Ch::Mischief, El::E_NORMAL, S::Tackle, "BATTLE_DLG_1044",
       [](QVCommonRangeEntity*, const Made& r) {
         ASSERT_EQ(r.size(), 1u);
         // The skill's hit rate of 1 loses the share given as the second argument: 1 x (1 - 0.3) =
         // 0.7.
         EXPECT_FLOAT_EQ(r[0]->m_prof.m_hitRate, 0.7f);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClearProjectiles();
    user_->ClearAllBuffers();
    // A frame runs after the effects are cleared so that work left over from the former row is
    // done before the lines are emptied and the new row begins.
    engine::Engine::RunFrame();
    lines_.clear();
    SetArgs({{r.ability, {1.0f, 0.3f}}});
    user_->SetCurrCharacteristicId(r.ability);
    user_->m_thunderStorageCount = 3;
    auto skill = Attack(r.skillId);
    skill->m_elementType = r.element;
    // The default of 50 would be too high for a share of 0.3, so zeros are listed. They can also
    // turn a hit critical, which does no harm here because no row looks at the damage.
    DrawsByBound draws({{100, {0, 0, 0, 0}}});  // the plan's rolls pass
    Use(skill, {foeA_});
    bool dead = false;
    ASSERT_TRUE(user_->DoBulletProc(dead).has_value());
    r.check(user_, Records());
    const bool said = r.line && std::find(lines_.begin(), lines_.end(), r.line) != lines_.end();
    if (r.line) {
      EXPECT_TRUE(said) << r.line;
    }
    // Every other line of the plan must stay silent. Whole strings are compared, so
    // BATTLE_DLG_1170 and BATTLE_DLG_1170_2 are told apart although one begins with the other.
    for (const char* other : {"BATTLE_DLG_1183", "BATTLE_DLG_1200", "BATTLE_DLG_1213", "BATTLE_DLG_1170",
                              "BATTLE_DLG_1170_2", "BATTLE_DLG_1161_1", "BATTLE_DLG_1044"})
      if (!r.line || std::string(other) != r.line) {
        EXPECT_EQ(std::find(lines_.begin(), lines_.end(), other), lines_.end()) << other;
      }
  }
}

// The soul metronome grows a repeated skill's power by its uses in a row.
TEST_F(VolleyTest, TheSoulMetronomeGrowsARepeatedSkill) {
  LocalDataProto::QVLocalItemInfo item;
  item.m_id = 79;
  item.m_equipEffectInfo.emplace().m_equipmentType = QVItem::E_SOUL_METRONOME;
  item.m_equipEffectInfo->m_skillIncreaseCoe = 0.5f;
  user_->m_equipmentItemInfo = item;
  // The history ends with the present use, so the entry before it decides whether the skill was
  // repeated. The count itself stays on the user between calls, which makes the order of the three
  // calls below part of the test.
  const auto use = [&](std::int32_t previous) {
    ClearProjectiles();
    user_->m_historySkillList.clear();
    user_->m_historySkillList.push_back({previous});
    user_->m_historySkillList.push_back({S::Tackle});
    DrawsByBound draws;
    Use(Attack(S::Tackle, 40), {foeA_});
    bool dead = false;
    EXPECT_TRUE(user_->DoBulletProc(dead).has_value());
    // The growth is read from the copy made for this use. Each use starts again from 40, so the
    // bonus comes from the count and does not pile up on an already raised power.
    return user_->m_currSkillClone->m_skillPower;
  };
  EXPECT_FLOAT_EQ(use(S::Tackle), 40 + 20);  // once in a row: x 1 x 0.5
  EXPECT_EQ(user_->m_soulMetronomeTimes, 1);
  EXPECT_NE(std::find(lines_.begin(), lines_.end(), "BATTLE_DLG_EQ_00048"), lines_.end());
  EXPECT_FLOAT_EQ(use(S::Tackle), 40 + 40);  // twice: x 2 x 0.5
  EXPECT_FLOAT_EQ(use(S::DefenseCurl), 40);  // another skill before: back to none
  EXPECT_EQ(user_->m_soulMetronomeTimes, 0);
}

// Each row of the user's ability adjustments (and the two auras), with its
// line; a Normal-only row leaves another element alone.
TEST_F(VolleyTest, EachAbilityAdjustmentRow) {
  struct Row {
    const char* name;
    std::int32_t ability;
    std::int32_t skillId;
    std::int32_t element;
    std::vector<std::int32_t> modes;
    float power;          // after the rules
    std::int32_t elementAfter;
    const char* line;     // nullptr: none
  };
  const auto melee = static_cast<std::int32_t>(Mode::E_MEELEE_ATK);
  const auto sound = static_cast<std::int32_t>(Mode::E_SOUND);
  // Every row starts at a power of 50, so the results show the factors: 75 is x 1.5, 65 is x 1.3,
  // 60 is x 1.2 and 100 is x 2. Liquid Voice changes the element and leaves the power alone.
  const std::vector<Row> rows = {
      {"steelworker on Steel", Ch::Steelworker, S::Tackle, El::E_STEEL, {}, 75, El::E_STEEL, "BATTLE_DLG_262"},
      {"steelworker on Normal", Ch::Steelworker, S::Tackle, El::E_NORMAL, {}, 50, El::E_NORMAL, nullptr},
      {"liquid voice on a sound skill", Ch::LiquidVoice, S::Tackle, El::E_NORMAL, {sound}, 50, El::E_WATER,
       "BATTLE_DLG_266"},
      {"galvanize", Ch::Galvanize, S::Tackle, El::E_NORMAL, {}, 60, El::E_ELECTRIC, "BATTLE_DLG_268"},
      {"galvanize on Fire", Ch::Galvanize, S::Tackle, El::E_FIRE, {}, 50, El::E_FIRE, nullptr},
      {"tough claw on contact", Ch::ToughClaw, S::Tackle, El::E_NORMAL, {melee}, 65, El::E_NORMAL, "BATTLE_DLG_234"},
      {"tough claw without contact", Ch::ToughClaw, S::Tackle, El::E_NORMAL, {}, 50, El::E_NORMAL, nullptr},
      {"aerilate", Ch::Aerilate, S::Tackle, El::E_NORMAL, {}, 60, El::E_FLYING, "BATTLE_DLG_236"},
      {"strong jaw on a bite", Ch::StrongJaw, S::Bite, El::E_NORMAL, {}, 75, El::E_NORMAL, "BATTLE_DLG_238"},
      {"strong jaw on another skill", Ch::StrongJaw, S::Tackle, El::E_NORMAL, {}, 50, El::E_NORMAL, nullptr},
      {"refrigerate", Ch::Refrigerate, S::Tackle, El::E_NORMAL, {}, 60, El::E_ICE, "BATTLE_DLG_244"},
      {"mega launcher on a pulse", Ch::MegaLauncher, S::DarkPulse, El::E_NORMAL, {}, 75, El::E_NORMAL, "BATTLE_DLG_237"},
      {"lava skin by its argument", Ch::LavaSkin, S::Tackle, El::E_NORMAL, {}, 70, El::E_FIRE, "BATTLE_DLG_1133"},
      {"analytic when the user acts last", Ch::Analytic, S::Tackle, El::E_NORMAL, {}, 100, El::E_NORMAL,
       "BATTLE_DLG_211"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    lines_.clear();
    // Every ability gets the argument 1.4, but only Lava Skin's row shows it: 50 x 1.4 = 70. The
    // other rows would notice if their fixed factor were replaced by the argument.
    SetArgs({{r.ability, {1.4f}}});
    user_->SetCurrCharacteristicId(r.ability);
    auto skill = Attack(r.skillId, 50);
    skill->m_elementType = r.element;
    skill->m_modeList = r.modes;
    user_->HandleSpeSkill(*skill);
    EXPECT_FLOAT_EQ(skill->m_skillPower, r.power);
    EXPECT_EQ(skill->m_elementType, r.elementAfter);
    if (r.line) {
      // The whole list is compared, so a row must speak its line once and nothing else may speak.
      EXPECT_EQ(lines_, std::vector<std::string>{r.line});
    } else {
      EXPECT_TRUE(lines_.empty());
    }
  }
}

TEST_F(VolleyTest, LongReachDropsContactAndTriageRaisesHealingPriority) {
  user_->SetCurrCharacteristicId(Ch::LongReach);
  auto claw = Attack(S::Tackle, 50);
  // A second mode is included to show that only the contact mode is removed and the rest of the
  // list is kept.
  claw->m_modeList = {static_cast<std::int32_t>(Mode::E_MEELEE_ATK), static_cast<std::int32_t>(Mode::E_SOUND)};
  user_->HandleSpeSkill(*claw);
  EXPECT_EQ(claw->m_modeList, std::vector<std::int32_t>{static_cast<std::int32_t>(Mode::E_SOUND)});
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_DLG_265"});

  user_->SetCurrCharacteristicId(Ch::Triage);
  for (std::int32_t id : {S::Rest, S::Synthesis, S::DrainingKiss, S::FloralHealing, S::Tackle}) {
    SCOPED_TRACE(id);
    auto heal = Attack(id, 0);
    heal->m_skillPriority = 0;
    user_->HandleSpeSkill(*heal);
    // Healing skills gain 3 on a priority of 0, among them Draining Kiss. Tackle is in the list as
    // the one that must stay at 0.
    EXPECT_EQ(heal->m_skillPriority, id == S::Tackle ? 0 : 3);
  }
}

TEST_F(VolleyTest, SlushRushDoublesTheSpeedInHail) {
  user_->SetCurrCharacteristicId(Ch::SlushRush);
  user_->SetDafaultSpeed(20);
  // The weather has to be set before the skill is handled, as the speed is raised during that
  // call. The result lands on the user, 20 x 2 = 40, so the skill passed in can be a temporary.
  WeatherMgr::SetCurrentWeather(WeatherMgr::BWHail);
  user_->HandleSpeSkill(*Attack(S::Tackle, 50));
  EXPECT_EQ(user_->m_speed, 40);
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_DLG_264"});
}

// The auras strengthen their element while a holder fights; Aura Break turns
// them into a weakening.
TEST_F(VolleyTest, TheAurasAndAuraBreak) {
  struct Row {
    std::int32_t aura, element;
    bool auraBreak;
    float power;
    const char* line;
  };
  // The attacker has no aura in any row; a foe holding one is enough. At 100 the factor can be
  // read off directly: 1.33 with the aura alone and 0.67 once Aura Break is present. The last row
  // shows that an aura leaves another element alone.
  for (const Row& r : {Row{Ch::DarkAura, El::E_DARK, false, 133, "BATTLE_DLG_249"},
                       Row{Ch::FairyAura, El::E_FAIRY, false, 133, "BATTLE_DLG_250"},
                       Row{Ch::DarkAura, El::E_DARK, true, 67, "BATTLE_DLG_251"},
                       Row{Ch::FairyAura, El::E_FAIRY, true, 67, "BATTLE_DLG_251"},
                       Row{Ch::DarkAura, El::E_FAIRY, false, 100, nullptr}}) {
    SCOPED_TRACE(r.line ? r.line : "none");
    lines_.clear();
    foeA_->SetCurrCharacteristicId(r.aura);
    // The ability is written in every row, also when there is none, or the Aura Break of an
    // earlier row would weaken the last one.
    foeB_->SetCurrCharacteristicId(r.auraBreak ? Ch::AuraBreak : Ch::NONE);
    auto skill = Attack(S::Tackle, 100);
    skill->m_elementType = r.element;
    user_->HandleSpeSkill(*skill);
    EXPECT_NEAR(skill->m_skillPower, r.power, 0.01f);
    if (r.line) {
      EXPECT_EQ(lines_, std::vector<std::string>{r.line});
    } else {
      EXPECT_TRUE(lines_.empty());
    }
  }
}

}  // namespace
