/*
 * Runs a map character: its colliders, name tag, wandering, conversations and battles. Awake reads
 * its row and enters the first of four states, whose small classes forward to methods of QVNpc.
 * TargetInteraction opens a talk and TargetEnter a charge at the trainer; both lead to lines in
 * the speech bubble with a follow-up that completes a quest, opens a screen, starts a battle or
 * sends the trainer back. QVSceneDataMgr's playerState and currentInteraction are shared by all
 * NPCs, so the order in which they are set around these calls matters.
 */
#include "client/world/qv_npc.h"

#include <cmath>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/qv_battle_manager.h"
#include "client/core/qv_activity_screens.h"
#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_pve_view.h"
#include "client/core/qv_screens.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_task_screens.h"
#include "client/core/qv_task_view.h"
#include "client/core/qv_utils.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/player/qv_story_chat_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/world/qv_interaction_controller.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_show_player_info.h"
#include "client/world/qv_top_dialog.h"
#include "client/world/vx_map_data_mgr.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

using SceneData = QVSceneDataMgr;

namespace {

using QVNetworkProtocol::ProtocolId;
using State = QVSceneDataMgr::PlayerState;
using Kind = QVInteractionBase::InteractionType;

// Idle does its waiting in a coroutine instead of a per-frame Execute, so Exit has to stop that
// coroutine.
class QVNpc_IdleState : public QVNpc::StateT {
 public:
  void Enter(QVNpc* o) override { o->IdleStateEnter(); }
  void Exit(QVNpc* o) override { o->IdleStateExit(); }
};
class QVNpc_RunState : public QVNpc::StateT {
 public:
  void Enter(QVNpc* o) override { o->RunStateEnter(); }
  void Execute(QVNpc* o) override { o->RunStateExecute(); }
};
// There is no Enter here: Execute starts the walk clip whenever it is not playing, which also
// covers a walk resumed after a talk.
class QVNpc_CruiseState : public QVNpc::StateT {
 public:
  void Execute(QVNpc* o) override { o->CruiseStateExecute(); }
};
class QVNpc_DialogState : public QVNpc::StateT {
 public:
  void Enter(QVNpc* o) override { o->DialogStateEnter(); }
  void Execute(QVNpc* o) override { o->DialogStateExecute(); }
};

// Maps a state class to its enum value at compile time. Whatever is not one of the first three
// counts as Dialog, so a new state class needs its own branch.
template <class S>
constexpr QVNpc::StateKind KindOf() {
  if constexpr (std::is_same_v<S, QVNpc_IdleState>) return QVNpc::StateKind::Idle;
  else if constexpr (std::is_same_v<S, QVNpc_RunState>) return QVNpc::StateKind::Run;
  else if constexpr (std::is_same_v<S, QVNpc_CruiseState>) return QVNpc::StateKind::Cruise;
  else return QVNpc::StateKind::Dialog;
}

std::vector<std::string> Chat(std::int32_t chatId) { return QVStoryChatDataMgr::SharedInstance()->GetDialogContent(chatId); }

// These two types are the Battle entries of QuestKinds; the two places have to agree, because one
// picks the lines and the other the follow-up.
bool IsBattleQuest(const std::string& type) {
  return type == SceneData::ConditionType_01 || type == SceneData::ConditionType_26;
}

}  // namespace

// Tells TargetInteraction how to treat a quest: Talk kinds go straight to their lines, while
// Battle kinds must pass CheckCondition first. The table is built on the first call and shared by
// all NPCs.
const std::map<std::string, QVNpc::QuestKind>& QVNpc::QuestKinds() {
  static const std::map<std::string, QuestKind> kinds{
      {SceneData::ConditionType_01, QuestKind::Battle}, {SceneData::ConditionType_26, QuestKind::Battle},
      {SceneData::ConditionType_02, QuestKind::Talk}, {SceneData::ConditionType_05, QuestKind::Talk},
      {SceneData::ConditionType_06, QuestKind::Talk}, {SceneData::ConditionType_08, QuestKind::Talk},
      {SceneData::ConditionType_09, QuestKind::Talk}, {SceneData::ConditionType_28, QuestKind::Talk},
      {SceneData::ConditionType_34, QuestKind::Talk}, {SceneData::ConditionType_35, QuestKind::Talk},
      {SceneData::ConditionType_36, QuestKind::Talk}, {SceneData::ConditionType_43, QuestKind::Talk},
      {SceneData::ConditionType_44, QuestKind::Talk},
  };
  return kinds;
}

// Every switch makes a new state object, so a state class can keep no data between visits;
// whatever must outlast a switch, such as the cruise target, lives in QVNpc.
template <class S>
void QVNpc::Change() {
  m_stateKind = KindOf<S>();
  MyStateMachine::ChangeOwnedState(m_stateMachine, m_currentState, m_previousState, std::make_unique<S>());
}

