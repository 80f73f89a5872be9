/*
 * Shows the result page when a battle is over. The container hands each kind of outcome to a child
 * page, and the champion, common and unclaimed guild results end on the PvE page. A PvE win notes
 * the player's level and experience, then a coroutine lights the stars, fills the experience bar,
 * reveals the rewards and turns on the buttons, whose clicks go to QVBattleUICtrl. Creature rows
 * animate their own bar with the same measure, one whole bar per level. The screen accessors at
 * the container level let callers poll for the page and its way out.
 */
#include "client/battle_ui/qv_battle_result_panel.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_effect_property.h"
#include "client/battle_ui/qv_battle_dropping_item.h"
#include "client/battle_ui/qv_battle_result_pvp_panels.h"
#include "client/battle_ui/qv_battle_result_modes.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_battle_ui_ctrl.h"
#include "client/core/qv_screens.h"
#include "client/creatures/growth/qv_character_unlock_skill.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/player/qv_player.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/tween/tween.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

using qvui::At;
using qvui::Get;
using qvui::Show;
using L = uikit::Localization;

namespace {

QVBattleDataMgr& Store() { return *QVBattleDataMgr::SharedInstance(); }
QVInstanceType Kind() { return Store().GetCurrInstanceType(); }

// Experience needed to leave `level`; 0 when the table does not know it.
std::int32_t LvNeedExp(std::int32_t level) { return std::max(0, QVUserDataMgr::SharedInstance()->GetLvNeedExp(level)); }

// current / needed, 0 (logged) for a level the table lacks, so a bad table
// never puts a NaN on the bar.
float ExpFraction(std::int32_t current, std::int32_t needed, std::int32_t level) {
  if (needed <= 0) {
    engine::Debug::LogError("No experience figure for account level " + std::to_string(level));
    return 0;
  }
  return static_cast<float>(current) / static_cast<float>(needed);
}

}  // namespace

void RegisterResultPanelKinds() {
  using engine::ComponentRegistry;
  qvui::RegisterWidgetKinds();  // the reward slots
  // The first name stands for the whole group: once it is registered a repeated call stops here,
  // so a kind added below is registered together with it or not at all.
  if (ComponentRegistry::IsRegistered("QVBattleResultPanel")) return;
  ComponentRegistry::Register<QVBattleResultPanel>("QVBattleResultPanel");
  ComponentRegistry::Register<QVBattleResultPvePanel>("QVBattleResultPvePanel");
  ComponentRegistry::Register<QVBattleResultCharacterItem>("QVBattleResultCharacterItem");
  ComponentRegistry::Register<QVBattleResultArenaPanel>("QVBattleResultArenaPanel");
  ComponentRegistry::Register<QVBattleResultRealPvpPanel>("QVBattleResultRealPvpPanel");
  ComponentRegistry::Register<QVBattleResultRoadMuseumPvpPanel>("QVBattleResultRoadMuseumPvpPanel");
  ComponentRegistry::Register<QVBattleResultRoyalPvpPanel>("QVBattleResultRoyalPvpPanel");
  ComponentRegistry::Register<QVBattleResultPlunderPanel>("QVBattleResultPlunderPanel");
  RegisterDroppingItemKinds();
}

// ---- container ----

void QVBattleResultPanel::Awake() {
  engine::GameObject* go = gameObject();
  // A page missing from the prefab leaves its handle empty, and the matching Show method then does
  // nothing.
  m_pvePanel = Get<QVBattleResultPvePanel>(go, "PvePanel");
  m_arenaPanel = Get<QVBattleResultArenaPanel>(go, "ArenaPanel");
  m_realPvpPanel = Get<QVBattleResultRealPvpPanel>(go, "RealPvpPanel");
  m_roadMuseumPvpPanel = Get<QVBattleResultRoadMuseumPvpPanel>(go, "RoadMuseumPanel");
  m_plunderPanel = Get<QVBattleResultPlunderPanel>(go, "PlunderPanel");
  // The royal panel waits out of view beside the container, listening.
  if (engine::GameObject* root = go->root()) m_royalPvpPanel = Get<QVBattleResultRoyalPvpPanel>(root, "Camera/RoyalResultPanel");
}

