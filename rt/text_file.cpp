#include "rt/text_file.h"
