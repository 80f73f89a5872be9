/*
 * Sprites are found by a linear scan of the list, so of two entries with equal names the first
 * wins.
 */
#include "platform/uikit/ui_atlas.h"

namespace uikit {

const UISpriteData* UIAtlas::GetSprite(std::string_view name) const {
  for (const UISpriteData& s : spriteList)
    if (s.name == name) return &s;
  return nullptr;
}

std::vector<std::string> UIAtlas::GetListOfSprites() const {
  std::vector<std::string> out;
  for (const UISpriteData& s : spriteList) out.push_back(s.name);
  return out;
}

}  // namespace uikit