void QVBattleResultPanel::ShowPveResultPanel(const protocol::PassLevelSC& reply, bool isWin,
                                             const protocol::Card* cardInfo, bool /*isBoss*/) {
  if (m_pvePanel) m_pvePanel->ShowResult(reply, isWin, cardInfo, false);
}

void QVBattleResultPanel::ShowArenaResultPanel(const protocol::EndChallengeSC& reply, bool isWin) {
  if (m_arenaPanel) m_arenaPanel->ShowResult(reply, isWin);
}

// Plunder has no figures to show, but its page carries the way back.
void QVBattleResultPanel::ShowPlunderResultPanel(const protocol::EndPlunderSC& reply, bool isWin) {
  if (m_plunderPanel) m_plunderPanel->ShowResult(reply, isWin);
}

void QVBattleResultPanel::ShowRealPvpResultPanel(const protocol::PVPBattleResult& record, bool isWin) {
  if (m_realPvpPanel) m_realPvpPanel->ShowResult(record, isWin);
}

void QVBattleResultPanel::ShowRoadMuseumPvpResultPanel(const protocol::PVPBattleResult& record, bool isWin) {
  if (m_roadMuseumPvpPanel) m_roadMuseumPvpPanel->ShowResult(record, isWin);
}

void QVBattleResultPanel::ShowUnionPveResultPanel(const std::string& reply, std::int32_t hurt) {
  if (QVBattleResultModes::Get().ShowUnionPveResult(reply, hurt)) return;
  // Without the guild page the loss page's buttons are the way out.
  if (m_pvePanel) m_pvePanel->ShowResult(protocol::PassLevelSC{}, false, nullptr, false);
}

void QVBattleResultPanel::ShowChampionResultPanel(bool isWin) { ShowCommonResultPanel(isWin); }

void QVBattleResultPanel::ShowCommonResultPanel(bool isWin) {
  // The PvE page takes its stars from a level reply, so one is made up with the full 3. They light
  // only if the battle is of the NPC kind, and a loss does not read the score.
  protocol::PassLevelSC reply;
  reply.score = 3;
  if (m_pvePanel) m_pvePanel->ShowResult(reply, isWin, nullptr, false);
}

// ---- PvE panel ----

