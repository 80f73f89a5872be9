// The guild guardian window against the dev server: the guardians highest
// level first with their owners, the selection panel with the current
// guardian preselected, its sorts, posting by confirm and by closing.
#include <gtest/gtest.h>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/guild/guild_test_support.h"
#include "client/guild/qv_guild_put_pet_run.h"
#include "client/guild/union_data_logic.h"
#include "client/ui/qv_cell_id.h"
#include "platform/engine/camera.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

namespace {

using guild_test::GuildTest;
using guild_test::Member;
using testkit::DevGuild;
using testkit::DevGuildWorld;

// Id of the player's own guardian card. SetUp files it both among the account's creatures and as
// its `guardianId`, so the tests can expect it as the preselected creature and as the player's own
// cell in the list.
constexpr int64_t kMine = 81001;

// Quality and star default to 1, so a caller spells them out only where a sort depends on them.
protocol::Card MakeCard(int64_t id, int32_t species, int32_t level, int32_t quality = 1, int32_t star = 1) {
  protocol::Card c;
  c.id = id;
  c.cardId = species;
  c.level = level;
  c.quality = quality;
  c.star = star;
  return c;
}

// Without a card the `guardian` field stays unset. That is how SetUp makes a member who has an
// entry but posted no creature.
protocol::GuardianCardInfo Guardian(int32_t player, const std::string& owner, std::optional<protocol::Card> card) {
  protocol::GuardianCardInfo g;
  g.playerId = player;
  g.playerName = owner;
  if (card) g.guardian.emplace(*card);
  return g;
}

// Each test starts with the guardian window open and `run` pointing at its controller. The fixture
// feeds the same creatures to the dev server's account and to the client's collection, and the
// helpers below read back what the window drew and what it sent.
class GuildGuardianTest : public GuildTest {
 protected:
  void SetUp() override {
    GuildTest::SetUp();
    // The character data manager is a singleton, so what an earlier test left in it has to go
    // before this test's table is set. TearDown resets it again for the next one.
    QVCharacterDataMgr::ResetForTests();
    auto table = std::make_shared<LocalDataProto::QVLocalCharacterList>();
    // Each tuple is species id, rarity and type. 721 to 723 are ordinary creatures with three
    // different rarities, while 709 has type 5, which the tests treat as improvement material that
    // gets no cell.
    for (auto [id, rare, type] : {std::tuple{721, 3, 0}, std::tuple{722, 5, 0}, std::tuple{723, 4, 0},
                                  std::tuple{709, 3, 5}}) {
      auto& row = table->m_characterList.emplace_back();
      row.m_id = id;
      row.m_rare = rare;
      row.m_type = type;
      row.m_elementType1 = 3;
      row.m_elementType2 = -1;
      row.m_name = "Species " + std::to_string(id);
      row.m_modelName = "pet_" + std::to_string(id);
    }
    QVCharacterDataMgr::SharedInstance()->SetLocalCharacterData(table);
    // The texts are set here so that expectations can name them literally; "Lv {0}" turns level 50
    // into "Lv 50".
    uikit::Localization::Dictionary d = {{"ACTIVITY_TITLE_107", "Pick a guardian"},
                                         {"ACTIVITY_TITLE_450", "Guardian posted"},
                                         {"ACTIVITY_TITLE_451", "Choose a creature first"},
                                         {"LEVEL", "Lv {0}"}};
    uikit::Localization::Set("test", d);
    AddPlayer("wrenna", "Wrenna", 20);
    me = dev.Account("wrenna")->playerId;
    // Levels 12, 40, 25; rarities 3, 5, 4; qualities 2, 1, 3; stars 3, 1, 2.
    dev.EditAccount("wrenna", [](testkit::DevAccount& acc) {
      // 81004 has the highest level of the four but belongs to species 709. A list that forgot to
      // leave improvement material out would therefore show it in first place when sorted by
      // level.
      acc.game.creatures = {MakeCard(kMine, 721, 12, 2, 3), MakeCard(81002, 722, 40, 1, 1),
                            MakeCard(81003, 723, 25, 3, 2), MakeCard(81004, 709, 60)};
      acc.game.guardianId = kMine;
      // Aldo and Bex both post a level 30 creature, which gives the list a tie to order. Brom's
      // name carries a colour tag, Dunn has no creature and Eld's is improvement material.
      acc.worldMap.guardians = {
          Guardian(1, "Aldo", MakeCard(5001, 721, 30)), Guardian(2, "Brom[ff0000]", MakeCard(5002, 721, 45)),
          Guardian(3, "Bex", MakeCard(5003, 721, 30)),  Guardian(4, "Cass", MakeCard(5004, 721, 50)),
          Guardian(5, "Dunn", std::nullopt),            Guardian(6, "Eld", MakeCard(5005, 709, 20))};
    });
    dev.EditGuilds([&](DevGuildWorld& w) {
      DevGuild& g = w.guilds.emplace_back();
      g.id = 7300;
      g.name = "Mirefen";
      testkit::DevGuildMember self = Member(me, "Wrenna", 0);
      self.account = "wrenna";
      g.members = {self, Member(1, "Aldo", 2), Member(2, "Brom", 0), Member(3, "Bex", 0), Member(4, "Cass", 0)};
    });
    LogIn("wrenna", "not-a-real-pw-3");
    // The server's cards are copied and then handed to the client's collection, so both sides hold
    // the same four creatures without the move emptying the dev account.
    std::vector<protocol::Card> cards = dev.Account("wrenna")->game.creatures;
    QVCharacterDataMgr::SharedInstance()->AddPbCard(std::move(cards));
    QVPlayer::sharedInstance()->SetName("Wrenna");
    // The window is opened only once the login is known to have brought the current guardian;
    // otherwise the later preselection checks would fail for an unrelated reason.
    ASSERT_EQ(UnionDataLogic::Instance()->allianceInfo().guardianId, kMine);
    QVUISystem::Instance()->ShowUI("QVGuildPutPet");
    ASSERT_TRUE(Idle());
    engine::GameObject* w = Window("QVGuildPutPet");
    ASSERT_NE(w, nullptr);
    run = w->GetComponent<QVGuildPutPetRun>();
    ASSERT_NE(run, nullptr);
  }
  void TearDown() override {
    QVCharacterDataMgr::ResetForTests();
    GuildTest::TearDown();
  }
  // `count(0)` is asked first because `map[0]` would insert an empty entry into the controller's
  // own map when there is none.
  static engine::GameObject* Grid(qvguild::ObjectMap& map) {
    return map.count(0) && map[0] ? map[0]->FindChild("Grid") : nullptr;
  }
  // Gives the creature ids in the order of the grid's children. They are strings so that a
  // mismatch prints next to the cell names in the same form.
  std::vector<std::string> Ids(engine::GameObject* grid) {
    std::vector<std::string> out;
    for (const std::string& n : Names(grid)) out.push_back(std::to_string(qvui::CellId(grid->FindChild(n))));
    return out;
  }
  // Taps the window's button and runs one frame before looking for the panel. A null result means
  // no panel was found, so callers assert on it before use.
  QVGuildPutPetShowRun* OpenPanel() {
    Tap("Body/YesBtn", "QVGuildPutPet");
    engine::Engine::RunFrame();
    engine::GameObject* panel = Find("Body/QVGuildPutPetShow", "QVGuildPutPet");
    return panel ? panel->GetComponent<QVGuildPutPetShowRun>() : nullptr;
  }
  // Collects the `guardianId` of each 9024 message sent so far. The list grows over a whole test,
  // and an id of 0 stands for a withdrawn guardian.
  std::vector<int64_t> Posted() {
    std::vector<int64_t> out;
    for (const auto& s : Sent<protocol::SubmitGuardianCardCS>(9024)) out.push_back(s.guardianId);
    return out;
  }
  // Counts the requests with this message id; each comparison adds 1 when it matches and 0 when
  // not. Tests take the count before an action and compare it afterwards.
  size_t Asked(int32_t id) {
    size_t n = 0;
    for (int32_t r : Requests()) n += r == id;
    return n;
  }
  int32_t me = 0;
  QVGuildPutPetRun* run = nullptr;
};

TEST_F(GuildGuardianTest, ListsGuardiansHighestLevelFirstWithTheirOwners) {
  engine::GameObject* grid = Grid(run->m_DicObjIcon);
  ASSERT_NE(grid, nullptr);
  // Dunn's entry has no creature (left out); Eld's improvement material
  // holds place 5 without a cell; the player's own guardian comes last.
  EXPECT_EQ(Names(grid), (std::vector<std::string>{"1", "2", "3", "4", "6"}));
  // The levels behind these ids are 50, 45, 30 and 30, then the player's own level 12 creature.
  // Bex's 5003 stands before Aldo's 5001 although Aldo was listed first, so this also pins the
  // order of equal levels.
  EXPECT_EQ(Ids(grid), (std::vector<std::string>{"5004", "5002", "5003", "5001", "81001"}));
  struct Case {
    const char* cell;
    const char* shown;
    std::string owner;
  };
  // Other members' cells show their owner in "Name", the player's own cell in "Name1", and the
  // unused label must be hidden. Brom's name is expected in its escaped form, so the tag inside it
  // is shown as text and does not colour the label.
  for (const Case& c : {Case{"1", "Name", "Cass"}, Case{"2", "Name", uikit::EscapeMarkup("Brom[ff0000]")},
                        Case{"6", "Name1", "Wrenna"}}) {
    SCOPED_TRACE(c.cell);
    engine::GameObject* cell = grid->FindChild(c.cell);
    EXPECT_TRUE(cell->Find(c.shown)->activeSelf());
    EXPECT_FALSE(cell->Find(std::string(c.shown) == "Name" ? "Name1" : "Name")->activeSelf());
    EXPECT_EQ(Text(cell, c.shown), c.owner);
  }
  EXPECT_FALSE(Shown("Body/NoGuardianTip", "QVGuildPutPet"));

  // A tap marks the cell; another moves the mark. Without a model the
  // details stay cleared with the prompt.
  Tap(grid->FindChild("2"), "Brom's guardian");
  EXPECT_EQ(run->m_SelectPetId, 5002);
  Tap(grid->FindChild("1"), "Cass's guardian");
  EXPECT_EQ(run->m_SelectPetId, 5004);
  EXPECT_TRUE(grid->Find("1/Select")->activeSelf());
  EXPECT_FALSE(grid->Find("2/Select")->activeSelf());
  EXPECT_EQ(Text("Body/NameColor", "QVGuildPutPet"), "Pick a guardian");
}

// The species' row names this model (the sample package's, or none).
void SetModel(int32_t species, const std::string& model) {
  // Works on a copy of the current table and then installs the copy, so the table object that was
  // in use is not changed underneath anything still holding it.
  auto table = std::make_shared<LocalDataProto::QVLocalCharacterList>(
      *QVCharacterDataMgr::SharedInstance()->TableRoot());
  for (auto& row : table->m_characterList)
    if (row.m_id == species) row.m_modelName = model;
  QVCharacterDataMgr::SharedInstance()->SetLocalCharacterData(table);
}

TEST_F(GuildGuardianTest, TheTappedGuardianStandsInThePreviewItsCameraDrawsAndADragTurnsIt) {
  // The data path is a static that outlives this test, so its old value is kept to be put back at
  // the end. The sample directory is what supplies the model "pet_tidepup".
  const std::string savedData = QVAppManager::mStaDataPath;
  QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
  SetModel(721, "pet_tidepup");
  // The layout has no preview camera: the window builds one in its body.
  ASSERT_TRUE(run->m_Camera);
  EXPECT_EQ(run->m_Camera->gameObject()->parent(), Find("Body", "QVGuildPutPet"));
  ASSERT_TRUE(run->m_Texture[0]);
  EXPECT_EQ(run->m_Texture[0]->gameObject(), Find("Body/Preview", "QVGuildPutPet"));

  // Cell 1 is Cass's species 721 creature, whose row was just pointed at the sample model. The tap
  // has to leave the built model in slot 0 of `m_DicObjIcon3`.
  Tap(Grid(run->m_DicObjIcon)->FindChild("1"), "Cass's guardian");
  ASSERT_TRUE(run->m_DicObjIcon3.count(0) && run->m_DicObjIcon3[0]);
  engine::GameObject* model = run->m_DicObjIcon3[0].Get();
  EXPECT_EQ(model->name(), "pet_tidepup");
  EXPECT_EQ(model->parent(), Find("Body/Model", "QVGuildPutPet"));
  EXPECT_TRUE(Shown("Body/Model", "QVGuildPutPet"));
  EXPECT_FALSE(Shown("Body/ModelHolder", "QVGuildPutPet"));
  EXPECT_EQ(model->transform().localPosition, (engine::Vector3{0, -137, -338}));
  EXPECT_FLOAT_EQ(model->transform().localScale.x, 150);
  auto* clips = model->GetComponentInChildren<QVAnimation>(true);
  ASSERT_NE(clips, nullptr);
  EXPECT_EQ(clips->playing, "idle");
  EXPECT_EQ(Text("Body/Lv", "QVGuildPutPet"), "Lv 50");
  // The camera draws into a 426 x 438 picture the preview shows.
  std::shared_ptr<const engine::RenderTexture> picture = run->m_Texture[0]->renderTexture;
  ASSERT_TRUE(picture);
  // The preview and the camera must share one texture object. Two pictures of the same size would
  // pass the size checks below and still leave the preview blank.
  EXPECT_EQ(picture, run->m_Camera->targetTexture);
  EXPECT_EQ(picture->width, QVGuildPutPetRun::kPreviewWidth);
  EXPECT_EQ(picture->height, QVGuildPutPetRun::kPreviewHeight);

  // A drag across the turning area turns the model against the finger and
  // its container with it, so that the container keeps facing the same way.
  engine::GameObject* area = Find("Body/Drag", "QVGuildPutPet");
  const uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(area);
  uikit::TouchDriver::Drag(at, {at.x + 40, at.y});
  // A drag 40 to the right turns the model by -40 degrees, read back as 320 because 360 - 40 =
  // 320. The container under it turns by +40, which cancels the model's turn.
  EXPECT_NEAR(model->transform().localEulerAngles().y, 320, 1e-3);
  if (run->m_DicObjIcon2.count(0) && run->m_DicObjIcon2[0]) {
    EXPECT_NEAR(run->m_DicObjIcon2[0]->transform().localEulerAngles().y, 40, 1e-3);
  }

  // A guardian whose model the package lacks: no model, the prompt, and
  // still a fresh picture from the camera.
  SetModel(721, "pet_721");
  Tap(Grid(run->m_DicObjIcon)->FindChild("2"), "Brom's guardian");
  EXPECT_FALSE(run->m_DicObjIcon3.count(0) && run->m_DicObjIcon3[0]);
  EXPECT_EQ(Text("Body/NameColor", "QVGuildPutPet"), "Pick a guardian");
  ASSERT_TRUE(run->m_Texture[0]->renderTexture);
  // `picture` still holds the first texture alive, so a new texture cannot reuse its address and
  // the pointer comparison really proves that a new one was made.
  EXPECT_NE(run->m_Texture[0]->renderTexture, picture);
  EXPECT_EQ(run->m_Texture[0]->renderTexture, run->m_Camera->targetTexture);
  QVAppManager::mStaDataPath = savedData;
}

// Walks the panel through all four sorts, then changes the selection and confirms it. The
// selection has to survive the sorts because each one draws the cells anew.
TEST_F(GuildGuardianTest, ThePanelPreselectsTheGuardianKeepsItAcrossSortsAndPostsByConfirm) {
  QVGuildPutPetShowRun* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  engine::GameObject* p = panel->gameObject();
  EXPECT_EQ(panel->m_SelectPetId, kMine);
  // Slot 0 of `m_DicObjIcon2` is the creature shown as selected; the map is empty when nothing is
  // selected.
  EXPECT_EQ(panel->m_DicObjIcon2.count(0), 1u);
  struct Case {
    const char* button;
    std::vector<std::string> ids;  // the improvement material gets no cell
  };
  // Each button puts the highest value first. XYBtn orders by rarity 5, 4, 3; PJBtn by quality 3,
  // 2, 1; XSBtn by star 3, 2, 1; LvBtn by level 40, 25, 12. The four inputs were chosen so that a
  // wrong sort key shows in the order for the first three buttons.
  for (const Case& c : {Case{"Body/SortMenu/XYBtn", {"81002", "81003", "81001"}},
                        Case{"Body/SortMenu/PJBtn", {"81003", "81001", "81002"}},
                        Case{"Body/SortMenu/XSBtn", {"81001", "81003", "81002"}},
                        Case{"Body/SortMenu/LvBtn", {"81002", "81003", "81001"}}}) {
    SCOPED_TRACE(c.button);
    Tap(p->Find("Body/SortBtn"), "sort");
    engine::Engine::RunFor(0.3);
    Tap(p->Find(c.button), c.button);
    EXPECT_FALSE(p->Find("Body/SortMenu")->activeSelf());
    EXPECT_EQ(Ids(Grid(panel->m_DicObjIcon)), c.ids);
    EXPECT_EQ(panel->m_SelectPetId, kMine);
  EXPECT_EQ(panel->m_DicObjIcon2.count(0), 1u);
    EXPECT_TRUE(panel->m_DicObjIcon1.at(kMine)->Find("Select")->activeSelf());
  }
  // The sort reorders the collection itself.
  EXPECT_EQ(QVCharacterDataMgr::SharedInstance()->GetPbCharacterList().front()->id, 81004);

  // The selected creature's cell again: nothing changes.
  Tap(panel->m_DicObjIcon1.at(kMine).Get(), "the guardian's cell");
  EXPECT_EQ(panel->m_SelectPetId, kMine);
  Tap(panel->m_DicObjIcon1.at(81003).Get(), "another creature");
  EXPECT_FALSE(panel->m_DicObjIcon1.at(kMine)->Find("Select")->activeSelf());
  Tap(p->Find("Body/YesBtn"), "confirm");
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Posted(), (std::vector<int64_t>{81003}));
  EXPECT_EQ(Popup(), "Guardian posted");
  // Both sides are checked: the client's guild record and the server's account must agree on the
  // new guardian. Confirming leaves the panel open.
  EXPECT_EQ(UnionDataLogic::Instance()->allianceInfo().guardianId, 81003);
  EXPECT_EQ(dev.Account("wrenna")->game.guardianId, 81003);
  EXPECT_NE(Find("Body/QVGuildPutPetShow", "QVGuildPutPet"), nullptr);
}

