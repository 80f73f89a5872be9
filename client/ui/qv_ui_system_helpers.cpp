// The UI system's tween, scroll-view, texture, model and request helpers,
// and the feature managers that Init creates.

#include <algorithm>
#include <memory>

#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_map_view.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/tween/tween.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"

namespace {

// A new tween of kind T on the object in place of the one it had.
template <class T>
T* NewTween(engine::GameObject* go, float time) {
  // The old tween goes at once, before the new one is added, so the object never holds two of kind
  // T. Its endpoints, style and progress go with it. Tweens of other kinds on the object stay.
  if (T* old = go->GetComponent<T>()) engine::DestroyImmediate(old);
  T* tw = go->AddComponent<T>();
  // Only the duration is set here. The caller fills in from and to and then calls PlayForward.
  tw->duration = time;
  return tw;
}

// The endpoints must be in place before PlayForward, which puts the object at the from value
// straight away, before a frame has run.
void PlayScale(engine::GameObject* go, float time, engine::Vector3 from, engine::Vector3 to) {
  auto* tw = NewTween<tween::TweenScale>(go, time);
  tw->from = from;
  tw->to = to;
  tw->PlayForward();
}

// Style defaults to a single run. The colour form of AddTweenSprintHeight passes PingPong, which
// keeps going until another TweenColor replaces it.
void PlayColor(engine::GameObject* go, float time, uikit::Color from, uikit::Color to,
               tween::UITweener::Style style = tween::UITweener::Style::Once) {
  auto* tw = NewTween<tween::TweenColor>(go, time);
  tw->from = from;
  tw->to = to;
  tw->style = style;
  tw->PlayForward();
}

}  // namespace

// ---- tweens ----

void QVUISystem::AddTweenSprint(std::string_view kind, engine::GameObject* go, float time) {
  // Grows the object from nothing to full size. A kind other than TweenScale is ignored without a
  // log line, and so is a null object.
  if (kind == "TweenScale" && go) PlayScale(go, time, {0, 0, 0}, {1, 1, 1});
}

void QVUISystem::AddTweenScale(std::string_view kind, engine::GameObject* go, float time) {
  // Shrinks from one and a half times the size to normal. It shares the TweenScale component with
  // AddTweenSprint, so the later call of the two wins.
  if (kind == "TweenScale" && go) PlayScale(go, time, {1.5f, 1.5f, 1.5f}, {1, 1, 1});
}

void QVUISystem::AddTweenSprintNew(engine::GameObject* go, float time, engine::Vector3 from, engine::Vector3 to) {
  if (go) PlayScale(go, time, from, to);
}

void QVUISystem::AddNewTweenSprint(std::string_view kind, engine::GameObject* go, float time) {
  // Fades to transparent. Both endpoints are white, so the tween drives the whole colour and a
  // tint the widget had is not kept.
  if (kind == "TweenColor" && go) PlayColor(go, time, {1, 1, 1, 1}, {1, 1, 1, 0});
}

// The kind picks one of two effects, and a kind that is neither does nothing. The colour form uses
// neither height nor time.
void QVUISystem::AddTweenSprintHeight(std::string_view kind, engine::GameObject* go, int height, float time) {
  if (!go) return;
  if (kind == "TweenHeight") {
    auto* tw = NewTween<tween::TweenHeight>(go, time);
    // The start is fixed at 40 whatever the widget's present height, so a height of 140 runs from
    // 40 to 140 and a height below 40 shrinks.
    tw->from = 40;
    tw->to = height;
    tw->PlayForward();
  } else if (kind == "TweenColor") {
    // Each leg takes a fixed 2 seconds: alpha goes from 1 to 0.5, then back to 1, and so on.
    PlayColor(go, 2, {1, 1, 1, 1}, {1, 1, 1, 0.5f}, tween::UITweener::Style::PingPong);
  }
}

void QVUISystem::AddTweenSprintColor(engine::GameObject* go, uikit::Color from, uikit::Color to, float time) {
  if (go) PlayColor(go, time, from, to);
}

void QVUISystem::AddTweenSprintPos(engine::GameObject* go, engine::Vector3 from, engine::Vector3 to, float time) {
  if (!go) return;
  auto* tw = NewTween<tween::TweenPosition>(go, time);
  tw->from = from;
  tw->to = to;
  tw->PlayForward();
}

