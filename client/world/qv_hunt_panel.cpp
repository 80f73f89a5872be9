/*
 * Drives a hunting zone from detector tap to battle. Tapping a detector button only sends a
 * request; the beast arrives later in a scene report, which the panel turns into a model, shadow
 * and effects on a stage kept apart from its own widgets. The record of that beast and its model
 * are held separately, and catching needs both, from the panel or from the popup that previews
 * some beasts. Battle and map messages hide the panel, show it again and put the trainer back on a
 * fixed spot. Children are looked up and detector ids assigned in Awake, because Start and the
 * message handlers use them.
 */
#include "client/world/qv_hunt_panel.h"

#include <string>

#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_shop_screens.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_function_open.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_map_hud_tap.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using State = QVSceneDataMgr::PlayerState;

// kShadow goes under the model on the world stage, kUiShadow under the preview inside the popup.
constexpr const char* kShadow = "Characters/CharacterContainer";
constexpr const char* kUiShadow = "Characters/UICharacterContainer";
constexpr const char* kAppearEffect = "Effects/UI/VX_Eff_UIEff_VxHunterUI_Appear";
constexpr const char* kCatchEffect = "Effects/UI/VX_Eff_UIEff_VxHunterUI_CatchTips";

void SetLabel(engine::GameObject* go, const std::string& text) {
  if (auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr) label->set_text(text);
}

void DestroyChildren(engine::GameObject* go) {
  if (!go) return;
  // The list is fetched once, before the loop starts removing the children it names.
  const auto children = go->children();
  for (engine::GameObject* child : children) engine::DestroyImmediate(child);
}

// A copy of the asset under `parent` at its local origin and scale 1; none (logged) without the asset.
engine::GameObject* PutUnder(const char* asset, engine::GameObject* parent) {
  // A missing parent yields nothing here, whereas the panel's stage is instantiated without a
  // parent on purpose.
  if (!parent) return nullptr;
  engine::GameObject* go = qvui::InstantiateAsset(asset, "HuntPanel", parent);
  if (!go) return nullptr;
  go->transform().localPosition = {};
  go->transform().localScale = {1, 1, 1};
  return go;
}

// The trainer walks to the point and meets the beast there; false when
// there is no trainer, model or beast.
bool WalkToBeast(engine::GameObject* model, const std::optional<protocol::Enemy>& enemy, engine::Vector3 at) {
  QVPlayerControllerEntity* trainer = QVPlayerControllerEntity::SharedInstance();
  // The model counts as well as the record: a beast whose model could not be made or was cleared
  // gives the same message as no beast at all.
  if (!trainer || !model || !enemy) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("FUN_NULL_CATCH_BEAST"));
    return false;
  }
  trainer->MoveToEnemy(at, *enemy);
  return true;
}

}  // namespace

// ---- detector button ----

void DetectItem::Awake() {
  Icon = gameObject()->FindDeep("Icon");
  LbNum = gameObject()->FindDeep("LbNum");
  QVMapHudOnTap(gameObject(), [this] { ClickOn(); });
}

std::string DetectorKindSprite(std::int32_t kind) {
  // The sprite number differs from the item id of the same button: the primary button has kind 1
  // and item 100900001, yet draws sprite 100900002.
  return kind == 1 ? "100900002" : kind == 2 ? "100900003" : "100900004";
}

// A count of 3 reads "X3"; zero and negative counts both read "X 0", with a space.
void DetectItem::ShowCount(std::int32_t owned) { SetLabel(LbNum, "X" + (owned > 0 ? std::to_string(owned) : " 0")); }

