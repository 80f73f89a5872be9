/*
 * Takes the player from a request to fight to a running battle scene and back. An entry checks its
 * conditions, keeps what the battle needs in members, and plays the flash, sends a request or does
 * both. Where a battle has both, the flash's end and the server's reply look at those members and
 * m_isStartFlashScreen to decide which of them launches. QVInstanceItem::GoBattle takes over from
 * there. CST_BATTLE_OPEN_SCENE later builds the scene from the store's m_currInstanceInfo, and
 * DoCloseScene takes it down, also when opening failed.
 */
#include "client/battle/qv_battle_manager.h"

#include <fmt/format.h>

#include "client/app/qv_ext_res_download.h"
#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/presentation/qv_battle_item_mgr.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle/flow/qv_game_entity_utils.h"
#include "client/battle/qv_instance_item.h"
#include "client/battle/flow/qv_real_pvp_turn_clock.h"
#include "client/battle/presentation/qv_z_skill_camera_ctrl.h"
#include "client/battle/rules/qv_battle_team_source.h"
#include "client/config/qv_scene_rows.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_map_view.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_player_view.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_world_screens.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/tween/tween.h"
#include "platform/uikit/localization.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;

constexpr const char* kPvpMap = "VX_BattleScene_PVPArea";
constexpr const char* kEffPvpArena = "Effects/Maps/VX_Eff_SceneEff_PVPArena";
constexpr const char* kEffForest = "Effects/Maps/VX_Eff_SceneEff_Forest";
constexpr const char* kEffBeach = "Effects/Maps/VX_Eff_SceneEff_Beach";

QVBattleDataMgr& Store() { return *QVBattleDataMgr::SharedInstance(); }
const QVBattleCreatureSource& Source() { return QVBattleCreatureSource::Current(); }
const QVBattleTeamSource& Teams() { return QVBattleTeamSource::Current(); }

std::int32_t Id(ProtocolId id) { return static_cast<std::int32_t>(id); }

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Extra resources must be downloaded first: the caller's transition is undone.
bool NeedDownload() {
  // Without a download manager nothing is held back. When resources are missing the close
  // broadcast goes out even though no battle scene was opened, so CloseScene must cope with having
  // no battle root.
  QVExternalResDownloadDataMgr* res = QVExternalResDownloadDataMgr::SharedInstance();
  if (!res || !res->CheckIfNeedDownloadByLv()) return false;
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  return true;
}

std::vector<protocol::CardFightingCapacity> PveFights() {
  return QVGameEntityUtils::GetCharacterPowerList(Teams().GetPveTeamCardList());
}

void Place(engine::GameObject* go, engine::Vector3 position, engine::Vector3 euler = {}) {
  go->transform().localPosition = position;
  go->transform().SetLocalEulerAngles(euler);
  go->transform().localScale = engine::Vector3::one();
}

std::string MapBundlePath(const std::string& name) { return fmt::format("/AssetBundles/Maps/{}.assetbundle", name); }

// The bundle's main asset instantiated under the parent once per placement,
// materials re-bound; the bundle is let go keeping the copies. Empty when the
// bundle is missing (`required`: logged as an error, else skipped quietly).
std::vector<engine::GameObject*> InstantiateFromBundle(const std::string& bundlePath, engine::GameObject* parent,
                                                       const std::vector<std::pair<engine::Vector3, engine::Vector3>>& at,
                                                       bool required) {
  std::vector<engine::GameObject*> made;
  // Only an optional bundle is looked for first. A missing required one goes on to
  // CreateAssetBundle, whose empty result leads to the error log below; both cases return an empty
  // list.
  if (!required && !engine::Resources::FileExists(QVFileUtils::GetFilePath(bundlePath, "", true))) return made;
  QVModelUtils::EnsureComponentKinds();  // stage layouts hold renderers and model parts
  std::shared_ptr<engine::AssetBundle> bundle = QVFileUtils::CreateAssetBundle(bundlePath);
  if (!bundle) {
    engine::Debug::LogError("Battle scene bundle not loaded: " + bundlePath);
    return made;
  }
  std::shared_ptr<engine::Asset> asset = bundle->LoadMainAsset();
  if (asset && asset->gameObject()) {
    for (const auto& [position, euler] : at) {
      engine::GameObject* go = engine::Instantiate(asset->gameObject(), parent);
      Place(go, position, euler);
      go->SetActive(true);
      QVModelUtils::MeshRendererResetMaterialsInChrildren(go);
      made.push_back(go);
    }
  } else {
    engine::Debug::LogError("Battle scene bundle has no object to show: " + bundlePath);
  }
  // With true instead, the loaded meshes and materials would go as well, and the copies made above
  // still use them.
  bundle->Unload(false);
  return made;
}

}  // namespace

// ---- lifecycle ----

