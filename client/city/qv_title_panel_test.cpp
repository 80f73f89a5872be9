// The title panel against the dev server: the title state fills the rows,
// a choice moves the worn mark, a system title offers no button; and the
// time-left words.
#include <gtest/gtest.h>

#include "client/startup/city_test_support.h"
#include "client/city/peak_test_support.h"
#include "client/city/qv_title_panel.h"
#include "client/config/qv_config_load.h"
#include "client/ui/qv_timer_mgr.h"

namespace {

using city_test::kAccount;

// Runs each test on a table of four small titles, so the expected ids, limits and row count are
// all set here.
class TitlePanelTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    if (HasFatalFailure()) return;
    // The expected strings below are joined from these words, spaces included: 7200 seconds reads
    // "2 h".
    city_test::SetTexts(ExtraTexts(), {{"FUNCOLLECT_TITLE_DAY", " d"},
                                       {"FUNCOLLECT_TITLE_HOUR", " h"},
                                       {"FUNCOLLECT_TITLE_NEVER", "forever"},
                                       {"FUNCOLLECT_TITLE_LEAST", "left "}});
    // The loaded table is copied and only the copy is edited; the shared pointer is swapped at the
    // end.
    auto table = std::make_shared<LocalDataProto::QVPersonalityInfo>(*QVConfigTables::Instance().personality);
    table->m_TitleList.clear();
    auto title = [&](int id, int type, int days) {
      auto& t = table->m_TitleList.emplace_back();
      t.m_titleID = id;
      t.m_titleType = type;
      t.m_titlePrescription = days;
      t.m_tieltDescribe = "About title " + std::to_string(id);
    };
    title(11, 1, 3);
    title(12, 1, 0);
    title(13, 2, 0);
    title(14, 5, 0);  // a system title
    QVConfigTables::Instance().personality = table;
    engine::GameObject::Create("Timers")->AddComponent<QVTimerMgr>();
  }
  QVTitleItem* Row(TitlePanel* p, int id) { return p->m_curItems.at(id).Get(); }
  QVTitleDesc* Desc(TitlePanel* p) { return p->gameObject()->Find("Desc")->GetComponent<QVTitleDesc>(); }
};

// 90000 seconds is one day and one hour, and 3601 is a second over an hour, so it rounds up to
// two. A whole number of days shows no hour part.
TEST_F(TitlePanelTest, CalculateRoundsHoursUp) {
  const struct {
    int64_t seconds;
    const char* text;
  } cases[] = {{90000, "1 d1 h"}, {3601, "2 h"}, {86400, "1 d"}, {172800, "2 d"}, {7200, "2 h"}};
  for (const auto& c : cases) EXPECT_EQ(QVTitleDesc::Calculate(c.seconds), c.text) << c.seconds;
}

TEST_F(TitlePanelTest, AChoiceMovesTheWornMarkAndASystemTitleOffersNoButton) {
  // The account wears 11 with two hours left and owns 12 with a limit of 0; 13 and 14 stay
  // unowned.
  LogIn([](testkit::DevAccount& a) {
    a.peak.titles.titleId = 11;
    protocol::TitleInfo owned;
    owned.titleId = 11;
    owned.titleTimeLimit = 7200;
    a.peak.titles.titleInfo.push_back(owned);
    owned.titleId = 12;
    owned.titleTimeLimit = 0;
    a.peak.titles.titleInfo.push_back(owned);
  });
  TitlePanel* panel = TitlePanel::Create(engine::GameObject::Create("HubTitleRoot"));
  ASSERT_NE(panel, nullptr);
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(2200, 0);  // the host asks for the state
  ASSERT_TRUE(Replied(2200));
  // Every title of the table gets a row, not just the two that are owned.
  ASSERT_EQ(panel->m_curItems.size(), 4u);
  EXPECT_TRUE(Row(panel, 11)->Worn());
  engine::Engine::RunFor(0.11);
  QVTitleDesc* desc = Desc(panel);
  // "3 d" comes from the table's prescription of title 11, "2 h" from the 7200 seconds in the
  // account.
  EXPECT_EQ(Text(desc->TimeShow), "3 d(left 2 h)");
  EXPECT_TRUE(desc->DischargeBtn->activeSelf()) << "the worn title offers its removal";
  EXPECT_FALSE(desc->UseBtn->activeSelf());

  ASSERT_TRUE(Tap(Row(panel, 12)->gameObject()));
  EXPECT_EQ(Text(desc->TimeShow), "forever");
  ASSERT_TRUE(Tap(desc->UseBtn.Get()));
  ASSERT_TRUE(Replied(2201));
  // Exactly one entry shows that the tap sent a single choice, with the selected id.
  EXPECT_EQ(dev.Account(kAccount)->peak.titleChoices, std::vector<int32_t>{12});
  EXPECT_FALSE(Row(panel, 11)->Worn());
  EXPECT_TRUE(Row(panel, 12)->Worn());
  EXPECT_TRUE(desc->DischargeBtn->activeSelf());

  // Title 14 has type 5, the system type.
  ASSERT_TRUE(Tap(Row(panel, 14)->gameObject()));
  EXPECT_FALSE(desc->UseBtn->activeSelf() || desc->DischargeBtn->activeSelf()) << "a system title shows neither button";
}

}  // namespace
