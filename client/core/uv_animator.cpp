/*
 * Derives the current tile from game time on each update and writes its offset and scale to the
 * material, keeping no state between frames.
 */
#include "client/core/uv_animator.h"

#include <cmath>

#include "client/core/qv_model_parts.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"

void UvAnimator::Update() {
  auto* renderer = gameObject()->GetComponent<QVRenderer>();
  QVMaterial* material = renderer ? renderer->material() : nullptr;
  if (!material) return;
  // A grid with no tiles (or values that are not numbers) has nothing to show.
  const double tiles = std::floor(static_cast<double>(tileX) * tileY);
  // The negated comparisons also catch NaN, for which any ordering test is false.
  if (!(tiles >= 1) || !(tileX > 0) || !(tileY > 0) || !std::isfinite(fps)) return;
  const double frame = std::floor(static_cast<double>(fps) * engine::Time::timeAsDouble());
  double index = std::fmod(frame, tiles);
  if (index < 0) index += tiles;  // negative fps runs backwards
  // With a 4 by 2 grid at 10 fps and 1.35 seconds, frame 13 gives index 5, so column 1, row 1 and
  // offset (0.25, 0.5).
  const float column = static_cast<float>(std::floor(std::fmod(index, static_cast<double>(tileX))));
  const float row = static_cast<float>(std::floor(index / tileX));
  const uikit::Vector2 size{1.0f / tileX, 1.0f / tileY};
  material->SetTextureOffset("_MainTex", {column * size.x, row * size.y});
  material->SetTextureScale("_MainTex", size);
}
