#pragma once

#include <QString>

class QLineEdit;
#include <optional>
#include <string>
#include <string_view>

// The one boundary between the store's Windows-1252 bytes and Qt's text.
// Raw file bytes never meet QString any other way.
QString FromCp1252(std::string_view bytes);

// The Windows-1252 bytes of `text`, or nothing when it holds characters that
// Windows-1252 cannot store.
std::optional<std::string> ToCp1252(const QString& text);

// A stored value is one line of its file, and a file name one name: a
// one-line field keeps only the first line of a pasted text, as one-line
// fields on Windows do. Other control characters but TAB, which no data file
// holds and which show as nothing, are left out of it.
QString OneLine(const QString& text);
// Makes `edit` keep OneLine of whatever is typed or pasted into it.
void KeepOneLine(QLineEdit* edit);

// The characters of `text` that Windows-1252 cannot store, each once, in
// order of first appearance; empty when all can be stored.
QString UnstorableCharacters(const QString& text);
