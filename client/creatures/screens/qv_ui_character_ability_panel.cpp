/*
 * Fills the ability tab and its helpers from the creature the character window currently shows.
 * ShowAbility is the single full redraw: it reads the window's record, rebuilds the stat rows,
 * sets the labels and stores the creature's power number. Enabling the tab, the window's Show,
 * equipment messages and delayed server replies all end there. UpdateAbility, FollowRecord and
 * KeepPower differ only in how they treat the stored power, which decides whether a rise is
 * announced. The stat detail panel makes its rows once and then only rewrites their values.
 */
#include "client/creatures/screens/qv_ui_character_ability_panel.h"

#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_macro.h"
#include "client/creatures/growth/qv_character_popups.h"
#include "client/creatures/qv_character_ability.h"
#include "client/creatures/screens/qv_character_small_widgets.h"
#include "client/creatures/screens/qv_propety_show_window.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/text_format.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::ProtocolId;

namespace {

constexpr const char* kOwner = "QVUICharacterAbilityPanel";
// The order is shared with SixStats, and index + 1 is the number a species gives as its main stat:
// 4 means index 3, PHYSICAL_DEF_EX. Reordering one list alone would put values under wrong names.
constexpr const char* kStatNames[] = {"HP_EX", "PHYSICAL_DMG_EX", "MAGICAL_DMG_EX", "PHYSICAL_DEF_EX", "MAGICAL_DEF_EX",
                                      "SPEED_EX"};
// Same order as the rates array in ShowAttrItems. It also has to keep six entries like kStatNames,
// because CreateAttrItems loops over pointers to both arrays as one type.
constexpr const char* kRateNames[] = {"CRITICAL_RATE_EX", "CRITICAL_DMG_EX", "PENETRATION_EX", "BLOCK_EX",
                                      "WEAKNESS_ATK_EX", "DODGE_EX"};

using qvui::Part;

void SetText(const engine::Handle<uikit::UILabel>& label, const std::string& text) {
  if (label) label->set_text(text);
}

// A row made from `tpl` under `grid`, placed at the grid's origin and shown.
QVUICharacterAbilityItem* MakeRow(engine::GameObject* tpl, engine::GameObject* grid) {
  engine::GameObject* go = engine::Instantiate(tpl, grid);
  go->transform().localPosition = engine::Vector3{};
  go->transform().localScale = engine::Vector3::one();
  go->SetActive(true);
  // Null when the template carries no row component, so callers check the result before using it.
  return go->GetComponent<QVUICharacterAbilityItem>();
}

// The values in the order of kStatNames; both the tab and the detail panel index them by row.
std::vector<int32_t> SixStats(const QVCharacterAbility& a) {
  return {a.m_hp, a.m_physicalDmg, a.m_magicalDmg, a.m_physicalDef, a.m_magicalDef, a.m_speed};
}

}  // namespace

// ---- stat row ----

void QVUICharacterAbilityItem::Awake() {
  m_attrNameLabel = Part<uikit::UILabel>(gameObject(), "NameLabel");
  m_valueLabel = Part<uikit::UILabel>(gameObject(), "ValueLabel");
  m_starGo = gameObject()->Find("Star");
}

std::string QVUICharacterAbilityItem::ValueText(int32_t value, bool isMainAttr) {
  return isMainAttr ? uikit::Format("[FEF7C9]{0}[-]", value) : std::to_string(value);
}

void QVUICharacterAbilityItem::Show(const std::string& attrName, const std::string& value, bool isMainAttr) {
  SetText(m_attrNameLabel, attrName);
  SetText(m_valueLabel, value);
  ActiveStar(isMainAttr);
}

void QVUICharacterAbilityItem::ActiveStar(bool on) {
  if (m_starGo) m_starGo->SetActive(on);
}

// ---- stat detail ----

