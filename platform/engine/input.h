#pragma once
// The device's keys as the frames see them. A key pressed between frames (by
// the device or a driver) has gone down in the first frame that follows,
// once: a component asking in that frame's update learns of it. Main thread.

namespace engine {

enum class KeyCode { Escape, Home };

class Input {
 public:
  // Whether the key went down in the current frame.
  static bool GetKeyDown(KeyCode key);
  // A press of the key; it goes down in the next frame.
  static void PressKey(KeyCode key);
};

}  // namespace engine
