/*
 * Checks the reply table from the outside: each test declares entries, calls Listen, raises frames
 * through Reply and compares what the handlers pushed into a vector or counted, along with the
 * toast's text. Reply goes through the real broadcast, so subscription and removal are covered as
 * well as the choice of handler. The tables live on the stack for the most part, and their
 * destructors end the subscription before the next test.
 */
#include "client/ui/qv_reply_table.h"

#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/ui_test_support.h"
#include "platform/engine/log.h"

namespace {

using Frame = QVReplyTable::Frame;
using QVNetworkProtocol::ProtocolId;

constexpr ProtocolId kTitle = ProtocolId::E_CHARACTER_TITLE_CHOOSETITLE;
constexpr ProtocolId kOther = ProtocolId::E_CHARACTER_TITLE_INFO;

class ReplyTableTest : public UiTest {
 protected:
  // A reply frame raised as a finished request raises it.
  static void Reply(ProtocolId id, uint8_t code, std::optional<std::string> body = std::nullopt) {
    QVNetworkProtocol::HttpMgr::RaiseReply(Frame{id, code, 0, std::move(body)});
    // One engine frame passes before the checks look at the result.
    engine::Engine::RunFrame();
  }
  static std::string Title(int32_t id) {
    protocol::ChooseTitleIdCS msg;
    msg.titleId = id;
    return protocol::Encode(msg);
  }
  // A refused reply carries an ErrSC body, which is where ShowRefusal gets the toast's text.
  static std::string Refusal(const char* text) {
    protocol::ErrSC err;
    err.msg = text;
    return protocol::Encode(err);
  }
  // Reads the label whether or not the toast is still visible, so the last text stays until
  // another replaces it; empty if no toast exists.
  static std::string Popup() {
    // What the player reads on the toast.
    return QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel
               ? QVPopupWindow::m_self->m_contentLabel->plainText()
               : "";
  }
};

// What one declared entry does with each kind of frame.
TEST_F(ReplyTableTest, AnEntryRunsOnlyForItsIdAndTheRightOutcome) {
  struct Case {
    const char* name;
    ProtocolId id;
    uint8_t code;
    std::optional<std::string> body;
    bool ownRefusal;
    std::vector<std::string> seen;
    std::string popup;
    bool loggedError;
  };
  // With no body, Decode succeeds and leaves the defaults, hence title 0. Without escaping, the
  // leading tag in the markup row would be read as markup instead of shown. In the last row the
  // code is 0, but Decode fails, so there is a log line and neither handler nor toast.
  const std::vector<Case> cases = {
      {"accepted, decoded", kTitle, 0, Title(42), false, {"title 42"}, "", false},
      {"accepted, empty body gives defaults", kTitle, 0, std::nullopt, false, {"title 0"}, "", false},
      {"another id is not ours", kOther, 0, Title(42), false, {}, "", false},
      {"refused: the shared toast", kTitle, 5, Refusal("not yours"), false, {}, "not yours", false},
      {"refused: the server's text starts no markup", kTitle, 5, Refusal("[ff0000]mine"), false, {}, "[ff0000]mine", false},
      {"refused, the entry takes it", kTitle, 5, Refusal("not yours"), true, {"refused 5"}, "", false},
      {"a body that does not decode is kept out", kTitle, 0, std::string("\xff\xff\xff", 3), false, {}, "", true},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh start: the row where the entry takes the refusal expects no toast
    // text, right after rows that left some.
    SetUp();
    std::vector<std::string> seen;
    // Declared after seen, so it is destroyed first and unsubscribes while the vector its handlers
    // write to still exists.
    QVReplyTable table("title window");
    auto accepted = [&](const protocol::ChooseTitleIdCS& m) { seen.push_back("title " + std::to_string(m.titleId)); };
    if (c.ownRefusal)
      table.On<protocol::ChooseTitleIdCS>(kTitle, accepted,
                                          [&](const Frame& f) { seen.push_back("refused " + std::to_string(f.code)); });
    else
      table.On<protocol::ChooseTitleIdCS>(kTitle, accepted);
    table.Listen();
    engine::LogCapture log;
    Reply(c.id, c.code, c.body);
    EXPECT_EQ(seen, c.seen) << c.name;
    EXPECT_EQ(Popup(), c.popup) << c.name;
    // The text starts with the owner name given to the table, which shows that the log line names
    // the window.
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "title window: the reply"), c.loggedError) << c.name;
  }
}

