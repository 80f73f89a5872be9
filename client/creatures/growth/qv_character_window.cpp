/*
 * Runs the creature detail window, either for one creature with previous and next steps or for a
 * team column whose rows pick the creature. Show is the centre: it stores the current item, then
 * hands it to the model panel and to each tab panel present. Reply handlers are active only
 * between OnShown and OnHidden, and creature list replies update the shared record before the
 * panels read it again. Closing may first send a changed skill order or team order, and then the
 * reply handlers close the window.
 */
#include "client/creatures/growth/qv_character_window.h"

#include <algorithm>

#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_map_view.h"
#include "client/core/qv_sound_mgr.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/creatures/growth/qv_character_show_panel.h"
#include "client/creatures/qv_character_red_point_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/screens/qv_ui_character_ability_panel.h"
#include "client/creatures/growth/qv_ui_character_improve_panel.h"
#include "client/creatures/growth/qv_ui_character_use_exp_panel.h"
#include "client/creatures/screens/qv_ui_choose_card_item.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

namespace {

constexpr const char* kOwner = "QVCharacterWindow";
constexpr int32_t kCardsPerTeam = 6;

void Popup(const std::string& key) { QVPopupWindow::ShowPopupWindow(uikit::Localization::Get(key)); }

// For parts the layout is expected to have: a missing one is logged and comes back as null, which
// callers still have to handle.
engine::GameObject* Child(engine::GameObject* root, const char* path) {
  engine::GameObject* go = root->Find(path);
  if (!go) engine::Debug::LogWarning(std::string(kOwner) + ": its layout has no \"" + path + "\"");
  return go;
}

// Previous and next step through a list of two or more; a team window has
// none (its column picks the creature), so there they would do nothing.
void ShowStepButtons(QVCharacterWindow& w) {
  const bool steps = w.m_allCharacterList.size() > 1;
  if (w.m_preBtn) w.m_preBtn->SetActive(steps);
  if (w.m_nextBtn) w.m_nextBtn->SetActive(steps);
}

}  // namespace


QVCharacterWindow* QVCharacterWindow::m_self = nullptr;

// ---- opening ----

QVCharacterWindow::ItemPtr QVCharacterWindow::MakeItem(CardPtr card) {
  auto item = std::make_shared<QVUICharacterBaseItem>();
  // The species is looked up before the card is moved away on the next line. A null card gives an
  // item that Show refuses.
  if (card) item->m_localCharacter = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(card->cardId);
  item->m_pbCharacter = std::move(card);
  return item;
}

QVCharacterWindow* QVCharacterWindow::Open() {
  QVCharacterGrowthKinds::Register();
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, kOwner);
  if (!go) return nullptr;
  auto* wnd = go->GetComponent<QVCharacterWindow>();
  if (!wnd) {
    engine::Debug::LogError(std::string(kOwner) + ": the asset has no window component");
    engine::Destroy(go);
    return nullptr;
  }
  // Until the window manager accepts the object it belongs to this function, so a refusal has to
  // destroy it here.
  if (!QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_CHARACTER, go)) {
    engine::Destroy(go);
    return nullptr;
  }
  return wnd;
}

// The empty list leaves the window without previous and next steps, because Show only takes over
// lists of two or more.
QVCharacterWindow* QVCharacterWindow::Create(ItemPtr slotData) { return Create(std::move(slotData), {}, false, false); }

QVCharacterWindow* QVCharacterWindow::Create(ItemPtr slotData, const std::vector<QVUICharacterBaseSlot*>& all) {
  return Create(std::move(slotData), all, false, false);
}

QVCharacterWindow* QVCharacterWindow::Create(ItemPtr slotData, const std::vector<QVUICharacterBaseSlot*>& all,
                                             bool showEquipAllBtn, bool showImprAll) {
  QVCharacterWindow* wnd = Open();
  if (!wnd) return nullptr;
  // Has to come before Show, which passes the creature to the model panel only if that panel
  // exists.
  wnd->CreateCharacterShowPanel(showEquipAllBtn, showImprAll);
  wnd->Show(std::move(slotData), &all, false);
  if (!showEquipAllBtn) {
    for (auto* panel : {&wnd->m_trasferPanel, &wnd->m_breakPanel, &wnd->m_improvePanel})
      if (*panel) (*panel)->gameObject()->SetActive(false);
  }
  return wnd;
}

QVCharacterWindow* QVCharacterWindow::Create(const std::vector<CardPtr>& pveCardList, EnterType type) {
  QVCharacterWindow* wnd = Open();
  // BuildTeamList makes the model panel itself, so it is not created here.
  if (wnd) wnd->BuildTeamList(pveCardList, type, nullptr);
  return wnd;
}

QVCharacterWindow* QVCharacterWindow::Create(const std::vector<CardPtr>& pveCardList, const protocol::Card& currCard,
                                             EnterType type) {
  QVCharacterWindow* wnd = Open();
  if (wnd) wnd->BuildTeamList(pveCardList, type, &currCard);
  return wnd;
}

