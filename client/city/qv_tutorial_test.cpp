// The guides: selection over a small table, the overlay's geometry, and the
// sample forced guide played by taps in the city against the dev server.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "client/startup/city_test_support.h"
#include "client/city/qv_city_manager.h"
#include "client/city/qv_city_task_window.h"
#include "client/city/qv_task_controller.h"
#include "client/city/qv_tutorial_data_mgr.h"
#include "client/city/qv_tutorial_mgr.h"
#include "client/config/qv_localization_test_support.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_utils.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/player/qv_function_open.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_waiting_window.h"
#include "client/world/qv_field_state_panel.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/application.h"
#include "testkit/fake_providers.h"

namespace {

// ---- selection ----

LocalDataProto::QVTutorialInfo Guide(int32_t id, int32_t type, int32_t event, int32_t start) {
  LocalDataProto::QVTutorialInfo g;
  g.m_id = id;
  g.m_type = type;
  g.m_eventType = event;
  g.m_startStepId = start;
  return g;
}

LocalDataProto::QVTutorialStep Step(int32_t id, int32_t next = 0, int32_t scene = 0) {
  LocalDataProto::QVTutorialStep s;
  s.m_id = id;
  s.m_nextStepId = next;
  s.m_actionScene = scene;
  return s;
}

class TutorialDataTest : public testing::Test {
 protected:
  void SetUp() override {
    data->ClearData();
    level = 10;
    QVTaskController::GetInstance(true);
    QVSceneDataMgr::Release();
    // The city's task tracker shows main task 77.
    tracker_ = engine::GameObject::Create("CityTaskWindow");
    engine::GameObject::Create("MainTaskItem", engine::GameObject::Create("Camera", tracker_));
    QVCityTaskWindow* tracker = tracker_->AddComponent<QVCityTaskWindow>();
    protocol::TaskData current;
    current.taskId = 77;
    tracker->MainTask()->m_data = current;
    // Feature 5 is open (a level-gated kind, open from level 0); 6 is unknown.
    QVFunctionSystemActive feature;
    feature.m_systemId = 5;
    feature.m_systemType = QVFunctionOpen::E_SHINNING_EXCHANGE;
    QVFunctionOpenDataMgr::GetInstance()->SetFunctionSystemList({feature});
    // The window stack, empty.
    stack_ = engine::GameObject::Create("UIWindowRoot");
    engine::GameObject::Create("ChildRoot", engine::GameObject::Create("Camera", stack_));
    stack_->AddComponent<QVUIWindowMgr>();
  }
  void TearDown() override {
    engine::DestroyImmediate(tracker_);
    engine::DestroyImmediate(stack_);
    QVFunctionOpenDataMgr::GetInstance()->SetFunctionSystemList({});
    QVConfigTables::Instance().scene.reset();
    QVSceneDataMgr::Release();
    QVTaskController::Get()->taskList.ClearAll();
    data->SetTable({});
    data->ClearData();
  }
  // Tasks of the controller's list, completed.
  static void Done(const std::vector<int32_t>& taskIds) {
    for (int32_t id : taskIds) {
      protocol::TaskData task;
      task.id = id;
      task.taskId = id;
      task.progress = task.target = 1;
      QVTaskController::Get()->taskList.AddOrReplace(task);
    }
  }
  // The trainer stands in a town (or a field).
  static void InTown(bool town) {
    auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>();
    auto& area = scene->m_VXAreaInfoList.emplace_back();
    area.m_id = QVSceneDataMgr::SharedInstance()->currentSceneId();
    area.m_areaType = town ? QVSceneDataMgr::SceneType_Town : QVSceneDataMgr::SceneType_Field;
    QVConfigTables::Instance().scene = scene;
  }
  void Table(std::vector<LocalDataProto::QVTutorialInfo> guides, std::vector<LocalDataProto::QVTutorialStep> steps) {
    LocalDataProto::QVTutoriaContext t;
    t.m_infoList = std::move(guides);
    t.m_stepList = std::move(steps);
    data->SetTable(t);
  }
  static int32_t Id(const QVTutorialInfo* i) { return i ? i->m_id : 0; }
  // A window of the id on top of the stack.
  static void OnTop(int32_t windowId) {
    ASSERT_TRUE(QVUIWindowMgr::CreateWindow(windowId, engine::GameObject::Create("Window" + std::to_string(windowId))));
    ASSERT_NE(QVUIWindowMgr::SharedInstance()->GetTop(), nullptr);
    ASSERT_EQ(QVUIWindowMgr::SharedInstance()->GetTop()->WndID(), windowId);
  }

