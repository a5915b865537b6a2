// Renders the codec editor forms and the two stereo 3D dialogs under the installed style to PNG
// files, for a person to look at: codec-mpeg2.png, codec-h264.png, codec-ffmedia.png,
// codec-ffmedia-proxy.png (every "Automatic" value), codec-jpeg2000.png, codec-mov.png, s3d-rectify.png and
// s3d-analyze.png.
//
//     vyxgui_codecdemo [output folder]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise (for example under
// xvfb-run with QT_QPA_PLATFORM=xcb).

#include <QApplication>
#include <QDir>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "vyxgui/codec/CodecConfigWidgetFFMedia.h"
#include "vyxgui/codec/CodecConfigWidgetH264.h"
#include "vyxgui/codec/CodecConfigWidgetJPEG2000.h"
#include "vyxgui/codec/CodecConfigWidgetMOV.h"
#include "vyxgui/codec/CodecConfigWidgetMPEG2.h"
#include "vyxgui/s3d/S3DAnalyzeDialog.h"
#include "vyxgui/s3d/S3DRectifyDialog.h"
#include "vyxgui/s3d/S3DRectifyFrame.h"
#include "vyxstyle/BaseStyle.h"
#include "vyxstyle/OstrelStyle.h"

namespace
{

// Shows the widget and runs the pending events before grabbing it, so that layout and polishing
// have taken place by the time it is painted. Nothing waits for input: the picture is written and
// the widget hidden again.
bool Save(QWidget& widget, const QDir& folder, const char* name)
{
    widget.show();
    QApplication::processEvents();
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (!widget.grab().save(path))
    {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    widget.hide();
    return true;
}

// A workspace-coloured window holding the form, as a host page would; a height of 0 gives the
// form its natural size (the media encoder form is built of fixed-size controls).
bool SaveForm(QWidget* form, const QDir& folder, const char* name, int height)
{
    QWidget window;
    window.setObjectName(QStringLiteral("InnerWorkspaceWidget"));
    window.setAttribute(Qt::WA_StyledBackground);
    QVBoxLayout* layout = new QVBoxLayout(&window);
    const int margin = BaseStyle::Metric(BaseStyle::MetricOuterMargin);
    layout->setContentsMargins(margin, margin, margin, margin);
    // The window becomes the form's owner. Since it lives on the stack, it deletes the form when
    // this function returns, which is why callers pass a fresh form and keep no pointer to it.
    form->setParent(&window);
    layout->addWidget(form);
    if (height > 0)
    {
        // Two of the four margins are taken by the layout's left and right edges; the other two
        // widen the form beyond its 14 elements.
        window.resize(BaseStyle::ElementsWidth(14) + 4 * margin, height);
    }
    else
    {
        window.adjustSize();
    }
    return Save(window, folder, name);
}

} // namespace

int main(int argc, char* argv[])
{
    // Must come before the QApplication, which picks its platform plugin while being constructed.
    // The last argument 0 keeps a value that is already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    // Installed before the first form is built, so that each one is created and measured under
    // this style. The application takes ownership of the style object.
    QApplication::setStyle(new OstrelStyle);

    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VYXGUI_CODECDEMO_DIR));
    // mkpath also creates missing parent folders, so a nested output path works on the first run.
    if (!folder.exists() && !QDir().mkpath(folder.path()))
    {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }

    // Gathers the results with &=, which always evaluates its right side, unlike &&. One picture
    // that cannot be written therefore doesn't stop the later ones, but it still turns the exit
    // code into 1.
    bool ok = true;
    VyxCore::CodecConfigMPEG2 mpeg2;
    mpeg2.SetBitrates(6000000, 30000000, 22500000);
    ok &= SaveForm(new VyxGui::CodecConfigWidgetMPEG2(mpeg2), folder, "codec-mpeg2.png", 760);

    VyxCore::CodecConfigH264 h264;
    h264.SetVideoRateControlMode(VyxCore::CodecConfigH264::eRateAverageBitrate);
    ok &= SaveForm(new VyxGui::CodecConfigWidgetH264(h264), folder, "codec-h264.png", 470);

    VyxCore::CodecConfigFFMedia ffmedia(VyxCore::eFormatTypeMPEG4, true, true);
    ffmedia.SetUserPreset(VyxCore::CodecConfigFFMedia::eUserPresetCustomized);
    ffmedia.SetVideoBitrates(8000, 12000);
    ffmedia.SetVideoGopSize(48);
    ok &= SaveForm(new VyxGui::CodecConfigWidgetFFMedia(ffmedia, true, true,
                                                        VyxGui::CodecConfigWidgetFFMedia::eSectionSpacers),
                   folder, "codec-ffmedia.png", 0);
    // No setter is called on this configuration, unlike the one above, so the form shows what the
    // constructor leaves in place.
    ok &= SaveForm(new VyxGui::CodecConfigWidgetFFMedia(
                       VyxCore::CodecConfigFFMedia(VyxCore::eFormatTypeH264Stream, true, true), true, true,
                       VyxGui::CodecConfigWidgetFFMedia::eSectionSpacers),
                   folder, "codec-ffmedia-proxy.png", 0);

    ok &= SaveForm(new VyxGui::CodecConfigWidgetJPEG2000(VyxCore::CodecConfigJPEG2000()), folder,
                   "codec-jpeg2000.png", 260);
    ok &= SaveForm(new VyxGui::CodecConfigWidgetMOV(VyxCore::CodecConfigMOV()), folder, "codec-mov.png", 330);

    // The dialogs are windows of their own, so they go straight to Save without a host window
    // around them.
    VyxGui::S3DRectifyDialog rectify(true, VyxGui::S3DRectifyFrame::eRectifyDynamic,
                                     VyxGui::S3DRectifyFrame::eRectifyCustom,
                                     VyxGui::S3DRectifyFrame::eRectifyGeometryWarping);
    QTableWidget* keyframes = rectify.GetRectifyFrame()->GetKeyframeTable();
    const char* const rows[][2] = {{"00:00:04:12", "0.93"}, {"00:01:10:00", "0.88"}, {"00:02:33:17", "0.97"}};
    for (const auto& row : rows)
    {
        // The row count before the insertion is the index of the new last row, so the entries keep
        // their order: in an empty table they land in rows 0, 1 and 2. The table takes ownership
        // of the items.
        const int index = keyframes->rowCount();
        keyframes->insertRow(index);
        keyframes->setItem(index, 0, new QTableWidgetItem(QString::fromLatin1(row[0])));
        keyframes->setItem(index, 1, new QTableWidgetItem(QString::fromLatin1(row[1])));
    }
    ok &= Save(rectify, folder, "s3d-rectify.png");

    VyxGui::S3DAnalyzeDialog analyze(10, true, true, false, VyxGui::S3DRectifyFrame::eRectifyStatic,
                                     VyxGui::S3DRectifyFrame::eRectifyFirstLast,
                                     VyxGui::S3DRectifyFrame::eRectifyGeometry);
    ok &= Save(analyze, folder, "s3d-analyze.png");
    return ok ? 0 : 1;
}