void QVCharacterWindow::Awake() {
  m_self = this;
  engine::GameObject* go = gameObject();
  m_closeBtn = Child(go, "CloseBtn");
  if (engine::GameObject* grid = Child(go, "TeamColumn/Grid")) m_pveCardNode = grid->GetComponent<uikit::UIGrid>();
  m_pveCardItem = Child(go, "TeamColumn/CardItem");
  m_recoverSpriteBtn = Child(go, "TeamColumn/RecoverBtn");
  if (engine::GameObject* l = Child(go, "TeamColumn/RecoverBtn/Label")) m_recoverLabel = l->GetComponent<uikit::UILabel>();
  // Tabs: a toggle and the slot of the panel it shows.
  struct Tab {
    // Pointers to the window's own handles, so that the loop below can fill each member through
    // one table.
    engine::Handle<engine::GameObject>* toggle;
    const char* togglePath;
    engine::Handle<QVCharacterTabPanel>* panel;
    const char* panelPath;
  };
  const Tab tabs[] = {
      {&m_transferToggle, "Tabs/TransferToggle", &m_trasferPanel, "Panels/TransferPanel"},
      {&m_improveToggle, "Tabs/ImproveToggle", &m_improvePanel, "Panels/ImprovePanel"},
      {&m_abilityToggle, "Tabs/AbilityToggle", &m_abilityPanel, "Panels/AbilityPanel"},
      {&m_skillToggle, "Tabs/SkillToggle", &m_skillPanel, "Panels/SkillPanel"},
      {&m_breakToggle, "Tabs/BreakToggle", &m_breakPanel, "Panels/BreakPanel"},
      {&m_resetToggle, "Tabs/ResetToggle", &m_resetPanel, "Panels/ResetPanel"},
      {&m_tupoBtn, "Tabs/TupoBtn", &m_upgradePanel, "Panels/UpgradePanel"},
  };
  // A tab whose toggle or panel is missing keeps an empty handle. ShowTab logs when such a panel
  // is asked for.
  for (const Tab& t : tabs) {
    *t.toggle = go->Find(t.togglePath);
    if (engine::GameObject* p = go->Find(t.panelPath)) *t.panel = p->GetComponent<QVCharacterTabPanel>();
  }
  m_abilityResetBtn = go->Find("Tabs/AbilityResetBtn");
  m_preBtn = go->Find("PreBtn");
  m_nextBtn = go->Find("NextBtn");

  qvui::OnClick(m_closeBtn.Get(), [this] { CloseWindow(); });
  qvui::OnClick(m_recoverSpriteBtn.Get(), [this] { OnRecoverClick(); });
  // Each of these handlers sets the experience bar before switching: hidden for transfer, skills,
  // break and upgrade, visible for ability. The improve and reset toggles leave it as the previous
  // tab had it.
  qvui::OnClick(m_transferToggle.Get(), [this] {
    HideExpNode(true);
    ShowTab(m_trasferPanel);
  });
  qvui::OnClick(m_improveToggle.Get(), [this] { ShowTab(m_improvePanel); });
  qvui::OnClick(m_abilityToggle.Get(), [this] {
    HideExpNode(false);
    ShowTab(m_abilityPanel);
  });
  qvui::OnClick(m_skillToggle.Get(), [this] {
    HideExpNode(true);
    ShowTab(m_skillPanel);
  });
  qvui::OnClick(m_breakToggle.Get(), [this] {
    HideExpNode(true);
    ShowTab(m_breakPanel);
  });
  qvui::OnClick(m_resetToggle.Get(), [this] { ShowTab(m_resetPanel); });
  qvui::OnClick(m_tupoBtn.Get(), [this] {
    HideExpNode(true);
    ShowTab(m_upgradePanel);
  });
  // The ability tab's shortcut to the individual values it reads from.
  qvui::OnClick(m_abilityResetBtn.Get(), [this] {
    HideExpNode(true);
    ShowTab(m_resetPanel);
  });
  qvui::OnClick(m_preBtn.Get(), [this] { ShowPreCharacter(); });
  qvui::OnClick(m_nextBtn.Get(), [this] { ShowNextCharacter(); });
  // One tab at a time, the ability tab first: a panel left showing beside
  // another would keep the figures from before that tab's growth step.
  for (auto* p : Panels())
    if (*p) (*p)->gameObject()->SetActive(p == &m_abilityPanel);
  MakeLevelPanels();
}

