#include "kit/console.h"
