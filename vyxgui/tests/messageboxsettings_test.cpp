/*
 * Checks how Messagebox writes its hidden messages and automatic button choices to an XML file and
 * reads them back. The lists are static and shared by the whole process, so the fixture resets
 * them before and after a test. A message is kept as a number computed from its text, and the
 * expected numbers stand here as literals. The files lie under the fixture's own folder.
 */
#include <fstream>
#include <sstream>
#include <string>

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "vyxgui/Messagebox.h"

using VyxGui::Messagebox;

namespace
{
class MessageboxSettings : public testing::Test
{
protected:
    void SetUp() override { Messagebox::ResetSettings(); }
    void TearDown() override { Messagebox::ResetSettings(); }

    QString File(const char* name) const { return QString::fromStdString(mFolder.Path() + "/" + name); }

    static void Write(const QString& path, const std::string& text)
    {
        std::ofstream out(path.toStdString(), std::ios::binary);
        out << text;
    }

    static std::string Read(const QString& path)
    {
        // Binary mode leaves line breaks untouched, so the checks on "\n" in the saved text are
        // exact.
        std::ifstream in(path.toStdString(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    VyxTest::TemporaryFolder mFolder;
};
} // namespace

TEST_F(MessageboxSettings, SavesTheListsAsXmlAndLoadsThemBack)
{
    // "AB" is hidden twice but must be saved once, at its first place. "A" gives its character
    // code 65, and "AB" gives 65 * 16 + 66 = 1106.
    Messagebox::SetMessageHidden(QStringLiteral("AB"));
    Messagebox::SetMessageHidden(QStringLiteral("A"));
    Messagebox::SetMessageHidden(QStringLiteral("AB"));
    Messagebox::SetMessageAutoSelect(QStringLiteral("abcdefgh"), 4);
    Messagebox::SetMessageAutoSelect(QStringLiteral("A"), -1);

    // Neither of the two folders exists yet, so saving has to create them.
    const QString path = File("deeper/folder/messages.xml");
    Messagebox::SaveSettings(path);
    const std::string text = Read(path);
    ASSERT_EQ(0u, text.find("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\n    <HIDE")) << "indented by 4:\n" << text;

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QString::fromStdString(text)));
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(QStringLiteral("MESSAGES"), root.tagName());
    QStringList seen;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    {
        QString entry = e.tagName() + QLatin1Char(' ') + e.attribute(QStringLiteral("hash"));
        if (e.hasAttribute(QStringLiteral("button")))
        {
            entry += QLatin1Char(' ') + e.attribute(QStringLiteral("button"));
        }
        EXPECT_FALSE(e.hasChildNodes());
        seen << entry;
    }
    // Hidden messages keep the order of the calls. Automatic choices come out by rising number,
    // because they sit in a QMap, although 65 was set last.
    EXPECT_EQ((QStringList{"HIDE 1106", "HIDE 65", "AUTOSELECT 65 -1", "AUTOSELECT 144355384 4"}), seen);

    // Without this reset the lists still in memory would pass the checks below even if loading did
    // nothing.
    Messagebox::ResetSettings();
    Messagebox::LoadSettings(path);
    EXPECT_EQ((QList<quint32>{1106u, 65u}), Messagebox::GetHideList());
    EXPECT_EQ((QMap<quint32, int>{{65u, -1}, {144355384u, 4}}), Messagebox::GetAutoSelectList());
    EXPECT_TRUE(Messagebox::IsMessageHidden(QStringLiteral("A")));
}

TEST_F(MessageboxSettings, EmptyListsLeaveAnExistingFileAlone)
{
    const QString path = File("messages.xml");
    Write(path, "keep me");
    QDomDocument doc;
    EXPECT_FALSE(Messagebox::CreateDomDocument(doc));
    EXPECT_TRUE(doc.isNull());
    Messagebox::SaveSettings(path);
    EXPECT_EQ("keep me", Read(path));
}

TEST_F(MessageboxSettings, LoadReadsLeniently)
{
    const QString path = File("messages.xml");
    Write(path, "<?xml version=\"1.0\"?>\n<MESSAGES><HIDE hash=\"7\"/><OTHER hash=\"9\"/><HIDE hash=\"7\"/>"
                "<HIDE hash=\"x\"/><AUTOSELECT hash=\"5\"/><AUTOSELECT hash=\"6\" button=\"2\"/>"
                "<AUTOSELECT hash=\"6\" button=\"3\"/></MESSAGES>");
    Messagebox::SetMessageHidden(QStringLiteral("stale"));
    Messagebox::LoadSettings(path);
    // Loading replaces the list, so "stale" is gone. A repeated hidden number stays twice, "x"
    // reads as 0, a missing button reads as 0, the later entry for 6 wins and the unknown tag is
    // skipped.
    EXPECT_EQ((QList<quint32>{7u, 7u, 0u}), Messagebox::GetHideList());
    EXPECT_EQ((QMap<quint32, int>{{5u, 0}, {6u, 3}}), Messagebox::GetAutoSelectList());

    Messagebox::LoadSettings(File("missing.xml"));
    EXPECT_EQ(3, Messagebox::GetHideList().size()) << "a missing file changes nothing";

    // The text breaks off before its end tags. Unlike a missing file, this empties both lists.
    Write(path, "<MESSAGES><HIDE hash=\"7\">");
    Messagebox::LoadSettings(path);
    EXPECT_TRUE(Messagebox::GetHideList().isEmpty());
    EXPECT_TRUE(Messagebox::GetAutoSelectList().isEmpty());
}

TEST_F(MessageboxSettings, UnwritablePlacesWriteNothing)
{
    Messagebox::SetMessageHidden(QStringLiteral("A"));
    // A plain file stands where a folder is needed, so the path below it cannot be created.
    const QString blocker = File("blocker");
    Write(blocker, "a file, not a folder");
    EXPECT_FALSE(Messagebox::CheckDirectory(blocker + QStringLiteral("/sub/messages.xml")));
    Messagebox::SaveSettings(blocker + QStringLiteral("/sub/messages.xml"));
    EXPECT_EQ("a file, not a folder", Read(blocker));

    const QString folder = File("folder");
    // This call creates "folder" itself, the parent of the given path. Saving to that name then
    // meets a directory, which cannot be opened as a file.
    ASSERT_TRUE(Messagebox::CheckDirectory(folder + QStringLiteral("/x")));
    Messagebox::SaveSettings(folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}
