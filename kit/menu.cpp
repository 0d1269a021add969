#include "kit/menu.h"
