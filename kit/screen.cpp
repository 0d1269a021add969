#include "kit/screen.h"
