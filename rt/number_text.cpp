#include "rt/number_text.h"