  QVTutorialDataMgr* data = QVTutorialDataMgr::SharedInstance();
  testkit::FakePlayerView player;
  int32_t& level = player.level;
  engine::GameObject* tracker_ = nullptr;
  engine::GameObject* stack_ = nullptr;
};

TEST_F(TutorialDataTest, CityQueriesTakeTheEarliestGuideOfTheirKind) {
  struct Case {
    const char* what;
    std::vector<LocalDataProto::QVTutorialInfo> guides;
    int32_t forced, weak;  // chosen ids, 0: none
  };
  auto with = [](LocalDataProto::QVTutorialInfo g, auto edit) {
    edit(g);
    return g;
  };
  const std::vector<Case> cases = {
      {"two passing: the earlier", {Guide(11, 1, 1, 1), Guide(12, 1, 1, 1)}, 11, 0},
      {"kinds: forced skips 2, weak skips 1", {Guide(21, 2, 1, 1), Guide(22, 1, 1, 1)}, 22, 21},
      {"type 0 passes both", {Guide(31, 0, 1, 1)}, 31, 31},
      {"no start step", {Guide(41, 1, 1, 0), Guide(42, 1, 1, 1)}, 42, 0},
      {"level too low", {with(Guide(51, 1, 1, 1), [](auto& g) { g.m_characterLvNeed = 11; })}, 0, 0},
      {"task to pass not completed", {with(Guide(61, 1, 1, 1), [](auto& g) { g.m_passQuestNeed = 9; })}, 0, 0},
      {"task to pass completed", {with(Guide(62, 1, 1, 1), [](auto& g) { g.m_passQuestNeed = 8; })}, 62, 0},
      {"previous guide not finished", {with(Guide(71, 1, 1, 1), [](auto& g) { g.m_prevGuideId = 4; })}, 0, 0},
      {"previous guide finished", {with(Guide(72, 1, 1, 1), [](auto& g) { g.m_prevGuideId = 3; })}, 72, 0},
      {"feature 0 without a first step", {Guide(81, 1, 1, 999)}, 81, 0},
      {"feature open, first step missing", {with(Guide(82, 1, 1, 999), [](auto& g) { g.m_activeSystemId = 5; })}, 0, 0},
      {"feature open with its first step", {with(Guide(83, 1, 1, 1), [](auto& g) { g.m_activeSystemId = 5; })}, 83, 0},
      {"feature locked", {with(Guide(84, 1, 1, 1), [](auto& g) { g.m_activeSystemId = 6; })}, 0, 0},
      {"finished", {Guide(3, 1, 1, 1)}, 0, 0},
  };
  Done({8});
  for (const Case& c : cases) {
    data->ClearData();
    data->AddFinishedTrlId(3);
    Table(c.guides, {Step(1)});
    EXPECT_EQ(Id(data->GetCityCanDoInfo(true)), c.forced) << c.what;
    EXPECT_EQ(Id(data->GetCityCanDoInfo(false)), c.weak) << c.what;
  }
}

TEST_F(TutorialDataTest, BattleQueriesMatchLevelTaskAndStartStep) {
  auto level5 = Guide(1, 1, 3, 1);
  level5.m_enterBattleLevel = 5;
  auto anyLevel = Guide(2, 1, 3, 1);
  anyLevel.m_battleQuestNeed = 77;
  auto notCurrent = Guide(3, 1, 3, 1);
  notCurrent.m_battleQuestNeed = 78;
  Table({notCurrent, level5, anyLevel, Guide(4, 2, 2, -1), Guide(5, 1, 2, -1)}, {Step(1)});
  EXPECT_EQ(Id(data->GetBattleStartCanDoInfo(5, true)), 1);
  EXPECT_EQ(Id(data->GetBattleStartCanDoInfo(6, true)), 2);
  EXPECT_EQ(Id(data->GetBattleStartCanDoInfo(0, false)), 0);
  // Battle end: never a weak guide; a start step of -1 passes.
  EXPECT_EQ(Id(data->GetBattleEndCanDoInfo()), 5);
}

TEST_F(TutorialDataTest, FirstStepScreenAndFinishedLists) {
  Table({Guide(1, 1, 1, 10), Guide(2, 1, 1, 20), Guide(3, 1, 1, 30)},
        {Step(10, 11, 1), Step(11), Step(20, 0, 2), Step(30, 0, 0)});
  const QVTutorialInfo* city = data->GetInfo(1);
  InTown(false);
  EXPECT_EQ(data->GetFirstStep(city)->m_id, 10);
  InTown(true);
  EXPECT_EQ(data->GetFirstStep(city)->m_id, 11);  // skipped only in a town
  EXPECT_EQ(data->GetFirstStep(data->GetInfo(2))->m_id, 20);
  // Scene 1: an empty stack; 2: the world map on top; 0: anywhere.
  EXPECT_TRUE(data->CheckIfFirstStepCanDo(city));
  EXPECT_FALSE(data->CheckIfFirstStepCanDo(data->GetInfo(2)));
  OnTop(50);
  EXPECT_FALSE(data->CheckIfFirstStepCanDo(city));
  EXPECT_TRUE(data->CheckIfFirstStepCanDo(data->GetInfo(2)));
  OnTop(63);
  EXPECT_FALSE(data->CheckIfFirstStepCanDo(data->GetInfo(2)));
  EXPECT_TRUE(data->CheckIfFirstStepCanDo(data->GetInfo(3)));

  protocol::GuideInfoSC reply;
  reply.guideIds = {1, 800100034};
  reply.setpIds = {10};
  reply.skipGuide = true;
  data->UpdateFinishedList(reply);
  data->UpdateFinishedList(reply);
  EXPECT_EQ(data->m_finishedTrlIdList, (std::vector<int32_t>{1, 800100034, 1, 800100034}));
  EXPECT_TRUE(data->IsTutorialFinished(1) && data->IsStepFinished(10) && data->IsSkipTutorial);
  EXPECT_TRUE(data->IsAllGuideFinished());
  EXPECT_FALSE(QVTutorialDataMgr::IsFinalForceGuide(nullptr));
  EXPECT_FALSE(QVTutorialDataMgr::CheckIfCanDoNextGuideWhenFinished(nullptr));
  data->ClearData();
  EXPECT_FALSE(data->IsTutorialFinished(1));
}

// On a multi-language channel a step text is a key of the config texts.
TEST_F(TutorialDataTest, OnAMultiLanguageChannelStepTextsAreKeysOfTheConfigTexts) {
  LocalDataProto::QVTutorialStep gate = Step(10, 11), walk = Step(11);
  gate.m_desc = "GUIDE_GATE";
  walk.m_desc = "Walk on";  // no row: kept as stored
  testkit::FakePlatformView platform;  // locale en_US
  const ScopedConfigTexts texts({{"GUIDE_GATE", "Tap the gate"}});
  QVPlatformDataMgr::SharedInstance()->SetMultiLang(true);
  Table({Guide(1, 1, 1, 10)}, {gate, walk});
  QVPlatformDataMgr::SharedInstance()->SetMultiLang(false);
  EXPECT_EQ(data->GetStep(10)->m_desc, "Tap the gate");
  EXPECT_EQ(data->GetStep(11)->m_desc, "Walk on");
}

// In the fake-content mode a step with a fake text shows it; one without
// keeps its own.
TEST_F(TutorialDataTest, TheFakeContentModeSwapsOnlyTheStepsThatHaveAFakeText) {
  LocalDataProto::QVTutorialStep gate = Step(10, 11), walk = Step(11);
  gate.m_desc = "Tap the gate";
  gate.m_descFake = "Tap the door";
  walk.m_desc = "Walk on";
  Table({Guide(1, 1, 1, 10)}, {gate, walk});
  QVPlatformDataMgr* platform = QVPlatformDataMgr::SharedInstance();
  const bool oldAccount = QVLoginWindow::m_staIsOldAccount;
  data->ChangeContentToFake();
  EXPECT_EQ(data->GetStep(10)->m_desc, "Tap the gate");  // not in the fake-content mode
  platform->ParseConfig("isDoubleModels = true\n");
  QVLoginWindow::m_staIsOldAccount = false;
  ASSERT_TRUE(platform->IsFakeModel());
  data->ChangeContentToFake();
  EXPECT_EQ(data->GetStep(10)->m_desc, "Tap the door");
  EXPECT_EQ(data->GetStep(11)->m_desc, "Walk on");
  platform->ParseConfig("isDoubleModels = false\n");
  QVLoginWindow::m_staIsOldAccount = oldAccount;
}

// ---- overlay geometry ----

TEST(TutorialOverlayTest, ScreenPixelsToOverlayUnitsAndArrows) {
  const ScreenAspect before = QVUtils::m_staScreenAspect;
  engine::Screen::SetResolution(1280, 720, false);
  QVUtils::m_staScreenAspect = ScreenAspect::E_16_9;
  engine::Vector3 p = QVTutorialOverlay::ToOverlay(640, 360);
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, 0);
  p = QVTutorialOverlay::ToOverlay(740, 410);
  EXPECT_FLOAT_EQ(p.x, 100);
  EXPECT_FLOAT_EQ(p.y, 50);
  QVUtils::m_staScreenAspect = ScreenAspect::E_4_3;
  p = QVTutorialOverlay::ToOverlay(740, 410);
  EXPECT_FLOAT_EQ(p.x, 100);  // only y scales
  EXPECT_NEAR(p.y, 50 * 4.0f / 3, 1e-3);
  QVUtils::m_staScreenAspect = ScreenAspect::E_16_9;
  engine::Screen::SetResolution(640, 360, false);
  p = QVTutorialOverlay::ToOverlay(320, 180);
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, 0);
  engine::Screen::SetResolution(1280, 720, false);

  using O = QVTutorialOverlay;
  struct Case {
    int type;
    std::optional<O::Arrow> arrow;
    float x, y;
  };
  // Around a 200 x 80 area at the centre, 30 units higher.
  const Case cases[] = {{0, O::kRight, 100, 30},       {1, O::kRight, 100, 30},     {2, O::kTopRight, 100, 70},
                        {3, O::kTop, 0, 70},           {4, O::kTopLeft, -100, 70},  {5, O::kLeft, -100, 30},
                        {6, O::kBottomLeft, -100, -10}, {7, O::kBottom, 0, -10},     {8, O::kBottomRight, 100, -10},
                        {9, std::nullopt, 0, 0},       {-1, std::nullopt, 0, 0}};
  for (const Case& c : cases) {
    auto place = O::PlaceArrow(c.type, 640, 360, 200, 80, 0, 30);
    ASSERT_EQ(place.has_value(), c.arrow.has_value()) << c.type;
    if (!place) continue;
    EXPECT_EQ(place->arrow, *c.arrow) << c.type;
    EXPECT_FLOAT_EQ(place->x, c.x) << c.type;
    EXPECT_FLOAT_EQ(place->y, c.y) << c.type;
  }
  QVUtils::m_staScreenAspect = before;
}

