// Turns a short Markdown text into an A4 PDF at build time:  textpdf SOURCE.txt OUTPUT.pdf
#include <cstdio>

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

// Returns 2 for a wrong argument count, 1 when the source can't be opened or the output is missing
// or empty, else 0.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s SOURCE OUTPUT.pdf\n", argv[0]);
        return 2;
    }
    // Fonts need a platform; the build has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    {
        // Must precede the QGuiApplication, which picks its platform when constructed; a value
        // already set by the caller is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);

    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    document.setMarkdown(QString::fromUtf8(source.readAll()));

    const QString outputPath = QString::fromLocal8Bit(argv[2]);
    {
        // The inner scope destroys the writer, which finishes the PDF, before the file's size is
        // read below.
        QPdfWriter writer(outputPath);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        // Plain text has the Markdown marks removed: a first line "# Guide" gives the title
        // "Guide".
        writer.setTitle(document.toPlainText().section(QLatin1Char('\n'), 0, 0));
        writer.setCreator(QStringLiteral("textpdf"));
        document.print(&writer);
    }
    QFile output(outputPath);
    // print() returns nothing, so the file itself is checked.
    if (!output.exists() || output.size() == 0)
    {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
