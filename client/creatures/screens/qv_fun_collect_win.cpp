/*
 * Runs a tabbed window and a popup that can lead into it. Each CreateWin entry stores the first
 * tab in a static of QVFunTypeBtn, and Create opens the window if the player's level allows. Start
 * builds the pages first and the tabs second, because the tab matching the stored type selects
 * itself at once. A selected tab only broadcasts its type; the window's listener turns that into
 * ChangeFunPanel, which shows one panel. The popup leaves its badge type in QVGetBadgeWindowData,
 * where it stays until the hub's Close sets it back to 0.
 */
#include "client/creatures/screens/qv_fun_collect_win.h"

#include <memory>

#include "client/core/qv_item_screens.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_screens.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/player/qv_badge_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_popup_framework.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

constexpr const char* kOwner = "QVFunCollectWin";
const engine::Vector3 kTabRedDot{18, 35, 0};

void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

// The string serves as text key, as the tab object's name that Tab() searches for, and in log
// lines, so changing one here changes all three.
std::string FunCollectTypeName(FunCollectTypeBtns type) {
  switch (type) {
    case FunCollectTypeBtns::FUNCOLLECT_TYPE_CHARACTER: return "FUNCOLLECT_TYPE_CHARACTER";
    case FunCollectTypeBtns::FUNCOLLECT_TYPE_MOUNT: return "FUNCOLLECT_TYPE_MOUNT";
    case FunCollectTypeBtns::FUNCOLLECT_TYPE_BADGE: return "FUNCOLLECT_TYPE_BADGE";
    case FunCollectTypeBtns::FUNCOLLECT_TYPE_POTENTIAL: return "FUNCOLLECT_TYPE_POTENTIAL";
    case FunCollectTypeBtns::FUNCOLLECT_TYPE_EQUIPMENT: return "FUNCOLLECT_TYPE_EQUIPMENT";
    case FunCollectTypeBtns::FUNCOLLECT_MOUNT_PY: return "FUNCOLLECT_MOUNT_PY";
  }
  // Reached for a number that is no enumerator, which a cast from the broadcast int can produce: 3
  // comes back as "3" and ends up in ChangeFunPanel's warning.
  return std::to_string(static_cast<int>(type));
}

// ---- tab ----

void QVFunTypeBtn::Init(FunCollectTypeBtns type) {
  m_type = type;
  if (uiLable) uiLable->set_text(uikit::Localization::Get(FunCollectTypeName(type)));
  // Only the tab of the requested first type goes on to select itself.
  if (type != m_firstOpenType) return;
  if (m_toggle) m_toggle->Set(true);
  // Called directly so that a panel shows without a tap. The broadcast needs the hub's listener
  // and its pages in place by now.
  ClickObj();
}

void QVFunTypeBtn::ClickObj() {
  // m_curTypeBtn is shared by all tabs and compared by object, not by type, so a tap on the
  // selected tab broadcasts nothing.
  if (m_curTypeBtn.Get() == this) return;
  m_curTypeBtn = this;
  events::Messenger::Broadcast<int>(QVMacro::CST_FUNCTION_COLLECT_TYPE, static_cast<int>(m_type));
}

// ---- hub ----

QVFunCollectWin* QVFunCollectWin::Create() {
  // Level 14 gets the tip and null, level 15 passes. Callers must expect null. A direct call opens
  // on whichever tab was stored last.
  if (QVPlayer::sharedInstance()->GetLv() < kOpenLevel) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("CANT_OPEN_RIDE_TIP"));
    return nullptr;
  }
  QVCharacterGrowthKinds::Register();
  return qvui::OpenStackWindow<QVFunCollectWin>(kAsset, QVWindowID::E_WINDOW_ID_QVFUNCTIONCOLLECT, kOwner);
}

QVFunCollectWin* QVFunCollectWin::CreateWinByCharacter() {
  // Stored before Create because the tabs read it in Init, while the hub starts. It stays set
  // until another entry changes it.
  QVFunTypeBtn::SetFirstOpenType(FunCollectTypeBtns::FUNCOLLECT_TYPE_CHARACTER);
  return Create();
}

QVFunCollectWin* QVFunCollectWin::CreateWinFirstZQ() {
  QVFunTypeBtn::SetFirstOpenType(FunCollectTypeBtns::FUNCOLLECT_TYPE_MOUNT);
  return Create();
}

