// Another player's profile from the dev server (8100) through the map's
// hook, its team places, the creature detail it opens and closes; the
// settlement row's score colours; the skin screen's wear cooldown and
// purchases.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "client/city/peak_test_support.h"
#include "client/city/qv_player_info_windows.h"
#include "client/city/qv_player_select_run.h"
#include "client/city/qv_show_elf.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_player_screens.h"
#include "client/core/qv_screens.h"
#include "client/creatures/growth/qv_character_popups.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/player/qv_player_info_frame.h"
#include "client/startup/city_test_support.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_window_id.h"
#include "client/world/qv_other_controller_entity.h"
#include "platform/uikit/markup.h"
#include "testkit/dev_game_state.h"

namespace {

using city_test::kAccount;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

constexpr int32_t kOther = 7001;

// Builds a creature with fixed level, quality and hp. Its name contains markup, so a screen that
// fails to escape it shows a different text from the one typed.
protocol::Card Creature(int64_t id, int32_t species, int32_t star) {
  protocol::Card c;
  c.id = id;
  c.cardId = species;
  c.level = 30;
  c.star = star;
  c.quality = 1;
  c.hp = 50;
  c.name = "[b]Nibs[/b]";
  return c;
}

// Sets up a dev account that can look up player 7001, and offers the ways to reach that player's
// profile: by request alone, or by request and then the screen hook. The helpers return null or an
// empty optional when a step fails, so each test asserts the result first.
class ProfileTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    QVAvatarMgr::Release();  // its model cache outlives the engine of an earlier test
    CityTest::SetUp();
    // A fatal assertion leaves only the function it is in, so the base set-up can fail and still
    // return here; going on would use a half-built city.
    if (HasFatalFailure()) return;
    // Short texts with plain placeholders, so that the tests can compare whole strings such as
    // "Score 10" or look for the start "Wait ".
    city_test::SetTexts(ExtraTexts(), {{"NO_SOCIATY", "No guild"},
                                       {"LEVEL", "Lv.{0}"},
                                       {"BATTLE_RS_SCORE_TIP", "Score {0}"},
                                       {"ACTIVITY_TITLE_686", "Wait {0} s"},
                                       {"ACTIVITY_TITLE_184", "Pay {0}?"}});
    engine::GameObject::Create("Timers")->AddComponent<QVTimerMgr>();
  }

  // The other player: a mega creature with 8 stars, one at reset stage 8
  // with its first and third skills in use, and an empty sixth place.
  void LogInWithProfile(const char* guild) {
    // Replaces the reset table by twelve stages of ten points each. Stage 8 covers 70 to 79, which
    // is where the value 75 given to the abilities below falls.
    auto reset = QVCharacterDataMgr::SharedInstance()->TableRoot();
    ASSERT_TRUE(reset);
    reset->m_characterResetList.clear();
    for (int i = 1; i <= 12; ++i) {
      auto& r = reset->m_characterResetList.emplace_back();
      r.m_resetStage = i;
      r.m_resetMin = (i - 1) * 10;
      r.m_resetMax = i * 10 - 1;
    }
    protocol::ChallengeTarget t;
    t.id = t.playerId = kOther;
    t.name = "[ff0000]Ann[-]";
    t.level = 40;
    t.iconUrl = "face_3";
    t.fightingCapacity = 5120;
    t.vipLevel = 3;
    // With a null guild the alliance name stays unset, and the profile is then expected to show
    // the "No guild" text.
    if (guild) t.allianceName = guild;
    // Place 1 gets the creature with 8 stars and place 2 the staged one; with just these two,
    // places 3 to 6 are empty.
    t.defCards.push_back(Creature(901, 1003, 8));
    protocol::Card staged = Creature(902, 1002, 3);
    // All six ability types get the same value, 75, so the creature sits in stage 8 whichever of
    // them is looked at.
    for (int type = 1; type <= 6; ++type) {
      protocol::Ability a;
      a.type = type;
      a.value = 75;
      staged.individualAbility.push_back(a);
    }
    for (int s = 1; s <= 3; ++s) {
      protocol::Skill k;
      k.skillId = 400100016 + s;
      k.level = 1;
      // The second skill is owned but not in use, so two of the three skills are expected in the
      // detail.
      k.using_ = s != 2;
      staged.skills.push_back(k);
    }
    t.defCards.push_back(staged);
    // The profile is stored under the id that FetchProfile asks for.
    LogIn([&](testkit::DevAccount& a) { a.profiles.others[kOther] = t; });
  }

  // The other player's profile as the dev server answers 8100.
  std::optional<protocol::ChallengeTarget> FetchProfile() {
    // Sends the request and returns the player from the reply, or an empty optional when the code
    // is not 0, the message cannot be read or it holds no player.
    protocol::SeeOtherPlayerInfoCS see;
    see.playerId = kOther;
    std::optional<protocol::ChallengeTarget> got;
    // Listening starts before the request is sent, so the reply cannot be missed. The address of
    // the local result serves as the listener's key.
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, &got,
                                                           [&](const QVProtocol::RspMsgCntx& rsp) {
                                                             protocol::HPSeeOtherPlayerInfoSC msg;
                                                             // The listener hears network replies of other types
                                                             // too, so the type is checked before the message is
                                                             // read.
                                                             if (static_cast<int32_t>(rsp.msgType) == 8100 && rsp.code == 0 &&
                                                                 QVProtocol::PBDeserialize(msg, rsp.cmd) && msg.playerInfo)
                                                               got = *msg.playerInfo;
                                                           });
    HttpMgr::HttpCmdRequest(8100, see, true);
    EXPECT_TRUE(Replied(8100));
    // Must happen before returning: the listener writes to a local variable that ends with this
    // call.
    events::Messenger::RemoveListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, &got);
    return got;
  }
  // What the map's figure does: asks for the profile, hands the reply to the screens.
  QVShowPlayerInfoWindow* OpenFromMap() {
    // Null means that the reply, the installed screens or the window itself was missing; the
    // asserting test stops there.
    const std::optional<protocol::ChallengeTarget> got = FetchProfile();
    if (!got) return nullptr;
    if (!QVPlayerScreens::Installed()) return nullptr;
    QVPlayerScreens::Get().ShowPlayerCard(*got, false);
    engine::GameObject* go = QVUISystem::Instance()->parentTran.Get()->FindChild("ShowPlayerInfoWindow(Clone)");
    return go ? go->GetComponent<QVShowPlayerInfoWindow>() : nullptr;
  }
  // A bare stack window standing for the screen that hosts a profile view.
  static engine::GameObject* HostWindow(const char* name, QVWindowID id) {
    // Returns null if the window manager refuses the window.
    engine::GameObject* go = engine::GameObject::Create(name);
    return QVUIWindowMgr::CreateWindow(id, go) ? go : nullptr;
  }
  static engine::GameObject* Detail() { return QVUISystem::Instance()->parentTran.Get()->FindChild("QVShowElf"); }
  static std::string Label(engine::GameObject* root, const char* path) {
    engine::GameObject* go = root ? root->Find(path) : nullptr;
    auto* l = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    return l ? l->text() : "<none>";
  }
};

