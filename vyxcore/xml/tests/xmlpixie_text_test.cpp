/*
 * Checks that texts and byte strings written into a QDomDocument by one XmlPixie come back exactly
 * from another after the document has been serialised and parsed again. The round trips build a
 * record element, insert values with element or attribute storage, pass the document through
 * ReparsedText and compare what the reader returns. Fixed lists supply chosen edge cases and a
 * seeded generator adds random ones. The last test looks at the stored form instead: which texts
 * carry an escape mark, and how marked and unmarked texts are decoded.
 */
#include <map>
#include <random>
#include <string>
#include <vector>

#include <QDomDocument>

#include <gtest/gtest.h>

#include "vyxcore/xml/XmlPixie.h"
#include "vyxcore/xml/XmlText.h"

using VyxCore::XmlPixie;
using VyxCore::XmlText;

namespace
{
// The random test picks a storage by the parity of its round, so it relies on there being two
// entries here.
const XmlPixie::StorageType kTextStorages[] = {XmlPixie::StorageElement, XmlPixie::StorageAttribute};

// Appends the units unchecked, so a text may hold NUL, a noncharacter or half a surrogate pair.
// Units({0}) has length 1, not 0, because QString keeps its length and does not end at NUL.
QString Units(std::initializer_list<char16_t> units)
{
    QString text;
    for (char16_t unit : units)
    {
        text += QChar(unit);
    }
    return text;
}

// One text of every class that a document has to carry.
struct TextCase
{
    const char* name;
    QString text;
};

// The cases gather around what XML forbids or a parser may change: control characters and unpaired
// surrogates, white space (a raw carriage return is read as a line feed), a leading U+FEFF that
// can pass for a byte order mark, and markup. The backslash cases resemble the writer's own
// escapes and must not be decoded by mistake.
std::vector<TextCase> TextCases()
{
    return {
        {"plain", QStringLiteral("Left")},
        {"empty", QString()},
        {"control", QStringLiteral("x\x01y")},
        {"escape sequence", QStringLiteral("\x1b[31mred")},
        {"nul", Units({u'a', 0, u'b'})},
        {"nul only", Units({0})},
        {"every control", Units({1, 2, 8, 0x0b, 0x0c, 0x0e, 0x1f, 0x7f, 0x80, 0x9f})},
        {"U+FFFE", Units({u'a', 0xFFFE})},
        {"U+FFFF", Units({0xFFFF})},
        {"unpaired high surrogate", Units({u'a', 0xD800, u'b'})},
        {"unpaired low surrogate", Units({0xDC01})},
        {"surrogate pair", Units({0xD83D, 0xDE00})},
        {"space", QStringLiteral(" ")},
        {"tab", QStringLiteral("\t")},
        {"line feed", QStringLiteral("\n")},
        {"carriage return", QStringLiteral("\r")},
        {"crlf", QStringLiteral("\r\n")},
        {"blanks", QStringLiteral(" \t\r\n ")},
        {"U+00A0", Units({0xA0})},
        {"U+3000", Units({0x3000})},
        {"U+2028", Units({0x2028})},
        {"U+0085", Units({0x85})},
        {"Unicode blanks", Units({0x2000, 0x200A, 0x202F, 0x205F, 0x1680, 0x2029})},
        {"blanks around", QStringLiteral("  a\tb \r\n")},
        {"carriage return inside", QStringLiteral("a\rb")},
        {"leading U+FEFF", Units({0xFEFF, u'a'})},
        {"U+FEFF only", Units({0xFEFF})},
        {"two U+FEFF", Units({0xFEFF, 0xFEFF})},
        {"markup", QStringLiteral("<a href=\"x\">&amp;]]>'")},
        {"backslashes", QStringLiteral("\\ \\\\ \\u0041 \\u")},
        {"backslash with control", QStringLiteral("\\u0041\x01\\")},
        {"non-ASCII", QStringLiteral("Kanal \u00e4 \u65e5\u672c")},
    };
}

// The text as it leaves and enters a file: drag data is written indented as bytes.
QDomDocument ReparsedText(const QDomDocument& written, bool asBytes)
{
    QDomDocument document;
    // One branch parses UTF-8 bytes, the other a QString, so both ways into the parser are
    // exercised.
    const bool parsed = asBytes ? bool(document.setContent(written.toByteArray(1)))
                                : bool(document.setContent(written.toString()));
    // EXPECT does not end the test: after a failed parse the document is still returned and the
    // caller's reads run against it.
    EXPECT_TRUE(parsed) << written.toString().toStdString();
    return document;
}
} // namespace

