#pragma once
// A logged-in client on the dev server for the exchange pages: the exchange
// state pushed after the login, the window opened on a page, and its
// widgets by name.

#include <string>

#include "client/creatures/exchange/qv_character_cultivate_panel.h"
#include "client/creatures/exchange/qv_character_exchange_data.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/growth/qv_character_drop_window.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/screens/team_screens_test_support.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player_data_routes.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "testkit/dev_exchange.h"

class ExchangeTest : public TeamScreensTest {
 protected:
  void SetUp() override {
    TeamScreensTest::SetUp();
    QVPlayerDataRoutes::Install();
    QVItemDataMgr::SharedInstance()->ClearPbItemList();
    QVCharacterExchangeData::ResetForTests();
    QVUIDataMgr::Instance()->ResetForTests();
  }
  void TearDown() override {
    if (QVCharacterExchangeWindow::m_self) engine::DestroyImmediate(QVCharacterExchangeWindow::m_self->gameObject());
    for (auto* w : engine::FindObjectsOfType<QVGetCharacterWindow>(true)) engine::DestroyImmediate(w->gameObject());
    for (auto* w : engine::FindObjectsOfType<QVCharacterDropWindow>(true)) engine::DestroyImmediate(w->gameObject());
    QVCharacterExchangeData::ResetForTests();
    QVUIDataMgr::Instance()->ResetForTests();
    TeamScreensTest::TearDown();
  }
  // Logs in with the account as `edit` leaves it; the login data brings the exchange record.
  void Enter(const std::function<void(testkit::DevAccount&)>& edit) {
    dev_.EditAccount(kAccount, edit);
    ASSERT_TRUE(dev_.Start());
    ASSERT_TRUE(testkit::DevClientLogIn(dev_, kAccount, "not-a-real-pw-2"));
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Replied(1005));
    QVCharacterExchangeData::GetInstance()->LoadTables();
  }
  static engine::GameObject* W(const std::string& name) {
    return QVCharacterExchangeWindow::m_self ? QVCharacterExchangeWindow::m_self->gameObject()->FindDeep(name) : nullptr;
  }
  static std::string Text(const std::string& name) {
    engine::GameObject* go = W(name);
    auto* l = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    return l ? l->text() : "<no label " + name + ">";
  }
  // The children of a grid (or any node) that are shown.
  static std::vector<engine::GameObject*> Shown(const std::string& node) {
    std::vector<engine::GameObject*> out;
    if (engine::GameObject* go = W(node))
      for (engine::GameObject* c : go->children())
        if (c->activeSelf()) out.push_back(c);
    return out;
  }
  static int64_t SerialOf(const engine::GameObject* cell) {
    auto* s = cell ? cell->GetComponent<QVUICharacterBaseSlot>() : nullptr;
    return s ? s->GetItemSerId() : -1;
  }
  static std::vector<int64_t> Serials(const std::string& node) {
    std::vector<int64_t> out;
    for (engine::GameObject* c : Shown(node)) out.push_back(SerialOf(c));
    return out;
  }
  // Answers the open confirm dialog (right: confirm, left: cancel).
  static void Answer(bool confirm) {
    ASSERT_NE(QVQueryWindow::m_self, nullptr);
    engine::Engine::RunFor(1);
    Tap(QVQueryWindow::m_self->gameObject()->FindDeep(confirm ? "TwoBtnRight" : "TwoBtnLeft"));
  }
  static bool Owned(int64_t id) { return Mgr().GetPbCard(id) != nullptr; }
  static protocol::Card Creature(int64_t id, int32_t species, int32_t gender = 1) {
    protocol::Card c = MakeCard(id, species, 10);
    c.gender = gender;
    return c;
  }

  // The creatures the open new-creature windows show.
  static std::vector<int64_t> NewCreatures() {
    std::vector<int64_t> ids;
    for (auto* w : engine::FindObjectsOfType<QVGetCharacterWindow>()) ids.push_back(w->m_cardInfo.id);
    return ids;
  }
  // The newest new-creature window's release, as its release reply ends it.
  static void ReleaseNewCreature() {
    QVGetCharacterWindow* w = QVGetCharacterWindow::m_self;
    ASSERT_TRUE(w && w->m_cancelCallback);
    w->m_cancelCallback();
  }
  // The newest new-creature window kept through its button; the window goes.
  static void KeepNewCreature() {
    QVGetCharacterWindow* w = QVGetCharacterWindow::m_self;
    ASSERT_TRUE(w && w->m_confirmGetBtn);
    Tap(w->m_confirmGetBtn.Get());
    engine::Engine::RunFrame();
  }
  // The names the open new-species popups show.
  static std::vector<std::string> Dropped() {
    std::vector<std::string> names;
    for (auto* w : engine::FindObjectsOfType<QVCharacterDropWindow>())
      names.push_back(w->m_nameLabel ? w->m_nameLabel->text() : "<no name label>");
    return names;
  }
};