// Walks through the window as a player would: the name and guild texts, the detail of place 1 with
// its two explanation windows, the detail of place 2 with radar and skills, and last an empty
// place. The steps share one window, so each detail must be closed before the next place is
// tapped.
TEST_F(ProfileTest, AProfileByTapsShowsEscapedNamesAndOpensTheTeamsCreatures) {
  LogInWithProfile(nullptr);
  QVShowPlayerInfoWindow* win = OpenFromMap();
  ASSERT_NE(win, nullptr);
  // Stripping removes working tags but keeps escaped ones. Had the name been set unescaped, this
  // would read "Ann".
  EXPECT_EQ(uikit::StripMarkup(win->nameLabel->text()), "[ff0000]Ann[-]") << "the name reads as typed";
  EXPECT_EQ(Text(win->sociatyNameLabel), "No guild");
  EXPECT_EQ(Text(win->levelLabel), "40");

  // The mega creature in place 1.
  ASSERT_TRUE(Tap(win->m_Obj[0].Get()));
  engine::GameObject* detail = Detail();
  ASSERT_NE(detail, nullptr);
  EXPECT_FALSE(win->gameObject()->activeSelf()) << "the profile hides while the detail shows";
  EXPECT_EQ(Label(detail, "Body/Show/Left/Label"), "22");
  EXPECT_EQ(uikit::StripMarkup(Label(detail, "Body/Show/Left/TitleName")), "[b]Nibs[/b]");
  // The model is drawn into a texture, so the picture must have one, with the expected size.
  auto* picture = detail->Find("Body/Show/Left/PetShow")->GetComponent<uikit::UITexture>();
  ASSERT_TRUE(picture->renderTexture);
  EXPECT_EQ(picture->renderTexture->width, 426);
  EXPECT_EQ(picture->renderTexture->height, 438);
  engine::GameObject* model = QVShowElfMgr::Current()->m_DicPetObj[0].Get();
  ASSERT_NE(model, nullptr);
  const uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(picture->gameObject());
  // A drag of 30 to the right on the picture; the check below asks only that the model's angle has
  // left zero, not by how much.
  uikit::TouchDriver::Drag({at.x, at.y}, {at.x + 30, at.y});
  EXPECT_NE(model->transform().localEulerAngles().y, 0.0f) << "a drag turns the model";
  // The two explanation buttons: the stats of the creature on show, then the character-set picture.
  ASSERT_TRUE(Tap(detail->Find("Body/Show/Right/One/Bg/PetBtn1")));
  auto* stats = engine::FindObjectOfType<QVCharacterShowAbilityWindow>();
  ASSERT_NE(stats, nullptr);
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(QVShowElfMgr::showCard().cardId);
  ASSERT_TRUE(species && species->m_abilityInfo);
  // Compared with the species table, not with the card, whose own hp is 50: the window explains
  // the species.
  EXPECT_EQ(stats->m_hpLabel->text(), std::to_string(species->m_abilityInfo->m_hp));
  ASSERT_TRUE(Tap(stats->m_closeBtn.Get()));
  // A frame is run before looking for the window again, so that its removal has time to finish.
  engine::Engine::RunFrame();
  EXPECT_EQ(engine::FindObjectOfType<QVCharacterShowAbilityWindow>(), nullptr);
  ASSERT_TRUE(Tap(detail->Find("Body/Show/Right/One/Bg/PetBtn2")));
  auto* setPicture = engine::FindObjectOfType<QVCharacterSetShowWindow>();
  ASSERT_NE(setPicture, nullptr);
  ASSERT_TRUE(Tap(setPicture->m_CloseBg.Get()));
  engine::Engine::RunFrame();
  EXPECT_EQ(engine::FindObjectOfType<QVCharacterSetShowWindow>(), nullptr);
  ASSERT_TRUE(Tap(detail->Find("Body/CloseButton")));
  engine::Engine::RunFor(0.05);
  EXPECT_EQ(Detail(), nullptr);
  EXPECT_TRUE(win->gameObject()->activeSelf()) << "closing the detail shows the profile again";

  // The staged creature in place 2: its radar and its skills in use.
  ASSERT_TRUE(Tap(win->m_Obj[1].Get()));
  detail = Detail();
  ASSERT_NE(detail, nullptr);
  // The abilities of 75 lie in stage 8, whose scale is 1.45 in the stage table tested further
  // down. The page object is checked as well, so the stored value must also have been applied.
  EXPECT_FLOAT_EQ(QVShowElfMgr::Current()->m_radarScale, 1.45f);
  EXPECT_EQ(QVShowElfMgr::Current()->m_radarImage, "reset_value_7.png");
  EXPECT_FLOAT_EQ(detail->Find("Body/Show/Right/Come/Bg/Test")->transform().localScale.x, 1.45f);
  engine::GameObject* skills = detail->Find("Body/Show/Right/Three");
  // Skills 1 and 3 are in use and skill 2 is not. The two rows follow each other without a gap for
  // the missing one, 140 apart: 390 and 250.
  ASSERT_EQ(skills->children().size(), 2u);
  EXPECT_FLOAT_EQ(skills->children()[0]->transform().localPosition.y, 390.0f);
  EXPECT_FLOAT_EQ(skills->children()[1]->transform().localPosition.y, 250.0f);
  ASSERT_TRUE(Tap(detail->Find("Body/CloseButton")));
  engine::Engine::RunFor(0.05);

  // An empty place closes the window.
  ASSERT_TRUE(Tap(win->m_Obj[5].Get()));
  // In this window an empty place ends the profile, while the embedded view tested later ignores
  // such a tap.
  engine::Engine::RunFor(0.05);
  EXPECT_EQ(QVUISystem::Instance()->parentTran.Get()->FindChild("ShowPlayerInfoWindow(Clone)"), nullptr);
}

