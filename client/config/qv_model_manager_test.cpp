/*
 * Checks how the model managers load, replace and keep their models, for indexed rows,
 * single-record configs and XML rows. The indexed models read ids from a shared vector that a test
 * rewrites before each load, so changing it and calling LoadData again plays the part of an edited
 * file. Shared instances are never destroyed, so a manager class carries its models on for the
 * rest of the process.
 */
#include "client/config/qv_model_manager.h"

#include <gtest/gtest.h>

#include "client/config/qv_config_load_test_support.h"

namespace {

// The rows the test models read: ids by index.
std::vector<int>& Source() {
  static std::vector<int> rows;
  return rows;
}

class RowModel : public IQVModel {
 public:
  int GetId() override { return id; }
  bool Load(int index) override {
    // Recorded before the range check, so the index that ends the load is seen as well. The list
    // is static because the manager creates the models itself and drops the one that found no row.
    asked.push_back(index);
    if (index >= static_cast<int>(Source().size())) return false;
    id = Source()[static_cast<size_t>(index)];
    return true;
  }
  int id = 0;
  static std::vector<int> asked;
};
std::vector<int> RowModel::asked;

class RowManager : public QVModelManager<RowModel, RowManager> {
 public:
  bool InitLoad() override {
    ++initLoads;
    // If the pointer were stored only after InitLoad, this call would create another instance and
    // recurse without end.
    EXPECT_EQ(GetInstance(), this);  // stored before InitLoad runs
    return LoadData();
  }
  int initLoads = 0;
};

TEST(QVModelManager, LoadsByIndexUntilARowIsMissing) {
  // The rows must be in place before the first GetInstance, which loads at once.
  Source() = {10, 20, 30};
  RowModel::asked.clear();
  RowManager* manager = RowManager::GetInstance();
  EXPECT_EQ(RowManager::GetInstance(), manager);
  EXPECT_EQ(manager->initLoads, 1);
  // Three rows take four calls: index 3 finds nothing and ends the loop.
  EXPECT_EQ(RowModel::asked, (std::vector<int>{0, 1, 2, 3}));
  ASSERT_TRUE(manager->modelList());
  EXPECT_EQ(manager->modelList()->size(), 3u);
  EXPECT_EQ(manager->Get(20)->id, 20);
  EXPECT_EQ(manager->Get(99), nullptr);

  // A reload replaces everything; a model handed out stays valid.
  std::shared_ptr<RowModel> kept = manager->Get(10);
  Source() = {};
  EXPECT_TRUE(manager->LoadData());
  EXPECT_TRUE(manager->modelList()->empty());
  EXPECT_EQ(manager->Get(10), nullptr);
  EXPECT_EQ(kept->id, 10);

  // Two models with one id: an error, and the previous models stay.
  Source() = {1, 2};
  manager->LoadData();
  Source() = {5, 5};
  // The second 5 throws while the new containers are still local, before the swap, so models 1 and
  // 2 remain.
  EXPECT_THROW(manager->LoadData(), QVModelDuplicateIdError);
  EXPECT_EQ(manager->modelList()->size(), 2u);
  EXPECT_NE(manager->Get(2), nullptr);
}

class SingleConfig : public QVConfig<SingleConfig> {
 public:
  bool InitLoad() override { return LoadData(); }
  // LoadData passes index 0, so the shared instance ends up with value 40.
  bool Load(int index) override {
    value = 40 + index;
    return true;
  }
  int value = 0;
};

// Its InitLoad loads nothing, so the map is still unset and Get has to answer null without it.
class NeverLoaded : public QVModelManager<RowModel, NeverLoaded> {
 public:
  bool InitLoad() override { return true; }
};

TEST(QVModelManager, ConfigsAndUnloadedManagers) {
  SingleConfig* config = SingleConfig::GetInstance();
  EXPECT_EQ(config->value, 40);
  // GetId gives 0, yet Get(0) finds nothing: a config fills itself and never enters itself in the
  // map.
  EXPECT_EQ(config->Get(0), nullptr);
  EXPECT_FALSE(config->modelList());
  EXPECT_EQ(NeverLoaded::GetInstance()->Get(0), nullptr);
}

class XmlRow : public IQVModelXml {
 public:
  int GetId() override { return id; }
  void Load(const TBXML& xml, const TBXMLElement* row) override {
    id = std::atoi(xml.textForElement(xml.childElement("id", row)).c_str());
    name = xml.textForElement(xml.childElement("name", row));
  }
  int id = 0;
  std::string name;
};

class XmlRows : public QVModelManagerXml<XmlRow, XmlRows> {
 public:
  // Nothing is loaded on creation; the test calls LoadXml itself once its file exists.
  bool InitLoad() override { return true; }
};

using QVModelManagerXmlTest = ConfigDataFolder;

TEST_F(QVModelManagerXmlTest, ReadsRowsAndKeepsThemOnFailure) {
  XmlRows* rows = XmlRows::GetInstance();
  WriteText("/Xml/RC2/m.rc2", "<r><row><id>1</id><name>a</name></row><row><id>2</id></row><x><id>3</id></x></r>");
  EXPECT_TRUE(rows->LoadXml("/Xml/RC2/m.rc2", "row"));
  // The x element counts as a row too: only the first row is found by name, and the rest are
  // simply its following siblings.
  EXPECT_EQ(rows->modelList()->size(), 3u);
  EXPECT_EQ(rows->Get(1)->name, "a");
  EXPECT_NE(rows->Get(3), nullptr);

  engine::LogCapture log;
  WriteText("/Xml/RC2/m.rc2", "");
  EXPECT_FALSE(rows->LoadXml("/Xml/RC2/m.rc2", "row"));
  WriteText("/Xml/RC2/m.rc2", "<r><other/></r>");
  EXPECT_FALSE(rows->LoadXml("/Xml/RC2/m.rc2", "row"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no row element \"row\""));
  WriteText("/Xml/RC2/m.rc2", "<r><row><id>1</id></row><row><id>1</id></row></r>");
  EXPECT_THROW(rows->LoadXml("/Xml/RC2/m.rc2", "row"), QVModelDuplicateIdError);
  // The comment is never closed, so parsing fails and surfaces as QVConfigLoadError.
  WriteText("/Xml/RC2/m.rc2", "<r><row><!-- </row></r>");
  EXPECT_THROW(rows->LoadXml("/Xml/RC2/m.rc2", "row"), QVConfigLoadError);
  EXPECT_THROW(rows->LoadXml("/Xml/RC2/none.rc2", "row"), QVConfigLoadError);
  // Five failed loads of different kinds have left the first three models in place.
  EXPECT_EQ(rows->modelList()->size(), 3u);
}

}  // namespace
