// The ordinary exchange page against the dev server: who is listed and in
// which order, the four nodes, automatic choosing, the exchange in the
// chosen order and its success sequence, and the nature comparison text.

#include "client/creatures/exchange/exchange_test_support.h"
#include "client/creatures/exchange/qv_ordinary_exchange_panel.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_waiting_window.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_spring.h"

namespace {

class OrdinaryExchange : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    auto& t = UseTable();
    for (auto [id, rare] : {std::pair{700, 5}, {701, 1}, {702, 2}, {703, 3}}) AddSpecies(t, id).m_rare = rare;
    AddSpecies(t, 790).m_name = "Glimmerwing";
    uikit::Localization::Set("test", {{"PLEASE_CHOOSE_MAX", "choose four"}, {"CHOOSE_MAX", "four at most"}});
    uikit::Localization::set_language("test");
  }
  void TearDown() override {
    uikit::Localization::Reset();
    ExchangeTest::TearDown();
  }
  static protocol::Card Graded(int64_t id, int32_t species, int32_t star, int32_t quality) {
    protocol::Card c = Creature(id, species);
    c.star = star;
    c.quality = quality;
    return c;
  }
  void EnterExchange() {
    Enter([](testkit::DevAccount& acc) {
      protocol::Card locked = Graded(104, 701, 1, 1);
      locked.locked = true;
      acc.game.creatures = {Graded(100, 703, 1, 1), Graded(101, 700, 1, 1), Graded(102, 701, 2, 1),
                            Graded(103, 702, 1, 1), locked,                 Graded(105, 701, 1, 1),
                            Graded(106, 701, 1, 1), Graded(107, 700, 1, 2), Graded(108, 702, 1, 1)};
      acc.exchange.ordinaryGives = 790;
    });
    Teams().ParseFormationInfo(Teams().GetPveTeamInfo(), std::string("100"));
    Teams().ParseFormationInfo(Teams().GetChampionTeamInfo(), std::string("103"));
    QVCharacterDataMgr::SharedInstance()->GetFettersPet().push_back(*Mgr().GetPbCard(105));
    ASSERT_NE(QVCharacterExchangeWindow::Create(QVCharacterExchangeWindow::E_EXCHANGE), nullptr);
    engine::Engine::RunFrame();
  }
  static QVOrdinaryExchangePanel* Panel() { return QVCharacterExchangeWindow::m_self->m_exchangePanel.Get(); }
  // The page's own widgets (the other pages use the same names).
  static engine::GameObject* P(const std::string& name) { return Panel()->gameObject()->FindDeep(name); }
  static std::vector<int64_t> Listed() {
    std::vector<int64_t> out;
    for (engine::GameObject* c : P("PetsNode")->children())
      if (c->activeSelf()) out.push_back(SerialOf(c));
    return out;
  }
  static engine::GameObject* Entry(int64_t serial) {
    for (engine::GameObject* c : P("PetsNode")->children())
      if (SerialOf(c) == serial) return c;
    return nullptr;
  }
  static std::vector<int64_t> Nodes() {
    std::vector<int64_t> out;
    for (auto& node : Panel()->m_exchangeNodeList)
      out.push_back(node->children().empty() ? 0 : SerialOf(node->children().front()));
    return out;
  }
};

TEST_F(OrdinaryExchange, ListsFreeCreaturesPlainOnesFirstEachByRarityOverTwentyFrames) {
  EnterExchange();
  // Locked 104, bonded 105 and the PvE team's 100 are left out; 102 (star 2)
  // and 107 (quality 2) follow every plain one whatever their rarity.
  const std::vector<int64_t> listed = Listed();
  ASSERT_EQ(listed.size(), 6u);
  EXPECT_EQ(std::vector<int64_t>(listed.begin(), listed.begin() + 4), (std::vector<int64_t>{106, 103, 108, 101}));
  EXPECT_EQ(std::vector<int64_t>(listed.begin() + 4, listed.end()), (std::vector<int64_t>{102, 107}));
  EXPECT_EQ(P("PetEmptyNode")->children().size(), 20u);
  // 103 is in the champion team: it wears the mark.
  EXPECT_TRUE(Entry(103)->FindDeep("FormationItem")->activeSelf());
}

