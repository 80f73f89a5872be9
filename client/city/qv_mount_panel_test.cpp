// The mount tab and the mount training tab against the dev server: the list
// order by ride, ownership and debris kinds, the combine and ride views, the
// ride notice, the rider's pose; the stage points, the bonus sums and the
// table left in its own order.
#include <gtest/gtest.h>

#include "client/startup/city_test_support.h"
#include "client/city/peak_test_support.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/city/qv_mount_panel.h"
#include "client/city/qv_mount_py_panel.h"
#include "client/config/qv_config_load.h"
#include "client/creatures/qv_teams_data.h"
#include "client/core/qv_model_parts.h"
#include "client/player/qv_personality_data_mgr.h"
#include "platform/uikit/inspect.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/world/qv_entity_appearence.h"
#include "testkit/dev_game_state.h"

namespace {

using city_test::kAccount;
using Mounts = LocalDataProto::QVPersonalityInfo;

// Tokens and debris of the invented mounts.
constexpr int32_t kDozToken = 101000011, kTidToken = 101000017, kFullToken = 101000020, kPairToken = 101000021;
// Kinds run from 1 to 4, so ten ids per mount keep the blocks apart: kind 2 of mount 3 is
// 101100000 + 30 + 2 = 101100032.
constexpr int32_t kDebris = 101100000;  // + 10 × mount + kind

// Fixture for both tabs. SetUp swaps invented mounts and recipes into the client's tables and
// gives the dev server matching rules; LogInHolding then logs in with a backpack that leaves the
// mounts at different stages of debris. Create a panel only after both, since its list depends on
// the tables and the account.
class MountTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    QVAvatarMgr::Release();  // its model cache outlives the engine of an earlier test
    CityTest::SetUp();
    // A fatal failure in the base SetUp only ends that function, so without this return the set-up
    // would go on with a world that did not come up.
    if (HasFatalFailure()) return;
    city_test::SetTexts(ExtraTexts(), {{"FUNCOLLECT_MOUNT_RIDETIP", "Riding "},
                                       {"VX", " now"},
                                       {"FUNCOLLECT_MOUNT_CANCELTIP", "Off "},
                                       {"FUNCOLLECT_MOUNT_STATE", " for now"},
                                       {"FUN_STATE_NORMAL", "normal"},
                                       {"NEW_MOUNT_ZERO_LEAVE", "Unranked"},
                                       {"PERSON_2", "Attack"},
                                       {"NEW_MOUNT_PET_NULL_TIP", "Own the mount first"}});
    // The table is copied, edited and swapped in rather than changed in place, so holders of the
    // old one keep it intact. Clearing the three lists leaves just the five mounts below, which
    // makes the expected order and counts exact.
    auto table = std::make_shared<Mounts>(*QVConfigTables::Instance().personality);
    table->m_MountList.clear();
    table->m_MountConditionList.clear();
    table->m_QVMountUpgradeConditionsInfo.clear();
    // The mount's number doubles as its upgrade path, so AddSteps can be called with the mount's
    // number. Attribute kind 2 is the one that the texts above name Attack. A token of 0 adds no
    // condition row.
    auto mount = [&](int id, int pet, int cond, int token, const char* name, float meet) {
      auto& m = table->m_MountList.emplace_back();
      m.m_mountId = id;
      m.m_petId = pet;
      m.m_mountCondition = cond;
      m.m_mountName = name;
      m.m_moveArgs = 1.5f;
      m.m_meetArgs = meet;
      m.m_addType = 2;
      m.m_upgradeConditions = id;
      if (token) {
        auto& c = table->m_MountConditionList.emplace_back();
        c.m_unlockConditionId = cond;
        c.m_itemId = token;
      }
    };
    mount(1, 1001, 1, kDozToken, "Cinder Strider", 0.8f);  // three debris kinds held
    mount(2, 1002, 2, kTidToken, "Tide Glider", 1.0f);     // owned
    mount(3, 1004, 3, kFullToken, "Moss Runner", 1.0f);    // all four debris kinds
    mount(4, 1005, 4, kPairToken, "Dune Loper", 1.0f);     // two kinds
    mount(5, 1003, 9, 0, "Ash Drifter", 1.0f);             // no condition row
    QVConfigTables::Instance().personality = table;