// The radar's scale and colour of every reset stage; other stages fall back.
TEST(CreatureDetailRadar, EveryResetStageHasItsScaleAndColour) {
  // The expected look of one stage; the colour is red, green, blue and alpha.
  struct Row {
    int32_t stage;
    float scale;
    std::array<float, 4> colour;
  };
  // Shared by stages 7 to 12, which differ in scale alone.
  const std::array<float, 4> red = {1, 0.1f, 0.1f, 0.75f};
  // The scale shrinks as the stage rises, from 10.5 at stage 1 to 0.81 at stage 12. Stages 0 and
  // 13 lie just outside the table and stand for the fallback: scale 1 and a colour of zeros.
  const Row rows[] = {{1, 10.5f, {1, 0.94f, 0, 0.75f}},     {2, 7.1f, {0.33f, 0.96f, 0, 0.75f}},
                      {3, 5.5f, {0.25f, 0.82f, 1, 0.75f}},  {4, 4.1f, {0.26f, 0.18f, 1, 0.75f}},
                      {5, 3.3f, {1, 0.6f, 0.09f, 0.75f}},   {6, 3.0f, {0.22f, 1, 0.68f, 0.75f}},
                      {7, 1.7f, red},                       {8, 1.45f, red},
                      {9, 1.2f, red},                       {10, 1.05f, red},
                      {11, 0.92f, red},                     {12, 0.81f, red},
                      {0, 1.0f, {0, 0, 0, 0}},              {13, 1.0f, {0, 0, 0, 0}}};
  for (const Row& row : rows) {
    // Names the stage in a failure message, since all rows share the same checks.
    SCOPED_TRACE(row.stage);
    const QVShowElfMgr::RadarLook look = QVShowElfMgr::RadarOf(row.stage);
    EXPECT_FLOAT_EQ(look.scale, row.scale);
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(look.color[i], row.colour[i]) << i;
  }
}

