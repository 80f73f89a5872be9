// The account level-up window after a chapter win against the dev server:
// its figures are the level table's and the server's, as the stamina the
// win's reply brings.
#include "client/city/qv_user_account_upgrade_window.h"

#include <gtest/gtest.h>

#include "client/city/qv_currency_controller.h"
#include "client/pve/qv_instance_prepare_window.h"
#include "client/pve/qv_pve_prepare_window.h"
#include "client/startup/pve_test_support.h"
#include "platform/uikit/markup.h"

namespace {

using pve_test::PveRoadTest;

constexpr int32_t kMossyHollow = 110000011;

class AccountUpgradeTest : public PveRoadTest {
 protected:
  static std::string Text(const engine::Handle<uikit::UILabel>& l) { return l ? uikit::StripMarkup(l->text()) : "<none>"; }
};

// A level-1 trainer 20 short of level 2 wins the first level (6 stamina, 60
// experience): he rises to level 2, whose row gives 5 action points and a
// limit of 62; the window and the trainer's figure read the server's 99.
TEST_F(AccountUpgradeTest, TheLevelUpWindowShowsTheTablesLimitsAndTheServersPoints) {
  LogIn([](testkit::DevAccount& acc) {
    acc.level = 1;
    acc.game.exp = 100;
    acc.pve.ap = 100;
  });
  // The trainer's level and experience, as his player record brings them.
  QVPlayer::sharedInstance()->SetLv(1);
  protocol::ItemMsg exp;
  exp.itemId = QVPlayer::kPlayerExp;
  exp.itemCount = 100;
  QVPlayer::sharedInstance()->UpdatePlayerData({exp});
  QVCurrencyController::GetInstance();  // a bar, which takes the stamina replies
  QVPvePrePareWindow::Create();
  engine::Engine::RunFrame();
  QVPveChapterItem* chapter = nullptr;
  for (const auto& h : QVPvePrePareWindow::GetInstance()->ChapterPanel()->Entries())
    if (auto* item = h ? h->GetComponent<QVPveChapterItem>() : nullptr; item && item->m_areaInfo.m_id == kMossyHollow)
      chapter = item;
  ASSERT_NE(chapter, nullptr);
  ASSERT_TRUE(Tap(chapter->m_enterBtn.Get()));
  ASSERT_TRUE(Replied(1212));
  QVInstancePrepareWindow* prepare = QVInstancePrepareWindow::GetInstance();
  ASSERT_NE(prepare, nullptr);
  ASSERT_TRUE(Tap(prepare->m_challengeNpcBtn.Get()));
  ASSERT_TRUE(PlayBattleOnScreen());
  QVUserAccountUpgradeWindow* window = nullptr;
  ASSERT_TRUE(FramesUntil([&] {
    window = engine::FindObjectOfType<QVUserAccountUpgradeWindow>();
    return window != nullptr;
  })) << quiet.Dump();
  EXPECT_EQ(QVPlayer::sharedInstance()->GetLv(), 2);
  EXPECT_EQ(Text(window->m_oldMaxApLabel), "61");
  EXPECT_EQ(Text(window->m_newMaxApLabel), "62");
  EXPECT_EQ(Text(window->m_oldCurrApLabel), "94");
  EXPECT_EQ(Text(window->m_newCurrApLabel), "99");
  EXPECT_EQ(QVPlayer::sharedInstance()->GetAp(), 99);
  const testkit::DevAccount acc = *dev.Account(pve_test::kAccount);
  EXPECT_EQ(acc.level, 2);
  EXPECT_EQ(acc.pve.ap, 99);
  EXPECT_EQ(acc.pve.maxAp, 62);
  // The bar takes the limit from the same reply.
  EXPECT_EQ(QVCurrencyController::ApContext().m_maxAp, 62);
}

}  // namespace
