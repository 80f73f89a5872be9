// Chat lines, links, grids and the chat store, without a server.
#include <gtest/gtest.h>

#include "client/player/qv_player.h"
#include "client/social/chat/qv_chat_grid.h"
#include "client/social/chat/qv_chat_rows.h"
#include "client/social/chat/qv_chatting_data_mgr.h"
#include "platform/engine/engine.h"
#include "platform/uikit/localization.h"
#include "testkit/fake_providers.h"

namespace {

using QVChatText::RowClass;

// Gives each test a clean engine and 32 face names of the form "{f0}" to "{f31}", so that the
// tests can write face tokens directly in their texts.
class ChatLineTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    uikit::Localization::Dictionary faces;
    // The braces are part of the localized value, because ParseSymbol compares whole tokens with
    // these names.
    for (int i = 0; i < 32; ++i) faces["FACE_" + std::to_string(i)] = "{f" + std::to_string(i) + "}";
    uikit::Localization::Set("test", faces);
    uikit::Localization::set_language("test");
  }
  void TearDown() override { engine::Engine::Reset(); }

  // A chat window row as the layout makes it.
  QVChatTextItem* Row(int backHeight = 60) {
    // Label and Face are hidden templates from which the row makes its pieces. Font size 20 makes
    // a line at least 24 high, and each face takes 30 of the width.
    engine::GameObject* row = engine::GameObject::Create("Row");
    auto* back = engine::GameObject::Create("back", row)->AddComponent<uikit::UISprite>();
    back->height = backHeight;
    engine::GameObject::Create("Content", row);
    engine::GameObject* label = engine::GameObject::Create("Label", row);
    label->AddComponent<uikit::UILabel>()->fontSize = 20;
    label->SetActive(false);
    engine::GameObject* face = engine::GameObject::Create("Face", row);
    auto* sprite = face->AddComponent<uikit::UISprite>();
    sprite->width = sprite->height = 30;
    face->SetActive(false);
    engine::GameObject::Create("Name", row)->AddComponent<uikit::UILabel>();
    auto* item = row->AddComponent<QVChatTextItem>();
    item->Bind();
    item->infoColor = "[FFFFFFFF]";
    return item;
  }
  // Reads the labels in use in drawing order, the name piece included. Faces are kept in faceCur
  // and do not appear here.
  static std::vector<std::string> Pieces(const QVChatLine& line) {
    std::vector<std::string> out;
    for (const auto& go : line.labelCur) out.push_back(go->GetComponent<uikit::UILabel>()->text());
    return out;
  }
};

// Covers the rules of ParseSymbol: an unknown token stays a segment of its own, neighbouring
// tokens leave no empty text between them, and a line break inside braces prevents a token.
TEST_F(ChatLineTest, TokensSplitTheTextAndOnlyFaceNamesBecomeFaces) {
  struct Case {
    const char* text;
    std::vector<QVChatLine::LabelType> segments;
  } cases[] = {
      {"hi {x} there", {{"hi ", QVChatLine::InfoType::Text}, {"{x}", QVChatLine::InfoType::Text},
                        {" there", QVChatLine::InfoType::Text}}},
      {"{f3}{f4}", {{"{f3}", QVChatLine::InfoType::Face}, {"{f4}", QVChatLine::InfoType::Face}}},
      {"a {b", {{"a {b", QVChatLine::InfoType::Text}}},            // unclosed: no token
      {"a {b\nc} {}", {{"a {b\nc} ", QVChatLine::InfoType::Text}, {"{}", QVChatLine::InfoType::Text}}},
      {"{F3}", {{"{F3}", QVChatLine::InfoType::Text}}},              // faces match exactly
  };
  std::vector<std::string> names;
  for (int i = 0; i < 32; ++i) names.push_back("{f" + std::to_string(i) + "}");
  for (const Case& c : cases) {
    std::vector<QVChatLine::LabelType> out;
    QVChatLine::ParseSymbol(c.text, names, out);
    EXPECT_EQ(out, c.segments) << c.text;
  }
}

// The name is empty here, so the name piece is just " : ". It still comes first and moves the
// cursor, although chat window rows do not show it.
TEST_F(ChatLineTest, WordTokenWordGivesTheHiddenNamePieceAndThreeTextPieces) {
  QVChatTextItem* row = Row();
  row->set_text("hi {x} there");
  EXPECT_EQ(Pieces(*row), (std::vector<std::string>{"[FFFFFFFF][FFD700FF] : [-][-]" /*name*/, "[FFFFFFFF]hi [-]",
                                                    "[FFFFFFFF]{x}[-]", "[FFFFFFFF] there[-]"}));
  ASSERT_EQ(row->m_chatLabelList.size(), 4u);
  EXPECT_FALSE(row->m_chatLabelList[0]->activeSelf());  // measured, then hidden
  // Pieces follow each other from x = 10: " : " and "hi " are 30 wide.
  EXPECT_EQ(row->labelCur[1]->transform().localPosition.x, 10 + 30);
  EXPECT_EQ(row->labelCur[2]->transform().localPosition.x, 10 + 30 + 30);

  row->set_text("{f1} a {");  // a second text reuses the pieces made first
  // The second text needs two labels, for the name and for " a {", and finds four in the cache.
  // Only the face has to be made, which takes the list from four pieces to five.
  EXPECT_EQ(row->m_chatLabelList.size(), 5u);  // one face added
  EXPECT_EQ(row->faceCur.size(), 1u);
  EXPECT_EQ(row->faceCur[0]->GetComponent<uikit::UISprite>()->spriteName(), "{f1}");
  EXPECT_EQ(Pieces(*row).back(), "[FFFFFFFF] a {[-]");
}

