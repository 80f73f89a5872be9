// Creature cells from their layouts: the quality frame, the icon set's marks,
// the touch model through the touch driver on the virtual clock, and the
// team editor's drops.

#include <gtest/gtest.h>

#include "client/creatures/creatures_test_support.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_ui_character_icon_set.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_cursor.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/uikit/uikit.h"

namespace {

// A cell that only records what the touch model calls.
class RecordingSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(RecordingSlot)
  int clicks = 0;
  int pickUps = 0;
  void ClickHandler() override { ++clicks; }
  void LongPressed(QVUICharacterBaseSlot*, bool) override { ++pickUps; }
};

// The team editor's side: which creatures and classes the edited team holds.
class StubTeamsPanel : public QVUIHeroTeamsPanel {
 public:
  std::vector<int64_t> members;
  std::vector<int32_t> classes;

 protected:
  // Both membership queries read the same list, so the edited team and the selected team are one
  // and the same for the cells under test.
  bool IsOnSelectedTeam(int64_t id) const override { return SelectedTeamContains(id); }
  bool SelectedTeamContains(int64_t id) const override {
    return std::find(members.begin(), members.end(), id) != members.end();
  }
  bool SelectedTeamHasClass(int32_t cid) const override {
    return std::find(classes.begin(), classes.end(), cid) != classes.end();
  }
};

// Each test starts from a species table with one row per trait that a cell reads. Species 1 is the
// ordinary creature, with class 1 and quality 9; species 2 shares its class but is mega; species 3
// supplies a second class; species 25 differs by quality and species 5 by type. Changing a row
// here changes expected texts and sprite names further down.
class CreatureCellLayouts : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Resources::UnloadUnusedAssets();
    // The touch driver and the cells' press state are static and outlive a test, so a press left
    // half done by one test would otherwise reach the next one's cells.
    uikit::TouchDriver::Reset();
    QVUICharacterBaseSlot::ResetPressState();
    QVCreatureWidgetKinds::Register();
    auto& t = UseTable();
    auto& plain = AddSpecies(t, 1);
    plain.m_cid = 1;
    plain.m_rare = 3;
    plain.m_quality = 9;
    plain.m_type = 2;
    auto& mega = AddSpecies(t, 2);
    mega.m_cid = 1;
    mega.m_isMega = 1;
    mega.m_rare = 5;
    AddSpecies(t, 3).m_cid = 2;
    AddSpecies(t, 25).m_quality = 4;
    AddSpecies(t, 5).m_type = 5;
  }
  void TearDown() override {
    // The current panel is a static pointer to an object on a test's stack, so it has to be
    // cleared before anything can reach it after the test body has returned.
    QVUIHeroTeamsPanel::SetCurrent(nullptr);
    QVUICharacterBaseSlot::ResetPressState();
    CreaturesTest::TearDown();
  }

  // The level is fixed at 4, which the level label check relies on, and the quality at 1, which
  // differs from the 9 in row 1 so that the two sources can be told apart. An hp of 0 makes the
  // creature a fallen one.
  static std::shared_ptr<protocol::Card> Card(int64_t id, int32_t species, int32_t hp = 30) {
    auto c = std::make_shared<protocol::Card>(MakeCard(id, species, 4));
    c->hp = hp;
    c->quality = 1;
    return c;
  }
  // Yields null when the layout's root carries no component of the asked type. The x offset keeps
  // cells apart when a test touches more than one of them.
  template <class Slot>
  static Slot* FromLayout(const char* asset, float x) {
    engine::GameObject* go = engine::Instantiate(engine::Resources::Load(asset));
    go->transform().localPosition = {x, 0, 0};
    return go->GetComponent<Slot>();
  }
  static uikit::Vector2 At(const engine::Component* c) { return uikit::TouchDriver::ScreenPointOf(c->gameObject()); }
  // Plays a whole pick-up and drop. The 0.2 s hold comes before the move because moving earlier
  // cancels the pick-up, and the touch is released at the very point it moved to. The closing
  // frame lets work left for the next frame finish before the caller checks the cells.
  static void DragOnto(const engine::Component* from, const engine::Component* to) {
    uikit::TouchDriver::TouchDown(At(from));
    engine::Engine::RunFor(0.2);
    uikit::TouchDriver::TouchMove(At(to));
    uikit::TouchDriver::TouchUp(At(to));
    engine::Engine::RunFrame();
  }
  // Reads the object's own flag, not that of its parents; a missing component counts as inactive.
  static bool Active(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
};

