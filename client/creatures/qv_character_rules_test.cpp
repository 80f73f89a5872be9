// Display helpers, readiness checks, the summon scan and the growth red dots
// on small hand-made tables.

#include <gtest/gtest.h>

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_reply_routes.h"
#include "client/creatures/creatures_test_support.h"
#include "client/creatures/qv_character_red_point_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "platform/engine/engine.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/uikit.h"

namespace {

using Mgr_t = QVCharacterDataMgr;

// Runs each test on freshly reset managers. The item, skill and counter stores and the summon flag
// are process-wide, so what one test leaves there would reach the next.
class CreatureRules : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    QVItemDataMgr::SharedInstance()->ResetForTest();
    QVSkillDataMgr::ResetForTests();
    QVCharacterRecoverData::GetInstance()->ClearRecoverData();
    Mgr_t::m_staHaveNewSummonCharacter = false;
    // Three active skills, 101 to 103, each with 10 power points. Tests use an id outside this
    // range when they need a skill without a row.
    skills_ = std::make_shared<LocalDataProto::QVLocalSkillList>();
    for (int id : {101, 102, 103}) {
      auto& s = skills_->m_activeSkillList.emplace_back();
      s.m_id = id;
      s.m_ppVal = 10;
    }
    QVSkillDataMgr::SharedInstance()->UseTables(skills_, std::make_shared<LocalDataProto::QVCharacterProfile>());
  }
  // The stores this fixture filled are emptied before the base class takes down its own part, the
  // reverse of the order in SetUp.
  void TearDown() override {
    QVItemDataMgr::SharedInstance()->ResetForTest();
    QVSkillDataMgr::ResetForTests();
    CreaturesTest::TearDown();
  }
  // Replaces the whole backpack instead of adding to it, so a second call with a smaller count
  // lowers what the player owns. Each pair is an item id and its count.
  static void Hold(std::vector<std::pair<int32_t, int32_t>> stacks) {
    std::vector<protocol::ItemMsg> items;
    for (auto [id, count] : stacks) {
      protocol::ItemMsg m;
      m.itemId = id;
      m.itemCount = count;
      items.push_back(m);
    }
    QVItemDataMgr::SharedInstance()->ReplacePbItemList(items);
  }
  // The order argument is the skill's place in the list, and used tells whether the creature has
  // it equipped for battle.
  static protocol::Skill Skill(int32_t id, int32_t pp, bool used, int32_t order) {
    protocol::Skill s;
    s.skillId = id;
    s.pp = pp;
    s.using_ = used;
    s.order = order;
    return s;
  }
  // A species whose computed maximum HP is fixed by its base row.
  LocalDataProto::QVLocalCharacterInfo& Species(LocalDataProto::QVLocalCharacterList& t, int32_t id) {
    auto& s = AddSpecies(t, id);
    s.m_abilityInfo.emplace();
    s.m_abilityInfo->m_hp = 50;
    return s;
  }
  std::shared_ptr<LocalDataProto::QVLocalSkillList> skills_;
};

// The plus counts steps inside a colour group, not the quality itself: 16 shows none and 21 shows
// +5, five above 16. An empty name is replaced by the colour word, as with "Blue+2". Outside the
// groups the two ends differ: 0 leaves the name bare, while 22 appends its own number.
TEST_F(CreatureRules, QualityNamesCarryTheGroupColourAndThePlusSign) {
  uikit::Localization::Set("en", {{"BLUE", "Blue"}, {"RED", "Red"}});
  uikit::Localization::set_language("en");
  struct Case {
    std::string name;
    int32_t quality;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{{"", 6, "Blue+2"}, {"Kit", 21, "Kit+5"}, {"", 16, "Red"}, {"Kit", 1, "Kit"},
                                         {"Kit", 3, "Kit+1"}, {"Kit", 15, "Kit+4"}, {"Kit", 0, "Kit"},
                                         {"Kit", 22, "Kit+22"}}) {
    engine::GameObject* go = engine::GameObject::Create("name");
    auto* label = go->AddComponent<uikit::UILabel>();
    Mgr_t::SetNameByQuality(c.name, c.quality, label);
    EXPECT_EQ(label->text(), c.text) << "quality " << c.quality;
    EXPECT_EQ(label->effectStyle, uikit::UILabel::Effect::Outline);
  }
  // This form returns the name with colour markup instead of setting a label. Quality 12 is
  // wrapped in a colour code and closed with [-], while 14 comes back bare.
  EXPECT_EQ(Mgr_t::GetNameByQuality("Kit", 12), "[ffc954]Kit[-]");
  EXPECT_EQ(Mgr_t::GetNameByQuality("Kit", 14), "Kit");

  // A name the player typed shows as typed, markup and all.
  auto& t = UseTable();
  AddSpecies(t, 7).m_name = "Sproutle";
  protocol::Card card = MakeCard(1, 7);
  card.name = "[ff0000]x";
  card.quality = 1;
  auto* label = engine::GameObject::Create("own")->AddComponent<uikit::UILabel>();
  Mgr().SetNameByQuality(card, Mgr().GetLocalCharacter(7), label);
  EXPECT_EQ(label->plainText(), "[ff0000]x");
  // With no typed name the species name from the table takes over.
  card.name = "";
  EXPECT_EQ(Mgr().GetNameByCard(card), "Sproutle");
}

