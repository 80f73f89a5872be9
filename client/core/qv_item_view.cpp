/*
 * Serves item lookups from the installed view, or from a fallback that finds no record, so callers
 * must handle null.
 */
#include "client/core/qv_item_view.h"

#include "client/core/qv_provider.h"
#include "platform/uikit/markup.h"

namespace {

class NeutralItemView final : public QVItemView, public QVNeutralLog {
 public:
  NeutralItemView() : QVNeutralLog("item view: no item table installed; ") {}

  // The comma operator makes the note first and then yields nullptr as the result.
  const LocalDataProto::QVLocalItemInfo* ItemInfo(int32_t) const override { return Note(0, "no item record"), nullptr; }
  const LocalDataProto::QVLocalItemDrop* DropInfo(int32_t) const override { return Note(1, "no drop record"), nullptr; }
  std::string NameByQuality(const std::string& name, int32_t) const override {
    Note(2, "item names show uncoloured");
    // Escaped even without a colour, since the result is used as markup and the name must show as
    // written.
    return uikit::EscapeMarkup(name);
  }
};

using Slot = QVProviderSlot<const QVItemView, NeutralItemView>;

}  // namespace

const QVItemView& QVItemView::Get() { return Slot::Get(); }
void QVItemView::Install(const QVItemView* view) { Slot::Install(view); }
bool QVItemView::Installed() { return Slot::Installed(); }
