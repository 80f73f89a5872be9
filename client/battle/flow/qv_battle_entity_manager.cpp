/*
 * Builds both sides of a battle from the instance info in the shared store, brings their creatures
 * on stage and opens the fight. StartBattle resets the flags, BattleStartNow turns cards or level
 * entries into wave records and these into creatures in pools, and the DoPrepareProc routine then
 * shows one side after the other before turns begin. The wave records are used up on the way, so
 * afterwards the pools hold the creatures and the record list serves as a count. Requests made
 * during the battle arrive as messenger events, linked while the manager is enabled. The store
 * outlives each manager, so clean-up depends on which manager is the current one.
 */
#include "client/battle/flow/qv_battle_entity_manager.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "client/app/qv_app_manager.h"
#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/battle/rules/qv_battle_record_limits.h"
#include "client/battle/rules/qv_battle_team_source.h"
#include "client/core/qv_app_state.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_screens.h"
#include "client/core/qv_sound_mgr.h"
#include "client/player/qv_player.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

QVBattleDataMgr& Store() { return *QVBattleDataMgr::SharedInstance(); }

// NoEntities hands this out by reference, so it has to live as long as the program.
const QVCombatantList kNoEntities;

constexpr const char* kDeadSound = "Sounds/SoundEffect/base/JW_CAudio_Action_Death";

// `to` becomes `entry` carrying `record`. The record held before keeps its
// storage for the new one's texts and lists.
void CopyEntryWithRecord(const LocalDataProto::QVLocalWaveInfo_EnemyInfo& entry,
                         const LocalDataProto::QVLocalEnemyInfo& record, LocalDataProto::QVLocalWaveInfo_EnemyInfo& to) {
  // Taken out before the assignment below, which would otherwise overwrite the box with the one
  // from the entry and lose its storage.
  wire::Box<LocalDataProto::QVLocalEnemyInfo> held = std::move(to.m_localEnemyInfo);
  to = entry;
  // Makes a record only when the box is still empty, as on the first call; later calls assign into
  // the existing one.
  held.ensure() = record;
  to.m_localEnemyInfo = std::move(held);
}

// A foe list as a reply sent it, cut to a full team when it is longer.
std::span<const protocol::Card> FieldableFoes(const std::vector<protocol::Card>& cards) {
  constexpr std::size_t kMax = QVBattleRecordLimits::kMaxTeamCards;
  // Both results are views into the caller's vector, not copies, so the vector must stay alive and
  // unchanged while the span is in use.
  if (cards.size() <= kMax) return cards;
  engine::Debug::LogError(
      fmt::format("The opponent sent {} foe cards, more than a team of {}; the first {} fight", cards.size(), kMax, kMax));
  return std::span<const protocol::Card>(cards).first(kMax);
}

std::string PlayerName() {
  QVPlayer* player = QVPlayer::sharedInstance();
  return player ? player->GetName() : std::string();
}

}  // namespace

// ---- lifecycle ----

void QVBattleEntityManager::Awake() {
  // The manager that woke last is the current one; OnDestroy compares against this to decide
  // whether it may clean up.
  m_self = this;
  QVAppState::m_staBattleRunning = true;
}

void QVBattleEntityManager::Start() {
  const QVInstanceItemInfo* info = Store().m_currInstanceInfo ? &*Store().m_currInstanceInfo : nullptr;
  if (Store().IsRealPvp()) SendRealPvpReady();
  // Music starts here only when a battle is described and is not of the normal kind.
  if (info && info->m_type != QVInstanceType::E_TYPE_NORMAL) QVSoundMgr::PlayBgMsc("battle_bg");
}

void QVBattleEntityManager::OnEnable() {
  Subscribe(true);
}

void QVBattleEntityManager::OnDisable() { Subscribe(false); }