void QVCharacterWindow::MakeLevelPanels() {
  engine::GameObject* node = gameObject()->Find("Node");
  // Without the asset or the node the handle stays empty, which is logged below, and
  // EnterEatExpPotionPanel then opens nothing.
  if (engine::GameObject* tpl = engine::Resources::Load(QVUICharacterUseExpPanel::kAsset); tpl && node) {
    engine::GameObject* go = engine::Instantiate(tpl, node);
    go->transform().localPosition = engine::Vector3{273, -51, -1000};
    go->transform().localScale = engine::Vector3::one();
    go->SetActive(false);
    m_useExpPanel = go->GetComponent<QVUICharacterUseExpPanel>();
  }
  if (!m_useExpPanel) engine::Debug::LogError(std::string(kOwner) + ": no experience potion panel");
  m_abilityUpgradeSuccPanel = QVUICharacterImproveSuccPanel::Create(gameObject(), engine::Vector3{0, 0, -1000});
  // Kept hidden until ShowAbilityUpgradeSuccPanel has figures for it.
  if (m_abilityUpgradeSuccPanel) m_abilityUpgradeSuccPanel->gameObject()->SetActive(false);
}

void QVCharacterWindow::ShowAbilityUpgradeSuccPanel(const QVCharacterAbility& oldOne, const QVCharacterAbility& newOne) {
  if (m_abilityUpgradeSuccPanel && m_currCharacterData && m_currCharacterData->m_pbCharacter)
    m_abilityUpgradeSuccPanel->Show(oldOne, newOne, *m_currCharacterData->m_pbCharacter);
}

void QVCharacterWindow::OnDestroy() {
  // Covers a window destroyed while still shown; after an earlier hide it returns at once.
  OnHidden();
  // This listener is added on the first show and survives hiding, so OnHidden does not remove it
  // and it has to go here.
  if (m_listensEvoData) events::Messenger::RemoveListener<int32_t>(QVMacro::E_LAST_EVO_DATA_OTHER, this);
  if (m_self == this) m_self = nullptr;
}

void QVCharacterWindow::MsgProc(int msgID, void*) {
  if (msgID == kMsgShown) OnShown();
  // Hidden and closed may both arrive for one window; the flag in OnHidden makes the second one do
  // nothing.
  if (msgID == kMsgHidden || msgID == kMsgClosed) OnHidden();
}

void QVCharacterWindow::OnShown() {
  if (!m_listensEvoData) {
    // The aptitude panel closed: the ability tab's stat rows read the new values.
    m_listensEvoData = true;
    events::Messenger::AddListener<int32_t>(QVMacro::E_LAST_EVO_DATA_OTHER, this, [this](int32_t) {
      if (auto* ability = dynamic_cast<QVUICharacterAbilityPanel*>(m_abilityPanel.Get()); ability && ability->m_attrItem)
        ability->ShowAbility(false);
    });
  }
  // The flag stops a repeated shown message from adding the listeners twice. OnHidden resets it,
  // so the next show subscribes again.
  if (!m_subscribed) {
    m_subscribed = true;
    // The table is filled before it starts listening, so no reply meets an empty one.
    DeclareReplies();
    m_replies.Listen(this);
    events::Messenger::AddListener<int64_t>(QVMacro::CST_EATING_CHARACTER, this,
                                            [this](int64_t serId) { RemoveSlot(serId); });
    events::Messenger::AddListener<QVUIChooseCardItem*>(QVMacro::CST_CHOOSEiTEM_SORT_SKILL, this,
                                                        [this](QVUIChooseCardItem* item) { UpdateChooseCardItem(item); });
  }
  SetRecoverLabel();
  // Back from a window over it (training, runes, say): the answers it did not see are in the mirror.
  if (m_characterShowPanel && m_currCharacterData) m_characterShowPanel->OnTeamChanged();
  // The shown creature's entry in the list reads its record as it stands now.
  if (m_currCharacterData) {
    const int64_t shown = m_currCharacterData->GetSerId();
    // The mirror may hold a newer record than the item, so the item is pointed at it before the
    // rows redraw.
    if (CardPtr stored = QVCharacterDataMgr::SharedInstance()->GetPbCard(shown)) m_currCharacterData->UpdatePbCharacter(stored);
    for (QVUIChooseCardItem* row : Entries())
      if (row) row->CharacterchangeSucc(shown);
  }
}

void QVCharacterWindow::OnHidden() {
  // Everything removed below was added under the same flag in OnShown; the two lists must be
  // changed together.
  if (!m_subscribed) return;
  m_subscribed = false;
  m_replies.Stop();
  events::Messenger::RemoveListener<int64_t>(QVMacro::CST_EATING_CHARACTER, this);
  events::Messenger::RemoveListener<QVUIChooseCardItem*>(QVMacro::CST_CHOOSEiTEM_SORT_SKILL, this);
}

void QVCharacterWindow::CreateCharacterShowPanel(bool showEquipAllBtn, bool showImprAll) {
  m_isShowEquipAllBtn = showEquipAllBtn;
  QVCharacterShowPanel* panel =
      QVCharacterShowPanel::Create(gameObject(), engine::Vector3{-158, -53, 0}, showImprAll, showEquipAllBtn);
  m_characterShowPanel = panel;
  // The panel is built under this window's object, and the callback relies on the window being
  // there for as long as the button is.
  if (panel) panel->m_eatExpPotionBtnCB = [this] { EnterEatExpPotionPanel(); };
}