void QVBattleResultPvePanel::Awake() {
  engine::GameObject* go = gameObject();
  m_winPanel = At(go, "WinPanel");
  m_losePanel = At(go, "LosePanel");
  m_winStarPanel = At(go, "WinPanel/StarPanel");
  m_grayStarsSet = At(go, "WinPanel/StarPanel/GrayStars");
  // The objects are named Star0, Star1 and so on, so the number in the name is the index
  // DoWinResultAnim uses.
  for (std::size_t i = 0; i < m_starItemArr.size(); ++i)
    m_starItemArr[i] = At(go, "WinPanel/StarPanel/Star" + std::to_string(i));
  m_playerDataPanel = At(go, "WinPanel/PlayerData");
  m_playerPortrait = Get<uikit::UISprite>(go, "WinPanel/PlayerData/Portrait");
  m_playerNameLabel = Get<uikit::UILabel>(go, "WinPanel/PlayerData/NameLabel");
  m_playerLvLabel = Get<uikit::UILabel>(go, "WinPanel/PlayerData/LvLabel");
  m_playerExpLabel = Get<uikit::UILabel>(go, "WinPanel/PlayerData/ExpLabel");
  m_playerCurrExpLabel = Get<uikit::UILabel>(go, "WinPanel/PlayerData/CurrExpLabel");
  m_playerExpSlider = Get<uikit::UIProgressBar>(go, "WinPanel/PlayerData/ExpSlider");
  m_goldLabel = Get<uikit::UILabel>(go, "WinPanel/GoldLabel");
  m_lootPanel = At(go, "WinPanel/LootPanel");
  m_rewardItemsGrid = Get<uikit::UIGrid>(go, "WinPanel/LootPanel/Grid");
  m_characterPanel = At(go, "WinPanel/CharacterPanel");
  m_charactersGrid = Get<uikit::UIGrid>(go, "WinPanel/CharacterPanel/Grid");
  m_normalInstanceBtns = At(go, "WinPanel/NormalBtns");
  m_backToCityBtn = At(go, "WinPanel/NormalBtns/BackToCityBtn");
  m_backToMapBtn = At(go, "WinPanel/NormalBtns/BackToMapBtn");
  m_restartBtn = At(go, "WinPanel/NormalBtns/RestartBtn");
  m_nextStageBtn = At(go, "WinPanel/NormalBtns/NextStageBtn");
  m_dragonInstanceBtns = At(go, "WinPanel/DragonBtns");
  m_backToDragonBtn = At(go, "WinPanel/DragonBtns/BackToDragonBtn");
  m_loseNormalInstanceBtns = At(go, "LosePanel/NormalBtns");
  m_loseBackToCityBtn = At(go, "LosePanel/NormalBtns/BackToCityBtn");
  m_loseBackToMapBtn = At(go, "LosePanel/NormalBtns/BackToMapBtn");
  m_loseRestartBtn = At(go, "LosePanel/NormalBtns/RestartBtn");
  m_loseDragonInstanceBtns = At(go, "LosePanel/DragonBtns");
  m_loseBackToDragonBtn = At(go, "LosePanel/DragonBtns/BackToDragonBtn");

  // The win and lose pages have their own button objects but share the handlers, so a change to a
  // handler affects both pages.
  qvui::OnClick(m_backToCityBtn.Get(), [this] { BackToCity(); });
  qvui::OnClick(m_loseBackToCityBtn.Get(), [this] { BackToCity(); });
  qvui::OnClick(m_backToMapBtn.Get(), [this] { BackToMap(); });
  qvui::OnClick(m_loseBackToMapBtn.Get(), [this] { BackToMap(); });
  qvui::OnClick(m_restartBtn.Get(), [this] { RestartBattle(); });
  qvui::OnClick(m_loseRestartBtn.Get(), [this] { RestartBattle(); });
  qvui::OnClick(m_nextStageBtn.Get(), [this] { GotoNextStage(); });
  qvui::OnClick(m_backToDragonBtn.Get(), [this] { GobackToDragonCourridor(); });
  qvui::OnClick(m_loseBackToDragonBtn.Get(), [this] { GobackToDragonCourridor(); });

  // The handlers look at this handle when clicked, so it may be filled in after they are hooked
  // up. While it is empty a click does nothing.
  m_battleUICtrl = QVBattleUICtrl::SharedInstance();
  if (m_playerExpSlider) m_playerExpSlider->set_value(0);
  // These areas start hidden and come up in stages: the star panel in ShowWinPanel, the player
  // data and the loot in DoWinResultAnim.
  for (engine::GameObject* area : {m_winStarPanel.Get(), m_characterPanel.Get(), m_lootPanel.Get(), m_playerDataPanel.Get()})
    Show(area, false);
  if (m_playerPortrait) {
    m_playerPortrait->set_spriteName(QVPlayer::sharedInstance()->GetPortrait());
    m_playerPortrait->MakePixelPerfect();
  }
}

void QVBattleResultPvePanel::BackToCity() {
  if (m_battleUICtrl) m_battleUICtrl->BackToCity();
}
void QVBattleResultPvePanel::BackToMap() {
  if (m_battleUICtrl) m_battleUICtrl->BackToMap();
}
void QVBattleResultPvePanel::RestartBattle() {
  if (m_battleUICtrl) m_battleUICtrl->Rechallenge();
}
void QVBattleResultPvePanel::GotoNextStage() { BackToMap(); }
void QVBattleResultPvePanel::GobackToDragonCourridor() { BackToMap(); }

void QVBattleResultPvePanel::ShowResult(const protocol::PassLevelSC& reply, bool isWin, const protocol::Card*, bool) {
  // IsResultShown and ResultContinueButton both read this active state, so the page counts as
  // shown from here on, before the win animation has run.
  gameObject()->SetActive(true);
  if (isWin) ShowWinPanel(reply);
  else ShowLosePanel();
}

