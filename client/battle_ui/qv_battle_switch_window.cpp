/*
 * Runs a modal choice of one creature and reports it through the callbacks the opener passed in.
 * AskSwitch builds the window while the switch UI is open, the window fills a grid with candidate
 * rows, and a tap on a row comes back to the window to show that creature's skills. The replace
 * button then confirms the creature the skill panel holds, and closing cancels. CloseWindow,
 * ReplaceEvent and Dismiss all pass through Finish, which lets only the first of them act. The
 * same rows also serve the item-use window: a row that carries an item uses it instead of asking
 * for a switch.
 */
#include "client/battle_ui/qv_battle_switch_window.h"

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle_ui/qv_battle_party_list.h"
#include "client/battle_ui/qv_battle_ui_widgets.h"
#include "client/battle_ui/qv_show_skill_window.h"
#include "client/battle_ui/qv_ui_character_use_item_window.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/items/qv_item.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_framework.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

using qvui::Get;
using events::Messenger;
using L = uikit::Localization;

namespace {

// One handle shared by the whole program, naming the latest window made. It is read through
// Current(), which also checks that the window has not finished.
engine::Handle<QVUICharacterChangeWindow>& OpenWindow() {
  static engine::Handle<QVUICharacterChangeWindow> window;
  return window;
}

QVUICharacterChangeWindow* NewWindow() {
  auto* window = qvui::CreateOverlayWindow<QVUICharacterChangeWindow>(QVUICharacterChangeWindow::kAsset,
                                                                          "QVUICharacterChangeWindow");
  if (!window) return nullptr;
  OpenWindow() = window;
  return window;
}

// Drops the clicked object, which the actions here don't need. A layout without the button is
// accepted: nothing is bound and the window still works otherwise.
void Bind(engine::GameObject* button, std::function<void()> action) {
  if (!button) return;
  qvui::OnClick(button, [action = std::move(action)](engine::GameObject*) { action(); });
}

}  // namespace

// ---- candidate row ----

void QVUICharacterItemUsingListItem::Awake() {
  QVUICharacterListItem::Awake();
  engine::GameObject* go = gameObject();
  m_lvLabel = qvui::Get<uikit::UILabel>(go, "LvLabel");
  m_statusSprite = qvui::Get<uikit::UISprite>(go, "StatusSprite");
  m_upDownSprite = qvui::Get<uikit::UISprite>(go, "UpDownSprite");
}

QVUICharacterItemUsingListItem* QVUICharacterItemUsingListItem::Create(QVCharacterEntity* entity,
                                                                       std::shared_ptr<QVUIItemBaseItem> itemInfo,
                                                                       engine::GameObject* parent,
                                                                       QVCharacterEntity* enemyEntity) {
  engine::GameObject* tpl = engine::Resources::Load(kAsset);
  if (!tpl || !entity) {
    engine::Debug::LogError(std::string("QVUICharacterItemUsingListItem: no layout ") + kAsset + " or no creature");
    return nullptr;
  }
  engine::GameObject* go = qvui::CopyUnder(tpl, parent, tpl->name());
  if (!go) return nullptr;
  auto* row = go->GetComponent<QVUICharacterItemUsingListItem>();
  if (!row) {
    engine::Debug::LogError("QVUICharacterItemUsingListItem: its layout has no row component");
    // The copy is already under the grid, so it has to go at once, or the Reposition that follows
    // would leave a place for it.
    engine::DestroyImmediate(go);
    return nullptr;
  }
  row->Show(entity, std::move(itemInfo), enemyEntity);
  return row;
}

void QVUICharacterItemUsingListItem::Show(QVCharacterEntity* entity, std::shared_ptr<QVUIItemBaseItem> itemInfo,
                                          QVCharacterEntity* enemyEntity) {
  // The fields are set before the null check, so a row shown without a creature holds a null
  // entity and OnClickHandler ignores its taps.
  m_entity = entity;
  m_enemyEntity = enemyEntity;
  m_currItemInfo = std::move(itemInfo);
  if (!entity) return;
  QVUICharacterListItem::Show(entity);
  // The portrait shows the level already.
  if (uikit::UILabel* lv = m_lvLabel.Get()) lv->gameObject()->SetActive(false);
  qvui::SetSprite(m_statusSprite.Get(), battle_ui::SlotStatusSprite(battle_ui::SlotStateOf(entity), entity));
  // Without an opponent there is nothing to compare with, and the hint sprite stays as the layout
  // has it. With one, an empty hint hides the sprite, and any other hint names the sprite to show.
  if (!enemyEntity || !m_upDownSprite) return;
  const std::string hint = battle_ui::ElementHintSprite(entity, enemyEntity);
  m_upDownSprite->gameObject()->SetActive(!hint.empty());
  if (!hint.empty()) m_upDownSprite->set_spriteName(hint);
}

