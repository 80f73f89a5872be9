#include "client/net/qv_statistics_sdk.h"

#include <gtest/gtest.h>

#include "client/net/qv_sdk_test_env.h"

namespace {

struct Posted {
  std::string action;
  QVStatisticsSdk::Values values;
  QVStatisticsSdk::CallBack callback;
};

class StatisticsTest : public SdkLayerTest {
 protected:
  void SetUp() override {
    SdkLayerTest::SetUp();
    QVStatisticsSdk::SetTransportForTests([this](const std::string& a, const QVStatisticsSdk::Values& v,
                                         const QVStatisticsSdk::CallBack& cb) { posted_.push_back({a, v, cb}); });
  }
  std::vector<std::string> Keys(size_t i) const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : posted_.at(i).values) keys.push_back(k);
    return keys;
  }
  // Answers the last event as the statistics service would.
  void Answer(QVStatisticsSdk::Answer answer) {
    ASSERT_FALSE(posted_.empty());
    ASSERT_TRUE(posted_.back().callback);
    posted_.back().callback(answer);
  }
  std::vector<Posted> posted_;
};

TEST_F(StatisticsTest, WithoutAnswersOnlyBootAndLoginAreBuilt) {
  QVStatisticsSdk::SetTransportForTests(nullptr);  // as in this build: Post drops everything
  EXPECT_EQ(QVStatisticsSdk::DeviceBoot("mac", "info", "Quelda", "2.2.2"), 0);
  EXPECT_EQ(QVStatisticsSdk::Login(42, "Tavik", 7, "Quelda", 17), 0);
  EXPECT_FALSE(QVStatisticsSdk::Heartbeat());
  EXPECT_FALSE(QVStatisticsSdk::isBoot());
  EXPECT_FALSE(QVStatisticsSdk::isLogin());

  QVStatisticsSdk::SetTransportForTests([this](const std::string& a, const QVStatisticsSdk::Values& v,
                                       const QVStatisticsSdk::CallBack& cb) { posted_.push_back({a, v, cb}); });
  QVStatisticsSdk::DeviceShutdown();
  QVStatisticsSdk::Logout();
  QVStatisticsSdk::SetPlayerLv(3);
  QVStatisticsSdk::LevelStart(1);
  QVStatisticsSdk::LevelSucceed();
  QVStatisticsSdk::PayStart(600, 601);
  QVStatisticsSdk::PayFinish(1, "x");
  QVStatisticsSdk::ItemBuy(1, 1, 1, 1, 1);
  QVStatisticsSdk::ItmeExpend(1, 1, 1);
  QVStatisticsSdk::LogRecord(1, 1);
  EXPECT_FALSE(QVStatisticsSdk::Heartbeat());
  EXPECT_TRUE(posted_.empty());
}

TEST_F(StatisticsTest, AnswersSetIdentifiersAndClosingEventsClearThem) {
  QVStatisticsSdk::DeviceBoot("mac", "info", "Quelda", "2.2.2");
  EXPECT_EQ(posted_[0].action, "deviceboot");
  EXPECT_EQ(Keys(0), (std::vector<std::string>{"code", "info", "platform", "version"}));
  Answer({{"deviceId", "11"}, {"bootId", "12"}});
  EXPECT_TRUE(QVStatisticsSdk::isBoot());
  EXPECT_TRUE(QVStatisticsSdk::Heartbeat());  // the device alone is enough

  QVStatisticsSdk::Login(42, "Tavik", 1000007, "Quelda", 17);
  EXPECT_EQ(Keys(2), (std::vector<std::string>{"playerId", "name", "srvId", "platform", "lv"}));
  EXPECT_EQ(std::get<int64_t>(posted_[2].values[0].second), 42);
  EXPECT_EQ(std::get<int32_t>(posted_[2].values[2].second), 1000007);
  Answer({{"id", "21"}, {"loginId", "22"}});
  EXPECT_TRUE(QVStatisticsSdk::isLogin());

  QVStatisticsSdk::LevelStart(305);
  EXPECT_EQ(Keys(3), (std::vector<std::string>{"id", "level"}));
  Answer({{"levelId", "31"}});
  QVStatisticsSdk::LevelFailure();
  EXPECT_EQ(posted_.back().action, "levelfinish");
  EXPECT_EQ(std::get<int32_t>(posted_.back().values[1].second), -1);
  size_t before = posted_.size();
  QVStatisticsSdk::LevelFinish(1);  // the first cleared levelId
  EXPECT_EQ(posted_.size(), before);

  QVStatisticsSdk::PayStart(600, 601);
  EXPECT_EQ(Keys(posted_.size() - 1), (std::vector<std::string>{"id", "money", "productCode"}));
  Answer({{"payId", "41"}});
  QVStatisticsSdk::PayFinish(1, "获得水晶:60");
  EXPECT_EQ(Keys(posted_.size() - 1), (std::vector<std::string>{"payId", "result", "ext"}));
  EXPECT_EQ(QVStatisticsSdk::payId, 0);

  QVStatisticsSdk::Heartbeat();
  EXPECT_EQ(Keys(posted_.size() - 1), (std::vector<std::string>{"bootId", "deviceId", "id", "loginId"}));
  EXPECT_EQ(std::get<int64_t>(posted_.back().values[2].second), 21);

  QVStatisticsSdk::Logout();
  EXPECT_EQ(posted_.back().action, "logout");
  EXPECT_FALSE(QVStatisticsSdk::isLogin());
  EXPECT_EQ(QVStatisticsSdk::loginId, 22);  // never cleared
  QVStatisticsSdk::DeviceShutdown();
  EXPECT_EQ(posted_.back().action, "deviceshutdown");
  EXPECT_FALSE(QVStatisticsSdk::Heartbeat());
  EXPECT_EQ(QVStatisticsSdk::bootId, 12);
}

TEST_F(StatisticsTest, AnswerHandlersAreReusedAndANonNumericIdBlocksLaterEvents) {
  QVStatisticsSdk::Login(1, "a", 1, "p", 1);
  QVStatisticsSdk::Login(2, "b", 1, "p", 1);
  ASSERT_EQ(posted_.size(), 2u);
  Answer({{"id", "not-a-number"}, {"loginId", "5"}});
  EXPECT_EQ(QVStatisticsSdk::id, 0);
  QVStatisticsSdk::SetPlayerLv(9);
  QVStatisticsSdk::ItemBuy(1, 2, 3, 4, 5);
  EXPECT_EQ(posted_.size(), 2u);
}

TEST(StatisticsAnswerReaders, ValuesAndLongs) {
  QVStatisticsSdk::Answer a{{"n", "123"}, {"bad", "12x"}, {"big", "9223372036854775807"}};
  EXPECT_EQ(QVStatisticsSdk::getValue(a, "n"), "123");
  EXPECT_EQ(QVStatisticsSdk::getValue(a, "none"), std::nullopt);
  EXPECT_EQ(QVStatisticsSdk::getValueLong(a, "n"), 123);
  EXPECT_EQ(QVStatisticsSdk::getValueLong(a, "bad"), 0);
  EXPECT_EQ(QVStatisticsSdk::getValueLong(a, "none"), 0);
  EXPECT_EQ(QVStatisticsSdk::getValueLong(a, "big"), INT64_MAX);
}

}  // namespace
