/*
 * Runs the feeding tab, where chosen creatures are turned into strengthening experience for the
 * shown one, and the summary panel of stat gains. Show resets the tab for a creature; the slots'
 * own states then record the choice, and AddEatingItem recomputes the preview from them. The
 * confirm panel leads to DoImproveEvent, which notes the level and experience it started from and
 * sends the request. The reply runs UsingAllEatingItem, which settles the card, removes the eaten
 * slots and starts LevelUpAnimation. From there flying effects drive the level count through
 * FlyingEffectMoveFinished and DelayToUpdateLv, and the last step releases the screen lock.
 */
#include "client/creatures/growth/qv_ui_character_improve_panel.h"

#include <algorithm>
#include <cmath>

#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_sort_btn_list.h"
#include "client/creatures/screens/qv_level_screen_util.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_waiting_window.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/text_format.h"

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

namespace {

constexpr const char* kOwner = "QVUICharacterImprovePanel";


// An effect under `parent`; a missing asset stands as an empty object of its name.
engine::GameObject* MakeEffect(const char* asset, engine::GameObject* parent, engine::Vector3 pos) {
  engine::GameObject* go = nullptr;
  if (engine::GameObject* tpl = engine::Resources::Load(asset)) go = engine::Instantiate(tpl, parent);
  // The empty object keeps the chain going: callers use the result without a check, and a level
  // step waits for the flying object to arrive, so a null here would break the count.
  if (!go) go = engine::GameObject::Create(asset, parent);
  go->transform().localPosition = pos;
  go->transform().localScale = engine::Vector3::one();
  return go;
}

}  // namespace

void QVUICharacterImprovePanel::Awake() {
  engine::GameObject* go = gameObject();
  // The contents are their own layout, under the window's slot.
  QVLevelScreens::BuildContents(go, kAsset, "ListScroll", kOwner);
  // These lookups go by path into the contents built just above, so they have to come after
  // BuildContents.
  m_listGrid = qvui::Part<uikit::UIGrid>(go, "ListScroll/Grid");
  m_dragPanelCS = qvui::Part<uikit::UIPanel>(go, "ListScroll");
  m_improveBtn = go->Find("ImproveBtn");
  m_expSlider = qvui::Part<uikit::UIProgressBar>(go, "ExpSlider");
  m_expLabel = qvui::Part<uikit::UILabel>(go, "ExpLabel");
  m_currLvLabel = qvui::Part<uikit::UILabel>(go, "CurrLvLabel");
  m_reachLvLabel = qvui::Part<uikit::UILabel>(go, "ReachLvLabel");
  m_improveConfirmPanel = go->Find("ConfirmPanel");
  m_improveConfirmGrid = qvui::Part<uikit::UIGrid>(go, "ConfirmPanel/Grid");
  m_improveConfirmBtn = go->Find("ConfirmPanel/ConfirmBtn");
  m_improveCancelBtn = go->Find("ConfirmPanel/CancelBtn");
  m_sortMethodBtn = go->Find("SortMethodBtn");
  m_sortBtnListParent = go->Find("SortBtnListParent");
  m_whiteToggle = qvui::Part<uikit::UIToggle>(go, "WhiteToggle");
  m_greenToggle = qvui::Part<uikit::UIToggle>(go, "GreenToggle");
  m_blueToggle = qvui::Part<uikit::UIToggle>(go, "BlueToggle");
  qvui::OnClick(m_improveBtn.Get(), [this] { OpenImproveConfirmPanel(); });
  qvui::OnClick(m_improveConfirmBtn.Get(), [this] { DoImproveEvent(); });
  qvui::OnClick(m_improveCancelBtn.Get(), [this] { CloseImproveConfirmPanel(); });
  // The member is read at click time, which is why the sort list may be created further down.
  qvui::OnClick(m_sortMethodBtn.Get(), [this] {
    if (m_sorBtnListCS) m_sorBtnListCS->OnFoldEvent();
  });
  if (m_whiteToggle) m_whiteToggle->onChange.Add([this] { WhiteOnToggle(); });
  if (m_greenToggle) m_greenToggle->onChange.Add([this] { GreenOnToggle(); });
  if (m_blueToggle) m_blueToggle->onChange.Add([this] { BlueOnToggle(); });
  // Both listeners are registered under `this` and capture it, so OnDestroy has to remove them
  // before the pointer goes stale.
  events::Messenger::AddListener<QVUICharacterBaseSlot*, bool>(
      QVMacro::CST_CHARACTER_ADD_EATING_ITEM, this, [this](QVUICharacterBaseSlot* s, bool add) { AddEatingItem(s, add); });
  events::Messenger::AddListener(QVMacro::CST_CHARACTER_NEW_COMING, this, [this] { UpdateCharacterList(); });
  if (m_sortBtnListParent)
    m_sorBtnListCS = QVUICharacterSortBtnList::Create(m_sortBtnListParent.Get(), engine::Vector3{140, -116, 0},
                                                      [this] { SortByQuality(); }, [this] { SortByLv(); },
                                                      [this] { SortByStar(); });
  // Remembers the unscrolled position and clip offset as a pair; UsingAllEatingItem puts both back
  // after slots have gone.
  if (m_dragPanelCS) {
    m_dragPanelOrgTrans = m_dragPanelCS->transform().localPosition;
    m_dragPanelOrgOffset = m_dragPanelCS->clipOffset;
  }
}