// One list adds and removes every listener, so the two can never drift apart.
void QVBattleEntityManager::Subscribe(bool on) {
  // Generic because the listeners have different parameter lists; the flag captured here decides
  // between adding and removing for every line below.
  auto link = [this, on](auto id, auto method) {
    if (on) events::Messenger::AddListener(id, this, method);
    else events::Messenger::RemoveListener(id, this, method);
  };
  link(QVMacro::CST_BATTLE_FORCE_FAILED, &QVBattleEntityManager::DoBattleFailed);
  link(QVMacro::BATTLE_PLAYER_SKIP_THIS_TURN, &QVBattleEntityManager::PlayerSkipThisTurn);
  link(QVMacro::BATTLE_USE_ITEM_SUCC, &QVBattleEntityManager::OnUseItemSucc);
  link(QVMacro::CST_HIDE_UNSELECTED_ENTITY, &QVBattleEntityManager::OnHideUnselected);
  // Only real-time PvP acts on the turn end, and the kind is set before the
  // manager wakes; removing a listener never added does nothing.
  if (!on || Store().IsRealPvp()) link(QVMacro::CST_BATTLE_TURN_END, &QVBattleEntityManager::OnTurnEnd);
  link(QVMacro::CST_BATTLE_DO_MANUAL_SKILL, &QVBattleEntityManager::OnManualSkill);
  link(QVMacro::CST_BATTLE_CHANGE_VX, &QVBattleEntityManager::OnChangeVX);
  link(QVMacro::BATTLE_PRE_CHANGE_CHARACTER, &QVBattleEntityManager::OnPreChangeCharacter);
  link(QVMacro::BATTLE_FORCE_OPEN_CHARACTER_CHANGE_WINDOW, &QVBattleEntityManager::OnForceOpenWindow);
  link(QVMacro::CST_BATTLE_DO_ESCAPE, &QVBattleEntityManager::PreDoEscape);
  link(QVMacro::CST_BATTLE_ESCAPE_IMMEDIATLY, &QVBattleEntityManager::DoEscapeSucc);
  SubscribeRealPvp(on);
}

void QVBattleEntityManager::OnDestroy() {
  // The battle store is shared: a manager left over from a battle that never
  // closed may go after the next battle's manager took over, and must not
  // clear the new battle's sides.
  if (m_self && m_self != this) return;
  m_self = nullptr;
  QVAppState::m_staBattleRunning = false;
  DeInit();
}

// The pointers to the current creatures are cleared before the store releases the creatures, so
// neither is left naming a released one.
void QVBattleEntityManager::DeInit() {
  Store().SetRewardList(std::nullopt);
  events::Messenger::Broadcast<>(QVMacro::CST_CLEAR_AUDIO_AB);
  m_staCurrHeroEntity = nullptr;
  m_staCurrEnemyEntity = nullptr;
  Store().ReleaseAllEntities();
}

// ---- set-up ----

void QVBattleEntityManager::StartBattle() {
  // The flags are reset before BattleStartNow, because an aborted battle sets the finished flag in
  // there. Resetting them afterwards would hide the abort.
  QVBattleDataMgr::SetBattleStarted(false);
  QVBattleDataMgr::SetBattleFinished(false);
  Store().m_isEscapeBattle = false;
  m_escapeTime = 1;
  if (QVAvatarMgr* avatars = QVAvatarMgr::SharedInstance()) avatars->ClearAvatarABList();
  BattleStartNow();
}

