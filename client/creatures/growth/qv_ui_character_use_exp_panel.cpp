/*
 * Feeds experience potions by changing the shared card in memory first, so labels and bars show
 * the result before any reply. In the panel, Show notes the card's level and experience, each
 * slot's callback runs EatExpPotionProc, and FinishedProc sends all counts in one request. A
 * successful reply reaches Eaten, which keeps the new values; closing or destroying the panel
 * while m_previewPending is set writes the noted ones back. The backpack row keeps no such copy:
 * it changes the card and the potion count directly and sends nothing itself.
 */
#include "client/creatures/growth/qv_ui_character_use_exp_panel.h"

#include <algorithm>

#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_macro.h"
#include "client/creatures/growth/qv_character_show_panel.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_ui_character_growth_panels.h"
#include "client/creatures/growth/qv_character_unlock_skill.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/growth/qv_ui_character_break_panel.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/creatures/screens/qv_ui_choose_card_item.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

namespace {

constexpr const char* kOwner = "QVUICharacterUseExpPanel";

std::string ExpText(int32_t exp, int32_t need) { return std::to_string(exp) + "/" + std::to_string(need); }

// The share of the level's need already earned, held to 0..1: 30 of 120 gives 0.25 and 150 of 120
// gives 1. A need of 0 or less gives 0 and avoids the division. The cast matters, as two integers
// would divide to 0.
float Fraction(int32_t exp, int32_t need) { return need > 0 ? std::clamp(static_cast<float>(exp) / need, 0.0f, 1.0f) : 0.0f; }

// Read when the panel opens, so that Eaten can hand the power window the figure from before the
// potions.
int32_t PvePower() { return QVTeamsData::SharedInstance()->GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE); }

}  // namespace

// A missing item, a missing package and an empty drop list all end in the logged 0, so callers
// need no check of their own. A negative amount also becomes 0, without a log line.
int32_t QVUICharacterUseExpPanel::PotionExp(int32_t itemId) {
  const auto* item = QVItemDataMgr::GetLocalItemInfo(itemId);
  const auto* drop = item ? QVItemDataMgr::GetDropInfo(item->m_packageReference) : nullptr;
  if (!drop || drop->m_dropInfoList.empty()) {
    engine::Debug::LogError(std::string(kOwner) + ": potion " + std::to_string(itemId) + " gives no experience");
    return 0;
  }
  return std::max(0, drop->m_dropInfoList.front().m_amount);
}

void QVUICharacterUseExpPanel::Awake() {
  engine::GameObject* go = gameObject();
  m_characterSlotRoot = go->Find("CharacterSlotRoot");
  m_expPotionGrid = qvui::Part<uikit::UIGrid>(go, "ExpPotionGrid", kOwner);
  m_finishedBtn = go->Find("FinishedBtn");
  m_closeBtn = go->Find("CloseBtn");
  m_characterNameLabel = qvui::Part<uikit::UILabel>(go, "CharacterNameLabel", kOwner);
  m_currLvLabel = qvui::Part<uikit::UILabel>(go, "CurrLvLabel", kOwner);
  m_nextLvLabel = qvui::Part<uikit::UILabel>(go, "NextLvLabel", kOwner);
  m_currExpLabel = qvui::Part<uikit::UILabel>(go, "CurrExpLabel", kOwner);
  m_expSlider = qvui::Part<uikit::UIProgressBar>(go, "ExpSlider", kOwner);
  qvui::OnClick(m_finishedBtn.Get(), [this] { FinishedProc(); });
  qvui::OnClick(m_closeBtn.Get(), [this] { HidePanel(); });
  // The close button starts hidden. Nothing below turns it on again; if other code does, a tap
  // runs HidePanel through the handler set above.
  if (m_closeBtn) m_closeBtn->SetActive(false);
}

// Covers a panel destroyed while still open, when HidePanel has not run. After a normal close
// RestorePreview finds its flag cleared and changes nothing.
void QVUICharacterUseExpPanel::OnDestroy() {
  Listen(false);
  RestorePreview();
}