// Mirrors the two registrations in Awake; a listener added there needs its removal here, with the
// same argument types.
void QVUICharacterImprovePanel::OnDestroy() {
  events::Messenger::RemoveListener<QVUICharacterBaseSlot*, bool>(QVMacro::CST_CHARACTER_ADD_EATING_ITEM, this);
  events::Messenger::RemoveListener(QVMacro::CST_CHARACTER_NEW_COMING, this);
}

void QVUICharacterImprovePanel::OnEnable() {
  if (m_listGrid) m_listGrid->Reposition();
  if (m_improveConfirmGrid) m_improveConfirmGrid->Reposition();
}

// When `full` is set the two numbers are ignored, so callers may pass zeros. Otherwise 30 of 100
// reads "30/100", with the two parts in different colours.
void QVUICharacterImprovePanel::SetExpLabel(int32_t exp, int32_t need, bool full) {
  if (!m_expLabel) return;
  if (full) m_expLabel->set_text(uikit::Localization::Get("FULL_LV"));
  else m_expLabel->set_text(uikit::Format("[ff2071]{0}[-][ffe7ca]/{1}[-]", exp, need));
}

void QVUICharacterImprovePanel::Show(const std::shared_ptr<QVUICharacterBaseItem>& item) {
  if (!item || !item->m_pbCharacter) return;
  // Has to be set before the list is built, since UpdateCharacterList returns at once while there
  // is no current creature.
  m_currCharacterSlotData = item;
  m_simuImproveLv = 0;
  for (auto* t : {&m_whiteToggle, &m_greenToggle, &m_blueToggle})
    if (*t) (*t)->set_value(false);
  // Slots are reused from one Show to the next and rebuilt here just when there are none; newly
  // gained creatures come in through the CST_CHARACTER_NEW_COMING listener.
  if (m_characterSlotList.empty()) UpdateCharacterList();
  // Undoing choices comes before the labels and the bar are written, so a preview refresh set off
  // by it is overwritten by the creature's real values below.
  ResetAllSlotsState();
  const protocol::Card& card = *item->m_pbCharacter;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  m_currImprLv = card.strengthenLevel;
  if (m_currLvLabel) m_currLvLabel->set_text(std::to_string(card.strengthenLevel));
  if (m_reachLvLabel) m_reachLvLabel->set_text(std::to_string(card.strengthenLevel));
  m_currExpPercent = mgr->GetImproveExpPercent(card);
  if (m_expSlider) {
    m_expSlider->set_value(m_currExpPercent);
    // White marks the real value; AddEatingItem tints the bar green while it shows a preview.
    if (m_expSlider->foregroundWidget) m_expSlider->foregroundWidget->color = uikit::Color::white();
  }
  m_simuImproveLv = std::max(m_simuImproveLv, card.strengthenLevel);
  if (m_simuImproveLv >= kFullLv) {
    if (m_expLabel) m_expLabel->set_text("[13f623]" + uikit::Localization::Get("FULL_LV") + "[-]");
    if (m_expSlider) m_expSlider->set_value(1);
  } else {
    SetExpLabel(card.strengthenExp, mgr->GetImproveCurrNeedExp(card, m_simuImproveLv), false);
  }
  SortByQuality();
}

