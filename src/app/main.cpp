/*
 * Answers --help or --version before any display is needed, then, once Qt has taken its options,
 * enters the data folder and runs.
 */
#include <QApplication>

#include "app/application.h"
#include "app/program_options.h"

int main(int argc, char* argv[]) {
    if (const auto status = AnswerOnTerminal(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);  // takes Qt's own options out of argv
    if (const auto status = EnterChosenDataFolder(argc, argv)) {
        return *status;
    }
    return RunDiscotario(app);
}
