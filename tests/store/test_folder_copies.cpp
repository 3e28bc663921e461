/*
 * Checks TFolderCopies, which keeps dated copies of a data folder's files in a directory of its
 * own and restores chosen platforms from them. Before each test, init writes the Psx and Dvd data
 * files into a fresh temporary folder, scrambled with the folder's key. Each call builds
 * TDataFolder and TFolderCopies anew, so no object state carries from one step to the next. Copy
 * names come from the time passed in, as year-month-day_hourminutesecond, so tests pick times with
 * Noon and can predict every name. cleanup turns hard links back on after copyHoldsTheFilesAtRest
 * switches them off through MakeCopiesWithoutHardLinks.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <optional>

#include "raw_file.h"
#include "store/crypt_file.h"
#include "store/data_folder.h"
#include "store/errors.h"
#include "store/folder_copies.h"
#include "store/platform_file.h"

namespace {

// Two minimal data files, each a list section naming one title, in the CR LF form the files use.
// ReadText results are compared with them to tell which copy a file came from.
const std::string Psx = "[Lista]\r\nZeta=\r\n";
const std::string Dvd = "[Lista]\r\nAlfa=\r\n";

// Noon of a day of December 2026, local time.
std::time_t Noon(int day) {
    // tm_mon counts from zero, so 11 is December. A tm_isdst of -1 lets mktime work out daylight
    // saving. Noon(10) is therefore 12:00:00 on 10 December in the local zone, and its copy is
    // named 2026-12-10_120000.
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

ino_t Inode(const QString& path) {
    // Zero-filled, so a failed stat yields inode 0. On one file system, two paths share an inode
    // only when one is a hard link of the other.
    struct stat status = {};
    ::stat(path.toLocal8Bit().constData(), &status);
    return status.st_ino;
}

// Keeps the order List returns, so comparing with a QStringList checks the order as well as the
// names.
QStringList Names(const std::vector<TFolderCopy>& copies) {
    QStringList names;
    for (const TFolderCopy& copy : copies) {
        names << QString::fromStdString(copy.Name);
    }
    return names;
}

}  // namespace

Q_DECLARE_METATYPE(std::optional<std::string>)

class FolderCopiesTest : public QObject {
    Q_OBJECT

    QTemporaryDir* dir_ = nullptr;

    // A new object for each call, so a test never reuses one instance between its steps.
    TDataFolder Folder() const { return TDataFolder(dir_->path().toStdString()); }
    TFolderCopies Copies() const { return TFolderCopies(Folder()); }
    QString DataPath(TPlatform platform) const {
        return QString::fromStdString(Folder().PathOf(platform));
    }
    // Where a copy keeps one platform's file: the copies directory, then the copy's name, then the
    // same file name the data folder uses.
    QString CopyPath(const std::string& name, TPlatform platform) const {
        return QString::fromStdString(Copies().Directory() + "/" + name + "/") +
               QString::fromLatin1(DataFileName(platform));
    }

  private slots:
    void init() {
        // The data files are written scrambled, the form they have at rest. Tests that need them
        // plain call UnscrambleAll.
        dir_ = new QTemporaryDir;
        WriteRaw(DataPath(TPlatform::plPlayStation), Folder().Key().ScrambleBytes(Psx));
        WriteRaw(DataPath(TPlatform::plDvd), Folder().Key().ScrambleBytes(Dvd));
    }
    void cleanup() {
        // Turns hard links back on before the next test, because the switch set by
        // MakeCopiesWithoutHardLinks stays set after the test that changed it.
        MakeCopiesWithoutHardLinks(false);
        delete dir_;
    }

    void oneCopyADay() {
        // The first call of the day makes a copy named from its time, 2026-12-10_120000.
        const auto first = Copies().KeepDailyCopy(Noon(10));
        QCOMPARE(first, std::optional<std::string>("2026-12-10_120000"));
        // An hour later on the same day, no second copy is made. Noon plus 12 hours less one
        // second is 23:59:59, still 10 December, so again there is none.
        QCOMPARE(Copies().KeepDailyCopy(Noon(10) + 3600), std::nullopt);
        QCOMPARE(Copies().KeepDailyCopy(Noon(10) + 12 * 3600 - 1), std::nullopt);
        // The next day at 12:01:00 a new copy is made, named from its own time rather than from
        // noon.
        QCOMPARE(Copies().KeepDailyCopy(Noon(11) + 60),
                 std::optional<std::string>("2026-12-11_120100"));
        // List runs oldest first. The first copy records the platforms whose files it holds, which
        // are only the two that init wrote.
        const auto copies = Copies().List();
        QCOMPARE(Names(copies), (QStringList{"2026-12-10_120000", "2026-12-11_120100"}));
        QCOMPARE(copies.front().Platforms,
                 (std::vector<TPlatform>{TPlatform::plDvd, TPlatform::plPlayStation}));
    }

    void theNewestCopiesAreKept() {
        // Each call falls on a new day, so each one makes a copy.
        for (int day = 1; day <= 16; ++day) {
            QVERIFY(Copies().KeepDailyCopy(Noon(day)));
        }
        const QStringList names = Names(Copies().List());
        // Sixteen copies are made and the list runs from day 3 to day 16, so the test holds only
        // when DailyCopiesKept is 14 and the oldest two were removed.
        QCOMPARE(names.size(), qsizetype(TFolderCopies::DailyCopiesKept));
        QCOMPARE(names.front(), QStringLiteral("2026-12-03_120000"));
        QCOMPARE(names.back(), QStringLiteral("2026-12-16_120000"));
        // The directory holds exactly the listed copies, hidden entries included, so pruning
        // leaves no dotted leftovers behind.
        QCOMPARE(QDir(QString::fromStdString(Copies().Directory()))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 names);
    }

    // A copy holds the files as they lay at rest, whatever replaces them
    // afterwards, with or without hard links.
    void copyHoldsTheFilesAtRest_data() {
        QTest::addColumn<bool>("hardLinks");
        QTest::newRow("hard links") << true;
        QTest::newRow("bytes, as on FAT") << false;
    }

    void copyHoldsTheFilesAtRest() {
        QFETCH(bool, hardLinks);
        // Passing true makes copies by bytes; passing false makes them as hard links.
        MakeCopiesWithoutHardLinks(!hardLinks);
        const QString psx = DataPath(TPlatform::plPlayStation);
        const std::string atRest = *ReadRaw(psx);
        const std::string name = *Copies().KeepDailyCopy(Noon(10));
        // With hard links the copy shares the data file's inode; a copy made by bytes has its own.
        QCOMPARE(Inode(CopyPath(name, TPlatform::plPlayStation)) == Inode(psx), hardLinks);

        // Both calls change the data file, yet the copy must still hold the scrambled bytes. With
        // hard links this works only if the data file is swapped for a new file rather than
        // written in place.
        Folder().UnscrambleAll();
        Folder().File(TPlatform::plPlayStation).DeleteTitle("Zeta");
        QCOMPARE(ReadRaw(CopyPath(name, TPlatform::plPlayStation)), atRest);
        // No Music file existed, so the copy holds none, not an empty one.
        QCOMPARE(ReadRaw(CopyPath(name, TPlatform::plMusic)), std::nullopt);
    }

    void aLinkedDataFileIsCopiedByItsContent() {
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("Musica.dat");
        WriteRaw(target, Psx);
        // The Music data file is a symbolic link to a file outside the folder.
        QVERIFY(QFile::link(target, DataPath(TPlatform::plMusic)));
        const std::string name = *Copies().KeepDailyCopy(Noon(10));
        // The copy gets a regular file holding the target's bytes, not a second link that would
        // follow later changes to the target.
        QCOMPARE(QFileInfo(CopyPath(name, TPlatform::plMusic)).isSymLink(), false);
        QCOMPARE(ReadRaw(CopyPath(name, TPlatform::plMusic)), std::optional<std::string>(Psx));
    }

    // The start goes on, silently, when no copy can be made; a half-made
    // copy is never listed and goes at the next start.
    void noCopyWhereNoneCanBeMade() {
        // A regular file sits where the copies directory belongs, so no copy directory can be made
        // there.
        WriteRaw(QString::fromStdString(Copies().Directory()), "not a folder");
        // The failure comes back as no name, not as an exception.
        QCOMPARE(Copies().KeepDailyCopy(Noon(10)), std::nullopt);
        QVERIFY(Copies().List().empty());
        // The data files are left as they were, still scrambled.
        QCOMPARE(ReadRaw(DataPath(TPlatform::plDvd)), Folder().Key().ScrambleBytes(Dvd));
    }

    void noCopyOfAFolderWithoutDataFiles() {
        QFile::remove(DataPath(TPlatform::plPlayStation));
        QFile::remove(DataPath(TPlatform::plDvd));
        QCOMPARE(Copies().KeepDailyCopy(Noon(10)), std::nullopt);
        // With nothing to copy, not even the copies directory is created.
        QVERIFY(!QFileInfo::exists(QString::fromStdString(Copies().Directory())));
    }

    void aHalfMadeCopyIsNeverListed() {
        const QString copies = QString::fromStdString(Copies().Directory());
        // A dot-prefixed directory is what a copy in the making looks like. A directory with
        // another name and a file with a copy's name are not copies either.
        QVERIFY(QDir().mkpath(copies + "/.2026-12-09_120000"));
        QVERIFY(QDir().mkpath(copies + "/notas"));
        WriteRaw(copies + "/.2026-12-09_120000/Psx.dat", Psx);
        WriteRaw(copies + "/2026-12-08_120000", "a file, not a copy");
        QVERIFY(Copies().List().empty());
        // Making a new copy removes the half-made one, and the list then holds only the new copy.
        QVERIFY(Copies().KeepDailyCopy(Noon(10)));
        QCOMPARE(Names(Copies().List()), QStringList{"2026-12-10_120000"});
        QVERIFY(!QFileInfo::exists(copies + "/.2026-12-09_120000"));
    }

    // Each row: the platforms restored from yesterday's copy, which holds
    // PlayStation and DVD, into a folder that holds PlayStation and Music.
    void restore_data() {
        QTest::addColumn<std::vector<TPlatform>>("platforms");
        QTest::addColumn<bool>("plainBefore");  // the program is running
        QTest::newRow("all six, the program closed")
            << std::vector<TPlatform>(AllPlatforms.begin(), AllPlatforms.end()) << false;
        QTest::newRow("all six, the program running")
            << std::vector<TPlatform>(AllPlatforms.begin(), AllPlatforms.end()) << true;
        QTest::newRow("one named") << std::vector<TPlatform>{TPlatform::plPlayStation} << true;
    }

    void restore() {
        QFETCH(std::vector<TPlatform>, platforms);
        QFETCH(bool, plainBefore);
        // Yesterday's copy holds the scrambled Psx and Dvd files written by init.
        const std::string yesterday = *Copies().KeepDailyCopy(Noon(10));
        // Today's folder differs from the copy: Dvd is gone, a Music file is added, the files may
        // be plain, and Psx has a new title. psxNow and musicNow hold the bytes to expect back
        // later.
        QFile::remove(DataPath(TPlatform::plDvd));
        WriteRaw(DataPath(TPlatform::plMusic), Folder().Key().ScrambleBytes(Dvd));
        if (plainBefore) {
            Folder().UnscrambleAll();
        }
        Folder().File(TPlatform::plPlayStation).WriteTitle({"Nuevo", "", "", "", "", ""});
        const std::optional<std::string> psxNow = ReadRaw(DataPath(TPlatform::plPlayStation));
        const std::optional<std::string> musicNow = ReadRaw(DataPath(TPlatform::plMusic));

        // Restore first keeps a copy of the folder as it stands, named from the time given:
        // 2026-12-11_120000, holding today's Psx and Music and no Dvd.
        const std::string kept = Copies().Restore(yesterday, platforms, Noon(11));
        QCOMPARE(kept, std::string("2026-12-11_120000"));
        QCOMPARE(ReadRaw(CopyPath(kept, TPlatform::plPlayStation)), psxNow);
        QCOMPARE(ReadRaw(CopyPath(kept, TPlatform::plMusic)), musicNow);
        QCOMPARE(ReadRaw(CopyPath(kept, TPlatform::plDvd)), std::nullopt);

        // True when the row asks for this platform.
        const auto restored = [&](TPlatform platform) {
            return std::find(platforms.begin(), platforms.end(), platform) != platforms.end();
        };
        // Every row asks for Psx, so it reads back as the copy's text. Its raw bytes equal the
        // plain text only when the folder was plain, so a restored file takes the scrambled or
        // plain form of the folder it lands in.
        QCOMPARE(Folder().ReadText(TPlatform::plPlayStation).Text, std::optional<std::string>(Psx));
        QCOMPARE(ReadRaw(DataPath(TPlatform::plPlayStation)) == Psx, plainBefore);
        // Dvd comes back only when asked for. Music is absent from the copy, so it is removed when
        // asked for and otherwise keeps today's bytes.
        QCOMPARE(Folder().ReadText(TPlatform::plDvd).Text,
                 restored(TPlatform::plDvd) ? std::optional<std::string>(Dvd) : std::nullopt);
        QCOMPARE(ReadRaw(DataPath(TPlatform::plMusic)),
                 restored(TPlatform::plMusic) ? std::nullopt : musicNow);

        // Taken back by restoring the copy it kept.
        Copies().Restore(kept, platforms, Noon(11));
        // The folder is back to today's bytes for every platform it holds.
        QCOMPARE(ReadRaw(DataPath(TPlatform::plPlayStation)), psxNow);
        QCOMPARE(ReadRaw(DataPath(TPlatform::plMusic)), musicNow);
        // The second Restore, again at Noon(11), found 2026-12-11_120000 taken, so the copy it
        // kept is named one second later, 2026-12-11_120001.
        QCOMPARE(Names(Copies().List()), (QStringList{QString::fromStdString(yesterday),
                                                      "2026-12-11_120000", "2026-12-11_120001"}));
    }

    void restoreRefusesBeforeChangingAnything() {
        const std::string yesterday = *Copies().KeepDailyCopy(Noon(10));
        const std::vector<TPlatform> psx{TPlatform::plPlayStation};
        // An unknown copy name is refused as input before anything is copied or written.
        QVERIFY_THROWS_EXCEPTION(TInputError, Copies().Restore("2026-12-01_120000", psx, Noon(11)));
        // A new file: the copy's is a link to the data file's old content.
        QFile::remove(CopyPath(yesterday, TPlatform::plPlayStation));
        WriteRaw(CopyPath(yesterday, TPlatform::plPlayStation), "\x01\x02 damaged");
        Folder().File(TPlatform::plPlayStation).WriteTitle({"Nuevo", "", "", "", "", ""});
        const std::optional<std::string> now = ReadRaw(DataPath(TPlatform::plPlayStation));
        // Restore checks the copy's file before writing anything. The data file keeps its new
        // title, and no kept copy is added: the list still holds only yesterday's.
        QVERIFY_THROWS_EXCEPTION(TReadError, Copies().Restore(yesterday, psx, Noon(11)));
        QCOMPARE(ReadRaw(DataPath(TPlatform::plPlayStation)), now);
        QCOMPARE(Copies().List().size(), std::size_t(1));
    }
};

// Runs the tests without creating a Qt application object.
QTEST_APPLESS_MAIN(FolderCopiesTest)
#include "test_folder_copies.moc"