// ---- the guides in the city ----

constexpr const char* kTaskBtn = "CityUIRoot/ChildRoot/CityMainUIController/Anchor-BottomRight/TaskBtn";
constexpr const char* kDayBtn = "UIWindowRoot/Camera/ChildRoot/QVUISystem/TaskWindow(Clone)/Tabs/DayBtn";
constexpr const char* kCloseBtn = "UIWindowRoot/Camera/ChildRoot/QVUISystem/TaskWindow(Clone)/CloseBtn";

class TutorialCityTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    engine::Screen::SetResolution(1280, 720, false);
    events::Messenger::AddListener<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, this,
                                                          [this](const QVTutorialInfo* i) { ended.push_back(i ? i->m_id : 0); });
    events::Messenger::AddListener<>(QVMacro::CST_CITY_SHOW_DEFAULT_BTN, this, [this] { ++defaultBtn; });
  }
  // A trainer who has finished none of the sample guides.
  void LogInFresh(const std::function<void(testkit::DevGuideState&)>& edit = {}) {
    LogIn([&](testkit::DevAccount& acc) {
      acc.guides.finishedGuides.clear();
      if (edit) edit(acc.guides);
    });
  }
  // The city with its task list in, and the re-check a window sends when
  // it closes (as after the task hand-in).
  void MakeCityAndCheck() {
    MakeCity();
    ASSERT_TRUE(FramesUntil([] { return QVTaskController::Get()->IsCompleteTask(1); }));
    events::Messenger::Broadcast<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, nullptr);
  }
  static QVTutorialMgr* Forced() { return QVTutorialMgr::m_self; }
  // The arrow shown, with its text; "" for none.
  static std::string Arrow(QVTutorialMachine* m = QVTutorialMgr::m_self) {
    if (!m || !m->gameObject()->activeInHierarchy()) return "";
    for (const auto& a : m->m_arrows)
      if (a && a->activeInHierarchy()) return a->GetComponentInChildren<uikit::UILabel>(true)->text();
    return "";
  }
  engine::GameObject* HitArea() const {
    QVTutorialMgr* m = Forced();
    auto* hit = m ? m->m_hilitedCollider.Get() : nullptr;
    return hit ? hit->gameObject() : nullptr;
  }
  // Frames until the step with the text shows, then a tap on its hit area.
  bool TapStep(const std::string& text) {
    if (!FramesUntil([&] { return Arrow() == text && HitArea() && HitArea()->activeInHierarchy(); })) return false;
    return Tap(HitArea());
  }
  std::vector<int32_t> Taps() { return dev.Account(city_test::kAccount)->guides.taps; }
  std::vector<int32_t> Completed() { return dev.Account(city_test::kAccount)->guides.completed; }

  std::vector<int32_t> ended;
  int defaultBtn = 0;
};