TEST_F(OrdinaryExchange, NodesFillInOrderAndTheExchangeCarriesTheChosenOrderThenShowsTheNewCreature) {
  EnterExchange();
  Tap(Entry(106));
  Tap(Entry(108));
  Tap(Entry(101));
  Tap(P("ConfirmExchangeBtn"));
  EXPECT_EQ(Popup(), "choose four");
  // Unchoosing frees node 01; the next choice takes it.
  Tap(Entry(106));
  EXPECT_EQ(Nodes(), (std::vector<int64_t>{0, 108, 101, 0}));
  Tap(Entry(107));
  EXPECT_EQ(Nodes(), (std::vector<int64_t>{107, 108, 101, 0}));
  // Automatic choosing skips the chosen and the placed (103), taking 106.
  Tap(P("SelfChooseBtn"));
  EXPECT_EQ(Nodes(), (std::vector<int64_t>{107, 108, 101, 106}));
  Tap(P("SelfChooseBtn"));
  EXPECT_EQ(Popup(), "four at most");
  // The list the player had flung away comes back to its start once rebuilt.
  engine::GameObject* clip = Panel()->m_clipPanel.Get();
  ASSERT_NE(clip, nullptr);
  uikit::SpringPanel::Begin(clip, {347, 230, 0}, 8);
  clip->GetComponent<uikit::UIPanel>()->clipOffset = {0, -247};
  Tap(P("ConfirmExchangeBtn"));
  ASSERT_TRUE(Replied(2101));
  engine::Engine::RunFor(3);
  EXPECT_EQ(clip->GetComponent<uikit::SpringPanel>(), nullptr);
  EXPECT_EQ(clip->transform().localPosition, (engine::Vector3{347, -17, 0}));
  EXPECT_EQ(clip->GetComponent<uikit::UIPanel>()->clipOffset.y, 0.0f);
  std::vector<protocol::ordinaryExchangeCS> sent;
  for (const auto& r : dev_.http().Requests())
    if (r.id == 2101) {
      ASSERT_TRUE(protocol::Decode(r.body, sent.emplace_back()));
    }
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].petIds, (std::vector<int64_t>{108, 101, 107, 106}));
  EXPECT_EQ(sent[0].type, 1);
  for (int64_t id : {108, 101, 107, 106}) EXPECT_FALSE(Owned(id)) << id;
  ASSERT_EQ(NewCreatures().size(), 1u);
  const int64_t gained = NewCreatures()[0];
  EXPECT_EQ(Mgr().GetPbCard(gained)->cardId, 790);
  EXPECT_EQ(Nodes(), (std::vector<int64_t>{0, 0, 0, 0}));
  EXPECT_EQ(QVLockScreenWindow::m_self ? QVLockScreenWindow::m_self->gameObject()->activeSelf() : false, false);
  // Releasing it from the new-creature window drops it from the list.
  ReleaseNewCreature();
  EXPECT_FALSE(Owned(gained));
}

// A neutral nature keeps its name; its effect places read "unchanged" and nothing.
TEST_F(OrdinaryExchange, TheNatureComparisonShowsUnchangedInANeutralNaturesEffects) {
  auto& t = UseTable();
  auto nature = [&](int32_t id, float hp, float speed) {
    auto& n = t.m_personalityList.emplace_back();
    n.m_personalityId = id;
    n.m_hp = hp;
    n.m_phyDmg = n.m_phyDef = n.m_specialDmg = n.m_specialDef = 1;
    n.m_speed = speed;
  };
  nature(1, 1, 1);
  nature(2, 1.1f, 0.9f);
  uikit::Localization::Set("test", {{"PERSONALLY_CHANGE_TIPS", "{0}|{1}|{2} > {3}|{4}|{5}"},
                                    {"UNCHANGED", "even"},
                                    {"ELFZUMIINDEX_TYPE_1", "Steady"},
                                    {"ELFZUMIINDEX_TYPE_2", "Brisk"},
                                    {"PERSON_1", "HP"},
                                    {"PERSON_6", "Speed"}});
  EXPECT_EQ(QVCharacterExchangeWindow::PersonalityChangeText(1, 2),
            "Steady|even| > Brisk|[7DFF00FF]HP+10%[-]|[FF0000FF]Speed-10%[-]");
  EXPECT_EQ(QVCharacterExchangeWindow::PersonalityChangeText(1, 1), "Steady|even| > Steady|even|");
}

}  // namespace
