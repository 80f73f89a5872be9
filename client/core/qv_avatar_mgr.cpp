/*
 * Turns a model name into a prepared scene object, using bundle files named by the MD5 of the
 * lower-cased name. The id overloads fetch a row through QVCreatureView and end in
 * CreateAvatar(modelName, isFlash), which tries the template map, then the blueprint map, then the
 * bundle, then the fallback model. The copy next gets its shaders, flash textures, idle animation
 * and body effects, and the window variants adjust it afterwards. Template and flash maps are
 * emptied together, while blueprint models stay unless they have made a template object.
 */
#include "client/core/qv_avatar_mgr.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include <fmt/format.h>

#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_creature_view.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_platform_view.h"
#include "client/core/qv_utils.h"
#include "client/core/resource_mgr.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// signed char yields for bytes above 127.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Allocated once and not freed, so the reference stays valid even while other statics are being
// destroyed at exit.
std::string& StandInModel() {
  static auto* name = new std::string();
  return *name;
}

// Returns the pointer itself by reference, so SharedInstance and Release can both assign to it.
QVAvatarMgr*& Self() {
  static QVAvatarMgr* m_self = nullptr;
  return m_self;
}

// Model and flash bundles both load through here, so EnsureComponentKinds has run before either is
// opened.
std::shared_ptr<engine::AssetBundle> LoadAssetBundle(const std::string& path) {
  QVModelUtils::EnsureComponentKinds();
  return engine::AssetBundle::LoadFromFile(path);
}

bool IsFakeModel() { return QVPlatformView::Get().IsFakeModel(); }

std::optional<QVAvatarMgr::Species> LocalCharacter(int speciesId) {
  return QVCreatureView::Get().SpeciesModel(static_cast<int32_t>(speciesId));
}

std::optional<QVAvatarMgr::Species> OwnedCharacter(int64_t serialId) {
  return QVCreatureView::Get().OwnedModel(serialId);
}


}  // namespace

void QVAvatarMgr::SetStandInModelForTests(std::string modelName) { StandInModel() = std::move(modelName); }

QVAvatarMgr* QVAvatarMgr::SharedInstance() {
  if (!Self()) Self() = new QVAvatarMgr();
  return Self();
}

// Deletes the maps with the manager, and pointers taken earlier from SharedInstance dangle. A
// second call does nothing, as deleting null is harmless.
void QVAvatarMgr::Release() {
  delete Self();
  Self() = nullptr;
}

std::string QVAvatarMgr::ModelBundlePath(const std::string& modelName) {
  // The digest of a name never changes; which folder holds its file is asked
  // each time.
  static auto* subPaths = new std::unordered_map<std::string, std::string>();
  // Keyed by the exact spelling: "Zibble" and "ZIBBLE" get two entries, yet both hold the same
  // relative path because the digest is taken from "zibble".
  auto it = subPaths->find(modelName);
  if (it == subPaths->end())
    it = subPaths->emplace(modelName, fmt::format("{0}/{1}.ab", "Characters", QVUtils::GetMD5(Lower(modelName)))).first;
  return QVFileUtils::GetAbFilePath(it->second);
}

std::shared_ptr<engine::Asset> QVAvatarMgr::KeptBlueprintModelAt(const std::string& path) {
  auto it = m_blueprintModels.find(path);
  if (it == m_blueprintModels.end()) return nullptr;
  // The path holds the data folder and review mode it was found with; the
  // blueprint stands while its file answers (CanInstantiate) and the
  // component kinds that built it stay.
  if (!it->second.asset->MadeTemplate() && it->second.asset->CanInstantiate() &&
      it->second.kinds == engine::ComponentRegistry::Revision())
    return it->second.asset;
  // A stale entry is dropped at once, so the caller's reload can put a new one under the same
  // path.
  m_blueprintModels.erase(it);
  return nullptr;
}

