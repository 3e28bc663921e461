#include "output/search_window.h"

TForm5::TForm5(QWidget* parent) : QWidget(parent) { setWindowTitle(QStringLiteral("Buscar")); }