// The list holds raw pointers, so it is emptied together with the objects. Immediate destruction
// keeps old slots from sharing the grid with the new ones that UpdateCharacterList adds next.
void QVUICharacterImprovePanel::DestroySlots() {
  for (QVUICharacterEatingSlot* s : m_characterSlotList)
    if (s) engine::DestroyImmediate(s->gameObject());
  m_characterSlotList.clear();
}

// Rebuilds the list from the owned creatures that pass IsImprMat. Choices made on the old slots
// are lost with them, and a missing slot asset leaves the list empty.
void QVUICharacterImprovePanel::UpdateCharacterList() {
  if (!m_currCharacterSlotData || !m_listGrid) return;
  DestroySlots();
  engine::GameObject* tpl = engine::Resources::Load(kSlotAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string(kOwner) + ": missing asset \"" + kSlotAsset + "\"");
    return;
  }
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const auto& owned = mgr->GetPbCharacterList();
  for (size_t i = 0; i < owned.size(); ++i) {
    if (!owned[i] || !mgr->IsImprMat(owned[i].get())) continue;
    engine::GameObject* go = engine::Instantiate(tpl, m_listGrid->gameObject());
    go->set_name(uikit::Format("slot{0:D2}", static_cast<int>(i)));
    go->transform().localPosition = engine::Vector3{};
    go->transform().localScale = engine::Vector3::one();
    auto* slot = go->GetComponent<QVUICharacterEatingSlot>();
    if (!slot) continue;
    // This is the index in the owned list, not the place in the grid: if the creatures at 0 and 2
    // qualify, the slots carry 0 and 2. Sorting leaves it unchanged.
    slot->m_slotIndex = static_cast<int32_t>(i);
    slot->Create(owned[i]);
    slot->m_improvePanel = this;
    m_characterSlotList.push_back(slot);
  }
  m_listGrid->Reposition();
}

// Carries the order of m_characterSlotList over to the grid, which sorts by object name. The zero
// padding makes name order equal number order: slot002 comes before slot010, while slot2 would
// come after slot10. Three digits cover 1000 slots.
void QVUICharacterImprovePanel::RenameSlots() {
  for (size_t i = 0; i < m_characterSlotList.size(); ++i)
    m_characterSlotList[i]->gameObject()->set_name(uikit::Format("slot{0:D3}", static_cast<int>(i)));
  if (m_listGrid) {
    m_listGrid->sorting = uikit::Sorting::Alphabetic;
    m_listGrid->Reposition();
  }
}

void QVUICharacterImprovePanel::SortByQuality() {
  // Sorting changes just the vector; the renaming that follows is what moves the slots on screen.
  // The other two sorts work the same way.
  QVCharacterDataMgr::SortSlotByQuality(m_characterSlotList);
  RenameSlots();
}

void QVUICharacterImprovePanel::SortByLv() {
  QVCharacterDataMgr::SortSlotByLv(m_characterSlotList);
  RenameSlots();
}

void QVUICharacterImprovePanel::SortByStar() {
  QVCharacterDataMgr::SortSlotByStarLv(m_characterSlotList);
  RenameSlots();
}

// There is no separate list of choices: the slot states are the single record, read afresh on each
// call. The result holds raw pointers, so it must not outlive the slots.
std::vector<QVUICharacterEatingSlot*> QVUICharacterImprovePanel::Chosen() const {
  std::vector<QVUICharacterEatingSlot*> out;
  for (QVUICharacterEatingSlot* s : m_characterSlotList)
    if (s && s->m_state == QVUICharacterEatingSlot::E_STATE_PREPARE_EATING) out.push_back(s);
  return out;
}

// Adds up what the chosen creatures are worth. A creature's own strengthening level is the index
// into its species' list: with a list of 50, 80, 120, a level 1 creature gives 80. A level outside
// the list, or a slot without card or species data, adds nothing.
int32_t QVUICharacterImprovePanel::GetEatingExp() const {
  int32_t sum = 0;
  for (QVUICharacterEatingSlot* s : Chosen()) {
    const auto& card = s->m_itemData ? s->m_itemData->m_pbCharacter : nullptr;
    const auto* species = s->m_itemData ? s->m_itemData->m_localCharacter : nullptr;
    if (!card || !species) continue;
    const auto& provide = species->m_provideExpList;
    const int lv = card->strengthenLevel;
    if (lv >= 0 && lv < static_cast<int>(provide.size())) sum += provide[static_cast<size_t>(lv)];
  }
  return sum;
}