// Yields null when neither the model nor a permitted fallback loads, or when the main asset cannot
// be copied.
engine::GameObject* QVAvatarMgr::CreateAvatar(const std::string& modelName, int isFlash, bool, bool) {
  // The test is "greater than", so the map may reach 31 entries; the next call then empties it,
  // even when the name asked for is in it. Doing this first keeps the iterator and template found
  // below valid.
  if (m_avatarABList.size() > kTemplateBound) ClearAvatarABList();

  std::shared_ptr<engine::Asset> avatar;
  std::string path;  // the bundle's, found only when the template is not kept
  // A kept template that is gone (its objects were destroyed, as by a scene
  // change) is loaded afresh.
  if (auto it = m_avatarABList.find(modelName); it != m_avatarABList.end() && it->second && it->second->CanInstantiate()) {
    avatar = it->second;
  } else if (path = ModelBundlePath(modelName); (avatar = KeptBlueprintModelAt(path))) {
    // Recorded under the spelling asked for, so later calls with that name skip the path lookup.
    m_avatarABList[modelName] = avatar;
  } else {
    const bool retry = IsFakeModel() && !modelName.starts_with("VX2_Hero");
    bool standIn = false;
    auto bundle = LoadAssetBundle(path);
    if (!bundle) {
      // Stays true even if the retry succeeds. Whatever loads after a miss is kept out of
      // m_blueprintModels, since a fallback stored there would answer for the missing model's
      // path.
      standIn = true;
      // Once while the miss is kept (the model may come with a download).
      engine::FileAnswers::LogMissing(engine::LogLevel::Error, "Create Avatar Failed, not existing, path=" + path);
      // Sent on each miss that gets this far, unlike the log line above, which appears once while
      // the miss is kept.
      events::Messenger::Broadcast<std::string>(QVMacro::CREATE_AVATAR_FAIL, path);
      if (retry) bundle = LoadAssetBundle(path);
      // Eye and body parts get no fallback, as a whole default figure would be put in place of a
      // part: "Ghost_eye" ends in null. The match is case-sensitive.
      if (!bundle && modelName.find("_eye") == std::string::npos && modelName.find("_body") == std::string::npos)
        bundle = LoadAssetBundle(
            ModelBundlePath(StandInModel().empty() ? std::string(kFallbackModelName) : StandInModel()));
      if (!bundle) return nullptr;
    }
    avatar = bundle->LoadMainAsset();
    // A fallback is stored under the missing name too, so the next "Ghost" is copied from the map
    // with no log and no broadcast.
    m_avatarABList[modelName] = avatar;
    // With false the bundle is let go while the asset loaded from it is still copied below.
    bundle->Unload(false);
    if (avatar && !standIn && !avatar->MadeTemplate() && avatar->CanInstantiate()) {
      // Cleared before the insert, so this map holds at most 30 entries. Assets also held by
      // m_avatarABList live on there.
      if (m_blueprintModels.size() >= kTemplateBound) m_blueprintModels.clear();
      m_blueprintModels.insert_or_assign(path, KeptBlueprintModel{avatar, engine::ComponentRegistry::Revision()});
    }
  }

  // Copied from the bundle's kept blueprint where it has one, without a
  // template of its own.
  const bool isTemplate = avatar && avatar->CanInstantiate();
  // The copy takes the name asked for, so a fallback made for "Ghost" is called "Ghost".
  engine::GameObject* model = isTemplate ? avatar->Instantiate(modelName) : nullptr;
  // An asset that is no template stays in m_avatarABList but fails CanInstantiate there, so the
  // next call loads the file again.
  if (!model) {
    engine::Debug::LogError("Create Avatar Failed, e=" +
                            std::string(isTemplate ? "the template of " + modelName + " cannot be copied"
                                                   : "the main asset of " + (path.empty() ? ModelBundlePath(modelName) : path) +
                                                         " is not an object template"));
    return nullptr;
  }
  QVModelUtils::RendererResetShaders(model);
  if (isFlash == 1) SetFlashTex(model);
  QVModelUtils::PlayAnimation(model->GetComponent<QVAnimation>(), QVCharacterAnimName::IDLE, 0, true, 1);
  // Passes true whatever the caller's UI flag was, so the particles of body effects simulate in
  // local space on each model made here.
  CreateAvatarEffect(model, modelName, true, isFlash);
  return model;
}

engine::GameObject* QVAvatarMgr::CreateAvatar(int speciesId) {
  std::optional<Species> row = LocalCharacter(speciesId);
  return CreateAvatar(row ? row->m_modelName : std::string(), 0);
}

// Differs from the species overload only in the integer type: CreateAvatar(25) reads the species
// table, CreateAvatar(int64_t{25}) the owned creatures. Without a row this one returns null and
// tries no fallback.
engine::GameObject* QVAvatarMgr::CreateAvatar(int64_t serialId) {
  std::optional<Species> row = OwnedCharacter(serialId);
  return row ? CreateAvatar(row->m_modelName, row->m_isFlash) : nullptr;
}

engine::GameObject* QVAvatarMgr::CreateMountRidingAvatar(int speciesId, engine::GameObject* parent) {
  std::optional<Species> row = LocalCharacter(speciesId);
  if (!row) return nullptr;
  engine::GameObject* model = CreateAvatar(row->m_modelName, row->m_isFlash);
  if (!model) return nullptr;
  if (parent) model->SetParent(parent, false);
  // Replaces the idle animation that CreateAvatar has already started.
  if (auto* anim = model->GetComponent<QVAnimation>()) QVModelUtils::PlayAnimation(anim, QVCharacterAnimName::MOUNT_IDLE, 0.0f, true, 1.0f);
  return model;
}

