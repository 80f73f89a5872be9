/*
 * Drives one side's creature status bar in a battle, with HP, level, experience, elements,
 * statuses, stat stages, team balls and the target marker. Awake finds the widgets and subscribes
 * to battle messages, and ShowHpBar then decides whether a creature belongs to this bar and stores
 * it as m_owner, which most later handlers check before they act. Changes that take time, such as
 * HP and experience counting, run as coroutines that read the battle state again while they go on.
 * The ball row is separate from m_owner: it holds plain pointers into the wave pools handed to
 * Init, so it has to be rebuilt or cleared before those pools go away.
 */
#include "client/battle_ui/qv_battle_hp_bar.h"

#include <cmath>

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle_ui/qv_battle_ui_widgets.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_sound_mgr.h"
#include "client/creatures/growth/qv_character_unlock_skill.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

using qvui::Get;
using events::Messenger;
using L = uikit::Localization;
using Pools = std::vector<std::unique_ptr<QVBattleWavesPool>>;

namespace {

// Status type that gets an item of its own next to the main status when the row is rebuilt.
constexpr std::int32_t kConfused = 4001;
constexpr float kMoveSpeed = 1000;
constexpr float kMoveAcceleration = 300;

// The stage getters are the combatant state's own members.
struct StageShown {
  std::int32_t (QVCombatantState::*value)() const;
  const char* nameKey;
};
// The order here is the order in which the stages take turns in the row, since
// CheckAndUpdateAbilityLv walks this table by index.
const StageShown kStages[QVBattleHpBar::MAX_ABILITY_LV_NUM] = {
    {&QVCharacterEntity::AccuracyLevelValue, "PERSON_7"}, {&QVCharacterEntity::EvasionLevelValue, "PERSON_9"},
    {&QVCharacterEntity::AttackLevel, "PERSON_2"},        {&QVCharacterEntity::DefenseLevel, "PERSON_3"},
    {&QVCharacterEntity::SpecAttackLevel, "PERSON_4"},    {&QVCharacterEntity::SpecDefenseLevel, "PERSON_5"},
    {&QVCharacterEntity::VitalLevel, "PERSON_8"},         {&QVCharacterEntity::SpeedLevel, "PERSON_6"},
};

// Gives the progress within the current level as a fraction of one bar, so it can be put straight
// on the slider or added to a number of whole levels. A creature without a card counts as an empty
// bar.
float ExpPercent(const QVCharacterEntity* c) {
  if (!c || !c->m_cardInfo) return 0;
  return QVCharacterDataMgr::SharedInstance()->GetCurrCardExpPercent(*c->m_cardInfo);
}

std::string StatusText(std::int32_t type) { return L::Get(fmt::format("BUFF_TYPE_{}", type)); }
std::string StatusBg(std::int32_t type) { return fmt::format("debuff_bg_{}", type); }

}  // namespace

