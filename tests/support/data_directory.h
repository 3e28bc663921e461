#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "scripted_dialogs.h"
#include "store/platform_file.h"

// A fresh current directory for the data files, left again at the end.
class TDataDirectory {
  public:
    TDataDirectory() : previous_(QDir::currentPath()) {
        QVERIFY(directory_.isValid());
        QVERIFY(QDir::setCurrent(directory_.path()));
    }
    ~TDataDirectory() { QDir::setCurrent(previous_); }

    // `lines` joined with CR LF, each line ended by it: a file as the program
    // writes it.
    static std::string Lines(std::initializer_list<std::string> lines) {
        std::string bytes;
        for (const std::string& line : lines) {
            bytes.append(line).append("\r\n");
        }
        return bytes;
    }

    // A platform file holding `titles` in this order, as the program writes
    // them (the "Minutos" values keep their trailing blank).
    static std::string PlatformFile(const std::vector<TTitleRecord>& titles) {
        std::string bytes = "[Lista]\r\n";
        for (const TTitleRecord& title : titles) {
            bytes += title.Name + "=\r\n";
        }
        for (const TTitleRecord& t : titles) {
            bytes += Lines({"[" + t.Name + "]", "Nombre=" + t.Name, "Categoria=" + t.CdCount,
                            "Desarrollador=" + t.ColourFormat, "Comentarios=" + t.Others,
                            "Parche=" + t.Crack, "Minutos=" + t.CdMinutes});
        }
        return bytes;
    }

    static void Write(const QString& name, std::string_view bytes) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
    }

    static std::string Read(const QString& name) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return file.readAll().toStdString();
    }

  private:
    QString previous_;
    QTemporaryDir directory_;
};