void QVBattleManager::Awake() {
  // The static entries reach the manager through m_self, so they do nothing until this has run.
  m_self = this;
  engine::DontDestroyOnLoad(gameObject());
  // Invoke in OnEnemyAppeared finds the method by this text, so the two names must stay the same.
  BindMethod("AskLastFieldBattle", &QVBattleManager::AskLastFieldBattle);
  using events::Messenger;
  Messenger::AddListener(QVMacro::CST_BATTLE_OPEN_SCENE, this, &QVBattleManager::OpenScene);
  Messenger::AddListener(QVMacro::CST_BATTLE_CLOSE_SCENE, this, &QVBattleManager::CloseScene);
  Messenger::AddListener(QVMacro::CST_BATTLE_CLOSE_SCENE_WITHOUT_CHECKING, this,
                         &QVBattleManager::CloseSceneWithoutCheckFormation);
  DeclareReplies();
  m_flashScreenScript = QVTriggerVxScreenFlash::Create(nullptr);
  m_flashScreenScript->Hide();
}

void QVBattleManager::OnDestroy() {
  // A newer manager may have put itself in m_self already, and the old one's end must not clear
  // that.
  if (m_self == this) m_self = nullptr;
  using events::Messenger;
  Messenger::RemoveListener(QVMacro::CST_BATTLE_OPEN_SCENE, this, &QVBattleManager::OpenScene);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_CLOSE_SCENE, this, &QVBattleManager::CloseScene);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_CLOSE_SCENE_WITHOUT_CHECKING, this,
                            &QVBattleManager::CloseSceneWithoutCheckFormation);
  m_replies.Stop();
}

// ---- static entries ----

void QVBattleManager::OnTriggerVX(const std::string& appearType) {
  if (m_self) m_self->_OnTriggerVX(appearType);
}
void QVBattleManager::OnHuntingVX(const protocol::Enemy& enemy) {
  if (m_self) m_self->_OnHuntingVX(enemy);
}
void QVBattleManager::OnFishingVX(const protocol::Enemy& enemy) {
  if (m_self) m_self->_OnFishingVX(enemy);
}
bool QVBattleManager::OnNpcBattle(const LocalDataProto::QVLocalNpc& npc) { return m_self && m_self->_OnNpcBattle(npc); }
void QVBattleManager::OnNpcBattleWithTansition(const LocalDataProto::QVLocalNpc& npc) {
  if (m_self) m_self->_OnNpcBattle(npc);
}
void QVBattleManager::OnNormalPvpBattle(const std::vector<protocol::Card>& playerCards,
                                        const std::vector<protocol::Card>& enemyCardList, std::int64_t targetId,
                                        const std::string& targetName) {
  if (m_self) m_self->_OnNormalPvpBattle(playerCards, enemyCardList, targetId, targetName);
}
void QVBattleManager::OnChampionBattle(std::int32_t levelId, const std::vector<protocol::Card>& playerCards,
                                       const protocol::ChampionTarget& target) {
  if (m_self) m_self->_OnChampionBattle(levelId, playerCards, target);
}
void QVBattleManager::OnMythicalAnimalBattle(const protocol::DogzTrialStartBattleSC& info) {
  if (m_self) m_self->_OnMythicalAnimalBattle(info);
}
void QVBattleManager::OnUnionPveBattle(const LocalDataProto::QVLocalGuildPveData& record,
                                       std::optional<std::int32_t> maxTurnCount) {
  if (m_self) m_self->_OnUnionPveBattle(record, maxTurnCount);
}
// Points into the static record itself, not to a copy, so the next union battle changes what the
// pointer shows. Null while no record is held.
const LocalDataProto::QVLocalGuildPveData* QVBattleManager::GetUnionPveLocalData() {
  return QVBattleEntityManager::m_localUnionPveData ? &*QVBattleEntityManager::m_localUnionPveData : nullptr;
}

// ---- flash ----

void QVBattleManager::ShowFlash(void (QVBattleManager::*onFinished)()) {
  // The flash object can be gone while the manager, kept across scene loads, lives on, so it is
  // checked and made again.
  if (!m_flashScreenScript) m_flashScreenScript = QVTriggerVxScreenFlash::Create(nullptr);
  // The callback holds a handle rather than `this`, so a flash that ends after the manager was
  // destroyed calls nothing.
  engine::Handle<QVBattleManager> self(this);
  m_flashScreenScript->Show([self, onFinished] {
    if (QVBattleManager* manager = self.Get()) (manager->*onFinished)();
  });
}

void QVBattleManager::HideFlashScreen() {
  if (m_flashScreenScript) m_flashScreenScript->Hide();
}

// ---- wild encounter ----

