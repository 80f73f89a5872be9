/*
 * Builds the stat picture popup and fills it from a picture file on disk. Create registers the
 * widget kinds, instantiates the layout and reuses the window component if the layout already
 * carries one. Awake then finds the widgets, ties the background tap to CloseListen and loads the
 * picture.
 */
#include "client/creatures/screens/qv_propety_show_window.h"

#include "client/core/qv_file_utils.h"
#include "client/creatures/exchange/qv_exchange_page_util.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/ui/qv_popup_framework.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"

QVPropetyShowWindow* QVPropetyShowWindow::Create() {
  QVCreatureWidgetKinds::Register();
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVPropetyShowWindow");
  if (!go) return nullptr;
  go->transform().localPosition = {0, 5000, 0};
  go->transform().localScale = engine::Vector3::one();
  QVPropetyShowWindow* w = go->GetComponent<QVPropetyShowWindow>();
  return w ? w : go->AddComponent<QVPropetyShowWindow>();
}

void QVPropetyShowWindow::Awake() {
  engine::GameObject* r = gameObject();
  m_CloseBg = qvui::Deep(r, "CloseBg");
  m_setTexture = qvui::FindDeepComponent<uikit::UITexture>(r, "SetTexture");
  qvui::OnClick(m_CloseBg.Get(), [this] { CloseListen(); });
  if (engine::GameObject* cam = r->Find("Camera")) QVUIPopupAnimation::Create(cam, nullptr);
  // The background tap is already wired by this point, so a layout without the picture widget
  // still gets its close handler.
  if (!m_setTexture) return engine::Debug::LogError("QVPropetyShowWindow: the layout has no picture");
  if (auto picture = QVFileUtils::CreateTextureFromFile(kPicture, false)) {
    m_setTexture->mainTexture = picture->name;
  } else {
    // Drops any texture name the layout came with, so a missing file shows as an empty name.
    m_setTexture->mainTexture.clear();
    engine::Debug::LogWarning(std::string("QVPropetyShowWindow: no picture ") + kPicture);
  }
}

void QVPropetyShowWindow::CloseListen() { engine::Destroy(gameObject()); }
