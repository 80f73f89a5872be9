/*
 * Builds the battle screen from its layout asset and links it to the running battle. One shared
 * handle holds the screen's root: Open() fills it, Close() empties it, and the accessors start
 * from it and look their part up anew on each call. The battle itself sees the screen through
 * BattleScreenView, which InstallInBattleScene() hands to QVBattleScreenView; its calls open and
 * close the screen, pass on dialogs, floating text and windows, and report what is still running.
 * Component kinds must be registered before the layout is built, which Open() does itself.
 */
#include "client/battle_ui/qv_battle_screen.h"

#include <fmt/format.h>

#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/qv_battle_manager.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle_ui/qv_battle_camera.h"
#include "client/battle_ui/qv_battle_bottom_bar.h"
#include "client/battle_ui/qv_battle_dialog_panel.h"
#include "client/battle_ui/qv_battle_feedback_panels.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/battle_ui/qv_battle_npc_illustration.h"
#include "client/battle_ui/qv_battle_result_panel.h"
#include "client/battle_ui/qv_battle_skill_btn.h"
#include "client/battle_ui/qv_battle_switch_window.h"
#include "client/battle_ui/qv_battle_party_list.h"
#include "client/battle_ui/qv_battle_ui_ctrl.h"
#include "client/battle_ui/qv_battle_z_skill_panel.h"
#include "client/battle_ui/qv_floating_text.h"
#include "client/battle_ui/qv_ui_character_use_item_window.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/layout.h"
#include "platform/engine/resources.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"

namespace {

// The one record of which screen is up. It is returned by reference so that Open() can assign it
// and Close() can reset it; being a function-local static, it is constructed at first use.
engine::Handle<engine::GameObject>& Screen() {
  static engine::Handle<engine::GameObject> screen;
  return screen;
}

}  // namespace

void QVBattleScreen::RegisterLayoutKinds() {
  using engine::ComponentRegistry;
  // These six calls stand before the guard below, so they run on every call, and Open() makes one
  // for each screen it builds. Whatever is added here must bear repetition.
  qvui::RegisterLayoutKinds();
  battle_ui::RegisterFeedbackKinds();
  battle_ui::RegisterSwitchWindowKinds();
  RegisterZSkillPanelKinds();
  RegisterBottomBarKinds();
  RegisterResultPanelKinds();
  // QVBattleUICtrl is the first kind registered below, so its presence stands for all five. A kind
  // added after this line is registered once, together with them.
  if (ComponentRegistry::IsRegistered("QVBattleUICtrl")) return;
  ComponentRegistry::Register<QVBattleUICtrl>("QVBattleUICtrl");
  ComponentRegistry::Register<QVBattleSkillPanel>("QVBattleSkillPanel");
  ComponentRegistry::Register<QVBattleDialogPanel>("QVBattleDialogPanel");
  ComponentRegistry::Register<QVBattleSkillBtn>("QVBattleSkillBtn", [](QVBattleSkillBtn& b, const nlohmann::json& p) {
    b.m_index = engine::ReadNumber(p, "index", 0);
  });
  ComponentRegistry::Register<QVBattleHpBar>("QVBattleHpBar", [](QVBattleHpBar& bar, const nlohmann::json& p) {
    const int camp = engine::ReadNumber(p, "camp", 1);
    // Checked before the cast, so a bad layout value fails here instead of becoming a CampType
    // that no bar expects. A layout that gives neither number gets camp 1, place 1.
    if (camp != 1 && camp != 2) throw std::invalid_argument("camp must be 1 (player) or 2 (enemy)");
    bar.m_campType = static_cast<CampType>(camp);
    bar.m_posIndex = engine::ReadNumber(p, "place", 1);
  });
}

