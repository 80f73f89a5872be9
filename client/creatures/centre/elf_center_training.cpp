// The creature centre's training page: the slot list, the creature list to
// choose from, the training requests and the slot unlock and raise, the
// ticker that advances the shown experience, the drain of a settled slot's
// bar and the page refresh after a training reply.

#include <algorithm>
#include <cmath>

#include "client/core/qv_utils.h"
#include "client/core/qv_macro.h"
#include "client/creatures/centre/elf_center_mgr.h"
#include "client/creatures/centre/elf_center_parts.h"
#include "client/creatures/growth/qv_character_unlock_skill.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/text_format.h"
#include "platform/uikit/touch.h"

using namespace elf_center;

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

QVUIDataMgr& Data() { return *QVUIDataMgr::Instance(); }
QVCharacterDataMgr& Store() { return *QVCharacterDataMgr::SharedInstance(); }
// A key without a text comes back as the key itself, so a missing translation shows as its key on
// the page.
std::string Loc(std::string_view key) { return uikit::Localization::Get(key); }
void Popup(std::string_view key) { QVPopupWindow::ShowPopupWindow(Loc(key)); }

// "+"-joined button data: the first part, and the second (a missing one reads "1").
std::pair<std::string, std::string> SplitData(const std::string& text) {
  // "4+1001" gives "4" and "1001". The split is at the first "+", so later ones stay in the second
  // part.
  const size_t plus = text.find('+');
  if (plus == std::string::npos) return {text, "1"};
  return {text.substr(0, plus), text.substr(plus + 1)};
}
// Writes the names that SplitData takes apart, first part before the "+". Creature cells and
// picked clones carry their ids this way.
std::string Join(int64_t a, int64_t b) { return std::to_string(a) + "+" + std::to_string(b); }

// The level read back from a "LEVEL" label: the integer after the first "."
// up to any second "."; 0 when there is none.
int32_t LevelFromLabel(const std::string& text) {
  // "Lv.12" has its dot at index 2, so "12" is read and 12 returned. The result depends on the
  // "LEVEL" text having a dot in front of the number; a translation without one reads as level 0.
  const size_t dot = text.find('.');
  if (dot == std::string::npos) return 0;
  const size_t end = text.find('.', dot + 1);
  return static_cast<int32_t>(ReadId(text.substr(dot + 1, end == std::string::npos ? std::string::npos : end - dot - 1)));
}

// Searches by the row's own level, because the table's keys run one lower (TrainingTick looks up
// level - 1). The result points into the current tables and is null for a level without a row, so
// use it at once and check it.
const TrainingSysXml* RowOfLevel(int32_t level) {
  for (const auto& [k, r] : QVUIConfigTables::Current()->m_TrainingSysXml)
    if (r.m_TrainingLv == level) return &r;
  return nullptr;
}

// The owned creature's own name, or its species name when it has none.
std::string ShownName(const protocol::Card& card) {
  // An empty name and a single space both count as no name. When the species is unknown too, the
  // result is an empty text.
  const std::string own = card.name.value_or("");
  if (!own.empty() && own != " ") return own;
  const auto* species = Store().GetLocalCharacter(card.id);
  return species ? species->m_name : std::string();
}

// Takes a null object without complaint, so callers can pass the result of Find directly.
void BindClick(engine::GameObject* go, std::function<void(engine::GameObject*)> click) {
  if (go) qvui::OnClick(go, std::move(click));
}

}  // namespace

// ---- ticker and drain ----

engine::Routine ElfCenterRun::Ticker() {
  while (true) {
    // Looked up again on each turn and not kept across the wait, since the manager may have
    // changed or gone by the time the coroutine resumes.
    ElfCenterMgr* m = ElfCenterMgr::Get();
    if (m) m->TrainingTick();
    // The next tick falls where an unbroken ticker's would, a whole second
    // after the list arrived, so a restart neither adds nor skips one.
    double wait = 1.0;
    if (m) {
      // Example: the list came at 100.0 and the ticker restarts at 103.4. The time since is 3.4,
      // the wait 1 - 0.4 = 0.6, and the next tick falls at 104.0. The small addend counts
      // 2.9999999 as 3.
      const double since = engine::Time::timeAsDouble() - m->m_trainingListAt;
      wait = 1.0 - (since - std::floor(since + 1e-6));
      // Rounding can leave a wait of almost nothing or slightly over a second. Both become one
      // second, so the loop cannot spin. The experience shown does not suffer, because
      // TrainingTick works it out from the clock.
      if (wait < 1e-3 || wait > 1.0) wait = 1.0;
    }
    co_await engine::WaitForSeconds(static_cast<float>(wait));
  }
}
// The coroutine runs under a fixed name. Each caller here stops the running ticker first and then
// calls this, so that one ticker is active at a time.
void ElfCenterRun::OpenElfCenterRun() { StartCoroutine("ElfCenterRuning", Ticker()); }

