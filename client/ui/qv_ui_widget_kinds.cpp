/*
 * Registers, by name, the component types that UI assets use, so that loading an asset can create
 * them. The layout kinds come first, then the widgets that need no more than a name, and last the
 * wrap content, which also reads settings from the asset. Names the registry already holds are
 * skipped, so the window manager and the test fixtures can both call it.
 */
#include "client/ui/qv_ui_widget_kinds.h"

#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_drama_window.h"
#include "client/ui/qv_endless_scroll_view.h"
#include "client/ui/qv_marquee_window.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_small_widgets.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_cursor.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "platform/engine/layout.h"
#include "platform/engine/component_registry.h"
#include "platform/uikit/ui_wrap_content.h"

namespace qvui {

namespace {
// The name is the key that assets use and T is the type created for it, so the two must be kept in
// step by hand.
template <class T>
void Kind(const char* name) {
  if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

// Has to run before the first asset with these kinds is instantiated; MakeDragCursor calls it just
// before it loads the cursor root.
void RegisterWidgetKinds() {
  RegisterLayoutKinds();
  Kind<QVUIItemIconSet>("QVUIItemIconSet");
  Kind<QVUITaskIconSet>("QVUITaskIconSet");
  Kind<QVUIItemReviewSlot>("QVUIItemReviewSlot");
  Kind<QVUIItemRewardSlot>("QVUIItemRewardSlot");
  Kind<QVUIBackpackSlot>("QVUIBackpackSlot");
  Kind<QVUIEffortValueSlot>("QVUIEffortValueSlot");
  Kind<QVUIExpPotionSlot>("QVUIExpPotionSlot");
  Kind<QVUIEvolveMatSlot>("QVUIEvolveMatSlot");
  Kind<QVEndlessScrollView>("QVEndlessScrollView");
  Kind<QVUICursor>("QVUICursor");
  Kind<QVButtonRedMgr>("QVButtonRedMgr");
  Kind<QVDramaWindow>("QVDramaWindow");
  Kind<QVQuestTipsWindow>("QVQuestTipsWindow");
  Kind<QVCombatPowerUpdateWindow>("QVCombatPowerUpdateWindow");
  Kind<QVMarqueeWindow>("QVMarqueeWindow");
  Kind<QVMarqueeItem>("QVMarqueeItem");
  Kind<ActiveAfterTime>("ActiveAfterTime");
  Kind<UnactiveAfterTime>("UnactiveAfterTime");
  Kind<DelayToPlayAnimEx>("DelayToPlayAnimEx");
  Kind<QVUIFlash>("QVUIFlash");
  Kind<QVTweenScaleInOut>("QVTweenScaleInOut");
  Kind<QVLoopFlying>("QVLoopFlying");
  Kind<FlipEffect>("FlipEffect");
  Kind<OrderByAtlas>("OrderByAtlas");
  Kind<DelayToPlayAnim>("DelayToPlayAnim");
  Kind<TextureTileAnimationEx>("TextureTileAnimationEx");
  Kind<SubPanelPosition>("SubPanelPosition");
  // Written out instead of going through Kind because it passes a reader for the asset's
  // properties.
  if (!engine::ComponentRegistry::IsRegistered("UIWrapContent"))
    engine::ComponentRegistry::Register<uikit::UIWrapContent>(
        "UIWrapContent", [](uikit::UIWrapContent& w, const nlohmann::json& p) {
          w.itemSize = engine::ReadNumber(p, "itemSize", w.itemSize);
          // The component's current value is the default, so an asset that leaves the property out
          // keeps it.
          w.horizontal = p.value("horizontal", w.horizontal);
        });
}

}  // namespace qvui