// Pins both sides of each threshold, so that a change from "at least" to "more than" fails here.
TEST_F(CreatureRules, BarsAndMarksFollowTheirThresholdTables) {
  auto* sprite = engine::GameObject::Create("bar")->AddComponent<uikit::UISprite>();
  // The lower bounds belong to the better colour: 0.45 is still green and 0.15 still yellow, and a
  // ten-thousandth less drops to the next bar.
  for (auto [fraction, name] : std::vector<std::pair<float, std::string>>{
           {0.45f, "hp_bar_green"}, {0.4499f, "hp_bar_yellow"}, {0.15f, "hp_bar_yellow"}, {0.1499f, "hp_bar_red"}}) {
    Mgr_t::SetHpBarSprite(sprite, fraction);
    EXPECT_EQ(sprite->spriteName(), name) << fraction;
  }
  // The capture has to be open before the loop, because the error it looks for is logged while the
  // sprites are set.
  engine::LogCapture capture;
  // Type 4003 both sets a sprite and logs an error; the other three set theirs quietly. Each row
  // expects a different sprite, so a call that left the sprite alone would show.
  for (auto [type, name] : std::vector<std::pair<int32_t, std::string>>{
           {3006, "element_type_0"}, {4014, "element_type_11"}, {6002, "element_type_13"}, {4003, "element_type_9"}}) {
    Mgr_t::SetDebuffBgSpriteName(sprite, type);
    EXPECT_EQ(sprite->spriteName(), name) << type;
  }
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Wrong buff type=4003"));
  EXPECT_FALSE(capture.Contains(engine::LogLevel::Error, "Wrong buff type=3006"));

  // A maximum or need of 0 or -1 never gives an endless bar.
  auto& t = UseTable();
  AddSpecies(t, 8);  // no base stats: maximum HP 0
  protocol::Card card = MakeCard(2, 8, 3);
  card.hp = 40;
  // With 40 HP over a maximum of 0 a plain division would give infinity, so the expected answer is
  // an empty bar.
  EXPECT_EQ(Mgr().GetCurrCardHpPercent(card, *Mgr().GetLocalCharacter(8)), 0.0f);
  EXPECT_EQ(Mgr().GetCurrCardExpPercent(card), 0.0f);  // level 3 is not priced
  // At the level cap the same creature shows a full experience bar, not the empty one of a level
  // without a price.
  card.level = Mgr().m_maxLv;
  EXPECT_EQ(Mgr().GetCurrCardExpPercent(card), 1.0f);
}

