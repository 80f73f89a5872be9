/*
 * Shows the combination skills as a list of items, each with two creatures, an intimacy bar and an
 * upgrade button. The panel builds the items once, picks the creatures to display, and then orders
 * the items by how many of the two are owned. An item fills itself in Show, which sets the state
 * and level that the price labels, the red dot and the upgrade button rely on. An upgrade goes out
 * as a request, and only its answer raises the level on screen. Backpack updates refresh the
 * material total and the dots.
 */
#include "client/creatures/bonds/qv_character_fetter_panel.h"

#include <cmath>
#include <cstdio>

#include "client/battle/flow/qv_effect_property.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/creatures/bonds/qv_bond_kinds.h"
#include "client/creatures/exchange/qv_exchange_page_util.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/text_format.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using LocalDataProto::QVLocalCharacterInfo;
using LocalDataProto::QVLocalCombineSkillInfo;

namespace {

QVCharacterDataMgr& Mgr() { return *QVCharacterDataMgr::SharedInstance(); }

// An item without a backpack entry counts as zero held.
int32_t Held(int32_t itemId) {
  auto entry = QVItemDataMgr::SharedInstance()->GetPbItemInfo(itemId);
  return entry ? entry->itemCount : 0;
}

// The zero padding makes alphabetical order equal numerical order: 2 becomes _002 and sorts before
// _010. The panel's grid sorts by these names.
std::string Numbered(int n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "NewFetterCollectedItem_%03d", n);
  return buf;
}

// Without a host object, or if the effect cannot be created, nothing happens.
void Effect(engine::GameObject* on, const char* path) {
  if (engine::GameObject* eff = on ? QVEffectProperty::CreateUiEffect(on, path) : nullptr) QVGOKillSelf::Create(eff, 1);
}

}  // namespace

// ---- item ----

int32_t QVCharacterFetterItem::m_staCurrUpgradeGroupId = 0;

// Finds the parts by name. The labels, sprites and slider may be absent, and later code tests each
// before use; only the slots root and the button are reported as missing.
void QVCharacterFetterItem::Awake() {
  engine::GameObject* r = gameObject();
  m_fetterNameLabel = qvui::DeepPart<uikit::UILabel>(r, "FetterNameLabel");
  m_skillNameLabel = qvui::DeepPart<uikit::UILabel>(r, "SkillNameLabel");
  m_descLabel = qvui::DeepPart<uikit::UILabel>(r, "DescLabel");
  m_trigLabel = qvui::DeepPart<uikit::UILabel>(r, "TrigLabel");
  m_intimacyPercentLabel = qvui::DeepPart<uikit::UILabel>(r, "IntimacyPercentLabel");
  m_slotsRoot = qvui::Deep(r, "SlotsRoot");
  m_upgradeBtn = qvui::Deep(r, "UpgradeBtn");
  m_redPoint = qvui::Deep(r, "RedPoint");
  m_intimacySlider = qvui::DeepPart<uikit::UISlider>(r, "IntimacySlider");
  m_skillIconSprite = qvui::DeepPart<uikit::UISprite>(r, "SkillIconSprite");
  m_consumeItemSprite = qvui::DeepPart<uikit::UISprite>(r, "ConsumeItemSprite");
  m_consumeGoldLabel = qvui::DeepPart<uikit::UILabel>(r, "ConsumeGoldLabel");
  m_consumeItemLabel = qvui::DeepPart<uikit::UILabel>(r, "ConsumeItemLabel");
  if (!m_slotsRoot || !m_upgradeBtn) engine::Debug::LogError("QVCharacterFetterItem: its layout lacks the slots or the button");
  qvui::OnClick(m_upgradeBtn.Get(), [this] { DoUpgrade(); });
}

void QVCharacterFetterItem::Start() {
  if (m_consumeItemSprite) m_consumeItemSprite->set_spriteName(std::to_string(kMaterial));
}

void QVCharacterFetterItem::OnEnable() {
  // Every item hears an upgrade's answer; the one that sent takes it.
  auto mine = [this] { return m_staCurrUpgradeGroupId == m_skillInfo.m_groupId; };
  // A backpack update can change what the player can afford, so it only refreshes the dot. The
  // group comparison runs when an answer arrives, not when the handlers are set up, so it uses the
  // skill that Show has stored by then.
  m_replies.OnDone(ProtocolId::E_UPDATE_BACKPACK_7002, [this] { CheckRedPoint(); }, [](const QVReplyTable::Frame&) {})
      .OnDone(
          ProtocolId::E_UPGRADE_COMBINE_SKILL_1432, [this, mine] { if (mine()) LevelUp(); },
          [mine](const QVReplyTable::Frame& rsp) { if (mine()) QVReplyTable::ShowRefusal(rsp); })
      .Listen(this);
}

