// The guild task window with the assembled client against the dev server:
// the task as the server counts it, the creatures the submit popup offers,
// hand-ins by touch, the log and the go button's teleport.
#include <gtest/gtest.h>

#include "client/creatures/qv_character_data_mgr.h"
#include "client/guild/guild_test_support.h"
#include "client/guild/qv_guild_task_run.h"
#include "client/guild/union_data_logic.h"
#include "client/player/qv_task_data_mgr.h"
#include "client/startup/pve_test_support.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/world/qv_scene_data_mgr.h"

namespace {

using testkit::DevGuild;
using testkit::DevGuildMember;
using testkit::DevGuildWorld;

constexpr int32_t kTask = 801;        // the sample guild task: Tidepups, contribution 10
constexpr int32_t kTidepup = 1004;
constexpr int32_t kScene = 110000005;  // where its go button leads

class GuildTaskTest : public pve_test::PveRoadTest {
 protected:
  // The UI system listens afresh (the messenger is reset per test); the
  // store starts outside any guild.
  void SetUp() override {
    QVUIDataMgr::Instance()->ResetForTests();
    QVUISystem::Instance()->ResetForTests();
    PveRoadTest::SetUp();
  }
  // Tidepups 92001 (20 HP), 92002, 92003 (locked), 92004 (the guild's
  // guardian) and 92005 (in the PvE team), and an Emberkit 92006.
  void Join(const std::function<void(testkit::DevGuildTask&)>& task = {}) {
    const int32_t me = dev.Account(pve_test::kAccount)->playerId;
    dev.EditGuilds([&](DevGuildWorld& w) {
      DevGuild& g = w.guilds.emplace_back();
      g.id = 7500;
      g.name = "Brinehold";
      DevGuildMember self;
      self.playerId = me;
      self.name = "Quenra";
      self.account = pve_test::kAccount;
      g.members = {self};
      w.task = testkit::DevGuildTask{};  // not the stock guild's task
      w.task.taskId = kTask;
      w.task.speciesId = kTidepup;
      if (task) task(w.task);
    });
    LogIn([](testkit::DevAccount& acc) {
      for (int64_t id : {92001, 92002, 92003, 92004, 92005}) {
        protocol::Card c = battle_sim::TeamCard(id, kTidepup, 10);
        c.locked = id == 92003;
        if (id == 92001) c.hp = 20;
        acc.game.creatures.push_back(c);
      }
      acc.game.creatures.push_back(battle_sim::TeamCard(92006, 1001, 10));
      protocol::Formation team;
      team.type = 1;
      team.info = std::to_string(pve_test::kTeamCard) + ",92005,0,0,0,0";
      acc.game.formations = {team};
      acc.game.guardianId = 92004;
    });
    // The guard post is the guardian helper's; its record comes with 9000.
    UnionDataLogic::Instance()->allianceInfo().guardianId = 92004;
  }
  void Open() {
    QVUIDataMgr::Instance()->OpenUI(800300105);
    ASSERT_TRUE(Replied(9027)) << Log() << " popup: " << Popup();
    ASSERT_NE(Window(), nullptr);
  }
  engine::GameObject* Window() { return QVUISystem::Instance()->parentTran->FindChild("QVGuildTask"); }
  engine::GameObject* Find(const std::string& path) {
    engine::GameObject* w = Window();
    return w ? w->Find(path) : nullptr;
  }
  bool Shown(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }
  std::string Text(engine::GameObject* root, const std::string& path = "") {
    engine::GameObject* go = root && !path.empty() ? root->Find(path) : root;
    auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    return label ? label->text() : "<none>";
  }
  std::string Text(const std::string& path) { return Text(Find(path)); }
  engine::GameObject* UpPopup() { return Find("Body/UpRoot/QVGuildTaskUp"); }
  // The popup's rows, in place order, as the creature ids they carry.
  std::vector<int64_t> Rows() {
    std::vector<int64_t> out;
    engine::GameObject* grid = UpPopup() ? UpPopup()->Find("Body/QVScrollViewY(Clone)/Grid") : nullptr;
    for (size_t i = 0; grid && i < grid->childCount(); ++i)
      if (grid->GetChild(i)->activeSelf()) out.push_back(qvui::CellId(grid->GetChild(i)));
    return out;
  }
  engine::GameObject* Row(int n) {
    return UpPopup() ? UpPopup()->Find("Body/QVScrollViewY(Clone)/Grid/" + std::to_string(n)) : nullptr;
  }
  size_t Asked(int32_t id) {
    size_t n = 0;
    for (const testkit::ReceivedRequest& r : dev.http().Requests()) n += r.id == id;
    return n;
  }
  bool Owns(int64_t id) { return QVCharacterDataMgr::SharedInstance()->GetPbCard(id) != nullptr; }
  std::string Log() {
    std::string r;
    for (int32_t id : dev.GameRequestLog()) r += std::to_string(id) + " ";
    return r;
  }
  void NoHandIn(bool counted);
  void GoTo(bool prompts);
};

TEST_F(GuildTaskTest, TwoCreaturesHandedInEarnTwiceTheContributionAndLeaveTheCollection) {
  ASSERT_NO_FATAL_FAILURE(Join());
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Text("Body/Desc"), "Bring Tidepups to the guild kennels.");
  EXPECT_EQ(Text("Body/Progress"), "0/5");
  EXPECT_TRUE(Shown("Body/Doing"));
  EXPECT_FALSE(Shown("Body/Done"));
  EXPECT_TRUE(Shown("Body/GoBtn"));
  EXPECT_FALSE(Shown("Body/NoGo"));
  // The rewards of the task's drop, with their amounts.
  engine::GameObject* rewards = Find("Body/Reward/QVScrollViewX(Clone)/Grid");
  ASSERT_NE(rewards, nullptr);
  std::vector<std::pair<std::string, std::string>> shown;
  for (size_t i = 0; i < rewards->childCount(); ++i)
    shown.emplace_back(rewards->GetChild(i)->name(), Text(rewards->GetChild(i), "UIItemIconSet(Clone)/AmountLabel"));
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"100000001", "900"}, {"40001", "1"}}));

  ASSERT_TRUE(Tap(Find("Body/UpBtn")));
  ASSERT_NE(UpPopup(), nullptr);
  // Only the spare Tidepups: not locked, guarding, in a team or of another species.
  EXPECT_EQ(Rows(), (std::vector<int64_t>{92001, 92002}));
  EXPECT_FALSE(UpPopup()->Find("Body/Tip2")->activeSelf());
  EXPECT_TRUE(UpPopup()->Find("Body/Tip1")->activeSelf());
  EXPECT_EQ(Text(Row(1), "NameLabel"), "Tidepup");
  const auto card = QVCharacterDataMgr::SharedInstance()->GetPbCard(92001);
  ASSERT_NE(card, nullptr);
  const int32_t hpMax = QVCharacterDataMgr::SharedInstance()->GetCharacterAbility(92001).m_hp;
  ASSERT_GT(hpMax, 20);
  EXPECT_EQ(Text(Row(1), "Progress/Label"), "HP:20/" + std::to_string(hpMax));
  EXPECT_FLOAT_EQ(Row(1)->Find("Progress")->GetComponent<uikit::UIProgressBar>()->value(), 20.0f / hpMax);

  // Chosen twice is unchosen; yes with nothing chosen sends nothing.
  ASSERT_TRUE(Tap(Row(1)));
  EXPECT_TRUE(Row(1)->Find("Choose")->activeSelf());
  ASSERT_TRUE(Tap(Row(1)));
  EXPECT_FALSE(Row(1)->Find("Choose")->activeSelf());
  EXPECT_TRUE(Row(1)->Find("UnChoose")->activeSelf());
  ASSERT_TRUE(Tap(UpPopup()->Find("Body/Button/YesBtn")));
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Asked(9026), 0u);

  // Chosen second first: sent in the order chosen.
  ASSERT_TRUE(Tap(Row(2)));
  ASSERT_TRUE(Tap(Row(1)));
  ASSERT_TRUE(Tap(UpPopup()->Find("Body/Button/YesBtn")));
  ASSERT_TRUE(Replied(9026));
  const auto sent = guild_test::SentTo<protocol::SubmitAllianceTaskCS>(dev, 9026);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, kTask);
  EXPECT_EQ(sent[0].usingIds, (std::vector<int64_t>{92002, 92001}));
  EXPECT_EQ(Popup(), "You earned 20 guild contribution.");
  EXPECT_FALSE(Owns(92001));
  EXPECT_FALSE(Owns(92002));
  EXPECT_TRUE(Owns(92003));
  EXPECT_EQ(UpPopup(), nullptr);
  // The task is asked for again and shows the server's count and log.
  // The task is asked for again at once and shows the server's count and log.
  ASSERT_TRUE(FramesUntil([&] { return Text("Body/Progress") == "2/5"; }));
  EXPECT_EQ(Asked(9027), 2u);
  EXPECT_EQ(Text("Body/Log"), "Quenra handed in 2. ");
  EXPECT_EQ(dev.Guilds().task.progress, 2);

  // Opened again: nothing left to offer.
  ASSERT_TRUE(Tap(Find("Body/UpBtn")));
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(UpPopup()->Find("Body/Tip2")->activeSelf());
  ASSERT_TRUE(Tap(UpPopup()->Find("Body/Button/NoBtn")));
  engine::Engine::RunFrame();
  EXPECT_EQ(UpPopup(), nullptr);
}

