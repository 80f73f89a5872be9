#pragma once
// Atlases (one texture cut into named sprites) and fonts: components on the
// template objects that asset bundles carry. An atlas's name is its object's.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace uikit {

struct UIMaterial {
  std::string shader;
  std::string mainTexture;
};

struct UISpriteData {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
  int paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
};

class UIAtlas : public engine::Component {
 public:
  ENGINE_CLONEABLE(UIAtlas)

  std::vector<UISpriteData> spriteList;
  std::shared_ptr<UIMaterial> spriteMaterial;

  // Exact name, case included; nullptr when the atlas has none.
  const UISpriteData* GetSprite(std::string_view name) const;
  std::vector<std::string> GetListOfSprites() const;
};

class UIFont : public engine::Component {
 public:
  ENGINE_CLONEABLE(UIFont)

  int defaultSize = 20;
};

}  // namespace uikit
