#pragma once
// Shared set-up of the UI data store tests: a fresh store, a small creature
// collection behind the creature view and the player's own guild behind the
// guild view.

#include <memory>
#include <vector>

#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/ui_test_support.h"
#include "testkit/fake_providers.h"

class UIDataTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    QVUIDataMgr::Instance()->ResetForTests();
  }
  void TearDown() override {
    creatures_.reset();
    UiTest::TearDown();
  }

  static protocol::Card Creature(int64_t serialId, int32_t speciesId) {
    protocol::Card card;
    card.id = serialId;
    card.cardId = speciesId;
    return card;
  }

  // The creatures the player owns, behind the creature view.
  testkit::FakeCreatureView& Own(std::vector<protocol::Card> cards) {
    if (!creatures_) creatures_ = std::make_unique<testkit::FakeCreatureView>();
    creatures_->cards = std::move(cards);
    return *creatures_;
  }

  std::unique_ptr<testkit::FakeCreatureView> creatures_;
  testkit::FakeGuildView guildView;
};