// Sorts the raw rewards into what the page draws. Gold entries are summed into one entry placed
// last, player experience goes to its own figure, the two hidden ids are dropped and the rest keep
// their order. Gold 100, an item, then gold 50 gives the item followed by gold 150.
QVBattleResultPvePanel::RewardDisplay QVBattleResultPvePanel::BuildRewardDisplay(
    const std::vector<protocol::ItemMsg>& rewards) {
  RewardDisplay display;
  std::int64_t gold = 0;
  for (const protocol::ItemMsg& item : rewards) {
    switch (item.itemId) {
      case kGoldId: gold += item.itemCount; break;
      case kPlayerExpId: display.exp = item.itemCount; break;
      case kHiddenId1:
      case kHiddenId2: break;
      default: display.entries.push_back(item); break;
    }
  }
  // A total of zero adds no entry, so the page does not show an empty gold slot.
  if (gold > 0) {
    protocol::ItemMsg sum;
    sum.itemId = kGoldId;
    // Several int32 counts can add up to more than itemCount holds, so the 64-bit sum is capped
    // before it is narrowed.
    sum.itemCount = static_cast<std::int32_t>(std::min<std::int64_t>(gold, INT32_MAX));
    display.entries.push_back(sum);
  }
  return display;
}

// Remembers the species of a card among the rewards, leaving out those IsImprMat picks out.
// Unknown items and other item types leave the field as it was, and with several cards the last
// one stays.
void QVBattleResultPvePanel::NoteDroppingCard(std::int32_t itemId) {
  const LocalDataProto::QVLocalItemInfo* info = QVItemDataMgr::GetLocalItemInfo(itemId);
  if (!info || info->m_type != QVUIItemIconSet::E_CARD) return;
  const LocalDataProto::QVLocalCharacterInfo* species =
      QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(info->m_characterId);
  if (species && !QVCharacterDataMgr::IsImprMat(species)) m_droppingCardInfo = *species;
}

// Sets up the fixed parts of the page at once and leaves the timed parts to DoWinResultAnim. The
// rewards come from the battle store; of the reply just the score is used.
void QVBattleResultPvePanel::ShowWinPanel(const protocol::PassLevelSC& reply) {
  const std::optional<std::vector<protocol::ItemMsg>>& rewards = Store().GetRewardList();
  Show(m_winPanel.Get(), true);
  Show(m_losePanel.Get(), false);
  Show(m_winStarPanel.Get(), true);
  for (engine::GameObject* go : {m_characterPanel.Get(), m_lootPanel.Get(), m_restartBtn.Get(), m_nextStageBtn.Get()})
    Show(go, false);
  // The same kind test guards the lighting of the stars in DoWinResultAnim; the two must agree, or
  // won stars would appear without their gray set.
  Show(m_grayStarsSet.Get(), Kind() == QVInstanceType::E_TYPE_NPC);
  // Put up before the coroutine starts; the coroutine takes the lock down once the experience bar
  // has settled.
  QVLockScreenWindow::Create(5);

  RewardDisplay display;
  if (!rewards) {
    // A missing list is logged and the animation still runs with no entries, so the player gets
    // the buttons and can leave.
    engine::Debug::LogError("Pve result: no reward in the reply");
  } else {
    display = BuildRewardDisplay(*rewards);
    for (const protocol::ItemMsg& item : display.entries)
      if (item.itemId != kGoldId) NoteDroppingCard(item.itemId);
    if (m_rewardItemsGrid) m_rewardItemsGrid->Reposition();
  }
  QVPlayer* player = QVPlayer::sharedInstance();
  // A name can contain characters the label would read as markup; escaping them draws the name as
  // it was typed.
  qvui::SetText(m_playerNameLabel.Get(), uikit::EscapeMarkup(player->GetName()));
  qvui::SetText(m_playerExpLabel.Get(), uikit::Format("+{0}", display.exp));
  m_lastPlayerLv = player->GetLv();
  // The filled share of the bar, such as 0.25 for 30 of 120. The coroutine reads the player again
  // later and runs the bar from this share to the one it finds then.
  m_lastPlayerExpPercent = ExpFraction(player->GetCurrExp(), LvNeedExp(m_lastPlayerLv), m_lastPlayerLv);
  m_winDone = false;
  // An earlier run is stopped first, or two coroutines would write the same bar, labels and slot
  // list.
  StopCoroutine("DoWinResultAnim");
  // The entries are moved into the coroutine because this local ends long before the coroutine
  // does. The clamp bounds the star index: a score of 5 lights three stars, and -1 lights none.
  StartCoroutine("DoWinResultAnim", DoWinResultAnim(std::clamp(reply.score, 0, 3), std::move(display.entries)));
}

