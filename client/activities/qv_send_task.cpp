/*
 * Runs the dispatch task window: a list of up to four task rows, and one task card opened over it
 * for choosing a team, starting, waiting and claiming. qvSendTaskMain owns the task list, receives
 * the server replies and counts the times down each second. A row reports a press by broadcast,
 * the main window opens the card, and the card reads its remaining time back from the main window.
 * Replies to start and claim reach the card by broadcast too. The free functions at the top
 * compute required power, chance, duration and the team string.
 */
#include "client/activities/qv_send_task.h"

#include <algorithm>
#include <cmath>

#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_widget_paths.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/formationinfo.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using GO = engine::GameObject;
using events::Messenger;

constexpr int Id(ProtocolId id) { return static_cast<int>(id); }
constexpr int kList = Id(ProtocolId::E_SEND_TASK_251144);
constexpr int kStart = Id(ProtocolId::E_SEND_TASK_251145);
constexpr int kClaim = Id(ProtocolId::E_SEND_TASK_251147);
constexpr int kRefresh = Id(ProtocolId::E_SEND_TASK_251148);
// Row places run from index 0 to 3; upData draws no task with an index outside them.
constexpr int kSlots = 4;
constexpr float kCell = 290;

QVUIDataMgr& Data() { return *QVUIDataMgr::Instance(); }
QVCharacterDataMgr& Creatures() { return *QVCharacterDataMgr::SharedInstance(); }

// Searches the dispatch skill table for a requirement id. Null means that the tables are not
// loaded or have no such row, and callers then skip the icon or the effect.
const LocalDataProto::QVSendSkillData* SkillRow(int32_t id) {
  const auto tables = QVUIConfigTables::Current();
  if (!tables || !tables->m_QVSendInfo) return nullptr;
  for (const auto& r : tables->m_QVSendInfo->m_SendSkill)
    if (r.m_sendSkill == id) return &r;
  return nullptr;
}

std::string Fmt(const char* key, const std::string& a, const std::string& b = {}) {
  return uikit::Localization::Format(key, a, b);
}

// Zero gives the bare clock without the suffix that other values get.
std::string RunningText(int64_t t) {
  return t == 0 ? std::string("00:00:00") : QVUIDataMgr::GetTimeForCome(t) + qvui::T("ACTIVITY_TITLE_933");
}
std::string ExpiryText(int64_t t) {
  return t == 0 ? qvui::T("ACTIVITY_TITLE_1085") : QVUIDataMgr::GetTimeForCome(t) + qvui::T("ACTIVITY_TITLE_934");
}

bool IsLimited(const LocalDataProto::QVSendData& row) { return row.m_sendType != 1; }

// The template's copy is switched on explicitly, so the template itself can stay hidden in the
// window. Gives null when either argument is missing.
GO* Instantiate(GO* tmpl, GO* parent) {
  if (!tmpl || !parent) return nullptr;
  GO* go = engine::Instantiate(tmpl, parent);
  if (go) go->SetActive(true);
  return go;
}

}  // namespace

// ---- figures ----

const LocalDataProto::QVSendData* QVSendTaskRow(int32_t sendTaskId) {
  const auto tables = QVUIConfigTables::Current();
  if (!tables || !tables->m_QVSendInfo) return nullptr;
  for (const auto& r : tables->m_QVSendInfo->m_SendList)
    if (r.m_sendId == sendTaskId) return &r;
  return nullptr;
}

// The table's recommended power is scaled by a factor from the data manager and the fraction is
// dropped: 1001 with a factor of 1.5 needs 1501.
int32_t QVSendTaskRequiredPower(const LocalDataProto::QVSendData& row) {
  return static_cast<int32_t>(static_cast<float>(row.m_recommendPower) * Data().GetSendData());
}

// Turns the team's power and its skill bonus into a chance from 0 to 1, a band from 0 to 3 that
// picks the display, and the percent text. Example: power 500 of 1000 with bonus 10 gives 0.5 +
// 0.1 = 0.6, so band 2 and the text "60".
QVSendChance QVSendTaskChance(int32_t teamPower, int32_t requiredPower, float bonus, bool teamEmpty) {
  const float f = static_cast<float>(teamPower) / static_cast<float>(requiredPower);
  float g = 1;
  // Enough power means chance 1 whatever the bonus. The NaN test covers 0 against 0, which also
  // counts as enough.
  if (!(f >= 1) && !std::isnan(f)) {
    g = std::min(bonus * 0.01f + std::trunc(f * 100.0f) * 0.01f, 1.0f);
    // A team with cards keeps at least 1 percent: power 5 of 1000 is cut to 0 percent and then
    // raised to 0.01. An empty team stays at 0.
    if (g <= 0 && !teamEmpty) g = 0.01f;
  }
  QVSendChance out;
  out.chance = g;
  out.band = g < 0.25f ? 0 : g < 0.5f ? 1 : g < 0.75f ? 2 : 3;
  const float percent = g * 100.0f;
  // Adding 0.5 before the cast rounds to the nearest whole percent, so 99.6 would print as 100;
  // the check below turns that case into "99".
  out.text = std::to_string(static_cast<int64_t>(static_cast<double>(percent) + 0.5));
  // A near-certain chance never reads as certain.
  if (out.band == 3 && g >= 0.99f && g < 1) out.text = "99";
  return out;
}

