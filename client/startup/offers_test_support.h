#pragma once
// The activities fixture with the channel SDK stand-in and the sample paid
// offers and wheel on the trainer's server state, money shown in whole units.

#include "client/startup/signin_pass_test_support.h"
#include "client/protocol/codec.h"
#include "testkit/dev_offers.h"

namespace activities_test {

class OffersTest : public SignInPassTest {
 protected:
  void LogInWithOffers(const std::function<void(testkit::DevOffersState&)>& edit = {}) {
    LogInAt(20, [&](testkit::DevAccount& acc) {
      acc.offers = testkit::SampleOffers();
      acc.game.crystal = 1000;
      if (edit) edit(acc.offers);
    });
  }
  testkit::DevOffersState ServerOffers() {
    testkit::DevOffersState s;
    dev.EditAccount(pve_test::kAccount, [&](testkit::DevAccount& acc) { s = acc.offers; });
    return s;
  }
  // A request whose reply brings the pushes the server queued meanwhile.
  bool Flush(std::initializer_list<int32_t> ids) {
    const size_t from = seen.size();
    HttpMgr::HttpCmdRequest(7401, 0, false);
    return RepliedSince(from, ids);
  }
  template <class T>
  void Push(int32_t id, const T& msg) {
    dev.Push(pve_test::kAccount, testkit::ScriptFrame::Ok(id, protocol::Encode(msg)));
  }
  static size_t Recharges() { return sdk::ChannelSdk::Shared().CountCalls("AsyncRecharge"); }
  static void Pay(sdk::PaymentOutcome outcome) {
    sdk::ChannelSdk::Shared().EditScript([outcome](sdk::Script& s) { s.payment = outcome; });
  }
  static std::string Sprite(engine::GameObject* root, std::string_view path) {
    engine::GameObject* go = root ? root->Find(path) : nullptr;
    auto* s = go ? go->GetComponent<uikit::UISprite>() : nullptr;
    return s ? s->spriteName() : std::string("<none>");
  }
  static bool Usable(engine::GameObject* button) {
    auto* c = button ? button->GetComponent<uikit::BoxCollider>() : nullptr;
    return c && c->enabled();
  }
};

}  // namespace activities_test
