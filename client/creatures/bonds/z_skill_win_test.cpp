// The special-skill window against the dev server: the nodes and costs of
// the grade looked at, the raise and the buff change, and the local refusals.

#include "client/creatures/bonds/bonds_test_support.h"
#include "client/creatures/bonds/z_skill_win.h"
#include "client/creatures/growth/qv_ui_character_break_panel.h"

namespace {

// One id links three tables: the species' m_zSkillId, the active skill's m_id and the m_skillId of
// each grade row. The window follows that chain to find its name and rows.
constexpr int32_t kSkill = 7001;
constexpr int32_t kShard = 300001, kBuffStone = 300002;

// Sets up four creatures that cover the window's cases: 100 with no grade yet, 101 at the last
// grade, 102 on the node grade holding buff 42, and 103 of a species without the skill.
class SpecialSkill : public BondsTest {
 protected:
  void SetUp() override {
    BondsTest::SetUp();
    auto& t = UseTable();
    AddSpecies(t, 600).m_zSkillId = kSkill;
    AddSpecies(t, 601);
    auto& active = skills_->m_activeSkillList.emplace_back();
    active.m_id = kSkill;
    active.m_name = "Skyfall";
    active.m_elementType = 3;
    for (auto [id, text] : {std::pair{41, "Sharp"}, {42, "Swift"}, {43, "Stout"}}) {
      auto& b = skills_->m_buffInfoList.emplace_back();
      b.m_id = id;
      b.m_shortDes = text;
    }
    // Grades 1, 3 and 4 are plain; grade 2 is a node offering three buffs.
    for (int32_t g = 1; g <= 4; ++g) {
      auto& row = skills_->m_zMoveInfoList.emplace_back();
      row.m_skillId = kSkill;
      row.m_skillGrade = g;
      // Power and description differ by grade, so a label tells which row is shown: grade 1 reads
      // 110.
      row.m_power = 100 + 10 * g;
      row.m_hitRate = 0.85f;
      row.m_skillDesc = "grade " + std::to_string(g);
      row.m_interfaceDesc = "plain " + std::to_string(g);
      row.m_isNode = g == 2;
      if (g == 2) row.m_buff = {41, 42, 43};
      auto& cost = row.m_costMetList.emplace_back();
      cost.m_costId = kShard;
      cost.m_costNum = g + 1;
      row.m_costMetList.emplace_back();  // an empty entry: no cell
      // Changing a buff costs a different item from raising, so the cost text reveals which of the
      // two lists was used.
      auto& change = row.m_buffMetList.emplace_back();
      change.m_costId = kBuffStone;
      change.m_costNum = 1;
    }
    LogIn([](testkit::DevAccount& acc) {
      protocol::Card fresh = MakeCard(100, 600, 20), top = MakeCard(101, 600, 20), node = MakeCard(102, 600, 20);
      top.zSkillGrade = 4;
      node.zSkillGrade = 2;
      node.zSkillBuffIds = {42};
      acc.game.creatures = {fresh, top, node, MakeCard(103, 601, 20)};
      acc.game.backpack = {testkit::DevItem(kShard, 10), testkit::DevItem(kBuffStone, 3)};
      acc.bonds.zSkillMaxGrade = 4;
      // The server keeps its own costs, equal to the client rows for grades 1 and 2, the only ones
      // raised here.
      acc.bonds.zSkillGradeCosts = {{1, {{kShard, 2}}}, {2, {{kShard, 3}}}};
      acc.bonds.zSkillBuffChangeCost = {{kBuffStone, 1}};
      acc.bonds.zSkillBuffs[102][2] = 42;
    });
  }
  ZSkillWin* Open(int64_t id) {
    ZSkillWin* win = ZSkillWin::CreatWindow(Mgr().GetPbCard(id).get());
    // CreatWindow only loads the data; the frame lets Start draw the window before a test reads
    // it.
    engine::Engine::RunFrame();
    return win;
  }
  static std::vector<std::string> NodeSprites(ZSkillWin* win) {
    std::vector<std::string> out;
    for (auto& n : win->m_nodeList) out.push_back(n->mBgSpt->spriteName());
    return out;
  }
  static std::vector<std::string> CostTexts(ZSkillWin* win) {
    std::vector<std::string> out;
    for (engine::GameObject* c : win->MetItemGrid->gameObject()->children())
      if (auto* cell = c->GetComponent<QVUIBreakMatSlot>()) out.push_back(cell->m_nameLabel->text());
    return out;
  }
  static std::vector<std::string> Toggles(ZSkillWin* win) {
    std::vector<std::string> out;
    for (engine::GameObject* c : win->ToggleGrid->gameObject()->children()) {
      auto* t = c->GetComponent<ZSkillToggle>();
      // A star marks the toggle that is switched on.
      out.push_back(t->m_ablityDes->text() + (t->IsToggleActive() ? "*" : ""));
    }
    return out;
  }
  static engine::GameObject* Toggle(ZSkillWin* win, size_t i) { return win->ToggleGrid->gameObject()->children().at(i); }
  void Redrawn(int32_t id) {
    ASSERT_TRUE(Replied(id));
    // Runs past the 0.2 s pause of the window's redraw, which begins only when the reply has
    // arrived.
    engine::Engine::RunFor(0.3);
  }
};

TEST_F(SpecialSkill, GradeZeroLooksAtGradeOneAndTheRaisesWalkThroughTheNodeWithItsBuff) {
  ZSkillWin* win = Open(100);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->SkillName->text(), "Skyfall");
  EXPECT_EQ(win->SkillLv->text(), "Lv.1");
  EXPECT_EQ(win->PowerValue->text(), "110");
  EXPECT_EQ(win->HitRateValue->text(), "85%");
  EXPECT_EQ(NodeSprites(win),
            (std::vector<std::string>{"slider_node_red", "slider_node_empty", "slider_node_empty", "slider_node_empty"}));
  EXPECT_FLOAT_EQ(win->NodeSlider->value(), 0.25f);
  // Ten shards held against two needed. The row's second, empty cost entry adds no cell.
  EXPECT_EQ(CostTexts(win), std::vector<std::string>{"[fffed0]10/2[-]"});
  EXPECT_EQ(TextOf(win->UpBtnLbl->gameObject()), "Raise");
  EXPECT_FALSE(Shown(win->ToggleGrid->gameObject()));
  // A node above the target changes nothing.
  Tap(win->m_nodeList[2]->mClickObj.Get());
  EXPECT_EQ(win->SkillLv->text(), "Lv.1");

