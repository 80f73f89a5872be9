/*
 * Keeps the playback state of model animations, reads model components from JSON and offers
 * null-tolerant helpers for object trees. Playback here is bookkeeping: starting a clip records
 * its name, start time and length, and later questions are answered from those and the engine
 * clock. Clip lookups go through a small table of hints, which holds lengths too and so must be
 * cleared whenever the lengths change. The registered readers fill the clip list and lengths that
 * playback depends on.
 */
#include "client/core/qv_model_parts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "client/core/qv_avatar_roation.h"
#include "client/core/qv_character_anim_name.h"
#include "client/core/uv_animator.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/layout.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/world_kinds.h"
#include "platform/uikit/component_kinds.h"
#include "platform/uikit/touch.h"

namespace {

using json = nlohmann::json;

template <class T>
void ReadIf(const json& props, const char* key, T& out) {
  engine::ReadField(props, key, out);
}

// The match is exact, including case. An unknown name throws, so bad data stops the read and does
// not pass as Other.
QVRenderer::Type RendererType(const std::string& text) {
  if (text == "Mesh") return QVRenderer::Type::Mesh;
  if (text == "SkinnedMesh") return QVRenderer::Type::SkinnedMesh;
  if (text == "Particle") return QVRenderer::Type::Particle;
  if (text == "Other") return QVRenderer::Type::Other;
  throw std::invalid_argument("unknown renderer type \"" + text + "\"");
}

// The first and the last word of n bytes (n from one word to two), the two
// loads overlapping in the middle.
template <class Word>
bool SameWords(const char* a, const char* b, std::size_t n) {
  // Copied with memcpy because the characters need not be aligned for Word.
  Word x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  if (x != y) return false;
  // With n = 11 and 8-byte words, the first load covered bytes 0 to 7 and this one covers 3 to 10.
  // An n below the word size would read before the start.
  std::memcpy(&x, a + n - sizeof x, sizeof x);
  std::memcpy(&y, b + n - sizeof y, sizeof y);
  return x == y;
}

// Clip names are short and mostly differ in their first letters: they are
// compared a word at a time in place, first word first, not by a library
// call.
[[gnu::always_inline]] inline bool SameBytes(const char* a, const char* b, std::size_t n) {
  // The ranges keep n within what SameWords accepts: 8 to 16 bytes for the 8-byte word, 4 to 7 for
  // the 4-byte word.
  if (n > 16) return std::memcmp(a, b, n) == 0;
  if (n >= 8) return SameWords<std::uint64_t>(a, b, n);
  if (n >= 4) return SameWords<std::uint32_t>(a, b, n);
  // Lengths 0 to 3 are left; at 0 the loop does not run and two empty names are equal.
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The sizes are compared first, so SameBytes can read the same number of bytes from both.
[[gnu::always_inline]] inline bool SameClip(const std::string& name, std::string_view clip) {
  return name.size() == clip.size() && SameBytes(name.data(), clip.data(), clip.size());
}

// The clip's entry in the list; nullptr without it.
const std::string* ScanClips(const std::vector<std::string>& clips, std::string_view clip) {
  for (const std::string& name : clips)
    if (SameClip(name, clip)) return &name;
  return nullptr;
}

}  // namespace

// Tries the one slot that the name maps to and scans the list only when that slot does not lead to
// the clip. `hint` is set to the slot in both cases, so the caller can read the length from it
// after a find.
[[gnu::always_inline]] inline const std::string* QVAnimation::FindClip(std::string_view clip, ClipHint*& hint) const {
  // The key is the sum of the first and last bytes: "idle" gives 105 + 101 = 206, reduced modulo
  // kClipHints. The casts keep bytes above 127 from counting as negative, and an empty name takes
  // slot 0 because it has no front or back.
  const std::size_t slot =
      clip.empty() ? 0 : (static_cast<unsigned char>(clip.front()) + static_cast<unsigned char>(clip.back()));
  hint = &m_hints[slot % kClipHints];
  // The index is checked against the list and the name compared again, so a stale index or two
  // clips sharing a slot costs a scan but cannot return the wrong name.
  if (hint->index < clips.size() && SameClip(clips[hint->index], clip)) return &clips[hint->index];
  return FindClipAndHint(clip, *hint);
}

// The slow path of FindClip. A name that is not in the list leaves the slot as it was, so each
// further request for it scans again.
const std::string* QVAnimation::FindClipAndHint(std::string_view clip, ClipHint& hint) const {
  const std::string* name = ScanClips(clips, clip);
  // `name` points into the list's own storage, so its distance from the start is the index.
  if (name) hint = ClipHint{static_cast<std::size_t>(name - clips.Items().data()), ClipLength(clip)};
  return name;
}

bool QVAnimation::HasClip(std::string_view clip) const {
  ClipHint* hint;
  return FindClip(clip, hint) != nullptr;
}

const QVClipLengths& QVAnimation::clipLengths() const {
  // Static so that the returned reference stays valid when no table is set.
  static const QVClipLengths kNone;
  return m_lengths ? *m_lengths : kNone;
}

void QVAnimation::SetClipLengths(QVClipLengths lengths) {
  SetClipLengths(std::make_shared<const QVClipLengths>(std::move(lengths)));
}

void QVAnimation::SetClipLengths(std::shared_ptr<const QVClipLengths> lengths) {
  m_lengths = std::move(lengths);
  // The playing length and the hints were taken from the former table; kept, they would go on
  // answering with its lengths.
  m_playingLength.reset();
  m_hints.fill(ClipHint{});
}

// The common start of Play and CrossFade. An unknown clip returns false and leaves the current
// playback untouched. A known one restarts its clock even if it is already playing, and the fade
// is zeroed, so a caller that wants one must set it afterwards.
[[gnu::always_inline]] inline bool QVAnimation::StartClip(std::string_view clip) {
  ClipHint* hint;
  const std::string* name = FindClip(clip, hint);
  if (!name) return false;
  // On a restart of the same clip the name and its length already stand, so the string copy is
  // skipped.
  if (!SameClip(playing, clip)) {
    playing = *name;
    m_playingLength = hint->length;
  }
  startedAt = engine::Time::timeAsDouble();
  crossFadeTime = 0;
  ++plays;
  return true;
}

bool QVAnimation::Play(std::string_view clip) { return StartClip(clip); }

bool QVAnimation::CrossFade(std::string_view clip, float fadeTime) {
  if (!StartClip(clip)) return false;
  crossFadeTime = fadeTime;
  return true;
}

// A missing table and a missing clip both give 0. At a positive speed, an unlooped clip of length
// 0 counts as ended from its start.
float QVAnimation::ClipLength(std::string_view clip) const {
  if (!m_lengths) return 0.0f;
  auto it = m_lengths->find(clip);
  return it == m_lengths->end() ? 0.0f : it->second;
}

// An unlooped clip ends by the clock alone and `playing` is not cleared here, so a name in that
// field does not show that the clip still runs.
bool QVAnimation::IsPlaying(std::string_view clip) const {
  if (playing.empty() || !SameClip(playing, clip)) return false;
  return loop || PlayedLessThan(PlayingClipLength());
}

// nullopt means that the clip is not playing, unlike 0, which a looped clip without a known length
// can return.
std::optional<float> QVAnimation::PlayingLength(std::string_view clip) const {
  if (playing.empty() || !SameClip(playing, clip)) return std::nullopt;
  const float length = PlayingClipLength();
  if (!loop && !PlayedLessThan(length)) return std::nullopt;
  return length;
}

std::optional<double> QVAnimation::PlayingSecondsLeft(std::string_view clip) const {
  // PlayingLength's questions, with the clock read once.
  if (playing.empty() || !SameClip(playing, clip)) return std::nullopt;
  if (!m_playingLength) m_playingLength = ClipLength(playing);
  const float length = *m_playingLength;
  const double now = engine::Time::timeAsDouble();
  if (!loop && !((now - startedAt) * static_cast<double>(speed) < static_cast<double>(length))) return std::nullopt;
  // In real seconds: a clip of length 2 at speed 2, started at 10 and asked at 10.4, has 10 + 1 -
  // 10.4 = 0.6 left. The floor of 1e-3 avoids a division by zero at speed 0. For a looped clip
  // this counts to the end of the first pass and is negative after it.
  return startedAt + length / std::max(speed, 1e-3f) - now;
}

float QVAnimation::PlayingClipLength() const {
  // Looked up again only after SetClipLengths has cleared it; otherwise the kept length saves a
  // search of the table.
  if (!m_playingLength) m_playingLength = ClipLength(playing);
  return *m_playingLength;
}

bool QVAnimation::PlayedLessThan(float length) const {
  // Clock time is scaled to clip time: 1.5 seconds at speed 2 are 3 seconds of the clip.
  const double elapsed = (engine::Time::timeAsDouble() - startedAt) * static_cast<double>(speed);
  return elapsed < static_cast<double>(length);
}

void QVPetAnimationRecovery::OnEnable() {
  // A model without a QVAnimation is allowed, since this overload returns on nullptr.
  QVModelUtils::PlayAnimation(gameObject()->GetComponentInChildren<QVAnimation>(true), QVCharacterAnimName::IDLE, 0.2f, true, 1);
}

std::vector<QVRenderer*> QVModelUtils::SkinnedRenderers(engine::GameObject* object, bool includeInactive) {
  std::vector<QVRenderer*> out;
  // A null object gives an empty list, so callers can loop over the result without a test.
  if (!object) return out;
  for (QVRenderer* r : object->GetComponentsInChildren<QVRenderer>(includeInactive))
    if (r->type == QVRenderer::Type::SkinnedMesh) out.push_back(r);
  return out;
}

// Keys looked up with find are optional and leave their field as it was when absent. Unknown type
// or simulation space names throw out of the reader.
void QVModelUtils::RegisterModelComponentKinds() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<QVRenderer>("QVRenderer", [](QVRenderer& r, const json& p) {
    if (auto it = p.find("type"); it != p.end()) r.type = RendererType(it->get<std::string>());
    if (auto it = p.find("materials"); it != p.end()) {
      // Materials are appended to those the renderer already has, whereas the sub-meshes below
      // replace the former ones.
      for (const json& m : it->get<std::vector<json>>()) {
        QVMaterial material;
        ReadIf(m, "name", material.name);
        ReadIf(m, "shader", material.shader);
        ReadIf(m, "mainTexture", material.mainTexture);
        r.materials.push_back(std::move(material));
      }
    }
    if (auto it = p.find("subMeshes"); it != p.end()) r.subMeshes = engine::ReadSubMeshes(*it);
  });
  ComponentRegistry::Register<QVAnimation>("QVAnimation", [](QVAnimation& a, const json& p) {
    if (auto it = p.find("clips"); it != p.end()) a.clips = it->get<std::vector<std::string>>();
    if (auto it = p.find("clipLengths"); it != p.end()) {
      QVClipLengths lengths;
      for (const auto& [clip, length] : it->items()) lengths[clip] = engine::ReadNumber<float>(length);
      // Passed through the setter, so that the hints and the playing length go together with the
      // old table.
      a.SetClipLengths(std::move(lengths));
    }
  });
  ComponentRegistry::Register<QVParticleSystem>("QVParticleSystem", [](QVParticleSystem& s, const json& p) {
    if (auto it = p.find("simulationSpace"); it != p.end()) {
      const std::string space = it->get<std::string>();
      if (space == "World")
        s.simulationSpace = QVParticleSystem::SimulationSpace::World;
      else if (space == "Local")
        s.simulationSpace = QVParticleSystem::SimulationSpace::Local;
      else
        throw std::invalid_argument("unknown simulation space \"" + space + "\"");
    }
  });
  ComponentRegistry::Register<UvAnimator>("UvAnimator", [](UvAnimator& u, const json& p) {
    ReadIf(p, "tileX", u.tileX);
    ReadIf(p, "tileY", u.tileY);
    ReadIf(p, "fps", u.fps);
  });
  ComponentRegistry::Register<QVAvatarRoation>("QVAvatarRoation");
}