TEST_F(GuildTaskTest, ARefusedHandInKeepsThePopupTheChoiceAndTheCreatures) {
  ASSERT_NO_FATAL_FAILURE(Join());
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_TRUE(Tap(Find("Body/UpBtn")));
  ASSERT_TRUE(Tap(Row(1)));
  dev.RefuseNext(9026, "The kennels are full.");
  ASSERT_TRUE(Tap(UpPopup()->Find("Body/Button/YesBtn")));
  ASSERT_TRUE(Replied(9026));
  EXPECT_EQ(Popup(), "The kennels are full.");
  ASSERT_NE(UpPopup(), nullptr);
  EXPECT_TRUE(Row(1)->Find("Choose")->activeSelf());
  EXPECT_TRUE(Owns(92001));
  EXPECT_EQ(Asked(9027), 1u);
  // The choice stands: a second try hands the same creature in.
  QVPopupWindow::HidePopupWindow();
  ASSERT_TRUE(Tap(UpPopup()->Find("Body/Button/YesBtn")));
  ASSERT_TRUE(FramesUntil([&] { return Text("Body/Progress") == "1/5"; }));
  EXPECT_FALSE(Owns(92001));
}

TEST_F(GuildTaskTest, TheLogShowsLastFirstAsGivenAndAFullTaskShowsComplete) {
  Join([](testkit::DevGuildTask& t) {
    t.progress = 3;
    t.target = 3;
    for (const char* line : {"a", "b", "[b]c"}) {
      protocol::AllianceTaskLog& l = t.log.emplace_back();
      l.playerId = 1;
      l.content = line;
      l.logTime = 1;
    }
  });
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Find("Body/Log")->GetComponent<uikit::UILabel>()->plainText(), "[b]cba");
  EXPECT_EQ(Text("Body/Progress"), "3/3");
  EXPECT_TRUE(Shown("Body/Done"));
  EXPECT_FALSE(Shown("Body/Doing"));
}

