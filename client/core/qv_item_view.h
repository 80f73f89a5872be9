#pragma once
// The item table as the areas below the items read it: an item's record, a
// drop record and an item's name coloured by its quality. The items area
// installs its view over the table; until then a neutral view finds no
// records, answers the name escaped and uncoloured, and logs the first
// question of each kind. Main thread only.

#include <cstdint>
#include <string>

// The table records are read by the areas that link the tables.
namespace LocalDataProto {
struct QVLocalItemInfo;
struct QVLocalItemDrop;
}  // namespace LocalDataProto

class QVItemView {
 public:
  virtual ~QVItemView() = default;

  // The item table's record of an item id, or null.
  virtual const LocalDataProto::QVLocalItemInfo* ItemInfo(int32_t itemId) const = 0;
  // The drop record of a drop id, or null.
  virtual const LocalDataProto::QVLocalItemDrop* DropInfo(int32_t dropId) const = 0;
  // A table name as markup coloured by the item quality; the name is shown as
  // written, never read as markup.
  virtual std::string NameByQuality(const std::string& name, int32_t quality) const = 0;

  // The installed view, or the neutral one.
  static const QVItemView& Get();
  // `view` answers from now on (kept, not owned); nullptr brings back the neutral view.
  static void Install(const QVItemView* view);
  static bool Installed();
};