// Widgets are looked up once by name and kept. Most later uses allow for a missing one, so a
// layout can leave out parts such as the experience slider or the marker.
void QVBattleHpBar::Awake() {
  engine::GameObject* go = gameObject();
  m_hpSlider = Get<uikit::UIProgressBar>(go, "HpSlider");
  m_hpLabel = Get<uikit::UILabel>(go, "HpLabel");
  m_nameLabel = Get<uikit::UILabel>(go, "NameLabel");
  m_lvLabel = Get<uikit::UILabel>(go, "LvLabel");
  m_expSlider = Get<uikit::UIProgressBar>(go, "ExpSlider");
  m_twPos = go->GetComponent<tween::TweenPosition>();
  m_ballGridCS = Get<uikit::UIGrid>(go, "BallGrid");
  m_ballSprite = qvui::At(go, "BallSprite");
  for (int i = 0; i < 3; ++i) {
    m_elementSprite[i] = Get<uikit::UISprite>(go, fmt::format("Element{}/Sprite", i + 1));
    m_elementLabel[i] = Get<uikit::UILabel>(go, fmt::format("Element{}/Label", i + 1));
  }
  m_debuffLabel = Get<uikit::UILabel>(go, "Debuff/Label");
  m_debuffSprite = Get<uikit::UISprite>(go, "Debuff/Sprite");
  m_debuffGridCS = Get<uikit::UIGrid>(go, "DebuffGrid");
  m_debuffSetPrefab = qvui::At(go, "DebuffItem");
  m_rareLabel = Get<uikit::UILabel>(go, "RareLabel");
  m_rareSprite = Get<uikit::UISprite>(go, "RareSprite");
  m_sexSprite = Get<uikit::UISprite>(go, "SexSprite");
  m_AnimalTrialEnemyBall = qvui::At(go, "AnimalTrialEnemyBall");
  m_SelectTargetObj = qvui::At(go, "SelectTarget");
  m_TeamLeader = qvui::At(go, "TeamLeader");

  // The tween stays off until a skill is being chosen; ShowSkillPanelProc turns it on and
  // ResetPosition turns it off.
  if (m_twPos) m_twPos->set_enabled(false);
  // Each listener added here needs its matching removal in OnDestroy, or the messenger would keep
  // calling a bar that is gone.
  Messenger::AddListener(QVMacro::CST_UPDATE_HP, this, &QVBattleHpBar::UpdateHpBar);
  Messenger::AddListener(QVMacro::CST_BATTLE_INIT_VX_LIST, this, &QVBattleHpBar::Init);
  Messenger::AddListener(QVMacro::CST_BATTLE_SHOW_HP_BAR, this, &QVBattleHpBar::ShowHpBar);
  Messenger::AddListener(QVMacro::CST_BATTLE_HIDE_SKILL_PANEL, this, &QVBattleHpBar::ResetPosition);
  Messenger::AddListener(QVMacro::CST_I_AM_DEAD, this, &QVBattleHpBar::CharacterDead);
  Messenger::AddListener(QVMacro::CST_BATTLE_UPDATE_PET_EXP, this, &QVBattleHpBar::UpdateExp);
  Messenger::AddListener(QVMacro::CST_BATTLE_UPDATE_SPE_EXC_DEBUFF, this, &QVBattleHpBar::UpdateDebuffText);
  Messenger::AddListener(QVMacro::CST_BATTLE_CLEAR_SPE_EXC_DEBUFF, this, &QVBattleHpBar::ClearDebuffText);
  Messenger::AddListener(QVMacro::BATTLE_USE_ITEM_SUCC, this, &QVBattleHpBar::UpdateBallStatus);
  Messenger::AddListener(QVMacro::BATTLE_CHANGE_TYPE, this, &QVBattleHpBar::ChangeFirstElement);
  Messenger::AddListener(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this, &QVBattleHpBar::ShowSkillPanelProc);
  // A royal move's targets: the markers of the bars it may aim at.
  Messenger::AddListener(QVMacro::BATTLE_SELECT_TARGET_VISIBLE, this, &QVBattleHpBar::OnSetSelectTargetVisible);
  Messenger::AddListener(QVMacro::E_ROYAL_PLAYER_OFFLINE, this, &QVBattleHpBar::OnOffLinePlayer);
  m_listening = true;

  // The stat-stage item: the first item of the row, never counted.
  if (m_debuffSetPrefab && m_debuffGridCS) {
    // The item is copied from the status template once and then reused: CheckAndUpdateAbilityLv
    // only changes its text and visibility. It stays out of m_debuffItemList, so rebuilding or
    // trimming the status row can't destroy it.
    engine::GameObject* item = engine::Instantiate(m_debuffSetPrefab.Get(), m_debuffGridCS->gameObject());
    item->transform().localPosition = {0, 0, 0};
    item->transform().localScale = {1, 1, 1};
    item->set_name("buffItem_999999");
    m_abilityLvItem = item;
    m_abilityLvLabel = item->GetComponentInChildren<uikit::UILabel>(true);
    item->SetActive(false);
    // The template itself stays hidden, which is why AddDebuffItem activates each copy it makes.
    m_debuffSetPrefab->SetActive(false);
  }
  qvui::Show(m_ballSprite.Get(), false);
  if (m_AnimalTrialEnemyBall)
    m_AnimalTrialEnemyBall->SetActive(QVBattleDataMgr::SharedInstance()->GetCurrInstanceType() !=
                                      QVInstanceType::E_TYPE_MYTHICAL);
  if (m_SelectTargetObj) {
    if (engine::GameObject* tap = qvui::At(m_SelectTargetObj.Get(), "Root/Sprite_out"))
      qvui::OnClick(tap, [this](engine::GameObject*) { OnClickSelectTarget(); });
  }
  // With visible false both calls end in PrepareTargetMarker, which hides the marker before the
  // null actor is looked at.
  OnSetSelectTargetVisible(nullptr, false);
  OnSetSelectTargetVisibleByTeam(nullptr, false);
  // The bar starts hidden but already subscribed, so the show message can reach ShowHpBar and
  // switch the object on.
  go->SetActive(false);
}