// After the 30 wide name the cursor stands at 40, which leaves 500 of the 540. The first word fits
// with its 300, but both words with the space need 610, so the second one starts a new line.
TEST_F(ChatLineTest, ALongTextContinuesAtTheIndentOneLineDownAndTheRowGrows) {
  QVChatTextItem* row = Row(60);
  const std::string words(30, 'w');  // 300 wide
  row->set_text(words + " " + words);
  ASSERT_EQ(row->labelCur.size(), 3u);
  // The indent is the name's width plus the 12 that ContinueLine adds, here 42.
  const float indent = static_cast<float>(row->labelNameWidth + 12);
  EXPECT_EQ(row->labelCur[2]->transform().localPosition.x, indent);
  EXPECT_LT(row->labelCur[2]->transform().localPosition.y, row->labelCur[1]->transform().localPosition.y);
  EXPECT_EQ(row->extraLines(), 1);
  // One extra line adds at least 24 to the starting height of 60.
  EXPECT_GT(row->back->GetComponent<uikit::UISprite>()->height, 60);
}

// The same class digit means different colours for the two message types, and some colours also
// differ between window and ticker, so the table goes through all the combinations. The malformed
// links must show nothing at all, and the bracket cases prove that foreign markup comes out
// escaped while the link's own tags stay active.
TEST_F(ChatLineTest, LinksShowEscapedPartsInTheRowClassColourAndSizeTheirTapBox) {
  struct Case {
    const char* text;
    int32_t msgType;
    RowClass rowClass;
    const char* shown;
  } cases[] = {
      {"a+Sword+2", 1, RowClass::ChatWindow, "a[u][FF0000FF]Sword[-][/u]"},
      {"a+Sword+1", 1, RowClass::CityTicker, "a[u][FC8C07EE]Sword[-][/u]"},
      {"a+Sprig+1", 2, RowClass::ChatWindow, "a[u][FF00E6FF]Sprig[-][/u]"},
      // The rest of the colour table: every kind, class and colour part.
      {"a+Sword+1", 1, RowClass::ChatWindow, "a[u][FC8C07FF]Sword[-][/u]"},
      {"a+Sword+2", 1, RowClass::CityTicker, "a[u][FF0000FF]Sword[-][/u]"},
      {"a+Sprig+1", 2, RowClass::CityTicker, "a[u][FF00E6FF]Sprig[-][/u]"},
      {"a+Sprig+2", 2, RowClass::ChatWindow, "a[u][FC8C07FF]Sprig[-][/u]"},
      {"a+Sprig+2", 2, RowClass::CityTicker, "a[u][FC8C07EE]Sprig[-][/u]"},
      {"", 2, RowClass::ChatWindow, ""},
      {"a+Sword+3", 1, RowClass::ChatWindow, ""},
      {"a+Sword", 1, RowClass::ChatWindow, ""},
      {"[u]x+[FF0000]y+1", 1, RowClass::ChatWindow, "[[]u]x[u][FC8C07FF][[]FF0000]y[-][/u]"},
      {"plain [b]x", 0, RowClass::ChatWindow, "plain [[]b]x"},
  };
  for (const Case& c : cases) EXPECT_EQ(QVChatText::ShownText(c.text, c.msgType, c.rowClass), c.shown) << c.text;
  // "Moonfang" is three characters over the five that the smallest box covers, while "Fang" stays
  // below and gets the minimum width.
  const QVChatText::TapBox eight = QVChatText::LinkTapBox("a+Moonfang+1");
  EXPECT_EQ(eight.width, 180);
  EXPECT_EQ(eight.centerX, -75);
  EXPECT_EQ(QVChatText::LinkTapBox("a+Fang+1").width, 90);
}