// Takes minutes and a percentage to cut, and returns seconds. The cut is made in whole minutes:
// 125 minutes with 10 percent lose 12, not 12.5, which leaves 113 minutes or 6780 seconds. A cut
// of more than 100 percent ends at 0 instead of a negative time.
int64_t QVSendTaskDuration(int32_t minutes, int32_t cutPercent) {
  const int64_t product = static_cast<int64_t>(minutes) * cutPercent;
  const int64_t cut = static_cast<int64_t>(std::trunc(static_cast<float>(product) * 0.01f));
  const int64_t t = (minutes - cut) * 60;
  return t < 1 ? 0 : t;
}

// Joins the card ids with commas and pads with zeros to six places: 7 and 9 become "7,9,0,0,0,0",
// and an empty team becomes six zeros. A list longer than six is written out whole.
std::string QVSendTeamString(const std::vector<int64_t>& ids) {
  std::string s;
  size_t n = 0;
  for (int64_t id : ids) {
    if (n++) s += ",";
    s += std::to_string(id);
  }
  for (; n < 6; ++n) s += n ? ",0" : "0";
  return s;
}

// ---- main window ----

engine::Handle<qvSendTaskMain> qvSendTaskMain::s_instance;

// Opens the window through the UI system and then looks it up by name under the UI parent. The
// component is added just when the object has none, so opening it again does not stack a second
// one.
void qvSendTaskMain::CreatWindow() {
  QVUISystem* ui = QVUISystem::Instance();
  ui->ShowUI(kUIName);
  GO* parent = ui->parentTran.Get();
  GO* go = parent ? parent->FindChild(kUIName) : nullptr;
  if (!go) return engine::Debug::LogError("qvSendTaskMain: the window did not open");
  if (!go->GetComponent<qvSendTaskMain>()) go->AddComponent<qvSendTaskMain>();
}

GO* qvSendTaskMain::At(std::string_view path) const { return qvui::At(gameObject(), path); }

// Publishes the window as the shared instance that rows, the card and the timer callback look up,
// and reads the refresh limit that upData hands to the rows.
void qvSendTaskMain::Awake() {
  s_instance = this;
  qvui::OnClick(At("Body/RuleBtn"), [this](GO*) { qvui::Show(gameObject(), "Rule", true); });
  qvui::OnClick(At("Rule/CloseBtn"), [this](GO*) { qvui::Show(gameObject(), "Rule", false); });
  qvui::OnClick(At("Body/CloseBtn"), [](GO*) { QVUISystem::Instance()->DelUI(kUIName); });
  m_sendMaxTimes = Data().GetSendTimesMax();
}

void qvSendTaskMain::Start() { HttpMgr::HttpCmdWaitingRequest(kList, int32_t{0}); }

// Registers for the replies and for the row presses. m_subscribed keeps a repeated call from
// registering twice, and OnDisable clears it again.
void qvSendTaskMain::OnEnable() {
  if (!m_subscribed) {
    m_replies.On<protocol::requestSendTaskInfoSC>(kList, [this](const protocol::requestSendTaskInfoSC& msg) { OnList(msg); })
        .On<protocol::startSendTaskSC>(
            kStart, [this](const protocol::startSendTaskSC& msg) { OnStarted(msg); },
            [this](const Rsp& rsp) {
              // A refused start unlocks the card's start button; without this m_startSent would
              // swallow further presses on the card.
              if (QVSendTask* card = m_SendTask.Get()) card->m_startSent = false;
              QVReplyTable::ShowRefusal(rsp);
            })
        // The claimed state shows with the next list.
        .OnDone(
            kClaim, [] { Messenger::Broadcast<bool>(QVMacro::CAST_GOGAME_SEND_TASK_REWARD, true); },
            [this](const Rsp& rsp) {
              // The same for a refused claim: the flag is cleared so that the player can ask
              // again.
              if (QVSendTask* card = m_SendTask.Get()) card->m_claimSent = false;
              QVReplyTable::ShowRefusal(rsp);
            })
        .Listen(this);
    Messenger::AddListener<int>(QVMacro::CST_CLICK_SENDTASK_BTN, this, [this](int id) { SendTaskBtn(id); });
    m_subscribed = true;
  }
  // The countdown was running when the object was switched off, and its routine ended there, so it
  // is started afresh.
  if (m_timeGo) StartTicker();
}

void qvSendTaskMain::OnDisable() {
  if (!m_subscribed) return;
  m_replies.Stop();
  Messenger::RemoveListener<int>(QVMacro::CST_CLICK_SENDTASK_BTN, this);
  m_subscribed = false;
  m_ticking = false;  // routines stop with the object
}

// OnDisable may already have run; its m_subscribed check then makes this call do nothing. The
// shared instance is cleared just when it still points here, so a newer window keeps its place.
void qvSendTaskMain::OnDestroy() {
  OnDisable();
  if (s_instance.Get() == this) s_instance = nullptr;
}

void qvSendTaskMain::BackSendTask() { qvui::Show(gameObject(), "Body", true); }

