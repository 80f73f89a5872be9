/*
 * Runs the tab where a creature's six attribute values are rerolled, with some of them locked
 * against a higher price, and the side panel that backs the values up or restores them. Show reads
 * the values from the record, derives a stage from them, and lets that stage pick the price row,
 * the background, the tint and the chart's scale. Tapping a label changes m_lockIdList, and the
 * price is rebuilt from that list's length. The side panel borrows the tab's creature and value
 * list through m_resetPanel, so the tab must have shown a creature first. Requests leave here by
 * HTTP command.
 */
#include "client/creatures/growth/qv_ui_character_reset_panel.h"

#include <algorithm>

#include "client/battle/flow/qv_effect_property.h"
#include "client/config/creature_rules.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/growth/qv_ui_character_growth_panels.h"
#include "client/creatures/qv_character_red_point_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/growth/qv_ui_character_break_panel.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/events/messenger.h"
#include "platform/tween/tween.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using ResetItem = LocalDataProto::QVLocalCharacterResetInfo_ResetItem;

namespace {

constexpr const char* kOwner = "QVUICharacterResetPanel";

// Takes a localization key, not the text itself.
void Popup(const char* key) { QVPopupWindow::ShowPopupWindow(uikit::Localization::Get(key)); }

// How one stage looks: the scale goes to the chart node, the tint to the chart's material, and
// picture is the number in the background's file name, reset_value_N.png.
struct StageLook {
  float scale;
  std::array<float, 4> tint;
  int picture;
};

// Stages 1 to 12; any other stage uses the fallback.
const StageLook kStages[] = {
    {10.5f, {1, 0.94f, 0, 0.75f}, 1},     {7.1f, {0.33f, 0.96f, 0, 0.75f}, 2}, {5.5f, {0.25f, 0.82f, 1, 0.75f}, 3},
    {4.1f, {0.26f, 0.18f, 1, 0.75f}, 4},  {3.3f, {1, 0.6f, 0.09f, 0.75f}, 5},  {3.0f, {0.22f, 1, 0.68f, 0.75f}, 6},
    {1.7f, {1, 0.1f, 0.1f, 0.75f}, 7},    {1.45f, {1, 0.1f, 0.1f, 0.75f}, 7},  {1.2f, {1, 0.1f, 0.1f, 0.75f}, 7},
    {1.05f, {1, 0.1f, 0.1f, 0.75f}, 7},   {0.92f, {1, 0.1f, 0.1f, 0.75f}, 7},  {0.81f, {1, 0.1f, 0.1f, 0.75f}, 7},
};

// The range check keeps stage - 1 inside the table of 12 rows. Stage 8 reads index 7 and gets
// scale 1.45 with picture 7. Stage 13 falls through to scale 1, a fully transparent black tint and
// picture min(13, 7) = 7, while stage 0 gets picture 0.
StageLook LookOf(int32_t stage) {
  if (stage >= 1 && stage <= 12) return kStages[stage - 1];
  return {1.0f, {0, 0, 0, 0}, std::min(stage, 7)};
}

}  // namespace

// ---- the tab ----

