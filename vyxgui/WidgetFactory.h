#pragma once

#include <QFileDialog>
#include <QMap>
#include <QString>
#include <QStringList>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpacerItem;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

namespace VyxGui
{
namespace CustomWidgets
{
class CheckBoxLabel;
class ExtendableTabWidget;
class FileDirChooser;
} // namespace CustomWidgets

// Creates the toolkit's standard widgets with its fixed sizes: controls 15 pixels high, standard
// buttons 93 wide, layout spacing 3, side margins 6. Every widget is made without a parent and
// appended to the given layout, which parents it; with a null layout the caller places and owns
// it. A width of 0 or less leaves the width free unless an operation says otherwise. A failed
// allocation answers null.
class WidgetFactory
{
public:
    WidgetFactory() = delete;

    // An empty label of the fixed height.
    static QLabel* AddSpacer(QLayout* layout, int height);
    // Expanding in a direction whose size is 0, fixed otherwise.
    static QSpacerItem* AddExpandableSpacer(QLayout* layout, unsigned int width, unsigned int height);
    static QHBoxLayout* CreateHorizontalLayout(QWidget* parent);
    static QVBoxLayout* CreateVerticalLayout(QWidget* parent);

    // A frame on the Base background, put into a grid layout at row and column (appended to any
    // layout when either is negative; a layout of another kind gets no frame). Answers the box
    // layout inside the frame; its parentWidget() is the frame.
    static QBoxLayout* CreateLayoutedFrameInsideGridLayout(QLayout* layout, Qt::Orientation orientation,
                                                           int row, int column, int rowSpan, int columnSpan,
                                                           bool sideMargins, bool freeHeight);
    static QBoxLayout* CreateLayoutedFrameInsideBoxLayout(QLayout* layout, Qt::Orientation orientation,
                                                          bool sideMargins, bool freeHeight);
    static QFrame* CreateLayoutedFrame(QLayout* layout);
    static QScrollArea* CreateScrollArea(QLayout* layout);
    static QWidget* CreateWidget(QLayout* layout, bool sideMargins);

    static QLabel* CreateLabel(QLayout* layout, QString text, int width = 0, bool freeHeight = false);
    // A label whose text can be selected and whose links can be followed.
    static QLabel* CreateInteractiveLabel(QLayout* layout, QString text, int width = 0);
    static QLabel* CreateCaptionLabel(QLayout* layout, const QString& text, bool captionMargins = false,
                                      int width = 0);
    static CustomWidgets::FileDirChooser* CreateFileDirChooser(QLayout* layout,
                                                               QFileDialog::FileMode fileMode,
                                                               const QString& caption,
                                                               bool captionMargins = false, int width = 0);
    static CustomWidgets::CheckBoxLabel* CreateCheckBoxLabel(QLayout* layout, QString text, int width = 0);

    static QLineEdit* CreateLineEdit(QLayout* layout, int width = 0, const QString& toolTip = QString());
    static QComboBox* CreateComboBox(QLayout* layout, int width = 0, const QString& toolTip = QString());
    static QSpinBox* CreateSpinBox(QLayout* layout, int width = 0, const QString& toolTip = QString());
    // Width 0 gives the standard 93 pixels, a negative width the natural one.
    static QPushButton* CreateButton(QLayout* layout, const QString& text, int width = 0,
                                     const QString& toolTip = QString());
    static QToolButton* CreateToolButton(QLayout* layout, const QString& text, int width = 0,
                                         const QString& toolTip = QString());
    // A box without text is a fixed 15 x 15 square.
    static QCheckBox* CreateCheckBox(QLayout* layout, QString text, const QString& toolTip = QString());
    // A box without text that the label, when given, toggles.
    static QCheckBox* CreateCheckBox(QLayout* layout, CustomWidgets::CheckBoxLabel* label, int width = 0,
                                     const QString& toolTip = QString());
    static QRadioButton* CreateRadioButton(QLayout* layout, QString text, const QString& toolTip = QString(),
                                           int width = 0);
    static QSlider* CreateSlider(QLayout* layout, int width = 0, const QString& toolTip = QString());
    static QTreeWidget* CreateTreeWidget(QLayout* layout, int unused = 0, bool sideMargins = false);
    static QTabWidget* CreateTabWidget(QLayout* layout, bool sideMargins = false);
    // A radio button with its text and, below it, a description; answers the button.
    static QRadioButton* CreateRadioButtonWidgetWithLabels(QLayout* layout, QString text,
                                                           const QString& description);
    static CustomWidgets::ExtendableTabWidget* CreateExtendableTabWidget(QLayout* layout, bool sideMargins,
                                                                         bool plusTab, bool closable,
                                                                         unsigned int minimumTabCount);

    static void InfoDialog(QString title, QString text);
    static void WarningDialog(QString title, QString text);

    // Runs a modal file dialog; answers the first chosen path, or "" when cancelled. A path that
    // does not end in suffix (case-insensitively) gets it appended. A given list is emptied and
    // then receives every chosen path.
    static QString FileDialog(const QString& title, QFileDialog::FileMode fileMode,
                              const QString& startFolder, const QString& nameFilter, const QString& suffix,
                              const QString& acceptText, QStringList* paths = nullptr);
    static QString FileDialog(QWidget* parent, const QString& title, QFileDialog::FileMode fileMode,
                              const QString& startFolder, const QString& nameFilter, const QString& suffix,
                              const QString& acceptText, QStringList* paths = nullptr);
    static QString FileDialog(const QWidget* parent, const QString& title, QFileDialog::FileMode fileMode,
                              const QString& startFolder, const QString& nameFilter, const QString& suffix,
                              const QString& acceptText, QStringList* paths = nullptr);

    // The folder of the first path that each accepted dialog answered, by dialog title.
    static QMap<QString, QString> mLastDirectoryByTitle;
};

} // namespace VyxGui