void QVBattleManager::_OnTriggerVX(const std::string& appearType) {
  if (!QVPlayer::sharedInstance()->IsEnoughTiredTrigVX()) return;
  if (NeedDownload()) return;
  // A trigger during a running flash is dropped before m_currAppearedVxInfo is reset below;
  // otherwise it would throw away a reply that came early and waits for the flash to end.
  if (m_isStartFlashScreen) return;
  m_currAppearedVxInfo.reset();
  m_isStartFlashScreen = true;
  QVSoundMgr::PlayBgMsc(kBattleMusic, true);
  ShowFlash(&QVBattleManager::FieldFlashEnd);
  // From here on the next EnemyAppearedSC answers this request; with the flag still set
  // OnEnemyAppeared would take it for a leftover battle and ask the player first.
  Store().m_isNeedToCheckLastFieldBattle = false;
  protocol::EnemyAppearedCS req;
  req.appearType = appearType;
  req.fights = PveFights();
  HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_APPEAR_PET_2007), req);
}

// One half of a meeting with OnEnemyAppeared. If the reply came during the flash, the battle
// launches here. If not, this only lowers m_isStartFlashScreen and leaves the flash unhidden, and
// the reply hides it and launches when it arrives.
void QVBattleManager::FieldFlashEnd() {
  m_isStartFlashScreen = false;
  if (!m_currAppearedVxInfo) return;
  HideFlashScreen();
  LaunchFieldBattle();
}

void QVBattleManager::LaunchFieldBattle() {
  if (!m_currAppearedVxInfo) return;
  // Moving the value out leaves the optional engaged, so reset() is needed too. It comes before
  // GoBattle, so that a later flash end or question window finds nothing to launch a second time.
  const protocol::EnemyAppearedSC reply = std::move(*m_currAppearedVxInfo);
  m_currAppearedVxInfo.reset();
  QVInstanceItem::GoBattle(reply);
}

void QVBattleManager::AskLastFieldBattle() {
  if (!m_currAppearedVxInfo) return;
  // Stays empty when the reply lists no enemy or the species has no row; the question is then
  // shown without a name.
  std::string species;
  if (!m_currAppearedVxInfo->enemy.empty()) {
    if (const auto* row = Source().GetLocalCharacter(m_currAppearedVxInfo->enemy.front().petId)) species = row->m_name;
  }
  // The reply stays in m_currAppearedVxInfo while the question is open; a new wild encounter
  // started meanwhile resets it, and LaunchFieldBattle then finds the old one gone.
  engine::Handle<QVBattleManager> self(this);
  QVQueryWindow::ShowQueryWindow(
      uikit::Localization::Get("TIP"), uikit::Localization::Format("BATTLE_TIP_0020", species), "", "",
      [self] {
        if (QVBattleManager* manager = self.Get()) manager->LaunchFieldBattle();
      },
      nullptr);
}

// ---- hunting and fishing ----

void QVBattleManager::_OnHuntingVX(const protocol::Enemy& enemy) {
  if (!Teams().IsPveFormationUsable()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("BATTLE_TIP_017"));
    return;
  }
  if (NeedDownload()) return;
  if (m_isStartFlashScreen) return;
  // The enemy is known before the request goes out, so the flash's end has all it needs and
  // launches without waiting for the reply.
  m_currHuntingVxInfo = enemy;
  m_isStartFlashScreen = true;
  Store().m_isHunting = true;
  QVSoundMgr::PlayBgMsc(kBattleMusic, true);
  ShowFlash(&QVBattleManager::HuntingFlashEnd);
  protocol::StartHuntingCS req;
  req.enemyPId = enemy.id;
  req.fights = PveFights();
  HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_HUNTDETECT_BATTLE_2022), req);
}

// Called by the flash's end and possibly by the reply to the hunting request. A reply during the
// flash is held off by m_isStartFlashScreen, and one after it finds m_currHuntingVxInfo already
// emptied here, so the battle starts once.
void QVBattleManager::HuntingFlashEnd() {
  m_isStartFlashScreen = false;
  if (!m_currHuntingVxInfo) return;
  HideFlashScreen();
  const protocol::Enemy enemy = std::move(*m_currHuntingVxInfo);
  m_currHuntingVxInfo.reset();
  QVInstanceItem::GoBattle(enemy, true, true, false);
}

void QVBattleManager::_OnFishingVX(const protocol::Enemy& enemy) {
  if (!Teams().IsPveFormationUsable()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("BATTLE_TIP_017"));
    events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
    return;
  }
  if (NeedDownload()) return;
  if (m_isStartFlashScreen) return;
  // Shares the member the hunting entry uses. No request is sent, so the flash's end alone
  // launches. m_isFishing outlives the launch: AssembleNormalScene reads it to choose the beach
  // and then clears it.
  m_currHuntingVxInfo = enemy;
  m_isFishing = true;
  m_isStartFlashScreen = true;
  QVSoundMgr::PlayBgMsc(kBattleMusic, true);
  ShowFlash(&QVBattleManager::FishingFlashEnd);
}

void QVBattleManager::FishingFlashEnd() {
  m_isStartFlashScreen = false;
  if (!m_currHuntingVxInfo) return;
  HideFlashScreen();
  const protocol::Enemy enemy = std::move(*m_currHuntingVxInfo);
  m_currHuntingVxInfo.reset();
  QVInstanceItem::GoBattle(enemy, false, true, false);
}

