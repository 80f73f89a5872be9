#pragma once
// The engine side of one status effect: a component on the object the effect
// is attached to (its owner's, or a side's). It gives the effect the life of
// that object: the enable and disable steps follow the object's active state
// (a creature on the bench neither counts nor acts), the first run comes in
// the frame after attaching, the start text is a timed call, the lingering
// effects a routine, and a removed effect is destroyed at the end of the
// frame like any engine object. The owner's list owns the effect while it is
// listed; a released effect is owned here until its destroy step has run.

#include <memory>

#include "client/battle/state/qv_character_buffer.h"
#include "platform/engine/component.h"

class QVBufferHost : public engine::Component {
 public:
  ~QVBufferHost() override;
  QVCharacterBuffer* Buffer() const { return m_buffer; }

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class QVCharacterBuffer;
  void ShowBuffTextCall();

  QVCharacterBuffer* m_buffer = nullptr;
  std::unique_ptr<QVCharacterBuffer> m_owned;  // after Release
};