void QVBattleResultPvePanel::ShowLosePanel() {
  Show(m_winPanel.Get(), false);
  Show(m_losePanel.Get(), true);
  // A loss has no timed part, so its way out is there at once, whatever the kind of battle.
  Show(m_loseNormalInstanceBtns.Get(), true);
}

// Plays the win page step by step over many frames. The score must already be clamped to 0 to 3,
// as it indexes m_starItemArr, and the level and share noted by ShowWinPanel are the starting
// point of the bar.
engine::Routine QVBattleResultPvePanel::DoWinResultAnim(std::int32_t score, std::vector<protocol::ItemMsg> display) {
  co_await engine::NextFrame();
  // Asked, as the task controller may react to it; the button shows either way.
  QVBattleResultModes::Get().IsShowBackCityBtn();
  // The button lies under NormalBtns, so it can be seen only while that parent is active; the
  // parent is turned on near the end.
  Show(m_backToCityBtn.Get(), true);
  co_await engine::WaitForSeconds(0.1f);

  if (Kind() == QVInstanceType::E_TYPE_NPC) {
    for (std::int32_t i = 0; i < score; ++i) {
      Show(m_starItemArr[static_cast<std::size_t>(i)].Get(), true);
      co_await engine::WaitForSeconds(0.2f);
    }
  }

  // The player's experience bar: one whole bar per level gained.
  if (Kind() != QVInstanceType::E_TYPE_NORMAL) Show(m_playerDataPanel.Get(), true);
  QVPlayer* player = QVPlayer::sharedInstance();
  const std::int32_t level = player->GetLv();
  const std::int32_t needed = LvNeedExp(level);
  const std::int32_t current = player->GetCurrExp();
  qvui::SetText(m_playerCurrExpLabel.Get(), qvui::Fraction(current, needed));
  qvui::SetText(m_playerLvLabel.Get(), L::Format("LEVEL", m_lastPlayerLv));
  float running = m_lastPlayerExpPercent;
  // Progress is counted in bars. Going from level 4 at 0.75 to level 6 at 0.25 starts at 0.75 and
  // ends at 0.25 + 2 = 2.25.
  const float target = ExpFraction(current, needed, level) + static_cast<float>(level - m_lastPlayerLv);
  std::int32_t crossed = 0;
  bool pendingLevelUp = false;
  std::int32_t shownLv = m_lastPlayerLv;
  QVLockScreenWindow::Create(10);
  const std::int32_t maxLv = QVCharacterDataMgr::SharedInstance()->m_maxLv;
  for (;;) {
    // Two bars a second whatever the frame rate, so the run from 0.75 to 2.25 takes about 0.75 s.
    running += 2 * engine::Time::deltaTime();
    // Landing on the exact target is what lets the equality test below end the loop. A target at
    // or below the start ends it in the first pass.
    if (running >= target) running = target;
    if (running >= 1) {
      // The whole part counts the levels passed and the rest is what the bar shows: 2.25 means two
      // levels and a quarter-full bar.
      const float whole = std::floor(running);
      if (m_playerExpSlider) m_playerExpSlider->set_value(running - whole);
      if (static_cast<float>(crossed) < whole) {
        ++crossed;
        pendingLevelUp = true;
      }
    } else if (m_playerExpSlider) {
      m_playerExpSlider->set_value(running);
    }
    // The label stops at m_maxLv even when the bar still has further to run.
    if (pendingLevelUp && shownLv < maxLv) {
      pendingLevelUp = false;
      ++shownLv;
      qvui::SetText(m_playerLvLabel.Get(), L::Format("LEVEL", shownLv));
    }
    if (running == target) break;
    co_await engine::NextFrame();
  }
  QVLockScreenWindow::Hide();
  // The account upgrade page opens only when the label has moved above the level noted before the
  // animation, and after the lock has come down.
  if (m_lastPlayerLv < shownLv) {
    QVScreens::Get().OpenAccountUpgrade();
  }
  co_await engine::WaitForSeconds(0.1f);

  // The rewards, one by one.
  Show(m_lootPanel.Get(), true);
  m_rewardSlots.clear();
  // Without a grid the slots are hung directly on the loot panel, so the rewards still appear.
  engine::GameObject* grid = m_rewardItemsGrid ? m_rewardItemsGrid->gameObject() : m_lootPanel.Get();
  for (const protocol::ItemMsg& item : display) {
    engine::GameObject* slot = QVUIItemRewardSlot::Create(item.itemId, item.itemCount, grid);
    if (!slot) continue;
    // Slots are built hidden so that the loop below can reveal them one at a time. One that could
    // not be created is passed over and does not hold up the rest.
    slot->SetActive(false);
    m_rewardSlots.emplace_back(slot);
  }
  co_await engine::NextFrame();
  for (const engine::Handle<engine::GameObject>& handle : m_rewardSlots) {
    // The loop waits between slots, and an object may be gone by the time its turn comes, so the
    // handle is resolved here and tested.
    engine::GameObject* slot = handle.Get();
    if (!slot) continue;
    slot->SetActive(true);
    auto* scale = slot->GetComponent<tween::TweenScale>();
    // A tween already on the slot is reused, since two of them would both write its scale.
    if (!scale) scale = slot->AddComponent<tween::TweenScale>();
    scale->from = {1.5f, 1.5f, 1};
    scale->to = {1, 1, 1};
    scale->duration = 0.2f;
    scale->ease = tween::EaseType::easeInOutQuad;
    // Rewinds a reused tween, so the slot shrinks from 1.5 to 1 again instead of staying at its
    // end.
    scale->ResetToBeginning();
    scale->PlayForward();
    if (engine::GameObject* eff = QVEffectProperty::CreateUiEffect(slot, "Effects/UI/JW_Eff_BattleCompleteUI_itemGet"))
      QVGOKillSelf::Create(eff, 1.5f);
    // This is shorter than the 0.2 s shrink, so the next slot appears while the previous one is
    // still settling.
    co_await engine::WaitForSeconds(0.15f);
  }
  co_await engine::WaitForSeconds(0.1f);

  QVLockScreenWindow::Hide();
  Show(m_normalInstanceBtns.Get(), true);
  const QVInstanceType kind = Kind();
  if (kind != QVInstanceType::E_CHAMPION && kind != QVInstanceType::E_TYPE_MYTHICAL &&
      kind != QVInstanceType::E_MINE_FIGHT)
    CheckLevelUpSkills();
  // Set as the last step, so true means the buttons are on and any skill check has been started.
  m_winDone = true;
}