// Slots in other states are left alone, so UndoPrepareEating is called just where there is
// something to undo.
void QVUICharacterImprovePanel::ResetAllSlotsState() {
  for (QVUICharacterEatingSlot* s : m_characterSlotList)
    if (s && s->m_state == QVUICharacterEatingSlot::E_STATE_PREPARE_EATING) s->UndoPrepareEating();
}

// The new value isn't needed, because the selection is worked out from the toggles themselves. The
// check skips that work when a toggle changes while the panel is hidden.
void QVUICharacterImprovePanel::OnToggleProc(bool) {
  if (gameObject()->activeInHierarchy()) OnClickSelectedCards();
}

// Rebuilds the selection from nothing, so switching a toggle off drops its creatures; choices made
// by hand are dropped too.
void QVUICharacterImprovePanel::OnClickSelectedCards() {
  ResetAllSlotsState();
  struct Pass {
    uikit::UIToggle* toggle;
    int lo, hi;
  };
  // Quality bands for the toggles: white takes 1, green 2 to 3, blue 4 to 6. With white and blue
  // on, a creature of quality 5 is taken in the last pass and one of quality 2 stays out. As the
  // passes run from low to high, lower qualities get the places first when room is short.
  const Pass passes[] = {{m_whiteToggle.Get(), 1, 1}, {m_greenToggle.Get(), 2, 3}, {m_blueToggle.Get(), 4, 6}};
  for (const Pass& p : passes) {
    if (!p.toggle || !p.toggle->value()) continue;
    for (QVUICharacterEatingSlot* s : m_characterSlotList) {
      const auto* species = s && s->m_itemData ? s->m_itemData->m_localCharacter : nullptr;
      // Bulk selection is limited to species whose model name contains "Monster"; others are left
      // for the player to pick by hand.
      if (!species || std::string(species->m_modelName).find("Monster") == std::string::npos) continue;
      const int q = s->m_itemData->GetQuality();
      if (q < p.lo || q > p.hi || s->m_state == QVUICharacterEatingSlot::E_STATE_PREPARE_EATING) continue;
      s->DoPrepareEating();  // refused silently once full
    }
  }
}

// Both arguments are ignored and the preview is computed again from the whole selection, so adding
// and removing take the same path. A slot therefore has to change its state before it sends the
// message, or the preview misses the change.
void QVUICharacterImprovePanel::AddEatingItem(QVUICharacterBaseSlot*, bool) {
  if (!m_currCharacterSlotData || !m_currCharacterSlotData->m_pbCharacter) return;
  protocol::Card& card = *m_currCharacterSlotData->m_pbCharacter;
  // From level 5 on there is no preview, and the labels keep what Show wrote.
  if (card.strengthenLevel > 4) return;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const QVCharacterDataMgr::ExpContext ctx = mgr->SimuImproveLvUp(card, GetEatingExp());
  const float p = ctx.m_percent;
  // `p` counts levels, with a fraction, and the bar's present fill is added to its fractional
  // part. With p = 1.75 and a fill of 0.4, a is 0.75 + 0.4 = 1.15, so the bar shows 0.15.
  const float a = p + m_currExpPercent - std::trunc(p);
  if (m_expSlider && m_expSlider->foregroundWidget)
    m_expSlider->foregroundWidget->color = uikit::Color{0.0666667f, 0.835294f, 0.137255f, 1};
  // Here the fill is added before truncating, so a carry counts as a level: 1.75 + 0.4 = 2.15
  // gives 2, and a creature at level 2 reaches 4. This matches the wrapped bar value.
  const int reach = static_cast<int>(std::trunc(p + m_currExpPercent)) + card.strengthenLevel;
  m_simuImproveLv = reach;
  if (m_expSlider) m_expSlider->set_value(a >= 1 ? a - 1 : a);
  if (m_simuImproveLv >= kFullLv) {
    // Overrides the fraction just set, since a full creature shows a full bar and no numbers.
    if (m_expSlider) m_expSlider->set_value(1);
    SetExpLabel(0, 0, true);
  } else {
    // The amount needed is that of the simulated level, not of the level the creature has now.
    SetExpLabel(ctx.m_currExp, mgr->GetImproveCurrNeedExp(card, m_simuImproveLv), false);
  }
  if (m_reachLvLabel) m_reachLvLabel->set_text(std::to_string(reach));
}