TEST_F(ReplyTableTest, SeveralIdsDoneAndWholeFrameEntries) {
  std::vector<std::string> seen;
  QVReplyTable table("panel");
  table.OnDone(kTitle, [&] { seen.push_back("done"); })
      .OnFrame(kOther, [&](const Frame& f) { seen.push_back("frame code " + std::to_string(f.code)); });
  table.Listen();
  table.Listen();  // once only
  Reply(kTitle, 0, Title(1));
  Reply(kOther, 0);
  Reply(kOther, 7, Refusal("busy"));
  // A second subscription would have run each handler twice and given six entries. Code 7 reaches
  // the same function as code 0 because the two-argument OnFrame stores it for both outcomes.
  EXPECT_EQ(seen, (std::vector<std::string>{"done", "frame code 0", "frame code 7"}));
  EXPECT_EQ(Popup(), "");  // the whole-frame entry shows its own refusals

  // Declaring an id again replaces its entry.
  table.OnDone(kTitle, [&] { seen.push_back("done again"); });
  // Entries are looked up when a frame arrives, so the new one works without another Listen.
  Reply(kTitle, 0);
  EXPECT_EQ(seen.back(), "done again");
  // Three earlier entries plus one; had the old handler been kept beside the new one, there would
  // be five.
  EXPECT_EQ(seen.size(), 4u);

  // Split by outcome: the accepted frame comes undecoded, even one that does not decode.
  seen.clear();
  table.OnFrame(
      kOther, [&](const Frame& f) { seen.push_back("body " + std::to_string(f.cmd ? f.cmd->size() : 0)); },
      [&](const Frame& f) { seen.push_back("refused " + std::to_string(f.code)); });
  // The handler sees both bytes because OnFrame never calls Decode.
  Reply(kOther, 0, std::string("\xff\xff", 2));
  Reply(kOther, 6, Refusal("busy"));
  EXPECT_EQ(seen, (std::vector<std::string>{"body 2", "refused 6"}));
  EXPECT_EQ(Popup(), "");
}

// A one-shot button is freed by every answer, whatever came of it.
TEST_F(ReplyTableTest, AlwaysRunsFirstForEveryOutcome) {
  std::vector<std::string> seen;
  QVReplyTable table("shop");
  // On fills in the outcomes of an entry and leaves its Always hook alone, so the two can be
  // declared in either order.
  table.Always(kTitle, [&] { seen.push_back("freed"); })
      .On<protocol::ChooseTitleIdCS>(kTitle, [&](const protocol::ChooseTitleIdCS& m) {
        seen.push_back("title " + std::to_string(m.titleId));
      });
  table.Always(kOther, [&] { seen.push_back("other freed"); });
  table.Listen();
  Reply(kTitle, 0, Title(3));
  Reply(kTitle, 2, Refusal("sold out"));
  EXPECT_EQ(Popup(), "sold out");
  Reply(kTitle, 0, std::string("\xff\xff", 2));
  Reply(kOther, 4, Refusal("quiet"));
  EXPECT_EQ(Popup(), "sold out");  // an entry without an outcome shows no refusal
  // By reply: the accepted one gives freed and title 3, the refused and the undecodable one give
  // freed only, and the last one gives other freed.
  EXPECT_EQ(seen, (std::vector<std::string>{"freed", "title 3", "freed", "freed", "other freed"}));
}

TEST_F(ReplyTableTest, AGateHoldsBackEveryFrameWhileClosed) {
  bool open = false;
  std::vector<std::string> seen;
  QVReplyTable table("gated");
  // Run asks the gate before anything else, so a closed gate holds back the Always hook and the
  // refusal toast too.
  table.When([&] { return open; }).Always(kTitle, [&] { seen.push_back("freed"); }).OnDone(kTitle, [&] {
    seen.push_back("done");
  });
  table.Listen();
  Reply(kTitle, 0);
  Reply(kTitle, 3, Refusal("closed"));
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(Popup(), "");
  open = true;
  Reply(kTitle, 0);
  // Just two entries: the frames that came while the gate was closed were dropped, not kept for
  // later.
  EXPECT_EQ(seen, (std::vector<std::string>{"freed", "done"}));
}

// No handler runs once the table stopped, died, or its window died.
TEST_F(ReplyTableTest, NothingRunsAfterTheWindowIsGone) {
  int calls = 0;
  {
    QVReplyTable table("a");
    table.OnDone(kTitle, [&] { ++calls; });
    table.Listen();
    Reply(kTitle, 0);
    table.Stop();
    Reply(kTitle, 0);
    EXPECT_EQ(calls, 1);
    // Stop ends the subscription but keeps the entries, so listening again is enough to get the
    // handler back.
    table.Listen();
    Reply(kTitle, 0);
    EXPECT_EQ(calls, 2);
  }
  Reply(kTitle, 0);  // the table's end unsubscribed it
  EXPECT_EQ(calls, 2);

  engine::GameObject* window = engine::GameObject::Create("Window");
  QVReplyTable table("b");
  table.OnDone(kTitle, [&] { ++calls; });
  table.Listen(window);
  Reply(kTitle, 0);
  EXPECT_EQ(calls, 3);
  engine::Destroy(window);
  // Lets the destruction take effect before the next reply is raised.
  engine::Engine::RunFrame();
  Reply(kTitle, 0);
  EXPECT_EQ(calls, 3);
  // The table notices the death only when a frame arrives: its handler finds the weak handle empty
  // and calls Stop. Before the reply above, Listening() would still have been true.
  EXPECT_FALSE(table.Listening());

  // A handler may end the table that runs it.
  auto* owned = new QVReplyTable("c");
  // This works because Run copies the handlers before calling them and does not touch the table
  // afterwards. The destructor unsubscribes, so the second reply adds nothing and calls goes from
  // 3 to 4.
  owned->OnDone(kTitle, [&] {
    ++calls;
    delete owned;
  });
  owned->Listen();
  Reply(kTitle, 0);
  Reply(kTitle, 0);
  EXPECT_EQ(calls, 4);

  // A copied window's table declares its own entries and is not listening.
  QVReplyTable copy(table);
  EXPECT_FALSE(copy.Has(QVNetworkProtocol::ToInt(kTitle)));
  EXPECT_FALSE(copy.Listening());
}

}  // namespace
