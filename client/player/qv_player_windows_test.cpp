// The story dialog and the consume dialog, pressed through the touch driver.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/config/qv_config_load.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/net/http_mgr.h"
#include "client/player/player_test_support.h"
#include "client/player/qv_consume_query_window.h"
#include "client/player/qv_story_window.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/ui_test_support.h"
#include "testkit/dev_centre.h"
#include "testkit/dev_server.h"
#include "testkit/loopback_http_server.h"
#include "testkit/fake_providers.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using testkit::ScriptFrame;
using testkit::ScriptReply;

class StoryDialog : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    QVFileUtils::SetTableKeys(QVTableKeys());
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    QVStoryDataMgr::SharedInatance()->LoadStorySetData();
  }
  void TearDown() override {
    QVAppManager::mStaDataPath.clear();
    UiTest::TearDown();
  }
  // The row on show.
  static QVStoryItem* Shown() {
    QVStoryWindow* w = QVStoryWindow::GetInstance();
    if (!w || !w->m_talkNode) return nullptr;
    for (engine::GameObject* row : w->m_talkNode->children())
      if (row->activeSelf()) return row->GetComponent<QVStoryItem>();
    return nullptr;
  }
  // Two taps: the first shows the whole line, the second closes it.
  static void TapTwice() {
    QVStoryItem* row = Shown();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(uikit::TouchDriver::Press(row->gameObject()), row->gameObject());
    engine::Engine::RunFrame();
    ASSERT_EQ(Shown(), row);  // still showing after the first tap
    EXPECT_TRUE(row->m_arrowNode->activeSelf());
    uikit::TouchDriver::Press(row->gameObject());
    engine::Engine::RunFrame();
  }
  static bool Active(const engine::Handle<engine::GameObject>& go) { return go && go->activeSelf(); }
  static bool LabelShown(const engine::Handle<uikit::UILabel>& l) { return l && l->gameObject()->activeSelf(); }
};

TEST_F(StoryDialog, ChainPlaysRowByRowWithSpeakerAndListener) {
  int finished = 0;
  QVStoryWindow::AddTalkItem(101, [&finished] { ++finished; });
  QVStoryWindow* window = QVStoryWindow::GetInstance();
  ASSERT_NE(window, nullptr);

  // Brindle speaks on the left; Tobin, who speaks next, listens greyed on the right.
  QVStoryItem* row = Shown();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_talkLabel->text(), "\xE3\x80\x80\xE3\x80\x80The vale wakes early.");
  EXPECT_TRUE(Active(row->m_leftPortrait));
  EXPECT_TRUE(Active(row->m_rightPortrait));
  EXPECT_TRUE(LabelShown(row->m_leftHeroNameLabel));
  EXPECT_FALSE(LabelShown(row->m_rightHeroNameLabel));
  EXPECT_EQ(row->m_leftHeroNameLabel->text(), "Brindle");
  EXPECT_FLOAT_EQ(row->m_rightPortr->color.r, 0.3f);
  EXPECT_FLOAT_EQ(row->m_leftPortr->transform().localPosition.x, -162 + 12);
  EXPECT_TRUE(Active(window->m_coverBg));
  EXPECT_EQ(row->m_leftPortr->mainTexture, "");  // no portrait image: left empty, the line still shows
  TapTwice();

  // Tobin again next: only the right side.
  row = Shown();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_talkText, "So do the moths.");
  EXPECT_FALSE(Active(row->m_leftPortrait));
  EXPECT_TRUE(Active(row->m_rightPortrait));
  EXPECT_EQ(row->m_rightHeroNameLabel->text(), "Tobin");
  EXPECT_FALSE(Active(window->m_coverBg));
  TapTwice();
  EXPECT_EQ(finished, 0);
  TapTwice();

  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(window->gameObject()->activeSelf());
  engine::Engine::RunFor(2);
  EXPECT_EQ(finished, 1);
}

TEST_F(StoryDialog, SecondDialogWaitsAndEachCallerIsCalledBackOnce) {
  std::vector<std::string> order;
  QVStoryWindow::AddTalkItem(101, [&] { order.push_back("first"); });
  QVStoryWindow::AddTalkItem(201, [&] { order.push_back("second"); });  // a line that names itself: one row
  QVStoryWindow::AddTalkItem(999, [&] { order.push_back("missing"); });  // no such line: no rows
  EXPECT_EQ(QVStoryWindow::GetInstance()->PendingDialogs(), 2u);
  for (int i = 0; i < 3; ++i) TapTwice();
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->m_talkText, "Round and round.");
  TapTwice();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "missing"}));
  EXPECT_EQ(Shown(), nullptr);

  // An id the table lacks calls back at once.
  int missing = 0;
  QVStoryWindow::AddTalkItem(404, [&missing] { ++missing; });
  EXPECT_EQ(missing, 1);
}

