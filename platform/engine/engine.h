#pragma once
// The whole headless engine. Main thread only, except the log.

#include "platform/engine/animator.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/layout.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/type_name.h"
#include "platform/engine/vector_math.h"