// ---- NPC battle ----

bool QVBattleManager::NpcBattleAllowed(const LocalDataProto::QVLocalNpc& npc, bool broadcastOnTeamOrTicket) {
  auto refuse = [&](const std::string& text) {
    QVPopupWindow::ShowPopupWindow(text);
    if (broadcastOnTeamOrTicket) events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
    return false;
  };
  if (!Teams().IsPveFormationUsable()) return refuse(uikit::Localization::Get("BATTLE_TIP_017"));
  const std::int32_t ap = QVPlayerView::Get().Ap();
  // The cost is checked for a four-king NPC only, and the exact amount is enough: with m_apCost 5,
  // an ap of 5 passes and 4 is refused.
  if (QVBattleDataMgr::IsFourKing(npc.m_NpcResName) && npc.m_apCost > ap)
    return refuse(uikit::Localization::Format("BATTLE_CHALLENGE_TICKET_NOT_ENOUGH", npc.m_apCost));
  return !NeedDownload();
}

bool QVBattleManager::_OnNpcBattle(const LocalDataProto::QVLocalNpc& npc) {
  if (!NpcBattleAllowed(npc, true)) return false;
  if (m_isStartFlashScreen) return false;
  m_isStartFlashScreen = true;
  ShowFlash(&QVBattleManager::NpcFlashEnd);
  // The flash is already up; a check that now fails leaves it to run out.
  if (!NpcBattleAllowed(npc, false)) return true;
  m_currBattleNpc = npc;
  protocol::StartLevelCS req;
  req.levelId = npc.m_id;
  req.fights = PveFights();
  HttpMgr::HttpCmdRequest(Id(ProtocolId::E_START_BATTLE_1202), req, true);
  return true;
}

// Launches only if the StartLevelSC reply is already in. Otherwise the lowered flag lets the reply
// handler call LaunchNpcBattle when it comes.
void QVBattleManager::NpcFlashEnd() {
  m_isStartFlashScreen = false;
  if (m_startLevelInfo) LaunchNpcBattle();
}

void QVBattleManager::LaunchNpcBattle() {
  // Used up first, even if no NPC is kept, so that the next NPC battle's flash does not take this
  // reply for its own.
  m_startLevelInfo.reset();
  HideFlashScreen();
  if (!m_currBattleNpc) return;
  const LocalDataProto::QVLocalNpc npc = std::move(*m_currBattleNpc);
  m_currBattleNpc.reset();
  QVInstanceItem::GoBattle(npc);
}

// ---- arena ----

void QVBattleManager::_OnNormalPvpBattle(const std::vector<protocol::Card>& playerCards,
                                         const std::vector<protocol::Card>& enemyCardList, std::int64_t targetId,
                                         const std::string& targetName) {
  if (NeedDownload()) return;
  QVInstanceItemInfo info = QVInstanceItem::ServerBattleInfo(QVInstanceType::E_PVP);
  info.m_enemyList = enemyCardList;
  info.m_playerCardList = playerCards;
  info.m_targetId = targetId;
  info.m_targetName = targetName;
  info.m_isFullHpAndState = true;
  // No flash on this path: the whole battle description is prepared now and waits here until the
  // reply, whose handler moves it into GoBattle. A second request before the reply replaces it.
  m_currInstanceInfo = std::move(info);
  protocol::StartChallengeCS req;
  req.targetId = static_cast<std::int32_t>(targetId);
  req.fights = QVGameEntityUtils::GetCharacterPowerList(playerCards);
  HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_RECHARGE_ARENAS_MSG_1603), req);
}

// ---- champion road ----

void QVBattleManager::_OnChampionBattle(std::int32_t levelId, const std::vector<protocol::Card>& playerCards,
                                        const protocol::ChampionTarget& target) {
  if (NeedDownload()) return;
  // Kept for both ChampionFlashEnd and the reply handler. This path does not raise
  // m_isStartFlashScreen, so the reply does not wait for this flash: it launches at once if it
  // comes first.
  m_playerCardList = playerCards;
  m_championTargetInfo = target;
  m_currLevelId = levelId;
  ShowFlash(&QVBattleManager::ChampionFlashEnd);
  protocol::EnterChampionBattleCS req;
  req.enterId = levelId;
  for (const protocol::Card& card : playerCards) req.petIs.push_back(card.id);
  req.fights = QVGameEntityUtils::GetCharacterPowerList(playerCards);
  HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_CHAMPION_BATTLE_START_2502), req);
}

void QVBattleManager::ChampionFlashEnd() {
  if (m_playerCardList) LaunchChampionBattle();
}

void QVBattleManager::LaunchChampionBattle() {
  HideFlashScreen();
  // Needs m_playerCardList to be filled, which both callers check. Emptying it below makes the
  // later of flash end and reply do nothing.
  const std::vector<protocol::Card> cards = std::move(*m_playerCardList);
  const protocol::ChampionTarget target = m_championTargetInfo ? std::move(*m_championTargetInfo) : protocol::ChampionTarget{};
  m_playerCardList.reset();
  m_championTargetInfo.reset();
  QVInstanceItem::GoBattle(cards, target, m_currLevelId);
}