// The experience count is released before the m_listening check, because the screen lock and the
// adding flag live outside this bar and would otherwise outlast it.
void QVBattleHpBar::OnDestroy() {
  if (m_expAnimsRunning > 0) {
    // Torn down mid-count: let go of the input and the battle's wait.
    m_expAnimsRunning = 0;
    QVLockScreenWindow::Hide();
    QVBattleDataMgr::SharedInstance()->m_isAddingExp = false;
  }
  // Makes the removal run at most once, and skips it if Awake never subscribed.
  if (!m_listening) return;
  m_listening = false;
  Messenger::RemoveListener(QVMacro::CST_UPDATE_HP, this, &QVBattleHpBar::UpdateHpBar);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_INIT_VX_LIST, this, &QVBattleHpBar::Init);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_SHOW_HP_BAR, this, &QVBattleHpBar::ShowHpBar);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_HIDE_SKILL_PANEL, this, &QVBattleHpBar::ResetPosition);
  Messenger::RemoveListener(QVMacro::CST_I_AM_DEAD, this, &QVBattleHpBar::CharacterDead);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_UPDATE_PET_EXP, this, &QVBattleHpBar::UpdateExp);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_UPDATE_SPE_EXC_DEBUFF, this, &QVBattleHpBar::UpdateDebuffText);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_CLEAR_SPE_EXC_DEBUFF, this, &QVBattleHpBar::ClearDebuffText);
  Messenger::RemoveListener(QVMacro::BATTLE_USE_ITEM_SUCC, this, &QVBattleHpBar::UpdateBallStatus);
  Messenger::RemoveListener(QVMacro::BATTLE_CHANGE_TYPE, this, &QVBattleHpBar::ChangeFirstElement);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this, &QVBattleHpBar::ShowSkillPanelProc);
  Messenger::RemoveListener(QVMacro::BATTLE_SELECT_TARGET_VISIBLE, this, &QVBattleHpBar::OnSetSelectTargetVisible);
  Messenger::RemoveListener(QVMacro::E_ROYAL_PLAYER_OFFLINE, this, &QVBattleHpBar::OnOffLinePlayer);
}

// Tells the modes in which a bar is matched to a creature by the position index of its player. In
// the other modes the camp alone decides.
bool QVBattleHpBar::IsTeamLockstep() const {
  const QVInstanceType kind = QVBattleDataMgr::SharedInstance()->GetCurrInstanceType();
  return kind == QVInstanceType::E_PVP_ROYAL || kind == QVInstanceType::E_PVP_MULTY ||
         kind == QVInstanceType::E_PVE_DOUBLE;
}

// Gives the place a bar slides in from and out to. Outside the lockstep modes the player's camp
// gets +m_startOffset and the other camp the negative. In the lockstep modes the sign comes from
// the place number, and the player's camp always counts as place 1.
engine::Vector3 QVBattleHpBar::OffScreenPosition(const QVCharacterEntity* entity) const {
  const bool playerSide = entity && entity->GetCampType() == CampType::E_PLAYER;
  if (!IsTeamLockstep()) return {playerSide ? m_startOffset : -m_startOffset, 0, 0};
  const QVInstanceType kind = QVBattleDataMgr::SharedInstance()->GetCurrInstanceType();
  const bool pairs = kind == QVInstanceType::E_PVP_MULTY || kind == QVInstanceType::E_PVE_DOUBLE;
  const std::int32_t place = playerSide ? 1 : m_posIndex;
  // In the pair modes places 1 and 2 share the negative side, while in the royal mode places 1 and
  // 4 do. A bar at place 2 for a non-player creature therefore gets -m_startOffset in a pair mode
  // and +m_startOffset in a royal one.
  const bool left = place == 1 || (pairs ? place == 2 : place == 4);
  return {left ? -m_startOffset : m_startOffset, 0, 0};
}

// ---- showing ----