    auto items = std::make_shared<LocalDataProto::QVLocalItemList>(*QVConfigTables::Instance().items);
    testkit::DevItemRules rules;
    // Each of the four tokens gets a recipe of four debris kinds, two pieces each. Client table
    // and server rules are filled in the same loop and have to agree: the panel counts from one,
    // the server forges by the other.
    for (auto [m, token] : {std::pair{1, kDozToken}, {2, kTidToken}, {3, kFullToken}, {4, kPairToken}}) {
      auto& row = items->m_itemList.emplace_back();
      row.m_id = token;
      row.m_type = 9;
      auto& recipe = items->m_forgingList.emplace_back();
      recipe.m_equipmentId = token;
      testkit::DevRecipe& dev = rules.recipes[token];
      for (int k = 1; k <= 4; ++k) {
        auto& debris = items->m_itemList.emplace_back();
        debris.m_id = kDebris + 10 * m + k;
        debris.m_type = 9;
        auto& mat = recipe.m_matItemList.emplace_back();
        mat.m_id = debris.m_id;
        mat.m_amount = 2;
        dev.materials.emplace_back(debris.m_id, 2);
      }
    }
    QVConfigTables::Instance().items = items;
    dev.SetItemRules(rules);
    engine::GameObject::Create("Timers")->AddComponent<QVTimerMgr>();
  }

  // The ride is given as a pet id such as 1002, not as a mount number, and 0 means no ride. It is
  // set on the client's player after the login.
  void LogInHolding(int32_t riding) {
    LogIn([](testkit::DevAccount& a) {
      auto give = [&](int32_t id, int32_t n) { a.game.backpack.push_back(testkit::DevItem(id, n)); };
      for (int k = 1; k <= 3; ++k) give(kDebris + 10 + k, 1);  // mount 1: three kinds, too few
      give(kTidToken, 1);
      for (int k = 1; k <= 4; ++k) give(kDebris + 30 + k, 2);  // mount 3: all four, enough to forge
      for (int k = 1; k <= 2; ++k) give(kDebris + 40 + k, 1);
      a.profiles.mountPets = {{1, 1001}, {2, 1002}, {3, 1004}, {4, 1005}};
    });
    QVPlayer::sharedInstance()->SetMountPetId(riding);
    QVPlayer::sharedInstance()->m_avatarName = "VX_Hero_Male_001";
  }

  static std::vector<std::string> Names(const MountPanel* p) {
    std::vector<std::string> out;
    for (const auto& m : p->m_items) out.push_back(m->m_QVMountInfo->m_mountName);
    return out;
  }
  static MountItem* Entry(MountPanel* p, const std::string& name) {
    for (const auto& m : p->m_items)
      if (m->m_QVMountInfo->m_mountName == name) return m.Get();
    return nullptr;
  }
  static bool Active(const engine::Handle<engine::GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(MountTest, TheListPutsTheRiddenMountFirstThenFullDebrisThenByKinds) {
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) { a.game.creatures.clear(); });  // none of the mounts' kinds
  LogInHolding(1002);
  MountPanel* panel = MountPanel::Create(engine::GameObject::Create("HubMountRoot"))->GetComponent<MountPanel>();
  // Time has to run before the panel is read, because the first entry is selected shortly after
  // the list is built, not during Create.
  engine::Engine::RunFor(0.11);
  EXPECT_EQ(Names(panel),
            (std::vector<std::string>{"Tide Glider", "Moss Runner", "Cinder Strider", "Dune Loper", "Ash Drifter"}));
  // The count is of debris kinds, not pieces: mount 1 holds one piece each of three kinds and
  // reads (3/4), though two of each are needed. A full set is not greyed even before forging, and
  // the owned Tide Glider keeps its (0/4) text but hides the label.
  const struct {
    const char* name;
    const char* count;
    bool grey;
    bool countShown;
  } cases[] = {{"Moss Runner", "(4/4)", false, true},
               {"Cinder Strider", "(3/4)", true, true},
               {"Dune Loper", "(2/4)", true, true},
               {"Ash Drifter", "(0/4)", true, true},
               {"Tide Glider", "(0/4)", false, false}};
  for (const auto& c : cases) {
    MountItem* e = Entry(panel, c.name);
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(Text(e->LbCurNum), c.count) << c.name;
    EXPECT_EQ(e->isGray, c.grey) << c.name;
    EXPECT_EQ(e->LbCurNum->gameObject()->activeSelf(), c.countShown) << c.name;
  }
  EXPECT_EQ(panel->m_items[0]->gameObject()->name(), "0");

  // The first entry is selected on its own: the ridden, owned mount offers its dismount.
  EXPECT_TRUE(Active(panel->RidePanel));
  EXPECT_TRUE(Active(panel->CancelRideBtn));
  EXPECT_FALSE(Active(panel->RideBtn));
  // A move factor of 1.5 is shown as 150%, while a meeting factor of 1.0 is shown as the word for
  // normal instead of 100%.
  EXPECT_EQ(Text(panel->LbSpeed), "150%");
  EXPECT_EQ(Text(panel->LbYuguai), "normal");
  QVEntityAppearence* rider = panel->m_preview.m_mountPlayer.Get();
  ASSERT_NE(rider, nullptr);
  EXPECT_TRUE(rider->IsPlayingAnimation("tidorca_mounts_idle"));
  ASSERT_TRUE(panel->m_preview.m_mountAvatar);
  EXPECT_TRUE(panel->m_preview.m_mountAvatar->GetComponent<QVAnimation>()->IsPlaying("mounts_idle"));
  EXPECT_EQ(rider->gameObject()->parent()->name(), "Mounts_point");

  // A mount with every debris kind opens on its combine view; forging it makes it a ride.
  ASSERT_TRUE(Tap(Entry(panel, "Moss Runner")->gameObject()));
  EXPECT_TRUE(Active(panel->CombinePanel));
  EXPECT_FALSE(Active(panel->RidePanel));
  ASSERT_EQ(panel->ChipItems.size(), 4u);
  for (const auto& chip : panel->ChipItems) {
    EXPECT_EQ(Text(chip->LbNum), "2/2");
    EXPECT_FALSE(chip->IsGray());
  }
  ASSERT_TRUE(Tap(panel->CombineBtn.Get()));
  ASSERT_TRUE(Replied(1141));
  engine::Engine::RunFor(0.05);
  EXPECT_EQ(Sent(1141), 1u);
  EXPECT_TRUE(Active(panel->RidePanel)) << "the forged mount is owned now";
  EXPECT_TRUE(Active(panel->RideBtn));
  // Owning the mount and owning a creature of its species are separate: the tip shows although the
  // ride is offered, because the account's creatures were cleared at the start.
  EXPECT_TRUE(Active(panel->Tips)) << "the trainer owns no creature of that species";

  // A three-kind mount's combine view greys the missing slot's count.
  ASSERT_TRUE(Tap(Entry(panel, "Cinder Strider")->gameObject()));
  EXPECT_EQ(Text(panel->LbYuguai), "80%");
  EXPECT_EQ(Text(panel->ChipItems[0]->LbNum), "1/2");
  EXPECT_EQ(Text(panel->ChipItems[3]->LbNum), "0/2");
  EXPECT_TRUE(panel->ChipItems[3]->IsGray());
  EXPECT_TRUE(panel->m_preview.m_mountPlayer->IsPlayingAnimation("dozmoth_mounts_idle"));
}