void QVBattleEntityManager::BattleStartNow() {
  QVBattleDataMgr& store = Store();
  m_currWaveIndex = 0;
  // The creatures on stage are this battle's, once shown: the last battle's
  // went with its scene, and the manager that outlived it still named them.
  m_staCurrHeroEntity = nullptr;
  m_staCurrEnemyEntity = nullptr;
  // Before any creature enrols: weather damage opens every turn end.
  WeatherMgr::Instance();
  if (!store.IsRealPvp()) {
    // A fixed seed makes the random sequence repeatable; otherwise the frame count serves as the
    // seed. Real-time PvP is left out, so no seed is chosen here for it.
    QVGameUtils::CreateGameRandom(s_fixedSeed ? *s_fixedSeed : engine::Time::frameCount());
  }
  // Static, so the reference below stays valid. Its lists are empty, which lets a battle without a
  // description pass through the same steps with no creatures.
  static const QVInstanceItemInfo kNoInstance;
  const QVInstanceItemInfo& info = store.m_currInstanceInfo ? *store.m_currInstanceInfo : kNoInstance;

  // The two paths treat an unknown species differently: here one such card aborts the battle,
  // while CreateEnemyWaveInfos skips it and goes on.
  if (IsPvpType()) {
    if (!CreateWaveInfosForPvp(FieldableFoes(info.m_enemyList))) {
      // A battle against a side that could not be built is no battle: it
      // ends unplayed, with no result reported and no win left standing.
      engine::Debug::LogError("Battle aborted: an enemy card has no species record");
      store.m_battleIsWin = false;
      // The abort returns before any side, pool or routine exists, so no later step can start
      // turns for this battle.
      m_isBattleEnded = true;
      QVBattleDataMgr::SetBattleStarted(false);
      QVBattleDataMgr::SetBattleFinished(true);
      return;
    }
  } else {
    CreateEnemyWaveInfos();
  }

  // Both sides are made and registered before any creature, since BuildPools adds its pools to a
  // side and reads the camp from it.
  QVBattlePlayerEntity* enemySide =
      QVBattlePlayerEntity::Create(CampType::E_ENEMY, info.m_opponentStandPos, m_characterLayer.Get(), info.m_targetName);
  store.AddAndSortPlayerEntity(enemySide);
  QVBattlePlayerEntity* heroSide =
      QVBattlePlayerEntity::Create(CampType::E_PLAYER, info.m_playerStandPos, m_characterLayer.Get(), PlayerName());
  store.AddAndSortPlayerEntity(heroSide);
  m_heroSide = heroSide;
  m_enemySide = enemySide;

  // The side with the lower stand position is created first. With the player at 1 and the opponent
  // at 2 the heroes come first; with equal positions the enemy does.
  if (info.m_playerStandPos < info.m_opponentStandPos) {
    CreateHeroes(heroSide);
    CreateEnemyPoolList(enemySide);
  } else {
    CreateEnemyPoolList(enemySide);
    CreateHeroes(heroSide);
  }
  QVFieldBufferMgr::Instance()->Init();
  StartCoroutine("DoPrepareProc", DoPrepareProc());
  store.m_battleIsWin = false;
  if (!QVAppManager::m_staIsFirstBattle) QVScreens::Get().BattleStartTutorial(info.m_id);
}

// Has two sources: the enemy cards of the instance if there are any, otherwise the waves of its
// level. A level wave can hold several creatures, while each card becomes a wave of its own. The
// old waves are dropped first, even when there is no instance.
void QVBattleEntityManager::CreateEnemyWaveInfos() {
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  const std::optional<QVInstanceItemInfo>& info = Store().m_currInstanceInfo;
  m_waveInfoList.clear();
  m_enemyPropertySeq = 0;
  if (!info) return;
  if (info->m_enemyList.empty()) {
    if (!info->m_localLevelInfo) return;
    std::int32_t waveNumber = 0;
    m_waveInfoList.reserve(info->m_localLevelInfo->m_waveList.size());
    for (const LocalDataProto::QVLocalWaveInfo& wave : info->m_localLevelInfo->m_waveList) {
      QVBattleWaveInfo waveInfo;
      // Level waves are numbered from 1, unlike card waves, which take their position counted from
      // 0.
      waveInfo.m_id = waveInfo.m_index = ++waveNumber;
      waveInfo.m_characterList.reserve(wave.m_enemyList.size());
      for (const LocalDataProto::QVLocalWaveInfo_EnemyInfo& listed : wave.m_enemyList) {
        // A level's entry names its enemy record by id when it does not carry
        // it: the card is then made from a copy of the entry that carries it,
        // kept between entries so that its storage serves the next.
        const LocalDataProto::QVLocalWaveInfo_EnemyInfo* complete = &listed;
        if (!listed.m_localEnemyInfo) {
          if (const auto* row = QVBattleTeamSource::Current().GetLocalEnemyInfo(listed.m_id)) {
            // Holds only the latest completed entry. The next entry without a record overwrites
            // it, so nothing may keep a pointer into it beyond this pass.
            thread_local LocalDataProto::QVLocalWaveInfo_EnemyInfo filled;
            CopyEntryWithRecord(listed, *row, filled);
            complete = &filled;
          }
        }
        const LocalDataProto::QVLocalWaveInfo_EnemyInfo& entry = *complete;
        // Still empty when the entry carried no record and the lookup by id found none. Only this
        // creature is dropped; the rest of the wave is built.
        if (!entry.m_localEnemyInfo) {
          engine::Debug::LogError(fmt::format("Enemy record {} of level {} not found; entry skipped", entry.m_id,
                                              info->m_localLevelInfo->m_id));
          continue;
        }
        const LocalDataProto::QVLocalEnemyInfo& enemy = *entry.m_localEnemyInfo;
        const LocalDataProto::QVLocalCharacterInfo* species = source.GetLocalCharacter(enemy.m_petId);
        if (!species) {
          engine::Debug::LogError(fmt::format("Species {} of enemy {} not found; entry skipped", enemy.m_petId, enemy.m_id));
          continue;
        }
        // Made where it is kept: a record is large to move.
        QVBattleWaveInfo::Property& property = waveInfo.m_characterList.emplace_back();
        property.FillFromMem(*species, false);
        property.m_prefabName = property.m_iconName = species->m_modelName;
        protocol::Card card = QVBattleTeamSource::Current().CreateCardInfo(entry);
        // Reads the card, so it has to run before the card is moved into the record at the end of
        // this block.
        property.SetAbilityInfo(card, enemy);
        property.m_standPos = entry.m_pos;
        // An id is drawn only for entries that passed the checks above, so skipped ones leave no
        // gap.
        property.m_profile.m_id = NextEnemyPropertyId();
        property.m_cardInfo = std::move(card);
      }
      // Added even if all its entries were skipped, so the number of waves still matches the
      // level.
      m_waveInfoList.push_back(std::move(waveInfo));
    }
    return;
  }
  std::int32_t position = 0;
  for (const protocol::Card& card : FieldableFoes(info->m_enemyList)) {
    const LocalDataProto::QVLocalCharacterInfo* species = source.GetLocalCharacter(card.cardId);
    if (!species) {
      engine::Debug::LogError(fmt::format("Species {} of enemy card {} not found; wave skipped", card.cardId, card.id));
      // The position moves on for a skipped card too, so numbers follow the list. Of three cards
      // with the middle one unknown, waves 0 and 2 remain, with property ids 10001 and 10003.
      ++position;
      continue;
    }
    AddCardWave(card, *species, position, info->m_opponentStandPos);
    ++position;
  }
}