void DetectItem::ShowKindIcon() {
  auto* sprite = Icon ? Icon->GetComponent<uikit::UISprite>() : nullptr;
  // The panel assigns id and CurDetectType after it has found or added this component, so the icon
  // is set from the panel's Start and not from Awake. An id still at 0 leaves the sprite alone.
  if (id <= 0 || !sprite) return;
  const auto* row = QVItemDataMgr::GetLocalItemInfo(id);
  // An item without a row and a row without an atlas end the same way: a warning, after which the
  // sprite name and size are still applied to the atlas already in place.
  if (uikit::UIAtlas* atlas = row ? QVAtlasResMgr::SharedInstance()->GetItemAtlas(*row) : nullptr)
    sprite->set_atlas(atlas);
  else
    engine::Debug::LogWarning("DetectItem: no item atlas for detector " + std::to_string(id) + "; the icon keeps its atlas");
  sprite->set_spriteName(DetectorKindSprite(CurDetectType));
  sprite->width = 92;
  sprite->height = 105;
}

void DetectItem::RenewItemNum() {
  const auto owned = QVItemDataMgr::SharedInstance()->GetPbItemInfo(id);
  // An item with no backpack entry counts as 0.
  ShowCount(owned ? owned->itemCount : 0);
}

void DetectItem::ClickOn() {
  // Nothing on screen changes here. The new count comes with a backpack message through
  // HuntPanel::ShowCounts, and the beast with a scene report through HuntPanel::CreateDetectModel.
  protocol::HuntUsingItemCS use;
  use.itemId = id;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_HUNTDETECT_USEDETECT), use);
}

// ---- found-beast popup ----

void FindBeast::Awake() {
  engine::GameObject* go = gameObject();
  PetHang = go->FindDeep("PetHang");
  CatchBtn = go->FindDeep("CatchBtn");
  CloseBtn = go->FindDeep("CloseBtn");
}

// Wires the buttons and hides the popup until a beast is set. If Init ran before the first frame,
// m_enemyData is already filled and the popup must stay visible.
void FindBeast::Start() {
  QVMapHudOnTap(CatchBtn, [this] { Catch(); });
  QVMapHudOnTap(CloseBtn, [this] { gameObject()->SetActive(false); });
  if (engine::GameObject* drag = gameObject()->FindDeep("AvatarCollider"))
    uikit::UIEventListener::Get(drag)->onDrag = [this](engine::GameObject*, uikit::Vector2 delta) { OnDrag(delta.x); };
  // Character 8 of each name is its digit, so "LbNotice2" takes the text HUNT_FIND_BEAST_NOTICE2.
  // Renaming the labels to another length breaks the keys.
  for (const char* name : {"LbNotice1", "LbNotice2", "LbNotice3"})
    SetLabel(gameObject()->FindDeep(name), uikit::Localization::Get(std::string("HUNT_FIND_BEAST_NOTICE") + name[8]));
  // Set up once; a popup opened before its first frame stays up.
  if (!m_started && !m_enemyData) gameObject()->SetActive(false);
  m_started = true;
}

// Shows the popup with an empty hanger. The record is left alone, since Init replaces it straight
// afterwards.
void FindBeast::Reset() {
  gameObject()->SetActive(true);
  DestroyChildren(PetHang);
  m_avatar = nullptr;
}

void FindBeast::Init(engine::Vector3 position, const protocol::Enemy& enemy) {
  // Kept for Catch, which may run long after the report was handled; it is the place the trainer
  // will walk to.
  m_pos = position;
  Reset();
  m_enemyData = enemy;
  engine::GameObject* model = QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(enemy.petId);
  if (model && PetHang) {
    model->SetParent(PetHang, false);
    model->transform().localPosition = {};
    // The preview hangs among the UI widgets and needs a far larger scale than the stage model,
    // which stands in the world at 1.
    model->transform().localScale = {130, 130, 130};
    // Set only once the model hangs in the popup. While it is empty, dragging does nothing and
    // Catch ends in the "no beast" message.
    m_avatar = model;
  } else if (!model) {
    engine::Debug::LogWarning("FindBeast: no preview model for creature " + std::to_string(enemy.petId));
  }
  PutUnder(kUiShadow, PetHang);
}

void FindBeast::OnDrag(float deltaX) {
  engine::GameObject* model = m_avatar.Get();
  if (!model) return;
  engine::Vector3 e = model->transform().localEulerAngles();
  // Subtracting makes the model turn against the sign of the drag: a delta of 10 takes a y angle
  // of 30 to 20.
  e.y -= deltaX;
  model->transform().SetLocalEulerAngles(e);
}