// Pairs each card of the PvE team with the level it had before the battle and passes the list on
// for the skill check. The old level is found by matching the card id among the battle's heroes; a
// card with no such hero, or a hero without an old card, goes in with 0.
void QVBattleResultPvePanel::CheckLevelUpSkills() {
  std::vector<QVCharacterLevelUpUnlockSkill::CharacterInfo> list;
  const QVBattleDataMgr::EntityList heroes = Store().GetHeroesList();
  for (const QVCharacterDataMgr::CardPtr& card : QVTeamsData::SharedInstance()->GetPveTeamCardList()) {
    if (!card) continue;
    std::int32_t oldLv = 0;
    for (const QVCharacterEntity* hero : heroes) {
      if (hero && hero->m_cardInfo && hero->m_cardInfo->id == card->id) {
        oldLv = hero->m_oldCardInfo ? hero->m_oldCardInfo->level : 0;
        break;
      }
    }
    list.push_back({oldLv, *card});
  }
  QVCharacterLevelUpUnlockSkill::CheckAndDoReplaceSkill(std::move(list));
}

// ---- screen accessors ----

QVBattleResultPanel* QVBattleScreen::ResultPanel() {
  QVBattleUICtrl* hud = Hud();
  return hud ? hud->ResultPanel() : nullptr;
}