// Played outside and during the fixed first battle: there the guide counts
// as finished without a 6604.
class TutorialForcedGuideTest : public TutorialCityTest, public testing::WithParamInterface<bool> {};

TEST_P(TutorialForcedGuideTest, TheSampleForcedGuidePlayedByTaps) {
  const bool firstBattle = GetParam();
  LogInFresh();
  MakeCityAndCheck();
  QVAppManager::m_staIsFirstBattle = firstBattle;
  ASSERT_TRUE(FramesUntil([] { return Arrow() == "Open your tasks."; })) << "no guide started";
  // The first step's hit area takes the task button's collider size.
  QVTutorialStep* first = QVTutorialDataMgr::SharedInstance()->GetStep(101);
  EXPECT_EQ(first->m_maskWidth, 80);
  EXPECT_EQ(first->m_maskHeight, 60);
  EXPECT_EQ(Forced()->m_hilitedCollider->size.x, 80);
  EXPECT_EQ(uikit::TouchDriver::ScreenPointOf(HitArea()).x,
            uikit::TouchDriver::ScreenPointOf(engine::GameObject::FindInScene(kTaskBtn)).x);
  // A masked step: the lit copy of the button, which cannot be tapped itself.
  engine::GameObject* copy = Forced()->m_tempCloneTarget.Get();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(Forced()->m_uiTexture->enabled());
  for (auto* box : copy->GetComponentsInChildren<uikit::BoxCollider>(true)) EXPECT_FALSE(box->enabled());
  // A press that is not a tap does nothing on a click step.
  const uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(HitArea());
  uikit::TouchDriver::TouchDown(at);
  uikit::TouchDriver::TouchMove({at.x + 40, at.y});
  uikit::TouchDriver::TouchUp({at.x + 40, at.y});
  engine::Engine::RunFor(0.5);
  EXPECT_TRUE(Taps().empty());

  // The tap reaches the real button 0.01 s later; one 6606; a second tap
  // at once does nothing.
  ASSERT_TRUE(Tap(HitArea()));
  uikit::TouchDriver::Tap(at);
  EXPECT_EQ(engine::GameObject::FindInScene(kDayBtn), nullptr);
  engine::Engine::RunFor(0.02);
  EXPECT_NE(engine::GameObject::FindInScene(kDayBtn), nullptr) << "the task window did not open";
  ASSERT_TRUE(TapStep("Daily tasks are here."));
  // A step without mask: no copy and no dark cover, the arrow and hit area all the same.
  ASSERT_TRUE(FramesUntil([] { return Arrow() == "Close the task list."; }));
  EXPECT_EQ(Forced()->m_tempCloneTarget.Get(), nullptr);
  EXPECT_FALSE(Forced()->m_uiTexture->enabled());
  ASSERT_TRUE(TapStep("Close the task list."));
  // Closing the window re-checks (no guide); the guide's own end names it.
  ASSERT_TRUE(FramesUntil([&] { return std::count(ended.begin(), ended.end(), 1) == 1; }));
  EXPECT_EQ(defaultBtn, 1);
  EXPECT_TRUE(FramesUntil([] { return engine::GameObject::FindInScene(kCloseBtn) == nullptr; }));
  EXPECT_EQ(Taps(), (std::vector<int32_t>{101, 102, 103}));
  EXPECT_EQ(dev.Account(city_test::kAccount)->guides.keySteps, (std::vector<int32_t>{101, 102}));
  EXPECT_EQ(Completed(), firstBattle ? std::vector<int32_t>{} : std::vector<int32_t>{1});
  EXPECT_TRUE(QVTutorialDataMgr::SharedInstance()->IsTutorialFinished(1));
  EXPECT_TRUE(QVTutorialMgr::m_isTutorialIdle);
  QVAppManager::m_staIsFirstBattle = false;
}

