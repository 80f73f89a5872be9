#include <cstdio>
#include <set>

#include "client/startup/city_test_support.h"
#include "client/player/qv_function_open.h"

#include "client/city/qv_city_task_window.h"
#include "client/city/qv_event_queue.h"
#include "client/city/qv_reward_task_window.h"
#include "client/city/qv_task_controller.h"
#include "client/city/qv_task_reward_window.h"
#include "client/city/qv_task_submit_window.h"
#include "client/city/qv_task_window.h"
#include "client/city/qv_user_account_upgrade_window.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_server_time.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/player/qv_red_point.h"
#include "client/player/qv_task_data_mgr.h"
#include "client/player/qv_story_chat_data_mgr.h"
#include "client/ui/qv_small_widgets.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/world/qv_npc.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/core/qv_task_view.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/items_ui/qv_equipment_compound_panel.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_top_dialog.h"
#include "platform/uikit/markup.h"
#include "testkit/dev_tasks.h"
#include "testkit/fake_providers.h"

class QVTutorialInfo;

namespace city_test {
namespace {

using Task = protocol::TaskData;
using Key = QVRedPoint::RedKey;

class TaskTest : public CityTest {
 protected:
  void TearDown() override {
    QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Birth;
    QVSceneDataMgr::afterTaskDialog = false;
    QVTeamsData::ResetForTests();
    CityTest::TearDown();
  }
  static QVTaskController* Ctl() { return QVTaskController::Get(); }
  // Logs in, makes the city (which asks for the task list) and waits for it.
  // The sample task list as a new trainer's story starts it (main task 1
  // to hand in), whatever the stock account has played.
  QVCityMainScreen* CityWithTasks(const std::function<void(testkit::DevAccount&)>& edit = {}) {
    LogIn([&edit](testkit::DevAccount& acc) {
      acc.tasks.tasks = testkit::DevTaskState::SampleTasks();
      if (edit) edit(acc);
    });
    QVCityMainScreen* city = MakeCity();
    EXPECT_TRUE(FramesUntil([] { return Ctl()->taskList.count() > 0 && HttpMgr::m_self->PendingCount() == 0; }));
    return city;
  }
  QVTaskWindow* OpenWindow(QVCityMainScreen* city) {
    EXPECT_TRUE(Tap(city->m_taskbutton.Get()));
    EXPECT_TRUE(FramesUntil([] { return QVTaskWindow::GetInstance() != nullptr; }));
    engine::Engine::RunFrame();
    return QVTaskWindow::GetInstance();
  }
  // A task list frame as the server sends it.
  static void Deliver(int32_t id, const std::vector<Task>& tasks, int32_t optionalCount = 0, int32_t refreshes = 0,
                      int32_t dailyDone = 0) {
    protocol::GetTaskListSC msg;
    msg.taskList = tasks;
    msg.optionalCount = optionalCount;
    msg.optionalRefreshCount = refreshes;
    msg.taskCount = dailyDone;
    QVProtocol::RspMsgCntx rsp;
    rsp.msgType = static_cast<QVNetworkProtocol::ProtocolId>(id);
    rsp.cmd = protocol::Encode(msg);
    events::Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, rsp);
  }
  static std::vector<int32_t> RowIds(QVTaskListView* list) {
    std::vector<int32_t> ids;
    for (QVTaskItem* r : list->Rows()) ids.push_back(r->data()->id);
    return ids;
  }
  static engine::GameObject* Shown(QVTaskRewardWindow* w) {
    engine::GameObject* node = w->m_itemNode->gameObject();
    for (engine::GameObject* c : node->children())
      if (!c->activeSelf()) return nullptr;
    return node;
  }
  static std::string HitPath(engine::GameObject* go) {
    std::string path;
    for (engine::GameObject* g = uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(go)); g; g = g->parent())
      path = g->name() + "/" + path;
    return path;
  }
  static engine::Handle<uikit::UILabel> ChildLabel(engine::GameObject* root, const char* path) {
    engine::GameObject* go = root->Find(path);
    return engine::Handle<uikit::UILabel>(go ? go->GetComponent<uikit::UILabel>() : nullptr);
  }
  // Hands in the second main task, whose drop shows a creature card, with the
  // server giving `species` (0: none); the record the creature window greets
  // once every entry is shown, the card's a forging slot.
  const protocol::Card* HandInTheSecondMainTask(int32_t species) {
    CityWithTasks([species](testkit::DevAccount& acc) {
      acc.tasks.tasks = {testkit::DevTask(1001, 1, 1, 1, 1, 1), testkit::DevTask(1002, 1, 2, 1, 1, 0)};
      acc.tasks.rewards[2].withCreature = species != 0;
    });
    const std::optional<protocol::TaskData> second = Ctl()->taskList.FindOfId(1002);
    if (!second) return nullptr;
    Ctl()->CompleteTask(*second);
    if (!FramesUntil([] { return QVTaskRewardWindow::Current() != nullptr; })) return nullptr;
    QVTaskRewardWindow* reward = QVTaskRewardWindow::Current();
    engine::GameObject* node = reward->m_itemNode->gameObject();
    EXPECT_EQ(node->childCount(), 3u);
    if (node->childCount() != 3) return nullptr;
    engine::GameObject* card = node->GetChild(2);
    EXPECT_NE(card->GetComponent<QVMateralForgingSlot>(), nullptr);
    EXPECT_EQ(card->GetComponent<QVUIItemBaseSlot>()->m_eSlotType, QVUIItemBaseSlot::E_TYPE_SHOW_ATTR);
    if (!FramesUntil([] { return QVGetCharacterWindow::m_self != nullptr; })) return nullptr;
    EXPECT_EQ(ShownCount(reward), 3);
    return &QVGetCharacterWindow::m_self->m_cardInfo;
  }
  static int ShownCount(QVTaskRewardWindow* w) {
    int n = 0;
    for (engine::GameObject* c : w->m_itemNode->gameObject()->children()) n += c->activeSelf();
    return n;
  }
};

// Sample task 1 from the tracker to the next task, by taps.
TEST_F(TaskTest, OneHandInFromTheTrackerToTheNextTask) {
  engine::GameObject::Create("Bubble")->AddComponent<QVTopDialog>();
  QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
  int finishedTutorial = 0;
  events::Messenger::AddListener<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, this,
                                                        [&](const QVTutorialInfo*) { ++finishedTutorial; });
  CityWithTasks();
  QVCityTaskWindow* tracker = QVCityTaskWindow::getInstance();
  ASSERT_NE(tracker, nullptr);
  ASSERT_NE(tracker->MainTask(), nullptr);
  EXPECT_EQ(tracker->MainTask()->data()->taskId, 1);
  const int32_t levelBefore = QVPlayer::sharedInstance()->GetLv();
  const int32_t goldBefore = QVPlayer::sharedInstance()->GetGold();
  const int32_t potionsBefore = QVItemDataMgr::SharedInstance()->GetBackpackItemAmount(40001);

  ASSERT_TRUE(Tap(tracker->MainTask()->m_taskBtn.Get()));
  EXPECT_FALSE(Ctl()->IsActiveTaskPanel()) << "walking there holds off no tutorial";
  ASSERT_TRUE(FramesUntil([] { return QVTopDialog::Instance()->isShown(); }));
  EXPECT_EQ(Sent(8002), 1u);
  EXPECT_EQ(QVTaskRewardWindow::Current(), nullptr) << "the opening words come first";
  // The professor's words, and no empty bubble after them.
  EXPECT_EQ(QVTopDialog::Instance()->dialogList,
            std::vector<std::string>{
                "You two look ready. Moth Chaser Tobin waits by the grass: show him what your partner can do!"});
  for (int taps = 0; taps < 20 && !QVTaskRewardWindow::Current(); ++taps) {
    events::Messenger::Broadcast<>(QVMacro::DIALOG_TOUCH_SCENE);
    engine::Engine::RunFrame();
  }
  // The window opens with nothing shown; one entry each 0.2 s.
  ASSERT_NE(QVTaskRewardWindow::Current(), nullptr);
  QVTaskRewardWindow* reward = QVTaskRewardWindow::Current();
  EXPECT_EQ(ShownCount(reward), 0);
  engine::Engine::RunFor(0.21);
  EXPECT_EQ(ShownCount(reward), 1);
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(ShownCount(reward), 2);

  ASSERT_TRUE(Tap(reward->m_coverBackg.Get())) << HitPath(reward->m_coverBackg.Get());
  EXPECT_FALSE(Ctl()->IsActiveTaskPanel());
  auto* upgrade = engine::FindObjectOfType<QVUserAccountUpgradeWindow>();
  ASSERT_NE(upgrade, nullptr) << "the level rose";
  EXPECT_EQ(finishedTutorial, 0) << "the sequence waits for the level-up window";
  ASSERT_TRUE(Tap(upgrade->m_bgCollider.Get()));
  EXPECT_EQ(finishedTutorial, 1);
  EXPECT_FALSE(QVSceneDataMgr::afterTaskDialog);

  const auto acc = *dev.Account(kAccount);
  // The drop the window showed: 300 gold and a Potion.
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), goldBefore + 300);
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetBackpackItemAmount(40001), potionsBefore + 1);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), acc.game.gold);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetLv(), acc.level);
  EXPECT_EQ(acc.level, levelBefore + 1);
  ASSERT_NE(tracker->MainTask(), nullptr);
  EXPECT_EQ(tracker->MainTask()->data()->taskId, 2);
  events::Messenger::RemoveListener<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, this);
}