// ---- animal trial and union battle ----

void QVBattleManager::_OnMythicalAnimalBattle(const protocol::DogzTrialStartBattleSC& info) {
  m_dogzTrialInfo = info;
  ShowFlash(&QVBattleManager::MythicalFlashEnd);
}

void QVBattleManager::MythicalFlashEnd() {
  m_isStartFlashScreen = false;
  if (!m_dogzTrialInfo) return;
  HideFlashScreen();
  const protocol::DogzTrialStartBattleSC info = std::move(*m_dogzTrialInfo);
  m_dogzTrialInfo.reset();
  QVInstanceItem::GoBattle(info);
}

void QVBattleManager::_OnUnionPveBattle(const LocalDataProto::QVLocalGuildPveData& record,
                                        std::optional<std::int32_t> maxTurnCount) {
  // Kept in a static member of QVBattleEntityManager rather than here, so GetUnionPveLocalData can
  // give it out without a manager.
  QVBattleEntityManager::m_localUnionPveData = record;
  m_unionPveMaxTurnCount = maxTurnCount;
  ShowFlash(&QVBattleManager::UnionPveFlashEnd);
}

void QVBattleManager::UnionPveFlashEnd() {
  m_isStartFlashScreen = false;
  if (!QVBattleEntityManager::m_localUnionPveData) return;
  HideFlashScreen();
  // The record stays: the union report reads its boss id.
  QVInstanceItem::GoBattleByUnionPve(*QVBattleEntityManager::m_localUnionPveData, m_unionPveMaxTurnCount);
}

// ---- replies ----

void QVBattleManager::DeclareReplies() {
  // The starts of the other kinds take the instance the player chose.
  const auto goBattle = [this] {
    // Shared by three replies. The window closes and the flash hides even when nothing is waiting;
    // only the launch needs m_currInstanceInfo, which is emptied so that a repeated reply starts
    // no second battle.
    QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_INSTANCE_DESC);
    HideFlashScreen();
    if (!m_currInstanceInfo) return;
    QVInstanceItemInfo info = std::move(*m_currInstanceInfo);
    m_currInstanceInfo.reset();
    QVInstanceItem::GoBattle(std::move(info));
  };
  m_replies
      .On<protocol::EnemyAppearedSC>(ProtocolId::E_APPEAR_PET_2007,
                                     [this](const protocol::EnemyAppearedSC& reply) { OnEnemyAppeared(reply); })
      .OnDone(ProtocolId::E_HUNTDETECT_BATTLE_2022,
              [this] {
                if (!m_isStartFlashScreen && m_currHuntingVxInfo) HuntingFlashEnd();
              })
      .On<protocol::StartLevelSC>(ProtocolId::E_START_BATTLE_1202,
                                  [this](const protocol::StartLevelSC& reply) {
                                    m_startLevelInfo = reply;
                                    if (!m_isStartFlashScreen && m_currBattleNpc) LaunchNpcBattle();
                                  })
      .OnDone(ProtocolId::E_RECHARGE_ARENAS_MSG_1603, goBattle)
      .OnDone(ProtocolId::E_START_PLUNDER_MSG_1623, goBattle)
      .OnDone(ProtocolId::E_PLUNDER_FIGHT_BACK_START_1632, goBattle)
      .OnDone(ProtocolId::E_CHAMPION_BATTLE_START_2502,
              [this] {
                if (!m_isStartFlashScreen && m_playerCardList) LaunchChampionBattle();
              })
      .Listen(this);
}

void QVBattleManager::OnEnemyAppeared(const protocol::EnemyAppearedSC& reply) {
  // Three ways lead on from here. A leftover battle is asked about after a delay; with the flash
  // over, the battle launches now; with the flash still running, the reply just waits in this
  // member for FieldFlashEnd.
  m_currAppearedVxInfo = reply;
  if (Store().m_isNeedToCheckLastFieldBattle) {
    // A field battle left unfinished before this start of the program.
    Store().m_isNeedToCheckLastFieldBattle = false;
    Invoke("AskLastFieldBattle", kAskLastFieldBattleDelay);
  } else if (!m_isStartFlashScreen) {
    HideFlashScreen();
    LaunchFieldBattle();
  }
}

// ---- the battle scene ----