void QVModelUtils::EnsureComponentKinds() {
  // Asked for every model made: both sets stay registered while the
  // registry's kinds do not change.
  static std::optional<std::uint64_t> ensuredAt;
  // An empty optional equals no revision, so the first call always goes on to the checks.
  if (ensuredAt == engine::ComponentRegistry::Revision()) return;
  // One kind stands for its whole set: if QVRenderer is already registered, the other model kinds
  // are not looked at.
  if (!engine::ComponentRegistry::IsRegistered("QVRenderer")) RegisterModelComponentKinds();
  if (!engine::ComponentRegistry::IsRegistered("UIAtlas")) uikit::RegisterComponentKinds();
  // Read last, so that the revision kept covers the registrations just made.
  ensuredAt = engine::ComponentRegistry::Revision();
}

void QVModelUtils::RendererResetShaders(engine::GameObject* object) {
  if (!object) return;
  // A reset is recorded by raising shaderBinds on each material, for renderers of every type.
  for (QVRenderer* r : object->GetComponentsInChildren<QVRenderer>(true))
    for (QVMaterial& m : r->materials) ++m.shaderBinds;
}

// Only plain meshes are counted up; skinned meshes and particles keep their binds.
void QVModelUtils::MeshRendererResetMaterialsInChrildren(engine::GameObject* object) {
  if (!object) return;
  for (QVRenderer* r : object->GetComponentsInChildren<QVRenderer>(true))
    if (r->type == QVRenderer::Type::Mesh)
      for (QVMaterial& m : r->materials) ++m.shaderBinds;
}

