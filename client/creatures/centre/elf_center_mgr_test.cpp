// The creature centre against the dev server on loopback: tabs, box cells,
// lineup slots and dialogs through the touch driver, replies through the
// client's own routes, delayed redraws on the virtual clock.

#include "client/core/qv_install_record.h"
#include "client/creatures/centre/elf_center_mgr.h"

#include <unistd.h>

#include <algorithm>

#include "client/config/qv_config_load.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_player_view.h"
#include "client/core/qv_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/creatures/centre/centre_test_support.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_player_data_routes.h"
#include "client/player/qv_player_record_view.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_endless_scroll_view.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/layout.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/uikit.h"
#include "platform/zip/zip_archive.h"
#include "testkit/dev_client_session.h"
#include "testkit/fake_providers.h"
#include "testkit/dev_server.h"
#include "testkit/poll.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

constexpr const char* kAccount = "quenra";
// SetUp adds the species rows in this order, so row 0 of the character table is kSpecies and row 1
// is kOther. Several tests rely on those indexes.
constexpr int32_t kSpecies = 1001;
constexpr int32_t kOther = 1002;
// SetUp gives this row m_type 5, and the list test expects its creature 15 to be absent from the
// storage, reset and training lists.
constexpr int32_t kMaterial = 1009;
constexpr int32_t kGold = 100000001;
constexpr int32_t kStars = 100000015;

// Fixture for the centre. A test calls LogIn with the trainer it needs, then Open, and after that
// drives the window through Obj, Cell and Tap. Server-side results are read back from the dev
// account, client-side ones from the manager and the data stores.
class CentreTest : public CentreDevTest {
 protected:
  void SetUp() override {
    CentreDevTest::SetUp();
    Texts();

    auto& t = UseTable();
    // Keeps a plain pointer to the table so that a test can still edit rows after SetUp, as
    // GiveModels does with the model names.
    species = &t;
    AddSpecies(t, kSpecies).m_name = "Emberkit";
    AddSpecies(t, kOther).m_name = "Tidepup";
    AddSpecies(t, kMaterial).m_type = 5;
    // Equal rarity makes the rarity sort a tie throughout, so the style 0 case in the list test
    // shows whether store order is kept.
    for (auto& s : t.m_characterList) s.m_rare = 2;
    t.m_characterList[0].m_ReleaseDropId = 701;
    t.m_characterList[1].m_ReleaseDropId = 702;
    auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
    // Appends one drop row with its item entries. The reference d stays valid through the loop
    // because nothing else is added to m_dropList until the next call.
    auto drop = [&](int32_t id, std::vector<std::pair<int32_t, int32_t>> entries) {
      auto& d = items->m_dropList.emplace_back();
      d.m_dropId = id;
      for (auto [item, amount] : entries) {
        auto& e = d.m_dropInfoList.emplace_back();
        e.m_itemId = item;
        e.m_amount = amount;
      }
    };
    // The release dialog test sums these: a kSpecies creature brings 30 gold and 2 stars, a kOther
    // creature 100 gold, so the two together show 130 and 2.
    drop(701, {{kGold, 30}, {kStars, 2}, {40001, 9}});
    drop(702, {{kGold, 100}});
    QVConfigTables::Instance().items = items;

    auto tables = std::make_shared<QVUIConfigTables>();
    // Capacity, gold price and crystal price of a storage tier. The rows equal the dev server's
    // tiers in LogIn, so what the dialog offers and what the server charges agree.
    tables->m_VxStoreXml[0] = {60, 500, 50};
    tables->m_VxStoreXml[1] = {80, 800, 80};
    tables->m_VxStoreXml[2] = {100, 1200, 120};
    // Reset level, crystal price and returned share. The first row shows as "10" and "30%" on the
    // reset page; the prices repeat the server's resetPrice.
    tables->m_VxResetXml[0] = {1, 10, 0.3f};
    tables->m_VxResetXml[1] = {2, 20, 0.6f};
    tables->m_VxResetXml[2] = {3, 40, 1.0f};
    QVUIConfigTables::SetCurrent(tables);
  }
  void TearDown() override {
    // The flag is static and outlives the test. Clearing it here covers a test that set it and
    // then stopped at a fatal assertion.
    QVAppManager::SetForApCheck(false);
    CentreDevTest::TearDown();
  }

  // Sets just the texts whose formatted result a test checks. A key left out reads back as the key
  // itself, which is why popups are compared with names such as "ACTIVITY_TITLE_56". The "Lv.{0}"
  // form has the dot that the training page needs to read a level back from a label.
  static void Texts() {
    uikit::Localization::Dictionary d = {{"ACTIVITY_TITLE_84", "{0} gold or {1} crystals for {2}"},
                                         {"ACTIVITY_TITLE_44", "Boxes"},
                                         {"ACTIVITY_TITLE_190", "{0}%"},
                                         {"ACTIVITY_TITLE_193", "Pay {0}?"},
                                         {"LEVEL", "Lv.{0}"}};
    uikit::Localization::Set("test", d);
    uikit::Localization::set_language("test");
  }