// The three tab buttons of the detail and the pages each leaves shown.
TEST_F(ProfileTest, EachDetailTabShowsItsPages) {
  LogInWithProfile(nullptr);
  QVShowPlayerInfoWindow* win = OpenFromMap();
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(Tap(win->m_Obj[0].Get()));
  engine::GameObject* detail = Detail();
  ASSERT_NE(detail, nullptr);
  // Short names for the page paths, so that a failing comparison prints words such as "radar" and
  // not long paths.
  const std::vector<std::pair<const char*, const char*>> pages = {{"info", "Body/Show/Right/One"},
                                                                  {"stats", "Body/Show/Right/Two"},
                                                                  {"skills", "Body/Show/Right/Three"},
                                                                  {"radar", "Body/Show/Right/Come"},
                                                                  {"effort", "Body/Show/Right/strive"}};
  // Each button comes with the complete set of pages it should leave on show.
  const std::vector<std::pair<const char*, std::set<std::string>>> tabs = {
      {"Body/Button/MyComputerBtn", {"info", "radar"}},
      {"Body/Button/ElfHomeBtn", {"stats", "effort"}},
      {"Body/Button/ElfTrainingBtn", {"skills"}}};
  for (const auto& [button, shown] : tabs) {
    SCOPED_TRACE(button);
    // The tabs are tapped one after another in the same detail, so each tap must also hide the
    // pages of the tab before.
    ASSERT_TRUE(Tap(detail->Find(button)));
    std::set<std::string> got;
    for (const auto& [name, path] : pages) {
      engine::GameObject* page = detail->Find(path);
      ASSERT_NE(page, nullptr) << name;
      if (page->activeSelf()) got.insert(name);
    }
    // Comparing whole sets catches a page left open as well as one that is missing.
    EXPECT_EQ(got, shown);
  }
}

// The guild name is typed by players like the player name, so it must be escaped too; unescaped,
// the stripped text would be "Crew".
TEST_F(ProfileTest, AGuildNameWithMarkupIsShownAsTyped) {
  LogInWithProfile("[00ff00]Crew[-]");
  QVShowPlayerInfoWindow* win = OpenFromMap();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(uikit::StripMarkup(win->sociatyNameLabel->text()), "[00ff00]Crew[-]");
}

