// Wave records built from the common template and sample cards, and the
// turn-counter component.

#include <gtest/gtest.h>

#include "client/battle/battle_test_support.h"
#include "client/battle/presentation/qv_battle_turn_mgr.h"
#include "client/battle/state/qv_battle_wave_info.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"

namespace {

using Property = QVBattleWaveInfo::Property;

// Answers the skill-list and species lookups from fixed data, so each expected id in the tests can
// be traced by hand. Everything else comes from the sample source.
class SkillListSource : public SampleCreatureSource {
 public:
  void GetGrowSkillList(std::int32_t growId, std::vector<std::int32_t>& ids) const override {
    // Grow id 7 names skill 3, which the template has, and 99, which it lacks. The assignment
    // replaces whatever the caller's vector held, and an unknown id leaves it empty.
    ids = growId == 7 ? std::vector<std::int32_t>{3, 99} : std::vector<std::int32_t>{};
  }
  void GetStudySkillList(std::int32_t studyId, std::vector<std::int32_t>& ids) const override {
    ids = studyId == 8 ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{};
  }
  const LocalDataProto::QVLocalCharacterInfo* GetLocalCharacter(std::int32_t id) const override {
    // Points into this source, so the result is good only while the source lives; an id other than
    // the one species gives null.
    return id == species.m_id ? &species : nullptr;
  }
  LocalDataProto::QVLocalCharacterInfo species;
};

// Puts a small template profile and one species in place before each test, since CreateFromMem is
// given only the species and has to find the template and skill lists through the shared managers.
class WaveInfoTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    auto templ = std::make_shared<LocalDataProto::QVCharacterProfile>();
    templ->m_scriptName = "JW_Common_Range";
    templ->m_height = "1.2,3.4";
    // Pairs of skill id and type. Id 2 is there twice so the tests can tell "first match" from
    // "every match"; ids 1 and 3 share type 1.
    for (auto [id, type] : {std::pair{1, 1}, {2, 2}, {2, 2}, {3, 1}}) {
      auto& skill = templ->m_skillInfoList.emplace_back();
      skill.m_id = id;
      skill.m_eSkillType = type;
    }
    templ->emojiList.emplace_back();
    QVSkillDataMgr::SharedInstance()->UseTables(std::make_shared<LocalDataProto::QVLocalSkillList>(), templ);

    species_.m_id = 1001;
    species_.m_name = "Sprout";
    species_.m_modelName = "JW_Pet_Sprout";
    species_.m_height = 2.5f;
    species_.m_growSkillReference = 7;
    species_.m_studySkillReference = 8;
    species_.m_elementType1 = 11;
    species_.m_elementType2 = -1;
    source_ = std::make_shared<SkillListSource>();
    // A copy: changing species_ later in a test does not change what the source hands out.
    source_->species = species_;
    QVBattleCreatureSource::Install(source_);
  }
  static std::vector<std::int32_t> Ids(const Property& p) {
    std::vector<std::int32_t> ids;
    for (const auto& s : p.m_skillInfoList) ids.push_back(s->m_id);
    return ids;
  }
  LocalDataProto::QVLocalCharacterInfo species_;
  std::shared_ptr<SkillListSource> source_;
};

