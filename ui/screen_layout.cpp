#include "ui/screen_layout.h"
