// The caught state of a wild creature: the ball flies, the creature fades
// into it, the ball shakes three or four times, and then either the capture
// (the new-creature window, after which the creature leaves the battle as if
// it had fainted) or the escape (the creature comes back and the player's
// side loses its turn). The server has already decided which; this only
// plays it.

#include <algorithm>
#include <array>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_character_entity_states.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_creature_screens.h"
#include "client/core/qv_sound_mgr.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_waiting_window.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

constexpr const char* kThrowEffectPrefix = "Effects/Common/VX_Eff_ZumiBall/VX_Eff_ZumiBall_Catch";
constexpr const char* kBallModelPrefix = "Prefabs/Item/Models/VX_Other_";
// Path of the ball inside the throw effect; it is switched off when the separate ball model takes
// its place.
constexpr const char* kEffectOwnBall = "zhuaguai/VX_Other_ZumiBall";
constexpr const char* kCaptureEffect = "Effects/Common/VX_Eff_ZumiBall_05";
constexpr const char* kEscapeEffect = "Effects/Common/VX_Eff_ZumiBall_06";
constexpr const char* kFadeShader = "VN/Transparent/SimpleAlphaZon";
constexpr const char* kBodyShader = "VN/SimpleDiffuse";
constexpr const char* kSoundPackage = "base";
// Below this player level the new-creature window gets no release answer.
constexpr std::int32_t kLevelWithReleaseButton = 6;

using Colour = std::array<float, 4>;
constexpr Colour kWhite{1, 1, 1, 1};

// The ball word of the assets: each named ball past the Baby Ball has its
// own; the Baby Ball, the unnamed 100200005 and anything else use ZumiBall.
std::string BallWord(std::int32_t ballId) {
  // The word completes both the throw effect's path and the model's path, so an entry needs both
  // assets. For example, 100200003 gives VX_Eff_ZumiBall_CatchGreatBall and VX_Other_GreatBall.
  static constexpr std::pair<std::int32_t, const char*> kBalls[] = {
      {100200002, "UltraBall"},   {100200003, "GreatBall"},  {100200004, "MasterBall"}, {100200006, "LureBall"},
      {100200007, "TimerBall"},   {100200008, "QuickBall"},  {100200009, "DreamBall"},  {100200010, "FastBall"},
      {100200011, "LevelBall"},   {100200012, "DuskBall"},   {100200013, "MoonBall"},   {100200014, "HeavyBall"},
      {100200015, "CherishBall"}, {100200016, "DiveBall"},   {100200017, "NestBall"},   {100200018, "ParkBall"},
      {100200019, "HealBall"},    {100200020, "PremierBall"}, {100200021, "NetBall"},   {100200022, "LuxuryBall"},
      {100200023, "LoveBall"}};
  for (const auto& [id, word] : kBalls)
    if (id == ballId) return word;
  return "ZumiBall";
}

// A packaged prefab instantiated under `parent`; nullptr (logged) when the
// asset is missing, which only costs the picture.
engine::GameObject* CreateFromPackage(const std::string& path, engine::GameObject* parent) {
  engine::GameObject* original = engine::Resources::Load(path);
  engine::GameObject* made = original ? engine::Instantiate(original, parent) : nullptr;
  if (!made) engine::Debug::LogWarning("Catch: asset missing, not shown: " + path);
  return made;
}

void PlaySound(const char* clip) { QVSoundMgr::PlaySeByBigPackage(clip, kSoundPackage); }

void SetShaderAndColour(const std::vector<QVMaterial*>& materials, const char* shader, Colour colour) {
  for (QVMaterial* m : materials) {
    m->shader = shader;
    m->color = colour;
  }
}

// The pointers lead into the renderers' own material lists and hold only as long as the renderers
// do. Renderers that are gone are skipped.
std::vector<QVMaterial*> MaterialsOf(const std::vector<engine::Handle<QVRenderer>>& renderers) {
  std::vector<QVMaterial*> out;
  for (const auto& r : renderers)
    if (QVRenderer* renderer = r.Get())
      for (QVMaterial& m : renderer->materials) out.push_back(&m);
  return out;
}

Colour Lerp(Colour from, Colour to, float t) {
  // The clamp keeps a long frame from overshooting: at 1.2 the result is exactly the target. From
  // alpha 1 to 0, a t of 0.25 gives 0.75.
  t = std::clamp(t, 0.0f, 1.0f);
  Colour c{};
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = from[i] + (to[i] - from[i]) * t;
  return c;
}

}  // namespace

// The state is set even when nothing can be played. Stopping the routine by name first keeps two
// catches from running on the same creature.
void QVCharacterEntity::BeCatchedStateEnter() {
  SetBattleState(QVEntityBattleState::E_BE_CATCHING);
  StopCoroutine("BeCatchedProc");
  if (gameObject() && gameObject()->activeInHierarchy()) {
    StartCoroutine("BeCatchedProc", BeCatchedProc());
  } else {
    engine::Debug::LogError("BeCatchedStateEnter: " + m_characterName + " is not on the stage; no catch played");
  }
}