// The friends' and arena board's pop-up: opened with the player, then tapped.
TEST_F(ProfileTest, ThePopUpPanelHidesItsArenaRowsAndLeadsToTheTeam) {
  LogInWithProfile(nullptr);
  std::optional<protocol::ChallengeTarget> info = FetchProfile();
  ASSERT_TRUE(info);
  // Ranking and score are set on the local copy, as the stored profile has neither; the panel is
  // opened with this copy and not with a new request.
  info->ranking = 12;
  info->arenaScore = 640;
  // The panel is opened over a friends window, as it would be in the game.
  ASSERT_NE(HostWindow("FriendsHost", QVWindowID::E_WINDOW_ID_FRIENDS), nullptr);
  auto open = [&](const protocol::ChallengeTarget& target) -> engine::GameObject* {
    if (!QVPlayerScreens::Installed()) return nullptr;
    QVPlayerScreens::Get().OpenPlayerInfo(target);
    // The wait covers the opening animation; the scale of 1 checked below would not be reached
    // right after the call.
    engine::Engine::RunFor(0.25);  // first active, scaled in
    return QVUISystem::Instance()->parentTran.Get()->FindChild("QVArenaRoleDetailed(Clone)");
  };
  engine::GameObject* panel = open(*info);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Label(panel, "Bg2/Lv/Label"), "40");
  EXPECT_EQ(uikit::StripMarkup(Label(panel, "Bg2/Name/Name")), "[ff0000]Ann[-]");
  EXPECT_EQ(Label(panel, "Bg2/Vip/Label"), "3");
  EXPECT_EQ(Label(panel, "Bg2/Fighting/Num"), "5120");
  EXPECT_EQ(panel->Find("Bg2/Icon")->GetComponent<uikit::UISprite>()->spriteName(), "face_3");
  EXPECT_FLOAT_EQ(panel->Find("Bg2")->transform().localScale.x, 1.0f);
  // Points and ranking are filled but hidden.
  EXPECT_EQ(Label(panel, "Bg2/Ranking/Num"), "12");
  EXPECT_EQ(Label(panel, "Bg2/Integration/Num"), "640");
  EXPECT_FALSE(panel->Find("Bg2/Ranking")->activeSelf());
  EXPECT_FALSE(panel->Find("Bg2/Integration")->activeSelf());
  // The places carry the card ids of the two creatures; the four empty ones carry 0.
  const std::vector<int64_t> ids = {901, 902, 0, 0, 0, 0};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(qvui::CellId(panel->Find("Bg2/PetIcon/Pos" + std::to_string(i + 1))), ids[static_cast<size_t>(i)]);

  // A creature place hides the panel behind the detail of that creature of
  // this player; closing it shows the panel.
  ASSERT_TRUE(Tap(panel->Find("Bg2/PetIcon/Pos2")));
  ASSERT_NE(Detail(), nullptr);
  // The id proves that the tapped place's creature is shown and not the first of the team.
  EXPECT_EQ(QVShowElfMgr::showCard().id, 902);
  EXPECT_EQ(uikit::StripMarkup(Label(Detail(), "Body/Show/Left/PetZhuName")), "[ff0000]Ann[-]");
  EXPECT_FALSE(panel->activeSelf());
  ASSERT_TRUE(Tap(Detail()->Find("Body/CloseButton")));
  engine::Engine::RunFor(0.05);
  EXPECT_TRUE(panel->activeSelf());

  // An empty place, or the panel itself, ends it.
  ASSERT_TRUE(Tap(panel->Find("Bg2/PetIcon/Pos3")));
  engine::Engine::RunFor(0.05);
  EXPECT_EQ(QVUISystem::Instance()->parentTran.Get()->FindChild("QVArenaRoleDetailed(Clone)"), nullptr);
  info->iconUrl = "0";
  panel = open(*info);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Find("Bg2/Icon")->GetComponent<uikit::UISprite>()->spriteName(), "1") << "icon \"0\" shows sprite 1";
  // Tap returns the object that took the touch. A tap on the level label reaches the panel itself,
  // so the label does not swallow it and the panel closes.
  EXPECT_EQ(uikit::TouchDriver::Tap(uikit::TouchDriver::ScreenPointOf(panel->Find("Bg2/Lv/Label"))), panel);
  engine::Engine::RunFor(0.05);
  EXPECT_EQ(QVUISystem::Instance()->parentTran.Get()->FindChild("QVArenaRoleDetailed(Clone)"), nullptr);
}