// An enemy card as a wave of its own: wave number and property id follow
// the card's position in the list.
void QVBattleEntityManager::AddCardWave(const protocol::Card& card, const LocalDataProto::QVLocalCharacterInfo& species,
                                        std::int32_t position, std::int32_t standPos) {
  QVBattleWaveInfo waveInfo;
  waveInfo.m_id = waveInfo.m_index = position;
  QVBattleWaveInfo::Property& property = waveInfo.m_characterList.emplace_back();
  property.FillFromMem(species, false);
  property.m_prefabName = property.m_iconName = species.m_modelName;
  property.SetAbilityInfo(card, species);
  property.m_standPos = standPos;
  property.m_profile.m_id = 10001 + position;
  m_waveInfoList.push_back(std::move(waveInfo));
}

// Stops at the first unknown species and reports failure, which makes BattleStartNow abort. An
// empty list counts as success and adds no waves.
bool QVBattleEntityManager::CreateWaveInfosForPvp(std::span<const protocol::Card> cards) {
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  const std::int32_t standPos = Store().m_currInstanceInfo ? Store().m_currInstanceInfo->m_opponentStandPos : 0;
  std::int32_t position = 0;
  for (const protocol::Card& card : cards) {
    const LocalDataProto::QVLocalCharacterInfo* species = source.GetLocalCharacter(card.cardId);
    if (!species) {
      // Sent before returning, so listeners hear of the failed creature ahead of the abort.
      events::Messenger::Broadcast<std::string>(QVMacro::CREATE_AVATAR_FAIL, std::string());
      return false;
    }
    AddCardWave(card, *species, position, standPos);
    ++position;
  }
  return true;
}

// Each card of the player becomes a wave with one creature. Without an instance the wave list is
// empty, but the pool step still runs and announces the side.
void QVBattleEntityManager::CreateHeroes(QVBattlePlayerEntity* heroSide) {
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  const std::optional<QVInstanceItemInfo>& info = Store().m_currInstanceInfo;
  std::vector<QVBattleWaveInfo> waves;
  if (info) {
    waves.reserve(info->m_playerCardList.size());
    std::int32_t position = 0;
    for (const protocol::Card& card : info->m_playerCardList) {
      const LocalDataProto::QVLocalCharacterInfo* species = source.GetLocalCharacter(card.cardId);
      if (!species) {
        engine::Debug::LogError(fmt::format("Species {} of card {} not found; creature left out", card.cardId, card.id));
        continue;
      }
      QVBattleWaveInfo waveInfo;
      // Advances only for cards that are kept, unlike the enemy list: of three cards with the
      // middle one unknown, the others get 0 and 1.
      waveInfo.m_id = waveInfo.m_index = position++;
      // The card and the model come with the statistics.
      QVBattleWaveInfo::Property& property = waveInfo.m_characterList.emplace_back();
      property.FillFromMem(*species, false);
      property.m_standPos = info->m_playerStandPos;
      property.SetAbilityInfo(card, *species);
      waves.push_back(std::move(waveInfo));
    }
  }
  CreateHeroWavePool(waves, heroSide);
}