engine::Routine ElfCenterRun::Drain() {
  while (true) {
    // The bar is held through a handle that reads null once the widget is destroyed, for example
    // when the page is rebuilt. The drain then ends by itself.
    uikit::UIProgressBar* bar = m_UIProgressBar.Get();
    if (!bar) co_return;
    bar->set_value(std::max(0.0f, bar->value() - 0.1f));
    co_await engine::WaitForSeconds(0.1f);
    // Read again because the bar may have been destroyed during the wait. A bar still above zero
    // hands over to a restarted ticker and ends the drain: 0.55 drops to 0.45, then the ticker
    // draws the true value. A bar at zero is looked at again every 0.1 s.
    if (bar = m_UIProgressBar.Get(); bar && bar->value() > 0) {
      CloseElfCenterRune();
      OpenElfCenterRun();
      co_return;
    }
  }
}
// There is one bar field and one coroutine name, so callers stop the previous drain before they
// start another.
void ElfCenterRun::OpenElfCenterRun1(uikit::UIProgressBar* bar) {
  m_UIProgressBar = bar;
  StartCoroutine("ElfCenterRuning1", Drain());
}
void ElfCenterRun::CloseElfCenterRune1() { StopCoroutine("ElfCenterRuning1"); }

// Redraws the experience of the slots in training from the last server list and the time passed
// since. Nothing is accumulated between calls, so running it twice within a second shows the same
// figures.
void ElfCenterMgr::TrainingTick() {
  const int32_t P = QVPlayer::sharedInstance()->GetLv();
  auto need = [](int32_t level) -> int64_t { return Store().GetCurrLvNeedExp(level); };
  const auto& rows = QVUIConfigTables::Current()->m_TrainingSysXml;
  // Ticks one unbroken ticker would have run since the list came: the first at once.
  const int64_t ticks = 1 + static_cast<int64_t>(std::floor(engine::Time::timeAsDouble() - m_trainingListAt + 1e-6));
  // Walks only the slots registered as training by the page build or a start. A slot the server
  // list no longer has is skipped.
  for (auto& [k, w] : m_ElfCenterTraniningObj) {
    auto it = Store().elfCenterTraining().find(k);
    if (it == Store().elfCenterTraining().end()) continue;
    const protocol::TrainingItem& item = it->second;
    std::shared_ptr<protocol::Card> card = Store().GetPbCard(item.petId);
    int64_t gained = item.exp;
    int64_t cap = 10;
    // A creature can gain until it is at the player's level with that level's experience full.
    // Past that point the bar and figures give way to a tip.
    const bool growing = card && (card->level < P || card->exp < need(P));
    const auto level = QVUtils::ReplyCount(item.level, "A training place's level", 1);
    // Training level 1 is stored under key 0. An unusable level or a missing row leaves the
    // server's own figure and the starting cap in place.
    if (auto row = level ? rows.find(*level - 1) : rows.end(); card && row != rows.end()) {
      if (growing) {
        // Ticks come from the clock and the first counts at once: 3.4 s after the list that makes
        // 4 ticks, so at 2 per second the gain is 8. The lower bound of 1 holds even if the clock
        // reads earlier than the list time.
        m_ElfCenterTraniningExp[k] = int64_t{row->second.m_ExpPerSecond} * std::max<int64_t>(ticks, 1);
        gained = item.exp + m_ElfCenterTraniningExp[k];
        // Room left up to the player's level, that level included. With level 8, 30 experience,
        // player level 10 and needs of 100, 120 and 150, the cap is 10 - 30 + 370 = 350.
        cap = 10 - card->exp;
        for (int32_t L = card->level; L <= P; ++L) cap += need(L);
      } else {
        // Fixed values that hold the bar at zero for a creature that cannot gain.
        cap = 100;
        gained = 0;
      }
    }
    // The server settles the real amount, so the running estimate is stopped at the cap and never
    // shows more than the creature can take.
    const int64_t shown = std::min(gained, cap);
    engine::GameObject* slot = w.Get();
    if (!slot) continue;
    if (engine::GameObject* bar = slot->Find("Exp"))
      if (auto* pb = bar->GetComponent<uikit::UIProgressBar>())
        pb->set_value(cap == 0 ? 0.0f : static_cast<float>(shown * 100 / cap) * 0.01f);
    // Without the creature there are no figures to show, so such a slot gets its bar and nothing
    // else.
    if (!card) continue;
    for (const char* part : {"Exp/NowExp", "Exp/MaxExp", "Exp/Label"}) Show(slot, part, growing);
    Show(slot, "Exp/Tip", !growing);
    if (growing) {
      SetChildText(slot, "Exp/NowExp", uikit::Format(Loc("ACTIVITY_TITLE_96"), shown));
      SetChildText(slot, "Exp/MaxExp", uikit::Format(Loc("ACTIVITY_TITLE_97"), cap));
    } else {
      SetChildText(slot, "Exp/Tip", Loc("ACTIVITY_TITLE_85"));
    }
  }
}

