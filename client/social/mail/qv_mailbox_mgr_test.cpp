// The mailbox driven by touches against the dev server's mail.
#include "client/core/qv_install_record.h"
#include "client/social/mail/qv_mailbox_mgr.h"

#include <map>

#include "client/creatures/growth/qv_get_character_window.h"

#include "client/social/social_test_support.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "testkit/dev_stock_accounts.h"

namespace {

using social_test::SocialDevTest;

// Tests put mail on the dev server first and open the window afterwards, since opening it asks for
// the list. They then compare two sides: the rows the manager holds and what the server's account
// and request log show.
class MailboxTest : public SocialDevTest {
 protected:
  void SetUp() override {
    SocialDevTest::SetUp();
    Texts({{"MAILBOX_TITLE_2", "Mails"}, {"MAILBOX_TITLE_3", "From"}, {"MAILBOX_TITLE_4", "Expires in"},
           {"MAILBOX_TITLE_7", " days"}, {"MAILBOX_TITLE_13", "Your bag is full."}});
    LogIn();
    QVUISystem* ui = QVUISystem::Instance();
    // LogIn creates the Camera/ChildRoot object and sets windows, so the UI system can only be
    // given its parent after it.
    ui->Init(windows->gameObject()->Find("Camera/ChildRoot"));
    ui->m_bResp = true;
    { QVInstallRecord record; QVMailboxMgr::Install(record); }
    mgr = dynamic_cast<QVMailboxMgr*>(ui->GetUIMgr("QVMailbox"));
    ASSERT_NE(mgr, nullptr);
  }

  // Returns the id the server gave the mail, which tests use as the key into refuseClaim.
  int32_t Mail(const std::string& text, int32_t type = 1, int64_t creature = 0) {
    return testkit::DevSocialMail(dev, kAccount, testkit::DevSampleMail(text, PlayerId(kAccount), type, creature));
  }
  // Replied counts only replies that arrive after it is called, so no frame may run between ShowUI
  // and the wait.
  void Open() {
    QVUISystem::Instance()->ShowUI("QVMailbox");
    ASSERT_TRUE(Replied(5101));
  }
  // The rows from the top down with the text each shows.
  std::vector<std::string> RowsTopDown() {
    // Rows are ordered by local y, where greater means higher on screen, so the result does not
    // depend on the container's own order.
    std::vector<std::pair<float, std::string>> rows;
    for (const auto& [n, row] : mgr->m_DicCardIcon)
      rows.push_back({row->transform().localPosition.y, row->Find("Tip/Name")->GetComponent<uikit::UILabel>()->plainText()});
    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    for (auto& r : rows) out.push_back(r.second);
    return out;
  }
  // Null when the mailbox has no rows, so callers need at least one mail listed.
  engine::GameObject* TopRow() {
    engine::GameObject* top = nullptr;
    for (const auto& [n, row] : mgr->m_DicCardIcon)
      if (!top || row->transform().localPosition.y > top->transform().localPosition.y) top = row.Get();
    return top;
  }
  // By default this waits for the list reload that follows a granted claim, so the rows are
  // already rebuilt when it returns.
  void ClaimTop(int32_t answer = 5101) {
    Tap(TopRow()->Find("GetButton"));
    ASSERT_TRUE(Replied(answer));
  }

  // The new-creature windows on show, by the creature each greets.
  static std::map<int64_t, QVGetCharacterWindow*> CreatureWindows() {
    // Keyed by creature id, so two windows greeting the same creature would count as one entry.
    std::map<int64_t, QVGetCharacterWindow*> shown;
    for (QVGetCharacterWindow* w : engine::FindObjectsOfType<QVGetCharacterWindow>()) shown[w->m_cardInfo.id] = w;
    return shown;
  }

