/*
 * Create builds the window from its asset and calls Show, which reads level and AP from the player
 * and the per-level figures from the level table, writes the labels, and leaves the feature area
 * to SetState and FillIcons. The widgets are reached through handles that Awake looks up, so Awake
 * has to run before Show; a widget that was not found is skipped. A shared flag is true from Show
 * until Close, and Close also hands control to the task controller when afterTaskDialog is set.
 */
#include "client/city/qv_user_account_upgrade_window.h"

#include "client/city/qv_task_controller.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/tween/tween.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"

// Made on the first call and shared until the program ends; the pointer is not the caller's to
// delete.
QVAccountUpgradeData* QVAccountUpgradeData::GetInstance() {
  static QVAccountUpgradeData instance;
  return &instance;
}

engine::GameObject* QVUserAccountUpgradeWindow::Create() {
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVUserAccountUpgradeWindow");
  if (!go) return nullptr;
  go->transform().SetPosition({-120, 120, 120});
  auto* window = go->GetComponent<QVUserAccountUpgradeWindow>();
  // An asset that already carries the component keeps it, and no second one is added.
  if (!window) window = go->AddComponent<QVUserAccountUpgradeWindow>();
  window->Show();
  return go;
}

void QVUserAccountUpgradeWindow::Awake() {
  engine::GameObject* go = gameObject();
  // A missing path, or a child without a label, gives an empty handle, which Show later passes
  // over.
  auto label = [go](const char* path) {
    engine::GameObject* c = go->Find(path);
    return engine::Handle<uikit::UILabel>(c ? c->GetComponent<uikit::UILabel>() : nullptr);
  };
  auto at = [go](const char* path) { return engine::Handle<engine::GameObject>(go->Find(path)); };
  m_bgCollider = at("Bg");
  m_panelRoot = at("Panel");
  m_titleLabel = label("Panel/Title");
  m_currPlayerLvLabel = label("Panel/CurrLv");
  m_oldCharacterLvLabel = label("Panel/OldCharacterLv");
  m_newCharacterLvLabel = label("Panel/NewCharacterLv");
  m_oldMaxApLabel = label("Panel/OldMaxAp");
  m_newMaxApLabel = label("Panel/NewMaxAp");
  m_oldCurrApLabel = label("Panel/OldCurrAp");
  m_newCurrApLabel = label("Panel/NewCurrAp");
  m_nextUnLockLabel = label("Panel/HaveFunction/NextUnLock");
  m_haveFunctionState = at("Panel/HaveFunction");
  m_NoneFunctionState = at("Panel/NoneFunction");
  m_haveUnLockState = at("Panel/HaveFunction/HaveUnLock");
  m_NoneUnlockState = at("Panel/HaveFunction/NoneUnLock");
  m_currGird = at("Panel/HaveFunction/HaveUnLock/Grid");
  m_currUnlockIcon = at("Panel/HaveFunction/HaveUnLock/Icon");
  m_nextGrid = at("Panel/HaveFunction/NextGrid");
  m_nextUnlockIcon = at("Panel/HaveFunction/NextIcon");
  if (engine::GameObject* bg = m_bgCollider.Get())
    qvui::OnClick(bg, [this](engine::GameObject*) { Close(); });
  if (engine::GameObject* panel = m_panelRoot.Get()) {
    auto* grow = panel->AddComponent<tween::TweenScale>();
    grow->from = {0.2f, 0.2f, 0.2f};
    // The panel grows to the scale the asset gave it, which must be read here, before
    // ResetToBeginning puts the starting scale on the panel.
    grow->to = panel->transform().localScale;
    grow->duration = 1;
    grow->ResetToBeginning();
    grow->PlayForward();
  }
}

