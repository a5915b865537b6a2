// Draws the look's images from a manifest. Each manifest line names one file:
//
//     <path below the output folder> <width> <height> <recipe> [key=value ...]
//
// Blank lines and lines beginning with "#" are skipped. Colours are "#rrggbb", "#aarrggbb" or
// "none". Shapes are drawn from rectangles and paths only, never from fonts, so the output does
// not depend on the fonts installed. Every PNG is 8-bit RGBA.

#include "vyxstyle/imagegen/Recipes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s MANIFEST OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    QFile manifest(QString::fromLocal8Bit(argv[1]));
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
    QTextStream in(&manifest);
    int lineNumber = 0;
    while (!in.atEnd())
    {
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        {
            continue;
        }
        ImageGen::Entry entry;
        QString error;
        if (!ImageGen::ParseEntry(line, &entry, &error))
        {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], lineNumber, qPrintable(error));
            return 1;
        }
        const QString path = output.filePath(entry.path);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!ImageGen::Produce(entry, output, path, &error))
        {
            std::fprintf(stderr, "%s:%d: %s: %s\n", argv[1], lineNumber, qPrintable(entry.path),
                         qPrintable(error));
            return 1;
        }
    }
    return 0;
}
