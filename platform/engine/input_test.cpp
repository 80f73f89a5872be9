/*
 * Samples GetKeyDown once per update and compares the samples with the frames run around a single
 * press.
 */
#include "platform/engine/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace {

// Asks for the key in every update, as the SDK bridge does.
class KeyWatcher : public engine::Component {
 public:
  std::vector<bool> seen;
  void Update() override { seen.push_back(engine::Input::GetKeyDown(engine::KeyCode::Escape)); }
};

TEST(InputTest, APressedKeyIsDownInTheNextFrameOnlyAndOtherKeysStayUp) {
  engine::Engine::Reset();
  auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<KeyWatcher>();
  engine::Engine::RunFrame();
  engine::Input::PressKey(engine::KeyCode::Escape);
  // The press holds the current frame count and GetKeyDown needs a greater one, so asking now
  // neither reports the press nor uses it up.
  EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape)) << "not before the next frame";
  engine::Engine::RunFrame();
  engine::Engine::RunFrame();
  ASSERT_EQ(watcher->seen.size(), 3u);
  // The first frame ran before the press, the second takes it, and the third no longer equals
  // downIn.
  EXPECT_EQ(watcher->seen, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Home));
  engine::Engine::Reset();
}

}  // namespace
