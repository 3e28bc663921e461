// The main list with a platform of 10 000 titles: from the toolbar button to
// the painted window, and a header sort with its repaint. Prints the medians
// of several runs.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "platform_file_generator.h"
#include "ui/main/main_window.h"

namespace {

constexpr int Titles = 10000;
constexpr int Runs = 15;

// CPU time of this thread: on a busy machine the wall clock also counts the
// time other programs hold the processor.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Report(const char* what, const std::function<void(int run)>& step) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = ThreadMilliseconds();
        step(run);
        cpu.push_back(ThreadMilliseconds() - cpuStart);
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("%-46s median %7.2f ms wall, %7.2f ms CPU\n", what, Median(wall), Median(cpu));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTemporaryDir directory;
    QDir::setCurrent(directory.path());
    const std::string bytes = GeneratePlatformFile(Titles);
    QFile file(QStringLiteral("Psx.dat"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) < 0) {
        std::fprintf(stderr, "cannot write the platform file\n");
        return 1;
    }
    file.close();

    TForm1 form;
    form.show();
    QApplication::processEvents();
    std::printf("%d titles, %zu bytes\n", Titles, bytes.size());

    Report("button press to painted list", [&](int) {
        form.OutlookBtn1->click();
        form.repaint();
    });
    Report("header sort by name, either way, painted", [&](int run) {
        form.ListView1->sortByColumn(0, run % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
        form.repaint();
    });
    Report("header sort by remarks, either way, painted", [&](int run) {
        form.ListView1->sortByColumn(5, run % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
        form.repaint();
    });
    return 0;
}
