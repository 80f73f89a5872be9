#pragma once
// One creature of a list: its portrait, its name in the colour of its
// quality, an HP bar and the HP in figures. A battle's lists show a
// combatant in it; a tap goes to OnClickHandler, which a list's own row
// (the battle item-use and switch rows) gives a meaning. Main thread only.

#include <memory>
#include <string>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"

class QVCharacterEntity;
class QVUICharacterBaseSlot;
namespace uikit {
class UILabel;
class UIProgressBar;
}  // namespace uikit

class QVUICharacterListItem : public engine::Component, public uikit::TouchTarget {
 public:
  ENGINE_CLONEABLE(QVUICharacterListItem)
  static constexpr const char* kAsset = "Characters/UICharacterListItem";

  // A row for the creature under `parent`, its portrait's rank hidden; null
  // (logged) without the layout.
  static QVUICharacterListItem* Create(std::shared_ptr<protocol::Card> card, engine::GameObject* parent);

  // The whole row for a combatant: portrait, coloured name, HP bar and HP.
  void Show(QVCharacterEntity* entity);
  // The portrait alone.
  void Show(std::shared_ptr<protocol::Card> card);
  void SetStatusSprite(const std::string& spriteName);
  void OnClick() override;

  engine::Handle<engine::GameObject> m_slotsRoot;
  engine::Handle<uikit::UILabel> m_nameLabel;
  engine::Handle<uikit::UIProgressBar> m_hpBarSprite;
  engine::Handle<uikit::UILabel> m_hpLabel;
  engine::Handle<QVUICharacterBaseSlot> m_slotCS;

 protected:
  void Awake() override;
  // What a tap on the row does: nothing here.
  virtual void OnClickHandler() {}

 private:
  // The portrait made afresh from the record, taking no taps of its own.
  void MakeSlot(std::shared_ptr<protocol::Card> card);
};
