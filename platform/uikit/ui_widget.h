#pragma once
// Drawable widgets (label, sprite, texture) and the panels that hold them.
// Headless: nothing is drawn, but sizes, depths, colours, alpha and clipping
// are kept as a renderer would read them, and the touch driver uses them.
//
// Geometry: a widget is a width x height rectangle whose pivot (the centre
// unless told) sits at its object's world position (scaled by the object's
// lossy scale; rotation ignored).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_atlas.h"
#include "platform/uikit/ui_types.h"

namespace uikit {

class UIPanel;

// The alpha of this object's own widget or panel times those of its parents.
float FinalAlpha(const engine::GameObject* object);

class UIWidget : public engine::Component {
 public:
  ENGINE_CLONEABLE(UIWidget)

  int depth = 0;
  Color color = Color::white();
  int width = 100;
  int height = 100;
  // The point of the rectangle at the object's position.
  Pivot pivot = Pivot::Center;

  float alpha() const { return color.a; }
  void set_alpha(float a) { color.a = a; }
  float finalAlpha() const { return FinalAlpha(gameObject()); }
  // The panel that draws it: the nearest one on its object or above.
  UIPanel* panel() const;
  Bounds worldBounds() const;
  // Active in the hierarchy, enabled and not fully transparent.
  bool isVisible() const;
  // Asks the renderer to rebuild the widget (what it draws changed under
  // it, such as its atlas entry). Headless: counted.
  void MarkAsChanged() { ++changeCount_; }
  int changeCount() const { return changeCount_; }

 private:
  int changeCount_ = 0;
};

class UILabel : public UIWidget {
 public:
  ENGINE_CLONEABLE(UILabel)

  int fontSize = 20;
  // Markup is read (colours, styles, links); off shows the text verbatim.
  bool supportEncoding = true;
  // Extra space between lines, in pixels.
  int spacingY = 0;
  bool applyGradient = false;
  // Where lines sit in the label's width (a renderer would honour it).
  enum class Alignment { Automatic, Left, Center, Right };
  Alignment alignment = Alignment::Automatic;
  Color gradientTop = Color::white();
  Color gradientBottom = Color::FromBytes(178, 178, 178);

  // The raw text, markup included.
  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }
  // What the player reads: markup stripped (when supportEncoding).
  std::string plainText() const;
  std::vector<TextRun> runs() const;

  // The glyph effect (a renderer would draw it; kept for tests and tools).
  enum class Effect { None, Shadow, Outline };
  Effect effectStyle = Effect::None;
  Color effectColor = Color::black();

 private:
  std::string text_;
};

// How the game extends the sprites: where gray copies of atlases are kept,
// the variant of a text atlas for the player's language, and sprite-name
// substitution. While none is installed the kit keeps gray copies in a list
// of its own and leaves atlases and sprite names as they are.
class SpriteAtlasSource {
 public:
  virtual ~SpriteAtlasSource() = default;

  // A gray copy by the copy's name ("<atlas>(Clone)"), or null.
  virtual UIAtlas* FindGrayAtlas(const std::string& name) = 0;
  virtual void AddGrayAtlas(UIAtlas* copy) = 0;
  // The variant of a text atlas (name containing "_Text_") for the player's
  // language; null keeps the atlas.
  virtual UIAtlas* TextAtlas(UIAtlas* atlas) = 0;
  // Nothing when off; else an affix (possibly empty) tried on sprite names,
  // with pixel-perfect resizing.
  virtual std::optional<std::string> NameSubstitution() = 0;

  // The installed source, or the kit's own.
  static SpriteAtlasSource& Get();
  // `source` serves from now on (kept, not owned); nullptr brings back the kit's own.
  static void Install(SpriteAtlasSource* source);
  static bool Installed();
};

class UISprite : public UIWidget {
 public:
  ENGINE_CLONEABLE(UISprite)


  UIAtlas* atlas() const { return atlas_.Get(); }
  void set_atlas(UIAtlas* atlas) { atlas_ = atlas; }
  const std::string& spriteName() const { return spriteName_; }
  void set_spriteName(std::string name);
  // The atlas's data for the sprite name; nullptr when either is missing.
  const UISpriteData* GetAtlasSprite() const;
  // Size taken from the atlas's sprite (with its padding).
  void MakePixelPerfect();

  // Gray mode: the same sprite drawn from a gray copy of its atlas, one copy
  // per atlas, shared. ResetOriginAtlas returns to the first atlas it had.
  void SetGray();
  void ResetOriginAtlas();
  bool isGray() const { return atlas_ && atlas_ == m_grayAtlas; }

  // How the sprite covers the widget: stretched whole, stretched with its
  // borders kept (sliced), repeated (tiled) or in part (filled).
  enum class Type { Simple, Sliced, Tiled, Filled };
  Type type = Type::Simple;
  // Share of the sprite drawn (a filled sprite, such as a bar), 0..1.
  float fillAmount = 1;

  bool m_isAutoSnap = false;
  engine::Handle<UIAtlas> m_orginAtlas;
  engine::Handle<UIAtlas> m_grayAtlas;

 protected:
  void Awake() override;

 private:
  // True when substitution is on.
  bool ApplyNameSubstitution();
  engine::Handle<UIAtlas> atlas_;
  std::string spriteName_;
};

class UITexture : public UIWidget {
 public:
  ENGINE_CLONEABLE(UITexture)

  std::string mainTexture;  // the texture's asset name; empty for none
  // A camera's picture shown in place of mainTexture; none for none.
  std::shared_ptr<const engine::RenderTexture> renderTexture;
  int textureWidth = 0;
  int textureHeight = 0;
  // The material's shader by name (a grey look, for one); empty: the default.
  std::string shader;

  void MakePixelPerfect();
};

enum class Clipping { None, SoftClip, ConstrainButDontClip };

// Centre and size, in the panel's local space.
struct ClipRegion {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(ClipRegion, ClipRegion) = default;
};

class UIPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(UIPanel)

  int depth = 0;
  float alpha = 1;
  Clipping clipping = Clipping::None;
  ClipRegion baseClipRegion{0, 0, 300, 200};
  Vector2 clipOffset;
  Vector2 clipSoftness;
  // The draw order of the panel's widgets: the toolkit's own, or a range
  // from a fixed first queue (recorded only: nothing is drawn headless).
  enum class RenderQueue { Automatic, StartAt, Explicit };
  RenderQueue renderQueue = RenderQueue::Automatic;
  int startingRenderQueue = 3000;

  float finalAlpha() const { return FinalAlpha(gameObject()); }
  bool clips() const { return clipping == Clipping::SoftClip; }
  // The clip region moved by the offset, in world space.
  Bounds worldClipBounds() const;
  // Whether a world point shows through this panel's and its parents' clips.
  bool IsVisible(Vector2 worldPoint) const;
  UIPanel* parentPanel() const;
};

}  // namespace uikit