void QVBattleHpBar::ShowHpBar(QVCharacterEntity* entity, bool show) {
  if (!entity) return;
  bool takes = false;
  if (IsTeamLockstep()) {
    const QVBattlePlayerEntity* side = entity->GetPlayerEntity();
    // The leader mark follows the creature of position 1 and is touched only by the bar at that
    // position, in the double PvE mode.
    if (m_posIndex == 1 && side && side->m_posIndex == 1 &&
        QVBattleDataMgr::SharedInstance()->GetCurrInstanceType() == QVInstanceType::E_PVE_DOUBLE)
      qvui::Show(m_TeamLeader.Get(), show);
    takes = side && side->m_posIndex == m_posIndex;
  } else {
    takes = entity->GetCampType() == m_campType;
  }
  if (!takes) {
    UpdateBallStatus();
    return;
  }
  if (show) {
    // Activation comes before the slide and the stage coroutine are started, as the bar may still
    // be hidden from Awake.
    gameObject()->SetActive(true);
    m_owner = entity;
    const std::int32_t rare = entity->m_localCharacter.m_rare;
    if (m_rareLabel) QVCharacterDataMgr::SetPetRareLabel(rare, m_rareLabel.Get());
    qvui::SetSprite(m_rareSprite.Get(), fmt::format("rare_{:02d}", rare));
    battle_ui::SetHpSlider(m_hpSlider.Get(), entity->GetHpLeftPercent());
    // Labels read bracket codes such as [ff0000] as colours, so the name is escaped to be shown as
    // plain text.
    qvui::SetText(m_nameLabel.Get(), uikit::EscapeMarkup(entity->m_characterName));
    qvui::SetText(m_lvLabel.Get(), L::Format("LEVEL", entity->GetLv()));
    ShowHpText();
    if (m_sexSprite) {
      const bool noGender = entity->m_localCharacter.m_isNullSex;
      m_sexSprite->set_spriteName(noGender ? "" : fmt::format("sex_{}", entity->GetGender()));
    }
    // Experience is set only for the player's camp outside the lockstep modes. UpdateExp later
    // counts on from the value placed here.
    if (entity->GetCampType() == CampType::E_PLAYER && !IsTeamLockstep() && m_expSlider)
      m_expSlider->set_value(ExpPercent(entity));
    // The bar jumps to its start position first, so the move to zero always runs the full way in,
    // even if an earlier slide was cut short.
    gameObject()->transform().localPosition = OffScreenPosition(entity);
    QVMoveTowards::Create(gameObject(), kMoveSpeed, kMoveAcceleration, {0, 0, 0}, nullptr, true);
    SetElementBadge(0, entity->GetElement1(), true);
    SetElementBadge(1, entity->GetElement2(), true);
    SetElementBadge(2, entity->GetElement3(), true);
    // Stopping by name first keeps a single stage loop alive when a bar is shown twice in a row.
    StopCoroutine("CheckAndUpdateAbilityLv");
    StartCoroutine("CheckAndUpdateAbilityLv", CheckAndUpdateAbilityLv());
  } else {
    // Hiding only slides the bar away: the object stays active and m_owner stays set, so messages
    // about that creature still reach it until another one is shown.
    StopCoroutine("CheckAndUpdateAbilityLv");
    QVMoveTowards::Create(gameObject(), kMoveSpeed, kMoveAcceleration, OffScreenPosition(entity), nullptr, true);
  }
  CheckAndUpdateDebuffText();
  UpdateBallStatus();
}

void QVBattleHpBar::ShowHpText() {
  if (m_owner) qvui::SetText(m_hpLabel.Get(), qvui::Fraction(m_owner->GetCurrHp(), m_owner->GetDefaultHp()));
}

// An element of -1 means none. With hideNone the whole badge, which is the sprite's parent, is
// hidden; without it the badge stays visible and the names are built from -1 as from any other
// number.
void QVBattleHpBar::SetElementBadge(int slot, std::int32_t element, bool hideNone) {
  uikit::UISprite* sprite = m_elementSprite[slot].Get();
  if (!sprite) return;
  engine::GameObject* badge = sprite->gameObject()->parent();
  if (element == -1 && hideNone) {
    qvui::Show(badge, false);
    return;
  }
  qvui::Show(badge, true);
  sprite->set_spriteName(fmt::format("element_type_{}", element));
  qvui::SetText(m_elementLabel[slot].Get(), L::Get(fmt::format("ELEMENT_TYPE_{}", element)));
}

// The message counts elements from 1 and the badge arrays from 0, so slot 1 goes to badge 0, slot
// 2 to badge 1 and any other to badge 2.
void QVBattleHpBar::ChangeFirstElement(std::int32_t slot, std::int32_t element, QVCharacterEntity* entity) {
  if (!IsOwner(entity)) return;
  if (slot == 1) SetElementBadge(0, element, false);
  else SetElementBadge(slot == 2 ? 1 : 2, element, true);
}

// ---- HP ----

void QVBattleHpBar::UpdateHpBar(std::int64_t id) {
  // A bar that isn't visible skips the animation; ShowHpBar sets the slider and the text from the
  // current HP when it next appears.
  if (!m_owner || m_owner->GetId() != id || !gameObject()->activeInHierarchy()) return;
  // A new hit or heal replaces the running animation. The direction is fixed when RunHpBarSlider
  // starts, so it has to start again to turn round.
  StopCoroutine("RunHpBarSlider");
  StartCoroutine("RunHpBarSlider", RunHpBarSlider());
}