  // The trainer's creatures, PvE team and storage, then the login data.
  void LogIn(std::vector<protocol::Card> cards, const std::string& team, int32_t capacity = 60) {
    // The account is edited before the login, so the login data already carry these creatures,
    // team and amounts.
    dev.EditAccount(kAccount, [&](testkit::DevAccount& a) {
      a.game.creatures = cards;
      protocol::Formation pve;
      pve.type = 1;
      // A team text is six creature ids separated by commas, in place order, with 0 for an empty
      // place.
      pve.info = team;
      a.game.formations = {pve};
      // The storage this case names, in place of a new trainer's.
      std::erase_if(a.game.backpack,
                    [](const protocol::ItemMsg& m) { return m.itemId == QVPlayer::kCharacterCapacity; });
      // Pushed after the old capacity rows were erased, so the backpack holds a single capacity
      // item with exactly the amount the case asked for.
      a.game.backpack.push_back(testkit::DevItem(QVPlayer::kCharacterCapacity, capacity));
      // Starting amounts that later checks subtract from: 5000 - 800 gold after the first
      // extension, 500 - 20 crystals after a level 2 reset.
      a.game.gold = 5000;
      a.game.crystal = 500;
      a.centre.tiers = {{60, 500, 50}, {80, 800, 80}, {100, 1200, 120}};
      a.centre.releaseGives[kSpecies] = {testkit::DevItem(kGold, 30)};
      a.centre.resetPrice = {{1, 10}, {2, 20}, {3, 40}};
      // What a reset returns for each level above the first. A level 10 creature gives 10 x 9 = 90
      // gold at reset level 1, and 20 x 9 = 180 gold with 9 stars at level 2. A level 1 creature
      // gives nothing.
      a.centre.resetGivesPerLevel[1] = {testkit::DevItem(kGold, 10)};
      a.centre.resetGivesPerLevel[2] = {testkit::DevItem(kGold, 20), testkit::DevItem(kStars, 1)};
    });
    StartAndLogIn(
        [this] {
          QVPlayerView::Install(&QVPlayerRecordView::Instance());
        },
        [] { { QVInstallRecord record; ElfCenterMgr::Install(record); } });
    // Can be fetched only now, because ElfCenterMgr is installed by the second callback passed to
    // StartAndLogIn.
    mgr = ElfCenterMgr::Get();
    ASSERT_NE(mgr, nullptr);
  }

  // Runs frames until a frame of the id has been seen at all.
  bool Seen(int32_t id) {
    return testkit::PollUntil([&] {
      engine::Engine::RunFrame();
      return std::find(seen.begin(), seen.end(), id) != seen.end();
    });
  }
  // Every owned creature's model, as a bundle in a data folder of the
  // test's own: the middle panel shows a creature only with its model.
  void GiveModels() {
    // Must point at the test's own folder before a model is looked up; the bundle below is written
    // under the same root.
    QVAppManager::mStaDataPath = ModelFolder().string();
    nlohmann::ordered_json desc;
    // The model name "pet_mark" has to agree in three places: this manifest key, the hashed file
    // name below and m_modelName in the species rows.
    desc["assets"]["pet_mark"] = {{"type", "layout"}, {"file", "asset0"}};
    qvzip::ZipWriter zip;
    zip.Add("asset0", R"({"name": "pet_mark"})");
    zip.Add("bundle.json", desc.dump());
    // A bundle is looked up by the MD5 of the model name with ".ab" added, under
    // AssetBundles/Characters.
    const auto file = ModelFolder() / "AssetBundles/Characters" / (QVUtils::GetMD5("pet_mark") + ".ab");
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    ASSERT_TRUE(zip.WriteTo(file, &error)) << error;
    for (auto& row : species->m_characterList) row.m_modelName = "pet_mark";
  }
  // Undoes GiveModels: the data path is cleared and the folder removed. The error_code overload
  // keeps a missing folder from throwing.
  static void DropModels() {
    QVAppManager::mStaDataPath.clear();
    std::error_code ec;
    std::filesystem::remove_all(ModelFolder(), ec);
  }
  // The process id in the name keeps test processes that run side by side from sharing a folder,
  // where one would delete the other's models.
  static std::filesystem::path ModelFolder() {
    return std::filesystem::temp_directory_path() / ("qv-centre-" + std::to_string(::getpid()));
  }
  // Shows the centre and waits for reply 1681, the training slot list, then runs one more frame. A
  // test that wants particular slots or a particular opening page has to set them before this
  // call.
  void Open() {
    QVUISystem::Instance()->ShowUI("ElfCenter");
    ASSERT_TRUE(Replied(1681));
    engine::Engine::RunFrame();
  }
  // Looks a widget up by its index in the window's m_Obj. The window must exist: the call needs an
  // earlier Open and is invalid once the close button has reset m_ElfCenter.
  engine::GameObject* Obj(int i) const { return mgr->m_ElfCenter->m_Obj[i].Get(); }
  std::string LabelText(int i) const { return mgr->m_ElfCenter->m_Label[i]->text(); }
  QVEndlessScrollView* List() const {
    return mgr->m_endlessView ? mgr->m_endlessView->GetComponent<QVEndlessScrollView>() : nullptr;
  }
  // The built cell of the list that stands for the creature.
  engine::GameObject* Cell(int64_t id) const {
    if (!mgr->m_endlessView) return nullptr;
    // The argument true takes in inactive children as well, so a cell is found even while it or
    // its row is switched off.
    for (auto* held : mgr->m_endlessView->GetComponentsInChildren<qvui::QVCellId>(true))
      if (held->id == id) return held->gameObject();
    return nullptr;
  }
  // Finds a cell that still bears its plain index as its name, as the extension cell does.
  // Creature cells are better found by id through Cell.
  engine::GameObject* CellAt(int index) const {
    if (!mgr->m_endlessView) return nullptr;
    for (engine::GameObject* row : List()->m_wrapContent->gameObject()->children())
      if (engine::GameObject* c = row->FindChild(std::to_string(index))) return c;
    return nullptr;
  }
  // Reads the sorted data behind the list, not the drawn cells, so creatures scrolled out of sight
  // are included.
  std::vector<int64_t> Listed() const {
    std::vector<int64_t> out;
    for (const auto& c : mgr->m_cardItemInfoList) out.push_back(c.id);
    return out;
  }
  // Reads the team from the server's account, not from the client. The first formation is the PvE
  // team because LogIn stores just that one.
  std::string SavedTeam() { return dev.Account(kAccount)->game.formations.at(0).info.value_or(""); }
  // Counts the requests of one id the dev server has logged, which lets a test prove that nothing
  // further was sent.
  int Count(int32_t id) {
    const std::vector<int32_t> log = dev.GameRequestLog();
    return static_cast<int>(std::count(log.begin(), log.end(), id));
  }
  static protocol::Card Card(int64_t id, int32_t species, int32_t level, bool locked = false) {
    protocol::Card c = MakeCard(id, species, level);
    c.locked = locked;
    c.quality = 1;
    c.star = 1;
    return c;
  }

