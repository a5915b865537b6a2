/*
 * Tests the cursor by writing typed values into small documents and reading them back, or by
 * reading short XML texts with known content. The constness of the element passed to the
 * constructor picks the mode: a modifiable one gives a writing cursor, a const or temporary one a
 * reading cursor. WriteEveryType and ExpectEveryType form a pair that must agree on names and on
 * how each value follows from the seed. The other tests look at single rules: text forms,
 * defaults, repeated names, the order in which containers are entered, moved elements, and cursors
 * that must not write.
 */
#include <climits>
#include <map>
#include <string>

#include <QDomDocument>

#include <gtest/gtest.h>

#include "vyxcore/xml/XmlPixie.h"

using VyxCore::XmlPixie;

namespace
{
// Tests that loop over this write and read in the same order, which matters where the position of
// a container depends on it.
const XmlPixie::StorageType kStorages[] = {XmlPixie::StorageElement, XmlPixie::StorageAttribute};

QDomDocument Document(const char* rootName = "record")
{
    QDomDocument document;
    document.appendChild(document.createElement(rootName));
    return document;
}

// Reparses what was written, so a round trip also covers the text form.
QDomDocument Reparsed(const QDomDocument& written)
{
    QDomDocument document;
    // Not an ASSERT, because that returns without a value and so works only in void functions.
    EXPECT_TRUE(document.setContent(written.toString()));
    return document;
}

// The seed makes the values of one container differ from those of the next, so a read from the
// wrong container shows. It must not be negative, or INT_MIN + seed would overflow. The integers
// start at the ends of their ranges, which a detour through a narrower type would not survive.
void WriteEveryType(XmlPixie& pixie, XmlPixie::StorageType storage, int seed)
{
    pixie.InsertValue("int", INT_MIN + seed, storage);
    pixie.InsertValue("double", seed + 0.1, storage);
    pixie.InsertValue("small", -2.5e-7 * (seed + 1), storage);
    pixie.InsertValue("bool", seed % 2 == 0, storage);
    pixie.InsertValue("std", std::string("gr\xC3\xBCn ") + std::to_string(seed), storage);
    // The markup characters and quotes have to be escaped in the saved text, both in element texts
    // and in attribute values.
    pixie.InsertValue("qstring", QStringLiteral("\u20ac <&> \"%1\"").arg(seed), storage);
    pixie.InsertUIntValue("uint", UINT_MAX - seed, storage);
    pixie.InsertLongLongValue("longlong", LLONG_MIN + seed, storage);
    pixie.InsertValue("empty", std::string(), storage);
}

// The defaults differ from the written values, so a value that is missing or does not convert
// cannot pass; for the bool the default is the opposite of what is expected.
void ExpectEveryType(const XmlPixie& pixie, XmlPixie::StorageType storage, int seed)
{
    SCOPED_TRACE("storage " + std::to_string(storage) + " seed " + std::to_string(seed));
    EXPECT_EQ(INT_MIN + seed, pixie.ReadValue("int", 7, storage));
    // 16 significant digits carry every double that a 15-digit decimal names
    EXPECT_EQ(seed + 0.1, pixie.ReadValue("double", 7.5, storage));
    EXPECT_EQ(-2.5e-7 * (seed + 1), pixie.ReadValue("small", 7.5, storage));
    EXPECT_EQ(seed % 2 == 0, pixie.ReadValue("bool", seed % 2 != 0, storage));
    EXPECT_EQ(std::string("gr\xC3\xBCn ") + std::to_string(seed),
              pixie.ReadValue("std", std::string("d"), storage));
    EXPECT_EQ(QStringLiteral("\u20ac <&> \"%1\"").arg(seed),
              pixie.ReadValue("qstring", QString("d"), storage));
    EXPECT_EQ(UINT_MAX - seed, pixie.ReadUIntValue("uint", 7u, storage));
    EXPECT_EQ(LLONG_MIN + seed, pixie.ReadLongLongValue("longlong", 7LL, storage));
    // present but empty is the empty text, not the default
    EXPECT_EQ("", pixie.ReadValue("empty", std::string("d"), storage));
}
} // namespace