// The waves are taken by a changeable reference because BuildPools moves the contents out of them.
void QVBattleEntityManager::CreateHeroWavePool(std::vector<QVBattleWaveInfo>& waveInfos, QVBattlePlayerEntity* heroSide) {
  m_heroSide = heroSide;
  BuildPools(waveInfos, heroSide);
}

void QVBattleEntityManager::CreateEnemyPoolList(QVBattlePlayerEntity* enemySide) {
  m_enemySide = enemySide;
  // With no waves the side is remembered, but no pool is made and no list message is sent for it.
  if (m_waveInfoList.empty()) return;
  BuildPools(m_waveInfoList, enemySide);
}

// Makes one pool per wave on the given side and one creature per record. Name, icon, effects and
// statistics travel from the record to the creature. At the end the first pool becomes the current
// one and listeners receive the whole list.
void QVBattleEntityManager::BuildPools(std::vector<QVBattleWaveInfo>& waveInfos, QVBattlePlayerEntity* side) {
  if (!side) return;
  QVBattleDataMgr& store = Store();
  const CampType camp = side->GetCampType();
  const std::optional<QVInstanceItemInfo>& info = store.m_currInstanceInfo;
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  PoolList& pools = side->GetWavesPoolList();
  pools.reserve(pools.size() + waveInfos.size());
  std::int32_t position = 0;
  for (QVBattleWaveInfo& wave : waveInfos) {
    QVBattleWavesPool* pool = side->AddWavePool();
    pool->m_characterList.reserve(wave.m_characterList.size());
    // Each record is used up by its creature (only the count of the enemy
    // waves is read later).
    for (QVBattleWaveInfo::Property& property : wave.m_characterList) {
      // Looked up only for the flash flag passed to CreateCharacter; a record without a card, or
      // with an unknown species, uses 0.
      const LocalDataProto::QVLocalCharacterInfo* species =
          property.m_cardInfo ? source.GetLocalCharacter(property.m_cardInfo->cardId) : nullptr;
      QVCharacterEntity* creature =
          store.CreateCharacter(property.m_standPos, property.m_prefabName, property.m_profile.m_scriptName, camp,
                                m_characterLayer.Get(), species ? species->m_isFlash : 0);
      // A failed creature is left out, but its pool remains and keeps its index, so the indexes
      // still match the waves.
      if (!creature) {
        engine::Debug::LogError("Battle creature could not be made: " + property.m_prefabName);
        continue;
      }
      creature->m_iconName = std::move(property.m_iconName);
      creature->m_standPos = property.m_standPos;
      creature->m_deadSoundEff = kDeadSound;
      creature->m_effectInfoList = std::move(property.m_profile.m_effectInfoList);
      creature->m_droppingType = 0;  // QVBattleDroppingItem::DroppingType E_NONE
      creature->SetPlayerEntity(side);
      // The player's creatures carry the name of their side. Enemies take the target name of the
      // instance first, then the name of its NPC, and keep their default if neither is there.
      if (camp == CampType::E_PLAYER) {
        creature->m_mastersName = side->m_playerName;
      } else if (info && !info->m_targetName.empty()) {
        creature->m_mastersName = info->m_targetName;
      } else if (info && info->m_npcInfo) {
        creature->m_mastersName = info->m_npcInfo->m_name;
      }
      // Gives away the whole record, so everything else needed from it has to be read or moved out
      // before this line.
      creature->SetProperty(std::move(property), camp);
      // The HP is set by SetProperty, so this can only be asked afterwards. A creature that
      // arrives with 0 HP marks its pool as dead before the battle begins.
      if (creature->GetCurrHp() == 0) pool->m_state = QVBattleWavesPool::State::E_ALL_DEAD;
      pool->m_characterList.push_back(creature);
    }
    pool->m_index = position++;
  }
  if (!pools.empty()) side->SetCurrWavePool(pools.front().get());
  // Sends a pointer to the side's own list, not a copy, along with 1 for the player's side or 2
  // for the enemy's.
  events::Messenger::Broadcast<PoolList*, std::int32_t>(QVMacro::CST_BATTLE_INIT_VX_LIST, &pools,
                                                        camp == CampType::E_PLAYER ? 1 : 2);
}