void QVCharacterWindow::BuildTeamList(const std::vector<CardPtr>& pveCardList, EnterType type,
                                      const protocol::Card* currCard) {
  m_enterType = type;
  // Destroyed immediately, so the old rows are no longer under the grid when it is laid out again.
  for (auto& h : m_pveCardItemList)
    if (h) engine::DestroyImmediate(h.Get());
  m_pveCardItemList.clear();
  m_oldPveCardList.clear();
  if (!m_pveCardNode || !m_pveCardItem) {
    engine::Debug::LogError(std::string(kOwner) + ": no team column in its layout");
    return;
  }
  int index = 0;
  for (const CardPtr& card : pveCardList) {
    // Null cards get no row and use up no number: for A, null, B the rows are named 0 and 1.
    if (!card) continue;
    engine::GameObject* go = engine::Instantiate(m_pveCardItem.Get(), m_pveCardNode->gameObject());
    go->transform().localPosition = engine::Vector3{};
    go->transform().localScale = engine::Vector3::one();
    go->SetActive(true);
    go->set_name(std::to_string(index++));
    m_pveCardItemList.emplace_back(go);
    if (auto* row = go->GetComponent<QVUIChooseCardItem>()) row->Create(card);
    // Remembers the opening order row by row; CloseWindow compares against it by position to see
    // whether the team was rearranged.
    m_oldPveCardList.push_back(card);
  }
  m_pveCardNode->Reposition();
  // The rows are first laid out in the grid's initial sorting, and only later does the grid switch
  // to ordering by height.
  StartCoroutine(OrderGridByHeight());

  // Without a requested creature the first row is shown. With one, its row is searched by id, and
  // if no row has it the column stays but no creature is shown.
  QVUIChooseCardItem* shown = nullptr;
  for (QVUIChooseCardItem* row : Entries()) {
    if (!currCard || row->m_cardSerdId == currCard->id) {
      shown = row;
      break;
    }
  }
  if (!shown) return;
  shown->ChooseState();
  for (QVUIChooseCardItem* row : Entries())
    if (row != shown) row->UnChooseState();
  // A rebuilt list gets a new model panel, so the old one is removed first to avoid two on top of
  // each other.
  if (m_characterShowPanel) engine::DestroyImmediate(m_characterShowPanel->gameObject());
  CreateCharacterShowPanel(false, false);
  // Set before Show, which copies the flag into the model panel.
  m_followPet = shown->m_followPet;
  Show(MakeItem(shown->m_characterBaseItem), nullptr, false);
}

engine::Routine QVCharacterWindow::OrderGridByHeight() {
  co_await engine::WaitForSeconds(0.1f);
  // The window may have lost its grid during the wait.
  if (!m_pveCardNode) co_return;
  m_pveCardNode->sorting = uikit::Sorting::Vertical;
  m_pveCardNode->Reposition();
}

// Collects the live rows only, so an index here need not match one in m_pveCardItemList. The
// pointers are never null, but they are meant for immediate use since rows can be destroyed later.
std::vector<QVUIChooseCardItem*> QVCharacterWindow::Entries() const {
  std::vector<QVUIChooseCardItem*> out;
  for (const auto& h : m_pveCardItemList)
    if (h)
      if (auto* row = h->GetComponent<QVUIChooseCardItem>()) out.push_back(row);
  return out;
}

// ---- showing ----

void QVCharacterWindow::Show(ItemPtr slotData, bool follow) {
  // The flag is set first because the full Show passes it on. The null list keeps the current
  // previous and next steps.
  m_followPet = follow;
  Show(std::move(slotData), nullptr, false);
}

void QVCharacterWindow::Show(ItemPtr slotData, const std::vector<QVUICharacterBaseSlot*>* all, bool isUpgradeQuality) {
  // Refused before anything is changed, so the creature shown so far stays in place.
  if (!slotData || !slotData->m_pbCharacter) {
    engine::Debug::LogWarning(std::string(kOwner) + ": nothing to show");
    return;
  }
  m_currCharacterData = slotData;
  if (m_characterShowPanel) {
    m_characterShowPanel->m_followPet = m_followPet;
    m_characterShowPanel->Show(slotData, isUpgradeQuality);
  }
  // Only a list of two or more replaces the stored one. A null or single-entry list leaves it
  // untouched, which is what lets stepping call Show without losing the list.
  if (all && all->size() > 1) {
    m_allCharacterList.clear();
    for (QVUICharacterBaseSlot* slot : *all)
      if (slot && slot->m_itemData) m_allCharacterList.push_back(slot->m_itemData);
  }
  // Hidden panels get the creature as well, so no tab is left holding the previous one.
  for (auto* panel : Panels())
    if (*panel) (*panel)->Show(slotData);
  ShowStepButtons(*this);
  SetRecoverLabel();
}

