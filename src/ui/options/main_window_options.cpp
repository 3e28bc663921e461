#include "ui/main/main_window.h"

void TForm1::Opciones1Click() {}