// Moves the slider at one full bar per second towards the creature's HP share and lets the number
// follow. Going from 0.8 to 0.5 takes about 0.3 seconds.
engine::Routine QVBattleHpBar::RunHpBarSlider() {
  if (!m_owner || !m_hpSlider) co_return;
  const bool up = m_owner->GetHpLeftPercent() >= m_hpSlider->value();
  // Zero HP is shown at once, without a countdown.
  if (m_owner->GetHpLeftPercent() <= 0) {
    m_hpSlider->set_value(0);
    ShowHpText();
    co_return;
  }
  for (;;) {
    if (!m_owner) co_return;
    // The target is read each frame, so HP that changes during the run is still met at the end.
    const float target = m_owner->GetHpLeftPercent();
    const float value = m_hpSlider->value() + (up ? 1.0f : -1.0f) * engine::Time::deltaTime();
    // Passing the target snaps the slider to it and writes the real HP, which removes the rounding
    // of the numbers shown on the way. If nothing changed, the first upward step already passes
    // the target and ends the run.
    if (up ? value > target : value <= target) {
      battle_ui::SetHpSlider(m_hpSlider.Get(), target);
      ShowHpText();
      co_return;
    }
    battle_ui::SetHpSlider(m_hpSlider.Get(), value);
    // While moving, the number is worked out from the slider and cut to a whole: a maximum of 250
    // at 0.55 shows 137.
    qvui::SetText(m_hpLabel.Get(),
                       qvui::Fraction(static_cast<std::int32_t>(static_cast<double>(m_owner->GetDefaultHp()) * value),
                                           m_owner->GetDefaultHp()));
    co_await engine::NextFrame();
  }
}

// ---- team balls ----

void QVBattleHpBar::Init(Pools* pools, std::int32_t battleIndex) {
  if (!pools || battleIndex != m_posIndex || !m_ballSprite || !m_ballGridCS) return;
  // The row is the given pools' alone: a ball of another list would point at pools gone since.
  for (BallItem& ball : m_ballItemList)
    if (ball.m_ballSprite) engine::DestroyImmediate(ball.m_ballSprite->gameObject());
  m_ballItemList.clear();
  for (const auto& pool : *pools) {
    if (!pool || pool->m_characterList.empty()) continue;
    engine::GameObject* ball = engine::Instantiate(m_ballSprite.Get(), m_ballGridCS->gameObject());
    ball->transform().localPosition = {0, 0, 0};
    ball->transform().localScale = {1, 1, 1};
    ball->SetActive(true);
    // The pool is stored as a plain pointer without ownership; CharacterDead and UpdateBallStatus
    // follow it on later messages.
    m_ballItemList.push_back({pool.get(), ball->GetComponent<uikit::UISprite>()});
  }
  m_ballGridCS->Reposition();
}

// A ball stands for the first creature of its pool, so a death greys a ball only if the dead
// creature is at the front.
void QVBattleHpBar::CharacterDead(QVCharacterEntity* entity) {
  if (!entity) return;
  for (BallItem& ball : m_ballItemList) {
    const auto& list = ball.m_wavePool->m_characterList;
    if (!list.empty() && list.front() && list.front()->GetId() == entity->GetId()) {
      if (ball.m_ballSprite) ball.m_ballSprite->SetGray();
      return;
    }
  }
}

// Works from the current HP of each front creature rather than from the message, so it can undo
// the grey of CharacterDead when an item has brought a creature back above zero.
void QVBattleHpBar::UpdateBallStatus(QVCharacterEntity* /*entity*/) {
  for (BallItem& ball : m_ballItemList) {
    if (!ball.m_ballSprite || ball.m_wavePool->m_characterList.empty()) continue;
    const QVCharacterEntity* first = ball.m_wavePool->m_characterList.front();
    if (first && first->GetHpLeftPercent() == 0) ball.m_ballSprite->SetGray();
    else ball.m_ballSprite->ResetOriginAtlas();
  }
}

// ---- status row ----

void QVBattleHpBar::CheckAndUpdateDebuffText() {
  if (!m_owner) return;
  while (!m_debuffItemList.empty()) DestroyDebuffItem(0);
  const std::int32_t main = m_owner->FindExpceptionDebufferType();
  if (main > 0) AddDebuffItem(main);
  if (m_owner->FindBuffer(kConfused)) AddDebuffItem(kConfused);
}

