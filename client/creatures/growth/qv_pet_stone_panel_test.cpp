// The creature stones window against the dev server on loopback: the stat
// totals of normal stones with the super stone's active abilities, the
// condition texts, the picker's lists and setting a stone into a groove.

#include "client/creatures/growth/qv_pet_stone_panel.h"

#include "client/config/qv_config_load.h"
#include "client/creatures/growth/growth_test_support.h"
#include "client/creatures/growth/qv_ui_character_break_panel.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/player/qv_player_data_routes.h"
#include "client/ui/qv_endless_scroll_view.h"
#include "platform/uikit/markup.h"
#include "testkit/fake_providers.h"

namespace {

// The one creature of the account in these tests: LogIn gives it to the server, Open fetches it
// from the client by this id, and set requests carry it as petId.
constexpr int64_t kPet = 80021;
constexpr int32_t kRed = 41001;    // normal stone, colour 1, quality 3
constexpr int32_t kBlue = 41002;   // normal stone, colour 2, quality 2
constexpr int32_t kSuper = 42001;  // super stone
constexpr int32_t kPale = 41003;   // normal stone, colour 1, quality 1
constexpr int32_t kGem = 43001;    // what strengthening and smelting cost

// Fixture for the window against a dev server. SetUp installs small stone tables whose numbers the
// expected totals and texts are built from; LogIn then fills the server account and loads the
// player, and only after that can Open find the creature's card.
class PetStoneTest : public GrowthScreenTest {
 protected:
  void SetUp() override {
    GrowthScreenTest::SetUp();
    // Short, distinct texts let a test tell from the shown string which text was picked:
    // CONDITION1 and CONDITION4 differ only in "(met)", and the angle brackets of TIPS11 mark the
    // line of an active ability.
    UseTexts({{"PET_STONE_TIPS12", "Choose a stone first."},
              {"PET_STONE_TIPS10", "No stones to set."},
              {"PET_STONE_TIPS14", "Choose stones to smelt."},
              {"PET_STONE_TIPS13", "That stone is at its top."},
              {"PET_STONE_TIPS15", "Not enough stones."},
              {"PET_STONE_SMELT_MADE", "Smelted into {0}."},
              {"IMPROVE_SUCC", "Strengthened!"},
              {"PET_STONE_CONDITION1", "{0} red"},
              {"PET_STONE_CONDITION4", "{0} red (met)"},
              {"CONDITION_QUALITY3", " of quality 3"},
              {"PET_STONE_EFFECT1", "{0} red:"},
              {"ZCRYSTAL_PET_ABILITY1", "HP"},
              {"ZCRYSTAL_PET_ABILITY2", "Atk"},
              {"PET_STONE_TIPS11", "<{0}>"},
              {"PET_STONE_TIPS16", " (+{0})"}});
    AddSpecies(UseTable(), 1001);
    auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
    // Types 501 and 502 are the normal and the super stones, and the lists are filtered by that
    // difference. The name matters only for kBlue, the stone whose name the smelting popup must
    // show.
    auto item = [&](int32_t id, int32_t type, int32_t quality, const char* name = "") {
      auto& r = items->m_itemList.emplace_back();
      r.m_id = id;
      r.m_type = type;
      r.m_qulity = quality;
      r.m_name = name;
    };
    item(kRed, 501, 3);
    item(kBlue, 501, 2, "Tarn Stone");
    item(kSuper, 502, 4);
    item(kPale, 501, 1);
    item(kGem, 1, 2);
    // The stone tables are optional in the item list, so they are created here before the lambdas
    // below fill them through this reference.
    auto& st = items->m_petStoneItemList.emplace();
    // Writes two rows joined by abilityId: the stone's and the one with its stats. Colour doubles
    // as the main type, so a sort by main type 1 brings the red stones first.
    auto normal = [&](int32_t itemId, int32_t colour, int32_t abilityId, float hp, float atk) {
      auto& r = st.m_petStoneList.emplace_back();
      r.m_petStoneItemId = itemId;
      r.m_petStoneType = colour;
      r.m_petStoneMainType = colour;
      r.m_petStoneAbilityId = abilityId;
      auto& a = st.m_petStoneAbilityList.emplace_back();
      a.m_petStoneAbilityId = abilityId;
      a.m_hp = hp;
      a.m_phyAtt = atk;
    };
    normal(kRed, 1, 1, 100, 20);
    normal(kBlue, 2, 2, 40, 0);
    normal(kPale, 1, 3, 10, 0);
    // Stone id 7 joins the super stone's item to its level rows below; the abilities hang on the
    // level rows, not on this id.
    auto& sup = st.m_superPetStoneList.emplace_back();
    sup.m_petStoneId = 7;
    sup.m_superPetStoneItem = kSuper;
    // Levels 0 to 2, by rising level; the cost is of the step up from the level.
    auto level = [&](int32_t lv, int32_t abilitySet, int32_t gems) {
      auto& row = st.m_superPetStoneUpgradeList.emplace_back();
      row.m_petStoneId = 7;
      row.m_upgradeLv = lv;
      row.m_petStoneAbilityId = abilitySet;
      // A level without a price gets no cost row at all. Here that is level 2, the last one, from
      // which no step leads on.
      if (gems > 0) {
        auto& c = row.m_costItemList.emplace_back();
        c.m_costItemId = kGem;
        c.m_costItemNum = gems;
      }
    };
    // Each level points to its own ability set, 69, 70 or 71. Going from level 0 to 2 costs 1 + 2
    // = 3 gems, exactly what the strengthening test puts in the backpack.
    level(0, 69, 1);
    level(1, 70, 2);
    level(2, 71, 0);
    // Here m_petStoneId holds the ability set of a level row (69 to 71), not the stone id 7. A pct
    // of 2 makes num a share of the stones' total, so 0.05 is 5%; a pct of 1 adds num as it is.
    auto ability = [&](int32_t condition, int32_t type, int32_t pct, float num, int32_t set = 70) {
      auto& a = st.m_superPetStoneAbilityList.emplace_back();
      a.m_petStoneId = set;
      a.m_petCondittionSys = condition;
      auto& at = a.m_attributeInfoList.emplace_back();
      at.m_attributeType = type;
      at.m_percentageType = pct;
      at.m_attributeNum = num;
    };
    ability(500, 1, 2, 0.05f);  // +5% HP with two red stones
    ability(501, 2, 1, 7.0f);   // +7 attack with three red stones
    ability(599, 2, 1, 50.0f);  // its condition row is missing: never active
    // Sets 69 and 71 repeat conditions 500 and 501 with other numbers, so a wrong level shows up
    // in the text. From set 70 to 71 HP goes from 5% to 7.5% and attack from 7 to 10.
    ability(500, 1, 2, 0.03f, 69);
    ability(500, 1, 2, 0.075f, 71);
    ability(501, 2, 1, 10.0f, 71);  // level 2 has no third ability
    // One smelting costs 5 gems; the tests hold either exactly 5 or only 3 to get both looks of
    // the cost.
    auto& cost = st.m_petStoneSmeltCostList.emplace_back().m_costInfoList.emplace_back();
    cost.m_smeltCostItem = kGem;
    cost.m_smeltCostNum = 5;
    // Conditions count stones of colour 1 and quality 3, which only kRed meets; a blue stone adds
    // its stats but never helps a condition.
    auto cond = [&](int32_t id, int32_t num) {
      auto& c = st.m_superPetStoneConditionList.emplace_back();
      c.m_suitCondition = id;
      c.m_needColorType = 1;
      c.m_needQuality = 3;
      c.m_needPetStoneNum = num;
    };
    cond(500, 2);
    cond(501, 3);
    QVConfigTables::Instance().items = items;
    itemView_.itemInfo = [](int32_t id) { return QVItemDataMgr::GetLocalItemInfo(id); };
  }
  // The item manager is a shared instance that outlives a test, so its contents are dropped here;
  // otherwise one test's backpack could show up in the next one's lists.
  void TearDown() override {
    QVItemDataMgr::SharedInstance()->ResetForTest();
    GrowthScreenTest::TearDown();
  }
  // The account is edited before the client starts, because the player data is loaded from it once
  // here. The creature list is replaced, so kPet is the only creature, and both arguments are
  // moved into the account.
  void LogIn(std::vector<protocol::pStone> stones, std::vector<protocol::ItemMsg> backpack) {
    dev_.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
      protocol::Card card = MakeCard(kPet, 1001, 10);
      card.pStones = std::move(stones);
      acc.game.creatures = {card};
      acc.game.backpack = std::move(backpack);
    });
    StartAndLoadPlayer();
  }
  // Needs LogIn first, since the card comes from the client's creature manager. Each call builds a
  // new window under a new parent, and one frame runs before the caller looks at it.
  QVPetStonePanel* Open() {
    auto item = std::make_shared<QVUICharacterBaseItem>();
    item->m_pbCharacter = Mgr().GetPbCard(kPet);
    QVPetStonePanel* w = QVPetStonePanel::Open(engine::GameObject::Create("ShowPanel"), item);
    engine::Engine::RunFrame();
    return w;
  }
  // Builds a stone already set in a groove: index is the groove, 0 for the super stone, and itemId
  // is the table id. Stones in the backpack have an id of their own, see BagStone.
  static protocol::pStone Stone(int32_t index, int32_t itemId, int32_t lv = 0) {
    protocol::pStone s;
    s.index = index;
    s.itemid = itemId;
    s.lv = lv;
    return s;
  }
  static protocol::ItemMsg BagStone(int64_t id, int32_t itemId, int32_t lv) {
    protocol::ItemMsg m = testkit::DevItem(itemId, 1, id);
    // Level 0 leaves the stone data unset rather than storing a zero, so the lists must read a
    // missing block as level 0.
    if (lv > 0) m.stone.emplace().level = lv;
    return m;
  }
  // Reads the totals as the labels show them, in list order: HP first, attack second, and four
  // stats no test stone raises.
  static std::vector<std::string> Totals(QVPetStonePanel* w) {
    std::vector<std::string> out;
    for (auto& r : w->m_propertyPanel->m_propertyItemList) out.push_back(r->m_numLabel->text());
    return out;
  }
};

