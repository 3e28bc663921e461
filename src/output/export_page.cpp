#include "output/export_page.h"