TEST_F(CreatureCellLayouts, TheFrameFollowsTheRecordsQualityAndTheQueriesTheSpecies) {
  engine::GameObject* parent = engine::GameObject::Create("list");
  // Each frame is named after the lowest quality of its band, and the pairs probe the band edges:
  // 4 and 6 both give frame 4, while 7 starts the next. Qualities 0 and 22 lie outside the bands
  // and fall back to frame 1.
  for (auto [quality, frame] : std::vector<std::pair<int32_t, int32_t>>{
           {1, 1}, {2, 2}, {3, 2}, {4, 4}, {6, 4}, {7, 7}, {10, 7}, {11, 11}, {15, 11}, {16, 16}, {21, 16}, {0, 1}, {22, 1}}) {
    auto card = Card(10, 1);
    card->quality = quality;
    QVUICharacterBaseSlot* slot = QVUICharacterBaseSlot::Create(card, parent);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->depthBg->spriteName(), "quality_bg_" + std::to_string(frame)) << "quality " << quality;
    EXPECT_FALSE(slot->bg->enabled());
    EXPECT_EQ(slot->GetQuality(), 9);  // the species row's
  }
  // A null card still yields a cell, an empty one whose serial id is -1.
  QVUICharacterBaseSlot* only = QVUICharacterBaseSlot::Create(nullptr, parent);
  ASSERT_NE(only, nullptr);
  EXPECT_TRUE(only->IsEmpty());
  EXPECT_EQ(only->GetItemSerId(), -1);
  only->Create(25);
  EXPECT_EQ(only->GetItemSerId(), 10025);
  EXPECT_EQ(only->GetCardId(), 25);
  EXPECT_EQ(only->GetLv(), 0);
  EXPECT_EQ(only->GetQuality(), 4);
  EXPECT_EQ(only->depthBg->spriteName(), "quality_bg_1");
}