// ---- creation ----

void QVNpc::Awake() {
  SetId();
  engine::GameObject* go = gameObject();
  // Taken before the NPC moves: the cruise points are laid out around this position, and a
  // returning NPC ends on it with this facing.
  m_BasePos = transform().position();
  m_BaseDir = transform().localEulerAngles().y;
  OnAwake();
  m_AvatarGo = go->FindChild("NPC");
  if (m_AvatarGo) {
    m_Animation = m_AvatarGo->GetComponentInChildren<QVAnimation>(true);
    m_AvatarGo->transform().SetLocalEulerAngles({0, 180, 0});
    Play(QVCharacterAnimName::IDLE, true);
  }
  // The object's name has to be the NPC's number; it is the key for the row, the passed level and
  // the name tag.
  m_NpcId = QVUtils::ParseInt(go->name());
  if (const auto* row = QVSceneDataMgr::SharedInstance()->GetNpcInfo(m_NpcId)) m_LocalNpcData = *row;
  engine::GameObject* sub = go->FindChild("npcsub");
  if (!sub && go->parent()) sub = go->parent()->FindChild("npcsub");
  if (sub) {
    m_BlockTrigger = sub->GetComponent<engine::BoxCollider>();
    if (m_BlockTrigger) m_BlockTrigger->size = {1.1f, m_BlockTrigger->size.y + 1, m_BlockTrigger->size.z};
    // The blocker is moved out from under the NPC to its parent, so it stays in place when the NPC
    // walks away.
    sub->SetParent(go->parent(), true);
  }
  m_SelfTrigger = go->GetComponent<engine::BoxCollider>();
  if (m_SelfTrigger) m_SelfTrigger->size = {2.5f, 5, 2.5f};
  if (!m_LocalNpcData) return;  // a stand without a row: triggers only
  // Lets OnDestroy announce the removal only of an NPC whose creation was announced.
  m_announced = true;
  events::Messenger::Broadcast<engine::Transform*, QVSceneDataMgr::TargetType>(QVMacro::CST_ROLE_CREATE, &transform(),
                                                                            QVSceneDataMgr::TargetType::Npc);
  const auto& row = *m_LocalNpcData;
  // For a normal NPC the two triggers exclude each other: with the barrier condition met it can be
  // approached, otherwise it blocks. A battle NPC blocks until its level is passed, but with
  // m_movieTouchNpc 1 its own trigger is on even then. Other types keep their triggers as loaded.
  if (row.m_type == QVSceneDataMgr::NpcType_Normal) {
    const bool met = BarrierMet();
    if (m_SelfTrigger) m_SelfTrigger->set_enabled(met);
    if (m_BlockTrigger) m_BlockTrigger->set_enabled(!met);
  } else if (row.m_type == QVSceneDataMgr::NpcType_Battle) {
    const bool passed = IsPassed();
    if (m_SelfTrigger) m_SelfTrigger->set_enabled(row.m_movieTouchNpc == 1 || passed);
    if (m_BlockTrigger) m_BlockTrigger->set_enabled(!passed);
  }
  if (m_AvatarGo) {
    if (const engine::GameObject* shadow = engine::Resources::Load("Characters/CharacterContainer")) {
      engine::GameObject* copy = engine::Instantiate(shadow, m_AvatarGo);
      // The copy brings its own box, which is switched off so that it does not act beside the
      // NPC's triggers.
      if (auto* box = copy->GetComponent<engine::BoxCollider>()) box->set_enabled(false);
      copy->transform().localPosition = {};
      copy->transform().localScale = {0.7f, 0.7f, 0.7f};
    }
  }
  if (row.m_type == QVSceneDataMgr::NpcType_Battle)
    ShowName(row.m_name, static_cast<std::int32_t>(QVSceneDataMgr::TargetType::Npc), IsPassed());
  else if (row.m_type != QVSceneDataMgr::NpcType_Champion)
    ShowName(row.m_name, static_cast<std::int32_t>(QVSceneDataMgr::TargetType::Npc), true);
  // The mode and its points must be ready before the idle state starts, because entering idle
  // picks its routine by the mode and that routine reads the current point.
  m_CurrentCruiseMode = static_cast<CruiseMode>(row.m_npcCruiseMode);
  InitCruisePoint();
  m_BackDir = static_cast<EditorNPCDir>(VxMapDataMgr::GetNpcStopDir(row.m_id));
  SetWantsEveryFrame(true);
  Change<QVNpc_IdleState>();
}

void QVNpc::Update() {
  // A stand without a row leaves Awake before its first state, so there is nothing to run.
  if (m_currentState) m_stateMachine.SMUpdate();
}