TEST_F(MountTest, RidingAndGettingOffThroughTheServerNameTheMount) {
  LogInHolding(0);
  MountPanel* panel = MountPanel::Create(engine::GameObject::Create("HubMountRoot"))->GetComponent<MountPanel>();
  engine::Engine::RunFor(0.11);
  EXPECT_EQ(Names(panel).front(), "Tide Glider") << "an owned mount comes first without a ride";
  ASSERT_TRUE(Active(panel->RideBtn));
  ASSERT_TRUE(Tap(panel->RideBtn.Get()));
  ASSERT_TRUE(Replied(1440));
  EXPECT_EQ(PopupText(), "Riding Tide Glider now");
  // The panel keeps the pet id 1002, but the server records the mount number 2, so the two ids
  // must not be mixed up.
  EXPECT_EQ(panel->m_curMountId, 1002);
  EXPECT_EQ(dev.Account(kAccount)->profiles.rides, std::vector<int32_t>{2});

  QVPlayer::sharedInstance()->SetMountPetId(1002);  // what the map does with the same reply
  engine::Engine::RunFor(0.05);
  ASSERT_TRUE(Active(panel->CancelRideBtn));
  ASSERT_TRUE(Tap(panel->CancelRideBtn.Get()));
  ASSERT_TRUE(Replied(1440));
  EXPECT_EQ(PopupText(), "Off Tide Glider for now");
  EXPECT_EQ(panel->m_curMountId, 0);

  // Dragging the preview turns the mount.
  engine::GameObject* area = panel->m_avatarCollider.Get();
  const uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(area);
  uikit::TouchDriver::Drag(at, {at.x + 40, at.y});
  EXPECT_NE(panel->m_preview.m_mountAvatar->transform().localEulerAngles().y, 0.0f);
}