// A claimed task pays the drop its row shows (900 gold and a Potion), in
// the bar and in the bag, and the server keeps both for the next login.
TEST_F(TaskTest, AClaimedDailyTaskPaysTheDropItsRowShows) {
  constexpr int32_t kPotion = 40001;
  QVTaskWindow* wnd = OpenWindow(CityWithTasks([](testkit::DevAccount& acc) {
    acc.tasks.tasks.push_back(testkit::DevTask(2005, 2, 105, 1, 1, 0));  // a road stage cleared
  }));
  ASSERT_NE(wnd, nullptr);
  QVTaskItem* row = nullptr;
  for (QVTaskItem* r : wnd->m_taskList->Rows())
    if (r->data()->id == 2005) row = r;
  ASSERT_NE(row, nullptr);
  auto held = [](const testkit::DevAccount& acc) {
    int32_t n = 0;
    for (const protocol::ItemMsg& i : acc.game.backpack) n += i.itemId == kPotion ? i.itemCount : 0;
    return n;
  };
  const int32_t gold = QVPlayer::sharedInstance()->GetGold();
  const int32_t potions = QVItemDataMgr::SharedInstance()->GetBackpackItemAmount(kPotion);
  ASSERT_EQ(held(*dev.Account(kAccount)), potions);
  ASSERT_TRUE(Tap(row->m_taskBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return QVTaskRewardWindow::Current() != nullptr; }));
  ASSERT_TRUE(Tap(QVTaskRewardWindow::Current()->m_coverBackg.Get()));
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), gold + 900);
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetBackpackItemAmount(kPotion), potions + 1);
  const testkit::DevAccount acc = *dev.Account(kAccount);
  EXPECT_EQ(acc.game.gold, gold + 900);
  EXPECT_EQ(held(acc), potions + 1);
}

// The new trainer's daily tasks open with his first hand-in: the server
// names the module, and its opening window shows and is acknowledged.
TEST_F(TaskTest, TheNewTrainersFirstHandInOpensTheDailyTasksWithTheirWindow) {
  LogInAs("tavik", "not-a-real-pw-1", [](testkit::DevAccount& acc) {
    acc.userState = 0;  // past the trainer and starter choice
    acc.playerName = "Tavik";
  });
  MakeCity();
  ASSERT_TRUE(FramesUntil([] { return Ctl()->taskList.count() > 0 && HttpMgr::m_self->PendingCount() == 0; }));
  QVFunctionOpen* open = QVFunctionOpen::GetInstance();
  EXPECT_NE(open->m_isOpenDayTask, 0) << "locked at first";
  const std::optional<protocol::TaskData> first = Ctl()->taskList.FindOfId(1001);
  ASSERT_TRUE(first);
  const size_t from = seen.size();
  Ctl()->CompleteTask(*first);
  ASSERT_TRUE(RepliedSince(from, 6702));
  EXPECT_EQ(open->m_isOpenDayTask, 0);
  EXPECT_EQ(dev.Account("tavik")->modules.dayTask, 0);
  ASSERT_TRUE(FramesUntil([] { return QVFunctionOpen::IsFunctionOpenActive(); }));
  ASSERT_TRUE(FramesUntil([this] { return Sent(6703) == 1u; }));
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(dev.Account("tavik")->city.shownModules, (std::vector<int32_t>{QVFunctionOpen::E_DAYTASK}));
}

TEST_F(TaskTest, RefusedOrUnrewardedHandInsNeitherHangNorLoseCreatures) {
  CityWithTasks([](testkit::DevAccount& acc) {
    protocol::Card c = testkit::DevStarterCard(1001);
    c.id = 77001;
    acc.game.creatures.push_back(c);
  });
  auto main = Ctl()->getCurrentMainTesk();
  ASSERT_TRUE(main);
  // Refused: the flag that holds the city's tutorials clears.
  dev.RefuseNext(8002, "Not now.");
  Ctl()->m_isActive = true;
  Ctl()->CompleteTask(*main);
  ASSERT_TRUE(Replied(8002));
  EXPECT_FALSE(Ctl()->IsActiveTaskPanel());
  EXPECT_EQ(PopupText(), "Not now.");

  // A quest without a drop: no reward window, the rest still runs.
  auto model = QVTaskModelManager::GetInstance()->Get(1);
  const int32_t drop = model->questDrop;
  const int32_t dialog = model->questDialogBefore;
  model->questDrop = 424242;
  model->questDialogBefore = 0;
  const int64_t creature = 77001;
  ASSERT_NE(QVCharacterDataMgr::SharedInstance()->GetPbCharacter(creature), nullptr);
  Ctl()->CompleteTask(*main, {creature});
  const bool done = FramesUntil([] { return engine::FindObjectOfType<QVUserAccountUpgradeWindow>() != nullptr; });
  model->questDrop = drop;
  model->questDialogBefore = dialog;
  ASSERT_TRUE(done);
  EXPECT_TRUE(QVSceneDataMgr::afterTaskDialog) << "the level-up window holds the rest";
  EXPECT_EQ(QVTaskRewardWindow::Current(), nullptr);
  EXPECT_EQ(QVCharacterDataMgr::SharedInstance()->GetPbCharacter(creature), nullptr);
  EXPECT_EQ(QVEventQueue::GetInstance()->Size(), 0);
}

// A main task the tracker cannot walk to tells where to go: the chapter's
// trainers wait behind the city's NPC list, which opens the chapters.
TEST_F(TaskTest, TheTrackerOfAChapterTaskSaysWhereItsTrainersAre) {
  for (int32_t quest : {4, 7}) {
    SCOPED_TRACE(quest);
    CityWithTasks([quest](testkit::DevAccount& acc) { acc.tasks.tasks = {testkit::DevTask(1004, 1, quest, 0, 1, 0)}; });
    QVCityTaskWindow* tracker = QVCityTaskWindow::getInstance();
    ASSERT_NE(tracker, nullptr);
    ASSERT_NE(tracker->MainTask(), nullptr);
    ASSERT_TRUE(Tap(tracker->MainTask()->m_taskBtn.Get()));
    engine::Engine::RunFrame();
    EXPECT_EQ(PopupText(), "Mossy Hollow is the first chapter: tap Chapters in the city, and its trainers wait there.");
  }
}