void QVNpc::OnDestroy() {
  // The reply and battle callbacks capture this object, so both are dropped before it goes away.
  ListenVisit(false);
  if (m_listeningBattle) events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
  m_listeningBattle = false;
  // Another NPC may have become the current interaction in the meantime, and its entry must stay.
  if (QVSceneDataMgr::currentInteraction.Get() == this) QVSceneDataMgr::currentInteraction.Reset();
  if (m_announced && m_LocalNpcData)
    events::Messenger::Broadcast<engine::Transform*, std::int32_t>(QVMacro::CST_ROLE_DESTROY, &transform(),
                                                                   m_LocalNpcData->m_id);
}

bool QVNpc::BarrierMet() const {
  // Without a row the condition counts as not met.
  return m_LocalNpcData && QVSceneDataMgr::SharedInstance()->IsContentCondition(m_LocalNpcData->m_npcBarrierCondition);
}

bool QVNpc::IsPassed() const {
  return QVPveView::Get().LevelPassed(m_NpcId);
}

// Sets the triggers again from the present progress. For types other than normal and battle the
// flag stays true, which turns the NPC's own trigger on and the blocker off.
void QVNpc::ResetCollider() {
  if (!m_LocalNpcData) return;
  bool a = true;
  if (m_LocalNpcData->m_type == QVSceneDataMgr::NpcType_Normal) a = BarrierMet();
  else if (m_LocalNpcData->m_type == QVSceneDataMgr::NpcType_Battle) a = IsPassed();
  if (m_SelfTrigger) m_SelfTrigger->set_enabled(m_LocalNpcData->m_movieTouchNpc == 1 || a);
  if (m_BlockTrigger) m_BlockTrigger->set_enabled(!a);
}

void QVNpc::ShowName(const std::string& name, std::int32_t targetType, bool passed) {
  engine::GameObject* point = gameObject()->FindChild("NameShowPoint");
  // The anchor is found by name and made only once, so showing the name again reuses it.
  if (!point) {
    point = engine::GameObject::Create("NameShowPoint", gameObject());
    point->transform().localPosition = {0, 2.1f, 0};
  }
  QVShowPlayerInfo* hud = QVShowPlayerInfo::Instance;
  if (!hud) return;
  hud->CreateShowNamePanel(point, name, static_cast<QVSceneDataMgr::TargetType>(targetType), m_NpcId, passed, 0, 0);
  if (m_LocalNpcData) hud->ShowNpcFuncTips(m_NpcId, m_LocalNpcData->m_funcType);
}

engine::GameObject* QVNpc::ShowPoint() {
  // Made on first use and then kept, so the speech bubble and the interaction buttons share one
  // anchor.
  if (!m_ShowPoint) m_ShowPoint = engine::GameObject::Create("ShowPoint", gameObject());
  return m_ShowPoint;
}

void QVNpc::SetCurrentCruiseMode(CruiseMode mode) {
  m_CurrentCruiseMode = mode;
  InitCruisePoint();
}

void QVNpc::InitCruisePoint() {
  m_CruisePointList.clear();
  // Both pointers refer to nodes owned by the list just cleared, so they must be reset along with
  // it.
  m_CurrentCruisePoint = m_TargetCruisePoint = nullptr;
  const float d = m_CruiseDistance;
  const engine::Vector3 b = m_BasePos;
  auto node = [this](engine::Vector3 at) {
    // Each node is allocated on its own, so the pointers handed out here stay valid while the
    // vector grows.
    m_CruisePointList.push_back(std::make_unique<CruisePoint>());
    m_CruisePointList.back()->m_CruisePoint = at;
    return m_CruisePointList.back().get();
  };
  // Nine points form a square grid with spacing d. The centre leads to the four sides, each side
  // to its two corners and each corner to its two sides, so after the first leg the NPC wanders
  // along the edge. With d = 2 around x = 10, the edge lies at x = 8 and x = 12.
  if (m_CurrentCruiseMode == CruiseMode::Field) {
    CruisePoint* n = node(b + engine::Vector3{0, 0, d});
    CruisePoint* s = node(b - engine::Vector3{0, 0, d});
    CruisePoint* e = node(b + engine::Vector3{d, 0, 0});
    CruisePoint* w = node(b - engine::Vector3{d, 0, 0});
    CruisePoint* nw = node(b + engine::Vector3{-d, 0, d});
    CruisePoint* ne = node(b + engine::Vector3{d, 0, d});
    CruisePoint* sw = node(b + engine::Vector3{-d, 0, -d});
    CruisePoint* se = node(b + engine::Vector3{d, 0, -d});
    CruisePoint* c = node(b);
    // No node leads back to the centre.
    c->SaveCruisePoint(n, s, e, w);
    n->SaveCruisePoint(nw, ne, nullptr, nullptr);
    s->SaveCruisePoint(sw, se, nullptr, nullptr);
    w->SaveCruisePoint(nw, sw, nullptr, nullptr);
    e->SaveCruisePoint(ne, se, nullptr, nullptr);
    nw->SaveCruisePoint(n, w, nullptr, nullptr);
    ne->SaveCruisePoint(n, e, nullptr, nullptr);
    sw->SaveCruisePoint(w, s, nullptr, nullptr);
    se->SaveCruisePoint(s, e, nullptr, nullptr);
    m_CurrentCruisePoint = c;
  } else if (m_CurrentCruiseMode != CruiseMode::Normal) {
    static const engine::Vector3 kDirs[] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
    // The remaining modes must have the values 2 to 5 in the order of this table; 4, for example,
    // takes index 2 and walks towards negative x.
    const engine::Vector3 u = kDirs[static_cast<int>(m_CurrentCruiseMode) - 2];
    CruisePoint* p0 = node(b);
    CruisePoint* p1 = node(b + u * d);
    CruisePoint* p2 = node(b + u * (2 * d));
    // The points form a line of which the base is one end: with d = 2 they lie 0, 2 and 4 units
    // out. From either end the only way is to the middle, and from there both ends are open.
    p0->AddPoint(p1);
    p2->AddPoint(p1);
    p1->SaveCruisePoint(p0, p2, nullptr, nullptr);
    m_CurrentCruisePoint = p0;
  }
  Play(QVCharacterAnimName::IDLE, true);
}