// The cases follow one sum: the normal stones' stats are added up, active percentage abilities
// scale that total, and active flat ones are added to it.
TEST_F(PetStoneTest, NormalStonesAddUpAndActiveAbilitiesScaleAndAddToThem) {
  // Two red and a blue give 100 + 100 + 40 = 240 HP and 20 + 20 = 40 attack; with the super stone
  // the 5% makes 252 HP. Three red give 300 HP, raised to 315, and 60 + 7 = 67 attack, since the
  // third red stone also meets condition 501.
  const struct {
    const char* what;
    std::vector<protocol::pStone> stones;
    std::vector<std::string> totals;
    // The conditions are joined by a comma and the quality words come once, at the end, although
    // both condition rows ask for quality 3.
    std::string condition;
    // Only active abilities are wrapped in brackets. The third ability has no condition row, so
    // its line carries no condition text and stays unwrapped in both cases.
    std::vector<std::string> lines;
  } cases[] = {
      {"no stones", {}, {"0", "0", "0", "0", "0", "0"}, "", {}},
      {"two red and a blue, no super stone",
       {Stone(1, kRed), Stone(2, kRed), Stone(3, kBlue)},
       {"240", "40", "0", "0", "0", "0"},
       "",
       {}},
      {"two red with the super stone: the percentage ability is on",
       {Stone(0, kSuper, 1), Stone(1, kRed), Stone(2, kRed), Stone(3, kBlue)},
       {"252", "40", "0", "0", "0", "0"},
       "2 red (met),3 red of quality 3",
       {"<1. 2 red: HP+5% >", "2. 3 red: Atk+7 ", "3. Atk+50 "}},
      {"three red: the flat ability is on too",
       {Stone(0, kSuper, 1), Stone(1, kRed), Stone(2, kRed), Stone(4, kRed)},
       {"315", "67", "0", "0", "0", "0"},
       "2 red (met),3 red (met) of quality 3",
       {"<1. 2 red: HP+5% >", "<2. 3 red: Atk+7 >", "3. Atk+50 "}},
  };
  LogIn({}, {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Writes the stones straight into the client's card, so each case needs no request and no new
    // login; the window opened next reads them from there.
    Mgr().GetPbCard(kPet)->pStones = c.stones;
    QVPetStonePanel* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Totals(w), c.totals);
    if (!c.stones.empty()) {
      EXPECT_EQ(w->m_propertyPanel->m_superPStoneConditionLabel->text(), c.condition);
    }
    EXPECT_EQ(w->m_propertyPanel->EffectLines(), c.lines);
    // Removes the window at once, so the next case does not open beside it.
    engine::DestroyImmediate(w->gameObject());
  }
}