// ---- scroll views and tables ----

engine::GameObject* QVUISystem::PlaceTemplate(const char* asset, engine::GameObject* parent,
                                              engine::Vector3 position, uikit::ClipRegion clip) {
  // A failed load shows up here as a null view, so this one check covers both a missing asset and
  // a failed instantiation.
  engine::GameObject* view = QVUISystem::InstantiateObject(engine::Resources::Load(asset), parent);
  if (!view) {
    engine::Debug::LogError(std::string("QVUISystem: no template \"") + asset + "\"");
    return nullptr;
  }
  view->transform().localPosition = position;
  // The panel is optional: a template without one is still placed and returned, just without the
  // clip region.
  if (auto* panel = view->GetComponent<uikit::UIPanel>()) panel->baseClipRegion = clip;
  return view;
}

namespace {

// The part shared by the three scroll view calls. It returns null, with the error already logged,
// for an unknown style or a missing template, so callers need only skip their own bookkeeping.
engine::GameObject* MakeScrollView(int style, engine::GameObject* parent, engine::Vector3 position,
                                   uikit::ClipRegion clip, engine::Vector3 gridPosition, int perLine,
                                   float cellWidth, float cellHeight) {
  static const char* const kTemplates[] = {"Windows/QVScrollViewY", "Windows/QVScrollViewX",
                                           "Windows/QVScrollViewY_TX"};
  // Styles count from 1 and the array from 0, so style 3 reads entry 2. The range check has to
  // come before that lookup, and its upper bound must follow the array's length.
  if (style < 1 || style > 3) {
    engine::Debug::LogError("QVUISystem.AddScrollView: no scroll view of style " + std::to_string(style));
    return nullptr;
  }
  engine::GameObject* view = QVUISystem::PlaceTemplate(kTemplates[style - 1], parent, position, clip);
  if (!view) return nullptr;
  // A template without a Grid child, or a grid object without the component, still gives a usable
  // view. Only the cell layout is left out.
  if (engine::GameObject* gridObj = view->FindChild("Grid")) {
    gridObj->transform().localPosition = gridPosition;
    if (auto* grid = gridObj->GetComponent<uikit::UIGrid>()) {
      grid->maxPerLine = perLine;
      grid->cellWidth = cellWidth;
      grid->cellHeight = cellHeight;
    }
  }
  return view;
}

}  // namespace

engine::GameObject* QVUISystem::AddScrollView(int style, engine::GameObject* parent, engine::Vector3 position,
                                              uikit::ClipRegion clip, engine::Vector3 gridPosition, int perLine,
                                              float cellWidth, float cellHeight, ObjectMap& slots, int slotNumber) {
  engine::GameObject* view =
      MakeScrollView(style, parent, position, clip, gridPosition, perLine, cellWidth, cellHeight);
  if (!view) return nullptr;
  // Written only once the view exists, so a failed call leaves no empty entry under this number. A
  // number already in use has its entry overwritten.
  slots[slotNumber] = view;
  if (engine::GameObject* labelObj = view->FindChild("Label")) {
    // The drag label covers the clip region; its collider reaches far down
    // so a long list can be dragged from anywhere.
    if (auto* label = labelObj->GetComponent<uikit::UILabel>()) {
      label->width = static_cast<int>(clip.width);
      label->height = static_cast<int>(clip.height);
    }
    // A clip region of 400 by 300 gives a collider of 400 by 3000, while the label itself stays at
    // 300.
    if (auto* box = labelObj->GetComponent<uikit::BoxCollider>()) box->size = {clip.width, 10 * clip.height, 0};
  }
  return view;
}

// Files its view under key 0, so a second call on the same map replaces the first entry. Unlike
// the overload with a slot number, it leaves the Label child as the template has it.
void QVUISystem::AddScrollView(int style, engine::GameObject* parent, engine::Vector3 position,
                               uikit::ClipRegion clip, engine::Vector3 gridPosition, int perLine, float cellWidth,
                               float cellHeight, ObjectMap& slots) {
  if (engine::GameObject* view =
          MakeScrollView(style, parent, position, clip, gridPosition, perLine, cellWidth, cellHeight))
    slots[0] = view;
}

