/*
 * Checks the settings base class: its three groups of values, their way to XML and back, and the
 * escaped option strings. The base is driven through PlainConfig, whose only default is one
 * option. The XML tests fill a set, write it with ToXml, parse the text again and load it with
 * FromXml into a second set, which must compare equal. FromXml also takes a set of defaults, and
 * these tests pass an empty one where nothing but the document may supply values. The option tests
 * compare built strings with fixed bytes or decode them back to the original value.
 */
#include "vyxcore/codec/CodecConfig.h"
#include "vyxcore/codec/CodecConfigMPEG2.h"

#include <gtest/gtest.h>

#include <QDomDocument>

using VyxCore::CodecConfig;

namespace
{

// A codec of its own for the base: its defaults are one option.
class PlainConfig : public CodecConfig
{
public:
    // During construction a virtual call reaches the version of the class being built, so an
    // OtherConfig also gets its defaults from this one.
    PlainConfig() { DefaultData(nullptr); }

    void DefaultData(const CodecConfig* pDefault) override
    {
        // The cast yields null both for a null pointer and for a set of another codec, and both
        // cases then fall through to the defaults. An object of a derived class such as
        // OtherConfig passes the cast and is copied.
        if (const PlainConfig* other = dynamic_cast<const PlainConfig*>(pDefault))
        {
            CodecConfig::operator=(*other);
            return;
        }
        // Clearing first keeps options from an earlier use out of the defaults.
        Clear();
        SetOptionValue("own", "1");
    }
};

class OtherConfig : public PlainConfig
{
};

QStringList ChildNames(const QDomElement& rElement)
{
    QStringList names;
    for (QDomElement child = rElement.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
    {
        names << child.tagName();
    }
    return names;
}

// Reverses the back end's escaping: "\ooo" becomes the byte.
QByteArray DecodeEscapes(const QByteArray& rText)
{
    QByteArray out;
    for (qsizetype i = 0; i < rText.size(); ++i)
    {
        // The bound i + 3 keeps the three digits inside the text, so a backslash near the end is
        // copied as it is. The first digit stops at 3 because \377 is 255, the largest byte.
        if (rText[i] == '\\' && i + 3 < rText.size() && rText[i + 1] >= '0' && rText[i + 1] <= '3' &&
            rText[i + 2] >= '0' && rText[i + 2] <= '7' && rText[i + 3] >= '0' && rText[i + 3] <= '7')
        {
            // For "\054" this gives 0, 5 << 3 = 40 and 4, together 44, which is the comma.
            out.append(
                char(((rText[i + 1] - '0') << 6) | ((rText[i + 2] - '0') << 3) | (rText[i + 3] - '0')));
            // Skips the three digits, and the loop's own step then passes the backslash.
            i += 3;
        }
        else
        {
            out.append(rText[i]);
        }
    }
    return out;
}

// The text a file would hold: the set written under a "codec" root.
QString SavedText(const CodecConfig& config)
{
    QDomDocument document;
    QDomElement root = document.createElement("codec");
    // Without this the element stays outside the document tree, and toString would not contain it.
    document.appendChild(root);
    config.ToXml(root);
    return document.toString();
}

} // namespace

TEST(CodecConfigXml, ClearedSetWritesThreeEmptyGroupsInOrder)
{
    PlainConfig config;
    config.Clear();
    QDomDocument document;
    QDomElement root = document.createElement("codec");
    document.appendChild(root);
    config.ToXml(root);

    // The groups are written even when they hold nothing, and in this fixed order.
    EXPECT_EQ(ChildNames(root), QStringList({"effects", "options", "additionals"}));
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    {
        EXPECT_FALSE(child.hasChildNodes()) << child.tagName().toStdString();
    }
}

TEST(CodecConfigXml, OptionBecomesElementUnderOptions)
{
    PlainConfig config;
    config.Clear();
    config.SetOptionValue("mpegvc_gopn", "15");
    QDomDocument document;
    QDomElement root = document.createElement("codec");
    document.appendChild(root);
    config.ToXml(root);

    const QDomElement options = root.firstChildElement("options");
    EXPECT_EQ(ChildNames(options), QStringList({"mpegvc_gopn"}));
    EXPECT_EQ(options.firstChildElement("mpegvc_gopn").text(), "15");
    EXPECT_FALSE(root.firstChildElement("effects").hasChildNodes());
}

TEST(CodecConfigXml, NullElementOrDocumentIsIgnored)
{
    PlainConfig config;
    QDomElement detached;
    // A null element has no owner document to create children with, so the call must leave it
    // null.
    config.ToXml(detached);
    EXPECT_TRUE(detached.isNull());
    EXPECT_FALSE(CodecConfig::SetXmlTextElement(detached, "a", "b"));

    QDomDocument document;
    // The root is not appended to the document, but it was created by it, and that is enough to
    // build children.
    QDomElement root = document.createElement("root");
    EXPECT_TRUE(CodecConfig::SetXmlTextElement(root, "a", "b"));
    EXPECT_EQ(root.firstChildElement("a").text(), "b");
    // an element without a name stores nothing
    EXPECT_FALSE(CodecConfig::SetXmlTextElement(root, "", "c"));
    EXPECT_FALSE(CodecConfig::SetXmlTextElement(root, QString(), "c"));
    // Only the "a" from the accepted call may be there, so the two refused names left no empty
    // element behind.
    EXPECT_EQ(1, root.childNodes().size());
}

TEST(CodecConfigXml, RoundTripGivesEqualSet)
{
    PlainConfig config;
    config.SetEffectValue("blur", "radius", "3");
    config.SetEffectValue("blur", "mode", "gauss");
    config.SetEffectValue("sharpen", "amount", QString::fromUtf8("0,5 \xc3\xa9"));
    config.SetOptionValue("b", "x=y");
    config.SetOptionValue("a", "");
    config.SetValue("vyx_preset_uuid", "{00000000-0000-0000-0000-000000000000}");

    // through text and back, as a file would hold it
    QDomDocument reread;
    ASSERT_TRUE(reread.setContent(SavedText(config)));

    PlainConfig copy;
    copy.Clear();
    copy.FromXml(reread.documentElement(), PlainConfig());
    EXPECT_TRUE(copy == config);
    EXPECT_EQ(copy.GetEffectValue("sharpen", "amount"), config.GetEffectValue("sharpen", "amount"));
}

// Every value comes back from the saved text, also those that XML 1.0 cannot hold as they are
// (control characters, NUL, U+FFFE, unpaired surrogates) and those a parser would change (white
// space only, carriage returns); ordinary values are written as they are.
TEST(CodecConfigXml, EveryValueSurvivesTheSavedText)
{
    const QChar nul(0);
    // The first literal is split because a hex escape takes every hex digit that follows, and "b"
    // is one: joined, \x01b would be a single character. NUL is added as a QChar, which keeps it
    // in the string.
    const QString values[] = {
        QStringLiteral("a\x01"
                       "b"),
        QString(nul),
        QStringLiteral("x") + nul + QStringLiteral("y"),
        QString(QChar(0xFFFE)),
        QString(QChar(0xFFFF)) + QStringLiteral("z"),
        QString(QChar(0xD800)) + QStringLiteral("lone"),
        QStringLiteral("lone") + QChar(0xDC00),
        QStringLiteral("\x1b[0m"),
        QStringLiteral(" "),
        QStringLiteral("  \t \n "),
        QStringLiteral("\r\n"),
        QStringLiteral("line\r\nbreak\r"),
        QStringLiteral(" padded "),
        QStringLiteral("back\\slash\\u0041\\"),
        QString::fromUtf8("\xf0\x9f\x8e\xac pair"),
        QStringLiteral("<&>\"'"),
        QString(),
        // blanks other than ASCII white space, which a reader drops just the same
        QString(QChar(0x00A0)),
        QString(QChar(0x0085)),
        QString(QChar(0x1680)),
        QString(QChar(0x2000)) + QChar(0x2005) + QChar(0x200A),
        QString(QChar(0x2028)),
        QString(QChar(0x2029)),
        QString(QChar(0x202F)),
        QString(QChar(0x205F)),
        QString(QChar(0x3000)) + QChar(0x3000),
        QStringLiteral(" \t") + QChar(0x00A0) + QStringLiteral("\n"),
        QStringLiteral("\\") + QChar(0x00A0),
    };
    for (const QString& value : values)
    {
        // Percent encoding keeps control characters readable in the failure message.
        SCOPED_TRACE(value.toUtf8().toPercentEncoding().toStdString());
        PlainConfig config;
        config.Clear();
        config.SetOptionValue("opt", value);
        config.SetValue("val", value);
        config.SetEffectValue("fx", "key", value);
        // A second, plain option shows that an awkward value does not spoil the elements next to
        // it.
        config.SetOptionValue("after", "kept");

        QDomDocument reread;
        QString error;
        if (!reread.setContent(SavedText(config), &error))
        {
            ADD_FAILURE() << "saved text does not parse: " << error.toStdString();
            // Going on to the next value reports each one that fails, where an ASSERT would end
            // the test at the first.
            continue;
        }

        // With empty defaults, all that the copy holds must have come from the saved text.
        PlainConfig none;
        none.Clear();
        PlainConfig copy;
        copy.FromXml(reread.documentElement(), none);
        EXPECT_TRUE(copy == config);
        EXPECT_EQ(value, copy.GetOptionValue("opt"));
        EXPECT_EQ(value, copy.GetValue("val"));
        EXPECT_EQ(value, copy.GetEffectValue("fx", "key"));
        EXPECT_EQ(QStringLiteral("kept"), copy.GetOptionValue("after"));
    }

    // an ordinary value is written as its plain text
    PlainConfig config;
    config.Clear();
    // The text looks like an escape but has to be written unchanged and without an attribute. The
    // missing mark is what tells a reader to take the backslash literally.
    config.SetOptionValue("k", QStringLiteral(" a\\u0041 "));
    QDomDocument document;
    QDomElement root = document.createElement("codec");
    document.appendChild(root);
    config.ToXml(root);
    const QDomElement k = root.firstChildElement("options").firstChildElement("k");
    EXPECT_EQ(QStringLiteral(" a\\u0041 "), k.text());
    EXPECT_FALSE(k.hasAttributes());
}

namespace
{

// A set holding one setting under the key in each of the three groups, and the effect named by
// the key, as far as the setters take them.
struct KeyAttempt
{
    bool option;
    bool value;
    bool effectKey;
    bool effectName;
};

KeyAttempt SetEverywhere(CodecConfig& rConfig, const QByteArray& rKey)
{
    // A braced list is evaluated from left to right, and all four setters are called even if the
    // first one refuses the key.
    return {rConfig.SetOptionValue(rKey, "o"), rConfig.SetValue(rKey, "v"),
            rConfig.SetEffectValue("fx", rKey, "e"), rConfig.SetEffectValue(rKey, "k", "n")};
}

} // namespace

// A key that a reader would not give back (not an XML name, or one that only a reader without
// namespaces takes apart wrongly) is refused by every setter, which stores nothing; every key
// the setters take loads back from the saved text.
TEST(CodecConfigXml, EveryAcceptedKeyLoadsBackAndNoOtherIsStored)
{
    const QByteArray refused[] = {
        "",
        "a b",
        "1bad",
        "-x",
        ".x",
        "a<b",
        "a>b",
        "a&b",
        "a/b",
        "x=y",
        "a\"b",
        "a'b",
        ":a",
        "a:",
        QByteArray("a\0b", 3),
        "\xd7x",
        "a\xf7",
        "\xb7"
        "a",
        "a\xa0",
        "\xc3\xa9t\xc3\xa9",
        "a\tb",
        "?",
    };
    for (const QByteArray& key : refused)
    {
        SCOPED_TRACE(key.toPercentEncoding().toStdString());
        PlainConfig config;
        // Kept for comparison, since a refused key must leave the whole set as it was.
        const PlainConfig before = config;
        const KeyAttempt attempt = SetEverywhere(config, key);
        EXPECT_FALSE(attempt.option);
        EXPECT_FALSE(attempt.value);
        EXPECT_FALSE(attempt.effectKey);
        EXPECT_FALSE(attempt.effectName);
        EXPECT_TRUE(config == before);
        EXPECT_TRUE(config.BuildOrloEffectOption(key).isNull());
        // A refused key must not leave an effect "fx" without settings behind either.
        EXPECT_TRUE(config.BuildOrloEffectOption("fx").isNull());
    }

    // The row of high bytes takes the first and last letters around the two signs refused above.
    // B7 is accepted here because it follows another character, while it may not start a name.
    const QByteArray accepted[] = {"a",
                                   "_x",
                                   "x.y-z",
                                   "mpegvc_gopn",
                                   "gr\xf6\xdf"
                                   "e",
                                   "\xc0\xd6\xd8\xf6\xf8\xff",
                                   "a\xb7",
                                   "a:b",
                                   "xmlfoo",
                                   "A1"};
    for (const QByteArray& key : accepted)
    {
        SCOPED_TRACE(key.toPercentEncoding().toStdString());
        PlainConfig config;
        const KeyAttempt attempt = SetEverywhere(config, key);
        EXPECT_TRUE(attempt.option && attempt.value && attempt.effectKey && attempt.effectName);

        QDomDocument reread;
        QString error;
        ASSERT_TRUE(reread.setContent(SavedText(config), &error)) << error.toStdString();
        PlainConfig copy;
        copy.FromXml(reread.documentElement(), PlainConfig());
        EXPECT_TRUE(copy == config);
        EXPECT_EQ(copy.GetOptionValue(key), "o");
        // The key served here as the name of an effect, so effect names must survive loading as
        // well as setting keys do.
        EXPECT_EQ(copy.GetEffectValue(key, "k"), "n");
    }
}

// A document may hold element names that no key can carry (outside Latin-1): they are skipped,
// never folded into "?" keys that would collide and break the next save.
TEST(CodecConfigXml, ElementsThatNoKeyCanNameAreSkipped)
{
    QDomDocument document;
    // Unusable names stand at each level: in the three groups, as an effect with a setting of its
    // own, as a key inside a usable effect, and directly under the root. The umlaut name does fit
    // Latin-1 and must be kept.
    ASSERT_TRUE(document.setContent(QString::fromUtf8(
        "<codec><options><\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87>1</\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87>"
        "<\xd0\xb8\xd0\xbc\xd1\x8f>2</\xd0\xb8\xd0\xbc\xd1\x8f><good>3</good><gr\xc3\xb6\xc3\x9f"
        "e>4</gr\xc3\xb6\xc3\x9f"
        "e>"
        "</options><effects><\xd1\x8d\xd1\x84>"
        "<k>5</k></\xd1\x8d\xd1\x84><fx><\xe5\x80\xa4>6</\xe5\x80\xa4><kept>7</kept></fx></effects>"
        "<additionals><\xce\xb1>8</\xce\xb1><v>9</v></additionals><\xce\xb2>10</\xce\xb2></codec>")));
    PlainConfig none;
    none.Clear();
    PlainConfig config;
    config.FromXml(document.documentElement(), none);

    PlainConfig expected;
    // With the default option removed, equality proves that exactly the entries below were read
    // and no skipped element left a trace.
    expected.Clear();
    expected.SetOptionValue("good", "3");
    expected.SetOptionValue("gr\xf6\xdf"
                            "e",
                            "4");
    // Only the unusable key inside "fx" is dropped, and its neighbour stays. The effect whose own
    // name is unusable goes with all it holds.
    expected.SetEffectValue("fx", "kept", "7");
    expected.SetValue("v", "9");
    EXPECT_TRUE(config == expected);
    EXPECT_TRUE(config.GetOptionValue("?").isNull());
    EXPECT_TRUE(config.BuildOrloEffectOption("??").isNull());

    // what was read saves to a document that loads back equal
    QDomDocument reread;
    QString error;
    ASSERT_TRUE(reread.setContent(SavedText(config), &error)) << error.toStdString();
    PlainConfig copy;
    copy.FromXml(reread.documentElement(), none);
    EXPECT_TRUE(copy == config);
}

// SetXmlTextElement appends only an element that a reader gives back under the same name.
TEST(CodecConfigXml, SetXmlTextElementTakesOnlyNamesAReaderGivesBack)
{
    const struct
    {
        QString name;
        bool taken;
    } cases[] = {
        {QStringLiteral("1bad name"), false},
        {QStringLiteral("a b"), false},
        {QStringLiteral("-a"), false},
        {QStringLiteral("a/"), false},
        {QStringLiteral("a/><b"), false},
        {QStringLiteral("a x=\"1\""), false},
        {QStringLiteral(":a"), false},
        {QStringLiteral("a:"), false},
        {QStringLiteral("?"), false},
        {QString(QChar(0x00B7)) + QStringLiteral("a"), false},
        {QStringLiteral("a") + QChar(0x037E), false},
        {QStringLiteral("a") + QChar(0x3000), false},
        {QStringLiteral("a"), true},
        {QStringLiteral("_x.y-z"), true},
        {QString::fromUtf8("gr\xc3\xb6\xc3\x9f"
                           "e"),
         true},
        {QString::fromUtf8("\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87"), true},
        {QString::fromUtf8("\xe5\x80\xa4"), true},
        {QStringLiteral("a:b"), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name.toStdString());
        QDomDocument document;
        QDomElement root = document.createElement("root");
        document.appendChild(root);
        EXPECT_EQ(CodecConfig::SetXmlTextElement(root, c.name, "t"), c.taken);
        if (!c.taken)
        {
            // A refusal must show in the tree as well as in the return value.
            EXPECT_FALSE(root.hasChildNodes());
            continue;
        }
        QDomDocument reread;
        QString error;
        ASSERT_TRUE(reread.setContent(document.toString(), &error)) << error.toStdString();
        const QDomElement element = reread.documentElement().firstChildElement();
        // The name is compared after a real parse, since a name in the tree alone does not prove
        // that a reader gives it back.
        EXPECT_EQ(element.tagName(), c.name);
        EXPECT_EQ(element.text(), "t");
    }
}

TEST(CodecConfigXml, FromXmlStartsFromTheDefaults)
{
    PlainConfig defaults;
    defaults.SetOptionValue("kept", "k");
    defaults.SetOptionValue("replaced", "old");

    QDomDocument document;
    // "gopsize" stands directly under the root and is still read as an option. The value "v" has a
    // nested element whose text is joined in, so it reads "abc".
    ASSERT_TRUE(document.setContent(QStringLiteral("<codec><options><replaced>new</replaced></options>"
                                                   "<gopsize>12</gopsize>"
                                                   "<additionals><v>a<i>b</i>c</v></additionals></codec>")));
    PlainConfig config;
    // Loading replaces the set rather than adding to it, so this option must be gone afterwards.
    config.SetOptionValue("stale", "x");
    config.FromXml(document.documentElement(), defaults);

    EXPECT_EQ(config.GetOptionValue("kept"), "k");
    EXPECT_EQ(config.GetOptionValue("replaced"), "new");
    EXPECT_EQ(config.GetOptionValue("gopsize"), "12");
    EXPECT_EQ(config.GetValue("v"), "abc");
    EXPECT_TRUE(config.GetOptionValue("stale").isNull());
}

TEST(CodecConfigXml, NullElementLeavesTheDefaults)
{
    PlainConfig defaults;
    defaults.SetOptionValue("extra", "1");

    PlainConfig config;
    config.FromXml(QDomElement(), defaults);
    EXPECT_TRUE(config == defaults);

    // defaults of another codec: the set's own defaults
    VyxCore::CodecConfigMPEG2 foreign;
    // This differs from the defaults on purpose: the result must drop it and hold only "own" with
    // "1".
    config.SetOptionValue("extra", "2");
    config.FromXml(QDomElement(), foreign);
    EXPECT_TRUE(config == PlainConfig());
}

// A file written by hand may mark a text escaped="1" that holds other backslashes: only a
// doubled backslash and "\u" with four hex digits are read as escapes, the rest stays as written.
TEST(CodecConfigXml, HandWrittenEscapedTextsDecodeOnlyTheWrittenForms)
{
    // In the second case the doubled backslash is used up first, so the u0041 behind it stays
    // plain text. The last three put a sign, blanks or a 0x prefix among the four characters,
    // which a lenient number conversion could take for hex.
    const struct
    {
        QString written;
        QString read;
    } cases[] = {
        {QStringLiteral("\\u0041\\u00E9"), QStringLiteral("A") + QChar(0x00E9)},
        {QStringLiteral("\\\\u0041"), QStringLiteral("\\u0041")},
        {QStringLiteral("C:\\path\\user"), QStringLiteral("C:\\path\\user")},
        {QStringLiteral("\\u12"), QStringLiteral("\\u12")},
        {QStringLiteral("\\uZZZZ"), QStringLiteral("\\uZZZZ")},
        {QStringLiteral("trail\\"), QStringLiteral("trail\\")},
        {QStringLiteral("\\u+041"), QStringLiteral("\\u+041")},
        {QStringLiteral("\\u 41 "), QStringLiteral("\\u 41 ")},
        {QStringLiteral("\\u0x41"), QStringLiteral("\\u0x41")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.written.toStdString());
        QDomDocument document;
        ASSERT_TRUE(document.setContent(QStringLiteral("<codec><options><k escaped=\"1\">") +
                                        c.written.toHtmlEscaped() +
                                        QStringLiteral("</k></options></codec>")));
        PlainConfig none;
        none.Clear();
        PlainConfig config;
        config.FromXml(document.documentElement(), none);
        EXPECT_EQ(c.read, config.GetOptionValue("k"));
    }
}

TEST(CodecConfigOptions, EscapedOptionStrings)
{
    struct Case
    {
        QList<QPair<QByteArray, QString>> options;
        QByteArray expected;
    };
    // Escapes have a fixed width of three octal digits, so the comma in "1,2" becomes \054 and the
    // 2 after it stays a separate character. A backslash is escaped when what follows would read
    // as an escape: "a\123" needs it, "a\12" and "a\8123" do not. Bytes of UTF-8 pass unchanged,
    // and a value ends at its first NUL.
    const Case cases[] = {
        {{{"a", "1,2"}, {"b", "x"}}, "a=1\\0542,b=x"},
        {{{"k", ","}}, "k=\\054"},
        {{{"k", "a\\123"}}, "k=a\\134123"},
        {{{"k", "a\\12"}}, "k=a\\12"},
        {{{"k", "a\\8123"}}, "k=a\\8123"},
        {{{"k", "\r\n\"=,]:["}}, "k=\\015\\012\\042\\075\\054\\135\\072\\133"},
        {{{"k", ""}}, "k="},
        {{{"k", QString::fromUtf8("\xc3\xa9")}}, "k=\xc3\xa9"},
        {{{"k", QString::fromLatin1("ab\0cd", 5)}}, "k=ab"},
        {{}, ""},
    };
    for (const Case& c : cases)
    {
        PlainConfig config;
        // Removes the default option, which would otherwise show up in every built string.
        config.Clear();
        for (const auto& option : c.options)
        {
            config.SetOptionValue(option.first, option.second);
        }
        EXPECT_EQ(config.BuildOrloOption(), c.expected) << c.expected.toStdString();
    }
}

TEST(CodecConfigOptions, EscapesDecodeToTheValues)
{
    // The fourth value is two backslashes and 377. If the second one were left bare, the decoder
    // would read \377 as one byte and the value would not come back.
    const QStringList values = {"1,2",     "a\\123",  "a\\12",
                                "\\\\377", "x=[y]:z", QString::fromUtf8("\xe2\x82\xac,\\0")};
    for (const QString& value : values)
    {
        PlainConfig config;
        config.Clear();
        config.SetEffectValue("fx", "k", value);
        const QByteArray built = config.BuildOrloEffectOption("fx");
        // This guards the cut below, which drops these two characters.
        ASSERT_TRUE(built.startsWith("k="));
        EXPECT_EQ(DecodeEscapes(built.mid(2)), value.toUtf8()) << built.toStdString();
    }
}

TEST(CodecConfigOptions, LongValuesAreNeverCut)
{
    PlainConfig config;
    config.Clear();
    config.SetOptionValue("k", QString(1000, ','));
    // Each comma takes four characters, so 1000 of them and "k=" make 4002.
    EXPECT_EQ(config.BuildOrloOption().size(), 4002);
    EXPECT_TRUE(config.BuildOrloEffectOption("missing").isEmpty());
}

TEST(CodecConfigBase, ValidateList)
{
    const CodecConfig::ValueList list = {{4, "four"}, {8, "eight"}};
    // An empty list has no entry to fall back on, so the result is -1.
    EXPECT_EQ(CodecConfig::ValidateList({}, 4), -1);
    EXPECT_EQ(CodecConfig::ValidateList(list, 8), 8);
    // The fallback is the first entry and not the nearest: 7 lies closer to 8 but gives 4.
    EXPECT_EQ(CodecConfig::ValidateList(list, 7), 4);
}

TEST(CodecConfigBase, EqualityComparesMapsNotClasses)
{
    PlainConfig a;
    PlainConfig b;
    EXPECT_TRUE(a == b);
    b.SetEffectValue("fx", "k", "1");
    EXPECT_TRUE(a != b);

    OtherConfig other;
    // OtherConfig adds nothing and gets the same default option, so the two sets are equal in
    // spite of their different classes.
    EXPECT_TRUE(a == other);

    // Null tells a missing setting apart from one stored with an empty text.
    EXPECT_TRUE(a.GetOptionValue("never").isNull());
    EXPECT_TRUE(a.GetEffectValue("never", "k").isNull());
}

TEST(CodecConfigBase, CopiesAreIndependent)
{
    PlainConfig a;
    PlainConfig b(a);
    b.SetOptionValue("own", "2");
    EXPECT_EQ(a.GetOptionValue("own"), "1");
    PlainConfig& alias = a;
    // Source and target are the same object here, so an assignment that emptied its target before
    // copying would lose the option.
    a = alias;
    EXPECT_EQ(a.GetOptionValue("own"), "1");
}