QVFunCollectWin* QVFunCollectWin::CreateWinFirstBadge() {
  QVFunTypeBtn::SetFirstOpenType(FunCollectTypeBtns::FUNCOLLECT_TYPE_BADGE);
  return Create();
}

void QVFunCollectWin::Awake() {
  engine::GameObject* r = gameObject();
  auto child = [r](const char* path) {
    engine::GameObject* go = r->Find(path);
    // A missing child is only a warning: its handle stays empty, and later uses check the handle
    // first.
    if (!go) engine::Debug::LogWarning(std::string(kOwner) + ": its layout has no \"" + path + "\"");
    return engine::Handle<engine::GameObject>(go);
  };
  FunTypeBtnModel = child("FunTypeList/BtnModel");
  if (engine::GameObject* g = r->Find("FunTypeList/BtnGrid")) FunTypeBtnGrid = g->GetComponent<uikit::UIGrid>();
  CharacterTitlePanel = child("CharacterTitlePanel");
  m_mountPanel = child("MountPanel");
  CloseBtn = child("CloseBtn");
  FuntionRoot = child("FuntionRoot");
  if (engine::GameObject* g = r->Find("LbTitle")) LbTitle = g->GetComponent<uikit::UILabel>();
  m_fashionPanel = child("FashionPanel");
  m_followPanel = child("FollowPanel");
  m_potentialWindow = child("PotentialWindow");
  m_equipmentWindow = child("EquipmentWindow");
  m_mountPyWindow = child("MountPyWindow");
  // Without the grid or the model Start makes no tabs, so nothing selects a panel and the hub
  // comes up with all of them hidden.
  if (!FunTypeBtnGrid || !FunTypeBtnModel) engine::Debug::LogError(std::string(kOwner) + ": the layout lacks its tabs");
}

void QVFunCollectWin::OnEnable() {
  // Has to be registered before Start, whose first tab broadcasts while it is being initialised.
  events::Messenger::AddListener<int>(QVMacro::CST_FUNCTION_COLLECT_TYPE, this,
                                      [this](int type) { ChangeFunPanel(static_cast<FunCollectTypeBtns>(type)); });
}

void QVFunCollectWin::OnDisable() { events::Messenger::RemoveListener<int>(QVMacro::CST_FUNCTION_COLLECT_TYPE, this); }

void QVFunCollectWin::Start() {
  qvui::OnClick(CloseBtn.Get(), [this] { Close(); });
  if (FuntionRoot) {
    engine::GameObject* panel = QVScreens::Get().CreateHubPage(QVScreens::HubPage::Character, FuntionRoot.Get());
    // The bare layout stands in when no character page is provided. If that fails too,
    // m_characterPanel stays empty and its tab logs a warning.
    if (!panel) panel = qvui::InstantiateAsset(kCharacterPanelAsset, kOwner, FuntionRoot.Get());
    if (panel) {
      panel->transform().localPosition = {};
      panel->transform().localScale = engine::Vector3::one();
      m_characterPanel = panel;
    }
    m_badgePanel = QVBadgePanel::Create(FuntionRoot.Get());
  }
  // Repoints the handle at the real page, so ChangeFunPanel needs no knowledge of whether a tab
  // shows a page or its placeholder.
  auto replace = [](engine::GameObject* page, engine::Handle<engine::GameObject>& placeholder, const char* what) {
    if (!page) {
      engine::Debug::Log(std::string(kOwner) + ": no " + what + " page; its tab shows the placeholder");
      return;
    }
    if (placeholder) engine::DestroyImmediate(placeholder.Get());
    placeholder = page;
  };
  // A page of another area made under `under`, or nullptr without one.
  auto hub = [](QVScreens::HubPage kind, engine::GameObject* under) {
    return under ? QVScreens::Get().CreateHubPage(kind, under) : nullptr;
  };
  replace(QVItemScreens::Get().CreateEquipmentPage(gameObject()), m_equipmentWindow, "equipment");
  replace(hub(QVScreens::HubPage::Mount, FuntionRoot.Get()), m_mountPanel, "mount");
  replace(hub(QVScreens::HubPage::MountTraining, FuntionRoot.Get()), m_mountPyWindow, "mount training");
  // ChangeFunPanel hides the panels as well, so this call matters when no tab selects itself, for
  // example when the grid is missing.
  ResetPanels();
  if (FunTypeBtnGrid && FunTypeBtnModel) {
    // The first-open tab broadcasts from inside this loop, before the later tabs exist. Opening on
    // badges, ChangeFunPanel runs when only the character, mount and badge tabs have been made, so
    // it must not rely on the others.
    for (FunCollectTypeBtns type : kFunCollectTypes) {
      engine::GameObject* go = engine::Instantiate(FunTypeBtnModel.Get(), FunTypeBtnGrid->gameObject());
      go->SetActive(true);
      go->set_name(FunCollectTypeName(type));
      if (auto* tab = go->GetComponent<QVFunTypeBtn>()) tab->Init(type);
    }
    // The dots are attached to the tabs, so this follows the loop. The flags are read once here; a
    // later change does not reach an open hub through this code.
    QVUISystem* ui = QVUISystem::Instance();
    if (QVFunTypeBtn* tab = Tab(FunCollectTypeBtns::FUNCOLLECT_TYPE_POTENTIAL); tab && ui->m_PotentialRed)
      QVSetRedPoint::GetInstance()->SetCityRedPoint(RenPointStyle::E_REDPOINT_POTENTIA, tab->gameObject(), kTabRedDot);
    if (QVFunTypeBtn* tab = Tab(FunCollectTypeBtns::FUNCOLLECT_TYPE_EQUIPMENT); tab && ui->m_EquipMentRed)
      QVSetRedPoint::GetInstance()->SetCityRedPoint(RenPointStyle::E_REDPOINT_EQUIPMENT, tab->gameObject(), kTabRedDot);
    // Laid out once, after the last tab has joined the grid.
    FunTypeBtnGrid->Reposition();
  }
}

