/*
 * Drives one map screen through three tabs and keeps its markers in step with the walkers in the
 * scene. Awake binds widgets by name, hooks taps and loads the area picture; if that works, it
 * derives the picture's scales and makes the first markers. Later markers come and go through role
 * events, which OnEnable subscribes to and OnDisable drops. Scene size and the home point come
 * from QVMiniMapMgr::Instance, so that object has to be set up first for markers to appear.
 * Handbook data comes in two halves, local species in Awake and server ids in TakeHandBook, and
 * FeedHandBook hands both to the panel.
 */
#include "client/world/qv_map_window.h"

#include <cmath>
#include <functional>
#include <string>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_hand_book_panel.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_common.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "client/world/qv_map_hud_tap.h"
#include "client/world/qv_map_manager.h"
#include "client/world/qv_map_markers.h"
#include "client/world/qv_mini_map_mgr.h"
#include "client/world/qv_mythical_animals_tips.h"
#include "client/world/qv_npc.h"
#include "client/world/qv_other_controller_entity.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_show_player_info.h"
#include "client/world/qv_transmit_tips.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace {

using Kind = QVSceneDataMgr::TargetType;

// One constant keys both the request sent in Awake and the reply handler set in OnEnable, so the
// two stay matched.
constexpr int32_t kHandBook = QVNetworkProtocol::ToInt(QVNetworkProtocol::ProtocolId::E_ELF_CENTER_1660);

// Accepts null because widgets are looked up by name and stay null when the layout lacks them.
void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// onChange also fires when a toggle goes off, so the value is tested and fn runs only for the tab
// being switched on. A null toggle is skipped, which leaves that tab without a handler.
void OnTurnedOn(uikit::UIToggle* t, std::function<void()> fn) {
  if (t) t->onChange.Add([t, fn = std::move(fn)] {
      if (t->value()) fn();
    });
}

// Walks the whole subtree depth first, calling fn on a parent before its descendants. The root
// itself is not tested, and it must not be null.
void ForEachBoxCollider(engine::GameObject* go, const std::function<void(engine::GameObject*)>& fn) {
  for (engine::GameObject* child : go->children()) {
    if (child->GetComponent<uikit::BoxCollider>()) fn(child);
    ForEachBoxCollider(child, fn);
  }
}

}  // namespace

// ---- navigation row ----

QVNpcNavigationItem* QVNpcNavigationItem::Create(engine::GameObject* parent, const LocalDataProto::QVLocalNpc& npc) {
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVNpcNavigationItem", parent);
  if (!go) return nullptr;
  auto* row = go->GetComponent<QVNpcNavigationItem>();
  // The asset may come without the component, so it is added on demand; either way the caller gets
  // a filled row.
  if (!row) row = go->AddComponent<QVNpcNavigationItem>();
  row->Show(npc);
  return row;
}

void QVNpcNavigationItem::Awake() { Bind(); }

void QVNpcNavigationItem::Bind() {
  // m_GoBtn doubles as the "already bound" mark. Both Show and Awake call Bind in either order,
  // and without this test the second call would hook the tap twice.
  if (m_GoBtn) return;
  engine::GameObject* go = gameObject();
  headIcon = qvui::FindDeepComponent<uikit::UISprite>(go, "headIcon");
  funcIcon = qvui::FindDeepComponent<uikit::UISprite>(go, "funcIcon");
  funcNameIcon = qvui::FindDeepComponent<uikit::UISprite>(go, "funcNameIcon");
  npcName = qvui::FindDeepComponent<uikit::UILabel>(go, "npcName");
  npcDes = qvui::FindDeepComponent<uikit::UILabel>(go, "npcDes");
  m_GoBtn = go->FindDeep("m_GoBtn");
  QVMapHudOnTap(m_GoBtn, [this] { OnGo(); });
}

