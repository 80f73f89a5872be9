/*
 * Sets up a battle from the sample tables, runs it on the engine's clock and collects its outcome.
 * LoadSampleData must succeed before a Session is made, because the Session takes its level and
 * texts from the data kept there. The Session constructor resets the battle-wide state, fills the
 * battle store, subscribes the Recorder and creates the battle manager. Start begins the battle,
 * RunToEnd pumps frames until Ended holds or time runs out, and TakeResult combines the manager's
 * statics with the Recorder's lines. Much of the state is static and shared by the process, so
 * each Session resets it before use and its destructor clears the test hooks.
 */
#include "client/battle_run/battle_run.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_turn_boundaries.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/battle/state/qv_battle_creature_source.h"
#include "client/config/chapter_lookup.h"
#include "client/config/skill_lookup.h"
#include "client/config/qv_config_load.h"
#include "client/core/qv_app_state.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_timer_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine_reset.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace battle_sim {
namespace {

// What a Session reads directly after loading. The other tables stay with the config classes that
// RunSteps fills.
struct SampleData {
  std::shared_ptr<const LocalDataProto::QVLocalChapterList> chapters;
  uikit::Localization::Dictionary texts;
};

// Empty until LoadSampleData has succeeded once; the Session constructor takes an empty value to
// mean that nothing was loaded.
std::optional<SampleData>& Data() {
  static std::optional<SampleData> data;
  return data;
}

// Every clip a creature plays: entrances, idle, hurt, victory and the skill
// clips of the sample profile, all of one length.
const char* const kClips[] = {"idle", "hit", "crash", "wing", "tail", "gush", "snarl", "buffact", "debuffact",
                              "hurt", "speact", "appear", "die", "Attack01", "Attack02", "Skill01", "Skill02"};

// Without a pacing profile nothing plays: the clips of the sample's stand-in
// models go too, so that no clip paces the battle.
void DropModelClips(QVCharacterEntity* creature) {
  engine::GameObject* object = creature ? creature->gameObject() : nullptr;
  if (!object) return;
  for (QVAnimation* animation : object->GetComponentsInChildren<QVAnimation>(true)) engine::DestroyImmediate(animation);
  // The component was destroyed at once above, so the creature's pointer to it must go too.
  creature->m_animation = nullptr;
}

// Zero or negative seconds strip the clips. A positive length adds a model whose clips all last
// that long, but a creature that already has an animation keeps it.
void GiveModel(QVCharacterEntity* creature, float clipSeconds) {
  if (clipSeconds <= 0) {
    DropModelClips(creature);
    return;
  }
  if (!creature || creature->m_animation) return;
  // The clip lists are made once per length and shared.
  struct Clips {
    float seconds = 0;
    QVSharedList<std::string> names;
    std::shared_ptr<const QVClipLengths> lengths;
  };
  static Clips* made = nullptr;
  // The cache holds one length at a time, so battles alternating between 0.8 and 0.25 seconds
  // rebuild it at each change, while creatures within one battle share it.
  if (!made || made->seconds != clipSeconds) {
    delete made;
    QVClipLengths lengths;
    made = new Clips{clipSeconds, {}, {}};
    std::vector<std::string> names;
    for (const char* clip : kClips) {
      names.emplace_back(clip);
      lengths[clip] = clipSeconds;
    }
    made->names = std::move(names);
    // The map sits behind a shared pointer, so deleting an old cache entry does not pull it from
    // under another holder.
    made->lengths = std::make_shared<const QVClipLengths>(std::move(lengths));
  }
  engine::GameObject* model = engine::GameObject::Create("Model", creature->gameObject());
  QVAnimation* animation = model->AddComponent<QVAnimation>();
  animation->clips = made->names;
  animation->SetClipLengths(made->lengths);
  creature->m_avatar = model;
  creature->m_animation = animation;
}

}  // namespace

