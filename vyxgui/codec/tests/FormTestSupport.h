#pragma once

#include <QAbstractButton>
#include <QButtonGroup>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QSpontaneKeyEvent>
#include <QVBoxLayout>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/LocaleTyping.h"
#include "vyxcore/codec/tests/CodecTestSupport.h"
#include "vyxgui/codec/CodecFormSupport_p.h"

namespace VyxGuiTest
{

// The widget in the given column of the row that the label (or button) with this text heads, in
// whatever grid holds it; null when there is none.
template <typename T = QWidget> T* RowControl(const QWidget* pForm, const QString& rLabel, int column = 1)
{
    for (QWidget* label : pForm->findChildren<QWidget*>())
    {
        const QLabel* text = qobject_cast<const QLabel*>(label);
        const QAbstractButton* button = qobject_cast<const QAbstractButton*>(label);
        if ((text == nullptr || text->text() != rLabel) && (button == nullptr || button->text() != rLabel))
        {
            continue;
        }
        if (label->parentWidget() == nullptr)
        {
            continue;
        }
        QGridLayout* grid = qobject_cast<QGridLayout*>(label->parentWidget()->layout());
        const int index = grid != nullptr ? grid->indexOf(label) : -1;
        if (index < 0)
        {
            continue;
        }
        int row = 0, labelColumn = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &labelColumn, &rowSpan, &columnSpan);
        QLayoutItem* item = grid->itemAtPosition(row, column);
        return item != nullptr ? qobject_cast<T*>(item->widget()) : nullptr;
    }
    return nullptr;
}

// Selects the item with this value as the user would, so the box reports the change.
inline bool ChooseValue(QComboBox* pBox, int value)
{
    const int index = pBox->findData(value);
    if (index < 0)
    {
        return false;
    }
    pBox->setCurrentIndex(index);
    return true;
}

inline bool ChooseText(QComboBox* pBox, const QString& rText)
{
    const int index = pBox->findText(rText);
    if (index < 0)
    {
        return false;
    }
    pBox->setCurrentIndex(index);
    return true;
}

inline int CurrentValue(const QComboBox* pBox)
{
    return pBox->currentData().toInt();
}

// The ways a user changes a control once.
enum class UserEdit
{
    Key,        // combo box: Down (Up on the last item); slider: Right (Left at the maximum);
                // spin box: Up (Down at the maximum)
    Wheel,      // one notch up (down at the maximum), on a slider or a focused spin box
    TypeReturn, // a spin box: select all, type another value, Return
    TypeLeave,  // the same, ending with Tab
    Click       // a check box or radio button
};

inline const char* UserEditName(UserEdit edit)
{
    switch (edit)
    {
    case UserEdit::Key:
        return "key";
    case UserEdit::Wheel:
        return "wheel";
    case UserEdit::TypeReturn:
        return "typed, Return";
    case UserEdit::TypeLeave:
        return "typed, Tab";
    case UserEdit::Click:
        return "click";
    }
    return "?";
}

using VyxGui::CodecForm::ShownState;

inline void WheelNotch(QWidget* pControl, int notches)
{
    const QPointF position = QPointF(pControl->rect().center());
    QWheelEvent event(position, pControl->mapToGlobal(position), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pControl, &event);
}

// Another value inside the box's range than the one shown, written as the box writes it.
inline QString OtherTypedValue(const QAbstractSpinBox* pBox)
{
    if (const QSpinBox* spin = qobject_cast<const QSpinBox*>(pBox))
    {
        const qint64 span = qint64(spin->maximum()) - spin->minimum();
        int value = int(spin->minimum() + span * 3 / 7);
        if (value == spin->value())
        {
            value = value == spin->maximum() ? spin->minimum() : value + 1;
        }
        return VyxTest::LocaleDigits(QString::number(value), spin->locale());
    }
    const QDoubleSpinBox* spin = qobject_cast<const QDoubleSpinBox*>(pBox);
    const double scale = std::pow(10.0, spin->decimals());
    double value =
        std::round((spin->minimum() + (spin->maximum() - spin->minimum()) * 3 / 7) * scale) / scale;
    if (value == spin->value())
    {
        value = spin->minimum();
    }
    return VyxTest::LocaleDigits(QString::number(value, 'f', spin->decimals()), spin->locale());
}

// Selects the box's whole text, types the given one and ends editing with the given key.
inline void TypeAsUser(QAbstractSpinBox* pBox, const QString& rText, Qt::Key end = Qt::Key_Return)
{
    pBox->setFocus();
    QTest::keyClick(pBox, Qt::Key_A, Qt::ControlModifier);
    VyxTest::TypeCharacters(pBox, rText);
    QTest::keyClick(pBox, end);
}