QVFunTypeBtn* QVFunCollectWin::Tab(FunCollectTypeBtns type) const {
  if (!FunTypeBtnGrid) return nullptr;
  engine::GameObject* go = FunTypeBtnGrid->gameObject()->FindChild(FunCollectTypeName(type));
  return go ? go->GetComponent<QVFunTypeBtn>() : nullptr;
}

void QVFunCollectWin::ResetPanels() {
  // A new panel must join this list, or it stays visible under the next tab's. The title, fashion
  // and follow panels are in it though no tab shows them.
  for (auto* p : {&CharacterTitlePanel, &m_characterPanel, &m_fashionPanel, &m_mountPanel, &m_followPanel, &m_badgePanel,
                  &m_potentialWindow, &m_equipmentWindow, &m_mountPyWindow})
    Show(*p, false);
}

void QVFunCollectWin::ChangeFunPanel(FunCollectTypeBtns type) {
  // Hiding comes first, so a type without a panel leaves the area empty, with the title of the
  // previous tab.
  ResetPanels();
  engine::Handle<engine::GameObject>* panel = nullptr;
  switch (type) {
    case FunCollectTypeBtns::FUNCOLLECT_TYPE_CHARACTER: panel = &m_characterPanel; break;
    case FunCollectTypeBtns::FUNCOLLECT_TYPE_MOUNT: panel = &m_mountPanel; break;
    case FunCollectTypeBtns::FUNCOLLECT_TYPE_BADGE: panel = &m_badgePanel; break;
    case FunCollectTypeBtns::FUNCOLLECT_TYPE_POTENTIAL: panel = &m_potentialWindow; break;
    case FunCollectTypeBtns::FUNCOLLECT_TYPE_EQUIPMENT: panel = &m_equipmentWindow; break;
    case FunCollectTypeBtns::FUNCOLLECT_MOUNT_PY: panel = &m_mountPyWindow; break;
  }
  // The first test catches a type outside the switch, the second a known type whose page was not
  // made.
  if (!panel || !*panel) {
    engine::Debug::LogWarning(std::string(kOwner) + ": no panel for tab " + FunCollectTypeName(type));
    return;
  }
  (*panel)->SetActive(true);
  if (LbTitle) LbTitle->set_text(uikit::Localization::Get(FunCollectTypeName(type)));
}

void QVFunCollectWin::Close() {
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_QVFUNCTIONCOLLECT);
  QVGetBadgeWindowData::GetInstance()->m_badgeType = 0;
}

// ---- badge popup ----

namespace {
std::unique_ptr<QVGetBadgeWindowData>& BadgeDataSlot() {
  static std::unique_ptr<QVGetBadgeWindowData> instance;
  return instance;
}
}  // namespace

