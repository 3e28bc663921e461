/*
 * Checks that each kind of title change made through TPlatformFile can be recorded in TUndoHistory
 * and taken back. Each test slot starts from a fresh temporary folder holding the raw Before text
 * as the PlayStation file, and Do applies one action and returns the TTitleChange to record. The
 * tests compare the titles read back, what Next reports, and what Undo returns. When another
 * writer has touched the file, Undo must throw TUndoConflictError and leave the bytes alone. The
 * history must also undo newest first, skip changes that changed nothing, and let the oldest
 * entries go past Depth.
 */
#include <QTemporaryDir>
#include <QTest>

#include "raw_file.h"
#include "store/errors.h"
#include "store/platform_file.h"
#include "store/title_change.h"

namespace {

constexpr TPlatform Platform = TPlatform::plPlayStation;

// Values that reading would change unless they are written back with care.
const TTitleRecord Zeta{"Zeta", " 2", "74", "\"No\"", "Pal", "copia, directa"};
const TTitleRecord Alfa{"Alfa", "1", "80", "Si", "Ntsc", ""};

// Zeta's keys come in a different order from Alfa's. Some of its values are quoted with inner
// quotes doubled, and its unquoted Minutos value ends in a blank that reading drops, so a
// write-back has to reproduce values that read back as the records above.
const std::string Before =
    "[Lista]\r\nZeta=\r\nAlfa=\r\n"
    "[Zeta]\r\nNombre=Zeta\r\nCategoria=\" 2\"\r\nDesarrollador=Pal\r\n"
    "Comentarios=copia, directa\r\nParche=\"\"No\"\"\r\nMinutos=74 \r\n"
    "[Alfa]\r\nNombre=Alfa\r\nCategoria=1\r\nDesarrollador=Ntsc\r\nComentarios=\r\n"
    "Parche=Si\r\nMinutos=80\r\n";

}  // namespace

enum class TAction { Delete, Add, AddOverExisting, Edit, Rename, RenameOntoAnother, CaseOnly };

Q_DECLARE_METATYPE(TAction)
Q_DECLARE_METATYPE(TTitleRecord)

class TitleChangeTest : public QObject {
    Q_OBJECT

    QTemporaryDir* dir_ = nullptr;
    TDataFolder Folder() const { return TDataFolder(dir_->path().toStdString()); }
    TPlatformFile File() const { return Folder().File(Platform); }
    // Sorted so that comparisons do not depend on the order titles are kept in the file; the check
    // against {Alfa, Zeta} relies on this.
    std::vector<TTitleRecord> Titles() const {
        std::vector<TTitleRecord> titles = File().ReadAllTitles("<missing>");
        SortByName(titles);
        return titles;
    }

    // Every edit starts from Zeta with only Others changed. A blank old name is how the add cases
    // ask ReplaceTitle for a new title. The delete names Zeta in upper case, and the table below
    // expects the change to keep that spelling while undo restores the stored one.
    TTitleChange Do(TAction action) {
        TTitleRecord edited = Zeta;
        edited.Others = "otra";
        switch (action) {
            case TAction::Delete:
                return File().DeleteTitle("ZETA");
            case TAction::Add:
                return File().ReplaceTitle(" ", {"Nuevo", "", "", "", "", "x"});
            case TAction::AddOverExisting:
                // The new title's name, Zeta, already exists, yet the change still counts as an
                // Add and undo must bring the original Zeta back.
                return File().ReplaceTitle(" ", edited);
            case TAction::Edit:
                return File().ReplaceTitle("Zeta", edited);
            case TAction::Rename:
                edited.Name = "Zeta 2";
                return File().ReplaceTitle("Zeta", edited);
            case TAction::RenameOntoAnother:
                // The new name differs from Alfa only in letter case; after undo both Alfa and
                // Zeta must read exactly as before.
                edited.Name = "alfa";
                return File().ReplaceTitle("Zeta", edited);
            case TAction::CaseOnly:
                edited.Name = "ZETA";
                return File().ReplaceTitle("Zeta", edited);
        }
        return {};
    }

  private slots:
    // A new folder per test slot, so every test starts from exactly Before and no test sees
    // another's changes.
    void init() {
        dir_ = new QTemporaryDir;
        WriteRaw(QString::fromStdString(File().Path()), Before);
    }
    void cleanup() { delete dir_; }

    void eachChangeIsTakenBackExactly_data() {
        QTest::addColumn<TAction>("action");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("restored");
        // Title is the name as the change asked for it, such as ZETA for the delete, while
        // restored is the stored name undo brings back; undoing an add restores no title, which
        // value_or turns into an empty string here.
        QTest::newRow("delete") << TAction::Delete << int(TChangeKind::Delete) << "ZETA"
                                << "Zeta";
        QTest::newRow("add") << TAction::Add << int(TChangeKind::Add) << "Nuevo"
                             << "";
        QTest::newRow("add over a title of that name")
            << TAction::AddOverExisting << int(TChangeKind::Add) << "Zeta"
            << "Zeta";
        QTest::newRow("edit") << TAction::Edit << int(TChangeKind::Edit) << "Zeta"
                              << "Zeta";
        QTest::newRow("rename") << TAction::Rename << int(TChangeKind::Edit) << "Zeta 2"
                                << "Zeta";
        QTest::newRow("rename onto another title")
            << TAction::RenameOntoAnother << int(TChangeKind::Edit) << "alfa"
            << "Zeta";
        QTest::newRow("letter case only") << TAction::CaseOnly << int(TChangeKind::Edit) << "ZETA"
                                          << "Zeta";
    }

