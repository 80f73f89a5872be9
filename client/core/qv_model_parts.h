#pragma once
// What models and effects carry in place of the renderers, materials,
// animations and particle systems the headless engine lacks: small components
// that record the state the client sets on them (shader and texture names,
// texture offsets, the clip playing, the particle simulation space), and the
// scene helpers that the model and effect loaders use on them.
// Layout kinds (RegisterModelComponentKinds):
//   {"kind": "QVRenderer", "type": "Mesh" | "SkinnedMesh" | "Particle" | "Other",
//    "materials": [{"name": "...", "shader": "...", "mainTexture": "..."}],
//    "subMeshes": [{"vertices": 1200, "material": "Grass_01"}]}
//   {"kind": "QVAnimation", "clips": ["idle", "speact"], "clipLengths": {"speact": 1.2}}
//   {"kind": "QVParticleSystem", "simulationSpace": "World" | "Local"}
// Main thread only.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/core/qv_shared_list.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/mesh.h"
#include "platform/uikit/ui_types.h"

struct QVMaterial {
  struct TextureTransform {
    uikit::Vector2 offset;
    uikit::Vector2 scale{1, 1};
  };

  std::string name;
  std::string shader;
  std::string mainTexture;  // the texture's asset name; empty for none
  std::array<float, 4> color{1, 1, 1, 1};
  // How often the shader was looked up again by its name.
  int shaderBinds = 0;
  std::map<std::string, TextureTransform> textures;  // by property ("_MainTex")

  void SetTextureOffset(const std::string& property, uikit::Vector2 offset) { textures[property].offset = offset; }
  void SetTextureScale(const std::string& property, uikit::Vector2 scale) { textures[property].scale = scale; }
  TextureTransform GetTexture(const std::string& property) const {
    auto it = textures.find(property);
    return it == textures.end() ? TextureTransform{} : it->second;
  }
};

// A renderer with its own copies of its materials: a copy of an object gets
// copies of them, so changing one model never changes another. Its mesh
// record (the engine renderer's sub-meshes) is what the mesh combiner
// merges.
class QVRenderer final : public engine::MeshRenderer {
 public:
  ENGINE_CLONEABLE(QVRenderer)
  enum class Type { Mesh, SkinnedMesh, Particle, Other };

  Type type = Type::Mesh;
  std::vector<QVMaterial> materials;
  // A skinned mesh's bones, in the mesh's bone order (bound at run time).
  std::vector<engine::Handle<engine::GameObject>> bones;

  // The first material; nullptr when there is none.
  QVMaterial* material() { return materials.empty() ? nullptr : &materials.front(); }
};

// Clips by name and the one playing.
// Clip lengths by name, looked up by a view of the name without making a
// string of it.
struct QVClipNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using QVClipLengths = std::unordered_map<std::string, float, QVClipNameHash, std::equal_to<>>;

class QVAnimation final : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVAnimation)

  // Copies of a model (each made from one kept blueprint) read one list.
  QVSharedList<std::string> clips;
  std::string playing;  // empty while stopped; changed by Play and Stop only
  bool loop = false;    // the wrap mode
  float speed = 1;
  float crossFadeTime = 0;
  bool alwaysAnimate = false;
  int plays = 0;  // clips started since creation
  double startedAt = 0;  // game time the playing clip started

  // Clip lengths in seconds at speed 1, from the model's data; a clip
  // without one ends as soon as it starts.
  const QVClipLengths& clipLengths() const;
  void SetClipLengths(QVClipLengths lengths);
  // Models made alike read one table; it is never written through them.
  void SetClipLengths(std::shared_ptr<const QVClipLengths> lengths);

  bool HasClip(std::string_view clip) const;
  void Stop() { playing.clear(); }
  // Starts the clip, stopping the others; false (nothing changed) without it.
  bool Play(std::string_view clip);
  bool CrossFade(std::string_view clip, float fadeTime);
  float ClipLength(std::string_view clip) const;
  // The clip is the one playing and, unless it loops, has not run its length.
  bool IsPlaying(std::string_view clip) const;
  // The clip's length while IsPlaying(clip), else none.
  std::optional<float> PlayingLength(std::string_view clip) const;
  // While IsPlaying(clip), the game seconds until it has run its length at
  // its speed (none or less once a looping clip is past it), else none.
  std::optional<double> PlayingSecondsLeft(std::string_view clip) const;

 private:
  friend class QVModelUtils;

  // Play's work, built into each of its callers here.
  bool StartClip(std::string_view clip);
  // Less than `length` of the clip has played, at its speed, since it started.
  bool PlayedLessThan(float length) const;

  // ClipLength(playing), looked up once per start of another clip or change
  // of the lengths.
  float PlayingClipLength() const;

  // Where a clip asked for before stands in `clips`, and its length: one per
  // slot, chosen by the name's first and last letters, and used only while
  // the entry there still bears the name. Forgotten with the lengths.
  struct ClipHint {
    std::size_t index = ~std::size_t{0};
    float length = 0;
  };
  static constexpr std::size_t kClipHints = 16;
  // The clip's entry in `clips` and its hint, filled when it did not name the
  // entry; the entry is nullptr (and the hint untouched) without the clip.
  const std::string* FindClip(std::string_view clip, ClipHint*& hint) const;
  // FindClip's walk over the list when the hint named another entry.
  const std::string* FindClipAndHint(std::string_view clip, ClipHint& hint) const;

  std::shared_ptr<const QVClipLengths> m_lengths;
  mutable std::optional<float> m_playingLength;
  mutable std::array<ClipHint, kClipHints> m_hints{};
};

