/*
 * Tests two settings sets, JPEG 2000 and MOV. In the first, the bit rate and frame rate determine
 * a code stream size in bytes per frame, which the setters recompute and store as effect text; -1
 * stands there while the no limit flag is switched on. Rates that yield no usable byte count leave
 * the stored size alone. The MOV tests cover defaults, fallbacks for values that are not accepted,
 * and setters that store what they are given.
 */
#include "vyxcore/codec/CodecConfigJPEG2000.h"
#include "vyxcore/codec/CodecConfigMOV.h"
#include "vyxcore/codec/tests/CodecTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using VyxCore::CodecConfigJPEG2000;
using VyxCore::CodecConfigMOV;

namespace
{

QString StreamSize(const CodecConfigJPEG2000& rConfig)
{
    return rConfig.GetEffectValue("jp2kratecontrol", "codestreamsize");
}

// Puts the frame rate text into the set without going through SetFrameRate, which would refuse the
// values used below. The code stream size is not in the XML and stays at its default.
CodecConfigJPEG2000 FromXml(const QString& rFrameRate)
{
    QDomDocument document;
    document.setContent("<j2k><additionals><frame_rate>" + rFrameRate + "</frame_rate></additionals></j2k>");
    CodecConfigJPEG2000 config;
    config.FromXml(document.documentElement(), CodecConfigJPEG2000());
    return config;
}

} // namespace

TEST(CodecConfigJPEG2000, NewSetHoldsTheDefaultTexts)
{
    const QMap<QString, QString> expected = {{"options/flowdisplaylag", "7"},
                                             {"effects/jp2kratecontrol/componentsize", "-1"},
                                             {"effects/jp2kratecontrol/componentquality", "1.0"},
                                             {"effects/jp2kratecontrol/codestreamsize", "1302083"},
                                             {"effects/jp2kratecontrol/lossless", "0"},
                                             {"effects/jp2kratecontrol/codestreamquality", "1.0"},
                                             {"effects/jp2kmctransform/transform", "1"},
                                             {"effects/vtreditlag/editlag", "7"},
                                             {"additionals/frame_rate", "24.0"},
                                             {"additionals/constant_no_limit", "0"},
                                             {"additionals/constant_bit_rate", "250"}};
    const CodecConfigJPEG2000 config;
    EXPECT_EQ(VyxTest::Settings(config), expected);
    EXPECT_TRUE(config.GetIrreversibleColorTransform());
    // 250 million bits per second / 8 / 24 frames is 1302083.33 bytes, held as 1302083.
    EXPECT_EQ(CodecConfigJPEG2000::ConvertBitRateToStreamSize(250, 24.0), 1302083u);
}

TEST(CodecConfigJPEG2000, CodeStreamSizeFollowsRates)
{
    CodecConfigJPEG2000 config;
    // 400000000 / 8 / 24 gives 2083333, so the stored frame rate is used with the new bit rate.
    config.SetConstantBitRate(400);
    EXPECT_EQ(StreamSize(config), "2083333");

    CodecConfigJPEG2000 rate;
    rate.SetFrameRate(25);
    EXPECT_EQ(rate.GetValue("frame_rate"), "25");
    EXPECT_EQ(StreamSize(rate), "1250000");
    rate.SetFrameRate(23.976);
    EXPECT_EQ(rate.GetValue("frame_rate"), "23.976");
    // The rate is stored as text with limited digits, so a later calculation that reads it back
    // works with 29.97 and not with the value passed in.
    rate.SetFrameRate(29.97002997);
    EXPECT_EQ(rate.GetValue("frame_rate"), "29.97");

    CodecConfigJPEG2000 limit;
    limit.SetConstantQualityVBRNoLimit(true);
    EXPECT_EQ(limit.GetValue("constant_no_limit"), "1");
    EXPECT_EQ(StreamSize(limit), "-1");
    // A new bit rate writes a real size, 100000000 / 8 / 24 = 520833, even though the no limit
    // flag stays at 1. The flag and a size of -1 therefore do not always go together.
    limit.SetConstantBitRate(100);
    EXPECT_EQ(StreamSize(limit), "520833");
    EXPECT_EQ(limit.GetValue("constant_no_limit"), "1");
    // Switching the flag on overwrites the size with -1, so switching it off has to rebuild 520833
    // from the stored bit rate and frame rate.
    limit.SetConstantQualityVBRNoLimit(true);
    limit.SetConstantQualityVBRNoLimit(false);
    EXPECT_EQ(StreamSize(limit), "520833");

    CodecConfigJPEG2000 lag;
    lag.SetSlaveModeEditLag(12);
    CodecConfigJPEG2000 expected;
    // The edit lag lives in two places, an effect and an option, and one setter must write both.
    // Comparing whole sets also shows that nothing else changed.
    expected.SetEffectValue("vtreditlag", "editlag", "12");
    expected.SetOptionValue("flowdisplaylag", "12");
    EXPECT_TRUE(lag == expected);

    lag.SetIrreversibleColorTransform(false);
    EXPECT_FALSE(lag.GetIrreversibleColorTransform());
}

