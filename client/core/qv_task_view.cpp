#include "client/core/qv_task_view.h"

#include <bitset>

#include "platform/engine/log.h"

namespace {

class NeutralTaskView final : public QVTaskView {
 public:
  std::optional<QVMainTask> CurrentMainTask() const override {
    Note(0, "there is no main task");
    return std::nullopt;
  }
  void CompleteTask(const protocol::TaskData&) override { Note(1, "the task is not handed in"); }
  void CheckRedPoint() override { Note(2, "no task red point is checked"); }
  bool MainTaskPathFinding(int32_t) override {
    Note(3, "no path to a task target");
    return false;
  }

  mutable std::bitset<4> asked;

 private:
  void Note(int question, const char* what) const {
    if (asked.test(question)) return;
    asked.set(question);
    engine::Debug::Log(std::string("task view: no tasks installed; ") + what);
  }
};

NeutralTaskView& Neutral() {
  static NeutralTaskView view;
  return view;
}

QVTaskView*& Current() {
  static QVTaskView* view = nullptr;
  return view;
}

}  // namespace

QVTaskView& QVTaskView::Get() { return Current() ? *Current() : Neutral(); }

void QVTaskView::Install(QVTaskView* view) {
  Current() = view;
  Neutral().asked.reset();
}

bool QVTaskView::Installed() { return Current() != nullptr; }