    void eachChangeIsTakenBackExactly() {
        QFETCH(TAction, action);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, restored);
        const std::vector<TTitleRecord> before = Titles();
        QCOMPARE(before, (std::vector<TTitleRecord>{Alfa, Zeta}));
        TUndoHistory history;
        history.Record(Do(action));
        QVERIFY(Titles() != before);
        QCOMPARE(int(history.Next()->Kind), kind);
        QCOMPARE(QString::fromStdString(history.Next()->Title), title);
        QCOMPARE(history.Next()->Platform, Platform);

        // Undo both writes the old values back and removes the entry, so afterwards Next is null.
        const TTitleChange undone = history.Undo(Folder()).Change;
        QCOMPARE(Titles(), before);
        QCOMPARE(QString::fromStdString(undone.RestoredTitle().value_or("")), restored);
        QCOMPARE(history.Next(), nullptr);
    }

    // Another program changed a title the change touched: nothing is written
    // and the change is forgotten.
    void refusedWhenTheFileChangedUnderIt_data() {
        QTest::addColumn<TAction>("action");
        QTest::addColumn<TTitleRecord>("since");  // written after the change; no name: deleted
        TTitleRecord otherValue = Zeta;
        otherValue.Others = "cambiada";
        QTest::newRow("deleted title added again") << TAction::Delete << Zeta;
        QTest::newRow("added title edited")
            << TAction::Add << TTitleRecord{"Nuevo", "1", "", "", "", ""};
        QTest::newRow("edited title edited again") << TAction::Edit << otherValue;
        QTest::newRow("edited title deleted")
            << TAction::Edit << TTitleRecord{"", "", "", "", "", ""};
        QTest::newRow("renamed: the old name back") << TAction::Rename << Zeta;
    }

    void refusedWhenTheFileChangedUnderIt() {
        QFETCH(TAction, action);
        QFETCH(TTitleRecord, since);
        TUndoHistory history;
        // An unrelated earlier change. After the refused undo, Next must name Otro, which shows
        // that only the conflicting entry was dropped.
        history.Record(File().ReplaceTitle(" ", {"Otro", "", "", "", "", ""}));
        history.Record(Do(action));
        // A nameless since stands for deleting Zeta; any other since is written as a title under
        // its own name.
        if (since.Name.empty()) {
            File().DeleteTitle("Zeta");
        } else {
            File().WriteTitle(since);
        }
        // Bytes after the outside change; the refused undo must leave them exactly so.
        const std::optional<std::string> changed = ReadRaw(QString::fromStdString(File().Path()));

        QVERIFY_THROWS_EXCEPTION(TUndoConflictError, history.Undo(Folder()));
        QCOMPARE(ReadRaw(QString::fromStdString(File().Path())), changed);
        QCOMPARE(QString::fromStdString(history.Next()->Title), QStringLiteral("Otro"));
    }

    void stepsBackInOrder() {
        TUndoHistory history;
        const std::vector<TTitleRecord> before = Titles();
        history.Record(Do(TAction::Delete));
        history.Record(Do(TAction::Add));
        history.Record(File().ReplaceTitle("Alfa", {"Beta", "", "", "", "", ""}));
        history.Record(File().DeleteTitle("Nadie"));  // changed nothing: not kept
        QCOMPARE(QString::fromStdString(history.Next()->Title), QStringLiteral("Beta"));
        // Newest first: the rename reports its new name Beta, then the add, then the delete under
        // the name it was asked with.
        for (const char* title : {"Beta", "Nuevo", "ZETA"}) {
            QCOMPARE(QString::fromStdString(history.Undo(Folder()).Change.Title), QString(title));
        }
        QCOMPARE(Titles(), before);
        QCOMPARE(history.Next(), nullptr);
        // Undo on an empty history throws TInputError.
        QVERIFY_THROWS_EXCEPTION(TInputError, history.Undo(Folder()));
    }

    void theOldestGoBeyondTheDepth() {
        TUndoHistory history;
        // One add more than the history keeps, named T0 up to T followed by Depth.
        const std::size_t made = TUndoHistory::Depth + 1;
        for (std::size_t i = 0; i < made; ++i) {
            history.Record(File().ReplaceTitle(" ", {"T" + std::to_string(i), "", "", "", "", ""}));
        }
        for (std::size_t i = 0; i < TUndoHistory::Depth; ++i) {
            history.Undo(Folder());
        }
        QCOMPARE(history.Next(), nullptr);
        // Only T0's add was pushed out of the history, so T0 stays in the file, listed after the
        // two titles Before holds.
        QCOMPARE(File().ListTitles(), (std::vector<std::string>{"Zeta", "Alfa", "T0"}));
    }
};

QTEST_APPLESS_MAIN(TitleChangeTest)
#include "test_title_change.moc"