void QVNpcNavigationItem::Show(const LocalDataProto::QVLocalNpc& row) {
  Bind();  // a row made under a hidden list wakes later
  // The optional holds its own copy, so the row does not depend on the caller's record living on.
  // OnGo reads it and does nothing until Show has run.
  npc = row;
  if (headIcon) headIcon->set_spriteName(row.m_NpcResName);
  // The name is escaped so that markup characters in it are drawn as text and not read as
  // formatting.
  if (npcName) npcName->set_text(uikit::EscapeMarkup(row.m_name));
  // The text depends on whether GetActivityOpenLv accepts this function type: the general
  // description if it does, otherwise the notice that the level for the activity is not reached.
  if (npcDes)
    npcDes->set_text(QVUIDataMgr::Instance()->GetActivityOpenLv(row.m_funcType) ? "Npc功能详细介绍"
                                                                               : "等级未达到参与活动要求");
  QVShowNameController::SetFuncSpite(funcNameIcon, funcIcon, row.m_funcType);
}

void QVNpcNavigationItem::OnGo() {
  if (!npc) return;
  // The walk is started first and the window closed last, since this row belongs to the window
  // that is going away.
  QVSceneDataMgr::SeekNpc(npc->m_id);
  if (QVMapWindow::Instance) QVMapWindow::Instance->CloseWindow();
}

// ---- window ----

void QVMapWindow::Create() {
  if (QVAppManager::IsApCheck()) return;
  QVMapManager::RegisterKind();  // the world page's sprite map
  qvui::OpenStackWindow<QVMapWindow>(kAsset, QVWindowID::E_WINDOW_ID_MAP, "QVMapWindow");
}

