// The rune window, its popups and the acquisition popup, driven by touches
// against the dev server's rune service.
#include "client/items_ui/runes/qv_window_endeavor_popup.h"

#include <gtest/gtest.h>

#include <functional>

#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/growth/qv_ui_character_break_panel.h"
#include "client/items/runes/rune_test_tables.h"
#include "client/items_ui/items_ui_test_support.h"
#include "client/items_ui/runes/qv_check_rune_popup.h"
#include "client/items_ui/runes/qv_endeavor_rune_acquire_popup.h"
#include "client/items_ui/qv_show_item_info_window.h"
#include "client/items_ui/runes/ui_select_panel.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/log.h"
#include "platform/uikit/inspect.h"
#include "testkit/fake_providers.h"

namespace {

using namespace rune_test;
using items_ui_test::DevItemsTest;

// The id Open gives the one creature it puts on the server. The window and the read-only set view
// are both opened on the card found by this id.
constexpr int64_t kCreature = 4401;

// Fixture for tests that work on both ends: they touch the client's windows, then compare the
// window's own lists with what the dev server holds. Open is the common start; Tap, Cell and
// TapRune drive the window without running a frame, and Replied and SeenSince let frames run until
// an answer is in.
class RuneWindowTest : public DevItemsTest {
 protected:
  // The base fixture comes first. The tables, the creature data and the window root all have to be
  // in place before Open creates a window on them.
  void SetUp() override {
    DevItemsTest::SetUp();
    // The item list is copied, extended and then swapped in, so whoever still holds the former
    // shared list does not see the added items.
    auto items = std::make_shared<LocalDataProto::QVLocalItemList>(*QVConfigTables::Instance().items);
    AddItems(*items);
    QVConfigTables::Instance().items = items;
    tables_ = Tables();
    // Open hands this same table object to the server account. Client and server therefore read
    // identical rune rows, and a sum or cost that differs between them cannot come from differing
    // tables.
    QVLocalDataMgr::Instance()->SetRuneSysForTests(tables_);
    // Resetting before installing keeps creature records of an earlier test out of this one.
    QVCharacterDataMgr::ResetForTests();
    QVCharacterDataMgr::Install();
    // The toasts compared below have distinct texts, so a test can tell from the text which branch
    // spoke. SORT_STAR and SORT_LV have no entry in this list, and the sort test expects those
    // keys themselves on the button.
    uikit::Localization::Set("test", {{"OneKeyEquip_Lull", "All six are the best"},
                                      {"OneKeyEquip_Null", "Nothing better to wear"},
                                      {"Rune_Fuse_Target01", "Choose a target first"},
                                      {"Rune_Fuse_Target05", "Too few runes"},
                                      {"Rune_Fuse_Done", "Fused into {0}"},
                                      {"MAT_NOT_ENOUGH", "Not enough"},
                                      {"PLEASE_SELECT_CARD_3", "Pick material"},
                                      {"ZCRYSTAL_PET_ABILITY1", "HP"},
                                      {"ZCRYSTAL_PET_ABILITY2", "Attack"},
                                      {"ZCRYSTAL_PET_ABILITY6", "Speed"},
                                      {"NG_Endeavor_0", " (2): "},
                                      {"NG_Endeavor_1", " (4): "},
                                      {"GREEN", "Green"},
                                      {"PVE_FOUR", "Four Wardens"},
                                      {"LOCK_CHAPTER", "Locked"},
                                      {"ENDEAVOR_STRENGTHEN_SUCCESS_TITLE", "Rune strengthened"},
                                      {"CONFIRM", "Confirm"}});
    uikit::Localization::set_language("test");
    // Camera and ChildRoot are built under the root before the manager is attached, so the tree is
    // complete when the component joins it.
    engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
    engine::GameObject::Create("ChildRoot", engine::GameObject::Create("Camera", root));
    root->AddComponent<QVUIWindowMgr>();
  }
  // The rune tables and creature data set up here are dropped before the base fixture takes its
  // own part down, the reverse of the order in SetUp.
  void TearDown() override {
    QVLocalDataMgr::Instance()->SetRuneSysForTests(nullptr);
    QVCharacterDataMgr::ResetForTests();
    DevItemsTest::TearDown();
  }

