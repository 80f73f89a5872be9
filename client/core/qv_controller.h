#pragma once
// A feature's controller: a releasable shared instance that holds the
// feature's window (the view) and its table of reply handlers. A derived
// controller registers its handlers on `processor()` and subscribes
// NetworkProc to CST_NETWORK_CMD in its constructor. Main thread only.
//
//   class QVTaskController : public QVController<QVTaskWindow, QVTaskController, RspMsgCntx> { ... };

#include "client/core/networl_event_processor.h"
#include "client/core/qv_singleton.h"

// T: the window class; B: the derived controller itself; Rsp: the reply frame.
template <class T, class B, class Rsp>
class QVController : public HXFramework::Singleton<B> {
 public:
  T* view() const { return _view; }
  NetworlEventProcessor<Rsp>& processor() { return *_processor; }

  // Open the feature's window and fill it; close it and forget it; refresh it
  // from the controller's data; clear the controller's data.
  virtual bool Open() = 0;
  virtual bool Close() = 0;
  virtual bool ResetView() = 0;
  virtual bool Reset() = 0;

  virtual void NetworkProc(const Rsp& rsp) { (void)_processor->Process(rsp); }

 protected:
  QVController() : _processor(std::make_unique<NetworlEventProcessor<Rsp>>()) {}

  T* _view = nullptr;

 private:
  std::unique_ptr<NetworlEventProcessor<Rsp>> _processor;
};
