/*
 * Builds character models from parts and hangs objects on named nodes. CreateAppearence loads the
 * root model and adds the component, whose Awake records the root's active nodes by handle; later
 * binding and part placement look names up in that list. UpdatePart then loads each part, places
 * it and binds its skin to the recorded nodes, with m_allPartsInfo holding one entry per part
 * kind. The list has to exist before the first part is added, or no bone would be found.
 */
#include "client/world/qv_entity_appearence.h"

#include <functional>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_model_parts.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"

namespace {

// Walks depth first, parents before children. An inactive node drops its whole subtree, so nothing
// below it can serve as a binding point.
void CollectActive(engine::GameObject* node, std::vector<engine::Handle<engine::GameObject>>& into) {
  if (!node->activeSelf()) return;
  into.emplace_back(node);
  for (engine::GameObject* child : node->children()) CollectActive(child, into);
}

// Resets position and scale under the new parent but leaves the local rotation alone.
void Place(engine::GameObject* object, engine::GameObject* parent) {
  object->SetParent(parent, false);
  object->transform().localPosition = engine::Vector3{};
  object->transform().localScale = engine::Vector3::one();
}

}  // namespace

void QVEntityAppearence::RegisterLayoutKinds() {
  // Makes repeated calls harmless, as CreateAppearence calls this each time, before the layouts
  // that contain the kind are loaded.
  if (engine::ComponentRegistry::IsRegistered("SmrBoneInfo")) return;
  engine::ComponentRegistry::Register<SmrBoneInfo>("SmrBoneInfo", [](SmrBoneInfo& info, const nlohmann::json& p) {
    if (auto it = p.find("BoneInfo"); it != p.end()) info.BoneInfo = it->get<std::vector<std::string>>();
    if (auto it = p.find("MountBone"); it != p.end()) info.MountBone = it->get<std::string>();
  });
}

QVEntityAppearence* QVEntityAppearence::CreateAppearence(const std::string& modelName, int isFlash, bool isPlayer) {
  RegisterLayoutKinds();
  // Only a player model outside ApCheck mode is assembled from parts; otherwise the loaded model
  // stands as a whole.
  const bool trainer = isPlayer && !QVAppManager::IsApCheck();
  engine::GameObject* model =
      QVAvatarMgr::SharedInstance()->CreateAvatarWithEffects(trainer ? modelName + "_Bones" : modelName, isFlash, false);
  if (!model) return nullptr;
  auto* self = model->AddComponent<QVEntityAppearence>();
  if (!trainer) {
    AppearencePartInfo body(static_cast<int>(EquipMentPart::EquipMent_Body), modelName, "", isFlash);
    // The body entry points at the root itself, which is why RemovePart must not destroy a part
    // equal to gameObject().
    body.PartGo = model;
    self->m_allPartsInfo.insert_or_assign(EquipMentPart::EquipMent_Body, std::move(body));
    return self;
  }
  self->UpdatePart(EquipMentPart::EquipMent_Body, modelName, "");
  self->UpdatePart(EquipMentPart::EquipMent_Eye, modelName + "_Eye", "");
  // The text after the last underscore selects the rod: "VX_Hero_Male_003" gives "003". A name
  // without an underscore keeps the default "001".
  if (const auto cut = modelName.rfind('_'); cut != std::string::npos) self->m_heroMainName = modelName.substr(cut + 1);
  return self;
}

void QVEntityAppearence::Awake() {
  CollectActive(gameObject(), m_allBones);
  m_playerAnimation = gameObject()->GetComponent<QVAnimation>();
  if (m_playerAnimation)
    m_playerAnimation->alwaysAnimate = true;
  else
    engine::Debug::LogError("动画文件不存在, go.name=" + gameObject()->name());
}

// Returns the first match in the order collected, root included. Nodes destroyed since Awake are
// skipped through their handles, and parts added later are not in the list.
engine::GameObject* QVEntityAppearence::GetBindingPoint(std::string_view name) const {
  for (const auto& bone : m_allBones)
    if (engine::GameObject* b = bone.Get(); b && b->name() == name) return b;
  return nullptr;
}