// Takes the flash flag from the row, where CreateAvatar(int) passes 0.
engine::GameObject* QVAvatarMgr::CreateAvatarWithEffects(int speciesId) {
  std::optional<Species> row = LocalCharacter(speciesId);
  return row ? CreateAvatar(row->m_modelName, row->m_isFlash) : nullptr;
}

engine::GameObject* QVAvatarMgr::CreateAvatarWithEffects(const std::string& modelName, int isFlash, bool) {
  return CreateAvatar(modelName, isFlash);
}

engine::GameObject* QVAvatarMgr::CreateAvatarAndPlayIdle(int64_t serialId) {
  std::optional<Species> row = OwnedCharacter(serialId);
  return row ? CreateAvatarAndPlayIdle(row->m_modelName, row->m_isFlash) : nullptr;
}

engine::GameObject* QVAvatarMgr::CreateAvatarAndPlayIdle(const std::string& modelName, int isFlash) {
  engine::GameObject* model = CreateAvatar(modelName, isFlash);
  QVModelUtils::PlayAnimation(model, QVCharacterAnimName::IDLE, true);
  return model;
}

engine::GameObject* QVAvatarMgr::CreateAvatarAndPlaySpeact(const std::string& modelName, int isFlash) {
  engine::GameObject* model = CreateAvatar(modelName, isFlash);
  QVModelUtils::PlayAnimation(model, QVCharacterAnimName::SPEACT, false);
  return model;
}

engine::GameObject* QVAvatarMgr::CreateUiAvatar(int speciesId) {
  std::optional<Species> row = LocalCharacter(speciesId);
  return row ? CreateUiAvatar(row->m_modelName, row->m_isFlash) : nullptr;
}

engine::GameObject* QVAvatarMgr::CreateUiAvatar(int64_t serialId) {
  std::optional<Species> row = OwnedCharacter(serialId);
  return row ? CreateUiAvatar(row->m_modelName, row->m_isFlash) : nullptr;
}

engine::GameObject* QVAvatarMgr::CreateUiAvatar(const std::string& modelName, int isFlash) {
  engine::GameObject* model = CreateAvatar(modelName, isFlash);
  if (model) SetAvatarToUi(model);
  return model;
}

// Accepts null, so the CreateUiAvatarWithAnimation overloads can hand on a failed creation
// unchecked.
void QVAvatarMgr::AddUiAnimation(engine::GameObject* model) {
  if (model) QVCreatureView::Get().AddUiAvatarAnimation(model);
}

engine::GameObject* QVAvatarMgr::CreateUiAvatarWithAnimation(int speciesId) {
  engine::GameObject* model = CreateUiAvatar(speciesId);
  AddUiAnimation(model);
  return model;
}

engine::GameObject* QVAvatarMgr::CreateUiAvatarWithAnimation(int64_t serialId) {
  engine::GameObject* model = CreateUiAvatar(serialId);
  AddUiAnimation(model);
  return model;
}

engine::GameObject* QVAvatarMgr::CreateUiAvatarWithAnimation(const std::string& modelName, int isFlash) {
  engine::GameObject* model = CreateUiAvatar(modelName, isFlash);
  AddUiAnimation(model);
  return model;
}

// Goes through CreateAvatar(int), so a species without a row gives a silhouette of the fallback
// model when that exists. The flash flag is of no matter, since the texture is cleared below.
engine::GameObject* QVAvatarMgr::CreateBlackAvatar(int speciesId) {
  engine::GameObject* model = CreateAvatar(speciesId);
  if (!model) return nullptr;
  SetAvatarToUi(model);
  for (QVRenderer* r : QVModelUtils::SkinnedRenderers(model, false))
    for (QVMaterial& m : r->materials) {
      m.shader = "VN/Transparent/SimpleAlphaZon";
      m.mainTexture.clear();
      m.color = {0, 0, 0, 1};
    }
  return model;
}

// Moves only objects that carry a skinned renderer; plain meshes, bones and hung effects keep
// their layer.
void QVAvatarMgr::SetAvatarToUi(engine::GameObject* model) {
  if (!model) return;
  for (QVRenderer* r : QVModelUtils::SkinnedRenderers(model, false)) r->gameObject()->set_layer(QVModelUtils::kUILayer);
  QVModelUtils::PlayAnimation(model, QVCharacterAnimName::IDLE, true);
}