  // Logs in with a creature wearing `worn` and the bag `bag`, opens its rune window.
  QVWindowEndeavorPopUp* Open(std::vector<protocol::Rune> worn, std::vector<protocol::Rune> bag, int32_t gold = 5000) {
    // The creature list is replaced, not extended, so the server's creature at index 0 is the one
    // wearing these runes. ServerWorn depends on that.
    LogIn([&](testkit::DevGameState& g) {
      protocol::Card card = testkit::DevStarterCard(101001);
      card.id = kCreature;
      card.runes = worn;
      g.creatures = {card};
      g.gold = gold;
    });
    // The bag and the rune tables sit on the account and not in the game state edited above, hence
    // the second edit. It has to precede CreateWindow, because the first rune list is read from
    // them.
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
      acc.runes.bag = bag;
      acc.runes.tables = tables_;
    });
    auto held = QVCharacterDataMgr::SharedInstance()->GetPbCard(kCreature);
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded with
    // EXPECT and null is returned. The tests that use the window check it with ASSERT_NE.
    EXPECT_TRUE(held);
    if (!held) return nullptr;
    QVWindowEndeavorPopUp* wnd = QVWindowEndeavorPopUp::CreateWindow(*held);
    // A refused window stops the condition before Replied, so no time is spent waiting for a list
    // nobody asked for. On success the first rune list has arrived when Open returns.
    EXPECT_TRUE(wnd && Replied(1701));
    engine::Engine::RunFrame();
    return wnd;
  }

  // A missing object is reported with its path, but the test goes on and the caller receives null.
  // Tap turns that null into a failure of its own; a caller that uses the result directly would
  // dereference it.
  static engine::GameObject* At(engine::GameObject* root, const std::string& path) {
    engine::GameObject* go = root ? root->Find(path) : nullptr;
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  // Taps the object; no frame runs, so a reply cannot slip in before the checks.
  static void Tap(engine::GameObject* go) {
    // Inside a helper an ASSERT leaves just the helper, and the calling test continues with its
    // next line.
    ASSERT_NE(go, nullptr);
    // The press goes through hit testing, and the object hit has to be the one meant. A button
    // that is covered or cannot be touched fails here, and the message names what took the touch
    // instead.
    engine::GameObject* hit = uikit::TouchDriver::Press(go);
    ASSERT_EQ(hit, go) << go->name() << " under " << (hit ? hit->name() + " of " + (hit->parent() ? hit->parent()->name() : "") : "nothing");
  }
  static void Tap(engine::GameObject* root, const std::string& path) { Tap(At(root, path)); }
  // The active rune cell of the rune under root.
  static engine::GameObject* Cell(engine::GameObject* root, int64_t runeId) {
    // Inactive cells are skipped, and so are cells without a rune. A null result therefore means
    // the rune is not on offer under this root, which the fuse test uses as an expectation in its
    // own right.
    for (UIEndeavorItem* item : root->GetComponentsInChildren<UIEndeavorItem>(false))
      if (item->F_GetMode() && item->F_GetMode()->RuneUid() == runeId) return item->gameObject();
    return nullptr;
  }
  static void TapRune(engine::GameObject* root, int64_t runeId) {
    engine::GameObject* cell = Cell(root, runeId);
    ASSERT_NE(cell, nullptr) << "rune " << runeId;
    // The touch lands on the cell's "bg" child, not on the cell object, and Tap compares the hit
    // with exactly that object.
    Tap(cell->Find("bg"));
  }
  // Runs frames until the windows saw a frame of the id at or after `from`.
  bool SeenSince(size_t from, int32_t id) {
    // The record is searched before a frame is run, so a frame that has already arrived counts.
    // Callers take seen.size() as `from` before the awaited reply can come; searching from the
    // start could find the 1701 that opening the window brought.
    return testkit::PollUntil([&] {
      if (std::find(seen.begin() + static_cast<long>(from), seen.end(), id) != seen.end()) return true;
      engine::Engine::RunFrame();
      return false;
    });
  }
  static std::string Toast() {
    // An absent popup, an absent label and a cleared label all read as an empty string, so ""
    // stands for no message in the comparisons.
    auto* p = QVPopupWindow::m_self;
    return p && p->m_contentLabel ? p->m_contentLabel->text() : "";
  }
  // Without this, the text of an earlier message could still be in the label and satisfy the next
  // expectation, or spoil a case that expects no toast.
  static void ClearToast() {
    if (auto* p = QVPopupWindow::m_self; p && p->m_contentLabel) p->m_contentLabel->set_text("");
  }
  static void ConfirmQuery() {
    // The question window is looked for after the engine has run for 1.0, since the tap that asks
    // the question runs no frame itself. The right one of its two buttons confirms.
    engine::Engine::RunFor(1.0);
    ASSERT_NE(QVQueryWindow::m_self, nullptr);
    Tap(QVQueryWindow::m_self->gameObject(), "Camera/TwoBtnRight");
  }
  // Sorted ids make the comparison independent of list order, so the expected lists are written in
  // ascending order. The overload for protocol runes does the same for the server's side. Tests
  // about order read the cells instead.
  static std::vector<int64_t> Ids(const EndeavorList& list) {
    std::vector<int64_t> out;
    for (const auto& m : list) out.push_back(m->RuneUid());
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<int64_t> Ids(const std::vector<protocol::Rune>& list) {
    std::vector<int64_t> out;
    for (const auto& r : list) out.push_back(r.id);
    std::sort(out.begin(), out.end());
    return out;
  }
  // Both return copies, that is, snapshots of the server at the moment of the call. A test calls
  // them again after a reply to see the change.
  std::vector<protocol::Rune> ServerWorn() { return Server().creatures.at(0).runes; }
  std::vector<protocol::Rune> ServerBag() { return dev.Account(kAccount)->runes.bag; }
  long Sent(int32_t id) {
    // One local copy supplies both iterators of the count. The count covers the whole log, not the
    // requests since some point, which suits the tests that expect zero.
    const std::vector<int32_t> log = dev.GameRequestLog();
    return std::count(log.begin(), log.end(), id);
  }
  // Popups that are present but not active are passed over, so after a second tap the result is
  // the popup now on screen.
  static UIEndeavorItemInfoPupop* InfoPopup() {
    for (auto* p : engine::FindObjectsOfType<UIEndeavorItemInfoPupop>())
      if (p->gameObject()->activeInHierarchy()) return p;
    return nullptr;
  }

  // Held by the fixture so that each Open in a test gives the account the same object the client
  // received in SetUp.
  std::shared_ptr<LocalDataProto::QVLocalRuneSys> tables_;
};

// Rune 21 fits the position rune 11 occupies, while rune 12 belongs to another position. The first
// wear therefore exchanges two runes and the later, refused one adds a rune; both must agree with
// the server's lists after the reply.
TEST_F(RuneWindowTest, WearingSwapsBeforeTheRequestAndARefusalPutsTheServersListsBack) {
  QVWindowEndeavorPopUp* wnd = Open({Rune(11, kEmberTop)}, {Rune(21, kFrostTop), Rune(12, 391002)});
  ASSERT_NE(wnd, nullptr);
  engine::GameObject* w = wnd->gameObject();
  EXPECT_EQ(Ids(wnd->m_Data->v_List), (std::vector<int64_t>{12, 21}));
  // The sets view lists the bag's two sets; the Frost set shows its rune.
  engine::GameObject* left = At(w, "EndeavorPopUpLeftPanel");
  engine::GameObject* frost = left->FindDeep("Set" + std::to_string(kFrostSet));
  ASSERT_NE(frost, nullptr);
  Tap(frost->Find("whitebg"));
  TapRune(left, 21);
  UIEndeavorItemInfoPupop* info = InfoPopup();
  ASSERT_NE(info, nullptr);
  // Not worn, at an occupied position: the rune beside the one worn there,
  // each with its name, level and icon.
  ASSERT_EQ(info->m_Panels.size(), 2u);
  auto icon = [](engine::GameObject* panel) { return panel->Find("top/addimg")->GetComponent<uikit::UISprite>(); };
  EXPECT_EQ(icon(info->m_Panels[0].Get())->spriteName(), std::to_string(kFrostTop));
  EXPECT_EQ(icon(info->m_Panels[1].Get())->spriteName(), std::to_string(kEmberTop));
  EXPECT_FLOAT_EQ(icon(info->m_Panels[0].Get())->transform().localScale.x, 0.6f);
  EXPECT_EQ(info->m_Panels[1]->Find("top/name")->GetComponent<uikit::UILabel>()->text(), "Ember Shard 1(1)");
  EXPECT_EQ(info->m_Panels[1]->Find("Info/Table")->GetComponentsInChildren<uikit::UILabel>(false).empty(), false);
  // The tap runs no frame, so the next two checks see the window's own move and not the server's
  // answer: 21 leaves the bag {12, 21} and 11 joins it, giving {11, 12}.
  Tap(info->m_Panels[0].Get(), "Info/Table/Btn(Clone)/btn_wear");
  // The worn rune went back to the bag before the request left.
  EXPECT_EQ(Ids(wnd->m_Data->v_WearList), std::vector<int64_t>{21});
  EXPECT_EQ(Ids(wnd->m_Data->v_List), (std::vector<int64_t>{11, 12}));
  ASSERT_TRUE(Replied(1701));
  // The same result is now read from the server and, below, from the window's lists rebuilt after
  // the reply, so the local guess and the authoritative state are shown to agree.
  EXPECT_EQ(Ids(ServerWorn()), std::vector<int64_t>{21});
  EXPECT_EQ(Ids(wnd->m_Data->v_WearList), std::vector<int64_t>{21});
  // The refreshed list reopens the set shown, which the bag no longer holds.
  EXPECT_EQ(wnd->m_LeftPanel->m_CurrentPanelState.v_StateType, enStateType::SelectType);
  EXPECT_EQ(wnd->m_LeftPanel->m_CurrentPanelState.v_ItemType, kFrostSet);
  EXPECT_TRUE(At(left, "NullTips")->activeSelf());
  auto* top = At(w, "EndeavorPopUpRightPanel/Wear/EndeavorEquiped/top/EndeavorItem");
  EXPECT_TRUE(top->activeSelf());
  EXPECT_EQ(top->GetComponent<UIEndeavorItem>()->F_GetMode()->RuneUid(), 21);

  // A refused wear: the server's lists come back, the local move does not stay.
  dev.RefuseNext(1702, "The rune is locked.");
  wnd->OnClickWear(wnd->m_Data->v_List[0]);
  // Two worn runes means the first bag rune is 12, whose position is free. Rune 11 would have
  // changed places with 21 and left the count at one, and the refusal would be harder to see in
  // it.
  EXPECT_EQ(wnd->m_Data->v_WearList.size(), 2u);
  // A refusal arrives under the request's own id and not as a rune list. The window therefore has
  // to restore its lists from what it kept of the last 1701.
  ASSERT_TRUE(Replied(1702));
  EXPECT_EQ(Toast(), "The rune is locked.");
  EXPECT_EQ(Ids(wnd->m_Data->v_WearList), std::vector<int64_t>{21});
  EXPECT_EQ(Ids(wnd->m_Data->v_List), (std::vector<int64_t>{11, 12}));

  // Taking off through the info popup of the worn rune: one panel, the take-off button.
  Tap(top->Find("bg"));
  // The popup is fetched again, because the pointer from the first tap belongs to the earlier
  // opening.
  info = InfoPopup();
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->m_Panels.size(), 1u);
  // The button sits at the same path for wearing and taking off. Which of the two it does follows
  // from the rune being worn.
  Tap(info->m_Panels[0].Get(), "Info/Table/Btn(Clone)/btn_wear");
  ASSERT_TRUE(Replied(1701));
  EXPECT_TRUE(ServerWorn().empty());
  EXPECT_TRUE(wnd->m_Data->v_WearList.empty());
  EXPECT_EQ(Ids(wnd->m_Data->v_List), (std::vector<int64_t>{11, 12, 21}));
}