// The card's countdown reads its seconds here. An unknown task gives 0, which the countdown takes
// as finished.
int64_t qvSendTaskMain::GetTaskTime(int32_t sendTaskId) const {
  for (const auto& t : m_sendData)
    if (t.sendTaskId == sendTaskId) return t.remainTime;
  return 0;
}

int64_t qvSendTaskMain::GetLimitedTaskTime(int32_t sendTaskId) const {
  for (const auto& t : m_sendData)
    if (t.sendTaskId == sendTaskId) return t.disappearTime;
  return 0;
}

// Stopping first keeps to one ticker at a time; two would take two seconds off for each one that
// passes.
void qvSendTaskMain::StartTicker() {
  StopTicker();
  m_ticking = true;
  StartCoroutine("Ticker", Ticker());
}

void qvSendTaskMain::StopTicker() {
  StopCoroutine("Ticker");
  m_ticking = false;
}

// Counts the stored list down once a second and pushes the new values to the rows on screen.
// Running tasks (state 0) lose remainTime and waiting ones (state 3) lose disappearTime. Times
// stop at 0, a negative time is left alone, and the routine ends when no task has a time to count.
engine::Routine qvSendTaskMain::Ticker() {
  for (;;) {
    bool changed = false;
    for (auto& t : m_sendData) {
      auto row = std::find(m_taskId.begin(), m_taskId.end(), t.sendTaskId);
      // m_taskId and m_taskObj are filled in step, so the position of an id is also the position
      // of its row. A task without a row is still counted, just not drawn.
      QVSendTaskMainSan* shown = row == m_taskId.end() ? nullptr : m_taskObj[row - m_taskId.begin()].Get();
      if (t.state == 0 && t.remainTime >= 0) {
        t.remainTime = t.remainTime - 1 < 1 ? 0 : t.remainTime - 1;
        changed = true;
        if (shown) shown->SetNolimitedTime(t.remainTime);
      } else if (t.state == 3 && t.disappearTime >= 0) {
        t.disappearTime = t.disappearTime - 1 < 1 ? 0 : t.disappearTime - 1;
        changed = true;
        if (shown) shown->SetlimitedTime(t.disappearTime);
      }
    }
    if (!changed) {
      m_timeGo = false;
      m_ticking = false;
      co_return;
    }
    m_timeGo = true;
    co_await engine::WaitForSeconds(1);
  }
}

// Number of refreshes used today, kept outside any window object and set anew from each list
// reply. Rows read it when they ask for a refresh.
int& qvSendTaskMain::sendUpdataNums() {
  static int used = 0;
  return used;
}

// Replaces the whole list, so the ticker is stopped before the change and started after the rows
// exist. An open card whose task is still listed takes over the new state, which switches its
// panel.
void qvSendTaskMain::OnList(const protocol::requestSendTaskInfoSC& msg) {
  StopTicker();
  m_sendData = msg.sendTaskInfos;
  m_dailyOverNum = msg.dailyOverNum;
  m_maxNum = msg.maxNum;
  sendUpdataNums() = msg.dailyRefreshNum;
  upData();
  StartTicker();
  if (QVSendTask* card = m_SendTask.Get()) {
    for (const auto& t : m_sendData)
      if (t.sendTaskId == card->GetTaskId()) {
        card->SetBtnStat(t.state);
        break;
      }
  }
}

void qvSendTaskMain::OnStarted(const protocol::startSendTaskSC& msg) {
  if (!msg.sendTaskInfo) return engine::Debug::LogError("qvSendTaskMain: the start reply names no task; kept as it was");
  StopTicker();
  // The start reply brings just the one task, so the day's count is raised here; the next list
  // reply overwrites it with the server's own number.
  m_dailyOverNum += 1;
  const protocol::SendTaskInfo& started = *msg.sendTaskInfo;
  // Copies the server's cards, times and state into the matching entry. The other fields, such as
  // the slot index, stay as the list gave them.
  for (auto& t : m_sendData) {
    if (t.sendTaskId != started.sendTaskId) continue;
    t.cards = started.cards;
    t.disappearTime = started.disappearTime;
    t.remainTime = started.remainTime;
    t.state = started.state;
  }
  upData();
  StartTicker();
  // Sent after the list is updated, because the card answers by starting a countdown that reads
  // the new remainTime from this window.
  Messenger::Broadcast<bool>(QVMacro::CAST_GOGAME_SEND_TASK_GO, true);
  std::vector<int64_t>& busy = Data().sendCards();
  // The list of cards out on tasks is rebuilt from all tasks rather than added to, so ids from an
  // earlier list do not linger.
  busy.clear();
  for (const auto& t : m_sendData)
    for (const auto& c : t.cards) busy.push_back(c.id);
}