// ---- states ----

void QVNpc::Play(const char* clip, bool loop) { QVModelUtils::PlayAnimation(m_Animation, clip, 0.3f, loop, 1.0f); }

// Height is left out, so uneven ground does not delay an arrival: a target 3 units away in x, 4 in
// z and 7 in height counts as 5 away.
float QVNpc::GroundDistance(engine::Vector3 to) const {
  const engine::Vector3 p = transform().position();
  const float dx = to.x - p.x, dz = to.z - p.z;
  return std::sqrt(dx * dx + dz * dz);
}

void QVNpc::LookAtGround(engine::Vector3 at) {
  const engine::Vector3 p = transform().position();
  const float dx = at.x - p.x, dz = at.z - p.z;
  // A point practically underfoot gives no direction, so the present facing is kept.
  if (dx * dx + dz * dz < 1e-8f) return;
  // With dx first, an angle of 0 faces positive z, and dx = 1, dz = 0 gives 90 degrees.
  transform().SetRotation(engine::Quaternion::Euler(0, std::atan2(dx, dz) * 180.0f / 3.14159265358979f, 0));
}

void QVNpc::IdleStateEnter() {
  if (!gameObject()->activeInHierarchy()) return;
  // Both routines run under one name, so IdleStateExit stops whichever of them was started.
  if (m_CurrentCruiseMode != CruiseMode::Normal) StartCoroutine("IdleRoutine", SelectCruisePoint());
  else StartCoroutine("IdleRoutine", playerSpeact());
}

void QVNpc::IdleStateExit() { StopCoroutine("IdleRoutine"); }

engine::Routine QVNpc::playerSpeact() {
  for (;;) {
    Play(QVCharacterAnimName::IDLE, true);
    co_await engine::WaitForSeconds(static_cast<float>(engine::Random::Range(8, 15)));
    Play(QVCharacterAnimName::SPEACT, false);
    while (m_Animation && m_Animation->IsPlaying(QVCharacterAnimName::SPEACT)) co_await engine::NextFrame();
  }
}

engine::Routine QVNpc::SelectCruisePoint() {
  Play(QVCharacterAnimName::IDLE, true);
  while (!m_TargetCruisePoint) {
    co_await engine::WaitForSeconds(static_cast<float>(engine::Random::Range(3, 7)));
    if (!m_CurrentCruisePoint) continue;
    const int n = static_cast<int>(m_CurrentCruisePoint->CruisePointList().size());
    // The range has one value more than there are neighbours, and that value means staying. With
    // four neighbours, 0 to 3 choose a way and 4 leads to a gesture or a turn on the spot.
    const int r = engine::Random::Range(0, n + 1);
    if (r < n) {
      // The target is set before the switch, because the cruise state falls back to idle when it
      // has none.
      m_TargetCruisePoint = m_CurrentCruisePoint->CruisePointList()[static_cast<size_t>(r)];
      Change<QVNpc_CruiseState>();
      // Leaving idle stops the routine this code runs in, so nothing may follow the switch.
      co_return;
    }
    if (engine::Random::Range(0, 2) == 1) {
      Play(QVCharacterAnimName::SPEACT, false);
      co_await engine::WaitForSeconds(2.333f);
    } else {
      engine::Vector3 e = transform().localEulerAngles();
      e.y += static_cast<float>(engine::Random::Range(0, 180));
      transform().SetLocalEulerAngles(e);
    }
    Play(QVCharacterAnimName::IDLE, true);
  }
}

