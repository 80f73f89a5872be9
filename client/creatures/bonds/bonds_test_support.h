/*
 * Prepares the shared managers and the text table before each test and puts them back afterwards,
 * so that screens can be built against known data. The static helpers accept null, which lets
 * lookups be chained without checks in between.
 */
#pragma once
// The bond and special-skill screens' tests: a logged-in client on the dev
// server with the creature and backpack routes, the language table of the
// test and widget lookups under a root.

#include <map>
#include <string>

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/creatures/screens/team_screens_test_support.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player_data_routes.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/uikit/localization.h"
#include "testkit/fake_providers.h"

class BondsTest : public TeamScreensTest {
 protected:
  testkit::FakeItemView itemView_;  // the item records the slots read
  void SetUp() override {
    TeamScreensTest::SetUp();
    QVPlayerDataRoutes::Install();
    QVItemDataMgr::SharedInstance()->ClearPbItemList();
    QVUIDataMgr::Instance()->ResetForTests();
    QVSkillDataMgr::ResetForTests();
    skills_ = std::make_shared<LocalDataProto::QVLocalSkillList>();
    // The manager gets the same table the fixture holds in skills_, which starts out empty.
    QVSkillDataMgr::SharedInstance()->UseTables(skills_, nullptr);
    uikit::Localization::Set("test", {{"LEVEL", "Lv.{0}"},
                                      {"UPGRADE", "Raise"},
                                      {"DUP_EXCHANGE", "Change"},
                                      {"ACTIVITY_TITLE_594", " (on)"},
                                      {"ZSKILL_BUFF_REPEAT", "already held"},
                                      {"ZSKILL_NOT_OPEN", "no special skill"}});
    uikit::Localization::set_language("test");
    // Any item id reads as a plain catalogue row.
    itemView_.itemInfo = [this](int32_t id) -> const LocalDataProto::QVLocalItemInfo* {
      itemRow_.m_id = id;
      return &itemRow_;
    };
  }
  void TearDown() override {
    // The lookup captures this fixture, so it is removed before the rest is torn down.
    itemView_.itemInfo = nullptr;
    QVUIDataMgr::Instance()->ResetForTests();
    QVSkillDataMgr::ResetForTests();
    uikit::Localization::Reset();
    TeamScreensTest::TearDown();
  }
  static engine::GameObject* Under(const engine::Component* root, const std::string& name) {
    return root ? root->gameObject()->FindDeep(name) : nullptr;
  }
  static std::string TextOf(const engine::GameObject* go) {
    auto* l = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    // The marker keeps a missing object or label distinct from a label whose text is empty.
    return l ? l->text() : "<no label>";
  }
  // An active object under an inactive parent counts as not shown.
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  template <class T>
  std::vector<T> Requests(int32_t id) {
    return RequestsOf<T>(dev_, id);
  }

  std::shared_ptr<LocalDataProto::QVLocalSkillList> skills_;
  LocalDataProto::QVLocalItemInfo itemRow_;
};