  QVMailboxMgr* mgr = nullptr;
};

// The return to the start closes the mailbox as its close button does: a mail
// list that comes later builds nothing.
TEST_F(MailboxTest, TheReturnToTheStartEndsTheMailboxsReplies) {
  Mail("A");
  Open();
  ASSERT_EQ(mgr->MailboxNum, 1);
  QVUISystem::Instance()->BackStart();
  engine::Engine::RunFrame();
  EXPECT_EQ(mgr->MailboxNum, 0);
  // "A" was never claimed, so the server now holds two mails and its list reply is not empty. A
  // count of 0 therefore means the reply was ignored.
  Mail("B");
  protocol::GetMailCS ask;
  // With the window closed nothing asks for the list, so the test sends the request itself. The
  // wait below proves the reply did arrive before the counts are checked.
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(5101, ask);
  ASSERT_TRUE(Replied(5101));
  EXPECT_EQ(mgr->MailboxNum, 0);
  EXPECT_TRUE(mgr->m_DicCardIcon.empty());
}

TEST_F(MailboxTest, RowsStandNewestOnTopAndShowTheirTextsEscaped) {
  Mail("A");
  // Mail of type 8 gets no row and is not counted: four mails are sent and MailboxNum is 3.
  Mail("hidden", 8);
  Mail("B [u]b");
  Mail("C");
  // Taken before the claim because the account may already hold some of this item; only the gain
  // of 2 is checked.
  const int32_t before = dev.Account(kAccount)->game.Count(40001);
  Open();
  EXPECT_EQ(mgr->MailboxNum, 3);
  EXPECT_EQ(RowsTopDown(), (std::vector<std::string>{"C", "B [u]b", "A"}));
  EXPECT_EQ(TopRow()->transform().localPosition.y, -120);
  EXPECT_EQ(TopRow()->Find("Title/Date")->GetComponent<uikit::UILabel>()->text(), "Expires in 1 days");
  EXPECT_EQ(TopRow()->Find("Title/Time")->GetComponent<uikit::UILabel>()->text(), "From Vale Post");
  EXPECT_EQ(TopRow()->Find("Title/Icon")->GetComponent<uikit::UISprite>()->spriteName(), "2");

  // Claiming the top mail takes it on the server and shows the list again.
  ClaimTop();
  EXPECT_EQ(RowsTopDown(), (std::vector<std::string>{"B [u]b", "A"}));
  EXPECT_EQ(dev.Account(kAccount)->game.Count(40001), before + 2);
}

// The new-creature window covers the mailbox: one claim is answered at a time.
TEST_F(MailboxTest, EachCreatureWindowGreetsItsClaimAndReleasesOnlyThatCreature) {
  // The later mail stands on top, so 880002 is claimed first and 880001 second.
  Mail("first", 9, 880001);
  Mail("second", 9, 880002);
  Open();
  QVCharacterDataMgr* store = QVCharacterDataMgr::SharedInstance();
  ClaimTop();  // "second"
  engine::Engine::RunFrame();
  auto shown = CreatureWindows();
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_TRUE(shown.contains(880002));
  // Kept: the window goes and the creature stays.
  Tap(shown[880002]->m_confirmGetBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_TRUE(CreatureWindows().empty());
  ASSERT_TRUE(store->GetPbCard(880002));

  ClaimTop();  // "first"
  engine::Engine::RunFrame();
  // The map holds plain pointers to windows, and the first window is gone by now, so it must be
  // filled again after each claim.
  shown = CreatureWindows();
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_TRUE(shown.contains(880001));
  ASSERT_TRUE(store->GetPbCard(880001));
  // Released and confirmed: only this window's creature goes.
  Tap(shown[880001]->m_cancelGetBtn.Get());
  // The cancel button releases nothing by itself. It raises a query, and the release, 1406, is
  // answered only after the query's right button is tapped.
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  engine::Engine::RunFor(1.5);  // the dialog opens
  Tap(QVQueryWindow::m_self->gameObject()->Find("Camera/TwoBtnRight"));
  ASSERT_TRUE(Replied(1406));
  engine::Engine::RunFrame();
  EXPECT_FALSE(store->GetPbCard(880001));
  EXPECT_TRUE(store->GetPbCard(880002));
  EXPECT_TRUE(CreatureWindows().empty());
  EXPECT_TRUE(mgr->m_DicCardIcon.empty());
}

TEST_F(MailboxTest, ARefusedClaimConfirmedDeletesThatMailAndReloads) {
  // This mail is refused for the same reason as the tapped one but is never tapped. Its survival
  // shows that the deletion goes by mail and not by reason.
  const int32_t full = Mail("full bag");
  Mail("kept");
  const int32_t refused = Mail("refused");
  dev.EditAccount(kAccount, [&](testkit::DevAccount& a) {
    // The value is the reason for the refusal: in these tests 1 and 2 lead to the deletion query,
    // while 3 does not.
    a.social.refuseClaim[refused] = 1;
    a.social.refuseClaim[full] = 1;
  });
  Open();
  Tap(TopRow()->Find("GetButton"));
  ASSERT_TRUE(Replied(5104));
  EXPECT_FALSE(mgr->m_bGetPet);
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  engine::Engine::RunFor(1.5);  // the dialog opens
  engine::GameObject* confirm = QVQueryWindow::m_self->gameObject()->Find("Camera/TwoBtnRight");
  Tap(confirm);
  // The list is asked for again only once the deletion has gone through, so waiting for 5101
  // covers both steps.
  ASSERT_TRUE(Replied(5101));
  const auto log = dev.GameRequestLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), 5103), 1);
  EXPECT_EQ(RowsTopDown(), (std::vector<std::string>{"kept", "full bag"}));
  EXPECT_EQ(dev.Account(kAccount)->social.mails.size(), 2u);
}

