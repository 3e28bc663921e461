/*
 * Runs the command-line companion as a child process in temporary folders and checks its exit
 * code, standard output, standard error and the files it leaves. RunCli starts it with the key
 * variables removed, plus optional settings and standard input. Scrambled makes at-rest bytes
 * through TCryptFile, so rows can set up or expect scrambled files. The table-driven run test
 * works on Psx.dat alone. Other tests cover help, export checked against BuildExportPage, choosing
 * the data folder, searching all platforms, CSV import and its round trip, and copies kept in a
 * subfolder with restore.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "output/export_page.h"
#include "store/crypt_file.h"
#include "store/data_folder.h"

namespace {

// The lines of a data file, each ended by CR LF.
QByteArray DataFile(std::initializer_list<const char*> lines) {
    // E.g. {"[Lista]", "a="} gives "[Lista]\r\na=\r\n".
    QByteArray bytes;
    for (const char* line : lines) {
        bytes += QByteArray(line) + "\r\n";
    }
    return bytes;
}

// One title; Example is this plus Aventura, so putting Aventura turns one into the other and
// deleting it turns Example back.
const QByteArray CarrerasOnly = DataFile({
    "[Lista]",
    "Carreras 2=",
    "[Carreras 2]",
    "Nombre=Carreras 2",
    "Categoria=2",
    "Desarrollador=Pal",
    "Comentarios=copia directa",
    "Parche=No",
    "Minutos=74 ",
});

const QByteArray Example = DataFile({
    "[Lista]",
    "Carreras 2=",
    "Aventura=",
    "[Carreras 2]",
    "Nombre=Carreras 2",
    "Categoria=2",
    "Desarrollador=Pal",
    "Comentarios=copia directa",
    "Parche=No",
    "Minutos=74 ",
    "[Aventura]",
    "Nombre=Aventura",
    "Categoria=1",
    "Desarrollador=Ntsc",
    "Comentarios=",
    "Parche=Si",
    "Minutos=80 ",
});

// A default-constructed array is null; the tests check isNull, so it means "no file" and not an
// empty file.
const QByteArray Absent;  // no data file

// Psx.dat stands in a directory of its own, so nothing can read or replace it.
const QByteArray Blocked = "<directory>";

// Writes the plain bytes to a temporary file and scrambles it in place through TCryptFile, with
// input and output on the same path. An empty array comes back when the write fails.
QByteArray Scrambled(const QByteArray& plain) {
    QTemporaryDir dir;
    const QString path = dir.filePath("plain");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(plain) != plain.size()) {
        return {};
    }
    file.close();
    TCryptFile cryp;
    cryp.Infile = cryp.Outfile = path.toStdString();
    cryp.Scramble();
    // The scrambled bytes are read before the temporary folder is removed on return.
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// ExitCode stays -1, with empty output, when the child did not finish normally.
struct TRun {
    int ExitCode = -1;
    QByteArray Stdout;
    QByteArray Stderr;
};

TRun RunCli(const QString& directory, const QStringList& arguments,
            const QStringList& environment = {}, const QByteArray& input = {}) {
    QProcess process;
    process.setProgram(DISCOTARIO_CLI);
    process.setArguments(arguments);
    process.setWorkingDirectory(directory);
    // The key variables are removed first, so a row's environment can set them again.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISCOTARIO_INTKEY");
    env.remove("DISCOTARIO_PASSWORD");
    for (const QString& setting : environment) {
        if (setting.contains('=')) {
            // Split at the first '=' only; a bare name unsets the variable.
            env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        } else {
            env.remove(setting);
        }
    }
    process.setProcessEnvironment(env);
    process.start();
    // The write channel is closed right after the input, so a command reading standard input sees
    // end of input. With no input it sees end of input at once.
    process.write(input);
    process.closeWriteChannel();
    // A timeout after 30 s or a crash gives a default TRun, which fails the exit-code comparison.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

}  // namespace

// Each _data slot supplies rows to the slot of the same name without the suffix.
class TestCli : public QObject {
    Q_OBJECT

  private slots:
    void run_data();
    void run();
    void helpOnEveryCommand_data();
    void helpOnEveryCommand();
    void exportWritesThePage_data();
    void exportWritesThePage();
    void dataFolderOptions_data();
    void dataFolderOptions();
    void find_data();
    void find();
    void import_data();
    void import();
    void csvRoundTrip();
    void snapshotsAndRestore();
};

void TestCli::run_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    // Psx.dat before the run: Absent, Blocked or its bytes; psxAfter is read the same way.
    QTest::addColumn<QByteArray>("psxBefore");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("errPart");  // empty: nothing on stderr
    QTest::addColumn<QByteArray>("psxAfter");

    const QStringList noEnv;
    // The file holds Windows-1252 bytes, and the expected output gives the same names in UTF-8, as
    // the "list in UTF-8" row shows.
    const QByteArray accented = DataFile({"[Lista]", "Canci\xF3n=", "\xC1guila=", "beta="});

    // One line per platform, each with three tab-separated fields; no data file is needed or made.
    QTest::newRow("platforms")
        << QStringList{"platforms"} << noEnv << Absent << 0
        << QByteArray(
               "Dreamcast\tDreamcast\tDreamc.dat\nDVD\tDVD\tDvd.dat\nPC\tJuegos PC\tPc.dat\n"
               "Musica\tMusica\tMusica.dat\nPSX\tPlayStation\tPsx.dat\n"
               "Programas\tProgramas PC\tProgPC.dat\n")
        << QByteArray() << Absent;
    // Exit code 2 marks a usage error, 1 a failure while working.
    QTest::newRow("no command") << QStringList{} << noEnv << Absent << 2 << QByteArray()
                                << QByteArray("Usage: discotario-cli [OPTION] COMMAND") << Absent;
    QTest::newRow("unknown command") << QStringList{"lista"} << noEnv << Absent << 2 << QByteArray()
                                     << QByteArray("Unknown command lista") << Absent;

    // A platform is found by marker code or dialog text, either one ignoring case.
    QTest::newRow("list by marker code")
        << QStringList{"list", "PSX"} << noEnv << Example << 0
        << QByteArray("Carreras 2\nAventura\n") << QByteArray() << Example;
    QTest::newRow("list by dialog text in other case")
        << QStringList{"list", "playSTATION"} << noEnv << Example << 0
        << QByteArray("Carreras 2\nAventura\n") << QByteArray() << Example;
    QTest::newRow("list in UTF-8")
        << QStringList{"list", "psx"} << noEnv << accented << 0
        << QByteArray("Canci\xC3\xB3n\n\xC3\x81guila\nbeta\n") << QByteArray() << accented;
    // A missing data file lists nothing and succeeds, and no file is created.
    QTest::newRow("list of a missing file") << QStringList{"list", "psx"} << noEnv << Absent << 0
                                            << QByteArray() << QByteArray() << Absent;
    QTest::newRow("list with another window's spelling")
        << QStringList{"list", "Playstations"} << noEnv << Example << 2 << QByteArray()
        << QByteArray("Unknown platform: Playstations") << Example;
    QTest::newRow("list without platform")
        << QStringList{"list"} << noEnv << Example << 2 << QByteArray()
        << QByteArray("Missing arguments") << Example;
    QTest::newRow("list with one argument too many")
        << QStringList{"list", "psx", "x"} << noEnv << Example << 2 << QByteArray()
        << QByteArray("Too many arguments") << Example;

    // The name is echoed as typed, not as stored; the minutes value "74 " comes out as "74".
    QTest::newRow("show in other letter case")
        << QStringList{"show", "psx", "CARRERAS 2"} << noEnv << Example << 0
        << QByteArray("CARRERAS 2\t2\t74\tNo\tPal\tcopia directa\n") << QByteArray() << Example;
    // An unknown title gives its name and five empty fields, with exit code 0.
    QTest::newRow("show a missing title")
        << QStringList{"show", "psx", "Nada"} << noEnv << Example << 0
        << QByteArray("Nada\t\t\t\t\t\n") << QByteArray() << Example;

    // Titles listed only under [Lista] have no section, so every field reads "No encontrado!". The
    // order is not byte order: the name starting with capital C comes last, though 'C' sorts
    // before 'b' in ASCII.
    QTest::newRow("table sorted by name, missing keys marked")
        << QStringList{"table", "psx"} << noEnv << accented << 0
        << QByteArray(
               "\xC3\x81guila\tNo encontrado!\tNo encontrado!\tNo encontrado!\t"
               "No encontrado!\tNo encontrado!\n"
               "beta\tNo encontrado!\tNo encontrado!\tNo encontrado!\t"
               "No encontrado!\tNo encontrado!\n"
               "Canci\xC3\xB3n\tNo encontrado!\tNo encontrado!\tNo encontrado!\t"
               "No encontrado!\tNo encontrado!\n")
        << QByteArray() << accented;
    // Columns are name, Categoria, Minutos, Parche, Desarrollador and Comentarios; rows are sorted
    // by name.
    QTest::newRow("table of the example")
        << QStringList{"table", "PlayStation"} << noEnv << Example << 0
        << QByteArray("Aventura\t1\t80\tSi\tNtsc\t\nCarreras 2\t2\t74\tNo\tPal\tcopia directa\n")
        << QByteArray() << Example;

    // The target folder does not exist, so nothing can be created; exit code 1.
    QTest::newRow("export to a missing folder")
        << QStringList{"export", "psx", "no/such/folder/lista.htm"} << noEnv << Example << 1
        << QByteArray() << QByteArray("Cannot create file no/such/folder/lista.htm") << Example;
    QTest::newRow("export without a file name")
        << QStringList{"export", "psx"} << noEnv << Example << 2 << QByteArray()
        << QByteArray("Missing arguments") << Example;

    // --cds fills Categoria, --minutes Minutos, --crack Parche, --format Desarrollador and
    // --others Comentarios. "80 " keeps its trailing space, so the result equals Example byte for
    // byte.
    QTest::newRow("put completes the example")
        << QStringList{"put", "psx",     "Aventura", "--cds",    "1",   "--minutes",
                       "80 ", "--crack", "Si",       "--format", "Ntsc"}
        << noEnv << CarrerasOnly << 0 << QByteArray() << QByteArray() << Example;
    // Options left out are written as empty keys, and the UTF-8 arguments are stored as
    // Windows-1252.
    QTest::newRow("put creates the file, Windows-1252 on disk")
        << QStringList{"put", "psx", QString::fromUtf8("Canción ´"), "--others",
                       QString::fromUtf8("¡sí!")}
        << noEnv << Absent << 0 << QByteArray() << QByteArray()
        << DataFile({"[Lista]", "Canci\xF3n \xB4=", "[Canci\xF3n \xB4]", "Nombre=Canci\xF3n \xB4",
                     "Categoria=", "Desarrollador=", "Comentarios=\xA1s\xED!",
                     "Parche=", "Minutos="});
    // --replace matches the old title ignoring case and removes it; the new one goes to the end of
    // the list and of the sections.
    QTest::newRow("put replaces another title")
        << QStringList{"put", "psx", "Carreras 3", "--replace", "carreras 2", "--cds", "2"} << noEnv
        << Example << 0 << QByteArray() << QByteArray()
        << DataFile({"[Lista]", "Aventura=", "Carreras 3=", "[Aventura]", "Nombre=Aventura",
                     "Categoria=1", "Desarrollador=Ntsc", "Comentarios=", "Parche=Si",
                     "Minutos=80 ", "[Carreras 3]", "Nombre=Carreras 3", "Categoria=2",
                     "Desarrollador=", "Comentarios=", "Parche=", "Minutos="});
    // A character Windows-1252 lacks is refused with exit code 2 and named on standard error; the
    // file is untouched.
    QTest::newRow("put refuses what Windows-1252 cannot hold")
        << QStringList{"put", "psx", "Aventura", "--others", QString::fromUtf8("nieve ☃")} << noEnv
        << Example << 2 << QByteArray() << QByteArray("☃") << Example;
    QTest::newRow("put refuses a name the file cannot hold")
        << QStringList{"put", "psx", "[Aventura"} << noEnv << Example << 2 << QByteArray()
        << QByteArray("[Aventura") << Example;
    // A value holding CR LF would start a new line in the file, so it is refused.
    QTest::newRow("put refuses a value of two lines")
        << QStringList{"put", "psx", "Aventura", "--others", "a\r\n[Lista]"} << noEnv << Example
        << 2 << QByteArray() << QByteArray("control characters") << Example;
    QTest::newRow("put with an unknown option")
        << QStringList{"put", "psx", "Aventura", "--colour", "Pal"} << noEnv << Example << 2
        << QByteArray() << QByteArray("Unknown option --colour") << Example;
    QTest::newRow("put with an option lacking its value")
        << QStringList{"put", "psx", "Aventura", "--cds"} << noEnv << Example << 2 << QByteArray()
        << QByteArray("Option --cds needs a value") << Example;
    // --help given as an option's value is stored as the value and shows no help.
    QTest::newRow("put with --help as a value")
        << QStringList{"put", "psx", "Aventura", "--others", "--help"} << noEnv << Absent << 0
        << QByteArray() << QByteArray()
        << DataFile({"[Lista]", "Aventura=", "[Aventura]", "Nombre=Aventura",
                     "Categoria=", "Desarrollador=", "Comentarios=--help", "Parche=", "Minutos="});
    // After "--" the next word is taken as a name, even "--help".
    QTest::newRow("put of a name after --")
        << QStringList{"put", "psx", "--", "--help"} << noEnv << Absent << 0 << QByteArray()
        << QByteArray()
        << DataFile({"[Lista]", "--help=", "[--help]", "Nombre=--help",
                     "Categoria=", "Desarrollador=", "Comentarios=", "Parche=", "Minutos="});
    // Psx.dat is a folder, so it cannot be replaced; exit code 1, and the folder stays.
    QTest::newRow("put onto a file that cannot be replaced")
        << QStringList{"put", "psx", "Aventura"} << noEnv << Blocked << 1 << QByteArray()
        << QByteArray("Unable to write to ") << Blocked;

    // Deleting matches ignoring case.
    QTest::newRow("delete in other letter case")
        << QStringList{"delete", "psx", "AVENTURA"} << noEnv << Example << 0 << QByteArray()
        << QByteArray() << CarrerasOnly;
    // Deleting an unknown title succeeds and leaves the bytes as they were.
    QTest::newRow("delete a missing title")
        << QStringList{"delete", "psx", "Nada"} << noEnv << Example << 0 << QByteArray()
        << QByteArray() << Example;

    // The program closed: the files are scrambled, and stay so.
    QTest::newRow("list at rest") << QStringList{"list", "psx"} << noEnv << Scrambled(Example) << 0
                                  << QByteArray("Carreras 2\nAventura\n") << QByteArray()
                                  << Scrambled(Example);
    // The result equals Scrambled(Example) byte for byte, so the same plain bytes always scramble
    // to the same bytes here.
    QTest::newRow("put at rest") << QStringList{"put", "psx",       "Aventura", "--cds",
                                                "1",   "--minutes", "80 ",      "--crack",
                                                "Si",  "--format",  "Ntsc"}
                                 << noEnv << Scrambled(CarrerasOnly) << 0 << QByteArray()
                                 << QByteArray() << Scrambled(Example);
    QTest::newRow("delete at rest")
        << QStringList{"delete", "psx", "Aventura"} << noEnv << Scrambled(Example) << 0
        << QByteArray() << QByteArray() << Scrambled(CarrerasOnly);
    // The wrong key unscrambles to bytes that are not catalogue text; exit code 1, file unchanged.
    QTest::newRow("list of a file of another key")
        << QStringList{"list", "psx"} << QStringList{"DISCOTARIO_INTKEY=12345678"}
        << Scrambled(Example) << 1 << QByteArray() << QByteArray("it is not catalogue text")
        << Scrambled(Example);
    QTest::newRow("put into a file of another key")
        << QStringList{"put", "psx", "Zeta"} << QStringList{"DISCOTARIO_INTKEY=12345678"}
        << Scrambled(Example) << 1 << QByteArray() << QByteArray("Unable to write to ")
        << Scrambled(Example);
    QTest::newRow("list of a file that cannot be read")
        << QStringList{"table", "psx"} << noEnv << Blocked << 1 << QByteArray()
        << QByteArray("Unable to read ") << Blocked;
    // A scrambled file is reported on standard output and left with one layer; exit code 0.
    QTest::newRow("scramble at rest leaves one layer")
        << QStringList{"scramble"} << noEnv << Scrambled(Example) << 0
        << QByteArray("Psx.dat: already scrambled\n") << QByteArray() << Scrambled(Example);
    QTest::newRow("scramble a named scrambled file")
        << QStringList{"scramble", "Psx.dat"} << noEnv << Scrambled(Example) << 0
        << QByteArray("Psx.dat: already scrambled\n") << QByteArray() << Scrambled(Example);

    // Scrambling plain files gives exactly what Scrambled gives.
    QTest::newRow("scramble the data files") << QStringList{"scramble"} << noEnv << Example << 0
                                             << QByteArray() << QByteArray() << Scrambled(Example);
    QTest::newRow("unscramble the data files")
        << QStringList{"unscramble"} << noEnv << Scrambled(Example) << 0 << QByteArray()
        << QByteArray() << Example;
    // Unscrambling every file silently passes over plain ones, but naming a plain file fails with
    // exit code 1.
    QTest::newRow("unscramble plain data files") << QStringList{"unscramble"} << noEnv << Example
                                                 << 0 << QByteArray() << QByteArray() << Example;
    // With nothing to scramble, nothing is created.
    QTest::newRow("scramble when no data file exists")
        << QStringList{"scramble"} << noEnv << Absent << 0 << QByteArray() << QByteArray()
        << Absent;
    QTest::newRow("unscramble a named plain file")
        << QStringList{"unscramble", "Psx.dat"} << noEnv << Example << 1 << QByteArray()
        << QByteArray("Psx.dat is not scrambled with this key") << Example;
    QTest::newRow("scramble a named missing file")
        << QStringList{"scramble", "Psx.dat"} << noEnv << Absent << 1 << QByteArray()
        << QByteArray("Cannot open Psx.dat") << Absent;
    QTest::newRow("scramble a named file that cannot be read")
        << QStringList{"scramble", "Psx.dat"} << noEnv << Blocked << 1 << QByteArray()
        << QByteArray("Unable to read Psx.dat: it is a folder") << Blocked;
    QTest::newRow("unscramble with another key")
        << QStringList{"unscramble"} << QStringList{"DISCOTARIO_INTKEY=12345678"}
        << Scrambled(Example) << 1 << QByteArray() << QByteArray("it is not catalogue text")
        << Scrambled(Example);
    // A five-character password is refused with exit code 2 before any file changes.
    QTest::newRow("scramble with a refused password")
        << QStringList{"scramble"} << QStringList{"DISCOTARIO_PASSWORD=abcde"} << Example << 2
        << QByteArray() << QByteArray("Max. length 4 characters") << Example;
}

void TestCli::run() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, psxBefore);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, errPart);
    QFETCH(QByteArray, psxAfter);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString psx = dir.filePath("Psx.dat");
    // Blocked is set up as a folder named Psx.dat; Absent writes nothing.
    if (psxBefore == Blocked) {
        QVERIFY(QDir(dir.path()).mkdir("Psx.dat"));
    } else if (!psxBefore.isNull()) {
        QFile file(psx);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(psxBefore);
    }

    const TRun result = RunCli(dir.path(), arguments, environment);
    QCOMPARE(result.ExitCode, exitCode);
    QCOMPARE(result.Stdout, out);
    // An empty errPart requires empty standard error; otherwise a substring must appear, and the
    // whole error is shown on failure.
    if (errPart.isEmpty()) {
        QCOMPARE(result.Stderr, QByteArray());
    } else {
        QVERIFY2(result.Stderr.contains(errPart), result.Stderr.constData());
    }

    if (psxAfter == Blocked) {
        QVERIFY(QFileInfo(psx).isDir());
    } else {
        QFile file(psx);
        // The open must succeed exactly when a file is expected.
        QCOMPARE(file.open(QIODevice::ReadOnly), !psxAfter.isNull());
        QCOMPARE(file.readAll(), psxAfter);
    }
    // Only the data file is left beside the folder's lock: no temporaries, no
    // other platform's file.
    QStringList expectedEntries;
    if (!psxAfter.isNull()) {
        expectedEntries << "Psx.dat";
    }
    // Hidden entries are included, so a leftover dot-named temporary would show.
    QStringList entries =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // The lock file may or may not be there; removeOne drops it if present.
    entries.removeOne(TDataFolder::LockFileName);
    QCOMPARE(entries, expectedEntries);
}

void TestCli::helpOnEveryCommand_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("usage");
    QTest::newRow("overall") << QStringList{"--help"}
                             << QByteArray("Usage: discotario-cli [OPTION] COMMAND");
    QTest::newRow("version") << QStringList{"--version"} << QByteArray("discotario-cli 1.");
    // Each command's help must begin with its own usage line.
    for (const char* command :
         {"platforms", "list", "show", "table", "find", "csv", "import", "export", "put", "delete",
          "snapshots", "restore", "scramble", "unscramble"}) {
        QTest::newRow(command) << QStringList{command, "--help"}
                               << QByteArray("Usage: discotario-cli ") + command;
    }
    // --help after a command's arguments still shows that command's help.
    QTest::newRow("after other arguments")
        << QStringList{"put", "psx", "x", "--help"} << QByteArray("Usage: discotario-cli put");
}

// Help goes to stdout and succeeds, and never runs the command.
void TestCli::helpOnEveryCommand() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, usage);
    QTemporaryDir dir;
    const TRun result = RunCli(dir.path(), arguments);
    QCOMPARE(result.ExitCode, 0);
    QVERIFY2(result.Stdout.startsWith(usage), result.Stdout.constData());
    QCOMPARE(result.Stderr, QByteArray());
    // An empty folder means help wrote nothing there, not even a lock file.
    QVERIFY(QDir(dir.path()).isEmpty());
}

// Needed so TPlatform and the vector of records can be QTest columns and fetched.
Q_DECLARE_METATYPE(TPlatform)
Q_DECLARE_METATYPE(std::vector<TTitleRecord>)

void TestCli::exportWritesThePage_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QByteArray>("psx");
    QTest::addColumn<TPlatform>("exported");
    QTest::addColumn<std::vector<TTitleRecord>>("rows");

    // The name is filled in per title; the other five fields carry the table's missing-key mark.
    const TTitleRecord missing{"",
                               "No encontrado!",
                               "No encontrado!",
                               "No encontrado!",
                               "No encontrado!",
                               "No encontrado!"};
    auto missingTitle = [&](const char* name) {
        TTitleRecord record = missing;
        record.Name = name;
        return record;
    };
    // Expected rows are sorted by name, with "74 " shown as "74".
    QTest::newRow("sorted like the main list, values as it shows them")
        << "psx" << Example << TPlatform::plPlayStation
        << std::vector<TTitleRecord>{{"Aventura", "1", "80", "Si", "Ntsc", ""},
                                     {"Carreras 2", "2", "74", "No", "Pal", "copia directa"}};
    QTest::newRow("accented names and missing keys")
        << "PlayStation" << DataFile({"[Lista]", "Canci\xF3n=", "\xC1guila=", "beta="})
        << TPlatform::plPlayStation
        << std::vector<TTitleRecord>{missingTitle("\xC1guila"), missingTitle("beta"),
                                     missingTitle("Canci\xF3n")};
    // Psx.dat exists, but DVD has no data file, so the page has no rows and the export still
    // succeeds.
    QTest::newRow("a platform without a data file")
        << "dvd" << Example << TPlatform::plDvd << std::vector<TTitleRecord>{};
}

// The companion writes the very page the export window writes.
void TestCli::exportWritesThePage() {
    QFETCH(QString, platform);
    QFETCH(QByteArray, psx);
    QFETCH(TPlatform, exported);
    QFETCH(std::vector<TTitleRecord>, rows);
    QTemporaryDir dir;
    QFile file(dir.filePath("Psx.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(psx);
    file.close();
    QFile old(dir.filePath("lista.htm"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    // A longer old file must be cut, not overwritten in part; the exact comparison would catch
    // leftover bytes.
    old.write(QByteArray(5000, 'x'));
    old.close();

    const TRun result = RunCli(dir.path(), {"export", platform, "lista.htm"});
    QCOMPARE(result.ExitCode, 0);
    QCOMPARE(result.Stdout, QByteArray());
    QCOMPARE(result.Stderr, QByteArray());

    QByteArray expected;
    // The page is built by the same code the export window uses, and its lines are joined with CR
    // LF.
    for (const std::string& line : BuildExportPage(ExportTexts(exported), rows)) {
        expected += QByteArray::fromStdString(line) + "\r\n";
    }
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), expected);
    // Hidden files are included, so no temporary or lock file may remain. QDir sorts names
    // ignoring case by default, which puts lista.htm first.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"lista.htm", "Psx.dat"}));
}

void TestCli::dataFolderOptions_data() {
    // Each row's files column lists every file under the root afterwards, with the lock skipped.
    QTest::addColumn<QStringList>("arguments");    // <root> stands for the scratch folder
    QTest::addColumn<QStringList>("environment");  // a bare name unsets the variable
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("errPart");
    QTest::addColumn<QStringList>("files");  // every file under <root> afterwards

    const QStringList put{"put", "psx", "Aventura"};
    const QStringList home{"HOME=<root>/home"};
    QTest::newRow("the current directory by default")
        << put << home << 0 << QByteArray() << QStringList{"start/Psx.dat"};
    QTest::newRow("a given folder") << QStringList{"--data-dir", "<root>/data"} + put << home << 0
                                    << QByteArray() << QStringList{"data/Psx.dat"};
    // The relative path is resolved from the start folder, which is the working directory.
    QTest::newRow("a given folder, relative to where it starts")
        << QStringList{"--data-dir=../data"} + put << home << 0 << QByteArray()
        << QStringList{"data/Psx.dat"};
    QTest::newRow("per-user, below XDG_DATA_HOME")
        << QStringList{"--user-data"} + put << home + QStringList{"XDG_DATA_HOME=<root>/xdg"} << 0
        << QByteArray() << QStringList{"xdg/discotario/Psx.dat"};
    QTest::newRow("per-user without XDG_DATA_HOME")
        << QStringList{"--user-data"} + put << home + QStringList{"XDG_DATA_HOME"} << 0
        << QByteArray() << QStringList{"home/.local/share/discotario/Psx.dat"};
    QTest::newRow("a missing folder")
        << QStringList{"--data-dir", "<root>/missing"} + put << home << 2
        << QByteArray("Cannot use the data folder <root>/missing: No such file or directory")
        << QStringList{};
    // The file is made by the test and is the only file expected afterwards.
    QTest::newRow("a file for a folder")
        << QStringList{"--data-dir", "<root>/start/file"} + put << home << 2
        << QByteArray("Cannot use the data folder <root>/start/file: Not a directory")
        << QStringList{"start/file"};
    QTest::newRow("two folders") << QStringList{"--user-data", "--data-dir", "<root>/data"} + put
                                 << home << 2 << QByteArray("Choose the data folder once")
                                 << QStringList{};
    // After the command, --data-dir counts as a command option and is refused.
    QTest::newRow("an option after the command")
        << put + QStringList{"--data-dir", "<root>/data"} << home << 2
        << QByteArray("Unknown option --data-dir") << QStringList{};
    // Help answers before the folder is checked, so a missing folder is not an error.
    QTest::newRow("help needs no folder") << QStringList{"--data-dir", "<root>/missing", "--help"}
                                          << home << 0 << QByteArray() << QStringList{};
}

// The folder options come before the command and choose where it works.
void TestCli::dataFolderOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, errPart);
    QFETCH(QStringList, files);
    QTemporaryDir root;
    QDir(root.path()).mkpath("start");
    QDir(root.path()).mkpath("data");
    // Only that row needs the file, and it is created empty.
    if (files.contains("start/file")) {
        QFile file(root.filePath("start/file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    arguments.replaceInStrings("<root>", root.path());
    environment.replaceInStrings("<root>", root.path());
    errPart.replace("<root>", root.path().toUtf8());

    // Every run starts in root/start, which the default row uses as its data folder.
    const TRun result = RunCli(root.filePath("start"), arguments, environment);
    QCOMPARE(result.ExitCode, exitCode);
    if (errPart.isEmpty()) {
        QCOMPARE(result.Stderr, QByteArray());
    } else {
        QVERIFY2(result.Stderr.contains(errPart), result.Stderr.constData());
    }
    QStringList found;
    // QDirIterator gives no set order, but each row expects at most one file.
    QDirIterator all(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString path = all.next();
        // The lock file is skipped at any depth.
        if (all.fileName() != TDataFolder::LockFileName) {
            found << QDir(root.path()).relativeFilePath(path);
        }
    }
    QCOMPARE(found, files);
}

void TestCli::find_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");

    // Platforms come in the platforms list's order. Within one, names are sorted ignoring case:
    // "Aventura", then "la aventura", though the file lists "la aventura" first.
    QTest::newRow("every platform in order, names in the list's order")
        << "AVEN" << 0 << QByteArray("DVD\tAventura\nPSX\tAventura\nPSX\tla aventura\n");
    QTest::newRow("accented letters in another case")
        << QString::fromUtf8("CIÓN") << 0 << QByteArray("Dreamcast\tCanci\xC3\xB3n\n");
    // Exit code 1 when nothing matches, with empty standard output.
    QTest::newRow("nothing found") << "zz" << 1 << QByteArray();
    // An empty text matches every title of every data file.
    QTest::newRow("an empty text finds every title")
        << "" << 0
        << QByteArray(
               "Dreamcast\tCanci\xC3\xB3n\nDVD\tAventura\nPSX\tAventura\n"
               "PSX\tCarreras 2\nPSX\tla aventura\n");
}

void TestCli::find() {
    QFETCH(QString, text);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QTemporaryDir dir;
    const auto store = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    store("Psx.dat", DataFile({"[Lista]", "la aventura=", "Carreras 2=", "Aventura="}));
    // The DVD file is scrambled, so find also reads through scrambled files.
    store("Dvd.dat", Scrambled(DataFile({"[Lista]", "Aventura="})));
    store("Dreamc.dat", DataFile({"[Lista]", "Canci\xF3n="}));

    const TRun result = RunCli(dir.path(), {"find", text});
    QCOMPARE(result.ExitCode, exitCode);
    QCOMPARE(result.Stdout, out);
    QCOMPARE(result.Stderr, QByteArray());
}

void TestCli::import_data() {
    QTest::addColumn<QStringList>("arguments");  // the CSV is lista.csv, or standard input
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("psxBefore");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("errPart");
    QTest::addColumn<QByteArray>("psxAfter");

    // The header "csv" writes; the CSV itself is UTF-8.
    const QByteArray header = "Nombre,n\xC2\xBA Cds,Min. Cds,Crack,F. Color,Otros\r\n";
    const QStringList fromFile{"import", "psx", "lista.csv"};
    // "aventura" matches "Aventura" ignoring case and replaces it in place, taking the new
    // spelling. The quoted field keeps its comma, "80" has no trailing space, and the new title is
    // appended. The file stays scrambled.
    QTest::newRow("adds and replaces in one change, scrambled stays scrambled")
        << fromFile << header + "aventura,1,80,Si,Ntsc,\"otra, nueva\"\r\nCanci\xC3\xB3n,,,,,\r\n"
        << Scrambled(Example) << 0 << QByteArray("1 added, 1 replaced\n") << QByteArray()
        << Scrambled(DataFile({"[Lista]",
                               "Carreras 2=",
                               "aventura=",
                               "Canci\xF3n=",
                               "[Carreras 2]",
                               "Nombre=Carreras 2",
                               "Categoria=2",
                               "Desarrollador=Pal",
                               "Comentarios=copia directa",
                               "Parche=No",
                               "Minutos=74 ",
                               "[aventura]",
                               "Nombre=aventura",
                               "Categoria=1",
                               "Desarrollador=Ntsc",
                               "Comentarios=otra, nueva",
                               "Parche=Si",
                               "Minutos=80",
                               "[Canci\xF3n]",
                               "Nombre=Canci\xF3n",
                               "Categoria=",
                               "Desarrollador=",
                               "Comentarios=",
                               "Parche=",
                               "Minutos="}));
    // "-" reads standard input, and a header of only Nombre leaves the other keys empty.
    QTest::newRow("from standard input")
        << QStringList{"import", "psx", "-"} << QByteArray("Nombre\nAventura\n") << Absent << 0
        << QByteArray("1 added, 0 replaced\n") << QByteArray()
        << DataFile({"[Lista]", "Aventura=", "[Aventura]", "Nombre=Aventura",
                     "Categoria=", "Desarrollador=", "Comentarios=", "Parche=", "Minutos="});
    QTest::newRow("a refused row writes nothing")
        << fromFile << header + "Nueva,,,,,\r\nCarreras 2,,,,,\r\nnueva,,,,,\r\n"
        << Example << 2 << QByteArray() << QByteArray("Line 4: \"nueva\" is already on line 2")
        << Example;
    QTest::newRow("a missing file")
        << QStringList{"import", "psx", "nada.csv"} << QByteArray() << Example << 2 << QByteArray()
        << QByteArray("Cannot open nada.csv") << Example;
    // Bytes that are neither catalogue text nor a scrambled catalogue are kept unchanged, with
    // exit code 1.
    QTest::newRow("a file that is not data is not replaced")
        << fromFile << header + "Nueva,,,,,\r\n"
        << QByteArray("\x01\x02 no es texto") << 1 << QByteArray()
        << QByteArray("Unable to write to ") << QByteArray("\x01\x02 no es texto");
}

void TestCli::import() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, csv);
    QFETCH(QByteArray, psxBefore);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, errPart);
    QFETCH(QByteArray, psxAfter);
    QTemporaryDir dir;
    QFile psx(dir.filePath("Psx.dat"));
    // Absent rows start with no Psx.dat; the final read then expects the file the import made.
    if (!psxBefore.isNull()) {
        QVERIFY(psx.open(QIODevice::WriteOnly));
        psx.write(psxBefore);
        psx.close();
    }
    const bool fromInput = arguments.last() == "-";
    // The CSV file is written only when the row names lista.csv, so "nada.csv" stays missing.
    if (!fromInput && arguments.last() == "lista.csv") {
        QFile file(dir.filePath("lista.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(csv);
    }

    // Standard input gets the CSV only when "-" was given.
    const TRun result = RunCli(dir.path(), arguments, {}, fromInput ? csv : QByteArray());
    QCOMPARE(result.ExitCode, exitCode);
    QCOMPARE(result.Stdout, out);
    if (errPart.isEmpty()) {
        QCOMPARE(result.Stderr, QByteArray());
    } else {
        QVERIFY2(result.Stderr.contains(errPart), result.Stderr.constData());
    }
    QVERIFY(psx.open(QIODevice::ReadOnly));
    QCOMPARE(psx.readAll(), psxAfter);
}

// What "csv" writes, "import" reads back into an empty folder to the same
// table, whatever Windows-1252 character the values hold.
void TestCli::csvRoundTrip() {
    QByteArray every;
    // Bytes 0x20 to 0xFF without 0x7F: 224 values less one, 223 bytes.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte != 0x7F) {
            every += char(byte);
        }
    }
    QByteArray everyButEquals = every;
    // '=' is kept out of the name, which is also written as a "name=" line under [Lista].
    everyButEquals.replace('=', "");
    QTemporaryDir from;
    QFile psx(from.filePath("Psx.dat"));
    QVERIFY(psx.open(QIODevice::WriteOnly));
    // Every title has all its keys: "table" marks a missing one, "csv"
    // leaves it empty.
    const auto section = [](const QByteArray& name, const QByteArray& cds,
                            const QByteArray& minutes, const QByteArray& crack,
                            const QByteArray& format, const QByteArray& others) {
        return "[" + name + "]\r\nNombre=" + name + "\r\nCategoria=" + cds +
               "\r\nDesarrollador=" + format + "\r\nComentarios=" + others + "\r\nParche=" + crack +
               "\r\nMinutos=" + minutes + "\r\n";
    };
    // Values mix quotes, commas, semicolons and leading and trailing spaces, which the CSV writer
    // must quote or escape.
    psx.write("[Lista]\r\nZeta=\r\nx" + everyButEquals + "=\r\n  \"Comillas\"=\r\n" +
              section("Zeta", every, "\" dos\"", "\"'tres'\"", "a,b;c", " \"\"\"\" ") +
              section("x" + everyButEquals, ";uno", "", "", "", "") +
              section("\"Comillas\"", "", "", "", "", "\"\"\"dice\"\"\""));
    psx.close();
    // The table is taken from the source folder, to compare with the imported one.
    const TRun table = RunCli(from.path(), {"table", "psx"});
    const TRun csv = RunCli(from.path(), {"csv", "psx"});
    QCOMPARE(csv.ExitCode, 0);
    QVERIFY(csv.Stdout.startsWith("Nombre,n\xC2\xBA Cds,Min. Cds,Crack,F. Color,Otros\r\n"));

    QTemporaryDir to;
    const TRun import = RunCli(to.path(), {"import", "psx", "-"}, {}, csv.Stdout);
    QCOMPARE(import.Stderr, QByteArray());
    // All three titles are added and none replaced, since the target folder starts empty.
    QCOMPARE(import.Stdout, QByteArray("3 added, 0 replaced\n"));
    const TRun tableAgain = RunCli(to.path(), {"table", "psx"});
    QCOMPARE(tableAgain.Stdout, table.Stdout);
    // A second "csv" run gives the same bytes, so the round trip is stable.
    QCOMPARE(RunCli(to.path(), {"csv", "psx"}).Stdout, csv.Stdout);
}

// A copy kept by the program is listed and put back; the restore keeps the
// folder as it was as a copy of its own.
void TestCli::snapshotsAndRestore() {
    QTemporaryDir dir;
    QDir folder(dir.path());
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Copies live in the copias subfolder, one folder per copy; the second copy holds no data
    // file.
    QVERIFY(folder.mkpath("copias/2026-12-10_120000"));
    QVERIFY(folder.mkpath("copias/2026-12-11_120000"));
    write("copias/2026-12-10_120000/Psx.dat", Scrambled(Example));
    write("copias/2026-12-10_120000/Dvd.dat", Scrambled(Example));
    // The current folder has only the plain one-title catalogue, and no Dvd.dat.
    write("Psx.dat", CarrerasOnly);

    TRun result = RunCli(dir.path(), {"snapshots"});
    QCOMPARE(result.ExitCode, 0);
    // One line per copy: its name, a tab, then its data files by name, or "no data files".
    QCOMPARE(result.Stdout, QByteArray("2026-12-10_120000\tDvd.dat, Psx.dat\n"
                                       "2026-12-11_120000\tno data files\n"));

    // Only psx is named, so only Psx.dat is put back from the copy.
    result = RunCli(dir.path(), {"restore", "2026-12-10_120000", "psx"});
    QCOMPARE(result.ExitCode, 0);
    QVERIFY2(result.Stdout.startsWith("The files as they were are kept in copy "),
             result.Stdout.constData());
    // The kept copy's name is the last space-separated word of standard output.
    const QString kept = QString::fromUtf8(result.Stdout.split(' ').last().trimmed());
    // The restored scrambled copy reads back as Example.
    QCOMPARE(RunCli(dir.path(), {"list", "psx"}).Stdout, QByteArray("Carreras 2\nAventura\n"));
    // Dvd.dat is in the copy but was not named, so it is not restored.
    QVERIFY(!folder.exists("Dvd.dat"));
    QFile keptPsx(folder.filePath("copias/" + kept + "/Psx.dat"));
    QVERIFY(keptPsx.open(QIODevice::ReadOnly));
    // The kept copy holds the replaced file's exact plain bytes.
    QCOMPARE(keptPsx.readAll(), CarrerasOnly);
    // Three copies now: the two made by the test and the one kept by the restore.
    QCOMPARE(RunCli(dir.path(), {"snapshots"}).Stdout.count('\n'), 3);

    // An unknown copy is refused with exit code 2 and no new copy is kept, so the count stays at
    // three.
    result = RunCli(dir.path(), {"restore", "2026-12-01_120000"});
    QCOMPARE(result.ExitCode, 2);
    QVERIFY(result.Stderr.contains("No copy called 2026-12-01_120000"));
    QCOMPARE(RunCli(dir.path(), {"snapshots"}).Stdout.count('\n'), 3);
}

// The companion runs as a child process, so the test needs no GUI application.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
