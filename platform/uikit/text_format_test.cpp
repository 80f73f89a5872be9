/*
 * Pins the formatter's output with a table of expected and actual texts, then its behaviour on
 * items it cannot fill. The table covers the standard formats, custom patterns, rounding and the
 * general form. The second test captures the log, because a bad item shows itself there and in the
 * text rather than by an exception.
 */
#include "platform/uikit/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/engine/log.h"

namespace uikit {
namespace {

TEST(TextFormat, NumericFormatsOfTheGameTexts) {
  // The rows with nines test the carry: 999.96 under "#,##0.0" rounds its digits 99996 to four
  // places, runs over to 1000 and so needs a separator the unrounded value would not.
  struct Case {
    std::string expected;
    std::string actual;
  } cases[] = {
      {"07", Format("{0:D2}", 7)},
      {"123", Format("{0:D2}", 123)},
      {"-05", Format("{0:d2}", -5)},
      {"009", Format("{0:d3}", 9)},
      {"42", Format("{0:d}", 42)},
      {"1,234,567", Format("{0:N0}", 1234567)},
      {"1,234.50", Format("{0:N}", 1234.5)},
      {"-1,000", Format("{0:N0}", -999.5)},
      {"3.1", Format("{0:F1}", 3.14159)},
      {"2.00", Format("{0:F}", 2)},
      {"0.13", Format("{0:F2}", 0.125)},   // midpoint away from zero
      {"1.01", Format("{0:F2}", 1.005)},   // at 15 significant digits first
      {"3", Format("{0:F0}", 2.5)},
      {"12.5", Format("{0:#0.#}", 12.46)},
      {"12", Format("{0:#0.#}", 12.04)},
      {"0", Format("{0:#0.#}", 0.04)},
      {".5", Format("{0:#.#}", 0.5)},
      {"", Format("{0:#.#}", 0.0)},
      {"15", Format("{0:#0.#}", 0.15f * 100)},  // float noise stays hidden
      {"12.5%", Format("{0:0.#%}", 0.125)},
      {"1,000.0", Format("{0:#,##0.0}", 999.96)},
      {"0", Format("{0:#0.#}", -0.01)},  // no "-0"
      {"15", Format("{0}", 0.15f * 100)},
      {"0.1", Format("{0}", 0.1)},
      {"1E+15", Format("{0}", 1e15)},
      {"1.5E-05", Format("{0}", 0.000015)},
      {"-9223372036854775808", Format("{0}", INT64_MIN)},
      {"True/x", Format("{0}/{1}", true, "x")},
      {"x:   7|7   |", Format("x:{0,4}|{0,-4}|", 7)},
      {"{0} is 5", Format("{{0}} is {0}", 5)},
      {"Lv.3 a b c d e", Format("Lv.{0} {1} {2} {3} {4} {5}", 3, "a", "b", "c", "d", "e")},
      {"NaN Infinity", Format("{0} {1}", std::nan(""), HUGE_VAL)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(TextFormat, BadItemsAreLoggedAndLeftAsWritten) {
  engine::LogCapture log;
  EXPECT_EQ(Format("{0} and {1}", 1), "1 and {1}");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no argument 1"));
  // Two failures in one text: "x" is no index, and "{0" has no closing brace. Both stay as written
  // although an argument 0 was given.
  EXPECT_EQ(Format("{x} {0", 1), "{x} {0");
  EXPECT_EQ(Format("{0:D2}", 1.5), "1.5");  // D of a fraction: general form
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "does not suit"));
  // A string ignores the format, so D2 is no mismatch here as it is for 1.5.
  EXPECT_EQ(Format("{0:D2}", "text"), "text");
}

}  // namespace
}  // namespace uikit