// A task without hand-ins (counted by the server), or a task id the table
// does not know (the guild has no task): no go button or nothing it does,
// and a popup without a list.
void GuildTaskTest::NoHandIn(bool counted) {
  std::shared_ptr<QVTaskModel> model = QVTaskModelManager::GetInstance()->Get(kTask);
  ASSERT_NE(model, nullptr);
  if (counted) model->conditionType = QVGuildTaskRun::kNoHandIn;
  Join([&](testkit::DevGuildTask& t) { t.taskId = counted ? kTask : 0; });
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Shown("Body/GoBtn"), !counted);
  EXPECT_EQ(Shown("Body/NoGo"), counted);
  if (!counted) {
    EXPECT_EQ(Text("Body/Desc"), "");
    ASSERT_TRUE(Tap(Find("Body/GoBtn")));
    engine::Engine::RunFor(0.5);
    EXPECT_EQ(Asked(2005), 0u);
    EXPECT_FALSE(QVQueryWindow::m_self && QVQueryWindow::m_self->gameObject()->activeInHierarchy());
    EXPECT_NE(Window(), nullptr);
  }
  ASSERT_TRUE(Tap(Find("Body/UpBtn")));
  ASSERT_NE(UpPopup(), nullptr);
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(UpPopup()->Find("Body/Tip2")->activeSelf());
  EXPECT_EQ(UpPopup()->Find("Body/Tip3")->activeSelf(), counted);
  ASSERT_TRUE(Tap(UpPopup()->Find("Body/CloseButton")));
  engine::Engine::RunFrame();
  EXPECT_EQ(UpPopup(), nullptr);
  model->conditionType = QVGuildTaskRun::kHandIn;
}