// Three expression rows are used: row 0 at the origin, row 1 with both cells and row 2 with an eye
// cell only. Every check reads the texture offset, the one thing an expression changes here.
TEST_F(CreatureRules, AnExpressionMovesTheFirstEyeAndMouthOnly) {
  auto profile = std::make_shared<LocalDataProto::QVCharacterProfile>();
  for (auto [eye, mouth] : std::vector<std::pair<std::string, std::string>>{{"0,0", "0,0"}, {"0.25,0.5", "0.5,0"},
                                                                             {"0.75,0", ""}}) {
    auto& row = profile->emojiList.emplace_back();
    row.m_eyeUV = eye;
    row.m_mouthUV = mouth;
  }
  // SetUp installed an empty profile. The skills are handed in again because the call takes both
  // tables together.
  QVSkillDataMgr::SharedInstance()->UseTables(skills_, profile);
  engine::GameObject* model = engine::GameObject::Create("model");
  std::vector<QVRenderer*> parts;
  for (const char* name : {"Body", "Eye_L", "Eye_R", "Mouth"}) {
    auto* r = engine::GameObject::Create(name, model)->AddComponent<QVRenderer>();
    r->materials.emplace_back();
    parts.push_back(r);
  }
  // The index follows the order of the names above: 0 is the body, 1 and 2 the eyes, 3 the mouth.
  auto offset = [&](size_t i) { return parts[i]->material()->GetTexture("_MainTex").offset; };
  Mgr_t::SetEmoji(parts, 1);
  EXPECT_EQ(offset(1).x, 0.25f);
  EXPECT_EQ(offset(1).y, 0.5f);
  EXPECT_EQ(offset(2).x, 0.0f);  // only the first eye
  EXPECT_EQ(offset(3).x, 0.5f);
  EXPECT_EQ(offset(0).x, 0.0f);
  Mgr_t::SetEmoji(parts, 2);  // no mouth cell: the mouth stays
  EXPECT_EQ(offset(1).x, 0.75f);
  EXPECT_EQ(offset(3).x, 0.5f);
  engine::LogCapture capture;
  // Row 7 lies past the three rows. The call must log it and leave the parts as row 2 set them,
  // which is why the eye is still expected at 0.75.
  Mgr_t::SetEmoji(parts, 7);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no expression row 7"));
  EXPECT_EQ(offset(1).x, 0.75f);
}

// Walks one table through the renaming twice, with the function closed and then open. Species 2
// has a rarity with no text of its own, which shows that a missing text does not wipe a name.
TEST_F(CreatureRules, ForcedRenamingFollowsTheSwitchAndTheRarity) {
  uikit::Localization::Set("en", {{"UNNAME_RARE_2", "Rare One"}, {"COMMON", "Common"}});
  uikit::Localization::set_language("en");
  auto& t = UseTable();
  AddSpecies(t, 1).m_rare = 2;
  auto& odd = AddSpecies(t, 2);
  odd.m_rare = 7;
  odd.m_name = "Keeps";
  // While 16 is listed as unopened the renaming leaves the names alone, so species 1 keeps its
  // empty one. After the reset below, the same call fills it from the text for rarity 2.
  QVFunctionOpenDataMgr::m_unopenBtnList = std::vector<int>{16};
  Mgr().ResetLocalCharacterNames();
  EXPECT_EQ(Mgr().GetLocalCharacter(1)->m_name, "");
  QVFunctionOpenDataMgr::Reset();
  Mgr().ResetLocalCharacterNames();
  EXPECT_EQ(Mgr().GetLocalCharacter(1)->m_name, "Rare One");
  EXPECT_EQ(Mgr().GetLocalCharacter(2)->m_name, "Keeps");

  // Rarity labels and sex sprites.
  auto* label = engine::GameObject::Create("rare")->AddComponent<uikit::UILabel>();
  Mgr_t::SetPetRareLabel(1, label);
  EXPECT_EQ(label->text(), "Common");
  engine::LogCapture capture;
  // An unknown rarity leaves the label untouched. The "Common" seen next was written by the
  // earlier call with rarity 1.
  Mgr_t::SetPetRareLabel(9, label);
  EXPECT_EQ(label->text(), "Common");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Wrong rate val=9"));
  auto* sex = engine::GameObject::Create("sex")->AddComponent<uikit::UISprite>();
  // The last argument overrides the sex: with it set, even sex 1 gives the neutral sprite, and sex
  // 2 gives E_NULL.
  Mgr_t::SetSexSprite(sex, 1, false);
  EXPECT_EQ(sex->spriteName(), "male");
  Mgr_t::SetSexSprite(sex, 1, true);
  EXPECT_EQ(sex->spriteName(), "sex_null");
  EXPECT_EQ(Mgr_t::GetSex(2, true), Mgr_t::SexType::E_NULL);
}