// Runs over many frames, and objects may be destroyed during a wait. They are therefore held by
// handles and asked for again after waiting; a missing picture skips its step while sounds and
// timing go on.
engine::Routine QVCharacterEntity::BeCatchedProc() {
  // A copy, so the outcome cannot change while the routine waits. Without a reply, a default one
  // is used.
  const protocol::CatchPetSC reply = m_catchVxInfo.value_or(protocol::CatchPetSC{});
  const std::string word = BallWord(m_currCatchBallId);
  engine::GameObject* parent = gameObject()->parent();

  // 1. The throw.
  engine::Handle<engine::GameObject> throwEffect = CreateFromPackage(kThrowEffectPrefix + word, parent);
  if (engine::GameObject* effect = throwEffect.Get()) {
    effect->transform().localPosition = {-2.8f, 0, 0};
    effect->transform().localScale = engine::Vector3::one();
    effect->SetActive(true);
    // The five seconds outlast the effect's last use in step 3, which comes after about 1.7 + 0.5
    // + 1.2 = 3.4 seconds.
    QVGOKillSelf::Create(effect, 5.0f);
  }
  PlaySound("VX_SE_Petball_Catch_Throw");
  co_await engine::WaitForSeconds(1.7f);

  // 2. The creature fades into the ball.
  if (m_SMRendererArr.empty()) {
    // Without skinned renderers there is nothing to fade, so the creature disappears at once.
    Hide(true);
  } else {
    SetShaderAndColour(MaterialsOf(m_SMRendererArr), kFadeShader, kWhite);
    Colour colour = kWhite;
    float elapsed = 0;
    for (;;) {
      // Time counts double, so the fade takes about half a second.
      elapsed += engine::Time::deltaTime() * 2;
      // The materials are collected anew in each frame, because a renderer may have gone since the
      // last one.
      for (QVMaterial* m : MaterialsOf(m_SMRendererArr)) m->color = colour;
      colour = Lerp(kWhite, {1, 1, 1, 0}, elapsed);
      // The last colour worked out is not put on any more; hiding the creature completes the fade.
      if (elapsed > 1) break;
      co_await engine::NextFrame();
    }
    Hide(true);
  }
  co_await engine::WaitForSeconds(1.2f);

  // 3. The ball lands.
  if (engine::GameObject* effect = throwEffect.Get())
    if (engine::GameObject* ownBall = effect->Find(kEffectOwnBall)) ownBall->SetActive(false);
  // The model hangs under the creature's own object, not beside it as the throw effect does, so
  // its position is relative to the creature.
  engine::Handle<engine::GameObject> ball = CreateFromPackage(kBallModelPrefix + word, gameObject());
  if (engine::GameObject* b = ball.Get()) {
    b->transform().localPosition = {-0.48f, 0, 0};
    b->transform().SetLocalEulerAngles({0, 90, 0});
    b->transform().localScale = {0.7f, 0.7f, 0.7f};
    b->SetActive(true);
  }
  // Purely visual: the engine's own random, never the battle's.
  std::int32_t shakes = engine::Random::Range(2, 4);
  co_await engine::WaitForSeconds(0.5f);

  // 4. Shakes, count + 1 of them.
  do {
    if (engine::GameObject* b = ball.Get()) QVModelUtils::PlayAnimation(b, "Shake", false);
    co_await engine::WaitForSeconds(0.3f);
    PlaySound("VX_SE_Petball_Shake");
    co_await engine::WaitForSeconds(1.2f);
    // The test comes after the body, so a start of 2 runs with 2, 1 and 0 and gives three shakes,
    // and a start of 3 gives four. At 1.5 seconds each, that makes 4.5 or 6 seconds.
    --shakes;
  } while (shakes >= 0);

  // The server's answer is first used here; up to this point a capture and an escape look the
  // same.
  if (reply.catchRs) {
    // 5. Capture.
    co_await engine::WaitForSeconds(1.0f);
    if (engine::GameObject* effect = CreateFromPackage(kCaptureEffect, gameObject())) effect->SetActive(true);
    PlaySound("VX_SE_Petball_Catch_Succ");
    if (engine::GameObject* b = ball.Get()) {
      std::vector<QVMaterial*> ballMaterials;
      for (QVRenderer* r : b->GetComponentsInChildren<QVRenderer>(true))
        if (r->type == QVRenderer::Type::SkinnedMesh)
          if (QVMaterial* m = r->material()) ballMaterials.push_back(m);
      SetShaderAndColour(ballMaterials, kFadeShader, kWhite);
      Colour colour = kWhite;
      float elapsed = 0;
      for (;;) {
        elapsed += engine::Time::deltaTime() * 2;
        // The material pointers were collected once and belong to the ball, so they may be used
        // only while the ball exists.
        if (ball.Get())
          for (QVMaterial* m : ballMaterials) m->color = colour;
        // The ball darkens slightly to a light grey and stays opaque, since alpha remains 1.
        colour = Lerp(kWhite, {0.8f, 0.8f, 0.8f, 1}, elapsed);
        if (elapsed > 1) break;
        co_await engine::NextFrame();
      }
    }
    events::Messenger::Broadcast<QVCharacterEntity*, bool>(QVMacro::CST_BATTLE_SHOW_HP_BAR, this, false);
    // The catch is the player's doing, though the line names only the caught one.
    QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_023", MarkupName()), nullptr,
                                QVBattleEntityManager::GetCurrPlayerEntity());
    co_await engine::WaitForSeconds(1.0f);

    // The server's id has to be in the card before the window receives it.
    if (m_cardInfo) m_cardInfo->id = reply.cardId;
    // The lock goes before the window opens, because the player has to answer it.
    QVLockScreenWindow::Hide();
    // Cleared before the window is shown. Clearing it afterwards could wipe out a quick answer,
    // and the wait below would not end.
    m_isCatchedProcFinished = false;
    bool asked = false;
    if (m_cardInfo) {
      const QVPlayer* player = QVPlayer::sharedInstance();
      const bool releasable = player && player->GetLv() >= kLevelWithReleaseButton;
      // The window's answers may come after this creature is gone; through the handle they then do
      // nothing.
      engine::Handle<QVCharacterEntity> self = this;
      auto answer = [self](void (QVCharacterEntity::*method)()) {
        return [self, method] {
          if (QVCharacterEntity* c = self.Get()) (c->*method)();
        };
      };
      asked = QVCreatureScreens::Get().ShowGetCharacterWindow(*m_cardInfo, m_characterName,
                                                      answer(&QVCharacterEntity::RenameVX),
                                                      releasable ? answer(&QVCharacterEntity::FreeVX) : CatchAnswer{},
                                                      reply.isToMail);
    }
    // Without a card, or when the window was not shown, no answer will come from it, so the rename
    // path is started directly.
    if (!asked) RenameVX();
    co_await engine::WaitUntil([this] { return m_isCatchedProcFinished; });

    // The creature leaves the attacker queue and the entity list and loses its effects before its
    // end is announced, so listeners find it already out of the battle.
    QVBattleDataMgr::SharedInstance()->RemoveAttackerQueueByEntity(this);
    RemoveFromEntityList();
    ClearAllBuffers();
    events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_I_AM_DEAD, this);
    // The model is destroyed with a delay of 7 seconds, so it outlasts this routine.
    if (engine::GameObject* model = m_avatar.Get()) engine::Destroy(model, 7.0f);
    QVLockScreenWindow::Hide();
    co_return;
  }

  // 6. Escape.
  QVGameUtils::ShowBattleTips(uikit::Localization::Get("BATTLE_DLG_026"), nullptr);
  engine::Handle<engine::GameObject> escapeEffect = CreateFromPackage(kEscapeEffect, gameObject());
  if (engine::GameObject* effect = escapeEffect.Get()) effect->SetActive(true);
  co_await engine::WaitForSeconds(0.5f);
  if (engine::GameObject* b = ball.Get()) QVModelUtils::PlayAnimation(b, "Open", false);
  PlaySound("VX_SE_Petball_Catch_Fail");
  co_await engine::WaitForSeconds(0.5f);
  // The ball hangs under the creature, so it is removed before the creature is shown again.
  if (engine::GameObject* b = ball.Get()) engine::Destroy(b);
  co_await engine::WaitForSeconds(0.1f);

  Hide(false);
  // Leaves the caught state for the one the creature was in before the throw.
  m_stateMachine.ChangeToPrevState();
  // Materials carry no names here: a part counts as the body by its object's name.
  for (const auto& r : m_SMRendererArr) {
    QVRenderer* renderer = r.Get();
    if (!renderer) continue;
    const bool body = renderer->gameObject() && renderer->gameObject()->name().find("Body") != std::string::npos;
    for (QVMaterial& m : renderer->materials) {
      // Undoes the shader change of step 2. The body gets its solid shader back, while other parts
      // stay on the transparent one.
      m.shader = body ? kBodyShader : kFadeShader;
      // Parts on the transparent shader need alpha 1 again, or they would stay as faint as the
      // fade left them.
      if (!body) m.color = kWhite;
    }
  }
  if (engine::GameObject* effect = escapeEffect.Get()) QVGOKillSelf::Create(effect, 0.5f);
  co_await engine::WaitForSeconds(0.5f);
  // Sent once the creature is back in view; this is how the player's side loses its turn. The
  // screen lock is lifted after it.
  events::Messenger::Broadcast<>(QVMacro::BATTLE_PLAYER_SKIP_THIS_TURN);
  QVLockScreenWindow::Hide();
}
