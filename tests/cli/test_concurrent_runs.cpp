// Several companions at once on one data folder, as scripts running beside
// each other or beside the program's start and close: every run succeeds,
// every title of every file survives, and no file ends up holding another
// file's titles or scrambled twice.

#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <map>

#include "companion_runs.h"
#include "store/platform_file.h"
#include "store/posix_file.h"

namespace {

constexpr int Rounds = 10;

// Titles by name: file order may differ between runs, nothing else may.
using TTitlesByName = std::map<std::string, TTitleRecord>;

TTitlesByName ByName(const std::vector<TTitleRecord>& titles) {
    TTitlesByName byName;
    for (const TTitleRecord& title : titles) {
        byName.emplace(title.Name, title);
    }
    return byName;
}

}  // namespace

class TestConcurrentRuns : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void nothingLost_data();
    void nothingLost();
};

void TestConcurrentRuns::initTestCase() {
    UseTheProgramKey();
}

void TestConcurrentRuns::nothingLost_data() {
    // What each companion started at once does, round after round: "put"
    // and a marker code saves a new title there.
    QTest::addColumn<QStringList>("runs");
    QTest::newRow("scrambles and unscrambles") << QStringList{
        "scramble", "scramble", "scramble", "unscramble", "unscramble", "unscramble"};
    QTest::newRow("puts into one file and another")
        << QStringList{"put PSX", "put PSX", "put PSX", "put PC", "put PC", "put PC"};
    QTest::newRow("puts during the program's close and start")
        << QStringList{"put PSX", "put PSX", "put PC", "put PC", "scramble", "unscramble"};
}

void TestConcurrentRuns::nothingLost() {
    QFETCH(QStringList, runs);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const TDataFolder folder(directory.path().toStdString());
    std::map<std::string, TTitlesByName> expected;
    for (const auto& [platform, count] : {std::pair{"PSX", 3000}, {"PC", 2000}, {"Musica", 200}}) {
        expected[platform] = ByName(WriteNumberedCatalogue(folder, platform, count));
        QCOMPARE(expected[platform].size(), std::size_t(count));
    }

    for (int round = 0; round < Rounds; ++round) {
        std::vector<pid_t> started;
        for (int lane = 0; lane < runs.size(); ++lane) {
            std::vector<std::string> arguments = {runs[lane].section(' ', 0, 0).toStdString()};
            if (arguments[0] == "put") {
                const std::string platform = runs[lane].section(' ', 1).toStdString();
                const TTitleRecord title =
                    NumberedTitle(platform + " lane " + std::to_string(lane), round);
                expected[platform].emplace(title.Name, title);
                arguments = PutArguments(platform, title);
            }
            started.push_back(StartCompanion(folder.Directory(), arguments));
            QVERIFY(started.back() > 0);
        }
        for (std::size_t lane = 0; lane < started.size(); ++lane) {
            QVERIFY2(WaitForExit(started[lane]) == 0,
                     qPrintable(QString("round %1: %2 failed").arg(round).arg(runs[int(lane)])));
        }
    }

    for (const auto& [platform, titles] : expected) {
        const TPlatform file = *PlatformFromMarker(platform);
        const TDataFileState state =
            ClassifyDataBytes(ReadFileIfPresent(folder.PathOf(file)).value_or(""), folder.Key())
                .State;
        QVERIFY2(state == TDataFileState::Plain || state == TDataFileState::Scrambled,
                 qPrintable(QString::fromStdString(platform) + " is not plain or scrambled once"));
        const auto read = folder.File(file).ReadAllTitles("?");
        QCOMPARE(read.size(), titles.size());
        QVERIFY2(ByName(read) == titles,
                 qPrintable(QString::fromStdString(platform) + " lost or mixed titles"));
    }
}

QTEST_GUILESS_MAIN(TestConcurrentRuns)
#include "test_concurrent_runs.moc"