TEST_F(PetStoneTest, TheSuperGrooveListsSuperStonesByLevelAndSettingOneFillsTheGroove) {
  LogIn({Stone(1, kRed), Stone(2, kRed)},
        {BagStone(501, kSuper, 1), BagStone(502, kRed, 0), BagStone(503, kSuper, 3), BagStone(504, kSuper, 0)});
  QVPetStonePanel* w = Open();
  ASSERT_NE(w, nullptr);
  QVPetStoneAddItemPanel* picker = w->m_propertyPanel->m_petStoneAddItemPanel.Get();
  ASSERT_NE(picker, nullptr);
  EXPECT_FALSE(picker->gameObject()->activeSelf());
  Tap(w->m_propertyPanel->m_pStoneGrooveList.at(0).Get());
  ASSERT_TRUE(picker->gameObject()->activeSelf());
  // The sort controls belong to normal stones only; the super stones come already ordered by
  // level.
  EXPECT_FALSE(picker->m_sortPanel->activeSelf());
  std::vector<int64_t> order;
  for (const auto& e : picker->m_pStoneItemInfoList) order.push_back(e.m_itemMsg->id);
  EXPECT_EQ(order, (std::vector<int64_t>{503, 501, 504})) << "super stones only, highest level first";
  Tap(picker->m_confirmBtn.Get());
  // Despite the suffixes, SetPStoneSC is what the client sends, and SetPStoneCS is the reply the
  // panel handles.
  EXPECT_TRUE(Sent<protocol::SetPStoneSC>(270001).empty()) << "nothing marked, nothing sent";

  Tap(picker->Cells().at(0)->gameObject());
  EXPECT_TRUE(picker->Cells().at(0)->m_checkBg->activeSelf());
  EXPECT_EQ(picker->Cells().at(0)->m_strengthenLvLabel->text(), "+3");
  EXPECT_EQ(picker->Cells().at(2)->m_strengthenLvLabel->text(), "");
  // The second tap comes while the first request may still be unanswered; it must not send the
  // stone again, which the count of one below proves.
  Tap(picker->m_confirmBtn.Get());
  Tap(picker->m_confirmBtn.Get());
  ASSERT_TRUE(Replied(270001));
  engine::Engine::RunFor(0.1);
  const auto sent = Sent<protocol::SetPStoneSC>(270001);
  ASSERT_EQ(sent.size(), 1u) << "one request per confirm";
  EXPECT_EQ(sent[0].petId, kPet);
  // This itemId is the id of the single backpack stone, not its table id 42001, which three of the
  // stones here share.
  EXPECT_EQ(sent[0].itemId, 503);
  EXPECT_EQ(sent[0].index, 0);
  EXPECT_FALSE(picker->gameObject()->activeSelf());
  EXPECT_EQ(Popup(), "Choose a stone first.");
  engine::GameObject* groove0 = w->m_propertyPanel->m_pStoneGrooveList.at(0).Get();
  // The groove keeps its own words beside the one stone it holds.
  const auto stones = groove0->GetComponentsInChildren<QVPetStoneGrooveItemSlot>();
  // Exactly one stone object: a groove filled again must not keep an earlier one beside the new
  // one.
  ASSERT_EQ(stones.size(), 1u);
  auto* shown = stones[0];
  EXPECT_TRUE(shown->m_isSuperPStone);
  EXPECT_EQ(shown->m_strengthenLabel->text(), "+3");
  // The sprite name ends in 4, the quality SetUp gives kSuper.
  EXPECT_EQ(shown->m_qualityBg->spriteName(), "super_pStone_bg4");
  const auto acc = dev_.Account(kAccount);
  // The result is checked on both sides: the server now has two stones plus one in the grooves and
  // two of three super stones left, and the client's own backpack has dropped 503 as well.
  ASSERT_EQ(acc->game.creatures.at(0).pStones.size(), 3u);
  EXPECT_EQ(acc->game.Count(kSuper), 2);
  EXPECT_FALSE(QVItemDataMgr::SharedInstance()->GetPbItemInfoById(503)) << "the set stone left the backpack";

  // A normal groove lists the normal stones, with the sort controls.
  Tap(w->m_propertyPanel->m_pStoneGrooveList.at(3).Get());
  ASSERT_TRUE(picker->gameObject()->activeSelf());
  EXPECT_TRUE(picker->m_sortPanel->activeSelf());
  ASSERT_EQ(picker->m_pStoneItemInfoList.size(), 1u);
  EXPECT_EQ(picker->m_pStoneItemInfoList[0].m_itemMsg->id, 502);
}