// Records what the rules decide, in the order they decide it.
class Recorder {
 public:
  // Listeners are registered under this object as owner and capture it, so the Recorder must stay
  // at one address until its destructor removes them.
  Recorder(const Options& options) : on_(options.transcript), clipSeconds_(options.clipSeconds), options_(options) {
    using events::Messenger;
    Messenger::AddListener<std::vector<std::unique_ptr<QVBattleWavesPool>>*, std::int32_t>(
        QVMacro::CST_BATTLE_INIT_VX_LIST, this,
        [this](std::vector<std::unique_ptr<QVBattleWavesPool>>* pools, std::int32_t camp) {
          // Camp 1 is the player's team; any other camp takes the enemy list.
          const std::vector<std::int32_t>& abilities = camp == 1 ? options_.teamAbilities : options_.enemyAbilities;
          // The slot runs on across the pools and does not restart in each. With enemyAbilities
          // {0, 5}, the first enemy keeps its own ability and the second gets 5, even if it stands
          // in another pool.
          std::size_t slot = 0;
          for (const auto& pool : *pools) {
            for (QVCharacterEntity* c : pool->m_characterList) {
              GiveModel(c, clipSeconds_);
              if (slot < abilities.size() && abilities[slot] != 0) {
                // Both the default and the current ability are replaced, so the two agree when the
                // battle begins.
                c->m_defaultCharacteristicId = abilities[slot];
                c->SetCurrCharacteristicId(abilities[slot]);
              }
              if (camp == 1 && slot < options_.teamSecondAbilities.size() && options_.teamSecondAbilities[slot] != 0)
                c->SetSecondCharacteristicId(options_.teamSecondAbilities[slot]);
              ++slot;
              // Building the skill text costs time for each creature, so it is skipped unless
              // trace lines are wanted.
              if (!engine::Debug::TraceEnabled()) continue;
              std::string skills;
              for (const auto& skill : c->m_activeSkillInfoList)
                if (skill) skills += fmt::format(" {}({} PP)", skill->m_name, skill->m_currPPVal);
              engine::Debug::Trace(fmt::format("battle_sim: {} level {} HP {}/{} skills:{}", c->m_characterName,
                                             c->GetLv(), c->GetCurrHp(), c->GetDefaultHp(), skills));
            }
          }
        });
    // The listener above changes the battle itself (models and abilities) and is needed with or
    // without a transcript. Those below only write lines.
    if (!on_) return;
    // A faint is written where the rules decide it; the battle log shows its
    // line a second later as the creature leaves, which is pacing, not rules.
    Messenger::AddListener<QVCharacterEntity*>(QVMacro::CST_I_AM_DEAD, this, [this](QVCharacterEntity* c) {
      const std::string line = c->DepartureTip();
      lines.push_back("  " + line);
      // Remembered so that the dialog listener can drop the same text when it arrives later;
      // otherwise the faint would stand in the transcript twice.
      departures_.push_back(line);
    });
    Messenger::AddListener<std::string, QVCharacterEntity*>(
        QVMacro::CST_BATTLE_UPDATE_DIALOG, this, [this](const std::string& text, QVCharacterEntity*) {
          // One dialog uses up one remembered faint. If two creatures leave with equal text, two
          // entries wait here and each later dialog removes one of them.
          auto it = std::find(departures_.begin(), departures_.end(), text);
          if (it != departures_.end()) {
            departures_.erase(it);
            return;
          }
          lines.push_back("  " + text);
        });
    Messenger::AddListener<AbilityLevelType, std::int32_t, QVCharacterEntity*>(
        QVMacro::E_CHARACTER_ABILITY_LEVEL_CHANGE, this, [this](AbilityLevelType type, std::int32_t change, QVCharacterEntity* c) {
          if (change == 0) return;  // set-up resets every stage
          static const char* const kStats[] = {"none", "attack", "special attack", "defence", "special defence", "speed"};
          const auto index = static_cast<std::size_t>(type);
          // The sign is written for rises as well as drops: an enemy Tidepup with type 1 and
          // change -1 gives "[E:Tidepup attack -1]". A type outside the table, which as an
          // unsigned index also covers negative values, prints as "stage".
          lines.push_back(fmt::format("  [{}{} {} {:+d}]", c->GetCampType() == CampType::E_PLAYER ? "P:" : "E:",
                                      c->m_characterName, index < 6 ? kStats[index] : "stage", change));
        });
    Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_START, this,
                                         [this](std::int32_t turn) { lines.push_back(fmt::format("turn {}", turn)); });
    Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, this, [this](std::int32_t turn) {
      std::string hp = fmt::format("end of turn {}:", turn);
      for (QVCharacterEntity* c : QVBattleDataMgr::SharedInstance()->GetFightingEntityList())
        hp += fmt::format(" {}{} {}/{}", c->GetCampType() == CampType::E_PLAYER ? "P:" : "E:", c->m_characterName,
                          c->GetCurrHp(), c->GetDefaultHp());
      lines.push_back(hp);
    });
  }
  // Mirrors the constructor: the same signatures and owner, and the same early return when no
  // transcript was kept. A listener added there must be removed here, or it would be called with a
  // dead Recorder.
  ~Recorder() {
    using events::Messenger;
    Messenger::RemoveListener<std::vector<std::unique_ptr<QVBattleWavesPool>>*, std::int32_t>(
        QVMacro::CST_BATTLE_INIT_VX_LIST, this);
    if (!on_) return;
    Messenger::RemoveListener<QVCharacterEntity*>(QVMacro::CST_I_AM_DEAD, this);
    Messenger::RemoveListener<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, this);
    Messenger::RemoveListener<AbilityLevelType, std::int32_t, QVCharacterEntity*>(
        QVMacro::E_CHARACTER_ABILITY_LEVEL_CHANGE, this);
    Messenger::RemoveListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_START, this);
    Messenger::RemoveListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, this);
  }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  std::vector<std::string> lines;

 private:

  bool on_;
  float clipSeconds_;
  // A reference, not a copy. Session declares its options before its recorder, so the options are
  // destroyed after it.
  const Options& options_;
  // Texts of faints already written whose dialog line has not come yet.
  std::vector<std::string> departures_;
};