namespace {

// A bar slides in to its parent's origin: each royal seat's bar stands on an
// anchor at its own row, so the four never land on one spot, where only the
// topmost one's target marker could be tapped.
void AnchorSeatBar(engine::GameObject* bars, engine::GameObject* bar, std::int32_t seat) {
  // The anchor takes over the bar's offset and the bar drops to zero beneath it. A bar at y -180
  // becomes an anchor at -180 with the bar at 0, so it stays on its row. The offset must be copied
  // before the bar's own position is cleared.
  engine::GameObject* anchor = engine::GameObject::Create(fmt::format("Seat{}", seat), bars);
  anchor->transform().localPosition = bar->transform().localPosition;
  bar->SetParent(anchor, false);
  bar->transform().localPosition = {0, 0, 0};
}

// A royal battle shows a bar for each of its four seats: the layout's two
// take seats 1 and 2, copies of the foe's bar from the layout seats 3 and 4.
void AddRoyalSeatBars(engine::GameObject* root) {
  if (QVBattleDataMgr::SharedInstance()->GetCurrInstanceType() != QVInstanceType::E_PVP_ROYAL) return;
  // The copies are made from the loaded asset, not from the foe's bar in the live screen, so both
  // start from the layout's own position and state.
  const engine::GameObject* layout = engine::Resources::Load(QVBattleScreen::kAsset);
  const engine::GameObject* foe = layout ? qvui::At(layout, "Camera/HpBars/EnemyHpBar") : nullptr;
  engine::GameObject* bars = qvui::At(root, "Camera/HpBars");
  if (!foe || !bars) {
    engine::Debug::LogError("battle screen: no foe's bar to copy; a royal battle shows two seats' bars");
    return;
  }
  constexpr float kRowHeight = 90;
  for (std::int32_t seat : {3, 4}) {
    engine::GameObject* bar = engine::Instantiate(foe, bars);
    // A failed copy costs that seat its bar only; the other seats still get theirs.
    if (!bar) continue;
    bar->set_name(fmt::format("EnemyHpBar{}", seat));
    // Rows go downwards from the foe's bar, which is seat 2: seat 3 stands 90 * (3 - 2) = 90 below
    // it and seat 4 stands 180 below.
    bar->transform().localPosition = foe->transform().localPosition - engine::Vector3{0, kRowHeight * (seat - 2), 0};
    if (QVBattleHpBar* hp = bar->GetComponent<QVBattleHpBar>()) hp->m_posIndex = seat;
    AnchorSeatBar(bars, bar, seat);
  }
  if (engine::GameObject* own = qvui::At(bars, "PlayerHpBar")) AnchorSeatBar(bars, own, 1);
  if (engine::GameObject* seat2 = qvui::At(bars, "EnemyHpBar")) AnchorSeatBar(bars, seat2, 2);
}

}  // namespace

engine::GameObject* QVBattleScreen::Open() {
  // A second call while the screen is up returns the same root and builds nothing, so the seat
  // bars and panels are not added twice.
  if (Screen()) return Screen().Get();
  RegisterLayoutKinds();
  engine::GameObject* root = qvui::CreateOverlay(kAsset, {0, 0, 0});
  if (!root) return nullptr;
  // Stored before the parts are set up, because SkillPanel() below finds its panel through Root()
  // and would otherwise have no screen to search.
  Screen() = root;
  AddRoyalSeatBars(root);
  QVBattleBottomRightBarPanel::Attach(root);
  if (QVBattleSkillPanel* panel = SkillPanel()) panel->Show();
  battle_ui::OpenFeedbackPanels(root);
  battle_ui::OpenSwitchUi();
  return root;
}

// The feedback panels and switch windows are closed first, while the root still exists. The reset
// at the end lets the next Open() build afresh.
void QVBattleScreen::Close() {
  battle_ui::CloseFeedbackPanels();
  battle_ui::CloseSwitchUi();
  if (engine::GameObject* root = Screen().Get()) engine::DestroyImmediate(root);
  Screen().Reset();
}

