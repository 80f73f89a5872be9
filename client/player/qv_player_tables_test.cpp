// The story chat table, the quest tables and the red-dot views.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "client/config/config_codec.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_localization_test_support.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_server_time.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/player/qv_red_point.h"
#include "client/player/qv_story_chat_data_mgr.h"
#include "client/player/qv_task_data_mgr.h"
#include "platform/engine/engine.h"
#include "platform/engine/file_answers.h"
#include "platform/uikit/localization.h"
#include "testkit/fake_providers.h"

namespace {

LocalDataProto::QVLocalStoryChatInfo Chat(int32_t id, int32_t next, std::string text, std::string fake = "") {
  LocalDataProto::QVLocalStoryChatInfo l;
  l.m_StoryChatId = id;
  l.m_NextStoryChatId = next;
  l.m_ChatContent = std::move(text);
  l.m_ChatContentFake = std::move(fake);
  l.m_StoryChatType = id * 10;
  return l;
}

class PlayerTables : public testing::Test {
 protected:
  void SetUp() override {
    QVFileUtils::SetTableKeys(QVTableKeys());
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
  }
  void TearDown() override {
    QVAppManager::mStaDataPath.clear();
    QVConfigTables::Instance().storyChat.clear();
    QVPlatformDataMgr::DestroyInstance();
    uikit::Localization::Reset();
  }
};

TEST_F(PlayerTables, StoryChatChainsTakeTheFirstRecordAndSingleTextsTheLast) {
  QVConfigTables::Instance().storyChat = {Chat(1, 2, "A"), Chat(2, 1, "B"), Chat(3, 3, "self"),
                                          Chat(2, 0, "later B", "fake B"), Chat(5, 0, "E", "fake E")};
  const QVStoryChatDataMgr& chat = *QVStoryChatDataMgr::SharedInstance();
  EXPECT_EQ(chat.GetDialogContent(1), (std::vector<std::string>{"A", "B"}));  // A -> B -> A
  EXPECT_EQ(chat.GetDialogContent(3), (std::vector<std::string>{"self"}));
  EXPECT_TRUE(chat.GetDialogContent(9).empty());
  EXPECT_EQ(chat.GetContentList(2).size(), 2u);
  EXPECT_EQ(chat.GetContent(2), "later B");
  EXPECT_EQ(chat.GetContent(9), "");
  EXPECT_EQ(chat.GetStroyChatType(2), 20);
  EXPECT_EQ(chat.GetStroyChatType(9), 0);
  QVStoryChatDataMgr::SharedInstance()->ChangeChatContentToFake();
  EXPECT_EQ(chat.GetContent(5), "fake E");
  EXPECT_EQ(chat.GetDialogContent(1), (std::vector<std::string>{"A", "B"}));  // no fake text: kept
}

TEST_F(PlayerTables, StoryChatLoadsLocalisedOnMultiLanguageChannels) {
  QVStoryChatDataMgr& chat = *QVStoryChatDataMgr::SharedInstance();
  chat.LoadLocalQuestData();
  ASSERT_EQ(chat.GetDialogContent(1).size(), 2u);
  EXPECT_EQ(chat.GetDialogContent(1).front(), "Welcome to the vale!");

  // The stored line is a key of the config texts' table, read in the locale's
  // column; the UI text table has no say.
  uikit::Localization::Set("test", {{"Welcome to the vale!", "UI text"}});
  uikit::Localization::set_language("test");
  testkit::FakePlatformView platform;  // locale en_US
  const ScopedConfigTexts texts({{"Welcome to the vale!", "Bienvenue au val !"}});
  QVPlatformDataMgr::SharedInstance()->SetMultiLang(true);
  chat.LoadLocalQuestData();
  QVPlatformDataMgr::SharedInstance()->SetMultiLang(false);
  EXPECT_EQ(chat.GetDialogContent(1).front(), "Bienvenue au val !");
}

TEST_F(PlayerTables, TaskModelsByQuestIdFollowLoadsAndTheFakeSwap) {
  QVTaskDataMgr& tasks = *QVTaskDataMgr::SharedInstance();
  tasks.LoadLocalData();
  ASSERT_NE(tasks.GetTaskItemInfo(2), nullptr);
  EXPECT_EQ(tasks.GetTaskItemInfo(2)->questName, "First Battle");
  EXPECT_EQ(tasks.GetTaskItemInfo(9999), nullptr);
  auto model = QVTaskModelManager::GetInstance()->Get(1);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->questDialogBefore, 6);
  EXPECT_EQ(QVTaskModelManager::GetInstance()->Get(9999), nullptr);