// Covers three linked rules on one species: which skills count, when a team is in full state, and
// what a recovery restores. The cards are copies of one full card with a single thing changed, so
// each expectation has one cause.
TEST_F(CreatureRules, PowerPointsAndHealthDecideAtTheLastEntry) {
  auto& t = UseTable();
  Species(t, 1);
  // Only the equipped skills come back. Skill 104 is dropped because it is not in use, while the
  // other three stay although their power points are 0.
  EXPECT_EQ(Mgr_t::SortSkill({Skill(103, 0, true, 3), Skill(101, 0, true, 1), Skill(102, 0, true, 2),
                              Skill(104, 0, false, 0)})
                .size(),
            3u);
  protocol::Card full = MakeCard(1, 1, 1);
  full.skills = {Skill(102, 10, true, 2), Skill(101, 10, true, 1)};
  full.hp = Mgr().GetCharacterAbility(full, *Mgr().GetLocalCharacter(1)).m_hp;
  // A maximum of 0 would make every card without HP look full, so the test stops here if the base
  // row gave none.
  ASSERT_GT(full.hp, 0);
  protocol::Card over = full;
  over.id = 2;
  over.hp = full.hp + 5;
  protocol::Card noSkills = full;
  noSkills.id = 3;
  noSkills.skills.clear();
  protocol::Card unknownSkill = full;
  unknownSkill.id = 4;
  unknownSkill.skills = {Skill(999, 10, true, 1)};
  Own({full, over, noSkills, unknownSkill});
  auto c = [&](int64_t id) { return Mgr().GetPbCard(id); };
  // The last card alone settles these pairs. Card 2 has 5 HP more than its maximum and does not
  // count as full, yet the team passes when card 1 follows it and fails when card 2 comes last. A
  // rule that asks every card would break the first expectation.
  EXPECT_TRUE(Mgr().IsPveStateMax({c(2), c(1)}));
  EXPECT_FALSE(Mgr().IsPveStateMax({c(1), c(2)}));
  EXPECT_FALSE(Mgr().IsPveStateMax({c(1), c(3)}));
  EXPECT_FALSE(Mgr().IsPveStateMax({c(4)}));  // no skill row: never known full
  EXPECT_FALSE(Mgr().IsPveStateMax({}));

  // The PvE team form reads the confirmed team; a team of zeros is never full.
  Teams().ParseFormationInfo(Teams().GetPveTeamInfo(), std::string("0,0,0"));
  EXPECT_FALSE(Mgr().IsPveStateMax());
  // Serial id 1 sits in the middle slot. The 0 after it is skipped and does not become the last
  // entry that decides.
  Teams().ParseFormationInfo(Teams().GetPveTeamInfo(), std::string("0,1,0"));
  EXPECT_TRUE(Mgr().IsPveStateMax());

  // Restoring: full HP, configured PP, no status; an unknown skill keeps its PP.
  protocol::Card& hurt = *c(4);
  hurt.hp = 1;
  // The third skill is not in use, so the recovery passes over it and its power points stay at 1,
  // although skill 102 has a row with 10.
  hurt.skills = {Skill(101, 2, true, 1), Skill(999, 3, true, 2), Skill(102, 1, false, 0)};
  hurt.buff.resize(2);
  Mgr().SetPbCardRecover(hurt);
  EXPECT_EQ(hurt.hp, full.hp);
  EXPECT_EQ(hurt.skills[0].pp, 10);
  EXPECT_EQ(hurt.skills[1].pp, 3);
  EXPECT_EQ(hurt.skills[2].pp, 1);
  EXPECT_TRUE(hurt.buff.empty());
}

// The first bond is already at the top level and has to be skipped. Its row costs 0, so if it were
// judged, the dot would also show with 999 gold. The second bond needs 1000, and exactly 1000 is
// enough.
TEST_F(CreatureRules, BondDotNeedsTheGoldOfTheFirstUpgradableBond) {
  // The two rows make 2 the highest level, and a row's cost is what leaving that level takes.
  for (int level : {1, 2}) {
    auto& row = skills_->m_combineSkillUpgradeList.emplace_back();
    row.m_level = level;
    row.m_goldCost = level == 1 ? 1000 : 0;
  }
  protocol::CombineSkillInfosSC bonds;
  bonds.csinfos.resize(2);
  bonds.csinfos[0].groupId = 1;
  bonds.csinfos[0].level = 2;  // the highest level
  bonds.csinfos[1].groupId = 2;
  bonds.csinfos[1].level = 1;
  Mgr().UpdateFetterIntimacyList(bonds);
  QVPlayer::sharedInstance()->SetGold(1000);
  EXPECT_TRUE(Mgr().CheckIfFetterNeedShowRedPoint());
  QVPlayer::sharedInstance()->SetGold(999);
  EXPECT_FALSE(Mgr().CheckIfFetterNeedShowRedPoint());
}