  // Null until LogIn has installed the manager.
  ElfCenterMgr* mgr = nullptr;
  testkit::FakeScreens screens;
  LocalDataProto::QVLocalCharacterList* species = nullptr;
};

TEST_F(CentreTest, ListsFollowTheStyleAndLeaveOutWhatEachPageMayNotShow) {
  // Levels 121 (never listed), 30, 30 (store order kept), 5; a material creature.
  LogIn({Card(11, kSpecies, 121), Card(12, kSpecies, 30), Card(13, kOther, 5), Card(14, kOther, 30),
         Card(15, kMaterial, 50), Card(16, kSpecies, 8, true), Card(17, kOther, 9), Card(18, kOther, 10),
         Card(19, kOther, 11), Card(20, kOther, 12)},
        "20,0,0,0,0,0");
  // Set after the login but before Open, since the slots reach the client with the 1681 reply that
  // Open waits for. Creature 19 thereby counts as in training.
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) {
    protocol::TrainingItem slot;
    slot.itemId = 1;
    slot.level = 1;
    slot.petId = 19;
    a.centre.trainings = {slot};
  });
  QVUIDataMgr& data = *QVUIDataMgr::Instance();
  // Creature 17 stands in one PvP team, 18 in the other and 14 is a bond creature. The storage
  // page still lists them; the reset page must not.
  data.GetFormationPVP().m_FormationInfo = "17,0,0,0,0,0";
  data.GetFormationPVP2().m_FormationInfo = "0,0,18,0,0,0";
  QVCharacterDataMgr::SharedInstance()->GetFettersPet().push_back(Card(14, kOther, 30));
  Open();
  ASSERT_TRUE(Obj(20)->activeSelf());
  // Storage by level: the working team (20) and the material creature left out.
  EXPECT_EQ(Listed(), (std::vector<int64_t>{12, 14, 19, 18, 17, 16, 13}));

  struct Case {
    PageState page;
    int style;
    std::vector<int64_t> listed;
  };
  // For RESET, 16 drops out as locked, 17, 18 and 20 as team members, 19 as training, 14 as a bond
  // creature, 15 as material and 11 for its level 121. That leaves 12 and 13. Creature 11 does
  // appear under style 0, and style 7 yields an empty list.
  const Case cases[] = {
      {PageState::RESET, 2, {12, 13}},  // no locked, team, training or bond creature
      {PageState::TRAINING, 2, {12, 14, 20, 19, 18, 17, 16, 13}},
      {PageState::TRAINING, 0, {11, 12, 13, 14, 16, 17, 18, 19, 20}},  // rarity 2 for all: store order
      {PageState::TRAINING, 7, {}},
  };
  for (const Case& c : cases) {
    // Page times ten plus style names the failing case in the output.
    SCOPED_TRACE(static_cast<int>(c.page) * 10 + c.style);
    // Both style fields are set, so the case holds whichever of them the page under test reads.
    mgr->elfTraningStyle() = static_cast<ElfTraningStyle>(c.style);
    mgr->elfReseStyle() = static_cast<ElfTraningStyle>(c.style);
    mgr->SortCharacterList(c.page);
    EXPECT_EQ(Listed(), c.listed);
  }
}