void QVUICharacterItemUsingListItem::OnClickHandler() {
  QVCharacterEntity* entity = m_entity.Get();
  if (!entity) return;
  // The item decides the row's role: rows made by the switch window pass null here and go on to
  // the switch check below.
  if (m_currItemInfo) {
    UseItem();
    return;
  }
  // The battle's refusal is shown as it comes and the list stays open, so the player can tap
  // another row. A creature that passes is not switched in yet: only the replace button confirms
  // it.
  if (const std::optional<std::string> refusal = QVBattleEntityManager::SwitchInRefusal(entity, false, true)) {
    QVPopupWindow::ShowPopupWindow(*refusal);
    return;
  }
  if (auto* window = gameObject()->GetComponentInParent<QVUICharacterChangeWindow>())
    window->ShowSkillPanel(entity, nullptr, m_enemyEntity.Get());
}

void QVUICharacterItemUsingListItem::UseItem() {
  QVCharacterEntity* entity = m_entity.Get();
  // A copy of the pointer keeps the item alive after the window has been told to close, when the
  // row and its members may go too.
  std::shared_ptr<QVUIItemBaseItem> item = m_currItemInfo;
  if (!entity || !item || !item->m_localItem) return;
  // Checked before the use type, so under this effect neither the skill chooser nor the use is
  // reached and the item window stays open.
  if (entity->IsExistBuffer(kEmbargo)) {
    QVGameUtils::ShowBattleTips(L::Format("BATTLE_TIP_0032", uikit::EscapeMarkup(entity->m_characterName)), nullptr, entity);
    return;
  }
  const LocalDataProto::QVLocalItemInfo& info = *item->m_localItem;
  int32_t useType = 0;
  if (info.m_useType == QVItem::E_STATUS) {
    useType = QVItem::E_STATUS;
  } else if (info.m_useType == QVItem::E_HP_PP) {
    const auto& effect = info.m_medicineEffectInfo;
    // A missing effect counts as no HP recovery. For example, an effect below E_STATIC that
    // restores PP to a single skill gives noHp true and allSkills false, so the chooser opens. If
    // it also restores HP, or covers all skills, it is used at once on the creature.
    const bool noHp = !effect || effect->m_hpCoverType < QVItem::HpCoverType::E_STATIC;
    const bool allSkills = effect && effect->m_ppCoverType == QVItem::PPRecoverType::E_ALL_SKILL;
    if (noHp && !allSkills) {
      // The player picks the skill first.
      if (auto* window = gameObject()->GetComponentInParent<QVUICharacterUseItemWindow>())
        window->ShowSkillPanel(entity, item);
      return;
    }
    useType = QVItem::E_HP_PP;
  } else {
    // Other use types do nothing on a tap, and the window stays open.
    return;
  }
  // The window goes before the use, so the row takes no second tap.
  if (auto* window = gameObject()->GetComponentInParent<QVUICharacterUseItemWindow>()) window->CloseWindow();
  entity->UseItem(*item, useType, true);
}

// ---- skill panel ----

void QVUICharacterUseItemSkillPanel::Awake() {
  m_gridCS = qvui::Get<uikit::UIGrid>(gameObject(), "Grid");
  m_skillItem = qvui::At(gameObject(), "SkillItem");
  m_nameLabel = qvui::Get<uikit::UILabel>(gameObject(), "NameLabel");
  if (m_skillItem) m_skillItem->SetActive(false);
}