// Returns pointers to the member handles themselves, since callers compare their addresses to tell
// which panel is meant. A new tab panel has to be added here to be shown, hidden and given
// replies.
std::vector<engine::Handle<QVCharacterTabPanel>*> QVCharacterWindow::Panels() {
  return {&m_trasferPanel, &m_breakPanel, &m_upgradePanel, &m_resetPanel, &m_abilityPanel, &m_skillPanel, &m_improvePanel};
}

// The argument must be the window's own member: the loop compares addresses, so a copied handle
// would match none and every panel would be hidden.
void QVCharacterWindow::ShowTab(engine::Handle<QVCharacterTabPanel>& panel) {
  if (!panel) {
    engine::Debug::Log(std::string(kOwner) + ": this tab's screen is not there yet");
    return;
  }
  for (auto* p : Panels())
    if (*p) (*p)->gameObject()->SetActive(p == &panel);
  // Shown again after activation, so the tab draws current values and not those from when it was
  // last open.
  if (m_currCharacterData) panel->Show(m_currCharacterData);
}

void QVCharacterWindow::HideExpNode(bool hide) {
  // The panel's method takes true to show the bar, hence the negation.
  if (m_characterShowPanel) m_characterShowPanel->HideExpProgress(!hide);
}

// Matches by the shared card record, so a different item around the same record is still found.
// Gives -1 when there is no match, which both step methods handle.
int QVCharacterWindow::FindIndexOfAllCharacterList(const QVUICharacterBaseItem& slot) const {
  for (size_t i = 0; i < m_allCharacterList.size(); ++i)
    if (m_allCharacterList[i] && m_allCharacterList[i]->m_pbCharacter == slot.m_pbCharacter) return static_cast<int>(i);
  return -1;
}

void QVCharacterWindow::ShowPreCharacter() {
  if (m_allCharacterList.empty() || !m_currCharacterData) return;
  const int i = FindIndexOfAllCharacterList(*m_currCharacterData);
  // Not in the list: the last one (stepping back from nowhere).
  const int n = static_cast<int>(m_allCharacterList.size());
  // With four creatures, index 2 steps to 1, while 0 and -1 both wrap to 3.
  Show(m_allCharacterList[static_cast<size_t>(i <= 0 ? n - 1 : i - 1)]);
}

void QVCharacterWindow::ShowNextCharacter() {
  if (m_allCharacterList.empty() || !m_currCharacterData) return;
  const int i = FindIndexOfAllCharacterList(*m_currCharacterData);
  const int n = static_cast<int>(m_allCharacterList.size());
  // With four creatures, index 1 steps to 2, while 3 and -1 both go to 0.
  Show(m_allCharacterList[static_cast<size_t>(i < 0 || i >= n - 1 ? 0 : i + 1)]);
}

void QVCharacterWindow::EnterEatExpPotionPanel() {
  if (!m_currCharacterData || !m_currCharacterData->m_pbCharacter) return;
  const QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  // Reaching either limit is enough to refuse: the general top level, or the manager's check for
  // this particular creature.
  if (m_currCharacterData->GetLv() >= mgr->m_maxLv || mgr->IsCharacterLvIsMax(*m_currCharacterData->m_pbCharacter)) {
    Popup("CHARACTER_IS_TOP_LV");
    return;
  }
  if (m_useExpPanel) m_useExpPanel->Show(m_currCharacterData);
}

void QVCharacterWindow::GoMySelft() {
  ShowTab(m_resetPanel);
  // Stopping the routine by name first keeps repeated calls from leaving several polling loops
  // running.
  StopCoroutine("ElfMySelftRuning");
  StartCoroutine("ElfMySelftRuning", ElfMySelftRuning());
}

// Looks for the hint every 0.2 s until it exists, hides it once and ends. There is no time limit,
// so the loop goes on while the path does not resolve; renaming an object on that path would keep
// it polling.
engine::Routine QVCharacterWindow::ElfMySelftRuning() {
  for (;;) {
    if (engine::GameObject* hint = gameObject()->Find("CharacterShowPanel(Clone)/CharacterRoot/ExpPanel/TextSprite")) {
      hint->SetActive(false);
      co_await engine::WaitForSeconds(0.2f);
      co_return;
    }
    co_await engine::WaitForSeconds(0.2f);
  }
}

void QVCharacterWindow::GoMySelft1() {
  // A single attempt on a different path, without waiting for the sprite to appear.
  if (engine::GameObject* hint = gameObject()->Find("CharacterShowPanel(Clone)/ExpPanel/TextSprite")) hint->SetActive(false);
}

void QVCharacterWindow::RefreshEntryRedPoints() {
  for (QVUIChooseCardItem* row : Entries())
    if (row->m_characterBaseItem)
      events::Messenger::Broadcast<CardPtr>(QVMacro::CST_UPDATE_CHOOSECARDITEM_REDPOINT, row->m_characterBaseItem);
}

void QVCharacterWindow::AddPowerWindow(int32_t oldPowerValue) {
  // The new power is read at the moment of the call, so the team data has to be up to date by
  // then; only the old value is passed in.
  QVCombatPowerUpdateWindow::Create(oldPowerValue,
                                    QVTeamsData::SharedInstance()->GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE));
}