// Rebuilds the rows from m_sendData. It goes through the slot indexes in order, so the display
// follows index and not the order of the reply, and tasks without a config row are passed over.
void qvSendTaskMain::upData() {
  GO* rows = At("Body/Rows");
  GO* tmpl = At("RowTemplate");
  if (rows)
    for (GO* c : std::vector<GO*>(rows->children())) engine::DestroyImmediate(c);
  m_taskObj.clear();
  m_taskId.clear();
  for (int i = 0; i < kSlots; ++i) {
    auto it = std::find_if(m_sendData.begin(), m_sendData.end(), [i](const protocol::SendTaskInfo& t) {
      return t.index == i && QVSendTaskRow(t.sendTaskId) != nullptr;
    });
    if (it == m_sendData.end()) continue;
    GO* go = Instantiate(tmpl, rows);
    if (!go) break;
    go->set_name("Slot" + std::to_string(i));
    // The place depends on the rows made so far, not on the slot: with slot 1 empty, slot 2 sits
    // at 290 and leaves no gap.
    go->transform().localPosition = {kCell * static_cast<float>(m_taskObj.size()), 0, 0};
    go->transform().localScale = {0.95f, 0.95f, 1};
    QVSendTaskMainSan* row = go->GetComponent<QVSendTaskMainSan>();
    if (!row) row = go->AddComponent<QVSendTaskMainSan>();
    row->SetSendSkillData(*it, m_sendMaxTimes);
    m_taskObj.emplace_back(row);
    m_taskId.push_back(it->sendTaskId);
    // The effect asked for by a refresh plays once: the flag is dropped as soon as the row at the
    // remembered slot is built.
    if (isShowEffect && i == isShowEffectNum) {
      isShowEffect = false;
      row->SetUpEffectShow();
    }
  }
  qvui::Show(gameObject(), "Body/NoTaskTip", m_sendData.empty());
  qvui::SetText(gameObject(), "Body/NumTip",
                 Fmt("ACTIVITY_TITLE_923", std::to_string(m_maxNum - m_dailyOverNum), std::to_string(m_maxNum)));
}

// Opens the card for a pressed row. Id 0 and ids not in the list are ignored, an earlier card is
// destroyed first, and the list is hidden until BackSendTask shows it again.
void qvSendTaskMain::SendTaskBtn(int32_t sendTaskId) {
  if (sendTaskId == 0) return;
  auto it = std::find_if(m_sendData.begin(), m_sendData.end(),
                         [sendTaskId](const protocol::SendTaskInfo& t) { return t.sendTaskId == sendTaskId; });
  if (it == m_sendData.end()) return;
  m_sendTaskinfo = *it;
  if (QVSendTask* old = m_SendTask.Get()) engine::DestroyImmediate(old->gameObject());
  qvui::Show(gameObject(), "Body", false);
  GO* go = Instantiate(At("CardTemplate"), gameObject());
  if (!go) return engine::Debug::LogError("qvSendTaskMain: no task card template");
  go->set_name("SendTask");
  go->transform().localPosition = {0, 20, 0};
  go->transform().localScale = {1.1f, 1.1f, 1};
  QVSendTask* card = go->GetComponent<QVSendTask>();
  if (!card) card = go->AddComponent<QVSendTask>();
  m_SendTask = card;
  // The card is filled 0.05 seconds after it is made. The callback captures nothing and looks up
  // window and card again, so closing either in between just skips the fill.
  QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.05f, [] {
    qvSendTaskMain* main = SharedInstance();
    if (QVSendTask* c = main ? main->m_SendTask.Get() : nullptr) c->SetLocalData(main->m_sendTaskinfo);
  });
}

// ---- row ----

void QVSendTaskMainSan::SetSendSkillData(const protocol::SendTaskInfo& task, int32_t maxTimes) {
  const LocalDataProto::QVSendData* row = QVSendTaskRow(task.sendTaskId);
  if (!row) return;
  GO* r = gameObject();
  m_maxTimes = maxTimes;
  m_dataInfo = task;
  m_nowTaskId = row->m_sendId;
  qvui::LoadPicture(qvui::TextureAt(r, "Icon"), row->m_sendIcon);
  qvui::SetText(r, "Name", uikit::EscapeMarkup(row->m_sendName));
  // Each button carries the task id as its cell id, which OpenTask reads back from the button that
  // was pressed.
  for (const char* b : {"SendBtn", "LookBtn", "RewardBtn", "UpdataBtn", "HasGetRewardBtn"})
    qvui::SetCellId(qvui::At(r, b), m_nowTaskId);
  for (const char* p : {"Lock", "SendBtn", "LookBtn", "RewardBtn", "UpdataBtn", "HasGetRewardBtn", "LimitedTime",
                        "NoLimitedTime", "TaskSuccess", "TaskLose", "TaskGoingTip", "NeedTimeObj", "SendGoingPet"})
    qvui::Show(r, p, false);
  if (!IsLimited(*row)) {
    if (task.disappearTime == 0) qvui::SetText(r, "LimitedTime/OverLimitedTime", qvui::T("ACTIVITY_TITLE_1085"));
  } else {
    qvui::Show(r, "Lock", true);
    qvui::Show(r, "LimitedTime", true);
  }
  // The table gives the duration in minutes: 135 is shown as 2 and 15.
  qvui::SetText(r, "NeedTimeObj/NeedTime",
                 Fmt("ACTIVITY_TITLE_929", std::to_string(row->m_endTime / 60), std::to_string(row->m_endTime % 60)));
  qvui::SetText(r, "NeedFight", std::to_string(QVSendTaskRequiredPower(*row)));
  switch (task.state) {
    case 0:
      qvui::Show(r, "NoLimitedTime", true);
      qvui::Show(r, "LookBtn", true);
      qvui::Show(r, "TaskGoingTip", true);
      qvui::Show(r, "SendGoingPet", true);
      SetNolimitedTime(task.remainTime);
      if (GO* area = qvui::At(r, "SendGoingPet")) {
        auto* going = area->GetComponent<QVSendGoingPetRun>();
        if (!going) going = area->AddComponent<QVSendGoingPetRun>();
        going->SetData(task);
      }
      break;
    case 1:
      qvui::Show(r, "TaskSuccess", true);
      qvui::Show(r, "RewardBtn", true);
      qvui::Show(r, "NeedTimeObj", true);
      break;
    case 2:
      qvui::Show(r, "TaskLose", true);
      qvui::Show(r, "LookBtn", true);
      qvui::Show(r, "UpdataBtn", true);
      qvui::Show(r, "NeedTimeObj", true);
      break;
    case 3:
      qvui::Show(r, "SendBtn", true);
      qvui::Show(r, "UpdataBtn", true);
      qvui::Show(r, "NeedTimeObj", true);
      if (IsLimited(*row)) SetlimitedTime(task.disappearTime);
      break;
    case 4:
      qvui::Show(r, "TaskSuccess", true);
      qvui::Show(r, "HasGetRewardBtn", true);
      qvui::Show(r, "UpdataBtn", true);
      qvui::Show(r, "NeedTimeObj", true);
      break;
    default: break;
  }
  for (const char* b : {"SendBtn", "LookBtn", "RewardBtn"})
    qvui::OnClick(qvui::At(r, b), [this](GO* button) { OpenTask(button); });
  qvui::OnClick(qvui::At(r, "HasGetRewardBtn"),
                 [](GO*) { QVPopupWindow::ShowPopupWindow(qvui::T("ACTIVITY_TITLE_1089")); });
  qvui::OnClick(qvui::At(r, "UpdataBtn"), [this](GO*) { AskRefresh(); });
}