// Checks both ways of asking, the direct call and the request for the next frame, and the effect
// of hidden rows on the rows below them.
TEST_F(ChatLineTest, GridsStackByBackHeightOnlyWhenAsked) {
  engine::GameObject* grid = engine::GameObject::Create("Grid");
  auto* stack = grid->AddComponent<QVChatprivateGrid>();
  std::vector<engine::GameObject*> rows;
  for (int h : {60, 80, 60}) {
    engine::GameObject* row = engine::GameObject::Create("Row", grid);
    engine::GameObject::Create("back", row)->AddComponent<uikit::UISprite>()->height = h;
    rows.push_back(row);
  }
  stack->Reposition();  // before the start: done at the start
  EXPECT_EQ(rows[1]->transform().localPosition.y, 0);
  // The first frame runs Start, which carries out the remembered request.
  engine::Engine::RunFrame();
  EXPECT_EQ(rows[0]->transform().localPosition.y, 0);
  EXPECT_EQ(rows[1]->transform().localPosition.y, -60);
  EXPECT_EQ(rows[2]->transform().localPosition.y, -140);
  EXPECT_FALSE(stack->enabled());  // idle until asked

  // A hidden row takes no space, so the third row moves up from -140 to -60.
  rows[1]->SetActive(false);
  stack->set_repositionNow(true);
  engine::Engine::RunFrame();
  EXPECT_EQ(rows[2]->transform().localPosition.y, -60);
  // Hidden rows now count again, so the third row returns to 60 + 80 below the top.
  stack->m_hideInactiveBool = false;
  stack->Reposition();
  EXPECT_EQ(rows[2]->transform().localPosition.y, -140);
}

// A name that looks like a colour tag must reach the label as readable text, not as formatting.
TEST_F(ChatLineTest, ARowShowsItsSenderNameLiterally) {
  QVChatTextItem* row = Row();
  row->m_heroname = "[FF0000]x";
  row->m_id = 77;
  engine::Engine::RunFrame();
  EXPECT_EQ(row->m_chatNameLabel->plainText(), "[FF0000]x:");
}

// The store is a shared instance, so it is released before and after each test; otherwise messages
// and red dot flags would carry over to the next one.
class ChatStoreTest : public testing::Test {
 protected:
  void SetUp() override { QVChattingDataMgr::Release(); }
  void TearDown() override { QVChattingDataMgr::Release(); }
  static protocol::ChatMsg Msg(uint64_t time, const std::string& text = "x") {
    protocol::ChatMsg m;
    m.chatTime = time;
    m.chatStr = text;
    return m;
  }
  QVChattingDataMgr& store() { return *QVChattingDataMgr::SharedInstance(); }
};

// Of 35 messages, "0" to "4" are dropped. The limit holds for a whole reply as well as for a
// single added message.
TEST_F(ChatStoreTest, ListsKeepTheNewestThirtyInReplyOrder) {
  protocol::GetChatSC reply;
  for (int i = 0; i < 35; ++i) reply.worldChatList.push_back(Msg(static_cast<uint64_t>(i), std::to_string(i)));
  // Taken before the update on purpose: the chat panel keeps pointers to these lists, so an update
  // must change the list in place and not replace it.
  QVChattingDataMgr::ChatList* world = &store().GetWorldChattingList();
  store().UpdateChattingMsgList(reply);
  ASSERT_EQ(world->size(), 30u);
  EXPECT_EQ(world->front().chatStr, "5");
  EXPECT_EQ(world->back().chatStr, "34");
  EXPECT_EQ(world, &store().GetWorldChattingList());  // the same list object
  // The list is already full, so the new message pushes out "5" and "6" becomes the oldest.
  store().UpdateChattingMsgList(Msg(99, "new"), QVChattingDataMgr::E_WORLD);
  EXPECT_EQ(world->size(), 30u);
  EXPECT_EQ(world->front().chatStr, "6");
  EXPECT_FALSE(store().IsPrivateChatHaveRed);  // world lights nothing
}

// The comparison is strict: a last message exactly as old as the last fetch lights nothing. An
// empty private list lights nothing either.
TEST_F(ChatStoreTest, OnlyTheReplysLastPrivateMessageNewerThanTheLastFetchLights) {
  testkit::FakeScreens screens;
  screens.city.screen = true;
  struct Case {
    std::vector<uint64_t> times;
    uint64_t prev;
    bool lights;
  } cases[] = {
      {{1000}, 1000, false},
      {{1001}, 1000, true},
      {{5000, 900}, 1000, false},  // a newer one earlier in the list does not count
      {{}, 0, false},
      {{0xFFFFFFFFFFFFFFFFull}, 1, true},  // unsigned
  };
  for (const Case& c : cases) {
    // Each case needs a fresh store, because a flag lit by an earlier case would still be set.
    QVChattingDataMgr::Release();
    protocol::GetChatSC reply;
    for (uint64_t t : c.times) reply.playerChatList.push_back(Msg(t));
    reply.prevChatTime = c.prev;
    store().UpdateChattingMsgList(reply);
    EXPECT_EQ(store().IsPrivateChatHaveRed, c.lights) << c.prev;
    EXPECT_FALSE(store().IsGuildChatHaveRed);
  }
  // The city screen's chat dots are lit for each reply that lights.
  using Change = QVScreens::CityDotChange;
  // Two of the five cases light, so exactly two changes are expected. The screens object lives
  // across the cases and collects them all.
  EXPECT_EQ(screens.cityChanges, (std::vector<Change>{Change::ChatOn, Change::ChatOn}));
  // A store made after the release starts with its default flags and an empty private list.
  QVChattingDataMgr::Release();
  EXPECT_TRUE(store().IsShowChatState);
  EXPECT_TRUE(store().GetPrivateChattingList().empty());
}

}  // namespace
