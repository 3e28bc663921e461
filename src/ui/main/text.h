#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

// The one boundary between the store's Windows-1252 bytes and Qt's text.
// Raw file bytes never meet QString any other way.
QString FromCp1252(std::string_view bytes);

// The Windows-1252 bytes of `text`, or nothing when it holds characters that
// Windows-1252 cannot store.
std::optional<std::string> ToCp1252(const QString& text);

// The characters of `text` that Windows-1252 cannot store, each once, in
// order of first appearance; empty when all can be stored.
QString UnstorableCharacters(const QString& text);
