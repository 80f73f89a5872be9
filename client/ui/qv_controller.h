#pragma once
// A feature's controller: a releasable shared instance that holds the
// feature's window (the view) and its reply handlers (`processor()`). A
// derived controller registers its handlers on the processor and has it
// listen in its constructor; NetworkProc hands one frame to it. Main thread only.
//
//   class QVTaskController : public QVController<QVTaskWindow, QVTaskController> { ... };

#include <memory>

#include "client/core/qv_singleton.h"
#include "client/ui/networl_event_processor.h"

// T: the window class; B: the derived controller itself.
template <class T, class B>
class QVController : public HXFramework::Singleton<B> {
 public:
  using Frame = NetworlEventProcessor::Frame;

  T* view() const { return _view; }
  NetworlEventProcessor& processor() { return *_processor; }

  // Open the feature's window and fill it; close it and forget it; refresh it
  // from the controller's data; clear the controller's data.
  virtual bool Open() = 0;
  virtual bool Close() = 0;
  virtual bool ResetView() = 0;
  virtual bool Reset() = 0;

  virtual void NetworkProc(const Frame& rsp) { (void)_processor->Process(rsp); }

 protected:
  explicit QVController(std::string owner = "QVController")
      : _processor(std::make_unique<NetworlEventProcessor>(std::move(owner))) {}
  ~QVController() override { _processor->Stop(); }

  T* _view = nullptr;

 private:
  std::unique_ptr<NetworlEventProcessor> _processor;
};
