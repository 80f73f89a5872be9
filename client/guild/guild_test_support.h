/*
 * Gives guild tests a fixture that drives the real client windows by touches while a dev server on
 * loopback answers the requests. SetUp clears the shared singletons, installs sample tables and
 * texts, builds the UI root and starts the server; a test then calls LogIn, opens windows and
 * taps. Replies travel back over the messenger on two events: one fills `seen`, the other runs the
 * reply routes that feed the guild store. Helpers that send requests wait in Idle for the answers,
 * so checks made after them see the settled state.
 */
#pragma once
// The guild windows driven by touches against the dev server on loopback:
// a UI root like the game's, the guild's hooks, sample guild tables and
// logins as the dev server's accounts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/guild/qv_guild_area.h"
#include "client/guild/qv_guild_mgr.h"
#include "client/guild/union_data_logic.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_client_session.h"
#include "testkit/dev_server.h"
#include "testkit/fake_providers.h"
#include "testkit/poll.h"

namespace guild_test {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

// The guild rows of the sample tables: level 1 holds 10 with one vice
// president, level 2 holds 15 with two; creating costs 200 diamonds at
// level 10, three applications at most.
inline std::shared_ptr<QVUIConfigTables> GuildTables() {
  // Built anew on each call, so a test that edits its tables leaves the next test's tables alone.
  auto tables = std::make_shared<QVUIConfigTables>();
  auto elf = std::make_shared<LocalDataProto::QVElfCenterInfo>();
  for (auto [grade, next, number, vices] : {std::tuple{1, 1000, 10, 1}, std::tuple{2, 3000, 15, 2}}) {
    LocalDataProto::QVGuildData& row = elf->m_Guildist.emplace_back();
    row.m_guildGrade = grade;
    row.m_nextGradeLv = next;
    row.m_guildNumber = number;
    row.m_vicePresidentNumber = vices;
  }
  LocalDataProto::QVEstablishGuildData& make = elf->m_EstablishGuildist.emplace_back();
  make.m_playerLv = 10;
  make.m_costNumber = 200;
  make.m_applyGuild = 3;
  tables->m_ElfCenterInfo = elf;
  SystemActiveXml open;
  open.XnlDate_3 = 800300017;
  open.XnlDate_2 = 15;
  tables->m_SystemActiveXml[1] = open;
  return tables;
}

// A member of a dev guild; made up (no account) unless one is given.
inline testkit::DevGuildMember Member(int32_t id, const std::string& name, int32_t position, int64_t lastOnline = 0) {
  // The level is fixed at 30; a test that needs another one sets it on the returned value.
  testkit::DevGuildMember m;
  m.playerId = id;
  m.name = name;
  m.position = position;
  m.level = 30;
  m.lastOnlineTime = lastOnline;
  return m;
}

// The requests of an id the dev server received, decoded (those that do
// not decode left out).
template <class T>
std::vector<T> SentTo(testkit::DevServer& dev, int32_t id) {
  std::vector<T> out;
  // Decode writes straight into a newly appended element, which is dropped again when decoding
  // fails. The id is checked first, so requests with another id append nothing: of two matching
  // requests with one unreadable, a single element remains.
  for (const testkit::ReceivedRequest& r : dev.http().Requests())
    if (r.id == id && !protocol::Decode(r.body, out.emplace_back())) out.pop_back();
  return out;
}

// Fixture for the guild windows. The code under test works on process-wide singletons, so SetUp
// and TearDown both reset them, and a test must not rely on anything an earlier test left there.
class GuildTest : public testing::Test {
 protected:
  void SetUp() override {
    // The resets come before anything is registered: a messenger reset further down would drop the
    // listeners that this method and the guild area add.
    engine::Engine::Reset();
    events::Messenger::Reset();
    uikit::Localization::Reset();
    uikit::TouchDriver::Reset();
    QVProtocol::Reset();
    QVPlayer::Destroy();
    QVSetRedPoint::Release();
    QVUIDataMgr::Instance()->ResetForTests();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Application::set_persistentDataPath(QV_UI_DATA_DIR "/no-data-folder");
    engine::Resources::UnloadUnusedAssets();
    qvui::RegisterWidgetKinds();
    QVUISystem::Instance()->ResetForTests();
    // The tables must be current before the next call, which reads the creation row through
    // Current().
    QVUIConfigTables::SetCurrent(GuildTables());
    // The dev server prices a new guild by the same table the window shows.
    testkit::UseDevGuildMakeTable(dev, QVUIConfigTables::Current()->m_ElfCenterInfo.get());
    // The helpers look windows up below the UI system's parentTran, so this tree and Init have to
    // be in place before a test opens a window.
    engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
    engine::GameObject* cam = engine::GameObject::Create("Camera", root);
    engine::GameObject* child = engine::GameObject::Create("ChildRoot", cam);
    root->AddComponent<QVUIWindowMgr>();
    QVUISystem::Instance()->Init(child);
    QVGuildArea::Install();
    // Install has already made a store; this replaces it, and calling Instance() at once makes the
    // new one exist before the first reply arrives.
    UnionDataLogic::ResetForTests();
    UnionDataLogic::Instance();
    // Written through the references into `player`. Level 20 lies above the sample table's
    // creation level of 10, so a test of the level refusal has to lower it first.
    level = 20;
    crystal = 1000;
    // Records the id of each reply broadcast on this event, whatever its code, so `seen` also
    // holds failed requests.
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD, this,
        [this](const QVProtocol::RspMsgCntx& rsp) { seen.push_back(static_cast<int32_t>(rsp.msgType)); });
    // The application manager's global handler: successful frames go to the guild's routes.
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD_GLOBAL, this, [](const QVProtocol::RspMsgCntx& rsp) {
          // Replies with a non-zero code never reach the routes, so a refused request leaves what
          // the routes store unchanged.
          if (rsp.code == 0)
            QVReplyRoutes::Run(static_cast<int32_t>(rsp.msgType), {static_cast<int32_t>(rsp.msgType), rsp.code, rsp.cmd});
        });
    Texts();
    // Each test makes the guilds it needs; the stock player's guild would
    // stand in their lists and rankings.
    dev.EditGuilds([](testkit::DevGuildWorld& w) { w.guilds.clear(); });
    // Started last, once the guild list is empty and the price table is handed over, so no request
    // can meet the stock guilds.
    ASSERT_TRUE(dev.Start());
  }
  // The guild area is uninstalled first, while the messenger and the engine it registered with
  // still stand; those two are reset at the end.
  void TearDown() override {
    QVGuildArea::Uninstall();
    UnionDataLogic::ResetForTests();
    QVProtocol::Reset();
    QVPlayer::Destroy();
    QVUIConfigTables::SetCurrent(nullptr);
    events::Messenger::Reset();
    engine::Engine::Reset();
  }

  static void Texts() {
    // Short English texts under the game's keys, so that tests can compare what a label or popup
    // shows. The placeholders are filled by Format: ACTIVITY_TITLE_288 with 10 reads "At least
    // 10".
    uikit::Localization::Dictionary d = {
        {"ACTIVITY_TITLE_233", "Applied: {0}"}, {"ACTIVITY_TITLE_226", "Join from level {0}"},
        {"ACTIVITY_TITLE_240", "Guild"},         {"ACTIVITY_TITLE_230", "Level"},
        {"ACTIVITY_TITLE_231", "Members"},       {"GUILD_ID", "Id {0}"},
        {"ACTIVITY_TITLE_265", "Name too wide"}, {"ACTIVITY_TITLE_286", "Type a name"},
        {"ACTIVITY_TITLE_266", "Needs level {0}"}, {"ACTIVITY_TITLE_268", "Position too low"},
        {"ACTIVITY_TITLE_280", "At most {0} vice presidents"}, {"ACTIVITY_TITLE_299", "{0} days ago"},
        {"ACTIVITY_TITLE_297", "{0}-{1}"},       {"ACTIVITY_TITLE_23", "Too few diamonds"},
        {"ACTIVITY_TITLE_512", "Not ranked"},    {"ACTIVITY_TITLE_400", "Local "},
        {"ACTIVITY_TITLE_401", "All "},          {"LEVEL", "Lv {0}"},
        {"ACTIVITY_TITLE_288", "At least {0}"},  {"ACTIVITY_TITLE_289", "At most {0}"},
        {"ACTIVITY_TITLE_278", "Hand over first"}, {"ACTIVITY_TITLE_272", "Hand over to {0}?"},
        {"ACTIVITY_TITLE_273", "Promote {0}?"},  {"ACTIVITY_TITLE_281", "Leave?"},
        {"ACTIVITY_TITLE_279", "Leave and close?"}, {"ACTIVITY_TITLE_267", "At most {0} applications"},
        {"ACTIVITY_TITLE_282", "Needs level {0} to join"}, {"ACTIVITY_TITLE_301", "Withdraw?"},
        {"SERVERSCLECT_TITLE_8", " zone "},      {"ACTIVITY_TITLE_285", "Too long"},
        {"ACTIVITY_TITLE_287", "Write something"}, {"ACTIVITY_TITLE_274", "Demote {0}?"},
        {"ACTIVITY_TITLE_275", "Expel {0}?"},
    };
    uikit::Localization::Set("test", d);
    uikit::Localization::set_language("test");
  }

  // Logs the account in as a client started afresh would, and reads its
  // login data (1005, with a member's guild record).
  void LogIn(const std::string& account, const std::string& password) {
    // Data of a previously logged-in account must not show through, so both stores are emptied.
    // The guild store is recreated before the login because the 1005 reply and the guild record
    // that comes with it need it in place.
    QVUIDataMgr::Instance()->ResetForTests();
    UnionDataLogic::ResetForTests();
    UnionDataLogic::Instance();
    ASSERT_TRUE(testkit::DevClientLogIn(dev, account, password));
    HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Idle());
  }

  // A second trainer who plays already.
  void AddPlayer(const std::string& account, const std::string& name, int32_t lv) {
    testkit::DevAccount a;
    a.account = account;
    // LogIn for an account added here must pass this same password.
    a.password = "not-a-real-pw-3";
    a.userState = 0;
    a.playerName = name;
    a.level = lv;
    dev.AddAccount(a);
  }

  // Runs frames until every request has its reply.
  bool Idle() {
    // A missing HttpMgr counts as not idle yet. After the last reply one more frame runs, giving
    // work that was put off to a later frame its turn; the comma operator keeps the result true.
    // If polling gives up, that frame is skipped and the result is false.
    return testkit::PollUntil([] {
      engine::Engine::RunFrame();
      return HttpMgr::m_self && HttpMgr::m_self->PendingCount() == 0;
    }) && (engine::Engine::RunFrame(), true);
  }

  QVGuildMgr* Mgr() { return QVGuildMgr::Current(); }
  // Looked up on each call rather than kept, so a window that was closed and opened again is not
  // reached through an old pointer.
  engine::GameObject* Window(const char* name = "QVGuild") {
    return QVUISystem::Instance()->parentTran->FindChild(name);
  }
  engine::GameObject* Find(const std::string& path, const char* window = "QVGuild") {
    engine::GameObject* w = Window(window);
    return w ? w->Find(path) : nullptr;
  }
  // Press returns the object that really took the touch, so a button hidden behind another widget
  // fails here instead of passing unnoticed. A failed assertion leaves only this helper; the
  // calling test runs on unless it checks for fatal failures.
  void Tap(engine::GameObject* go, const std::string& what) {
    ASSERT_NE(go, nullptr) << what;
    engine::GameObject* took = uikit::Press(go);
    ASSERT_EQ(took, go) << what << ": the tap went to " << (took ? took->name() : "nothing");
  }
  void Tap(const std::string& path, const char* window = "QVGuild") { Tap(Find(path, window), path); }
  std::string Text(engine::GameObject* root, const std::string& path) {
    engine::GameObject* go = root ? root->Find(path) : nullptr;
    auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    return label ? label->text() : "<none>";
  }
  std::string Text(const std::string& path, const char* window = "QVGuild") { return Text(Window(window), path); }
  bool Shown(const std::string& path, const char* window = "QVGuild") {
    engine::GameObject* go = Find(path, window);
    // Uses the state in the hierarchy, so a widget below a hidden parent counts as not shown even
    // when it is active itself.
    return go && go->activeInHierarchy();
  }
  void Type(engine::GameObject* input, const std::string& text) {
    auto* in = input ? input->GetComponent<uikit::UIInput>() : nullptr;
    ASSERT_NE(in, nullptr);
    // Emptied first so that Insert replaces the old text instead of adding to it.
    in->set_value("");
    in->Insert(text);
  }
  static std::string Popup() {
    // Requires the popup to be active, so text left in a hidden popup is not reported. No popup
    // and a popup with empty text both give an empty string.
    return QVPopupWindow::m_self && QVPopupWindow::m_self->gameObject()->activeInHierarchy() &&
                   QVPopupWindow::m_self->m_contentLabel
               ? QVPopupWindow::m_self->m_contentLabel->text()
               : "";
  }
  static void ClearPopup() { QVPopupWindow::HidePopupWindow(); }
  bool QueryShown() { return QVQueryWindow::m_self && QVQueryWindow::m_self->gameObject()->activeInHierarchy(); }
  std::string QueryText() { return QueryShown() ? QVQueryWindow::m_self->m_content->text() : ""; }
  // Lets half a second of engine time pass before touching the right button, then waits for the
  // replies. A confirmation that sends nothing passes too, since no request is pending then.
  void ConfirmQuery() {
    ASSERT_TRUE(QueryShown());
    engine::Engine::RunFor(0.5);
    Tap(QVQueryWindow::m_self->m_twoBtnRightGo.Get(), "the query's confirm button");
    ASSERT_TRUE(Idle());
  }
  // The left button cancels. No reply is awaited here; half a second of frames runs instead.
  void CancelQuery() {
    ASSERT_TRUE(QueryShown());
    engine::Engine::RunFor(0.5);
    Tap(QVQueryWindow::m_self->m_twoBtnLeftGo.Get(), "the query's cancel button");
    engine::Engine::RunFor(0.5);
  }
  // The names of a list's rows in order.
  static std::vector<std::string> Names(engine::GameObject* parent) {
    std::vector<std::string> out;
    if (!parent) return out;
    for (size_t i = 0; i < parent->childCount(); ++i)
      out.push_back(parent->GetChild(i)->name());
    return out;
  }
  // The whole log, login requests included; compare sizes or tails to see what one step sent.
  std::vector<int32_t> Requests() const { return dev.GameRequestLog(); }
  template <class T>
  std::vector<T> Sent(int32_t id) {
    return SentTo<T>(dev, id);
  }
  // Sends nothing but a frame; the window reads it as a reply.
  template <class T>
  static void Deliver(int32_t id, const T& msg, uint8_t code = 0) {
    // Broadcast on CST_NETWORK_CMD alone, so window listeners and `seen` get the frame but the
    // global handler does not run the reply routes. A test that needs the store filled by a route
    // cannot use this.
    QVProtocol::RspMsgCntx rsp;
    rsp.msgType = static_cast<QVNetworkProtocol::ProtocolId>(id);
    rsp.code = code;
    rsp.cmd = protocol::Encode(msg);
    events::Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, rsp);
  }

  testkit::DevServer dev;
  testkit::FakePlayerView player;
  // Bound to the fields of `player`, so assigning to `level` or `crystal` in a test changes the
  // player view itself.
  int32_t& level = player.level;
  int64_t& crystal = player.crystal;
  // Records the pending requests ahead of each waiting request.
  struct Windows : testkit::FakeWindowServices {
    void WaitingRequestSent(float) override { waited.push_back(static_cast<int>(HttpMgr::m_self->PendingCount())); }
    std::vector<int> waited;
  } windows;
  std::vector<int>& waited = windows.waited;
  // Reply ids in order of arrival. LogIn does not clear it, so ids from the login are in it too.
  std::vector<int32_t> seen;
};

}  // namespace guild_test