// Only a success handler is given. After a refusal the panel therefore stays open with
// m_previewPending set, and closing it still undoes the preview.
void QVUICharacterUseExpPanel::Listen(bool on) {
  if (!on) return m_replies.Stop();
  m_replies.OnDone(ProtocolId::E_CHARACTER_USING_EXP_POTION_1402, [this] { Eaten(); }).Listen(this);
}

// Opens the panel on one creature. An earlier preview has to be undone while
// m_currCharacterSlotData still points at the earlier creature; if the new item were stored first,
// RestorePreview would write the old creature's numbers into the new card. An item without a card
// changes nothing.
void QVUICharacterUseExpPanel::Show(std::shared_ptr<QVUICharacterBaseItem> item) {
  if (!item || !item->m_pbCharacter) return;
  RestorePreview();
  m_currCharacterSlotData = item;
  protocol::Card& card = *item->m_pbCharacter;
  // RestorePreview writes these two back, so they must be read before the first potion is fed.
  m_cardOldLv = card.level;
  m_cardOldExp = card.exp;
  if (QVCharacterWindow* w = QVCharacterWindow::GetInstance()) m_characterShowPanel = w->m_characterShowPanel;
  m_usingPotionList.clear();
  gameObject()->SetActive(true);
  Listen(true);
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  m_oldAbility = mgr->GetCharacterAbility(card.id);
  // Eaten compares with this to tell whether a level was gained. m_cardOldLv holds the same number
  // but serves the undo and the skill check.
  m_oldAbilityLv = card.level;

  // The creature's picture is built once and kept across closings; later showings only refill it
  // with the new card.
  if (!m_currCharacterSlot) {
    if (engine::GameObject* slot = QVUICharacterReviewSlot::CreateByCardInfo(item->m_pbCharacter, true, m_characterSlotRoot.Get())) {
      slot->transform().localPosition = engine::Vector3{-120, -12, 0};
      slot->transform().localScale = engine::Vector3::one();
      m_currCharacterSlot = slot->GetComponent<QVUICharacterBaseSlot>();
    }
  } else {
    m_currCharacterSlot->Create(item->m_pbCharacter);
  }
  if (m_currCharacterSlot) m_currCharacterSlot->HideNameLabel(true);
  if (m_characterNameLabel && item->m_localCharacter)
    m_characterNameLabel->set_text(QVCharacterDataMgr::GetNameByQuality(*item->m_localCharacter));

  for (const QVItemDataMgr::ItemInfo* potion : QVItemDataMgr::GetExpPotionList()) {
    if (!potion) continue;
    QVItemDataMgr::Entry owned = QVItemDataMgr::SharedInstance()->GetPbItemInfo(potion->m_id);
    std::shared_ptr<protocol::ItemMsg> record = owned;
    // A kind the player does not own gets a local record with a count of 0, so its slot still
    // appears in the grid. The record is not handed back to the item manager.
    if (!record) {
      record = std::make_shared<protocol::ItemMsg>();
      record->itemId = potion->m_id;
      record->itemCount = 0;
    }
    QVUIExpPotionSlot* slot = QVUIExpPotionSlot::CreateByInfo(record);
    if (!slot) continue;
    if (m_expPotionGrid) slot->gameObject()->SetParent(m_expPotionGrid->gameObject(), false);
    slot->transform().localPosition = engine::Vector3{};
    slot->transform().localScale = engine::Vector3::one();
    // The slot learns from the returned bool whether the potion was accepted. The callback holds a
    // bare pointer to the panel, so the slots must not outlive it.
    slot->m_eatingCallBack = [this](QVUIExpPotionSlot* s) { return EatExpPotionProc(s); };
    m_expPotionSlotList.emplace_back(slot->gameObject());
  }
  if (m_expPotionGrid) m_expPotionGrid->Reposition();
  UpdateCharacterData();
  // Setting this after UpdateCharacterData is early enough: the slide it starts waits a frame
  // before it reads m_oldExp. The first slide thus begins and ends at the card's own experience.
  m_oldExp = card.exp;
  m_oldPowerValue = PvePower();
}