TEST(XmlPixie, NestedContainersGiveEveryTypedValueBack)
{
    QDomDocument written = Document();
    QDomElement root = written.documentElement();
    {
        // A modifiable element selects the writing constructor.
        XmlPixie pixie(root);
        ASSERT_TRUE(pixie.IsValidForWrite());
        ASSERT_FALSE(pixie.IsValidForRead());
        // Seeds are 0 for the root and 1 and 2 for the items in the element pass, then 10, 11 and
        // 12 in the attribute pass. The reading half below counts in the same way.
        int seed = 0;
        for (XmlPixie::StorageType storage : kStorages)
        {
            WriteEveryType(pixie, storage, seed);
            // Each pass adds a list of its own, so the root ends up with two.
            ASSERT_TRUE(pixie.EnterContainer("list"));
            for (int item = 1; item <= 2; ++item)
            {
                ASSERT_TRUE(pixie.EnterContainer("item"));
                WriteEveryType(pixie, storage, seed + item);
                pixie.LeaveContainer();
            }
            pixie.LeaveContainer();
            seed += 10;
        }
    }

    const QDomDocument read = Reparsed(written);
    // documentElement returns a temporary, which binds only to the const overload, so this cursor
    // reads.
    XmlPixie pixie(read.documentElement());
    ASSERT_TRUE(pixie.IsValidForRead());
    ASSERT_FALSE(pixie.IsValidForWrite());
    int seed = 0;
    for (XmlPixie::StorageType storage : kStorages)
    {
        // element values went to the root as elements, the attribute ones as root attributes
        if (storage == XmlPixie::StorageElement)
            ExpectEveryType(pixie, storage, 0);
        // The second pass gets the second list, because the first was the container last left at
        // this level. Entering and leaving the items does not disturb this: leaving the list comes
        // after them.
        ASSERT_TRUE(pixie.EnterContainer("list"));
        for (int item = 1; item <= 2; ++item)
        {
            ASSERT_TRUE(pixie.EnterContainer("item"));
            ExpectEveryType(pixie, storage, seed + item);
            pixie.LeaveContainer();
        }
        // Both items are used up, and the failed call leaves the cursor in the list, so the one
        // LeaveContainer below still returns to the root.
        EXPECT_FALSE(pixie.EnterContainer("item"));
        pixie.LeaveContainer();
        seed += 10;
    }
    // The root attributes were written in the second pass, hence seed 10; the root's child
    // elements of the same names hold seed 0.
    ExpectEveryType(pixie, XmlPixie::StorageAttribute, 10);
}

TEST(XmlPixie, WritesTheSpecifiedTextForms)
{
    QDomDocument document = Document();
    QDomElement root = document.documentElement();
    XmlPixie pixie(root);
    pixie.InsertValue("a", -5, XmlPixie::StorageElement);
    pixie.InsertValue("b", 0.1, XmlPixie::StorageElement);
    // A value without a short decimal form shows the precision: 16 significant digits.
    pixie.InsertValue("c", 1.0 / 3.0, XmlPixie::StorageElement);
    pixie.InsertValue("d", 1e20, XmlPixie::StorageElement);
    pixie.InsertValue("e", true, XmlPixie::StorageAttribute);
    pixie.InsertValue("f", false, XmlPixie::StorageAttribute);

    // The attributes e and f must not turn up here, since the map is made from child elements. It
    // is read through the writing cursor, which can read as well.
    const std::map<std::string, std::string> expected = {
        {"a", "-5"}, {"b", "0.1"}, {"c", "0.3333333333333333"}, {"d", "1e+20"}};
    EXPECT_EQ(expected, pixie.ReadChildMap());
    EXPECT_EQ("true", root.attribute("e"));
    EXPECT_EQ("false", root.attribute("f"));
}

TEST(XmlPixie, UnconvertibleTextsGiveTheDefault)
{
    // One text is read as every type, each with its own limits. 4294967296 is one more than
    // UINT_MAX, so int and unsigned give the default while long long and double hold it; -1 gives
    // the unsigned default instead of wrapping round. The bool default is true, so the answer true
    // for "0" shows that a zero is not taken as false.
    struct Case
    {
        const char* text;
        int asInt;
        unsigned asUInt;
        long long asLongLong;
        double asDouble;
        bool asBool;
    } cases[] = {
        // the defaults are 7, 7, 7, 7.5 and true
        {"12abc", 7, 7, 7, 7.5, true},
        {"", 7, 7, 7, 7.5, true},
        {"-1", -1, 7, -1, -1, true},
        {"4294967296", 7, 7, 4294967296LL, 4294967296.0, true},
        {"99999999999999999999", 7, 7, 7, 1e20, true},
        {"2.5e3", 7, 7, 7, 2500, true},
        {"false", 7, 7, 7, 7.5, false},
        {"True", 7, 7, 7, 7.5, true},
        {"1", 1, 1, 1, 1, true},
        {"0", 0, 0, 0, 0, true},
    };
    for (XmlPixie::StorageType storage : kStorages)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string("text '") + c.text + "' storage " + std::to_string(storage));
            QDomDocument document = Document();
            QDomElement root = document.documentElement();
            XmlPixie writer(root);
            // Written as a string, so that texts no typed insert would produce reach the typed
            // reads.
            writer.InsertValue("v", std::string(c.text), storage);
            // Without the cast the modifiable root would select the writing constructor.
            const XmlPixie pixie(static_cast<const QDomElement&>(root));
            EXPECT_EQ(c.asInt, pixie.ReadValue("v", 7, storage));
            EXPECT_EQ(c.asUInt, pixie.ReadUIntValue("v", 7u, storage));
            EXPECT_EQ(c.asLongLong, pixie.ReadLongLongValue("v", 7LL, storage));
            EXPECT_EQ(c.asDouble, pixie.ReadValue("v", 7.5, storage));
            EXPECT_EQ(c.asBool, pixie.ReadValue("v", true, storage));
        }
    }
}

