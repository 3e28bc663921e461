/*
 * Tests for the Windows-1252 helpers: Cp1252ToUtf8 decodes bytes, Utf8ToCp1252 encodes and lists
 * the characters it cannot hold, and the case helpers fold letters. Decoding is checked byte by
 * byte against Qt's windows-1252 decoder and by a round trip over all 256 values. Encoding rows
 * check exact bytes as well as the refusal report. The case tests compare each byte's upper case
 * with Qt's Unicode upper casing, with an exception for letters that have no single capital in the
 * code page.
 */
#include <QStringDecoder>
#include <QTest>

#include "store/cp1252.h"

namespace {
// Both helpers pass explicit lengths, so embedded zero bytes survive conversion between QByteArray
// and std::string.
std::string_view View(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
QByteArray Bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

class TestCp1252 : public QObject {
    Q_OBJECT

  private slots:
    void everyByteSurvivesARoundTrip() {
        // The string holds every value 0 to 255, including 0 and the bytes the code page leaves
        // undefined.
        std::string all;
        for (int c = 0; c < 256; ++c) {
            all += static_cast<char>(c);
        }
        const std::string utf8 = Cp1252ToUtf8(all);
        // 256 UTF-16 units show that each byte decodes to exactly one character in the basic plane
        // and that none is dropped or merged.
        QCOMPARE(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).size(), 256);
        const auto back = Utf8ToCp1252(utf8);
        QVERIFY(back.has_value());
        // The encoder must accept everything the decoder produces, including characters chosen for
        // the undefined bytes.
        QCOMPARE(Bytes(*back), Bytes(all));
    }

    // Qt's own Windows-1252 decoder is the reference for the defined bytes.
    void decodesLikeQt() {
        for (int c = 0; c < 256; ++c) {
            const std::string byte(1, static_cast<char>(c));
            const std::string utf8 = Cp1252ToUtf8(byte);
            const QString ours =
                QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
            // A fresh decoder for each byte keeps state from one byte out of the next.
            QStringDecoder decoder("windows-1252");
            const QString qt = decoder.decode(QByteArrayView(byte.data(), 1));
            QVERIFY2(ours == qt, qPrintable(QString::number(c, 16)));
        }
    }

    void encodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("acute accent")
            << QStringLiteral("Numero de Cd´s: ") << QByteArray("Numero de Cd\xB4s: ");
        QTest::newRow("spanish") << QStringLiteral("¡Canción Ñandú!")
                                 << QByteArray(
                                        "\xA1"
                                        "Canci\xF3n \xD1"
                                        "and\xFA!");
        QTest::newRow("euro and quotes")
            << QStringLiteral("€ “x” …") << QByteArray("\x80 \x93x\x94 \x85");
        QTest::newRow("letters above Latin-1")
            << QStringLiteral("ŠšŒœŽžŸ") << QByteArray("\x8A\x9A\x8C\x9C\x8E\x9E\x9F");
        QTest::newRow("empty") << QString() << QByteArray();
    }