// Three species of three families each need 30 of their own item. The scan runs through the reply
// routes, as it would in play, and the flag is read after each run to tell a silent scan from one
// that announces something.
TEST_F(CreatureRules, TheFirstSummonScanRecordsSilentlyAndABackpackChangeNotifiesOnce) {
  auto& t = UseTable();
  for (auto [id, family, item] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{
           {1, 1, 201}, {2, 2, 202}, {3, 3, 203}}) {
    auto& s = AddSpecies(t, id);
    s.m_cid = family;
    s.m_summonItemId = item;
    s.m_summonItemCount = 30;
  }
  Own({MakeCard(50, 3)});  // family 3 owned
  // The routes have to be installed first, otherwise the runs below would find no handler for 7001
  // and 7002.
  QVCharacterDataMgr::Install();
  // Species 1 has exactly the 30 it needs. Species 3 has far more than enough and still stays out,
  // because its family is already owned.
  Hold({{201, 30}, {203, 99}});
  QVReplyRoutes::Run(7001, {7001, 0, std::nullopt});
  EXPECT_EQ(Mgr().m_canSummonList, std::vector<int32_t>{1});
  EXPECT_FALSE(Mgr_t::m_staHaveNewSummonCharacter);

  // This brings item 202 to the 30 that species 2 needs, the one new entry that the next scan can
  // find.
  protocol::ItemMsg more;
  more.itemId = 202;
  more.itemCount = 30;
  QVItemDataMgr::SharedInstance()->UpdatePbItemList({more});
  QVReplyRoutes::Run(7002, {7002, 0, std::nullopt});
  EXPECT_TRUE(Mgr_t::m_staHaveNewSummonCharacter);
  // The flag is lowered by hand, so the repeated reply can show that an unchanged list does not
  // raise it again.
  Mgr_t::m_staHaveNewSummonCharacter = false;
  QVReplyRoutes::Run(7002, {7002, 0, std::nullopt});
  EXPECT_EQ(Mgr().m_canSummonList, (std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(Mgr_t::m_staHaveNewSummonCharacter);

  // A logout keeps the list; the next scan is a first scan again.
  Mgr().ClearServerData();
  // Species 3 joins now: clearing the server data removed the creature that held its family, and
  // its 99 items are still in the backpack. The flag stays down although the list grew.
  Mgr().ProcessCharacterSummonList();
  EXPECT_EQ(Mgr().m_canSummonList, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_FALSE(Mgr_t::m_staHaveNewSummonCharacter);
  EXPECT_FALSE(Mgr().CheckIfHeroesBtnNeedShowRedPoint());  // no creature, though one could be summoned
  // Installed routes outlive the test. The checks above do not end the test when they fail, so
  // this line is reached either way.
  QVReplyRoutes::Reset();
}

// The first half tests the cost list alone, the second a star step that uses it. Gold and items
// match the need exactly where a pass is expected, which pins "at least" against "more than".
TEST_F(CreatureRules, CostListsFailOnNothingOwnedAndStarRowsOutOfReach) {
  using RP = QVCharacterRedPointDataMgr;
  QVPlayer::sharedInstance()->SetGold(500);
  Hold({{300, 2}});
  EXPECT_TRUE(RP::IsAffordable({{300, 2}, {100000001, 500}}));
  EXPECT_FALSE(RP::IsAffordable({{301, 0}}));  // owned 0 fails even where 0 is needed
  EXPECT_FALSE(RP::IsAffordable({}));
  EXPECT_FALSE(RP::IsAffordable({{300, 3}}));

  auto& t = UseTable();
  auto& s = AddSpecies(t, 1);
  // The star row is found by this number, which must equal the row's m_conditionId below.
  s.m_starCond = 4;
  auto& row = t.m_starCondList.emplace_back();
  row.m_conditionId = 4;
  auto& entry = row.m_starItemList.emplace_back();
  // Star 1 passes with 500 gold against 100 and two of item 300 against one. All later failures
  // therefore come from the star value alone.
  entry.m_needGold = 100;
  entry.m_itemList.emplace_back().m_itemId = 300;
  entry.m_itemList.back().m_amount = 1;
  protocol::Card card = MakeCard(1, 1);
  card.star = 1;
  EXPECT_TRUE(RP::GetInstance()->CheckUpgradeStarRedPoint(card));
  // Entries are read at star minus 1, so star 0 has to be turned away before the index is formed.
  card.star = 0;
  EXPECT_FALSE(RP::GetInstance()->CheckUpgradeStarRedPoint(card));
  card.star = 2;  // the row has one entry only
  EXPECT_FALSE(RP::GetInstance()->CheckUpgradeStarRedPoint(card));
  card.star = 7;
  EXPECT_FALSE(RP::GetInstance()->CheckUpgradeStarRedPoint(card));
}

// Purse, backpack and rows are rich enough that the costs pass in the whole case table. What
// differs between the cases is the level, the quality cap, the mega flag or a missing row.
TEST_F(CreatureRules, QualityAndEvolutionDotsStopAtTheirCapsAndAMegaFormNeverEvolves) {
  using RP = QVCharacterRedPointDataMgr;
  constexpr int32_t kNormal = 1, kMega = 2, kStone = 300;
  QVPlayer::sharedInstance()->SetGold(1000);
  Hold({{kStone, 5}});
  auto& t = UseTable();
  for (int32_t id : {kNormal, kMega}) {
    auto& s = AddSpecies(t, id);
    s.m_upgradeCond = 7;
    s.m_evolutionCond = 8;
    s.m_isMega = id == kMega ? 1 : 0;
  }
  // Rows exist for 15 and 21 on purpose: with level and cost met, only the cap can refuse them.
  // There is none for 12, the case of a quality below the cap without a price.
  for (int32_t quality : {10, 15, 20, 21}) {
    auto& row = t.m_upgradeCondList.emplace_back();
    row.m_conditionId = 7;
    row.m_qualityLv = quality;
    row.m_needLv = 10;
    row.m_itemList.emplace_back().m_itemId = kStone;
    row.m_itemList.back().m_itemAmount = 2;
  }
  auto& evo = t.m_characterEvolutionList.emplace_back();
  evo.m_evolutionCondId = 8;
  evo.m_needLv = 10;
  evo.m_expendItemList.emplace_back().m_itemId = kStone;
  evo.m_expendItemList.back().m_itemAmount = 5;
  struct Case {
    int32_t species, quality, level;
    bool qualityDot, evolutionDot;
  };
  // Level 10 meets the need of 10 and 9 misses it for both dots. At 15 an ordinary creature is
  // past the quality cap of 14 but may still evolve. The mega form keeps its quality dot at 20,
  // loses it at 21 and has no evolution dot at either.
  for (const Case& c : {Case{kNormal, 10, 10, true, true}, Case{kNormal, 10, 9, false, false},
                        Case{kNormal, 15, 30, false, true}, Case{kMega, 20, 30, true, false},
                        Case{kMega, 21, 30, false, false}, Case{kNormal, 12, 30, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.species << " quality " << c.quality << " level " << c.level);
    protocol::Card card = MakeCard(1, c.species, c.level);
    card.quality = c.quality;
    EXPECT_EQ(RP::GetInstance()->CheckUpgradeQualityRedPoint(card), c.qualityDot);
    EXPECT_EQ(RP::GetInstance()->CheckEvolutionRedPoint(card), c.evolutionDot);
    // The list-item rule also asks about stars. This test adds no star rows, so the result has to
    // equal the other two dots joined.
    EXPECT_EQ(RP::GetInstance()->CheckChooseCardItemRedPoint(card), c.qualityDot || c.evolutionDot);
  }
  // One stone short of the evolution: only the quality dot stays.
  Hold({{kStone, 4}});
  protocol::Card card = MakeCard(1, kNormal, 10);
  card.quality = 10;
  EXPECT_TRUE(RP::GetInstance()->CheckUpgradeQualityRedPoint(card));
  EXPECT_FALSE(RP::GetInstance()->CheckEvolutionRedPoint(card));
}

// Sends the counters as an encoded reply body, so decoding, routing and storing are tested
// together. The end of the session must then set the recovery counter back to 0.
TEST_F(CreatureRules, TheDayCountersFollowTheServerAndTheLogout) {
  QVCharacterDataMgr::Install();
  protocol::CardDataSC counters;
  counters.resumeTimes = 3;
  counters.boughtGoldTimes = 2;
  const std::string body = protocol::Encode(counters);
  QVReplyRoutes::Run(1400, {1400, 0, body});
  EXPECT_EQ(QVCharacterRecoverData::GetInstance()->m_useRecoverTimes, 3);
  EXPECT_EQ(QVCharacterRecoverData::GetInstance()->m_useBuyGoldTimes, 2);
  QVClientEvents::RaiseSessionEnded();
  EXPECT_EQ(QVCharacterRecoverData::GetInstance()->m_useRecoverTimes, 0);
  QVReplyRoutes::Reset();
}

}  // namespace