void QVAvatarMgr::SetFlashTex(engine::GameObject* model) {
  if (!model) return;
  for (QVRenderer* r : QVModelUtils::SkinnedRenderers(model, false))
    for (QVMaterial& m : r->materials) {
      // Without this an empty name would be looked up as a texture called "_flash".
      if (m.mainTexture.empty()) continue;
      // The texture changes only when a variant exists. The swap is not repeatable: after
      // "zibble_skin" becomes "zibble_skin_flash", a second call looks for
      // "zibble_skin_flash_flash".
      if (std::shared_ptr<engine::Asset> flash = GetAvatarFlashTexByOldName(m.mainTexture))
        m.mainTexture = flash->name();
    }
}

// Keeps what a bundle gave under the old texture name, even an asset of the wrong kind, which then
// yields null without opening the file again. A missing file is not remembered, so one that
// arrives later is found.
std::shared_ptr<engine::Asset> QVAvatarMgr::GetAvatarFlashTexByOldName(const std::string& textureName) {
  auto asTexture = [](const std::shared_ptr<engine::Asset>& asset) {
    return asset && asset->kind() == engine::AssetKind::Bytes ? asset : nullptr;
  };
  if (auto it = m_avatarFlashTexList.find(textureName); it != m_avatarFlashTexList.end())
    return asTexture(it->second);
  const std::string path = QVFileUtils::GetFilePath(
      fmt::format("/AssetBundles/FlashTextures/{0}.ab", QVUtils::GetMD5(Lower(textureName) + "_flash")));
  // Most textures have no flash variant: that is no error.
  if (!engine::Resources::FileExists(path)) return nullptr;
  auto bundle = LoadAssetBundle(path);
  if (!bundle) return nullptr;
  std::shared_ptr<engine::Asset> flash = bundle->LoadMainAsset();
  m_avatarFlashTexList[textureName] = flash;
  bundle->Unload(false);
  return asTexture(flash);
}

// The first record with exactly this name wins, so "ZIBBLE" gets no effects from a "Zibble" record
// although both share a bundle. The pointer leads into the creature view's list and is good only
// while that list is unchanged.
const QVAvatarMgr::BodyEffectInfo* QVAvatarMgr::GetAvatarEffectInfo(const std::string& modelName) const {
  const std::vector<BodyEffectInfo>* list = QVCreatureView::Get().BodyEffects();
  if (!list) return nullptr;
  for (const BodyEffectInfo& info : *list)
    if (info.m_avatarName == modelName) return &info;
  return nullptr;
}

void QVAvatarMgr::CreateAvatarEffect(engine::GameObject* model, const std::string& modelName, bool isUI, int) {
  if (!model) return;
  const BodyEffectInfo* info = GetAvatarEffectInfo(modelName);
  if (!info) return;
  for (const EffectInfo& entry : info->m_infoList) {
    engine::GameObject* effect = ResourceMgr::CreateEffectByAb(entry.m_effectName);
    effect->SetParent(QVModelUtils::TransformGetChild(model, entry.m_boneName), false);
    // Set after parenting, so the effect sits exactly on its bone with no offset, scale or turn of
    // its own.
    effect->transform().localPosition = {};
    effect->transform().localScale = engine::Vector3::one();
    effect->transform().localRotation = engine::Quaternion::identity();
    if (isUI)
      for (QVParticleSystem* particles : effect->GetComponentsInChildren<QVParticleSystem>(false))
        particles->simulationSpace = QVParticleSystem::SimulationSpace::Local;
  }
}

// Covers renderers of each type, not just skinned ones. The "(UI)" name contains the searched text
// too, so a second call changes nothing.
void QVAvatarMgr::ChangeAvatarShaderToUI(engine::GameObject* model) {
  if (!model) return;
  for (QVRenderer* r : model->GetComponentsInChildren<QVRenderer>(true))
    for (QVMaterial& m : r->materials)
      if (m.shader.find("DoubleShadeWithFeather") != std::string::npos) m.shader = "Toon/DoubleShadeWithFeather(UI)";
}

// Template objects go only when both maps have let go of their asset, hence the second step.
// Copies already handed out belong to their callers.
void QVAvatarMgr::ClearAvatarABList() {
  m_avatarABList.clear();
  // A kept model whose template was asked for holds that object: it goes too.
  std::erase_if(m_blueprintModels, [](const auto& kept) { return kept.second.asset->MadeTemplate(); });
  m_avatarFlashTexList.clear();
}

// Fills only the rows that GetAvaterEffectList returns; CreateAvatarEffect takes its records from
// QVCreatureView.
void QVAvatarMgr::LoadEffectData() {
  QVFileUtils::ReadCSVFile(m_avatarEffectList, "/Xml/Characters/Data/AvatarBoneEffect.txt");
}
