// Adding status effects through the combatant's gate, and taking them off.

#include <gtest/gtest.h>

#include "client/battle/state/qv_item_types.h"
#include "client/battle/status_effect_test_support.h"

namespace {

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;

// HoldBerry has to stay public: the case lambdas call it through a CombatantBuffersTest reference,
// which a test class derived from this one could not do with a protected member.
class CombatantBuffersTest : public StatusEffectTest {
 public:
  void HoldBerry(QVCharacterEntity* c, int32_t effectId) {
    auto& berry = c->m_autoUseBerries.emplace();
    berry.m_name = "Wimsy";
    // The gate tells berries apart by this effect id, so the id decides which conditions the berry
    // stops.
    berry.m_medicineEffectInfo.ensure().m_effectId = effectId;
  }
};

// Each case sets up the receiver, adds one effect, and says whether it landed
// and which tip the gate showed (empty: none).
TEST_F(CombatantBuffersTest, GateRefusalsInOrder) {
  // The row names explain the element numbers: 9 is fire, 8 is steel and 3 is poison. Fire and
  // steel refuse their condition whichever way it comes, but the tip is shown only for a skill
  // without power.
  struct Case {
    const char* name;
    // Receives the fixture as well as the target, because some rows have to add an effect, hand
    // out a berry or change the foe first.
    std::function<void(CombatantBuffersTest&, TestCombatant*)> setUp;
    int32_t type;
    // 0 stands for a pure status skill and 60 for an attack that carries the effect along.
    int32_t skillPower;
    bool lands;
    const char* tip;
  } cases[] = {
      {"fire burn from an attack", [](auto&, auto* c) { c->m_element2 = 9; }, BT::Burn, 60, false, ""},
      {"fire burn from a status skill", [](auto&, auto* c) { c->m_element2 = 9; }, BT::Burn, 0, false,
       "BATTLE_DLG_030"},
      {"third-element fire still refuses burn", [](auto&, auto* c) { c->m_element3 = 9; }, BT::Burn, 0, false,
       "BATTLE_DLG_030"},
      {"third-element poison does not protect", [](auto&, auto* c) { c->m_element3 = 3; }, BT::Poison, 0, true, ""},
      {"steel refuses poison", [](auto&, auto* c) { c->m_element2 = 8; }, BT::Poison, 0, false, "BATTLE_DLG_030"},
      {"freeze in harsh sunlight",
       [](auto&, auto*) { WeatherMgr::SetCurrentWeather(WeatherMgr::BWExtremelyHarshSunlight); }, BT::Freeze, 0,
       false, ""},
      {"second condition", [](auto& t, auto* c) { t.Add(c, BT::Burn, -1); }, BT::Sleep, 0, false,
       "BATTLE_DLG_BUFFER_11"},
      {"same condition again", [](auto& t, auto* c) { t.Add(c, BT::Burn, -1, nullptr, 0, 0, 0); }, BT::Burn, 0,
       false, "BATTLE_DLG_BUFFER_03"},
      {"yawn on a burned creature", [](auto& t, auto* c) { t.Add(c, BT::Burn, -1); }, BT::Yawn, 0, false,
       "BATTLE_DLG_BUFFER_11"},
      // Immunity comes before the one-condition rule: no condition tip.
      {"fire and burned", [](auto& t, auto* c) { t.Add(c, BT::Paralysis, -1); c->m_element1 = 9; }, BT::Burn, 60,
       false, ""},
      {"evasion under miracle eye", [](auto& t, auto* c) { t.Add(c, BT::MiracleEye, -1); }, BT::IncreaseDodgeLv, 0,
       false, "BATTLE_DLG_BUFFER_27"},
      {"cure-all berry", [](auto& t, auto* c) { t.HoldBerry(c, 4018); }, BT::Poison, 0, false,
       "BATTLE_AUTO_USE_BERRIES_TIPS1"},
      {"berry under knock off", [](auto& t, auto* c) { t.HoldBerry(c, 4018); t.Add(c, BT::KnockOff, -1); },
       BT::Poison, 0, true, ""},
      {"berry under embargo", [](auto& t, auto* c) { t.HoldBerry(c, 4016); t.Add(c, BT::Embargo, -1); },
       BT::Poison, 0, true, ""},
      {"berry against unnerve",
       [](auto& t, auto* c) {
         t.HoldBerry(c, 4018);
         // Unnerve belongs to the attacker, so it goes on the foe. The berry is then not eaten,
         // the poison lands and a tip is shown.
         t.m_foe->SetCurrCharacteristicId(Ch::Unnerve);
       },
       BT::Poison, 0, true, "BATTLE_DLG_202"},
      {"quick feet", [](auto&, auto* c) { c->SetCurrCharacteristicId(Ch::QuickFeet); }, BT::Paralysis, 0, true,
       "BATTLE_DLG_130"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new target for each row, so no effect or berry carries over from the row before.
    TestCombatant* target = MakeSide(CampType::E_PLAYER, 3, "Target", 0);
    c.setUp(*this, target);
    // The set-up may have shown tips of its own; clearing them here leaves those of the addition
    // under test.
    m_tips.clear();
    // Counted after the set-up, since some rows begin with an effect. The berry under Knock Off
    // goes from 1 to 2, while a second condition stays at 1.
    const size_t before = target->BufferList().size();
    BT* got = target->AddBufferInner(Info(c.type, -1, 2), m_foe, c.skillPower);
    EXPECT_EQ(got != nullptr, c.lands);
    EXPECT_EQ(target->BufferList().size(), before + (c.lands ? 1 : 0));
    // Compares the first tip only; further tips would not fail the row.
    EXPECT_EQ(m_tips.empty() ? std::string() : m_tips.front(), std::string(c.tip));
    // Weather and the foe's ability are shared by all rows. Left as they are, harsh sunlight or
    // Unnerve would change the result of later rows.
    WeatherMgr::SetCurrentWeather(WeatherMgr::BWNONE);
    m_foe->SetCurrCharacteristicId(0);
  }
}

// The first poison is stopped by the berry, which is marked as used and remembers the type it
// cured. The second one finds no berry left to eat and lands.
TEST_F(CombatantBuffersTest, BerryIsEatenOnce) {
  HoldBerry(m_self, 4018);
  EXPECT_EQ(m_self->AddBufferInner(Info(BT::Poison, -1), m_foe, 0), nullptr);
  EXPECT_TRUE(m_self->BerriesHaveUsed);
  EXPECT_EQ(m_self->m_cureType, BT::Poison);
  EXPECT_NE(m_self->AddBufferInner(Info(BT::Poison, -1), m_foe, 0), nullptr);
}

// Which status each berry stops, by its medicine effect id: a berry that
// stops the condition is eaten and the condition does not land.
TEST_F(CombatantBuffersTest, EachBerryStopsItsOwnCondition) {
  struct Row {
    const char* name;
    int32_t berry;
    // The holder's own ability, with 0 for none. Comatose shows that a sleep berry is not eaten on
    // such a holder, so Sleep lands.
    int32_t ability;
    int32_t condition;
    bool stopped;
  };
  const Row rows[] = {
      {"paralysis berry", 4013, 0, BT::Paralysis, true},
      {"paralysis berry against a burn", 4013, 0, BT::Burn, false},
      {"burn berry", 4014, 0, BT::Burn, true},
      {"freeze berry", 4015, 0, BT::Freeze, true},
      {"poison berry", 4016, 0, BT::Poison, true},
      {"poison berry against sleep", 4016, 0, BT::Sleep, false},
      {"sleep berry", 4017, 0, BT::Sleep, true},
      {"sleep berry on a Comatose holder", 4017, Ch::Comatose, BT::Sleep, false},
      {"cure-all berry against a freeze", 4018, 0, BT::Freeze, true},
      {"HP berry", 4012, 0, BT::Paralysis, false},
  };
  // A Rock creature: no element of its own keeps any of these off.
  QVCharacterEntity* holder = m_foe;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // One holder serves all rows, so its effects have to go first; a condition left from an
    // earlier row would block the next one by the one-condition rule.
    holder->ClearAllBuffers();
    // A berry counts as eaten while this is set, so without the reset the rows after the first
    // stopped one would find their berry used up.
    holder->BerriesHaveUsed = false;
    holder->SetCurrCharacteristicId(row.ability);
    HoldBerry(holder, row.berry);
    const bool landed = holder->AddBufferInner(Info(row.condition, -1), m_self, 0) != nullptr;
    EXPECT_EQ(holder->BerriesHaveUsed, row.stopped);
    // A condition that was not stopped must really land, which shows that nothing but the berry
    // kept the others off.
    EXPECT_EQ(landed, !row.stopped);
  }
  holder->SetCurrCharacteristicId(0);
}

TEST_F(CombatantBuffersTest, StatDropSwapAndColorfulDefence) {
  m_self->HoldItemOfKind(QVItem::E_ABILITY_DOWN_SWAP);
  // The drop comes from the foe, so the held item turns it round: a change of -1 to physical
  // attack becomes a raise, and the level ends at +1.
  BT* swapped = m_self->AddBufferInner(Info(BT::DecreasePhysicalAtkLv, -1, 1, -1), m_foe, 0);
  ASSERT_NE(swapped, nullptr);
  EXPECT_EQ(swapped->GetBuffType(), BT::IncreasePhysicalAtkLv);
  EXPECT_EQ(m_self->AttackLevel(), 1);
  // The same kind of drop made by the creature itself is not swapped and keeps its own type.
  BT* own = m_self->AddBufferInner(Info(BT::DecreaseSpeedLv, -1, 1, -1), m_self, 0);
  EXPECT_EQ(own->GetBuffType(), BT::DecreaseSpeedLv);

  m_foe->HoldItemOfKind(QVItem::E_COLORFUL_DEFENCE);
  // The third value differs in each round (10 to 13), so these are four separate effects and not
  // one refreshed four times.
  for (int i = 0; i < 4; ++i) m_foe->AddBufferInner(Info(BT::HelpingHand, -1, 10 + i), m_self, 0);
  EXPECT_EQ(m_foe->m_colorfulDenfenceTimes, -1);
  // Set by hand so that the next effect from the foe's opponent is the one that brings up the tip.
  // The tip does not stop it: the burn still lands.
  m_foe->m_colorfulDenfenceTimes = 1;
  m_tips.clear();
  EXPECT_NE(m_foe->AddBufferInner(Info(BT::Burn, -1), m_self, 0), nullptr);
  EXPECT_EQ(m_tips, std::vector<std::string>{"BATTLE_DLG_EQ_00046"});
}

// Serene Grace on the creator doubles the chance of 0.3 to 0.6. The roll of 0.55 then lands,
// though it would fail against 0.3, and the roll of 0.9 still fails.
TEST_F(CombatantBuffersTest, ListRollsEachRecordWithSereneGrace) {
  m_foe->SetCurrCharacteristicId(Ch::SereneGrace);
  std::vector<LocalDataProto::QVCharacterProfBuffInfo> list(3);
  list[0] = Info(BT::Burn, -1);
  list[0].m_rate = 0.55f;
  list[0].m_hitRate = 0.3f;
  list[1] = Info(BT::Paralysis, -1);  // blocked: one condition already
  // A roll of 0 passes against this chance, so it is the burn already there that keeps the
  // paralysis out.
  list[1].m_rate = 0;
  list[2] = Info(BT::DecreaseSpeedLv, -1, 1, -1);
  list[2].m_rate = 0.9f;
  list[2].m_hitRate = 0.3f;
  m_self->AddBufferList(list, m_foe, 60);
  EXPECT_TRUE(Has(m_self, BT::Burn));
  EXPECT_FALSE(Has(m_self, BT::Paralysis));
  EXPECT_FALSE(Has(m_self, BT::DecreaseSpeedLv));
}

// The same effect again refreshes the one already there: the first component
// comes back with the new length, the turns it has run kept, and the list
// keeps one.
TEST_F(CombatantBuffersTest, TheSameEffectAgainRefreshesTheFirst) {
  QVCharacterBuffer* first = m_self->AddBufferInner(Info(BT::Taunt, 3), m_foe, 0);
  ASSERT_NE(first, nullptr);
  // A value other than the starting one, so that a refresh which reset the turns would show.
  first->m_turnCount = 2;
  // The returned pointer must be the first object. Its length goes from 3 to 5, while the 2 turns
  // already run stay.
  EXPECT_EQ(m_self->AddBufferInner(Info(BT::Taunt, 5), m_foe, 0), first);
  EXPECT_EQ(m_self->BufferList().size(), 1u);
  EXPECT_EQ(first->m_durationTurn, 5);
  EXPECT_EQ(first->m_turnCount, 2);
}

TEST_F(CombatantBuffersTest, FieldTypesGoToTheCreatorsSide) {
  QVFieldBufferMgr::Instance()->Init();
  // Null does not mean refused here: the effect goes to the field list of side 1, the creator's
  // side, and not to the combatant's own list.
  EXPECT_EQ(m_self->AddBufferInner(Info(BT::Reflect, 5), m_self, 0), nullptr);
  EXPECT_TRUE(QVFieldBufferMgr::Instance()->IsFindBuffer(1, BT::Reflect));
  EXPECT_TRUE(m_self->BufferList().empty());
  // Wide Guard is no field type in this sense; it comes back as an effect on the combatant.
  EXPECT_NE(m_self->AddBufferInner(Info(BT::WideGuard, 1), m_self, 0), nullptr);
  // The receiver is on side 1, but the foe creates the effect, so the uproar is found on side 2.
  m_self->AddBufferInner(Info(BT::Uproar, 3), m_foe, 0);
  EXPECT_TRUE(QVFieldBufferMgr::Instance()->IsFindBuffer(2, BT::Uproar));
}

// Quick Guard guards the creator's side and its allied side; Uproar is not
// raised again over a side that already has one.
TEST_F(CombatantBuffersTest, QuickGuardCoversTheAllyAndUproarIsNotRaisedTwice) {
  TestCombatant* ally = MakeSide(CampType::E_PLAYER, 3, "Quill", 12);
  // The link from the player to the team mate is what carries Quick Guard over to side 3.
  m_self->GetPlayerEntity()->m_teamMatePlayerEntity = ally->GetPlayerEntity();
  QVFieldBufferMgr* field = QVFieldBufferMgr::Instance();
  field->Init();  // one field list per side
  EXPECT_EQ(m_self->AddBufferInner(Info(BT::QuickGuard, 1), m_self, 0), nullptr);
  EXPECT_TRUE(field->IsFindBuffer(1, BT::QuickGuard));
  EXPECT_TRUE(field->IsFindBuffer(3, BT::QuickGuard));
  EXPECT_FALSE(field->IsFindBuffer(2, BT::QuickGuard));

  // Side 1, where the receiver stands, gets its uproar directly, without passing the gate.
  field->CreateFieldBuffer(1, BT::Uproar, 3, 1, m_self);
  // The foe's uproar would go to side 2, yet it is refused because the receiver's side already has
  // one.
  EXPECT_EQ(m_self->AddBufferInner(Info(BT::Uproar, 3), m_foe, 0), nullptr);
  EXPECT_FALSE(field->IsFindBuffer(2, BT::Uproar));
}

TEST_F(CombatantBuffersTest, SwitchOutKeepsConditionsAndKnockOff) {
  auto* poison = static_cast<QVPoisonBuffer*>(Add(m_self, BT::Poison, -1, m_foe, 400100116));
  // Raised by hand so that the reset to 1 can be seen on a poison that stays in the list.
  poison->m_toxicRatio = 4;
  Add(m_self, BT::Confused, 3);
  Add(m_self, BT::IncreasePhysicalAtkLv, -1, m_self, 0, 1);
  Add(m_self, BT::KnockOff, -1);
  Add(m_self, BT::FATE_FIGHT_ADD_HP_ROUND, -1);
  m_self->RemoveAllLimitBuffers();
  // The types are read in list order, so this also checks that those which stay keep their order
  // when Confused and the attack raise leave from between them.
  std::vector<int32_t> left;
  for (const auto& b : m_self->BufferList()) left.push_back(b->GetBuffType());
  EXPECT_EQ(left, (std::vector<int32_t>{BT::Poison, BT::KnockOff, BT::FATE_FIGHT_ADD_HP_ROUND}));
  EXPECT_EQ(poison->m_toxicRatio, 1);

  // The second call starts from the three that stayed. Natural Cure now takes the poison and the
  // fate effect too, but Knock Off stays even then.
  m_self->SetCurrCharacteristicId(Ch::NaturalCure);
  m_self->RemoveAllLimitBuffers();
  ASSERT_EQ(m_self->BufferList().size(), 1u);
  EXPECT_EQ(m_self->BufferList()[0]->GetBuffType(), BT::KnockOff);
}

// The burn and the speed drop stay because BT::IsDebuff does not count them as debuffs, unlike the
// stun.
TEST_F(CombatantBuffersTest, WaveClearTakesLegacyDebuffsOnly) {
  Add(m_self, BT::E_IN_STUN, -1);
  Add(m_self, BT::Burn, -1);
  Add(m_self, BT::DecreaseSpeedLv, -1);
  // Any state but idle would do; it makes the change to idle visible.
  m_self->m_battleState = QVEntityBattleState::E_APPEAR;
  m_self->RemoveAllDebuff();
  // The stun's end stands the creature idle again.
  EXPECT_EQ(m_self->GetBattleState(), QVEntityBattleState::E_IDLE);
  EXPECT_FALSE(Has(m_self, BT::E_IN_STUN));
  EXPECT_TRUE(Has(m_self, BT::Burn));
  EXPECT_TRUE(Has(m_self, BT::DecreaseSpeedLv));

  // Once dead, the creature must lose the frozen effect without being put back to idle.
  m_self->m_battleState = QVEntityBattleState::E_DEAD;
  Add(m_self, BT::E_IN_FROZEN, -1);
  m_self->ClearAllBuffers();
  EXPECT_EQ(m_self->GetBattleState(), QVEntityBattleState::E_DEAD);
  EXPECT_TRUE(m_self->BufferList().empty());
}

// What the end of each effect type undoes; nothing once the creature is down.
TEST_F(CombatantBuffersTest, EachEndingTypeUndoesItsOwnMark) {
  using State = QVEntityBattleState;
  // mark puts the combatant into the condition that the effect causes, and undone tells whether it
  // has gone. Each type is tried three times: with another type ending, while dead, and while
  // alive.
  struct EndCase {
    int32_t type;
    std::function<void(TestCombatant*)> mark;
    std::function<bool(TestCombatant*)> undone;
  };
  // Raises the HP limit by 40, so it differs from the default until an update with 0 brings it
  // back.
  auto raisedHp = [](TestCombatant* c) { c->UpdateHpLimit(40); };
  auto hpBack = [](TestCombatant* c) { return c->GetDefaultHp() == c->GetDefaultHpLimit(); };
  auto held = [](TestCombatant* c) { c->m_battleState = State::E_APPEAR; };
  auto idle = [](TestCombatant* c) { return c->GetBattleState() == State::E_IDLE; };
  std::vector<EndCase> cases = {
      {BT::E_INCREASE_HP, raisedHp, hpBack},
      {BT::E_REDUCE_HP, raisedHp, hpBack},
      {BT::E_IN_CHAOS, [](auto* c) { c->Chaos(true); }, [](auto* c) { return !c->IsInChaos(); }},
      {BT::E_IN_TAUNT, [](auto* c) { c->m_isInTaunt = true; }, [](auto* c) { return !c->IsInTaunt(); }},
      {BT::E_INVINSIBLE, [](auto* c) { c->m_isInvinsible = true; }, [](auto* c) { return !c->IsInvinsible(); }},
  };
  // These five types hold the creature, and their end is seen by the same change from another
  // state to idle.
  for (int32_t type : {BT::E_IN_FROZEN, BT::E_IN_NUMB, BT::E_IN_STONE, BT::E_IN_SLEEP, BT::E_IN_STUN})
    cases.push_back({type, held, idle});
  for (const EndCase& k : cases) {
    SCOPED_TRACE(k.type);
    k.mark(m_self);
    m_self->SpecialBuffFinishedProc(BT::Burn);  // another type's end leaves the mark
    EXPECT_FALSE(k.undone(m_self));
    m_self->m_battleState = State::E_DEAD;
    m_self->SpecialBuffFinishedProc(k.type);
    EXPECT_FALSE(k.undone(m_self)) << "ended while down";
    // Marked once more, since for the holding types the dead state has overwritten the mark.
    k.mark(m_self);
    // The holding types have just replaced the dead state with their mark. For the others it is
    // still there, and the end processing would return without doing anything.
    if (m_self->m_battleState == State::E_DEAD) m_self->m_battleState = State::E_IDLE;
    m_self->SpecialBuffFinishedProc(k.type);
    EXPECT_TRUE(k.undone(m_self));
    // The combatant is shared by all cases, so HP limit and state go back before the next one.
    m_self->UpdateHpLimit(0);
    m_self->m_battleState = State::E_IDLE;
  }
}

// Two effects of 1 and 2 turns share one marker. After the first turn the longer effect still
// needs it; after the second turn nothing does, and it goes.
TEST_F(CombatantBuffersTest, MarkersFollowTheCommonEffects) {
  TurnStart();
  Add(m_self, BT::E_INCREASE_PHYSICAL_ATTACK, 1);
  Add(m_self, BT::E_INCREASE_SPEED, 2);
  ASSERT_TRUE(m_self->m_commonBuffEff);
  EXPECT_FALSE(m_self->m_commonDebuffEff);
  TurnEnd();
  EXPECT_TRUE(m_self->m_commonBuffEff);
  FullTurn();
  EXPECT_FALSE(m_self->m_commonBuffEff);
}

// The ability as an attacker sees it, with and without a status effect that
// voids it, against attackers that look past or void abilities.
TEST_F(CombatantBuffersTest, AbilityAsAnAttackerSeesIt) {
  // Keeps two questions apart: no attacker at all, which passes a null pointer, and an attacker
  // without an ability, which is Ch::NONE.
  constexpr int32_t kNobody = -1;
  struct Case {
    const char* name;
    int32_t ability;
    bool gastroAcid;
    int32_t attacker;  // the attacker's ability, or kNobody
    // Gastro Acid hides the ability from everybody, even when nobody asks. A mold breaker looks
    // past some abilities, such as Battle Armor but not Intimidate, while Thousand Mega Thunder
    // hides Intimidate as well.
    int32_t seen;
  } cases[] = {
      {"none, nobody asking", Ch::NONE, false, kNobody, Ch::NONE},
      {"none, a mold breaker asking", Ch::NONE, false, Ch::MoldBreaker, Ch::NONE},
      {"none under gastro acid", Ch::NONE, true, Ch::ThousandMegaThunder, Ch::NONE},
      {"own, nobody asking", Ch::Intimidate, false, kNobody, Ch::Intimidate},
      {"own, a plain attacker", Ch::Intimidate, false, Ch::NONE, Ch::Intimidate},
      {"own under gastro acid", Ch::Intimidate, true, kNobody, Ch::NONE},
      {"own under gastro acid, a plain attacker", Ch::Intimidate, true, Ch::NONE, Ch::NONE},
      {"kept against a mold breaker", Ch::Intimidate, false, Ch::MoldBreaker, Ch::Intimidate},
      {"looked past by a mold breaker", Ch::BattleArmor, false, Ch::MoldBreaker, Ch::NONE},
      {"kept when nobody asks", Ch::BattleArmor, false, kNobody, Ch::BattleArmor},
      {"voided by thousand mega thunder", Ch::Intimidate, false, Ch::ThousandMegaThunder, Ch::NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gastro Acid from an earlier row would otherwise void the ability in this one.
    m_self->ClearAllBuffers();
    engine::Engine::RunFrame();
    m_self->SetCurrCharacteristicId(c.ability);
    if (c.gastroAcid) {
      ASSERT_TRUE(Add(m_self, BT::GastroAcid, -1));
    }
    m_foe->SetCurrCharacteristicId(c.attacker == kNobody ? Ch::NONE : c.attacker);
    EXPECT_EQ(m_self->GetCharacteristicId(c.attacker == kNobody ? nullptr : m_foe), c.seen);
  }
}

// Each of the abilities a mold-breaker attacker looks past, and one it sees.
TEST_F(CombatantBuffersTest, EveryAbilityAMoldBreakerLooksPast) {
  m_foe->SetCurrCharacteristicId(Ch::MoldBreaker);
  for (int32_t ability :
       {Ch::BattleArmor, Ch::SandVeil, Ch::ThickFat, Ch::ShellArmor, Ch::TangledFeet, Ch::SnowCloak, Ch::Heatproof,
        Ch::Simple, Ch::DrySkin, Ch::Contrary, Ch::HeavyMetal, Ch::LightMetal, Ch::Multiscale, Ch::Overcoat,
        Ch::WonderSkin, Ch::MagicBounce, Ch::AromaVeil, Ch::FlowerVeil, Ch::FurCoat, Ch::Bulletproof, Ch::SweetVeil}) {
    SCOPED_TRACE(ability);
    m_self->SetCurrCharacteristicId(ability);
    EXPECT_EQ(m_self->GetCharacteristicId(m_foe), Ch::NONE);
    // Asked without an attacker, the ability is still there, so the NONE above comes from the
    // attacker and not from a failed set-up.
    EXPECT_EQ(m_self->GetCharacteristicId(nullptr), ability);
  }
  // The counter-example: an ability that a mold breaker does not look past stays visible.
  m_self->SetCurrCharacteristicId(Ch::Sturdy);
  EXPECT_EQ(m_self->GetCharacteristicId(m_foe), Ch::Sturdy);
}

TEST_F(CombatantBuffersTest, RemoveByObjectTakesTheFirstOfItsType) {
  BT* first = Add(m_self, BT::HelpingHand, -1);
  // The third value of 2 makes this a separate effect beside the first, where equal values would
  // refresh it.
  m_self->AddBufferInner(Info(BT::HelpingHand, -1, 2), nullptr, 0);
  BT* second = m_self->FindBuffer(BT::HelpingHand, 2);
  // The object passed in gives the type to look for. The first effect of that type leaves, so
  // second is still listed afterwards although it was the argument.
  m_self->RemoveBuffer(second);
  ASSERT_EQ(m_self->BufferList().size(), 1u);
  EXPECT_EQ(m_self->BufferList()[0].get(), second);
  EXPECT_NE(first, second);
}

}  // namespace