void QVUICharacterResetPanel::Awake() {
  engine::GameObject* go = gameObject();
  m_abilityMode = go->Find("AbilityMode");
  m_resetItemNode = qvui::Part<uikit::UIGrid>(go, "AbilityMode/MatGrid");
  m_matItemPrefab = go->Find("AbilityMode/MatItem");
  m_resetBtn = go->Find("AbilityMode/ResetBtn");
  m_resetBtnRedPoint = go->Find("AbilityMode/ResetBtn/RedPoint");
  m_copyBtn = go->Find("AbilityMode/CopyBtn");
  m_questBtn = go->Find("AbilityMode/QuestBtn");
  m_rule = go->Find("Rule");
  m_ruleCloseBtn = go->Find("Rule/CloseBtn");
  m_meshNode = go->Find("AbilityMode/Chart");
  m_drawAblityPanel = qvui::Part<QVUICharacterDrawAblityLine>(go, "AbilityMode/Chart");
  m_resetAbilityBg = qvui::Part<uikit::UITexture>(go, "AbilityMode/Bg");
  m_copyValue = qvui::Part<QVCharacterCopyValue>(go, "CopyPanel");
  // The parent window is optional here. Without it the tab toggle's red dot stays unset, and
  // CheckResetRedPoint skips it.
  m_characterWindow = go->GetComponentInParent<QVCharacterWindow>();
  if (m_characterWindow) m_resetToggleRedPoint = m_characterWindow->gameObject()->Find("Tabs/ResetToggle/RedPoint");
  m_hpLabel = qvui::Part<uikit::UILabel>(go, "AbilityMode/HpLabel");
  m_magAttLabel = qvui::Part<uikit::UILabel>(go, "AbilityMode/MagAttLabel");
  m_magdefLabel = qvui::Part<uikit::UILabel>(go, "AbilityMode/MagDefLabel");
  m_speedLabel = qvui::Part<uikit::UILabel>(go, "AbilityMode/SpeedLabel");
  m_phydefLabel = qvui::Part<uikit::UILabel>(go, "AbilityMode/PhyDefLabel");
  m_phyAttLabel = qvui::Part<uikit::UILabel>(go, "AbilityMode/PhyAttLabel");
  // A layout with gaps is logged but doesn't stop the setup, so the other methods test these
  // handles again before using them.
  if (!m_resetItemNode || !m_matItemPrefab || !m_drawAblityPanel)
    engine::Debug::LogError(std::string(kOwner) + ": its layout lacks the cost grid, its template or the chart");
  // These back links are set by hand here. The backup panel's Show does nothing while its
  // m_resetPanel is null.
  if (m_drawAblityPanel) m_drawAblityPanel->m_characterWindow = m_characterWindow;
  if (m_copyValue) m_copyValue->m_resetPanel = this;

  m_effFinish = go->Find("AbilityMode/EffFinish");
  // AddLeftEff schedules AddRight by this string, so the name bound here and the one given to
  // Invoke must stay the same.
  BindMethod("AddRight", &QVUICharacterResetPanel::AddRight);
  qvui::OnClick(m_resetBtn.Get(), [this] { ResetListen(); });
  qvui::OnClick(m_copyBtn.Get(), [this] {
    if (m_abilityMode) m_abilityMode->SetActive(false);
    if (!m_copyValue) return;
    m_copyValue->gameObject()->SetActive(true);
    m_copyValue->Show();
  });
  qvui::OnClick(m_questBtn.Get(), [this] {
    if (m_rule) m_rule->SetActive(true);
  });
  qvui::OnClick(m_ruleCloseBtn.Get(), [this] {
    if (m_rule) m_rule->SetActive(false);
  });
  // The value labels double as the lock buttons. The type is captured by value, so each handler
  // keeps its own attribute after the loop has moved on.
  for (int32_t type : kChartTypes)
    if (uikit::UILabel* label = LabelOf(type)) qvui::OnClick(label->gameObject(), [this, type] { AddLockAttr(type); });
}

// The listener captures this, so OnDisable has to remove it under the same event and owner. The
// flag sent with the event directly becomes the visibility of the main view.
void QVUICharacterResetPanel::OnEnable() {
  events::Messenger::AddListener<bool>(QVMacro::E_PET_EMBLEM_CLOSE, this, [this](bool show) {
    if (m_abilityMode) m_abilityMode->SetActive(show);
  });
}

void QVUICharacterResetPanel::OnDisable() { events::Messenger::RemoveListener<bool>(QVMacro::E_PET_EMBLEM_CLOSE, this); }

// Maps an attribute type to its label. An unknown type gives null, and the callers treat that as
// nothing to draw or bind.
uikit::UILabel* QVUICharacterResetPanel::LabelOf(int32_t type) const {
  switch (type) {
    case 1: return m_hpLabel.Get();
    case 2: return m_phyAttLabel.Get();
    case 3: return m_phydefLabel.Get();
    case 4: return m_magAttLabel.Get();
    case 5: return m_magdefLabel.Get();
    case 6: return m_speedLabel.Get();
    default: return nullptr;
  }
}

