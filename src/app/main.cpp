#include <QApplication>

#include "ui/main/application.h"

int main(int argc, char* argv[]) {
    const std::jthread fonts = PreloadFontConfiguration();
    QApplication app(argc, argv);
    return RunDiscotario(app);
}
