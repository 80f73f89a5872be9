// The area handbook panel as the map window hosts it: the species entries and
// count, the reward panel and the claim button's states.

#include "client/creatures/screens/qv_hand_book_panel.h"

#include "client/creatures/centre/centre_index_test_support.h"
#include "client/items/qv_item_data_mgr.h"

namespace {

// Scene id of the area on show; kHere + 1 serves as another scene whose data must not leak in.
constexpr int32_t kHere = 110000201;

class HandBookTest : public CentreIndexTest {
 protected:
  void SetUp() override {
    CentreIndexTest::SetUp();
    // Adds one species row to the area, with the same rarity for all four.
    auto add = [&](int32_t id, int32_t number, int32_t flash) {
      auto& s = Listed(id, number, "Species" + std::to_string(id));
      s.m_isFlash = flash;
      s.m_rare = 3;
      area.LocalAreaPetList.push_back(s);
    };
    // The index numbers go in as 4, 1, 3, 2, so the entries come out in order only if the panel
    // sorts them.
    add(2004, 4, 0);
    add(2001, 1, 0);
    add(2003, 3, 1);  // the shining variant
    add(2002, 2, 0);
    Area(kHere, "Ashvale");
    Enemy(601, 2002);
    // Enemy 601 stands for species 2002. The "06:00" belongs to the other scene and "0" is not
    // shown as a time, which leaves "20:00" as the expected text.
    Appear(601, kHere + 1, {"06:00"});
    Appear(601, kHere, {"0", "20:00"});
    map.currentSceneId = kHere;
  }
  void TearDown() override {
    // Tests that destroy the host themselves set it to null, so it is not destroyed twice.
    if (host) engine::DestroyImmediate(host);
    CentreIndexTest::TearDown();
  }
  // The panel made hidden, given its area, then shown.
  QVHandBookPanel* Show() {
    host = QVUISystem::GetResourcesObj("Windows/QVHandBookPanel", nullptr);
    EXPECT_NE(host, nullptr);
    // Hidden first because enabling builds the entries; m_area has to be in place by then.
    host->SetActive(false);
    auto* panel = host->AddComponent<QVHandBookPanel>();
    // A copy, so a test must change the fixture's area before calling Show.
    panel->m_area = area;
    host->SetActive(true);
    return panel;
  }
  std::vector<std::string> Entries(const QVHandBookPanel& p) const {
    std::vector<std::string> out;
    for (const auto& e : p.m_PetItemList) out.push_back(Text(e.Get(), "PetName"));
    return out;
  }
  // Reads the collider, which is what SetClaim switches.
  static bool ClaimEnabled(const QVHandBookPanel& p) {
    return p.m_ReceiveRewardBtn->GetComponent<uikit::BoxCollider>()->enabled();
  }

  QVHandBookPanel::AreaData area;
  engine::GameObject* host = nullptr;
};

TEST_F(HandBookTest, TheCountLeavesOutTheShiningVariantAndEntriesFollowTheIndex) {
  // 2001 and 2004 count, the shining 2003 doesn't although registered, and 2002 is missing: hence
  // "2/3".
  area.AreaPetIdList = {2001, 2004, 2003};
  QVHandBookPanel* p = Show();
  ASSERT_EQ(QVHandBookPanel::Instance(), p);
  EXPECT_EQ(p->m_CollectionNum->text(), "2/3");
  EXPECT_EQ(Entries(*p), (std::vector<std::string>{"Species2001", "Species2002", "Species2003", "Species2004"}));
  // Position 2 after sorting is species 2003, the shining one.
  const auto& shining = p->m_PetItemList[2];
  EXPECT_TRUE(Active(shining->Find("FlashSprite")));
  EXPECT_FALSE(Active(shining->Find("QualityLabel")));
  EXPECT_TRUE(Active(p->m_PetItemList[0]->Find("QualityLabel")));
  // The first time other than "0" of this area's rows.
  EXPECT_EQ(Text(p->m_PetItemList[1].Get(), "appearanceTime "), "20:00");
  // Species 2001 has no enemy in this fixture, so its time stays empty.
  EXPECT_EQ(Text(p->m_PetItemList[0].Get(), "appearanceTime "), "");

  // Hidden and shown again: rebuilt, no duplicates.
  host->SetActive(false);
  EXPECT_TRUE(p->m_PetItemList.empty());
  host->SetActive(true);
  EXPECT_EQ(p->m_PetItemList.size(), 4u);
  engine::DestroyImmediate(host);
  host = nullptr;
  EXPECT_EQ(QVHandBookPanel::Instance(), nullptr);
}

TEST_F(HandBookTest, TheClaimButtonFollowsTheRewardAndTheRegistrations) {
  auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
  auto& drop = items->m_dropList.emplace_back();
  drop.m_dropId = 880;
  for (int32_t item : {100000001, 100000002}) {
    auto& e = drop.m_dropInfoList.emplace_back();
    e.m_itemId = item;
    e.m_amount = 5;
  }
  QVConfigTables::Instance().items = items;

  // One round: the registered ids, whether the reward was taken and the area's reward drop, then
  // the expected button state, label and number of item slots.
  struct Case {
    std::vector<int32_t> registered;
    bool received;
    int32_t rewardDrop;
    bool enabled;
    const char* text;
    size_t items;
  };
  const Case cases[] = {
      {{2001, 2002, 2004}, false, 880, true, "RECEIVE_REWARD", 2},  // the unregistered shining variant does not count
      {{2001, 2002, 2003}, false, 880, false, "Condition_No_Satisfied", 2},
      {{2001, 2002, 2004}, true, 880, false, "HAD_RECEIVED", 2},
      {{2001, 2002, 2004}, false, 0, true, "RECEIVE_REWARD", 0},  // no reward drop: an empty panel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + std::to_string(c.rewardDrop));
    // Set before the tap, as the panel reads the reward id from the area's row when the reward
    // button is pressed.
    scene->m_VXAreaInfoList[0].m_AtlasRewardId = c.rewardDrop;
    area.AreaPetIdList = c.registered;
    map.areaRewardReceived = c.received;
    QVHandBookPanel* p = Show();
    Tap(p->m_RewardBtn.Get());
    EXPECT_TRUE(Active(p->m_RewardPanel.Get()));
    EXPECT_EQ(ClaimEnabled(*p), c.enabled);
    EXPECT_EQ(Text(p->m_ReceiveRewardBtn.Get(), "Label"), c.text);
    EXPECT_EQ(p->m_RewardItemList.size(), c.items);
    // Closing must also empty the slot list, or reopening would add to the old slots.
    Tap(p->m_BgBtn.Get());
    EXPECT_FALSE(Active(p->m_RewardPanel.Get()));
    EXPECT_TRUE(p->m_RewardItemList.empty());
    // A new panel for each case keeps a greyed button from carrying over into the next one.
    engine::DestroyImmediate(host);
    host = nullptr;
  }
}

TEST_F(HandBookTest, AnAreaWithoutSpeciesCannotOpenTheRewardPanel) {
  // Cleared before Show, which copies the area into the panel.
  area.LocalAreaPetList.clear();
  QVHandBookPanel* p = Show();
  EXPECT_FALSE(p->m_RewardBtn->GetComponent<uikit::BoxCollider>()->enabled());
  EXPECT_TRUE(p->m_PetItemList.empty());
}

}  // namespace
