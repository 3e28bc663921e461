#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "replace_steps.h"
#include "store/atomic_file.h"

namespace {

const std::string OldContent = "[Lista]\r\nVieja=\r\n";
const std::string NewContent(100000, 'n');

std::vector<std::string> Entries(const QTemporaryDir& dir) {
    std::vector<std::string> names;
    for (const auto& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
        names.push_back(name.toStdString());
    }
    return names;
}

QByteArray Content(const std::string& path) {
    const auto bytes = ReadWholeFile(path);
    return bytes ? QByteArray::fromStdString(*bytes) : QByteArray("<missing>");
}

QByteArray Bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

}  // namespace

class AtomicFileTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { FailNextReplaceAt(std::nullopt); }

    void replacesAndCreates() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("Psx.dat").toStdString();
        QVERIFY(!ReadWholeFile(path).has_value());
        QVERIFY(!FileExists(path));
        QVERIFY(ReplaceFileAtomically(path, OldContent));
        QCOMPARE(Content(path), Bytes(OldContent));
        QVERIFY(ReplaceFileAtomically(path, NewContent));
        QCOMPARE(Content(path), Bytes(NewContent));
        QVERIFY(ReplaceFileAtomically(path, ""));
        QCOMPARE(Content(path), Bytes(std::string()));
        QCOMPARE(Entries(dir), std::vector<std::string>{"Psx.dat"});
    }

    // Whatever step fails, the file holds the old bytes or the new ones in
    // full, and no temporary is left beside it.
    void aFailureAtAnyStepNeverMixes_data() { AddReplaceStepRows(); }

    void aFailureAtAnyStepNeverMixes() {
        QFETCH(TReplaceStep, step);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const std::string path = dir.filePath("Psx.dat").toStdString();
        QVERIFY(ReplaceFileAtomically(path, OldContent));

        FailNextReplaceAt(step);
        QVERIFY(!ReplaceFileAtomically(path, NewContent));
        QCOMPARE(Content(path), Bytes(replaced ? NewContent : OldContent));
        QCOMPARE(Entries(dir), std::vector<std::string>{"Psx.dat"});

        // The injected failure is used up: the next replacement works.
        QVERIFY(ReplaceFileAtomically(path, NewContent));
        QCOMPARE(Content(path), Bytes(NewContent));
    }

    void aFailedFirstWriteCreatesNothing() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("Dvd.dat").toStdString();
        FailNextReplaceAt(TReplaceStep::Write);
        QVERIFY(!ReplaceFileAtomically(path, NewContent));
        QVERIFY(Entries(dir).empty());
    }

    void readOnlyFileIsRefusedAndKept() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("Pc.dat").toStdString();
        QVERIFY(ReplaceFileAtomically(path, OldContent));
        QVERIFY(::chmod(path.c_str(), 0444) == 0);
        QVERIFY(!ReplaceFileAtomically(path, NewContent));
        QCOMPARE(Content(path), Bytes(OldContent));
        QCOMPARE(ModeOf(path), mode_t(0444));
        QCOMPARE(Entries(dir), std::vector<std::string>{"Pc.dat"});
    }

    void replacedFileKeepsItsMode() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("Musica.dat").toStdString();
        QVERIFY(ReplaceFileAtomically(path, OldContent));
        QVERIFY(::chmod(path.c_str(), 0640) == 0);
        QVERIFY(ReplaceFileAtomically(path, NewContent));
        QCOMPARE(ModeOf(path), mode_t(0640));
    }

    void missingDirectoryFails() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("nowhere/Psx.dat").toStdString();
        QVERIFY(!ReplaceFileAtomically(path, OldContent));
        QVERIFY(!FileExists(path));
    }

    void directoryIsNotReadAsAFile() {
        QTemporaryDir dir;
        QVERIFY(!ReadWholeFile(dir.path().toStdString()).has_value());
        QVERIFY(FileExists(dir.path().toStdString()));
    }
};

QTEST_APPLESS_MAIN(AtomicFileTest)
#include "test_atomic_file.moc"