// The popup closes whether or not the walk could start.
void FindBeast::Catch() {
  WalkToBeast(m_avatar.Get(), m_enemyData, m_pos);
  gameObject()->SetActive(false);
}

// ---- panel ----

HuntPanel* HuntPanel::Create(engine::GameObject* parent) {
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "HuntPanel", parent);
  if (!go) return nullptr;
  // A prefab that already carries the component keeps it; adding a second would register the
  // listeners twice.
  auto* panel = go->GetComponent<HuntPanel>();
  return panel ? panel : go->AddComponent<HuntPanel>();
}

void HuntPanel::Awake() {
  engine::GameObject* go = gameObject();
  ChildRoot = go->FindDeep("ChildRoot");
  CatchBtn = go->FindDeep("CatchBtn");
  IdentifyBtn = go->FindDeep("IdentifyBtn");
  ShopBtn = go->FindDeep("ShopBtn");
  BeastDetectBtn = go->FindDeep("BeastDetectBtn");
  ExitSceneBtn = go->FindDeep("ExitSceneBtn");
  SpriteCenterBtn = go->FindDeep("SpriteCenterBtn");
  // Finds one button, makes sure it has a DetectItem and gives it its item and kind. A missing
  // button gives nullptr, which later loops over the three detectors skip.
  auto detector = [go](const char* name, std::int32_t itemId, std::int32_t kind) -> DetectItem* {
    engine::GameObject* btn = go->FindDeep(name);
    if (!btn) {
      engine::Debug::LogWarning(std::string("HuntPanel: no ") + name);
      return nullptr;
    }
    auto* item = btn->GetComponent<DetectItem>();
    if (!item) item = btn->AddComponent<DetectItem>();
    item->id = itemId;
    item->CurDetectType = kind;
    return item;
  };
  PrimaryBtn = detector("PrimaryBtn", kPrimaryItem, 1);
  MiddleBtn = detector("MiddleBtn", kMiddleItem, 2);
  AdvanceBtn = detector("AdvanceBtn", kAdvanceItem, 3);
  if (engine::GameObject* win = go->FindDeep("FindBeastWin")) {
    FindBeastWin = win->GetComponent<FindBeast>();
    if (!FindBeastWin) FindBeastWin = win->AddComponent<FindBeast>();
  }
  // The stage stands in the world, beside the trainer's spot.
  if (engine::GameObject* stage = qvui::InstantiateAsset(kStageAsset, "HuntPanel")) {
    // The stage is not a child of the panel, so it is remembered here for OnDestroy to remove.
    m_stage = stage;
    ModelHang = stage->FindDeep("ModelHang");
    Point = stage->FindDeep("Point");
  }
  if (!ModelHang || !Point) engine::Debug::LogError("HuntPanel: the stage has no ModelHang or Point; beasts are not shown");
}

void HuntPanel::OnEnable() {
  using events::Messenger;
  // Connects the panel to the server's answers and to the battle and map messages for as long as
  // it is enabled; OnDisable undoes each of these connections. A successful detector use needs no
  // work of its own.
  m_replies
      .On<protocol::SceneEnemyUpdateSC>(ProtocolId::E_SceneEnemyUpdateSC_2012,
                                        [this](const protocol::SceneEnemyUpdateSC& report) { CreateDetectModel(report); })
      .OnDone(ProtocolId::E_HUNTDETECT_USEDETECT, [] {})
      // Item changes update the detectors' counts; a refused one says nothing here.
      .On<protocol::UpdataItemMsgSC>(
          ProtocolId::E_UPDATE_BACKPACK_7002, [this](const protocol::UpdataItemMsgSC& change) { ShowCounts(change); },
          [](const QVReplyTable::Frame&) {})
      .Listen(this);
  Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this, [this] { OpenBattleScene(); });
  // Invoke finds the method by this string, so the name must match the one used in the two
  // listeners below.
  BindMethod("ResetInfo", &HuntPanel::ResetInfo);
  // Next frame: the map's own battle-close handling frees the trainer first,
  // and the zone must hold it on its spot after that.
  Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] {
    if (ChildRoot) ChildRoot->SetActive(true);
    Invoke("ResetInfo", 0);
  });
  // After a map load the trainer is placed kResetDelay (0.5 s) later rather than at once.
  Messenger::AddListener<std::string>(QVMacro::SCENE_MAP_LOAD_FINISHED, this,
                                      [this](const std::string&) { Invoke("ResetInfo", kResetDelay); });
}

