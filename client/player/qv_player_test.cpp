#include "client/player/qv_player.h"

#include <gtest/gtest.h>

#include "client/core/qv_macro.h"
#include "platform/events/messenger.h"

namespace {

class PlayerVerify : public testing::Test {
 protected:
  void SetUp() override {
    events::Messenger::Reset();
    QVPlayer::Destroy();
  }
  void TearDown() override {
    QVPlayer::Destroy();
    events::Messenger::Reset();
  }
};

TEST_F(PlayerVerify, CarriesTheLevelAndMinusOneUntilAVipRecordArrives) {
  protocol::PlayerSC data;
  data.level = 17;
  QVPlayer* player = QVPlayer::sharedInstance();
  player->SetPlayerData(data);
  EXPECT_EQ(player->CreatePlayerInfoVerify().playerLv, 17);
  EXPECT_EQ(player->CreatePlayerInfoVerify().playerVipLv, -1);

  int updates = 0;
  events::Messenger::AddListener<>(QVMacro::CST_UPDATE_VIP_LV, this, [&updates] { ++updates; });
  protocol::GetVipInfoSC vip;
  vip.vipLv = 4;
  player->SetVipInfo(vip);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(player->CreatePlayerInfoVerify().playerVipLv, 4);
}

}  // namespace