void QVMapWindow::Awake() {
  // Set before anything else so that code reached from the steps below can already find the
  // window.
  Instance = this;
  engine::GameObject* go = gameObject();
  m_CloseWindowBtn = go->FindDeep("m_CloseWindowBtn");
  m_AreaHandbookBtn = go->FindDeep("m_AreaHandbookBtn");
  m_CloseTransmitBtn = go->FindDeep("m_CloseTransmitBtn");
  m_NpcGrid = go->FindDeep("m_NpcGrid");
  m_CurrentAreaMapToggle = qvui::FindDeepComponent<uikit::UIToggle>(go, "m_CurrentAreaMapToggle");
  m_WorldMapToggle = qvui::FindDeepComponent<uikit::UIToggle>(go, "m_WorldMapToggle");
  m_NpcNavigationToggle = qvui::FindDeepComponent<uikit::UIToggle>(go, "m_NpcNavigationToggle");
  m_CurrentAreaPanel = go->FindDeep("m_CurrentAreaPanel");
  m_WorldPanel = go->FindDeep("m_WorldPanel");
  m_NpcNavigationPanel = go->FindDeep("m_NpcNavigationPanel");
  m_HandBookPanel = go->FindDeep("m_HandBookPanel");
  m_WorldMap = go->FindDeep("m_WorldMap");
  m_AreaMap = go->FindDeep("m_AreaMap");
  m_AreaNameLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "m_AreaNameLabel");
  m_CurrentAreaLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "m_CurrentAreaLabel");
  redPoint = go->FindDeep("redPoint");
  rewardRedPoint = go->FindDeep("rewardRedPoint");
  selectCursor = go->FindDeep("selectCursor");
  needLoadTips = go->FindDeep("needLoadTips");
  if (m_AreaMap) {
    m_AreaMapTexture = m_AreaMap->GetComponent<uikit::UITexture>();
    // The template must be found before LoadAreaPicture runs, because CreateInitialMarkers gives
    // up without it. It is hidden since it only serves as the pattern for markers and is not one
    // itself.
    mapItemGo = m_AreaMap->FindChild("MapItem");
    Show(mapItemGo, false);
  }
  // The area panel of a tapped point lives on the world panel.
  if (m_WorldPanel && !m_WorldPanel->FindDeep("TransmitTips"))
    if (engine::GameObject* tips = qvui::InstantiateAsset(QVTransmitTips::kAsset, "QVMapWindow", m_WorldPanel)) {
      tips->set_name("TransmitTips");
      tips->AddComponent<QVTransmitTips>();
    }

  // A panel already in the layout is used as it is; otherwise one is made here. It starts inactive
  // to agree with m_IsSowHandBook, which starts false.
  if (!m_HandBookPanel)
    if ((m_HandBookPanel = qvui::InstantiateAsset(kHandBookAsset, "QVMapWindow", go))) {
      m_HandBookPanel->set_name("m_HandBookPanel");
      m_HandBookPanel->SetActive(false);
      m_HandBookPanel->AddComponent<QVHandBookPanel>();
    }

  // Fills m_TransmitPointList before the tab handlers are hooked, as OnWorldMapTab goes through
  // that list.
  CollectTransmitPoints();
  QVMapHudOnTap(m_CloseWindowBtn, [this] { CloseWindow(); });
  QVMapHudOnTap(m_AreaHandbookBtn, [this] { OnHandBook(); });
  QVMapHudOnTap(m_CloseTransmitBtn, [this] { OnCloseTransmit(); });
  OnTurnedOn(m_CurrentAreaMapToggle, [this] { OnCurrentAreaTab(); });
  OnTurnedOn(m_WorldMapToggle, [this] { OnWorldMapTab(); });
  OnTurnedOn(m_NpcNavigationToggle, [this] { OnNpcNavigationTab(); });
  // The list's body follows its toggle (the layout has no toggled-objects kind).
  if (m_NpcNavigationToggle)
    m_NpcNavigationToggle->onChange.Add([this] { Show(m_NpcNavigationPanel, m_NpcNavigationToggle->value()); });

  LoadAreaPicture();
  protocol::GetPetIllustrationsCS ask;
  // The live scene manager is asked for the area first; the stored scene id stands in when there
  // is no manager.
  ask.areaId = QVSceneMgr::Instance ? QVSceneMgr::Instance->areaId() : QVSceneDataMgr::SharedInstance()->currentSceneId();
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(kHandBook, ask);
  // Only the local species list is known at this point. The panel is fed with an empty id list now
  // and fed again by TakeHandBook when the reply comes.
  for (const auto* s : QVCharacterDataMgr::SharedInstance()->GetAreaPetInfoList()) m_LocalAreaPetList.push_back(*s);
  FeedHandBook();
  Show(selectCursor, false);
}

void QVMapWindow::CollectTransmitPoints() {
  if (!m_WorldMap) return;
  QVSceneDataMgr* world = QVSceneDataMgr::SharedInstance();
  // A teleport point is recognised by its object name, which is the area id in decimal: a point
  // named "110000005" stands for kMainCityArea. Colliders whose name gives no known area are
  // passed over and get no tap.
  ForEachBoxCollider(m_WorldMap, [&](engine::GameObject* point) {
    if (!world->IsExistArea(QVUtils::ParseInt(point->name()))) return;
    m_TransmitPointList.push_back(point);
    QVMapHudOnTap(point, [this, point] { OnTransmitPoint(point); });
  });
}

