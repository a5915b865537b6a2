#pragma once

#include <string>

#include <QString>

#include "vyxcore/base/EnumStrings.h"
#include "zanderlin/source/SondrelExport.h"

namespace VyxCore
{

// The control protocol of the user connected to a channel.
class SONDREL_EXPORT ChannelStateProtocol
{
public:
    // Value 3 has no texts; 32-bit, so that it and any other value is still one of the type's.
    enum eType : qint32
    {
        TypeUnknown = 0,
        TypeMos = 1,
        TypeFims = 2,
        TypeRs422Slave = 4,
        TypeVdcpSlave = 5,
        TypeOstrelLegacy = 6
    };

    // Tokens of the option string ("Unknwon" for 0 is the tokens' own spelling).
    class SONDREL_EXPORT TypeOrlo : public EnumStrings<eType>
    {
    public:
        TypeOrlo();
        static const TypeOrlo mInstance;
    };

    class SONDREL_EXPORT TypeDisplayText : public EnumStrings<eType>
    {
    public:
        TypeDisplayText();
        static const TypeDisplayText mInstance;
    };

    ChannelStateProtocol();

    // The value with its display text, untranslated.
    void SetType(eType type);
    // The value of the token (TypeOstrelLegacy for an unknown one) with the given display text,
    // or the value's own when none is given.
    void SetType(const std::string& option, const std::string& display);

    eType mType = TypeOstrelLegacy;
    QString mTypeDisplayText;
    QString mVersion;
};

} // namespace VyxCore
