// The path editor while its file dialog runs, or while its owner answers the new value.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>

#include "vyxgui/parameters/ParameterWidgetPathSelection.h"
#include "vyxgui/tests/Deletion.h"
#include "vyxraw/ParameterFacade.h"
#include "vyxraw/ParameterPath.h"

using VyxGui::ParameterWidgetPathSelection;
using VyxGuiTest::Gone;

namespace
{

struct PathEditorInParent
{
    PathEditorInParent()
        : parent(new QWidget),
          editor(new ParameterWidgetPathSelection(
              5, VyxRaw::ParameterFacade(new VyxRaw::ParameterPath(5, QStringLiteral("File"), "/a/b/c.txt")),
              parent))
    {
        QObject::connect(editor, &ParameterWidgetPathSelection::ValueChanged, [this] { ++sent; });
    }
    ~PathEditorInParent()
    {
        ParameterWidgetPathSelection::SetBrowseDialog({});
        delete parent;
    }
    QPointer<QWidget> parent;
    QPointer<ParameterWidgetPathSelection> editor;
    int sent = 0;
};

} // namespace

// The file dialog (or the hook in its place) while the editor goes: deleted, deleted later or
// with its parent. The choice counts as cancelled and nothing touches the gone editor.
TEST(PathSelectionLifetime, AnEditorGoneWhileItsDialogRunsTakesNoChoice)
{
    for (const bool hook : {false, true})
    {
        for (const Gone gone : VyxGuiTest::kEveryDeletion)
        {
            if (hook && gone == Gone::DeletedLater)
            {
                continue; // the hook runs outside any loop that would delete it
            }
            PathEditorInParent fixture;
            bool acted = false;
            if (hook)
            {
                ParameterWidgetPathSelection::SetBrowseDialog(
                    [&](QWidget*, const ParameterWidgetPathSelection::BrowseRequest&)
                    {
                        acted = true;
                        VyxGuiTest::Remove(gone, fixture.editor);
                        return QStringList{QStringLiteral("/a/b/d.txt")};
                    });
            }
            else
            {
                QTimer::singleShot(0,
                                   [&]
                                   {
                                       QWidget* dialog = QApplication::activeModalWidget();
                                       acted = qobject_cast<QFileDialog*>(dialog) != nullptr;
                                       ASSERT_TRUE(acted);
                                       VyxGuiTest::Remove(gone, fixture.editor);
                                   });
            }
            fixture.editor->ButtonBrowseClicked();
            EXPECT_TRUE(acted) << hook << " " << DeletionName(gone);
            EXPECT_TRUE(fixture.editor.isNull()) << hook << " " << DeletionName(gone);
            EXPECT_EQ(0, fixture.sent) << hook << " " << DeletionName(gone);
        }
    }
}

// The owner answers the new value by deleting the editor, or the form around it.
TEST(PathSelectionLifetime, AnEditorDeletedByTheReceiverOfItsValueStops)
{
    for (const Gone gone : {Gone::ParentDeleted, Gone::Deleted})
    {
        PathEditorInParent fixture;
        ParameterWidgetPathSelection::SetBrowseDialog(
            [](QWidget*, const ParameterWidgetPathSelection::BrowseRequest&)
            { return QStringList{QStringLiteral("/a/b/d.txt")}; });
        QObject::connect(fixture.editor, &ParameterWidgetPathSelection::ValueChanged,
                         [&fixture, gone] { VyxGuiTest::Remove(gone, fixture.editor); });
        fixture.editor->ButtonBrowseClicked();
        EXPECT_EQ(1, fixture.sent) << DeletionName(gone);
        EXPECT_TRUE(fixture.editor.isNull()) << DeletionName(gone);
    }
}