void QVCharacterAbilityDetail::Awake() {
  m_grid = Part<uikit::UIGrid>(gameObject(), "Grid");
  m_attrItem = gameObject()->Find("AttrItem");
  m_bgCollider = gameObject()->Find("Bg");
  qvui::OnClick(m_bgCollider.Get(), [this] { Hide(); });
}

void QVCharacterAbilityDetail::Hide() { gameObject()->SetActive(false); }

void QVCharacterAbilityDetail::CreateAttrItems() {
  // The rows are made once and reused, so ShowAttrItems can call this on every refresh without
  // doubling them.
  if (!m_abilityItemList.empty()) return;
  if (!m_attrItem || !m_grid) {
    engine::Debug::LogError("QVCharacterAbilityDetail: its layout lacks the grid or the row");
    return;
  }
  // Rows 0 to 5 become the battle stats and rows 6 to 11 the rates; ShowAttrItems relies on this
  // split.
  for (const auto* names : {&kStatNames, &kRateNames})
    for (const char* key : *names)
      if (QVUICharacterAbilityItem* row = MakeRow(m_attrItem.Get(), m_grid->gameObject())) {
        SetText(row->m_attrNameLabel, uikit::Localization::Get(key));
        m_abilityItemList.emplace_back(row);
      }
  m_grid->Reposition();
}

// 0.875 gives "87.5%" and 1.5 gives "150%": the decimal appears only when it is not zero.
std::string QVCharacterAbilityDetail::RateText(float rate) { return uikit::Format("{0:#0.#}%", rate * 100.0f); }

void QVCharacterAbilityDetail::ShowAttrItems(const QVCharacterAbility& a, const LocalDataProto::QVLocalCharacterInfo* species) {
  CreateAttrItems();
  // Without a species the main stat is 0, which matches no row because the comparison below starts
  // at 1.
  const int32_t main = species ? species->m_mainAttrType : 0;
  const std::vector<int32_t> stats = SixStats(a);
  const float rates[] = {a.m_criticalRate, a.m_criticalDmg, a.m_penetration, a.m_block, a.m_weaknessAtkRate, a.m_dodge};
  // Stops at twelve because the two value arrays hold six entries each. If the layout lacked the
  // grid or the row template, the list is empty and nothing is written.
  for (size_t i = 0; i < m_abilityItemList.size() && i < 12; ++i) {
    QVUICharacterAbilityItem* row = m_abilityItemList[i].Get();
    if (!row) continue;
    if (i < 6) {
      const bool isMain = static_cast<int32_t>(i) + 1 == main;
      SetText(row->m_valueLabel, QVUICharacterAbilityItem::ValueText(stats[i], isMain));
      row->ActiveStar(isMain);
    } else {
      // Row 6 shows rates[0], the critical rate, and row 11 shows rates[5], dodge. A rate is never
      // the main stat, so its star is switched off.
      SetText(row->m_valueLabel, RateText(rates[i - 6]));
      row->ActiveStar(false);
    }
  }
}

// ---- tab ----