// Adds what the training tab needs: step rows in the client table and owned mounts with levels on
// the server. Call AddSteps first and Open after it, because the entries copy their current and
// next rows while the list is built.
class MountPyTest : public MountTest {
 protected:
  void AddSteps(int path, std::vector<std::array<int, 5>> rows) {  // order, corresponding, series, value, bonus
    auto table = std::make_shared<Mounts>(*QVConfigTables::Instance().personality);
    for (const auto& r : rows) {
      auto& s = table->m_QVMountUpgradeConditionsInfo.emplace_back();
      s.m_mountId = path;
      s.m_upgradeOrder = r[0];
      s.m_correspondingOrder = "Rank " + std::to_string(r[0]);
      s.m_corresponding = r[1];
      s.m_series = r[2];
      s.m_value = r[3];
      s.m_bonusTotal = r[4];
      s.m_attribute = 2;
      // One piece of mount 1's first debris kind is the cost of each row; LogInHolding puts one
      // such piece in the backpack, enough for a single upgrade.
      s.m_itemID1 = kDebris + 11;
      s.m_num1 = 1;
    }
    QVConfigTables::Instance().personality = table;
  }
  // The owned mounts are put into the account before the panel exists, since its Start asks the
  // server for the list. The reply builds the entries, and the further run covers the delayed
  // selection of the first one.
  MountPyPanel* Open(std::vector<protocol::Mount> owned) {
    LogInHolding(0);
    dev.EditAccount(kAccount, [&](testkit::DevAccount& a) { a.profiles.mounts = owned; });
    MountPyPanel* panel =
        MountPyPanel::Create(engine::GameObject::Create("HubMountPyRoot"))->GetComponent<MountPyPanel>();
    EXPECT_TRUE(Replied(251008));
    engine::Engine::RunFor(0.11);
    return panel;
  }
  static protocol::Mount Owned(int32_t id, int32_t level) {
    protocol::Mount m;
    m.mountIds = id;
    m.level = level;
    return m;
  }
  // One flag per point in child order, so a comparison checks the number of points as well as
  // which are lit.
  static std::vector<bool> Lit(MountPyPanel* p) {
    std::vector<bool> out;
    for (engine::GameObject* point : p->AddPointRoot->children()) out.push_back(point->Find("bg2")->activeSelf());
    return out;
  }
};