// Feeds one potion to the card in memory and returns whether it was taken. At the top level it
// shows a notice and leaves the card alone. From the first accepted potion on, Show, HidePanel and
// OnDestroy undo the change unless Eaten has cleared the flag.
bool QVUICharacterUseExpPanel::EatExpPotionProc(QVUIExpPotionSlot* slot) {
  if (!slot || slot->IsEmpty() || !m_currCharacterSlotData || !m_currCharacterSlotData->m_pbCharacter) return false;
  const int32_t exp = PotionExp(slot->m_itemData->m_id);
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  protocol::Card& card = *m_currCharacterSlotData->m_pbCharacter;
  if (mgr->IsCharacterLvIsMax(card)) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("CHARACTER_IS_TOP_LV"));
    return false;
  }
  mgr->LevelUp(card, exp);
  m_previewPending = true;
  UpdateCharacterData();
  return true;
}

// Redraws level and experience here and on the detail window's show panel from the card, which
// already holds the preview. The show panel's slider is not set directly but left to the coroutine
// started at the end.
void QVUICharacterUseExpPanel::UpdateCharacterData() {
  if (!m_currCharacterSlotData || !m_currCharacterSlotData->m_pbCharacter) return;
  const protocol::Card& card = *m_currCharacterSlotData->m_pbCharacter;
  const int32_t need = QVCharacterDataMgr::SharedInstance()->GetCurrLvNeedExp(card.level);
  if (m_expSlider) m_expSlider->set_value(Fraction(card.exp, need));
  if (m_currLvLabel) m_currLvLabel->set_text(std::to_string(card.level));
  if (m_nextLvLabel) m_nextLvLabel->set_text(std::to_string(card.level + 1));
  if (m_currExpLabel) m_currExpLabel->set_text(ExpText(card.exp, need));
  if (m_currCharacterSlot) m_currCharacterSlot->SetLvLabelText(card.level);
  if (QVCharacterShowPanel* show = m_characterShowPanel.Get()) {
    const std::string lv = uikit::Localization::Format("LEVEL", card.level);
    if (show->m_lvLabel) show->m_lvLabel->set_text(lv);
    if (show->m_leftLabel) show->m_leftLabel->set_text(lv);
    if (show->m_lvExpLabel) show->m_lvExpLabel->set_text(ExpText(card.exp, need));
  }
  // Stopping by name first keeps a single slide running. A second potion during a slide restarts
  // it from m_oldExp, which moves up only when a slide completes.
  StopCoroutine("SlideShowPanelBar");
  StartCoroutine("SlideShowPanelBar", SlideShowPanelBar());
}

// Slides the show panel's bar from m_oldExp to the card's experience in about a fifth of a second,
// as t grows by 5 per second. With m_oldExp 20, card.exp 80 and a need of 100, t at 0.5 gives 50
// and the bar stands at 0.5.
engine::Routine QVUICharacterUseExpPanel::SlideShowPanelBar() {
  float t = 0;
  for (;;) {
    co_await engine::NextFrame();
    // Checked again after every wait, because the item can change between frames.
    if (!m_currCharacterSlotData || !m_currCharacterSlotData->m_pbCharacter) co_return;
    const protocol::Card& card = *m_currCharacterSlotData->m_pbCharacter;
    t += 5 * engine::Time::deltaTime();
    const int32_t need = QVCharacterDataMgr::SharedInstance()->GetCurrLvNeedExp(card.level);
    const float shown = static_cast<float>(m_oldExp) + (card.exp - m_oldExp) * std::clamp(t, 0.0f, 1.0f);
    if (QVCharacterShowPanel* show = m_characterShowPanel.Get())
      if (show->m_lvExpSlider) show->m_lvExpSlider->set_value(need > 0 ? std::clamp(shown / need, 0.0f, 1.0f) : 0.0f);
    // Once t is past 1 the clamp has already drawn the end position, so m_oldExp can become the
    // start of the next slide.
    if (t > 1) {
      m_oldExp = card.exp;
      co_return;
    }
  }
}

