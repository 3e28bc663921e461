// Renders each picture drawn as SVG into PNG files, one per size the windows
// ask for. The program then starts without loading an SVG renderer and
// without drawing its toolbar pictures anew on every start.
//
// Usage: render_icons <output folder> <size,size,...> <picture.svg>...
// Writes <output folder>/<picture>/<size>.png.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>

namespace {

bool Render(const QString& svgPath, int size, const QString& pngPath) {
    QImageReader reader(svgPath, "svg");
    reader.setScaledSize(QSize(size, size));
    const QImage picture = reader.read();
    if (picture.isNull()) {
        std::fprintf(stderr, "render_icons: %s: %s\n", qPrintable(svgPath),
                     qPrintable(reader.errorString()));
        return false;
    }
    if (!picture.save(pngPath, "png")) {
        std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(pngPath));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: render_icons <output folder> <size,...> <picture.svg>...\n");
        return 2;
    }
    const QDir output(arguments[1]);
    const QStringList sizes = arguments[2].split(u',');
    for (const QString& svgPath : arguments.mid(3)) {
        const QString name = QFileInfo(svgPath).completeBaseName();
        if (!output.mkpath(name)) {
            std::fprintf(stderr, "render_icons: cannot create %s\n",
                         qPrintable(output.filePath(name)));
            return 1;
        }
        for (const QString& size : sizes) {
            if (!Render(svgPath, size.toInt(),
                        output.filePath(QStringLiteral("%1/%2.png").arg(name, size)))) {
                return 1;
            }
        }
    }
    return 0;
}