// The view the gym and museum rankings embed: refilled, never closed by a place.
TEST_F(ProfileTest, TheEmbeddedViewRefillsAndStaysOverTheDetail) {
  LogInWithProfile(nullptr);
  std::optional<protocol::ChallengeTarget> info = FetchProfile();
  ASSERT_TRUE(info);
  info->ranking = 7;
  info->arenaScore = 1500;
  engine::GameObject* host = HostWindow("RankHost", QVWindowID::E_WINDOW_ID_ANIMATESTRANK);
  ASSERT_NE(host, nullptr);
  // The view is created as a child of the host and then kept for the whole test, since Show can
  // fill it again.
  QVPlayerInfoShowWindow* view = QVPlayerInfoShowWindow::Create(*info, host);
  ASSERT_NE(view, nullptr);
  engine::Engine::RunFor(0.05);
  EXPECT_EQ(uikit::StripMarkup(view->nameLabel->text()), "[ff0000]Ann[-]");
  EXPECT_EQ(Text(view->levelLabel), "40");
  EXPECT_EQ(Text(view->vipLabel), "3");
  EXPECT_EQ(Text(view->powerLabel), "5120");
  EXPECT_EQ(Text(view->integralLabel), "1500");
  EXPECT_EQ(Text(view->rangingLabel), "7");
  EXPECT_EQ(view->iconSprite->spriteName(), "face_3");
  // One slot object for each creature; the four empty places get none.
  ASSERT_EQ(view->m_SlotGoList.size(), 2u);

  // A creature opens the detail under the player's name; the view stays.
  ASSERT_TRUE(Tap(view->m_Obj[1].Get()));
  ASSERT_NE(Detail(), nullptr);
  EXPECT_EQ(QVShowElfMgr::showCard().id, 902);
  EXPECT_EQ(uikit::StripMarkup(Label(Detail(), "Body/Show/Left/PetZhuName")), "[ff0000]Ann[-]");
  // The profile window and the pop-up hide behind the detail, but this view stays active.
  EXPECT_TRUE(view->gameObject()->activeSelf());
  ASSERT_TRUE(Tap(Detail()->Find("Body/CloseButton")));
  engine::Engine::RunFor(0.05);
  ASSERT_EQ(Detail(), nullptr);

  // An empty place does nothing; a tap on the view hides it.
  ASSERT_TRUE(Tap(view->m_Obj[4].Get()));
  engine::Engine::RunFor(0.05);
  EXPECT_EQ(Detail(), nullptr);
  EXPECT_TRUE(view->gameObject()->activeSelf());
  EXPECT_EQ(uikit::TouchDriver::Tap(uikit::TouchDriver::ScreenPointOf(view->levelLabel->gameObject())), view->gameObject());
  // Hidden, not destroyed: the same view is used again below.
  EXPECT_FALSE(view->gameObject()->activeSelf());

  // Another player: the earlier slots go first, and the view shows again.
  std::vector<engine::Handle<engine::GameObject>> before = view->m_SlotGoList;
  // A changed copy of the first player, with one creature under a new id, so anything left over
  // from the first fill shows up in the counts or ids.
  protocol::ChallengeTarget other = *info;
  other.name = "Bex";
  other.defCards.resize(1);
  other.defCards[0].id = 951;
  view->Show(other);
  EXPECT_TRUE(view->gameObject()->activeSelf());
  // A handle turns false once its object is destroyed, so the copies taken before Show tell
  // whether the old slots are gone.
  for (const auto& slot : before) EXPECT_FALSE(slot) << "the earlier slot is destroyed";
  ASSERT_EQ(view->m_SlotGoList.size(), 1u);
  EXPECT_EQ(view->m_PetList.size(), 1u);
  // A count of one together with this id shows that 901 and 902 were dropped, not merely joined by
  // the new card.
  EXPECT_EQ(view->m_PetList.count(951), 1u);
  EXPECT_EQ(qvui::CellId(view->gameObject()->Find("Info/PetIcon/Pos1")), 951);

  // The museum's placement moves the tap areas and the view; what the view
  // shows stays with its tap areas, where the player sees it.
  const auto labelAt = uikit::TouchDriver::ScreenPointOf(view->levelLabel->gameObject());
  // Both screen points are taken before the move, to compare with the points after it.
  const auto placeAt = uikit::TouchDriver::ScreenPointOf(view->m_Obj[3].Get());
  view->ResetPos(-1100, 1100);
  EXPECT_FLOAT_EQ(view->gameObject()->transform().localPosition.y, 1100.0f);
  // The view goes up by 1100 and its collider's centre down by 1100. The two cancel out, so the
  // touch area stays where it was on the screen.
  EXPECT_FLOAT_EQ(view->gameObject()->GetComponent<uikit::BoxCollider>()->center.y, -1100.0f);
  EXPECT_FLOAT_EQ(uikit::TouchDriver::ScreenPointOf(view->levelLabel->gameObject()).y, labelAt.y);
  EXPECT_FLOAT_EQ(uikit::TouchDriver::ScreenPointOf(view->m_Obj[3].Get()).y, placeAt.y);
  // The view's own collider covers the same area, so the place has to win the touch there.
  EXPECT_EQ(uikit::TouchDriver::Raycast(placeAt), view->m_Obj[3].Get()) << "the creature place takes its own touch";
}

// Builds a bare row with just the two labels the frame looks for, so neither a prefab nor a login
// is needed.
TEST_F(ProfileTest, TheSettlementRowColoursTheScoreChange) {
  engine::GameObject* row = engine::GameObject::Create("Row");
  engine::GameObject* info = engine::GameObject::Create("Info", row);
  engine::GameObject::Create("Label_Name", info)->AddComponent<uikit::UILabel>();
  engine::GameObject::Create("Label_Score", info)->AddComponent<uikit::UILabel>();
  PlayerInfoFrame frame(row);
  const struct {
    int gain;
    // A change of 0 is red like a loss; green starts at 1. The sign comes from the number itself,
    // so a gain has no plus.
    const char* text;
  } cases[] = {{0, "Score 10[FF0000](0)[-]"}, {-3, "Score 10[FF0000](-3)[-]"}, {1, "Score 10[00FF00](1)[-]"}};
  for (const auto& c : cases) {
    protocol::PVPBattleResultItem item;
    item.name = "[ff0000]Ann[-]";
    item.score = 10;
    item.gainScore = c.gain;
    // The same frame is filled three times, so each fill must replace the text of the one before.
    frame.F_SetInfo(item);
    EXPECT_EQ(frame.m_Score->text(), c.text);
    EXPECT_EQ(uikit::StripMarkup(frame.m_PlayerName->text()), "[ff0000]Ann[-]");
  }
}