void ElfCenterMgr::OnTrainingReply(int32_t id) {
  // Set for whichever reply arrives here, before the id is checked. The tick count starts again at
  // one from this moment, on top of the experience the server last reported.
  m_trainingListAt = engine::Time::timeAsDouble();
  if (id != 1681 || !m_ElfCenterRun) return;
  // A hidden page needs no ticker. While the state is still ELF_GO_Training the page has yet to be
  // opened, and SetElfTrainingUI starts the ticker once it has built the slots.
  if (engine::GameObject* page = Obj(23); page && page->activeSelf() && Data().elfState() != ElfState::ELF_GO_Training) {
    m_ElfCenterRun->CloseElfCenterRune();
    m_ElfCenterRun->OpenElfCenterRun();
  }
}

// ---- the page ----

void ElfCenterMgr::OnClickElfTrainingBtn() {
  // The centre's pages are sibling panels, so the others have to be switched off before this one
  // is shown.
  for (int p : {20, 21, 22, 60, 83})
    if (engine::GameObject* go = Obj(p)) go->SetActive(false);
  if (engine::GameObject* go = Obj(23)) go->SetActive(true);
  // Drops the gains of an earlier visit before the slots are built anew.
  m_ElfCenterTraniningExp.clear();
  SetElfTrainingUI();
}

void ElfCenterMgr::OnClickTrainingNoBtn() {
  QVPopupWindow::ShowPopupWindow(uikit::Format(Loc("ACTIVITY_TITLE_181"), QVUIConfigTables::Current()->m_TraniningOpenLv));
}

void ElfCenterMgr::SetElfTrainingUI() {
  // The sort choice starts over on each build, and it has to be set before the right side is
  // built, because that sorts its list by it.
  elfTraningStyle() = ElfTraningStyle::ELF_GO_DJ;
  SetElfTrainingLeftUI();
  SetElfTrainingRightUI();
  // The ticker restarts after the slots exist, since it draws into the map that the left side
  // fills. On a hidden page it is left alone.
  if (engine::GameObject* page = Obj(23); page && page->activeSelf() && m_ElfCenterRun) {
    m_ElfCenterRun->CloseElfCenterRune();
    m_ElfCenterRun->OpenElfCenterRun();
  }
}

namespace {

// A free slot of its level: the raise button, and below the top level its cost.
void DrawFreeSlot(ElfCenterMgr& m, engine::GameObject* slot, int32_t slotId, int32_t level) {
  Show(slot, "Pos/Open_No", true);
  SetChildText(slot, "Tip1", Loc("ACTIVITY_TITLE_64"));
  // The number of rows serves as the top level, so the table must hold the levels 1 to N without
  // gaps. With two rows, level 1 still has a price and level 2 is the top.
  const int32_t top = static_cast<int32_t>(QVUIConfigTables::Current()->m_TrainingSysXml.size());
  const TrainingSysXml* row = RowOfLevel(level);
  if (row) SetChildText(slot, "Tip2", uikit::Format(Loc("ACTIVITY_TITLE_66"), row->m_ExpPerSecond));
  // Stays empty at the top level or when the level has no row. The click handler takes an empty
  // price as nothing to buy.
  std::optional<int64_t> cost;
  if (level < top) {
    SetChildText(slot, "Btn/Lv/Label", Loc("ACTIVITY_TITLE_70"));
    if (row) {
      SetChildText(slot, "Deplete/Num", std::to_string(row->m_LevelUpCost));
      cost = row->m_LevelUpCost;
    }
    SetChildText(slot, "Deplete/Label1", Loc("ACTIVITY_TITLE_72"));
    Show(slot, "Deplete/Icon1", true);
    Show(slot, "Deplete", true);
  } else {
    SetChildText(slot, "Btn/Lv/Label", Loc("ACTIVITY_TITLE_73"));
    Show(slot, "Deplete", false);
  }
  Show(slot, "Btn/Lv", true);
  // Bound again on each draw because the price is captured by value; after a raise the button has
  // to carry the next level's cost.
  BindClick(slot->Find("Btn/Lv"),
            [&m, slotId, cost](engine::GameObject* b) { m.OnClickElfTraniningLvBtn(b, slotId, cost); });
}

}  // namespace