// Runes 41, 42 and 43 share position 1 and 44 belongs to position 2. Rune 42 has two stars but
// level 1, while 41 and 43 have one star at levels 7 and 5, so sorting by star and sorting by
// level alone give different orders.
TEST_F(RuneWindowTest, ThePositionTabListsARunesPositionAndTheSortMenuOrdersThem) {
  QVWindowEndeavorPopUp* wnd =
      Open({}, {Rune(41, kEmberTop, 7), Rune(42, kFrostTop, 1), Rune(43, kEmberTop, 5), Rune(44, 391002, 3)});
  ASSERT_NE(wnd, nullptr);
  engine::GameObject* left = At(wnd->gameObject(), "EndeavorPopUpLeftPanel");
  // Left unsorted, unlike Ids: the order of the cells in the list is what the test compares.
  auto shown = [&] {
    std::vector<int64_t> out;
    for (UIEndeavorItem* item : At(left, "ItemEndless")->GetComponentsInChildren<UIEndeavorItem>(false))
      out.push_back(item->F_GetMode()->RuneUid());
    return out;
  };
  Tap(left, "Btn_pos/btn_normal");
  EXPECT_FALSE(At(left, "GetWayBtn")->activeSelf());
  // Position 1 (top): more stars first, then the higher level.
  EXPECT_EQ(shown(), (std::vector<int64_t>{42, 41, 43}));
  Tap(left, "PosView/page_grid/Pos2/bg");
  EXPECT_EQ(shown(), std::vector<int64_t>{44});
  // No rune fits position 4, so the list is empty and the tip appears. The tab then has to fall
  // back to position 2 when it is opened again.
  Tap(left, "PosView/page_grid/Pos4/bg");
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(At(left, "NullTips")->activeSelf());
  Tap(left, "Btn_type/btn_normal");
  Tap(left, "Btn_pos/btn_normal");  // back to the last position that had runes
  EXPECT_EQ(shown(), std::vector<int64_t>{44});

  // The sort menu's first entry is the star sort (ascending), the second the level sort.
  Tap(left, "PosView/page_grid/Pos1/bg");
  engine::GameObject* menu = At(left, "UIDropDownMenu(Clone)");
  EXPECT_EQ(At(menu, "SortBtn/Label")->GetComponent<uikit::UILabel>()->text(), "SORT_STAR");
  // The list's background stands 26 above its two 36-high entries.
  EXPECT_EQ(At(menu, "SortList/BG")->GetComponent<uikit::UISprite>()->height, 2 * 36 + 26);
  // The entries have to be unfolded before one can be touched, which is why each choice starts
  // with a tap on the button.
  Tap(menu, "SortBtn/BG");
  Tap(menu->Find("SortList/Table")->children().at(0), "Icon");
  // Ascending in both respects: the one-star runes come first, level 5 (43) before level 7 (41),
  // then the two-star rune 42.
  EXPECT_EQ(shown(), (std::vector<int64_t>{43, 41, 42}));
  Tap(menu, "SortBtn/BG");
  Tap(menu->Find("SortList/Table")->children().at(1), "Icon");
  // Stars still lead under the level entry: 42 with two stars stays first although its level is 1,
  // then level 7 comes before level 5. By level alone 42 would not be in front of 41.
  EXPECT_EQ(shown(), (std::vector<int64_t>{42, 41, 43}));
  EXPECT_EQ(At(menu, "SortBtn/Label")->GetComponent<uikit::UILabel>()->text(), "SORT_LV");
}

// The window cannot tell from the request whether one-key wear changed anything; it learns that
// from the rune list that follows. The toast then depends on how many runes are worn: six, or
// fewer with nothing to add.
TEST_F(RuneWindowTest, OneKeyWearThatChangesNothingSaysSoByHowManyAreWorn) {
  struct Case {
    const char* what;
    std::vector<protocol::Rune> worn, bag;
    const char* toast;
  };
  std::vector<protocol::Rune> six;
  // One rune for each of the six positions, with ids 11 to 16, so no position is left to fill.
  for (int p = 1; p <= 6; ++p) six.push_back(Rune(10 + p, 391000 + p));
  // The third case is the counterpart: position 3 is free and the bag has a rune for it, so the
  // list does change and no toast may appear.
  const Case cases[] = {
      {"six worn", six, {}, "All six are the best"},
      {"two worn, nothing for the others", {Rune(11, kEmberTop), Rune(12, 391002)}, {}, "Nothing better to wear"},
      {"two worn, one position filled", {Rune(11, kEmberTop), Rune(12, 391002)}, {Rune(13, 391003)}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVWindowEndeavorPopUp* wnd = Open(c.worn, c.bag);
    ASSERT_NE(wnd, nullptr);
    // Cleared after Open, so neither the opening nor the previous case leaves a text behind for
    // this one.
    ClearToast();
    Tap(wnd->gameObject(), "EndeavorPopUpRightPanel/Wear/EndeavorEquiped/OneKeyEquip");
    // Still pending here because no frame has run since the tap. The rune list that answers it
    // clears the mark.
    EXPECT_TRUE(wnd->m_IsClickOneKey);
    ASSERT_TRUE(Replied(1701));
    EXPECT_EQ(Toast(), c.toast);
    EXPECT_FALSE(wnd->m_IsClickOneKey);
    // Closing takes effect over a frame, so one is run before the next case opens a window of its
    // own.
    QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_Endeavor);
    engine::Engine::RunFrame();
  }

  // A refused one-key wear shows its error and is no longer pending.
  QVWindowEndeavorPopUp* wnd = Open({Rune(11, kEmberTop)}, {});
  dev.RefuseNext(1705, "Not now.");
  Tap(wnd->gameObject(), "EndeavorPopUpRightPanel/Wear/EndeavorEquiped/OneKeyEquip");
  ASSERT_TRUE(Replied(1705));
  EXPECT_EQ(Toast(), "Not now.");
  // A mark left set would make the next rune list, whatever caused it, pass for the answer to
  // one-key wear and bring up its toast.
  EXPECT_FALSE(wnd->m_IsClickOneKey);
}