// Sends one entry per potion kind, all for the same creature: two kinds fed 3 and 1 times make two
// entries with num 3 and 1. With nothing fed it only closes. Otherwise the panel stays open until
// the reply, since Eaten reads the slots through the raw pointers collected here.
void QVUICharacterUseExpPanel::FinishedProc() {
  m_usingPotionList.clear();
  for (auto& h : m_expPotionSlotList)
    if (h)
      if (auto* slot = h->GetComponent<QVUIExpPotionSlot>(); slot && slot->m_eatingCount > 0) m_usingPotionList.push_back(slot);
  if (m_usingPotionList.empty() || !m_currCharacterSlotData) {
    HidePanel();
    return;
  }
  protocol::CardUpgradeCS req;
  for (QVUIExpPotionSlot* slot : m_usingPotionList) {
    protocol::CardUpgradeData& data = req.datalist.emplace_back();
    data.cardId = m_currCharacterSlotData->GetSerId();
    protocol::CardUpgradeUsingItem& use = data.usingItems.emplace_back();
    use.itemId = slot->m_itemData->m_id;
    use.num = slot->m_eatingCount;
  }
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_CHARACTER_USING_EXP_POTION_1402), req);
}

void QVUICharacterUseExpPanel::Eaten() {
  // The answer stands: the preview is the creature's own now.
  m_previewPending = false;
  // This has to come before HidePanel, which destroys the slots. The value sent is the amount
  // left: a GetItemAmount of 10 with 3 eaten sends 7.
  for (QVUIExpPotionSlot* slot : m_usingPotionList)
    events::Messenger::Broadcast<int64_t, int32_t>(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT,
                                                   static_cast<int64_t>(slot->m_itemData->m_id),
                                                   slot->GetItemAmount() - slot->m_eatingCount);
  // Experience that gains no level triggers neither the red dot broadcast nor the power window.
  if (m_currCharacterSlotData && m_currCharacterSlotData->GetLv() > m_oldAbilityLv) {
    events::Messenger::Broadcast(QVMacro::CST_CHARACTER_UPDATE_RED_POINT);
    QVCharacterWindow::AddPowerWindow(m_oldPowerValue);
  }
  // With the flag cleared above, this closes without undoing the level. m_currCharacterSlotData
  // survives the call, and the delayed steps below depend on that.
  HidePanel();
  // The panel is hidden now: the steps run on the window, which outlives it.
  QVCharacterWindow* window = QVCharacterWindow::GetInstance();
  if (!window || !m_currCharacterSlotData) return;
  // A handle instead of a bare pointer: if the panel is destroyed within the 0.1 seconds, both
  // steps do nothing.
  engine::Handle<QVUICharacterUseExpPanel> self(this);
  window->StartCoroutine(qvui::After(0.1f, [self] {
    if (QVUICharacterUseExpPanel* panel = self.Get()) panel->DelayCharacterEatExp();
  }));
  window->StartCoroutine(qvui::After(0.1f, [self] {
    if (QVUICharacterUseExpPanel* panel = self.Get()) panel->DelayUnLockSkill();
  }));
}

void QVUICharacterUseExpPanel::DelayCharacterEatExp() { AfterEat(m_currCharacterSlotData); }

// Rechecks the dots without the CST_CHARACTER_EAT_EXP broadcast that AfterEat sends first.
void QVUICharacterUseExpPanel::SetlChooseCardItemRed() {
  if (m_currCharacterSlotData && m_currCharacterSlotData->m_pbCharacter) RecheckRedPoints(*m_currCharacterSlotData->m_pbCharacter);
}

void QVUICharacterUseExpPanel::AfterEat(const std::shared_ptr<QVUICharacterBaseItem>& item) {
  if (!item || !item->m_pbCharacter) return;
  events::Messenger::Broadcast<std::shared_ptr<protocol::Card>>(QVMacro::CST_CHARACTER_EAT_EXP, item->m_pbCharacter);
  RecheckRedPoints(*item->m_pbCharacter);
}