void QVNpc::CruiseStateExecute() {
  if (!m_TargetCruisePoint) return Change<QVNpc_IdleState>();
  const engine::Vector3 to = m_TargetCruisePoint->m_CruisePoint;
  if (GroundDistance(to) > 0.05f) {
    if (!m_Animation || !m_Animation->IsPlaying(QVCharacterAnimName::WALK)) Play(QVCharacterAnimName::WALK, true);
    // The step below goes along the NPC's own forward direction, so it has to be turned towards
    // the target first.
    LookAtGround({to.x, transform().position().y, to.z});
    // Capped at the remaining distance so that a long frame does not overshoot: with 0.06 units
    // left, a frame of 0.1 s moves 0.06 and not 0.1.
    const float step = std::min(engine::Time::deltaTime() * 1.0f, GroundDistance(to));
    transform().SetPosition(transform().position() + transform().rotation() * engine::Vector3::forward() * step);
    return;
  }
  // Setting the exact point removes the remainder of up to 0.05 units, so small errors do not add
  // up over many walks.
  transform().SetPosition(to);
  m_CurrentCruisePoint = m_TargetCruisePoint;
  m_TargetCruisePoint = nullptr;
  Change<QVNpc_IdleState>();
}

void QVNpc::RunStateEnter() {
  // Ends the hold set by TargetEnter; while it lasts, DialogStateExecute does nothing, and the
  // talk after the run could not end by distance.
  isBlock = false;
  Play(QVCharacterAnimName::RUN, true);
}

void QVNpc::RunStateExecute() {
  if (GroundDistance(m_TargetPos) > m_StopDistance) {
    if (!m_Animation || !m_Animation->IsPlaying(QVCharacterAnimName::RUN)) Play(QVCharacterAnimName::RUN, true);
    LookAtGround(m_TargetPos);
    const float step = std::min(engine::Time::deltaTime() * m_MoveSpeed, GroundDistance(m_TargetPos));
    transform().SetPosition(transform().position() + transform().rotation() * engine::Vector3::forward() * step);
    return;
  }
  // The run serves two purposes. Only a standing NPC on its way home goes on below; any other
  // arrival is a charge that has reached its target and opens the encounter.
  if (!m_IsReturn || m_CurrentCruiseMode != CruiseMode::Normal) {
    StartBlockEvent();
    return;
  }
  transform().SetPosition(m_TargetPos);
  transform().SetLocalEulerAngles({0, m_BaseDir, 0});
  m_IsReturn = false;
  // The trainer is pushed back only when the state asks for it; after a won battle the NPC returns
  // without this.
  if (QVSceneDataMgr::playerState == State::Backing)
    events::Messenger::Broadcast<EditorNPCDir, std::function<void()>>(QVMacro::CST_BACK_DIR, m_BackDir,
                                                                      [this] { PlayerBackToBasePos(); });
  Change<QVNpc_IdleState>();
}

void QVNpc::DialogStateEnter() { Play(QVCharacterAnimName::IDLE, true); }

// A talk ends by distance: once the trainer is more than 3 units away, the NPC takes up its
// broken-off walk or goes idle. During a charge isBlock suspends this.
void QVNpc::DialogStateExecute() {
  if (isBlock) return;
  auto* trainer = QVPlayerControllerEntity::SharedInstance();
  if (!trainer || GroundDistance(trainer->transform().position()) <= 3) return;
  if (m_TargetCruisePoint && GroundDistance(m_TargetCruisePoint->m_CruisePoint) > 0.05f) {
    Change<QVNpc_CruiseState>();  // the interrupted walk resumes
    return;
  }
  if (m_CurrentCruiseMode == CruiseMode::Normal) transform().SetLocalEulerAngles({0, m_BaseDir, 0});
  m_TargetCruisePoint = nullptr;
  if (QVSceneDataMgr::currentInteraction.Get() == this) QVSceneDataMgr::currentInteraction.Reset();
  Change<QVNpc_IdleState>();
}

// Callers that want the trainer pushed back must set playerState to Backing first. A standing NPC
// runs home and sends the push on arrival.
void QVNpc::BackBasePos() {
  m_StopDistance = 0.1f;
  if (m_CurrentCruiseMode == CruiseMode::Normal) {
    m_IsReturn = true;
    m_TargetPos = m_BasePos;
    Change<QVNpc_RunState>();
    return;
  }
  // Wanderers walk on from where they stand: the push-back starts at once.
  if (!m_TargetCruisePoint && m_CurrentCruisePoint) m_TargetCruisePoint = m_CurrentCruisePoint;
  Change<QVNpc_CruiseState>();
  if (QVSceneDataMgr::playerState == State::Backing)
    events::Messenger::Broadcast<EditorNPCDir, std::function<void()>>(QVMacro::CST_BACK_DIR, m_BackDir,
                                                                      [this] { PlayerBackToBasePos(); });
}

