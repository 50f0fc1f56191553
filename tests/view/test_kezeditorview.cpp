#include "kezeditorview.h"