// Looks at the object's own renderer and does not go down to its children.
void QVModelUtils::MeshRendererResetMaterials(engine::GameObject* object) {
  if (!object) return;
  if (QVRenderer* r = object->GetComponent<QVRenderer>(); r && r->type == QVRenderer::Type::Mesh)
    for (QVMaterial& m : r->materials) ++m.shaderBinds;
}

void QVModelUtils::ActiveGameObject(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

void QVModelUtils::ActiveGameObjects(const std::vector<engine::GameObject*>& objects, bool active) {
  for (engine::GameObject* object : objects) ActiveGameObject(object, active);
}

// Logs and returns nullptr when the path has no resource, so callers must test the result.
engine::GameObject* QVModelUtils::CreateGameObject(std::string_view path, engine::GameObject* parent) {
  engine::GameObject* original = engine::Resources::Load(path);
  if (!original) {
    engine::Debug::LogError("QVModelUtils.CreateGameObject: no resource \"" + std::string(path) + "\"");
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(original);
  if (parent) copy->SetParent(parent, true);
  // Set after the parent, so these replace whatever local values SetParent leaves. The rotation is
  // not touched.
  copy->transform().localPosition = {0, 0, 0};
  copy->transform().localScale = {1, 1, 1};
  return copy;
}

// Searches direct children only, active or not, and the first of that name wins. TransformGetChild
// is the one that goes deeper.
engine::GameObject* QVModelUtils::GetTransform(engine::GameObject* node, std::string_view name) {
  if (!node) return nullptr;
  for (engine::GameObject* child : node->children())
    if (child->name() == name) return child;
  return nullptr;
}

void QVModelUtils::DestroyGo(engine::GameObject* object) {
  if (object) engine::Destroy(object);
}

void QVModelUtils::DestroyGoList(std::vector<engine::GameObject*>& objects) {
  for (engine::GameObject* object : objects) DestroyGo(object);
  // Emptied so that the caller's list keeps no pointers to destroyed objects.
  objects.clear();
}

void QVModelUtils::DestroyGoListImmediate(std::vector<engine::GameObject*>& objects) {
  // Nulls are tested here because DestroyGo, which tests them for the list above, calls Destroy
  // and not DestroyImmediate.
  for (engine::GameObject* object : objects)
    if (object) engine::DestroyImmediate(object);
  objects.clear();
}

void QVModelUtils::ClearChildObj(engine::GameObject* node) {
  if (!node) return;
  for (engine::GameObject* child : node->children()) engine::Destroy(child);
}

// An inactive child is skipped with everything below it and keeps its old layer, so a child
// activated later needs a call of its own. The object passed in is set even when inactive.
void QVModelUtils::SetLayer(engine::GameObject* object, int layer) {
  if (!object) return;
  object->set_layer(layer);
  for (engine::GameObject* child : object->children())
    if (child->activeSelf()) SetLayer(child, layer);
}

void QVModelUtils::SetBoxColliderUsable(engine::GameObject* node, bool usable) {
  if (!node) return;
  if (auto* box = node->GetComponent<uikit::BoxCollider>()) box->set_enabled(usable);
}

// The node itself is tested first, then its children depth first, and the first match wins.
// Inactive branches are not entered, so a hidden object is reported as nullptr.
engine::GameObject* QVModelUtils::TransformGetChild(engine::GameObject* node, std::string_view name) {
  if (!node || !node->activeInHierarchy()) return nullptr;
  if (node->name() == name) return node;
  for (engine::GameObject* child : node->children())
    if (engine::GameObject* found = TransformGetChild(child, name)) return found;
  return nullptr;
}

// Switches without a fade. The component is returned even when the clip is not in its list, so a
// non-null result does not prove that the clip started; the loop flag has changed by then too.
QVAnimation* QVModelUtils::PlayAnimation(engine::GameObject* object, std::string_view clip, bool loop) {
  QVAnimation* animation = object ? object->GetComponent<QVAnimation>() : nullptr;
  if (!animation) return nullptr;
  animation->Stop();
  animation->alwaysAnimate = true;
  animation->loop = loop;
  animation->Play(clip);
  return animation;
}

void QVModelUtils::PlayAnimation(QVAnimation* animation, std::string_view clip, float crossFadeTime, bool loop,
                                 float speed) {
  // Most asks in a battle come for a model without clips. The start stays out
  // of line: measured, that is cheaper for them than the start inlined here,
  // even behind an early test of the clip list.
  if (!animation) return;
  [](QVAnimation& model, std::string_view name, float fade, bool loops, float rate) __attribute__((noinline)) {
    // Starting the clip reads neither the speed nor the wrap mode.
    if (!model.StartClip(name)) return;
    // Written after StartClip, which zeroes the fade. When the clip is unknown these lines are not
    // reached, and the running clip keeps its fade, speed and loop flag.
    model.crossFadeTime = fade;
    model.speed = rate;
    model.loop = loops;
  }(*animation, clip, crossFadeTime, loop, speed);
}