// Erasing shifts the later indices down, so a caller looping over the list has to stop after this
// call. The grid isn't laid out again here; callers that need it do so once they have finished.
void QVBattleHpBar::DestroyDebuffItem(std::size_t index) {
  if (index >= m_debuffItemList.size()) return;
  if (m_debuffItemList[index].m_goItem) engine::DestroyImmediate(m_debuffItemList[index].m_goItem.Get());
  m_debuffItemList.erase(m_debuffItemList.begin() + static_cast<std::ptrdiff_t>(index));
}

void QVBattleHpBar::AddDebuffItem(std::int32_t type) {
  // A type already in the row isn't added twice, so repeated messages for the same status do no
  // harm.
  for (const DebuffItem& item : m_debuffItemList)
    if (item.m_buffType == type) return;
  if (m_debuffItemList.size() >= kMaxStatusItems) {
    for (std::size_t i = 0; i < m_debuffItemList.size(); ++i) {
      // A full row makes room by dropping its first item that isn't an exception status, so the
      // main status keeps its place.
      if (!QVCharacterBuffer::IsExceptionBuffer(m_debuffItemList[i].m_buffType)) {
        DestroyDebuffItem(i);
        break;
      }
    }
  }
  if (!m_debuffSetPrefab || !m_debuffGridCS) return;
  engine::GameObject* go = engine::Instantiate(m_debuffSetPrefab.Get(), m_debuffGridCS->gameObject());
  go->transform().localPosition = {0, 0, 0};
  go->transform().localScale = {1, 1, 1};
  go->SetActive(true);
  // The running number gives each copy its own name in the grid.
  go->set_name(fmt::format("buffItem_{}", debuffCount++));
  qvui::SetSprite(go->GetComponentInChildren<uikit::UISprite>(), StatusBg(type));
  qvui::SetText(go->GetComponentInChildren<uikit::UILabel>(), StatusText(type));
  m_debuffItemList.push_back({go, type});
  m_debuffGridCS->Reposition();
}

void QVBattleHpBar::UpdateDebuffText(QVCharacterEntity* entity, std::int32_t type) {
  if (!IsOwner(entity)) return;
  const bool main = QVCharacterBuffer::IsExceptionBuffer(type);
  // The single label belongs to the main status: a lesser one writes to it only while the creature
  // has no exception status.
  if (!m_owner->HaveExceptionBuffer() || main) {
    qvui::SetText(m_debuffLabel.Get(), StatusText(type));
    qvui::SetSprite(m_debuffSprite.Get(), StatusBg(type));
  }
  // A new main status takes the place of the old one, so the old item goes before AddDebuffItem
  // adds the new one.
  if (main) {
    for (std::size_t i = 0; i < m_debuffItemList.size(); ++i) {
      if (QVCharacterBuffer::IsExceptionBuffer(m_debuffItemList[i].m_buffType)) {
        DestroyDebuffItem(i);
        break;
      }
    }
  }
  AddDebuffItem(type);
}

void QVBattleHpBar::ClearDebuffText(QVCharacterEntity* entity, std::int32_t type) {
  if (!IsOwner(entity)) return;
  for (std::size_t i = 0; i < m_debuffItemList.size(); ++i) {
    if (m_debuffItemList[i].m_buffType == type) {
      DestroyDebuffItem(i);
      break;
    }
  }
  if (m_debuffGridCS) m_debuffGridCS->Reposition();
}

// ---- stat stages ----

engine::Routine QVBattleHpBar::CheckAndUpdateAbilityLv() {
  for (;;) {
    if (m_owner && m_abilityLvItem) {
      std::int32_t values[MAX_ABILITY_LV_NUM];
      for (int i = 0; i < MAX_ABILITY_LV_NUM; ++i) values[i] = (static_cast<const QVCombatantState*>(m_owner.Get())->*kStages[i].value)();
      int next = -1;
      // Looks for the next stage that isn't zero, starting after the one shown last. With 6 shown
      // and stages 1 and 6 changed, it tries 7, 0 and 1 and picks 1. The last step comes back to
      // the starting index, so a lone changed stage is found again and stays up.
      for (int step = 1; step <= MAX_ABILITY_LV_NUM && next < 0; ++step) {
        const int i = (m_currAbilityShowIndex + step) % MAX_ABILITY_LV_NUM;
        if (values[i] != 0) next = i;
      }
      if (next < 0) {
        m_abilityLvItem->SetActive(false);
      } else {
        m_currAbilityShowIndex = next;
        const std::int32_t v = values[next];
        m_abilityLvItem->SetActive(true);
        // The sign is part of the colour prefix, so the number itself is made positive: -2 becomes
        // a red -2 and 2 a green +2.
        qvui::SetText(m_abilityLvLabel.Get(), fmt::format("{}{}{}[-]", L::Get(kStages[next].nameKey),
                                                               v < 0 ? "[ff0000]-" : "[00ff00]+", std::abs(v)));
      }
      // Showing or hiding the item changes how many places the row needs, so the grid is laid out
      // again.
      if (m_debuffGridCS) m_debuffGridCS->Reposition();
    }
    co_await engine::WaitForSeconds(3.0f);
  }
}