// Types the number, written as C does ("3.00"), as the box's locale writes it.
inline void TypeNumberAsUser(QAbstractSpinBox* pBox, const QString& rNumber, Qt::Key end = Qt::Key_Return)
{
    TypeAsUser(pBox, VyxTest::LocaleDigits(rNumber, pBox->locale()), end);
}

// Changes the control once as a user does; false when this way does not apply to it, or the user
// cannot reach it (hidden, disabled, a list of one item).
// Whether the way of editing is one for the control's kind, as EditAsUser takes them; its state
// (hidden, disabled, one value) is for EditAsUser to judge.
inline bool EditFitsKind(const QWidget* pControl, UserEdit edit)
{
    if (qobject_cast<const QComboBox*>(pControl) != nullptr)
    {
        return edit == UserEdit::Key;
    }
    if (qobject_cast<const QAbstractSlider*>(pControl) != nullptr)
    {
        return edit == UserEdit::Key || edit == UserEdit::Wheel;
    }
    if (qobject_cast<const QAbstractSpinBox*>(pControl) != nullptr)
    {
        return edit != UserEdit::Click;
    }
    return qobject_cast<const QAbstractButton*>(pControl) != nullptr && edit == UserEdit::Click;
}

inline bool EditAsUser(QWidget* pControl, UserEdit edit)
{
    if (pControl == nullptr || !pControl->isVisibleTo(pControl->window()) || !pControl->isEnabled())
    {
        return false;
    }
    pControl->setFocus();
    QComboBox* box = qobject_cast<QComboBox*>(pControl);
    QAbstractSlider* slider = qobject_cast<QAbstractSlider*>(pControl);
    QAbstractSpinBox* spin = qobject_cast<QAbstractSpinBox*>(pControl);
    QAbstractButton* button = qobject_cast<QAbstractButton*>(pControl);
    if (box != nullptr && edit == UserEdit::Key && box->count() > 1)
    {
        QTest::keyClick(box, box->currentIndex() + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up);
        return true;
    }
    // a range of one value leaves nothing to choose
    if ((slider != nullptr && slider->minimum() == slider->maximum()) ||
        (qobject_cast<QSpinBox*>(pControl) != nullptr &&
         static_cast<QSpinBox*>(pControl)->minimum() == static_cast<QSpinBox*>(pControl)->maximum()) ||
        (qobject_cast<QDoubleSpinBox*>(pControl) != nullptr &&
         static_cast<QDoubleSpinBox*>(pControl)->minimum() ==
             static_cast<QDoubleSpinBox*>(pControl)->maximum()))
    {
        return false;
    }
    if (slider != nullptr && (edit == UserEdit::Key || edit == UserEdit::Wheel))
    {
        const bool up = slider->value() < slider->maximum();
        if (edit == UserEdit::Key)
        {
            QTest::keyClick(slider, up ? Qt::Key_Right : Qt::Key_Left);
        }
        else
        {
            WheelNotch(slider, up ? 1 : -1);
        }
        return true;
    }
    if (spin != nullptr)
    {
        const QVariant shown = ShownState(spin);
        const bool up = qobject_cast<QSpinBox*>(spin) != nullptr
                            ? shown.toInt() < static_cast<QSpinBox*>(spin)->maximum()
                            : shown.toDouble() < static_cast<QDoubleSpinBox*>(spin)->maximum();
        switch (edit)
        {
        case UserEdit::Key:
            QTest::keyClick(spin, up ? Qt::Key_Up : Qt::Key_Down);
            return true;
        case UserEdit::Wheel:
            WheelNotch(spin, up ? 1 : -1);
            return true;
        case UserEdit::TypeReturn:
        case UserEdit::TypeLeave:
            TypeAsUser(spin, OtherTypedValue(spin),
                       edit == UserEdit::TypeReturn ? Qt::Key_Return : Qt::Key_Tab);
            return true;
        default:
            return false;
        }
    }
    if (button != nullptr && edit == UserEdit::Click)
    {
        // a checked choice of an exclusive group stays checked
        if (button->isChecked() && button->group() != nullptr && button->group()->exclusive())
        {
            return false;
        }
        // on the indicator: a check box without text stretched by its layout is not hit elsewhere
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
        return true;
    }
    return false;
}

