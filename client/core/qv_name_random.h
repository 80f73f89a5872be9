#pragma once
// Random trainer names: the first part of one row of the name table joined
// to the second part of another. Rows with fewer than two parts are skipped
// at load, so every drawn row has both. Main thread only.

#include <optional>
#include <string>
#include <vector>

class QVNameRandom {
 public:
  static QVNameRandom* SharedInstance();
  static void ResetForTests();

  // Appends the rows of "/Xml/RandomName/random_name.csv".
  void LoadData();
  // nullopt when 1000 draws found nothing acceptable. With a non-empty
  // `oldName` the name must differ from it and be under 19 UTF-16 units.
  std::optional<std::string> GetRandName(const std::string& oldName) const;

  std::vector<std::vector<std::string>> m_randNameList;

 private:
  static QVNameRandom*& Self();
};