// Remembers the row to switch to; DelaySortSkill picks it up once the skill order has been
// answered.
void QVCharacterWindow::UpdateChooseCardItem(QVUIChooseCardItem* cardItem) { m_cardItem = cardItem; }

// Affects only the list used for stepping, not the creature on show. When two creatures shrink to
// one, the step buttons disappear.
void QVCharacterWindow::RemoveSlot(int64_t serId) {
  auto it = std::find_if(m_allCharacterList.begin(), m_allCharacterList.end(),
                         [&](const ItemPtr& item) { return item && item->GetSerId() == serId; });
  if (it != m_allCharacterList.end()) m_allCharacterList.erase(it);
  ShowStepButtons(*this);
}

const std::vector<int32_t>* QVCharacterWindow::PendingSkillOrder() const {
  // An order counts only while the skill tab is visible; otherwise, or when it is empty, the
  // result is null. The returned list still belongs to the panel, so callers copy what they send.
  if (!m_skillPanel || !m_skillPanel->gameObject()->activeInHierarchy()) return nullptr;
  const std::vector<int32_t>* order = m_skillPanel->PendingSkillOrder();
  return order && !order->empty() ? order : nullptr;
}

// ---- recovery ----

void QVCharacterWindow::SetRecoverLabel() {
  QVVipLocalDataMgr* vip = QVVipLocalDataMgr::GetInstance();
  const int32_t vipLv = QVPlayer::sharedInstance()->GetVipLv();
  // Besides the label this refreshes the free and extra counts that OnRecoverClick decides on.
  m_vxRecoverTimes = vip->GetVxRecoveryTimes(vipLv);
  m_vxExtraReciverTimes = vip->RefreshNum(vip->VipPrivilegeId(vipLv), QVVipLocalDataMgr::E_VX_RECOVER);
  const int32_t used = QVCharacterRecoverData::GetInstance()->m_useRecoverTimes;
  // Bought recoveries count as used too, so the difference can go below zero: with 3 free and 5
  // used, the label reads 0/3.
  m_remainRecoverTimes = std::max(0, m_vxRecoverTimes - used);
  if (m_recoverLabel) m_recoverLabel->set_text(std::to_string(m_remainRecoverTimes) + "/" + std::to_string(m_vxRecoverTimes));
}

void QVCharacterWindow::OnRecoverClick() {
  // Brings the counts up to date before they choose between a free recovery, a bought one and
  // none.
  SetRecoverLabel();
  const int32_t used = QVCharacterRecoverData::GetInstance()->m_useRecoverTimes;
  if (used < m_vxRecoverTimes) {
    SendRecoverPet(false);
    return;
  }
  if (m_vxExtraReciverTimes < 1) return;
  // Number of this purchase, starting at 1: with 3 free and 4 used, this is the second bought
  // recovery.
  const int32_t n = used - m_vxRecoverTimes + 1;
  const int32_t price = QVVipLocalDataMgr::GetInstance()->VipExpendPrice(n, QVVipLocalDataMgr::E_VX_RECOVER);
  if (price < 0) {
    // No price row for this purchase: nothing can be bought.
    engine::Debug::LogWarning(std::string(kOwner) + ": no price for bought recovery " + std::to_string(n));
    return;
  }
  // Stored before the question is asked, because SendRecoverPet compares the player's crystals
  // with it after the confirmation.
  expendCrystalCount = price;
  QVQueryWindow::ShowQueryWindow(
      uikit::Localization::Get("SPRITE_RECOVER"), uikit::Localization::Format("EXPEND_RECOVER_PET", price),
      uikit::Localization::Get("SPRITE_RECOVER"), uikit::Localization::Get("BACK_TO_CITY"),
      [this] { SendRecoverPet(true); },
      [] { QVMapView::Get().TransmitNearbyVxCenter(); });
}

void QVCharacterWindow::SendRecoverPet(bool bought) {
  // A free recovery costs nothing, whatever an earlier quote said.
  if (bought && QVPlayer::sharedInstance()->GetCrystal() < expendCrystalCount) {
    if (QVUISystem* ui = QVUISystem::Instance()) {
      ui->m_isTopDiamond = true;
      ui->ShowUI("QVShop");
    }
    // Too few crystals lead to the shop, and no request is sent.
    return;
  }
  std::vector<CardPtr> cards;
  protocol::CardResumeCS req;
  // The cards for the local check and the ids for the request come from the same rows, so both
  // describe the same team.
  for (QVUIChooseCardItem* row : Entries()) {
    if (!row->m_characterBaseItem) continue;
    cards.push_back(row->m_characterBaseItem);
    req.cardId.push_back(row->m_cardSerdId);
  }
  if (cards.empty()) return;
  // A team already in full condition gets a message instead of using up a recovery.
  if (QVCharacterDataMgr::SharedInstance()->IsPveStateMax(cards)) {
    Popup("PET_STATE_MAX");
    return;
  }
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_PET_RECOVER_1422), req, true);
}

