// Creature cells through the touch driver: click routing to the owning
// panels, the long press onto the drag cursor, and the rank sprite.

#include "client/creatures/exchange/qv_character_cultivate_panel.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/exchange/qv_character_reset_sprite_panel.h"
#include "client/creatures/exchange/qv_reset_exchange_panel.h"
#include "client/creatures/qv_ui_character_slot.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/creatures/creatures_test_support.h"
#include "client/creatures/screens/qv_down_formation_window.h"
#include "client/ui/qv_ui_cursor.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/uikit/uikit.h"

namespace {

// One object plays three owners at once, so a single log shows which owner a click reached and in
// what order. The two removal entries differ only by prefix, since both panels get the same kind
// of cell. Each override dereferences the card, so a call for an empty cell would crash instead of
// being logged.
struct RecordingPanels : QVResetExchangePanel, QVCharacterCultivatePanel, QVCharacterExchangePanel {
  std::vector<std::string> log;
  void AddSelectCard(const std::shared_ptr<protocol::Card>& card) override {
    log.push_back("add " + std::to_string(card->id));
  }
  void LeftRemoveExchangePet(QVUICharacterBaseSlot* slot) override {
    log.push_back("cultivate-remove " + std::to_string(slot->GetCard()->id));
  }
  void RemoveLeftExchangePet(QVUICharacterBaseSlot* slot) override {
    log.push_back("exchange-remove " + std::to_string(slot->GetCard()->id));
  }
};

class CreatureCells : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    uikit::TouchDriver::Reset();
    auto& t = UseTable();
    // Rarity is the only field set on the two species: creature 51 belongs to species 1 with
    // rarity 3, creature 52 to species 2 with rarity 9.
    AddSpecies(t, 1).m_rare = 3;
    AddSpecies(t, 2).m_rare = 9;
    Own({MakeCard(51, 1), MakeCard(52, 2)});
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Resources::UnloadUnusedAssets();
  }
  void TearDown() override {
    CreaturesTest::TearDown();
  }

  template <typename Slot>
  Slot* MakeCell(float x, int64_t serialId) {
    // The collider is what the touch driver can hit, so a cell without one would never receive a
    // tap. Serial id 0 skips SetCard and leaves the cell empty. SetCard takes the record without
    // building the picture, so these cells have no icon set. Callers place the 80-wide cells 200
    // apart to keep their hit areas from overlapping.
    engine::GameObject* go = engine::GameObject::Create("cell" + std::to_string(serialId));
    go->transform().localPosition = {x, 0, 0};
    auto* w = go->AddComponent<uikit::UIWidget>();
    w->width = w->height = 80;
    go->AddComponent<uikit::BoxCollider>();
    auto* slot = go->AddComponent<Slot>();
    if (serialId) slot->SetCard(Mgr().GetPbCard(serialId));
    return slot;
  }
  static uikit::Vector2 At(const engine::Component* c) { return uikit::TouchDriver::ScreenPointOf(c->gameObject()); }

  RecordingPanels panels_;
};

TEST_F(CreatureCells, ChooseCardAddsAFreeCreatureAndOffersToFreeABusyOne) {
  auto* free = MakeCell<QVUIChooseCardSlot>(0, 51);
  auto* busy = MakeCell<QVUIChooseCardSlot>(200, 52);
  auto* empty = MakeCell<QVUIChooseCardSlot>(400, 0);
  for (auto* s : {free, busy, empty}) s->m_resetExchangePanel = &panels_;
  // Putting 52 in the champion team is what makes its cell the busy one; 51 stays out of it.
  Teams().ParseFormationInfo(Teams().GetChampionTeamInfo(), std::string("52"));

  uikit::TouchDriver::Tap(At(free));
  engine::Engine::RunFor(1);
  uikit::TouchDriver::Tap(At(empty));
  engine::Engine::RunFor(1);
  // Checked before the busy cell is tapped, so a window found later can only come from that tap.
  EXPECT_EQ(engine::FindObjectOfType<QVDownFormationWindow>(), nullptr);
  uikit::TouchDriver::Tap(At(busy));
  // Still a single entry: neither the empty cell nor the busy one reached AddSelectCard.
  EXPECT_EQ(panels_.log, (std::vector<std::string>{"add 51"}));
  // The busy one is offered to be taken out of its teams instead.
  auto* takeOut = engine::FindObjectOfType<QVDownFormationWindow>();
  ASSERT_NE(takeOut, nullptr);
  ASSERT_TRUE(takeOut->m_downSlot);
  EXPECT_EQ(takeOut->m_downSlot->GetItemSerId(), 52);
  engine::DestroyImmediate(takeOut->gameObject());

  // The team marker follows the creature's duties.
  engine::GameObject* marker = engine::GameObject::Create("marker", busy->gameObject());
  // Starts hidden, so the check below proves that ShowFormationItem turned it on.
  marker->SetActive(false);
  busy->m_formationItem = marker;
  busy->ShowFormationItem();
  EXPECT_TRUE(marker->activeSelf());
  // The formation is replaced before the call, so hiding is tried on a creature that no longer has
  // a place in that team.
  Teams().ParseFormationInfo(Teams().GetChampionTeamInfo(), std::string("0"));
  busy->HideFormationItem();
  EXPECT_FALSE(marker->activeSelf());
}