// Appends on success only. After a failed call the list is one shorter than the number of calls,
// so a position in it need not match the order of the calls.
void QVUISystem::AddScrollView_new(int style, engine::GameObject* parent, engine::Vector3 position,
                                   uikit::ClipRegion clip, engine::Vector3 gridPosition, int perLine,
                                   float cellWidth, float cellHeight,
                                   std::vector<engine::Handle<engine::GameObject>>& list) {
  if (engine::GameObject* view =
          MakeScrollView(style, parent, position, clip, gridPosition, perLine, cellWidth, cellHeight))
    list.emplace_back(view);
}

engine::GameObject* QVUISystem::AddUITable(int style, engine::GameObject* parent, engine::Vector3 position,
                                           uikit::ClipRegion clip, engine::Vector3 tablePosition) {
  // Style 1 is the one table template there is. The test comes before anything is created, so a
  // refused call leaves no object under the parent.
  if (style != 1) {
    engine::Debug::LogError("QVUISystem.AddUITable: no table of style " + std::to_string(style));
    return nullptr;
  }
  engine::GameObject* view = PlaceTemplate("Windows/QVUITable_X", parent, position, clip);
  if (!view) return nullptr;
  if (engine::GameObject* table = view->FindChild("Table")) table->transform().localPosition = tablePosition;
  return view;
}

// ---- textures and models ----

void QVUISystem::SetAbTxture(uikit::UITexture* texture, const std::string& name) {
  if (!texture) return;
  // The texture folder's picture of that plain name, else the default banner.
  std::optional<QVFileTexture> picture;
  // An empty name goes straight to the banner, without a lookup of a bare ".png".
  // IsTextureFileExist also turns down names with a folder part, which then show the banner too.
  if (!name.empty() && QVFileUtils::IsTextureFileExist(name + ".png"))
    picture = QVFileUtils::CreateTextureFromFile(name + ".png");
  // Reached when the name was empty or not found, and also when the file was there but no texture
  // could be made from it.
  if (!picture) picture = QVFileUtils::CreateTextureFromFile(kDefaultBannerTexture);
  if (!picture) {
    engine::Debug::LogWarning("QVUISystem.SetAbTxture: neither " + name + " nor the default banner can be read");
    // Cleared so that the widget does not go on showing the picture of an earlier call.
    texture->mainTexture.clear();
    return;
  }
  // The widget is given the picture's name, not the texture object.
  texture->mainTexture = picture->name;
}

void QVUISystem::DelayShowTex(uikit::UITexture* texture, engine::Camera* camera, int width, int height) {
  // All arguments are checked before anything is touched, so a refused call leaves the camera and
  // the widget with the target they had.
  if (!texture || !camera || width <= 0 || height <= 0) {
    engine::Debug::LogError("QVUISystem.DelayShowTex: needs a texture widget, a camera and a positive size");
    return;
  }
  // Camera and widget share ownership of the target, so it lives until both have let go of it.
  // Each call makes a new one rather than resizing the last.
  auto target = std::make_shared<engine::RenderTexture>();
  target->width = width;
  target->height = height;
  target->depth = 32;
  target->format = engine::RenderTextureFormat::ARGB32;
  target->readWrite = engine::RenderTextureReadWrite::Default;
  camera->targetTexture = target;
  texture->renderTexture = target;
  // Must follow the new target, because the aspect is worked out from its size: 512 by 256 gives
  // 2.0.
  camera->ResetAspect();
}

engine::GameObject* QVUISystem::GetPlayerAvacter(const std::string& modelName, engine::GameObject* parent) {
  // An empty name stands for the default trainer model. An unknown name is not replaced by it and
  // ends in the null return below.
  const std::string name = modelName.empty() ? std::string(kDefaultTrainerModel) : modelName;
  engine::GameObject* model = QVMapView::Get().CreateTrainerModel(name, false);
  if (!model) return nullptr;
  // Parented first, since the position and scale set next are relative to the parent. Whatever
  // placement the model was built with is overwritten.
  model->SetParent(parent, false);
  model->transform().localPosition = engine::Vector3{};
  model->transform().localScale = engine::Vector3::one();
  QVAvatarMgr::AddUiAnimation(model);
  return model;
}

// ---- requests ----

