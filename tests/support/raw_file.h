#pragma once

#include <QFile>
#include <QTest>
#include <optional>
#include <string>

// A file's bytes as they lie on disk; nothing when it cannot be opened.
inline std::optional<std::string> ReadRaw(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll().toStdString();
}

inline void WriteRaw(const QString& path, const std::string& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}