// ---- conversations ----

std::optional<QVMainTask> QVNpc::TaskOfThisNpc() const {
  if (!m_LocalNpcData) return std::nullopt;
  std::optional<QVMainTask> task = QVTaskView::Get().CurrentMainTask();
  if (!task) return std::nullopt;
  const std::int32_t id = m_LocalNpcData->m_id;
  // The main quest concerns this NPC either as the target of its condition or as the one where it
  // is completed.
  if (id != task->conditionArgs && id != task->completeNpc) return std::nullopt;
  return task;
}

void QVNpc::ShowDialog(const std::vector<std::string>& lines, std::function<void()> followUp) {
  QVTopDialog* bubble = QVTopDialog::Instance();
  if (!bubble) {
    engine::Debug::LogWarning("QVNpc: no speech bubble on this map; the conversation goes on without its lines");
    // The state is released before the follow-up runs, so a state set by the follow-up, such as
    // Backing, is kept. An empty follow-up is allowed.
    QVSceneDataMgr::playerState = State::Normal;
    if (followUp) followUp();
    return;
  }
  bubble->ShowTopDialogPanel(lines, ShowPoint(), std::move(followUp));
}

// Chooses the lines first, then how they appear. A trainer brought here by quest pathfinding gets
// the talk at once; one who walked up gets a button that leads to OnHandleDialog with the same
// lines.
void QVNpc::TargetInteraction() {
  if (!m_LocalNpcData) return;
  const auto& row = *m_LocalNpcData;
  QVSceneDataMgr::currentInteraction = this;
  Change<QVNpc_DialogState>();
  const State s = QVSceneDataMgr::playerState;
  if (std::optional<QVMainTask> task = TaskOfThisNpc()) {
    const auto kind = QuestKinds().find(task->conditionType);
    if (kind != QuestKinds().end() && kind->second == QuestKind::Talk) {
      // A questDialogMiddle of 0 means the quest has no lines of its own: with 0 and
      // m_normalChatId 501, chat 501 is shown.
      m_CurrentDialog = Chat(task->questDialogMiddle != 0 ? task->questDialogMiddle : row.m_normalChatId);
    } else if (kind != QuestKinds().end()) {
      // On failure CheckCondition has already shown its reason together with the way back, so
      // nothing may be added here.
      if (!CheckCondition()) return;
      m_CurrentDialog = task->done ? Chat(row.m_normalChatId)
                                   : Chat(task->questDialogMiddle != 0 ? task->questDialogMiddle : row.m_battleChatId);
    }
    if (s == State::TaskPathfinding || QVSceneDataMgr::playerState == State::FishingReady) {
      if (task->conditionType == SceneData::ConditionType_02) {
        // Listening starts before the request goes out, so the reply finds its handler; the bubble
        // opens only then.
        ListenVisit(true);
        SendVisit();
        return;
      }
      std::function<void()> follow = [this] { OnHandleVisitNpc(); };
      if (task->conditionType == SceneData::ConditionType_05) follow = [this] { OnHandleSubmitPet(); };
      else if (IsBattleQuest(task->conditionType)) follow = [this] { OnHandleBattle(); };
      ShowDialog(m_CurrentDialog, std::move(follow));
      return;
    }
    QVSceneDataMgr::playerState = State::Normal;
  } else {
    const bool open = row.m_funcType == 0 || QVUIDataMgr::Instance()->GetActivityOpenLv(row.m_funcType);
    m_CurrentDialog = Chat(open ? row.m_normalChatId : row.m_speChat);
    if (s == State::TaskPathfinding && QVSceneDataMgr::npcId == row.m_id && row.m_funcType != 0) {
      // The pathfinding target is used up here, so a later approach is not taken for the same
      // errand.
      QVSceneDataMgr::npcId = 0;
      // A function that is not open yet gets its lines without a follow-up.
      ShowDialog(m_CurrentDialog, open ? std::function<void()>([this] { OnHandleOpenActive(); }) : nullptr);
      return;
    }
    if (QVSceneDataMgr::playerState != State::TaskPathfinding) QVSceneDataMgr::playerState = State::Normal;
  }
  if (QVInteractionController* buttons = QVInteractionController::Instance())
    buttons->ShowInteractionBtn(ShowPoint(), Kind::Dialog, [this] { OnHandleDialog(); });
  else
    engine::Debug::LogWarning("QVNpc: no interaction buttons on this map; the talk button is not shown");
}

