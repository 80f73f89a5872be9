/*
 * Answers server list questions through one provider slot, with a fallback that knows no servers.
 * The slot holds a const view, so readers cannot change the list through it.
 */
#include "client/core/qv_server_list_view.h"

#include "client/core/qv_provider.h"

namespace {

class NeutralServerListView final : public QVServerListView, public QVNeutralLog {
 public:
  NeutralServerListView() : QVNeutralLog("server list view: no login records installed; ") {}

  const std::vector<protocol::ServerItem>& Servers() const override {
    Note(0, "no server is known");
    // Static because the method returns a reference, which must stay valid after the call.
    static const std::vector<protocol::ServerItem> none;
    return none;
  }
};

using Slot = QVProviderSlot<const QVServerListView, NeutralServerListView>;

}  // namespace

const QVServerListView& QVServerListView::Get() { return Slot::Get(); }
void QVServerListView::Install(const QVServerListView* view) { Slot::Install(view); }
bool QVServerListView::Installed() { return Slot::Installed(); }