// A long backpack: the picker shows two lines of five and keeps only the
// lines in view; a stone marked before scrolling stays marked and is the one set.
TEST_F(PetStoneTest, ThePickerRecyclesItsLinesOverALongBackpack) {
  std::vector<protocol::ItemMsg> bag;
  // Ids 700 to 722 make 23 stones, so five lines of which the last holds three.
  for (int64_t id = 700; id < 723; ++id) bag.push_back(BagStone(id, id == 722 ? kBlue : kRed, 0));
  LogIn({}, bag);
  QVPetStonePanel* w = Open();
  ASSERT_NE(w, nullptr);
  Tap(w->m_propertyPanel->m_pStoneGrooveList.at(1).Get());
  QVPetStoneAddItemPanel* picker = w->m_propertyPanel->m_petStoneAddItemPanel.Get();
  ASSERT_TRUE(picker->gameObject()->activeSelf());
  auto shownIds = [&] {
    std::vector<int64_t> ids;
    // A cell's object is named after the entry it shows at the moment, so the name leads back to
    // the stone; this holds only while the view renames cells as it reuses them.
    for (QVPetStoneAddItemSlot* c : picker->Cells()) ids.push_back(picker->m_pStoneItemInfoList.at(std::stoul(c->gameObject()->name())).m_itemMsg->id);
    return ids;
  };
  std::vector<int64_t> firstLines;
  for (int64_t id = 700; id < 715; ++id) firstLines.push_back(id);
  EXPECT_EQ(shownIds(), firstLines) << "three lines of five exist for two shown";
  Tap(picker->Cells().at(1)->gameObject());
  ASSERT_TRUE(picker->Cells().at(1)->m_checkBg->activeSelf());

  auto* view = picker->m_endlessView->GetComponent<QVEndlessScrollView>();
  ASSERT_NE(view, nullptr);
  // Moves the panel and shifts its clip offset by the same amount the other way, so the content
  // slides while the visible window stays in place. A frame runs after each line, giving the view
  // the chance to recycle one line at a time.
  auto scroll = [&](int lines) {
    for (int i = 0; i < std::abs(lines); ++i) {
      const float step = lines > 0 ? 110.0f : -110.0f;
      view->m_uiPanel->transform().localPosition.y += step;
      view->m_uiPanel->clipOffset.y -= step;
      engine::Engine::RunFrame();
    }
  };
  scroll(2);
  const std::vector<int64_t> later = shownIds();
  // Two lines down, entries 10 to 22 have cells: two full lines and the last three, 5 + 5 + 3 =
  // 13.
  ASSERT_EQ(later.size(), 13u) << "lines 2 to 4, the last one of three stones";
  EXPECT_EQ(later.front(), 710);
  EXPECT_EQ(later.back(), 722);
  // The cell that showed 701 may now serve another stone, so a reused cell has to redraw its mark
  // from the entry.
  for (QVPetStoneAddItemSlot* c : picker->Cells()) EXPECT_FALSE(c->m_checkBg->activeSelf());
  scroll(-2);
  ASSERT_EQ(shownIds(), firstLines);
  EXPECT_TRUE(picker->Cells().at(1)->m_checkBg->activeSelf()) << "the mark is the stone's, not the cell's";
  Tap(picker->m_confirmBtn.Get());
  ASSERT_TRUE(Replied(270001));
  const auto sent = Sent<protocol::SetPStoneSC>(270001);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].itemId, 701);
  EXPECT_EQ(sent[0].index, 1);
}

