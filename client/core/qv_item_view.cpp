#include "client/core/qv_item_view.h"

#include <bitset>

#include "platform/engine/log.h"
#include "platform/uikit/markup.h"

namespace {

class NeutralItemView final : public QVItemView {
 public:
  const LocalDataProto::QVLocalItemInfo* ItemInfo(int32_t) const override { return Note(0, "no item record"), nullptr; }
  const LocalDataProto::QVLocalItemDrop* DropInfo(int32_t) const override { return Note(1, "no drop record"), nullptr; }
  std::string NameByQuality(const std::string& name, int32_t) const override {
    Note(2, "item names show uncoloured");
    return uikit::EscapeMarkup(name);
  }

  mutable std::bitset<3> asked;

 private:
  void Note(int question, const char* what) const {
    if (asked.test(question)) return;
    asked.set(question);
    engine::Debug::Log(std::string("item view: no item table installed; ") + what);
  }
};

NeutralItemView& Neutral() {
  static NeutralItemView view;
  return view;
}

const QVItemView*& Current() {
  static const QVItemView* view = nullptr;
  return view;
}

}  // namespace

const QVItemView& QVItemView::Get() { return Current() ? *Current() : Neutral(); }

void QVItemView::Install(const QVItemView* view) {
  Current() = view;
  Neutral().asked.reset();
}

bool QVItemView::Installed() { return Current() != nullptr; }
