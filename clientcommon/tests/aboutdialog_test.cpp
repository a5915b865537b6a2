#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "clientcommon/AboutDialog.h"
#include "clientcommon/VersionToStr.h"
#include "testsupport/TestEnvironment.h"
#include "vyxgui/Messagebox.h"

using clientcommon::AboutDialog;

// Covers the edges of the packing: 0 is the special case "n/a", 1 touches just the lowest byte and
// 0xFFFFFFFF fills all four parts with 255. For the years, 2015 is the last start that gives a
// span and 2016 the first that stands alone.
TEST(VersionText, PackedVersionsAndYearSpans)
{
    struct
    {
        quint32 packed;
        const char* text;
    } versions[] = {{0, "n/a"}, {0x1000110, "1.0.1.16"}, {1, "0.0.0.1"}, {0xFFFFFFFF, "255.255.255.255"}};
    for (const auto& v : versions)
        EXPECT_EQ(QString(v.text), VyxCore::VersionToStr(v.packed));

    EXPECT_EQ("2009-2016", VyxCore::Copyright::Years(2009));
    EXPECT_EQ("2015-2016", VyxCore::Copyright::Years(2015));
    EXPECT_EQ("2016", VyxCore::Copyright::Years(2016));
    EXPECT_EQ("2020", VyxCore::Copyright::Years(2020));
    EXPECT_EQ("-5-2016", VyxCore::Copyright::Years(-5));

    // With an empty version text the blank of the pattern must be gone; with "beta" it must stay
    // as the separator.
    EXPECT_EQ("1.0.1.16", AboutDialog::VersionLine(0x1000110, ""));
    EXPECT_EQ("1.0.1.16 beta", AboutDialog::VersionLine(0x1000110, "beta"));
    EXPECT_EQ("n/a", AboutDialog::VersionLine(0, ""));
}

namespace
{
// findChildren searches the whole tree below the widget, so labels inside the nested frames are
// found too.
QStringList LabelTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}
} // namespace

TEST(AboutBox, ShowsVersionsAndTheCopyrightTextBesideTheProgram)
{
    VyxTest::TemporaryFolder folder;
    // The literal is split after \x9F because the following "e" would be read as another hex
    // digit. The temporary stream closes at the end of the statement, so the file is complete
    // before the dialog reads it.
    std::ofstream(folder.Path() + "/Copyright.txt") << "Gr\xC3\xBC\xC3\x9F"
                                                       "e aus dem Copyright.\n";
    // The folder is passed with its final slash, because the dialog appends the file names
    // directly.
    AboutDialog box(nullptr, "Maintenance Tool", "", QPixmap(40, 10), QPixmap(20, 20), 0x1000110, "",
                    QString::fromStdString(folder.Path() + "/"));

    EXPECT_EQ("About Maintenance Tool", box.windowTitle());
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::SplashScreen));
    const QStringList texts = LabelTexts(box);
    for (const char* text : {"MODULE VERSION", "Maintenance Tool version", "1.0.1.16",
                             "Maintenance Tool revision", "112157", "GUI version", "All rights reserved."})
        EXPECT_TRUE(texts.contains(text)) << text;
    // The expected value is computed at run time, as the Qt version and the platform name depend
    // on where the test runs.
    EXPECT_TRUE(texts.contains(QString::fromLatin1(qVersion()) + " " + QGuiApplication::platformName()));
    ASSERT_NE(nullptr, box.findChild<QTextEdit*>());
    EXPECT_EQ(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                "e aus dem Copyright.\n"),
              box.findChild<QTextEdit*>()->toPlainText());
    EXPECT_EQ(2, box.findChildren<QPushButton*>(QStringLiteral("AboutDialogButton")).size());
}

// Builds the dialog on an empty folder and with null pixmaps, then clicks the button and catches
// the message box through the answer hook.
TEST(AboutBox, MissingAcknowledgmentSaysWhichPathWasTried)
{
    VyxTest::TemporaryFolder folder;
    const QString documents = QString::fromStdString(folder.Path() + "/");
    AboutDialog box(nullptr, "Maintenance Tool", "", QPixmap(), QPixmap(), 0, "", documents);
    EXPECT_TRUE(box.findChild<QTextEdit*>()->toPlainText().isEmpty()); // no Copyright.txt: empty field

    QString title, text;
    // The hook notes title and text and ends the box itself, so no user has to answer it. It holds
    // references to two local variables, which is why the previous hook is put back before the
    // test ends.
    auto previous = VyxGui::Messagebox::SetAnswerHook(
        [&](VyxGui::Messagebox& shown)
        {
            title = shown.windowTitle();
            for (QLabel* label : shown.findChildren<QLabel*>())
                if (label->text().contains("Could not open"))
                    text = label->text();
            shown.done(VyxGui::Messagebox::Ok);
            return true;
        });
    for (QPushButton* button : box.findChildren<QPushButton*>(QStringLiteral("AboutDialogButton")))
        if (button->text() == "Open Source Acknowledgment")
            button->click();
    VyxGui::Messagebox::SetAnswerHook(previous);
    EXPECT_EQ("Manual", title);
    EXPECT_EQ("Could not open " + documents + "Open_Source_Acknowledgment.pdf", text);
}

// Puts a script in place of the system's opener and checks what it receives: one argument, with
// the blank intact and without the quotes that OpenDocument added.
TEST(AboutBox, AcknowledgmentInAFolderWithBlanksReachesTheOpenerAsOneArgument)
{
    // A recording xdg-open first on PATH; it writes beside itself, so no path is pasted into it.
    VyxTest::TemporaryFolder bin;
    const std::string record = bin.Path() + "/record";
    // The script writes the number of arguments and then one argument per line. It renames the
    // finished file into place, so the polling loop below never reads a half-written record.
    std::ofstream(bin.Path() + "/xdg-open") << "#!/bin/sh\nhere=$(dirname \"$0\")\n"
                                               "printf '%s\\n' \"$#\" \"$@\" > \"$here/record.part\"\n"
                                               "mv \"$here/record.part\" \"$here/record\"\n";
    ::chmod((bin.Path() + "/xdg-open").c_str(), 0755);
    const std::string entry = VyxTest::PathListEntry(bin.Path());
    ASSERT_FALSE(entry.empty()) << bin.Path() << " cannot stand in PATH";
    // Copied into a string before setenv, which may invalidate the pointer that getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (entry + ":" + oldPath).c_str(), 1);

    VyxTest::TemporaryFolder folder;
    const std::string documents = folder.Path() + "/with blank/";
    ::mkdir(documents.c_str(), 0755);
    std::ofstream(documents + "Open_Source_Acknowledgment.pdf") << "%PDF-1.4\n";
    AboutDialog box(nullptr, "Maintenance Tool", "", QPixmap(), QPixmap(), 0, "",
                    QString::fromStdString(documents));
    for (QPushButton* button : box.findChildren<QPushButton*>(QStringLiteral("AboutDialogButton")))
        if (button->text() == "Open Source Acknowledgment")
            button->click();

    std::string recorded;
    // The opener runs on its own, so the result is polled every 10 ms, up to 500 times or about
    // five seconds. While the file is missing the stream yields nothing and the loop goes on.
    for (int i = 0; i < 500 && recorded.empty(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        recorded.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ::setenv("PATH", oldPath.c_str(), 1);
    // The leading 1 is the argument count; a path split at its blank would give 2.
    EXPECT_EQ("1\n" + documents + "Open_Source_Acknowledgment.pdf\n", recorded);
}
