#include <string>

#include <QDomDocument>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "vyxcore/xml/XmlPixie.h"

using VyxCore::XmlPixie;

namespace
{
const XmlPixie::StorageType kNameStorages[] = {XmlPixie::StorageElement, XmlPixie::StorageAttribute};

QDomDocument NamesDocument()
{
    QDomDocument document;
    document.appendChild(document.createElement("record"));
    return document;
}

std::string Shown(const char* name)
{
    return QByteArray(name).toPercentEncoding().toStdString();
}

bool Refused(const VyxTest::LogCapture& log)
{
    return log.Contains(2, "XmlPixie", "could not be read back");
}
} // namespace

// A name that the reader would not give back (so the whole document would be lost) is refused
// as an element, an attribute and a container: false, a log record and nothing written, also
// not inside the refused container. The names of the records' documents and every other XML
// name are written and read back.
TEST(XmlPixieNames, UnreadableNamesAreRefusedAndEveryOtherLoadsBack)
{
    const char* const refused[] = {"",
                                   " ",
                                   "a b",
                                   "1a",
                                   "-a",
                                   ".a",
                                   "a:b:c",
                                   ":a",
                                   "a:",
                                   "a<b",
                                   "a>b",
                                   "a&b",
                                   "a/b",
                                   "a=b",
                                   "a\"b",
                                   "a\x01",
                                   "a\tb",
                                   "\x7f",
                                   "a\n",
                                   "?",
                                   "\xb7"
                                   "a",
                                   "\xd7x",
                                   "a\xa0",
                                   "a\xa9",
                                   "a'b",
                                   "a;b"};
    for (const char* name : refused)
    {
        SCOPED_TRACE(Shown(name));
        // written plainly as an element, the name does not come back: mostly the whole
        // document is lost, a trailing blank is dropped
        QDomDocument plain = NamesDocument();
        plain.documentElement().appendChild(plain.createElement(QString::fromLatin1(name)));
        QDomDocument plainRead;
        EXPECT_TRUE(!plainRead.setContent(plain.toString()) ||
                    plainRead.documentElement().firstChildElement(QString::fromLatin1(name)).isNull());

        QDomDocument document = NamesDocument();
        QDomElement root = document.documentElement();
        const QString before = document.toString();
        XmlPixie writer(root);
        for (XmlPixie::StorageType storage : kNameStorages)
        {
            VyxTest::LogCapture log;
            EXPECT_FALSE(writer.InsertValue(name, 1, storage));
            EXPECT_FALSE(writer.InsertValue(name, QString("x"), storage));
            EXPECT_TRUE(Refused(log)) << log.Dump();
        }
        {
            VyxTest::LogCapture log;
            EXPECT_FALSE(writer.EnterContainer(name));
            EXPECT_TRUE(Refused(log)) << log.Dump();
        }
        EXPECT_FALSE(writer.InsertValue("inside", 1, XmlPixie::StorageAttribute));
        EXPECT_FALSE(writer.EnterContainer("deeper"));
        EXPECT_FALSE(writer.InsertElement(document.createElement("moved")));
        writer.LeaveContainer();
        EXPECT_FALSE(writer.InsertValue("inside", 2, XmlPixie::StorageElement));
        writer.LeaveContainer();
        EXPECT_EQ(before, document.toString());
        // the cursor is back at the element it was built on
        EXPECT_TRUE(writer.InsertValue("after", 3, XmlPixie::StorageAttribute));
        EXPECT_EQ("3", root.attribute("after"));
        EXPECT_EQ(1, root.attributes().size());
        EXPECT_FALSE(root.hasChildNodes());
    }

    const char* const accepted[] = {"a",
                                    "_x",
                                    "x.y-z",
                                    "A1",
                                    "a:b",
                                    "xmlns",
                                    "xmlns:p",
                                    "xml:lang",
                                    "xmlfoo",
                                    "escaped",
                                    "a.escaped.b",
                                    "gr\xf6\xdf"
                                    "e",
                                    "\xc0\xd6\xd8\xf6\xf8\xff",
                                    "a\xb7",
                                    "typeattribute",
                                    "groupmemberaddress",
                                    "vdcpfilelimit",
                                    "inputsize"};
    for (const char* name : accepted)
    {
        SCOPED_TRACE(Shown(name));
        VyxTest::LogCapture log;
        QDomDocument document = NamesDocument();
        QDomElement root = document.documentElement();
        XmlPixie writer(root);
        for (XmlPixie::StorageType storage : kNameStorages)
        {
            EXPECT_TRUE(writer.InsertValue(name, QString("v%1").arg(storage), storage));
        }
        ASSERT_TRUE(writer.EnterContainer(name));
        EXPECT_TRUE(writer.InsertValue(name, -5, XmlPixie::StorageElement));
        writer.LeaveContainer();
        EXPECT_TRUE(log.Records().empty()) << log.Dump();

        QDomDocument read;
        ASSERT_TRUE(read.setContent(document.toString()));
        XmlPixie reader(read.documentElement());
        for (XmlPixie::StorageType storage : kNameStorages)
        {
            EXPECT_EQ(QString("v%1").arg(storage), reader.ReadValue(name, QString("d"), storage));
        }
        // the value element comes first, so the container is its next sibling of that name
        ASSERT_TRUE(reader.EnterContainer(name));
        reader.LeaveContainer();
        ASSERT_TRUE(reader.EnterContainer(name));
        EXPECT_EQ(-5, reader.ReadValue(name, 0, XmlPixie::StorageElement));
    }
}