void QVUICharacterUseItemSkillPanel::Show(QVCharacterEntity* entity, std::shared_ptr<QVUIItemBaseItem> itemInfo,
                                          bool noTouch, QVCharacterEntity* opponentEntity) {
  // Set before the layout check because ReplaceEvent reads it as the chosen creature, so the
  // choice holds even when no rows can be drawn.
  m_currEntity = entity;
  if (!m_gridCS || !m_skillItem) {
    engine::Debug::LogError("QVUICharacterUseItemSkillPanel: no row template or grid in its layout");
    return;
  }
  // Destroying a child changes the grid's own list, so the loop walks a copy. The removal is
  // immediate so that Reposition and Rows see only the new rows.
  for (engine::GameObject* child : std::vector<engine::GameObject*>(m_gridCS->gameObject()->children()))
    engine::DestroyImmediate(child);
  if (!entity) return;
  qvui::SetText(m_nameLabel.Get(), uikit::EscapeMarkup(entity->m_characterName));
  int shown = 0;
  for (const auto& skill : entity->m_activeSkillInfoList) {
    // Empty entries take no row number: a list of skill, null, skill gives skillItem00 and
    // skillItem01. After kMaxRows rows the rest are passed over.
    if (!skill || shown == kMaxRows) continue;
    engine::GameObject* go =
        qvui::CopyUnder(m_skillItem.Get(), m_gridCS->gameObject(), fmt::format("skillItem{:02d}", shown++));
    // Turns off the colliders of inactive children as well, so a part that is shown later takes no
    // touch either.
    if (noTouch)
      for (auto* collider : go->GetComponentsInChildren<uikit::BoxCollider>(true)) collider->set_enabled(false);
    // The template decides the kind of row: a chooser row gets the item and the creature to use it
    // on, a plain row only displays the skill.
    if (auto* chooser = go->GetComponent<QVUICharacterUseItemSkillItem>())
      chooser->Show(entity, skill, itemInfo, opponentEntity);
    else if (auto* row = go->GetComponent<QVShowSkillItem>())
      row->Fill(*skill, opponentEntity);
  }
  m_gridCS->Reposition();
}

// Reads the grid's children each time instead of keeping a list, so the result follows whatever
// the last Show built.
std::vector<QVShowSkillItem*> QVUICharacterUseItemSkillPanel::Rows() const {
  return qvui::ChildrenWith<QVShowSkillItem>(m_gridCS ? m_gridCS->gameObject() : nullptr);
}

// ---- window ----

void QVUICharacterChangeWindow::Awake() {
  engine::GameObject* go = gameObject();
  m_camera = qvui::At(go, "Camera");
  m_gridCS = qvui::Get<uikit::UIGrid>(go, "Camera/VxListPanel/Grid");
  m_vxListPanel = qvui::At(go, "Camera/VxListPanel");
  m_closeBtn = qvui::At(go, "Camera/CloseBtn");
  m_skillPanelCS = qvui::Get<QVUICharacterUseItemSkillPanel>(go, "Camera/SkillPanel");
  m_skillPanelCloseBtn = qvui::At(go, "Camera/SkillPanel/CloseBtn");
  m_skillPanelReplaceBtn = qvui::At(go, "Camera/SkillPanel/ReplaceBtn");
  Bind(m_closeBtn.Get(), [this] { CloseWindow(); });
  Bind(m_skillPanelCloseBtn.Get(), [this] { CloseSkillPanel(); });
  Bind(m_skillPanelReplaceBtn.Get(), [this] { ReplaceEvent(); });
  // The listener captures this, so it must be removed in OnDestroy, or a later timeout message
  // would call into a destroyed window.
  Messenger::AddListener<>(QVMacro::RTP_OP_TIME_OUT, this, [this] { RealPvpOpTimeOutProc(); });
  if (m_camera) QVUIPopupAnimation::Create(m_camera.Get(), nullptr);
}

void QVUICharacterChangeWindow::OnDestroy() { Messenger::RemoveListener<>(QVMacro::RTP_OP_TIME_OUT, this); }

QVUICharacterChangeWindow* QVUICharacterChangeWindow::Current() {
  QVUICharacterChangeWindow* window = OpenWindow().Get();
  // The finished flag is needed besides the handle, because a window that has answered may still
  // exist until the engine removes it.
  return window && !window->m_finished ? window : nullptr;
}

