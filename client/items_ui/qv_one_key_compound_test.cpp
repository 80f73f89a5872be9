// One-key compounding against the dev server: the material first, then the
// target, each step waiting for the replies of the one before.
#include "client/items_ui/qv_one_key_compound.h"

#include <gtest/gtest.h>

#include "client/items_ui/items_ui_test_support.h"

namespace {

using items_ui_test::DevItemsTest;
using testkit::DevItem;

constexpr int32_t kIronOre = 50001;
constexpr int32_t kSilverOre = 50002;
constexpr int32_t kBronzeClaw = 300011;  // 5 iron ore, 500 gold, 10 ore
constexpr int32_t kSilverClaw = 300021;  // a bronze claw, 5 silver ore, 2000 gold, 40 ore

class OneKeyCompound : public DevItemsTest {
 protected:
  // Stocks exactly the materials for both claws, with gold and ore to spare: 3000 - 500 - 2000
  // leaves 500 gold, and 100 - 10 - 40 leaves 50 ore. The callbacks note their calls for the tests
  // to compare.
  void Ready() {
    LogIn([](testkit::DevGameState& g) {
      g.gold = 3000;
      g.cityOre = 100;
      g.backpack = {DevItem(kIronOre, 5), DevItem(kSilverOre, 5)};
    });
    chain = engine::GameObject::Create("CompoundPanel")->AddComponent<QVOneKeyCompound>();
    chain->onCover = [this](bool shown) { covers.push_back(shown); };
    chain->onForged = [this](int32_t id) { forged.push_back(id); };
    chain->onEnd = [this](bool ok, const std::string&) { ended = ok ? 1 : 0; };
  }
  bool Ended() {
    return testkit::PollUntil([&] {
      // Each poll runs one frame, so the chain's Update gets to see its deadline.
      engine::Engine::RunFrame();
      return ended >= 0;
    });
  }

  QVOneKeyCompound* chain = nullptr;
  std::vector<bool> covers;
  std::vector<int32_t> forged;
  // Stays -1 until onEnd is called, then 1 for a forged target or 0 for a failed chain.
  int ended = -1;
};

// The chain waits for both the forging reply and its backpack change, in
// whichever order they come.
class OneKeyCompoundOrder : public OneKeyCompound, public testing::WithParamInterface<bool> {};

TEST_P(OneKeyCompoundOrder, ForgesTheMaterialThenTheTarget) {
  // The parameter sets whether the data frames come after the reply or before it, so both orders
  // of the two flags in Advance are run.
  dev.SetDataFramesAfter(GetParam());
  Ready();
  ASSERT_TRUE(chain->Start(kSilverClaw));
  EXPECT_FALSE(chain->Start(kSilverClaw));  // a press during the chain does nothing
  ASSERT_TRUE(Ended());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(forged, (std::vector<int32_t>{kBronzeClaw, kSilverClaw}));
  // One true and one false: the second press did not touch the cover, and the cover stayed up
  // between the two forgings.
  EXPECT_EQ(covers, (std::vector<bool>{true, false}));
  EXPECT_EQ(store().GetPbItemCount(kSilverClaw), 1);
  // The bronze claw was forged and then used up by the silver claw.
  EXPECT_EQ(store().GetPbItemCount(kBronzeClaw), 0);
  EXPECT_EQ(store().GetPbItemCount(kIronOre), 0);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 500);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCityOre(), 50);
  EXPECT_EQ(Server().gold, 500);
  EXPECT_EQ(dev.GameRequestLog().back(), 1141);
}

INSTANTIATE_TEST_SUITE_P(DataFrames, OneKeyCompoundOrder, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "After" : "Before"; });

TEST_F(OneKeyCompound, ARefusedMaterialEndsTheChainWithTheCoverGone) {
  Ready();
  // The refusal meets the first request, the one for the bronze claw, so onForged is not called
  // and the five iron ore stay.
  dev.RefuseNext(1141, "The forge is cold.");
  ASSERT_TRUE(chain->Start(kSilverClaw));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(forged.empty());
  EXPECT_EQ(covers, (std::vector<bool>{true, false}));
  EXPECT_FALSE(chain->IsRunning());
  EXPECT_EQ(store().GetPbItemCount(kIronOre), 5);
  EXPECT_TRUE(store().m_oneKeyCompoundIdList.empty());
}

TEST_F(OneKeyCompound, NoReplyEndsTheChainOnTheVirtualClock) {
  Ready();
  // With the reply lost, m_forgeConfirmed stays false and the deadline in Update has to end the
  // chain.
  dev.LoseNext(1141);
  ASSERT_TRUE(chain->Start(kSilverClaw));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(covers, (std::vector<bool>{true, false}));
  EXPECT_TRUE(chain->Start(kSilverClaw));  // a new press starts afresh
}

TEST_F(OneKeyCompound, NothingToForgeEndsAtOnce) {
  // 10 gold pays for neither claw, so Next ends the chain inside Start. Start then returns false,
  // yet the cover has gone up and come down once.
  LogIn([](testkit::DevGameState& g) { g.gold = 10; });
  auto* c = engine::GameObject::Create("CompoundPanel")->AddComponent<QVOneKeyCompound>();
  std::vector<bool> shown;
  c->onCover = [&](bool s) { shown.push_back(s); };
  EXPECT_FALSE(c->Start(kSilverClaw));
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

}  // namespace