// A frame rate or bit rate that gives no byte count keeps the code stream size held.
TEST(CodecConfigJPEG2000, RefusedRatesKeepTheStreamSize)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN compares false with any number, so a plain test for zero or less would let it through,
    // and dividing by infinity would give a size of 0. A refused rate must leave the whole set as
    // it was, the frame rate text included.
    for (double frameRate : {0.0, -1.0, nan, inf, -inf})
    {
        CodecConfigJPEG2000 config;
        config.SetFrameRate(frameRate);
        EXPECT_TRUE(config == CodecConfigJPEG2000()) << frameRate;
        EXPECT_EQ(CodecConfigJPEG2000::ConvertBitRateToStreamSize(250, frameRate), 0u) << frameRate;
    }

    CodecConfigJPEG2000 cleared;
    cleared.Clear();
    // After Clear there is no frame rate to divide by. The odd value 777 makes it visible that the
    // size is left alone, while the new bit rate is still stored.
    cleared.SetEffectValue("jp2kratecontrol", "codestreamsize", "777");
    cleared.SetConstantBitRate(100);
    EXPECT_EQ(cleared.GetValue("constant_bit_rate"), "100");
    EXPECT_EQ(StreamSize(cleared), "777");

    for (const QString& text : {QString("0"), QString("-24"), QString("nan"), QString("inf")})
    {
        CodecConfigJPEG2000 config = FromXml(text);
        config.SetConstantBitRate(100);
        EXPECT_EQ(StreamSize(config), "1302083") << text.toStdString();
        config.SetConstantQualityVBRNoLimit(true);
        config.SetConstantQualityVBRNoLimit(false);
        // Switching the flag on wrote -1, and with an unusable frame rate there is nothing to
        // rebuild the size from when it goes off. The -1 stays although the flag is back to 0.
        EXPECT_EQ(StreamSize(config), "-1") << text.toStdString();
        EXPECT_EQ(config.GetValue("constant_no_limit"), "0");
    }

    CodecConfigJPEG2000 negative;
    negative.SetConstantBitRate(-5);
    EXPECT_EQ(StreamSize(negative), "1302083");
    EXPECT_EQ(CodecConfigJPEG2000::ConvertBitRateToStreamSize(-5, 24.0), 0u);

    CodecConfigJPEG2000 tiny;
    // Positive and finite, so the rate itself is accepted and stored. The quotient of about 3e307
    // bytes fits no unsigned count, so the conversion returns 0 and the old size is kept.
    tiny.SetFrameRate(1e-300);
    EXPECT_EQ(StreamSize(tiny), "1302083");
    EXPECT_EQ(tiny.GetValue("frame_rate"), "1e-300");
    EXPECT_EQ(CodecConfigJPEG2000::ConvertBitRateToStreamSize(250, 1e-300), 0u);
}

TEST(CodecConfigJPEG2000, XmlRoundTrip)
{
    CodecConfigJPEG2000 config;
    // Both values differ from the defaults of 24.0 and 7, which the copy already has before it
    // reads the XML.
    config.SetFrameRate(50);
    config.SetSlaveModeEditLag(9);
    EXPECT_TRUE(VyxTest::RoundTrip(config) == config);
}

TEST(CodecConfigMOV, DefaultsAndSetters)
{
    CodecConfigMOV config;
    EXPECT_EQ(config.GetTrackPacking(), 2);
    EXPECT_EQ(config.GetClosedCaptionTrackType(), 708);
    EXPECT_FALSE(config.IsForceCCTrack());
    EXPECT_FALSE(config.IsEnableWriteSidecar());
    EXPECT_TRUE(config.DoFinalSidecarUpdate());
    EXPECT_EQ(config.GetSidecarChunkSize(), 262144);
    EXPECT_EQ(config.GetSidecarDataRate(), 0);
    EXPECT_EQ(config.GetSidecarFallbackDuration(), 2);

    // Packing 3 is not accepted and becomes 1, which is not the default of 2 held before the call.
    config.SetTrackPacking(static_cast<VyxQuickTime::AudioPacking>(3));
    EXPECT_EQ(config.GetTrackPacking(), 1);
    config.SetClosedCaptionTrackType(static_cast<VyxQuickTime::eClosedCaptionTrackType>(607));
    EXPECT_EQ(config.GetClosedCaptionTrackType(), 708);
    // None is a valid choice and is stored as 0, unlike 607 above, which ends as 708.
    config.SetClosedCaptionTrackType(VyxQuickTime::eClosedCaptionNone);
    EXPECT_EQ(config.GetClosedCaptionTrackType(), 0);
    // These two setters do not clamp: 0 and -1 come back as given, so code that uses them has to
    // cope with such values.
    config.SetSidecarFallbackDuration(0);
    config.SetSidecarChunkSize(-1);
    EXPECT_EQ(config.GetSidecarFallbackDuration(), 0);
    EXPECT_EQ(config.GetSidecarChunkSize(), -1);

    // Writes the raw text to show that the flag reads as true for "5" and not just for "1". The
    // round trip then has to carry that text unchanged.
    config.SetOptionValue("qtvc_force_cc", "5");
    EXPECT_TRUE(config.IsForceCCTrack());
    EXPECT_TRUE(VyxTest::RoundTrip(config) == config);
}
