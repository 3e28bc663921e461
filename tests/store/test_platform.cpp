/*
 * Checks the per-platform text tables. For each platform these are the dialog text, marker code,
 * data file name, count label, export text and print title, together with the look-ups that turn a
 * dialog text, marker or export text back into a platform. All texts are compared as raw bytes, so
 * single-byte characters in some labels are never reinterpreted. Further tests pin which attribute
 * fields each platform uses, that each look-up accepts only its own exact spelling, and the
 * toolbar hints.
 */
#include <QTest>

#include "store/platform.h"

// Lets TPlatform serve as a column type in data-driven tests.
Q_DECLARE_METATYPE(TPlatform)

namespace {
// Copies exactly size() bytes, so a view without a terminating zero works and high bytes stay
// unchanged for a byte-wise comparison.
QByteArray Bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

class TestPlatform : public QObject {
    Q_OBJECT

  private slots:
    void texts_data() {
        QTest::addColumn<TPlatform>("platform");
        QTest::addColumn<QByteArray>("dialog");
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<QByteArray>("exportText");
        QTest::addColumn<QByteArray>("printTitle");
        // One row per platform; each column holds the exact bytes the matching function must
        // return.
        QTest::newRow("dreamcast")
            << TPlatform::plDreamcast << QByteArray("Dreamcast") << QByteArray("Dreamcast")
            << QByteArray("Dreamc.dat") << QByteArray("Numero de juegos: ")
            << QByteArray("Dreamcast") << QByteArray("Juegos de Dreamcast");
        QTest::newRow("dvd") << TPlatform::plDvd << QByteArray("DVD") << QByteArray("DVD")
                             << QByteArray("Dvd.dat") << QByteArray("Numero de peliculas: ")
                             << QByteArray("Dvd") << QByteArray("Peliculas en DVD");
        QTest::newRow("pc games") << TPlatform::plPcGames << QByteArray("Juegos PC")
                                  << QByteArray("PC") << QByteArray("Pc.dat")
                                  << QByteArray("Numero de juegos: ") << QByteArray("Juegos PC")
                                  << QByteArray("Juegos de PC");
        // The \xB4 byte in the count label and print title is compared raw; a QString comparison
        // would decode it first.
        QTest::newRow("music") << TPlatform::plMusic << QByteArray("Musica") << QByteArray("Musica")
                               << QByteArray("Musica.dat") << QByteArray("Numero de Cd\xB4s: ")
                               << QByteArray("Musica") << QByteArray("CD\xB4s de Musica");
        QTest::newRow("playstation")
            << TPlatform::plPlayStation << QByteArray("PlayStation") << QByteArray("PSX")
            << QByteArray("Psx.dat") << QByteArray("Numero de juegos: ")
            << QByteArray("Playstation") << QByteArray("Juegos de Playstation");
        QTest::newRow("pc programs")
            << TPlatform::plPcPrograms << QByteArray("Programas PC") << QByteArray("Programas")
            << QByteArray("ProgPC.dat") << QByteArray("Numero de programas: ")
            << QByteArray("Programas PC") << QByteArray("Programas de PC");
    }

    void texts() {
        QFETCH(TPlatform, platform);
        QFETCH(QByteArray, dialog);
        QFETCH(QByteArray, marker);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, count);
        QFETCH(QByteArray, exportText);
        QFETCH(QByteArray, printTitle);
        QCOMPARE(Bytes(DialogText(platform)), dialog);
        QCOMPARE(Bytes(MarkerCode(platform)), marker);
        QCOMPARE(Bytes(DataFileName(platform)), file);
        QCOMPARE(Bytes(CountLabel(platform)), count);
        QCOMPARE(Bytes(ExportDialogText(platform)), exportText);
        QCOMPARE(Bytes(PrintTitle(platform)), printTitle);
        // Across all six rows each text maps back to its own platform, which also shows that no
        // two platforms share a dialog text, marker or export text.
        QVERIFY(PlatformFromDialogText(DialogText(platform)) == platform);
        QVERIFY(PlatformFromMarker(MarkerCode(platform)) == platform);
        QVERIFY(PlatformFromExportDialogText(ExportDialogText(platform)) == platform);
    }