void QVUISystem::SetResp(int kind, int /*unused1*/, int /*unused2*/) {
  using QVNetworkProtocol::ProtocolId;
  // The order is the meaning: kind 1 picks the first entry and kind 6 the last, so kind 4 sends
  // E_RECHARGE_GUILD_MSG_9007. Moving an entry changes what callers ask for.
  static constexpr ProtocolId kIds[] = {
      ProtocolId::E_RECHARGE_REGN_MSG_6301,       ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6506,
      ProtocolId::E_RECHARGE_Vip_MSG_7401,        ProtocolId::E_RECHARGE_GUILD_MSG_9007,
      ProtocolId::E_RECHARGE_LUCKWHEEL_MSG_7120, ProtocolId::E_RECHARGE_ACTIVITY_MSG_1241,
  };
  // Other kinds are dropped without a log line. The bounds must follow the length of the table.
  if (kind < 1 || kind > 6) return;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(static_cast<int32_t>(kIds[kind - 1]), int32_t{0}, false);
}

// ---- feature managers ----

namespace {

// Init's order, with the field each manager goes in.
struct FeatureMgr {
  const char* uiName;
  // A pointer to a data member, so one loop can set the named fields of the UI system.
  QVBaseUIMgr* QVUISystem::*field;
};
// The single list behind the placeholders, the field sync and IsFeatureUI, so a row added here
// reaches all three. Names are matched exactly, including case, as in "QVluckWheel".
constexpr FeatureMgr kFeatureMgrs[] = {
    {"QVShop", &QVUISystem::m_QVShopMgr},
    {"QVLotteryResult", &QVUISystem::m_QVLotteryResultMgr},
    {"QVRegn", &QVUISystem::m_QVRegnMgr},
    {"QVLightTower", &QVUISystem::m_QVLightTowerMgr},
    {"QVMailbox", &QVUISystem::m_QVMailboxMgr},
    {"QVLightTemple", &QVUISystem::m_QVLightTempleMgr},
    {"QVActivity", &QVUISystem::m_QVActivityMgr},
    {"QVActivityIng", &QVUISystem::m_QVActivityIngMgr},
    {"QVArena", &QVUISystem::m_QVArenaMgr},
    {"QVArenaChart", &QVUISystem::m_QVArenaChartMgr},
    {"ElfCenter", &QVUISystem::m_ElfCenterMgr},
    {"QVFourkings", &QVUISystem::m_QVFourkingsMgr},
    {"QVEnterGameUI", &QVUISystem::m_QVEnterGameUIMgr},
    {"QVArenaReward", &QVUISystem::m_QVArenaRewardMgr},
    {"QVGuild", &QVUISystem::m_QVGuildMgr},
    {"QVGuildRank", &QVUISystem::m_QVGuildRankMgr},
    {"QVluckWheel", &QVUISystem::m_QVluckWheelMgr},
    {"QVShowElf", &QVUISystem::m_QVShowElfMgr},
    {"QVGuildApplication", &QVUISystem::m_QVGuildApplicationMgr},
};

// Stands under a feature's UI name until the feature registers its manager:
// the base's empty operations, so the UI opens and closes without one.
class QVPlaceholderUIMgr final : public QVBaseUIMgr {
 public:
  using QVBaseUIMgr::QVBaseUIMgr;
};

}  // namespace

// Fills gaps only. A name that already has a manager keeps it, so running this again does not
// displace a feature that has registered.
void QVUISystem::CreateFeatureMgrs() {
  placeholdersMade_ = true;
  for (const FeatureMgr& f : kFeatureMgrs)
    if (!GetUIMgr(f.uiName)) RegisterUIMgr(std::make_unique<QVPlaceholderUIMgr>(f.uiName));
}

// The fields are plain pointers into the registry, which owns the managers. They have to be
// refreshed whenever a manager is added or replaced, or a field would still point at the old one.
void QVUISystem::SyncFeatureMgrFields() {
  for (const FeatureMgr& f : kFeatureMgrs) this->*f.field = GetUIMgr(f.uiName);
}

bool QVUISystem::IsFeatureUI(std::string_view uiName) {
  for (const FeatureMgr& f : kFeatureMgrs)
    if (uiName == f.uiName) return true;
  return false;
}

bool QVUISystem::IsPlaceholderMgr(std::string_view uiName) const {
  // A name with no manager gives a null pointer, which dynamic_cast passes through. False
  // therefore means either a feature's own manager or none at all.
  return dynamic_cast<const QVPlaceholderUIMgr*>(GetUIMgr(uiName)) != nullptr;
}