// Each list row is reached by a broadcast carrying its own card, so 40 rows mean 40 broadcasts.
// The three growth panels are called directly with the given card; a tab that is absent or of
// another type casts to null and is skipped.
void QVUICharacterUseExpPanel::RecheckRedPoints(const protocol::Card& card) {
  QVCharacterWindow* w = QVCharacterWindow::GetInstance();
  if (!w) return;
  for (QVUIChooseCardItem* row : w->Entries())
    if (row && row->m_characterBaseItem)
      events::Messenger::Broadcast<std::shared_ptr<protocol::Card>>(QVMacro::CST_UPDATE_CHOOSECARDITEM_REDPOINT,
                                                                    row->m_characterBaseItem);
  if (auto* quality = dynamic_cast<QVUICharacterUpgradePanel*>(w->m_upgradePanel.Get())) quality->SetUpgradeQualityRedPoint(card);
  if (auto* evolution = dynamic_cast<QVUICharacterTransferPanel*>(w->m_trasferPanel.Get()))
    evolution->CheckEvolutionRedPoint(card);
  if (auto* star = dynamic_cast<QVUICharacterBreakPanel*>(w->m_breakPanel.Get())) star->SetUpgradeStarRedPoint(card);
}

// Works after the panel is closed because m_cardOldLv is rewritten only by Show and still holds
// the level from the opening.
void QVUICharacterUseExpPanel::DelayUnLockSkill() {
  if (m_currCharacterSlotData && m_currCharacterSlotData->m_pbCharacter)
    QVCharacterUnLockSkillData::GetInstance()->IsUnLockSkill(m_cardOldLv, *m_currCharacterSlotData->m_pbCharacter, nullptr);
}

// Opened at level 12 with 40 experience and fed to level 14, the card goes back to 12 and 40. The
// flag is cleared first, so a second call does nothing. Only these two fields are written back.
void QVUICharacterUseExpPanel::RestorePreview() {
  if (!m_previewPending) return;
  m_previewPending = false;
  if (!m_currCharacterSlotData || !m_currCharacterSlotData->m_pbCharacter) return;
  protocol::Card& card = *m_currCharacterSlotData->m_pbCharacter;
  card.level = m_cardOldLv;
  card.exp = m_cardOldExp;
  engine::Debug::Log(std::string(kOwner) + ": potions not sent; creature " + std::to_string(card.id) +
                     " back at its level " + std::to_string(card.level));
}

void QVUICharacterUseExpPanel::HidePanel() {
  StopCoroutine("SlideShowPanelBar");
  for (auto& h : m_expPotionSlotList)
    if (h) engine::DestroyImmediate(h.Get());
  m_expPotionSlotList.clear();
  // These raw pointers led to the slots just destroyed, so the list must be emptied along with
  // them.
  m_usingPotionList.clear();
  Listen(false);
  // Noted before RestorePreview clears the flag. Only an undone preview needs the window shown
  // again, as its labels still carry the previewed level.
  const bool restored = m_previewPending;
  RestorePreview();
  if (restored && QVCharacterWindow::GetInstance() && m_currCharacterSlotData)
    QVCharacterWindow::GetInstance()->Show(m_currCharacterSlotData);
  gameObject()->SetActive(false);
}

// ---- backpack row ----

void QVUICharacterUseExpItem::Awake() {
  // A missing child leaves its handle empty, which is why the row's methods test each widget
  // before using it.
  engine::GameObject* go = gameObject();
  auto find = [go](const char* path) { return go->Find(path); };
  if (auto* g = find("IconSprite")) m_iconSprite = g->GetComponent<uikit::UISprite>();
  if (auto* g = find("NameLabel")) m_nameLabel = g->GetComponent<uikit::UILabel>();
  if (auto* g = find("LvLabel")) m_lvLabel = g->GetComponent<uikit::UILabel>();
  if (auto* g = find("AmountLabel")) m_amountLabel = g->GetComponent<uikit::UILabel>();
  if (auto* g = find("Slider")) m_slider = g->GetComponent<uikit::UIProgressBar>();
  m_bgGo = go;
  m_dragScrollView = go->GetComponent<uikit::UIDragScrollView>();
  if (m_amountLabel) m_amountLabel->set_text("");
}

