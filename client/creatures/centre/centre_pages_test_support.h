/*
 * Builds the fixture for page tests on top of CentreDevTest. SetUp prepares one species and empty
 * item, property and UI tables; a test adds its rows and texts to them and then calls LogIn, which
 * publishes the tables, writes the account on the dev server, starts the client and installs the
 * centre's manager. Rows and account data therefore belong before LogIn, and `mgr` is usable only
 * after it. The static helpers read what a window shows, or hand back objects to tap, without
 * changing the account.
 */
#pragma once
// The creature centre's pages and the characteristic windows against the dev
// server on loopback: one trainer logged in, the UI system with its window
// stack, small hand-made tables, taps through the touch driver and waits on
// the virtual clock.

#include <algorithm>
#include <string>
#include <vector>

#include "client/core/qv_install_record.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_player_view.h"
#include "client/core/qv_reply_routes.h"
#include "client/creatures/centre/elf_center_mgr.h"
#include "client/creatures/centre/centre_test_support.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_player_data_routes.h"
#include "client/player/qv_player_record_view.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_client_session.h"
#include "testkit/dev_server.h"
#include "testkit/poll.h"

class CentrePagesTest : public CentreDevTest {
 protected:
  // SetUp adds the table row for this species and Card() gives it to its creatures, so a card made
  // here has a species to look up.
  static constexpr int32_t kSpecies = 1001;

  void SetUp() override {
    CentreDevTest::SetUp();
    // Reset on both sides of a test, because this manager's state is static and would otherwise
    // carry over into the next one.
    QVVipLocalDataMgr::ResetForTests();
    species = &UseTable();
    AddSpecies(*species, kSpecies).m_name = "Emberkit";
    items = std::make_shared<LocalDataProto::QVLocalItemList>();
    property = std::make_shared<LocalDataProto::QVPropertyInfo>();
    tables = std::make_shared<QVUIConfigTables>();
  }
  void TearDown() override {
    QVVipLocalDataMgr::ResetForTests();
    CentreDevTest::TearDown();
  }

  void Texts(uikit::Localization::Dictionary d) {
    uikit::Localization::Set("test", d);
    uikit::Localization::set_language("test");
  }
  LocalDataProto::QVLocalItemInfo& AddItem(int32_t id, int32_t type, int32_t quality, std::string name) {
    auto& i = items->m_itemList.emplace_back();
    i.m_id = id;
    i.m_type = type;
    i.m_qulity = quality;
    i.m_name = std::move(name);
    return i;
  }
  // Quality and star are set to 1, the lowest values the centre's quality and star sorts list.
  static protocol::Card Card(int64_t id, int32_t level, int32_t exp = 0) {
    protocol::Card c = MakeCard(id, kSpecies, level);
    c.exp = exp;
    c.quality = 1;
    c.star = 1;
    return c;
  }

  // The tables made so far, then the trainer with these creatures and
  // whatever `edit` sets on the account, logged in.
  void LogIn(std::vector<protocol::Card> cards, const std::function<void(testkit::DevAccount&)>& edit = {}) {
    // The tables go in before StartAndLogIn, since the UI system and the manager are started
    // inside it.
    QVConfigTables::Instance().items = items;
    tables->m_QVPropertyInfo = property;
    QVUIConfigTables::SetCurrent(tables);
    // `edit` runs last, so it can replace the creatures, the 500 crystals or the 5000 gold set
    // here.
    dev.EditAccount(kAccount, [&](testkit::DevAccount& a) {
      a.game.creatures = cards;
      a.game.crystal = 500;
      a.game.gold = 5000;
      if (edit) edit(a);
    });
    StartAndLogIn([] {
      QVPlayerView::Install(&QVPlayerRecordView::Instance());
    }, [] { { QVInstallRecord record; ElfCenterMgr::Install(record); } });
    mgr = ElfCenterMgr::Get();
    ASSERT_NE(mgr, nullptr);
  }

  // Reads the child's own flag only: a child that is on under a hidden parent still counts as
  // shown. A missing child counts as not shown.
  static bool Shown(const engine::GameObject* go, std::string_view child) {
    const engine::GameObject* c = go ? go->Find(child) : nullptr;
    return c && c->activeSelf();
  }
  static engine::GameObject* QueryConfirm() {
    QVQueryWindow* q = QVQueryWindow::m_self;
    if (!q || !q->gameObject()->activeSelf()) return nullptr;
    q->CanBeClick();
    return q->m_twoBtnRightGo.Get();
  }
  // Empty both when the question is closed and when it has no content label.
  static std::string QueryText() {
    QVQueryWindow* q = QVQueryWindow::m_self;
    return q && q->gameObject()->activeSelf() && q->m_content ? q->m_content->text() : std::string();
  }
  // The window made under the UI root by that UI name.
  static engine::GameObject* Window(const char* name) {
    engine::GameObject* root = QVUISystem::Instance()->parentTran.Get();
    return root ? root->FindChild(name) : nullptr;
  }

  // Null until LogIn has run.
  ElfCenterMgr* mgr = nullptr;
  LocalDataProto::QVLocalCharacterList* species = nullptr;
  std::shared_ptr<LocalDataProto::QVLocalItemList> items;
  // Joined to `tables` only in LogIn; before that the two are separate objects.
  std::shared_ptr<LocalDataProto::QVPropertyInfo> property;
  std::shared_ptr<QVUIConfigTables> tables;
};