void QVUICharacterAbilityPanel::Awake() {
  engine::GameObject* go = gameObject();
  // Stays null when the tab is not placed under a character window; ShowAbility then finds no
  // creature to draw.
  m_characterWindow = go->GetComponentInParent<QVCharacterWindow>();
  m_attrGrid = Part<uikit::UIGrid>(go, "AttrGrid");
  m_attrItem = go->Find("AttrItem");
  m_lvLabel = Part<uikit::UILabel>(go, "LvLabel");
  m_powerLabel = Part<uikit::UILabel>(go, "PowerLabel");
  m_typeLabel = Part<uikit::UILabel>(go, "TypeLabel");
  m_nameLabel = Part<uikit::UILabel>(go, "NameLabel");
  m_selfdomLabel = Part<uikit::UILabel>(go, "NatureLabel");
  m_expLabel = Part<uikit::UILabel>(go, "ExpLabel");
  m_hpLabel = Part<uikit::UILabel>(go, "HpLabel");
  m_tujianLabel = Part<uikit::UILabel>(go, "HandbookLabel");
  m_flashLabel = Part<uikit::UILabel>(go, "FlashLabel");
  m_TeXingLabel = Part<uikit::UILabel>(go, "CharacteristicLabel");
  m_abilityLabel = Part<uikit::UILabel>(go, "TotalLabel");
  m_rareLabel = Part<uikit::UILabel>(go, "RareLabel");
  m_expProgressBar = Part<uikit::UISprite>(go, "ExpBar");
  m_hpProgressBar = Part<uikit::UIProgressBar>(go, "HpBar");
  m_typeSprite = Part<uikit::UISprite>(go, "TypeSprite");
  m_portraitSprite = Part<uikit::UISprite>(go, "Portrait");
  m_rareSprite = Part<uikit::UISprite>(go, "RareSprite");
  m_sexIcon = Part<uikit::UISprite>(go, "SexIcon");
  m_propertyItem = go->Find("PropertyItem");
  m_propertyNode = Part<uikit::UIGrid>(go, "PropertyGrid");
  m_characterItemNode = Part<uikit::UIGrid>(go, "NatureGrid");
  m_abilityQuestBtn = go->Find("AbilityQuestBtn");
  m_CharacterSetQuestBtn = go->Find("CharacterSetQuestBtn");
  m_PropetyQuestBtn = go->Find("PropertyQuestBtn");
  if (!m_attrGrid || !m_attrItem) engine::Debug::LogError(std::string(kOwner) + ": its layout lacks the stat grid or row");

  qvui::OnClick(m_abilityQuestBtn.Get(), [this] { AbilityListen(); });
  qvui::OnClick(m_CharacterSetQuestBtn.Get(), [] { CharacterSetListen(); });
  qvui::OnClick(m_PropetyQuestBtn.Get(), [] { PropetyListen(); });
  // These two listeners live from Awake to OnDestroy, so they also run while the tab is disabled.
  // The server replies are heard only between OnEnable and OnDisable.
  events::Messenger::AddListener<>(QVMacro::CST_EQUIP_SUCC, this, [this] { UpdateAbility(); });
  events::Messenger::AddListener<int64_t>(QVMacro::CST_CHARACTER_CHANGE_SUCC, this,
                                          [this](int64_t serId) { KeepPower(serId); });
}

// The listeners capture this panel, so they must be removed before it goes away, or a later
// message would call into a destroyed object.
void QVUICharacterAbilityPanel::OnDestroy() {
  events::Messenger::RemoveListener<>(QVMacro::CST_EQUIP_SUCC, this);
  events::Messenger::RemoveListener<int64_t>(QVMacro::CST_CHARACTER_CHANGE_SUCC, this);
  m_replies.Stop();
}

void QVUICharacterAbilityPanel::OnEnable() {
  ShowAbility();
  // A refused equip-all or improve-all says nothing here; a refused combined
  // skill shows the server's text.
  const auto quiet = [](const QVReplyTable::Frame&) {};
  // Both successes redraw through UpdateLater, which can also announce a rise of power. The
  // combined skill's success does nothing here.
  m_replies.OnDone(ProtocolId::E_EQUIP_ALL_1412, [this] { StartCoroutine(UpdateLater()); }, quiet)
      .OnDone(ProtocolId::E_EQUIPMENT_IMPROVE_ALL_1414, [this] { StartCoroutine(UpdateLater()); }, quiet)
      .OnDone(ProtocolId::E_UPGRADE_COMBINE_SKILL_1432, [] {})
      .Listen(this);
}

void QVUICharacterAbilityPanel::OnDisable() { m_replies.Stop(); }