INSTANTIATE_TEST_SUITE_P(Battle, TutorialForcedGuideTest, testing::Bool());

// A guide whose end step comes before its last: the server hears of the
// guide when that step is passed, the later steps still show, and the end
// adds nothing more.
TEST_F(TutorialCityTest, AnEndStepBeforeTheLastCompletesTheGuideThere) {
  LogInFresh();
  MakeCity();
  QVTutorialInfo* guide = QVTutorialDataMgr::SharedInstance()->GetInfo(1);
  ASSERT_NE(guide, nullptr);
  struct Restore {
    QVTutorialInfo* g;
    int32_t end;
    ~Restore() { g->m_endStepId = end; }
  } restore{guide, std::exchange(guide->m_endStepId, 102)};
  ASSERT_TRUE(FramesUntil([] { return QVTaskController::Get()->IsCompleteTask(1); }));
  events::Messenger::Broadcast<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, nullptr);
  ASSERT_TRUE(TapStep("Open your tasks."));
  ASSERT_TRUE(TapStep("Daily tasks are here."));
  ASSERT_TRUE(FramesUntil([] { return Arrow() == "Close the task list."; }));
  EXPECT_EQ(Completed(), (std::vector<int32_t>{1}));
  ASSERT_TRUE(TapStep("Close the task list."));
  ASSERT_TRUE(FramesUntil([] { return QVTutorialMgr::m_isTutorialIdle; }));
  EXPECT_EQ(Completed(), (std::vector<int32_t>{1}));
  EXPECT_TRUE(QVTutorialDataMgr::SharedInstance()->IsTutorialFinished(1));
}

