/*
 * Plays the road from a newly read chapter list to a collected star chest, driving the client's
 * own windows by taps against the development server. It is one straight sequence: rules and
 * account are set on the server, the client reads them again, and the taps follow, with a polled
 * condition wherever a step needs a reply or a new window. Client singletons carry the state
 * between steps, so the order matters, and windows and rows are looked up again after steps that
 * may rebuild them. A failed step ends the run with 1.
 */
#include "app/demo_pve_road.h"

#include <algorithm>

#include "client/battle_run/battle_run.h"
#include "app/screen_battle_demo.h"
#include "app/screen/screen_reading.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/qv_battle_manager.h"
#include "client/battle_ui/qv_battle_result_panel.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/config/qv_config_load.h"
#include "client/app/qv_app_manager.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/player/qv_player.h"
#include "client/pve/qv_instance_data_mgr.h"
#include "client/pve/qv_instance_prepare_window.h"
#include "client/pve/qv_pve_prepare_window.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/uikit/touch.h"
#include "testkit/dev_server.h"
#include "testkit/poll.h"

namespace demo {
namespace {

using QVNetworkProtocol::HttpMgr;

constexpr int64_t kTeamSerial = 91001;
// Ten levels under the trainer's 40, so the creature does not start at the cap named below.
constexpr int32_t kTeamLevel = 30;
constexpr int32_t kTrainerLevel = 40;  // creatures grow up to the trainer's level
constexpr int32_t kGrowthDrop = 80001;

// Runs one engine frame before each check, so the condition sees what that frame changed, and even
// one that already holds costs a frame. False means that PollUntil gave up.
bool Frames(const std::function<bool()>& done) {
  return testkit::PollUntil([&] {
    engine::Engine::RunFrame();
    return done();
  });
}

// A tap as a player makes it: once nothing covers the button.
bool Tap(engine::GameObject* go) { return screen::TapFree(go, 10, screen::Look::AfterNextFrame); }

// An unset handle reads as an empty string, so the report lines need no check of their own.
std::string Label(const engine::Handle<uikit::UILabel>& label) { return label ? label->plainText() : std::string(); }

// Null stands alike for no window, no chapter panel and no unlocked entry. Entries are tried in
// the panel's order, so of locked, open, open the second is returned.
QVPveChapterItem* FirstOpenChapter() {
  QVPvePrePareWindow* w = QVPvePrePareWindow::GetInstance();
  if (!w || !w->ChapterPanel()) return nullptr;
  for (const auto& h : w->ChapterPanel()->Entries())
    if (auto* item = h ? h->GetComponent<QVPveChapterItem>() : nullptr; item && item->m_lockType == QVPveChapterItem::E_UNLOCK)
      return item;
  return nullptr;
}

// A missing HttpMgr counts as busy, so no wait passes before there is one. Callers pair this with
// a check of the data or window they need, because an empty queue alone does not show that a reply
// changed anything.
bool Idle() { return HttpMgr::m_self && HttpMgr::m_self->PendingCount() == 0; }

}  // namespace

// Stops at the first failed step and rolls nothing back: the edited account and the open windows
// stay as they are then.
int RunPveRoadDemo(testkit::DevServer& dev, const std::string& account, std::int32_t starterCardId,
                   const std::function<void(const std::string&)>& say) {
  say("---- chapter level ----");
  // The server's rules are built from these tables, so without either one there is nothing to set
  // up and the run ends before the account is touched.
  auto items = QVConfigLoad::ReadRoot<LocalDataProto::QVLocalItemList>("/Xml/RC2/items.pb");
  if (!items || !QVConfigTables::Instance().scene) {
    say("the scene or item table is not loaded");
    return 1;
  }
  // Both rule sets go in before the request below, so the server has them when the client starts
  // asking.
  dev.SetPveRules(testkit::DevPveRules::FromTables(*QVConfigTables::Instance().scene, *items));
  dev.SetItemRules(testkit::DevItemRules::FromTable(*items));  // prices, medicines, potions
  // The starter has grown up since the first battle, and so has the trainer,
  // who carries a few growth drops.
  dev.EditAccount(account, [&](testkit::DevAccount& acc) {
    // The assignment replaces the whole team by this one creature, while the drops further down
    // are added to what the backpack already holds.
    acc.game.creatures = {battle_sim::TeamCard(kTeamSerial, starterCardId, kTeamLevel)};
    acc.level = kTrainerLevel;
    acc.game.backpack.push_back(testkit::DevItem(kGrowthDrop, 3));
  });
  // The edit above changed only the server's account; this request makes the client read it again.
  HttpMgr::HttpCmdRequest(1005, 0);
  auto& store = *QVInstanceDataMgr::SharedInstance();
  // A list from an earlier reading would satisfy the first half at once; Idle adds that the
  // request just sent is no longer pending.
  if (!Frames([&] { return store.GetPbChapterList().has_value() && Idle(); })) {
    say("the chapter list did not arrive");
    return 1;
  }
  say("player data read again: " + std::to_string(store.GetPbChapterList()->chapters.size()) + " chapter(s) and " +
      std::to_string(store.GetPbChapterList()->levels.size()) + " level(s) open, stamina " +
      std::to_string(QVPlayer::sharedInstance()->GetAp()));

  QVAppManager::m_staIsFirstBattle = false;  // what the city's start clears
  if (!QVUIWindowMgr::SharedInstance()) {
    say("the window stack has no root");
    return 1;
  }
  // A manager that already exists is kept, along with any root it has; the template is loaded only
  // when the root is unset.
  QVBattleManager* battles = QVBattleManager::GetInstance();
  if (!battles) battles = engine::GameObject::Create("BattleManager")->AddComponent<QVBattleManager>();
  // The battle scene template as a private inactive copy: opening a battle
  // scene unloads the cached templates.
  if (!battles->m_root) {
    qvui::RegisterLayoutKinds();
    if (engine::GameObject* tpl = engine::Resources::Load("Battle/BattleSceneRoot")) {
      // Switching the template off before copying makes the copy inactive from the start, not
      // active for a moment first.
      tpl->SetActive(false);
      battles->m_root = engine::Instantiate(tpl, battles->gameObject());
    }
  }

  QVPvePrePareWindow::Create();
  // Gives the new window a frame to come up before it is looked for.
  engine::Engine::RunFrame();
  QVPvePrePareWindow* chapters = QVPvePrePareWindow::GetInstance();
  if (!chapters) {
    say("the chapter window did not open");
    return 1;
  }
  say("chapter window opened");
  for (const auto& h : chapters->ChapterPanel()->Entries())
    if (auto* item = h ? h->GetComponent<QVPveChapterItem>() : nullptr)
      say("  chapter \"" + Label(item->m_chapterNameLabel) + "\": " +
          (item->m_lockType == QVPveChapterItem::E_UNLOCK ? "open" : "locked, grey"));
  QVPveChapterItem* chapter = FirstOpenChapter();
  if (!chapter || !Tap(chapter->m_enterBtn.Get())) {
    say("no open chapter takes the tap");
    return 1;
  }
  say("taps Enter on \"" + chapter->m_areaInfo.m_areaName + "\"");
  QVInstancePrepareWindow* prepare = nullptr;
  // The window can exist before it has chosen a level, and until then the id is 0, so its presence
  // alone does not end the wait. The lambda stores the window it saw last in prepare, which the
  // steps below use.
  if (!Frames([&] { return (prepare = QVInstancePrepareWindow::GetInstance()) && prepare->m_challengeNpcId != 0 && Idle(); })) {
    say("the level prepare window did not select a level");
    return 1;
  }
  // Kept by value because prepare is fetched anew after the battle, and the level checked then
  // must be the one played.
  const int32_t levelId = prepare->m_challengeNpcId;
  say("level prepare window: " + std::to_string(prepare->Entries().size()) + " levels; selected \"" +
      prepare->m_challengelocalNpc->m_name + "\"; " + Label(prepare->m_expendApLabel) + "; " +
      Label(prepare->m_sweepNumLabel));
  if (!Tap(prepare->m_challengeNpcBtn.Get())) {
    say("the challenge button does not take the tap");
    return 1;
  }
  say("taps Challenge");
  // The screen root and the entity manager must both be there, and the ended flag keeps a battle
  // that is already over from passing as the new one.
  if (!Frames([] {
        const QVBattleEntityManager* battle = QVBattleEntityManager::GetInstance();
        return QVBattleScreen::Root() != nullptr && battle && !battle->m_isBattleEnded;
      })) {
    say("the level's battle did not open");
    return 1;
  }
  const ScreenBattleOutcome outcome = PlayOnScreen(say);
  say(std::string("level battle ") + (outcome.won ? "won" : "not won") + " after " + std::to_string(outcome.turns) +
      " choices");
  if (!outcome.won) return 1;
  if (!Frames([] { return QVBattleScreen::ResultContinueButton() != nullptr; })) {
    say("the result page has no way out");
    return 1;
  }
  // The rewards come in one by one after the experience bar.
  engine::Engine::RunFor(3);
  // The panel is needed only for telling the rewards; without it the demo goes straight on to
  // Continue.
  if (QVBattleResultPanel* result = QVBattleScreen::ResultPanel()) {
    std::string rows;
    for (QVUIItemRewardSlot* slot : result->gameObject()->GetComponentsInChildren<QVUIItemRewardSlot>()) {
      const QVUIItemIconSet* icons = slot->m_itemIconSetCS.Get();
      std::string name = slot->m_nameLabel ? slot->m_nameLabel->plainText() : "?";
      // A name may be broken over two lines on the page; spaces keep the report on one line.
      std::replace(name.begin(), name.end(), '\n', ' ');
      // The separator goes before each row except the first, so two rewards read as "A (icon x); B
      // (icon none)", where "none" means that the slot has no icon set or no sprite.
      rows += std::string(rows.empty() ? "" : "; ") + name + " (icon " +
              (icons && icons->m_iconSprite ? icons->m_iconSprite->spriteName() : "none") + ")";
    }
    say("the win page lists its rewards: " + (rows.empty() ? std::string("none") : rows));
  }
  if (!Tap(QVBattleScreen::ResultContinueButton())) {
    say("the result page has no way out");
    return 1;
  }
  say("taps Continue on the result page");
  // The window may exist while it is hidden, so it must also be active in the hierarchy. The pass
  // mark shows that the result has reached the client's store, and the stars and stamina told next
  // are read only after that.
  if (!Frames([&] {
        prepare = QVInstancePrepareWindow::GetInstance();
        return prepare && prepare->gameObject()->activeInHierarchy() && store.IsPassLevel(levelId) && Idle();
      })) {
    say("the prepare window did not come back with the level passed");
    return 1;
  }
  say("back at the prepare window: level passed with " + std::to_string(store.GetLevelStarNum(levelId)) +
      " stars, stamina " + std::to_string(QVPlayer::sharedInstance()->GetAp()));

  Tap(prepare->m_closeBtn.Get());
  engine::Engine::RunFrame();
  say("closes the prepare window; the chapter window is back");
  // Looked up again because the panel may have rebuilt its entries since the level was passed.
  chapter = FirstOpenChapter();
  if (!chapter) return 1;
  say(std::string("red dot on \"") + chapter->m_areaInfo.m_areaName + "\": " +
      (chapter->m_redPoint && chapter->m_redPoint->activeSelf() ? "shown" : "hidden"));
  if (!Tap(chapter->m_chapterBoxBtn.Get())) return 1;
  QVPveRewardPanel* panel = QVPvePrePareWindow::GetInstance()->RewardPanel();
  say("taps the chest button: " + Label(panel->m_starNumLabel) + " stars");
  QVPveRewardItem* first = nullptr;
  for (const auto& h : panel->m_rewardItemList)
    if (auto* row = h ? h->GetComponent<QVPveRewardItem>() : nullptr) {
      // Only the first row is kept for the tap below; the loop goes on to tell the others.
      if (!first) first = row;
      say("  chest " + std::to_string(row->m_stepIndex) + " (" + std::to_string(row->m_needStarNum) +
          " stars): " + Label(row->m_getRewardLabel));
    }
  constexpr int32_t kPotion = 40001;
  // Read before the tap so the last line can show the change, for instance 0 -> 2. The count is
  // only told; success rests on the chest's received mark.
  const int32_t potions = QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion);
  if (!first || !Tap(first->m_getRewardBtn.Get())) return 1;
  say("taps Collect on chest 1");
  // The store counts chests from 0, so index 0 is the one told as chest 1.
  if (!Frames([&] { return store.IsRewardReceiveed(chapter->m_areaInfo.m_id, 0) && Idle(); })) {
    say("the chest was not collected");
    return 1;
  }
  // The rows may be refilled after the reply, so a frame passes and the first row is taken from
  // the list again, not through the old pointer.
  engine::Engine::RunFrame();
  first = panel->m_rewardItemList.empty() ? nullptr : panel->m_rewardItemList.front()->GetComponent<QVPveRewardItem>();
  say("chest 1 now reads \"" + (first ? Label(first->m_getRewardLabel) : std::string()) + "\"; potions in the backpack " +
      std::to_string(potions) + " -> " + std::to_string(QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion)));
  return 0;
}

}  // namespace demo