TEST_F(CentreTest, TheTeamIsDrawnCompactedAndSavedOnlyWhenChanged) {
  // The team has gaps before 5 and before 7. Drawing closes them, and the result "5,7,0,0,0,0"
  // differs from the saved text, so one save is expected from opening alone.
  LogIn({Card(5, kSpecies, 10), Card(7, kOther, 9), Card(8, kOther, 3)}, "0,5,0,7,0,0");
  Open();
  // A filled place is named by its number and creature id joined with "+"; an empty one is named
  // "Pos" and its number.
  EXPECT_EQ(Obj(3)->name(), "1+5");
  EXPECT_EQ(Obj(4)->name(), "2+7");
  EXPECT_EQ(Obj(5)->name(), "Pos3");
  ASSERT_TRUE(Seen(1502));
  EXPECT_EQ(SavedTeam(), "5,7,0,0,0,0");
  EXPECT_EQ(QVUIDataMgr::Instance()->GetFormationPVE().m_FormationInfo, "5,7,0,0,0,0");
  EXPECT_EQ(Count(1502), 1);

  // The same team again: nothing is sent.
  Tap(Obj(59));
  Tap(Obj(16));
  // Half a second of frames gives a wrongly sent save time to reach the log before the count is
  // checked.
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Count(1502), 1);
  EXPECT_EQ(Listed(), (std::vector<int64_t>{8}));
}

TEST_F(CentreTest, PutInFillsTheFreePlacesInChoiceOrderAndUpKeepsOneCreature) {
  LogIn({Card(1, kSpecies, 10), Card(2, kSpecies, 9), Card(3, kSpecies, 8), Card(4, kSpecies, 7),
         Card(5, kSpecies, 6), Card(6, kSpecies, 5), Card(7, kSpecies, 4), Card(8, kSpecies, 3)},
        "1,2,3,0,0,0");
  Open();
  // Up with the only... not yet: choose five box creatures, last first.
  for (int64_t id : {8, 7, 6, 5, 4}) Tap(Cell(id));
  EXPECT_EQ(mgr->m_DicCardIcon.size(), 5u);
  Tap(Obj(2));
  ASSERT_TRUE(Replied(1502));
  EXPECT_EQ(SavedTeam(), "1,2,3,8,7,6");
  // Obj(3) to Obj(8) are the six team places, so Obj(6) is the fourth one, now taken by creature
  // 8.
  EXPECT_TRUE(Obj(6)->Find("Up")->activeSelf());
  EXPECT_EQ(Listed(), (std::vector<int64_t>{4, 5}));
  EXPECT_TRUE(mgr->m_DicCardIcon.empty());

  // Up: all six chosen is refused; five of six go back.
  for (int i = 3; i <= 8; ++i) Tap(Obj(i));
  Tap(Obj(9));
  // Sending back six of six would leave the team empty, so the request is refused. The choice
  // survives the refusal, and the next tap on Obj(3) unselects creature 1.
  EXPECT_EQ(Popup(), "ACTIVITY_TITLE_56");
  Tap(Obj(3));  // keep the first
  Tap(Obj(9));
  ASSERT_TRUE(Replied(1502));
  engine::Engine::RunFrame();
  EXPECT_EQ(SavedTeam(), "1,0,0,0,0,0");
  EXPECT_EQ(Listed(), (std::vector<int64_t>{2, 3, 4, 5, 6, 7, 8}));

  // A team of one creature keeps it.
  Tap(Obj(3));
  Tap(Obj(9));
  EXPECT_EQ(Popup(), "ACTIVITY_TITLE_56");
}

