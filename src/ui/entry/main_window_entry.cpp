#include "ui/main/main_window.h"

void TForm1::OutlookBtn6Click() {}

void TForm1::ListView11DblClick() {}