TEST_F(PetStoneTest, AGrooveWithoutFittingStonesShowsTheTipAndKeepsThePickerClosed) {
  // The backpack is not empty, but its only stone is normal and groove 0 takes super stones, so
  // the list for this groove is empty.
  LogIn({}, {BagStone(502, kRed, 0)});
  QVPetStonePanel* w = Open();
  ASSERT_NE(w, nullptr);
  Tap(w->m_propertyPanel->m_pStoneGrooveList.at(0).Get());
  EXPECT_EQ(Popup(), "No stones to set.");
  EXPECT_FALSE(w->m_propertyPanel->m_petStoneAddItemPanel->gameObject()->activeSelf());
}

TEST_F(PetStoneTest, SmeltingTakesEveryPlaceFilledAndListsTheBackpackAfterwards) {
  testkit::DevCreatureTables tables = dev_.creatureTables();
  tables.items = QVConfigTables::Instance().items;  // the server prices a smelting by these rows too
  dev_.SetCreatureTables(std::move(tables));
  // Fixes what the smelting yields, so the popup's name can be predicted.
  dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.train.smeltMakes = kBlue; });
  LogIn({}, {BagStone(601, kRed, 0), BagStone(602, kRed, 0), BagStone(603, kBlue, 0), BagStone(604, kRed, 0),
             BagStone(605, kSuper, 0), testkit::DevItem(kGem, 5)});
  QVPetStonePanel* w = Open();
  ASSERT_NE(w, nullptr);
  Tap(w->m_smeltBtn.Get());
  QVPetStoneSmeltPanel* smelt = w->m_smeltPanel.Get();
  ASSERT_TRUE(smelt->gameObject()->activeSelf());
  ASSERT_EQ(smelt->Cells().size(), 4u) << "normal stones only";
  // Cells 0 and 2 put 601 and 603 into the first two places; the third stays empty, so the smelt
  // tap below gets the tip and sends nothing.
  Tap(smelt->Cells().at(0)->gameObject());
  Tap(smelt->Cells().at(2)->gameObject());
  Tap(smelt->m_smeltBtn.Get());
  EXPECT_EQ(Popup(), "Choose stones to smelt.");
  EXPECT_TRUE(Sent<protocol::MeltingPSC>(270002).empty());
  // A placed stone taps back out; the places fill in order.
  Tap(smelt->m_smeltItemNodeList.at(0)->children().at(0));
  EXPECT_FALSE(smelt->m_pStoneItemInfoList.at(0).m_isCheck);
  // 602 takes the first place, freed by 601, and 604 the third, while 603 stays in the middle. The
  // request lists the places in order, hence 602, 603, 604 further down.
  Tap(smelt->Cells().at(1)->gameObject());
  Tap(smelt->Cells().at(3)->gameObject());
  EXPECT_TRUE(smelt->IsFullSmeltSlot());
  // With all places full a further stone is refused with a tip, and 601 stays in the backpack.
  Tap(smelt->Cells().at(0)->gameObject());
  EXPECT_EQ(Popup(), "That stone is at its top.");
  Tap(smelt->m_smeltBtn.Get());
  ASSERT_TRUE(Replied(270002));
  engine::Engine::RunFor(0.1);
  const auto sent = Sent<protocol::MeltingPSC>(270002);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].itemid, (std::vector<int64_t>{602, 603, 604}));
  EXPECT_FALSE(smelt->IsFullSmeltSlot());
  std::vector<int64_t> left;
  for (const auto& e : smelt->m_pStoneItemInfoList) left.push_back(e.m_itemMsg->id);
  // The made stone gets its id from the server, so only the count and 601 are checked here; the
  // popup tells which stone it is.
  ASSERT_EQ(left.size(), 2u) << "601 and the made stone";
  EXPECT_EQ(left[0], 601);
  // The popup carries colour markup around its words, so it is stripped before comparing.
  EXPECT_EQ(uikit::StripMarkup(Popup()), "Smelted into Tarn Stone x1.") << "the made stone by name";
  EXPECT_EQ(dev_.Account(kAccount)->game.Count(kGem), 0) << "the price its tab shows";
}