namespace {

}  // namespace

// A team creature at full HP knowing the first four skills of its species'
// grow list (or the skills given), each with full PP.
protocol::Card TeamCard(std::int64_t serial, std::int32_t speciesId, std::int32_t level,
                        const std::vector<std::int32_t>& given) {
  protocol::Card card;
  card.id = serial;
  card.cardId = speciesId;
  card.level = level;
  card.star = 1;
  card.quality = 1;
  card.personalityId = 1;
  card.gender = 1;
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  const LocalDataProto::QVLocalCharacterInfo* species = source.GetLocalCharacter(speciesId);
  // An unknown species gives a card with no skills and with its HP not filled in.
  if (!species) return card;
  const auto& skills = QVConfigTables::Instance().skills;
  card.skills.reserve(4);
  thread_local std::vector<std::int32_t> grow;  // kept between cards
  if (given.empty()) source.GetGrowSkillList(species->m_growSkillReference, grow);
  for (std::int32_t id : given.empty() ? grow : given) {
    // Counts skills found, not ids tried. If the second of five ids has no row, the card gets the
    // first, third, fourth and fifth. Given lists are cut at four as well.
    if (card.skills.size() == 4) break;
    const LocalDataProto::QVLocalActiveSkillInfo* row = skills ? ConfigLookup::FindActiveSkill(*skills, id) : nullptr;
    if (!row) {
      // Only a skill the caller asked for is reported; a grow list may name skills the sample
      // lacks, and those are passed over silently.
      if (!given.empty()) engine::Debug::LogError(fmt::format("battle_sim: skill {} not in the sample skills", id));
      continue;
    }
    protocol::Skill& skill = card.skills.emplace_back();
    skill.skillId = id;
    skill.pp = row->m_ppVal;
    skill.using_ = true;
    // Taken after the skill was added, so the order runs from 1 to 4.
    skill.order = static_cast<std::int32_t>(card.skills.size());
  }
  // Comes last because the stats are worked out from the card, whose level, star, quality and
  // personality must be set by then. A fraction of HP is cut off.
  if (const auto stats = source.GetCharacterAbility(card, species)) card.hp = static_cast<std::int32_t>(stats->m_hp);
  return card;
}

namespace {

// Brings the engine and the static battle state back to a starting point, so that a battle does
// not depend on those played before it. A new battle-wide static needs its reset here too.
void ResetBattleState(bool autoPlay) {
  // The sample's package folder stays, and with it the file answers and
  // misses kept by the battles before.
  engine::ResetKeepingPackage();
  QVTurnReactions::ResetForTests();
  QVTurnBoundaries::ResetForTests();
  QVFieldBufferMgr::ResetForTests();
  QVBattleDataMgr::Release();
  QVGameUtils::ResetForTests();
  WeatherMgr::ResetForTests();
  // The count starts at 1, which is why TakeResult subtracts 1.
  QVBattleDataMgr::m_staTurnCount = 1;
  QVBattleDataMgr::SetIsAutoPlay(autoPlay);
  QVBattleDataMgr::SetBattleStarted(false);
  QVBattleDataMgr::SetBattleFinished(false);
  QVBattleDataMgr::SetChangeVXType(ChangeVxType::E_NONE);
}

}  // namespace