// ---- experience ----

void QVBattleHpBar::UpdateExp(QVCharacterEntity* entity, std::int32_t oldLevel, float /*levelsAdded*/) {
  if (m_campType != CampType::E_PLAYER || !entity || !entity->m_cardInfo) return;
  // Started without a name, so a second gain doesn't cancel the first; m_expAnimsRunning keeps
  // track of how many are under way.
  StartCoroutine(DoAddExpAnim(entity->m_cardInfo->level, oldLevel));
}

// Counts the slider through the gained levels on one continuous scale, where each whole number is
// one full bar. From level 10 at 0.7 to level 12 at 0.4 the target is 2 + 0.4 = 2.4, so t runs
// from 0.7 to 2.4, raises the level after passing 1 and again after passing 2, and leaves the
// slider at 0.4.
engine::Routine QVBattleHpBar::DoAddExpAnim(std::int32_t currentLevel, std::int32_t oldLevel) {
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  float t = m_expSlider ? m_expSlider->value() : 0.0f;
  const float target = static_cast<float>(currentLevel - oldLevel) + ExpPercent(m_owner.Get());
  std::int32_t shownLevel = oldLevel;
  int counted = 0;
  // Input is locked and the battle marked as adding experience for the whole count. Both are
  // released below by the last animation to finish, or by OnDestroy.
  QVLockScreenWindow::Create(10);
  store->m_isAddingExp = true;
  ++m_expAnimsRunning;
  while (t < target) {
    // Three bars per second, held at the target so the last step can't overshoot.
    t = std::min(target, t + 3.0f * engine::Time::deltaTime());
    float shown = t > 1 ? t - std::floor(t) : t;
    bool levelUp = false;
    // counted remembers how many whole bars have been handled, so each one raises the level once
    // and not on each later frame.
    if (t > 1 && static_cast<int>(std::floor(t)) > counted) {
      ++counted;
      // The battle has applied the new level; the bar only shows it.
      if (shownLevel < QVCharacterDataMgr::SharedInstance()->m_maxLv) {
        ++shownLevel;
        qvui::SetText(m_lvLabel.Get(), L::Format("LEVEL", shownLevel));
        levelUp = true;
      }
    }
    // A bar that is exactly full on the way to a further fraction is drawn as empty, as the next
    // level begins there.
    if (shown == 1 && target - std::floor(target) > 0) shown = 0;
    if (m_expSlider) m_expSlider->set_value(shown);
    if (levelUp) {
      engine::Handle<engine::GameObject> window;
      if (m_owner && m_owner->m_cardInfo) window = QVCharacterLevelUpWindow::Create(*m_owner->m_cardInfo);
      QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_VX_LEVEL_UP);
      // The count stands still while the level-up window is open, and the window is closed here
      // before the bar goes on.
      co_await engine::WaitForSeconds(kLevelUpWindowSeconds);
      if (window) engine::Destroy(window.Get());
    }
    co_await engine::NextFrame();
  }
  // The check for a positive count covers OnDestroy, which has already set it to zero and released
  // both.
  if (m_expAnimsRunning > 0 && --m_expAnimsRunning == 0) {
    QVLockScreenWindow::Hide();
    store->m_isAddingExp = false;
  }
}

// ---- target marker ----

std::int32_t QVBattleHpBar::PrepareTargetMarker(QVCharacterEntity* actor, bool visible) {
  if (!m_SelectTargetObj) return 0;
  if (!m_owner || !visible || m_owner->GetBattleState() == QVEntityBattleState::E_DEAD) {
    m_SelectTargetObj->SetActive(false);
    return 0;
  }
  return ActorTargetType(actor);
}

