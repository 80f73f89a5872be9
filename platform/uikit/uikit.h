#pragma once
// The whole headless UI kit. Main thread only.

#include "platform/uikit/component_kinds.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/text_format.h"
#include "platform/uikit/text_metrics.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_atlas.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_joystick.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_sprite_animation.h"
#include "platform/uikit/ui_types.h"
#include "platform/uikit/ui_widget.h"
