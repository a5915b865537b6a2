/*
 * Reads a bracketed number list such as key=[1, -2,3] from an option text, first checking its
 * characters up to the closing bracket and then parsing the elements.
 */
#include "vyxcore/channelstate/OrloOption.h"

#include <cstring>

#include "vyxcore/channelstate/OptionText.h"

bool OrloOption(const char* key, std::vector<qint64>& numbers, const char* text)
{
    if (key == nullptr || text == nullptr)
    {
        return false;
    }
    const char* p = VyxCore::OptionText::FindValue(text, key);
    if (p == nullptr)
    {
        return false;
    }
    while (*p == ' ' || *p == '\t')
    {
        ++p;
    }
    if (*p != '[')
    {
        return false;
    }
    const char* first = p + 1;
    const char* close = first;
    std::size_t commas = 0;
    for (; *close != ']'; ++close)
    {
        // The NUL test comes first because strchr would also match the terminator of its character
        // set.
        if (*close == '\0' || std::strchr("-+0123456789 \t,", *close) == nullptr)
        {
            return false;
        }
        if (*close == ',')
        {
            ++commas;
        }
    }

    // Failures above leave the caller's list untouched; from here on its old content is gone.
    numbers.clear();
    numbers.reserve(commas + 1);
    for (const char* element = first;;)
    {
        const char* stop = element;
        while (stop < close && *stop != ',')
        {
            ++stop;
        }
        qint64 number = 0;
        if (!VyxCore::OptionText::ParseInt64(element, stop, number))
        {
            // "[1,,5]" fails with 1 already stored, and "[]" fails with an empty list.
            return false;
        }
        numbers.push_back(number);
        if (stop == close)
        {
            return true;
        }
        element = stop + 1;
    }
}