void ResetForBattle() { ResetBattleState(true); }

bool LoadSampleData(const std::string& dataDir) {
  // Loaded once, unless an earlier client of the process emptied the tables.
  if (Data() && QVConfigLoad::LastResult().ok) return true;
  QVAppState::mStaDataPath = dataDir;
  engine::Application::set_streamingAssetsPath(dataDir + "/no-package");
  QVFileUtils::SetTableKeys(QVTableKeys());
  QVCharacterDataMgr::Install();
  QVSkillDataMgr::InstallLoader();
  const QVConfigLoadResult loaded = QVConfigLoad::RunSteps();
  if (!loaded.ok) {
    engine::Debug::LogError(fmt::format("Sample tables not loaded: step {} ({}) {}: {}", loaded.failedStep,
                                        loaded.loader, loaded.fileName, loaded.error));
    return false;
  }
  SampleData data;
  try {
    // The chapters are read separately and reading may throw; a failure is logged and returned as
    // false, since no level could be found without them.
    data.chapters = QVConfigLoad::ReadRoot<LocalDataProto::QVLocalChapterList>("/Xml/RC2/chapter.pb");
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Sample chapters not loaded: ") + e.what());
    return false;
  }
  // Texts are optional: without them the battle still runs, so this only warns.
  std::ifstream texts(dataDir + "/Xml/RC2/Localization_en_US.rc2", std::ios::binary);
  if (texts) {
    std::stringstream bytes;
    bytes << texts.rdbuf();
    data.texts = uikit::Localization::ReadDictionary(bytes.str());
  } else {
    engine::Debug::LogWarning("English texts not found; battle lines show their keys");
  }
  // Stored only once everything required was read; the failing returns above leave the earlier
  // value as it was.
  Data() = std::move(data);
  return true;
}

// Each early return leaves manager_ null, which makes ok() false and turns Start, RunToEnd and
// TakeResult into harmless calls.
Session::Session(const Options& options) : options_(options) {
  if (!Data()) {
    engine::Debug::LogError("battle_sim: sample data not loaded");
    return;
  }
  // Looked up before the reset, so an unknown level leaves the engine and the previous battle's
  // state untouched.
  const LocalDataProto::QVLocalLevelInfo* level = ConfigLookup::FindLevel(*Data()->chapters, options.levelId);
  if (!level) {
    engine::Debug::LogError(fmt::format("battle_sim: level {} not in the sample chapters", options.levelId));
    return;
  }
  // The team card list of the battle before lends this one its storage: a
  // list of cards is a large request for the heap.
  std::vector<protocol::Card> cards;
  // Must come before the reset, which releases the store that owns this list.
  if (QVBattleDataMgr* before = QVBattleDataMgr::SharedInstanceIfMade(); before && before->m_currInstanceInfo)
    cards = std::move(before->m_currInstanceInfo->m_playerCardList);
  ResetBattleState(options.autoPlay);
  engine::Application::set_targetFrameRate(options.frameRate);
  // The texts stay from the battle before unless something changed them.
  static std::optional<std::uint64_t> textsSet;
  // On the first session textsSet is empty and differs from any revision, so the texts are set.
  // Later sessions skip this while the revision and the language are unchanged.
  if (textsSet != uikit::Localization::Revision() || uikit::Localization::language() != "English") {
    uikit::Localization::Set("English", Data()->texts);
    uikit::Localization::set_language("English");
    // Read after both calls above, so that a revision raised by this code does not look like a
    // foreign change to the next session.
    textsSet = uikit::Localization::Revision();
  }
  protocol::PlayerSC player;
  player.name = "Sim";
  player.level = 30;
  QVPlayer::sharedInstance()->SetPlayerData(player);

  engine::GameObject::Create("TimerMgr")->AddComponent<QVTimerMgr>();
  // Without a URL no HttpMgr is made here, and Ended then has no requests to wait for.
  if (!options.gameServerUrl.empty()) {
    QVNetworkProtocol::HttpMgr::SetCmdUrl(options.gameServerUrl);
    engine::GameObject::Create("HttpMgr")->AddComponent<QVNetworkProtocol::HttpMgr>();
  }

  QVInstanceItemInfo info;
  info.m_id = level->m_id;
  info.m_type = static_cast<QVInstanceType>(options.instanceType);
  info.m_isCanCatch = options.canCatch;
  info.m_localLevelInfo = *level;
  info.m_playerStandPos = 0;
  info.m_opponentStandPos = 1;
  std::int64_t serial = 1;
  // Drops the old battle's cards but keeps the vector's capacity, which is the point of taking the
  // list over.
  cards.clear();
  cards.reserve(options.team.size());
  static const std::vector<std::int32_t> kGrowList;
  for (std::size_t i = 0; i < options.team.size(); ++i) {
    const auto& [species, lv] = options.team[i];
    // Serials start at 1 and follow team order. A slot without an entry in teamSkills passes an
    // empty list, which TeamCard reads as a wish for the grow list.
    cards.push_back(TeamCard(serial++, species, lv, i < options.teamSkills.size() ? options.teamSkills[i] : kGrowList));
  }
  info.m_playerCardList = std::move(cards);
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  store->InitBattleDataListener();
  store->m_currInstanceInfo = std::move(info);

  // Made after the reset, so that its listeners are not swept away, and before Start, so that it
  // hears the set-up event that hands out models and abilities.
  recorder_ = std::make_unique<Recorder>(options_);
  if (options.draws != Options::Draws::Seeded) {
    const bool succeed = options.draws == Options::Draws::AlwaysSucceed;
    // For a bound of 100 the draw is 0 when succeeding and 99 when failing; a bound of 0 still
    // gives 0, not -1. The flag is captured by value because the function outlives this
    // constructor.
    QVGameUtils::s_scriptedDrawForTests = [succeed](std::int32_t bound) { return succeed ? 0 : std::max(0, bound - 1); };
  }
  QVBattleEntityManager::s_fixedSeed = options.seed;
  QVCharacterEntity::s_showsEffects = false;  // no screen
  scene_ = engine::GameObject::Create("BattleScene");
  manager_ = scene_->AddComponent<QVBattleEntityManager>();
  manager_->m_characterLayer = engine::GameObject::Create("CharacterLayer", scene_);
}