// Draws a slot as training its creature (the page build and the start refresh).
static void DrawTrainingSlot(ElfCenterMgr& m, engine::GameObject* slot, int32_t slotId, const protocol::Card& card) {
  Show(slot, "Exp", true);
  Show(slot, "Btn/Start", false);
  SetChildText(slot, "Btn/Cancel/Label", Loc("ACTIVITY_TITLE_69"));
  SetChildText(slot, "Btn/Cancel/Billing/Label", Loc("ACTIVITY_TITLE_95"));
  Show(slot, "Btn/Cancel", true);
  // The id is copied out for the click handlers, which run long after the card reference may have
  // gone.
  const int64_t cardId = card.id;
  // Remembers who trains in the slot, for the settle-all refresh, which goes from slot to
  // creature.
  m.m_slotCard[slotId] = cardId;
  BindClick(slot->Find("Btn/Cancel"), [&m, slotId, cardId](engine::GameObject*) { m.OnClickOverTraniningBtn(slotId, cardId); });
  BindClick(slot->Find("Btn/Cancel/Billing"),
            [&m, slotId, cardId](engine::GameObject*) { m.OnClickBillingTraniningBtn(slotId, cardId); });
  SetChildText(slot, "PetNLv", uikit::Format(Loc("LEVEL"), card.level));
  // An own name may contain markup characters, so it is escaped before it reaches a label.
  SetChildText(slot, "PetName", uikit::EscapeMarkup(ShownName(card)));
  SetChildText(slot, "Tip2", "");
  // This entry is what makes the ticker update the slot, so a slot that stops training has to be
  // taken out of the map again.
  m.m_ElfCenterTraniningObj[slotId] = slot;
  m.m_ElfCenterTraniningExp[slotId] = 0;
}

void ElfCenterMgr::SetElfTrainingLeftUI() {
  // Removes the last build. Icons sit inside slots and go with them, so later handles may already
  // read null; the check inside keeps them from being destroyed twice.
  for (auto* map : {&m_TrainingSlotObj, &m_TrainingListObj, &m_ElfCenterTraniningObj, &m_DicObjOther3}) {
    for (auto& [k, w] : *map)
      if (w) engine::DestroyImmediate(w.Get());
    map->clear();
  }
  // The maps are emptied before this check, so a missing panel leaves no entries for destroyed
  // widgets behind.
  engine::GameObject* left = Obj(33);
  if (!left) return;
  QVUISystem::ObjectMap holder;
  // The new scroll view is handed back in holder under key 0, the key looked up on the next line.
  QVUISystem::Instance()->AddScrollView(1, left, {-22, -75, 0}, {0, 36, 650, 418}, {0, 175, 0}, 1, 95, 130, holder, 0);
  auto list = holder.find(0);
  if (list == holder.end() || !list->second) return;
  m_TrainingListObj[0] = list->second;
  engine::GameObject* grid = list->second->FindDeep("Grid");
  const engine::GameObject* tpl = engine::Resources::Load("Windows/ElfCenterTrainingIcon");
  if (!grid || !tpl) {
    engine::Debug::LogError("ElfCenterMgr: missing window asset Windows/ElfCenterTrainingIcon or the list grid");
    return;
  }
  bool anyTraining = false;
  // A slot takes one of three forms: level 1 or more with a creature is training, level 1 or more
  // without one is free, and level 0 is locked.
  for (const auto& [slotId, item] : Store().elfCenterTraining()) {
    engine::GameObject* slot = QVUISystem::InstantiateObject(tpl, grid);
    if (!slot) continue;
    slot->set_name(std::to_string(slotId));
    m_TrainingSlotObj[slotId] = slot;
    if (item.level >= 1 && item.petId != 0) {
      std::shared_ptr<protocol::Card> card = Store().GetPbCard(item.petId);
      anyTraining = true;
      if (!card) {  // a creature the client does not hold: the slot shows its bar only
        engine::Debug::LogWarning("ElfCenterMgr: training slot " + std::to_string(slotId) + " names creature " +
                                  std::to_string(item.petId) + ", which is not owned");
        Show(slot, "Exp", true);
        Show(slot, "Btn/Start", false);
        // Registered even without its creature, so the ticker still moves the bar from the
        // server's figures.
        m_ElfCenterTraniningObj[slotId] = slot;
        continue;
      }
      engine::GameObject* pos = slot->Find("Pos");
      if (engine::GameObject* icon = QVUICharacterReviewSlot::CreateByCardInfo(card, false, pos)) {
        icon->transform().localScale = {0.96f, 0.96f, 0.96f};
        if (engine::GameObject* set = icon->Find("UICharacterIconSet(Clone)")) {
          Show(set, "NameLabel", false);
          Show(set, "LvLabel", false);
        }
        // The icon here is for display. Left clickable, it would answer taps meant for the slot.
        SwitchOffClicks(icon);
        m_DicObjOther3[slotId] = icon;
      }
      DrawTrainingSlot(*this, slot, slotId, *card);
    } else if (item.level >= 1) {
      DrawFreeSlot(*this, slot, slotId, item.level);
    } else {
      if (engine::GameObject* s = slot->Find("Pos/Close/Sprite1"))
        if (auto* sprite = s->GetComponent<uikit::UISprite>()) sprite->SetGray();
      SetChildText(slot, "Tip1", Loc("ACTIVITY_TITLE_65"));
      SetChildText(slot, "Btn/Open/Label", Loc("ACTIVITY_TITLE_71"));
      Show(slot, "Btn/Open", true);
      SetChildText(slot, "Deplete/Label1", Loc("ACTIVITY_TITLE_72"));
      // Stays empty when no lock row names this slot. The button is then still drawn, but tapping
      // it buys nothing.
      std::optional<int64_t> cost;
      for (const auto& [k, lock] : QVUIConfigTables::Current()->m_TrainingLockXml)
        if (lock.m_TrainingUnitId == slotId) {
          SetChildText(slot, "Deplete/Num", std::to_string(lock.m_UnlockCost));
          cost = lock.m_UnlockCost;
          break;
        }
      // Unlocking and raising share one handler, which tells them apart by the button's name
      // "Open".
      BindClick(slot->Find("Btn/Open"),
                [this, slotId, cost](engine::GameObject* b) { OnClickElfTraniningLvBtn(b, slotId, cost); });
      Show(slot, "Deplete/Icon1", true);
      Show(slot, "Deplete", true);
      Show(slot, "Pos/Close", true);
    }
  }
  // Done once after the last slot has been added, so the grid lays them all out together.
  if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
  // One list request for the whole build, not one per training slot.
  if (anyTraining) SetResp(2);
}

