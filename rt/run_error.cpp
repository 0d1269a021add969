/*
 * Carries a failure as an exception with two texts: an English report line made from the code and
 * the place, and a Russian reason in CP866. ThrowRunError builds the RunError, whose constructor
 * falls back on RunErrorWords when no reason is given. SystemReason turns an errno value into a
 * phrase that callers put into the reason before they throw.
 */
#include "rt/run_error.h"

#include <locale.h>
#include <string.h>

#include <cerrno>
#include <utility>

#include "rt/cp866.h"

namespace matgame {

namespace {

std::string ReportText(int code, const std::string& where) {
  // Appended piece by piece: g++ 12 at -O2 warns falsely (-Wrestrict) on a
  // chain of operator+ that starts from a literal.
  std::string text = "Runtime error ";
  text += std::to_string(code);
  text += " at ";
  text += where;
  text += '.';
  return text;
}

}  // namespace

// The base class is built first, so ReportText reads `where` before where_ takes it by move. An
// empty reason is replaced here, so reason() has words to show even when the caller gave none.
RunError::RunError(int code, std::string where, std::string reason)
    : std::runtime_error(ReportText(code, where)),
      code_(code),
      where_(std::move(where)),
      reason_(reason.empty() ? RunErrorWords(code) : std::move(reason)) {}

void ThrowRunError(int code, const std::string& where, std::string reason) {
  throw RunError(code, where, std::move(reason));
}

// Gives the same text as what(), built again from the stored code and place.
std::string RunErrorReport(const RunError& error) {
  return ReportText(error.code(), error.where());
}

std::string RunErrorWords(int code) {
  switch (code) {
    case kFileNotFound:
      return std::string("Файл не найден"_cp);
    case kPathNotFound:
      return std::string("Папка не найдена"_cp);
    case kFileAccessDenied:
      return std::string("Нет доступа к файлу"_cp);
    case kDiskReadError:
      return std::string("Ошибка чтения файла"_cp);
    case kDiskWriteError:
      return std::string("Ошибка записи файла"_cp);
    case kFileNotOpen:
      return std::string("Файл не открыт"_cp);
    case kInvalidNumericFormat:
      return std::string("Неверный формат числа"_cp);
    case kDeviceWriteFault:
      return std::string("Ошибка записи на устройство"_cp);
    case kFloatingPointOverflow:
      return std::string("Переполнение: число вне допустимого диапазона"_cp);
    // Reached by numbers outside RunErrorCode, which the plain int parameter lets through.
    default:
      return std::string("Ошибка выполнения"_cp);
  }
}

// The Russian phrases start in lower case and have no full stop because callers append them to
// words that name the file, as after "не прочитан: ".
std::string SystemReason(int error_number) {
  switch (error_number) {
    case EACCES:
    case EPERM:
      return std::string("нет прав доступа"_cp);
    case EROFS:
      return std::string("диск только для чтения"_cp);
    case ENOSPC:
      return std::string("диск заполнен"_cp);
    case EDQUOT:
      return std::string("превышена дисковая квота"_cp);
    case ENOENT:
      return std::string("нет такого файла или папки"_cp);
    case ENOTDIR:
      return std::string("в пути есть не папка"_cp);
    case EISDIR:
      return std::string("это папка"_cp);
    case EIO:
      return std::string("ошибка ввода-вывода"_cp);
    case EFBIG:
      return std::string("файл слишком велик"_cp);
    case ENAMETOOLONG:
      return std::string("слишком длинное имя"_cp);
    case EMFILE:
    case ENFILE:
      return std::string("открыто слишком много файлов"_cp);
    case ENOMEM:
      return std::string("не хватает памяти"_cp);
    case ELOOP:
      return std::string("слишком много символических ссылок"_cp);
    case ETXTBSY:
    case EBUSY:
      return std::string("файл занят"_cp);
    default:
      break;
  }
  // The C locale's text: ASCII, whatever the user's locale translates.
  locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  // Copied into a string before freelocale, since the text strerror_l returns may not outlive its
  // locale. If no locale could be made, the bare number is given, such as "error 5".
  std::string text = c_locale != static_cast<locale_t>(0)
                         ? strerror_l(error_number, c_locale)
                         : "error " + std::to_string(error_number);
  if (c_locale != static_cast<locale_t>(0))
    freelocale(c_locale);
  // ASCII bytes mean the same in CP866, so this text needs no conversion.
  return text;
}

}  // namespace matgame