// A guide begun in the field folds the field HUD's cards and buttons out of
// its way, as it folds the city's lists.
TEST_F(TutorialCityTest, AGuideBegunInTheFieldFoldsTheFieldHud) {
  LogInFresh();
  MakeCity();
  engine::GameObject* hud = engine::GameObject::Create("FieldHud");
  hud->AddComponent<engine::Camera>();
  QVFieldStatePanel* field = QVFieldStatePanel::Create(engine::GameObject::Create("FieldRightBtns", hud));
  ASSERT_NE(field, nullptr);
  field->Show();
  ASSERT_TRUE(FramesUntil([] { return QVTaskController::Get()->IsCompleteTask(1); }));
  ASSERT_TRUE(field->FoldBtnIsOn());
  events::Messenger::Broadcast<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, nullptr);
  ASSERT_TRUE(FramesUntil([] { return Arrow() == "Open your tasks."; }));
  EXPECT_FALSE(field->FoldBtnIsOn());
  EXPECT_EQ(field->m_showSprite ? field->m_showSprite->spriteName() : "", "show_01");
  engine::DestroyImmediate(hud);
}

// A guide that completes only with a battle's result: its end step before
// the last tells the server nothing; the last step waits for the result and
// then the guide is reported.
TEST_F(TutorialCityTest, AGuideThatNeedsTheBattlesResultCompletesWhenItIsRecorded) {
  LogInFresh();
  MakeCity();
  QVTutorialInfo* guide = QVTutorialDataMgr::SharedInstance()->GetInfo(1);
  ASSERT_NE(guide, nullptr);
  struct Restore {
    QVTutorialInfo* g;
    int32_t end;
    ~Restore() {
      g->m_endStepId = end;
      g->m_isCompleteNeedBattleFinish = false;
    }
  } restore{guide, std::exchange(guide->m_endStepId, 102)};
  guide->m_isCompleteNeedBattleFinish = true;
  ASSERT_TRUE(FramesUntil([] { return QVTaskController::Get()->IsCompleteTask(1); }));
  events::Messenger::Broadcast<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, nullptr);
  ASSERT_TRUE(TapStep("Open your tasks."));
  ASSERT_TRUE(TapStep("Daily tasks are here."));
  ASSERT_TRUE(TapStep("Close the task list."));
  engine::Engine::RunFor(2.0);
  EXPECT_TRUE(Completed().empty());
  EXPECT_FALSE(QVTutorialMgr::m_isTutorialIdle);
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_FINISHED_IS_RECORD);
  ASSERT_TRUE(FramesUntil([] { return QVTutorialMgr::m_isTutorialIdle; }));
  EXPECT_TRUE(FramesUntil([&] { return Completed() == std::vector<int32_t>{1}; }));
  EXPECT_TRUE(QVTutorialDataMgr::SharedInstance()->IsTutorialFinished(1));
  ASSERT_FALSE(ended.empty());
  EXPECT_EQ(ended.back(), 1);  // the guide's own end, after the windows' re-checks
}