void ElfCenterMgr::SetElfTrainingRightUI() {
  // These are the marked cells of the old list. They go before the view that holds them, and the
  // list is cleared so that no stale handle is searched later.
  for (auto it = m_lstTrainSelPet.rbegin(); it != m_lstTrainSelPet.rend(); ++it)
    if (*it) engine::DestroyImmediate(it->Get());
  m_lstTrainSelPet.clear();
  if (m_endlessView) engine::DestroyImmediate(m_endlessView.Get());
  m_endlessView = nullptr;
  // Must come before the grid is made: the cell builder reads m_cardItemInfoList by index as soon
  // as cells are built.
  SortCharacterList(PageState::TRAINING);
  engine::GameObject* right = Obj(32);
  if (!right) return;
  // More cells than the storage holds: 66 at a capacity of 60. Cells past the end of the sorted
  // list stay empty.
  m_endlessView = MakeCreatureGrid(right, QVPlayer::sharedInstance()->GetCharacterCapacity() + 6, 6, 550,
                                   {-2, -80, 0}, [this](engine::GameObject* row, int32_t index, engine::Vector3 pos) {
                                     return OnTrainingCardItemUpdate(row, index, pos);
                                   });
}

engine::GameObject* ElfCenterMgr::OnTrainingCardItemUpdate(engine::GameObject* row, int32_t i, engine::Vector3 pos) {
  engine::GameObject* cell = MakeCell(row, i, pos);
  // Cells beyond the list are returned bare, with no id, icon or click.
  if (!cell || i < 0 || i >= static_cast<int32_t>(m_cardItemInfoList.size())) return cell;
  const protocol::Card& c = m_cardItemInfoList[i];
  // One-based position and creature id: index 0 with creature 12 becomes "1+12". The click handler
  // reads the id back from this name.
  cell->set_name(Join(i + 1, c.id));
  Show(cell, "IconLock", c.locked);
  for (const auto& [k, item] : Store().elfCenterTraining())
    if (item.petId == c.id) {
      Show(cell, "Select", true);
      m_lstTrainSelPet.push_back(cell);
      break;
    }
  // OnClickNoStartTraniningBtn and SetOtherUIs match cells by this id.
  qvui::SetCellId(cell, c.id);
  BindClick(cell, [this](engine::GameObject* go) { OnClickTrainingRightBtn(go); });
  PutIcon(cell, c);
  return cell;
}