  Tap(win->UpBtn.Get());
  Redrawn(22014);
  EXPECT_EQ(win->SkillLv->text(), "Lv.2");
  EXPECT_EQ(NodeSprites(win)[0], "slider_node_green");
  EXPECT_EQ(NodeSprites(win)[1], "slider_node_red");
  // Reaching the node offers its buffs, the first one chosen.
  EXPECT_EQ(Toggles(win), (std::vector<std::string>{"Sharp*", "Swift", "Stout"}));
  // The first raise took 2 of the 10 shards, and grade 2 asks for 3.
  EXPECT_EQ(CostTexts(win), std::vector<std::string>{"[fffed0]8/3[-]"});
  // The window sends the first toggle it finds switched on, so the 43 expected below also shows
  // that tapping the third one switched the first off.
  Tap(Toggle(win, 2));
  Tap(win->UpBtn.Get());
  Redrawn(22014);
  const auto raises = Requests<protocol::ZSkillUpgradeCS>(22014);
  ASSERT_EQ(raises.size(), 2u);
  EXPECT_EQ(raises[0].petId, 100);
  // The raise at plain grade 1 carries no buff.
  EXPECT_EQ(raises[0].buffId, 0);
  EXPECT_EQ(raises[1].buffId, 43);
  EXPECT_EQ(Mgr().GetPbCard(100)->zSkillGrade, 2);
  EXPECT_EQ(Mgr().GetPbCard(100)->zSkillBuffIds, std::vector<int32_t>{43});
  // With grade 2 now held, the view has moved on to target 3.
  EXPECT_EQ(win->SkillLv->text(), "Lv.3");
}

TEST_F(SpecialSkill, TheLastPlainGradeShowsNoButtonAndAPassedNodeChangesItsBuffUnlessHeld) {
  ZSkillWin* top = Open(101);
  // At 4 of 4 the target stays on the last grade, which turns green instead of red.
  EXPECT_EQ(NodeSprites(top).back(), "slider_node_green");
  EXPECT_FALSE(Shown(top->UpBtn.Get()));
  EXPECT_FALSE(Shown(top->MetItemGrid->gameObject()));
  top->CloseBtnClick();
  // Gives the closed window a frame to be removed before the next one opens.
  engine::Engine::RunFrame();

  ZSkillWin* win = Open(102);
  EXPECT_EQ(win->SkillLv->text(), "Lv.3");
  // Position 1 lies below target 3, so the passed node can be opened.
  Tap(win->m_nodeList[1]->mClickObj.Get());
  EXPECT_EQ(win->SkillLv->text(), "Lv.2");
  EXPECT_EQ(Toggles(win), (std::vector<std::string>{"Sharp", "Swift (on)*", "Stout"}));
  EXPECT_EQ(TextOf(win->UpBtnLbl->gameObject()), "Change");
  EXPECT_EQ(CostTexts(win), std::vector<std::string>{"[fffed0]3/1[-]"});
  // Swift is both held and switched on, so this tap is refused locally. The single change request
  // counted further down confirms that nothing was sent for it.
  Tap(win->UpBtn.Get());
  EXPECT_EQ(Popup(), "already held");
  Tap(Toggle(win, 0));
  Tap(win->UpBtn.Get());
  Redrawn(22015);
  const auto changes = Requests<protocol::ZSkillChooseBuffCS>(22015);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].skillGrade, 2);
  EXPECT_EQ(changes[0].buffId, 41);
  EXPECT_TRUE(Requests<protocol::ZSkillUpgradeCS>(22014).empty());
  // The view stays on the node after a change.
  EXPECT_EQ(win->SkillLv->text(), "Lv.2");
  // The active mark has moved from Swift to Sharp, which shows that the toggles were rebuilt from
  // the fresh card.
  EXPECT_EQ(Toggles(win), (std::vector<std::string>{"Sharp (on)*", "Swift", "Stout"}));
}

TEST_F(SpecialSkill, ASpeciesWithoutASpecialSkillOpensNothing) {
  EXPECT_EQ(ZSkillWin::CreatWindow(Mgr().GetPbCard(103).get()), nullptr);
  EXPECT_EQ(Popup(), "no special skill");
  // The refusal comes before the asset is spawned, so no window has ever registered itself.
  EXPECT_EQ(ZSkillWin::m_self, nullptr);
}

}  // namespace
