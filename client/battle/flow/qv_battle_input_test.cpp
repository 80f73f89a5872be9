// The battle's one input for lockstep decisions, against a battle's sides:
// what passes reaches the client (an own decision to send, a relayed one to
// record, with its creatures found), what does not is logged and reaches
// nothing.

#include "client/battle/flow/qv_battle_input.h"

#include "client/battle/characteristic_test_support.h"
#include "platform/engine/log.h"

namespace {

using Type = QVBattleActionType;
using Src = QVDecisionSource;

// The ids differ so that a skill sent for the wrong seat is one its creature does not know.
constexpr std::int32_t kHeroSkill = 400100001;
constexpr std::int32_t kEnemySkill = 400100002;

// What the input handed on.
struct Handed {
  bool sent = false;
  bool recorded = false;
  std::int32_t skillId = 0;
  const QVCharacterEntity* actor = nullptr;
  const QVCharacterEntity* in = nullptr;
  // Comparing whole records also catches a wrong creature or a call of the wrong kind. A default
  // Handed stands for a dropped decision.
  bool operator==(const Handed&) const = default;
};

class TestHost final : public QVBattleInputHost {
 public:
  QVCharacterEntity* ActingCreature(QVBattlePlayerEntity* side) const override {
    // A fainted creature still counts while it is in the current list, which is why the turn end
    // of a side that is out expects enemy_ as actor.
    return side->GetCurrEntityList().empty() ? nullptr : side->GetCurrEntityList().front();
  }
  void Record(QVBattlePlayerEntity*, const QVBattleDecision& d, QVCharacterEntity* actor,
              QVCharacterEntity* in) override {
    handed = {false, true, d.skillId, actor, in};
  }
  // The creatures are left out of the braces and become null, since Send receives none.
  void Send(QVBattlePlayerEntity*, const QVBattleDecision& d) override { handed = {true, false, d.skillId}; }
  Handed handed;
};

class BattleInputTest : public AbilityHookTest {
 protected:
  void SetUp() override {
    AbilityHookTest::SetUp();
    Card(hero_, 11, kHeroSkill);
    bench_ = AddCreature(me_, "bench", 10, nullptr, false);
    Card(bench_, 12, kHeroSkill);
    Card(enemy_, 21, kEnemySkill);
    foeFainted_ = AddCreature(foe_, "foeFainted", 10, nullptr, false);
    Card(foeFainted_, 23, kEnemySkill);
    // Card 23 belongs to the team but has fainted, whereas 999 belongs to nobody; the two cases
    // expect different reasons for the declined switch.
    foeFainted_->SetCurrHp(0);
  }
  void Card(QVCharacterEntity* c, std::int64_t id, std::int32_t skillId) {
    // Card ids here must not be 0, which the input reads as no card.
    c->m_cardInfo->id = id;
    c->m_activeSkillInfoList = {MakeSkill(skillId, 0, 40)};
  }
  static QVBattleDecision D(Src src, std::int32_t seat, Type type, std::int32_t skill = 0, std::int64_t card = 0) {
    return QVBattleInput::Decision(src, seat, static_cast<std::int32_t>(type), skill, card);
  }

  TestCombatant* bench_ = nullptr;
  TestCombatant* foeFainted_ = nullptr;
  engine::LogCapture log_;
};

// Each row gives one decision, what the host must receive and the error expected in the log. A bad
// switch shows the difference by source: a relayed one is recorded without a creature, an own one
// is dropped.
TEST_F(BattleInputTest, BadDecisionsAreLoggedAndReachNothing) {
  QVBattleDecision stale = D(Src::kRelayed, 1, Type::USE_SKILL, kEnemySkill);
  // Decision() stamps the current turn, so a wrong turn has to be made by shifting it afterwards,
  // one back here and two ahead for the own choice.
  stale.turn -= 1;
  QVBattleDecision staleOwn = D(Src::kOwn, 0, Type::USE_SKILL, kHeroSkill);
  staleOwn.turn += 2;
  struct Case {
    const char* name;
    QVBattleDecision decision;
    bool foeOut;      // every creature of the opponent has fainted
    Handed handed;    // nothing handed on for a dropped one
    const char* log;  // the error line; "" for none
  } cases[] = {
      {"the opponent's skill", D(Src::kRelayed, 1, Type::USE_SKILL, kEnemySkill), false,
       {false, true, kEnemySkill, enemy_, nullptr}, ""},
      {"the own choice", D(Src::kOwn, 0, Type::USE_SKILL, kHeroSkill), false, {true, false, kHeroSkill}, ""},
      {"a relayed switch to the bench", D(Src::kRelayed, 0, Type::CHANGE_VX, -1, 12), false,
       {false, true, -1, hero_, bench_}, ""},
      {"an unknown creature relayed", D(Src::kRelayed, 1, Type::CHANGE_VX, -1, 999), false,
       {false, true, -1, enemy_, nullptr}, "Relayed decision: card 999 is no creature of seat 1; the switch is declined"},
      {"a fainted creature relayed", D(Src::kRelayed, 1, Type::CHANGE_VX, -1, 23), false,
       {false, true, -1, enemy_, nullptr}, "card 23 of seat 1 has fainted"},
      {"an unknown creature of the own", D(Src::kOwn, 0, Type::CHANGE_VX, -1, 999), false, {},
       "Own decision dropped: card 999 is no creature of seat 0"},
      {"a skill the creature does not know", D(Src::kRelayed, 1, Type::USE_SKILL, kHeroSkill), false,
       {false, true, QVDecisionWire::kSkipTurn, enemy_, nullptr}, "played as a skip"},
      {"an earlier turn", stale, false, {}, "Relayed decision dropped: the decision of seat 1 is for turn"},
      {"a later turn of the own", staleOwn, false, {}, "Own decision dropped"},
      {"a negative seat", D(Src::kRelayed, -3, Type::USE_SKILL, kEnemySkill), false, {},
       "Relayed decision dropped: the decision names the negative seat -3"},
      {"a seat nobody has", D(Src::kRelayed, 5, Type::TURN_END), false, {}, "no side sits at seat 5"},
      {"an unknown action type", D(Src::kRelayed, 1, static_cast<Type>(77), kEnemySkill), false, {},
       "seat 1 sent the unknown action type 77"},
      {"a skill of a side that is out", D(Src::kRelayed, 1, Type::USE_SKILL, kEnemySkill), true, {},
       "seat 1 is out of the battle"},
      {"the turn end of a side that is out", D(Src::kRelayed, 1, Type::TURN_END), true,
       {false, true, 0, enemy_, nullptr}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    // The HP is set on every pass so that a row with the side out does not leak into the next.
    // Zero is enough to put the whole side out, because foeFainted_ is already at 0.
    enemy_->SetCurrHp(c.foeOut ? 0 : 10);
    // A fresh host per row keeps an earlier hand-off from passing for this one.
    TestHost host;
    const QVDecisionVerdict verdict = QVBattleInput::ApplyDecision(c.decision, host);
    EXPECT_TRUE(host.handed == c.handed) << "sent " << host.handed.sent << " recorded " << host.handed.recorded
                                         << " skill " << host.handed.skillId;
    // A skip or a declined switch counts as applied, just like a decision that passes unchanged.
    EXPECT_EQ(verdict.Applied(), c.handed.sent || c.handed.recorded);
    // The expected text is only a part of the message, while an empty one demands that no error
    // was logged at all.
    if (*c.log) {
      EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, c.log)) << log_.Dump();
    }
    else EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u) << log_.Dump();
  }
}

}  // namespace