TEST_F(CentreTest, ARefusedSaveShowsTheSavedTeamAgain) {
  // The saved team is not compact: showing it again must not ask once more.
  LogIn({Card(1, kSpecies, 10), Card(2, kSpecies, 9)}, "0,1,0,0,0,0");
  // Arranged before Open because the opening itself sends the save that is to be refused.
  dev.RefuseNext(1502, "Not now.");
  Open();
  ASSERT_TRUE(Seen(1502));
  engine::Engine::RunFor(0.5);
  // The refusal makes the client draw the saved team again, which is still not compact. A count of
  // 1 shows that this redraw does not start another save.
  EXPECT_EQ(Count(1502), 1);
  EXPECT_EQ(mgr->m_PveChangeStr, "1,0,0,0,0,0");  // drawn compacted, not saved
  EXPECT_EQ(Obj(3)->name(), "1+1");
  // Server and client are both given the compact text, so leaving and re-entering the storage page
  // sends no save. The refusal arranged below is then used up by the put-in and not by a redraw.
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) { a.game.formations.at(0).info = "1,0,0,0,0,0"; });
  QVUIDataMgr::Instance()->GetFormationPVE().m_FormationInfo = "1,0,0,0,0,0";
  Tap(Obj(59));
  Tap(Obj(16));
  dev.RefuseNext(1502, "Not now.");
  Tap(Cell(2));
  Tap(Obj(2));
  // The creature is drawn into its place before the answer comes; the checks after the reply show
  // it taken out again.
  EXPECT_EQ(Obj(4)->name(), "2+2");
  ASSERT_TRUE(Replied(1502));
  EXPECT_EQ(mgr->m_PveChangeStr, "1,0,0,0,0,0");
  EXPECT_EQ(Obj(4)->name(), "Pos2");
  EXPECT_EQ(Listed(), (std::vector<int64_t>{2}));
  EXPECT_EQ(SavedTeam(), "1,0,0,0,0,0");
}

TEST_F(CentreTest, LockLocksTheUnlockedOnesThenUnlocksAll) {
  LogIn({Card(1, kSpecies, 10), Card(2, kSpecies, 9), Card(3, kSpecies, 8), Card(4, kSpecies, 7, true),
         Card(5, kSpecies, 6, true), Card(6, kSpecies, 5)},
        "6,0,0,0,0,0");
  Open();
  // Creature 6 is left out because it is in the team and has no box cell.
  auto chooseAll = [&] {
    for (int64_t id : {1, 2, 3, 4, 5}) Tap(Cell(id));
  };
  auto locked = [&] {
    std::vector<int64_t> out;
    const testkit::DevAccount acc = *dev.Account(kAccount);
    for (const auto& c : acc.game.creatures)
      if (c.locked) out.push_back(c.id);
    return out;
  };
  // The first choice mixes unlocked 1, 2, 3 with locked 4, 5. Such a mix locks the unlocked ones
  // and leaves the others locked; only a choice that is locked throughout gets unlocked, as the
  // second round shows.
  chooseAll();
  Tap(Obj(0));
  ASSERT_TRUE(Replied(1421));
  EXPECT_EQ(locked(), (std::vector<int64_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(Mgr().GetPbCard(1)->locked);
  EXPECT_TRUE(Cell(1)->Find("IconLock")->activeSelf());
  EXPECT_FALSE(Cell(1)->Find("Select")->activeSelf());
  EXPECT_TRUE(mgr->m_DicCardIcon.empty());

  chooseAll();
  Tap(Obj(0));
  ASSERT_TRUE(Replied(1421));
  EXPECT_TRUE(locked().empty());
  for (int64_t id : {1, 2, 3, 4, 5}) {
    EXPECT_FALSE(Mgr().GetPbCard(id)->locked) << id;
    EXPECT_FALSE(Cell(id)->Find("IconLock")->activeSelf()) << id;
  }
  // The reply cleared the choice, so this tap has nothing to act on and brings up the message.
  Tap(Obj(0));
  EXPECT_EQ(Popup(), "ACTIVITY_TITLE_52");
}

TEST_F(CentreTest, TheReleaseDialogTotalsTheDropsAndReleasesTheUnlockedOnes) {
  LogIn({Card(1, kSpecies, 10), Card(2, kOther, 9), Card(3, kSpecies, 8, true), Card(4, kSpecies, 7)},
        "4,0,0,0,0,0");
  Open();
  // Creature 3 is locked. Were it counted, the gold label would read 160 instead of 130.
  for (int64_t id : {1, 2, 3}) Tap(Cell(id));
  Tap(Obj(1));
  ASSERT_TRUE(Obj(39)->activeSelf());
  EXPECT_EQ(LabelText(57), "130");  // 30 + 100 gold; the locked one gives nothing
  EXPECT_EQ(LabelText(56), "2");
  engine::Engine::RunFor(0.3);  // the dialog grows in
  Tap(Obj(41));
  ASSERT_TRUE(Replied(1406));
  EXPECT_FALSE(Obj(39)->activeSelf());
  EXPECT_FALSE(Mgr().GetPbCard(1));
  EXPECT_FALSE(Mgr().GetPbCard(2));
  EXPECT_TRUE(Mgr().GetPbCard(3));
  EXPECT_EQ(Listed(), (std::vector<int64_t>{3}));
  // Creatures 3 and 4 remain: one was locked, the other was in the team and not in the box.
  EXPECT_EQ(dev.Account(kAccount)->game.creatures.size(), 2u);
  EXPECT_EQ(Count(1406), 1);

  // A team creature is busy: refused before the dialog.
  QVCharacterDataMgr::SharedInstance()->GetTrainingCards().push_back(Card(3, kSpecies, 8, true));
  Tap(Cell(3));
  Tap(Obj(1));
  EXPECT_EQ(Popup(), "ACTIVITY_TITLE_515");
  EXPECT_FALSE(Obj(39)->activeSelf());
}

TEST_F(CentreTest, TheExtensionCellOffersTheNextTierUntilTheTop) {
  LogIn({Card(1, kSpecies, 10), Card(2, kSpecies, 9)}, "1,0,0,0,0,0");
  Open();
  ASSERT_NE(List(), nullptr);
  // 60 places and one extension cell. Indexes start at 0, so the extension cell's index equals the
  // capacity.
  EXPECT_EQ(List()->m_info.m_maxSubItem, 61);
  auto extend = [&](int lastIndex, const std::string& offer) {
    // Scrolls to the row of the cell, since only a built cell can be tapped. With four cells to a
    // row, index 60 lies in row 15 and index 80 in row 20.
    List()->Refresh(List()->m_info.m_maxSubItem, lastIndex / 4, true);
    engine::GameObject* cell = CellAt(lastIndex);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->Find("Lock")->activeSelf());
    EXPECT_EQ(cell->Find("Lock")->GetComponent<uikit::UILabel>()->text(), "Extend");
    EXPECT_EQ(LabelText(43), offer);
    Tap(cell);
    ASSERT_TRUE(Obj(34)->activeSelf());
    engine::Engine::RunFor(0.3);  // the dialog grows in
    Tap(Obj(36));
    ASSERT_TRUE(Replied(7002));
  };
  extend(60, "800 gold or 80 crystals for 80");
  EXPECT_EQ(List()->m_info.m_maxSubItem, 81);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCharacterCapacity(), 80);
  EXPECT_EQ(dev.Account(kAccount)->game.gold, 5000 - 800);
  extend(80, "1200 gold or 120 crystals for 100");
  // At the top tier the extension cell is gone, so the count is the bare capacity instead of
  // capacity plus one.
  EXPECT_EQ(List()->m_info.m_maxSubItem, 100);
  EXPECT_EQ(screens.buyGolds, 0);
  EXPECT_TRUE(mgr->_bIsMaxPetPackNum);
  EXPECT_EQ(mgr->m_PetPackNumType, 0);
}