TEST_F(CreatureCells, ExchangedAndSupportCellsRouteByTheirOwnersState) {
  struct : QVCharacterExchangeWindow {} window;
  auto* placed = MakeCell<QVUIExchangedSlot>(0, 51);
  // Both panel pointers lead to the same recorder through different bases, so the log prefix alone
  // tells the routes apart. The window's initial exchange type sends the first tap to the exchange
  // panel, and type 1 sends the second to the cultivation panel.
  placed->m_exchangeWindow = &window;
  placed->m_exchangePanel = &panels_;
  placed->m_cultivatePanel = &panels_;
  uikit::TouchDriver::Tap(At(placed));
  engine::Engine::RunFor(1);
  window.m_exchangeType = 1;
  uikit::TouchDriver::Tap(At(placed));
  EXPECT_EQ(panels_.log, (std::vector<std::string>{"exchange-remove 51", "cultivate-remove 51"}));

  struct : QVCharacterResetSpritePanel {} reset;
  auto* support = MakeCell<QVUISuppCardSlot>(200, 52);
  support->m_resetPanel = &reset;
  engine::Engine::RunFor(1);
  uikit::TouchDriver::Tap(At(support));
  EXPECT_EQ(reset.m_suppTargetId, 0);  // not choosing a support creature
  reset.m_enterType = 1;
  engine::Engine::RunFor(1);
  uikit::TouchDriver::Tap(At(support));
  // The target is the species id, 2, not the serial id 52 of the tapped creature.
  EXPECT_EQ(reset.m_suppTargetId, 2);
}

TEST_F(CreatureCells, ALongPressPutsTheCellOnTheCursorAndSuppressesTheClick) {
  engine::GameObject* cursorGo = engine::GameObject::Create("Cursor");
  cursorGo->AddComponent<QVUICursor>();
  engine::Engine::RunFrame();  // the cursor hides itself at its first frame
  auto* cell = MakeCell<QVUIChooseCardSlot>(0, 51);
  cell->m_resetExchangePanel = &panels_;

  uikit::TouchDriver::TouchDown(At(cell));
  // 0.3 s is past the 0.15 s long press time, so the creature is picked up while the finger is
  // still down.
  engine::Engine::RunFor(0.3);
  EXPECT_TRUE(cursorGo->activeSelf());
  uikit::TouchDriver::TouchUp(At(cell));
  EXPECT_FALSE(cursorGo->activeSelf());
  // The release came over the same cell, yet no click was routed, because the press had already
  // become a carry.
  EXPECT_TRUE(panels_.log.empty());

  // A short press is a click and never reaches the cursor.
  engine::Engine::RunFor(1);
  uikit::TouchDriver::TouchDown(At(cell));
  // 0.1 s stays under the 0.15 s limit, so the release counts as a tap.
  engine::Engine::RunFor(0.1);
  uikit::TouchDriver::TouchUp(At(cell));
  EXPECT_FALSE(cursorGo->activeSelf());
  EXPECT_EQ(panels_.log, (std::vector<std::string>{"add 51"}));
}

TEST_F(CreatureCells, RankSpriteFollowsRarityHealthAndStatus) {
  struct Case {
    int64_t serialId;
    int32_t hp;
    bool withStatus;
    const char* expected;
  };
  // The first row is the baseline; each later row changes one thing: no health, a status, or the
  // other species' rarity.
  const Case cases[] = {
      {51, 30, false, "pet_rare"}, {51, 0, false, ""}, {51, 30, true, ""}, {52, 30, false, ""},  // rarity 9
  };
  for (const Case& c : cases) {
    // This is the owned record itself, so edits last into the next rows. Each row therefore sets
    // health and status afresh.
    protocol::Card& card = *Mgr().GetPbCard(c.serialId);
    card.hp = c.hp;
    card.buff.clear();
    if (c.withStatus) card.buff.emplace_back();
    EXPECT_EQ(Mgr().GetPetRankName(card), c.expected) << c.serialId << " hp " << c.hp;
  }
  auto* placed = MakeCell<QVUIExchangedSlot>(0, 51);
  placed->m_petRankIcon = engine::GameObject::Create("rank", placed->gameObject())->AddComponent<uikit::UISprite>();
  // The loop left 51 with the status from its third row, so the record is put back to the baseline
  // before the cell reads it.
  Mgr().GetPbCard(51)->hp = 30;
  Mgr().GetPbCard(51)->buff.clear();
  placed->SetPetRankIcon();
  EXPECT_EQ(placed->m_petRankIcon->spriteName(), "pet_rare");
}

}  // namespace