// Pairs with OnEnable: a disabled item hears no answers until it is enabled again.
void QVCharacterFetterItem::OnDisable() { m_replies.Stop(); }

// Fills the item for one skill and its two creatures. Either pointer may be null; that side then
// has species 0 and counts as not owned.
void QVCharacterFetterItem::Show(const QVLocalCombineSkillInfo& skill, const QVLocalCharacterInfo* first,
                                 const QVLocalCharacterInfo* second) {
  m_skillInfo = skill;
  int missing = 0;
  const QVLocalCharacterInfo* sides[2] = {first, second};
  for (int j = 0; j < 2; ++j) {
    const int32_t species = sides[j] ? sides[j]->m_id : 0;
    auto card = std::make_shared<protocol::Card>();
    // The slot is built from a card, so one is made up from the species alone, whether or not the
    // player owns it.
    card->id = species + 10000;
    card->cardId = species;
    engine::GameObject* go = QVUICharacterReviewSlot::CreateByCardInfo(card, false, m_slotsRoot.Get());
    auto* slot = go ? go->GetComponent<QVUICharacterBaseSlot>() : nullptr;
    const bool owned = species != 0 && Mgr().GetPbCharacter(species) != nullptr;
    // Counted before the slot is checked, so a slot that fails to build does not alter the
    // ownership state.
    if (!owned) ++missing;
    if (!slot) continue;
    // The first slot sits at x = -52 and the second at x = 88.
    go->transform().localPosition = {140.0f * static_cast<float>(j) - 52, -20, 0};
    go->transform().localScale = {1, 1, 1};
    char name[16];
    std::snprintf(name, sizeof name, "slot%02d", j);
    go->set_name(name);
    slot->m_slotIndex = j;
    if (!owned) slot->GreyIconSet(true);
    slot->HideImproveLv(true);
    slot->HideLvLabel(true);
    slot->HideStars(true);
  }
  // With both creatures missing neither branch applies, and m_state keeps the value it had.
  if (missing == 0) m_state = E_BOTH;
  else if (missing == 1) m_state = E_ONLY_ONE;
  if (m_fetterNameLabel) m_fetterNameLabel->set_text(skill.m_name);
  if (m_consumeGoldLabel) m_consumeGoldLabel->set_text("");
  if (m_consumeItemLabel) m_consumeItemLabel->set_text("");
  float bar = 0;
  for (const auto& entry : Mgr().GetFetterIntimacyList())
    if (entry && entry->groupId == skill.m_groupId) {
      // Intimacy runs to 100 and the slider to 1, so a value of 35 becomes 0.35. If the list has
      // no entry for the group, the bar stays at 0 and the level is left as it was.
      bar = static_cast<float>(entry->value) * 0.01f;
      m_skillLevel = entry->level;
      break;
    }
  if (m_intimacySlider) m_intimacySlider->set_value(bar);
  // Has to follow the loop above, as the texts, price and dot all depend on the level found there.
  UpdateShowInfo();
  if (m_intimacyPercentLabel)
    m_intimacyPercentLabel->set_text(uikit::Format("{0}/100", static_cast<int>(std::lround(bar * 100))));
  if (m_skillIconSprite) m_skillIconSprite->set_spriteName(QVSkillDataMgr::GetCombinationSkillIcon(skill.m_groupId));
}

// Redraws what depends on the level, both when the item is first shown and after an upgrade.
// Without an active skill the name and description keep their old text, but the price and dot are
// still updated.
void QVCharacterFetterItem::UpdateShowInfo() {
  const auto* active = QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(m_skillInfo.m_skillId);
  if (active) {
    if (m_skillNameLabel)
      m_skillNameLabel->set_text(uikit::Format("{0} {1}", active->m_name, uikit::Localization::Format("LEVEL", m_skillLevel)));
    if (m_descLabel) m_descLabel->set_text(QVSkillDataMgr::SharedInstance()->GetCombineSkillDesc(*active, m_skillLevel));
  } else {
    engine::Debug::LogWarning("QVCharacterFetterItem: no active skill " + std::to_string(m_skillInfo.m_skillId));
  }
  SetUpgradeConsumeData(m_skillLevel);
  CheckRedPoint();
}

