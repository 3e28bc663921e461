/*
 * Tests for choosing and entering the data folder. TakeDataFolderOption reads --user-data or
 * --data-dir at a position in the words, fills a TDataFolderChoice and returns how many words it
 * used, throwing on a missing value or a second choice. UserDataFolder builds the per-user path
 * from XDG_DATA_HOME, or from the home folder when that value is unset, empty or relative.
 * EnterDataFolder makes the current directory the chosen folder, creating a per-user one
 * privately. Since the current directory and environment are process-wide, init and cleanup
 * restore the directory around each test, and TEnvironment restores a variable when a test's scope
 * ends.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "store/data_folder_choice.h"

using TKind = TDataFolderChoice::TKind;
Q_DECLARE_METATYPE(TKind)

namespace {

// TakeDataFolderOption takes std::string words, so the QStringList rows are converted.
std::vector<std::string> Words(const QStringList& words) {
    std::vector<std::string> result;
    for (const QString& word : words) {
        result.push_back(word.toStdString());
    }
    return result;
}

// Sets an environment variable (a null value unsets it) for one test and
// puts the old value back.
class TEnvironment {
  public:
    // The old value and whether the variable was set are both kept, so an unset variable is not
    // restored as an empty one.
    TEnvironment(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    ~TEnvironment() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

  private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

}  // namespace

class TestDataFolderChoice : public QObject {
    Q_OBJECT

  private slots:
    // EnterDataFolder changes the process's current directory; it is put back after every test.
    void init() { previous_ = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(previous_); }

    void options_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("taken");  // -1: refused
        QTest::addColumn<TKind>("kind");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("error");

        // --user-data uses one word; the command after it is left for the caller.
        QTest::newRow("per-user") << QStringList{"--user-data", "list"} << 1 << TKind::PerUser << ""
                                  << "";
        QTest::newRow("folder as the next word")
            << QStringList{"--data-dir", "a b", "list"} << 2 << TKind::Given << "a b"
            << "";
        QTest::newRow("folder after =")
            << QStringList{"--data-dir=/x/y"} << 1 << TKind::Given << "/x/y"
            << "";
        // The word after --data-dir is always the folder, even if it looks like an option.
        QTest::newRow("a folder named like an option")
            << QStringList{"--data-dir", "--help"} << 2 << TKind::Given << "--help"
            << "";
        // Options are only read at the given position, so a leading command takes nothing and
        // leaves the default kind.
        QTest::newRow("a command")
            << QStringList{"list", "--user-data"} << 0 << TKind::CurrentDirectory << ""
            << "";
        // Only exact option names match; a longer word is not an option.
        QTest::newRow("an option that only begins alike")
            << QStringList{"--data-dirs", "x"} << 0 << TKind::CurrentDirectory << ""
            << "";
        QTest::newRow("no folder after the option")
            << QStringList{"--data-dir"} << -1 << TKind::CurrentDirectory << ""
            << "Option --data-dir needs a folder";
        // An empty value after = is refused just like no value at all.
        QTest::newRow("an empty folder")
            << QStringList{"--data-dir="} << -1 << TKind::CurrentDirectory << ""
            << "Option --data-dir needs a folder";
    }
    void options() {
        QFETCH(QStringList, words);
        QFETCH(int, taken);
        QFETCH(TKind, kind);
        QFETCH(QString, directory);
        QFETCH(QString, error);
        TDataFolderChoice choice;
        try {
            // Rows expecting -1 must reach the catch; returning a count instead fails this
            // compare.
            QCOMPARE(int(TakeDataFolderOption(Words(words), 0, choice)), taken);
            QCOMPARE(choice.Kind, kind);
            QCOMPARE(QString::fromStdString(choice.Directory), directory);
        } catch (const TDataFolderOptionError& refused) {
            QCOMPARE(taken, -1);
            QCOMPARE(QString(refused.what()), error);
        }
    }

    void aSecondChoiceIsRefused_data() {
        QTest::addColumn<QStringList>("words");
        QTest::newRow("both") << QStringList{"--user-data", "--data-dir", "x"};
        QTest::newRow("two folders") << QStringList{"--data-dir=x", "--data-dir=y"};
        QTest::newRow("per-user twice") << QStringList{"--user-data", "--user-data"};
    }
    void aSecondChoiceIsRefused() {
        QFETCH(QStringList, words);
        TDataFolderChoice choice;
        // The first call fills the choice; reading again at the next position must throw because a
        // choice is already made.
        const std::size_t first = TakeDataFolderOption(Words(words), 0, choice);
        QVERIFY_THROWS_EXCEPTION(TDataFolderOptionError,
                                 TakeDataFolderOption(Words(words), first, choice));
    }

    void userDataFolder_data() {
        QTest::addColumn<QByteArray>("xdgDataHome");  // null: unset
        QTest::addColumn<QString>("folder");
        QTest::newRow("the variable") << QByteArray("/data") << "/data/discotario";
        // A trailing slash does not double the separator.
        QTest::newRow("the variable ending in a slash")
            << QByteArray("/data/") << "/data/discotario";
        QTest::newRow("unset") << QByteArray() << "/home/ana/.local/share/discotario";
        QTest::newRow("empty") << QByteArray("") << "/home/ana/.local/share/discotario";
        // A relative value is ignored and the home folder is used instead.
        QTest::newRow("relative, so invalid")
            << QByteArray("data") << "/home/ana/.local/share/discotario";
    }
    void userDataFolder() {
        QFETCH(QByteArray, xdgDataHome);
        QFETCH(QString, folder);
        QCOMPARE(QString::fromStdString(UserDataFolder(
                     xdgDataHome.isNull() ? nullptr : xdgDataHome.constData(), "/home/ana")),
                 folder);
    }

    // The folder and the missing ones above it are the user's alone, whatever
    // the umask lets through.
    void thePerUserFolderIsCreatedPrivate() {
        QTemporaryDir base;
        const TEnvironment xdg("XDG_DATA_HOME", (base.path() + "/new/share").toUtf8());
        // With umask 0 a directory made with open modes would come out open, so 0700 shows
        // EnterDataFolder sets the modes itself.
        const mode_t umaskBefore = ::umask(0);

        EnterDataFolder({TKind::PerUser, {}});
        ::umask(umaskBefore);

        const QString folder = base.path() + "/new/share/discotario";
        QCOMPARE(QDir::currentPath(), folder);
        for (const QString& created : {folder, base.path() + "/new/share", base.path() + "/new"}) {
            struct stat status = {};
            QCOMPARE(::stat(QFile::encodeName(created).constData(), &status), 0);
            // 07777 keeps the permission and special bits and drops the file-type bits.
            QCOMPARE(status.st_mode & 07777, mode_t(0700));
        }
        EnterDataFolder({TKind::PerUser, {}});  // found again, not an error
        QCOMPARE(QDir::currentPath(), folder);
    }

    void theHomeFolderServesWithoutTheVariable() {
        QTemporaryDir home;
        // Unsetting the variable makes the home folder the only source.
        const TEnvironment xdg("XDG_DATA_HOME", QByteArray());
        const TEnvironment homeVariable("HOME", home.path().toUtf8());
        EnterDataFolder({TKind::PerUser, {}});
        QCOMPARE(QDir::currentPath(), home.path() + "/.local/share/discotario");
    }

    void aGivenFolderIsEntered() {
        QTemporaryDir folder;
        EnterDataFolder({TKind::Given, folder.path().toStdString()});
        QCOMPARE(QDir::currentPath(), folder.path());
        // A default choice keeps the current directory where it is.
        EnterDataFolder({});
        QCOMPARE(QDir::currentPath(), folder.path());
    }

    void anUnusableFolderIsRefused_data() {
        QTest::addColumn<TKind>("kind");
        QTest::addColumn<QString>("folder");  // below the scratch folder
        QTest::addColumn<QString>("error");   // after "Cannot use the data folder <path>: "
        QTest::newRow("missing") << TKind::Given << "missing"
                                 << "No such file or directory";
        QTest::newRow("a file") << TKind::Given << "file"
                                << "Not a directory";
        QTest::newRow("per-user below a file") << TKind::PerUser << "file/share"
                                               << "Not a directory";
    }
    void anUnusableFolderIsRefused() {
        QFETCH(TKind, kind);
        QFETCH(QString, folder);
        QFETCH(QString, error);
        QTemporaryDir scratch;
        // Opening for writing creates a regular file, so paths through it are not directories.
        QFile file(scratch.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString path = scratch.filePath(folder);
        // Also points per-user rows at this path, so the per-user row ends up below the regular
        // file.
        const TEnvironment xdg("XDG_DATA_HOME", path.toUtf8());
        // For per-user rows the message names the subfolder appended to the path.
        const QString shown = kind == TKind::PerUser ? path + "/discotario" : path;

        try {
            EnterDataFolder({kind, path.toStdString()});
            QFAIL("entered an unusable folder");
        } catch (const TDataFolderError& refused) {
            QCOMPARE(QString(refused.what()), "Cannot use the data folder " + shown + ": " + error);
        }
        // A refused folder leaves the current directory unchanged.
        QCOMPARE(QDir::currentPath(), previous_);
    }

  private:
    QString previous_;
};

QTEST_GUILESS_MAIN(TestDataFolderChoice)
#include "test_data_folder_choice.moc"