// The follow-up is worked out anew from the current quest, since time may pass between showing the
// button and its press. The lines are those TargetInteraction stored.
void QVNpc::OnHandleDialog() {
  if (!m_LocalNpcData) return;
  Change<QVNpc_DialogState>();
  std::function<void()> follow;
  if (std::optional<QVMainTask> task = TaskOfThisNpc()) {
    if (task->conditionType == SceneData::ConditionType_02) {
      ListenVisit(true);
      SendVisit();
      return;  // the bubble waits for the reply
    }
    if (IsBattleQuest(task->conditionType)) follow = [this] { OnHandleBattle(); };
    else if (task->conditionType == SceneData::ConditionType_05) follow = [this] { OnHandleSubmitPet(); };
    else follow = [this] { OnHandleVisitNpc(); };
  } else {
    const std::int32_t func = m_LocalNpcData->m_funcType;
    if (func != 0 && QVUIDataMgr::Instance()->GetActivityOpenLv(func)) follow = [this] { OnHandleOpenActive(); };
  }
  ShowDialog(m_CurrentDialog, std::move(follow));
}

void QVNpc::SendVisit() { QVSceneDataMgr::SendVisitNpcMessage(m_LocalNpcData ? m_LocalNpcData->m_id : m_NpcId); }

void QVNpc::ListenVisit(bool on) {
  // Repeated calls with the same value do nothing, so a second press before the reply does not
  // register twice.
  if (on == m_listeningVisit) return;
  m_listeningVisit = on;
  if (!on) return m_visitReply.Stop();
  // A refused visit keeps listening for the next visit reply.
  m_visitReply
      .OnDone(ProtocolId::E_VisitNPCCS_2010,
              [this] {
                ShowDialog(m_CurrentDialog, [this] { OnHandleVisitNpc(); });
                ListenVisit(false);
              })
      .Listen(this);
}

void QVNpc::DelaySetPlayerState() { StartCoroutine(DelaySetPlayerStateRoutine()); }

// Gives the trainer back after half a second, as ready to fish inside a fishing area and as normal
// elsewhere.
engine::Routine QVNpc::DelaySetPlayerStateRoutine() {
  co_await engine::WaitForSeconds(0.5f);
  QVSceneDataMgr::playerState =
      QVSceneDataMgr::CheckAreaTypeIfFishing(0) ? State::FishingReady : State::Normal;
}

void QVNpc::OnHandleVisitNpc() {
  std::optional<QVMainTask> task = QVTaskView::Get().CurrentMainTask();
  if (!task) return;
  // An unfinished quest is not completed; the trainer is only released from the talk.
  if (!task->done) return DelaySetPlayerState();
  QVTaskView::Get().CompleteTask(task->task);
}

void QVNpc::OnHandleSubmitPet() {
  std::optional<QVMainTask> task = QVTaskView::Get().CurrentMainTask();
  if (!task) return;
  if (!task->done) return DelaySetPlayerState();
  QVTaskScreens::Get().SubmitCreatures(task->task.targetId, task->task.target, task->task.id);
}

void QVNpc::OnHandleOpenActive() {
  if (m_LocalNpcData) QVUIDataMgr::Instance()->OpenUI(m_LocalNpcData->m_funcType);
  QVSceneDataMgr::playerState = State::Normal;
}

void QVNpc::OnHandleBacking() {
  if (QVSceneMgr::Instance) QVSceneMgr::Instance->PlayCurrentSceneBgmRes(true);
  // Set before BackBasePos, which reads it to decide whether the trainer is pushed back.
  QVSceneDataMgr::playerState = State::Backing;
  BackBasePos();
}

void QVNpc::TargetEnter(engine::Transform* trainer) {
  if (!trainer || !m_LocalNpcData) return;
  QVSceneDataMgr::currentInteraction = this;
  QVSceneDataMgr::playerState = State::EnterBattle;
  // The run goes to where the trainer stands now; the target is not updated while the NPC waits
  // and runs.
  m_TargetPos = trainer->position();
  if (QVInteractionController* buttons = QVInteractionController::Instance())
    buttons->ShowInteractionBtn(ShowPoint(), Kind::TriggerEvent, nullptr);
  QVLockScreenWindow::Create(kBlockLockSeconds);
  // Keeps the dialog state from falling back to idle during the one-second wait when the trainer
  // is more than 3 units away.
  isBlock = true;
  Change<QVNpc_DialogState>();
  QVSoundMgr::PlayBgMsc("enemyAppear_bg", true);
  StartCoroutine("DelayMoveToTarget", DelayMoveToTarget());
}

engine::Routine QVNpc::DelayMoveToTarget() {
  co_await engine::WaitForSeconds(1.0f);
  if (QVInteractionController* buttons = QVInteractionController::Instance()) buttons->HideInteractionBtn(true);
  m_StopDistance = kBlockStopDistance;
  // Marks the run as a charge, so that its end leads to StartBlockEvent and not to the homecoming.
  m_IsReturn = false;
  Change<QVNpc_RunState>();
}

void QVNpc::StartBlockEvent() {
  Change<QVNpc_DialogState>();
  if (CheckCondition()) HanldeBlockEvent();
}