// Reads the lock state back from the sprite. An empty string means that the label, its LockSprite
// child or the sprite component was not found.
std::string QVUICharacterResetPanel::LockSpriteOf(int32_t type) const {
  uikit::UILabel* label = LabelOf(type);
  engine::GameObject* lock = label ? label->gameObject()->FindChild("LockSprite") : nullptr;
  auto* sprite = lock ? lock->GetComponent<uikit::UISprite>() : nullptr;
  return sprite ? sprite->spriteName() : std::string();
}

// Changes only the picture of the lock; the lock itself is the entry in m_lockIdList, so callers
// must update both. The scale is assigned, not multiplied, so it stays 0.8 however often the
// sprite is swapped.
void QVUICharacterResetPanel::SetLockSprite(int32_t type, const char* name) {
  uikit::UILabel* label = LabelOf(type);
  engine::GameObject* lock = label ? label->gameObject()->FindChild("LockSprite") : nullptr;
  auto* sprite = lock ? lock->GetComponent<uikit::UISprite>() : nullptr;
  if (!sprite) return;
  sprite->set_spriteName(name);
  sprite->MakePixelPerfect();
  lock->transform().localScale = engine::Vector3{0.8f, 0.8f, 0};
}

// Clears the list and the sprites together so that they agree. It doesn't recompute the price;
// Show calls it before UpdateResetNeedMatsItems for that reason.
void QVUICharacterResetPanel::ReleaseLocks() {
  m_lockIdList.clear();
  for (int32_t type : kChartTypes) SetLockSprite(type, "unlock");
}

// Values are stored in kChartTypes order. SetCopyAbilityList uses the same order, which is what
// lets IsCopyAbility compare the two lists position by position. Without a record the list ends up
// empty.
void QVUICharacterResetPanel::SetAbilityList() {
  m_abilityList.clear();
  if (!m_characterSlotData || !m_characterSlotData->m_pbCharacter) return;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  for (int32_t type : kChartTypes) m_abilityList.push_back(mgr->GetPbCardAblity(*m_characterSlotData->m_pbCharacter, type));
}

// Expects the values in the order of this array: types 1, 4, 5, 6, 3, 2, not ascending type order.
// A shorter list leaves the remaining labels as they were, and values past the sixth are ignored.
void QVUICharacterResetPanel::SetAbilityLabel(const std::vector<int32_t>& values) {
  uikit::UILabel* labels[] = {m_hpLabel.Get(),    m_magAttLabel.Get(), m_magdefLabel.Get(),
                              m_speedLabel.Get(), m_phydefLabel.Get(), m_phyAttLabel.Get()};
  for (size_t i = 0; i < 6 && i < values.size(); ++i)
    if (labels[i]) labels[i]->set_text(std::to_string(values[i]));
}

// Returns the scale without applying it; Show puts it on m_meshNode. It falls as the stage rises,
// from 10.5 at stage 1 to 0.81 at stage 12.
float QVUICharacterResetPanel::SetDrawLineScale(int32_t stage) { return LookOf(stage).scale; }
std::array<float, 4> QVUICharacterResetPanel::StageTint(int32_t stage) { return LookOf(stage).tint; }
int QVUICharacterResetPanel::StagePicture(int32_t stage) { return LookOf(stage).picture; }

void QVUICharacterResetPanel::ApplyStageLook(int32_t stage) {
  const StageLook look = LookOf(stage);
  const std::string picture = "reset_value_" + std::to_string(look.picture) + ".png";
  if (m_resetAbilityBg) {
    // The texture is handed over by name. If the picture can't be loaded, the previous background
    // stays and a warning is logged.
    if (auto tex = QVFileUtils::CreateTextureFromFile(picture, false))
      m_resetAbilityBg->mainTexture = tex->name;
    else
      engine::Debug::LogWarning(std::string(kOwner) + ": no picture " + picture);
  }
  if (m_drawAblityPanel)
    if (auto* r = m_drawAblityPanel->gameObject()->GetComponent<QVRenderer>())
      if (QVMaterial* m = r->material()) m->color = look.tint;
}