void QVCharacterFetterItem::SetUpgradeConsumeData(int32_t level) {
  const QVSkillDataMgr& skills = *QVSkillDataMgr::SharedInstance();
  // The row is kept because DoUpgrade later checks gold and material against it.
  m_upgradeInfo = skills.GetCombineSkillUpgradeInfo(level);
  // At the highest level, or without a row, both prices read "0" instead of "x" and an amount.
  const bool none = !m_upgradeInfo || level >= skills.GetMaxCombineSkillLevel();
  if (m_consumeGoldLabel) m_consumeGoldLabel->set_text(none ? "0" : uikit::Format("x{0}", m_upgradeInfo->m_goldCost));
  if (m_consumeItemLabel) m_consumeItemLabel->set_text(none ? "0" : uikit::Format("x{0}", m_upgradeInfo->m_itemCost));
}

// Shows the dot only if an upgrade would be affordable now: both creatures owned, a skill level
// below the player's, and enough gold and material. At player level 10, a level 9 skill can show
// it and a level 10 skill cannot.
bool QVCharacterFetterItem::CheckRedPoint() {
  if (m_redPoint) m_redPoint->SetActive(false);
  const auto* row = QVSkillDataMgr::SharedInstance()->GetCombineSkillUpgradeInfo(m_skillLevel);
  // The row is tested before its costs are read, so a level without a row simply leaves the dot
  // off.
  const bool on = m_state == E_BOTH && m_skillLevel < QVPlayer::sharedInstance()->GetLv() && row &&
                  QVPlayer::sharedInstance()->GetGold() >= row->m_goldCost && Held(row->m_itemId) >= row->m_itemCost;
  if (on && m_redPoint) m_redPoint->SetActive(true);
  return on;
}

// Runs the checks in a fixed order and stops at the first that fails with its own message, before
// anything is sent.
void QVCharacterFetterItem::DoUpgrade() {
  if (m_state != E_BOTH) return qvexchange::Popup("FETTER_NOT_EXIST");
  // A level without its price row counts as the top: nothing is read past the table.
  if (m_skillLevel >= QVPlayer::sharedInstance()->GetLv() || !m_upgradeInfo) return qvexchange::Popup("COMBINE_SKILL_LV_FULL");
  if (QVPlayer::sharedInstance()->GetGold() < m_upgradeInfo->m_goldCost) return qvexchange::Popup("GOLD_NOT_ENOUGH");
  // An item id of 0 or less means the row asks for no material.
  if (m_upgradeInfo->m_itemId > 0 && Held(m_upgradeInfo->m_itemId) < m_upgradeInfo->m_itemCost)
    return qvexchange::Popup("MAT_NOT_ENOUGH");
  // Set before the request goes out, since the answer reaches all enabled items and each compares
  // this id with its own group.
  m_staCurrUpgradeGroupId = m_skillInfo.m_groupId;
  protocol::UpCombineSkillCS msg;
  msg.groupId = m_skillInfo.m_groupId;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_UPGRADE_COMBINE_SKILL_1432), msg);
  Effect(m_upgradeBtn.Get(), "Effects/UI/JW_Eff_UI_PetUI_CombineSkillIncreaseBtn");
  QVLockScreenWindow::Create(0.6f);
}

// Runs on a successful answer for this item. The level is counted up locally, and the redraw then
// fetches the price of the next step.
void QVCharacterFetterItem::LevelUp() {
  ++m_skillLevel;
  UpdateShowInfo();
  Effect(m_skillIconSprite ? m_skillIconSprite->gameObject() : nullptr, "Effects/UI/JW_Eff_UI_PetUI_CombineSkillIncreaseIcon");
}

// ---- page ----

void QVCharacterFetterPanel::Awake() {
  engine::GameObject* r = gameObject();
  m_itemGrid = qvui::DeepPart<uikit::UIGrid>(r, "ItemGrid");
  m_upgradeMatTotalLabel = qvui::DeepPart<uikit::UILabel>(r, "UpgradeMatTotalLabel");
  m_matSprite = qvui::DeepPart<uikit::UISprite>(r, "MatSprite");
  m_redPoint = qvui::Deep(r, "RedPoint");
  if (!m_itemGrid) engine::Debug::LogError("QVCharacterFetterPanel: its layout has no item grid");
}