void ElfCenterMgr::OnClickTrainingRightBtn(engine::GameObject* cell) {
  const int64_t id = ReadId(SplitData(cell->name()).second);
  if (id == 0) return Popup("ACTIVITY_TITLE_76");
  // A marked creature is already in a slot or picked for one, so a second tap must not place it
  // again.
  if (Shown(cell, "Select")) return;
  engine::GameObject* slot = nullptr;
  int32_t slotId = 0;
  for (const auto& [k, item] : Store().elfCenterTraining()) {
    auto w = m_TrainingSlotObj.find(k);
    // Takes the first slot in map order that is unlocked and empty. "Pos/Open_No" also has to be
    // showing: a slot with a picked but not yet started creature still has petId 0, and its hidden
    // sign is what marks it as taken.
    if (item.level >= 1 && item.petId == 0 && w != m_TrainingSlotObj.end() && Shown(w->second.Get(), "Pos/Open_No")) {
      slot = w->second.Get();
      slotId = k;
      break;
    }
  }
  if (!slot) return Popup("ACTIVITY_TITLE_76");
  for (const char* part : {"Pos/Open_No", "Deplete", "Btn/Lv"}) Show(slot, part, false);
  SetChildText(slot, "Btn/Start/Label", Loc("ACTIVITY_TITLE_68"));
  Show(slot, "Btn/Start", true);
  // Nothing is sent yet. The slot just holds the choice until the start button is tapped, and a
  // later pick binds its own creature here.
  BindClick(slot->Find("Btn/Start"), [this, slotId, id](engine::GameObject*) { OnClickStartTraniningBtn(slotId, id); });
  // The picked creature is shown by a copy of its list cell. The copy is named slot id and
  // creature id, which is all the undo click needs to find both.
  if (engine::GameObject* clone = QVUISystem::InstantiateObject(cell, slot->Find("Pos"))) {
    Show(clone, "UICharacterReviewSlot(Clone)/UICharacterIconSet(Clone)/LvLabel", false);
    Show(clone, "Select", false);
    clone->transform().localScale = engine::Vector3::one();
    clone->set_name(Join(slotId, id));
    BindClick(clone, [this](engine::GameObject* go) { OnClickNoStartTraniningBtn(go); });
    m_DicObjOther3[slotId] = clone;
  }
  Show(cell, "Select", true);
  // Noted so that taking the creature back, or stopping its training, can clear the mark.
  m_lstTrainSelPet.push_back(cell);
}

void ElfCenterMgr::OnClickNoStartTraniningBtn(engine::GameObject* clone) {
  const auto [slotText, idText] = SplitData(clone->name());
  const int32_t slotId = static_cast<int32_t>(ReadId(slotText));
  // Destroyed cells are skipped. The loop ends right after the erase, which makes the iterator
  // invalid.
  for (auto it = m_lstTrainSelPet.begin(); it != m_lstTrainSelPet.end(); ++it)
    if (*it && qvui::CellId(it->Get()) == ReadId(idText)) {
      Show(it->Get(), "Select", false);
      m_lstTrainSelPet.erase(it);
      break;
    }
  if (auto w = m_TrainingSlotObj.find(slotId); w != m_TrainingSlotObj.end() && w->second) {
    engine::GameObject* slot = w->second.Get();
    // Showing this sign again is what makes the slot count as free for the next pick.
    Show(slot, "Pos/Open_No", true);
    Show(slot, "Btn/Lv", true);
    Show(slot, "Btn/Start", false);
    auto item = Store().elfCenterTraining().find(slotId);
    const int32_t top = static_cast<int32_t>(QVUIConfigTables::Current()->m_TrainingSysXml.size());
    // The price returns only for a slot below the top level, the same rule DrawFreeSlot follows.
    Show(slot, "Deplete", item != Store().elfCenterTraining().end() && item->second.level < top);
  }
  m_DicObjOther3.erase(slotId);
  // Last, because the clone is the very object that was clicked and its name was needed above.
  engine::DestroyImmediate(clone);
}

namespace {
// Notes slot, creature and kind before sending, because SetOtherUIs redraws from these three
// fields once the reply is in. Type 1 starts, 2 stops and frees the slot, 3 settles the experience
// and keeps training.
void SendTraining(ElfCenterMgr& m, int32_t slotId, int64_t cardId, int32_t type) {
  m.StarItemId = slotId;
  m.StarCardId = cardId;
  m.StarType = type;
  protocol::StartTrainingPetCS req;
  req.type = type;
  req.petId = m.StarCardId;
  req.itemId = m.StarItemId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_ELF_CENTER_1682), req, true);
}
}  // namespace

void ElfCenterMgr::OnClickStartTraniningBtn(int32_t slotId, int64_t cardId) { SendTraining(*this, slotId, cardId, 1); }
void ElfCenterMgr::OnClickOverTraniningBtn(int32_t slotId, int64_t cardId) { SendTraining(*this, slotId, cardId, 2); }
void ElfCenterMgr::OnClickBillingTraniningBtn(int32_t slotId, int64_t cardId) {
  SendTraining(*this, slotId, cardId, 3);
}

void ElfCenterMgr::OnClickAllBillingBtn() {
  const auto& slots = Store().elfCenterTraining();
  // With no creature in training there is nothing to settle, so a message takes the place of a
  // request.
  if (std::none_of(slots.begin(), slots.end(), [](const auto& e) { return e.second.petId != 0; }))
    return Popup("ACTIVITY_TITLE_110");
  // Slot and creature are left as they were; the refresh for type 4 goes through the slots itself
  // and does not read them.
  StarType = 4;
  protocol::StartTrainingPetCS req;
  req.type = 4;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_ELF_CENTER_1682), req, true);
}

