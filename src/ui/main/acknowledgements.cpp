#include "ui/main/acknowledgements.h"

TForm3::TForm3(QWidget* parent) : QWidget(parent) { setWindowTitle(QStringLiteral("Agradecimientos a...")); }
