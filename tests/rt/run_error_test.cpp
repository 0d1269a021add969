#include "rt/run_error.h"

#include <gtest/gtest.h>

namespace matgame {
namespace {

TEST(RunError, CarriesCodeAndWhereAndReportsThem) {
  try {
    ThrowRunError(kInvalidNumericFormat, "ReadReal");
    FAIL() << "ThrowRunError returned";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code(), 106);
    EXPECT_EQ(error.where(), "ReadReal");
    EXPECT_EQ(RunErrorReport(error), "Runtime error 106 at ReadReal.");
    EXPECT_STREQ(error.what(), "Runtime error 106 at ReadReal.");
  }
}

TEST(RunError, ReportsOtherCodes) {
  EXPECT_EQ(RunErrorReport(RunError(2, "EraseFile")),
            "Runtime error 2 at EraseFile.");
  EXPECT_EQ(RunErrorReport(RunError(205, "ToReal48")),
            "Runtime error 205 at ToReal48.");
}

}  // namespace
}  // namespace matgame