TEST(XmlPixie, AttributesAndElementsStayApartAndRepeatDifferently)
{
    QDomDocument document = Document();
    QDomElement root = document.documentElement();
    XmlPixie pixie(root);
    pixie.InsertValue("only", 1, XmlPixie::StorageElement);
    pixie.InsertValue("attr", 1, XmlPixie::StorageAttribute);
    // The same name in the other storage counts as missing, so the default comes back.
    EXPECT_EQ(-1, pixie.ReadValue("only", -1, XmlPixie::StorageAttribute));
    EXPECT_EQ(-1, pixie.ReadValue("attr", -1, XmlPixie::StorageElement));

    // A second attribute of one name replaces the first, whereas a second element is added behind
    // it and the read keeps giving the first.
    pixie.InsertValue("attr", 2, XmlPixie::StorageAttribute);
    EXPECT_EQ(2, pixie.ReadValue("attr", -1, XmlPixie::StorageAttribute));
    pixie.InsertValue("only", 2, XmlPixie::StorageElement);
    EXPECT_EQ(2, root.elementsByTagName("only").size());
    EXPECT_EQ(1, pixie.ReadValue("only", -1, XmlPixie::StorageElement));

    // any storage value other than 0 means attribute
    pixie.InsertValue("odd", 3, static_cast<XmlPixie::StorageType>(5));
    EXPECT_EQ("3", root.attribute("odd"));
}

TEST(XmlPixie, ReadCursorWalksRunsOfSameNamedContainers)
{
    QDomDocument document;
    // The x between the two items checks that the step to the next item passes over siblings of
    // other names.
    ASSERT_TRUE(document.setContent(QStringLiteral("<r><list><item v='1'/><x/><item v='2'/></list>"
                                                   "<other><item v='3'/><item v='4'/></other></r>")));
    XmlPixie pixie(document.documentElement());
    // If this did leave the root, entering the list on the next line would fail.
    pixie.LeaveContainer(); // the root is never left
    ASSERT_TRUE(pixie.EnterContainer("list"));
    std::string seen;
    // Leaving an item is what moves the walk on: the next call searches behind the item last left,
    // and the loop ends when none follows.
    while (pixie.EnterContainer("item"))
    {
        seen += std::to_string(pixie.ReadValue("v", 0, XmlPixie::StorageAttribute));
        pixie.LeaveContainer();
    }
    EXPECT_EQ("12", seen);
    EXPECT_FALSE(pixie.EnterContainer("item")); // no restart at the first one
    pixie.LeaveContainer();
    ASSERT_TRUE(pixie.EnterContainer("other"));
    // The container last left is now the list, not an item, so the search starts at the first
    // child and finds 3 instead of going on from the items of the list.
    ASSERT_TRUE(pixie.EnterContainer("item"));
    EXPECT_EQ(3, pixie.ReadValue("v", 0, XmlPixie::StorageAttribute));
    pixie.LeaveContainer();
    pixie.LeaveContainer();
    // The two calls before left the item and then the other container; this one meets the root and
    // has no effect.
    pixie.LeaveContainer();
    // The container last left has another name, so the search starts over and finds the list again
    // although it was entered before.
    EXPECT_TRUE(pixie.EnterContainer("list"));
    EXPECT_FALSE(pixie.EnterContainer("missing"));
    // Works only if the failed call before left the cursor inside the list, where x is a child.
    EXPECT_TRUE(pixie.EnterContainer("x"));
}

TEST(XmlPixie, WriteCursorAlwaysAddsContainers)
{
    QDomDocument document = Document();
    QDomElement root = document.documentElement();
    XmlPixie pixie(root);
    ASSERT_TRUE(pixie.EnterContainer("c"));
    pixie.LeaveContainer();
    // A reading cursor would look for an existing container here; a writing one must add a second.
    ASSERT_TRUE(pixie.EnterContainer("c"));
    pixie.InsertValue("n", 2, XmlPixie::StorageAttribute);
    pixie.LeaveContainer();
    // One call too many on purpose: the value after it must still land on the root.
    pixie.LeaveContainer();
    pixie.InsertValue("top", 1, XmlPixie::StorageAttribute);
    EXPECT_EQ(2, root.elementsByTagName("c").size());
    EXPECT_EQ("2", root.lastChildElement("c").attribute("n"));
    EXPECT_EQ("1", root.attribute("top"));
}

