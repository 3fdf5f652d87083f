#include "core/mapmodel.h"