void QVMapWindow::LoadAreaPicture() {
  const std::string name = std::to_string(QVSceneDataMgr::SharedInstance()->currentSceneId()) + ".jpg";
  // Needs both the picture file, named after the scene id, and the texture widget. Without either,
  // the tip is shown and m_NeedLoad is set, which makes CreateMapItem refuse every later request,
  // so the window works without area markers.
  auto picture = QVFileUtils::CreateTextureFromFile(name, false);
  if (!picture || !m_AreaMapTexture) {
    engine::Debug::LogWarning("QVMapWindow: no area picture \"" + name + "\"");
    Show(needLoadTips, true);
    m_NeedLoad = true;
    return;
  }
  // The picture is enlarged by kPictureScale and the fraction dropped: 400 pixels become 740, and
  // 333 become 616 (from 616.05).
  m_Length = static_cast<int>(picture->width * kPictureScale);
  m_Heigth = static_cast<int>(picture->height * kPictureScale);
  m_AreaMapTexture->width = m_Length;
  m_AreaMapTexture->height = m_Heigth;
  picture->ShowOn(*m_AreaMapTexture);
  if (QVMiniMapMgr* mini = QVMiniMapMgr::Instance) {
    // Picture pixels per world unit. A picture 740 wide over a scene 185 units wide gives 4, so a
    // walker 10 units along x is 40 pixels along the picture. Without a mini map the scales keep
    // their earlier values.
    m_ScaleX = static_cast<float>(m_Length) / mini->m_SceneWidth;
    m_ScaleY = static_cast<float>(m_Heigth) / mini->m_SceneHeight;
  }
  // Published to the marker class before the first markers are made. These are static members, so
  // there is one pair of values for all markers.
  QVPlayerOnAreaMap::s_mapWindowScaleX = m_ScaleX;
  QVPlayerOnAreaMap::s_mapWindowScaleY = m_ScaleY;
  CreateInitialMarkers();
  if (m_AreaNameLabel && QVSceneMgr::Instance)
    if (const auto* area = QVSceneMgr::Instance->AreaInfo()) m_AreaNameLabel->set_text(uikit::EscapeMarkup(area->m_areaName));
}

// Covers walkers that existed before the window began listening for CST_ROLE_CREATE: the trainer,
// then the NPCs, then other players. The last group needs the scene manager, so it is left out
// when there is none.
void QVMapWindow::CreateInitialMarkers() {
  if (!mapItemGo) return;
  if (auto* trainer = QVPlayerControllerEntity::SharedInstance()) CreateMapItem(&trainer->transform(), Kind::Player);
  for (QVNpc* npc : engine::FindObjectsOfType<QVNpc>()) CreateMapItem(&npc->transform(), Kind::Npc);
  if (!QVSceneMgr::Instance) return;
  const bool town = QVSceneDataMgr::CheckAreaTypeIfTown(QVSceneDataMgr::SharedInstance()->currentSceneId());
  for (const auto& [id, h] : QVSceneMgr::Instance->ScenePlayerDict()) {
    QVOtherControllerEntity* other = h.Get();
    // The dictionary can hold an entry whose player object is gone, so each handle is resolved and
    // tested.
    if (!other) continue;
    const engine::Vector3 at = other->transform().position();
    // In a town, other players beyond 150 units from the origin on either axis get no marker: one
    // at x = -160 is skipped, one at x = -140 is kept.
    if (town && (std::fabs(at.x) > kTownMarkerLimit || std::fabs(at.z) > kTownMarkerLimit)) continue;
    CreateMapItem(&other->transform(), Kind::OtherPlayer);
  }
}

engine::GameObject* QVMapWindow::MarkerOf(const engine::Transform* target) const {
  // Returns null both for an unknown target and for an entry whose marker no longer resolves, so
  // CreateMapItem treats the two alike and may replace the entry.
  auto it = m_MapItemDict.find(target);
  return it == m_MapItemDict.end() ? nullptr : it->second.Get();
}