// ---- preparation ----

namespace {

// A side whose flag is false is not asked and counts as idle, so with both flags false the answer
// is true.
bool AllIdle(bool heroes, bool enemies) {
  return (!heroes || Store().AllHeroAreIdle()) && (!enemies || Store().AllEnemyAreIdle());
}

}  // namespace

engine::Routine QVBattleEntityManager::WaitAllIdle(bool heroes, bool enemies) {
  co_await engine::PollUntil([heroes, enemies] { return AllIdle(heroes, enemies); });
}

// Also says yes when routines cannot be started, even if everyone is idle. Callers then take the
// waiting path instead of the shortcut.
bool QVBattleEntityManager::IdleWaitNeeded(bool heroes, bool enemies) const {
  return !CanStartRoutines() || !AllIdle(heroes, enemies);
}

// Runs the opening in a fixed order: an NPC dialog or the UI camera where the kind asks for it,
// the wave count, the first side, the second side, then the turn manager and the checks.
engine::Routine QVBattleEntityManager::DoPrepareProc() {
  QVBattleDataMgr& store = Store();
  const QVInstanceType kind = store.GetCurrInstanceType();
  if (kind == QVInstanceType::E_TYPE_NPC && !QVAppManager::IsApCheck() && QVBattleScreenView::Get().FeedbackShown()) {
    co_await engine::NextFrame();
    const LocalDataProto::QVLocalNpc* npc = store.GetCurrNpcInfo();
    std::string line;
    // Only a value below 1 gives the standard line. Otherwise, or without an NPC, the dialog
    // receives an empty text.
    if (npc && npc->m_battleChatBefore < 1) {
      line = uikit::Localization::Format("BATTLE_DLG_010", npc->m_name);
    }
    QVBattleScreenView::Get().NpcOpeningDialog(npc, line);
    // Holds the routine until the dialog has ended, so no creature is shown while the NPC is still
    // talking.
    co_await engine::WaitUntil([] { return !QVBattleScreenView::Get().NpcDialogRunning(); });
  } else if (kind == QVInstanceType::E_CHAMPION || kind == QVInstanceType::E_TYPE_MYTHICAL ||
             kind == QVInstanceType::E_TYPE_GUILD) {
    events::Messenger::Broadcast<bool>(QVMacro::CST_BATTLE_ACTIVE_UI_CAMERA, true);
  }
  // The records have been emptied by BuildPools, but their number is unchanged, so the size still
  // gives the total of waves.
  events::Messenger::Broadcast<std::int32_t, std::int32_t>(QVMacro::CST_UPDATE_WAVE_COUNT, 1,
                                                           static_cast<std::int32_t>(m_waveInfoList.size()));
  QVBattleWavesPool* enemyPool = store.FindUsableWavePool(CampType::E_ENEMY);
  QVBattleWavesPool* heroPool = store.FindUsableWavePool(CampType::E_PLAYER);

  // Outside real-time PvP the enemy appears first. There the faster lead creature decides: 120
  // against 90 puts the enemy first if it has the 120. At equal speed the side with the lower
  // battle index comes first.
  bool enemyFirst = true;
  if (store.IsRealPvp() && enemyPool && heroPool && !enemyPool->m_characterList.empty() &&
      !heroPool->m_characterList.empty()) {
    const std::int32_t enemySpeed = enemyPool->m_characterList.front()->GetSpeed();
    const std::int32_t heroSpeed = heroPool->m_characterList.front()->GetSpeed();
    enemyFirst = enemySpeed != heroSpeed
                     ? enemySpeed > heroSpeed
                     : EnemySide() && HeroSide() && EnemySide()->GetBattleIndex() < HeroSide()->GetBattleIndex();
  }
  if (enemyFirst) ShowWaveEnemy(enemyPool);
  else ShowWaveHero(heroPool);
  co_await engine::NextFrame();
  // The second side is not shown until the creatures of the first have settled.
  if (IdleWaitNeeded(true, true)) co_await WaitAllIdle(true, true);
  if (enemyFirst) ShowWaveHero(heroPool);
  else ShowWaveEnemy(enemyPool);
  if (IdleWaitNeeded(true, true)) co_await WaitAllIdle(true, true);
  // Both sides are on stage and idle by now, so the turn manager does not start in the middle of
  // an appearance.
  StartTurnManager();
  StartCheckWaveEndRoutine();
  StartCombatCheck();
}

