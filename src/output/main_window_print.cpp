#include "ui/main/main_window.h"

void TForm1::Imprimir1Click() {}
