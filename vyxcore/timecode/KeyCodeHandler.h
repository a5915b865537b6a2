#pragma once

#include <QList>
#include <QString>

#include "vyxcore/timecode/KeyCode.h"

namespace VyxCore
{

// Film key codes (manufacturer, film type, prefix, foot count and frame field) for five gauges:
// 1 "35mm4p", 2 "35mm3p", 3 "16mm", 4 "35mm4a", 5 "35mm3a". Static conversions only.
class KeyCodeHandler
{
public:
    // Statuses that CheckListOfKeycodes writes into an entry.
    enum Status
    {
        SequenceBreak = 1,
        FrameBeyondFoot = 2,
        FrameRepeatedOrSkipped = 3,
        UnexpectedFootLength = 4,
        ManufacturerChanged = 5,
        FilmTypeChanged = 6,
        PrefixChanged = 7,
        NoKeycode = 8
    };
    // Foot lengths that CheckListOfKeycodes detects.
    enum FootLength
    {
        FootLengthUnknown = 0,
        FootLength16 = 1,
        FootLength20 = 3
    };

    // Found anywhere in the text; false when it holds no key code (outputs then unchanged) or
    // one of the three numbers is not a decimal integer.
    static bool KeycodeToValues(const QString& text, QString& manufacturer, QString& filmType, int& prefix,
                                int& footCount, int& frameField);
    // "KW 29 1234-5678+12"; an empty text when the text would not read back with these fields (a
    // code shorter than two characters, a number wider than its place).
    static QString ValuesToKeycode(const QString& manufacturer, const QString& filmType, int prefix,
                                   int footCount, int frameField);
    // The same text written whether or not it reads back: codes cut to two characters, numbers
    // padded to their places.
    static QString ValuesToKeycodeText(const QString& manufacturer, const QString& filmType, int prefix,
                                       int footCount, int frameField);
    // An empty text for a frame before 0 or beyond foot count 9999, and for fields that would not
    // read back (codes shorter than two characters, a prefix other than four characters of a number).
    static QString FrameToKeycode(qint64 frame, const QString& manufacturer, const QString& filmType,
                                  const QString& prefix, int gauge);
    static qint64 KeycodeToFrame(const QString& text, int gauge);
    static qint64 FrameMax(int gauge);
    static int FramePerforation(int gauge);
    static bool Increment(int& frameField, int& footCount, int& perforation, int gauge, int frames);
    static bool KeycodeToKeycode(QString& text, int frames, int gauge, bool withPerforation);
    static bool CheckListOfKeycodes(QList<KeyCode>& list, int& footLength, bool& perforationCounting);
    static int GaugeToKeycodeType(const QString& text);
    static QString KeycodeTypeToGauge(int gauge);
};

} // namespace VyxCore