// Returns the new marker, or null when none was made. A target that already has a marker also
// yields null, so the initial scan and a role event for the same walker do not produce two; use
// MarkerOf to get the existing one.
engine::GameObject* QVMapWindow::CreateMapItem(engine::Transform* target, Kind kind) {
  if (m_NeedLoad || !target || !m_AreaMap || MarkerOf(target)) return nullptr;
  // Markers need the mini map and its home point, so nothing is made while either is absent.
  if (!QVMiniMapMgr::Instance || !QVMiniMapMgr::Instance->HomePos()) return nullptr;
  if (QVSceneDataMgr::CheckAreaTypeIfTown(QVSceneDataMgr::SharedInstance()->currentSceneId())) {
    const engine::Vector3 at = target->position();
    if (at.x > kTownMarkerLimit || at.z > kTownMarkerLimit) return nullptr;
  }
  if (!mapItemGo) {
    engine::Debug::LogWarning("QVMapWindow: no marker template \"MapItem\"");
    return nullptr;
  }
  engine::GameObject* marker = QVMakeMapMarker(mapItemGo, m_AreaMap, target, kind, false);
  // The key is the transform's address, used for lookup and not dereferenced through the
  // dictionary. ClearMapItem has to drop the entry when the walker goes.
  m_MapItemDict[target] = marker;
  return marker;
}

void QVMapWindow::ClearMapItem(engine::Transform* target, std::int32_t) {
  auto it = m_MapItemDict.find(target);
  if (it == m_MapItemDict.end()) return;
  // The marker is read out before the erase, which invalidates the iterator. A target without an
  // entry is ignored, as walkers can be refused a marker.
  engine::GameObject* marker = it->second.Get();
  m_MapItemDict.erase(it);
  if (marker) engine::Destroy(marker);
}

void QVMapWindow::OnEnable() {
  using events::Messenger;
  // Each listener is registered under this window as owner, which is how OnDisable takes it off
  // again; a listener added here needs its counterpart there with the same type arguments.
  Messenger::AddListener<>(QVMacro::CST_SWITCH_SCENE, this, [this] { CloseWindow(); });
  m_replies
      .On<protocol::GetPetIllustrationsSC>(kHandBook,
                                           [this](const protocol::GetPetIllustrationsSC& msg) { TakeHandBook(msg); })
      .Listen(this);
  Messenger::AddListener<engine::Transform*, Kind>(QVMacro::CST_ROLE_CREATE, this,
                                                   [this](engine::Transform* t, Kind k) { CreateMapItem(t, k); });
  Messenger::AddListener<engine::Transform*, std::int32_t>(
      QVMacro::CST_ROLE_DESTROY, this, [this](engine::Transform* t, std::int32_t id) { ClearMapItem(t, id); });
  // An area with reward id 0 has its handbook button hidden. Nothing in this class shows the
  // button again.
  if (QVSceneDataMgr::SharedInstance()->GetAtlasRewardId() == 0) Show(m_AreaHandbookBtn, false);
}

void QVMapWindow::OnDisable() {
  using events::Messenger;
  Messenger::RemoveListener<>(QVMacro::CST_SWITCH_SCENE, this);
  m_replies.Stop();
  Messenger::RemoveListener<engine::Transform*, Kind>(QVMacro::CST_ROLE_CREATE, this);
  Messenger::RemoveListener<engine::Transform*, std::int32_t>(QVMacro::CST_ROLE_DESTROY, this);
}

void QVMapWindow::OnDestroy() {
  m_TransmitPointList.clear();
  m_NpcItemList.clear();
  m_AreaPetIdList.clear();
  m_CaughtPetIdList.clear();
  m_LocalAreaPetList.clear();
  m_MapItemDict.clear();
  // Cleared only if it still points here, so that a window which has since taken over Instance in
  // its own Awake is not lost.
  if (Instance == this) Instance = nullptr;
}

void QVMapWindow::CloseWindow() { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_MAP); }

void QVMapWindow::ClearRedPoint() {
  Show(redPoint, false);
  Show(rewardRedPoint, false);
}

void QVMapWindow::SetWordMapUI() {
  if (m_CurrentAreaMapToggle) m_CurrentAreaMapToggle->Set(false, false);
  // The toggles are set with false as second argument and the tab body is then called directly.
  if (m_WorldMapToggle) m_WorldMapToggle->Set(true, false);
  OnWorldMapTab();
}

// ---- tabs ----