    void encodes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // The buffer is filled beforehand, so the check below proves a successful encode clears it
        // rather than leaving it untouched.
        std::string unmappable = "stale";
        const auto encoded = Utf8ToCp1252(text.toStdString(), &unmappable);
        QVERIFY(encoded.has_value());
        QCOMPARE(Bytes(*encoded), bytes);
        QVERIFY(unmappable.empty());
        // Decoding the expected bytes gives back the text, so every row is checked in both
        // directions.
        QCOMPARE(QString::fromStdString(Cp1252ToUtf8(View(bytes))), text);
    }

    void reportsWhatCannotBeHeld_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QString>("unmappable");
        QTest::newRow("greek, once each, in order")
            << QStringLiteral("αβ x α γ").toUtf8() << QStringLiteral("αβγ");
        QTest::newRow("outside the basic plane")
            << QStringLiteral("disco 🎵").toUtf8() << QStringLiteral("🎵");
        QTest::newRow("C1 control that is a defined byte")
            << QStringLiteral("\u0080").toUtf8() << QStringLiteral("\u0080");
        // Malformed input, overlong forms and lone surrogates are each reported as one U+FFFD, not
        // as the bytes that were read.
        QTest::newRow("malformed UTF-8") << QByteArray("ab\xC3") << QStringLiteral("\uFFFD");
        QTest::newRow("overlong encoding") << QByteArray("\xC0\xAF") << QStringLiteral("\uFFFD");
        QTest::newRow("lone surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\uFFFD");
    }

    void reportsWhatCannotBeHeld() {
        QFETCH(QByteArray, utf8);
        QFETCH(QString, unmappable);
        std::string refused;
        // Any character that cannot be held fails the whole encode; there is no partial result.
        QVERIFY(!Utf8ToCp1252(View(utf8), &refused).has_value());
        QCOMPARE(QString::fromStdString(refused), unmappable);
    }

    void letterCase_data() {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("ascii") << QByteArray("Zelda") << QByteArray("ZELDA") << true;
        QTest::newRow("accents") << QByteArray("Canci\xF3n") << QByteArray("CANCI\xD3N") << true;
        QTest::newRow("enye") << QByteArray(
                                     "\xF1"
                                     "and\xFA")
                              << QByteArray(
                                     "\xD1"
                                     "AND\xDA")
                              << true;
        QTest::newRow("s caron") << QByteArray("\x9A") << QByteArray("\x8A") << true;
        QTest::newRow("oe") << QByteArray("\x9C") << QByteArray("\x8C") << true;
        QTest::newRow("z caron") << QByteArray("\x9E") << QByteArray("\x8E") << true;
        QTest::newRow("y diaeresis") << QByteArray("\xFF") << QByteArray("\x9F") << true;
        QTest::newRow("division is not multiplication")
            << QByteArray("\xF7") << QByteArray("\xD7") << false;
        QTest::newRow("sharp s has no capital") << QByteArray("\xDF") << QByteArray("SS") << false;
        QTest::newRow("accent counts")
            << QByteArray("cancion") << QByteArray("canci\xF3n") << false;
        QTest::newRow("length counts") << QByteArray("Zeld") << QByteArray("Zelda") << false;
    }

    void letterCase() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, equal);
        // Both argument orders are checked, because the comparison must be symmetric.
        QCOMPARE(Cp1252EqualsIgnoreCase(View(a), View(b)), equal);
        QCOMPARE(Cp1252EqualsIgnoreCase(View(b), View(a)), equal);
    }

    // Windows-1252 case pairs agree with Unicode's for every letter but ß.
    void upperCaseAgreesWithUnicode() {
        for (int c = 0; c < 256; ++c) {
            const std::string byte(1, static_cast<char>(c));
            const std::string upper(
                1, static_cast<char>(Cp1252ToUpper(static_cast<unsigned char>(c))));
            const QString text = QString::fromStdString(Cp1252ToUtf8(byte));
            QString expected = text.toUpper();
            // An upper case that spans several characters or falls outside the code page leaves
            // the byte as it is.
            if (expected.size() != 1 || !Utf8ToCp1252(expected.toStdString())) {
                expected = text;  // ß, µ: no single Windows-1252 capital
            }
            QVERIFY2(QString::fromStdString(Cp1252ToUtf8(upper)) == expected,
                     qPrintable(QString::number(c, 16)));
        }
    }

    void startsWith() {
        // The prefix is matched ignoring case but not accents, the empty prefix always matches,
        // and a prefix longer than the text never does.
        QVERIFY(Cp1252StartsWithIgnoreCase("\xC1guila real", "\xE1GUI"));
        QVERIFY(Cp1252StartsWithIgnoreCase("abc", ""));
        QVERIFY(!Cp1252StartsWithIgnoreCase("ab", "abc"));
        QVERIFY(!Cp1252StartsWithIgnoreCase("aguila", "\xE1g"));
    }
};

QTEST_APPLESS_MAIN(TestCp1252)
#include "test_cp1252.moc"
