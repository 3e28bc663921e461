/*
 * Drives the built GUI program as a child process against temporary folders and judges each run by
 * the catalogue bytes it leaves behind. A TFixture writes the six plain catalogues, scrambles them
 * with the store's own code and records those bytes as atRest. Start launches the program with the
 * offscreen platform, the fixture's runtime folder and the key variables removed. StartRunning
 * then polls until the chosen folder reads back as PlainCatalogues. The tests end the program with
 * a signal, or let it end by itself, and compare folder contents against PlainCatalogues and
 * atRest.
 */
#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>

#include "store/data_folder.h"
#include "store/platform.h"

namespace {

// Upper bound in milliseconds for every wait on a child process, and for StartRunning's polling
// loop.
constexpr int WaitMs = 15000;

using TFolderContents = std::map<QString, QByteArray>;

// DataFileName gives a narrow string; it is read as Latin-1, so each byte becomes one QChar.
QString FileName(TPlatform platform) {
    return QString::fromLatin1(DataFileName(platform));
}

// Six small catalogues, each different, as they are while the program runs.
TFolderContents PlainCatalogues() {
    TFolderContents files;
    // Each text embeds its own file name three times, so a catalogue that ends up in another
    // platform's file no longer matches this map.
    for (const TPlatform platform : AllPlatforms) {
        const QByteArray name = FileName(platform).toLatin1();
        // Lines end in CR LF, and the Minutos value keeps a trailing space, as the program's data
        // files do.
        files[FileName(platform)] = "[Lista]\r\nT\xEDtulo de " + name + "=\r\n[T\xEDtulo de " +
                                    name + "]\r\nNombre=T\xEDtulo de " + name +
                                    "\r\nCategoria=1\r\nMinutos=80 \r\n";
    }
    return files;
}

// Every file of `folder` with its bytes.
TFolderContents Contents(const QString& folder) {
    TFolderContents files;
    // Only regular files are listed, and hidden ones are skipped because QDir::Hidden is not
    // given. A file that cannot be opened is left out of the map, so it compares as missing.
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(entry.filePath());
        if (file.open(QIODevice::ReadOnly)) {
            files[entry.fileName()] = file.readAll();
        }
    }
    return files;
}

