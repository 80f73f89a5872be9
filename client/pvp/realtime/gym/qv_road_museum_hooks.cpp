/*
 * Holds the one hook set, built with empty hooks on first use.
 */
#include "client/pvp/realtime/gym/qv_road_museum_hooks.h"

QVRoadMuseumHooks& QVRoadMuseumHooks::Current() {
  static QVRoadMuseumHooks hooks;
  return hooks;
}