void QVCharacterFetterPanel::Start() {
  // A second call would otherwise build the items again and add another listener.
  if (m_built) return;
  m_built = true;
  CreateFetterItems();
  if (m_matSprite) m_matSprite->set_spriteName(std::to_string(QVCharacterFetterItem::kMaterial));
  // Called once directly, because the listener below reacts only to later backpack updates.
  UpdateUpgradeMat();
  m_replies
      .OnDone(ProtocolId::E_UPDATE_BACKPACK_7002, [this] { UpdateUpgradeMat(); }, [](const QVReplyTable::Frame&) {})
      .Listen(this);
}

// The panel listens until it is destroyed, unlike its items, which stop whenever they are
// disabled.
void QVCharacterFetterPanel::OnDestroy() { m_replies.Stop(); }

void QVCharacterFetterPanel::CreateFetterItems() {
  if (!m_itemGrid) return;
  // The component names in the item layout must be known before the first item is spawned from it.
  QVBondKinds::Register();
  std::vector<QVCharacterFetterItem*> items;
  const auto& list = QVSkillDataMgr::SharedInstance()->GetCombineSkillInfoList();
  for (size_t n = 0; n < list.size(); ++n) {
    const QVLocalCombineSkillInfo& skill = list[n];
    const auto& a = skill.m_firstCharacterInfoList;
    const auto& b = skill.m_secondCharacterInfoList;
    // The last owned species of each side, searched from its end.
    auto owned = [](const auto& side) {
      for (int k = static_cast<int>(side.size()) - 1; k >= 0; --k)
        if (Mgr().GetPbCharacter(side[static_cast<size_t>(k)].m_id)) return k;
      return -1;
    };
    const int i = owned(a), j = owned(b);
    auto at = [](const auto& side, int k) -> int32_t {
      return k >= 0 && k < static_cast<int>(side.size()) ? side[static_cast<size_t>(k)].m_id : 0;
    };
    // If one side has an owned species, the other side shows the species at the same index. With
    // a[2] owned and nothing owned in b, the second creature is b[2], or b[0] if b is shorter. An
    // empty side gives 0.
    const int32_t first = i >= 0 ? at(a, i) : j >= 0 && at(a, j) ? at(a, j) : at(a, 0);
    const int32_t second = j >= 0 ? at(b, j) : i >= 0 && at(b, i) ? at(b, i) : at(b, 0);
    engine::GameObject* go =
        qvexchange::Spawn(QVCharacterFetterItem::kAsset, m_itemGrid->gameObject(), {0, 0, 0}, {1, 1, 1}, "QVCharacterFetterPanel");
    auto* item = go ? go->GetComponent<QVCharacterFetterItem>() : nullptr;
    // An item that cannot be spawned is left out, and the others are still built.
    if (!item) continue;
    go->set_name(Numbered(static_cast<int>(n)));
    // Show sets m_state, which the ordering below reads.
    item->Show(skill, Mgr().GetLocalCharacter(first), Mgr().GetLocalCharacter(second));
    items.push_back(item);
  }
  // Each state numbers from its own base, so complete pairs come first, then half-owned ones, then
  // the rest, each in list order. States both, one, both give 000, 100, 001. The groups stay apart
  // as long as none exceeds 100 items.
  int both = 0, one = 100, none = 200;
  for (QVCharacterFetterItem* item : items) {
    // A reference, so the increment below advances the counter of the chosen group.
    int& next = item->m_state == QVCharacterFetterItem::E_BOTH ? both : item->m_state == QVCharacterFetterItem::E_ONLY_ONE ? one : none;
    item->gameObject()->set_name(Numbered(next++));
  }
  // The final names must be in place before the grid is laid out, as the alphabetical order is
  // taken from them.
  m_itemGrid->sorting = uikit::Sorting::Alphabetic;
  m_itemGrid->Reposition();
}

// Also refreshes the page's dot, because the amount held affects which upgrades are possible.
void QVCharacterFetterPanel::UpdateUpgradeMat() {
  if (m_upgradeMatTotalLabel) m_upgradeMatTotalLabel->set_text("x" + std::to_string(Held(QVCharacterFetterItem::kMaterial)));
  CheckAndUpdateRedPoint();
}

void QVCharacterFetterPanel::CheckAndUpdateRedPoint() {
  if (Mgr().CheckIfFetterNeedShowRedPoint()) {
    if (m_redPoint) m_redPoint->SetActive(true);
    return;
  }
  if (m_redPoint) m_redPoint->SetActive(false);
  // Reached only when the page's own dot is off; the branch above returns without sending the
  // message.
  events::Messenger::Broadcast(QVMacro::CST_CITY_UPDATE_HEROES_BTN_RED_POINT);
}