void QVSendTaskMainSan::SetNolimitedTime(int64_t seconds) {
  qvui::SetText(gameObject(), "NoLimitedTime/AllTime", RunningText(seconds));
}

void QVSendTaskMainSan::SetlimitedTime(int64_t seconds) {
  qvui::SetText(gameObject(), "LimitedTime/OverLimitedTime", ExpiryText(seconds));
}

// Switching the effect off and on starts it over. The earlier hide routine is stopped first, or it
// would cut the new effect short before its 2 seconds are up.
void QVSendTaskMainSan::SetUpEffectShow() {
  qvui::Show(gameObject(), "UpEffect", false);
  qvui::Show(gameObject(), "UpEffect", true);
  StopCoroutine("HideEffect");
  // The row is passed as a parameter and not captured: parameters are copied into the coroutine,
  // while captures would die with the temporary lambda at the first wait.
  StartCoroutine("HideEffect", [](QVSendTaskMainSan* self) -> engine::Routine {
    co_await engine::WaitForSeconds(2);
    qvui::Show(self->gameObject(), "UpEffect", false);
  }(this));
}

// The hide routine does not survive a switched-off object, so the effect is hidden here as well.
void QVSendTaskMainSan::OnDisable() { qvui::Show(gameObject(), "UpEffect", false); }

void QVSendTaskMainSan::OpenTask(GO* button) {
  if (m_dataInfo.disappearTime == 0 && qvui::Shown(gameObject(), "Lock") && m_dataInfo.state == 3)
    return QVPopupWindow::ShowPopupWindow(qvui::T("ACTIVITY_TITLE_1086"));
  const auto id = static_cast<int>(qvui::CellId(button));
  if (id != 0) Messenger::Broadcast<int>(QVMacro::CST_CLICK_SENDTASK_BTN, id);
}

// Asks for confirmation before a refresh. With a limit of 3 and 1 used the text names the 2 that
// remain; with 3 used it names the price of the fourth.
void QVSendTaskMainSan::AskRefresh() {
  const int used = qvSendTaskMain::sendUpdataNums();
  const std::string text = used < m_maxTimes
                               ? Fmt("ACTIVITY_TITLE_1078", std::to_string(m_maxTimes - used))
                               : Fmt("ACTIVITY_TITLE_1079", std::to_string(Data().GetSendTimesPrice(used + 1)));
  // Task id and slot are copied for the callback, because a new list reply may destroy this row
  // while the question is still open.
  const int32_t taskId = m_nowTaskId;
  const int32_t index = m_dataInfo.index;
  QVQueryWindow::ShowQueryWindow(qvui::T("QVDRAGONCORRIDOR_TITLE_6"), text, qvui::T("CONFIRM"), qvui::T("CANCEL"),
                                 [taskId, index] {
                                   if (qvSendTaskMain* main = qvSendTaskMain::SharedInstance()) {
                                     main->isShowEffect = true;
                                     main->isShowEffectNum = index;
                                   }
                                   protocol::refreshSendTaskCS ask;
                                   ask.sendTaskId = taskId;
                                   HttpMgr::HttpCmdWaitingRequest(kRefresh, ask);
                                 },
                                 nullptr);
}

// Collects the model name with "_Follow" added for each card on the task; a card without a species
// row is left out.
void QVSendGoingPetRun::SetData(const protocol::SendTaskInfo& task) {
  m_followNames.clear();
  for (const auto& c : task.cards)
    if (const auto* species = Creatures().GetLocalCharacter(c)) m_followNames.push_back(species->m_modelName + "_Follow");
}

