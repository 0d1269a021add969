#include "app/main_menu.h"

#include "rt/cp866.h"
#include "ui/screen_layout.h"

namespace matgame {

namespace {

constexpr MenuColors kMainMenuColors = {0x17, 0x2E, 0x1F, 0x7E,
                                        0x1E, 0x1F, 0x38, 0x38};
constexpr int kHelpRow = 24;

void OpenMenuLevel(Menu& menu, int xl, int yl, MenuOrientation orientation) {
  menu.OpenLevel(xl, yl, kHelpRow, orientation, kSystemFrame, kMainMenuColors,
                 "");
  menu.SetMode(false, true, false);
}

void OpenSubmenu(Menu& menu, int xl) {
  OpenMenuLevel(menu, xl, 5, MenuOrientation::kVertical);
}

}  // namespace

void ShowSplash(Console& console) {
  console.screen().ClearWindow();
  OpenMessageBox(console, {11, 6, 69, 17},
                 {{9, 2, "КАФЕДРА ЛОРВЕНТА"_cp},
                  {20, 4, "Лабораторная работа"_cp},
                  {14, 7, "По курсу : МОДЕЛИРОВАНИЕ СИСТЕМ"_cp},
                  {27, 12, "1994"_cp}},
                 {7, 1, 0x7F, 0x7F});
  console.Delay(3000);
  ResetScreen(console);
  console.screen().ClearWindow();
}

void BuildMainMenu(Menu& menu) {
  OpenMenuLevel(menu, 1, 2, MenuOrientation::kHorizontal);
  menu.AddItem("Ввод данных"_cp, 2, 1, 1, " Ввод данных для вычисления"_cp);
  OpenSubmenu(menu, 6);
  menu.AddItem("Матрицей"_cp, 1, 1, 11, " Выберите нужный пункт меню"_cp);
  menu.AddItem("Формулой"_cp, 2, 1, 12, " Выберите нужный пункт меню"_cp);
  menu.CloseLevel();
  menu.AddItem("Размерность"_cp, 16, 1, 2, " Сокращение размерности данных"_cp);
  menu.AddItem("Методы "_cp, 31, 1, 3, " Методы для расчета"_cp);
  OpenSubmenu(menu, 34);
  menu.AddItem("Аналитический"_cp, 1, 1, 31, " Выберите нужный метод"_cp);
  menu.AddItem("Итеративный"_cp, 2, 1, 32, " Выберите нужный метод"_cp);
  menu.AddItem("Симплекс"_cp, 3, 1, 33, " Выберите нужный метод"_cp);
  menu.CloseLevel();
  menu.AddItem("Результат"_cp, 40, 1, 4, " Просмотр полученных результатов"_cp);
  OpenSubmenu(menu, 45);
  menu.AddItem("Результат аналитического"_cp, 1, 1, 41,
               " Результат вычисления аналитическим методом"_cp);
  menu.AddItem("Результат итеративного"_cp, 2, 1, 42,
               " Результат вычисления итеративным методом"_cp);
  menu.AddItem("Результат симплекс"_cp, 3, 1, 43,
               " Результат вычисления симплекс методом"_cp);
  menu.CloseLevel();
  menu.AddItem("Помощь"_cp, 53, 1, 5,
               " Если необходимо,воспользуйтесь справочной информацией"_cp);
  OpenSubmenu(menu, 41);
  menu.AddItem("По системе"_cp, 1, 1, 51,
               " Справочная информация по системе"_cp);
  menu.AddItem("По предметной области"_cp, 2, 1, 52,
               " Справочная информация по предметной области"_cp);
  menu.AddItem("Описание лаб.работы"_cp, 3, 1, 53,
               " Справочная информация по лабораторной работе"_cp);
  menu.CloseLevel();
  menu.AddItem("Отчет"_cp, 63, 1, 6, " Здесь вы можете создать отчет"_cp);
  OpenSubmenu(menu, 56);
  menu.AddItem("Титульный лист"_cp, 1, 1, 61, " Формирование отчета"_cp);
  menu.AddItem("Основная часть"_cp, 2, 1, 62, " Формирование отчета"_cp);
  menu.AddItem("Результаты"_cp, 3, 1, 63, " Формирование отчета"_cp);
  menu.CloseLevel();
  menu.AddItem("Выход"_cp, 71, 1, kExitKey, " Выход из системы"_cp);
  menu.CloseLevel();
  menu.Finish();
}

int RunMainProgram(Console& console, const ActionTable& actions) {
  ShowSplash(console);
  Menu menu;
  BuildMainMenu(menu);
  MenuPath path = menu.CloseAndRemember(console);
  for (;;) {
    ResetScreen(console);
    menu.Reopen(console, path);
    MenuKey key = menu.Run(console);
    int choice = key & 0xFFFF;
    if (choice == kExitKey)
      return kExitCode;
    if (auto action = actions.find(choice); action != actions.end())
      action->second(console);
    ResetScreen(console);
    path = menu.CloseAndRemember(console);
  }
}

}  // namespace matgame
