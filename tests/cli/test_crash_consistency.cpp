// Kills the companion at random moments of real changes to a data folder and
// checks what a crash may leave: each data file entirely as before the run
// or entirely as the run makes it, and after the next run no temporary.

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "companion_runs.h"
#include "store/data_folder.h"
#include "store/platform.h"
#include "store/platform_file.h"
#include "store/posix_file.h"

namespace {

// Enough kills to land in every step of a replacement many times; the
// budget keeps slow builds (sanitizers) well under a minute, with fewer.
constexpr int WantedKills = 500;
constexpr qint64 BudgetMs = 30000;

// The bytes of the six data files; nothing for a missing one.
using TFolderBytes = std::array<std::optional<std::string>, AllPlatforms.size()>;

TFolderBytes ReadFolder(const TDataFolder& folder) {
    TFolderBytes bytes;
    for (std::size_t i = 0; i < AllPlatforms.size(); ++i) {
        bytes[i] = ReadFileIfPresent(folder.PathOf(AllPlatforms[i]));
    }
    return bytes;
}

// What is in the folder besides the data files and the lock file.
QStringList Leftovers(const TDataFolder& folder) {
    QStringList names = QDir(QString::fromStdString(folder.Directory()))
                            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(TDataFolder::LockFileName);
    for (TPlatform platform : AllPlatforms) {
        names.removeAll(QString::fromLatin1(DataFileName(platform)));
    }
    return names;
}

// The titles each platform (by marker code) should hold.
using TCatalogueNames = std::map<std::string, std::set<std::string>>;

// One run of the companion and what it does to the titles when it ends.
// Every step is safe to run again after a crash and ends as a single
// uninterrupted run would.
struct TStep {
    std::string Label;
    std::vector<std::string> Arguments;
    std::function<void(TCatalogueNames&)> Apply = [](TCatalogueNames&) {};
};

TStep Put(const std::string& platform, const TTitleRecord& title,
          const std::string& replaced = {}) {
    std::vector<std::string> arguments = PutArguments(platform, title);
    if (!replaced.empty()) {
        arguments.insert(arguments.end(), {"--replace", replaced});
    }
    return {"put " + platform, arguments, [=](TCatalogueNames& names) {
                names[platform].erase(replaced);
                names[platform].insert(title.Name);
            }};
}

TStep Delete(const std::string& platform, const std::string& name) {
    return {"delete " + platform, {"delete", platform, name}, [=](TCatalogueNames& names) {
                names[platform].erase(name);
            }};
}

constexpr int StepKinds = 7;

// A script's changes while the program is open (files plain) and closed
// (scrambled), and the program's close and start between them. `n` makes
// each new name, and each removed one, a title of its own.
TStep StepAt(int n) {
    switch (n % StepKinds) {
        case 0:
            return Put("PSX", NumberedTitle("PSX nuevo", n));
        case 1:
            return Put("PC", NumberedTitle("PC nuevo", n), NumberedTitle("PC", n).Name);
        case 2:
            return Delete("PSX", NumberedTitle("PSX", n).Name);
        case 3:
            return {"scramble", {"scramble"}};
        case 4:
            return Put("Musica", NumberedTitle("Musica nuevo", n));
        case 5:
            return Delete("PC", NumberedTitle("PC", n).Name);
        default:
            return {"unscramble", {"unscramble"}};
    }
}

QByteArray Describe(const TStep& step, int n, const QString& what) {
    return QString("run %1 (%2): %3").arg(n).arg(QString::fromStdString(step.Label), what).toUtf8();
}

}  // namespace

class TestCrashConsistency : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void killedRunsLeaveOldOrNewContent();
};

void TestCrashConsistency::initTestCase() {
    UseTheProgramKey();
}

void TestCrashConsistency::killedRunsLeaveOldOrNewContent() {
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const TDataFolder folder(directory.path().toStdString());
    // Big enough that reading, scrambling and writing take most of a run.
    TCatalogueNames expected;
    for (const auto& [platform, count] : {std::pair{"PSX", 4000}, {"PC", 2500}, {"Musica", 300}}) {
        const auto titles = WriteNumberedCatalogue(folder, platform, count);
        QCOMPARE(titles.size(), std::size_t(count));
        for (const TTitleRecord& title : titles) {
            expected[platform].insert(title.Name);
        }
    }

    const unsigned seed = std::random_device{}();
    qInfo("seed %u", seed);
    std::mt19937 random(seed);
    // How long an uninterrupted run of each step took last; kills fall in it.
    std::array<std::chrono::nanoseconds, StepKinds> runTime;
    runTime.fill(std::chrono::milliseconds(30));
    int kills = 0;
    int endedFirst = 0;
    int leftTemporary = 0;
    int leftPartly = 0;  // some files changed, others not yet
    QElapsedTimer budget;
    budget.start();
    for (int n = 0; kills < WantedKills && !budget.hasExpired(BudgetMs); ++n) {
        const TStep step = StepAt(n);
        const TFolderBytes before = ReadFolder(folder);

        const pid_t victim = StartCompanion(folder.Directory(), step.Arguments);
        QVERIFY(victim > 0);
        std::this_thread::sleep_for(std::uniform_int_distribution<std::chrono::nanoseconds::rep>(
                                        0, runTime[n % StepKinds].count())(random) *
                                    std::chrono::nanoseconds(1));
        ::kill(victim, SIGKILL);
        const bool killed = WaitForExit(victim) < 0;
        const TFolderBytes crashed = ReadFolder(folder);
        const bool temporary = !Leftovers(folder).isEmpty();

        // The next run: the same step again, as a user would after a crash.
        QElapsedTimer timer;
        timer.start();
        const int status = WaitForExit(StartCompanion(folder.Directory(), step.Arguments));
        runTime[n % StepKinds] = std::chrono::nanoseconds(timer.nsecsElapsed());
        QVERIFY2(status == 0, Describe(step, n, "the run after the kill failed"));
        const TFolderBytes after = ReadFolder(folder);
        step.Apply(expected);

        int changed = 0;
        for (std::size_t i = 0; i < AllPlatforms.size(); ++i) {
            const auto name = QString::fromLatin1(DataFileName(AllPlatforms[i]));
            QVERIFY2(crashed[i] == before[i] || crashed[i] == after[i],
                     Describe(step, n, name + " is torn: neither its old nor its new content"));
            changed += before[i] != after[i] && crashed[i] == after[i];
        }
        const QStringList leftovers = Leftovers(folder);
        QVERIFY2(leftovers.isEmpty(), Describe(step, n, "left " + leftovers.join(", ")));

        kills += killed;
        endedFirst += !killed;
        leftTemporary += killed && temporary;
        leftPartly += killed && changed > 0 && crashed != after;
    }
    qInfo(
        "%d kills (%d left a temporary, %d left some files changed and others not), "
        "%d runs ended before their kill, 0 torn files, %lld ms",
        kills, leftTemporary, leftPartly, endedFirst, static_cast<long long>(budget.elapsed()));

    for (const auto& [platform, names] : expected) {
        const auto titles = folder.File(*PlatformFromMarker(platform)).ListTitles();
        QCOMPARE(std::set<std::string>(titles.begin(), titles.end()), names);
    }
}

QTEST_GUILESS_MAIN(TestCrashConsistency)
#include "test_crash_consistency.moc"
