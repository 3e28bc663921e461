#include "ui/main/about_box.h"

void ShowAboutBox(QWidget*) {}
