/*
 * Converts between the store's Windows-1252 bytes and QString, and keeps line edits to a single
 * line of text.
 */
#include "ui/main/text.h"

#include <QLineEdit>

#include <algorithm>

#include "store/cp1252.h"

QString FromCp1252(std::string_view bytes) {
    // Outside 0x80..0x9F Windows-1252 is Latin-1, which Qt converts in one
    // pass: the usual case, and the one a list of thousands of titles needs.
    const bool latin1 = std::none_of(bytes.begin(), bytes.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F;
    });
    if (latin1) {
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    // A single byte in that range sends the whole text through this slower UTF-8 route.
    const std::string utf8 = Cp1252ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<std::string> ToCp1252(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

QString UnstorableCharacters(const QString& text) {
    std::string unmappable;
    // Only the list of unmappable characters is wanted here; the converted bytes are thrown away.
    Utf8ToCp1252(text.toStdString(), &unmappable);
    return QString::fromStdString(unmappable);
}

QString OneLine(const QString& text) {
    QString line;
    for (const QChar character : text) {
        // Everything from the first line break on is dropped, so "ab\ncd" gives "ab".
        if (character == u'\r' || character == u'\n') {
            break;
        }
        if (character.unicode() >= 0x20 || character == u'\t') {
            line += character;
        }
    }
    return line;
}

void KeepOneLine(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        // Setting the text only when OneLine changed it ends the loop, since setText emits
        // textChanged again.
        if (const QString line = OneLine(text); line != text) {
            edit->setText(line);
        }
    });
}
