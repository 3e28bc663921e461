#include "ui/main/text.h"

#include "store/cp1252.h"

QString FromCp1252(std::string_view bytes) {
    const std::string utf8 = Cp1252ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<std::string> ToCp1252(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

QString UnstorableCharacters(const QString& text) {
    std::string unmappable;
    Utf8ToCp1252(text.toStdString(), &unmappable);
    return QString::fromStdString(unmappable);
}