TEST_F(TutorialCityTest, ARestartResumesAfterTheRecordedKeyStep) {
  LogInFresh([](testkit::DevGuideState& g) { g.keySteps = {101}; });
  MakeCityAndCheck();
  // Step 101 is passed over without an arrow, its 6605 goes again; step
  // 102 waits for the task window, which the player opens.
  ASSERT_TRUE(FramesUntil([&] { return Sent(6605) == 1 && QVNetworkProtocol::HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(Forced()->m_currTutorialStep->m_id, 102);
  EXPECT_EQ(Arrow(), "");
  ASSERT_TRUE(Tap(engine::GameObject::FindInScene(kTaskBtn)));
  ASSERT_TRUE(FramesUntil([] { return Arrow() == "Daily tasks are here."; }));
  EXPECT_TRUE(Taps().empty());
}

TEST_F(TutorialCityTest, ARefusedTapShowsTheErrorAndTheSameStep) {
  LogInFresh();
  MakeCityAndCheck();
  ASSERT_TRUE(FramesUntil([] { return Arrow() == "Open your tasks."; }));
  dev.RefuseNext(6606, "Guide records are closed right now.");
  ASSERT_TRUE(Tap(HitArea()));
  ASSERT_TRUE(FramesUntil([] { return PopupText() == "Guide records are closed right now."; }));
  ASSERT_TRUE(FramesUntil([] { return Arrow() == "Open your tasks."; }));
  EXPECT_FALSE(QVLockScreenWindow::m_self && QVLockScreenWindow::m_self->gameObject()->activeSelf());
  EXPECT_FALSE(QVTutorialDataMgr::SharedInstance()->IsStepFinished(101));
  // Tapped again, and this time no answer comes: once the lock's time is
  // up the same step is offered again, and the next tap goes on.
  dev.EditAccount(city_test::kAccount, [](testkit::DevAccount& acc) { acc.guides.unansweredTaps = 1; });
  ASSERT_TRUE(Tap(HitArea()));
  EXPECT_EQ(Arrow(), "");
  ASSERT_TRUE(FramesUntil([] { return Arrow() == "Open your tasks."; }));
  EXPECT_EQ(Forced()->m_currTutorialStep->m_id, 101);
  ASSERT_TRUE(Tap(HitArea()));
  ASSERT_TRUE(FramesUntil([] { return Arrow() == "Daily tasks are here."; }));
  // The exit button stops every guide: 6604 with -1, the overlay gone.
  ASSERT_TRUE(Tap(Forced()->ExitTutorial.Get()));
  EXPECT_EQ(Forced(), nullptr);
  EXPECT_TRUE(FramesUntil([&] { return Completed() == std::vector<int32_t>{-1}; }));
}

TEST_F(TutorialCityTest, APathFindingLockEndsWithTheWalk) {
  LogInFresh();
  MakeCityAndCheck();
  ASSERT_TRUE(FramesUntil([] { return Arrow() == "Open your tasks."; }));
  QVTutorialDataMgr::SharedInstance()->GetStep(101)->m_isPathFinding = true;
  auto locked = [] { return QVLockScreenWindow::m_self && QVLockScreenWindow::m_self->gameObject()->activeSelf(); };
  using State = QVSceneDataMgr::PlayerState;
  QVSceneDataMgr::playerState = State::TaskPathfinding;  // the walk the tap began
  ASSERT_TRUE(Tap(HitArea()));
  ASSERT_TRUE(FramesUntil([&] { return Sent(6606) == 1 && QVNetworkProtocol::HttpMgr::m_self->PendingCount() == 0; }));
  engine::Engine::RunFor(1.0);
  EXPECT_TRUE(locked());
  QVSceneDataMgr::playerState = State::Normal;  // arrived
  EXPECT_TRUE(FramesUntil([&] { return !locked(); }));
  // A refused seek (the walk never begins) lifts it as soon as it is sent.
  ASSERT_TRUE(FramesUntil([] { return Arrow() == "Daily tasks are here."; }));
  QVTutorialDataMgr::SharedInstance()->GetStep(102)->m_isPathFinding = true;
  ASSERT_TRUE(Tap(HitArea()));
  EXPECT_TRUE(FramesUntil([&] { return Sent(6606) == 2 && !locked(); }));
  QVSceneDataMgr::playerState = State::Birth;
}

TEST_F(TutorialCityTest, TheCityCheckPollsWhileAWindowIsOpen) {
  LogIn();  // every sample guide finished
  MakeCity();
  auto* manager = engine::GameObject::FindInScene("CityUIRoot/ChildRoot/CityMainUIController")->GetComponent<QVCityManager>();
  ASSERT_NE(manager, nullptr);
  QVTaskController::Get()->Open();
  ASSERT_TRUE(FramesUntil([] { return !QVUIWindowMgr::SharedInstance()->IsEmpty(); }));
  manager->CheckTutorial();
  const int before = manager->checks;
  engine::Engine::RunFor(1.0);
  EXPECT_GE(manager->checks - before, 8);
  QVTutorialDataMgr::SharedInstance()->AddFinishedTrlId(800100034);
  engine::Engine::RunFor(0.2);
  const int stopped = manager->checks;
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(manager->checks, stopped);
}

// The server's skip stops the forced guides only; the weak hint still runs,
// and the battle hiding its interface hides the hint without ending its step.
TEST_F(TutorialCityTest, TheServersSkipLeavesTheWeakHintsWhichHideWithTheBattleInterface) {
  LogInFresh([](testkit::DevGuideState& g) { g.skipGuide = true; });
  MakeCityAndCheck();
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(Arrow(), "");
  EXPECT_TRUE(QVTutorialMgr::m_isTutorialIdle);
  QVTutorialDataMgr::SharedInstance()->AddFinishedTrlId(1);  // the forced guide's place in the chain
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  auto weak = [] { return Arrow(QVWeakTutorialMgr::m_self); };
  ASSERT_TRUE(FramesUntil([&] { return weak() == "The map shows where to go."; }));
  EXPECT_EQ(Arrow(), "");
  auto shown = [] {
    auto* cam = QVWeakTutorialMgr::m_self->m_camera.Get();
    return cam && cam->enabled();
  };
  EXPECT_TRUE(shown());
  events::Messenger::Broadcast<bool, bool>(QVMacro::CST_HIDE_BATTLE_UI, true, false);
  EXPECT_FALSE(shown());
  EXPECT_EQ(weak(), "The map shows where to go.");
  events::Messenger::Broadcast<bool, bool>(QVMacro::CST_HIDE_BATTLE_UI_AND_MAP, false, true);
  EXPECT_TRUE(shown());
  EXPECT_EQ(QVWeakTutorialMgr::m_self->m_currTutorialStep->m_id, 201);
}

TEST_F(TutorialCityTest, AWeakGuidePassesTheTapAtOnceAndRestartsWhenCleared) {
  LogInFresh([](testkit::DevGuideState& g) { g.finishedGuides = {1}; });
  MakeCity();
  auto weak = [] { return Arrow(QVWeakTutorialMgr::m_self); };
  ASSERT_TRUE(FramesUntil([&] { return weak() == "The map shows where to go."; }));
  // A wave's end clears it without a word to the server; the next check
  // starts it again from its first step.
  events::Messenger::Broadcast<>(QVMacro::CST_CLEAR_CURR_WEAK_TUTORIAL);
  EXPECT_EQ(weak(), "");
  EXPECT_TRUE(QVWeakTutorialMgr::m_self->IsIdle());
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  ASSERT_TRUE(FramesUntil([&] { return weak() == "The map shows where to go."; }));
  EXPECT_EQ(QVWeakTutorialMgr::m_self->m_currTutorialStep->m_id, 201);

  engine::GameObject* map = engine::GameObject::FindInScene(
      "CityUIRoot/ChildRoot/CityMainUIController/Anchor-BottomRight/MapBtn");
  int mapClicks = 0;
  map->AddComponent<uikit::UIButton>()->onClick.Add([&] { ++mapClicks; });
  int weakEnded = 0;
  events::Messenger::AddListener<bool>(QVMacro::CST_FINISHED_WEAK_TUTORIAL, this, [&](bool) { ++weakEnded; });
  engine::GameObject* hit = QVWeakTutorialMgr::m_self->m_hilitedCollider->gameObject();
  ASSERT_TRUE(Tap(hit));
  EXPECT_EQ(mapClicks, 1);  // in the same frame
  ASSERT_TRUE(FramesUntil([&] { return weakEnded == 1 && QVNetworkProtocol::HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_TRUE(Taps().empty());
  EXPECT_EQ(dev.Account(city_test::kAccount)->guides.keySteps, std::vector<int32_t>{201});
  EXPECT_EQ(Completed(), std::vector<int32_t>{2});
  events::Messenger::RemoveListener<bool>(QVMacro::CST_FINISHED_WEAK_TUTORIAL, this);
}

}  // namespace

