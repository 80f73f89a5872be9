/*
 * Ties the shared guide data to one server reply and to the client's events. Install resets the
 * data before adding the route and the listener, which from then on fill or empty it. Uninstall
 * removes both hooks first, then drops windows and data.
 */
#include "client/city/qv_tutorial_part.h"

#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/city/qv_tutorial_data_mgr.h"
#include "client/city/qv_tutorial_mgr.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_reply_routes.h"
#include "platform/engine/log.h"

namespace {
constexpr int32_t kFinishedGuides = 6603;
// Only the address counts: the route is added and removed under it.
const char kOwner = 0;

// Back at the login screen the guides and their windows go; the review
// build's guide texts.
struct TutorialEvents : QVClientEvents {
  void ReleasePlayerData() override {
    QVTutorialMgr::DestroyWindow();
    QVTutorialMgr::Release();
    QVWeakTutorialMgr::DestroyWindow();
    QVTutorialDataMgr::SharedInstance()->ClearData();
  }
  void UseReviewNames() override { QVTutorialDataMgr::SharedInstance()->ChangeContentToFake(); }
};
// One static object, so Remove gets the same pointer that Add was given.
TutorialEvents& Events() {
  static TutorialEvents listener;
  return listener;
}

}  // namespace

void QVTutorialPart::Install() {
  QVTutorialDataMgr* data = QVTutorialDataMgr::SharedInstance();
  data->ClearData();
  data->IsSkipTutorial = false;
  QVReplyRoutes::Add(kFinishedGuides, &kOwner, [](const QVReplyFrame& frame) {
    protocol::GuideInfoSC msg;
    // An undecoded reply changes nothing. Ids are appended without a duplicate check: two replies
    // with 1 and 800100034 leave four entries.
    if (QVReplyRoutes::Decode(frame, msg, "QVTutorialDataMgr", "finished guide list"))
      QVTutorialDataMgr::SharedInstance()->UpdateFinishedList(msg);
  });

  QVClientEvents::Add(&Events());
  engine::Debug::Trace("city: the guides installed");
}

void QVTutorialPart::Uninstall() {
  QVClientEvents::Remove(&Events());
  QVReplyRoutes::Remove(kFinishedGuides, &kOwner);
  QVTutorialMgr::DestroyWindow();
  QVWeakTutorialMgr::DestroyWindow();
  QVTutorialDataMgr* data = QVTutorialDataMgr::SharedInstance();
  data->ClearData();
  data->IsSkipTutorial = false;
}