void QVBattleEntityManager::StartCombatCheck() {
  // The routine's first step, when it would also be its last.
  m_isFirstWave = false;
  // The shortcut does what CheckIfCanStartCombat does, without starting a routine. It is closed to
  // real-time PvP, which may have to wait for the ready signal. In both versions the creatures get
  // the start message before the battle is marked as started.
  if (!IdleWaitNeeded(true, true) && !Store().IsRealPvp()) {
    AnnounceCombatStart();
    SetIsBattleStarted(true);
    return;
  }
  StartCoroutine("CheckIfCanStartCombat", CheckIfCanStartCombat());
}

void QVBattleEntityManager::AnnounceCombatStart() {
  Store().BrocastMsgToAllEntities(0, static_cast<std::int32_t>(QVBattleMsgID::E_BT_BATTLE_START));
}

engine::Routine QVBattleEntityManager::CheckIfCanStartCombat() {
  m_isFirstWave = false;
  if (IdleWaitNeeded(true, true)) co_await WaitAllIdle(true, true);
  AnnounceCombatStart();
  // The announcement has already gone out; only the started flag waits for the ready signal.
  if (Store().IsRealPvp()) co_await engine::WaitUntil([this] { return m_isRealPvpReady; });
  SetIsBattleStarted(true);
}

// ---- showing waves ----

void QVBattleEntityManager::ShowWaveEnemy(QVBattleWavesPool* pool, bool /*isWaveEnd*/) {
  // A null pool is ignored, as DoPrepareProc passes on whatever its search for a usable pool
  // returned.
  if (!pool) return;
  pool->SetCurrWavePool();
  pool->m_state = QVBattleWavesPool::State::E_IN_BATTLE;
  const bool wild = Store().GetCurrInstanceType() == QVInstanceType::E_TYPE_NORMAL;
  QVBattlePlayerEntity* enemySide = Store().GetPlayerEntityByCamp(CampType::E_ENEMY);
  for (QVCharacterEntity* creature : pool->m_characterList) {
    if (!creature) continue;
    // Enemies in a normal battle appear through a different call than those of all other kinds.
    if (wild) creature->DoFieldAppear();
    else creature->DoAppear();
    if (enemySide) enemySide->AddEntity(creature);
  }
}

void QVBattleEntityManager::ShowWaveEnemy(std::int32_t waveIndex) {
  QVBattlePlayerEntity* side = EnemySide();
  // A negative index has to be refused before the cast to an unsigned type, which would turn it
  // into a huge one.
  if (!side || waveIndex < 0 || waveIndex >= static_cast<std::int32_t>(side->GetWavesPoolList().size())) return;
  ShowWaveEnemy(side->GetWavesPoolList()[static_cast<std::size_t>(waveIndex)].get());
}

void QVBattleEntityManager::ShowWaveHero(QVBattleWavesPool* pool) {
  QVBattlePlayerEntity* side = HeroSide();
  if (!pool || !side) return;
  // The list is emptied before the creatures of this pool are added, so those shown earlier do not
  // stay in it.
  side->ClearCurrEntityList();
  side->SetCurrWavePool(pool);
  pool->m_state = QVBattleWavesPool::State::E_IN_BATTLE;
  for (QVCharacterEntity* creature : pool->m_characterList) {
    if (!creature) continue;
    creature->DoAppear();
    // The creature joins the list before the two messages go out, so a listener that looks there
    // already finds it.
    creature->AddToEntityList();
    events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_CURR_ENTITY, creature);
    // A creature without a card reports id 0 to the slot display.
    const std::int64_t cardId = creature->m_cardInfo ? creature->m_cardInfo->id : 0;
    events::Messenger::Broadcast<std::int64_t, std::int32_t>(QVMacro::CST_BATTLE_UPDATE_VX_SLOT_STATE, cardId,
                                                             kVxSlotInBattle);
  }
}