void ElfCenterMgr::OnClickElfTraniningLvBtn(engine::GameObject* button, int32_t slotId, std::optional<int64_t> price) {
  if (!button) return;
  // The top level is recognised by the button's text, so this key must stay the one DrawFreeSlot
  // writes there.
  if (ChildText(button, "Label") == Loc("ACTIVITY_TITLE_73")) return Popup("ACTIVITY_TITLE_77");
  if (!price) return;  // no cost row for this slot
  const int64_t cost = *price;
  // Kept for two later steps: TraniningOpenLv sends it, and OnTrainingSlotRaised uses it to find
  // the slot to redraw.
  TrainingId = slotId;
  QVUISystem& ui = *QVUISystem::Instance();
  // Set before the purchase dialog opens, since this callback is what sends the upgrade once the
  // dialog goes through.
  ui.m_BuyGetMoneyBack = [this] { TraniningOpenLv(); };
  const char* key = button->name() == "Open" ? "ACTIVITY_TITLE_74" : "ACTIVITY_TITLE_75";
  ui.GetBuyDiamond(static_cast<int>(cost), uikit::Format(Loc(key), cost));
}

void ElfCenterMgr::OnTrainingSlotRaised(int32_t level) {
  auto w = m_TrainingSlotObj.find(TrainingId);
  // The page may have been torn down or rebuilt since the request, so a missing slot is simply
  // left.
  if (w == m_TrainingSlotObj.end() || !w->second) return;
  // The lock sign and the unlock button belong to level 0 and DrawFreeSlot does not touch them.
  // Without these two lines they would stay visible after the first upgrade.
  Show(w->second.Get(), "Pos/Close", false);
  Show(w->second.Get(), "Btn/Open", false);
  DrawFreeSlot(*this, w->second.Get(), TrainingId, level);
}

void ElfCenterMgr::TraniningOpenLv() {
  protocol::UpgradeTrainingCS req;
  req.itemId = TrainingId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_ELF_CENTER_1683), req, true);
}

// ---- refresh after a training reply ----

namespace {
// Turns the (card, old level) records into the skill dialog's own form, old level first. Without a
// record the dialog is not called.
void OfferSkills(const std::vector<std::pair<protocol::Card, int32_t>>& records) {
  if (records.empty()) return;
  std::vector<QVCharacterLevelUpUnlockSkill::CharacterInfo> list;
  for (const auto& [card, oldLv] : records) list.push_back({oldLv, card});
  QVCharacterLevelUpUnlockSkill::CheckAndDoReplaceSkill(std::move(list));
}
// Null when the slot or its bar is missing; the drain then ends on its first step.
uikit::UIProgressBar* ExpBar(engine::GameObject* slot) {
  engine::GameObject* exp = slot ? slot->Find("Exp") : nullptr;
  return exp ? exp->GetComponent<uikit::UIProgressBar>() : nullptr;
}
}  // namespace