TEST_F(CentreTest, AResetIsConfirmedOnlyOnThePreviewOfTheChosenCreatureAndLevel) {
  LogIn({Card(1, kSpecies, 10), Card(2, kOther, 4), Card(3, kSpecies, 1), Card(4, kSpecies, 7)},
        "4,0,0,0,0,0");
  Open();
  Tap(Obj(59));
  ASSERT_TRUE(Obj(60)->activeSelf());
  EXPECT_EQ(LabelText(55), "10");
  EXPECT_EQ(LabelText(52), "30%");
  EXPECT_EQ(Listed(), (std::vector<int64_t>{1, 2, 3}));
  Tap(Cell(1));
  ASSERT_TRUE(Replied(1429));
  // Reads the amount on preview icon i. A missing icon gives an empty text, so the test fails on a
  // comparison and not on a null pointer.
  auto previewCount = [&](int i) {
    engine::GameObject* grid = mgr->m_DicObjOther2.at(0)->FindDeep("Grid");
    engine::GameObject* icon = grid ? grid->FindChild(std::to_string(i)) : nullptr;
    return icon ? icon->Find("UIItemIconSet(Clone)/AmountLabel")->GetComponent<uikit::UILabel>()->text() : "";
  };
  // Level 10 at reset level 1 returns 10 gold for each of the 9 levels above the first.
  EXPECT_EQ(previewCount(0), "90");
  EXPECT_TRUE(Obj(75)->activeSelf());

  // A new level clears the preview and price at once and asks again.
  Tap(Obj(70));
  EXPECT_EQ(LabelText(55), "20");
  EXPECT_FALSE(Obj(75)->activeSelf());
  // Tapped while the new preview is still on its way. The reset must be refused, or it would be
  // confirmed against the old level's figures.
  Tap(Obj(72));
  EXPECT_EQ(Popup(), "ACTIVITY_TITLE_194");
  ASSERT_TRUE(Replied(1429));
  EXPECT_EQ(previewCount(0), "180");
  EXPECT_EQ(previewCount(1), "9");

  // A creature with nothing to return: empty preview, no reset.
  Tap(Cell(3));
  ASSERT_TRUE(Replied(1429));
  EXPECT_TRUE(Obj(61)->Find("Tip3")->activeSelf());
  Tap(Obj(72));
  EXPECT_EQ(Popup(), "ACTIVITY_TITLE_194");

  // Reset level 2 is still chosen from before, so the confirmed reset costs 20 crystals.
  Tap(Cell(1));
  ASSERT_TRUE(Replied(1429));
  Tap(Obj(72));
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  engine::Engine::RunFor(1.5);
  Tap(QVQueryWindow::m_self->gameObject()->Find("Camera/TwoBtnRight"));
  ASSERT_TRUE(Replied(1429));
  EXPECT_EQ(Mgr().GetPbCard(1)->level, 1);
  EXPECT_EQ(dev.Account(kAccount)->game.crystal, 500 - 20);
  // Previews and the reset share one request id: creature 1, the level change, creature 3 and
  // creature 1 again make four, and the confirmed reset is the fifth. The two refused taps sent
  // nothing.
  EXPECT_EQ(Count(1429), 5);
  // The list is redrawn 0.1 s after the reply.
  ASSERT_TRUE(mgr->m_DicCardIcon.contains(0));
  engine::Engine::RunFor(0.05);
  EXPECT_TRUE(mgr->m_DicCardIcon.contains(0));
  engine::Engine::RunFor(0.1);
  EXPECT_TRUE(mgr->m_DicCardIcon.empty());
  // Creature 1 is now level 1. It sorts behind creature 2 at level 4 and before creature 3,
  // because equal levels keep store order.
  EXPECT_EQ(Listed(), (std::vector<int64_t>{2, 1, 3}));
}