// Every text goes through both storages, as QString and as its UTF-8 bytes, and through both
// text forms of the document; each comes back exactly.
TEST(XmlPixieTexts, EveryTextComesBackExactly)
{
    for (const TextCase& textCase : TextCases())
    {
        for (XmlPixie::StorageType storage : kTextStorages)
        {
            for (bool asBytes : {false, true})
            {
                SCOPED_TRACE(std::string(textCase.name) + " storage " + std::to_string(storage) +
                             (asBytes ? " bytes" : " text"));
                QDomDocument written;
                written.appendChild(written.createElement("record"));
                // QDomElement is a handle to a shared node, so what the writer puts into root
                // appears in the document that is serialised below.
                QDomElement root = written.documentElement();
                XmlPixie writer(root);
                writer.InsertValue("q", textCase.text, storage);
                // UTF-8 has no form for an unpaired surrogate, so toUtf8 replaces it. The expected
                // value below goes through the same conversion, which keeps the comparison fair.
                writer.InsertValue("s", textCase.text.toUtf8().toStdString(), storage);
                writer.EnterContainer("inner");
                writer.InsertValue("q", textCase.text, storage);
                writer.LeaveContainer();

                const QDomDocument read = ReparsedText(written, asBytes);
                XmlPixie reader(read.documentElement());
                // The default differs from every text in the list, so a lost value fails here,
                // even for the empty text, where an empty default would hide the loss.
                EXPECT_EQ(textCase.text, reader.ReadValue("q", QString("default"), storage));
                EXPECT_EQ(textCase.text.toUtf8().toStdString(),
                          reader.ReadValue("s", std::string("d"), storage));
                // The child map covers values stored as child elements and yields them as UTF-8
                // strings, even one that was inserted as a QString.
                if (storage == XmlPixie::StorageElement)
                {
                    EXPECT_EQ(textCase.text.toUtf8().toStdString(), reader.ReadChildMap()["q"]);
                }
                // Inner and outer "q" hold the same text, so the next read could not tell them
                // apart; stopping here keeps a failed entry from going unnoticed.
                ASSERT_TRUE(reader.EnterContainer("inner"));
                EXPECT_EQ(textCase.text, reader.ReadValue("q", QString("default"), storage));
            }
        }
    }
}

// Bytes that are not UTF-8 are carried as they are, as is a leading byte order mark.
TEST(XmlPixieTexts, EveryByteStringComesBackExactly)
{
    // Strings with NUL are built with a length or a count, since construction from a bare literal
    // would end at the first NUL. The first literal is split because a hex escape takes every hex
    // digit that follows and would swallow "abc".
    const std::vector<std::string> cases = {
        std::string("\xEF\xBB\xBF"
                    "abc"),
        std::string("\xEF\xBB\xBF"),
        std::string("a\0b", 3),
        std::string(1, '\0'),
        std::string("\xFF"),
        std::string("x\xC0\x80y"),   // overlong NUL
        std::string("\xE0\x80\xAF"), // overlong slash
        std::string("\xED\xA0\x80"), // encoded surrogate
        std::string("\xED\xB2\x80\xED\xBF\xBF"),
        std::string("\xF4\x90\x80\x80"), // beyond U+10FFFF
        std::string("\xF5\xF8\xFE"),
        std::string("\xC3"),       // cut sequence at the end
        std::string("\xE2\x82 x"), // cut sequence inside
        std::string("\x80\xBF"),   // lone continuations
        std::string("\xF0\x9F\x98\x80 \xEF\xBF\xBE \xEF\xBF\xBF"),
        std::string("\xC2\xA0"),
        std::string("\\xFF \\udcff"),
    };
    for (const std::string& bytes : cases)
    {
        for (XmlPixie::StorageType storage : kTextStorages)
        {
            // The bytes may be unprintable or invalid UTF-8, so the trace shows them in hex.
            SCOPED_TRACE(QByteArray::fromStdString(bytes).toHex().toStdString() + " storage " +
                         std::to_string(storage));
            QDomDocument written;
            written.appendChild(written.createElement("record"));
            QDomElement root = written.documentElement();
            XmlPixie writer(root);
            writer.InsertValue("s", bytes, storage);
            const QDomDocument read = ReparsedText(written, true);
            const XmlPixie reader(read.documentElement());
            EXPECT_EQ(bytes, reader.ReadValue("s", std::string("d"), storage));
            if (storage == XmlPixie::StorageElement)
            {
                EXPECT_EQ(bytes, reader.ReadChildMap()["s"]);
            }
        }
    }
}

