/*
 * Checks that the JPEG 2000 and MOV codec forms show a stored config without altering it, and that
 * an edit changes just the settings that depend on it. Each test builds a config, constructs a
 * form from it, finds controls by their text or row label, acts on them and then reads the result
 * through GetConfig. Some tests do this by hand with fixed numbers. Others hand a list of stored
 * sets, a list of controls and a form factory to the shared helpers, which repeat the edits over
 * all of it. The stored sets deliberately hold values that the controls cannot show, because that
 * is where a form could silently overwrite data. No state is shared between tests.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "vyxcore/codec/tests/CodecTestSupport.h"
#include "vyxgui/codec/CodecConfigWidgetJPEG2000.h"
#include "vyxgui/codec/CodecConfigWidgetMOV.h"
#include "vyxgui/codec/tests/FormTestSupport.h"
#include "vyxgui/tests/QStringPrinter.h"

using VyxCore::CodecConfigJPEG2000;
using VyxCore::CodecConfigMOV;
using VyxGui::CodecConfigWidgetJPEG2000;
using VyxGui::CodecConfigWidgetMOV;
using VyxGuiTest::RowControl;

namespace
{

// Finds a control that carries its own caption, such as a check box or radio button. T must have
// text(), and the match is exact, so rewording a caption in the form makes this return null. The
// form keeps ownership of the returned widget.
template <typename T> T* WithText(const QWidget& form, const char* text)
{
    // findChildren searches nested children as well, so the depth of the layout does not matter;
    // the first match wins.
    for (T* widget : form.findChildren<T*>())
    {
        if (widget->text() == text)
        {
            return widget;
        }
    }
    return nullptr;
}

QString CodeStreamSize(const CodecConfigWidgetJPEG2000& form)
{
    // The config is fetched anew on each call, so the result reflects the edits made so far.
    return form.GetConfig().GetEffectValue("jp2kratecontrol", "codestreamsize");
}

} // namespace

TEST(CodecConfigWidgetJPEG2000, NoLimitDisablesTheBitRate)
{
    CodecConfigWidgetJPEG2000 form{CodecConfigJPEG2000()};
    QRadioButton* limit = WithText<QRadioButton>(form, "Limit the maximum bit rate to");
    QRadioButton* noLimit = WithText<QRadioButton>(form, "No limit");
    // These are ASSERT checks because the pointers are dereferenced below: a missing control
    // should end the test with a message, not crash it.
    ASSERT_NE(nullptr, limit);
    ASSERT_NE(nullptr, noLimit);
    QSpinBox* bitRate = RowControl<QSpinBox>(&form, "Limit the maximum bit rate to");
    QSpinBox* editLag = RowControl<QSpinBox>(&form, "Edit lag");
    ASSERT_NE(nullptr, bitRate);
    ASSERT_NE(nullptr, editLag);
    EXPECT_TRUE(limit->isChecked());
    EXPECT_TRUE(bitRate->isEnabled());
    EXPECT_EQ(250, bitRate->value());
    // The number is formatted with the box's own locale, so the check does not depend on the
    // digits or separators of the machine it runs on.
    EXPECT_EQ(bitRate->locale().toString(250) + " Mbps", bitRate->text());
    EXPECT_EQ(1, bitRate->minimum());
    EXPECT_EQ(400, bitRate->maximum());
    EXPECT_EQ(7, editLag->minimum());
    EXPECT_EQ(12, editLag->maximum());

    noLimit->click();
    EXPECT_FALSE(bitRate->isEnabled());
    EXPECT_EQ(QString("1"), form.GetConfig().GetValue("constant_no_limit"));
    // -1 is the stored size that stands for no limit, in place of a size worked out from the bit
    // rate.
    EXPECT_EQ(QString("-1"), CodeStreamSize(form));

    // the bit rate is still passed on, yet the size stays unlimited
    editLag->setValue(9);
    EXPECT_EQ(QString("9"), form.GetConfig().GetOptionValue("flowdisplaylag"));
    EXPECT_EQ(QString("250"), form.GetConfig().GetValue("constant_bit_rate"));
    EXPECT_EQ(QString("-1"), CodeStreamSize(form));

    limit->click();
    EXPECT_TRUE(bitRate->isEnabled());
    bitRate->setValue(100);
    // The size is that of one frame: 100 Mbps at 24 frames per second is 100,000,000 / 8 / 24, or
    // 520833 bytes with the fraction dropped.
    EXPECT_EQ(QString::number(CodecConfigJPEG2000::ConvertBitRateToStreamSize(100, 24.0)),
              CodeStreamSize(form));

    // The box starts checked, so a single click turns the transform off.
    WithText<QCheckBox>(form, "Irreversible color transform")->click();
    EXPECT_FALSE(form.GetConfig().GetIrreversibleColorTransform());
}

// What a box displays and what the form returns are kept apart: 500 shows as 400 and 3 shows as 7,
// yet the returned config must still hold 500 and 3.
TEST(CodecConfigWidgetJPEG2000, LoadedValuesOutsideTheRangesShowClamped)
{
    CodecConfigJPEG2000 config;
    config.SetValue("constant_bit_rate", "500");
    config.SetValue("constant_no_limit", "1");
    config.SetOptionValue("flowdisplaylag", "3");
    CodecConfigWidgetJPEG2000 form(config);
    EXPECT_EQ(400, RowControl<QSpinBox>(&form, "Limit the maximum bit rate to")->value());
    EXPECT_EQ(7, RowControl<QSpinBox>(&form, "Edit lag")->value());
    EXPECT_TRUE(WithText<QRadioButton>(form, "No limit")->isChecked());
    // Compares the complete settings, so a side effect of loading on any other key would also fail
    // here.
    EXPECT_EQ(VyxTest::Settings(config), VyxTest::Settings(form.GetConfig()));
}

TEST(CodecConfigWidgetMOV, HiddenChunkSizeAndClampedFallback)
{
    CodecConfigMOV config;
    config.SetSidecarChunkSize(-5);
    config.SetSidecarFallbackDuration(24);
    CodecConfigWidgetMOV form(config);
    QSpinBox* chunkSize = RowControl<QSpinBox>(&form, "Reference file write chunk size (bytes)");
    QSpinBox* dataRate = RowControl<QSpinBox>(&form, "Reference file write data rate (bytes/sec)");
    QSpinBox* fallback = RowControl<QSpinBox>(&form, "Reference file fallback duration (hours)");
    ASSERT_NE(nullptr, chunkSize);
    // isHidden is used because the form itself is never shown: isVisible would be false for every
    // control and prove nothing.
    EXPECT_TRUE(chunkSize->isHidden());
    EXPECT_TRUE(RowControl<QLabel>(&form, "Reference file write chunk size (bytes)", 0)->isHidden());
    EXPECT_EQ(QString("No limit"), chunkSize->text());
    EXPECT_EQ(QString("No rate-control"), dataRate->text());
    // The box clamps 24 to its upper limit of 12, while the config read on the next line still
    // gives the stored 24. The later edit to 11 therefore differs from the displayed value and
    // counts as a real change.
    EXPECT_EQ(12, fallback->value());
    EXPECT_EQ(24, form.GetConfig().GetSidecarFallbackDuration());

    // untouched, the boxes leave what they cannot show as stored
    RowControl<QCheckBox>(&form, "Generate reference file")->click();
    EXPECT_TRUE(form.GetConfig().IsEnableWriteSidecar());
    EXPECT_EQ(24, form.GetConfig().GetSidecarFallbackDuration());
    EXPECT_EQ(-5, form.GetConfig().GetSidecarChunkSize());
    // a change from what the box shows is stored
    fallback->setValue(11);
    EXPECT_EQ(11, form.GetConfig().GetSidecarFallbackDuration());

    dataRate->setValue(1000000);
    EXPECT_EQ(1000000, form.GetConfig().GetSidecarDataRate());
    QComboBox* captions = RowControl<QComboBox>(&form, "Closed caption track");
    // Must succeed before the next check means anything: if 708 were not offered, the track type
    // would simply be the old one.
    ASSERT_TRUE(VyxGuiTest::ChooseValue(captions, 708));
    EXPECT_EQ(708, form.GetConfig().GetClosedCaptionTrackType());
}

namespace
{

// Wraps WithText as a finder that runs when called, so one control entry can be used on many
// freshly built forms. The lambda keeps only the pointer to the text, so the text must outlive it;
// string literals do.
template <typename T> std::function<QWidget*(QWidget&)> ByText(const char* pText)
{
    return [pText](QWidget& rForm) { return WithText<T>(rForm, pText); };
}

// The counterpart of ByText for controls that are named by the label of their row. The same
// lifetime rule holds for pLabel.
std::function<QWidget*(QWidget&)> InRow(const char* pLabel)
{
    return [pLabel](QWidget& rForm) { return RowControl(&rForm, pLabel); };
}

// A set holding the defaults' settings but for the given ones: other texts, or none.
template <typename Config>
Config StoredSet(const QList<QPair<QByteArray, QString>>& rValues,
                 const QList<QPair<QByteArray, QString>>& rOptions,
                 const QList<QByteArray>& rAbsentOptions = {}, const QList<QByteArray>& rAbsentValues = {})
{
    // rebuilt from the defaults' XML without the absent elements
    Config defaults;
    for (const auto& [key, text] : rValues)
    {
        // EXPECT is used since gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns a Config. A rejected key is reported here, not mistaken later for
        // a fault of the form.
        EXPECT_TRUE(defaults.SetValue(key, text));
    }
    for (const auto& [key, text] : rOptions)
    {
        EXPECT_TRUE(defaults.SetOptionValue(key, text));
    }
    Config config = defaults;
    config.Clear();
    // Taken from the changed defaults, not from the cleared config, so the loop below has every
    // setting to copy back.
    const QMap<QString, QString> settings = VyxTest::Settings(defaults);
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
    {
        // Keys are paths: "options/flowdisplaylag" has two parts, while
        // "effects/jp2kratecontrol/codestreamsize" has three, hence the use of path[2] for effects
        // only.
        const QStringList path = it.key().split('/');
        if (path[0] == "effects")
        {
            // Effects are copied without a check, as the absent lists cover only options and
            // additional values.
            config.SetEffectValue(path[1].toLatin1(), path[2].toLatin1(), it.value());
        }
        else if (path[0] == "options" && !rAbsentOptions.contains(path[1].toLatin1()))
        {
            // An absent key is skipped and not written as empty text, so the form meets a missing
            // element.
            config.SetOptionValue(path[1].toLatin1(), it.value());
        }
        else if (path[0] == "additionals" && !rAbsentValues.contains(path[1].toLatin1()))
        {
            config.SetValue(path[1].toLatin1(), it.value());
        }
    }
    return config;
}

} // namespace

// Stored sets shared by the edit test and the Escape and wheel test. Their order matters, since
// one test picks a set by its index.
QList<QPair<const char*, CodecConfigJPEG2000>> Jpeg2000StoredSets()
{
    return {
        {"defaults", CodecConfigJPEG2000()},
        {"no limit", StoredSet<CodecConfigJPEG2000>({{"constant_no_limit", "1"}}, {})},
        {"out of range",
         StoredSet<CodecConfigJPEG2000>({{"constant_bit_rate", "500"}}, {{"flowdisplaylag", "3"}})},
        {"edit lags apart",
         []
         {
             // Built in a lambda called on the spot, because StoredSet takes values and options
             // but no effect settings.
             CodecConfigJPEG2000 config;
             config.SetSlaveModeEditLag(9);
             // Written after SetSlaveModeEditLag so that 10 stands in the option whatever that
             // call stored, leaving the two lag settings unequal.
             config.SetOptionValue("flowdisplaylag", "10");
             return config;
         }()},
        {"code stream size of its own",
         []
         {
             CodecConfigJPEG2000 config;
             // 777 matches no bit rate the box can show: even 1 Mbps at 24 frames per second gives
             // 5208. Any recalculation is therefore noticed.
             config.SetEffectValue("jp2kratecontrol", "codestreamsize", "777");
             return config;
         }()},
        {"unreadable",
         StoredSet<CodecConfigJPEG2000>({{"constant_bit_rate", "250.5"}, {"constant_no_limit", "no"}},
                                        {{"flowdisplaylag", "x"}})},
        {"missing",
         StoredSet<CodecConfigJPEG2000>({}, {}, {"flowdisplaylag"}, {"constant_bit_rate", "frame_rate"})},
    };
}

// Every control edited once as a user does (clicks, keys, wheel, typing) on stored sets whose
// values the controls cannot all show: only the control's own setting and what follows from it
// (the code stream size from the bit rate and the limit) change; tabbing through changes nothing.
TEST(CodecConfigWidgetJPEG2000, EveryUserEditChangesOnlyItsSetting)
{
    const QString size = "effects/jp2kratecontrol/codestreamsize";
    // Each entry names the settings its control may change, as paths in the form that
    // VyxTest::Settings uses. The bit rate and both limit choices list the size too, because it is
    // derived from them.
    const QList<VyxGuiTest::FormControl> controls = {
        {"colour transform",
         ByText<QCheckBox>("Irreversible color transform"),
         {"effects/jp2kmctransform/transform"}},
        {"limit choice",
         ByText<QRadioButton>("Limit the maximum bit rate to"),
         {"additionals/constant_no_limit", size}},
        {"no-limit choice", ByText<QRadioButton>("No limit"), {"additionals/constant_no_limit", size}},
        {"bit rate", InRow("Limit the maximum bit rate to"), {"additionals/constant_bit_rate", size}, true},
        {"edit lag", InRow("Edit lag"), {"options/flowdisplaylag", "effects/vtreditlag/editlag"}, true},
    };
    const QList<QPair<const char*, CodecConfigJPEG2000>> stored = Jpeg2000StoredSets();
    const VyxGuiTest::FormTally tally =
        VyxGuiTest::EditEveryControlOnce("JPEG 2000 form", stored, controls,
                                         [](const CodecConfigJPEG2000& rConfig)
                                         { return std::make_unique<CodecConfigWidgetJPEG2000>(rConfig); });
    // A floor on the work done, so the test cannot pass by finding nothing to edit. Seven sets
    // times five controls is 35, so more than one edit per control is needed on average.
    EXPECT_LT(40, tally.edits);

    // the case that was seen: a colour transform click leaves "250.5" and its size
    CodecConfigWidgetJPEG2000 form(stored[5].second);
    WithText<QCheckBox>(form, "Irreversible color transform")->click();
    EXPECT_EQ(QString("250.5"), form.GetConfig().GetValue("constant_bit_rate"));
    // 1302083 is the size for 250 Mbps, 250,000,000 / 8 / 24. Recalculating from 250.5 would give
    // 1304687 instead.
    EXPECT_EQ(QString("1302083"), CodeStreamSize(form));
}

// Escape after typing into a spin box, and the wheel over a control without the focus, change
// nothing.
TEST(CodecConfigWidgetJPEG2000, EscapeAndTheWheelWithoutFocusChangeNothing)
{
    // With these sets, a box that shows 400 for a stored 500 would give itself away by writing 400
    // back.
    EXPECT_EQ(0, VyxGuiTest::EscapeAndWheelChangeNothing(
                     "JPEG 2000 form", Jpeg2000StoredSets(),
                     [](const CodecConfigJPEG2000& rConfig)
                     { return std::make_unique<CodecConfigWidgetJPEG2000>(rConfig); }));
}

// The MOV counterpart of Jpeg2000StoredSets. All deviations are options, so StoredSet can build
// every set but the defaults. Texts such as "2h" and "1e6" do not parse as whole numbers.
QList<QPair<const char*, CodecConfigMOV>> MovStoredSets()
{
    return {
        {"defaults", CodecConfigMOV()},
        {"out of range", StoredSet<CodecConfigMOV>({}, {{"qtwc_sidecar_duration_fallback", "24"},
                                                        {"qtwc_sidecar_data_rate", "-5"},
                                                        {"qtwc_sidecar_chunk_size", "-1"}})},
        {"unlisted", StoredSet<CodecConfigMOV>(
                         {}, {{"qtac_packingpreset", "7"}, {"qtvc_closed_caption_track_type", "607"}})},
        {"unreadable", StoredSet<CodecConfigMOV>({}, {{"qtvc_force_cc", "yes"},
                                                      {"qtwc_sidecar_duration_fallback", "2h"},
                                                      {"qtwc_sidecar_data_rate", "1e6"}})},
        {"missing", StoredSet<CodecConfigMOV>({}, {},
                                              {"qtwc_sidecar_duration_fallback", "qtwc_sidecar_final_update",
                                               "qtac_packingpreset", "qtwc_sidecar_data_rate"})},
    };
}

TEST(CodecConfigWidgetMOV, EveryUserEditChangesOnlyItsSetting)
{
    // Each control here may change one option only, since no MOV setting in this list is derived
    // from another.
    const QList<VyxGuiTest::FormControl> controls = {
        {"track packing", InRow("Audio track packing"), {"options/qtac_packingpreset"}},
        {"closed caption", InRow("Closed caption track"), {"options/qtvc_closed_caption_track_type"}},
        {"force caption", InRow("Force closed caption track"), {"options/qtvc_force_cc"}},
        {"reference file", InRow("Generate reference file"), {"options/qtwc_enable_write_sidecar"}},
        {"finalize", InRow("Finalize reference file duration"), {"options/qtwc_sidecar_final_update"}},
        {"chunk size",
         InRow("Reference file write chunk size (bytes)"),
         {"options/qtwc_sidecar_chunk_size"},
         true},
        {"data rate",
         InRow("Reference file write data rate (bytes/sec)"),
         {"options/qtwc_sidecar_data_rate"},
         true},
        {"fallback",
         InRow("Reference file fallback duration (hours)"),
         {"options/qtwc_sidecar_duration_fallback"},
         true},
    };
    const QList<QPair<const char*, CodecConfigMOV>> stored = MovStoredSets();
    const VyxGuiTest::FormTally tally = VyxGuiTest::EditEveryControlOnce(
        "Movie form", stored, controls,
        [](const CodecConfigMOV& rConfig) { return std::make_unique<CodecConfigWidgetMOV>(rConfig); });
    // Five sets times eight controls is 40, so this floor also asks for more than one edit per
    // control on average.
    EXPECT_LT(50, tally.edits);
}

// Escape after typing into a spin box, and the wheel over a control without the focus, change
// nothing.
TEST(CodecConfigWidgetMOV, EscapeAndTheWheelWithoutFocusChangeNothing)
{
    EXPECT_EQ(0, VyxGuiTest::EscapeAndWheelChangeNothing(
                     "Movie form", MovStoredSets(),
                     [](const CodecConfigMOV& rConfig)
                     { return std::make_unique<CodecConfigWidgetMOV>(rConfig); }));
}

// The code stream size follows a new bit rate or limit choice only; both edit lag keys are
// written together when the lag box changes.
TEST(CodecConfigWidgetJPEG2000, UntouchedSettingsFollowOnlyWhatTheyDependOn)
{
    CodecConfigJPEG2000 lagsApart;
    lagsApart.SetSlaveModeEditLag(9);
    lagsApart.SetOptionValue("flowdisplaylag", "10");
    CodecConfigJPEG2000 ownSize;
    ownSize.SetEffectValue("jp2kratecontrol", "codestreamsize", "777");
    using Form = CodecConfigWidgetJPEG2000;
    // Each case gives a starting config, one edit and the full list of settings that may differ
    // afterwards. A setting left out of the list, such as the size 777 in the lag case, must come
    // through unchanged.
    const std::vector<VyxGuiTest::EditCase<Form, CodecConfigJPEG2000>> cases = {
        {"edit lags apart, colour transform clicked",
         lagsApart,
         [](Form& rForm) { WithText<QCheckBox>(rForm, "Irreversible color transform")->click(); },
         {{"effects/jp2kmctransform/transform", "0"}}},
        {"edit lags apart, lag up",
         lagsApart,
         [](Form& rForm) { QTest::keyClick(RowControl<QSpinBox>(&rForm, "Edit lag"), Qt::Key_Up); },
         {{"options/flowdisplaylag", "11"}, {"effects/vtreditlag/editlag", "11"}}},
        {"size of its own, lag up",
         ownSize,
         [](Form& rForm) { QTest::keyClick(RowControl<QSpinBox>(&rForm, "Edit lag"), Qt::Key_Up); },
         {{"options/flowdisplaylag", "8"}, {"effects/vtreditlag/editlag", "8"}}},
        {"size of its own, bit rate typed",
         ownSize,
         [](Form& rForm) {
             // The edit replaces the stored 777 by the size for the new rate, 520833, as the size
             // follows the bit rate once the user changes it.
             VyxGuiTest::TypeNumberAsUser(RowControl<QSpinBox>(&rForm, "Limit the maximum bit rate to"),
                                          "100");
         },
         {{"additionals/constant_bit_rate", "100"}, {"effects/jp2kratecontrol/codestreamsize", "520833"}}},
        {"size of its own, no limit chosen",
         ownSize,
         [](Form& rForm) { WithText<QRadioButton>(rForm, "No limit")->click(); },
         {{"additionals/constant_no_limit", "1"}, {"effects/jp2kratecontrol/codestreamsize", "-1"}}},
    };
    VyxGuiTest::ExpectOnlyTheseChanges(cases, [](const CodecConfigJPEG2000& rConfig)
                                       { return std::make_unique<Form>(rConfig); });
}