void QVMapWindow::OnCurrentAreaTab() {
  // The teleport tips and the cursor belong to the world page, so leaving it puts both away.
  if (QVTransmitTips::Instance) QVTransmitTips::Instance->Hide();
  Show(selectCursor, false);
  Show(m_WorldPanel, false);
  if (m_AreaNameLabel) Show(m_AreaNameLabel->gameObject()->parent(), true);
  Show(m_CurrentAreaPanel, true);
  if (m_CurrentAreaLabel) m_CurrentAreaLabel->set_text(uikit::Localization::Get("CurrentMap"));
}

void QVMapWindow::OnWorldMapTab() {
  Show(m_WorldPanel, true);
  Show(m_CurrentAreaPanel, false);
  if (m_AreaNameLabel) Show(m_AreaNameLabel->gameObject()->parent(), true);
  RefreshTransmitPoints();
  // Closes an open handbook and resets the flag with it. If only the panel were hidden, the next
  // tap on the handbook button would flip the flag to false and seem to do nothing.
  if (m_IsSowHandBook) {
    Show(m_HandBookPanel, false);
    m_IsSowHandBook = false;
  }
  QVSceneDataMgr* world = QVSceneDataMgr::SharedInstance();
  // Tips are rebuilt from scratch on each visit, so the previous ones are removed first; otherwise
  // they would pile up on the points.
  for (auto& h : m_tips)
    if (engine::GameObject* tip = h.Get()) engine::DestroyImmediate(tip);
  m_tips.clear();
  for (engine::GameObject* point : m_TransmitPointList) {
    const std::int32_t area = QVUtils::ParseInt(point->name());
    const std::int32_t pet = world->IsExistSpePet(area);
    // Pet id 0 means the area has no special pet. A caught pet gets no tip either. The caught list
    // is read as it stands now, so a reply that comes later shows at the next visit to this tab.
    if (pet == 0 || std::find(m_CaughtPetIdList.begin(), m_CaughtPetIdList.end(), pet) != m_CaughtPetIdList.end())
      continue;
    if (auto* tip = QVMythicalAnimalsTips::Create(point, world->GetSpePetTipsShowDir(area), pet))
      m_tips.emplace_back(tip->gameObject());
  }
  if (m_CurrentAreaLabel) m_CurrentAreaLabel->set_text(uikit::Localization::Get("WorldMap"));
}

void QVMapWindow::OnNpcNavigationTab() {
  if (QVTransmitTips::Instance) QVTransmitTips::Instance->Hide();
  Show(selectCursor, false);
  Show(m_WorldPanel, false);
  Show(m_CurrentAreaPanel, false);
  if (m_AreaNameLabel) Show(m_AreaNameLabel->gameObject()->parent(), false);
  // Rows are built on the first visit and kept, so later visits only switch panels. The list comes
  // from the main city whatever area the trainer is in, and NPCs with function type 0 are left
  // out.
  if (m_NpcItemList.empty() && m_NpcGrid) {
    for (const auto& npc : QVSceneDataMgr::SharedInstance()->GetSceneNpcInfo(kMainCityArea)) {
      if (npc.m_funcType == 0) continue;
      if (auto* row = QVNpcNavigationItem::Create(m_NpcGrid, npc)) m_NpcItemList.emplace_back(row);
    }
    // The grid is asked to lay itself out after all rows have been added.
    if (auto* grid = m_NpcGrid->GetComponent<uikit::UIGrid>()) grid->repositionNow = true;
  }
  if (m_CurrentAreaLabel) m_CurrentAreaLabel->set_text(uikit::Localization::Get("NAVIGATION"));
}

void QVMapWindow::OnHandBook() {
  // The flag is flipped first and then decides visibility, so the same button opens and closes the
  // panel. The data is fed before the panel is shown.
  m_IsSowHandBook = !m_IsSowHandBook;
  FeedHandBook();
  Show(m_HandBookPanel, m_IsSowHandBook);
}