// Called with firstShow for a fresh display and without it to refresh. The steps depend on each
// other: the record gives the values, the values give the stage, the stage gives the price row,
// and the price also needs the final lock count.
void QVUICharacterResetPanel::Show(const std::shared_ptr<QVUICharacterBaseItem>& item, bool firstShow) {
  if (!item || !item->m_pbCharacter) return;
  m_characterSlotData = item;
  SetAbilityList();
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const int32_t stage = mgr->GetResetAblityValueStage(m_abilityList, *item->m_pbCharacter);
  // A refresh drops the locks only when the stage has risen. With an old stage of 4, a reroll to
  // stage 5 releases them, while 4 or 3 keeps them for the next reroll.
  if (!firstShow && stage > m_oldResetStage) ReleaseLocks();
  m_oldResetStage = stage;
  m_resetInfo = mgr->GetCharacterResetInfo(stage);
  if (firstShow) ReleaseLocks();
  if (!m_resetInfo) {
    engine::Debug::LogWarning(std::string(kOwner) + ": no reset row for stage " + std::to_string(stage));
    return;
  }
  ApplyStageLook(stage);
  UpdateResetNeedMatsItems();
  const float s = SetDrawLineScale(stage);
  if (m_meshNode) m_meshNode->transform().localScale = engine::Vector3{s, s, 0};
  // The chart is redrawn only for reset type 0; the look and the price above are updated for the
  // other types too.
  if (m_resetType != 0 || !m_drawAblityPanel) return;
  m_drawAblityPanel->m_abilityList = m_abilityList;
  m_drawAblityPanel->SetAbilityPoint();
}

// Toggles the lock on one attribute and reprices the reroll. The sprites have three states:
// locked, unlock, and invalid_lock for the remaining attributes once the limit is reached.
void QVUICharacterResetPanel::AddLockAttr(int32_t type) {
  auto it = std::find(m_lockIdList.begin(), m_lockIdList.end(), type);
  if (it != m_lockIdList.end()) {
    m_lockIdList.erase(it);
    // Dropping one lock brings the count under the limit, so the attributes marked invalid_lock
    // become available again and must be repainted along with the one just released.
    for (int32_t t : kChartTypes)
      if (std::find(m_lockIdList.begin(), m_lockIdList.end(), t) == m_lockIdList.end()) SetLockSprite(t, "unlock");
    UpdateResetNeedMatsItems();
    return;
  }
  // This test comes after the release branch, so at the limit a locked attribute can still be
  // unlocked, and only a further lock is refused.
  if (static_cast<int>(m_lockIdList.size()) >= CST_MAX_LOCK_COUNT) {
    Popup("RESET_TIP_02");
    return;
  }
  m_lockIdList.push_back(type);
  SetLockSprite(type, "locked");
  if (static_cast<int>(m_lockIdList.size()) == CST_MAX_LOCK_COUNT)
    for (int32_t t : kChartTypes)
      if (std::find(m_lockIdList.begin(), m_lockIdList.end(), t) == m_lockIdList.end()) SetLockSprite(t, "invalid_lock");
  UpdateResetNeedMatsItems();
}

// Merges entries with the same item id by adding their amounts, keeping the order of first
// appearance. Entries 7 x2, 9 x1, 7 x3 become 7 x5, 9 x1. The input list is left unchanged.
std::vector<ResetItem> QVUICharacterResetPanel::GetNoneSameItemId(const std::vector<ResetItem>& list) {
  std::vector<ResetItem> out;
  for (const ResetItem& e : list) {
    auto it = std::find_if(out.begin(), out.end(), [&](const ResetItem& o) { return o.m_itemId == e.m_itemId; });
    if (it == out.end()) {
      ResetItem copy;
      copy.m_itemId = e.m_itemId;
      copy.m_itemAmount = e.m_itemAmount;
      out.push_back(copy);
    } else {
      it->m_itemAmount += e.m_itemAmount;
    }
  }
  return out;
}