// Needs both an active container and at least one child page switched on, so an open container
// with no page yet still answers false.
bool QVBattleScreen::IsResultShown() {
  QVBattleUICtrl* hud = Hud();
  return hud && hud->m_battleResultPanel && hud->m_battleResultPanel->activeInHierarchy() && ResultPanel() &&
         [] {
           for (engine::GameObject* go : ResultPanel()->gameObject()->children())
             if (go->activeSelf()) return true;
           return false;
         }();
}

// Gives the back-to-map button of the PvE page, or null while it cannot be pressed, so callers can
// poll it. On a win the button depends on NormalBtns, which comes on after the rewards; results on
// the other pages give null.
engine::GameObject* QVBattleScreen::ResultContinueButton() {
  QVBattleResultPanel* panel = ResultPanel();
  QVBattleResultPvePanel* pve = panel ? panel->m_pvePanel.Get() : nullptr;
  if (!pve || !pve->gameObject()->activeInHierarchy()) return nullptr;
  engine::GameObject* button = pve->m_losePanel && pve->m_losePanel->activeSelf() ? pve->m_loseBackToMapBtn.Get()
                                                                                  : pve->m_backToMapBtn.Get();
  return button && button->activeInHierarchy() ? button : nullptr;
}

// Writes the final level, experience and bar at once, with no filling animation. m_lastPlayerLv
// must already hold the earlier level, as a higher one now opens the account upgrade page.
engine::Routine QVBattleResultPvePanel::DelayToShowPlayerData() {
  co_await engine::NextFrame();
  QVPlayer* player = QVPlayer::sharedInstance();
  const std::int32_t level = player->GetLv();
  const std::int32_t needed = LvNeedExp(level);
  qvui::SetText(m_playerLvLabel.Get(), L::Format("LEVEL", level));
  qvui::SetText(m_playerCurrExpLabel.Get(), qvui::Fraction(player->GetCurrExp(), needed));
  if (m_playerExpSlider) m_playerExpSlider->set_value(ExpFraction(player->GetCurrExp(), needed, level));
  if (m_lastPlayerLv < level) {
    co_await engine::WaitForSeconds(0.3f);
    QVScreens::Get().OpenAccountUpgrade();
  }
  QVLockScreenWindow::Hide();
  const auto& info = Store().m_currInstanceInfo;
  // With no current instance info this is false, and the dragon buttons are the ones shown.
  const bool ordinary = info && (info->m_type == QVInstanceType::E_TYPE_NORMAL || info->m_type == QVInstanceType::E_TYPE_NPC);
  Show(ordinary ? m_normalInstanceBtns.Get() : m_dragonInstanceBtns.Get(), true);
}

// ---- creature result item ----

void QVBattleResultCharacterItem::Awake() {
  engine::GameObject* go = gameObject();
  m_expSlider = Get<uikit::UIProgressBar>(go, "ExpSlider");
  m_expLabel = Get<uikit::UILabel>(go, "ExpLabel");
  m_intimacyLabel = Get<uikit::UILabel>(go, "IntimacyLabel");
  m_lvLabel = Get<uikit::UILabel>(go, "LvLabel");
  if (m_expSlider) {
    // The effect is made once as a child of the slider and kept hidden; DoExpUpdateAnim shows it
    // just while the bar moves.
    m_thumbEff = QVEffectProperty::CreateUiEffect(m_expSlider->gameObject(), "Effects/UI/JW_Eff_BattleCompleteUI_expAdd");
    if (m_thumbEff) {
      m_thumbEff->transform().localPosition = {0, 0, 0};
      m_thumbEff->transform().localScale = {1, 1, 1};
    }
  }
  Show(m_thumbEff.Get(), false);
}