QVUICharacterChangeWindow* QVUICharacterChangeWindow::Create(QVCharacterEntity* src, const EntityList& entityList,
                                                             ConfirmCallBack confirm, CancelCallBack cancel,
                                                             QVCharacterEntity* enemyEntity,
                                                             QVCharacterEntity* batonPassEntity) {
  QVUICharacterChangeWindow* window = NewWindow();
  // Show uses the handles that Awake looks up, so the window must be awake by now. On null neither
  // callback is called here, and the caller has to answer for itself.
  if (window) window->Show(src, entityList, std::move(confirm), std::move(cancel), enemyEntity, batonPassEntity);
  return window;
}

QVUICharacterChangeWindow* QVUICharacterChangeWindow::Create(QVCharacterEntity* src, QVCharacterEntity* destEntity,
                                                             ConfirmCallBack confirm, CancelCallBack cancel,
                                                             QVCharacterEntity* enemyEntity) {
  QVUICharacterChangeWindow* window = NewWindow();
  if (window) window->ShowSkillPanelOnly(src, destEntity, std::move(confirm), std::move(cancel), enemyEntity);
  return window;
}

void QVUICharacterChangeWindow::Show(QVCharacterEntity* src, const EntityList& entityList, ConfirmCallBack confirm,
                                     CancelCallBack cancel, QVCharacterEntity* enemyEntity,
                                     QVCharacterEntity* batonPassEntity) {
  // The callbacks are stored before the grid check, so a window without a grid can still be closed
  // with an answer.
  m_confirmCallBack = std::move(confirm);
  m_cancelCallBack = std::move(cancel);
  m_srcEntity = src;
  m_batonPassEntity = batonPassEntity;
  // A Baton Pass must hand over: no way out of the choice.
  if (batonPassEntity) qvui::Show(m_closeBtn.Get(), false);
  if (!m_gridCS) {
    engine::Debug::LogError("QVUICharacterChangeWindow: no candidate grid in its layout");
    return;
  }
  for (QVCharacterEntity* entity : entityList)
    QVUICharacterItemUsingListItem::Create(entity, nullptr, m_gridCS->gameObject(), enemyEntity);
  m_gridCS->Reposition();
}

void QVUICharacterChangeWindow::ShowSkillPanelOnly(QVCharacterEntity* src, QVCharacterEntity* destEntity,
                                                   ConfirmCallBack confirm, CancelCallBack cancel,
                                                   QVCharacterEntity* enemyEntity) {
  m_confirmCallBack = std::move(confirm);
  m_cancelCallBack = std::move(cancel);
  m_srcEntity = src;
  // There is no list to go back to in this form, so the flag makes the panel's close button close
  // the whole window and cancel.
  m_isShowSkillPanelOnly = true;
  ShowSkillPanel(destEntity, nullptr, enemyEntity);
}

void QVUICharacterChangeWindow::ShowSkillPanel(QVCharacterEntity* entity, std::shared_ptr<QVUIItemBaseItem> itemInfo,
                                               QVCharacterEntity* opponentEntity) {
  // The single-creature form comes here without the row's SwitchInRefusal check, so a fainted
  // creature has to be turned away here too.
  if (!entity || entity->IsDead()) {
    QVPopupWindow::ShowPopupWindow(L::Get("BATTLE_TIP_004"));
    return;
  }
  qvui::Show(m_vxListPanel.Get(), false);
  if (!m_skillPanelCS) {
    engine::Debug::LogError("QVUICharacterChangeWindow: no skill panel in its layout");
    return;
  }
  m_skillPanelCS->gameObject()->SetActive(true);
  // Touches are off because the skills are only for reading here; the choice is made with the
  // replace button.
  m_skillPanelCS->Show(entity, std::move(itemInfo), true, opponentEntity);
}

bool QVUICharacterChangeWindow::IsSkillPanelShown() const {
  return m_skillPanelCS && m_skillPanelCS->gameObject()->activeSelf();
}

std::vector<QVUICharacterItemUsingListItem*> QVUICharacterChangeWindow::Rows() const {
  return qvui::ChildrenWith<QVUICharacterItemUsingListItem>(m_gridCS ? m_gridCS->gameObject() : nullptr);
}

// The window is marked gone before any callback runs, so a callback may open
// another one.
bool QVUICharacterChangeWindow::Finish() {
  // A second tap, or a timeout after an answer, stops here, so confirm and cancel can't both run.
  if (m_finished) return false;
  m_finished = true;
  engine::Destroy(gameObject());
  return true;
}