// The row passed in is not used, since ShowAbility reads the window's current creature. Only the
// equip-all flag is taken over from the window; without a window the last flag stays.
void QVUICharacterAbilityPanel::Show(const std::shared_ptr<QVUICharacterBaseItem>&) {
  ShowAbility(m_characterWindow ? m_characterWindow->m_isShowEquipAllBtn : m_isShowEquipAllBtn);
}

// Together with ShowAbility this forms a polling loop: each try that finds no creature starts the
// next one, until a creature is there or the tab is inactive.
engine::Routine QVUICharacterAbilityPanel::RetryLater() {
  co_await engine::WaitForSeconds(kRetryDelay);
  ShowAbility();
}

// Runs kReplyRedrawDelay after a reply. The power from before the change must still be in
// m_currCombatPower by then, as UpdateAbility compares against it.
engine::Routine QVUICharacterAbilityPanel::UpdateLater() {
  co_await engine::WaitForSeconds(kReplyRedrawDelay);
  UpdateAbility();
}

// The grid handle is checked after the wait, because the grid may have been destroyed in the
// meantime.
engine::Routine QVUICharacterAbilityPanel::DelayPropertyNode() {
  co_await engine::WaitForSeconds(0.01f);
  if (m_propertyNode) m_propertyNode->Reposition();
}

// Ids of 0 or less count as none. The space belongs to the second name, so a card with only a
// second characteristic gives " Tidecall" with its leading space, and a card with neither gives an
// empty text.
std::string QVUICharacterAbilityPanel::CharacteristicText(const protocol::Card& card) {
  std::string text;
  if (card.characteristicId > 0) text = QVCharacteristicMgr::GetCharacteristicName(card.characteristicId);
  if (card.secondCharacteristicId > 0)
    text += uikit::Format(" {0}", QVCharacteristicMgr::GetCharacteristicName(card.secondCharacteristicId));
  return text;
}

// Besides drawing, this overwrites m_currCombatPower. A caller that needs the earlier power has to
// save it first, as UpdateAbility and FollowRecord do. When no creature is available, the labels
// and the stored power stay as they were.
void QVUICharacterAbilityPanel::ShowAbility(bool isShowEquipAllBtn) {
  // Stored before the creature check, so that a retry, which calls the version without arguments,
  // uses the same flag.
  m_isShowEquipAllBtn = isShowEquipAllBtn;
  const auto item = m_characterWindow ? m_characterWindow->m_currCharacterData : nullptr;
  if (!item || !item->m_pbCharacter || !item->m_localCharacter) {
    // The window has no creature yet: try again shortly, once at a time.
    if (gameObject()->activeInHierarchy()) StartCoroutine("RetryLater", RetryLater());
    return;
  }
  // A creature was found, so a retry still waiting would only repeat this redraw.
  StopCoroutine("RetryLater");
  const protocol::Card& card = *item->m_pbCharacter;
  const LocalDataProto::QVLocalCharacterInfo& species = *item->m_localCharacter;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();

  if (m_rareSprite) m_rareSprite->set_spriteName(uikit::Format("rare_{0}", species.m_rare));
  if (m_portraitSprite) {
    m_portraitSprite->set_atlas(QVAtlasResMgr::SharedInstance()->GetCharacterPortraitAtlas(
        species.m_modelName, species.m_isFlash, species.m_zumiIndexId));
    m_portraitSprite->set_spriteName(species.m_modelName);
  }
  // Computed once and used twice: for the stat rows and, further down, as the maximum of the HP
  // label and bar.
  const QVCharacterAbility ability = mgr->GetCharacterAbility(card, species);
  CreateAttrItems(ability, species);

  m_currCombatPower = mgr->GetPetPowerNum(card);
  SetText(m_powerLabel, std::to_string(m_currCombatPower));
  SetText(m_nameLabel, QVCharacterDataMgr::GetNameByQuality(species));
  SetText(m_selfdomLabel, uikit::Localization::Get("ELFZUMIINDEX_TYPE_" + std::to_string(card.personalityId)));
  SetText(m_lvLabel, uikit::Localization::Format("LEVEL", card.level));
  const int32_t need = mgr->GetCurrLvNeedExp(card.level);
  SetText(m_expLabel, std::to_string(card.exp) + "/" + std::to_string(need));
  // With 50 of 200 experience the bar is filled to 0.25. A level whose need is 0 shows an empty
  // bar instead of dividing by zero.
  if (m_expProgressBar) m_expProgressBar->fillAmount = need > 0 ? static_cast<float>(card.exp) / static_cast<float>(need) : 0.0f;
  SetText(m_hpLabel, std::to_string(card.hp) + "/" + std::to_string(ability.m_hp));
  if (m_hpProgressBar) {
    // Guarded like the experience bar: a maximum of 0 gives an empty bar.
    const float hp = ability.m_hp > 0 ? static_cast<float>(card.hp) / static_cast<float>(ability.m_hp) : 0.0f;
    m_hpProgressBar->set_value(hp);
    QVCharacterDataMgr::SetHpSlider(m_hpProgressBar.Get(), hp);
  }
  SetText(m_tujianLabel, uikit::Localization::Format("TUJIAN_NO", species.m_zumiIndexId));
  SetText(m_abilityLabel, std::to_string(mgr->GetLocalAbilityTotal(card)));
  if (m_rareLabel) QVCharacterDataMgr::SetPetRareLabel(species.m_rare, m_rareLabel.Get());
  SetText(m_TeXingLabel, CharacteristicText(card));
  if (m_sexIcon) {
    QVCharacterDataMgr::SetSexSprite(m_sexIcon.Get(), card.gender, species.m_isNullSex);
    m_sexIcon->MakePixelPerfect();
  }
  SetText(m_flashLabel, uikit::Localization::Get(species.m_isFlash ? "YES" : "NO"));
  if (m_typeSprite) m_typeSprite->set_spriteName(QVCharacterDataMgr::GetAttrTypeSpriteName(species.m_type));
  SetText(m_typeLabel, QVCharacterDataMgr::GetAttrTypeText(species.m_type));
  SetCharacterProperty(species.m_id);
  SetCharacterPerson(card);
}

