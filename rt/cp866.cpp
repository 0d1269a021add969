#include "rt/cp866.h"