// Random texts of every class: UTF-16 units of every plane and kind, and random bytes.
TEST(XmlPixieTexts, RandomTextsComeBackExactly)
{
    // The fixed seed gives the same sequence on every run, so a failing round number can be
    // reproduced.
    std::mt19937 random(60);
    const std::vector<char16_t> pool = {0,      1,      9,      10,     13,     27,     32,     0x7f,
                                        0x85,   0xa0,   0x2028, 0x3000, 0xfeff, 0xfffe, 0xffff, 0xd800,
                                        0xdbff, 0xdc00, 0xdfff, 0xdc80, u'\\',  u'u',   u'0',   u'a',
                                        u'<',   u'&',   0xe9,   0x65e5, 0x1680, 0x200b};
    for (int round = 0; round < 3000; ++round)
    {
        QString text;
        std::string bytes;
        const int length = static_cast<int>(random() % 8);
        for (int i = 0; i < length; ++i)
        {
            // About a third of the units come from the whole 16-bit range; the rest come from the
            // pool, where troublesome units and the characters of an escape are frequent enough to
            // meet each other.
            text += QChar(random() % 3 == 0 ? char16_t(random() % 0x10000) : pool[random() % pool.size()]);
            // The literal has 11 characters and its terminating NUL, so an index from 0 to 11
            // stays inside it and 11 yields NUL.
            bytes += static_cast<char>(random() % 4 == 0 ? random() % 256
                                                         : "\\u0aA \xC3\xA4\xEF\xBB\xBF"[random() % 12]);
        }
        const XmlPixie::StorageType storage = kTextStorages[round % 2];
        QDomDocument written;
        written.appendChild(written.createElement("record"));
        QDomElement root = written.documentElement();
        XmlPixie writer(root);
        writer.InsertValue("q", text, storage);
        writer.InsertValue("s", bytes, storage);
        // Storage alternates every 2 rounds and the byte form comes every 3, so any 6 rounds in a
        // row cover all four combinations.
        const QDomDocument read = ReparsedText(written, round % 3 == 0);
        const XmlPixie reader(read.documentElement());
        ASSERT_EQ(text, reader.ReadValue("q", QString("default"), storage)) << round;
        ASSERT_EQ(bytes, reader.ReadValue("s", std::string("d"), storage)) << round;
    }
}

// Texts that plain XML carries are written as they always were, so earlier files read the same
// and files written now read the same in earlier versions; a later plain value of an attribute
// drops the mark of an earlier escaped one.
TEST(XmlPixieTexts, PlainTextsAreWrittenAsBefore)
{
    QDomDocument written;
    written.appendChild(written.createElement("record"));
    QDomElement root = written.documentElement();
    XmlPixie writer(root);
    const QString plain[] = {QStringLiteral(" a "), QStringLiteral("a\rb"), QStringLiteral("\\u0041"),
                             Units({0xFEFF, u'x'}), Units({u'a', 0xA0})};
    for (const QString& text : plain)
    {
        writer.InsertValue("e", text, XmlPixie::StorageElement);
    }
    for (QDomElement e = root.firstChildElement("e"); !e.isNull(); e = e.nextSiblingElement("e"))
    {
        // The escape mark of an element is an attribute, so an element without attributes was
        // written unescaped.
        EXPECT_FALSE(e.hasAttributes());
    }
    // Each insert adds another "e" in order, so two steps back from the fifth is the third,
    // plain[2], still six literal characters.
    EXPECT_EQ(plain[2],
              root.lastChildElement("e").previousSiblingElement("e").previousSiblingElement("e").text());

    // U+0001 becomes a backslash, u and four hex digits, and the companion attribute "a.escaped"
    // records that the value needs decoding.
    writer.InsertValue("a", QStringLiteral("x\x01"), XmlPixie::StorageAttribute);
    EXPECT_EQ(QStringLiteral("x\\u0001"), root.attribute("a"));
    EXPECT_EQ(QStringLiteral("1"), root.attribute("a.escaped"));
    // If the old mark stayed, this literal text would be decoded to "A" on reading.
    writer.InsertValue("a", QStringLiteral("\\u0041"), XmlPixie::StorageAttribute);
    EXPECT_FALSE(root.hasAttribute("a.escaped"));
    EXPECT_EQ(QStringLiteral("\\u0041"), XmlPixie(static_cast<const QDomElement&>(root))
                                             .ReadValue("a", QString(), XmlPixie::StorageAttribute));

    // an unmarked text is read as it stands; a marked one decodes only what the writer writes
    QDomDocument file;
    ASSERT_TRUE(file.setContent(QStringLiteral(
        "<r a='\\u0041' b='\\u0041\\\\\\u+041' b.escaped='1'><e>\\u0041</e>"
        "<f escaped='1'>\\u00411\\u 41 \\u0x41\\\\u0041\\</f><g escaped='0'>\\u0041</g></r>")));
    const XmlPixie reader(file.documentElement());
    EXPECT_EQ(QStringLiteral("\\u0041"), reader.ReadValue("a", QString(), XmlPixie::StorageAttribute));
    // The first escape gives A and the doubled backslash gives one; "+041" is not four hex digits,
    // so the last sequence stays as written.
    EXPECT_EQ(QStringLiteral("A\\\\u+041"), reader.ReadValue("b", QString(), XmlPixie::StorageAttribute));
    EXPECT_EQ(QStringLiteral("\\u0041"), reader.ReadValue("e", QString(), XmlPixie::StorageElement));
    // Decoding takes exactly four digits, so the 1 after 0041 is ordinary text. The forms with a
    // blank or "0x" stay, the doubled backslash becomes one without starting a new escape, and the
    // lone backslash at the end is kept.
    EXPECT_EQ(QStringLiteral("A1\\u 41 \\u0x41\\u0041\\"),
              reader.ReadValue("f", QString(), XmlPixie::StorageElement));
    // A mark of "0" does not count as a mark.
    EXPECT_EQ(QStringLiteral("\\u0041"), reader.ReadValue("g", QString(), XmlPixie::StorageElement));
}