// A fuse to two stars takes three one-star runes. The bag holds exactly three (31, 32, 33) and a
// two-star rune, 34, that must not be offered. The test goes through each way of being short,
// first no target and then too few runes, before the request may leave.
TEST_F(RuneWindowTest, FusingNeedsTheRowsCountAndSendsTheMarkedIdsAfterTheEffect) {
  QVWindowEndeavorPopUp* wnd = Open({}, {Rune(31, 391002), Rune(32, 391003), Rune(33, 391004), Rune(34, kFrostTop)});
  ASSERT_NE(wnd, nullptr);
  engine::GameObject* w = wnd->gameObject();
  engine::GameObject* left = At(w, "EndeavorPopUpLeftPanel");
  engine::GameObject* fuse = At(w, "EndeavorPopUpRightPanel/FusePanel");
  Tap(left, "FuseBtn");
  EXPECT_EQ(wnd->m_PanelState, QVWindowEndeavorPopUp::PanelState::Fuse);
  EXPECT_TRUE(fuse->activeInHierarchy());
  EXPECT_TRUE(At(fuse, "NullTips")->activeSelf());
  EXPECT_FALSE(At(fuse, "BottomPart")->activeSelf());
  ClearToast();
  TapRune(left, 31);
  EXPECT_EQ(Toast(), "Choose a target first");
  ClearToast();
  Tap(fuse, "FuseBtn");
  EXPECT_EQ(Toast(), "Choose a target first") << "the fuse button before a target";
  EXPECT_EQ(Sent(1706), 0);

  // The target choice offers stars 2 to 3 from the three fuse rows; a second
  // choice replaces the first one's target and costs.
  auto choose = [&](size_t index) {
    // Index 0 is the two-star target and index 1 the three-star one. The choice counts once
    // ConfirmBtn is tapped.
    Tap(fuse, "AddTargetBtn");
    auto* choice = engine::FindObjectsOfType<qvRuneFuseTargetSelectPanel>().at(0);
    ASSERT_EQ(choice->m_TargetItems.size(), 2u);
    Tap(choice->m_TargetItems[index]->gameObject()->Find("bg"));
    Tap(choice->gameObject(), "ConfirmBtn");
    // The frame lets the confirmed choice panel go. The next call takes the first such panel it
    // finds, which would otherwise be the old one.
    engine::Engine::RunFrame();
  };
  // Three stars first, then two: the single target cell, the single cost cell and the target star
  // checked below would each betray remains of the first choice.
  choose(1);
  EXPECT_EQ(wnd->m_RightPanel->m_FusePanel->m_TargetStar, 3);
  choose(0);
  ASSERT_EQ(At(fuse, "TargetPos")->children().size(), 1u);
  EXPECT_EQ(At(fuse, "TargetPos")->children()[0]->GetComponent<UIEndeavorItem>()->F_GetMode()->v_StarNum, 2);
  EXPECT_EQ(At(fuse, "BottomPart/CostGrid")->children().size(), 1u);
  EXPECT_EQ(wnd->m_RightPanel->m_FusePanel->m_TargetStar, 2);
  EXPECT_TRUE(At(fuse, "BottomPart")->activeSelf());
  ASSERT_NE(fuse->FindDeep("Cost100000001"), nullptr);  // gold; the empty cost entry adds no slot
  auto* gold = fuse->FindDeep("Cost100000001")->GetComponent<QVUIBreakMatSlot>();
  ASSERT_NE(gold, nullptr);
  ASSERT_GT(gold->m_needAmount, 0);
  ASSERT_NE(gold->m_itemData, nullptr) << "the cell shows the item";
  EXPECT_EQ(gold->m_nameLabel->text(), QVUIBreakMatSlot::AmountText(100000001, 0, gold->m_needAmount));
  EXPECT_EQ(At(fuse, "BottomPart/CostGrid")->GetComponentsInChildren<uikit::UILabel>(false).size(), 1u);
  // Only one-star runes are offered for a two-star target.
  EXPECT_EQ(Cell(left, 34), nullptr);

  // Tapped in the order 32, 31 so that the ids sent at the end can be told apart from the order of
  // the taps.
  TapRune(left, 32);
  TapRune(left, 31);
  ClearToast();
  Tap(fuse, "FuseBtn");
  EXPECT_EQ(Toast(), "Too few runes");
  // Much longer than the wait between confirming and sending, so a request that had been scheduled
  // in spite of the toast would have left by now.
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(Sent(1706), 0);

  TapRune(left, 33);
  // Declared before the handler that captures it by reference. If the request could not be decoded
  // it stays empty and the comparison at the end fails.
  std::vector<int64_t> sent;
  // The handler replaces the server's own fuse: it records the ids and answers with a bare success
  // under the request's id, without a rune list. The test is about what is sent and when, not
  // about the result.
  dev.SetHandler(1706, [&sent](testkit::DevServer&, testkit::DevAccount&, const testkit::ReceivedRequest& req) {
    protocol::FuseRuneCS msg;
    if (protocol::Decode(req.body, msg)) sent = msg.runeId;
    return testkit::ScriptReply::Frames({testkit::ScriptFrame::Ok(req.id)});
  });
  Tap(fuse, "FuseBtn");
  ConfirmQuery();
  // Taken after the confirmation and before the effect ends, so the reply cannot already lie
  // before this point.
  const size_t from = seen.size();
  EXPECT_TRUE(At(fuse, "Effect")->activeSelf());
  engine::Engine::RunFor(0.3);
  // At 0.3 the effect is still running and nothing has been sent. By 0.5 the effect is off and the
  // request may go out.
  EXPECT_EQ(Sent(1706), 0);
  engine::Engine::RunFor(0.2);
  EXPECT_FALSE(At(fuse, "Effect")->activeSelf());
  ASSERT_TRUE(SeenSince(from, 1706));
  EXPECT_EQ(sent, (std::vector<int64_t>{31, 32, 33}));  // list order, not the order of the taps
}

TEST_F(RuneWindowTest, TheServerFusesTheMaterialsIntoARuneOfTheTargetStar) {
  QVWindowEndeavorPopUp* wnd = Open({}, {Rune(31, 391002), Rune(32, 391003), Rune(33, 391004)});
  ASSERT_NE(wnd, nullptr);
  engine::GameObject* left = At(wnd->gameObject(), "EndeavorPopUpLeftPanel");
  Tap(left, "FuseBtn");
  // The target is set directly through the panel's callback; the way through the choice popup is
  // covered by the test above.
  wnd->m_RightPanel->m_FusePanel->TargetSelectBack(2);
  engine::Engine::RunFrame();
  Tap(left, "OneKeySelect");
  // One-key selection marks three runes, the number this target needs, which is also the whole
  // bag.
  EXPECT_EQ(wnd->m_LeftPanel->F_GetSelectList().size(), 3u);
  Tap(At(wnd->gameObject(), "EndeavorPopUpRightPanel/FusePanel/FuseBtn"));
  ConfirmQuery();
  const size_t from = seen.size();
  // Lets the fuse effect run out, since the request leaves only after it. The wait below then
  // looks for the rune list that follows the fuse.
  engine::Engine::RunFor(0.5);
  ASSERT_TRUE(SeenSince(from, 1701));
  // Three materials are gone and one rune was made, so 3 - 3 + 1 = 1.
  ASSERT_EQ(ServerBag().size(), 1u);
  EXPECT_EQ(ServerBag()[0].runeId, kFrostTop);
  EXPECT_EQ(Server().gold, 5000 - 1000);
  EXPECT_EQ(Toast(), "Fused into Frost Shard") << "the player is told what the fuse made";
  // The list arrived in the fuse state: the fuse layout stays, the target is reset.
  EXPECT_EQ(wnd->m_PanelState, QVWindowEndeavorPopUp::PanelState::Fuse);
  // Zero means no target is chosen, so another fuse starts with the choice of a target again.
  EXPECT_EQ(wnd->m_RightPanel->m_FusePanel->m_TargetStar, 0);
}

