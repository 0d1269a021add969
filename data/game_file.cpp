#include "data/game_file.h"
