#include "ui/main/main_window.h"

void TForm1::OutlookBtn11Click() {}

void TForm1::OutlookBtn12Click() {}
