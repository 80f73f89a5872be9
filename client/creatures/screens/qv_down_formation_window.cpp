/*
 * Runs the confirm window that takes one creature out of its team, its training and its guild
 * role. Create instantiates the layout and Show hands it the creature; OnConfirm then sends 1503
 * and sets m_waiting, the flag that opens the reply table. Each accepted frame updates its own
 * store at once (teams, creature records or guild guardian) and starts a CompleteLater, whose
 * Complete broadcasts the creature, closes the window and shows a message. m_waiting and
 * m_answerFrame together decide which frames count as the answer.
 */
#include "client/creatures/screens/qv_down_formation_window.h"

#include <algorithm>

#include "client/core/qv_guild_view.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_window_services.h"
#include "client/creatures/bonds/qv_fetters_run.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;

namespace {

constexpr int32_t E_GET_CHARACTER_LIST_1401 = 1401;
constexpr int32_t E_GET_FORMATIONS_1501 = 1501;
constexpr int32_t E_DOWN_FORMATION_1503 = 1503;

}  // namespace


QVDownFormationWindow* QVDownFormationWindow::Create(std::shared_ptr<protocol::Card> card) {
  QVCreatureWidgetKinds::Register();
  engine::GameObject* go = qvui::InstantiateUnder(kAsset, "QVDownFormationWindow", nullptr);
  if (!go) return nullptr;
  auto* window = go->GetComponent<QVDownFormationWindow>();
  if (!window) {
    engine::Debug::LogError("QVDownFormationWindow: the asset has no window component");
    return nullptr;
  }
  window->Show(std::move(card));
  return window;
}

void QVDownFormationWindow::Awake() {
  engine::GameObject* go = gameObject();
  // Handles the layout already filled are kept; the search by name only covers those left empty.
  if (!m_downSlot) {
    if (engine::GameObject* s = go->FindDeep("DownSlot")) m_downSlot = s->GetComponent<QVUICharacterBaseSlot>();
  }
  if (!m_closeBtn) m_closeBtn = go->FindDeep("CloseBtn");
  if (!m_confirmBtn) m_confirmBtn = go->FindDeep("ConfirmBtn");
  if (m_closeBtn) qvui::OnClick(m_closeBtn.Get(), [this](engine::GameObject*) { OnClose(); });
  if (m_confirmBtn)
    qvui::OnClick(m_confirmBtn.Get(), [this](engine::GameObject*) { OnConfirm(); });
  if (!m_downSlot || !m_closeBtn || !m_confirmBtn)
    engine::Debug::LogError("QVDownFormationWindow: its layout lacks the cell or a button");
}

void QVDownFormationWindow::OnEnable() {
  // Only its own answer counts: the reply to its take-out, and the frames
  // that follow that reply in the same frame. Its messages go through the
  // window services, refusals too.
  const auto refused = [](const QVReplyTable::Frame& rsp) {
    QVWindowServices::Get().ShowPopup(uikit::EscapeMarkup(QVNetworkProtocol::QVProtocol::GetErrorMsg(rsp)));
  };
  // The handlers dereference m_cardInfo without a test of their own, so this condition has to
  // include it.
  m_replies
      .When([this] { return (m_waiting || m_answerFrame == engine::Time::frameCount()) && m_cardInfo; })
      .On<protocol::GetFormationsSC>(
          E_GET_FORMATIONS_1501,
          [this](const protocol::GetFormationsSC& msg) {
            QVTeamsData::SharedInstance()->SetTeams(msg);
            QVTeamsData::SharedInstance()->UpdateAllRealData();
            StartCoroutine(CompleteLater("DOWN_FORMATION_SUCC"));
          },
          refused)
      .On<protocol::GetCardsSC>(
          E_GET_CHARACTER_LIST_1401, [this](const protocol::GetCardsSC& msg) { LeaveTraining(msg); }, refused)
      // A refused take-out ends this request; the player may try again.
      .Always(E_DOWN_FORMATION_1503, [this] { m_waiting = false; })
      .OnDone(
          E_DOWN_FORMATION_1503,
          [this] {
            // Lets the rest of the answer in after m_waiting is cleared. If 1503 comes first in
            // frame 500, a 1401 or 1501 handled in frame 500 still passes, while one in frame 501
            // is ignored. A refusal does not set it, so nothing passes after a refusal.
            m_answerFrame = engine::Time::frameCount();
            // The guardian is cleared only when this creature holds the role; the completion below
            // runs either way.
            if (QVGuildView::Get().OwnGuild().guardianId == m_cardInfo->id) QVGuildView::Get().SetGuardian(0);
            StartCoroutine(CompleteLater("DOWN_UNION"));
          },
          refused)
      .Listen(this);
}

void QVDownFormationWindow::OnDisable() { m_replies.Stop(); }

// A null card leaves the cell unfilled and makes OnConfirm do nothing.
void QVDownFormationWindow::Show(std::shared_ptr<protocol::Card> card) {
  m_cardInfo = std::move(card);
  if (m_downSlot && m_cardInfo) {
    m_downSlot->Create(m_cardInfo);
    m_downSlot->HideNameLabel(true);
  }
}

void QVDownFormationWindow::OnClose() {
  // The object goes at the end of the frame; a reply dispatched before then is not this window's any more.
  m_waiting = false;
  m_answerFrame = -1;
  engine::Destroy(gameObject());
}

void QVDownFormationWindow::OnConfirm() {
  if (!m_cardInfo) return;
  protocol::EasyShuttleOfExitFormationCS req;
  req.petId = m_cardInfo->id;
  // Set before the request goes out, so that no answer can find the reply table still closed.
  m_waiting = true;
  HttpMgr::HttpCmdRequest(E_DOWN_FORMATION_1503, req, true);
}

void QVDownFormationWindow::LeaveTraining(const protocol::GetCardsSC& msg) {
  // Only the entry of this creature tells that it left training.
  auto it = std::find_if(msg.cards.begin(), msg.cards.end(), [&](const protocol::Card& c) { return c.id == m_cardInfo->id; });
  if (it == msg.cards.end()) return;
  QVCharacterDataMgr::SharedInstance()->UpdatePbCharacterList(*it);
  std::vector<protocol::Card>& training = QVCharacterDataMgr::SharedInstance()->GetTrainingCards();
  auto t = std::find_if(training.begin(), training.end(), [&](const protocol::Card& c) { return c.id == it->id; });
  // The creature may be missing from the local training list; the completion follows all the same,
  // because its entry in the server's list is what counts.
  if (t != training.end()) training.erase(t);
  StartCoroutine(CompleteLater("DOWN_TRAINING"));
}

// The key is kept as a bare pointer across the wait, so callers must pass text that outlives it,
// as the string literals here do. A temporary string's buffer would be gone after 0.1 s.
engine::Routine QVDownFormationWindow::CompleteLater(const char* key) {
  co_await engine::WaitForSeconds(0.1f);
  Complete(key);
}

// One take-out can run this up to three times, once for each answering frame, so listeners may
// hear of the same creature repeatedly. The members are still readable then because Destroy takes
// effect at the end of the frame.
void QVDownFormationWindow::Complete(const char* key) {
  if (m_cardInfo) events::Messenger::Broadcast<protocol::Card>(QVMacro::DOWN_FORMATION_TEAM, *m_cardInfo);
  engine::Destroy(gameObject());
  QVWindowServices::Get().ShowPopup(uikit::Localization::Get(key));
  if (QVUISystem::Instance() && QVUISystem::Instance()->IsOpened("QVFetters")) QVFettersRun::downPet() = true;
}