TEST_F(CentreTest, TheMiddlePanelShowsTheOwnNameEscapedAndTheStarText) {
  // A fatal assertion inside GiveModels returns from that function alone; this wrapper makes the
  // test stop as well.
  ASSERT_NO_FATAL_FAILURE(GiveModels());
  species->m_characterList[1].m_isMega = 1;

  protocol::Card named = Card(1, kSpecies, 10);
  // The name holds colour markup. It must appear as plain characters, so the label is compared
  // with the escaped text.
  named.name = "[ff0000]Boss[-]";
  named.star = 3;
  protocol::Card mega = Card(2, kOther, 9);
  // A name of one space counts as no name, so the panel falls back to the species name.
  mega.name = " ";
  mega.star = 8;
  LogIn({named, mega, Card(3, kSpecies, 5)}, "3,0,0,0,0,0");
  Open();
  Tap(Cell(1));
  ASSERT_TRUE(Obj(10)->activeSelf());
  EXPECT_EQ(LabelText(4), uikit::EscapeMarkup("[ff0000]Boss[-]"));
  EXPECT_EQ(LabelText(3), "111");
  EXPECT_EQ(LabelText(2), "Lv.10");
  EXPECT_EQ(mgr->m_shownSerialId, 1);
  Tap(Cell(2));
  EXPECT_EQ(LabelText(4), "Tidepup");
  EXPECT_EQ(LabelText(3), "22");
  // The raise button opens the creature window on the creature shown.
  Tap(Obj(76));
  QVCharacterWindow* raised = QVCharacterWindow::GetInstance();
  ASSERT_NE(raised, nullptr);
  ASSERT_TRUE(raised->m_currCharacterData && raised->m_currCharacterData->m_pbCharacter);
  EXPECT_EQ(raised->m_currCharacterData->m_pbCharacter->id, 2);
  // The creature window is destroyed at once, so it is not left over for a later test.
  engine::DestroyImmediate(raised->gameObject());
  DropModels();
}

}  // namespace