// Handles three cases: the same model at the same point is left alone, the same model at another
// point is moved, and a different model replaces the old part.
void QVEntityAppearence::UpdatePart(EquipMentPart part, const std::string& modelName, const std::string& bindingPoint) {
  if (auto it = m_allPartsInfo.find(part); it != m_allPartsInfo.end()) {
    if (it->second.ModleName == modelName) {
      if (it->second.BindingPoint != bindingPoint) {
        MoveToBindingPoint(bindingPoint, it->second.PartGo.Get());
        it->second.BindingPoint = bindingPoint;
      }
      return;
    }
    // This erases the map entry, so the iterator is dead from here on.
    RemovePart(part);
  }
  // The entry is stored before loading, so a model that fails to load still leaves an entry, with
  // an empty PartGo.
  auto& info = m_allPartsInfo.insert_or_assign(part, AppearencePartInfo(static_cast<int>(part), modelName, bindingPoint, 0))
                   .first->second;
  engine::GameObject* object = QVAvatarMgr::SharedInstance()->CreateAvatarWithEffects(modelName, info.m_isFlash, false);
  if (!object) return;
  info.PartGo = object;
  engine::GameObject* bone = bindingPoint.empty() ? nullptr : GetBindingPoint(bindingPoint);
  // An unknown bone name falls back to the root for a new part.
  Place(object, bone ? bone : gameObject());
  object->set_layer(gameObject()->layer());
  BindBones(object);
}

void QVEntityAppearence::BindBones(engine::GameObject* partObject) {
  const SmrBoneInfo* info = partObject->GetComponentInChildren<SmrBoneInfo>();
  if (!info) return;
  auto* skin = partObject->GetComponentInChildren<QVRenderer>();
  if (!skin) return;
  std::vector<engine::Handle<engine::GameObject>> bones;
  // Bones are gathered in the order the part lists them, since skinning refers to bones by
  // position in that array.
  for (const std::string& name : info->BoneInfo)
    if (engine::GameObject* bone = GetBindingPoint(name)) bones.emplace_back(bone);  // a missing bone is skipped
  skin->bones = std::move(bones);
}

void QVEntityAppearence::RemovePart(EquipMentPart part) {
  auto it = m_allPartsInfo.find(part);
  if (it == m_allPartsInfo.end()) return;
  if (engine::GameObject* object = it->second.PartGo.Get(); object && object != gameObject()) engine::Destroy(object);
  m_allPartsInfo.erase(it);
}

void QVEntityAppearence::MovePartTo(EquipMentPart part, const std::string& bindingPoint) {
  auto it = m_allPartsInfo.find(part);
  if (it == m_allPartsInfo.end() || !it->second.PartGo.Get() || it->second.BindingPoint == bindingPoint) return;
  it->second.BindingPoint = bindingPoint;
  MoveToBindingPoint(bindingPoint, it->second.PartGo.Get());
}

void QVEntityAppearence::MoveToBindingPoint(const std::string& bindingPoint, engine::GameObject* object) {
  if (!object) return;
  // Unlike a newly loaded part, an existing one stays where it is when the point is unknown.
  if (engine::GameObject* bone = GetBindingPoint(bindingPoint)) Place(object, bone);
}

// An empty point attaches the child to the parent itself. If a named point is not found, the child
// keeps its old parent, yet position, scale and rotation are still applied.
void QVEntityAppearence::SetChildParent(engine::GameObject* child, engine::GameObject* parent, engine::Vector3 position,
                                        engine::Vector3 scale, engine::Quaternion rotation,
                                        const std::string& bindingPoint) {
  if (!child || !parent) return;
  if (bindingPoint.empty()) {
    child->SetParent(parent, false);
  } else if (engine::GameObject* point = QVModelUtils::TransformGetChild(parent, bindingPoint)) {
    child->SetParent(point, false);
  }
  child->transform().localPosition = position;
  child->transform().localScale = scale;
  child->transform().localRotation = rotation;
}

void QVEntityAppearence::AddChildAtPoint(engine::GameObject* child, engine::Vector3 position, engine::Vector3 scale,
                                         engine::Quaternion rotation, const std::string& bindingPoint) {
  SetChildParent(child, gameObject(), position, scale, rotation, bindingPoint);
}

void QVEntityAppearence::AddFishModle() {
  // Going through UpdatePart means a second call with the same rod changes nothing.
  UpdatePart(EquipMentPart::EquipMent_Fish, kFishModelPrefix + m_heroMainName, "");
}

void QVEntityAppearence::RemoveFishModle() { RemovePart(EquipMentPart::EquipMent_Fish); }

void QVEntityAppearence::PlayAnimation(std::string_view clip, bool loop) {
  QVModelUtils::PlayAnimation(gameObject(), clip, loop);
}

bool QVEntityAppearence::IsPlayingAnimation(std::string_view clip) const {
  return m_playerAnimation && m_playerAnimation->playing == clip;
}

void QVEntityAppearence::ClearAll() { engine::Destroy(gameObject()); }

void QVEntityAppearence::set_AppearenceOwner(engine::GameObject* owner) {
  m_appearenceOwner = owner;
  // The model takes the owner's layer; a null owner leaves the layer as it was.
  if (owner) gameObject()->set_layer(owner->layer());
}