void QVBattleManager::OpenScene() {
  // DoCloseScene sends the matching broadcast with false, so each failed opening below has to go
  // through it, or the top window would stay hidden.
  events::Messenger::Broadcast<bool>(QVMacro::CST_UIWINDOW_HIDE_TOP_WINDOW, true);
  engine::Resources::UnloadUnusedAssets();
  QVBattleDataMgr& store = Store();
  store.SetWaitingForTurnEnd(false);
  store.m_isEscapeBattle = false;
  if (!store.m_currInstanceInfo) {
    engine::Debug::LogError("Battle scene not opened: no battle description");
    // Cleared here because AssembleNormalScene, which otherwise does it, is not reached; the next
    // battle would open on the beach.
    m_isFishing = false;
    DoCloseScene();
    return;
  }
  // A scene left open by a battle that never closed (the first battle goes
  // back to the login scene): it stops at once and leaves the shared battle
  // store before the new battle's sides enter it.
  if (engine::GameObject* stale = m_tempRoot.Get()) {
    stale->SetActive(false);
    store.ReleaseAllEntities();
  }
  DestroyTempRoot();
  const QVInstanceItemInfo& info = *store.m_currInstanceInfo;
  // The royal battle brings its own root and gets no map, sky box or entity manager from here, so
  // it returns before AssembleNormalScene.
  if (info.m_type == QVInstanceType::E_PVP_ROYAL) {
    const engine::GameObject* royal = engine::Resources::Load(kRoyalRootPath);
    if (!royal) {
      engine::Debug::LogError(std::string("Royal battle template missing: ") + kRoyalRootPath);
      DoCloseScene();
      return;
    }
    // The battle screen first: its bars and creature slots take the sides
    // the royal controller builds as it is made.
    QVBattleScreenView::Get().OpenBattleScreen(nullptr);
    engine::GameObject* root = engine::Instantiate(royal, gameObject());
    if (!root) {
      engine::Debug::LogError(std::string("Royal battle scene could not be made from ") + kRoyalRootPath);
      DoCloseScene();
      return;
    }
    Place(root, {});
    // The operation's count-down: its time-out lets the automatic choice
    // decide, so each phase ends without a tap.
    if (!root->GetComponent<QVRealPvpTurnClock>()) root->AddComponent<QVRealPvpTurnClock>();
    root->SetActive(true);
    m_tempRoot = root;
    return;
  }
  AssembleNormalScene(info);
}

// Keeps the path even if the load fails, so that AssembleNormalScene can try it again; the result
// tells whether the template is there now.
bool QVBattleManager::UseSceneTemplate(std::string path) {
  m_rootPath = std::move(path);
  m_root = engine::Resources::Load(m_rootPath);
  return static_cast<bool>(m_root);
}