void QVUICharacterChangeWindow::CloseWindow() {
  if (!Finish()) return;
  // Moved to a local so the function being run doesn't live inside a window that is on its way
  // out.
  CancelCallBack cancel = std::move(m_cancelCallBack);
  if (cancel) cancel(m_srcEntity.Get());
}

void QVUICharacterChangeWindow::CloseSkillPanel() {
  if (m_isShowSkillPanelOnly) {
    CloseWindow();
    return;
  }
  if (m_skillPanelCS) m_skillPanelCS->gameObject()->SetActive(false);
  qvui::Show(m_vxListPanel.Get(), true);
}

void QVUICharacterChangeWindow::ReplaceEvent() {
  if (!Finish()) return;
  ConfirmCallBack confirm = std::move(m_confirmCallBack);
  // Still reads the panel after Finish, which relies on engine::Destroy leaving the objects usable
  // until this call is over. An immediate destroy in Finish would break it.
  QVCharacterEntity* chosen = m_skillPanelCS ? m_skillPanelCS->m_currEntity.Get() : nullptr;
  if (confirm) confirm(m_srcEntity.Get(), chosen, m_batonPassEntity.Get());
}

// When time runs out the window closes and neither callback is called, so whoever opened it must
// not wait for an answer in that case.
void QVUICharacterChangeWindow::RealPvpOpTimeOutProc() { Dismiss(); }

void QVUICharacterChangeWindow::Dismiss() { Finish(); }

// ---- the screen's part ----

namespace battle_ui {

namespace {

bool& SwitchUiOpen() {
  static bool open = false;
  return open;
}

}  // namespace

void RegisterSwitchWindowKinds() {
  using engine::ComponentRegistry;
  // The first kind stands for the whole group, so a kind added here must be registered in this
  // same block, and nothing else should register this name before it.
  if (ComponentRegistry::IsRegistered("QVUICharacterChangeWindow")) return;
  ComponentRegistry::Register<QVUICharacterChangeWindow>("QVUICharacterChangeWindow");
  ComponentRegistry::Register<QVUICharacterItemUsingListItem>("QVUICharacterItemUsingListItem");
  ComponentRegistry::Register<QVUICharacterUseItemSkillPanel>("QVUICharacterUseItemSkillPanel");
  ComponentRegistry::Register<QVUICharacterBattleSlot>("QVUICharacterBattleSlot");
  ComponentRegistry::Register<QVBattleVxListPanel>("QVBattleVxListPanel");
  ComponentRegistry::Register<QVShowSkillWindow>("QVShowSkillWindow");
  ComponentRegistry::Register<QVShowSkillItem>("QVShowSkillItem");
}

void OpenSwitchUi() {
  // The kinds come first, so that a request made as soon as the flag is set finds its components
  // registered.
  RegisterSwitchWindowKinds();
  SwitchUiOpen() = true;
}

bool AskSwitch(QVCharacterEntity* src, const std::vector<QVCharacterEntity*>& creatures,
               QVUICharacterChangeWindow::ConfirmCallBack confirm, QVUICharacterChangeWindow::CancelCallBack cancel,
               QVCharacterEntity* opponent, QVCharacterEntity* batonPassSource) {
  // False means the request was not taken and no callback will run, so the caller has to decide in
  // another way.
  if (!SwitchUiOpen()) return false;
  // The callbacks are passed as copies, not moved, because the fallback below still needs them
  // when no window comes up.
  if (QVUICharacterChangeWindow::Create(src, creatures, confirm, cancel, opponent, batonPassSource)) return true;
  // No window to ask: answer as a declined choice so the battle goes on.
  if (cancel) cancel(src);
  else if (confirm) confirm(src, nullptr, batonPassSource);
  // True means the request was taken, not that an answer is still to come: the fallback has
  // answered already, and a window closed by a timeout or by CloseSwitchUi never answers.
  return true;
}

void CloseSwitchUi() {
  // The flag drops first, so new requests are refused from here on. Dismiss then closes the open
  // window without calling back into a battle whose screen is going away.
  SwitchUiOpen() = false;
  if (QVUICharacterChangeWindow* window = QVUICharacterChangeWindow::Current()) window->Dismiss();
}

}  // namespace battle_ui
