#include "zecontentpages.h"