// Grow list {3, 99} followed by study list {1} gives {3, 1}: the species' order wins over the
// template's 1, 2, 2, 3, and 99 drops out without an error being logged.
TEST_F(WaveInfoTest, TemplateRecordTakesTheSpeciesSkillsInItsOrderAndSkipsUnknownOnes) {
  engine::LogCapture log;
  const Property p = Property::CreateFromMem(species_, true);
  EXPECT_EQ(Ids(p), (std::vector<std::int32_t>{3, 1}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(p.m_profile.m_scriptName, "JW_Common_Range");
  EXPECT_EQ(p.m_profile.m_name, "Sprout");
  EXPECT_FLOAT_EQ(p.m_bodyHeight[0], 1.2f);
  // Only the width comes from the template's "1.2,3.4"; the species' own 2.5 takes the place of
  // 3.4.
  EXPECT_FLOAT_EQ(p.m_bodyHeight[1], 2.5f);
  EXPECT_EQ(p.m_profile.emojiList.size(), 1u);
  // ASSERT rather than EXPECT, because the next line reads through the optional.
  ASSERT_TRUE(p.m_localCharacter);
  EXPECT_EQ(p.m_localCharacter->m_id, 1001);
}

TEST_F(WaveInfoTest, AListedRecordTakesEveryTemplateSkillOfEachId) {
  const Property p = Property::CreateFromMem(species_, std::vector<std::int32_t>{2, 1, 42});
  // The order follows the id list, not the template: both entries of 2 come first, then 1, and the
  // unknown 42 adds nothing.
  EXPECT_EQ(Ids(p), (std::vector<std::int32_t>{2, 2, 1}));
  // Unlike the record built with the isEnemy overload, this one does not take over the template's
  // emoji entry.
  EXPECT_TRUE(p.m_profile.emojiList.empty());
}

TEST_F(WaveInfoTest, SkillsByTypeAreFreshCopies) {
  Property p = Property::CreateFromMem(species_, std::vector<std::int32_t>{1, 2, 3});
  const auto attacks = p.GetSkillInfoList(1);
  ASSERT_EQ(attacks.size(), 2u);
  // Both are skill 1, the first of type 1, yet must be different objects: the record's skills are
  // shared and read only, while a caller may change its own copies.
  EXPECT_NE(attacks[0].get(), p.m_skillInfoList[0].get());
  // One call takes off a single skill of the type, not all of them: {1, 2, 2, 3} becomes {1, 2,
  // 3}, and a second call is needed to reach {1, 3}.
  p.RemoveSkillByType(2);
  EXPECT_EQ(Ids(p), (std::vector<std::int32_t>{1, 2, 3}));
  p.RemoveSkillByType(2);
  EXPECT_EQ(Ids(p), (std::vector<std::int32_t>{1, 3}));
}

TEST_F(WaveInfoTest, AbilityFromTheCardOrAnEnemyRecord) {
  Property p;
  protocol::Card card = SampleCard(10, 1001);
  p.SetAbilityInfo(card, species_);
  EXPECT_EQ(p.m_ability.m_hp, 140);
  EXPECT_EQ(p.m_characterName, "Sprout");
  EXPECT_EQ(p.m_prefabName, "JW_Pet_Sprout");
  // The species' element numbers are stored as text, and -1 is written out like the rest instead
  // of being left blank.
  EXPECT_EQ(p.m_profile.m_element1, "11");
  EXPECT_EQ(p.m_profile.m_element2, "-1");
  // A name on the card takes precedence over the species' name.
  card.name = "Buddy";
  p.SetAbilityInfo(card, species_);
  EXPECT_EQ(p.m_characterName, "Buddy");

  // The sample source computes nothing for enemy records: zero stats, logged.
  LocalDataProto::QVLocalEnemyInfo enemy;
  enemy.m_id = 77;
  enemy.m_name = "Wild Sprout";
  enemy.m_petId = 1001;
  engine::LogCapture log;
  Property e;
  e.SetAbilityInfo(card, enemy);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no statistics for enemy 77"));
  // The enemy's name is used even though the card passed in is still called "Buddy".
  EXPECT_EQ(e.m_characterName, "Wild Sprout");
  EXPECT_EQ(e.m_cardInfo->hp, 0);
  // The enemy entry is given no elements here; 11 is the first element of species 1001.
  EXPECT_EQ(e.m_profile.m_element1, "11");
}

TEST_F(WaveInfoTest, AMissingProfileFileGivesNone) {
  engine::LogCapture log;
  EXPECT_FALSE(Property::CreateFromFile("JW_No_Such_Pet"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "JW_No_Such_Pet"));
}

TEST_F(BattleTest, TurnCounterResetsAndFollowsItsEvents) {
  // Leftover values from an earlier battle: the counters are static, so adding the component has
  // to reset them.
  QVBattleTurnMgr::m_staTurnCount = 5;
  QVBattleTurnMgr::m_staCurrTurnPercent = 0.5f;
  engine::GameObject* go = engine::GameObject::Create("TurnMgr");
  auto* mgr = go->AddComponent<QVBattleTurnMgr>();
  EXPECT_EQ(QVBattleTurnMgr::m_staTurnCount, 1);
  EXPECT_FLOAT_EQ(QVBattleTurnMgr::m_staCurrTurnPercent, 0.0f);

  events::Messenger::Broadcast<bool, std::int32_t>(QVMacro::CST_ATB_PAUSE, true, 3);
  EXPECT_TRUE(mgr->m_isPause);
  // Set away from 1 first, so the check below can only pass if the wave event was handled.
  QVBattleTurnMgr::m_staCurrWaveTurnCount = 4;
  events::Messenger::Broadcast<std::int32_t>(QVMacro::CST_BATTLE_WAVE_CLEAR, 1);
  EXPECT_EQ(QVBattleTurnMgr::m_staCurrWaveTurnCount, 1);
  mgr->m_elapsedTime = 1.0f;
  events::Messenger::Broadcast<>(QVMacro::CST_CLEAR_QUEUE_PORTRAIT);
  EXPECT_FLOAT_EQ(mgr->m_elapsedTime, 0.0f);

  QVBattleTurnMgr::m_staTurnCount = 3;
  // Destroying the object resets the static turn count from 3 to 1 and ends the subscriptions. mgr
  // dangles from here on and must not be read.
  engine::DestroyImmediate(go);
  EXPECT_EQ(QVBattleTurnMgr::m_staTurnCount, 1);
  events::Messenger::Broadcast<bool, std::int32_t>(QVMacro::CST_ATB_PAUSE, false, 3);  // no listener left
}

}  // namespace
