#include "data/game_matrix.h"