namespace {

// The battle's view of this screen; each answer is the headless one while
// its part of the screen is not up.
class BattleScreenView final : public QVBattleScreenView {
 public:
  void OpenBattleScreen(engine::GameObject* battleRoot) override {
    // A screen still up is an earlier battle's, left by a way out that kept
    // it (a scene load): its skills, clock and balls are not this battle's.
    if (QVBattleScreen::Root()) QVBattleScreen::Close();
    // A missing layout is only logged: the camera step below still runs and the battle goes on.
    if (!QVBattleScreen::Open())
      engine::Debug::LogError("battle screen: the layout is missing; the battle runs without a screen");
    engine::Camera* camera = battleRoot ? battleRoot->GetComponentInChildren<engine::Camera>(true) : nullptr;
    // The controller is added only where the camera has none, so one already there keeps its own
    // setup.
    if (camera && !camera->gameObject()->GetComponent<QVMainCameraController>())
      camera->gameObject()->AddComponent<QVMainCameraController>()->m_mainCamera = camera;
  }
  void CloseBattleScreen() override { QVBattleScreen::Close(); }
  // Gives -1 while no framing is active, otherwise the current position mode as a number.
  int32_t CameraPositionMode() const override {
    return QVMainCameraController::m_staFraming ? static_cast<int32_t>(QVMainCameraController::m_staCurrPositionMode)
                                                : -1;
  }
  bool FeedbackShown() const override { return battle_ui::FeedbackPanelsOpen(); }
  void CreateFloatingText(engine::GameObject* parent, const std::string& text, engine::Vector3 position,
                          float flyingTime) override {
    if (battle_ui::FeedbackPanelsOpen()) QVFloatingText::CreateFloatingText(parent, text, position, flyingTime);
  }
  // Without the portrait the battle does not wait on it.
  void NpcOpeningDialog(const LocalDataProto::QVLocalNpc* npc, const std::string& line) override {
    if (QVBattleNpcIllustration* dialog = battle_ui::NpcIllustration()) dialog->OpenBattleStartDialog(npc, line);
  }
  // A null npc still starts the closing dialog, with an empty set of lines.
  void NpcClosingDialog(const LocalDataProto::QVLocalNpc* npc) override {
    if (QVBattleNpcIllustration* dialog = battle_ui::NpcIllustration())
      dialog->DoBattleEndDialog(npc ? QVBattleNpcIllustration::StoryLines(npc->m_battleChatAfter)
                                    : QVBattleNpcIllustration::Lines{});
  }
  bool NpcDialogRunning() const override {
    const QVBattleNpcIllustration* dialog = battle_ui::NpcIllustration();
    return dialog && dialog->IsRunning();
  }
  // The attack queue waits for the dialog line while the screen is up; the line bounds its own wait.
  bool BattleDialogProcessing() const override { return QVBattleScreen::Root() && QVBattleDialogPanel::IsProcessing(); }
  bool OpenCharacterChangeWindow(QVCharacterEntity* source, const std::vector<QVCharacterEntity*>& creatures,
                                 SwitchConfirm onConfirm, SwitchCancel onCancel, QVCharacterEntity* opponent,
                                 QVCharacterEntity* batonPassSource) override {
    return battle_ui::AskSwitch(source, creatures, std::move(onConfirm), std::move(onCancel), opponent,
                                batonPassSource);
  }
  bool OpenUseItemWindow(const std::vector<QVCharacterEntity*>& creatures,
                         std::shared_ptr<QVUIItemBaseItem> item) override {
    // False is returned only when no bottom bar is live. After that the answer is true even for an
    // empty item or a window that could not be made, so true does not tell the caller that a
    // window opened.
    if (!QVBattleBottomRightBarPanel::m_staLive) return false;
    if (!item || !item->m_localItem) return true;
    if (!QVUICharacterUseItemWindow::Create(creatures, std::move(item)))
      engine::Debug::LogWarning("Battle bag: no item-use window");
    return true;
  }
};

// The view has no state of its own and lasts until the program ends, so the installed pointer
// outlives every battle and screen.
BattleScreenView& View() {
  static BattleScreenView view;
  return view;
}

}  // namespace

void QVBattleScreen::InstallInBattleScene() { QVBattleScreenView::Install(&View()); }

void QVBattleScreen::UninstallFromBattleScene() { QVBattleScreenView::Install(nullptr); }

engine::GameObject* QVBattleScreen::Root() { return Screen().Get(); }

QVBattleUICtrl* QVBattleScreen::Hud() { return Root() ? Root()->GetComponent<QVBattleUICtrl>() : nullptr; }
QVBattleHpBar* QVBattleScreen::PlayerBar() {
  return qvui::Get<QVBattleHpBar>(Root(), "Camera/HpBars/PlayerHpBar");
}
QVBattleHpBar* QVBattleScreen::EnemyBar() {
  return qvui::Get<QVBattleHpBar>(Root(), "Camera/HpBars/EnemyHpBar");
}
QVBattleSkillPanel* QVBattleScreen::SkillPanel() {
  return qvui::Get<QVBattleSkillPanel>(Root(), "Camera/SkillPanel");
}
QVBattleDialogPanel* QVBattleScreen::Dialog() {
  return qvui::Get<QVBattleDialogPanel>(Root(), "Camera/Dialogs/DialogPanel");
}

// ---- party list and switch window ----
QVBattleVxListPanel* QVBattleScreen::PartyList() {
  // Reached through the bottom bar, so it is nullptr whenever that bar is not found. Bag() follows
  // the same rule.
  QVBattleBottomRightBarPanel* bar = BottomBar();
  return bar ? bar->PartyList() : nullptr;
}
QVUICharacterChangeWindow* QVBattleScreen::SwitchWindow() { return QVUICharacterChangeWindow::Current(); }
// ---- bottom-right bar and bag ----
QVBattleBottomRightBarPanel* QVBattleScreen::BottomBar() {
  return qvui::Get<QVBattleBottomRightBarPanel>(Root(), kBottomBarPath);
}
QVBattleBackpackPanel* QVBattleScreen::Bag() {
  QVBattleBottomRightBarPanel* bar = BottomBar();
  return bar ? bar->Bag() : nullptr;
}
