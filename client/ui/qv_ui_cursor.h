#pragma once
// The drag cursor: a floating copy of a slot under the player's finger while
// the slot is dragged. One cursor object in the UI. Main thread only.

#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/ui_widget.h"

class QVUICursor : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICursor)

  static QVUICursor* instance;
  engine::Handle<engine::Camera> uiCamera;
  engine::Transform* mTrans = nullptr;
  engine::Handle<uikit::UISprite> mSprite;
  engine::Handle<engine::GameObject> m_copy;

  static void Set(engine::GameObject* go);
  static void Clear();
  void Hide() { Clear(); }
  void SetCopy(engine::GameObject* go);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override { Place(); }
  void OnDestroy() override;

 private:
  void Place();
  bool started_ = false;
};
