// Founding a guild with the assembled client against the dev server and the
// sample tables: the price the creation window names leaves the crystals the
// player holds with the creation's own reply.
#include <gtest/gtest.h>

#include "client/player/qv_player.h"
#include "client/startup/activities_test_support.h"
#include "platform/uikit/ui_controls.h"

namespace {

using activities_test::ActivitiesTest;
using activities_test::HttpMgr;

class GuildMakeTest : public ActivitiesTest {};

TEST_F(GuildMakeTest, ANewGuildTakesTheShownPriceInItsOwnReply) {
  LogInAt(20, [](testkit::DevAccount& acc) { acc.game.crystal = 1000; });
  QVUISystem::Instance()->ShowUI("QVGuild");
  engine::GameObject* guild = Window("QVGuild");
  ASSERT_NE(guild, nullptr);
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  ASSERT_TRUE(Tap(guild->Find("Body/NoGuild/Button/GuildMakeBtn")));
  engine::GameObject* make = guild->Find("Body/NoGuild/QVGuildMake");
  ASSERT_NE(make, nullptr);
  EXPECT_EQ(Text(make, "Body/NoGuild/Tip/Tip1"), "Founding a guild needs level 20 and 500 crystals.");
  auto* name = make->Find("Body/NoGuild/Name")->GetComponent<uikit::UIInput>();
  ASSERT_NE(name, nullptr);
  name->Insert("Thornmere");
  ASSERT_TRUE(Tap(make->Find("Body/NoGuild/Button/YesBtn")));
  ASSERT_TRUE(Replied(9001));
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGuildName(), "Thornmere");
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), 500);
  EXPECT_EQ(dev.Account(pve_test::kAccount)->game.crystal, 500);
}

}  // namespace
