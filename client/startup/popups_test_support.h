#pragma once
// The activities fixture with the texts of the event windows, money shown in
// whole units, a texture folder for the server's picture names, and the
// trainer's adverts and events on the dev server.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/startup/activities_test_support.h"
#include "client/activities/qv_flicker_theme_window.h"
#include "client/activities/qv_flicker_win.h"
#include "client/activities/qv_notices_window.h"
#include "client/activities/qv_popup_chain.h"
#include "client/app/qv_app_manager.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "testkit/dev_stock_accounts.h"

namespace activities_test {

class PopupsTest : public ActivitiesTest {
 protected:
  void SetUp() override {
    QVCheckActivityPanelMgr::ResetForTests();
    ActivitiesTest::SetUp();
    if (HasFatalFailure()) return;
    std::ifstream file(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/RC2/Localization_en_US.rc2", std::ios::binary);
    std::stringstream texts;
    texts << file.rdbuf();
    dict_ = uikit::Localization::ReadDictionary(texts.str());
    AddTexts({
             {"ACTIVITY_OPEN_LV", "10"},
             {"REGN_TITLE_16", "d "},
             {"PROMPTLY_PAY", "Pay {0}"},
             {"TXT_RMB_NAME", " gems"},
             {"QVDRAGONCORRIDOR_TITLE_29", "Taken"},
             {"ACTIVITY_TITLE_587", "Locked"},
             {"ACTIVITY_TITLE_588", "Take {0}?"},
             {"ACTIVITY_TITLE_589", "Take {0}: {1} for {2}?"},
             {"ACTIVITY_TITLE_590", "Take {0} for {1}?"},
             {"ACTIVITY_TITLE_321", "{0}d {1}h {2}m {3}s"},
             {"ACTIVITY_END", "Over"}});
    pictures_ = std::filesystem::temp_directory_path() /
                ("qv_popups_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(pictures_);
    std::filesystem::create_directories(pictures_ / "AssetBundles/Textures");
  }
  void TearDown() override {
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    ActivitiesTest::TearDown();
    std::filesystem::remove_all(pictures_);
  }
  void AddTexts(std::initializer_list<std::pair<const char*, const char*>> texts) {
    for (const auto& [k, v] : texts) dict_[k] = v;
    uikit::Localization::Set("en", dict_);
  }
  // A picture of the downloaded texture folder.
  void Picture(const std::string& name) {
    std::ofstream(pictures_ / "AssetBundles/Textures" / name, std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x00\0\0\0\xa0\x08\x06\0\0\0", 29);
  }
  // Logs in at level 12 with the events as `edit` leaves them; the texture
  // folder is this test's from then on.
  void LogInWithPopups(const std::function<void(testkit::DevAccount&)>& edit) {
    LogInAt(12, [&](testkit::DevAccount& acc) {
      acc.shop.firstPay = {2, 2, 2};
      edit(acc);
    });
    QVAppManager::mStaDataPath = pictures_.string();
    HttpMgr::HttpCmdRequest(7108, 0);
    ASSERT_TRUE(Replied(7108));
  }
  static protocol::Advertisement Advert(const char* url, int kind, int id) {
    protocol::Advertisement a;
    a.url = url;
    a.adtId = id;
    a.desplayType = kind;
    return a;
  }
  static protocol::DropItems Drop(int itemId, int count) {
    protocol::DropItems d;
    protocol::ItemMsg item;
    item.itemId = itemId;
    item.itemCount = count;
    d.rewardItems.push_back(item);
    return d;
  }
  // A paid event of tiers (threshold, state) with the player's total.
  static protocol::AccPaGetEventSC PaidEvent(std::vector<std::pair<int, int>> tiers, int total = 1200) {
    protocol::AccPaGetEventSC e;
    e.accpayMoney = total;
    for (const auto& [need, state] : tiers) {
      e.accpayNeedMoney.push_back(need);
      e.accpay.push_back(state);
      e.dropList.push_back(Drop(20001, need / 100));
    }
    e.icon = "paid_banner";
    e.lastTime = 3725;
    e.hasData = true;
    return e;
  }
  // The themed event samples are the dev server's, which the long-time stock player has too.
  static protocol::Themesprite Creature(int petId, int status, float needNum = 0) {
    return testkit::DevSampleThemeCreature(petId, status, needNum);
  }
  static protocol::ThemespriteInfoSC ThemeEvent(int actType, std::vector<protocol::Themesprite> list) {
    return testkit::DevSampleThemeEvent(actType, std::move(list));
  }
  static QVUIWindow* Top() {
    QVUIWindowMgr* m = QVUIWindowMgr::SharedInstance();
    return m ? m->GetTop() : nullptr;
  }
  static int TopId() { return Top() ? Top()->WndID() : 0; }
  static QVActiveRechargeData* Flags() { return QVActiveRechargeData::GetInstance(); }
  static QVCheckActivityPanelMgr* Queue() { return QVCheckActivityPanelMgr::GetInstance(); }

  std::filesystem::path pictures_;
  uikit::Localization::Dictionary dict_;
};

}  // namespace activities_test
