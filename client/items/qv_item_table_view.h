#pragma once
// The item view over QVItemDataMgr's item and drop tables.

#include "client/core/qv_item_view.h"

class QVItemTableView final : public QVItemView {
 public:
  const LocalDataProto::QVLocalItemInfo* ItemInfo(int32_t itemId) const override;
  const LocalDataProto::QVLocalItemDrop* DropInfo(int32_t dropId) const override;
  std::string NameByQuality(const std::string& name, int32_t quality) const override;

  static const QVItemTableView& Instance();
};
