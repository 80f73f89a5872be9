#pragma once
// The assembled client against the dev server with the sample tables, as the
// PvE tests have it, plus the named UI system on the window stack with its
// tables loaded and the dev server answering the Four Kings' battles.

#include <string>

#include "client/activities/qv_activity_mgr.h"
#include "client/activities/qv_fourkings_mgr.h"
#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/startup/pve_test_support.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system_run.h"

namespace activities_test {

using QVNetworkProtocol::HttpMgr;

class ActivitiesTest : public pve_test::PveRoadTest {
 protected:
  void SetUp() override {
    QVUISystem::Instance()->ResetForTests();
    QVUIDataMgr::Instance()->ResetForTests();
    QVLocalActivityDataMgr::ResetForTests();
    QVVipLocalDataMgr::ResetForTests();
    pve_test::PveRoadTest::SetUp();
    if (HasFatalFailure()) return;
    engine::GameObject* root = engine::GameObject::FindInScene("UIWindowRoot");
    engine::GameObject* child = root ? root->Find("Camera/ChildRoot") : nullptr;
    ASSERT_NE(child, nullptr);
    QVUISystem::Instance()->Init(child);
    QVUISystemRun::Instance();  // the UI system's reply gate
    QVUISystem::Instance()->LoadXmlData();
    testkit::DevActivityRules kings;
    for (const auto& [index, row] : Entry()->m_ActivityXml)
      for (int npc : {row.XnlDate_4, row.XnlDate_5, row.XnlDate_6, row.XnlDate_7}) kings.kingNpcs.insert(npc);
    dev.SetActivityRules(kings);
  }
  void TearDown() override {
    pve_test::PveRoadTest::TearDown();
    QVUISystem::Instance()->ResetForTests();
    QVLocalActivityDataMgr::ResetForTests();
  }

  static QVActivityMgr* Entry() { return QVActivityMgr::Instance(); }
  static QVFourkingsMgr* Kings() { return QVFourkingsMgr::Instance(); }
  static engine::GameObject* Window(const char* uiName) {
    engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
    return parent ? parent->FindChild(uiName) : nullptr;
  }
  static std::string Text(engine::GameObject* root, std::string_view path) {
    engine::GameObject* go = root ? root->Find(path) : nullptr;
    auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    return label ? label->text() : std::string("<none>");
  }
  static std::string QueryText() {
    QVQueryWindow* q = QVQueryWindow::m_self;
    return q && q->m_content && q->gameObject()->activeSelf() ? q->m_content->text() : std::string();
  }
  // A query's button, once its opening has settled.
  bool TapQuery(bool confirm) {
    QVQueryWindow* q = QVQueryWindow::m_self;
    if (!q || !FramesUntil([q] { return q->canClick(); })) return false;
    return Tap(confirm ? q->m_twoBtnRightGo.Get() : q->m_twoBtnLeftGo.Get());
  }
  // The player puts away the note a paid order shows until its credit.
  bool DismissPaymentNote() {
    QVQueryWindow* q = QVQueryWindow::m_self;
    if (!q || !FramesUntil([q] { return q->gameObject()->activeSelf() && q->canClick(); })) return false;
    return Tap(q->m_oneBtnGo.Get());
  }
  size_t Requests(int32_t id) const {
    const auto log = dev.GameRequestLog();
    return static_cast<size_t>(std::count(log.begin(), log.end(), id));
  }

  // Logs in at `level` with the server's Four Kings day as `edit` leaves it.
  void LogInAt(int level, const std::function<void(testkit::DevAccount&)>& edit = {}) {
    LogIn([&](testkit::DevAccount& acc) {
      acc.level = level;
      if (edit) edit(acc);
    });
    // The player record rides on the game login's reply, which the PvE
    // fixture reads itself.
    QVPlayer::sharedInstance()->SetLv(level);
  }
  // Opens a named window and waits for the dragon-raid info it asks for.
  void Open(const char* uiName) {
    QVUISystem::Instance()->ShowUI(uiName);
    ASSERT_NE(Window(uiName), nullptr) << uiName;
  }
  void OpenEntryWindow() {
    Open(QVActivityMgr::kUIName);
    ASSERT_TRUE(Replied(1241));
  }
  // The entry window's card of that count ("1", "2", …) or the placeholder ("").
  static engine::GameObject* Card(const std::string& name) {
    QVActivityMgr* entry = Entry();
    auto it = entry ? entry->m_ScrollViewobj.find(0) : decltype(entry->m_ScrollViewobj.end()){};
    if (!entry || it == entry->m_ScrollViewobj.end() || !it->second) return nullptr;
    engine::GameObject* grid = it->second->FindChild("Grid");
    return grid ? grid->FindChild(name) : nullptr;
  }
  static engine::GameObject* King(int n) { return Window("QVFourkings")->Find("Body/King" + std::to_string(n)); }
  static engine::GameObject* LvEntry(int n) {
    return Window("QVFourkings")->Find("Body/LvPanel/Grid/" + std::to_string(n));
  }
};

}  // namespace activities_test