void HuntPanel::OpenBattleScene() {
  // Only the content root is hidden. Deactivating the panel's own object would run OnDisable and
  // drop the listener that shows the content again after the battle.
  if (ChildRoot) ChildRoot->SetActive(false);
}

void HuntPanel::OnDisable() {
  using events::Messenger;
  m_replies.Stop();
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this);
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
  Messenger::RemoveListener<std::string>(QVMacro::SCENE_MAP_LOAD_FINISHED, this);
  // Dropped so that the next panel's Start does not put a beast from this visit on its stage.
  SceneEnemyUpdateSC.reset();
}

void HuntPanel::Start() {
  // Instance() stays null until the panel's first Start, even though Create has already returned
  // the panel.
  s_instance = this;
  QVMapHudOnTap(IdentifyBtn, [] { QVUISystem::Instance()->ShowUI("QVHunt"); });
  QVMapHudOnTap(BeastDetectBtn, [] { QVUISystem::Instance()->ShowUI("QVBeastDetect"); });
  QVMapHudOnTap(SpriteCenterBtn, [] { QVUISystem::Instance()->ShowUI("ElfCenter"); });
  QVMapHudOnTap(ShopBtn, [] {
    if (QVFunctionOpen::GetInstance()->IsCheckFunctionOpen(kShopFunction, true))
      QVShopScreens::Get().OpenRefreshingShop(QVShopScreens::RefreshingShopPage::First);
  });
  QVMapHudOnTap(CatchBtn, [this] { Catch(); });
  QVMapHudOnTap(ExitSceneBtn, [this] { Exit(); });
  for (DetectItem* d : {PrimaryBtn, MiddleBtn, AdvanceBtn}) {
    if (!d) continue;
    d->ShowKindIcon();
    d->RenewItemNum();
  }
  // Shows a report that was stored before this panel was ready to receive it.
  if (SceneEnemyUpdateSC) CreateDetectModel(*SceneEnemyUpdateSC);
}

void HuntPanel::OnDestroy() {
  // A newer panel may already have registered itself, and its pointer must survive this one's end.
  if (s_instance == this) s_instance = nullptr;
  if (engine::GameObject* stage = m_stage.Get()) engine::Destroy(stage);
}

// Maps an item id to its button: 100900002 gives MiddleBtn, while an id that is no detector gives
// nullptr.
DetectItem* HuntPanel::Detector(std::int32_t itemId) const {
  for (DetectItem* d : {PrimaryBtn, MiddleBtn, AdvanceBtn})
    if (d && d->id == itemId) return d;
  return nullptr;
}

// The two effects hang in different places, one on the stage and one on the catch button, so
// emptying the stage alone would leave the second playing.
void HuntPanel::DestroyEffects() {
  if (engine::GameObject* e = m_catchEffect.Get()) engine::DestroyImmediate(e);
  if (engine::GameObject* e = m_huntAppear.Get()) engine::DestroyImmediate(e);
  m_catchEffect = nullptr;
  m_huntAppear = nullptr;
}

// Takes the shadow and the appearance effect away along with the model, as all of them hang under
// ModelHang.
void HuntPanel::ClearStage() {
  DestroyChildren(ModelHang);
  m_avatar = nullptr;
}