TEST_F(PetStoneTest, SmeltingShowsItsCostAndSortsByCategoryThenLowestQualityKeepingThePlaces) {
  LogIn({}, {BagStone(601, kRed, 0), BagStone(602, kBlue, 0), BagStone(603, kPale, 0), BagStone(604, kRed, 0),
             testkit::DevItem(kGem, 3)});
  QVPetStonePanel* w = Open();
  ASSERT_NE(w, nullptr);
  Tap(w->m_smeltBtn.Get());
  QVPetStoneSmeltPanel* smelt = w->m_smeltPanel.Get();
  ASSERT_EQ(smelt->m_costItemNode->gameObject()->children().size(), 1u);
  auto* cost = smelt->m_costItemNode->gameObject()->children()[0]->GetComponent<QVUIBreakMatSlot>();
  ASSERT_NE(cost, nullptr);
  // When short, the owned number has a colour of its own and the rest another; when there is
  // enough, the whole text is in one colour, as in the strengthening test.
  EXPECT_EQ(cost->m_nameLabel->text(), "[ff0000]3[-][fffed0]/5[-]") << "owned against needed, red when short";

  Tap(smelt->Cells().at(0)->gameObject());  // 601 into the first place
  // Qualities are 603: 1, 602: 2, 601 and 604: 3. Button 1 puts the red ones first as 603, 601,
  // 604, then 602; button 2 puts 602 first. Equal stones 601 and 604 must keep their order in both
  // sorts.
  const struct {
    const char* button;
    std::vector<int64_t> order;
  } sorts[] = {
      {"1", {603, 601, 604, 602}},  // colour 1 first, lowest quality first; then the rest
      {"2", {602, 603, 601, 604}},
  };
  for (const auto& c : sorts) {
    SCOPED_TRACE(c.button);
    Tap(smelt->m_sortbtn.Get());
    ASSERT_TRUE(smelt->m_sortNode->activeSelf());
    Tap(smelt->m_sortNode->Find(std::string("Buttons/") + c.button));
    EXPECT_FALSE(smelt->m_sortNode->activeSelf());
    std::vector<int64_t> order;
    for (const auto& e : smelt->m_pStoneItemInfoList) order.push_back(e.m_itemMsg->id);
    EXPECT_EQ(order, c.order);
    for (QVPetStoneSmeltExpendSlot* cell : smelt->Cells()) {
      // A cell stores an index into the list, and a sort changes which stone that index means, so
      // cells must be redrawn after sorting or the mark would sit on the wrong stone.
      const bool placed = smelt->m_pStoneItemInfoList.at(cell->m_currItemInfo).m_itemMsg->id == 601;
      EXPECT_EQ(cell->m_checkBg->activeSelf(), placed) << "the mark follows the stone";
    }
    // A place holds its own copy of the item message, not an index, so reordering the list leaves
    // it alone.
    auto* first = smelt->m_smeltItemNodeList.at(0)->children().at(0)->GetComponent<QVPetStoneSmeltItemSlot>();
    EXPECT_EQ(first->m_currItemMsg.id, 601) << "the places keep their stones";
  }
}

