#include "rt/run_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "rt/cp866.h"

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

TEST(RunError, CarriesItsReasonOrTheWordsOfItsNumber) {
  const RunError given(kFileAccessDenied, "TextWriter",
                       std::string("Нет доступа на запись: Dannie.txt"_cp));
  EXPECT_EQ(given.reason(), "Нет доступа на запись: Dannie.txt"_cp);
  // The report line stays as it was: the reason is for the box.
  EXPECT_STREQ(given.what(), "Runtime error 5 at TextWriter.");

  struct Case {
    int code;
    std::string_view words;
  } cases[] = {
      {kInvalidNumericFormat, "Неверный формат числа"_cp},
      {kFloatingPointOverflow,
       "Переполнение: число вне допустимого диапазона"_cp},
      {kDiskWriteError, "Ошибка записи файла"_cp},
      {999, "Ошибка выполнения"_cp},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunError(c.code, "X").reason(), c.words) << c.code;
}

TEST(SystemReason, ShortRussianFormsElseTheSystemsOwnText) {
  EXPECT_EQ(SystemReason(ENOSPC), "диск заполнен"_cp);
  EXPECT_EQ(SystemReason(EACCES), "нет прав доступа"_cp);
  EXPECT_EQ(SystemReason(EROFS), "диск только для чтения"_cp);
  // No Russian form: the system's text in its C locale form (ASCII, so it
  // is shown the same in CP866 whatever the user's locale).
  EXPECT_EQ(SystemReason(EXDEV), "Invalid cross-device link");
}

}  // namespace
}  // namespace matgame
