#pragma once

// Numbers typed as a user of the locale types them. Tests write numbers as C does ("-12.34"); a
// user of a German desktop types "-12,34", and a box reads what it is given in its own locale.
// Only for tests that link Qt's test library and widgets.

#include <QLocale>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace VyxTest
{

// The text, written as C writes numbers ("-1234.5"), with the locale's digits and decimal point:
// a number as a user of the locale types it ("-1234,5" in German), or a text that Qt writes with
// the locale's digits (a date editor's "2024-05-06"). No group separators, as a spin box shows
// none. The minus stays '-': the key that every keyboard has, which Qt reads in every locale (a
// box then shows the locale's own sign, such as U+2212 in Swedish, which Qt does not take typed).
inline QString LocaleDigits(const QString& number, const QLocale& locale)
{
    const char32_t zero = locale.zeroDigit().toUcs4().value(0, U'0');
    QString written;
    for (const QChar c : number)
    {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        {
            const char32_t digit = zero + (c.unicode() - u'0');
            written += QString::fromUcs4(&digit, 1);
        }
        else if (c == QLatin1Char('.'))
        {
            written += locale.decimalPoint();
        }
        else
        {
            written += c;
        }
    }
    return written;
}

// The number as a spin box in the locale shows it: without group separators.
inline QString SpinBoxText(const QLocale& locale, double value, int decimals = 0)
{
    QLocale shown = locale;
    shown.setNumberOptions(shown.numberOptions() | QLocale::OmitGroupSeparator);
    return shown.toString(value, 'f', decimals);
}

// Types one character as a key of the user's keyboard: QTest::keyClick knows only ASCII.
inline void TypeCharacter(QWidget* widget, const QString& character)
{
    if (character.size() == 1 && character.at(0).unicode() > 0x20 && character.at(0).unicode() < 0x7F)
    {
        QTest::keyClick(widget, character.at(0).toLatin1());
    }
    else
    {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

// Types the text one character at a time (a pair of surrogates as one); `afterKey`, when given,
// is called with the text typed so far after each.
template <typename AfterKey> void TypeCharacters(QWidget* widget, const QString& text, AfterKey afterKey)
{
    for (qsizetype k = 0; k < text.size();)
    {
        const qsizetype length = text.at(k).isHighSurrogate() && k + 1 < text.size() ? 2 : 1;
        TypeCharacter(widget, text.mid(k, length));
        k += length;
        afterKey(text.left(k));
    }
}

inline void TypeCharacters(QWidget* widget, const QString& text)
{
    TypeCharacters(widget, text, [](const QString&) {});
}

// A case that types or shows numbers runs in the process's own locale and again in each locale of
// TypingLocales(), set as Qt's default, which every widget made after it takes: a German desktop
// writes a decimal comma and groups thousands with '.'. Only these cases run again, not their
// whole program. The case's fixture is `Base`; its suite is instantiated with
// VYX_IN_TYPING_LOCALES(Suite).
template <class Base = ::testing::Test>
class InTypingLocales : public Base, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        if (*GetParam() != '\0')
        {
            QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
        }
        Base::SetUp();
    }

    void TearDown() override
    {
        Base::TearDown();
        QLocale::setDefault(mBefore);
    }

private:
    const QLocale mBefore;
};

// "" is the process's own locale.
inline auto TypingLocales()
{
    return ::testing::Values("", "de_DE");
}

inline std::string TypingLocaleName(const ::testing::TestParamInfo<const char*>& rInfo)
{
    return *rInfo.param != '\0' ? rInfo.param : "Own";
}

} // namespace VyxTest

#define VYX_IN_TYPING_LOCALES(Suite)                                                                         \
    INSTANTIATE_TEST_SUITE_P(Locales, Suite, VyxTest::TypingLocales(), VyxTest::TypingLocaleName)