QVGetBadgeWindowData* QVGetBadgeWindowData::GetInstance() {
  // Made again on the first call after Release, so a pointer obtained earlier must not be kept
  // across a Release.
  if (!BadgeDataSlot()) BadgeDataSlot() = std::make_unique<QVGetBadgeWindowData>();
  return BadgeDataSlot().get();
}

void QVGetBadgeWindowData::Release() { BadgeDataSlot().reset(); }

void QVGetBadgeWindow::Forget() {
  QVGetBadgeWindowData* data = QVGetBadgeWindowData::GetInstance();
  // At the end of the frame: the popup may be running its own click.
  if (engine::GameObject* go = data->m_getBadgeWindow.Get()) engine::Destroy(go);
  // Cleared at once although the object lives until the end of the frame, so a second Forget finds
  // nothing to destroy and Create can store a new popup straight away.
  data->m_getBadgeWindow = nullptr;
}

QVGetBadgeWindow* QVGetBadgeWindow::Create(const protocol::BadgeInfo& badge) {
  // Must come before the new handle is stored below, or it would destroy the new popup. If the
  // asset then fails to load, the old popup is gone all the same.
  Forget();
  events::Messenger::Broadcast<>(QVMacro::CST_UIWINDOW_CREATE);
  QVCharacterGrowthKinds::Register();
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVGetBadgeWindow");
  if (!go) return nullptr;
  QVGetBadgeWindowData::GetInstance()->m_getBadgeWindow = go;
  go->transform().localPosition = {0, 500, 0};
  go->transform().localScale = engine::Vector3::one();
  auto* w = go->GetComponent<QVGetBadgeWindow>();
  if (!w) w = go->AddComponent<QVGetBadgeWindow>();
  w->Show(badge);
  return w;
}

void QVGetBadgeWindow::Awake() {
  engine::GameObject* r = gameObject();
  m_self = this;
  m_checkBtn = r->Find("Camera/CheckBtn");
  m_closeBtn = r->Find("Camera/CloseBtn");
  if (engine::GameObject* g = r->Find("Camera/BadgeIcon")) m_badgeIcon = g->GetComponent<uikit::UITexture>();
  if (engine::GameObject* g = r->Find("Camera/NameLabel")) m_nameLabel = g->GetComponent<uikit::UILabel>();
  qvui::OnClick(m_checkBtn.Get(), [this] { Check(); });
  qvui::OnClick(m_closeBtn.Get(), [this] { CloseBtn(); });
}

void QVGetBadgeWindow::Start() {
  if (engine::GameObject* camera = gameObject()->Find("Camera")) QVUIPopupAnimation::Create(camera, nullptr);
}

void QVGetBadgeWindow::OnDestroy() {
  // When one popup replaces another, the new one's Awake sets m_self before the old one is
  // destroyed at the end of the frame. The check keeps the old one from clearing the new one's
  // handle.
  if (m_self.Get() == this) m_self = nullptr;
}

void QVGetBadgeWindow::Show(const protocol::BadgeInfo& badge) {
  const LocalDataProto::QVBadgeInfo* row = QVBadgeDataMgr::GetLocalBadgeInfo(badge.badgeId);
  // Without a row the popup stays open with the layout's own name and icon, and the badge type
  // keeps its earlier value.
  if (!row) {
    engine::Debug::LogError("QVGetBadgeWindow: no badge row for id " + std::to_string(badge.badgeId));
    return;
  }
  if (m_nameLabel) m_nameLabel->set_text(row->m_badgeName);
  // Read later by the badge page: a row of type 2 makes that page start on type 2.
  QVGetBadgeWindowData::GetInstance()->m_badgeType = row->m_badgeType;
  if (m_badgeIcon) {
    QVUISystem::SetTexture(m_badgeIcon.Get(), "Texture/Badge/", row->m_badgeRes);
    // Sizes the widget to its texture, so it has to follow SetTexture.
    m_badgeIcon->MakePixelPerfect();
  }
}

void QVGetBadgeWindow::Check() {
  // The popup closes even if the level gate refuses the hub. Forget leaves m_badgeType alone, so
  // the badge page can still read it.
  QVFunCollectWin::CreateWinFirstBadge();
  Forget();
}

void QVGetBadgeWindow::CloseBtn() {
  // Dismissing the popup also drops the waiting badge. Check does not, since the badge tab takes
  // it once shown.
  QVBadgeDataMgr::GetInstance()->ReleaseBadgeId();
  Forget();
}