// Redraws the page after a training reply according to the kind of the last request in StarType.
// The ticker is stopped first and restarted at the end, so it does not draw into slots that are
// half changed.
void ElfCenterMgr::SetOtherUIs() {
  if (m_ElfCenterRun) m_ElfCenterRun->CloseElfCenterRune();
  auto slotOf = [this](int32_t id) -> engine::GameObject* {
    auto w = m_TrainingSlotObj.find(id);
    return w == m_TrainingSlotObj.end() ? nullptr : w->second.Get();
  };
  std::vector<std::pair<protocol::Card, int32_t>> offers;
  switch (StarType) {
    case 1: {
      engine::GameObject* slot = slotOf(StarItemId);
      std::shared_ptr<protocol::Card> card = Store().GetPbCard(StarCardId);
      if (!slot || !card) break;
      SetChildText(slot, "Tip1", "");
      if (auto icon = m_DicObjOther3.find(StarItemId); icon != m_DicObjOther3.end() && icon->second) {
        // The picked clone becomes the slot's icon. Its click took the creature back out, which
        // must no longer work once training runs.
        SwitchOffClicks(icon->second.Get());
        if (engine::GameObject* set = icon->second->FindDeep("UICharacterIconSet(Clone)")) {
          Show(set, "NameLabel", false);
          Show(set, "LvLabel", false);
        }
      }
      DrawTrainingSlot(*this, slot, StarItemId, *card);
      break;
    }
    case 2: {
      events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_TEAM_FORMATION);
      std::shared_ptr<protocol::Card> card = Store().GetPbCard(StarCardId);
      // Finds the creature's cell in the list on the right. A cell that is not there, or already
      // destroyed, means no mark to clear and no skills to offer.
      for (auto it = m_lstTrainSelPet.begin(); it != m_lstTrainSelPet.end(); ++it) {
        engine::GameObject* cell = it->Get();
        if (!cell || qvui::CellId(cell) != StarCardId) continue;
        Show(cell, "Select", false);
        int32_t oldLv = 0;
        const char* lv = "UICharacterReviewSlot(Clone)/UICharacterIconSet(Clone)/LvLabel";
        if (cell->Find("UICharacterReviewSlot(Clone)/UICharacterIconSet(Clone)")) {
          // The store may already hold the new level, so the old one is read from the label and
          // has to be read before the next line overwrites it. From "Lv.8" it gets 8.
          oldLv = LevelFromLabel(ChildText(cell, lv));
          if (card) SetChildText(cell, lv, uikit::Format(Loc("LEVEL"), card->level));
        }
        if (card) offers.push_back({*card, oldLv});
        m_lstTrainSelPet.erase(it);
        break;
      }
      // Takes the slot away from the ticker, which would otherwise go on drawing a bar for it.
      m_ElfCenterTraniningObj.erase(StarItemId);
      if (auto icon = m_DicObjOther3.find(StarItemId); icon != m_DicObjOther3.end()) {
        if (icon->second) engine::DestroyImmediate(icon->second.Get());
        m_DicObjOther3.erase(icon);
      }
      if (engine::GameObject* slot = slotOf(StarItemId)) {
        Show(slot, "Btn/Cancel", false);
        Show(slot, "Exp", false);
        SetChildText(slot, "PetName", "");
        SetChildText(slot, "PetNLv", "");
        auto item = Store().elfCenterTraining().find(StarItemId);
        // The slot is free again and shows its raise button; level 1 stands in when the slot is
        // not in the store.
        DrawFreeSlot(*this, slot, StarItemId, item == Store().elfCenterTraining().end() ? 1 : item->second.level);
      }
      break;
    }
    case 3: {
      events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_TEAM_FORMATION);
      if (m_ElfCenterRun) m_ElfCenterRun->CloseElfCenterRune1();
      // Both parts of the shown figure, the estimate and the server's amount, go to zero because
      // they have just been paid out.
      m_ElfCenterTraniningExp[StarItemId] = 0;
      if (auto item = Store().elfCenterTraining().find(StarItemId); item != Store().elfCenterTraining().end())
        item->second.exp = 0;
      engine::GameObject* slot = slotOf(StarItemId);
      std::shared_ptr<protocol::Card> card = Store().GetPbCard(StarCardId);
      if (!slot || !card) break;
      // Read before the label changes, as the old level for the skill offer.
      const int32_t oldLv = LevelFromLabel(ChildText(slot, "PetNLv"));
      SetChildText(slot, "PetNLv", uikit::Format(Loc("LEVEL"), card->level));
      if (m_ElfCenterRun) {
        m_ElfCenterRun->CloseElfCenterRune1();
        m_ElfCenterRun->OpenElfCenterRun1(ExpBar(slot));
      }
      offers.push_back({*card, oldLv});
      break;
    }
    case 4: {
      events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_TEAM_FORMATION);
      if (m_ElfCenterRun) m_ElfCenterRun->CloseElfCenterRune1();
      for (auto& [k, w] : m_TrainingSlotObj) {
        engine::GameObject* slot = w.Get();
        // A visible cancel button marks a slot in training; free and locked ones are passed over.
        if (!slot || !Shown(slot, "Btn/Cancel")) continue;
        const auto trained = m_slotCard.find(k);
        const int64_t id = trained == m_slotCard.end() ? 0 : trained->second;
        m_ElfCenterTraniningExp[k] = 0;
        if (auto item = Store().elfCenterTraining().find(k); item != Store().elfCenterTraining().end()) item->second.exp = 0;
        std::shared_ptr<protocol::Card> card = Store().GetPbCard(id);
        if (card) {
          // Each settled creature is offered its new skills too, from the level its slot showed.
          offers.push_back({*card, LevelFromLabel(ChildText(slot, "PetNLv"))});
          SetChildText(slot, "PetNLv", uikit::Format(Loc("LEVEL"), card->level));
        }
        if (m_ElfCenterRun) {
          m_ElfCenterRun->CloseElfCenterRune1();
          m_ElfCenterRun->OpenElfCenterRun1(ExpBar(slot));
        }
      }
      break;
    }
    default: break;
  }
  // Offered after the switch in one call, so that several creatures settled together are handled
  // as one list.
  OfferSkills(offers);
  SetResp(2);
  if (m_ElfCenterRun) {
    m_ElfCenterRun->CloseElfCenterRune2();
    m_ElfCenterRun->CloseElfCenterRune();
    // Started last, so its first tick already draws the slots and amounts set above.
    m_ElfCenterRun->OpenElfCenterRun();
  }
  // Training can raise a team member's level, so the team's power is worked out again and the
  // change shown if it differs from the noted value.
  const int power = TeamPower(Data().GetFormationPVE().m_FormationInfo);
  if (power != m_OldVales) QVCombatPowerUpdateWindow::Create(m_OldVales, power);
}