void QVUICharacterResetPanel::UpdateResetNeedMatsItems() {
  if (!m_resetInfo) return;
  const size_t n = m_lockIdList.size();
  // The lock lists are indexed by lock count minus one, and n is unsigned, so n - 1 would wrap
  // around at zero locks. With three locks a list of two entries is reported, since index 2 is
  // past its end; an empty list is passed over silently.
  if (n >= 1)
    for (const auto* list : {&m_resetInfo->m_lockItemList, &m_resetInfo->m_lockItemList2, &m_resetInfo->m_lockItemList3})
      if (n - 1 >= list->size() && !list->empty())
        engine::Debug::LogWarning(std::string(kOwner) + ": a lock cost list has no entry for " + std::to_string(n) +
                                  " locks; nothing added");
  // The price the server takes.
  std::vector<ResetItem> costs;
  for (const auto& [itemId, amount] : ConfigLookup::RerollCost(*m_resetInfo, n)) {
    ResetItem& e = costs.emplace_back();
    e.m_itemId = itemId;
    e.m_itemAmount = amount;
  }
  // The old cells are destroyed at once, not later, so they are gone before the grid is filled and
  // laid out again below.
  for (auto& h : m_resetItemList)
    if (h) engine::DestroyImmediate(h->gameObject());
  m_resetItemList.clear();
  // Both restart at 0: a list without gold asks no gold.
  m_costCrystal = 0;
  m_costGoldNum = 0;
  if (!m_matItemPrefab || !m_resetItemNode) return;
  const std::vector<ResetItem> merged = GetNoneSameItemId(costs);
  // Plain assignment is enough because the list is merged: gold or crystal occurs at most once
  // here, already with its total. ResetListen checks these two totals before sending.
  for (const ResetItem& e : merged) {
    if (e.m_itemId == kGold) m_costGoldNum = e.m_itemAmount;
    if (e.m_itemId == kCrystal) m_costCrystal = e.m_itemAmount;
  }
  FillCostCells(merged, m_matItemPrefab.Get(), m_resetItemNode->gameObject(), m_resetItemList);
  m_resetItemNode->Reposition();
}

bool QVUICharacterResetPanel::IsMaxStageMax() const {
  if (!m_characterSlotData || !m_characterSlotData->m_pbCharacter) return false;
  // The server refuses a reroll there by the same rule.
  return ConfigLookup::ValuesAtTop(QVCharacterDataMgr::SharedInstance()->Table(), m_abilityList);
}

void QVUICharacterResetPanel::ResetListen() {
  if (!m_characterSlotData || !m_characterSlotData->m_pbCharacter) return;
  // Gold first: its purchase window opens even at the top stage.
  const bool atTop = IsMaxStageMax();
  // The checks stop at the first failure, so with too little gold the crystal check isn't run.
  // IsMaxStageMax was evaluated beforehand, so the top-stage message below appears even when the
  // gold check has failed.
  if (QVItemDataMgr::IsCostGoldEnough(m_costGoldNum) && QVItemDataMgr::IsCrystalEnough(m_costCrystal) && !atTop) {
    protocol::CardResetIndividualAbilityCS req;
    // The request carries the creature and the locked types in the order they were tapped, but no
    // price.
    req.cardId = m_characterSlotData->GetSerId();
    req.lockAttrs = m_lockIdList;
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_CHARACTER_RESET_1410), req, true);
    m_oldPowerValue = QVTeamsData::SharedInstance()->GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE);
    return;
  }
  if (atTop) Popup("ABLITY_VALUE6");
}

// Runs the callback immediately and also keeps it. AddRight doesn't clear it, so a later
// AddLeftEff runs the same callback once more.
void QVUICharacterResetPanel::AddResetEff(std::function<void()> finish) {
  m_finishCallBack = std::move(finish);
  if (m_finishCallBack) m_finishCallBack();
}

// The effect lives for 2 seconds, but the stored callback already fires after 0.5. The Invoke
// stands outside the if, so the callback still comes when the effect couldn't be created.
void QVUICharacterResetPanel::AddLeftEff() {
  if (engine::GameObject* eff = QVEffectProperty::CreateUiEffect(gameObject(), "Effects/UI/VX_Eff_UIEff_VxUI_Individual04")) {
    eff->transform().localPosition = engine::Vector3{-634, 79, 0};
    QVGOKillSelf::Create(eff, 2.0f);
  }
  Invoke("AddRight", 0.5f);
}

void QVUICharacterResetPanel::AddRight() {
  if (m_finishCallBack) m_finishCallBack();
}