// Finds the target type of the skill the actor is using now. Without an actor, a skill or its
// record it logs an error and returns 0, which callers take as nothing to show.
std::int32_t QVBattleHpBar::ActorTargetType(QVCharacterEntity* actor) const {
  const auto& skill = actor ? actor->GetCurrUseSkillInfo() : nullptr;
  const auto* record = skill ? QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(skill->m_id) : nullptr;
  if (!record) {
    engine::Debug::LogError(fmt::format("Target marker: no skill record for the acting creature's skill {}",
                                        skill ? skill->m_id : 0));
    return 0;
  }
  return actor->GetCurrUseSkillTargetType(record);
}

void QVBattleHpBar::OnSetSelectTargetVisible(QVCharacterEntity* actor, bool visible) {
  const std::int32_t type = PrepareTargetMarker(actor, visible);
  if (type == 0) return;
  const bool sameSide = actor->GetCampType() == m_owner->GetCampType();
  bool show = false;
  // The type is checked from this bar's point of view: 1 and 3 mark the opposite camp, 2 only the
  // actor's own bar, 4 the actor's camp, and 5 and 6 any living creature.
  switch (type) {
    case 1:
    case 3: show = !sameSide; break;
    case 2: show = actor == m_owner.Get(); break;
    case 4: show = sameSide; break;
    case 5:
    case 6: show = true; break;
    default: break;
  }
  if (show) m_SelectTargetObj->SetActive(true);
}

void QVBattleHpBar::OnSetSelectTargetVisibleByTeam(QVCharacterEntity* actor, bool visible) {
  const std::int32_t type = PrepareTargetMarker(actor, visible);
  if (type == 0) return;
  const bool sameSide = actor->GetCampType() == m_owner->GetCampType();
  const QVBattlePlayerEntity* mate = actor->GetPlayerEntity() ? actor->GetPlayerEntity()->m_teamMatePlayerEntity : nullptr;
  bool show = false;
  switch (type) {
    // A team mate's creature is left out even if its camp differs from the actor's. Without a mate
    // the camp alone decides.
    case 1: show = !sameSide && (!mate || m_owner->GetPlayerEntity() != mate); break;
    case 2: show = sameSide; break;
    case 6: show = true; break;
    default: break;
  }
  if (show) m_SelectTargetObj->SetActive(true);
}

// The marker only reports which creature was tapped; what the choice leads to is up to the
// listeners of the message.
void QVBattleHpBar::OnClickSelectTarget() {
  if (!m_owner) {
    engine::Debug::LogError("Target marker tapped on a bar without a creature");
    return;
  }
  Messenger::Broadcast<QVCharacterEntity*>(QVMacro::BATTLE_SELECT_TARGET, m_owner.Get());
}

void QVBattleHpBar::OnOffLinePlayer(QVCharacterEntity* entity) {
  // The balls of a side that leaves point at its pools, which go with it.
  const QVBattlePlayerEntity* side = entity ? entity->GetPlayerEntity() : nullptr;
  // The row is cleared for the whole side, whichever of its creatures the message names, because
  // later ball updates would follow the stored pool pointers.
  if (side && IsTeamLockstep() && side->m_posIndex == m_posIndex) {
    for (BallItem& ball : m_ballItemList)
      if (ball.m_ballSprite) engine::DestroyImmediate(ball.m_ballSprite->gameObject());
    m_ballItemList.clear();
  }
  // The bar itself is hidden only if it is showing the creature named in the message.
  if (IsOwner(entity)) gameObject()->SetActive(false);
}

// ---- skill choice ----

void QVBattleHpBar::ShowSkillPanelProc() {
  // The bar moves only while a person has to choose for the player's camp, so auto play leaves it
  // still.
  if (!m_owner || QVBattleDataMgr::GetIsAutoPlay() || m_owner->GetCampType() != CampType::E_PLAYER) return;
  if (m_twPos) m_twPos->set_enabled(true);
  StopCoroutine("CheckIfSelectSkillFin");
  StartCoroutine("CheckIfSelectSkillFin", CheckIfSelectSkillFin());
}

// Waits frame by frame until the creature has a skill selected or is gone, then puts the bar back.
// ResetPosition can also come from the hide-panel message, and running twice changes nothing.
engine::Routine QVBattleHpBar::CheckIfSelectSkillFin() {
  while (m_owner && !m_owner->GetSelectedSkillInfo()) co_await engine::NextFrame();
  ResetPosition();
}

void QVBattleHpBar::ResetPosition() {
  if (!m_twPos) return;
  // The tween is switched off before the position is set, or it would move the bar away from zero
  // again.
  m_twPos->set_enabled(false);
  gameObject()->transform().localPosition = {0, 0, 0};
}