// Clears the process-wide hooks so that later battles do not inherit this seed or scripted draw.
// The recorder is a member and is destroyed after this body, so it still listens while the scene
// goes.
Session::~Session() {
  QVBattleEntityManager::s_fixedSeed.reset();
  QVCharacterEntity::s_showsEffects = true;
  QVGameUtils::s_scriptedDrawForTests = nullptr;
  if (scene_) {
    engine::Destroy(scene_);
    // Destroy takes effect in the engine's frame, so one is run here to remove the scene before
    // the Session is gone.
    engine::Engine::RunFrame();
  }
}

void Session::Start() {
  if (manager_) manager_->StartBattle();
}

// With a server, the battle counts as ended only when no request is pending, so the clock keeps
// running until the result report has been dealt with.
bool Session::Ended() const {
  return manager_ && manager_->m_isBattleEnded &&
         (!QVNetworkProtocol::HttpMgr::m_self || QVNetworkProtocol::HttpMgr::m_self->PendingCount() == 0);
}

bool Session::RunToEnd() {
  if (!manager_) return false;
  // The limit is in game seconds, not real time. Reaching it leaves finished_ false.
  finished_ = engine::Engine::RunUntil([this] { return Ended(); }, options_.maxGameSeconds);
  return finished_;
}

Result Session::TakeResult() {
  Result result;
  if (!manager_) return result;
  // Ended is asked as well because a caller may pump the clock without RunToEnd, which leaves
  // finished_ false.
  result.finished = finished_ || Ended();
  result.won = QVBattleDataMgr::SharedInstance()->m_battleIsWin;
  // A count standing at 6 gives 5 turns.
  result.turns = QVBattleDataMgr::m_staTurnCount - 1;
  result.gameSeconds = engine::Time::timeAsDouble();
  // Moves the lines out, so a second call returns just the result line; the same holds when the
  // transcript is switched off.
  result.transcript = std::move(recorder_->lines);
  result.transcript.push_back(fmt::format("result: {} after {} turns", result.won ? "won" : "lost", result.turns));
  return result;
}

// An unusable session gives a default Result with finished false. RunToEnd's answer can be ignored
// because TakeResult reports it, and the result is complete before the session's destructor tears
// the scene down.
Result Run(const Options& options) {
  Session session(options);
  if (!session.ok()) return Result{};
  session.Start();
  session.RunToEnd();
  return session.TakeResult();
}

}  // namespace battle_sim