// The rows are destroyed at once, not at the end of the frame, so the grid holds only new rows
// when CreateAttrItems lays it out.
void QVUICharacterAbilityPanel::ClearAbilityItemList() {
  for (auto& row : m_abilityItemList)
    if (row) engine::DestroyImmediate(row->gameObject());
  m_abilityItemList.clear();
}

void QVUICharacterAbilityPanel::CreateAttrItems(const QVCharacterAbility& ability,
                                                const LocalDataProto::QVLocalCharacterInfo& species) {
  // Unlike the detail panel, the tab rebuilds its rows on each redraw. Clearing comes before the
  // layout check, so a missing template leaves an empty list and no rows of an earlier creature.
  ClearAbilityItemList();
  if (!m_attrItem || !m_attrGrid) return;
  const std::vector<int32_t> stats = SixStats(ability);
  for (size_t i = 0; i < stats.size(); ++i) {
    QVUICharacterAbilityItem* row = MakeRow(m_attrItem.Get(), m_attrGrid->gameObject());
    if (!row) continue;
    // Index is zero-based and the main stat is one-based: with main stat 4, the row at index 3
    // gets the star and the coloured value.
    const bool isMain = static_cast<int32_t>(i) + 1 == species.m_mainAttrType;
    row->Show(uikit::Localization::Get(kStatNames[i]), QVUICharacterAbilityItem::ValueText(stats[i], isMain), isMain);
    m_abilityItemList.emplace_back(row);
  }
  m_attrGrid->Reposition();
}

void QVUICharacterAbilityPanel::AbilityListen() {
  // Without a shown creature and its record, the tap does nothing.
  if (m_characterWindow && m_characterWindow->m_currCharacterData && m_characterWindow->m_currCharacterData->m_pbCharacter)
    QVCharacterShowAbilityWindow::Create(*m_characterWindow->m_currCharacterData->m_pbCharacter);
}