// Attribute names ending in ".escaped" are the marks of escaped attribute texts: written as
// values they would change or drop the value of their namesake, so they are refused as
// attributes (elements carry their mark on themselves and take them).
TEST(XmlPixieNames, AttributesNamedLikeTheMarksOfEscapedTextsAreRefused)
{
    struct Case
    {
        const char* mark;
        const char* base;
        QString baseText;
        QString markText;
        bool markFirst;
    };
    const QString control = QString("a") + QChar(1);
    const Case cases[] = {
        {"a.escaped", "a", control, "0", false},     {"a.escaped", "a", control, "", false},
        {"a.escaped", "a", "\\u0041", "1", true},    {"a.escaped", "a", "\\u0041", "1", false},
        {"a.escaped", "a", "plain", "kept", true},   {"a.escaped", "a", control, "kept", true},
        {"x.y.escaped", "x.y", "\\\\", "1", false},  {"escaped.escaped", "escaped", control, "2", true},
        {"a.b.escaped", "a.b", control, "1", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mark) + (c.markFirst ? " first" : " second"));
        QDomDocument document = NamesDocument();
        QDomElement root = document.documentElement();
        XmlPixie writer(root);
        VyxTest::LogCapture log;
        bool markWritten = false;
        if (c.markFirst)
        {
            markWritten = writer.InsertValue(c.mark, c.markText, XmlPixie::StorageAttribute);
        }
        EXPECT_TRUE(writer.InsertValue(c.base, c.baseText, XmlPixie::StorageAttribute));
        if (!c.markFirst)
        {
            markWritten = writer.InsertValue(c.mark, c.markText, XmlPixie::StorageAttribute);
        }
        EXPECT_FALSE(markWritten);
        EXPECT_TRUE(Refused(log)) << log.Dump();

        QDomDocument read;
        ASSERT_TRUE(read.setContent(document.toString()));
        XmlPixie reader(read.documentElement());
        EXPECT_EQ(c.baseText, reader.ReadValue(c.base, QString("d"), XmlPixie::StorageAttribute));

        // as an element the name is taken and comes back
        XmlPixie elements(root);
        EXPECT_TRUE(elements.InsertValue(c.mark, c.markText, XmlPixie::StorageElement));
        EXPECT_EQ(c.markText, elements.ReadValue(c.mark, QString("d"), XmlPixie::StorageElement));
    }
}