// ---- card ----

engine::Handle<QVSendTask> QVSendTask::s_instance;

GO* QVSendTask::At(std::string_view path) const { return qvui::At(gameObject(), path); }

void QVSendTask::Awake() {
  s_instance = this;
  for (const char* p : {"LookWin/LookBtn/Sprite", "LoseWin/LoseBtn/Sprite", "RewardWin/NoRewardBtn/Sprite"})
    qvui::Gray(gameObject(), p);
}

// Wires the buttons and listens for three broadcasts: a newly chosen team, a start the server
// accepted and a claim it accepted.
void QVSendTask::Start() {
  qvui::OnClick(At("CloseBtn"), [this](GO*) { Close(); });
  qvui::OnClick(At("SendWin/ChangeTeamBtn"), [this](GO*) { PickTeam(); });
  qvui::OnClick(At("SendWin/StartBtn"), [this](GO*) { StartTask(); });
  qvui::OnClick(At("RewardWin/GetRewardBtn"), [this](GO*) { ClaimReward(); });
  qvui::OnClick(At("LoseWin/LoseNoBtn"), [this](GO*) { qvui::Show(gameObject(), "LoseWin/LoseRule", false); });
  Messenger::AddListener<std::string>(QVMacro::CAST_GOGAME_SEND_TASK, this,
                                      [this](const std::string& team) { BackChangeTeamData(team); });
  Messenger::AddListener<bool>(QVMacro::CAST_GOGAME_SEND_TASK_GO, this, [this](bool) { GoBtn(); });
  Messenger::AddListener<bool>(QVMacro::CAST_GOGAME_SEND_TASK_REWARD, this, [this](bool) { GetReWard(); });
}

// Brings the countdowns back after the card was switched off. State 0 is also the running state,
// so a task id of 0 is what marks a card that is not filled yet.
void QVSendTask::OnEnable() {
  if (m_info.state == 0 && m_info.sendTaskId != 0) RestartRunning();
  if (const auto* row = QVSendTaskRow(m_info.sendTaskId); row && IsLimited(*row)) RestartExpiry();
}

void QVSendTask::OnDestroy() {
  qvui::DestroyAll(m_DicObjIcon);
  Messenger::RemoveListener<std::string>(QVMacro::CAST_GOGAME_SEND_TASK, this);
  Messenger::RemoveListener<bool>(QVMacro::CAST_GOGAME_SEND_TASK_GO, this);
  Messenger::RemoveListener<bool>(QVMacro::CAST_GOGAME_SEND_TASK_REWARD, this);
  if (s_instance.Get() == this) s_instance = nullptr;
}

// Fills the card for one task: old rewards out, picture and name, team, expiry, reward icons and
// requirements. The state panel and the computed figures come last, since UpSendData works from
// the m_info and newCard set here.
void QVSendTask::SetLocalData(const protocol::SendTaskInfo& task) {
  GO* rewards = At("RewardGrid");
  if (rewards)
    for (GO* c : std::vector<GO*>(rewards->children())) engine::DestroyImmediate(c);
  m_DicObjIcon.clear();
  m_info = task;
  const LocalDataProto::QVSendData* row = QVSendTaskRow(task.sendTaskId);
  if (!row) return engine::Debug::LogWarning("QVSendTask: no dispatch row for task " + std::to_string(task.sendTaskId));
  qvui::LoadPicture(qvui::TextureAt(gameObject(), "Icon"), row->m_sendIcon);
  qvui::SetText(gameObject(), "Name", uikit::EscapeMarkup(row->m_sendName));
  newCard = task.cards;
  // newCardList holds the ids of newCard in the same order; the start request and the team string
  // use the ids, the power and skill figures use the cards.
  newCardList.clear();
  for (const auto& c : newCard) newCardList.push_back(c.id);
  if (!IsLimited(*row)) {
    qvui::Show(gameObject(), "Lock", false);
  } else {
    qvui::Show(gameObject(), "Lock", true);
    if (task.state == 3) RestartExpiry();
    else qvui::Show(gameObject(), "LockTime", false);
  }
  if (const auto* drop = QVItemDataMgr::GetDropInfo(row->m_basicDrop); drop && rewards) {
    int n = 0;
    for (const auto& entry : drop->m_dropInfoList) {
      GO* icon = qvui::InstantiateAsset("Windows/QVItemIcon", "QVSendTask", rewards);
      if (!icon) break;
      icon->set_name("Reward" + std::to_string(n));
      icon->transform().localPosition = {70.0f * static_cast<float>(n), 0, 0};
      icon->transform().localScale = {0.6f, 0.6f, 1};
      if (auto* slot = icon->GetComponent<QVRegnRun>()) {
        slot->Create(entry.m_itemId);
        slot->SetAmountLabelText(entry.m_amount);
      }
      m_DicObjIcon[n++] = icon;
    }
  }
  const int32_t needs[4] = {row->m_requirementId1, row->m_requirementId2, row->m_requirementId3, row->m_requirementId4};
  for (int k = 0; k < 4; ++k) {
    // An id of 0 means the place has no requirement; it is not shown.
    if (needs[k] == 0) continue;
    const std::string place = "Req" + std::to_string(k + 1);
    qvui::Show(gameObject(), place, true);
    if (const auto* skill = SkillRow(needs[k])) {
      if (GO* icon = At(place + "/NoSelect"))
        if (auto* s = icon->GetComponent<uikit::UISprite>()) s->set_spriteName(skill->m_sendSkillIcon);
      qvui::SetText(gameObject(), place + "/Des", uikit::EscapeMarkup(skill->m_sendSkillDescribe));
    }
  }
  SetBtnStat(task.state);
  UpSendData();
}

