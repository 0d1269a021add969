#include "rt/real48.h"