TEST_F(GuildTaskTest, ACountedTaskHasNoGoButtonAndNothingToHandIn) { NoHandIn(true); }
TEST_F(GuildTaskTest, WithoutATaskRecordGoDoesNothingAndNothingIsOffered) { NoHandIn(false); }

TEST_F(GuildTaskTest, RidingTheAskedSpeciesOffersNoneOfIt) {
  ASSERT_NO_FATAL_FAILURE(Join());
  QVPlayer::sharedInstance()->SetMountPetId(kTidepup);
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_TRUE(Tap(Find("Body/UpBtn")));
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(UpPopup()->Find("Body/Tip2")->activeSelf());
}

// With teleport prompts the go button asks first and the window closes once
// the teleport is confirmed; without them it teleports and closes at once.
void GuildTaskTest::GoTo(bool prompts) {
  ASSERT_NO_FATAL_FAILURE(Join());
  QVSceneDataMgr* world = QVSceneDataMgr::SharedInstance();
  world->CheckNoLongerDisplay(!prompts);
  world->GetRecordSceneIdList(std::to_string(kScene));
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_TRUE(Tap(Find("Body/GoBtn")));
  if (prompts) {
    ASSERT_TRUE(FramesUntil([] { return QVQueryWindow::m_self && QVQueryWindow::m_self->gameObject()->activeInHierarchy(); }));
    EXPECT_NE(Window(), nullptr);
    EXPECT_EQ(Asked(2005), 0u);
    engine::Engine::RunFor(0.5);
    ASSERT_TRUE(Tap(QVQueryWindow::m_self->m_twoBtnRightGo.Get()));
  }
  ASSERT_TRUE(FramesUntil([&] { return Asked(2005) > 0; }));
  const auto sent = guild_test::SentTo<protocol::EnterSceneCS>(dev, 2005);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].sceneId, kScene);
  EXPECT_EQ(Window(), nullptr);
  world->CheckNoLongerDisplay(false);
}

TEST_F(GuildTaskTest, WithPromptsTheGoButtonTeleportsOnceConfirmed) { GoTo(true); }
TEST_F(GuildTaskTest, WithoutPromptsTheGoButtonTeleportsAtOnce) { GoTo(false); }

TEST_F(GuildTaskTest, OutsideAGuildTheWindowDoesNotOpen) {
  LogIn();
  QVUIDataMgr::Instance()->OpenUI(800300105);
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(Popup(), "Join a guild first.");
}

}  // namespace
