/*
 * Checks TPlatformFile, which reads and writes one platform's data file. The file is an INI-like
 * text in CR LF lines: a [Lista] section names each title, and each title has a section holding
 * Nombre, Categoria, Desarrollador, Comentarios, Parche and Minutos. Every test runs in a new
 * temporary directory made current, because a default TDataFolder resolves paths from the current
 * directory. Each step builds a new TPlatformFile through File(). Fixtures written with LF become
 * CR LF through Crlf, and Stored reports an absent file as <missing>, the same text rows use to
 * ask for no file.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "replace_steps.h"
#include "store/atomic_file.h"
#include "store/collation.h"
#include "store/cp1252.h"
#include "store/data_folder.h"
#include "store/errors.h"
#include "store/platform_file.h"
#include "store/posix_file.h"
#include "store/profile_text.h"

namespace {

// Fixtures are written with "\n"; the files hold CR LF.
QByteArray Crlf(QByteArray text) {
    // Replaces every LF, so a fixture must not already hold CR LF or it would end up with CR CR
    // LF.
    return text.replace("\n", "\r\n");
}

// Takes exactly size() bytes, so accented single-byte names and an embedded NUL compare as raw
// bytes.
QByteArray Bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// toStdString copies by length, so a NUL inside a value survives.
std::string Std(const QByteArray& bytes) {
    return bytes.toStdString();
}

// Arguments follow TTitleRecord's field order. ExampleFile shows where Carreras lands: cds in
// Categoria, minutes in Minutos, crack in Parche, format in Desarrollador and others in
// Comentarios.
TTitleRecord Record(const char* name, const char* cds, const char* minutes, const char* crack,
                    const char* format, const char* others) {
    return TTitleRecord{name, cds, minutes, crack, format, others};
}

// The blank after 74 is written as given and trimmed on reading, as readsTheExample shows.
const TTitleRecord Carreras = Record("Carreras 2", "2", "74 ", "No", "Pal", "copia directa");
const TTitleRecord Aventura = Record("Aventura", "1", "80 ", "Si", "Ntsc", "");

// The bytes that writing Carreras and then Aventura into a new file must give: list lines first,
// then each section with its keys in writing order.
const QByteArray ExampleFile = Crlf(
    "[Lista]\n"
    "Carreras 2=\n"
    "Aventura=\n"
    "[Carreras 2]\n"
    "Nombre=Carreras 2\n"
    "Categoria=2\n"
    "Desarrollador=Pal\n"
    "Comentarios=copia directa\n"
    "Parche=No\n"
    "Minutos=74 \n"
    "[Aventura]\n"
    "Nombre=Aventura\n"
    "Categoria=1\n"
    "Desarrollador=Ntsc\n"
    "Comentarios=\n"
    "Parche=Si\n"
    "Minutos=80 \n");

// Header and Nombre are passed separately because they can differ, for instance after a rename in
// another letter case. The values are LF fixture lines placed after Nombre.
QByteArray TitleSection(const QByteArray& header, const QByteArray& nombre, const char* values) {
    return "[" + header + "]\r\nNombre=" + nombre + "\r\n" + Crlf(values);
}

}  // namespace

Q_DECLARE_METATYPE(TTitleRecord)
Q_DECLARE_METATYPE(std::vector<TTitleRecord>)

class TestPlatformFile : public QObject {
    Q_OBJECT

    QTemporaryDir* dir_ = nullptr;

    // Relative to the current directory, which init points at the test's temporary directory.
    static QString FilePath() {
        return QString::fromStdString(TDataFolder().PathOf(TPlatform::plPlayStation));
    }

    // Writes raw bytes with no line-end change. A failed QVERIFY returns from this helper only, so
    // the failure is reported and the calling test continues.
    static void Store(const QByteArray& bytes) {
        QFile file(FilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Returns <missing> when the file cannot be opened, matching the text rows use for no file.
    static QByteArray Stored() {
        QFile file(FilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            return "<missing>";
        }
        return file.readAll();
    }

    // A new object for each call, so a test never reuses one instance between its steps.
    static TPlatformFile File() { return TDataFolder().File(TPlatform::plPlayStation); }

  private slots:
    void init() {
        dir_ = new QTemporaryDir;
        // The data file's path follows the current directory, so switching it here puts every file
        // in this test's fresh directory.
        QVERIFY(QDir::setCurrent(dir_->path()));
    }

    void cleanup() {
        // Clears any failure a test left armed and gives back the write permission that
        // readOnlyFileIsNotWritten took away.
        FailNextReplaceAt(std::nullopt);
        ::chmod(FilePath().toLocal8Bit().constData(), 0644);
        delete dir_;
    }

    void pathFollowsTheCurrentDirectory() {
        // The path is built from the current directory at the moment of the call.
        QCOMPARE(QString::fromStdString(File().Path()), QDir(dir_->path()).filePath("Psx.dat"));
        QTemporaryDir other;
        QVERIFY(QDir::setCurrent(other.path()));
        // Compared with canonicalPath, so any symbolic links in the temporary path are resolved
        // the same way CurrentDirectory resolves them.
        QCOMPARE(QString::fromStdString(CurrentDirectory()), QDir(other.path()).canonicalPath());
        QCOMPARE(QString::fromStdString(TDataFolder().File(TPlatform::plDvd).Path()),
                 QDir(other.path()).canonicalPath() + "/Dvd.dat");
    }

    void writesTheExampleByteForByte() {
        // Two writes into a file that does not exist yet must give ExampleFile byte for byte.
        File().WriteTitle(Carreras);
        File().WriteTitle(Aventura);
        QCOMPARE(Stored(), ExampleFile);
    }

    void readsTheExample() {
        Store(ExampleFile);
        QCOMPARE(File().ListTitles(), (std::vector<std::string>{"Carreras 2", "Aventura"}));
        // The name is matched ignoring letter case and is returned as asked; the values lose their
        // trailing blanks.
        QCOMPARE(File().ReadTitle("carreras 2", "No encontrado!"),
                 Record("carreras 2", "2", "74", "No", "Pal", "copia directa"));
        QCOMPARE(File().ReadTitle("Aventura", "No encontrado!"),
                 Record("Aventura", "1", "80", "Si", "Ntsc", ""));
    }

    // Each row: the file before, one WriteTitle, the file after.
    void writeTitle_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<TTitleRecord>("record");
        QTest::addColumn<QByteArray>("after");

        const char* zeldaValues =
            "Categoria=1\nDesarrollador=Pal\nComentarios=\nParche=No\nMinutos=74 \n";
        const TTitleRecord zelda = Record("Zelda", "1", "74 ", "No", "Pal", "");

        // A missing file is created holding a list section and the title's section.
        QTest::newRow("new file") << QByteArray("<missing>") << zelda
                                  << "[Lista]\r\nZelda=\r\n" +
                                         TitleSection("Zelda", "Zelda", zeldaValues);
        // The list line and the header keep their old spelling; only Nombre and the values change.
        QTest::newRow("same name in other letter case updates in place")
            << "[Lista]\r\nZelda=\r\n" + TitleSection("Zelda", "Zelda", zeldaValues)
            << Record("ZELDA", "2", "80 ", "Si", "Ntsc", "otra")
            << "[Lista]\r\nZelda=\r\n" +
                   TitleSection("Zelda", "ZELDA",
                                "Categoria=2\nDesarrollador=Ntsc\nComentarios=otra\nParche=Si\n"
                                "Minutos=80 \n");
        // Case-insensitive matching also covers single-byte accented letters.
        QTest::newRow("accented name in other letter case")
            << Crlf("[Lista]\nCanci\xF3n=\n[Canci\xF3n]\nNombre=Canci\xF3n\n")
            << Record("CANCI\xD3N", "", "", "", "", "")
            << Crlf(
                   "[Lista]\nCanci\xF3n=\n[Canci\xF3n]\nNombre=CANCI\xD3N\nCategoria=\n"
                   "Desarrollador=\nComentarios=\nParche=\nMinutos=\n");
        // The existing list line is found and left alone, and the new section is appended after
        // everything else.
        QTest::newRow("listed title without section gets one at the end")
            << Crlf("[Lista]\nZelda=\nOtro=\n") << zelda
            << "[Lista]\r\nZelda=\r\nOtro=\r\n" + TitleSection("Zelda", "Zelda", zeldaValues);
        // Parche is overwritten where it stands. The keys the section lacks follow it in writing
        // order, still before the next section.
        QTest::newRow("missing keys go to the end of their section")
            << Crlf("[Lista]\nZelda=\n[Zelda]\nParche=Si\n[Otro]\nNombre=Otro\n") << zelda
            << Crlf(
                   "[Lista]\nZelda=\n[Zelda]\nParche=No\nNombre=Zelda\nCategoria=1\n"
                   "Desarrollador=Pal\nComentarios=\nMinutos=74 \n[Otro]\nNombre=Otro\n");
        // Lines match after trimming and ignoring case, but keep their own spelling. The list
        // line's value is emptied, so its trailing blank goes.
        QTest::newRow("existing line keeps its key as written")
            << Crlf("[lista]\n  zelda  = \n[ ZELDA ]\n  parche =Si\n") << zelda
            << Crlf(
                   "[lista]\n  zelda  =\n[ ZELDA ]\n  parche =No\nNombre=Zelda\nCategoria=1\n"
                   "Desarrollador=Pal\nComentarios=\nMinutos=74 \n");
        // The list key and the header use the trimmed name, while Nombre keeps the blanks as
        // typed.
        QTest::newRow("name stored without its blanks, Nombre as typed")
            << QByteArray("<missing>") << Record("  Zelda ", "1", "74 ", "No", "Pal", "")
            << "[Lista]\r\nZelda=\r\n" + TitleSection("Zelda", "  Zelda ", zeldaValues);
        // A new list line goes after the last existing list line, and the other section's bytes
        // are kept unchanged.
        QTest::newRow("other titles keep their bytes, trailing blanks included")
            << Crlf("[Lista]\nOtro=\n[Otro]\nMinutos=80 \nComentarios=  dos  \n") << zelda
            << Crlf("[Lista]\nOtro=\nZelda=\n[Otro]\nMinutos=80 \nComentarios=  dos  \n") +
                   TitleSection("Zelda", "Zelda", zeldaValues);
        // The new list line goes before the blank line that ends the list, not after it.
        QTest::newRow("blank lines between sections stay between them")
            << Crlf("[Lista]\nOtro=\n\n[Otro]\nNombre=Otro\n\n") << zelda
            << Crlf("[Lista]\nOtro=\nZelda=\n\n[Otro]\nNombre=Otro\n\n") +
                   TitleSection("Zelda", "Zelda", zeldaValues);
        // Every line is rewritten with CR LF, including the last one, which had no line end.
        QTest::newRow("file edited by hand with LF only is written with CR LF")
            << QByteArray("[Lista]\nOtro=\n[Otro]\nNombre=Otro") << zelda
            << Crlf("[Lista]\nOtro=\nZelda=\n[Otro]\nNombre=Otro\n") +
                   TitleSection("Zelda", "Zelda", zeldaValues);
        // Only the first matching section is updated; the later one stays as it was.
        QTest::newRow("duplicated section: the first one is written")
            << Crlf("[Lista]\nZelda=\n[Zelda]\nParche=Si\n[zelda]\nParche=Si\n") << zelda
            << Crlf(
                   "[Lista]\nZelda=\n[Zelda]\nParche=No\nNombre=Zelda\nCategoria=1\n"
                   "Desarrollador=Pal\nComentarios=\nMinutos=74 \n[zelda]\nParche=Si\n");
        // Lines before the list and lines without = inside it survive, and the new list line
        // follows them.
        QTest::newRow("comment lines and lines without = are kept")
            << Crlf("; catalogo\n[Lista]\nsuelta\n") << zelda
            << Crlf("; catalogo\n[Lista]\nsuelta\nZelda=\n") +
                   TitleSection("Zelda", "Zelda", zeldaValues);
        // A ] inside a name is stored in the header as is.
        QTest::newRow("name holding ]")
            << QByteArray("<missing>") << Record("A]B", "1", "74 ", "No", "Pal", "")
            << "[Lista]\r\nA]B=\r\n" + TitleSection("A]B", "A]B", zeldaValues);
    }

    void writeTitle() {
        QFETCH(QByteArray, before);
        QFETCH(TTitleRecord, record);
        QFETCH(QByteArray, after);
        // Store is skipped for <missing>, so the write starts without a file.
        if (before != "<missing>") {
            Store(before);
        }
        File().WriteTitle(record);
        QCOMPARE(Stored(), after);
    }

    // Each row: a file, a name asked for with the default "No encontrado!",
    // and the five fields read: CdCount, CdMinutes, Crack, ColourFormat, Others.
    void readTitle_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QStringList>("fields");
        // All five fields read the default, because the title has no section to read from.
        const QStringList missing(5, "No encontrado!");

        QTest::newRow("missing file") << QByteArray("<missing>") << QByteArray("Zelda") << missing;
        QTest::newRow("listed without section")
            << Crlf("[Lista]\nZelda=\n") << QByteArray("Zelda") << missing;
        // A key that is present with an empty value reads as empty, not as the default.
        QTest::newRow("empty value is not the default")
            << Crlf("[Zelda]\nCategoria=\nMinutos=\nParche=\nDesarrollador=\nComentarios=\n")
            << QByteArray("Zelda") << QStringList(5, "");
        // Blanks and tabs around a value are dropped while inner ones are kept. Desarrollador is
        // absent, so it reads the default.
        QTest::newRow("values read without blanks around them")
            << Crlf("[Zelda]\nCategoria= 2\nMinutos=80 \nParche=\tSi\t\nComentarios=  a  b  \n")
            << QByteArray("Zelda") << QStringList{"2", "80", "Si", "No encontrado!", "a  b"};
        // Quotes go only when the same kind opens and closes the value. '74 ' gives 74 with its
        // blank kept; a double quote closed by a single one stays; so does a lone quote. Trimming
        // comes first, so the blanks around the quoted Pal do not stop the stripping.
        QTest::newRow("quotes stripped in matching pairs only")
            << Crlf(
                   "[Zelda]\nCategoria=\"2\"\nMinutos='74 '\nParche=\"Si'\n"
                   "Desarrollador= \"Pal\" \nComentarios=\"\n")
            << QByteArray("Zelda") << QStringList{"2", "74 ", "\"Si'", "Pal", "\""};
        // The header [  zelda ] matches the asked name after both are trimmed and case is ignored.
        QTest::newRow("section and keys in any letter case, with blanks")
            << Crlf("[  zelda ]\n CATEGORIA = 3\nminutos=74\n") << QByteArray(" ZELDA  ")
            << QStringList{"3", "74", "No encontrado!", "No encontrado!", "No encontrado!"};
        // Only the first = separates the key from the value.
        QTest::newRow("value holds everything after the first =")
            << Crlf("[Zelda]\nComentarios=a=b=c\n") << QByteArray("Zelda")
            << QStringList{"No encontrado!", "No encontrado!", "No encontrado!", "No encontrado!",
                           "a=b=c"};
        // Reading stops at the first matching section. Its first Categoria wins, and the Minutos
        // of the second section is never seen.
        QTest::newRow("first of duplicated sections and keys wins")
            << Crlf("[Zelda]\nCategoria=1\nCategoria=2\n[Zelda]\nCategoria=3\nMinutos=80\n")
            << QByteArray("Zelda")
            << QStringList{"1", "No encontrado!", "No encontrado!", "No encontrado!",
                           "No encontrado!"};
        // LF-only lines, blank lines and a last line without a line end all read.
        QTest::newRow("LF only and blank lines")
            << QByteArray("\n[Lista]\nZelda=\n\n[Zelda]\n\nCategoria=4\n\nMinutos=74")
            << QByteArray("Zelda")
            << QStringList{"4", "74", "No encontrado!", "No encontrado!", "No encontrado!"};
        // A section ends at the next header, so the Categoria under Otro does not belong to Zelda.
        QTest::newRow("keys of the next section are not read")
            << Crlf("[Zelda]\n[Otro]\nCategoria=9\n") << QByteArray("Zelda") << missing;
        // A line starting with ; is a comment even when it looks like a key.
        QTest::newRow("comment is no key")
            << Crlf("[Zelda]\n;Categoria=9\n") << QByteArray("Zelda") << missing;
        QTest::newRow("accented name in other letter case")
            << Crlf(
                   "[\xC1GUILA \xD1"
                   "AND\xDA]\nCategoria=1\n")
            << QByteArray(
                   "\xE1guila \xF1"
                   "and\xFA")
            << QStringList{"1", "No encontrado!", "No encontrado!", "No encontrado!",
                           "No encontrado!"};
    }

    void readTitle() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, name);
        QFETCH(QStringList, fields);
        if (file != "<missing>") {
            Store(file);
        }
        // The record carries the name as asked, not as the file spells it.
        const TTitleRecord record = File().ReadTitle(Std(name), "No encontrado!");
        QCOMPARE(Bytes(record.Name), name);
        const QStringList read{
            QString::fromStdString(record.CdCount), QString::fromStdString(record.CdMinutes),
            QString::fromStdString(record.Crack), QString::fromStdString(record.ColourFormat),
            QString::fromStdString(record.Others)};
        QCOMPARE(read, fields);

        // The one-scan look-up of a listed title reads the same.
        const std::string listed =
            "[Lista]\r\n" + Std(name) + "=\r\n" + (file == "<missing>" ? "" : Std(file));
        // A list naming the title is placed before the file's bytes. FindListedTitle then answers
        // even for a title with no section, with the name trimmed. With the name put back as
        // asked, the result equals TProfileIndex's look-up with an empty default.
        std::optional<TTitleRecord> found = FindListedTitle(listed, Std(name));
        QVERIFY(found);
        QCOMPARE(Bytes(found->Name), Bytes(TrimBlanks(Std(name))));
        found->Name = Std(name);
        QCOMPARE(*found, TProfileIndex(listed).Title(Std(name), ""));
        // A name the text does not list gives no record at all.
        QCOMPARE(FindListedTitle(file == "<missing>" ? "" : Std(file), "Nadie"), std::nullopt);
    }

    void listTitles_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<QByteArray>>("titles");
        // A missing file, a file without a list section and an empty list all give no titles.
        QTest::newRow("missing file") << QByteArray("<missing>") << QList<QByteArray>{};
        QTest::newRow("no list section") << Crlf("[Zelda]\nNombre=Zelda\n") << QList<QByteArray>{};
        QTest::newRow("empty list")
            << Crlf("[Lista]\n[Zelda]\nNombre=Zelda\n") << QList<QByteArray>{};
        // Names keep their letter case and file order but lose surrounding blanks, and anything
        // after = is ignored. [LISTA] counts as the list.
        QTest::newRow("as written, file order, without blanks")
            << Crlf("[LISTA]\n  zelda  =\nCanci\xF3n=\nAbba=x\n")
            << QList<QByteArray>{"zelda", "Canci\xF3n", "Abba"};
        QTest::newRow("comments and lines without = are no titles")
            << Crlf("[Lista]\n;Zelda=\nsuelta\nAbba=\n") << QList<QByteArray>{"Abba"};
        // A second list section in another letter case adds nothing.
        QTest::newRow("only the first list section")
            << Crlf("[Lista]\nAbba=\n[Abba]\n[lista]\nZelda=\n") << QList<QByteArray>{"Abba"};
        // A name holding = is cut at the first one.
        QTest::newRow("name holding = lists up to it")
            << Crlf("[Lista]\nA=B=\n") << QList<QByteArray>{"A"};
        // A blank line between list lines does not end the list here, and a last line without a
        // line end still counts.
        QTest::newRow("LF only, no final line end")
            << QByteArray("[Lista]\nAbba=\n\nZelda=") << QList<QByteArray>{"Abba", "Zelda"};
    }

    void listTitles() {
        QFETCH(QByteArray, file);
        QFETCH(QList<QByteArray>, titles);
        if (file != "<missing>") {
            Store(file);
        }
        QList<QByteArray> listed;
        for (const auto& name : File().ListTitles()) {
            listed.append(Bytes(name));
        }
        QCOMPARE(listed, titles);
    }

    // Each row: a file, one DeleteTitle, the file after.
    void deleteTitle_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("after");
        // Both the title's section and its list line go; the rest keeps its bytes.
        QTest::newRow("section, then list key")
            << ExampleFile << QByteArray("Carreras 2")
            << Crlf(
                   "[Lista]\nAventura=\n[Aventura]\nNombre=Aventura\nCategoria=1\n"
                   "Desarrollador=Ntsc\nComentarios=\nParche=Si\nMinutos=80 \n");
        // The name is trimmed and compared ignoring letter case.
        QTest::newRow("other letter case and blanks")
            << ExampleFile << QByteArray("  AVENTURA ")
            << Crlf(
                   "[Lista]\nCarreras 2=\n[Carreras 2]\nNombre=Carreras 2\nCategoria=2\n"
                   "Desarrollador=Pal\nComentarios=copia directa\nParche=No\nMinutos=74 \n");
        // The [Lista] header stays even when no title is left.
        QTest::newRow("last title leaves an empty list")
            << Crlf("[Lista]\nZelda=\n[Zelda]\nNombre=Zelda\n") << QByteArray("zelda")
            << Crlf("[Lista]\n");
        // Everything from the title's header to the next header goes, blank lines and a comment
        // included. The blank line after the list survives.
        QTest::newRow("section removed up to the next header, blank lines included")
            << Crlf("[Lista]\nZelda=\nAbba=\n\n[Zelda]\nNombre=Zelda\n\n;nota\n[Abba]\n")
            << QByteArray("Zelda") << Crlf("[Lista]\nAbba=\n\n[Abba]\n");
        // Every matching list line and every matching section goes, not only the first.
        QTest::newRow("duplicates all go")
            << Crlf("[Lista]\nZelda=\nzelda=\n[Zelda]\n[Abba]\n[ZELDA]\nNombre=Z\n")
            << QByteArray("Zelda") << Crlf("[Lista]\n[Abba]\n");
        // With nothing to remove there is no write, so the LF-only bytes are not turned into CR
        // LF.
        QTest::newRow("missing title leaves the bytes alone")
            << QByteArray("[Lista]\nAbba=\n") << QByteArray("Zelda")
            << QByteArray("[Lista]\nAbba=\n");
        // A blank or empty name matches no title.
        QTest::newRow("blank name leaves every title")
            << ExampleFile << QByteArray(" ") << ExampleFile;
        QTest::newRow("empty name leaves every title")
            << ExampleFile << QByteArray() << ExampleFile;
        // Deleting lista does not remove the list section itself.
        QTest::newRow("the list itself is no title")
            << ExampleFile << QByteArray("lista") << ExampleFile;
        // No file is created by deleting from a missing one.
        QTest::newRow("missing file stays missing")
            << QByteArray("<missing>") << QByteArray("Zelda") << QByteArray("<missing>");
    }

    void deleteTitle() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, after);
        if (before != "<missing>") {
            Store(before);
        }
        File().DeleteTitle(Std(name));
        QCOMPARE(Stored(), after);
    }

    // An edited save: its list line moves to the end of the list and its
    // section to the end of the file.
    void deleteThenWriteMovesTheTitleToTheEnd() {
        Store(ExampleFile);
        TTitleRecord edited = Carreras;
        edited.Name = "CARRERAS 2";
        // Deleting and then writing gives the edited title a new list line at the end of the list
        // and a new section at the end of the file, both in its new spelling.
        File().DeleteTitle("Carreras 2");
        File().WriteTitle(edited);
        const QByteArray expected = Crlf(
            "[Lista]\nAventura=\nCARRERAS 2=\n[Aventura]\nNombre=Aventura\nCategoria=1\n"
            "Desarrollador=Ntsc\nComentarios=\nParche=Si\nMinutos=80 \n[CARRERAS 2]\n"
            "Nombre=CARRERAS 2\nCategoria=2\nDesarrollador=Pal\nComentarios=copia directa\n"
            "Parche=No\nMinutos=74 \n");
        QCOMPARE(Stored(), expected);

        Store(ExampleFile);
        // ReplaceTitle must give the same bytes as the two calls above.
        File().ReplaceTitle("Carreras 2", edited);
        QCOMPARE(Stored(), expected);
    }

    void replaceTitleWithNoPreviousNameIsAWrite() {
        Store(ExampleFile);
        // A blank old name leaves nothing to remove, so the bytes match those of a plain
        // WriteTitle.
        File().ReplaceTitle(" ", Record("Zelda", "1", "", "", "", ""));
        const QByteArray replaced = Stored();
        Store(ExampleFile);
        File().WriteTitle(Record("Zelda", "1", "", "", "", ""));
        QCOMPARE(replaced, Stored());
    }

    void refusedNames_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("storable");
        // Refused: empty or blank names, the list's own name in any case and with blanks, any =, a
        // leading [ or ; after trimming, and tabs or line breaks.
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("blanks only") << QByteArray("   ") << false;
        QTest::newRow("the list") << QByteArray("Lista") << false;
        QTest::newRow("the list, other case, blanks") << QByteArray(" LISTA ") << false;
        QTest::newRow("equals sign") << QByteArray("a=b") << false;
        QTest::newRow("starts with [") << QByteArray(" [Zelda]") << false;
        QTest::newRow("starts with ;") << QByteArray(";Zelda") << false;
        QTest::newRow("tab") << QByteArray("Zel\tda") << false;
        QTest::newRow("line break") << QByteArray("Zel\r\nda") << false;
        // Allowed: a longer name that begins like the list's name, a ] or ; inside the name, and
        // accented bytes.
        QTest::newRow("plain") << QByteArray("Zelda") << true;
        QTest::newRow("longer than the list's name") << QByteArray("Lista 2") << true;
        QTest::newRow("] inside") << QByteArray("A]B") << true;
        QTest::newRow("; inside") << QByteArray("A;B") << true;
        QTest::newRow("accents") << QByteArray(
                                        "\xC1guila \xD1"
                                        "and\xFA \xB4")
                                 << true;
    }

    void refusedNames() {
        QFETCH(QByteArray, name);
        QFETCH(bool, storable);
        // A refused name must also make both write paths throw before touching the file.
        QCOMPARE(IsStorableName(Std(name)), storable);
        if (storable) {
            return;
        }
        Store(ExampleFile);
        QVERIFY_THROWS_EXCEPTION(TInvalidNameError,
                                 File().WriteTitle(Record(name.constData(), "", "", "", "", "")));
        QVERIFY_THROWS_EXCEPTION(
            TInvalidNameError,
            File().ReplaceTitle("Aventura", Record(name.constData(), "", "", "", "", "")));
        QCOMPARE(Stored(), ExampleFile);
    }

    void refusedValues_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("storable");
        // Line ends are refused; among these rows, tab is the only control byte accepted.
        QTest::newRow("line feed") << QByteArray("a\n[Lista]") << false;
        QTest::newRow("carriage return") << QByteArray("a\rb") << false;
        // Any other control character would leave the whole file unreadable
        // as data after the save.
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << false;
        QTest::newRow("file separator") << QByteArray("a\x1C") << false;
        QTest::newRow("tab") << QByteArray("a\tb") << true;
    }

    void refusedValues() {
        QFETCH(QByteArray, value);
        QFETCH(bool, storable);
        Store(ExampleFile);
        TTitleRecord record = Record("Zelda", "", "", "", "", "");
        record.Others = Std(value);
        if (storable) {
            File().WriteTitle(record);
            // A tab survives the round trip unchanged.
            QCOMPARE(File().ReadTitle("Zelda", "").Others, record.Others);
            return;
        }
        // Both write paths refuse before writing, so the stored bytes stay ExampleFile.
        QVERIFY_THROWS_EXCEPTION(TInvalidValueError, File().WriteTitle(record));
        QVERIFY_THROWS_EXCEPTION(TInvalidValueError, File().ReplaceTitle("Aventura", record));
        QCOMPARE(Stored(), ExampleFile);
    }

    void readOnlyFileIsNotWritten_data() {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QByteArray>("deleted");
        QTest::newRow("write") << true << QByteArray();
        QTest::newRow("delete") << false << QByteArray("Aventura");
    }

    void readOnlyFileIsNotWritten() {
        QFETCH(bool, write);
        QFETCH(QByteArray, deleted);
        Store(ExampleFile);
        // Read permission only for owner and group: nobody may write.
        QVERIFY(QFile::setPermissions(FilePath(), QFile::ReadOwner | QFile::ReadGroup));
        try {
            if (write) {
                File().WriteTitle(Record("Zelda", "", "", "", "", ""));
            } else {
                File().DeleteTitle(Std(deleted));
            }
            // Reached only when the change went through without an error.
            QFAIL("no error reported");
        } catch (const TWriteError& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     "Unable to write to " + FilePath() + ": it is read-only");
        }
        QCOMPARE(Stored(), ExampleFile);
        // Deleting what is not there needs no write, so it cannot fail.
        File().DeleteTitle("Zelda");
        File().DeleteTitle(" ");
    }

    // A failure at any step of the replacement leaves the old file or, once
    // renamed, the new one: never a mix, never a title lost between the
    // removal and the write of an edited save.
    void failedReplacementNeverMixes_data() { AddReplaceStepRows(); }

    void failedReplacementNeverMixes() {
        // Rows from AddReplaceStepRows give the replacement step to fail at, and whether the new
        // content is already in place once that step fails.
        QFETCH(TReplaceStep, step);
        QFETCH(bool, replaced);
        TTitleRecord edited = Aventura;
        edited.Name = "Aventura 2";
        Store(ExampleFile);
        // A clean replace first, to learn the bytes a successful edit produces.
        File().ReplaceTitle("Aventura", edited);
        const QByteArray after = Stored();

        Store(ExampleFile);
        // Arms a failure for the next replacement only.
        FailNextReplaceAt(step);
        QVERIFY_THROWS_EXCEPTION(TWriteError, File().ReplaceTitle("Aventura", edited));
        // The file is entirely old or entirely new, and no temporary file is left beside it.
        QCOMPARE(Stored(), replaced ? after : ExampleFile);
        QCOMPARE(QDir::current().entryList(QDir::Files), QStringList{"Psx.dat"});
    }

    // A file that is there but cannot be read must not be replaced by one
    // holding only the new title.
    void unreadableFileIsNotOverwritten() {
        // A directory named like the data file: it exists but cannot be read as a file.
        QVERIFY(QDir::current().mkdir("Psx.dat"));
        // Writing and deleting refuse rather than treat the file as missing and write a new one;
        // listing reports a read error.
        QVERIFY_THROWS_EXCEPTION(TWriteError, File().WriteTitle(Carreras));
        QVERIFY_THROWS_EXCEPTION(TWriteError, File().DeleteTitle("Carreras 2"));
        QVERIFY(QFileInfo(FilePath()).isDir());
        QVERIFY_THROWS_EXCEPTION(TReadError, File().ListTitles());
    }

    void noCapOnListingOrValues() {
        std::vector<std::string> names;
        QByteArray file = "[Lista]\r\n";
        // Each line has 14 fixed bytes, 1 to 3 digits, 20 x and =\r\n. That gives 37 000 bytes,
        // plus 2 890 digit bytes, plus the 9-byte header: 39 899 bytes, well past 32 768.
        for (int i = 0; i < 1000; ++i) {
            names.push_back("T\xEDtulo n\xFAmero " + std::to_string(i) + std::string(20, 'x'));
            file += Bytes(names.back()) + "=\r\n";
        }
        QVERIFY(file.size() > 16384 * 2);
        Store(file);
        // A 5000-byte value checks that values are not cut short either.
        const std::string longValue(5000, 'v');
        File().WriteTitle(Record("Largo", "", "", "", "", longValue.c_str()));
        names.push_back("Largo");
        // The new title's line follows all 1000 listed ones.
        QCOMPARE(File().ListTitles(), names);
        QCOMPARE(File().ReadTitle("Largo", "").Others, longValue);
        const auto all = File().ReadAllTitles("");
        QCOMPARE(all.size(), names.size());
        QCOMPARE(all.back().Others, longValue);
        QCOMPARE(all.front().Name, names.front());
    }

    // One parse must answer exactly as a listing and a read per title do.
    void readAllTitlesAgreesWithSingleReads() {
        // The list names Carreras 2 twice and also names a third title that has no section;
        // [carreras 2] is a second section for Carreras 2.
        Store(
            Crlf("[Lista]\nCarreras 2=\n  aventura =\nSin secci\xF3n=\nCarreras 2=\n"
                 "[Carreras 2]\nCategoria=2\nMinutos=74 \n[AVENTURA]\nParche=Si\n"
                 "[carreras 2]\nCategoria=9\n"));
        const auto all = File().ReadAllTitles("No encontrado!");
        const auto names = File().ListTitles();
        // One record per list line, duplicates included, so four records here.
        QCOMPARE(all.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Each record equals a ReadTitle of the same name.
            QCOMPARE(all[i], File().ReadTitle(names[i], "No encontrado!"));
        }
        // Carreras 2 reads its first section's 2, not the later 9; aventura finds [AVENTURA]; the
        // title without a section gets the default.
        QCOMPARE(all[0].CdCount, std::string("2"));
        QCOMPARE(all[1].Crack, std::string("Si"));
        QCOMPARE(all[2].CdCount, std::string("No encontrado!"));
    }

    // Reading a few titles again gives the rows a full read gives for them,
    // in file order: the list shows a change by reading only what it touched.
    void listingOfSomeTitles_data() {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("listed twice") << QStringList{"carreras 2"};
        QTest::newRow("other letters, blanks") << QStringList{" AVENTURA "};
        QTest::newRow("without section") << QStringList{"Sin secci\u00F3n"};
        QTest::newRow("not listed") << QStringList{"Ninguno"};
        QTest::newRow("several") << QStringList{"Aventura", "Carreras 2"};
    }

    void listingOfSomeTitles() {
        QFETCH(QStringList, names);
        Store(
            Crlf("[Lista]\nCarreras 2=\n  aventura =\nSin secci\xF3n=\nCarreras 2=\nOtro=\n"
                 "[Carreras 2]\nCategoria=2\nMinutos=74 \n[AVENTURA]\nParche=Si\n"
                 "[carreras 2]\nCategoria=9\n[Otro]\nCategoria=1\n"));
        std::vector<std::string> stored;
        for (const QString& name : names) {
            // toLatin1 gives one byte per character, the form the file's names take.
            stored.push_back(name.toLatin1().toStdString());
        }
        const std::vector<std::string_view> views(stored.begin(), stored.end());
        const TPlatformFile::TListing all = File().ReadListing("No encontrado!");
        std::vector<TTitleRecord> expected;
        // The expected rows are those of the full listing whose names match an asked name after
        // trimming and ignoring case, kept in file order.
        std::copy_if(all.Titles.begin(), all.Titles.end(), std::back_inserter(expected),
                     [&](const TTitleRecord& title) {
                         return std::any_of(views.begin(), views.end(), [&](auto name) {
                             return Cp1252EqualsIgnoreCase(title.Name, TrimBlanks(name));
                         });
                     });

        // Reading only the asked titles must give the same rows, and the same file version, as the
        // full listing.
        const TPlatformFile::TListing some = File().ReadListing(views, "No encontrado!");

        // Whatever order the names are asked in, rows come in file order. A name listed twice
        // gives both rows, and a name not listed gives none.
        QCOMPARE(some.Titles, expected);
        QVERIFY(some.Version == all.Version);
    }

    // A change names the file's version before and after it, as listings
    // read them; one that writes nothing leaves the version as it was.
    void changesNameTheVersionsOfTheFile_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("writes");
        QTest::newRow("delete") << true << "delete Aventura" << true;
        QTest::newRow("delete of a title not listed") << true << "delete Ninguno" << false;
        QTest::newRow("edit") << true << "replace Aventura" << true;
        QTest::newRow("first title of a new file") << false << "replace" << true;
    }

    void changesNameTheVersionsOfTheFile() {
        QFETCH(bool, fileExists);
        QFETCH(QString, action);
        QFETCH(bool, writes);
        if (fileExists) {
            Store(ExampleFile);
        }
        const TFileVersion before = File().ReadListing("").Version;
        // A missing file has the default-constructed version.
        QCOMPARE(before == TFileVersion{}, !fileExists);

        // The row's action chooses delete or replace, and the word after the verb is the old name.
        // In the last row that word is empty, which makes the replace a plain write.
        const TTitleChange change =
            action.startsWith("delete")
                ? File().DeleteTitle(Std(action.section(' ', 1).toLatin1()))
                : File().ReplaceTitle(Std(action.section(' ', 1).toLatin1()), Carreras);

        // The change reports the version a listing saw before it and the one a listing sees after
        // it.
        QVERIFY(change.Versions.Before == before);
        QVERIFY(change.Versions.After == File().ReadListing("").Version);
        // Deleting an unlisted title writes nothing, so the version stays the same.
        QCOMPARE(change.Versions.After != before, writes);
        // Another run's write is another version.
        TDataFolder().File(TPlatform::plPlayStation).WriteTitle(Aventura);
        // A write through a separate TPlatformFile produces yet another version.
        QVERIFY(File().ReadListing("").Version != change.Versions.After);
    }

    // Records move whole with their names; a name listed twice keeps file order.
    void sortByNameOrdersWholeRecords() {
        // CdCount tags each record, so the test can see which records moved.
        std::vector<TTitleRecord> titles = {
            Record("beta", "1", "", "", "", ""), Record("\xC1guila", "2", "", "", "", ""),
            Record("beta", "3", "", "", "", ""), Record("alfa", "4", "", "", "", "")};
        SortByName(titles);
        std::vector<std::string> order;
        for (const auto& title : titles) {
            order.push_back(title.Name + "/" + title.CdCount);
        }
        // Records move whole, and the two beta records keep their file order.
        QCOMPARE(order, (std::vector<std::string>{"\xC1guila/2", "alfa/4", "beta/1", "beta/3"}));
    }

    // Names alike in their first bytes, names shorter than them and names told
    // apart only by an ignored byte, every one twice: the list keeps the order
    // of single comparisons, equal names in file order.
    void sortByNameFollowsComparisonOfNames() {
        // Every name appears twice, with the two copies told apart by CdCount.
        const char* const names[] = {"Final Fantasy VII",
                                     "final fantasy vii",
                                     "Final Fantasy 7",
                                     "FINAL FANTASY VII",
                                     "Final Fantasy",
                                     "Final fantasy VII ",
                                     "Final Fant\xE1sy VII",
                                     "Final",
                                     "Fin",
                                     "F",
                                     "",
                                     "final",
                                     "\xC1guila",
                                     "aguila",
                                     "Final Fantasy VIII",
                                     "Final  Fantasy",
                                     "Final Fantasy\x02",
                                     "Final Fantasy\x01"};
        std::vector<TTitleRecord> titles;
        for (const char* cds : {"1", "2"}) {
            for (const char* name : names) {
                titles.push_back(Record(name, cds, "", "", "", ""));
            }
        }
        std::vector<TTitleRecord> expected = titles;
        // stable_sort with CompareTitleNames is the reference: SortByName must give the same order
        // and keep equal names in file order.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const TTitleRecord& a, const TTitleRecord& b) {
                             return CompareTitleNames(a.Name, b.Name) < 0;
                         });
        SortByName(titles);
        QCOMPARE(titles, expected);
    }

    void twoFilesSeeEachOthersWrites() {
        // Two separate objects on the same file. Each sees the other's change, so neither answers
        // from contents read before the other wrote.
        TPlatformFile first = TDataFolder().File(TPlatform::plPlayStation);
        TPlatformFile second = TDataFolder().File(TPlatform::plPlayStation);
        first.WriteTitle(Carreras);
        QCOMPARE(second.ListTitles(), std::vector<std::string>{"Carreras 2"});
        second.DeleteTitle("carreras 2");
        QVERIFY(first.ListTitles().empty());
    }

    // Each row: the file before and the titles imported. An import is the
    // same as replacing each title in turn, in one replacement of the file.
    void importTitles_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<std::vector<TTitleRecord>>("records");
        // The number of records that replace an existing title; the rest count as added.
        QTest::addColumn<int>("replaced");

        const TTitleRecord zelda = Record("Zelda", "1", "74", "No", "Pal", "");
        const TTitleRecord nuevo = Record("Nuevo", "", "", "", "", "otro");
        QTest::newRow("into a missing file")
            << QByteArray("<missing>") << std::vector<TTitleRecord>{zelda, nuevo} << 0;
        // AVENTURA matches Aventura ignoring case, so this is one replace and one add.
        QTest::newRow("replacing titles named in another letter case")
            << ExampleFile
            << std::vector<TTitleRecord>{Record("AVENTURA", "3", "", "", "", ""), zelda} << 1;
        QTest::newRow("a file without a list")
            << Crlf("[Otro]\nNombre=Otro\n") << std::vector<TTitleRecord>{zelda} << 0;
        QTest::newRow("blank lines close the list, duplicated sections, LF only")
            << QByteArray("[Lista]\nZelda=\n\n[Zelda]\nParche=Si\n[zelda]\nParche=Si\n[Otro]\n")
            << std::vector<TTitleRecord>{zelda, nuevo} << 1;
        QTest::newRow("nothing to import") << ExampleFile << std::vector<TTitleRecord>{} << 0;
    }

    void importTitles() {
        QFETCH(QByteArray, before);
        QFETCH(std::vector<TTitleRecord>, records);
        QFETCH(int, replaced);
        // A second folder where the same records are replaced one at a time, giving the bytes
        // ImportTitles must match.
        QTemporaryDir one;
        const TPlatformFile inTurn =
            TDataFolder(one.path().toStdString()).File(TPlatform::plPlayStation);
        if (before != "<missing>") {
            Store(before);
            // The reference starts from the same bytes.
            QFile::copy(FilePath(), QString::fromStdString(inTurn.Path()));
        }
        for (const TTitleRecord& record : records) {
            // Each record replaces the title of its own name, which for a new name is a plain
            // write.
            TPlatformFile(inTurn).ReplaceTitle(record.Name, record);
        }

        QFile expected(QString::fromStdString(inTurn.Path()));
        const QByteArray expectedBytes =
            expected.open(QIODevice::ReadOnly) ? expected.readAll() : QByteArray("<missing>");

        // A single import into the real file must give the same bytes as the one-at-a-time
        // replaces.
        const auto count = File().ImportTitles(records);
        QCOMPARE(Stored(), expectedBytes);
        QCOMPARE(count.Replaced, std::size_t(replaced));
        QCOMPARE(count.Added, records.size() - std::size_t(replaced));
    }

    // Values that reading would change are stored in quotes.
    void importedValuesReadBackExactly() {
        const std::vector<TTitleRecord> records = {
            Record("Zelda", " uno", "dos ", "\"tres\"", "'cuatro'", "\"cinco'"),
            Record("Beta", "\"", "''", "a\"b\"", "  ", "")};
        File().ImportTitles(records);
        // Reading back returns every value exactly as imported.
        QCOMPARE(File().ReadAllTitles("?"), records);
    }

    void importRefusesBeforeWriting_data() {
        QTest::addColumn<std::vector<TTitleRecord>>("records");
        const TTitleRecord zelda = Record("Zelda", "1", "74", "No", "Pal", "");
        // These two names are the same after trimming and ignoring letter case.
        QTest::newRow("a name twice")
            << std::vector<TTitleRecord>{zelda, Record(" zelda", "", "", "", "", "")};
        QTest::newRow("a name the file cannot hold")
            << std::vector<TTitleRecord>{zelda, Record("[Zelda", "", "", "", "", "")};
        QTest::newRow("a value of two lines")
            << std::vector<TTitleRecord>{zelda, Record("Beta", "", "", "", "", "a\r\nb")};
    }

    void importRefusesBeforeWriting() {
        QFETCH(std::vector<TTitleRecord>, records);
        Store(ExampleFile);
        // One bad record refuses the whole import before anything is written, so the file is
        // unchanged even though the first record is fine.
        QVERIFY_THROWS_EXCEPTION(TInputError, File().ImportTitles(records));
        QCOMPARE(Stored(), ExampleFile);
    }
};

// Runs the tests without creating a Qt application object.
QTEST_APPLESS_MAIN(TestPlatformFile)
#include "test_platform_file.moc"