TEST_F(MountPyTest, StagePointsFollowTheCurrentRow) {
  // Path 2: levels 1 to 3 form stage 2 and 3; levels 4 to 7 stage 4.
  AddSteps(2, {{1, 2, 1, 5, 5}, {2, 2, 2, 5, 10}, {3, 3, 1, 6, 16}, {4, 4, 4, 8, 40}});
  MountPyPanel* panel = Open({});
  ASSERT_FALSE(panel->m_items.empty());
  MountPyItem* item = nullptr;
  for (const auto& m : panel->m_items)
    if (m->m_QVMountInfo->m_mountId == 2) item = m.Get();
  ASSERT_NE(item, nullptr);
  // Level 3 is place 1 of 3: one point lit and 1 / 3 on the slider. Level 0 has no row, so place
  // and size are both 0, which counts as complete and asks for a stage of 0 + 1 = 1 point.
  const struct {
    int level;
    std::vector<bool> lit;
    float slider;
  } cases[] = {
      {2, {false, false, false}, 0.0f},             // a complete stage of 2 shows the next, of 3
      {4, {true, true, true, true}, 1.0f},          // a complete stage of 4 stays
      {3, {true, false, false}, 1.0f / 3.0f},
      {0, {false}, 0.0f},                           // level 0: one point, none lit
  };
  for (const auto& c : cases) {
    std::optional<protocol::Mount> owned;
    if (c.level > 0) owned = Owned(2, c.level);
    // For level 0 the optional stays empty, so that case is a mount not owned. No time runs
    // between the cases, so the former points must be gone at once for the counts to match.
    item->Init(item->m_QVMountInfo, owned);
    panel->SetAddPoints(item->m_curConditionData);
    EXPECT_EQ(Lit(panel), c.lit) << "level " << c.level;
    EXPECT_FLOAT_EQ(panel->curGressSlide->value(), c.slider) << "level " << c.level;
  }
}

TEST_F(MountPyTest, OwnedMountsComeFirstAndTheirBonusesAddUp) {
  AddSteps(2, {{1, 1, 1, 30, 30}});
  AddSteps(3, {{1, 1, 1, 20, 20}});
  // The names are taken before Open, because the panel sorts while building its list and a change
  // to the shared table would otherwise be in both readings.
  const std::vector<std::string> before = [] {
    std::vector<std::string> names;
    for (const auto& m : QVPersonalityDataMgr::SharedInstance()->Data().m_MountList) names.push_back(m.m_mountName);
    return names;
  }();
  MountPyPanel* panel = Open({Owned(3, 1), Owned(2, 1)});
  ASSERT_EQ(panel->m_items.size(), 5u);
  EXPECT_TRUE(panel->m_items[0]->m_isHave && panel->m_items[1]->m_isHave);
  EXPECT_FALSE(panel->m_items[2]->m_isHave);
  EXPECT_EQ(Text(panel->m_items[0]->LbName).find("[00507b]"), 0u);
  // The shared table keeps its order for the mount tab and the map.
  std::vector<std::string> after;
  for (const auto& m : QVPersonalityDataMgr::SharedInstance()->Data().m_MountList) after.push_back(m.m_mountName);
  EXPECT_EQ(after, before);

  ASSERT_TRUE(Tap(panel->AttriAddBtn.Get()));
  engine::GameObject* win = engine::GameObject::FindInScene("MountAttriAddWin(Clone)");
  ASSERT_NE(win, nullptr);
  auto* bonus = win->GetComponent<QVMountAttriAddWin>();
  ASSERT_EQ(bonus->AddAttris.size(), 6u);
  // Label 0 shows kind 1 and label 1 kind 2, since kind 0 has no label. Both mounts add to kind 2:
  // 30 + 20 = 50.
  EXPECT_EQ(Text(bonus->AddAttris[1]), "+50");
  EXPECT_EQ(Text(bonus->AddAttris[0]), "+0");
  ASSERT_TRUE(Tap(bonus->IKnowBtn.Get()));
  engine::Engine::RunFor(0.05);
  EXPECT_EQ(engine::GameObject::FindInScene("MountAttriAddWin(Clone)"), nullptr);

  // A mount not owned asks for nothing.
  ASSERT_TRUE(Tap(panel->m_items[2]->gameObject()));
  ASSERT_TRUE(Tap(panel->UpgradeBtn.Get()));
  EXPECT_EQ(PopupText(), "Own the mount first");
  // The count proves that the refusal happens on the client, before a request goes out.
  EXPECT_EQ(Sent(266000), 0u);
}

