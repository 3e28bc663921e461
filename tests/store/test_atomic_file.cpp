/*
 * Tests for whole-file replacement in the store layer: ReplaceFileAtomically writes content,
 * FileExists and ReadFileIfPresent probe it, and FailNextReplaceAt injects one failure at a chosen
 * TReplaceStep. Each test works in its own QTemporaryDir and then checks the file's bytes and the
 * folder's listing, so a leftover temporary shows up as an extra entry. The injected failure is
 * shared state that outlives a test, so cleanup clears it after every test. The tests cover
 * content that is either old or new in full after a failure, refusals that give a reason, symbolic
 * links that are followed, removal of stale temporaries, and a mode that is kept.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "ended_process.h"
#include "replace_steps.h"
#include "store/atomic_file.h"
#include "store/errors.h"
#include "store/posix_file.h"

namespace {

// The two contents differ in both length and bytes, so Content shows which one is on disk, and a
// mix of the two matches neither.
const std::string OldContent = "[Lista]\r\nVieja=\r\n";
const std::string NewContent(100000, 'n');

// Hidden is included so a leftover temporary is counted even if its name starts with a dot. QDir
// sorts by name, ignoring case, by default, and that fixes the order the expected vectors use.
std::vector<std::string> Entries(const QTemporaryDir& dir) {
    std::vector<std::string> names;
    for (const auto& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
        names.push_back(name.toStdString());
    }
    return names;
}

QByteArray Content(const std::string& path) {
    QFile file(QString::fromStdString(path));
    // A file that cannot be opened reads as a marker that differs from every test content,
    // including the empty one, so "absent" and "empty" never compare equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray Bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    // The mask keeps the permission bits along with setuid, setgid and sticky, and drops the
    // file-type bits, so 0640 compares directly against a regular file's mode.
    return st.st_mode & 07777;
}

}  // namespace

class TestAtomicFile : public QObject {
    Q_OBJECT

  private slots:
    // A test that fails before its injected failure is used up would otherwise leave that failure
    // armed for the next test.
    void cleanup() { FailNextReplaceAt(std::nullopt); }

    void replacesAndCreates() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("Psx.dat").toStdString();
        // A missing file is an empty optional, not an exception and not empty content.
        QVERIFY(!ReadFileIfPresent(path).has_value());
        QVERIFY(!FileExists(path));
        QVERIFY(ReplaceFileAtomically(path, OldContent));
        QCOMPARE(Content(path), Bytes(OldContent));
        QVERIFY(ReplaceFileAtomically(path, NewContent));
        QCOMPARE(Content(path), Bytes(NewContent));
        // Empty content still leaves a file of zero bytes in place rather than removing it.
        QVERIFY(ReplaceFileAtomically(path, ""));
        QCOMPARE(Content(path), Bytes(std::string()));
        // The single entry after three replacements shows that no temporary survives a successful
        // run.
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
        // Only the FlushDirectory row expects the new bytes, because that step fails after the
        // rename has already put them in place, yet the call still reports failure.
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
        // When there was no old file, a failed write leaves neither the target nor a temporary
        // behind.
        QVERIFY(Entries(dir).empty());
    }

    // A file the process may not write is refused as it stands, with the
    // reason, and nothing in the folder changes.
    void refusedTargets_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only") << "read-only"
                                   << "it is read-only";
        QTest::newRow("link to a read-only file") << "link to read-only"
                                                  << "it is read-only";
        QTest::newRow("owned by another user") << "not owned"
                                               << "it belongs to another user";
        QTest::newRow("a folder") << "folder"
                                  << "it is a folder";
        QTest::newRow("dangling link") << "dangling link"
                                       << "it is a link to a file that does not exist";
    }

    void refusedTargets() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const std::string path = dir.filePath("Pc.dat").toStdString();
        const std::string real = dir.filePath("real.dat").toStdString();
        if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir("Pc.dat"));
        } else if (kind == "dangling link") {
            QVERIFY(::symlink("missing.dat", path.c_str()) == 0);
        } else {
            // For the link row the read-only file is real.dat, and Pc.dat becomes a link to it
            // further down; every other row prepares Pc.dat itself.
            const std::string& file = kind == "link to read-only" ? real : path;
            QVERIFY(ReplaceFileAtomically(file, OldContent));
            if (kind == "not owned") {
                if (::geteuid() != 0) {
                    QSKIP("giving a file to another user needs root");
                }
                // This gives the file to a user id other than the test's; only root may do so,
                // which is why the test skips otherwise.
                QVERIFY(::chown(file.c_str(), 65534, 65534) == 0);
            } else {
                QVERIFY(::chmod(file.c_str(), 0444) == 0);
            }
            // The link is relative, so it resolves inside the temporary folder.
            if (file != path) {
                QVERIFY(::symlink("real.dat", path.c_str()) == 0);
            }
        }
        // The snapshot is taken after setup, so the check below catches only entries created or
        // removed by the refused replacement.
        const auto before = Entries(dir);

        std::string failure;
        QVERIFY(!ReplaceFileAtomically(path, NewContent, &failure));
        QCOMPARE(QString::fromStdString(failure), reason);
        QCOMPARE(Entries(dir), before);
        // A folder has no content to read, and a dangling link reads as missing, so only the rows
        // with a real old file check its bytes.
        if (kind != "folder" && kind != "dangling link") {
            QCOMPARE(Content(path), Bytes(OldContent));
        }
    }

    // A catalogue kept elsewhere through a link (a synced folder) goes on
    // receiving the changes; the link is not replaced by a file.
    void linkIsFollowed() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("synced"));
        const std::string target = dir.filePath("synced/Psx.dat").toStdString();
        const std::string link = dir.filePath("Psx.dat").toStdString();
        QVERIFY(ReplaceFileAtomically(target, OldContent));
        QVERIFY(::symlink("synced/Psx.dat", link.c_str()) == 0);

        QVERIFY(ReplaceFileAtomically(link, NewContent));
        // The link itself is still a link afterwards, so the write went through it rather than
        // replacing it with a regular file.
        QVERIFY(QFileInfo(QString::fromStdString(link)).isSymLink());
        QCOMPARE(Content(target), Bytes(NewContent));
        QCOMPARE(QDir(dir.filePath("synced")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Psx.dat"});
    }

    // A write killed half-way leaves its temporary; the next replacement of
    // the file removes those of ended processes only.
    void staleTemporariesAreRemoved() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("Psx.dat").toStdString();
        QVERIFY(ReplaceFileAtomically(path, OldContent));
        // Temporaries are named after the target, then ".tmp", a process id and a counter. The
        // first name carries the id of a process that has ended, the second the parent's id, which
        // is still running, and the third has no number where the id would be.
        const std::string stale = "Psx.dat.tmp" + std::to_string(EndedProcess()) + ".3";
        const std::string running = "Psx.dat.tmp" + std::to_string(::getppid()) + ".0";
        const std::string other = "Psx.dat.tmpx.1";
        for (const auto& name : {stale, running, other}) {
            QVERIFY(ReplaceFileAtomically(dir.filePath(QString::fromStdString(name)).toStdString(),
                                          "x"));
        }
        QVERIFY(ReplaceFileAtomically(path, NewContent));
        // Only the ended process's temporary is gone; the running one and the unparseable one are
        // kept.
        QCOMPARE(Entries(dir), (std::vector<std::string>{"Psx.dat", running, other}));
    }

    void replacedFileKeepsItsMode() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("Musica.dat").toStdString();
        QVERIFY(ReplaceFileAtomically(path, OldContent));
        QVERIFY(::chmod(path.c_str(), 0640) == 0);
        QVERIFY(ReplaceFileAtomically(path, NewContent));
        // The replacement carries over the old file's 0640 rather than giving the new file a
        // default mode.
        QCOMPARE(ModeOf(path), mode_t(0640));
    }

    void missingDirectoryFails() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("nowhere/Psx.dat").toStdString();
        QVERIFY(!ReplaceFileAtomically(path, OldContent));
        // Failing because the folder is missing does not create that folder or the file.
        QVERIFY(!FileExists(path));
    }

    // Something there that cannot be read is an error, never an empty file.
    void unreadableIsAnError() {
        QTemporaryDir dir;
        // A folder read as a file throws TReadError instead of returning empty content.
        QVERIFY_THROWS_EXCEPTION(TReadError, ReadFileIfPresent(dir.path().toStdString()));
        const std::string link = dir.filePath("link").toStdString();
        QVERIFY(::symlink("missing", link.c_str()) == 0);
        QVERIFY_THROWS_EXCEPTION(TReadError, ReadFileIfPresent(link));
        // A dangling link throws, whereas a name with nothing at all behind it is simply absent.
        QVERIFY(!ReadFileIfPresent(dir.filePath("missing").toStdString()).has_value());
    }
};

// No application object is created; none of these tests needs one.
QTEST_APPLESS_MAIN(TestAtomicFile)
#include "test_atomic_file.moc"