void QVMapWindow::RefreshTransmitPoints() {
  QVSceneDataMgr* world = QVSceneDataMgr::SharedInstance();
  const std::string current = std::to_string(world->currentSceneId());
  for (engine::GameObject* point : m_TransmitPointList) {
    auto* sprite = qvui::FindDeepComponent<uikit::UISprite>(point, "Sprite");
    auto* collider = point->GetComponent<uikit::BoxCollider>();
    // The current area's point gets its own sprite and the cursor's position, then skips the rest:
    // its grey state and collider are left untouched.
    if (point->name() == current) {
      if (sprite) sprite->set_spriteName("self");
      if (selectCursor) selectCursor->transform().localPosition = point->transform().localPosition;
      continue;
    }
    const std::int32_t area = QVUtils::ParseInt(point->name());
    if (sprite) sprite->set_spriteName(QVSceneDataMgr::CheckAreaTypeIfTown(area) ? "via_poin1" : "via_poin2");
    // Areas not yet recorded are greyed, and their collider is switched off so that they cannot be
    // tapped. Open ones have both undone, so repeated calls follow the current record.
    const bool open = world->CheckRecordScene(area);
    if (open)
      QVCommon::ResetAllSpriteGray(point, std::nullopt);
    else
      QVCommon::SetAllSpriteGray(point, std::nullopt);
    if (collider) collider->set_enabled(open);
  }
}

void QVMapWindow::OnTransmitPoint(engine::GameObject* point) {
  if (selectCursor) {
    // The local position is copied unchanged, which lines up only while cursor and point share the
    // same parent space.
    selectCursor->transform().localPosition = point->transform().localPosition;
    selectCursor->SetActive(true);
  }
  if (QVTransmitTips::Instance) QVTransmitTips::Instance->Show(QVUtils::ParseInt(point->name()), point);
}

void QVMapWindow::OnCloseTransmit() {
  if (QVTransmitTips::Instance) QVTransmitTips::Instance->Hide();
  Show(selectCursor, false);
}

// ---- handbook data ----

bool QVMapWindow::IsLockPetIllustrated(std::int32_t speciesId) const {
  return std::find(m_AreaPetIdList.begin(), m_AreaPetIdList.end(), speciesId) != m_AreaPetIdList.end();
}

bool QVMapWindow::IsFinishIllustrated() const {
  // Builds the same pair of lists that FeedHandBook gives the panel and asks its rule, so the red
  // points and the panel judge completeness alike.
  QVHandBookPanel::AreaData area{m_LocalAreaPetList, m_AreaPetIdList};
  return area.IsFinishIllustrated();
}

void QVMapWindow::FeedHandBook() {
  if (!m_HandBookPanel) return;
  if (auto* panel = m_HandBookPanel->GetComponent<QVHandBookPanel>()) panel->m_area = {m_LocalAreaPetList, m_AreaPetIdList};
}

void QVMapWindow::TakeHandBook(const protocol::GetPetIllustrationsSC& msg) {
  // Ids that parse to 0 are dropped, as are zero caught ids below, since OnWorldMapTab uses 0 for
  // "no pet". The two lists serve different ends: the first decides handbook completeness, the
  // second only holds back tips on the world map.
  for (const std::string& id : msg.petIds)
    if (const std::int32_t v = QVUtils::ParseInt(id)) m_AreaPetIdList.push_back(v);
  for (std::int32_t v : msg.caughtPetIds)
    if (v != 0) m_CaughtPetIdList.push_back(v);
  FeedHandBook();
  // Runs after both lists are filled. The red points appear only when the handbook is complete and
  // its reward has not been received; they stay until ClearRedPoint hides them.
  if (IsFinishIllustrated() && !QVSceneDataMgr::SharedInstance()->CheckReceiveAreaReward()) {
    Show(redPoint, true);
    Show(rewardRedPoint, true);
  }
}