void QVBattleEntityManager::ShowWaveHero(std::int32_t waveIndex) {
  QVBattlePlayerEntity* side = HeroSide();
  if (!side || waveIndex < 0 || waveIndex >= static_cast<std::int32_t>(side->GetWavesPoolList().size())) return;
  ShowWaveHero(side->GetWavesPoolList()[static_cast<std::size_t>(waveIndex)].get());
}

void QVBattleEntityManager::ShowWavePool(QVBattleWavesPool* pool) {
  // The side is read from the first creature, so a pool without one cannot be placed and is
  // ignored.
  if (!pool || pool->m_characterList.empty() || !pool->m_characterList.front()) return;
  if (pool->m_characterList.front()->GetCampType() == CampType::E_PLAYER) ShowWaveHero(pool);
  else ShowWaveEnemy(pool);
}

void QVBattleEntityManager::ShowNextWaveEnemies() {
  QVBattlePlayerEntity* side = EnemySide();
  // With three pools the indexes 0 to 2 pass; at 3 the call only leaves a trace and changes
  // nothing.
  if (!side || m_currWaveIndex < 0 || m_currWaveIndex >= static_cast<std::int32_t>(side->GetWavesPoolList().size())) {
    engine::Debug::Trace(fmt::format("ShowNextWaveEnemies: no wave {}", m_currWaveIndex));
    return;
  }
  QVBattleWavesPool* pool = side->GetWavesPoolList()[static_cast<std::size_t>(m_currWaveIndex)].get();
  ShowWaveEnemy(pool);
  // Advanced only after a wave was shown, so a call that found none can be repeated without moving
  // the index.
  ++m_currWaveIndex;
}

// The flag is passed on to everyone not selected, so a second call with the same selection and
// false reverses the first. Selected creatures are left as they are.
void QVBattleEntityManager::HideEntities(const EntityList& selected, bool hide) {
  auto isSelected = [&selected](const QVCharacterEntity* c) {
    // Creatures are matched by id, not by address, and null entries in the selection are passed
    // over.
    return std::any_of(selected.begin(), selected.end(),
                       [c](const QVCharacterEntity* s) { return s && s->GetId() == c->GetId(); });
  };
  for (const EntityList* list : {&HeroEntityList(), &EnemyEntityList()}) {
    // Walks a copy, so a change to the side's list caused by Hide cannot break the loop.
    for (QVCharacterEntity* creature : EntityList(*list)) {
      if (creature && !isSelected(creature)) creature->Hide(hide);
    }
  }
}

// Empties the current lists of both sides and the wave records; the pools of the sides are not
// touched here.
void QVBattleEntityManager::DestroyAllEntities() {
  if (QVBattlePlayerEntity* side = HeroSide()) side->ClearCurrEntityList();
  if (QVBattlePlayerEntity* side = EnemySide()) side->ClearCurrEntityList();
  m_waveInfoList.clear();
}

// ---- queries ----

const QVBattleEntityManager::EntityList& QVBattleEntityManager::NoEntities() { return kNoEntities; }

// Decides in BattleStartNow how the enemy is built. Guild, mythical and NPC battles fall under the
// default and so use CreateEnemyWaveInfos.
bool QVBattleEntityManager::IsPvpType() const {
  switch (Store().GetCurrInstanceType()) {
    case QVInstanceType::E_PVP:
    case QVInstanceType::E_PLUNDER:
    case QVInstanceType::E_PLUNDER_FIGHT_BACK:
    case QVInstanceType::E_REAL_PVP:
    case QVInstanceType::E_FairBattle:
      return true;
    default:
      return false;
  }
}

void QVBattleEntityManager::SetIsBattleStarted(bool started) { QVBattleDataMgr::SetBattleStarted(started); }

// Returned by value, so a caller can keep or change the list without affecting the store.
QVBattleEntityManager::EntityList QVBattleEntityManager::GetHeroesList() const { return Store().GetHeroesList(); }

void QVBattleEntityManager::UpdateWavePoolState(QVCharacterEntity* creature) { Store().UpdateWavePoolState(creature); }

std::int32_t QVBattleEntityManager::GetLeftEntityAmountByCamp(CampType camp) const {
  return static_cast<std::int32_t>(Store().CountLeftEntitiesByCamp(camp));
}
