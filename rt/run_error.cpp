#include "rt/run_error.h"