void QVUICharacterImprovePanel::OpenImproveConfirmPanel() {
  // Clears copies left from an earlier opening, so the grid can't show a creature twice.
  for (auto& h : m_eatingSlotConfirmList)
    if (h) engine::DestroyImmediate(h.Get());
  m_eatingSlotConfirmList.clear();
  // Tests the experience and not the number of slots, so a selection worth 0 is turned away as
  // well.
  if (GetEatingExp() < 1) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("PLEASE_SELECT_CARD_2"));
    return;
  }
  if (m_improveConfirmPanel) m_improveConfirmPanel->SetActive(true);
  engine::GameObject* tpl = engine::Resources::Load(kReviewSlotAsset);
  if (tpl && m_improveConfirmGrid) {
    int i = 0;
    for (QVUICharacterEatingSlot* s : Chosen()) {
      engine::GameObject* go = engine::Instantiate(tpl, m_improveConfirmGrid->gameObject());
      go->set_name(uikit::Format("slot{0:D2}", i++));
      go->transform().localPosition = engine::Vector3{};
      if (auto* review = go->GetComponent<QVUICharacterEatingSlot>()) {
        // Marked before Create runs, so the copy is already known as a mere display while it is
        // being set up.
        review->m_isReviewOnly = true;
        review->m_slotIndex = s->m_slotIndex;
        review->Create(s->m_itemData->m_pbCharacter);
      }
      // Recorded even if the slot component is missing, so that closing the panel destroys the
      // object too.
      m_eatingSlotConfirmList.emplace_back(go);
    }
    m_improveConfirmGrid->Reposition();
  }
}

// Touches the copies alone; the choices in the main list stay, so after cancelling the player can
// adjust them and confirm again.
void QVUICharacterImprovePanel::CloseImproveConfirmPanel() {
  if (m_improveConfirmPanel) m_improveConfirmPanel->SetActive(false);
  for (auto& h : m_eatingSlotConfirmList)
    if (h) engine::DestroyImmediate(h.Get());
  m_eatingSlotConfirmList.clear();
}

void QVUICharacterImprovePanel::DoImproveEvent() {
  if (!m_currCharacterSlotData || !m_currCharacterSlotData->m_pbCharacter) return;
  protocol::CardStrengthenCS req;
  req.cardId = m_currCharacterSlotData->GetSerId();
  for (QVUICharacterEatingSlot* s : Chosen()) req.usingCardIds.push_back(s->GetItemSerId());
  if (req.usingCardIds.empty()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("PLEASE_SELECT_CARD_2"));
    return;
  }
  // Snapshot taken before sending; the reply handler compares the card with it to find out whether
  // the new values have already arrived.
  m_sentLv = m_currCharacterSlotData->m_pbCharacter->strengthenLevel;
  m_sentExp = m_currCharacterSlotData->m_pbCharacter->strengthenExp;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_CHARACTER_IMPROVE_1403), req);
}

void QVUICharacterImprovePanel::DeclareReplies(QVReplyTable& replies) {
  // The handler holds a handle and not `this`, because the reply can come after the panel has been
  // destroyed; the handle then tests false and nothing runs.
  replies.OnDone(ProtocolId::E_CHARACTER_IMPROVE_1403, [h = engine::Handle<QVUICharacterImprovePanel>(this)] {
    if (h) h->UsingAllEatingItem();
  });
}