// Follows one strengthening through: marking materials, the limit on what may be marked, the
// request, the server's result and the panel that reports it, then the two steps of closing the
// window.
TEST_F(RuneWindowTest, StrengthenMaterialsStopAtTheLevelCapAndTheServerRaisesTheRune) {
  // Level 9 with 40 experience: 60 more reach the top of the line.
  QVWindowEndeavorPopUp* wnd = Open({Rune(11, kEmberTop, 9, 40)}, {Rune(52, kFeed30), Rune(51, kFeed50), Rune(53, kFeed20)});
  ASSERT_NE(wnd, nullptr);
  engine::GameObject* w = wnd->gameObject();
  engine::GameObject* left = At(w, "EndeavorPopUpLeftPanel");
  engine::GameObject* panel = At(w, "EndeavorPopUpRightPanel/Strengthen");
  Tap(w, "EndeavorPopUpRightPanel/Wear/EndeavorEquiped/top/EndeavorItem/bg");
  UIEndeavorItemInfoPupop* info = InfoPopup();
  ASSERT_NE(info, nullptr);
  Tap(info->m_Panels[0].Get(), "Info/Table/Btn(Clone)/btn_strengthen");
  EXPECT_EQ(wnd->m_PanelState, QVWindowEndeavorPopUp::PanelState::Strength);
  EXPECT_TRUE(panel->activeInHierarchy());
  // Reads the label anew on each call, so the same helper shows the values before marking, after
  // marking and after the reply.
  auto text = [&](const char* path) { return At(panel, path)->GetComponent<uikit::UILabel>()->text(); };
  EXPECT_EQ(text("toppart/Strengthen/curlevel"), "9");
  EXPECT_EQ(text("toppart/Strengthen/nextlevel"), "10");
  EXPECT_EQ(text("toppart/barbg/progress"), "40/100");

  ClearToast();
  Tap(panel, "bottom_part/Btn/btn_strength");
  EXPECT_EQ(Toast(), "Pick material");

  TapRune(left, 52);  // 30
  TapRune(left, 51);  // 50: crosses the cap, stays
  TapRune(left, 53);  // 20: after the crossing one, loses its mark
  // The cell's own state is read here and the visible Select object separately below, so a mark
  // that is held but not drawn, or drawn but not held, is noticed.
  auto marked = [&](int64_t id) { return Cell(left, id)->GetComponent<UIEndeavorItem>()->F_GetSelectState(); };
  EXPECT_TRUE(marked(51));
  EXPECT_TRUE(marked(52));
  EXPECT_FALSE(marked(53));
  EXPECT_TRUE(At(Cell(left, 51), "Select")->activeSelf());
  EXPECT_FALSE(At(Cell(left, 53), "Select")->activeSelf());
  // 40 already there plus 30 and 50 makes 120 of 100. The sum may pass the cap by the last rune
  // needed; the 20 that came after it is not counted.
  EXPECT_EQ(text("toppart/barbg/progress"), "120/100");
  // The marked runes give 80 experience, so the price is 10 gold for each point: 80 * 10 = 800.
  EXPECT_EQ(text("bottom_part/Btn/goldcost"), "800");

  Tap(panel, "bottom_part/Btn/btn_strength");
  ConfirmQuery();
  ASSERT_TRUE(Replied(1701));
  // 80 more: level 10, the top of the line; the list keeps the unused material.
  ASSERT_EQ(ServerWorn().size(), 1u);
  // From level 9 the 80 points more than cover the 60 missing, and the level stops at 10.
  EXPECT_EQ(ServerWorn()[0].runeLevel, 10);
  EXPECT_EQ(Ids(ServerBag()), std::vector<int64_t>{53});
  EXPECT_EQ(text("toppart/Strengthen/curlevel"), "10");
  EXPECT_TRUE(At(panel, "FullLevel")->activeSelf());
  EXPECT_NE(Cell(left, 53), nullptr);
  // The success panel comes up with a delay after the list has been refreshed, so it is looked for
  // after 0.6.
  engine::Engine::RunFor(0.6);
  auto success = engine::FindObjectsOfType<UIEndeavorStrengthenSuccessPanel>();
  ASSERT_EQ(success.size(), 1u);
  EXPECT_EQ(uikit::VisibleTexts(At(success[0]->gameObject(), "Title")), std::vector<std::string>{"Rune strengthened"});
  EXPECT_EQ(uikit::VisibleTexts(At(success[0]->gameObject(), "ConfirmButton")), std::vector<std::string>{"Confirm"});
  // Level 9 to 10: attack +45 to +50 and the HP factor.
  engine::GameObject* row = success[0]->gameObject()->Find("UIGrid/EndeavorAddsUp(Clone)");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(At(row, "cur_value")->GetComponent<uikit::UILabel>()->text(), "+45");
  EXPECT_EQ(At(row, "next_value")->GetComponent<uikit::UILabel>()->text(), "+50");
  Tap(success[0]->gameObject(), "ConfirmButton");

  // Closing from the strengthen layout returns to the normal layout; again closes the window.
  Tap(w, "btn_close");
  EXPECT_EQ(wnd->m_PanelState, QVWindowEndeavorPopUp::PanelState::Normal);
  EXPECT_EQ(QVWindowEndeavorPopUp::GetInstance(), wnd);
  Tap(w, "btn_close");
  // The window is gone after a frame, not during the tap, so GetInstance is read after running
  // one.
  engine::Engine::RunFrame();
  EXPECT_EQ(QVWindowEndeavorPopUp::GetInstance(), nullptr);
}