void QVUserAccountUpgradeWindow::Show() {
  const QVPlayer& p = *QVPlayer::sharedInstance();
  const QVUserDataMgr* levels = QVUserDataMgr::SharedInstance();
  const int32_t level = p.GetLv();
  // This figure is taken to include the new level's gain already, so the old one is worked back
  // from it: at level 2 with 99 AP and a gain of 5, the old AP label reads 94.
  const int32_t ap = p.GetAp();
  QVAccountUpgradeData::GetInstance()->IsUpgradePanelActive = true;
  SetState(level);
  auto set = [](const engine::Handle<uikit::UILabel>& l, std::string text) {
    if (uikit::UILabel* label = l.Get()) label->set_text(std::move(text));
  };
  set(m_currPlayerLvLabel, std::to_string(level));
  set(m_titleLabel, uikit::Localization::Format("USER_ACCOUNT_UPGRADE_TITLE", level));
  set(m_oldCharacterLvLabel, std::to_string(level - 1));
  set(m_newCharacterLvLabel, "[00ff00]" + std::to_string(level) + "[-]");
  set(m_oldMaxApLabel, std::to_string(levels->GetCurrLvMaxAp(level - 1)));
  set(m_newMaxApLabel, std::to_string(levels->GetCurrLvMaxAp(level)));
  set(m_oldCurrApLabel, std::to_string(ap - levels->GetAddingApPerLv(level)));
  set(m_newCurrApLabel, "[00ff00]" + std::to_string(ap) + "[-]");
  QVFunctionOpenDataMgr* features = QVFunctionOpenDataMgr::GetInstance();
  // The first type of the next list supplies the level to name; with no list, or an empty one, the
  // label keeps the text it had.
  if (auto next = features->GetNextLvFunctionOpenTypeList(level); next && !next->empty())
    set(m_nextUnLockLabel, uikit::Localization::Format("UNLOCK_NEXT", features->GetOpenFunctionLv(next->front())));
}

void QVUserAccountUpgradeWindow::SetState(int32_t level) {
  auto show = [](const engine::Handle<engine::GameObject>& h, bool on) {
    if (engine::GameObject* go = h.Get()) go->SetActive(on);
  };
  QVFunctionOpenDataMgr* features = QVFunctionOpenDataMgr::GetInstance();
  // An absent list swaps in the NoneFunction panel and ends here, so no icons are made; an empty
  // list still counts as present.
  if (!features->GetNextLvFunctionOpenTypeList(level)) {
    show(m_haveFunctionState, false);
    show(m_NoneFunctionState, true);
    return;
  }
  show(m_haveFunctionState, true);
  show(m_NoneFunctionState, false);
  const bool unlocksNow = features->IsHaveFunctionState(level);
  show(m_haveUnLockState, unlocksNow);
  show(m_NoneUnlockState, !unlocksNow);
  if (unlocksNow) SetCurrUnLock(level);
  SetNextUnLock(level);
}

void QVUserAccountUpgradeWindow::SetCurrUnLock(int32_t level) { FillIcons(level, true); }

void QVUserAccountUpgradeWindow::SetNextUnLock(int32_t level) { FillIcons(level, false); }

void QVUserAccountUpgradeWindow::FillIcons(int32_t level, bool current) {
  // Recorded even when the icon or the grid turns out to be missing below.
  m_playerLv = level;
  QVFunctionOpenDataMgr* features = QVFunctionOpenDataMgr::GetInstance();
  std::vector<int> types = current ? features->GetFunctionOpenTypeList(level)
                                   : features->GetNextLvFunctionOpenTypeList(level).value_or(std::vector<int>{});
  engine::GameObject* icon = (current ? m_currUnlockIcon : m_nextUnlockIcon).Get();
  engine::GameObject* grid = (current ? m_currGird : m_nextGrid).Get();
  if (!icon || !grid) return;
  for (int type : types) {
    // The icon object serves as a template: one copy per type goes under the grid and is switched
    // on, so it shows even if the template is inactive. The type number is the sprite name, so
    // type 7 draws sprite "7".
    engine::GameObject* copy = engine::Instantiate(icon, grid);
    copy->transform().localPosition = {0, 0, 0};
    copy->transform().localScale = {1, 1, 1};
    copy->SetActive(true);
    if (auto* sprite = copy->GetComponent<uikit::UISprite>()) {
      sprite->set_spriteName(std::to_string(type));
      sprite->MakePixelPerfect();
    }
  }
  // The copies all sit at the origin until this spreads them out, so it has to follow the loop.
  if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
}

void QVUserAccountUpgradeWindow::Close() {
  // Cleared before the task controller is called, so code run from there already finds the panel
  // marked as closed.
  QVAccountUpgradeData::GetInstance()->IsUpgradePanelActive = false;
  // The task controller resumes its dialog after this window.
  if (QVSceneDataMgr::afterTaskDialog) QVTaskController::Get()->AfterTaskDialog();
  // Comes last, since it destroys the object this component belongs to.
  engine::Destroy(gameObject());
}