  // A fake description replaces the real one in the models too; an empty fake name keeps the name.
  tasks.m_questCntx->m_taskList[0].questDescriptionFake = "Talk to the keeper.";
  tasks.ChangeQuestConentToFake();
  model = QVTaskModelManager::GetInstance()->Get(1);
  EXPECT_EQ(model->questDescription, "Talk to the keeper.");
  EXPECT_EQ(model->questName, "A New Partner");

  // A context without a bounty config counts 0.
  tasks.m_questCntx->m_rewardConfig = {};
  EXPECT_EQ(tasks.GetRewardFinishCount(), 0);
  tasks.LoadLocalData();  // a new load replaces the swapped texts
  EXPECT_EQ(QVTaskModelManager::GetInstance()->Get(1)->questDescription, "Talk to Professor Brindle.");
}

// A table the task models refuse (two rows of one quest id) fails its load
// and keeps the rows and models held before.
TEST_F(PlayerTables, ATableWithARepeatedQuestIdKeepsWhatWasHeld) {
  QVTaskDataMgr& tasks = *QVTaskDataMgr::SharedInstance();
  tasks.LoadLocalData();
  const size_t rows = tasks.GetTaskInfoList().size();
  LocalDataProto::QVLocalQuestCntx repeated = *tasks.m_questCntx;
  repeated.m_taskList.push_back(repeated.m_taskList.front());
  repeated.m_taskList.back().questName = "Second of its id";
  const auto dir = std::filesystem::temp_directory_path() / ("qv-quests-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Xml/RC2");
  std::string bytes = LocalDataProto::Encode(repeated);
  QVFileUtils::DecryptTableData(bytes);
  std::ofstream(dir / "Xml/RC2/allQuest.pb", std::ios::binary) << bytes;
  engine::FileAnswers::NoteFilesWritten();
  QVAppManager::mStaDataPath = dir.string();
  EXPECT_THROW(tasks.LoadLocalData(), std::exception);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(tasks.GetTaskInfoList().size(), rows);
  EXPECT_EQ(tasks.GetTaskItemInfo(tasks.GetTaskInfoList().front().questId)->questName,
            QVTaskModelManager::GetInstance()->Get(tasks.GetTaskInfoList().front().questId)->questName);
  EXPECT_EQ(QVConfigTables::Instance().quests, tasks.m_questCntx);
}

class RedDotView : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    QVRedPoint::ReleaseTree();
    QVServerTime::SetDeviceClock([this] { return nowMs; });
  }
  void TearDown() override {
    QVServerTime::SetDeviceClock(nullptr);
    QVRedPoint::ReleaseTree();
    engine::Engine::Reset();
  }
  QVRedPoint* View(QVRedPoint::RedKey key) {
    engine::GameObject* button = engine::GameObject::Create("TaskBtn");
    engine::GameObject* marker = engine::GameObject::Create("Red", button);
    button->SetActive(false);  // as a window asset: the view's fields set before it is activated
    auto* view = button->AddComponent<QVRedPoint>();
    view->key = key;
    view->view = marker;
    button->SetActive(true);  // first activation: the key's node, the marker hidden
    return view;
  }
  int64_t nowMs = 1'700'000'000'000;
};

TEST_F(RedDotView, ChecksAtOnceThenAtMostEverySecond) {
  using K = QVRedPoint::RedKey;
  QVRedPoint* view = View(K::taskIcon);
  EXPECT_EQ(view->_id, "taskIcon");
  EXPECT_FALSE(view->view->activeSelf());

  QVRedPoint::Register(K::taskIcon, K::taskIcon, false);
  QVRedPoint::Register(K::taskMainBtn, K::taskIcon, false);
  QVRedPoint::Register(QVRedPoint::TaskItemId(7), K::taskMainBtn, true);  // a claimable main task
  view->Poll();
  EXPECT_TRUE(view->view->activeSelf());  // lit through the tab

  EXPECT_TRUE(QVRedPoint::Unregister(QVRedPoint::TaskItemId(7)));
  EXPECT_FALSE(QVRedPoint::Unregister("taskItem_8"));
  nowMs += 999;
  view->Poll();
  EXPECT_TRUE(view->view->activeSelf());  // too soon: the change shows at the next check
  nowMs += 1;
  view->Poll();
  EXPECT_FALSE(view->view->activeSelf());

  // A view whose key is empty and whose id nothing sets stays hidden.
  QVRedPoint* unnamed = View(K::empty);
  QVRedPoint::Register("taskDayGet", "taskDayBtn", true);
  unnamed->Poll();
  EXPECT_FALSE(unnamed->view->activeSelf());
  unnamed->setRedId(K::taskDayBtn);  // an id without a node of its own, lit through its child
  unnamed->Poll();
  EXPECT_TRUE(unnamed->view->activeSelf());
}

}  // namespace