// Shows the panel for the state and stores the state in m_info. Going back to state 3 also clears
// m_startSent, so the task can be started again.
void QVSendTask::SetBtnStat(int32_t state) {
  if (state == 3) m_startSent = false;
  for (const char* p : {"SendWin", "LookWin", "RewardWin", "LoseWin"}) qvui::Show(gameObject(), p, false);
  m_info.state = state;
  switch (state) {
    case 0:
      qvui::Show(gameObject(), "LookWin", true);
      RestartRunning();
      break;
    case 1: qvui::Show(gameObject(), "RewardWin", true); break;
    case 2: qvui::Show(gameObject(), "LoseWin", true); break;
    case 3:
      qvui::Show(gameObject(), "SendWin", true);
      qvui::Show(gameObject(), "SendWin/ChangeTeamBtn", true);
      break;
    default: break;
  }
}

int32_t QVSendTask::GetAllPower(const std::vector<protocol::Card>& cards) {
  int32_t sum = 0;
  for (const auto& c : cards) sum += Creatures().GetPetPowerNum(c);
  return sum;
}

// Works out everything that depends on the chosen team: power, card icons, requirements met,
// chance, duration and extra reward. It runs on filling the card and after each change of team.
void QVSendTask::UpSendData() {
  const LocalDataProto::QVSendData* row = QVSendTaskRow(m_info.sendTaskId);
  if (!row) return;
  GO* root = gameObject();
  for (int k = 1; k <= 4; ++k) {
    qvui::Show(root, "Req" + std::to_string(k) + "/NoSelect", false);
    qvui::Show(root, "Req" + std::to_string(k) + "/Select", false);
  }
  const int32_t need = QVSendTaskRequiredPower(*row);
  const int32_t now = GetAllPower(newCard);
  qvui::SetText(root, "NeedFight", std::to_string(need));
  qvui::SetText(root, "NowFight", std::to_string(now));
  // The icons are keyed by position in the team, so those of the former team go before the same
  // keys are used again.
  qvui::DestroyAll(m_DicObjPet);
  m_allSkillList.clear();
  int32_t extra = 0;
  GO* petTran = At("PetTran");
  for (size_t i = 0; i < newCard.size(); ++i) {
    const protocol::Card& c = newCard[i];
    if (GO* icon = QVUICharacterReviewSlot::CreateByCardInfo(std::make_shared<protocol::Card>(c), false, petTran)) {
      // The icons are for display; with the collider off they take no touches.
      if (auto* box = icon->GetComponent<engine::BoxCollider>()) box->set_enabled(false);
      icon->transform().localPosition = {300 + 90.0f * static_cast<float>(i), -18, 0};
      icon->transform().localScale = {0.75f, 0.75f, 0.75f};
      m_DicObjPet[static_cast<int>(i)] = icon;
    }
    if (const auto* species = Creatures().GetLocalCharacter(c)) {
      const std::vector<int> met = Data().GetSendSkillList(species, &c);
      m_allSkillList.insert(m_allSkillList.end(), met.begin(), met.end());
    }
  }
  float bonus = 0;
  int32_t cut = 0;
  const int32_t needs[4] = {row->m_requirementId1, row->m_requirementId2, row->m_requirementId3, row->m_requirementId4};
  // The loop goes over requirements, not cards, so two cards that meet the same one add its effect
  // once. A requirement that is not met stays marked as open and adds nothing.
  for (int k = 0; k < 4; ++k) {
    if (needs[k] == 0) continue;
    const std::string place = "Req" + std::to_string(k + 1);
    qvui::Show(root, place + "/NoSelect", true);
    if (std::find(m_allSkillList.begin(), m_allSkillList.end(), needs[k]) == m_allSkillList.end()) continue;
    qvui::Show(root, place + "/Select", true);
    const auto* skill = SkillRow(needs[k]);
    if (!skill) continue;
    // The effect type decides where the number goes: 1 raises the chance in percent points, 2
    // shortens the duration in percent, 3 adds to the extra reward figure.
    if (skill->m_effectType == 1) bonus += skill->m_effectParameter;
    else if (skill->m_effectType == 2) cut += static_cast<int32_t>(skill->m_effectParameter);
    else if (skill->m_effectType == 3) extra += static_cast<int32_t>(skill->m_effectParameter);
  }
  // Has to follow the loop, which collects the bonus and the cut that the chance and the duration
  // are computed from.
  const QVSendChance chance = QVSendTaskChance(now, need, bonus, newCard.empty());
  for (int b = 0; b < 4; ++b) qvui::Show(root, "Success" + std::to_string(b), b == chance.band);
  qvui::SetText(root, "Success" + std::to_string(chance.band), chance.text);
  qvui::SetText(root, "OverTime", QVUIDataMgr::GetTimeForCome(QVSendTaskDuration(row->m_endTime, cut)));
  m_doubleReWard = extra;
  qvui::SetText(root, "DoubleShow", std::to_string(extra));
}

