// The dev server's pop-ups after entering the city: the adverts (6507), the
// paid event (7110) and the themed event (7420) after the login data; the
// paid tier's claim (7111), the themed creature's claim (7421, with its
// creature as 1401) and the limited mythical event (7130-7132).
#include "testkit/dev_popups.h"

#include <algorithm>

#include "client/protocol/codec.h"
#include "testkit/dev_game_state.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

constexpr int32_t kLoginData = 1005, kAdverts = 6507, kPaid = 7110, kPaidClaim = 7111, kTheme = 7420,
                  kThemeClaim = 7421, kCards = 1401, kMythInfo = 7130, kMythRank = 7131, kMythPoints = 7132;

}  // namespace

void InstallDevPopups(DevServer& server) {
  // The handler in place now is captured and called first, so the pop-ups follow the login data it
  // answers with. Set that handler before this call, or it is not part of the chain.
  DevServer::Handler login = server.HandlerOf(kLoginData);
  server.SetHandler(kLoginData, [login](DevServer& srv, DevAccount& acc, const ReceivedRequest& req) {
    ScriptReply reply = login ? login(srv, acc, req) : One(ScriptFrame::Ok(req.id));
    const DevPopupsState& p = acc.popups;
    if (!p.adverts.empty()) {
      protocol::OpenAdvertisementSC msg;
      msg.adtList = p.adverts;
      reply.frames.push_back(Frame(kAdverts, msg));
    }
    // An event that is not set sends no frame at all.
    if (p.paidEvent) reply.frames.push_back(Frame(kPaid, *p.paidEvent));
    if (p.themeEvent) reply.frames.push_back(Frame(kTheme, *p.themeEvent));
    return reply;
  });

  server.SetHandler(kPaidClaim, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::AccPayGetAwardCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req.id, "bad request");
    auto& event = acc.popups.paidEvent;
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (!event || ask.index < 0 || static_cast<size_t>(ask.index) >= event->accpay.size())
      return Refuse(req.id, "There is no such tier.");
    int32_t& state = event->accpay[static_cast<size_t>(ask.index)];
    // State 0 is a tier ready to claim. It becomes 2 below, so a second claim of the same tier is
    // refused here.
    if (state != 0) return Refuse(req.id, "This tier cannot be claimed.");
    state = 2;
    protocol::AccPayGetAwardSC award;
    // dropList may be shorter than the tiers; a tier beyond its end is claimed with an empty
    // award.
    if (static_cast<size_t>(ask.index) < event->dropList.size()) award.award = event->dropList[ask.index].rewardItems;
    return One(Frame(req.id, award));
  });

  server.SetHandler(kTheme, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    if (!acc.popups.themeEvent) return Refuse(req.id, "The event is over.");
    return One(Frame(req.id, *acc.popups.themeEvent));
  });
  server.SetHandler(kThemeClaim, [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    protocol::GetThemespriteCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req.id, "bad request");
    auto& event = acc.popups.themeEvent;
    if (!event) return Refuse(req.id, "The event is over.");
    // petIndex is matched against petId, so it names a creature and is not a position in the list.
    // Status 1 is claimable and 3 claimed.
    auto it = std::find_if(event->themesprites.begin(), event->themesprites.end(),
                           [&](const protocol::Themesprite& t) { return t.petId == ask.petIndex; });
    if (it == event->themesprites.end() || it->status != 1) return Refuse(req.id, "This creature cannot be claimed.");
    it->status = 3;
    protocol::GetThemespriteSC done;
    done.result = 0;
    // Copied after the status change, so the client sees the creature as claimed.
    done.themesprites = event->themesprites;
    // The claimed creature is the account's from now on.
    protocol::Card card = DevCreatureCard(ask.petIndex, 1);
    // Takes the account's next instance id and moves the counter on, so two claimed creatures do
    // not share an id.
    card.id = acc.game.nextInstanceId++;
    DevRaiseNewCreature(card);
    DevBornCreature(server.creatureTables(), card);
    // Stored once the helpers above have finished the card, so the account and the 1401 frame hold
    // the same creature.
    acc.game.creatures.push_back(card);
    protocol::GetCardsSC cards;
    cards.cards.push_back(card);
    // Marks the frame as an addition, as it carries the new creature alone and not the whole
    // collection.
    cards.isAdd = true;
    return ScriptReply::Frames({Frame(req.id, done), Frame(kCards, cards)});
  });

  server.SetHandler(kMythInfo, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    return One(Frame(req.id, acc.popups.mythical));
  });
  server.SetHandler(kMythRank, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    const auto& rank = acc.popups.mythical.crRankSC;
    // Without a ranking the answer is an empty one, not a refusal.
    return One(Frame(req.id, rank ? *rank : protocol::CrRankSC{}));
  });
  server.SetHandler(kMythPoints, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    return One(Frame(req.id, acc.popups.points));
  });
}

}  // namespace testkit
