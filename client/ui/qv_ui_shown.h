#pragma once
// What is in view over the window stack, so that what a tap opens can be told
// apart from what was up before (uikit::NewlyShown).

#include "platform/engine/game_object.h"
#include "platform/uikit/inspect.h"

// Every shown object, and the stack's root, its camera, the child root and
// the UI system's parent below it: they hold windows without being one.
uikit::ShownSet QVShownObjects();
