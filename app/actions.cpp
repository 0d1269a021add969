// The main menu, written once: each item, its help line and the action it
// runs.
#include "app/main_menu.h"
#include "app/report_pdf.h"
#include "data/enter_formula.h"
#include "data/enter_matrix.h"
#include "data/game_matrix.h"
#include "methods/analytic_screen.h"
#include "methods/check_screen.h"
#include "methods/graphical_screen.h"
#include "methods/iterative_screen.h"
#include "methods/simplex_screen.h"
#include "reduce/dominance_screen.h"
#include "reports/pdf_report.h"
#include "reports/printing.h"
#include "reports/title_page.h"
#include "reports/viewers.h"
#include "rt/cp866.h"

namespace matgame {

namespace {

// The returned action holds only a string_view, so the characters behind name must outlive the
// menu table. The entries below pass named constants, not strings built on the spot.
MenuAction View(std::string_view name) {
  return [name](Console& console) { ViewTextFile(console, name); };
}

// MakePdfReport gets the writing step as a callback: it supplies the student and the group, and
// the callback returns the string form of what WriteReportPdf gives back.
void MakePdfReportHere(Console& console) {
  MakePdfReport(console, [](std::string_view student, std::string_view group) {
    // The string is converted from UTF-8 because the texts handed to the console are in CP866,
    // like the _cp literals of the menu.
    return Utf8ToCp866(
        WriteReportPdf(student, group, std::string(kPdfReportFile)).string());
  });
}

}  // namespace

// Each bar entry is an item, its column on the bar and, when it has a submenu, the submenu's
// column and items. Keys must differ over the whole table, or BuildMainMenu throws. A submenu key
// is the parent's key followed by the item's place: 35 is the fifth item under 3. An item without
// an action needs a submenu, unless its key is kExitKey.
MainMenuTable MainMenuItems() {
  // A constexpr view can only refer to static storage, so entries may go on using these shared
  // help lines after the function has returned.
  constexpr std::string_view kEntryHelp = " Выберите нужный пункт меню"_cp;
  constexpr std::string_view kMethodHelp = " Выберите нужный метод"_cp;
  constexpr std::string_view kReportHelp = " Формирование отчета"_cp;
  // Trailing fields may be left out. Item 2 gives no submenu, so choosing it runs
  // ReduceByDominance directly; item 41 gives no help section, so HelpSections finds only that of
  // its parent, item 4.
  return {
      {{1,
        "Ввод данных"_cp,
        " Ввод данных для вычисления"_cp,
        {},
        "ВВОД ДАННЫХ"_cp},
       2,
       6,
       {
           {11, "Матрицей"_cp, kEntryHelp, EnterMatrix, "Матрицей:"_cp},
           {12, "Формулой"_cp, kEntryHelp, EnterFormula, "Формулой:"_cp},
       }},
      {{2, "Размерность"_cp, " Сокращение размерности данных"_cp,
        ReduceByDominance, "Размерность\" показывает"_cp},
       16},
      {{3, "Методы "_cp, " Методы для расчета"_cp, {}, "   Методы"_cp},
       31,
       34,
       {
           {31, "Аналитический"_cp, kMethodHelp, SolveAnalytic2x2,
            "Аналитический"_cp},
           {32, "Итеративный"_cp, kMethodHelp, SolveIterative,
            "итеративный метод спрашивает"_cp},
           {33, "Симплекс"_cp, kMethodHelp, SolveSimplex,
            "После симплекс-метода"_cp},
           {34, "Графический"_cp, kMethodHelp, SolveGraphical,
            "Графический метод решает"_cp},
           {35, "Проверка решения"_cp, " Точная проверка файлов результатов"_cp,
            [](Console& console) {
              // The report is opened only when CheckSolutionFiles returns true; on false the
              // action just ends and the menu comes back.
              if (CheckSolutionFiles(console))
                ViewTextFile(console, kCheckReportFile);
            },
            "Проверка решения\" спрашивает"_cp},
       }},
      {{4,
        "Результат"_cp,
        " Просмотр полученных результатов"_cp,
        {},
        "При просмотре результатов"_cp},
       40,
       45,
       {
           {41, "Результат аналитического"_cp,
            " Результат вычисления аналитическим методом"_cp,
            View(kAnalyticResultFile)},
           {42, "Результат итеративного"_cp,
            " Результат вычисления итеративным методом"_cp,
            ViewIterativeResults},
           {43, "Результат симплекс"_cp,
            " Результат вычисления симплекс методом"_cp,
            [](Console& console) {
              // View always builds on ViewTextFile, so the wide viewer needs a lambda of its own.
              ViewWideTextFile(console, kSimplexResultFile);
            }},
           {44, "Результат графического"_cp,
            " Результат решения графическим методом"_cp,
            View(kGraphicalResultFile)},
           {45, "Результат проверки"_cp, " Результат проверки решения"_cp,
            View(kCheckReportFile)},
           {46, "Шаги сокращения"_cp, " Как была сокращена матрица"_cp,
            View(kReductionStepsFile)},
       }},
      {{5,
        "Помощь"_cp,
        " Если необходимо,воспользуйтесь справочной информацией"_cp,
        {},
        "При просмотре результатов"_cp},
       53,
       41,
       {
           {51, "По системе"_cp, " Справочная информация по системе"_cp,
            View(kSystemHelpText)},
           {52, "По предметной области"_cp,
            " Справочная информация по предметной области"_cp,
            View(kSubjectHelpText)},
           {53, "Описание лаб.работы"_cp,
            " Справочная информация по лабораторной работе"_cp,
            View(kLabWorkText)},
       }},
      {{6, "Отчет"_cp, " Здесь вы можете создать отчет"_cp, {}, "ПЕЧАТЬ"_cp},
       63,
       56,
       {
           {61, "Титульный лист"_cp, kReportHelp, MakeTitlePage},
           {62, "Основная часть"_cp, kReportHelp, PrintMainPart},
           {63, "Результаты"_cp, kReportHelp, PrintResults},
           {64, "Отчет в PDF"_cp,
            " Весь отчет одним файлом otchet.pdf в рабочей папке"_cp,
            MakePdfReportHere},
       }},
      {{kExitKey, "Выход"_cp, " Выход из системы"_cp, {}, "ВЫХОД"_cp}, 71},
  };
}

}  // namespace matgame