// One notch of the wheel over the middle of the control, delivered to the child there as the
// window system would: only such events travel on to the parents when refused.
inline void SpontaneousWheelNotch(QWidget* pControl, int notches)
{
    const QPoint centre = pControl->rect().center();
    QWidget* pTarget = pControl->childAt(centre) != nullptr ? pControl->childAt(centre) : pControl;
    const QPointF local = pTarget->mapFrom(pControl, centre);
    QWheelEvent event(local, pTarget->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(pTarget, &event);
}

// The sliders, combo boxes and spin boxes of a form that the user can reach.
inline QList<QWidget*> ReachableControls(QWidget& rForm)
{
    QList<QWidget*> controls;
    for (QWidget* pControl : rForm.findChildren<QWidget*>())
    {
        if ((qobject_cast<QSlider*>(pControl) != nullptr || qobject_cast<QComboBox*>(pControl) != nullptr ||
             qobject_cast<QAbstractSpinBox*>(pControl) != nullptr) &&
            pControl->isVisibleTo(&rForm) && pControl->isEnabled())
        {
            controls << pControl;
        }
    }
    return controls;
}

// The settings ("group/key") whose text or presence differs between two sets.
inline QStringList DifferingSettings(const QMap<QString, QString>& rBefore,
                                     const QMap<QString, QString>& rAfter)
{
    QStringList keys;
    for (auto it = rBefore.constBegin(); it != rBefore.constEnd(); ++it)
    {
        if (!rAfter.contains(it.key()) || rAfter.value(it.key()) != it.value())
        {
            keys << it.key();
        }
    }
    for (auto it = rAfter.constBegin(); it != rAfter.constEnd(); ++it)
    {
        if (!rBefore.contains(it.key()))
        {
            keys << it.key();
        }
    }
    return keys;
}

// The settings whose text or presence differs, with their texts after ("(absent)" when removed).
inline QMap<QString, QString> ChangedSettings(const QMap<QString, QString>& rBefore,
                                              const QMap<QString, QString>& rAfter)
{
    QMap<QString, QString> changed;
    for (const QString& key : DifferingSettings(rBefore, rAfter))
    {
        changed.insert(key, rAfter.value(key, "(absent)"));
    }
    return changed;
}

// One control of a form and the settings an edit of it may change: its own first, then what
// follows from it; "*" for any (a preset).
struct FormControl
{
    const char* name;
    std::function<QWidget*(QWidget&)> find;
    QStringList mayChange;
    // a spin box whose typed value no other setting settles: it must show what was typed
    bool keepsTyped = false;
};

struct FormTally
{
    int edits = 0;
    // controls of a stored set that no way of editing reaches (hidden, disabled, one item)
    int unreachable = 0;
    int untouchedChanged = 0;
    int editsChangingUntouched = 0;
};

// Opens a form on each stored set, shows it, and
// - tabs through every control and closes it: the set must come back unchanged;
// - per control and way of editing, on a fresh form: edits it once as a user does. The control's
//   own setting must change, no setting outside its list may, and a form opened on the result
//   shows the control as the edited form does.
// Prints the counts under the form's name.
template <typename Config, typename MakeForm>
FormTally EditEveryControlOnce(const char* pFormName, const QList<QPair<const char*, Config>>& rStored,
                               const QList<FormControl>& rControls, MakeForm makeForm)
{
    FormTally tally;
    const UserEdit edits[] = {UserEdit::Key, UserEdit::Wheel, UserEdit::TypeReturn, UserEdit::TypeLeave,
                              UserEdit::Click};
    for (const auto& [setName, stored] : rStored)
    {
        const QMap<QString, QString> before = VyxTest::Settings(stored);
        // The ways each control's kind takes: a fresh form is opened only for those.
        std::vector<std::vector<UserEdit>> ways;
        {
            SCOPED_TRACE(std::string(setName) + ", tabbing through");
            auto form = makeForm(stored);
            for (const FormControl& control : rControls)
            {
                const QWidget* widget = control.find(*form);
                if (widget == nullptr)
                {
                    ADD_FAILURE() << control.name << ": no control";
                }
                ways.emplace_back();
                for (UserEdit edit : edits)
                {
                    if (widget != nullptr && EditFitsKind(widget, edit))
                    {
                        ways.back().push_back(edit);
                    }
                }
            }
            form->show();
            QApplication::setActiveWindow(form.get());
            QSet<QWidget*> focused;
            for (int i = 0; i < 2 * int(rControls.size()) + 2; ++i)
            {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus != nullptr ? focus : form.get(), Qt::Key_Tab);
                focused << QApplication::focusWidget();
            }
            // every control a user reaches by Tab had the focus
            for (const FormControl& control : rControls)
            {
                QWidget* widget = control.find(*form);
                if (widget != nullptr && widget->isVisibleTo(form.get()) && widget->isEnabled() &&
                    (widget->focusPolicy() & Qt::TabFocus) != 0)
                {
                    EXPECT_TRUE(focused.contains(widget)) << control.name;
                }
            }
            form->close();
            EXPECT_EQ(QStringList(), DifferingSettings(before, VyxTest::Settings(form->GetConfig())));
        }
        auto controlWays = ways.cbegin();
        for (const FormControl& control : rControls)
        {
            int reached = 0;
            for (UserEdit edit : *controlWays++)
            {
                SCOPED_TRACE(std::string(setName) + ", " + control.name + ", " + UserEditName(edit));
                auto form = makeForm(stored);
                form->show();
                QApplication::setActiveWindow(form.get());
                QWidget* widget = control.find(*form);
                if (widget == nullptr)
                {
                    ADD_FAILURE() << "no control";
                    break;
                }
                QAbstractSpinBox* spin = qobject_cast<QAbstractSpinBox*>(widget);
                const bool typed = edit == UserEdit::TypeReturn || edit == UserEdit::TypeLeave;
                const QString typedText = typed && spin != nullptr ? OtherTypedValue(spin) : QString();
                if (!EditAsUser(widget, edit))
                {
                    continue;
                }
                if (typed && control.keepsTyped)
                {
                    EXPECT_EQ(spin->locale().toDouble(typedText), ShownState(widget).toDouble())
                        << typedText.toStdString();
                }
                ++tally.edits;
                ++reached;
                const QStringList changed = DifferingSettings(before, VyxTest::Settings(form->GetConfig()));
                if (!control.mayChange.contains("*"))
                {
                    EXPECT_TRUE(changed.contains(control.mayChange.value(0)))
                        << changed.join(' ').toStdString();
                    QStringList untouched;
                    for (const QString& key : changed)
                    {
                        if (!control.mayChange.contains(key))
                        {
                            untouched << key;
                        }
                    }
                    EXPECT_EQ(QStringList(), untouched);
                    tally.untouchedChanged += untouched.size();
                    tally.editsChangingUntouched += untouched.isEmpty() ? 0 : 1;
                }
                auto reopened = makeForm(form->GetConfig());
                EXPECT_EQ(ShownState(control.find(*reopened)), ShownState(widget));
            }
            tally.unreachable += reached == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(0, tally.untouchedChanged);
    std::cout << pFormName << ": " << rStored.size() << " stored sets x " << rControls.size() << " controls, "
              << tally.edits << " edits, " << tally.unreachable << " controls out of reach, "
              << tally.untouchedChanged << " untouched settings changed (by " << tally.editsChangingUntouched
              << " edits)\n";
    return tally;
}

// Opens a form on each stored set and, on a fresh form per control:
// - every spin box: typed into key by key, Escape, a click elsewhere: nothing changes; then a
//   value typed and confirmed with Return, another typed and given up with Escape: the set is the
//   one after Return, and a form opened on it shows the box as the edited one does;
// - every slider, combo box and spin box without the focus, in a page that scrolls: a notch of
//   the wheel down and one up change neither the control nor the set, give no focus, and the
//   page scrolls.
// Prints the counts under the form's name; answers the cases that went wrong.
template <typename Config, typename MakeForm>
int EscapeAndWheelChangeNothing(const char* pFormName, const QList<QPair<const char*, Config>>& rStored,
                                MakeForm makeForm)
{
    int escapes = 0;
    int notches = 0;
    int wrongNotches = 0;
    QStringList wrong;
    for (const auto& [setName, stored] : rStored)
    {
        const QMap<QString, QString> before = VyxTest::Settings(stored);
        const int count = int(ReachableControls(*makeForm(stored)).size());
        for (int i = 0; i < count; ++i)
        {
            auto form = makeForm(stored);
            QWidget window;
            QScrollArea* pArea = new QScrollArea(&window);
            QLineEdit* pElsewhere = new QLineEdit(&window);
            QVBoxLayout* pLayout = new QVBoxLayout(&window);
            pLayout->addWidget(pArea);
            pLayout->addWidget(pElsewhere);
            QWidget* pForm = form.release();
            pArea->setWidget(pForm);
            window.resize(pForm->sizeHint().width() + 40, 160);
            window.show();
            QApplication::setActiveWindow(&window);
            if (!QTest::qWaitForWindowActive(&window))
            {
                ADD_FAILURE() << "window not active";
                return -1;
            }
            QWidget* pControl = ReachableControls(*pForm).value(i);
            const Config& rEdited = static_cast<decltype(makeForm(stored).get())>(pForm)->GetConfig();
            const QString name =
                QStringLiteral("%1, %2 %3")
                    .arg(QLatin1String(setName), QLatin1String(pControl->metaObject()->className()))
                    .arg(i);
            const QVariant shown = ShownState(pControl);
            pElsewhere->setFocus();
            for (const int notch : {-1, 1})
            {
                pArea->verticalScrollBar()->setValue(0);
                SpontaneousWheelNotch(pControl, notch);
                ++notches;
                const bool scrolled = notch > 0 || pArea->verticalScrollBar()->value() > 0;
                if (ShownState(pControl) != shown || pControl->hasFocus() || !scrolled ||
                    !DifferingSettings(before, VyxTest::Settings(rEdited)).isEmpty())
                {
                    wrong << name + (notch < 0 ? ", wheel down" : ", wheel up");
                    ++wrongNotches;
                }
            }
            QAbstractSpinBox* pSpin = qobject_cast<QAbstractSpinBox*>(pControl);
            if (pSpin == nullptr)
            {
                continue;
            }
            const QString shownText = pSpin->text();
            auto typeKeys = [pSpin](const QString& rText)
            {
                pSpin->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(pSpin, Qt::Key_A, Qt::ControlModifier);
                VyxTest::TypeCharacters(pSpin, rText);
            };
            typeKeys(OtherTypedValue(pSpin));
            QTest::keyClick(pSpin, Qt::Key_Escape);
            pElsewhere->setFocus(Qt::MouseFocusReason);
            ++escapes;
            if (ShownState(pControl) != shown || pSpin->text() != shownText ||
                !DifferingSettings(before, VyxTest::Settings(rEdited)).isEmpty())
            {
                wrong << name + ", typed, Escape: shows " + pSpin->text();
            }
            typeKeys(OtherTypedValue(pSpin));
            QTest::keyClick(pSpin, Qt::Key_Return);
            const QMap<QString, QString> confirmed = VyxTest::Settings(rEdited);
            const QVariant confirmedShown = ShownState(pControl);
            const QString confirmedText = pSpin->text();
            typeKeys(OtherTypedValue(pSpin));
            QTest::keyClick(pSpin, Qt::Key_Escape);
            pElsewhere->setFocus(Qt::MouseFocusReason);
            ++escapes;
            auto reopened = makeForm(rEdited);
            if (ShownState(pControl) != confirmedShown || pSpin->text() != confirmedText ||
                !DifferingSettings(confirmed, VyxTest::Settings(rEdited)).isEmpty() ||
                ShownState(ReachableControls(*reopened).value(i)) != confirmedShown)
            {
                wrong << name + ", Return, typed, Escape: shows " + pSpin->text();
            }
        }
    }
    std::cout << pFormName << ": " << rStored.size() << " stored sets, " << wrongNotches << " of " << notches
              << " wheel notches without focus and " << wrong.size() - wrongNotches << " of " << escapes
              << " typings given up with Escape went wrong\n";
    EXPECT_EQ(QStringList(), wrong);
    return int(wrong.size());
}

// The set with the given options written as texts and the others removed, as a stored file
// holding (or lacking) them would give it.
template <typename Config>
Config WithOptions(const Config& rConfig, const QList<QPair<QByteArray, QString>>& rOptions,
                   const QList<QByteArray>& rAbsent = {})
{
    struct Access : Config
    {
        using VyxCore::CodecConfig::RemoveOptionValue;
    } access;
    static_cast<Config&>(access) = rConfig;
    for (const auto& [key, text] : rOptions)
    {
        EXPECT_TRUE(access.SetOptionValue(key, text)) << key.toStdString();
    }
    for (const QByteArray& key : rAbsent)
    {
        access.RemoveOptionValue(key);
    }
    return access;
}

// One edit of a form on a stored set and every setting it changes, with its text after.
template <typename Form, typename Config> struct EditCase
{
    const char* name;
    Config stored;
    std::function<void(Form&)> edit;
    QMap<QString, QString> changes;
};

template <typename Form, typename Config, typename MakeForm>
void ExpectOnlyTheseChanges(const std::vector<EditCase<Form, Config>>& rCases, MakeForm makeForm)
{
    for (const EditCase<Form, Config>& c : rCases)
    {
        SCOPED_TRACE(c.name);
        auto form = makeForm(c.stored);
        form->show();
        c.edit(*form);
        EXPECT_EQ(c.changes,
                  ChangedSettings(VyxTest::Settings(c.stored), VyxTest::Settings(form->GetConfig())));
    }
}

} // namespace VyxGuiTest