TEST_F(CreatureCellLayouts, TheIconSetMarksStarsStatusRankAndImproveLevel) {
  struct Case {
    const char* asset;
    int32_t species, hp, star, improve;
    std::vector<int32_t> buffs;
    std::string status;  // empty: hidden
    bool rank;
    size_t stars;
  };
  uikit::Localization::Set("en", {{"LEVEL", "Lv.{0}"}});
  uikit::Localization::set_language("en");
  // The rows pair a layout with a card's state. Zero hp gives status 3006 on a storage cell but
  // nothing on a team cell; of buffs 3002 and 3004 the review cell shows 3004, and buff 4001 has
  // no mark. For the mega species 9 stars show as 3 and 6 show as 0, and its rank icon stays on,
  // while the ordinary species shows that icon in the row without stars.
  const std::vector<Case> cases = {
      {"Characters/UICharacterStorageSlot", 1, 0, 3, 0, {}, "spe_status_3006", false, 3},
      {"Characters/UICharacterStorageSlot", 1, 30, 0, 3, {}, "", true, 0},
      {"Characters/UICharacterReviewSlot", 1, 30, 1, 0, {3002, 3004}, "spe_status_3004", false, 1},
      {"Characters/UICharacterReviewSlot", 1, 30, 1, 0, {4001}, "", false, 1},
      {"Characters/UICharacterTeamSlot", 1, 30, 1, 0, {3002, 3004}, "", false, 1},
      {"Characters/UICharacterTeamSlot", 1, 0, 1, 0, {}, "", false, 1},
      {"Characters/UICharacterReviewSlot", 2, 30, 9, 0, {}, "", true, 3},
      {"Characters/UICharacterReviewSlot", 2, 30, 6, 0, {}, "", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.asset) + " species " + std::to_string(c.species) + " hp " + std::to_string(c.hp));
    auto* slot = FromLayout<QVUICharacterBaseSlot>(c.asset, 0);
    ASSERT_NE(slot, nullptr);
    auto card = Card(20, c.species, c.hp);
    card->star = c.star;
    card->strengthenLevel = c.improve;
    for (int32_t b : c.buffs) card->buff.emplace_back().buffId = b;
    slot->Create(card);
    QVUICharacterIconSet* set = slot->GetIconSetCS();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(Active(set->m_statusSprite.Get()), !c.status.empty());
    if (!c.status.empty()) {
      EXPECT_EQ(set->m_statusSprite->spriteName(), c.status);
    }
    EXPECT_EQ(Active(set->m_rankIcon.Get()), c.rank);
    const auto stars = set->m_starGridCS->GetChildList();
    EXPECT_EQ(stars.size(), c.stars);
    for (engine::GameObject* s : stars) {
      EXPECT_EQ(s->GetComponent<uikit::UISprite>()->spriteName(), c.species == 2 ? "star_mega" : "star");
    }
    // The level label is optional in a layout, so it is checked just where it exists.
    if (set->m_lvLabel) {
      EXPECT_EQ(set->m_lvLabel->text(), "Lv.4");
    }
    // The label's text is written even at level 0, as "+0"; it is the sprite's enabled flag that
    // tells whether there is an improvement to show.
    EXPECT_EQ(set->m_imprLabel->text(), "+" + std::to_string(c.improve));
    EXPECT_EQ(set->m_imprSprite->enabled(), c.improve > 0);
    if (c.improve > 0) {
      EXPECT_EQ(set->m_imprSprite->spriteName(), "improve_lv_3");
    }
  }
  uikit::Localization::Reset();
  // An improvement material has no type mark; others show their attack type.
  auto* mat = FromLayout<QVUICharacterBaseSlot>("Characters/UICharacterReviewSlot", 0);
  mat->Create(Card(21, 5));
  EXPECT_FALSE(mat->GetIconSetCS()->m_attrTypeSprite->enabled());
  // Refilling the same cell also proves that the mark hidden for the material comes back for the
  // next creature.
  mat->Create(Card(22, 1));
  EXPECT_EQ(mat->GetIconSetCS()->m_attrTypeSprite->spriteName(), "type_magical");
}

TEST_F(CreatureCellLayouts, AHoldOfAtMostTheThresholdIsATapAndALongerOnePicksUp) {
  engine::GameObject* cursorGo = engine::GameObject::Create("Cursor");
  cursorGo->AddComponent<QVUICursor>();
  engine::Engine::RunFrame();
  engine::GameObject* go = engine::GameObject::Create("cell");
  auto* w = go->AddComponent<uikit::UIWidget>();
  // The collider and the widget's size give the touch driver something to hit at the cell's
  // position.
  w->width = w->height = 80;
  go->AddComponent<uikit::BoxCollider>();
  auto* cell = go->AddComponent<RecordingSlot>();
  cell->SetCard(Card(30, 1));

  uikit::TouchDriver::TouchDown(At(cell));
  // Holding for exactly the threshold probes the boundary: it still counts as a tap.
  engine::Engine::RunFor(QVUICharacterBaseSlot::longPressTime);
  uikit::TouchDriver::TouchUp(At(cell));
  EXPECT_EQ(cell->clicks, 1);
  EXPECT_EQ(cell->pickUps, 0);

  engine::Engine::RunFor(1);
  uikit::TouchDriver::TouchDown(At(cell));
  // The pick-up is expected while the finger is still down, so it is checked before the release,
  // together with the cursor that appears with it.
  engine::Engine::RunFor(0.16);
  EXPECT_EQ(cell->pickUps, 1);
  EXPECT_TRUE(cursorGo->activeSelf());
  uikit::TouchDriver::TouchUp(At(cell));
  EXPECT_FALSE(cursorGo->activeSelf());
  EXPECT_EQ(cell->clicks, 1);  // the release after a pick-up is no tap

  // A drag before the threshold cancels the pick-up: the list scrolls instead.
  engine::Engine::RunFor(1);
  uikit::TouchDriver::TouchDown(At(cell));
  engine::Engine::RunFor(0.05);
  uikit::TouchDriver::TouchMove(At(cell) + uikit::Vector2{30, 0});
  // The wait runs well past the threshold with the finger down, showing that the early move
  // cancelled the pick-up for good and did not just delay it. Both counters run on through the
  // whole test, so 1 means unchanged.
  engine::Engine::RunFor(0.3);
  uikit::TouchDriver::TouchUp(At(cell) + uikit::Vector2{30, 0});
  EXPECT_EQ(cell->pickUps, 1);
  EXPECT_FALSE(cursorGo->activeSelf());
  EXPECT_EQ(cell->clicks, 1);

  // An empty cell is never picked up; its tap passes only when empty taps are let through.
  cell->Clear();
  engine::Engine::RunFor(1);
  uikit::TouchDriver::TouchDown(At(cell));
  engine::Engine::RunFor(0.3);
  uikit::TouchDriver::TouchUp(At(cell));
  EXPECT_EQ(cell->pickUps, 1);
  EXPECT_EQ(cell->clicks, 1);
  cell->m_isEmptyCanClick = true;
  engine::Engine::RunFor(1);
  uikit::TouchDriver::Tap(At(cell));
  EXPECT_EQ(cell->clicks, 2);
}

