// The dispatch table: each menu key and the action it runs.
#include "app/main_menu.h"

namespace matgame {

ActionTable MainActions() {
  return {};
}

}  // namespace matgame
