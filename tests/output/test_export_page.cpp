/*
 * Checks the exported list page byte for byte: BuildExportPage turns a platform's fixed texts from
 * ExportTexts and a vector of title records into lines, and WriteExportFile puts those lines into
 * a file at a path. The expected pages are built from Head, HeaderRow, Cell and Foot, so each case
 * spells out only its own rows. Further cases check that every cell value is escaped, that each of
 * the six platforms gets its own texts, that an existing file is replaced whole, and that a path
 * that cannot be created raises TCreateFileError and leaves nothing behind.
 */
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "output/export_page.h"
#include "store/errors.h"

// QTest::addColumn and QFETCH can only hold types registered with the meta-type system; without
// these three lines the data functions would not build.
Q_DECLARE_METATYPE(TPlatform)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<TTitleRecord>)

namespace {

// Binary mode keeps each \r\n as two bytes, so the comparison sees exactly what WriteExportFile
// put on disk.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unnamed stream is closed at the end of this statement, so the bytes are on disk before the
// caller goes on.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The page's fixed header row and foot, spelled out once for the pages below.
const std::string HeaderRow =
    "<tr>\r\n"
    "<td bgcolor=\"#008080\"><font color=\"#000000\" size=\"2\" "
    "face=\"Arial\"><strong>Nombre</strong></font></td>\r\n"
    "<td bgcolor=\"#008080\"><font color=\"#000000\" size=\"2\" "
    "face=\"Arial\"><strong>N\xBA de Cd\xB4s</strong></font></td>\r\n"
    "<td bgcolor=\"#008080\"><font color=\"#000000\" size=\"2\" "
    "face=\"Arial\"><strong>Minutos de Cd</strong></font></td>\r\n"
    "<td bgcolor=\"#008080\"><font color=\"#000000\" size=\"2\" "
    "face=\"Arial\"><strong>Parche</strong></font></td>\r\n"
    "<td bgcolor=\"#008080\"><font color=\"#000000\" size=\"2\" "
    "face=\"Arial\"><strong>Formato de Color</strong></font></td>\r\n"
    "<td bgcolor=\"#008080\"><font color=\"#000000\" size=\"2\" "
    "face=\"Arial\"><strong>Otros </strong></font></td>\r\n"
    "</tr>\r\n";

// Six lines, each ended by \r\n, close the table; with the seventeen lines Head gives, a page has
// 23 lines besides its title rows.
const std::string Foot =
    "</table></center></div>\r\n"
    "<p align=\"center\">\r\n"
    "<p align=\"center\">Lista generada por El Discotario.<br>\r\n"
    "<a href=\"https://discotario.example/\">Equipo de Discotario, 2026</a> y <a\r\n"
    "href=\"https://www.example.org/discotario/\">El autor de la idea</a><br>\r\n"
    "</p></body></html>\r\n";

// Nine lines of document head, with the page title, the heading and the count line where
// BuildExportPage puts them, then the eight lines of HeaderRow: seventeen lines before the first
// title row.
std::string Head(const std::string& title, const std::string& heading,
                 const std::string& countLine) {
    return "<html><head>\r\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
           "<meta name=\"GENERATOR\" content=\"Discotario\">\r\n"
           "<title>" +
           title +
           "</title></head>\r\n"
           "<body bgcolor=\"#E99C56\">\r\n"
           "<p align=\"center\"><font color=\"#FF0000\" size=\"5\" face=\"Arial\"><strong>" +
           heading +
           "</strong></font></p>\r\n"
           "<b><center>" +
           countLine +
           "</center></b><br>\r\n"
           "<div align=\"center\"><center>\r\n"
           "<table border=\"1\" cellspacing=\"1\">\r\n" +
           HeaderRow;
}

// One cell line of a title row; a row is "<tr>", six of these and "</tr>", eight lines in all, in
// the order of the record's fields.
std::string Cell(const std::string& text) {
    return "<td><font color=\"#000000\">" + text + "</font></td>\r\n";
}

}  // namespace

class TestExportPage : public QObject {
    Q_OBJECT

  private slots:
    void pageBytes_data();
    void pageBytes();
    void everyValueIsEscaped_data();
    void everyValueIsEscaped();
    void messagesAndTitles_data();
    void messagesAndTitles();
    void replacesAnExistingFile();
    void unwritablePathIsACreateError_data();
    void unwritablePathIsACreateError();
};