void QVUICharacterResetPanel::EffFly(engine::GameObject* eff) {
  if (!eff || !m_effFinish) return;
  const engine::Vector3 from = eff->transform().position();
  const engine::Vector3 a{from.x + engine::Random::Range(-0.3f, 0.3f), from.y + engine::Random::Range(0.2f, 0.5f), from.z};
  const engine::Vector3 b{from.x + engine::Random::Range(-0.3f, 0.3f), from.y + engine::Random::Range(0.5f, 0.8f), from.z};
  tween::PathMove::Options options;
  options.time = 0.4f;
  options.easeType = tween::EaseType::linear;
  tween::PathMove::MoveTo(eff, {a, b, m_effFinish->transform().position()}, options);
  // The flight takes 0.4 seconds, so the object outlives its arrival by about 0.1. A longer flight
  // needs a longer life here too, or the effect vanishes on the way.
  QVGOKillSelf::Create(eff, 0.5f);
}

// One check drives both dots, the one on the button and the one on the tab toggle, so they can't
// disagree. The broadcasts then tell listeners elsewhere, the second one passing the card along.
void QVUICharacterResetPanel::CheckResetRedPoint(const protocol::Card& card) {
  const bool on = QVCharacterRedPointDataMgr::GetInstance()->CheckSelfValueRedPoint(card);
  if (m_resetBtnRedPoint) m_resetBtnRedPoint->SetActive(on);
  if (m_resetToggleRedPoint) m_resetToggleRedPoint->SetActive(on);
  events::Messenger::Broadcast(QVMacro::CST_UPDATE_SPRITE_BTN_RED);
  events::Messenger::Broadcast<protocol::Card>(QVMacro::CST_UPDATE_FIELD_CARD_RED, card);
}

// ---- the backup panel ----

void QVCharacterCopyValue::Awake() {
  engine::GameObject* go = gameObject();
  m_closeBtn = go->Find("CloseBtn");
  m_copyValueBtn = go->Find("CopyBtn");
  m_restoreValueBtn = go->Find("RestoreBtn");
  m_currMode = go->Find("CurrMode");
  m_copyMode = go->Find("CopyMode");
  m_currMeshMode = go->Find("CurrMode/Chart");
  m_copyMeshMode = go->Find("CopyMode/Chart");
  m_nullCopyState = go->Find("NullCopyState");
  m_copyAbilityLabel = go->Find("CopyAbilityLabel");
  qvui::OnClick(m_closeBtn.Get(), [this] { CloseListen(); });
  qvui::OnClick(m_copyValueBtn.Get(), [this] { CopyListen(); });
  qvui::OnClick(m_restoreValueBtn.Get(), [this] { RestoreListen(); });
}

QVCharacterResetValueMgr* QVCharacterCopyValue::CurrChart() const {
  return m_currMeshMode ? m_currMeshMode->GetComponent<QVCharacterResetValueMgr>() : nullptr;
}

QVCharacterRestoreValueMgr* QVCharacterCopyValue::CopyChart() const {
  return m_copyMeshMode ? m_copyMeshMode->GetComponent<QVCharacterRestoreValueMgr>() : nullptr;
}

// Draws the tab's present values on one chart and the backed-up values on the other. An empty
// history means that no backup exists, and the second chart is then drawn from zeros.
void QVCharacterCopyValue::Show() {
  if (!m_resetPanel) return;
  m_characterSlotData = m_resetPanel->m_characterSlotData;
  if (QVCharacterResetValueMgr* curr = CurrChart()) {
    curr->m_abilityList = m_resetPanel->m_abilityList;
    curr->SetAbilityPoint();
  }
  if (!m_characterSlotData || !m_characterSlotData->m_pbCharacter ||
      m_characterSlotData->m_pbCharacter->individualAbilitiesHistory.empty()) {
    NullCopyState();
    return;
  }
  SetCopyActive(true);
  SetCopyAbilityList();
  if (QVCharacterRestoreValueMgr* copy = CopyChart()) {
    copy->m_abilityList = m_copyAblityList;
    copy->SetAbilityPoint();
  }
}

// The notice for a missing backup is the opposite of the restore button and the backup label, so
// switching them together keeps the panel consistent.
void QVCharacterCopyValue::SetCopyActive(bool on) {
  if (m_nullCopyState) m_nullCopyState->SetActive(!on);
  if (m_restoreValueBtn) m_restoreValueBtn->SetActive(on);
  if (m_copyAbilityLabel) m_copyAbilityLabel->SetActive(on);
}

