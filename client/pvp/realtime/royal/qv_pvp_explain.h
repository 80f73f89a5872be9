#pragma once
// The royal battle's rules page ("QVPvpExplain"), opened by name from the
// royal lobby's info button: its texts are the layout's, and its close
// button closes it again; the dimmed cover around it only keeps taps off the
// lobby beneath. Main thread only.

#include <string>

#include "platform/engine/component.h"

class QVPvpExplain : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPvpExplain)
  static constexpr const char* kUIName = "QVPvpExplain";

  // Layout kind "QVPvpExplain"; field "close": path of the button that
  // closes the page.
  static void RegisterKind();

  void Close();

 protected:
  void Start() override;

 private:
  std::string m_closePath = "CloseBtn";
};