// Each row gives a platform, its titles and the whole file expected on disk.
void TestExportPage::pageBytes_data() {
    QTest::addColumn<TPlatform>("platform");
    QTest::addColumn<std::vector<TTitleRecord>>("rows");
    QTest::addColumn<std::string>("expected");

    // With no titles the page is the head and the foot alone, 17 + 6 = 23 lines.
    QTest::newRow("no titles: header row straight into the foot")
        << TPlatform::plDvd << std::vector<TTitleRecord>{}
        << Head("Peliculas de DVD ", "LISTA DE PELICULAS DE DVD", "Hay 0 peliculas") + Foot;

    // Bytes above 0x7F in the name and the texts reach the file unchanged; only markup characters
    // are replaced, as everyValueIsEscaped shows.
    QTest::newRow("one title with accented bytes kept as stored")
        << TPlatform::plMusic
        << std::vector<TTitleRecord>{{"Canci\xF3n de \xD1u", "2", "80", "", "", "Edici\xF3n"}}
        << Head("Cd\xB4s de Musica ", "LISTA DE CD\xB4s DE MUSICA", "Hay 1 Cd\xB4s de musica") +
               "<tr>\r\n" + Cell("Canci\xF3n de \xD1u") + Cell("2") + Cell("80") + Cell("") +
               Cell("") + Cell("Edici\xF3n") + "</tr>\r\n" + Foot;

    // Rows keep the order given, Zeta, alfa, Beta, without sorting, and the placeholder No
    // encontrado! is written like any other value.
    QTest::newRow("several titles in the order given, missing keys as the list shows them")
        << TPlatform::plPlayStation
        << std::vector<TTitleRecord>{{"Zeta", "1", "74", "Si", "Pal", ""},
                                     {"alfa", "No encontrado!", "No encontrado!", "No encontrado!",
                                      "No encontrado!", "No encontrado!"},
                                     {"Beta", "10", "", "No", "Ntsc", "copia directa"}}
        << Head("Juegos de Playstation", "LISTA DE JUEGOS DE PLAYSTATION", "Hay 3 juegos") +
               "<tr>\r\n" + Cell("Zeta") + Cell("1") + Cell("74") + Cell("Si") + Cell("Pal") +
               Cell("") + "</tr>\r\n" + "<tr>\r\n" + Cell("alfa") + Cell("No encontrado!") +
               Cell("No encontrado!") + Cell("No encontrado!") + Cell("No encontrado!") +
               Cell("No encontrado!") + "</tr>\r\n" + "<tr>\r\n" + Cell("Beta") + Cell("10") +
               Cell("") + Cell("No") + Cell("Ntsc") + Cell("copia directa") + "</tr>\r\n" + Foot;
}

void TestExportPage::pageBytes() {
    QFETCH(TPlatform, platform);
    QFETCH(std::vector<TTitleRecord>, rows);
    QFETCH(std::string, expected);

    const std::vector<std::string> lines = BuildExportPage(ExportTexts(platform), rows);
    // Line count before the bytes: 17 head lines, 8 per title and 6 foot lines, so three titles
    // give 8 * 3 + 23 = 47.
    QCOMPARE(lines.size(), 8 * rows.size() + 23);

    QTemporaryDir dir;
    const std::string path = dir.filePath("lista.htm").toStdString();
    // WriteExportFile adds \r\n after every line, which is why the expected strings end each line
    // with one while BuildExportPage's lines carry none.
    WriteExportFile(path, lines);
    QCOMPARE(ReadBytes(path), expected);
}

void TestExportPage::everyValueIsEscaped_data() {
    QTest::addColumn<std::string>("value");
    QTest::addColumn<std::string>("shown");

    QTest::newRow("ampersand and angle brackets")
        << std::string("Tom & Jerry <Edici\xF3n>")
        << std::string("Tom &amp; Jerry &lt;Edici\xF3n&gt;");
    QTest::newRow("quotation marks")
        << std::string("\"Cl\xE1sico\"") << std::string("&quot;Cl\xE1sico&quot;");
    QTest::newRow("markup that would run") << std::string("<script>alert(1)</script>")
                                           << std::string("&lt;script&gt;alert(1)&lt;/script&gt;");
    // No entity is recognised: each & is replaced, so a typed &amp; is shown in a browser just as
    // it was typed.
    QTest::newRow("an entity stays visible as typed")
        << std::string("&amp;") << std::string("&amp;amp;");
    // The apostrophe is not escaped, and neither are the other bytes in this value.
    QTest::newRow("apostrophe and other bytes untouched")
        << std::string("Ni\xF1o's \xB4=;[]") << std::string("Ni\xF1o's \xB4=;[]");
}

void TestExportPage::everyValueIsEscaped() {
    QFETCH(std::string, value);
    QFETCH(std::string, shown);

    // The same value in all six fields shows that escaping applies to every column, not just the
    // name.
    const std::vector<std::string> lines = BuildExportPage(
        ExportTexts(TPlatform::plPcGames), {{value, value, value, value, value, value}});
    const std::string cell = "<td><font color=\"#000000\">" + shown + "</font></td>";
    for (std::size_t line = 18; line <= 23; ++line) {
        QCOMPARE(lines[line], cell);
    }
}

