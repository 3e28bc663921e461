/*
 * Tests for TDataFolder, which reads, writes, unscrambles and scrambles the per-platform data
 * files in one folder. Each data row gets a fresh temporary folder from TArrangedFolder. SetUp
 * puts Psx.dat there in one TSetUp shape, and the folder records the raw bytes right afterwards,
 * so a refused write or an unreadable file can be checked as left untouched. readAndWrite drives
 * ReadText, ListTitles, WriteTitle and ReadTitle, then checks the file's state with
 * ClassifyDataBytes. startAndClose checks that UnscrambleAll at start and ScrambleAll at close
 * round-trip and that a repeated close changes nothing. The other slots cover leftover
 * temporaries, the folder lock's timeout and the byte rules for plain text.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "ended_process.h"
#include "raw_file.h"
#include "store/crypt_file.h"
#include "store/data_folder.h"
#include "store/errors.h"
#include "store/platform_file.h"

// Lets TDataFileState serve as a QTest column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(TDataFileState)

namespace {

// Every setup that holds data writes exactly these bytes, so reads and unscrambled files are
// compared against them byte for byte.
const std::string Example = "[Lista]\r\nZeta=\r\n[Zeta]\r\nNombre=Zeta\r\nCategoria=1\r\n";
// The record that readAndWrite writes and then reads back by the name "Alfa".
const TTitleRecord NewTitle{"Alfa", "2", "74", "No", "PAL", "copia"};
// Only this platform's outcome and file are checked; SetUp names its file Psx.dat.
constexpr TPlatform Platform = TPlatform::plPlayStation;

// A key other than the default one; bytes it scrambles must not be mistaken for data by the
// default key.
TCryptFile OtherKey() {
    TCryptFile key;
    key.SetIntKey(12345678);
    return key;
}

// The ways a data file can stand in a folder before a command touches it.
enum class TSetUp {
    Missing,
    Plain,
    Empty,
    Scrambled,
    ScrambledTwice,
    OtherKey,
    BinaryJunk,
    Folder,
    Link,
    DanglingLink,
    ReadOnly,
    NotOwned,
};

// Puts the data file in place as `setUp` says, in `dir`.
void SetUp(const QTemporaryDir& dir, TSetUp setUp) {
    const QString path = dir.filePath("Psx.dat");
    // Default key, the same one ClassifyDataBytes gets in the checks, so Scrambled rows read back
    // as Example.
    const TCryptFile key;
    switch (setUp) {
        // Returns before the chmod and chown checks below, so no file exists at all.
        case TSetUp::Missing:
            return;
        case TSetUp::Plain:
        // These start as plain data; only their mode or owner is changed after the switch.
        case TSetUp::ReadOnly:
        case TSetUp::NotOwned:
            WriteRaw(path, Example);
            break;
        case TSetUp::Empty:
            WriteRaw(path, "");
            break;
        case TSetUp::Scrambled:
            WriteRaw(path, key.ScrambleBytes(Example));
            break;
        case TSetUp::ScrambledTwice:
            WriteRaw(path, key.ScrambleBytes(key.ScrambleBytes(Example)));
            break;
        case TSetUp::OtherKey:
            WriteRaw(path, OtherKey().ScrambleBytes(Example));
            break;
        case TSetUp::BinaryJunk:
            // The explicit length keeps the NUL and the control bytes after it, which constructing
            // from the bare literal would drop at the NUL.
            WriteRaw(path, std::string("[Lista]\r\n\0\x01\x02junk", 14));
            break;
        case TSetUp::Folder:
            QVERIFY(QDir(dir.path()).mkdir("Psx.dat"));
            break;
        case TSetUp::Link:
            // The real file sits in a subfolder, and Psx.dat is a relative link that resolves
            // against its own folder.
            QVERIFY(QDir(dir.path()).mkdir("synced"));
            WriteRaw(dir.filePath("synced/Psx.dat"), Example);
            QVERIFY(::symlink("synced/Psx.dat", path.toLocal8Bit().constData()) == 0);
            break;
        case TSetUp::DanglingLink:
            // Same target as Link, but "synced" is never made, so the link points nowhere.
            QVERIFY(::symlink("synced/Psx.dat", path.toLocal8Bit().constData()) == 0);
            break;
    }
    if (setUp == TSetUp::ReadOnly) {
        QVERIFY(::chmod(path.toLocal8Bit().constData(), 0444) == 0);
    }
    if (setUp == TSetUp::NotOwned) {
        // Giving a file to another user needs root; readAndWrite skips this row otherwise.
        QVERIFY(::chown(path.toLocal8Bit().constData(), 65534, 65534) == 0);
    }
}

// A fresh folder with the data file set up, and its bytes then.
struct TArrangedFolder {
    // Members are initialised before this body, so folder is built before SetUp places the file;
    // before holds whatever ReadRaw returns right after setup.
    explicit TArrangedFolder(TSetUp setUp) {
        SetUp(dir, setUp);
        before = ReadRaw(path);
    }

    QTemporaryDir dir;
    // Must be declared after dir, since it reads dir while being initialised.
    const QString path = dir.filePath("Psx.dat");
    std::optional<std::string> before;
    const TDataFolder folder{dir.path().toStdString()};
};

}  // namespace

// Lets the setup and the expected text be QTest columns.
Q_DECLARE_METATYPE(TSetUp)
Q_DECLARE_METATYPE(std::optional<std::string>)

class TestDataFolder : public QObject {
    Q_OBJECT

  private slots:
    void readAndWrite_data();
    void readAndWrite();
    void startAndClose_data();
    void startAndClose();
    void startRemovesLeftoverTemporaries();
    void busyFolderIsRefusedAfterWaiting();
    void textBytesAreData_data();
    void textBytesAreData();
};

void TestDataFolder::readAndWrite_data() {
    QTest::addColumn<TSetUp>("setUp");
    QTest::addColumn<std::optional<std::string>>("text");  // nothing: the read fails
    QTest::addColumn<QString>("refusal");  // why a write is refused; empty: it is done
    QTest::addColumn<bool>("staysScrambled");
    // An empty optional here means the read must throw rather than return text.
    const std::optional<std::string> unreadable;
    const QString notData =
        "it is not catalogue text (it may be scrambled with another key, or damaged)";
    // A missing file reads as empty text, and a write creates it.
    QTest::newRow("missing") << TSetUp::Missing << std::optional<std::string>("") << "" << false;
    QTest::newRow("plain") << TSetUp::Plain << std::optional(Example) << "" << false;
    QTest::newRow("empty") << TSetUp::Empty << std::optional<std::string>("") << "" << false;
    QTest::newRow("scrambled") << TSetUp::Scrambled << std::optional(Example) << "" << true;
    // Reads back the same text; after a write it is classified as scrambled once, not twice.
    QTest::newRow("scrambled twice")
        << TSetUp::ScrambledTwice << std::optional(Example) << "" << true;
    QTest::newRow("another key") << TSetUp::OtherKey << unreadable << notData << false;
    QTest::newRow("binary junk") << TSetUp::BinaryJunk << unreadable << notData << false;
    QTest::newRow("a folder") << TSetUp::Folder << unreadable << "it is a folder" << false;
    QTest::newRow("link") << TSetUp::Link << std::optional(Example) << "" << false;
    QTest::newRow("dangling link") << TSetUp::DanglingLink << unreadable
                                   << "it is a link to a file that does not exist" << false;
    // Read-only and not-owned files still read, but the write must be refused with the given
    // reason.
    QTest::newRow("read-only") << TSetUp::ReadOnly << std::optional(Example) << "it is read-only"
                               << false;
    QTest::newRow("owned by another user")
        << TSetUp::NotOwned << std::optional(Example) << "it belongs to another user" << false;
}

// Reads give the titles or fail, never an empty list for a file that holds
// something; a write either keeps the file's state or changes nothing.
void TestDataFolder::readAndWrite() {
    QFETCH(TSetUp, setUp);
    QFETCH(std::optional<std::string>, text);
    QFETCH(QString, refusal);
    QFETCH(bool, staysScrambled);
    if (setUp == TSetUp::NotOwned && ::geteuid() != 0) {
        QSKIP("giving a file to another user needs root");
    }
    const TArrangedFolder arranged(setUp);
    const QString& path = arranged.path;
    const TDataFolder& folder = arranged.folder;

    // value_or("") lets a missing Text compare equal to the empty expected text.
    if (text) {
        QCOMPARE(folder.ReadText(Platform).Text.value_or(""), *text);
    } else {
        // Both the text read and the title list must throw, so a damaged file never shows as an
        // empty list.
        QVERIFY_THROWS_EXCEPTION(TReadError, folder.ReadText(Platform));
        QVERIFY_THROWS_EXCEPTION(TReadError, folder.File(Platform).ListTitles());
    }

    try {
        // A write that succeeds when a refusal was expected fails QVERIFY2; a throw when none was
        // expected fails the message compare, since the reason is then non-empty.
        folder.File(Platform).WriteTitle(NewTitle);
        QVERIFY2(refusal.isEmpty(), "the write was not refused");
    } catch (const TWriteError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), "Unable to write to " + path + ": " + refusal);
    }
    // A refused write must leave the bytes, or their absence, exactly as set up.
    if (!refusal.isEmpty()) {
        QCOMPARE(ReadRaw(path), arranged.before);
        return;
    }
    QCOMPARE(folder.File(Platform).ReadTitle("Alfa", "?"), NewTitle);
    // Classify with the default key: Plain, Missing and Link end up plain, and both scrambled rows
    // end up scrambled once.
    const TDataBytes after = ClassifyDataBytes(ReadRaw(path).value(), TCryptFile());
    QCOMPARE(after.State, staysScrambled ? TDataFileState::Scrambled : TDataFileState::Plain);
    // The link must still be a link, so the write went to its target instead of replacing it; no
    // other setup may turn into one.
    QCOMPARE(QFileInfo(path).isSymLink(), setUp == TSetUp::Link);
}

void TestDataFolder::startAndClose_data() {
    QTest::addColumn<TSetUp>("setUp");
    QTest::addColumn<TDataFileState>("found");
    // found is the state UnscrambleAll is expected to report for Psx.dat.
    QTest::newRow("missing") << TSetUp::Missing << TDataFileState::Missing;
    QTest::newRow("plain, left so by a crash") << TSetUp::Plain << TDataFileState::Plain;
    QTest::newRow("scrambled") << TSetUp::Scrambled << TDataFileState::Scrambled;
    QTest::newRow("scrambled twice by an older version")
        << TSetUp::ScrambledTwice << TDataFileState::ScrambledTwice;
    QTest::newRow("another key") << TSetUp::OtherKey << TDataFileState::NotData;
    QTest::newRow("binary junk") << TSetUp::BinaryJunk << TDataFileState::NotData;
}

// The start makes every data file plain and says which it cannot read; the
// close scrambles each once, and a second close changes nothing.
void TestDataFolder::startAndClose() {
    QFETCH(TSetUp, setUp);
    QFETCH(TDataFileState, found);
    const TArrangedFolder arranged(setUp);
    const QString& path = arranged.path;
    const TDataFolder& folder = arranged.folder;
    const auto& before = arranged.before;
    // Only these states have text to recover; for the rest, start and close must keep the file
    // exactly as it was.
    const bool isData = found != TDataFileState::NotData && found != TDataFileState::Missing;

    // UnscrambleAll returns one outcome per platform in ScrambleOrder, hence the size check.
    const auto started = folder.UnscrambleAll();
    QCOMPARE(started.size(), ScrambleOrder.size());
    const auto psx = std::find_if(started.begin(), started.end(),
                                  [](const auto& outcome) { return outcome.Platform == Platform; });
    QCOMPARE(psx->State, found);
    // Only NotData carries a failure message; a missing file is not a failure.
    QCOMPARE(psx->Failure.empty(), found != TDataFileState::NotData);
    QCOMPARE(ReadRaw(path), isData ? std::optional(Example) : before);

    // E.g. a twice-scrambled file is plain Example after the start, then exactly
    // ScrambleBytes(Example) after this close.
    folder.ScrambleAll();
    const auto closed = ReadRaw(path);
    QCOMPARE(closed, isData ? std::optional(TCryptFile().ScrambleBytes(Example)) : before);
    // A second close must not scramble an already scrambled file again.
    folder.ScrambleAll();
    QCOMPARE(ReadRaw(path), closed);
    // Closing must not create a data file for a platform that had none.
    QVERIFY(!QFile::exists(arranged.dir.filePath("Dvd.dat")));
}

void TestDataFolder::startRemovesLeftoverTemporaries() {
    QTemporaryDir dir;
    WriteRaw(dir.filePath("Psx.dat"), Example);
    // A temporary named after the data file with the number from EndedProcess and a counter, as a
    // crash could leave behind.
    const QString stale = "Psx.dat.tmp" + QString::number(EndedProcess()) + ".0";
    WriteRaw(dir.filePath(stale), "half a file");
    WriteRaw(dir.filePath(TDataFolder::LegacyTemporaryName), "older version's");
    WriteRaw(dir.filePath("notes.txt"), "the person's own");

    // The start removes both temporaries and leaves the lock file; Hidden is listed too, so a
    // dot-named file would show.
    TDataFolder(dir.path().toStdString()).UnscrambleAll();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{TDataFolder::LockFileName, "notes.txt", "Psx.dat"}));
}

void TestDataFolder::busyFolderIsRefusedAfterWaiting() {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    {
        // A zero wait succeeds on a free folder; a second lock then gives up after 30 ms with
        // TFolderBusyError.
        const TFolderLock held(folder, std::chrono::milliseconds(0));
        QVERIFY_THROWS_EXCEPTION(TFolderBusyError,
                                 TFolderLock(folder, std::chrono::milliseconds(30)));
    }
    // Let go when its holder is done, or ends in any way.
    const TFolderLock again(folder, std::chrono::milliseconds(0));
}

void TestDataFolder::textBytesAreData_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TDataFileState>("state");
    // High bytes, a tab and a bare LF are all allowed; only other control bytes make bytes not
    // data.
    QTest::newRow("Windows-1252 text, tabs and bare LF")
        << QByteArray("[Lista]\n\xC1rbol\t=\r\n\x80\xFF") << TDataFileState::Plain;
    QTest::newRow("a NUL") << QByteArray("[Lista]\r\n\0", 10) << TDataFileState::NotData;
    QTest::newRow("an escape") << QByteArray("[Lista]\x1B") << TDataFileState::NotData;
    // Scrambling empty text still gives bytes that are recognised as scrambled.
    QTest::newRow("the check value alone")
        << QByteArray::fromStdString(TCryptFile().ScrambleBytes("")) << TDataFileState::Scrambled;
    // Long files are checked in blocks of 64 bytes and a shorter rest.
    const auto longText = [](int controlAt) {
        // 200 bytes are three blocks of 64 (0–191) and a rest of 8 (192–199); the CR at 63 and the
        // LF at 64 sit on either side of the first boundary.
        QByteArray text(200, '\xE1');
        text[10] = '\t';
        text[63] = '\r';
        text[64] = '\n';
        if (controlAt >= 0) {
            text[controlAt] = '\x01';
        }
        return text;
    };
    QTest::newRow("long text") << longText(-1) << TDataFileState::Plain;
    // The first byte, the last and first bytes around the first boundary, a middle byte, and the
    // last byte in the short rest.
    for (const int at : {0, 63, 64, 150, 199}) {
        QTest::addRow("long, a control byte at %d", at) << longText(at) << TDataFileState::NotData;
    }
}

// What tells plain data from the rest: no control bytes but TAB, CR, LF.
void TestDataFolder::textBytesAreData() {
    QFETCH(QByteArray, bytes);
    QFETCH(TDataFileState, state);
    QCOMPARE(ClassifyDataBytes(bytes.toStdString(), TCryptFile()).State, state);
}

QTEST_APPLESS_MAIN(TestDataFolder)
#include "test_data_folder.moc"
