/*
 * Checks the Qt resources below :/data and :/data/OstrelStyle: which images exist, their sizes and
 * storage, and the content of the style sheet and of a raw picture. ExpectedImages spells out the
 * full list as a map from path to size, and two tests use it in opposite directions, one going
 * from the list to the resources and the other from the files found by FilesBelow back to the
 * list. The file counts are written out in several tests and have to change together when a
 * resource is added or removed.
 */
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QResource>

#include <map>
#include <vector>

#include <gtest/gtest.h>

// Qt's resource compiler generates these functions in the global namespace, so the declarations
// stay outside the unnamed namespace below; inside it they would name different functions and fail
// to link.
int qInitResources_OstrelStyle();
int qInitResources_libstyle();

namespace
{

// Images of one size share an entry, so when a single image changes size its name has to move to
// another group.
struct Group
{
    // A name may include a subfolder, as in style/eject, which becomes part of the path.
    std::vector<const char*> names; // without ".png"
    int width;
    int height;
};

// Every image path of both trees with its size, written out in full (shorthand expanded).
std::map<QString, QSize> ExpectedImages()
{
    // These names go below :/data/OstrelStyle and together must give the 189 paths that
    // EveryImageResolvesWithItsSize counts on.
    const std::vector<Group> sheet = {
        {{"OstrelClientLogo"}, 264, 67},
        {{"Ostrel4kClientLogo"}, 399, 67},
        {{"OstrelPlayLogo"}, 400, 67},
        {{"btn_header_close", "btn_header_close_over", "btn_header_fold", "btn_header_fold_over",
          "btn_header_pin", "btn_header_pin_over", "btn_header_settings", "btn_header_settings_over",
          "btn_header_fold_on", "btn_header_fold_on_over", "btn_command_header_fold",
          "btn_command_header_fold_on", "btn_command_header_fold_on_over", "btn_command_header_fold_over"},
         24,
         24},
        {{"btn_eject", "btn_eject_disabled", "btn_eject_over", "btn_mode_ingest_disabled",
          "btn_mode_ingest_off", "btn_mode_ingest_on", "btn_mode_ingest_over", "btn_mode_playout_off",
          "btn_mode_playout_on", "btn_mode_playout_over", "btn_mode_transform_off", "btn_mode_transform_on",
          "btn_mode_transform_over", "btn_record_stop"},
         40,
         32},
        {{"btn_pin_left", "btn_pin_right"}, 18, 93},
        {{"btn_pin_bottom"}, 93, 18},
        {{"btn_scrollbar_left", "btn_scrollbar_left_on", "btn_scrollbar_right", "btn_scrollbar_right_on"},
         12,
         14},
        {{"btn_scrollbar_up", "btn_scrollbar_up_on", "btn_scrollbar_down", "btn_scrollbar_down_on"}, 14, 12},
        {{"icon_backward",
          "icon_eject",
          "icon_fast_backward",
          "icon_fast_forward",
          "icon_forward",
          "icon_goto",
          "icon_goto_begin",
          "icon_goto_end",
          "icon_goto_in",
          "icon_goto_out",
          "icon_loop",
          "icon_pause",
          "icon_record",
          "icon_step_backward",
          "icon_step_forward",
          "icon_stepmode_field",
          "icon_stepmode_frame",
          "icon_stop",
          "icon_transform",
          "icon_eject_ingest",
          "icon_fast_backward_ingest",
          "icon_fast_backward_playout",
          "icon_fast_backward_transform",
          "icon_fast_forward_ingest",
          "icon_fast_forward_playout",
          "icon_fast_forward_transform",
          "icon_forward_ingest",
          "icon_forward_playout",
          "icon_forward_transform",
          "icon_goto_begin_playout",
          "icon_goto_end_playout",
          "icon_goto_in_playout",
          "icon_goto_out_playout",
          "icon_goto_playout",
          "icon_loop_playout",
          "icon_pause_ingest",
          "icon_record_ingest",
          "icon_step_backward_ingest",
          "icon_step_backward_playout",
          "icon_step_backward_transform",
          "icon_step_forward_ingest",
          "icon_step_forward_playout",
          "icon_step_forward_transform",
          "icon_stop_ingest",
          "icon_transform_transform"},
         34,
         24},
        {{"icon_discovery_dornik",
          "icon_discovery_maintenance",
          "icon_discovery_unknown",
          "icon_discovery_ostrel_blocked",
          "icon_discovery_ostrel_capture",
          "icon_discovery_ostrel_capture_active",
          "icon_discovery_ostrel_capture_group",
          "icon_discovery_ostrel_playout",
          "icon_discovery_ostrel_playout_active",
          "icon_discovery_ostrel_playout_group",
          "icon_discovery_ostrel_transfer",
          "icon_discovery_ostrel_transfer_active",
          "icon_discovery_ostrel_transfer_group",
          "icon_discovery_ostrel_transform",
          "icon_discovery_ostrel_transform_active",
          "icon_discovery_ostrel_transform_group",
          "icon_trigger_loop_off",
          "icon_trigger_loop_on",
          "icon_trigger_manual_off",
          "icon_trigger_manual_on"},
         30,
         18},
        {{"icon_message_error", "icon_message_info", "icon_message_message", "icon_message_warning",
          "icon_playlist_max", "icon_playlist_max_playout", "icon_playlist_max_record",
          "icon_playlist_max_transform", "icon_playlist_min", "icon_playlist_min_playout",
          "icon_playlist_min_record", "icon_playlist_min_transform", "icon_playlist_some",
          "icon_playlist_some_playout", "icon_playlist_some_record", "icon_playlist_some_transform"},
         16,
         16},
        {{"icon_tab_channel_locked", "icon_tab_channel_off", "icon_tab_channel_on", "icon_tab_groupleader",
          "icon_tab_groupmember", "icon_tab_list_off", "icon_tab_list_on", "icon_tab_playout_off",
          "icon_tab_playout_on", "icon_tab_record_off", "icon_tab_record_on", "icon_tab_showcase_off",
          "icon_tab_showcase_on", "icon_tab_transform_off", "icon_tab_transform_on"},
         30,
         22},
        {{"icon_mode_autoedit_ingest", "icon_mode_autoedit_off", "icon_mode_crash_ingest",
          "icon_mode_crash_off", "icon_mode_list_ingest", "icon_mode_list_off", "icon_mode_list_playout",
          "icon_mode_list_transform", "icon_mode_single_off", "icon_mode_single_playout",
          "icon_mode_single_transform"},
         30,
         13},
        {{"icon_alpha", "icon_alpha_over", "icon_redo", "icon_redo_over", "icon_routing", "icon_routing_over",
          "icon_undo", "icon_undo_over", "icon_video", "icon_video_over"},
         22,
         16},
        {{"monitoring_bad", "monitoring_critical", "monitoring_error", "monitoring_good", "monitoring_off",
          "monitoring_ok", "monitoring_unknown", "monitoring_warning"},
         48,
         48},
        {{"icon_scroll_up", "icon_scroll_up_over", "icon_scroll_down", "icon_scroll_down_over"}, 26, 13},
        {{"icon_dropdown", "icon_dropup"}, 12, 5},
        {{"icon_add", "icon_add_over"}, 13, 13},
        {{"icon_delete", "icon_delete_over"}, 32, 16},
        {{"icon_refresh", "icon_refresh_over"}, 18, 18},
        {{"icon_locked", "icon_unlocked"}, 21, 16},
        {{"icon_fold_down", "icon_fold_up"}, 22, 18},
        {{"icon_indicator_active", "icon_indicator_done"}, 32, 18},
        {{"indicator_checkbox"}, 15, 15},
        {{"indicator_radiobutton"}, 8, 8},
        {{"indicator_slider_h"}, 2, 16},
        {{"indicator_slider_v"}, 16, 2},
    };
    // These names go below :/data. They give 67 paths, and the 15 tile sets further down add 15 *
    // 9 = 135, which makes the 202 of the library tree.
    const std::vector<Group> library = {
        {{"arrow_up"}, 7, 5},
        {{"arrow_right"}, 5, 7},
        {{"arrow_up_small"}, 5, 4},
        {{"arrow_right_small"}, 4, 5},
        {{"slider"}, 4, 7},
        {{"slider_rotate"}, 7, 4},
        {{"scrubbar_playhead"}, 15, 20},
        {{"io_marker"}, 5, 5},
        {{"scrub_9", "scrubbar_9"}, 1, 10},
        {{"io_button"}, 7, 5},
        {{"io_range_button"}, 22, 5},
        {{"10step"}, 12, 6},
        {{"ff_arrows"}, 7, 6},
        {{"loop"}, 18, 9},
        {{"pingPong"}, 18, 6},
        {{"play"}, 5, 8},
        {{"skip", "step", "tl_start"}, 5, 6},
        {{"vtr_io"}, 18, 7},
        {{"mode_edit", "mode_master"}, 15, 8},
        {{"mode_trim"}, 19, 8},
        {{"timeline_text", "timeline_thumb", "timeline_thumb_all", "timeline_wave"}, 22, 10},
        {{"clip_audio", "clip_group", "clip_pending", "clip_unknown", "clip_video", "clip_videoaudio"},
         128,
         72},
        {{"icon_critical", "icon_info", "icon_question", "icon_warning", "icon_critical_small",
          "icon_info_small", "icon_question_small", "icon_warning_small", "defrag_drive"},
         16,
         16},
        {{"filenew", "fileopen", "filesave", "flow"}, 17, 17},
        {{"folder_open", "folder_close"}, 16, 14},
        {{"defrag_folder"}, 48, 48},
        {{"led_on", "led_off"}, 11, 11},
        {{"focusborder"}, 6, 6},
        {{"x_tab"}, 10, 10},
        {{"cursor_vyxcross", "smiley"}, 32, 32},
        {{"vyx_logo_small"}, 139, 75},
        {{"not_supported"}, 178, 38},
        {{"style/check_normal_9", "style/check_active_9", "style/check_partiallyactive_9",
          "style/check_partiallyactive_disabled_9", "style/check_disabled_9", "style/menu_mark_normal",
          "style/menu_mark_active", "style/menu_mark_disabled"},
         11,
         11},
        {{"style/eject"}, 6, 5},
    };

    // Assigning through [] lets a repeated path replace the earlier entry without notice. The
    // total asserted by the first test then comes out too small, which is how a duplicate is
    // found.
    std::map<QString, QSize> expected;
    for (const Group& g : sheet)
        for (const char* name : g.names)
            expected[QStringLiteral(":/data/OstrelStyle/%1.png").arg(QLatin1String(name))] =
                QSize(g.width, g.height);
    for (const Group& g : library)
        for (const char* name : g.names)
            expected[QStringLiteral(":/data/%1.png").arg(QLatin1String(name))] = QSize(g.width, g.height);

    // Nine-slice sets: tile sizes by set family.
    const auto tileSet = [&](const char* set, QSize corner, QSize horizontal, QSize vertical, QSize centre)
    {
        // The order fits a walk round the edge with the centre last, not row by row, where the
        // centre would be number 5. Files 1, 3, 5 and 7 are corners, 2 and 6 horizontal edges, 4
        // and 8 vertical edges. File numbers start at 1, so radio_normal_4 takes sizes[3], which
        // is 2 by 11.
        const QSize sizes[] = {corner,     horizontal, corner,   vertical, corner,
                               horizontal, corner,     vertical, centre};
        for (int i = 0; i < 9; ++i)
            expected[QStringLiteral(":/data/style/%1_%2.png").arg(QLatin1String(set)).arg(i + 1)] = sizes[i];
    };
    for (const char* set : {"pushbutton_normal", "pushbutton_highlight", "pushbutton_disabled",
                            "pushbutton_normal_pressed", "pushbutton_hlPressed", "pushbutton_disabledPressed",
                            "topTab_active", "topTab_nonactive", "bottomTab_active", "bottomTab_nonactive"})
        tileSet(set, QSize(1, 1), QSize(1, 1), QSize(1, 13), QSize(1, 13));
    for (const char* set : {"menubar", "menubutton_normal", "menubutton_pressed"})
        tileSet(set, QSize(1, 1), QSize(1, 1), QSize(1, 22), QSize(1, 22));
    // Borders of two pixels round an 11 by 11 centre make 2 + 11 + 2 = 15 pixels each way.
    for (const char* set : {"radio_normal", "radio_active"})
        tileSet(set, QSize(2, 2), QSize(11, 2), QSize(2, 11), QSize(11, 11));
    return expected;
}

QStringList FilesBelow(const QString& folder)
{
    // The walk enters subfolders but lists files only. The paths keep the :/ prefix of the folder
    // passed in, so they compare directly with the keys of ExpectedImages. A list keeps repeats,
    // so a file reported twice would change the counts.
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

// Both trees are registered at static initialisation, before any style exists.
TEST(StyleResources, EveryImageResolvesWithItsSize)
{
    const std::map<QString, QSize> expected = ExpectedImages();
    // Guards the list itself: a name dropped or doubled in ExpectedImages stops the test before an
    // image is loaded.
    ASSERT_EQ(189u + 202u, expected.size());
    for (const auto& [path, size] : expected)
    {
        const QImage image(path);
        // A null image has no size worth comparing, so the test stops here, while a wrong size is
        // reported and the loop goes on.
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(size, image.size()) << path.toStdString();
        // PNG data is already compressed, so the resource must hold it as it is, without a second
        // pass.
        EXPECT_EQ(QResource::NoCompression, QResource(path).compressionAlgorithm()) << path.toStdString();
    }
}

TEST(StyleResources, TreesHoldNothingElse)
{
    const std::map<QString, QSize> expected = ExpectedImages();
    QStringList sheetTree = FilesBelow(QStringLiteral(":/data/OstrelStyle"));
    // This walk also meets the sheet's tree, because OstrelStyle is a folder below :/data.
    // Removing those paths leaves the library's own files.
    QStringList libraryTree = FilesBelow(QStringLiteral(":/data"));
    for (const QString& file : sheetTree)
        libraryTree.removeAll(file);
    // Each tree holds one file that is not an image: 189 images and the .css give 190, 202 images
    // and the .yuv give 203.
    EXPECT_EQ(190, sheetTree.size());
    EXPECT_EQ(203, libraryTree.size());
    for (const QString& file : sheetTree + libraryTree)
    {
        // The exemption goes by file ending, so an extra .css or .yuv passes here and is caught by
        // the totals above.
        if (!file.endsWith(QLatin1String(".css")) && !file.endsWith(QLatin1String(".yuv")))
        {
            EXPECT_EQ(1u, expected.count(file)) << "unexpected " << file.toStdString();
        }
    }
}

// The trees' registration functions may run again without harm.
TEST(StyleResources, RegisteringAgainDuplicatesNothing)
{
    EXPECT_EQ(1, qInitResources_OstrelStyle());
    EXPECT_EQ(1, qInitResources_libstyle());
    // The same totals as in TreesHoldNothingElse. The walk from :/data sees both trees, 190 + 203
    // = 393 files.
    EXPECT_EQ(190, FilesBelow(QStringLiteral(":/data/OstrelStyle")).size());
    EXPECT_EQ(190 + 203, FilesBelow(QStringLiteral(":/data")).size());
}

TEST(StyleResources, RawPictureIsUyvyOfTheSamePicture)
{
    const QString path = QStringLiteral(":/data/not_supported.yuv");
    // Unlike the images, the raw picture is stored compressed. QFile unpacks it while reading, so
    // the size checked below is that of the plain data.
    EXPECT_EQ(QResource::ZlibCompression, QResource(path).compressionAlgorithm());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Two bytes per pixel and no padding between rows: 178 * 38 * 2 = 13528. The assertion also
    // keeps the indexing below inside the array.
    ASSERT_EQ(13528, bytes.size());
    // Two neighbouring pixels share four bytes in the order U, Y, V, Y. The casts match the char
    // elements of QByteArray, since 0x80 turns negative where char is signed.
    EXPECT_EQ(char(0x80), bytes[0]); // U of black
    EXPECT_EQ(char(0x10), bytes[1]); // Y of black
    EXPECT_EQ(char(0x80), bytes[2]);
    EXPECT_EQ(char(0x10), bytes[3]);

    // Grey letters appear where the picture has them: luma follows the PNG.
    const QImage picture(QStringLiteral(":/data/not_supported.png"));
    int brighter = 0;
    for (int y = 0; y < 38; ++y)
    {
        for (int x = 0; x < 178; ++x)
        {
            // Luma sits at the odd offsets: the pixel at x = 3, y = 1 is byte (178 + 3) * 2 + 1 =
            // 363. The type has to be unsigned, or luma above 127 could turn negative and count as
            // dark.
            const unsigned char luma = bytes[(y * 178 + x) * 2 + 1];
            // The two limits are on different scales, since black has luma 16 and grey 0. On the
            // usual video range luma 40 is about grey 28, so a pixel with a grey between roughly
            // 28 and 64 fails: the letters must stand clearly apart from the background.
            const bool lit = qGray(picture.pixel(x, y)) > 64;
            EXPECT_EQ(lit, luma > 40) << x << "," << y;
            brighter += lit;
        }
    }
    // Without this, a dark picture and dark raw data would agree everywhere and pass.
    EXPECT_GT(brighter, 100);
}

TEST(StyleResources, StyleSheetIsCompressedAsciiWithCrLf)
{
    const QString path = QStringLiteral(":/data/OstrelStyle/OstrelStyle.css");
    EXPECT_EQ(QResource::ZlibCompression, QResource(path).compressionAlgorithm());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sheet = file.readAll();
    // A sheet of a few lines could meet the checks below just as well, so a minimum length comes
    // first.
    ASSERT_GT(sheet.size(), 1000);
    EXPECT_TRUE(sheet.endsWith("\r\n"));
    for (qsizetype i = 0; i < sheet.size(); ++i)
    {
        // Where char is signed, a byte from 0x80 up would be negative and slip through the next
        // check. Plain ASCII is also what makes reading the sheet with fromLatin1 exact.
        const unsigned char c = sheet[i];
        ASSERT_TRUE(c < 0x80) << "non-ASCII byte at " << i;
        if (c == '\n')
        {
            // Both line end checks test the index first, so an LF as the first byte or a CR as the
            // last one fails without reading outside the array. Together they require each CR and
            // LF to be half of a CR LF pair.
            ASSERT_TRUE(i > 0 && sheet[i - 1] == '\r') << "bare LF at " << i;
        }
        if (c == '\r')
        {
            ASSERT_TRUE(i + 1 < sheet.size() && sheet[i + 1] == '\n') << "bare CR at " << i;
        }
    }
}

// Code tints these shapes and keeps only their alpha: each pixel is fully opaque or clear.
TEST(StyleResources, TintedShapesAreOpaqueOnClear)
{
    for (const char* name :
         {"arrow_up", "arrow_right", "arrow_up_small", "arrow_right_small", "slider", "slider_rotate"})
    {
        // The conversion gives each pixel an 8-bit alpha whatever the PNG's own format. A picture
        // without transparency comes out opaque everywhere and then fails the count of clear
        // pixels.
        const QImage image = QImage(QStringLiteral(":/data/%1.png").arg(QLatin1String(name)))
                                 .convertToFormat(QImage::Format_ARGB32);
        int opaque = 0;
        int clear = 0;
        for (int y = 0; y < image.height(); ++y)
        {
            for (int x = 0; x < image.width(); ++x)
            {
                const int alpha = qAlpha(image.pixel(x, y));
                EXPECT_TRUE(alpha == 0 || alpha == 255) << name << " " << x << "," << y;
                opaque += alpha == 255;
                clear += alpha == 0;
            }
        }
        // These also catch a picture that did not load: a null image has height 0, so the loops
        // never run and both counts stay 0. For arrow_up, 7 by 5, the two counts must add up to
        // 35.
        EXPECT_GT(opaque, 0) << name;
        EXPECT_GT(clear, 0) << name;
    }
}