// CountWord begins with a space because the page puts it straight after the number, as in Hay 3
// juegos; the trailing spaces of some page titles are kept and checked as they are.
void TestExportPage::messagesAndTitles_data() {
    QTest::addColumn<TPlatform>("platform");
    QTest::addColumn<std::string>("title");
    QTest::addColumn<std::string>("heading");
    QTest::addColumn<std::string>("countWord");
    QTest::addColumn<std::string>("message");

    QTest::newRow("Dreamcast") << TPlatform::plDreamcast << std::string("Juegos de Dreamcast")
                               << std::string("LISTA DE JUEGOS DE DREAMCAST")
                               << std::string(" juegos")
                               << std::string("\xA1Lista de Dreamcast exportada correctamente!.");
    QTest::newRow("DVD") << TPlatform::plDvd << std::string("Peliculas de DVD ")
                         << std::string("LISTA DE PELICULAS DE DVD") << std::string(" peliculas")
                         << std::string("\xA1Lista de Dvd exportada correctamente!.");
    QTest::newRow("PC games") << TPlatform::plPcGames << std::string("Juegos de PC")
                              << std::string("LISTA DE JUEGOS DE PC") << std::string(" juegos")
                              << std::string("\xA1Lista de Juegos de PC exportada correctamente!.");
    QTest::newRow("music") << TPlatform::plMusic << std::string("Cd\xB4s de Musica ")
                           << std::string("LISTA DE CD\xB4s DE MUSICA")
                           << std::string(" Cd\xB4s de musica")
                           << std::string(
                                  "\xA1Lista de Cd\xB4s de Musica exportada correctamente!.");
    QTest::newRow("PlayStation") << TPlatform::plPlayStation << std::string("Juegos de Playstation")
                                 << std::string("LISTA DE JUEGOS DE PLAYSTATION")
                                 << std::string(" juegos")
                                 << std::string(
                                        "\xA1Lista de Playstation exportada correctamente!.");
    QTest::newRow("PC programs") << TPlatform::plPcPrograms << std::string("Programas de PC ")
                                 << std::string("LISTA DE PROGRAMAS DE PC")
                                 << std::string(" programas")
                                 << std::string(
                                        "\xA1Lista de Programas de PC exportada correctamente!.");
}

void TestExportPage::messagesAndTitles() {
    QFETCH(TPlatform, platform);
    QFETCH(std::string, title);
    QFETCH(std::string, heading);
    QFETCH(std::string, countWord);
    QFETCH(std::string, message);

    // ExportTexts hands back the entry for the platform asked, checked through its Platform field;
    // the text fields are turned into std::string so QCOMPARE compares contents.
    const TExportTexts& texts = ExportTexts(platform);
    QCOMPARE(texts.Platform, platform);
    QCOMPARE(std::string(texts.PageTitle), title);
    QCOMPARE(std::string(texts.Heading), heading);
    QCOMPARE(std::string(texts.CountWord), countWord);
    QCOMPARE(std::string(texts.SuccessMessage), message);
}

void TestExportPage::replacesAnExistingFile() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("lista.htm").toStdString();
    // A file longer than the new page must be truncated rather than overwritten in place, or its
    // tail of x bytes would remain after the new lines.
    WriteBytes(path, std::string(10000, 'x'));

    WriteExportFile(path, {"uno", "", "dos"});
    // The empty middle line still gets its own \r\n, which gives two in a row.
    QCOMPARE(ReadBytes(path), std::string("uno\r\n\r\ndos\r\n"));
}

void TestExportPage::unwritablePathIsACreateError_data() {
    QTest::addColumn<QString>("path");
    // A parent folder that does not exist.
    QTest::newRow("missing folder") << QStringLiteral("no/such/folder/lista.htm");
    // A name already taken by a directory, which the test itself creates.
    QTest::newRow("a folder's own name") << QStringLiteral("folder");
    // An empty path; the message is then the fixed text with nothing after it.
    QTest::newRow("empty path") << QString();
}

void TestExportPage::unwritablePathIsACreateError() {
    QFETCH(QString, path);
    QTemporaryDir dir;
    // Relative paths resolve against the current directory, so it is moved into the temporary
    // folder, and the directory for the second row is made there.
    QVERIFY(QDir::setCurrent(dir.path()));
    QVERIFY(QDir().mkdir(QStringLiteral("folder")));

    const std::string typed = path.toStdString();
    // Reaching QFAIL means WriteExportFile returned normally; only TCreateFileError is caught, so
    // any other exception also fails the test.
    try {
        WriteExportFile(typed, {"<html>"});
        QFAIL("no error for an unwritable path");
    } catch (const TCreateFileError& error) {
        // The message is the fixed text followed by the path exactly as it was passed.
        QCOMPARE(std::string(error.what()), "Cannot create file " + typed);
    }
    // The directory must still hold only the folder made above, so a failed create leaves no file
    // behind.
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("folder")});
}

QTEST_GUILESS_MAIN(TestExportPage)
#include "test_export_page.moc"
