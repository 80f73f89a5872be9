// The load step as the shipped start-up assembles it: the areas' own loaders
// in place of the built-in ones, over a copy of the sample data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "client/config/load_order_files_test_support.h"
#include "client/config/qv_config_load.h"
#include "client/config/sample_data_test_support.h"
#include "client/startup/qv_client_startup.h"
#include "platform/events/messenger.h"

namespace {

class ShippedLoadStep : public SampleDataFolder {
 protected:
  void SetUp() override {
    SampleDataFolder::SetUp();
    events::Messenger::Reset();
    QVClientStartup::Install();
  }
  void TearDown() override {
    QVClientStartup::Uninstall();
    SampleDataFolder::TearDown();
  }
};

// Every file of the load order, missing, stops the pass at the step that reads
// it, whichever area's loader runs that step.
TEST_F(ShippedLoadStep, EveryFileOfTheLoadOrderStopsThePassAtItsStep) {
  const std::filesystem::path folder = UseCopyOfSamples();
  ASSERT_TRUE(QVConfigLoad::RunSteps().ok) << QVConfigLoad::LastResult().error;
  for (const LoadOrderFile& row : kLoadOrderFiles) {
    SCOPED_TRACE(row.file);
    const std::filesystem::path path = folder.string() + row.file;
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << "the sample folder has no " << row.file;
    std::string bytes;
    {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove(path);
    const QVConfigLoadResult result = QVConfigLoad::RunSteps();
    std::ofstream(path, std::ios::binary) << bytes;
    ExpectPassEndedAsListed(row, result);
  }
  EXPECT_TRUE(QVConfigLoad::RunSteps().ok) << QVConfigLoad::LastResult().error;
}

}  // namespace