// Stores the present team in its six-place form, then opens the formation screen for dispatch. A
// new team arrives as a broadcast and goes to BackChangeTeamData.
void QVSendTask::PickTeam() {
  const std::string team = QVSendTeamString(newCardList);
  Data().SetFormationSend(team);
  QVEnterGameUIMgr::OpenGoGameUI(GOGAME_DEFEND, GOGAMEOPEN_YES, FORMATION_SEND_TASK, std::nullopt);
}

// Reads the comma-separated ids and keeps those that find a card, so padding places without a card
// drop out. The pieces are cut at each comma and the last one runs to the end of the text.
void QVSendTask::BackChangeTeamData(const std::string& team) {
  newCard.clear();
  newCardList.clear();
  Data().SetFormationSend(team);
  size_t from = 0;
  for (;;) {
    const size_t at = team.find(',', from);
    const int64_t id = QVUtils::ParseLong(team.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (auto card = Creatures().GetPbCard(id)) {
      newCard.push_back(*card);
      newCardList.push_back(id);
    }
    if (at == std::string::npos) break;
    from = at + 1;
  }
  UpSendData();
}

// The day's limit and an empty team are checked before m_startSent is set, so a press that ends in
// a message does not lock the button.
void QVSendTask::StartTask() {
  qvSendTaskMain* main = qvSendTaskMain::SharedInstance();
  if (main && !main->GetCanStarTask()) return QVPopupWindow::ShowPopupWindow(qvui::T("ACTIVITY_TITLE_935"));
  if (newCard.empty()) return QVPopupWindow::ShowPopupWindow(qvui::T("ACTIVITY_TITLE_927"));
  // One start per card while its panel stays the team panel.
  if (m_startSent) return;
  m_startSent = true;
  protocol::startSendTaskCS ask;
  ask.sendTaskId = m_info.sendTaskId;
  ask.cardIdList = newCardList;
  HttpMgr::HttpCmdWaitingRequest(kStart, ask);
}

// One claim at a time: the flag stays set after a success and is cleared by a refusal in the main
// window.
void QVSendTask::ClaimReward() {
  if (m_claimSent) return;
  m_claimSent = true;
  protocol::getSendTaskRewardCS ask;
  ask.sendTaskId = m_info.sendTaskId;
  HttpMgr::HttpCmdWaitingRequest(kClaim, ask);
}

// Shows the list again and drops the main window's handle before the card is destroyed, so later
// replies no longer address it.
void QVSendTask::Close() {
  if (qvSendTaskMain* main = qvSendTaskMain::SharedInstance()) {
    main->BackSendTask();
    main->m_SendTask = nullptr;
  }
  engine::Destroy(gameObject());
}

void QVSendTask::GoBtn() {
  qvui::Show(gameObject(), "SendWin", false);
  qvui::Show(gameObject(), "LookWin", true);
  qvui::Show(gameObject(), "LockTime", false);
  RestartRunning();
}

void QVSendTask::GetReWard() {
  qvui::Show(gameObject(), "RewardWin/GetRewardBtn", false);
  qvui::Show(gameObject(), "RewardWin/NoRewardBtn", true);
}

// A routine already running is stopped first, so that one countdown writes the label. Nothing is
// started on an inactive object; OnEnable takes that up later.
void QVSendTask::RestartRunning() {
  StopCoroutine("Running");
  if (gameObject()->activeInHierarchy()) StartCoroutine("Running", RunningCountDown());
}

void QVSendTask::RestartExpiry() {
  StopCoroutine("Expiry");
  if (gameObject()->activeInHierarchy()) StartCoroutine("Expiry", ExpiryCountDown());
}

// Does not count by itself: each second it shows the time that the main window's ticker keeps. It
// ends after showing 0, or when the main window is gone.
engine::Routine QVSendTask::RunningCountDown() {
  for (;;) {
    qvSendTaskMain* main = qvSendTaskMain::SharedInstance();
    if (!main) co_return;
    const int64_t t = main->GetTaskTime(m_info.sendTaskId);
    qvui::SetText(gameObject(), "LookWin/NowTime", QVUIDataMgr::GetTimeForCome(t));
    co_await engine::WaitForSeconds(1);
    if (t < 1) co_return;
  }
}

// The same for the time until the offer expires, read from disappearTime; a task that has left the
// list reads as 0 and ends the routine.
engine::Routine QVSendTask::ExpiryCountDown() {
  for (;;) {
    qvSendTaskMain* main = qvSendTaskMain::SharedInstance();
    if (!main) co_return;
    const int64_t t = main->GetLimitedTaskTime(m_info.sendTaskId);
    qvui::SetText(gameObject(), "LockTime/OverLimitedTime",
                   QVUIDataMgr::GetTimeForCome(t) + qvui::T("ACTIVITY_TITLE_934"));
    co_await engine::WaitForSeconds(1);
    if (t < 1) co_return;
  }
}