// Settles a successful feeding. The order matters: experience is summed while the eaten slots
// still exist, then cards and slots are removed, then the animation starts from the old level.
void QVUICharacterImprovePanel::UsingAllEatingItem() {
  if (!m_currCharacterSlotData || !m_currCharacterSlotData->m_pbCharacter) return;
  protocol::Card& card = *m_currCharacterSlotData->m_pbCharacter;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  m_oldAbility = mgr->GetCharacterAbility(card.id);
  // The answer's creature list may have brought the new values already: the gain counts once.
  const int32_t oldLv = m_sentLv >= 0 ? m_sentLv : card.strengthenLevel;
  // Sent at level 2 with 30 experience: a card still at 2 and 30 gets the gain applied here, while
  // one already at 3 and 10 is left as it is.
  if (card.strengthenLevel == m_sentLv && card.strengthenExp == m_sentExp) mgr->ImproveLvUp(card, GetEatingExp(), true);
  // -1 stands for no request noted, which the `m_sentLv >= 0` test above relies on.
  m_sentLv = m_sentExp = -1;
  m_newAbility = mgr->GetCharacterAbility(card.id);
  const int gained = card.strengthenLevel - oldLv;
  // Kept as a separate vector, because the loops below change m_characterSlotList while going
  // through the eaten slots.
  std::vector<QVUICharacterEatingSlot*> eaten = Chosen();
  for (QVUICharacterEatingSlot* s : eaten) {
    const int64_t id = s->GetItemSerId();
    // Sent before the card is removed, so listeners can still find the creature by its id.
    events::Messenger::Broadcast<int64_t>(QVMacro::CST_EATING_CHARACTER, id);
    mgr->RemovePbCard(id);
  }
  for (QVUICharacterEatingSlot* s : eaten) {
    // The pointer leaves the list before its object is destroyed, so no later walk over the list
    // meets a dead slot.
    m_characterSlotList.erase(std::remove(m_characterSlotList.begin(), m_characterSlotList.end(), s), m_characterSlotList.end());
    engine::DestroyImmediate(s->gameObject());
  }
  if (m_listGrid) m_listGrid->Reposition();
  // The list has become shorter, so the view goes back to its starting scroll; position and clip
  // offset have to move together.
  if (m_dragPanelCS) {
    m_dragPanelCS->transform().localPosition = m_dragPanelOrgTrans;
    m_dragPanelCS->clipOffset = m_dragPanelOrgOffset;
  }
  // Updated before the animation starts, since this is the fill at which LevelUpAnimation stops.
  m_currExpPercent = mgr->GetImproveExpPercent(card);
  CloseImproveConfirmPanel();
  // Experience without a new level needs no effects and no screen lock, so the labels are brought
  // up to date and the work ends here.
  if (gained <= 0) {
    if (m_currLvLabel) m_currLvLabel->set_text(std::to_string(card.strengthenLevel));
    if (m_reachLvLabel) m_reachLvLabel->set_text(std::to_string(card.strengthenLevel));
    m_simuImproveLv = card.strengthenLevel;
    return;
  }
  events::Messenger::Broadcast(QVMacro::CST_CHARACTER_UPDATE_RED_POINT);
  QVLockScreenWindow::Create(6);
  // Set back to the old level, from which DelayToUpdateLv counts up by one for an arriving effect.
  m_currImprLv = oldLv;
  // Stops a run still in progress, so two coroutines don't drive the same bar.
  StopCoroutine("LevelUpAnimation");
  StartCoroutine("LevelUpAnimation", LevelUpAnimation(gained));
}

// Fills the bar once per gained level, sending off an effect at the end of a fill, then runs it up
// to the remaining fraction. It does not wait for the effects; those finish on their own through
// callbacks.
engine::Routine QVUICharacterImprovePanel::LevelUpAnimation(int gained) {
  int count = 0;
  // A local copy, because effects that arrive while the loop is still running raise m_currImprLv.
  // From level 2 with 2 gained, the label reads 3 and then 4.
  const int start = m_currImprLv;
  float bar = 0;
  if (m_expSlider) {
    m_expSlider->set_value(0);
    if (m_expSlider->foregroundWidget) m_expSlider->foregroundWidget->color = uikit::Color::white();
  }
  engine::GameObject* parent = QVCharacterWindow::GetInstance() ? QVCharacterWindow::GetInstance()->gameObject() : gameObject();
  while (count < gained) {
    co_await engine::NextFrame();
    // At 2 units per second a fill takes about half a second, whatever the frame rate.
    bar = std::min(1.0f, bar + 2 * engine::Time::deltaTime());
    if (m_expSlider) m_expSlider->set_value(bar);
    if (bar < 1) continue;
    bar = 0;
    if (m_expSlider) m_expSlider->set_value(0);
    engine::GameObject* fly = MakeEffect(kFlyEffect, parent, engine::Vector3{457, -278, -1000});
    ++m_flying;
    QVMoveTowards::Create(fly, 1000, 200, engine::Vector3{-278, 73, -1000},
                          [this](engine::GameObject* go) { FlyingEffectMoveFinished(go); }, true);
    if (m_currLvLabel) m_currLvLabel->set_text(std::to_string(start + count + 1));
    ++count;
  }
  // Last stretch, from empty to the real fill: 0.4 takes about 0.2 seconds. The bar is set to the
  // exact value at the end, so the overshoot of the last frame doesn't stay visible.
  for (;;) {
    co_await engine::NextFrame();
    bar += 2 * engine::Time::deltaTime();
    if (bar > m_currExpPercent) {
      if (m_expSlider) m_expSlider->set_value(m_currExpPercent);
      co_return;
    }
    if (m_expSlider) m_expSlider->set_value(bar);
  }
}

