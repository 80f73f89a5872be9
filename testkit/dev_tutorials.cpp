// The dev server's guides: the finished lists ride on the login data
// (6603); finished guides (6604), key steps (6605) and taps (6606) are
// recorded and answered.
#include "testkit/dev_tutorials.h"

#include <algorithm>

#include "client/protocol/codec.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {
constexpr int32_t kPlayerData = 1005, kFinishedList = 6603, kGuideDone = 6604, kKeyStep = 6605, kStepLog = 6606;

void AddOnce(std::vector<int32_t>& list, int32_t id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}
}  // namespace

void InstallDevTutorials(DevServer& server) {
  // The login handler is fetched before SetHandler puts the new one in its place, so its reply is
  // kept and the guide list is added behind its frames. A login handler has to be set before this
  // function runs to be wrapped this way.
  DevServer::Handler login = server.HandlerOf(kPlayerData);
  server.SetHandler(kPlayerData, [login](DevServer& srv, DevAccount& acc, const ReceivedRequest& req) {
    // With no earlier login handler a bare Ok stands in, so the list still has a reply to ride on.
    ScriptReply reply = login ? login(srv, acc, req) : ScriptReply::Frames({ScriptFrame::Ok(req.id)});
    protocol::GuideInfoSC list;
    list.guideIds = acc.guides.finishedGuides;
    list.setpIds = acc.guides.keySteps;
    list.skipGuide = acc.guides.skipGuide;
    reply.frames.push_back(Frame(kFinishedList, list));
    return reply;
  });
  server.SetHandler(kGuideDone, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::GuideCompleteCS ask;
    if (!protocol::Decode(req.body, ask)) return Bad(req);
    // The raw log takes repeats and -1 as well, while finishedGuides takes an id once and no -1.
    // From {1, 2}, the reports 2, 5, -1 leave {1, 2, 5} with the skip flag set, and completed
    // holds 2, 5, -1.
    acc.guides.completed.push_back(ask.guideId);
    if (ask.guideId == -1)
      acc.guides.skipGuide = true;
    else
      AddOnce(acc.guides.finishedGuides, ask.guideId);
    return ScriptReply::Frames({ScriptFrame::Ok(req.id)});
  });
  server.SetHandler(kKeyStep, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::GuideStepCompleteCS ask;
    if (!protocol::Decode(req.body, ask)) return Bad(req);
    AddOnce(acc.guides.keySteps, ask.stepId);
    return ScriptReply::Frames({ScriptFrame::Ok(req.id)});
  });
  server.SetHandler(kStepLog, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::GuideStepLogCS ask;
    if (!protocol::Decode(req.body, ask)) return Bad(req);
    acc.guides.taps.push_back(ask.actionId);
    // The tap is already logged at this point, so a dropped one still shows in taps. With
    // unansweredTaps at 2, two taps are dropped and the third gets Ok.
    if (acc.guides.unansweredTaps > 0) {
      --acc.guides.unansweredTaps;
      ScriptReply lost;
      lost.drop = true;
      return lost;
    }
    return ScriptReply::Frames({ScriptFrame::Ok(req.id)});
  });
}

}  // namespace testkit