void QVUICharacterAbilityPanel::CharacterSetListen() { QVCharacterSetShowWindow::Create(); }

void QVUICharacterAbilityPanel::PropetyListen() { QVPropetyShowWindow::Create(); }

void QVUICharacterAbilityPanel::ClearPropertyItem() {
  for (auto& h : m_propertyItemList)
    if (h) engine::DestroyImmediate(h.Get());
  m_propertyItemList.clear();
}

void QVUICharacterAbilityPanel::SetCharacterProperty(int32_t speciesId) {
  QVCharacterPropertyItem::Fill(speciesId, m_propertyItem.Get(), m_propertyNode ? m_propertyNode->gameObject() : nullptr,
                                m_characterPropertyList, m_propertyItemList);
  // The layout is left to DelayPropertyNode a moment later, and is not started while the tab is
  // inactive.
  if (m_propertyNode && gameObject()->activeInHierarchy()) StartCoroutine(DelayPropertyNode());
}

void QVUICharacterAbilityPanel::SetCharacterPerson(const protocol::Card& card) {
  if (!m_characterItemNode) return;
  engine::GameObject* node = m_characterItemNode->gameObject();
  // A copy of the child list, because destroying a row changes the node's own children while the
  // loop runs.
  const std::vector<engine::GameObject*> old = node->children();
  for (engine::GameObject* row : old) engine::DestroyImmediate(row);
  engine::GameObject* tpl = engine::Resources::Load("Characters/characterItem");
  // The old rows are already gone here, so without a template the list stays empty and does not
  // show another creature's nature.
  if (!tpl) {
    engine::Debug::LogError(std::string(kOwner) + ": no nature row template");
    return;
  }
  for (const QVCharacterItemData& data : QVCharacterDataMgr::SharedInstance()->GetCharacterItemList(card)) {
    engine::GameObject* go = engine::Instantiate(tpl, node);
    go->transform().localPosition = engine::Vector3{};
    go->transform().localScale = engine::Vector3::one();
    go->SetActive(true);
    if (auto* row = go->GetComponent<QVCharacterItem>()) row->Show(data);
  }
  m_characterItemNode->Reposition();
}

// Another screen grew the shown creature (a star, a level, a reroll): a
// later rise is measured from the power it left, not from the last redraw.
void QVUICharacterAbilityPanel::KeepPower(int64_t serId) {
  const auto item = m_characterWindow ? m_characterWindow->m_currCharacterData : nullptr;
  // A message about another creature is ignored; its power must not become the base for the one on
  // show.
  if (!item || !item->m_pbCharacter || item->GetSerId() != serId) return;
  // Only the number and its label change, and nothing is announced. If a level takes the power
  // from 500 to 520 and equipment then takes it to 530, the popup shows 520 to 530.
  m_currCombatPower = QVCharacterDataMgr::SharedInstance()->GetPetPowerNum(*item->m_pbCharacter);
  SetText(m_powerLabel, std::to_string(m_currCombatPower));
}

// ShowAbility stores the new power, so the earlier one is saved and put back. With 500 stored and
// a new record worth 530, the label reads 530 while the field stays 500, and the next
// UpdateAbility announces 500 to 530.
void QVUICharacterAbilityPanel::FollowRecord() {
  const int32_t announced = m_currCombatPower;
  ShowAbility();
  m_currCombatPower = announced;
}

// Announces only a rise; an equal or lower power passes silently. If ShowAbility finds no
// creature, the stored power does not change and so nothing is announced.
void QVUICharacterAbilityPanel::UpdateAbility() {
  const int32_t before = m_currCombatPower;
  ShowAbility();
  if (m_currCombatPower > before) QVCombatPowerUpdateWindow::Create(before, m_currCombatPower);
}