void QVCharacterWindow::DelaySortSkill() {
  // Announced for the creature whose skills were reordered, so it must come before Show below
  // replaces the current one.
  if (m_currCharacterData)
    events::Messenger::Broadcast<CardPtr>(QVMacro::CST_SORT_SKILL, m_currCharacterData->m_pbCharacter);
  // The chosen row may have been destroyed while the reply was on its way, so the handle is
  // resolved first.
  if (QVUIChooseCardItem* row = m_cardItem.Get()) {
    row->ChooseState();
    m_followPet = row->m_followPet;
    Show(MakeItem(row->m_characterBaseItem));
  }
}

void QVCharacterWindow::DelayCloseSortSkill() {
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_CHARACTER);
  QVTeamsData::SharedInstance()->UpdateAllRealData();
}

void QVCharacterWindow::RecoverSequence() {
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  // The local records are restored first, so the team collected below and its listeners see the
  // recovered state.
  for (QVUIChooseCardItem* row : Entries())
    if (row->m_characterBaseItem) mgr->SetPbCardRecover(*row->m_characterBaseItem);
  QVCharacterDataMgr::CardList team;
  const QVTeamsData::TeamInfo& pve = QVTeamsData::SharedInstance()->GetPveTeamInfo();
  // Team slots count from 1, not 0. Slots that are absent or hold no positive id are skipped.
  for (int32_t k = 1; k <= pve.SlotCount(); ++k) {
    auto it = pve.m_heroList.find(k);
    if (it == pve.m_heroList.end() || it->second <= 0) continue;
    if (CardPtr c = mgr->GetPbCharacter(it->second)) team.push_back(std::move(c));
  }
  events::Messenger::Broadcast<QVCharacterDataMgr::CardList>(QVMacro::CST_CHARACTER_RECOVER, team);
  StartCoroutine(qvui::After(0.01f, [this] { SetRecoverLabel(); }));
  if (m_characterShowPanel)
    for (const CardPtr& c : team) m_characterShowPanel->SetStatus(*c);
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_VX_RECOVER);
}

// ---- following and closing ----

void QVCharacterWindow::SetPetFollow() {
  protocol::ChangeFollowingPetCS req;
  // Zero is sent when no row is marked as following, so the request goes out either way.
  req.cardId = 0;
  for (QVUIChooseCardItem* row : Entries()) {
    if (!row->m_followPet) continue;
    req.cardId = row->m_cardSerdId;
    // The local follower is set without waiting for the reply. The first marked row wins and ends
    // the loop.
    QVPlayer::sharedInstance()->SetPetFollowSerdId({row->m_cardSerdId});
    break;
  }
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_PET_FOLLOW_2008), req, true);
}

void QVCharacterWindow::SendSkillOrder() {
  const std::vector<int32_t>* order = PendingSkillOrder();
  // The request names the current creature, so it has to be sent before another one is shown.
  if (!order || !m_currCharacterData) return;
  protocol::SwapSkillOrderCS req;
  req.cardId = m_currCharacterData->GetSerId();
  req.skillId = *order;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_SORT_SKILL_1425), req, true);
}

void QVCharacterWindow::CloseWindow() {
  if (PendingSkillOrder()) {
    SendSkillOrder();
    // Makes the skill order's reply close the window, and tells the formation reply to leave the
    // closing to it.
    m_sortSkillType = E_CLOSE;
  }
  m_newPveCardList.clear();
  // Other kinds of window do not save a team order. They close directly and send the follower only
  // when the first row is the following one.
  if (m_enterType != E_SPRITE) {
    const bool firstFollows = !Entries().empty() && Entries().front()->m_followPet;
    QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_CHARACTER);
    if (firstFollows) SetPetFollow();
    return;
  }
  // The entries in their on-screen order, top first; a row a little off its
  // place still keeps its rank.
  std::vector<QVUIChooseCardItem*> rows = Entries();
  std::stable_sort(rows.begin(), rows.end(), [](QVUIChooseCardItem* a, QVUIChooseCardItem* b) {
    return a->transform().localPosition.y > b->transform().localPosition.y;
  });
  std::string info;
  // Always writes six ids, with 0 for empty places: rows 11, 12 and 13 give 11,12,13,0,0,0. Rows
  // beyond the sixth are left out.
  for (int i = 0; i < kCardsPerTeam; ++i) {
    if (i) info += ",";
    if (i < static_cast<int>(rows.size())) {
      m_newPveCardList.push_back(rows[static_cast<size_t>(i)]->m_characterBaseItem);
      info += std::to_string(rows[static_cast<size_t>(i)]->m_cardSerdId);
    } else {
      info += "0";
    }
  }
  bool changed = false;
  // Positions are compared only when both lists have the same length; otherwise no new order is
  // sent.
  if (m_newPveCardList.size() == m_oldPveCardList.size()) {
    for (size_t i = 0; i < m_newPveCardList.size(); ++i)
      if (m_newPveCardList[i] && m_oldPveCardList[i] && m_newPveCardList[i]->id != m_oldPveCardList[i]->id)
        changed = true;
  }
  if (changed) {
    protocol::UpdateFormationCS req;
    auto& f = req.formations.emplace_back();
    f.type = QVTeamsData::E_TYPE_PVE;
    f.info = info;
    // The window stays open here; the reply to this request closes it, unless a pending skill
    // order already does.
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_UPDATE_FORMATION_1502), req, true);
  } else {
    QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_CHARACTER);
  }
  SetPetFollow();
}