// When the folder's list of files last changed, to the nanosecond: creating,
// renaming or removing any file in it moves this.
qint64 ListingChangedNs(const QString& folder) {
    // -1 when the folder cannot be stat'ed; callers compare the value before and after, so a
    // failure on both sides still compares equal.
    struct stat status = {};
    if (stat(QFile::encodeName(folder).constData(), &status) != 0) {
        return -1;
    }
    // Seconds and nanoseconds are joined into one count, e.g. 2 s and 500 ns give 2000000500.
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

void Write(const QString& folder, const TFolderContents& files) {
    for (const auto& [name, bytes] : files) {
        QFile file(QDir(folder).filePath(name));
        // QVERIFY and QCOMPARE return only from this helper on failure. The failure is still
        // recorded, but the calling test goes on.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
}

// The store's own start or close sequence on the files of `folder`.
void Unscramble(const QString& folder) {
    // A TDataFolder is built on the path for this one call; the folder is passed as a std::string.
    TDataFolder(folder.toStdString()).UnscrambleAll();
}
void Scramble(const QString& folder) {
    TDataFolder(folder.toStdString()).ScrambleAll();
}

// A data folder holding the six catalogues scrambled, as the program leaves
// them at rest, and a private runtime folder for the single-instance lock.
class TFixture {
  public:
    TFixture() {
        // Both temporary folders must exist before anything is written or started, or every later
        // check would fail for the wrong reason.
        QVERIFY(data.isValid() && runtime.isValid());
        // Owner-only read, write and search access, the mode a per-user runtime directory has.
        QVERIFY(QFile::setPermissions(runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        Write(data.path(), PlainCatalogues());
        // The scramble runs after the plain write, so atRest holds the scrambled bytes that every
        // test expects at the end.
        Scramble(data.path());
        atRest = Contents(data.path());
    }

    // Starts the program in `folder` with `arguments`; `settings` are
    // environment variables, a bare name unsets one.
    std::unique_ptr<QProcess> Start(const QString& folder, const QStringList& arguments = {},
                                    const QStringList& settings = {}) const {
        // The QProcess is returned through a unique_ptr, so the caller owns it and it is destroyed
        // at the end of the test that started it.
        auto program = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program run with no display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Each fixture has its own runtime folder, so only programs started from the same fixture
        // meet each other's lock.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        // Both key variables are removed so the program uses its own key, as Scramble did; a test
        // can set them again through `settings`, which are applied afterwards.
        environment.remove(QStringLiteral("DISCOTARIO_INTKEY"));
        environment.remove(QStringLiteral("DISCOTARIO_PASSWORD"));
        for (const QString& setting : settings) {
            if (setting.contains(u'=')) {
                // Only the first '=' splits, so "HOME=/a=b" sets HOME to "/a=b".
                environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
            } else {
                environment.remove(setting);
            }
        }
        program->setProcessEnvironment(environment);
        program->setWorkingDirectory(folder);
        // start returns at once; callers wait with waitForFinished or StartRunning.
        program->start(QStringLiteral(DISCOTARIO_PROGRAM), arguments);
        return program;
    }

    // Starts the program and waits until it has unscrambled the catalogues
    // of `dataFolder` (by default the fixture's data folder, started there).
    std::unique_ptr<QProcess> StartRunning(const QString& start = {},
                                           const QStringList& arguments = {},
                                           const QStringList& settings = {},
                                           QString dataFolder = {}) const {
        if (dataFolder.isEmpty()) {
            dataFolder = data.path();
        }
        // An empty `start` means the program is started in the fixture's data folder.
        auto program = Start(start.isEmpty() ? data.path() : start, arguments, settings);
        QElapsedTimer waited;
        waited.start();
        // The loop stops at whichever comes first: plain catalogues seen, WaitMs elapsed, or the
        // program exited. It returns in every case, so callers check the contents themselves.
        while (Contents(dataFolder) != PlainCatalogues() && waited.elapsed() < WaitMs &&
               program->state() != QProcess::NotRunning) {
            // qWait runs the event loop between checks, which lets QProcess update its state.
            QTest::qWait(20);
        }
        return program;
    }

    // Scratch data folder. Some tests also create subfolders here that hold copies of the
    // scrambled catalogues.
    QTemporaryDir data;
    QTemporaryDir runtime;
    // The scrambled bytes of each file right after construction, keyed by file name.
    TFolderContents atRest;
};

}  // namespace

// Each test builds its own TFixture, so no program, lock or folder is shared between tests.
class TestProgram : public QObject {
    Q_OBJECT

  private slots:
    void endingSignalClosesAndScramblesOnce_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    // Runs once for each signal row of the _data function.
    void endingSignalClosesAndScramblesOnce() {
        QFETCH(int, signalNumber);
        TFixture fixture;
        const auto program = fixture.StartRunning();
        QCOMPARE(Contents(fixture.data.path()), PlainCatalogues());

        ::kill(pid_t(program->processId()), signalNumber);
        // waitForFinished is false on timeout. Exit code 0 with NormalExit shows the signal was
        // handled by the program rather than ending it outright.
        QVERIFY(program->waitForFinished(WaitMs));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);

        // Scrambled exactly once: the files are as the store scrambles them,
        // so one unscrambling gives the catalogues back.
        QCOMPARE(Contents(fixture.data.path()), fixture.atRest);
        // One unscramble must give back exactly the plain catalogues, with no layer left over.
        Unscramble(fixture.data.path());
        QCOMPARE(Contents(fixture.data.path()), PlainCatalogues());
    }

    void secondStartTouchesNoFileAndEnds() {
        TFixture fixture;
        const auto first = fixture.StartRunning();
        QCOMPARE(Contents(fixture.data.path()), PlainCatalogues());

        // Started in another folder of scrambled catalogues: a start that
        // unscrambled would change them.
        QTemporaryDir elsewhere;
        Write(elsewhere.path(), fixture.atRest);
        // Read before the second start, so a temporary file created and removed in this folder
        // would move the time even if the contents end up equal.
        const qint64 listingChanged = ListingChangedNs(elsewhere.path());

        // Same fixture, so the same runtime folder: this start finds the first program's lock.
        const auto second = fixture.Start(elsewhere.path());
        QVERIFY(second->waitForFinished(WaitMs));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(Contents(elsewhere.path()), fixture.atRest);
        // An unchanged listing time shows that no file was created, renamed or removed.
        QCOMPARE(ListingChangedNs(elsewhere.path()), listingChanged);

        // The second start must neither end nor disturb the first program.
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(Contents(fixture.data.path()), PlainCatalogues());
        ::kill(pid_t(first->processId()), SIGTERM);
        QVERIFY(first->waitForFinished(WaitMs));
        // Once ended, the first program has scrambled its own folder back.
        QCOMPARE(Contents(fixture.data.path()), fixture.atRest);
    }

    void dataFolderOptions_data() {
        QTest::addColumn<QStringList>("arguments");  // <root> stands for a scratch folder
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("dataFolder");  // below <root>, where the catalogues are

        // HOME points inside the scratch root, so the per-user fallback location also lands under
        // it.
        const QStringList home{"HOME=<root>/home"};
        QTest::newRow("the current directory by default") << QStringList{} << home << "start";
        QTest::newRow("a given folder")
            << QStringList{"--data-dir", "<root>/data"} << home << "data";
        QTest::newRow("per-user, below XDG_DATA_HOME")
            << QStringList{"--user-data"} << home + QStringList{"XDG_DATA_HOME=<root>/xdg"}
            << "xdg/discotario";
        // A bare name unsets XDG_DATA_HOME, so the folder is taken from HOME.
        QTest::newRow("per-user without XDG_DATA_HOME")
            << QStringList{"--user-data"} << home + QStringList{"XDG_DATA_HOME"}
            << "home/.local/share/discotario";
        // Qt's own options and their values sit around the data option; the expected folder shows
        // that only --data-dir chose it.
        QTest::newRow("among Qt's own options")
            << QStringList{"-platform", "offscreen", "--data-dir=<root>/data", "-style", "fusion"}
            << home << "data";
    }
    // The program works on the chosen folder's catalogues from start to end
    // and leaves those of the folder it was started in alone.
    void dataFolderOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, settings);
        QFETCH(QString, dataFolder);
        TFixture fixture;
        // The root is the fixture's data folder, which already holds scrambled catalogues of its
        // own.
        const QDir root(fixture.data.path());
        const QString start = root.filePath("start");
        const QString folder = root.filePath(dataFolder);
        // mkpath also creates intermediate folders, e.g. xdg for xdg/discotario.
        QVERIFY(root.mkpath(start) && root.mkpath(folder));
        Write(folder, fixture.atRest);
        // In the default row both paths are the same folder, so the catalogues are written only
        // once.
        if (folder != start) {
            Write(start, fixture.atRest);
        }
        // Every argument containing the marker is rewritten, including the joined form
        // "--data-dir=<root>/data".
        arguments.replaceInStrings("<root>", root.path());
        settings.replaceInStrings("<root>", root.path());

        // StartRunning polls the chosen folder, not the one the program was started in.
        const auto program = fixture.StartRunning(start, arguments, settings, folder);
        QCOMPARE(Contents(folder), PlainCatalogues());
        ::kill(pid_t(program->processId()), SIGTERM);
        QVERIFY(program->waitForFinished(WaitMs));
        QCOMPARE(program->exitCode(), 0);
        // After SIGTERM the chosen folder is scrambled again. The start folder was never
        // unscrambled when it is another folder, and was re-scrambled when it is the same one.
        QCOMPARE(Contents(folder), fixture.atRest);
        QCOMPARE(Contents(start), fixture.atRest);
    }

    void aRefusedCommandLineStartsNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("a missing folder")
            << QStringList{"--data-dir", "<root>/missing"}
            << QByteArray("Cannot use the data folder <root>/missing: No such file or directory");
        QTest::newRow("a file for a folder")
            << QStringList{"--data-dir", "<root>/Psx.dat"}
            << QByteArray("Cannot use the data folder <root>/Psx.dat: Not a directory");
        QTest::newRow("two folders") << QStringList{"--user-data", "--data-dir=<root>"}
                                     << QByteArray("Choose the data folder once");
        QTest::newRow("an unknown option")
            << QStringList{"--data-folder", "<root>"} << QByteArray("Unknown option --data-folder");
        // A bare file name is not taken as a file to open.
        QTest::newRow("a file to open")
            << QStringList{"Psx.dat"} << QByteArray("Unexpected argument Psx.dat");
    }
    // Exit status 2 and the reason, and no file of the folder it was started
    // in unscrambled.
    void aRefusedCommandLineStartsNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        TFixture fixture;
        arguments.replaceInStrings("<root>", fixture.data.path());
        // Standard error is compared as bytes, so the path is put in as UTF-8.
        message.replace("<root>", fixture.data.path().toUtf8());

        const auto refused = fixture.Start(fixture.data.path(), arguments);
        QVERIFY(refused->waitForFinished(WaitMs));
        // Exit code 2 marks a refused command line; nothing is started.
        QCOMPARE(refused->exitCode(), 2);
        const QByteArray error = refused->readAllStandardError();
        QVERIFY2(error.contains(message), error.constData());
        // The start folder keeps its scrambled bytes, so the refusal came before any unscrambling.
        QCOMPARE(Contents(fixture.data.path()), fixture.atRest);
    }

    void helpAndVersionNeedNoDisplay_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("help") << "--help" << QByteArray("Usage: discotario [OPTION]\n");
        // Only a prefix is checked, so any version number after it passes.
        QTest::newRow("version") << "--version" << QByteArray("discotario 1.");
    }
    void helpAndVersionNeedNoDisplay() {
        QFETCH(QString, option);
        QFETCH(QByteArray, answer);
        TFixture fixture;
        // The folder is missing, the platform is xcb and DISPLAY is unset. Exit 0 shows the answer
        // came before the folder check and before any display was needed.
        const auto program = fixture.Start(fixture.data.path(), {"--data-dir", "missing", option},
                                           {"QT_QPA_PLATFORM=xcb", "DISPLAY"});
        QVERIFY(program->waitForFinished(WaitMs));
        QCOMPARE(program->exitCode(), 0);
        // The empty message means a failed check reports no output.
        QVERIFY2(program->readAllStandardOutput().startsWith(answer), "");
        QCOMPARE(Contents(fixture.data.path()), fixture.atRest);
    }
};

// QTEST_GUILESS_MAIN gives the test a QCoreApplication; only the child program has a GUI platform.
QTEST_GUILESS_MAIN(TestProgram)
#include "test_program.moc"
