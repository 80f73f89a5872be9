/*
 * Computes widget and panel geometry, transparency and clipping by walking up the object tree, and
 * picks the atlas and sprite name a sprite draws with. Sprites ask SpriteAtlasSource::Get for text
 * atlases, name affixes and gray copies; it answers with the installed source or else the kit's
 * own. Gray copies are shared through that source, so sprites on the same atlas can reuse one.
 */
#include "platform/uikit/ui_widget.h"

#include <cmath>

#include "platform/engine/log.h"

namespace uikit {

namespace {

Vector2 WorldXY(const engine::GameObject* go) {
  engine::Vector3 p = go->transform().position();
  return {p.x, p.y};
}

// Gray copies kept by the kit while the game installs no store of its own.
std::vector<engine::Handle<UIAtlas>>& OwnGrayAtlases() {
  // Allocated once and never freed, so the list stays usable during static destruction at exit.
  static auto* list = new std::vector<engine::Handle<UIAtlas>>();
  return *list;
}

// The kit's own source: gray copies in its own list, atlases and names kept.
class KitSpriteSource final : public SpriteAtlasSource {
 public:
  UIAtlas* FindGrayAtlas(const std::string& name) override {
    // The handle is tested first because a listed atlas may have been destroyed since.
    for (const auto& a : OwnGrayAtlases())
      if (a && a->gameObject()->name() == name) return a.Get();
    return nullptr;
  }
  void AddGrayAtlas(UIAtlas* copy) override { OwnGrayAtlases().push_back(copy); }
  UIAtlas* TextAtlas(UIAtlas*) override { return nullptr; }
  std::optional<std::string> NameSubstitution() override { return std::nullopt; }
};

SpriteAtlasSource*& InstalledSource() {
  static SpriteAtlasSource* source = nullptr;
  return source;
}

bool IsTextAtlas(const UIAtlas* atlas) {
  return atlas && atlas->gameObject()->name().find("_Text_") != std::string::npos;
}

}  // namespace

// Multiplies the alphas of the object and all its ancestors, so 0.5 under 0.5 gives 0.25. A widget
// and a panel on the same object both count.
float FinalAlpha(const engine::GameObject* object) {
  float a = 1;
  for (const engine::GameObject* go = object; go; go = go->parent()) {
    if (const auto* w = go->GetComponent<UIWidget>()) a *= w->alpha();
    if (const auto* p = go->GetComponent<UIPanel>()) a *= p->alpha;
  }
  return a;
}

UIPanel* UIWidget::panel() const { return gameObject()->GetComponentInParent<UIPanel>(); }

Bounds UIWidget::worldBounds() const {
  engine::Vector3 s = gameObject()->transform().lossyScale();
  // Absolute scales keep the size positive for a mirrored object; rotation does not enter into the
  // result.
  const float w = width * std::fabs(s.x), h = height * std::fabs(s.y);
  // Columns left, centre, right; rows top, middle, bottom.
  const int p = static_cast<int>(pivot);
  const Vector2 at = WorldXY(gameObject());
  // TopLeft (0) puts the centre half a width right and half a height below the position;
  // BottomRight (8) gives 8 % 3 = 2 and 8 / 3 = 2, so the centre lies left and above.
  return Bounds::FromCenter({at.x + w * (0.5f - 0.5f * static_cast<float>(p % 3)),
                             at.y - h * (0.5f - 0.5f * static_cast<float>(p / 3))},
                            w, h);
}

bool UIWidget::isVisible() const { return isActiveAndEnabled() && finalAlpha() > 0.001f; }

std::string UILabel::plainText() const { return supportEncoding ? StripMarkup(text_) : text_; }

std::vector<TextRun> UILabel::runs() const {
  if (supportEncoding) return ParseMarkup(text_, color);
  TextRun run;
  run.text = text_;
  run.color = color;
  return {run};
}

SpriteAtlasSource& SpriteAtlasSource::Get() {
  static KitSpriteSource kit;
  return InstalledSource() ? *InstalledSource() : kit;
}
// Stores only the pointer, so the source must outlive its use; installing null brings the kit's
// source back.
void SpriteAtlasSource::Install(SpriteAtlasSource* source) { InstalledSource() = source; }
bool SpriteAtlasSource::Installed() { return InstalledSource() != nullptr; }

void UISprite::Awake() {
  if (IsTextAtlas(atlas()))
    if (UIAtlas* variant = SpriteAtlasSource::Get().TextAtlas(atlas())) set_atlas(variant);
  // Recorded after the text variant is chosen, so ResetOriginAtlas returns to the variant.
  if (!m_orginAtlas) m_orginAtlas = atlas_;
  ApplyNameSubstitution();
  if (m_isAutoSnap || IsTextAtlas(atlas())) MakePixelPerfect();
}

// True means that a substitution is in force, not that the name changed: the affix is appended
// only when the atlas has a sprite of the longer name.
bool UISprite::ApplyNameSubstitution() {
  std::optional<std::string> affix = SpriteAtlasSource::Get().NameSubstitution();
  if (!affix) return false;
  if (!affix->empty() && atlas() && atlas()->GetSprite(spriteName_ + *affix)) spriteName_ += *affix;
  return true;
}

void UISprite::set_spriteName(std::string name) {
  // The comparison is with the name after substitution, so setting the plain name again repeats
  // the lookup.
  if (name.empty() || name == spriteName_) {
    spriteName_ = std::move(name);
    return;
  }
  spriteName_ = std::move(name);
  if (ApplyNameSubstitution() && (m_isAutoSnap || IsTextAtlas(atlas()))) MakePixelPerfect();
}

const UISpriteData* UISprite::GetAtlasSprite() const {
  return atlas() ? atlas()->GetSprite(spriteName_) : nullptr;
}

void UISprite::MakePixelPerfect() {
  if (const UISpriteData* s = GetAtlasSprite()) {
    // Padding counts toward the size: a 40 wide sprite padded by 3 and 5 becomes 48. Without a
    // sprite the size stays as it was.
    width = s->width + s->paddingLeft + s->paddingRight;
    height = s->height + s->paddingTop + s->paddingBottom;
  }
}

void UISprite::SetGray() {
  if (m_grayAtlas) {
    atlas_ = m_grayAtlas;
    return;
  }
  UIAtlas* current = atlas();
  if (!current) return;
  // The suffix has to match the name Instantiate gives a copy, or stored copies are not found
  // again.
  m_grayAtlas = SpriteAtlasSource::Get().FindGrayAtlas(current->gameObject()->name() + "(Clone)");
  // Remembered before the switch below, since ResetOriginAtlas needs it to undo the gray.
  if (!m_orginAtlas) m_orginAtlas = current;
  if (!m_grayAtlas) {
    engine::GameObject* copyObject = engine::Instantiate(current->gameObject());
    UIAtlas* copy = copyObject ? copyObject->GetComponent<UIAtlas>() : nullptr;
    if (!copy) {
      engine::Debug::LogError("UISprite.SetGray: cannot copy atlas " + current->gameObject()->name());
      if (copyObject) engine::Destroy(copyObject);
      return;
    }
    // The copy gets a material of its own, so the gray shader does not reach sprites still using
    // the original atlas.
    auto material = std::make_shared<UIMaterial>();
    material->shader = "QV/UI/Transparent GrayColored";
    if (current->spriteMaterial) material->mainTexture = current->spriteMaterial->mainTexture;
    copy->spriteMaterial = std::move(material);
    // Sprites in later scenes may find this copy through the source, so it must survive a scene
    // change.
    engine::DontDestroyOnLoad(copyObject);
    SpriteAtlasSource::Get().AddGrayAtlas(copy);
    m_grayAtlas = copy;
  }
  atlas_ = m_grayAtlas;
}

void UISprite::ResetOriginAtlas() {
  if (m_orginAtlas) atlas_ = m_orginAtlas;
}

void UITexture::MakePixelPerfect() {
  if (mainTexture.empty() || textureWidth <= 0 || textureHeight <= 0) return;
  width = textureWidth;
  height = textureHeight;
}

Bounds UIPanel::worldClipBounds() const {
  engine::Vector3 s = gameObject()->transform().lossyScale();
  engine::Vector3 p = gameObject()->transform().position();
  // The centre follows the signed scale: position 10, region 0, offset 50 and scale 0.5 give 35.
  Vector2 centre{p.x + (baseClipRegion.x + clipOffset.x) * s.x, p.y + (baseClipRegion.y + clipOffset.y) * s.y};
  return Bounds::FromCenter(centre, baseClipRegion.width * std::fabs(s.x), baseClipRegion.height * std::fabs(s.y));
}

bool UIPanel::IsVisible(Vector2 worldPoint) const {
  // A point must lie inside the clip of every clipping panel up the chain; panels that do not clip
  // are passed over.
  for (const UIPanel* p = this; p; p = p->parentPanel())
    if (p->clips() && !p->worldClipBounds().Contains(worldPoint)) return false;
  return true;
}

UIPanel* UIPanel::parentPanel() const {
  // The search starts at the parent so that it cannot return this panel, which would keep
  // IsVisible looping.
  engine::GameObject* parent = gameObject()->parent();
  return parent ? parent->GetComponentInParent<UIPanel>() : nullptr;
}

}  // namespace uikit