void QVCharacterCopyValue::SetCopyAbilityList() {
  m_copyAblityList.clear();
  if (!m_characterSlotData || !m_characterSlotData->m_pbCharacter) return;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  for (int32_t type : QVUICharacterResetPanel::kChartTypes)
    m_copyAblityList.push_back(mgr->GetPbCardCopyAblity(*m_characterSlotData->m_pbCharacter, type));
}

void QVCharacterCopyValue::NullCopyState() {
  SetCopyActive(false);
  if (QVCharacterRestoreValueMgr* copy = CopyChart()) {
    // The zeros match the length of the current list, so IsCopyAbility gets as far as comparing
    // values, and a first backup of nonzero values counts as a change.
    copy->m_abilityList.assign(m_resetPanel ? m_resetPanel->m_abilityList.size() : 0, 0);
    copy->SetAbilityPoint();
  }
}

// True means that the two lists differ, or can't be compared, and so the request may go out. {10,
// 20} against {10, 25} gives true; two identical, non-empty lists give false.
bool QVCharacterCopyValue::IsCopyAbility() const {
  const QVCharacterResetValueMgr* curr = CurrChart();
  const QVCharacterRestoreValueMgr* copy = CopyChart();
  if (!curr || !copy) return true;
  const auto& a = curr->m_abilityList;
  const auto& b = copy->m_abilityList;
  // Two empty lists count as different.
  if (a.size() != b.size() || a.empty()) return true;
  return a != b;
}

// Undoes what the tab's copy button did: this panel is hidden, the main view comes back, and the
// tab's chart is redrawn from the tab's own list.
void QVCharacterCopyValue::CloseListen() {
  gameObject()->SetActive(false);
  if (!m_resetPanel) return;
  if (m_resetPanel->m_abilityMode) m_resetPanel->m_abilityMode->SetActive(true);
  QVUICharacterDrawAblityLine* chart = QVUICharacterDrawAblityLine::GetInstance();
  chart->m_abilityList = m_resetPanel->m_abilityList;
  chart->SetAbilityPoint();
}

// Shared by backup and restore. Both are pointless when the lists are equal, so that case ends
// with the message under sameKey. Any id other than 1426 is sent with the restore request's body.
void QVCharacterCopyValue::Send(int32_t msgId, const char* sameKey) {
  if (!IsCopyAbility()) {
    Popup(sameKey);
    return;
  }
  if (!m_characterSlotData) return;
  if (msgId == ToInt(ProtocolId::E_COPY_ABILITY_1426)) {
    protocol::BackupIndividualAbilitiesCS req;
    req.cardId = m_characterSlotData->GetSerId();
    HttpMgr::HttpCmdRequest(msgId, req, true);
  } else {
    protocol::RestoreIndividualAbilitiesCS req;
    req.cardId = m_characterSlotData->GetSerId();
    HttpMgr::HttpCmdRequest(msgId, req, true);
  }
}

// The comparison happens in Send, after the player confirms, so the question appears even when the
// values already match the backup. Cancelling does nothing.
void QVCharacterCopyValue::CopyListen() {
  QVQueryWindow::ShowQueryWindow(uikit::Localization::Get("VALUE_COPY"), uikit::Localization::Get("IS_VALUE_COPY"),
                                 uikit::Localization::Get("CONFIRM"), uikit::Localization::Get("CANCEL"),
                                 [this] { Send(ToInt(ProtocolId::E_COPY_ABILITY_1426), "COPYED"); }, [] {});
}

// Same flow as CopyListen with the restore id and its own message for equal values.
void QVCharacterCopyValue::RestoreListen() {
  QVQueryWindow::ShowQueryWindow(uikit::Localization::Get("VALUE_RESTORE"), uikit::Localization::Get("IS_VALUE_RESTORE"),
                                 uikit::Localization::Get("CONFIRM"), uikit::Localization::Get("CANCEL"),
                                 [this] { Send(ToInt(ProtocolId::E_RESTORE_ABILITY_1427), "RESTOREED"); }, [] {});
}
