/*
 * Checks the conversion between title records and CSV text. TitlesToCsv writes a header row and
 * one CRLF-ended row per title, turning the records' Windows-1252 bytes into UTF-8 and quoting
 * only where needed, and TitlesFromCsv reads such text back into records. Data-driven slots pair
 * exact inputs with exact outputs for writing and for reading, and a round trip covers every
 * printable character. The refuses slot checks that bad input throws TCsvError naming the line and
 * the reason.
 */
#include <QTest>

#include "store/title_csv.h"

namespace {

// The six column names in the order the writer puts them. The second name's non-ASCII character is
// spelled in UTF-8, like all CSV text here.
const char* const Header = "Nombre,n\xC2\xBA Cds,Min. Cds,Crack,F. Color,Otros\r\n";

QByteArray Bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

// Every character Windows-1252 holds but the control characters, which no
// value may hold.
std::string EveryPrintableCharacter() {
    // Bytes 0x20 to 0xFF without 0x7F, 223 characters in all.
    std::string bytes;
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte != 0x7F) {
            bytes += char(byte);
        }
    }
    return bytes;
}

}  // namespace

// Lets a list of titles be a QTest data column.
Q_DECLARE_METATYPE(std::vector<TTitleRecord>)

class TitleCsvTest : public QObject {
    Q_OBJECT

  private slots:
    void writes_data();
    void writes();
    void readsBackWhatItWrites();
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
};

void TitleCsvTest::writes_data() {
    QTest::addColumn<std::vector<TTitleRecord>>("titles");
    QTest::addColumn<QByteArray>("csv");

    QTest::newRow("no titles: the header alone")
        << std::vector<TTitleRecord>{} << QByteArray(Header);
    QTest::newRow("plain values bare, Windows-1252 as UTF-8")
        << std::vector<TTitleRecord>{{"Canci\xF3n", "2", "74", "No", "Pal", "s\xED; bien"}}
        << QByteArray(Header) + "Canci\xC3\xB3n,2,74,No,Pal,s\xC3\xAD; bien\r\n";
    // A value holding a comma, a leading blank or a quote is wrapped in quotes with inner quotes
    // doubled; empty values stay bare.
    QTest::newRow("quotes where a reader needs them")
        << std::vector<TTitleRecord>{{"A, B", "", "", "", " Pal", "dice \"hola\""}}
        << QByteArray(Header) + "\"A, B\",,,,\" Pal\",\"dice \"\"hola\"\"\"\r\n";
}

void TitleCsvTest::writes() {
    QFETCH(std::vector<TTitleRecord>, titles);
    QFETCH(QByteArray, csv);
    QCOMPARE(Bytes(TitlesToCsv(titles)), csv);
}

void TitleCsvTest::readsBackWhatItWrites() {
    const std::string every = EveryPrintableCharacter();
    // The refuses table shows that '=' is rejected in a name, so only the first title's value
    // carries it.
    std::string everyButEquals = every;
    std::erase(everyButEquals, '=');
    // The x prefix keeps the second name from starting with the blank 0x20, which reading would
    // trim, or with a character refused at a name's start. The other values hold leading and
    // trailing blanks, quotes, commas and semicolons, and each must come back unchanged.
    const std::vector<TTitleRecord> titles = {
        {"Zeta", every, " dos", "tres ", "\"cuatro\"", ",;\""},
        {"x" + everyButEquals, "'", "\"", "''", ";", "a\"b"},
        {"\xC1guila", "", "", "", "", ""},
    };
    QCOMPARE(TitlesFromCsv(TitlesToCsv(titles)), titles);
}

void TitleCsvTest::reads_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<std::vector<TTitleRecord>>("titles");

    const TTitleRecord zeta{"Zeta", "2", "74", "No", "Pal", "copia"};
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBF") + Header + "Zeta,2,74,No,Pal,copia\r\n"
        << std::vector<TTitleRecord>{zeta};
    // Columns are matched by name, so their order does not matter, and an absent column reads as
    // empty.
    QTest::newRow("columns in another order, some missing")
        << QByteArray("Otros,Nombre,Crack\r\ncopia,Zeta,No\r\n")
        << std::vector<TTitleRecord>{{"Zeta", "", "", "No", "", "copia"}};
    // Reading trims blanks around names only; other values keep theirs.
    QTest::newRow("names without blanks around them, values as they are")
        << QByteArray("Nombre,Otros\r\n  Zeta  , copia \r\n")
        << std::vector<TTitleRecord>{{"Zeta", "", "", "", "", " copia "}};
    QTest::newRow("the last line without its end")
        << QByteArray(Header) + "Zeta,2,74,No,Pal,copia" << std::vector<TTitleRecord>{zeta};
    // Empty lines and rows made only of empty cells are skipped, wherever they appear.
    QTest::newRow("rows without any value are skipped")
        << QByteArray(Header) + "\r\n,,,,,\r\nZeta,2,74,No,Pal,copia\r\n\r\n"
        << std::vector<TTitleRecord>{zeta};
    // A spreadsheet's default CSV export on Linux: LF line ends, quotes only
    // where needed, numbers and empty cells bare.
    QTest::newRow("a spreadsheet's export")
        << QByteArray(
               "Nombre,n\xC2\xBA Cds,Min. Cds,Crack,F. Color,Otros\n"
               "\"Carreras 2, edici\xC3\xB3n especial\",2,74,No,Pal,\"dice \"\"s\xC3\xAD\"\"\"\n"
               "\xC3\x81guila,1,80,Si,,\n"
               "\"  Espacios\",,,,,\xE2\x82\xAC 5; usado\n")
        << std::vector<TTitleRecord>{
               {"Carreras 2, edici\xF3n especial", "2", "74", "No", "Pal", "dice \"s\xED\""},
               {"\xC1guila", "1", "80", "Si", "", ""},
               {"Espacios", "", "", "", "", "\x80 5; usado"}};
}