TEST_F(MailboxTest, CancellingTheRefusalOrARefusedDeletionKeepsTheMailAndItsRow) {
  const int32_t refused = Mail("refused");
  dev.EditAccount(kAccount, [&](testkit::DevAccount& a) { a.social.refuseClaim[refused] = 2; });
  Open();
  auto refuse = [&] {
    Tap(TopRow()->Find("GetButton"));
    ASSERT_TRUE(Replied(5104));
    engine::Engine::RunFor(1.5);
  };
  refuse();
  Tap(QVQueryWindow::m_self->gameObject()->Find("Camera/TwoBtnLeft"));  // cancel
  // The query must be out of the way before the next tap, because Tap requires the press to land
  // on the very button it names.
  engine::Engine::RunFor(0.5);
  refuse();
  // Must be set before the confirming tap, so that the deletion request is the one refused.
  dev.RefuseNext(5103, "Not now.");
  Tap(QVQueryWindow::m_self->gameObject()->Find("Camera/TwoBtnRight"));
  ASSERT_TRUE(Replied(5103));
  const auto log = dev.GameRequestLog();
  // Two queries were raised but one deletion was sent: the cancelled query asked the server for
  // nothing.
  EXPECT_EQ(std::count(log.begin(), log.end(), 5103), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), 5101), 1);  // nothing reloaded
  EXPECT_EQ(RowsTopDown(), (std::vector<std::string>{"refused"}));
  EXPECT_EQ(dev.Account(kAccount)->social.mails.size(), 1u);
}

