/*
 * Forwards item window requests to the installed screens, or to a fallback that opens nothing.
 * Fallback methods with a result report this as nullptr or false, and the number given to Note
 * keeps the kinds of request apart.
 */
#include "client/core/qv_item_screens.h"

#include "client/core/qv_provider.h"

namespace {

class NeutralItemScreens final : public QVItemScreens, public QVNeutralLog {
 public:
  NeutralItemScreens() : QVNeutralLog("item screens: none installed; the ", " does not open") {}

  // Neither callback runs here, so a caller that waits for confirm or cancel hears nothing from
  // the fallback.
  void ChooseCarriedItem(int32_t, std::function<void()>, std::function<void()>, std::shared_ptr<protocol::Card>,
                         int32_t) override {
    Note(0, "carried-item chooser");
  }
  void OpenRuneWindow(const protocol::Card&) override { Note(1, "rune window"); }
  engine::GameObject* CreateCompoundPanel(engine::GameObject*, QVUIItemBaseSlot*) override {
    Note(2, "equipment compound panel");
    return nullptr;
  }
  void ShowItemShortcut(int32_t, float, float) override { Note(3, "item shortcut card"); }
  // Needs no note: the fallback shows no card, so there is nothing to close.
  void CloseItemShortcut() override {}
  void ShowItemInfo(QVUIItemBaseSlot*) override { Note(4, "item information window"); }
  std::shared_ptr<protocol::Card> ItemUseSkillCard() override { return nullptr; }  // no chooser is open
  void ChooseItemUseSkill(int32_t) override { Note(5, "item-use move chooser"); }
  void OpenBackpack() override { Note(6, "backpack"); }
  // False tells the caller that no window will count the reward.
  bool OpenPickUpWindow(const protocol::ItemMsg&, engine::Vector3, bool) override {
    Note(7, "pick-up window");
    return false;
  }
  engine::GameObject* CreateEquipmentPage(engine::GameObject*) override {
    Note(8, "collection hub's equipment page");
    return nullptr;
  }
};

using Slot = QVProviderSlot<QVItemScreens, NeutralItemScreens>;

}  // namespace

QVItemScreens& QVItemScreens::Get() { return Slot::Get(); }
void QVItemScreens::Install(QVItemScreens* screens) { Slot::Install(screens); }
bool QVItemScreens::Installed() { return Slot::Installed(); }