// A model shown in a window stands in its idle loop each time it is shown:
// a real animation player forgets its state while its object is inactive,
// and a model shown for the first time has played nothing yet.
class QVPetAnimationRecovery : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPetAnimationRecovery)

 protected:
  void OnEnable() override;
};

class QVParticleSystem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVParticleSystem)
  enum class SimulationSpace { World, Local };

  SimulationSpace simulationSpace = SimulationSpace::World;
};

class QVModelUtils {
 public:
  // The layer window models are drawn on.
  static constexpr int kUILayer = 5;

  // Registers the kinds above, plus "UvAnimator" and "QVAvatarRoation".
  // Safe to call again.
  static void RegisterModelComponentKinds();
  // Registers them, and the UI kit's kinds, where they are missing: bundle
  // loaders call this before building templates.
  static void EnsureComponentKinds();

  // Every material of every renderer on the object and below (inactive ones
  // too) looks its shader up again by name.
  static void RendererResetShaders(engine::GameObject* object);
  // The same for mesh renderers only: on the object's own renderer, and on
  // those of the object and below (inactive ones too).
  static void MeshRendererResetMaterials(engine::GameObject* object);
  static void MeshRendererResetMaterialsInChrildren(engine::GameObject* object);

  // Scene-object helpers; a null object is left alone.
  static void ActiveGameObject(engine::GameObject* object, bool active);
  static void ActiveGameObjects(const std::vector<engine::GameObject*>& objects, bool active);
  // A copy of the resource under the parent (world placement kept, then at
  // the parent's origin with scale one); null when the resource is missing.
  static engine::GameObject* CreateGameObject(std::string_view path, engine::GameObject* parent);
  // The first direct child so named; deeper nodes are not searched.
  static engine::GameObject* GetTransform(engine::GameObject* node, std::string_view name);
  // At the end of the frame; the List forms also empty the list.
  static void DestroyGo(engine::GameObject* object);
  static void DestroyGoList(std::vector<engine::GameObject*>& objects);
  static void DestroyGoListImmediate(std::vector<engine::GameObject*>& objects);
  // Destroys the node's direct children at the end of the frame.
  static void ClearChildObj(engine::GameObject* node);
  // The layer on the object and on every active object below it.
  static void SetLayer(engine::GameObject* object, int layer);
  // The node's own touch box on or off.
  static void SetBoxColliderUsable(engine::GameObject* node, bool usable);
  // The skinned-mesh renderers on the object and below (inactive ones too
  // when asked), the object's own included.
  static std::vector<QVRenderer*> SkinnedRenderers(engine::GameObject* object, bool includeInactive);
  // The first object named so among the node and its active descendants,
  // depth first; nullptr when none.
  static engine::GameObject* TransformGetChild(engine::GameObject* node, std::string_view name);
  // Stops the object's animation, makes it animate off screen, sets the wrap
  // mode and plays the clip; the component, or nullptr when there is none.
  static QVAnimation* PlayAnimation(engine::GameObject* object, std::string_view clip, bool loop);
  // When the component has the clip: its speed, a cross-fade to it, the wrap
  // mode; otherwise nothing.
  static void PlayAnimation(QVAnimation* animation, std::string_view clip, float crossFadeTime, bool loop,
                            float speed);
};