// Returns true when a battle may start; otherwise it shows the first unmet reason and lets the
// follow-up send the trainer back. The row must be present. Champions are judged by their placed
// creatures alone; others by the barrier, then action points, then the team. With a cost of 6,
// having 5 points fails and having 6 passes.
bool QVNpc::CheckCondition() {
  const auto& row = *m_LocalNpcData;
  std::vector<std::string> lines;
  if (row.m_type == QVSceneDataMgr::NpcType_Champion) {
    const bool placed = QVPveView::Get().ChampionRoadHasPet();
    const bool allDead = QVPveView::Get().ChampionRoadAllDead();
    if (placed && !allDead) return true;
    lines = {qvui::T(placed ? "CHAMPION_ALLPET_DEATH" : "CHAMPION_NOPET_ON")};
  } else if (BarrierMet()) {
    if (QVPlayer::sharedInstance()->GetAp() < row.m_apCost) lines = {qvui::T("Dialog_ApCondition")};
    else if (!QVTeamsData::SharedInstance()->IsPveFormationUsable()) lines = {qvui::T("Dialog_PetCondition")};
    else return true;
  } else {
    lines = Chat(row.m_npcBarrierChatId);
  }
  ShowDialog(lines, [this] { OnHandleBacking(); });
  return false;
}

void QVNpc::HanldeBlockEvent() {
  const auto& row = *m_LocalNpcData;
  QVActivityScreens::Get().CloseNoticesWindow();
  std::optional<QVMainTask> task = QVTaskView::Get().CurrentMainTask();
  std::vector<std::string> lines;
  std::function<void()> follow;
  // Only the quest's condition target counts here; an NPC that merely completes the quest is
  // handled by its type below.
  if (task && task->conditionArgs == row.m_id) {
    lines = Chat(task->questDialogMiddle != 0 ? task->questDialogMiddle : row.m_battleChatId);
    if (lines.empty()) {
      QVBattleManager::OnNpcBattle(row);
      return;
    }
    follow = [this] { OnHandleBattle(); };
  } else if (row.m_type == QVSceneDataMgr::NpcType_Battle || row.m_type == QVSceneDataMgr::NpcType_Champion) {
    lines = Chat(row.m_battleChatId);
    follow = [this] { OnHandleBattle(); };
  } else {
    lines = Chat(row.m_normalChatId);
    follow = [this] { OnHandleBacking(); };
  }
  ShowDialog(lines, std::move(follow));
}

void QVNpc::OnHandleBattle() {
  // The flag keeps repeated battles from registering the handler twice, and registering comes
  // before the battle starts so that its end is heard.
  if (!m_listeningBattle) {
    m_listeningBattle = true;
    events::Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] { BattleOver(); });
  }
  if (m_LocalNpcData->m_type == QVSceneDataMgr::NpcType_Champion) {
    // The champion road's opponents derive from this class with their own battle.
    engine::Debug::LogWarning("QVNpc: champion road battles come with the champion road");
    return;
  }
  QVBattleManager::OnNpcBattle(*m_LocalNpcData);
}

void QVNpc::BattleOver() {
  // The handler serves one battle; OnHandleBattle registers it again for the next.
  if (m_listeningBattle) events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
  m_listeningBattle = false;
  if (!QVBattleDataMgr::SharedInstance()->m_battleIsWin) {
    // After a defeat the state comes first, so that BackBasePos also pushes the trainer back.
    QVSceneDataMgr::playerState = State::Backing;
    BackBasePos();
    return;
  }
  std::optional<QVMainTask> task = QVTaskView::Get().CurrentMainTask();
  if (task && task->conditionArgs == m_LocalNpcData->m_id) {
    QVTaskView::Get().CompleteTask(task->task);
  } else {
    BackBasePos();
    QVSceneDataMgr::playerState = State::Normal;
  }
  if (QVShowPlayerInfo* hud = QVShowPlayerInfo::Instance) hud->ChangeShowNameColor(m_LocalNpcData->m_id);
  if (m_CurrentCruiseMode == CruiseMode::Normal) {
    QVSceneDataMgr::playerState = State::Normal;
    BackBasePos();
  }
}

// Runs as the callback of the push-back message. Missing action points are dealt with first, so
// the quest window opens only for a trainer who could pay.
void QVNpc::PlayerBackToBasePos() {
  if (!m_LocalNpcData) return;
  if (QVPlayer::sharedInstance()->GetAp() < m_LocalNpcData->m_apCost) {
    QVScreens::Get().ShowBuyAp();
    return;
  }
  // The id is compared as text by its leading digits: 110512 matches, 211051 does not.
  if (!BarrierMet() && std::to_string(m_NpcId).starts_with("1105")) {
    QVTaskScreens::Get().OpenTaskWindow();
  }
}