// Adds four skins to the profile fixture, covering the cases the screen tells apart: worn, owned,
// for sale, and without a price. The skin and condition tables are exchanged for the time of a
// test and put back afterwards.
class SkinTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    if (HasFatalFailure()) return;
    // A copy is changed, not the shared tables, so the pointer kept in saved still leads to the
    // untouched ones.
    auto tables = std::make_shared<QVUIConfigTables>(*QVUIConfigTables::Current());
    tables->m_CharacterSkinXml.clear();
    tables->m_SkinConditionXml.clear();
    // The first argument is the key in the table, the second the skin's id, the third the unlock
    // condition it refers to.
    auto skin = [&](int key, int id, int cond) {
      CharacterSkinXml s;
      s.m_SkinId = id;
      s.m_SkinName = "Coat " + std::to_string(id);
      s.m_SkinResource = "VX_Hero_Male_001";
      s.m_SkinUnlockCodition = cond;
      tables->m_CharacterSkinXml[key] = s;
    };
    skin(0, 11, 0);
    skin(1, 12, 0);
    // Indexed by table key, so this is skin 12; it is the one skin here with a passive skill.
    tables->m_CharacterSkinXml[1].m_skillName = "Stride";
    tables->m_CharacterSkinXml[1].m_passiveSkillDescribe = "Walks a little faster.";
    skin(2, 13, 3);
    skin(3, 14, 99);  // no price row
    SkinConditionXml c;
    // Skin 13 finds its price of 200 through this row. Skin 14 refers to condition 99, which has
    // no row.
    c.m_UnlockId = 3;
    c.m_CrystalCost = 200;
    c.m_vipCondition = 0;
    tables->m_SkinConditionXml[0] = c;
    QVUIConfigTables::SetCurrent(tables);
  }
  void TearDown() override {
    // Put back before the base class tears down, so that a later test does not start with these
    // skins.
    QVUIConfigTables::SetCurrent(saved);
    ProfileTest::TearDown();
  }
  // Set when the fixture is constructed, before SetUp installs the changed tables.
  std::shared_ptr<const QVUIConfigTables> saved = QVUIConfigTables::Current();
  QVPlayerSelectRun* Open() {
    LogIn([](testkit::DevAccount& a) {
      a.profiles.skins.skinIds = {11, 12};
      a.profiles.skins.titleId = 11;
      // The server has a price for skin 14 as well, so that skin is held back by the client's own
      // table. The 1000 crystals are more than the 200 that skin 13 costs.
      a.profiles.skinPrices = {{13, 200}, {14, 50}};
      a.game.crystal = 1000;
      a.vipLv = 1;
    });
    QVPlayer::sharedInstance()->m_avatarName = "VX_Hero_Male_001";
    engine::GameObject* root = engine::GameObject::Create("HubRoot");
    engine::GameObject* go = QVScreens::Get().CreateHubPage(QVScreens::HubPage::Character, root);
    // Waits for the answer to 2300, so that the owned and worn skins are known before a test looks
    // at the screen.
    EXPECT_TRUE(Replied(2300));
    return go ? go->GetComponent<QVPlayerSelectRun>() : nullptr;
  }
  bool Select(QVPlayerSelectRun* s, int32_t id) {
    engine::GameObject* b = s->m_DicObjIcon2[id].Get();
    return Tap(b);
  }
  // Reads the worn mark from the skin's list entry, which does not depend on the skin selected at
  // the moment.
  static bool Worn(QVPlayerSelectRun* s, int32_t id) { return s->m_DicObjIcon1[id]->Find("Icon1")->activeSelf(); }
};

