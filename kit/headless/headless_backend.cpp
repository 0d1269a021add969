#include "kit/headless/headless_backend.h"
