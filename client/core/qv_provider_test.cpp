// A provider slot: neutral until installed, each neutral question logged
// once per install, fakes put back what was installed before them.

#include "client/core/qv_provider.h"

#include <gtest/gtest.h>

#include "client/core/qv_map_view.h"
#include "platform/engine/log.h"
#include "testkit/fake_providers.h"

namespace {

// Counts records, not occurrences: each comparison adds 0 or 1, so a record holding the text twice
// still counts once.
size_t Lines(const engine::LogCapture& log, std::string_view needle) {
  size_t n = 0;
  for (const auto& r : log.Records()) n += r.text.find(needle) != std::string::npos;
  return n;
}

TEST(ProviderSlot, TheNeutralViewLogsEachKindOfQuestionOncePerInstall) {
  // The slot is shared by the whole process, so a view left installed elsewhere would answer in
  // place of the neutral one.
  ASSERT_FALSE(QVMapView::Installed());
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(QVMapView::Get().CurrentSceneId(), 0);
    EXPECT_FALSE(QVMapView::Get().CheckRecordScene(7));
  }
  EXPECT_EQ(Lines(log, "map view: no world map installed; the current area reads 0"), 1u);
  EXPECT_EQ(Lines(log, "map view: no world map installed; no area reads as recorded"), 1u);

  {
    // The fake is installed for as long as it lives; the closing braces drive the order in which
    // views come back.
    testkit::FakeMapView map;
    map.currentSceneId = 12;
    EXPECT_TRUE(QVMapView::Installed());
    EXPECT_EQ(QVMapView::Get().CurrentSceneId(), 12);
    {
      testkit::FakeMapView inner;
      inner.currentSceneId = 30;
      EXPECT_EQ(QVMapView::Get().CurrentSceneId(), 30);
    }
    EXPECT_EQ(QVMapView::Get().CurrentSceneId(), 12) << "the inner fake puts back the outer one";
  }
  EXPECT_FALSE(QVMapView::Installed());
  // Taking the view back re-arms the notes: the first question after says so again.
  EXPECT_EQ(QVMapView::Get().CurrentSceneId(), 0);
  // The capture still holds the line from the loop above, so the total is 2: one from before the
  // fakes and one from after.
  EXPECT_EQ(Lines(log, "the current area reads 0"), 2u);
}

// The notes track questions 0 to 255. 5 and 255 are asked twice and logged once; 256 lies past the
// end and is logged both times. -1 skips the tracking too, but is asked only once here.
TEST(ProviderSlot, QuestionsBeyondTheTrackedKindsAreLoggedEveryTime) {
  const QVNeutralLog notes("probe: ", " is unset");
  engine::LogCapture log;
  for (int question : {5, 5, 255, 255, 256, 256, -1})
    notes.Note(question, "q" + std::to_string(question));
  EXPECT_EQ(Lines(log, "probe: q5 is unset"), 1u);
  EXPECT_EQ(Lines(log, "probe: q255 is unset"), 1u);
  EXPECT_EQ(Lines(log, "probe: q256 is unset"), 2u);
  EXPECT_EQ(Lines(log, "probe: q-1 is unset"), 1u);
}

}  // namespace