TEST_F(SkinTest, WearingHasACooldownAndBuyingLeavesTheWornMark) {
  QVPlayerSelectRun* screen = Open();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->m_DicObjIcon1.size(), 4u);
  EXPECT_TRUE(Worn(screen, 11));
  EXPECT_TRUE(screen->m_hasOutBtn->activeSelf()) << "the first skin is selected and worn";

  ASSERT_TRUE(Select(screen, 12));
  ASSERT_TRUE(screen->m_outBtn->activeSelf());
  // Taken before the tap; the later times are counted from here, however long the reply takes.
  const double start = engine::Time::realtimeSinceStartupAsDouble();
  ASSERT_TRUE(Tap(screen->m_outBtn.Get()));
  ASSERT_TRUE(Replied(2301));
  EXPECT_TRUE(Worn(screen, 12));
  EXPECT_FALSE(Worn(screen, 11));
  ASSERT_TRUE(Select(screen, 11));
  // Three seconds after the first change, the next must be refused.
  RunTo(start + 3);
  ASSERT_TRUE(Tap(screen->m_outBtn.Get()));
  // Checks only that the text starts with "Wait ", because the seconds left depend on the exact
  // moment of the tap.
  EXPECT_EQ(PopupText().rfind("Wait ", 0), 0u) << PopupText();
  // The refused tap sent nothing: the server has still seen just the request for skin 12.
  EXPECT_EQ(dev.Account(kAccount)->profiles.skinRequests, std::vector<int32_t>{12});
  // At six seconds the cooldown is over and the same tap is accepted.
  RunTo(start + 6);
  ASSERT_TRUE(Tap(screen->m_outBtn.Get()));
  ASSERT_TRUE(Replied(2301));
  EXPECT_EQ(dev.Account(kAccount)->profiles.skinRequests, (std::vector<int32_t>{12, 11}));

  // Buying: one request per confirmation, the worn mark stays.
  ASSERT_TRUE(Select(screen, 13));
  ASSERT_TRUE(screen->m_buyBtn->activeSelf());
  EXPECT_EQ(Text(screen->m_diamondShow), "200");
  ASSERT_TRUE(Tap(screen->m_buyBtn.Get()));
  // The question may be on show before it takes input, so the wait also asks for canClick; an
  // earlier tap could be lost.
  ASSERT_TRUE(FramesUntil([] { return QueryConfirm() && QVQueryWindow::m_self->canClick(); }));
  ASSERT_TRUE(Tap(QueryConfirm()));
  uikit::TouchDriver::Press(screen->m_buyBtn.Get());  // again before the answer: nothing more is asked or sent
  ASSERT_TRUE(Replied(2301));
  // Buying is sent as the same kind of request as wearing, so skin 13 appears once at the end of
  // the list. A second entry would mean that the extra press was sent too.
  EXPECT_EQ(dev.Account(kAccount)->profiles.skinRequests, (std::vector<int32_t>{12, 11, 13}));
  // A purchase does not put the skin on: skin 11 stays worn, and the wear button is offered for
  // skin 13.
  EXPECT_TRUE(Worn(screen, 11));
  EXPECT_FALSE(Worn(screen, 13));
  EXPECT_TRUE(screen->m_outBtn->activeSelf()) << "bought: it can be worn now";

  // A skin without a price row is not offered.
  ASSERT_TRUE(Select(screen, 14));
  EXPECT_FALSE(screen->m_buyBtn->activeSelf());
  // Checks the rule itself besides the hidden button, so the button cannot be hidden for some
  // other reason alone.
  EXPECT_FALSE(screen->ForSale());
}

// A skin's passive skill row shows its name and text; a skin without one shows no row.
TEST_F(SkinTest, ThePassiveSkillRowShowsOnlyForASkinThatHasOne) {
  QVPlayerSelectRun* screen = Open();
  ASSERT_NE(screen, nullptr);
  // The skin with a skill comes first, so the row must be hidden again when skin 11 is selected,
  // not merely start out hidden.
  for (const auto& [id, shown] : {std::pair{12, true}, std::pair{11, false}}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(Select(screen, id));
    // Looks at the whole chain of parents, since the row may be hidden through an object above the
    // labels.
    EXPECT_EQ(screen->m_skillName->gameObject()->activeInHierarchy(), shown);
    EXPECT_EQ(screen->m_skillDes->gameObject()->activeInHierarchy(), shown);
    if (shown) {
      EXPECT_EQ(Text(screen->m_skillName), "Stride");
      EXPECT_EQ(Text(screen->m_skillDes), "Passive skill: Walks a little faster.");
    }
  }
}

TEST_F(SkinTest, ShowingTheScreenAgainRestartsTheCooldown) {
  QVPlayerSelectRun* screen = Open();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Select(screen, 12));
  const double start = engine::Time::realtimeSinceStartupAsDouble();
  ASSERT_TRUE(Tap(screen->m_outBtn.Get()));
  ASSERT_TRUE(Replied(2301));
  ASSERT_TRUE(Select(screen, 11));
  RunTo(start + 4);
  // Switching the screen off and on again, four seconds after the change, is what restarts the
  // cooldown.
  screen->gameObject()->SetActive(false);
  screen->gameObject()->SetActive(true);
  // Six seconds after the change, when the cooldown test above is already allowed to wear again. A
  // refusal here can therefore only come from the restart, two seconds earlier.
  RunTo(start + 6);
  ASSERT_TRUE(Tap(screen->m_outBtn.Get()));
  EXPECT_EQ(PopupText().rfind("Wait ", 0), 0u) << "the cooldown began again at 5 s";
  // Now 5.5 seconds have passed since the screen was shown again, and the change goes through.
  RunTo(start + 9.5);
  ASSERT_TRUE(Tap(screen->m_outBtn.Get()));
  ASSERT_TRUE(Replied(2301));
  // Two requests in all: the tap refused at six seconds did not reach the server.
  EXPECT_EQ(dev.Account(kAccount)->profiles.skinRequests, (std::vector<int32_t>{12, 11}));
}

}  // namespace