// The server takes each material once: a request naming one twice (not
// the window's, a crafted one) is refused and nothing leaves the bag.
TEST_F(RuneWindowTest, AMaterialListedTwiceIsRefusedAndTheBagKept) {
  QVWindowEndeavorPopUp* wnd =
      Open({Rune(11, kEmberTop, 9, 40)}, {Rune(52, kFeed30), Rune(51, kFeed50), Rune(31, 391002), Rune(32, 391003)});
  ASSERT_NE(wnd, nullptr);
  protocol::StrengthenRuneCS strengthen;
  strengthen.runeId = 11;
  // Rune 52 is named first and last. 40 + 30 + 50 already passes the cap before the repeat, yet
  // the request has to be refused as a whole and not carried out up to that point.
  strengthen.useRuneIds = {52, 51, 52};
  protocol::FuseRuneCS fuse;
  // Three entries, the number a two-star fuse needs, so the count by itself would be in order.
  // Only the repeated 31 is wrong.
  fuse.runeId = {31, 31, 32};
  fuse.runeStar = 2;
  struct Case {
    const char* name;
    int32_t id;
    std::function<void()> send;
  };
  using QVNetworkProtocol::HttpMgr;
  // The requests are sent past the window, because its marking cannot produce a repeat. The
  // lambdas hold the two messages by reference, and both outlive the loop.
  const Case cases[] = {{"strengthen", 1704, [&] { HttpMgr::HttpCmdRequest(1704, strengthen, true); }},
                        {"fuse", 1706, [&] { HttpMgr::HttpCmdRequest(1706, fuse, true); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearToast();
    // Taken before sending, so the second case cannot be satisfied by a frame from the first.
    const size_t from = seen.size();
    c.send();
    ASSERT_TRUE(SeenSince(from, c.id));
    EXPECT_EQ(Toast(), "A material is listed twice.");
    EXPECT_EQ(Ids(ServerBag()), (std::vector<int64_t>{31, 32, 51, 52}));
    ASSERT_EQ(ServerWorn().size(), 1u);
    // Level and experience are checked as well as the bag: a refusal that kept the runes but still
    // credited them would show here.
    EXPECT_EQ(ServerWorn()[0].runeLevel, 9);
    EXPECT_EQ(ServerWorn()[0].runeExp, 40);
  }
}

// The boundary beside the test above: from 0 experience the runes give 30 + 50 + 20 = 100, exactly
// the cap. Before the last one the sum is 80, so that rune is still needed and keeps its mark.
TEST_F(RuneWindowTest, AStrengthSumExactlyAtTheCapKeepsEveryMark) {
  QVWindowEndeavorPopUp* wnd = Open({Rune(11, kEmberTop, 9, 0)}, {Rune(52, kFeed30), Rune(51, kFeed50), Rune(53, kFeed20)});
  ASSERT_NE(wnd, nullptr);
  wnd->OnClickStrengthen(wnd->m_Data->v_WearList.at(0));
  engine::Engine::RunFrame();
  engine::GameObject* left = At(wnd->gameObject(), "EndeavorPopUpLeftPanel");
  for (int64_t id : {52, 51, 53}) TapRune(left, id);
  EXPECT_EQ(wnd->m_LeftPanel->F_GetSelectList().size(), 3u);
}

// The material filter marks what its qualities and stars both allow, and the
// strengthen panel takes the marks; choosing nothing clears every mark.
TEST_F(RuneWindowTest, TheMaterialFilterMarksTheChosenQualityAndStarsAndNoChoiceClearsThem) {
  // Of the three materials, 31 is the green one-star rune, 32 has two stars and 52 is of a lower
  // quality, so quality and stars each exclude one.
  QVWindowEndeavorPopUp* wnd = Open({Rune(11, kEmberTop)}, {Rune(31, 391002), Rune(32, kFrostTop), Rune(52, kFeed30)});
  ASSERT_NE(wnd, nullptr);
  wnd->OnClickStrengthen(wnd->m_Data->v_WearList.at(0));
  engine::Engine::RunFrame();
  engine::GameObject* left = At(wnd->gameObject(), "EndeavorPopUpLeftPanel");
  engine::GameObject* panel = At(wnd->gameObject(), "EndeavorPopUpRightPanel/Strengthen");
  auto text = [&](const char* path) { return At(panel, path)->GetComponent<uikit::UILabel>()->text(); };
  auto marked = [&] {
    std::vector<int64_t> out;
    for (int64_t id : {31, 32, 52})
      if (Cell(left, id) && At(Cell(left, id), "Select")->activeSelf()) out.push_back(id);
    return out;
  };
  // Returns null when no panel opened, which the callers check. The frame lets the panel build its
  // buttons before they are touched.
  auto filter = [&] {
    Tap(left, "AllSelect");
    engine::Engine::RunFrame();
    auto panels = engine::FindObjectsOfType<UISelectPanel>();
    return panels.empty() ? nullptr : panels.front()->gameObject();
  };
  // Green is chosen at first; with one star only the green one-star rune.
  engine::GameObject* f = filter();
  ASSERT_NE(f, nullptr);
  Tap(f, "Panel/Bg1/StarGrid/Star_1");
  Tap(f, "Panel/Bg1/ConfirmBtn");
  engine::Engine::RunFrame();
  EXPECT_EQ(marked(), std::vector<int64_t>{31});
  // Rune 31 gives 10 experience, and at 10 gold for each point the cost below is 100.
  EXPECT_EQ(text("toppart/barbg/progress"), "10/100");
  EXPECT_EQ(text("bottom_part/Btn/goldcost"), "100");

  // Opened again with the same choice; both taken back, nothing is marked.
  f = filter();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(At(f, "Panel/Bg1/StarGrid/Star_1/selected")->activeSelf());
  // A second tap on a chosen button takes the choice back. With neither a quality nor a star left
  // the filter marks nothing, instead of reading an empty choice as no restriction.
  Tap(f, "Panel/Bg1/QualityGrid/Quality_1");
  Tap(f, "Panel/Bg1/StarGrid/Star_1");
  Tap(f, "Panel/Bg1/ConfirmBtn");
  engine::Engine::RunFrame();
  EXPECT_TRUE(marked().empty());
  EXPECT_EQ(text("toppart/barbg/progress"), "0/100");
  EXPECT_EQ(text("bottom_part/Btn/goldcost"), "0");
}

TEST_F(RuneWindowTest, TheSearchFilterReturnsItsChoicesAndEveryButtonsState) {
  // Opened for the login and the scene alone; the filter panel below is created directly with its
  // own record.
  Open({}, {});
  auto record = std::make_shared<WP_UISelectPanelData>();
  std::vector<Quality> qualities;
  std::vector<int32_t> stars, props;
  std::vector<bool> states;
  // The callbacks write into locals of the test by reference. They are called while the panel's
  // confirm button is tapped, before those locals go.
  record->onClickSelect2 = [&](const std::vector<Quality>& q, const std::vector<int32_t>& s, const std::vector<int32_t>& p,
                               const std::vector<bool>& st) {
    qualities = q, stars = s, props = p, states = st;
  };
  // Selects the form with properties, which lies under Bg2 and reports through onClickSelect2. The
  // second record leaves it unset and gets the material form under Bg1 with onClickSelect.
  record->v_isAcquireWay = true;
  UISelectPanel* panel = WindowPopupBase::F_Create<UISelectPanel>(record);
  ASSERT_NE(panel, nullptr);
  engine::Engine::RunFrame();
  engine::GameObject* p = panel->gameObject();
  ASSERT_EQ(panel->m_AllFiltrateBtn.size(), 16u);
  EXPECT_TRUE(At(p, "Panel/Bg2/QualityGrid/Quality_1/selected")->activeSelf());  // green by default
  EXPECT_EQ(At(p, "Panel/Bg2/QualityGrid/Quality_1/name")->GetComponent<uikit::UILabel>()->text(), "Green");
  Tap(p, "Panel/Bg2/StarGrid/Star_5");
  Tap(p, "Panel/Bg2/PropertyGrid/Property_3");
  Tap(p, "Panel/Bg2/ConfirmBtn");
  EXPECT_EQ(qualities, std::vector<Quality>{Quality::E_GREEN});
  EXPECT_EQ(stars, std::vector<int32_t>{5});
  EXPECT_EQ(props, std::vector<int32_t>{3});
  // Red, orange, purple, blue, green, stars 5 to 1, properties 1 to 6.
  std::vector<bool> expected(16, false);
  // Counting from 0, the five qualities take places 0 to 4, the stars 5 to 1 places 5 to 9 and the
  // properties places 10 to 15. Green is therefore 4, five stars 5 and property 3 place 12.
  expected[4] = expected[5] = expected[12] = true;
  EXPECT_EQ(states, expected);

  // The material form: seven buttons; the states handed back restore the choice.
  auto material = std::make_shared<WP_UISelectPanelData>();
  std::vector<bool> back;
  material->onClickSelect = [&](const std::vector<Quality>&, const std::vector<int32_t>&, const std::vector<bool>& st) { back = st; };
  // Deliberately not the default choice, so getting the same seven states back shows they were
  // restored and not set afresh.
  material->BtnSelect = {false, true, false, false, false, false, true};
  panel = WindowPopupBase::F_Create<UISelectPanel>(material);
  engine::Engine::RunFrame();
  ASSERT_EQ(panel->m_AllFiltrateBtn.size(), 7u);
  Tap(panel->gameObject(), "Panel/Bg1/ConfirmBtn");
  EXPECT_EQ(back, material->BtnSelect);
}

// The popup lists kinds of runes, whether held or not, so cells are told apart by the kind's id
// and not by a rune's own. The fakes stand in for the level screens and for which chapters and
// keepers are open.
TEST_F(RuneWindowTest, TheAcquisitionPopupSearchesAndFiltersTheRuneKinds) {
  testkit::FakeScreens screens;
  testkit::FakePveView pve;
  pve.openChapters = {110000011};
  // Two runes of the same kind, which the popup has to count as "2" when that kind is shown.
  QVWindowEndeavorPopUp* wnd = Open({}, {Rune(61, kFrostThree), Rune(62, kFrostThree)});
  ASSERT_NE(wnd, nullptr);
  Tap(wnd->gameObject(), "EndeavorPopUpLeftPanel/GetWayBtn");
  engine::Engine::RunFrame();
  auto popups = engine::FindObjectsOfType<QVEndeavorRuneAcquirePopUp>();
  ASSERT_EQ(popups.size(), 1u);
  engine::GameObject* p = popups[0]->gameObject();
  auto kinds = [&] {
    std::vector<int32_t> out;
    for (UIEndeavorItem* item : At(p, "LeftPanel/ItemEndless")->GetComponentsInChildren<UIEndeavorItem>(false))
      out.push_back(item->F_GetMode()->v_LocalRune->m_runeId);
    std::sort(out.begin(), out.end());
    return out;
  };
  auto text = [&](const char* path) { return At(p, path)->GetComponent<uikit::UILabel>()->text(); };
  EXPECT_EQ(kinds().size(), 12u);
  // After the list is refilled the right panel is read once 0.3 has passed. For a cell the player
  // taps, further down, it is read at once.
  engine::Engine::RunFor(0.3);
  EXPECT_EQ(text("RightPanel/RuneInfo/Name"), "Grey Pebble L");  // the lowest quality first

  // Green, blue and three stars: only the three-star blue kind.
  Tap(p, "LeftPanel/FiltrateBtn");
  UISelectPanel* filter = engine::FindObjectsOfType<UISelectPanel>().at(0);
  // Green is already on when the panel opens, so this tap adds blue to it and does not replace it.
  Tap(filter->gameObject(), "Panel/Bg2/QualityGrid/Quality_2");
  Tap(filter->gameObject(), "Panel/Bg2/StarGrid/Star_3");
  Tap(filter->gameObject(), "Panel/Bg2/ConfirmBtn");
  EXPECT_EQ(kinds(), std::vector<int32_t>{kFrostThree});
  // While a filter holds, the filter button is hidden; BackBtn below ends the filter and brings
  // all twelve kinds back.
  EXPECT_FALSE(At(p, "LeftPanel/FiltrateBtn")->activeSelf());
  engine::Engine::RunFor(0.3);
  EXPECT_EQ(text("RightPanel/RuneInfo/Name"), "Frost Crown");
  EXPECT_EQ(text("RightPanel/RuneInfo/Nums"), "2");  // held in the bag
  EXPECT_EQ(text("RightPanel/RuneInfo/AddsGroup/Adds1/Value"), "+50");  // level 10
  EXPECT_EQ(text("RightPanel/RuneInfo/AddsGroup/Adds2/Value"), "+10%");
  // Its two places to get it: the level of Mossy Hollow, whose keeper is not
  // beaten yet, and the Four Kings, always open.
  auto ways = [&] { return At(p, "RightPanel/GetWayGroup/ScrollView/UIGrid")->GetComponentsInChildren<QVShowInfoItem>(false); };
  ASSERT_EQ(ways().size(), 2u);
  EXPECT_FALSE(At(p, "RightPanel/GetWayGroup/NullTips")->activeSelf());
  EXPECT_EQ(ways()[0]->m_areaNameLabel->text(), "Mossy Hollow :");
  EXPECT_EQ(ways()[0]->m_npcNameLabel->text(), "Sprout Keeper Ilsa");
  EXPECT_EQ(ways()[1]->m_areaNameLabel->text(), "Four Wardens");
  EXPECT_EQ(uikit::VisibleTexts(ways()[0]->gameObject()), (std::vector<std::string>{"Mossy Hollow :", "Sprout Keeper Ilsa"}))
      << "the row's words inside the list's view";
  ClearToast();
  Tap(ways()[0]->gameObject());
  EXPECT_EQ(Toast(), "Locked");
  // The locked row answers with the toast alone and asks for no level. The list being empty here
  // is also what makes the comparison with a single 30101 later exact.
  EXPECT_TRUE(screens.levelPrepares.empty());

  Tap(p, "LeftPanel/BackBtn");
  EXPECT_EQ(kinds().size(), 12u);
  // Setting the text does not search by itself in this test; the button tap that follows does.
  // "Pebble" is part of a name, so the search matches within names.
  At(p, "LeftPanel/Search/Label")->GetComponent<uikit::UIInput>()->set_value("Pebble");
  Tap(p, "LeftPanel/Search/Sprite_button");
  EXPECT_EQ(kinds(), (std::vector<int32_t>{kFeed20, kFeed30, kFeed50}));
  At(p, "LeftPanel/Search/Label")->GetComponent<uikit::UIInput>()->set_value("Nowhere");
  Tap(p, "LeftPanel/Search/Sprite_button");
  EXPECT_TRUE(kinds().empty());
  EXPECT_TRUE(At(p, "LeftPanel/NullTips")->activeSelf());

  // The smallest pebble drops nowhere: no rows, the right panel's tip instead;
  // a kind with its keeper beaten opens the level.
  pve.openNpcs = {30101};
  // Also ends a search, so the list is full again and the kinds picked next have cells.
  Tap(p, "LeftPanel/BackBtn");
  auto pick = [&](int32_t kind) {
    for (UIEndeavorItem* item : At(p, "LeftPanel/ItemEndless")->GetComponentsInChildren<UIEndeavorItem>(false))
      if (item->F_GetMode()->v_LocalRune->m_runeId == kind) return Tap(item->gameObject()->Find("bg"));
    ADD_FAILURE() << "no cell of " << kind;
  };
  pick(kFeed20);
  EXPECT_EQ(text("RightPanel/RuneInfo/Name"), "Grey Pebble S");
  EXPECT_TRUE(ways().empty());
  EXPECT_TRUE(At(p, "RightPanel/GetWayGroup/NullTips")->activeSelf());
  pick(kFeed30);
  ASSERT_EQ(ways().size(), 1u);
  EXPECT_FALSE(At(p, "RightPanel/GetWayGroup/NullTips")->activeSelf());
  Tap(ways()[0]->gameObject());
  EXPECT_EQ(screens.levelPrepares, std::vector<int32_t>{30101});
  Tap(p, "btn_close");
  engine::Engine::RunFrame();
  EXPECT_TRUE(engine::FindObjectsOfType<QVEndeavorRuneAcquirePopUp>().empty());
  // The rune window's own popup does not leave it: it shows again.
  ASSERT_EQ(QVWindowEndeavorPopUp::GetInstance(), wnd);
  EXPECT_TRUE(wnd->gameObject()->activeInHierarchy());
}

TEST_F(RuneWindowTest, WornRunesSumByKindAndLightCompleteSets) {
  // Two Ember runes (a set of two), one Frost rune alone.
  QVWindowEndeavorPopUp* wnd = Open({Rune(11, kEmberTop), Rune(12, 391002), Rune(13, kFrostThree)}, {});
  ASSERT_NE(wnd, nullptr);
  engine::GameObject* wear = At(wnd->gameObject(), "EndeavorPopUpRightPanel/Wear");
  // Collects the texts of the active labels whose object has the given name, in the order of the
  // hierarchy, so the expected lists are in the order of the rows.
  auto rows = [](engine::GameObject* under, const char* label) {
    std::vector<std::string> out;
    for (uikit::UILabel* l : under->GetComponentsInChildren<uikit::UILabel>(false))
      if (l->gameObject()->name() == label) out.push_back(l->text());
    return out;
  };
  engine::GameObject* value = At(wear, "EndeavorEquipedValue");
  EXPECT_EQ(rows(At(value, "PropertyGrid"), "count"), (std::vector<std::string>{"+15", "+3%"}));
  EXPECT_EQ(rows(At(value, "ScrollView/UIGrid"), "name"), std::vector<std::string>{"Attack+5%"});
  // This label marks the absence of a complete set, so it is hidden as soon as one set row exists.
  EXPECT_FALSE(At(value, "SuitLabel")->activeSelf());
  EXPECT_TRUE(At(wear, "EndeavorEquiped/top/SuitEff")->activeSelf());
  EXPECT_TRUE(At(wear, "EndeavorEquiped/righttop/SuitEff")->activeSelf());
  // Rune 13 is the one Frost rune, short of a set, so its position stays dark while the two Ember
  // positions are lit.
  EXPECT_FALSE(At(wear, "EndeavorEquiped/rightbottom/SuitEff")->activeSelf());
  // No new-rune effect on the first fill.
  EXPECT_FALSE(At(wear, "EndeavorEquiped/top/Eff")->activeSelf());

  // The set view shows the same rows for the creature, read only.
  auto record = std::make_shared<WP_CheckRunePopupData>();
  record->v_showCard = QVCharacterDataMgr::SharedInstance()->GetPbCard(kCreature);
  QVCheckRunePopup* view = WindowPopupBase::F_Create<QVCheckRunePopup>(record);
  ASSERT_NE(view, nullptr);
  engine::Engine::RunFrame();
  engine::GameObject* table = At(view->gameObject(), "RuneGroup/EndeavorEquipedValue/ScrollView/UIGrid");
  EXPECT_EQ(rows(table, "count"), (std::vector<std::string>{"+15", "+3%"}));
  // Here the set row stands in the same grid as the property rows and after them, hence back(); in
  // the window the two have separate grids.
  EXPECT_EQ(rows(table, "name").back(), "Attack+5%");
  EXPECT_FALSE(At(view->gameObject(), "RuneGroup/EndeavorEquipedValue/PropertyLabel")->activeSelf());

  // Runes at a level their line has no row for give no property, yet their
  // set is counted: the set row shows and both positions light.
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_Endeavor);
  engine::Engine::RunFrame();
  // Level 99 has no row, so no property can be summed. The set depends on the kinds worn and not
  // on their level.
  wnd = Open({Rune(21, kEmberTop, 99), Rune(22, 391002, 99)}, {});
  ASSERT_NE(wnd, nullptr);
  // Looked up again, because the objects found before belonged to the window just closed.
  wear = At(wnd->gameObject(), "EndeavorPopUpRightPanel/Wear");
  value = At(wear, "EndeavorEquipedValue");
  EXPECT_TRUE(At(value, "PropertyLabel")->activeSelf());
  EXPECT_EQ(rows(At(value, "ScrollView/UIGrid"), "name"), std::vector<std::string>{"Attack+5%"});
  EXPECT_FALSE(At(value, "SuitLabel")->activeSelf());
  EXPECT_TRUE(At(wear, "EndeavorEquiped/top/SuitEff")->activeSelf());
  EXPECT_TRUE(At(wear, "EndeavorEquiped/righttop/SuitEff")->activeSelf());
}

// The wear effect plays once, on the position whose rune is new; a later fill
// of the same runes plays it nowhere.
TEST_F(RuneWindowTest, TheWearEffectPlaysOnTheNewlyWornPositionOnly) {
  QVWindowEndeavorPopUp* wnd = Open({Rune(11, kEmberTop), Rune(12, 391002)}, {Rune(13, 391003)});
  ASSERT_NE(wnd, nullptr);
  engine::GameObject* equiped = At(wnd->gameObject(), "EndeavorPopUpRightPanel/Wear/EndeavorEquiped");
  // Goes over all six positions, so an effect on a wrong position shows up in the list as well as
  // a missing one.
  auto playing = [&] {
    std::vector<std::string> out;
    for (const char* pos : {"top", "lefttop", "righttop", "bottom", "leftbottom", "rightbottom"})
      if (At(equiped, std::string(pos) + "/Eff")->activeSelf()) out.push_back(pos);
    return out;
  };
  EXPECT_TRUE(playing().empty());
  // Position 3 is free and the bag's rune 13 fits it, which is the slot named rightbottom. The two
  // runes worn before must stay without the effect.
  Tap(equiped, "OneKeyEquip");
  ASSERT_TRUE(Replied(1701));
  engine::Engine::RunFrame();
  EXPECT_TRUE(At(equiped, "rightbottom/EndeavorItem")->activeSelf());
  EXPECT_EQ(playing(), std::vector<std::string>{"rightbottom"});
  // Nothing better to wear: the server's list comes again, unchanged.
  Tap(equiped, "OneKeyEquip");
  ASSERT_TRUE(Replied(1701));
  engine::Engine::RunFrame();
  EXPECT_TRUE(At(equiped, "rightbottom/EndeavorItem")->activeSelf());
  // The worn runes equal those of the fill before, so none counts as new, and the effect on
  // rightbottom from the last time is switched off.
  EXPECT_TRUE(playing().empty());
}

// A set opened from the sets view lists its runes and turns the set tab into
// a back button; back shows the sets again.
TEST_F(RuneWindowTest, AnOpenedSetListsItsRunesAndItsTabTurnsIntoBack) {
  QVWindowEndeavorPopUp* wnd = Open({}, {Rune(51, kEmberTop), Rune(52, 391002), Rune(53, kFrostTop)});
  ASSERT_NE(wnd, nullptr);
  engine::GameObject* left = At(wnd->gameObject(), "EndeavorPopUpLeftPanel");
  auto shown = [&] {
    std::vector<int64_t> out;
    for (UIEndeavorItem* item : At(left, "ItemEndless")->GetComponentsInChildren<UIEndeavorItem>(false))
      out.push_back(item->F_GetMode()->RuneUid());
    std::sort(out.begin(), out.end());
    return out;
  };
  // Reads both faces of the tab as a pair, normal first, so a state in which both or neither is
  // shown fails too.
  auto face = [&] {
    return std::vector<bool>{At(left, "Btn_type/btn_normal")->activeSelf(), At(left, "Btn_type/btn_back")->activeSelf()};
  };
  EXPECT_EQ(face(), (std::vector<bool>{true, false}));
  // Opening the Ember set must leave out rune 53, which belongs to the Frost set.
  Tap(At(left, "TypeView/endLessTrans")->FindDeep("Set" + std::to_string(kEmberSet)), "whitebg");
  EXPECT_EQ(shown(), (std::vector<int64_t>{51, 52}));
  EXPECT_EQ(face(), (std::vector<bool>{false, true}));
  Tap(left, "Btn_type/btn_back");
  EXPECT_EQ(face(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(At(left, "Btn_type/btn_normal/selected")->activeSelf());
  // Checked through the hierarchy, since the sets view is visible only if its parents are active
  // too.
  EXPECT_TRUE(At(left, "TypeView/endLessTrans")->activeInHierarchy());
}

}  // namespace