// Swaps the flying effect for the arrival effect and, 0.02 seconds later, takes one level step.
// One arrival has to mean one step, or the count in DelayToUpdateLv misses the card's level.
void QVUICharacterImprovePanel::FlyingEffectMoveFinished(engine::GameObject* effect) {
  if (effect) engine::Destroy(effect);
  --m_flying;
  engine::GameObject* parent = QVCharacterWindow::GetInstance() ? QVCharacterWindow::GetInstance()->gameObject() : gameObject();
  engine::GameObject* hit = MakeEffect(kArriveEffect, parent, engine::Vector3{-278, 210, -1000});
  hit->transform().SetLocalEulerAngles(engine::Vector3{-90, 0, 0});
  hit->transform().localScale = engine::Vector3{65, 65, 65};
  QVGOKillSelf::Create(hit, 2);
  StartCoroutine(qvui::After(0.02f, [this] { DelayToUpdateLv(); }));
}

// Called once per arrived effect. Going from 2 to 4, the first call announces 3 and stops at the
// level check; the second announces 4 and goes on to the closing steps.
void QVUICharacterImprovePanel::DelayToUpdateLv() {
  ++m_currImprLv;
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_CHARACTER_DO_IMPROVE_LV_UP_ANIM, m_currImprLv);
  engine::GameObject* parent = QVCharacterWindow::GetInstance() ? QVCharacterWindow::GetInstance()->gameObject() : gameObject();
  if (m_currImprLv == kFullLv) {
    engine::GameObject* full = MakeEffect(kFullEffect, parent, engine::Vector3{-278, 160, -1000});
    full->transform().SetLocalEulerAngles(engine::Vector3{-90, 0, 0});
    full->transform().localScale = engine::Vector3{65, 65, 65};
    QVGOKillSelf::Create(full, 2);
  }
  if (!m_currCharacterSlotData || !m_currCharacterSlotData->m_pbCharacter) return;
  const protocol::Card& card = *m_currCharacterSlotData->m_pbCharacter;
  // Everything past this line belongs to the last level, including the release of the lock taken
  // in UsingAllEatingItem, so the number of effects must equal the levels gained.
  if (m_currImprLv != card.strengthenLevel) return;
  if (m_reachLvLabel) m_reachLvLabel->set_text(std::to_string(card.strengthenLevel));
  m_simuImproveLv = card.strengthenLevel;
  events::Messenger::Broadcast<int64_t>(QVMacro::CST_CHARACTER_IMPROVE_LV_UP, card.id);
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  // Both values are computed with the same card, so the difference shown comes from the two
  // ability sets alone.
  QVCombatPowerUpdateWindow::Create(mgr->GetCombatPowerValue(m_oldAbility, card), mgr->GetCombatPowerValue(m_newAbility, card));
  QVLockScreenWindow::Hide();
}

// ---- stat-gain summary ----

namespace {
// `rate` marks values stored as fractions and shown as percentages; the others are shown as whole
// numbers.
struct AttrRow {
  const char* key;
  bool rate;
};
// The position in this table is the link between label and value: it must match the case numbers
// in AttrValue, and a new row needs a change in both, as well as in the 12 used by Show.
constexpr AttrRow kAttrRows[12] = {{"HP_EX", false},           {"PHYSICAL_DMG_EX", false}, {"MAGICAL_DMG_EX", false},
                                   {"PHYSICAL_DEF_EX", false}, {"MAGICAL_DEF_EX", false},  {"SPEED_EX", false},
                                   {"CRITICAL_RATE_EX", true}, {"CRITICAL_DMG_EX", true},  {"PENETRATION_EX", true},
                                   {"BLOCK_EX", true},         {"WEAKNESS_ATK_EX", true},  {"DODGE_EX", true}};

// Returns the value for a row of kAttrRows. Index 11 is handled by the default branch, as is a
// number outside the table.
float AttrValue(const QVCharacterAbility& a, int i) {
  switch (i) {
    case 0: return static_cast<float>(a.m_hp);
    case 1: return static_cast<float>(a.m_physicalDmg);
    case 2: return static_cast<float>(a.m_magicalDmg);
    case 3: return static_cast<float>(a.m_physicalDef);
    case 4: return static_cast<float>(a.m_magicalDef);
    case 5: return static_cast<float>(a.m_speed);
    case 6: return a.m_criticalRate;
    case 7: return a.m_criticalDmg;
    case 8: return a.m_penetration;
    case 9: return a.m_block;
    case 10: return a.m_weaknessAtkRate;
    default: return a.m_dodge;
  }
}
}  // namespace