TEST(XmlPixie, ElementReaders)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(
        QStringLiteral("<r>text<x n='1'/><a>x</a><!-- c --><x n='2'/><a>y</a><x n='3'/><?pi data?></r>")));
    const XmlPixie pixie(document.documentElement());

    // The text before the first x must not get in the way, and of the three the first is given.
    EXPECT_EQ("1", pixie.ReadElement("x", QDomElement()).attribute("n"));
    EXPECT_TRUE(pixie.ReadElement("none", QDomElement()).isNull());

    std::string order;
    // A null element serves as the end mark. Null elements compare equal, so passing it as
    // previous starts the walk, and the answer after the last x ends it.
    const QDomElement end;
    for (QDomElement e = pixie.ReadSiblingElements("x", end, end); e != end;
         e = pixie.ReadSiblingElements("x", end, e))
        order += e.attribute("n").toStdString();
    EXPECT_EQ("123", order);

    // Of the two a elements the first one's text stays, and an x without text is listed with an
    // empty one. Text, comment and processing instruction are no elements and do not appear.
    const std::map<std::string, std::string> expected = {{"a", "x"}, {"x", ""}};
    EXPECT_EQ(expected, pixie.ReadChildMap());
}

TEST(XmlPixie, InsertElementMovesTheSubtreeFromAnotherDocument)
{
    QDomDocument source;
    ASSERT_TRUE(source.setContent(QStringLiteral("<s><moved k='v'><child>t</child></moved><stays/></s>")));
    // A handle to the node inside the source document, not a copy, so the move can be seen from
    // the source afterwards.
    QDomElement moved = source.documentElement().firstChildElement("moved");

    QDomDocument document = Document();
    QDomElement root = document.documentElement();
    XmlPixie pixie(root);
    // Gives the root a child beforehand, so that the checks on the last child show that the moved
    // element went to the end.
    pixie.InsertValue("first", 1, XmlPixie::StorageElement);
    pixie.InsertElement(moved);

    EXPECT_TRUE(source.documentElement().firstChildElement("moved").isNull());
    const QDomElement last = root.lastChildElement();
    EXPECT_EQ("moved", last.tagName());
    EXPECT_EQ("v", last.attribute("k"));
    EXPECT_EQ("t", last.firstChildElement("child").text());
    // The element must belong to the new document, not merely hang below its root.
    EXPECT_EQ(document, last.ownerDocument());
}

TEST(XmlPixie, InvalidAndReadCursorsWriteNothing)
{
    // A named, modifiable variable, so that the writing constructor is the one that meets the null
    // element.
    QDomElement null;
    XmlPixie invalid(null);
    EXPECT_FALSE(invalid.IsValidForWrite());
    EXPECT_FALSE(invalid.IsValidForRead());
    EXPECT_FALSE(invalid.EnterContainer("c"));
    invalid.LeaveContainer();
    // An empty container stack: inserts do nothing and reads give the default.
    invalid.InsertValue("v", 1, XmlPixie::StorageElement);
    invalid.InsertElement(Document().documentElement());
    EXPECT_EQ(9, invalid.ReadValue("v", 9, XmlPixie::StorageAttribute));
    EXPECT_EQ("d", invalid.ReadValue("v", std::string("d"), XmlPixie::StorageElement));
    EXPECT_TRUE(invalid.ReadElement("v", QDomElement()).isNull());
    EXPECT_TRUE(invalid.ReadSiblingElements("v", QDomElement(), QDomElement()).isNull());
    EXPECT_TRUE(invalid.ReadChildMap().empty());

    // Braces, because with parentheses this would declare a function. The temporary selects the
    // reading constructor.
    const XmlPixie invalidRead{QDomElement()};
    EXPECT_FALSE(invalidRead.IsValidForRead());

    // A read cursor leaves the caller's element untouched.
    QDomDocument document = Document();
    // The const makes the cursor a reading one. Element handles share their node, so anything the
    // cursor wrote would show in root.
    const QDomElement root = document.documentElement();
    XmlPixie reader(root);
    reader.InsertValue("v", 1, XmlPixie::StorageAttribute);
    reader.InsertValue("v", 1, XmlPixie::StorageElement);
    EXPECT_FALSE(root.hasAttributes());
    EXPECT_FALSE(root.hasChildNodes());
}
