/*
 * Checks the conversion between single-byte title text and Qt strings in both directions. Each
 * data row pairs raw bytes with the text they must become. The one test function requires
 * FromCp1252 to produce that text and ToCp1252 to return exactly the original bytes, so every row
 * is a round trip.
 */
#include <QTest>

#include "ui/main/text.h"

class TestText : public QObject {
    Q_OBJECT

  private slots:
    void fromCp1252_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");

        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("plain letters") << QByteArray("Zelda 2") << QStringLiteral("Zelda 2");
        // The literal is split after "\xD1" because a hex escape keeps taking hex digits, and the
        // next letter "a" would otherwise join it.
        QTest::newRow("accents and the acute accent") << QByteArray(
                                                             "\xC1guila \xD1"
                                                             "and\xFA Cd\xB4s \xA1Ya!")
                                                      << QStringLiteral("Águila Ñandú Cd´s ¡Ya!");
        QTest::newRow("the block that is not Latin-1")
            << QByteArray("\x80 \x8A\x8C\x9C \x93x\x94 \x99") << QStringLiteral("€ ŠŒœ “x” ™");
        QTest::newRow("both kinds together")
            << QByteArray("Pok\xE9mon\x99 \xBF") << QStringLiteral("Pokémon™ ¿");
        QTest::newRow("undefined bytes keep their value")
            << QByteArray("\x81\x8D\x8F\x90\x9D")
            << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
    }

    void fromCp1252() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);

        QCOMPARE(FromCp1252(std::string_view(bytes.constData(), size_t(bytes.size()))), text);
        QCOMPARE(ToCp1252(text), std::optional(bytes.toStdString()));
    }
};

QTEST_APPLESS_MAIN(TestText)
#include "test_text.moc"
