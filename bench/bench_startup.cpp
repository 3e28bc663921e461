// Program start with six scrambled catalogues of 10,000 titles each, from the
// moment the process is started until its main window is first painted,
// against a bare Qt window program started the same way on the same machine;
// with the day's copy of the data files already made, and still to make.
//
// Usage: bench_startup [rounds]     (set QT_QPA_PLATFORM or run under xvfb-run)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

#include "platform_file_generator.h"
#include "store/data_folder.h"
#include "store/folder_copies.h"
#include "store/platform.h"

namespace {

constexpr std::size_t TitlesPerPlatform = 10000;

qint64 MonotonicNs() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

QString FileName(TPlatform platform) {
    return QString::fromLatin1(DataFileName(platform));
}

// The six catalogues as they lie at rest: generated, then scrambled by the
// program's own close sequence.
std::map<QString, QByteArray> ScrambledCatalogues(const QString& folder) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    unsigned seed = 1;
    for (const TPlatform platform : AllPlatforms) {
        QFile file(FileName(platform));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(GeneratePlatformFile(TitlesPerPlatform, seed++)));
    }
    TDataFolder().ScrambleAll();
    std::map<QString, QByteArray> files;
    for (const TPlatform platform : AllPlatforms) {
        QFile file(FileName(platform));
        file.open(QIODevice::ReadOnly);
        files[FileName(platform)] = file.readAll();
    }
    QDir::setCurrent(previous);
    return files;
}

void Restore(const QString& folder, const std::map<QString, QByteArray>& files) {
    for (const auto& [name, bytes] : files) {
        QFile file(QDir(folder).filePath(name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }
}

// Milliseconds from starting `program` until it reports its first paint;
// negative when it reported nothing.
double TimeToFirstPaint(const QString& program, const QString& folder,
                        const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    const qint64 started = MonotonicNs();
    process.start(program, {});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    bool ok = false;
    const qint64 painted = process.readAllStandardOutput().trimmed().toLongLong(&ok);
    return ok ? double(painted - started) / 1e6 : -1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Where the data folder lies, whether it holds the catalogues, and whether
// each start finds the day's copy still to make.
struct TScenario {
    const char* label;
    QString parent;
    bool withCatalogues;
    bool dailyCopy;
};

// Starts the bare window and the program in turns, `rounds` times each, and
// prints the medians; false when a start showed nothing.
bool Measure(const TScenario& scenario, int rounds, const QProcessEnvironment& environment) {
    const QString here = QCoreApplication::applicationDirPath();
    QTemporaryDir data(scenario.parent + QStringLiteral("/discotario-bench-XXXXXX"));
    const std::map<QString, QByteArray> atRest = scenario.withCatalogues
                                                     ? ScrambledCatalogues(data.path())
                                                     : std::map<QString, QByteArray>{};
    std::vector<double> bare;
    std::vector<double> program;
    for (int round = 0; round < rounds; ++round) {
        bare.push_back(TimeToFirstPaint(here + QStringLiteral("/bench_startup_bare"), data.path(),
                                        environment));
        // The measured start leaves the catalogues plain: put them back.
        Restore(data.path(), atRest);
        QDir copies(QDir(data.path()).filePath(QString::fromLatin1(TFolderCopies::FolderName)));
        if (scenario.dailyCopy) {
            copies.removeRecursively();
        } else {
            TFolderCopies(TDataFolder(data.path().toStdString())).KeepDailyCopy(std::time(nullptr));
        }
        program.push_back(TimeToFirstPaint(here + QStringLiteral("/bench_startup_program"),
                                           data.path(), environment));
    }
    if (*std::min_element(bare.begin(), bare.end()) < 0 ||
        *std::min_element(program.begin(), program.end()) < 0) {
        return false;
    }
    const double bareMs = Median(bare);
    const double programMs = Median(program);
    const double bareBest = *std::min_element(bare.begin(), bare.end());
    const double programBest = *std::min_element(program.begin(), program.end());
    std::printf("%-30s %6.1f (%5.1f) %7.1f (%5.1f) %5.2f (%4.2f)\n", scenario.label, bareMs,
                bareBest, programMs, programBest, programMs / bareMs, programBest / bareBest);
    return true;
}

// A desktop session always has a message bus, which the accessibility support
// of a window with controls connects to at start; without one, that start
// first tries to launch a bus. Outside a session (a bare Xvfb), a private
// bus stands in for the desktop's. Returns what the measured starts use.
QString ProvideSessionBus(QProcess& bus, QProcessEnvironment& environment) {
    if (environment.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"))) {
        return QStringLiteral("the session's");
    }
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"),
               QStringLiteral("--print-address")});
    if (!bus.waitForReadyRead(5000)) {
        return QStringLiteral("none (no dbus-daemon: starts are slower than on a desktop)");
    }
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QString::fromLocal8Bit(bus.readLine()).trimmed());
    return QStringLiteral("a private one, as on a desktop");
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    // The user's runtime folder is a memory file system on a desktop; the
    // single-instance lock is flushed there for nothing.
    const QString memory = QStringLiteral("/dev/shm");
    const bool haveMemory = QFileInfo(memory).isDir();
    QTemporaryDir runtime((haveMemory ? memory : QDir::tempPath()) +
                          QStringLiteral("/discotario-runtime-XXXXXX"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess bus;
    const QString busUsed = ProvideSessionBus(bus, environment);

    std::vector<TScenario> scenarios = {
        {"no data files", QDir::tempPath(), false, false},
        {"six files, folder on disk", QDir::tempPath(), true, false},
        {"  the same, making day's copy", QDir::tempPath(), true, true},
    };
    if (haveMemory) {
        scenarios.push_back({"six files, folder in memory", memory, true, false});
        scenarios.push_back({"  the same, making day's copy", memory, true, true});
    }

    std::printf(
        "start until the main window is painted; platform %s; %d rounds; ms\n",
        qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("default"))),
        rounds);
    std::printf("session message bus: %s\n", qPrintable(busUsed));
    std::printf("each file: %zu titles, about %.1f MB scrambled\n", TitlesPerPlatform,
                double(GeneratePlatformFile(TitlesPerPlatform).size() + 4) / 1e6);
    std::printf("%-30s %14s %15s %12s\n", "median (best)", "bare Qt", "Discotario", "ratio");
    for (const TScenario& scenario : scenarios) {
        if (!Measure(scenario, rounds, environment)) {
            std::printf("a start showed no window: is there a display (QT_QPA_PLATFORM)?\n");
            return 1;
        }
    }
    std::printf("goal: ratio <= 1.30 with the six files\n");
    return 0;
}