// Fills one creature's row by comparing its card now with its card before the battle. Without an
// old card the current one stands in, so start and target are equal and the bar settles in the
// first pass.
void QVBattleResultCharacterItem::SetInfo(const QVCharacterEntity& entity, std::int32_t exp, std::int32_t intimacy) {
  qvui::SetText(m_expLabel.Get(), L::Format("EXP_ADD", exp));
  const QVCharacterDataMgr& mgr = *QVCharacterDataMgr::SharedInstance();
  const protocol::Card card = entity.m_cardInfo.value_or(protocol::Card{});
  const protocol::Card old = entity.m_oldCardInfo.value_or(card);
  const std::int32_t need = mgr.GetCurrLvNeedExp(card.level);
  if (need <= 0) {
    // The last level (or one the table lacks): no division by its need.
    if (need < 0) engine::Debug::LogWarning("No experience figure for creature level " + std::to_string(card.level));
    // Replaces the gained-experience text written at the top, as a creature with no next level has
    // no bar to fill.
    qvui::SetText(m_expLabel.Get(), L::Get("MAX_LEVEL"));
    if (m_expSlider) m_expSlider->set_value(1);
  } else {
    const std::int32_t oldNeed = mgr.GetCurrLvNeedExp(old.level);
    // DoExpUpdateAnim counts this field up as bars fill, so it has to be set before the coroutine
    // starts.
    m_oldLv = old.level;
    qvui::SetText(m_lvLabel.Get(), std::to_string(m_oldLv));
    // Counted in bars from the old level. From level 6 with 50 of 80 to level 7 with 20 of 100,
    // the run starts at 0.625 and ends at 0.2 + 1 = 1.2.
    const float target = static_cast<float>(card.exp) / static_cast<float>(need) + static_cast<float>(card.level - old.level);
    if (target > 0) {
      // An old level with no usable figure starts from an empty bar, which avoids dividing by
      // zero.
      const float from = oldNeed > 0 ? static_cast<float>(old.exp) / static_cast<float>(oldNeed) : 0.0f;
      StopCoroutine("DoExpUpdateAnim");
      StartCoroutine("DoExpUpdateAnim", DoExpUpdateAnim(from, target));
    } else if (m_expSlider) {
      m_expSlider->set_value(static_cast<float>(card.exp) / static_cast<float>(need));
    }
  }
  // A value of 1 or more shows the gain and -1 says intimacy is full; other values, 0 included,
  // leave the label untouched.
  if (intimacy >= 1) qvui::SetText(m_intimacyLabel.Get(), uikit::Format("{0}+{1}", L::Get("INTIMACY_VALUE"), intimacy));
  else if (intimacy == -1) qvui::SetText(m_intimacyLabel.Get(), L::Get("INTIMACY_IS_FULL"));
}

// Runs the bar between two values counted in bars, at three bars a second, so 0.625 to 1.2 takes
// about 0.19 s. Passing a whole bar raises the level label and plays the level-up effect.
engine::Routine QVBattleResultCharacterItem::DoExpUpdateAnim(float oldValue, float newValue) {
  Show(m_thumbEff.Get(), true);
  float running = oldValue;
  std::int32_t shown = 0;
  const std::int32_t maxLv = QVCharacterDataMgr::SharedInstance()->m_maxLv;
  for (;;) {
    // The minimum yields newValue itself at the end, so the exact comparison that ends the loop
    // holds.
    running = std::min(running + 3 * engine::Time::deltaTime(), newValue);
    if (running >= 1) {
      const float whole = std::floor(running);
      if (m_expSlider) m_expSlider->set_value(running - whole);
      // At m_maxLv the label and the level-up effect stop, while the bar still runs to its target.
      if (static_cast<float>(shown) < whole && m_oldLv < maxLv) {
        ++shown;
        if (engine::GameObject* eff =
                QVEffectProperty::CreateUiEffect(gameObject(), "Effects/UI/JW_Eff_BattleCompleteUI_CharacterLvUp"))
          QVGOKillSelf::Create(eff, 3);
        ++m_oldLv;
        qvui::SetText(m_lvLabel.Get(), std::to_string(m_oldLv));
      }
    } else if (m_expSlider) {
      m_expSlider->set_value(running);
    }
    if (running == newValue) break;
    co_await engine::NextFrame();
  }
  Show(m_thumbEff.Get(), false);
}