TEST_F(PetStoneTest, AStrengthenedStoneMovesByItsNewLevelStaysChosenAndReachesItsMaximum) {
  // The server prices the steps by the rows this client shows.
  testkit::DevCreatureTables tables = dev_.creatureTables();
  tables.items = QVConfigTables::Instance().items;
  dev_.SetCreatureTables(tables);
  LogIn({}, {BagStone(503, kSuper, 0), BagStone(501, kSuper, 1), BagStone(502, kRed, 0), testkit::DevItem(kGem, 3)});
  QVPetStonePanel* w = Open();
  ASSERT_NE(w, nullptr);
  Tap(w->m_strengthenBtn.Get());
  QVPetStoneStrengthenPanel* st = w->m_strengthenPanel.Get();
  ASSERT_TRUE(st->gameObject()->activeSelf());
  auto ids = [&] {
    std::vector<int64_t> out;
    for (const auto& e : st->m_pStoneItemInfoList) out.push_back(e.m_itemMsg->id);
    return out;
  };
  // Valid only while a stone is chosen: the index is -1 otherwise, and the cast would make it
  // huge, so at() throws.
  auto chosen = [&] { return st->m_pStoneItemInfoList.at(static_cast<size_t>(st->m_currPStoneItemInfo)).m_itemMsg->id; };
  // Gives "?" unless exactly one cost is shown, so leftover cost cells from an earlier choice fail
  // the comparison.
  auto costText = [&] {
    auto& kids = st->m_costItemNode->gameObject()->children();
    return kids.size() == 1 ? kids[0]->GetComponent<QVUIBreakMatSlot>()->m_nameLabel->text() : std::string("?");
  };
  EXPECT_EQ(ids(), (std::vector<int64_t>{501, 503})) << "super stones only, highest level first";
  EXPECT_EQ(chosen(), 501);
  EXPECT_EQ(st->Cells().at(0)->m_strengthenLvLabel->text(), "+1");
  EXPECT_EQ(st->Cells().at(1)->m_strengthenLvLabel->text(), "") << "level 0 shows no level";
  EXPECT_TRUE(st->m_canStrengthenState->activeSelf());
  EXPECT_EQ(st->m_beforeStrengthenSlot->m_strengthenLabel->text(), "+1");
  EXPECT_EQ(st->m_afterStrengthenSlot->m_strengthenLabel->text(), "+2");
  EXPECT_EQ(costText(), "[fffed0]3/2[-]");
  // Compares level 1 with level 2: 5% to 7.5% is 2.5 points, rounded to 3, and attack 7 to 10 is
  // 3. The third ability has no counterpart in set 71, so it gets no gain text.
  EXPECT_EQ(st->EffectLines(), (std::vector<std::string>{"1. 2 red:HP+5% (+3%)", "2. 3 red:Atk+7 (+3)", "3. Atk+50"}))
      << "a 2.5-point gain reads 3%; an ability the next level lacks shows no gain";

  Tap(st->Cells().at(1)->gameObject());
  ASSERT_EQ(chosen(), 503);
  // The large slot writes out level 0 as "+0", unlike the list cells, which leave it blank.
  EXPECT_EQ(st->m_beforeStrengthenSlot->m_strengthenLabel->text(), "+0");
  EXPECT_EQ(costText(), "[fffed0]3/1[-]");
  Tap(st->m_strengthenBtn.Get());
  Tap(st->m_strengthenBtn.Get());
  ASSERT_TRUE(Replied(270003));
  engine::Engine::RunFor(0.1);
  ASSERT_EQ(Sent<protocol::StrengthenPSC>(270003).size(), 1u) << "one request per step";
  EXPECT_EQ(Popup(), "Strengthened!");
  // 503 rises from 0 to 1 and ties with 501, and it stands earlier in the backpack. It moves from
  // index 1 to 0, so the choice has to be found again by the stone's id, not kept as an index.
  EXPECT_EQ(ids(), (std::vector<int64_t>{503, 501})) << "equal levels keep the backpack's order";
  EXPECT_EQ(chosen(), 503);
  EXPECT_EQ(st->Cells().at(0)->m_strengthenLvLabel->text(), "+1");
  // The first step took 1 of 3 gems, and the step from level 1 asks for 2, so the rest is just
  // enough.
  EXPECT_EQ(costText(), "[fffed0]2/2[-]");

  Tap(st->m_strengthenBtn.Get());
  ASSERT_TRUE(Replied(270003));
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(chosen(), 503);
  EXPECT_FALSE(st->m_canStrengthenState->activeSelf());
  EXPECT_TRUE(st->m_maxStrengthenState->activeSelf());
  EXPECT_EQ(st->m_maxStrengthenSlot->m_strengthenLabel->text(), "+2");
  // At the top there is no next level to compare with, so set 71 is listed without gains.
  EXPECT_EQ(st->EffectLines(), (std::vector<std::string>{"1. 2 red:HP+7.5%", "2. 3 red:Atk+10"}));
  EXPECT_EQ(dev_.Account(kAccount)->game.Count(kGem), 0);
  Tap(st->m_strengthenBtn.Get());
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(Sent<protocol::StrengthenPSC>(270003).size(), 2u) << "nothing to strengthen at the maximum";
}

TEST(PetStoneGain, APercentGainIsWholePercentWithHalvesAwayFromZero) {
  // In points the rises are 2.5, 1.5, -2.5, 0 and 1.4, giving 3, 2, -3, 0 and 1. The negative case
  // separates rounding away from zero from rounding halves up, which would give -2.
  const struct {
    float present, next;
    int32_t gain;
  } cases[] = {{0.05f, 0.075f, 3}, {0.1f, 0.115f, 2}, {0.075f, 0.05f, -3}, {0.05f, 0.05f, 0}, {0.2f, 0.214f, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(QVPetStoneStrengthenPanel::PercentGain(c.present, c.next), c.gain) << c.present << " to " << c.next;
}

}  // namespace