TEST_F(MailboxTest, ARefusalOfAnUnknownKindOffersNoDeletionAndKeepsTheMail) {
  Mail("kept");
  const int32_t odd = Mail("odd reason");
  dev.EditAccount(kAccount, [&](testkit::DevAccount& a) { a.social.refuseClaim[odd] = 3; });
  Open();
  // The query object may exist but be inactive, so both cases count as no dialog.
  auto noDialog = [] { return QVQueryWindow::m_self == nullptr || !QVQueryWindow::m_self->gameObject()->activeSelf(); };
  ASSERT_EQ(RowsTopDown().front(), "odd reason");
  Tap(TopRow()->Find("GetButton"));
  ASSERT_TRUE(Replied(5104));
  engine::Engine::RunFor(1.5);
  EXPECT_TRUE(noDialog()) << "a refusal of an unknown reason offers no deletion";
  ASSERT_NE(QVPopupWindow::m_self, nullptr) << "the player is told the server's words";
  EXPECT_EQ(QVPopupWindow::m_self->m_contentLabel->plainText(), "The post office is closed <today>.");
  EXPECT_FALSE(mgr->m_bGetPet);

  // An answer of an unknown code, riding on the next reply.
  protocol::GetMailExtSC answer;
  answer.code = 2;
  dev.Push(kAccount, testkit::ScriptFrame::Ok(5104, protocol::Encode(answer)));
  // The pushed 5104 rides on the heartbeat's reply and may be seen while Heartbeat is still
  // waiting for 1000. The place is therefore noted beforehand; a wait begun afterwards could miss
  // it.
  const size_t from = seen.size();
  ASSERT_TRUE(Heartbeat());
  ASSERT_TRUE(RepliedSince(from, 5104));
  engine::Engine::RunFor(1.5);
  EXPECT_TRUE(noDialog()) << "an unknown answer offers no deletion";

  const auto log = dev.GameRequestLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), 5103), 0);
  EXPECT_EQ(RowsTopDown(), (std::vector<std::string>{"odd reason", "kept"}));
  EXPECT_EQ(dev.Account(kAccount)->social.mails.size(), 2u);
}

TEST_F(MailboxTest, ClaimAllPresentsNoCreatureAndLeavesTheEmptyMailbox) {
  Mail("coins");
  Mail("a companion", 9, 880003);
  // Whole days left, cut toward zero.
  const std::pair<int32_t, const char*> lives[] = {{86399, "Expires in 0 days"}, {86400, "Expires in 1 days"}};
  dev.EditAccount(kAccount, [&](testkit::DevAccount& a) {
    // Mails stand in the order they were sent, so "coins" gets 86399 seconds, which is 0 whole
    // days, and the companion gets 86400, which is exactly 1.
    for (size_t k = 0; k < 2; ++k) a.social.mails[k].liveTime = lives[k].first;
  });
  // Set by hand so that the false expected at the end is a real change.
  QVUISystem::Instance()->m_MailBoxRed = true;
  Open();
  engine::GameObject* window = QVUISystem::Instance()->parentTran->FindChild("QVMailbox");
  ASSERT_NE(window, nullptr);
  const auto text = [&](const char* path) { return window->Find(path)->GetComponent<uikit::UILabel>()->text(); };
  EXPECT_EQ(text("Num"), "Mails 2/50");
  EXPECT_TRUE(window->Find("AllGetButton")->activeSelf());
  EXPECT_FALSE(window->Find("Title/Sprite")->activeSelf());
  const std::vector<std::string> rows = RowsTopDown();
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& [n, row] : mgr->m_DicCardIcon) {
    // Rows are matched to their lifetimes by text, as the container's order need not be the order
    // of sending.
    const bool first = row->Find("Tip/Name")->GetComponent<uikit::UILabel>()->plainText() == "coins";
    EXPECT_EQ(row->Find("Title/Date")->GetComponent<uikit::UILabel>()->text(), lives[first ? 0 : 1].second);
  }

  Tap(window->Find("AllGetButton"));
  // The two waits must stay in this order: the claim-all is answered first, and the fresh list,
  // now empty, comes after it.
  ASSERT_TRUE(Replied(5105));
  ASSERT_TRUE(Replied(5101));
  engine::Engine::RunFrame();
  EXPECT_TRUE(CreatureWindows().empty());  // a claim-all presents nothing
  // The creature still reaches the store although no window greeted it.
  EXPECT_TRUE(QVCharacterDataMgr::SharedInstance()->GetPbCard(880003));
  EXPECT_EQ(text("Num"), "Mails 0/50");
  EXPECT_TRUE(window->Find("Title/Sprite")->activeSelf());
  EXPECT_FALSE(window->Find("AllGetButton")->activeSelf());
  EXPECT_TRUE(mgr->m_DicCardIcon.empty());
  EXPECT_FALSE(QVUISystem::Instance()->m_MailBoxRed);
}

}  // namespace