// Keeps the shared card and potion item themselves, so feeding is seen by whoever else holds them.
// The experience per potion comes from the caller. Without a card UpdateLvExp returns at once and
// the widgets keep their earlier contents.
void QVUICharacterUseExpItem::Show(std::shared_ptr<protocol::Card> cardInfo, std::shared_ptr<QVUIItemBaseItem> expPotion,
                                   int32_t exp) {
  m_cardInfo = std::move(cardInfo);
  m_expPotionData = std::move(expPotion);
  m_expAmountPerPotion = exp;
  m_localCharacter = m_cardInfo ? QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(m_cardInfo->cardId) : nullptr;
  if (m_localCharacter) {
    if (m_iconSprite) {
      m_iconSprite->set_atlas(QVAtlasResMgr::SharedInstance()->GetCharacterPortraitAtlas(
          std::string(m_localCharacter->m_modelName), m_localCharacter->m_isFlash, m_localCharacter->m_zumiIndexId));
      m_iconSprite->set_spriteName(std::string(m_localCharacter->m_modelName));
      m_iconSprite->MakePixelPerfect();
    }
    if (m_nameLabel) m_nameLabel->set_text(std::string(m_localCharacter->m_name));
  }
  UpdateLvExp();
}

void QVUICharacterUseExpItem::UpdateLvExp() {
  if (!m_cardInfo) return;
  if (m_lvLabel) m_lvLabel->set_text(uikit::Localization::Format("LEVEL", m_cardInfo->level));
  if (m_slider) m_slider->set_value(QVCharacterDataMgr::SharedInstance()->GetCurrCardExpPercent(*m_cardInfo));
}

// Feeds one potion, for a tap or for one round of LongPress. Both refusals come before any change,
// so a refused potion costs nothing. Feeding two from a stock of 5 on a fresh row leaves 3 in the
// shared record and "+2" on the label.
void QVUICharacterUseExpItem::UseExpPotion() {
  if (!m_cardInfo || !m_expPotionData || !m_expPotionData->m_pbItem) return;
  protocol::ItemMsg& potion = *m_expPotionData->m_pbItem;
  if (potion.itemCount < 1) {
    if (m_amountLabel) m_amountLabel->set_text(uikit::Localization::Get("EXP_POTION_CONSUME_OVER"));
    return;
  }
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  // A potion at the cap would only be spent: refused, nothing counted.
  if (mgr->IsCharacterLvIsMax(*m_cardInfo)) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("CHARACTER_IS_TOP_LV"));
    // Ends a hold, which would otherwise come back in the next frame and open the notice again.
    StopCoroutine("LongPress");
    return;
  }
  mgr->LevelUp(*m_cardInfo, m_expAmountPerPotion);
  UpdateLvExp();
  ++m_eatAmount;
  potion.itemCount -= 1;
  if (m_amountLabel) m_amountLabel->set_text("+" + std::to_string(m_eatAmount));
  // Restarting the wait keeps the label up until one second after the latest potion, not the
  // first.
  StopCoroutine("HideAmountLater");
  StartCoroutine("HideAmountLater", HideAmountLater());
}

void QVUICharacterUseExpItem::HideAmountLabel() {
  if (m_amountLabel) m_amountLabel->set_text("");
}

engine::Routine QVUICharacterUseExpItem::HideAmountLater() {
  co_await engine::WaitForSeconds(1.0f);
  HideAmountLabel();
}

// Press and release both end the previous hold first, so two never run together. Release also
// gives the list its scrolling back, which LongPress switches off.
void QVUICharacterUseExpItem::OnPressProc(bool pressed) {
  StopCoroutine("LongPress");
  if (pressed) {
    StartCoroutine("LongPress", LongPress());
  } else if (m_dragScrollView) {
    m_dragScrollView->set_enabled(true);
  }
}

// The 0.3 second wait leaves a short tap to OnClick and lets a drag cancel the hold before
// anything is fed. After it one potion goes per frame, about 60 a second at 60 frames. The loop
// has no exit of its own: release, drag or the level cap stops it by name.
engine::Routine QVUICharacterUseExpItem::LongPress() {
  co_await engine::WaitForSeconds(0.3f);
  if (m_dragScrollView) m_dragScrollView->set_enabled(false);
  for (;;) {
    UseExpPotion();
    co_await engine::NextFrame();
  }
}