// Returns null when the asset is missing or lacks the component, so callers have to check. The
// figures stay unset until Show is called.
QVUICharacterImproveSuccPanel* QVUICharacterImproveSuccPanel::Create(engine::GameObject* parent, engine::Vector3 position) {
  engine::GameObject* tpl = engine::Resources::Load(kAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string("QVUICharacterImproveSuccPanel: missing asset \"") + kAsset + "\"");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tpl, parent);
  go->transform().localPosition = position;
  go->transform().localScale = engine::Vector3::one();
  return go->GetComponent<QVUICharacterImproveSuccPanel>();
}

void QVUICharacterImproveSuccPanel::Awake() {
  engine::GameObject* go = gameObject();
  m_itemsGrid = qvui::Part<uikit::UIGrid>(go, "ItemsGrid");
  m_oldCombatPowerLabel = qvui::Part<uikit::UILabel>(go, "OldCombatPowerLabel");
  m_newCombatPowerLabel = qvui::Part<uikit::UILabel>(go, "NewCombatPowerLabel");
  m_bgCollider = go->Find("BgCollider");
  m_closeBtn = go->Find("CloseBtn");
  m_attrItemPrefab = go->Find("AttrItem");
  qvui::OnClick(m_bgCollider.Get(), [this] { HidePanel(); });
  qvui::OnClick(m_closeBtn.Get(), [this] { HidePanel(); });
  if (m_attrItemPrefab && m_itemsGrid) {
    // Rows are created once, in table order, and Show finds them again by index. Without the
    // template or the grid there are no rows, and Show fills in just the two power labels.
    for (const AttrRow& r : kAttrRows) {
      engine::GameObject* row = engine::Instantiate(m_attrItemPrefab.Get(), m_itemsGrid->gameObject());
      row->transform().localPosition = engine::Vector3{};
      row->SetActive(true);
      if (auto* name = qvui::Part<uikit::UILabel>(row, "NameLabel").Get()) name->set_text(uikit::Localization::Get(r.key));
      m_attrItemList.emplace_back(row);
    }
    m_itemsGrid->Reposition();
  }
}

void QVUICharacterImproveSuccPanel::Show(const QVCharacterAbility& oldOne, const QVCharacterAbility& newOne,
                                         const protocol::Card& card) {
  gameObject()->SetActive(true);
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  if (m_oldCombatPowerLabel) m_oldCombatPowerLabel->set_text(std::to_string(mgr->GetCombatPowerValue(oldOne, card)));
  if (m_newCombatPowerLabel) m_newCombatPowerLabel->set_text(std::to_string(mgr->GetCombatPowerValue(newOne, card)));
  // The second bound keeps the index inside kAttrRows, whatever the length of the row list.
  for (size_t i = 0; i < m_attrItemList.size() && i < 12; ++i) {
    auto* value = m_attrItemList[i] ? qvui::Part<uikit::UILabel>(m_attrItemList[i].Get(), "ValueLabel").Get() : nullptr;
    if (!value) continue;
    const float o = AttrValue(oldOne, static_cast<int>(i));
    const float n = AttrValue(newOne, static_cast<int>(i));
    if (!kAttrRows[i].rate) {
      const long long oi = static_cast<long long>(o), ni = static_cast<long long>(n);
      // Shows the old value with the gain beside it, not the new total: 100 to 130 reads
      // "100(+30)". An equal or lower new value shows the old one alone.
      value->set_text(ni > oi ? uikit::Format("{0}[00ff00](+{1})[-]", oi, ni - oi) : std::to_string(oi));
    } else {
      // Fractions are scaled by 100 and keep at most one decimal: 0.05 to 0.075 reads "5%(+2.5%)".
      value->set_text(n > o ? uikit::Format("{0:#0.#}%[00ff00](+{1:#0.#}%)[-]", o * 100, (n - o) * 100)
                            : uikit::Format("{0:#0.#}%", o * 100));
    }
  }
}

// Hides without destroying, so the rows built in Awake serve the next Show.
void QVUICharacterImproveSuccPanel::HidePanel() { gameObject()->SetActive(false); }