void QVBattleManager::AssembleNormalScene(const QVInstanceItemInfo& info) {
  engine::GameObject* root = nullptr;
  if (!m_root && !m_rootPath.empty()) m_root = engine::Resources::Load(m_rootPath);
  if (const engine::GameObject* original = m_root.Get()) root = engine::Instantiate(original, gameObject());
  if (!root) {
    engine::Debug::LogError("Battle scene template missing or not copyable; an empty battle root is used");
    // An empty root is enough to go on with: the entity manager, character layer and item manager
    // are added below when the root lacks them.
    root = engine::GameObject::Create("BattleRoot", gameObject());
  }
  Place(root, {});
  root->SetActive(true);
  m_tempRoot = root;

  // A copy of the row, since the cases below replace it or its map and sky box, and the config
  // table must stay as loaded.
  std::optional<LocalDataProto::QVLocalVXAreaInfo> area;
  if (const auto* current = QVSceneRows::Area(QVMapView::Get().CurrentSceneId())) area = *current;
  // The order matters: emplace() starts from a blank row, so nothing of the current area is left,
  // and the mythical case, being later, wins over fishing.
  if (m_isFishing) {
    area.emplace();
    area->m_battleMap = "VX_BattleScene_Beach";
    area->m_battleSkyBox = "VX_BattleScene_SkyBox_Sunny";
  }
  if (info.m_type == QVInstanceType::E_TYPE_MYTHICAL) {
    area.emplace();
    area->m_battleMap = "VX_BattleScene_Dojo";
  }

  std::string mapName;
  std::string sceneEffect;
  bool circles = true;
  const bool pvp = Store().IsRealPvp() || info.m_type == QVInstanceType::E_PVP;
  // The arena map is fixed, but `area` is left alone, so the sky box further down still comes from
  // it.
  if (pvp) {
    mapName = kPvpMap;
    sceneEffect = kEffPvpArena;
    circles = false;
  } else if (info.m_type == QVInstanceType::E_TYPE_NPC) {
    // The NPC's own area goes before the one the player is in. If it has no row, `area` keeps its
    // earlier value and its map serves.
    const LocalDataProto::QVLocalVXAreaInfo* npcArea = info.m_npcInfo ? QVSceneRows::Area(info.m_npcInfo->m_areaId) : nullptr;
    if (npcArea) {
      area = *npcArea;
    } else {
      engine::Debug::LogWarning(fmt::format("Area {} of the NPC not found; the current area's map is used",
                                            info.m_npcInfo ? info.m_npcInfo->m_areaId : 0));
    }
    if (area) mapName = area->m_battleMap;
    const bool fourKing = info.m_npcInfo && QVBattleDataMgr::IsFourKing(info.m_npcInfo->m_NpcResName);
    // A four-king battle or a Dojo map gets no circles and no scene effect either. For an ordinary
    // NPC, a map name with Forest in it gives both the circles and kEffForest, while one with
    // Beach gives the circles alone.
    circles = !fourKing && !Contains(mapName, "Dojo");
    if (circles && Contains(mapName, "Forest")) sceneEffect = kEffForest;
  } else {
    // With m_isFishing set, a battle that comes here has VX_BattleScene_Beach as its map, which
    // gives kEffBeach, and the circles stay on. The match is case-sensitive, and Forest is tried
    // before Beach.
    if (area) mapName = area->m_battleMap;
    if (Contains(mapName, "Forest")) sceneEffect = kEffForest;
    else if (Contains(mapName, "Beach")) sceneEffect = kEffBeach;
  }

  if (!sceneEffect.empty()) {
    if (const engine::GameObject* effect = engine::Resources::Load(sceneEffect)) {
      engine::GameObject* go = engine::Instantiate(effect, root);
      Place(go, {0, -0.05f, 0});
    } else {
      engine::Debug::LogWarning("Scene effect missing: " + sceneEffect);
    }
  }

  // The first match wins and grass is the fallback: VX_BattleScene_PVPArea and VX_BattleScene_Dojo
  // contain none of the words and keep it. m_isFishing gives the water effect whatever map was
  // chosen.
  std::string entrance = "Effects/Common/VX_Eff_CommonEff_GrassSceneTransform";
  if (Contains(mapName, "Beach") || m_isFishing) entrance = "Effects/Common/VX_Eff_CommonEff_WaterSceneTransform";
  else if (Contains(mapName, "Mine")) entrance = "Effects/Common/VX_Eff_CommonEff_MineSceneTransform";
  else if (Contains(mapName, "Mountain")) entrance = "Effects/Common/VX_Eff_CommonEff_MountainSceneTransform";
  else if (Contains(mapName, "Factory")) entrance = "Effects/Common/VX_Eff_CommonEff_FactoryTransform";
  Store().m_currInstanceInfo->m_fieldAppearEffPath = entrance;
  // Its last use was the choice above; cleared so that the next battle is not taken for a fishing
  // one.
  m_isFishing = false;

  if (mapName.empty()) {
    engine::Debug::LogWarning("No battle map for this battle; the scene opens without one");
  } else {
    InstantiateFromBundle(MapBundlePath(mapName), root, {{{0, -0.15f, 0}, {0, -90, 0}}}, true);
    if (circles) {
      // Two copies from one bundle, at x -2.5 and 6, turned opposite ways. The bundle is optional:
      // a map without one shows no circles and logs nothing.
      InstantiateFromBundle(fmt::format("/AssetBundles/Maps/{}_VxCircel.assetbundle", mapName), root,
                            {{{-2.5f, -0.1f, 0}, {0, 90, 0}}, {{6, -0.1f, 0}, {0, -90, 0}}}, false);
    }
  }
  // The config may hold the text null instead of a sky box name, so that word is tested as well as
  // the empty string.
  if (area && !area->m_battleSkyBox.empty() && area->m_battleSkyBox != "null") {
    for (engine::GameObject* sky :
         InstantiateFromBundle(MapBundlePath(area->m_battleSkyBox), root, {{{0, -2.2f, 0}, {0, -90, 0}}}, false)) {
      auto* turn = sky->AddComponent<tween::TweenRotation>();
      // Starts at the angle the sky was just placed with, so it does not jump when the turn
      // begins.
      turn->from = {0, -90, 0};
      turn->to = {0, 360, 0};
      turn->duration = 360;
      turn->style = tween::UITweener::Style::Loop;
      turn->ease = tween::EaseType::linear;
      turn->PlayForward();
    }
  }

  // `true` includes inactive children, so a manager the template keeps switched off is found and
  // no second one is added.
  QVBattleEntityManager* manager = root->GetComponentInChildren<QVBattleEntityManager>(true);
  if (!manager) manager = root->AddComponent<QVBattleEntityManager>();
  if (!manager->m_characterLayer) {
    engine::GameObject* layer = manager->gameObject()->FindChild("CharacterLayer");
    manager->m_characterLayer = layer ? layer : engine::GameObject::Create("CharacterLayer", manager->gameObject());
  }
  if (!root->GetComponentInChildren<QVBattleItemMgr>(true)) manager->gameObject()->AddComponent<QVBattleItemMgr>();
  // The big-skill presentation hides the ground from the battle camera. It
  // sits beside the camera: its effect takes the camera's local placement.
  if (engine::Camera* camera = root->GetComponentInChildren<engine::Camera>(true);
      camera && !root->GetComponentInChildren<QVBattleZSkillCameraCtrl>(true)) {
    engine::GameObject* host = camera->gameObject()->parent() ? camera->gameObject()->parent() : root;
    host->AddComponent<QVBattleZSkillCameraCtrl>()->m_mainCamera = camera;
  }
  // The screen gets the assembled root, and StartBattle comes last, when map, layer and managers
  // are in place.
  QVBattleScreenView::Get().OpenBattleScreen(root);
  manager->StartBattle();
}

