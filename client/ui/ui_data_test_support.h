#pragma once
// Shared set-up of the UI data store tests: a fresh store and hooks, and a
// small creature collection behind the creature hooks.

#include <vector>

#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/ui_test_support.h"

class UIDataTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    QVUIDataMgr::Instance()->ResetForTests();
    QVUIDataHooks::Get() = QVUIDataHooks();
  }
  void TearDown() override {
    QVUIDataHooks::Get() = QVUIDataHooks();
    UiTest::TearDown();
  }

  static protocol::Card Creature(int64_t serialId, int32_t speciesId) {
    protocol::Card card;
    card.id = serialId;
    card.cardId = speciesId;
    return card;
  }

  // The creatures the player owns, behind the creature hooks.
  void Own(std::vector<protocol::Card> cards) {
    owned_ = std::move(cards);
    QVUIDataHooks& h = QVUIDataHooks::Get();
    h.getPbCard = [this](int64_t id) -> const protocol::Card* {
      for (const auto& c : owned_)
        if (c.id == id) return &c;
      return nullptr;
    };
    h.findCard = [this](const std::function<bool(const protocol::Card&)>& match) -> const protocol::Card* {
      for (const auto& c : owned_)
        if (match(c)) return &c;
      return nullptr;
    };
  }

  std::vector<protocol::Card> owned_;
};