TEST_F(CreatureCellLayouts, TeamCellsRefuseASecondOfAClassAndMoveBetweenPositions) {
  // Creatures 101 and 102 are both species 1 and so share class 1; 103 is species 3, class 2.
  Own({MakeCard(101, 1), MakeCard(102, 1), MakeCard(103, 3)});
  StubTeamsPanel panel;
  // The drops do not update these lists. The classes still hold after 102 replaces 101, since both
  // are of class 1.
  panel.members = {101, 103};
  panel.classes = {1, 2};
  QVUIHeroTeamsPanel::SetCurrent(&panel);
  QVTeamsData::m_currSelectedTeamType = QVTeamsData::E_TYPE_PVE;

  std::vector<QVUICharacterTeamSlot*> team;
  for (int i = 0; i < 3; ++i) {
    team.push_back(FromLayout<QVUICharacterTeamSlot>("Characters/UICharacterTeamSlot", 200.0f * i));
    // Positions count from 1, matching the keys of the team's cache list and the number sprite of
    // an empty position.
    team.back()->m_slotIndex = i + 1;
    team.back()->ShowEmptySlot(true);
  }
  team[0]->Create(Mgr().GetPbCard(101));
  team[2]->Create(Mgr().GetPbCard(103));
  auto* roster = FromLayout<QVUICharacterStorageSlot>("Characters/UICharacterStorageSlot", 800);
  roster->Create(Mgr().GetPbCard(102));

  DragOnto(roster, team[2]);  // class 1 is on the team already, not on this cell
  EXPECT_EQ(team[2]->GetItemSerId(), 103);
  ASSERT_NE(QVPopupWindow::m_self, nullptr);
  EXPECT_EQ(QVPopupWindow::m_self->m_contentLabel->text(), "FORMATION_TIP_SAME_CLASS");

  engine::Engine::RunFor(1);
  DragOnto(roster, team[0]);  // the cell of its own class takes it
  EXPECT_EQ(team[0]->GetItemSerId(), 102);
  // A drop also writes the team record, so the cell and the record are checked together.
  EXPECT_EQ(Teams().GetPveTeamInfo().m_cacheList[1], 102);

  engine::Engine::RunFor(1);
  // Creature 103 is already a member, so its own class does not block the move. The source cell
  // empties, and its place in the record becomes 0, the value of a free position.
  DragOnto(team[2], team[1]);  // onto an empty position: a move
  EXPECT_EQ(team[1]->GetItemSerId(), 103);
  EXPECT_TRUE(team[2]->IsEmpty());
  EXPECT_TRUE(team[2]->m_emptySlotSet->activeSelf());
  EXPECT_EQ(team[2]->m_slotPosSprite->spriteName(), "3");
  EXPECT_EQ(Teams().GetPveTeamInfo().m_cacheList[2], 103);
  EXPECT_EQ(Teams().GetPveTeamInfo().m_cacheList[3], 0);
}

}  // namespace