void HuntPanel::CreateDetectModel(const protocol::SceneEnemyUpdateSC& report) {
  DestroyEffects();
  m_enemyData.reset();
  // The removed ids are not compared with the standing beast: any removal empties the stage. A
  // report with removals and no enemies therefore leaves it bare.
  if (!report.removedEnemyIds.empty()) ClearStage();
  // A model left standing without a record cannot be caught.
  if (report.enemies.empty()) return;
  ClearStage();
  // Only the first enemy of a report is shown and can be caught; further ones are ignored.
  m_enemyData = report.enemies.front();
  const std::int32_t petId = m_enemyData->petId;
  QVAvatarMgr* avatars = QVAvatarMgr::SharedInstance();
  engine::GameObject* model = avatars->CreateAvatarWithEffects(petId);
  if (!model) {
    engine::Debug::LogWarning("HuntPanel: no model for creature " + std::to_string(petId) + "; the stand-in is shown");
    // Only the looks fall back. m_enemyData keeps the reported creature, so catching still leads
    // to the right one.
    model = avatars->CreateAvatarWithEffects(kFallbackModel);
  }
  if (model && ModelHang) {
    if (!model->GetComponent<QVPetAnimationRecovery>()) model->AddComponent<QVPetAnimationRecovery>();
    model->SetParent(ModelHang, false);
    model->transform().localPosition = {};
    model->transform().localScale = {1, 1, 1};
    m_avatar = model;
  } else if (model) {
    // Without a hanger the new model would stay loose in the scene.
    engine::DestroyImmediate(model);
  }
  PutUnder(kShadow, ModelHang);
  m_huntAppear = PutUnder(kAppearEffect, ModelHang);
  m_catchEffect = PutUnder(kCatchEffect, CatchBtn);
  // The first row for this creature decides whether the popup opens, and later rows are not read.
  // The popup gets the stage's Point, so both catch buttons lead to the same place.
  for (const auto& row : QVSceneDataMgr::SharedInstance()->ZumiHunterList()) {
    if (row.m_zumiId != petId) continue;
    if (row.m_IsShowTips && FindBeastWin && Point) FindBeastWin->Init(Point->transform().position(), *m_enemyData);
    break;
  }
}

void HuntPanel::ShowCounts(const protocol::UpdataItemMsgSC& change) {
  for (const protocol::ItemMsg& item : change.itemList) {
    // The message only tells which items changed; the number shown is read again from the item
    // store.
    if (DetectItem* d = Detector(item.itemId)) d->RenewItemNum();
  }
}

void HuntPanel::Catch() {
  WalkToBeast(m_avatar.Get(), m_enemyData, Point ? Point->transform().position() : engine::Vector3{});
}

void HuntPanel::ResetInfo() {
  QVSceneDataMgr::playerState = State::EnterBattle;
  if (QVPlayerControllerEntity* trainer = QVPlayerControllerEntity::SharedInstance()) {
    // Stopped before being moved, so that a walk still under way does not carry the trainer off
    // the spot.
    trainer->StopMove();
    trainer->transform().SetPosition(kStandPoint);
    trainer->transform().SetLocalEulerAngles({0, 2, 0});
  }
  // The effects end here, but the model and its record stay until a report changes them.
  DestroyEffects();
}

void HuntPanel::Exit() {
  // The model decides, not the record: a beast that can no longer be caught but still stands also
  // brings up the question.
  if (!m_avatar.Get()) return ExitScene();
  using L = uikit::Localization;
  QVQueryWindow::ShowQueryWindow(L::Get("DETECT_EXIT_NOTICE"), L::Get("DETECT_EXIT_CONTENT"), L::Get("DETECT_EXIT_EXIT"),
                                 L::Get("DETECT_EXIT_CANCEL"),
                                 [panel = engine::Handle<HuntPanel>(this)] {
                                   // The panel may be gone by the time the player answers; the
                                   // handle then yields null and nothing is sent.
                                   if (HuntPanel* p = panel.Get()) p->ExitScene();
                                 },
                                 [] {});
}

void HuntPanel::ExitScene() {
  QVSceneDataMgr::playerState = State::TaskPathfinding;
  protocol::EnterSceneCS enter;
  enter.sceneId = 0;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_EnterSceneCS_2005), enter);
}
