// The main list with a platform of 10 000 and of 100 000 titles: what a
// person does again and again, each from the click to the painted list.
// Prints the medians of several runs, and whether the accessibility bridge
// is on: scripts/bench-main-list.sh runs it once without and once with a
// screen reader's accessibility bus.

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "output/search_window.h"
#include "platform_file_generator.h"
#include "store/platform.h"
#include "ui/entry/entry_dialog.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/title_list_model.h"

namespace {

constexpr int WaitForTheBridgeMs = 5000;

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

// Times `step` alone; `prepare` runs untimed before each run, the events it
// leaves behind handled before the clock starts.
void Report(int runs, const char* what, const std::function<void(int run)>& step,
            const std::function<void(int run)>& prepare = {}) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int run = 0; run < runs; ++run) {
        if (prepare) {
            prepare(run);
        }
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = ThreadMilliseconds();
        step(run);
        QApplication::processEvents();
        cpu.push_back(ThreadMilliseconds() - cpuStart);
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("  %-44s median %8.2f ms wall, %8.2f ms CPU\n", what, Median(wall), Median(cpu));
    std::fflush(stdout);
}

// The same titles for two platforms, so that each press of the other
// platform's button reads a whole file.
bool WritePlatformFiles(int titles) {
    const std::string bytes = GeneratePlatformFile(std::size_t(titles));
    for (const TPlatform platform : {TPlatform::plPlayStation, TPlatform::plDreamcast}) {
        QFile file(QString::fromLatin1(DataFileName(platform)));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
            return false;
        }
    }
    return true;
}

// A row in the middle part of the list, another one each run.
int SomeRow(const TForm1& form, int run) {
    const int rows = form.ListModel->rowCount();
    return (rows / 3 + run * 7919) % rows;
}

void BenchAt(int titles, int runs) {
    if (!WritePlatformFiles(titles)) {
        std::fprintf(stderr, "cannot write the platform file\n");
        return;
    }
    TForm1 form;
    TForm2 entry;
    TForm5 search;
    Form1 = &form;
    Form2 = &entry;
    Form5 = &search;
    QObject::connect(&form, &TForm1::NewTitleRequested, &entry, &TForm2::OpenForNew);
    QObject::connect(&form, &TForm1::EditTitleRequested, &entry, &TForm2::OpenForEdit);
    QObject::connect(&form, &TForm1::SearchRequested, &search, &TForm5::OpenForSearch);
    form.show();
    // The bridge turns on once it has reached the accessibility bus.
    QElapsedTimer waiting;
    waiting.start();
    while (!QAccessible::isActive() && waiting.elapsed() < WaitForTheBridgeMs &&
           qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QApplication::processEvents();
    std::printf("%d titles, accessibility bridge %s\n", titles,
                QAccessible::isActive() ? "on" : "off");

    Report(runs, "button press to painted list", [&](int run) {
        (run % 2 ? form.OutlookBtn5 : form.OutlookBtn1)->click();
        form.repaint();
    });
    Report(runs, "button press, the list already shown", [&](int) {
        form.OutlookBtn1->click();
        form.repaint();
    });
    Report(runs, "header sort by name, either way, painted", [&](int run) {
        form.ListView1->sortByColumn(0, run % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
        form.repaint();
    });
    form.OutlookBtn1->click();
    Report(
        runs, "delete the selected title",
        [&](int) {
            form.Borrartitulo1->trigger();
            form.repaint();
        },
        [&](int run) { form.SelectRow(SomeRow(form, run)); });
    Report(
        runs, "take a delete back (Deshacer)",
        [&](int) {
            form.Deshacer1->trigger();
            form.repaint();
        },
        [&](int run) {
            form.SelectRow(SomeRow(form, run));
            form.Borrartitulo1->trigger();
        });
    Report(
        runs, "save a new title through the dialog",
        [&](int) {
            entry.OutlookBtn1->click();
            form.repaint();
        },
        [&](int run) {
            form.OutlookBtn6->click();
            entry.ComboBox3->setCurrentIndex(
                entry.ComboBox3->findText(QStringLiteral("PlayStation")));
            entry.Edit1->setText(QStringLiteral("Nuevo t\u00EDtulo %1").arg(run));
            entry.ComboBox1->setCurrentIndex(0);
        });
    Report(
        runs, "save an edit of the remarks",
        [&](int) {
            entry.OutlookBtn1->click();
            form.repaint();
        },
        [&](int run) {
            form.SelectRow(SomeRow(form, run));
            form.ListView11DblClick();
            entry.Edit2->setText(QStringLiteral("revisado %1").arg(run));
        });
    Report(runs, "search a prefix: open, type, Buscar, painted", [&](int run) {
        const QString prefix = form.ListModel->CellText(SomeRow(form, run), -1).left(8);
        form.OutlookBtn12->click();
        search.Edit1->setText(prefix);
        search.OutlookBtn1->click();
        form.repaint();
    });
    entry.close();
    search.close();
    Form1 = nullptr;
    Form2 = nullptr;
    Form5 = nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTemporaryDir directory;
    QDir::setCurrent(directory.path());
    BenchAt(10000, 15);
    BenchAt(100000, 5);
    return 0;
}