// Path 2 has two rows, so the upgrade from level 1 reaches the top. The server's cost for level 2
// is set to the same item and count as the client's row, so both sides ask the same price.
TEST_F(MountPyTest, AnUpgradeThroughTheServerMovesTheEntryToItsNextLevel) {
  AddSteps(2, {{1, 1, 1, 30, 30}, {2, 2, 1, 10, 40}});
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) { a.profiles.levelCost[2] = {{kDebris + 11, 1}}; });
  MountPyPanel* panel = Open({Owned(2, 1)});
  MountPyItem* item = panel->m_items.front().Get();
  ASSERT_EQ(item->m_QVMountInfo->m_mountId, 2);
  EXPECT_EQ(Text(panel->LevelName), "Rank 1");
  EXPECT_EQ(Text(panel->LbAttriValue), "+30");
  ASSERT_TRUE(panel->UpConditionObj->activeSelf());
  ASSERT_TRUE(Tap(panel->UpgradeBtn.Get()));
  ASSERT_TRUE(Replied(266000));
  engine::Engine::RunFor(0.05);
  EXPECT_EQ(dev.Account(kAccount)->profiles.upgrades, std::vector<int32_t>{2});
  EXPECT_EQ(Text(panel->LevelName), "Rank 2");
  EXPECT_EQ(Text(panel->LbAttriValue), "+40");
  EXPECT_TRUE(panel->UpTopObj->activeSelf()) << "the top level shows no next step";
  // The panel's own list has to follow too, because the bonus window sums from it.
  EXPECT_EQ(panel->m_canRideMountId.front().level, 2);
}

// Two upgrades in a row, one that changes the team and one that does not. Path 2 needs three rows
// for that, and the backpack two pieces of debris, one from here and one from LogInHolding.
TEST_F(MountPyTest, AnUpgradeThatRaisesTheTeamShowsThePowerChangeOnce) {
  AddSteps(2, {{1, 1, 1, 30, 30}, {2, 2, 1, 10, 40}, {3, 2, 2, 10, 50}});
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) {
    a.profiles.levelCost[2] = {{kDebris + 11, 1}};
    a.profiles.levelCost[3] = {{kDebris + 11, 1}};
    a.game.creatures = {testkit::DevStarterCard(1002)};  // it leads the PvE team
    a.game.backpack.push_back(testkit::DevItem(kDebris + 11, 1));  // for the second step
  });
  MountPyPanel* panel = Open({Owned(2, 1)});
  auto power = [] { return QVTeamsData::SharedInstance()->GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE); };
  const int32_t before = power();
  ASSERT_GT(before, 0) << "the team has its creature";
  EXPECT_EQ(panel->m_oldPowerValue, before);
  // The server's creature list after the upgrade: the team's creature is stronger.
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) {
    // The stronger creature is handed out only with an upgrade, so the client's power stays at the
    // old value until then.
    protocol::Card c = a.game.creatures.front();
    c.level += 10;
    a.profiles.upgradedCreatures = {c};
  });
  ASSERT_TRUE(Tap(panel->UpgradeBtn.Get()));
  // 1401 is the creature list, not the upgrade's own answer; the panel compares the power 0.02 s
  // after it, which the run of 0.05 s covers.
  ASSERT_TRUE(Replied(1401));
  engine::Engine::RunFor(0.05);
  const int32_t after = power();
  ASSERT_GT(after, before);
  QVCombatPowerUpdateWindow* shown = QVCombatPowerUpdateWindow::m_self;
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->gameObject()->activeSelf());
  EXPECT_EQ(shown->m_oldValue, before);
  EXPECT_EQ(shown->m_newValue, after);
  EXPECT_TRUE(uikit::ShowsText(shown->gameObject()->Find("Camera/Panel/Title"), "Power")) << "the notice is titled";
  EXPECT_EQ(panel->m_oldPowerValue, after);

  // The next upgrade leaves the team as it is: no power change is shown.
  shown->gameObject()->SetActive(false);
  ASSERT_TRUE(Tap(panel->UpgradeBtn.Get()));
  ASSERT_TRUE(Replied(1401));
  engine::Engine::RunFor(0.05);
  EXPECT_EQ(dev.Account(kAccount)->profiles.upgrades, (std::vector<int32_t>{2, 2}));
  // The notice was hidden by hand above, so it would be active again had a second one been shown;
  // its old value, still the first reading, says the same.
  EXPECT_FALSE(shown->gameObject()->activeSelf());
  EXPECT_EQ(shown->m_oldValue, before);
  EXPECT_EQ(panel->m_oldPowerValue, after);
}

}  // namespace