TEST_F(TaskTest, TwoHandInsInARowKeepTheirOwnCreaturesAndLevels) {
  CityWithTasks([](testkit::DevAccount& acc) {
    for (int64_t id : {77001, 77002}) {
      protocol::Card c = testkit::DevStarterCard(1001);
      c.id = id;
      acc.game.creatures.push_back(c);
    }
    acc.tasks.tasks.push_back(testkit::DevTask(2002, 2, 101, 3, 3, 0));
  });
  auto model = QVTaskModelManager::GetInstance()->Get(1);
  const int32_t dialog = model->questDialogBefore;
  model->questDialogBefore = 0;
  Ctl()->CompleteTask(*Ctl()->taskList.FindOfId(1001), {77001});
  Ctl()->CompleteTask(*Ctl()->taskList.FindOfId(2002), {77002});
  const bool both = FramesUntil([this] { return Sent(8002) == 2 && HttpMgr::m_self->PendingCount() == 0; });
  model->questDialogBefore = dialog;
  ASSERT_TRUE(both);
  EXPECT_EQ(QVEventQueue::GetInstance()->Size(), 2) << "the second reward waits";
  auto* creatures = QVCharacterDataMgr::SharedInstance();
  ASSERT_TRUE(Tap(QVTaskRewardWindow::Current()->m_coverBackg.Get()));
  EXPECT_EQ(creatures->GetPbCharacter(int64_t{77001}), nullptr);
  EXPECT_NE(creatures->GetPbCharacter(int64_t{77002}), nullptr) << "the second hand-in's creature stays till its window";
  // The first one's level-up window is on; the second reward opens beside it.
  auto* upgrade = engine::FindObjectOfType<QVUserAccountUpgradeWindow>();
  ASSERT_NE(upgrade, nullptr);
  ASSERT_TRUE(FramesUntil([] { return QVTaskRewardWindow::Current() != nullptr; }));
  ASSERT_TRUE(Tap(QVTaskRewardWindow::Current()->m_coverBackg.Get()));
  EXPECT_EQ(creatures->GetPbCharacter(int64_t{77002}), nullptr);
  EXPECT_EQ(QVEventQueue::GetInstance()->Size(), 0);
}

// The second main task's drop holds a Tidepup card: its entry is a forging
// slot, and once the items are shown the creature window greets the creature
// the server sent after the hand-in's answer, or an empty record without one.
TEST_F(TaskTest, ACreatureRewardEndsInTheCreatureWindowWithTheServersRecord) {
  const protocol::Card* greeted = HandInTheSecondMainTask(1004);
  ASSERT_NE(greeted, nullptr);
  const std::vector<protocol::Card> kept = dev.Account(kAccount)->game.creatures;
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(greeted->id, kept.back().id);
  EXPECT_EQ(greeted->cardId, 1004);
}

TEST_F(TaskTest, ACreatureRewardWithoutTheServersRecordOpensTheCreatureWindowEmpty) {
  const protocol::Card* greeted = HandInTheSecondMainTask(0);
  ASSERT_NE(greeted, nullptr);
  EXPECT_EQ(greeted->id, 0);
}

TEST_F(TaskTest, TrackerStaysHiddenInReviewModeAndDropsATaskWithoutModel) {
  CityWithTasks();
  QVCityTaskWindow* tracker = QVCityTaskWindow::getInstance();
  ASSERT_NE(tracker, nullptr);
  // A locked task: the greyed state that takes no tap.
  tracker->ShowCityTaskPanel(testkit::DevTask(1002, 1, 2, 0, 1, 2));
  engine::GameObject* btn = tracker->MainTask()->m_taskBtn.Get();
  EXPECT_EQ(QVTaskBtn::ShownState(btn), 2);
  EXPECT_FALSE(btn->GetComponent<uikit::BoxCollider>()->enabled());
  // No model: the row goes, and later refreshes do nothing.
  tracker->ShowCityTaskPanel(testkit::DevTask(1003, 1, 9999, 0, 1, 0));
  EXPECT_EQ(tracker->MainTask(), nullptr);
  tracker->ShowCityTaskPanel(testkit::DevTask(1002, 1, 2, 0, 1, 0));
  EXPECT_EQ(tracker->MainTask(), nullptr);
  engine::Destroy(tracker->gameObject());
  engine::Engine::RunFrame();

  testkit::FakePlatformView review;
  review.resNeedSwitch = true;
  QVAppManager::m_staIsApCheck = true;
  QVCityTaskWindow::Create(testkit::DevTask(1002, 1, 2, 0, 1, 0));
  engine::Engine::RunFrame();
  events::Messenger::Broadcast<bool>(QVMacro::CST_CITY_TASK_WINDOW, true);
  auto* hidden = engine::FindObjectOfType<QVCityTaskWindow>(true);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->gameObject()->activeSelf());
  EXPECT_FALSE(hidden->m_MainTask && hidden->m_MainTask->data()) << "left unfilled";
}

TEST_F(TaskTest, ARewardWindowGoneWithoutItsCoverStillFreesTheQueue) {
  int finished = 0;
  QVTaskRewardWindow* first = nullptr;
  EXPECT_EQ(QVEventQueue::GetInstance()->Push([&] {
    first = QVTaskRewardWindow::Create({{}}, [&] {
      ++finished;
      QVEventQueue::GetInstance()->FinishToNext();
    });
    return true;
  }), 1);
  bool secondRan = false;
  EXPECT_EQ(QVEventQueue::GetInstance()->Push([&] { return secondRan = true; }), 2);
  ASSERT_NE(first, nullptr);
  engine::Destroy(first->gameObject());  // a scene change
  engine::Engine::RunFrame();
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(secondRan);
  EXPECT_FALSE(QVEventQueue::GetInstance()->FinishToNext() && QVEventQueue::GetInstance()->Size() > 0);
  EXPECT_FALSE(QVEventQueue::GetInstance()->FinishToNext()) << "empty";
}

TEST_F(TaskTest, ListsRedrawWhatChangedInRowOrderAndLightTheirDots) {
  QVCityMainScreen* city = CityWithTasks();
  // The sample's main task 1 is claimable: its row, the main tab and the entry icon are lit.
  EXPECT_TRUE(QVRedPoint::checkEnable(QVRedPoint::TaskItemId(1001)));
  EXPECT_TRUE(QVRedPoint::checkEnable(Key::taskMainBtn));
  EXPECT_TRUE(QVRedPoint::checkEnable(Key::taskIcon));
  EXPECT_FALSE(QVRedPoint::checkEnable(Key::taskDayBtn));
  QVTaskWindow* wnd = OpenWindow(city);
  ASSERT_NE(wnd, nullptr);
  QVTaskListView* mainList = wnd->m_mainTaskList.Get();
  QVTaskListView* dayList = wnd->m_taskList.Get();
  const std::vector<QVTaskItem*> mainRows = mainList->Rows();
  ASSERT_FALSE(mainRows.empty());

  // Daily tasks only: the daily list is rebuilt, the main rows stay.
  Deliver(8003, {testkit::DevTask(2001, 2, 101, 3, 3, 1), testkit::DevTask(2002, 2, 101, 1, 2, 0), testkit::DevTask(2003, 2, 101, 3, 4, 0),
                 testkit::DevTask(2004, 2, 101, 0, 3, 2), testkit::DevTask(2005, 2, 101, 5, 0, 0)});
  EXPECT_EQ(mainList->Rows(), mainRows);
  // Running by completion (target 0 counts as done), then locked, then complete.
  EXPECT_EQ(RowIds(dayList), (std::vector<int32_t>{2005, 2003, 2002, 2004, 2001}));
  auto* row = dayList->GetTaskItem<QVDayTaskItem>(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Text(row->progressLabel), "3/4");
  EXPECT_EQ(QVTaskBtn::ShownState(dayList->GetTaskItem<QVDayTaskItem>(4)->m_taskBtn.Get()), 2) << "claimed";
  EXPECT_EQ(QVTaskBtn::ShownState(dayList->GetTaskItem<QVDayTaskItem>(0)->m_taskBtn.Get()), 0)
      << "target 0 is not complete in a daily row";
  EXPECT_EQ(dayList->GetTaskItem<QVDayTaskItem>(5), nullptr);

  // A full list empties the store first: the daily tasks above are gone.
  Deliver(8001, {testkit::DevTask(1002, 1, 2, 0, 1, 0)});
  EXPECT_FALSE(Ctl()->taskList.FindOfId(2003));
  EXPECT_FALSE(QVRedPoint::GetInstance()->Get(QVRedPoint::TaskItemId(1001)));
}

