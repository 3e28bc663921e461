/*
 * Tests for TCryptFile, which scrambles a file by writing four check bytes from CheckValue in
 * front of the transformed data, and unscrambles only files that start with those bytes. A run
 * reads Infile and writes Outfile, either in place or as a copy, and returns a TCryptResult.
 * Failures of the replacement are injected through FailNextReplaceAt, which the replacement tests
 * also use. Each test runs in a fresh temporary directory that is made the current one, so
 * relative names such as "Psx.dat" land there. Other tests cover the fixed scramble format,
 * refusals by the setters, and the key and password that MakeProgramCryptFile reads from the
 * environment.
 */
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <limits>
#include <optional>
#include <string>

#include "../store/replace_steps.h"
#include "store/crypt_file.h"
#include "store/errors.h"
#include "store/platform.h"

// These types are declared as metatypes so they can be used as data-driven columns and fetched
// with QFETCH.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::optional<std::string>)
Q_DECLARE_METATYPE(std::optional<std::int32_t>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(TCryptResult)

namespace QTest {
template <>
char* toString(const std::string& bytes) {
    // When a QCOMPARE of binary strings fails, bytes are shown percent-encoded, while letters,
    // digits and the listed punctuation stay readable.
    return toString(QByteArray::fromStdString(bytes).toPercentEncoding(" []=.:?,"));
}
template <>
char* toString(const TCryptResult& result) {
    // Results print as their integer value.
    return toString(int(result));
}
}  // namespace QTest

namespace {

void WriteBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // QVERIFY and QCOMPARE return from this helper only, so a failed write reports but does not
    // stop the calling test.
    QCOMPARE(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

std::optional<std::string> ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing or unopenable file gives nullopt, which the callers' value() turns into a
        // thrown exception instead of an empty string.
        return std::nullopt;
    }
    return file.readAll().toStdString();
}

// Every byte value, in an order that does not repeat every block.
std::string SampleBytes(int size) {
    std::string bytes(std::size_t(size), '\0');
    for (int i = 0; i < size; ++i) {
        // Because 7 and 256 share no factor, i*7 covers all 256 values every 256 bytes, and i/251
        // shifts the cycle so that blocks do not repeat. For example, i=251 gives (1757 + 1) &
        // 0xFF = 222, not 221.
        bytes[std::size_t(i)] = char((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

std::string CheckBytes(std::uint32_t value) {
    // The value is laid out least significant byte first: 0x11223344 becomes 44 33 22 11.
    return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

TCryptResult RunInPlace(TCryptFile& cryp, const std::string& path, bool scramble) {
    cryp.Infile = path;
    cryp.Outfile = path;
    // Infile and Outfile are the same path, so the run replaces its source.
    return scramble ? cryp.Scramble() : cryp.Unscramble();
}

// A key is set before the password, and each setter can throw TCryptSettingError.
TCryptFile MakeCryp(std::int32_t key, const std::string& password) {
    TCryptFile cryp;
    cryp.SetIntKey(key);
    cryp.SetPassword(password);
    return cryp;
}

}  // namespace

class TestCryptFile : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void formatIsFixed();
    void checkBytesNeverStartPlainFile_data();
    void checkBytesNeverStartPlainFile();
    void plainFileUnchanged_data();
    void plainFileUnchanged();
    void otherSettingsFailCheck_data();
    void otherSettingsFailCheck();
    void neverScramblesTwice();
    void copyRunOntoExistingTarget_data();
    void copyRunOntoExistingTarget();
    void failedUnscrambleKeepsCopyTarget();
    void failureLeavesSourceIntact_data();
    void failureLeavesSourceIntact();
    void setters_data();
    void setters();
    void environmentOverrides_data();
    void environmentOverrides();

  private:
    // The directory sits in an optional so it can be created in init and removed in cleanup for
    // each test function and row.
    std::optional<QTemporaryDir> dir_;
    QString previousDir_;
};

void TestCryptFile::init() {
    previousDir_ = QDir::currentPath();
    dir_.emplace();
    QVERIFY(dir_->isValid());
    // The tests use relative names, so the temporary directory must become the current one before
    // any file is written.
    QVERIFY(QDir::setCurrent(dir_->path()));
}

void TestCryptFile::cleanup() {
    // Clearing any injected failure that was not consumed keeps it from affecting the next row.
    FailNextReplaceAt(std::nullopt);
    // The previous directory is restored first, so the temporary directory is no longer the
    // current one when reset removes it.
    QDir::setCurrent(previousDir_);
    dir_.reset();
}

void TestCryptFile::roundTrip_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("inPlace");
    // The sizes cover empty and one byte, and sit on each side of 16384 so a run crosses the block
    // boundary, with 40000 spanning several blocks.
    for (int size : {0, 1, 16383, 16384, 16385, 40000}) {
        QTest::addRow("%d bytes in place", size) << size << true;
        QTest::addRow("%d bytes copied", size) << size << false;
    }
}

void TestCryptFile::roundTrip() {
    QFETCH(int, size);
    QFETCH(bool, inPlace);
    const std::string plain = SampleBytes(size);
    WriteBytes("plain.dat", plain);
    TCryptFile cryp;

    cryp.Infile = "plain.dat";
    cryp.Outfile = inPlace ? "plain.dat" : "scrambled.dat";
    QCOMPARE(cryp.Scramble(), TCryptResult::Done);
    const QString scrambledPath = inPlace ? "plain.dat" : "scrambled.dat";
    const std::string scrambled = ReadBytes(scrambledPath).value();
    // Scrambled output is always four bytes longer: for 0 bytes of plain data it holds just the
    // check bytes.
    QCOMPARE(scrambled.size(), plain.size() + 4);
    QCOMPARE(scrambled.substr(0, 4), CheckBytes(cryp.CheckValue()));

    cryp.Infile = scrambledPath.toStdString();
    cryp.Outfile = inPlace ? cryp.Infile : "restored.dat";
    QCOMPARE(cryp.Unscramble(), TCryptResult::Done);
    QCOMPARE(ReadBytes(inPlace ? "plain.dat" : "restored.dat").value(), plain);
    // In place leaves one file; a copy leaves the plain, scrambled and restored files, so no
    // temporary is left in either case.
    QCOMPARE(QDir().entryList(QDir::Files).size(), inPlace ? 1 : 3);
}

// Files scrambled at one close must unscramble at the next start of any
// build: the default key, seed and generator are pinned here, and the draws
// run on across the block boundary at 16384.
void TestCryptFile::formatIsFixed() {
    TCryptFile cryp;
    WriteBytes("lista.dat", "[Lista]\r\n");
    QCOMPARE(RunInPlace(cryp, "lista.dat", true), TCryptResult::Done);
    // Nine plain bytes become thirteen: four check bytes, then the nine scrambled bytes.
    QCOMPARE(ReadBytes("lista.dat").value(),
             std::string("\x00\x81\x8D\x9D\x5D\x4F\x72\x7C\x77\x67\x60\x13\x12", 13));

    WriteBytes("zeros.dat", std::string(16400, '\0'));
    QCOMPARE(RunInPlace(cryp, "zeros.dat", true), TCryptResult::Done);
    // Scrambling zeros leaves the raw draws after the check bytes; offsetting each from '0' lets
    // the expected values be written as digit strings.
    std::string draws = ReadBytes("zeros.dat").value().substr(4);
    for (char& d : draws) {
        d = char('0' + d);
    }
    QCOMPARE(draws.substr(0, 20), std::string("23993636822089662415"));
    // Offset 16376 in the data covers 8 bytes before the 16384 boundary and 12 after, so
    // restarting the draws at a block would change this window.
    QCOMPARE(draws.substr(16376, 20), std::string("86132626285276277234"));
}

void TestCryptFile::checkBytesNeverStartPlainFile_data() {
    QTest::addColumn<std::string>("plainStart");
    QTest::newRow("list header") << std::string("[Lis");
    QTest::newRow("any header") << std::string("[");
    QTest::newRow("UTF-8 BOM") << std::string("\xEF\xBB\xBF");
    QTest::newRow("blank line") << std::string("\r\n");
    QTest::newRow("blank line, header") << std::string("\r\n[");
    QTest::newRow("bare line feed") << std::string("\n");
    QTest::newRow("bare line feed, header") << std::string("\n[");
}

// With the program's settings the check value is one constant: no plain data
// file may begin with its bytes, or start-up would unscramble it into garbage.
void TestCryptFile::checkBytesNeverStartPlainFile() {
    QFETCH(std::string, plainStart);
    const std::string check = CheckBytes(MakeProgramCryptFile().CheckValue());
    // The program's settings must give the same check value as a default TCryptFile, so the one
    // constant covers both.
    QCOMPARE(check, CheckBytes(TCryptFile().CheckValue()));
    // Only as many check bytes as the plain start holds are compared; "\r\n[" is compared with the
    // first three.
    QVERIFY(check.substr(0, plainStart.size()) != plainStart);
}

void TestCryptFile::plainFileUnchanged_data() {
    QTest::addColumn<std::string>("content");
    QTest::addColumn<TCryptResult>("result");
    const auto notScrambled = TCryptResult::NotScrambled;
    QTest::newRow("data file") << std::string("[Lista]\r\nZelda=\r\n[Zelda]\r\nNombre=Zelda\r\n")
                               << notScrambled;
    QTest::newRow("BOM") << std::string("\xEF\xBB\xBF[Lista]\r\n") << notScrambled;
    QTest::newRow("blank lines first") << std::string("\r\n\r\n[Lista]\r\n") << notScrambled;
    QTest::newRow("line feeds only") << std::string("\n[Lista]\nA=\n") << notScrambled;
    // Three bytes cannot hold four check bytes, so the file is reported as not scrambled rather
    // than read past its end.
    QTest::newRow("shorter than a check value") << std::string("[Li") << notScrambled;
    QTest::newRow("empty") << std::string() << notScrambled;
}

void TestCryptFile::plainFileUnchanged() {
    QFETCH(std::string, content);
    QFETCH(TCryptResult, result);
    WriteBytes("Psx.dat", content);
    TCryptFile cryp;
    QCOMPARE(RunInPlace(cryp, "Psx.dat", false), result);
    QCOMPARE(ReadBytes("Psx.dat").value(), content);
    // An unscramble that does nothing leaves no temporary beside the file.
    QCOMPARE(QDir().entryList(QDir::Files), QStringList{"Psx.dat"});
}

void TestCryptFile::otherSettingsFailCheck_data() {
    QTest::addColumn<std::int32_t>("scrambleKey");
    QTest::addColumn<std::string>("scramblePassword");
    QTest::addColumn<std::int32_t>("unscrambleKey");
    QTest::addColumn<std::string>("unscramblePassword");
    const std::int32_t key = TCryptFile::DefaultIntKey;
    // Each row changes just one setting between scramble and unscramble, and each change alone
    // must change the check value.
    QTest::newRow("other key") << key << std::string() << key + 1 << std::string();
    QTest::newRow("password, then none") << key << std::string("abcd") << key << std::string();
    QTest::newRow("none, then password") << key << std::string() << key << std::string("a");
    QTest::newRow("other password") << key << std::string("ab") << key << std::string("ba");
}

void TestCryptFile::otherSettingsFailCheck() {
    QFETCH(std::int32_t, scrambleKey);
    QFETCH(std::string, scramblePassword);
    QFETCH(std::int32_t, unscrambleKey);
    QFETCH(std::string, unscramblePassword);
    WriteBytes("Dvd.dat", "[Lista]\r\n");
    TCryptFile scrambler = MakeCryp(scrambleKey, scramblePassword);
    QCOMPARE(RunInPlace(scrambler, "Dvd.dat", true), TCryptResult::Done);
    const std::string scrambled = ReadBytes("Dvd.dat").value();

    TCryptFile unscrambler = MakeCryp(unscrambleKey, unscramblePassword);
    QCOMPARE(RunInPlace(unscrambler, "Dvd.dat", false), TCryptResult::NotScrambled);
    // A failed check leaves the scrambled bytes exactly as they were, so the data can still be
    // read with the right settings.
    QCOMPARE(ReadBytes("Dvd.dat").value(), scrambled);
}

// A second scramble would bury the catalogue under two layers; the check
// bytes can never begin a plain file, so a file starting with them is left.
void TestCryptFile::neverScramblesTwice() {
    WriteBytes("Psx.dat", "[Lista]\r\nZeta=\r\n");
    TCryptFile cryp;
    QCOMPARE(RunInPlace(cryp, "Psx.dat", true), TCryptResult::Done);
    const std::string once = ReadBytes("Psx.dat").value();
    // The second run sees the check bytes at the start and refuses.
    QCOMPARE(RunInPlace(cryp, "Psx.dat", true), TCryptResult::AlreadyScrambled);
    QCOMPARE(ReadBytes("Psx.dat").value(), once);
    cryp.Infile = "Psx.dat";
    cryp.Outfile = "Copia.dat";
    QCOMPARE(cryp.Scramble(), TCryptResult::AlreadyScrambled);
    // A copy run refuses as well, before it creates its target.
    QVERIFY(!QFile::exists("Copia.dat"));
}

void TestCryptFile::copyRunOntoExistingTarget_data() {
    QTest::addColumn<std::optional<bool>>("answer");
    QTest::addColumn<TCryptResult>("result");
    QTest::addColumn<bool>("overwritten");
    QTest::newRow("answered no") << std::optional<bool>(false) << TCryptResult::Declined << false;
    // With no ConfirmOverwrite callback set, an existing target is never overwritten.
    QTest::newRow("nobody to ask") << std::optional<bool>() << TCryptResult::Declined << false;
    QTest::newRow("answered yes") << std::optional<bool>(true) << TCryptResult::Done << true;
}

void TestCryptFile::copyRunOntoExistingTarget() {
    QFETCH(std::optional<bool>, answer);
    QFETCH(TCryptResult, result);
    QFETCH(bool, overwritten);
    QVERIFY(QDir().mkdir("out"));
    const std::string oldTarget(20000, 'o');
    WriteBytes("Psx.dat", "[Lista]\r\n");
    WriteBytes("out/Copia.dat", oldTarget);
    TCryptFile cryp;
    std::string question;
    if (answer) {
        cryp.ConfirmOverwrite = [&](const std::string& message) {
            question = message;
            return *answer;
        };
    }
    cryp.Infile = "Psx.dat";
    cryp.Outfile = "out/Copia.dat";
    QCOMPARE(cryp.Scramble(), result);

    if (answer) {
        // The question names only the target's file name, without "out/", and uses carriage
        // returns as line breaks.
        QCOMPARE(question, std::string("El fichero que quiere grabar : Copia.dat\rya existe.\r"
                                       "Los datos se perderan.\r\r\xC2\xBF"
                                       "Continuar?"));
    }
    // The source is never touched by a copy run, whatever the answer.
    QCOMPARE(ReadBytes("Psx.dat").value(), std::string("[Lista]\r\n"));
    const std::string target = ReadBytes("out/Copia.dat").value();
    QCOMPARE(target == oldTarget, !overwritten);
    if (overwritten) {
        // The new target is the 9-byte source plus 4 check bytes, not a mix with the 20000 old
        // bytes.
        QCOMPARE(target.size(), std::size_t(9 + 4));
    }
}

// A failed check touches no byte of an existing target.
void TestCryptFile::failedUnscrambleKeepsCopyTarget() {
    WriteBytes("Psx.dat", "[Lista]\r\n");
    WriteBytes("Copia.dat", "old");
    TCryptFile cryp;
    cryp.ConfirmOverwrite = [](const std::string&) { return true; };
    cryp.Infile = "Psx.dat";
    cryp.Outfile = "Copia.dat";
    // The overwrite is already approved, so only the failed check keeps the target's old bytes.
    QCOMPARE(cryp.Unscramble(), TCryptResult::NotScrambled);
    QCOMPARE(ReadBytes("Copia.dat").value(), std::string("old"));
}

void TestCryptFile::failureLeavesSourceIntact_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("scramble");
    QTest::addColumn<TCryptResult>("result");
    for (bool scramble : {true, false}) {
        const char* run = scramble ? "scramble" : "unscramble";
        QTest::addRow("%s, missing source", run) << "missing" << scramble << TCryptResult::NoSource;
        QTest::addRow("%s, unreadable source", run)
            << "unreadable" << scramble << TCryptResult::Failed;
        QTest::addRow("%s, temporary cannot be created", run)
            << "no temporary" << scramble << TCryptResult::Failed;
        QTest::addRow("%s, disk full midway", run)
            << "disk full" << scramble << TCryptResult::Failed;
    }
}

void TestCryptFile::failureLeavesSourceIntact() {
    QFETCH(QString, failure);
    QFETCH(bool, scramble);
    QFETCH(TCryptResult, result);
    TCryptFile cryp;
    std::string original = SampleBytes(100000);
    WriteBytes("Pc.dat", original);
    if (!scramble) {
        QCOMPARE(RunInPlace(cryp, "Pc.dat", true), TCryptResult::Done);
        // For unscramble rows the source is first scrambled, and original becomes the scrambled
        // bytes that must survive.
        original = ReadBytes("Pc.dat").value();
    }
    if (failure == "missing") {
        QFile::remove("Pc.dat");
    } else if (failure == "unreadable") {
        // A directory opens for reading, but every read of it fails.
        QFile::remove("Pc.dat");
        QVERIFY(QDir().mkdir("Pc.dat"));
    } else if (failure == "no temporary") {
        FailNextReplaceAt(TReplaceStep::CreateTemporary);
    }

    rlimit oldLimit{};
    if (failure == "disk full") {
        // Writes past the limit fail as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
        rlimit limit = oldLimit;
        // The 100000-byte source fits under no 50000-byte limit, so the output write fails partway
        // through.
        limit.rlim_cur = 50000;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    const TCryptResult actual = RunInPlace(cryp, "Pc.dat", scramble);
    if (failure == "disk full") {
        // The limit is restored right after the run and before any QCOMPARE, because a failing
        // comparison returns from the test and would leave the limit in place.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    }

    QCOMPARE(actual, result);
    if (failure == "missing") {
        QVERIFY(!QFile::exists("Pc.dat"));
    } else if (failure != "unreadable") {
        QCOMPARE(ReadBytes("Pc.dat").value(), original);
    }
    // Counting all entries, folders included, shows that no temporary is left: only the source
    // remains, or nothing when it was missing.
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
             failure == "missing" ? 0 : 1);
    if (failure == "disk full") {
        // The failure text names the file and says the disk is full rather than giving a general
        // write error.
        QCOMPARE(cryp.Failure(), std::string("Unable to write to Pc.dat: the disk is full"));
    }
}

void TestCryptFile::setters_data() {
    QTest::addColumn<std::optional<std::string>>("password");
    QTest::addColumn<std::optional<std::int32_t>>("key");
    QTest::addColumn<QString>("refusal");
    using Text = std::optional<std::string>;
    using Key = std::optional<std::int32_t>;
    QTest::newRow("five characters") << Text("abcde") << Key() << "Max. length 4 characters";
    // Four bytes that include a non-ASCII letter are accepted, so the limit counts Windows-1252
    // bytes, not UTF-8 ones.
    QTest::newRow("four characters") << Text(
                                            "\xF1"
                                            "abc")
                                     << Key() << "";
    QTest::newRow("empty password") << Text("") << Key() << "";
    QTest::newRow("key zero") << Text() << Key(0) << "Value not allowed";
    // Only 0 and -1 are refused; every other value down to the int32 extremes is accepted.
    QTest::newRow("key minus one") << Text() << Key(-1) << "Value not allowed";
    QTest::newRow("key one") << Text() << Key(1) << "";
    QTest::newRow("key minus two") << Text() << Key(-2) << "";
    QTest::newRow("lowest key") << Text() << Key(std::numeric_limits<std::int32_t>::min()) << "";
    QTest::newRow("highest key") << Text() << Key(std::numeric_limits<std::int32_t>::max()) << "";
}

void TestCryptFile::setters() {
    QFETCH(std::optional<std::string>, password);
    QFETCH(std::optional<std::int32_t>, key);
    QFETCH(QString, refusal);
    // Starting from non-default values shows whether a refused setter left the previous ones in
    // place.
    TCryptFile cryp = MakeCryp(12345678, "old");
    QString refused;
    try {
        if (password) {
            cryp.SetPassword(*password);
        }
        if (key) {
            cryp.SetIntKey(*key);
        }
    } catch (const TCryptSettingError& error) {
        refused = QString::fromUtf8(error.what());
    }
    QCOMPARE(refused, refusal);
    const bool accepted = refusal.isEmpty();
    // After a refusal, both the password and the key must still hold their earlier values.
    QCOMPARE(cryp.Password(), accepted && password ? *password : std::string("old"));
    QCOMPARE(cryp.IntKey(), accepted && key ? *key : 12345678);
}

void TestCryptFile::environmentOverrides_data() {
    QTest::addColumn<QByteArray>("intKey");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<std::int32_t>("expectedKey");
    QTest::addColumn<std::string>("expectedPassword");
    QTest::addColumn<QString>("refusal");
    const std::int32_t key = TCryptFile::DefaultIntKey;
    // A null QByteArray means the variable is unset, whereas QByteArray("") sets it to empty,
    // which is refused as a key.
    const QByteArray unset;
    QTest::newRow("neither set") << unset << unset << key << std::string() << "";
    QTest::newRow("key") << QByteArray("-12345678") << unset << -12345678 << std::string() << "";
    QTest::newRow("password of accented letters")
        << unset << QByteArray("a\xC3\xB1o\xC2\xB4") << key << std::string("a\xF1o\xB4") << "";
    QTest::newRow("key zero") << QByteArray("0") << unset << 0 << std::string()
                              << "Value not allowed";
    QTest::newRow("key not a number")
        << QByteArray("12ab") << unset << 0 << std::string() << "Value not allowed";
    QTest::newRow("key too large")
        << QByteArray("4294967296") << unset << 0 << std::string() << "Value not allowed";
    QTest::newRow("empty key") << QByteArray("") << unset << 0 << std::string()
                               << "Value not allowed";
    QTest::newRow("password too long")
        << unset << QByteArray("abcde") << 0 << std::string() << "Max. length 4 characters";
    QTest::newRow("password Windows-1252 cannot hold")
        << unset << QByteArray("\xE2\x98\x83") << 0 << std::string() << "Value not allowed";
}

void TestCryptFile::environmentOverrides() {
    QFETCH(QByteArray, intKey);
    QFETCH(QByteArray, password);
    QFETCH(std::int32_t, expectedKey);
    QFETCH(std::string, expectedPassword);
    QFETCH(QString, refusal);
    auto setOrUnset = [](const char* name, const QByteArray& value) {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    };
    setOrUnset("DISCOTARIO_INTKEY", intKey);
    setOrUnset("DISCOTARIO_PASSWORD", password);
    QString refused;
    std::optional<TCryptFile> cryp;
    try {
        cryp = MakeProgramCryptFile();
    } catch (const TCryptSettingError& error) {
        refused = QString::fromUtf8(error.what());
    }
    qunsetenv("DISCOTARIO_INTKEY");
    // Both variables are cleared before any comparison, so a failing row cannot leave them set for
    // later rows.
    qunsetenv("DISCOTARIO_PASSWORD");
    QCOMPARE(refused, refusal);
    // Refused rows produce no TCryptFile, so their expected key and password of 0 and empty are
    // never compared.
    if (cryp) {
        QCOMPARE(cryp->IntKey(), expectedKey);
        QCOMPARE(cryp->Password(), expectedPassword);
    }
}

// A core application object is created before the tests run, unlike the application-free main the
// other store tests use.
QTEST_GUILESS_MAIN(TestCryptFile)
#include "test_crypt_file.moc"