// Covers the other way to post: closing the panel sends whatever is selected at that moment,
// including nothing, and then the guardian list is requested again.
TEST_F(GuildGuardianTest, ClosingThePanelWithdrawsAClearedSelectionAndAsksForTheListAgain) {
  QVGuildPutPetShowRun* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  engine::GameObject* p = panel->gameObject();
  Tap(p->Find("Body/Selected"), "the selected slot");
  EXPECT_EQ(panel->m_SelectPetId, 0);
  EXPECT_TRUE(panel->m_DicObjIcon2.empty());
  EXPECT_FALSE(panel->m_DicObjIcon1.at(kMine)->Find("Select")->activeSelf());
  // Confirming refuses an empty selection and sends nothing, unlike closing, which posts 0 just
  // below.
  Tap(p->Find("Body/YesBtn"), "confirm without a selection");
  EXPECT_EQ(Popup(), "Choose a creature first");
  ClearPopup();
  EXPECT_TRUE(Posted().empty());

  const size_t lists = Asked(9025);
  Tap(p->Find("Body/CloseBtn"), "close");
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Posted(), (std::vector<int64_t>{0}));
  EXPECT_EQ(Find("Body/QVGuildPutPetShow", "QVGuildPutPet"), nullptr);
  EXPECT_EQ(Asked(9025), lists + 1);
  EXPECT_EQ(UnionDataLogic::Instance()->allianceInfo().guardianId, 0);
  // With the guardian withdrawn, the player's own cell 81001 is gone and the four other creatures
  // keep their order.
  EXPECT_EQ(Ids(Grid(run->m_DicObjIcon)), (std::vector<std::string>{"5004", "5002", "5003", "5001"}));

  // Closing unchanged posts the current guardian again; a refusal keeps
  // the guardian as it was.
  UnionDataLogic::Instance()->allianceInfo().guardianId = 81002;
  panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  dev.RefuseNext(9024, "Guardians are resting.");
  Tap(panel->gameObject()->Find("Body/CloseBtn"), "close");
  ASSERT_TRUE(Idle());
  // The list still holds the 0 from the first close, so the second close adds exactly one post.
  // The refused post was sent, but the record must not follow it.
  EXPECT_EQ(Posted(), (std::vector<int64_t>{0, 81002}));
  EXPECT_EQ(Popup(), "Guardians are resting.");
  EXPECT_EQ(UnionDataLogic::Instance()->allianceInfo().guardianId, 81002);
}

}  // namespace