// Runs the device clock from a set moment, in a fixed time zone, with no
// offset to the server's clock; restores them when gone.
class ClockAt {
 public:
  explicit ClockAt(int64_t epochMs) : now_(std::make_shared<int64_t>(epochMs)) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (old) saved_ = old;
    setenv("TZ", "UTC", 1);
    tzset();
    std::shared_ptr<int64_t> now = now_;
    QVServerTime::SetDeviceClock([now] { return *now; });
    QVServerTime::getInstance().offsetTime = 0;
  }
  ~ClockAt() {
    QVServerTime::SetDeviceClock(nullptr);
    if (had_) setenv("TZ", saved_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  void Set(int64_t epochMs) { *now_ = epochMs; }

 private:
  std::shared_ptr<int64_t> now_;
  bool had_ = false;
  std::string saved_;
};

// Nine bounties done: the accepted one is listed. The tenth handed in: the
// list empties and its note says there is nothing more to take today.
TEST_F(TaskTest, TheBountyTabAfterTheTenthShowsOnlyTheNothingLeftNote) {
  QVTaskWindow* wnd = OpenWindow(CityWithTasks());
  ASSERT_NE(wnd, nullptr);
  QVTaskListView* list = wnd->m_rewardList.Get();
  ASSERT_NE(list, nullptr);
  engine::GameObject* remind = list->gameObject()->FindChild("RemindPanel");
  ASSERT_NE(remind, nullptr);
  auto on = [remind](const char* name) {
    engine::GameObject* c = remind->FindChild(name);
    return c && c->activeSelf();
  };
  Deliver(8003, {testkit::DevTask(1, 4, 301, 0, 2, 0)}, 9);
  engine::Engine::RunFrame();
  EXPECT_EQ(RowIds(list), std::vector<int32_t>{1});
  EXPECT_FALSE(remind->activeSelf());
  Deliver(8003, {testkit::DevTask(1, 4, 301, 2, 2, 1)}, 10);
  engine::Engine::RunFrame();
  EXPECT_TRUE(RowIds(list).empty());
  EXPECT_TRUE(remind->activeSelf());
  EXPECT_TRUE(on("NullFight"));
  EXPECT_FALSE(on("GoBtn"));
  EXPECT_FALSE(on("BgSprite"));
}

// A running bounty row's button in the task window: done walks to the board,
// running with somewhere to go jumps, running with nowhere to go is greyed out.
TEST_F(TaskTest, ABountyRowsButtonInTheTaskWindowFollowsItsTask) {
  QVTaskWindow* wnd = OpenWindow(CityWithTasks());
  ASSERT_NE(wnd, nullptr);
  const struct {
    Task task;
    int32_t index;
    bool enabled;
  } cases[] = {
      {testkit::DevTask(1, 4, 301, 2, 2, 0), 1, true},   // complete
      {testkit::DevTask(1, 4, 301, 0, 2, 0), 0, true},   // the world map to go to
      {testkit::DevTask(1, 4, 302, 0, 1, 0), 2, false},  // nowhere to jump
  };
  for (const auto& c : cases) {
    Deliver(8003, {c.task});
    const std::vector<QVTaskItem*> rows = wnd->m_rewardList->Rows();
    ASSERT_EQ(rows.size(), 1u) << c.task.taskId << " " << c.task.progress;
    engine::GameObject* btn = rows[0]->m_taskBtn.Get();
    EXPECT_EQ(QVTaskBtn::ShownState(btn), c.index) << c.task.taskId << " " << c.task.progress;
    EXPECT_EQ(btn->GetComponent<uikit::BoxCollider>()->enabled(), c.enabled) << c.task.taskId << " " << c.task.progress;
  }
}

TEST_F(TaskTest, TabsRowTextsAndSidePanelsReadAsTheTasksStand) {
  QVCityMainScreen* city = CityWithTasks([](testkit::DevAccount& acc) {
    acc.level = 9;
    acc.tasks.taskCount = 3;
  });
  QVTaskWindow* wnd = OpenWindow(city);
  ASSERT_NE(wnd, nullptr);
  engine::GameObject* root = wnd->gameObject();
  auto shown = [root](const char* path) {
    engine::GameObject* go = root->Find(path);
    return go && go->activeSelf();
  };
  // Below level 10 the window opens on the main tab; every other tab names
  // its opening level.
  EXPECT_TRUE(shown("MainList"));
  EXPECT_FALSE(shown("DayList"));
  for (engine::GameObject* tab : {wnd->m_taskBtn.Get(), wnd->m_achBtn.Get(), wnd->m_rewardBtn.Get()}) {
    ASSERT_TRUE(Tap(tab));
    EXPECT_EQ(PopupText(), "Opens at level 10.");
    EXPECT_TRUE(shown("MainList"));
    EXPECT_FALSE(shown("DayList"));
  }

  // Each row's text by its task's kind, progress and state.
  const std::string fromAsset = Text(ChildLabel(root, "DayList/Item/Text"));
  const struct {
    Task task;
    std::string text;
  } rows[] = {
      {testkit::DevTask(1001, 1, 1, 0, 1, 0), "Talk to Professor Brindle."},
      {testkit::DevTask(1002, 1, 2, 0, 1, 2), "Defeat Moth Chaser Tobin. (0 / 1) [Locked]"},
      {testkit::DevTask(2001, 2, 101, 1, 3, 0), "Catch 3 wild creatures. (1 / 3)"},
      {testkit::DevTask(2002, 2, 101, 3, 3, 0), "Catch 3 wild creatures. (3 / 3) [Done]"},
      {testkit::DevTask(3001, 3, 201, 1, 4, 0), "Win 4 battles in tall grass. (1 / 4)"},
  };
  std::vector<Task> tasks;
  for (const auto& r : rows) tasks.push_back(r.task);
  Deliver(8003, tasks, 0, 0, 3);
  auto rowOf = [wnd](int32_t id) -> QVTaskItem* {
    for (QVTaskListView* list : {wnd->m_mainTaskList.Get(), wnd->m_taskList.Get(), wnd->m_achList.Get()})
      for (QVTaskItem* row : list->Rows())
        if (row->data()->id == id) return row;
    return nullptr;
  };
  for (const auto& r : rows) {
    QVTaskItem* row = rowOf(r.task.id);
    ASSERT_NE(row, nullptr) << r.task.id;
    EXPECT_EQ(Text(row->m_taskText), r.text) << r.task.id;
  }
  EXPECT_FLOAT_EQ(rowOf(3001)->m_taskProgress->value(), 0.25f);
  // An achievement's award: small task icons from the left, each with its count.
  engine::GameObject* view = rowOf(3001)->m_rewardItemNode->gameObject()->FindChild("awardView");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->childCount(), 2u);
  const std::pair<float, const char*> icons[] = {{65, "900"}, {195, "1"}};
  for (size_t k = 0; k < 2; ++k) {
    engine::GameObject* icon = view->children()[k];
    auto* slot = icon->GetComponent<QVTaskItemSlot>();
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->m_taskIconSet);
    EXPECT_FLOAT_EQ(icon->transform().localPosition.x, icons[k].first);
    EXPECT_EQ(Text(slot->m_taskIconSet->m_amountLabel), icons[k].second);
  }
  // A target of 0 leaves the achievement's bar empty; a daily condition of
  // neither text form keeps the row's own text.
  auto daily = QVTaskModelManager::GetInstance()->Get(101);
  ASSERT_TRUE(daily);
  const std::string condition = daily->conditionType;
  daily->conditionType = "QuestType_15";
  Deliver(8003, {testkit::DevTask(3001, 3, 201, 2, 0, 0), testkit::DevTask(2001, 2, 101, 2, 3, 0)}, 0, 0, 3);
  daily->conditionType = condition;
  EXPECT_EQ(Text(rowOf(3001)->m_taskText), "Win 4 battles in tall grass. (2 / 4)");
  EXPECT_FLOAT_EQ(rowOf(3001)->m_taskProgress->value(), 0.0f);
  EXPECT_EQ(Text(rowOf(2001)->m_taskText), fromAsset);

  // The main panel follows the chosen row: a finished task can be walked to,
  // a running one not yet.
  QVMainTaskPanel* mainPanel = wnd->m_mainTaskPanel.Get();
  engine::GameObject* go = mainPanel->m_getAwardBtn.Get();
  const struct {
    Task task;
    int32_t index;
    bool enabled;
  } mains[] = {{testkit::DevTask(1001, 1, 1, 1, 1, 0), 3, true},
               {testkit::DevTask(1001, 1, 1, 0, 1, 0), 1, false},
               {testkit::DevTask(1001, 1, 1, 1, 1, 2), 1, false}};  // locked, though fulfilled
  for (const auto& m : mains) {
    Deliver(8003, {m.task}, 0, 0, 3);
    QVTaskItem* row = rowOf(1001);
    ASSERT_NE(row, nullptr) << m.task.state;
    ASSERT_TRUE(Tap(row->m_selfBtn.Get()));
    EXPECT_EQ(Text(mainPanel->m_textLabel), "Talk to Professor Brindle.");
    EXPECT_EQ(QVTaskBtn::ShownState(go), m.index) << m.task.progress << "/" << m.task.state;
    EXPECT_EQ(go->GetComponent<uikit::BoxCollider>()->enabled(), m.enabled);
    ASSERT_TRUE(row->m_clickSprite);
    EXPECT_TRUE(row->m_clickSprite->activeSelf()) << "the chosen row is marked";
  }
  // Handed in while on show: the panel keeps it, done and disabled.
  Deliver(8003, {testkit::DevTask(1001, 1, 1, 1, 1, 1)}, 0, 0, 3);
  EXPECT_EQ(QVTaskBtn::ShownState(go), 2);
  EXPECT_FALSE(go->GetComponent<uikit::BoxCollider>()->enabled());
  // A locked main row: its button done-looking and dead.
  Deliver(8003, {testkit::DevTask(1002, 1, 2, 0, 1, 2)}, 0, 0, 3);
  QVTaskItem* locked = rowOf(1002);
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(QVTaskBtn::ShownState(locked->m_taskBtn.Get()), 2);
  EXPECT_FALSE(locked->m_taskBtn->GetComponent<uikit::BoxCollider>()->enabled());

  // At level 10 the daily tab opens with its award counter; three of three
  // daily tasks claim the award.
  QVPlayer::sharedInstance()->SetLv(10);
  ASSERT_TRUE(Tap(wnd->m_taskBtn.Get()));
  EXPECT_TRUE(shown("DayList"));
  EXPECT_FALSE(shown("MainList"));
  EXPECT_TRUE(shown("Tabs/DayBtn/Checkmark"));
  EXPECT_FALSE(shown("Tabs/DayBtn/Background"));
  EXPECT_TRUE(shown("Tabs/MainBtn/Background"));
  QVTaskPanel* dayPanel = wnd->m_taskPanel.Get();
  EXPECT_EQ(Text(dayPanel->m_tastAwardCount), "3/3");
  EXPECT_EQ(QVTaskBtn::ShownState(dayPanel->m_getAwardBtn.Get()), 3);
  EXPECT_FALSE(dayPanel->m_lockPanel->activeSelf());
  const size_t claims = Sent(8004);
  ASSERT_TRUE(Tap(dayPanel->m_getAwardBtn.Get()));
  EXPECT_TRUE(FramesUntil([&] { return Sent(8004) == claims + 1 && HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(PopupText(), "Daily reward claimed.");

  // The day's countdown, and one reload when the server's day turns.
  {
    ClockAt clock(int64_t{1580486399000});  // 2020-01-31 23:59:59 on the server's clock (GMT+8)
    engine::Engine::RunFrame();
    EXPECT_EQ(Text(dayPanel->m_taskTimeText), "00:00:01");
    const size_t reloads = Sent(8001);
    clock.Set(int64_t{1580486400500});  // half a second past its midnight
    engine::Engine::RunFrame();
    EXPECT_EQ(Text(dayPanel->m_taskTimeText), "23:59:59");
    EXPECT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    engine::Engine::RunFrame();
    EXPECT_EQ(Sent(8001), reloads + 1);
  }
}

// A daily row's text by its condition kind: every kind of the progress form
// shows the count, the one plain kind only the description, any other kind
// keeps the row's own text.
TEST_F(TaskTest, ADailyRowsTextFollowsItsConditionKind) {
  QVTaskWindow* wnd = OpenWindow(CityWithTasks());
  ASSERT_NE(wnd, nullptr);
  const std::string fromAsset = Text(ChildLabel(wnd->gameObject(), "DayList/Item/Text"));
  auto daily = QVTaskModelManager::GetInstance()->Get(101);
  ASSERT_TRUE(daily);
  const std::string condition = daily->conditionType;
  const std::string desc = "Catch 3 wild creatures.";
  std::vector<std::pair<std::string, std::string>> cases;
  for (int n : {1, 3, 5, 6, 7, 8, 9, 10, 11, 13, 14, 16, 17, 19, 20, 21, 22, 26, 28, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
                44, 50, 51, 52}) {
    char kind[16];
    std::snprintf(kind, sizeof kind, "QuestType_%02d", n);
    cases.emplace_back(kind, desc + " (1 / 3)");
  }
  cases.emplace_back("QuestType_02", desc);
  for (const char* other : {"QuestType_04", "QuestType_15", "QuestType_53", "QuestType_78", ""})
    cases.emplace_back(other, fromAsset);
  for (const auto& [kind, text] : cases) {
    daily->conditionType = kind;
    Deliver(8003, {testkit::DevTask(2001, 2, 101, 1, 3, 0)});
    QVTaskItem* row = nullptr;
    for (QVTaskItem* r : wnd->m_taskList->Rows())
      if (r->data()->id == 2001) row = r;
    ASSERT_NE(row, nullptr) << kind;
    EXPECT_EQ(Text(row->m_taskText), text) << kind;
  }
  daily->conditionType = condition;
}

// A daily row's button by the task's state, progress and whether its kind
// has somewhere to go.
TEST_F(TaskTest, ADailyRowsButtonFollowsStateProgressAndJump) {
  QVTaskWindow* wnd = OpenWindow(CityWithTasks());
  ASSERT_NE(wnd, nullptr);
  auto daily = QVTaskModelManager::GetInstance()->Get(101);
  ASSERT_TRUE(daily);
  const std::string condition = daily->conditionType;
  const char* kJump = "QuestType_06";    // the world map
  const char* kNoJump = "QuestType_05";  // hand creatures over
  const struct {
    int32_t state, progress, target;
    const char* kind;
    int32_t index;
    bool enabled;
  } cases[] = {
      {1, 3, 3, kJump, 2, false},   {0, 4, 3, kNoJump, 3, true}, {0, 3, 3, kJump, 3, true},
      {0, 1, 3, kJump, 1, true},    {0, 1, 3, kNoJump, 0, false}, {0, 5, 0, kJump, 1, true},
      {2, 0, 3, kJump, 1, false},   {2, 0, 3, kNoJump, 0, false}, {3, 3, 3, kJump, 1, false},
  };
  for (const auto& c : cases) {
    daily->conditionType = c.kind;
    Deliver(8003, {testkit::DevTask(2001, 2, 101, c.progress, c.target, c.state)});
    QVDayTaskItem* row = nullptr;
    for (QVTaskItem* r : wnd->m_taskList->Rows())
      if (r->data()->id == 2001) row = dynamic_cast<QVDayTaskItem*>(r);
    ASSERT_NE(row, nullptr) << c.state << " " << c.progress << "/" << c.target;
    engine::GameObject* btn = row->m_taskBtn.Get();
    EXPECT_EQ(QVTaskBtn::ShownState(btn), c.index) << c.state << " " << c.progress << "/" << c.target << " " << c.kind;
    EXPECT_EQ(btn->GetComponent<uikit::BoxCollider>()->enabled(), c.enabled)
        << c.state << " " << c.progress << "/" << c.target << " " << c.kind;
    if (engine::GameObject* ok = row->m_okSprite.Get()) {
      EXPECT_EQ(ok->activeSelf(), c.index == 2) << c.state;
      EXPECT_EQ(btn->activeSelf(), c.index != 2) << c.state;
    }
  }
  daily->conditionType = condition;
}

// The quest table read again (a second login) renews the daily and
// achievement configs the task window reads, not only the task models.
TEST_F(TaskTest, ATableReadAgainRenewsTheDailyAndAchievementConfigs) {
  QVCityMainScreen* city = CityWithTasks();
  QVTaskDataMgr& tables = *QVTaskDataMgr::SharedInstance();
  // The configs as an earlier table had them.
  tables.m_questCntx->m_dailyList.at(0).dailyQuestTotalCount = 99;
  tables.m_questCntx->m_achievementList.emplace_back();
  QVDailyQuestConfig::GetInstance()->LoadData();
  QVAchievementQuestConfig::GetInstance()->LoadData();
  ASSERT_EQ(QVAchievementQuestConfig::GetInstance()->maxIndex(), 3);
  tables.LoadLocalData();
  EXPECT_EQ(QVAchievementQuestConfig::GetInstance()->maxIndex(), 2);

  QVTaskWindow* wnd = OpenWindow(city);
  ASSERT_NE(wnd, nullptr);
  QVPlayer::sharedInstance()->SetLv(10);
  ASSERT_TRUE(Tap(wnd->m_taskBtn.Get()));
  Deliver(8003, {}, 0, 0, 2);
  EXPECT_EQ(Text(wnd->m_taskPanel->m_tastAwardCount), "2/3");
}

TEST_F(TaskTest, AchievementStagesClampToTheLastRow) {
  QVCityMainScreen* city = CityWithTasks();
  QVTaskWindow* wnd = OpenWindow(city);
  ASSERT_NE(wnd, nullptr);
  QVAchPanel* panel = wnd->m_achPanel.Get();
  ASSERT_EQ(QVAchievementQuestConfig::GetInstance()->maxIndex(), 2);
  for (int32_t stage : {2, 3, 7}) {
    panel->InitView(59, stage);
    EXPECT_EQ(panel->achMaxCount, 60) << stage;
    EXPECT_EQ(Text(panel->m_needCountLabel), "60") << stage;
    EXPECT_FALSE(QVAchPanel::CheckAchCanGet(59, stage));
    EXPECT_TRUE(QVAchPanel::CheckAchCanGet(60, stage));
  }
  const size_t before = Sent(8005);
  ASSERT_TRUE(Tap(wnd->m_achBtn.Get()));
  panel->OnBtnClick();  // below the threshold
  EXPECT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(Sent(8005), before);
  const std::pair<int32_t, const char*> tiers[] = {{0, "task_ach_silver"}, {1, "task_ach_silver"}, {2, "task_ach_bronze"},
                                                    {3, "task_ach_gold"},   {4, "task_ach_platina"}, {5, "task_ach_diamond"}};
  for (const auto& [quality, sprite] : tiers) EXPECT_EQ(QVAchTaskItem::TierSprite(quality), sprite);
}

TEST_F(TaskTest, SubmissionListsCreaturesOutsideTheTeamsAndHandsThemInAfterTheReward) {
  const int32_t species = 1001;
  LogIn([&](testkit::DevAccount& acc) {
    acc.tasks.tasks = testkit::DevTaskState::SampleTasks();
    acc.game.creatures.clear();  // these three are all she holds
    for (int i = 0; i < 3; ++i) {
      protocol::Card c = testkit::DevStarterCard(species);
      c.id = 77001 + i;
      acc.game.creatures.push_back(c);
    }
  });
  MakeCity();
  ASSERT_TRUE(FramesUntil([] { return Ctl()->taskList.count() > 0 && HttpMgr::m_self->PendingCount() == 0; }));
  QVTeamsData* teams = QVTeamsData::SharedInstance();
  teams->GetPveTeamInfo().m_heroList = {{1, 77001}};
  teams->GetRealPvpTeamInfo().m_heroList = {{1, 77002}};
  QVTaskSubmitWindow* wnd = QVTaskSubmitWindow::Create(species, 2, 1001);
  ASSERT_NE(wnd, nullptr);
  engine::Engine::RunFrame();
  std::vector<QVTaskSubmitCardItem*> rows = wnd->Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->m_cardSerdId, 77003);
  EXPECT_EQ(Text(wnd->m_submitNumLabel), uikit::Localization::Format("SUBMIT_PET_NUM", 2));
  // The confirm refuses with nothing ticked.
  ASSERT_TRUE(Tap(wnd->m_confirmBtn.Get()));
  EXPECT_EQ(PopupText(), uikit::Localization::Get("No_Choice_Pet"));
  ASSERT_TRUE(Tap(rows[0]->gameObject()));
  EXPECT_EQ(Text(wnd->m_submitNumLabel), uikit::Localization::Format("SUBMIT_PET_NUM", 1));
  wnd->m_needCount = 1;  // one more tick is one too many
  rows[0]->m_isOnclick = false;
  ASSERT_TRUE(Tap(rows[0]->gameObject()));
  EXPECT_EQ(PopupText(), uikit::Localization::Get("ENOUGH_SUBMIT"));
  rows[0]->m_isOnclick = true;
  wnd->m_needCount = 2;

  // Confirm hands in the tracker's task; the creature leaves the store only
  // when the reward window closes.
  ASSERT_TRUE(Tap(wnd->m_confirmBtn.Get()));
  ASSERT_TRUE(Replied(8002));
  const auto acc = *dev.Account(kAccount);
  ASSERT_EQ(acc.tasks.handIns.size(), 1u);
  EXPECT_EQ(acc.tasks.handIns[0].id, 1001);
  EXPECT_EQ(acc.tasks.handIns[0].usingIds, (std::vector<int64_t>{77003}));
  EXPECT_NE(QVCharacterDataMgr::SharedInstance()->GetPbCharacter(int64_t{77003}), nullptr);
  for (int taps = 0; taps < 20 && !QVTaskRewardWindow::Current(); ++taps) engine::Engine::RunFor(0.5);
  ASSERT_NE(QVTaskRewardWindow::Current(), nullptr);
  ASSERT_TRUE(Tap(QVTaskRewardWindow::Current()->m_coverBackg.Get()));
  EXPECT_EQ(QVCharacterDataMgr::SharedInstance()->GetPbCharacter(int64_t{77003}), nullptr);
}

// A map reached by a teleport towards an NPC hands the walk to the main
// task when the NPC is the task's: the fulfilled task with no NPC to visit
// is handed in; any other NPC stays the map's walk.
TEST_F(TaskTest, AMapReachedForTheMainTasksNpcHandsTheWalkToTheTask) {
  CityWithTasks();
  QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
  const auto main = Ctl()->getCurrentMainTesk();
  ASSERT_TRUE(main.has_value());
  auto model = QVTaskModelManager::GetInstance()->Get(main->taskId);
  ASSERT_NE(model, nullptr);
  const int32_t args = model->conditionArgs, complete = model->completeNpc;
  model->conditionArgs = 97002;
  model->completeNpc = 0;
  ASSERT_TRUE(QVTaskView::Installed());
  EXPECT_FALSE(QVTaskView::Get().MainTaskPathFinding(97003));
  EXPECT_EQ(Sent(8002), 0u);
  EXPECT_TRUE(QVTaskView::Get().MainTaskPathFinding(97002));
  EXPECT_TRUE(Replied(8002));
  EXPECT_EQ(Sent(8002), 1u);
  model->conditionArgs = args;
  model->completeNpc = complete;
}

TEST_F(TaskTest, TargetsHandInWalkOrTriggerByDistanceAndGateJumps) {
  CityWithTasks();
  QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
  // Fulfilled, no NPC to visit: handed in at once.
  Ctl()->TaskPathFinding(Ctl()->getCurrentMainTesk());
  EXPECT_TRUE(Replied(8002));
  EXPECT_EQ(Sent(8002), 1u);

  // An NPC the scene table does not know: near enough it is triggered, else
  // the walk is asked for (and refused, so the state stays).
  auto model = QVTaskModelManager::GetInstance()->Get(2);
  const int32_t npcId = 97001;
  const int32_t args = model->conditionArgs;
  model->conditionArgs = npcId;
  auto* trainer = engine::GameObject::Create("Trainer")->AddComponent<QVPlayerControllerEntity>();
  auto* npcGo = engine::GameObject::Create("Npc");
  npcGo->AddComponent<QVNpc>()->m_NpcId = npcId;
  Task running = testkit::DevTask(1002, 1, 2, 1, 1, 0);
  model->completeNpc = npcId;
  for (const auto& [distance, triggered] : std::vector<std::pair<float, bool>>{{1.4f, true}, {1.5f, false}}) {
    QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
    trainer->transform().SetPosition({0, 0, 0});
    npcGo->transform().SetPosition({distance, 0, 0});
    Ctl()->TaskPathFinding(running);
    EXPECT_EQ(QVSceneDataMgr::playerState == QVSceneDataMgr::PlayerState::TaskPathfinding ||
                  QVSceneDataMgr::playerState == QVSceneDataMgr::PlayerState::Dialog,
              triggered)
        << distance;
  }
  model->conditionArgs = args;
  model->completeNpc = 20001;

  QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
  QVTaskModel egg;
  egg.conditionType = "QuestType_39";
  EXPECT_FALSE(Ctl()->JumpToTaskTarget(&egg)) << "the egg opens at level 20";
  EXPECT_EQ(PopupText(), uikit::Localization::Format("FUNCTION_OPEN", uikit::Localization::Get("WONDER_EXCHANGE"), 20));
  QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::EnterBattle;
  EXPECT_TRUE(Ctl()->JumpToTaskTarget(&egg));
  QVTaskModel walk;
  walk.conditionType = "QuestType_08";
  EXPECT_FALSE(QVTaskController::ChechJump(&walk));
}

// Every condition kind of the jump table, by whether it closes the task
// window (true) or keeps it under what it opened (false).
TEST_F(TaskTest, EachJumpKindClosesTheTaskWindowOrKeepsIt) {
  CityWithTasks();
  QVUIDataMgr* ui = QVUIDataMgr::Instance();
  const bool exchangeOpen = ui->GetActivityOpenLv(800300010);
  const bool eggOpen = ui->GetActivityOpenLv(800300013);
  const bool teamsOpen = ui->GetActivityOpenLv(800300026);
  const std::pair<const char*, bool> cases[] = {
      {"QuestType_49", true},  {"QuestType_11", false}, {"QuestType_14", false}, {"QuestType_13", true},
      {"QuestType_15", true},  {"QuestType_51", true},  {"QuestType_16", true},  {"QuestType_25", true},
      {"QuestType_37", true},  {"QuestType_38", true},  {"QuestType_40", false}, {"QuestType_41", false},
      {"QuestType_42", false}, {"QuestType_39", eggOpen}, {"QuestType_47", eggOpen}, {"QuestType_52", true},
      {"QuestType_50", true},  {"QuestType_08", false}, {"QuestType_48", false}, {"QuestType_09", false},
      {"QuestType_78", teamsOpen}, {"QuestType_06", false}, {"QuestType_19", false}, {"QuestType_22", false},
      {"QuestType_34", false}, {"QuestType_45", false}, {"QuestType_46", false}, {"QuestType_20", false},
      {"QuestType_28", false}, {"QuestType_43", false}, {"QuestType_44", false}, {"QuestType_17", true},
      {"QuestType_02", false}, {"QuestType_99", false}, {"", false}};
  for (const auto& [kind, closes] : cases) {
    QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
    QVTaskModel model;
    model.questId = 1;
    model.conditionType = kind;
    EXPECT_EQ(Ctl()->JumpToTaskTarget(&model), closes) << kind;
    engine::Engine::RunFrame();
  }
  // The locked kinds say so in the popup.
  if (!exchangeOpen) {
    QVTaskModel exchange;
    exchange.conditionType = "QuestType_41";
    QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
    Ctl()->JumpToTaskTarget(&exchange);
    EXPECT_EQ(PopupText(), uikit::Localization::Format("FUNCTION_OPEN", uikit::Localization::Get("WONDER_EXCHANGE"),
                                                       ui->GetActivityOpenLvs(800300010)));
  }
  if (!teamsOpen) {
    QVTaskModel teams;
    teams.conditionType = "QuestType_78";
    QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
    Ctl()->JumpToTaskTarget(&teams);
    EXPECT_EQ(PopupText(), uikit::Localization::Format("ACTIVITY_TITLE_586", ui->GetActivityOpenLvNum(800300026)));
  }
  // In a battle or walking back nothing opens and the window closes.
  for (auto state : {QVSceneDataMgr::PlayerState::EnterBattle, QVSceneDataMgr::PlayerState::Backing}) {
    QVSceneDataMgr::playerState = state;
    QVTaskModel model;
    model.conditionType = "QuestType_40";
    EXPECT_TRUE(Ctl()->JumpToTaskTarget(&model));
  }
}

class BountyTest : public TaskTest {
 protected:
  QVRewardTaskWindow* OpenBounties() {
    CityWithTasks();
    QVRewardTaskWindow* wnd = QVRewardTaskWindow::Create();
    EXPECT_NE(wnd, nullptr);
    engine::Engine::RunFrame();
    return wnd;
  }
  // The server has had `n` requests of the id and the client is idle.
  bool Answered(int32_t id, size_t n) {
    return FramesUntil([&] { return Sent(id) == n && HttpMgr::m_self->PendingCount() == 0; });
  }
  // Taps a row's button and answers the dialog when one comes.
  void Press(QVRewardTaskWindow* wnd, int slot) {
    engine::GameObject* b = wnd->rewardTaskItemList[slot - 1]->btnSprite.Get();
    ASSERT_TRUE(Tap(b)) << HitPath(b);
  }
  std::string QueryText() {
    QVQueryWindow* q = QVQueryWindow::m_self;
    return q && q->gameObject()->activeSelf() && q->m_content ? q->m_content->text() : std::string();
  }
};

TEST_F(BountyTest, AcceptingWhileAnotherRunsNamesBothRunningFirst) {
  QVRewardTaskWindow* wnd = OpenBounties();
  ASSERT_TRUE(wnd->rewardTaskItemList[0]->m_TaskData);
  Press(wnd, 1);
  ASSERT_TRUE(Answered(8006, 1));
  ASSERT_TRUE(FramesUntil([] { return Ctl()->IsAcceptRewardTask().has_value(); }));
  EXPECT_EQ(Ctl()->IsAcceptRewardTask()->id, 1);
  Press(wnd, 2);
  ASSERT_TRUE(FramesUntil([&] { return !QueryText().empty(); }));
  EXPECT_EQ(QueryText(), uikit::Localization::Format("TASK_ACCEPT_REWARD_TIPS", "Moss Patrol", "Lantern Errand"));
  engine::Engine::RunFor(1);  // the dialog's opening
  ASSERT_TRUE(Tap(QueryConfirm()));
  ASSERT_TRUE(Answered(8006, 2));
  ASSERT_TRUE(FramesUntil([] { return Ctl()->IsAcceptRewardTask() && Ctl()->IsAcceptRewardTask()->id == 2; }));
  EXPECT_EQ(Sent(8006), 2u);

}

// A refused bounty request lets the next one go; the board shows a refused
// refresh in the server's own words.
TEST_F(BountyTest, ARefusedRequestLetsTheNextOneGo) {
  QVRewardTaskWindow* wnd = OpenBounties();
  const std::string refusal = "Board [b]closed[/b] <i>today</i>";
  auto refresh = [&] {
    ASSERT_TRUE(Tap(wnd->refreshBtn.Get()));
    ASSERT_TRUE(FramesUntil([] { return QueryConfirm() != nullptr; }));
    engine::Engine::RunFor(1);  // the dialog's opening
    ASSERT_TRUE(Tap(QueryConfirm()));
  };
  auto accept = [&] { Press(wnd, 1); };
  struct Case {
    int32_t id;
    std::function<void()> ask;
    const char* shown;  // the toast after the refusal, null: not the board's to show
  };
  const Case cases[] = {{QVTaskController::kRefreshReward, refresh, "Board [b]closed[/b] <i>today</i>"},
                        {QVTaskController::kAcceptReward, accept, nullptr}};
  for (const Case& c : cases) {
    dev.RefuseNext(c.id, refusal);
    c.ask();
    ASSERT_TRUE(Answered(c.id, 1)) << c.id;
    if (c.shown) { EXPECT_EQ(PopupText(), uikit::EscapeMarkup(c.shown)) << c.id; }
    EXPECT_FALSE(Ctl()->IsBountyWaiting()) << c.id;
    c.ask();
    ASSERT_TRUE(Answered(c.id, 2)) << c.id << ": the request after a refusal is sent";
  }
}

TEST_F(BountyTest, RefreshOffersFreeRefreshesFirstThenThePrice) {
  auto& prices = QVVipLocalDataMgr::GetInstance()->m_vipTimeToPriceList;
  const auto saved = prices;
  for (auto& row : prices) row.m_rewardQuestPrice = row.m_actionTimes <= 2 ? 0 : 15 * row.m_actionTimes;
  QVRewardTaskWindow* wnd = OpenBounties();
  const std::tuple<int32_t, std::string> cases[] = {{1, uikit::Localization::Format("TASK_REFRESH_FREE_TIPS", 1, 2)},
                                                    {2, uikit::Localization::Format("TASK_REFRESH_TIPS", 45)}};
  for (const auto& [used, text] : cases) {
    Deliver(8003, Ctl()->GetAllRewardTask(), 0, used);
    ASSERT_TRUE(Tap(wnd->refreshBtn.Get()));
    ASSERT_TRUE(FramesUntil([&] { return !QueryText().empty(); }));
    EXPECT_EQ(QueryText(), text) << used;
    QVQueryWindow::HideWindowProc();
    engine::Engine::RunFor(1);
  }
  prices = saved;
}

// A refresh offers bounties drawn from the task table, none twice, each
// reading its row's name and asking its row's count.
TEST_F(BountyTest, ARefreshDrawsItsOffersFromTheTaskTable) {
  QVRewardTaskWindow* wnd = OpenBounties();
  auto offers = [wnd] {
    std::vector<QVRewardTaskItem*> rows;
    for (const engine::Handle<QVRewardTaskItem>& row : wnd->rewardTaskItemList)
      if (row && row->m_TaskData && row->m_TaskData->state == 2) rows.push_back(row.Get());
    return rows;
  };
  std::set<int32_t> before;
  for (QVRewardTaskItem* row : offers()) before.insert(row->m_TaskData->taskId);
  ASSERT_TRUE(Tap(wnd->refreshBtn.Get()));
  ASSERT_TRUE(FramesUntil([&] { return !QueryText().empty(); }));
  engine::Engine::RunFor(1);  // the dialog's opening
  ASSERT_TRUE(Tap(QueryConfirm()));
  ASSERT_TRUE(Answered(8008, 1));
  engine::Engine::RunFrame();
  std::set<int32_t> after;
  for (QVRewardTaskItem* row : offers()) {
    const auto* quest = QVTaskDataMgr::SharedInstance()->GetTaskItemInfo(row->m_TaskData->taskId);
    ASSERT_NE(quest, nullptr) << row->m_TaskData->taskId;
    EXPECT_EQ(quest->questType, 4);
    EXPECT_EQ(row->taskName->text(), quest->questName);
    EXPECT_EQ(row->m_TaskData->target, quest->conditionArgsNum) << quest->questName;
    EXPECT_TRUE(after.insert(quest->questId).second) << quest->questName << " offered twice";
  }
  EXPECT_EQ(after.size(), 4u);
  EXPECT_NE(after, before);
}

TEST_F(BountyTest, FinishingARunningBountyAtOnceAsksThePriceOfItsQuality) {
  auto& prices = QVVipLocalDataMgr::GetInstance()->m_vipTimeToPriceList;
  const auto saved = prices;
  for (auto& row : prices) row.m_fastfFinishStarPrice = 7 * row.m_actionTimes;
  QVRewardTaskWindow* wnd = OpenBounties();
  Press(wnd, 1);
  ASSERT_TRUE(Answered(8006, 1));
  ASSERT_TRUE(FramesUntil([] { return Ctl()->IsAcceptRewardTask().has_value(); }));
  const auto& info = wnd->rewardTaskItemList[0]->m_LocalTaskInfo;
  ASSERT_TRUE(info && info->questQuality >= 1);
  Press(wnd, 1);
  ASSERT_TRUE(FramesUntil([&] { return !QueryText().empty(); }));
  EXPECT_EQ(QueryText(), uikit::Localization::Format("TASK_QUICK_FINISH_TIPS", 7 * info->questQuality));
  prices = saved;
}

// Past the free refreshes the board asks the table's price of the next one,
// and that is what the refresh takes, shown at once.
TEST_F(BountyTest, ARefreshPastTheFreeOnesTakesThePriceItAsks) {
  const int32_t free = QVRewardTaskWindow::FreeRefreshes();
  ASSERT_GT(free, 0);
  CityWithTasks([free](testkit::DevAccount& a) {
    a.tasks.optionalRefreshCount = free;
    a.game.crystal = 500;
  });
  QVRewardTaskWindow* wnd = QVRewardTaskWindow::Create();
  ASSERT_NE(wnd, nullptr);
  engine::Engine::RunFrame();
  const int32_t price = QVRewardTaskWindow::RefreshPrice(free);
  ASSERT_GT(price, 0);
  ASSERT_TRUE(Tap(wnd->refreshBtn.Get()));
  ASSERT_TRUE(FramesUntil([&] { return !QueryText().empty(); }));
  EXPECT_EQ(QueryText(), uikit::Localization::Format("TASK_REFRESH_TIPS", price));
  engine::Engine::RunFor(1);  // the dialog's opening
  ASSERT_TRUE(Tap(QueryConfirm()));
  ASSERT_TRUE(Answered(QVTaskController::kRefreshReward, 1));
  EXPECT_EQ(dev.Account(kAccount)->game.crystal, 500 - price);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), 500 - price);
}

TEST_F(BountyTest, AtTenHandedInNoButtonSends) {
  QVRewardTaskWindow* wnd = OpenBounties();
  Deliver(8003, Ctl()->GetAllRewardTask(), 10, 0);
  const size_t before = dev.GameRequestLog().size();
  ASSERT_TRUE(Tap(wnd->refreshBtn.Get()));
  EXPECT_EQ(PopupText(), uikit::Localization::Get("TASK_ALL_FINISH_TIPS"));
  for (int slot = 1; slot <= 4; ++slot) Press(wnd, slot);
  engine::Engine::RunFor(1);
  EXPECT_EQ(dev.GameRequestLog().size(), before);
  EXPECT_EQ(QueryText(), "");
}

}  // namespace
}  // namespace city_test
