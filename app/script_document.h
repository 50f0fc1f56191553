#pragma once
// The script document and view classes that the document template pairs.
#include "kezeditordoc.h"
#include "kezeditorview.h"