void TitleCsvTest::reads() {
    QFETCH(QByteArray, csv);
    QFETCH(std::vector<TTitleRecord>, titles);
    QCOMPARE(TitlesFromCsv(csv.toStdString()), titles);
}

void TitleCsvTest::refuses_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    const QByteArray zeta = "Zeta,2,74,No,Pal,copia\r\n";
    QTest::newRow("nothing") << QByteArray() << 1 << "no header row";
    QTest::newRow("an unknown column")
        << QByteArray("Nombre,Color\r\n") << 1 << "unknown column \"Color\"";
    QTest::newRow("a column twice")
        << QByteArray("Nombre,Otros,Otros\r\n") << 1 << "column \"Otros\" given twice";
    QTest::newRow("no name column") << QByteArray("Otros\r\nx\r\n") << 1 << "no \"Nombre\" column";
    QTest::newRow("too few values") << QByteArray(Header) + zeta + "Beta,1\r\n"
                                    << 3 << "2 values where the header has 6";
    QTest::newRow("too many values") << QByteArray(Header) + "Beta,1,2,3,4,5,6\r\n"
                                     << 2 << "7 values where the header has 6";
    QTest::newRow("a name twice, letter case ignored")
        << QByteArray(Header) + zeta + "Beta,,,,,\r\nZETA,,,,,\r\n"
        << 4 << "\"ZETA\" is already on line 2";
    QTest::newRow("a blank name") << QByteArray(Header) + zeta + "  ,1,,,,\r\n"
                                  << 3 << "the name cannot be blank";
    for (const char* name : {"Lista", "a=b", "[a", ";a"}) {
        QTest::addRow("the name %s", name) << QByteArray(Header) + name + ",,,,,\r\n"
                                           << 2 << "the name cannot be blank";
    }
    QTest::newRow("a line break in a value")
        << QByteArray(Header) + zeta + "Beta,,,,,\"dos\r\nl\xC3\xADneas\"\r\n"
        << 3 << "a value cannot hold line breaks or other control characters (column Otros)";
    QTest::newRow("a tab in a name")
        << QByteArray(Header) + "a\tb,,,,,\r\n"
        << 2 << "a value cannot hold line breaks or other control characters (column Nombre)";
    QTest::newRow("a character Windows-1252 cannot hold")
        << QByteArray(Header) + zeta + "Beta,,,,\xE2\x98\x83,\r\n"
        << 3 << "Windows-1252 cannot hold \xE2\x98\x83 (column F. Color)";
    QTest::newRow("not UTF-8") << QByteArray(Header) + "Canci\xF3n,,,,,\r\n"
                               << 2 << "not valid UTF-8 (column Nombre)";
    QTest::newRow("a quote never closed, named where it opens")
        << QByteArray(Header) + zeta + "Beta,,,,,\"abierta\r\n\r\n"
        << 3 << "a quoted value is never closed";
    QTest::newRow("text after a closing quote") << QByteArray(Header) + "\"Beta\" 2,,,,,\r\n"
                                                << 2 << "text follows a closing quote";
}

// The first row at fault is named, by the line it starts on.
void TitleCsvTest::refuses() {
    QFETCH(QByteArray, csv);
    QFETCH(int, line);
    QFETCH(QString, reason);
    try {
        TitlesFromCsv(csv.toStdString());
        QFAIL("accepted");
    } catch (const TCsvError& error) {
        // The message must begin with "Line N: " followed by the reason; any text after the reason
        // is allowed.
        QCOMPARE(error.Line(), std::size_t(line));
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.startsWith(QStringLiteral("Line %1: %2").arg(line).arg(reason)),
                 qPrintable(message));
    }
}

QTEST_APPLESS_MAIN(TitleCsvTest)
#include "test_title_csv.moc"