TEST(StoryTable, ChainsStopAtZeroMissingIdsAndRepeats) {
  QVStoryDataMgr table;
  auto line = [](int id, int next) {
    QVLocalStoryInfo l;
    l.m_id = id;
    l.m_nextId = next;
    return l;
  };
  table.m_localStoryList = {line(1, 2), line(2, 1), line(3, 3), line(4, 9), line(5, 0)};
  auto ids = [&](int first) {
    std::vector<int> out;
    for (const auto& l : table.GetStoryInfo(first)) out.push_back(l.m_id);
    return out;
  };
  EXPECT_EQ(ids(1), (std::vector<int>{1, 2}));
  EXPECT_EQ(ids(3), (std::vector<int>{3}));
  EXPECT_EQ(ids(4), (std::vector<int>{4}));
  EXPECT_EQ(ids(5), (std::vector<int>{5}));
  EXPECT_EQ(ids(7), (std::vector<int>{}));
}

// ---- consume dialog ----

class ConsumeDialog : public UiTest {
 protected:
  testkit::FakeItemView itemView_;
  void SetUp() override {
    UiTest::SetUp();
    itemView_.itemInfo = [](int32_t id) -> const LocalDataProto::QVLocalItemInfo* {
      static LocalDataProto::QVLocalItemInfo info;
      info.m_id = id;
      info.m_name = "Ember Shard";
      return &info;
    };
    engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
  }
  void TearDown() override {
    QVNetworkProtocol::QVProtocol::Reset();
    UiTest::TearDown();
  }
  QVConsumeQueryWindow* Open(int* confirms) {
    LocalDataProto::LocalStarLevelCostInfo cost;
    for (int32_t id : {120101, 120102, 120103}) {
      LocalDataProto::LocalStarLevelCostInfo::CostItem c;
      c.mItemId = id;
      c.mNum = 2;
      cost.mCostItemList.push_back(c);
    }
    QVConsumeQueryWindow* w = QVConsumeQueryWindow::Create(
        "Unlock the second trait?",
        [confirms] {
          ++*confirms;
          protocol::UnlockSecondCharacteristicCS req;
          req.petId = 77;
          HttpMgr::HttpCmdRequest(95011, req, true);
        },
        nullptr, cost);
    engine::Engine::RunFrame();  // started: buttons bound, replies heard
    return w;
  }
  static size_t Requests(testkit::LoopbackHttpServer& server, int32_t id) {
    size_t n = 0;
    for (const auto& r : server.Requests()) n += r.id == id;
    return n;
  }
};

TEST_F(ConsumeDialog, ShowsTheCostsAndSendsThePaidUnlockOnceUntilTheServerAnswers) {
  testkit::DevServer dev;
  // What the server charges for the unlock: the unlock row of the species, as the window shows it.
  ASSERT_NE(dev.speciesTable(), nullptr);
  const std::vector<protocol::ItemMsg> price = testkit::DevSecondSlotTablePrice(*dev.speciesTable(), 1001);
  ASSERT_FALSE(price.empty());
  dev.EditAccount("quenra", [&price](testkit::DevAccount& a) {  // the creature whose slot the unlock opens
    protocol::Card c;
    c.id = 77;
    c.cardId = 1001;
    c.level = 1;
    a.game.creatures.push_back(c);
    // She holds what the server charges for the unlock.
    constexpr int32_t kGold = 100000001;
    for (const protocol::ItemMsg& p : price) {
      if (p.itemId == kGold) a.game.gold = std::max(a.game.gold, static_cast<int32_t>(p.itemCount));
      else a.game.Apply(p);
    }
  });
  ASSERT_TRUE(dev.Start());
  player_test::LogInQuenra(dev);
  HttpMgr::SetCmdUrl(dev.GameUrl());
  int confirms = 0;
  engine::Handle<QVConsumeQueryWindow> w = Open(&confirms);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->m_tipsLb->text(), "Unlock the second trait?");
  ASSERT_EQ(w->m_grid->GetChildList().size(), 3u);
  auto* cell = w->m_grid->GetChildList()[0]->GetComponent<QVUIItemReviewSlot>();
  EXPECT_TRUE(cell->m_nameLabel->gameObject()->activeSelf());

  uikit::TouchDriver::Press(w->m_confirmBtn.Get());
  uikit::TouchDriver::Press(w->m_confirmBtn.Get());  // before the answer: the button is off
  EXPECT_EQ(confirms, 1);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return !w; }, 20));  // the success closes it
  EXPECT_EQ(Requests(dev.http(), 95011), 1u);
}

TEST_F(ConsumeDialog, RefusalTurnsConfirmOnAgainAndCancelCloses) {
  testkit::LoopbackHttpServer server;
  ASSERT_TRUE(server.Start());
  HttpMgr::SetCmdUrl(server.Url("/game"));
  protocol::ErrSC err;
  err.msg = "Not enough shards.";
  server.On(95011, ScriptReply::Frames({ScriptFrame::Error(95011, 2, protocol::Encode(err))}));
  int confirms = 0;
  engine::Handle<QVConsumeQueryWindow> w = Open(&confirms);
  uikit::TouchDriver::Press(w->m_confirmBtn.Get());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return w->IsConfirmEnabled(); }, 20));
  EXPECT_TRUE(w);  // still open after the refusal
  uikit::TouchDriver::Press(w->m_confirmBtn.Get());
  EXPECT_EQ(confirms, 2);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return w->IsConfirmEnabled(); }, 20));

  uikit::TouchDriver::Press(w->m_cancelBtn.Get());  // no cancel action: it just closes
  engine::Engine::RunFrame();
  EXPECT_FALSE(w);
  EXPECT_EQ(Requests(server, 95011), 2u);
}

}  // namespace