namespace {

TEST_F(CentreTest, TheStoragePageRedrawsTheShownCreatureWhenTheCentreIsShownAgain) {
  ASSERT_NO_FATAL_FAILURE(GiveModels());
  LogIn({Card(1, kSpecies, 10), Card(2, kSpecies, 9)}, "2,0,0,0,0,0");
  Open();
  Tap(Cell(1));
  ASSERT_EQ(LabelText(2), "Lv.10");
  // The raise button covers the centre with the creature window; the
  // creature grows there.
  Tap(Obj(76));
  QVCharacterWindow* raised = QVCharacterWindow::GetInstance();
  ASSERT_NE(raised, nullptr);
  EXPECT_FALSE(mgr->m_ElfCenter->m_window->activeSelf()) << "the covered centre is hidden";
  // The level is changed straight in the client's store with no request, so the later "Lv.12" can
  // only come from the redraw on showing the centre again.
  QVCharacterDataMgr::SharedInstance()->GetPbCharacter(int64_t{1})->level = 12;
  raised->CloseWindow();
  ASSERT_TRUE(mgr->m_ElfCenter->m_window->activeSelf());
  EXPECT_EQ(LabelText(2), "Lv.10") << "the redraw waits a tenth of a second";
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(LabelText(2), "Lv.12");
  DropModels();
}

TEST_F(CentreTest, TheOpeningPageFollowsTheStoredStateAndReviewModeHidesFourTabs) {
  LogIn({Card(1, kSpecies, 10), Card(2, kSpecies, 9)}, "1,0,0,0,0,0");
  testkit::FakePlatformView review;
  review.resNeedSwitch = true;
  // Four tabs are hidden while this flag is set and the fake platform view reports resNeedSwitch.
  // The flag and the stored state both have to stand before Open.
  QVAppManager::SetForApCheck(true);
  QVUIDataMgr::Instance()->elfState() = ElfState::ELF_GO_Training;
  Open();
  // The training page waits for the slots and consumes the state.
  EXPECT_TRUE(Obj(23)->activeSelf());
  EXPECT_FALSE(Obj(20)->activeSelf());
  EXPECT_TRUE(mgr->m_ElfCenter->m_Toggle[3]->value());
  // The stored state works once: after the page has opened it is back at ELF_GO_MyComputer.
  EXPECT_EQ(QVUIDataMgr::Instance()->elfState(), ElfState::ELF_GO_MyComputer);
  for (int i : {19, 59, 81, 82}) EXPECT_FALSE(Obj(i)->activeSelf()) << i;
  EXPECT_TRUE(Obj(18)->activeSelf());

  // Closing by the button deletes the window; the next opening starts on homes.
  Tap(mgr->m_ElfCenter->m_CloseButton.Get());
  // The window is gone, so Obj and LabelText must not be used again until the next Open.
  EXPECT_EQ(mgr->m_ElfCenter, nullptr);
  engine::Engine::RunFrame();
  QVAppManager::SetForApCheck(false);
  QVUIDataMgr::Instance()->elfState() = ElfState::ELF_GO_Home;
  Open();
  EXPECT_TRUE(Obj(22)->activeSelf());
  EXPECT_TRUE(Obj(59)->activeSelf());
  EXPECT_EQ(QVUIDataMgr::Instance()->elfState(), ElfState::ELF_GO_MyComputer);
}

TEST_F(CentreTest, ASlotUpgradeRaisesTheLevelHereAndShowsTheTopLevel) {
  // Starts from a copy of the current tables, so the store and reset rows from SetUp stay in
  // place.
  auto tables = std::make_shared<QVUIConfigTables>(*QVUIConfigTables::Current());
  // Level, raise cost and experience per second. Two rows make level 2 the top level.
  tables->m_TrainingSysXml[0] = {1, 300, 2};
  tables->m_TrainingSysXml[1] = {2, 500, 4};
  QVUIConfigTables::SetCurrent(tables);
  LogIn({Card(1, kSpecies, 10)}, "1,0,0,0,0,0");
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) {
    protocol::TrainingItem slot;
    slot.itemId = 3;
    // Level 0 is a slot that is still locked; the first upgrade unlocks it.
    slot.level = 0;
    a.centre.trainings = {slot};
    a.centre.expPerSecond = {2, 4};
    a.centre.raiseCost.clear();  // raised for free
    a.centre.unlockCost.clear();
  });
  Open();
  // A small stand-alone slot with the paths that OnTrainingSlotRaised and DrawFreeSlot write to.
  // Parts that should be switched on start inactive, so the checks can see the change.
  engine::GameObject* slot = engine::Layout::Build(
      R"({"name": "Slot", "children": [
          {"name": "Pos", "children": [{"name": "Open_No", "active": false}, {"name": "Close"}]},
          {"name": "Tip1", "components": [{"kind": "UILabel"}]}, {"name": "Tip2", "components": [{"kind": "UILabel"}]},
          {"name": "Btn", "children": [{"name": "Open"}, {"name": "Lv", "active": false, "children": [
            {"name": "Label", "components": [{"kind": "UILabel"}]}]}]},
          {"name": "Deplete", "active": false, "children": [{"name": "Num", "components": [{"kind": "UILabel"}]},
            {"name": "Label1", "components": [{"kind": "UILabel"}]}, {"name": "Icon1", "active": false}]}]})",
      "slot");
  ASSERT_NE(slot, nullptr);
  // The reply handler finds its slot through this map, so the upgrade is drawn into the hand-built
  // slot.
  mgr->m_TrainingSlotObj[3] = slot;
  auto text = [&](const char* path) { return slot->Find(path)->GetComponent<uikit::UILabel>()->text(); };
  auto upgrade = [&] {
    // The raise button normally sets TrainingId. The request goes out directly here, so it has to
    // be set by hand for the redraw to find the slot.
    mgr->TrainingId = 3;
    protocol::UpgradeTrainingCS req;
    req.itemId = 3;
    HttpMgr::HttpCmdRequest(1683, req, true);
    ASSERT_TRUE(Replied(1683));
  };
  // Level 0 becomes 1, which is below the top of 2. The slot therefore shows the cost of 300 and
  // the raise text.
  upgrade();
  EXPECT_EQ(QVCharacterDataMgr::SharedInstance()->elfCenterTraining().at(3).level, 1);
  EXPECT_EQ(text("Deplete/Num"), "300");
  EXPECT_EQ(text("Btn/Lv/Label"), "ACTIVITY_TITLE_70");
  EXPECT_TRUE(slot->Find("Deplete")->activeSelf());
  // Level 2 equals the number of rows, so the button changes to the top-level text and the cost is
  // hidden.
  upgrade();
  EXPECT_EQ(QVCharacterDataMgr::SharedInstance()->elfCenterTraining().at(3).level, 2);
  EXPECT_EQ(text("Btn/Lv/Label"), "ACTIVITY_TITLE_73");
  EXPECT_FALSE(slot->Find("Deplete")->activeSelf());
  EXPECT_TRUE(slot->Find("Pos/Open_No")->activeSelf());
}

}  // namespace