    void lookUpsMatchOnlyTheirOwnSpelling_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("isDialogText");
        QTest::addColumn<bool>("isMarker");
        // Export spellings differ from both the dialog texts and the markers, so neither look-up
        // matches them.
        QTest::newRow("export spelling of PlayStation")
            << QByteArray("Playstation") << false << false;
        QTest::newRow("export spelling of DVD") << QByteArray("Dvd") << false << false;
        QTest::newRow("marker before any platform") << QByteArray("Label1") << false << false;
        QTest::newRow("empty") << QByteArray() << false << false;
        // Programas PC is only a dialog text and Programas is only a marker, so the two tables do
        // not overlap.
        QTest::newRow("dialog text of PC programs") << QByteArray("Programas PC") << true << false;
        QTest::newRow("marker of PC programs") << QByteArray("Programas") << false << true;
        QTest::newRow("marker of PlayStation") << QByteArray("PSX") << false << true;
        // Matching is exact: letter case and a trailing blank both make it fail.
        QTest::newRow("other letter case") << QByteArray("dvd") << false << false;
        QTest::newRow("trailing blank") << QByteArray("DVD ") << false << false;
    }

    void lookUpsMatchOnlyTheirOwnSpelling() {
        QFETCH(QByteArray, text);
        QFETCH(bool, isDialogText);
        QFETCH(bool, isMarker);
        // Views the array's bytes without copying, with the length taken from the array.
        const std::string_view view(text.constData(), static_cast<std::size_t>(text.size()));
        QCOMPARE(PlatformFromDialogText(view).has_value(), isDialogText);
        QCOMPARE(PlatformFromMarker(view).has_value(), isMarker);
    }

    void fieldsThatApply_data() {
        QTest::addColumn<TPlatform>("platform");
        QTest::addColumn<QString>("fields");  // CdCount, CdMinutes, Crack, ColourFormat
        // A row reads left to right in the comment's order. For example, dreamcast's 1001 means
        // CdCount and ColourFormat apply while CdMinutes and Crack do not.
        QTest::newRow("dreamcast") << TPlatform::plDreamcast << "1001";
        QTest::newRow("dvd") << TPlatform::plDvd << "0000";
        QTest::newRow("pc games") << TPlatform::plPcGames << "1110";
        QTest::newRow("music") << TPlatform::plMusic << "1100";
        QTest::newRow("playstation") << TPlatform::plPlayStation << "1111";
        QTest::newRow("pc programs") << TPlatform::plPcPrograms << "1110";
    }

    void fieldsThatApply() {
        QFETCH(TPlatform, platform);
        QFETCH(QString, fields);
        // The order of these four fields must match the order of the digits in the fields column.
        const TAttributeField order[] = {TAttributeField::CdCount, TAttributeField::CdMinutes,
                                         TAttributeField::Crack, TAttributeField::ColourFormat};
        QString applies;
        for (const auto field : order) {
            // One digit per field, 1 where FieldApplies holds.
            applies += FieldApplies(platform, field) ? '1' : '0';
        }
        QCOMPARE(applies, fields);
    }

    void toolbarHints() {
        // Hints need not match the dialog text. For plPlayStation the hint is the export spelling,
        // while for plDvd it is the dialog text.
        QCOMPARE(Bytes(ToolbarHint(TPlatform::plPlayStation)), QByteArray("Playstation"));
        QCOMPARE(Bytes(ToolbarHint(TPlatform::plDvd)), QByteArray("DVD"));
        QCOMPARE(Bytes(ToolbarHint(TPlatform::plPcPrograms)), QByteArray("Programas PC"));
    }
};

// Runs the tests without creating a Qt application object.
QTEST_APPLESS_MAIN(TestPlatform)
#include "test_platform.moc"
