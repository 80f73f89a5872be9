/*
 * Builds a one-against-one battle and lets a test add effects to either combatant and play turns
 * by hand. SetUp fixes the random seed, subscribes to the dialog and label events and creates both
 * sides; Add then puts an effect on a combatant, and TurnStart and TurnEnd broadcast the turn
 * events with the shared turn counter. What the battle announces collects in three lists that
 * tests read afterwards. A second generator with the same seed lets a test work out the rolls in
 * advance, provided it asks for them in the order in which the rules draw.
 */
#pragma once
// A battle of two sides with one combatant each, the turn boundaries driven
// by hand on the virtual clock, and the battle log and HP-bar labels kept.

#include <map>
#include <string>
#include <vector>

#include "client/battle/battle_test_support.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_buffer_rules.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/rules/qv_game_random.h"
#include "client/core/qv_macro.h"

class StatusEffectTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    QVBattleDataMgr::m_staTurnCount = 1;
    // Seeded after the base SetUp, so that draws made there cannot shift the stream against
    // m_expected, which starts from the same seed.
    QVGameUtils::CreateGameRandom(kSeed);
    events::Messenger::AddListener<std::string, QVCharacterEntity*>(
        QVMacro::CST_BATTLE_UPDATE_DIALOG, this,
        [this](const std::string& text, QVCharacterEntity*) { m_tips.push_back(text); });
    events::Messenger::AddListener<QVCharacterEntity*, int32_t>(
        QVMacro::CST_BATTLE_UPDATE_SPE_EXC_DEBUFF, this,
        [this](QVCharacterEntity*, int32_t type) { m_labels.push_back(type); });
    events::Messenger::AddListener<QVCharacterEntity*, int32_t>(
        QVMacro::CST_BATTLE_CLEAR_SPE_EXC_DEBUFF, this,
        [this](QVCharacterEntity*, int32_t type) { m_cleared.push_back(type); });
    m_root = engine::GameObject::Create("Battle");
    m_self = MakeSide(CampType::E_PLAYER, 1, "Zibble", 12);
    m_foe = MakeSide(CampType::E_ENEMY, 2, "Geo", 5);
  }
  void TearDown() override {
    // The store and the turn counter are static and would otherwise carry over into the next test.
    QVBattleDataMgr::Release();
    QVBattleDataMgr::m_staTurnCount = 1;
    BattleTest::TearDown();
  }


 public:
  TestCombatant* MakeSide(CampType camp, int32_t index, std::string name, int32_t element) {
    QVBattlePlayerEntity* side = QVBattlePlayerEntity::Create(camp, index, m_root, name + "Trainer");
    // The side is registered with the store first, then gets a wave pool whose one creature is
    // linked back to it; setting the current pool last puts that creature in play.
    QVBattleDataMgr::SharedInstance()->AddAndSortPlayerEntity(side);
    QVBattleWavesPool* pool = side->AddWavePool();
    TestCombatant* c = MakeCombatant(std::move(name), element);
    c->SetPlayerEntity(side);
    c->SetCampType(camp);
    pool->m_characterList.push_back(c);
    side->SetCurrWavePool(pool);
    return c;
  }

  static QVCharacterBuffer::Info Info(int32_t type, int32_t duration, int32_t id = 1, float value = 0,
                                      int32_t skillId = 0) {
    QVCharacterBuffer::Info info;
    info.m_id = id;
    info.m_buffType = type;
    info.m_durationTurn = duration;
    info.m_buffValue = value;
    info.m_skillId = skillId;
    info.m_hitRate = 1;
    return info;
  }

  // Adds through the gate and lets its first run happen.
  QVCharacterBuffer* Add(QVCharacterEntity* owner, int32_t type, int32_t duration, QVCharacterEntity* creator = nullptr,
                         int32_t skillId = 0, float value = 0, int32_t skillPower = 0) {
    QVCharacterBuffer* b = owner->AddBufferInner(Info(type, duration, 1, value, skillId), creator, skillPower);
    // One frame, so that the effect's first run is over before the caller looks at it.
    engine::Engine::RunFrame();
    return b;
  }

  void TurnStart() {
    events::Messenger::Broadcast<int32_t>(QVMacro::CST_BATTLE_TURN_START, QVBattleDataMgr::m_staTurnCount);
    engine::Engine::RunFrame();
  }
  // Ends the turn; removed effects are destroyed at the end of the frame.
  void TurnEnd() {
    events::Messenger::Broadcast<int32_t>(QVMacro::CST_BATTLE_TURN_END, QVBattleDataMgr::m_staTurnCount);
    engine::Engine::RunFrame();
    // Raised after the broadcast and the frame, so listeners still see the number of the turn that
    // is ending.
    ++QVBattleDataMgr::m_staTurnCount;
  }
  void FullTurn() {
    TurnStart();
    TurnEnd();
  }

  static bool Has(const QVCharacterEntity* c, int32_t type) { return c->FindBuffer(type) != nullptr; }
  bool Tipped(const std::string& text) const {
    return std::find(m_tips.begin(), m_tips.end(), text) != m_tips.end();
  }
  static void Texts(std::map<std::string, std::string, std::less<>> texts) {
    uikit::Localization::Set("English", std::move(texts));
    uikit::Localization::set_language("English");
  }

  // A copy of the rule stream as the test started, to predict its draws.
  static constexpr int64_t kSeed = 20240611;
  QVGameRandom m_expected{kSeed};
  // Both bounds are included: 2 to 5 draws from four values and adds 2. Each call uses up one
  // draw.
  int32_t ExpectRange(int32_t lo, int32_t hi) { return lo + m_expected.Random(hi - lo + 1); }
  // Compares a percent from 1 to 100 with p: at 0.3, the draws 0 to 29 succeed.
  bool ExpectChance(float p) { return static_cast<float>(m_expected.Random(100) + 1) / 100 <= p; }

  engine::GameObject* m_root = nullptr;
  TestCombatant* m_self = nullptr;
  TestCombatant* m_foe = nullptr;
  std::vector<std::string> m_tips;
  std::vector<int32_t> m_labels;
  std::vector<int32_t> m_cleared;
};