// Destroys whichever root OpenScene made, normal or royal; with none, or one already gone, only
// the handle is cleared.
void QVBattleManager::DestroyTempRoot() {
  if (engine::GameObject* root = m_tempRoot.Get()) engine::Destroy(root);
  m_tempRoot.Reset();
}

// Also runs when no scene was opened, after a failed opening or a refused start, so steps added
// here must not count on a battle root.
void QVBattleManager::DoCloseScene() {
  events::Messenger::Broadcast<bool>(QVMacro::CST_UIWINDOW_VISABLE, true);
  events::Messenger::Broadcast<bool>(QVMacro::CST_UIWINDOW_HIDE_TOP_WINDOW, false);
  QVMapView::Get().BattleClosedOnMap();
  Store().m_isHunting = false;
  QVBattleScreenView::Get().CloseBattleScreen();
  DestroyTempRoot();
}

void QVBattleManager::CloseSceneWithoutCheckFormation() { DoCloseScene(); }

// The battle is closed first, so the recovery screen opens after the world's windows are back. It
// opens only when the PvE team is not usable.
void QVBattleManager::CloseScene() {
  DoCloseScene();
  if (Teams().IsPveFormationUsable()) return;
  QVWorldScreens::Get().OpenQuickRecovery();
}

// ---- developer entries ----

#ifndef NDEBUG
namespace {

protocol::Enemy SampleEnemy() {
  protocol::Enemy enemy;
  enemy.id = 1;
  enemy.enemyId = 1;
  enemy.petId = 1001;
  enemy.level = 5;
  enemy.star = 1;
  enemy.quality = 1;
  return enemy;
}

LocalDataProto::QVLocalNpc SampleNpc() {
  LocalDataProto::QVLocalNpc npc;
  npc.m_id = 10104;
  npc.m_name = "Sample Trainer";
  npc.m_petList = {1, 2};
  return npc;
}

// A relayed battle against a copy of the own team.
QVInstanceItemInfo SampleRealPvp(std::int32_t ownPos, std::int32_t opponentPos) {
  QVInstanceItemInfo info = QVInstanceItem::ServerBattleInfo(QVInstanceType::E_REAL_PVP);
  info.m_playerCardList = Teams().GetPveTeamCardList();
  info.m_enemyList = info.m_playerCardList;
  info.m_playerStandPos = ownPos;
  info.m_opponentStandPos = opponentPos;
  info.m_isFullHpAndState = true;
  info.m_targetName = "Sample Rival";
  return info;
}

}  // namespace

// Apart from TESTCASE_NpcBattleWithTansition, which runs the whole path, the entries here go
// straight to GoBattle, without the checks, flash and request of the real ones.
void QVBattleManager::TESTCASE_NpcBattle() { QVInstanceItem::GoBattle(SampleNpc()); }
void QVBattleManager::TESTCASE_NpcBattleWithTansition() { OnNpcBattleWithTansition(SampleNpc()); }
void QVBattleManager::TESTCASE_HuntingBattle() { QVInstanceItem::GoBattle(SampleEnemy(), true, true, false); }
void QVBattleManager::TESTCASE_MythicalAnimalBattle() {
  protocol::DogzTrialStartBattleSC trial;
  trial.floor = 1;
  trial.enemy.push_back(SampleEnemy());
  QVInstanceItem::GoBattle(trial);
}
void QVBattleManager::TESTCASE_FieldBattle() {
  protocol::EnemyAppearedSC appeared;
  appeared.enemy.push_back(SampleEnemy());
  QVInstanceItem::GoBattle(appeared);
}
void QVBattleManager::TESTCASE_RealPvpBattle() { QVInstanceItem::GoBattle(SampleRealPvp(1, 2)); }
// The same battle with the stand positions swapped, 2 for the own side and 1 for the opponent, so
// both places can be tried.
void QVBattleManager::TESTCASE_RealPvpBattle2() { QVInstanceItem::GoBattle(SampleRealPvp(2, 1)); }
void QVBattleManager::TESTCASE_NormalPvpBattle() {
  QVInstanceItemInfo info = QVInstanceItem::ServerBattleInfo(QVInstanceType::E_PVP);
  info.m_playerCardList = Teams().GetPveTeamCardList();
  info.m_enemyList = info.m_playerCardList;
  info.m_isFullHpAndState = true;
  QVInstanceItem::GoBattle(std::move(info));
}
void QVBattleManager::TESTCASE_RoyalPvpBattle() {
  QVInstanceItemInfo info = QVInstanceItem::ServerBattleInfo(QVInstanceType::E_PVP_ROYAL);
  info.m_isFullHpAndState = true;
  QVInstanceItem::GoBattle(std::move(info));
}
#endif
