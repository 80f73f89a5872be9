#include "client/net/qv_login_window.h"

#include <gtest/gtest.h>

#include "client/net/qv_sdk_test_env.h"

namespace {

protocol::ServerItem Server(int32_t id, std::string name, int32_t state) {
  protocol::ServerItem s;
  s.srvId = id;
  s.srvName = std::move(name);
  s.state = state;
  return s;
}

class LoginStateTest : public SdkLayerTest {
 protected:
  void SetUp() override {
    SdkLayerTest::SetUp();
    uikit::Localization::Set("test", {{"NORMAL_1", "[NORMAL_1]"},
                                      {"MAINTAINING_1", "[MAINTAINING_1]"},
                                      {"BUSY_1", "[BUSY_1]"},
                                      {"HOT_1", "[HOT_1]"}});
    uikit::Localization::set_language("test");
  }
};

TEST_F(LoginStateTest, StartsAsAtProcessStart) {
  EXPECT_TRUE(QVLoginWindow::m_staIsFirstLogin);
  EXPECT_TRUE(QVLoginWindow::m_staIsOldAccount);
  EXPECT_FALSE(QVLoginWindow::m_currSelectedServerInfo);
  EXPECT_EQ(QVLoginWindow::accountId, 0);
  EXPECT_EQ(QVLoginWindow::CST_REVIEW_SERVER_ID, 10000);
}

TEST_F(LoginStateTest, GetSeverNameByIdFindsTheFirstListedServer) {
  EXPECT_EQ(QVLoginWindow::GetSeverNameById(3), "");  // no list yet
  QVLoginWindow::m_staServerList = {Server(1, "One", 1), Server(3, "Three", 1), Server(3, "Three again", 2)};
  EXPECT_EQ(QVLoginWindow::GetSeverNameById(3), "Three");
  EXPECT_EQ(QVLoginWindow::GetSeverNameById(9), "");
  protocol::ServerItem nameless;
  nameless.srvId = 9;
  nameless.srvName.reset();
  QVLoginWindow::m_staServerList.push_back(nameless);
  EXPECT_EQ(QVLoginWindow::GetSeverNameById(9), "");
}

TEST_F(LoginStateTest, SetServerNameChoosesAndShowsByState) {
  struct Case {
    int32_t state;
    std::string text;
    std::optional<std::array<uint8_t, 3>> color;
  };
  for (const Case& c : std::vector<Case>{{1, "S1[NORMAL_1]", std::array<uint8_t, 3>{119, 255, 81}},
                                         {2, "S1[MAINTAINING_1]", std::array<uint8_t, 3>{170, 170, 170}},
                                         {3, "S1[BUSY_1]", std::array<uint8_t, 3>{119, 255, 81}},
                                         {4, "S1[HOT_1]", std::array<uint8_t, 3>{255, 32, 63}},
                                         {0, "S1", std::nullopt},
                                         {7, "S1", std::nullopt}}) {
    SCOPED_TRACE(c.state);
    QVLoginWindow::m_currSelectedServerInfo.reset();
    QVServerNameLabel label;
    QVLoginWindow::SetServerName(&label, Server(1, "S1", c.state), false);
    EXPECT_EQ(label.text, c.text);
    EXPECT_EQ(label.color, c.color);
    EXPECT_EQ(QVLoginWindow::serverName, "S1");
  }
}

TEST_F(LoginStateTest, WithoutRewriteOnlyARefreshedCopyReplacesTheChoice) {
  QVServerNameLabel label;
  QVLoginWindow::SetServerName(&label, Server(1, "First", 1), false);
  QVLoginWindow::SetServerName(&label, Server(2, "Second", 4), false);
  ASSERT_TRUE(QVLoginWindow::m_currSelectedServerInfo);
  EXPECT_EQ(QVLoginWindow::m_currSelectedServerInfo->srvId, 1);
  EXPECT_EQ(label.text, "First[NORMAL_1]");  // the chosen one is shown

  QVLoginWindow::SetServerName(&label, Server(1, "First", 2), false);  // refreshed copy
  EXPECT_EQ(QVLoginWindow::m_currSelectedServerInfo->state, 2);
  EXPECT_EQ(label.text, "First[MAINTAINING_1]");

  QVLoginWindow::SetServerName(nullptr, Server(2, "Second", 4), true);
  EXPECT_EQ(QVLoginWindow::m_currSelectedServerInfo->srvId, 2);
  EXPECT_EQ(QVLoginWindow::serverName, "Second");
}

}  // namespace