// ---- replies ----

void QVCharacterWindow::DeclareReplies() {
  // Answers other screens refused are theirs to show.
  const auto quiet = [](const QVReplyTable::Frame&) {};
  // OnShown declares the table again on each new subscription, so the entries of the previous one
  // go first.
  m_replies.Clear();
  m_replies
      .On<protocol::GetCardsSC>(
          ProtocolId::E_GET_CHARACTER_LIST_1401, [this](const protocol::GetCardsSC& msg) { CardsIn(msg); }, quiet)
      .OnDone(
          ProtocolId::E_CHARACTER_USING_EXP_POTION_1402,
          [this] {
            // Showing the same item again redraws the model panel and the tabs from the creature's
            // record after the potion.
            if (m_currCharacterData) Show(m_currCharacterData);
          },
          quiet)
      .OnDone(ProtocolId::E_PET_RECOVER_1422, [this] { RecoverSequence(); })
      .OnDone(ProtocolId::E_SORT_SKILL_1425,
              [this] {
                StartCoroutine(qvui::After(0.1f, [this] {
                  // Cleared before either path goes on, so the order just answered is no longer
                  // pending and is not sent a second time.
                  if (m_skillPanel) m_skillPanel->ClearPendingSkillOrder();
                  // E_CHANGE moves on to the remembered row; any other value closes the window.
                  if (m_sortSkillType == E_CHANGE) DelaySortSkill();
                  else DelayCloseSortSkill();
                }));
              })
      .OnDone(ProtocolId::E_UPDATE_FORMATION_1502,
              [this] {
                // The skill order's reply closes the window and refreshes the teams in this case,
                // so doing it here as well would repeat it.
                if (m_sortSkillType == E_CLOSE) return;
                QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_CHARACTER);
                QVTeamsData::SharedInstance()->UpdateAllRealData();
                events::Messenger::Broadcast(QVMacro::CST_UPDATE_FIELD_STATE);
              })
      // Gold bought (from the star tab's shortfall, say): looked at once the
      // answer's backpack update is in.
      .OnDone(
          ProtocolId::E_BUY_GOLD_1224, [this] { StartCoroutine(qvui::After(0.1f, [this] { DelayGoldSlot(); })); }, quiet);
  DeclareGrowthReplies();
  // The replies of the tabs' own requests go to their panels; one without its
  // panel shows a refusal and is noted.
  for (int32_t id : {1403, 1405, 1423})
    m_replies.OnDone(id, [id] {
      engine::Debug::Log(std::string(kOwner) + ": no panel takes reply " + std::to_string(id) + "; ignored");
    });
  // The panels declare after the entries above, the fallbacks for 1403, 1405 and 1423 included;
  // keep this loop last when adding entries.
  for (auto* panel : Panels())
    if (*panel) (*panel)->DeclareReplies(m_replies);
}

void QVCharacterWindow::CardsIn(const protocol::GetCardsSC& msg) {
  if (!m_currCharacterData) return;
  // The frame may carry several creatures: only the shown one's counts.
  const int64_t shown = m_currCharacterData->GetSerId();
  auto it = std::find_if(msg.cards.begin(), msg.cards.end(), [&](const protocol::Card& c) { return c.id == shown; });
  if (it == msg.cards.end()) return;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  // The mirror is updated first and its record read back, so the window's item shares the
  // manager's record instead of holding a copy from the message. The redraws below depend on that
  // having happened.
  mgr->UpdatePbCard(*it);
  if (CardPtr stored = mgr->GetPbCard(shown)) m_currCharacterData->UpdatePbCharacter(stored);
  // The power beside the tabs follows every step that changes the record (equipment, effort, values, stars).
  if (m_characterShowPanel) m_characterShowPanel->OnTeamChanged();
  // So do the stats tab's figures, a stone or an aptitude taken over included.
  if (auto* ability = dynamic_cast<QVUICharacterAbilityPanel*>(m_abilityPanel.Get());
      ability && ability->gameObject()->activeInHierarchy())
    ability->FollowRecord();
  // The creature's entry in the list redraws its health from the new record;
  // no change event, so the step that sent the request still announces its own power change.
  for (QVUIChooseCardItem* row : Entries())
    if (row) row->CharacterchangeSucc(shown);
}
